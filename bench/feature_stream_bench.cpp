// A recorded stream of 100,000 feature messages (codes 169, 151, 183, 184, 188 and 189)
// through the message registry and the second-level handlers' readers: the contest
// handler's results, refused start times and flag-set writers among them. Goal: under
// 100 ms for the stream on one core. The reference copies the same records.
#include <benchmark/benchmark.h>

#include "stream_replay.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "root/composition_root.h"

namespace {

struct FeatureRecord {
    uint8_t code;
    std::string payload;
};

std::string FeaturePayload(std::mt19937& rng, uint8_t code) {
    switch (code) {
        case 169: {
            const uint8_t kinds[] = {3, 4, 12, 39, 151, 208, 14, 99};
            const uint8_t sub = kinds[rng() % std::size(kinds)];
            std::string p(1, static_cast<char>(sub));
            if (sub == 39) {
                double when = 46000.25;
                p.append(reinterpret_cast<const char*>(&when), sizeof when);
            } else if (sub == 151) {
                p += std::string("\x2f\x0a\x00\x01", 4);  // kind 47: server flag 10 on
            } else if (sub == 208) {
                p += std::string("\x07\x00\x00\x00", 4);
            } else {
                p += std::string("\x00\x02", 2);
            }
            return p;
        }
        case 151: return std::string(1, static_cast<char>(rng() % 60)) + "abcdef";
        default: {
            std::string p(4 + rng() % 16, '\0');
            for (char& c : p) c = static_cast<char>(rng());
            return p;
        }
    }
}

const std::vector<FeatureRecord>& FeatureStream() {
    static const std::vector<FeatureRecord> stream = [] {
        const uint8_t codes[] = {169, 169, 169, 151, 183, 184, 188, 189};
        std::mt19937 rng(11);
        std::vector<FeatureRecord> s;
        s.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            const uint8_t code = codes[rng() % std::size(codes)];
            s.push_back({code, FeaturePayload(rng, code)});
        }
        return s;
    }();
    return stream;
}

void BM_FeatureStream(benchmark::State& state) { qc::bench::ReplayInFreshContexts(state, FeatureStream()); }
BENCHMARK(BM_FeatureStream)->Unit(benchmark::kMillisecond);

void BM_FeatureReferenceCopy(benchmark::State& state) { qc::bench::CopyStreamReference(state, FeatureStream()); }
BENCHMARK(BM_FeatureReferenceCopy)->Unit(benchmark::kMillisecond);

}  // namespace
