// A small standalone driver for libFuzzer-style targets, so they build and run with g++
// and the sanitizers: it runs the target's seeds (and any files named on the command
// line), then a number of random mutations of them.
//   fuzz_target [-runs=N] [-seed=S] [file-or-folder ...]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target may offer seed inputs by defining this.
extern "C" __attribute__((weak)) void QcFuzzSeeds(std::vector<std::string>& seeds);

namespace {

void Run(const std::string& s) { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

void AddFile(const std::filesystem::path& p, std::vector<std::string>& out) {
    std::ifstream f(p, std::ios::binary);
    out.emplace_back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string Mutate(std::string s, std::mt19937& rng) {
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        switch (rng() % 6) {
            case 0:  // flip a bit
                if (!s.empty()) s[rng() % s.size()] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:  // set a byte to an interesting value
                if (!s.empty()) {
                    static const uint8_t kVals[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFE, 0x20, 0x10};
                    s[rng() % s.size()] = static_cast<char>(kVals[rng() % sizeof kVals]);
                }
                break;
            case 2:  // insert random bytes
            {
                const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
                s.insert(at, std::string(1 + rng() % 8, static_cast<char>(rng())));
                break;
            }
            case 3:  // erase a range
                if (!s.empty()) {
                    const size_t at = rng() % s.size();
                    s.erase(at, 1 + rng() % 16);
                }
                break;
            case 4:  // truncate
                if (!s.empty()) s.resize(rng() % s.size());
                break;
            case 5:  // overwrite 4 bytes with a random int
                if (s.size() >= 4) {
                    const size_t at = rng() % (s.size() - 3);
                    uint32_t v = static_cast<uint32_t>(rng());
                    if (rng() % 2) v = static_cast<uint32_t>(-(static_cast<int32_t>(rng() % 64)));
                    std::memcpy(&s[at], &v, 4);
                }
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 2000;
    unsigned seed = 1;
    std::vector<std::string> inputs;
    if (QcFuzzSeeds) QcFuzzSeeds(inputs);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::atol(argv[i] + 6);
        } else if (std::strncmp(argv[i], "-seed=", 6) == 0) {
            seed = static_cast<unsigned>(std::atol(argv[i] + 6));
        } else if (std::filesystem::is_directory(argv[i])) {
            for (auto& e : std::filesystem::directory_iterator(argv[i]))
                if (e.is_regular_file()) AddFile(e.path(), inputs);
        } else {
            AddFile(argv[i], inputs);
        }
    }
    if (inputs.empty()) inputs.emplace_back();
    for (const auto& s : inputs) Run(s);
    std::mt19937 rng(seed);
    for (long i = 0; i < runs; ++i) Run(Mutate(inputs[rng() % inputs.size()], rng));
    std::printf("fuzz driver: %zu seeds, %ld mutations, no crash\n", inputs.size(), runs);
    return 0;
}
