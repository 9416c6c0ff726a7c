// The war-mode receiver (code 252) on a recorded-style stream of 10,000 records: gold,
// life, moves and life changes of fourteen heroes on a war battle. Goal: the whole stream
// under 100 ms on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/globals.h"
#include "battle/battle_module.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/war/war_receiver.h"
#include "battle/war/war_state.h"
#include "core/client_context.h"

namespace {

// Builds 10,000 binary records once, then times passing them one after another to the war packet
// handler against a prepared fight. Each record is a type byte followed by fields that `PutWar`
// appends low byte first, so 1001 in four bytes becomes E9 03 00 00. The fixture's globals must
// stay installed while the handler runs, because it receives only the record.
void PutWar(std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

struct WarBench {
    WarBench() {
        context.battle.Own(std::make_unique<qc::JqBattleService>());
        jq.BattleType = 19;
        jq.EnterFightMode();
        f = jq.Fight();
        f->FightKind = 19;
        f->MapWidth = 800;
        f->MapHeight = 480;
        qc::LayoutFightGrid(*f);
        for (int k = 1; k <= 14; ++k) {
            qc::WarPlayerAt(k).PlayerId = 1000 + k;
            qc::WarPlayerAt(k).HeroIndex = static_cast<uint8_t>(k);
            f->S1(k).Present = 1;
            f->S1(k).FighterId = 1000 + k;
            f->S1(k).Life = f->S1(k).MaxLife = 1000000;
            f->S1(k).CellX = f->S1(k).CellY = static_cast<uint8_t>(10 + k);
        }
        // Heroes sit at indexes 1 to 14, so a count of 15 takes in index 0 as well.
        f->Side1Count = f->ActiveSlots = 15;
        for (int i = 0; i < 10000; ++i) {
            const uint32_t id = 1001 + i % 14;
            std::string m;
            switch (i % 4) {
                case 0: m = "\x0a"; PutWar(m, id, 4); PutWar(m, static_cast<uint32_t>(i), 4); break;
                case 1: m = "\x07"; PutWar(m, id, 4); for (int v = 0; v < 4; ++v) PutWar(m, 1000000, 4); break;
                case 2: m = "\x08"; PutWar(m, id, 4); PutWar(m, 999999, 4); break;
                default: {
                    // Keeps the cell within 11 to 24: id 1002 leaves remainder 8, so c is 19 and
                    // the fields are 19, 19, 19, 20.
                    const uint32_t c = 11 + id % 14;
                    m = "\x16";
                    PutWar(m, id, 4);
                    for (uint32_t v : {c, c, c, c + 1}) PutWar(m, v, 2);
                }
            }
            stream.push_back(m);
        }
    }
    // Runs before any member is destroyed, so the context and the global `Jq` pointer are still in
    // place.
    ~WarBench() { jq.LeaveFightMode(); }
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    qc::TJq jq;
    qc::ScopedGlobal<qc::TJq*> useJq{qc::Jq(), &jq};
    qc::TJq_Fight* f = nullptr;
    std::vector<std::string> stream;
};

void BM_WarModeStream(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    // Built outside the timed loop; fight state carries over from one pass to the next.
    WarBench b;
    for (auto _ : state) {
        for (const std::string& m : b.stream) qc::HandleWarModePacket(m);
        benchmark::DoNotOptimize(b.f->S1(1).Life);
    }
}
BENCHMARK(BM_WarModeStream)->Unit(benchmark::kMillisecond);

}  // namespace
