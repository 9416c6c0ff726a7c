/*
 * Lets the player pick one option in each of four reward groups and queues the picks as a single
 * claim message. ShowChoices builds the option texts from the shared amounts, so these have to be
 * set before it runs. MouseDown then flips entries of a group's Chosen list, Draw colours the rows
 * by that list, and Confirm turns it into option numbers. RowRect serves both clicking and
 * drawing, which keeps the two in step. The draw number and claim item are read from the
 * prize-claim window at the moment of confirming.
 */
#include "games/lottery/uvo_lotto2.h"

#include <algorithm>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "games/casino/casino_common.h"
#include "games/lottery/num_gift_form.h"
#include "net/qo_comm.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"

namespace qc {

// The amounts stand beside the window pointer and not in the window, so they can be set while no
// window exists and they outlast a closed one.
struct GamesLotto2Instances {
    TUvo_Lotto2* Window = nullptr;
    std::array<int32_t, 4> Amounts{};
};

TUvo_Lotto2*& Lotto2() { return Instance<GamesLotto2Instances>().Window; }
std::array<int32_t, 4>& LottoAmounts() { return Instance<GamesLotto2Instances>().Amounts; }

namespace {

const auto kGroupNames = TextPointers(PrizeRankNames);
// Groups 2 and 3 share the third column: group 3 starts 170 pixels lower, and each of them shows 6
// rows (6 * 21 = 126 pixels) where a full column shows 14.
constexpr int32_t kColumn[4] = {0, 200, 400, 400};
constexpr int32_t kRowOffset[4] = {0, 0, 0, 170};
constexpr int32_t kRowCapacity[4] = {14, 14, 6, 6};
// Client places of each group's up and down buttons and its thumb's lowest and highest tops.
constexpr int32_t kUpY[4] = {60, 60, 60, 230}, kDownY[4] = {368, 368, 198, 368};
constexpr int32_t kThumbLowest[4] = {78, 78, 78, 248}, kThumbHighest[4] = {350, 350, 180, 350};

ByteString LottoTrimmed(const ByteString& s) {
    // Only spaces count. A text of nothing but spaces has no first other character and must return
    // here, or substr would be given npos as its start and throw. For "  ab " the start is 2, the
    // last place is 3 and the length is 2.
    const std::size_t a = s.find_first_not_of(' ');
    if (a == ByteString::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

TUvo_Lotto2::TUvo_Lotto2() {
    SetBounds(150, 60, 600, 400);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("ash005");
    ConfirmButton = new Tqo_Button(this);
    ConfirmButton->Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "log011s" : "log011");
    ConfirmButton->SetBounds(506, 24, 48, 20);
    ConfirmButton->OnClick = [this] { Confirm(); };
    CloseButton = new Tqo_Button(this);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->SetBounds(565, 5, 16, 16);
    CloseButton->OnClick = [] { Close(); };
    for (std::size_t g = 0; g < 4; ++g) {
        // The button and thumb handlers keep this reference. It stays valid as long as the window
        // does, because Groups is an array member whose elements never move.
        CasinoScroll& s = Groups[g].Scroll;
        const int32_t x = 164 + kColumn[g];
        s.Rows = kRowCapacity[g];
        s.Lowest = kThumbLowest[g];
        s.Highest = kThumbHighest[g];
        CasinoButton(this, "scr007", x, kUpY[g], 12, 12, [&s] { s.Up(); });
        CasinoButton(this, "scr008", x, kDownY[g], 12, 12, [&s] { s.Down(); });
        s.Thumb = new Tqo_ScrollButton(this);
        s.Thumb->Picture = MenuPictureIndex("scr005");
        s.Thumb->SetBounds(x + 1, s.Lowest, 10, 10);
        s.Thumb->Orientation = 1;
        s.Thumb->SetMinPos(s.Lowest);
        s.Thumb->SetMaxPos(s.Highest);
        s.Thumb->OnMove = [&s] { s.ThumbMoved(); };
        s.Thumb->OnRelease = [&s] { s.PlaceThumb(); };
    }
}

TUvo_Lotto2::~TUvo_Lotto2() {
    // Clears the shared pointer only when it still names this window, so a late destruction cannot
    // wipe out the pointer to a newer one.
    if (Lotto2() == this) Lotto2() = nullptr;
}

void TUvo_Lotto2::ShowChoices() {
    if (Lotto2() == nullptr) {
        Lotto2() = new TUvo_Lotto2();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Lotto2());
    }
    TUvo_Lotto2& w = *Lotto2();
    const auto& amounts = LottoAmounts();
    const uint16_t first[3] = {58513, 37151, 28205};
    const char* firstCount[3] = {"X2", "X10", "X10"};
    for (std::size_t g = 0; g < 4; ++g) {
        Group& group = w.Groups[g];
        // The texts are rebuilt at every call because they contain the amounts. Groups 0 to 2 get
        // three options and group 3 gets two, in a fixed order, so an option's index keeps its
        // meaning from one call to the next.
        group.Options.clear();
        if (g < 3) group.Options.push_back(CasinoItemName(first[g]) + firstCount[g]);
        for (uint16_t id : {uint16_t{31081}, uint16_t{37158}})
            group.Options.push_back(CasinoItemName(id) + "X" + std::to_string(amounts[g]));
        // Resizing instead of assigning keeps earlier picks and only adds zeros for new entries.
        // It also keeps Chosen as long as Options, which Draw relies on when it indexes both with
        // the same row.
        group.Chosen.resize(group.Options.size(), 0);
        group.Scroll.Count = static_cast<int32_t>(group.Options.size());
        // The thumb is placed after Count is set, so that it is placed for the new number of
        // options.
        group.Scroll.PlaceThumb();
    }
    OpenCasinoWindow(w);
}

void TUvo_Lotto2::Close() { CloseAndFreeLater(Lotto2()); }

platform::Rect TUvo_Lotto2::RowRect(std::size_t g, int32_t row) const {
    // Rows are 21 pixels apart but 16 high, which leaves a gap of 5 that belongs to no row. Row 1
    // of group 3 starts at Left + 418 and Top + 80 + 170 + 21 = Top + 271.
    const int32_t x = Left + 18 + kColumn[g], y = Top + 80 + kRowOffset[g] + 21 * row;
    return {x, y, Left + 150 + kColumn[g], y + 16};
}

void TUvo_Lotto2::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (std::size_t g = 0; g < 4; ++g) {
        Group& group = Groups[g];
        for (int32_t row = 0; row < group.Scroll.ShownRows(); ++row) {
            const platform::Rect rc = RowRect(g, row);
            // The right and bottom edges lie outside the row, as in Draw's hover test, so the row
            // that lights up is the one a click hits.
            if (x < rc.Left || x >= rc.Right || y < rc.Top || y >= rc.Bottom) continue;
            const auto r = static_cast<std::size_t>(group.Scroll.First + row);
            if (r >= group.Options.size()) return;
            if (group.Chosen[r] != 0) {
                // A second click takes the pick back. This is the only way to change it, since
                // another option in the group is refused while one is chosen.
                group.Chosen[r] = 0;
            } else if (std::count(group.Chosen.begin(), group.Chosen.end(), 1) >= 1) {
                Context().MessageLog().AddNote(ByteString(kGroupNames[g]) + ":选项上限已满", 0);
            } else {
                group.Chosen[r] = 1;
            }
            return;
        }
    }
}

void TUvo_Lotto2::Confirm() {
    // One byte per pick, in group order, holding the option's place counted from 1. Picks of the
    // third, first, second and first option give the bytes 3, 1, 2, 1.
    ByteString choices;
    for (const Group& group : Groups)
        for (std::size_t r = 0; r < group.Chosen.size(); ++r)
            if (group.Chosen[r] != 0) choices.push_back(static_cast<char>(r + 1));
    // MouseDown allows at most one pick per group, so four bytes mean that every group has exactly
    // one, and a byte's position tells its group.
    if (choices.size() != 4) return Context().MessageLog().AddNote("尚未完成,各组选项", 0);
    // The claim is the prize-claim window's: without it there is no draw to claim.
    TB_Num_Gift_Form* gift = NumGiftForm();
    uint16_t draw = 0;
    const ByteString text = gift != nullptr ? gift->DrawBox->GetText() : ByteString();
    // The order of these tests matters. Length and digits are checked before std::stoul runs, so
    // it can neither throw nor overflow; a five-digit text such as "70000" still gets that far and
    // is refused for not fitting 16 bits.
    if (gift == nullptr || text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != ByteString::npos || std::stoul(text) > 0xFFFF)
        return Context().MessageLog().AddNote("请选择期数", 0);
    draw = static_cast<uint16_t>(std::stoul(text));
    // The draw number goes low byte first: draw 300 is sent as 0x2C, 0x01. With the claim item and
    // the four picks the message is nine bytes long.
    ByteString msg{'\xA2', '\x1C', static_cast<char>(draw & 0xFF), static_cast<char>(draw >> 8),
                   static_cast<char>(gift->ClaimItem)};
    if (Commute() != nullptr) Commute()->QueueMessage(msg + choices);
    Close();
}

void TUvo_Lotto2::Paint() {
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width - 200, Height}, true);
    DrawMenuPictureRect(Picture, Left + 400, Top, platform::Rect{300, 0, 550, Height}, true);
    const int32_t track = MenuPictureIndex("scr004");
    DrawMenuPicture(track, Left + 172, Top + 85, true);
    DrawMenuPicture(track, Left + 372, Top + 85, true);
    // The third column's track is cut to 120 pixels and drawn twice, once for each of the two
    // short groups.
    DrawMenuPictureRect(track, Left + 572, Top + 85, platform::Rect{0, 0, Width, 120}, true);
    DrawMenuPictureRect(track, Left + 572, Top + 255, platform::Rect{0, 0, Width, 120}, true);
    CasinoText(true, Left + 230, Top + 12, 30, 250, 0xFC00, 0, "乐透兑换选单", 1);
    const int32_t hx[4] = {166, 366, 566, 566}, hy[4] = {114, 114, 114, 284};
    for (std::size_t g = 0; g < 4; ++g) {
        const ByteString name = g < 3 ? ByteString(kGroupNames[g]) + " (3选1)" : ByteString("四奖 (2选1)");
        // The wrap width grows by 12 for each byte of the group's name, plus 72 for the added
        // hint; a name of four bytes gets 48 + 72 = 120. Group 1 has 130 more.
        const int32_t wrap = 12 * static_cast<int32_t>(std::string(kGroupNames[g]).size()) + 72 + (g == 1 ? 130 : 0);
        CasinoText(false, hx[g], hy[g], 12, wrap, 0x001F, 0, name);
    }
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, this);
}

void TUvo_Lotto2::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The text under the mouse is remembered while the rows are drawn and written again beside the
    // pointer at the very end, so that it lies above the rows and the child controls.
    ByteString hovered;
    for (std::size_t g = 0; g < 4; ++g)
        for (int32_t row = 0; row < Groups[g].Scroll.ShownRows(); ++row) {
            const auto r = static_cast<std::size_t>(Groups[g].Scroll.First + row);
            if (r >= Groups[g].Options.size()) break;
            const platform::Rect rc = RowRect(g, row);
            const ByteString text = LottoTrimmed(Groups[g].Options[r]);
            const bool over = handler.MouseX >= rc.Left && handler.MouseX < rc.Right && handler.MouseY >= rc.Top &&
                              handler.MouseY < rc.Bottom;
            // Hovering is tested before the pick, so a chosen row under the mouse shows the hover
            // colours until the mouse leaves it.
            if (over) {
                hovered = text;
                CasinoText(false, rc.Left, rc.Top, 20, 192, 0xFFE0, 0xF800, text);
            } else if (Groups[g].Chosen[r] != 0) {
                CasinoText(false, rc.Left, rc.Top, 20, 192, 0x001F, 0x07E0, text);
            } else {
                CasinoText(false, rc.Left, rc.Top, 20, 192, 0x0841, 0, text);
            }
        }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    if (!hovered.empty()) CasinoText(false, handler.MouseX + 10, handler.MouseY - 6, 20, 192, 0x0841, 0xFFE0, hovered);
}

}  // namespace qc
