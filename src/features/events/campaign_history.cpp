/*
 * Fills and draws one window in three modes. ShowTable copies the history table into Rows for the
 * board (0) or the query (1), and ShowRecords parses a payload for the result list (2). Both
 * finish in FinishShow, which needs EntryCount set first because it derives the number of visible
 * rows from it. Scrolling moves ScrollTop, and drawing and mouse hits both add it to the row on
 * screen. The query combines Selected with the name editor, and SearchClick leaves an index into
 * Rows for Draw to show. One shared slot holds the window, filled by CreateCampaignHistory and
 * given up in Close.
 */
#include "features/events/campaign_history.h"

#include <string>

#include "base/bytestring.h"
#include "base/single_state.h"
#include "core/short_name.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/texts/game_texts.h"
#include "features/events/campaign_tables.h"
#include "platform/files.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"

namespace qc {
namespace {

struct EventsCampaignHistoryInstances {
    TUvo_WCGHistoryForm* Window = nullptr;
};

const auto kHistoryTitles = TextPointers(RankingBoardTitles);

// Counts characters, a minus sign included, so that Draw can right-align numbers at 8 pixels each:
// rank 12 has 2 and starts at Left + 40 - 16 = Left + 24.
int32_t HistDigits(int64_t v) { return static_cast<int32_t>(std::to_string(v).size()); }

// Text joins server and name because the board and the result list draw them as one string. Rank
// stays 0 for the caller to fill: the board counts its rows, the result list takes the stored
// rank.
TUvo_WCGHistoryForm::Row BoardRow(const CampaignHistoryRecord& rec) {
    TUvo_WCGHistoryForm::Row row;
    row.Server = ShortenName(rec.Server());
    row.Text = row.Server + "  " + rec.PlayerName();
    row.Wins = rec.Wins();
    row.Losses = rec.Losses();
    return row;
}

}  // namespace

TUvo_WCGHistoryForm*& WCGHistoryForm() { return Instance<EventsCampaignHistoryInstances>().Window; }

TUvo_WCGHistoryForm::TUvo_WCGHistoryForm() {
    SetBounds(280, 80, 300, 400);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("ash004");
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(300, 6, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
    UpButton = new Tqo_Button(this);
    UpButton->SetBounds(300, 72, 12, 12);
    UpButton->Picture = MenuPictureIndex("scr007");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = new Tqo_Button(this);
    DownButton->SetBounds(300, 350, 12, 12);
    DownButton->Picture = MenuPictureIndex("scr008");
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->Orientation = 1;
    Thumb->SetBounds(298, Scroll.Lowest, 15, 27);
    Thumb->Picture = MenuPictureIndex("cser_2");
    Thumb->SetMinPos(Scroll.Lowest);
    // The thumb has its own limits beside those in Scroll, so a later change of Scroll.Highest
    // must also go through SetMaxPos, as ShowTable does.
    Thumb->SetMaxPos(Scroll.Highest);
    Thumb->OnMove = [this] { ThumbMoved(); };
    // Dragging sets ScrollTop from the thumb; release goes the other way and puts the thumb at the
    // position that belongs to ScrollTop.
    Thumb->OnRelease = [this] { PlaceThumb(); };
    SearchButton = new Tqo_Button(this);
    SearchButton->SetBounds(120, 160, 70, 30);
    SearchButton->Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "clrball7" : "clrball6");
    SearchButton->OnClick = [this] { SearchClick(); };
    NameEditor = new Tqo_Editor(this);
    NameEditor->SetBounds(40, 116, 150, 32);
    NameEditor->SetMaxLength(16);
    NameEditor->FontColor = 0xFFE0;
    NameEditor->BackColor = 0;
}

void TUvo_WCGHistoryForm::HideSearch() {
    // Bounds of zero size take both controls off the page without destroying them, so the pointers
    // stay usable.
    SearchButton->SetBounds(0, 0, 0, 0);
    NameEditor->SetBounds(0, 0, 0, 0);
}

void TUvo_WCGHistoryForm::FinishShow() {
    // From the top, 5 entries on a page of 14 give 5 visible rows and 100 entries give 14. Draw
    // also checks ScrollTop + r against the list size, so this count alone does not guard the
    // indexing.
    VisibleRows = ScrollTop + Scroll.Page > EntryCount ? EntryCount : Scroll.Page;
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
    if (!Visible) SetVisible(true);
}

void TUvo_WCGHistoryForm::ShowTable(uint8_t mode, int32_t limit) {
    Rows.clear();
    Servers.clear();
    Mode = mode;
    if (mode == 0) {
        // Ranks on the board are positions among the non-empty records, not the stored rank: with
        // the second record empty, the third gets rank 2.
        int32_t n = 0;
        for (const CampaignHistoryRecord& rec : Campaigns().History) {
            if (rec.Empty()) continue;
            Row row = BoardRow(rec);
            row.Rank = ++n;
            Rows.push_back(std::move(row));
            // Tested after the push, so a limit of 100 gives exactly 100 rows. The limit must be
            // at least 1, as 0 would never equal n.
            if (n == limit) break;
        }
        HideSearch();
        EntryCount = static_cast<int32_t>(Rows.size());
    } else {
        // The query page's server list takes a page of 8 and a shorter thumb range.
        Scroll.Page = 8;
        Scroll.Highest = 204;
        Thumb->SetMaxPos(204);
        DownButton->SetBounds(300, 230, 12, 12);
        for (const CampaignHistoryRecord& rec : Campaigns().History) {
            if (rec.Empty()) continue;
            Row row;
            // The bare name, unlike BoardRow's joined text, because SearchClick compares it with
            // what the player typed.
            row.Text = rec.PlayerName();
            row.Server = ShortenName(rec.Server());
            row.Wins = rec.Wins();
            row.Losses = rec.Losses();
            row.Rank = rec.Rank();
            Rows.push_back(std::move(row));
        }
        // Returning here skips FinishShow, so EntryCount and the visibility stay as they were
        // although Rows is already filled.
        if (!LoadServerList()) return;
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(NameEditor);
        // This page scrolls through the servers; its rows are only searched, so they do not count
        // here.
        EntryCount = static_cast<int32_t>(Servers.size());
    }
    FinishShow();
}

void TUvo_WCGHistoryForm::ShowRecords(int32_t count, const ByteString& records) {
    Rows.clear();
    Servers.clear();
    Mode = 2;
    for (int32_t i = 0; i < count; ++i) {
        // Offsets are computed in size_t and checked for a whole record: 130 bytes with a count of
        // 3 give rows at 0 and 59, and the third, ending at 177, stops the loop.
        const size_t at = static_cast<size_t>(i) * CampaignHistoryRecord::kBytes;
        if (at + CampaignHistoryRecord::kBytes > records.size()) break;  // never past the payload
        CampaignHistoryRecord rec{records.substr(at, CampaignHistoryRecord::kBytes)};
        Row row = BoardRow(rec);
        row.Rank = rec.Rank();
        Rows.push_back(std::move(row));
    }
    HideSearch();
    EntryCount = static_cast<int32_t>(Rows.size());
    FinishShow();
}

bool TUvo_WCGHistoryForm::LoadServerList() {
    Servers.clear();
    const auto path = DataPath("server.ini");
    // A missing path and a failed read both end as no text, which returns false with Servers
    // already empty. A file that reads as empty still returns true.
    const std::optional<std::string> text = path ? platform::ReadWholeFile(*path) : std::nullopt;
    if (!text) return false;
    // The text before the first "*" (a line without one gives an empty entry). Entries
    // shorten like the rows' server texts, so that equal servers match: cut to a fixed 5
    // bytes, a server with a longer name could never be found under the 6-byte rows.
    ForEachTextLine(*text, [&](std::string_view line) {
        const size_t star = line.find('*');
        Servers.push_back(star == std::string_view::npos ? ByteString() : ShortenName(ByteString(line.substr(0, star))));
    });
    return true;
}

void TUvo_WCGHistoryForm::SearchClick() {
    // Reset before the input checks, so a click without a server or a name also removes the result
    // of an earlier search.
    SearchResult = -2;
    if (Selected < 0 || Selected >= static_cast<int32_t>(Servers.size()))
        return Context().MessageLog().AddNote("请选择伺服器", 0);
    if (NameEditor->Text.empty()) return Context().MessageLog().AddNote("请输入正确名称", 0);
    // From here a search has really run; the value stays -1 unless a row matches both the name and
    // the server, and the first such row wins.
    SearchResult = -1;
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (Rows[i].Text == NameEditor->Text && Rows[i].Server == Servers[static_cast<size_t>(Selected)]) {
            // Only a hit clears the selection and the name. After a miss both stay, so the player
            // can correct them.
            Selected = -1;
            NameEditor->Clear();
            SearchResult = static_cast<int32_t>(i);
            return;
        }
    }
}

void TUvo_WCGHistoryForm::Close() {
    Rows.clear();
    Servers.clear();
    // Modal state is released only if this window holds it, so another modal window is left alone.
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (WCGHistoryForm() == this) CloseAndFreeLater(WCGHistoryForm());
}

void TUvo_WCGHistoryForm::ScrollUp() {
    if (CampaignScroll::Up(ScrollTop)) PlaceThumb();
}

void TUvo_WCGHistoryForm::ScrollDown() {
    if (Scroll.Down(EntryCount, ScrollTop)) PlaceThumb();
}

void TUvo_WCGHistoryForm::ThumbMoved() { ScrollTop = Scroll.TopForThumb(EntryCount, Thumb->Top, ScrollTop); }
void TUvo_WCGHistoryForm::PlaceThumb() { Thumb->Top = Scroll.ThumbForTop(EntryCount, ScrollTop); }

// Any click first drops the selection, and only the query page sets a new one. Rows are 21 pixels
// apart and 16 high: with ScrollTop 3, a click at x 250, y 125 falls in row 2 (122 to 138) and
// selects server 5. A click in the gap between rows selects nothing.
void TUvo_WCGHistoryForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    Selected = -1;
    if (Mode != 1) return;
    const int32_t mx = x - Left, my = y - Top;
    for (int32_t r = 0; r < VisibleRows; ++r)
        if (CampaignInside(mx, my, 240, 80 + 21 * r, 300, 96 + 21 * r) && ScrollTop + r < EntryCount) Selected = ScrollTop + r;
}

void TUvo_WCGHistoryForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(Picture, Left + 240, Top, {200, 0, 300, 400}, true);
    // The remainder keeps the title index within 0 to 2 for any mode value.
    CampaignText(Left + 82 + 10 * Mode, Top + 20, 18, 192, 0, 0xF800, 0, kHistoryTitles[Mode % 3], true);
}

void TUvo_WCGHistoryForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    if (Mode != 1) {
        CampaignText(Left + 16, Top + 56, 18, 192, 0, 0x0540, 1, "名次");
        CampaignText(Left + 60, Top + 56, 18, 192, 0, 0x0540, 1, "伺服器");
        CampaignText(Left + 140, Top + 56, 18, 192, 0, 0x0540, 1, "玩家名称");
        CampaignText(Left + 254, Top + 56, 18, 192, 0, 0x0540, 1, "胜利场数");
        for (int32_t r = 0; r < VisibleRows && ScrollTop + r < static_cast<int32_t>(Rows.size()); ++r) {
            const Row& row = Rows[static_cast<size_t>(ScrollTop + r)];
            const int32_t y = Top + 80 + 21 * r;
            CampaignText(Left + 40 - 8 * HistDigits(row.Rank), y, 20, 300, 0, 0x001F, 0, std::to_string(row.Rank));
            CampaignText(Left + 60, y, 20, 300, 0, 0x001F, 0, row.Text);
            CampaignText(Left + 290 - 8 * HistDigits(row.Wins), y, 20, 300, 0, 0x001F, 0, std::to_string(row.Wins));
        }
    } else {
        DrawMenuPictureRect(MenuPictureIndex("sghost03"), Left + 35, Top + 120, {0, 0, 175, 34}, true);
        CampaignText(Left + 36, Top + 100, 18, 192, 0, 0x0841, 0, "请输入欲查询的玩家名称");
        CampaignText(Left + 220, Top + 56, 18, 192, 0, 0x0841, 0, "请选择伺服器");
        for (int32_t r = 0; r < VisibleRows && ScrollTop + r < static_cast<int32_t>(Servers.size()); ++r) {
            const int32_t e = ScrollTop + r, y = 80 + 21 * r;
            const ByteString& server = Servers[static_cast<size_t>(e)];
            // Selection is tested before hover, so the chosen server keeps its look under the
            // mouse.
            if (e == Selected) CampaignText(Left + 240, Top + y, 20, 100, 0, 0xFFE0, 1, server);
            else if (CampaignInside(mx, my, 240, y, 300, y + 16)) CampaignText(Left + 240, Top + y, 20, 100, 0xF800, 0xFFE0, 0, server);
            else CampaignText(Left + 240, Top + y, 20, 100, 0, 0x001F, 0, server);
        }
        if (SearchResult == -1) CampaignText(Left + 70, Top + 220, 18, 192, 0, 0x001F, 0, "查无此玩家", true);
        // The values -2 and -1 fail this test, and the upper bound keeps the index inside the
        // present Rows.
        if (SearchResult >= 0 && SearchResult < static_cast<int32_t>(Rows.size())) {
            const Row& row = Rows[static_cast<size_t>(SearchResult)];
            CampaignText(Left + 30, Top + 255, 18, 300, 0, 0x001F, 0, CampaignTrimmed(row.Text), true);
            CampaignText(Left + 30, Top + 285, 18, 300, 0, 0x001F, 0, "胜利场数：" + std::to_string(row.Wins), true);
            CampaignText(Left + 30, Top + 315, 18, 300, 0, 0x001F, 0, "败战场数：" + std::to_string(row.Losses), true);
            // A rank of 0 or below means unranked and gets the red line instead of a number.
            if (row.Rank > 0) CampaignText(Left + 30, Top + 345, 18, 300, 0, 0x001F, 0, "名次：" + std::to_string(row.Rank), true);
            else CampaignText(Left + 30, Top + 345, 18, 300, 0, 0xF800, 0, "并未排上名次", true);
        }
    }
    if (CampaignInside(handler.MouseX, handler.MouseY, Left, Top, Left + Width - 1, Top + Height)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

TUvo_WCGHistoryForm& CreateCampaignHistory() {
    // Later calls return the window that already exists, so the form is added to the menu handler
    // once per creation.
    if (WCGHistoryForm() == nullptr) {
        Context().Adopt(WCGHistoryForm(), new TUvo_WCGHistoryForm());
        WCGHistoryForm()->BindGlobal(WCGHistoryForm());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(WCGHistoryForm());
    }
    return *WCGHistoryForm();
}

}  // namespace qc
