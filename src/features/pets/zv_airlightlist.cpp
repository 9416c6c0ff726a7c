/*
 * Shows a scrolling list of text lines in one of four fixed layouts and builds the organisation
 * roster on top of it. The owner fills Lines and VisibleRows, then calls ShowList, which derives
 * the counts that drawing and hit test rely on. FirstShown is the shared scroll state: the arrows
 * change it and move the thumb, and dragging the thumb changes it in turn. A click selects a line
 * and, except in a roster, reports it through OnPick and hides the list.
 */
#include "features/pets/zv_airlightlist.h"

#include <algorithm>

#include "base/single_state.h"
#include "features/pets/adopted_window.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/qo_closebutton.h"

namespace qc {

namespace {

// Positions are relative to the window's top-left corner. bandFrom and bandTo bound a row's
// clickable width, bandY is the top of the first row, and lowest and highest bound the thumb's
// top.
struct AirLightLayout {
    const char* key;
    int32_t width, height;
    int32_t upX, upY, downX, downY;
    int32_t thumbX, thumbY, lowest, highest;
    int32_t trackX, trackY, trackHeight;  // trackHeight 0: no track
    int32_t bandFrom, bandTo, bandY;
    uint16_t hoverText, hoverBack, otherText, selectedText;
    int32_t textX;
};

// The last row is also the fallback for an unknown key and is reached by index 3, so adding or
// moving rows means checking that index.
const AirLightLayout kAirLightLayouts[] = {
    {"tnd005", 86, 107, 70, 6, 70, 90, 72, 16, 17, 81, 72, 6, 85, 5, 224, 5, 0xFFE0, 0xF800, 0xFFFF, 0xFFE0, 5},
    {"tnd006", 474, 107, 458, 3, 458, 92, 460, 13, 13, 83, 460, 6, 92, 5, 448, 5, 0xFFE0, 0xF800, 0xF800, 0xFFE0, 5},
    {"add007", 254, 300, 230, 13, 230, 276, 232, 23, 23, 266, 231, 15, 270, 15, 230, 15, 0x001F, 0x07E0, 0x0841, 0x001F,
     15},
    {"alf001", 599, 422, 518, 87, 518, 314, 520, 97, 98, 304, 0, 0, 0, 75, 525, 90, 0xFFE0, 0xF800, 0xFFFF, 0xFFE0, 75},
};

const AirLightLayout& AirLightLayoutOf(const std::string& key) {
    for (const AirLightLayout& l : kAirLightLayouts)
        if (key == l.key) return l;
    return kAirLightLayouts[3];
}

Tqo_Button* AirLightArrow(Tqo_GrBasic* owner, const char* picture, int32_t x, int32_t y) {
    auto* b = new Tqo_Button(owner);
    b->SetBounds(x, y, 12, 12);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

struct FeaturesPetsRosterInstances {
    Tzv_OrgMemberForm* Form = nullptr;
};

}  // namespace

// Layout keeps the key that was found, not the name asked for, so an unknown name becomes "alf001"
// throughout, close button included.
Tzv_AirLightList::Tzv_AirLightList(const std::string& layout) : Layout(AirLightLayoutOf(layout).key) {
    const AirLightLayout& l = AirLightLayoutOf(Layout);
    SetBounds(0, 0, l.width, l.height);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex(Layout.c_str());
    UpButton = AirLightArrow(this, "lvr008", l.upX, l.upY);
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton = AirLightArrow(this, "lvr009", l.downX, l.downY);
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(l.thumbX, l.thumbY, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->SetMinPos(l.lowest);
    Thumb->SetMaxPos(l.highest);
    Thumb->Visible = true;
    Thumb->OnMove = [this] { ThumbMoved(); };
    TrackPicture = MenuPictureIndex("scr004");
    if (Layout == "alf001") {
        CloseButton = new Tqo_CloseButton(this);
        CloseButton->SetBounds(555, 28, 16, 16);
        CloseButton->Picture = MenuPictureIndex("cls002");
        CloseButton->OnClick = [this] { CloseClicked(); };
    }
}

// Lines and VisibleRows must be set before the call, because later changes to them do not update
// LineCount and DrawnRows. With 20 lines and 14 visible rows FirstShown can be at most 6; with 5
// lines it becomes 0 and DrawnRows 5.
void Tzv_AirLightList::ShowList(uint8_t purpose) {
    Purpose = purpose;
    LineCount = static_cast<int32_t>(Lines.size());
    DrawnRows = std::min(VisibleRows, LineCount);
    // A list refilled with fewer lines starts from a line it still has.
    FirstShown = std::max(0, std::min(FirstShown, LineCount - VisibleRows));
    UpdateThumb();
    if (MenuHandler() == nullptr) {
        Visible = true;
        return;
    }
    // Whichever window is modal loses that state before the list is queued to appear.
    MenuHandler()->SetModal(false, MenuHandler()->ModalWindow);
    MenuHandler()->ShowLater(this);
}

void Tzv_AirLightList::HideList() {
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
    else Visible = false;
}

void Tzv_AirLightList::ScrollUp() {
    if (FirstShown < 1) return;
    --FirstShown;
    UpdateThumb();
}

void Tzv_AirLightList::ScrollDown() {
    if (FirstShown >= LineCount - VisibleRows) return;
    ++FirstShown;
    UpdateThumb();
}

void Tzv_AirLightList::ThumbMoved() {
    const AirLightLayout& l = AirLightLayoutOf(Layout);
    if (VisibleRows >= LineCount || l.highest == l.lowest) return;
    FirstShown = (Thumb->Top - l.lowest) * (LineCount - VisibleRows) / (l.highest - l.lowest);
}

void Tzv_AirLightList::UpdateThumb() {
    const AirLightLayout& l = AirLightLayoutOf(Layout);
    Thumb->Top = VisibleRows >= LineCount ? l.lowest
                                          : l.lowest + (l.highest - l.lowest) * FirstShown / (LineCount - VisibleRows);
}

// Rewinds the list to its first line; the thumb follows when ShowList next places it.
void Tzv_AirLightList::CloseClicked() {
    if (FirstShown >= 0) FirstShown = 0;
}

// Rows are 17 pixels apart and 16 high. Only DrawnRows places are tested, so the blank space below
// a short list cannot be picked. In "tnd006" the highlight starts at 10, while a click counts from
// 5.
int32_t Tzv_AirLightList::RowAt(int32_t x, int32_t y, bool hover) const {
    const AirLightLayout& l = AirLightLayoutOf(Layout);
    const int32_t from = hover && Layout == "tnd006" ? 10 : l.bandFrom;
    const int32_t rx = x - Left, ry = y - Top;
    for (int32_t i = 0; i < DrawnRows; ++i) {
        const int32_t top = l.bandY + 17 * i;
        if (rx >= from && rx < l.bandTo && ry >= top && ry < top + 16) return i;
    }
    return -1;
}

void Tzv_AirLightList::Paint() {
    const AirLightLayout& l = AirLightLayoutOf(Layout);
    DrawMenuPicture(Picture, Left, Top, true);
    if (l.trackHeight > 0)
        DrawMenuPictureRect(TrackPicture, Left + l.trackX, Top + l.trackY, platform::Rect{0, 0, 10, l.trackHeight}, true);
    const int32_t hovered = MenuHandler() != nullptr ? RowAt(MenuHandler()->MouseX, MenuHandler()->MouseY, true) : -1;
    auto drawRow = [&](int32_t i, uint16_t text, uint16_t back, bool underMouse) {
        const size_t at = static_cast<size_t>(FirstShown + i);
        // Lines may have been shortened since ShowList counted them, so the index is checked
        // again.
        if (at >= Lines.size()) return;
        const ByteString& line = Lines[at];
        const int32_t wrap = Layout == "tnd005" ? (underMouse ? 144 : 128) : 17 * static_cast<int32_t>(line.size());
        const int32_t y = Top + l.bandY + 17 * i;
        DrawSizedText(0, Left + l.textX, y, 0, text, back, wrap, 20, line, back == 0);
        // The second column may hold fewer lines than the first; the missing ones stay blank.
        if (Layout == "add007" && SecondColumn == 1 && at < SecondLines.size())
            DrawSizedText(0, Left + 150, y, 0, text, back, 17 * static_cast<int32_t>(SecondLines[at].size()), 20,
                          SecondLines[at], back == 0);
    };
    for (int32_t i = 0; i < DrawnRows; ++i) {
        const bool under = i == hovered;
        drawRow(i, under ? l.hoverText : l.otherText, under ? l.hoverBack : 0, under);
        // Selected is a line index, not a screen row, so the mark scrolls with its line. This
        // second pass has no background of its own and leaves a hover background in place.
        if (FirstShown + i == Selected) drawRow(i, l.selectedText, 0, under);
    }
}

void Tzv_AirLightList::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (handler.MouseX >= Left && handler.MouseX < Left + Width && handler.MouseY >= Top &&
        handler.MouseY < Top + Height)
        handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzv_AirLightList::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y, false);
    if (row < 0) return;
    Selected = FirstShown + row;
    if (Purpose == kRoster) return;
    // The owner may refill or hide this list: the pick is taken before it acts.
    const int32_t picked = Selected;
    if (OnPick) OnPick(picked);
    HideList();
}

// ---- the organisation roster ---------------------------------------------------------------

Tzv_OrgMemberForm*& OrgMemberForm() { return Instance<FeaturesPetsRosterInstances>().Form; }

void Tzv_OrgMemberForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The title's six characters with a blank between each two.
    const ByteString title = "组 织 成 员 名 单";
    DrawSizedText(2, Left + 184, Top + 40, 1, 0xFFE0, 0, 24 * static_cast<int32_t>(title.size()), 24, title, true);
    Tzv_AirLightList::Draw(handler);
}

void ShowOrgRoster(std::vector<ByteString> members) {
    // Each call overwrites the place and contents of the window in the global slot. The scroll
    // position is not reset, only limited by ShowList to what the new list has.
    Tzv_OrgMemberForm& w = AdoptedWindow(OrgMemberForm());
    w.Left = 90;
    w.Top = 60;
    // The roster's layout draws no second column: none is kept (a blank one for each of up
    // to 32,767 members was fresh memory to fill on every list).
    w.SecondLines.clear();
    w.Lines = std::move(members);
    w.VisibleRows = 14;
    w.ShowList(kRoster);
}

void InstallOrgRosterOpener(NpcServiceWindows& table) {
    NpcServiceWindows::Opener roster;
    roster.exists = [] { return OrgMemberForm() != nullptr; };
    // This opener receives a const call, so its lines are copied; the taker below can move them
    // instead.
    roster.open = [](const NpcWindowCall& call) { ShowOrgRoster(call.lines); };
    table.Register("Tzv_OrgMemberForm", std::move(roster));
    // A rank list of up to 32,767 lines is kept as it was made.
    table.RegisterTaker("Tzv_OrgMemberForm", [](NpcWindowCall&& call) { ShowOrgRoster(std::move(call.lines)); });
}

}  // namespace qc
