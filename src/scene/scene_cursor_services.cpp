#include "scene/scene_cursor_services.h"

#include "base/not_built.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "base/game_tick.h"
#include "scene/qo_scenectrl.h"
#include "ui/input_layers.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/mav_itemnpc.h"
#include "world/npcs.h"
#include "world/own_status.h"
#include "world/ground_item_routing.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_actions.h"
#include "world/role_work.h"

namespace qc {

namespace {

const Tqo_Man* HoveredCharacter() {
    return MenuHandler() ? CharacterUnderPoint(MenuHandler()->MouseX, MenuHandler()->MouseY) : nullptr;
}

class SceneCursorServices final : public CursorServices {
public:
    void Note(const ByteString& text) override { Context().MessageLog().AddNote(text, 0); }

    int32_t MapId() override { return Context().Scene().CurrentMapId(); }
    void CameraOffset(int32_t& x, int32_t& y) override {
        x = MapCtrl() ? MapCtrl()->CameraLeft : 0;
        y = MapCtrl() ? MapCtrl()->CameraTop : 0;
    }
    void OwnPosition(int32_t& x, int32_t& y) override {
        const auto p = Context().World().OwnAvatarPosition();
        x = p ? p->x : 0;
        y = p ? p->y : 0;
    }

    // Ground items and remains are the only objects that ride on the cursor.
    void PutDownCarried(int32_t, int32_t) override { ReleaseGroundObject(); }

    void SceneActionStart() override {
        if (!SceneCtrl()) return;
        SceneCtrl()->CursorTimerTick = TickNow();
        SceneCtrl()->CursorTimerOn = true;
    }
    void SetSceneBusy(bool busy) override {
        if (SceneCtrl()) SceneCtrl()->CursorTimerOn = busy;
    }
    bool SceneBusy() override { return SceneCtrl() != nullptr && SceneCtrl()->CursorTimerOn; }
    void FinishSceneEffect() override { Context().Scene().FinishEffect(); }
    void FireAmmunition(int32_t mapX, int32_t mapY) override { Context().Sea().FireAmmunition(mapX, mapY); }
    // The wish and work cursors' pick click acts on a hovered world item object as a
    // plain click would; the grill cursor puts a grill on a hovered campfire.
    bool ClickHoveredWorldObject() override {
        Tqo_Element* hovered = MenuHandler() != nullptr ? MenuHandler()->Hovered : nullptr;
        // Anything else under the mouse has no click action for these cursors.
        if (dynamic_cast<TMav_ItemNpc*>(hovered) == nullptr) return false;
        return InputLayers().Take(&InputLayer::ClickWorldObject, hovered, 0u, MenuHandler()->MouseX,
                                  MenuHandler()->MouseY);
    }
    void UseHoveredWorldObject() override {
        if (auto* o = dynamic_cast<TMav_ItemNpc*>(MenuHandler() != nullptr ? MenuHandler()->Hovered : nullptr))
            o->PutOnFire();
    }
    // The characters on the map are hit by their figures, not by the window hover.
    bool HoveredIsOtherCharacter() override {
        const Tqo_Man* man = HoveredCharacter();
        return man != nullptr && (ManManager() == nullptr || man != ManManager()->OwnAvatar());
    }
    // Cursors 70 and 71 keep the item's id in their item slot. The used item leaves the
    // quick slot it came from, and one piece of it (a free or linked entry) the bag.
    void UseItemOnHovered(int32_t itemSlot, int32_t use) override {
        const Tqo_Man* man = HoveredCharacter();
        if (man == nullptr) return;
        SendTargetedItemAction(man->Id, static_cast<uint8_t>(use), static_cast<uint16_t>(itemSlot));
        Tqo_Role* role = OwnRole();
        if (role == nullptr) return;
        if (GameCursor() != nullptr && GameCursor()->QuickSlot != 255) role->TakeFromQuickSlot(GameCursor()->QuickSlot);
        role->ChangeItemCount(static_cast<uint16_t>(itemSlot), -1, 0);
    }
    // A quick slot linked to a bag entry shows that entry again; the work skill follows
    // the tool in the hand.
    void RefreshQuickSlot(uint8_t slot) override {
        if (OwnRole() != nullptr) OwnRole()->RefreshQuickSlot(slot);
    }
    void SetWorkSkillFromTool() override {
        if (OwnRole() != nullptr && OwnRole()->ToolItemId >= 0 && OwnRole()->ToolItemId <= 0xFFFF)
            OwnRole()->SetWorkSkillFromTool(static_cast<uint16_t>(OwnRole()->ToolItemId));
    }
    void EmptyQuickSlotOnShownPage(uint8_t slot) override {
        Tqo_Role* role = OwnRole();
        if (role == nullptr || GameSet() == nullptr || slot >= role->QuickSlots.size()) return;
        TQuickSlot& q = role->QuickSlots[slot];
        if (q.BarPage != GameSet()->CurrentBarPage) return;
        q.ItemId = 0;
        q.Variant = 0;
        q.Durability = 0;
        q.Present = 0;
    }
    void MarkToolDrawing() override { TheWorkPlace().SetPickWorkMode(); }
    void EndChildWorkPick() override { TheWorkPlace().EndChildPick(); }
    // A timed action puts the chat line under the keys while the control bar shows.
    void FocusChatLine() override {
        if (Context().SmallGames().ControlBarVisible()) Context().SmallGames().FocusChatLine();
    }
    // An NPC of the map under the mouse answers its id, which is its kind for the cursor.
    int32_t HoveredNpcKind() override {
        const auto* npc = MenuHandler() ? dynamic_cast<const Tqo_NPC*>(MenuHandler()->Hovered) : nullptr;
        return npc ? npc->NpcId : 0;
    }
    // The list pop-up's pending item is the one its exchange list waits to exchange.
    bool ListPopupHasPendingItem() override { return Context().Windows().ListPopupHasPendingItem(); }
    // Nothing ever gives the own character a pending action of the cursor: there is none
    // to keep or to clear.
    void ClearPendingAction() override {}
    void StopTargeting() override { CancelItemTargeting(); }
    // Without the own character the cursor stays as it is.
    std::optional<bool> TargetCheck() override {
        if (!OwnRole()) return std::nullopt;
        return TargetItemSuitsNpc();
    }
    void StoreWorkTarget() override { LogNotBuilt("own character", "cursor: store the work target"); }
    void SetOwnWorkState(uint8_t state) override {
        if (OwnRole()) OwnRole()->WorkState = state;
    }
    // The character's work flag of a refused work start is its map-work flag (the work at
    // a work zone's spots that the cursor 22 stands for); its work state is set apart.
    void ClearOwnWorkFlag() override { OwnStatus().WorkState = 0; }
    void StopToolUse() override { CancelToolUse(); }
    // The advanced-skill work energy rule; without the own character the check holds, as
    // nobody answers it then.
    bool EnergyCheck() override { return OwnRole() == nullptr || OwnHasWorkEnergy(); }
    bool ToolSuitsTarget() override {
        LogNotBuilt("life skills", "cursor: whether the tool suits the target");
        return true;
    }
    void EndCannonAim() override { Context().Sea().EndCannonAim(); }
    void ShowShipInvitation() override { Context().Sea().ShowShipInvitation(); }
    void FireCannon(int32_t mapX, int32_t mapY) override { Context().Sea().FireCannon(mapX, mapY); }
};

}  // namespace

CursorServices& GameCursorServices() {
    static SceneCursorServices services;
    return services;
}

}  // namespace qc
