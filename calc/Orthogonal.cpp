// Zero-plane and orthogonal calibration: from the sensor's own angles on the zero plane, on
// its left side face and on slopes at several headings to the zero rotation and the 2x2
// correction of the x and y components that make the combined tilt on a slope the same at
// every heading.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "Calc.h"
#include "Failure.h"
#include "Geometry.h"
#include "RecordFiles.h"

namespace tiltlink::calc {

namespace {

// Record numbers of the positions (the first record line of a fresh file carries 2).
constexpr long long ZeroA = 2, ZeroB = 3, SideA = 4, SideB = 5, FirstSlope = 6;
constexpr double LevelLimitDeg = 15.0;  // the zero plane is near level
constexpr double SideLimitDeg = 60.0;   // on the side face one reading is near +-90
constexpr double SlopeGapDeg = 1.0;     // slopes whose tilts differ more are different slopes
constexpr int MinHeadings = 3;
constexpr int FixedUnknowns = 5;
// The readings carry 0.01 degree. The unknowns must come out of them to within these (one
// standard deviation); well-spread headings leave a tenth of that.
constexpr double ReadingResolutionDeg = 0.01;
constexpr double MaxZeroSpreadDeg = 0.02, MaxMatrixSpread = 0.002;
constexpr const char* Undetermined =
    "the positions do not determine the correction; each slope needs headings spread around"
    " the full turn, not only every 90 degrees";  // X0, Y0, m11, m12, m21 (m22 = -m11)

struct Params {
    double x0 = 0, y0 = 0, m11 = 0, m12 = 0, m21 = 0;
};

Eigen::Vector3d Correct(const Params& p, const Eigen::Vector3d& g) {
    Eigen::Vector3d v = ZeroRotation(p.x0, p.y0, g);
    const double x = v.x(), y = v.y();
    v.x() = (1.0 + p.m11) * x + p.m12 * y;
    v.y() = p.m21 * x + (1.0 - p.m11) * y;
    return v;
}

Params Unpack(const Eigen::VectorXd& u) { return {u[0], u[1], u[2], u[3], u[4]}; }

std::string Name(long long number) {
    switch (number) {
        case ZeroA:
            return "zero plane";
        case ZeroB:
            return "zero plane turned 180 deg";
        case SideA:
            return "left side face";
        case SideB:
            return "left side face turned 180 deg";
        default:
            return "slope";
    }
}

}  // namespace

Result Orthogonal(const std::string& path) {
    const AngleFile file = ReadOrthoRecords(path);
    if (!file.ok) return Fail(file.error, file.failure);

    std::map<long long, AngleRecord> byNumber;
    for (const auto& rec : file.records) {
        Failure f;
        f.line = rec.line;
        f.record = rec.number;
        if (rec.number < ZeroA) {
            f.kind = FailureKind::FirstNumberTooLow;
            return Fail(path + " line " + std::to_string(rec.line) + ": record number " +
                            std::to_string(rec.number) + "; the first position is numbered 2",
                        f);
        }
        if (!byNumber.emplace(rec.number, rec).second) {
            f.kind = FailureKind::RepeatedRecord;
            return Fail(path + " line " + std::to_string(rec.line) + ": record " +
                            std::to_string(rec.number) + " appears twice",
                        f);
        }
    }
    for (long long k = ZeroA; k < FirstSlope; ++k)
        if (!byNumber.count(k)) {
            Failure f = Why(FailureKind::MissingRecord);
            f.record = k;
            return Fail(path + ": no record numbered " + std::to_string(k) + " (" + Name(k) + ")",
                        f);
        }
    const auto where = [&](long long k) {
        const AngleRecord& r = byNumber.at(k);
        return path + " line " + std::to_string(r.line) + ": record " + std::to_string(k) + " (" +
               Name(k) + ") reads X " + Text(r.x, 2) + " Y " + Text(r.y, 2);
    };
    const auto at = [&](FailureKind kind, long long k) {
        const AngleRecord& r = byNumber.at(k);
        Failure f = Why(kind);
        f.line = r.line;
        f.record = k;
        f.x = r.x;
        f.y = r.y;
        return f;
    };
    for (long long k : {ZeroA, ZeroB}) {
        const AngleRecord& r = byNumber.at(k);
        if (std::abs(r.x) > LevelLimitDeg || std::abs(r.y) > LevelLimitDeg)
            return Fail(where(k) + "; the zero plane must be within " + Text(LevelLimitDeg, 0) +
                            " deg of level",
                        [&] {
                            Failure f = at(FailureKind::ZeroPlaneNotLevel, k);
                            f.expected = LevelLimitDeg;
                            return f;
                        }());
    }
    // The side face turns one axis to about +-90 degrees; the other axis then shows how the
    // sensing axes sit about the vertical.
    const AngleRecord& sa = byNumber.at(SideA);
    const AngleRecord& sb = byNumber.at(SideB);
    int sideAxis = -1;  // the axis near +-90
    if (std::abs(sa.y) > SideLimitDeg && std::abs(sb.y) > SideLimitDeg && sa.y * sb.y > 0)
        sideAxis = 1;
    else if (std::abs(sa.x) > SideLimitDeg && std::abs(sb.x) > SideLimitDeg && sa.x * sb.x > 0)
        sideAxis = 0;
    if (sideAxis < 0)
        return Fail(where(SideA) + " and record 5 reads X " + Text(sb.x, 2) + " Y " +
                        Text(sb.y, 2) +
                        "; on the side face one axis must read near 90 deg, the same"
                        " sign both times",
                    at(FailureKind::SideFaceNotVertical, SideA));

    struct Slope {
        long long number;
        Eigen::Vector3d g;
        double tilt;
        int group = 0;
    };
    std::vector<Slope> slopes;
    for (const auto& [k, r] : byNumber) {
        if (k < FirstSlope) continue;
        const Eigen::Vector3d g = UpFromAngles(r.x, r.y);
        const double tilt = CombinedTilt(g);
        if (g.z() <= 0.0 || tilt < 2.0 || tilt > 75.0)
            return Fail(where(k) + "; a slope position needs a combined tilt of 2 to 75 deg",
                        at(FailureKind::SlopeOutOfRange, k));
        slopes.push_back({k, g, tilt});
    }
    // Group the slope positions by tilt: each slope has its own (unknown) angle.
    std::vector<std::size_t> order(slopes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return slopes[a].tilt < slopes[b].tilt; });
    int groups = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && slopes[order[i]].tilt - slopes[order[i - 1]].tilt > SlopeGapDeg) ++groups;
        slopes[order[i]].group = groups;
    }
    if (!slopes.empty()) ++groups;
    std::vector<int> perGroup(groups, 0);
    std::vector<double> meanTilt(groups, 0.0);
    for (const auto& s : slopes) {
        ++perGroup[s.group];
        meanTilt[s.group] += s.tilt;
    }
    if (slopes.size() < static_cast<std::size_t>(MinHeadings)) {
        Failure f = Why(FailureKind::TooFewSlopes);
        f.found = static_cast<double>(slopes.size());
        f.expected = MinHeadings;
        return Fail(path + ": " + std::to_string(slopes.size()) +
                        " slope positions; at least 3 headings on a slope are needed",
                    f);
    }
    for (int s = 0; s < groups; ++s) {
        meanTilt[s] /= perGroup[s];
        if (perGroup[s] < MinHeadings) {
            Failure f = Why(FailureKind::TooFewHeadings);
            f.found = perGroup[s];
            f.expected = MinHeadings;
            f.x = meanTilt[s];
            return Fail(path + ": the slope of about " + Text(meanTilt[s], 2) + " deg has " +
                            std::to_string(perGroup[s]) +
                            " positions; each slope needs at least 3 headings",
                        f);
        }
    }

    const Eigen::Vector3d za = UpFromAngles(byNumber.at(ZeroA).x, byNumber.at(ZeroA).y);
    const Eigen::Vector3d zb = UpFromAngles(byNumber.at(ZeroB).x, byNumber.at(ZeroB).y);
    // On the side face the z part of gravity is small and changes sign with the 180 degree
    // turn; the readings cannot tell its sign, so it is left out of both (the pair's mean is
    // the same to first order).
    const auto sideVector = [&](const AngleRecord& r) {
        const double s = std::sin((sideAxis == 1 ? r.x : r.y) * Deg);
        const double big =
            std::sqrt(std::max(0.0, 1.0 - s * s)) * ((sideAxis == 1 ? r.y : r.x) > 0 ? 1.0 : -1.0);
        return sideAxis == 1 ? Eigen::Vector3d(s, big, 0.0) : Eigen::Vector3d(big, s, 0.0);
    };
    const Eigen::Vector3d ga = sideVector(sa), gb = sideVector(sb);

    const int unknowns = FixedUnknowns + groups;
    const int equations = 3 + static_cast<int>(slopes.size());
    const std::function<Eigen::VectorXd(const Eigen::VectorXd&)> residuals =
        [&](const Eigen::VectorXd& u) {
            const Params p = Unpack(u);
            Eigen::VectorXd r(equations);
            const Eigen::Vector3d va = Correct(p, za), vb = Correct(p, zb);
            r[0] = AngleX(va) + AngleX(vb);
            r[1] = AngleY(va) + AngleY(vb);
            const Eigen::Vector3d wa = Correct(p, ga), wb = Correct(p, gb);
            r[2] = sideAxis == 1 ? AngleX(wa) + AngleX(wb) : AngleY(wa) + AngleY(wb);
            for (std::size_t k = 0; k < slopes.size(); ++k)
                r[3 + k] =
                    CombinedTilt(Correct(p, slopes[k].g)) - u[FixedUnknowns + slopes[k].group];
            return r;
        };

    Eigen::VectorXd u = Eigen::VectorXd::Zero(unknowns);
    for (int s = 0; s < groups; ++s) u[FixedUnknowns + s] = meanTilt[s];
    // Gauss-Newton; the problem is nearly linear, so a few steps settle it.
    for (int iteration = 0; iteration < 30; ++iteration) {
        const Eigen::VectorXd r0 = residuals(u);
        Eigen::MatrixXd jac(equations, unknowns);
        for (int c = 0; c < unknowns; ++c) {
            const double h = c < FixedUnknowns && c >= 2 ? 1e-7 : 1e-5;
            Eigen::VectorXd up = u, down = u;
            up[c] += h;
            down[c] -= h;
            jac.col(c) = (residuals(up) - residuals(down)) / (2 * h);
        }
        // The uncertainty that the readings' resolution leaves in each unknown: a part of
        // the correction the positions hardly see (headings only every 90 degrees, say) has
        // a large one.
        const Eigen::JacobiSVD<Eigen::MatrixXd> svd(jac, Eigen::ComputeThinV);
        const auto& sv = svd.singularValues();
        if (!(sv[sv.size() - 1] > 1e-12 * sv[0]))
            return Fail(path + ": " + Undetermined, Why(FailureKind::Undetermined));
        const Eigen::MatrixXd vs = svd.matrixV() * sv.cwiseInverse().asDiagonal();
        const Eigen::VectorXd spread = vs.rowwise().norm() * ReadingResolutionDeg;
        if (spread.head(2).maxCoeff() > MaxZeroSpreadDeg ||
            spread.segment(2, 3).maxCoeff() > MaxMatrixSpread)
            return Fail(path + ": " + Undetermined, Why(FailureKind::Undetermined));
        const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(jac);
        const Eigen::VectorXd step = qr.solve(-r0);
        u += step;
        if (step.head(FixedUnknowns).cwiseAbs().maxCoeff() < 1e-12) break;
    }
    const Params p = Unpack(u);
    if (!u.allFinite() || std::abs(p.x0) > LevelLimitDeg || std::abs(p.y0) > LevelLimitDeg ||
        std::abs(p.m11) > 0.1 || std::abs(p.m12) > 0.1 || std::abs(p.m21) > 0.1)
        return Fail(path +
                        ": the readings do not fit one sensor on one zero plane, side face"
                        " and set of slopes",
                    Why(FailureKind::NotOneSensor));

    // Deviation of the combined tilt from its slope's mean, before and after.
    std::vector<double> meanAfter(groups, 0.0);
    std::vector<double> after(slopes.size());
    for (std::size_t k = 0; k < slopes.size(); ++k) {
        after[k] = CombinedTilt(Correct(p, slopes[k].g));
        meanAfter[slopes[k].group] += after[k] / perGroup[slopes[k].group];
    }
    Series sb1{"before", {}}, sa1{"after", {}};
    double beforeMax = -1e9, beforeMin = 1e9, afterMax = -1e9, afterMin = 1e9;
    for (std::size_t k = 0; k < slopes.size(); ++k) {
        const double b = slopes[k].tilt - meanTilt[slopes[k].group];
        const double a = after[k] - meanAfter[slopes[k].group];
        beforeMax = std::max(beforeMax, b);
        beforeMin = std::min(beforeMin, b);
        afterMax = std::max(afterMax, a);
        afterMin = std::min(afterMin, a);
        sb1.points.push_back({static_cast<double>(slopes[k].number), b});
        sa1.points.push_back({static_cast<double>(slopes[k].number), a});
    }
    const Eigen::Vector3d va = Correct(p, za), vb = Correct(p, zb);
    const int firstGroup = slopes.front().group;  // slopes are in record order

    Result r;
    r.rows = {p.x0,
              p.y0,
              p.m11,
              p.m12,
              p.m21,
              -p.m11,
              meanAfter[firstGroup],
              static_cast<double>(slopes.size()),
              (AngleX(va) - AngleX(vb)) / 2,
              (AngleY(va) - AngleY(vb)) / 2,
              beforeMax,
              beforeMin,
              afterMax,
              afterMin};
    r.ok = true;
    r.status = "ok";
    r.version = Version;
    r.merits = {{"largest deviation before (deg)", beforeMax},
                {"smallest deviation before (deg)", beforeMin},
                {"largest deviation after (deg)", afterMax},
                {"smallest deviation after (deg)", afterMin},
                {"spread before (deg)", beforeMax - beforeMin},
                {"spread after (deg)", afterMax - afterMin}};
    r.figures = {{"combined tilt on the slopes: deviation from the slope's mean",
                  "record number",
                  "deviation (deg)",
                  {sb1, sa1}}};
    r.summary = "orthogonal: zero X0 " + Text(p.x0, 4) + " Y0 " + Text(p.y0, 4) + " deg; " +
                std::to_string(slopes.size()) + " slope positions on " + std::to_string(groups) +
                " slope(s); combined tilt spread " + Text(beforeMax - beforeMin, 4) +
                " deg before, " + Text(afterMax - afterMin, 4) + " deg after";
    return r;
}

}  // namespace tiltlink::calc
