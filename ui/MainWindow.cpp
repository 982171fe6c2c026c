#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>

#include "Accessible.h"
#include "AntennaPanel.h"
#include "BuildStamp.h"
#include "CalibrationPanels.h"
#include "ChamberPanel.h"
#include "CommandPanel.h"
#include "CurrentLoopPanel.h"
#include "FactoryPanel.h"
#include "FigureWindow.h"
#include "Form1Layout.h"
#include "GuideWindow.h"
#include "LiveDisplay.h"
#include "OnScreen.h"
#include "PortPanel.h"
#include "QtOperator.h"
#include "QtSerialLink.h"
#include "TemperaturePanel.h"

namespace tiltlink::ui {

// The editions' titles, in the language of the interface (asked for each time: the translator
// is installed after static initialisation).
static QString FactoryTitle() { return MainWindow::tr("KB417倾角输出软件(工厂版)"); }
static QString UserTitle() { return MainWindow::tr("VX-20倾角输出软件"); }

MainWindow::MainWindow(bool factoryEdition, SerialLink& link, PortMap& ports, const Clock& clock,
                       const UserPaths& paths, SerialLink* chamberLink, QWidget* parent)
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
      precision_(*this),
      orthogonal_(*this),
      temperature_(*this),
      programme_(*this),
      run_(*this,
           [this] {
               return AddressRangeFromTexts(layout_->Text29->text(), layout_->Text30->text());
           }),
      journal_(paths.DataRoot()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(UserTitle());
    // Message boxes and the other windows' title bars name the edition, not the program file.
    QGuiApplication::setApplicationDisplayName(factoryEdition ? FactoryTitle() : UserTitle());
    setCentralWidget(layout_->Window());
    layout_->Command13->setVisible(factoryEdition);
    RegisterTimers();
    WireRun();
    WireHexSinks();
    WirePanels(ports);
    WireControls();
    WireTools(ports);
    WireMenus();
    FixSize();
}

void MainWindow::RegisterTimers() {
    address_.RegisterTimers(timers_);
    readers_.RegisterTimers(timers_);
    chamber_.RegisterTimers(timers_);
}

void MainWindow::WireRun() {
    run_.SetJournal(&journal_);
    // The run's sampling keeps the HEX reader off: the followed address's samples are what
    // the live values show meanwhile.
    connect(&run_, &ChamberRun::Sampled, this, [this](const RunSampleRead& read) {
        if (read.address != address_.Address() || !read.x100) return;
        display_->ShowRunSample(read);
        runSampleHint_ =
            tr("温度标定进行中, 显示第%1轮采样 (地址%2)").arg(read.pass).arg(read.address);
        ShowStatus(runSampleHint_);
    });
    connect(&run_, &ChamberRun::StateChanged, this, [this] {
        if (!run_.Running()) runSampleHint_.clear();
    });
}

void MainWindow::WireHexSinks() {
    // The sinks of a HEX reading, in order: display, record hooks, tilt check (the trend
    // chart's comes last, with the tools).
    display_->AddDisplaySink(reading_);
    AddRecordSinks(reading_, recorder_, [this](const RecordOutcome& r) { display_->Report(r); });
    display_->AddTiltCheckSink(reading_, tiltCheck_);
}

void MainWindow::WirePanels(const PortMap& ports) {
    const Notices notices{[this](const QString& t) { ShowStatus(t); },
                          [this](const QString& t) { Alert(t); },
                          [this](const QString& t, const QString& d) { Status(t, d); }};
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
}

void MainWindow::WireControls() {
    // Bytes arriving wake any wait for a reply; an edited address box wakes its follower.
    connect(&link_, &SerialLink::BytesArrived, &waits_, &Waits::Wake);
    connect(layout_->Text5, &QLineEdit::textChanged, this, [this] {
        address_.Wake();
        // A flow that ended early leaves the follower off: an edit would change nothing.
        if (!address_.Following())
            ShowStatus(tr("地址框暂不生效: 命令仍发往地址%1,标定流程成功结束后地址框恢复生效")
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
}

void MainWindow::WireTools(PortMap& ports) {
    tools_ = std::make_unique<Toolbox>(ToolHost{
        .flows = *this,
        .factoryEdition = factoryEdition_,
        .window = this,
        .reading = reading_,
        .run = run_,
        .programEpochMs = [this] { return ProgramEpochMs(); },
        // "使用此地址" of the bus scan: the address box, and the rate box, which applies its
        // rate to the port as soon as its text changes.
        .scanTarget = {[this](std::uint8_t a) { layout_->Text5->setText(QString::number(a)); },
                       [this](int baud) { layout_->Combo1->setEditText(QString::number(baud)); }},
        .ports = ports,
        .portSettings = [this] { return portSettings_; },
        .portsChanged = [this] { RefreshPortTooltip(); },
        .dataRoot = paths_.DataRoot(),
        .productCodes = productCodes_,
        .readProductCode = [this](std::uint8_t a) { return factory_.ReadProductCode(a); },
        .showStatus = [this](const QString& t) { ShowStatus(t); },
        // Not one of the flows' figures: closing it ends no flow's wait.
        .showResult =
            [this](const QString& title, const calc::Result& result) {
                (new FigureWindow(title, result, this))->show();
            },
    });
}

void MainWindow::WireMenus() {
    QMenuBar* bar = menuBar();
    NameControl(bar, QStringLiteral("MenuBar"));
    toolsMenu_ = NameControl(bar->addMenu(tr("工具(&T)")), QStringLiteral("ToolsMenu"));
    tools_->Registry().AddTo(*toolsMenu_);
    QMenu* help = NameControl(bar->addMenu(tr("帮助(&H)")), QStringLiteral("HelpMenu"));
    QAction* guide =
        help->addAction(tr("用户手册(&U)"), this, [this] { OpenGuide(ChapterInView()); });
    guide->setObjectName(QStringLiteral("GuideAction"));
    guide->setShortcut(QKeySequence::HelpContents);
    // A tool window made by its menu entry comes back where it was left last time.
    for (QAction* action : toolsMenu_->actions())
        if (const ToolEntry* entry = tools_->Registry().Find(action->objectName());
            entry && entry->window)
            connect(action, &QAction::triggered, this,
                    [this, entry] { RestorePlace(entry->window()); });
    help->addAction(tr("关于(&A)"), this, [this] { ShowAbout(); })
        ->setObjectName(QStringLiteral("AboutAction"));
}

void MainWindow::FixSize() {
    statusBar()->setSizeGripEnabled(false);
    // The station record's state keeps its place at the right, whatever the notes say.
    recordState_ = NameControl(new QLabel(statusBar()), QStringLiteral("RecordState"));
    statusBar()->addPermanentWidget(recordState_);
    syncTimer_.setInterval(30000);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);
    adjustSize();
    setFixedSize(sizeHint());
}

void MainWindow::ShowAbout() {
    const QString text =
        tr("%1\n版本 %2\n数据文件夹: %3")
            .arg(QApplication::applicationDisplayName(), QStringLiteral(TILTLINK_VERSION),
                 QDir::toNativeSeparators(paths_.DataRoot()));
    if (!aboutBox_) {
        aboutBox_ =
            new QMessageBox(QMessageBox::Information, tr("关于"), text, QMessageBox::Ok, this);
        NameMessageBox(aboutBox_, QStringLiteral("AboutBox"));
    }
    aboutBox_->setInformativeText(BuildText());
    aboutBox_->setText(text);
    aboutBox_->open();
}

// The build: its type, the compiler, the commit it was made from (when the build knew it) and
// the day it was built.
QString MainWindow::BuildText() const {
    const QString type = QStringLiteral(TILTLINK_BUILD_TYPE);
    const QString commit = QStringLiteral(TILTLINK_GIT_COMMIT);
    return tr("构建: %1, %2\n提交: %3\n构建日期: %4")
        .arg(type.isEmpty() ? tr("未指定") : type, QStringLiteral(TILTLINK_COMPILER),
             commit.isEmpty() ? tr("未知") : commit, QStringLiteral(TILTLINK_BUILD_DATE));
}

namespace {

// Settings keys of what the window remembers between starts.
const QString LastSensorPort = QStringLiteral("last/sensorPort");
const QString LastSensorBaud = QStringLiteral("last/sensorBaud");
const QString LastChamberPort = QStringLiteral("last/chamberPort");
QString PlaceKey(const QWidget* w) { return QStringLiteral("places/") + w->objectName(); }

// A remembered port number as the port box shows it, or nothing when it is not one.
QString PortNumber(const QVariant& v) {
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 255 ? QString::number(n) : QString();
}

}  // namespace

void MainWindow::KeepPortSettingsIn(QSettings* settings) {
    portSettings_ = settings;
    RestorePlaces();
}

void MainWindow::RestorePlaces() {
    if (!portSettings_) return;
    QSettings& s = *portSettings_;
    if (const QString n = PortNumber(s.value(LastSensorPort)); !n.isEmpty())
        layout_->Text1->setText(n);
    if (const QString n = PortNumber(s.value(LastChamberPort)); !n.isEmpty())
        layout_->Text24->setText(n);
    // Only a rate of the list: the box applies its rate to the port as its text changes.
    const QString baud = s.value(LastSensorBaud).toString();
    if (!baud.isEmpty() && layout_->Combo1->findText(baud) >= 0)
        layout_->Combo1->setCurrentIndex(layout_->Combo1->findText(baud));
    RestorePlace(this);
}

void MainWindow::RestorePlace(QWidget* window) {
    if (!window || placed_.contains(window)) return;
    placed_.append(window);
    if (window == this) KeepOnScreen(this);  // the tool windows keep themselves on screen
    if (!portSettings_) return;
    const QByteArray place = portSettings_->value(PlaceKey(window)).toByteArray();
    if (!place.isEmpty() && window->restoreGeometry(place) && window->isVisible())
        FitOnScreen(window);
}

void MainWindow::RememberPlaces() {
    if (!portSettings_) return;
    QSettings& s = *portSettings_;
    s.setValue(LastSensorPort, layout_->Text1->text().trimmed());
    s.setValue(LastSensorBaud, layout_->Combo1->currentText().trimmed());
    s.setValue(LastChamberPort, layout_->Text24->text().trimmed());
    QList<QWidget*> windows{this, guide_.get()};
    for (const ToolEntry& e : tools_->Registry().Entries())
        if (e.window) windows.append(e.window());
    // Only the windows opened this session: the others keep the place they had.
    for (QWidget* w : windows)
        if (w && placed_.contains(w)) s.setValue(PlaceKey(w), w->saveGeometry());
    s.sync();
}

GuideWindow& MainWindow::Guide() {
    if (!guide_) {
        guide_ = std::make_unique<GuideWindow>();
        RestorePlace(guide_.get());
    }
    return *guide_;
}

void MainWindow::OpenGuide(const QString& chapter) { Guide().Open(chapter); }

// The chapter of each page of the tab strips.
QString MainWindow::ChapterInView() const {
    const Form1Layout& l = *layout_;
    const QWidget* focus = QApplication::focusWidget();
    const auto within = [focus](const QWidget* area) {
        return focus && area && (focus == area || area->isAncestorOf(focus));
    };
    if (within(l.Frame1)) return QStringLiteral("01-connect.md");
    if (within(l.SSTab1)) {
        static const char* const pages[] = {"01-connect.md", "02-commands.md", "04-precision.md"};
        return QString::fromLatin1(pages[std::clamp(l.SSTab1->currentIndex(), 0, 2)]);
    }
    if (l.SSTab2->currentIndex() != 1) return QStringLiteral("02-commands.md");
    // On the temperature page, the compensation controls have a chapter of their own.
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{l.Option2, l.Option3, l.Command76, l.Command77,
                                               l.TemperatureResult, l.TemperatureVerdict})
        if (within(w)) return QStringLiteral("07-temperature-compensation.md");
    static const char* const factoryPages[] = {"04-precision.md",    "06-temperature-run.md",
                                               "05-orthogonal.md",   "08-current-loop.md",
                                               "10-factory-info.md", "09-antenna.md"};
    return QString::fromLatin1(factoryPages[std::clamp(l.SSTab3->currentIndex(), 0, 5)]);
}

MainWindow::~MainWindow() = default;

TickTimer& MainWindow::Timer(int n) { return timers_.At(n); }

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
    OpenStationRecord();
    if (factoryEdition_) OfferUnfinishedRun();
}

void MainWindow::OpenStationRecord() {
    if (stationRecord_.IsOpen()) return;
    const QString local = record::StationRecord::LocalDatabasePath(paths_.DataRoot());
    const bool server = record::StationRecord::IsServerUrl(recordTarget_);
    const QString target = recordTarget_.isEmpty() || server ? local : recordTarget_;
    const QString serverUrl = server ? recordTarget_ : QString();
    // The window's own connection is opened first: it makes the file and brings the schema up
    // to date before the writer's threads open theirs.
    auto failed = [this](const QString& error, const QString& detail) {
        // The program works on without it; the operator learns that nothing is recorded.
        ShowRecordState(tr("标定记录无法打开"), detail);
        Status(tr("标定记录无法打开,本次不记录: %1").arg(error), detail);
        stationRecord_.Close();
    };
    if (!stationRecord_.Open(target, serverUrl))
        return failed(stationRecord_.Error(), stationRecord_.ErrorDetail());
    if (!recordWriter_.Open(target, serverUrl))
        return failed(recordWriter_.Error(), recordWriter_.ErrorDetail());
    stationLog_ = std::make_unique<tiltlink::StationLog>(
        stationRecord_, StationIdentity::OfThisMachine(QStringLiteral(TILTLINK_VERSION)),
        &recordWriter_);
    stationLog_->productCodeOf = [this](std::uint8_t address) {
        return productCodes_.CodeFor(address).value_or(QString());
    };
    stationLog_->appended = [this](const record::AppendResult& r, int waiting) {
        if (!r.ok && !r.alreadyThere) {
            ShowRecordState(tr("标定记录写入失败"), r.detail);
            Status(r.message, r.detail);
            return;
        }
        if (waiting > 0)
            ShowRecordState(tr("%1条记录等待上传").arg(waiting), recordState_->toolTip());
    };
    tools_->NameStation();
    connect(
        &recordWriter_, &record::RecordWriter::Synced, this, [this](const record::SyncResult& r) {
            if (r.waiting > 0)
                ShowRecordState(tr("%1条记录等待上传").arg(r.waiting), r.detail);
            else if (r.ok)
                ShowRecordState(tr("记录已上传 (%1条)").arg(r.sent), stationRecord_.ServerUrl());
        });
    connect(&syncTimer_, &QTimer::timeout, this, [this] { SyncStationRecord(); });
    if (!recordWriter_.HasServer()) return;
    // Rows left from the last session wait too: try at once, then on the timer.
    SyncStationRecord();
    syncTimer_.start();
}

void MainWindow::SyncStationRecord() {
    // The send runs on the writer's forwarding thread; Synced() brings the outcome back.
    if (!recordWriter_.IsOpen() || stationRecord_.Waiting() == 0) return;
    recordWriter_.Sync();
}

void MainWindow::ShowRecordState(const QString& text, const QString& detail) {
    recordState_->setText(text);
    recordState_->setToolTip(detail);
}

QString MainWindow::RecordStatusText() const { return recordState_->text(); }
QString MainWindow::RecordStatusTip() const { return recordState_->toolTip(); }

void MainWindow::OfferUnfinishedRun() {
    const auto pending = journal_.Pending();
    if (!pending) return;
    const RunSnapshot& r = pending->run;
    const QString where =
        r.state == RunState::Sampling
            ? tr("第%1段恒温结束时的第%2次采样").arg(pending->segment).arg(r.sampleCount)
            : tr("等待温箱下一段");
    if (!Op().Question(tr("上次的温度标定没有结束(地址%1到%2,%3,记录文件%4)。是否继续?")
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
        Op().Message(tr("串口没有打开: 打开传感器和温箱的串口后温度标定才能继续"));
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
        ShowStatus(tr("无法创建工作文件夹 (数据文件夹: %1)").arg(paths_.DataRoot()));
        return;
    }
    ensure(layout_->Text21->text().left(10));
}

void MainWindow::ShowEditionTitle() {
    if (!layout_->Command13->isHidden()) {
        if (windowTitle() != FactoryTitle()) setWindowTitle(FactoryTitle());
    } else {
        if (windowTitle() != UserTitle()) setWindowTitle(UserTitle());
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

void MainWindow::RefreshPortTooltip() { port_->UpdateTooltip(); }

std::optional<QStringList> MainWindow::MakeCertificate() { return tools_->MakeCertificate(); }

std::int64_t MainWindow::ProgramEpochMs() const {
    const std::int64_t wall = SteadyEpochMs() - epochAtStart_;
    return epochAtStart_ + static_cast<std::int64_t>(static_cast<double>(wall) * clock_.Scale());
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
    RememberPlaces();
    event->accept();
    QApplication::quit();
}

}  // namespace tiltlink::ui
