// tiltlink-calc: the calculation component on the command line. Prints the output rows, the
// figures of merit and a short summary; exits with 1 when the operation fails and 2 on a
// wrong command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Calc.h"
#include "RecordFiles.h"

namespace {

using tiltlink::calc::Result;

// The usage on stderr with exit code 2 after a wrong command line; on stdout with 0 when it
// was asked for.
int Usage(bool asked = false) {
    std::fprintf(asked ? stdout : stderr,
                 "usage:\n"
                 "  tiltlink-calc [--figures] precision FILE START END INTERVAL\n"
                 "  tiltlink-calc [--figures] orthogonal FILE\n"
                 "  tiltlink-calc [--figures] temperature FILE1 FILE2 FILE3 FILE4 FILE5 START END"
                 " FIRST SECOND MODE\n"
                 "  tiltlink-calc [--figures] rotation FILE\n"
                 "Angles in degrees, temperatures in degC. MODE is 0 (zero point, only FILE1 is"
                 " read; give - for the others) or 1 (full).\n"
                 "A pipe or device that gives nothing for %d s is given up.\n",
                 tiltlink::calc::NoDataTimeoutMs / 1000);
    return asked ? 0 : 2;
}

// Parses one command-line number. On failure it names the argument on stderr and leaves `out`
// untouched, so a caller must not read the value after false.
bool Number(const char* text, const char* what, double& out) {
    const auto v = tiltlink::calc::ParseNumber(text);
    if (!v) {
        std::fprintf(stderr, "tiltlink-calc: %s \"%s\" is not a number\n", what, text);
        return false;
    }
    out = *v;
    return true;
}

// Writes the result and returns the program's exit code: 1 for a failed operation, else 0. Results
// go to stdout and the error text to stderr.
int Print(const char* operation, const Result& r, bool figures) {
    // Comes before the check of ok, so a failed temperature run still prints its status, such as
    // "str3 error" for the third file.
    if (!r.status.empty() && std::strcmp(operation, "temperature") == 0)
        std::printf("status: %s\n", r.status.c_str());
    if (!r.ok) {
        std::fprintf(stderr, "tiltlink-calc %s: %s\n", operation, r.error.c_str());
        return 1;
    }
    std::printf("tiltlink-calc %s, version %s\n", operation, r.version.c_str());
    // Rows are numbered from 1, as in Calc.h: r.rows[0] is printed as row 1.
    for (std::size_t k = 0; k < r.rows.size(); ++k)
        std::printf("row %2zu: %.9g\n", k + 1, r.rows[k]);
    std::printf("figures of merit:\n");
    for (const auto& m : r.merits) std::printf("  %s: %.6g\n", m.name.c_str(), m.value);
    std::printf("summary: %s\n", r.summary.c_str());
    if (figures) {
        for (const auto& f : r.figures) {
            std::printf("figure: %s (x: %s, y: %s)\n", f.title.c_str(), f.xLabel.c_str(),
                        f.yLabel.c_str());
            for (const auto& s : f.series) {
                std::printf("  series: %s\n", s.name.c_str());
                for (const auto& p : s.points) std::printf("    %.6g %.6g\n", p.x, p.y);
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> args(argv + 1, argv + argc);
    if (args.size() == 1 &&
        (std::strcmp(args[0], "--help") == 0 || std::strcmp(args[0], "-h") == 0))
        return Usage(true);
    bool figures = false;
    // Accepted only as the first argument. It is removed here so that the operation is args[0] and
    // the counts below hold with or without it.
    if (!args.empty() && std::strcmp(args[0], "--figures") == 0) {
        figures = true;
        args.erase(args.begin());
    }
    if (args.empty()) return Usage();
    const std::string op = args[0];
    namespace calc = tiltlink::calc;
    // Five arguments: the operation, the file and three numbers. A wrong count matches no branch
    // and ends at the usage text.
    if (op == "precision" && args.size() == 5) {
        double start, end, interval;
        // Stops at the first bad number, so the uninitialised variables are read only after all
        // three were parsed.
        if (!Number(args[2], "START", start) || !Number(args[3], "END", end) ||
            !Number(args[4], "INTERVAL", interval))
            return 2;
        return Print("precision", calc::Precision(args[1], start, end, interval), figures);
    }
    if (op == "orthogonal" && args.size() == 2)
        return Print("orthogonal", calc::Orthogonal(args[1]), figures);
    if (op == "rotation" && args.size() == 2)
        return Print("rotation", calc::Rotation(args[1]), figures);
    // Eleven arguments: the operation, five files in args[1] to args[5] and five numbers in
    // args[6] to args[10].
    if (op == "temperature" && args.size() == 11) {
        std::array<std::string, 5> paths;
        // A "-" becomes an empty path, which keeps the other files at their positions; mode 0
        // reads only the first.
        for (int i = 0; i < 5; ++i)
            paths[i] = std::strcmp(args[1 + i], "-") == 0 ? "" : args[1 + i];
        // Filled in the order of Temperature's parameters after the paths; `names` must keep the
        // same order for the error message to name the right argument.
        double v[5];
        const char* names[5] = {"START", "END", "FIRST", "SECOND", "MODE"};
        for (int i = 0; i < 5; ++i)
            if (!Number(args[6 + i], names[i], v[i])) return 2;
        return Print("temperature", calc::Temperature(paths, v[0], v[1], v[2], v[3], v[4]),
                     figures);
    }
    // Reached by an unknown operation as well as by a known one with the wrong number of
    // arguments.
    return Usage();
}
