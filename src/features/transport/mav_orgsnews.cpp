/*
 * Turns one fixed-size news record into a two-column scrolling list, shown in a single modal
 * window. OpenOrgsNewsWindow checks the size, makes the window if the global slot is empty and
 * hands the record to Open, which rebuilds the parallel lists OrgNames and OrgStates. From then on
 * the scroll buttons and the thumb change TopRow, PlaceThumb brings the thumb back in line with
 * it, and Draw and MouseDown share RowAt to find the row under the mouse. The two lists must stay
 * equally long, since one row index serves both.
 */
#include "features/transport/mav_orgsnews.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "features/transport/two_column_rows.h"
#include "text/locale_flag.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"

namespace qc {

struct FeaturesTransportMavOrgsnewsInstances {
    TMav_OrgsNews* OrgsNewsWindow = nullptr;
};

TMav_OrgsNews*& OrgsNewsWindow() { return Instance<FeaturesTransportMavOrgsnewsInstances>().OrgsNewsWindow; }

namespace {

// Empty without an own avatar, a player behind it or an organisation manager, and for an OrgId of
// 0; Open then leaves out the war row.
ByteString NewsOwnOrgName() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    const Tqo_Player* player = own ? own->Player() : nullptr;
    if (!player || player->OrgId == 0 || !OrgManager()) return {};
    return OrgManager()->NameOf(player->OrgId);
}

// The list entries lie 21 bytes apart, a length byte and up to 20 bytes of text, so a longer name
// is cut to 20.
ByteString NewsName(const ByteString& record, size_t at) {
    ByteReader r(record, ByteReader::Mode::Strict, at);
    return r.ShortString().substr(0, 20);
}

}  // namespace

TMav_OrgsNews::TMav_OrgsNews() {
    SetBounds(105, 65, 599, 422);
    Picture = MenuPictureIndex("alf001");
    TitlePicture = MenuPictureIndex(IsSimplifiedChinese(false) ? "alf004s" : "alf004");
    UpButton = new Tqo_Button(this);
    UpButton->SetBounds(519, 87, 12, 12);
    UpButton->Picture = MenuPictureIndex("scr007");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = new Tqo_Button(this);
    DownButton->SetBounds(519, 316, 12, 12);
    DownButton->Picture = MenuPictureIndex("scr008");
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(520, 100, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->SetMinPos(100);
    Thumb->SetMaxPos(305);
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(555, 27, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CloseWindow(); };
    CloseButton = close;
}

// Counts in quarters: 8 to a double-hour, 96 to a day, 2880 to a month of 30 days, 34560 to a
// year. The double modulo brings negative values into the year as well. For t = 3000 the month is
// 3000 / 2880 + 1 = 2, the day 120 / 96 + 1 = 2 and q = 24, which gives the branch at index 3 and
// quarter 0. Zero gives an empty text.
ByteString TMav_OrgsNews::FormatTime(int32_t t) {
    if (t == 0) return {};
    const int32_t inYear = ((t % 34560) + 34560) % 34560;
    const int32_t q = inYear % 2880 % 96;
    return std::to_string(inYear / 2880 + 1) + "月" + std::to_string(inYear % 2880 / 96 + 1) + "日" +
           ByteString(EarthlyBranches[q / 8]) + "时" + std::to_string(q % 8) + "刻";
}

void TMav_OrgsNews::AddBlankRows(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        OrgNames.emplace_back();
        OrgStates.emplace_back();
    }
}

// Reads by fixed offsets: 30 names from 0, the attacker at 630, the defender at 653, the ally at
// 676 and the end time at 699, whose four bytes end the 703-byte record.
void TMav_OrgsNews::Open(const ByteString& record) {
    News = record;
    ByteReader end(record, ByteReader::Mode::Strict, 699);
    const ByteString endText = "，战争结束时间：" + FormatTime(end.Int32());
    const ByteString own = OwnOrgOverride.empty() ? NewsOwnOrgName() : OwnOrgOverride;
    const ByteString attacker = NewsName(record, 630), defender = NewsName(record, 653),
                     ally = NewsName(record, 676);
    OrgNames.clear();
    OrgStates.clear();
    // At most one war row comes out, worded from the own side. Without an attacker or an own
    // organisation the list holds just the allied names.
    if (!attacker.empty() && !own.empty()) {
        if (own == attacker) {
            OrgNames.push_back(defender + "(" + "被宣战" + ")");
            ByteString state = "本组织向" + defender + "宣战";
            if (!ally.empty()) state += "_而" + defender + "向" + ally + "求援";
            OrgStates.push_back(state + endText);
        } else if (own == defender) {
            OrgNames.push_back(attacker + "(" + "宣战" + ")");
            ByteString state = attacker + "向" + "我方宣战";
            if (!ally.empty()) state += "_本组织向" + ally + "求援";
            OrgStates.push_back(state + endText);
        } else if (own == ally) {
            OrgNames.push_back(attacker + "(" + "求援" + ")");
            OrgStates.push_back(attacker + "向" + defender + "宣战" + "_" + defender + "向" + "我方求援" + endText);
        }
    }
    // The war text can need several lines in its 192-wide column, so blank rows keep the allied
    // rows clear of it: one line per 24 bytes, up to four. A text of 50 bytes gets two blank rows.
    if (!OrgStates.empty()) {
        const size_t length = OrgStates.front().size();
        AddBlankRows(length <= 24 ? 0 : length <= 48 ? 1 : length <= 72 ? 2 : 3);
    }
    for (size_t i = 0; i < 30; ++i) {
        const ByteString name = NewsName(record, 21 * i);
        if (name.empty()) continue;
        OrgNames.push_back(name);
        OrgStates.emplace_back("结盟");
    }
    RowCount = static_cast<int32_t>(OrgNames.size());
    ShownRows = std::min(RowCount, kRows);
    TopRow = 0;
    PlaceThumb();
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

void TMav_OrgsNews::ScrollUp() {
    if (RowCount > kRows && TopRow >= 1) --TopRow;
    PlaceThumb();
}

void TMav_OrgsNews::ScrollDown() {
    if (RowCount > kRows && TopRow < RowCount - kRows) ++TopRow;
    PlaceThumb();
}

// Maps the 205 pixels of thumb travel onto the rows beyond the window. With 21 rows and the thumb
// at 202, TopRow becomes 10 * 102 / 205 = 4; on release PlaceThumb snaps the thumb to 100 + 205 *
// 4 / 10 = 182.
void TMav_OrgsNews::ThumbMoved() {
    if (RowCount > kRows) TopRow = (RowCount - kRows) * (Thumb->Top - 100) / 205;
}

void TMav_OrgsNews::PlaceThumb() { Thumb->SetTop(RowCount <= kRows ? 100 : 100 + 205 * TopRow / (RowCount - kRows)); }

// Takes screen coordinates and gives a row within the window, not a list index; MouseDown adds
// TopRow. The top and pitch must match those Draw passes to DrawTwoColumnRows. Rows are 16 high at
// a pitch of 20, so the gaps between them give -1.
int32_t TMav_OrgsNews::RowAt(int32_t x, int32_t y) const {
    if (x < Left + 80 || x > Left + 504) return -1;
    for (int32_t r = 0; r < ShownRows; ++r)
        if (y >= Top + 110 + 20 * r && y < Top + 126 + 20 * r) return r;
    return -1;
}

void TMav_OrgsNews::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    const int32_t r = RowAt(x, y);
    if (r >= 0) {
        SelectedRow = TopRow + r;
        return;
    }
    // The thumb's bounds are relative to the window while x and y are screen positions, hence the
    // added Left and Top.
    const int32_t tx = Left + Thumb->Left;
    if (x >= tx && x < tx + Thumb->Width && y >= Top + 100 && y <= Top + 305) {
        if (y < Top + Thumb->Top) ScrollUp();
        else ScrollDown();
    }
}

// Runs inside the OnClick of a button that belongs to the window, so the window must outlive this
// call and is not deleted here.
void TMav_OrgsNews::CloseWindow() { CloseAndFreeLater(OrgsNewsWindow()); }

void TMav_OrgsNews::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(TitlePicture, Left + 121, Top + 26, true);
    DrawSizedText(0, Left + 80, Top + 90, 0, 0xFFE0, 0, 300, 20, "---------组织名称---------", true);
    DrawSizedText(0, Left + 312, Top + 90, 0, 0xFFE0, 0, 300, 20, "----------状态----------", true);
}

void TMav_OrgsNews::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawTwoColumnRows({Left + 80, 192, Left + 312, 192, Top + 110, 20}, OrgNames, OrgStates, TopRow, ShownRows,
                      SelectedRow, RowAt(handler.MouseX, handler.MouseY));
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenOrgsNewsWindow(const ByteString& record) {
    if (record.size() != TMav_OrgsNews::kRecordSize) {
        LogWarning("organisation news dropped: " + std::to_string(record.size()) + " bytes");
        return;
    }
    // One window at a time: a newer message refills it.
    if (!OrgsNewsWindow()) {
        auto* w = new TMav_OrgsNews();
        OrgsNewsWindow() = w;
        w->BindGlobal(OrgsNewsWindow());
        if (MenuHandler()) MenuHandler()->AddForm(w);
    }
    OrgsNewsWindow()->Open(record);
}

}  // namespace qc
