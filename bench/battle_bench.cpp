// The battle's per-frame run with 500 display entries (250 fighters a side, the display
// list rebuilt as after a message) and a stream of 10,000 battle messages (rosters of 20
// fighters and change-only messages) replayed through the receiver. Goal: the frame under
// 1 ms on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/link/battle_receiver.h"
#include "battle/rules/battle_grid.h"
#include "battle/battle_module.h"

namespace {

// Puts a filled battle behind the global battle pointer and times two loads on it: the frame run
// and the message receiver. Setup order matters: the service is owned and fight mode entered
// before the fight is fetched, the map size is set before the grid is laid out, and the slot count
// is updated once the fighters are present. The fight pointer is borrowed from jq.
struct BenchBattle {
    BenchBattle() {
        context.battle.Own(std::make_unique<qc::JqBattleService>());
        jq.BattleType = 4;
        jq.EnterFightMode();
        f = jq.Fight();
        f->MapWidth = 800;
        f->MapHeight = 4000;
        qc::LayoutFightGrid(*f);
        for (int i = 0; i < 250; ++i) {
            f->S1(i).Present = f->S2(i).Present = 1;
            f->S1(i).FighterId = 1000 + i;
            f->S2(i).FighterId = 100000000 + i * 100000 + 7;
        }
        qc::UpdateFighterSlotCount(*f);
    }
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    qc::TJq jq;
    qc::ScopedGlobal<qc::TJq*> useJq{qc::Jq(), &jq};
    qc::TJq_Fight* f = nullptr;
};

void BM_BattleFrame500Entries(benchmark::State& state) {
    BenchBattle b;
    for (auto _ : state) {
        // The flag is set before every frame so that each one pays for rebuilding the list.
        b.f->DisplayListDirty = 1;
        qc::RunBattleFrame(b.jq, *b.f);
        benchmark::DoNotOptimize(b.f->Display(499).FighterId);
    }
}
BENCHMARK(BM_BattleFrame500Entries);

std::string BenchRoster(int base) {
    std::string s(2, '\0');
    s[0] = 20;
    for (int k = 0; k < 20; ++k) {
        // The index wraps at 250: base 240 covers 240 to 249, then 0 to 9. These ids end in 9 and
        // those of BenchBattle in 7, so a roster never repeats an id from the setup.
        const int32_t id = 100000000 + ((base + k) % 250) * 100000 + 9;
        std::string e(26, '\0');
        for (int i = 0; i < 4; ++i) e[size_t(i)] = static_cast<char>(id >> (8 * i));
        e[4] = 2, e[5] = static_cast<char>(5 + k), e[6] = static_cast<char>(9), e[8] = 50;
        s += e;
    }
    return s;
}

void BM_BattleReplay10000Messages(benchmark::State& state) {
    std::vector<std::pair<uint8_t, std::string>> stream;
    for (int i = 0; i < 10000; ++i) {
        if (i % 10 == 0)
            stream.emplace_back(220, BenchRoster(i));
        else
            stream.emplace_back(static_cast<uint8_t>(i % 2 ? 218 : 253), std::string(12, '\x01'));
    }
    for (auto _ : state) {
        // A new battle for each replay keeps one pass from inheriting the fighters of the last;
        // its setup is part of the measured time.
        BenchBattle b;
        for (const auto& [code, payload] : stream) qc::HandleFightPacket(code, payload);
        benchmark::DoNotOptimize(b.f->ActiveSlots);
    }
}
BENCHMARK(BM_BattleReplay10000Messages)->Unit(benchmark::kMillisecond);

}  // namespace
