// The product code rules and the composer's state without any widget: composing, the number
// pattern, taking a read code apart into the fields and options, and the composer's states
// (not loaded, composing, viewing) with the members that outlive the window.
#include <QtTest>

#include "ProductCode.h"
#include "ProductComposer.h"

using namespace tiltlink;

namespace {

const QDate March5th2012(2012, 3, 5);

// Index of a group by its caption, and of an option by its layout name.
int Group(const char* caption) {
    for (std::size_t g = 0; g < OptionGroups.size(); ++g)
        if (QString::fromUtf8(OptionGroups[g].caption) == QString::fromUtf8(caption))
            return static_cast<int>(g);
    qFatal("no group %s", caption);
}
std::pair<int, int> Option(const char* name) {
    for (std::size_t g = 0; g < OptionGroups.size(); ++g)
        for (std::size_t o = 0; o < OptionGroups[g].options.size(); ++o)
            if (QLatin1String(OptionGroups[g].options[o].name) == QLatin1String(name))
                return {static_cast<int>(g), static_cast<int>(o)};
    qFatal("no option %s", name);
}
// The selected option's layout name of every group, "-" for none, in window order.
QString Selections(const ProductComposer& c) {
    QStringList out;
    for (std::size_t g = 0; g < OptionGroups.size(); ++g) {
        const int s = c.Selected()[g];
        out << (s < 0 ? QStringLiteral("-")
                      : QString::fromLatin1(
                            OptionGroups[g].options[static_cast<std::size_t>(s)].name));
    }
    return out.join(' ');
}
// The ten letters in code order.
QString Letters(const ProductCodeFields& f) {
    QStringList out;
    for (const LetterMember m : CodeLetters) out << ((f.*m).isEmpty() ? QStringLiteral("_") : f.*m);
    return out.join(QString());
}

const QString LoadSelections = QStringLiteral(
    "Option4 Option14 Option17 Option19 Option35 Option5 Option24 Option9 Option32 -");

}  // namespace

class ProductCodeTest : public QObject {
    Q_OBJECT
  private slots:
    void optionTable() {
        // Every group's letters are distinct and its member is one of the ten letters once.
        QSet<int> letters;
        for (const auto& g : OptionGroups) {
            QSet<char> seen;
            int atLoad = 0;
            for (const auto& o : g.options) {
                if (o.letter) QVERIFY2(!seen.contains(o.letter), g.caption);
                seen.insert(o.letter);
                atLoad += o.atLoad;
            }
            QCOMPARE(atLoad, QString::fromUtf8(g.caption) == "客户" ? 0 : 1);
        }
        for (int i = 0; i < 10; ++i) letters.insert(GroupOfLetter(i));
        QCOMPARE(letters.size(), 10);
        QVERIFY(!letters.contains(-1));
    }

    void modelPart_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("part");
        QTest::newRow("default") << "qv386-232-60"
                                 << "qv386-";
        QTest::newRow("no dash") << "qv386"
                                 << "";
        QTest::newRow("dash first") << "-232"
                                    << "-";
        QTest::newRow("empty") << ""
                               << "";
    }
    void modelPart() {
        QFETCH(QString, box);
        QFETCH(QString, part);
        QCOMPARE(ModelPart(box), part);
    }

    void numberPattern_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("7") << "7"
                           << "007";
        QTest::newRow("1234") << "1234"
                              << "1234";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("zero") << "0"
                              << "000";
        QTest::newRow("already padded") << "007"
                                        << "007";
        QTest::newRow("blanks around") << " 42 "
                                       << "042";
        QTest::newRow("fraction rounds") << "6.6"
                                         << "007";
        QTest::newRow("half away from zero") << "2.5"
                                             << "003";
        QTest::newRow("negative") << "-7"
                                  << "-007";
        QTest::newRow("exponent") << "1E3"
                                  << "1000";
        QTest::newRow("not a number") << "abc"
                                      << "abc";
        QTest::newRow("number then text") << "7a"
                                          << "7a";
        QTest::newRow("Chinese") << "七"
                                 << "七";
    }
    void numberPattern() {
        QFETCH(QString, text);
        QFETCH(QString, formatted);
        QCOMPARE(FormatNumber000(text), formatted);
    }

    void compose_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("customer");  // option name, "" for none
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("repair");
        QTest::addColumn<QString>("code");
        QTest::newRow("the example") << "qv386-232-60"
                                     << "Option38"
                                     << "7" << false << "qv386-NEBOTTSKSS12-03-05007 ";
        QTest::newRow("no customer yet: one shorter")
            << "qv386-232-60"
            << ""
            << "7" << false << "qv386-NEBOTTSKS12-03-05007 ";
        QTest::newRow("model without dash") << "qv386"
                                            << "Option39"
                                            << "7" << false << "NEBOTTSKSX12-03-05007 ";
        QTest::newRow("four-digit number, repaired")
            << "TL-1"
            << "Option41"
            << "1234" << true << "TL-NEBOTTSKSZ12-03-051234F";
        QTest::newRow("empty number adds nothing") << "qv386-"
                                                   << "Option43"
                                                   << "" << false << "qv386-NEBOTTSKSL12-03-05 ";
    }
    void compose() {
        QFETCH(QString, model);
        QFETCH(QString, customer);
        QFETCH(QString, number);
        QFETCH(bool, repair);
        QFETCH(QString, code);
        ProductComposer c([] { return March5th2012; });
        c.OpenComposer();
        c.SetModelBox(model);
        c.SetNumberBox(number);
        if (!customer.isEmpty()) {
            const auto [g, o] = Option(customer.toLatin1().constData());
            c.Select(g, o);
        }
        if (repair) c.SelectRepair();
        c.Refresh();
        QCOMPARE(c.Display(), code);
        QCOMPARE(c.Fields().xinghao, ModelPart(model));
        QCOMPARE(c.Fields().bianhao, number);
        if (QTest::currentDataTag() == QLatin1String("the example")) QCOMPARE(code.size(), 28);
    }

    void everyOptionStoresItsLetter() {
        ProductComposer c([] { return March5th2012; });
        c.OpenComposer();
        for (std::size_t g = 0; g < OptionGroups.size(); ++g) {
            const auto& group = OptionGroups[g];
            for (std::size_t o = 0; o < group.options.size(); ++o) {
                const QString before = c.Fields().*group.member;
                c.Select(static_cast<int>(g), static_cast<int>(o));
                QCOMPARE(c.Selected()[g], static_cast<int>(o));
                const char letter = group.options[o].letter;
                // "其他" stores nothing: the customer letter chosen before stays.
                QCOMPARE(c.Fields().*group.member, letter ? QString(QLatin1Char(letter)) : before);
            }
        }
        QCOMPARE(c.Fields().khdm, QString("L"));  // Option43 came before Option42
    }

    // A read code taken apart into the fields, the boxes and the options.
    void loadProductCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("letters");  // "_" for an empty letter
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("fanxiu");
        QTest::addColumn<bool>("repair");
        QTest::addColumn<QString>("selections");
        QTest::addColumn<QString>("recomposed");  // on 2024-06-01
        QTest::newRow("a whole code")
            << "qv386-MCAATFTHDS12-03-05007 "
            << "qv386-"
            << "MCAATFTHDS"
            << "12-03-05"
            << "007"
            << " " << false
            << "Option2 Option15 Option17 Option21 Option37 Option6 Option26 Option8 Option29 "
               "Option38"
            << "qv386-MCAATFTHDS24-06-01007 ";
        QTest::newRow("repaired") << "TL-NEBOTTSKSX12-03-05042F"
                                  << "TL-"
                                  << "NEBOTTSKSX"
                                  << "12-03-05"
                                  << "042"
                                  << "F" << true << QString(LoadSelections).replace("-", "Option39")
                                  << "TL-NEBOTTSKSX24-06-01042F";
        QTest::newRow("no dash: the first ten characters are the letters")
            << "NEBOTTSKSH120305007F"
            << ""
            << "NEBOTTSKSH"
            << "12030500"
            << "7F"
            << "" << false << QString(LoadSelections).replace("-", "Option40")
            << "NEBOTTSKSH24-06-017F";
        // Composed from a model box without a dash: the date's first dash ends the model.
        QTest::newRow("no model: the date's dash is taken for the model's")
            << "NEBOTTSKSH12-03-05007 "
            << "NEBOTTSKSH12-"
            << "03-05007 _"
            << ""
            << ""
            << "" << false << LoadSelections << "NEBOTTSKSH12-03-05007 24-06-01";
        // Composed while no customer was chosen: everything after the letters is one late.
        QTest::newRow("no customer letter")
            << "qv386-NEBOTTSKS12-03-05007 "
            << "qv386-"
            << "NEBOTTSKS1"
            << "2-03-050"
            << "07 "
            << "" << false << LoadSelections << "qv386-NEBOTTSKS124-06-01007";
        QTest::newRow("letters no option has")
            << "X-QQQQQQQQQQ12-03-05007 "
            << "X-"
            << "QQQQQQQQQQ"
            << "12-03-05"
            << "007"
            << " " << false << LoadSelections << "X-QQQQQQQQQQ24-06-01007 ";
        QTest::newRow("empty code (reply $$)") << ""
                                               << ""
                                               << "__________"
                                               << ""
                                               << ""
                                               << "" << false << LoadSelections << "24-06-01";
        QTest::newRow("short code") << "AB-NE"
                                    << "AB-"
                                    << "NE________"
                                    << ""
                                    << ""
                                    << "" << false << LoadSelections << "AB-NE24-06-01";
    }
    void loadProductCode() {
        QFETCH(QString, text);
        QFETCH(QString, model);
        QFETCH(QString, letters);
        QFETCH(QString, date);
        QFETCH(QString, number);
        QFETCH(QString, fanxiu);
        QFETCH(bool, repair);
        QFETCH(QString, selections);
        QFETCH(QString, recomposed);
        ProductComposer c([] { return QDate(2024, 6, 1); });
        c.LoadProductCode(text);
        QVERIFY(c.Loaded());
        QCOMPARE(c.Display(), text);
        QCOMPARE(c.ModelBox(), model);
        QCOMPARE(c.Fields().xinghao, model);
        QCOMPARE(Letters(c.Fields()), letters);
        QCOMPARE(c.DateBox(), date);
        QCOMPARE(c.NumberBox(), number);
        QCOMPARE(c.Fields().fanxiu, fanxiu);
        QCOMPARE(c.Repair(), repair);
        QCOMPARE(Selections(c), selections);
        QCOMPARE(c.ConfirmCaption(), QString("关闭"));
        QVERIFY(!c.PanelEnabled());
        c.Refresh();
        QCOMPARE(c.Display(), recomposed);
    }

    // A second read into the open composer: letters that match nothing and a missing repair
    // mark leave the selections of the first read.
    void loadIntoLoadedComposerKeepsUnmatchedSelections() {
        ProductComposer c([] { return March5th2012; });
        c.LoadProductCode("qv386-PCAATFTHDS12-03-05007F");
        c.LoadProductCode("qv386-?");
        QCOMPARE(c.Fields().cpdj, QString("?"));
        QCOMPARE(Selections(c).section(' ', 0, 0), QString("Option1"));  // still 军品 P
        QCOMPARE(c.Fields().gzwd, QString());
        QCOMPARE(c.Selected()[static_cast<std::size_t>(Group("工作温度"))],
                 Option("Option6").second);
        QVERIFY(c.Repair());  // no repair character: Option44 as it was
        QCOMPARE(c.Fields().fanxiu, QString());
        c.LoadProductCode("qv386-PCAATFTHDS12-03-05007 ");
        QVERIFY(!c.Repair());  // a space clears it
    }

    void states() {
        ProductComposer c([] { return March5th2012; });
        QVERIFY(!c.Loaded());
        c.OpenComposer();
        QCOMPARE(c.ConfirmCaption(), QString("确定"));
        QVERIFY(c.PanelEnabled());
        QCOMPARE(c.ModelBox(), QString("qv386-232-60"));
        QCOMPARE(c.DateBox(), QString("2012-03-05"));
        QCOMPARE(c.NumberBox(), QString());
        QCOMPARE(Selections(c), LoadSelections);
        QVERIFY(!c.Repair());
        // Reading into a composing window turns it into a viewing one; opening it for
        // composing again recaptions it but the panel stays disabled until it is unloaded.
        c.LoadProductCode("qv386-NEBOTTSKSS12-03-05007F");
        c.OpenComposer();
        QCOMPARE(c.ConfirmCaption(), QString("确定"));
        QVERIFY(!c.PanelEnabled());
        QCOMPARE(c.Confirm(), QString("qv386-NEBOTTSKSS12-03-05007F"));
        QVERIFY(!c.Loaded());
        // Loading again: defaults, panel enabled, repair cleared, the customer letter kept with
        // no customer option selected.
        c.OpenComposer();
        QVERIFY(c.PanelEnabled());
        QVERIFY(!c.Repair());
        QCOMPARE(Selections(c), LoadSelections);
        QCOMPARE(c.Fields().khdm, QString("S"));
        QCOMPARE(c.ModelBox(), QString("qv386-232-60"));
        c.Refresh();
        QCOMPARE(c.Display(), QString("qv386-NEBOTTSKSS12-03-05 "));
        // The close box unloads too; what was typed into the boxes is gone with the window.
        c.SetModelBox("AB-");
        c.Close();
        QVERIFY(!c.Loaded());
        c.Refresh();  // nothing happens while unloaded
        QCOMPARE(c.Display(), QString("qv386-NEBOTTSKSS12-03-05 "));
        c.OpenComposer();
        QCOMPARE(c.ModelBox(), QString("qv386-232-60"));
    }

    void dateOfTheRefresh() {
        QDate today(2023, 12, 31);
        ProductComposer c([&] { return today; });
        c.OpenComposer();
        c.Refresh();
        QVERIFY(c.Display().contains("23-12-31"));
        today = QDate(2024, 1, 1);  // past midnight the code carries the new date
        c.Refresh();
        QVERIFY(c.Display().contains("24-01-01"));
        QCOMPARE(c.DateBox(), QString("2023-12-31"));  // the date box is only shown
    }
};

QTEST_GUILESS_MAIN(ProductCodeTest)
#include "ProductCodeTest.moc"
