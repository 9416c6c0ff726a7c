/*
 * Builds and sends the request for a battle against a map opponent. StartNpcBattle gathers the
 * place, the ship state, a seed and the opponent's two portrait records, and FillNpcBattleRequest
 * turns them into request fields. The result is stored in the shared LastNpcBattleRequest before
 * its fields are copied into a FightRequest and sent. StartRoadFight takes the same path with an
 * effect and a source it makes up itself.
 */
#include "scene/scene_npc_battle.h"

#include <string>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "platform/files.h"
#include "scene/fight_place.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/vy_scene.h"
#include "world/hunters.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {
struct SceneNpcBattleInstances {
    NpcBattleRequest LastNpcBattleRequest;
};
}  // namespace

NpcBattleRequest& LastNpcBattleRequest() { return Instance<SceneNpcBattleInstances>().LastNpcBattleRequest; }

void FillNpcBattleRequest(NpcBattleRequest& r, bool hunter, const TRud_War& war, const FightPlaceSource& place,
                          bool shipManager, int32_t ownShipState, int32_t seed,
                          const std::array<WarPortrait, 2>* portraits) {
    // A hunter is fought with option B 2, an NPC with 0.
    FillFightPlaceEx(r.Fields, 1, 1, hunter ? 2 : 0, 0, 0, place, shipManager, ownShipState, seed);
    // Without an opponent Setting3 alone picks the sides, 1 and 3 when set and 0 and 0 otherwise,
    // and the portraits are ignored.
    if (war.OpponentId == 0) {
        r.Fields.Side1 = war.Setting3 != 0 ? 1 : 0;
        r.Fields.Side2 = war.Setting3 != 0 ? 3 : 0;
        r.NpcBattle = false;
        return;
    }
    // Written after FillFightPlaceEx, so that the opponent replaces whatever place that call
    // chose.
    r.Fields.PlaceKind = 3;
    r.Fields.PlaceValue = war.OpponentId;
    r.NpcBattle = true;
    r.Fields.Side1 = 0;
    r.Fields.Side2 = 1;
    if (portraits == nullptr) return;
    r.Portraits = *portraits;
    r.PortraitsRead = true;
    // Byte 16 of the first record is the first side flag; 1 there makes the second 3.
    r.Fields.Side1 = (*portraits)[0][16];
    if (r.Fields.Side1 == 1) r.Fields.Side2 = 3;
}

bool ReadWarPortraits(int32_t opponentId, std::array<WarPortrait, 2>& slots) {
    // The archive is only read: a missing one is not created.
    const auto file = DataPath("rol\\Lim.mrg");
    if (!file || !platform::FileExists(*file)) return false;
    Tqo_MrgFile archive("rol\\Lim.mrg");
    const int32_t entry = archive.FindEntry(std::to_string(opponentId));
    if (entry < 0) return false;
    return WarPortraitsOfEntry(archive.ReadWhole(entry), slots);
}

bool WarPortraitsOfEntry(std::string_view bytes, std::array<WarPortrait, 2>& slots) {
    // Two records of 26 bytes make 52. The test comes before the copy so that a short entry
    // changes neither slot; bytes past 52 are ignored.
    if (bytes.size() < 52) return false;
    for (size_t i = 0; i < 26; ++i) {
        slots[0][i] = static_cast<uint8_t>(bytes[i]);
        slots[1][i] = static_cast<uint8_t>(bytes[26 + i]);
    }
    return true;
}

void StartNpcBattle(Tqo_SceneCtrl& scene, const TRud_Effect& effect, const TTouchRecord& source) {
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    FightPlaceSource place;
    place.MapId = scene.CurrentMapId;
    place.SceneMode = scene.SceneMode;
    if (place.SceneMode == 0 && RudDraw() != nullptr && own != nullptr) {
        // Has to run before BattleGroundCode is read, as the code depends on the avatar's position
        // and direction.
        RudDraw()->ComputeBattleGround(own->X, own->Y, own->Direction);
        place.GroundCode = RudDraw()->BattleGroundCode;
    } else if (place.SceneMode == 1 && VySceneHandle() != nullptr && own != nullptr) {
        place.FightArea = VySceneHandle()->NearestFightArea(own->X, own->Y);
    }
    const bool shipManager = Context().Sea().HasShipAtSea();
    const bool hunter = source.kind == TTouchRecord::Hunter;
    std::array<WarPortrait, 2> portraits{};
    const bool read = effect.War.OpponentId != 0 && ReadWarPortraits(effect.War.OpponentId, portraits);
    // Starting from the last request keeps its portraits when none are read this time; clearing
    // PortraitsRead tells such leftovers from fresh records.
    NpcBattleRequest request = LastNpcBattleRequest();
    request.PortraitsRead = false;
    FillNpcBattleRequest(request, hunter, effect.War, place, shipManager, Context().Sea().OwnShipState(),
                         Context().Random().Next(kFightSeedMax + 1), read ? &portraits : nullptr);
    // Stored before sending, so the record is already in place when the battle starts and reads
    // it.
    LastNpcBattleRequest() = request;
    FightRequest r;
    r.target = 0;
    r.kind = request.Fields.Kind;
    r.optionA = request.Fields.OptionA;
    r.optionB = request.Fields.OptionB;
    r.placeKind = request.Fields.PlaceKind;
    r.placeValue = request.Fields.PlaceValue;
    r.side1 = request.Fields.Side1;
    r.side2 = request.Fields.Side2;
    r.seed = request.Fields.Seed;
    // A hunter's battle names the hunter whose events started last.
    SendFightRequest(r, hunter ? HunterManager().ActiveHunter : 0, effect.EffectIndex);
}

void StartRoadFight(Tqo_SceneCtrl& scene, int32_t enemyGroup) {
    TRud_Effect effect;
    effect.War.OpponentId = enemyGroup;
    effect.EffectIndex = 0;
    TTouchRecord source;
    source.objectIndex = 0;
    // Without an object array the source counts as a plain map object, which means option B 0 and
    // no hunter named.
    const bool hunterPlace = RudObjArray() != nullptr && RudObjArray()->Item(0).ObjType == 3;
    source.kind = hunterPlace ? TTouchRecord::Hunter : TTouchRecord::MapObject;
    // RunMoveEffect drops moves while this is set, so it is raised before the request goes out.
    scene.BattlePending = true;
    scene.BattlePendingTick = TickNow();
    StartNpcBattle(scene, effect, source);
}

}  // namespace qc
