// The life-skill services' per-frame cost as the main loop meets it: the notice line
// scrolling a 40-byte notice with a second one queued, under the bullet loading window of
// a gun of 24 places with 20 bag bullets (goal: both under 0.2 ms a frame). Frames go onto
// an 800x600 back surface with the tiny test font; `drawn_px` counts what a frame left.
#include <benchmark/benchmark.h>

#include "base/bytestring.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "features/skills/zil_gunbulletloaded.h"
#include "features/skills/zil_importantmes.h"
#include "window_scene.h"
#include "world/qo_role.h"

namespace {

using namespace qc;

void BM_NoticeLineAndGunWindowFrame(benchmark::State& state) {
    bench::WindowBenchScene scene;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    for (int i = 0; i < 20; ++i) role.AppendItem(Tzil_GunBulletLoaded::kBullet, 0, 200);
    uint32_t now = 100000;
    SetTickNow(now);
    auto* notice = new Tzil_ImportantMes();
    scene.Handler().AddForm(notice);
    // The tiny font inks 'A' and 中 only: the texts are made of them (the first 40 bytes).
    ByteString forty;
    for (int i = 0; i < 20; ++i) forty += "中";
    notice->AddMessage(forty, 0);
    notice->AddMessage("AAAA", 1);
    OpenGunBulletWindow(Rzil_GunInfo{"A中A", "6X6", 14905, 0x0408, 9, 24, 2, 22}, 1);
    scene.Settle();
    for (auto _ : state) {
        now += 20;
        SetTickNow(now);
        notice->Step(now);
        scene.Frame();
    }
    scene.CountDrawn(state);
    if (GunBulletLoaded() != nullptr) GunBulletLoaded()->Close();
    scene.Handler().CloseAndFreeLater(notice);
    scene.Settle();
    ClearTickNow();
}
BENCHMARK(BM_NoticeLineAndGunWindowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
