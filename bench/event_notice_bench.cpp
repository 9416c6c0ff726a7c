// A recorded stream of 10,000 code-50 (event group) and code-93 (notice and item-effect
// group) records replayed through the message registry with every subsystem's handlers.
// Goal: the whole stream under 50 ms on one core. The reference copies the same records.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "app/client_context.h"
#include "base/diag.h"
#include "engine/tables/timed_effect.h"
#include "root/composition_root.h"
#include "world/qo_role.h"

namespace {

struct EventRecord {
    uint8_t code;
    std::string payload;
};

std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A fixed mix: values, kill rosters, ignored sub-codes, check replies cut short, timed
// effects added and expired, numbered notices, move refusals and kill-board places.
const std::vector<EventRecord>& EventStream() {
    static const std::vector<EventRecord> stream = [] {
        std::mt19937 rng(11);
        std::vector<EventRecord> s;
        s.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            switch (rng() % 8) {
                case 0: s.push_back({50, std::string("\x19", 1) + std::string(2, static_cast<char>(rng()))}); break;
                case 1: s.push_back({50, std::string("\x26", 1) + Le32(rng() % 50) + "\x05\x00" + Le32(rng() % 50) + "\x06\x00"}); break;
                case 2: s.push_back({50, std::string(1, static_cast<char>(126 + rng() % 4))}); break;
                case 3: s.push_back({50, std::string("\x7d", 1) + std::string(1, static_cast<char>(rng() % 3))}); break;
                case 4: {
                    const uint32_t id = 500 + rng() % 60;
                    std::string p("\x02\x02\x02\x01", 4);
                    p += Le32(id) + std::string(1, '\x02') + Le32(5000) + Le32(0) + Le32(1) + Le32(2) + Le32(3);
                    s.push_back({93, p});
                    break;
                }
                case 5: s.push_back({93, std::string("\x02\x02\x03\x01", 4) + Le32(500 + rng() % 60)}); break;
                case 6: s.push_back({93, std::string("\x05", 1) + std::string(1, static_cast<char>(rng() % 250)) + std::string("\x00\x00", 2)}); break;
                default: s.push_back({93, std::string("\x03\x02", 2) + std::string(1, static_cast<char>(rng() % 17))}); break;
            }
        }
        return s;
    }();
    return stream;
}

void BM_EventNoticeReplay(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext scope(context);
    qc::RegisterAllHandlers(context);
    qc::Tqo_Role role;
    qc::TEffectManager effects;
    qc::OwnRole = &role;
    qc::EffectManager = &effects;
    const auto& stream = EventStream();
    for (auto _ : state) {
        for (const EventRecord& r : stream) context.Messages().Dispatch(context, r.code, r.payload);
    }
    qc::OwnRole = nullptr;
    qc::EffectManager = nullptr;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_EventNoticeReplay)->Unit(benchmark::kMillisecond);

void BM_ReferenceCopyEventRecords(benchmark::State& state) {
    const auto& stream = EventStream();
    for (auto _ : state) {
        std::deque<std::string> payloads;
        for (const EventRecord& r : stream) payloads.push_back(r.payload);
        benchmark::DoNotOptimize(payloads.back());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_ReferenceCopyEventRecords)->Unit(benchmark::kMillisecond);

}  // namespace
