/*
 * Shows a modal menu of rankings and turns a click into a one-byte request to the server.
 * OpenRankingMenu creates the window and puts it in the global slot, then Open fills the captions
 * of the group and takes the focus. Drawing and hit testing share CaptionRect, so what is seen and
 * what can be clicked agree. A hit sends the request and releases the window; a click beside the
 * captions leaves it open. NPC services reach all this through the openers registered at the end.
 */
#include "windows/mav_billboard.h"

#include <algorithm>
#include <string>

#include "base/single_state.h"
#include "net/out_codes_050_088.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/mav_tenboard.h"
#include "windows/qo_closebutton.h"

namespace qc {

namespace {

struct WindowsBillboardInstance {
    TMav_billboard* Window = nullptr;
};

// The position in this list becomes the entry number in MouseDown and from there the request byte,
// so reordering the captions changes which ranking is asked for.
const char* const kFameCaptions[] = {"十大恶人", "十大善人", "十大首富", "十大名人", "十大高手",
                                     "十大逃犯", "十大组织", "十大历练", "十大金头脑", "十大名官"};
const char* const kCraftCaptions[] = {"十大伐木", "十大工匠", "十大织布", "十大裁缝", "十大猎人", "十大采矿",
                                      "十大打铁", "十大铸剑", "十大农夫", "十大捕鱼", "十大厨师"};
const char* const kGroupHeadings[] = {"观看十大金榜", "观看十大技能", "各大门派十大高手"};

int32_t ByteLength(const ByteString& s) { return static_cast<int32_t>(s.size()); }

}  // namespace

TMav_billboard*& Mav_Billboard() { return Instance<WindowsBillboardInstance>().Window; }

std::vector<ByteString> BillboardCaptions(int32_t group) {
    std::vector<ByteString> out;
    if (group == 1) out.assign(std::begin(kFameCaptions), std::end(kFameCaptions));
    if (group == 2) out.assign(std::begin(kCraftCaptions), std::end(kCraftCaptions));
    if (group == 3) {
        for (int32_t i = 0; i < kTenBoardSectCount; ++i) out.emplace_back(TenBoardSectName(i));
        out.emplace_back(kTenBoardNoSect);
    }
    return out;
}

// Entries 0 to 6 of group 1 give 2 to 8, and entry 7 gives 10. The last two captions arrive as 10
// and 11 and give 40 and 41. Group 2 runs from 12 to 22 for its eleven entries, and group 3 goes
// on from 23.
uint8_t BillboardRequestByte(int32_t group, int32_t entry) {
    if (group == 1) {
        if (entry == 10) return 40;
        if (entry == 11) return 41;
        return static_cast<uint8_t>(entry < 7 ? entry + 2 : entry + 3);
    }
    return static_cast<uint8_t>(group == 2 ? entry + 12 : entry + 23);
}

TMav_billboard::TMav_billboard() {
    SetBounds(290, 85, 260, 350);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add010");
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(223, 5, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { CloseBoard(); };
    LoadFrameSetB();
    BindGlobal(Mav_Billboard());
}

void TMav_billboard::FillGroup(int32_t group) {
    Captions = BillboardCaptions(group);
    BoardGroup = group;
    CaptionCount = static_cast<int32_t>(Captions.size());
    ShownCount = std::min(CaptionCount, kMaxShown);
}

void TMav_billboard::Open(int32_t group) {
    FillGroup(group);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Called from the window's own click handlers, so the form goes to FreeLater instead of being
// deleted here. The global is cleared first, which lets a new menu open at once.
void TMav_billboard::Release() {
    if (Mav_Billboard() == this) Mav_Billboard() = nullptr;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->RemoveForm(this);
    MenuHandler()->FreeLater(this);
}

void TMav_billboard::CloseBoard() { Release(); }

// Nine captions fill a column 130 wide, and each is centred in it at 9 pixels a byte. A caption of
// 8 bytes is 72 wide: k = 0 starts at Left + 29, k = 10 at Left + 159 in the second row. The index
// k must lie within Captions.
platform::Rect TMav_billboard::CaptionRect(int32_t k) const {
    const int32_t column = k / 9, row = k % 9;
    const int32_t width = 9 * ByteLength(Captions[static_cast<std::size_t>(k)]);
    const int32_t left = Left + (130 * (2 * column + 1) - width) / 2;
    const int32_t top = Top + 55 + 22 * row;
    return {left, top, left + width, top + 16};
}

void TMav_billboard::MouseDown(uint32_t, int32_t x, int32_t y) {
    ChosenEntry = -1;
    for (int32_t k = FirstShown; k < ShownCount; ++k) {
        const platform::Rect r = CaptionRect(k);
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) {
            ChosenEntry = k;
            break;
        }
    }
    // Captions 8 and 9 of the hall of fame become 10 and 11, the numbers BillboardRequestByte
    // expects for them.
    if (BoardGroup == 1 && ChosenEntry >= 8) ChosenEntry += 2;
    if (ChosenEntry == -1) return;
    const uint8_t request = BillboardRequestByte(BoardGroup, ChosenEntry);
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    if (MsgSender() != nullptr) SendBillboardRequest(*MsgSender(), request);
    Release();
}

void TMav_billboard::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // Guards the heading lookup below, which uses BoardGroup - 1 as its index.
    if (BoardGroup < 1 || BoardGroup > 3) return;
    const bool sects = BoardGroup == 3;
    DrawSizedText(2, Left + (sects ? 32 : 48), Top + 15, 0, 0xFFE0, 0, sects ? 224 : 160, 20, kGroupHeadings[BoardGroup - 1],
                  true);
}

void TMav_billboard::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    for (int32_t k = FirstShown; k < ShownCount; ++k) {
        const platform::Rect r = CaptionRect(k);
        const bool hover = handler.MouseX >= r.Left && handler.MouseX < r.Right && handler.MouseY >= r.Top &&
                           handler.MouseY < r.Bottom;
        // The caption under the mouse stands on its red ground; the others are see-through.
        DrawSizedText(0, r.Left, r.Top, 0, hover ? 0xFFE0 : 2047, hover ? 0xF800 : 0, 128, 20,
                      Captions[static_cast<std::size_t>(k)], !hover);
    }
    if (handler.MouseX >= Left && handler.MouseX < Left + Width && handler.MouseY >= Top && handler.MouseY < Top + Height)
        handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenRankingMenu(int32_t group) {
    if (Mav_Billboard() != nullptr || Mav_TenBoard() != nullptr) return;
    auto* w = new TMav_billboard();
    Mav_Billboard() = w;
    w->Visible = true;
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    w->Open(group);
}

void InstallRankingBoardOpeners(NpcServiceWindows& windows) {
    NpcServiceWindows::Opener menu;
    menu.exists = [] { return Mav_Billboard() != nullptr; };
    menu.open = [](const NpcWindowCall& call) {
        // The first value of the call is the group; a call without values opens nothing.
        if (!call.values.empty()) OpenRankingMenu(call.values[0]);
    };
    windows.Register("TMav_billboard", std::move(menu));
    // The top-ten board opens only from the server's message; the services ask whether it
    // is open.
    NpcServiceWindows::Opener board;
    board.exists = [] { return Mav_TenBoard() != nullptr; };
    board.open = [](const NpcWindowCall&) {};
    windows.Register("TMav_TenBoard", std::move(board));
}

}  // namespace qc
