/*
 * Puts record lines together from shared formatting helpers and writes them to disk. A sampling
 * line grows in a fixed order, and a piece whose reply is missing is left out.
 */
#include "RecordText.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ChamberFrames.h"
#include "TemperatureRecord.h"

namespace tiltlink::loop {

std::string ShownAngle(std::int16_t hundredths) { return HundredthsText(hundredths); }

std::string ChamberValue(std::int16_t tenths) { return ChamberTenthsText(tenths); }

std::string TemperaturePassText(int pass, const std::string& accelReceived,
                                const std::optional<HexPiece>& hex,
                                const std::optional<ChamberPiece>& chamber) {
    std::string line = TemperaturePassPiece(pass);
    if (const auto accel = TemperatureAccelPiece(accelReceived)) line += *accel;
    if (hex) line += TemperatureHexPiece(hex->x100, hex->y100, hex->temperature);
    if (!chamber) return line + "\r\n";
    RecordStamp stamp;
    // The year stays at two digits: "24-01-01" gives 24, 1 and 1. A field that cannot be parsed
    // keeps its RecordStamp default.
    std::sscanf(chamber->date.c_str(), "%d-%d-%d", &stamp.year, &stamp.month, &stamp.day);
    std::sscanf(chamber->time.c_str(), "%d:%d:%d", &stamp.hour, &stamp.minute, &stamp.second);
    return line + TemperatureChamberPiece(chamber->tenths, stamp);
}

bool WriteFile(const std::string& path, const std::string& text) {
    // Binary mode keeps "\r\n" as given; text mode on Windows would turn it into "\r\r\n".
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

bool AppendFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace tiltlink::loop
