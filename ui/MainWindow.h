// The main window: assembles the layout, the concerns of the window (sensor connection,
// address follower, reader switch, recorder, dialog memory, figure gate) and the panels that
// bind controls to them; it is the host of the work flows, runs the start-up sequence and
// ends the program when it closes.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "AntennaFlow.h"
#include "CalibrationLog.h"
#include "Certificate.h"
#include "ChamberHost.h"
#include "ChamberProgrammeFlow.h"
#include "ChamberRun.h"
#include "CurrentLoopFlow.h"
#include "FactoryInfoFlow.h"
#include "HexFeed.h"
#include "OrthogonalFlow.h"
#include "PrecisionFlow.h"
#include "RunJournal.h"
#include "StationLog.h"
#include "StationRecord.h"
#include "TemperatureFlow.h"
#include "TimerTable.h"
#include "Toolbox.h"
#include "UserPaths.h"

class QMessageBox;
class QMenu;
class QSettings;

namespace tiltlink {
class GuideWindow;
}

namespace tiltlink::ui {

class Form1Layout;
class PortPanel;
class LiveDisplay;
class CommandPanel;
class CalibrationPanels;
class ChamberPanel;
class TemperaturePanel;
class CurrentLoopPanel;
class AntennaPanel;
class FactoryPanel;
class QtOperator;
class FigureWindow;

class MainWindow : public QMainWindow, public ChamberHost {
    Q_OBJECT
  public:
    // The links and the port map belong to the caller (the program or a test). Without a
    // chamber link the window opens the chamber port on the port map itself. The port settings
    // ("串口设置...") change the port map's remembered numbers.
    MainWindow(bool factoryEdition, SerialLink& link, PortMap& ports, const Clock& clock,
               const UserPaths& paths, SerialLink* chamberLink = nullptr,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: state, first tabs, port probe, readers, working folders, the
    // station record.
    void StartUp();
    // Where StartUp opens the station record: a postgresql:// URL keeps the rows in
    // <data>/tiltlink.db and forwards them to that server; another text is the SQLite file.
    // Empty (the default): <data>/tiltlink.db without a server.
    void SetRecordTarget(const QString& db) { recordTarget_ = db; }
    // How often waiting rows are sent to the server (30 s; tests shorten it).
    void SetSyncIntervalMs(int ms) { syncTimer_.setInterval(ms); }
    record::StationRecord& StationRecord() { return stationRecord_; }
    record::RecordWriter& RecordWriter() { return recordWriter_; }
    // The station record's part of the status line: rows waiting, sent, or why it is closed.
    QString RecordStatusText() const;
    QString RecordStatusTip() const;

    Form1Layout& Layout() { return *layout_; }
    Waits& WaitsRef() { return waits_; }
    Commands& CommandsRef() { return commands_; }
    Recorder& RecorderRef() { return recorder_; }
    LiveDisplay& Display() { return *display_; }
    HexFeed& Reading() { return reading_; }
    TiltCheck& Tilt() { return tiltCheck_; }
    // The window's timers by number; a number the window has no timer for throws.
    TickTimer& Timer(int n);
    bool FactoryEdition() const { return factoryEdition_; }
    QString StatusText() const;
    PrecisionFlow& Precision() { return precision_; }
    OrthogonalFlow& Orthogonal() { return orthogonal_; }
    TemperatureFlow& Temperature() { return temperature_; }
    ChamberRun& Run() { return run_; }
    CurrentLoopFlow& CurrentLoop() { return currentLoop_; }
    AntennaFlow& Antenna() { return antenna_; }
    TemperaturePanel& TemperatureControls() { return *temperature_panel_; }
    // The figure windows open now (tests read and close them).
    QList<FigureWindow*> FigureWindows() const;
    // The "工具" menu of the menu bar, built from the tool registry: one entry per tool, each
    // named (TrendAction, MonitorAction, BusScanAction, ...). The tool windows are made at
    // their first opening (they ask through the operator in place then).
    QMenu* ToolsMenu() const { return toolsMenu_; }
    const ToolRegistry& Tools() const { return tools_->Registry(); }
    // The user's settings the port settings dialog keeps the port numbers in; without, a change
    // holds for this session only.
    // The same settings keep what the window remembers between starts: the last sensor port
    // and rate, the chamber port and the places of the windows. Given before the window is
    // shown, it comes back there as it was left; it is written when the window closes.
    void KeepPortSettingsIn(QSettings* settings);
    // The user guide window ("用户手册", F1), made at its first opening.
    GuideWindow& Guide();
    // The guide chapter of what the window shows: the page of the tab strip that holds the
    // keyboard focus, else the page of the lower strips.
    QString ChapterInView() const;
    void OpenGuide(const QString& chapter);
    // Writes the remembered ports, rate and window places into the settings now.
    void RememberPlaces();
    // The port number's tooltip again, after the port settings changed.
    void RefreshPortTooltip();
    // Work flows ask through this operator; by default real dialogs, in tests a script.
    void SetOperator(Operator& op) { op_ = &op; }
    // The trend chart's data, which takes every reading from the start.
    const TrendData& TrendReadings() const { return tools_->TrendReadings(); }
    // What the chamber run read, for the trend chart's run page (factory edition), stamped on
    // the program's clock (a fast clock gives the run's own hours).
    const RunTrend& RunReadings() const { return tools_->RunReadings(); }
    std::int64_t ProgramEpochMs() const;

    // The host of the work flows.
    SensorConnection& Sensor() override { return sensor_; }
    Operator& Op() override { return *op_; }
    AddressFollower& Address() override { return address_; }
    ReaderSwitch& Readers() override { return readers_; }
    Recorder& Records() override { return recorder_; }
    DialogMemory& Dialogs() override { return dialogs_; }
    FigureGate& Figures() override { return figureGate_; }
    void ShowFigure(const QString& title, const calc::Result& result) override;
    void Status(const QString& text, const QString& detail) override;
    CalibrationLog* Log() override { return &log_; }
    tiltlink::StationLog* StationLog() override { return stationLog_.get(); }
    // The certificate of the sensor at the current address (生成证书); the files, or nothing.
    std::optional<QStringList> MakeCertificate();
    ChamberConnection& Chamber() override { return chamber_; }
    void Alert(const QString& text) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The wiring steps of the constructor, in their order.
    void WireRun();
    void WireHexSinks();
    void WirePanels(const PortMap& ports);
    void WireControls();
    void RegisterTimers();
    void WireTools(PortMap& ports);
    void WireMenus();
    void FixSize();
    void ShowAbout();
    QString BuildText() const;
    void RestorePlaces();
    void RestorePlace(QWidget* window);

    void ShowEditionTitle();
    void CreateWorkingFolders();
    // A temperature run a previous program left unfinished: offered to be taken up.
    void OfferUnfinishedRun();
    void ShowStatus(const QString& text);
    void OpenStationRecord();
    void SyncStationRecord();
    void ShowRecordState(const QString& text, const QString& detail);
    void CloseFigures();

    const bool factoryEdition_;
    const Clock& clock_;
    const std::int64_t epochAtStart_;
    SerialLink& link_;
    const UserPaths& paths_;
    std::unique_ptr<Form1Layout> layout_;
    Waits waits_;
    Commands commands_;
    SensorConnection sensor_;
    DialogMemory dialogs_;
    Recorder recorder_;
    AddressFollower address_;
    HexFeed reading_;
    TiltCheck tiltCheck_;
    FigureGate figureGate_;
    std::unique_ptr<LiveDisplay> display_;
    ReaderSwitch readers_;
    std::unique_ptr<SerialLink> ownChamberLink_;
    ChamberConnection chamber_;
    TimerTable timers_;
    PrecisionFlow precision_;
    OrthogonalFlow orthogonal_;
    TemperatureFlow temperature_;
    ChamberProgrammeFlow programme_;
    ChamberRun run_;
    RunJournal journal_;
    CalibrationLog log_;
    QString recordTarget_;
    record::StationRecord stationRecord_;  // the window's reads
    record::RecordWriter recordWriter_;    // the rows' writes and the sends to the server
    std::unique_ptr<tiltlink::StationLog> stationLog_;
    QTimer syncTimer_;
    class QLabel* recordState_ = nullptr;
    QString runSampleHint_;  // which sample of a run the live values show; empty: none
    CurrentLoopFlow currentLoop_{*this};
    AntennaFlow antenna_{*this};
    FactoryInfoFlow factory_{*this};
    ProductCodeBook productCodes_;  // the code of each address, for its certificate
    std::unique_ptr<PortPanel> port_;
    std::unique_ptr<CommandPanel> commands_panel_;
    std::unique_ptr<CalibrationPanels> calibration_;
    std::unique_ptr<ChamberPanel> chamber_panel_;
    std::unique_ptr<TemperaturePanel> temperature_panel_;
    std::unique_ptr<CurrentLoopPanel> currentLoop_panel_;
    std::unique_ptr<AntennaPanel> antenna_panel_;
    std::unique_ptr<FactoryPanel> factory_panel_;
    std::unique_ptr<QtOperator> dialogs_box_;
    Operator* op_ = nullptr;
    QList<QPointer<FigureWindow>> figures_;
    QMessageBox* alertBox_ = nullptr;
    QMessageBox* aboutBox_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QSettings* portSettings_ = nullptr;
    std::unique_ptr<GuideWindow> guide_;
    QList<QPointer<QWidget>> placed_;  // the windows whose place has been restored
    std::unique_ptr<Toolbox> tools_;  // last: its windows go first
};

}  // namespace tiltlink::ui
