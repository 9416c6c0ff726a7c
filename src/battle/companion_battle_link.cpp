/*
 * Gives the companion messages their way into the battle: one shared link object, handed to the
 * core's slot, passes a mercenary's new mode to the battle rules and starts a gain label over a
 * fighter from the current tick.
 */
#include "battle/companion_battle_link.h"

#include "base/game_tick.h"
#include "base/single_state.h"
#include "battle/jq_landing.h"
#include "battle/view/fight_overlays.h"
#include "core/client_context.h"
#include "core/companion_battle_link.h"

namespace qc {

namespace {

class BattleCompanionLinks final : public CompanionBattleLink {
public:
    void SetMercenaryActionMode(uint8_t mode) override { ApplyMercenaryAi(mode); }
    // The label belongs to the running battle; outside one nothing would draw it.
    void ShowGainRise(int32_t fighterId, const ByteString& text) override {
        if (Context().Battle().FightRecord() != nullptr) StartGainRise(fighterId, text, TickNow());
    }
};

struct BattleCompanionLinkInstances {
    BattleCompanionLinks Link;
};

}  // namespace

void InstallCompanionBattleLink() { CompanionBattleLinks().Set(&Instance<BattleCompanionLinkInstances>().Link); }

}  // namespace qc
