// Writes rows to the station record away from the window thread. A committed SQLite row waits
// for the disk (synchronous=FULL) and a shared server that does not answer can take seconds;
// neither may hold up the readings on screen. Two threads do the work, each with its own
// connection to the station's local file:
//  - the writer appends rows in the order they were handed over;
//  - the forwarder sends the outbox to the shared server (Sync), so a slow server never holds
//    a row back from the local file.
// Close() and the destructor write every row still queued before they return.
#pragma once
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "RecordRow.h"
#include "StationRecord.h"

class QThread;

namespace tiltlink::record {

class RecordWriter : public QObject {
    Q_OBJECT
  public:
    explicit RecordWriter(QObject* parent = nullptr);
    ~RecordWriter() override;

    // Opens both connections on their threads and waits for that (opening a local file is
    // quick; the server is reached at the first Sync). serverUrl: the shared server the outbox
    // goes to, or empty.
    bool Open(const QString& localFile, const QString& serverUrl = {});
    void Close();
    bool IsOpen() const { return open_; }
    bool HasServer() const { return !serverUrl_.isEmpty(); }
    QString Error() const { return error_; }
    QString ErrorDetail() const { return detail_; }

    // Queues a row; Appended() reports it once it is written (or refused).
    void Append(RecordRow row);
    // Queues a send of the outbox, unless one is already queued; Synced() tells its outcome
    // (nothing when nothing was waiting by the time it ran).
    void Sync();
    // Waits until every row handed over before the call is written; false on timeout.
    bool Flush(int timeoutMs);
    // Waits until no Sync is queued or running; false on timeout.
    bool FlushSync(int timeoutMs);

  signals:
    // On the thread the writer was made on. waiting: rows not yet on the server (0 without one).
    void Appended(const tiltlink::record::AppendResult& result, int waiting);
    void Synced(const tiltlink::record::SyncResult& result);

  private:
    struct Lane;
    bool OpenLane(Lane& lane, const QString& localFile, const QString& serverUrl);
    bool Wait(const std::atomic<qint64>& done, qint64 target, int timeoutMs);

    std::unique_ptr<Lane> writer_;
    std::unique_ptr<Lane> forwarder_;
    QString serverUrl_;
    QString error_;
    QString detail_;
    bool open_ = false;
    std::atomic<qint64> posted_{0};
    std::atomic<qint64> written_{0};
    std::atomic<qint64> syncsPosted_{0};
    std::atomic<qint64> syncsDone_{0};
    std::atomic<bool> syncQueued_{false};
    std::mutex mutex_;
    std::condition_variable progress_;
};

}  // namespace tiltlink::record
