// Every control of the main window Form1, created into a given window with its layout name as
// objectName and accessible description, its caption or default text and its place (designed in
// twips, Twips.h). The layout holds no behaviour: the panels read and set these widgets and
// connect to their signals.
#pragma once
#include <QColor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <array>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tiltlink::ui {

class BubbleLevel;

// Shape1 and Shape5: a small filled circle (a port lamp) whose colour the port logic sets.
class CircleShape : public QWidget {
    Q_OBJECT
  public:
    explicit CircleShape(QWidget* parent = nullptr);
    void SetColor(const QColor& color);
    QColor Color() const { return color_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor color_ = Qt::black;
};

// Label6: a small square label whose background colour changes with every frame taken.
class ColorSquare : public QLabel {
    Q_OBJECT
  public:
    explicit ColorSquare(QWidget* parent = nullptr);
    void SetColor(const QColor& color);
    QColor Color() const { return color_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor color_;
};

// A multi-line text box that never holds more than a set number of characters: text beyond the
// limit, typed or set by code, is dropped from the end of what was inserted, as a text box with
// a maximum length refuses it. A plain-text editor, so that sensor bytes such as '<' or '&' are
// shown as they are and replacing the whole text at every read stays cheap.
class LimitedPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit LimitedPlainTextEdit(int maxLength, QWidget* parent = nullptr);
    int MaxLength() const { return maxLength_; }

  private:
    void Trim(int position, int added);

    int maxLength_ = 0;
    bool trimming_ = false;
};

// SSTab1, SSTab2, SSTab3. The user command tab is designed in the tab strip's own coordinates
// (tab headers included); PageRect() says where the style puts the pages inside the strip,
// already before the window is shown, when the controls are placed.
class TabStrip : public QTabWidget {
    Q_OBJECT
  public:
    explicit TabStrip(QWidget* parent = nullptr);
    QRect PageRect() const;
};

class Form1Layout {
  public:
    // Creates every control as a child of `window` and gives the window its fixed client size
    // (665 x 520 pixels: the 10065 x 8310 twips of the window less title bar and borders) and
    // the window's font.
    explicit Form1Layout(QWidget* window);
    Form1Layout(const Form1Layout&) = delete;
    Form1Layout& operator=(const Form1Layout&) = delete;

    static constexpr int kClientWidthPx = 665;
    static constexpr int kClientHeightPx = 520;
    static constexpr int kText2MaxLength = 20000;
    static QFont WindowFont();
    // Button colours of the user command tab.
    static QColor LightOrange() { return QColor(255, 192, 128); }
    static QColor StopRed() { return QColor(255, 0, 0); }

    QWidget* Window() const { return window_; }

    // One control as the layout's table of controls made it: its layout name, the widget, the
    // caption or default text it was given (the pages of a tab strip and the items of a combo
    // box separated by '|') and the container it was made in.
    struct Control {
        QString name;
        QWidget* widget = nullptr;
        QString caption;
        QWidget* container = nullptr;
    };
    // Every control in the order it was made, which is also the tab order.
    std::vector<Control> Controls() const;

    // Label6 alternates between red and the active title bar colour (QPalette::Highlight).
    void SetLabel6Red(bool red);
    bool Label6IsRed() const;
    void ToggleLabel6() { SetLabel6Red(!Label6IsRed()); }
    QColor Label6ActiveColor() const;

    // Upper left: the bubble level and the two angle lines under it.
    BubbleLevel* Bubble = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;

    // Upper middle: SSTab1 "HEX输出", "ASCII输出", "工厂标定输出".
    TabStrip* SSTab1 = nullptr;
    QLabel* Label9 = nullptr;  // hex dump
    ColorSquare* Label6 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label10 = nullptr;  // X angle
    QLabel* Label5 = nullptr;
    QLabel* Label11 = nullptr;  // Y angle
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;  // temperature
    QLabel* Label8 = nullptr;
    QLabel* Label7 = nullptr;   // address
    QLabel* Label14 = nullptr;  // checksum result
    QLabel* Label32 = nullptr;
    QLineEdit* Text14 = nullptr;
    QPushButton* Command52 = nullptr;
    QPushButton* Command53 = nullptr;
    LimitedPlainTextEdit* Text2 = nullptr;
    QPlainTextEdit* Text13 = nullptr;

    // Right: Frame1 "串口设置".
    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    CircleShape* Shape1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;

    // Bottom: SSTab2 "用户命令", "工厂命令".
    TabStrip* SSTab2 = nullptr;
    QPushButton* Command3 = nullptr;  // power-on delay
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command14 = nullptr;  // speeds
    QPushButton* Command15 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* Command17 = nullptr;
    QPushButton* Command18 = nullptr;
    QPushButton* Command25 = nullptr;  // filters
    QPushButton* Command26 = nullptr;
    QPushButton* Command27 = nullptr;
    QPushButton* Command28 = nullptr;
    QPushButton* Command29 = nullptr;
    QPushButton* Command30 = nullptr;
    QPushButton* Command31 = nullptr;
    QPushButton* Command32 = nullptr;
    QPushButton* Command33 = nullptr;
    QPushButton* Command36 = nullptr;  // hidden and disabled
    QPushButton* Command37 = nullptr;
    QPushButton* Command38 = nullptr;
    QPushButton* Command39 = nullptr;
    QPushButton* Command40 = nullptr;
    QPushButton* Command41 = nullptr;  // zeroing
    QPushButton* Command42 = nullptr;
    QPushButton* Command43 = nullptr;
    QPushButton* Command34 = nullptr;  // single / continuous output
    QPushButton* Command35 = nullptr;
    QPushButton* Command19 = nullptr;  // axis reversal
    QPushButton* Command20 = nullptr;
    QPushButton* Command21 = nullptr;
    QPushButton* Command22 = nullptr;
    QPushButton* Command23 = nullptr;  // output mode
    QPushButton* Command12 = nullptr;
    QPushButton* Command46 = nullptr;  // baud rates
    QPushButton* Command47 = nullptr;
    QPushButton* Command48 = nullptr;
    QPushButton* Command11 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command24 = nullptr;
    QPushButton* Command13 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command58 = nullptr;

    // SSTab3 on the factory command tab.
    TabStrip* SSTab3 = nullptr;

    // "精度标定": Frame2.
    QGroupBox* Frame2 = nullptr;
    QLabel* Label23 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label24 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* Text8 = nullptr;
    QPushButton* Command51 = nullptr;
    QPushButton* Command57 = nullptr;
    QPushButton* Command49 = nullptr;
    QPushButton* Command45 = nullptr;
    // Command81 is a button array: index 0 on the precision tab, index 1 on the orthogonal tab.
    // Their object names are "Command81(0)" and "Command81(1)".
    std::array<QPushButton*, 2> Command81{};
    QLabel* Label35 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* PrecisionVerdict = nullptr;  // added: "合格"/"不合格" against the pass mark

    // "温度标定": Frame8, chamber link, programme, run, check and compensation.
    QGroupBox* Frame8 = nullptr;
    QLabel* Label57 = nullptr;
    QLineEdit* Text24 = nullptr;
    CircleShape* Shape5 = nullptr;
    QPushButton* Command74 = nullptr;
    // Label56 is a label array, the captions of Label52 to Label55; object names "Label56(0)"...
    std::array<QLabel*, 4> Label56{};
    QLabel* Label52 = nullptr;
    QLabel* Label53 = nullptr;
    QLabel* Label54 = nullptr;
    QLabel* Label55 = nullptr;
    QLabel* Label60 = nullptr;
    QLineEdit* Text26 = nullptr;
    QLabel* Label61 = nullptr;
    QLineEdit* Text27 = nullptr;
    QLabel* Label64 = nullptr;
    QLineEdit* Text31 = nullptr;
    QLabel* Label65 = nullptr;  // its caption has room for Text32 between its two words
    QLineEdit* Text32 = nullptr;
    QLineEdit* Text33 = nullptr;
    // added: the units of the programme's fields, right of each
    QLabel* Text26Unit = nullptr;
    QLabel* Text27Unit = nullptr;
    QLabel* Text31Unit = nullptr;
    QLabel* TimesUnit = nullptr;  // after Text33, for both times of the row (no room in the gap)
    QPushButton* Command78 = nullptr;
    QPushButton* StopRun = nullptr;  // added: stops a temperature run
    QLabel* Label63 = nullptr;       // its caption has room for Text29 between its two words
    QLineEdit* Text29 = nullptr;
    QLineEdit* Text30 = nullptr;
    QPushButton* Command75 = nullptr;
    QPushButton* Command80 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QPushButton* Command76 = nullptr;  // disabled at start
    QPushButton* Command77 = nullptr;
    QLabel* TemperatureResult = nullptr;   // added: largest angle change before and after
    QLabel* TemperatureVerdict = nullptr;  // added: "合格"/"不合格" against the pass mark

    // "正交标定": Frame3.
    QGroupBox* Frame3 = nullptr;
    QPushButton* Command56 = nullptr;
    QPushButton* Command54 = nullptr;
    QPushButton* Command55 = nullptr;
    QPushButton* Command65 = nullptr;
    QPushButton* Command73 = nullptr;
    QPushButton* Command79 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label31 = nullptr;
    QLabel* Label36 = nullptr;
    QLabel* Label37 = nullptr;
    QLabel* Label38 = nullptr;
    QLabel* Label39 = nullptr;
    QLabel* Label40 = nullptr;
    QLabel* OrthogonalVerdict = nullptr;  // added: "合格"/"不合格" against the pass mark

    // "4-20mA标定": Frame6.
    QGroupBox* Frame6 = nullptr;
    QLineEdit* Text16 = nullptr;
    QPushButton* Command59 = nullptr;
    QPushButton* Command60 = nullptr;
    QPushButton* Command61 = nullptr;
    QLineEdit* Text18 = nullptr;
    QPushButton* Command66 = nullptr;
    QPushButton* Command62 = nullptr;
    QPushButton* Command63 = nullptr;
    QLabel* Label43 = nullptr;
    QLineEdit* Text17 = nullptr;
    QLabel* Label44 = nullptr;
    QLineEdit* Text19 = nullptr;
    QPushButton* Command64 = nullptr;
    QLabel* Label42 = nullptr;

    // "工厂信息": Frame4.
    QGroupBox* Frame4 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command7 = nullptr;
    QLabel* Label30 = nullptr;

    // "天线调整": Frame7 "转动补偿".
    QGroupBox* Frame7 = nullptr;
    QLabel* Label45 = nullptr;
    QLineEdit* Text21 = nullptr;
    QLabel* Label47 = nullptr;
    QLineEdit* Text20 = nullptr;
    QPushButton* Command69 = nullptr;
    QPushButton* Command67 = nullptr;
    QPushButton* Command68 = nullptr;
    QPushButton* Command72 = nullptr;
    QPushButton* Command70 = nullptr;
    QLabel* Label46 = nullptr;

    // Settings that live in a frame that is never shown: the working folders Text4 and Text23,
    // and the result line Label33.
    QWidget* HiddenFrame = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text23 = nullptr;
    QLabel* Label33 = nullptr;

  private:
    QWidget* window_ = nullptr;
};

}  // namespace tiltlink::ui
