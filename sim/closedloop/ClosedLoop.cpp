/*
 * Runs one simulated sensor through its whole calibration in simulated time and reports how far
 * each stage improved it. The four stages run in a fixed order: precision, temperature,
 * orthogonal, rotation. Each measures the error at poses or temperatures apart from those it
 * records, writes a record file from the sensor's own output, has the calc functions derive
 * coefficients from that file, downloads them as a block and measures again. The stages share one
 * Unit and one random generator, so each works on the sensor as the earlier ones left it, and the
 * first failure ends the run.
 */
#include "ClosedLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

#include "Calc.h"
#include "Frames.h"
#include "OpCodes.h"
#include "RecordFormats.h"
#include "RecordText.h"
#include "SimSensor.h"

namespace tiltlink::loop {

namespace {

using namespace tiltlink::sim;

constexpr std::uint8_t Address = 2;
// Equals the sensor's sample period at 100 Hz, so a run advances by about one sample per step.
constexpr auto TickStep = std::chrono::milliseconds(10);
// The reference for temperature changes, and the ambient for the other three stages.
constexpr double RoomC = 25.0;

// One simulated sensor with its protocol firmware, driven in simulated time.
class Unit {
  public:
    // Starting an hour after the clock's epoch puts the sensor's default time points, which are
    // zero, in the past. The sensor is built with now_, so now_ has to stay declared before
    // sensor_.
    explicit Unit(std::uint32_t seed)
        : now_(SimClock::time_point{} + std::chrono::hours(1)), sensor_(Address, seed, now_) {}

    SensorModel& Model() { return sensor_.Model(); }

    // Hands the bytes to the sensor's receiver now; what it answers comes with the next run.
    void Send(const Bytes& bytes) {
        sensor_.Receive(bytes, now_);
        // Ticking at the unchanged time collects the answer without moving the clock. Passing
        // false says the line is free, so no streaming reading is skipped as busy.
        sensor_.Tick(now_, false);
        for (auto& f : sensor_.TakeOutput()) pending_.emplace_back(f.bytes.begin(), f.bytes.end());
    }

    // Runs the sensor for the given time and returns every output frame it sent since the
    // last run.
    std::vector<std::string> RunFrames(double seconds) {
        std::vector<std::string> out;
        out.swap(pending_);
        const auto end = now_ + std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9));
        // Ticks before it advances, so work due right now is done even for a run of zero seconds.
        // The last step is cut to land on end, and that instant is ticked before the loop leaves.
        // A run of 0.25 s makes 25 steps and 26 ticks.
        for (;;) {
            sensor_.Tick(now_, false);
            for (auto& f : sensor_.TakeOutput()) out.emplace_back(f.bytes.begin(), f.bytes.end());
            if (now_ >= end) break;
            now_ = std::min(now_ + TickStep, end);
        }
        return out;
    }
    std::string Run(double seconds) {
        std::string all;
        for (const auto& f : RunFrames(seconds)) all += f;
        return all;
    }

    // True when the firmware stored the block (its own checks passed).
    bool Download(const Bytes& block) {
        const auto accepted = sensor_.State().counters.blocksAccepted;
        Send(block);
        // Drops the reply and any output still uncollected, so the next run starts with an empty
        // list. Success is judged by the counter alone, which has to rise by exactly one.
        pending_.clear();
        return sensor_.State().counters.blocksAccepted == accepted + 1;
    }

    Reading Current() const { return sensor_.CurrentReading(); }

  private:
    TimePoint now_;
    SimSensor sensor_;
    std::vector<std::string> pending_;
};

struct Angles2 {
    double x = 0.0, y = 0.0;
};

// Total slope from the two axis angles: the sines are added as vectors and turned back into an
// angle. For 30 and 0 degrees it gives 30; for 10 and 10 about 14.2. The limit of 1 keeps asin
// defined when the two sines together exceed it, as with 90 and 1 degrees, which give 90.
double Combined(Angles2 a) {
    const double sx = std::sin(a.x * std::numbers::pi / 180),
                 sy = std::sin(a.y * std::numbers::pi / 180);
    return std::asin(std::min(1.0, std::sqrt(sx * sx + sy * sy))) * 180 / std::numbers::pi;
}

class Loop {
  public:
    Loop(std::uint32_t seed, const LoopSettings& s)
        : seed_(seed), settings_(s), unit_(seed), rng_(0xbe4c0000ull + seed) {
        // Calibration records are taken with the moving average over 64 samples (0.64 s).
        unit_.Send(CommandFrame(Address, OpFilter6));
        number_ = 100 + seed;  // the running number of acceleration records never restarts
    }

    SensorReport Run();

  private:
    // The seed in the name keeps the files of several sensors apart in one directory: seed 7 gives
    // s7-precision.txt.
    std::string Path(const std::string& name) const {
        return settings_.workDir + "/s" + std::to_string(seed_) + "-" + name;
    }

    // The firmware's angles (before rounding to a frame) averaged over the set readings.
    Angles2 Measure(const Vec3& pose, double ambient) {
        unit_.Model().SetPose(pose);
        unit_.Model().SetAmbientTemperature(ambient);
        // One second is longer than the 0.64 s filter window, so no sample from the previous pose
        // is left in the average. The 0.64 s between readings likewise gives each one fresh
        // samples. The reading is taken from the sensor directly, so the output mode in force
        // doesn't matter. At least one reading must be set, since the sum is divided by that
        // number.
        unit_.Run(1.0);
        Angles2 sum;
        for (int i = 0; i < settings_.readings; ++i) {
            unit_.Run(0.64);
            const Reading r = unit_.Current();
            sum.x += r.xDeg;
            sum.y += r.yDeg;
        }
        return {sum.x / settings_.readings, sum.y / settings_.readings};
    }

    // One HEX frame on request, as the HEX reader takes it.
    std::optional<HexReading> HexNow() {
        unit_.Send(CommandFrame(Address, OpSingleOutput));
        // The answer may already be waiting from Send, and RunFrames hands that out first. The
        // first frame of HEX size is taken; other output is passed over, and nothing is returned
        // if none comes within 0.05 s.
        for (const auto& f : unit_.RunFrames(0.05)) {
            if (f.size() == HexFrameSize) {
                const Bytes b(f.begin(), f.end());
                return DecodeHexFrame(b);
            }
        }
        return std::nullopt;
    }

    // Returns false so that a stage can store its reason and leave in one statement.
    bool Fail(SensorReport& r, const std::string& why) {
        r.failure = why;
        return false;
    }

    // Sends the first values rows of the result as floats; the result must hold at least that
    // many. The number differs by block: 26 for precision, 18 for temperature, 10 for orthogonal
    // and 3 for rotation.
    bool Download(std::uint8_t enable, std::uint8_t op, const calc::Result& result, int values) {
        const std::vector<double> v(result.rows.begin(), result.rows.begin() + values);
        return unit_.Download(BuildDownloadBlock(Address, enable, op, FloatPayload(v)));
    }

    bool PrecisionStage(SensorReport& r);
    bool TemperatureStage(SensorReport& r);
    bool OrthogonalStage(SensorReport& r);
    bool RotationStage(SensorReport& r);

    std::uint32_t seed_;
    LoopSettings settings_;
    Unit unit_;
    Random rng_;
    long long number_ = 1;
};

// Draws the three components independently, within plus or minus maxDeg, and returns them in
// radians: 0.3 degrees gives at most about 0.0052.
Axes SmallRotation(Random& rng, double maxDeg) {
    const double m = maxDeg * std::numbers::pi / 180;
    return {rng.Uniform(-m, m), rng.Uniform(-m, m), rng.Uniform(-m, m)};
}

bool Loop::PrecisionStage(SensorReport& r) {
    constexpr double start = -90, end = 90, interval = 5;
    // The table fixture holds the sensor up to 0.3 deg off its case faces (the precision
    // calibration takes the fixture as its frame; the zero and orthogonal calibration bring
    // the case back), and each sweep's remounting adds a small error of its own.
    const Axes common = SmallRotation(rng_, 0.3);
    std::array<Axes, 2> fixture = {SmallRotation(rng_, settings_.remountDeg),
                                   SmallRotation(rng_, settings_.remountDeg)};
    // Adding the components stands in for composing the two rotations, which is close enough only
    // because both are small. The same two fixtures serve the records and both error measurements,
    // so before and after are comparable.
    for (auto& f : fixture)
        for (int i = 0; i < 3; ++i) f[i] += common[i];
    // Checks midway between the recorded angles, at -87.5, -82.5 and so on to 87.5. The swept axis
    // should read the table angle and the other axis zero; the worst deviation of either counts.
    const auto heldOut = [&](bool calibrated) {
        double worst = 0.0;
        for (int axis = 0; axis < 2; ++axis)
            for (double a = start + interval / 2; a < end; a += interval) {
                const Angles2 m = Measure(RotaryTable(axis, a, fixture[axis]), RoomC);
                const double ex = m.x - (axis == 0 ? a : 0.0), ey = m.y - (axis == 1 ? a : 0.0);
                worst = std::max({worst, std::abs(ex), std::abs(ey)});
            }
        (calibrated ? r.precision.after : r.precision.before) = worst;
    };
    heldOut(false);

    const std::string path = Path("precision.txt");
    WriteFile(path, RecordFileHead());
    unit_.Model().SetAmbientTemperature(RoomC);
    unit_.Send(CommandPair(Address, EnableOutputMode, OpAccelOutput));
    for (int axis = 0; axis < 2; ++axis) {
        for (double a = start; a <= end + 1e-9; a += interval) {
            unit_.Model().SetPose(RotaryTable(axis, a, fixture[axis]));
            unit_.Run(1.0);
            // The calibration-output reader takes what has arrived when the line is quiet:
            // mostly one line, sometimes two, sometimes the tail of one and a whole one.
            const double kind = rng_.Uniform();
            std::vector<std::string> lines;
            // Relies on the sensor streaming: only the arrival of two lines ends the wait. Both
            // lines are needed because the joined and cut cases below use the second one.
            while (lines.size() < 2) {
                auto more = unit_.RunFrames(0.1);
                lines.insert(lines.end(), more.begin(), more.end());
            }
            std::string read;
            if (kind < 0.8) {
                read = lines[0];
            } else if (kind < 0.9) {
                read = lines[0] + lines[1];
            } else {
                // Cuts at least one character off the front and leaves a tail of the first line,
                // with the whole second line behind it. For a 40-character line, a draw of 0.5
                // gives a cut at 20.
                const std::size_t cut =
                    1 + static_cast<std::size_t>(rng_.Uniform() * (lines[0].size() - 2));
                read = lines[0].substr(cut) + lines[1];
            }
            AppendFile(path, AccelRecordLine(number_++, read));
        }
    }
    const calc::Result result = calc::Precision(path, start, end, interval);
    if (!result.ok) return Fail(r, "precision: " + result.error);
    if (!Download(EnablePrecision, OpWritePrecision, result, 26))
        return Fail(r, "precision: the firmware refused the block");
    heldOut(true);
    return true;
}

bool Loop::TemperatureStage(SensorReport& r) {
    constexpr double startC = -40, endC = 80, stepC = 10;
    const std::array<Vec3, 5> poses = {
        OnPlane(rng_.Uniform(-0.2, 0.2), rng_.Uniform(-0.2, 0.2), 0.0),
        RotaryTable(0, 30.0 + rng_.Uniform(-0.2, 0.2), SmallRotation(rng_, 0.1)),
        RotaryTable(0, -30.0 + rng_.Uniform(-0.2, 0.2), SmallRotation(rng_, 0.1)),
        RotaryTable(1, 30.0 + rng_.Uniform(-0.2, 0.2), SmallRotation(rng_, 0.1)),
        RotaryTable(1, -30.0 + rng_.Uniform(-0.2, 0.2), SmallRotation(rng_, 0.1)),
    };
    // Largest change from 25 degC at the held-out temperatures, for a set of poses.
    const auto change = [&](std::initializer_list<int> which) {
        double worst = 0.0;
        for (int p : which) {
            const Angles2 ref = Measure(poses[p], RoomC);
            for (double t = startC + stepC / 2; t < endC; t += stepC) {
                const Angles2 m = Measure(poses[p], t);
                worst = std::max({worst, std::abs(m.x - ref.x), std::abs(m.y - ref.y)});
            }
        }
        return worst;
    };
    r.temperature.before = change({0, 1, 2, 3, 4});

    // Five chamber runs, one per pose, each over the staircase with 20 sampling passes a soak.
    std::array<std::string, 5> paths;
    // A clock for the record texts only, apart from the sensor's simulated time. It runs on across
    // all five poses: each pass adds one second and each soak a further hour, so the first record
    // shows 08:00:01 and the day digit moves on during the runs.
    double clock = 8 * 3600.0;
    for (int p = 0; p < 5; ++p) {
        paths[p] = Path("temp" + std::to_string(p + 1));
        WriteFile(paths[p], "");
        unit_.Model().SetPose(poses[p]);
        for (double t = startC; t <= endC + 1e-9; t += stepC) {
            // The true chamber temperature misses the set point by up to 0.3 degrees. The sensor
            // feels this value and the record carries it in tenths, so 20.27 is written as 203.
            const double chamber = t + rng_.Uniform(-0.3, 0.3);
            unit_.Model().SetAmbientTemperature(chamber);
            unit_.Run(2.0);
            for (int pass = 1; pass <= 20; ++pass) {
                unit_.Send(CommandFrame(Address, OpSingleOutput));
                // Output of this run is thrown away, so the acceleration text taken next doesn't
                // begin with what the sensor sent before the mode change.
                unit_.Run(0.25);
                unit_.Send(CommandPair(Address, EnableOutputMode, OpAccelOutput));
                const std::string accel = unit_.Run(0.25);
                unit_.Send(CommandPair(Address, EnableOutputMode, OpHexOutput));
                const std::string hexBytes = unit_.Run(0.2);
                std::optional<HexPiece> hex;
                if (hexBytes.size() > 11) {
                    const Bytes b(hexBytes.begin(), hexBytes.begin() + HexFrameSize);
                    const auto h = DecodeHexFrame(b);
                    hex = HexPiece{h->x100, h->y100, h->temperature};
                }
                // Now and then the chamber does not answer: no chamber piece, no line end.
                std::optional<ChamberPiece> cp;
                clock += 1.0;
                // About 3 passes in 100 go without a chamber piece. The clock has already moved,
                // so a gap leaves the later times unaffected.
                if (rng_.Uniform() > 0.03) {
                    const long s = static_cast<long>(clock);
                    char time[16];
                    std::snprintf(time, sizeof time, "%02ld:%02ld:%02ld", (s / 3600) % 24,
                                  (s / 60) % 60, s % 60);
                    cp = ChamberPiece{static_cast<std::int16_t>(std::lround(chamber * 10)),
                                      "24-03-0" + std::to_string(1 + (s / 86400) % 9), time};
                }
                AppendFile(paths[p], TemperaturePassText(pass, accel, hex, cp));
            }
            clock += 3600.0;
        }
    }

    // The two values the work flow reads from the sensor before the calculation.
    unit_.Model().SetAmbientTemperature(RoomC);
    unit_.Send(CommandFrame(Address, OpSingleOutput));
    unit_.Run(0.3);
    unit_.Send(CommandFrame(Address, OpReadValues));
    double first = 0, second = 0;
    bool replied = false;
    for (const auto& f : unit_.RunFrames(0.05)) {
        // Only the 15-byte reply is of interest; other frames that arrive in the same time are
        // skipped.
        if (f.size() != 15) continue;
        const auto u32 = [&](int at) {
            std::uint32_t v = 0;
            // Assembles four bytes, highest first. The cast keeps a char of 0x80 or more from
            // being sign-extended into the upper bits. Bytes 00 01 86 A0 give 100000, which
            // becomes 10.0 after the division.
            for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(f[at + i]);
            return v;
        };
        first = u32(5) / 10000.0;
        second = u32(9) / 10000.0;
        replied = true;
    }
    if (!replied) return Fail(r, "temperature: no reply to the read-values request");

    const calc::Result full = calc::Temperature(paths, startC, endC, first, second, 1);
    if (!full.ok) return Fail(r, "temperature (" + full.status + "): " + full.error);
    // The zero-point variant uses the level pose's run alone. Both results are computed before
    // either is downloaded, from records taken with the same coefficients in the sensor.
    const calc::Result zero =
        calc::Temperature({paths[0], "", "", "", ""}, startC, endC, first, second, 0);
    if (!zero.ok) return Fail(r, "temperature zero point (" + zero.status + "): " + zero.error);

    if (!Download(EnableTemperature, OpWriteTemperature, zero, 18))
        return Fail(r, "temperature: the firmware refused the block");
    r.zeroModeLevel = change({0});
    r.zeroModeSlope = change({1, 2, 3, 4});
    // Replaces the zero-point block just measured. The full block has to go in last, because the
    // orthogonal and rotation stages continue with whatever the sensor holds.
    if (!Download(EnableTemperature, OpWriteTemperature, full, 18))
        return Fail(r, "temperature: the firmware refused the block");
    r.temperature.after = change({0, 1, 2, 3, 4});
    return true;
}

bool Loop::OrthogonalStage(SensorReport& r) {
    // On a fixed slope the combined tilt should be the same for every heading, so the largest
    // minus the smallest over 12 headings is the error. Slopes of 10 and 30 degrees and headings
    // from 15 in steps of 30 lie between those recorded, which use 20 degrees and headings near
    // multiples of 30.
    const auto spread = [&] {
        double worst = 0.0;
        for (double slope : {10.0, 30.0}) {
            double lo = 1e9, hi = -1e9;
            for (int k = 0; k < 12; ++k) {
                const double c = Combined(Measure(OnSlope(slope, 15.0 + 30.0 * k), RoomC));
                lo = std::min(lo, c);
                hi = std::max(hi, c);
            }
            worst = std::max(worst, hi - lo);
        }
        return worst;
    };
    r.orthogonal.before = spread();

    const double px = rng_.Signed(0.1, 0.5), py = rng_.Signed(0.1, 0.5);
    // The four face poses share one px and py, as if placed on the same imperfectly level surface.
    // With the 12 slope poses they make 16 records, numbered from 1 in this order, so the order
    // must stay.
    std::vector<Vec3> poses = {OnPlane(px, py, 0.0), OnPlane(px, py, 180.0),
                               OnLeftSideFace(px, py, false), OnLeftSideFace(px, py, true)};
    for (int k = 0; k < 12; ++k) poses.push_back(OnSlope(20.0, 30.0 * k + rng_.Uniform(-2, 2)));

    const std::string path = Path("orthogonal.txt");
    WriteFile(path, RecordFileHead());
    unit_.Model().SetAmbientTemperature(RoomC);
    unit_.Send(CommandPair(Address, EnableOutputMode, OpHexOutput));
    int faceIndex = 0;
    for (const Vec3& pose : poses) {
        unit_.Model().SetPose(pose);
        unit_.Run(1.0);
        const auto h = HexNow();
        if (!h) return Fail(r, "orthogonal: no HEX frame");
        ++faceIndex;
        AppendFile(path, OrthoRecordLine(faceIndex, ShownAngle(h->x100), ShownAngle(h->y100)));
    }
    const calc::Result result = calc::Orthogonal(path);
    if (!result.ok) return Fail(r, "orthogonal: " + result.error);
    if (!Download(EnableOrthogonal, OpWriteOrthogonal, result, 10))
        return Fail(r, "orthogonal: the firmware refused the block");
    r.orthogonal.after = spread();
    return true;
}

bool Loop::RotationStage(SensorReport& r) {
    AntennaMount mount;
    mount.installDeg = rng_.Uniform(30.0, 60.0);
    mount.baseRollDeg = rng_.Uniform(-0.3, 0.3);
    // The plate tilts the sensor; a turn about the antenna normal is part of the installation.
    mount.mountTilt = SmallRotation(rng_, 0.5);
    // Cleared after the draw, so the generator still advances by three values.
    mount.mountTilt[2] = 0.0;
    r.installTrue = mount.installDeg;
    const auto pitchError = [&](bool calibrated) {
        double worst = 0.0;
        // Pitch is read from X alone, from -18.75 to 18.75 in steps of 2.5: 16 angles midway
        // between the 17 recorded from -20 to 20.
        for (double p = -18.75; p < 20.0; p += 2.5)
            worst = std::max(worst, std::abs(Measure(OnAntenna(p, mount), RoomC).x - p));
        (calibrated ? r.pitch.after : r.pitch.before) = worst;
    };
    pitchError(false);

    const std::string path = Path("pitch.txt");
    WriteFile(path, RecordFileHead());
    unit_.Send(CommandPair(Address, EnableOutputMode, OpHexOutput));
    for (double p = -20.0; p <= 20.0 + 1e-9; p += 2.5) {
        unit_.Model().SetPose(OnAntenna(p, mount));
        unit_.Run(1.0);
        const auto h = HexNow();
        if (!h) return Fail(r, "rotation: no HEX frame");
        AppendFile(path, AntennaRecordLine(ShownAngle(h->x100), ShownAngle(h->y100)));
    }
    const calc::Result result = calc::Rotation(path);
    if (!result.ok) return Fail(r, "rotation: " + result.error);
    // Kept beside installTrue so the report can set the calculated angle against the one drawn for
    // this mount. The same row also goes to the sensor as the second of the three values.
    r.installFound = result.rows[1];
    if (!Download(EnableAntennaAdjust, OpAntennaAdjust, result, 3))
        return Fail(r, "rotation: the firmware refused the block");
    pitchError(true);
    return true;
}

SensorReport Loop::Run() {
    SensorReport r;
    r.seed = seed_;
    // The && chain fixes the order and stops at the first stage that fails; results of later
    // stages then keep their initial values in the report.
    r.ok = PrecisionStage(r) && TemperatureStage(r) && OrthogonalStage(r) && RotationStage(r);
    return r;
}

}  // namespace

// Each call builds a new sensor and generator, so only the record files outlive it. Calls with the
// same seed and work directory use the same file paths and must not overlap.
SensorReport RunClosedLoop(std::uint32_t seed, const LoopSettings& settings) {
    Loop loop(seed, settings);
    return loop.Run();
}

}  // namespace tiltlink::loop
