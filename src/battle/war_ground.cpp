#include "battle/war_ground.h"

#include <vector>

#include "battle/record/jq_fight.h"
#include "battle/view/fight_geometry.h"
#include "battle/war_objects.h"
#include "engine/tables/npc_table.h"
#include "scene/vy_scene.h"

namespace qc {

namespace {

// The grid of the running battle: screen points of the battle view, the NPC table's id
// index and the cells' step costs.
class FightWarGridLink final : public WarGridLink {
public:
    explicit FightWarGridLink(TJq_Fight& f) : f_(f) {}
    WarCell ScreenPointToCell(int32_t px, int32_t py) override {
        int32_t row = 0, column = 0;
        qc::ScreenPointToCell(row, column, px, py, f_.ViewX, f_.ViewY, f_.MapWidth, f_.MapHeight);
        return {column, row};
    }
    int32_t NpcIndexOf(uint16_t npcId) override {
        const std::vector<uint16_t>& index = NpcIdIndex();
        return npcId < index.size() ? index[npcId] : 0;
    }
    void BlockCell(int32_t x, int32_t y) override { f_.Flags(x, y).StepCost = kBlockedStepCost; }

private:
    TJq_Fight& f_;
};

}  // namespace

void BuildWarObjects(TJq_Fight& f) {
    std::vector<WarElement> elements;
    f.WarObjectOfElement.clear();
    // Without a scene holder the ground did not load either (that logs it).
    TVy_SceneHandle* scene = f.FightKind == kWarGroundPlaceKind ? VySceneHandle() : nullptr;
    if (scene) {
        // The elements the ground layer's drawing lists for the battle view's camera, at
        // their place on that view (the cell geometry takes points of the same view, so the
        // grid origin is already in them).
        const int32_t camX = -f.ViewX - f.SceneOffsetX, camY = -f.ViewY - f.SceneOffsetY;
        const int32_t count = scene->ShowAllLayers ? scene->ElementCount(3) : 0;
        for (int32_t i = 0; i < count && elements.size() < static_cast<std::size_t>(kWarElementsMax); ++i) {
            const TElmHandle& e = scene->Element(3, i);
            if (e.X < camX - 1000 || e.Y < camY - 1000 || e.X > camX + 810 || e.Y > camY + 610) continue;
            if (f.WarObjectOfElement.empty()) f.WarObjectOfElement.assign(static_cast<std::size_t>(count), -1);
            f.WarObjectOfElement[static_cast<std::size_t>(i)] = static_cast<int16_t>(elements.size());
            elements.push_back({e.Name, int32_t{e.X} - camX, int32_t{e.Y} - camY, e.FrameWidth, e.PartHeight});
        }
    }
    FightWarGridLink link(f);
    f.WarObjects.Build(f.FightKind, f.WarMapId, 0, 0, elements, link);
    f.WarObjectCount = f.WarObjects.WarObjCount;
}

void RefreshWarObjectHover(TJq_Fight& f) {
    if (f.FightKind == kWarGroundPlaceKind) f.WarObjects.UpdateHover(f.SelectedCellX, f.SelectedCellY);
}

void PlaceLargeUnit(TJq_Fight& f, int32_t slot, int32_t& row, int32_t& column) {
    if (f.FightKind != kWarGroundPlaceKind) return;
    const auto cell = LargeUnitStartCell(f.S2(slot).CharId, slot, f.WarMapId);
    if (!cell) return;
    column = cell->X;
    row = cell->Y;
}

void AimLargeUnitGoal(TJq_Fight& f, int32_t slot, int32_t& column, int32_t& row) {
    if (f.FightKind != kWarGroundPlaceKind) return;
    const Human& h = f.S2(slot);
    if (h.CharId < 50001 || h.CharId > 50005) return;
    LargeUnitAim aim;
    aim.Id = h.CharId;
    aim.CellX = h.CellX;
    aim.TargetIndex = h.TargetIndex;
    aim.TargetKind = h.TargetKind;
    if (h.TargetIndex != -1) {
        if (h.TargetKind == 4) aim.TargetCellY = f.WarObjects.Slot(h.TargetIndex).CellY;
        if (h.TargetKind == 1 || h.TargetKind == 2 || (h.TargetKind == 4 && aim.Id == 50002 && h.CellX < 37)) {
            aim.DisplayEntryCellY = f.Display(h.TargetIndex).CellY;
            if (h.TargetKind != 4) aim.TargetCellY = aim.DisplayEntryCellY;
        }
    }
    AimLargeUnit(aim, column, row);
}

}  // namespace qc
