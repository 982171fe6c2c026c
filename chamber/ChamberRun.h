// The temperature calibration run of many sensors in the chamber, and its check: the start
// (preparation of every address, record file, programme start), the chamber poll (Timer6)
// that watches the segments, and the sampling (Timer7) that records every address at the end
// of each soak. The run keeps its state explicitly; every timer tick is one transition.
#pragma once
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "ChamberFrames.h"
#include "ChamberHost.h"
#include "FlowEnd.h"

namespace tiltlink {

enum class RunState { Idle, Polling, Sampling, Waiting, Finished };
QString RunStateName(RunState s);

// The address range of the run (Text29 to Text30), already checked to lie in 0-255.
struct AddressRange {
    int first = 2, last = 11;
};
// The range of two address texts; nullopt when either lies outside 0-255.
std::optional<AddressRange> AddressRangeFromTexts(const QString& first, const QString& last);

// What the chamber labels show: Label52 (temperature), Label53 (segment), Label54 (minutes
// left or a message), Label55 (total time). An absent text leaves its label as it is.
struct ChamberTexts {
    std::optional<QString> temperature, segment, minutesLeft, totalTime;
};

// What a run is: enough to take it up again where it stands.
struct RunSnapshot {
    RunState state = RunState::Idle;
    int sampleCount = 0;
    QString recordBasePath;
    AddressRange range;
};

// What one address gave in one sampling pass, as the pass read it: the HEX reply's angles
// (hundredths of a degree) and temperature, and the chamber value read after it (tenths of a
// degree); a reply that did not come is missing.
struct RunSampleRead {
    int address = 0;
    int pass = 0;
    std::optional<int> x100, y100, temperature;
    std::optional<int> chamberTenths;
};

struct RunStartOutcome {
    bool started = false;
    FlowEnd end;  // Done when the run started
};

class ChamberRun : public QObject {
    Q_OBJECT
  public:
    // range: reads the address boxes again at every sampling pass; nullopt when they are out
    // of range (the pass then keeps the range the run was started with).
    ChamberRun(ChamberHost& host, std::function<std::optional<AddressRange>()> range);

    // The programme last written to the chamber (this session), named in the run's rows.
    void SetProgramme(const QJsonObject& programme) { programme_ = programme; }

    // "开始温度标定" (Command75).
    RunStartOutcome Start(const AddressRange& range);
    // "检查温度标定" (Command80).
    RunStartOutcome StartCheck(const AddressRange& range);

    // The operator stops the run: poll and sampling off (a pass under way ends after its
    // current step), the HEX reader, continuous output of the shown sensor and the address
    // follower back on. The chamber's programme is not touched: it goes on in the controller.
    void Stop();
    bool Running() const {
        return state_ == RunState::Polling || state_ == RunState::Sampling ||
               state_ == RunState::Waiting;
    }

    // One tick of the chamber poll (Timer6) and of the sampling (Timer7).
    void PollTick();
    void SamplingTick();

    RunState State() const { return state_; }
    RunSnapshot Snapshot() const { return {state_, sampleCount_, recordBasePath_, range_}; }
    // Takes a run up in the given state, with the timers as that state has them.
    void Resume(const RunSnapshot& s);
    // The journal the run keeps of itself (none by default).
    void SetJournal(class RunJournal* journal) { journal_ = journal; }
    // Takes up a run a previous program left unfinished: the record files are cut back to
    // whole lines, and the run continues where the chamber's programme now stands. Passes of
    // the soak that was being sampled continue from the interrupted one if the chamber is
    // still at that soak's end; otherwise the run waits for the next soak.
    void ResumeAfterRestart(const RunSnapshot& s, int segment);
    int SampleCount() const { return sampleCount_; }
    const QString& RecordBasePath() const { return recordBasePath_; }
    int RunAddress() const { return runAddress_; }
    int ChamberSegment() const { return segment_; }
    int SegmentHoursLeft() const { return hoursLeft_; }
    int SegmentMinutesLeft() const { return minutesLeft_; }
    // The record file of an address: the chosen name without its ".txt", then the address.
    static QString RecordPathFor(const QString& basePath, int address);

  signals:
    void Shown(const tiltlink::ChamberTexts& texts);
    void StateChanged(tiltlink::RunState state);
    // Where the run stands, for the status line.
    void Progress(const QString& text);
    // For an observer such as the trend chart; the run goes on the same with or without one.
    // The chamber's temperature from a poll (also the waiting step's), in tenths of a degree.
    void ChamberRead(int temperatureTenths);
    // One address of a sampling pass, once its line is written.
    void Sampled(const tiltlink::RunSampleRead& read);

  private:
    // The start and the check: the sensors' test, then the record file and the programme
    // start, then the closing step whichever way it went.
    RunStartOutcome Begin(const AddressRange& range,
                          FlowEnd (ChamberRun::*ready)(const AddressRange&),
                          const QString& notReady);
    FlowEnd PrepareForRun(const AddressRange& range);
    FlowEnd ConfirmCalibrated(const AddressRange& range);
    // Done when the run is under way; otherwise why it did not start.
    FlowEnd StartChamberRun();
    void ClosingStep();
    bool ChamberReady();
    void SamplingPass();
    // One address of a pass: its record line (the pass number, the acceleration line, the HEX
    // reading, the chamber's temperature and the time) and what it read. `shown`: the address
    // on the window, put into single output first.
    void SampleAddress(int address, std::uint8_t shown);
    void WaitingStep();
    // A port went away during the passes: false while it is away; once both ports are back,
    // the pass is taken up by ResumeAfterRestart's rules, and false too.
    bool PortsBack();
    void Append(const QString& file, const std::string& piece);
    void SetState(RunState s);

    // The run's row in the station record: "start", "stopped" or "end".
    void RecordRun(const QString& event);
    ChamberHost& host_;
    std::function<std::optional<AddressRange>()> rangeSource_;
    AddressRange range_;
    RunState state_ = RunState::Idle;
    int sampleCount_ = 0;
    QString recordBasePath_;
    QJsonObject programme_;
    int runAddress_ = 0;
    int segment_ = 0, hoursLeft_ = 0, minutesLeft_ = 0;
    QString lastRecordError_;
    bool stopRequested_ = false;
    bool polling_ = false, sampling_ = false;  // a tick under way
    class RunJournal* journal_ = nullptr;
    void Journal();
    // A restarted run: the pass to continue with if the chamber is still in this segment.
    int resumePass_ = 0, resumeSegment_ = 0;
    // A port was lost while sampling; the pass under way is redone when it is back.
    bool portGap_ = false, gapSaid_ = false;
};

}  // namespace tiltlink
