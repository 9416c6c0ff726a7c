/*
 * Answers what tool work needs to know about the scene and passes its changes on. Most answers are
 * read at the moment of the call from the scene controller, the menu handler, the ground drawing
 * or the own avatar, with a neutral value when that object is absent. Spots and plots go through
 * the housing link, and the advanced work state through the scene module's link. Picking is a
 * conversation with the ground drawing: a mode is switched on here, and the result is read from
 * its fields afterwards.
 */
#include "scene/scene_work_place.h"

#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/rud_objects.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "core/client_context.h"
#include "ui/menu_handler.h"
#include "world/mav_itemnpc.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

// The crafting category window of the skills: made on first use, filled for the key.
void SceneWorkPlace::OpenCraftCategories(int32_t key) {
    // The window, its form and the call to make on it are named by strings, which the compiler
    // cannot check: a rename elsewhere must be repeated here.
    NpcWindows().Open("life skills", "TRud_ComChooseForm1", {"OpenForTool", {key}, {}, {}});
}

// The recipe window of the skills, opened for the family.
void SceneWorkPlace::OpenCraftRecipes(int32_t family) {
    NpcWindows().Open("life skills", "TRud_ComChooseForm2", {"OpenForFamily", {family}, {}, {}});
}

// Absence is -1 because 0 is a real scene mode.
int32_t SceneWorkPlace::SceneMode() { return SceneCtrl() ? SceneCtrl()->SceneMode : -1; }

bool SceneWorkPlace::ItemObjectUnderMouse() {
    // A dynamic_cast of a null pointer gives null, so with nothing hovered the answer is false.
    return MenuHandler() != nullptr && dynamic_cast<const TMav_ItemNpc*>(MenuHandler()->Hovered) != nullptr;
}

int32_t SceneWorkPlace::NpcKindUnderMouse() {
    const auto* npc = MenuHandler() ? dynamic_cast<const Tqo_NPC*>(MenuHandler()->Hovered) : nullptr;
    // The kind is the NPC's NpcId, not its Number in the table; 0 means that no NPC is hovered.
    return npc ? npc->NpcId : 0;
}

namespace {
// The module is looked up on every call, so a link installed later takes effect at once. Without
// the module the plain base link answers: state 0, and changes are dropped.
AdvancedWorkLink& AdvancedWork() {
    static AdvancedWorkLink none;
    SceneModule* scene = Context().FindModule<SceneModule>();
    return scene != nullptr ? scene->AdvancedWork().Get() : none;
}
}  // namespace

int32_t SceneWorkPlace::AdvancedWorkState() { return AdvancedWork().WorkState(); }
void SceneWorkPlace::SetAdvancedWorkState(int32_t state) { AdvancedWork().SetWorkState(state); }

// The own avatar stands on its ship's deck: aboard, and on a ship.
bool SceneWorkPlace::AboardShip() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own != nullptr && own->Aboard != 0 && own->ShipId != 0;
}

bool SceneWorkPlace::PlantedPlotAt(int32_t x, int32_t y) {
    HousingLink& housing = SceneHousing();
    if (!housing.HasWorkZone()) return false;
    // Type 4 is field work. A spot of 0 or below means none was found, and it must be ruled out
    // before the growth stage is asked for. A field spot at stage 0 does not count as planted.
    const int32_t spot = housing.FindWorkSpotAt(x, y, 4);
    return spot > 0 && housing.PlotGrowthStage(spot) != 0;
}

void SceneWorkPlace::SetPickWorkMode() {
    if (RudDraw()) RudDraw()->PickWorkMode = true;
}

int32_t SceneWorkPlace::PickedKind() { return RudDraw() ? RudDraw()->PickedKind : 0; }

void SceneWorkPlace::SetPickedKind(int32_t kind) {
    if (RudDraw()) RudDraw()->PickedKind = kind;
}

int32_t SceneWorkPlace::PickedGroundIndex() { return RudDraw() ? RudDraw()->PickedGroundIndex : 0; }

// Resets the picked value but not the hit flag; that one is cleared by EndChildPick, so the two
// calls belong together as a pair.
void SceneWorkPlace::BeginChildPick() {
    if (!RudDraw()) return;
    RudDraw()->PickChildMode = true;
    RudDraw()->ChildPickValue = -1;
}

bool SceneWorkPlace::EndChildPick() {
    if (!RudDraw()) return false;
    // The hit is read before it is cleared, so a second call without a new hit returns false.
    const bool hit = RudDraw()->ChildPickHit;
    RudDraw()->PickChildMode = false;
    RudDraw()->ChildPickHit = false;
    return hit;
}

// The qc:: qualifier is essential: the bare name would find this method itself and recurse without
// end.
bool SceneWorkPlace::IsWorkObjectItem(int32_t itemId) { return qc::IsWorkObjectItem(itemId); }

bool SceneWorkPlace::StartWorkAt(int32_t x, int32_t y, uint8_t durability, uint16_t variant, int32_t itemId) {
    return SceneHousing().StartWorkAt(x, y, durability, variant, itemId);
}

int32_t SceneWorkPlace::FindWorkSpotAt(int32_t x, int32_t y, int32_t workType) {
    return SceneHousing().FindWorkSpotAt(x, y, workType);
}

void SceneWorkPlace::ResetMapWork() { SceneHousing().ResetWork(); }

// The work kind belongs to the work zone, which exists with the scene controller.
void SceneWorkPlace::ClearMapWorkKind() {
    if (SceneHousing().HasWorkZone()) SceneHousing().ClearWorkKind();
}

void SceneWorkPlace::RecordPlotSowing(int32_t player, int32_t plot, uint16_t seed) {
    SceneHousing().RecordPlotSowing(player, plot, seed);
}

void SceneWorkPlace::SetPlotGrowing(int32_t player, int32_t plot) { SceneHousing().SetPlotGrowing(player, plot); }

// The stage is set by plot number alone, while sowing and growing also name the player.
void SceneWorkPlace::SetPlotStage(int32_t plot, uint8_t stage) { SceneHousing().SetPlotStage(plot, stage); }

}  // namespace qc
