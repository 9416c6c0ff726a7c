// One thinking pass of the fight AI over 250 side-2 fighters facing 250 side-1 fighters
// (the goal is under 1 ms), every fighter with a full gauge so each one that the tick's
// share lets think goes through the roll, the target scan and the action; beside it a
// plain nearest-enemy scan of every side-2 fighter over the same display list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "base/random.h"
#include "battle/ai/fight_ai.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "engine/tables/npc_table.h"

namespace {

// Measures one decision pass of the side-2 fighters on a crowded battlefield, next to a bare
// distance scan over the same layout. The host answers the AI's questions with constants or seeded
// rolls and discards its commands, moves and animations, so their cost stays out of the result.
// Each benchmark builds its own battle, and the AI one restores the fighters' readiness before
// every pass with the clock stopped.
class BenchAiHost : public qc::FightAiHost {
public:
    qc::RandomSource random{12345};
    qc::NpcRd npc;
    int32_t Random(int32_t k) override { return random.Next(k); }
    void SendFightCommand(uint8_t, uint8_t, int32_t) override {}
    void AddNote(const qc::ByteString&) override {}
    const qc::NpcRd& NpcRecord(int32_t) override { return npc; }
    int32_t SceneMapNumber() override { return 0; }
    int32_t GetMoveNumberForLevel(int32_t, int32_t) override { return 1; }
    // The comma expression sets both outputs and then yields its last operand, true, so every art
    // lookup succeeds with flag 1 and kind 0.
    bool ArtAttributeBytes(int32_t, uint8_t& flag, uint8_t& kind) override { return flag = 1, kind = 0, true; }
    void StartMoveAnimation(int32_t, int32_t) override {}
    bool IsInSafeZone(qc::TJq_Fight&, int32_t) override { return false; }
    void PrepareFighterMove(qc::TJq_Fight&, int32_t) override {}
    void MoveFighterToCell(qc::TJq_Fight&, int32_t, uint8_t, uint8_t) override {}
};

// Lays each side out in rows of 50, side 2 ten rows below side 1: slot 123 lands on (23, 2) and
// (23, 12). Side-2 ids combine slot and CharId, so slot 7 gets 100,730,000.
std::unique_ptr<qc::TJq_Fight> BenchBattle() {
    auto f = std::make_unique<qc::TJq_Fight>();
    f->NpcHost = 1;
    f->FightKind = 4;
    for (int32_t i = 0; i < qc::TJq_Fight::kSideSlots; ++i) {
        qc::Human& a = f->S1(i);
        a.Present = 1, a.Camp = 1, a.Life = a.MaxLife = 100, a.FighterId = 1000 + i;
        a.CellX = static_cast<uint8_t>(i % 50), a.CellY = static_cast<uint8_t>(i / 50);
        qc::Human& b = f->S2(i);
        b.Present = 1, b.Arrived = 1, b.Camp = 2, b.Life = b.MaxLife = 100, b.CharId = 30000;
        b.FighterId = 100000000 + i * 100000 + 30000, b.TargetIndex = -1, b.MoveRange = 3;
        b.CellX = static_cast<uint8_t>(i % 50), b.CellY = static_cast<uint8_t>(10 + i / 50);
        qc::InitFighterAi(*f, i);
        qc::CopyAiRow(*f, i);
    }
    // The slot count and display list come after the loop so that they cover the filled slots; the
    // reference scan walks that list.
    qc::UpdateFighterSlotCount(*f);
    qc::BuildFighterDisplayList(*f);
    return f;
}

void BM_FightAiPass250(benchmark::State& state) {
    auto f = BenchBattle();
    BenchAiHost host;
    // The number is stored low byte first: 179 + 4 * 256 = 1203.
    host.npc.Bytes[123] = 0xB3;  // first art 1203
    host.npc.Bytes[124] = 0x04;
    for (auto _ : state) {
        // A pass can change these three fields, so they are set again outside the timed part.
        // Other battle state and the random sequence carry over between passes.
        state.PauseTiming();
        for (int32_t i = 0; i < qc::TJq_Fight::kSideSlots; ++i) {
            qc::Human& b = f->S2(i);
            b.Gauge = 43, b.ActionState = 0, b.TargetIndex = -1;
        }
        state.ResumeTiming();
        qc::RunSide2Thinking(*f, host);
    }
}
BENCHMARK(BM_FightAiPass250);

void BM_NearestEnemyScanReference(benchmark::State& state) {
    auto f = BenchBattle();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = 0; i < qc::TJq_Fight::kSideSlots; ++i) {
            const qc::Human& h = f->S2(i);
            // This start value exceeds any distance between byte-sized cells, which is at most
            // 510, so the first enemy found replaces it.
            int32_t best = 1 << 30;
            for (int32_t e = 0; e < f->Side1Count + f->Side2Count; ++e) {
                const qc::Human& c = f->Display(e);
                if (c.Camp == h.Camp) continue;
                best = std::min(best, std::abs(c.CellX - h.CellX) + std::abs(c.CellY - h.CellY));
            }
            // With 250 slots a side, rows 10 to 14 lie 6 to 10 cells from row 4, giving 50 * (6 +
            // 7 + 8 + 9 + 10) = 2,000.
            sum += best;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NearestEnemyScanReference);

}  // namespace
