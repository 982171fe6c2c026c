// The main window layout on the offscreen platform: every control is there under its layout
// name with its caption, nothing overlaps or is cut off with the window's CJK font, the user
// command tab keeps its designed places, and the bubble level computes and repaints its bubble.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QtTest>
#include <memory>

#include "BubbleLevel.h"
#include "Form1Layout.h"
#include "Twips.h"

using namespace tiltlink::ui;

namespace {

// Gives the text that one line of the control has to show, so a combo box yields only its current
// text. Classes without a branch, tab strips among them, yield an empty string, which FitProblem
// takes as nothing to measure.
QString CaptionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    return QString();
}

// Counterpart of CaptionOf for the kinds of control that get run-time texts. A group box or plain
// text box has no branch and is left unchanged without a message; runTimeTextsFit reads the
// caption back to notice that. The combo branch sets the edit text only, so the item list stays as
// it was and the combo must be editable.
void SetCaption(QWidget* w, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
}

// The caption as the layout's table gives it: the page captions of a tab strip and the items of a
// combo box separated by '|'.
QString TableCaption(const QWidget* w) {
    QStringList texts;
    if (auto* t = qobject_cast<const QTabWidget*>(w)) {
        for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
        return texts.join(QLatin1Char('|'));
    }
    // Lists the items, not the current text, so a combo holding 1200 and 2400 gives "1200|2400".
    // CaptionOf would give only the selected one.
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        return texts.join(QLatin1Char('|'));
    }
    return CaptionOf(w);
}

// Widgets whose accessible name is their visible caption; the others are named by layout name.
bool HasCaption(const QWidget* w) {
    // A ColorSquare is excluded although it passes as a label, because it shows a colour and no
    // text; it therefore needs its layout name as accessible name.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w) ||
           (qobject_cast<const QLabel*>(w) && !qobject_cast<const ColorSquare*>(w));
}

// Follows QLabel's own rule for the effective indent: a negative value means automatic, which is
// half the width of an "x" when the label has a frame and 0 when it has none. Both CaptionRoom and
// CoversOnlyBlanks need it to know where the text really starts.
int LabelIndent(const QLabel* l) {
    if (l->indent() >= 0) return l->indent();
    return l->frameWidth() > 0 ? QFontMetrics(l->font()).horizontalAdvance(QLatin1Char('x')) / 2
                               : 0;
}

// The pixels a widget's style leaves for one line of caption, keeping at least two pixels clear
// of the frame where the style itself leaves none.
QSize CaptionRoom(const QWidget* w) {
    // The branches ask the style where it can answer and otherwise subtract its metrics by hand,
    // so the result depends on the platform style in use. Each branch returns width and height
    // separately, as FitProblem compares both with the font.
    QStyle* style = w->style();
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.rect = b->rect();
        const QRect r = style->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        // The 4 is two pixels on the left and two on the right; the same allowance is taken for
        // combo boxes and line edits below.
        return QSize(r.width() - 4, r.height());
    }
    if (auto* r = qobject_cast<const QRadioButton*>(w)) {
        // The caption shares the row with the round indicator, so indicator width, the gap after
        // it and two spare pixels come off the width.
        const int used = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, r) +
                         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, r) + 2;
        return QSize(r->width() - used, r->height());
    }
    if (auto* l = qobject_cast<const QLabel*>(w))
        return QSize(l->contentsRect().width() - LabelIndent(l), l->contentsRect().height());
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox o;
        o.initFrom(c);
        // initFrom copies only the general widget state, so the editable flag has to be set by
        // hand before the style is asked for the edit field.
        o.editable = c->isEditable();
        o.rect = c->rect();
        const QRect r =
            style->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        return QSize(r.width() - 4, r.height());
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        // The frame is counted on both sides: with a frame of 1, a field 100 pixels wide and 20
        // high leaves 94 by 18.
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        return QSize(e->width() - 2 * frame - 4, e->height() - 2 * frame);
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return QSize(g->width() - 16, g->height());
    // A default QSize is invalid (-1 by -1), which tells FitProblem that this kind of control is
    // not measured.
    return QSize();
}

// Returns an empty string when the text fits, otherwise a message with the needed and the
// available pixels. The text is passed in rather than read from the control, so the same check
// serves the designed captions and the run-time texts.
QString FitProblem(const QWidget* w, const QString& text) {
    const QFontMetrics fm(w->font());
    const QSize room = CaptionRoom(w);
    if (!room.isValid() || text.isEmpty()) return QString();
    // The advance width includes leading and trailing blanks, so a text ending in a blank needs
    // room for that blank too.
    const int need = fm.horizontalAdvance(text);
    if (need > room.width() || fm.height() > room.height())
        return QStringLiteral("%1: \"%2\" needs %3x%4 px, has %5x%6")
            .arg(w->objectName(), text)
            .arg(need)
            .arg(fm.height())
            .arg(room.width())
            .arg(room.height());
    return QString();
}

// QTabWidget does not parent its pages directly: they sit in an inner stack whose parent is the
// strip, hence the two steps up. The indexOf test then confirms that the widget is really one of
// the pages.
bool IsTabPage(const QWidget* w) {
    const QWidget* stack = w->parentWidget();
    return stack && qobject_cast<const QTabWidget*>(stack->parentWidget()) &&
           qobject_cast<const QTabWidget*>(stack->parentWidget())
                   ->indexOf(const_cast<QWidget*>(w)) >= 0;
}

// Shown when its tab is selected: neither it nor a container up to the window is hidden (tab
// pages other than the current one are hidden by their strip and do not count).
bool Shown(const QWidget* w, const QWidget* window) {
    // Uses isHidden, not isVisible: a control on a page that is not selected is invisible although
    // nobody hid it. The walk stops below the window, whose own state does not matter here.
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (p->isHidden() && !IsTabPage(p)) return false;
    return true;
}

// The containers of the layout, whose direct children are all layout controls.
QList<QWidget*> Containers(QWidget* window) {
    // Serves as result and work list at once. The loop goes by index and reads the size again each
    // round, because containers found on the way are appended and visited later; iterators would
    // not survive the appends.
    QList<QWidget*> out{window};
    for (int i = 0; i < out.size(); ++i) {
        QWidget* c = out[i];
        // Pages are fetched through widget(k) since they are not direct children of the strip. Its
        // direct children are Qt's own parts, such as the tab bar and the page stack, so the
        // search below is skipped for it.
        if (auto* tabs = qobject_cast<QTabWidget*>(c)) {
            for (int k = 0; k < tabs->count(); ++k) out.append(tabs->widget(k));
            continue;
        }
        for (QWidget* child : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<QGroupBox*>(child) || qobject_cast<QTabWidget*>(child) ||
                child->objectName() == "HiddenFrame")
                out.append(child);
    }
    return out;
}

// A tab strip is in the container list but has no layout controls of its own, only pages, which
// are listed as containers themselves. Returning an empty list keeps Qt's inner widgets out of the
// checks.
QList<QWidget*> Controls(QWidget* container) {
    if (qobject_cast<QTabWidget*>(container)) return {};
    return container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// True when `other` covers only blank characters of `label`'s left-aligned caption: a caption
// written with room for a field, such as "地址号      到".
bool CoversOnlyBlanks(const QLabel* label, const QRect& other) {
    // Only the horizontal extent of the overlap is used below; siblingsDoNotOverlap calls this
    // after it has found that the rectangles intersect.
    const QRect overlap = label->geometry().intersected(other);
    const QFontMetrics fm(label->font());
    // Start of the text in the parent's coordinates, the system that both geometries use.
    const int x0 = label->x() + label->contentsRect().left() + LabelIndent(label);
    const QString text = label->text();
    // Finds the pixel span of each character by measuring the text up to and including it, so
    // spacing between neighbours is counted as drawn. In "地址号      到" the six blanks are skipped,
    // and the field must stay clear of the three characters before them and the one after.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(' ')) continue;
        const int left = x0 + fm.horizontalAdvance(text.left(i));
        const int right = x0 + fm.horizontalAdvance(text.left(i + 1));
        // QRect::right() is the last pixel inside, while the computed right is the first pixel
        // after the character. A character spanning 50 to 62 therefore does not collide with an
        // overlap that starts at 62.
        if (left <= overlap.right() && right > overlap.left()) return false;
    }
    return true;
}

// Thresholds instead of exact colours let slightly blended pixels pass. Red and yellow differ only
// in the green channel, so no pixel satisfies both.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }
bool IsYellow(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80; }

// Collects what a widget is asked to repaint.
class PaintSpy : public QObject {
  public:
    QRegion painted;
    int events = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            // Regions add up over several paint events, so a test that wants a fresh measurement
            // must clear both this and the counter.
            painted += static_cast<QPaintEvent*>(e)->region();
            ++events;
        }
        // Returning false passes the event on, so the widget still paints itself while it is
        // watched.
        return false;
    }
};

}  // namespace

// All test functions share one window, built once in initTestCase. Qt Test runs the private slots
// in the order of their declaration, each _data function feeding the slot of the same name, so a
// test that changes a control must put it back for those after it.
class Form1LayoutTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window_;
    Form1Layout* layout_ = nullptr;
    // Declared after window_, and members are destroyed in reverse order, so the layout goes
    // before the window it was built on. layout_ is only a shorthand for this pointer.
    std::unique_ptr<Form1Layout> owned_;

  private slots:
    // Runs before all other slots; if a check in here fails, Qt Test does not run the rest.
    void initTestCase() {
        window_ = std::make_unique<QWidget>();
        owned_ = std::make_unique<Form1Layout>(window_.get());
        layout_ = owned_.get();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Every page gets its size when it is first selected.
        for (QTabWidget* t :
             {static_cast<QTabWidget*>(layout_->SSTab1), static_cast<QTabWidget*>(layout_->SSTab2),
              static_cast<QTabWidget*>(layout_->SSTab3)}) {
            // Counts down so that each strip ends on its first page: SSTab3 goes through 5, 4, 3,
            // 2, 1, 0. Events are processed after each step so that the page gets its size before
            // the geometry tests read it.
            for (int i = t->count() - 1; i >= 0; --i) {
                t->setCurrentIndex(i);
                QCoreApplication::processEvents();
            }
        }
    }

    void windowHasFixedClientSize() {
        QCOMPARE(window_->size(), QSize(665, 520));
        // Equal minimum and maximum sizes are what stops the user from resizing the window.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QCOMPARE(layout_->Window(), window_.get());
    }

    // Each control of the layout's table is in the window under its layout name, with the
    // caption and in the container its row gives.
    void controlsCarryNameCaptionAndPlace_data() {
        QTest::addColumn<QWidget*>("widget");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QWidget*>("container");
        // The rows come from the layout's own table, so a control added there is tested without a
        // change here. The row tag carries the layout name, which the test reads back.
        for (const Form1Layout::Control& c : layout_->Controls())
            QTest::newRow(qPrintable(c.name)) << c.widget << c.caption << c.container;
    }

    void controlsCarryNameCaptionAndPlace() {
        QFETCH(QWidget*, widget);
        QFETCH(QString, caption);
        QFETCH(QWidget*, container);
        const QString name = QString::fromUtf8(QTest::currentDataTag());
        // Must come first: a failed check leaves the function, so the lines below never
        // dereference a null widget.
        QVERIFY2(widget, "member not set");
        QCOMPARE(widget->objectName(), name);
        QCOMPARE(widget->accessibleDescription(), name);
        QCOMPARE(widget->accessibleName(), HasCaption(widget) ? QString() : name);
        // The search covers all levels of the window, so a second widget with the same name fails
        // here even if it sits in another container.
        QCOMPARE(window_->findChildren<QWidget*>(name).size(), 1);
        QCOMPARE(TableCaption(widget), caption);
        QVERIFY(container);
        QCOMPARE(widget->parentWidget(), container);
        // isAncestorOf is false for the window itself, so controls placed directly on the window
        // need the first comparison.
        QVERIFY(container == window_.get() || window_->isAncestorOf(container));
    }

    // The table holds every control of the window once: nothing is made beside it, and no two
    // rows name one control.
    void everyControlComesFromTheTable() {
        // The first loop looks for a widget named by two rows; the second walks the real widget
        // tree and collects what no row names. Together with the previous test this ties table and
        // window to each other in both directions.
        QSet<QWidget*> table;
        for (const Form1Layout::Control& c : layout_->Controls()) {
            QVERIFY2(!table.contains(c.widget), qPrintable(c.name));
            table.insert(c.widget);
        }
        QStringList outside;
        for (QWidget* c : Containers(window_.get()))
            for (QWidget* w : Controls(c))
                if (!table.contains(w)) outside << w->objectName() + " in " + c->objectName();
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
    }

    // Tab goes through the controls in the order of the table (a later reparenting or
    // setTabOrder would move a control out of it).
    void tabOrderFollowsTheTable() {
        QStringList table, chain;
        QSet<QWidget*> controls;
        for (const Form1Layout::Control& c : layout_->Controls()) {
            table << c.name;
            controls.insert(c.widget);
        }
        // The focus chain is a ring through the whole window, so the loop ends when it is back at
        // the window. It also contains widgets that are not in the table, such as pages and inner
        // parts of Qt controls, which are left out before comparing.
        for (QWidget* w = window_->nextInFocusChain(); w != window_.get();
             w = w->nextInFocusChain())
            if (controls.contains(w)) chain << w->objectName();
        QCOMPARE(chain, table);
    }

    // Every control of every container is a named layout control (nothing unnamed slipped in).
    void everyControlIsNamedAndDescribed() {
        for (QWidget* c : Containers(window_.get()))
            for (QWidget* w : Controls(c)) {
                // Reports the class name, because a control without a name has nothing better to
                // identify it.
                QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
                QCOMPARE(w->accessibleDescription(), w->objectName());
            }
    }

    void tabStripsShowTheirTabs_data() {
        // captions and frames are read with the same index and must have equal length. An empty
        // frame entry skips the group box check; a page without a group box needs one, as the
        // lookup would return null there.
        QTest::addColumn<QTabWidget*>("strip");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("SSTab1") << static_cast<QTabWidget*>(layout_->SSTab1)
                                << QStringList{"HEX输出", "ASCII输出", "工厂标定输出"}
                                << QStringList{"", "", ""};
        QTest::newRow("SSTab2") << static_cast<QTabWidget*>(layout_->SSTab2)
                                << QStringList{"用户命令", "工厂命令"} << QStringList{"", ""};
        QTest::newRow("SSTab3") << static_cast<QTabWidget*>(layout_->SSTab3)
                                << QStringList{"精度标定",   "温度标定", "正交标定",
                                               "4-20mA标定", "工厂信息", "天线调整"}
                                << QStringList{"Frame2", "Frame8", "Frame3",
                                               "Frame6", "Frame4", "Frame7"};
    }

    void tabStripsShowTheirTabs() {
        QFETCH(QTabWidget*, strip);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, frames);
        // Checked before the loop, so that each index below refers to an existing tab.
        QCOMPARE(strip->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i) {
            QCOMPARE(strip->tabText(i), captions[i]);
            if (!frames[i].isEmpty())
                QCOMPARE(strip->widget(i)->findChild<QGroupBox*>()->objectName(), frames[i]);
        }
        // All tab headers fit the strip, none is cut off or hidden behind scroll buttons.
        const QTabBar* bar = strip->tabBar();
        // tabRect is in the bar's coordinates and the bar's geometry in the strip's, so the last
        // header is compared with the bar and the bar with the strip.
        QVERIFY2(bar->tabRect(bar->count() - 1).right() < bar->width(),
                 qPrintable(strip->objectName()));
        QVERIFY(bar->geometry().right() < strip->width());
    }

    void hiddenAndDisabledControls_data() {
        QTest::addColumn<QWidget*>("widget");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        Form1Layout& l = *layout_;
        // Each row gives the widget, whether Shown should hold, and whether it is enabled. Hidden
        // and disabled are separate: these buttons are both, while the three controls after them
        // are hidden but still enabled.
        for (QWidget* w : {l.Command36, l.Command37, l.Command38, l.Command39, l.Command40})
            QTest::newRow(qPrintable(w->objectName())) << w << false << false;
        for (QWidget* w : {static_cast<QWidget*>(l.Text4), static_cast<QWidget*>(l.Text23),
                           static_cast<QWidget*>(l.Label33)})
            QTest::newRow(qPrintable(w->objectName())) << w << false << true;
        QTest::newRow("Command76") << static_cast<QWidget*>(l.Command76) << true << false;
        QTest::newRow("Command13") << static_cast<QWidget*>(l.Command13) << true << true;
        QTest::newRow("Command41") << static_cast<QWidget*>(l.Command41) << true << true;
        // Frame8 is on the second page of SSTab3, which is not the selected one at this point. It
        // still counts as shown, which exercises the exception for tab pages.
        QTest::newRow("Frame8") << static_cast<QWidget*>(l.Frame8) << true << true;
    }

    void hiddenAndDisabledControls() {
        QFETCH(QWidget*, widget);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        QCOMPARE(Shown(widget, window_.get()), shown);
        QCOMPARE(widget->isEnabled(), enabled);
    }

    void controlColours_data() {
        // The role travels as an int and is cast back in the test. The test reads the palette, not
        // painted pixels; indicatorsPaintTheirColour looks at pixels.
        QTest::addColumn<QWidget*>("widget");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");
        Form1Layout& l = *layout_;
        for (QPushButton* b : {l.Command23, l.Command12, l.Command46, l.Command47, l.Command48,
                               l.Command11, l.Command19, l.Command20, l.Command21, l.Command22})
            QTest::newRow(qPrintable(b->objectName()))
                << static_cast<QWidget*>(b) << int(QPalette::Button) << QColor(255, 192, 128);
        QTest::newRow("Command2") << static_cast<QWidget*>(l.Command2) << int(QPalette::Button)
                                  << QColor(255, 0, 0);
        QTest::newRow("Label3") << static_cast<QWidget*>(l.Label3) << int(QPalette::WindowText)
                                << QColor(255, 0, 0);
        // Plain buttons keep the window's button colour.
        const QColor plain = QApplication::palette().color(QPalette::Button);
        QTest::newRow("Command14")
            << static_cast<QWidget*>(l.Command14) << int(QPalette::Button) << plain;
        QTest::newRow("Command24")
            << static_cast<QWidget*>(l.Command24) << int(QPalette::Button) << plain;
        QTest::newRow("Command13")
            << static_cast<QWidget*>(l.Command13) << int(QPalette::Button) << plain;
    }

    void controlColours() {
        QFETCH(QWidget*, widget);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        QCOMPARE(widget->palette().color(QPalette::ColorRole(role)), colour);
    }

    void siblingsDoNotOverlap() {
        QStringList problems;
        for (QWidget* c : Containers(window_.get())) {
            QList<QWidget*> shown;
            // Hidden controls may lie under others, so only those not hidden themselves are
            // compared.
            for (QWidget* w : Controls(c))
                if (!w->isHidden()) shown.append(w);
            // Starting k at i + 1 takes each pair once: four controls give six comparisons. Only
            // siblings are paired, since geometry() is relative to the parent and could not be
            // compared across containers.
            for (int i = 0; i < shown.size(); ++i)
                for (int k = i + 1; k < shown.size(); ++k) {
                    QWidget* a = shown[i];
                    QWidget* b = shown[k];
                    if (!a->geometry().intersects(b->geometry())) continue;
                    auto* la = qobject_cast<QLabel*>(a);
                    auto* lb = qobject_cast<QLabel*>(b);
                    // Either of the two may be the label written with a gap, so both directions
                    // are tried before the pair is reported.
                    if ((la && CoversOnlyBlanks(la, b->geometry())) ||
                        (lb && CoversOnlyBlanks(lb, a->geometry())))
                        continue;
                    problems << a->objectName() + " / " + b->objectName();
                }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
    }

    // Each unit stands just right of its field, in the field's row.
    void unitsStandRightOfTheirFields() {
        Form1Layout& l = *layout_;
        // right() is the last pixel of the field, so the gap accepted below is 1 to 7. A field
        // from x 100 with width 40 ends at 139, and its unit may start at 140 to 146.
        const std::pair<QWidget*, QWidget*> pairs[] = {{l.Text26, l.Text26Unit},
                                                       {l.Text27, l.Text27Unit},
                                                       {l.Text31, l.Text31Unit},
                                                       {l.Text33, l.TimesUnit}};
        for (const auto& [field, unit] : pairs) {
            QCOMPARE(unit->y(), field->y());
            QVERIFY2(
                unit->x() > field->geometry().right() && unit->x() - field->geometry().right() < 8,
                qPrintable(unit->objectName()));
        }
    }

    void controlsLieInsideTheirContainer() {
        QStringList problems;
        for (QWidget* c : Containers(window_.get())) {
            if (qobject_cast<QTabWidget*>(c)) continue;
            // rect() starts at 0,0 and so uses the same coordinates as the geometry of the
            // children.
            QRect room = c->rect();
            if (auto* g = qobject_cast<QGroupBox*>(c))
                room = g->contentsRect();  // below the caption
            for (QWidget* w : Controls(c))
                if (!w->isHidden() && !room.contains(w->geometry()))
                    problems << QStringLiteral("%1 in %2").arg(w->objectName(), c->objectName());
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
    }

    void captionsFitTheirControls() {
        QStringList problems;
        for (QWidget* c : Containers(window_.get()))
            for (QWidget* w : Controls(c)) {
                if (qobject_cast<QPlainTextEdit*>(w)) continue;  // scrolls
                // Problems are collected over all containers and shown together, so one run lists
                // every caption that is too long.
                const QString p = FitProblem(w, CaptionOf(w));
                if (!p.isEmpty()) problems << p;
            }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // The longest texts the panels put into the controls at run time must fit as well.
    void runTimeTextsFit_data() {
        QTest::addColumn<QWidget*>("widget");
        QTest::addColumn<QString>("text");
        Form1Layout& l = *layout_;
        auto row = [](QWidget* w, const char* text) {
            // The tag joins name and text because several rows use the same control, for example
            // the five texts of Label36's and Label30's kind.
            QTest::newRow(qPrintable(w->objectName() + ": " + QString::fromUtf8(text)))
                << w << QString::fromUtf8(text);
        };
        row(l.Label9, "AA AA AA AA AA AA AA AA AA AA AA AA ");
        row(l.Label10, "-327.68");
        row(l.Label11, "-327.68");
        row(l.Label13, "-128");
        row(l.Label7, "255");
        row(l.Label14, "数据校验错误");
        row(l.Label16, "X角度-327.68");
        row(l.Label17, "Y角度-327.68");
        row(l.Command1, "关闭串口");
        row(l.Label3, "串口不存在");
        row(l.Label3, "串口被占用");
        row(l.Combo1, "38400");
        row(l.Text5, "255");
        row(l.Command49, "记录加速度9999");
        row(l.Label35, "精度控件版本号:1.0.0.0");
        row(l.Label21, "-1.23456789012345E-05");
        row(l.Label22, "-1.23456789012345E-05");
        row(l.Command74, "关闭串口");
        row(l.Label52, "温度补偿数据无效");
        row(l.Label52, "串口不存在!");
        row(l.Label53, " 99");
        row(l.Label54, "温度标定结束!");
        row(l.Label54, "请稍后！");
        row(l.Label55, " 65535");
        row(l.Command54, "记录左侧面数据2");
        row(l.Command54, "记录斜面数据32764");
        row(l.Label31, "90.000");
        row(l.Label36, "调用控件错误,请检查数据!");
        row(l.Label36, " 4.99999815277355");
        row(l.Label36, "正交控件版本号1.0.0.0");
        row(l.Label37, "补偿前最大值-999.999");
        row(l.Label38, "补偿前最小值-999.999");
        row(l.Label39, "补偿后最大值-999.999");
        row(l.Label40, "补偿后最小值-999.999");
        row(l.Label42, "数据错误,请重新输入!");
        row(l.Label30, "请输入工厂信息!");
        row(l.Label30, "KB417-PTANLRACX2-20261222-001F-0123456789");
        row(l.Label46, "转动控件版本号:1.0.0.0");
        row(l.Text21, "C:\\天线调整数据\\俯仰数据.txt");
        row(l.Text14, "C:\\倾角记录数据\\20261222.txt");
    }

    void runTimeTextsFit() {
        QFETCH(QWidget*, widget);
        QFETCH(QString, text);
        // The control really receives the text and is then restored, because the window is shared:
        // portControlsDefaults later expects "9600" in Combo1, which one row here sets to "38400".
        const QString before = CaptionOf(widget);
        SetCaption(widget, text);
        // Catches controls that do not take the text as given, such as a kind SetCaption has no
        // branch for or a field that cuts the text at its maximum length.
        QCOMPARE(CaptionOf(widget), text);
        const QString problem = FitProblem(widget, text);
        // Restored before the check, since a failed QVERIFY2 leaves the function at once and would
        // let the test text stay in the window.
        SetCaption(widget, before);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The user command tab is designed in the tab strip's twips, tab headers included; a wrong
    // page origin shifts every button.
    void userCommandsKeepDesignedPlaces_data() {
        QTest::addColumn<QWidget*>("widget");
        // Positions count from the upper left corner of the strip, not of the page, and are
        // converted to pixels only in the test.
        QTest::addColumn<QPoint>("twips");
        Form1Layout& l = *layout_;
        QTest::newRow("Command3") << static_cast<QWidget*>(l.Command3) << QPoint(120, 540);
        QTest::newRow("Command6") << static_cast<QWidget*>(l.Command6) << QPoint(120, 2520);
        QTest::newRow("Command14") << static_cast<QWidget*>(l.Command14) << QPoint(1380, 540);
        QTest::newRow("Command18") << static_cast<QWidget*>(l.Command18) << QPoint(1380, 3180);
        QTest::newRow("Command29") << static_cast<QWidget*>(l.Command29) << QPoint(3516, 540);
        QTest::newRow("Command33") << static_cast<QWidget*>(l.Command33) << QPoint(3060, 3180);
        QTest::newRow("Command40") << static_cast<QWidget*>(l.Command40) << QPoint(4600, 3180);
        QTest::newRow("Text5") << static_cast<QWidget*>(l.Text5) << QPoint(5810, 600);
        QTest::newRow("Command24") << static_cast<QWidget*>(l.Command24) << QPoint(6612, 600);
        QTest::newRow("Command34") << static_cast<QWidget*>(l.Command34) << QPoint(6120, 3180);
        QTest::newRow("Command35") << static_cast<QWidget*>(l.Command35) << QPoint(7500, 3180);
        QTest::newRow("Command19") << static_cast<QWidget*>(l.Command19) << QPoint(8880, 540);
        QTest::newRow("Command2") << static_cast<QWidget*>(l.Command2) << QPoint(8880, 3180);
    }

    void userCommandsKeepDesignedPlaces() {
        QFETCH(QWidget*, widget);
        QFETCH(QPoint, twips);
        // The listed controls are on the user command page, the first one; it is selected and
        // given its geometry before positions are read.
        layout_->SSTab2->setCurrentIndex(0);
        QCoreApplication::processEvents();
        // Mapping up to the strip adds the offsets of the page and of the stack around it, so the
        // height of the tab headers is included as in the designed values.
        const QPoint at = widget->mapTo(layout_->SSTab2, QPoint(0, 0));
        const QPoint designed(Px(twips.x()), Px(twips.y()));
        // The sum of both deviations may be 1 pixel, which allows for rounding on one axis: an
        // offset of 1,0 passes, 1,1 gives 2 and fails.
        QVERIFY2((at - designed).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("at %1,%2 px, designed %3,%4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(designed.x())
                                .arg(designed.y())));
    }

    void portControlsDefaults() {
        QComboBox* c = layout_->Combo1;
        QVERIFY(c->isEditable());
        QStringList items;
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        // The list is put in parentheses because QCOMPARE is a macro and would take the commas
        // inside the braces as separators of its arguments.
        QCOMPARE(items, (QStringList{"1200", "2400", "4800", "9600", "19200", "38400"}));
        QCOMPARE(c->currentText(), QString("9600"));
        QCOMPARE(layout_->Shape1->Color(), QColor(Qt::black));
    }

    // Shape1 and Label6 show the colour they are given, as painted pixels.
    void indicatorsPaintTheirColour() {
        Form1Layout& l = *layout_;
        l.SSTab1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        // grab() renders the widget at once, so no wait for a paint event is needed; the middle
        // pixel stays clear of a frame.
        auto centre = [](QWidget* w) {
            return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2);
        };

        l.Shape1->SetColor(Qt::red);
        QCOMPARE(l.Shape1->Color(), QColor(Qt::red));
        QCOMPARE(centre(l.Shape1), QColor(Qt::red));
        l.Shape1->SetColor(Qt::black);
        QCOMPARE(centre(l.Shape1), QColor(Qt::black));

        // Relies on Label6 still being in its starting state, so no earlier slot may toggle it.
        QVERIFY(l.Label6IsRed());  // starts red
        QCOMPARE(centre(l.Label6), QColor(Qt::red));
        l.ToggleLabel6();
        QVERIFY(!l.Label6IsRed());
        // The Active group is named explicitly, so the expected colour does not depend on whether
        // the window has the focus.
        QCOMPARE(l.Label6->Color(),
                 l.Label6->palette().color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(centre(l.Label6), l.Label6ActiveColor());
        // Leaves Label6 red as it started; Shape1 is already back to black above.
        l.SetLabel6Red(true);
        QCOMPARE(centre(l.Label6), QColor(Qt::red));
    }

    void textBoxesScrollAndLimit() {
        Form1Layout& l = *layout_;
        // The cast gives both list elements the same pointer type, which the braced list needs.
        for (QPlainTextEdit* t : {static_cast<QPlainTextEdit*>(l.Text2), l.Text13}) {
            QCOMPARE(t->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(t->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(t->lineWrapMode(), QPlainTextEdit::NoWrap);
        }
        QVERIFY(l.Text13->isReadOnly());
        QVERIFY(!l.Text2->isReadOnly());

        // Text2 holds at most 20000 characters, however they arrive.
        QString big(19990, QLatin1Char('a'));
        // 19990 + 20 = 20010 characters go in, so the last ten are cut and ten of the twenty "b"
        // remain at the end.
        l.Text2->setPlainText(big + QString(20, QLatin1Char('b')));
        QCOMPARE(l.Text2->toPlainText().size(), 20000);
        QVERIFY(l.Text2->toPlainText().endsWith(QString(10, QLatin1Char('b'))));
        l.SSTab1->setCurrentIndex(1);
        l.Text2->setFocus();
        // With the cursor at the start, accepted typing would push the first "a" aside, so the
        // check below can tell refusing the new text from cutting the old one at its end.
        l.Text2->moveCursor(QTextCursor::Start);
        QTest::keyClicks(l.Text2, "xyz");
        QCOMPARE(l.Text2->toPlainText().size(), 20000);
        QVERIFY(l.Text2->toPlainText().startsWith(QLatin1Char('a')));  // the typed text is refused
        // With room again typing must work: one blank and three typed characters make 4. This
        // shows that the refusal above came from the limit and not from keys failing to reach the
        // box.
        l.Text2->setPlainText(QStringLiteral(" "));
        QTest::keyClicks(l.Text2, "xyz");
        QCOMPARE(l.Text2->toPlainText().size(), 4);
        l.Text2->clear();
        l.SSTab1->setCurrentIndex(0);
    }

    void bubbleFollowsAngles_data() {
        QTest::addColumn<double>("xd");
        QTest::addColumn<double>("yd");
        QTest::addColumn<QPointF>("centre");  // window twips
        // The level's centre is at 40 + 1680, 300 + 1680; W / 180 = 3360 / 180 twips per degree.
        QTest::newRow("at rest") << 0.0 << 0.0 << QPointF(1720, 1980);
        QTest::newRow("X 90: top of the rim") << 90.0 << 0.0 << QPointF(1720, 300);
        QTest::newRow("X -90: bottom of the rim") << -90.0 << 0.0 << QPointF(1720, 3660);
        QTest::newRow("Y -90: left of the rim") << 0.0 << -90.0 << QPointF(40, 1980);
        QTest::newRow("Y 90: right of the rim") << 0.0 << 90.0 << QPointF(3400, 1980);
        // The X angle moves the bubble vertically, positive upwards, and the Y angle horizontally,
        // positive to the right. 45 degrees are 45 * 3360 / 180 = 840 twips, so the centre goes to
        // 1720 - 840 = 880 and 1980 - 840 = 1140.
        QTest::newRow("45 / -45") << 45.0 << -45.0 << QPointF(880, 1140);
        QTest::newRow("12.34 / -5.67")
            << 12.34 << -5.67 << QPointF(1720 - 105.84, 1980 - 230.34667);
        // 180 degrees in X give 3360 twips, so the expected height is 1980 - 3360 = -1380, above
        // the window; the position is still computed as for small angles.
        QTest::newRow("beyond 90 is not clamped")
            << 180.0 << -327.68 << QPointF(1720 - 6116.6933, 1980 - 3360);
    }

    void bubbleFollowsAngles() {
        QFETCH(double, xd);
        QFETCH(double, yd);
        QFETCH(QPointF, centre);
        BubbleLevel level;
        QCOMPARE(level.Shape2Left(), 40.0f);
        QCOMPARE(level.Shape2Top(), 300.0f);
        QCOMPARE(level.Shape2Width(), 3360.0f);
        QCOMPARE(level.Shape2Height(), 3360.0f);
        level.SetBubbleFromAngles(xd, yd);
        // The bubble is kept by its corner and size, so half the size is added to get the centre:
        // at rest the left edge is 1720 - 90 = 1630. The tolerance absorbs rounding of the float
        // coordinates.
        QVERIFY2(std::abs(level.Shape3Left() + level.Shape3Width() / 2 - centre.x()) < 0.01,
                 qPrintable(QString::number(level.Shape3Left())));
        QVERIFY2(std::abs(level.Shape3Top() + level.Shape3Height() / 2 - centre.y()) < 0.01,
                 qPrintable(QString::number(level.Shape3Top())));
        QCOMPARE(level.Shape3Width(), 180.0f);
    }

    // A move repaints the old and the new bubble and nothing else; an unchanged position and an
    // angle that cannot be drawn repaint nothing.
    void bubbleRepaintsOnlyWhereItWasAndIs() {
        BubbleLevel level;
        level.resize(level.sizeHint());
        level.show();
        QVERIFY(QTest::qWaitForWindowExposed(&level));
        PaintSpy spy;
        level.installEventFilter(&spy);
        QCoreApplication::processEvents();

        // toAlignedRect rounds outwards to whole pixels, so the rectangle contains the bubble
        // completely.
        const QRect before = level.BubbleRectPx().toAlignedRect();
        level.SetBubbleFromAngles(10.0, 20.0);
        const QRect after = level.BubbleRectPx().toAlignedRect();
        // A move only schedules the repaint, so the test waits up to a second for it to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(spy.events > 0, 1000);
        QVERIFY(spy.painted.contains(before));
        QVERIFY(spy.painted.contains(after));
        // Two pixels of margin on each side are allowed around both places; whatever is left of
        // the painted region after taking both away counts as an unneeded repaint.
        const QRect allowed = before.adjusted(-2, -2, 2, 2);
        const QRect allowed2 = after.adjusted(-2, -2, 2, 2);
        QVERIFY((spy.painted - QRegion(allowed) - QRegion(allowed2)).isEmpty());

        // The picture: the bubble where it is now, the level where it was.
        const QImage img = level.grab().toImage();
        // The move is large enough to clear the old centre: 10 and 20 degrees are about 187 twips
        // up and 373 to the right, while the bubble is only 180 wide.
        QVERIFY(IsRed(img.pixel(after.center())));
        QVERIFY(!IsRed(img.pixel(before.center())));
        QVERIFY(IsYellow(img.pixel(before.center() + QPoint(3, 3))));

        // Cleared only after the picture was taken, because grab() also sends the widget a paint
        // event, which the spy counts.
        spy.painted = QRegion();
        spy.events = 0;
        level.SetBubbleFromAngles(10.0, 20.0);
        level.SetBubbleFromAngles(std::nan(""), 5.0);
        // There is no event to wait for when nothing should happen, so a fixed time is given in
        // which a wrong repaint would show up.
        QTest::qWait(50);
        QCOMPARE(spy.events, 0);
        // The NaN angle must not have moved the bubble either, so it is still where 10 and 20
        // degrees put it.
        QCOMPARE(level.BubbleRectPx().toAlignedRect(), after);

        // Far outside the level the bubble is not drawn, and it comes back without a trace.
        level.SetBubbleFromAngles(1e30, -1e30);
        QTRY_VERIFY_WITH_TIMEOUT(spy.events > 0, 1000);
        level.SetBubbleFromAngles(0.0, 0.0);
        const QImage back = level.grab().toImage();
        // Back at zero the bubble covers its first position again, and its place at 10 and 20
        // degrees must show no remains.
        QVERIFY(IsRed(back.pixel(before.center())));
        QVERIFY(!IsRed(back.pixel(after.center())));
    }

    // The window's bubble level sits in the upper left, clear of the tab strips.
    void bubbleLevelIsPlacedInTheWindow() {
        BubbleLevel* b = layout_->Bubble;
        QCOMPARE(b->geometry(), TwipRect(0, 0, 3480, 3735));
        // The level's own coordinates can be used in the window because the widget starts at 0,0.
        // In twips its right edge is 40 + 3360 = 3400 of 3480 and its lower edge 300 + 3360 = 3660
        // of 3735.
        QVERIFY(b->geometry().contains(QRect(Px(40), Px(300), Px(3360), Px(3360))));
        QVERIFY(layout_->Label16->y() >= b->geometry().bottom());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a .cpp; without it the class's meta-object code would
// be missing at link time.
QTEST_MAIN(Form1LayoutTest)
#include "Form1LayoutTest.moc"
