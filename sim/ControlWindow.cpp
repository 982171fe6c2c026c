/*
 * Shows and steers the simulated sensors of a SimBus. User input goes straight to the bus: a pose
 * control's signal runs ApplyTilt or ApplyPose for the sensor chosen in the list. In the other
 * direction a timer runs Refresh, which copies the bus state into the list and the labels. The
 * ways of placing a sensor share one stacked widget, and the combo index, the page index and
 * PoseMode must keep the same order. Signal blockers guard values that the code itself writes, so
 * that showing a state does not send it back to the bus.
 */
#include "ControlWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "Accessible.h"
#include "OnScreen.h"
#include "Physics.h"
#include "SimBus.h"

namespace tiltlink::sim {

namespace {

struct StateRow {
    const char* name;  // objectName of the value label
    const char* caption;
};

// The row order is a contract with StateTexts: the constructor puts one label per row into state_,
// and Refresh gives label i the text i. A row added, moved or removed here needs the same change
// there. QT_TRANSLATE_NOOP only marks a caption; tr translates it when the window is built.
constexpr StateRow StateRows[] = {
    {"stateAddress", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "地址")},
    {"stateBaud", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "波特率")},
    {"stateMode", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "输出方式")},
    {"stateSpeed", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "输出速度")},
    {"stateFilter", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "滤波")},
    {"stateDelay", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "上电延时")},
    {"stateZero", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "零点偏移")},
    {"stateReverse", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "反向")},
    {"stateMarks", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "标定标记")},
    {"stateProduct", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "工厂信息")},
    {"stateLoop", "4-20mA"},
    {"stateCurrent", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "输出电流")},
    {"stateFrames", QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "帧计数")},
};

// The current of one output, and what drives it: the data value being calibrated or the angle.
QString Current(const char* axis, double mA, bool drivingData) {
    // Three decimals are always shown, so 12 mA reads "12.000".
    return QStringLiteral("%1 %2 mA (%3)")
        .arg(QString::fromLatin1(axis))
        .arg(mA, 0, 'f', 3)
        .arg(drivingData ? ControlWindow::tr("数据值") : ControlWindow::tr("跟随角度"));
}

QString Marks(const tiltlink::sim::Marks& m) {
    // Lists only the marks that are set, in this fixed order; with none set the text is "无".
    QStringList parts;
    if (m.precision) parts << ControlWindow::tr("精度");
    if (m.temperature) parts << ControlWindow::tr("温度");
    if (m.orthogonal) parts << ControlWindow::tr("正交");
    if (m.zero) parts << ControlWindow::tr("零点");
    return parts.isEmpty() ? ControlWindow::tr("无") : parts.join(ControlWindow::tr("、"));
}

QString Point(const std::optional<std::uint16_t>& p) {
    // Tests whether a point is there, not its value: a stored 0 is shown as 0, and the dash means
    // there is none.
    return p ? QString::number(*p) : QStringLiteral("—");
}

QStringList StateTexts(const SensorState& s) {
    // Speeds count from 1 and the table from 0, so speed 1 reads element 0. The state must hold a
    // speed of at least 1 that the table covers.
    const double hz = SpeedRatesHz[static_cast<std::size_t>(s.speed - 1)];
    const auto& l = s.currentLoop;
    // One text per entry of StateRows, in the same order. In the chained calls each arg fills the
    // lowest-numbered markers still open, so the calls must follow the numbers: in the current
    // loop text dataX takes %1, then the two X points take %2 and %3.
    return {
        QString::number(s.address),
        QString::number(s.baud),
        QStringLiteral("%1 %2").arg(
            ControlWindow::tr(OutputModeName(s.mode)),
            s.continuous ? ControlWindow::tr("连续输出") : ControlWindow::tr("单次输出")),
        ControlWindow::tr("速度%1 (%2 次/秒)").arg(s.speed).arg(hz),
        s.filter == 0 ? ControlWindow::tr("无") : ControlWindow::tr("滤波%1").arg(s.filter),
        (s.powerOnDelaySeconds == 0 ? ControlWindow::tr("无")
                                    : ControlWindow::tr("%1 秒").arg(s.powerOnDelaySeconds)) +
            (s.starting ? ControlWindow::tr("（启动中）") : QString()),
        QStringLiteral("X %1°  Y %2°").arg(s.zeroX, 0, 'f', 2).arg(s.zeroY, 0, 'f', 2),
        QStringLiteral("X %1  Y %2")
            .arg(s.reverseX ? ControlWindow::tr("反向", "axis direction")
                            : ControlWindow::tr("正常", "axis direction"),
                 s.reverseY ? ControlWindow::tr("反向", "axis direction")
                            : ControlWindow::tr("正常", "axis direction")),
        Marks(s.marks),
        s.productCode.empty() ? ControlWindow::tr("无")
                              : QString::fromLatin1(s.productCode.c_str()),
        // One line per axis: on one line the row is wider than the window and gets cut.
        ControlWindow::tr("X 数据 %1 (4mA %2, 20mA %3)\nY 数据 %4 (4mA %5, 20mA %6)  量程 %7")
            .arg(l.dataX)
            .arg(Point(l.point4mAX), Point(l.point20mAX))
            .arg(l.dataY)
            .arg(Point(l.point4mAY), Point(l.point20mAY),
                 l.rangeWritten ? QStringLiteral("%1/%2").arg(l.rangeX).arg(l.rangeY)
                                : QStringLiteral("—")),
        Current("X", s.currentXmA, l.drivingDataX) + QStringLiteral("  ") +
            Current("Y", s.currentYmA, l.drivingDataY),
        ControlWindow::tr("发送 %1  接收 %2  跳过 %3")
            .arg(s.counters.framesSent)
            .arg(s.counters.framesReceived)
            .arg(s.counters.readingsSkipped),
    };
}

// The position of a caption is the pose mode: Mode casts the combo index to PoseMode, and
// ModeChosen uses the same index for the page. A new mode needs its caption, its enum value and
// its addWidget call at the same position.
constexpr const char* ModeCaptions[] = {
    QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "自由倾斜"),
    QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "转台"),
    QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "零面"),
    QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "侧面"),
    QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "斜面")};

// Caption column of the pose pages, so that the pages line up with the rows below them.
constexpr int CaptionWidth = 92;

QLabel* Caption(const QString& name, const QString& text) {
    auto* label = NameControl(new QLabel(text), name);
    label->setMinimumWidth(CaptionWidth);
    return label;
}

// A short caption beside a field, as wide as its text.
QLabel* Beside(const QString& name, const QString& text) {
    return NameControl(new QLabel(text), name);
}

QGridLayout* PageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    // The pages sit inside the pose box, which has margins of its own; margins here would shift
    // the captions against the rows above and below.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    return grid;
}

}  // namespace

ControlWindow::ControlWindow(SimBus& bus, QWidget* parent) : QWidget(parent), bus_(bus) {
    setWindowTitle(tr("模拟传感器"));
    setObjectName(QStringLiteral("SimControlWindow"));
    KeepOnScreen(this);

    auto* top = new QVBoxLayout(this);
    top->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->addWidget(Beside(QStringLiteral("sensorChoiceCaption"), tr("传感器")));
    sensors_ = NameControl(new QComboBox, QStringLiteral("sensorChoice"), true);
    sensors_->setMinimumWidth(160);
    head->addWidget(sensors_, 1);
    top->addLayout(head);

    device_ = NameControl(new QLabel, QStringLiteral("devicePath"), true);
    device_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(device_);

    auto* pose = NameControl(new QGroupBox(tr("真实姿态与温度")), QStringLiteral("pose"));
    auto* poseLayout = new QVBoxLayout(pose);
    poseLayout->setSpacing(8);

    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(8);
    modeRow->addWidget(Caption(QStringLiteral("poseModeCaption"), tr("摆放方式")));
    mode_ = NameControl(new QComboBox, QStringLiteral("poseMode"), true);
    // Filled before the signal is connected. The first item added becomes the current one, and
    // ModeChosen would otherwise run before pages_ exists.
    for (const char* caption : ModeCaptions) mode_->addItem(tr(caption));
    modeRow->addWidget(mode_, 1);
    poseLayout->addLayout(modeRow);

    pages_ = new QStackedWidget;
    pages_->addWidget(MakeFreePage());
    pages_->addWidget(MakeRotaryPage());
    // One builder serves both plane pages. It stores the new widgets in the Plane passed by
    // reference, where ChosenPose reads them later.
    pages_->addWidget(
        MakePlanePage(zeroPlane_, QStringLiteral("plane"), tr("转 180°（绕平面法线）")));
    pages_->addWidget(
        MakePlanePage(sideFace_, QStringLiteral("face"), tr("调头 180°（左侧面着地，端对端）")));
    pages_->addWidget(MakeSlopePage());
    poseLayout->addWidget(pages_);

    auto* common = new QGridLayout;
    common->setHorizontalSpacing(8);
    common->setVerticalSpacing(8);
    common->addWidget(Caption(QStringLiteral("idealReadingCaption"), tr("理想读数")), 0, 0);
    ideal_ = NameControl(new QLabel, QStringLiteral("idealReading"), true);
    ideal_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ideal_->setToolTip(tr("无误差的传感器在此姿态下的 X、Y 读数"));
    common->addWidget(ideal_, 0, 1, 1, 2);
    common->addWidget(Caption(QStringLiteral("temperatureCaption"), tr("环境温度 (°C)")), 1, 0);
    temperature_ = NameControl(new QDoubleSpinBox, QStringLiteral("temperature"), true);
    temperature_->setRange(-60.0, 125.0);
    temperature_->setDecimals(1);
    temperature_->setSingleStep(0.5);
    // Holds until LoadControls puts in the chosen sensor's own ambient temperature. No handler is
    // connected yet, so this value does not reach the bus.
    temperature_->setValue(25.0);
    temperature_->setMinimumWidth(90);
    common->addWidget(temperature_, 1, 1);
    common->setColumnStretch(2, 1);
    poseLayout->addLayout(common);
    top->addWidget(pose);

    auto* stateBox = NameControl(new QGroupBox(tr("传感器状态")), QStringLiteral("sensorState"));
    auto* form = new QFormLayout(stateBox);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(3);
    for (const auto& row : StateRows) {
        auto* value = new QLabel;
        value->setAccessibleName(tr(row.caption));
        NameControl(value, QString::fromLatin1(row.name), true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        form->addRow(
            Beside(QString::fromLatin1(row.name) + QStringLiteral("Caption"), tr(row.caption)),
            value);
        state_.push_back(value);
    }
    top->addWidget(stateBox);

    auto* buttons = new QHBoxLayout;
    powerCycle_ = NameControl(new QPushButton(tr("重新上电")), QStringLiteral("powerCycle"));
    plug_ = NameControl(new QPushButton(tr("拔出串口线")), QStringLiteral("plug"));
    buttons->addWidget(powerCycle_);
    buttons->addWidget(plug_);
    buttons->addStretch(1);
    top->addLayout(buttons);
    top->addStretch(1);
    resize(410, 560);

    // Connected after the widgets are built and filled, so that building the window sends nothing.
    // Choosing a sensor runs LoadControls, which takes that sensor's values into the controls
    // instead of pushing the previous ones onto it.
    connect(sensors_, &QComboBox::currentIndexChanged, this, [this] { LoadControls(); });
    connect(mode_, &QComboBox::currentIndexChanged, this, [this] { ModeChosen(); });
    connect(temperature_, &QDoubleSpinBox::valueChanged, this, [this](double c) {
        // With no sensor chosen the address is -1, which the cast would turn into 255.
        if (CurrentAddress() >= 0)
            bus_.SetAmbientTemperature(static_cast<std::uint8_t>(CurrentAddress()), c);
    });
    connect(powerCycle_, &QPushButton::clicked, this, [this] {
        if (CurrentAddress() >= 0) bus_.PowerCycle(static_cast<std::uint8_t>(CurrentAddress()));
        Refresh();
    });
    connect(plug_, &QPushButton::clicked, this, [this] {
        // The bus decides which way the click goes, not the button's text, which may be one timer
        // tick old.
        if (bus_.Plugged()) {
            bus_.Unplug();
        } else {
            bus_.Replug();
        }
        Refresh();
    });

    timer_ = new QTimer(this);
    // Polls five times a second; the direct Refresh below fills the window before the first tick.
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &ControlWindow::Refresh);
    timer_->start();
    Refresh();
}

ControlWindow::Axis ControlWindow::MakeAxis(const QString& name) {
    Axis a;
    a.slider =
        NameControl(new QSlider(Qt::Horizontal), QStringLiteral("tilt%1Slider").arg(name), true);
    a.slider->setRange(-9000, 9000);  // hundredths of a degree
    a.slider->setSingleStep(1);
    a.slider->setPageStep(100);
    a.slider->setMinimumWidth(140);
    a.spin = MakeSpin(QStringLiteral("tilt%1").arg(name), -90.0, 90.0, 0.0);
    // The lambdas keep their own copy of the two pointers, since the local is gone when the
    // signals arrive. It is taken after both widgets exist.
    Axis copy = a;
    connect(a.slider, &QSlider::valueChanged, this, [this, copy](int v) {
        // Without the blocker the spin box would signal in turn, and one move would run ApplyTilt
        // twice. A slider value of 1234 becomes 12.34 here.
        const QSignalBlocker block(copy.spin);
        copy.spin->setValue(v / 100.0);
        ApplyTilt();
    });
    connect(a.spin, &QDoubleSpinBox::valueChanged, this, [this, copy](double v) {
        const QSignalBlocker block(copy.slider);
        // The product can fall just short of a whole number: 0.29 * 100 is 28.999999999999996,
        // which a plain cast would cut to 28. lround gives 29.
        copy.slider->setValue(static_cast<int>(std::lround(v * 100.0)));
        ApplyTilt();
    });
    return a;
}

QDoubleSpinBox* ControlWindow::MakeSpin(const QString& name, double lo, double hi, double value) {
    auto* spin = NameControl(new QDoubleSpinBox, name, true);
    // The range comes before the value because setValue clamps to it, and a new QDoubleSpinBox
    // starts with 0 to 99.99.
    spin->setRange(lo, hi);
    spin->setDecimals(2);
    spin->setSingleStep(0.01);
    spin->setValue(value);
    spin->setMinimumWidth(90);
    return spin;
}

QPushButton* ControlWindow::MakeStepButton(const QString& name) {
    // Made without a text; StepCaptions writes the step size on it.
    auto* button = NameControl(new QPushButton, name);
    button->setMinimumWidth(64);
    return button;
}

QWidget* ControlWindow::MakeFreePage() {
    auto* page = new QWidget;
    auto* grid = PageGrid(page);
    // Both axes are made before either can signal, since ApplyTilt reads the two spin boxes
    // together.
    x_ = MakeAxis(QStringLiteral("X"));
    y_ = MakeAxis(QStringLiteral("Y"));
    grid->addWidget(Caption(QStringLiteral("tiltXCaption"), tr("X 倾角 (°)")), 0, 0);
    grid->addWidget(x_.slider, 0, 1);
    grid->addWidget(x_.spin, 0, 2);
    grid->addWidget(Caption(QStringLiteral("tiltYCaption"), tr("Y 倾角 (°)")), 1, 0);
    grid->addWidget(y_.slider, 1, 1);
    grid->addWidget(y_.spin, 1, 2);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* ControlWindow::MakeRotaryPage() {
    auto* page = new QWidget;
    auto* grid = PageGrid(page);
    rotaryAxis_ = NameControl(new QComboBox, QStringLiteral("rotaryAxis"), true);
    // The item data is the axis number handed to RotaryTable. ShowRotaryTable selects by index, so
    // index and data have to stay equal.
    rotaryAxis_->addItem(tr("X 轴"), 0);
    rotaryAxis_->addItem(tr("Y 轴"), 1);
    rotaryAxis_->setToolTip(tr("X 轴：转台绕传感器 Y 轴转动，X 读数随转台角度"));
    rotaryAngle_ = MakeSpin(QStringLiteral("rotaryAngle"), -90.0, 90.0, 0.0);
    rotaryInterval_ = MakeSpin(QStringLiteral("rotaryInterval"), 0.01, 90.0, 5.0);
    rotaryDown_ = MakeStepButton(QStringLiteral("rotaryDown"));
    rotaryUp_ = MakeStepButton(QStringLiteral("rotaryUp"));
    grid->addWidget(Caption(QStringLiteral("rotaryAxisCaption"), tr("转台轴")), 0, 0);
    grid->addWidget(rotaryAxis_, 0, 1);
    grid->addWidget(Beside(QStringLiteral("rotaryIntervalCaption"), tr("间隔 (°)")), 0, 2,
                    Qt::AlignRight);
    grid->addWidget(rotaryInterval_, 0, 3);
    grid->addWidget(Caption(QStringLiteral("rotaryAngleCaption"), tr("转台角度 (°)")), 1, 0);
    grid->addWidget(rotaryAngle_, 1, 1);
    grid->addWidget(rotaryDown_, 1, 2);
    grid->addWidget(rotaryUp_, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(rotaryAxis_, &QComboBox::currentIndexChanged, this, [this] { ApplyPose(); });
    connect(rotaryAngle_, &QDoubleSpinBox::valueChanged, this, [this] { ApplyPose(); });
    // A new interval changes only the button captions; the pose moves when a button is pressed.
    connect(rotaryInterval_, &QDoubleSpinBox::valueChanged, this, [this] { StepCaptions(); });
    // The spin box's range stops the walk at -90 and +90.
    connect(rotaryDown_, &QPushButton::clicked, this,
            [this] { rotaryAngle_->setValue(rotaryAngle_->value() - rotaryInterval_->value()); });
    // A step starts from the value in the box: with interval 5, a step up from 88 ends at 90, and
    // the next step down gives 85.
    connect(rotaryUp_, &QPushButton::clicked, this,
            [this] { rotaryAngle_->setValue(rotaryAngle_->value() + rotaryInterval_->value()); });
    StepCaptions();
    return page;
}

QWidget* ControlWindow::MakePlanePage(Plane& plane, const QString& prefix,
                                      const QString& turnCaption) {
    auto* page = new QWidget;
    auto* grid = PageGrid(page);
    // The prefix keeps the object names of the two pages apart: "plane" gives planeX, planeY and
    // planeTurned, while "face" gives faceX, faceY and faceTurned.
    plane.x = MakeSpin(prefix + QStringLiteral("X"), -15.0, 15.0, 0.0);
    plane.y = MakeSpin(prefix + QStringLiteral("Y"), -15.0, 15.0, 0.0);
    plane.turned = NameControl(new QCheckBox(turnCaption), prefix + QStringLiteral("Turned"));
    grid->addWidget(Caption(prefix + QStringLiteral("Caption"), tr("平面倾角 (°)")), 0, 0);
    grid->addWidget(Beside(prefix + QStringLiteral("XCaption"), QStringLiteral("X")), 0, 1);
    grid->addWidget(plane.x, 0, 2);
    grid->addWidget(Beside(prefix + QStringLiteral("YCaption"), QStringLiteral("Y")), 0, 3);
    grid->addWidget(plane.y, 0, 4);
    grid->addWidget(plane.turned, 1, 1, 1, 5);
    grid->setColumnStretch(5, 1);
    connect(plane.x, &QDoubleSpinBox::valueChanged, this, [this] { ApplyPose(); });
    connect(plane.y, &QDoubleSpinBox::valueChanged, this, [this] { ApplyPose(); });
    connect(plane.turned, &QCheckBox::toggled, this, [this] { ApplyPose(); });
    return page;
}

QWidget* ControlWindow::MakeSlopePage() {
    auto* page = new QWidget;
    auto* grid = PageGrid(page);
    slope_ = MakeSpin(QStringLiteral("slopeAngle"), 0.0, 90.0, 20.0);
    heading_ = MakeSpin(QStringLiteral("slopeHeading"), 0.0, 360.0, 0.0);
    headingInterval_ = MakeSpin(QStringLiteral("headingInterval"), 0.01, 180.0, 30.0);
    headingDown_ = MakeStepButton(QStringLiteral("headingDown"));
    headingUp_ = MakeStepButton(QStringLiteral("headingUp"));
    grid->addWidget(Caption(QStringLiteral("slopeAngleCaption"), tr("斜面倾角 (°)")), 0, 0);
    grid->addWidget(slope_, 0, 1);
    grid->addWidget(Beside(QStringLiteral("headingIntervalCaption"), tr("间隔 (°)")), 0, 2,
                    Qt::AlignRight);
    grid->addWidget(headingInterval_, 0, 3);
    grid->addWidget(Caption(QStringLiteral("slopeHeadingCaption"), tr("朝向 (°)")), 1, 0);
    grid->addWidget(heading_, 1, 1);
    grid->addWidget(headingDown_, 1, 2);
    grid->addWidget(headingUp_, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(slope_, &QDoubleSpinBox::valueChanged, this, [this] { ApplyPose(); });
    connect(heading_, &QDoubleSpinBox::valueChanged, this, [this] { ApplyPose(); });
    connect(headingInterval_, &QDoubleSpinBox::valueChanged, this, [this] { StepCaptions(); });
    // Headings go round: 330 + 30 is 0 again, 0 - 30 is 330.
    const auto turn = [this](double sign) {
        double h = std::fmod(heading_->value() + sign * headingInterval_->value(), 360.0);
        // fmod keeps the sign of its first argument, so 0 - 30 stays -30 and becomes 330 here. One
        // addition is enough, as the interval is at most 180 and the heading at least 0.
        if (h < 0.0) h += 360.0;
        heading_->setValue(h);
    };
    // Each lambda holds a copy of turn, which itself carries only this, so nothing refers to a
    // local of the finished function.
    connect(headingDown_, &QPushButton::clicked, this, [turn] { turn(-1.0); });
    connect(headingUp_, &QPushButton::clicked, this, [turn] { turn(1.0); });
    StepCaptions();
    return page;
}

void ControlWindow::StepCaptions() {
    const auto caption = [](const char* sign, const QDoubleSpinBox* interval) {
        // The 'g' format drops trailing zeros: 5.00 gives "+5°" and 0.25 gives "+0.25°".
        return QStringLiteral("%1%2°").arg(QLatin1String(sign),
                                           QString::number(interval->value(), 'g', 6));
    };
    if (rotaryInterval_) {
        rotaryDown_->setText(caption("-", rotaryInterval_));
        rotaryUp_->setText(caption("+", rotaryInterval_));
    }
    // MakeRotaryPage calls this before the slope page is built, so this pointer has to be null
    // until then. The buttons are made before the first call that finds their interval box.
    if (headingInterval_) {
        headingDown_->setText(caption("-", headingInterval_));
        headingUp_->setText(caption("+", headingInterval_));
    }
}

int ControlWindow::CurrentAddress() const {
    // The address is the item data, which Refresh renews from the bus. An empty list or no choice
    // gives an invalid QVariant and so -1, which callers must test before casting to std::uint8_t.
    const QVariant v = sensors_->currentData();
    return v.isValid() ? v.toInt() : -1;
}

ControlWindow::PoseMode ControlWindow::Mode() const {
    return static_cast<PoseMode>(mode_->currentIndex());
}

void ControlWindow::SetMode(PoseMode mode) {
    // The signal would run ModeChosen, which applies whatever the page held or reloads the
    // sliders. It is blocked, so the page is switched by hand, and the caller applies its pose
    // once its own values are in.
    const QSignalBlocker block(mode_);
    mode_->setCurrentIndex(static_cast<int>(mode));
    pages_->setCurrentIndex(static_cast<int>(mode));
}

void ControlWindow::ModeChosen() {
    pages_->setCurrentIndex(mode_->currentIndex());
    // Choosing a mode moves the sensor at once to the values its page already holds.
    if (Mode() != PoseMode::FreeTilt) {
        ApplyPose();
        return;
    }
    // Back to free tilt: the sliders start from where the sensor is, and it stays there
    // until they are moved.
    const auto state = CurrentAddress() >= 0
                           ? bus_.State(static_cast<std::uint8_t>(CurrentAddress()))
                           : std::nullopt;
    if (!state) return;
    // Blocked because the boxes round to two decimals: a tilt of 12.3456 would otherwise go back
    // to the sensor as 12.35.
    const QSignalBlocker b1(x_.spin), b2(x_.slider), b3(y_.spin), b4(y_.slider);
    x_.spin->setValue(state->tilt.xDeg);
    x_.slider->setValue(static_cast<int>(std::lround(state->tilt.xDeg * 100.0)));
    y_.spin->setValue(state->tilt.yDeg);
    y_.slider->setValue(static_cast<int>(std::lround(state->tilt.yDeg * 100.0)));
}

Vec3 ControlWindow::ChosenPose() const {
    // Reduces the visible page to one vector, so that ApplyPose needs to tell only free tilt from
    // the rest. The half turn is passed as an angle of 180 for the zero plane and as a flag for
    // the side face.
    switch (Mode()) {
        case PoseMode::RotaryTable:
            return RotaryTable(rotaryAxis_->currentData().toInt(), rotaryAngle_->value());
        case PoseMode::ZeroPlane:
            return OnPlane(zeroPlane_.x->value(), zeroPlane_.y->value(),
                           zeroPlane_.turned->isChecked() ? 180.0 : 0.0);
        case PoseMode::SideFace:
            return OnLeftSideFace(sideFace_.x->value(), sideFace_.y->value(),
                                  sideFace_.turned->isChecked());
        case PoseMode::Slope:
            return OnSlope(slope_->value(), heading_->value());
        // Leaves for the return below, which also covers an index outside the enum.
        case PoseMode::FreeTilt:
            break;
    }
    return UpFromAngles(x_.spin->value(), y_.spin->value());
}

void ControlWindow::ApplyTilt() {
    if (CurrentAddress() < 0) return;
    // SetTilt takes both axes as a pair, so the axis that did not move is sent again with its
    // present value.
    bus_.SetTilt(static_cast<std::uint8_t>(CurrentAddress()), {x_.spin->value(), y_.spin->value()});
    ShowIdeal();
}

void ControlWindow::ApplyPose() {
    // Free tilt reaches the bus as two angles; the other modes set a vector on the sensor's model
    // through WithSensor.
    if (Mode() == PoseMode::FreeTilt) {
        ApplyTilt();
        return;
    }
    if (CurrentAddress() < 0) return;
    const Vec3 up = ChosenPose();
    bus_.WithSensor(static_cast<std::uint8_t>(CurrentAddress()),
                    [up](SimSensor& s) { s.Model().SetPose(up); });
    // Shown right after the change, without waiting for the next timer tick.
    ShowIdeal();
}

void ControlWindow::ShowIdeal() {
    // Takes the tilt from the bus, not from the controls, so the pages whose inputs are a table
    // angle, a plane or a slope also show the resulting X and Y. Without a sensor the text is
    // cleared.
    const auto state = CurrentAddress() >= 0
                           ? bus_.State(static_cast<std::uint8_t>(CurrentAddress()))
                           : std::nullopt;
    ideal_->setText(state ? QStringLiteral("X %1°    Y %2°")
                                .arg(state->tilt.xDeg, 0, 'f', 2)
                                .arg(state->tilt.yDeg, 0, 'f', 2)
                          : QString());
}

void ControlWindow::ShowFreeTilt(double xDeg, double yDeg) {
    SetMode(PoseMode::FreeTilt);
    // Four widgets change but the sensor is to be tilted once, by the ApplyTilt at the end.
    const QSignalBlocker b1(x_.spin), b2(x_.slider), b3(y_.spin), b4(y_.slider);
    x_.spin->setValue(xDeg);
    // Taken from the spin box after it has clamped and rounded, so slider and box agree: 95
    // becomes 90.00 there and 9000 here.
    x_.slider->setValue(static_cast<int>(std::lround(x_.spin->value() * 100.0)));
    y_.spin->setValue(yDeg);
    y_.slider->setValue(static_cast<int>(std::lround(y_.spin->value() * 100.0)));
    ApplyTilt();
}

void ControlWindow::ShowRotaryTable(int axis, double angleDeg) {
    SetMode(PoseMode::RotaryTable);
    {
        // With the signals on, a change of axis would first pose the sensor on the new axis at the
        // old angle.
        const QSignalBlocker b1(rotaryAxis_), b2(rotaryAngle_);
        // Any axis number other than 1 selects the X axis.
        rotaryAxis_->setCurrentIndex(axis == 1 ? 1 : 0);
        rotaryAngle_->setValue(angleDeg);
    }
    ApplyPose();
}

void ControlWindow::ShowZeroPlane(double planeXDeg, double planeYDeg, bool turned) {
    SetMode(PoseMode::ZeroPlane);
    {
        // Unblocked, the three changes could set up to three poses, two of them mixing old and new
        // values. ApplyPose below sets only the final one.
        const QSignalBlocker b1(zeroPlane_.x), b2(zeroPlane_.y), b3(zeroPlane_.turned);
        zeroPlane_.x->setValue(planeXDeg);
        zeroPlane_.y->setValue(planeYDeg);
        zeroPlane_.turned->setChecked(turned);
    }
    ApplyPose();
}

void ControlWindow::ShowSideFace(double planeXDeg, double planeYDeg, bool turned) {
    SetMode(PoseMode::SideFace);
    {
        const QSignalBlocker b1(sideFace_.x), b2(sideFace_.y), b3(sideFace_.turned);
        // The box clamps to its range of -15 to 15, and the pose is built from what it then holds:
        // 20 is applied as 15.
        sideFace_.x->setValue(planeXDeg);
        sideFace_.y->setValue(planeYDeg);
        sideFace_.turned->setChecked(turned);
    }
    ApplyPose();
}

void ControlWindow::ShowSlope(double slopeDeg, double headingDeg) {
    SetMode(PoseMode::Slope);
    {
        // The heading box clamps to 0 to 360 and does not go round as the step buttons do, so
        // callers pass a heading already within that range.
        const QSignalBlocker b1(slope_), b2(heading_);
        slope_->setValue(slopeDeg);
        heading_->setValue(headingDeg);
    }
    ApplyPose();
}

void ControlWindow::LoadControls() {
    const auto states = bus_.States();
    const int index = sensors_->currentIndex();
    // Stored before anything else, because Refresh calls this method whenever the list's index
    // differs from shownIndex_. Were it set after the Refresh below, the two would call each other
    // without end.
    shownIndex_ = index;
    if (index < 0 || index >= static_cast<int>(states.size())) return;
    const SensorState& s = states[static_cast<std::size_t>(index)];
    // Another sensor keeps its own pose: the window shows it as free tilt until the user
    // puts this one somewhere else.
    SetMode(PoseMode::FreeTilt);
    // Loading a sensor must not write to it, so the tilt controls and the temperature box are both
    // held quiet.
    const QSignalBlocker b1(x_.spin), b2(x_.slider), b3(y_.spin), b4(y_.slider), b5(temperature_);
    x_.spin->setValue(s.tilt.xDeg);
    x_.slider->setValue(static_cast<int>(std::lround(s.tilt.xDeg * 100.0)));
    y_.spin->setValue(s.tilt.yDeg);
    y_.slider->setValue(static_cast<int>(std::lround(s.tilt.yDeg * 100.0)));
    temperature_->setValue(s.ambientC);
    Refresh();
}

void ControlWindow::Refresh() {
    const auto states = bus_.States();
    // The list follows the bus: sensors in the order they were added, with their current
    // address (an address write renames the entry but keeps it chosen).
    {
        // Adding the first entry to an empty combo box selects it and signals. Blocked, the new
        // choice is picked up by the comparison after this block, when the list is complete.
        const QSignalBlocker block(sensors_);
        for (std::size_t i = 0; i < states.size(); ++i) {
            const QString text = tr("传感器 %1（地址 %2）").arg(i + 1).arg(states[i].address);
            if (static_cast<int>(i) < sensors_->count()) {
                sensors_->setItemText(static_cast<int>(i), text);
                sensors_->setItemData(static_cast<int>(i), states[i].address);
            } else {
                sensors_->addItem(text, states[i].address);
            }
        }
        // Entry i has just been rewritten for state i, so what is left over stands at the end.
        while (sensors_->count() > static_cast<int>(states.size()))
            sensors_->removeItem(sensors_->count() - 1);
    }
    // LoadControls stores the index and then calls Refresh itself, so this run can stop. When no
    // sensor is left it returns early, and the next tick clears the labels.
    if (sensors_->currentIndex() != shownIndex_) {
        LoadControls();
        return;
    }

    const bool plugged = bus_.Plugged();
    // A bus that is not running is reported as such whatever its plug state, and the plug button
    // is disabled with it.
    if (!bus_.Running()) {
        device_->setText(tr("设备: 未启动"));
    } else if (plugged) {
        device_->setText(tr("设备: %1  线路 %2 波特")
                             .arg(QString::fromStdString(bus_.DevicePath()))
                             .arg(bus_.LineBaud()));
    } else {
        device_->setText(tr("设备: 已拔出"));
    }
    plug_->setText(plugged ? tr("拔出串口线") : tr("插回串口线"));
    plug_->setEnabled(bus_.Running());

    const int index = sensors_->currentIndex();
    const bool valid = index >= 0 && index < static_cast<int>(states.size());
    QStringList texts;
    if (valid) texts = StateTexts(states[static_cast<std::size_t>(index)]);
    // value() gives an empty string past the end of the list, and without a valid sensor every
    // label is cleared.
    for (std::size_t i = 0; i < state_.size(); ++i)
        state_[i]->setText(valid ? texts.value(static_cast<int>(i)) : QString());
    ShowIdeal();
    for (QWidget* w : {static_cast<QWidget*>(mode_), static_cast<QWidget*>(pages_),
                       static_cast<QWidget*>(powerCycle_)})
        w->setEnabled(valid);
    // While the sensors sit in the chamber, its temperature is theirs: the box only shows it.
    const bool following = bus_.FollowingTemperature();
    temperature_->setEnabled(valid && !following);
    temperature_->setToolTip(following ? tr("传感器在温箱中,温度跟随温箱") : QString());
    if (valid && following) {
        // Without the blocker the chamber's temperature would go back to the bus through
        // SetAmbientTemperature as if the user had typed it.
        const QSignalBlocker block(temperature_);
        temperature_->setValue(states[static_cast<std::size_t>(index)].ambientC);
    }
}

}  // namespace tiltlink::sim
