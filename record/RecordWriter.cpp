#include "RecordWriter.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>

namespace tiltlink::record {

// A thread with a StationRecord that lives and dies on it (Qt SQL connections belong to the
// thread that opened them).
struct RecordWriter::Lane {
    QThread thread;
    QObject* context = nullptr;  // lives on `thread`; work is posted to it
    StationRecord record;
    ~Lane() {
        if (!thread.isRunning()) return;
        QMetaObject::invokeMethod(
            context, [this] { record.Close(); }, Qt::BlockingQueuedConnection);
        context->deleteLater();
        thread.quit();
        thread.wait();
    }
};

RecordWriter::RecordWriter(QObject* parent) : QObject(parent) {}

RecordWriter::~RecordWriter() { Close(); }

bool RecordWriter::OpenLane(Lane& lane, const QString& localFile, const QString& serverUrl) {
    lane.context = new QObject;
    lane.context->moveToThread(&lane.thread);
    lane.thread.start();
    bool ok = false;
    QMetaObject::invokeMethod(
        lane.context,
        [&] {
            ok = lane.record.Open(localFile, serverUrl);
            error_ = lane.record.Error();
            detail_ = lane.record.ErrorDetail();
        },
        Qt::BlockingQueuedConnection);
    return ok;
}

bool RecordWriter::Open(const QString& localFile, const QString& serverUrl) {
    Close();
    writer_ = std::make_unique<Lane>();
    writer_->thread.setObjectName(QStringLiteral("record writer"));
    if (!OpenLane(*writer_, localFile, serverUrl)) {
        writer_.reset();
        return false;
    }
    if (!serverUrl.isEmpty()) {
        forwarder_ = std::make_unique<Lane>();
        forwarder_->thread.setObjectName(QStringLiteral("record forwarder"));
        if (!OpenLane(*forwarder_, localFile, serverUrl)) {
            forwarder_.reset();
            writer_.reset();
            return false;
        }
    }
    serverUrl_ = serverUrl;
    open_ = true;
    return true;
}

void RecordWriter::Close() {
    // The lanes finish what was posted to them before they stop: no queued row is lost.
    forwarder_.reset();
    writer_.reset();
    open_ = false;
    serverUrl_.clear();
    syncQueued_ = false;
}

void RecordWriter::Append(RecordRow row) {
    if (!writer_) {
        AppendResult r;
        r.message = QCoreApplication::translate("RecordWriter", "标定记录没有打开,这一行没有记下");
        r.detail = error_.isEmpty() ? QStringLiteral("not open") : detail_;
        emit Appended(r, 0);
        return;
    }
    ++posted_;
    Lane* lane = writer_.get();
    QMetaObject::invokeMethod(lane->context, [this, lane, row = std::move(row)]() mutable {
        const AppendResult r = lane->record.Append(std::move(row));
        const int waiting = lane->record.Waiting();
        // Told on the thread the writer belongs to (the window's).
        QMetaObject::invokeMethod(
            this, [this, r, waiting] { emit Appended(r, waiting); }, Qt::QueuedConnection);
        {
            std::lock_guard lock(mutex_);
            ++written_;
        }
        progress_.notify_all();
    });
}

void RecordWriter::Sync() {
    if (!forwarder_ || syncQueued_.exchange(true)) return;
    ++syncsPosted_;
    Lane* lane = forwarder_.get();
    QMetaObject::invokeMethod(lane->context, [this, lane] {
        syncQueued_ = false;
        // A send asked for while the one before was still under way finds nothing left: it
        // tells nothing, so the last outcome ("N sent") stays what the status line shows.
        if (lane->record.Waiting() > 0) {
            const SyncResult r = lane->record.Sync();
            QMetaObject::invokeMethod(this, [this, r] { emit Synced(r); }, Qt::QueuedConnection);
        }
        {
            std::lock_guard lock(mutex_);
            ++syncsDone_;
        }
        progress_.notify_all();
    });
}

bool RecordWriter::Wait(const std::atomic<qint64>& done, qint64 target, int timeoutMs) {
    std::unique_lock lock(mutex_);
    return progress_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return done.load() >= target; });
}

bool RecordWriter::Flush(int timeoutMs) { return Wait(written_, posted_.load(), timeoutMs); }

bool RecordWriter::FlushSync(int timeoutMs) {
    return Wait(syncsDone_, syncsPosted_.load(), timeoutMs);
}

}  // namespace tiltlink::record
