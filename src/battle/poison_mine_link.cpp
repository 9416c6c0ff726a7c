/*
 * Passes mine events from the core's link on to the running battle's mine table. Each override
 * looks up the fight record afresh and does nothing without one, so calls that arrive outside a
 * battle are dropped.
 */
#include "battle/poison_mine_link.h"

#include <algorithm>

#include "base/single_state.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "core/poison_mine_link.h"

namespace qc {

namespace {

class BattlePoisonMines final : public PoisonMineLink {
public:
    void PlaceMine(uint16_t mine, uint8_t i, uint8_t j) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        // The owner word is the own side: the camp of the local fighter (side-1 slot 0).
        BattleMines().Place(i, j, mine, f->S1(0).Camp);
    }
    void RemoveMine(uint8_t i, uint8_t j) override {
        if (Context().Battle().FightRecord() != nullptr) BattleMines().Remove(i, j);
    }
    void MarkMinesChanged() override {
        if (Context().Battle().FightRecord() != nullptr) BattleMines().Changed = 1;
    }
    void MarkMineHit(int32_t characterId) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        // The count is capped at the slot capacity, so S1 is not asked for a slot past it; an id
        // found in no slot marks nothing.
        const int32_t n = std::min<int32_t>(f->Side1Count, TJq_Fight::kSideSlots);
        for (int32_t s = 0; s < n; ++s) {
            if (f->S1(s).CharId != characterId) continue;
            BattleMines().MarkHit(s);
            return;
        }
    }
};

struct BattlePoisonMineInstances {
    BattlePoisonMines Link;
};

}  // namespace

// The address handed over belongs to the single instance, not to a local that would end with this
// call.
void InstallPoisonMineLink() { PoisonMineLinks().Set(&Instance<BattlePoisonMineInstances>().Link); }

PoisonMines* RunningBattleMines() { return Context().Battle().FightRecord() != nullptr ? &BattleMines() : nullptr; }

}  // namespace qc
