/*
 * Builds the text pieces of one record line and decodes the sensor's HEX reply for them. The
 * pieces carry their own separating blanks, and only the chamber piece ends the line, so it has to
 * come last; PrepareRecordsForResume takes text without that line end as unfinished.
 */
#include "TemperatureRecord.h"

#include <cstdio>
#include <cstdlib>

#include "ChamberFrames.h"

namespace tiltlink {

std::string TemperaturePassPiece(int sampleCount) { return std::to_string(sampleCount) + "  "; }

std::optional<std::string> TemperatureAccelPiece(std::string_view received) {
    if (received.size() <= 16) return std::nullopt;
    return std::string(received.substr(0, received.size() - 1));
}

std::string TemperatureHexPiece(int x100, int y100, int temperature) {
    return "  X:" + HundredthsText(x100) + "  Y:" + HundredthsText(y100) +
           "  T:" + std::to_string(temperature);
}

std::optional<TemperatureHexValues> DecodeTemperatureHex(std::string_view r) {
    if (r.size() <= 11) return std::nullopt;
    const auto byte = [&](int i) {
        // Unsigned first: a negative char would otherwise spread its sign bits over the high byte
        // when joined below.
        return static_cast<std::uint8_t>(r[static_cast<std::size_t>(i)]);
    };
    const auto word = [&](int hi) {
        // High byte first, then read as signed: FF 38 gives 0xFF38, which is -200, or -2.00
        // degrees.
        return static_cast<std::int16_t>(byte(hi) << 8 | byte(hi + 1));
    };
    return TemperatureHexValues{word(5), word(7), static_cast<std::int8_t>(byte(9))};
}

std::optional<std::string> TemperatureHexPiece(std::string_view received) {
    const auto v = DecodeTemperatureHex(received);
    if (!v) return std::nullopt;
    return TemperatureHexPiece(v->x100, v->y100, v->temperature);
}

std::string TemperatureChamberPiece(int tenths, const RecordStamp& s) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d  %02d:%02d:%02d", s.year % 100, s.month,
                  s.day, s.hour, s.minute, s.second);
    return "  TSP:" + ChamberTenthsText(tenths) + "   " + stamp + "\r\n";
}

}  // namespace tiltlink
