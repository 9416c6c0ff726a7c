// A small standalone driver for libFuzzer-style targets, so they build and run with g++
// and the sanitizers: it runs the target's seeds and the files named on the command line
// (a corpus folder), then random mutations of them, guided by nothing but an optional
// dictionary. Real campaigns use AFL++ (scripts/fuzz); this driver is CI's smoke run.
//   fuzz_target [-runs=N] [-seed=S] [-dict=FILE] [-dump-seeds=DIR] [file-or-folder ...]
// In the one program that holds every target (qclient_fuzz), -target=NAME picks the
// target; without it the name the program was called by does (fuzz_NAME).
// -runs counts every execution, corpus replays included (the mutations fill the rest),
// so a growing corpus does not lengthen the run. Without -seed the seed is drawn at
// random; it is printed first, so a failure can be replayed with -seed=S.
#include <algorithm>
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

#ifdef QC_FUZZ_MULTI
#include "fuzz_targets.h"
#else
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target may offer seed inputs by defining this.
extern "C" __attribute__((weak)) void QcFuzzSeeds(std::vector<std::string>& seeds);
#endif

namespace {

#ifdef QC_FUZZ_MULTI
int (*g_one)(const uint8_t*, size_t) = nullptr;
void (*g_seeds)(std::vector<std::string>&) = nullptr;

// The target named by -target=NAME or by the program's own name (fuzz_NAME); false with
// the list of targets on stderr when there is none of that name.
bool PickTarget(int argc, char** argv) {
    std::string name;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "-target=", 8) == 0) name = argv[i] + 8;
    if (name.empty()) {
        const std::string self = std::filesystem::path(argv[0]).filename().string();
        if (self.rfind("fuzz_", 0) == 0) name = self.substr(5);
    }
    for (size_t i = 0; i < kQcFuzzTargetCount; ++i) {
        if (name == kQcFuzzTargets[i].name) {
            g_one = kQcFuzzTargets[i].one;
            g_seeds = kQcFuzzTargets[i].seeds;
            return true;
        }
    }
    std::fprintf(stderr, "fuzz driver: no target \"%s\"; the targets:", name.c_str());
    for (size_t i = 0; i < kQcFuzzTargetCount; ++i) std::fprintf(stderr, " %s", kQcFuzzTargets[i].name);
    std::fprintf(stderr, "\n");
    return false;
}

void Run(const std::string& s) { g_one(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }
void AddSeeds(std::vector<std::string>& inputs) {
    if (g_seeds) g_seeds(inputs);
}
#else
void Run(const std::string& s) { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }
void AddSeeds(std::vector<std::string>& inputs) {
    if (QcFuzzSeeds) QcFuzzSeeds(inputs);
}
#endif

void AddFile(const std::filesystem::path& p, std::vector<std::string>& out) {
    std::ifstream f(p, std::ios::binary);
    out.emplace_back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an AFL/libFuzzer dictionary: lines `name="value"` or `"value"`, with \\, \" and
// \xNN escapes; '#' starts a comment line.
std::vector<std::string> ReadDict(const std::filesystem::path& p) {
    std::vector<std::string> tokens;
    std::ifstream f(p);
    std::string line;
    while (std::getline(f, line)) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        std::string tok;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                tok += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < close && HexDigit(line[i + 2]) >= 0 && HexDigit(line[i + 3]) >= 0) {
                tok += static_cast<char>(HexDigit(line[i + 2]) * 16 + HexDigit(line[i + 3]));
                i += 3;
            } else {
                tok += line[++i];
            }
        }
        if (!tok.empty()) tokens.push_back(tok);
    }
    return tokens;
}

std::string Mutate(std::string s, std::mt19937& rng, const std::vector<std::string>& dict,
                   const std::vector<std::string>& inputs) {
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        switch (rng() % (dict.empty() ? 8 : 10)) {
            case 0:  // flip a bit
                if (!s.empty()) s[rng() % s.size()] ^= static_cast<char>(1u << (rng() % 8));
                break;
            case 1:  // set a byte to an interesting value
                if (!s.empty()) {
                    static const uint8_t kVals[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFE, 0x20, 0x10, 0x5C, 0x81};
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
            case 6:  // duplicate a block (grows inputs past their seed)
                if (!s.empty() && s.size() < (1u << 20)) {
                    const size_t from = rng() % s.size();
                    const size_t len = 1 + rng() % std::min<size_t>(s.size() - from, 4096);
                    const std::string block = s.substr(from, len);
                    s.insert(rng() % (s.size() + 1), block);
                }
                break;
            case 7:  // splice in the tail of another input
            {
                const std::string& other = inputs[rng() % inputs.size()];
                if (!other.empty()) {
                    const size_t cut = s.empty() ? 0 : rng() % s.size();
                    s = s.substr(0, cut) + other.substr(rng() % other.size());
                }
                break;
            }
            default:  // insert or overwrite with a dictionary token
            {
                const std::string& tok = dict[rng() % dict.size()];
                const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
                if (rng() % 2 && at + tok.size() <= s.size()) {
                    s.replace(at, tok.size(), tok);
                } else {
                    s.insert(at, tok);
                }
                break;
            }
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 2000;
    unsigned seed = std::random_device{}();
    std::vector<std::string> inputs;
    std::vector<std::string> dict;
    std::filesystem::path dumpTo;
#ifdef QC_FUZZ_MULTI
    if (!PickTarget(argc, argv)) return 2;
#endif
    AddSeeds(inputs);
    const size_t builtIn = inputs.size();
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-target=", 8) == 0) {
            continue;
        } else if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::atol(argv[i] + 6);
        } else if (std::strncmp(argv[i], "-seed=", 6) == 0) {
            seed = static_cast<unsigned>(std::strtoul(argv[i] + 6, nullptr, 10));
        } else if (std::strncmp(argv[i], "-dict=", 6) == 0) {
            dict = ReadDict(argv[i] + 6);
        } else if (std::strncmp(argv[i], "-dump-seeds=", 12) == 0) {
            dumpTo = argv[i] + 12;
        } else if (std::filesystem::is_directory(argv[i])) {
            for (auto& e : std::filesystem::directory_iterator(argv[i]))
                if (e.is_regular_file()) AddFile(e.path(), inputs);
        } else {
            AddFile(argv[i], inputs);
        }
    }
    if (!dumpTo.empty()) {
        // The built-in seeds as files, the starting corpus of a campaign.
        std::filesystem::create_directories(dumpTo);
        for (size_t i = 0; i < builtIn; ++i) {
            std::ofstream(dumpTo / ("seed" + std::to_string(i)), std::ios::binary) << inputs[i];
        }
        return 0;
    }
    std::printf("fuzz driver: seed %u (replay with -seed=%u)\n", seed, seed);
    std::fflush(stdout);
    if (inputs.empty()) inputs.emplace_back();
    for (const auto& s : inputs) Run(s);
    const long mutations = runs > static_cast<long>(inputs.size()) ? runs - static_cast<long>(inputs.size()) : 0;
    std::mt19937 rng(seed);
    for (long i = 0; i < mutations; ++i) Run(Mutate(inputs[rng() % inputs.size()], rng, dict, inputs));
    std::printf("fuzz driver: %zu inputs, %ld mutations, %zu dictionary tokens, no crash\n", inputs.size(), mutations,
                dict.size());
    return 0;
}
