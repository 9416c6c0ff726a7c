// One drawn frame of the catch-fish game (the rules' step and the whole picture) with a
// full pond: ten common fish, five rare ones, falling fish, the net animations shown.
// One tick of every other arcade game on the demo pictures (its step and its whole
// picture, a press now and then), the jigsaw with 100 pieces, the falling fruit with all
// 20 slots falling, the fire toad's grid test over the whole field, and the chain scan of
// two full falling-ball boards. Goals: a game's tick under 1 ms, the chain scan under
// 0.1 ms. Reference: a plain 800 x 600 copy (memcpy) of the work picture.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "base/globals.h"
#include "demo_arcade.h"
#include "demo_arcade_games.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "games/arcade/arcade_games.h"
#include "games/arcade/mav_jigsaw.h"
#include "games/arcade/vy_firetoad.h"
#include "games/arcade/yx_fruit.h"
#include "games/arcade/zv_magicball_rules.h"
#include "support/test_client.h"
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

// The demo's arcade pictures, written once for all the benchmarks below.
const std::filesystem::path& ArcadeBenchData() {
    static test::TempDir dir;
    static const bool written = [] {
        std::string error;
        return demo::WriteDemoArcade(dir.path(), error) && demo::WriteDemoArcadeGames(dir.path(), error);
    }();
    (void)written;
    return dir.path();
}

// A game's world for the benchmarks: the demo pictures, a client, a stepped clock.
struct ArcadeBenchWorld {
    ArcadeBenchWorld() {
        SetDataRoots(ArcadeBenchData(), ArcadeBenchData());
        clock.SetMs(9000000);
        SetTickNow(9000000);
        work.SetSize(800, 600);
    }
    ~ArcadeBenchWorld() { ClearTickNow(); }
    void Tick() {
        clock.AdvanceMs(20);
        SetTickNow(static_cast<uint32_t>(clock.MonotonicMs()));
    }
    test::TestClient client;
    platform::ManualClock clock;
    platform::ScopedClock scoped{clock};
    ScopedRandom seeded{94};
    Tqo_PlainPic work;
};

// One tick of the game of the kind `state.range(0)`: a press and release every 25 ticks,
// the step and the drawing. The game is made anew every 1,500 ticks (30 s of play), so
// the ticks measured are mostly of a game in play.
void BM_ArcadeGameTick(benchmark::State& state) {
    ArcadeBenchWorld world;
    const auto kind = static_cast<int32_t>(state.range(0));
    std::unique_ptr<SmallGame> game = CreateArcadeGame(kind);
    if (!game) {
        state.SkipWithError("the kind makes no game");
        return;
    }
    int64_t ticks = 0;
    for (auto _ : state) {
        if (++ticks % 1500 == 0) {
            state.PauseTiming();
            game = CreateArcadeGame(kind);
            state.ResumeTiming();
        }
        world.Tick();
        const auto x = static_cast<int32_t>(120 + (ticks * 37) % 560), y = static_cast<int32_t>(60 + (ticks * 53) % 400);
        if (ticks % 25 == 0) game->MouseDown(0, 0, x, y);
        if (ticks % 25 == 3) game->MouseUp(0, 0, x, y);
        game->Run(x, y);
        game->Draw(world.work, x, y);
        benchmark::DoNotOptimize(world.work.Pixels());
    }
}
BENCHMARK(BM_ArcadeGameTick)
    ->ArgName("kind")
    ->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Arg(9)->Arg(12)->Arg(13)->Arg(14)->Arg(15)
    ->Arg(16)->Arg(20)->Arg(24)->Arg(27)->Arg(28)->Arg(32)->Arg(33)->Arg(47)->Arg(60)
    ->Unit(benchmark::kMicrosecond);

// The jigsaw's third picture of the first variant: 100 pieces, half of them on the board,
// half in the tray; its tick and its grid lines.
void BM_JigsawHundredPieces(benchmark::State& state) {
    ArcadeBenchWorld world;
    TMav_Jigsaw game(24);
    game.pictureNo = 3;
    game.LoadPicture();
    game.Shuffle();
    if (game.pieceCount != 100) {
        state.SkipWithError("not 100 pieces");
        return;
    }
    for (int32_t j = 0; j < 50; ++j) {
        const int32_t c = j % game.cols, r = j / game.cols;
        const int32_t px = c * game.pieceW + game.pieceW / 2, py = r * game.pieceH + game.pieceH / 2 + 4;
        game.MouseDown(0, 0, 354 + px, py);
        game.MouseUp(0, 0, 34 + px, py);
    }
    for (auto _ : state) {
        world.Tick();
        game.Run(200, 200);
        game.Draw(world.work, 200, 200);
        game.DrawGridLines(world.work);
        benchmark::DoNotOptimize(world.work.Pixels());
    }
}
BENCHMARK(BM_JigsawHundredPieces)->Unit(benchmark::kMicrosecond);

// The falling fruit with all 20 slots falling (refilled every tick).
void BM_FruitTwentySlots(benchmark::State& state) {
    ArcadeBenchWorld world;
    CFruit game;
    int64_t ticks = 0;
    for (auto _ : state) {
        ++ticks;
        for (size_t i = 0; i < game.slots.size(); ++i) {
            TFruitSlot& s = game.slots[i];
            if (s.state == 1) continue;
            s.state = 1, s.kind = static_cast<int32_t>(i % 6);
            s.x = static_cast<int32_t>(100 + 30 * i), s.y = static_cast<int32_t>((ticks * 7 + 20 * i) % 380);
        }
        world.Tick();
        game.Run(400, 300);
        game.Draw(world.work, 400, 300);
        benchmark::DoNotOptimize(world.work.Pixels());
    }
}
BENCHMARK(BM_FruitTwentySlots)->Unit(benchmark::kMicrosecond);

// The fire toad's grid test at every foot point of the field.
void BM_ToadGridTest(benchmark::State& state) {
    for (auto _ : state) {
        int32_t fire = 0;
        for (int32_t y = 0; y < 500; y += 5)
            for (int32_t x = 60; x < 730; x += 5) fire += TVy_FireToadHandle::FootOnFire(x, y) ? 1 : 0;
        benchmark::DoNotOptimize(fire);
    }
}
BENCHMARK(BM_ToadGridTest)->Unit(benchmark::kMicrosecond);

// The chain scan of two full falling-ball boards in which no group is large enough to go:
// every ball of both boards is searched.
void BM_MagicBallChainScan(benchmark::State& state) {
    Tzv_MagicBallRules rules(1000);
    for (auto& p : rules.players)
        for (int32_t r = 0; r < Tzv_MagicBallRules::kRows; ++r)
            for (int32_t c = 0; c < Tzv_MagicBallRules::kColumns; ++c) {
                Tzv_Ball& b = p.board[static_cast<size_t>(r)][static_cast<size_t>(c)];
                b.occupied = b.shown = 1;
                b.colour = static_cast<uint8_t>(1 + (r + 2 * c) % 5);  // no neighbour shares its colour
            }
    for (auto _ : state) {
        rules.CheckChains(0, 2000);
        rules.CheckChains(1, 2000);
        benchmark::DoNotOptimize(rules.players[0].phase);
    }
}
BENCHMARK(BM_MagicBallChainScan)->Unit(benchmark::kMicrosecond);

}  // namespace
