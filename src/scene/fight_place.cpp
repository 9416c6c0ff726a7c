/*
 * Turns a fight challenge into a network action in two steps. The first reads the live scene and
 * the own avatar into a place record, has the scene's rules fill the fields from it and a random
 * number, and returns them as a request. The second copies that request and two extra words into
 * an action's numbered values and sends it.
 */
#include "scene/fight_place.h"

#include "core/client_context.h"
#include "base/random.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/scene_fight_setup.h"
#include "scene/vy_scene.h"
#include "world/qo_manmanager.h"

namespace qc {

FightRequest FillFightPlace(int32_t target, uint8_t kind, uint8_t optionA, uint8_t optionB, uint8_t side1,
                            uint8_t side2) {
    // The live scene supplies the place; the rules themselves are the scene's pure ones.
    const Tqo_SceneCtrl* scene = SceneCtrl();
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    FightPlaceSource place;
    place.MapId = scene != nullptr ? scene->CurrentMapId : 0;
    // With no scene, -1 matches neither branch below, so no ground or fight area is looked up.
    place.SceneMode = scene != nullptr ? scene->SceneMode : -1;
    if (place.SceneMode == 0 && RudDraw() != nullptr && own != nullptr) {
        // Must run before the next line, which reads the code for the avatar's present position.
        RudDraw()->ComputeBattleGround(own->X, own->Y, own->Direction);
        place.GroundCode = RudDraw()->BattleGroundCode;
    } else if (place.SceneMode == 1 && VySceneHandle() != nullptr && own != nullptr) {
        place.FightArea = VySceneHandle()->NearestFightArea(own->X, own->Y);
    }
    FightRequestFields f;
    // The rules work on this 64-bit copy and may change it, so the request takes its target from
    // here, narrowed to 32 bits.
    int64_t wide = target;
    FillFightPlace(f, wide, kind, optionA, optionB, side1, side2, place,
                   Context().Random().Next(kFightSeedMax + 1));
    FightRequest r;
    r.target = static_cast<int32_t>(wide);
    r.kind = f.Kind;
    r.optionA = f.OptionA;
    r.optionB = f.OptionB;
    r.placeKind = f.PlaceKind;
    r.placeValue = f.PlaceValue;
    r.side1 = f.Side1;
    r.side2 = f.Side2;
    r.seed = f.Seed;
    return r;
}

void SendFightRequest(const FightRequest& request, int32_t word1, int32_t word2) {
    if (MsgSender() == nullptr) return;
    ActionValues v;
    v.target = request.target;
    v.p2 = request.kind;
    v.p3 = request.optionA;
    v.p4 = request.optionB;
    v.p5 = request.placeKind;
    // The place value follows both sides here, unlike in the request, where it comes before them.
    v.p6 = request.side1;
    v.p7 = request.side2;
    v.p8 = request.placeValue;
    v.p9 = request.seed;
    v.p10 = word1;
    v.p11 = word2;
    SendAction(*MsgSender(), v);
}

}  // namespace qc
