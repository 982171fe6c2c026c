// The real main window on the offscreen platform, driven by clicks and typing, with an
// in-memory port that records every write and delivers scripted sensor output.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "BubbleLevel.h"
#include "ByteText.h"
#include "Form1Layout.h"
#include "Frames.h"
#include "LiveDisplay.h"
#include "MainWindow.h"
#include "MemoryWindowRig.h"
#include "OpCodes.h"

using namespace tiltlink;
using tiltlink::ui::MainWindow;

using testing::Q;

struct Rig : testing::MemoryWindowRig {
    using MemoryWindowRig::MemoryWindowRig;
};

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void startUpMakesWorkingFoldersAndShowsTitle() {
        Rig r;
        QVERIFY(QDir(r.dir.path() + "/C/倾角记录数据").exists());
        QVERIFY(QDir(r.dir.path() + "/C/温度补偿数据").exists());
        QVERIFY(QDir(r.dir.path() + "/C/温度变化记录").exists());
        QVERIFY(QDir(r.dir.path() + "/C/天线调整数据").exists());
        QTRY_COMPARE_WITH_TIMEOUT(r.window->windowTitle(), QString("KB417倾角输出软件(工厂版)"),
                                  500);
        QCOMPARE(r.L().SSTab2->tabText(1), QString("工厂命令"));
        QCOMPARE(r.L().SSTab1->tabText(2), QString("工厂标定输出"));
        QVERIFY(!r.link.IsOpen());
        QVERIFY(r.window->Timer(2).IsEnabled());
        QVERIFY(!r.window->Timer(3).IsEnabled() && !r.window->Timer(4).IsEnabled());
    }

    void anAddressEditWithTheFollowerOffSaysWhereCommandsGo() {
        Rig r;
        r.window->Address().Follow(false);  // as a calibration whose preparation failed leaves it
        r.L().Text5->setText("7");
        QVERIFY2(r.window->StatusText().contains("仍发往地址2"),
                 qPrintable(r.window->StatusText()));
        r.window->Address().Follow(true);
        QTRY_COMPARE_WITH_TIMEOUT(int(r.window->Address().Address()), 7, 2000);
    }

    void hexFrameSinksAndTimersOfTheWindow() {
        Rig r;
        // Display first, then the record hooks in their order, then the tilt check, then the
        // trend chart's data.
        QCOMPARE(r.window->Reading().SinkNames(),
                 (QStringList{"display", "orthogonal record", "continuous record", "antenna record",
                              "tilt check", "trend"}));
        for (int n : {1, 2, 3, 4}) QVERIFY(r.window->Timer(n).Interval() > 0);
        // A timer the window does not have is an error, not another timer.
        for (int n : {0, 5, 99}) QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.window->Timer(n));
    }

    void userEditionBlanksFactoryCaptions() {
        Rig r(false);
        QTRY_COMPARE_WITH_TIMEOUT(r.L().SSTab2->tabText(1), QString(" "), 3000);
        QCOMPARE(r.window->windowTitle(), QString("VX-20倾角输出软件"));
        QCOMPARE(r.L().SSTab2->tabText(1), QString(" "));
        QCOMPARE(r.L().SSTab1->tabText(2), QString(" "));
        QVERIFY(r.L().Command13->isHidden());
        r.L().SSTab2->setCurrentIndex(1);  // the tab keeps its place and can be selected
        QCOMPARE(r.L().SSTab2->currentIndex(), 1);
    }

    void startUpReportsMissingAndBusyPorts() {
        for (auto [result, text] : {std::pair{OpenResult::NotFound, "串口不存在"},
                                    std::pair{OpenResult::Busy, "串口被占用"}}) {
            QTemporaryDir dir;
            MemorySerialLink link;
            link.SetOpenResult(1, result);
            PortMap ports;
            WallClock clock;
            UserPaths paths(dir.path());
            MainWindow w(true, link, ports, clock, paths);
            w.StartUp();
            QCOMPARE(w.Layout().Label3->text(), QString(text));
            QVERIFY(QDir(dir.path() + "/C/倾角记录数据").exists());
        }
    }

    // Both port frames say why an opening failed in the same words; the chamber's message line
    // ends them with "!". The device goes in the tooltip, the lamp stays dark and the caption
    // "关闭串口", so the next press closes.
    void openFailuresOfBothPorts_data() {
        QTest::addColumn<bool>("chamber");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        const auto rows = {std::pair{OpenResult::NotFound, "串口不存在"},
                           std::pair{OpenResult::Busy, "串口被占用"},
                           std::pair{OpenResult::NoPermission, "无权限打开串口(需加入dialout组)"},
                           std::pair{OpenResult::Other, "串口打开失败"}};
        for (auto [result, text] : rows) {
            const QString t = QString::fromUtf8(text);
            QTest::addRow("sensor %s", text)
                << false << int(result) << t << QStringLiteral("memory: ") + t;
            QTest::addRow("chamber %s", text)
                << true << int(result) << t + "!" << QStringLiteral("温箱 memory: ") + t + "!";
        }
    }

    void openFailuresOfBothPorts() {
        QFETCH(bool, chamber);
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(QString, status);
        Rig r;
        auto& L = r.L();
        MemorySerialLink& link = chamber ? r.chamberLink : r.link;
        QPushButton* button = chamber ? L.Command74 : L.Command1;
        QLabel* line = chamber ? L.Label52 : L.Label3;
        ui::CircleShape* lamp = chamber ? L.Shape5 : L.Shape1;
        const QColor dark = lamp->Color();
        link.SetOpenResult(chamber ? 3 : 1, OpenResult(result));
        button->click();
        QVERIFY(!link.IsOpen());
        QCOMPARE(line->text(), message);
        QCOMPARE(line->toolTip(), QString("memory"));
        QCOMPARE(r.window->StatusText(), status);
        QCOMPARE(lamp->Color(), dark);
        QCOMPARE(button->text(), QString("关闭串口"));
        button->click();  // the closing press tries the number again and says the same
        QCOMPARE(button->text(), QString("打开串口"));
        QCOMPARE(line->text(), message);
    }

    // A lost port whose device comes back but cannot be opened: both frames keep waiting and
    // say why in the same words (without the "!" of a press).
    void lostPortBackWithoutPermission_data() {
        QTest::addColumn<bool>("chamber");
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("name");
        QTest::newRow("sensor") << false << QString("已断开,等待重连…") << QString("串口1");
        QTest::newRow("chamber") << true << QString("串口已断开") << QString("温箱串口3");
    }

    void lostPortBackWithoutPermission() {
        QFETCH(bool, chamber);
        QFETCH(QString, waiting);
        QFETCH(QString, name);
        Rig r;
        auto& L = r.L();
        MemorySerialLink& link = chamber ? r.chamberLink : r.link;
        QPushButton* button = chamber ? L.Command74 : L.Command1;
        QLabel* line = chamber ? L.Label52 : L.Label3;
        button->click();
        QVERIFY(link.IsOpen());
        link.Unplug();
        QCOMPARE(line->text(), waiting);
        QCOMPARE(r.window->StatusText(), name + "已断开, 等待重新连接…");
        link.SetOpenResult(chamber ? 3 : 1, OpenResult::NoPermission);
        link.Replug();
        const QString refused = QStringLiteral("无权限打开串口(需加入dialout组)");
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), refused, 3000);
        QCOMPARE(r.window->StatusText(), name + ": " + refused + ", 继续等待重新连接…");
        QCOMPARE(button->text(), QString("关闭串口"));
        QVERIFY(!link.IsOpen());
    }

    void openCloseStates() {
        Rig r;
        auto& L = r.L();
        const QColor closed = L.Shape1->Color();
        L.Command1->click();
        QCOMPARE(L.Command1->text(), QString("关闭串口"));
        QCOMPARE(L.Shape1->Color(), QColor(Qt::red));
        QCOMPARE(L.Label3->text(), QString());
        QVERIFY(r.link.IsOpen());
        L.Command1->click();
        QCOMPARE(L.Command1->text(), QString("打开串口"));
        QCOMPARE(L.Shape1->Color(), closed);
        QVERIFY(!r.link.IsOpen());

        r.link.SetOpenResult(99, OpenResult::NotFound);
        L.Text1->setText("99");
        L.Command1->click();
        QCOMPARE(L.Label3->text(), QString("串口不存在"));
        QCOMPARE(L.Command1->text(), QString("关闭串口"));
        QCOMPARE(L.Shape1->Color(), closed);
        L.Command1->click();
        QCOMPARE(L.Command1->text(), QString("打开串口"));
        QCOMPARE(L.Label3->text(), QString("串口不存在"));

        L.Text1->setText("0");
        L.Command1->click();
        QCOMPARE(L.Label3->text(), QString("串口不存在"));

        // Editing the number while open leaves the port open on the old number.
        L.Text1->setText("1");
        L.Command1->click();
        L.Command1->click();
        L.Command1->click();
        QVERIFY(r.link.IsOpen());
        L.Text1->setText("4");
        QCOMPARE(L.Command1->text(), QString("打开串口"));
        QVERIFY(r.link.IsOpen());
        QCOMPARE(r.link.OpenedPort(), 1);
        L.Command1->click();  // closes the old port, then opens the new number
        QVERIFY(r.link.IsOpen());
        QCOMPARE(r.link.OpenedPort(), 4);
    }

    void comboSetsRateOnlyForKnownTexts() {
        Rig r;
        r.Open();
        r.L().Combo1->setEditText("19200");
        QCOMPARE(r.link.Settings(), QString("19200,N,8,1"));
        r.L().Combo1->setEditText("1920");
        QCOMPARE(r.link.Settings(), QString("19200,N,8,1"));

        // Typed key by key: no completion turns "1" into "1200", no half-typed number switches.
        r.L().Combo1->setEditText("9600");
        QApplication::setActiveWindow(r.window.get());
        r.L().Combo1->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
        r.L().Combo1->lineEdit()->clear();
        QStringList seen;
        for (QChar c : QString("1920")) {
            QTest::keyClick(r.L().Combo1, c.toLatin1());
            seen.append(r.link.Settings());
        }
        QCOMPARE(r.L().Combo1->currentText(), QString("1920"));
        QCOMPARE(seen, QStringList(4, "9600,N,8,1"));
        QTest::keyClick(r.L().Combo1, '0');
        QCOMPARE(r.link.Settings(), QString("19200,N,8,1"));
    }

    void settingButtonsSendTheirFrames() {
        Rig r;
        r.Open();
        for (int i = 0; i < UserCommandCount; ++i) {
            const UserCommand& c = UserCommandTable[i];
            auto* b = r.window->findChild<QPushButton*>(c.button);
            QVERIFY2(b, c.button);
            QCOMPARE(b->text(), QString(c.caption));
            if (QString(c.caption).contains("0+") || QString(c.caption).contains("0-")) {
                // The four zero-nudge buttons are hidden and disabled in every edition.
                QVERIFY(b->isHidden() && !b->isEnabled());
                continue;
            }
            b->click();
            const auto writes = r.link.TakeWrites();
            QCOMPARE(writes.size(), 1);
            QCOMPARE(writes[0], c.enableCode ? Q(CommandPair(2, c.enableCode, c.opCode))
                                             : Q(CommandFrame(2, c.opCode)));
        }
        r.window->findChild<QPushButton*>("Command16")->click();
        QCOMPARE(r.link.TakeWrites().value(0), QByteArray::fromHex("aaaa050203015e"));
        r.window->findChild<QPushButton*>("Command43")->click();
        QCOMPARE(r.link.TakeWrites().value(0), QByteArray::fromHex("aaaa0502d2022d"));
    }

    void addressFollowsText5() {
        Rig r;
        r.Open();
        struct Case {
            const char* text;
            int address;
        } cases[] = {{"5", 5}, {"2.5", 2}, {"3.5", 4}, {"", 0}, {"300", 0}, {"7", 7}};
        for (const auto& c : cases) {
            r.L().Text5->setText(c.text);
            QTRY_COMPARE_WITH_TIMEOUT(int(r.window->Address().Address()), c.address, 3000);
        }
        r.L().Text5->setText("5");
        QTRY_COMPARE_WITH_TIMEOUT(int(r.window->Address().Address()), 5, 3000);
        r.window->findChild<QPushButton*>("Command34")->click();
        QCOMPARE(r.link.TakeWrites().value(0), QByteArray::fromHex("aaaa0505a001fe"));
    }

    void outputModesSwitchReadersAndTabs() {
        Rig r;
        r.Open();
        r.L().Command12->click();
        QCOMPARE(r.link.TakeWrites().value(0).right(7), QByteArray::fromHex("aaaa0502f0024b"));
        QCOMPARE(r.L().SSTab1->currentIndex(), 1);
        QCOMPARE(r.L().Text2->toPlainText(), QString(" "));
        QVERIFY(!r.window->Timer(2).IsEnabled() && r.window->Timer(3).IsEnabled() &&
                !r.window->Timer(4).IsEnabled());
        r.link.Inject("12345678+12.34 -05.67 T+25\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(r.L().Label16->text(), QString("X角度12.34"), 3000);
        QCOMPARE(r.L().Label17->text(), QString("Y角度-5.67"));

        r.L().Command23->click();
        QCOMPARE(r.link.TakeWrites().value(0).right(7), QByteArray::fromHex("aaaa0502f1024c"));
        QCOMPARE(r.L().SSTab1->currentIndex(), 0);
        QVERIFY(r.window->Timer(2).IsEnabled() && !r.window->Timer(3).IsEnabled() &&
                !r.window->Timer(4).IsEnabled());
    }

    void baudButtonDrainsAtOldRateThenReopens() {
        Rig r;
        r.Open();
        r.L().Command11->click();  // 波特率38400
        QCOMPARE(r.link.Writes().size(), 1);
        QCOMPARE(r.link.Writes()[0].right(7), QByteArray::fromHex("aaaa05023f019a"));
        QCOMPARE(r.link.WriteSettings()[0], QString("9600,N,8,1"));
        QVERIFY(r.link.IsOpen());
        QCOMPARE(r.link.Settings(), QString("38400,N,8,1"));
        QCOMPARE(r.L().Combo1->currentText(), QString("38400"));
        QCOMPARE(r.L().Command1->text(), QString("关闭串口"));
    }

    void addressWriteGoesToTheSensorsCurrentAddress() {
        Rig r;
        r.Open();
        r.window->findChild<QPushButton*>("Command34")->click();  // talk to the sensor at 2
        r.link.TakeWrites();
        r.L().Text5->setText("3");
        QTRY_COMPARE_WITH_TIMEOUT(int(r.window->Address().Address()), 3,
                                  200);  // Timer1 copied it
        r.L().Command24->click();
        const QByteArray w = r.link.TakeWrites().value(0);
        QCOMPARE(w.size(), 15);
        QCOMPARE(w.left(7),
                 Q(CommandFrame(2, EnableAddress)));  // still addressed to the sensor at 2
        QCOMPARE(w.right(8), QByteArray::fromHex("aaaa0603ff03025f"));
        QCOMPARE(int(r.window->Address().Address()), 3);

        r.L().Text5->setText("4");  // the next write re-addresses the sensor now at 3
        r.L().Command24->click();
        QCOMPARE(r.link.TakeWrites().value(0).left(7), Q(CommandFrame(3, EnableAddress)));

        r.L().Text5->setText("2.5");  // halves go to the even neighbour
        r.L().Command24->click();
        QCOMPARE(r.link.TakeWrites().value(0).right(8), Q(AddressFrame(2)));

        r.L().Text5->setText("256");
        r.L().Command24->click();
        QVERIFY(r.link.TakeWrites().isEmpty());
        QCOMPARE(int(r.window->Address().Address()), 2);
    }

    void closedPortSendsNothingAndSaysWhy() {
        Rig r;
        r.window->findChild<QPushButton*>("Command14")->click();
        r.L().Command11->click();
        QVERIFY(r.link.Writes().isEmpty());
        QVERIFY(!r.link.IsOpen());
        QVERIFY(r.window->StatusText().contains("串口未打开"));
    }

    // A temperature run keeps the HEX reader off for hours; its sampling passes feed the live
    // values instead: the followed address's sample, not the last address sampled.
    void runSamplesKeepTheLiveValuesCurrent() {
        Rig r;
        r.Open();
        r.L().Text29->setText("2");
        r.L().Text30->setText("4");
        r.L().Text5->setText("3");
        QTRY_COMPARE_WITH_TIMEOUT(int(r.window->Address().Address()), 3, 2000);
        // Each sensor answers the switch to HEX output with its own reading.
        r.link.responder = [](const QByteArray& w) {
            for (int a = 2; a <= 4; ++a)
                if (w ==
                    Q(CommandPair(static_cast<std::uint8_t>(a), EnableOutputMode, OpHexOutput)))
                    return Q(BuildHexFrame(static_cast<std::uint8_t>(a),
                                           static_cast<std::int16_t>(100 * a + 25),
                                           static_cast<std::int16_t>(-50 * a), 20 + a));
            return QByteArray();
        };
        QList<RunSampleRead> reads;
        QStringList statuses;     // when each address's line is written
        QList<bool> hexReaderOn;  // the run keeps the reader off: it switches it as before
        QObject::connect(&r.window->Run(), &ChamberRun::Sampled, [&](const RunSampleRead& s) {
            reads.append(s);
            statuses.append(r.window->StatusText());
            hexReaderOn.append(r.window->Timer(2).IsEnabled());
        });
        r.L().Command74->click();  // the chamber port: a run waits while either port is away
        QVERIFY(r.chamberLink.IsOpen());
        r.window->Run().Resume({RunState::Sampling, 7, r.dir.filePath("t.txt"), {2, 4}});
        QTRY_VERIFY_WITH_TIMEOUT(reads.size() >= 3, 15000);
        r.window->Run().Stop();
        QCOMPARE(reads[1].address, 3);
        QCOMPARE(reads[1].pass, 7);
        QVERIFY(reads[1].x100.has_value());
        QCOMPARE(r.L().Label7->text(), QString("3"));
        QCOMPARE(r.L().Label10->text(), QString("3.25"));
        QCOMPARE(r.L().Label11->text(), QString("-1.50"));
        QCOMPARE(r.L().Label13->text(), QString("23"));
        QCOMPARE(r.L().Label16->text(), QString("X角度3.25"));
        QCOMPARE(r.L().Label14->text(), QString("温度标定第7轮采样"));
        ui::BubbleLevel expected;
        expected.SetBubbleFromAngles(3.25, -1.5);
        QCOMPARE(r.L().Bubble->Shape3Left(), expected.Shape3Left());
        QCOMPARE(r.L().Bubble->Shape3Top(), expected.Shape3Top());
        // The status line says so from the followed address on, in front of the progress.
        QVERIFY2(!statuses[0].contains("轮采样"), qPrintable(statuses[0]));
        QCOMPARE(statuses[1], QString("温度标定进行中, 显示第7轮采样 (地址3)"));
        QVERIFY2(statuses[2].startsWith("温度标定进行中, 显示第7轮采样 (地址3) | 温度标定: "),
                 qPrintable(statuses[2]));
        QCOMPARE(hexReaderOn, (QList<bool>{false, false, false}));
    }

    void hexFrameUpdatesDisplayAndBubble() {
        Rig r;
        r.Open();
        r.link.Inject(Q(BuildHexFrame(2, 300, 400, 25)));
        QTRY_COMPARE_WITH_TIMEOUT(r.L().Label10->text(), QString("3.00"), 3000);
        QCOMPARE(r.L().Label11->text(), QString("4.00"));
        QCOMPARE(r.L().Label13->text(), QString("25"));
        QCOMPARE(r.L().Label7->text(), QString("2"));
        QCOMPARE(r.L().Label14->text(), QString("数据校验正确"));
        QCOMPARE(r.L().Label16->text(), QString("X角度3.00"));
        QCOMPARE(r.L().Label31->text(), QString("5.003"));

        Bytes bad = BuildHexFrame(2, 9000, 0, 25);
        bad[11] ^= 1;
        r.link.Inject(Q(bad));
        QTRY_COMPARE_WITH_TIMEOUT(r.L().Label10->text(), QString("90.00"), 3000);
        QCOMPARE(r.L().Label14->text(), QString("数据校验错误"));
        auto* b = r.L().Bubble;
        // At 90 degrees on X the bubble's centre sits on the top of the rim.
        QCOMPARE(b->Shape3Top() + 90.0f, b->Shape2Top());
        QCOMPARE(b->Shape3Left() + 90.0f, b->Shape2Left() + b->Shape2Width() / 2);

        // The tilt check: the next frame's combined tilt, free format; nothing for 0/0.
        r.window->Tilt().Arm();
        r.link.Inject(Q(BuildHexFrame(2, 0, 500, 25)));
        QTRY_VERIFY_WITH_TIMEOUT(r.L().Label36->text().startsWith(" 4.999998"), 3000);
        QCOMPARE(r.L().Label31->text(), QString("5.000"));
        r.window->Tilt().Arm();
        r.link.Inject(Q(BuildHexFrame(2, 0, 0, 25)));
        QTRY_COMPARE_WITH_TIMEOUT(r.L().Label11->text(), QString("0.00"), 3000);
        QCOMPARE(r.L().Label36->text(), QString());
        QCOMPARE(r.L().Label31->text(), QString("5.000"));  // keeps its last text
    }

    // Frames that pile up while the window is busy are all taken in one tick: each is counted
    // and recorded, but the labels are updated at most once now and once at the end of the
    // screen refresh, and end on the newest, not once a frame.
    void aBurstOfFramesIsRecordedWholeAndShownOncePerRefresh() {
        Rig r;
        r.Open();
        r.L().Text14->setText("C:\\倾角记录数据\\burst.txt");
        r.L().Command52->click();
        // Well apart from any frame before, so the first of the burst is shown at once.
        QTest::qWait(2 * r.window->Display().RefreshIntervalMs());
        int updates = 0;
        QObject::connect(&r.window->Display(), &ui::LiveDisplay::FrameShown, [&] { ++updates; });
        int label10Changes = 0;
        const long long shown0 = r.window->Display().FramesShown();
        // Five frames that came 5 ms apart (separate reads), all waiting at the next tick.
        const qint64 now = SteadyEpochUs();
        for (int i = 0; i < 5; ++i)
            r.link.InjectAt(Q(BuildHexFrame(2, static_cast<std::int16_t>(100 * (i + 1)), -50, 25)),
                            now - (5 - i) * 5000);
        QString lastSeen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (r.L().Label10->text() != lastSeen)
                ++label10Changes, lastSeen = r.L().Label10->text();
        });
        lastSeen = r.L().Label10->text();
        watch.start(0);
        QTRY_COMPARE_WITH_TIMEOUT(r.window->Display().FramesShown() - shown0, 5LL, 3000);
        watch.stop();
        QCOMPARE(updates, 2);
        QVERIFY2(label10Changes <= 2, qPrintable(QString::number(label10Changes)));
        QCOMPARE(r.L().Label10->text(), QString("5.00"));
        QCOMPARE(r.L().Label16->text(), QString("X角度5.00"));
        r.L().Command53->click();
        QFile f(r.dir.path() + "/C/倾角记录数据/burst.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\r\n1.00          -0.50         25\r\n"
                                         "2.00          -0.50         25\r\n"
                                         "3.00          -0.50         25\r\n"
                                         "4.00          -0.50         25\r\n"
                                         "5.00          -0.50         25\r\n"));
    }

    void recordingButtonsWriteAndReportFailures() {
        Rig r;
        r.Open();
        r.L().Text14->setText("C:\\倾角记录数据\\run.txt");
        r.L().Command52->click();
        QVERIFY(r.window->StatusText().contains(r.dir.path() + "/C/倾角记录数据/run.txt"));
        r.link.Inject(Q(BuildHexFrame(2, 123, -50, 25)));
        QTRY_COMPARE_WITH_TIMEOUT(r.L().Label10->text(), QString("1.23"), 3000);
        r.L().Command53->click();
        r.link.Inject(Q(BuildHexFrame(2, 500, -50, 25)));
        QTRY_COMPARE_WITH_TIMEOUT(r.L().Label10->text(), QString("5.00"), 3000);
        QFile f(r.dir.path() + "/C/倾角记录数据/run.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\r\n1.23          -0.50         25\r\n"));

        r.L().Text14->setText("C:\\倾角记录数据\\");  // the default names only the folder
        r.L().Command52->click();
        QVERIFY(!r.window->RecorderRef().State().ContinuousRecordOn);
        QVERIFY(r.window->StatusText().contains("文件名"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
