// A recorded stream of 10,000 feature-news messages (codes 173 to 179: organisation war
// and alliance, weddings, pills, fireworks and shows, begging, partners) through the
// message registry and the real handlers, names and notes included. Goal: under 150 ms for
// the stream on one core.
#include <benchmark/benchmark.h>

#include "stream_replay.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "root/composition_root.h"

namespace {

struct NewsRecord {
    uint8_t code;
    std::string payload;
};

std::string Le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string NewsPayload(std::mt19937& rng, uint8_t code) {
    const auto sub = [&](int n) { return static_cast<char>(1 + rng() % n); };
    switch (code) {
        case 173: return std::string(1, sub(9)) + std::string(1, '\x01') + "青龙帮";
        case 174: {
            const char s = sub(19);
            return std::string(1, s) + Le32(20 + static_cast<int32_t>(rng() % 5)) + Le32(21) + std::string(1, '\x01') + "   ";
        }
        case 176: return std::string(1, sub(25)) + std::string(7, '\x03');
        case 177: {
            const char s = sub(6);
            return std::string(1, s) + Le32(300) + Le32(200) + "\x02\x01" + "新年快乐";
        }
        case 178: return std::string(1, sub(5)) + std::string("\x10\x00\x20\x00\x19\x00\x10\x27\x00\x00", 10);
        default: return std::string(1, sub(12)) + Le32(20) + "\x05\x06";
    }
}

const std::vector<NewsRecord>& NewsStream() {
    static const std::vector<NewsRecord> stream = [] {
        const uint8_t codes[] = {173, 174, 176, 177, 178, 179};
        std::mt19937 rng(17);
        std::vector<NewsRecord> s;
        s.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            const uint8_t code = codes[rng() % std::size(codes)];
            s.push_back({code, NewsPayload(rng, code)});
        }
        return s;
    }();
    return stream;
}

void BM_NewsStream(benchmark::State& state) { qc::bench::ReplayInFreshContexts(state, NewsStream()); }
BENCHMARK(BM_NewsStream)->Unit(benchmark::kMillisecond);

}  // namespace
