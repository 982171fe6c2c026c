// Readers of the record files the program writes, as bytes: acceleration records (precision),
// orthogonal lines, antenna pitch lines and temperature records. Lines end in CR LF; LF alone,
// CR alone and a missing end on the last line are taken as well. The readers check form only;
// each operation checks whether the content fits what it computes.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Calc.h"

namespace tiltlink::calc {

// Whole-file reads refuse anything beyond this size: no record file comes near it.
inline constexpr std::size_t MaxRecordFileBytes = 64u << 20;

struct FileBytes {
    bool ok = false;
    std::string error;  // names the file
    Failure failure;
    std::string bytes;
};
// A pipe or device that gives no byte (and no end) for this long is given up: a named pipe
// that nobody writes would otherwise keep the reader waiting for ever.
inline constexpr int NoDataTimeoutMs = 5000;
FileBytes ReadWholeFile(const std::string& path);

// The text without the UTF-8 byte-order mark that editors on Windows put at the start.
std::string_view WithoutByteOrderMark(std::string_view bytes);

std::vector<std::string_view> SplitLines(std::string_view text);

// A decimal number filling the whole text: optional sign, digits with at most one point,
// optional exponent. Infinity, NaN, blanks and trailing characters are refused.
std::optional<double> ParseNumber(std::string_view text);

// One line of the sensor's calibration output: "$ACC,ax,ay,az,t*hh" with hh the XOR of the
// characters between '$' and '*' in two hexadecimal digits.
struct SensorLine {
    double ax = 0.0, ay = 0.0, az = 0.0, temperatureC = 0.0;
};
// Every complete sensor line with a correct check in the text, in order. Partial lines and
// lines with a wrong check are passed over.
std::vector<SensorLine> FindSensorLines(std::string_view text);

// One press of the record button: its running number and the sensor lines of its read.
struct AccelRecord {
    long long number = 0;
    int line = 0;  // physical line of the file where the record starts (1-based)
    std::vector<SensorLine> sensorLines;
};
struct AccelFile {
    bool ok = false;
    std::string error;
    Failure failure;
    std::vector<AccelRecord> records;
};
AccelFile ReadAccelRecords(const std::string& path);
// The same readers on bytes already in memory; `name` stands for the file in the messages.
// Each Read* function reads the whole file and hands its bytes to its Parse* twin.
AccelFile ParseAccelRecords(std::string_view bytes, const std::string& name);

// One orthogonal line ("n  X  x  Y  y") or antenna line ("X  x  Y  y"; number 0).
struct AngleRecord {
    long long number = 0;
    int line = 0;
    double x = 0.0, y = 0.0;  // degrees
};
struct AngleFile {
    bool ok = false;
    std::string error;
    Failure failure;
    std::vector<AngleRecord> records;
};
AngleFile ReadOrthoRecords(const std::string& path);
AngleFile ReadAntennaRecords(const std::string& path);
AngleFile ParseOrthoRecords(std::string_view bytes, const std::string& name);
AngleFile ParseAntennaRecords(std::string_view bytes, const std::string& name);

// A temperature record file: all the acceleration-output pieces of all passes. The angle,
// temperature and chamber pieces are not needed (each sensor line carries its own
// temperature) and may be missing.
struct TemperatureFile {
    bool ok = false;
    std::string error;
    Failure failure;
    std::vector<SensorLine> samples;
};
TemperatureFile ReadTemperatureRecords(const std::string& path);
TemperatureFile ParseTemperatureRecords(std::string_view bytes, const std::string& name);

}  // namespace tiltlink::calc
