/*
 * Builds and draws the trade window and turns the player's clicks and drops into requests to the
 * server. The item places hold no contents of their own: at every paint they look up the selected
 * bag or the trade record, so a server message shows without any refresh call. A drop ends in
 * RequestOffer or RequestWithdraw, while money, points and coins go through the shared number
 * prompt, whose answer comes back by way of the PlayerTradeForm slot. The prompt's answers end
 * with RegainTradeModal. OpenTradeWindow and CloseTradeWindow are called by the trade record as it
 * is created and deleted.
 */
#include "features/economy/vy_playertrade_form.h"

#include "windows/qo_iteminfoform.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/client_context.h"
#include "core/shark_link.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "features/economy/economy_items.h"
#include "features/economy/vy_playertrade.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "windows/control_bar_link.h"
#include "windows/growth_window_links.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/family_window_link.h"
#include "world/own_points.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyVyPlayertradeFormInstances {
    TVy_PlayerTradeItemForm* PlayerTradeForm = nullptr;
};

TVy_PlayerTradeItemForm*& PlayerTradeForm() { return Instance<FeaturesEconomyVyPlayertradeFormInstances>().PlayerTradeForm; }

namespace {

// The ghost pet's charm.
constexpr uint16_t kGhostCharmItem = 45030;

const char* TradePicture(const char* simplified, const char* plain) {
    return IsSimplifiedChinese(false) ? simplified : plain;
}

// The same id range that the trade record names "GM". These characters cannot offer items, money
// or coins from this window.
bool TradeIsGmId(int32_t id) { return id >= 351 && id <= 360; }

// Both ends count: 15901 and 15906 pass, 15907 does not. A hit lets an item of bag 1 be offered
// without asking CanTransferItem.
bool TradeInRanges(uint16_t id) {
    static constexpr std::pair<uint16_t, uint16_t> kFree[] = {{15901, 15906}, {11180, 11184}, {12181, 12185},
                                                              {13105, 13109}, {14095, 14099}, {15119, 15123},
                                                              {18120, 18124}};
    for (const auto& [lo, hi] : kFree)
        if (id >= lo && id <= hi) return true;
    return false;
}

void TradeLogNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The button type is a parameter so that the buttons with a hint share this setup; the pointer is
// returned for the caller to attach its click and hint.
template <typename Button = Tqo_Button>
Button* TradeButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

// The names as the directory shows them: the full-width middle dot 0xA1 0x40 becomes
// 0xA1 0xB7.
ByteString TradeShownName(const ByteString& name) {
    ByteString out = name;
    // Steps over whole characters: a byte below 0x80 stands alone, any other takes the next byte
    // with it. In B0 A1 40 the pair is B0 A1, so the A1 40 that straddles two characters is left
    // as it is. A lone last byte is not looked at.
    for (size_t i = 0; i + 1 < out.size();) {
        if ((static_cast<uint8_t>(out[i]) & 0x80) == 0) {
            ++i;
            continue;
        }
        if (static_cast<uint8_t>(out[i]) == 0xA1 && static_cast<uint8_t>(out[i + 1]) == 0x40) out[i + 1] = static_cast<char>(0xB7);
        i += 2;
    }
    return out;
}

}  // namespace

ByteString TradePromptCaption(const char* caption, uint64_t amount, const char* unit) {
    ByteString s = "0~" + std::to_string(amount) + unit;
    // Fills up from the left so that short and long amounts sit alike in the prompt. A text of 7
    // bytes gets 10 - 3 = 7 blanks, one of 20 bytes or more gets none. The count is signed because
    // a long text makes it negative.
    const int64_t blanks = 10 - static_cast<int64_t>(s.size() / 2);
    if (blanks > 0) s.insert(0, static_cast<size_t>(blanks), ' ');
    return caption + s;
}

// ---- places ---------------------------------------------------------------------------

TVy_PlayerTradeItemImage::TVy_PlayerTradeItemImage(TVy_PlayerTradeItemForm* form, uint8_t kind, int32_t column,
                                                   int32_t row)
    : Tqo_Image(form), PlaceKind(kind), Column(column), Row(row), form_(form) {
    // Left and top of the first place of each kind, indexed by the kind. Places are 36 wide and 40
    // apart: kind 1, column 1, row 2 lies at 295 + 40 = 335 and 79 + 80 = 159.
    static constexpr int32_t kX[3] = {56, 295, 404};
    static constexpr int32_t kY[3] = {134, 79, 79};
    SetBounds(kX[kind] + 40 * column, kY[kind] + 40 * row, 36, 36);
    Visible = true;
    Enabled = true;
    OnDrop = [this](Tqo_GrBasic*, Tqo_Element*) {
        if (form_ != nullptr) form_->ItemDropped(*this);
    };
}

void TVy_PlayerTradeItemImage::Paint() {
    // Leaves before the reset below, so a dragged place keeps its picture and its Empty flag.
    if (Dragging) return;
    Empty = true;
    Picture = 0;
    uint16_t id = 0, variant = 0;
    uint8_t itemByte = 0;
    if (PlaceKind == kBag) {
        const int32_t bag = form_->SelectedBag();
        const int32_t index = form_->BagIndexOf(Column, Row);
        // The grid can be scrolled beyond the end of the bag, so the index is checked before it is
        // used on Places.
        if (OwnRole() && index >= 0 && index < TRoleBag::kPlaces && RoleIsEntryUsable(*OwnRole(), bag, index)) {
            const TRoleItem& entry = OwnRole()->Bag(bag).Places[static_cast<size_t>(index)];
            id = entry.Id();
            variant = static_cast<uint16_t>(entry.Variant);
            itemByte = entry.Durability;
        }
    } else if (PlayerTradeHandle()) {
        const auto& offer = PlaceKind == kOwnOffer ? PlayerTradeHandle()->OwnOffer : PlayerTradeHandle()->PartnerOffer;
        // The same order in which the record fills its places: column 1, row 2 is place 8.
        const auto& place = offer[static_cast<size_t>(Column * 6 + Row)];
        id = place.ItemId;
        variant = place.Variant;
        itemByte = place.ItemByte;
    }
    if (id == 0) return;
    Empty = false;
    Picture = id;
    const TPoint p = ScreenPos();
    if (DrawItemIcon) DrawItemIcon(id, p.X, p.Y);
    // The wait is checked while painting. Clearing Hovering shows the tooltip once; MouseEnter has
    // to set it again for another.
    if (Hovering && TickPassed(UiTick(), EnterTick, 400)) {
        Hovering = false;
        // At the place's corner on the screen, as (x, y): handing its top and left over in
        // that order would put the tooltip at a mirrored point.
        ShowItemTooltip(id, variant, itemByte, p.X, p.Y);
    }
}

void TVy_PlayerTradeItemImage::MouseEnter() {
    // A repeated call must not restart the wait, so the first tick is kept.
    if (Hovering) return;
    Hovering = true;
    EnterTick = UiTick();
}

void TVy_PlayerTradeItemImage::MouseLeave() {
    Hovering = false;
    if (MenuHandler() != nullptr) MenuHandler()->SetPopup(nullptr);
}

void TVy_TradeMoneyButton::DrawHint() {
    const TPoint p = ScreenPos();
    // Size counts bytes, so a two-byte character takes 16 pixels: a hint of 18 bytes gives 8 x 18
    // + 4 = 148.
    const int32_t width = 8 * static_cast<int32_t>(Hint.size()) + 4;
    FillUiRect(platform::Rect{p.X, p.Y, p.X + width, p.Y + 19}, 0xFFE0);
    DrawSizedText(0, p.X + 2, p.Y + 2, 0, 0x0841, 0, width, 19, Hint, true);
}

// ---- window ---------------------------------------------------------------------------

TVy_PlayerTradeItemForm::TVy_PlayerTradeItemForm() {
    SetBounds(150, 30, 549, 433);
    Picture = MenuPictureIndex(TradePicture("frm005s", "frm005"));
    NumberBox = MenuPictureIndex("NumBx");
    Tag = 1;
    TradeButton(this, 325, 361, 56, 30, "saf001")->OnClick = [this] { ConfirmClick(); };
    // The click only sends its action and closes nothing; the window goes when the record is
    // ended. The close button below works the same way with action 0.
    TradeButton(this, 398, 361, 56, 30, "saf002")->OnClick = [] {
        if (MsgSender()) SendTradeAction(*MsgSender(), 2);
    };
    auto* money = TradeButton<TVy_TradeMoneyButton>(this, 370, 330, 38, 23, TradePicture("sil001s", "sil001"));
    money->OnClick = [this] { MoneyClick(); };
    money->SetHint("请按钮输入交易金额");
    money->SetShowHint(true);
    auto* points = TradeButton<TVy_TradeMoneyButton>(this, 120, 370, 76, 23, TradePicture("TrainP_s", "TrainP"));
    points->OnClick = [this] { PointsClick(); };
    points->SetHint("请按钮输入交易点数");
    points->SetShowHint(true);
    auto* coins = TradeButton<TVy_TradeMoneyButton>(this, 120, 305, 76, 23, TradePicture("Lix_Coins", "Lix_Coin"));
    coins->OnClick = [this] { CoinsClick(); };
    coins->SetHint("请按钮输入交易金额");
    coins->SetShowHint(true);
    for (int32_t n = 1; n <= 4; ++n) {
        auto* tab = new Tqo_TabButton(this);
        // Tabs are 56 wide but only 50 apart, so neighbours overlap by 6. Tag holds the bag number
        // from 1 to 4, while the arrays for tabs and scroll positions start at 0.
        tab->SetBounds(54 + 50 * (n - 1), 111, 56, 20);
        const std::string name = "tab00" + std::to_string(n);
        tab->Picture = MenuPictureIndex(TradePicture((name + "s").c_str(), name.c_str()));
        tab->Tag = n;
        tab->Visible = true;
        tab->OnClick = [this] { SelectTab(); };
        Tabs[static_cast<size_t>(n - 1)] = tab;
    }
    // Twenty places show a part of the bag, five to a row; which entries they stand for follows
    // from the scroll position. The two offers below have 2 x 6 places each, which must agree with
    // kPlaces.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) new TVy_PlayerTradeItemImage(this, TVy_PlayerTradeItemImage::kBag, c, r);
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t r = 0; r < 6; ++r) {
            new TVy_PlayerTradeItemImage(this, TVy_PlayerTradeItemImage::kOwnOffer, c, r);
            new TVy_PlayerTradeItemImage(this, TVy_PlayerTradeItemImage::kPartnerOffer, c, r);
        }
    ScrollBar = new Tqo_ScrollBar(this);
    ScrollBar->SetBounds(257, 130, 26, 166);
    ScrollBar->UseItemBarLook();
    ScrollBar->Visible = true;
    ScrollBar->OnChange = [this] { ScrollChanged(); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(510, 17, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [] {
        if (MsgSender()) SendTradeAction(*MsgSender(), 0);
    };
    Visible = true;
    // Must come last, since it uses the four tabs and the scroll bar made above.
    SelectTab();
}

int32_t TVy_PlayerTradeItemForm::BagIndexOf(int32_t column, int32_t row) const {
    // Scroll positions count rows, not entries: scrolled by 2, column 3 of row 1 is (2 + 1) x 5 +
    // 3 = 18. The result may lie past the bag's end, so callers check it.
    return (ScrollPos[static_cast<size_t>(SelectedBag() - 1)] + row) * 5 + column;
}

void TVy_PlayerTradeItemForm::UpdateScrollRanges() {
    for (int32_t n = 1; n <= 4; ++n) {
        const int32_t length = OwnRole() ? std::clamp(OwnRole()->Bag(n).Length, 0, TRoleBag::kPlaces) : 0;
        // Rounds up to whole rows: 23 entries make 27 / 5 = 5 rows and a maximum of 4, at which
        // the last row stands at the top. An empty bag or a missing role gives 0.
        const int32_t rows = (length + 4) / 5;
        ScrollMax[static_cast<size_t>(n - 1)] = rows > 0 ? rows - 1 : 0;
    }
    const size_t t = static_cast<size_t>(SelectedBag() - 1);
    // Only the selected bag's position is brought into range; another bag's is corrected when its
    // tab is selected.
    ScrollPos[t] = std::clamp(ScrollPos[t], 0, ScrollMax[t]);
    ScrollBar->SetMax(ScrollMax[t]);
    ScrollBar->SetPosition(ScrollPos[t]);
}

void TVy_PlayerTradeItemForm::SelectTab() {
    for (Tqo_TabButton* tab : Tabs) tab->SetSelected(tab->Tag == SelectedBag());
    UpdateScrollRanges();
    const size_t t = static_cast<size_t>(SelectedBag() - 1);
    ScrollBar->SetRange(0, ScrollMax[t], ScrollPos[t]);
}

// Every bag has its own position, so going back to a tab shows the rows it was left at.
void TVy_PlayerTradeItemForm::ScrollChanged() {
    const size_t t = static_cast<size_t>(SelectedBag() - 1);
    ScrollPos[t] = std::clamp(ScrollBar->Position, 0, ScrollMax[t]);
}

void TVy_PlayerTradeItemForm::ItemDropped(TVy_PlayerTradeItemImage& source) {
    const int32_t own = Context().OwnCharacter().OwnId();
    if (TradeIsGmId(own)) return;
    // The kind of the place decides: an own offer is withdrawn, a bag entry is offered, and a
    // partner's item does nothing.
    if (source.PlaceKind == TVy_PlayerTradeItemImage::kOwnOffer) return RequestWithdraw(source.Column, source.Row);
    if (source.PlaceKind != TVy_PlayerTradeItemImage::kBag || OwnRole() == nullptr) return;
    const int32_t bag = SelectedBag();
    const int32_t index = BagIndexOf(source.Column, source.Row);
    if (index < 0 || index >= TRoleBag::kPlaces) return;
    const TRoleItem e = OwnRole()->Bag(bag).Places[static_cast<size_t>(index)];
    // Only an entry the bag grid shows (usable) can be offered.
    if (e.ItemId == 0 || e.EntryState() >= 16) return;
    const uint16_t id = e.Id();
    // Each bag has its own rule. Bag 1 needs one of three tests to pass, bags 2 and 4 need
    // CanTransferItem, and bag 3 adds a list of ids that skip that test.
    bool passes = false;
    if (bag == 1) {
        passes = TradeInRanges(id) || CanTransferItem(id, 0) || ItemSpecialKind(id) == 2;
    } else if (bag == 2 || bag == 4) {
        passes = CanTransferItem(id, 0);
    } else {
        // These two containers must be empty before they are traded. The tests stand before the
        // exempt list because 58276 is on it and would otherwise pass with items inside.
        if (id == 40943 && Context().OwnCharacter().WaistPackHasItems()) return TradeLogNote("请先卸下霹雳腰包上的东西");
        if (id == 58276 && StorageBagHoldsItems() != 0) return TradeLogNote("请先取出百纳袋所有物品");
        static constexpr uint16_t kExempt[] = {40840, 58276, 37122, 37123, 37124, 37148};
        passes = std::find(std::begin(kExempt), std::end(kExempt), id) != std::end(kExempt) || CanTransferItem(id, 0);
    }
    if (!passes) return TradeLogNote("此物品不可交易");
    // The second stall form's item stays while its first term is frozen.
    if (bag == 3 && id == 37148 && StallTimersOfControlBar().First.State == 1)
        return TradeLogNote("摆摊时间冻结中，无法交易");
    // OwnItemCount follows the server's messages, not the requests sent from here.
    if (PlayerTradeHandle() == nullptr || PlayerTradeHandle()->OwnItemCount >= TVy_PlayerTradeHandle::kPlaces) return;
    RequestOffer(id, static_cast<uint16_t>(e.Variant), e.Durability);
}

void TVy_PlayerTradeItemForm::RequestOffer(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    // An item the mall rejects ends here without a request.
    if (Context().Mall().RejectActivatedItem(itemId, static_cast<int16_t>(variant), itemByte)) return;
    SendTradeItemRequest(1, itemId, variant, itemByte);
}

void TVy_PlayerTradeItemForm::RequestWithdraw(int32_t column, int32_t row) {
    // Columns 0 to 1 and rows 0 to 5 give the indexes 0 to 11, so the array access below stays in
    // range.
    if (PlayerTradeHandle() == nullptr || column < 0 || column > 1 || row < 0 || row > 5) return;
    const TradeItemEntry& e = PlayerTradeHandle()->OwnOffer[static_cast<size_t>(column * 6 + row)];
    // The request names the item, not the place. With two identical items offered, RemoveOwnItem
    // clears the first of them, whichever was dragged.
    if (e.ItemId != 0) SendTradeItemRequest(2, e.ItemId, e.Variant, e.ItemByte);
}

void TVy_PlayerTradeItemForm::MoneyClick() {
    if (TradeIsGmId(Context().OwnCharacter().OwnId()) || OwnRole() == nullptr || PlayerTradeHandle() == nullptr) return;
    // The previous offer goes back to the wallet until a new one is confirmed.
    OwnRole()->Money += PlayerTradeHandle()->OwnOfferedMoney;
    // Must go with the line above: if the trade is cancelled while the prompt is open, TradeEnd
    // adds this amount again. With 700 in the wallet and 300 offered, it becomes 1000 and 0, and a
    // cancel adds nothing more.
    PlayerTradeHandle()->OwnOfferedMoney = 0;
    Required(TextInputForm());
    TextInputForm()->PromptNumber(TradePromptCaption("     请输入金额     ", OwnRole()->Money, "两"), 0,
                                [](bool ok, int32_t n) {
                                    // The window is looked up again instead of captured, because
                                    // the trade may have ended while the prompt was open.
                                    if (PlayerTradeForm()) PlayerTradeForm()->MoneyEntered(ok, n);
                                });
}

void TVy_PlayerTradeItemForm::MoneyEntered(bool ok, int32_t amount) {
    // A cancelled prompt and a negative number both count as 0.
    const int64_t n = ok ? std::max(0, amount) : 0;
    // A refused amount withdraws the server's old offer too (0 shows, 0 stands): the old
    // offer is already back in the wallet.
    const int64_t offer = OwnRole() != nullptr && OwnRole()->Money >= n ? n : 0;
    // Sent even when it is 0. With 1000 in the wallet, 400 is sent as 400 and 1500 as 0. The
    // wallet is not charged here; HandleTradeMoney does that when the server reports the amount.
    if (MsgSender()) SendTradeMoneySet(*MsgSender(), offer);
    RegainTradeModal();
}

void TVy_PlayerTradeItemForm::PointsClick() {
    Required(TextInputForm());
    TextInputForm()->PromptNumber(TradePromptCaption("     请输入点数     ", ::qc::OwnPoints().ExchangePoints, "点"), 0,
                                [](bool ok, int32_t n) {
                                    if (PlayerTradeForm()) PlayerTradeForm()->PointsEntered(ok, n);
                                });
}

void TVy_PlayerTradeItemForm::PointsEntered(bool ok, int32_t amount) {
    // A cancelled prompt sends nothing, unlike the money prompt: PointsClick has taken nothing
    // back, so the earlier offer stands.
    if (ok) {
        const int32_t n = std::max(0, amount);
        const int32_t ownPoints = ::qc::OwnPoints().ExchangePoints;  // the own points: the exchange points
        // Offering exactly what the character has is allowed, and 0 is sent like any other number.
        if (ownPoints < n) TradeLogNote("你没这么多点数喔!");
        else SendTradePoints(static_cast<uint32_t>(n));
    }
    RegainTradeModal();
}

void TVy_PlayerTradeItemForm::CoinsClick() {
    if (TradeIsGmId(Context().OwnCharacter().OwnId())) return;
    Required(TextInputForm());
    TextInputForm()->PromptNumber(TradePromptCaption("     请输入金额     ", SharkRecord().Get().EntertainmentCoins(), "两"), 0,
                                [](bool ok, int32_t n) {
                                    if (PlayerTradeForm()) PlayerTradeForm()->CoinsEntered(ok, n);
                                });
}

void TVy_PlayerTradeItemForm::CoinsEntered(bool ok, int32_t amount) {
    // As with the points, a cancel leaves the offered coins as they are, and a sum above the own
    // coins gives a note and no request.
    if (ok) {
        const int32_t n = std::max(0, amount);
        const int32_t ownCoins = SharkRecord().Get().EntertainmentCoins();
        if (ownCoins >= n) SendTradeCoins(static_cast<uint32_t>(n));
        else TradeLogNote("你没这么多娱乐币喔!");
    }
    RegainTradeModal();
}

void TVy_PlayerTradeItemForm::ConfirmClick() {
    // Only reports the confirmation; the final question waits for trade state 4 from the server.
    if (MsgSender()) SendTradeAction(*MsgSender(), 1);
    // The ghost pet lives in its charm: without the charm it leaves.
    if (OwnRole() != nullptr && OwnRole()->CompareItemCount(kGhostCharmItem, 1, 1))
        GrowthWindowSlot().Get().GhostPetCharmTraded();
}

void TVy_PlayerTradeItemForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    static constexpr std::pair<int32_t, int32_t> kBoxes[] = {{49, 371}, {199, 371}, {49, 306}, {199, 306}};
    for (const auto& [x, y] : kBoxes) DrawMenuPicture(NumberBox, Left + x, Top + y, true);
    if (PlayerTradeHandle())
        DrawSizedText(0, Left + 58, Top + 366, 0, 0xFFE0, 0, 300, 20, PlayerTradeHandle()->StatusText, true);
}

void TVy_PlayerTradeItemForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The background comes first, then the base class's drawing, then the names and numbers, so
    // that the texts are not painted over.
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    const TVy_PlayerTradeHandle* t = PlayerTradeHandle();
    if (t == nullptr) return;
    // These positions count from the screen's corner, not from Left and Top: 434 is 284 to the
    // right of a window that starts at 150. If the window's bounds change, these numbers must
    // change too.
    DrawSizedText(0, 434, 80, 0, 0xFFFF, 0xF800, 100, 20, TradeShownName(t->OwnName), true);
    DrawSizedText(0, 550, 80, 0, 0xFFFF, 0xF800, 100, 20, TradeShownName(t->PartnerName), true);
    const auto number = [](int32_t x, int32_t y, int64_t v) {
        DrawSizedText(0, x, y, 0, 0xF800, 0, 100, 20, std::to_string(v), true);
    };
    // The money left after the own offer, which was taken off when the server confirmed it.
    number(312, 371, OwnRole() ? OwnRole()->Money : 0);
    number(455, 365, t->OwnOfferedMoney);
    number(565, 365, t->PartnerOfferedMoney);
    // The member holding the offered points, set by HandleTradePoints. It hides the function of
    // the same name, which is why the character's own points are read through ::qc::OwnPoints().
    number(200, 405, OwnPoints);
    number(350, 405, PartnerPoints);
    number(200, 340, OwnCoins);
    number(350, 340, PartnerCoins);
}

// ---- opening and closing --------------------------------------------------------------

void OpenTradeWindow() {
    // A window still open is closed first, so the slot never loses track of one. Without a menu
    // handler the form is made and stored but not shown.
    CloseTradeWindow();
    auto* form = new TVy_PlayerTradeItemForm();
    PlayerTradeForm() = form;
    form->BindGlobal(PlayerTradeForm());
    if (MenuHandler() == nullptr) return;
    MenuHandler()->AddForm(form);
    MenuHandler()->SetFormVisible(form, true);
    MenuHandler()->SetModal(true, form);
}

void CloseTradeWindow() {
    if (PlayerTradeForm() == nullptr) return;
    // The modal state is released while the form still exists, before it is handed over to be
    // freed. Without a window the function does nothing, so it can be called at any time.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, PlayerTradeForm());
    CloseAndFreeLater(PlayerTradeForm());
}

void RegainTradeModal() {
    // Called after a prompt or question has been answered; the trade may have ended meanwhile, so
    // the window is tested first.
    if (PlayerTradeForm() != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(true, PlayerTradeForm());
}

}  // namespace qc
