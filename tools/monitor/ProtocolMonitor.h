// The protocol monitor (通信监视): every block sent and received on the watched ports with its
// time, the gap to the block before, port, direction, bytes in hex and a decoded line. It taps
// the links while it is shown (a tap only looks: timing and what the readers get stay as they
// are); the tap only queues the block, and a timer decodes and shows the queue, at most four
// times a second and spaced so the refreshes take a small share of the window thread, measured
// refresh by refresh. A line's texts are made once, and the view paints each distinct text from a
// layout made once (a refresh that scrolls repaints every visible row). It holds at most
// MaxLines lines; older ones go. The lines stand in the order of their times (a block read is
// stamped with its first byte's arrival, which can be before a block written since, or one of
// the other port), so the gap to the line before is never negative. While "跟随最新" is ticked the
// view shows the newest line after every change (new lines, the filter, the cap); scrolling
// away from the end unticks it, scrolling back to the end ticks it again.
#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

#include "FrameDecode.h"
#include "MonitorModel.h"
#include "Operator.h"
#include "PicturePace.h"
#include "SerialLink.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace tiltlink::ui {

class ProtocolMonitor : public QWidget {
    Q_OBJECT
  public:
    static constexpr std::size_t MaxLines = 20000;
    // The fastest refresh, the slowest one, and the share of one core the refreshes may take
    // while blocks stream in.
    static constexpr int RefreshMs = 250;
    static constexpr int SlowestRefreshMs = 1000;
    static constexpr double CpuShare = 0.002;
    // The hex column holds lines of HexColumnBytes bytes (every frame of the sensor's protocol
    // but the download blocks: a reading is 12, a command pair 14, a value reply 15); it would
    // widen for longer ones up to MaxHexColumnBytes, kept equal so that a reading's decoded line
    // stays whole beside the chamber's long blocks at the window's size. Longer lines are
    // elided; their tooltip has them whole.
    static constexpr int HexColumnBytes = 16;
    static constexpr int MaxHexColumnBytes = 16;
    // The width the hex column needs for a line of `bytes` bytes, without eliding.
    int HexColumnWidth(int bytes) const;

    explicit ProtocolMonitor(Operator& op, QWidget* parent = nullptr);
    ~ProtocolMonitor() override;

    enum class Protocol { Sensor, Chamber };
    // Watches a link under a port name ("传感器", "温箱"); the link must outlive the monitor.
    void Watch(SerialLink& link, const QString& portName, Protocol protocol);

    // Decodes and shows what the taps queued, with the status line (the timer does this on its
    // own).
    void Flush();
    int RefreshIntervalMs() const { return refresh_.interval(); }
    // Refreshes that showed new lines.
    long long Refreshes() const { return refreshes_; }
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    void Clear();
    // The lines shown now (after the filter) as text, one per line.
    QStringList ShownText() const;
    std::size_t Held() const { return model_.Held(); }
    std::size_t Queued() const { return queue_.size(); }
    MonitorModel& Model() { return model_; }
    // Writes the lines shown to a text file the operator picks (".txt" added when the name has
    // no such ending) and says where under the buttons; false when cancelled or failed.
    bool Save();
    // Follows the newest line ("跟随最新").
    bool Following() const;
    void SetFollowing(bool on);
    void CopyToClipboard();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    friend class MonitorView;
    void Tap(bool on);
    // Decodes the queue into the lines; false when there was nothing to take or it is paused.
    bool Take();
    void Refresh();
    void Painted(double ms);
    // After the lines changed: the hex column wide enough and, following, the newest line shown.
    void Changed();
    void ScrollToNewest();
    void FitHexColumn(int bytes);
    // A scroll the operator made (wheel, bar, keys): following stops away from the end.
    void Scrolled();
    QString StatusText() const;
    void UpdateStatus();

    Operator& op_;
    MonitorModel model_;
    QTableView* view_ = nullptr;
    QComboBox* direction_ = nullptr;
    QComboBox* port_ = nullptr;
    QPushButton* pause_ = nullptr;
    QCheckBox* follow_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* saved_ = nullptr;
    QTimer refresh_;
    std::vector<std::function<DecodedBlock(LinkDirection, const QByteArray&)>> decoders_;
    std::vector<QPointer<SerialLink>> links_;
    std::vector<int> tapIds_;
    struct Pending {
        int port;
        LinkBlock block;
    };
    std::deque<Pending> queue_;
    long long dropped_ = 0;   // queued blocks lost to the cap while paused
    bool scrolling_ = false;  // the monitor itself scrolls to the newest line
    int hexFitBytes_ = 0;     // the hex column is wide enough for lines of this many bytes
    bool paused_ = false;
    bool tapping_ = false;
    long long refreshes_ = 0;
    // A refresh's cost: the decoding and the paint that shows it.
    PicturePacer pacer_{PicturePace{RefreshMs, SlowestRefreshMs, SlowestRefreshMs, CpuShare}};
    bool statusStale_ = false;
    QElapsedTimer statusShown_;
};

}  // namespace tiltlink::ui
