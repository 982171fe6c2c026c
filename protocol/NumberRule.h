// The number rule for every number read from a text field or from received text, and the
// rounding to integers (halves go to the even neighbour).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tiltlink {

struct ParsedNumber {
    double value = 0.0;
    bool found = false;  // false when the text has no leading number (value is then 0)
};

// Blanks, tabs and line feeds anywhere are ignored; the longest leading number is taken
// (sign, digits, one decimal point, exponent with E or D); &H and &O start hexadecimal and
// octal integers. Text is UTF-8; only ASCII characters can be part of a number.
ParsedNumber ParseNumber(std::string_view text);
inline double NumberValue(std::string_view text) { return ParseNumber(text).value; }

// A value in hundredths as the display and the record files write it: a minus sign when
// negative, the whole part, the point and two digits ("-0.05", "12.34", "0.00"); the same text
// as printing hundredths / 100 with two decimals, made without going through a double.
std::string HundredthsText(int hundredths);

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double v);

// Rounded into a range; nullopt when the rounded value does not fit (or is not finite).
std::optional<std::uint8_t> ToByte(double v);
std::optional<std::int16_t> ToInt16(double v);
std::optional<std::int32_t> ToInt32(double v);

// Zero-fill to four characters: texts of 1 to 4 characters get leading zeros; any other
// length leaves PaddedText as it was.
class PadTo4 {
  public:
    const std::string& operator()(const std::string& text) {
        if (!text.empty() && text.size() <= 4)
            paddedText_ = std::string(4 - text.size(), '0') + text;
        return paddedText_;
    }
    const std::string& PaddedText() const { return paddedText_; }

  private:
    std::string paddedText_;
};

}  // namespace tiltlink
