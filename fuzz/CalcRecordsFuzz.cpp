// The record-file readers of the calculation component on any bytes: line splitting, the
// number reader, the sensor-line finder and the four record readers, in memory.
#include <cmath>

#include "FuzzTarget.h"
#include "RecordFiles.h"

using namespace tiltlink::calc;

namespace {

// A sensor line that is found must hold finite values throughout; one NaN or infinity here would
// spread through any sum built on it.
void CheckLine(const SensorLine& s) {
    FUZZ_CHECK(std::isfinite(s.ax) && std::isfinite(s.ay) && std::isfinite(s.az) &&
               std::isfinite(s.temperatureC));
}

// The first blank-separated word of a line.
std::string_view FirstWord(std::string_view line) {
    // "  12 3.5" gives start 2 and end 4, so "12"; a line of blanks gives an empty view.
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == line.npos) return {};
    const std::size_t end = line.find_first_of(" \t", start);
    return line.substr(start, end == line.npos ? line.npos : end - start);
}

// Checks one reader result against the split lines: a failure carries an error and no records, a
// success at least one record. With numbered set, the running number must be the first word of its
// line; otherwise it must be 0.
void CheckAngles(const AngleFile& f, const std::vector<std::string_view>& lines, bool numbered) {
    if (!f.ok) {
        FUZZ_CHECK(!f.error.empty() && f.records.empty());
        return;
    }
    FUZZ_CHECK(!f.records.empty());
    int previous = 0;
    for (const auto& r : f.records) {
        FUZZ_CHECK(std::isfinite(r.x) && std::isfinite(r.y));
        FUZZ_CHECK(r.line > previous && r.line <= static_cast<int>(lines.size()));
        previous = r.line;
        // The running number is the one the line carries, exactly.
        if (numbered) {
            const auto n = ParseNumber(FirstWord(lines[static_cast<std::size_t>(r.line - 1)]));
            FUZZ_CHECK(n && *n == static_cast<double>(r.number));
        } else {
            FUZZ_CHECK(r.number == 0);
        }
    }
}

}  // namespace

int FuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto lines = SplitLines(text);
    std::size_t total = 0;
    for (const auto line : lines) {
        FUZZ_CHECK(line.find_first_of("\r\n") == line.npos);
        // Lines must be views into the input itself, neither copies nor ranges reaching past its
        // end.
        FUZZ_CHECK(line.data() >= text.data() && line.data() + line.size() <= text.data() + size);
        total += line.size();
        if (const auto n = ParseNumber(line)) FUZZ_CHECK(std::isfinite(*n));
    }
    // Empty input must therefore give no lines, and a lone line break at most one.
    FUZZ_CHECK(total <= size && lines.size() <= size);
    // The whole text, line breaks included, is also tried as one number.
    if (const auto n = ParseNumber(text)) FUZZ_CHECK(std::isfinite(*n));

    const auto sensorLines = FindSensorLines(text);
    for (const auto& s : sensorLines) CheckLine(s);

    const AccelFile accel = ParseAccelRecords(text, "fuzz");
    if (accel.ok) {
        FUZZ_CHECK(!accel.records.empty());
        int previous = 0;
        for (const auto& r : accel.records) {
            FUZZ_CHECK(r.line > previous && r.line <= static_cast<int>(lines.size()));
            previous = r.line;
            for (const auto& s : r.sensorLines) CheckLine(s);
        }
    } else {
        FUZZ_CHECK(!accel.error.empty() && accel.records.empty());
    }
    CheckAngles(ParseOrthoRecords(text, "fuzz"), lines, true);
    CheckAngles(ParseAntennaRecords(text, "fuzz"), lines, false);

    const TemperatureFile t = ParseTemperatureRecords(text, "fuzz");
    // The temperature reader has to agree with the finder: it succeeds exactly when a sensor line
    // exists, with one sample for each.
    FUZZ_CHECK(t.ok == !sensorLines.empty());
    FUZZ_CHECK(t.samples.size() == sensorLines.size());
    return 0;
}
