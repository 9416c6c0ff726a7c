// One drawn frame of the catch-fish game (the rules' step and the whole picture) with a
// full pond: ten common fish, five rare ones, falling fish, the net animations shown.
// Goal: under 1 ms. Reference: a plain 800 x 600 copy (memcpy) of the work picture.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "base/globals.h"
#include "demo_arcade.h"
#include "engine/archive/data_root.h"
#include "games/arcade/vy_catchfish.h"
#include "platform/clock.h"
#include "support/temp_dir.h"

namespace {

using namespace qc;

void BM_CatchFishFrame(benchmark::State& state) {
    test::TempDir dir;
    SetDataRoots(dir.path(), dir.path());
    std::string error;
    if (!demo::WriteDemoArcade(dir.path(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    clock.SetMs(1000);
    TVy_CatchFishHandle game;
    TVy_FishSprite fish;
    fish.alive = 1;
    fish.interval = 40;
    for (int i = 0; i < 10; ++i) {
        fish.x = 60 + 60 * i, fish.y = 330 + 10 * i, fish.direction = i % 4;
        fish.picture = game.CommonFishPicture();
        game.commonFish.push_back(fish);
    }
    game.commonLive = 10;
    for (int i = 0; i < 5; ++i) {
        fish.x = 100 + 110 * i, fish.y = 400, fish.direction = (i + 1) % 4;
        fish.picture = game.RareFishPicture();
        game.rareFish.push_back(fish);
    }
    game.rareLive = 5;
    for (int i = 0; i < 4; ++i) {
        fish.x = 234 + 100 * i, fish.y = 280, fish.lane = i, fish.interval = 1000000;
        fish.picture = game.FarFishPicture();
        game.farFish.push_back(fish);
    }
    game.farLive = 4;
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    // A throw under way: the hand and the net cast are shown.
    game.gauge = 22;
    game.MouseUp(0, 0, 300, 400);
    for (auto _ : state) {
        clock.AdvanceMs(20);
        game.startMs = static_cast<uint32_t>(clock.MonotonicMs());
        game.held = true;
        game.Draw(work, 400, 300);
        benchmark::DoNotOptimize(work.Pixels());
    }
}
BENCHMARK(BM_CatchFishFrame)->Unit(benchmark::kMicrosecond);

void BM_WorkPictureCopy(benchmark::State& state) {
    Tqo_PlainPic a, b;
    a.SetSize(800, 600);
    b.SetSize(800, 600);
    for (auto _ : state) {
        std::memcpy(b.Pixels(), a.Pixels(), 800 * 600 * 2);
        benchmark::DoNotOptimize(b.Pixels());
    }
}
BENCHMARK(BM_WorkPictureCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
