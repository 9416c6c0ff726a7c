/*
 * Runs the child's command menu from click to outcome: a press becomes a command number through
 * the button grid, is checked against the child's state, and is then handed to a page, a pop-up, a
 * prompt or a request to the server. One global pointer holds the single window, and hit testing
 * and drawing share the same grid arithmetic so that they agree. The menu takes the modal state
 * when it opens and gives it back when it closes. Every accepted command except the rename closes
 * the window before it acts.
 */
#include "features/sects/mav_kidsmenu.h"

#include <cmath>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/name_prompts.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/command_common.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/children.h"
#include "world/family_window_link.h"
#include "world/own_marriage.h"
#include "world/qo_man.h"

namespace qc {

struct FeaturesSectsKidsMenuInstances {
    TMav_KidsMenu* Window = nullptr;
};

TMav_KidsMenu*& KidsMenuWindow() { return Instance<FeaturesSectsKidsMenuInstances>().Window; }

namespace {

// Compared with the rounded distance between the two characters, in the units of their X and Y;
// 150 itself still passes.
constexpr int32_t kNannyReach = 150;
constexpr int32_t kNannyPickCursor = 6;

void KidsNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Commands are numbered down two columns of six: n = 8 gives column 7 / 6 = 1 and row 7 % 6 = 1,
// the second button of the right column.
int32_t KidsColumnOf(int32_t n) { return (n - 1) / 6; }
int32_t KidsRowOf(int32_t n) { return (n - 1) % 6; }

void OpenChildMenuPage(uint8_t kind) { FamilyWindowLink().OpenChildMenu(kind); }

void CompactChildBags() {
    if (ChildManager() != nullptr) ChildManager()->CompactBags();
}

void SendKidsRequest(uint8_t sub, const ByteString& payload) {
    if (MsgSender()) SendChildRequest(*MsgSender(), sub, payload);
}

// The click of the nanny pick: the character under the mouse, if any, must be the spouse
// and stand near enough.
void PickNanny() {
    const Tqo_Man* picked = CharacterUnderMouse();
    const Tqo_Man* own = CommandOwnAvatar();
    if (picked == nullptr || own == nullptr) return;
    const double dx = picked->X - own->X, dy = picked->Y - own->Y;
    // Straight-line distance, rounded to a whole number before the check: offsets of 90 and 120
    // give exactly 150, which is still accepted.
    const auto distance = static_cast<int32_t>(std::lround(std::sqrt(dx * dx + dy * dy)));
    const ByteString refusal = NannyPickRefusal(picked->Id, OwnMarriage().SpouseId, distance);
    if (!refusal.empty()) return KidsNote(refusal);
    ByteWriter w;
    w.Int32(picked->Id);
    SendKidsRequest(22, w.Take());
    CommandPanel().NannyCandidateId = picked->Id;
}

}  // namespace

// Identity is tested before distance, so someone who is not the spouse gets the first text however
// near they stand.
ByteString NannyPickRefusal(int32_t pickedId, int32_t spouseId, int32_t distance) {
    if (pickedId != spouseId) return "对方不是你的配偶";
    return distance <= kNannyReach ? ByteString() : ByteString("距离太远");
}

TMav_KidsMenu::TMav_KidsMenu() {
    SetBounds(280, 65, 317, 449);
    Picture = MenuPictureIndex("lote04");
    TitlePicture = MenuPictureIndex("Life01");
    ButtonPicture = MenuPictureIndex("Child01");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(289, 12, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { CloseMenu(); };
}

void OpenKidsMenu() {
    if (KidsMenuWindow() != nullptr || (MenuHandler() && MenuHandler()->ModalFlag)) return;
    auto* w = new TMav_KidsMenu();
    KidsMenuWindow() = w;
    w->BindGlobal(KidsMenuWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open();
}

void TMav_KidsMenu::Open() {
    // Emptied first so that a repeated call does not append a second set of twelve labels.
    Labels.clear();
    for (std::string_view label : ChildMenu) Labels.emplace_back(label);
    if (!Visible) SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TMav_KidsMenu::CloseMenu() {
    // The modal state is released only when this window holds it, so closing the menu cannot end
    // the modal state of another window.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (KidsMenuWindow() == this) CloseAndFreeLater(KidsMenuWindow());
}

int32_t TMav_KidsMenu::CommandAt(int32_t x, int32_t y) const {
    for (int32_t n = 1; n <= 12; ++n) {
        // Both edges count as hits. For n = 8 the button covers x from Left + 175 to Left + 268
        // and y from Top + 130 to Top + 172; a point in the gaps between buttons yields 0.
        const int32_t left = Left + 45 + 130 * KidsColumnOf(n), top = Top + 80 + 50 * KidsRowOf(n);
        if (x >= left && x <= left + 93 && y >= top && y <= top + 42) return n;
    }
    return 0;
}

void TMav_KidsMenu::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t n = CommandAt(x, y);
    if (n != 0) RunCommand(n);
}

void TMav_KidsMenu::RunCommand(int32_t n) {
    // Without an own child the state counts as 0, so only the map check below can refuse a
    // command.
    const TMav_ChildMan* child = ChildManager() ? ChildManager()->OwnChild : nullptr;
    const bool restricted = (child != nullptr && (child->RidingCart != 0 || child->OnShip != 0)) ||
                            Context().Scene().CurrentMapId() == 1802;
    if (restricted && n != 1 && n != 2 && n != 6 && n != 7) {
        KidsNote("目前状态，无法使用此指令");
        return CloseMenu();
    }
    // This second check also applies to commands that passed the first: command 2 is allowed on a
    // ship, yet it is still refused while State is 1 to 7.
    const bool busyCommand = n == 2 || n == 3 || n == 5 || n == 8 || n == 11 || n == 12;
    const uint8_t state = child != nullptr ? child->State : 0;
    if (busyCommand && state >= 1 && state <= 7) {
        KidsNote(state == 7 ? "请先停止小孩做技能状态" : "目前状态，无法使用此指令");
        return CloseMenu();
    }
    // The cases below use only n and free functions once the window is closed. Command 6 is the
    // exception: Rename still works on this window and closes it itself.
    if (n != 6) CloseMenu();
    switch (n) {
        case 1: return OpenChildMenuPage(1);
        case 2: return CompactChildBags(), OpenChildMenuPage(3);
        case 3: return CompactChildBags(), OpenChildMenuPage(4);
        case 4: return Context().Windows().BuildClassListPopup(255, 112, ByteString());
        case 5: return OpenChildMenuPage(5);
        case 6: return Rename();
        case 7: return SendKidsRequest(13, ByteString());
        case 8: return Context().Windows().BuildClassListPopup(255, 111, ByteString());
        case 9: return Context().Windows().BuildClassListPopup(255, 113, ByteString());
        case 10: return OpenChildMenuPage(7);
        case 11: return CompactChildBags(), OpenChildMenuPage(6);
        case 12: return ArmCommandPick(kNannyPickCursor, PickNanny);
        default: return;
    }
}

void TMav_KidsMenu::Rename() {
    SetVisible(false);
    Tqo_TextInputForm* prompt = TextInputForm();
    if (prompt == nullptr) return CloseMenu();  // no prompt, no new name
    // The callback finds the window through the global pointer instead of capturing this, because
    // the menu may be gone by the time the prompt is answered. A cancelled or empty answer sends
    // nothing, and the menu closes whatever the answer was.
    prompt->PromptText("请输入小孩的名字", [](bool ok, const ByteString& text) {
        if (ok && !text.empty()) {
            if (IsAcceptableName(text)) SendKidsRequest(12, text);
            else KidsNote("请输入适当的文字");
        }
        if (KidsMenuWindow() != nullptr) KidsMenuWindow()->CloseMenu();
    });
}

void TMav_KidsMenu::Paint() {
    // The background is put together from two slices of one picture: rows 0 to 350, then rows 399
    // to 449 directly below, leaving out the 49 rows between them.
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, 317, 350}, true);
    DrawMenuPictureRect(Picture, Left, Top + 350, platform::Rect{0, 399, 317, 449}, true);
    DrawMenuPictureRect(TitlePicture, Left + 69, Top + 27, platform::Rect{0, 0, 150, 34}, true);
    DrawMenuPictureRect(TitlePicture, Left + 219, Top + 27, platform::Rect{300, 0, 323, 34}, true);
    DrawSizedText(0, Left + 112, Top + 37, 0, 0xFFE0, 0, 250, 30, "小孩功能表", true);
    for (int32_t n = 1; n <= 12; ++n)
        DrawMenuPictureRect(ButtonPicture, Left + 45 + 130 * KidsColumnOf(n), Top + 80 + 50 * KidsRowOf(n),
                            platform::Rect{0, 0, 93, 42}, true);
}

void TMav_KidsMenu::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t hovered = CommandAt(handler.MouseX, handler.MouseY);
    // Paint has already drawn every button in its normal look, so the highlighted half of the
    // picture goes over the hovered one before its label is written. The size check keeps the loop
    // inside Labels while that list is still empty.
    for (int32_t n = 1; n <= 12 && static_cast<size_t>(n) <= Labels.size(); ++n) {
        const int32_t c = KidsColumnOf(n), r = KidsRowOf(n);
        if (n == hovered)
            DrawMenuPictureRect(ButtonPicture, Left + 45 + 130 * c, Top + 80 + 50 * r, platform::Rect{93, 0, 186, 42}, true);
        DrawSizedText(0, Left + 61 + 130 * c, Top + 93 + 50 * r, 0, 0x07FF, n == hovered ? 0x001F : 0, 192, 16,
                      Labels[static_cast<size_t>(n - 1)], true);
    }
    if (handler.MouseX >= Left && handler.MouseX < Left + Width && handler.MouseY >= Top && handler.MouseY < Top + Height)
        handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
