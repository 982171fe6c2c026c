/*
 * Runs a chamber controller in software: a worker thread advances the simulated clock, cuts
 * requests out of the bytes arriving on the pseudo-terminal and sends back the replies. Answer
 * parses a request, checks its registers and only then reads or writes; a write to the run
 * register starts or stops the programme. Written values live in a register map, and a start
 * copies its segments from there, so later slot writes count only for the next start.
 * FollowSetPoint and the methods ending in Locked rely on the caller holding mutex_, which is not
 * recursive.
 */
#include "SimChamber.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "ChamberFrames.h"

namespace tiltlink::sim {

namespace {

constexpr int MaxRequestCount = 99;  // the count field has two digits
// Registers the programme and the start may write; everything else the controller has is
// read-only (the measured values).
bool Writable(int reg) {
    // Each slot range is half open and covers 100 registers, offsets 0 to 99, which matches the
    // cap of 100 segments in StartProgrammeLocked. The header range is four registers, both ends
    // included.
    return reg == ChamberRegister::Mode || reg == ChamberRegister::Run ||
           reg == ChamberRegister::StartSegment ||
           (reg >= ChamberRegister::ProgrammeHeader &&
            reg <= ChamberRegister::ProgrammeHeader + 3) ||
           (reg >= ChamberRegister::SlotTemperature &&
            reg < ChamberRegister::SlotTemperature + 100) ||
           (reg >= ChamberRegister::SlotTime && reg < ChamberRegister::SlotTime + 100) ||
           (reg >= ChamberRegister::SlotThird && reg < ChamberRegister::SlotThird + 100) ||
           (reg >= ChamberRegister::SlotFourth && reg < ChamberRegister::SlotFourth + 100);
}

bool Readable(int reg) {
    return reg == ChamberRegister::Temperature || reg == ChamberRegister::Segment ||
           reg == ChamberRegister::HoursLeft || reg == ChamberRegister::MinutesLeft ||
           reg == ChamberRegister::TotalTime || reg == ChamberRegister::RecordTemperature ||
           Writable(reg);
}

// Splits at every comma and keeps empty fields, so "a,,b" gives three fields and an empty text
// gives one. Callers can therefore read fields[0] without a check. The views point into the text
// passed in and must not outlive it.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const auto comma = text.find(',', from);
        out.push_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (comma == std::string_view::npos) return out;
        from = comma + 1;
    }
}

// Accepts plain digits only, without sign or blanks. The digit limit also rules out overflow: the
// longest field read here has 5 digits, so the result is at most 99999.
std::optional<int> Decimal(std::string_view s, std::size_t maxDigits) {
    if (s.empty() || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// A request as the controller understands it, or nothing when it is not well-formed.
struct Request {
    std::string command;
    std::vector<int> reads;
    std::vector<std::pair<int, std::uint16_t>> writes;
};

std::optional<Request> Parse(std::string_view body) {
    // The smallest accepted shape is two station characters, three command characters and a comma,
    // so the fields start at offset 6. In "01RRD,01,100" the fields are "01" and "100": one
    // register, number 100.
    if (body.size() < 6 || body[5] != ',') return std::nullopt;
    Request r;
    r.command = std::string(body.substr(2, 3));
    const auto fields = Split(body.substr(6));
    if (fields[0].size() != 2) return std::nullopt;
    const auto count = Decimal(fields[0], 2);
    if (!count || *count < 1 || *count > MaxRequestCount) return std::nullopt;
    const auto n = static_cast<std::size_t>(*count);
    if (r.command == "RRD") {
        // The number of fields must match the count exactly, so a short or overlong list is
        // refused rather than read in part. WRD needs two fields per register, and WSD needs the
        // first register plus one word for each value.
        if (fields.size() != 1 + n) return std::nullopt;
        for (std::size_t i = 0; i < n; ++i) {
            const auto reg = Decimal(fields[1 + i], 5);
            if (!reg) return std::nullopt;
            r.reads.push_back(*reg);
        }
    } else if (r.command == "WRD") {
        if (fields.size() != 1 + 2 * n) return std::nullopt;
        for (std::size_t i = 0; i < n; ++i) {
            const auto reg = Decimal(fields[1 + 2 * i], 5);
            const auto value = ParseChamberWord(fields[2 + 2 * i]);
            if (!reg || !value) return std::nullopt;
            r.writes.push_back({*reg, *value});
        }
    } else if (r.command == "WSD") {
        if (fields.size() != 2 + n) return std::nullopt;
        const auto first = Decimal(fields[1], 5);
        if (!first) return std::nullopt;
        for (std::size_t i = 0; i < n; ++i) {
            const auto value = ParseChamberWord(fields[2 + i]);
            if (!value) return std::nullopt;
            // Consecutive registers become single writes: a count of 3 from register 200 gives
            // 200, 201 and 202. Whether those registers exist is left to Answer, which checks each
            // one.
            r.writes.push_back({*first + static_cast<int>(i), *value});
        }
    } else {
        return std::nullopt;
    }
    return r;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Wraps a reply as STX, text, sum and line end. The sum is taken over the text alone, without the
// STX in front of it.
std::string Framed(const std::string& reply) {
    std::string out(1, ChamberStx);
    out += reply;
    out += ChamberSum(reply);
    out += ChamberLineEnd;
    return out;
}

// The command field as received, three printable characters, for the error reply.
std::string EchoedCommand(std::string_view body) {
    std::string cmd = std::string(body.substr(2, 3));
    for (char& c : cmd)
        if (c < 0x20 || c > 0x7E || c == ',') c = '?';
    cmd.resize(3, '?');
    return cmd;
}

std::string ErrorReply(std::string_view body, ChamberError error) {
    std::string reply = "01" + EchoedCommand(body);
    reply += ",NG,";
    const int code = static_cast<int>(error);
    reply += static_cast<char>('0' + code / 10);
    reply += static_cast<char>('0' + code % 10);
    return Framed(reply);
}

// Register form of a temperature: tenths of a degree as a signed 16-bit number in two's
// complement. 25.0 becomes 250, and -10.5 becomes -105, stored as 65431. The clamp comes before
// the casts because converting an out-of-range double to an integer is undefined.
std::uint16_t Tenths(double celsius) {
    const double t = std::clamp(std::round(celsius * 10.0), -32768.0, 32767.0);
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(t));
}

std::uint16_t Clamp16(double v) { return static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0)); }

}  // namespace

SimChamber::~SimChamber() { Stop(); }

bool SimChamber::Start(const std::string& linkPath, std::string* error,
                       std::optional<double> timeScale) {
    if (Running()) {
        if (error) *error = "already running";
        return false;
    }
    // Set before the worker exists, so that its first step already uses the new scale. A refused
    // scale returns before the pty is opened.
    if (timeScale && !SetTimeScale(*timeScale)) {
        if (error) *error = "the time scale must be a finite number of 0 or more";
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        if (!pty_.Open(linkPath, error)) return false;
    }
    // pending_ has no lock and belongs to the worker, so it can be touched here only because the
    // thread is not running yet. Clearing it drops a half-received request from an earlier run.
    pending_.clear();
    worker_.Start([this] { Run(); });
    return true;
}

void SimChamber::Stop() {
    // The worker is stopped before the lock is taken, because Run needs the same mutex to finish
    // its pass. Closing the pty comes last, when the loop no longer polls its descriptor.
    worker_.Stop();
    std::lock_guard lock(mutex_);
    pty_.Close();
}

std::string SimChamber::DevicePath() const {
    std::lock_guard lock(mutex_);
    return pty_.SlavePath();
}

bool SimChamber::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0.0) return false;
    std::lock_guard lock(mutex_);
    timeScale_ = scale;
    return true;
}

double SimChamber::TimeScale() const {
    std::lock_guard lock(mutex_);
    return timeScale_;
}

void SimChamber::Advance(double seconds) {
    std::lock_guard lock(mutex_);
    StepLocked(seconds);
}

void SimChamber::SetLag(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) return;
    std::lock_guard lock(mutex_);
    lagSeconds_ = seconds;
}

void SimChamber::SetTemperature(double celsius) {
    if (!std::isfinite(celsius)) return;
    std::lock_guard lock(mutex_);
    temperatureC_ = celsius;
    // Without a running programme the set point moves along, otherwise the lag would pull the
    // temperature back to the old set point. During a programme only the air temperature jumps,
    // and it then drifts back towards the ramp.
    if (mode_ != ChamberMode::Running) setPointC_ = celsius;
}

double SimChamber::Temperature() const {
    std::lock_guard lock(mutex_);
    return temperatureC_;
}

double SimChamber::SetPoint() const {
    std::lock_guard lock(mutex_);
    return setPointC_;
}

TemperatureSample SimChamber::Sample() const {
    std::lock_guard lock(mutex_);
    return {temperatureC_, clockSeconds_};
}

ChamberState SimChamber::State() const {
    std::lock_guard lock(mutex_);
    ChamberState s;
    s.mode = mode_;
    // RegisterLocked rather than Register, because the lock is already held and a second lock of
    // the same mutex would deadlock.
    s.segment = RegisterLocked(ChamberRegister::Segment);
    s.segments = static_cast<int>(programme_.size());
    s.minutesLeft = MinutesLeftLocked();
    s.segmentSecondsLeft =
        mode_ == ChamberMode::Running ? programme_[current_].seconds - segmentElapsed_ : 0.0;
    s.setPointC = setPointC_;
    s.temperatureC = temperatureC_;
    s.clockSeconds = clockSeconds_;
    s.runSeconds = runSeconds_;
    s.timeScale = timeScale_;
    s.lagSeconds = lagSeconds_;
    s.answered = answered_;
    s.refused = refused_;
    return s;
}

std::uint16_t SimChamber::Register(int number) const {
    std::lock_guard lock(mutex_);
    return RegisterLocked(number);
}

std::uint64_t SimChamber::RequestsAnswered() const {
    std::lock_guard lock(mutex_);
    return answered_;
}

// The chamber temperature over `seconds` while the set point moves from its present value at
// `rate` degrees a second: the exact solution of the first-order lag, so the result does not
// depend on how time is cut into steps.
void SimChamber::FollowSetPoint(double seconds, double rate) {
    // During a long ramp the temperature settles at rate times lag behind the set point: 1 degree
    // a minute with a lag of 180 s leaves it 3 degrees behind. With the set point still at 85 and
    // the air at 25, 180 s bring it to 85 - 60 * exp(-1), about 62.9.
    const double end = setPointC_ + rate * seconds;
    if (lagSeconds_ <= 0.0) {
        temperatureC_ = end;
    } else {
        const double behind = rate * lagSeconds_;
        temperatureC_ =
            end - behind + (temperatureC_ - setPointC_ + behind) * std::exp(-seconds / lagSeconds_);
    }
    setPointC_ = end;
}

void SimChamber::StepLocked(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return;
    // Cuts the time at segment ends, because the rate is constant only within one segment. With 10
    // s left in a segment, an advance of 30 s takes a step of 10 and carries 20 into the next.
    // Once the programme has ended, the remainder goes through the first branch, which moves the
    // clock but not the run time.
    while (seconds > 0.0) {
        if (mode_ != ChamberMode::Running) {
            FollowSetPoint(seconds, 0.0);
            clockSeconds_ += seconds;
            return;
        }
        const Segment& seg = programme_[current_];
        const double step = std::min(seconds, seg.seconds - segmentElapsed_);
        const double rate = seg.seconds > 0.0 ? (seg.targetC - segmentStartC_) / seg.seconds : 0.0;
        FollowSetPoint(step, rate);
        segmentElapsed_ += step;
        clockSeconds_ += step;
        runSeconds_ += step;
        seconds -= step;
        FinishSegmentsLocked();
    }
}

// Moves past every segment whose time is up (segments of no time at once); the programme
// ends after the last one.
void SimChamber::FinishSegmentsLocked() {
    constexpr double Slack = 1e-6;  // seconds; absorbs rounding of the summed steps
    while (mode_ == ChamberMode::Running &&
           segmentElapsed_ >= programme_[current_].seconds - Slack) {
        // Snaps the set point to the exact target, so rounding in the summed steps does not carry
        // over into the next ramp. The target must be read before current_ moves on.
        setPointC_ = programme_[current_].targetC;
        segmentStartC_ = setPointC_;
        segmentElapsed_ = 0.0;
        if (++current_ == programme_.size()) {
            mode_ = ChamberMode::Ended;
            // Steps back to the last segment, so that current_ remains a valid index after the
            // end.
            current_ = programme_.size() - 1;
        }
    }
}

void SimChamber::StartProgrammeLocked() {
    // Reads the stored registers, taking one never written as 0. A programme whose length was
    // never written is therefore empty and ends at once.
    const auto reg = [&](int r) {
        const auto it = written_.find(r);
        return it == written_.end() ? std::uint16_t{0} : it->second;
    };
    const int n = std::min<int>(reg(ChamberRegister::ProgrammeHeader + 1), 100);
    programme_.clear();
    for (int i = 0; i < n; ++i) {
        Segment s;
        // The words are signed: 850 is 85.0 degrees, and 0xFF38 is -200, thus -20.0 degrees. Times
        // are in minutes, so 90 becomes 5400 s, and a negative time counts as 0.
        s.targetC = static_cast<std::int16_t>(reg(ChamberRegister::SlotTemperature + i)) / 10.0;
        s.seconds =
            std::max(0, int{static_cast<std::int16_t>(reg(ChamberRegister::SlotTime + i))}) * 60.0;
        programme_.push_back(s);
    }
    runSeconds_ = 0.0;
    current_ = 0;
    segmentElapsed_ = 0.0;
    // The first ramp starts from where the chamber is.
    setPointC_ = temperatureC_;
    segmentStartC_ = setPointC_;
    if (programme_.empty()) {
        mode_ = ChamberMode::Ended;
        return;
    }
    mode_ = ChamberMode::Running;
    // Passes leading segments of no time straight away, so the segment register is right even
    // before the clock first moves. If all segments have no time, the programme ends here.
    FinishSegmentsLocked();
}

void SimChamber::StopProgrammeLocked() {
    // The set point stays where the ramp had brought it, and the run time keeps its last value.
    // The written registers are untouched, so the same programme can be started again.
    mode_ = ChamberMode::Holding;
    programme_.clear();
    current_ = 0;
    segmentElapsed_ = 0.0;
}

int SimChamber::MinutesLeftLocked() const {
    if (mode_ != ChamberMode::Running) return 0;
    const double left = programme_[current_].seconds - segmentElapsed_;
    // Rounds up, so 61 s left reads as 2 minutes and exactly 60 s as 1. The small subtraction
    // keeps a rounding error just above a whole minute from adding another.
    return static_cast<int>(std::ceil(left / 60.0 - 1e-9));
}

std::uint16_t SimChamber::RegisterLocked(int number) const {
    switch (number) {
        case ChamberRegister::Temperature:
            return Tenths(temperatureC_);
        case ChamberRegister::RecordTemperature:
            return Tenths(setPointC_);
        case ChamberRegister::Segment:
            if (mode_ == ChamberMode::Holding) return 0;
            if (mode_ == ChamberMode::Ended) return Clamp16(static_cast<double>(programme_.size()));
            return Clamp16(static_cast<double>(current_ + 1));
        case ChamberRegister::HoursLeft:
            // Hours and minutes are two parts of one rounded figure: 125 minutes left read as 2
            // here and 5 in the minutes register.
            return Clamp16(MinutesLeftLocked() / 60);
        case ChamberRegister::MinutesLeft:
            return Clamp16(MinutesLeftLocked() % 60);
        case ChamberRegister::TotalTime:
            return Clamp16(std::floor(runSeconds_ / 60.0 + 1e-9));
        default: {
            const auto it = written_.find(number);
            return it == written_.end() ? 0 : it->second;
        }
    }
}

std::string SimChamber::Answer(const std::string& body) {
    // Another station's request is not this controller's to answer.
    if (body.size() < 2 || body.compare(0, 2, "01") != 0) return {};

    // A request is first read as it stands; only when that is not a well-formed request are
    // its last two characters taken as its sum. The program's read of register 133 has no
    // sum and is read as it stands (its last two digits happen to be the sum of the rest).
    std::optional<Request> request = Parse(body);
    ChamberError failure = ChamberError::Malformed;
    if (!request && body.size() > 2 && IsHex(body[body.size() - 1]) &&
        IsHex(body[body.size() - 2])) {
        // Parses again without the last two characters. BadSum is reported only if that shorter
        // text is a valid request with a different sum; anything else stays Malformed. Lower-case
        // hex digits are accepted in the sum.
        const std::string_view unsummed = std::string_view(body).substr(0, body.size() - 2);
        if (auto stripped = Parse(unsummed)) {
            const std::string sum = ChamberSum(unsummed);
            if (sum[0] == Upper(body[body.size() - 2]) && sum[1] == Upper(body.back()))
                request = std::move(stripped);
            else
                failure = ChamberError::BadSum;
        }
    }

    std::lock_guard lock(mutex_);
    if (!request) {
        ++refused_;
        return ErrorReply(body, failure);
    }
    // All registers are checked before the first one is read or written, so a refused request
    // changes nothing but the refused counter.
    for (int reg : request->reads)
        if (!Readable(reg)) {
            ++refused_;
            return ErrorReply(body, ChamberError::UnknownRegister);
        }
    for (const auto& [reg, value] : request->writes)
        if (!Writable(reg)) {
            ++refused_;
            return ErrorReply(
                body, Readable(reg) ? ChamberError::ReadOnly : ChamberError::UnknownRegister);
        }

    std::string reply = "01" + request->command + ",OK";
    for (int reg : request->reads) {
        reply += ',';
        reply += ChamberWord(RegisterLocked(reg));
    }
    // Writes take effect in the order given: the start writes its run register last.
    for (const auto& [reg, value] : request->writes) {
        // Stored before the run register is acted on. A run value other than 0 or 1 is kept and
        // can be read back, but neither starts nor stops anything; writing 1 during a programme
        // restarts it from the first segment.
        written_[reg] = value;
        if (reg == ChamberRegister::Run) {
            if (value == 1)
                StartProgrammeLocked();
            else if (value == 0)
                StopProgrammeLocked();
        }
    }
    ++answered_;
    return Framed(reply);
}

void SimChamber::Run() {
    using WallClock = std::chrono::steady_clock;
    auto last = WallClock::now();
    while (!worker_.Stopping()) {
        int masterFd = -1;
        {
            std::lock_guard lock(mutex_);
            masterFd = pty_.MasterFd();
        }
        // The wake descriptor lets a stop end the wait early. The 50 ms timeout keeps the clock
        // moving when no bytes arrive.
        pollfd fds[2] = {{worker_.WakeFd(), POLLIN, 0}, {masterFd, POLLIN, 0}};
        ::poll(fds, 2, 50);
        if (fds[0].revents & POLLIN) worker_.ClearWake();
        std::vector<std::uint8_t> bytes;
        {
            std::lock_guard lock(mutex_);
            const auto now = WallClock::now();
            // The clock is brought up to date before the new bytes are handled, so replies report
            // the state at this moment. With a time scale of 0 the step is zero and StepLocked
            // ignores it.
            StepLocked(std::chrono::duration<double>(now - last).count() * timeScale_);
            last = now;
            bytes = pty_.ReadAvailable();
        }
        pending_.append(bytes.begin(), bytes.end());
        // One request: STX, body, CR LF. Anything before an STX is noise.
        for (;;) {
            const auto stx = pending_.find(ChamberStx);
            if (stx == std::string::npos) {
                pending_.clear();
                break;
            }
            const auto end = pending_.find(ChamberLineEnd, stx);
            if (end == std::string::npos) {
                // Keeps an unfinished request for the next pass, without the noise before it. The
                // 1024-byte limit stops the buffer from growing when a line end never comes.
                pending_.erase(0, stx);
                if (pending_.size() > 1024) pending_.clear();
                break;
            }
            // A request cut short by noise is given up for the one whose STX comes last.
            const auto start = pending_.rfind(ChamberStx, end);
            const std::string body = pending_.substr(start + 1, end - start - 1);
            pending_.erase(0, end + 2);
            // Called without the lock, since Answer takes it. An empty reply means another station
            // was addressed, and nothing is sent.
            const std::string reply = Answer(body);
            if (reply.empty()) continue;
            std::lock_guard lock(mutex_);
            pty_.Write(
                std::span(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()));
        }
    }
}

}  // namespace tiltlink::sim
