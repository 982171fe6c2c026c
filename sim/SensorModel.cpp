// Placeholder ideal sensor: exact accelerations, no errors, no corrections.
// Replaced by the full physical model and correction firmware.
#include "SensorModel.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

namespace tiltlink::sim {

struct SensorModel::Impl {
    Tilt tilt;
    double ambient = 25.0;
    Marks marks;
};

SensorModel::SensorModel(std::uint32_t) : impl_(std::make_unique<Impl>()) {}
SensorModel::~SensorModel() = default;
void SensorModel::SetTilt(Tilt t) { impl_->tilt = t; }
Tilt SensorModel::GetTilt() const { return impl_->tilt; }
void SensorModel::SetAmbientTemperature(double c) { impl_->ambient = c; }
double SensorModel::AmbientTemperature() const { return impl_->ambient; }

RawSample SensorModel::Sample(double) {
    constexpr double d2r = M_PI / 180.0;
    RawSample r;
    r.ax = std::sin(impl_->tilt.xDeg * d2r);
    r.ay = std::sin(impl_->tilt.yDeg * d2r);
    r.az = std::sqrt(std::max(0.0, 1.0 - r.ax * r.ax - r.ay * r.ay));
    r.temperatureC = impl_->ambient;
    return r;
}

Tilt SensorModel::Correct(const RawSample& raw) const {
    constexpr double r2d = 180.0 / M_PI;
    return {std::asin(std::clamp(raw.ax, -1.0, 1.0)) * r2d, std::asin(std::clamp(raw.ay, -1.0, 1.0)) * r2d};
}

std::string SensorModel::AccelLine(const RawSample& raw) const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%+.6f %+.6f %+.6f %+06.2f\r\n", raw.ax, raw.ay, raw.az, raw.temperatureC);
    return buf;
}

bool SensorModel::ApplyDownload(std::uint8_t, std::span<const std::uint8_t>) { return true; }
void SensorModel::CancelTemperature() { impl_->marks.temperature = false; }
void SensorModel::CancelOrthogonal() { impl_->marks.orthogonal = false; }
void SensorModel::CancelZero() { impl_->marks.zero = false; }
void SensorModel::CancelAntenna() {}
Marks SensorModel::GetMarks() const { return impl_->marks; }
std::array<std::uint32_t, 2> SensorModel::ReadValues() const { return {0, 0}; }

}  // namespace tiltlink::sim
