// The closed-loop accuracy report: every calibration on a number of seeded simulated sensors,
// measured on positions and temperatures the fits never saw. Prints one table row per sensor,
// the worst of all sensors against the quality bars, and exits with 1 when a bar is missed.
//   tiltlink-accuracy [--sensors N] [--first-seed S] [--readings R] [--remount DEG] [--dir DIR]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ClosedLoop.h"

namespace {

// One pass criterion: the label printed in the summary and the largest error, in degrees, that
// still passes.
struct Bar {
    const char* what;
    double limit;
};
// The quality bars (degrees) of the calibrations after correction.
constexpr Bar PrecisionBar{"precision, |angle error| at held-out angles", 0.02};
constexpr Bar TemperatureBar{"temperature (full), change -40..80 degC at 0 and +-30 deg", 0.01};
constexpr Bar OrthogonalBar{"orthogonal, combined tilt spread over 12 headings", 0.02};
constexpr Bar InstallBar{"rotation, installation angle recovered", 0.05};
constexpr Bar PitchBar{"rotation, adjusted pitch error", 0.02};

}  // namespace

// Exit codes: 0 when every sensor ran and every bar is met, 1 when a sensor failed or a bar is
// missed, 2 when the arguments or the working folder cannot be used.
int main(int argc, char** argv) {
    int sensors = 20, readings = 8;
    double remount = 0.01;
    std::uint32_t firstSeed = 1;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Guards the argv[++i] below: an option given as the last word has no value, so it drops
        // through to the usage message.
        const bool more = i + 1 < argc;
        if (a == "--sensors" && more)
            sensors = std::atoi(argv[++i]);
        else if (a == "--first-seed" && more)
            firstSeed = static_cast<std::uint32_t>(std::atol(argv[++i]));
        else if (a == "--readings" && more)
            readings = std::atoi(argv[++i]);
        else if (a == "--remount" && more)
            remount = std::atof(argv[++i]);
        else if (a == "--dir" && more)
            dir = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: tiltlink-accuracy [--sensors N] [--first-seed S]"
                         " [--readings R] [--remount DEG] [--dir DIR]\n");
            return 2;
        }
    }
    // atoi and atol give 0 for text that is not a number, so "--sensors abc" is caught here as
    // well.
    if (sensors < 1 || readings < 1 || firstSeed == 0) {
        std::fprintf(stderr,
                     "tiltlink-accuracy: sensors and readings must be at least 1, the"
                     " first seed at least 1 (seed 0 is the ideal unit)\n");
        return 2;
    }
    namespace fs = std::filesystem;
    // Remembers who chose the folder: one made here is removed at the end, one named with --dir is
    // kept. The process id in the name keeps parallel runs apart.
    const bool ownDir = dir.empty();
    if (ownDir)
        dir = (fs::temp_directory_path() / ("tiltlink-accuracy-" + std::to_string(::getpid())))
                  .string();
    std::error_code ec;
    // With an error code the call does not throw, and a folder that already exists is no error.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "tiltlink-accuracy: cannot create %s\n", dir.c_str());
        return 2;
    }

    // The twelve columns must stay in the order of the values in the row printed for each sensor
    // below.
    std::printf(
        "| seed | precision before | after | temperature before | after | zero-point 0 deg |"
        " zero-point +-30 deg | orthogonal before | after | install error | pitch before |"
        " after |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<tiltlink::loop::SensorReport> all;
    // Set by a sensor whose run fails and by a missed bar; either one makes the exit code 1.
    bool failed = false;
    for (int k = 0; k < sensors; ++k) {
        // Seeds are consecutive: --first-seed 5 --sensors 3 runs 5, 6 and 7.
        const auto r = tiltlink::loop::RunClosedLoop(firstSeed + k, {dir, readings, remount});
        // A failed sensor gets its row but stays out of the worst values, since its figures would
        // not be complete. The remaining sensors still run.
        if (!r.ok) {
            std::printf("| %u | failed: %s |\n", r.seed, r.failure.c_str());
            failed = true;
            continue;
        }
        std::printf(
            "| %u | %.4f | %.4f | %.4f | %.4f | %.4f | %.4f | %.4f | %.4f | %.4f | %.3f |"
            " %.4f |\n",
            r.seed, r.precision.before, r.precision.after, r.temperature.before,
            r.temperature.after, r.zeroModeLevel, r.zeroModeSlope, r.orthogonal.before,
            r.orthogonal.after, std::abs(r.installFound - r.installTrue), r.pitch.before,
            r.pitch.after);
        // Shows each row as soon as its sensor is done, also when the output goes to a file or a
        // pipe.
        std::fflush(stdout);
        all.push_back(r);
    }
    // Without this the worst of no sensors would be 0.0 and would meet every bar.
    if (all.empty()) return 1;
    // Starts from 0, so get must return a magnitude as a double; signed differences go through
    // std::abs first.
    const auto worst = [&](auto get) {
        double w = 0.0;
        for (const auto& r : all) w = std::max(w, get(r));
        return w;
    };
    using R = tiltlink::loop::SensorReport;
    // Only the after value is held against the bar. The installation angle has no value before
    // correction, which NaN marks.
    const struct {
        Bar bar;
        double before, after;
    } lines[] = {
        {PrecisionBar, worst([](const R& r) { return r.precision.before; }),
         worst([](const R& r) { return r.precision.after; })},
        {TemperatureBar, worst([](const R& r) { return r.temperature.before; }),
         worst([](const R& r) { return r.temperature.after; })},
        {OrthogonalBar, worst([](const R& r) { return r.orthogonal.before; }),
         worst([](const R& r) { return r.orthogonal.after; })},
        {InstallBar, std::nan(""),
         worst([](const R& r) { return std::abs(r.installFound - r.installTrue); })},
        {PitchBar, worst([](const R& r) { return r.pitch.before; }),
         worst([](const R& r) { return r.pitch.after; })},
    };
    std::printf("\nworst of %zu sensors (degrees):\n", all.size());
    for (const auto& l : lines) {
        // The limit itself still passes. The unrounded value decides, so 0.02003 against a bar of
        // 0.02 is MISSED although it prints as 0.0200.
        const bool met = l.after <= l.bar.limit;
        failed = failed || !met;
        char before[16] = "-";
        if (!std::isnan(l.before)) std::snprintf(before, sizeof before, "%.4f", l.before);
        std::printf("  %-62s before %8s  after %8.4f  bar %.3f  %s\n", l.bar.what, before, l.after,
                    l.bar.limit, met ? "met" : "MISSED");
    }
    // These two figures are for information and do not affect the exit code.
    std::printf("  %-62s at 0 deg %.4f, at +-30 deg %.4f (no bar)\n", "temperature (zero point)",
                worst([](const R& r) { return r.zeroModeLevel; }),
                worst([](const R& r) { return r.zeroModeSlope; }));
    // Reuses ec so that a failed removal neither throws nor changes the result.
    if (ownDir) fs::remove_all(dir, ec);
    return failed ? 1 : 0;
}
