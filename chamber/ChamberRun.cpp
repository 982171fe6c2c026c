#include "ChamberRun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <memory>

#include "ChamberProgrammeFlow.h"
#include "FlowBusy.h"
#include "NumberRule.h"
#include "OpCodes.h"
#include "RunJournal.h"
#include "StationLog.h"
#include "Status.h"
#include "TemperatureRecord.h"
#include "UserPaths.h"

namespace tiltlink {

namespace {

// The passes sampled at the end of each soak; the count stands one past the last once they
// are done, and the run then waits for the next soak.
constexpr int PassesPerSoak = 20;

// The waits of one address in a sampling pass, program milliseconds: long enough for the
// reply at the slowest line rate and for the sensor to switch its output.
constexpr int QuietenMs = 250;     // single output to the shown sensor, its reading dropped
constexpr int AccelReplyMs = 250;  // the acceleration line after its output pair
constexpr int AccelLateMs = 500;   // at most this much longer for the end of a begun line
constexpr int AccelLateStepMs = 10;
constexpr int HexReplyMs = 200;      // one HEX frame after the HEX output pair
constexpr int ChamberReplyMs = 200;  // the chamber's answer to the record read
// An acceleration line is taken only when more than 16 bytes came (the record piece drops the
// last byte of what came).
constexpr int AccelReplyLeastBytes = 17;

}  // namespace

QString RunStateName(RunState s) {
    switch (s) {
        case RunState::Idle:
            return QStringLiteral("Idle");
        case RunState::Polling:
            return QStringLiteral("Polling");
        case RunState::Sampling:
            return QStringLiteral("Sampling");
        case RunState::Waiting:
            return QStringLiteral("Waiting");
        case RunState::Finished:
            return QStringLiteral("Finished");
    }
    return {};
}

std::optional<AddressRange> AddressRangeFromTexts(const QString& first, const QString& last) {
    const auto a = ToByte(NumberValue(first.toStdString()));
    const auto b = ToByte(NumberValue(last.toStdString()));
    if (!a || !b) return std::nullopt;
    return AddressRange{*a, *b};
}

// The preparation of every address of a run: as for a temperature compensation, but the
// factory zero goes to the address shown on the window and the texts are the run's own.
static PrepareSettings RunPrepareSettings(std::uint8_t shownAddress) {
    PrepareSettings s = TemperaturePrepareSettings();
    s.factoryZeroAddress = shownAddress;
    s.temperaturePrompt = QCoreApplication::translate(
        "ChamberRun", "%1号地址倾角已做过温度标定,是否取消? 警告:取消后需有原始数据才能回复!");
    s.orthogonalPrompt = QCoreApplication::translate(
        "ChamberRun", "%1号地址倾角已做过正交标定,是否取消? 警告:取消后需有原始数据才能回复!");
    s.notReadyMessage = QCoreApplication::translate("ChamberRun", "请重试!");
    return s;
}

ChamberRun::ChamberRun(ChamberHost& host, std::function<std::optional<AddressRange>()> range)
    : host_(host), rangeSource_(std::move(range)) {
    host_.Chamber().SetTicks([this] { PollTick(); }, [this] { SamplingTick(); });
    // A pass that loses a port is not counted; it is written again once the port is back.
    for (SerialLink* link : {&host_.Sensor().link, &host_.Chamber().Link()})
        connect(link, &SerialLink::Lost, this, [this] {
            if (state_ == RunState::Sampling) portGap_ = true;
        });
}

// The chamber temperatures a run reached, in °C: the record file holds the chamber's
// temperature of every pass ("TSP:<°C>"); passes in a row within 2 ℃ of the first of them are
// one soak, given as their mean to a tenth. Empty when the file holds none.
static QJsonArray TemperaturesReached(const QString& recordFile) {
    QJsonArray reached;
    QFile f(recordFile);
    if (!f.open(QIODevice::ReadOnly)) return reached;
    static const QRegularExpression tsp(QStringLiteral("TSP:\\s*(-?\\d+(?:\\.\\d+)?)"));
    double sum = 0, first = 0;
    int n = 0;
    const auto soakEnds = [&] {
        if (n) reached.append(std::round(sum / n * 10) / 10);
        sum = 0;
        n = 0;
    };
    auto it = tsp.globalMatch(QString::fromLatin1(f.readAll()));
    while (it.hasNext()) {
        const double v = it.next().captured(1).toDouble();
        if (n && std::abs(v - first) > 2.0) soakEnds();
        if (!n) first = v;
        sum += v;
        ++n;
    }
    soakEnds();
    return reached;
}

void ChamberRun::RecordRun(const QString& event) {
    auto* log = host_.StationLog();
    if (!log) return;
    // One row for the run, under its first address; the range and how far it came in figures.
    record::RecordRow row;
    row.kind = QStringLiteral("temperature_run");
    row.address = range_.first;
    row.recordFile = QFileInfo(RecordPathFor(recordBasePath_, range_.first)).fileName();
    QJsonObject f;
    f.insert(QStringLiteral("event"), event);
    f.insert(QStringLiteral("first address"), range_.first);
    f.insert(QStringLiteral("last address"), range_.last);
    f.insert(QStringLiteral("segment"), segment_);
    f.insert(QStringLiteral("passes"), sampleCount_);
    if (!programme_.isEmpty()) f.insert(QStringLiteral("programme"), programme_);
    f.insert(QStringLiteral("temperatures reached"),
             TemperaturesReached(RecordPathFor(recordBasePath_, range_.first)));
    row.figures = rows::Json(f);
    log->Write(row);
}

QString ChamberRun::RecordPathFor(const QString& basePath, int address) {
    // The record files have no extension. A chosen name without ".txt" keeps all of it, so
    // the last characters of a name are never cut off.
    QString stem = basePath;
    if (stem.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) stem.chop(4);
    return stem + QString::number(address);
}

void ChamberRun::SetState(RunState s) {
    if (s == state_) return;
    state_ = s;
    Journal();
    emit StateChanged(s);
}

void ChamberRun::Journal() {
    if (!journal_) return;
    if (!Running()) {
        journal_->Remove();
        return;
    }
    if (!journal_->Save(Snapshot(), segment_))
        host_.Status(QCoreApplication::translate("ChamberRun", "无法写温度标定的记录日志: %1")
                         .arg(QDir::toNativeSeparators(RunJournal::PathFor(recordBasePath_))));
}

void ChamberRun::ResumeAfterRestart(const RunSnapshot& s, int segment) {
    RunSnapshot r = s;
    r.sampleCount = PrepareRecordsForResume(s);
    resumePass_ = 0;
    if (r.state == RunState::Sampling && r.sampleCount > PassesPerSoak) r.state = RunState::Waiting;
    if (r.state == RunState::Sampling) {
        // Where the chamber now stands is for the poll to see.
        resumePass_ = r.sampleCount;
        resumeSegment_ = segment;
        r.state = RunState::Polling;
    }
    segment_ = segment;
    Resume(r);
    host_.Address().Follow(true);
    emit Progress(
        QCoreApplication::translate("ChamberRun", "温度标定已继续: 地址%1到%2, 记录文件 %3")
            .arg(s.range.first)
            .arg(s.range.last)
            .arg(QDir::toNativeSeparators(RecordPathFor(s.recordBasePath, s.range.first))));
}

bool ChamberRun::ChamberReady() {
    if (host_.Chamber().IsOpen()) return true;
    // Without the chamber port the programme cannot start and the run would never sample.
    host_.Op().Message(
        QCoreApplication::translate("ChamberRun", "温箱串口未打开,请先打开温箱串口!"));
    return false;
}

void ChamberRun::ClosingStep() {
    host_.Sensor().commands.SendCommand(host_.Address().Address(), OpContinuousOutput);
    host_.Address().Follow(true);
}

FlowEnd ChamberRun::PrepareForRun(const AddressRange& range) {
    auto& s = host_.Sensor();
    CalibrationPort port{s.link,         s.waits, s.commands, host_.Op(), host_.Address().Timer(),
                         host_.Readers()};
    const PrepareSettings settings = RunPrepareSettings(host_.Address().Address());
    for (int i = range.first; i <= range.last; ++i)
        if (FlowEnd e = PrepareCalibration(port, static_cast<std::uint8_t>(i), settings);
            !e.IsDone())
            return e;
    return {};
}

FlowEnd ChamberRun::ConfirmCalibrated(const AddressRange& range) {
    auto& s = host_.Sensor();
    CalibrationPort port{s.link,         s.waits, s.commands, host_.Op(), host_.Address().Timer(),
                         host_.Readers()};
    const std::uint8_t shown = host_.Address().Address();
    for (int i = range.first; i <= range.last; ++i) {
        const auto a = static_cast<std::uint8_t>(i);
        s.commands.SendCommand(a, OpSingleOutput);
        s.waits.WaitMs(200);
        s.commands.SendCommand(shown, OpFactoryZero);
        s.waits.WaitMs(200);
        s.link.ReadAll();
        const auto reply = QueryStatus(port, a);
        if (!reply) {
            const QString why = QCoreApplication::translate("ChamberRun", "读状态错误!");
            host_.Op().Message(why);
            return FlowEnd::Failed(why);
        }
        if (!reply->Precision()) {
            const QString why =
                QCoreApplication::translate("ChamberRun", "%1号地址倾角请先做精度标定!").arg(i);
            host_.Op().Message(why);
            return FlowEnd::Refused(why);
        }
        if (reply->Temperature()) continue;
        // Whichever the answer, the check ends: a sensor without the mark cannot be checked.
        const QString why =
            QCoreApplication::translate("ChamberRun", "%1号地址倾角未做过温度标定,请确认!").arg(i);
        host_.Op().Question(why);
        return FlowEnd::Refused(why);
    }
    return {};
}

FlowEnd ChamberRun::StartChamberRun() {
    const auto file = host_.Op().SaveFile(
        QCoreApplication::translate("ChamberRun", "温度标定文件保存为"), flow::TextFilter(), false);
    if (!file) return FlowEnd::Cancelled(QCoreApplication::translate("ChamberRun", "没有选择文件"));
    // The chosen name is the run's own: "记录加速度" of the precision tab, which shares the
    // dialog, keeps writing to the file chosen on that tab.
    auto& c = host_.Chamber();
    recordBasePath_ = *file;
    // The start's answer is read before the poll runs, so it never shifts the poll's reply.
    c.ReadAll();
    c.Send(ChamberFrameAsStored(ChamberStartBody));
    c.WaitsRef().WaitMs(200);
    const QString failure = ChamberWriteFailure(c.ReadAll(), std::string(ChamberStartBody), 1);
    if (!failure.isEmpty()) {
        host_.Op().Message(
            QCoreApplication::translate("ChamberRun", "温箱程序没有启动: %1").arg(failure));
        return FlowEnd::Failed(failure);
    }
    c.Poll().SetEnabled(true);
    host_.Address().Follow(true);
    stopRequested_ = false;
    portGap_ = gapSaid_ = false;
    SetState(RunState::Polling);
    RecordRun(QStringLiteral("start"));
    host_.Status(QCoreApplication::translate("ChamberRun", "温度标定已开始,记录文件: %1")
                     .arg(QDir::toNativeSeparators(RecordPathFor(*file, range_.first))));
    return {};
}

RunStartOutcome ChamberRun::Begin(const AddressRange& range,
                                  FlowEnd (ChamberRun::*ready)(const AddressRange&),
                                  const QString& notReady) {
    RunStartOutcome o;
    if (!ChamberReady()) {
        o.end = FlowEnd::Refused(QCoreApplication::translate("ChamberRun", "温箱串口未打开"));
        return o;
    }
    host_.Address().Follow(false);
    range_ = range;
    // The sensors' test says how it ended; the reason is the start's own.
    if (const FlowEnd sensors = (this->*ready)(range); sensors.IsDone())
        o.end = StartChamberRun();
    else
        o.end = {sensors.kind, notReady};
    o.started = o.end.IsDone();
    ClosingStep();
    return o;
}

RunStartOutcome ChamberRun::Start(const AddressRange& range) {
    return Begin(range, &ChamberRun::PrepareForRun,
                 QCoreApplication::translate("ChamberRun", "传感器没有准备好"));
}

RunStartOutcome ChamberRun::StartCheck(const AddressRange& range) {
    return Begin(range, &ChamberRun::ConfirmCalibrated,
                 QCoreApplication::translate("ChamberRun", "传感器没有温度标定"));
}

void ChamberRun::Resume(const RunSnapshot& s) {
    sampleCount_ = s.sampleCount;
    recordBasePath_ = s.recordBasePath;
    range_ = s.range;
    stopRequested_ = false;
    portGap_ = gapSaid_ = false;
    auto& c = host_.Chamber();
    c.Poll().SetEnabled(s.state == RunState::Polling || s.state == RunState::Sampling);
    c.Sampling().SetEnabled(s.state == RunState::Sampling || s.state == RunState::Waiting);
    SetState(s.state);
}

void ChamberRun::Stop() {
    auto& c = host_.Chamber();
    stopRequested_ = true;
    c.Poll().SetEnabled(false);
    c.Sampling().SetEnabled(false);
    const bool wasRunning = Running();
    SetState(RunState::Idle);
    if (wasRunning) RecordRun(QStringLiteral("stopped"));
    host_.Readers().Hex().SetEnabled(true);
    ClosingStep();
    emit Progress(QCoreApplication::translate("ChamberRun", "温度标定已停止 (温箱程序仍在运行)"));
}

void ChamberRun::PollTick() {
    const FlowBusy busy(polling_);
    if (!busy.Entered()) return;
    auto& c = host_.Chamber();
    if (!c.Send(ChamberFrameAsStored(ChamberPollBody))) return;  // port closed: nothing to ask
    c.WaitsRef().WaitMs(200);
    if (c.Waiting() < ChamberPollReplySize) return;
    const auto reading = DecodeChamberPoll(c.ReadAll());
    if (!reading) return;
    emit ChamberRead(reading->temperatureTenths);
    const ChamberPollTexts t = ChamberShownTexts(*reading);
    emit Shown({QString::fromStdString(t.temperature), QString::fromStdString(t.segment),
                QString::fromStdString(t.minutesLeft), QString::fromStdString(t.totalTime)});
    segment_ = reading->segment;
    hoursLeft_ = reading->hoursLeft;
    minutesLeft_ = reading->minutesLeft;
    if (resumePass_ > 0) {
        // A restarted run goes on with the interrupted pass while the chamber is still at that
        // soak or the ramp after it, as the passes of an uninterrupted run would; later, the
        // passes left of that soak are missed and the run waits for the next soak.
        const int pass = resumePass_;
        resumePass_ = 0;
        if (reading->segment == resumeSegment_ || reading->segment == resumeSegment_ + 1) {
            segment_ = resumeSegment_;
            c.Sampling().SetEnabled(true);
            sampleCount_ = pass;
            SetState(RunState::Sampling);
            return;
        }
        host_.Alert(QCoreApplication::translate("ChamberRun",
                                                "温箱已到第%1段: 第%2段的第%3到20次采样已错过")
                        .arg(reading->segment)
                        .arg(resumeSegment_)
                        .arg(pass));
    }
    if (ChamberSoakEnding(*reading)) {
        c.Sampling().SetEnabled(true);
        sampleCount_ = 1;
        SetState(RunState::Sampling);
    } else if (Running()) {
        emit Progress(QCoreApplication::translate("ChamberRun", "温度标定: 温箱第%1段, 剩余%2分钟")
                          .arg(segment_)
                          .arg(reading->MinutesLeftInSegment()));
    }
}

void ChamberRun::SamplingTick() {
    // A pass never runs inside another (its waits serve the window's events).
    const FlowBusy busy(sampling_);
    if (!busy.Entered()) return;
    if (state_ == RunState::Sampling && !PortsBack()) return;
    if (sampleCount_ > PassesPerSoak)
        WaitingStep();
    else
        SamplingPass();
}

bool ChamberRun::PortsBack() {
    const bool away = !host_.Sensor().link.IsOpen() || !host_.Chamber().IsOpen();
    if (!away && !portGap_) return true;
    portGap_ = true;
    if (away) {
        if (!gapSaid_)
            emit Progress(QCoreApplication::translate(
                              "ChamberRun", "温度标定: 串口已断开, 等待重新连接后重做第%1次采样")
                              .arg(sampleCount_));
        gapSaid_ = true;
        return false;
    }
    // Both ports are back: the records are cut back to whole passes and the run goes on where
    // the chamber now stands, exactly as a run taken up after a restart.
    portGap_ = gapSaid_ = false;
    ResumeAfterRestart(Snapshot(), segment_);
    return false;
}

void ChamberRun::Append(const QString& file, const std::string& piece) {
    const QString error = AppendToFile(file, QByteArray::fromStdString(piece));
    if (error.isEmpty()) {
        lastRecordError_.clear();
        return;
    }
    // Told once per cause, so a full disk does not bury the operator in messages.
    const QString text = QCoreApplication::translate("ChamberRun", "温度记录没有写入: %1\n%2")
                             .arg(QDir::toNativeSeparators(file), error);
    if (text != lastRecordError_) host_.Alert(text);
    lastRecordError_ = text;
}

void ChamberRun::SamplingPass() {
    // The address boxes are read again: the operator may correct the range between passes.
    if (rangeSource_)
        if (const auto r = rangeSource_()) range_ = *r;
    const std::uint8_t shown = host_.Address().Address();
    for (int i = range_.first; i <= range_.last && !stopRequested_ && !portGap_; ++i)
        SampleAddress(i, shown);
    if (stopRequested_ || portGap_) return;
    ++sampleCount_;
    if (sampleCount_ > PassesPerSoak)
        SetState(RunState::Waiting);
    else
        Journal();
}

void ChamberRun::SampleAddress(int address, std::uint8_t shown) {
    auto& s = host_.Sensor();
    auto& c = host_.Chamber();
    const auto a = static_cast<std::uint8_t>(address);
    runAddress_ = address;
    const QString file = RecordPathFor(recordBasePath_, address);
    emit Progress(
        QCoreApplication::translate("ChamberRun", "温度标定: 第%1/20次采样, 地址%2, 记录文件 %3")
            .arg(sampleCount_)
            .arg(address)
            .arg(QDir::toNativeSeparators(file)));
    // Neither the poll nor the HEX reader may take the replies of the pass.
    c.Poll().SetEnabled(false);
    host_.Readers().Hex().SetEnabled(false);
    Append(file, TemperaturePassPiece(sampleCount_));

    // The shown sensor stops streaming; its one reading after the command is dropped.
    s.commands.SendCommand(shown, OpSingleOutput);
    s.waits.WaitMs(QuietenMs);
    s.link.ReadAll();

    // The acceleration line.
    s.commands.SendCommandPair(a, EnableOutputMode, OpAccelOutput);
    s.waits.WaitMs(AccelReplyMs);
    if (s.link.BytesWaiting() >= AccelReplyLeastBytes) {
        // A loaded machine or a USB adapter can hold the end of the line back past the wait;
        // a line begun but not ended gets a little longer, so the record gets it whole.
        QByteArray line = s.link.ReadAll();
        for (int late = 0; !line.endsWith('\n') && late < AccelLateMs; late += AccelLateStepMs) {
            s.waits.WaitMs(AccelLateStepMs);
            line += s.link.ReadAll();
        }
        if (const auto piece = TemperatureAccelPiece(line.toStdString())) Append(file, *piece);
    }

    // The angles and the sensor's temperature of one HEX frame.
    s.commands.SendCommandPair(a, EnableOutputMode, OpHexOutput);
    s.waits.WaitMs(HexReplyMs);
    RunSampleRead read{address, sampleCount_, {}, {}, {}, {}};
    if (s.link.BytesWaiting() >= HexFrameSize)
        if (const auto v = DecodeTemperatureHex(s.link.ReadAll().toStdString())) {
            Append(file, TemperatureHexPiece(v->x100, v->y100, v->temperature));
            read.x100 = v->x100;
            read.y100 = v->y100;
            read.temperature = v->temperature;
        }

    // The chamber's temperature, with the time, ends the line.
    c.Send(ChamberFrameAsStored(ChamberRecordReadBody));
    c.WaitsRef().WaitMs(ChamberReplyMs);
    // A port lost on the way: the line stays without its end, and the pass is redone.
    if (portGap_) return;
    const auto tenths =
        c.Waiting() >= ChamberOneWordReplySize ? DecodeChamberOneWord(c.ReadAll()) : std::nullopt;
    if (tenths) {
        const QDateTime now = QDateTime::currentDateTime();
        const RecordStamp stamp{now.date().year(), now.date().month(),  now.date().day(),
                                now.time().hour(), now.time().minute(), now.time().second()};
        Append(file, TemperatureChamberPiece(*tenths, stamp));
    } else {
        // Without the chamber piece the line still ends here: one line per pass, so the next
        // pass never runs on into this one.
        Append(file, "\r\n");
    }
    read.chamberTenths = tenths;
    emit Sampled(read);
}

void ChamberRun::WaitingStep() {
    auto& c = host_.Chamber();
    c.Send(ChamberFrameAsStored(ChamberPollBody));
    c.WaitsRef().WaitMs(200);
    if (c.Waiting() < ChamberPollReplySize) return;
    const auto reading = DecodeChamberPoll(c.ReadAll());
    if (!reading) return;
    emit ChamberRead(reading->temperatureTenths);
    hoursLeft_ = reading->hoursLeft;
    minutesLeft_ = reading->minutesLeft;
    const int left = reading->MinutesLeftInSegment();
    if (left > 1) {
        c.Poll().SetEnabled(true);
        c.Sampling().SetEnabled(false);
        SetState(RunState::Polling);
    } else if (left == 0) {
        c.Poll().SetEnabled(false);
        emit Shown({std::nullopt, std::nullopt,
                    QCoreApplication::translate("ChamberRun", "温度标定结束!"), std::nullopt});
        c.Sampling().SetEnabled(false);
        // The HEX reader comes back as after a stop, so the display is not left frozen; the
        // sensors stay quiet in single output until the operator asks for continuous output.
        host_.Readers().Hex().SetEnabled(true);
        SetState(RunState::Finished);
        RecordRun(QStringLiteral("end"));
        emit Progress(QCoreApplication::translate(
            "ChamberRun", "温度标定结束: 传感器停在单次输出, 按\"连续输出\"恢复显示"));
    }
}

}  // namespace tiltlink
