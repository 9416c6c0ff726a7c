/*
 * Shows the stored-card offers in a scrolling market window and runs the prompt that puts a card
 * up for sale. ShowStoredCardOffers fills the list; buttons, thumb and clicks then work on the
 * shared FirstRow, RowsShown and Selected, which Draw reads. The bar at the bottom leads to
 * selling, withdrawing, buying and the item mall. Confirm checks the prompt's five editors in a
 * fixed order, builds the sale message, queues it and closes both windows. Card data typed into
 * the prompt is overwritten before its editors go away.
 */
#include "features/growth/uvo_monthcard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/growth/growth_controls.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/qo_scroll.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesGrowthMonthCardInstances {
    Tuvo_MonthCard_info_type* Market = nullptr;
    Tuvo_InputPriceForm* Prompt = nullptr;
    // The prompt is freed once a sale is sent, so the copy for the game master's resend
    // outlives it here; it holds the card password and is wiped when replaced or freed.
    struct WipedBytes {
        ByteString Bytes;
        ~WipedBytes() { std::fill(Bytes.begin(), Bytes.end(), '\0'); }
    } Prepared;
};

// Empty until Confirm has built a sale for a game master, which is how ResendClick knows that
// there is nothing to repeat.
ByteString& PreparedSaleMessage() { return Instance<FeaturesGrowthMonthCardInstances>().Prepared.Bytes; }

Tuvo_MonthCard_info_type*& MonthCardWindow() { return Instance<FeaturesGrowthMonthCardInstances>().Market; }
Tuvo_InputPriceForm*& PriceFormWindow() { return Instance<FeaturesGrowthMonthCardInstances>().Prompt; }

namespace {

constexpr int32_t kCardThumbTop = 42, kCardThumbBottom = 345;
// The quantity limit also keeps the number within the 16-bit word it is sent in, whose maximum is
// 65535.
constexpr int32_t kCardQuantityLimit = 65000, kCardMoneyLimit = 6000000;
const auto kCardBarTexts = TextPointers(CardSaleMenu);
struct CardBarArea {
    int32_t left, top, right, bottom;
};
// Screen coordinates with inclusive edges, in the order in which MouseDown tests them and Paint
// draws the labels. Paint computes its own positions, so a change here needs one there.
constexpr CardBarArea kCardBarAreas[4] = {{330, 454, 420, 472}, {463, 454, 514, 472}, {538, 454, 626, 472}, {643, 454, 748, 472}};

void CardNote(const ByteString& text, int32_t kind = 0) { Context().MessageLog().AddNote(text, kind); }

// A back colour of 0 also switches on the last flag of DrawSizedText, so highlighted and plain
// text differ in both arguments.
void CardText(int32_t x, int32_t y, int32_t colour, int32_t back, int32_t width, const ByteString& s, int32_t style = 0,
              int32_t size = 0) {
    DrawSizedText(size, x, y, style, colour, back, width, 12, s, back == 0);
}

void QueueCardRequest(OutMessage& m) {
    if (MsgSender() != nullptr) m.Queue(*MsgSender());
}

// Empty text counts as 0. strtoll stops at the first character that is no digit, so Confirm tests
// IsAllDigits first; a number too large for the type comes back as the maximum and still fails the
// limit checks.
int64_t CardNumber(const ByteString& text) { return text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10); }

ByteString TrimCardText(const ByteString& s) {
    const auto first = s.find_first_not_of(' ');
    // Text made only of spaces ends here, since substr would throw on a start position of npos.
    if (first == ByteString::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

// ---- the market ------------------------------------------------------------------------

Tuvo_MonthCard_info_type::Tuvo_MonthCard_info_type() {
    SetBounds(280, 40, 500, 450);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("cser_1");
    PanelPicture = MenuPictureIndex("cser_3");
    UnderlinePicture = MenuPictureIndex("Life07");
    BindGlobal(MonthCardWindow());
    GrowthButton(this, "scr007", 455, 32, 12, 12, [this] { ScrollUp(); });
    GrowthButton(this, "scr008", 455, 370, 12, 12, [this] { ScrollDown(); });
    GrowthButton(this, "cls002", 470, 0, 16, 16, [this] { Close(); });
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(453, kCardThumbTop, 15, 27);
    Thumb->Picture = MenuPictureIndex("cser_2");
    Thumb->Orientation = 1;
    // The same two constants serve SnapThumb and ThumbMoved; with other limits, thumb positions
    // and rows would no longer correspond.
    Thumb->SetMinPos(kCardThumbTop);
    Thumb->SetMaxPos(kCardThumbBottom);
    // Dragging changes the first row continuously, while the release moves the thumb to the exact
    // place of the row it ended on.
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { SnapThumb(); };
}

// Also makes the window visible and focuses it, so a freshly created market first appears through
// this call.
void Tuvo_MonthCard_info_type::ClearOffers() {
    Offers.clear();
    // A shorter new list must not leave the first row past its end.
    FirstRow = 0;
    Selected = -1;
    UpdateRows();
    SnapThumb();
    SetVisible(true);
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
}

void Tuvo_MonthCard_info_type::AddOffer(const StoredCardOffer& offer) { Offers.push_back(offer); }

void Tuvo_MonthCard_info_type::UpdateRows() {
    // Has to run after every change to Offers or FirstRow, because Draw and MouseDown loop over
    // RowsShown. The lower bound of 0 covers a FirstRow beyond the end of the list.
    RowsShown = std::max<int32_t>(0, std::min<int32_t>(kRows, static_cast<int32_t>(Offers.size()) - FirstRow));
}

// May delete the window at once, so callers return without using members afterwards.
void Tuvo_MonthCard_info_type::Close() {
    Offers.clear();
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
    if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->CloseAndFreeLater(this);
        return;
    }
    delete this;
}

void Tuvo_MonthCard_info_type::OpenSellPrompt() {
    if (PriceFormWindow() == nullptr) {
        PriceFormWindow() = new Tuvo_InputPriceForm();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(PriceFormWindow());
    }
    PriceFormWindow()->FocusEditor(0);
}

void Tuvo_MonthCard_info_type::Buy() {
    if (Offers.empty()) return;
    // Selected is an index into the whole list, not a visible row, so it survives scrolling; -1
    // means no choice yet.
    if (Selected < 0 || Selected >= static_cast<int32_t>(Offers.size())) return CardNote("请选择欲购买的储值卡");
    const StoredCardOffer& o = Offers[static_cast<size_t>(Selected)];
    const Tqo_Role* role = OwnRole();
    const int64_t money = role != nullptr ? role->Money : 0;
    // Items count only when variant and item byte match the offer too, not just the id.
    const int64_t held = role != nullptr && o.ItemId >= 1
                             ? role->CountItemVariant(o.ItemId, static_cast<int16_t>(o.ItemVariant), o.ItemByte)
                             : 0;
    const bool needsItem = o.ItemId >= 1 && o.ItemCount > 0;
    // A negative price skips the money test and an offer without an item skips the item test. With
    // a price of 5000 and 3 items asked, 5000 money and 2 items are refused.
    if ((o.Price >= 0 && money < o.Price) || (needsItem && held < o.ItemCount) || o.Seller <= 0)
        return CardNote("金额或所需物品数量不足");
    // Offers of kind 0 use 61 here and 60 in Withdraw; other kinds use 67 and 66.
    OutMessage m(155, o.Kind == 0 ? 61 : 67);
    m.Int(static_cast<uint32_t>(o.Seller));
    QueueCardRequest(m);
    Close();
}

void Tuvo_MonthCard_info_type::Withdraw() {
    const int32_t own = Context().OwnCharacter().OwnId();
    // Finds the first offer of the own character. The request names no offer, only the message
    // number depends on its kind.
    const auto at = std::find_if(Offers.begin(), Offers.end(), [own](const StoredCardOffer& o) { return o.Seller == own; });
    if (at == Offers.end()) return CardNote("你并未贩卖储值卡");
    OutMessage m(155, at->Kind == 0 ? 60 : 66);
    QueueCardRequest(m);
    Close();
}

void Tuvo_MonthCard_info_type::OpenItemMall() {
    // The mall window opens at once, created when there is none.
    Context().Mall().OpenMallWindow();
    Close();
}

void Tuvo_MonthCard_info_type::ScrollUp() {
    if (FirstRow >= 1) --FirstRow;
    UpdateRows();
    SnapThumb();
}

void Tuvo_MonthCard_info_type::ScrollDown() {
    // Stops when the last page is full. With no more offers than rows the right side is 0 or
    // negative, so FirstRow stays at 0.
    if (FirstRow < static_cast<int32_t>(Offers.size()) - kRows) ++FirstRow;
    UpdateRows();
    SnapThumb();
}

void Tuvo_MonthCard_info_type::SnapThumb() {
    if (Thumb == nullptr) return;
    const int32_t extra = static_cast<int32_t>(Offers.size()) - kRows;
    // Spreads the hidden rows over the 303-pixel track: with 10 extra rows and FirstRow 5 the
    // thumb stands at 42 + 303 * 5 / 10 = 193. The test for extra <= 0 also prevents a division by
    // zero.
    Thumb->Top = extra <= 0 ? kCardThumbTop : kCardThumbTop + (kCardThumbBottom - kCardThumbTop) * FirstRow / extra;
}

void Tuvo_MonthCard_info_type::ThumbMoved() {
    const int32_t extra = static_cast<int32_t>(Offers.size()) - kRows;
    if (Thumb == nullptr || extra <= 0) return;
    // The reverse of SnapThumb, rounded down: with 10 extra rows a thumb at 200 gives 10 * 158 /
    // 303 = 5. The last position is therefore reached only at the very bottom of the track.
    FirstRow = std::clamp(extra * (Thumb->Top - kCardThumbTop) / (kCardThumbBottom - kCardThumbTop), 0, extra);
    UpdateRows();
}

void Tuvo_MonthCard_info_type::MouseDown(uint32_t, int32_t x, int32_t y) {
    auto in = [x, y](const CardBarArea& a) { return x >= a.left && x <= a.right && y >= a.top && y <= a.bottom; };
    // Each bar action returns at once, because most of them close the window and the row loop
    // below would then read members of a deleted object.
    if (in(kCardBarAreas[0])) return OpenSellPrompt();
    if (in(kCardBarAreas[1])) return Withdraw();
    if (in(kCardBarAreas[2])) return Buy();
    if (in(kCardBarAreas[3])) return OpenItemMall();
    // Rows repeat every 21 pixels but accept clicks on 17 of them, so a click in the gap keeps the
    // old selection. The second visible row with FirstRow 4 selects offer 5.
    for (int32_t i = 0; i < RowsShown; ++i)
        if (x >= Left + 45 && x <= Left + 450 && y >= Top + 80 + 21 * i && y <= Top + 96 + 21 * i) Selected = FirstRow + i;
}

void Tuvo_MonthCard_info_type::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(PanelPicture, Left + 24, Top + 40, true);
    CardText(Left + 200, Top + 15, 0x07FF, 0, 200, "储值交易", 0, 2);
    if (Offers.empty()) {
        CardText(Left + 180, Top + 130, 0xF81F, 0, 200, "尚未有储值卡交易", 1);
    } else {
        CardText(Left + 84, Top + 55, 0xFE04, 0, 120, ByteString(CardSaleColumns[0]), 1);
        CardText(Left + 210, Top + 55, 0xFE04, 0, 60, ByteString(CardSaleColumns[1]), 1);
        CardText(Left + 270, Top + 55, 0xFE04, 0, 60, ByteString(CardSaleColumns[2]), 1);
        CardText(Left + 330, Top + 55, 0xFE04, 0, 80, ByteString(CardSaleColumns[3]), 1);
        CardText(Left + 410, Top + 55, 0xFE04, 0, 60, ByteString(CardSaleColumns[4]), 1);
    }
    for (int32_t a = 0; a < 4; ++a) {
        CardText(332 + 104 * a, 456, 0x07E0, 0, 104, kCardBarTexts[a], 1);
        DrawMenuPictureRect(UnderlinePicture, 332 + 104 * a, 474, platform::Rect{0, 0, 86, 2}, true);
    }
}

void Tuvo_MonthCard_info_type::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Assumes 8 pixels per character: a three-digit number starts 24 pixels before the end, so the
    // digits line up and the unit follows to the right.
    auto rightAligned = [](int32_t end, int64_t n) { return end - 8 * static_cast<int32_t>(IntToStr(n).size()); };
    for (int32_t i = 0; i < RowsShown; ++i) {
        const int32_t o = FirstRow + i;
        // Keeps the lookup within the list should RowsShown be out of step with Offers.
        if (o < 0 || o >= static_cast<int32_t>(Offers.size())) break;
        const StoredCardOffer& offer = Offers[static_cast<size_t>(o)];
        // The row geometry repeats the one in MouseDown; both must change together, or the
        // highlighted row is not the one a click selects.
        const int32_t y = Top + 80 + 21 * i;
        const bool hovered = handler.MouseX >= Left + 45 && handler.MouseX <= Left + 450 && handler.MouseY >= y &&
                             handler.MouseY <= y + 16;
        auto drawRow = [&](int32_t colour, int32_t back) {
            // The printed number counts visible rows from 1 and does not change with scrolling.
            CardText(Left + 40, y, colour, back, 192, IntToStr(i + 1) + "." + TrimCardText(offer.Name));
            CardText(rightAligned(Left + 224, offer.Points), y, colour, back, 64, IntToStr(offer.Points) + " 点");
            CardText(rightAligned(Left + 284, offer.Days), y, colour, back, 64, IntToStr(offer.Days) + " 天");
            CardText(rightAligned(Left + 374, offer.Price), y, colour, back, 96, IntToStr(offer.Price) + " 两");
            if (offer.ItemId < 1) CardText(Left + 424, y, colour, back, 32, "无");
        };
        drawRow(hovered ? 0xFFE0 : 0xFFFF, hovered ? 0xF800 : 0);
        if (offer.ItemId >= 1) {
            if (hovered) {
                const ByteString asked = ByteString(ItemRecordOfId(offer.ItemId).Name.Str()) + "x" +
                                         IntToStr(offer.ItemCount) + "个";
                CardText(Left + 416, y, 0xFFE0, 0xF800, 80, asked);
                // Repeats the asked item near the top with 280 pixels of width, against 80 in the
                // row.
                CardText(Left + 316, Top + 20, 0x07E0, 0, 280, asked, 1);
            } else {
                CardText(Left + 416, y, 0xFFFF, 0, 48, "需要");
            }
        }
        // Draws the selected row a second time over the first pass, so its colour wins.
        if (o == Selected) drawRow(0xFFE0, 0);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void ShowStoredCardOffers(const std::vector<StoredCardOffer>& offers) {
    if (MonthCardWindow() == nullptr) {
        MonthCardWindow() = new Tuvo_MonthCard_info_type();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(MonthCardWindow());
    }
    Tuvo_MonthCard_info_type& w = *MonthCardWindow();
    // The list passed in must not be the window's own Offers, which this call empties before the
    // loop reads it.
    w.ClearOffers();
    for (const StoredCardOffer& o : offers) w.AddOffer(o);
    // AddOffer only appends, so the row count and the thumb, both computed for an empty list in
    // ClearOffers, are worked out again here.
    w.UpdateRows();
    w.SnapThumb();
}

// ---- the price prompt ------------------------------------------------------------------

Tuvo_InputPriceForm::Tuvo_InputPriceForm() {
    SetBounds(350, 80, 300, 400);
    Picture = MenuPictureIndex("ash004");
    BindGlobal(PriceFormWindow());
    struct Place {
        int32_t x, y, w, maxLength;
        const char* picture;
    };
    // The order fixes the editor indexes used throughout the prompt: 0 card number, 1 password, 2
    // item name, 3 quantity, 4 money. The lengths 5 and 7 just hold the digits of the two limits.
    constexpr Place places[5] = {{130, 45, 140, 16, "yes003"}, {130, 80, 140, 16, "yes003"}, {60, 196, 198, 20, "cwugon26"},
                                 {100, 254, 140, 5, "yes003"}, {100, 310, 140, 7, "yes003"}};
    for (int32_t k = 0; k < 5; ++k) {
        const Place& p = places[k];
        // The password is never shown.
        Tqo_Editor* e = k == 1 ? new Tqo_PasswdEditor(this) : new Tqo_Editor(this);
        e->SetBounds(p.x, p.y, p.w, 32);
        e->SetMaxLength(p.maxLength);
        e->Picture = MenuPictureIndex(p.picture);
        e->FontColor = 0xFFE0;
        e->Visible = true;
        Editors[k] = e;
    }
    const bool simplified = IsSimplifiedChinese(false);
    GrowthButton(this, simplified ? "flw002s" : "flw002", 56, 358, 48, 20, [this] { Confirm(); });
    GrowthButton(this, simplified ? "flw003s" : "flw003", 178, 358, 48, 20, [this] { Close(); });
    if (Context().OwnCharacter().IsGameMaster()) GrowthButton(this, "flw002", 0, 0, 48, 20, [this] { ResendClick(); });
}

void Tuvo_InputPriceForm::ResendClick() {
    // Nothing prepared yet: there is nothing to send again.
    if (!Context().OwnCharacter().IsGameMaster() || PreparedSaleMessage().empty()) return;
    if (MsgSender() != nullptr) MsgSender()->Queue(PreparedSaleMessage());
}

// The card number and password leave no copy behind in the freed editors.
Tuvo_InputPriceForm::~Tuvo_InputPriceForm() {
    // Covers destruction without a prior Close. It runs before the base class destructor, while
    // the editors can still be reached.
    for (Tqo_Editor* e : Editors)
        if (e != nullptr) std::fill(e->Text.begin(), e->Text.end(), '\0');
}

// An index outside 0 to 4 still shows the prompt but leaves focus and modality alone.
void Tuvo_InputPriceForm::FocusEditor(int32_t k) {
    SetVisible(true);
    if (MenuHandler() == nullptr || k < 0 || k > 4) return;
    MenuHandler()->SetFocus(Editors[k]);
    MenuHandler()->SetModal(true, this);
}

void Tuvo_InputPriceForm::Close() {
    // Overwrites before clearing, since clear() only resets the length and leaves the characters
    // in the buffer.
    for (Tqo_Editor* e : Editors) std::fill(e->Text.begin(), e->Text.end(), '\0'), e->Text.clear();
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        if (MenuHandler()->IsRegistered(this)) {
            MenuHandler()->CloseAndFreeLater(this);
            return;
        }
    }
    delete this;
}

bool Tuvo_InputPriceForm::IsAllDigits(const ByteString& text) {
    // Empty text passes, because all_of is true for an empty range; Confirm handles missing input
    // separately.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Writes its own note on failure, which is why Confirm then calls refuse without one.
bool Tuvo_InputPriceForm::CheckItemName() {
    const uint16_t index = FindItemByName(Editors[2]->Text);
    if (index == 0) {
        CardNote("无此样物品,请输入正确的物品名称", 2);
        return false;
    }
    const uint8_t trade = ItemTable()[index].TradeClass;
    if (trade == 1 || trade == 2 || trade == 10 || trade == 11) return true;
    CardNote("此样物品不能交易", 2);
    return false;
}

void Tuvo_InputPriceForm::Confirm() {
    // These are references into the editors: clearing quantity or money empties the visible field,
    // and the padded card number is written back the same way.
    ByteString& number = Editors[0]->Text;
    const ByteString& password = Editors[1]->Text;
    const ByteString& itemName = Editors[2]->Text;
    ByteString& quantity = Editors[3]->Text;
    ByteString& money = Editors[4]->Text;
    // Leaves the prompt open and moves the focus to the field to correct; a null note means that
    // no message is added.
    auto refuse = [this](const char* note, int32_t editor) {
        if (note != nullptr) CardNote(note, 2);
        FocusEditor(editor);
    };
    if (number.empty()) return refuse("请输入正确数字", 0);
    // At least 9 characters are needed here; the long card form below demands exactly 16.
    if (password.size() <= 8) return refuse("请输入正确数字", 1);
    if (!itemName.empty() && !CheckItemName()) return refuse(nullptr, 2);
    // From here on an item name and a quantity must come together, and at least a quantity or an
    // amount of money must be given. Money alone passes, and so does an item with its quantity and
    // no money.
    if (itemName.empty() && !quantity.empty()) return refuse("请输入物品名称", 2);
    if (!itemName.empty() && quantity.empty()) return refuse("请输入正确数字", 3);
    if (quantity.empty() && money.empty()) return refuse("请输入正确数字", 4);
    if (itemName.empty()) quantity.clear();
    // The digit test precedes the conversion, so CardNumber sees only digits. The comma clears the
    // field first and then returns through refuse.
    if (!IsAllDigits(quantity)) return quantity.clear(), refuse(nullptr, 3);
    if (quantity.size() > 0 && CardNumber(quantity) > kCardQuantityLimit)
        return quantity.clear(), refuse("交易数量不能超过 65000", 3);
    if (!IsAllDigits(money)) return money.clear(), refuse(nullptr, 4);
    if (CardNumber(money) > kCardMoneyLimit) return money.clear(), refuse("交易金额不能超过 6000000", 4);
    // Numbers of 2 to 10 characters are the short form, completed below; other lengths pass only
    // with 16 characters in both number and password.
    const bool shortForm = number.size() >= 2 && number.size() <= 10;
    if (shortForm) {
        const ByteString rest = TrimCardText(number.substr(2));
        char* end = nullptr;
        const long long value = rest.empty() ? -1 : std::strtoll(rest.c_str(), &end, 10);
        // end must have reached the terminator, so a rest such as "12x" is rejected. The upper
        // bound keeps the value to eight digits, which also fits the buffer below.
        if (rest.empty() || end == nullptr || *end != '\0' || value < 0 || value > 99999999) return;
        char digits[16];
        // Pads with zeros to eight digits behind the two leading characters, so "AB123" becomes
        // "AB00000123".
        std::snprintf(digits, sizeof digits, "%.8lld", value);
        number = number.substr(0, 2) + digits;
    } else if (number.size() != 16 || password.size() != 16) {
        return refuse("请输入正确数字", 0);
    }
    // A name that got this far has passed CheckItemName, so index 0 here means that no item is
    // asked for.
    const uint16_t itemIndex = itemName.empty() ? 0 : FindItemByName(itemName);
    const uint16_t itemId = itemIndex == 0 ? 0 : ItemTable()[itemIndex].Id;
    OutMessage m(155, shortForm ? 59 : 65);
    m.Int(static_cast<uint32_t>(Context().OwnCharacter().OwnId()));
    m.Text(number).Text(password);
    m.Int(static_cast<uint32_t>(CardNumber(money)));
    // Without an item the quantity, the id and the closing byte are all sent as 0, so the layout
    // stays the same.
    m.Word(itemId == 0 ? 0 : CardNumber(quantity)).Word(itemId).Word(0);
    m.Byte(itemId == 0 ? 0 : ItemTable()[itemIndex].MaxUses);
    // Only a game master's prompt (the resend flag) keeps a copy of the sale, which holds
    // the card password.
    if (Context().OwnCharacter().IsGameMaster()) {
        ByteString& prepared = PreparedSaleMessage();
        // Assignment may move to a new buffer and release the old one with the earlier password in
        // it, so the old bytes are overwritten first.
        std::fill(prepared.begin(), prepared.end(), '\0');
        prepared = m.Bytes();
    }
    QueueCardRequest(m);
    // The message must be complete by now: Close empties the editors that number, password and the
    // other references point into.
    Close();
    // Goes through the global pointer and touches no member, because the prompt may already have
    // been deleted by its own Close.
    if (MonthCardWindow() != nullptr) MonthCardWindow()->Close();
}

void Tuvo_InputPriceForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    CardText(Left + 30, Top + 20, 0x001F, 0, 336, "请确定身上或钱庄尚有足够空间");
    CardText(Left + 30, Top + 56, 0x001F, 0, 120, ByteString(CardFieldLabels[0]));
    CardText(Left + 30, Top + 90, 0x001F, 0, 120, ByteString(CardFieldLabels[1]));
    CardText(Left + 30, Top + 140, 0x0841, 0, 360, "《请输入购买此储值卡所需价格》");
    CardText(Left + 116, Top + 170, 0x0841, 0, 80, "物品名称");
    CardText(Left + 140, Top + 234, 0x0841, 0, 16, "X");
    CardText(Left + 52, Top + 264, 0x0841, 0, 40, "数量");
    CardText(Left + 140, Top + 290, 0x0841, 0, 16, "+");
    CardText(Left + 52, Top + 320, 0x0841, 0, 40, "金额");
}

void Tuvo_InputPriceForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Claims the hover wherever the mouse is, unlike the market window, which first tests its own
    // rectangle.
    handler.SetHovered(this);
    Paint();
    Tqo_Form::Draw(handler);
}

}  // namespace qc
