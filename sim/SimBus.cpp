/*
 * Simulates one serial line on a pseudo-terminal, with a worker thread moving bytes both ways in
 * scaled bus time. Program input is stamped with the moment it would leave the wire and handed to
 * the sensors as it comes due; their output queues in wire_, becomes the one frame in flight and
 * leaves byte by byte, optionally through the adapter's buffer. A pass of the thread sleeps,
 * samples the temperature source, then takes input, delivers it, ticks the sensors and transmits.
 * Control calls share this state under mutex_. Where followMutex_ is needed too, it is taken
 * first.
 */
#include "SimBus.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "Frames.h"
#include "OpCodes.h"
#include "SimChamber.h"

namespace tiltlink::sim {

namespace {
// The thread wakes at least this often, also to notice a new line speed.
constexpr auto MaxSleep = std::chrono::milliseconds(5);
// Bytes due within this time of each other leave in one write.
constexpr auto ChunkSlack = std::chrono::microseconds(200);

// When byte j (from 0) of m bytes spread evenly over the frame's wire time has left.
TimePoint DueOf(TimePoint start, std::chrono::nanoseconds duration, std::size_t j, std::size_t m) {
    // Multiplying before dividing keeps rounding from adding up, so the last byte falls exactly at
    // start + duration. Five bytes over 10 ms leave at 2, 4, 6, 8 and 10 ms. m must not be zero.
    return start + duration * static_cast<std::int64_t>(j + 1) / static_cast<std::int64_t>(m);
}

// At 9600 baud a byte takes 1041666 ns, the fraction cut off. A baud of zero or less counts as
// 9600, which keeps the division defined.
std::chrono::nanoseconds ByteTime(int baud) {
    // One start bit, eight data bits, one stop bit.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(10.0e9 / (baud > 0 ? baud : 9600)));
}
}  // namespace

SimBus::SimBus() : wallAnchor_(SimClock::now()) {}

void SimBus::SetTimeScale(double scale) {
    std::lock_guard lock(mutex_);
    // Re-anchored so the bus's time runs on without a jump.
    const TimePoint now = Now();
    // The bus time was read under the old scale before either anchor moves. After 2 s of wall time
    // at scale 10 the bus stands 20 s on, and a change to scale 1 continues from there. Due times
    // already queued are in bus time and stay valid.
    wallAnchor_ = SimClock::now();
    simAnchor_ = now;
    timeScale_ = scale > 0 ? scale : 1.0;
}

double SimBus::TimeScale() const {
    std::lock_guard lock(mutex_);
    return timeScale_;
}

TimePoint SimBus::Now() const {
    const auto wall = SimClock::now() - wallAnchor_;
    // At scale 1 the sum stays in whole clock ticks and skips the floating-point conversion below.
    if (timeScale_ == 1.0) return simAnchor_ + wall;
    return simAnchor_ + std::chrono::duration_cast<SimClock::duration>(wall * timeScale_);
}

SimBus::~SimBus() { Stop(); }

bool SimBus::AddSensor(std::uint8_t address, std::uint32_t seed) {
    return AddSensor(address, seed, SensorSetup{});
}

bool SimBus::AddSensor(std::uint8_t address, std::uint32_t seed, const SensorSetup& setup) {
    static constexpr std::pair<int, std::uint8_t> BaudCodes[] = {
        {4800, OpBaud4800}, {9600, OpBaud9600}, {19200, OpBaud19200}, {38400, OpBaud38400}};
    const auto code = std::find_if(std::begin(BaudCodes), std::end(BaudCodes),
                                   [&](const auto& c) { return c.first == setup.baud; });
    // An unsupported baud is refused before anything is built, so a false return leaves the bus as
    // it was.
    if (code == std::end(BaudCodes)) return false;
    std::lock_guard lock(mutex_);
    if (Find(address) && !setup.shareAddress) return false;
    const TimePoint now = Now();
    // The set-up commands go straight into the sensor's receiver, not over the line, so the line
    // speed and the wire queue play no part. They are finished before the sensor joins sensors_
    // and the bus thread can see it.
    auto sensor = std::make_unique<SimSensor>(address, seed, now);
    if (setup.baud != DefaultBaud)
        sensor->Receive(CommandPair(address, EnableBaud, code->second), now);
    if (!setup.continuous) {
        sensor->Receive(CommandFrame(address, OpSingleOutput), now);
        sensor->TakeOutput();  // the reading that command makes is never on the line
    }
    sensors_.push_back(std::move(sensor));
    // garbleCarry_ and followC_ run parallel to sensors_ and must grow with it. Sensors are only
    // appended, which keeps the indices held by queued frames valid. The empty followC_ entry
    // makes a late sensor join the following at the next sample.
    garbleCarry_.push_back(0.0);
    followC_.emplace_back();
    return true;
}

void SimBus::FollowTemperature(TemperatureSource source, double lagSeconds) {
    // FollowSource holds this lock while it calls the source, so taking it waits for a call in
    // progress. For the same reason a source must not call the following methods itself.
    std::lock_guard followLock(followMutex_);
    follow_ = std::move(source);
    std::lock_guard lock(mutex_);
    // A sample already read from the old source but not yet applied carries the old generation and
    // is thrown away.
    ++followGeneration_;
    followLagSeconds_ = std::isfinite(lagSeconds) && lagSeconds > 0.0 ? lagSeconds : 0.0;
    std::fill(followC_.begin(), followC_.end(), std::nullopt);
    // Without a previous clock reading the new source's first sample counts as dt 0, so two
    // unrelated clocks are never subtracted.
    followAt_.reset();
}

void SimBus::FollowChamber(SimChamber& chamber, double lagSeconds) {
    FollowTemperature([&chamber] { return chamber.Sample(); }, lagSeconds);
}

void SimBus::StopFollowing() { FollowTemperature({}, 0.0); }

bool SimBus::FollowingTemperature() const {
    std::lock_guard followLock(followMutex_);
    return static_cast<bool>(follow_);
}

void SimBus::FollowSource() {
    TemperatureSample sample;
    std::uint64_t generation = 0;
    {
        std::lock_guard followLock(followMutex_);
        if (!follow_) return;
        {
            std::lock_guard lock(mutex_);
            // The generation is noted before the source is called, with the bus lock released
            // again, so a slow source does not hold up control calls.
            generation = followGeneration_;
        }
        sample = follow_();
    }
    // A sample that is not finite changes nothing, not even followAt_, so the next good one covers
    // the whole time since the last good one.
    if (!std::isfinite(sample.celsius)) return;
    std::lock_guard lock(mutex_);
    if (generation != followGeneration_) return;  // a new source came in meanwhile
    // With a lag of 60 s and dt 6 s the share is 1 - exp(-0.1), about 0.095, so a gap of 20
    // degrees closes by about 1.9. The exponential form gives the same result however the time is
    // cut into samples, as long as the source holds steady.
    const double dt = followAt_ ? sample.clockSeconds - *followAt_ : 0.0;
    // A share of the gap closes in dt; a clock that went back closes nothing.
    const double share = followLagSeconds_ <= 0.0 ? 1.0
                         : dt > 0.0               ? 1.0 - std::exp(-dt / followLagSeconds_)
                                                  : 0.0;
    followAt_ = sample.clockSeconds;
    for (std::size_t i = 0; i < sensors_.size(); ++i) {
        SensorModel& model = sensors_[i]->Model();
        auto& c = followC_[i];
        // With a lag, a sensor starts from its present ambient temperature and does not jump;
        // without one it takes the sample at once.
        if (!c) c = followLagSeconds_ > 0.0 ? model.AmbientTemperature() : sample.celsius;
        *c += (sample.celsius - *c) * share;
        model.SetAmbientTemperature(*c);
    }
}

bool SimBus::Start(const std::string& linkPath, std::string* error) {
    if (Running()) {
        if (error) *error = "already running";
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        if (!pty_.Open(linkPath, error)) return false;
        linkPath_ = linkPath;
        plugged_ = true;
        // The thread times its first input with this speed, so it has to be set before the worker
        // starts.
        lineBaudAtSleep_ = pty_.LineBaud();
    }
    worker_.Start([this] { Run(); });
    return true;
}

void SimBus::Stop() {
    // The worker is stopped before the lock is taken: its loop needs mutex_ to finish a pass, so
    // waiting for it with the lock held could block for good.
    worker_.Stop();
    std::lock_guard lock(mutex_);
    pty_.Close();
    plugged_ = false;
}

std::string SimBus::DevicePath() const {
    std::lock_guard lock(mutex_);
    return pty_.SlavePath();
}

std::string SimBus::LinkPath() const {
    std::lock_guard lock(mutex_);
    return linkPath_;
}

int SimBus::LineBaud() const {
    std::lock_guard lock(mutex_);
    return pty_.LineBaud();
}

void SimBus::Unplug() {
    std::lock_guard lock(mutex_);
    pty_.Close();
    plugged_ = false;
    // Bytes the sensors have not heard yet are lost with the plug. Queued output stays, runs out
    // its wire time and is counted as dropped.
    inbound_.clear();
}

bool SimBus::Replug(std::string* error) {
    if (!Running()) {
        if (error) *error = "the bus is not running";
        return false;
    }
    std::lock_guard lock(mutex_);
    // Already plugged in counts as success and keeps the present pty and device path.
    if (plugged_) return true;
    if (!pty_.Open(linkPath_, error)) return false;
    plugged_ = true;
    lineBaudAtSleep_ = pty_.LineBaud();
    return true;
}

bool SimBus::Plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

// Callers hold mutex_. The search compares current addresses, since a sensor's address can change
// while it is on the bus; with a shared address the sensor added first wins.
SimSensor* SimBus::Find(std::uint8_t address) const {
    for (const auto& s : sensors_)
        if (s->Address() == address) return s.get();
    return nullptr;
}

bool SimBus::WithSensor(std::uint8_t address, const std::function<void(SimSensor&)>& fn) {
    std::lock_guard lock(mutex_);
    SimSensor* s = Find(address);
    if (!s) return false;
    // fn runs with the non-recursive mutex_ held, so it must not call a SimBus method that locks
    // it.
    fn(*s);
    return true;
}

bool SimBus::SetTilt(std::uint8_t address, Tilt tilt) {
    return WithSensor(address, [&](SimSensor& s) { s.Model().SetTilt(tilt); });
}

bool SimBus::SetAmbientTemperature(std::uint8_t address, double celsius) {
    return WithSensor(address, [&](SimSensor& s) { s.Model().SetAmbientTemperature(celsius); });
}

bool SimBus::PowerCycle(std::uint8_t address) {
    std::lock_guard lock(mutex_);
    // The search goes by index because queued frames name their sensor by index. Only the first
    // sensor at a shared address loses power.
    for (std::size_t i = 0; i < sensors_.size(); ++i) {
        if (sensors_[i]->Address() != address) continue;
        // What it had not sent yet dies with the power, except a frame already on the wire.
        std::erase_if(wire_, [&](const WireFrame& f) { return f.sensor == i; });
        sensors_[i]->PowerCycle(Now());
        return true;
    }
    return false;
}

std::optional<SensorState> SimBus::State(std::uint8_t address) const {
    std::lock_guard lock(mutex_);
    if (const SimSensor* s = Find(address)) return s->State();
    return std::nullopt;
}

std::vector<SensorState> SimBus::States() const {
    std::lock_guard lock(mutex_);
    std::vector<SensorState> out;
    for (const auto& s : sensors_) out.push_back(s->State());
    return out;
}

std::uint64_t SimBus::FramesSent(std::uint8_t address) const {
    std::lock_guard lock(mutex_);
    const SimSensor* s = Find(address);
    return s ? s->State().counters.framesSent : 0;
}

void SimBus::SetFrameHook(FrameHook hook) {
    std::lock_guard lock(mutex_);
    // The thread copies the hook under this lock and calls the copy after releasing it, so the
    // previous hook may still be called for a pass under way when this returns.
    hook_ = std::move(hook);
}

void SimBus::HoldStreams(bool held) {
    std::lock_guard lock(mutex_);
    // The flag is checked when output enters wire_, so readings queued before the hold still go
    // out.
    streamsHeld_ = held;
}

LineCounters SimBus::Line() const {
    std::lock_guard lock(mutex_);
    return line_;
}

// True from the moment a frame is queued until its last byte is written, also when it is part of a
// collision. Sensor ticks are given this answer.
bool SimBus::Transmitting(std::size_t sensor) const {
    if (inFlight_ && (inFlight_->frame.sensor == sensor ||
                      std::any_of(inFlight_->colliding.begin(), inFlight_->colliding.end(),
                                  [&](const WireFrame& f) { return f.sensor == sensor; })))
        return true;
    return std::any_of(wire_.begin(), wire_.end(),
                       [&](const WireFrame& f) { return f.sensor == sensor; });
}

std::vector<std::uint8_t> SimBus::Garble(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    // The generator has a fixed seed, so the same sequence of calls gives the same noise in every
    // run.
    for (auto& b : out) b = static_cast<std::uint8_t>(noise_() & 0xFF);
    return out;
}

std::vector<SimBus::WireFrame> SimBus::TakeColliding(const WireFrame& first) {
    std::vector<WireFrame> out;
    const std::uint8_t address = sensors_[first.sensor]->Address();
    // The overlap is judged from when the sensors began to answer, not from when the line came
    // free. Ten bytes at 9600 baud last about 10.4 ms: a frame queued 3 ms after the first
    // collides, one queued 11 ms after it waits its turn. Frames from other addresses just queue.
    const TimePoint end =
        first.queued + ByteTime(first.baud) * static_cast<int>(first.bytes.size());
    for (auto it = wire_.begin(); it != wire_.end();) {
        if (it->sensor != first.sensor && sensors_[it->sensor]->Address() == address &&
            it->queued < end) {
            out.push_back(std::move(*it));
            it = wire_.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

void SimBus::TakeInput(TimePoint now) {
    if (!plugged_) return;
    const auto bytes = pty_.ReadAvailable();
    if (bytes.empty()) return;
    line_.bytesFromProgram += bytes.size();
    // The bytes were written at the speed the line had before this wake-up: a program that
    // sends a baud pair and re-opens at the new rate at once must be heard at the old rate.
    const int baud = lineBaudAtSleep_;
    // A block read at once is spread out again at one byte time apart, behind any input still
    // arriving. Eight bytes at 9600 baud on an idle line come due from about 1.04 to 8.3 ms after
    // now.
    TimePoint t = std::max(now, inboundFreeAt_);
    for (auto b : bytes) {
        t += ByteTime(baud);
        inbound_.push_back({b, t, baud});
    }
    inboundFreeAt_ = t;
}

void SimBus::DeliverInput(TimePoint now) {
    while (!inbound_.empty() && inbound_.front().due <= now) {
        const Inbound in = inbound_.front();
        inbound_.pop_front();
        for (std::size_t i = 0; i < sensors_.size(); ++i) {
            SimSensor& s = *sensors_[i];
            // The rate is compared for each byte, so a sensor that changes its baud on one byte
            // hears the next at its new rate. It is given the due time, not the wake-up time,
            // which keeps thread jitter out of its timing.
            if (s.Baud() == in.baud) {
                s.Receive(std::span(&in.value, 1), in.due);
                continue;
            }
            // A receiver at another rate sees about (its rate / line rate) bytes per byte sent,
            // none of them the bytes that were meant.
            garbleCarry_[i] += in.baud > 0 ? static_cast<double>(s.Baud()) / in.baud : 1.0;
            // The fraction is carried on: a 9600 sensor on a 19200 line gets one noise byte for
            // every two sent, a 38400 sensor on a 9600 line gets four for each.
            const auto n = static_cast<std::size_t>(garbleCarry_[i]);
            garbleCarry_[i] -= static_cast<double>(n);
            if (n > 0) s.Receive(Garble(n), in.due);
        }
    }
}

void SimBus::ToProgram(std::span<const std::uint8_t> chunk) {
    std::size_t taken = 0;
    // A chunk that does not fit is lost whole: with 2040 bytes unread, a chunk of 10 passes the
    // limit of 2048 and all ten count as dropped. The same happens to all output while unplugged.
    if (plugged_ && pty_.PendingForProgram() + static_cast<int>(chunk.size()) <= ProgramBufferBytes)
        taken = pty_.Write(chunk);
    line_.bytesToProgram += taken;
    line_.bytesDropped += chunk.size() - taken;
}

void SimBus::SetAdapterLatency(std::chrono::milliseconds latency) {
    std::lock_guard lock(mutex_);
    adapterLatency_ = latency;
    adapterFlushAt_ = Now() + latency;
}

void SimBus::FlushAdapter(TimePoint now) {
    if (adapterLatency_.count() <= 0) return;
    // A USB adapter hands its bytes over each time its latency timer runs out, or when its
    // packet is full, wherever that falls in a frame.
    const bool due = now >= adapterFlushAt_;
    while (adapterFlushAt_ <= now) adapterFlushAt_ += adapterLatency_;
    // The timer moves on in whole periods whether or not bytes are held, so it keeps its phase. A
    // full packet goes out early without restarting it.
    if (adapterHeld_.empty() || (!due && adapterHeld_.size() < AdapterPacketBytes)) return;
    ToProgram(adapterHeld_);
    adapterHeld_.clear();
}

std::chrono::nanoseconds SimBus::RealSlot(std::chrono::nanoseconds lineTime) const {
    // At scale 10, a frame of 12.5 ms line time plus the 25 ms pause holds a slot of 375 ms in bus
    // time, which is 37.5 ms on the wall clock.
    if (timeScale_ <= 1.0) return lineTime;
    // The frame's line time at its baud rate, taken as wall time, and the pause after it.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        (lineTime + std::chrono::nanoseconds(StreamPause)) * timeScale_);
}

bool SimBus::StreamWaits(const WireFrame& frame, TimePoint now) const {
    return frame.streamed && timeScale_ > 1.0 && now < slotFreeAt_;
}

void SimBus::Transmit(TimePoint now, std::vector<Pending>* sent) {
    // Unplugged, the speed 0 matches no sensor, so frames still take their wire time and go to
    // ToProgram as noise that is dropped.
    const int lineBaud = plugged_ ? pty_.LineBaud() : 0;
    for (;;) {
        if (!inFlight_) {
            // On a fast clock a streamed reading waits for the real slot of the frame before;
            // an answer to a command goes ahead of readings that wait.
            const auto next = std::find_if(wire_.begin(), wire_.end(), [&](const WireFrame& w) {
                return !StreamWaits(w, now);
            });
            if (next == wire_.end()) return;
            InFlight f;
            f.frame = std::move(*next);
            wire_.erase(next);
            f.start = std::max(now, wireFreeAt_);
            f.duration = ByteTime(f.frame.baud) * static_cast<int>(f.frame.bytes.size());
            f.colliding = TakeColliding(f.frame);
            if (!f.colliding.empty()) {
                // Two drivers on the line at once: a receiver at any speed frames noise for
                // as long as any of them talks.
                ++line_.collisions;
                // The line stays busy until the last of them ends. If the first frame lasts 10 ms
                // and another of 10 ms was queued 4 ms after it, the duration becomes 14 ms, which
                // at 9600 baud gives 13 noise bytes.
                for (const auto& c : f.colliding)
                    f.duration = std::max(f.duration,
                                          c.queued - f.frame.queued +
                                              ByteTime(c.baud) * static_cast<int>(c.bytes.size()));
                const auto lineByte = ByteTime(lineBaud > 0 ? lineBaud : f.frame.baud);
                f.line = Garble(static_cast<std::size_t>(
                    std::max<std::int64_t>(1, (f.duration + lineByte / 2) / lineByte)));
            } else if (f.frame.baud == lineBaud) {
                // This is a copy, because the frame's own bytes are still needed for the hook.
                f.line = f.frame.bytes;
            } else {
                // A UART at another rate frames about (its rate / sender's rate) bytes per byte.
                const double ratio =
                    lineBaud > 0 ? static_cast<double>(lineBaud) / f.frame.baud : 1.0;
                // Twelve bytes sent at 38400 to a line at 9600 give three noise bytes. A very
                // short frame can round to none, yet it still occupies the line for its duration.
                f.line = Garble(static_cast<std::size_t>(
                    std::lround(static_cast<double>(f.frame.bytes.size()) * ratio)));
            }
            inFlight_ = std::move(f);
        }
        InFlight& f = *inFlight_;
        const std::size_t m = f.line.size();
        auto due = [&](std::size_t j) { return DueOf(f.start, f.duration, j, m); };
        std::size_t upTo = f.written;
        while (upTo < m && due(upTo) <= now + ChunkSlack) ++upTo;
        if (upTo > f.written) {
            const auto chunk = std::span(f.line).subspan(f.written, upTo - f.written);
            if (adapterLatency_.count() > 0)
                adapterHeld_.insert(adapterHeld_.end(), chunk.begin(), chunk.end());
            else
                ToProgram(chunk);
            f.written = upTo;
        }
        // The second test matters for a line with no bytes, which is complete at once but must
        // still wait out its time.
        if (f.written < m || now + ChunkSlack < f.start + f.duration) return;
        wireFreeAt_ = f.start + f.duration;
        slotFreeAt_ = std::max(wireFreeAt_, f.start + RealSlot(f.duration));
        // Each sender in a collision has its frame counted and reported to the hook with the bytes
        // it meant to send, not the noise.
        f.colliding.insert(f.colliding.begin(), std::move(f.frame));
        for (auto& frame : f.colliding) {
            SimSensor& s = *sensors_[frame.sensor];
            s.NoteFrameSent();
            sent->push_back({s.Address(), Now(), std::move(frame.bytes)});
        }
        inFlight_.reset();
    }
}

TimePoint SimBus::NextWake(TimePoint now) const {
    TimePoint wake = now + MaxSleep;
    for (const auto& s : sensors_) wake = std::min(wake, s->NextEventAt());
    if (!inbound_.empty()) wake = std::min(wake, inbound_.front().due);
    if (inFlight_) {
        const std::size_t m = inFlight_->line.size();
        const auto end = inFlight_->start + inFlight_->duration;
        // Wakes for the next unwritten byte, or for the end of the frame when there is none left.
        // The empty line is tested first because DueOf divides by m.
        wake = std::min(wake,
                        m == 0 || inFlight_->written >= m
                            ? end
                            : DueOf(inFlight_->start, inFlight_->duration, inFlight_->written, m));
    } else if (!wire_.empty()) {
        const bool allWait = std::all_of(wire_.begin(), wire_.end(),
                                         [&](const WireFrame& w) { return StreamWaits(w, now); });
        // One frame that may start now makes the sleep zero; if all are streamed readings still
        // waiting, the thread sleeps towards the end of the slot.
        wake = allWait ? std::min(wake, slotFreeAt_) : now;
    }
    if (adapterLatency_.count() > 0) wake = std::min(wake, adapterFlushAt_);
    return wake;
}

void SimBus::Run() {
    while (!worker_.Stopping()) {
        // poll ignores a negative descriptor, so while unplugged only the worker's wake-up and the
        // timeout end the sleep.
        int masterFd = -1;
        TimePoint wake;
        {
            std::lock_guard lock(mutex_);
            const TimePoint now = Now();
            wake = NextWake(now);
            if (plugged_) {
                masterFd = pty_.MasterFd();
                lineBaudAtSleep_ = pty_.LineBaud();
            }
        }
        // The bus's time runs timeScale_ times faster than the wall clock it sleeps on.
        const auto sleep = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(std::chrono::nanoseconds(0), wake - Now()) / timeScale_);
        timespec ts{static_cast<time_t>(sleep.count() / 1000000000),
                    static_cast<long>(sleep.count() % 1000000000)};
        // The master descriptor is only a wake-up hint; reads go through pty_ under the lock,
        // so a concurrent Unplug() cannot make this thread read a closed descriptor.
        pollfd fds[2] = {{worker_.WakeFd(), POLLIN, 0}, {masterFd, POLLIN, 0}};
        ::ppoll(fds, 2, &ts, nullptr);
        if (fds[0].revents & POLLIN) worker_.ClearWake();
        // Called with no lock held, because it takes followMutex_ before mutex_.
        FollowSource();

        std::vector<Pending> sent;
        FrameHook hook;
        {
            std::lock_guard lock(mutex_);
            const TimePoint now = Now();
            TakeInput(now);
            DeliverInput(now);
            // Sensors tick after input is delivered and before Transmit, so an answer to a byte
            // that has just come due can start in the same pass. Held readings are taken from the
            // sensor and discarded, so they do not pile up for later.
            for (std::size_t i = 0; i < sensors_.size(); ++i) {
                sensors_[i]->Tick(now, Transmitting(i));
                for (auto& out : sensors_[i]->TakeOutput())
                    if (!(streamsHeld_ && out.streamed))
                        wire_.push_back({i, std::move(out.bytes), out.baud, now, out.streamed});
            }
            Transmit(now, &sent);
            FlushAdapter(now);
            hook = hook_;
        }
        // Called with the lock released, so a hook may use the control methods of the bus.
        if (hook)
            for (const auto& p : sent) hook(p.address, p.at, p.bytes);
    }
}

}  // namespace tiltlink::sim
