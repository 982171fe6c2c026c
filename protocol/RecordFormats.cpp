/*
 * Composes record lines from ready-made texts. Column-aligned lines grow field by field through
 * PadToZone, each call being told the column where its field starts.
 */
#include "RecordFormats.h"

namespace tiltlink {

std::string PadToZone(const std::string& text, int column) {
    constexpr int zone = 14;
    const int end = column - 1 + static_cast<int>(text.size());  // columns used so far
    // A text that ends exactly on a zone boundary gets a whole further zone, so fields never
    // touch: 1 character gets 13 spaces, 14 characters get 14.
    const int next = (end / zone + 1) * zone;                    // last column of this zone
    return text + std::string(static_cast<std::size_t>(next - end), ' ');
}

std::string NumberField(long long value) {
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

std::string ContinuousRecordLine(const std::string& x, const std::string& y, const std::string& t) {
    std::string line = PadToZone(x);
    // The line so far is 14 long for a short x, so y starts at column 15.
    line += PadToZone(y, static_cast<int>(line.size()) + 1);
    return line + t + RecordLineEnd;
}

std::string OrthoRecordLine(int faceIndex, const std::string& x, const std::string& y) {
    return std::to_string(faceIndex + 1) + "  X  " + x + "  Y  " + y + RecordLineEnd;
}

std::string AntennaRecordLine(const std::string& x, const std::string& y) {
    std::string line = PadToZone("X");
    line += PadToZone(x, static_cast<int>(line.size()) + 1);
    line += PadToZone("Y", static_cast<int>(line.size()) + 1);
    return line + y + RecordLineEnd;
}

std::string AccelRecordLine(long long number, const std::string& readText) {
    return PadToZone(NumberField(number)) + readText + RecordLineEnd;
}

}  // namespace tiltlink
