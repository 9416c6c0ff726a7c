#include "world/ground_item_routing.h"

#include <functional>
#include <utility>

#include "app/client_context.h"
#include "ui/menu_handler.h"
#include "ui/mouse_routing.h"
#include "ui/qo_cursor.h"
#include "world/ground_items.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

Tqo_GroundItem* HeldGroundItem(Tqo_Element* object) {
    auto* item = dynamic_cast<Tqo_GroundItem*>(object);
    return item && GdItemManager && GdItemManager->IndexOf(*item) >= 0 ? item : nullptr;
}

Tqo_Body* HeldRemains(Tqo_Element* object) {
    auto* body = dynamic_cast<Tqo_Body*>(object);
    return body && BodyManager && BodyManager->IndexOf(*body) >= 0 ? body : nullptr;
}

// The cursor's release hands a carried ground object back here before anything else.
struct GroundReleaseHook {
    std::function<void(int32_t, int32_t)> next;
    void operator()(int32_t x, int32_t y) const {
        if (ReleaseGroundObject()) return;
        if (next) next(x, y);
    }
};

void HookCursorRelease() {
    if (GameCursor == nullptr) return;
    auto& put = GameCursor->services.putDownCarried;
    if (put.target<GroundReleaseHook>() == nullptr) put = GroundReleaseHook{put};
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
    if (OwnRole && OwnRole->StatusSlots[9] > 30 && Context().Scene().SceneMode() != 2) {
        Context().MessageLog().AddNote("昏迷中......", 0);
        return true;
    }
    HookCursorRelease();
    if (item) item->BeginDrag();
    else body->BeginDrag();
    return true;
}

bool ReleaseGroundObject() {
    if (GameCursor == nullptr) return false;
    Tqo_Element* carried = GameCursor->CarriedObject;
    Tqo_GroundItem* item = HeldGroundItem(carried);
    Tqo_Body* body = item ? nullptr : HeldRemains(carried);
    if (!item && !body) return false;
    // What lies under the mouse at the release.
    const bool onOwnAvatar = MenuHandler != nullptr && MenuHandler->Hovered == &OwnAvatarHitTarget() &&
                             ManManager != nullptr && ManManager->OwnAvatar() != nullptr;
    if (item) item->EndDrag(onOwnAvatar);
    else body->EndDrag(onOwnAvatar);
    return true;
}

void InstallGroundItemRouting() {
    // The routing world is the program's: it is chained once, whatever the context.
    static bool routed = false;
    if (routed) return;
    routed = true;
    auto isItem = std::move(RoutingWorld.isWorldItem);
    RoutingWorld.isWorldItem = [isItem](Tqo_Element* hovered) {
        return HeldGroundItem(hovered) != nullptr || (isItem && isItem(hovered));
    };
    auto click = std::move(RoutingWorld.clickWorldObject);
    RoutingWorld.clickWorldObject = [click](Tqo_Element* hovered, uint32_t shift, int32_t x, int32_t y) {
        if (PressGroundObject(hovered)) return;
        if (click) click(hovered, shift, x, y);
    };
}

}  // namespace qc
