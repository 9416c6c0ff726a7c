// A recorded stream of 10,000 characters-in-view records (code 2 and code 6 with 20
// records each, 98 and 64, in turn) replayed through the registry with every subsystem's
// handlers, on a world of its own. Goal: the whole stream under 200 ms on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "root/composition_root.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

namespace {

// Low byte first: Le(300, 2) gives 0x2C, 0x01. n must not exceed 4, since shifting a 32-bit value
// by 32 bits is undefined.
std::string Le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// Returns 96 bytes: a 6-byte head and a 90-byte block. The name follows its length, so id 100 puts
// 4 at offset 5 and P100 from offset 6. Each replace swaps equal lengths, which keeps the block at
// 90 bytes.
std::string Appearance(int32_t id, uint16_t x, uint16_t y) {
    std::string r(90, '\0');
    r.replace(0, 2, Le(x, 2));
    r.replace(2, 2, Le(y, 2));
    r[4] = 3;
    const std::string name = "P" + std::to_string(id);
    r[5] = static_cast<char>(name.size());
    r.replace(6, name.size(), name);
    r[89] = 20;
    return Le(static_cast<uint32_t>(id), 4) + Le(1, 2) + r;
}

// Each round adds four records, so 2,500 rounds end at exactly 10,000. The base id runs from 100
// to 1080 in steps of 20 and starts over after 50 rounds, so the stream reuses 1,000 ids, 100 to
// 1099.
std::vector<std::pair<uint8_t, std::string>> Stream() {
    std::vector<std::pair<uint8_t, std::string>> records;
    for (int n = 0; records.size() < 10000; ++n) {
        const int32_t base = 100 + (n % 50) * 20;
        std::string appear, walk;
        for (int32_t i = 0; i < 20; ++i) {
            appear += Appearance(base + i, static_cast<uint16_t>(100 + i * 10), 200);
            // The first pair repeats the position that the appearance record gave the same id.
            walk += Le(static_cast<uint32_t>(base + i), 4) + Le(100 + i * 10, 2) + Le(200, 2) + Le(300, 2) + Le(250, 2);
        }
        records.emplace_back(2, appear);
        records.emplace_back(6, walk);
        records.emplace_back(98, Le(static_cast<uint32_t>(base), 4));
        std::string player = Le(static_cast<uint32_t>(base + 1), 4) + std::string(60, '\0');
        records.emplace_back(64, player);
    }
    return records;
}

void BM_ReplayTenThousandInViewRecords(benchmark::State& state) {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    qc::RegisterAllHandlers(context);
    const auto records = Stream();
    // A fixed tick gives every iteration the same time; it is cleared after the loop.
    qc::SetTickNow(500000);
    for (auto _ : state) {
        state.PauseTiming();
        // New managers for each iteration keep one replay's characters out of the next; the
        // handlers stay registered in the one context, and the clock is stopped during this setup.
        auto players = std::make_unique<qc::Tqo_PlayerManager>();
        auto men = std::make_unique<qc::Tqo_ManManager>();
        auto camera = std::make_unique<qc::Tqo_MapCtrl>();
        qc::PlayerManager() = players.get();
        qc::ManManager() = men.get();
        qc::MapCtrl() = camera.get();
        state.ResumeTiming();
        for (const auto& [code, payload] : records) context.Messages().Dispatch(context, code, payload);
        state.PauseTiming();
        // The globals are cleared before the managers they point to are freed at the end of the
        // iteration.
        qc::MapCtrl() = nullptr;
        qc::ManManager() = nullptr;
        qc::PlayerManager() = nullptr;
        state.ResumeTiming();
    }
    qc::ClearTickNow();
}
BENCHMARK(BM_ReplayTenThousandInViewRecords)->Unit(benchmark::kMillisecond);

}  // namespace
