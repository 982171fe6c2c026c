// The lines of the protocol monitor and the model the monitor's table shows them through: the
// lines in the order of their times (a block read is stamped with its first byte's arrival,
// which can be before a block written since, or one of the other port), each with the gap to
// the line before, so that gap is never negative; a filter by direction and port; at most a
// given number of lines, the oldest going first.
#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <deque>
#include <vector>

#include "FrameDecode.h"
#include "SerialLink.h"

namespace tiltlink::ui {

struct MonitorLine {
    long long seq = 0;
    qint64 atMs = 0;
    qint64 gapMs = 0;  // since the line before it in time, on any watched port; 0 for the first
    int port = 0;
    LinkDirection direction = LinkDirection::Sent;
    QByteArray bytes;
    DecodedBlock decoded;
    QString timeText, hexText;  // as shown, made once
};

// The lines with the direction and port filter; the view shows the lines that pass it.
class MonitorModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Time, Gap, Port, Direction, Length, Hex, Decoded, ColumnCount };
    explicit MonitorModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void SetPortNames(QStringList names) { portNames_ = std::move(names); }
    // -1 for all; else the direction (0 sent, 1 received) or the port index shown.
    void SetFilter(int direction, int port);
    // Takes lines in, in the order of their times (a line older than lines held goes before
    // them, and those after it get their gaps again), numbers them and works out their gaps,
    // then drops the oldest beyond `cap`.
    void Append(std::vector<MonitorLine> lines, std::size_t cap);
    void Clear();
    std::size_t Held() const { return lines_.size(); }
    const MonitorLine& Shown(int row) const;
    // One line as text: the columns separated by tabs.
    QString LineText(const MonitorLine& line) const;
    // The most bytes of a line taken in since the last Clear().
    qsizetype LongestBytes() const { return longest_; }

  signals:
    // After every change of the lines shown: lines taken in or dropped, a filter, a clear.
    void Changed();

  private:
    bool Passes(const MonitorLine& line) const;
    std::deque<MonitorLine> lines_;
    std::deque<long long> shown_;  // seq of the lines that pass the filter, in order
    QStringList portNames_;
    int direction_ = -1, port_ = -1;
    long long nextSeq_ = 0;
    qsizetype longest_ = 0;
};

}  // namespace tiltlink::ui
