#include "battle/view/structure_shots.h"

#include <algorithm>
#include <string>

#include "base/diag.h"

#include "base/errors.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "kungfu/vy_kfmanager.h"

namespace qc {

int32_t TowerShotAnimation(int32_t npcId) {
    switch (npcId) {
        case 45006: case 45007: case 45023: case 45024: case 45025: return 801401;
        case 45026: return 407301;
        case 45027: return 407201;
        default: return 0;
    }
}

namespace {

// Each tower on its own: an error in one is logged and the next one plays on.
void PlayStructureShot(TJq_Fight& f, Tqo_PlainPic* target, int32_t i) {
    WarStructure& s = f.Structure(i);
    const int32_t animation = TowerShotAnimation(s.NpcId);
    if (!s.Used || s.State == 2 || s.ActionState == 0 || animation == 0) return;
    // A tower off the grid has no cell to shoot from.
    if (s.Row > TJq_Fight::kGridMax || s.Column > TJq_Fight::kGridMax || s.TargetRow > TJq_Fight::kGridMax ||
        s.TargetColumn > TJq_Fight::kGridMax)
        return;
    const GridCell& from = f.Cell(s.Column, s.Row);
    const GridCell& to = f.Cell(s.TargetColumn, s.TargetRow);
    // The shot leaves the tower's top: 32 pixels a cell of its height above the second.
    const int32_t x0 = from.ScreenX + 48;
    const int32_t y0 = from.ScreenY + 16 - (std::clamp(s.Height, 0, 255) * 32 - 64);
    int32_t code = 0;
    TVy_KFManager& kf = Required(KFManager());
    const int32_t slot = kf.StartMoveAnimation(animation, code, i + 2000, 0);
    if (!kf.StepMoveAnimationInto(target, x0, y0, to.ScreenX + 45, to.ScreenY - 50, slot)) return;
    if (f.NpcHost) SendFightCommand(241, 5, i);
    s.ActionState = 0;
}

}  // namespace

void PlayStructureShots(TJq_Fight& f, Tqo_PlainPic* target) {
    const uint8_t k = f.FightKind;
    if (k == 11 || k == 13 || k == 15) return;
    const int32_t count = std::min(f.StructureCount, TJq_Fight::kStructures);
    for (int32_t i = 0; i < count; ++i) {
        try {
            PlayStructureShot(f, target, i);
        } catch (const GameError& e) {
            LogError("battle animations: tower " + std::to_string(i) + ": " + e.what());
        }
    }
}

}  // namespace qc
