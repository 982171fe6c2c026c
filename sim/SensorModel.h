// The physics and the correction firmware of one simulated sensor: from the true pose and
// temperature to raw accelerations (with this unit's own errors and noise), and from raw
// accelerations through the downloaded coefficients to the angles the sensor reports.
// The protocol side (frames, output modes, zero, reversal, filters, address, baud) lives in
// SimSensor; this class knows nothing of bytes on the wire except the coefficient payloads.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "Correction.h"
#include "Physics.h"

namespace tiltlink::sim {

// Orientation of the sensor case relative to gravity, as angles an ideal sensor would report:
// X = asin(gx), Y = asin(gy) where g is the unit gravity vector in the case frame.
struct Tilt {
    double xDeg = 0.0;
    double yDeg = 0.0;
};

struct RawSample {
    double ax = 0.0, ay = 0.0, az = 1.0;  // accelerations in g, as the sensing element reports them
    double temperatureC = 25.0;           // the sensor's own temperature reading
};

// The converter of an ideal unit, mA per code, and the most the loop driver can drive.
inline constexpr double LoopmAPerCode = 0.0004, LoopCurrentLimitmA = 24.0;

struct Marks {
    bool precision = false, temperature = false, orthogonal = false, zero = false;
};

class SensorModel {
  public:
    // seed 0 gives an ideal unit (no errors, no noise), which protocol tests use.
    explicit SensorModel(std::uint32_t seed = 0);
    ~SensorModel();
    SensorModel(const SensorModel&) = delete;
    SensorModel& operator=(const SensorModel&) = delete;

    // The true state of the world, set by the control window and by tests.
    void SetTilt(Tilt tilt);
    Tilt GetTilt() const;
    void SetAmbientTemperature(double celsius);
    double AmbientTemperature() const;
    // Any pose: the unit upward vector in the case frame (see the pose helpers of Physics.h:
    // rotary table, planes, side faces, slopes, antenna). SetTilt is the base-down case of it.
    void SetPose(const Vec3& up);
    Vec3 Pose() const;

    // One raw reading of the sensing element (noise included) over an averaging time.
    RawSample Sample(double averagingSeconds);
    // The noise-free raw reading of the present pose and temperature.
    RawSample ExpectedSample() const;

    // The firmware's angle computation from a raw reading through the stored coefficients,
    // before output zero offsets and axis reversal, which the protocol side applies.
    Tilt Correct(const RawSample& raw) const;

    // The calibration (acceleration) output line for one raw reading, line end included:
    // "$ACC,<ax>,<ay>,<az>,<t>*<xor>" CR LF, see docs/firmware-model.md (section "Correction
    // firmware").
    std::string AccelLine(const RawSample& raw) const;

    // Downloads by write operation code (0xFE precision, 0xFC orthogonal, 0xFD temperature,
    // 0x22 antenna). The payload has already passed the frame checks. Returns false when the
    // payload does not fit the operation; nothing changes then.
    bool ApplyDownload(std::uint8_t opCode, std::span<const std::uint8_t> payload);
    void CancelTemperature();
    void CancelOrthogonal();
    void CancelZero();
    void CancelAntenna();
    Marks GetMarks() const;
    // The two values answered to the read-values request (unsigned, scaled by 10000): the
    // reference temperature of the precision calibration (degC) and its layout number.
    std::array<std::uint32_t, 2> ReadValues() const;

    // The current output of an axis (0 X, 1 Y): what its converter drives for a code, mA.
    // An ideal converter gives 4 mA at NominalCode4mA and 20 mA at NominalCode20mA; each unit
    // has its own gain and offset error, which the 4-20 mA calibration takes out. The loop
    // driver holds the current between 0 and LoopCurrentLimitmA.
    double LoopCurrentmA(int axis, std::uint16_t code) const;

    // For tests and the accuracy bench: the unit's true errors and the stored coefficients.
    std::uint32_t Seed() const;
    const ErrorSet& Errors() const;
    const StoredCoefficients& Stored() const;
    // Die temperature and the noise-free thermometer reading at the present ambient.
    double DieTemperature() const;
    double ThermometerReading() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tiltlink::sim
