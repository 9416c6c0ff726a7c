#include "scene/scene_walk.h"

#include <cstdint>
#include <optional>

#include "core/client_context.h"
#include "core/stage_session.h"
#include "base/not_built.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "ui/input_layers.h"
#include "ui/qo_cursor.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Why the own character does not walk now: paralysed, sealed acupoints, stunned (any
// strength of the state; these notes give no threshold), or waiting for another player's
// answer to an invitation.
const char* WalkRefusal() {
    if (const Tqo_Role* role = OwnRole()) {
        if (role->StatusSlots[3] != 0) return "麻痹中......";
        if (role->StatusSlots[6] != 0) return "封穴中......";
        if (role->StatusSlots[9] != 0) return "昏迷中......";
    }
    if (Context().StageFlags().CountdownQuestionPending) return "稍待对方回应";
    return nullptr;
}

}  // namespace

std::optional<WalkPoint> WalkTarget(int32_t x, int32_t y) {
    if (!SceneCtrl() || !ManManager()) return std::nullopt;
    // A map-event effect that waits, an event request that holds the input, or a map
    // change the scene asked for: the click is not a walk.
    if (SceneCtrl()->EffectWaiting || (RudEventPack() && RudEventPack()->InputHold) || SceneCtrl()->ChangeScenePending)
        return std::nullopt;
    // Riding a cart or boat the own character is busy and does not walk.
    if (OwnRole() && OwnRole()->IsBusy()) return std::nullopt;
    const int32_t mode = SceneCtrl()->SceneMode;
    const bool walkingMode = mode == 0 || mode == 1 || mode == 6 || mode == 8;
    if (walkingMode) {
        if (const char* refusal = WalkRefusal()) {
            Context().MessageLog().AddNote(refusal, 0);
            return std::nullopt;
        }
        if (CurrentSession() && CurrentSession()->SavingFlag) return std::nullopt;
    }
    int64_t mapX = static_cast<int64_t>(x) + (MapCtrl() ? MapCtrl()->CameraLeft : 0);
    const int64_t mapY = static_cast<int64_t>(y) + (MapCtrl() ? MapCtrl()->CameraTop : 0);
    // Walk targets lie on points whose coordinates sum to an even number.
    if ((mapX + mapY) % 2 != 0) ++mapX;
    if (mapX < INT32_MIN || mapX > INT32_MAX || mapY < INT32_MIN || mapY > INT32_MAX) return std::nullopt;
    const WalkPoint p{static_cast<int32_t>(mapX), static_cast<int32_t>(mapY)};
    if (GameCursor()) {
        GameCursor()->ClickMapX = static_cast<uint16_t>(p.X);
        GameCursor()->ClickMapY = static_cast<uint16_t>(p.Y);
    }
    // Work state 5 holds the own character where it stands (the busy test is above); no
    // avatar state is known to forbid a walk beyond these.
    if (walkingMode && OwnRole() && OwnRole()->WorkState == 5) return std::nullopt;
    return p;
}

void WalkOnMap(uint32_t shift, int32_t x, int32_t y) {
    (void)shift;
    const std::optional<WalkPoint> target = WalkTarget(x, y);
    if (!target) return;
    const int32_t px = target->X, py = target->Y;
    switch (SceneCtrl()->SceneMode) {
        case 0: {
            const Tqo_Man* own = ManManager()->OwnAvatar();
            if (own && own->Aboard) {
                ManManager()->PlanSail(px, py);
                return;
            }
            // In the run mode (the own character chooses its flight target) the click is
            // the target.
            if (ManManager()->FlightMode) {
                ManManager()->FlightJump(px, py);
                return;
            }
            ManManager()->PlanWalkTileCamera(px, py);
            return;
        }
        case 1: {
            // On a village or town map the plot under the point takes the press first; a
            // press on a plot goes no further.
            const int32_t map = SceneCtrl()->CurrentMapId;
            const bool plotMap = (map >= 21000 && map <= 21009) || (map >= 22000 && map <= 22006);
            if (plotMap && SceneHousing().ClickMap(px, py)) return;
            ManManager()->PlanWalkSceneCamera(px, py);
            return;
        }
        case 6:
            if (SceneHousing().ClickHeadquarters(px, py)) return;
            ManManager()->PlanWalkGrid(px, py);
            return;
        case 8:
            ManManager()->PlanWalkGrid(px, py);
            return;
        case 7:
        case 9:
            // The layout editors' input layer, above this one, takes the presses of these
            // modes (the snapshot and the pressed flag); none walks.
            return;
        default:
            return;
    }
}

namespace {
// The lowest walking layer: a press on the map that no layer above took walks there.
class MapWalkLayer final : public InputLayer {
public:
    bool Walk(uint32_t shift, int32_t x, int32_t y) override {
        WalkOnMap(shift, x, y);
        return true;
    }
};
}  // namespace

void InstallMapWalk() {
    static MapWalkLayer layer;
    InputLayers().Push(InputRank::Map, layer);
}

}  // namespace qc
