// The scene's per-frame light and weather: shading the drawn 800 x 600 scene through the
// light map (goal under 1.5 ms), moving 700 snow elements (goal under 0.5 ms), the place
// name of every map id (goal under 5 ms for all 65,536), and the glow, aura and flash
// clocks of 300 characters in one frame (goal under 1 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/game_tick.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "scene/weather.h"
#include "support/test_client.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace {

void ShadeScene(benchmark::State& state) {
    qc::test::TestClient client;
    qc::Tqo_SceneCtrl scene;
    qc::platform::Surface surface(800, 600);
    surface.Fill(0x7BEF);
    scene.LightLevel = 22;
    scene.TintColour = 0x0065;
    for (auto _ : state) {
        scene.FillLightMap();
        scene.ShadeScenePicture(surface);
        benchmark::ClobberMemory();
    }
}

void MoveSnow(benchmark::State& state) {
    qc::test::TestClient client;
    qc::SetTickNow(100000);
    qc::TB_WeatherManager snow;
    snow.SetWeather(1, 3);
    uint32_t now = 100000;
    for (auto _ : state) {
        now += 20;
        snow.MoveElements(qc::WeatherCamera{1000, 1000}, now);
        benchmark::DoNotOptimize(snow.Elements.data());
    }
    qc::ClearTickNow();
}

void PlaceNamesOfAllIds(benchmark::State& state) {
    for (auto _ : state) {
        size_t bytes = 0;
        for (uint32_t id = 0; id <= 65535; ++id) bytes += qc::Tqo_SceneCtrl::GetPlaceName(static_cast<uint16_t>(id)).size();
        benchmark::DoNotOptimize(bytes);
    }
}

// 300 characters in glowing gear with an aura and two flash places on: every clock steps.
void CharacterClocks(benchmark::State& state) {
    qc::test::TestClient client;
    std::vector<std::unique_ptr<qc::Tqo_Man>> men;
    for (int i = 0; i < 300; ++i) {
        men.push_back(std::make_unique<qc::Tqo_Man>());
        men.back()->WornItems[0].ItemId = 12020;
        qc::SetFlashPlace(*men.back(), 2, true);
        qc::SetFlashPlace(*men.back(), 7, true);
    }
    uint32_t now = 100000;
    for (auto _ : state) {
        now += 101;
        qc::SetTickNow(now);
        for (auto& man : men) qc::UpdateGlow(*man);
        benchmark::DoNotOptimize(men.front()->Extras->GlowFrameA);
    }
    qc::ClearTickNow();
}

}  // namespace

BENCHMARK(ShadeScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveSnow)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlaceNamesOfAllIds)->Unit(benchmark::kMillisecond);
BENCHMARK(CharacterClocks)->Unit(benchmark::kMicrosecond);
