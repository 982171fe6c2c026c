// tiltlink-sim: a bus of simulated sensors on a pseudo-terminal and, when asked, a chamber
// controller on a second one, until SIGINT or SIGTERM.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SimBus.h"
#include "SimChamber.h"

namespace {

const char* Usage =
    "Usage: tiltlink-sim [--link PATH] [--sensors A,B,...] [--seed N] [--chamber-link PATH]\n"
    "                    [--time-scale N] [--adapter-latency MS]\n"
    "\n"
    "Starts simulated tilt sensors on one pseudo-terminal and prints its device path.\n"
    "Open that path (or the link) in Tiltlink, e.g. tiltlink --port 1=/tmp/tiltlink-sensor.\n"
    "Runs until interrupted (Ctrl+C) or terminated, then removes the pty and the link.\n"
    "\n"
    "  --link PATH          also create a symlink PATH to the device (replaced if present)\n"
    "  --sensors A,B,...    sensor addresses on the bus, 0-255 (default 2)\n"
    "  --seed N             seed of the sensors' physical errors and noise; 0 gives ideal\n"
    "                       sensors, otherwise sensor k (from 0) gets seed N+k (default 0)\n"
    "  --chamber-link PATH  also start a chamber controller on a second pty and link PATH\n"
    "                       to it; it runs the programme written into it, and the\n"
    "                       sensors take the chamber's temperature\n"
    "  --time-scale N       simulated minutes per wall minute for the chamber and the\n"
    "                       sensors, above 0 (default 1; 60 runs a programme minute in\n"
    "                       a second; give the program the same --time-scale)\n"
    "  --adapter-latency MS deliver the sensors' bytes like a USB serial adapter: in\n"
    "                       chunks, each time its latency timer of MS ms (1-255) runs out\n"
    "                       or 62 bytes are held (FTDI adapters: 16); default off\n"
    "  --help               this text\n"
    "\n"
    "Every sensor starts in continuous HEX output at speed 3 (10 readings/s), 9600 baud.\n";

// Accepts a finite number above 0 that fills the whole text, so "60" and "1.5" pass while "60x"
// fails. The empty text needs its own test because strtod then stops at the terminator, just as
// after a good number. On failure *out keeps its value.
bool ParseScale(const std::string& text, double* out) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v) || v <= 0.0) return false;
    *out = v;
    return true;
}

// Same whole-text rule for a decimal integer, with both limits included. errno is cleared first
// because strtol reports overflow only through it and does not reset it.
bool ParseNumber(const std::string& text, long lo, long hi, long* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string link;
    std::string chamberLink;
    std::vector<std::uint8_t> addresses;
    long seed = 0;
    double timeScale = 1.0;
    long adapterMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. If there is none, the condition fails and the chain ends in the bad-argument
        // branch. A value that does not parse ends there too: "--time-scale 0" is reported as a
        // bad '--time-scale'.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg == "--link" && value(&v)) {
            link = v;
        } else if (arg == "--chamber-link" && value(&v)) {
            chamberLink = v;
        } else if (arg == "--time-scale" && value(&v) && ParseScale(v, &timeScale)) {
        } else if (arg == "--adapter-latency" && value(&v) && ParseNumber(v, 1, 255, &adapterMs)) {
        } else if (arg == "--seed" && value(&v) && ParseNumber(v, 0, 0xFFFFFFFFL, &seed)) {
        } else if (arg == "--sensors" && value(&v)) {
            std::size_t pos = 0;
            // The test is <= so that an empty last item is still looked at and refused. For "2,5"
            // pos goes 0, 2, 4 and the loop ends; for "2," the second item is empty and the list
            // is an error. A repeated option adds to the addresses already given.
            while (pos <= v.size()) {
                const std::size_t comma = std::min(v.find(',', pos), v.size());
                long a = 0;
                if (!ParseNumber(v.substr(pos, comma - pos), 0, 255, &a)) {
                    std::fprintf(stderr, "tiltlink-sim: bad sensor address list '%s'\n", v.c_str());
                    return 2;
                }
                addresses.push_back(static_cast<std::uint8_t>(a));
                pos = comma + 1;
            }
        } else {
            std::fprintf(stderr, "tiltlink-sim: bad argument '%s'\n\n%s", arg.c_str(), Usage);
            return 2;
        }
    }
    // Filled in after parsing, so the default sensor does not join a list the user gave.
    if (addresses.empty()) addresses.push_back(2);

    // Block the stop signals before the bus thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the signal mask of the thread that creates them, so this must stay ahead
    // of both Start calls. sigwait also requires its signals to be blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The chamber outlives the bus that follows it.
    tiltlink::sim::SimChamber chamber;
    tiltlink::sim::SimBus bus;
    for (std::size_t k = 0; k < addresses.size(); ++k) {
        // Seed 0 is passed on as 0 to every sensor; otherwise each gets its own seed, so 100 with
        // three sensors gives 100, 101 and 102.
        const auto s = seed == 0 ? 0u : static_cast<std::uint32_t>(seed + static_cast<long>(k));
        if (!bus.AddSensor(addresses[k], s)) {
            std::fprintf(stderr, "tiltlink-sim: address %u given twice\n", addresses[k]);
            return 2;
        }
    }
    bus.SetTimeScale(timeScale);
    bus.SetAdapterLatency(std::chrono::milliseconds(adapterMs));
    std::string error;
    // Exit codes: 2 for bad arguments, 1 when a pseudo-terminal cannot be started, 0 after a stop
    // signal.
    if (!bus.Start(link, &error)) {
        std::fprintf(stderr, "tiltlink-sim: %s\n", error.c_str());
        return 1;
    }
    if (!chamberLink.empty()) {
        if (!chamber.Start(chamberLink, &error, timeScale)) {
            std::fprintf(stderr, "tiltlink-sim: chamber: %s\n", error.c_str());
            // The bus is already running at this point and is stopped before leaving.
            bus.Stop();
            return 1;
        }
        bus.FollowChamber(chamber);
    }
    // The device path stands alone on the first line, so a script can read it without parsing.
    std::printf("%s\n", bus.DevicePath().c_str());
    if (!link.empty()) std::printf("link %s -> %s\n", link.c_str(), bus.DevicePath().c_str());
    if (chamber.Running())
        std::printf("chamber %s -> %s (time scale %g)\n", chamberLink.c_str(),
                    chamber.DevicePath().c_str(), timeScale);
    std::printf("sensors:");
    for (auto a : addresses) std::printf(" %u", a);
    std::printf("\n");
    // When stdout is a pipe it is fully buffered, and the program now sleeps until a signal;
    // without the flush a reader would wait for the path.
    std::fflush(stdout);

    int sig = 0;
    sigwait(&stopSignals, &sig);
    // The bus goes first because it follows the chamber and may still ask it for its temperature.
    bus.Stop();
    chamber.Stop();
    std::fprintf(stderr, "tiltlink-sim: stopped (%s)\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
    return 0;
}
