// The number rule on any text, and the rounding into bytes and 16- and 32-bit integers on the
// number read and on any double (the first 8 bytes taken as one: NaN, infinities, huge).
#include <cmath>
#include <cstring>
#include <limits>

#include "FuzzTarget.h"
#include "NumberRule.h"

using namespace tiltlink;

namespace {

template <typename T, typename F>
void CheckRound(double v, F convert) {
    const auto r = convert(v);
    const double rounded = std::isfinite(v) ? RoundHalfEven(v) : 0.0;
    const bool fits = std::isfinite(v) &&
                      rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
                      rounded <= static_cast<double>(std::numeric_limits<T>::max());
    FUZZ_CHECK(r.has_value() == fits);
    if (!r) return;
    FUZZ_CHECK(static_cast<double>(*r) == rounded);
    FUZZ_CHECK(std::abs(rounded - v) <= 0.5);
}

void CheckAll(double v) {
    CheckRound<std::uint8_t>(v, ToByte);
    CheckRound<std::int16_t>(v, ToInt16);
    CheckRound<std::int32_t>(v, ToInt32);
}

}  // namespace

int FuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedNumber p = ParseNumber(text);
    FUZZ_CHECK(!std::isnan(p.value));
    if (!p.found) FUZZ_CHECK(p.value == 0.0);
    FUZZ_CHECK(NumberValue(text) == p.value);
    CheckAll(p.value);
    if (size >= 8) {
        double d;
        std::memcpy(&d, data, sizeof d);
        CheckAll(d);
    }
    PadTo4 pad;
    const std::string& padded = pad(std::string(text));
    if (size >= 1 && size <= 4) {
        FUZZ_CHECK(padded.size() == 4);
        FUZZ_CHECK(padded.compare(4 - size, size, text) == 0);
    } else {
        FUZZ_CHECK(padded.empty());
    }
    return 0;
}
