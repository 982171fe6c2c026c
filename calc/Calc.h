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

struct Result {
    bool ok = false;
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
