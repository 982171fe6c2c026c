#include "RecordText.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace tiltlink::loop {

std::string ShownAngle(std::int16_t hundredths) {
    const int v = hundredths;
    const int a = std::abs(v);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%d.%02d", v < 0 ? "-" : "", a / 100, a % 100);
    return buf;
}

std::string ChamberValue(std::int16_t tenths) {
    const int v = tenths;
    const int a = std::abs(v);
    char buf[16];
    if (a % 10 == 0)
        std::snprintf(buf, sizeof buf, "%s%d", v < 0 ? "-" : "", a / 10);
    else
        std::snprintf(buf, sizeof buf, "%s%d.%d", v < 0 ? "-" : "", a / 10, a % 10);
    return buf;
}

std::string TemperaturePassText(int pass, const std::string& accelReceived,
                                const std::optional<HexPiece>& hex,
                                const std::optional<ChamberPiece>& chamber) {
    std::string line = std::to_string(pass) + "  ";
    if (accelReceived.size() > 16) line += accelReceived.substr(0, accelReceived.size() - 1);
    if (hex) {
        line += "  X:" + ShownAngle(hex->x100);
        line += "  Y:" + ShownAngle(hex->y100);
        line += "  T:" + std::to_string(int{hex->temperature});
    }
    if (chamber)
        line += "  TSP:" + ChamberValue(chamber->tenths) + "   " + chamber->date + "  " +
                chamber->time + "\r\n";
    return line;
}

bool WriteFile(const std::string& path, const std::string& text) {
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
