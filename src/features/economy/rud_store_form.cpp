/*
 * Builds the shop window and turns clicks into calls on the goods table, which must exist and hold
 * its goods before the window is made. The item places keep no copy of what they show: they look
 * it up from the table, the player's bag and the form's two scroll rows at each paint. A left
 * click changes a choice list and then the shown page's total. A right click stores a place and a
 * maximum in the table, asks for an amount, asks again with the sum and only then calls the quick
 * trade. The prompts answer later, so their handlers look the window and the table up afresh.
 */
#include "features/economy/rud_store_form.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "core/client_context.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "features/economy/economy_items.h"
#include "features/economy/rud_store.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_label.h"
#include "ui/qo_scroll.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyRudStoreFormInstances {
    TRud_Store_Form* RudStoreForm = nullptr;
};

// Returns a reference to the slot, so that OpenStoreWindow can store the new window through it.
TRud_Store_Form*& RudStoreForm() { return Instance<FeaturesEconomyRudStoreFormInstances>().RudStoreForm; }

namespace {

// Both thumbs move their top edge between 152 and 244 (152 + 92); the conversions between thumb
// position and scroll row all rest on these two values.
constexpr int32_t kThumbTop = 152;
constexpr int32_t kThumbTravel = 92;

const char* StorePicture(const char* simplified, const char* plain) {
    return IsSimplifiedChinese(false) ? simplified : plain;
}

Tqo_Button* StoreButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

void StoreNoteText(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The prompts take the modal state; the shop gets it back when they are answered.
void StoreRegainModal() {
    // Both checks are needed: a battle can close the shop while a prompt is still open, and the
    // answer then finds no window to make modal.
    if (RudStoreForm() != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(true, RudStoreForm());
}

}  // namespace

// ---- places ---------------------------------------------------------------------------

TRud_ItemImage::TRud_ItemImage(TRud_Store_Form* form, uint32_t zone, int32_t column, int32_t row)
    : Tqo_Image(form), PlaceZone(zone), Column(column), Row(row), form_(form) {
    // Indexed by zone without a check, so the zone must be 0 to 3. The buy and sell lists share
    // one origin and lie on top of each other; the form's Draw leaves one of them visible. Goods
    // column 4, row 3 lands at x 320 + 160 = 480, y 128 + 120 = 248.
    static constexpr int32_t kOriginX[4] = {72, 320, 572, 572};
    static constexpr int32_t kOriginY[4] = {128, 128, 71, 71};
    SetBounds(kOriginX[zone] + 40 * column, kOriginY[zone] + 40 * row, 36, 36);
    Visible = true;
    Enabled = true;
}

// Worked out anew at each call, so a scroll, a page change or a result from the server shows at
// the next paint without any notice to the places. An item id of 0 in the result means an empty
// place.
TRud_ItemImage::Shown TRud_ItemImage::What() const {
    Shown s;
    const TRud_Store* store = RudStore();
    if (store == nullptr || OwnRole() == nullptr) return s;
    switch (PlaceZone) {
    case kBagGrid: {
        // Rows past the bag's 515 entries show nothing.
        const int32_t index = (form_->BagScrollRow + Row) * 5 + Column;
        // The five columns turn a place into a bag index: scroll row 2, row 1, column 3 give (2 +
        // 1) * 5 + 3 = 18. The index is tested before the bag is read. ShopBag counts from 0 while
        // the role's bags are asked for from 1, hence the + 1.
        if (index < 0 || index >= TRoleBag::kPlaces || !OwnRole()->IsEntryOnSale(store->ShopBag + 1, index)) return s;
        const TRoleItem& e = OwnRole()->Bag(store->ShopBag + 1).Places[static_cast<size_t>(index)];
        return Shown{e.Id(), static_cast<uint16_t>(e.Variant), e.OnSale() ? e.Price : -1, index};
    }
    case kGoodsGrid: {
        // Rows past the 200 goods records show nothing.
        const int32_t index = (form_->GoodsScrollRow + Row) * 5 + Column;
        if (index < 0 || index >= TRud_Store::kGoodsPlaces) return s;
        const TStoreGoods& g = store->Goods[static_cast<size_t>(index)];
        if (g.ItemId == 0) return s;
        return Shown{g.ItemId, g.Variant, g.Price, index};
    }
    case kBuyList: {
        // The choice lists hold numbers counted from 1, with 0 for a free place, so number 1
        // stands for Goods[0]. Row * 2 + Column covers 0 to 11, the 12 list places.
        const int32_t n = store->BuyList[static_cast<size_t>(Row * 2 + Column)];
        if (n < 1 || n > TRud_Store::kGoodsPlaces) return s;
        const TStoreGoods& g = store->Goods[static_cast<size_t>(n - 1)];
        return Shown{g.ItemId, g.Variant, g.Price, n - 1};
    }
    default: {
        // The same numbering from 1 applies here, but the number points into the shop bag: moving
        // entries of that bag while they are chosen would make the list show other items.
        const int32_t n = store->SellList[static_cast<size_t>(Row * 2 + Column)];
        if (n < 1 || n > TRoleBag::kPlaces || store->ShopBag < 0 || store->ShopBag > 3) return s;
        const TRoleItem& e = OwnRole()->Bag(store->ShopBag + 1).Places[static_cast<size_t>(n - 1)];
        return Shown{e.Id(), static_cast<uint16_t>(e.Variant), e.Price, n - 1};
    }
    }
}

void TRud_ItemImage::Paint() {
    const Shown s = What();
    // Empty and Picture are refreshed before the early return, so a place whose item has gone does
    // not keep the old id.
    Empty = s.itemId == 0;
    Picture = s.itemId;
    if (Empty) return;
    const TPoint p = ScreenPos();
    if (DrawItemIcon) DrawItemIcon(s.itemId, p.X, p.Y);
    // The tooltip waits until 400 have passed on the UiTick clock since the mouse came in. Only
    // the two grids offer it; the choice lists do not.
    if ((PlaceZone == kBagGrid || PlaceZone == kGoodsGrid) && Hovering && TickPassed(UiTick(), HoverStart, 400)) {
        Hovering = 0;  // once per hover
        ShowItemTooltip(s.itemId, s.variant, 0, Left, Top, s.price);
    }
}

// An invisible place returns before the mouse test. This matters for the two lists, which cover
// the same area: the hidden one must not take the hover or the clicks.
void TRud_ItemImage::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void TRud_ItemImage::MouseEnter() {
    // A further enter during a running hover must not move HoverStart, or the wait for the tooltip
    // would begin again.
    if (Hovering) return;
    Hovering = 1;
    HoverStart = UiTick();
}

void TRud_ItemImage::MouseLeave() {
    Hovering = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

void TRud_ItemImage::MouseDown(uint32_t, int32_t, int32_t) {
    TRud_Store* store = RudStore();
    // While the table is not ready, choices stay as they are, because an exchange with the server
    // may still depend on them.
    if (store == nullptr || store->Ready != 1) return;
    const int32_t bagIndex = (form_->BagScrollRow + Row) * 5 + Column;
    const int32_t goodsIndex = (form_->GoodsScrollRow + Row) * 5 + Column;
    switch (PlaceZone) {
    case kBagGrid:
        // The grids work only on their own page, and the table expects numbers from 1, so index 0
        // is passed as 1. The two list zones need no page test, since only the shown page's list
        // is visible.
        if (store->Page == 1 && bagIndex < TRoleBag::kPlaces) store->ChooseBagEntry(bagIndex + 1);
        break;
    case kGoodsGrid:
        if (store->Page == 0 && goodsIndex < TRud_Store::kGoodsPlaces) store->ChooseGoods(goodsIndex + 1);
        break;
    case kBuyList:
        store->UnchooseGoods(Row * 2 + Column);
        break;
    default:
        store->UnchooseBagEntry(Row * 2 + Column);
        break;
    }
    // The total is worked out after the choice has changed; the other order would show the sum of
    // the previous click.
    if (store->Page == 1) store->UpdateSellTotal();
    else store->UpdateBuyTotal();
}

void TRud_ItemImage::RightMouseDown(uint32_t, int32_t, int32_t) {
    TRud_Store* store = RudStore();
    if (store == nullptr || OwnRole() == nullptr) return;
    Tqo_Role& role = *OwnRole();
    if (PlaceZone == kGoodsGrid && store->Page == 0) {
        const int32_t index = (form_->GoodsScrollRow + Row) * 5 + Column;
        if (index >= TRud_Store::kGoodsPlaces) return;
        // Kept in the table because the prompt brings back nothing but an amount; the answer
        // handlers read the place from here.
        store->QuickPlace = index;
        const TStoreGoods& g = store->Goods[static_cast<size_t>(index)];
        // A weight of 0 is turned away here, which also keeps the division of the free weight
        // below from dividing by zero.
        const uint8_t weight = ItemWeight(g.ItemId);
        if (g.ItemId == 0 || weight < 1) return;
        // A price of 0 (or below) sets no money bound: dividing by it would fail.
        int64_t maximum = 300 - int64_t{role.CountOccupiedPlaces(true)};
        if (g.Price > 0) maximum = std::min<int64_t>(maximum, role.Money / static_cast<uint32_t>(g.Price));
        // Carrying more than the limit leaves no room, never a negative amount.
        const int64_t room = std::max<int64_t>(0, int64_t{role.GetWeightLimit()} - role.GetCarriedWeight());
        // The smallest of three bounds wins. With a count of 280 occupied places 20 remain, money
        // 1000 at price 150 pays for 6, and free weight 45 at weight 10 carries 4, so the maximum
        // is 4. The outer max turns a negative place bound into 0.
        maximum = std::max<int64_t>(0, std::min<int64_t>(maximum, room / weight));
        store->QuickMax = static_cast<int32_t>(maximum);
        if (maximum < 1) return StoreNoteText("空间或负重不足");
        Required(TextInputForm());
        const ByteString caption =
            "请输入要购买〈" + EconomyItemName(g.ItemId) + "〉的数量(1~" + std::to_string(maximum) + ")";
        // The lambda captures nothing and asks for the form again, since the window may be gone
        // when the answer comes.
        TextInputForm()->PromptNumber(caption, 0, [](bool ok, int32_t n) {
            if (RudStoreForm()) RudStoreForm()->QuickBuyAnswered(ok, n);
        });
    } else if (PlaceZone == kBagGrid && store->Page == 1) {
        const int32_t index = (form_->BagScrollRow + Row) * 5 + Column;
        if (index >= TRoleBag::kPlaces || store->ShopBag < 0 || store->ShopBag > 3) return;
        store->QuickPlace = index;
        const TRoleBag& bag = role.Bag(store->ShopBag + 1);
        const TRoleItem& e = bag.Places[static_cast<size_t>(index)];
        // The state is compared as a whole, not tested for one bit, so an entry that carries any
        // further state is refused. The count below uses the same test and therefore includes the
        // clicked entry, which makes the maximum at least 1 for an entry within the bag's length.
        if (e.ItemId == 0 || e.Price == 0 || e.State != entry_state::kOnSaleBit) return;
        // The quick sale takes only entries the shop buys and nobody has chosen: so many
        // may be asked for.
        int32_t maximum = 0;
        // Length limits the count to the bag's entries in use, and kPlaces keeps the index inside
        // the array whatever Length says.
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            const TRoleItem& o = bag.Places[static_cast<size_t>(i)];
            if (o.ItemId != 0 && o.Id() == e.Id() && o.State == entry_state::kOnSaleBit) ++maximum;
        }
        store->QuickMax = maximum;
        Required(TextInputForm());
        const ByteString caption =
            "请输入要卖掉〈" + EconomyItemName(e.Id()) + "〉的数量(1~" + std::to_string(maximum) + ")";
        TextInputForm()->PromptNumber(caption, 0, [](bool ok, int32_t n) {
            if (RudStoreForm()) RudStoreForm()->QuickSellAnswered(ok, n);
        });
    }
}

// ---- window ---------------------------------------------------------------------------

int32_t TRud_Store_Form::RowsFor(int32_t things) { return (std::max(0, things) + 4) / 5 + 3; }

TRud_Store_Form::TRud_Store_Form() {
    // Comes first so that the count below and the indexes of the places refer to the bag as this
    // call leaves it.
    if (OwnRole()) OwnRole()->CompactBags();
    SetBounds(50, 60, 737, 408);
    Picture = MenuPictureIndex(StorePicture("buy001s", "buy001"));
    if (RudStore()) {
        // The first goods record alone decides which bag the shop trades with, so the goods must
        // be in the table before the window is created. The row count in the next statement
        // depends on this choice.
        RudStore()->ShopBag = TRud_Store::BagOfKind(EconomyItem(RudStore()->Goods[0].ItemId).Kind);
        BagRows = RowsFor(RudStore()->BagItemCount(RudStore()->ShopBag));
        // Twelve goods give (12 + 4) / 5 + 3 = 6 rows. With 4 visible the scroll row runs from 0
        // to 2, and at 2 the last filled row stands at the top.
        GoodsRows = RowsFor(RudStore()->GoodsCount);
    }
    StoreButton(this, 277, 129, 18, 20, "Scr001")->OnClick = [this] { ScrollBag(-1); };
    StoreButton(this, 277, 268, 18, 20, "Scr002")->OnClick = [this] { ScrollBag(1); };
    StoreButton(this, 525, 129, 18, 20, "Scr001")->OnClick = [this] { ScrollGoods(-1); };
    StoreButton(this, 525, 268, 18, 20, "Scr002")->OnClick = [this] { ScrollGoods(1); };
    // Makes a vertical thumb whose limits match the travel used by the row conversions; other
    // limits here would let a drag reach rows outside the list.
    const auto thumb = [this](int32_t x, Notification moved) {
        auto* t = new Tqo_ScrollButton(this);
        t->SetBounds(x, kThumbTop, 18, 119);
        t->Picture = MenuPictureIndex("Scr003");
        t->Orientation = 1;
        t->SetMinPos(kThumbTop);
        t->SetMaxPos(kThumbTop + kThumbTravel);
        t->OnMove = std::move(moved);
        t->Visible = true;
        return t;
    };
    BagThumb = thumb(273, [this] { BagThumbMoved(); });
    GoodsThumb = thumb(522, [this] { GoodsThumbMoved(); });
    const auto tab = [this](int32_t x, const char* picture, Notification click) {
        auto* t = new Tqo_TabButton(this);
        t->SetBounds(x, 67, 56, 30);
        t->Picture = MenuPictureIndex(picture);
        t->Visible = true;
        t->OnClick = std::move(click);
        return t;
    };
    BuyTab = tab(77, StorePicture("Buy004s", "Buy004"), [this] { SelectBuyPage(); });
    SellTab = tab(150, StorePicture("Buy005s", "Buy005"), [this] { SelectSellPage(); });
    // Matches the table's starting page, 0, so no page change is needed at creation.
    BuyTab->SetSelected(true);
    StoreButton(this, 546, 327, 56, 30, "Buy002")->OnClick = [] {
        if (RudStore()) RudStore()->Confirm(UiTick());
    };
    StoreButton(this, 619, 327, 56, 30, "Buy003")->OnClick = [this] { ClearClick(); };
    Tqo_Button* close = StoreButton(this, 666, 46, 16, 16, "cls002");
    close->Cursor = 9;
    // Goes through the full closing sequence instead of CloseStoreWindow, which would leave the
    // table and the chosen sale entries behind.
    close->OnClick = [] { CloseNpcShop(); };
    const auto label = [this](int32_t x, int32_t y) {
        auto* l = new Tqo_Label(this);
        l->SetAutoSize(false);
        l->SetBounds(x, y, 100, 16);
        l->SetFontColor(0xFFFF);
        l->SetBackColor(0);
        l->Alignment = 2;  // right-aligned: the caption is set with its offset (Paint)
        l->Visible = true;
        return l;
    };
    TotalLabel = label(343, 74);
    MoneyLabel = label(154, 324);
    // Four rows must equal kVisibleRows, on which the scroll limits are based. The grid places are
    // not stored because nothing switches them later, while the list places are kept so that Draw
    // can show one page's set.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) {
            new TRud_ItemImage(this, TRud_ItemImage::kBagGrid, c, r);
            new TRud_ItemImage(this, TRud_ItemImage::kGoodsGrid, c, r);
        }
    for (int32_t r = 0; r < 6; ++r)
        for (int32_t c = 0; c < 2; ++c) {
            BuyPlaces[static_cast<size_t>(r * 2 + c)] = new TRud_ItemImage(this, TRud_ItemImage::kBuyList, c, r);
            SellPlaces[static_cast<size_t>(r * 2 + c)] = new TRud_ItemImage(this, TRud_ItemImage::kSellList, c, r);
        }
    Visible = true;
}

void TRud_Store_Form::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const TRud_Store* store = RudStore();
    // For "12345" the text is 5 * 8 = 40 pixels wide and starts at offset 100 - 40 = 60. A text
    // wider than the label starts at 0 instead of left of it.
    const auto rightAligned = [](Tqo_Label* l, const std::string& text) {
        l->SetCaption(text);
        // Right alignment in the label's 100 pixels, 8 pixels a byte.
        l->TextOffsetX = std::max(0, l->Width - 8 * static_cast<int32_t>(text.size()));
        l->TextWidth = 8 * static_cast<int32_t>(text.size());
        l->TextHeight = 16;
    };
    // Both captions are set at each paint, so changes of money, page or totals need no call to the
    // window.
    rightAligned(MoneyLabel, std::to_string(OwnRole() ? OwnRole()->Money : 0u));
    rightAligned(TotalLabel, std::to_string(store ? (store->Page == 1 ? store->SellTotal : store->BuyTotal) : 0));
    // Drawn on even values of the clock only, which makes the notice flicker while the shop has no
    // goods.
    if (store && store->GoodsCount == 0 && UiTick() % 2 == 0)
        DrawSizedText(0, Left + 235, Top + 45, 0, 0xFFE0, 0, 300, 20, " 目前东西都已卖光,明日请早 ", true);
}

void TRud_Store_Form::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The form claims the hover before its places are drawn; a place under the mouse then claims
    // it in its own Draw and wins.
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    // The visibility must be set before the base Draw, or the first frame after a page change
    // would still show the old list. Without a table the buy list is shown.
    const bool buyPage = RudStore() == nullptr || RudStore()->Page == 0;
    for (TRud_ItemImage* p : BuyPlaces) p->Visible = buyPage;
    for (TRud_ItemImage* p : SellPlaces) p->Visible = !buyPage;
    Tqo_Form::Draw(handler);
}

void TRud_Store_Form::MouseDrag(uint32_t, int32_t, int32_t) {
    // Puts both thumbs back on the position of their current scroll row, so a thumb rests on
    // whole-row positions.
    PlaceBagThumb();
    PlaceGoodsThumb();
}

void TRud_Store_Form::SelectBuyPage() {
    // Only the page changes. The choices of both lists stay, so the player finds them again on
    // returning to the other page.
    if (RudStore()) RudStore()->Page = 0;
    BuyTab->SetSelected(true);
    SellTab->SetSelected(false);
}

void TRud_Store_Form::SelectSellPage() {
    if (RudStore()) RudStore()->Page = 1;
    SellTab->SetSelected(true);
    BuyTab->SetSelected(false);
}

void TRud_Store_Form::ClearClick() {
    if (RudStore() == nullptr || RudStore()->Ready != 1) return;
    if (RudStore()->Page == 1) RudStore()->ClearSellList();
    else RudStore()->ClearBuyList();
}

void TRud_Store_Form::UpdateBagRows() {
    if (RudStore()) BagRows = RowsFor(RudStore()->BagItemCount(RudStore()->ShopBag));
    BagScrollRow = std::clamp(BagScrollRow, 0, BagRows - kVisibleRows);
    PlaceBagThumb();
}

void TRud_Store_Form::ScrollBag(int32_t step) {
    // The test looks at the row before the step, so it keeps the range only for steps of 1 and -1,
    // which the buttons pass.
    if ((step < 0 && BagScrollRow > 0) || (step > 0 && BagScrollRow < BagRows - kVisibleRows)) BagScrollRow += step;
    PlaceBagThumb();
}

void TRud_Store_Form::ScrollGoods(int32_t step) {
    if ((step < 0 && GoodsScrollRow > 0) || (step > 0 && GoodsScrollRow < GoodsRows - kVisibleRows))
        GoodsScrollRow += step;
    PlaceGoodsThumb();
}

void TRud_Store_Form::BagThumbMoved() {
    // With 6 rows a thumb top of 198 gives 46 * 2 / 92 = 1. The division cuts off, so the last
    // scroll row is reached only at the very bottom. An empty bag has 3 rows and a factor of -1;
    // the bottom then gives -1, which the next line drops.
    const int32_t row = (BagThumb->Top - kThumbTop) * (BagRows - kVisibleRows) / kThumbTravel;
    if (row >= 0) BagScrollRow = row;
}

void TRud_Store_Form::GoodsThumbMoved() {
    const int32_t row = (GoodsThumb->Top - kThumbTop) * (GoodsRows - kVisibleRows) / kThumbTravel;
    if (row >= 0) GoodsScrollRow = row;
}

void TRud_Store_Form::PlaceBagThumb() {
    // The reverse of BagThumbMoved: scroll row 1 of 6 rows puts the top at 152 + 92 * 1 / 2 = 198.
    // One to five items give exactly 4 rows, and without the test the division would be by zero.
    if (BagRows > kVisibleRows) BagThumb->Top = kThumbTop + kThumbTravel * BagScrollRow / (BagRows - kVisibleRows);
}

void TRud_Store_Form::PlaceGoodsThumb() {
    // With 22 goods there are 8 rows, so scroll row 1 puts the thumb at 152 + 92 / 4 = 175.
    if (GoodsRows > kVisibleRows)
        GoodsThumb->Top = kThumbTop + kThumbTravel * GoodsScrollRow / (GoodsRows - kVisibleRows);
}

void TRud_Store_Form::QuickBuyAnswered(bool ok, int32_t amount) {
    // Runs before the returns below, so the shop becomes modal again after a cancel or a refused
    // amount too.
    StoreRegainModal();
    TRud_Store* store = RudStore();
    if (!ok || store == nullptr) return;
    if (amount <= 0) return StoreNoteText("请输入大于1的正整数");
    if (amount > store->QuickMax) return StoreNoteText("空间或负重不足");
    const int32_t place = store->QuickPlace;
    if (place < 0 || place >= TRud_Store::kGoodsPlaces) return;
    // Taken in 64 bits: 300 pieces at 10,000,000 make 3,000,000,000, more than an int32_t holds.
    const int64_t total = int64_t{amount} * store->Goods[static_cast<size_t>(place)].Price;
    Required(OKCancelForm());
    // The amount travels through the prompt and comes back as n; the place stays in QuickPlace
    // until the trade is made.
    OKCancelForm()->AskOkCancel(amount, "本次交易金额共" + std::to_string(total) + "两，确定吗？", [](bool yes, int32_t n) {
        StoreRegainModal();
        if (yes && RudStore()) RudStore()->QuickBuy(n);
    });
}

void TRud_Store_Form::QuickSellAnswered(bool ok, int32_t amount) {
    StoreRegainModal();
    TRud_Store* store = RudStore();
    if (!ok || store == nullptr || OwnRole() == nullptr) return;
    if (amount <= 0) return StoreNoteText("请输入大于1的正整数");
    if (amount > store->QuickMax) return StoreNoteText("数字已超过上限");
    const int32_t place = store->QuickPlace;
    // The bag is checked again as well as the place, because the prompt was open in between and
    // ShopBag + 1 must name one of the bags 1 to 4.
    if (place < 0 || place >= TRoleBag::kPlaces || store->ShopBag < 0 || store->ShopBag > 3) return;
    const int64_t total = int64_t{amount} * OwnRole()->Bag(store->ShopBag + 1).Places[static_cast<size_t>(place)].Price;
    Required(OKCancelForm());
    OKCancelForm()->AskOkCancel(amount, "本次交易金额共" + std::to_string(total) + "两，确定吗？", [](bool yes, int32_t n) {
        StoreRegainModal();
        if (yes && RudStore()) RudStore()->QuickSell(n);
    });
}

// ---- opening and closing --------------------------------------------------------------

void OpenStoreWindow() {
    // A second call leaves the open window alone, with its scroll rows.
    if (RudStoreForm() != nullptr) return;
    auto* form = new TRud_Store_Form();
    RudStoreForm() = form;
    form->BindGlobal(RudStoreForm());
    if (MenuHandler() == nullptr) return;
    // The form is registered with the handler before it is shown, focused and made modal through
    // it.
    MenuHandler()->AddForm(form);
    MenuHandler()->SetFormVisible(form, true);
    form->SetFocused(true);
    MenuHandler()->SetModal(true, form);
}

void CloseStoreWindow() {
    if (RudStoreForm() == nullptr) return;
    // The modal state is released while the slot still holds the window. Only the window goes
    // here; the goods table is left to the caller.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, RudStoreForm());
    // Freed later because the close button's handler, which belongs to this window, may still be
    // running.
    CloseAndFreeLater(RudStoreForm());
}

}  // namespace qc
