/*
 * Writes the values of the server events' unit messages into the running battle. A call that
 * changes a unit fetches the battle record anew, does nothing when there is none, and walks the
 * side-2 fighters in use to find its target by owner id or fighter id. The fighter itself is only
 * read: what changes is the event unit of the same slot. The own character's status flags have a
 * second copy in the battle's server state, and setting one rebuilds the command buttons.
 */
#include "battle/event_unit_link.h"

#include "base/errors.h"
#include "base/single_state.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/command_bar.h"
#include "core/battle_unit_link.h"
#include "core/client_context.h"

namespace qc {

namespace {

// Status flags are numbered 1..4; another number ends the message (a RangeError).
size_t UnitStatusIndex(uint8_t status) {
    if (status < 1 || status > 4) throw RangeError("battle unit status " + std::to_string(status));
    return static_cast<size_t>(status - 1);
}

// The units are the side-2 fighters (their slot, id, owner and in-use flag come with the
// battle and its unit messages); the events' values sit beside them by slot. Calls
// `visit` for the fighters in use, slots 0 .. side-2 count - 1, until it answers true.
template <typename Visit>
void ForEachUnitInUse(TJq_Fight& f, Visit visit) {
    FightServerState& s = FightServer(f);
    for (int32_t i = 0; i < f.Side2Count; ++i) {
        const Human& h = f.S2(i);
        if (h.Present != 0 && visit(h, s.Unit(i))) return;
    }
}

class BattleEventUnits final : public BattleUnitLinks {
public:
    bool HasBattleRecord() override { return Context().Battle().FightRecord() != nullptr; }

    void SetUnitStatus(const BattleUnitStatus& r) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        // The record test comes first, so a status message outside a battle is dropped quietly. In
        // a battle, status 0 or 5 throws here, before a unit has changed.
        const size_t k = UnitStatusIndex(r.Status);
        FightServerState& s = FightServer(*f);
        ForEachUnitInUse(*f, [&](const Human& h, EventBattleUnit& u) {
            if (h.OwnerId != r.OwnerId) return false;
            u.Status[k] = 1;
            if (r.OwnerId == Context().OwnCharacter().OwnId()) {
                InitFightCommandButtons(*f);
                s.OwnUnitStatus[k] = 1;
            }
            // Only statuses 3 and 4 bring the three values; 1 and 2 leave the unit's earlier ones
            // standing.
            if (r.Status >= 3) u.A = r.A, u.B = r.B, u.C = r.C;
            return true;
        });
    }

    void SetUnitValueB(int32_t unitId, uint32_t value) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        ForEachUnitInUse(*f, [&](const Human& h, EventBattleUnit& u) {
            if (h.FighterId != unitId) return false;
            // The fall is measured before B is overwritten: from 500 to 420 gives a LastDecrease
            // of 80. An equal or higher value leaves LastDecrease and Changed alone.
            if (value < u.B) u.Changed = 0, u.LastDecrease = u.B - value;
            u.B = value;
            return true;
        });
    }

    void PairUnits(int32_t firstId, int32_t secondId, uint32_t value) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        // One walk finds both units in either slot order and ends once both are marked. If one id
        // is not in use, the other unit is still marked.
        bool first = false, second = false;
        ForEachUnitInUse(*f, [&](const Human& h, EventBattleUnit& u) {
            if (!first && h.FighterId == firstId) {
                u.Paired = 1;
                first = true;
            } else if (!second && h.FighterId == secondId) {
                u.Paired = 1;
                u.PairValue = value;
                second = true;
            }
            return first && second;
        });
    }

    void ClearUnitStatus(int32_t ownerId, uint8_t status, uint8_t mode) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        const size_t k = UnitStatusIndex(status);
        FightServerState& s = FightServer(*f);
        ForEachUnitInUse(*f, [&](const Human& h, EventBattleUnit& u) {
            if (h.OwnerId != ownerId) return false;
            u.Status[k] = 0;
            // Mode 1 also clears the own copy, mode 2 zeroes A and B but leaves C, and other modes
            // clear the unit's flag alone.
            if (mode == 1 && ownerId == Context().OwnCharacter().OwnId()) {
                s.OwnUnitStatus[k] = 0;
                InitFightCommandButtons(*f);
            } else if (mode == 2) {
                u.A = 0, u.B = 0;
            }
            return true;
        });
    }

    void SetUnitDisplayByte(int32_t unitId, uint8_t value) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        ForEachUnitInUse(*f, [&](const Human& h, EventBattleUnit& u) {
            if (h.FighterId != unitId) return false;
            u.Display = value;
            return true;
        });
    }

    void SetBattleByte(uint8_t value) override {
        if (TJq_Fight* f = Context().Battle().FightRecord()) FightServer(*f).BattleByte = value;
    }
};

struct BattleEventUnitInstances {
    BattleEventUnits Link;
};

}  // namespace

void InstallEventUnitLink() { BattleUnitSlot().Set(&Instance<BattleEventUnitInstances>().Link); }

}  // namespace qc
