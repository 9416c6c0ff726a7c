// One frame of the shark race (a step of the rules and the whole picture) with five sharks
// racing over the wrapping deep-water layer, and one frame of the sprite unit's movements;
// one frame of the shark training with all 40 bombs drifting.
// Goals: a race frame with five sharks and three layers under 1 ms; a training frame with
// 40 bombs under 0.5 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "games/sharks/lix_shark_race.h"
#include "games/sharks/lix_train_shark.h"
#include "platform/clock.h"

namespace {

using namespace qc;

// A keyed strip of `frames` frames filled with a pattern, its pixels kept by the caller.
std::unique_ptr<Tqo_Mem8bit> RaceBenchStrip(std::vector<uint16_t>& pixels, int32_t w, int32_t h, int32_t frames) {
    pixels.assign(static_cast<std::size_t>(w) * frames * h, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>((i % 7) == 0 ? 0 : 0x1234 + i % 97);
    auto p = std::make_unique<Tqo_Mem8bit>();
    p->AttachPixels(pixels.data(), w * frames, h, w * frames * 2);
    p->SetKeyMask(1);
    p->SetColorKey(0);
    return p;
}

ByteString RaceBenchDouble(double v) {
    ByteString b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}

void BM_SharkRaceFrame(benchmark::State& state) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    clock.SetMs(1000);
    TLix_SharkRace race;
    ByteString start{'\x01', '\x01', '\x03'};
    ByteString positions;
    for (int i = 0; i < 5; ++i) {
        start += ByteString{static_cast<char>(i + 1), static_cast<char>(10 + i), 0, 0, 0, static_cast<char>(1 + i % 4)};
        start += RaceBenchDouble(40 + i);
        positions += ByteString{static_cast<char>(10 + i), 0, 0, 0} + RaceBenchDouble(40 + 3 * i) +
                     ByteString{'\x01', static_cast<char>(20 * i), 0};
    }
    race.HandleMessage(28, start);
    race.HandleMessage(32, positions);
    std::vector<std::vector<uint16_t>> keep(8);
    for (int i = 0; i < 5; ++i) race.Sharks[i]->Picture = RaceBenchStrip(keep[i], 123, 50, 8);
    race.Backgrounds[1]->Picture = RaceBenchStrip(keep[5], 630, 470, 3);
    race.FramePicture = RaceBenchStrip(keep[6], 630, 470, 1);
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    for (auto _ : state) {
        clock.AdvanceMs(31);
        race.Tick();
        race.Paint(work);
        benchmark::DoNotOptimize(work.Pixels());
    }
}
BENCHMARK(BM_SharkRaceFrame)->Unit(benchmark::kMicrosecond);

// The training's frame without its random launches: every bomb drifts, and one that left
// the water starts again at the left edge; the shark follows the mouse.
void BM_SharkTrainingFrame(benchmark::State& state) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    clock.SetMs(1000);
    TLix_TrainShark game;
    std::vector<std::vector<uint16_t>> keep(TLix_TrainShark::kBombs + 3);
    game.Background->Picture = RaceBenchStrip(keep[0], 630, 470, 3);
    game.Shark->Picture = RaceBenchStrip(keep[1], 123, 50, 8);
    game.FramePicture = RaceBenchStrip(keep[2], 630, 470, 1);
    for (int i = 0; i < TLix_TrainShark::kBombs; ++i) {
        game.Bombs[i]->Picture = RaceBenchStrip(keep[static_cast<std::size_t>(i + 3)], 28, 25, 1);
        game.Bombs[i]->MoveTo(game.Left + 15 * i, 45 + 8 * i, 3);
    }
    game.MouseMove(0, 400, 300);
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    for (auto _ : state) {
        clock.AdvanceMs(20);
        game.Background->Tick();
        game.Shark->Tick();
        for (int i = 0; i < TLix_TrainShark::kBombs; ++i) {
            TLix_GameUnit& bomb = *game.Bombs[i];
            if (!bomb.Visible) bomb.MoveTo(game.Left, 45 + 8 * i, 3);
            bomb.Tick();
        }
        game.Paint(work);
        benchmark::DoNotOptimize(work.Pixels());
    }
}
BENCHMARK(BM_SharkTrainingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
