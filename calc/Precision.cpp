// Precision calibration: from the raw accelerations of an X sweep and a Y sweep on the rotary
// table to the map raw acceleration -> gravity direction that the firmware applies.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "Calc.h"
#include "Failure.h"
#include "Geometry.h"
#include "RecordFiles.h"

namespace tiltlink::calc {

namespace {

constexpr int Unknowns = 6;  // per output axis: d, cx, cy, cz, q, k
// A record whose raw angles are further than this from its table position cannot belong to
// it: the file then does not follow the sweep order (or the range given is not the one used).
constexpr double PositionToleranceDeg = 5.0;
constexpr int MaxPositions = 10000;

// One row of a model that is linear in its coefficients: a constant, the three raw components, and
// the square and cube of the component along the output axis. Precision builds the fit from these
// rows and Apply evaluates with them, so their order fixes the order of the coefficients.
Eigen::Matrix<double, 1, Unknowns> Regressors(const Eigen::Vector3d& a, int axis) {
    const double aj = a[axis];
    Eigen::Matrix<double, 1, Unknowns> r;
    r << 1.0, a.x(), a.y(), a.z(), aj * aj, aj * aj * aj;
    return r;
}

Eigen::Vector3d Apply(const Eigen::Matrix<double, 3, Unknowns>& c, const Eigen::Vector3d& a) {
    Eigen::Vector3d g;
    for (int j = 0; j < 3; ++j) g[j] = Regressors(a, j).dot(c.row(j));
    return g;
}

}  // namespace

// Averages each record, ties it to a table position by its index alone and fits the three output
// components separately by least squares. Nothing is fitted until the records have passed the
// length and angle checks.
Result Precision(const std::string& path, double start, double end, double interval) {
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(interval))
        return Fail("start, end and interval must be numbers", Why(FailureKind::BadArguments));
    if (!(interval > 0.0))
        return Fail("the interval must be above 0 degrees", Why(FailureKind::BadArguments));
    if (!(start < end))
        return Fail("the start angle must be below the end angle", Why(FailureKind::BadArguments));
    if (start < -90.0 - 1e-9 || end > 90.0 + 1e-9)
        return Fail("the sweep must stay within -90 to 90 degrees", Why(FailureKind::BadArguments));
    // The small addition keeps a quotient just under a whole number from losing a position: 0.3 /
    // 0.1 comes out slightly below 3. An end off the grid is not reached: -10 to 10 every 3 gives
    // 6 steps, 7 positions and a last one at 8.
    const double steps = std::floor((end - start) / interval + 1e-9);
    // Compared as a double, because a tiny interval could give a count that an int cannot hold.
    if (steps + 1 > MaxPositions)
        return Fail("too many positions for one sweep", Why(FailureKind::BadArguments));
    const int n = static_cast<int>(steps) + 1;
    if (n < 5) return Fail("a sweep needs at least 5 positions", Why(FailureKind::BadArguments));

    const AccelFile file = ReadAccelRecords(path);
    if (!file.ok) return Fail(file.error, file.failure);

    // Usable records: those with at least one complete sensor line; several are averaged.
    struct Record {
        long long number;
        Eigen::Vector3d a;
        double temperature;
    };
    std::vector<Record> records;
    std::vector<long long> unusable;
    long long previous = 0;
    for (const auto& rec : file.records) {
        // Skipped until a usable record is held, so the initial 0 in previous is not taken for a
        // number. Afterwards unusable records count in the order too, and an equal number is
        // refused like a lower one.
        if (!records.empty() && rec.number <= previous) {
            Failure f = Why(FailureKind::NumbersBackwards);
            f.line = rec.line;
            f.record = rec.number;
            f.expected = static_cast<double>(previous);
            return Fail(path + " line " + std::to_string(rec.line) + ": record " +
                            std::to_string(rec.number) + " follows record " +
                            std::to_string(previous) + "; the running numbers must increase",
                        f);
        }
        previous = rec.number;
        if (rec.sensorLines.empty()) {
            unusable.push_back(rec.number);
            continue;
        }
        Eigen::Vector3d sum = Eigen::Vector3d::Zero();
        double t = 0.0;
        for (const auto& s : rec.sensorLines) {
            sum += Eigen::Vector3d(s.ax, s.ay, s.az);
            t += s.temperatureC;
        }
        const double k = static_cast<double>(rec.sensorLines.size());
        records.push_back({rec.number, sum / k, t / k});
    }
    // The count must match exactly, since one missing or extra record would shift the later ones
    // to wrong positions. From -90 to 90 every 10 degrees n is 19, so 38 records are expected.
    if (static_cast<int>(records.size()) != 2 * n) {
        std::ostringstream m;
        m << path << ": " << records.size() << " usable records, " << 2 * n
          << " expected (an X sweep then a Y sweep, " << n << " positions each from " << start
          << " to " << start + (n - 1) * interval << " every " << interval << " degrees)";
        if (!unusable.empty()) {
            m << "; records without a complete sensor line:";
            for (std::size_t i = 0; i < unusable.size() && i < 10; ++i) m << ' ' << unusable[i];
            if (unusable.size() > 10) m << " ...";
        }
        Failure f = Why(FailureKind::RecordCount);
        f.found = static_cast<double>(records.size());
        f.expected = 2.0 * n;
        f.unusable = static_cast<int>(unusable.size());
        return Fail(m.str(), f);
    }

    // Table position of each record: X sweep first, then Y sweep.
    std::vector<Eigen::Vector3d> target(records.size());
    std::vector<double> angle(records.size());
    // With n = 19, start -90 and interval 10, k = 20 falls in the Y sweep at 20 % 19 = 1, which is
    // -80 degrees.
    for (int k = 0; k < 2 * n; ++k) {
        const int axis = k < n ? 0 : 1;
        angle[k] = start + (k % n) * interval;
        // The unit gravity vector at the table angle, with the axis not swept at zero: 30 degrees
        // in the X sweep gives (0.5, 0, 0.866).
        const double s = std::sin(angle[k] * Deg), c = std::cos(angle[k] * Deg);
        target[k] = axis == 0 ? Eigen::Vector3d(s, 0.0, c) : Eigen::Vector3d(0.0, s, c);
        const Eigen::Vector3d& a = records[k].a;
        const double norm = a.norm();
        Failure f;
        f.record = records[k].number;
        f.axis = axis;
        if (norm < 0.8 || norm > 1.2) {
            f.kind = FailureKind::NotOneG;
            f.found = norm;
            return Fail(path + ": record " + std::to_string(records[k].number) + " holds " +
                            Text(norm, 3) + " g in all; a tilt sensor at rest measures about 1 g",
                        f);
        }
        // The raw angle of the swept axis shows whether order and range match: a file swept from
        // 60 down to -60 but described as -60 to 60 fails at its first record, 120 degrees off.
        const double reads = axis == 0 ? AngleX(a) : AngleY(a);
        f.kind = FailureKind::OffPosition;
        f.found = reads;
        f.expected = angle[k];
        if (std::abs(reads - angle[k]) > PositionToleranceDeg)
            return Fail(
                path + ": record " + std::to_string(records[k].number) + " reads " +
                    (axis == 0 ? "X " : "Y ") + Text(reads, 2) + " deg at the table position " +
                    (axis == 0 ? "X " : "Y ") + Text(angle[k], 2) +
                    " deg; the file must hold the X sweep then the Y sweep from start to end",
                f);
    }

    Eigen::Matrix<double, 3, Unknowns> coef;
    // Both sweeps enter each fit. The Y target is 0 all through the X sweep and the reverse, which
    // is what makes the fit work against the influence of one axis on the other.
    for (int j = 0; j < 3; ++j) {
        Eigen::MatrixXd design(2 * n, Unknowns);
        Eigen::VectorXd rhs(2 * n);
        for (int k = 0; k < 2 * n; ++k) {
            design.row(k) = Regressors(records[k].a, j);
            rhs[k] = target[k][j];
        }
        const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design);
        // Below full rank many coefficient sets would fit equally well, so no answer is given.
        if (qr.rank() < Unknowns)
            return Fail(path + ": the positions do not determine the coefficients",
                        Why(FailureKind::Undetermined));
        coef.row(j) = qr.solve(rhs).transpose();
    }

    // Errors before (raw angles) and after (corrected), on both readings of every position.
    Result r;
    Figure fx{"X sweep: angle error", "table angle (deg)", "X error (deg)", {}};
    Figure fy{"Y sweep: angle error", "table angle (deg)", "Y error (deg)", {}};
    Series xb{"before", {}}, xa{"after", {}}, yb{"before", {}}, ya{"after", {}};
    double before = 0.0, after = 0.0, sumSq = 0.0, meanT = 0.0;
    for (int k = 0; k < 2 * n; ++k) {
        const Eigen::Vector3d& a = records[k].a;
        const Eigen::Vector3d g = Apply(coef, a);
        const double tx = AngleX(target[k]), ty = AngleY(target[k]);
        const double bx = AngleX(a) - tx, by = AngleY(a) - ty;
        const double ex = AngleX(g) - tx, ey = AngleY(g) - ty;
        before = std::max({before, std::abs(bx), std::abs(by)});
        after = std::max({after, std::abs(ex), std::abs(ey)});
        // Both angles of each record count, 2n records with two errors each, hence the division by
        // 4n below; for n = 19 that is 76 errors.
        sumSq += ex * ex + ey * ey;
        // The figures show the swept axis only, while the maxima and the rms also take in the
        // other one.
        if (k < n) {
            xb.points.push_back({angle[k], bx});
            xa.points.push_back({angle[k], ex});
        } else {
            yb.points.push_back({angle[k], by});
            ya.points.push_back({angle[k], ey});
        }
        meanT += records[k].temperature;
    }
    meanT /= 2 * n;
    const double rms = std::sqrt(sumSq / (4.0 * n));
    fx.series = {xb, xa};
    fy.series = {yb, ya};

    // Values in rows are told apart by place alone: the 18 coefficients come first, one output
    // axis after the other in the order of Regressors, then ten more starting with the mean
    // temperature. The sweep end given there is the last position reached, not the end argument.
    for (int j = 0; j < 3; ++j)
        for (int u = 0; u < Unknowns; ++u) r.rows.push_back(coef(j, u));
    r.rows.insert(r.rows.end(), {meanT, start, start + (n - 1) * interval, interval,
                                 static_cast<double>(n), rms, after, 1.0, before, after});
    r.ok = true;
    r.status = "ok";
    r.version = Version;
    r.merits = {{"largest angle error before (deg)", before},
                {"largest angle error after (deg)", after},
                {"rms angle error after (deg)", rms},
                {"reference temperature (degC)", meanT}};
    r.figures = {fx, fy};
    r.summary = "precision: " + std::to_string(n) + " positions per axis from " + Text(start, 2) +
                " to " + Text(start + (n - 1) * interval, 2) + " deg; largest error " +
                Text(before, 4) + " deg before, " + Text(after, 4) + " deg after (rms " +
                Text(rms, 4) + "); reference temperature " + Text(meanT, 2) + " degC";
    return r;
}

}  // namespace tiltlink::calc
