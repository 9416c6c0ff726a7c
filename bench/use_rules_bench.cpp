// The own character's automatic restoratives, the NPC services' dispatch and the battle
// cell files. Goals: `AutoUseRestoratives` over 50 full shortcut pages under 20 µs; one
// service dispatch under 5 µs; a cell file of 3,000 pieces read under 1 ms. References in
// the same run: a plain pass over the 400 shortcut places, a scan of 237 numbers, and
// copying the 12,000 bytes of the file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/globals.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_fight_setup.h"
#include "scene/scene_npc_services.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace {

using namespace qc;

// Fifty pages of eight places of an item that restores no 精: the restorer scans them all
// and uses nothing, its longest run.
struct FullBar {
    FullBar() {
        ItemTable()[1].Id = 1;
        ItemTable()[1].Bonus1Code = 30;
        ItemTable()[1].Bonus1Value = 10;
        ItemIdIndex()[1] = 1;
        settings.SetDefaults();
        for (auto& page : settings.ShortcutBar)
            for (auto& place : page) place = {1, 0, 9};
        role.JingMax = 1000;
        role.Jing = 10;
    }
    Tqo_GameSet settings;
    Tqo_Role role;
};

void BM_AutoUseRestorativesOverFullPages(benchmark::State& state) {
    static FullBar bar;
    ScopedGlobal<Tqo_GameSet*> set{GameSet(), &bar.settings};
    for (auto _ : state) benchmark::DoNotOptimize(bar.role.AutoUseRestoratives());
}
BENCHMARK(BM_AutoUseRestorativesOverFullPages)->Unit(benchmark::kMicrosecond);

void BM_PlainPassOverShortcutPlaces(benchmark::State& state) {
    static FullBar bar;
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& page : bar.settings.ShortcutBar)
            for (const auto& place : page) sum += place.ItemId;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainPassOverShortcutPlaces)->Unit(benchmark::kMicrosecond);

// The dispatch of kind-19 and kind-27 services that end in the run without acting: a
// number above 236 and numbers without a row.
void BM_NpcServiceDispatch(benchmark::State& state) {
    test::TestClient client;
    Tqo_SceneCtrl scene;
    TRud_Effect effect;
    const TTouchRecord npc{TTouchRecord::MapObject, 1, 1, "npc"};
    int32_t n = 0;
    for (auto _ : state) {
        effect.Kind = (n & 1) != 0 ? 27 : 19;
        effect.Param = (n & 1) != 0 ? 250 : 237 + n % 10;
        benchmark::DoNotOptimize(RunNpcService(scene, effect, npc));
        ++n;
    }
}
BENCHMARK(BM_NpcServiceDispatch);

void BM_ScanOfServiceNumbers(benchmark::State& state) {
    std::vector<int32_t> numbers(237);
    for (int32_t i = 0; i < 237; ++i) numbers[static_cast<size_t>(i)] = i * 3;
    int32_t n = 0;
    for (auto _ : state) {
        int32_t found = -1;
        for (int32_t i = 0; i < 237 && found < 0; ++i)
            if (numbers[static_cast<size_t>(i)] == 700 + (n & 1)) found = i;
        benchmark::DoNotOptimize(found);
        ++n;
    }
}
BENCHMARK(BM_ScanOfServiceNumbers);

std::string FullCellFile() {
    std::string bytes(kFightCellFileSize, '\0');
    for (size_t r = 0; r < 3000; ++r) {
        bytes[4 * r] = static_cast<char>(1 + r % 7);
        bytes[4 * r + 1] = static_cast<char>(r % 20);
        bytes[4 * r + 2] = static_cast<char>(r / 20 % 20);
    }
    return bytes;
}

void BM_ParseCellFileOf3000Pieces(benchmark::State& state) {
    const std::string bytes = FullCellFile();
    for (auto _ : state) benchmark::DoNotOptimize(ParseFightCells(bytes).size());
}
BENCHMARK(BM_ParseCellFileOf3000Pieces)->Unit(benchmark::kMicrosecond);

void BM_CopyCellFile(benchmark::State& state) {
    const std::string bytes = FullCellFile();
    std::string copy(bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyCellFile)->Unit(benchmark::kMicrosecond);

}  // namespace
