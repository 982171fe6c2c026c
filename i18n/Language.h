// The interface's language. Chinese is the source of every text, so in Chinese no translator
// of the program's own is loaded (only Qt's, for the buttons of its standard dialogs); English
// loads every translation the program carries.
#pragma once
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;
class QSettings;
class QTranslator;

namespace tiltlink {

enum class Language { Chinese, English };

// "zh" and "en" (any case); nothing for another word.
std::optional<Language> LanguageFromCode(const QString& code);
QString LanguageCode(Language language);

// The language to start in: --lang on the command line ("--lang en" or "--lang=en"), else the
// setting ui/language, else the system locale (English when its first interface language is
// English, Chinese for any other). A value that is neither "en" nor "zh" is passed over here;
// the command line refuses it itself.
Language ChosenLanguage(const QStringList& arguments, const QSettings* settings,
                        const QLocale& locale);

// The translators of that language, installed in app and owned by it (removed and deleted by
// the caller if the language changes again). In English: every embedded tiltlink_*_en.qm; in
// Chinese: Qt's own Chinese (qtbase_zh_CN.qm) when the system has it, so the standard dialogs'
// buttons read Chinese too.
QList<QTranslator*> InstallLanguage(QCoreApplication& app, Language language);

// The translations embedded in the program (resource paths under :/i18n/), sorted.
QStringList EmbeddedTranslations();

}  // namespace tiltlink
