#include "battle/battle_start_handlers.h"

#include <memory>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/diag.h"
#include "core/battle_window_closers.h"
#include "core/event_rule_links.h"
#include "battle/fight_setup.h"
#include "battle/jq_main.h"
#include "battle/war/war_screen.h"
#include "net/out_code_158.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "scene/scene_npc_battle.h"
#include "scene/weather.h"
#include "ui/qo_cursor.h"
#include "windows/command_couples.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_lightform.h"
#include "windows/qo_controlform.h"
#include "windows/qo_giftforms.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr size_t kBattleStartSize = 24;
constexpr int32_t kBattleMode = 2;

BattleStartWork DefaultBattleWork;
BattleStartWork* InstalledBattleWork = nullptr;

}  // namespace

BattleStartWork& BattleWork() { return InstalledBattleWork ? *InstalledBattleWork : DefaultBattleWork; }
void SetBattleWork(BattleStartWork* work) { InstalledBattleWork = work; }

void BattleStartWork::StopWorkForFight() {
    // The owners' resets first: a practice under way stops, the holy-beast window closes.
    // A copy: a reset may not change the list it runs from.
    const std::vector<NamedBattleWindowCloser> resets = BattleStartResets();
    for (const NamedBattleWindowCloser& reset : resets) reset.second();
    // The page boy of a self-created art leaves when a battle starts.
    if (Tqo_Role* role = OwnRole(); role && role->BookBoyMark != 0) {
        if (MsgSender()) SendSelfWugonCreate(*MsgSender(), 2);
        role->BookBoyMark = 0;
    }
    EventRuleSlot().Get().CloseQueryPopup(true);
}
// The own character's battle block is cleared here and read nowhere, so the client keeps
// none.
void BattleStartWork::ClearOwnBattleBlock() {}
// A manual read under the training cursor (47) is the item the command panel remembers for
// the server's answer: a battle ends that reading, and its bag entry, when held in use
// (17), is free again.
void BattleStartWork::RestorePendingCursorItem() {
    if (GameCursor() == nullptr || GameCursor()->CursorNumber != 47 || OwnRole() == nullptr) return;
    const CommandPanelFields& panel = CommandPanel();
    if (panel.RememberedItemId == 0) return;
    OwnRole()->ResetItemState(panel.RememberedItemId, panel.RememberedWord, panel.RememberedItemByte, 17);
}
// A party follower walks where its leader leads: only the leader, or a character in no
// party, stops.
void BattleStartWork::StopOwnWalkUnlessFollower() {
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own == nullptr) return;
    if (own->Group != nullptr && own->IsGroupLeader == 0 && own->Group->LeaderId != own->Id) return;
    const int32_t map = SceneCtrl() ? SceneCtrl()->CurrentMapId : 0;
    if (map == 64 || map == 1744 || map == 1755) return;
    own->StopWalking();
}
void BattleStartWork::StoreKindAndType(uint16_t kind, uint8_t type) {
    if (!Jq()) return;
    Jq()->BattleKind = kind;
    Jq()->BattleType = type;
}
// The own character's two war-scene flags: the first is what the war-scene test of the
// battle reads and the battle start sets; the second, which the sect charge sets with the
// first, keeps the first as it is through the battle start.
bool BattleStartWork::WarSceneFlagKept() { return OwnRole() && OwnRole()->WarSceneFlags[1] != 0; }
void BattleStartWork::SetWarSceneFlag(bool on) {
    if (OwnRole()) OwnRole()->WarSceneFlags[0] = on ? 1 : 0;
}
// The kill battle (211200) starts with its counter at 0 and its marked cells (the bar's
// first 45-byte list, which that battle reads) empty: what the last such battle left is
// not shown in the next. Which further bar values these two battles clear (the slots and
// values of battle 17133 among them) is not settled: those stay, and the server's counter
// messages set them as the battle runs.
void BattleStartWork::ClearControlBarSlots(int32_t q) {
    if (q != 211200 || ControlForm() == nullptr) return;
    EventCounters& c = ControlForm()->Counters;
    c.SlotBlocks[0] = {};
    c.KilledNpcCount = 0;
}
// The war screen lies where the control bar stands: the bar is hidden while it shows (a
// map outside the war brings the bar back).
void BattleStartWork::ShowWarScreen() {
    ShowWarkindForm();
    if (ControlForm()) ControlForm()->SetVisible(false);
}
// The battle's own weather (kind 1, density 3) replaces the map's; the scene keeps what
// to restore when the battle ends (1 the weather was on, 2 off).
void BattleStartWork::StartBattleWeather() {
    Tqo_SceneCtrl* scene = SceneCtrl();
    if (scene == nullptr) return;
    scene->WeatherRestore = scene->WeatherOn ? 1 : 2;
    std::unique_ptr<TB_WeatherManager>& weather = SceneWeather();
    if (!weather) weather = std::make_unique<TB_WeatherManager>();
    weather->SetWeather(1, 3);
}
// The sea battle's cursor.
void BattleStartWork::ShowShipBattleCursor() {
    if (GameCursor()) GameCursor()->SetCursor(11);
}
// The couple action's cursor is the love pick's (61): a battle ends that action as giving
// up the pick does, and the server hears of it.
void BattleStartWork::EndCoupleAction() {
    if (GameCursor() && GameCursor()->CursorNumber == 61) qc::EndCoupleAction();
}
void BattleStartWork::ShipLeavesAnchor() { NpcWindows().Open("sea", "TMav_CtrlBoat", {"WeighAnchorForFight", {}, {}, {}}); }
// The windows that must not stay open in a fight (the practice window, the shop and
// auction, the prompt, and the gift, list, face, mercenary and light windows that their
// owners register) close when the battle controller enters the fight mode, a few steps on.
void BattleStartWork::CloseWindowsForFight() {}
void BattleStartWork::CloseArtWindows() { CloseSelfArtWindowsForBattle(); }
void BattleStartWork::EnterFightMode() {
    if (Jq()) Jq()->EnterFightMode();
}
// The battle record's start values. The first way (W = 0) is a battle the map asked for;
// the second (W, the war-record number, not 0) one that a map event's war effect started,
// whose war record gives the sides, the opponents and the result events the map waits for.
void BattleStartWork::StartFight(bool player, const int64_t (&v)[11]) {
    TJq_Fight* f = Jq() ? Jq()->Fight() : nullptr;
    if (!f) return;
    const FightStartValues values = FightStartValuesOf(player, v);
    const FightSetUpFacts facts = LiveFightSetUpFacts();
    f->OwnFighterId = values.OpponentId;
    f->NpcHost = static_cast<uint8_t>(v[1]);
    f->RandomOffset = values.EndValue;
    if (!player) {
        SetUpFightFromStart(*f, BattleSetUp(), values, facts);
    } else {
        // The request the scene sent for this battle holds the opponent's portraits.
        NpcBattleRequest& request = LastNpcBattleRequest();
        if (request.NpcBattle && request.PortraitsRead) {
            f->Limits[0] = request.Portraits[0];
            f->Limits[1] = request.Portraits[1];
        }
        request = NpcBattleRequest{};
        TRud_EventPack* pack = RudEventPack();
        if (!pack || !pack->HasEffect(values.WarRecord)) {
            LogWarning("battle start names war record " + std::to_string(values.WarRecord) +
                           ", which the map's events do not have: the battle starts without it",
                       "fight-setup");
            SetUpFightFromStart(*f, BattleSetUp(), values, facts);
        } else {
            const int32_t notice =
                SetUpFightFromWarEffect(*f, BattleSetUp(), values, pack->Effect(values.WarRecord).War, *pack, facts);
            if (notice != 0 && MsgSender()) SendWindowNotice(*MsgSender(), notice);
        }
    }
    f->S1(0).FighterId = f->OwnFighterId;
    Jq()->FightPlace = f->WarMapId;
}
void BattleStartWork::MarkBattleStarted() {
    // A battle whose record could not be made is not entered: the map stays.
    if (!Jq() || !Jq()->BattleRunning()) return;
    if (SceneCtrl()) SceneCtrl()->SceneMode = kBattleMode;
    Jq()->BattleStarted = true;
    Jq()->PictureFlag = false;
}
// The drifting fog of this kind of battle: made once, then drawn with every battle frame.
void BattleStartWork::ShowMovingPicture() {
    TJq_Fight* f = Jq() ? Jq()->Fight() : nullptr;
    if (f == nullptr || NpcWindows().Exists("Tzil_MovingPic")) return;
    NpcWindows().Open("life skills", "Tzil_MovingPic", {"Create", {f->ViewX, f->ViewY}, {}, {}});
    f->Frame.FogOn = 1;
}

bool BattleSetsWarSceneFlag(uint8_t t, int32_t q) {
    return (t == 3 && q >= 5609 && q <= 5708) || t == 5 || t == 15 || t == 19;
}

// 24 bytes: int16 kind, int32 A, bytes F, B7, B8, T, B10, B11, int32 Q, int32 R, int16 W,
// int16 X. The whole header is checked before anything is done: a short message leaves
// the map, the windows and the battle controller as they were.
void HandleBattleStart(PayloadReader& r) {
    if (r.Remaining() < kBattleStartSize)
        throw RangeError("battle start of " + std::to_string(r.Remaining()) + " bytes, 24 needed");
    BattleStartFields m;
    m.kind = r.UInt16();
    m.a = r.Int32();
    m.f = r.Byte();
    m.b7 = r.Byte();
    m.b8 = r.Byte();
    m.t = r.Byte();
    m.b10 = r.Byte();
    m.b11 = r.Byte();
    m.q = r.Int32();
    m.r = r.Int32();
    m.w = r.UInt16();
    m.x = r.UInt16();

    BattleStartWork& w = BattleWork();
    w.StopWorkForFight();
    w.ClearOwnBattleBlock();
    w.RestorePendingCursorItem();
    w.StopOwnWalkUnlessFollower();
    w.StoreKindAndType(m.kind, m.t);
    // The place of the request, which the entry's preset of the active slots reads.
    if (Jq()) Jq()->FightPlace = m.q;
    if (!w.WarSceneFlagKept()) w.SetWarSceneFlag(BattleSetsWarSceneFlag(m.t, m.q));
    if (m.t == 14 && (m.q == 17133 || m.q == 211200)) w.ClearControlBarSlots(m.q);
    if (m.t == 19) w.ShowWarScreen();
    if (m.t == 3 && m.q >= 5625 && m.q <= 5640) w.StartBattleWeather();
    if (m.t == 8) w.ShowShipBattleCursor();
    w.CloseWindowsForFight();
    w.EndCoupleAction();
    if (m.t == 8) w.ShipLeavesAnchor();
    if (m.t != 9) w.CloseArtWindows();
    w.EnterFightMode();
    if (m.w == 0) {
        const int64_t v[11] = {m.a, m.f != 0, m.b7, m.b8, m.t, m.b10, m.b11, m.q, m.r, m.x, 0};
        w.StartFight(false, v);
    } else {
        const int64_t v[11] = {m.a, 0, m.w, m.r, m.b7, m.f, m.q, m.t, m.b10, m.b11, m.b8};
        w.StartFight(true, v);
    }
    w.MarkBattleStarted();
    if (m.t == 14 && m.q == 645600) w.ShowMovingPicture();
}

// Sub-code 1: two 10-byte texts (match account and password); 2: the sign-up failed.
void HandleRaceSignUp(PayloadReader& r) {
    switch (r.Byte()) {
        case 1: {
            const ByteString account = r.Bytes(10);
            const ByteString password = r.Bytes(10);
            ShowRaceSignUp(account, password);
            break;
        }
        case 2: Context().Windows().ShowBoxThen("报名失败！", {}); break;
        default: break;  // the other sub-codes go to the contest handler
    }
}

void RegisterBattleStartHandlers(MessageRegistry& m) {
    m.Register(209, "Tqo_StageCtrl.HandleBattleStart", [](ClientContext&, PayloadReader& r) { HandleBattleStart(r); },
               RecordShape{kBattleStartSize});
    // Sub-codes 1 and 2 of code 169; the others are the contest handler's.
    m.Register(169, 1, 2, "Tqo_StageCtrl.HandleRaceSignUp",
               [](ClientContext&, PayloadReader& r) { HandleRaceSignUp(r); });
}

}  // namespace qc
