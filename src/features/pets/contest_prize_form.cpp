/*
 * Shows the prizes of a contest place and sends back the three the player settles on. An offer
 * enters through OpenPrizeChoice, which clears the reused window and fills it from PrizeCellsOf:
 * cells 0 to 17 are the grid, 18 to 20 the choices. Dropping one cell on another swaps their
 * contents, and Confirm reads the choice cells in order. The cells time their own item tooltips,
 * and a variant of them is lent to other windows through a link object.
 */
#include "features/pets/contest_prize_form.h"

#include <string>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/order_image_link.h"
#include "engine/tables/item_table.h"
#include "features/pets/adopted_window.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "windows/qo_iteminfoform.h"

namespace qc {

// The order within a row matters, as its first three ids are the default choices. The first two
// rows name 15 ids, and their remaining 15 entries are zero-initialised.
const std::array<std::array<uint16_t, 30>, 3> ContestPrizeTable = {{
    {12020, 11025, 12021, 14013, 15016, 12044, 11024, 12023, 27003, 18031, 13061, 11197, 11198, 18136, 18137},
    {12170, 11173, 12172, 14090, 15114, 12174, 11175, 12176, 27172, 18111, 13100, 11195, 11196, 18134, 18135},
    {12169, 11172, 12171, 14089, 15113, 12173, 11174, 12175, 27171, 18110, 13099, 11193, 11194, 18132, 18133,
     14830, 15830, 12844, 18836, 12845, 12846, 11835, 27845, 13830, 11836, 11837, 11838, 18837, 18838, 12847},
}};

namespace {
constexpr int32_t kPrizeShown = 15;
constexpr uint32_t kPrizeTooltipMs = 400;

struct FeaturesPetsPrizeInstances {
    Tqo_PrizeForm* Form = nullptr;
};
}  // namespace

Tqo_PrizeForm*& PrizeForm() { return Instance<FeaturesPetsPrizeInstances>().Form; }

// The place must be 1 to 3: for 0 the index wraps to a huge value, and at() throws for it as it
// does for 4 and above. Grid prizes are packed from cell 0 without gaps, and unused cells stay 0.
PrizeCellIds PrizeCellsOf(uint8_t place, const std::vector<uint16_t>& chosen) {
    PrizeCellIds cells{};
    const auto& row = ContestPrizeTable.at(static_cast<size_t>(place) - 1);
    if (chosen.empty()) {
        for (int32_t i = 0; i < 3; ++i) cells[kPrizeGridCells + i] = row[i];
        // Entry 3 lands in cell 0 and entry 14 in cell 11.
        for (int32_t i = 3; i < kPrizeShown; ++i) cells[i - 3] = row[i];
        return cells;
    }
    // Marks the entries taken as choices, so that the grid pass leaves them out. For place 1 with
    // 13061, 13061, 12020 chosen, entry 10 goes to cell 18, the repeat is skipped, entry 0 goes to
    // cell 19 and cell 20 stays 0; the other 13 prizes fill cells 0 to 12.
    std::array<bool, kPrizeShown> used{};
    int32_t placed = 0;
    for (const uint16_t id : chosen) {
        if (placed == 3) break;
        for (int32_t k = 0; k < kPrizeShown; ++k) {
            if (row[k] != id) continue;
            // The first entry with the id decides: a used one skips the id.
            if (!used[k]) {
                used[k] = true;
                cells[kPrizeGridCells + placed++] = id;
            }
            break;
        }
    }
    int32_t next = 0;
    for (int32_t k = 0; k < kPrizeShown; ++k)
        if (!used[k] && row[k] != 0) cells[next++] = row[k];
    return cells;
}

// ---- the cell ----------------------------------------------------------------------------

Tqo_PrizeImage::Tqo_PrizeImage(Tqo_GrBasic* parent) : Tqo_Image(parent) {
    Width = 36;
    Height = 36;
    Visible = true;
    Enabled = true;
    Empty = true;
}

// The tooltip is timed here, not in the mouse handlers: each paint checks whether 400 ms have
// passed since MouseEnter noted the start.
void Tqo_PrizeImage::Paint() {
    if (Dragging || ItemId == 0) return;
    Picture = ItemId;
    const TPoint p = ScreenPos();
    const uint16_t id = static_cast<uint16_t>(ItemId);
    const uint8_t itemByte = ItemRecordOfId(id).MaxUses;
    if (DrawItemIcon) DrawItemIcon(id, p.X, p.Y);
    if (Hovering && TickPassed(TickNow(), HoverStart, kPrizeTooltipMs)) {
        Hovering = 0;  // one tooltip per hover
        if (ItemInfoForm() != nullptr) ItemInfoForm()->ShowItemInfo(id, 0, itemByte, p.X, p.Y, -1);
    }
}

void Tqo_OrderImage::Paint() {
    if (ItemId == 0) return;
    Picture = ItemId;
    const TPoint p = ScreenPos();
    const uint16_t id = static_cast<uint16_t>(ItemId);
    const uint8_t itemByte = ItemRecordOfId(id).MaxUses;
    if (DrawItemIcon) DrawItemIcon(id, p.X, p.Y);
    // Cleared on each paint, so a flag set elsewhere lasts only until a cell with an item is next
    // painted.
    Empty = false;
    if (!Empty && Hovering && TickPassed(TickNow(), HoverStart, kPrizeTooltipMs)) {
        Hovering = 0;
        if (ItemInfoForm() != nullptr) ItemInfoForm()->ShowItemInfo(id, 0, itemByte, p.X, p.Y, -1);
    }
}

namespace {
// Lets other subsystems make and change order cells through Tqo_GrBasic pointers, without knowing
// the cell's type.
class PetsOrderImageLink final : public OrderImageLink {
public:
    Tqo_GrBasic* MakeOrderImage(Tqo_GrBasic* parent, int32_t left, int32_t top, int32_t itemId) override {
        auto* cell = new Tqo_OrderImage(parent);
        cell->SetBounds(left, top, 36, 36);
        cell->ItemId = itemId;
        cell->SetEmpty(itemId == 0);
        return cell;
    }
    void SetOrderImageItem(Tqo_GrBasic* cell, int32_t itemId) override {
        auto* image = dynamic_cast<Tqo_OrderImage*>(cell);
        // An unchanged item returns early, so a window that sets its cells again and again does
        // not reset the hover and hold back the tooltip.
        if (image == nullptr || image->ItemId == itemId) return;
        image->ItemId = itemId;
        image->SetEmpty(itemId == 0);
        image->Hovering = 0;  // a new item starts its own rest
    }
};
struct FeaturesPetsOrderImageInstances {
    PetsOrderImageLink Link;
};
}  // namespace

// Only the link's address is handed over, so the link itself is kept in the state store.
void InstallOrderImageLink() { OrderImageLinks().Set(&Instance<FeaturesPetsOrderImageInstances>().Link); }

// The far edges are left out: a cell 36 wide takes offsets 0 to 35. A cell being dragged does not
// report itself as hovered.
void Tqo_PrizeImage::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const TPoint p = ScreenPos();
    const int32_t x = handler.MouseX - p.X, y = handler.MouseY - p.Y;
    if (!Dragging && x >= 0 && y >= 0 && x < Width && y < Height) handler.SetHovered(this);
}

void Tqo_PrizeImage::MouseEnter() {
    // A repeated enter must not move the start time, or the 400 ms would begin again.
    if (Hovering) return;
    Hovering = 1;
    HoverStart = TickNow();
}

void Tqo_PrizeImage::MouseLeave() {
    Hovering = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

// A press ends the hover, so the tooltip does not come up during a drag that follows.
void Tqo_PrizeImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Image::MouseDown(shift, x, y);
    Hovering = 0;
}

// ---- the window --------------------------------------------------------------------------

Tqo_PrizeForm::Tqo_PrizeForm() {
    SetBounds(140, 60, 511, 413);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "gif001s" : "gif001");
    for (int32_t i = 0; i < kPrizeCells; ++i) {
        auto* cell = new Tqo_PrizeImage(this);
        // Cell 7 is column 1 of row 1 and sits at 168, 131; choice cell 19 is the second of its
        // row, at 158, 275.
        if (i < kPrizeGridCells) cell->SetBounds(128 + 40 * (i % 6), 91 + 40 * (i / 6), 36, 36);
        else cell->SetBounds(118 + 40 * (i - kPrizeGridCells), 275, 36, 36);
        cell->OnDrop = [this](Tqo_GrBasic* dragged, Tqo_Element* target) { ExchangeCells(dragged, target); };
        Cells[static_cast<size_t>(i)] = cell;
    }
    // The thumb and the two small buttons beside the grid do nothing: every offer fits.
    auto* thumb = new Tqo_Button(this);
    thumb->SetBounds(369, 115, 24, 20);
    thumb->Picture = MenuPictureIndex("scr003");
    auto* up = new Tqo_Button(this);
    up->SetBounds(373, 91, 16, 18);
    up->Picture = MenuPictureIndex("gif004");
    auto* down = new Tqo_Button(this);
    down->SetBounds(373, 192, 16, 18);
    down->Picture = MenuPictureIndex("gif005");
    auto* ok = new Tqo_Button(this);
    ok->SetBounds(102, 337, 97, 30);
    ok->Picture = MenuPictureIndex("gif002");
    ok->OnClick = [this] { Confirm(); };
    auto* cancel = new Tqo_ModalButton(this);
    cancel->SetBounds(316, 337, 97, 30);
    cancel->Picture = MenuPictureIndex("gif003");
}

void Tqo_PrizeForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tqo_PrizeForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// Must run before FillPrizes, which skips zero ids and would otherwise leave the previous offer's
// items in those cells.
void Tqo_PrizeForm::ClearCells() {
    for (Tqo_PrizeImage* cell : Cells) {
        cell->ItemId = 0;
        cell->SetEmpty(true);
    }
}

void Tqo_PrizeForm::FillPrizes(uint8_t place, const std::vector<uint16_t>& chosen) {
    const PrizeCellIds ids = PrizeCellsOf(place, chosen);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == 0) continue;
        Cells[i]->ItemId = ids[i];
        Cells[i]->SetEmpty(false);
    }
}

// Packs the ids from left to right as three 16-bit values, 6 bytes in all. The first empty choice
// returns before anything is sent, and the window stays open.
void Tqo_PrizeForm::Confirm() {
    ByteWriter w;
    for (int32_t i = kPrizeGridCells; i < kPrizeCells; ++i) {
        const Tqo_PrizeImage* cell = Cells[static_cast<size_t>(i)];
        if (cell->Empty || cell->ItemId == 0) return Context().MessageLog().AddNote("请设定前三顺位奖品", 0);
        w.UInt16(static_cast<uint16_t>(cell->ItemId));
    }
    if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 6, w.Buffer());
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
}

void Tqo_PrizeForm::ExchangeCells(Tqo_GrBasic* dragged, Tqo_Element* target) {
    auto* a = dynamic_cast<Tqo_PrizeImage*>(dragged);
    auto* b = dynamic_cast<Tqo_PrizeImage*>(target);
    // A drop on anything but another prize cell changes nothing. Id and flag are swapped together
    // so that they keep matching, and no prize is lost or doubled; the picture follows at the next
    // paint.
    if (a == nullptr || b == nullptr || a == b) return;
    std::swap(a->ItemId, b->ItemId);
    std::swap(a->Empty, b->Empty);
}

void OpenPrizeChoice(uint8_t place, const std::vector<uint16_t>& chosen) {
    // The prize table has rows for places 1 to 3 only.
    if (place < 1 || place > 3) return LogWarning("prize offer for place " + std::to_string(place) + " refused");
    Tqo_PrizeForm& w = AdoptedWindow(PrizeForm());
    w.ClearCells();
    w.FillPrizes(place, chosen);
    // The window is built hidden and hidden again after Confirm, so each offer has to show it.
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(&w, true);
        MenuHandler()->SetFocus(&w);
    } else {
        w.Visible = true;
    }
}

}  // namespace qc
