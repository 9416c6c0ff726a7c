// The scene's side of tool work: the scene mode, the ground's picking of work kinds and
// objects, the work objects among the items, and the work zones (planted plots, starting
// work at a point) through the housing link.
#pragma once

#include "world/role_work.h"

namespace qc {

class SceneWorkPlace final : public WorkPlace {
public:
    int32_t SceneMode() override;
    bool ItemObjectUnderMouse() override;
    int32_t NpcKindUnderMouse() override;
    bool AboardShip() override;
    bool PlantedPlotAt(int32_t x, int32_t y) override;
    void SetPickWorkMode() override;
    int32_t PickedKind() override;
    void SetPickedKind(int32_t kind) override;
    int32_t PickedGroundIndex() override;
    void BeginChildPick() override;
    bool EndChildPick() override;
    bool IsWorkObjectItem(int32_t itemId) override;
    bool StartWorkAt(int32_t x, int32_t y, uint8_t durability, uint16_t variant, int32_t itemId) override;
    int32_t FindWorkSpotAt(int32_t x, int32_t y, int32_t workType) override;
    void ResetMapWork() override;
    void ClearMapWorkKind() override;
    void RecordPlotSowing(int32_t player, int32_t plot, uint16_t seed) override;
    void SetPlotGrowing(int32_t player, int32_t plot) override;
    void SetPlotStage(int32_t plot, uint8_t stage) override;
    int32_t AdvancedWorkState() override;
    void SetAdvancedWorkState(int32_t state) override;
    void OpenCraftCategories(int32_t key) override;
    void OpenCraftRecipes(int32_t family) override;
};

}  // namespace qc
