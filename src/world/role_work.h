// Tools and automatic work of the own character: a tool is selected and the click on the
// map asks the work zones to work there; an automatic tool keeps working at the remembered
// spot until the seeds or the tool run out or the player clicks elsewhere. A crafting tool
// is aimed at a crafting station, which opens the recipe windows.
//
// The state lives in the own character's record (the selected tool, the work kind) and in
// `OwnStatus()` (the automatic work's kind, state, spot, seed and tool). What lies above
// the own character (the ground's picking, the work zones, the crafting windows, the
// advanced-skill work state, the ship) is reached through `WorkPlace`, which the scene
// installs.
#pragma once

#include <cstdint>

namespace qc {

class WorkPlace {
public:
    virtual ~WorkPlace() = default;
    // The scene's mode, -1 without a scene controller.
    virtual int32_t SceneMode() { return -1; }
    // The map point under the mouse (the mouse plus the camera).
    virtual void MapPointUnderMouse(int32_t& x, int32_t& y);
    // A world item object (an item lying as an object) is under the mouse.
    virtual bool ItemObjectUnderMouse() { return false; }
    // The NPC kind under the mouse, 0 for none.
    virtual int32_t NpcKindUnderMouse() { return 0; }
    // The work spot of type 4 at a map point holds a planted plot.
    virtual bool PlantedPlotAt(int32_t x, int32_t y);
    // The ground records the work kind and the object under the mouse while it draws.
    virtual void SetPickWorkMode();
    virtual int32_t PickedKind() { return 0; }
    virtual void SetPickedKind(int32_t kind);
    virtual int32_t PickedGroundIndex() { return 0; }
    // The child's work pick: the ground marks the work object under the mouse for the
    // child, none picked yet; the click ends the pick, true when a work object was hit.
    virtual void BeginChildPick() {}
    virtual bool EndChildPick() { return false; }
    // The work zones start work at a map point with the item; false when they refuse.
    virtual bool StartWorkAt(int32_t x, int32_t y, uint8_t durability, uint16_t variant, int32_t itemId);
    // Seeds and saplings that become objects on the map (held in state 17 while they work).
    virtual bool IsWorkObjectItem(int32_t itemId);
    // The advanced-skill work state (planted plots take the hoe of their state).
    virtual int32_t AdvancedWorkState();
    virtual void SetAdvancedWorkState(int32_t state);
    // The own character stands aboard its ship (reach does not count there).
    virtual bool AboardShip();
    // The crafting windows: the category window for an NPC kind, or the recipe window of
    // a family; both are shown at the end of the tick.
    virtual void OpenCraftCategories(int32_t npcKind);
    virtual void OpenCraftRecipes(int32_t family);
    // The map work's spot (types 1-3) or field plot (type 4) at a map point, -1 none; its
    // reset (a broken tool without a replacement); and the plot bookkeeping that a child
    // working a plot does (sowing, the plot starting to grow, its stage, 0 empties it).
    virtual int32_t FindWorkSpotAt(int32_t x, int32_t y, int32_t workType);
    virtual void ResetMapWork();
    // A craft check sequence begins: the map work's kind goes back to 0.
    virtual void ClearMapWorkKind();
    virtual void RecordPlotSowing(int32_t player, int32_t plot, uint16_t seed);
    virtual void SetPlotGrowing(int32_t player, int32_t plot);
    virtual void SetPlotStage(int32_t plot, uint8_t stage);
};

WorkPlace& TheWorkPlace();
// The scene module installs its place (null: the default, which refuses work).
void SetWorkPlace(WorkPlace* place);

// Work kinds 1-4 of the 28 tools that can work automatically (field work is 1), else 0.
int32_t AutoWorkKindOfTool(int32_t toolId);
// The recipe family a crafting tool opens (0 for none).
int32_t CraftRecipeFamily(int32_t itemId);

// Item use with a tool or a targeted item (the selected entry is held by the caller).
void BeginToolUse(int32_t itemId, uint16_t variant, uint8_t durability);
void SelectAutoTool(int32_t itemId, uint16_t variant, uint8_t durability);
void ToolTargetClicked();
void CancelToolUse();
void BeginItemTargeting(int32_t itemId, uint16_t variant, uint8_t durability);
void ItemTargetClicked();
void CancelItemTargeting();
// Whether the NPC under the mouse takes the targeted item (the cursor's target check,
// cursor 23 <-> 24): the crafting stations of each kind take their tools.
bool TargetItemSuitsNpc();
bool TargetItemSuitsNpcKind(int32_t targetItemId, int32_t npcKind);

// Automatic work: a next step (kind 1 field work with the seed, 2 the other tools); true
// when a step was started. `ContinueAutoWork` is called when a step ended (go on false:
// the player stopped it).
bool StartAutoWork(int32_t kind);
void AutoWorkStep();
void ContinueAutoWork(bool goOn);
// The energy rule of map and advanced work: the own character's energy (Jing) is at least
// 30 less an eighth of comprehension and fortune; false without the own character.
bool WorkEnergyRule(int32_t energy, int32_t comprehension, int32_t fortune);
bool OwnHasWorkEnergy();

}  // namespace qc
