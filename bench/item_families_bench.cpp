// Item use by id: an item that no family claims runs through all eight id switches
// (goal: under 20 us), and the manual-combining item fills the shared list pop-up with its
// 243 lines and the pop-up is drawn (goal: under 1 ms). The list's pictures are absent
// here, so the drawing is the list's text with the tiny test font.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "platform/surface.h"
#include "support/item_table_scope.h"
#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "windows/item_id_families.h"
#include "windows/item_list_popups.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "tiny_font_setup.h"

namespace {

using namespace qc;

void FamiliesBenchFont() {
    static const bool done = [] {
        bench::LoadTinyFont();
        return true;
    }();
    (void)done;
}

struct FamiliesBenchScene {
    FamiliesBenchScene() {
        FamiliesBenchFont();
        UiSurface() = &back;
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(2);
        MenuHandler() = &handler;
        OwnRole() = &role;
        // The list is made once the menu handler is in place, which takes its note pop-up.
        list = std::make_unique<TMav_Form>();
        Mav_Form() = list.get();
        handler.AddForm(list.get());
        // Twenty secret books (a bag-3 kind, so they are stored) let the combining item
        // open its list.
        for (int i = 0; i < 20; ++i) {
            const auto id = static_cast<uint16_t>(57001 + i);
            items.Add(id, 20, "秘本");
            role.AppendItem(id, 0, 1);
        }
    }
    ~FamiliesBenchScene() {
        handler.RemoveForm(list.get());
        handler.SetPopup(nullptr);
        handler.ProcessQueues();
        // Freed while the handler is still in place, so it takes its note pop-up back.
        list.reset();
        Mav_Form() = nullptr;
        OwnRole() = nullptr;
        MenuHandler() = nullptr;
        ChineseRenderer().reset();
        UiSurface() = nullptr;
    }
    ClientContext context;
    ScopedContext scope{context};
    platform::Surface back{800, 600};
    Tqo_MenuHandler handler;
    Tqo_Role role;
    test::ItemTableScope items{29500};
    std::unique_ptr<TMav_Form> list;
};

void BM_ItemUseThroughEverySwitch(benchmark::State& state) {
    FamiliesBenchScene scene;
    ItemIdFamilies families;
    const IdFamilyUse use{3, 0, 28503, 0, 1, 0};
    for (auto _ : state) benchmark::DoNotOptimize(families.Run(use));
}
BENCHMARK(BM_ItemUseThroughEverySwitch)->Unit(benchmark::kMicrosecond);

void BM_CombineListShown(benchmark::State& state) {
    FamiliesBenchScene scene;
    const IdFamilyUse use{3, 0, 58520, 0, 1, 0};
    for (auto _ : state) {
        UseListPopupItem(use);
        scene.handler.DrawAll();
        benchmark::DoNotOptimize(scene.back.Data());
    }
}
BENCHMARK(BM_CombineListShown)->Unit(benchmark::kMicrosecond);

}  // namespace
