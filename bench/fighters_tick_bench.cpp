// The fighters' share of a battle tick with 500 fighters whose every mark and floating
// text runs, followed by the tick's finish (display list, change flags, the result check
// a life change asks for). Goal: under 0.5 ms a tick on one core.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/record/jq_fight.h"
#include "battle/rules/fighters_tick.h"

namespace {

void Restart(qc::Human& h) {
    h.DamageNumberTicks = h.StateMark2 = h.MarkTimerA = h.MarkTimerB = h.MarkTimerC = 1;
    h.LongMarkTimer = h.SkillMark2Ticks = h.CaptionShown = 1;
    h.MissShown = h.InnerArtShown = h.DualShown = h.UltimateShown = h.ArtHitShown = 1;
    h.LastDamage = 17;
}

void BM_FightersTick500(benchmark::State& state) {
    auto f = std::make_unique<qc::TJq_Fight>();
    f->Side1Count = f->Side2Count = 250;
    f->ActiveSlots = 250;
    for (int i = 0; i < 250; ++i)
        for (int side = 1; side <= 2; ++side) {
            qc::Human& h = f->Side(side, i);
            h.Present = 1;
            h.FighterId = side == 1 ? 1000 + i : 100000000 + i * 100000 + 7;
            h.Camp = static_cast<uint8_t>(side);
            h.Life = 100;
            h.PetNpcId = 3;
            h.PetLife = 1;
        }
    int tick = 0;
    for (auto _ : state) {
        if (++tick % 20 == 0)
            for (int i = 0; i < 250; ++i) Restart(f->S1(i)), Restart(f->S2(i));
        qc::AdvanceFighterCounters(*f);
        f->ResultCheckDue = 1;
        f->ResultCheckRequested = 1;
        benchmark::DoNotOptimize(qc::FinishFightersTick(*f));
    }
}
BENCHMARK(BM_FightersTick500)->Unit(benchmark::kMicrosecond);

}  // namespace
