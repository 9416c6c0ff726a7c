// The open inventory drawn as one frame: twenty filled bag slots, eight equipment places,
// the seven waist-pack places and the item tooltip, onto an 800x600 back surface with the
// tiny test font and a flat icon per item (goal: under 0.5 ms on one core); and one right
// click through the whole item-use frame down to the item's kind (goal: under 20 us).
// Pictures of the menu archive are absent here, so the numbers are the windows' own work,
// their text and the icon blits.
#include <benchmark/benchmark.h>

#include "inventory_scene.h"

namespace {

using namespace qc;

void BM_InventoryFrame(benchmark::State& state) {
    bench::InventoryBenchScene scene;
    for (auto _ : state) {
        scene.handler.BeginFrameHover();
        scene.handler.DrawAll();
        benchmark::DoNotOptimize(scene.back.Data());
    }
}
BENCHMARK(BM_InventoryFrame)->Unit(benchmark::kMicrosecond);

// The use falls through every check to the item's kind (the null item-use service, whose
// gap is logged once).
void BM_InventoryRightClick(benchmark::State& state) {
    bench::InventoryBenchScene scene;
    for (auto _ : state) scene.form->Slots[0]->RightMouseDown(0, 0, 0);
}
BENCHMARK(BM_InventoryRightClick)->Unit(benchmark::kMicrosecond);

}  // namespace
