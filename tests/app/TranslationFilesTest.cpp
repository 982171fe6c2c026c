// Every translation file of the program: no entry left unfinished or empty, each translation
// with the same %1..%n placeholders as its source (a lost one leaves a value out of the
// sentence, a new one prints "%2" to the operator), and each file embedded in the program.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>

#include "Language.h"

namespace {

// The placeholders of a text, sorted: %1, %L2, ... (a doubled %% is no placeholder).
QStringList Placeholders(const QString& text) {
    static const QRegularExpression re(QStringLiteral("%%|%L?(\\d+)"));
    QStringList out;
    for (const auto& m : re.globalMatch(text))
        if (m.captured(0) != QLatin1String("%%")) out << QStringLiteral("%") + m.captured(1);
    std::sort(out.begin(), out.end());
    return out;
}

struct Entry {
    QString context, source;
    QString type;              // the translation's type attribute: unfinished, vanished, ...
    QStringList translations;  // one, or one per numerus form
};

// The entries of a .ts file; an empty list with the reason when it cannot be read.
QList<Entry> ReadTs(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return {};
    }
    QList<Entry> out;
    QXmlStreamReader x(&f);
    QString context;
    Entry e;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const auto n = x.name();
        if (n == QLatin1String("name")) {
            context = x.readElementText();
        } else if (n == QLatin1String("message")) {
            e = Entry{context, {}, {}, {}};
        } else if (n == QLatin1String("source")) {
            e.source = x.readElementText();
        } else if (n == QLatin1String("translation")) {
            e.type = x.attributes().value(QLatin1String("type")).toString();
            // Either plain text or numerus forms.
            QString plain;
            while (!(x.isEndElement() && x.name() == QLatin1String("translation")) && !x.atEnd()) {
                x.readNext();
                if (x.isCharacters()) plain += x.text();
                if (x.isStartElement() && x.name() == QLatin1String("numerusform"))
                    e.translations << x.readElementText();
            }
            if (e.translations.isEmpty()) e.translations << plain;
            out << e;
        }
    }
    if (x.hasError()) *error = x.errorString();
    return out;
}

}  // namespace

class TranslationFilesTest : public QObject {
    Q_OBJECT
  private slots:
    void placeholdersAreFound() {
        QCOMPARE(Placeholders("第%1轮 (地址%2), %L3%, 100%%"), QStringList({"%1", "%2", "%3"}));
        QCOMPARE(Placeholders("%2 then %1"), QStringList({"%1", "%2"}));
    }

    void everyEntryIsFinished_data() {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(TRANSLATIONS_DIR));
        const QStringList files = dir.entryList({"*.ts"}, QDir::Files, QDir::Name);
        if (files.isEmpty()) QSKIP("no translation file yet");
        for (const QString& f : files) QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void everyEntryIsFinished() {
        QFETCH(QString, path);
        QString error;
        const QList<Entry> entries = ReadTs(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList faults;
        for (const Entry& e : entries) {
            const QString where = e.context + QStringLiteral(": ") + e.source;
            if (e.type == QLatin1String("vanished") || e.type == QLatin1String("obsolete"))
                continue;  // lrelease leaves them out; no text of the program has them
            if (e.type == QLatin1String("unfinished")) {
                faults << QStringLiteral("unfinished: ") + where;
                continue;
            }
            for (const QString& t : e.translations) {
                if (t.trimmed().isEmpty()) {
                    faults << QStringLiteral("empty: ") + where;
                } else if (Placeholders(t) != Placeholders(e.source)) {
                    faults << QStringLiteral("placeholders %1 instead of %2: %3 -> %4")
                                  .arg(Placeholders(t).join(','), Placeholders(e.source).join(','),
                                       where, t);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // What the build compiled: one embedded translation per tiltlink_*_en.ts, no other.
    void everyFileIsEmbedded() {
        const QDir dir(QStringLiteral(TRANSLATIONS_DIR));
        QStringList expected;
        for (const QString& f : dir.entryList({"tiltlink_*_en.ts"}, QDir::Files, QDir::Name))
            expected << QStringLiteral(":/i18n/") + QString(f).replace(".ts", ".qm");
        QCOMPARE(tiltlink::EmbeddedTranslations(), expected);
    }
};

QTEST_GUILESS_MAIN(TranslationFilesTest)
#include "TranslationFilesTest.moc"
