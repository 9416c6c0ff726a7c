/*
 * Runs a modal shop window that sells eight fixed items for the character's sect-battle money.
 * Entries are numbered from 1 to 8 throughout, and the number gives both the table row and the
 * place on screen. Drawing and mouse hits share that layout and the cached names, so a highlighted
 * name is also the one a press selects. OpenSectWarShop creates or reuses the single window, a
 * press on a name sets Selected, and Buy checks the balance, queues the request and closes the
 * window.
 */
#include "features/events/sect_war_shop.h"

#include <string>

#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/item_table.h"
#include "features/events/event_values.h"
#include "features/events/shortcut_rules.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"

namespace qc {
namespace {

struct EventsSectWarShopInstances {
    Tuvo_Famous_BuyItem* Shop = nullptr;
};

// The order is the layout: the first four rows fill the left column and the last four the right.
// The item numbers must fit in 16 bits, because the record lookup, the icon and the purchase
// message all take a word.
constexpr std::array<SectWarShopEntry, 8> kSectWarShop = {{
    {28055, 50}, {28056, 50}, {28168, 150}, {28173, 150}, {28170, 200}, {28202, 300}, {28171, 150}, {28172, 100},
}};

// Takes the back colour before the text colour, while the renderer calls below take them the other
// way round. Without a renderer or a surface nothing is drawn.
void ShopText(int32_t x, int32_t y, int32_t style, uint16_t back, uint16_t colour, int32_t wrap, int32_t step,
              const ByteString& text, bool large = false) {
    if (!ChineseRenderer() || UiSurface() == nullptr) return;
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, style, colour, back, wrap, step, text, *UiSurface(), true);
    else
        ChineseRenderer()->DrawText(x, y, style, colour, back, wrap, step, text, *UiSurface(), true);
}

// The entry must be 1 to 8: it is not checked, and 0 would index outside the table.
const ItemRd& ShopItem(int32_t entry) { return ItemRecordOfId(static_cast<uint16_t>(kSectWarShop[static_cast<size_t>(entry - 1)].item)); }

// Where entry e's name stands, from Left and Top (left column 1-4, right column 5-8).
struct ShopPlace {
    int32_t nameX, nameY, iconX, iconY, priceX;
};
// Names step by 35 and icons by 36, so the two drift apart down a column. Entry 1 has its name at
// y 88 and its icon at 71; entry 5, the first on the right, has 88 and 74.
ShopPlace ShopPlaceOf(int32_t e) {
    const bool left = e <= 4;
    const int32_t r = left ? e : e - 4;
    return {left ? 68 : 268, 53 + 35 * r, left ? 20 : 220, left ? 35 + 36 * e : 36 * e - 106, left ? 158 : 358};
}

}  // namespace

const std::array<SectWarShopEntry, 8>& SectWarShopTable() { return kSectWarShop; }
Tuvo_Famous_BuyItem*& SectWarShop() { return Instance<EventsSectWarShopInstances>().Shop; }

Tuvo_Famous_BuyItem::Tuvo_Famous_BuyItem() {
    SetBounds(220, 80, 357, 217);
    SetBorderWidth(8);
    Visible = false;
    Background = MenuPictureIndex("amuse21");
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(110, 315, 56, 30);
    OkButton->Picture = MenuPictureIndex("saf001");
    OkButton->OnClick = [this] { Buy(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(265, 315, 56, 30);
    CancelButton->Picture = MenuPictureIndex("saf002");
    CancelButton->OnClick = [this] { Close(); };
    // The names are cut once here, and their byte length then sets both the hit rectangle and the
    // wrap width.
    for (int32_t e = 1; e <= 8; ++e) Names[static_cast<size_t>(e - 1)] = CutGbk(ShopItem(e).Name.Str(), 30);
}

int32_t Tuvo_Famous_BuyItem::EntryAt(int32_t x, int32_t y) const {
    for (int32_t e = 1; e <= 8; ++e) {
        const ShopPlace p = ShopPlaceOf(e);
        const int32_t n = static_cast<int32_t>(Names[static_cast<size_t>(e - 1)].size());
        // The right edge is 16 n (left column) or 200 + 16 n (right column) from Left: a
        // name of four bytes or fewer leaves the rectangle empty.
        const int32_t right = Left + (e <= 4 ? 0 : 200) + 16 * n;
        if (x >= Left + p.nameX && x < right && y >= Top + p.nameY && y < Top + p.nameY + 17) return e;
    }
    return 0;
}

// The left pieces are 287 wide but the right ones start at 260, so each right piece must be drawn
// after its left neighbour to cover the overlap.
void Tuvo_Famous_BuyItem::Paint() {
    const int32_t w = Width, h = Height;
    DrawMenuPictureRect(Background, Left, Top + 160, platform::Rect{0, 55, w - 70, h - 55}, true);
    DrawMenuPictureRect(Background, Left + 260, Top + 160, platform::Rect{200, 55, w, h - 55}, true);
    DrawMenuPictureRect(Background, Left, Top + 220, platform::Rect{0, 55, w - 70, h}, true);
    DrawMenuPictureRect(Background, Left + 260, Top + 220, platform::Rect{200, 55, w, h}, true);
    DrawMenuPictureRect(Background, Left, Top, platform::Rect{0, 0, w - 70, h - 55}, true);
    DrawMenuPictureRect(Background, Left + 260, Top, platform::Rect{200, 0, w, h - 55}, true);
}

void Tuvo_Famous_BuyItem::DrawDescription(int32_t entry) {
    ShopText(Left + 50, Top + 220, 0, 0, 0x001F, 200, 16, "物品说明:");
    ShopText(Left + 100, Top + 250, 0, 0, 0x001F, 200, 16, ShopItem(entry).Description.Str());
}

void Tuvo_Famous_BuyItem::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Focus and the modal state are claimed again on every draw while the window is visible.
    ShowModal();
    ShopText(Left + 140, Top + 25, 1, 0, 0xFC00, 242, 12, "名 门 之 战", true);
    ShopText(Left + 50, Top + 60, 1, 0, 0xFD55, 200, 16, "物品:");
    ShopText(Left + 130, Top + 60, 1, 0, 0xFD55, 200, 16, "所需战利金:");
    ShopText(Left + 270, Top + 300, 0, 0x07E0, 0x001F, 200, 16,
             "剩余战利金:" + std::to_string(EventRole().SectBattleMoney));
    const int32_t hot = EntryAt(handler.MouseX, handler.MouseY);
    for (int32_t e = 1; e <= 8; ++e) {
        uint16_t back = 0, colour = 0x0841;
        if (e == hot) {
            back = 0x07E0, colour = 0x001F;
            // Hovering shows a description only until something is selected. As -1 never equals an
            // entry, at most one description is drawn per pass.
            if (Selected == -1) DrawDescription(e);
        }
        // Tested after the hover case so that the selected entry keeps its own colours under the
        // mouse.
        if (e == Selected) {
            back = 0xF800, colour = 0x07E0;
            DrawDescription(e);
        }
        const ShopPlace p = ShopPlaceOf(e);
        const ByteString& name = Names[static_cast<size_t>(e - 1)];
        if (ItemPictureDB() != nullptr && UiSurface() != nullptr)
            ItemPictureDB()->DrawItemIcon(*UiSurface(), Left + p.iconX, Top + p.iconY,
                                          static_cast<uint16_t>(kSectWarShop[static_cast<size_t>(e - 1)].item), true);
        ShopText(Left + p.nameX, Top + p.nameY, 0, back, colour, 16 * static_cast<int32_t>(name.size()), 16, name);
        ShopText(Left + p.priceX, Top + p.nameY, 0, 0, 0xFFFF, 100, 16,
                 std::to_string(kSectWarShop[static_cast<size_t>(e - 1)].price));
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tuvo_Famous_BuyItem::MouseDown(uint32_t, int32_t x, int32_t y) {
    // A press outside the names keeps the earlier selection.
    if (const int32_t e = EntryAt(x, y)) Selected = e;
}

void Tuvo_Famous_BuyItem::ShowModal() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// With nothing selected the press on the button does nothing and the window stays open.
void Tuvo_Famous_BuyItem::Buy() {
    if (Selected < 1 || Selected > 8) return;
    const SectWarShopEntry& entry = kSectWarShop[static_cast<size_t>(Selected - 1)];
    // A balance equal to the price is enough: entry 3 costs 150, so 150 passes, while 149 gives
    // the note and leaves the window open. The balance is not reduced here; server event 39 sets
    // it.
    if (EventRole().SectBattleMoney < entry.price) {
        Context().MessageLog().AddNote("战利金金额不足", 0);
        return;
    }
    const ItemRd& record = ShopItem(Selected);
    AddShortcutItem(record.Id, 0, record.MaxUses);
    if (MsgSender() != nullptr) OutMessage(49, 28).Byte(3).Word(entry.item).Queue(*MsgSender());
    Close();
}

void Tuvo_Famous_BuyItem::Close() {
    // The modal state is released only if this window holds it, so another modal window is left
    // alone.
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(this);
    // Close runs inside the click handlers of the form's own buttons, so the form must not be
    // deleted on the spot.
    if (SectWarShop() == this) CloseAndFreeLater(SectWarShop());
}

void OpenSectWarShop() {
    // A window that still exists is reused together with its selection; a new one starts with
    // none.
    if (SectWarShop() == nullptr) {
        Context().Adopt(SectWarShop(), new Tuvo_Famous_BuyItem());
        SectWarShop()->BindGlobal(SectWarShop());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(SectWarShop());
    }
    // The constructor leaves the form hidden, and Draw returns at once until this is set.
    SectWarShop()->SetVisible(true);
    SectWarShop()->ShowModal();
}

}  // namespace qc
