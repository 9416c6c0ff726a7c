/*
 * Shows two headquarters boards filled from packed byte records: a scrolling list of bids and a
 * fixed ranking of organisations. OpenOrgCompetePrice walks the whole bid text before it creates a
 * board, and ShowBids then reads it without further length checks. TopRow is the scroll state of
 * the bid board; the buttons change it and move the thumb to match, while dragging the thumb works
 * the other way round. The ranking keeps its window, and each new text replaces all of its
 * entries.
 */
#include "features/transport/mav_hqboards.h"

#include <string>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "features/transport/mav_npctalk.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "world/sect_gang_tables.h"

namespace qc {

struct FeaturesTransportMavHqboardsInstances {
    TMav_OrgCompetePrice* OrgCompetePriceWindow = nullptr;
    TMav_IntegrationRankOrg* IntegrationRankWindow = nullptr;
};

TMav_OrgCompetePrice*& OrgCompetePriceWindow() {
    return Instance<FeaturesTransportMavHqboardsInstances>().OrgCompetePriceWindow;
}
TMav_IntegrationRankOrg*& IntegrationRankWindow() {
    return Instance<FeaturesTransportMavHqboardsInstances>().IntegrationRankWindow;
}

namespace {

// The thumb travels from 100 to 305. OnThumbMove, PlaceThumb and the track test in MouseDown use
// the same two numbers, so they have to change together.
Tqo_ScrollButton* BoardThumb(Tqo_GrBasic* parent) {
    auto* thumb = new Tqo_ScrollButton(parent);
    thumb->SetBounds(520, 100, 10, 10);
    thumb->Picture = MenuPictureIndex("scr005");
    thumb->Orientation = 1;
    thumb->SetMinPos(100);
    thumb->SetMaxPos(305);
    return thumb;
}

Tqo_Button* BoardClose(Tqo_GrBasic* parent) {
    auto* close = new Tqo_CloseButton(parent);
    close->SetBounds(555, 27, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    return close;
}

void FocusBoard(Tqo_Form* w) {
    if (MenuHandler()) {
        MenuHandler()->SetFocus(w);
        MenuHandler()->SetModal(true, w);
    }
    if (!w->Visible) w->SetVisible(true);
}

}  // namespace

TMav_OrgCompetePrice::TMav_OrgCompetePrice() {
    SetBounds(105, 65, 599, 422);
    Picture = MenuPictureIndex("alf001");
    CloseButton = BoardClose(this);
    CloseButton->OnClick = [this] { CloseForm(); };
    UpButton = new Tqo_Button(this);
    UpButton->SetBounds(519, 87, 12, 12);
    UpButton->Picture = MenuPictureIndex("scr007");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = new Tqo_Button(this);
    DownButton->SetBounds(519, 316, 12, 12);
    DownButton->Picture = MenuPictureIndex("scr008");
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = BoardThumb(this);
    Thumb->OnMove = [this] { OnThumbMove(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
}

// Expects whole records, each a length byte, the name and an 8-byte bid; OpenOrgCompetePrice
// checks this beforehand.
void TMav_OrgCompetePrice::ShowBids(int32_t headquarters, const ByteString& text) {
    Title = "「" + HeadquartersName(headquarters) + "」" + "竞标情况";
    BidderNames.clear();
    BidAmounts.clear();
    ByteReader r(text);
    while (!r.AtEnd()) {
        const ByteString name = r.ShortString();
        const int64_t bid = r.Int64();
        // The number is taken before the name is added, so the first bidder gets "1_" in front.
        BidderNames.push_back(std::to_string(BidderNames.size() + 1) + "_" + name);
        BidAmounts.push_back(std::to_string(bid));
    }
    RowCount = static_cast<int32_t>(BidderNames.size());
    // With fewer bids than fit on a page, only as many rows as there are bids are drawn and
    // clickable.
    VisibleRows = RowCount < TopRow + kRows ? RowCount : kRows;
    PlaceThumb();
    FocusBoard(this);
}

void TMav_OrgCompetePrice::ScrollUp() {
    if (TopRow >= 1) {
        --TopRow;
        PlaceThumb();
    }
}

void TMav_OrgCompetePrice::ScrollDown() {
    // The last allowed TopRow is RowCount - kRows, which keeps the final page full.
    if (TopRow < RowCount - kRows) {
        ++TopRow;
        PlaceThumb();
    }
}

void TMav_OrgCompetePrice::OnThumbMove() {
    // Scales the thumb's travel of 205 pixels to the rows that can scroll, rounding down. With 10
    // such rows and the thumb at 202, TopRow becomes 10 * 102 / 205 = 4. On release PlaceThumb
    // moves the thumb to the exact spot for that row, here 182.
    if (RowCount > kRows) TopRow = (RowCount - kRows) * (Thumb->Top - 100) / (305 - 100);
}

void TMav_OrgCompetePrice::PlaceThumb() {
    // A list that fits on one page puts the thumb at the top; this case also keeps the division
    // from having a divisor of 0.
    Thumb->SetTop(RowCount <= kRows ? 100 : 100 + (305 - 100) * TopRow / (RowCount - kRows));
}

void TMav_OrgCompetePrice::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    // The rectangles match the ones Draw highlights. The selection is stored as an index into the
    // whole list, so it stays with its bid while the list scrolls.
    for (int32_t i = FirstVisible; i < VisibleRows; ++i)
        if (x >= Left + 80 && x <= Left + 504 && y >= Top + 110 + 20 * i && y <= Top + 126 + 20 * i)
            SelectedRow = TopRow + i;
    // The thumb's position is relative to the board, while the mouse position is in screen
    // coordinates, so the board's Left and Top are added.
    const int32_t tx = Left + Thumb->Left;
    if (x >= tx && x <= tx + Thumb->Width && y >= Top + 100 && y <= Top + 305) {
        // A click on the track above the thumb moves the list by one row, not by a page.
        if (y < Top + Thumb->Top) ScrollUp();
        else ScrollDown();
    }
}

// Goes through the shared pointer because it is called from the close button's callback, while the
// board is still in use.
void TMav_OrgCompetePrice::CloseForm() { CloseAndFreeLater(OrgCompetePriceWindow()); }

void TMav_OrgCompetePrice::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 180, Top + 41, 0, 0xFFE0, 0, 400, 24, Title, true);
    DrawSizedText(0, Left + 80, Top + 90, 0, 0xFFE0, 0, 300, 20, "---------组织名称---------", true);
    DrawSizedText(0, Left + 312, Top + 90, 0, 0xFFE0, 0, 300, 20, "---------竞标价---------", true);
}

void TMav_OrgCompetePrice::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    for (int32_t i = FirstVisible; i < VisibleRows; ++i) {
        const int32_t k = TopRow + i;
        if (k < 0 || k >= RowCount) break;
        const size_t n = static_cast<size_t>(k);
        const int32_t y = Top + 110 + 20 * i;
        // Aligns the bid to the right edge at Left + 488, counting 8 pixels per digit: five digits
        // start at Left + 448.
        const int32_t bidX = Left + 488 - 8 * static_cast<int32_t>(BidAmounts[n].size());
        const bool over = mx >= Left + 80 && mx <= Left + 504 && my >= y && my <= y + 16;
        const uint16_t fore = over ? 0xFFE0 : 0xFFFF, back = over ? 0xF800 : 0;
        DrawSizedText(0, Left + 80, y, 0, fore, back, 192, 20, BidderNames[n], !over);
        DrawSizedText(0, bidX, y, 0, fore, back, 192, 20, BidAmounts[n], !over);
        // Drawn over the row's first pass, so the selected look wins even while the mouse is on
        // that row.
        if (k == SelectedRow) {
            DrawSizedText(0, Left + 80, y, 0, 0xFFE0, 0, 192, 20, BidderNames[n], true);
            DrawSizedText(0, bidX, y, 0, 0xFFE0, 0, 192, 20, BidAmounts[n], true);
        }
    }
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenOrgCompetePrice(int32_t headquarters, const ByteString& text) {
    // An open board keeps its contents; the new text is ignored.
    if (OrgCompetePriceWindow()) return;
    // A cut record list is dropped before a board is made.
    for (ByteReader r(text); !r.AtEnd();) {
        const size_t n = r.Byte();
        // After the length byte, a record needs the name's n bytes and 8 for the bid, so a name of
        // 6 bytes needs 14 more. One short record drops the whole text. An empty text passes and
        // opens a board without rows.
        if (r.Remaining() < n + 8) {
            LogWarning("headquarters bids dropped: a record runs past the end");
            return;
        }
        r.Skip(n + 8);
    }
    auto* w = new TMav_OrgCompetePrice();
    OrgCompetePriceWindow() = w;
    w->BindGlobal(OrgCompetePriceWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->ShowBids(headquarters, text);
}

TMav_IntegrationRankOrg::TMav_IntegrationRankOrg() {
    SetBounds(105, 65, 599, 422);
    Picture = MenuPictureIndex("alf001");
    CloseButton = BoardClose(this);
    Thumb = BoardThumb(this);
}

// Gives the last place in use, not the number of entries: with only ranks 1 and 3 filled the
// result is 3.
int32_t TMav_IntegrationRankOrg::FilledRanks() const {
    int32_t last = 0;
    for (int32_t n = 0; n < kRanks; ++n)
        if (RankEntries[static_cast<size_t>(n)].GangId != 0) last = n + 1;
    return last;
}

void TMav_IntegrationRankOrg::ShowRanking(const ByteString& text) {
    // The window is reused, so old entries are cleared first; a shorter text would otherwise leave
    // former ranks standing.
    RankEntries.fill(RankEntry{});
    ByteReader r(text);
    // Each entry takes 8 bytes. Entries beyond the array and a tail of fewer than 8 bytes are
    // ignored.
    for (size_t n = 0; n < RankEntries.size() && r.Remaining() >= 8; ++n) {
        RankEntries[n].GangId = r.Int32();
        RankEntries[n].Points = r.Int32();
    }
    FocusBoard(this);
}

void TMav_IntegrationRankOrg::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 260, Top + 50, 0, 0xFFE0, 0, 300, 20, "总坛巅峰榜", true);
    DrawSizedText(0, Left + 80, Top + 95, 0, 0xFFE0, 0, 300, 20, "名次", true);
    DrawSizedText(0, Left + 145, Top + 95, 0, 0xFFE0, 0, 300, 20, "组      织", true);
    DrawSizedText(0, Left + 300, Top + 95, 0, 0xFFE0, 0, 300, 20, "积分统计", true);
    DrawSizedText(0, Left + 80, Top + 107, 0, 0xFFE0, 0, 300, 20, "------", true);
    DrawSizedText(0, Left + 145, Top + 107, 0, 0xFFE0, 0, 300, 20, "----------", true);
    DrawSizedText(0, Left + 300, Top + 107, 0, 0xFFE0, 0, 300, 20, "------------", true);
    // Rows keep the place of their rank and nothing scrolls: ranks 1..10 lie in the window,
    // lower ranks go on below its bottom edge until the 600-pixel screen ends.
    constexpr int32_t kScreenBottom = 600;
    for (int32_t n = 0; n < kRanks; ++n) {
        const int32_t y = Top + 132 + 30 * n;
        // With Top at 65, n = 13 gives y = 587 and can still be drawn, while n = 14 gives 617 and
        // ends the loop.
        if (y >= kScreenBottom) break;
        const RankEntry& e = RankEntries[static_cast<size_t>(n)];
        // An id of 0 marks an empty rank; its row stays blank and the ranks after it keep their
        // places.
        if (e.GangId == 0) continue;
        DrawSizedText(0, Left + 80, y, 0, 0xFFFF, 0, 300, 20, std::to_string(n + 1), true);
        // The lookup takes a 16-bit id, so the range is tested before the cast; 65537 would
        // otherwise turn into 1 and show another organisation's name.
        const ByteString name = OrgManager() && e.GangId > 0 && e.GangId <= 0xFFFF
                                    ? OrgManager()->NameOf(static_cast<uint16_t>(e.GangId))
                                    : ByteString();
        // Without a name the points are hidden too, and both columns show the same placeholder.
        const bool known = !name.empty();
        DrawSizedText(0, Left + 145, y, 0, 0xFFFF, 0, 300, 20, known ? name : ByteString("无"), true);
        DrawSizedText(0, Left + 300, y, 0, 0xFFFF, 0, 300, 20, known ? std::to_string(e.Points) : ByteString("无"),
                      true);
    }
}

void TMav_IntegrationRankOrg::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenIntegrationRank(const ByteString& text) {
    // Unlike the bid board, an open ranking is reused and takes the new text.
    if (!IntegrationRankWindow()) {
        auto* w = new TMav_IntegrationRankOrg();
        IntegrationRankWindow() = w;
        w->BindGlobal(IntegrationRankWindow());
        if (MenuHandler()) MenuHandler()->AddForm(w);
    }
    IntegrationRankWindow()->ShowRanking(text);
}

}  // namespace qc
