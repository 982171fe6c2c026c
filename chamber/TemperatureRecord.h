// The pieces of a TemperatureRecord line, as a sampling pass appends them one by one to the
// record file of an address. Pure functions, shared by the run and the closed loop.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "NumberRule.h"

namespace tiltlink {

// The pass number and two blanks.
std::string TemperaturePassPiece(int sampleCount);
// Every byte received after the switch to acceleration output except the last one; nothing
// unless more than 16 bytes came.
std::optional<std::string> TemperatureAccelPiece(std::string_view received);
// The angles and the temperature of the first 12 bytes received after the switch to HEX output
// (X bytes 5-6, Y 7-8, hundredths, signed; T byte 9, signed); nothing unless more than 11
// bytes came. The frame's own sum is not checked.
struct TemperatureHexValues {
    int x100 = 0, y100 = 0, temperature = 0;
};
std::optional<TemperatureHexValues> DecodeTemperatureHex(std::string_view received);
// "  X:" X "  Y:" Y "  T:" T of those values.
std::optional<std::string> TemperatureHexPiece(std::string_view received);
std::string TemperatureHexPiece(int x100, int y100, int temperature);
// The "0.00" text of hundredths of a degree is HundredthsText (NumberRule.h).

// The local date and time the chamber piece is written.
struct RecordStamp {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// "  TSP:" the chamber value (tenths, only the decimals needed), three blanks, "YY-MM-DD",
// two blanks, "HH:MM:SS", the line end.
std::string TemperatureChamberPiece(int tenths, const RecordStamp& stamp);

}  // namespace tiltlink
