#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QSysInfo>
#include <QTabWidget>
#include <QToolButton>
#include <stdexcept>

#include "Accessible.h"
#include "AntennaPanel.h"
#include "BusScanWindow.h"
#include "CalibrationPanels.h"
#include "Certificate.h"
#include "ChamberPanel.h"
#include "CommandPanel.h"
#include "CurrentLoopPanel.h"
#include "FactoryPanel.h"
#include "FigureWindow.h"
#include "Form1Layout.h"
#include "LiveDisplay.h"
#include "PortPanel.h"
#include "ProtocolMonitor.h"
#include "QtOperator.h"
#include "QtSerialLink.h"
#include "RunTrendFeed.h"
#include "TemperaturePanel.h"
#include "TrendWindow.h"

namespace tiltlink::ui {

static const QString FactoryTitle = QStringLiteral("KB417倾角输出软件(工厂版)");
static const QString UserTitle = QStringLiteral("VX-20倾角输出软件");

MainWindow::MainWindow(bool factoryEdition, SerialLink& link, const PortMap& ports,
                       const Clock& clock, const UserPaths& paths, SerialLink* chamberLink,
                       QWidget* parent)
    : QMainWindow(parent),
      factoryEdition_(factoryEdition),
      clock_(clock),
      epochAtStart_(SteadyEpochMs()),
      link_(link),
      paths_(paths),
      layout_(std::make_unique<Form1Layout>(new QWidget(this))),
      waits_(clock),
      commands_(link),
      sensor_{link, waits_, commands_},
      recorder_(paths, &dialogs_),
      address_([this] { return layout_->Text5->text(); }, [this] { ShowEditionTitle(); }),
      reading_(link),
      figureGate_(waits_),
      display_(std::make_unique<LiveDisplay>(*layout_, link, recorder_,
                                             Notices{[this](const QString& t) { ShowStatus(t); },
                                                     [this](const QString& t) { Alert(t); }})),
      readers_(link, commands_,
               {[this] {
                    const long long before = reading_.FramesTaken();
                    const bool more = reading_.Tick();
                    for (long long n = reading_.FramesTaken() - before; n > 0; --n)
                        display_->EndOfFrame();
                    return more;
                },
                [this] { return display_->AsciiTick(); }, [this] { return display_->CalibTick(); }},
               [this](int tab) { layout_->SSTab1->setCurrentIndex(tab); }),
      ownChamberLink_(chamberLink ? nullptr : std::make_unique<QtSerialLink>(ports)),
      chamber_(chamberLink ? *chamberLink : *ownChamberLink_, waits_),
      timers_{{1, &address_.Timer()}, {2, &readers_.Hex()},  {3, &readers_.Ascii()},
              {4, &readers_.Calib()}, {6, &chamber_.Poll()}, {7, &chamber_.Sampling()}},
      precision_(*this),
      orthogonal_(*this),
      temperature_(*this),
      programme_(*this),
      run_(*this,
           [this] {
               return AddressRangeFromTexts(layout_->Text29->text(), layout_->Text30->text());
           }),
      journal_(paths.DataRoot()) {
    run_.SetJournal(&journal_);
    // The run's sampling keeps the HEX reader off: the followed address's samples are what
    // the live values show meanwhile.
    connect(&run_, &ChamberRun::Sampled, this, [this](const RunSampleRead& read) {
        if (read.address != address_.Address() || !read.x100) return;
        display_->ShowRunSample(read);
        runSampleHint_ = QStringLiteral("温度标定进行中, 显示第%1轮采样 (地址%2)")
                             .arg(read.pass)
                             .arg(read.address);
        ShowStatus(runSampleHint_);
    });
    connect(&run_, &ChamberRun::StateChanged, this, [this] {
        if (!run_.Running()) runSampleHint_.clear();
    });
    FeedRunTrend(run_, runTrend_, [this] { return ProgramEpochMs(); });
    // A run that starts shows itself on the trend chart, if it is open.
    connect(&run_, &ChamberRun::StateChanged, this, [this, running = run_.Running()]() mutable {
        if (run_.Running() && !running && trendWindow_)
            trendWindow_->SetPage(TrendWindow::Page::Run);
        running = run_.Running();
    });
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(UserTitle);
    // Message boxes and the other windows' title bars name the edition, not the program file.
    QGuiApplication::setApplicationDisplayName(factoryEdition ? FactoryTitle : UserTitle);
    setCentralWidget(layout_->Window());
    layout_->Command13->setVisible(factoryEdition);
    const Notices notices{[this](const QString& t) { ShowStatus(t); },
                          [this](const QString& t) { Alert(t); },
                          [this](const QString& t, const QString& d) { Status(t, d); }};

    // The sinks of a HEX reading, in order: display, record hooks, tilt check.
    display_->AddDisplaySink(reading_);
    AddRecordSinks(reading_, recorder_, [this](const RecordOutcome& r) { display_->Report(r); });
    display_->AddTiltCheckSink(reading_, tiltCheck_);
    // The trend chart's data; a frame whose sum is wrong would draw a spike that is not there.
    reading_.AddSink(QStringLiteral("trend"), [this](const HexView& v) {
        if (v.sumOk) trend_.Add({SteadyEpochMs(), v.xd, v.yd, double(v.reading.temperature)});
    });

    port_ = std::make_unique<PortPanel>(*layout_, link_, ports, notices);
    commands_panel_ =
        std::make_unique<CommandPanel>(*layout_, commands_, address_, readers_, recorder_, notices,
                                       [this] { return port_->Reopen(); });
    dialogs_box_ = std::make_unique<QtOperator>(this);
    op_ = dialogs_box_.get();
    calibration_ = std::make_unique<CalibrationPanels>(*layout_, precision_, orthogonal_,
                                                       tiltCheck_, [this] { CloseFigures(); });
    chamber_panel_ =
        std::make_unique<ChamberPanel>(*layout_, *this, programme_, run_, notices, ports);
    // After the panel's own status text: the hint where the live values come from stays in
    // front of the run's progress.
    connect(&run_, &ChamberRun::Progress, this, [this](const QString& t) {
        if (!runSampleHint_.isEmpty() && run_.Running())
            ShowStatus(runSampleHint_ + QStringLiteral(" | ") + t);
    });
    temperature_panel_ = std::make_unique<TemperaturePanel>(*layout_, temperature_);
    currentLoop_panel_ = std::make_unique<CurrentLoopPanel>(*layout_, currentLoop_);
    antenna_panel_ = std::make_unique<AntennaPanel>(*layout_, antenna_);
    factory_panel_ = std::make_unique<FactoryPanel>(*layout_, factory_);
    commands_.SetNotice([this](const QString& t) { ShowStatus(t); });
    connect(&factory_, &FactoryInfoFlow::CodeOfAddress, this,
            [this](std::uint8_t address, const QString& code, ProductCodeOrigin origin) {
                productCodes_.Note(address, code, origin);
            });

    // Bytes arriving wake any wait for a reply; an edited address box wakes its follower.
    connect(&link_, &SerialLink::BytesArrived, &waits_, &Waits::Wake);
    connect(layout_->Text5, &QLineEdit::textChanged, this, [this] {
        address_.Wake();
        // A flow that ended early leaves the follower off: an edit would change nothing.
        if (!address_.Following())
            ShowStatus(
                QStringLiteral("地址框暂不生效: 命令仍发往地址%1,标定流程成功结束后地址框恢复生效")
                    .arg(address_.Address()));
    });

    connect(layout_->Command13, &QPushButton::clicked, this,
            [this] { layout_->SSTab2->setCurrentIndex(1); });
    connect(layout_->Command58, &QPushButton::clicked, this,
            [this] { layout_->SSTab2->setCurrentIndex(0); });
    connect(layout_->SSTab3, &QTabWidget::currentChanged, this, [this] {
        for (QLabel* l : {layout_->Label33, layout_->Label35, layout_->Label36})
            l->setText(QStringLiteral(" "));
    });
    connect(layout_->Command2, &QPushButton::clicked, this, &QWidget::close);

    // The tool windows, from the small menu at the end of the status line.
    QMenu* tools = ToolsMenu();
    const auto open = [](QWidget& w) {
        w.show();
        w.raise();
        w.activateWindow();
    };
    tools->addAction(QStringLiteral("趋势图"), this, [this, open] { open(Trend()); })
        ->setObjectName(QStringLiteral("TrendAction"));
    tools->addAction(QStringLiteral("通信监视"), this, [this, open] { open(Monitor()); })
        ->setObjectName(QStringLiteral("MonitorAction"));

    statusBar()->setSizeGripEnabled(false);
    ToolsMenu();  // before the window takes its size
    ToolsMenu()->addAction(QStringLiteral("总线扫描"), this,
                           BusScanWindow::Opener(*this, *layout_, this));
    if (factoryEdition_) {
        ToolsMenu()->addAction(QStringLiteral("生成证书"), this, [this] { MakeCertificate(); });
        QAction* automatic = ToolsMenu()->addAction(QStringLiteral("标定成功后自动生成证书"));
        automatic->setCheckable(true);
        connect(automatic, &QAction::toggled, this, [this](bool on) { autoCertificate_ = on; });
        log_.added = [this](std::uint8_t) {
            if (autoCertificate_) MakeCertificate();
        };
    }
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);
    adjustSize();
    setFixedSize(sizeHint());
}

MainWindow::~MainWindow() = default;

TickTimer& MainWindow::Timer(int n) {
    const auto it = timers_.find(n);
    if (it == timers_.end()) throw std::out_of_range("the window has no Timer" + std::to_string(n));
    return *it->second;
}

void MainWindow::StartUp() {
    display_->TextState().Reset();
    layout_->Text2->setPlainText(QString());
    recorder_.State().AccelRecordNumber = 1;
    recorder_.State().ContinuousRecordOn = false;
    layout_->SSTab1->setCurrentIndex(0);
    layout_->SSTab2->setCurrentIndex(0);
    address_.Follow(true);
    port_->Probe();
    readers_.StartUp();
    // The folders are made whatever the probe found: a missing port says nothing about them.
    CreateWorkingFolders();
    if (factoryEdition_) OfferUnfinishedRun();
}

void MainWindow::OfferUnfinishedRun() {
    const auto pending = journal_.Pending();
    if (!pending) return;
    const RunSnapshot& r = pending->run;
    const QString where = r.state == RunState::Sampling
                              ? QStringLiteral("第%1段恒温结束时的第%2次采样")
                                    .arg(pending->segment)
                                    .arg(r.sampleCount)
                              : QStringLiteral("等待温箱下一段");
    if (!Op().Question(QStringLiteral("上次的温度标定没有结束(地址%1到%2,%3,记录文件%4)。是否继续?")
                           .arg(r.range.first)
                           .arg(r.range.last)
                           .arg(where, QDir::toNativeSeparators(ChamberRun::RecordPathFor(
                                           r.recordBasePath, r.range.first))))) {
        journal_.Remove();
        return;
    }
    // The run needs both ports: they are opened on the numbers in their boxes.
    if (!link_.IsOpen()) layout_->Command1->click();
    if (!chamber_.IsOpen()) layout_->Command74->click();
    if (!link_.IsOpen() || !chamber_.IsOpen())
        Op().Message(QStringLiteral("串口没有打开: 打开传感器和温箱的串口后温度标定才能继续"));
    layout_->Text29->setText(QString::number(r.range.first));
    layout_->Text30->setText(QString::number(r.range.last));
    run_.ResumeAfterRestart(r, pending->segment);
}

void MainWindow::CreateWorkingFolders() {
    auto ensure = [this](const QString& typed) { return paths_.EnsureWorkingFolder(typed); };
    bool ok = ensure(layout_->Text4->text()) && ensure(layout_->Text14->text()) &&
              ensure(layout_->Text23->text());
    if (!ok) {
        layout_->Text4->clear();
        layout_->Text14->clear();
        ShowStatus(QStringLiteral("无法创建工作文件夹 (数据文件夹: %1)").arg(paths_.DataRoot()));
        return;
    }
    ensure(layout_->Text21->text().left(10));
}

void MainWindow::ShowEditionTitle() {
    if (!layout_->Command13->isHidden()) {
        if (windowTitle() != FactoryTitle) setWindowTitle(FactoryTitle);
    } else {
        if (windowTitle() != UserTitle) setWindowTitle(UserTitle);
        layout_->SSTab2->setTabText(1, QStringLiteral(" "));
        layout_->SSTab1->setTabText(2, QStringLiteral(" "));
        layout_->Command13->hide();
    }
}

void MainWindow::ShowFigure(const QString& title, const calc::Result& result) {
    auto* figure = new FigureWindow(title, result);
    figure->setAttribute(Qt::WA_DeleteOnClose);
    figures_.append(figure);
    // The figure's own close box ends the wait like the close-figure buttons.
    connect(figure, &FigureWindow::Closed, this, [this] { CloseFigures(); });
    figure->show();
}

void MainWindow::CloseFigures() {
    figureGate_.Close();
    const auto open = figures_;
    figures_.clear();  // closing a figure calls back here; the list is already empty then
    for (const auto& f : open)
        if (f) f->close();
}

QList<FigureWindow*> MainWindow::FigureWindows() const {
    QList<FigureWindow*> out;
    for (const auto& f : figures_)
        if (f) out.append(f);
    return out;
}

QMenu* MainWindow::ToolsMenu() {
    if (tools_) return tools_;
    auto* button = new QToolButton(statusBar());
    NameControl(button, QStringLiteral("ToolsButton"));
    button->setText(QStringLiteral("工具"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    tools_ = new QMenu(button);
    tools_->setObjectName(QStringLiteral("ToolsMenu"));
    button->setMenu(tools_);
    statusBar()->addPermanentWidget(button);
    return tools_;
}

void MainWindow::RefreshPortTooltip() { port_->UpdateTooltip(); }

std::optional<QStringList> MainWindow::MakeCertificate() {
    CertificateInfo info;
    info.address = address_.Address();
    info.at = QDateTime::currentDateTime();
    // The day's calibrations of this sensor. Without one there is nothing to certify: say so
    // before the sensor is asked for its product code.
    info.entries = log_.EntriesOfDay(info.address, info.at.date());
    if (info.entries.isEmpty()) {
        Alert(ui::NoCalibrationText(info));
        return std::nullopt;
    }
    // The code known for this very address (read from it, written into it or composed for it
    // this session); ChanPin_XX may belong to another sensor. Nothing known: the sensor is asked.
    info.productCode = productCodes_.CodeFor(info.address).value_or(QString());
    QString codeMissing, leftSingle;
    if (info.productCode.isEmpty()) {
        ShowStatus(QStringLiteral("正在从%1号地址读产品编码…").arg(info.address));
        const ProductCodeRead read = factory_.ReadProductCode(info.address);
        info.productCode = read.code;
        codeMissing = !read.read            ? read.why
                      : read.code.isEmpty() ? QStringLiteral("传感器里没有产品编码")
                                            : QString();
        // The read needs single output; a sensor whose output the program did not know is
        // left there rather than started streaming on a bus that may have been quiet.
        if (read.foundUnknown && read.leftIn == Delivery::Single)
            leftSingle = QStringLiteral("。%1号地址传感器停在单次输出,按\"连续输出\"恢复显示")
                             .arg(info.address);
    }
    info.station = QSysInfo::machineHostName();
    QString error;
    const auto files = ui::MakeCertificate(paths_.DataRoot(), info, &error);
    if (!files)
        Alert(QStringLiteral("证书没有保存: %1").arg(error) + leftSingle);
    else if (codeMissing.isEmpty())
        ShowStatus(QStringLiteral("证书已保存: %1").arg(QDir::toNativeSeparators(files->first())) +
                   leftSingle);
    else
        ShowStatus(QStringLiteral("证书已保存,产品编码未读出(%1): %2")
                       .arg(codeMissing, QDir::toNativeSeparators(files->first())) +
                   leftSingle);
    return files;
}

TrendWindow& MainWindow::Trend() {
    if (!trendWindow_) {
        trendWindow_ = std::make_unique<TrendWindow>(trend_, Op());
        if (factoryEdition_) {
            trendWindow_->AddRunPage(runTrend_, [this] { return ProgramEpochMs(); });
            if (run_.Running()) trendWindow_->SetPage(TrendWindow::Page::Run);
        }
    }
    return *trendWindow_;
}

std::int64_t MainWindow::ProgramEpochMs() const {
    const std::int64_t wall = SteadyEpochMs() - epochAtStart_;
    return epochAtStart_ + static_cast<std::int64_t>(static_cast<double>(wall) * clock_.Scale());
}

ProtocolMonitor& MainWindow::Monitor() {
    if (!monitor_) {
        monitor_ = std::make_unique<ProtocolMonitor>(Op());
        monitor_->Watch(link_, QStringLiteral("传感器"), ProtocolMonitor::Protocol::Sensor);
        if (factoryEdition_)
            monitor_->Watch(chamber_.Link(), QStringLiteral("温箱"),
                            ProtocolMonitor::Protocol::Chamber);
    }
    return *monitor_;
}

void MainWindow::ShowStatus(const QString& text) { statusBar()->showMessage(text); }

void MainWindow::Status(const QString& text, const QString& detail) {
    ShowStatus(text);
    statusBar()->setToolTip(detail);
}

QString MainWindow::StatusText() const { return statusBar()->currentMessage(); }

void MainWindow::Alert(const QString& text) {
    ShowStatus(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // A failed file operation's own words, for support.
    statusBar()->setToolTip(LastSystemError());
    if (!alertBox_) {
        alertBox_ = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                    text, QMessageBox::Ok, this);
        alertBox_->setModal(false);
        NameMessageBox(alertBox_, QStringLiteral("AlertBox"));
    }
    alertBox_->setText(text);
    alertBox_->show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();
}

}  // namespace tiltlink::ui
