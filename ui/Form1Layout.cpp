#include "Form1Layout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <type_traits>
#include <variant>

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
// The table of controls
//
// Every control of the window is one row of kControls below, in the order of creation, which is
// also the tab order: the member it is kept in (whose name is its layout name and object name),
// the container it is created in, its caption or default text and its place. The kind of
// widget follows from the member's type. What a row does not say (colours, the controls that
// start hidden or disabled, tooltips) is set after the table, in Form1Layout's constructor.

namespace {

using F = Form1Layout;

// The member a control is kept in; I >= 0 for an element of a control array.
template <auto M, int I, class Layout>
auto& MemberOf(Layout& l) {
    if constexpr (I < 0)
        return l.*M;
    else
        return (l.*M)[I];
}

template <auto M, int I = -1>
QWidget* Get(const F& l) {
    return MemberOf<M, I>(l);
}

// How a label shows: a caption, or a value, framed so an empty value still shows where it will
// appear.
enum class Look { Caption, Value };

// A control that has a caption of its own is named by it for assistive technology; the others
// (edits, shapes, text boxes, tab strips) take their layout name as accessible name too.
template <class W>
constexpr bool kCaptioned = std::is_same_v<W, QPushButton> || std::is_same_v<W, QLabel> ||
                            std::is_same_v<W, QGroupBox> || std::is_same_v<W, QRadioButton>;

// Creates one control of type W, named and placed. Captions listing several texts (the pages of
// a tab strip, the items of a combo box) separate them with '|'.
template <class W>
W* Create(QWidget* parent, const QString& name, const QString& caption, const QRect& px,
          Look look) {
    W* w = nullptr;
    if constexpr (kCaptioned<W> || std::is_same_v<W, QLineEdit>)
        w = new W(caption, parent);
    else if constexpr (std::is_same_v<W, LimitedPlainTextEdit>)
        w = new W(F::kText2MaxLength, parent);
    else
        w = new W(parent);
    NameControl(w, name, !kCaptioned<W>);
    w->setGeometry(px);

    if constexpr (std::is_same_v<W, QPushButton>) {
        w->setAutoDefault(false);
    } else if constexpr (std::is_same_v<W, QLabel>) {
        w->setTextFormat(Qt::PlainText);
        if (look == Look::Value) {
            w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            w->setIndent(3);
        }
    } else if constexpr (std::is_same_v<W, TabStrip>) {
        w->tabBar()->setExpanding(false);
        w->tabBar()->setElideMode(Qt::ElideNone);
        w->setUsesScrollButtons(false);
        const QStringList pages = caption.split(QLatin1Char('|'));
        for (int i = 0; i < pages.size(); ++i) {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("%1Tab%2").arg(name).arg(i));
            w->addTab(page, pages[i]);
        }
    } else if constexpr (std::is_same_v<W, QComboBox>) {
        w->setEditable(true);
        w->setInsertPolicy(QComboBox::NoInsert);  // a typed value is used, not added to the list
        // No inline completion: typing "1" must not turn into "1200" and switch the rate.
        w->setCompleter(nullptr);
        w->addItems(caption.split(QLatin1Char('|')));
    } else if constexpr (std::is_base_of_v<QPlainTextEdit, W>) {
        w->setLineWrapMode(QPlainTextEdit::NoWrap);
        w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    return w;
}

// Creates the control of member M (element I) and keeps it there.
template <auto M, int I = -1>
QWidget* Make(F& l, QWidget* parent, const QString& name, const QString& caption, const QRect& px,
              Look look) {
    auto& member = MemberOf<M, I>(l);
    using W = std::remove_pointer_t<std::remove_reference_t<decltype(member)>>;
    member = Create<W>(parent, name, caption, px, look);
    return member;
}

struct Member {
    QWidget* (*make)(F&, QWidget*, const QString&, const QString&, const QRect&, Look);
    QWidget* (*get)(const F&);
    const char* name;
};

template <auto M, int I = -1>
constexpr Member Of(const char* name) {
    return {&Make<M, I>, &Get<M, I>, name};
}

// A control and its layout name, written once: CONTROL(Text5), ELEMENT(Command81, 0) for
// "Command81(0)".
#define CONTROL(member) Of<&F::member>(#member)
#define ELEMENT(member, index) Of<&F::member, index>(#member "(" #index ")")

// The container a control is created in: the window, another control (a frame) or a page of a
// tab strip.
struct Parent {
    QWidget* (*container)(const F&) = nullptr;  // none: the window
    int page = -1;
};
constexpr Parent OnWindow{};
template <auto M>
constexpr Parent In{&Get<M>};
template <auto M, int P>
constexpr Parent Page{&Get<M>, P};

constexpr Parent HexPage = Page<&F::SSTab1, 0>;
constexpr Parent UserPage = Page<&F::SSTab2, 0>;
constexpr Parent FactoryPage = Page<&F::SSTab2, 1>;

// Places, in twips.
struct Twips {  // in the container
    int left, top, width, height;
};
struct InStrip {  // in the tab strip's own coordinates, tab headers included
    int left, top, width, height;
};
struct Fill {  // the whole page of a tab strip, less a margin on every side
    int margin;
};
struct InGapOf {  // over the blank run in the caption of a label: "地址号      到"
    QWidget* (*label)(const F&);
};
struct RightOf {  // just right of a field, as wide as the caption: the unit of the field
    QWidget* (*field)(const F&);
};
struct InColumn {  // in a column whose left edge is known only when the controls before it are
    int (*left)(const F&);
    Twips rect;
};
using Place = std::variant<Twips, InStrip, Fill, InGapOf, RightOf, InColumn>;

template <auto M>
constexpr InGapOf GapOf{&Get<M>};
template <auto M>
constexpr RightOf After{&Get<M>};

struct ControlRow {
    Member member;
    Parent parent;
    const char* caption;
    Place place;
    Look look = Look::Caption;
};

// The grid of the factory frames, in twips inside the frame (below its caption).
constexpr int kRowHeight = 360;
constexpr int Row(int r) { return 330 + 390 * r; }
// The buttons of the user command tab.
constexpr int kCommandHeight = 495;

// The address column of the temperature frame keeps its place unless the units of the row before
// need the room.
int AddressColumn(const F& l) {
    return std::max(5880, (l.TimesUnit->geometry().right() + 5) * kTwipsPerPixel);
}
constexpr InColumn InAddressColumn(int left, int top, int width) {
    return {AddressColumn, {left, top, width, kRowHeight}};
}

// clang-format off
const ControlRow kControls[] = {
    // Upper left: the bubble level and the two angle lines under it.
    {CONTROL(Bubble), OnWindow, "", Twips{BubbleLevel::kAreaLeft, BubbleLevel::kAreaTop,
                                          BubbleLevel::kAreaWidth, BubbleLevel::kAreaHeight}},
    {CONTROL(Label16), OnWindow, QT_TRANSLATE_NOOP("Form1Layout", "X角度"),
     Twips{120, 3735, 1620, 240}},
    {CONTROL(Label17), OnWindow, QT_TRANSLATE_NOOP("Form1Layout", "Y角度"),
     Twips{1800, 3735, 1620, 240}},

    // Upper middle: the live display, the ASCII output and the calibration output.
    //: The captions of the tabs, one per tab, separated by '|'.
    {CONTROL(SSTab1), OnWindow, QT_TRANSLATE_NOOP("Form1Layout", "HEX输出|ASCII输出|工厂标定输出"),
     Twips{3555, 120, 4380, 3765}},
    {CONTROL(Label9), HexPage, "", Twips{120, 135, 3780, 285}},
    {CONTROL(Label6), HexPage, "", Twips{3975, 195, 180, 180}},
    {CONTROL(Label4), HexPage, QT_TRANSLATE_NOOP("Form1Layout", "X角度"), Twips{120, 600, 600, 300}},
    {CONTROL(Label10), HexPage, "", Twips{750, 600, 1200, 300}, Look::Value},
    {CONTROL(Label5), HexPage, QT_TRANSLATE_NOOP("Form1Layout", "Y角度"), Twips{2220, 600, 600, 300}},
    {CONTROL(Label11), HexPage, "", Twips{2850, 600, 1200, 300}, Look::Value},
    {CONTROL(Label12), HexPage, QT_TRANSLATE_NOOP("Form1Layout", "温度"), Twips{120, 1020, 600, 300}},
    {CONTROL(Label13), HexPage, "", Twips{750, 1020, 1200, 300}, Look::Value},
    {CONTROL(Label8), HexPage, QT_TRANSLATE_NOOP("Form1Layout", "地址号"),
     Twips{2220, 1020, 600, 300}},
    {CONTROL(Label7), HexPage, "", Twips{2850, 1020, 1200, 300}, Look::Value},
    {CONTROL(Label14), HexPage, "", Twips{120, 1440, 2700, 300}},
    {CONTROL(Label32), HexPage, QT_TRANSLATE_NOOP("Form1Layout", "数据保存到:"),
     Twips{120, 1920, 1200, 270}},
    {CONTROL(Text14), HexPage, "C:\\倾角记录数据\\", Twips{120, 2220, 4080, 360}},
    {CONTROL(Command52), HexPage, QT_TRANSLATE_NOOP("Form1Layout", "开始保存数据"),
     Twips{120, 2730, 1500, 450}},
    {CONTROL(Command53), HexPage, QT_TRANSLATE_NOOP("Form1Layout", "停止保存数据"),
     Twips{1800, 2730, 1500, 450}},
    {CONTROL(Text2), Page<&F::SSTab1, 1>, "", Fill{60}},
    {CONTROL(Text13), Page<&F::SSTab1, 2>, "", Fill{60}},

    // Right: the sensor port.
    {CONTROL(Frame1), OnWindow, QT_TRANSLATE_NOOP("Form1Layout", "串口设置"),
     Twips{8010, 75, 1890, 3810}},
    {CONTROL(Label2), In<&F::Frame1>, QT_TRANSLATE_NOOP("Form1Layout", "选择串口 "),
     Twips{120, 540, 840, 330}},
    {CONTROL(Text1), In<&F::Frame1>, "1", Twips{960, 540, 450, 330}},
    {CONTROL(Shape1), In<&F::Frame1>, "", Twips{1500, 600, 210, 210}},
    {CONTROL(Command1), In<&F::Frame1>, QT_TRANSLATE_NOOP("Form1Layout", "打开串口"),
     Twips{120, 1200, 1650, 450}},
    {CONTROL(Label3), In<&F::Frame1>, "", Twips{120, 1860, 1650, 300}},
    {CONTROL(Label1), In<&F::Frame1>, QT_TRANSLATE_NOOP("Form1Layout", "波特率"),
     Twips{120, 2520, 600, 345}},
    {CONTROL(Combo1), In<&F::Frame1>, "1200|2400|4800|9600|19200|38400",
     Twips{720, 2520, 1050, 345}},

    // Bottom: the user commands and the factory commands.
    //: The captions of the tabs, one per tab, separated by '|'.
    {CONTROL(SSTab2), OnWindow, QT_TRANSLATE_NOOP("Form1Layout", "用户命令|工厂命令"),
     Twips{45, 3975, 9885, 3780}},

    // The user command tab keeps the designed places, in the tab strip's twips. Three columns on
    // the right are wider than designed so that "恢复工厂零点", "进入工厂标定" and "波特率38400"
    // fit on one line; they move left into the room of the hidden column at 4600.
    {CONTROL(Command3), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "上电延时1秒"),
     InStrip{120, 540, 1170, kCommandHeight}},
    {CONTROL(Command4), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "上电延时3秒"),
     InStrip{120, 1200, 1170, kCommandHeight}},
    {CONTROL(Command5), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "上电延时5秒"),
     InStrip{120, 1860, 1170, kCommandHeight}},
    {CONTROL(Command6), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "取消上电延时"),
     InStrip{120, 2520, 1170, kCommandHeight}},
    {CONTROL(Command14), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "速度1"),
     InStrip{1380, 540, 945, kCommandHeight}},
    {CONTROL(Command15), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "速度2"),
     InStrip{1380, 1200, 945, kCommandHeight}},
    {CONTROL(Command16), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "速度3"),
     InStrip{1380, 1860, 945, kCommandHeight}},
    {CONTROL(Command17), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "速度4"),
     InStrip{1380, 2520, 945, kCommandHeight}},
    {CONTROL(Command18), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "速度5"),
     InStrip{1380, 3180, 945, kCommandHeight}},
    {CONTROL(Command25), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "滤波1"),
     InStrip{2460, 540, 945, kCommandHeight}},
    {CONTROL(Command26), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "滤波2"),
     InStrip{2460, 1200, 945, kCommandHeight}},
    {CONTROL(Command27), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "滤波3"),
     InStrip{2460, 1860, 945, kCommandHeight}},
    {CONTROL(Command28), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "滤波4"),
     InStrip{2460, 2520, 945, kCommandHeight}},
    {CONTROL(Command29), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "滤波5"),
     InStrip{3516, 540, 945, kCommandHeight}},
    {CONTROL(Command30), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "滤波6"),
     InStrip{3516, 1200, 945, kCommandHeight}},
    {CONTROL(Command31), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "滤波7"),
     InStrip{3516, 1860, 945, kCommandHeight}},
    {CONTROL(Command32), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "滤波8"),
     InStrip{3516, 2520, 945, kCommandHeight}},
    {CONTROL(Command33), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "取消滤波"),
     InStrip{3060, 3180, 945, kCommandHeight}},
    {CONTROL(Command36), UserPage, "X0+", InStrip{4600, 540, 945, kCommandHeight}},
    {CONTROL(Command37), UserPage, "X0-", InStrip{4600, 1200, 945, kCommandHeight}},
    {CONTROL(Command38), UserPage, "Y0+", InStrip{4600, 1860, 945, kCommandHeight}},
    {CONTROL(Command39), UserPage, "Y0-", InStrip{4600, 2520, 945, kCommandHeight}},
    {CONTROL(Command40), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "计算零点"),
     InStrip{4600, 3180, 945, kCommandHeight}},
    {CONTROL(Command41), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "X角度置零"),
     InStrip{5055, 1200, 1170, kCommandHeight}},
    {CONTROL(Command42), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "Y角度置零"),
     InStrip{5055, 1860, 1170, kCommandHeight}},
    {CONTROL(Command43), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "恢复工厂零点"),
     InStrip{5055, 2520, 1170, kCommandHeight}},
    {CONTROL(Text5), UserPage, "2", InStrip{5810, 600, 735, kCommandHeight}},
    {CONTROL(Command24), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "写地址"),
     InStrip{6612, 600, 945, kCommandHeight}},
    {CONTROL(Command23), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "HEX输出"),
     InStrip{6345, 1200, 1170, kCommandHeight}},
    {CONTROL(Command12), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "ASCII输出"),
     InStrip{6345, 1860, 1170, kCommandHeight}},
    {CONTROL(Command13), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "进入工厂标定"),
     InStrip{6345, 2520, 1170, kCommandHeight}},
    {CONTROL(Command46), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "波特率4800"),
     InStrip{7635, 540, 1125, kCommandHeight}},
    {CONTROL(Command47), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "波特率9600"),
     InStrip{7635, 1200, 1125, kCommandHeight}},
    {CONTROL(Command48), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "波特率19200"),
     InStrip{7635, 1860, 1125, kCommandHeight}},
    {CONTROL(Command11), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "波特率38400"),
     InStrip{7635, 2520, 1125, kCommandHeight}},
    {CONTROL(Command34), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "单次输出"),
     InStrip{6120, 3180, 945, kCommandHeight}},
    {CONTROL(Command35), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "连续输出"),
     InStrip{7500, 3180, 945, kCommandHeight}},
    {CONTROL(Command19), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "设置X反向"),
     InStrip{8880, 540, 945, kCommandHeight}},
    {CONTROL(Command20), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "设置Y反向"),
     InStrip{8880, 1200, 945, kCommandHeight}},
    {CONTROL(Command21), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "取消X反向"),
     InStrip{8880, 1860, 945, kCommandHeight}},
    {CONTROL(Command22), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "取消Y反向"),
     InStrip{8880, 2520, 945, kCommandHeight}},
    {CONTROL(Command2), UserPage, QT_TRANSLATE_NOOP("Form1Layout", "结束"),
     InStrip{8880, 3180, 945, kCommandHeight}},

    {CONTROL(Command58), FactoryPage, QT_TRANSLATE_NOOP("Form1Layout", "用户命令"),
     Twips{60, 90, 930, 450}},
    //: The captions of the tabs, one per tab, separated by '|'.
    {CONTROL(SSTab3), FactoryPage, QT_TRANSLATE_NOOP("Form1Layout", "精度标定|温度标定|正交标定|4-20mA标定|工厂信息|天线调整"),
     Twips{1020, 45, 8760, 3255}},

    // "精度标定": the angle range, the buttons in the order of the work (file, output, one record
    // per position, compute, close), the results.
    {CONTROL(Frame2), Page<&F::SSTab3, 0>, QT_TRANSLATE_NOOP("Form1Layout", "室温进行补偿,标定后精度<0.1°合格"),
     Fill{45}},
    {CONTROL(Label23), In<&F::Frame2>, QT_TRANSLATE_NOOP("Form1Layout", "起始角度"),
     Twips{180, Row(0), 780, kRowHeight}},
    {CONTROL(Text6), In<&F::Frame2>, "-90", Twips{990, Row(0), 720, kRowHeight}},
    {CONTROL(Label24), In<&F::Frame2>, QT_TRANSLATE_NOOP("Form1Layout", "结束角度"),
     Twips{180, Row(1), 780, kRowHeight}},
    {CONTROL(Text7), In<&F::Frame2>, "90", Twips{990, Row(1), 720, kRowHeight}},
    {CONTROL(Label25), In<&F::Frame2>, QT_TRANSLATE_NOOP("Form1Layout", "间隔"),
     Twips{180, Row(2), 780, kRowHeight}},
    {CONTROL(Text8), In<&F::Frame2>, "5", Twips{990, Row(2), 720, kRowHeight}},
    {CONTROL(Command51), In<&F::Frame2>, QT_TRANSLATE_NOOP("Form1Layout", "创建文件"),
     Twips{2100, Row(0), 1500, kRowHeight}},
    {CONTROL(Command57), In<&F::Frame2>, QT_TRANSLATE_NOOP("Form1Layout", "加速度输出"),
     Twips{2100, Row(1), 1500, kRowHeight}},
    {CONTROL(Command49), In<&F::Frame2>, QT_TRANSLATE_NOOP("Form1Layout", "记录加速度"),
     Twips{2100, Row(2), 1500, kRowHeight}},
    {CONTROL(Command45), In<&F::Frame2>, QT_TRANSLATE_NOOP("Form1Layout", "角度补偿"),
     Twips{2100, Row(3), 1500, kRowHeight}},
    {ELEMENT(Command81, 0), In<&F::Frame2>, QT_TRANSLATE_NOOP("Form1Layout", "关图 "),
     Twips{2100, Row(4), 1500, kRowHeight}},
    {CONTROL(Label35), In<&F::Frame2>, "", Twips{3900, Row(0), 4500, kRowHeight}, Look::Value},
    {CONTROL(Label21), In<&F::Frame2>, "", Twips{3900, Row(1), 4500, kRowHeight}, Look::Value},
    {CONTROL(Label22), In<&F::Frame2>, "", Twips{3900, Row(2), 4500, kRowHeight}, Look::Value},
    // Not of the original layout: the result against the pass mark, in the free row below.
    {CONTROL(PrecisionVerdict), In<&F::Frame2>, "",
     Twips{3900, Row(3), 4500, kRowHeight}, Look::Value},

    // "温度标定": four columns: chamber port and readings, programme, run over an address range,
    // compensation.
    {CONTROL(Frame8), Page<&F::SSTab3, 1>, QT_TRANSLATE_NOOP("Form1Layout", "温度变化-40到80度,倾角变化小于< 0.1 合格"),
     Fill{45}},
    {CONTROL(Label57), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "选择串口"),
     Twips{120, Row(0), 780, kRowHeight}},
    {CONTROL(Text24), In<&F::Frame8>, "3", Twips{900, Row(0), 450, kRowHeight}},
    {CONTROL(Shape5), In<&F::Frame8>, "", Twips{1440, Row(0) + 75, 210, 210}},
    {CONTROL(Command74), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "打开串口"),
     Twips{1770, Row(0), 1140, kRowHeight}},
    {ELEMENT(Label56, 0), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "温箱温度"),
     Twips{120, Row(1), 780, kRowHeight}},
    {CONTROL(Label52), In<&F::Frame8>, "", Twips{900, Row(1), 2010, kRowHeight}, Look::Value},
    {ELEMENT(Label56, 1), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "运行阶段"),
     Twips{120, Row(2), 780, kRowHeight}},
    {CONTROL(Label53), In<&F::Frame8>, "", Twips{900, Row(2), 2010, kRowHeight}, Look::Value},
    {ELEMENT(Label56, 2), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "剩余时间"),
     Twips{120, Row(3), 780, kRowHeight}},
    {CONTROL(Label54), In<&F::Frame8>, "", Twips{900, Row(3), 2010, kRowHeight}, Look::Value},
    {ELEMENT(Label56, 3), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "总时间"),
     Twips{120, Row(4), 780, kRowHeight}},
    {CONTROL(Label55), In<&F::Frame8>, "", Twips{900, Row(4), 2010, kRowHeight}, Look::Value},
    {CONTROL(Label60), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "开始温度"),
     Twips{3180, Row(0), 780, kRowHeight}},
    {CONTROL(Text26), In<&F::Frame8>, "-40", Twips{3960, Row(0), 600, kRowHeight}},
    {CONTROL(Text26Unit), In<&F::Frame8>, "°C", After<&F::Text26>},
    {CONTROL(Label61), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "结束温度"),
     Twips{3180, Row(1), 780, kRowHeight}},
    {CONTROL(Text27), In<&F::Frame8>, "80", Twips{3960, Row(1), 600, kRowHeight}},
    {CONTROL(Text27Unit), In<&F::Frame8>, "°C", After<&F::Text27>},
    {CONTROL(Label64), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "温度间隔"),
     Twips{3180, Row(2), 780, kRowHeight}},
    {CONTROL(Text31), In<&F::Frame8>, "20", Twips{3960, Row(2), 600, kRowHeight}},
    {CONTROL(Text31Unit), In<&F::Frame8>, "°C", After<&F::Text31>},
    {CONTROL(Label65), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "升温时间" "         " "恒温时间  "),
     Twips{3180, Row(3), 2010, kRowHeight}},
    {CONTROL(Text32), In<&F::Frame8>, "10", GapOf<&F::Label65>},
    // The caption's gap holds the ramp time's field and nothing more: the one unit label of the
    // row stands after the soak time and serves both times of the row.
    {CONTROL(Text33), In<&F::Frame8>, "40", Twips{5220, Row(3), 480, kRowHeight}},
    {CONTROL(TimesUnit), In<&F::Frame8>, "min", After<&F::Text33>},
    {CONTROL(Command78), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "设置温箱"),
     Twips{3180, Row(4), 1380, kRowHeight}},
    // Not of the original layout: the operator's way to stop a run, in the free row below.
    {CONTROL(StopRun), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "停止温度标定"),
     Twips{3180, Row(5), 1380, kRowHeight}},
    {CONTROL(Label63), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "地址号" "             " "到"),
     InAddressColumn(0, Row(0), 1350)},
    {CONTROL(Text29), In<&F::Frame8>, "2", GapOf<&F::Label63>},
    {CONTROL(Text30), In<&F::Frame8>, "11", InAddressColumn(1380, Row(0), 540)},
    {CONTROL(Command75), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "开始温度标定"),
     InAddressColumn(0, Row(1), 1380)},
    {CONTROL(Command80), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "检查温度标定"),
     InAddressColumn(0, Row(2), 1380)},
    {CONTROL(Option2), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "零点温度补偿"),
     InAddressColumn(0, Row(3), 1500)},
    {CONTROL(Option3), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "完整温度补偿"),
     InAddressColumn(0, Row(4), 1500)},
    {CONTROL(Command76), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "温度补偿"),
     InAddressColumn(0, Row(5), 1035)},
    {CONTROL(Command77), In<&F::Frame8>, QT_TRANSLATE_NOOP("Form1Layout", "取消温度补偿"),
     InAddressColumn(1110, Row(5), 1290)},
    // Not of the original layout, in the free places of the last row: the compensation's result
    // (largest angle change before and after) and its verdict against the pass mark.
    {CONTROL(TemperatureResult), In<&F::Frame8>, "",
     Twips{120, Row(5), 3000, kRowHeight}, Look::Value},
    {CONTROL(TemperatureVerdict), In<&F::Frame8>, "",
     Twips{4620, Row(5), 900, kRowHeight}, Look::Value},

    // "正交标定".
    {CONTROL(Frame3), Page<&F::SSTab3, 2>, QT_TRANSLATE_NOOP("Form1Layout", "在任意平面上,正交检查< 0.2合格"),
     Fill{45}},
    {CONTROL(Command56), In<&F::Frame3>, QT_TRANSLATE_NOOP("Form1Layout", "创建文件"),
     Twips{180, Row(0), 1800, kRowHeight}},
    {CONTROL(Command54), In<&F::Frame3>, QT_TRANSLATE_NOOP("Form1Layout", " 记录零面数据1"),
     Twips{180, Row(1), 1800, kRowHeight}},
    {CONTROL(Command55), In<&F::Frame3>, QT_TRANSLATE_NOOP("Form1Layout", "正交补偿"),
     Twips{180, Row(2), 1800, kRowHeight}},
    {ELEMENT(Command81, 1), In<&F::Frame3>, QT_TRANSLATE_NOOP("Form1Layout", "关图 "),
     Twips{180, Row(3), 1800, kRowHeight}},
    {CONTROL(Command79), In<&F::Frame3>, QT_TRANSLATE_NOOP("Form1Layout", "检查正交"),
     Twips{2160, Row(0), 1500, kRowHeight}},
    {CONTROL(Command65), In<&F::Frame3>, QT_TRANSLATE_NOOP("Form1Layout", "取消正交补偿"),
     Twips{2160, Row(1), 1500, kRowHeight}},
    {CONTROL(Command73), In<&F::Frame3>, QT_TRANSLATE_NOOP("Form1Layout", "取消零点标定"),
     Twips{2160, Row(2), 1500, kRowHeight}},
    {CONTROL(Label15), In<&F::Frame3>, QT_TRANSLATE_NOOP("Form1Layout", "正交角度"),
     Twips{3900, Row(0), 780, kRowHeight}},
    {CONTROL(Label31), In<&F::Frame3>, "", Twips{4710, Row(0), 1200, kRowHeight}, Look::Value},
    {CONTROL(Label36), In<&F::Frame3>, "", Twips{3900, Row(1), 4500, kRowHeight}, Look::Value},
    {CONTROL(Label37), In<&F::Frame3>, "", Twips{3900, Row(2), 2220, kRowHeight}, Look::Value},
    {CONTROL(Label38), In<&F::Frame3>, "", Twips{6180, Row(2), 2220, kRowHeight}, Look::Value},
    {CONTROL(Label39), In<&F::Frame3>, "", Twips{3900, Row(3), 2220, kRowHeight}, Look::Value},
    {CONTROL(Label40), In<&F::Frame3>, "", Twips{6180, Row(3), 2220, kRowHeight}, Look::Value},
    // Not of the original layout: the result against the pass mark, in the free row below.
    {CONTROL(OrthogonalVerdict), In<&F::Frame3>, "",
     Twips{3900, Row(4), 4500, kRowHeight}, Look::Value},

    // "4-20mA标定".
    {CONTROL(Frame6), Page<&F::SSTab3, 3>, QT_TRANSLATE_NOOP("Form1Layout", "4-20mA标定"), Fill{45}},
    {CONTROL(Text16), In<&F::Frame6>, "00000", Twips{180, Row(0), 840, kRowHeight}},
    {CONTROL(Command59), In<&F::Frame6>, QT_TRANSLATE_NOOP("Form1Layout", "输入X轴数据"),
     Twips{1140, Row(0), 1500, kRowHeight}},
    {CONTROL(Command60), In<&F::Frame6>, QT_TRANSLATE_NOOP("Form1Layout", "X轴4mA记录"),
     Twips{2760, Row(0), 1500, kRowHeight}},
    {CONTROL(Command61), In<&F::Frame6>, QT_TRANSLATE_NOOP("Form1Layout", "X轴20mA记录"),
     Twips{4380, Row(0), 1500, kRowHeight}},
    {CONTROL(Text18), In<&F::Frame6>, "00000", Twips{180, Row(1), 840, kRowHeight}},
    {CONTROL(Command66), In<&F::Frame6>, QT_TRANSLATE_NOOP("Form1Layout", "输入Y轴数据"),
     Twips{1140, Row(1), 1500, kRowHeight}},
    {CONTROL(Command62), In<&F::Frame6>, QT_TRANSLATE_NOOP("Form1Layout", "Y轴4mA记录"),
     Twips{2760, Row(1), 1500, kRowHeight}},
    {CONTROL(Command63), In<&F::Frame6>, QT_TRANSLATE_NOOP("Form1Layout", "Y轴20mA记录"),
     Twips{4380, Row(1), 1500, kRowHeight}},
    {CONTROL(Label43), In<&F::Frame6>, QT_TRANSLATE_NOOP("Form1Layout", "X轴量程"),
     Twips{180, Row(2), 690, kRowHeight}},
    {CONTROL(Text17), In<&F::Frame6>, "15", Twips{900, Row(2), 480, kRowHeight}},
    {CONTROL(Label44), In<&F::Frame6>, QT_TRANSLATE_NOOP("Form1Layout", "Y轴量程"),
     Twips{1500, Row(2), 690, kRowHeight}},
    {CONTROL(Text19), In<&F::Frame6>, "15", Twips{2220, Row(2), 480, kRowHeight}},
    {CONTROL(Command64), In<&F::Frame6>, QT_TRANSLATE_NOOP("Form1Layout", "写角度量程"),
     Twips{2760, Row(2), 1500, kRowHeight}},
    {CONTROL(Label42), In<&F::Frame6>, "", Twips{180, Row(3), 5700, kRowHeight}, Look::Value},

    // "工厂信息".
    {CONTROL(Frame4), Page<&F::SSTab3, 4>, QT_TRANSLATE_NOOP("Form1Layout", "工厂信息"), Fill{45}},
    {CONTROL(Command10), In<&F::Frame4>, QT_TRANSLATE_NOOP("Form1Layout", "编工厂信息"),
     Twips{180, Row(0), 1500, kRowHeight}},
    {CONTROL(Command9), In<&F::Frame4>, QT_TRANSLATE_NOOP("Form1Layout", "写工厂信息"),
     Twips{1800, Row(0), 1500, kRowHeight}},
    {CONTROL(Command7), In<&F::Frame4>, QT_TRANSLATE_NOOP("Form1Layout", "读工厂信息"),
     Twips{3420, Row(0), 1500, kRowHeight}},
    {CONTROL(Label30), In<&F::Frame4>, " ", Twips{180, Row(1), 8160, kRowHeight}, Look::Value},

    // "天线调整": "转动补偿".
    {CONTROL(Frame7), Page<&F::SSTab3, 5>, QT_TRANSLATE_NOOP("Form1Layout", "转动补偿"), Fill{45}},
    {CONTROL(Label45), In<&F::Frame7>, QT_TRANSLATE_NOOP("Form1Layout", "保存数据到"),
     Twips{180, Row(0), 960, kRowHeight}},
    {CONTROL(Text21), In<&F::Frame7>, "C:\\天线调整数据\\俯仰数据.txt",
     Twips{1200, Row(0), 5400, kRowHeight}},
    {CONTROL(Label47), In<&F::Frame7>, QT_TRANSLATE_NOOP("Form1Layout", "安装偏差角"),
     Twips{180, Row(1), 960, kRowHeight}},
    {CONTROL(Text20), In<&F::Frame7>, "45", Twips{1200, Row(1), 900, kRowHeight}},
    {CONTROL(Command69), In<&F::Frame7>, QT_TRANSLATE_NOOP("Form1Layout", "创建文件"),
     Twips{180, Row(2), 1500, kRowHeight}},
    {CONTROL(Command67), In<&F::Frame7>, QT_TRANSLATE_NOOP("Form1Layout", "天线俯仰记录"),
     Twips{1800, Row(2), 1500, kRowHeight}},
    {CONTROL(Command68), In<&F::Frame7>, QT_TRANSLATE_NOOP("Form1Layout", "初次调整"),
     Twips{3420, Row(2), 1500, kRowHeight}},
    {CONTROL(Command72), In<&F::Frame7>, QT_TRANSLATE_NOOP("Form1Layout", "再次调整"),
     Twips{5040, Row(2), 1500, kRowHeight}},
    {CONTROL(Command70), In<&F::Frame7>, QT_TRANSLATE_NOOP("Form1Layout", "取消调整"),
     Twips{6660, Row(2), 1500, kRowHeight}},
    {CONTROL(Label46), In<&F::Frame7>, " ", Twips{180, Row(3), 8160, kRowHeight}, Look::Value},

    // Settings that live in a frame that is never shown: the working folders and the result
    // line Label33.
    {CONTROL(HiddenFrame), OnWindow, "", Twips{0, 0, 4500, 1200}},
    {CONTROL(Text4), In<&F::HiddenFrame>, "C:\\温度补偿数据\\", Twips{0, 0, 3000, 360}},
    {CONTROL(Text23), In<&F::HiddenFrame>, "C:\\温度变化记录", Twips{0, 390, 3000, 360}},
    {CONTROL(Label33), In<&F::HiddenFrame>, "", Twips{0, 780, 3000, 360}},
};
// clang-format on

#undef CONTROL
#undef ELEMENT

// The caption as shown, in the language of the interface. The default texts that are not
// words (numbers, units, the Windows-style default paths of the working folders, which name
// where records go) are not in the translation and come back as they are.
QString Caption(const char* utf8) {
    return *utf8 ? QCoreApplication::translate("Form1Layout", utf8) : QString();
}

QWidget* ContainerOf(const F& l, const Parent& p) {
    if (!p.container) return l.Window();
    QWidget* c = p.container(l);
    return p.page < 0 ? c : static_cast<QTabWidget*>(c)->widget(p.page);
}

// Over the blank run (two blanks or more) of `label`'s caption, so that a caption such as
// "地址号      到" reads around the field placed there.
QRect InGap(const QLabel* label) {
    static const QRegularExpression blanks(QStringLiteral("  +"));
    const QRegularExpressionMatch gap = blanks.match(label->text());
    const QFontMetrics fm(label->font());
    const int x = label->x() + label->contentsMargins().left() +
                  fm.horizontalAdvance(label->text().left(gap.capturedStart())) + 1;
    const int w = fm.horizontalAdvance(gap.captured()) - 2;
    return QRect(x, label->y(), w, label->height());
}

QRect PlaceOf(const ControlRow& c, const F& l, const QString& caption) {
    const auto strip = [&] { return static_cast<const TabStrip*>(c.parent.container(l)); };
    return std::visit(
        [&](const auto& p) -> QRect {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, Twips>) {
                return TwipRect(p.left, p.top, p.width, p.height);
            } else if constexpr (std::is_same_v<P, InStrip>) {
                return TwipRect(p.left, p.top, p.width, p.height)
                    .translated(-strip()->PageRect().topLeft());
            } else if constexpr (std::is_same_v<P, Fill>) {
                const QSize page = strip()->PageRect().size();
                const int m = Px(p.margin);
                return QRect(QPoint(m, m), page - QSize(2 * m, 2 * m));
            } else if constexpr (std::is_same_v<P, InGapOf>) {
                return InGap(static_cast<const QLabel*>(p.label(l)));
            } else if constexpr (std::is_same_v<P, RightOf>) {
                const QWidget* field = p.field(l);
                const QRect f = field->geometry();
                return QRect(f.right() + 3, f.y(),
                             QFontMetrics(field->font()).horizontalAdvance(caption) + 2,
                             f.height());
            } else {
                return TwipRect(p.left(l) + p.rect.left, p.rect.top, p.rect.width, p.rect.height);
            }
        },
        c.place);
}

void Colour(QPushButton* b, const QColor& c) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, c);
    b->setPalette(pal);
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

    for (const ControlRow& c : kControls) {
        const QString caption = Caption(c.caption);
        c.member.make(*this, ContainerOf(*this, c.parent), QLatin1String(c.member.name), caption,
                      PlaceOf(c, *this, caption), c.look);
    }

    // What the rows do not say.
    Text13->setReadOnly(true);  // the calibration output is shown, never edited
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label3->setPalette(red);
    Combo1->setCurrentIndex(3);  // 9600
    for (QPushButton* b : {Command36, Command37, Command38, Command39, Command40}) {
        b->setEnabled(false);
        b->hide();
    }
    for (QPushButton* b : {Command23, Command12, Command46, Command47, Command48, Command11,
                           Command19, Command20, Command21, Command22})
        Colour(b, LightOrange());
    Colour(Command2, StopRed());
    StopRun->setEnabled(false);    // only while a run goes
    Command76->setEnabled(false);  // a mode must be chosen first
    for (QLineEdit* e : {Text32, Text33})
        e->setToolTip(QCoreApplication::translate("Form1Layout", "单位: 分钟 (min)"));
    HiddenFrame->hide();
}

std::vector<Form1Layout::Control> Form1Layout::Controls() const {
    std::vector<Control> out;
    for (const auto& c : kControls)
        out.push_back({QLatin1String(c.member.name), c.member.get(*this), Caption(c.caption),
                       ContainerOf(*this, c.parent)});
    return out;
}

QColor Form1Layout::Label6ActiveColor() const {
    return Label6->palette().color(QPalette::Active, QPalette::Highlight);
}

void Form1Layout::SetLabel6Red(bool red) {
    Label6->SetColor(red ? QColor(Qt::red) : Label6ActiveColor());
}

bool Form1Layout::Label6IsRed() const { return Label6->Color() == QColor(Qt::red); }

}  // namespace tiltlink::ui
