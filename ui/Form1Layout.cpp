#include "Form1Layout.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "Accessible.h"
#include "BubbleLevel.h"
#include "Twips.h"

namespace tiltlink::ui {

// ---------------------------------------------------------------------------------------------
// Small widgets

CircleShape::CircleShape(QWidget* parent) : QWidget(parent) {}

void CircleShape::SetColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void CircleShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color_, 1.0));
    p.setBrush(color_);
    const qreal d = qMin(width(), height()) - 1.0;
    p.drawEllipse(QRectF((width() - d) / 2.0, (height() - d) / 2.0, d, d));
}

ColorSquare::ColorSquare(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetColor(Qt::red);
}

void ColorSquare::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(rect(), color_);
    QLabel::paintEvent(event);
}

void ColorSquare::SetColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    // Painted directly: the square changes with every frame, and a palette change would
    // re-polish the widget each time.
    update();
}

LimitedPlainTextEdit::LimitedPlainTextEdit(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), maxLength_(maxLength) {
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { Trim(position, added); });
}

// The document counts one closing paragraph separator beyond the text.
void LimitedPlainTextEdit::Trim(int position, int added) {
    if (trimming_) return;
    const int excess = document()->characterCount() - 1 - maxLength_;
    if (excess <= 0) return;
    trimming_ = true;
    const int end = qMin(position + added, document()->characterCount() - 1);
    const int start = qMax(position, end - excess);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    trimming_ = false;
}

TabStrip::TabStrip(QWidget* parent) : QTabWidget(parent) {}

// Where the style puts the pages, computed as the tab strip lays itself out; this is known
// before the window is shown, when the controls are placed.
QRect TabStrip::PageRect() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

// ---------------------------------------------------------------------------------------------
// Building helpers

namespace {

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QRect& px) {
    auto* b = NameControl(new QPushButton(caption, parent), name, false);
    b->setGeometry(px);
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(QWidget* parent, const QString& name, const QString& caption, const QRect& px) {
    auto* l = NameControl(new QLabel(caption, parent), name, false);
    l->setGeometry(px);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A label that shows a value: framed, so an empty value still shows where it will appear.
QLabel* ValueLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& px) {
    QLabel* l = Label(parent, name, caption, px);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setIndent(3);
    return l;
}

QLineEdit* Edit(QWidget* parent, const QString& name, const QString& text, const QRect& px) {
    auto* e = NameControl(new QLineEdit(text, parent), name, true);
    e->setGeometry(px);
    return e;
}

QGroupBox* Frame(QWidget* parent, const QString& name, const QString& caption, const QRect& px) {
    auto* g = NameControl(new QGroupBox(caption, parent), name, false);
    g->setGeometry(px);
    return g;
}

TabStrip* Tabs(QWidget* parent, const QString& name, const QRect& px, const QStringList& captions) {
    auto* t = NameControl(new TabStrip(parent), name, true);
    t->setGeometry(px);
    t->tabBar()->setExpanding(false);
    t->tabBar()->setElideMode(Qt::ElideNone);
    t->setUsesScrollButtons(false);
    for (int i = 0; i < captions.size(); ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("%1Tab%2").arg(name).arg(i));
        t->addTab(page, captions[i]);
    }
    return t;
}

void Colour(QPushButton* b, const QColor& c) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, c);
    b->setPalette(pal);
}

// Places `field` over the blank run `gap` that follows `prefix` in `label`'s caption, so that a
// caption such as "地址号      到" reads around the field.
void PlaceInGap(QLabel* label, QWidget* field, const QString& prefix, const QString& gap) {
    const QFontMetrics fm(label->font());
    const int x = label->x() + label->contentsMargins().left() + fm.horizontalAdvance(prefix) + 1;
    const int w = fm.horizontalAdvance(gap) - 2;
    field->setGeometry(x, label->y(), w, label->height());
}

// The unit of a field, in a small label just right of it.
QLabel* UnitAfter(QWidget* field, const QString& name, const QString& unit) {
    const QFontMetrics fm(field->font());
    const QRect f = field->geometry();
    return Label(field->parentWidget(), name, unit,
                 QRect(f.right() + 3, f.y(), fm.horizontalAdvance(unit) + 2, f.height()));
}

// The grid of the factory frames, in twips inside the frame (below its caption).
constexpr int kRowHeight = 360;
constexpr int Row(int r) { return 330 + 390 * r; }

// A rectangle of the user command tab, given in the tab strip's twips.
QRect InTab(const TabStrip* tab, int left, int top, int width, int height) {
    return TwipRect(left, top, width, height).translated(-tab->PageRect().topLeft());
}

// What fills one page of a tab strip, `margin` twips from the page's edges.
QRect PageFill(const TabStrip* tab, int margin) {
    const QSize page = tab->PageRect().size();
    return QRect(QPoint(Px(margin), Px(margin)), page - QSize(2 * Px(margin), 2 * Px(margin)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

QFont Form1Layout::WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    font.setPointSize(9);
    return font;
}

Form1Layout::Form1Layout(QWidget* window) : window_(window) {
    window->setFont(WindowFont());
    window->setFixedSize(kClientWidthPx, kClientHeightPx);

    BuildLiveDisplay();
    BuildPortFrame();

    SSTab2 = Tabs(window, QStringLiteral("SSTab2"), TwipRect(45, 3975, 9885, 3780),
                  {QStringLiteral("用户命令"), QStringLiteral("工厂命令")});
    BuildUserCommands(SSTab2->widget(0));

    QWidget* factory = SSTab2->widget(1);
    Command58 = Button(factory, QStringLiteral("Command58"), QStringLiteral("用户命令"),
                       TwipRect(60, 90, 930, 450));
    SSTab3 = Tabs(
        factory, QStringLiteral("SSTab3"), TwipRect(1020, 45, 8760, 3255),
        {QStringLiteral("精度标定"), QStringLiteral("温度标定"), QStringLiteral("正交标定"),
         QStringLiteral("4-20mA标定"), QStringLiteral("工厂信息"), QStringLiteral("天线调整")});
    BuildPrecisionFrame(SSTab3->widget(0));
    BuildTemperatureFrame(SSTab3->widget(1));
    BuildOrthogonalFrame(SSTab3->widget(2));
    BuildCurrentLoopFrame(SSTab3->widget(3));
    BuildFactoryInfoFrame(SSTab3->widget(4));
    BuildAntennaFrame(SSTab3->widget(5));

    BuildHiddenFrame();
}

QColor Form1Layout::Label6ActiveColor() const {
    return Label6->palette().color(QPalette::Active, QPalette::Highlight);
}

void Form1Layout::SetLabel6Red(bool red) {
    Label6->SetColor(red ? QColor(Qt::red) : Label6ActiveColor());
}

bool Form1Layout::Label6IsRed() const { return Label6->Color() == QColor(Qt::red); }

void Form1Layout::BuildLiveDisplay() {
    Bubble = NameControl(new BubbleLevel(window_), QStringLiteral("Bubble"), true);
    Bubble->setGeometry(TwipRect(BubbleLevel::kAreaLeft, BubbleLevel::kAreaTop,
                                 BubbleLevel::kAreaWidth, BubbleLevel::kAreaHeight));
    Label16 = Label(window_, QStringLiteral("Label16"), QStringLiteral("X角度"),
                    TwipRect(120, 3735, 1620, 240));
    Label17 = Label(window_, QStringLiteral("Label17"), QStringLiteral("Y角度"),
                    TwipRect(1800, 3735, 1620, 240));

    SSTab1 = Tabs(
        window_, QStringLiteral("SSTab1"), TwipRect(3555, 120, 4380, 3765),
        {QStringLiteral("HEX输出"), QStringLiteral("ASCII输出"), QStringLiteral("工厂标定输出")});

    QWidget* hex = SSTab1->widget(0);
    Label9 = Label(hex, QStringLiteral("Label9"), QString(), TwipRect(120, 135, 3780, 285));
    Label6 = NameControl(new ColorSquare(hex), QStringLiteral("Label6"), true);
    Label6->setGeometry(TwipRect(3975, 195, 180, 180));
    Label4 =
        Label(hex, QStringLiteral("Label4"), QStringLiteral("X角度"), TwipRect(120, 600, 600, 300));
    Label10 = ValueLabel(hex, QStringLiteral("Label10"), QString(), TwipRect(750, 600, 1200, 300));
    Label5 = Label(hex, QStringLiteral("Label5"), QStringLiteral("Y角度"),
                   TwipRect(2220, 600, 600, 300));
    Label11 = ValueLabel(hex, QStringLiteral("Label11"), QString(), TwipRect(2850, 600, 1200, 300));
    Label12 = Label(hex, QStringLiteral("Label12"), QStringLiteral("温度"),
                    TwipRect(120, 1020, 600, 300));
    Label13 = ValueLabel(hex, QStringLiteral("Label13"), QString(), TwipRect(750, 1020, 1200, 300));
    Label8 = Label(hex, QStringLiteral("Label8"), QStringLiteral("地址号"),
                   TwipRect(2220, 1020, 600, 300));
    Label7 = ValueLabel(hex, QStringLiteral("Label7"), QString(), TwipRect(2850, 1020, 1200, 300));
    Label14 = Label(hex, QStringLiteral("Label14"), QString(), TwipRect(120, 1440, 2700, 300));
    Label32 = Label(hex, QStringLiteral("Label32"), QStringLiteral("数据保存到:"),
                    TwipRect(120, 1920, 1200, 270));
    Text14 = Edit(hex, QStringLiteral("Text14"), QStringLiteral("C:\\倾角记录数据\\"),
                  TwipRect(120, 2220, 4080, 360));
    Command52 = Button(hex, QStringLiteral("Command52"), QStringLiteral("开始保存数据"),
                       TwipRect(120, 2730, 1500, 450));
    Command53 = Button(hex, QStringLiteral("Command53"), QStringLiteral("停止保存数据"),
                       TwipRect(1800, 2730, 1500, 450));

    const QRect page = PageFill(SSTab1, 60);
    Text2 = NameControl(new LimitedPlainTextEdit(kText2MaxLength, SSTab1->widget(1)),
                        QStringLiteral("Text2"), true);
    Text13 = NameControl(new QPlainTextEdit(SSTab1->widget(2)), QStringLiteral("Text13"), true);
    for (QPlainTextEdit* t : {static_cast<QPlainTextEdit*>(Text2), Text13}) {
        t->setGeometry(page);
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    Text13->setReadOnly(true);  // the calibration output is shown, never edited
}

void Form1Layout::BuildPortFrame() {
    Frame1 = Frame(window_, QStringLiteral("Frame1"), QStringLiteral("串口设置"),
                   TwipRect(8010, 75, 1890, 3810));
    Label2 = Label(Frame1, QStringLiteral("Label2"), QStringLiteral("选择串口 "),
                   TwipRect(120, 540, 840, 330));
    Text1 =
        Edit(Frame1, QStringLiteral("Text1"), QStringLiteral("1"), TwipRect(960, 540, 450, 330));
    Shape1 = NameControl(new CircleShape(Frame1), QStringLiteral("Shape1"), true);
    Shape1->setGeometry(TwipRect(1500, 600, 210, 210));
    Command1 = Button(Frame1, QStringLiteral("Command1"), QStringLiteral("打开串口"),
                      TwipRect(120, 1200, 1650, 450));
    Label3 = Label(Frame1, QStringLiteral("Label3"), QString(), TwipRect(120, 1860, 1650, 300));
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label3->setPalette(red);
    Label1 = Label(Frame1, QStringLiteral("Label1"), QStringLiteral("波特率"),
                   TwipRect(120, 2520, 600, 345));
    Combo1 = NameControl(new QComboBox(Frame1), QStringLiteral("Combo1"), true);
    Combo1->setGeometry(TwipRect(720, 2520, 1050, 345));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);  // a typed rate is used, not added to the list
    // No inline completion: typing "1" must not turn into "1200" and switch the rate.
    Combo1->setCompleter(nullptr);
    Combo1->addItems({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                      QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")});
    Combo1->setCurrentIndex(3);
}

// The user command tab keeps the designed places, in the tab strip's twips. Three columns on the
// right are wider than designed so that "恢复工厂零点", "进入工厂标定" and "波特率38400" fit on
// one line; they move left into the room of the hidden column at 4600.
void Form1Layout::BuildUserCommands(QWidget* page) {
    const TabStrip* tab = SSTab2;
    constexpr int h = 495;
    auto button = [&](const char* name, const char* caption, int left, int top, int width = 945) {
        return Button(page, QLatin1String(name), QString::fromUtf8(caption),
                      InTab(tab, left, top, width, h));
    };

    constexpr int delayLeft = 120, delayWidth = 1170;
    Command3 = button("Command3", "上电延时1秒", delayLeft, 540, delayWidth);
    Command4 = button("Command4", "上电延时3秒", delayLeft, 1200, delayWidth);
    Command5 = button("Command5", "上电延时5秒", delayLeft, 1860, delayWidth);
    Command6 = button("Command6", "取消上电延时", delayLeft, 2520, delayWidth);

    Command14 = button("Command14", "速度1", 1380, 540);
    Command15 = button("Command15", "速度2", 1380, 1200);
    Command16 = button("Command16", "速度3", 1380, 1860);
    Command17 = button("Command17", "速度4", 1380, 2520);
    Command18 = button("Command18", "速度5", 1380, 3180);

    Command25 = button("Command25", "滤波1", 2460, 540);
    Command26 = button("Command26", "滤波2", 2460, 1200);
    Command27 = button("Command27", "滤波3", 2460, 1860);
    Command28 = button("Command28", "滤波4", 2460, 2520);
    Command29 = button("Command29", "滤波5", 3516, 540);
    Command30 = button("Command30", "滤波6", 3516, 1200);
    Command31 = button("Command31", "滤波7", 3516, 1860);
    Command32 = button("Command32", "滤波8", 3516, 2520);
    Command33 = button("Command33", "取消滤波", 3060, 3180);

    Command36 = button("Command36", "X0+", 4600, 540);
    Command37 = button("Command37", "X0-", 4600, 1200);
    Command38 = button("Command38", "Y0+", 4600, 1860);
    Command39 = button("Command39", "Y0-", 4600, 2520);
    Command40 = button("Command40", "计算零点", 4600, 3180);
    for (QPushButton* b : {Command36, Command37, Command38, Command39, Command40}) {
        b->setEnabled(false);
        b->hide();
    }

    constexpr int zeroLeft = 5055, wide = 1170;
    Command41 = button("Command41", "X角度置零", zeroLeft, 1200, wide);
    Command42 = button("Command42", "Y角度置零", zeroLeft, 1860, wide);
    Command43 = button("Command43", "恢复工厂零点", zeroLeft, 2520, wide);

    Text5 = Edit(page, QStringLiteral("Text5"), QStringLiteral("2"), InTab(tab, 5810, 600, 735, h));
    Command24 = button("Command24", "写地址", 6612, 600);

    constexpr int modeLeft = 6345;
    Command23 = button("Command23", "HEX输出", modeLeft, 1200, wide);
    Command12 = button("Command12", "ASCII输出", modeLeft, 1860, wide);
    Command13 = button("Command13", "进入工厂标定", modeLeft, 2520, wide);

    constexpr int baudLeft = 7635, baudWidth = 1125;
    Command46 = button("Command46", "波特率4800", baudLeft, 540, baudWidth);
    Command47 = button("Command47", "波特率9600", baudLeft, 1200, baudWidth);
    Command48 = button("Command48", "波特率19200", baudLeft, 1860, baudWidth);
    Command11 = button("Command11", "波特率38400", baudLeft, 2520, baudWidth);

    Command34 = button("Command34", "单次输出", 6120, 3180);
    Command35 = button("Command35", "连续输出", 7500, 3180);

    Command19 = button("Command19", "设置X反向", 8880, 540);
    Command20 = button("Command20", "设置Y反向", 8880, 1200);
    Command21 = button("Command21", "取消X反向", 8880, 1860);
    Command22 = button("Command22", "取消Y反向", 8880, 2520);
    Command2 = button("Command2", "结束", 8880, 3180);

    for (QPushButton* b : {Command23, Command12, Command46, Command47, Command48, Command11,
                           Command19, Command20, Command21, Command22})
        Colour(b, LightOrange());
    Colour(Command2, StopRed());
}

void Form1Layout::BuildPrecisionFrame(QWidget* page) {
    Frame2 = Frame(page, QStringLiteral("Frame2"),
                   QStringLiteral("室温进行补偿,标定后精度<0.1°合格"), PageFill(SSTab3, 45));
    QWidget* f = Frame2;
    Label23 = Label(f, QStringLiteral("Label23"), QStringLiteral("起始角度"),
                    TwipRect(180, Row(0), 780, kRowHeight));
    Text6 = Edit(f, QStringLiteral("Text6"), QStringLiteral("-90"),
                 TwipRect(990, Row(0), 720, kRowHeight));
    Label24 = Label(f, QStringLiteral("Label24"), QStringLiteral("结束角度"),
                    TwipRect(180, Row(1), 780, kRowHeight));
    Text7 = Edit(f, QStringLiteral("Text7"), QStringLiteral("90"),
                 TwipRect(990, Row(1), 720, kRowHeight));
    Label25 = Label(f, QStringLiteral("Label25"), QStringLiteral("间隔"),
                    TwipRect(180, Row(2), 780, kRowHeight));
    Text8 = Edit(f, QStringLiteral("Text8"), QStringLiteral("5"),
                 TwipRect(990, Row(2), 720, kRowHeight));

    // The buttons in the order of the work: file, output, one record per position, compute, close.
    constexpr int left = 2100, width = 1500;
    Command51 = Button(f, QStringLiteral("Command51"), QStringLiteral("创建文件"),
                       TwipRect(left, Row(0), width, kRowHeight));
    Command57 = Button(f, QStringLiteral("Command57"), QStringLiteral("加速度输出"),
                       TwipRect(left, Row(1), width, kRowHeight));
    Command49 = Button(f, QStringLiteral("Command49"), QStringLiteral("记录加速度"),
                       TwipRect(left, Row(2), width, kRowHeight));
    Command45 = Button(f, QStringLiteral("Command45"), QStringLiteral("角度补偿"),
                       TwipRect(left, Row(3), width, kRowHeight));
    Command81[0] = Button(f, QStringLiteral("Command81(0)"), QStringLiteral("关图 "),
                          TwipRect(left, Row(4), width, kRowHeight));

    constexpr int results = 3900, resultWidth = 4500;
    Label35 = ValueLabel(f, QStringLiteral("Label35"), QString(),
                         TwipRect(results, Row(0), resultWidth, kRowHeight));
    Label21 = ValueLabel(f, QStringLiteral("Label21"), QString(),
                         TwipRect(results, Row(1), resultWidth, kRowHeight));
    Label22 = ValueLabel(f, QStringLiteral("Label22"), QString(),
                         TwipRect(results, Row(2), resultWidth, kRowHeight));
    // Not of the original layout: the result against the pass mark, in the free row below.
    PrecisionVerdict = ValueLabel(f, QStringLiteral("PrecisionVerdict"), QString(),
                                  TwipRect(results, Row(3), resultWidth, kRowHeight));
}

// Four columns: chamber port and readings, programme, run over an address range, compensation.
void Form1Layout::BuildTemperatureFrame(QWidget* page) {
    Frame8 =
        Frame(page, QStringLiteral("Frame8"),
              QStringLiteral("温度变化-40到80度,倾角变化小于< 0.1 合格"), PageFill(SSTab3, 45));
    QWidget* f = Frame8;

    constexpr int c1 = 120, value1 = 900, valueWidth = 1500;
    Label57 = Label(f, QStringLiteral("Label57"), QStringLiteral("选择串口"),
                    TwipRect(c1, Row(0), 780, kRowHeight));
    Text24 = Edit(f, QStringLiteral("Text24"), QStringLiteral("3"),
                  TwipRect(value1, Row(0), 450, kRowHeight));
    Shape5 = NameControl(new CircleShape(f), QStringLiteral("Shape5"), true);
    Shape5->setGeometry(TwipRect(value1 + 540, Row(0) + 75, 210, 210));
    Command74 = Button(f, QStringLiteral("Command74"), QStringLiteral("打开串口"),
                       TwipRect(value1 + 870, Row(0), 1140, kRowHeight));
    static const char* const readings[] = {"温箱温度", "运行阶段", "剩余时间", "总时间"};
    QLabel** values[] = {&Label52, &Label53, &Label54, &Label55};
    for (int i = 0; i < 4; ++i) {
        Label56[i] = Label(f, QStringLiteral("Label56(%1)").arg(i), QString::fromUtf8(readings[i]),
                           TwipRect(c1, Row(i + 1), 780, kRowHeight));
        *values[i] = ValueLabel(f, QStringLiteral("Label%1").arg(52 + i), QString(),
                                TwipRect(value1, Row(i + 1), valueWidth + 510, kRowHeight));
    }

    constexpr int c2 = 3180, field2 = 3960, fieldWidth = 600;
    const QString degrees = QStringLiteral("°C"), minutes = QStringLiteral("min");
    Label60 = Label(f, QStringLiteral("Label60"), QStringLiteral("开始温度"),
                    TwipRect(c2, Row(0), 780, kRowHeight));
    Text26 = Edit(f, QStringLiteral("Text26"), QStringLiteral("-40"),
                  TwipRect(field2, Row(0), fieldWidth, kRowHeight));
    Text26Unit = UnitAfter(Text26, QStringLiteral("Text26Unit"), degrees);
    Label61 = Label(f, QStringLiteral("Label61"), QStringLiteral("结束温度"),
                    TwipRect(c2, Row(1), 780, kRowHeight));
    Text27 = Edit(f, QStringLiteral("Text27"), QStringLiteral("80"),
                  TwipRect(field2, Row(1), fieldWidth, kRowHeight));
    Text27Unit = UnitAfter(Text27, QStringLiteral("Text27Unit"), degrees);
    Label64 = Label(f, QStringLiteral("Label64"), QStringLiteral("温度间隔"),
                    TwipRect(c2, Row(2), 780, kRowHeight));
    Text31 = Edit(f, QStringLiteral("Text31"), QStringLiteral("20"),
                  TwipRect(field2, Row(2), fieldWidth, kRowHeight));
    Text31Unit = UnitAfter(Text31, QStringLiteral("Text31Unit"), degrees);
    const QString ramp = QStringLiteral("升温时间");
    const QString rampGap = QStringLiteral("         ");
    Label65 = Label(f, QStringLiteral("Label65"), ramp + rampGap + QStringLiteral("恒温时间  "),
                    TwipRect(c2, Row(3), 2010, kRowHeight));
    Text32 = Edit(f, QStringLiteral("Text32"), QStringLiteral("10"), QRect());
    PlaceInGap(Label65, Text32, ramp, rampGap);
    // The caption's gap holds the ramp time's field and nothing more: the one unit label of the
    // row stands after the soak time and serves both times of the row.
    Text33 = Edit(f, QStringLiteral("Text33"), QStringLiteral("40"),
                  TwipRect(c2 + 2040, Row(3), 480, kRowHeight));
    for (QLineEdit* e : {Text32, Text33}) e->setToolTip(QStringLiteral("单位: 分钟 (min)"));
    TimesUnit = UnitAfter(Text33, QStringLiteral("TimesUnit"), minutes);
    Command78 = Button(f, QStringLiteral("Command78"), QStringLiteral("设置温箱"),
                       TwipRect(c2, Row(4), 1380, kRowHeight));
    // Not of the original layout: the operator's way to stop a run, in the free row below.
    StopRun = Button(f, QStringLiteral("StopRun"), QStringLiteral("停止温度标定"),
                     TwipRect(c2, Row(5), 1380, kRowHeight));
    StopRun->setEnabled(false);  // only while a run goes

    // The address column keeps its place unless the units of the row before need the room.
    constexpr int buttonWidth = 1380;
    const int c3 = std::max(5880, (TimesUnit->geometry().right() + 5) * kTwipsPerPixel);
    const QString address = QStringLiteral("地址号");
    const QString addressGap = QStringLiteral("             ");
    Label63 = Label(f, QStringLiteral("Label63"), address + addressGap + QStringLiteral("到"),
                    TwipRect(c3, Row(0), 1350, kRowHeight));
    Text29 = Edit(f, QStringLiteral("Text29"), QStringLiteral("2"), QRect());
    PlaceInGap(Label63, Text29, address, addressGap);
    Text30 = Edit(f, QStringLiteral("Text30"), QStringLiteral("11"),
                  TwipRect(c3 + 1380, Row(0), 540, kRowHeight));
    Command75 = Button(f, QStringLiteral("Command75"), QStringLiteral("开始温度标定"),
                       TwipRect(c3, Row(1), buttonWidth, kRowHeight));
    Command80 = Button(f, QStringLiteral("Command80"), QStringLiteral("检查温度标定"),
                       TwipRect(c3, Row(2), buttonWidth, kRowHeight));
    Option2 = NameControl(new QRadioButton(QStringLiteral("零点温度补偿"), f),
                          QStringLiteral("Option2"), false);
    Option2->setGeometry(TwipRect(c3, Row(3), 1500, kRowHeight));
    Option3 = NameControl(new QRadioButton(QStringLiteral("完整温度补偿"), f),
                          QStringLiteral("Option3"), false);
    Option3->setGeometry(TwipRect(c3, Row(4), 1500, kRowHeight));
    Command76 = Button(f, QStringLiteral("Command76"), QStringLiteral("温度补偿"),
                       TwipRect(c3, Row(5), 1035, kRowHeight));
    Command76->setEnabled(false);  // a mode must be chosen first
    Command77 = Button(f, QStringLiteral("Command77"), QStringLiteral("取消温度补偿"),
                       TwipRect(c3 + 1110, Row(5), 1290, kRowHeight));
    // Not of the original layout, in the free places of the last row: the compensation's
    // result (largest angle change before and after) and its verdict against the pass mark.
    TemperatureResult = ValueLabel(f, QStringLiteral("TemperatureResult"), QString(),
                                   TwipRect(c1, Row(5), c2 - 60 - c1, kRowHeight));
    TemperatureVerdict = ValueLabel(f, QStringLiteral("TemperatureVerdict"), QString(),
                                    TwipRect(c2 + 1440, Row(5), 900, kRowHeight));
}

void Form1Layout::BuildOrthogonalFrame(QWidget* page) {
    Frame3 = Frame(page, QStringLiteral("Frame3"), QStringLiteral("在任意平面上,正交检查< 0.2合格"),
                   PageFill(SSTab3, 45));
    QWidget* f = Frame3;
    constexpr int c1 = 180, w1 = 1800;
    Command56 = Button(f, QStringLiteral("Command56"), QStringLiteral("创建文件"),
                       TwipRect(c1, Row(0), w1, kRowHeight));
    Command54 = Button(f, QStringLiteral("Command54"), QStringLiteral(" 记录零面数据1"),
                       TwipRect(c1, Row(1), w1, kRowHeight));
    Command55 = Button(f, QStringLiteral("Command55"), QStringLiteral("正交补偿"),
                       TwipRect(c1, Row(2), w1, kRowHeight));
    Command81[1] = Button(f, QStringLiteral("Command81(1)"), QStringLiteral("关图 "),
                          TwipRect(c1, Row(3), w1, kRowHeight));

    constexpr int c2 = 2160, w2 = 1500;
    Command79 = Button(f, QStringLiteral("Command79"), QStringLiteral("检查正交"),
                       TwipRect(c2, Row(0), w2, kRowHeight));
    Command65 = Button(f, QStringLiteral("Command65"), QStringLiteral("取消正交补偿"),
                       TwipRect(c2, Row(1), w2, kRowHeight));
    Command73 = Button(f, QStringLiteral("Command73"), QStringLiteral("取消零点标定"),
                       TwipRect(c2, Row(2), w2, kRowHeight));

    constexpr int c3 = 3900, half = 2220;
    Label15 = Label(f, QStringLiteral("Label15"), QStringLiteral("正交角度"),
                    TwipRect(c3, Row(0), 780, kRowHeight));
    Label31 = ValueLabel(f, QStringLiteral("Label31"), QString(),
                         TwipRect(c3 + 810, Row(0), 1200, kRowHeight));
    Label36 = ValueLabel(f, QStringLiteral("Label36"), QString(),
                         TwipRect(c3, Row(1), 2 * half + 60, kRowHeight));
    Label37 =
        ValueLabel(f, QStringLiteral("Label37"), QString(), TwipRect(c3, Row(2), half, kRowHeight));
    Label38 = ValueLabel(f, QStringLiteral("Label38"), QString(),
                         TwipRect(c3 + half + 60, Row(2), half, kRowHeight));
    Label39 =
        ValueLabel(f, QStringLiteral("Label39"), QString(), TwipRect(c3, Row(3), half, kRowHeight));
    Label40 = ValueLabel(f, QStringLiteral("Label40"), QString(),
                         TwipRect(c3 + half + 60, Row(3), half, kRowHeight));
    // Not of the original layout: the result against the pass mark, in the free row below.
    OrthogonalVerdict = ValueLabel(f, QStringLiteral("OrthogonalVerdict"), QString(),
                                   TwipRect(c3, Row(4), 2 * half + 60, kRowHeight));
}

void Form1Layout::BuildCurrentLoopFrame(QWidget* page) {
    Frame6 =
        Frame(page, QStringLiteral("Frame6"), QStringLiteral("4-20mA标定"), PageFill(SSTab3, 45));
    QWidget* f = Frame6;
    constexpr int data = 180, dataWidth = 840, b1 = 1140, b2 = 2760, b3 = 4380, bw = 1500;
    Text16 = Edit(f, QStringLiteral("Text16"), QStringLiteral("00000"),
                  TwipRect(data, Row(0), dataWidth, kRowHeight));
    Command59 = Button(f, QStringLiteral("Command59"), QStringLiteral("输入X轴数据"),
                       TwipRect(b1, Row(0), bw, kRowHeight));
    Command60 = Button(f, QStringLiteral("Command60"), QStringLiteral("X轴4mA记录"),
                       TwipRect(b2, Row(0), bw, kRowHeight));
    Command61 = Button(f, QStringLiteral("Command61"), QStringLiteral("X轴20mA记录"),
                       TwipRect(b3, Row(0), bw, kRowHeight));
    Text18 = Edit(f, QStringLiteral("Text18"), QStringLiteral("00000"),
                  TwipRect(data, Row(1), dataWidth, kRowHeight));
    Command66 = Button(f, QStringLiteral("Command66"), QStringLiteral("输入Y轴数据"),
                       TwipRect(b1, Row(1), bw, kRowHeight));
    Command62 = Button(f, QStringLiteral("Command62"), QStringLiteral("Y轴4mA记录"),
                       TwipRect(b2, Row(1), bw, kRowHeight));
    Command63 = Button(f, QStringLiteral("Command63"), QStringLiteral("Y轴20mA记录"),
                       TwipRect(b3, Row(1), bw, kRowHeight));

    Label43 = Label(f, QStringLiteral("Label43"), QStringLiteral("X轴量程"),
                    TwipRect(data, Row(2), 690, kRowHeight));
    Text17 = Edit(f, QStringLiteral("Text17"), QStringLiteral("15"),
                  TwipRect(data + 720, Row(2), 480, kRowHeight));
    Label44 = Label(f, QStringLiteral("Label44"), QStringLiteral("Y轴量程"),
                    TwipRect(1500, Row(2), 690, kRowHeight));
    Text19 = Edit(f, QStringLiteral("Text19"), QStringLiteral("15"),
                  TwipRect(1500 + 720, Row(2), 480, kRowHeight));
    Command64 = Button(f, QStringLiteral("Command64"), QStringLiteral("写角度量程"),
                       TwipRect(b2, Row(2), bw, kRowHeight));
    Label42 = ValueLabel(f, QStringLiteral("Label42"), QString(),
                         TwipRect(data, Row(3), b3 + bw - data, kRowHeight));
}

void Form1Layout::BuildFactoryInfoFrame(QWidget* page) {
    Frame4 =
        Frame(page, QStringLiteral("Frame4"), QStringLiteral("工厂信息"), PageFill(SSTab3, 45));
    QWidget* f = Frame4;
    constexpr int bw = 1500;
    Command10 = Button(f, QStringLiteral("Command10"), QStringLiteral("编工厂信息"),
                       TwipRect(180, Row(0), bw, kRowHeight));
    Command9 = Button(f, QStringLiteral("Command9"), QStringLiteral("写工厂信息"),
                      TwipRect(1800, Row(0), bw, kRowHeight));
    Command7 = Button(f, QStringLiteral("Command7"), QStringLiteral("读工厂信息"),
                      TwipRect(3420, Row(0), bw, kRowHeight));
    Label30 = ValueLabel(f, QStringLiteral("Label30"), QStringLiteral(" "),
                         TwipRect(180, Row(1), 8160, kRowHeight));
}

void Form1Layout::BuildAntennaFrame(QWidget* page) {
    Frame7 =
        Frame(page, QStringLiteral("Frame7"), QStringLiteral("转动补偿"), PageFill(SSTab3, 45));
    QWidget* f = Frame7;
    Label45 = Label(f, QStringLiteral("Label45"), QStringLiteral("保存数据到"),
                    TwipRect(180, Row(0), 960, kRowHeight));
    Text21 = Edit(f, QStringLiteral("Text21"), QStringLiteral("C:\\天线调整数据\\俯仰数据.txt"),
                  TwipRect(1200, Row(0), 5400, kRowHeight));
    Label47 = Label(f, QStringLiteral("Label47"), QStringLiteral("安装偏差角"),
                    TwipRect(180, Row(1), 960, kRowHeight));
    Text20 = Edit(f, QStringLiteral("Text20"), QStringLiteral("45"),
                  TwipRect(1200, Row(1), 900, kRowHeight));

    constexpr int bw = 1500;
    Command69 = Button(f, QStringLiteral("Command69"), QStringLiteral("创建文件"),
                       TwipRect(180, Row(2), bw, kRowHeight));
    Command67 = Button(f, QStringLiteral("Command67"), QStringLiteral("天线俯仰记录"),
                       TwipRect(1800, Row(2), bw, kRowHeight));
    Command68 = Button(f, QStringLiteral("Command68"), QStringLiteral("初次调整"),
                       TwipRect(3420, Row(2), bw, kRowHeight));
    Command72 = Button(f, QStringLiteral("Command72"), QStringLiteral("再次调整"),
                       TwipRect(5040, Row(2), bw, kRowHeight));
    Command70 = Button(f, QStringLiteral("Command70"), QStringLiteral("取消调整"),
                       TwipRect(6660, Row(2), bw, kRowHeight));
    Label46 = ValueLabel(f, QStringLiteral("Label46"), QStringLiteral(" "),
                         TwipRect(180, Row(3), 8160, kRowHeight));
}

void Form1Layout::BuildHiddenFrame() {
    HiddenFrame = NameControl(new QWidget(window_), QStringLiteral("HiddenFrame"), true);
    HiddenFrame->setGeometry(TwipRect(0, 0, 4500, 1200));
    HiddenFrame->hide();
    Text4 = Edit(HiddenFrame, QStringLiteral("Text4"), QStringLiteral("C:\\温度补偿数据\\"),
                 TwipRect(0, 0, 3000, 360));
    Text23 = Edit(HiddenFrame, QStringLiteral("Text23"), QStringLiteral("C:\\温度变化记录"),
                  TwipRect(0, 390, 3000, 360));
    Label33 = Label(HiddenFrame, QStringLiteral("Label33"), QString(), TwipRect(0, 780, 3000, 360));
}

}  // namespace tiltlink::ui
