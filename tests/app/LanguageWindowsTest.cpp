// Every window of both editions in English: the main window with each of its tabs, each window
// and dialog its menus open, the composer and path windows, the figure window, the operator's
// boxes. Every text the operator can see is walked (titles, captions, tab texts, menu entries,
// tool tips, list items, table headers, placeholders, chart titles, status line, what the
// operator is asked); one with Chinese characters in it was left untranslated.
//
// Also, in both languages: no caption wider than its control. TILTLINK_LANG_SHOTS=<folder>
// saves a picture of every window in both languages there.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTranslator>
#include <QFileDialog>
#include <QtTest>
#include <functional>
#include <map>

#include "Calc.h"
#include "FigureWindow.h"
#include "Language.h"
#include "MemoryWindowRig.h"
#include "QtOperator.h"
#include "StationScreen.h"

using namespace tiltlink;

namespace {

// Han characters, CJK punctuation and the full-width forms: none belongs in an English text.
bool HasCjk(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) ||
            (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// A control's place: its window's name and the named controls down to it.
QString PlaceOf(const QObject* o) {
    QStringList chain;
    for (const QObject* p = o; p; p = p->parent()) {
        const QString n = p->objectName();
        if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_"))) chain.prepend(n);
        if (const auto* w = qobject_cast<const QWidget*>(p); w && w->isWindow()) break;
    }
    if (chain.isEmpty()) chain << QString::fromLatin1(o->metaObject()->className());
    return chain.join(QLatin1Char('/'));
}

QString PlainText(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument d;
    d.setHtml(text);
    return d.toPlainText();
}

// What a walk of the windows of one edition in one language found.
struct Survey {
    std::map<QString, QString> texts;  // "place [kind]" -> text, every text seen
    QStringList clipped;               // captions wider than their control
    QStringList windows;               // the object names of the windows walked
    QStringList Untranslated() const {
        QStringList out;
        for (const auto& [where, text] : texts)
            if (HasCjk(text)) out << where + QStringLiteral(": ") + text;
        return out;
    }
};

class Walker {
  public:
    Walker(Survey& survey, QString shotPrefix) : s_(survey), prefix_(std::move(shotPrefix)) {}

    void Add(const QObject* o, const char* kind, const QString& text) {
        if (text.trimmed().isEmpty()) return;
        s_.texts[PlaceOf(o) + QStringLiteral(" [") + QLatin1String(kind) + QLatin1Char(']')] = text;
    }

    void Menu(const QMenu* menu) {
        Add(menu, "menu", menu->title());
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            Add(a, "action", a->text());
            if (a->toolTip() != QString(a->text()).remove(QLatin1Char('&')))
                Add(a, "action tool tip", a->toolTip());
            if (a->menu()) Menu(a->menu());
        }
    }

    // Everything visible in a window now, and the window's picture.
    void Visible(QWidget* window, const QString& state = {}, bool picture = true) {
        QString title = window->windowTitle();
        // The guide is written in Chinese only; its window names the chapter shown after " - ".
        if (window->objectName() == QLatin1String("GuideWindow"))
            title = title.section(QStringLiteral(" - "), 0, 0);
        Add(window, "title", title);
        if (auto* main = qobject_cast<QMainWindow*>(window)) {
            if (QMenuBar* bar = main->menuBar())
                for (QAction* a : bar->actions())
                    if (a->menu()) Menu(a->menu());
            if (main->statusBar())
                Add(main->statusBar(), "status", main->statusBar()->currentMessage());
        }
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->window() != window || !w->isVisible()) continue;
            Widget(w);
        }
        if (picture) Shoot(window, state);
    }

    // Each page of each tab strip in turn (a strip inside another's page with that page shown).
    void WithEveryTab(QWidget* window) {
        if (!s_.windows.contains(window->objectName())) s_.windows << window->objectName();
        Visible(window);
        const QList<QTabWidget*> strips = window->findChildren<QTabWidget*>();
        for (QTabWidget* strip : strips) {
            if (strip->window() != window) continue;
            const int was = strip->currentIndex();
            QList<QPair<QTabWidget*, int>> outer;  // the pages holding this strip, to put back
            for (QWidget* p = strip->parentWidget(); p && p != window; p = p->parentWidget())
                if (auto* t = qobject_cast<QTabWidget*>(p)) {
                    for (int i = 0; i < t->count(); ++i)
                        if (t->widget(i)->isAncestorOf(strip)) {
                            outer.append({t, t->currentIndex()});
                            t->setCurrentIndex(i);
                        }
                }
            for (int i = 0; i < strip->count(); ++i) {
                strip->setCurrentIndex(i);
                QCoreApplication::processEvents();
                Visible(window, strip->objectName() + QString::number(i));
            }
            strip->setCurrentIndex(was);
            for (auto it = outer.rbegin(); it != outer.rend(); ++it)
                it->first->setCurrentIndex(it->second);
        }
    }

  private:
    void Widget(QWidget* w) {
        Add(w, "tool tip", w->toolTip());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            Add(w, "caption", b->text());
            Fits(w, QString(b->text()).remove(QLatin1Char('&')), Room(b));
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            Add(w, "caption", l->text());
            if (!l->wordWrap() && l->pixmap().isNull())
                Fits(w, PlainText(l->text()), l->contentsRect().width() - 2 * l->margin());
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) Add(w, "caption", g->title());
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            const QObject* owner = qobject_cast<QTabWidget*>(t->parentWidget()) ? t->parent() : t;
            for (int i = 0; i < t->count(); ++i) {
                Add(owner, qPrintable(QStringLiteral("tab %1").arg(i)), t->tabText(i));
                Add(owner, qPrintable(QStringLiteral("tab %1 tool tip").arg(i)), t->tabToolTip(i));
            }
        }
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                Add(w, qPrintable(QStringLiteral("item %1").arg(i)), c->itemText(i));
        if (auto* e = qobject_cast<QLineEdit*>(w)) Add(w, "placeholder", e->placeholderText());
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int i = 0; i < m->columnCount(); ++i)
                Add(w, qPrintable(QStringLiteral("column %1").arg(i)),
                    m->headerData(i, Qt::Horizontal).toString());
            for (int i = 0; i < m->rowCount() && i < 50; ++i)
                Add(w, qPrintable(QStringLiteral("row header %1").arg(i)),
                    m->headerData(i, Qt::Vertical).toString());
        }
        if (auto* cv = qobject_cast<QChartView*>(w); cv && cv->chart()) {
            QChart* chart = cv->chart();
            Add(w, "chart title", chart->title());
            for (const QAbstractAxis* axis : chart->axes())
                Add(w, qPrintable(QStringLiteral("axis %1").arg(int(axis->alignment()))),
                    axis->titleText());
            for (const QAbstractSeries* series : chart->series()) Add(w, "series", series->name());
        }
    }

    // The width a button leaves its caption: a check or radio box loses its indicator.
    static int Room(const QAbstractButton* b) {
        int room = b->contentsRect().width();
        const QStyle* st = b->style();
        if (qobject_cast<const QCheckBox*>(b))
            room -= st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                    st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        else if (qobject_cast<const QRadioButton*>(b))
            room -= st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                    st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
        if (!b->icon().isNull()) room -= b->iconSize().width();
        return room;
    }

    void Fits(const QWidget* w, const QString& text, int room) {
        if (text.isEmpty()) return;
        // Qt's own file dialog lays out its own captions (and a desktop shows its native one).
        if (qobject_cast<const QFileDialog*>(w->window())) return;
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
        if (widest <= room) return;
        const QString entry = QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                  .arg(PlaceOf(w), text.simplified())
                                  .arg(widest)
                                  .arg(room);
        if (!s_.clipped.contains(entry)) s_.clipped << entry;
    }

    void Shoot(QWidget* window, const QString& state) {
        const QString dir = qEnvironmentVariable("TILTLINK_LANG_SHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QString file = prefix_ + QLatin1Char('-') + window->objectName();
        if (!state.isEmpty()) file += QLatin1Char('-') + state;
        window->grab().save(QDir(dir).filePath(file + QStringLiteral(".png")));
    }

    Survey& s_;
    QString prefix_;
};

// Runs `act`; every modal dialog it opens meanwhile is walked (with its tabs) and cancelled.
// Bounded: whatever modal is still up after 10 s is cancelled too.
void WithModals(Walker& walker, const std::function<void()>& act) {
    QList<QPointer<QDialog>> seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        if (!seen.contains(d)) {
            seen << d;
            QTest::qWait(50);
            walker.WithEveryTab(d);
        }
        d->done(QDialog::Rejected);
    });
    poll.start();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        while (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    guard.start(10000);
    act();
    QTest::qWait(30);
}

QList<QWidget*> VisibleWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w)) out << w;
    return out;
}

calc::Result TwoFigures() {
    calc::Result r;
    r.ok = true;
    for (const char* name : {"X error", "Y error"})
        r.figures.push_back({name,
                             "position",
                             "error",
                             {{"before", {{0, 0.1}, {10, 0.2}}}, {"after", {{0, 0}, {10, 0.01}}}}});
    r.merits = {{"largest error before (deg)", 0.2}, {"largest error after (deg)", 0.01}};
    return r;
}

// Opens and walks every window of one edition; the windows are closed again at the end.
Survey Walk(bool factory, Language language) {
    Survey s;
    const QString prefix = LanguageCode(language) + (factory ? "-factory" : "-user");
    Walker walker(s, prefix);
    testing::MemoryWindowRig r(factory);
    ui::MainWindow& main = *r.window;
    walker.WithEveryTab(&main);

    // Every entry of every menu, as the operator chooses it: what it opens is walked.
    QList<QAction*> entries;
    const std::function<void(QMenu*)> collect = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu())
                collect(a->menu());
            else if (!a->isSeparator() && !a->isCheckable())
                entries << a;
        }
    };
    for (QAction* top : main.menuBar()->actions())
        if (top->menu()) collect(top->menu());
    for (QAction* a : entries) {
        const QList<QWidget*> before = VisibleWindows();
        WithModals(walker, [a] { a->trigger(); });
        for (QWidget* w : VisibleWindows())
            if (!before.contains(w)) {
                WithModals(walker, [&] { walker.WithEveryTab(w); });
                w->close();
            }
        walker.Visible(&main, a->objectName(), false);  // the status line after it
    }

    // The windows the panels open: the composer (编工厂信息) and the path window.
    const auto opened = [&](const std::function<void()>& act) {
        const QList<QWidget*> before = VisibleWindows();
        WithModals(walker, act);
        for (QWidget* w : VisibleWindows())
            if (!before.contains(w)) {
                walker.WithEveryTab(w);
                w->close();
            }
    };
    opened([&] { r.L().Command10->click(); });
    opened([&] { r.L().Option2->click(); });
    opened([&] { main.ShowFigure(QStringLiteral("Precision calibration"), TwoFigures()); });

    // The operator's boxes around a text of the caller's.
    ui::QtOperator op(&main);
    WithModals(walker, [&] { op.Message(QStringLiteral("Record file saved")); });
    WithModals(walker, [&] { op.Question(QStringLiteral("Go on?")); });
    WithModals(walker, [&] { op.SaveFile(QStringLiteral("Save"), "Text files|*.txt", true); });
    WithModals(walker, [&] { op.OpenFile(QStringLiteral("Open"), "Text files|*.txt"); });

    // What the flows asked the operator meanwhile.
    for (int i = 0; i < r.op.asked.size(); ++i)
        s.texts[QStringLiteral("operator %1").arg(i)] = r.op.asked[i];
    return s;
}

// One walk per edition and language, shared by the test functions.
const Survey& Surveyed(bool factory, Language language) {
    static std::map<std::pair<bool, Language>, Survey> done;
    const auto key = std::make_pair(factory, language);
    auto it = done.find(key);
    if (it != done.end()) return it->second;
    QList<QTranslator*> translators = InstallLanguage(*qApp, language);
    Survey s = Walk(factory, language);
    for (QTranslator* t : translators) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    return done.emplace(key, std::move(s)).first->second;
}

QString Listed(const QStringList& lines) { return QStringLiteral("\n  ") + lines.join("\n  "); }

}  // namespace

class LanguageWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("tiltlink-factory"));
        QVERIFY2(!EmbeddedTranslations().isEmpty(), "no translation embedded in the program");
    }

    // In Chinese the walk reaches every window and sees the captions as the source has them
    // (the detector sees Chinese where it is); in English none is left.
    void noChineseLeftInEnglish_data() {
        QTest::addColumn<bool>("factory");
        QTest::newRow("user edition") << false;
        QTest::newRow("factory edition") << true;
    }
    void noChineseLeftInEnglish() {
        QFETCH(bool, factory);
        const Survey& zh = Surveyed(factory, Language::Chinese);
        QStringList expected = {
            "Form1",       "Form2",           "Form3",         "FigureWindow",
            "TrendWindow", "ProtocolMonitor", "BusScanWindow", "PortSettingsDialog"};
        if (factory) expected << "StationSettingsDialog";
        for (const QString& name : expected)
            QVERIFY2(
                zh.windows.contains(name),
                qPrintable(name + QStringLiteral(" not reached; walked:") + Listed(zh.windows)));
        QVERIFY2(zh.Untranslated().size() > 20, "the main window's Chinese captions not seen");

        const Survey& en = Surveyed(factory, Language::English);
        QCOMPARE(en.windows, zh.windows);
        const QStringList left = en.Untranslated();
        if (!left.isEmpty())
            qInfo("%s: %lld untranslated texts:%s", factory ? "factory" : "user",
                  static_cast<long long>(left.size()), qPrintable(Listed(left)));
        QVERIFY2(left.isEmpty(), qPrintable(QString::number(left.size()) +
                                            QStringLiteral(" texts still in Chinese")));
    }

    // Captions wider than their control, in both languages: always listed; a failure only
    // when the build asks for it.
    void captionsFit_data() {
        QTest::addColumn<bool>("factory");
        QTest::addColumn<int>("language");
        for (bool factory : {false, true})
            for (Language l : {Language::Chinese, Language::English})
                QTest::addRow("%s %s", factory ? "factory" : "user", qPrintable(LanguageCode(l)))
                    << factory << int(l);
    }
    void captionsFit() {
        QFETCH(bool, factory);
        QFETCH(int, language);
        const Survey& s = Surveyed(factory, Language(language));
        if (!s.clipped.isEmpty())
            qInfo("%lld captions wider than their control:%s",
                  static_cast<long long>(s.clipped.size()), qPrintable(Listed(s.clipped)));
        QVERIFY2(s.clipped.isEmpty(), qPrintable(Listed(s.clipped)));
    }
};

// A station's screen with window frames (StationScreen.h).
int main(int argc, char** argv) {
    const tiltlink::test::StationScreen screen;
    QApplication app(argc, argv);
    LanguageWindowsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "LanguageWindowsTest.moc"
