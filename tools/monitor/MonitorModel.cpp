/*
 * Holds the monitor's lines and answers the table's questions about them. Append is the way in: it
 * sorts a batch by time, weaves it in with held lines that are later, numbers the result, works
 * out the gaps and trims the oldest. lines_ holds the lines and shown_ only the numbers of those
 * that pass the filter; a table row is a position in shown_, which Shown turns into a line. That
 * lookup rests on the numbers in lines_ running on without holes, so code that takes lines out
 * must keep them so.
 */
#include "MonitorModel.h"

#include <QColor>
#include <QFontDatabase>
#include <algorithm>
#include <iterator>

namespace tiltlink::ui {

namespace {

QString DirectionText(LinkDirection d) {
    return d == LinkDirection::Sent ? MonitorModel::tr("发送") : MonitorModel::tr("接收");
}

}  // namespace

// A valid parent is a cell, and the table is flat, so cells have no rows below them.
int MonitorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int MonitorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Needs no search: with the front line at number 40, a row whose number is 43 is lines_[3]. The
// row is not checked here and must be below rowCount().
const MonitorLine& MonitorModel::Shown(int row) const {
    const long long seq = shown_[static_cast<std::size_t>(row)];
    return lines_[static_cast<std::size_t>(seq - lines_.front().seq)];
}

QVariant MonitorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MonitorLine& l = Shown(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
            case Time:
                return l.timeText;
            case Gap:
                return QString::number(l.gapMs);
            case Port:
                return portNames_.value(l.port);
            case Direction:
                return DirectionText(l.direction);
            case Length:
                return static_cast<int>(l.bytes.size());
            case Hex:
                return l.hexText;
            case Decoded:
                return l.decoded.text;
        }
    } else if (role == Qt::ToolTipRole && (index.column() == Hex || index.column() == Decoded)) {
        return index.column() == Hex ? l.hexText : l.decoded.text;
    } else if (role == Qt::FontRole && (index.column() == Hex || index.column() == Time)) {
        // Hex lines up in a fixed font; the decoded text keeps the window's font, which has
        // every character it uses (the fixed font has no ℃).
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (role == Qt::ForegroundRole && index.column() == Decoded && l.decoded.fault) {
        return QColor(Qt::red);
    } else if (role == Qt::ForegroundRole && index.column() == Direction) {
        return l.direction == LinkDirection::Sent ? QColor(0, 0, 160) : QColor(0, 110, 0);
    } else if (role == Qt::TextAlignmentRole &&
               (index.column() == Gap || index.column() == Length)) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant MonitorModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return {};
    // In the order of enum Column, whose value is the index. QT_TR_NOOP only marks the texts for
    // translation; tr() below looks them up.
    static const char* const titles[] = {
        QT_TR_NOOP("时间"),   QT_TR_NOOP("间隔(毫秒)"), QT_TR_NOOP("端口"), QT_TR_NOOP("方向"),
        QT_TR_NOOP("字节数"), QT_TR_NOOP("十六进制"),   QT_TR_NOOP("解析")};
    return section >= 0 && section < ColumnCount ? tr(titles[section]) : QVariant();
}

bool MonitorModel::Passes(const MonitorLine& l) const {
    if (direction_ >= 0 && static_cast<int>(l.direction) != direction_) return false;
    return port_ < 0 || l.port == port_;
}

// Only shown_ is built anew; the held lines stay, so a wider filter brings them back. Going
// through lines_ in order keeps shown_ ascending, which the searches in Append count on.
void MonitorModel::SetFilter(int direction, int port) {
    beginResetModel();
    direction_ = direction;
    port_ = port;
    shown_.clear();
    for (const auto& l : lines_)
        if (Passes(l)) shown_.push_back(l.seq);
    endResetModel();
    emit Changed();
}

// Held at 10, 20 and 30 ms as numbers 0, 1 and 2, a new line at 25 takes the 30 off and both go
// back: 25 as number 2 with a gap of 5, 30 as number 3 with its gap now 5 instead of 10.
void MonitorModel::Append(std::vector<MonitorLine> lines, std::size_t cap) {
    if (lines.empty()) return;
    // The taps queue blocks in the order they were written or read, but a block read is stamped
    // with its first byte's arrival: it can be older than a block written before the read, or
    // than one of the other port. The lines go in time order; equal times keep their order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const MonitorLine& a, const MonitorLine& b) { return a.atMs < b.atMs; });
    // Held lines later than the oldest new one (a few, at the end) come off and go back in
    // between the new ones.
    std::size_t later = 0;
    while (later < lines_.size() && lines_[lines_.size() - 1 - later].atMs > lines.front().atMs)
        ++later;
    if (later > 0) {
        // The rows to take off are those at the end of shown_ from this number up. The filter may
        // hide some of the lines, so there can be fewer rows than lines, or none, and then the
        // view is told nothing.
        const long long firstLater = lines_[lines_.size() - later].seq;
        std::size_t rows = 0;
        while (rows < shown_.size() && shown_[shown_.size() - 1 - rows] >= firstLater) ++rows;
        if (rows > 0)
            beginRemoveRows({}, static_cast<int>(shown_.size() - rows),
                            static_cast<int>(shown_.size()) - 1);
        shown_.erase(shown_.end() - static_cast<long>(rows), shown_.end());
        std::vector<MonitorLine> back(
            std::make_move_iterator(lines_.end() - static_cast<long>(later)),
            std::make_move_iterator(lines_.end()));
        lines_.erase(lines_.end() - static_cast<long>(later), lines_.end());
        if (rows > 0) endRemoveRows();
        // The numbers taken off are given out again, which keeps lines_ without holes.
        nextSeq_ = firstLater;
        std::vector<MonitorLine> merged;
        merged.reserve(back.size() + lines.size());
        // Held lines first among equal times: they came first.
        std::merge(std::make_move_iterator(back.begin()), std::make_move_iterator(back.end()),
                   std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()),
                   std::back_inserter(merged),
                   [](const MonitorLine& a, const MonitorLine& b) { return a.atMs < b.atMs; });
        lines = std::move(merged);
    }
    // -1 stands for no line before, which makes the first gap 0. The last line still held is never
    // later than the first to come, so no gap is negative.
    qint64 previous = lines_.empty() ? -1 : lines_.back().atMs;
    for (auto& l : lines) {
        l.seq = nextSeq_++;
        l.gapMs = previous < 0 ? 0 : l.atMs - previous;
        previous = l.atMs;
        longest_ = std::max(longest_, l.bytes.size());
    }
    // Only the last `cap` of a large batch can stay.
    if (lines.size() > cap) lines.erase(lines.begin(), lines.end() - static_cast<long>(cap));
    // The view must be told the row range before the rows go in, so the passing lines are counted
    // first: with 10 rows shown and 3 passing, rows 10 to 12.
    std::size_t passing = 0;
    for (const auto& l : lines) passing += Passes(l);
    if (passing > 0) beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(passing) - 1);
    for (auto& l : lines) {
        if (Passes(l)) shown_.push_back(l.seq);
        lines_.push_back(std::move(l));
    }
    if (passing > 0) endInsertRows();
    if (lines_.size() <= cap) {
        emit Changed();
        return;
    }
    // With 8 lines held and a cap of 5, this is the number of lines_[3]. If the batch itself was
    // cut to the cap, every line held before it goes here, which closes the hole the cut left in
    // the numbers.
    const long long firstKept = lines_[lines_.size() - cap].seq;
    std::size_t gone = 0;
    while (gone < shown_.size() && shown_[gone] < firstKept) ++gone;
    if (gone > 0) beginRemoveRows({}, 0, static_cast<int>(gone) - 1);
    shown_.erase(shown_.begin(), shown_.begin() + static_cast<long>(gone));
    lines_.erase(lines_.begin(), lines_.end() - static_cast<long>(cap));
    if (gone > 0) endRemoveRows();
    emit Changed();
}

// nextSeq_ runs on: Shown counts from the front line's number, so the numbers need not start at 0.
void MonitorModel::Clear() {
    beginResetModel();
    lines_.clear();
    shown_.clear();
    longest_ = 0;
    endResetModel();
    emit Changed();
}

// The fields follow the column order, so they stand under the titles of headerData when both are
// joined with tabs.
QString MonitorModel::LineText(const MonitorLine& l) const {
    return QStringList{l.timeText,
                       QString::number(l.gapMs),
                       portNames_.value(l.port),
                       DirectionText(l.direction),
                       QString::number(l.bytes.size()),
                       l.hexText,
                       l.decoded.text}
        .join(QLatin1Char('\t'));
}

}  // namespace tiltlink::ui
