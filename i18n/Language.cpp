/*
 * Settles on one of two languages from a command line, a settings store and a locale, then loads
 * that language's translators into the application. Command-line and stored values both pass
 * through LanguageFromCode, whose empty result lets the choice fall through to the next source.
 * Nothing is remembered between calls: the list InstallLanguage returns is the caller's handle for
 * removing those translators later.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace tiltlink {

// Only the bare code matches after trimming and lowercasing: " EN " gives English, while "en-US"
// and an empty string give nullopt.
std::optional<Language> LanguageFromCode(const QString& code) {
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("zh")) return Language::Chinese;
    if (c == QLatin1String("en")) return Language::English;
    return std::nullopt;
}

QString LanguageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

namespace {

// The value of the last --lang on a command line that is not yet parsed (the translators must
// be in place before the options' help texts are made). The program's name is not an option.
std::optional<QString> LangArgument(const QStringList& arguments) {
    std::optional<QString> value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) break;
        if (a == QLatin1String("--lang") || a == QLatin1String("-lang")) {
            // The increment consumes the value, so it is not read as an option itself; a trailing
            // --lang without a value keeps an earlier one.
            if (i + 1 < arguments.size()) value = arguments[++i];
        } else if (a.startsWith(QLatin1String("--lang="))) {
            value = a.mid(7);
        } else if (a.startsWith(QLatin1String("-lang="))) {
            value = a.mid(6);
        }
    }
    return value;
}

bool IsEnglishLocale(const QLocale& locale) {
    if (locale.language() == QLocale::C) return false;  // LANG=C or POSIX: no language named
    const QStringList ui = locale.uiLanguages();
    const QString first = ui.isEmpty() ? locale.name() : ui.first();
    // Both separators are tested because uiLanguages() writes "en-US" and name() writes "en_US";
    // requiring one keeps out longer codes such as "enm".
    return first == QLatin1String("en") || first.startsWith(QLatin1String("en-")) ||
           first.startsWith(QLatin1String("en_"));
}

}  // namespace

Language ChosenLanguage(const QStringList& arguments, const QSettings* settings,
                        const QLocale& locale) {
    // Only the last --lang counts: "--lang en --lang xx" falls through to the settings, not back
    // to "en".
    if (const auto arg = LangArgument(arguments))
        if (const auto l = LanguageFromCode(*arg)) return *l;
    if (settings)
        if (const auto l =
                LanguageFromCode(settings->value(QStringLiteral("ui/language")).toString()))
            return *l;
    return IsEnglishLocale(locale) ? Language::English : Language::Chinese;
}

QStringList EmbeddedTranslations() {
    const QDir dir(QStringLiteral(":/i18n"));
    QStringList out;
    for (const QString& f :
         dir.entryList({QStringLiteral("tiltlink_*_en.qm")}, QDir::Files, QDir::Name))
        out << dir.filePath(f);
    return out;
}

QList<QTranslator*> InstallLanguage(QCoreApplication& app, Language language) {
    QList<QTranslator*> installed;
    const auto install = [&](const QString& file, const QString& dir = {}) {
        auto* t = new QTranslator(&app);
        if (t->load(file, dir) && QCoreApplication::installTranslator(t)) {
            installed << t;
        } else {
            delete t;
        }
    };
    if (language == Language::English) {
        // Qt searches the latest installed translator first, so on a shared text the file sorted
        // last wins.
        for (const QString& qm : EmbeddedTranslations()) install(qm);
    } else {
        install(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    return installed;
}

}  // namespace tiltlink
