/*
 * Offers the uses of inner force as rows of a modal menu. Open decides which optional rows follow
 * the eight fixed ones, and RowAt turns a point into a row for both drawing and pressing. PressAt
 * then checks the own character's state and either notes a refusal or sends the request. Most
 * presses end in Finish, but the acupoint row hides the window and waits for a target, which
 * TargetPicked handles. The window lives in one global slot, which OpenInnerForceWindow fills.
 */
#include "windows/mav_useforce.h"

#include <array>

#include "base/single_state.h"
#include "core/client_context.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_common.h"
#include "windows/qo_closebutton.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_actions.h"

namespace qc {

namespace {

struct WindowsUseForceInstances {
    TMav_UseForce* Window = nullptr;
};

// X is the text's left edge inside the window. Kind is read from the table for rows 0 to 2 alone;
// rows 3 to 6 send literal kinds in PressAt, and row 7 starts healing, so a changed Kind there has
// no effect by itself.
struct ForceRow {
    const char* Text;
    int32_t X;
    int32_t Kind;
};

constexpr std::array<ForceRow, 8> kForceRows{{{"恢复精", 124, 2}, {"恢复气", 124, 3}, {"恢复神", 124, 4},
                                              {"治内伤", 124, 6}, {"施展轻功", 116, 5}, {"内力冲穴", 116, 7},
                                              {"内力逼毒", 116, 8}, {"施展医术", 116, 0}}};

// The designated arts of the basic skills the window reads: inner force, finger, light foot.
uint16_t ForceDesignated(const Tqo_Role& role, int32_t skill) { return role.EquippedArts[static_cast<std::size_t>(skill - 1)]; }

void ForceNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void ForceSend(int32_t kind, int32_t target) {
    if (MsgSender() != nullptr) SendPowerUse(*MsgSender(), kind, target);
}

}  // namespace

TMav_UseForce*& Mav_UseForce() { return Instance<WindowsUseForceInstances>().Window; }

// The need falls by 10 with each ten levels: level 65 needs 50, level 100 needs 10.
int32_t Art1002ForceCost(int32_t level) {
    if (level >= 50 && level <= 59) return 60;
    if (level >= 60 && level <= 69) return 50;
    if (level >= 70 && level <= 79) return 40;
    if (level >= 80 && level <= 89) return 30;
    if (level >= 90 && level <= 99) return 20;
    if (level == 100) return 10;
    return 0;
}

// The product is formed in 64 bits before the division, which drops the remainder: a byte of 30
// and a maximum of 2000 give 200.
int64_t ScaledForceCost(const Tqo_Role& role) {
    // The own character's byte that scales inner-force uses is read as its constitution
    // (attribute 36); no other use of the byte is known here.
    return int64_t{role.Attr36} * role.NeiliMax / 300;
}

TMav_UseForce::TMav_UseForce() {
    SetBounds(300, 95, 295, 326);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("cwugon2");
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(250, 13, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
}

TMav_UseForce::~TMav_UseForce() {
    // A closed window may be destroyed after OpenInnerForceWindow has put its successor in the
    // slot, so the slot is cleared only while it still points here.
    if (Mav_UseForce() == this) Mav_UseForce() = nullptr;
}

void TMav_UseForce::Open() {
    const Tqo_Role* role = OwnRole();
    if (role != nullptr) {
        if (role->GetMartialArtLevel(1002) >= 50) Art1002Row = LastRow = 8;
        // The acupoint row takes the first free place: 8 without the art 1002 row, 9 with it. This
        // keeps the rows contiguous, as RowAt and Draw walk from 0 to LastRow; an absent row stays
        // at 100, beyond that walk.
        if (role->GetMartialArtLevel(3803) >= 10 || role->GetMartialArtLevel(3843) >= 10)
            AcupointRow = LastRow = static_cast<uint8_t>(Art1002Row == kNoRow ? 8 : 9);
    }
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void TMav_UseForce::Finish() {
    // PressAt has already given up the modal state when it ends here, while the close button has
    // not, hence the flag test.
    if (MenuHandler() != nullptr && MenuHandler()->ModalFlag) MenuHandler()->SetModal(false, this);
    if (Mav_UseForce() == this) CloseAndFreeLater(Mav_UseForce());
}

void TMav_UseForce::Close() { Finish(); }

// x is written only when the row is known; an unknown row returns an empty text and leaves it
// alone.
ByteString TMav_UseForce::RowText(int32_t row, int32_t& x) const {
    if (row >= 0 && row < static_cast<int32_t>(kForceRows.size())) {
        x = kForceRows[static_cast<std::size_t>(row)].X;
        return kForceRows[static_cast<std::size_t>(row)].Text;
    }
    if (row == Art1002Row) {
        x = 124;
        return "易筋经";
    }
    if (row == AcupointRow) {
        x = 116;
        return "点穴疗伤";
    }
    return {};
}

// Rows are 20 pixels apart but take presses on 16, leaving a 4-pixel gap: wy 145 hits row 3 (140
// to 155), while wy 137 falls between rows 2 and 3 and gives -1.
int32_t TMav_UseForce::RowAt(int32_t wx, int32_t wy) const {
    for (int32_t i = 0; i <= LastRow; ++i)
        if (wx >= 116 && wx <= 204 && wy >= 80 + 20 * i && wy < 96 + 20 * i) return i;
    return -1;
}

void TMav_UseForce::MouseDown(uint32_t, int32_t x, int32_t y) { PressAt(x - Left, y - Top); }

void TMav_UseForce::PressAt(int32_t wx, int32_t wy) {
    const int32_t row = RowAt(wx, wy);
    // A press beside the rows returns before the modal state is touched, so the window stays open.
    if (row < 0) return;
    ClickedRow = static_cast<uint16_t>(row);
    // Released before the row is handled, because the acupoint row leaves this method with the
    // window still existing and a target to be clicked elsewhere.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return Finish();
    const int64_t force = role->Neili;
    if (row == 3) {
        if (ForceDesignated(*role, 6) == 0) ForceNote("请在武功灯笼先指定使用内功");
        else if (force < ScaledForceCost(*role)) ForceNote("内力不足");
        else ForceSend(6, 0);
    } else if (row == 4) {
        // Without an avatar the riding test is skipped and the remaining checks still run.
        const Tqo_Man* avatar = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
        if (avatar != nullptr && avatar->Riding != 0) ForceNote("带马时无法使用");
        else if (force == 0) ForceNote("内力不足");
        else if (role->Skills[7].Level < 10) ForceNote("轻功等级不足");
        else if (ForceDesignated(*role, 8) == 1305) {
            // Light-foot art 1305 has its own message in place of kind 5. The window is finished
            // first, and the return avoids a second Finish at the end.
            Finish();
            if (MsgSender() != nullptr) SendInnerForceUse43(*MsgSender());
            return;
        } else ForceSend(5, 0);
    } else if (row == 5 || row == 6) {
        if (force < ScaledForceCost(*role)) ForceNote("内力不足");
        else ForceSend(row == 5 ? 7 : 8, 0);
    } else if (row == 7) {
        BeginHealing(*role);
    } else if (row == Art1002Row) {
        const int32_t need = Art1002ForceCost(role->GetMartialArtLevel(1002));
        if (force < need) ForceNote("内力需要 " + IntToStr(need) + " " + "以上");
        else if (ForceDesignated(*role, 6) != 1002) ForceNote("尚未装备易筋经");
        else {
            ForceSend(11, 0);
            ForceNote("使用易筋经治疗气血失调");
            // The cost is taken from the local value at once; the check above ensures it cannot
            // fall below 0.
            role->Neili -= need;
        }
    } else if (row == AcupointRow) {
        const bool has3803 = role->GetMartialArtLevel(3803) > 0;
        const uint16_t inner = ForceDesignated(*role, 6);
        if (has3803 && role->GetMartialArtLevel(3803) < 10) ForceNote("10级以上才能使用");
        else if (role->GetMartialArtLevel(2708) < 10) ForceNote("必须搭配「一阳指」10级以上");
        else if (inner != 3803 && inner != 3843) ForceNote("尚未装备九阴真经");
        else if (ForceDesignated(*role, 7) != 2708) ForceNote("尚未装备一阳指");
        else {
            // The callback looks the window up again when the pick happens instead of capturing
            // this, since the window may be gone by then.
            ArmCommandPick(6, [] {
                if (Mav_UseForce() != nullptr) Mav_UseForce()->TargetPicked();
            });
            ForceNote("选择需要医治内伤的人");
            // Hidden rather than finished, because TargetPicked still needs the object; the return
            // skips the common Finish.
            SetVisible(false);
            return;
        }
    } else {
        ForceSend(kForceRows[static_cast<std::size_t>(row)].Kind, 0);
    }
    Finish();
}

void TMav_UseForce::TargetPicked() {
    const Tqo_Man* target = CharacterUnderMouse();
    // Kind 10 goes out only for a character listed by the player manager. Any other pick sends
    // nothing, yet the cursor action is cancelled and the window closed all the same.
    if (target != nullptr && PlayerManager() != nullptr && PlayerManager()->IndexOfId(target->Id) >= 0) ForceSend(10, target->Id);
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
    Close();
}

void TMav_UseForce::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSizedText(2, Left + 100, Top + 35, 0, 0x0540, 0, 100, 20, "施展内功", true);
    // The mouse is made window-relative as in MouseDown, so the highlighted row is the one a press
    // would choose.
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    const int32_t hovered = RowAt(mx, my);
    for (int32_t i = 0; i <= LastRow; ++i) {
        int32_t x = 0;
        const ByteString text = RowText(i, x);
        const bool hover = i == hovered;
        DrawSizedText(0, Left + x, Top + 80 + 20 * i, 0, hover ? 0x07E0 : 0x001F, hover ? 0xF800 : 0, 100, 20, text, true);
    }
    if (mx >= 0 && my >= 0 && mx < Width && my < Height) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenInnerForceWindow() {
    if (TMav_UseForce* open = Mav_UseForce()) {
        // Hidden for the acupoint pick and the pick given up: the window is done with, and
        // a fresh one takes its place (else the command would find it for good).
        const bool picking = GameCursor() != nullptr && GameCursor()->PickArmed;
        if (open->Visible || picking) return;
        open->Close();
    }
    Mav_UseForce() = new TMav_UseForce();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(Mav_UseForce());
    Mav_UseForce()->Open();
}

}  // namespace qc
