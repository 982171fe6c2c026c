/*
 * Turns text into numbers, numbers into bounded integers, and hundredths back into text.
 * ParseNumber strips blanks, sends &H and &O to ParseRadix, and otherwise copies the longest valid
 * prefix into a clean string for strtod. The To... functions share ToIntegral, which rounds before
 * it checks the range. Failure is reported through found or nullopt, not by exceptions of their
 * own.
 */
#include "NumberRule.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tiltlink {

namespace {
// A carriage return is not in this set, so it ends a number: "12\n3" reads as 123, but "12\r3" as
// 12.
bool Ignorable(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string Compact(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!Ignorable(c)) s.push_back(c);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Starts at pos, behind the prefix, and stops at the first character that is no digit of the
// radix: "&O18" gives 1, and "&HG" gives found = false. Accumulating in a double means long input
// loses precision instead of wrapping round.
ParsedNumber ParseRadix(const std::string& s, std::size_t pos, int radix) {
    double v = 0;
    bool any = false;
    for (; pos < s.size(); ++pos) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos])));
        int d = -1;
        if (IsDigit(c))
            d = c - '0';
        else if (radix == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0 || d >= radix) break;
        v = v * radix + d;
        any = true;
    }
    return {any ? v : 0.0, any};
}
}  // namespace

ParsedNumber ParseNumber(std::string_view text) {
    const std::string s = Compact(text);
    if (s.size() >= 2 && s[0] == '&') {
        const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        if (k == 'H') return ParseRadix(s, 2, 16);
        if (k == 'O') return ParseRadix(s, 2, 8);
    }
    std::size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
    bool digits = false;
    while (i < s.size() && IsDigit(s[i])) num.push_back(s[i++]), digits = true;
    if (i < s.size() && s[i] == '.') {
        num.push_back(s[i++]);
        while (i < s.size() && IsDigit(s[i])) num.push_back(s[i++]), digits = true;
    }
    // A lone sign or point ends here, as does empty text.
    if (!digits) return {};
    // An exponent counts only when at least one digit follows it.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        // The exponent is collected apart from num, so "12E+" still reads as 12. D is rewritten as
        // e, the form strtod accepts: "1D3" becomes "1e3".
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
        bool expDigits = false;
        while (j < s.size() && IsDigit(s[j])) exp.push_back(s[j++]), expDigits = true;
        if (expDigits) num += exp;
    }
    const double v = std::strtod(num.c_str(), nullptr);
    return {v, true};
}

double RoundHalfEven(double v) { return std::nearbyint(v); }  // default mode rounds to even

template <typename T>
static std::optional<T> ToIntegral(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    // Rounding comes first, so the limit applies to the rounded value: for a byte 255.4 gives 255,
    // while 255.5 rounds to 256 and gives nullopt.
    const double r = RoundHalfEven(v);
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

std::optional<std::uint8_t> ToByte(double v) { return ToIntegral<std::uint8_t>(v); }
std::optional<std::int16_t> ToInt16(double v) { return ToIntegral<std::int16_t>(v); }
std::optional<std::int32_t> ToInt32(double v) { return ToIntegral<std::int32_t>(v); }

std::string HundredthsText(int hundredths) {
    // The sign is kept apart because the whole part can be zero: -5 has magnitude 5 and becomes
    // "-", "0", ".", "0", "5".
    const bool negative = hundredths < 0;
    // In 64 bits, so the most negative int has a magnitude too.
    const long long magnitude = negative ? -static_cast<long long>(hundredths) : hundredths;
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / 100);
    out += '.';
    out += static_cast<char>('0' + magnitude % 100 / 10);
    out += static_cast<char>('0' + magnitude % 10);
    return out;
}

}  // namespace tiltlink
