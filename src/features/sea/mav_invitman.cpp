/*
 * Lets a captain fill the places of a ship before it sails. A click on the pick text hides the
 * window and arms the pick cursor; PickTarget then passes the character under the mouse to Invite,
 * which refuses with a note or sends the invitation. Names grows and shrinks through AddName and
 * RemoveName, not through the sending itself. OK reads Names to decide between the crew allotment
 * and the sailing question. Answers to questions and picks come later, so their callbacks look the
 * window up again through InvitManGetOnShip() and do nothing once it is closed.
 */
#include "features/sea/mav_invitman.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/sea/mav_allotwork.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_ctrlboat.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/command_party.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {

struct FeaturesSeaMavInvitmanInstances {
    TMav_InvitManGetOnShip* Window = nullptr;
};

TMav_InvitManGetOnShip*& InvitManGetOnShip() { return Instance<FeaturesSeaMavInvitmanInstances>().Window; }

// A call while the window is open returns at once, so its names are kept.
void OpenInvitManGetOnShip() {
    if (InvitManGetOnShip()) return;
    AdoptShipWindow(InvitManGetOnShip()).Open();
}

// The modal state is released before the window goes, so the menu handler is not left with a
// closed window as its modal one.
void CloseInvitManGetOnShip() {
    if (!InvitManGetOnShip()) return;
    if (MenuHandler()) MenuHandler()->SetModal(false, nullptr);
    CloseAndFreeLater(InvitManGetOnShip());
}

namespace {

// The payload is a single 32-bit player id; sub code 13 invites and 29 asks off.
void InvitSend(int32_t subCode, int32_t id) {
    if (!MsgSender()) return;
    ByteWriter w;
    w.Int32(id);
    SendShipRequest(*MsgSender(), subCode, w.Buffer());
}

// Two ranges of eight figures, 11 to 18 and 138 to 145, both ends included.
bool InvitMerchantFigure(int32_t f) { return (f >= 11 && f <= 18) || (f >= 138 && f <= 145); }

}  // namespace

TMav_InvitManGetOnShip::TMav_InvitManGetOnShip() {
    SetBounds(380, 114, 270, 350);
    Picture = MenuPictureIndex("ash001");
    Enabled = true;
    auto button = [this](int32_t x, const char* picture, Notification click) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, 270, 48, 20);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        b->Visible = true;
        b->Enabled = true;
        return b;
    };
    OkButton = button(65, "yes001", [this] { OkClicked(); });
    CancelButton = button(148, "yes002", [this] { AskAllOff(); });
    SetVisible(false);
}

void TMav_InvitManGetOnShip::Open() {
    // Indexed by ship kind: kind 3 gives 3 places, kinds 5 and 6 give 6, kind 8 none. A missing
    // control bar counts as kind 0, and a kind outside 0..8 also gives 0 instead of reading past
    // the table.
    static constexpr uint8_t kPlaces[9] = {0, 0, 1, 3, 4, 6, 6, 1, 0};
    const int32_t kind = CtrlBoat() ? CtrlBoat()->ShipKind : 0;
    Places = kind >= 0 && kind <= 8 ? kPlaces[kind] : 0;
    if (MenuHandler()) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    } else {
        SetVisible(true);
    }
}

// Reads the kind from the boat manager's own ship, while Open takes it from the control bar. When
// true, Draw shows a fixed text in place of the pick text and MouseDown ignores clicks on the
// form.
bool TMav_InvitManGetOnShip::ExplosiveShip() const {
    return BoatManager() && BoatManager()->OwnShip && BoatManager()->OwnShip->Kind == 8;
}

void TMav_InvitManGetOnShip::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 86, Top + 20, 0, 0x0015, 0, 200, 20, "邀人上船", true);
}

void TMav_InvitManGetOnShip::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    for (int32_t k = 1; k <= Places; ++k)
        DrawSizedText(0, Left + 25, Top + 80 + 25 * (k - 1), 0, 0x001F, 0, 40, 16, std::to_string(k) + ".", true);
    int32_t row = 0;
    for (const ByteString& name : Names) {
        // Empty names take no row, so row counts drawn names and not list positions. MouseDown
        // walks the list the same way; both must change together.
        if (name.empty()) continue;
        const int32_t x = Left + 45, y = Top + 80 + 25 * row++;
        // The text box is 8 pixels per byte: a name of 6 bytes reaches from Left + 45 up to, but
        // not including, Left + 93.
        const bool hot = mx >= x && mx < x + 8 * int32_t(name.size()) && my >= y && my < y + 16;
        DrawSizedText(0, x, y, 0, hot ? 0xFFFF : 0x001F, hot ? 0x001F : 0, 200, 16, name, !hot);
    }
    if (ExplosiveShip()) {
        DrawSizedText(0, Left + 25, Top + 55, 0, 0x0015, 0, 200, 16, "请独自前往战场", true);
    } else {
        const bool hot = mx >= Left + 25 && mx < Left + 73 && my >= Top + 55 && my < Top + 71;
        DrawSizedText(0, Left + 25, Top + 55, 0, hot ? 0xFFFF : 0x0015, hot ? 0x001F : 0, 200, 16, "点选玩家", !hot);
    }
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_InvitManGetOnShip::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (ExplosiveShip()) return;
    const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : x, my = MenuHandler() ? MenuHandler()->MouseY : y;
    // The pick area reaches 16 pixels past the highlighted text.
    if (mx >= Left + 25 && mx < Left + 89 && my >= Top + 55 && my < Top + 71) {
        if (GameCursor()) {
            GameCursor()->SetCursor(6);
            GameCursor()->BeginPick([] {
                if (InvitManGetOnShip()) InvitManGetOnShip()->PickTarget();
            });
        }
        // Hidden while the player picks; PickTarget or Invite shows it again.
        if (MenuHandler()) MenuHandler()->SetFormVisible(this, false);
    }
    int32_t row = 0;
    for (const ByteString& name : Names) {
        if (name.empty()) continue;
        const int32_t nx = Left + 45, ny = Top + 80 + 25 * row++;
        if (mx < nx || mx >= nx + 8 * int32_t(name.size()) || my < ny || my >= ny + 16) continue;
        // The name is captured by value, since Names may change before the question is answered.
        Context().Questions().AskOkCancel(0, "你是否要请" + name + "下船？", [name](bool ok, int32_t) {
            if (InvitManGetOnShip()) InvitManGetOnShip()->AskOffAnswered(ok, name);
        });
        return;
    }
}

// The checks run in order and the first that applies gives the note. Merchants and others do not
// mix: with own figure 12 a picked figure 20 is refused, and so is the reverse. A null own counts
// as no merchant.
ByteString TMav_InvitManGetOnShip::RefusalOf(const Tqo_Man& picked, const Tqo_Man* own) {
    if (picked.GroupId != 0) return "此人在组队状态不能上船";
    if (picked.Pet && picked.Pet->Kind > 0) return "宠物不能带上船";
    if (picked.Bodyguard) return "佣兵不能带上船";
    if (picked.EscortCart) return "运镖不能上船";
    if (picked.Horse) return "带马不能上船";
    const bool ownMerchant = own && InvitMerchantFigure(own->GetFigure());
    const bool merchant = InvitMerchantFigure(picked.GetFigure());
    if (ownMerchant && !merchant) return "只能邀请商人";
    if (!ownMerchant && merchant) return "不能邀请商人";
    return {};
}

void TMav_InvitManGetOnShip::PickTarget() {
    // Of the characters only the own avatar becomes the menu handler's hovered object; the
    // figure under the mouse (the one in front) stands for the hovered character.
    const Tqo_Man* man = MenuHandler() ? CharacterAt(MenuHandler()->MouseX, MenuHandler()->MouseY) : nullptr;
    // Invite shows the window again itself, so the line below serves just the case of nobody under
    // the mouse.
    if (man) return Invite(man->Id);
    if (MenuHandler()) MenuHandler()->SetFormVisible(this, true);
}

void TMav_InvitManGetOnShip::Invite(int32_t id) {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    const bool player = PlayerManager() && PlayerManager()->IndexOfId(id) >= 0;
    // An id that is no known player, or the captain's own, is dropped without a note.
    if (player && !(own && own->Id == id)) {
        const Tqo_Man* picked = ManManager() ? ManManager()->Find(id) : nullptr;
        const ByteString refusal = picked ? RefusalOf(*picked, own) : ByteString();
        if (!refusal.empty()) Context().MessageLog().AddNote(refusal, 0);
        else InvitSend(13, id);
    }
    if (MenuHandler()) MenuHandler()->SetFormVisible(this, true);
}

void TMav_InvitManGetOnShip::OkClicked() {
    const bool any = std::any_of(Names.begin(), Names.end(), [](const ByteString& n) { return !n.empty(); });
    // With at least one name the sailing question is skipped.
    if (any) return Proceed();
    Context().Questions().AskOkCancel(927, "确定要出海吗？", [](bool ok, int32_t) {
        if (InvitManGetOnShip()) InvitManGetOnShip()->SailAnswered(ok);
    });
}

void TMav_InvitManGetOnShip::Proceed() {
    if (GameCursor()) GameCursor()->CancelAction();
    // No member may be relied on after this call; the allotment opens once this window has given
    // up the modal state.
    CloseInvitManGetOnShip();
    OpenAllotWork(1);
}

// Either answer closes the window; AnswerGoToSea receives the answer itself.
void TMav_InvitManGetOnShip::SailAnswered(bool ok) {
    CloseInvitManGetOnShip();
    AnswerGoToSea(ok);
}

void TMav_InvitManGetOnShip::AskOffAnswered(bool ok, const ByteString& name) {
    if (ok && PlayerManager()) {
        // The id is looked up when the answer comes, and nothing is sent if the player is no
        // longer found. The name stays listed until RemoveName takes it out.
        if (const Tqo_Player* p = PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name))) InvitSend(29, p->Id);
    }
    if (MenuHandler()) MenuHandler()->SetModal(true, this);
}

void TMav_InvitManGetOnShip::AskAllOff() {
    for (const ByteString& name : Names) {
        if (name.empty() || !PlayerManager()) continue;
        if (const Tqo_Player* p = PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name))) InvitSend(29, p->Id);
    }
    // Clears the names whose player was not found as well; the window stays open.
    Names.clear();
}

void TMav_InvitManGetOnShip::AddName(const ByteString& name) {
    // The acceptance (186/16) and the boarding (186/18) both name the player: listed once,
    // so that the list and the cancel's ask-offs count each player once.
    if (std::find(Names.begin(), Names.end(), name) == Names.end()) Names.push_back(name);
}

// Erasing the first match is enough because AddName keeps names unique; an unknown name changes
// nothing.
void TMav_InvitManGetOnShip::RemoveName(const ByteString& name) {
    const auto it = std::find(Names.begin(), Names.end(), name);
    if (it != Names.end()) Names.erase(it);
}

}  // namespace qc
