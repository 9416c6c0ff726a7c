// The per-frame cost of characters with company: 300 visible characters, each with an
// escort cart, a bodyguard, a led horse and a pet, walking and re-targeted in turn (six a
// frame, so follower places are searched too), updated and put into the draw list.
// Goal: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "base/game_tick.h"
#include "open_world.h"

namespace {

using World = qc::bench::OpenWorld;

void BM_ThreeHundredCharactersWithCartGuardHorseAndPet(benchmark::State& state) {
    World w;
    std::mt19937 rng(11);
    uint32_t now = 500000;
    qc::SetTickNow(now);
    std::vector<qc::Tqo_Man*> all;
    for (int32_t id = 1; id <= 300; ++id) {
        qc::Tqo_Man& m = *w.men->GetMan(w.men->AddMan(id));
        m.MapId = 1;
        m.PlaceAt(static_cast<int32_t>(rng() % 800), static_cast<int32_t>(rng() % 600), 0);
        m.AttachEscortCart(47037);
        m.AttachBodyguard(43001, "guard");
        m.MountHorse(1);
        m.AttachPet(52003, "pet");
        m.WalkTo(static_cast<int32_t>(rng() % 800), static_cast<int32_t>(rng() % 600));
        all.push_back(&m);
    }
    w.men->OwnAvatarId = 1;
    size_t next = 0;
    for (auto _ : state) {
        now += 20;
        qc::SetTickNow(now);
        for (int k = 0; k < 6; ++k, next = (next + 1) % all.size())
            all[next]->WalkTo(static_cast<int32_t>(rng() % 800), static_cast<int32_t>(rng() % 600));
        w.men->RunFrames();
        w.camera->ClearDrawList();
        w.men->AddVisibleToDrawList(0, 0);
        w.camera->SortDrawList();
        benchmark::DoNotOptimize(w.camera->DrawCount);
    }
    qc::ClearTickNow();
}
BENCHMARK(BM_ThreeHundredCharactersWithCartGuardHorseAndPet)->Unit(benchmark::kMicrosecond);

}  // namespace
