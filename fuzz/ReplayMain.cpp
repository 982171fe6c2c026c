// Replays the committed inputs of one fuzz target (its seed corpus and the inputs of past
// findings) through the same body the fuzzer runs, as an ordinary test of the normal build.
// The folders come from the build (FUZZ_CORPUS_DIR, FUZZ_REGRESSION_DIR) or the command line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> corpus, regressions;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            const fs::path p = argv[i];
            if (fs::is_directory(p))
                for (auto& f : FilesIn(p)) corpus.push_back(f);
            else
                corpus.push_back(p);
        }
    } else {
        corpus = FilesIn(FUZZ_CORPUS_DIR);
        // Only targets that ever found something have regression inputs.
        regressions = FilesIn(FUZZ_REGRESSION_DIR);
        // A missing or empty seed corpus means the test would check nothing.
        if (corpus.empty()) {
            std::fprintf(stderr, "no seed inputs in %s\n", FUZZ_CORPUS_DIR);
            return 1;
        }
    }
    corpus.insert(corpus.end(), regressions.begin(), regressions.end());
    for (const auto& f : corpus) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", f.c_str());
            return 1;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // The name first, so a crash shows which input caused it.
        std::fprintf(stderr, "%s (%zu bytes)\n", f.c_str(), bytes.size());
        FuzzOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "%zu inputs replayed, %zu of them regression inputs\n", corpus.size(),
                 regressions.size());
    return 0;
}
