#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "CalibrationPanels.h"
#include "CommandPanel.h"
#include "Form1Layout.h"
#include "LiveDisplay.h"
#include "PortPanel.h"
#include "QtOperator.h"

namespace tiltlink::ui {

static const QString FactoryTitle = QStringLiteral("KB417倾角输出软件(工厂版)");
static const QString UserTitle = QStringLiteral("VX-20倾角输出软件");

MainWindow::MainWindow(bool factoryEdition, SerialLink& link, const PortMap& ports,
                       const Clock& clock, const UserPaths& paths, QWidget* parent)
    : QMainWindow(parent),
      factoryEdition_(factoryEdition),
      link_(link),
      paths_(paths),
      waits_(clock),
      commands_(link),
      recorder_(paths) {
    setWindowTitle(UserTitle);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    layout_ = std::make_unique<Form1Layout>(central);
    layout_->Command13->setVisible(factoryEdition);

    timer1_ = std::make_unique<TickTimer>(2, [this] { return Timer1Tick(); });
    timer2_ = std::make_unique<TickTimer>(3, [this] { return display_->HexTick(); });
    timer3_ = std::make_unique<TickTimer>(8, [this] { return display_->AsciiTick(); });
    timer4_ = std::make_unique<TickTimer>(10, [this] { return display_->CalibTick(); });
    ctx_ = std::unique_ptr<WindowContext>(
        new WindowContext{*layout_,
                          link_,
                          ports,
                          waits_,
                          commands_,
                          recorder_,
                          state_,
                          *timer1_,
                          *timer2_,
                          *timer3_,
                          *timer4_,
                          [this](const QString& t) { ShowStatus(t); },
                          [this](const QString& t) { Alert(t); },
                          nullptr,
                          {}});
    port_ = std::make_unique<PortPanel>(*ctx_);
    display_ = std::make_unique<LiveDisplay>(*ctx_);
    commands_panel_ = std::make_unique<CommandPanel>(*ctx_, *port_);
    dialogs_ = std::make_unique<QtOperator>(this);
    ctx_->op = dialogs_.get();
    calibration_ = std::make_unique<CalibrationPanels>(*ctx_);
    commands_.SetNotice([this](const QString& t) { ShowStatus(t); });

    // Bytes arriving wake the readers and any wait for a reply.
    for (TickTimer* t : {timer2_.get(), timer3_.get(), timer4_.get()})
        connect(&link_, &SerialLink::BytesArrived, t, &TickTimer::Wake);
    connect(&link_, &SerialLink::BytesArrived, &waits_, &Waits::Wake);
    connect(layout_->Text5, &QLineEdit::textChanged, timer1_.get(), &TickTimer::Wake);

    connect(layout_->Command13, &QPushButton::clicked, this,
            [this] { layout_->SSTab2->setCurrentIndex(1); });
    connect(layout_->Command58, &QPushButton::clicked, this,
            [this] { layout_->SSTab2->setCurrentIndex(0); });
    connect(layout_->SSTab3, &QTabWidget::currentChanged, this, [this] {
        for (QLabel* l : {layout_->Label33, layout_->Label35, layout_->Label36})
            l->setText(QStringLiteral(" "));
    });
    connect(layout_->Command2, &QPushButton::clicked, this, &QWidget::close);

    statusBar()->setSizeGripEnabled(false);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);
    adjustSize();
    setFixedSize(sizeHint());
}

MainWindow::~MainWindow() = default;

TickTimer& MainWindow::Timer(int n) {
    switch (n) {
        case 1:
            return *timer1_;
        case 2:
            return *timer2_;
        case 3:
            return *timer3_;
        default:
            return *timer4_;
    }
}

void MainWindow::StartUp() {
    display_->TextState().Reset();
    layout_->Text2->setPlainText(QString());
    recorder_.State().AccelRecordNumber = 1;
    recorder_.State().ContinuousRecordOn = false;
    layout_->SSTab1->setCurrentIndex(0);
    layout_->SSTab2->setCurrentIndex(0);
    timer1_->SetEnabled(true);
    port_->Probe();
    timer2_->SetEnabled(true);
    timer3_->SetEnabled(false);
    timer4_->SetEnabled(false);
    // The folders are made whatever the probe found: a missing port says nothing about them.
    CreateWorkingFolders();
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

bool MainWindow::Timer1Tick() {
    if (const auto a = AddressFromText(layout_->Text5->text())) state_.SensorAddress = *a;
    if (!layout_->Command13->isHidden()) {
        if (windowTitle() != FactoryTitle) setWindowTitle(FactoryTitle);
    } else {
        if (windowTitle() != UserTitle) setWindowTitle(UserTitle);
        layout_->SSTab2->setTabText(1, QStringLiteral(" "));
        layout_->SSTab1->setTabText(2, QStringLiteral(" "));
        layout_->Command13->hide();
    }
    return false;  // nothing changes until Text5 is edited or the timer is switched on again
}

void MainWindow::ShowStatus(const QString& text) { statusBar()->showMessage(text); }

QString MainWindow::StatusText() const { return statusBar()->currentMessage(); }

void MainWindow::Alert(const QString& text) {
    ShowStatus(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    if (!alertBox_) {
        alertBox_ = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                    text, QMessageBox::Ok, this);
        alertBox_->setModal(false);
    }
    alertBox_->setText(text);
    alertBox_->show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();
}

}  // namespace tiltlink::ui
