// The record-file readers on the files the program writes, tidy and untidy.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "RecordFiles.h"
#include "RecordFormats.h"
#include "SensorModel.h"
#include "TestFiles.h"

namespace tiltlink::calc {
namespace {

using testing::ScratchDir;

// The firmware model writes the text, so the readers are tried on what the simulated unit sends.
// It prints g with six decimals and degrees with two, so values with no more digits than that come
// back equal.
std::string Line(double ax, double ay, double az, double t) {
    const sim::SensorModel firmware;
    return firmware.AccelLine({ax, ay, az, t});
}

// A sensor line with a correct check around any body.
std::string Checked(const std::string& body) {
    // The check is the XOR of the characters between $ and *, neither sign included. A body of
    // just "ACC" would give 41 in hex, as the two C cancel out.
    unsigned check = 0;
    for (char c : body) check ^= static_cast<unsigned char>(c);
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", check);
    return "$" + body + "*" + hex + "\r\n";
}

TEST(SensorLines, FirmwareLineReadsBackWithItsValues) {
    const auto found = FindSensorLines(Line(0.123456, -0.5, 0.86, -12.34));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].ax, 0.123456);
    EXPECT_DOUBLE_EQ(found[0].ay, -0.5);
    EXPECT_DOUBLE_EQ(found[0].az, 0.86);
    EXPECT_DOUBLE_EQ(found[0].temperatureC, -12.34);
}

TEST(SensorLines, OnlyCompleteLinesWithTheirCheckCount) {
    const std::string a = Line(0.1, 0.2, 0.97, 25.0), b = Line(-0.3, 0.0, 0.95, 26.5);
    std::string wrongCheck = a;
    // Two check digits follow the *, and this lands on the second. Flipping its lowest bit gives
    // another character whatever the digit was, so the check cannot match.
    wrongCheck[wrongCheck.find('*') + 2] ^= 1;
    std::string changedDigit = a;
    // Index 6 is the digit before the decimal point of ax, just after "$ACC,+". Here 0.1 turns
    // into 1.1, still a well-formed number, so only the check can give the change away.
    changedDigit[6] = changedDigit[6] == '1' ? '2' : '1';
    std::string lowerHex = a;
    for (std::size_t i = a.find('*') + 1; i < a.size(); ++i)
        lowerHex[i] = static_cast<char>(std::tolower(lowerHex[i]));
    // The cuts fall inside values: a.substr(12) starts in the decimals of ax and has no $, and
    // b.substr(0, 20) stops in ay before any check. Neither may spoil the whole line beside it. A
    // line is complete once its two check digits are there; the line end is not needed. The
    // refused bodies built with Checked have a correct check, so their content alone rules them
    // out.
    const struct {
        const char* name;
        std::string text;
        std::size_t count;
    } cases[] = {
        {"one line", a, 1},
        {"two lines", a + b, 2},
        {"tail of a line, then a whole one", a.substr(12) + b, 1},
        {"whole line, then its start", a + b.substr(0, 20), 1},
        {"no line end at all", a.substr(0, a.size() - 2), 1},
        {"line end removed but CR", a.substr(0, a.size() - 1) + "  X:0.01", 1},
        {"wrong check", wrongCheck, 0},
        {"changed digit, old check", changedDigit, 0},
        {"check in lower case", lowerHex, 1},
        {"checked body of our own", Checked("ACC,+0.1,+0.2,+0.9,+25.00"), 1},
        {"three values only", Checked("ACC,+0.1,+0.2,+0.9"), 0},
        {"five values", Checked("ACC,+0.1,+0.2,+0.9,+25.00,1"), 0},
        {"not a number", Checked("ACC,+0.1,abc,+0.9,+25.00"), 0},
        {"other sentence", Checked("ADR,+0.1,+0.2,+0.9,+25.00"), 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FindSensorLines(c.text).size(), c.count) << c.name;
}

// The rules differ from those of common library parsers: a leading plus is accepted, but a leading
// blank, inf and nan are not. 1e999 is refused because it is beyond the range of a double.
TEST(Numbers, WholeTextMustBeOneNumber) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"12.5", true, 12.5}, {"-0.05", true, -0.05}, {"+3", true, 3},
                 {".5", true, 0.5},    {"1e-3", true, 1e-3},   {"", false, 0},
                 {"-", false, 0},      {"1.2.3", false, 0},    {"12a", false, 0},
                 {" 1", false, 0},     {"inf", false, 0},      {"nan", false, 0},
                 {"1e999", false, 0}};
    for (const auto& c : cases) {
        const auto v = ParseNumber(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // In the refused rows the 0 is only a filler, and the optional holds nothing to read.
        if (v && c.ok) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(AccelRecords, ReadsEveryShapeOfRead) {
    ScratchDir dir;
    const std::string a = Line(0.1, 0.0, 0.99, 25.0), b = Line(0.2, 0.0, 0.98, 25.1);
    // Records 7..11 as the program writes them, each read as it came from the port.
    std::string file = RecordFileHead();
    file += AccelRecordLine(7, a);
    file += AccelRecordLine(8, a + b);             // two sensor lines in one read
    file += AccelRecordLine(9, b.substr(10));      // only the tail of a line
    // The cut removes only "$ACC,", so all four values and the check of a are still there. Without
    // its start it must not count.
    file += AccelRecordLine(10, a.substr(5) + b);  // tail, then a whole line
    file += AccelRecordLine(11, a);
    file.resize(file.size() - 2);  // the last line has no end
    const auto r = ReadAccelRecords(dir.Write("a.txt", file));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.records.size(), 5u);
    // Record 9 stays in the list with no sensor lines and the read still succeeds, so a caller
    // that needs a value in every record has to test for an empty list itself.
    const std::size_t lines[] = {1, 2, 0, 1, 1};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(r.records[k].number, static_cast<long long>(7 + k));
        EXPECT_EQ(r.records[k].sensorLines.size(), lines[k]) << "record " << 7 + k;
    }
    // 0.2 is the ax of b, while the tail in front of it came from a, which has 0.1.
    EXPECT_DOUBLE_EQ(r.records[3].sensorLines[0].ax, 0.2);
}

TEST(AccelRecords, LineEndsOtherThanCrLfAndNoLeadingEmptyLine) {
    ScratchDir dir;
    const std::string a = Line(0.1, 0.0, 0.99, 25.0);
    std::string crlf = AccelRecordLine(1, a) + AccelRecordLine(2, a);
    for (const std::string& end : {std::string("\n"), std::string("\r")}) {
        std::string text = crlf;
        std::string out;
        // Each CR LF pair becomes one line end, also inside the recorded reads and not only at the
        // ends of records. At the last character compare sees just that one, so it does not run
        // past the text.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "\r\n") == 0) {
                out += end;
                ++i;
            } else {
                out += text[i];
            }
        }
        const auto r = ReadAccelRecords(dir.Write("b.txt", out));
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.records.size(), 2u);
        EXPECT_EQ(r.records[1].sensorLines.size(), 1u);
    }
}

TEST(AngleRecords, ProgramLinesReadBack) {
    ScratchDir dir;
    const auto ortho =
        ReadOrthoRecords(dir.Write("o.txt", RecordFileHead() + OrthoRecordLine(1, "1.23", "-0.50") +
                                                OrthoRecordLine(2, "-327.68", "0.00")));
    ASSERT_TRUE(ortho.ok) << ortho.error;
    ASSERT_EQ(ortho.records.size(), 2u);
    EXPECT_EQ(ortho.records[0].number, 2);
    EXPECT_DOUBLE_EQ(ortho.records[0].x, 1.23);
    EXPECT_DOUBLE_EQ(ortho.records[0].y, -0.5);
    EXPECT_DOUBLE_EQ(ortho.records[1].x, -327.68);

    const auto pitch = ReadAntennaRecords(
        dir.Write("p.txt", RecordFileHead() + AntennaRecordLine("12.34", "-5.00")));
    ASSERT_TRUE(pitch.ok) << pitch.error;
    ASSERT_EQ(pitch.records.size(), 1u);
    EXPECT_DOUBLE_EQ(pitch.records[0].x, 12.34);
    EXPECT_DOUBLE_EQ(pitch.records[0].y, -5.0);
}

TEST(AngleRecords, FaultsNameTheFileAndLine) {
    ScratchDir dir;
    const std::string good = RecordFileHead() + OrthoRecordLine(1, "1.00", "2.00");
    const struct {
        const char* name;
        std::string text;
        std::string expect;  // part of the error
    } cases[] = {
        {"no Y value", good + "3  X  1.00  Y\r\n", "line 3"},
        {"letters for a number", good + "3  X  1.x0  Y  2.00\r\n", "line 3"},
        {"fractional record number", good + "3.5  X  1.00  Y  2.00\r\n", "line 3"},
        {"antenna line in an orthogonal file", good + AntennaRecordLine("1.00", "2.00"),
         "not an orthogonal record line"},
        {"only the empty line", RecordFileHead(), "no record lines"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.Write("f.txt", c.text);
        const auto r = ReadOrthoRecords(path);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(path), std::string::npos) << c.name;
    }
}

// Three readers get the same paths and must give the same words, so a bad path is reported alike
// whatever kind of record is asked for.
TEST(Files, MissingFolderOrEmptyPathAreClearErrors) {
    ScratchDir dir;
    const struct {
        std::string path;
        std::string expect;
    } cases[] = {
        {dir.File("none.txt"), "no such file"}, {dir.Path(), "is a folder"}, {"", "no file given"}};
    for (const auto& c : cases) {
        EXPECT_NE(ReadAccelRecords(c.path).error.find(c.expect), std::string::npos) << c.path;
        EXPECT_NE(ReadOrthoRecords(c.path).error.find(c.expect), std::string::npos) << c.path;
        EXPECT_NE(ReadTemperatureRecords(c.path).error.find(c.expect), std::string::npos) << c.path;
    }
}

}  // namespace
}  // namespace tiltlink::calc
