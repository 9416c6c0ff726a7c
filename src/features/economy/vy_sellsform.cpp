/*
 * Runs the auction house: a main window with four channels, a selection window that collects a
 * batch from the bags, and a ranking pop-up. Both windows work on one TVy_SellsHandle owned by the
 * economy module, which holds the channels, the chosen cells and the current channel. A put-up
 * goes from OpenAuctionPutUp through PutOne and PromptPrice to AuctionPriceAnswered, which sends
 * the batch; a bid goes from PromptAuctionBid to AuctionBidAnswered. Items picked for a batch stay
 * in the bag with a reserved state, so leaving the selection must pass through
 * CancelAuctionSelection while the handle still exists.
 */
#include "features/economy/vy_sellsform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "core/client_context.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "features/economy/economy_items.h"
#include "features/economy/economy_module.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_147_148.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyVySellsformInstances {
    TVy_SellsMainForm* SellsMainForm = nullptr;
    TVy_SellsSelectObjForm* SellsSelectObjForm = nullptr;
};

TVy_SellsMainForm*& SellsMainForm() { return Instance<FeaturesEconomyVySellsformInstances>().SellsMainForm; }
TVy_SellsSelectObjForm*& SellsSelectObjForm() {
    return Instance<FeaturesEconomyVySellsformInstances>().SellsSelectObjForm;
}

namespace {

constexpr uint16_t kSellsWaistPack = 40943;
constexpr uint8_t kSellsReserved = 21;
// The limit itself is refused: prices from 1 to 11999999 pass.
constexpr int32_t kSellsMaxPrice = 12000000;
constexpr uint32_t kSellsQueryGapMs = 3000;
constexpr const char* kSellsNumerals[4] = {"一", "二", "三", "四"};

AuctionState& SellsState(ClientContext& context) { return context.Module<EconomyModule>().Auction(); }
// Gives null when the economy module is absent or no auction is open, so callers test the result
// before using it.
TVy_SellsHandle* SellsHandle() {
    EconomyModule* m = Context().FindModule<EconomyModule>();
    return m != nullptr ? m->Auction().Handle.get() : nullptr;
}

void SellsNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

const char* SellsPicture(const char* simplified, const char* plain) {
    return IsSimplifiedChinese(false) ? simplified : plain;
}

Tqo_Button* SellsButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

// Strips blanks only, not tabs. For "  ab " first is 2 and the last non-blank is 3, so two
// characters are kept. Text of nothing but blanks returns early, which keeps npos out of the sum.
ByteString SellsTrim(const ByteString& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == ByteString::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void SellsText(int32_t x, int32_t y, int32_t width, uint16_t colour, const ByteString& text, int32_t style = 0) {
    DrawSizedText(0, x, y, style, colour, 0, width, 20, text, true);
}

// The left and top edges count as inside, the right and bottom edges do not.
bool SellsInRect(const Tqo_MenuHandler& handler, int32_t l, int32_t t, int32_t r, int32_t b) {
    return handler.MouseX >= l && handler.MouseX < r && handler.MouseY >= t && handler.MouseY < b;
}

// Number prompts take the input away from the window below; this gives it back, provided the
// window is still registered with the handler.
void SellsRegainModal(Tqo_GrBasic* window) {
    if (window != nullptr && MenuHandler() != nullptr && MenuHandler()->IsRegistered(window))
        MenuHandler()->SetModal(true, window);
}

}  // namespace

// ---- ranking ----------------------------------------------------------------------------

ByteString AuctionRankingLine(const ByteString& name, int32_t position) {
    // A name longer than its 22 characters is cut, so the position stays at 23-25.
    const ByteString cut = CutGbk(name, 22);
    // The name fills bytes 0 to 21 and the position bytes 22 to 24. "Sword" at position 4 becomes
    // "Sword", 17 blanks, then "  4". AuctionRankingName and AuctionRankingPosition read the line
    // back by these columns, so the widths must change together.
    char line[64];
    std::snprintf(line, sizeof line, "%-22s%3s", cut.c_str(), std::to_string(position).c_str());
    return line;
}

// Trimming removes the padding, so blanks at either end of the real name are lost too.
ByteString AuctionRankingName(const ByteString& line) { return SellsTrim(line.substr(0, 22)); }

// A line without a position column counts as position 0. Otherwise strtol skips the leading
// blanks, so "  4" gives 4.
int32_t AuctionRankingPosition(const ByteString& line) {
    if (line.size() <= 22) return 0;
    return static_cast<int32_t>(std::strtol(line.substr(22, 3).c_str(), nullptr, 10));
}

// Each record is four bytes: channel, item id low byte, item id high byte, position. The bytes 2,
// 0x10, 0x27, 3 mean channel 2, id 0x2710 (10000), position 3. An incomplete record at the end is
// ignored, and so are channels outside 1 to 4. Combined stays empty until Rebuild runs.
void AuctionRanking::Fill(const ByteString& payload) {
    for (auto& list : Channels) list.clear();
    Combined.clear();
    for (size_t at = 0; at + 4 <= payload.size(); at += 4) {
        const auto channel = static_cast<uint8_t>(payload[at]);
        const auto id = static_cast<uint16_t>(static_cast<uint8_t>(payload[at + 1]) |
                                              static_cast<uint8_t>(payload[at + 2]) << 8);
        const auto position = static_cast<uint8_t>(payload[at + 3]);
        if (channel < 1 || channel > 4) continue;
        Channels[channel - 1].push_back(AuctionRankingLine(EconomyItemName(id), position));
    }
}

// Joins the channel lists into the text the pop-up shows and notes in Header where each channel's
// heading stands, with -1 for an empty channel. Two lines in channel 1 and one in channel 3 give
// five lines and Header 0, -1, 3, -1. Advance and MarkNext refuse a channel whose Header is -1, so
// they need a Rebuild after Fill.
void AuctionRanking::Rebuild() {
    Combined.clear();
    Header.fill(-1);
    for (int c = 0; c < 4; ++c) {
        if (Channels[static_cast<size_t>(c)].empty()) continue;
        Header[static_cast<size_t>(c)] = static_cast<int32_t>(Combined.size());
        char head[64];
        std::snprintf(head, sizeof head, "%-21s", (ByteString("第") + kSellsNumerals[c] + "频道").c_str());
        Combined.push_back(ByteString(head) + "顺位");
        for (const ByteString& line : Channels[static_cast<size_t>(c)]) Combined.push_back(line);
    }
}

// Moves the lines of one channel forward after its queue changed. A line normally goes from b to b
// - 1, and one already at 0 falls out. Returns false when the channel has no list, so the caller
// can skip the refresh.
bool AuctionRanking::Advance(int channel, const TAuctionChannel& queue) {
    if (channel < 1 || channel > 4 || Header[static_cast<size_t>(channel - 1)] == -1) return false;
    std::vector<ByteString>& lines = Channels[static_cast<size_t>(channel - 1)];
    if (lines.empty()) return false;
    std::vector<ByteString> kept;
    for (const ByteString& line : lines) {
        const int32_t b = AuctionRankingPosition(line);
        const ByteString name = AuctionRankingName(line);
        int32_t next = b - 1;
        // Near the front the queue itself can give the place, as long as the name stands there
        // exactly once and not at index 0. A line at 4 whose name is found only at index 2 becomes
        // 2; if it is found twice, at index 0 or not at all, it becomes 3.
        if (b >= 2 && b <= 6) {
            int32_t holders = 0, at = -1;
            for (int32_t j = 0; j < 5; ++j)
                if (queue.Extras[static_cast<size_t>(j)].ItemId != 0 && queue.Extras[static_cast<size_t>(j)].Name == name) {
                    ++holders;
                    at = j;
                }
            if (holders == 1 && at != 0) next = at;
        }
        if (next >= 0) kept.push_back(AuctionRankingLine(name, next));
    }
    // The new list is built aside and swapped in afterwards, because the loop above still reads
    // the old lines.
    lines = std::move(kept);
    Rebuild();
    return true;
}

// Only the first line with this name is considered. If that line is already at 0 nothing changes,
// even when a later line has the same name.
bool AuctionRanking::MarkNext(int channel, const ByteString& name) {
    if (channel < 1 || channel > 4 || Header[static_cast<size_t>(channel - 1)] == -1) return false;
    for (ByteString& line : Channels[static_cast<size_t>(channel - 1)]) {
        if (AuctionRankingName(line) != name) continue;
        if (AuctionRankingPosition(line) == 0) return false;
        line = AuctionRankingLine(name, 1);
        Rebuild();
        return true;
    }
    return false;
}

// ---- item picture -----------------------------------------------------------------------

TVy_SellsItemImage::TVy_SellsItemImage(Tqo_GrBasic* parent, uint8_t kind, int32_t column, int32_t row)
    : TVy_ItemCell(parent, column, row), ImageKind(kind) {
    // Cells lie on a 40 pixel grid with 4 pixels between them; the channel pictures stand 167
    // pixels apart, in step with the columns of the main window.
    if (kind == kBagCell) SetBounds(66 + 40 * column, 210 + 40 * row, 36, 36);
    else if (kind == kSelectionCell) SetBounds(320 + 40 * column, 80 + 40 * row, 36, 36);
    else SetBounds(168 + 167 * column, 98, 36, 36);
    OnDrop = [this](Tqo_GrBasic*, Tqo_Element*) {
        // The release of a press on an item: a bag cell goes in, a selection cell comes back.
        ClientContext& context = Context();
        TVy_SellsHandle* handle = SellsHandle();
        auto* form = dynamic_cast<TVy_SellsSelectObjForm*>(Parent);
        if (handle == nullptr || form == nullptr) return;
        if (ImageKind == kBagCell) return form->BagCellClicked(form->IndexOf(Column, Row));
        if (ImageKind != kSelectionCell) return;
        // Selection cells are numbered down each column of six: column 2, row 3 is cell 15. What()
        // uses the same formula, and both must agree for a click to hit the item that is shown.
        TAuctionCell& cell = handle->Selection[static_cast<size_t>(Column * 6 + Row)];
        if (cell.ItemId == 0) return;
        if (handle->SelectedCount > 0) --handle->SelectedCount;
        if (OwnRole() != nullptr)
            TakeSoldItemSlot(*OwnRole(), cell.ItemId, static_cast<int16_t>(cell.Variant), cell.ItemByte);
        // Cleared last, because the call before it still needs the cell's item, variant and byte.
        cell = TAuctionCell{};
        (void)context;
    };
}

// Looks the item up afresh from the handle or the bag at each call, so the picture holds no copy
// that could go stale. Without a handle or a fitting parent it reports an empty place.
TVy_SellsItemImage::Shown TVy_SellsItemImage::What() const {
    const TVy_SellsHandle* handle = SellsHandle();
    if (handle == nullptr) return {};
    if (ImageKind == kChannelBatch) {
        if (Column < 0 || Column > 3) return {};
        const TAuctionItem& m = handle->Channels[static_cast<size_t>(Column)].Main;
        return {m.ItemId, m.Variant, m.ItemByte};
    }
    if (ImageKind == kSelectionCell) {
        const TAuctionCell& c = handle->Selection[static_cast<size_t>(Column * 6 + Row)];
        return {c.ItemId, c.Variant, c.ItemByte};
    }
    const auto* form = dynamic_cast<const TVy_SellsSelectObjForm*>(Parent);
    if (form == nullptr) return {};
    return TVy_BagItemCell::EntryShown(*form, Column, Row);
}

// A press starts the framework's picture drag; the release (Tqo_Image::MouseUp, wherever
// the button comes up) runs the cell's click.
void TVy_SellsItemImage::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Hovering = false;
    if (Empty) return;
    Tqo_Image::MouseDown(shift, x, y);
}

// Offers to put in several equal items at once, and works on bag cells only. A left press moves a
// single item through OnDrop instead.
void TVy_SellsItemImage::RightMouseDown(uint32_t, int32_t, int32_t) {
    Hovering = false;
    auto* form = dynamic_cast<TVy_SellsSelectObjForm*>(Parent);
    if (Empty || form == nullptr || ImageKind != kBagCell) return;
    form->PromptQuantity(form->CurrentTab, form->IndexOf(Column, Row));
}

// ---- ranking pop-up ---------------------------------------------------------------------

TMav_MySellPop::TMav_MySellPop() {
    SetBounds(327, 253, 250, 180);
    Picture = MenuPictureIndex("add012");
    BuildScrollButtons();
}

// The base version runs first because the buttons and the thumb it provides are dereferenced here.
// Positions derive from Width and Height, so the constructor must set the bounds beforehand: with
// 250 by 180 the thumb travels from 27 to 144.
void TMav_MySellPop::BuildScrollButtons() {
    TMav_PopForm::BuildScrollButtons();
    TrackPicture = MenuPictureIndex("cwugon21");
    UpButton->SetBounds(Width - 23, 10, 15, 15);
    UpButton->Picture = MenuPictureIndex("cwugon22");
    UpButton->Visible = true;
    DownButton->SetBounds(Width - 23, Height - 21, 15, 15);
    DownButton->Picture = MenuPictureIndex("cwugon23");
    DownButton->Visible = true;
    Thumb->SetBounds(Width - 22, 27, 13, 13);
    Thumb->Picture = MenuPictureIndex("cwugon24");
    Thumb->SetMinPos(27);
    Thumb->SetMaxPos(Height - 36);
    Thumb->Visible = true;
}

void TMav_MySellPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The background is put together from two cuts of one picture, 180 pixels and then 70, to fill
    // the width of 250.
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 180, 180}, true);
    DrawMenuPictureRect(Picture, Left + 180, Top, platform::Rect{130, 0, 200, 180}, true);
    DrawMenuPictureRect(TrackPicture, Left + Width - 23, Top + 27, platform::Rect{0, 0, 15, Height - 60}, true);
    DrawMenuPictureRect(TrackPicture, Left + Width - 23, Top + Height - 33, platform::Rect{0, 190, 15, 200}, true);
    if (Lines != nullptr) {
        for (int32_t r = 0; r < ShownRows; ++r) {
            // The sum is made in 64 bits so that a large TopRow cannot overflow before the range
            // test.
            const int64_t at = int64_t{TopRow} + r;
            if (at < 0 || at >= static_cast<int64_t>(Lines->size())) break;
            // Empty channels have -1 in Headers; that never matches, since the row index is at
            // least 0 here.
            const bool header =
                Headers != nullptr && std::find(Headers->begin(), Headers->end(), at) != Headers->end();
            DrawSizedText(0, Left + 12, Top + 26 + 20 * r, 0, header ? 0x07FF : 0xFFFF, 0, 200, 15,
                          (*Lines)[static_cast<size_t>(at)], true);
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- auction window ---------------------------------------------------------------------

TVy_SellsMainForm::TVy_SellsMainForm() {
    SetBounds(0, 0, 800, 548);
    Picture = MenuPictureIndex(SellsPicture("Frm008s", "Frm008"));
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(760, 17, 16, 20);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [] { CloseAuctionWindow(Context(), false); };
    static constexpr int32_t kBidX[4] = {116, 283, 449, 616};
    static constexpr int32_t kPutX[4] = {193, 361, 526, 694};
    for (int32_t i = 0; i < 4; ++i) {
        SellsButton(this, kBidX[i], 422, 60, 24, SellsPicture("saf003s", "saf003"))->OnClick = [i] {
            PromptAuctionBid(Context(), i);
        };
        SellsButton(this, kPutX[i], 422, 60, 24, SellsPicture("saf004s", "saf004"))->OnClick = [i] {
            OpenAuctionPutUp(Context(), i);
        };
    }
    for (int32_t i = 0; i < 4; ++i) new TVy_SellsItemImage(this, TVy_SellsItemImage::kChannelBatch, i, 0);
    Pop = new TMav_MySellPop();
    // The pop-up only borrows these two lists. Ranking rebuilds them in place, so the pointers
    // stay valid, and a change of length has to be passed on through SetRowCount.
    Pop->Lines = &Ranking.Combined;
    Pop->Headers = &Ranking.Header;
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(Pop);
    Visible = true;
}

// The pop-up is registered with the handler as a form of its own, so it is unregistered before it
// is deleted. This happens before the Ranking member it points into is destroyed.
TVy_SellsMainForm::~TVy_SellsMainForm() {
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(Pop);
    delete Pop;
}

void TVy_SellsMainForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, 113, 460, 0, 0xFFE0, 0, 182, 20, "查询自拍物品的顺位", true);
    const TVy_SellsHandle* handle = SellsHandle();
    if (handle == nullptr) return;
    for (int32_t i = 0; i < 4; ++i) {
        const TAuctionChannel& c = handle->Channels[static_cast<size_t>(i)];
        SellsText(113 + 167 * i, 162, 182, 0xFFFF, c.Main.Name, 1);
        SellsText(132 + 168 * i, 187, 150, 0x001F, std::to_string(c.Main.SecondByte));
        SellsText(123 + 170 * i, 213, 150, 0xFFFF, c.Holder);
        SellsText(150 + 165 * i, 238, 150, 0xF800, std::to_string(c.State));
        const std::string price = std::to_string(c.Price);
        // Right-aligns the price at 8 pixels a digit: a five-digit price in the first channel
        // starts at 108 + 150 - 40 = 218.
        SellsText(108 + 167 * i + 150 - 8 * static_cast<int32_t>(price.size()), 262, 150, 0xFFE0, price);
        for (int32_t q = 0; q < 5; ++q) SellsText(113 + 167 * i, 287 + 25 * q, 182, 0xFFFF, c.Extras[static_cast<size_t>(q)].Name);
    }
}

void TVy_SellsMainForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The same rectangle is tested in MouseDown. It is in screen coordinates, which equal window
    // coordinates only because this window sits at 0, 0.
    if (SellsInRect(handler, 113, 460, 257, 476))
        DrawSizedText(0, 113, 460, 0, 0xF800, 0x07E0, 250, 20, "查询自拍物品的顺位", false);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TVy_SellsMainForm::MouseDown(uint32_t, int32_t, int32_t) {
    if (MenuHandler() != nullptr && SellsInRect(*MenuHandler(), 113, 460, 257, 476)) QueryRanking();
}

void TVy_SellsMainForm::QueryRanking() {
    const uint32_t now = UiTick();
    // QueryStarted lets the first query through, since QueryStamp means nothing until one has been
    // made. After that a click within the 3000 ms gap is dropped, not queued.
    if (QueryStarted && !TickPassed(now, QueryStamp, kSellsQueryGapMs)) return;
    if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 19, 0, {}, 0);
    QueryStarted = true;
    QueryStamp = now;
}

bool TVy_SellsMainForm::RankingVisible() const { return Pop != nullptr && Pop->Visible; }

void TVy_SellsMainForm::ShowRanking() {
    // Rebuild comes first, because the row count is taken from the combined list it makes.
    Ranking.Rebuild();
    Pop->SetRowCount(static_cast<int32_t>(Ranking.Combined.size()));
    Pop->Popup(270, 410);
    if (MenuHandler() == nullptr) Pop->Visible = true;
}

void TVy_SellsMainForm::AdvanceRanking(int channel) {
    const TVy_SellsHandle* handle = SellsHandle();
    if (handle == nullptr || !Ranking.Advance(channel, handle->Channels[static_cast<size_t>(channel - 1)])) return;
    // Keeps the reader's scroll position while the list may shrink, but not beyond the last full
    // page: with 12 rows left, 8 to a page and an old top of 5, the new top is 4.
    const int32_t top = Pop->TopRow;
    Pop->SetRowCount(static_cast<int32_t>(Ranking.Combined.size()));
    Pop->TopRow = std::min(top, std::max(0, Pop->RowCount - Pop->RowsPerPage));
}

void TVy_SellsMainForm::MarkRankingNext(int channel, const ByteString& name) {
    if (Ranking.MarkNext(channel, name)) Pop->SetRowCount(static_cast<int32_t>(Ranking.Combined.size()));
}

// ---- item selection ---------------------------------------------------------------------

TVy_SellsSelectObjForm::TVy_SellsSelectObjForm() {
    SetBounds(100, 30, 549, 435);
    Picture = MenuPictureIndex("ivt001");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(484, 38, 16, 20);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [] {
        if (SellsMainForm() != nullptr && MenuHandler() != nullptr) {
            MenuHandler()->SetModal(true, SellsMainForm());
            MenuHandler()->SetFocus(SellsMainForm());
        }
        CancelAuctionSelection(Context());
    };
    SellsButton(this, 333, 342, 56, 30, "saf001")->OnClick = [this] { PromptPrice(); };
    SellsButton(this, 405, 342, 56, 30, "saf002")->OnClick = [] { CancelAuctionSelection(Context()); };
    MakeTabs(66, 187, IsSimplifiedChinese(false));
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 5; ++c) new TVy_SellsItemImage(this, TVy_SellsItemImage::kBagCell, c, r);
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t l = 0; l < 6; ++l) new TVy_SellsItemImage(this, TVy_SellsItemImage::kSelectionCell, k, l);
    MakeScrollBar(269, 205, 26, 166);
    Visible = true;
    SelectTab(1);
}

void TVy_SellsSelectObjForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    for (Tqo_TabButton* tab : Tabs)
        if (tab->Tag != CurrentTab) tab->Draw(handler);
    // The selected tab is drawn after the other tabs, so it lies on top where they overlap.
    // CurrentTab must be 1 to 4 here, as it indexes the array directly.
    Tabs[static_cast<size_t>(CurrentTab - 1)]->Draw(handler);
    // Tabs are skipped as already drawn. The index is tested against the size again on each round,
    // so a child list that shrinks during a Draw is not read past its end.
    for (std::size_t i = Children.size(); i-- > 0;)
        if (i < Children.size() && dynamic_cast<Tqo_TabButton*>(Children[i]) == nullptr) Children[i]->Draw(handler);
}

void TVy_SellsSelectObjForm::BagCellClicked(int32_t index) {
    const TVy_SellsHandle* handle = SellsHandle();
    if (handle == nullptr || handle->SelectedCount > TVy_SellsHandle::kCells - 1) return;
    PutOne(CurrentTab, index);
}

// Runs the tests for the bag, then copies the item into the first free selection cell and marks
// the bag entry as reserved. The item itself stays in the bag. On a false return neither the
// selection nor the entry has been changed here.
bool TVy_SellsSelectObjForm::PutOne(int32_t bag, int32_t index) {
    TVy_SellsHandle* handle = SellsHandle();
    Tqo_Role* role = OwnRole();
    if (handle == nullptr || role == nullptr || !RoleIsEntryUsable(*role, bag, index)) return false;
    TRoleItem& e = role->Bag(bag).Places[static_cast<size_t>(index)];
    const uint16_t id = e.Id();
    const auto variant = static_cast<uint16_t>(e.Variant);
    const uint8_t itemByte = e.Durability;
    // The tests, in the order each bag runs them.
    enum Test { kWaist, kTransfer, kPrice, kSame, kActivated };
    // The order decides which note the player sees when several tests would fail. Bag 3 uses the
    // second row, bag 4 the third and the other bags the first; rows with fewer than five tests
    // repeat their last one as filler. The waist pack test is in bag 3's row alone, and that row
    // has no price test.
    static constexpr Test kOrder[3][5] = {{kTransfer, kPrice, kSame, kActivated, kActivated},
                                          {kWaist, kTransfer, kActivated, kSame, kSame},
                                          {kTransfer, kActivated, kPrice, kSame, kSame}};
    const Test* order = kOrder[bag == 3 ? 1 : bag == 4 ? 2 : 0];
    for (int t = 0; t < 5; ++t) {
        switch (order[t]) {
        case kWaist:
            if (id == kSellsWaistPack && Context().OwnCharacter().WaistPackHasItems()) {
                SellsNote("请先卸下霹雳腰包上的东西");
                return false;
            }
            break;
        case kTransfer:
            if (!CanTransferItem(id, 0)) {
                SellsNote("此物品不可拍卖");
                return false;
            }
            break;
        case kPrice:
            // A negative table price refuses the item without a note.
            if (EconomyItem(id).Price < 0) return false;
            break;
        case kSame:
            // AuctionPriceAnswered sends one item description with a count, so unequal cells could
            // not be expressed in the message.
            if (!handle->IsSameBatch(id, variant, itemByte)) {
                SellsNote("同一批之拍卖物品必须完全相同");
                return false;
            }
            break;
        case kActivated:
            // The item mall shows its own note.
            if (Context().Mall().RejectActivatedItem(id, static_cast<int16_t>(variant), itemByte)) return false;
            break;
        }
    }
    // BagCellClicked tests this beforehand, but QuantityAnswered calls PutOne directly and relies
    // on the test here.
    if (handle->SelectedCount > TVy_SellsHandle::kCells - 1) return false;
    for (TAuctionCell& cell : handle->Selection) {
        if (cell.ItemId != 0) continue;
        cell = {id, variant, itemByte};
        ++handle->SelectedCount;
        // Keeps the top bit and replaces the lower seven: 0x80 becomes 0x95, and 0x00 becomes
        // 0x15. PromptQuantity leaves out entries in this state, so an item is not counted twice.
        e.State = static_cast<uint8_t>((e.State & 0x80) | kSellsReserved);
        return true;
    }
    return false;
}

// Gathers the bag places that hold the same item as the clicked one, then asks how many to take.
// The bag and the places are kept in the form until QuantityAnswered uses them.
void TVy_SellsSelectObjForm::PromptQuantity(int32_t bag, int32_t index) {
    TVy_SellsHandle* handle = SellsHandle();
    Tqo_Role* role = OwnRole();
    if (handle == nullptr || role == nullptr || bag < 1 || bag > 4 || index < 0 || index >= TRoleBag::kPlaces) return;
    const TRoleItem chosen = role->Bag(bag).Places[static_cast<size_t>(index)];
    if (bag == 3 && chosen.Id() == kSellsWaistPack && Context().OwnCharacter().WaistPackHasItems())
        return SellsNote("请先卸下霹雳腰包上的东西");
    if (!CanTransferItem(chosen.Id(), 0)) return SellsNote("此物品不可拍卖");
    QuantityBag = bag;
    QuantityIndices.clear();
    const TRoleBag& b = role->Bag(bag);
    const int32_t length = std::clamp(b.Length, 0, TRoleBag::kPlaces);
    for (int32_t i = 0; i < length && QuantityIndices.size() < 24; ++i) {
        const TRoleItem& e = b.Places[static_cast<size_t>(i)];
        const uint8_t s = e.EntryState();
        if (e.ItemId == chosen.ItemId && e.Variant == chosen.Variant && e.Durability == chosen.Durability && s != 20 &&
            s != 21)
            QuantityIndices.push_back(i);
    }
    int32_t filled = 0;
    for (const TAuctionCell& c : handle->Selection) filled += c.ItemId != 0;
    if (filled >= TVy_SellsHandle::kCells) return;
    // The offer is bounded by the matching entries and by the free cells: seven matches with four
    // cells free give a maximum of 4.
    QuantityMax = std::min(static_cast<int32_t>(QuantityIndices.size()), TVy_SellsHandle::kCells - filled);
    Required(TextInputForm());
    TextInputForm()->PromptNumber("请输入要拍卖" + EconomyItemName(chosen.Id()) + "的数量" + "(1.." +
                                      std::to_string(QuantityMax) + ")",
                                  0, [](bool ok, int32_t n) {
                                      // Finds the window through its global pointer when the
                                      // answer comes, as the window may have gone while the prompt
                                      // was open.
                                      if (SellsSelectObjForm() != nullptr) SellsSelectObjForm()->QuantityAnswered(ok, n);
                                  });
}

// The modal state is taken back even after a cancelled prompt. Zero or a negative amount puts
// nothing in. PutOne tests each place again, and a refused place is not replaced by another, so
// fewer items than asked for may go in.
void TVy_SellsSelectObjForm::QuantityAnswered(bool ok, int32_t amount) {
    SellsRegainModal(this);
    if (!ok) return;
    const int32_t n = std::min(amount, QuantityMax);
    for (int32_t i = 0; i < n && i < static_cast<int32_t>(QuantityIndices.size()); ++i)
        PutOne(QuantityBag, QuantityIndices[static_cast<size_t>(i)]);
}

// The window is hidden, not freed, and the chosen cells stay in the handle while the price is
// asked. The answer goes to AuctionPriceAnswered, which either sends or returns them.
void TVy_SellsSelectObjForm::PromptPrice() {
    if (MenuHandler() != nullptr) MenuHandler()->SetFormVisible(this, false);
    else Visible = false;
    Required(TextInputForm());
    TextInputForm()->PromptNumber("请输入拍卖金额", 0,
                                  [](bool ok, int32_t price) { AuctionPriceAnswered(Context(), ok, price); });
}

// ---- operations -------------------------------------------------------------------------

void OpenAuctionHouse(ClientContext& context) {
    AuctionState& state = SellsState(context);
    // The handle marks an open auction, so a second call neither sends again nor makes another
    // window.
    if (state.Handle) return;
    state.Handle = std::make_unique<TVy_SellsHandle>();
    if (MsgSender() != nullptr) SendShopClose(*MsgSender());  // 52: the auction opens
    auto* form = new TVy_SellsMainForm();
    SellsMainForm() = form;
    form->BindGlobal(SellsMainForm());
    if (MenuHandler() == nullptr) return;
    MenuHandler()->AddForm(form);
    MenuHandler()->SetFormVisible(form, true);
    MenuHandler()->SetModal(true, form);
    MenuHandler()->SetFocus(form);
}

// Gives back the chosen items and empties the cells. It can run on an empty selection, where it
// merely sets the count to 0 again.
void CancelAuctionSelection(ClientContext& context) {
    TVy_SellsHandle* handle = SellsState(context).Handle.get();
    if (handle == nullptr) return;
    for (TAuctionCell& cell : handle->Selection) {
        if (cell.ItemId != 0 && OwnRole() != nullptr)
            TakeSoldItemSlot(*OwnRole(), cell.ItemId, static_cast<int16_t>(cell.Variant), cell.ItemByte);
        cell = TAuctionCell{};
    }
    handle->SelectedCount = 0;
}

void CloseAuctionWindow(ClientContext& context, bool forced) {
    AuctionState& state = SellsState(context);
    if (SellsMainForm() == nullptr && !state.Handle) return;
    if (forced) state.CloseFlag = true;
    if (MenuHandler() != nullptr && SellsMainForm() != nullptr) MenuHandler()->SetModal(false, SellsMainForm());
    // The prompt is cancelled while the windows and the handle that its callbacks use still exist.
    if (TextInputForm() != nullptr && TextInputForm()->Visible) TextInputForm()->Cancel();
    if (MsgSender() != nullptr) SendAuctionClose(*MsgSender());
    // The close button of the main window leads here, so the windows are freed later and not
    // within their own click.
    CloseAndFreeLater(SellsSelectObjForm());
    CloseAndFreeLater(SellsMainForm());
    // Must come before the handle is reset, because the list of items to give back is stored in
    // it.
    CancelAuctionSelection(context);
    state.Handle.reset();
}

void PromptAuctionBid(ClientContext& context, int32_t channel) {
    TVy_SellsHandle* handle = SellsState(context).Handle.get();
    if (handle == nullptr || channel < 0 || channel > 3) return;
    // The prompt answers later with a number alone, so the channel is remembered here, counted
    // from 0. AuctionBidAnswered uses it as an index without another range test.
    handle->CurrentChannel = channel;
    if (handle->Channels[static_cast<size_t>(channel)].Main.ItemId == 0) return;
    Required(TextInputForm());
    ClientContext* ctx = &context;
    TextInputForm()->PromptNumber("请输入金额", 0, [ctx](bool ok, int32_t n) { AuctionBidAnswered(*ctx, ok, n); });
}

void AuctionBidAnswered(ClientContext& context, bool ok, int32_t amount) {
    SellsRegainModal(SellsMainForm());
    TVy_SellsHandle* handle = SellsState(context).Handle.get();
    if (!ok || handle == nullptr) return;
    // Negative input counts as 0. Against a price of 500, a bid of 500 is refused and 501 is sent.
    const int64_t bid = std::max(0, amount);
    // A bid must top the channel's price; the server judges every bid that passes.
    if (bid <= handle->Channels[static_cast<size_t>(handle->CurrentChannel)].Price) return SellsNote("您的喊价太低了");
    if (MsgSender() != nullptr) SendAuctionBid(*MsgSender(), handle->CurrentChannel, bid);
}

void OpenAuctionPutUp(ClientContext& context, int32_t channel) {
    TVy_SellsHandle* handle = SellsState(context).Handle.get();
    if (handle == nullptr || channel < 0 || channel > 3) return;
    if (MenuHandler() != nullptr && SellsMainForm() != nullptr) MenuHandler()->SetModal(false, SellsMainForm());
    // The selection window is made on first use and afterwards shown again, so it keeps its tab
    // between put-ups.
    if (SellsSelectObjForm() == nullptr) {
        auto* form = new TVy_SellsSelectObjForm();
        SellsSelectObjForm() = form;
        form->BindGlobal(SellsSelectObjForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
    }
    handle->CurrentChannel = channel;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(SellsSelectObjForm(), true);
    MenuHandler()->SetFocus(SellsSelectObjForm());
    MenuHandler()->SetModal(true, SellsSelectObjForm());
}

void AuctionPriceAnswered(ClientContext& context, bool ok, int32_t price) {
    TVy_SellsHandle* handle = SellsState(context).Handle.get();
    if (handle == nullptr) return;
    // PromptPrice has hidden the selection window, so the main window takes the modal state,
    // whatever the answer was.
    SellsRegainModal(SellsMainForm());
    if (!ok) return CancelAuctionSelection(context);
    const int32_t p = std::max(0, price);
    if (p == 0 || p >= kSellsMaxPrice) {
        SellsNote("数目不能太大或零");
        return CancelAuctionSelection(context);
    }
    TAuctionCell batch;
    int32_t count = 0;
    for (TAuctionCell& cell : handle->Selection) {
        if (cell.ItemId == 0) continue;
        // The last filled cell stands for the whole batch, which works because PutOne admits equal
        // items only. The cells are emptied without TakeSoldItemSlot, unlike in
        // CancelAuctionSelection.
        batch = cell;
        cell = TAuctionCell{};
        ++count;
    }
    if (count == 0) return;
    handle->SelectedCount = 0;
    // The entries stay reserved until the server's result for the batch.
    if (MsgSender() == nullptr) return;
    // The message builder's 53 (its name there is the shop's buy): channel 1-4, the item,
    // the count and the price with their check byte.
    SendShopBuy(*MsgSender(), handle->CurrentChannel + 1, batch.ItemId, batch.Variant, batch.ItemByte, count, p);
}

// A list that arrives after the window has closed is dropped. Fill must precede ShowRanking, which
// builds the visible text from the channel lists.
void AuctionSearchList(const ByteString& payload) {
    TVy_SellsMainForm* form = SellsMainForm();
    if (form == nullptr) return;
    form->Ranking.Fill(payload);
    form->ShowRanking();
}

}  // namespace qc
