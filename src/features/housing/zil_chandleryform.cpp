/*
 * Draws and drives the two windows of the house's sell stall, over lists and choices that live in
 * the house handler. ShowSellStall makes a window when none exists, and ShowStall then sets the
 * First and DrawnRows from which rows are both drawn and hit-tested. In the keeper's window a
 * press on a bag cell or a sale row records the choice in the handler's Stalls and opens the input
 * or confirm window. In the visitor's, a press marks a sale and rebuilds the basket, which the
 * item cells read and Buy sends. Closing either window releases its modal state, gives up the form
 * and tells the server.
 */
#include "features/housing/zil_chandleryform.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/housing/house_list_thumb.h"
#include "features/housing/house_stalls.h"
#include "features/housing/zil_homehandle.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_iteminfoform.h"
#include "world/escort_goods.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesHousingSellStallInstances {
    Tzil_ChandleryForm* ChandleryForm = nullptr;
    Tzil_Chandlery_BuyerForm* ChandleryBuyerForm = nullptr;
};

// Hands out the slot itself, so ShowSellStall can store a new form through it and pass the same
// slot to BindGlobal. It is null until a listing has made the form.
Tzil_ChandleryForm*& ChandleryForm() { return Instance<FeaturesHousingSellStallInstances>().ChandleryForm; }
Tzil_Chandlery_BuyerForm*& ChandleryBuyerForm() {
    return Instance<FeaturesHousingSellStallInstances>().ChandleryBuyerForm;
}

namespace {

// The visitor's MouseDown refuses only a sum above this, so a total of exactly 6000000 still
// passes.
constexpr int64_t kSellStallMaxTotal = 6000000;

void SellStallNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void SellStallText(int32_t x, int32_t y, uint16_t colour, uint16_t back, const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, back, 200, 16, text, true);
}

// The basket must be filled from index 0 without gaps. Each earlier sale takes 1 + 2 + 2 + 1 = 6
// bytes: with three chosen, two go into the buffer as 12 bytes and the third travels as separate
// arguments. With one chosen the buffer stays empty.
void SendSellStallPurchase(Tqo_MsgSender& sender, const HouseStalls& stalls) {
    // Every chosen sale as its sequence byte, item id, variant and item byte: the sales
    // before the last one go as the builder's text, the last one as its fields.
    const int32_t count = std::min<int32_t>(stalls.BasketCount, HouseStalls::kBasket);
    if (count <= 0) return;
    ByteWriter earlier;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const StallEntry& e = stalls.Basket[static_cast<size_t>(i)];
        earlier.Byte(e.Sequence);
        earlier.UInt16(e.ItemId);
        earlier.UInt16(e.Variant);
        earlier.Byte(e.ItemByte);
    }
    const StallEntry& last = stalls.Basket[static_cast<size_t>(count - 1)];
    SendChandleryBuy(sender, earlier.Buffer(), last.Sequence, last.ItemId, last.Variant, last.ItemByte);
}

}  // namespace

// ---- the shared sale list ---------------------------------------------------------------

SellStallListForm::SellStallListForm(bool keeper, int32_t thumbLeft, int32_t thumbTop, int32_t thumbBottom)
    : keeper_(keeper),
      thumbTop_(thumbTop),
      thumbBottom_(thumbBottom),
      rowTop_(keeper ? 87 : 79),
      nameLeft_(keeper ? 395 : 135),
      nameRight_(keeper ? 500 : 224) {
    Thumb = MakeHouseListThumb(this, thumbLeft, thumbTop, thumbBottom, "scr003", [this] { ThumbMoved(); }, [this] { PlaceThumb(); });
}

StallList* SellStallListForm::List() const {
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return nullptr;
    return keeper_ ? &home->Stalls.Keeper : &home->Stalls.Visitor;
}

void SellStallListForm::ScrollUp() {
    if (StallList* list = List(); list != nullptr && list->First >= 1) --list->First;
    PlaceThumb();
}

void SellStallListForm::ScrollDown() {
    // First stops where the last ten entries fill the window: with 23 entries it goes no further
    // than 13. With ten or fewer the bound is zero or negative and the list does not move down.
    if (StallList* list = List(); list != nullptr && list->First < list->EntryCount - kRows) ++list->First;
    PlaceThumb();
}

// The reverse of PlaceThumb: here the thumb decides First, there First decides the thumb. Both
// must use the same track ends and row count, or thumb and rows would disagree.
void SellStallListForm::ThumbMoved() {
    StallList* list = List();
    if (list == nullptr) return;
    list->First = HouseListFirstRow(list->First, Thumb->Top, thumbTop_, thumbBottom_, list->EntryCount, kRows);
}

void SellStallListForm::PlaceThumb() {
    const StallList* list = List();
    Thumb->Top = list == nullptr ? thumbTop_ : HouseListThumbTop(list->First, thumbTop_, thumbBottom_, list->EntryCount, kRows);
}

// The point is made relative to the window and tested against bands 17 pixels high, both edges
// included. In the keeper's window row 2 covers 141 to 157, and the ten pixels below it belong to
// no row.
int32_t SellStallListForm::RowAt(int32_t x, int32_t y) const {
    const StallList* list = List();
    if (list == nullptr) return -1;
    const int32_t lx = x - Left, ly = y - Top;
    for (int32_t k = 0; k < list->DrawnRows && k < kRows; ++k)
        if (lx >= nameLeft_ && lx <= nameRight_ && ly >= rowTop_ + 27 * k && ly <= rowTop_ + 16 + 27 * k) return k;
    return -1;
}

void SellStallListForm::ShowStall() {
    if (StallList* list = List()) {
        list->EntryCount = HomeHandle()->Stalls.StallEntryCount;
        // Keeps the old scroll position while it still fits and pulls it back when the stall has
        // shrunk. With 12 entries and First at 5, seven rows are drawn; with no entries, First and
        // DrawnRows both become 0.
        list->First = std::clamp(list->First, 0, std::max(0, list->EntryCount - 1));
        list->DrawnRows = list->EntryCount < list->First + kRows ? list->EntryCount - list->First : kRows;
    }
    PlaceThumb();
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    SetFocused(true);
    MenuHandler()->SetModal(true, this);
}

void SellStallListForm::DrawRows(Tqo_MenuHandler& handler, int32_t numberX, int32_t nameX, int32_t priceX,
                                 int32_t rowTop, bool marks) {
    const StallList* list = List();
    if (list == nullptr) return;
    const int32_t hovered = RowAt(handler.MouseX, handler.MouseY);
    for (int32_t k = 0; k < list->DrawnRows && k < kRows; ++k) {
        const int32_t i = list->First + k;
        // DrawnRows is set by ShowStall, while First can change later by scrolling, so the index
        // is checked again before the fixed array is read.
        if (i < 0 || i >= StallList::kEntries) break;
        const StallEntry& e = list->Entries[static_cast<size_t>(i)];
        const int32_t y = Top + rowTop + 27 * k;
        const uint16_t colour = hovered == k ? 0xFFE0 : 0xFFFF, back = hovered == k ? 0xF800 : 0;
        SellStallText(Left + numberX, y, 0xFFFF, 0, std::to_string(i + 1));
        SellStallText(Left + nameX, y, colour, back, e.Name);
        SellStallText(Left + priceX, y, colour, back, std::to_string(e.Price));
        // Draws the name again on top of the first, so a chosen or last pressed sale stays yellow
        // even under the mouse, while its price keeps the hover colours.
        if (marks && (e.Selected == 1 || Pressed == i)) SellStallText(Left + nameX, y, 0xFFE0, 0, e.Name);
    }
}

// ---- the keeper's window ----------------------------------------------------------------

Tzil_ChandleryForm::Tzil_ChandleryForm() : SellStallListForm(true, 564, 109, 310) {
    SetBounds(150, 30, 625, 414);
    Picture = MenuPictureIndex("home11");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(573, 43, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [] { CloseKeeperStall(); };
    close->Visible = true;
    NewPictureButton(this, 569, 85, 16, 20, "pad002", [this] { ScrollUp(); });
    NewPictureButton(this, 569, 333, 16, 20, "pad003", [this] { ScrollDown(); });
    const bool simplified = IsSimplifiedChinese(false);
    // The tabs are created one after another so that they stand together among the children, which
    // the reordering in SelectTab counts on. Each is 56 wide at a step of 50, so neighbours share
    // six pixels.
    for (int32_t t = 1; t <= 4; ++t) {
        auto* tab = new Tqo_TabButton(this);
        tab->SetBounds(81 + 50 * (t - 1), 85, 56, 20);
        const std::string name = "tab00" + std::to_string(t);
        tab->Picture = MenuPictureIndex(simplified ? (name + "s").c_str() : name.c_str());
        tab->Tag = t;
        tab->OnClick = [this, t] { SelectTab(t); };
        tab->Visible = true;
        Tabs[static_cast<size_t>(t - 1)] = tab;
    }
    for (int32_t r = 0; r < kBagRows; ++r)
        for (int32_t c = 0; c < kBagColumns; ++c) new Tzil_ItemImage(this, c, r);
    BagBar = new Tqo_ScrollBar(this);
    BagBar->SetBounds(285, 101, 26, 166);
    BagBar->UseItemBarLook();
    // The row is stored for the current tab alone, so each bag keeps its own scroll position when
    // the tabs are switched.
    BagBar->OnChange = [this] { FirstBagRow[static_cast<size_t>(CurrentTab - 1)] = std::max(0, BagBar->Position); };
    BagBar->Visible = true;
    // Has to follow the creation of the tabs and the bar: SelectTab goes through all four tab
    // pointers and RecountBagRows through BagBar, and these start out null.
    SelectTab(1);
    Visible = true;
}

// CurrentTab changes before RecountBagRows runs, so the bar takes over the new bag's range and
// row. Numbers outside 1 to 4 are ignored, which keeps the array indexes valid.
void Tzil_ChandleryForm::SelectTab(int32_t tab) {
    if (tab < 1 || tab > 4) return;
    CurrentTab = tab;
    for (int32_t t = 1; t <= 4; ++t) Tabs[static_cast<size_t>(t - 1)]->SetSelected(t == tab);
    // The tabs overlap: the others are drawn from tab 4 down to tab 1 and the current one
    // last, on top (a form draws its first child last).
    const auto block = std::find_first_of(Children.begin(), Children.end(), Tabs.begin(), Tabs.end());
    // Four pointers are overwritten from the first tab found, so at least four children must
    // remain from there on. For tab 2 the block becomes 2, 1, 3, 4 and is drawn 4, 3, 1, 2.
    if (static_cast<size_t>(Children.end() - block) >= Tabs.size()) {
        auto place = block;
        *place++ = Tabs[static_cast<size_t>(tab - 1)];
        for (int32_t t = 1; t <= 4; ++t)
            if (t != tab) *place++ = Tabs[static_cast<size_t>(t - 1)];
    }
    RecountBagRows();
}

// The highest first row is the last row in use: a length of 23 takes five rows of five, giving (23
// + 4) / 5 - 1 = 4. A length of 0, also used when there is no role, gives -1, which is raised to
// 0. A stored row above the new limit is pulled down to it before the bar is set.
void Tzil_ChandleryForm::RecountBagRows() {
    const Tqo_Role* role = OwnRole();
    for (int32_t b = 1; b <= 4; ++b) {
        const int32_t length = role != nullptr ? role->Bag(b).Length : 0;
        int32_t& highest = HighestBagRow[static_cast<size_t>(b - 1)];
        highest = std::max(0, (length + 4) / 5 - 1);
        int32_t& first = FirstBagRow[static_cast<size_t>(b - 1)];
        first = std::min(first, highest);
    }
    BagBar->SetRange(0, HighestBagRow[static_cast<size_t>(CurrentTab - 1)],
                     FirstBagRow[static_cast<size_t>(CurrentTab - 1)]);
}

// ---- the keeper's bag cells -------------------------------------------------------------

Tzil_ItemImage::Tzil_ItemImage(Tqo_GrBasic* parent, int32_t column, int32_t row)
    : Tqo_Image(parent), Column(column), Row(row) {
    SetBounds(84 + 40 * column, 111 + 40 * row, 36, 36);
    Visible = true;
    Enabled = true;
}

// With the bag scrolled to row 2, the cell at row 1, column 3 stands for place (2 + 1) * 5 + 3 =
// 18. Under a keeper's window both outputs are written even when the result is false; MouseDown
// relies on this to read the place after a refusal.
bool Tzil_ItemImage::BagPlace(int32_t& bag, int32_t& place) const {
    const auto* form = dynamic_cast<const Tzil_ChandleryForm*>(Parent);
    if (form == nullptr) return false;
    bag = form->CurrentTab;
    place = (form->FirstBagRow[static_cast<size_t>(std::clamp(bag, 1, 4) - 1)] + Row) * 5 + Column;
    return bag >= 1 && bag <= 4 && place >= 0 && place < TRoleBag::kPlaces;
}

// Looks the item up anew each time, so the cell follows scrolling, tab changes and changes in the
// bag. Empty and Picture are reset first, so the early returns after them leave the cell blank.
void Tzil_ItemImage::Paint() {
    if (Dragging) return;
    Empty = true;
    Picture = -1;
    int32_t bag = 0, place = 0;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || !BagPlace(bag, place)) return;
    const TRoleItem& e = role->Bag(bag).Places[static_cast<size_t>(place)];
    if (e.Id() == 0 || !RoleIsEntryUsable(*role, bag, place)) return;
    const TPoint p = ScreenPos();
    if (DrawItemIcon) DrawItemIcon(e.Id(), p.X, p.Y);
    Empty = false;
    Picture = e.Id();
    // Clearing Hovering makes the tooltip come once per entry of the mouse, after 400 ticks; the
    // next MouseEnter starts the count again.
    if (Hovering && TickPassed(UiTick(), HoverStart, 400)) {
        Hovering = 0;
        ShowItemTooltip(e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, Left, Top);
    }
}

void Tzil_ItemImage::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

// A repeated call while already hovering must not restart the clock, or the tooltip's delay might
// never run out.
void Tzil_ItemImage::MouseEnter() {
    if (Hovering) return;
    HoverStart = UiTick();
    Hovering = 1;
}

void Tzil_ItemImage::MouseLeave() {
    Hovering = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

void Tzil_ItemImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    int32_t bag = 0, place = 0;
    // A place past the bag's last (514) holds nothing and takes no press.
    if (!BagPlace(bag, place) && place >= TRoleBag::kPlaces) return;
    if (home->Stalls.SellStallOpen == 0) return SellStallNote("你不是贩卖摊主人 无法点选此栏位");
    Tqo_Image::MouseDown(shift, x, y);
    Hovering = 0;
    if (GameCursor() != nullptr) GameCursor()->ItemSlot = 255;
    const Tqo_Role* role = OwnRole();
    HouseStalls& stalls = home->Stalls;
    // Cleared first, so that a press made without a role does not leave an earlier press's item
    // chosen.
    stalls.ChosenSaleItem = 0;
    stalls.ChosenSaleVariant = 0;
    stalls.ChosenSaleByte = 0;
    if (role != nullptr && BagPlace(bag, place)) {
        const TRoleItem& e = role->Bag(bag).Places[static_cast<size_t>(place)];
        stalls.ChosenSaleItem = e.Id();
        stalls.ChosenSaleVariant = static_cast<uint16_t>(e.Variant);
        stalls.ChosenSaleByte = e.Durability;
    }
    // The mode is set before the window opens. The value 5 is also what the keeper's Draw tests
    // before it lists the sales.
    home->InputMode = 5;
    home->InputWindow.Open();
}

void Tzil_ChandleryForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("home20"), Left + 500, Top + 82, true);
}

void Tzil_ChandleryForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSizedText(2, Left + 256, Top + 20, 0, 0x001F, 0, 224, 24, "贩卖摊", true);
    SellStallText(Left + 350, Top + 62, 0xFFE0, 0, "项目");
    SellStallText(Left + 410, Top + 62, 0xFFE0, 0, "品    名");
    SellStallText(Left + 498, Top + 62, 0xFFE0, 0, "金额");
    // The sales are listed while the stall is being managed (its piece was clicked).
    if (HomeHandle() != nullptr && HomeHandle()->InputMode == 5) DrawRows(handler, 350, 395, 498, 87, false);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzil_ChandleryForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    Tzil_homeHandle* home = HomeHandle();
    StallList* list = List();
    if (home == nullptr || list == nullptr) return;
    home->ConfirmMode = 5;
    const int32_t k = RowAt(x, y);
    if (k < 0) return;
    // Pressed counts from 0 over the whole list, while RemovedPlace counts from 1 like the number
    // drawn beside the row. With First at 3, a press on row 2 gives Pressed 5 and RemovedPlace 6.
    Pressed = list->First + k;
    if (Pressed >= StallList::kEntries) return;
    const StallEntry& e = list->Entries[static_cast<size_t>(Pressed)];
    home->Stalls.ChosenSaleName = e.Name;
    home->Stalls.ChosenSaleItem = e.ItemId;
    home->Stalls.RemovedPlace = static_cast<uint8_t>(Pressed + 1);
    home->ConfirmWindow.Open();
}

// ---- the visitor's window ---------------------------------------------------------------

Tzil_Chandlery_BuyerForm::Tzil_Chandlery_BuyerForm() : SellStallListForm(false, 312, 95, 295) {
    SetBounds(135, 58, 629, 417);
    Picture = MenuPictureIndex("home12");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(515, 36, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [] { CloseVisitorStall(); };
    close->Visible = true;
    NewPictureButton(this, 318, 71, 16, 20, "pad002", [this] { ScrollUp(); });
    NewPictureButton(this, 318, 317, 16, 20, "pad003", [this] { ScrollDown(); });
    NewPictureButton(this, 339, 359, 76, 30, "pad015", [this] { Buy(); });
    NewPictureButton(this, 451, 359, 76, 30, "pad016", [] { CloseVisitorStall(); });
    for (int32_t r = 0; r < 6; ++r)
        for (int32_t c = 0; c < 2; ++c) new Tzil_FurnitureItemImage(this, this, c, r, 448 + 40 * c, 108 + 40 * r);
    // CellEntry returns an empty entry unless CellsFilled is 1. CloseVisitorStall sets CellHost
    // back to 1.
    if (Tzil_homeHandle* home = HomeHandle()) {
        home->CellHost = 3;
        home->CellsFilled = 1;
    }
    Visible = true;
}

void Tzil_Chandlery_BuyerForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex("home19"), Left + 330, Top + 59, true);
    DrawMenuPicture(MenuPictureIndex("home20"), Left + 248, Top + 66, true);
}

void Tzil_Chandlery_BuyerForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSizedText(2, Left + 256, Top + 20, 0, 0x001F, 0, 224, 24, "贩卖摊", true);
    SellStallText(Left + 90, Top + 50, 0xFFE0, 0, "项目");
    SellStallText(Left + 158, Top + 50, 0xFFE0, 0, "品    名");
    SellStallText(Left + 248, Top + 50, 0xFFE0, 0, "金额");
    DrawRows(handler, 92, 135, 243, 79, true);
    const uint32_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    const StallList* list = List();
    SellStallText(Left + 98, Top + 362, 0x0015, 0, "身上金额");
    SellStallText(Left + 178, Top + 362, 0x0015, 0, std::to_string(money));
    SellStallText(Left + 354, Top + 79, 0x0015, 0, "购买金额");
    SellStallText(Left + 434, Top + 79, 0x0015, 0, std::to_string(list != nullptr ? list->PurchaseTotal : 0));
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// Each refusal leaves the marks, the total and the basket as they were. A sale already chosen is
// skipped, so a second press neither adds its price again nor unmarks it.
void Tzil_Chandlery_BuyerForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    Tzil_homeHandle* home = HomeHandle();
    StallList* list = List();
    if (home == nullptr || list == nullptr) return;
    if (Tzil_homeHandle::IsOwnAvatar(home->HouseOwnerId)) return SellStallNote("你是贩卖摊主人 无法点选此栏位");
    const int32_t k = RowAt(x, y);
    if (k < 0 || list->First + k >= StallList::kEntries) return;
    Pressed = list->First + k;
    StallEntry& e = list->Entries[static_cast<size_t>(Pressed)];
    if (e.Selected == 1) return;
    // Summed in 64 bits, so the addition cannot wrap before it is compared. With 1000 in hand and
    // 700 already chosen, a sale at 400 makes 1100 and is refused; without a role the money counts
    // as 0.
    const int64_t total = int64_t{list->PurchaseTotal} + e.Price;
    const int64_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    if (total > money || total > kSellStallMaxTotal) return SellStallNote("你的金钱不足或购买金额超过6百万  此物品将不被列入");
    const auto chosen = std::count_if(list->Entries.begin(), list->Entries.end(), [](const StallEntry& s) { return s.Selected == 1; });
    // A thirteenth choice is refused whole: neither marked nor counted in the total.
    if (chosen >= HouseStalls::kBasket) return SellStallNote("你已经超过收购数量");
    e.Selected = 1;
    list->PurchaseTotal = static_cast<int32_t>(total);
    HouseStalls& stalls = home->Stalls;
    // Rebuilt from the marks instead of appended to, so the basket follows the order of the list,
    // not of the presses. Fewer than twelve were marked before this sale, so the entries fit the
    // array.
    stalls.Basket = {};
    stalls.BasketCount = 0;
    for (const StallEntry& s : list->Entries)
        if (s.Selected == 1) stalls.Basket[stalls.BasketCount++] = s;
}

void Tzil_Chandlery_BuyerForm::Buy() {
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr || home->Stalls.BasketCount == 0) return;
    // The purchase is read from the basket, so it has to be sent before the basket is emptied
    // below.
    if (MsgSender() != nullptr) SendSellStallPurchase(*MsgSender(), home->Stalls);
    // The whole choice goes with the purchase: a second press sends nothing until sales
    // are chosen again.
    home->Stalls.Basket = {};
    home->Stalls.BasketCount = 0;
    home->Stalls.Visitor.ClearSelection();
}

// Cells run across and then down: row 2, column 1 is index 5, the sixth chosen sale in list order.
HouseCellEntry Tzil_Chandlery_BuyerForm::CellEntry(int32_t column, int32_t row) const {
    const Tzil_homeHandle* home = HomeHandle();
    const int32_t i = 2 * row + column;
    if (home == nullptr || home->CellsFilled != 1 || column < 0 || column > 1 || i < 0 || i >= HouseStalls::kBasket)
        return {};
    const StallEntry& e = home->Stalls.Basket[static_cast<size_t>(i)];
    return HouseCellEntry{e.ItemId, e.Variant, e.ItemByte, e.TablePrice};
}

// ---- opening and closing ----------------------------------------------------------------

void ShowSellStall(bool keeper) {
    // An existing form is reused, so another listing only refreshes it. A new one is stored, bound
    // and added to the menu handler before ShowStall asks that handler to make it visible and
    // modal.
    if (keeper) {
        Tzil_ChandleryForm* form = ChandleryForm();
        if (form == nullptr) {
            form = new Tzil_ChandleryForm();
            ChandleryForm() = form;
            form->BindGlobal(ChandleryForm());
            if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
        }
        form->ShowStall();
        if (HomeHandle() != nullptr) HomeHandle()->Stalls.SellStallOpen = 1;
        return;
    }
    Tzil_Chandlery_BuyerForm* form = ChandleryBuyerForm();
    if (form == nullptr) {
        form = new Tzil_Chandlery_BuyerForm();
        ChandleryBuyerForm() = form;
        form->BindGlobal(ChandleryBuyerForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
    }
    form->ShowStall();
}

// Clearing the flag makes the bag cells refuse presses. The modal state is released while the form
// pointer is still there to pass, and only then is the form given up. The closing message goes out
// even when no window exists.
void CloseKeeperStall() {
    if (HomeHandle() != nullptr) HomeHandle()->Stalls.SellStallOpen = 0;
    if (ChandleryForm() != nullptr) {
        if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, ChandleryForm());
        CloseAndFreeLater(ChandleryForm());
    }
    if (MsgSender() != nullptr) SendSellStallClosed(*MsgSender());
}

// Sends the same closing message as the keeper's close, but resets CellHost and leaves
// SellStallOpen untouched.
void CloseVisitorStall() {
    if (HomeHandle() != nullptr) HomeHandle()->CellHost = 1;
    if (ChandleryBuyerForm() != nullptr) {
        if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, ChandleryBuyerForm());
        CloseAndFreeLater(ChandleryBuyerForm());
    }
    if (MsgSender() != nullptr) SendSellStallClosed(*MsgSender());
}

}  // namespace qc
