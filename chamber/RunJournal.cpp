/*
 * Keeps a run's state on disk as key=value lines so that a later start can continue it. Save
 * writes the journal, then a pointer file holding the journal's path; Pending goes the other way,
 * from pointer to journal, and gives nothing unless the fields read well. PrepareRecordsForResume
 * then matches the record files to the entry's pass number, and has to run before new lines are
 * appended to them.
 */
#include "RunJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tiltlink {

static QString StateText(RunState s) { return RunStateName(s); }

// Inverse of StateText. Both go through RunStateName, so changing a name there makes Pending
// reject journals that hold the old one.
static std::optional<RunState> StateOf(const QString& t) {
    for (RunState s : {RunState::Idle, RunState::Polling, RunState::Sampling, RunState::Waiting,
                       RunState::Finished})
        if (RunStateName(s) == t) return s;
    return std::nullopt;
}

QString RunJournal::PathFor(const QString& recordBasePath) {
    QString stem = recordBasePath;
    if (stem.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) stem.chop(4);
    return stem + QStringLiteral(".run");
}

QString RunJournal::PointerPath() const {
    return QDir(dataRoot_).filePath(QStringLiteral("温度标定进行中.txt"));
}

static bool WriteWhole(const QString& path, const QByteArray& text) {
    // Written to a new file and renamed over the old one: a power cut leaves one or the other.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text);
    // commit() also fails after a failed write(), so the result of write() needs no check of its
    // own.
    return f.commit();
}

bool RunJournal::Save(const RunSnapshot& run, int segment) {
    // Set before writing, so Remove can still delete the journal when this save fails halfway.
    current_ = PathFor(run.recordBasePath);
    const QString text =
        QStringLiteral("base=%1\nfirst=%2\nlast=%3\nstate=%4\npass=%5\nsegment=%6\n")
            .arg(run.recordBasePath)
            .arg(run.range.first)
            .arg(run.range.last)
            .arg(StateText(run.state))
            .arg(run.sampleCount)
            .arg(segment);
    QDir().mkpath(dataRoot_);
    // The journal goes first; if it fails, the pointer is left as it was.
    return WriteWhole(current_, text.toUtf8()) && WriteWhole(PointerPath(), current_.toUtf8());
}

void RunJournal::Remove() {
    if (!current_.isEmpty()) QFile::remove(current_);
    QFile::remove(PointerPath());
    current_.clear();
}

std::optional<JournalEntry> RunJournal::Pending() const {
    QFile pointer(PointerPath());
    if (!pointer.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString path = QString::fromUtf8(pointer.readAll()).trimmed();
    QFile journal(path);
    if (path.isEmpty() || !journal.open(QIODevice::ReadOnly)) return std::nullopt;
    JournalEntry e;
    e.journalPath = path;
    bool ok = true;
    int fields = 0;
    for (const QString& line : QString::fromUtf8(journal.readAll()).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first "=", so a path that contains "=" stays whole.
        const QString value = line.section(QLatin1Char('='), 1);
        bool n = true;
        if (key == QLatin1String("base")) {
            e.run.recordBasePath = value;
        } else if (key == QLatin1String("first")) {
            e.run.range.first = value.toInt(&n);
        } else if (key == QLatin1String("last")) {
            e.run.range.last = value.toInt(&n);
        } else if (key == QLatin1String("state")) {
            const auto s = StateOf(value);
            n = s.has_value();
            if (s) e.run.state = *s;
        } else if (key == QLatin1String("pass")) {
            e.run.sampleCount = value.toInt(&n);
        } else if (key == QLatin1String("segment")) {
            e.segment = value.toInt(&n);
        } else {
            continue;
        }
        ok = ok && n;
        ++fields;
    }
    const bool inRange = e.run.range.first >= 0 && e.run.range.last <= 255;
    if (!ok || fields != 6 || !inRange || e.run.recordBasePath.isEmpty()) return std::nullopt;
    return e;
}

// The file cut back to its last line end; its last whole line (empty when none).
static QByteArray TrimToWholeLines(QFile& f) {
    const QByteArray all = f.readAll();
    const qsizetype end = all.lastIndexOf("\r\n");
    // For "1  a\r\n2  b" the last line end is at 4, so 6 bytes stay and "1  a" is returned.
    // Without a line end the file is emptied.
    const qint64 keep = end < 0 ? 0 : end + 2;
    if (keep != all.size()) f.resize(keep);
    const qsizetype start = all.lastIndexOf("\r\n", end - 1);
    return end < 0 ? QByteArray()
                   : all.mid(start < 0 ? 0 : start + 2, end - (start < 0 ? 0 : start + 2));
}

int PrepareRecordsForResume(const RunSnapshot& run) {
    const int pass = run.sampleCount;
    // Same form as TemperaturePassPiece writes. The two blanks keep pass 1 from matching a line of
    // pass 12.
    const QByteArray mark = QByteArray::number(pass) + "  ";
    bool doneEverywhere = run.range.first <= run.range.last;
    std::vector<std::pair<QString, QByteArray>> lastLines;
    for (int a = run.range.first; a <= run.range.last; ++a) {
        const QString path = ChamberRun::RecordPathFor(run.recordBasePath, a);
        QFile f(path);
        QByteArray last;
        // A file that cannot be opened leaves `last` empty, which counts as not reached by the
        // pass.
        if (f.open(QIODevice::ReadWrite)) last = TrimToWholeLines(f);
        doneEverywhere = doneEverywhere && last.startsWith(mark);
        lastLines.emplace_back(path, last);
    }
    // In other states no pass was under way, so the files are only trimmed and the number stands.
    if (run.state != RunState::Sampling) return pass;
    if (doneEverywhere) return pass + 1;
    // Pass `pass` reached only some addresses: those lines go, and the pass is written again.
    for (const auto& [path, last] : lastLines) {
        if (!last.startsWith(mark)) continue;
        QFile f(path);
        // The 2 is the line end, which `last` does not include: a 100-byte file whose last line
        // has 30 characters shrinks to 68.
        if (f.open(QIODevice::ReadWrite)) f.resize(f.size() - last.size() - 2);
    }
    return pass;
}

}  // namespace tiltlink
