// Writes the seed corpus of every fuzz target: valid inputs made by the program's own frame,
// reply and record builders (and the simulated devices that use them), so the fuzzer starts
// from bytes that reach deep into each parser. Usage: tiltlink-fuzz-seeds DIR (fuzz/corpus).
// The calculation seeds are checked to give a result; the program fails when one does not.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Calc.h"
#include "ChamberFrames.h"
#include "ChamberProgramme.h"
#include "Frames.h"
#include "Physics.h"
#include "RecordFormats.h"
#include "RecordText.h"
#include "SensorModel.h"
#include "SimChamber.h"
#include "SimSensor.h"
#include "SmallRecordFiles.h"

using namespace tiltlink;
namespace fs = std::filesystem;

namespace {

// Set once by main before the seed functions run; Seed builds its paths from it, so nothing may be
// seeded earlier.
fs::path root;
// Raised when a seed cannot be built or gives no result. The run carries on, so the other seeds
// are still written, and main turns the flag into exit code 1.
bool failed = false;

// Writes one input as root/target/name, replacing a file of that name. Binary mode matters because
// the seeds hold control bytes, zeros and line ends that must reach the target unchanged.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(root / target);
    std::ofstream(root / target / name, std::ios::binary) << bytes;
}

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Chunks of at most 31 bytes, each with its control byte: length, ticks (and the reader bit).
std::string Chunked(const std::string& bytes, std::size_t piece, int ticks,
                    std::uint8_t extra = 0) {
    std::string out;
    // The piece size must be 1 to 31: zero would never advance, and 32 or more would spill into
    // the tick bits.
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string part = bytes.substr(at, piece);
        const bool last = at + piece >= bytes.size();
        // Only the last chunk carries the ticks, so the earlier pieces are all waiting before the
        // reader first runs. Twelve bytes in pieces of 5 with 2 ticks get the control bytes 0x05,
        // 0x05 and 0x42.
        out += static_cast<char>(part.size() | ((last ? ticks : 0) << 5) | extra);
        out += part;
    }
    return out;
}

void HexSeeds() {
    const std::string a = Str(BuildHexFrame(2, 1234, -567, 25));
    const std::string b = Str(BuildHexFrame(7, -32768, 32767, -128));
    std::string bad = a;
    // Flipping one bit in the low byte of the sum leaves a frame of the right length whose sum no
    // longer matches.
    bad[11] = static_cast<char>(bad[11] ^ 1);
    // No control byte here: the target also decodes its whole input as one frame, and only a
    // 12-byte input gets past the length test.
    Seed("hex_reader", "frame_raw", a);
    Seed("hex_reader", "frame_one_chunk", Chunked(a, 12, 2));
    Seed("hex_reader", "frame_split", Chunked(a, 5, 2));
    Seed("hex_reader", "frames_extremes_bad_sum", Chunked(b, 12, 2) + Chunked(bad, 12, 2));
    // With no ticks after the first chunk the clock stands still, so the target counts all 36
    // bytes as one block.
    Seed("hex_reader", "frames_run_together", Chunked(a + b, 24, 0) + Chunked(a, 12, 3));
    // Both angles zero is the case in which the target expects the tilt to be undefined.
    Seed("hex_reader", "level_frame", Chunked(Str(BuildHexFrame(1, 0, 0, 20)), 12, 2));
    // Another firmware's header, its sum made right, in pieces one reader tick apart.
    std::string other = a;
    other[0] = '\x55', other[1] = '\xAA', other[2] = '\x01';
    unsigned sum = 0;
    for (int i = 0; i < 10; ++i) sum += static_cast<unsigned char>(other[i]);
    // High byte first, over bytes 0 to 9, as the target adds it up. The header was changed above,
    // so the old sum would not fit.
    other[10] = static_cast<char>(sum >> 8);
    other[11] = static_cast<char>(sum & 0xFF);
    std::string pieces;
    // Pieces of 4, 5 and 3 bytes, each with one tick, give the control bytes 0x24, 0x25 and 0x23.
    // Here every piece needs its own tick, which Chunked would give only to the last.
    for (const std::string& part : {other.substr(0, 4), other.substr(4, 5), other.substr(9)})
        pieces += static_cast<char>(part.size() | (1 << 5)) + part;
    Seed("hex_reader", "frame_other_header_pieces", pieces);
}

void TextSeeds() {
    sim::Reading r;
    r.xDeg = 1.23;
    r.yDeg = -4.56;
    r.temperatureC = 25;
    const std::string ascii = sim::SimSensor::AsciiLine(2, r);
    sim::SensorModel unit(4);
    const std::string accel = unit.AccelLine(unit.Sample(0.1));
    // The extra 0x80 is bit 7 of the control byte, which picks the ASCII reader; without it the
    // chunk goes to the other text reader.
    Seed("text_readers", "ascii_line", Chunked(ascii, 31, 2, 0x80));
    Seed("text_readers", "ascii_split", Chunked(ascii, 7, 2, 0x80));
    Seed("text_readers", "accel_line", Chunked(accel, 31, 2));
    std::string many;
    // Alternates the two readers over one shared state, and goes past ten reads because the target
    // requires the read counter to stay within 0 to 10.
    for (int k = 0; k < 12; ++k) many += Chunked(ascii, 31, 2, k % 2 ? 0x80 : 0);
    Seed("text_readers", "twelve_reads", many);
    Seed("text_readers", "ascii_raw", ascii);
}

void StatusSeeds() {
    // The explicit length keeps the zero bytes, at which a plain literal would end. Four status
    // bytes come first, then the byte indexes 1, 2, 3 and 0.
    Seed("status_values", "all_marks", std::string("\xAA\xBB\xCC\xDD\x01\x02\x03\x00", 8));
    Seed("status_values", "no_marks", std::string("\x00\x00\x00\x00\x01\x02", 6));
    // The target expects each value to be its word divided by 10000, so these stand for 27 and 1.
    Seed("status_values", "values", Str(sim::SimSensor::ReadValuesReply(2, {270000, 10000})));
    // The largest word reads as 429496.7295. The byte added at the end makes the input longer than
    // a reply, so the target's separate check of the first 15 bytes is reached.
    Seed("status_values", "values_max",
         Str(sim::SimSensor::ReadValuesReply(255, {0xFFFFFFFFu, 0})) + "\x01");
}

void ChamberSeeds() {
    ChamberProgrammeInput in;
    const auto programme = BuildChamberProgramme(in);
    if (!programme.Ok()) {
        std::fprintf(stderr, "programme not built: %s\n", programme.reason.c_str());
        failed = true;
        return;
    }
    // Requests as the program sends them: the programme bodies with their sums, the stored
    // requests as stored.
    std::string requests;
    // The target appends the sum to a line starting with '$', so the bodies are stored here
    // without one.
    for (const auto& body : programme.programme.bodies) requests += "$" + body + "\n";
    requests += std::string(ChamberStartBody) + "\n";
    requests += std::string(ChamberPollBody) + "\n@15\n";
    requests += std::string(ChamberPollBody) + "\n" + std::string(ChamberRecordReadBody) + "\n";
    requests += "@600\n" + std::string(ChamberPollBody) + "\n";
    Seed("chamber_sim", "programme_and_run", requests);
    Seed("chamber_sim", "poll", std::string(ChamberPollBody) + "\n");
    // The last line is for address 02, which the target expects to get no answer at all, unlike a
    // refusal.
    Seed("chamber_sim", "refusals", "01RRD,05,1,26,27,28,3900\n$01WRD,01,1,0001\n02RRD,01,1\n");

    // Replies as the simulated controller gives them.
    sim::SimChamber chamber;
    // A temperature below zero makes the poll reply carry a negative number, which the reader has
    // to take as signed.
    chamber.SetTemperature(-40.5);
    Seed("chamber_replies", "poll_holding", chamber.Answer(std::string(ChamberPollBody)));
    Seed("chamber_replies", "record_read", chamber.Answer(std::string(ChamberRecordReadBody)));
    // The same controller must receive the whole programme before the start request below. Answer
    // is called directly here, so the sum has to be added by hand.
    for (const auto& body : programme.programme.bodies) chamber.Answer(body + ChamberSum(body));
    Seed("chamber_replies", "start_ok", chamber.Answer(std::string(ChamberStartBody)));
    // Advance takes seconds, so this is 25 minutes into the run.
    chamber.Advance(25 * 60);
    Seed("chamber_replies", "poll_running", chamber.Answer(std::string(ChamberPollBody)));
    Seed("chamber_replies", "refused", chamber.Answer("01WRD,01,1,0001"));
}

void NumberSeeds() {
    // Several texts sit at rounding limits: 255.5 rounds to 256 and no longer fits a byte, while
    // -32768.5 rounds to the even -32768 and still fits 16 bits.
    const char* texts[] = {"12.5",  "-0.25",    "&HFF", "&o777", " 1 2 . 5 E - 3", "1D3",
                           "255.5", "-32768.5", "3e9",  "+.5",   "2147483647.4",   "-1.5e-3x"};
    int k = 0;
    for (const char* t : texts) Seed("number_rule", "text" + std::to_string(k++), t);
    const double v = 2.5;
    // The raw 8 bytes in the machine's own order, since the target copies them straight back into
    // a double.
    Seed("number_rule", "double_2_5", std::string(reinterpret_cast<const char*>(&v), sizeof v));
}

using namespace testing::small;

// Reports a calculation that gave no result and marks the run as failed, without stopping the
// checks that follow.
void Expect(const calc::Result& r, const char* what) {
    if (!r.ok) {
        std::fprintf(stderr, "%s seed gives no result: %s\n", what, r.error.c_str());
        failed = true;
    }
}

void CalcSeeds() {
    const std::string precision = PrecisionFile(), ortho = OrthoFile(), pitch = PitchFile();
    const std::string level = TemperatureFile(sim::RotaryTable(0, 0));
    std::string full = level;
    // Appends four tilted records to the level one, +30 and -30 on each axis, parted by form
    // feeds. The order must stay the same, because the split further down hands them over by
    // position.
    for (auto [axis, a] : {std::pair{0, 30.0}, {0, -30.0}, {1, 30.0}, {1, -30.0}})
        full += "\f" + TemperatureFile(sim::RotaryTable(axis, a));
    Seed("calc_records", "precision", precision);
    Seed("calc_records", "orthogonal", ortho);
    Seed("calc_records", "pitch", pitch);
    Seed("calc_records", "temperature", level);
    // The first byte picks the operation and the arguments the files were made for.
    Seed("calc_operations", "precision", std::string(1, '\0') + precision);
    Seed("calc_operations", "orthogonal", "\x01" + ortho);
    Seed("calc_operations", "temperature_zero", "\x02" + level);
    // Keeps the low bits of the zero-point seed's 0x02 and sets bit 7 for the five-record input.
    Seed("calc_operations", "temperature_full", "\x82" + full);
    Seed("calc_operations", "rotation", "\x03" + pitch);

    const fs::path scratch = fs::temp_directory_path() / "tiltlink-fuzz-seeds";
    fs::create_directories(scratch);
    // The stream is a temporary, so the file is flushed and closed before its path is returned and
    // read by a calculation.
    const auto file = [&](const std::string& name, const std::string& bytes) {
        const fs::path p = scratch / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    };
    Expect(calc::Precision(file("p", precision), -30, 30, 10), "precision");
    Expect(calc::Orthogonal(file("o", ortho)), "orthogonal");
    Expect(calc::Rotation(file("r", pitch)), "rotation");
    // Only the level record is given; the other four paths stay empty, and the last argument is 0
    // where the five-record call passes 1.
    Expect(calc::Temperature({file("t", level), "", "", "", ""}, -40, 80, 27, 1, 0),
           "temperature (zero point)");
    std::array<std::string, 5> paths;
    std::size_t from = 0;
    for (int k = 0; k < 5; ++k) {
        // The fifth record has no form feed after it: find gives npos, the length becomes huge and
        // substr takes the rest. Adding 1 then wraps to 0, which is harmless as the loop ends
        // there.
        const std::size_t ff = full.find('\f', from);
        paths[k] = file("t" + std::to_string(k), full.substr(from, ff - from));
        from = ff + 1;
    }
    Expect(calc::Temperature(paths, -40, 80, 27, 1, 1), "temperature (full)");
    fs::remove_all(scratch);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    root = argv[1];
    HexSeeds();
    TextSeeds();
    StatusSeeds();
    ChamberSeeds();
    NumberSeeds();
    CalcSeeds();
    // Exit code 1 means some seed failed its check, though files were written; 2 is kept for wrong
    // usage.
    return failed ? 1 : 0;
}
