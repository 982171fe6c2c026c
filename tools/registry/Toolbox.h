// The tools of the main window, registered in one place (Toolbox::RegisterTools): the trend
// chart, the protocol monitor, the bus scan, the port settings and, in the factory edition,
// the certificate and the station settings it names. The toolbox owns what the tools keep (the
// trend stores, the windows, made at their first opening); the main window builds its "工具"
// menu from the registry and gives the toolbox what the tools need of it (ToolHost).
#pragma once
#include <QObject>
#include <QSettings>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "BusScanWindow.h"
#include "Certificate.h"
#include "ChamberHost.h"
#include "ChamberRun.h"
#include "HexFeed.h"
#include "ProtocolMonitor.h"
#include "RecordsWindow.h"
#include "RunTrend.h"
#include "SerialLink.h"
#include "StationSettings.h"
#include "ToolRegistry.h"
#include "TrendData.h"
#include "TrendWindow.h"

namespace tiltlink::ui {

// What the tools need of the main window.
struct ToolHost {
    ChamberHost& flows;  // the host of the flows: sensor, operator, address, status, log, chamber
    bool factoryEdition = false;
    QWidget* window = nullptr;  // the main window: parent of dialogs, greyed while a scan runs
    HexFeed& reading;           // the HEX readings, from the start (the trend chart's data)
    ChamberRun& run;            // the temperature run (the trend chart's run page)
    std::function<std::int64_t()> programEpochMs;  // the clock the run's readings are stamped on
    ScanTarget scanTarget;                         // what the bus scan's "使用此地址" sets
    // The port settings: the map the links open by, the user's settings the numbers are kept
    // in (nullptr: for this session only), and what to tell after a change.
    PortMap& ports;
    std::function<QSettings*()> portSettings;
    std::function<void()> portsChanged;
    // The certificate: the data folder, the codes known this session, the sensor's own answer.
    QString dataRoot;
    const ProductCodeBook& productCodes;
    std::function<ProductCodeRead(std::uint8_t address)> readProductCode;
    std::function<void(const QString&)> showStatus;
    // "标定记录": a result computed again from its record file, shown in the figure window.
    std::function<void(const QString& title, const calc::Result& result)> showResult;
};

class Toolbox : public QObject {
    Q_OBJECT
  public:
    explicit Toolbox(ToolHost host, QObject* parent = nullptr);
    ~Toolbox() override;

    const ToolRegistry& Registry() const { return registry_; }
    const TrendData& TrendReadings() const { return trend_; }
    const RunTrend& RunReadings() const { return runTrend_; }
    // The certificate of the sensor at the current address (生成证书); the files, or nothing.
    std::optional<QStringList> MakeCertificate();
    // Gives the station record the station's and operator's names of the station settings.
    void NameStation();

  private:
    // Every tool of the menu, in its order.
    void RegisterTools();
    std::unique_ptr<TrendWindow> MakeTrend();
    std::unique_ptr<ProtocolMonitor> MakeMonitor();
    void EditPortSettings();
    void EditStationSettings();
    RecordsHooks Records();
    StationSettings Station() const;

    ToolHost host_;
    ToolRegistry registry_;
    // The stores before the windows that draw them.
    TrendData trend_;
    RunTrend runTrend_;
    bool autoCertificate_ = false;
    StationSettings sessionStation_;  // without the user's settings
    LazyWindow<TrendWindow> trendWindow_{[this] { return MakeTrend(); }};
    LazyWindow<ProtocolMonitor> monitor_{[this] { return MakeMonitor(); }};
    LazyWindow<BusScanWindow> scan_{[this] {
        return std::make_unique<BusScanWindow>(host_.flows, host_.scanTarget, host_.window);
    }};
};

}  // namespace tiltlink::ui
