// The open inventory the frame benchmarks draw: twenty filled bag slots, eight equipment
// places, the seven waist-pack places and the item tooltip, onto an 800x600 back surface
// (`back`) with the tiny test font and a flat icon per item.
#pragma once

#include <memory>

#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "platform/surface.h"
#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_itemform.h"
#include "world/qo_role.h"
#include "tiny_font_setup.h"

namespace qc::bench {

// The filling runs once per process, in the initialiser of a static local, so later scenes reuse
// the same table rows. Rows 1 to 40 get ids 28001 to 28040, and ItemIdIndex leads each id back to
// its row, for example 28021 to row 21. The ids a scene hands out have to stay inside that range.
inline void InventoryBenchFont() {
    static const bool done = [] {
        LoadTinyFont();
        for (uint16_t i = 1; i <= 40; ++i) {
            ItemTable()[i].Id = static_cast<uint16_t>(28000 + i);
            // Rows 1 to 20 become the bag's items; rows 21 to 36 serve the equipment places and
            // the waist pack.
            ItemTable()[i].Kind = i <= 20 ? 20 : 1;
            ItemTable()[i].Name.Set("灵丹");
            ItemTable()[i].Description.Set("一颗灵丹");
            ItemTable()[i].Bonus1Code = 22;
            ItemTable()[i].Bonus1Value = 10;
            ItemIdIndex()[28000 + i] = i;
        }
        return true;
    }();
    (void)done;
}

// Globals hold the addresses of this scene's own members, so a scene must stay where it was built,
// and a second one alive at the same time would overwrite those pointers.
struct InventoryBenchScene {
    InventoryBenchScene() {
        InventoryBenchFont();
        UiSurface() = &back;
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(2);
        MenuHandler() = &handler;
        OwnRole() = &role;
        ItemIconSlot().Set(&icons);
        for (int i = 0; i < 20; ++i) role.AppendItem(static_cast<uint16_t>(28001 + i), 0, 1);
        // Places 1 to 9 take ids 28021 to 28029 and the waist pack 28030 to 28036, so no id
        // repeats and each has its table row.
        for (int p = 1; p <= 9; ++p) role.EquipSlots[static_cast<size_t>(p)].ItemId = static_cast<int16_t>(28020 + p);
        for (int p = 0; p < 7; ++p) role.WaistPack[static_cast<size_t>(p)].ItemId = static_cast<int16_t>(28030 + p);
        form = std::make_unique<Tqo_ItemForm>();
        tip = std::make_unique<Tqo_ItemInfoForm>();
        ItemForm() = form.get();
        ItemInfoForm() = tip.get();
        form->Tag = 3;
        form->Layout = 1;
        form->ArrangeEquipSlots(1);
        handler.AddForm(form.get());
        handler.SetFormVisible(form.get(), true);
        tip->ShowItemInfo(28001, 0, 1, 300, 300, -1);
        handler.SetMousePos(240, 200);
    }
    // The handler and the globals were given raw pointers, so the windows are unhooked before they
    // are freed, while role, handler, renderer and surface stay set until both are gone.
    ~InventoryBenchScene() {
        handler.RemoveForm(form.get());
        handler.SetPopup(nullptr);
        handler.ProcessQueues();
        ItemForm() = nullptr;
        ItemInfoForm() = nullptr;
        form.reset();
        tip.reset();
        OwnRole() = nullptr;
        ItemIconSlot().Set(nullptr);
        MenuHandler() = nullptr;
        ChineseRenderer().reset();
        UiSurface() = nullptr;
    }
    // Declared before icons, which binds a reference to it, because members are built in
    // declaration order.
    platform::Surface back{800, 600};
    // The item icons as squares of their number's colour.
    struct SquareIcons : ItemIconLinks {
        explicit SquareIcons(platform::Surface& s) : back(s) {}
        void DrawItemIcon(uint16_t icon, int32_t x, int32_t y) override { back.FillRect({x, y, x + 36, y + 36}, icon); }
        platform::Surface& back;
    } icons{back};
    Tqo_MenuHandler handler;
    Tqo_Role role;
    std::unique_ptr<Tqo_ItemForm> form;
    std::unique_ptr<Tqo_ItemInfoForm> tip;
};

}  // namespace qc::bench
