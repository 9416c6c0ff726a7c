// One drawn game frame, headless, as the main loop draws it: the clear of the 800x600 back
// surface (owed to the ground, which clears only the rows its cells leave bare), the
// tile-map ground with its pieces and objects (the camera pans a pixel a frame), thirty
// figures of a character's size (ten of them walking), the scene's night shade, the open
// inventory with its tooltip, and the presenter's comparison of the finished frame. Goal:
// 0.4 ms of processor time. Beside it, in the same rounds, one plain copy of the frame
// (memcpy of 800x600x2 bytes), so the figure reads as a ratio on a loaded machine. The
// steps also run one by one against the same copy.
// The figures' pictures are flat keyed blocks (the character archives are absent here):
// their cost is the keyed copies every figure's frame takes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/game_tick.h"
#include "engine/picture/locked_view.h"
#include "engine/picture/plain_pic.h"
#include "platform/display.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "support/test_client.h"
#include "ground_data.h"
#include "inventory_scene.h"
#include "side_by_side.h"

namespace {

using namespace qc;

class GameFrameScene {
public:
    GameFrameScene() {
        if (!ground_.LoadGround("9001")) throw std::runtime_error("the map did not load");
        // A figure: a 60 x 100 block with a keyed margin and a keyed stripe.
        figure_.SetSize(60, 100);
        figure_.SetColorKey(0);
        figure_.SetKeyMask(1);
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 60; ++x)
                figure_.Pixels()[y * (figure_.Pitch() / 2) + x] =
                    x < 8 || x >= 52 || y % 9 == 0 ? 0 : static_cast<uint16_t>(0x4208 + x * 33 + y);
        // Night (the scene's level 22 with its blue tint).
        scene_.LightLevel = 22;
        scene_.TintColour = 0x0065;
    }

    // The whole clear, as a frame pays it when its first drawer is not the tile-map ground.
    void Clear() { inventory_.back.Fill(0); }
    // The map with the clear owed to the ground, as the main loop draws the game stage:
    // the ground clears the rows its cells leave bare (none at this camera's offset).
    void Map() {
        ground_.ClearOwed = true;
        SetTickNow(static_cast<uint32_t>(frame_) * 20);
        DrawOnLockedSurface(inventory_.back, [this](Tqo_PlainPic& view) {
            ground_.DrawGround(cameraX_, 4000, view, standing_);
            int32_t drawn = 0;
            for (const int32_t i : standing_) ground_.DrawStandingObject(cameraX_, 4000, i, drawn++, view);
            DrawFigures(view);
            ground_.DrawUpperObjects(view);
            ground_.DrawTopObjects(view);
        });
        ClearTickNow();
    }
    // Floor experiment: the ground with all its objects as one copy of a finished map
    // picture (two, a pixel apart, taken in turn, so every row still changes), then the
    // figures.
    void MapAsOneCopy() {
        if (maps_[0].empty()) {
            for (auto& m : maps_) {
                Map();
                Next();
                m.resize(800 * 600);
                for (int32_t y = 0; y < 600; ++y)
                    std::memcpy(&m[static_cast<size_t>(y) * 800], inventory_.back.Data() + static_cast<size_t>(y) * (inventory_.back.PitchBytes() / 2), 1600);
            }
        }
        const std::vector<uint16_t>& from = maps_[static_cast<size_t>(frame_ % 2)];
        DrawOnLockedSurface(inventory_.back, [&](Tqo_PlainPic& view) {
            for (int32_t y = 0; y < 600; ++y)
                std::memcpy(view.Pixels() + static_cast<size_t>(y) * (view.Pitch() / 2), &from[static_cast<size_t>(y) * 800], 1600);
            DrawFigures(view);
        });
    }
    // The light map is filled each frame before the scene is drawn, then the frame shaded.
    void Shade() {
        scene_.FillLightMap();
        scene_.ShadeScenePicture(inventory_.back);
    }
    void Windows() {
        inventory_.handler.BeginFrameHover();
        inventory_.handler.DrawAll();
    }
    void Present() { display_.Present(inventory_.back.Data(), inventory_.back.PitchBytes()); }
    // The finished frame and a copy of it that differs in the last pixel of every row,
    // presented in turn: every row changed, found at the row's end.
    void PresentChanged() {
        if (changed_.empty()) {
            changed_.resize(800 * 600);
            for (int32_t y = 0; y < 600; ++y) {
                std::memcpy(&changed_[static_cast<size_t>(y) * 800], inventory_.back.Data() + static_cast<size_t>(y) * (inventory_.back.PitchBytes() / 2), 1600);
                changed_[static_cast<size_t>(y) * 800 + 799] ^= 1;
            }
        }
        if (frame_ % 2 == 0) display_.Present(changed_.data(), 1600);
        else Present();
        ++frame_;
    }
    void Next() {
        ++frame_;
        ++cameraX_;
    }
    void Frame() {
        Map();
        Shade();
        Windows();
        Present();
        Next();
    }

private:
    void DrawFigures(Tqo_PlainPic& view) {
        for (int32_t m = 0; m < 30; ++m) {
            const int32_t walk = m < 10 ? frame_ % 97 : 0;
            view.Blit(40 + (m % 10) * 72 + walk, 60 + (m / 10) * 150, figure_, 1);
        }
    }

    // The map's data root comes first: the ground reads its object catalogue when made.
    bench::GroundData& data_ = bench::GroundMapData();
    test::TestClient client_;
    bench::InventoryBenchScene inventory_;
    TRud_Draw ground_;
    Tqo_PlainPic figure_;
    Tqo_SceneCtrl scene_;
    platform::HeadlessDisplay display_;
    std::vector<int32_t> standing_;
    std::vector<uint16_t> changed_;
    std::vector<uint16_t> maps_[2];
    int32_t frame_ = 0, cameraX_ = 4000;
};

struct FrameCopy {
    std::vector<uint16_t> from = std::vector<uint16_t>(800 * 600, 1), to = std::vector<uint16_t>(800 * 600);
    void operator()() {
        std::memcpy(to.data(), from.data(), from.size() * 2);
        benchmark::DoNotOptimize(to.data());
    }
};

template <typename Step>
void Run(benchmark::State& state, Step step) {
    GameFrameScene scene;
    scene.Frame();  // the ground's cells and the presenter's first frame are made once
    FrameCopy copy;
    bench::SideBySide(state, 4, [&] { step(scene); }, copy, bench::ThreadCpuClock{});
}

void GameFrame(benchmark::State& state) {
    Run(state, [](GameFrameScene& s) { s.Frame(); });
}
void GameFrameClear(benchmark::State& state) {
    Run(state, [](GameFrameScene& s) { s.Clear(); });
}
void GameFrameMap(benchmark::State& state) {
    Run(state, [](GameFrameScene& s) {
        s.Map();
        s.Next();
    });
}
// The shade in place, frame after frame: the level keeps pixels inside their range, so
// the work is the same each time.
void GameFrameShade(benchmark::State& state) {
    Run(state, [](GameFrameScene& s) { s.Shade(); });
}
void GameFrameWindows(benchmark::State& state) {
    Run(state, [](GameFrameScene& s) { s.Windows(); });
}
void GameFramePresent(benchmark::State& state) {
    Run(state, [](GameFrameScene& s) { s.PresentChanged(); });
}

// Floor experiments: the frame with one step left out, or the ground and its objects
// replaced by one plain copy of the finished map picture. They show what each step sets
// under the whole frame; none of them is a frame the client draws.
void GameFrameFloorNoShade(benchmark::State& state) {
    Run(state, [](GameFrameScene& s) {
        s.Map();
        s.Windows();
        s.Present();
        s.Next();
    });
}
void GameFrameFloorNoPresent(benchmark::State& state) {
    Run(state, [](GameFrameScene& s) {
        s.Map();
        s.Shade();
        s.Windows();
        s.Next();
    });
}
void GameFrameFloorMapAsOneCopy(benchmark::State& state) {
    Run(state, [](GameFrameScene& s) {
        s.MapAsOneCopy();
        s.Shade();
        s.Windows();
        s.Present();
        s.Next();
    });
}

}  // namespace

BENCHMARK(GameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameClear)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameMap)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameShade)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameWindows)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFramePresent)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameFloorNoShade)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameFloorNoPresent)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameFloorMapAsOneCopy)->UseManualTime()->Unit(benchmark::kMicrosecond);
