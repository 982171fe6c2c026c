// Line formats of the record files. Every line ends with CR LF; print-zone fields are padded
// with spaces to the next column 15, 29, 43, ...
#pragma once
#include <string>

namespace tiltlink {

inline constexpr const char* RecordLineEnd = "\r\n";

// Pads text (which starts at column `column`, 1-based) with spaces up to the next print zone.
std::string PadToZone(const std::string& text, int column = 1);
// A number as a print field: sign position (space or '-'), digits, one trailing space.
std::string NumberField(long long value);

// x, y, t are the texts the HEX reader shows ("0.00" angles, integer temperature).
std::string ContinuousRecordLine(const std::string& x, const std::string& y, const std::string& t);
std::string OrthoRecordLine(int faceIndex, const std::string& x, const std::string& y);
std::string AntennaRecordLine(const std::string& x, const std::string& y);
// The read text goes in exactly as received; its own line ends are kept.
std::string AccelRecordLine(long long number, const std::string& readText);
// The empty first line that record files start with.
inline std::string RecordFileHead() { return RecordLineEnd; }

}  // namespace tiltlink
