#include "world/ground_item_routing.h"

#include "core/client_context.h"
#include "base/not_built.h"
#include "ui/menu_handler.h"
#include "ui/input_layers.h"
#include "ui/qo_cursor.h"
#include "world/children.h"
#include "world/followers.h"
#include "world/ground_items.h"
#include "world/hunters.h"
#include "world/npc_routing.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

Tqo_GroundItem* HeldGroundItem(Tqo_Element* object) {
    auto* item = dynamic_cast<Tqo_GroundItem*>(object);
    return item && GdItemManager() && GdItemManager()->IndexOf(*item) >= 0 ? item : nullptr;
}

Tqo_Body* HeldRemains(Tqo_Element* object) {
    auto* body = dynamic_cast<Tqo_Body*>(object);
    return body && BodyManager() && BodyManager()->IndexOf(*body) >= 0 ? body : nullptr;
}

}  // namespace

Tqo_Element& OwnAvatarHitTarget() {
    static Tqo_Element target;
    return target;
}

bool PressGroundObject(Tqo_Element* hovered) {
    Tqo_GroundItem* item = HeldGroundItem(hovered);
    Tqo_Body* body = item ? nullptr : HeldRemains(hovered);
    if (!item && !body) return false;
    // A stunned character takes nothing from the ground (the battle screen has its own).
    if (OwnRole() && OwnRole()->StatusSlots[9] > 30 && Context().Scene().SceneMode() != 2) {
        Context().MessageLog().AddNote("昏迷中......", 0);
        return true;
    }
    if (item) item->BeginDrag();
    else body->BeginDrag();
    return true;
}

bool ReleaseGroundObject() {
    if (GameCursor() == nullptr) return false;
    Tqo_Element* carried = GameCursor()->CarriedObject;
    Tqo_GroundItem* item = HeldGroundItem(carried);
    Tqo_Body* body = item ? nullptr : HeldRemains(carried);
    if (!item && !body) return false;
    // What lies under the mouse at the release.
    const bool onOwnAvatar = MenuHandler() != nullptr && MenuHandler()->Hovered == &OwnAvatarHitTarget() &&
                             ManManager() != nullptr && ManManager()->OwnAvatar() != nullptr;
    if (item) item->EndDrag(onOwnAvatar);
    else body->EndDrag(onOwnAvatar);
    return true;
}

bool PressOwnAvatar(Tqo_Element* hovered) {
    if (hovered != &OwnAvatarHitTarget() || ManManager() == nullptr) return false;
    Tqo_Man* own = ManManager()->OwnAvatar();
    if (own == nullptr || own->Horse == nullptr || Context().Scene().SceneMode() != 0) return false;
    // The riding figures: the rider is drawn on the horse, which is not drawn itself.
    const int32_t figure = own->GetFigure();
    if (!((figure >= 20 && figure <= 25) || (figure >= 146 && figure <= 151))) return false;
    own->Horse->Dismount();
    return true;
}

namespace {
// The world's objects under the mouse: a left press takes ground items and remains onto
// the cursor, clicks an NPC, clicks the children, clicks the characters' company
// (followers, pets and horses), which also take right presses and double-clicks, and a
// press on the own avatar riding its horse dismounts. (One layer: a rank asks only its
// top layer.)
class GroundItemInputLayer final : public InputLayer {
public:
    bool ClickWorldObject(Tqo_Element* hovered, uint32_t, int32_t, int32_t) override {
        return PressGroundObject(hovered) || PressNpc(hovered) || PressHunter(hovered) || PressFollower(hovered) ||
               PressChild(hovered) || PressOwnAvatar(hovered);
    }
    bool RightClickWorldObject(Tqo_Element* hovered, uint32_t, int32_t, int32_t) override {
        return RightPressFollower(hovered);
    }
    bool DblClickObject(Tqo_Element* hovered) override { return DoubleClickFollower(hovered); }
};
}  // namespace

void InstallGroundItemRouting() {
    static GroundItemInputLayer layer;
    InputLayers().Push(InputRank::WorldObjects, layer);
}

}  // namespace qc
