/*
 * Lets code outside the battle set state bytes and status words on side-1 fighters, which it names
 * by character id. Each call fetches the current fight record and does nothing when there is none;
 * the two calls that set a fighter by id then look up its slot and ignore an id that is not
 * present. State bytes live in the fight server's state and status words in the fight record
 * itself, and only the state-byte calls are refused in contest battles.
 */
#include "battle/fighter_flag_link.h"

#include <algorithm>

#include "base/errors.h"
#include "base/single_state.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "core/fighter_flag_link.h"

namespace qc {

namespace {

// The side-1 slot of the first present fighter with the character id; -1 when none.
int32_t FlaggedFighterSlot(TJq_Fight& f, int32_t characterId) {
    // The count is capped at the slot array's size, so a larger Side1Count cannot index past it.
    const int32_t n = std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots);
    for (int32_t s = 0; s < n; ++s)
        if (f.S1(s).Present != 0 && f.S1(s).CharId == characterId) return s;
    return -1;
}

// The contest battles keep their fighters' state bytes: they only say so (true).
bool ContestRefuses(const TJq_Fight& f) {
    const char* refusal = f.FightKind == 6 || f.FightKind == 18 ? "武林大会,无法使用"
                          : f.FightKind == 10                   ? "门派比武,无法使用"
                          : f.FightKind == 32                   ? "模拟比武,无法使用"
                                                                : nullptr;
    // A null text means an ordinary battle: nothing is logged and the caller goes on.
    if (refusal == nullptr) return false;
    Context().MessageLog().AddNote(refusal, 0);
    return true;
}

class BattleFighterFlags final : public FighterFlagLink {
public:
    void SetFighterStateById(int32_t characterId, uint8_t value) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr || ContestRefuses(*f)) return;
        const int32_t s = FlaggedFighterSlot(*f, characterId);
        // A value of 2 is stored as 0; state 2 is reached only through AdvanceFighterStates.
        if (s >= 0) FightServer(*f).S1(s).StateA = value == 2 ? 0 : value;
    }
    void AdvanceFighterStates() override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr || ContestRefuses(*f)) return;
        const int32_t n = std::min<int32_t>(f->Side1Count, TJq_Fight::kSideSlots);
        for (int32_t s = 0; s < n; ++s) {
            // Only 1 moves on, to 2; a second call leaves that 2 alone.
            uint8_t& state = FightServer(*f).S1(s).StateA;
            if (f->S1(s).Present != 0 && state == 1) state = 2;
        }
    }
    void SetFighterFlagById(int32_t characterId, uint8_t value, int32_t place) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr) return;
        const int32_t s = FlaggedFighterSlot(*f, characterId);
        if (s < 0) return;
        auto& words = f->S1(s).Status;
        // The place is checked only once the fighter is found, so an unknown id returns quietly
        // whatever the place.
        if (place < 0 || place >= static_cast<int32_t>(words.size())) throw RangeError("fighter flag place");
        words[static_cast<size_t>(place)] = value == 1 ? 1 : 0;
    }
};

struct BattleFighterFlagInstances {
    BattleFighterFlags Link;
};

}  // namespace

void InstallFighterFlagLink() { FighterFlagLinks().Set(&Instance<BattleFighterFlagInstances>().Link); }

}  // namespace qc
