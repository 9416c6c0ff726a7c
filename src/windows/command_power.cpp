#include "windows/qo_optionforms.h"
#include "windows/command_power.h"

#include "core/client_context.h"
#include "base/game_tick.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "text/locale_flag.h"
#include "ui/b_jpganim.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_common.h"
#include "windows/command_target_picks.h"
#include "windows/command_daily.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "windows/master_commands.h"
#include "windows/mav_useforce.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr uint32_t kPowerPracticeGap = 5000;
constexpr int32_t kNoPracticeMap = 10718;
// The talisman cursors and their animated picture.
constexpr int32_t kTalismanCursor = 40;
constexpr int32_t kIceTalismanCursor = 41;
constexpr const char* kTalismanCursorFile = "cursor\\cur31_02.ani";

// The inner power chosen on the martial-art lantern: the equipped art of the inner-power
// kind, basic skill 6 (8006, 内功), as the martial-arts window and the inner-force
// window place it.
constexpr std::size_t kInnerPowerSkill = 5;
uint16_t LanternInnerPower(const Tqo_Role& role) { return role.EquippedArts[kInnerPowerSkill]; }

bool HasArtAtLeast(const Tqo_Role& role, uint16_t art, uint16_t level) { return role.GetMartialArtLevel(art) >= level; }

// Busy: the cursor has work, or the scene a timed action.
bool PowerBusy() {
    return (GameCursor() != nullptr && GameCursor()->CursorNumber != 0) || (SceneCtrl() != nullptr && SceneCtrl()->CursorTimerOn);
}

void SendRole144(int32_t kind) {
    if (MsgSender() != nullptr) SendRoleRequest144Kind(*MsgSender(), kind);
}

void PickRapportTarget() {
    Tqo_Man* target = CharacterUnderMouse();
    if (target == nullptr) return;
    // The id a rapport request names: none for the own avatar, a busy or grouped one.
    const int32_t id = target->GetRequestTargetId();
    if (id == -1 || MsgSender() == nullptr) return;
    SendRoleRequest144(*MsgSender(), 1, id);
}

void ArmTalismanCursor(int32_t cursor) {
    Tqo_Cursor* c = GameCursor();
    if (c == nullptr) return;
    // A missing or damaged picture leaves the arrow; the cursor still works. A kind-2
    // action cursor starts the scene's action timer itself.
    c->LoadActionCursor(2, cursor, kTalismanCursorFile);
}

void RunPowerCommand(ClientContext& context, int32_t id) {
    const int32_t ownId = context.OwnCharacter().OwnId();
    const Tqo_Role* role = OwnRole();
    // Every command but these does nothing for a reserved id (3001 asks after its map).
    if (id != 3001 && id != 3005 && id != 3008 && id != 3010 && IsReservedCharacterId(ownId)) return;
    switch (id) {
    case 3000: {
        if (PowerBusy() || role == nullptr) return;
        CommandPanelFields& panel = CommandPanel();
        const uint32_t now = TickNow();
        if (panel.PowerPracticed && now - panel.PowerPracticeTick < kPowerPracticeGap) return;
        if (LanternInnerPower(*role) == 0) return CommandNote(context, "请在武功灯笼先指定使用内功");
        const int32_t mode = SceneCtrl() != nullptr ? SceneCtrl()->SceneMode : 0;
        if (mode == 2 || mode == 3) return CommandNote(context, "战斗中不得执行本指令");
        if (role->Qi <= 11) return CommandNote(context, "气不足");
        if (2 * role->Jing < role->JingMax || 2 * role->Shen < role->ShenMax)
            return CommandNote(context, "精或神比例不足");
        const TRoleSkill& basicInnerPower = role->Skills[kInnerPowerSkill];
        if (basicInnerPower.Level == 0 && basicInnerPower.Experience == 0) return CommandNote(context, "基本内功不足");
        panel.PowerPracticed = true;
        panel.PowerPracticeTick = now;
        if (MsgSender() != nullptr) SendPowerUse(*MsgSender(), 1, 0);
        return;
    }
    case 3001: {
        const Tqo_Man* own = CommandOwnAvatar();
        if (own != nullptr && own->MapId == kNoPracticeMap) return CommandNote(context, "此场景不得执行本指令！");
        if (IsReservedCharacterId(ownId)) return;
        if (CurrentSceneNumber() == kPrisonScene) return CommandNote(context, "此处无法修练武功");
        if (PowerBusy()) return;
        // After the third rebirth the practice has a window of its own.
        if (role != nullptr && role->ThirdRebirthFlag != 0)
            NpcWindows().Open("growth", "TUvo_ThreeTurnRoleWugon", NpcWindowCall{"Open", {}, {}, {}});
        else
            OpenPracticeWindow();
        return;
    }
    case 3002:
        return OpenForceShare();
    case 3003:
        if (GameCursor() != nullptr && GameCursor()->CursorNumber != 0) return;
        if (SceneCtrl() != nullptr && SceneCtrl()->CursorTimerOn) return;
        if (role == nullptr) return;
        if (role->Neili <= 19) return CommandNote(context, "内力需20点以上");
        if (LanternInnerPower(*role) == 0) return CommandNote(context, "请在武功灯笼先指定使用内功");
        return OpenInnerForceWindow();
    case 3004:
        return ArmCommandPick(7, PickRapportTarget);
    case 3005:
        context.Questions().AskOkCancel(0, "您确定要取消合体对象", [](bool ok, int32_t) {
            if (ok) SendRole144(4);
        });
        return;
    case 3006:
        return SendRole144(3);
    case 3007:
    case 3008:
        if (role == nullptr) return;
        if (!HasArtAtLeast(*role, 3607, 60) && !HasArtAtLeast(*role, 3616, 60))
            return CommandNote(context, "天山六阳掌等级不足");
        if (role->Neili <= (id == 3007 ? 29 : 39)) return CommandNote(context, "内力不足");
        if (id == 3007) return ArmTalismanCursor(kTalismanCursor);
        return ArmCommandPick(6, PalmSkillClickA);
    case 3009:
    case 3010:
        if (role == nullptr) return;
        if (!HasArtAtLeast(*role, 1331, 60) && !HasArtAtLeast(*role, 1337, 60))
            return CommandNote(context, "北冥逍遥掌等级不足");
        if (role->Neili <= (id == 3009 ? 29 : 39)) return CommandNote(context, "内力不足");
        if (id == 3009) return ArmTalismanCursor(kIceTalismanCursor);
        return ArmCommandPick(6, PalmSkillClickB);
    case 3011: {
        // The simplified display type goes straight to the castration window; the other
        // one first plays animation 0 and opens the window when the animation ends.
        auto begin = [] { NpcWindows().Open("pets", "Tzil_CastrateInfo", {"Open", {}, {}, {}}); };
        if (IsSimplifiedChinese(false)) return begin();
        TB_JPGAnim::Open(0);
        if (JpgAnim() != nullptr) JpgAnim()->OnEnd = [begin](int32_t) { begin(); };
        return;
    }
    default:
        return;
    }
}

}  // namespace

void ConfirmIceTalisman(bool ok) {
    if (ok) ExecuteCommand(Context(), 3009);
}

void RegisterPowerCommands(CommandFamilies& families) { families.Register(3000, 3011, RunPowerCommand); }

}  // namespace qc
