// What the scene and the windows ask of the house handler and the layout engines
// (features/housing): making and freeing them with the world, the plot labels over village
// and town maps, clicks on those maps, and the house-tax list. Housing installs its own
// form; the base form answers as if nothing were there.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/bytestring.h"

namespace qc::platform {
class Surface;
}

namespace qc {

class Tqo_PlainPic;

class HousingLink {
public:
    virtual ~HousingLink() = default;
    // The house handler and both layout engines, made and freed with the world.
    virtual void CreateWorldObjects() {}
    virtual void FreeWorldObjects() {}
    // A map is entered: on a village or town map the house handler's village-or-town flag
    // is set and the house attribute window closes; on other maps the flag is cleared.
    virtual void EnterMap(int32_t mapId) {
        (void)mapId;
    }
    // The per-frame overlay over the map: sold plots, signboards, the door label;
    // (camX, camY) is the view's top-left map pixel.
    virtual void DrawMapOverlay(platform::Surface& target, int32_t camX, int32_t camY) {
        (void)target, (void)camX, (void)camY;
    }
    // The layout editor's view (scene mode 9 for houses, 7 for headquarters) with the
    // view's top-left map pixel (camX, camY).
    virtual void DrawLayoutEditor(Tqo_PlainPic& view, bool headquarters, int32_t camX, int32_t camY) {
        (void)view, (void)camX, (void)camY;
    }
    // Viewing a house (scene mode 8) or headquarters (6): the interior's ground and the
    // layout's floor pieces are drawn, and the standing pieces handed back as (index,
    // depth key) for the camera to sort among the figures; one of them drawn by index.
    virtual void DrawLayoutFloor(bool headquarters, int32_t camX, int32_t camY, Tqo_PlainPic& target,
                                 std::vector<std::pair<int32_t, int32_t>>& sorted) {
        (void)headquarters, (void)camX, (void)camY, (void)target, (void)sorted;
    }
    virtual void DrawLayoutPiece(bool headquarters, int32_t index, Tqo_PlainPic& target) {
        (void)headquarters, (void)index, (void)target;
    }
    // A headquarters map (scene mode 6) is entered: its interior, the layout of its slot
    // with the fixed structures, and the walk grid.
    virtual void EnterHeadquarters(int32_t mapId) {
        (void)mapId;
    }
    // A headquarters battle fought on map `mapId` stamps the pieces of its cell file (kind,
    // cell x, cell y) on that map's layout, then the fixed structures and the walk grid.
    virtual void PlaceBattleFurniture(int32_t mapId, const std::vector<std::array<uint8_t, 3>>& pieces) {
        (void)mapId, (void)pieces;
    }
    // A house map (scene mode 8) is entered: the map's furniture placed again, the objects
    // of the house's layout loaded, the interior set up and the walk grid rebuilt; on the way
    // back from a battle (`afterBattle`) only the interior is set up again. (width, height)
    // becomes the layout's grid extent. False when there is no house layout.
    virtual bool EnterHouseInterior(int32_t mapId, int32_t& width, int32_t& height, bool afterBattle) {
        (void)mapId, (void)width, (void)height, (void)afterBattle;
        return false;
    }
    // The label of the hovered house piece or headquarters beast over the view of scene mode
    // 8 or 6.
    virtual void DrawHoveredPieceLabel(platform::Surface& target, int32_t camX, int32_t camY) {
        (void)target, (void)camX, (void)camY;
    }
    // A left click at map pixel (x, y) on a headquarters map: true when it hit a bed, a
    // cabinet or a beast structure (the click ends there).
    virtual bool ClickHeadquarters(int32_t x, int32_t y) {
        (void)x, (void)y;
        return false;
    }
    // The layout editor's step of one frame (scene mode 9 for houses, 7 for headquarters).
    virtual void LayoutEditStep(bool headquarters) {
    }
    // A left click at map pixel (x, y) of a village or town map; true when it hit a plot
    // (the click ends there).
    virtual bool ClickMap(int32_t x, int32_t y) {
        (void)x, (void)y;
        return false;
    }
    // The own avatar stands in a plain map-event area of a village or town whose first
    // event leads to `moveTarget` (0 none): the house handler remembers it as the door for
    // its label. False when the area leads into a house map without a house, so the area
    // does not count as touched.
    virtual bool PointHouseDoor(int32_t moveTarget) {
        (void)moveTarget;
        return true;
    }
    // The way out of house map `houseMap`: the village or town map and the pixel point of
    // the house's door there; false when there is none to compute.
    virtual bool FindHouseExit(int32_t houseMap, int32_t& map, int32_t& x, int32_t& y) {
        (void)houseMap, (void)map, (void)x, (void)y;
        return false;
    }
    // Whether the house handler holds the open house `houseId` (a move into a house map
    // without it does not happen).
    virtual bool HasOpenHouse(int32_t houseId) {
        (void)houseId;
        return false;
    }
    // The house-tax list is wanted: the own plots that the server sends next open it
    // (the command panel's house-tax command and the house-tax item ask for them).
    virtual void WantTaxList() {}
    // The work-zone object: false while it does not exist (the ground then draws its work
    // objects plainly). Its spot at a map point for a work type (1 and up, below 1 none),
    // whether that spot is available, and the growth stage (0 empty) and crop item of
    // field plot 1..20.
    virtual bool HasWorkZone() {
        return false;
    }
    virtual int32_t FindWorkSpotAt(int32_t x, int32_t y, int32_t workType) {
        (void)x, (void)y, (void)workType;
        return 0;
    }
    virtual bool WorkSpotAvailable(int32_t workType, int32_t spot) {
        (void)workType, (void)spot;
        return false;
    }
    // The work-zone object's steps of the automatic work at a spot, with the own tool (item
    // id, variant, durability): its advance, its planting step (state 4 first) and the
    // update of the work maps 95xx.
    virtual void AdvanceWorkZone(int32_t toolItemId, uint16_t toolVariant, uint8_t toolDurability) {
        (void)toolItemId, (void)toolVariant, (void)toolDurability;
    }
    virtual void PlantWithWorkZone(int32_t toolItemId, uint16_t toolVariant, uint8_t toolDurability) {
        (void)toolItemId, (void)toolVariant, (void)toolDurability;
    }
    virtual void UpdateWorkZoneMap() {}
    // Work with the tool (item id, variant, durability) at map point (x, y): true when the
    // zones started it (their note shown and the work request sent).
    virtual bool StartWorkAt(int32_t x, int32_t y, uint8_t durability, uint16_t variant, int32_t toolId) {
        (void)x, (void)y, (void)durability, (void)variant, (void)toolId;
        return false;
    }
    // The work zone's reset (zone type none, work timer cleared) and the plot bookkeeping
    // of a child working a plot: sowing, the plot starting to grow, a plot's stage.
    virtual void ResetWork() {}
    virtual void ClearWorkKind() {}
    // The work at a spot stopped by the player: the work cursor and the ground's work
    // picking end and the server is told (work step 3).
    virtual void StopWork() {}
    // Work resumed after a reconnect: mine spot 59 no longer asks for the mining level.
    virtual void ExemptMining() {}
    virtual void RecordPlotSowing(int32_t player, int32_t plot, uint16_t seed) {
        (void)player, (void)plot, (void)seed;
    }
    virtual void SetPlotGrowing(int32_t player, int32_t plot) {
        (void)player, (void)plot;
    }
    virtual void SetPlotStage(int32_t plot, uint8_t stage) {
        (void)plot, (void)stage;
    }
    // The house handler's hover flag, cleared in every map frame.
    virtual void ClearHoverFlag() {}
    virtual uint8_t PlotGrowthStage(int32_t plot) {
        (void)plot;
        return 0;
    }
    virtual uint16_t PlotCropItem(int32_t plot) {
        (void)plot;
        return 0;
    }
    // The name of plot `plot` of village or town `map` in the fixed plot table; empty
    // when the table has no such plot.
    virtual ByteString PlotName(int32_t map, int32_t plot) {
        (void)map, (void)plot;
        return {};
    }
};

// The installed housing link (a logging null form until one is installed).
HousingLink& SceneHousing();
void SetSceneHousing(HousingLink* link);

}  // namespace qc
