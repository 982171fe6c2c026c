// The language the program starts in and the translators that carry it.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include "Language.h"

using namespace tiltlink;

// Lets a Language travel in a QVariant, which the "expected" column and its QFETCH need. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(tiltlink::Language)

namespace {

// Qt finds a translation by context and source text together, so both constants must match the
// translated entry exactly. On a mismatch translate() hands back the source text and the English
// check fails.
const char* const Context = "CommandLine";
const char* const LangHelp =
    "界面语言: zh 为中文, en 为英文。不给时按设置 ui/language, 再按系统语言(英文系统为英文, "
    "其它为中文)。";

// Takes the translators off the application and frees them, so the caller's list holds dangling
// pointers afterwards. An empty list is fine.
void Remove(const QList<QTranslator*>& translators) {
    for (QTranslator* t : translators) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
  private slots:
    // The command line before the setting before the locale; a value that names no language
    // is passed over, and only the last --lang counts.
    void chosenLanguage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("setting");  // empty: none
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Language>("expected");
        const auto zh = Language::Chinese;
        const auto en = Language::English;
        // The C locale counts as not English, so the result is Chinese.
        QTest::newRow("C locale") << QStringList{} << QString() << "C" << zh;
        QTest::newRow("English locale") << QStringList{} << QString() << "en_US" << en;
        QTest::newRow("British locale") << QStringList{} << QString() << "en_GB" << en;
        QTest::newRow("German locale") << QStringList{} << QString() << "de_DE" << zh;
        QTest::newRow("Chinese locale") << QStringList{} << QString() << "zh_CN" << zh;
        QTest::newRow("setting en") << QStringList{} << "en"
                                    << "zh_CN" << en;
        QTest::newRow("setting zh") << QStringList{} << "zh"
                                    << "en_US" << zh;
        // "fr" is skipped rather than treated as Chinese, so the en_US locale decides.
        QTest::newRow("setting of no language") << QStringList{} << "fr"
                                                << "en_US" << en;
        QTest::newRow("--lang en") << QStringList{"--lang", "en"} << "zh"
                                   << "C" << en;
        QTest::newRow("--lang=zh") << QStringList{"--lang=zh"} << "en"
                                   << "en_US" << zh;
        QTest::newRow("--lang EN") << QStringList{"--lang", "EN"} << QString() << "C" << en;
        QTest::newRow("last --lang")
            << QStringList{"--lang", "en", "--lang", "zh"} << QString() << "en_US" << zh;
        // With "fr" passed over, the setting is next in turn: its "en" wins over the zh_CN locale.
        QTest::newRow("--lang of no language") << QStringList{"--lang", "fr"} << "en"
                                               << "zh_CN" << en;
        // Nothing follows the option, so the choice falls through to the locale.
        QTest::newRow("--lang without value")
            << QStringList{"--lang"} << QString() << "en_US" << en;
        // Setting and locale would both lead to Chinese here, so English can only come from the
        // --lang in the middle.
        QTest::newRow("other options around")
            << QStringList{"--demo", "--port", "1=/dev/ttyUSB0", "--lang", "en", "--tabs", "0,1,2"}
            << QString() << "zh_CN" << en;
        // "--" ends the options. If the "--lang en" behind it were still read, the result would be
        // English instead of Chinese.
        QTest::newRow("after --") << QStringList{"--", "--lang", "en"} << QString() << "C" << zh;
    }
    void chosenLanguage() {
        QFETCH(QStringList, args);
        QFETCH(QString, setting);
        QFETCH(QString, locale);
        QFETCH(Language, expected);
        // The settings live in a throwaway file, so what is stored on the machine running the test
        // cannot sway the result.
        QTemporaryDir dir;
        QSettings settings(dir.filePath("t.conf"), QSettings::IniFormat);
        // For an empty column the key is not written at all, which tests a missing setting rather
        // than a blank one.
        if (!setting.isEmpty()) settings.setValue("ui/language", setting);
        // Puts a program name first, as in QCoreApplication::arguments(), so the rows need to list
        // only the options.
        args.prepend("tiltlink");
        QCOMPARE(ChosenLanguage(args, &settings, QLocale(locale)), expected);
    }

    // English: every embedded translation is installed and the program's texts read English;
    // Chinese: none of them, the source texts stay, and Qt's own buttons read Chinese.
    void installedTranslators() {
        const QStringList embedded = EmbeddedTranslations();
        QVERIFY(embedded.contains(":/i18n/tiltlink_core_en.qm"));

        const QList<QTranslator*> english = InstallLanguage(*qApp, Language::English);
        // Equal sizes show that no embedded file was dropped while loading or installing.
        QCOMPARE(english.size(), embedded.size());
        const QString translated = QCoreApplication::translate(Context, LangHelp);
        QVERIFY2(translated.startsWith("Interface language"), qPrintable(translated));
        Remove(english);
        // The source text is back once the English translators are gone, so the Chinese half below
        // starts without leftovers.
        QCOMPARE(QCoreApplication::translate(Context, LangHelp), QString::fromUtf8(LangHelp));

        const QList<QTranslator*> chinese = InstallLanguage(*qApp, Language::Chinese);
        QCOMPARE(QCoreApplication::translate(Context, LangHelp), QString::fromUtf8(LangHelp));
        const QString qtbase =
            QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath("qtbase_zh_CN.qm");
        // A Qt installation may come without this file. With it, exactly one translator is
        // expected and Qt's "Cancel" must read Chinese; without it, the list must be empty.
        if (QFile::exists(qtbase)) {
            QCOMPARE(chinese.size(), 1);
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                     QStringLiteral("取消"));
        } else {
            QVERIFY(chinese.isEmpty());
        }
        Remove(chinese);
    }
};

// A QCoreApplication is enough for translators and settings, so the test runs without a display.
QTEST_GUILESS_MAIN(LanguageTest)
#include "LanguageTest.moc"
