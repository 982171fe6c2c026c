// Damaged record files (cut short, bytes changed, lines doubled, random bytes): every
// operation answers with a full result or with an error, never with a crash or a half result.
// Run under the sanitizer build this also checks the readers' memory use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "Calc.h"
#include "RecordFormats.h"
#include "RecordText.h"
#include "SensorModel.h"
#include "SmallRecordFiles.h"
#include "TestFiles.h"

namespace tiltlink::calc {
namespace {

using testing::ScratchDir;

using namespace testing::small;

std::string Mutate(std::string s, std::mt19937& rng) {
    auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    switch (pick(5)) {
        case 0:
            s.resize(pick(s.size() + 1));  // cut short anywhere
            break;
        case 1:
            for (int k = 0; k < 5 && !s.empty(); ++k) s[pick(s.size())] = static_cast<char>(rng());
            break;
        case 2: {  // a stretch doubled
            const std::size_t at = pick(s.size() + 1);
            s.insert(at, s.substr(at, pick(200)));
            break;
        }
        case 3: {  // a stretch removed
            const std::size_t at = pick(s.size() + 1);
            s.erase(at, pick(100));
            break;
        }
        default:
            for (int k = 0; k < 64; ++k) s.push_back(static_cast<char>(rng()));
    }
    return s;
}

TEST(MutatedFiles, EveryOperationGivesAResultOrAnError) {
    ScratchDir dir;
    std::mt19937 rng(20240301);
    const std::string precision = PrecisionFile(), ortho = OrthoFile(), pitch = PitchFile(),
                      temperature = TemperatureFile();
    const auto check = [](const Result& r, std::size_t rows, const char* what) {
        if (r.ok) {
            EXPECT_EQ(r.rows.size(), rows) << what;
            for (double v : r.rows) EXPECT_TRUE(std::isfinite(v)) << what;
        } else {
            EXPECT_TRUE(r.rows.empty()) << what;
            EXPECT_FALSE(r.error.empty()) << what;
        }
    };
    // Undamaged, each file gives its result.
    ASSERT_TRUE(Precision(dir.Write("p", precision), -30, 30, 10).ok);
    ASSERT_TRUE(Orthogonal(dir.Write("o", ortho)).ok);
    ASSERT_TRUE(Rotation(dir.Write("r", pitch)).ok);
    ASSERT_TRUE(Temperature({dir.Write("t", temperature), "", "", "", ""}, -40, 80, 27, 1, 0).ok);
    for (int round = 0; round < 300; ++round) {
        check(Precision(dir.Write("p", Mutate(precision, rng)), -30, 30, 10), 28, "precision");
        check(Orthogonal(dir.Write("o", Mutate(ortho, rng))), 14, "orthogonal");
        check(Rotation(dir.Write("r", Mutate(pitch, rng))), 3, "rotation");
        const std::string t = dir.Write("t", Mutate(temperature, rng));
        check(Temperature({t, "", "", "", ""}, -40, 80, 27, 1, 0), 18, "temperature");
    }
}

// A file saved by a Windows editor starts with the UTF-8 byte-order mark: every kind reads as
// without it, with the empty first line or without (then the mark sits before the first
// record).
TEST(ByteOrderMark, EveryKindReadsAsWithoutIt) {
    ScratchDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    const std::string head = RecordFileHead();
    const auto bare = [&](const std::string& file) {
        return file.compare(0, head.size(), head) == 0 ? file.substr(head.size()) : file;
    };
    struct Case {
        const char* name;
        std::function<Result(const std::string&)> run;
        std::string file;
    };
    const Case cases[] = {
        {"precision", [](const std::string& p) { return Precision(p, -30, 30, 10); },
         PrecisionFile()},
        {"orthogonal", [](const std::string& p) { return Orthogonal(p); }, OrthoFile()},
        {"antenna", [](const std::string& p) { return Rotation(p); }, PitchFile()},
        {"temperature",
         [](const std::string& p) { return Temperature({p, "", "", "", ""}, -40, 80, 27, 1, 0); },
         TemperatureFile()},
    };
    for (const Case& c : cases) {
        const Result plain = c.run(dir.Write("plain", c.file));
        ASSERT_TRUE(plain.ok) << c.name << ": " << plain.error;
        for (const std::string& marked : {bom + c.file, bom + bare(c.file)}) {
            const Result r = c.run(dir.Write("marked", marked));
            EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
            EXPECT_EQ(r.rows, plain.rows) << c.name;
        }
    }
    // The mark is only skipped at the very start: one further on is still a damaged line.
    const Result inner = Orthogonal(dir.Write("inner", OrthoFile() + bom + "13  X  1.00  Y  2.00\r\n"));
    EXPECT_FALSE(inner.ok);
    EXPECT_EQ(inner.failure.kind, FailureKind::NotRecordLine);
}

}  // namespace
}  // namespace tiltlink::calc
