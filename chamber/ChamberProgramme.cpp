/*
 * Turns the set-up numbers into a staircase of temperatures and the text bodies that carry it to
 * the controller. Values are range-checked before they are cast to int, and the first bad one ends
 * the build with a refusal and no bodies. The rest fills a zeroed slot table, which is cut into
 * blocks of 31 slots with one body per slot field.
 */
#include "ChamberProgramme.h"

#include <cmath>

#include "ChamberFrames.h"

namespace tiltlink {

namespace {

// Marks a refusal for the translation tools without Qt: the window shows it translated.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

// Nearest integer, halves to the even neighbour (the default rounding mode).
double RoundHalfEven(double v) { return std::nearbyint(v); }

ChamberProgrammeResult Refuse(ChamberProgrammeRefusal why, std::string reason) {
    ChamberProgrammeResult r;
    r.refusal = why;
    r.reason = std::move(reason);
    return r;
}

// The member pointer picks the slot field, so one loop serves all four frames of a block. Block 1
// covers slots 31 to 61; a temperature of -40 with factor 10 goes out as -400.
std::string BlockBody(int firstRegister, const std::vector<ChamberSlot>& slots, int block,
                      int ChamberSlot::*field, int factor) {
    std::string body = "01WSD,31,";
    body += std::to_string(firstRegister);
    for (int i = 0; i < ChamberSlotsPerBlock; ++i) {
        const auto& slot = slots[static_cast<std::size_t>(ChamberSlotsPerBlock * block + i)];
        body += ',';
        body += ChamberWord(slot.*field * factor);
    }
    return body;
}

}  // namespace

ChamberProgrammeResult BuildChamberProgramme(const ChamberProgrammeInput& in) {
    // The negated comparison refuses NaN as well.
    if (!(in.step > 0.0) || !std::isfinite(in.step))
        return Refuse(ChamberProgrammeRefusal::Step,
                      QT_TRANSLATE_NOOP("ChamberProgramme", "温度间隔必须大于0,温箱没有设置"));
    if (!std::isfinite(in.start) || !std::isfinite(in.end))
        return Refuse(
            ChamberProgrammeRefusal::Temperature,
            QT_TRANSLATE_NOOP("ChamberProgramme", "温度超出范围(-3276到3276度),温箱没有设置"));
    // A span that is no multiple of the step moves the end: 0 to 70 by 20 gives 3.5, rounded to 4,
    // so the staircase ends at 80.
    const double stepsExact = RoundHalfEven(std::fabs(in.end - in.start) / in.step);
    // Compared as a double, because a tiny step can give a quotient too large for int.
    if (!(stepsExact <= ChamberMaxSteps - 1))
        return Refuse(ChamberProgrammeRefusal::StepCount,
                      QT_TRANSLATE_NOOP("ChamberProgramme", "温度台阶最多32个,温箱没有设置"));
    const int f = static_cast<int>(stepsExact);

    const double ramp = RoundHalfEven(in.rampTime), soak = RoundHalfEven(in.soakTime);
    if (!(ramp >= 0.0 && ramp <= 32767.0 && soak >= 0.0 && soak <= 32767.0))
        return Refuse(ChamberProgrammeRefusal::Time,
                      QT_TRANSLATE_NOOP("ChamberProgramme",
                                        "升温时间和恒温时间必须在0到32767之间,温箱没有设置"));

    ChamberProgramme p;
    p.steps = f;
    p.segments = 2 * f + 2;
    p.hours = f + 3;
    p.table.assign(ChamberSlotCount, ChamberSlot{});
    const double direction = in.end > in.start ? 1.0 : -1.0;
    for (int k = 0; k <= f; ++k) {
        // Counted from the start each time, so rounding does not add up along the staircase.
        const double t = RoundHalfEven(in.start + direction * in.step * k);
        // Written as tenths into a signed 16-bit register.
        if (!(std::fabs(t) <= 3276.0))
            return Refuse(
                ChamberProgrammeRefusal::Temperature,
                QT_TRANSLATE_NOOP("ChamberProgramme", "温度超出范围(-3276到3276度),温箱没有设置"));
        const int whole = static_cast<int>(t);
        p.temperatures.push_back(whole);
        p.table[static_cast<std::size_t>(2 * k)] = {whole, static_cast<int>(ramp), 1, 0};
        p.table[static_cast<std::size_t>(2 * k + 1)] = {whole, static_cast<int>(soak), 1, 0};
    }

    // Enough blocks for the 2f + 2 slots in use: f = 15 needs 32 slots and gets two blocks, f = 31
    // needs 64 and gets three.
    const int lastBlock = 3 * f / 32;
    for (int b = 0; b <= lastBlock; ++b) {
        const int offset = ChamberSlotsPerBlock * b;
        p.bodies.push_back(BlockBody(ChamberRegister::SlotTemperature + offset, p.table, b,
                                     &ChamberSlot::temperature, 10));
        p.bodies.push_back(
            BlockBody(ChamberRegister::SlotTime + offset, p.table, b, &ChamberSlot::time, 1));
        p.bodies.push_back(
            BlockBody(ChamberRegister::SlotThird + offset, p.table, b, &ChamberSlot::third, 1));
        p.bodies.push_back(
            BlockBody(ChamberRegister::SlotFourth + offset, p.table, b, &ChamberSlot::fourth, 1));
    }
    p.bodies.push_back("01WSD,04,1000,0001," + ChamberWord(p.segments) + ",0001,0000");

    ChamberProgrammeResult r;
    r.programme = std::move(p);
    return r;
}

}  // namespace tiltlink
