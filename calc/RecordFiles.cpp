/*
 * Loads record files and turns their text into acceleration records, angle records or loose sensor
 * samples. The readers fetch the bytes through ReadWholeFile, pass a failure on unchanged and
 * otherwise hand the bytes to the parser of their format, which can also be called on bytes
 * already in memory. Failures come back in the result as a message and a kind. Views made on the
 * way point into the byte buffer, so it must outlive the parsing.
 */
#include "RecordFiles.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tiltlink::calc {

namespace {

// Longest sensor line body accepted between '$' and '*'.
constexpr std::size_t MaxSensorBody = 96;

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::string Excerpt(std::string_view line) {
    std::string s(line.substr(0, 40));
    // Control characters become spaces so that a damaged line cannot break up the message. The
    // cast keeps bytes above 127, negative where char is signed, from being replaced too.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return line.size() > 40 ? s + "..." : s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<SensorLine> ParseSensorBody(std::string_view body) {
    if (body.substr(0, 4) != "ACC,") return std::nullopt;
    double v[4];
    std::size_t pos = 4;
    for (int k = 0; k < 4; ++k) {
        const std::size_t comma = body.find(',', pos);
        const std::size_t end = comma == std::string_view::npos ? body.size() : comma;
        // The first three fields must end in a comma and the fourth must not, so bodies with three
        // or five numbers are refused.
        if ((k < 3) != (comma != std::string_view::npos)) return std::nullopt;
        const auto n = ParseNumber(body.substr(pos, end - pos));
        if (!n) return std::nullopt;
        v[k] = *n;
        pos = end + 1;
    }
    return SensorLine{v[0], v[1], v[2], v[3]};
}

// A line that starts a record: the running number as a print field (sign position, digits,
// one space) padded with spaces to 14 characters.
std::optional<long long> RecordHeader(std::string_view line) {
    constexpr std::size_t field = 14;
    if (line.size() < field || (line[0] != ' ' && line[0] != '-')) return std::nullopt;
    std::size_t i = 1;
    long long value = 0;
    while (i < field && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + (line[i] - '0');
        ++i;
    }
    // Needs at least one digit and at least one space after the last: " 12" followed by 11 spaces
    // gives 12.
    if (i == 1 || i >= field) return std::nullopt;
    for (std::size_t k = i; k < field; ++k)
        if (line[k] != ' ') return std::nullopt;
    return line[0] == '-' ? -value : value;
}

}  // namespace

namespace {

FileBytes FileFailure(FailureKind kind, std::string error) {
    FileBytes out;
    out.error = std::move(error);
    out.failure.kind = kind;
    return out;
}

#ifndef _WIN32
// A pipe or a device: read without blocking, waiting at most NoDataTimeoutMs for each next
// piece. A named pipe that nobody opens for writing would block a plain open for ever, and one
// whose writer never writes would block the first read.
FileBytes ReadStream(const std::string& path, const std::filesystem::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileFailure(FailureKind::CannotOpen, path + ": cannot be opened for reading");
    FileBytes out;
    char chunk[1 << 16];
    bool ended = false, failed = false, silent = false;
    while (!ended && !failed && !silent && out.bytes.size() <= MaxRecordFileBytes) {
        pollfd pfd{fd, POLLIN, 0};
        // The timeout starts anew for each piece, so a slow writer that keeps sending is read on,
        // up to the size limit.
        const int ready = ::poll(&pfd, 1, NoDataTimeoutMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            failed = true;
        } else if (ready == 0) {
            silent = true;
        } else {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0)
                out.bytes.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0)
                ended = true;  // the writer closed its end
            else if (errno != EAGAIN && errno != EINTR)
                failed = true;
        }
    }
    ::close(fd);
    if (out.bytes.size() > MaxRecordFileBytes)
        return FileFailure(FailureKind::TooLarge, path + ": too large for a record file");
    if (failed) return FileFailure(FailureKind::ReadError, path + ": read error");
    // Silence is a failure even after some data came: without the end of the stream the last
    // record may be cut short.
    if (silent)
        return FileFailure(FailureKind::NoData, path + ": nothing came from it for " +
                                                    std::to_string(NoDataTimeoutMs / 1000) +
                                                    " s (a pipe that nobody writes?)");
    out.ok = true;
    return out;
}
#endif

}  // namespace

FileBytes ReadWholeFile(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return FileFailure(FailureKind::NoFileGiven, "no file given");
    std::error_code ec;
    const fs::path p = fs::u8path(path);
    const auto status = fs::status(p, ec);
    if (ec || !fs::exists(status))
        return FileFailure(FailureKind::NoSuchFile, path + ": no such file");
    // Tested before opening, since on some platforms a folder opens as a stream and fails only
    // when read.
    if (fs::is_directory(status))
        return FileFailure(FailureKind::IsFolder, path + ": is a folder, not a record file");
#ifndef _WIN32
    if (!fs::is_regular_file(status)) return ReadStream(path, p);
#endif
    const auto size = fs::file_size(p, ec);
    if (!ec && size > MaxRecordFileBytes)
        return FileFailure(FailureKind::TooLarge, path + ": too large for a record file");
    // Binary mode keeps Windows from translating line ends or stopping at a Ctrl-Z byte.
    std::ifstream in(p, std::ios::binary);
    if (!in) return FileFailure(FailureKind::CannotOpen, path + ": cannot be opened for reading");
    // Read at most one byte more than a record file may hold, whatever the input is: a file
    // may still grow while it is read.
    FileBytes out;
    char chunk[1 << 16];
    while (in && out.bytes.size() <= MaxRecordFileBytes) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the fail state, yet its bytes count, and
        // gcount tells how many there are. An empty file ends as a success with no bytes; the
        // parsers then report that it has no records.
        out.bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (out.bytes.size() > MaxRecordFileBytes)
        return FileFailure(FailureKind::TooLarge, path + ": too large for a record file");
    // Tests bad and not fail, because simply reaching the end sets fail too.
    if (in.bad()) return FileFailure(FailureKind::ReadError, path + ": read error");
    out.ok = true;
    return out;
}

// Left in place, the mark would spoil the first record, whose line would no longer begin with its
// number field.
std::string_view WithoutByteOrderMark(std::string_view bytes) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (bytes.substr(0, mark.size()) == mark) bytes.remove_prefix(mark.size());
    return bytes;
}

// Accepts CR LF, LF and a lone CR. Empty lines are kept, so index + 1 is the line number used in
// messages. "a\r\n\r\nb" gives a, an empty line and b; a final line end adds no further line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Accepts only text that is a number from end to end, so 1.5g is refused. The sign is taken off by
// hand because from_chars does not accept a plus.
std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Keeps out a second sign as well as words such as inf and nan, which from_chars would read.
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.'))
        return std::nullopt;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

// A sensor line is $, a body, * and two hex digits holding the XOR of the body's bytes. The body
// AB gives 0x41 ^ 0x42 = 0x03, so $AB*03 passes the check, but ParseSensorBody then drops it for
// not starting with ACC and a comma. Damaged lines are skipped without an error.
std::vector<SensorLine> FindSensorLines(std::string_view text) {
    std::vector<SensorLine> out;
    std::size_t pos = 0;
    while ((pos = text.find('$', pos)) != std::string_view::npos) {
        const std::size_t bodyStart = pos + 1;
        std::size_t i = bodyStart;
        while (i < text.size() && i - bodyStart <= MaxSensorBody && text[i] != '*' &&
               text[i] != '$' && text[i] != '\r' && text[i] != '\n')
            ++i;
        if (i + 2 < text.size() && text[i] == '*') {
            const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            unsigned char check = 0;
            for (std::size_t k = bodyStart; k < i; ++k)
                check ^= static_cast<unsigned char>(text[k]);
            if (hi >= 0 && lo >= 0 && check == hi * 16 + lo) {
                if (auto s = ParseSensorBody(text.substr(bodyStart, i - bodyStart)))
                    out.push_back(*s);
            }
        }
        // Goes on right behind this $ and not behind the line, so a $ met after a broken-off line
        // is tried as a start of its own. An accepted body holds no $, so nothing is found twice.
        pos = bodyStart;
    }
    return out;
}

AccelFile ParseAccelRecords(std::string_view bytes, const std::string& path) {
    AccelFile out;
    bytes = WithoutByteOrderMark(bytes);
    // A read may hold the sensor's own line ends, so one record can run over several lines:
    // everything up to the next record header belongs to it.
    std::vector<std::string> texts;
    const auto lines = SplitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto number = RecordHeader(lines[i])) {
            // records and texts grow together, so texts[k] is the text of records[k]. Lines before
            // the first header belong to no record and are dropped.
            out.records.push_back({*number, static_cast<int>(i + 1), {}});
            texts.emplace_back(lines[i].substr(14));
        } else if (!texts.empty()) {
            // The line end goes back in because FindSensorLines stops at it; without it two pieces
            // of text could join into one sensor line.
            texts.back() += '\n';
            texts.back() += lines[i];
        }
    }
    if (out.records.empty()) {
        out.error = path + ": no acceleration records";
        out.failure.kind = FailureKind::NoRecords;
        return out;
    }
    // A record whose text has no valid sensor line stays in the list with none, and Precision
    // sorts it out as unusable.
    for (std::size_t k = 0; k < out.records.size(); ++k)
        out.records[k].sensorLines = FindSensorLines(texts[k]);
    out.ok = true;
    return out;
}

AccelFile ReadAccelRecords(const std::string& path) {
    const FileBytes file = ReadWholeFile(path);
    if (!file.ok) {
        AccelFile out;
        out.error = file.error;
        out.failure = file.failure;
        return out;
    }
    return ParseAccelRecords(file.bytes, path);
}

namespace {

// Both angle formats share this parser: numbered lines look like "6 X 10.02 Y -0.31", five tokens
// with base 1, and the others lack the number, four tokens with base 0. One bad line fails the
// whole file.
AngleFile ParseAngleLines(std::string_view bytes, const std::string& path, bool numbered) {
    AngleFile out;
    const auto lines = SplitLines(WithoutByteOrderMark(bytes));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsBlank(lines[i])) continue;
        const auto t = Tokens(lines[i]);
        const std::size_t base = numbered ? 1 : 0;
        // Lines without a number get 0, which passes the checks below and is stored as the
        // record's number.
        std::optional<double> number = numbered && !t.empty() ? ParseNumber(t[0]) : 0.0;
        std::optional<double> x, y;
        if (t.size() == base + 4 && t[base] == "X" && t[base + 2] == "Y") {
            x = ParseNumber(t[base + 1]);
            y = ParseNumber(t[base + 3]);
        }
        // The running number becomes a long long below: one beyond its range (a damaged line
        // of many digits) is not a record number, and converting it would be undefined.
        constexpr double NumberLimit = 9223372036854775808.0;  // 2^63
        if (!number || !x || !y || *number != std::floor(*number) ||
            !(std::abs(*number) < NumberLimit)) {
            out.error = path + " line " + std::to_string(i + 1) + ": not " +
                        (numbered ? "an orthogonal" : "an antenna pitch") + " record line: \"" +
                        Excerpt(lines[i]) + "\"";
            out.failure.kind = FailureKind::NotRecordLine;
            out.failure.line = static_cast<int>(i + 1);
            out.records.clear();
            return out;
        }
        out.records.push_back({static_cast<long long>(*number), static_cast<int>(i + 1), *x, *y});
    }
    if (out.records.empty()) {
        out.error = path + ": no record lines";
        out.failure.kind = FailureKind::NoRecords;
        return out;
    }
    out.ok = true;
    return out;
}

AngleFile ReadAngleLines(const std::string& path, bool numbered) {
    const FileBytes file = ReadWholeFile(path);
    if (!file.ok) {
        AngleFile out;
        out.error = file.error;
        out.failure = file.failure;
        return out;
    }
    return ParseAngleLines(file.bytes, path, numbered);
}

}  // namespace

AngleFile ParseOrthoRecords(std::string_view bytes, const std::string& name) {
    return ParseAngleLines(bytes, name, true);
}
AngleFile ParseAntennaRecords(std::string_view bytes, const std::string& name) {
    return ParseAngleLines(bytes, name, false);
}
AngleFile ReadOrthoRecords(const std::string& path) { return ReadAngleLines(path, true); }
AngleFile ReadAntennaRecords(const std::string& path) { return ReadAngleLines(path, false); }

// Lines and record headers play no part here: samples are taken in file order wherever they stand,
// and a single valid one is enough for success.
TemperatureFile ParseTemperatureRecords(std::string_view bytes, const std::string& path) {
    TemperatureFile out;
    out.samples = FindSensorLines(WithoutByteOrderMark(bytes));
    if (out.samples.empty()) {
        out.error = path + ": no acceleration output in the file";
        out.failure.kind = FailureKind::NoRecords;
        return out;
    }
    out.ok = true;
    return out;
}

TemperatureFile ReadTemperatureRecords(const std::string& path) {
    const FileBytes file = ReadWholeFile(path);
    if (!file.ok) {
        TemperatureFile out;
        out.error = file.error;
        out.failure = file.failure;
        return out;
    }
    return ParseTemperatureRecords(file.bytes, path);
}

}  // namespace tiltlink::calc
