// What the cursor's own actions do to the world, the scene and the game windows. The
// cursor keeps only its picture and state; these operations belong to the subsystems
// above it, which supply one object deriving from `CursorServices` (the scene module's).
// Every operation's default answers as if nothing happened and logs "not built" once, so
// an operation nobody supplies is visible in the log instead of skipped without a word.
#pragma once

#include <cstdint>
#include <optional>

#include "base/bytestring.h"

namespace qc {

class CursorServices {
public:
    virtual ~CursorServices() = default;

    // A system note in the message log (note kind 0).
    virtual void Note(const ByteString& text) {}

    // The hovered object: runs the click action of a hovered world object (true when it
    // had one), uses the hovered world object, whether the hovered object is another
    // character, the NPC kind of the hovered NPC (0 when none is hovered).
    virtual bool ClickHoveredWorldObject() {
        return false;
    }
    virtual void UseHoveredWorldObject() {}
    virtual bool HoveredIsOtherCharacter() {
        return false;
    }
    virtual int32_t HoveredNpcKind() {
        return 0;
    }

    // The current map, the camera offset and the own avatar's map position.
    virtual int32_t MapId() {
        return 0;
    }
    virtual void CameraOffset(int32_t& x, int32_t& y) {
        x = y = 0;
    }
    virtual void OwnPosition(int32_t& x, int32_t& y) {
        x = y = 0;
    }

    // Puts what the cursor carries down at the mouse point (ground item or remains).
    virtual void PutDownCarried(int32_t x, int32_t y) {}
    // The ship: the aiming click ends the ship window's charging; the cannon shot at a map
    // point; the projectile shot.
    virtual void EndCannonAim() {}
    // A cancelled character pick (cursor 6) shows the ship invitation window again.
    virtual void ShowShipInvitation() {}
    virtual void FireCannon(int32_t mapX, int32_t mapY) {}
    virtual void FireAmmunition(int32_t mapX, int32_t mapY) {}
    // Uses the item of `itemSlot` on the hovered character as item use 11 / 18; the item
    // leaves its quick slot and one piece of it the bag.
    virtual void UseItemOnHovered(int32_t itemSlot, int32_t use) {
    }
    // The own character's pending action cleared; a quick slot's entry refreshed.
    virtual void ClearPendingAction() {}
    virtual void RefreshQuickSlot(uint8_t slot) {}
    // Tool use and item targeting stopped (cursors 20, 21 / 23, 24).
    virtual void StopToolUse() {}
    virtual void StopTargeting() {}
    // Whether the own character's target check holds (cursor 23 <-> 24); no answer keeps
    // the cursor as it is.
    virtual std::optional<bool> TargetCheck() {
        return std::nullopt;
    }
    // Whether the shared list pop-up holds a pending item.
    virtual bool ListPopupHasPendingItem() {
        return false;
    }
    // The work skill of the own character set from its tool.
    virtual void SetWorkSkillFromTool() {}
    // A resumed action: the quick slot's entry emptied in place when it lies on the
    // control bar's shown page; the ground's tool drawing marked (cursor 20), so that the
    // ground records the work object under the mouse again.
    virtual void EmptyQuickSlotOnShownPage(uint8_t slot) {}
    virtual void MarkToolDrawing() {}
    // The child-work pick (cursor 64) ended: the ground's pick mark and its hit cleared.
    virtual void EndChildWorkPick() {}
    // The scene's action start stamped with the current tick and the scene marked busy
    // (action cursors of kind 2); the control bar's chat line focused when visible.
    virtual void SceneActionStart() {}
    virtual void FocusChatLine() {}
    // Work with a tool (life skills): the advanced-skill energy check, whether the
    // equipped tool suits the target (both hold when nobody answers), storing the target
    // values in the own character, the own character's work state and work flag, the
    // scene's busy mark and the end of its waiting effect.
    virtual bool EnergyCheck() {
        return true;
    }
    virtual bool ToolSuitsTarget() {
        return true;
    }
    virtual void StoreWorkTarget() {}
    virtual void SetOwnWorkState(uint8_t state) {}
    virtual void ClearOwnWorkFlag() {}
    virtual void SetSceneBusy(bool busy) {}
    virtual bool SceneBusy() {
        return false;
    }
    virtual void FinishSceneEffect() {}
};

// The services a cursor uses before a subsystem supplies its own (all defaults).
CursorServices& DefaultCursorServices();

}  // namespace qc
