/*
 * Plays the firmware of one tilt sensor: received bytes become frames, frames change settings or
 * queue replies, and Tick takes samples and queues periodic readings. Many operations need two
 * frames, an enabling one that arms the sensor and an operation that must follow within PairGap;
 * OnFrame keeps that state and hands the pair on. A ring of corrected samples feeds
 * CurrentReading, which the output formats and the current loop share. Replies and readings
 * collect in output_ until TakeOutput fetches them. The class does no locking, and time comes from
 * the caller.
 */
#include "SimSensor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Frames.h"
#include "OpCodes.h"

// The firmware is plain C++; this only marks a name the control window shows, which translates
// it there (the frames never carry it).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace tiltlink::sim {

namespace {

// Codes that do nothing by themselves and only arm the operation in the next frame. A new
// two-frame operation needs its enabling code here, or OnFrame passes it to OnCommand, which
// ignores it.
constexpr std::array<std::uint8_t, 13> EnablingCodes = {
    EnableBaud,        EnableOutputMode,  EnableAddress,      EnableXReverseOn,  EnableYReverseOn,
    EnableXReverseOff, EnableYReverseOff, EnablePrecision,    EnableTemperature, EnableOrthogonal,
    EnableFactoryInfo, EnableCurrentLoop, EnableAntennaAdjust};

constexpr std::array<std::uint8_t, 29> SingleFrameCodes = {
    OpSpeed1,         OpSpeed2,         OpSpeed3,          OpSpeed4,       OpSpeed5,
    OpFilter1,        OpFilter2,        OpFilter3,         OpFilter4,      OpFilter5,
    OpFilter6,        OpFilter7,        OpFilter8,         OpFilterOff,    OpPowerOnDelay1s,
    OpPowerOnDelay3s, OpPowerOnDelay5s, OpPowerOnDelayOff, OpSingleOutput, OpContinuousOutput,
    OpX0Plus,         OpX0Minus,        OpY0Plus,          OpY0Minus,      OpZeroX,
    OpZeroY,          OpFactoryZero,    OpStatusQuery,     OpReadValues};

// Evaluated at compile time: every enabling code is compared with the later ones and with all the
// single-frame codes. A clash would make OnFrame arm the sensor instead of carrying out the
// command.
constexpr bool EnablingCodesAreUsable() {
    for (std::size_t i = 0; i < EnablingCodes.size(); ++i) {
        for (std::size_t j = i + 1; j < EnablingCodes.size(); ++j)
            if (EnablingCodes[i] == EnablingCodes[j]) return false;
        for (auto c : SingleFrameCodes)
            if (EnablingCodes[i] == c) return false;
    }
    return true;
}
// The firmware tells an enabling frame from a plain command by its code alone.
static_assert(EnablingCodesAreUsable(),
              "The enabling codes (cmake/FirmwareConstants.cmake) must differ from each other "
              "and from every single-frame operation code");

bool IsEnablingCode(std::uint8_t code) {
    return std::find(EnablingCodes.begin(), EnablingCodes.end(), code) != EnablingCodes.end();
}

std::int16_t Hundredths(double deg) {
    if (!std::isfinite(deg)) return 0;  // coefficients that give no angle at all
    return static_cast<std::int16_t>(std::clamp<long>(std::lround(deg * 100.0), -32768, 32767));
}

std::int8_t WholeDegrees(double c) {
    if (!std::isfinite(c)) return 0;
    return static_cast<std::int8_t>(std::clamp<long>(std::lround(c), -128, 127));
}

// Six characters: sign, two digits, point, two decimals; one decimal from 100 degrees on.
std::string AngleField(double v) {
    char buf[16];
    // The limit is 99.995, not 100, because 99.996 would round to "+100.00", seven characters. It
    // prints as "+100.0" instead, while 5.25 prints as "+05.25".
    if (std::abs(v) < 99.995) {
        std::snprintf(buf, sizeof buf, "%+06.2f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%+06.1f", std::clamp(v, -999.9, 999.9));
    }
    return buf;
}

std::chrono::nanoseconds Seconds(double s) {
    return std::chrono::nanoseconds(static_cast<std::int64_t>(s * 1e9));
}

constexpr auto SampleInterval = std::chrono::microseconds(static_cast<int>(1e6 / InternalSampleHz));

}  // namespace

std::uint16_t LoopCode(const CurrentLoopState& l, int axis, double angleDeg) {
    const bool x = axis == 0;
    // While a raw code is being driven, the angle has no influence on the output.
    if (x ? l.drivingDataX : l.drivingDataY) return x ? l.dataX : l.dataY;
    const double code4 = (x ? l.point4mAX : l.point4mAY).value_or(NominalCode4mA);
    const double code20 = (x ? l.point20mAX : l.point20mAY).value_or(NominalCode20mA);
    const int range = l.rangeWritten ? (x ? l.rangeX : l.rangeY) : FactoryRangeDeg;
    double t = 0.5;
    // Maps -range to the 4 mA code and +range to the 20 mA code, with angles beyond held at the
    // ends. For a range of 30 and an angle of 15, t is 45 / 60 = 0.75. A range of 0 or an angle
    // that is not finite leaves t at 0.5, the middle, which also avoids a division by zero.
    if (range > 0 && std::isfinite(angleDeg))
        t = std::clamp((angleDeg + range) / (2.0 * range), 0.0, 1.0);
    return static_cast<std::uint16_t>(std::lround(code4 + (code20 - code4) * t));
}

const char* OutputModeName(OutputMode mode) {
    switch (mode) {
        case OutputMode::Hex:
            return "HEX";
        case OutputMode::Ascii:
            return "ASCII";
        case OutputMode::Accel:
            return QT_TRANSLATE_NOOP("tiltlink::sim::ControlWindow", "加速度");
    }
    return "?";
}

SimSensor::SimSensor(std::uint8_t address, std::uint32_t seed, TimePoint now)
    : model_(seed), address_(address) {
    samples_.reserve(MaxWindow);
    now_ = now;
    startedAt_ = now;
    // One sample is taken at once, so a reading asked for before the first Tick has data. The
    // first periodic reading is due one period later; no power-on delay applies here, unlike in
    // PowerCycle.
    TakeSample();
    nextSampleAt_ = now + SampleInterval;
    nextOutputAt_ = now + Seconds(Period());
}

void SimSensor::Receive(std::span<const std::uint8_t> bytes, TimePoint at) {
    if (Starting(at)) return;  // still in its power-on delay: the receiver is not running yet
    for (const auto& f : parser_.Feed(bytes, at)) OnFrame(f);
}

void SimSensor::Tick(TimePoint now, bool transmitting) {
    now_ = now;
    // Frames the parser completes through the passing of time are handled before the samples and
    // the output, so a setting they change already counts in this tick.
    for (const auto& f : parser_.Expire(now)) OnFrame(f);

    // Only the last MaxWindow samples can matter, so a long gap is not replayed in full.
    const auto window = SampleInterval * static_cast<int>(MaxWindow);
    if (now - nextSampleAt_ > window) nextSampleAt_ = now - window;
    while (nextSampleAt_ <= now) {
        TakeSample();
        nextSampleAt_ += SampleInterval;
    }

    // During the power-on delay samples are still taken, so the filter is filling before the first
    // reading goes out.
    if (!continuous_ || Starting(now) || now < nextOutputAt_) return;
    if (transmitting) {
        // A reading that falls due while the line is busy is dropped and counted, not queued, so
        // old readings do not pile up behind a slow baud rate.
        ++counters_.readingsSkipped;
    } else {
        const std::size_t before = output_.size();
        SendReading(now);
        // Marks only what this reading added; replies queued earlier keep their flag.
        for (std::size_t i = before; i < output_.size(); ++i) output_[i].streamed = true;
    }
    // Counts from the due time, not from now, so late ticks do not add up: with a period of 100
    // ms, a reading due at 1000 and sent at 1007 is followed by one at 1100. After a longer gap
    // the missed readings are skipped instead of sent in a burst.
    nextOutputAt_ += Seconds(Period());
    if (nextOutputAt_ <= now) nextOutputAt_ = now + Seconds(Period());
}

TimePoint SimSensor::NextEventAt() const {
    // In single output nextOutputAt_ is no longer moved on, so including it would give a time in
    // the past.
    return continuous_ ? std::min(nextSampleAt_, nextOutputAt_) : nextSampleAt_;
}

std::vector<OutputFrame> SimSensor::TakeOutput() {
    std::vector<OutputFrame> out;
    out.swap(output_);
    return out;
}

// Drops what a real restart loses: partial frames, an armed enabling code, queued output and the
// samples. Continuous output comes back on, while address, baud rate, output mode, filter and
// zeros are kept. sampleNext_ must return to 0 together with the emptied ring, or the index
// arithmetic in CurrentReading would be wrong.
void SimSensor::PowerCycle(TimePoint now) {
    now_ = now;
    parser_.Reset();
    armed_ = -1;
    output_.clear();
    continuous_ = true;
    samples_.clear();
    sampleNext_ = 0;
    startedAt_ = now + std::chrono::seconds(powerOnDelaySeconds_);
    TakeSample();
    nextSampleAt_ = now + SampleInterval;
    nextOutputAt_ = startedAt_ + Seconds(Period());
}

SensorState SimSensor::State() const {
    SensorState s;
    s.lastBlock = lastBlock_;
    s.address = address_;
    s.baud = baud_;
    s.mode = mode_;
    s.continuous = continuous_;
    s.speed = speed_;
    s.filter = filter_;
    s.powerOnDelaySeconds = powerOnDelaySeconds_;
    s.starting = Starting(now_);
    s.zeroX = zeroX_;
    s.zeroY = zeroY_;
    s.reverseX = reverseX_;
    s.reverseY = reverseY_;
    s.productCode = productCode_;
    s.currentLoop = loop_;
    s.currentXmA = LoopCurrentmA(0);
    s.currentYmA = LoopCurrentmA(1);
    s.marks = model_.GetMarks();
    s.tilt = model_.GetTilt();
    s.ambientC = model_.AmbientTemperature();
    s.counters = counters_;
    // The parser keeps its own counts. They are added to the copy, not to counters_, so repeated
    // calls do not add them twice.
    s.counters.badFrames += parser_.Counters().badFrames;
    s.counters.blocksRefused += parser_.Counters().refusedBlocks;
    return s;
}

Reading SimSensor::CurrentReading() const {
    Reading r;
    const std::size_t size = samples_.size();
    if (size == 0) return r;
    const std::size_t window =
        std::min<std::size_t>(size, filter_ == 0 ? 1 : std::size_t{1} << filter_);
    double x = 0, y = 0;
    RawSample raw{0, 0, 0, 0};
    for (std::size_t k = 0; k < window; ++k) {
        // Walks back from the newest sample. In a full ring sampleNext_ is the oldest entry, so
        // the newest lies just before it: with size 4 and sampleNext_ 1, k = 0 gives slot 0. While
        // the ring is filling, sampleNext_ is 0 and the newest is the last entry.
        const Sample& s = samples_[(sampleNext_ + size - 1 - k) % size];
        x += s.corrected.xDeg;
        y += s.corrected.yDeg;
        raw.ax += s.raw.ax;
        raw.ay += s.raw.ay;
        raw.az += s.raw.az;
        raw.temperatureC += s.raw.temperatureC;
    }
    const double n = static_cast<double>(window);
    raw.ax /= n;
    raw.ay /= n;
    raw.az /= n;
    raw.temperatureC /= n;
    // The average runs over the corrected angles; zero and reversal are applied to its
    // result, so a new zero or reversal shows in the very next reading instead of blending in
    // over the filter length (for a moving average the order makes no other difference).
    r.xDeg = x / n - zeroX_;
    r.yDeg = y / n - zeroY_;
    if (reverseX_) r.xDeg = -r.xDeg;
    if (reverseY_) r.yDeg = -r.yDeg;
    r.temperatureC = raw.temperatureC;
    r.raw = raw;
    return r;
}

double SimSensor::LoopCurrentmA(int axis) const {
    const Reading r = CurrentReading();
    return model_.LoopCurrentmA(axis, LoopCode(loop_, axis, axis == 0 ? r.xDeg : r.yDeg));
}

// Example for address 2: "ADR=002 +05.25 -00.50 T=+25.0" and CR LF. The temperature is clamped so
// that its field cannot outgrow the buffer.
std::string SimSensor::AsciiLine(std::uint8_t address, const Reading& r) {
    char head[16];
    std::snprintf(head, sizeof head, "ADR=%03u ", static_cast<unsigned>(address));
    char tail[32];
    std::snprintf(tail, sizeof tail, " T=%+05.1f\r\n", std::clamp(r.temperatureC, -99.9, 199.9));
    return std::string(head) + AngleField(r.xDeg) + " " + AngleField(r.yDeg) + tail;
}

std::vector<std::uint8_t> SimSensor::ReadValuesReply(std::uint8_t address,
                                                     std::array<std::uint32_t, 2> values) {
    std::vector<std::uint8_t> b{0x68, 0x0F, 0x00, address, OpReadValues};
    for (auto v : values)
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    const auto sum = ByteSum(b);
    b.push_back(static_cast<std::uint8_t>((sum >> 8) & 0xFF));
    b.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    return b;
}

void SimSensor::TakeSample() {
    Sample s;
    s.raw = model_.Sample(1.0 / InternalSampleHz);
    // Corrected when taken, not when read, so new coefficients blend in as new samples replace old
    // ones in the averaging window.
    s.corrected = model_.Correct(s.raw);
    if (samples_.size() < MaxWindow) {
        samples_.push_back(s);
    } else {
        // Once full, the ring overwrites its oldest entry and moves the mark to the next oldest.
        samples_[sampleNext_] = s;
        sampleNext_ = (sampleNext_ + 1) % MaxWindow;
    }
}

void SimSensor::SendReading(TimePoint) {
    const Reading r = CurrentReading();
    switch (mode_) {
        case OutputMode::Hex:
            Queue(BuildHexFrame(address_, Hundredths(r.xDeg), Hundredths(r.yDeg),
                                WholeDegrees(r.temperatureC)));
            break;
        case OutputMode::Ascii: {
            const std::string line = AsciiLine(address_, r);
            Queue({line.begin(), line.end()});
            break;
        }
        case OutputMode::Accel: {
            const std::string line = model_.AccelLine(r.raw);
            Queue({line.begin(), line.end()});
            break;
        }
    }
}

void SimSensor::Queue(std::vector<std::uint8_t> bytes) {
    // Each frame carries the baud rate in force when it was queued, so a later change does not
    // affect it.
    output_.push_back({std::move(bytes), baud_});
    ++counters_.framesQueued;
}

void SimSensor::OnFrame(const ParsedFrame& f) {
    // The gap runs from the end of the enabling frame to the start of this one. The armed code is
    // then cleared whatever this frame is, so an enabling frame serves only the very next frame,
    // even one meant for another sensor.
    const int enable = armed_ >= 0 && f.start - armedAt_ <= PairGap ? armed_ : -1;
    armed_ = -1;

    switch (f.kind) {
        case ParsedFrame::Kind::Command:
            if (f.address != address_) {
                ++counters_.framesIgnored;
                return;
            }
            ++counters_.framesReceived;
            // If the code does not belong to the armed operation, the frame is treated like any
            // other: it may arm a new operation or be a plain command.
            if (enable >= 0 && OnPairOperation(static_cast<std::uint8_t>(enable), f.code, f.end))
                return;
            if (IsEnablingCode(f.code)) {
                armed_ = f.code;
                armedAt_ = f.end;
                // Kept so that lastBlock_ can show an accepted block together with the frame that
                // enabled it.
                armedBytes_ = f.bytes;
                return;
            }
            OnCommand(f.code, f.end);
            return;
        case ParsedFrame::Kind::Address:
            // The address frame carries the new address only; it is obeyed by the sensor whose
            // own address was in the enabling frame just before it.
            if (enable == EnableAddress) {
                ++counters_.framesReceived;
                address_ = f.address;
            } else {
                ++counters_.framesIgnored;
            }
            return;
        case ParsedFrame::Kind::Coefficient:
            if (f.address != address_) {
                ++counters_.framesIgnored;
                return;
            }
            ++counters_.framesReceived;
            // A block without a valid enabling frame is refused in the same way as one whose
            // content is not accepted.
            if (enable >= 0 && OnBlock(static_cast<std::uint8_t>(enable), f.code, f.payload)) {
                ++counters_.blocksAccepted;
                lastBlock_ = armedBytes_;
                lastBlock_.insert(lastBlock_.end(), f.bytes.begin(), f.bytes.end());
            } else {
                ++counters_.blocksRefused;
            }
            return;
    }
}

void SimSensor::OnCommand(std::uint8_t code, TimePoint at) {
    auto current = [&] {
        // The reading before offsets and reversal: what the zero commands make the new zero.
        Reading r = CurrentReading();
        // Undoes CurrentReading in reverse order, first the reversal and then the zero. With an
        // average of 5, a zero of 1 and reversal on, the reading is -4; this gives 4 + 1 = 5, and
        // with 5 as the new zero the next reading is 0.
        const double x = reverseX_ ? -r.xDeg : r.xDeg;
        const double y = reverseY_ ? -r.yDeg : r.yDeg;
        return Tilt{x + zeroX_, y + zeroY_};
    };
    if (code >= OpSpeed1 && code <= OpSpeed5) {
        // Relies on the five speed codes being consecutive, as the filter codes below must be too.
        speed_ = code - OpSpeed1 + 1;
        nextOutputAt_ = at + Seconds(Period());
    } else if (code >= OpFilter1 && code <= OpFilter8) {
        filter_ = code - OpFilter1 + 1;
    } else if (code == OpFilterOff) {
        filter_ = 0;
    } else if (code == OpPowerOnDelay1s) {
        // Only stored here; it takes effect at the next PowerCycle.
        powerOnDelaySeconds_ = 1;
    } else if (code == OpPowerOnDelay3s) {
        powerOnDelaySeconds_ = 3;
    } else if (code == OpPowerOnDelay5s) {
        powerOnDelaySeconds_ = 5;
    } else if (code == OpPowerOnDelayOff) {
        powerOnDelaySeconds_ = 0;
    } else if (code == OpSingleOutput) {
        continuous_ = false;
        // Each such command sends one reading, also when single output is already on, so it serves
        // as a poll.
        SendReading(at);
    } else if (code == OpContinuousOutput) {
        // Switching on makes a reading due at once. If output was already continuous, the schedule
        // is left alone, so repeating the command does not disturb the rhythm.
        if (!continuous_) nextOutputAt_ = at;
        continuous_ = true;
    } else if (code == OpX0Plus) {
        // The zero is subtracted from the angle, so raising it lowers the reading, or raises it
        // when the axis is reversed.
        zeroX_ += ZeroNudgeDeg;
    } else if (code == OpX0Minus) {
        zeroX_ -= ZeroNudgeDeg;
    } else if (code == OpY0Plus) {
        zeroY_ += ZeroNudgeDeg;
    } else if (code == OpY0Minus) {
        zeroY_ -= ZeroNudgeDeg;
    } else if (code == OpZeroX) {
        zeroX_ = current().xDeg;
    } else if (code == OpZeroY) {
        zeroY_ = current().yDeg;
    } else if (code == OpFactoryZero) {
        zeroX_ = factoryZeroX_;
        zeroY_ = factoryZeroY_;
    } else if (code == OpStatusQuery) {
        const Marks m = model_.GetMarks();
        // The answer is four bare bytes without header, address or sum; a mark that is not set
        // reads 0x00 in its place.
        Queue({static_cast<std::uint8_t>(m.precision ? 0xAA : 0x00),
               static_cast<std::uint8_t>(m.temperature ? 0xBB : 0x00),
               static_cast<std::uint8_t>(m.orthogonal ? 0xCC : 0x00),
               static_cast<std::uint8_t>(m.zero ? 0xDD : 0x00)});
    } else if (code == OpReadValues) {
        Queue(ReadValuesReply(address_, model_.ReadValues()));
    }
    // Any other code means nothing to this firmware and is ignored.
}

// Returns true only when the operation belongs to this enabling code; false sends OnFrame on to
// treat the frame as a plain command. The comma expressions carry out the action and then yield
// true.
bool SimSensor::OnPairOperation(std::uint8_t enable, std::uint8_t op, TimePoint at) {
    auto switchMode = [&](OutputMode m) {
        mode_ = m;
        // One reading in the new mode at once, also in single output: the calibration flows
        // switch modes and then expect exactly one reading.
        SendReading(at);
        // Restarts the period from here, so the immediate reading is not followed too soon by a
        // scheduled one.
        if (continuous_) nextOutputAt_ = at + Seconds(Period());
    };
    if (enable == EnableOutputMode) {
        if (op == OpAsciiOutput) return switchMode(OutputMode::Ascii), true;
        if (op == OpHexOutput) return switchMode(OutputMode::Hex), true;
        if (op == OpAccelOutput) return switchMode(OutputMode::Accel), true;
    } else if (enable == EnableBaud) {
        // Output already queued leaves at the old rate (it carries its baud); everything
        // after this at the new one.
        if (op == OpBaud4800) return baud_ = 4800, true;
        if (op == OpBaud9600) return baud_ = 9600, true;
        if (op == OpBaud19200) return baud_ = 19200, true;
        if (op == OpBaud38400) return baud_ = 38400, true;
    } else if (enable == EnableXReverseOn && op == OpXReverseOn) {
        return reverseX_ = true, true;
    } else if (enable == EnableYReverseOn && op == OpYReverseOn) {
        return reverseY_ = true, true;
    } else if (enable == EnableXReverseOff && op == OpXReverseOff) {
        return reverseX_ = false, true;
    } else if (enable == EnableYReverseOff && op == OpYReverseOff) {
        return reverseY_ = false, true;
    } else if (enable == EnableTemperature && op == OpCancelTemperature) {
        return model_.CancelTemperature(), true;
    } else if (enable == EnableOrthogonal && op == OpCancelOrthogonal) {
        return model_.CancelOrthogonal(), true;
    } else if (enable == EnablePrecision && op == OpCancelZero) {
        return model_.CancelZero(), true;
    } else if (enable == EnableAntennaAdjust && op == OpAntennaCancel) {
        return model_.CancelAntenna(), true;
    } else if (enable == EnableFactoryInfo && op == OpReadFactoryInfo) {
        std::vector<std::uint8_t> reply{'$'};
        reply.insert(reply.end(), productCode_.begin(), productCode_.end());
        reply.insert(reply.end(), {'$', '\r', '\n'});
        Queue(std::move(reply));
        return true;
    } else if (enable == EnableCurrentLoop) {
        // Takes the raw code last written for the axis as its calibration point, so the data block
        // has to come first. The output keeps driving that raw code until the range is written.
        if (op == OpLoop4mAX) return loop_.point4mAX = loop_.dataX, true;
        if (op == OpLoop20mAX) return loop_.point20mAX = loop_.dataX, true;
        if (op == OpLoop4mAY) return loop_.point4mAY = loop_.dataY, true;
        if (op == OpLoop20mAY) return loop_.point20mAY = loop_.dataY, true;
    }
    return false;
}

bool SimSensor::OnBlock(std::uint8_t enable, std::uint8_t op,
                        std::span<const std::uint8_t> payload) {
    const bool coefficients = (enable == EnablePrecision && op == OpWritePrecision) ||
                              (enable == EnableOrthogonal && op == OpWriteOrthogonal) ||
                              (enable == EnableTemperature && op == OpWriteTemperature) ||
                              (enable == EnableAntennaAdjust && op == OpAntennaAdjust);
    // Each coefficient operation counts only under its own enabling code. The model decides
    // whether the payload is acceptable, and its answer becomes the accepted or refused count.
    if (coefficients) return model_.ApplyDownload(op, payload);
    if (enable == EnableFactoryInfo && op == OpWriteFactoryInfo) {
        // An empty product code is refused and the old one stays.
        if (payload.empty()) return false;
        productCode_.assign(payload.begin(), payload.end());
        return true;
    }
    if (enable == EnableCurrentLoop && payload.size() == 2) {
        // High byte first: 0x12 and 0x34 give 0x1234. Writing it also makes the output drive this
        // code directly, whatever the angle.
        const auto value = static_cast<std::uint16_t>(payload[0] << 8 | payload[1]);
        if (op == OpLoopDataX) return loop_.dataX = value, loop_.drivingDataX = true, true;
        if (op == OpLoopDataY) return loop_.dataY = value, loop_.drivingDataY = true, true;
        if (op == OpLoopRange) {
            // One byte per axis in whole degrees. Once rangeWritten is set, LoopCode uses these
            // instead of the factory range.
            loop_.rangeX = payload[0];
            loop_.rangeY = payload[1];
            loop_.rangeWritten = true;
            // The last step of the procedure: both outputs follow their angles from now on.
            loop_.drivingDataX = loop_.drivingDataY = false;
            return true;
        }
    }
    return false;
}

}  // namespace tiltlink::sim
