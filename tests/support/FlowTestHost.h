// The host of the work flows without any window: an in-memory sensor port with a scripted
// sensor behind it, a scripted operator, and records of what the flow showed and sent.
// Program time runs TimeScale times faster than the wall clock, so the flows' waits (seconds
// of them) pass in milliseconds; replies still arrive within the shortest time-out.
#pragma once
#include <QTemporaryDir>
#include <QTimer>

#include "ByteText.h"
#include "CalibrationLog.h"
#include "ChamberHost.h"
#include "HexFeed.h"
#include "OpCodes.h"
#include "StationLog.h"
#include "StationRecord.h"

namespace tiltlink::testing {

// Answers status queries of its address from a list (one reply per query), the value read
// with a fixed reply, and keeps every write it received.
struct ScriptedSensor {
    std::uint8_t address = 2;
    QList<QByteArray> statusReplies;
    QByteArray valuesReply;                // the answer to OpReadValues; empty: silent
    QMap<QByteArray, QByteArray> answers;  // further frames and what they are answered with
    QList<QByteArray> received;
    // Called with every write before it is answered (a test pulls the device here).
    std::function<void(const QByteArray&)> onReceive;
    QByteArray operator()(const QByteArray& w) {
        received.append(w);
        if (onReceive) onReceive(w);
        if (w.endsWith(Q(CommandFrame(address, OpStatusQuery))) && !statusReplies.isEmpty())
            return statusReplies.takeFirst();
        if (w == Q(CommandFrame(address, OpReadValues))) return valuesReply;
        return answers.value(w);
    }
};

class FlowTestHost final : public ChamberHost {
  public:
    static constexpr double TimeScale = 20;

    FlowTestHost()
        : paths(dir.path()),
          clock(TimeScale, 0),
          waits(clock),
          commands(link),
          connection{link, waits, commands},
          recorder(paths, &dialogs),
          address([this] { return addressText; }),
          feed(link),
          readers(link, commands,
                  {[this] { return feed.Tick(); }, [] { return false; },
                   [this] {
                       if (const auto r = TextTick(link, text))
                           if (auto out = recorder.OnCalibRead(r->bytes)) records.append(*out);
                       return link.BytesWaiting() != 0;
                   }},
                  [this](int t) { tab = t; }),
          gate(waits),
          chamber(chamberLink, waits) {
        link.Open(1);
        chamberLink.Open(3);
        chamberLink.responder = [this](const QByteArray& w) {
            chamberReceived.append(w);
            return chamberResponder ? chamberResponder(w) : QByteArray();
        };
        link.responder = [this](const QByteArray& w) { return sensor(w); };
        QObject::connect(&link, &SerialLink::BytesArrived, &waits, &Waits::Wake);
        AddRecordSinks(feed, recorder, [this](const RecordOutcome& r) { records.append(r); });
        address.SetAddress(2);
        address.Follow(true);
        readers.StartUp();
        if (!stationRecord.Open(dir.filePath(QStringLiteral("tiltlink.db"))))
            qFatal("station record: %s", qPrintable(stationRecord.ErrorDetail()));
    }

    SensorConnection& Sensor() override { return connection; }
    Operator& Op() override { return op; }
    AddressFollower& Address() override { return address; }
    ReaderSwitch& Readers() override { return readers; }
    Recorder& Records() override { return recorder; }
    DialogMemory& Dialogs() override { return dialogs; }
    FigureGate& Figures() override { return gate; }
    // The operator closes the figure as soon as the flow waits for it, unless told otherwise.
    void ShowFigure(const QString& title, const calc::Result&) override {
        figureTitles.append(title);
        if (closeFigures) QTimer::singleShot(0, [this] { gate.Close(); });
    }
    void Status(const QString& text, const QString& detail) override {
        statuses.append(text);
        details.append(detail);
    }
    ChamberConnection& Chamber() override { return chamber; }
    void Alert(const QString& text) override { alerts.append(text); }
    tiltlink::StationLog* StationLog() override { return &stationLog; }
    CalibrationLog* Log() override { return &calibrationLog; }
    // Every row of the station record, oldest first.
    std::vector<record::RecordRow> StationRows() const { return stationRecord.Find({}); }

    bool Sent(const QByteArray& bytes) const { return sensor.received.contains(bytes); }
    bool SentBlockOfSize(int n) const {
        for (const auto& w : sensor.received)
            if (w.size() == n) return true;
        return false;
    }
    QString File(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    UserPaths paths;
    MemorySerialLink link;
    ScaledClock clock;
    Waits waits;
    Commands commands;
    ScriptedSensor sensor;
    ScriptedOperator op;
    DialogMemory dialogs;
    SensorConnection connection;
    Recorder recorder;
    QString addressText = QStringLiteral("2");
    AddressFollower address;
    HexFeed feed;
    TextReaderState text;
    ReaderSwitch readers;
    FigureGate gate;
    bool closeFigures = true;
    int tab = -1;  // the display tab last shown
    QList<RecordOutcome> records;
    QStringList figureTitles, statuses, details, alerts;
    // The chamber port: what the flow wrote there, and the controller's script.
    MemorySerialLink chamberLink;
    QList<QByteArray> chamberReceived;
    std::function<QByteArray(const QByteArray&)> chamberResponder;
    ChamberConnection chamber;
    // What the flows downloaded, for a certificate.
    CalibrationLog calibrationLog;
    // The station record: a real SQLite file in the temporary folder.
    record::StationRecord stationRecord;
    tiltlink::StationLog stationLog{
        stationRecord,
        {QStringLiteral("test-station"), QStringLiteral("tester"), QStringLiteral("0.0-test")}};
};

}  // namespace tiltlink::testing
