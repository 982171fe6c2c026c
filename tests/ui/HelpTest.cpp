// Help inside the program: the user guide window over the embedded chapters (every link and
// picture found), F1 on each page of the tab strips opening that page's chapter, the tools'
// shortcuts opening their windows, and what the window remembers between starts.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "Form1Layout.h"
#include "GuideWindow.h"
#include "MainWindow.h"
#include "MemoryWindowRig.h"

using namespace tiltlink;
using tiltlink::ui::MainWindow;

namespace {

// A window made as the program makes it: settings given before it is shown.
struct Station : testing::MemoryWindowRig {
    explicit Station(QSettings* settings) : MemoryWindowRig(true, {}, 0, settings) {}
};

bool Activate(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 2000);
}

bool OnScreen(const QWidget* w) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return area.contains(w->frameGeometry());
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT
  private slots:
    // Every chapter file is in the index's list, every listed file is there, and in each
    // chapter every link leads to a chapter that exists and every picture loads.
    void everyChapterLinkAndPictureResolves() {
        GuideWindow guide;
        const QStringList files = QDir(GuideWindow::Root()).entryList({"*.md"}, QDir::Files);
        QVERIFY2(files.size() > 1, qPrintable(files.join(',')));
        for (const QString& f : files) QVERIFY2(guide.Chapters().contains(f), qPrintable(f));
        QCOMPARE(guide.Chapters().size(), files.size());
        QCOMPARE(guide.Chapters().first(), GuideWindow::Index());

        int pictures = 0;
        for (const QString& chapter : guide.Chapters()) {
            guide.Open(chapter);
            QCOMPARE(guide.Chapter(), chapter);
            QTextBrowser* text = guide.Browser();
            const QTextDocument* doc = text->document();
            // Read as Markdown: the chapter opens with its title as a heading.
            QVERIFY2(doc->firstBlock().blockFormat().headingLevel() == 1, qPrintable(chapter));
            QVERIFY(!doc->firstBlock().text().startsWith('#'));
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat f = it.fragment().charFormat();
                    if (f.isImageFormat()) {
                        const QUrl url = text->source().resolved(QUrl(f.toImageFormat().name()));
                        const QVariant image =
                            text->loadResource(QTextDocument::ImageResource, url);
                        QVERIFY2(!image.isNull() && !image.toByteArray().isEmpty(),
                                 qPrintable(chapter + ": " + url.toString()));
                        QVERIFY2(!QImage::fromData(image.toByteArray()).isNull(),
                                 qPrintable(url.toString()));
                        ++pictures;
                    }
                    if (f.isAnchor() && !f.anchorHref().isEmpty()) {
                        const QUrl link(f.anchorHref());
                        if (link.scheme().startsWith("http")) continue;
                        const QUrl target = text->source().resolved(link);
                        QVERIFY2(QFile::exists(':' + target.path()),
                                 qPrintable(chapter + " links to " + f.anchorHref()));
                    }
                }
            }
        }
        QVERIFY(pictures > 0);
    }

    // A link in a chapter opens the chapter it names, and back and forward walk the way taken.
    void linksBackAndForward() {
        GuideWindow guide;
        guide.Open(GuideWindow::Index());
        guide.Browser()->setSource(QUrl("qrc:/guide/12-tools.md"), QTextDocument::MarkdownResource);
        emit guide.Browser()->anchorClicked(QUrl("11-certificate.md"));
        QCOMPARE(guide.Chapter(), QString("11-certificate.md"));
        auto* chapters = guide.findChild<QListWidget*>("GuideChapters");
        QVERIFY(chapters);
        QCOMPARE(chapters->currentRow(), int(guide.Chapters().indexOf("11-certificate.md")));
        guide.findChild<QAbstractButton*>("GuideBack")->click();
        QCOMPARE(guide.Chapter(), QString("12-tools.md"));
        guide.findChild<QAbstractButton*>("GuideForward")->click();
        QCOMPARE(guide.Chapter(), QString("11-certificate.md"));
        // Choosing in the list opens that chapter; the home button the index.
        chapters->setCurrentRow(1);
        QCOMPARE(guide.Chapter(), guide.Chapters()[1]);
        guide.findChild<QAbstractButton*>("GuideHome")->click();
        QCOMPARE(guide.Chapter(), GuideWindow::Index());
        // A name the guide does not have shows the index rather than an empty page.
        guide.Open("no-such-chapter.md");
        QCOMPARE(guide.Chapter(), GuideWindow::Index());
    }

    void f1OpensTheChapterOfThePageInView() {
        testing::MemoryWindowRig r;
        ui::Form1Layout& l = r.L();
        const struct {
            int a, b, c;
            QWidget* focus;
            const char* chapter;
        } cases[] = {
            {0, 0, 0, l.Text5, "02-commands.md"},
            {0, 0, 0, l.Text1, "01-connect.md"},
            {0, 1, 3, l.Combo1, "01-connect.md"},
            {0, 0, 0, l.Text14, "01-connect.md"},
            {1, 0, 0, l.Text2, "02-commands.md"},
            {2, 0, 0, l.Text13, "04-precision.md"},
            {0, 1, 0, l.Text6, "04-precision.md"},
            {0, 1, 1, l.Text26, "06-temperature-run.md"},
            {0, 1, 1, l.Option2, "07-temperature-compensation.md"},
            {0, 1, 2, l.Command56, "05-orthogonal.md"},
            {0, 1, 3, l.Text16, "08-current-loop.md"},
            {0, 1, 4, l.Command10, "10-factory-info.md"},
            {0, 1, 5, l.Text20, "09-antenna.md"},
        };
        for (const auto& c : cases) {
            l.SSTab1->setCurrentIndex(c.a);
            l.SSTab2->setCurrentIndex(c.b);
            l.SSTab3->setCurrentIndex(c.c);
            QVERIFY(Activate(r.window.get()));
            c.focus->setFocus();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), c.focus, 1000);
            QTest::keyClick(c.focus, Qt::Key_F1);
            QTRY_VERIFY_WITH_TIMEOUT(r.window->Guide().isVisible(), 1000);
            QCOMPARE(r.window->Guide().Chapter(), QString(c.chapter));
        }
        // The menu entry is named, carries F1 and opens the guide too.
        auto* entry = r.window->menuBar()->findChild<QAction*>("GuideAction");
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F1));
    }

    // Every tool has a shortcut of its own that no other control of the window uses; it shows
    // in the menu and opens the tool.
    void shortcutsOpenTheirTools() {
        testing::MemoryWindowRig r;
        QMap<QKeySequence, QString> taken;
        for (QAction* a : r.window->findChildren<QAction*>())
            if (!a->shortcut().isEmpty() && !a->objectName().endsWith("Action"))
                taken[a->shortcut()] = a->objectName();
        for (QAbstractButton* b : r.window->findChildren<QAbstractButton*>())
            if (!b->shortcut().isEmpty()) taken[b->shortcut()] = b->objectName();
        taken[QKeySequence(Qt::Key_F1)] = "GuideAction";
        for (const ToolEntry& e : r.window->Tools().Entries()) {
            if (e.toggled) {
                QVERIFY2(e.shortcut.isEmpty(), qPrintable(e.name));  // a key never flips it unseen
                continue;
            }
            QVERIFY2(!e.shortcut.isEmpty(), qPrintable(e.name));
            QVERIFY2(!taken.contains(e.shortcut),
                     qPrintable(e.name + " clashes with " + taken.value(e.shortcut)));
            taken[e.shortcut] = e.name;
            auto* action = r.window->ToolsMenu()->findChild<QAction*>(e.name);
            QVERIFY(action);
            QCOMPARE(action->shortcut(), e.shortcut);
        }

        const struct {
            const char* entry;
            const char* window;  // a tool window, or the modal dialog the entry opens
            bool modal;
        } tools[] = {{"TrendAction", "TrendWindow", false},
                     {"MonitorAction", "ProtocolMonitor", false},
                     {"BusScanAction", "BusScanWindow", false},
                     {"RecordsAction", nullptr, false},
                     {"PortSettingsAction", "PortSettingsDialog", true}};
        for (const auto& t : tools) {
            const ToolEntry* e = r.window->Tools().Find(t.entry);
            QVERIFY(e);
            QVERIFY(Activate(r.window.get()));
            QString seen;
            if (t.modal)
                QTimer::singleShot(200, [&seen] {
                    if (QWidget* m = QApplication::activeModalWidget()) {
                        seen = m->objectName();
                        m->close();
                    }
                });
            QTest::keySequence(r.window.get(), e->shortcut);
            if (t.modal) {
                QTRY_COMPARE_WITH_TIMEOUT(seen, QString(t.window), 2000);
                continue;
            }
            QTRY_VERIFY2_WITH_TIMEOUT(e->window() && e->window()->isVisible(), t.entry, 2000);
            if (t.window) QCOMPARE(e->window()->objectName(), QString(t.window));
            e->window()->close();
        }
    }

    // The last ports, rate and window places come back in a window made afresh on the same
    // settings file; values that are not a port or a rate of the list are passed over, and a
    // place off every screen comes back on it.
    void rememberedSettingsComeBack() {
        QTemporaryDir dir;
        const QString file = dir.filePath("tiltlink.conf");
        QRect toolPlace;
        {
            QSettings settings(file, QSettings::IniFormat);
            Station s(&settings);
            s.L().Text1->setText("4");
            s.L().Combo1->setCurrentIndex(s.L().Combo1->findText("19200"));
            s.L().Text24->setText("6");
            s.window->move(30, 20);
            QTRY_COMPARE_WITH_TIMEOUT(s.window->pos(), QPoint(30, 20), 1000);
            QAction* tool = s.window->ToolsMenu()->findChild<QAction*>("BusScanAction");
            tool->trigger();
            QWidget* w = s.window->Tools().Find("BusScanAction")->window();
            QVERIFY(w && w->isVisible());
            w->setGeometry(40, 60, 700, 470);
            QTRY_COMPARE_WITH_TIMEOUT(w->geometry(), QRect(40, 60, 700, 470), 1000);
            toolPlace = w->geometry();
            s.window->OpenGuide("04-precision.md");
            s.window->Guide().setGeometry(60, 50, 640, 480);
            s.window->close();
        }
        {
            QSettings settings(file, QSettings::IniFormat);
            QCOMPARE(settings.value("last/sensorPort").toString(), QString("4"));
            Station s(&settings);
            QCOMPARE(s.L().Text1->text(), QString("4"));
            QCOMPARE(s.L().Combo1->currentText(), QString("19200"));
            QCOMPARE(s.L().Text24->text(), QString("6"));
            QTRY_COMPARE_WITH_TIMEOUT(s.window->pos(), QPoint(30, 20), 1000);
            s.window->ToolsMenu()->findChild<QAction*>("BusScanAction")->trigger();
            QWidget* w = s.window->Tools().Find("BusScanAction")->window();
            QTRY_COMPARE_WITH_TIMEOUT(w->geometry(), toolPlace, 1000);
            s.window->OpenGuide({});
            QTRY_COMPARE_WITH_TIMEOUT(s.window->Guide().geometry(), QRect(60, 50, 640, 480), 1000);
            // Left far off the screen this time.
            w->move(5000, 4000);
            QTRY_VERIFY_WITH_TIMEOUT(!OnScreen(w), 1000);
            s.window->close();
        }
        {
            QSettings settings(file, QSettings::IniFormat);
            Station s(&settings);
            s.window->ToolsMenu()->findChild<QAction*>("BusScanAction")->trigger();
            QWidget* w = s.window->Tools().Find("BusScanAction")->window();
            QTRY_VERIFY2_WITH_TIMEOUT(
                OnScreen(w), qPrintable(QString("at %1,%2").arg(w->x()).arg(w->y())), 1000);
            // A setting that is no port or no rate of the list leaves the box as it was.
            for (const char* bad : {"0", "256", "abc", ""}) {
                settings.setValue("last/sensorPort", bad);
                settings.setValue("last/chamberPort", bad);
                settings.setValue("last/sensorBaud", bad[0] ? "12345" : "");
                Station fresh(&settings);
                QCOMPARE(fresh.L().Text1->text(), QString("1"));
                QCOMPARE(fresh.L().Text24->text(), QString("3"));
                QCOMPARE(fresh.L().Combo1->currentText(), QString("9600"));
            }
        }
    }

    // "关于" names the version, the build and the data folder.
    void aboutNamesVersionBuildAndDataFolder() {
        testing::MemoryWindowRig r;
        r.window->menuBar()->findChild<QAction*>("AboutAction")->trigger();
        auto* about = r.window->findChild<QMessageBox*>("AboutBox");
        QVERIFY(about);
        const QString all = about->text() + '\n' + about->informativeText();
        QVERIFY2(all.contains(QDir::toNativeSeparators(r.paths.DataRoot())), qPrintable(all));
        QVERIFY2(all.contains("版本 "), qPrintable(all));
        QVERIFY2(all.contains("构建: ") && all.contains("提交: ") && all.contains("构建日期: "),
                 qPrintable(all));
        QVERIFY2(QRegularExpression("构建日期: \\d{4}-\\d\\d-\\d\\d").match(all).hasMatch(),
                 qPrintable(all));
        about->close();
    }
};

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"
