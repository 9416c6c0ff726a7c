// The battle command bar's per-tick work: the move planning of 250 side-2 fighters in one
// tick (goal: under 2 ms), beside the reachable-cell pass alone that every plan starts
// with; and the target flags over 500 display entries (goal: under 0.1 ms), beside a
// plain pass that reads the same cell marks.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/random.h"
#include "battle/ai/fight_ai.h"
#include "battle/ai/npc_actions.h"
#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/action_gauge.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/command_bar.h"
#include "engine/tables/npc_table.h"

namespace {

class BarBenchHost : public qc::FightAiHost {
public:
    qc::RandomSource random{777};
    qc::NpcRd npc;
    int32_t Random(int32_t k) override { return random.Next(k); }
    void SendFightCommand(uint8_t, uint8_t, int32_t) override {}
    const qc::NpcRd& NpcRecord(int32_t) override { return npc; }
    bool IsInSafeZone(qc::TJq_Fight&, int32_t) override { return false; }
};

std::unique_ptr<qc::TJq_Fight> BarBenchBattle() {
    auto f = std::make_unique<qc::TJq_Fight>();
    f->NpcHost = 1;
    f->FightKind = 4;
    f->GridSize = 120;
    for (int32_t y = 0; y <= f->GridSize; ++y)
        for (int32_t x = 0; x <= f->GridSize; ++x) f->Flags(x, y) = qc::CellFlagWord{1, 0, 0, 1};
    for (int32_t i = 0; i < qc::TJq_Fight::kSideSlots; ++i) {
        qc::Human& a = f->S1(i);
        a.Present = 1, a.Camp = 1, a.FighterId = 1000 + i, a.LinkedIndex = -1;
        a.CellX = static_cast<uint8_t>(4 * (i % 25)), a.CellY = static_cast<uint8_t>(4 * (i / 25));
        a.FootShape = static_cast<uint8_t>(i % 2);
        qc::Human& b = f->S2(i);
        b.Present = 1, b.Arrived = 1, b.Camp = 2, b.CharId = 30000, b.LinkedIndex = -1, b.TargetIndex = -1;
        b.FighterId = 100000000 + i * 100000 + 30000, b.MoveRange = 3;
        b.CellX = static_cast<uint8_t>(2 + 4 * (i % 25)), b.CellY = static_cast<uint8_t>(60 + 4 * (i / 25));
    }
    qc::UpdateFighterSlotCount(*f);
    qc::BuildFighterDisplayList(*f);
    for (int32_t x = 0; x <= f->GridSize; x += 3)
        for (int32_t y = 0; y <= f->GridSize; y += 2) f->Cell(x, y).AreaMark = 1;
    return f;
}

void BM_PlanNpcMove250(benchmark::State& state) {
    auto f = BarBenchBattle();
    BarBenchHost host;
    host.npc.Bytes[qc::kNpcRatingAt + 2] = 0x10;  // a strong NPC: no random tries
    for (auto _ : state) {
        for (int32_t i = 0; i < qc::TJq_Fight::kSideSlots; ++i) {
            qc::Human& b = f->S2(i);
            b.Arrived = 1;
            // Back and forth between two cells, so the footprints stay balanced.
            const int32_t home = 60 + 4 * (i / 25);
            qc::PlanNpcMove(*f, i, b.CellY == home ? home + 2 : home, b.CellX, host);
        }
    }
}
BENCHMARK(BM_PlanNpcMove250);

void BM_ReachablePass250Reference(benchmark::State& state) {
    auto f = BarBenchBattle();
    for (auto _ : state)
        for (int32_t i = 0; i < qc::TJq_Fight::kSideSlots; ++i) {
            const qc::Human& b = f->S2(i);
            qc::ComputeReachableCells(*f, b.CellY, b.CellX, b.Camp, 0, b.MoveRange);
        }
}
BENCHMARK(BM_ReachablePass250Reference);

void BM_UpdateTargetFlags500(benchmark::State& state) {
    auto f = BarBenchBattle();
    for (auto _ : state) {
        qc::UpdateTargetFlags(*f);
        benchmark::DoNotOptimize(f->Display(0).InTargetArea);
    }
}
BENCHMARK(BM_UpdateTargetFlags500);

void BM_AreaMarkPass500Reference(benchmark::State& state) {
    auto f = BarBenchBattle();
    for (auto _ : state) {
        int32_t marked = 0;
        for (int32_t e = 0; e < qc::TJq_Fight::kDisplaySlots; ++e) {
            const qc::Human& h = f->Display(e);
            marked += f->Cell(h.CellX, h.CellY).AreaMark;
        }
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_AreaMarkPass500Reference);

}  // namespace
