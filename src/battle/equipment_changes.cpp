#include "battle/equipment_changes.h"

#include "base/single_state.h"
#include "core/escort_robber_link.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/command_bar.h"
#include "world/equipment_hook.h"

namespace qc {
namespace {

constexpr uint16_t kSlowItem = 27173;

struct BattleSlowItemInstances {
    SlowItemState State;
};

// The weapons whose command buttons differ (the sect-command weapons).
bool RebuildsCommandButtons(uint16_t id) {
    struct Span {
        uint16_t lo, hi;
    };
    static constexpr Span kSpans[] = {{11180, 11184}, {12181, 12185}, {13105, 13109}, {14095, 14099},
                                      {15119, 15123}, {15901, 15906}, {18120, 18124}};
    for (const Span& s : kSpans)
        if (id >= s.lo && id <= s.hi) return true;
    return false;
}

TJq_Fight* SlowItemFight() { return Jq() ? Jq()->Fight() : nullptr; }

}  // namespace

SlowItemState& SlowItem() { return Instance<BattleSlowItemInstances>().State; }

void OnEquipmentChanged(uint16_t itemId, uint8_t mode) {
    SlowItemState& s = SlowItem();
    TJq_Fight* f = SlowItemFight();
    if (mode == 0) {
        // A second put-on while worn keeps the first remembered range: halving again would
        // lose the range the take-off gives back.
        if (itemId == kSlowItem && s.Worn == 0) {
            s.Worn = 1;
            if (f != nullptr) {
                uint8_t& range = f->S1(0).MoveRange;
                s.RememberedRange = range;
                if (range > 1) range = static_cast<uint8_t>(range / 2);
            }
        }
        if (f != nullptr && RebuildsCommandButtons(itemId)) InitFightCommandButtons(*f);
    } else if (mode == 1 && itemId == kSlowItem) {
        s.Worn = 0;
        // Nothing remembered (put on before the battle): the range is left, never zeroed.
        if (f != nullptr && s.RememberedRange != 0) f->S1(0).MoveRange = s.RememberedRange;
        s.RememberedRange = 0;
    }
}

void InstallEquipmentChanges() {
    OwnEquipmentHook() = OnEquipmentChanged;
    // The escort-robber mark lands on the running battle only.
    EscortRobberMark() = [] {
        if (TJq_Fight* f = SlowItemFight()) f->EscortRobbery = 1;
    };
}

}  // namespace qc
