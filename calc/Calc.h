// The calculation component: four operations that turn the record files of the calibrations
// into the coefficients the sensor's firmware applies. Plain C++ and Eigen, no Qt.
// docs/calibration.md gives the mathematics, the file formats and the meaning of every row.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace tiltlink::calc {

inline constexpr const char* Version = "1.0.0";

struct Point {
    double x = 0.0, y = 0.0;
};
struct Series {
    std::string name;
    std::vector<Point> points;
};
// The data of one figure (error versus position before and after the calibration and the
// like), for a window to draw.
struct Figure {
    std::string title, xLabel, yLabel;
    std::vector<Series> series;
};
// A figure of merit with its unit in the name, e.g. "largest error after (deg)".
struct Merit {
    std::string name;
    double value = 0.0;
};

// Why an operation could not compute, as a kind and the numbers that go with it, so a caller
// can say it in its own words. `error` of the result says the same in English.
enum class FailureKind {
    None,
    // The file itself.
    NoFileGiven,
    NoSuchFile,
    IsFolder,
    TooLarge,
    CannotOpen,
    ReadError,
    NoData,  // a pipe or device that gave nothing within the time allowed
    // Its form.
    NoRecords,      // no record of the operation's kind in the file
    NotRecordLine,  // line: a line in another format
    // Its content.
    RecordCount,          // found usable records, expected; unusable: records without a line
    NumbersBackwards,     // line, record; expected: the record before it
    NotOneG,              // record; found: the acceleration in all (g)
    OffPosition,          // record, axis; found: the angle read, expected: the table position
    Undetermined,         // the positions do not determine the coefficients
    FirstNumberTooLow,    // line, record: below the first position's number 2
    RepeatedRecord,       // line, record
    MissingRecord,        // record: one of the positions 2 to 5 is missing
    ZeroPlaneNotLevel,    // line, record, x, y; expected: the limit (deg)
    SideFaceNotVertical,  // line, record (4), x, y
    SlopeOutOfRange,      // line, record, x, y
    TooFewSlopes,         // found slope positions, expected
    TooFewHeadings,       // found headings on the slope of about x degrees, expected
    NotOneSensor,         // the fit lies outside what a real sensor can be
    TooFewReadings,       // found readings (or pitch records), expected
    WrongPose,            // x, y: the mean raw angles of the file
    RangeNotCovered,      // x to y degC covered in found soaks; expected soaks
    BadArguments,         // the numbers given (range, interval, mode)
    SensorValues,         // the values read from the sensor do not fit
    SweepTooShort,        // found: degrees between first and last record, expected
    NotAPose,             // line, x, y: a reading the antenna sweep cannot reach
    NotOneCircle,         // found: rms off the circle (deg)
    SweepEnds,            // the first and last records are not the ends of the sweep
};
struct Failure {
    FailureKind kind = FailureKind::None;
    int file = 0;  // the temperature operation's file 1 to 5; 0 for the one file of the others
    int line = 0;  // line of the file, 1-based; 0 when none
    long long record = 0;
    int axis = 0;  // 0 X, 1 Y
    int unusable = 0;
    double found = 0.0, expected = 0.0;
    double x = 0.0, y = 0.0;
};

struct Result {
    bool ok = false;
    Failure failure;           // on failure: its kind and numbers
    std::string error;         // on failure: what is wrong, naming the file
    std::vector<double> rows;  // output 1: row k (1-based) is rows[k - 1]; empty on failure
    std::string version;       // output 2 (version text; unused by the temperature caller)
    std::string status;        // output 3 of the temperature operation; "ok" on success
    std::vector<Merit> merits;
    std::vector<Figure> figures;
    std::string summary;  // a few lines for a person
};

// Precision: acceleration record file of an X sweep then a Y sweep, each from start to end
// in steps of interval degrees. 28 rows: 1-26 downloaded, 27 the largest angle error before
// and 28 after the calibration (degrees).
Result Precision(const std::string& path, double start, double end, double interval);

// Orthogonal: orthogonal record file (zero plane twice, left side face twice, slopes).
// 14 rows: 1-10 downloaded; 11-14 the largest and smallest deviation of the combined tilt
// from its slope's mean before (11, 12) and after (13, 14) the correction (degrees).
Result Orthogonal(const std::string& path);

// Temperature: five temperature record files (zero; X +30; X -30; Y +30; Y -30), the
// start and end temperature of the chamber programme, the two values read from the sensor
// (the precision reference temperature and the precision layout number) and the mode
// (0 zero-point: only the first file; 1 full). 18 rows. status is "ok", "str1 error" to
// "str5 error" naming the faulty file, or "input error" / "value error" for bad arguments.
Result Temperature(const std::array<std::string, 5>& paths, double startC, double endC,
                   double first, double second, double mode);

// Rotation: antenna pitch file of a sweep from one end of the pitch range to the other.
// 3 rows: the elevation of the pitch axis, the installation deviation angle and the pitch
// offset (degrees).
Result Rotation(const std::string& path);

}  // namespace tiltlink::calc
