#include "Toolbox.h"

#include <QDateTime>
#include <QFileInfo>

#include "CertificateJob.h"
#include "PortSettings.h"
#include "PortSettingsDialog.h"
#include "RunTrendFeed.h"
#include "StationLog.h"
#include "StationSettingsDialog.h"

namespace tiltlink::ui {

namespace {

// The tools' keys: Ctrl with a digit, which no control of the main window uses, the same digit
// for a tool in both editions (a tool the edition does not have leaves its digit unused). The
// checkable "标定成功后自动生成证书" has none: a key must not change it unseen.
void GiveShortcuts(ToolRegistry& registry) {
    const std::pair<const char*, QKeyCombination> keys[] = {
        {"TrendAction", Qt::CTRL | Qt::Key_1},
        {"MonitorAction", Qt::CTRL | Qt::Key_2},
        {"BusScanAction", Qt::CTRL | Qt::Key_3},
        {"RecordsAction", Qt::CTRL | Qt::Key_4},
        {"PortSettingsAction", Qt::CTRL | Qt::Key_5},
        {"CertificateAction", Qt::CTRL | Qt::Key_6},
        {"StationSettingsAction", Qt::CTRL | Qt::Key_7},
    };
    for (const auto& [name, key] : keys) registry.SetShortcut(QString::fromLatin1(name), key);
}

}  // namespace

Toolbox::Toolbox(ToolHost host, QObject* parent) : QObject(parent), host_(std::move(host)) {
    // The trend chart's data; a frame whose sum is wrong would draw a spike that is not there.
    host_.reading.AddSink(QStringLiteral("trend"), [this](const HexView& v) {
        if (v.sumOk) trend_.Add({SteadyEpochMs(), v.xd, v.yd, double(v.reading.temperature)});
    });
    FeedRunTrend(host_.run, runTrend_, host_.programEpochMs, this);
    // A run that starts shows itself on the trend chart, if it is open.
    connect(&host_.run, &ChamberRun::StateChanged, this,
            [this, running = host_.run.Running()]() mutable {
                if (host_.run.Running() && !running && trendWindow_.Made())
                    trendWindow_.Made()->SetPage(TrendWindow::Page::Run);
                running = host_.run.Running();
            });
    RegisterTools();
    GiveShortcuts(registry_);
}

// The chart's store goes with the toolbox; the feed outlives it.
Toolbox::~Toolbox() { host_.reading.RemoveSink(QStringLiteral("trend")); }

void Toolbox::RegisterTools() {
    const auto window = [](auto& lazy) { return [&lazy]() -> QWidget* { return lazy.Made(); }; };
    registry_.Add({QStringLiteral("TrendAction"),
                   tr("趋势图"),
                   {},
                   [this] { trendWindow_.Open(); },
                   {},
                   window(trendWindow_)});
    registry_.Add({QStringLiteral("MonitorAction"),
                   tr("通信监视"),
                   {},
                   [this] { monitor_.Open(); },
                   {},
                   window(monitor_)});
    registry_.Add({QStringLiteral("BusScanAction"),
                   tr("总线扫描"),
                   {},
                   [this] { scan_.Open(); },
                   {},
                   window(scan_)});
    if (host_.factoryEdition) {
        registry_.Add({QStringLiteral("CertificateAction"),
                       tr("生成证书"),
                       {},
                       [this] { MakeCertificate(); },
                       {},
                       {}});
        registry_.Add({QStringLiteral("AutoCertificateAction"),
                       tr("标定成功后自动生成证书"),
                       {},
                       {},
                       [this](bool on) { autoCertificate_ = on; },
                       {}});
        registry_.Add({QStringLiteral("StationSettingsAction"),
                       tr("站点设置..."),
                       {},
                       [this] { EditStationSettings(); },
                       {},
                       {}});
        if (CalibrationLog* log = host_.flows.Log())
            log->added = [this](std::uint8_t) {
                if (autoCertificate_) MakeCertificate();
            };
    }
    registry_.Add({QStringLiteral("RecordsAction"),
                   tr("标定记录"),
                   {},
                   [this] {
                       RecordsWindow::Open(host_.window, host_.flows.StationLog(), host_.flows.Op(),
                                           Records());
                   },
                   {},
                   [this]() -> QWidget* { return RecordsWindow::Find(host_.window); }});
    registry_.Add({QStringLiteral("PortSettingsAction"),
                   tr("串口设置..."),
                   {},
                   [this] { EditPortSettings(); },
                   {},
                   {}});
}

// The record files are where the calibrations' dialogs put them: the folders last chosen this
// session first, then anywhere under the data folder (the working folders, the certificates).
RecordsHooks Toolbox::Records() {
    RecordsHooks hooks;
    hooks.showFigure = host_.showResult;
    hooks.recordFolders = [this] {
        QStringList folders;
        for (CommonDialog d : {CommonDialog::Precision, CommonDialog::Orthogonal})
            if (const QString& f = host_.flows.Dialogs().File(d); !f.isEmpty())
                folders.append(QFileInfo(f).absolutePath());
        folders.append(host_.dataRoot);
        folders.removeDuplicates();
        return folders;
    };
    return hooks;
}

std::unique_ptr<TrendWindow> Toolbox::MakeTrend() {
    auto w = std::make_unique<TrendWindow>(trend_, host_.flows.Op());
    if (host_.factoryEdition) {
        w->AddRunPage(runTrend_, host_.programEpochMs);
        if (host_.run.Running()) w->SetPage(TrendWindow::Page::Run);
    }
    return w;
}

std::unique_ptr<ProtocolMonitor> Toolbox::MakeMonitor() {
    auto m = std::make_unique<ProtocolMonitor>(host_.flows.Op());
    m->Watch(host_.flows.Sensor().link, tr("传感器"), ProtocolMonitor::Protocol::Sensor);
    if (host_.factoryEdition)
        m->Watch(host_.flows.Chamber().Link(), tr("温箱"), ProtocolMonitor::Protocol::Chamber);
    return m;
}

void Toolbox::EditPortSettings() {
    PortSettingsDialog dialog(host_.ports.Remembered(), host_.window);
    if (dialog.exec() != QDialog::Accepted) return;
    host_.ports.SetRemembered(dialog.Mapping());
    if (QSettings* settings = host_.portSettings ? host_.portSettings() : nullptr)
        SaveRememberedPorts(*settings, host_.ports.Remembered());
    if (host_.portsChanged) host_.portsChanged();
}

// The station's settings live in the user's settings beside the ports; without those (a
// session on its own) they are kept for the session.
StationSettings Toolbox::Station() const {
    if (QSettings* settings = host_.portSettings ? host_.portSettings() : nullptr)
        return LoadStationSettings(*settings);
    return sessionStation_;
}

void Toolbox::EditStationSettings() {
    StationSettingsDialog dialog(Station(), host_.window);
    if (dialog.exec() != QDialog::Accepted) return;
    sessionStation_ = dialog.Settings();
    if (QSettings* settings = host_.portSettings ? host_.portSettings() : nullptr)
        SaveStationSettings(*settings, sessionStation_);
    NameStation();
}

void Toolbox::NameStation() {
    if (class StationLog* log = host_.flows.StationLog()) {
        const StationSettings s = Station();
        log->SetNames(s.station, s.operatorName);
    }
}

std::optional<QStringList> Toolbox::MakeCertificate() {
    CertificateRequest request;
    request.dataRoot = host_.dataRoot;
    request.address = host_.flows.Address().Address();
    request.at = QDateTime::currentDateTime();
    request.settings = Station();
    request.station = StationName(request.settings);
    const CertificateResult result =
        IssueCertificate(request, {*host_.flows.Log(), host_.productCodes, host_.readProductCode,
                                   host_.showStatus, host_.flows.StationLog()});
    if (result.alert)
        host_.flows.Alert(result.text);
    else
        host_.showStatus(result.text);
    return result.files;
}

}  // namespace tiltlink::ui
