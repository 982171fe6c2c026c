#include "ControlWindow.h"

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
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "SimBus.h"

namespace tiltlink::sim {

namespace {

struct StateRow {
    const char* name;  // objectName of the value label
    const char* caption;
};

constexpr StateRow StateRows[] = {
    {"stateAddress", "地址"},     {"stateBaud", "波特率"},  {"stateMode", "输出方式"},
    {"stateSpeed", "输出速度"},   {"stateFilter", "滤波"},  {"stateDelay", "上电延时"},
    {"stateZero", "零点偏移"},    {"stateReverse", "反向"}, {"stateMarks", "标定标记"},
    {"stateProduct", "工厂信息"}, {"stateLoop", "4-20mA"},  {"stateFrames", "帧计数"},
};

QString Marks(const tiltlink::sim::Marks& m) {
    QStringList parts;
    if (m.precision) parts << QStringLiteral("精度");
    if (m.temperature) parts << QStringLiteral("温度");
    if (m.orthogonal) parts << QStringLiteral("正交");
    if (m.zero) parts << QStringLiteral("零点");
    return parts.isEmpty() ? QStringLiteral("无") : parts.join(QStringLiteral("、"));
}

QString Point(const std::optional<std::uint16_t>& p) {
    return p ? QString::number(*p) : QStringLiteral("—");
}

QStringList StateTexts(const SensorState& s) {
    const double hz = SpeedRatesHz[static_cast<std::size_t>(s.speed - 1)];
    const auto& l = s.currentLoop;
    return {
        QString::number(s.address),
        QString::number(s.baud),
        QStringLiteral("%1 %2").arg(
            QString::fromUtf8(OutputModeName(s.mode)),
            s.continuous ? QStringLiteral("连续输出") : QStringLiteral("单次输出")),
        QStringLiteral("速度%1 (%2 次/秒)").arg(s.speed).arg(hz),
        s.filter == 0 ? QStringLiteral("无") : QStringLiteral("滤波%1").arg(s.filter),
        (s.powerOnDelaySeconds == 0 ? QStringLiteral("无")
                                    : QStringLiteral("%1 秒").arg(s.powerOnDelaySeconds)) +
            (s.starting ? QStringLiteral("（启动中）") : QString()),
        QStringLiteral("X %1°  Y %2°").arg(s.zeroX, 0, 'f', 2).arg(s.zeroY, 0, 'f', 2),
        QStringLiteral("X %1  Y %2")
            .arg(s.reverseX ? QStringLiteral("反向") : QStringLiteral("正常"),
                 s.reverseY ? QStringLiteral("反向") : QStringLiteral("正常")),
        Marks(s.marks),
        s.productCode.empty() ? QStringLiteral("无") : QString::fromLatin1(s.productCode.c_str()),
        QStringLiteral("X 数据 %1 (4mA %2, 20mA %3)  Y 数据 %4 (4mA %5, 20mA %6)  量程 %7")
            .arg(l.dataX)
            .arg(Point(l.point4mAX), Point(l.point20mAX))
            .arg(l.dataY)
            .arg(Point(l.point4mAY), Point(l.point20mAY),
                 l.rangeWritten ? QStringLiteral("%1/%2").arg(l.rangeX).arg(l.rangeY)
                                : QStringLiteral("—")),
        QStringLiteral("发送 %1  接收 %2  跳过 %3")
            .arg(s.counters.framesSent)
            .arg(s.counters.framesReceived)
            .arg(s.counters.readingsSkipped),
    };
}

}  // namespace

ControlWindow::ControlWindow(SimBus& bus, QWidget* parent) : QWidget(parent), bus_(bus) {
    setWindowTitle(QStringLiteral("模拟传感器"));
    setObjectName(QStringLiteral("SimControlWindow"));

    auto* top = new QVBoxLayout(this);
    top->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("传感器")));
    sensors_ = new QComboBox;
    sensors_->setObjectName(QStringLiteral("sensorChoice"));
    sensors_->setMinimumWidth(160);
    head->addWidget(sensors_, 1);
    top->addLayout(head);

    device_ = new QLabel;
    device_->setObjectName(QStringLiteral("devicePath"));
    device_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(device_);

    auto* pose = new QGroupBox(QStringLiteral("真实姿态与温度"));
    auto* grid = new QGridLayout(pose);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    x_ = MakeAxis(QStringLiteral("X"));
    y_ = MakeAxis(QStringLiteral("Y"));
    grid->addWidget(new QLabel(QStringLiteral("X 倾角 (°)")), 0, 0);
    grid->addWidget(x_.slider, 0, 1);
    grid->addWidget(x_.spin, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y 倾角 (°)")), 1, 0);
    grid->addWidget(y_.slider, 1, 1);
    grid->addWidget(y_.spin, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("环境温度 (°C)")), 2, 0);
    temperature_ = new QDoubleSpinBox;
    temperature_->setObjectName(QStringLiteral("temperature"));
    temperature_->setRange(-60.0, 125.0);
    temperature_->setDecimals(1);
    temperature_->setSingleStep(0.5);
    temperature_->setValue(25.0);
    grid->addWidget(temperature_, 2, 2);
    grid->setColumnStretch(1, 1);
    top->addWidget(pose);

    auto* stateBox = new QGroupBox(QStringLiteral("传感器状态"));
    auto* form = new QFormLayout(stateBox);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(6);
    for (const auto& row : StateRows) {
        auto* value = new QLabel;
        value->setObjectName(QString::fromLatin1(row.name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        form->addRow(QString::fromUtf8(row.caption), value);
        state_.push_back(value);
    }
    top->addWidget(stateBox);

    auto* buttons = new QHBoxLayout;
    powerCycle_ = new QPushButton(QStringLiteral("重新上电"));
    powerCycle_->setObjectName(QStringLiteral("powerCycle"));
    plug_ = new QPushButton(QStringLiteral("拔出串口线"));
    plug_->setObjectName(QStringLiteral("plug"));
    buttons->addWidget(powerCycle_);
    buttons->addWidget(plug_);
    buttons->addStretch(1);
    top->addLayout(buttons);
    top->addStretch(1);
    resize(520, 560);

    connect(sensors_, &QComboBox::currentIndexChanged, this, [this] { LoadControls(); });
    connect(temperature_, &QDoubleSpinBox::valueChanged, this, [this](double c) {
        if (CurrentAddress() >= 0)
            bus_.SetAmbientTemperature(static_cast<std::uint8_t>(CurrentAddress()), c);
    });
    connect(powerCycle_, &QPushButton::clicked, this, [this] {
        if (CurrentAddress() >= 0) bus_.PowerCycle(static_cast<std::uint8_t>(CurrentAddress()));
        Refresh();
    });
    connect(plug_, &QPushButton::clicked, this, [this] {
        if (bus_.Plugged()) {
            bus_.Unplug();
        } else {
            bus_.Replug();
        }
        Refresh();
    });

    timer_ = new QTimer(this);
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &ControlWindow::Refresh);
    timer_->start();
    Refresh();
}

ControlWindow::Axis ControlWindow::MakeAxis(const QString& name) {
    Axis a;
    a.slider = new QSlider(Qt::Horizontal);
    a.slider->setObjectName(QStringLiteral("tilt%1Slider").arg(name));
    a.slider->setRange(-9000, 9000);  // hundredths of a degree
    a.slider->setSingleStep(1);
    a.slider->setPageStep(100);
    a.slider->setMinimumWidth(220);
    a.spin = new QDoubleSpinBox;
    a.spin->setObjectName(QStringLiteral("tilt%1").arg(name));
    a.spin->setRange(-90.0, 90.0);
    a.spin->setDecimals(2);
    a.spin->setSingleStep(0.01);
    a.spin->setMinimumWidth(90);
    Axis copy = a;
    connect(a.slider, &QSlider::valueChanged, this, [this, copy](int v) {
        const QSignalBlocker block(copy.spin);
        copy.spin->setValue(v / 100.0);
        ApplyTilt();
    });
    connect(a.spin, &QDoubleSpinBox::valueChanged, this, [this, copy](double v) {
        const QSignalBlocker block(copy.slider);
        copy.slider->setValue(static_cast<int>(std::lround(v * 100.0)));
        ApplyTilt();
    });
    return a;
}

int ControlWindow::CurrentAddress() const {
    const QVariant v = sensors_->currentData();
    return v.isValid() ? v.toInt() : -1;
}

void ControlWindow::ApplyTilt() {
    if (CurrentAddress() < 0) return;
    bus_.SetTilt(static_cast<std::uint8_t>(CurrentAddress()), {x_.spin->value(), y_.spin->value()});
}

void ControlWindow::LoadControls() {
    const auto states = bus_.States();
    const int index = sensors_->currentIndex();
    shownIndex_ = index;
    if (index < 0 || index >= static_cast<int>(states.size())) return;
    const SensorState& s = states[static_cast<std::size_t>(index)];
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
        const QSignalBlocker block(sensors_);
        for (std::size_t i = 0; i < states.size(); ++i) {
            const QString text =
                QStringLiteral("传感器 %1（地址 %2）").arg(i + 1).arg(states[i].address);
            if (static_cast<int>(i) < sensors_->count()) {
                sensors_->setItemText(static_cast<int>(i), text);
                sensors_->setItemData(static_cast<int>(i), states[i].address);
            } else {
                sensors_->addItem(text, states[i].address);
            }
        }
        while (sensors_->count() > static_cast<int>(states.size()))
            sensors_->removeItem(sensors_->count() - 1);
    }
    if (sensors_->currentIndex() != shownIndex_) {
        LoadControls();
        return;
    }

    const bool plugged = bus_.Plugged();
    if (!bus_.Running()) {
        device_->setText(QStringLiteral("设备: 未启动"));
    } else if (plugged) {
        device_->setText(QStringLiteral("设备: %1  线路 %2 波特")
                             .arg(QString::fromStdString(bus_.DevicePath()))
                             .arg(bus_.LineBaud()));
    } else {
        device_->setText(QStringLiteral("设备: 已拔出"));
    }
    plug_->setText(plugged ? QStringLiteral("拔出串口线") : QStringLiteral("插回串口线"));
    plug_->setEnabled(bus_.Running());

    const int index = sensors_->currentIndex();
    const bool valid = index >= 0 && index < static_cast<int>(states.size());
    QStringList texts;
    if (valid) texts = StateTexts(states[static_cast<std::size_t>(index)]);
    for (std::size_t i = 0; i < state_.size(); ++i)
        state_[i]->setText(valid ? texts.value(static_cast<int>(i)) : QString());
    for (QWidget* w : {static_cast<QWidget*>(x_.slider), static_cast<QWidget*>(x_.spin),
                       static_cast<QWidget*>(y_.slider), static_cast<QWidget*>(y_.spin),
                       static_cast<QWidget*>(temperature_), static_cast<QWidget*>(powerCycle_)})
        w->setEnabled(valid);
}

}  // namespace tiltlink::sim
