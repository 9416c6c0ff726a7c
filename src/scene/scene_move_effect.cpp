/*
 * Decides whether the own avatar may follow a map event's move, then either places it at once or
 * asks the server for another map. RunMoveEffect runs the checks in a fixed order and may rework
 * the target number on the way, with the small functions above it sorting map numbers and turning
 * cells into pixels. A move within the own map finishes here, avatar, camera and party included. A
 * map change only fills the scene's ChangeScene fields, raises ChangeScenePending and sends the
 * request; while that flag stands, further moves are dropped.
 */
#include "scene/scene_move_effect.h"

#include <memory>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "core/resume_state.h"
#include "core/stage_session.h"
#include "net/out_code_158.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_159_160.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "scene/map_entry_handlers.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_module.h"
#include "scene/weather.h"
#include "world/followers.h"
#include "world/headquarters_owners.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "world/team_walk.h"

namespace qc {

namespace {

bool Between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

void MoveNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

Tqo_Man* MoveOwnAvatar() { return ManManager() ? ManManager()->OwnAvatar() : nullptr; }

// The boat on map 66 toward the sea headquarters 2885 takes no follower: the first refusal
// found is the only note.
bool BoardingRefused() {
    const Tqo_Role* role = OwnRole();
    const Tqo_Man* own = MoveOwnAvatar();
    if (role != nullptr && role->ActivePet != 0) {
        MoveNote("宠物不能带上船");
        return true;
    }
    if (OwnCompanions().ActiveMercenary != 0) {
        MoveNote("佣兵不能带上船");
        return true;
    }
    if (role != nullptr && role->CarriesEscortGoods()) {
        MoveNote("运镖不能上船");
        return true;
    }
    if (own != nullptr && own->Horse) {
        MoveNote("带马不能上船");
        return true;
    }
    return false;
}

// The headquarters rules; true when the move goes on.
bool HeadquartersAdmits(int32_t n, const Tqo_Man* own) {
    // Zero is MoveHeadquartersNumber's answer for a target such as 9600 or 9614, which is refused
    // without a note.
    if (n == 0) return false;
    // No server record marks a headquarters as under siege for this gate, so the siege
    // refusal ("开战期间,请找总坛看守员") never stands in the way here.
    if (own != nullptr && own->Group) {
        MoveNote("组队不能进入");
        return false;
    }
    // Only the gang holding the headquarters goes in.
    return OwnGangHoldsHeadquarters(n);
}

// No porter may be hired on the target: a hired one is dismissed with its note, and the
// move goes on.
void DismissPorterHere() {
    SceneModule* module = Context().FindModule<SceneModule>();
    PorterLink defaults;
    PorterLink& porter = module != nullptr ? module->Porter().Get() : defaults;
    if (!porter.PorterHired()) return;
    porter.DismissPorter();
    if (MsgSender() != nullptr) SendPorterCancel(*MsgSender());
    MoveNote("此地不能雇用脚夫 脚夫功能已被取消");
}

}  // namespace

int32_t MoveCellPixel(int32_t map, int32_t cell) {
    // 9360 to 9363 have small cells although their neighbours have large ones: cell 10 gives 10 *
    // 20 + 10 = 210 on 9360, but 10 * 48 + 24 = 504 on 9359.
    const bool large = (map % 1000 == 0 && Between(map, 1000, 8000)) || Between(map, 9000, 9359) ||
                       Between(map, 9364, 9999);
    return large ? cell * 48 + 24 : cell * 20 + 10;
}

bool IsPorterFreeMap(int32_t m) {
    return Between(m, 9116, 9124) || m == 9134 || m == 9141 || Between(m, 9801, 9825) || Between(m, 10100, 10109) ||
           m == 10200 || m == 10201 || Between(m, 10300, 10311) || Between(m, 10400, 10404);
}

bool IsPlayerHomeMap(int32_t m) { return Between(m, 21000, 21009) || Between(m, 22000, 22006) || Between(m, 23001, 24500); }

int32_t HouseInteriorTarget(int32_t target, int32_t ownMap) {
    // With the own map 24010, target 23001 becomes 24009 and target 23002 becomes 24011.
    // RunMoveEffect goes on with the result, so its home and open-house checks see the real map.
    switch (target) {
    case 23001: case 23004: case 23006: case 23037: case 24001: case 24003: case 24007: case 24025:
        return ownMap - 1;
    case 23002: case 23038: case 24002: case 24026:
        return ownMap + 1;
    default:
        return target;
    }
}

int32_t MoveHeadquartersNumber(int32_t m) {
    if (m / 100 != 96 && m / 100 != 97) return 0;
    // 9603 gives 3, 9607 gives 7 - 5 = 2 and 9613 gives 13 - 5 = 8. The numbers 6 to 8 are reached
    // only through the endings 11 to 13; ending 14 gives 9, which the range test turns into 0.
    int32_t n = m % 100;
    if (n > 5) n -= 5;
    return Between(n, 1, 8) ? n : 0;
}

bool IsHorseClosedMap(int32_t m) {
    // The list names the maps that admit a rider. Everything else counts as closed, so a new map
    // number stays closed until it is added here.
    const bool open = (m % 1000 == 0 && Between(m, 1000, 9000)) || m == 9151 || Between(m, 9350, 9352) ||
                      Between(m, 9801, 9825) || Between(m, 9851, 9854);
    return !open;
}

void RunMoveEffect(Tqo_SceneCtrl& scene, const TRud_Effect& effect) {
    Tqo_Man* own = MoveOwnAvatar();
    const bool inParty = own != nullptr && own->Group != nullptr;
    const bool leader = inParty && own->IsGroupLeader != 0;
    // A plain member does not move by its own event; the leader's run takes the members along.
    if (inParty && !leader) return;
    if (scene.BattlePending || scene.SceneMode == Tqo_SceneCtrl::kBattleSceneMode) return;
    if (CurrentSession() != nullptr) ClearResumeRecord(CurrentSession()->Resume);
    // The number later goes into the 16-bit ChangeSceneMapId, so a negative or larger one is
    // stopped here instead of being cut down to another map.
    if (!Between(effect.MapId, 0, 0xFFFF)) throw RangeError("move effect map " + std::to_string(effect.MapId));
    int32_t m = effect.MapId;
    const int32_t x = effect.CellX, y = effect.CellY;
    const uint8_t f = effect.Facing;

    if (IsPorterFreeMap(m)) DismissPorterHere();
    const int32_t ownMap = own != nullptr ? own->MapId : scene.CurrentMapId;
    if (scene.InHouseInterior) m = HouseInteriorTarget(m, ownMap);
    // Plain members have already returned, so in a party this stops the leader and with it
    // everyone who would follow.
    if (IsPlayerHomeMap(m) && inParty) {
        MoveNote("组队中,无法进入玩家的家");
        return;
    }
    if (Between(m, 10600, 10609) || Between(m, 16001, 16100)) return;
    if (scene.CurrentMapId == 66 && m == 2885 && BoardingRefused()) return;
    if (m / 100 == 96 || m / 100 == 97) {
        if (!HeadquartersAdmits(MoveHeadquartersNumber(m), own)) return;
    }
    FollowMapWeather(m);
    // Only odd numbers need an open house: 23005 is tested, 23006 passes. The number is the one
    // left after the interior translation.
    if (m % 2 == 1 && Between(m, 23000, 25000) && !SceneHousing().HasOpenHouse(m)) return;

    const int32_t px = MoveCellPixel(m, x), py = MoveCellPixel(m, y);
    // One change at a time: a second one would overwrite the target fields of the change still
    // waiting for its answer.
    if (scene.ChangeScenePending) return;
    Tqo_MsgSender* sender = MsgSender();

    if (ownMap == m) {
        if (sender != nullptr) SendSceneLoaded(*sender, 3);
        // The stage's position report drops a walk still pending elsewhere.
        if (CurrentSession() != nullptr) CurrentSession()->SendOwnPosition(px, py, f);
        if (own != nullptr) own->PlaceAt(px, py, f);
        if (MapCtrl() != nullptr) MapCtrl()->SetCameraPosition(px, py);
        if (ManManager() != nullptr) ManManager()->WalkLeg = -1;
        if (leader) PlaceMembersAround(*own->Group, px, py, f);
        return;
    }

    const bool sameGroup = Tqo_SceneCtrl::IsSameMapGroup(m, ownMap);
    if (!sameGroup) {
        // Only a ridden horse is stabled. One the avatar has but does not ride falls to the next
        // branch and comes along, even when the target is closed to riders.
        if (own != nullptr && IsHorseClosedMap(m) && own->Riding != 0) {
            if (sender != nullptr) SendHorseRequest(*sender, 2);
            MoveNote("马匹寄放至马厩");
            if (sender != nullptr) SendHorseRequest(*sender, 4);
        } else if (own != nullptr && own->Horse) {
            // The horse comes along to the new map.
            CarryOwnHorse();
        }
    }
    if (sender != nullptr) SendWindowNotice(*sender, 2);
    // The flag and the target are recorded before either request below goes out. px and py already
    // use the cell size of the target map, not of the current one.
    scene.ChangeScenePending = true;
    scene.ChangeSceneMapId = static_cast<uint16_t>(m);
    scene.ChangeSceneX = static_cast<uint16_t>(px);
    scene.ChangeSceneY = static_cast<uint16_t>(py);
    scene.ChangeSceneDir = f;
    scene.ChangeSceneTick = TickNow();
    if (own != nullptr) own->StopWalking();
    // Within a map group the request goes out through the message sender; otherwise the stage
    // session's Sd_ChangeScene carries the same target.
    if (sameGroup) {
        const ByteString account = CurrentSession() != nullptr ? CurrentSession()->Account : ByteString();
        LogInfo(ByteString("Tqo_SceneCtrl.RunEffect(ChangeScene)! map=") + std::to_string(m) + ", account=" + account,
                "scene");
        if (sender != nullptr) ChangeScene(*sender, m, px, py, f);
    } else {
        const ByteString account = CurrentSession() != nullptr ? CurrentSession()->Account : ByteString();
        LogInfo(ByteString("Tqo_SceneCtrl.RunEffect(Sd_ChangeScene)! map=") + std::to_string(m) + ", account=" + account,
                "scene");
        if (CurrentSession() != nullptr) CurrentSession()->Sd_ChangeScene(m, px, py, f);
        if (scene.CurrentMapId == 66 && m == 2885 && OwnGangHoldsHeadquarters(9) && sender != nullptr)
            SendSeaZoneRequest(*sender, 4, "");
    }
    // Comes last, so the members are told only after the leader's own request; a refused move has
    // returned earlier and tells them nothing.
    if (leader)
        SendChangeSceneMove(*own->Group, static_cast<int16_t>(m), static_cast<int16_t>(px), static_cast<int16_t>(py), f);
}

}  // namespace qc
