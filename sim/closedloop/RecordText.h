// Texts of the record files as the program writes them, for the closed-loop bench and the
// tests: the angle texts the HEX reader shows, and the temperature record of a sampling pass
// (a whole line made of the pieces the sampling pass appends one by one).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tiltlink::loop {

// The "0.00" text of a HEX frame angle in hundredths of a degree (-5 gives "-0.05").
std::string ShownAngle(std::int16_t hundredths);

// The chamber's register 133 (tenths of a degree, signed) with only the decimals needed:
// 250 gives "25", 253 "25.3", -400 "-40".
std::string ChamberValue(std::int16_t tenths);

struct HexPiece {
    std::int16_t x100 = 0, y100 = 0;
    std::int8_t temperature = 0;
};
struct ChamberPiece {
    std::int16_t tenths = 250;
    std::string date = "24-01-01";  // YY-MM-DD
    std::string time = "00:00:00";  // HH:MM:SS
};

// One sampling pass of one address: the pass number and two blanks; the acceleration output
// received after the switch without its last byte (only when more than 16 bytes came); the
// X, Y and T pieces (when the HEX reply came); the chamber piece (when the chamber answered);
// the line end in any case. Built from the program's own record pieces.
std::string TemperaturePassText(int pass, const std::string& accelReceived,
                                const std::optional<HexPiece>& hex,
                                const std::optional<ChamberPiece>& chamber);

// Creates (or empties) a file with the given text; appends text to a file. False on failure.
bool WriteFile(const std::string& path, const std::string& text);
bool AppendFile(const std::string& path, const std::string& text);

}  // namespace tiltlink::loop
