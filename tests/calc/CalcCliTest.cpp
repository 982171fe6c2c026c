// tiltlink-calc on the command line: rows and summary on success, exit 1 with the reason on a
// failed operation, exit 2 on a wrong command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

#include "RecordFiles.h"
#include "RecordFormats.h"
#include "SensorModel.h"
#include "TestFiles.h"

namespace tiltlink::calc {
namespace {

using testing::ScratchDir;

struct CliRun {
    int exit = -1;
    std::string out, err;
};

CliRun Calc(const ScratchDir& dir, const std::string& args) {
    const std::string out = dir.File("stdout"), err = dir.File("stderr");
    // bash, for the process substitution of the endless-pipe case.
    // timeout ends a run that hangs, so no case can hold the test up for ever.
    const std::string command = "bash -c \"timeout 60 " + std::string(TILTLINK_CALC_EXE) + " " + args +
                                " >" + out + " 2>" + err + "\"";
    const int status = std::system(command.c_str());
    CliRun r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto slurp = [](const std::string& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// Sweeps of an ideal sensor (raw accelerations are the exact gravity components).
std::string IdealSweeps(double start, double end, double interval) {
    sim::SensorModel ideal;
    std::string file = RecordFileHead();
    long long n = 1;
    for (int axis = 0; axis < 2; ++axis)
        for (double a = start; a <= end + 1e-9; a += interval) {
            ideal.SetTilt(axis == 0 ? sim::Tilt{a, 0} : sim::Tilt{0, a});
            file += AccelRecordLine(n++, ideal.AccelLine(ideal.Sample(1.0)));
        }
    return file;
}

TEST(CalcCli, PrintsRowsFiguresOfMeritAndSummary) {
    ScratchDir dir;
    const std::string file = dir.Write("p.txt", IdealSweeps(-90, 90, 10));
    const CliRun r = Calc(dir, "precision " + file + " -90 90 10");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("row 28:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("row 29:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("largest angle error after (deg)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("summary: precision: 19 positions per axis"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("figure:"), std::string::npos);

    const CliRun f = Calc(dir, "--figures precision " + file + " -90 90 10");
    EXPECT_EQ(f.exit, 0) << f.err;
    EXPECT_NE(f.out.find("figure: X sweep: angle error"), std::string::npos) << f.out;
}

TEST(CalcCli, FailuresAndWrongCommandLines) {
    ScratchDir dir;
    const std::string file = dir.Write("p.txt", IdealSweeps(-90, 90, 10));
    const std::string none = dir.File("none.txt");
    const struct {
        const char* name;
        std::string args;
        int exit;
        std::string out, err;  // expected parts of stdout and stderr
    } cases[] = {
        {"missing file", "precision " + none + " -90 90 5", 1, "", none + ": no such file"},
        {"range of another file", "precision " + file + " -90 90 5", 1, "",
         "38 usable records, 74 expected"},
        {"start not a number", "precision " + file + " x 90 5", 2, "",
         "START \"x\" is not a number"},
        {"too few arguments", "precision " + file + " -90 90", 2, "", "usage:"},
        {"unknown operation", "calibrate " + file, 2, "", "usage:"},
        {"nothing", "", 2, "", "usage:"},
        {"temperature file missing", "temperature " + none + " - - - - -40 80 25 1 0", 1,
         "status: str1 error", none},
        {"temperature mode", "temperature " + file + " - - - - -40 80 25 1 3", 1,
         "status: input error", "the mode must be 0"},
        {"rotation of a precision file", "rotation " + file, 1, "",
         "not an antenna pitch record line"},
        // An input without end is read only up to the size a record file may have.
        {"endless device", "orthogonal /dev/zero", 1, "", "/dev/zero: too large"},
        {"endless pipe", "orthogonal <(yes '2  X  0.10  Y  0.20')", 1, "", "too large"},
    };
    for (const auto& c : cases) {
        const CliRun r = Calc(dir, c.args);
        EXPECT_EQ(r.exit, c.exit) << c.name << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.name << ": " << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.out.find("row "), std::string::npos) << c.name;
    }
}

TEST(CalcCli, HelpIsNoError) {
    ScratchDir dir;
    for (const char* args : {"--help", "-h"}) {
        const CliRun r = Calc(dir, args);
        EXPECT_EQ(r.exit, 0) << args << r.err;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << args << r.out;
    }
}

// A named pipe that nobody opens for writing: given up after the bound with a clear reason,
// not waited on for ever.
TEST(CalcCli, NamedPipeWithoutWriterIsGivenUp) {
    ScratchDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    const CliRun r = Calc(dir, "orthogonal " + fifo);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exit, 1) << r.out << r.err;
    EXPECT_NE(r.err.find(fifo + ": nothing came from it for 5 s"), std::string::npos) << r.err;
    EXPECT_GE(seconds, NoDataTimeoutMs / 1000.0 - 0.5);
    EXPECT_LT(seconds, NoDataTimeoutMs / 1000.0 + 5.0);
}

}  // namespace
}  // namespace tiltlink::calc
