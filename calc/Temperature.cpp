// Temperature compensation: from the raw accelerations recorded across a chamber staircase
// (level, and +-30 degrees on each axis) to polynomials of offset and scale drift of each raw
// axis, anchored at the reference temperature of the precision calibration so that the
// precision coefficients stay valid there.
#include <algorithm>
#include <cmath>

#include "Calc.h"
#include "Geometry.h"
#include "RecordFiles.h"

namespace tiltlink::calc {

namespace {

// The order is fixed: the paths, FileNames, PoseFits and the status words are all indexed by the
// same file number, so a change to one must be made in all of them.
constexpr int Files = 5;
constexpr int MinSamples = 20;
// A single file has four unknowns per axis, its value at the reference plus three powers of u, so
// fewer than four distinct temperatures could not determine them.
constexpr int MinLevels = 4;            // distinct soak temperatures per file (cubic offset)
constexpr double LevelGapC = 2.0;       // samples further apart belong to different soaks
constexpr double CoverFraction = 0.25;  // each file must reach this close to both range ends
constexpr double PoseToleranceDeg = 10.0;

const char* const FileNames[Files] = {"zero (X and Y level)", "X axis +30 deg", "X axis -30 deg",
                                      "Y axis +30 deg", "Y axis -30 deg"};

// a and t run in parallel, one entry per sample in record order; levels holds indices into both,
// so neither may be reordered once the soaks are formed.
struct FileData {
    std::vector<Eigen::Vector3d> a;
    std::vector<double> t;
    Eigen::Vector3d mean = Eigen::Vector3d::Zero();
    std::vector<std::pair<double, std::vector<int>>> levels;  // soak temperature, samples
};

Result Refuse(const std::string& status, const std::string& error, const Failure& why) {
    Result r;
    r.status = status;
    r.error = error;
    r.failure = why;
    r.version = Version;
    return r;
}

// Takes the 0-based file index and stores the 1-based number, matching the messages and
// FileStatus, where index 0 gives "str1 error".
Failure InFile(FailureKind kind, int f) {
    Failure why;
    why.kind = kind;
    why.file = f + 1;
    return why;
}

// For refusals that concern the arguments or the fit as a whole, not one particular file.
Failure Plain(FailureKind kind) {
    Failure why;
    why.kind = kind;
    return why;
}

std::string FileStatus(int f) { return "str" + std::to_string(f + 1) + " error"; }

// Expected pose of each file as raw angles, and whether the reading fits it.
bool PoseFits(int f, double x, double y) {
    // The bounds are strict and apply to both axes: with 10 degrees, the second file passes at X
    // 39, Y 9 and fails at X 41 or at Y 12.
    const double tol = PoseToleranceDeg;
    switch (f) {
        case 0:
            return std::abs(x) < tol && std::abs(y) < tol;
        case 1:
            return std::abs(x - 30) < tol && std::abs(y) < tol;
        case 2:
            return std::abs(x + 30) < tol && std::abs(y) < tol;
        case 3:
            return std::abs(y - 30) < tol && std::abs(x) < tol;
        default:
            return std::abs(y + 30) < tol && std::abs(x) < tol;
    }
}

}  // namespace

Result Temperature(const std::array<std::string, 5>& paths, double startC, double endC,
                   double first, double second, double mode) {
    // Exact comparison is intended, and NaN is refused too because it differs from both values.
    if (mode != 0.0 && mode != 1.0)
        return Refuse("input error", "the mode must be 0 (zero point) or 1 (full)",
                      Plain(FailureKind::BadArguments));
    // The minimum width also keeps span at 5 or more, so the divisions by it further down cannot
    // hit zero.
    if (!std::isfinite(startC) || !std::isfinite(endC) || !(endC - startC >= 10.0))
        return Refuse("input error",
                      "the end temperature must lie at least 10 degC above the start temperature",
                      Plain(FailureKind::BadArguments));
    const double reference = first;
    // The finite check has to be explicit, since both range comparisons are false for NaN. For a
    // range of -40 to 60 degC, references from -60 to 80 are accepted.
    if (!std::isfinite(reference) || reference < startC - 20.0 || reference > endC + 20.0)
        return Refuse("value error",
                      "the precision reference temperature read from the sensor (" +
                          Text(reference, 2) +
                          " degC) lies outside the temperature range;"
                          " is the sensor calibrated for precision?",
                      Plain(FailureKind::SensorValues));
    // Written as a negated "less than" so that NaN is refused as well.
    if (!(std::abs(second - 1.0) < 1e-3))
        return Refuse("value error",
                      "the sensor reports precision coefficients of layout " + Text(second, 4) +
                          "; this calculation needs layout 1",
                      Plain(FailureKind::SensorValues));
    const bool full = mode == 1.0;
    const int files = full ? Files : 1;
    // Half the range, used to scale temperature so that u and its powers stay near one and the
    // fit's columns are of similar size. With -40 to 60 degC and a reference of 25, span is 50 and
    // u runs from -1.3 to 0.7.
    const double span = (endC - startC) / 2;

    std::vector<FileData> data(files);
    for (int f = 0; f < files; ++f) {
        const TemperatureFile tf = ReadTemperatureRecords(paths[f]);
        const std::string which = "file " + std::to_string(f + 1) + " (" + FileNames[f] + ")";
        if (!tf.ok) {
            // Start from the reader's own failure so that its details survive, and add only the
            // file number.
            Failure why = tf.failure;
            why.file = f + 1;
            return Refuse(FileStatus(f), which + ": " + tf.error, why);
        }
        FileData& d = data[f];
        for (const auto& s : tf.samples) {
            d.a.emplace_back(s.ax, s.ay, s.az);
            d.t.push_back(s.temperatureC);
            d.mean += d.a.back();
        }
        const int n = static_cast<int>(d.a.size());
        // Must come before the division by n, which would otherwise run on zero samples for an
        // empty file.
        if (n < MinSamples) {
            Failure why = InFile(FailureKind::TooFewReadings, f);
            why.found = n;
            why.expected = MinSamples;
            return Refuse(FileStatus(f),
                          which + ": " + paths[f] + " holds " + std::to_string(n) +
                              " acceleration readings; at least " + std::to_string(MinSamples) +
                              " are needed",
                          why);
        }
        d.mean /= n;
        // The mean covers all temperatures of the run, so the pose is judged with the drift
        // averaged in; the wide tolerance leaves room for that.
        if (!PoseFits(f, AngleX(d.mean), AngleY(d.mean))) {
            Failure why = InFile(FailureKind::WrongPose, f);
            why.x = AngleX(d.mean);
            why.y = AngleY(d.mean);
            return Refuse(FileStatus(f),
                          which + ": " + paths[f] + " was recorded at X " +
                              Text(AngleX(d.mean), 2) + " Y " + Text(AngleY(d.mean), 2) +
                              " deg, not in this pose",
                          why);
        }
        // Indices are sorted instead of the samples, which keeps a and t aligned.
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return d.t[a] < d.t[b]; });
        // A soak ends where two neighbours in sorted order are more than LevelGapC apart: 20.0,
        // 20.5 and 23.0 give two soaks, split at the 2.5 step. Time plays no part, so visits to
        // the same temperature on the way up and down merge, and a ramp sampled in smaller steps
        // joins its neighbours into one soak.
        for (int i = 0; i < n; ++i) {
            if (i == 0 || d.t[order[i]] - d.t[order[i - 1]] > LevelGapC)
                d.levels.push_back({0.0, {}});
            d.levels.back().second.push_back(order[i]);
        }
        // temp starts at 0.0 and serves as the sum before it becomes the mean; each soak was
        // created together with its first member, so the count is never zero.
        for (auto& [temp, members] : d.levels) {
            for (int i : members) temp += d.t[i];
            temp /= members.size();
        }
        const double lo = d.t[order.front()], hi = d.t[order.back()];
        // 2 * span is the whole range. For -40 to 60 degC the coldest sample must be at -15 or
        // below and the hottest at 35 or above.
        if (static_cast<int>(d.levels.size()) < MinLevels ||
            lo > startC + CoverFraction * 2 * span || hi < endC - CoverFraction * 2 * span) {
            Failure why = InFile(FailureKind::RangeNotCovered, f);
            // For this kind of failure x and y carry the lowest and highest temperature, not
            // angles.
            why.x = lo;
            why.y = hi;
            why.found = static_cast<double>(d.levels.size());
            why.expected = MinLevels;
            return Refuse(FileStatus(f),
                          which + ": " + paths[f] + " covers " + Text(lo, 1) + " to " +
                              Text(hi, 1) + " degC in " + std::to_string(d.levels.size()) +
                              " soaks; the run must reach both ends of " + Text(startC, 1) +
                              " to " + Text(endC, 1) + " degC in at least " +
                              std::to_string(MinLevels) + " soaks",
                          why);
        }
    }

    // Per raw axis i, with u = (T - reference) / span:
    //   a = A_f + e1 u + e2 u^2 + e3 u^3 + (s1 u + s2 u^2) A_f
    // A_f is the file's value at the reference temperature. The product with A_f is taken from
    // the previous pass, so each pass is a linear least-squares problem.
    Eigen::Matrix<double, 3, 5> coef = Eigen::Matrix<double, 3, 5>::Zero();  // e1 e2 e3 s1 s2
    // The file means are only the starting guess for A_f; each pass replaces them with the fitted
    // values.
    std::vector<Eigen::Vector3d> atRef(files);
    for (int f = 0; f < files; ++f) atRef[f] = data[f].mean;
    // In zero point mode the Z row and the scale columns of coef are never written and stay zero,
    // so compensate leaves Z unchanged and uses a gain of 1.
    const int axes = full ? 3 : 2;
    const int drift = full ? 5 : 3;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < axes; ++i) {
            int rows = 0;
            for (const auto& d : data) rows += static_cast<int>(d.a.size());
            // One column per file for its own A_f, followed by the drift columns shared by all
            // files: 10 columns in full mode, 4 in zero point mode.
            Eigen::MatrixXd design = Eigen::MatrixXd::Zero(rows, files + drift);
            Eigen::VectorXd rhs(rows);
            int row = 0;
            for (int f = 0; f < files; ++f) {
                for (std::size_t s = 0; s < data[f].a.size(); ++s, ++row) {
                    const double u = (data[f].t[s] - reference) / span;
                    design(row, f) = 1.0;
                    design(row, files + 0) = u;
                    design(row, files + 1) = u * u;
                    design(row, files + 2) = u * u * u;
                    if (full) {
                        // Scale drift can be told from offset drift only because A_f differs
                        // between poses. Were it equal in all files, these two columns would be
                        // multiples of the u and u^2 columns and the rank check would refuse the
                        // fit.
                        design(row, files + 3) = u * atRef[f][i];
                        design(row, files + 4) = u * u * atRef[f][i];
                    }
                    rhs[row] = data[f].a[s][i];
                }
            }
            const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design);
            // Without full rank many coefficient sets fit equally well, and solve would return
            // just one of them.
            if (qr.rank() < files + drift)
                return Refuse(
                    "input error",
                    "the records do not determine the drift of axis " + std::string(1, "XYZ"[i]),
                    Plain(FailureKind::Undetermined));
            const Eigen::VectorXd x = qr.solve(rhs);
            // Axis i's design uses only component i of atRef, so updating it here does not disturb
            // the other axes in the same pass.
            for (int f = 0; f < files; ++f) atRef[f][i] = x[f];
            for (int k = 0; k < drift; ++k) coef(i, k) = x[files + k];
        }
    }

    // Solves the fitted model for A_f. With A_f 0.5, offset 0.01 and gain 1.02 the raw value is
    // 0.52, and (0.52 - 0.01) / 1.02 gives 0.5 back. At the reference u is 0 and the reading
    // passes unchanged.
    const auto compensate = [&](const Eigen::Vector3d& a, double t) {
        const double u = (t - reference) / span;
        Eigen::Vector3d out;
        for (int i = 0; i < 3; ++i) {
            const double offset = coef(i, 0) * u + coef(i, 1) * u * u + coef(i, 2) * u * u * u;
            const double gain = 1.0 + coef(i, 3) * u + coef(i, 4) * u * u;
            out[i] = (a[i] - offset) / gain;
        }
        return out;
    };

    // Angle change of each soak from the reference, before and after, in the file's own axes.
    Result r;
    double before = 0.0, after = 0.0;
    Figure fig{"angle change with temperature (raw accelerations)",
               "sensor temperature (degC)",
               "change from the reference (deg)",
               {}};
    for (int f = 0; f < files; ++f) {
        const FileData& d = data[f];
        for (int axis = 0; axis < 2; ++axis) {
            // A tilted file is judged only on the axis it tilts; the level file is judged on both.
            if ((f == 1 || f == 2) && axis == 1) continue;
            if ((f == 3 || f == 4) && axis == 0) continue;
            const auto angle = [axis](const Eigen::Vector3d& v) {
                return axis == 0 ? AngleX(v) : AngleY(v);
            };
            const std::string label = "file " + std::to_string(f + 1) + (axis == 0 ? " X" : " Y");
            Series sb{label + " before", {}}, sa{label + " after", {}};
            for (const auto& [temp, members] : d.levels) {
                // These sums go into angle() undivided, which relies on the angle depending on the
                // vector's direction and not its length.
                Eigen::Vector3d raw = Eigen::Vector3d::Zero(), comp = Eigen::Vector3d::Zero();
                for (int s : members) {
                    raw += d.a[s];
                    // Each sample is compensated at its own temperature, not at the soak's mean,
                    // before it is summed.
                    comp += compensate(d.a[s], d.t[s]);
                }
                // Both changes are measured from the fitted value at the reference, so no soak
                // needs to lie exactly at that temperature.
                const double b = angle(raw) - angle(atRef[f]);
                const double a = angle(comp) - angle(atRef[f]);
                before = std::max(before, std::abs(b));
                after = std::max(after, std::abs(a));
                sb.points.push_back({temp, b});
                sa.points.push_back({temp, a});
            }
            fig.series.push_back(sb);
            fig.series.push_back(sa);
        }
    }

    // The row order is a contract with whoever reads the result: e1 e2 e3 s1 for X, then Y, then
    // Z, then s2 of the three axes, then reference, span and mode, 18 rows in both modes. For Y,
    // s1 is at index 7 and s2 at index 13.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k) r.rows.push_back(coef(i, k));
    for (int i = 0; i < 3; ++i) r.rows.push_back(coef(i, 4));
    // The coefficients apply to u, not to degrees, so they are meaningless without this reference
    // and span.
    r.rows.insert(r.rows.end(), {reference, span, full ? 1.0 : 0.0});
    r.ok = true;
    r.status = "ok";
    r.version = Version;
    r.merits = {{"largest angle change before (deg)", before},
                {"largest angle change after (deg)", after}};
    r.figures = {fig};
    r.summary = std::string("temperature (") + (full ? "full" : "zero point") +
                "): " + std::to_string(files) + " file(s), reference " + Text(reference, 2) +
                " degC; largest angle change over the soaks " + Text(before, 4) + " deg before, " +
                Text(after, 4) + " deg after";
    return r;
}

}  // namespace tiltlink::calc
