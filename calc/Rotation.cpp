// Antenna pitch adjustment: from the sensor's X and Y during a pitch sweep of the antenna to
// the pitch axis as the sensor sees it (installation deviation angle and elevation) and the
// pitch reading taken as zero.
#include <algorithm>
#include <cmath>

#include "Calc.h"
#include "Failure.h"
#include "Geometry.h"
#include "RecordFiles.h"

namespace tiltlink::calc {

namespace {

constexpr int MinRecords = 5;
constexpr double MinSweepDeg = 5.0;
// Readings further than this from one plane are not one sweep about one axis.
constexpr double MaxOffPlaneDeg = 0.1;
// The ends of the sweep are its first and last records, give or take the readings' noise.
constexpr double EndSlackDeg = 0.05;

}  // namespace

Result Rotation(const std::string& path) {
    const AngleFile file = ReadAntennaRecords(path);
    if (!file.ok) return Fail(file.error, file.failure);
    const int n = static_cast<int>(file.records.size());
    if (n < MinRecords) {
        Failure f = Why(FailureKind::TooFewReadings);
        f.found = n;
        f.expected = MinRecords;
        return Fail(path + ": " + std::to_string(n) + " pitch records; at least " +
                        std::to_string(MinRecords) + " are needed",
                    f);
    }

    std::vector<Eigen::Vector3d> g;
    for (const auto& rec : file.records) {
        const Eigen::Vector3d v = UpFromAngles(rec.x, rec.y);
        if (CombinedTilt(v) > 75.0 || v.z() <= 0.0) {
            Failure f = Why(FailureKind::NotAPose);
            f.line = rec.line;
            f.x = rec.x;
            f.y = rec.y;
            return Fail(path + " line " + std::to_string(rec.line) + ": X " + Text(rec.x, 2) +
                            " Y " + Text(rec.y, 2) + " is not a pose the antenna sweep reaches",
                        f);
        }
        g.push_back(v);
    }
    const Eigen::Vector3d chord = g.front().cross(g.back());
    const double sweep = std::asin(std::min(1.0, chord.norm())) / Deg;
    if (sweep < MinSweepDeg) {
        Failure f = Why(FailureKind::SweepTooShort);
        f.found = sweep;
        f.expected = MinSweepDeg;
        return Fail(
            path + ": the first and last records are " + Text(sweep, 2) +
                " deg apart; the sweep must run from one end of the pitch range to the other",
            f);
    }

    // The readings of a rotation about one axis lie on a circle: on a plane whose normal is
    // the pitch axis. Fit that plane through their centroid.
    Eigen::Vector3d centroid = Eigen::Vector3d::Zero();
    for (const auto& v : g) centroid += v;
    centroid /= n;
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    for (const auto& v : g) scatter += (v - centroid) * (v - centroid).transpose();
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eigen(scatter);
    Eigen::Vector3d axis = eigen.eigenvectors().col(0);
    if (axis.dot(chord) < 0) axis = -axis;  // pitch grows from the first record to the last

    const double elevation = std::asin(std::clamp(axis.z(), -1.0, 1.0)) / Deg;
    const double install = std::atan2(-axis.x(), axis.y()) / Deg;
    const Eigen::Vector3d n3(-std::sin(install * Deg) * std::cos(elevation * Deg),
                             std::cos(install * Deg) * std::cos(elevation * Deg),
                             std::sin(elevation * Deg));
    const Eigen::Vector3d ex(std::cos(install * Deg), std::sin(install * Deg), 0.0);
    const Eigen::Vector3d ez = ex.cross(n3);

    std::vector<double> pitch(n), off(n);
    double offSq = 0.0;
    const double level = n3.dot(centroid);
    for (int k = 0; k < n; ++k) {
        pitch[k] = std::atan2(g[k].dot(ex), g[k].dot(ez)) / Deg;
        off[k] = std::asin(std::clamp(n3.dot(g[k]) - level, -1.0, 1.0)) / Deg;
        offSq += off[k] * off[k];
    }
    const double offRms = std::sqrt(offSq / n);
    if (offRms > MaxOffPlaneDeg) {
        Failure f = Why(FailureKind::NotOneCircle);
        f.found = offRms;
        f.expected = MaxOffPlaneDeg;
        return Fail(path + ": the readings lie " + Text(offRms, 3) +
                        " deg (rms) off one pitch circle; they are not one sweep about one axis",
                    f);
    }
    const auto [lo, hi] = std::minmax_element(pitch.begin(), pitch.end());
    // The readings cannot tell an upward sweep from a downward one: both turn the sensor about
    // the same line. The sweep is read upwards, the first record at the lowest pitch; a sweep
    // taken downwards gives the axis turned round (deviation 180 degrees off). The caller says
    // so to the operator; here a sweep whose ends are not its first and last records is refused,
    // so that "first record lowest, last record highest" is what was really read.
    if (pitch.front() > *lo + EndSlackDeg || pitch.back() < *hi - EndSlackDeg)
        return Fail(path +
                        ": the first record must be one end of the sweep and the last record the "
                        "other end; the sweep must run from one end of the pitch range to the "
                        "other",
                    Why(FailureKind::SweepEnds));
    const double pitchOffset = (*lo + *hi) / 2;

    Result r;
    r.rows = {elevation, install, pitchOffset};
    r.ok = true;
    r.status = "ok";
    r.version = Version;
    Series ps{"pitch", {}}, os{"off the pitch circle", {}};
    for (int k = 0; k < n; ++k) {
        ps.points.push_back({static_cast<double>(k + 1), pitch[k] - pitchOffset});
        os.points.push_back({pitch[k] - pitchOffset, off[k]});
    }
    r.merits = {{"swept pitch range (deg), read upwards from the first record", *hi - *lo},
                {"rms distance from the pitch circle (deg)", offRms},
                {"roll during the sweep (deg)", std::asin(std::clamp(level, -1.0, 1.0)) / Deg}};
    r.figures = {{"pitch of each record", "record", "pitch (deg)", {ps}},
                 {"readings off the pitch circle", "pitch (deg)", "off the circle (deg)", {os}}};
    r.summary =
        "rotation (sweep read upwards: the first record at the lowest pitch): "
        "installation deviation angle " +
        Text(install, 3) + " deg, pitch axis elevation " + Text(elevation, 3) +
        " deg, pitch offset " + Text(pitchOffset, 3) + " deg over a sweep of " +
        Text(*hi - *lo, 2) + " deg";
    return r;
}

}  // namespace tiltlink::calc
