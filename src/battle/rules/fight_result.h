// The end of a battle: fighters that fall, the per-camp counts, the limit rules of the
// two battle-limit records and the result codes (1, 3, 6, 11, 22, 33, 101, 111, 222;
// 1000 added once reported). The evaluation decides which report is due; the caller
// sends it (the rules sit below the command sender).
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

// A present fighter of side 1 or 2 at slot `n` whose life is 0 or less falls: its action
// state, gauge, target and marks are cleared and its footprint is removed. A fighter
// already fallen, or still alive, is left as it is.
void MarkFighterFallen(TJq_Fight& f, int32_t n, int32_t side);
// A fighter of another camp than the local one fell: a pending result is dropped and its
// wait starts again.
void HandleEnemyFighterFallen(TJq_Fight& f, int32_t camp);
// Present side-1 fighters of camp 1, camp 2 and the camps above 2 (not recounted in the
// fight kinds whose end the server decides: 5, 11, 13, 15).
void CountFightersByCamp(TJq_Fight& f);

struct LivingCounts {
    int32_t camp1 = 0, camp2 = 0, own = 0, others = 0;
};
// Living fighters of the display list per camp; nothing is counted in the kinds 5, 7, 11,
// 13 and 15.
LivingCounts CountLivingByCamp(TJq_Fight& f);
// Side 1 holds exactly one counted fighter and it is of the local fighter's camp.
bool IsLocalFighterAlone(const TJq_Fight& f);
// One evaluation of the result. Answers the battle command that reports the result, 229
// (the local fighter alone) or 230, with 1000 already added to `Result`; 0 when nothing
// is to be reported now.
uint8_t EvaluateFightResult(TJq_Fight& f);

}  // namespace qc
