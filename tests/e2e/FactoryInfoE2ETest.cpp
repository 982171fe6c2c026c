// The factory information through the real window against the simulated sensor on a
// pseudo-terminal: a code composed in Form3 by typing and clicking, confirmed, written into
// the sensor, read back and shown in Form3 for viewing; a sensor without a code opens an
// empty composer whose close box hands nothing over.
//
// TILTLINK_E2E_SHOTS=<folder> saves pictures of Form3 composing and viewing, to look at.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "EventLoopWait.h"
#include "Form3.h"
#include "SimWindowRig.h"
#include "Typing.h"

using namespace tiltlink;
using namespace tiltlink::testing;

class FactoryInfoE2ETest : public QObject {
    Q_OBJECT

    std::unique_ptr<SimWindowRig> r;
    ScriptedOperator op;

    // The composer window on screen; a closed one may wait for its deletion a little longer.
    ui::Form3* Composer() {
        for (ui::Form3* f : r->window->findChildren<ui::Form3*>("Form3"))
            if (f->isVisible()) return f;
        return nullptr;
    }
    void Shot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("TILTLINK_E2E_SHOTS");
        if (!dir.isEmpty()) QVERIFY(w->grab().save(dir + "/" + name + ".png"));
    }
    static QString Today() { return QDate::currentDate().toString("yy-MM-dd"); }

  private slots:
    void init() {
        r = std::make_unique<SimWindowRig>(
            std::initializer_list<std::pair<std::uint8_t, std::uint32_t>>{{2, 0}});
        QVERIFY(r->started);
        QVERIFY(r->OpenAsOperator(op));
        // The operator quiets the sensor first: a streaming sensor's frames would come in
        // front of the reply.
        r->L().Command34->click();
        WAIT_VERIFY(!r->bus.State(2)->continuous, 2000);
        Spin(100);  // the one reading of single output reaches the HEX reader
        r->L().SSTab2->setCurrentIndex(1);
        r->L().SSTab3->setCurrentIndex(4);
    }
    void cleanup() { r.reset(); }

    void composeWriteAndReadBack() {
        auto& L = r->L();
        L.Command10->click();
        ui::Form3* f = Composer();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->Command1->text(), QString("确定"));
        QVERIFY(f->SSTab1->isEnabled());
        QCOMPARE(f->Text3->text(), QString("qv386-232-60"));
        QCOMPARE(f->Text1->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        // No customer chosen yet: the code is one letter short.
        QCOMPARE(f->Label6->text(), "qv386-NEBOTTSKS" + Today() + " ");

        Type(f->Text3, "KB417-2024");
        Type(f->Text2, "42");
        for (const char* name : {"Option1", "Option7", "Option12", "Option15", "Option18",
                                 "Option22", "Option25", "Option31", "Option36", "Option40"})
            f->Option(name)->click();
        f->Option44->click();
        const QString code = "KB417-PMFANAFAAH" + Today() + "042F";
        QCOMPARE(f->Label6->text(), code);
        Shot(f, "form3_composing");

        f->Command1->click();
        WAIT_VERIFY(!Composer(), 2000);
        QCOMPARE(L.Label30->text(), code);

        L.Command9->click();
        WAIT_COMPARE(QString::fromLatin1(r->bus.State(2)->productCode), code, 2000);
        QVERIFY(op.asked.isEmpty());

        L.Label30->setText("x");
        L.Command7->click();  // returns once the reply has been read
        QCOMPARE(L.Label30->text(), code);
        f = Composer();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->Command1->text(), QString("关闭"));
        QVERIFY(!f->SSTab1->isEnabled());
        QVERIFY(f->Command1->isEnabled());
        QCOMPARE(f->Text3->text(), QString("KB417-"));
        QCOMPARE(f->Text1->text(), Today());
        QCOMPARE(f->Text2->text(), QString("042"));
        for (const char* name :
             {"Option1", "Option7", "Option12", "Option15", "Option18", "Option22", "Option25",
              "Option31", "Option36", "Option40", "Option44"})
            QVERIFY2(f->Option(name)->isChecked(), name);
        QVERIFY(!f->Option("Option4")->isChecked());
        QCOMPARE(f->Label6->text(), code);
        // The readers as before the read: the ASCII reader does not run beside the HEX reader.
        QVERIFY(r->window->Timer(2).IsEnabled());
        QVERIFY(!r->window->Timer(3).IsEnabled());
        Shot(f, "form3_viewing");

        f->Command1->click();  // "关闭" hands the recomposed code over
        WAIT_VERIFY(!Composer(), 2000);
        QCOMPARE(L.Label30->text(), code);
    }

    void sensorWithoutCode() {
        auto& L = r->L();
        L.Command9->click();  // nothing composed yet
        QCOMPARE(L.Label30->text(), QString("请输入工厂信息!"));
        L.Command7->click();
        QCOMPARE(L.Label30->text(), QString());
        ui::Form3* f = Composer();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->Text3->text(), QString());
        QCOMPARE(f->Text2->text(), QString());
        QVERIFY(f->Option("Option4")->isChecked());  // the options as loaded
        QCOMPARE(f->Label6->text(), Today());
        f->close();  // the close box
        WAIT_VERIFY(!Composer(), 2000);
        QCOMPARE(L.Label30->text(), QString());
        L.Command9->click();
        QCOMPARE(L.Label30->text(), QString("请输入工厂信息!"));
        QVERIFY(r->bus.State(2)->productCode.empty());
    }
};

QTEST_MAIN(FactoryInfoE2ETest)
#include "FactoryInfoE2ETest.moc"
