// The item and system-bar costs of the game stage: removing a used-up tool from the
// shortcut bar when all 50 pages hold it (goal: under 0.2 ms), 1,000 queued map-event
// effects that end at once run through (goal: under 5 ms), and the six system buttons
// with the open system menu drawn for one frame with their hit tests (goal: under
// 0.1 ms). Pictures of the menu archive are absent here, so the draw numbers are the
// windows' own work.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "core/client_context.h"
#include "core/game_set.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "ui/menu_handler.h"
#include "windows/qo_sysbutton.h"
#include "windows/qo_sysform.h"
#include "world/qo_role.h"

namespace {

using namespace qc;

constexpr uint16_t kTool = 45100;

void BM_RemoveFromShortcutBarOverFiftyPages(benchmark::State& state) {
    Tqo_Role role;
    Tqo_GameSet set;
    OwnRole() = &role;
    GameSet() = &set;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& page : set.ShortcutBar)
            for (auto& place : page) place = Tqo_GameSet::ShortcutPlace{kTool, 0, 1, 1, 0, 1, 0};
        set.CurrentBarPage = 2;
        state.ResumeTiming();
        role.RemoveFromShortcutBar(kTool, 400);
        benchmark::DoNotOptimize(set.ShortcutBar);
    }
    OwnRole() = nullptr;
    GameSet() = nullptr;
}
BENCHMARK(BM_RemoveFromShortcutBarOverFiftyPages)->Unit(benchmark::kMicrosecond);

void BM_ThousandQueuedEffectsRunThrough(benchmark::State& state) {
    auto scene = std::make_unique<Tqo_SceneCtrl>();
    SceneCtrl() = scene.get();
    const TTouchRecord npc{TTouchRecord::Npc, 2, 2, "npc"};
    // Kinds that end at once without a window: stored-only, an empty list, an event jump
    // without a package.
    constexpr std::array<int32_t, 3> kKinds{36, 16, 11};
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) scene->QueueEffect(npc).Kind = kKinds[static_cast<size_t>(i) % kKinds.size()];
        state.ResumeTiming();
        while (!scene->Effects.empty()) scene->RunEffect();
        benchmark::DoNotOptimize(scene->EffectCount);
    }
    SceneCtrl() = nullptr;
}
BENCHMARK(BM_ThousandQueuedEffectsRunThrough)->Unit(benchmark::kMicrosecond);

void BM_SystemBarAndMenuFrame(benchmark::State& state) {
    platform::Surface back(800, 600);
    Tqo_MenuHandler handler;
    UiSurface() = &back;
    MenuHandler() = &handler;
    std::array<std::unique_ptr<Tqo_SysButton>, 6> buttons;
    for (int tag = 0; tag < 6; ++tag) {
        buttons[static_cast<size_t>(tag)] = std::make_unique<Tqo_SysButton>(tag);
        handler.AddForm(buttons[static_cast<size_t>(tag)].get());
    }
    auto menu = std::make_unique<Tqo_SysForm>();
    handler.AddForm(menu.get());
    handler.SetFormVisible(menu.get(), true);
    handler.SetMousePos(770, 270);
    for (auto _ : state) {
        handler.BeginFrameHover();
        handler.DrawAll();
        benchmark::DoNotOptimize(back.PixelAt(770, 270));
    }
    handler.RemoveForm(menu.get());
    for (auto& b : buttons) handler.RemoveForm(b.get());
    handler.ProcessQueues();
    MenuHandler() = nullptr;
    UiSurface() = nullptr;
}
BENCHMARK(BM_SystemBarAndMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
