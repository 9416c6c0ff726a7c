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

// Calls `visit` for the units in use, 0 .. count - 1, until it answers true. A count past
// the 250 units raises at unit 250 (checked access).
template <typename Visit>
void ForEachUnitInUse(FightServerState& s, Visit visit) {
    for (int32_t i = 0; i < s.UnitCount; ++i) {
        EventBattleUnit& u = s.Unit(i);
        if (u.InUse != 0 && visit(u)) return;
    }
}

class BattleEventUnits final : public BattleUnitLinks {
public:
    bool HasBattleRecord() override { return Context().Battle().FightRecord() != nullptr; }

    void SetUnitStatus(const BattleUnitStatus& r) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        const size_t k = UnitStatusIndex(r.Status);
        FightServerState& s = FightServer(*f);
        ForEachUnitInUse(s, [&](EventBattleUnit& u) {
            if (u.OwnerId != r.OwnerId) return false;
            u.Status[k] = 1;
            if (r.OwnerId == Context().OwnCharacter().OwnId()) {
                InitFightCommandButtons(*f);
                s.OwnUnitStatus[k] = 1;
            }
            if (r.Status >= 3) u.A = r.A, u.B = r.B, u.C = r.C;
            return true;
        });
    }

    void SetUnitValueB(int32_t unitId, uint32_t value) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        ForEachUnitInUse(FightServer(*f), [&](EventBattleUnit& u) {
            if (u.UnitId != unitId) return false;
            if (value < u.B) u.Changed = 0, u.LastDecrease = u.B - value;
            u.B = value;
            return true;
        });
    }

    void PairUnits(int32_t firstId, int32_t secondId, uint32_t value) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        bool first = false, second = false;
        ForEachUnitInUse(FightServer(*f), [&](EventBattleUnit& u) {
            if (!first && u.UnitId == firstId) {
                u.Paired = 1;
                first = true;
            } else if (!second && u.UnitId == secondId) {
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
        ForEachUnitInUse(s, [&](EventBattleUnit& u) {
            if (u.OwnerId != ownerId) return false;
            u.Status[k] = 0;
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
        ForEachUnitInUse(FightServer(*f), [&](EventBattleUnit& u) {
            if (u.UnitId != unitId) return false;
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
