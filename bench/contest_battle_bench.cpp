// The battle's reports of code 169 at their largest: a life report of 250 records
// (169/42), a siege list over 1,500 buildings (169/72) and grid marks that sweep 151 x 151
// cells (169/25). Goal: each under 1 ms on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/diag.h"
#include "base/globals.h"
#include "battle/battle_module.h"
#include "battle/jq_main.h"
#include "battle/link/contest_battle_messages.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"

namespace {

// The constructor body runs after all members are initialised, so the global already points at jq
// when fight mode is entered. f is borrowed from jq, and is fetched only after that step.
struct ContestBench {
    ContestBench() {
        context.battle.Own(std::make_unique<qc::JqBattleService>());
        jq.BattleType = 4;
        jq.EnterFightMode();
        f = jq.Fight();
        for (int i = 0; i < 250; ++i) {
            f->S2(i).Present = 1;
            f->S2(i).CharId = 7;
            f->S2(i).Life = 1000000;
            // The id combines the slot and the character: slot 2 gives 100200007, whose last five
            // digits are the CharId 7. The life report builds its ids by the same formula, so each
            // record names a fighter set up here.
            f->S2(i).FighterId = 100000000 + i * 100000 + 7;
        }
        f->Side2Count = 250;
        f->StructureCount = 1500;
        for (int n = 0; n < 1500; ++n) f->Structure(n).Piece = static_cast<uint16_t>(n % 60000);
    }
    void Run(void (*handler)(qc::ClientContext&, qc::PayloadReader&), const std::string& payload) {
        // A new reader for each run, so every pass reads the payload from its first byte.
        qc::PayloadReader r(payload);
        handler(context, r);
    }
    // Appends the low n bytes of v, lowest first. n must not exceed 4, or the shift would reach
    // the width of v.
    static void Put(std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    }
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    qc::TJq jq;
    qc::ScopedGlobal<qc::TJq*> useJq{qc::Jq(), &jq};
    qc::TJq_Fight* f = nullptr;
};

void BM_LifeReport250(benchmark::State& state) {
    ContestBench b;
    std::string p(1, static_cast<char>(42));
    for (int i = 0; i < 250; ++i) {
        ContestBench::Put(p, 100000000 + i * 100000 + 7, 4);
        // One less than the life the constructor gives each fighter.
        ContestBench::Put(p, 999999, 4);
    }
    for (auto _ : state) b.Run(qc::HandleFighterUpdate, p);
}
BENCHMARK(BM_LifeReport250);

void BM_SiegeList1500(benchmark::State& state) {
    ContestBench b;
    // Braces make a string of two bytes, 72 and 1; parentheses would make 72 copies of the byte 1.
    std::string p{static_cast<char>(72), 1};
    for (int n = 0; n < 1500; n += 10) {
        // Every tenth building is listed, 150 in all. Building 10 becomes 201000010, its number
        // standing both in the hundred-thousands and in the last digits, where it equals the Piece
        // set in the constructor.
        ContestBench::Put(p, 200000000 + n * 100000 + n, 4);
        ContestBench::Put(p, 20, 4);
    }
    for (auto _ : state) b.Run(qc::HandleBattleGridMessage, p);
}
BENCHMARK(BM_SiegeList1500);

void BM_GridMarksSweep(benchmark::State& state) {
    ContestBench b;
    std::string p(1, static_cast<char>(25));
    // Packs two words into one value, the low one written first: e = 1 gives 0A 00 0C 00. The last
    // mark is 110 and 132.
    for (int e = 0; e < 12; ++e) ContestBench::Put(p, static_cast<uint32_t>(e * 10) | static_cast<uint32_t>(e * 12) << 16, 4);
    for (auto _ : state) b.Run(qc::HandleBattleGridMessage, p);
}
BENCHMARK(BM_GridMarksSweep);

}  // namespace
