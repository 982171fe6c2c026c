// The calibration tabs of the real main window bound to their flows, with a scripted sensor
// behind an in-memory port and scripted answers to the dialogs: what the labels and buttons
// show after a flow, and the state the window is left in. The flows' own tables of main and
// failure paths run without a window (calib_flows).
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <bit>
#include <cstdlib>

#include "ByteText.h"
#include "CalibrationPanels.h"
#include "Form1Layout.h"
#include "Frames.h"
#include "MainWindow.h"
#include "OpCodes.h"
#include "RecordFixtures.h"

using namespace tiltlink;

using testing::Q;

struct Rig {
    Rig() : paths(dir.path()) {
        link.responder = [this](const QByteArray& w) {
            received.append(w);
            if (w.endsWith(Q(CommandFrame(2, OpStatusQuery))) && !replies.isEmpty())
                return replies.takeFirst();
            return QByteArray();
        };
        window = std::make_unique<ui::MainWindow>(true, link, ports, clock, paths);
        window->SetOperator(op);
        window->show();
        window->StartUp();
        if (!QTest::qWaitFor([this] { return window->Address().Address() == 2; }, 2000))
            qWarning("the address timer did not tick");
        L().Command1->click();
        received.clear();
    }
    ui::Form1Layout& L() { return window->Layout(); }
    bool Sent(const QByteArray& bytes) const { return received.contains(bytes); }
    bool SentBlockOfSize(int n) const {
        for (const auto& w : received)
            if (w.size() == n) return true;
        return false;
    }
    QTemporaryDir dir;
    MemorySerialLink link;
    PortMap ports;
    WallClock clock;
    UserPaths paths;
    ScriptedOperator op;
    QList<QByteArray> replies;
    QList<QByteArray> received;
    std::unique_ptr<ui::MainWindow> window;
};

static const QByteArray Ready = QByteArray::fromHex("aa000000");

class CalibrationFlowsTest : public QObject {
    Q_OBJECT
  private slots:
    void certificateHoldsTheDownloadedCoefficients() {
        // An orthogonal calibration through the window, then "生成证书": the CSV holds the
        // coefficients as they were sent, to the last digit, and the PDF is written.
        Rig r;
        r.replies = {Ready, Ready};
        const QString file = r.dir.path() + "/o.txt";
        QVERIFY(CreateFileWith(file, QByteArray::fromStdString(testing::IdealOrthogonalFile()))
                    .isEmpty());
        r.op.files = {file};
        // The operator closes the figure once it is up (bounded: the test gives up after 5 s).
        QTimer closer;
        QElapsedTimer since;
        since.start();
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!r.window->FigureWindows().isEmpty() || since.elapsed() > 5000)
                r.L().Command81[1]->click();
        });
        closer.start(50);
        r.L().Command55->click();
        QVERIFY(r.SentBlockOfSize(60));
        QByteArray block;
        for (const auto& w : r.received)
            if (w.size() == 60) block = w;
        const auto files = r.window->MakeCertificate();
        QVERIFY(files.has_value());
        QVERIFY2(files->first().contains("/证书/无产品编码/2号-"), qPrintable(files->first()));
        // TILTLINK_E2E_SHOTS=<folder> keeps a copy of the certificate to look at.
        if (const QString keep = qEnvironmentVariable("TILTLINK_E2E_SHOTS"); !keep.isEmpty())
            QFile::copy(files->at(0), keep + "/certificate.pdf");
        QFile pdf(files->at(0)), csv(files->at(1));
        QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-" && pdf.size() > 1000);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n");
        QVERIFY(lines.contains("传感器,地址,2"));
        // The ten values of the block: little-endian single precision from byte 17 (after the
        // enabling frame and the block head).
        for (int i = 0; i < 10; ++i) {
            float sent;
            std::memcpy(&sent, block.constData() + 17 + 4 * i, 4);
            const QString prefix = QString("正交标定,系数%1,").arg(i + 1);
            const auto it = std::find_if(lines.begin(), lines.end(),
                                         [&](const QString& l) { return l.startsWith(prefix); });
            QVERIFY2(it != lines.end(), qPrintable(prefix));
            // Bit for bit: QCOMPARE of floats would allow a last digit off.
            const float back = std::strtof(it->mid(prefix.size()).toLatin1().constData(), nullptr);
            QCOMPARE(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(sent));
        }
        QVERIFY(lines.contains(QRegularExpression("正交标定,补偿后最大偏差\\(度\\),-?[0-9.e+-]+")));
    }

    void orthogonalFileCreationThroughTheButton() {
        // The failure table of the preparation runs on the flow (calib_flows); here the
        // button's binding and what the window shows afterwards.
        Rig r;
        r.replies = {Ready, Ready};
        const QString file = r.dir.path() + "/ortho.txt";
        r.op.files = {file};
        r.L().Command56->click();
        QCOMPARE(r.op.Messages(),
                 (QStringList{"2号倾角可以正交标定!", " 正交文件" + file + "创建成功!"}));
        QVERIFY(QFile::exists(file));
        QVERIFY(r.window->Timer(1).IsEnabled());
        QVERIFY(r.Sent(Q(CommandFrame(2, OpContinuousOutput))));
    }

    void orthogonalCompensationFailures_data() {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<int>("dialog");  // 0 cancelled, 1 a file that is not an orthogonal record
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("preparation abandoned") << QList<QByteArray>{QByteArray::fromHex("00000000")}
                                               << 1 << QStringList{"2号地址倾角请先做精度标定!"};
        QTest::newRow("dialog cancelled")
            << QList<QByteArray>{Ready, Ready} << 0 << QStringList{"2号倾角可以正交标定!"};
        QTest::newRow("component failure")
            << QList<QByteArray>{Ready, Ready} << 1 << QStringList{"2号倾角可以正交标定!"};
    }
    void orthogonalCompensationFailures() {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(int, dialog);
        QFETCH(QStringList, messages);
        Rig r;
        r.replies = replies;
        const QString file = r.dir.path() + "/bad.txt";
        QVERIFY(
            CreateFileWith(file, "\r\n2  X  0.10  Y  0.20\r\n").isEmpty());  // far too few records
        if (dialog) r.op.files = {file};
        r.L().Command55->click();
        QCOMPARE(r.op.Messages(), messages);
        QCOMPARE(r.L().Label36->text(), QString("调用控件错误,请检查数据!"));
        QVERIFY(!r.SentBlockOfSize(60));  // nothing downloaded
        QVERIFY(!r.window->Timer(1).IsEnabled());
        QVERIFY(!r.Sent(Q(CommandFrame(2, OpContinuousOutput))));
        QVERIFY(!r.window->Figures().IsOpen());
    }

    void recordButtonCaptionsAndLines() {
        Rig r;
        r.window->Dialogs().Remember(CommonDialog::Orthogonal, r.dir.path() + "/o.txt");
        const char* captions[] = {"记录零面数据2", "记录左侧面数据1", "记录左侧面数据2",
                                  "记录斜面数据1", "记录斜面数据2"};
        for (const char* c : captions) {
            r.L().Command54->click();
            QCOMPARE(r.L().Command54->text(), QString(c));
        }
        QCOMPARE(r.window->RecorderRef().State().OrthoFaceIndex, 5);
        r.link.Inject(Q(BuildHexFrame(2, 123, -50, 25)));
        QTRY_VERIFY_WITH_TIMEOUT(!r.window->RecorderRef().State().OrthoRecordPending, 3000);
        QFile f(r.dir.path() + "/o.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("6  X  1.23  Y  -0.50\r\n"));  // the fifth press writes 6
    }

    void cancelButtonsSendWithoutQuestions() {
        Rig r;
        r.L().Command65->click();
        r.L().Command73->click();
        QCOMPARE(r.received,
                 (QList<QByteArray>{Q(CommandPair(2, EnableOrthogonal, OpCancelOrthogonal)),
                                    Q(CommandPair(2, EnablePrecision, OpCancelZero))}));
        QVERIFY(r.op.asked.isEmpty());
    }

    void precisionFailures() {
        Rig r;
        // A cancelled dialog ends the compensation before anything is sent.
        r.L().Command45->click();
        QVERIFY(r.received.isEmpty());
        QCOMPARE(r.L().Label35->text(), QString(" "));

        // A file the component cannot use: back in HEX output, a message, nothing downloaded.
        const QString file = r.dir.path() + "/p.txt";
        QVERIFY(CreateFileWith(file, "\r\n 1            $ACC,0.1\r\n").isEmpty());
        r.L().Command57->click();
        QCOMPARE(r.L().SSTab1->currentIndex(), 2);
        r.op.files = {file};
        r.L().Command45->click();
        QCOMPARE(r.op.Messages().size(), 1);
        QVERIFY(r.op.Messages()[0].startsWith("精度标定计算失败,没有下载系数"));
        QVERIFY(r.Sent(Q(CommandPair(2, EnableOutputMode, OpHexOutput))));
        QVERIFY(!r.SentBlockOfSize(124));
        QCOMPARE(r.L().SSTab1->currentIndex(), 0);
        QVERIFY(r.window->Timer(2).IsEnabled() && !r.window->Timer(4).IsEnabled());

        // "关图 " with no calibration waiting does nothing visible.
        r.L().Command81[0]->click();
        QVERIFY(!r.window->Figures().IsOpen());
    }

    // A success shows the figures and the verdict; a failure after it clears them, so the
    // previous sensor's result never stands beside a failed run, and its message says why.
    void failureAfterSuccessClearsTheResultFields() {
        Rig r;
        r.replies = {Ready, Ready, Ready, Ready};
        const QString good = r.dir.path() + "/p.txt", bad = r.dir.path() + "/bad.txt";
        const QString goodO = r.dir.path() + "/o.txt", badO = r.dir.path() + "/badO.txt";
        QVERIFY(CreateFileWith(good, QByteArray::fromStdString(
                                         testing::IdealPrecisionFile(-90, 90, 5)))
                    .isEmpty());
        QVERIFY(CreateFileWith(bad, "\r\n 1            $ACC,0.1\r\n").isEmpty());
        QVERIFY(CreateFileWith(goodO, QByteArray::fromStdString(testing::IdealOrthogonalFile()))
                    .isEmpty());
        QVERIFY(CreateFileWith(badO, "\r\n2  X  0.10  Y  0.20\r\n").isEmpty());
        QTimer closer;
        QElapsedTimer since;
        since.start();
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (r.window->Figures().IsOpen() &&
                (!r.window->FigureWindows().isEmpty() || since.elapsed() > 5000))
                r.L().Command81[0]->click();  // either close-figure button ends the wait
        });
        closer.start(50);

        r.op.files = {good};
        r.L().Command45->click();
        QVERIFY(!r.L().Label22->text().isEmpty());
        QVERIFY2(r.L().PrecisionVerdict->text().startsWith("合格  补偿后最大角度误差 "),
                 qPrintable(r.L().PrecisionVerdict->text()));
        // TILTLINK_E2E_SHOTS=<folder> keeps pictures of the tabs with their results.
        const QString keep = qEnvironmentVariable("TILTLINK_E2E_SHOTS");
        if (!keep.isEmpty()) r.L().Frame2->grab().save(keep + "/frame2-result.png");
        r.op.files = {bad};
        r.L().Command45->click();
        QCOMPARE(r.op.Messages().last(),
                 QString("精度标定计算失败,没有下载系数: 找到0条可用记录,需要74条(X、Y各37个位置),"
                         "另有1条记录没有完整数据"));
        for (QLabel* l : {r.L().Label21, r.L().Label22, r.L().PrecisionVerdict})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName() + ": " + l->text()));

        r.op.files = {goodO};
        r.L().Command55->click();
        QVERIFY(!r.L().Label40->text().isEmpty());
        QVERIFY(r.L().OrthogonalVerdict->text().startsWith("合格  "));
        if (!keep.isEmpty()) {
            r.L().SSTab3->setCurrentIndex(2);
            r.L().Frame3->grab().save(keep + "/frame3-result.png");
            // The temperature tab's result fields with texts as long as a result's.
            r.L().SSTab3->setCurrentIndex(1);
            r.L().TemperatureResult->setText("补偿前0.3610° 补偿后0.0025°");
            r.L().TemperatureVerdict->setText("不合格");
            r.L().Frame8->grab().save(keep + "/frame8-result.png");
            r.L().TemperatureResult->clear();
            r.L().TemperatureVerdict->clear();
        }
        r.op.files = {badO};
        r.L().Command55->click();
        QCOMPARE(r.L().Label36->text(), QString("调用控件错误,请检查数据!"));
        QVERIFY2(r.window->StatusText().startsWith("正交标定计算失败,没有下载系数: 缺少记录3"),
                 qPrintable(r.window->StatusText()));
        for (QLabel* l : {r.L().Label37, r.L().Label38, r.L().Label39, r.L().Label40,
                          r.L().OrthogonalVerdict})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName() + ": " + l->text()));
    }

    void precisionFileCreationResetsTheCount() {
        Rig r;
        const QString file = r.dir.path() + "/p.txt";
        r.op.files = {file};
        r.L().Command51->click();
        r.L().Command49->click();
        r.L().Command49->click();
        QCOMPARE(r.L().Command49->text(), QString("记录加速度2"));
        r.op.files = {file};
        r.L().Command51->click();
        QCOMPARE(r.L().Command49->text(),
                 QString("记录加速度2"));  // the caption waits for the next press
        r.L().Command49->click();
        QCOMPARE(r.L().Command49->text(), QString("记录加速度1"));
    }
};

QTEST_MAIN(CalibrationFlowsTest)
#include "CalibrationFlowsTest.moc"
