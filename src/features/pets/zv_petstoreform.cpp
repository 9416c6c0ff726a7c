/*
 * Runs the pet shop: a fixed list of kinds is turned into stock entries, shown through a scrolling
 * grid of cells, and one of them can be bought. RefreshAndShow resets the window and then rebuilds
 * the stock. The cells hold no data; they ask CellEntry for what to show and report a click
 * through CellSelected, both by an index that depends on TopRowIndex. Buy turns the selected slot
 * into the pet number the request needs. Scroll and the thumb both change TopRowIndex and must be
 * kept in step.
 */
#include "features/pets/zv_petstoreform.h"

#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "features/pets/pet_tables.h"
#include "features/pets/pet_window_parts.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_label.h"
#include "ui/qo_scroll.h"
#include "world/qo_role.h"

namespace qc {

// The stock lives beside the window pointer, not in the window, so the two have separate access
// functions.
struct FeaturesPetsZvPetstoreformInstances {
    Tzv_PetStore Store;
    Tzv_PetStoreForm* Zv_PetStoreForm = nullptr;
};

Tzv_PetStore& PetStore() { return Instance<FeaturesPetsZvPetstoreformInstances>().Store; }
Tzv_PetStoreForm*& Zv_PetStoreForm() { return Instance<FeaturesPetsZvPetstoreformInstances>().Zv_PetStoreForm; }

namespace {

// The order decides the stock slots, and PetNumberOfSlot encodes the gaps in these ids. Change the
// two together, or a click buys a different pet from the one shown.
constexpr uint16_t kPetsOnSale[] = {52001, 52002, 52003, 52004, 52006, 52007, 52011,
                                    52012, 52013, 52014, 52015, 52017, 52018, 52019};
constexpr uint16_t kShopTextColour = 0x001F, kLabelColour = 0x0841;

Tqo_FixedLabel* ShopLabel(Tzv_PetStoreForm* form, int32_t x, int32_t y) {
    auto* l = new Tqo_FixedLabel(form);
    l->SetBounds(x, y, 100, 16);
    l->SetFontColor(kLabelColour);
    l->SetBackColor(0);
    l->SetAlignment(2);
    l->Visible = true;
    return l;
}

// The pet number the server knows a stock slot (1-based) by.
int32_t PetNumberOfSlot(int32_t slot) {
    // Each branch skips a gap in kPetsOnSale, so the result equals the item id less 52000. Slot 5
    // holds 52006 and gives 6, slot 7 holds 52011 and gives 11, slot 12 holds 52017 and gives 17.
    if (slot <= 4) return slot;
    if (slot <= 6) return slot + 1;
    if (slot <= 11) return slot + 4;
    return slot + 5;
}

}  // namespace

Tzv_PetStoreForm::Tzv_PetStoreForm() {
    SetBounds(130, 60, 536, 425);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("pad017");
    AddPetButton(this, 249, 135, 17, 20, "pad018", [this] { Scroll(-1); });
    AddPetButton(this, 249, 274, 17, 20, "pad019", [this] { Scroll(1); });
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(245, kThumbTop, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr003");
    Thumb->Orientation = 1;
    // The thumb's travel uses the same two constants as PlaceThumb and ThumbMoved, which convert
    // between pixels and rows.
    Thumb->SetMinPos(kThumbTop);
    Thumb->SetMaxPos(kThumbBottom);
    Thumb->Visible = true;
    Thumb->Enabled = true;
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { ThumbReleased(); };
    AddPetButton(this, 136, 348, 74, 30, "pad020", [this] { Buy(); });
    AddPetButton(this, 324, 348, 74, 30, "pad021", [this] { ClearSelection(); });
    AddPetCloseButton(this, 471, 44);
    // Both labels must exist before Reset, which sets their captions without a null check.
    MoneyLabel = ShopLabel(this, 110, 91);
    PriceLabel = ShopLabel(this, 355, 270);
    Reset();
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < kColumns; ++c) {
            // The form is both parent and list owner. Kind 0 makes the cell count five columns, so
            // kColumns must agree with ColumnsOf(0). The 40-pixel step leaves 4 pixels between
            // cells: column 2, row 1 sits at 125, 173 and is Cells[7].
            auto* cell = new Tzv_PetItemImage(this, *this, 0, c, r);
            cell->SetBounds(45 + 40 * c, 133 + 40 * r, 36, 36);
            Cells[static_cast<size_t>(r * kColumns + c)] = cell;
        }
}

// The money caption is read here and not in Draw, so it keeps the amount from the opening. The
// thumb is not moved here; RefreshStock does that.
void Tzv_PetStoreForm::Reset() {
    TopRowIndex = 0;
    Selected = 0;
    SpriteNumber = 0;
    FramePeriod = 150;
    LastFrameTime = TickNow();
    Frame = 0;
    Direction = 5;
    Price = 0;
    MoneyLabel->SetCaption(OwnRole() != nullptr ? ByteString(std::to_string(OwnRole()->Money)) : ByteString());
    PriceLabel->SetCaption(ByteString());
}

void Tzv_PetStoreForm::RefreshStock() {
    Tzv_PetStore& store = PetStore();
    // Clearing the whole store resets Count and empties the entries past the stock, which scrolled
    // cells can still reach.
    store = Tzv_PetStore{};
    for (uint16_t kind : kPetsOnSale) {
        const ItemRd& item = ItemRecordOfId(kind);
        store.Stock[static_cast<size_t>(store.Count++)] = PetCellEntry{kind, 0, item.MaxUses, item.Price};
    }
    VisibleRows = 4;
    // Three more than the rows the stock fills, so the last filled row can scroll up to the top of
    // the four visible ones. 14 pets fill 3 rows: 14 / 5 + 4 = 6, and the top row runs from 0 to
    // 2.
    RowCount = store.Count % kColumns != 0 ? store.Count / kColumns + 4 : store.Count / kColumns + 3;
    PlaceThumb();
}

void Tzv_PetStoreForm::RefreshAndShow() {
    // Reset comes first because RefreshStock places the thumb from TopRowIndex.
    Reset();
    RefreshStock();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tzv_PetStoreForm::SelectPet(int32_t index) {
    if (index < 0 || index >= Tzv_PetStore::kCapacity) return;
    // An index past the stock selects its empty entry: no sprite, price 0.
    const PetCellEntry& e = PetStore().Stock[static_cast<size_t>(index)];
    // A negative figure becomes 0, which DrawSprite takes as no sprite.
    SpriteNumber = std::max(0, Tqo_Role::GetPetFigure(e.itemId));
    Price = e.value;
    PriceLabel->SetCaption(std::to_string(Price));
    Selected = static_cast<uint8_t>(index + 1);
}

void Tzv_PetStoreForm::Buy() {
    // An empty cell's entry is a selection without a pet: no pet number belongs to it, so
    // it is bought as nothing selected.
    const bool pet = Selected != 0 && PetStore().Stock[static_cast<size_t>(Selected - 1)].itemId != 0;
    // Selected already counts from 1, as PetNumberOfSlot expects. The price is not compared with
    // the money here, and the window closes whether or not a request went out.
    if (pet && MsgSender() != nullptr) SendPetBuy(*MsgSender(), 1, PetNumberOfSlot(Selected));
    Close();
}

// Deselects without closing. Selected 0 also removes the price words in Draw.
void Tzv_PetStoreForm::ClearSelection() {
    SpriteNumber = 0;
    Selected = 0;
    PriceLabel->SetCaption(ByteString());
}

void Tzv_PetStoreForm::Close() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

// Moves one row whatever the size of step; just its sign counts. The thumb follows in either case.
void Tzv_PetStoreForm::Scroll(int32_t step) {
    if (step > 0 && TopRowIndex < RowCount - 4) ++TopRowIndex;
    if (step < 0 && TopRowIndex >= 1) --TopRowIndex;
    PlaceThumb();
}

void Tzv_PetStoreForm::PlaceThumb() {
    const int32_t span = RowCount - 4;
    if (span <= 0) return;  // nothing to move over
    // Multiplies before dividing, as TopRowIndex / span would round to 0 in integers. With a span
    // of 2, row 1 puts the thumb at 155 + 100 * 1 / 2 = 205.
    Thumb->Top = kThumbTop + (kThumbBottom - kThumbTop) * TopRowIndex / span;
}

void Tzv_PetStoreForm::ThumbMoved() {
    // The inverse of PlaceThumb, rounded down: a thumb at 204 still means row 0, 205 means row 1,
    // and row 2 needs the very bottom at 255. The thumb is left where the drag put it.
    TopRowIndex = std::max(0, (Thumb->Top - kThumbTop) * (RowCount - 4) / (kThumbBottom - kThumbTop));
}

// Snaps the thumb to its row after the drag: released at 230 it stands for row 1 and jumps back to
// 205.
void Tzv_PetStoreForm::ThumbReleased() { PlaceThumb(); }

// The index already includes the scroll position, because ListIndex asks this form for TopRow.
// Cells past the stock get an entry with item id 0, which they treat as empty.
PetCellEntry Tzv_PetStoreForm::CellEntry(const Tzv_PetItemImage& cell) {
    const int32_t index = cell.ListIndex();
    if (index < 0 || index >= Tzv_PetStore::kCapacity) return {};
    return PetStore().Stock[static_cast<size_t>(index)];
}

void Tzv_PetStoreForm::CellSelected(int32_t index) { SelectPet(index); }

void Tzv_PetStoreForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

// FramePeriod keeps the value from Reset; a pet on sale has no health or mood to change its speed.
void Tzv_PetStoreForm::DrawSprite() {
    if (SpriteNumber <= 0) return;
    StepPetFrame(Frame, LastFrameTime, FramePeriod);
    const PetSpriteOffset d = ShopSpriteOffset(SpriteNumber);
    DrawPetPreview(this, Left + 395 + d.dx, Top + 170 + d.dy, SpriteNumber, Direction, Frame);
}

void Tzv_PetStoreForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSprite();
    const auto text = [this](int32_t x, int32_t y, uint16_t colour, int32_t wrap, const char* s) {
        DrawSizedText(0, Left + x, Top + y, 0, colour, 0, wrap, 12, s, true);
    };
    text(170, 33, 0xA815, 264, "欲购买Q宝请点选Q宝小图");
    text(73, 91, kShopTextColour, 48, "钱财");
    text(216, 91, kShopTextColour, 24, "两");
    // The price words depend on Selected and not on a pet being there, so an empty cell that was
    // clicked shows them with price 0.
    if (Selected != 0) {
        text(320, 270, kShopTextColour, 48, "价钱");
        text(464, 270, kShopTextColour, 24, "两");
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenPetStoreWindow() {
    EnsurePetWindow(Zv_PetStoreForm()).RefreshAndShow();
}

}  // namespace qc
