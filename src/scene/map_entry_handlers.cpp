#include "scene/map_entry_handlers.h"
#include "scene/scene_shop_link.h"

#include "core/war_screen_link.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/king_contest.h"
#include "core/shark_link.h"
#include "core/stage_session.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_159_160.h"
#include "scene/map_resume.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/own_status.h"
#include "world/gush_item_links.h"
#include "world/child_news_handlers.h"
#include "world/children.h"
#include "world/followers.h"
#include "world/hunters.h"
#include "world/mav_itemnpc.h"
#include "world/parties.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/character_marks.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_actions.h"
#include "world/world_utils.h"

namespace qc {
// From the outgoing catalogue (its header's other builders overload this file's).
void SendCode114Request(Tqo_MsgSender& sender);
}  // namespace qc

namespace qc {
namespace {

MapChangeWork DefaultWork;
MapChangeWork* InstalledWork = nullptr;

constexpr int32_t kBattleMode = 2;
constexpr int32_t kTimerMap = 2496;
constexpr int32_t kMountMap = 8119;
constexpr int32_t kSharkRaceMap = 8208, kSharkRaceExit = 8206;
constexpr int32_t kStallMap = 66;
constexpr int32_t kTransformMap = 3345;
constexpr int32_t kClearFlagMap = 17347;
constexpr int32_t kLoadingCursor = 11;
constexpr int32_t kOwnChildRadius = 90;  // how far from the avatar the own child arrives

bool InRange(int32_t v, int32_t a, int32_t b) { return v >= a && v <= b; }

// The hovered element goes with the old map. (No time of the last scene change is kept:
// nothing would read it.)
void ClearHoveredAndStamp() {
    if (MenuHandler()) MenuHandler()->Hovered = nullptr;
}

}  // namespace

void CarryOwnHorse() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!own || !own->Horse) return;
    Tqo_ManManager::HorseCarryState& carry = ManManager()->HorseCarry;
    carry.Carry = 1;
    carry.Kind = static_cast<uint8_t>(own->Horse->Kind);
    carry.Name = own->Horse->GetName().substr(0, 10);
    carry.ValueA = own->Horse->Stamina;
    carry.ValueB = static_cast<uint16_t>(own->Horse->MaxStamina);
    carry.OwnValue = OwnRole() != nullptr ? OwnRole()->MountKind : 0;
    carry.Riding = own->Riding;
}

bool IsWarMap(int32_t m) {
    return InRange(m, 17001, 17005) || InRange(m, 17011, 17090) || m == 17128 || m == 17129 ||
           InRange(m, 17164, 17172) || m == 17174 || m == 17175 || InRange(m, 17316, 17333) ||
           InRange(m, 17339, 17341);
}

bool IsSeaMap(int32_t m) { return InRange(m, 9800, 9899); }

MapChangeWork& MapWork() { return InstalledWork ? *InstalledWork : DefaultWork; }
void SetMapWork(MapChangeWork* work) { InstalledWork = work; }

// ---- the default work ------------------------------------------------------------------

int32_t MapChangeWork::CurrentMapId() { return SceneCtrl() ? SceneCtrl()->CurrentMapId : 0; }
int32_t MapChangeWork::SceneMode() { return SceneCtrl() ? SceneCtrl()->SceneMode : 0; }
int32_t MapChangeWork::OwnId() { return Context().OwnCharacter().OwnId(); }
void MapChangeWork::ClearAdvancedSkillWork() { Context().CraftingWorld().ClearWorkOnMapChange(); }
void MapChangeWork::RememberMountIfRiding() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own && own->Riding) CarryOwnHorse();
}
void MapChangeWork::SetControlBarTimer(bool on) { Context().ControlBar().SetMapTimerStart(on ? TickNow() : 0); }
void MapChangeWork::ClearOwnWarFlag() { Context().Battle().ClearHeroChosen(); }
void MapChangeWork::ShowWarScreen() {
    WarScreen().Get().ShowWarScreen();
    Context().Windows().ShowImportantNotice(false);
}
void MapChangeWork::HideWarMapWindows() { Context().Windows().HideGameSheets(); }
void MapChangeWork::StopOwnActivities() {
    // A failure while ending the old activities does not stop the map entry.
    try {
        EventRuleSlot().Get().CancelPendingActions();
    } catch (const GameError& e) {
        LogError(std::string("map entry: ending the own activities: ") + e.what());
    }
}
void MapChangeWork::LeaveWarScreen() {
    WarScreen().Get().LeaveWarScreen();
    Context().Windows().ShowImportantNotice(true);
}
void MapChangeWork::CloseSharkRaceMenu() { SharkWindows().Get().CloseRaceList(false); }
void MapChangeWork::LeaveBattle() {
    Context().Battle().LeaveFightMode();
    if (SceneCtrl()) SceneCtrl()->SceneMode = 0;
}
void MapChangeWork::FreeMapObjects() {
    // Only the own child goes along to the new map; the server sends the others again.
    if (ChildManager()) ChildManager()->ClearForeign();
    // The world objects and their pictures belong to one visit of a map.
    FreeItemNpcManager();
    // A new map starts without items in flight.
    GushItemSlot().Get().FreePool();
    Context().Sea().FreeProjectiles();
}
// The own avatar's state is kept and every character leaves with the old map.
void MapChangeWork::ClearTeamsAndMapLists() {
    if (GroupManager()) GroupManager()->Clear();
    if (ManManager()) {
        KeepOnlyCharacterMarks(ManManager()->OwnAvatarId);
        ManManager()->ClearForMapChange();
    }
    // The scheduled carts go at the start of the map entry, the gush items with the map's
    // objects, and the money gifts and riddle lanterns with the scene's fireworks when the
    // new scene is entered.
}
void MapChangeWork::ResetForSceneChange() {
    if (SceneCtrl()) SceneCtrl()->ResetForSceneChange();
}
void MapChangeWork::RebuildOwnAvatar(int32_t x, int32_t y, uint8_t direction, uint16_t map) {
    if (!ManManager()) return;
    // A teleport show still running ends with the arrival (window input released).
    if (Tqo_Man* old = ManManager()->OwnAvatar(); old && old->Motion == 5) EndShowOnMapEntry(*old);
    ManManager()->RecreateOwnAvatar(x, y);
    if (Tqo_Man* own = ManManager()->OwnAvatar()) {
        own->PlaceAt(x, y, direction);
        own->SetMapId(map);
    }
}
// The own child is placed with the children's refresh, once the new map is entered.
void MapChangeWork::PlaceOwnChild(int32_t, int32_t, uint8_t) {}
// The glow that a pregnancy date gives the own character (its title effect) goes with the
// old avatar; the rebuilt one takes it again.
void MapChangeWork::ShowOwnAura() {
    if (OwnPregnancy().Current != 0 && ManManager()) ManManager()->StartTitleEffect(OwnId());
}
void MapChangeWork::EnterScene(uint16_t map) {
    Context().Scene().EnterScene(map);
    ClearHoveredAndStamp();
}
void MapChangeWork::UpdateShips(bool) { Context().Sea().MapEntered(); }
void MapChangeWork::RefreshOwnChildren() {
    TMav_ChildManager* table = ChildManager();
    if (!table) return;
    // The own child following its parent arrives beside it, on a free cell within 90 of
    // the avatar and facing as the avatar faces (on the avatar's cell when none is free);
    // the wanderers of this city are put where their routes say they are now. The child
    // is placed once the new map is entered, so that its cell is tested on that map.
    if (TMav_ChildMan* own = table->OwnChild; own && own->State == 0 && ManManager())
        if (const Tqo_Man* avatar = ManManager()->OwnAvatar()) {
            int32_t x = avatar->GetX(), y = avatar->GetY();
            if (!FindFreeSpotAround(avatar->GetX(), avatar->GetY(), kOwnChildRadius, avatar->Direction, x, y))
                x = avatar->GetX(), y = avatar->GetY();
            own->PlaceAt(x, y, avatar->Direction);
            own->MapId = static_cast<uint16_t>(Context().Scene().CurrentMapId());
        }
    if (KidManager()) KidManager()->PlaceWanderersOnEntry();
}
void MapChangeWork::SetTransformedLook() {
    if (Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr) {
        own->Transformed = 1;
        own->TransformSprite = 10102;
    }
}
void MapChangeWork::CloseKingBox() { KingContestLinks().Get().ClosePrizeBox(); }
void MapChangeWork::LeaveStallMap() {
    // The own character's work value (its automatic work's kind) goes.
    OwnStatus().AutoWorkKind = 0;
    // The stall map ends an alchemy run: the stove closes and the cursor is reset.
    if (NpcWindows().Exists("Tzil_GoldStoveForm"))
        NpcWindows().Open("life skills", "Tzil_GoldStoveForm", {"End", {}, {}, {}});
    // The stall of the old map closes.
    if (MsgSender()) SendStallRequest(*MsgSender(), 25, {});
    SceneNpcShop().CloseStallWindowsB();
}
bool MapChangeWork::PlaceCharacter(int32_t id, int32_t x, int32_t y, uint8_t direction, uint16_t map) {
    Tqo_Man* man = ManManager() ? ManManager()->Find(id) : nullptr;
    if (!man) return false;
    man->PlaceAt(x, y, direction);
    man->SetMapId(map);
    return true;
}
bool MapChangeWork::MapLoading() { return SceneCtrl() && SceneCtrl()->SceneLoading; }
void MapChangeWork::FinishMapLoading() {
    if (SceneCtrl()) SceneCtrl()->SceneLoading = false;
    if (GameCursor() && GameCursor()->CursorNumber == kLoadingCursor) GameCursor()->SetCursor(0);
}
void MapChangeWork::RebuildTeams() {
    if (GroupManager()) GroupManager()->RebuildFromParties();
}
void MapChangeWork::ApplyOwnMapRules() {
    // The map-ready record clears a byte of the own character that nothing sets or reads,
    // so the client keeps no such byte; the rules themselves are the sect-equipment check.
    if (OwnRole()) CheckSectEquipment(*OwnRole());
}
bool MapChangeWork::OwnIsTeamFollower() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own && own->Group && !own->IsGroupLeader;
}
void MapChangeWork::ReportOwnPosition() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!own || !MsgSender()) return;
    SendSceneLoaded(*MsgSender(), 3);
    SendScenePosition(*MsgSender(), own->GetX(), own->GetY(), own->Direction);
}
void MapChangeWork::ResumeActivity(const StageSession::ResumeRecord& resume) { ResumeAfterRelogin(resume); }
void MapChangeWork::FollowLeader(int32_t sceneMode, int32_t x, int32_t y) {
    // The follower plans its own walk to the leader's step, on the grid of its map.
    if (!ManManager()) return;
    if (sceneMode == 0) ManManager()->PlanWalkTileCentred(x, y);
    else if (sceneMode == 1) ManManager()->PlanWalkSceneCentred(x, y);
    else ManManager()->PlanWalkGridFollow(x, y);
}

// ---- the handlers ----------------------------------------------------------------------

void EnterMap(MapChangeWork& w, uint16_t m, uint16_t x, uint16_t y, uint8_t direction) {
    const int32_t current = w.CurrentMapId();
    // The carts of the old map go before the new map is shown.
    Context().Carts().ClearCarts();
    w.ClearAdvancedSkillWork();
    if (current == kMountMap || m == kMountMap) w.RememberMountIfRiding();
    w.SetControlBarTimer(m == kTimerMap);
    if (m == kClearFlagMap) w.ClearOwnWarFlag();
    if (IsWarMap(m)) {
        w.ShowWarScreen();
        w.ClearOwnWarFlag();
        if (InRange(m, 17011, 17090)) {
            w.HideWarMapWindows();
            w.StopOwnActivities();
        }
    } else {
        w.LeaveWarScreen();
    }
    if (current == kSharkRaceMap && m == kSharkRaceExit) w.CloseSharkRaceMenu();
    if (w.SceneMode() == kBattleMode) w.LeaveBattle();
    w.FreeMapObjects();
    if (CurrentSession()) CurrentSession()->GroupRefreshFlag = 1;
    w.ClearTeamsAndMapLists();
    w.ResetForSceneChange();
    w.RebuildOwnAvatar(x, y, direction, m);
    w.PlaceOwnChild(x, y, direction);
    w.ShowOwnAura();
    w.EnterScene(m);
    w.UpdateShips(IsSeaMap(m));
    w.RefreshOwnChildren();
    if (m == kTransformMap) w.SetTransformedLook();
    w.CloseKingBox();
    EventRuleSlot().Get().CloseQueryPopup(false);
    SceneNpcShop().CloseAuctionForMapChange();
    if (m == kStallMap) w.LeaveStallMap();
}

// int16 map, x, y (unsigned), byte direction.
void HandleEnterMap(PayloadReader& r) {
    const uint16_t m = r.UInt16(), x = r.UInt16(), y = r.UInt16();
    const uint8_t direction = r.Byte();
    EnterMap(MapWork(), m, x, y, direction);
}

// int32 id, int16 map, x, y, byte direction.
void HandleCharacterRelocated(PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t m = r.UInt16(), x = r.UInt16(), y = r.UInt16();
    const uint8_t direction = r.Byte();
    MapChangeWork& w = MapWork();
    const bool own = id == w.OwnId();
    if (own && w.SceneMode() == kBattleMode) w.LeaveBattle();
    if (!w.PlaceCharacter(id, x, y, direction, m)) return;
    if (!own) return;
    w.ResetForSceneChange();
    w.EnterScene(m);
}

// No fields.
void HandleMapReady(PayloadReader&) { OnMapReady(); }

void OnMapReady() {
    MapChangeWork& w = MapWork();
    if (Commute() && Commute()->RestartFlag) {
        Commute()->SwitchCompletedFlag = 1;
        if (CurrentSession()) CurrentSession()->ServerSwitchPendingFlag = 0;
    }
    if (!w.MapLoading()) return;
    w.FinishMapLoading();
    if (OwnRole()) TRud_EventPack::LowerWalkDistanceOnMapReady(*OwnRole());
    if (MsgSender()) SendWindowNotice(*MsgSender(), 1);
    if (CurrentSession() && CurrentSession()->GroupRefreshFlag) {
        w.RebuildTeams();
        CurrentSession()->GroupRefreshFlag = 0;
    }
    w.ApplyOwnMapRules();
    if (MsgSender()) {
        MsgSender()->ResetLastPosition();
        SendCode114Request(*MsgSender());
    }
    if (w.OwnIsTeamFollower()) w.ReportOwnPosition();
    if (CurrentSession() && CurrentSession()->Resume.Kind != 0) {
        const StageSession::ResumeRecord resume = CurrentSession()->Resume;
        // Consumed once; a practice (kind 1) waits for the art list, which opens its window.
        if (resume.Kind != 1) CurrentSession()->Resume.Kind = 0;
        w.ResumeActivity(resume);
    }
}

// int32 calendar value (quarters), int32 server value.
void HandleGameClock(PayloadReader& r) {
    const int32_t calendar = r.Int32();
    const int32_t value = r.Int32();
    if (SceneCtrl()) {
        SceneCtrl()->Calendar = calendar;
        SceneCtrl()->QuarterTimerStart = TickNow();
    }
    if (CurrentSession()) CurrentSession()->ServerClockValue = value;
    HunterManager().ResetAll(TickNow());
}

// int16 x, int16 y.
void HandleFollowLeaderStep(PayloadReader& r) {
    int32_t x = r.UInt16();
    const int32_t y = r.UInt16();
    if ((x + y) % 2 != 0) ++x;
    MapChangeWork& w = MapWork();
    if (!w.OwnIsTeamFollower()) return;
    const int32_t mode = w.SceneMode();
    if (mode == 0 || mode == 1 || mode == 6 || mode == 8) w.FollowLeader(mode, x, y);
}

void RegisterMapEntryHandlers(MessageRegistry& m) {
    auto bind = [](void (*f)(PayloadReader&)) { return [f](ClientContext&, PayloadReader& r) { f(r); }; };
    m.Register(8, "Tqo_StageCtrl.HandleEnterMap", bind(HandleEnterMap), RecordShape{7});
    m.Register(28, "Tqo_StageCtrl.HandleFollowLeaderStep", bind(HandleFollowLeaderStep), RecordShape{4});
    m.Register(49, "Tqo_StageCtrl.HandleMapReady", bind(HandleMapReady));
    m.Register(51, "Tqo_StageCtrl.HandleGameClock", bind(HandleGameClock), RecordShape{8});
    m.Register(113, "Tqo_StageCtrl.HandleCharacterRelocated", bind(HandleCharacterRelocated), RecordShape{11});
}

}  // namespace qc
