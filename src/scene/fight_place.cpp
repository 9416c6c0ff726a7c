#include "scene/fight_place.h"

#include "core/client_context.h"
#include "base/random.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/vy_scene.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {

constexpr int32_t kNpcTargetBase = 100000000;
constexpr int32_t kSeaBattleMap = 1801;
constexpr int32_t kSeaBattlePlace = 990200;
constexpr int32_t kSeedRange = 113465536;  // seeds 0 .. 113,465,535

}  // namespace

FightRequest FillFightPlace(int32_t target, uint8_t kind, uint8_t optionA, uint8_t optionB, uint8_t side1,
                            uint8_t side2) {
    FightRequest r;
    r.kind = kind;
    r.optionA = optionA;
    r.optionB = optionB;
    r.target = optionB == 0 ? target + kNpcTargetBase : target;
    const Tqo_SceneCtrl* scene = SceneCtrl();
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    const int32_t mapId = scene != nullptr ? scene->CurrentMapId : 0;
    const int32_t mode = scene != nullptr ? scene->SceneMode : -1;
    if (mode == 0) {
        r.placeKind = kFightPlaceTile;
        if (RudDraw() != nullptr && own != nullptr) {
            RudDraw()->ComputeBattleGround(own->X, own->Y, own->Direction);
            r.placeValue = RudDraw()->BattleGroundCode;
        }
    } else if (mode == 1) {
        r.placeKind = kFightPlaceScene;
        const int32_t area = VySceneHandle() != nullptr && own != nullptr ? VySceneHandle()->NearestFightArea(own->X, own->Y) : 0;
        r.placeValue = area + mapId * 100;
    } else if (mode == 6) {
        r.placeKind = kFightPlaceHeadquarters;
        r.placeValue = mapId;
    }
    if (mapId == kSeaBattleMap) {
        r.placeKind = kFightPlaceSea;
        r.placeValue = kSeaBattlePlace;
    }
    r.side1 = side1;
    r.side2 = side2;
    r.seed = Context().Random().Next(kSeedRange);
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
    v.p6 = request.side1;
    v.p7 = request.side2;
    v.p8 = request.placeValue;
    v.p9 = request.seed;
    v.p10 = word1;
    v.p11 = word2;
    SendAction(*MsgSender(), v);
}

}  // namespace qc
