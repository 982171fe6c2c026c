// Every window and dialog of both editions, opened as the operator opens them: each control
// that can be used or shows data carries its layout name as object name and accessible
// description; each top-level window opens whole inside the screen, wherever it was put;
// message boxes carry the edition's title; the composer's lone repair option stays selected.
//
// TILTLINK_E2E_SHOTS=<folder> saves pictures of Form2, Form3 and a message box there.
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>
#include <functional>

#include "BusScanWindow.h"
#include "Calc.h"
#include "ControlWindow.h"
#include "FigureWindow.h"
#include "Form2.h"
#include "Form3.h"
#include "MemoryWindowRig.h"
#include "PortSettingsDialog.h"
#include "StationSettingsDialog.h"
#include "ProtocolMonitor.h"
#include "QtOperator.h"
#include "SimBus.h"
#include "StationScreen.h"
#include "ToolWindows.h"
#include "TrendWindow.h"

using namespace tiltlink;

namespace {

const QString UserTitle = QStringLiteral("VX-20倾角输出软件");
const QString FactoryTitle = QStringLiteral("KB417倾角输出软件(工厂版)");

// The kinds of control that are used or show data. Containers (plain widgets, frames, stacked
// pages, scroll viewports) are not controls; a group box is, for its caption.
bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QLabel*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QGraphicsView*>(w);
}

// The parts Qt builds inside a control are the control's, not the window's: the edit of a
// combo or spin box, the scroll buttons of a tab bar, the scroll bars and headers of a view,
// and whatever Qt names "qt_..." itself (a scroll area's viewport holds the cell widgets of a
// table, which are the window's own controls).
bool IsPartOfAControl(const QWidget* w, const QWidget* window) {
    const auto qtPart = [](const QWidget* x) {
        return x->objectName().startsWith(QLatin1String("qt_")) &&
               x->objectName() != QLatin1String("qt_scrollarea_viewport");
    };
    if (qtPart(w)) return true;
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qtPart(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(p);
            view && child != view->viewport())
            return true;
        child = p;
    }
    return false;
}

QString Describe(const QWidget* w) {
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    QStringList chain;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        chain << (p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                            : p->objectName());
    return QStringLiteral("%1 \"%2\" (name \"%3\", description \"%4\", in %5)")
        .arg(QString::fromLatin1(w->metaObject()->className()), text.left(30), w->objectName(),
             w->accessibleDescription(), chain.join(QLatin1Char('<')));
}

// The controls of a window that do not export their layout name.
QStringList Unnamed(QWidget* window) {
    QStringList out;
    if (window->objectName().isEmpty())
        out << QStringLiteral("the window itself: %1").arg(Describe(window));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !IsControl(w) || IsPartOfAControl(w, window)) continue;
        if (w->objectName().isEmpty() || w->accessibleDescription() != w->objectName())
            out << Describe(w);
    }
    return out;
}

#define VERIFY_NAMED(window)                                                                   \
    do {                                                                                       \
        const QStringList missing = Unnamed(window);                                           \
        QVERIFY2(missing.isEmpty(), qPrintable((window)->objectName() + QStringLiteral(": ") + \
                                               missing.join(QStringLiteral("\n  "))));         \
    } while (false)

QRect Available(const QWidget* w) {
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s->availableGeometry();
}

#define VERIFY_ON_SCREEN(window)                                          \
    QVERIFY2(Available(window).contains((window)->frameGeometry()),       \
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, screen %6x%7") \
                            .arg((window)->objectName())                  \
                            .arg((window)->frameGeometry().x())           \
                            .arg((window)->frameGeometry().y())           \
                            .arg((window)->frameGeometry().width())       \
                            .arg((window)->frameGeometry().height())      \
                            .arg(Available(window).width())               \
                            .arg(Available(window).height())))

// Runs `open`, which shows a modal dialog and waits for it; `inspect` sees the dialog once it
// is up, then the dialog is closed. Bounded: a dialog that never comes fails the caller.
bool WithModal(const std::function<void()>& open, const std::function<void(QDialog*)>& inspect) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        poll.stop();
        if (!seen) {
            seen = true;
            QTest::qWait(50);  // the queued on-screen fit
            inspect(d);
        }
        d->done(QDialog::Rejected);
    });
    poll.start();
    // A dialog that never shows must not hold the test: end any modal loop after 5 s.
    QTimer::singleShot(5000, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->done(QDialog::Rejected);
    });
    open();
    return seen;
}

template <class W>
W* TopLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            if (auto* t = qobject_cast<W*>(w)) return t;
    return nullptr;
}

calc::Result ResultWithFigures(int figures) {
    calc::Result r;
    r.ok = true;
    for (int i = 0; i < figures; ++i)
        r.figures.push_back({"X error " + std::to_string(i),
                             "position",
                             "error",
                             {{"before", {{0, 0.1}, {10, 0.2}}}, {"after", {{0, 0}, {10, 0.01}}}}});
    r.merits = {{"largest error before (deg)", 0.2}, {"largest error after (deg)", 0.01}};
    return r;
}

// The window, and under a display server the whole screen, to see where the window sits.
void Shoot(QWidget* w, const QString& file) {
    const QString dir = qEnvironmentVariable("TILTLINK_E2E_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QTest::qWait(100);
    QVERIFY(w->grab().save(QDir(dir).filePath(file)));
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(dir).filePath(QStringLiteral("screen-") + file));
}

// The places a window may be put before it is shown: where a centred composer lands over a
// narrower main window, beyond the right and bottom edges, and far above-left.
const QList<QPoint> BadPlaces = {{-17, 40}, {5000, 4000}, {-3000, -3000}};

}  // namespace

class WindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // As the program starts: the application's name is the program file's.
        QApplication::setApplicationName(QStringLiteral("tiltlink-factory"));
    }

    void everyWindowExportsItsLayoutNames_data() {
        QTest::addColumn<bool>("factory");
        QTest::newRow("user edition") << false;
        QTest::newRow("factory edition") << true;
    }
    void everyWindowExportsItsLayoutNames() {
        QFETCH(bool, factory);
        testing::MemoryWindowRig r(factory);
        QWidget* main = r.window.get();
        VERIFY_NAMED(main);
        // The menu bar, its menus and every entry of them carry names too.
        QStringList menuProblems;
        QMenuBar* bar = r.window->menuBar();
        if (bar->objectName().isEmpty() || bar->accessibleDescription() != bar->objectName())
            menuProblems << QStringLiteral("the menu bar");
        for (QAction* top : bar->actions()) {
            QMenu* menu = top->menu();
            if (!menu || menu->objectName().isEmpty() ||
                menu->accessibleDescription() != menu->objectName()) {
                menuProblems << top->text();
                continue;
            }
            for (QAction* a : menu->actions())
                if (a->objectName().isEmpty()) menuProblems << menu->objectName() + "/" + a->text();
        }
        QVERIFY2(menuProblems.isEmpty(), qPrintable(menuProblems.join('\n')));
        QCOMPARE(bar->actions().size(), 2);

        r.L().Command10->click();  // 编工厂信息
        auto* form3 = TopLevel<ui::Form3>(QStringLiteral("Form3"));
        QVERIFY(form3);
        VERIFY_NAMED(form3);
        r.L().Option2->click();  // 零点温度补偿 opens the path window
        auto* form2 = TopLevel<ui::Form2>(QStringLiteral("Form2"));
        QVERIFY(form2);
        VERIFY_NAMED(form2);

        for (int figures : {0, 2, 3}) {  // the "no figure" text, side by side, tabs
            r.window->ShowFigure(QStringLiteral("精度标定"), ResultWithFigures(figures));
            auto* figure = TopLevel<ui::FigureWindow>(QStringLiteral("FigureWindow"));
            QVERIFY(figure);
            VERIFY_NAMED(figure);
            figure->close();
            QTest::qWait(0);
        }

        ui::TrendWindow& trend = testing::Trend(*r.window);
        VERIFY_NAMED(&trend);
        ui::ProtocolMonitor& monitor = testing::Monitor(*r.window);
        VERIFY_NAMED(&monitor);
        QAction* scan = nullptr;
        for (QAction* a : r.window->ToolsMenu()->actions())
            if (a->text() == QStringLiteral("总线扫描")) scan = a;
        QVERIFY(scan);
        scan->trigger();
        auto* scanWindow = TopLevel<ui::BusScanWindow>(QStringLiteral("BusScanWindow"));
        QVERIFY(scanWindow);
        VERIFY_NAMED(scanWindow);
        scanWindow->close();

        ui::PortSettingsDialog ports({{1, QStringLiteral("/dev/ttyUSB0")}}, main);
        VERIFY_NAMED(&ports);
        ui::StationSettingsDialog station({}, main);
        VERIFY_NAMED(&station);
        if (const QString dir = qEnvironmentVariable("TILTLINK_E2E_SHOTS"); !dir.isEmpty()) {
            station.show();
            QTest::qWait(50);
            station.grab().save(dir + "/station-settings.png");
            station.hide();
        }

        sim::SimBus bus;
        bus.AddSensor(2);
        sim::ControlWindow controls(bus);
        VERIFY_NAMED(&controls);

        // The operator's dialogs: message, question, and both file dialogs.
        ui::QtOperator op(main);
        QStringList dialogProblems;
        const auto check = [&](QDialog* d) {
            const QStringList missing = Unnamed(d);
            if (!missing.isEmpty())
                dialogProblems << d->objectName() + QStringLiteral(": ") +
                                      missing.join(QStringLiteral("\n  "));
        };
        QVERIFY(WithModal([&] { op.Message(QStringLiteral("消息")); },
                          [&](QDialog* d) {
                              check(d);
                              if (!d->findChild<QLabel*>(QStringLiteral("MessageBoxText")))
                                  dialogProblems
                                      << QStringLiteral("the message text has no layout name");
                          }));
        QVERIFY(WithModal([&] { op.Question(QStringLiteral("继续吗?")); }, check));
        QVERIFY(
            WithModal([&] { op.SaveFile(QStringLiteral("保存"), "文本文件|*.txt", true); }, check));
        QVERIFY(WithModal([&] { op.OpenFile(QStringLiteral("打开"), "文本文件|*.txt"); }, check));
        QVERIFY2(dialogProblems.isEmpty(), qPrintable(dialogProblems.join('\n')));
    }

    // Each top-level window is fitted when shown, from wherever it was put; one larger than
    // the screen is cut down to it.
    void everyWindowOpensInsideTheScreen() {
        testing::MemoryWindowRig r(true);
        QVERIFY(QGuiApplication::primaryScreen());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            QCOMPARE(area, QRect(0, 0, 1280, 800));  // the screen of main() is in use
            QVERIFY(r.window->frameGeometry() != r.window->geometry());  // with window frames
        }

        // As the panels open them: centred over the main window.
        r.L().Command10->click();
        auto* form3 = TopLevel<ui::Form3>(QStringLiteral("Form3"));
        QVERIFY(form3);
        QTest::qWait(20);
        VERIFY_ON_SCREEN(form3);
        r.L().Option3->click();
        auto* form2 = TopLevel<ui::Form2>(QStringLiteral("Form2"));
        QVERIFY(form2);
        QTest::qWait(20);
        VERIFY_ON_SCREEN(form2);

        sim::SimBus bus;
        bus.AddSensor(2);
        sim::ControlWindow controls(bus);
        ui::PortSettingsDialog ports({}, r.window.get());
        r.window->ShowFigure(QStringLiteral("正交标定"), ResultWithFigures(2));
        auto* figure = TopLevel<ui::FigureWindow>(QStringLiteral("FigureWindow"));
        QVERIFY(figure);
        QAction* scan = nullptr;
        for (QAction* a : r.window->ToolsMenu()->actions())
            if (a->text() == QStringLiteral("总线扫描")) scan = a;
        QVERIFY(scan);
        scan->trigger();
        auto* scanWindow = TopLevel<ui::BusScanWindow>(QStringLiteral("BusScanWindow"));
        QVERIFY(scanWindow);

        QList<QWidget*> windows = {form3,
                                   form2,
                                   &controls,
                                   &ports,
                                   figure,
                                   scanWindow,
                                   &testing::Trend(*r.window),
                                   &testing::Monitor(*r.window)};
        for (QWidget* w : windows) {
            for (const QPoint& place : BadPlaces) {
                w->hide();
                w->move(place);
                w->show();
                QTest::qWait(20);
                VERIFY_ON_SCREEN(w);
            }
        }
        // Larger than the screen: cut down to it (as far as its minimum size allows).
        figure->hide();
        figure->resize(area.width() + 300, area.height() + 200);
        figure->move(area.topLeft());
        figure->show();
        QTest::qWait(20);
        VERIFY_ON_SCREEN(figure);
        figure->close();

        ui::QtOperator op(r.window.get());
        r.window->move(-200, -100);  // a box centred over a main window half off the screen
        QVERIFY(WithModal([&] { op.Message(QStringLiteral("消息")); },
                          [&](QDialog* d) { VERIFY_ON_SCREEN(d); }));
    }

    void messageBoxesCarryTheEditionsTitle_data() {
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QString>("title");
        QTest::newRow("user edition") << false << UserTitle;
        QTest::newRow("factory edition") << true << FactoryTitle;
    }
    void messageBoxesCarryTheEditionsTitle() {
        QFETCH(bool, factory);
        QFETCH(QString, title);
        testing::MemoryWindowRig r(factory);
        ui::QtOperator op(r.window.get());
        QString seen, question;
        QVERIFY(WithModal(
            [&] { op.Message(QStringLiteral("记录文件已保存")); },
            [&](QDialog* d) {
                seen = d->windowTitle();
                Shoot(d, QStringLiteral("message-box-%1.png").arg(factory ? "factory" : "user"));
            }));
        QCOMPARE(seen, title);
        QVERIFY(WithModal([&] { op.Question(QStringLiteral("继续吗?")); },
                          [&](QDialog* d) { question = d->windowTitle(); }));
        QCOMPARE(question, QStringLiteral("警告"));
        // The main window's own alert (a failed file operation and the like).
        r.window->Alert(QStringLiteral("无法写入记录文件"));
        auto* alert = r.window->findChild<QMessageBox*>();
        QVERIFY(alert && alert->isVisible());
        QCOMPARE(alert->windowTitle(), title);
        alert->close();
        // What a box without a title of its own is titled by: never the program file's name.
        QCOMPARE(QApplication::applicationDisplayName(), title);
    }

    // "返修" stands alone: once selected, clicks leave it selected and the code ending in "F";
    // only a reload or a read whose repair mark is a space clears it.
    void theLoneRepairOptionStaysSelected() {
        testing::MemoryWindowRig r(true);
        r.L().Command10->click();
        auto* form3 = TopLevel<ui::Form3>(QStringLiteral("Form3"));
        QVERIFY(form3);
        QRadioButton* repair = form3->Option44;
        QVERIFY(!repair->isChecked());
        QVERIFY(form3->Label6->text().endsWith(QLatin1Char(' ')));
        const auto endsInF = [&] { return form3->Label6->text().endsWith(QLatin1Char('F')); };

        const std::function<void()> presses[] = {
            [&] { repair->click(); },
            [&] { QTest::mouseClick(repair, Qt::LeftButton, {}, repair->rect().center()); },
            [&] {
                repair->setFocus();
                QTest::keyClick(repair, Qt::Key_Space);
            },
        };
        presses[0]();
        QVERIFY(repair->isChecked());
        QVERIFY(endsInF());
        for (int round = 0; round < 2; ++round)
            for (std::size_t p = 0; p < std::size(presses); ++p) {
                presses[p]();
                QVERIFY2(repair->isChecked(), qPrintable(QStringLiteral("press %1").arg(p)));
                QVERIFY2(endsInF(), qPrintable(form3->Label6->text()));
            }
        Shoot(form3, QStringLiteral("form3-repair.png"));

        // Closed by its close box and opened again: the load step clears it.
        form3->close();
        QTest::qWait(0);
        r.L().Command10->click();
        form3 = TopLevel<ui::Form3>(QStringLiteral("Form3"));
        QVERIFY(form3);
        QVERIFY(!form3->Option44->isChecked());
        QVERIFY(form3->Label6->text().endsWith(QLatin1Char(' ')));
        Shoot(form3, QStringLiteral("form3.png"));

        r.L().Option2->click();
        auto* form2 = TopLevel<ui::Form2>(QStringLiteral("Form2"));
        QVERIFY(form2);
        Shoot(form2, QStringLiteral("form2.png"));
    }
};

// A station's screen with window frames (StationScreen.h).
int main(int argc, char** argv) {
    const tiltlink::test::StationScreen screen;
    QApplication app(argc, argv);
    WindowsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "WindowsTest.moc"
