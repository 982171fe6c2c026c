// The four calculation operations on any record-file contents, through files in memory
// (memfd) so that the operations read them as they read real files. The first byte picks the
// operation (low 2 bits) and its arguments (the next bits) from a small table of the ranges
// the work flows use; the rest is the file. The full temperature calculation takes five files:
// the rest is cut into them at form feeds (0x0C).
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <string>

#include "Calc.h"
#include "FuzzTarget.h"
#include "RecordFiles.h"

using namespace tiltlink::calc;

namespace {

struct MemFile {
    int fd = -1;
    std::string path;
};

// Made once per process; each input rewrites them.
MemFile& File(int k) {
    static std::array<MemFile, 5> files;
    MemFile& f = files[static_cast<std::size_t>(k)];
    if (f.fd < 0) {
        f.fd = memfd_create("tiltlink-fuzz-record", 0);
        FUZZ_CHECK(f.fd >= 0);
        f.path = "/proc/self/fd/" + std::to_string(f.fd);
    }
    return f;
}

const std::string& Write(int k, std::string_view bytes) {
    MemFile& f = File(k);
    FUZZ_CHECK(ftruncate(f.fd, 0) == 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            pwrite(f.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        FUZZ_CHECK(n > 0);
        done += static_cast<std::size_t>(n);
    }
    return f.path;
}

void Check(const Result& r, std::size_t rows) {
    FUZZ_CHECK(!r.version.empty());
    if (r.ok) {
        FUZZ_CHECK(r.rows.size() == rows);
        // Coefficients go to the sensor: a result that is not a number must be an error.
        for (double v : r.rows) FUZZ_CHECK(std::isfinite(v));
        for (const auto& m : r.merits) FUZZ_CHECK(std::isfinite(m.value));
    } else {
        FUZZ_CHECK(r.rows.empty() && !r.error.empty());
    }
}

// The same bytes through the path reader and the in-memory reader give the same records.
void CheckSameAngles(const AngleFile& a, const AngleFile& b) {
    FUZZ_CHECK(a.ok == b.ok && a.error == b.error && a.records.size() == b.records.size());
}

struct PrecisionArgs {
    double start, end, interval;
};
constexpr PrecisionArgs PrecisionTable[] = {{-30, 30, 10}, {-90, 90, 5},  {-10, 10, 5},
                                            {0, 60, 15},   {-90, 90, 30}, {-45, 45, 22.5},
                                            {-80, 80, 20}, {-20, 20, 4}};
struct TemperatureArgs {
    double startC, endC, first, second;
};
constexpr TemperatureArgs TemperatureTable[] = {
    {-40, 80, 27, 1}, {-40, 80, 25, 1}, {-20, 60, 20, 1}, {0, 10, 5, 1}};

}  // namespace

int FuzzOne(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t pick = data[0];
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (pick & 3) {
        case 0: {
            const PrecisionArgs& a = PrecisionTable[(pick >> 2) % std::size(PrecisionTable)];
            const std::string& path = Write(0, file);
            const AccelFile viaPath = ReadAccelRecords(path),
                            inMemory = ParseAccelRecords(file, path);
            FUZZ_CHECK(viaPath.ok == inMemory.ok && viaPath.error == inMemory.error &&
                       viaPath.records.size() == inMemory.records.size());
            Check(Precision(path, a.start, a.end, a.interval), 28);
            break;
        }
        case 1: {
            const std::string& path = Write(0, file);
            CheckSameAngles(ReadOrthoRecords(path), ParseOrthoRecords(file, path));
            Check(Orthogonal(path), 14);
            break;
        }
        case 2: {
            const TemperatureArgs& a = TemperatureTable[(pick >> 2) % std::size(TemperatureTable)];
            const bool full = (pick & 0x80) != 0;
            std::array<std::string, 5> paths;
            std::size_t from = 0;
            for (int k = 0; k < 5; ++k) {
                // Zero-point mode reads only the first file: all the bytes go there.
                const std::size_t ff = full && k < 4 ? file.find('\f', from) : file.npos;
                const std::string_view part =
                    from > file.size() ? std::string_view{}
                                       : file.substr(from, ff == file.npos ? file.npos : ff - from);
                from = ff == file.npos ? file.size() + 1 : ff + 1;
                paths[static_cast<std::size_t>(k)] = Write(k, part);
                if (k == 0) {
                    const TemperatureFile viaPath = ReadTemperatureRecords(paths[0]),
                                          inMemory = ParseTemperatureRecords(part, paths[0]);
                    FUZZ_CHECK(viaPath.ok == inMemory.ok &&
                               viaPath.samples.size() == inMemory.samples.size());
                }
            }
            Check(Temperature(paths, a.startC, a.endC, a.first, a.second, full ? 1.0 : 0.0), 18);
            break;
        }
        default: {
            const std::string& path = Write(0, file);
            CheckSameAngles(ReadAntennaRecords(path), ParseAntennaRecords(file, path));
            Check(Rotation(path), 3);
            break;
        }
    }
    return 0;
}
