/*
 * Lets the captain hand out a ship's posts to crew slots 2 to 7 and sends the result to the
 * server. Open turns the control boat's part ids into post names, and from then on names are the
 * working form: SlotPosts, Available and AllPosts hold text, which ParsePost and PostCode turn
 * back into numbers when needed. A plus button opens the popup list, whose clicks reach
 * ChoosePost, which stores the post and rebuilds the list on offer. OK builds and sends the
 * records; then kind 1 asks about sailing, while other kinds close at once.
 */
#include "features/sea/mav_allotwork.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_ctrlboat.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"

namespace qc {

struct FeaturesSeaMavAllotworkInstances {
    TMav_AllotWork* Window = nullptr;
};

TMav_AllotWork*& AllotWork() { return Instance<FeaturesSeaMavAllotworkInstances>().Window; }

void OpenAllotWork(uint8_t kind) {
    // A call while a window is open does nothing, even when it asks for another kind.
    if (AllotWork()) return;
    Context().Adopt(AllotWork(), new TMav_AllotWork(kind));
    AllotWork()->BindGlobal(AllotWork());
    // The form is registered before Open runs, since Open has the handler show it, focus it and
    // make it modal.
    if (MenuHandler()) MenuHandler()->AddForm(AllotWork());
    AllotWork()->Open();
}

void CloseAllotWork() {
    if (!AllotWork()) return;
    if (MenuHandler()) MenuHandler()->SetModal(false, nullptr);
    CloseAndFreeLater(AllotWork());
}

namespace {

// Index 0 is a filler, so that a post number from 1 to 10 picks its numeral directly.
const char* const kAllotNumerals[11] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
const char* const kAllotStandby = "待命";

// Gives 0 for an empty seat, a slot outside 2 to 7, or no control boat. A non-zero result
// therefore also proves that CtrlBoat() can be read, which Draw relies on for the crew names.
int32_t AllotCrewId(int32_t slot) {
    return CtrlBoat() && slot >= 2 && slot <= 7 ? CtrlBoat()->Crew[size_t(slot)].Id : 0;
}

}  // namespace

ByteString TMav_AllotWork::PostName(int32_t postClass, int32_t number) {
    static const char* const kWords[3] = {"桅杆", "炮舱", "修复室"};
    if (postClass < 0 || postClass > 2 || number < 1 || number > 10) return {};
    return ByteString("第") + kAllotNumerals[number] + kWords[postClass];
}

// Compares with each of the 30 names PostName can build, so the two cannot drift apart. On failure
// the outputs keep their old values.
bool TMav_AllotWork::ParsePost(const ByteString& name, int32_t& postClass, int32_t& number) {
    for (int32_t c = 0; c <= 2; ++c)
        for (int32_t n = 1; n <= 10; ++n)
            if (name == PostName(c, n)) {
                postClass = c, number = n;
                return true;
            }
    return false;
}

int32_t TMav_AllotWork::PostCode(const ByteString& name) {
    // Gun room 3 gives 3 + 9 = 12 and repair room 2 gives 2 + 19 = 21.
    static constexpr int32_t kOffsets[3] = {0, 9, 19};
    int32_t c = 0, n = 0;
    return ParsePost(name, c, n) ? n + kOffsets[c] : 0;
}

ByteString TMav_AllotWork::SlotPostName(int32_t code) {
    if (code >= 1 && code <= 5) return PostName(0, code);
    if (code >= 10 && code <= 16) return PostName(1, code - 9);
    if (code >= 20 && code <= 26) return PostName(2, code - 19);
    return {};
}

TMav_AllotWork::TMav_AllotWork(uint8_t kind) : Kind(kind) {
    SetBounds(230, 25, 330, 489);
    Picture = MenuPictureIndex("seaf07");
    RowPicture = MenuPictureIndex("yes003");
    Enabled = true;
    auto button = [this](int32_t x, int32_t y, int32_t w, int32_t h, const char* picture, Notification click) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, y, w, h);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        b->Visible = true;
        b->Enabled = true;
        return b;
    };
    OkButton = button(80, 387, 64, 28, "seaf11", [this] { SendAssignments(); });
    CancelButton = button(190, 387, 64, 28, "seaf12", [this] { ResetPosts(); });
    // CloseButton stays null for other kinds, so test it before use.
    if (Kind == 2) CloseButton = button(306, 1, 23, 23, "seaf08", [] { CloseAllotWork(); });
    for (int32_t j = 2; j <= 7; ++j) {
        // Which rows get a plus button is settled here once, while Paint and Draw test the crew
        // ids afresh on each call.
        if (AllotCrewId(j) == 0) continue;
        auto* plus = new Tqo_AddButton(this);
        plus->SetBounds(264, 40 * j + 20, 17, 20);
        plus->Picture = MenuPictureIndex("ivt005");
        plus->Tag = j;
        plus->OnClick = [this, j] { OpenPostList(j); };
        plus->Visible = true;
        plus->Enabled = true;
        PlusButtons[size_t(j)] = plus;
    }
    Pop = new TMav_AllotWorkPop(*this);
    if (MenuHandler()) MenuHandler()->AddForm(Pop);
    SetVisible(false);
}

TMav_AllotWork::~TMav_AllotWork() {
    if (!Pop) return;
    // The handler has to drop its pointer to the list before the list is freed, or it would keep
    // pointing at freed memory.
    if (MenuHandler() && MenuHandler()->PopForm == Pop) MenuHandler()->SetPopForm(nullptr);
    FreeShipPopup(Pop);
    Pop = nullptr;
}

void TMav_AllotWork::Open() {
    AllPosts.clear();
    if (CtrlBoat()) {
        int32_t lastClass = -1, number = 0;
        for (const ByteString& text : CtrlBoat()->PartIds) {
            // The tens of a part id give its class, and number counts within a run of equal
            // classes: ids 11, 12, 21 give mast 1, mast 2, gun room 1. A class that returned after
            // another would start again at 1, so the ids need to be grouped by class.
            const int32_t c = std::atoi(text.c_str()) / 10;
            number = c == lastClass ? number + 1 : 1;
            lastClass = c;
            if (c == 1 && number <= 10) AllPosts.push_back(PostName(0, number));
            else if (c == 2 && number <= 7) AllPosts.push_back(PostName(1, number));
            else if (c == 5 && number <= 7) AllPosts.push_back(PostName(2, number));
        }
    }
    // Standby must stay the last entry, because BuildAssignments recognises it by that position.
    AllPosts.push_back(kAllotStandby);
    Available = AllPosts;
    for (int32_t j = 2; j <= 7; ++j) {
        // A standby code leaves the slot as it was.
        const ByteString name = CtrlBoat() ? SlotPostName(CtrlBoat()->Crew[size_t(j)].Post) : ByteString();
        if (!name.empty()) SlotPosts[size_t(j)] = name;
    }
    if (MenuHandler()) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    } else {
        SetVisible(true);
    }
}

void TMav_AllotWork::OpenPostList(int32_t slot) {
    // ChoosePost reads CurrentSlot when a line is clicked, so it is set before the list shows.
    CurrentSlot = slot;
    if (!Pop) return;
    Pop->SetRowCount(int32_t(Available.size()));
    Pop->SyncThumb();
    Pop->SetVisible(true);
    // With the window at (230, 25), slot 2 puts the list at x 230 + 185 = 415 and y 25 + 80 + 40 =
    // 145.
    Pop->Popup(Left + 185, Top + 40 * slot + 40);
}

// Walks AllPosts, so the posts keep their order however they are taken and released. A post left
// in a slot whose crew id is 0 does not count as held, and standby stays on offer however many
// members have it.
void TMav_AllotWork::RefreshAvailable() {
    Available.clear();
    for (const ByteString& post : AllPosts) {
        bool held = false;
        for (int32_t j = 2; j <= 7; ++j)
            held = held || (AllotCrewId(j) != 0 && SlotPosts[size_t(j)] == post);
        if (post == kAllotStandby || !held) Available.push_back(post);
    }
}

void TMav_AllotWork::ChoosePost(int32_t line) {
    if (line < 0 || size_t(line) >= Available.size() || CurrentSlot < 2 || CurrentSlot > 7) return;
    // The text is copied into the slot before RefreshAvailable clears the vector it comes from.
    // The slot's former post returns to the list in that same pass.
    SlotPosts[size_t(CurrentSlot)] = Available[size_t(line)];
    RefreshAvailable();
    if (Pop) {
        Pop->SetRowCount(int32_t(Available.size()));
        Pop->SyncThumb();
    }
}

ByteString TMav_AllotWork::BuildAssignments() {
    ByteWriter w;
    for (int32_t j = 2; j <= 7; ++j) {
        const int32_t id = AllotCrewId(j);
        if (id == 0) continue;
        ByteString& post = SlotPosts[size_t(j)];
        // The default is written back into SlotPosts, so the window shows standby from then on.
        if (post.empty()) post = kAllotStandby;
        const auto it = std::find(AllPosts.begin(), AllPosts.end(), post);
        // Standby, as the last entry, and a post this ship does not have produce no record.
        if (it == AllPosts.end() || it + 1 == AllPosts.end()) continue;
        w.Int32(id);
        w.Byte(uint8_t(PostCode(post)));
    }
    const int32_t captain = BoatManager() ? BoatManager()->OwnShipId : 0;
    bool given[3] = {false, false, false};
    // The first listed post of each class goes to the captain. If mast 2, mast 3 and gun room 1
    // are listed, the records carry codes 2 and 10.
    for (const ByteString& post : Available) {
        int32_t c = 0, n = 0;
        if (!ParsePost(post, c, n) || given[c]) continue;
        given[c] = true;
        w.Int32(captain);
        w.Byte(uint8_t(PostCode(post)));
    }
    return w.Buffer();
}

void TMav_AllotWork::SendAssignments() {
    const ByteString records = BuildAssignments();
    if (MsgSender()) SendShipRequest(*MsgSender(), 15, records);
    if (Kind != 1) return CloseAllotWork();
    // The assignment has already gone out, so the answer decides only the message sent by
    // SailAnswered. The window is looked up again at that time, because it may have closed
    // meanwhile and a captured pointer would dangle.
    Context().Questions().AskOkCancel(0, "确定要出海吗？", [](bool ok, int32_t) {
        if (AllotWork()) AllotWork()->SailAnswered(ok);
    });
}

void TMav_AllotWork::SailAnswered(bool ok) {
    // Nothing after the close touches a member, since the window is now due to be freed.
    CloseAllotWork();
    if (!MsgSender()) return;
    ByteWriter w;
    w.Byte(ok ? 1 : 2);
    SendShipRequest(*MsgSender(), 18, w.Buffer());
}

void TMav_AllotWork::ResetPosts() {
    Available = AllPosts;
    for (ByteString& post : SlotPosts) post.clear();
}

void TMav_AllotWork::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (int32_t j = 2; j <= 7; ++j) {
        if (AllotCrewId(j) == 0) continue;
        const int32_t y = Top + 40 * j + 15;
        // Two cuts of the row picture, 70 wide from its left edge and 31 wide from column 127,
        // meet at 185 + 70 = 255 and form a row 101 wide.
        DrawMenuPictureRect(RowPicture, Left + 185, y, platform::Rect{0, 0, 70, 32}, true);
        DrawMenuPictureRect(RowPicture, Left + 255, y, platform::Rect{127, 0, 158, 32}, true);
        DrawSizedText(0, Left + 194, Top + 40 * j + 23, 0, 0xFFE0, 0, 80, 16, SlotPosts[size_t(j)], true);
    }
    DrawSizedText(0, Left + 132, Top + 70, 0, 0x0841, 0, 80, 16, "分配工作", true);
}

void TMav_AllotWork::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    for (int32_t j = 2; j <= 7; ++j)
        if (AllotCrewId(j) != 0)
            DrawSizedText(0, Left + 55, Top + 40 * j + 25, 0, 0x001F, 0, 120, 16, CtrlBoat()->Crew[size_t(j)].Name, true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

TMav_AllotWorkPop::TMav_AllotWorkPop(TMav_AllotWork& owner) : owner_(owner) {
    SetBounds(185, 127, 101, 200);
    Picture = MenuPictureIndex("zil001");
    RowsPerPage = 8;
    BuildScrollButtons();
    UpButton->SetBounds(85, 4, 15, 15);
    DownButton->SetBounds(85, 180, 15, 15);
    Thumb->SetBounds(88, 20, 10, 10);
    SetVisible(false);
}

void TMav_AllotWorkPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 80, 199}, true);
    DrawMenuPictureRect(Picture, Left + 80, Top, platform::Rect{119, 0, 140, 199}, true);
    DrawMenuPictureRect(TrackPicture, Left + 88, Top + 20, platform::Rect{0, 0, 10, 150}, true);
    DrawMenuPictureRect(TrackPicture, Left + 88, Top + 170, platform::Rect{0, 286, 10, 296}, true);
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    for (int32_t i = 0; i < ShownRows; ++i) {
        const size_t n = size_t(TopRow + i);
        if (n >= owner_.Available.size()) break;
        const ByteString& text = owner_.Available[n];
        const int32_t y = Top + 22 + 20 * i;
        // Rows are 20 apart but react over 16 pixels, leaving a dead gap of 4. MouseDown repeats
        // these bounds, so change both together or the highlighted row will differ from the chosen
        // one.
        const bool hot = mx >= Left + 4 && mx < Left + 85 && my >= y && my < y + 16;
        if (!hot) {
            DrawSizedText(0, Left + 5, y, 0, 0x001F, 0, 80, 16, text, true);
            continue;
        }
        DrawSizedText(0, Left + 5, y, 0, 0x07E0, 0xF800, 80, 16, text, true);
        int32_t c = 0, number = 0;
        if (TMav_AllotWork::ParsePost(text, c, number) && c == 1 && CtrlBoat()) {
            // Post numbers start at 1 and GunParts at 0, so gun room 1 shows the first gun. A room
            // beyond the end of GunParts shows no gun name.
            const size_t k = size_t(number - 1);
            if (k < CtrlBoat()->GunParts.size())
                DrawSizedText(0, Left + 75, y, 0, 0x0841, 0xFFE0, 120, 16, CtrlBoat()->ShipItemName(CtrlBoat()->GunParts[k]), true);
        }
    }
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_AllotWorkPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    // Like Draw, this compares the handler's mouse position with Left and Top; the arguments serve
    // only when there is no handler.
    const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : x, my = MenuHandler() ? MenuHandler()->MouseY : y;
    for (int32_t i = 0; i < ShownRows; ++i) {
        const int32_t ty = Top + 22 + 20 * i;
        // A line past the end of the list does no harm, as ChoosePost ignores it.
        if (mx >= Left + 4 && mx < Left + 85 && my >= ty && my < ty + 16) return owner_.ChoosePost(TopRow + i);
    }
}

}  // namespace qc
