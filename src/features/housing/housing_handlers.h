// The server messages of the house handler (code 188 sub-codes 10, 14, 16, 31 and 34,
// code 187 sub-code 3) and the housing link through which the scene makes, draws and
// clicks the house handler and the layout engines.
#pragma once

#include <cstdint>

#include "base/not_built.h"
#include "core/services/layout_grid_service.h"
#include "scene/scene_housing_link.h"

namespace qc {

class MessageRegistry;

void RegisterHousingHandlers(MessageRegistry& messages);

// The picture stores and painters of the two layout engines, made after the engines and
// freed before them.
void MakeLayoutPainters();
void FreeLayoutPainters();

class HousingSceneLink final : public HousingLink {
public:
    void CreateWorldObjects() override;
    void FreeWorldObjects() override;
    void EnterMap(int32_t mapId) override;
    void EnterHeadquarters(int32_t mapId) override;
    void PlaceBattleFurniture(int32_t mapId, const std::vector<std::array<uint8_t, 3>>& pieces) override;
    bool EnterHouseInterior(int32_t mapId, int32_t& width, int32_t& height, bool afterBattle) override;
    void DrawHoveredPieceLabel(platform::Surface& target, int32_t camX, int32_t camY) override;
    bool ClickHeadquarters(int32_t x, int32_t y) override;
    void LayoutEditStep(bool headquarters) override;
    void DrawLayoutFloor(bool headquarters, int32_t camX, int32_t camY, Tqo_PlainPic& target,
                         std::vector<std::pair<int32_t, int32_t>>& sorted) override;
    void DrawLayoutPiece(bool headquarters, int32_t index, Tqo_PlainPic& target) override;
    void DrawLayoutEditor(Tqo_PlainPic& view, bool headquarters, int32_t camX, int32_t camY) override;
    void DrawMapOverlay(platform::Surface& target, int32_t camX, int32_t camY) override;
    bool ClickMap(int32_t x, int32_t y) override;
    bool PointHouseDoor(int32_t moveTarget) override;
    void WantTaxList() override;
    ByteString PlotName(int32_t map, int32_t plot) override;
    // The map work (work_handlers.cpp): the module's work zone.
    bool HasWorkZone() override;
    int32_t FindWorkSpotAt(int32_t x, int32_t y, int32_t workType) override;
    bool WorkSpotAvailable(int32_t workType, int32_t spot) override;
    void AdvanceWorkZone(int32_t toolItemId, uint16_t toolVariant, uint8_t toolDurability) override;
    void PlantWithWorkZone(int32_t toolItemId, uint16_t toolVariant, uint8_t toolDurability) override;
    void UpdateWorkZoneMap() override;
    bool StartWorkAt(int32_t x, int32_t y, uint8_t durability, uint16_t variant, int32_t toolId) override;
    uint8_t PlotGrowthStage(int32_t plot) override;
    uint16_t PlotCropItem(int32_t plot) override;
    void ResetWork() override;
    void ClearWorkKind() override;
    void StopWork() override;
    void ExemptMining() override;
    void RecordPlotSowing(int32_t player, int32_t plot, uint16_t seed) override;
    void SetPlotGrowing(int32_t player, int32_t plot) override;
    void SetPlotStage(int32_t plot, uint8_t stage) override;
    // The house handler's list holds a built house whose first floor is that map.
    bool HasOpenHouse(int32_t houseId) override;
    // The plot of the house map and its door (set when the first floor is left).
    bool FindHouseExit(int32_t houseMap, int32_t& map, int32_t& x, int32_t& y) override;
    // The house handler keeps no hover flag: nothing reads one, so there is nothing to clear.
    void ClearHoverFlag() override {}
};

// The one link the composition root installs.
HousingSceneLink& HousingLinkInstance();

// Pushes the housing input layer: the layout editors' presses, releases and mouse moves
// go before walking.
void InstallHousingRouting();

// The layout engines' grids as movement reaches them: the house engine's for `house`,
// the headquarters engine's otherwise; without the engine (no world) every cell is
// blocked.
class HousingLayoutGrid final : public LayoutGridService {
public:
    bool IsCellBlocked(bool house, int32_t x, int32_t y) override;
    bool IsPointBlocked(bool house, int32_t mapX, int32_t mapY) override;
    Cell PointToCell(bool house, int32_t mapX, int32_t mapY) override;
    Cell CellToPoint(bool house, int32_t x, int32_t y) override;
};

}  // namespace qc
