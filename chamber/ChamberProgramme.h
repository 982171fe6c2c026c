// The chamber programme of a temperature calibration: a staircase from a start to an end
// temperature in equal steps, every step a ramp segment followed by a soak segment at the
// same temperature, written into the controller as blocks of consecutive registers and a
// header. Pure function from the five set-up values to the frame bodies to send.
#pragma once
#include <string>
#include <vector>

namespace tiltlink {

// The set-up values as numbers: degrees, and the controller's time unit (minutes).
struct ChamberProgrammeInput {
    double start = -40.0;
    double end = 80.0;
    double step = 20.0;
    double rampTime = 10.0;
    double soakTime = 40.0;
};

// One slot of the controller's 100-slot segment table.
struct ChamberSlot {
    int temperature = 0;  // whole degrees; written as tenths
    int time = 0;
    int third = 0;
    int fourth = 0;
};

inline constexpr int ChamberSlotCount = 100;
inline constexpr int ChamberSlotsPerBlock = 31;
inline constexpr int ChamberMaxSteps = 32;  // f at most 31: three blocks stay in the table

struct ChamberProgramme {
    int steps = 0;                   // f: the staircase has f + 1 temperatures
    int segments = 0;                // n = 2f + 2
    int hours = 0;                   // the estimate of the success message, f + 3
    std::vector<int> temperatures;   // T(0) .. T(f), whole degrees
    std::vector<ChamberSlot> table;  // all 100 slots, unused ones zero
    // Frame bodies (without sum) in send order: for each block the temperature, time, third
    // and fourth frames, then the header frame last.
    std::vector<std::string> bodies;
};

enum class ChamberProgrammeRefusal { None, Step, StepCount, Temperature, Time };

struct ChamberProgrammeResult {
    ChamberProgramme programme;  // meaningful only when refusal is None
    ChamberProgrammeRefusal refusal = ChamberProgrammeRefusal::None;
    std::string reason;  // for the operator, empty when the programme was built
    bool Ok() const { return refusal == ChamberProgrammeRefusal::None; }
};

// Refuses a step that is not above 0, more than 32 steps, temperatures whose tenths do not
// fit a signed 16-bit register, and ramp or soak times outside 0 to 32767 after rounding.
// Nothing is to be sent when it refuses.
ChamberProgrammeResult BuildChamberProgramme(const ChamberProgrammeInput& input);

}  // namespace tiltlink
