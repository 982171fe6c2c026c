/*
 * Turns port numbers and baud rates into device names and settings text, stamps and queues
 * received bytes, and passes link traffic to observers. Received bytes enter an ArrivalQueue
 * through Push, which groups them into blocks by the pauses between them; ReadBlocks takes the
 * blocks out and shows them to the taps. The in-memory link follows that same path with injected
 * bytes, so readers can run without a device. The queue guards its state with a mutex, while the
 * tap list has no lock.
 */
#include "SerialLink.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <utility>

namespace tiltlink {

bool PortMap::MapFromArgument(const QString& argument) {
    // The first '=' splits the text, so a device name may itself contain one. "3=/dev/ttyUSB0"
    // gives eq = 1, port 3 and the rest as device; "=x" and "3=" are refused before anything is
    // mapped.
    const int eq = argument.indexOf(QLatin1Char('='));
    if (eq <= 0 || eq == argument.size() - 1) return false;
    bool ok = false;
    const int port = argument.left(eq).trimmed().toInt(&ok);
    if (!ok || port < 1) return false;
    Map(port, argument.mid(eq + 1));
    return true;
}

QString PortMap::Device(int port) const {
    if (auto it = overrides_.find(port); it != overrides_.end()) return *it;
    if (auto it = remembered_.find(port); it != remembered_.end()) return *it;
    if (port < 1) return {};
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString SettingsForBaud(const QString& baudText) {
    static const QStringList rates = {"1200", "2400", "4800", "9600", "19200", "38400"};
    if (!rates.contains(baudText)) return {};
    return baudText + QStringLiteral(",N,8,1");
}

int BaudOfSettings(const QString& settings) {
    // toInt gives 0 for a first field that is no number, which SetSettings below relies on to
    // refuse the text.
    return settings.section(QLatin1Char(','), 0, 0).toInt();
}

qint64 SteadyEpochUs() {
    using namespace std::chrono;
    // Initialization of function statics is thread-safe, so the first call may come from any
    // thread and all share one starting point.
    static const auto steadyStart = steady_clock::now();
    static const qint64 epochStart = QDateTime::currentMSecsSinceEpoch() * 1000;
    return epochStart + duration_cast<microseconds>(steady_clock::now() - steadyStart).count();
}

qint64 SteadyEpochMs() { return SteadyEpochUs() / 1000; }

void ArrivalQueue::Push(const QByteArray& bytes, qint64 atUs) {
    if (bytes.isEmpty()) return;
    const std::lock_guard lock(mutex_);
    // With lastUs at 10000, a chunk at 12999 joins the block and one at 13000 starts a new one. A
    // stamp older than lastUs gives a negative difference and joins too; the max below then keeps
    // lastUs from going back.
    if (!blocks_.empty() && atUs - blocks_.back().lastUs < QuietGapUs) {
        blocks_.back().bytes += bytes;
        blocks_.back().lastUs = std::max(blocks_.back().lastUs, atUs);
    } else {
        blocks_.push_back({bytes, atUs, atUs});
    }
    size_ += bytes.size();
}

std::vector<ArrivedBlock> ArrivalQueue::Take() {
    const std::lock_guard lock(mutex_);
    // Reset under the same lock that empties the blocks, so Size() always equals the bytes they
    // hold.
    size_ = 0;
    return std::exchange(blocks_, {});
}

qint64 ArrivalQueue::Size() const {
    const std::lock_guard lock(mutex_);
    return size_;
}

qint64 ArrivalQueue::LastUs() const {
    const std::lock_guard lock(mutex_);
    return blocks_.empty() ? 0 : blocks_.back().lastUs;
}

void ArrivalQueue::Clear() { Take(); }

QByteArray SerialLink::ReadAll() {
    const auto blocks = ReadBlocks();
    if (blocks.size() == 1) return blocks.front().bytes;
    QByteArray out;
    for (const ArrivedBlock& b : blocks) out += b.bytes;
    return out;
}

int SerialLink::AddTap(LinkTap tap) {
    const int id = nextTapId_++;
    taps_.emplace_back(id, std::move(tap));
    return id;
}

void SerialLink::RemoveTap(int id) {
    std::erase_if(taps_, [id](const auto& t) { return t.first == id; });
}

void SerialLink::CallTaps(LinkDirection direction, const QByteArray& bytes, qint64 atMs) {
    // A time of 0 stands for "now".
    const LinkBlock block{direction, bytes, atMs > 0 ? atMs : SteadyEpochMs()};
    // A copy of the list: a tap that adds or removes taps does not disturb this round.
    const auto taps = taps_;
    for (const auto& [id, tap] : taps) {
        try {
            if (tap) tap(block);
        } catch (...) {
            // An observer's failure must not reach the writer or reader of the link.
        }
    }
}

OpenResult MemorySerialLink::Open(int port) {
    // Closed before any check, so a failed reopen does not leave the earlier session open.
    open_ = false;
    if (unpluggedPort_ != 0 && port == unpluggedPort_) return OpenResult::NotFound;
    const OpenResult r = results_.value(port, port >= 1 ? OpenResult::Ok : OpenResult::NotFound);
    open_ = r == OpenResult::Ok;
    if (open_) openedPort_ = port;
    return r;
}

bool MemorySerialLink::SetSettings(const QString& settings) {
    if (BaudOfSettings(settings) <= 0) return false;
    settings_ = settings;
    return true;
}

void MemorySerialLink::Unplug(const QString& reason) {
    // openedPort_ outlives Close(), so a closed link still knows which port to make unavailable.
    unpluggedPort_ = openedPort_ > 0 ? openedPort_ : unpluggedPort_;
    if (!open_) return;
    open_ = false;
    incoming_.Clear();
    // Emitted last, so a directly connected slot already finds the link closed and the queue
    // empty.
    emit Lost(reason);
}

bool MemorySerialLink::Write(const QByteArray& bytes) {
    if (!open_) return false;
    if (failAll_ || failNext_ > 0) {
        // The countdown also runs while failAll_ is on, so those failures use up failNext_.
        if (failNext_ > 0) --failNext_;
        failedWrites_.append(bytes);
        return false;
    }
    writes_.append(bytes);
    writeSettings_.append(settings_);
    Tap(LinkDirection::Sent, bytes);
    if (responder) {
        const QByteArray reply = responder(bytes);
        // A device pulled or a port closed before the answer arrives never delivers it.
        if (!reply.isEmpty())
            QTimer::singleShot(1, this, [this, reply] {
                if (open_) Inject(reply);
            });
    }
    return true;
}

std::vector<ArrivedBlock> MemorySerialLink::ReadBlocks() {
    auto blocks = incoming_.Take();
    TapBlocks(blocks);
    return blocks;
}

void MemorySerialLink::Inject(const QByteArray& bytes) { InjectAt(bytes, SteadyEpochUs()); }

void MemorySerialLink::InjectAt(const QByteArray& bytes, qint64 atUs) {
    incoming_.Push(bytes, atUs);
    emit BytesArrived();
}

QList<QByteArray> MemorySerialLink::TakeWrites() {
    QList<QByteArray> out;
    out.swap(writes_);
    // Cleared together with writes_, so equal indexes in the two lists keep meaning the same
    // write.
    writeSettings_.clear();
    return out;
}

}  // namespace tiltlink
