// The battle service's poison mines: the server lays and lifts them on the running
// battle's cells (code 183) and names who stepped on one.
#include <algorithm>

#include "battle/battle_module.h"
#include "battle/record/jq_fight.h"

namespace qc {

void JqBattleService::PlacePoisonMine(uint16_t mine, uint8_t i, uint8_t j) {
    TJq_Fight* f = FightRecord();
    if (f == nullptr) return;
    // The owner word is the own side: the camp of the local fighter (side-1 slot 0).
    f->Mines.Place(i, j, mine, f->S1(0).Camp);
}

void JqBattleService::RemovePoisonMine(uint8_t i, uint8_t j) {
    if (TJq_Fight* f = FightRecord()) f->Mines.Remove(i, j);
}

void JqBattleService::MarkPoisonMinesChanged() {
    if (TJq_Fight* f = FightRecord()) f->Mines.Changed = 1;
}

void JqBattleService::MarkMineHit(int32_t characterId) {
    TJq_Fight* f = FightRecord();
    if (f == nullptr) return;
    const int32_t n = std::min<int32_t>(f->Side1Count, TJq_Fight::kSideSlots);
    for (int32_t s = 0; s < n; ++s) {
        if (f->S1(s).CharId != characterId) continue;
        f->Mines.MarkHit(s);
        return;
    }
}

}  // namespace qc
