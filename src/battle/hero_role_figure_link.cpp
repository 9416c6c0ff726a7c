/*
 * Copies a player's new figure code into the battle record's display slots, through a link object
 * that InstallHeroRoleFigureLink registers with the core.
 */
#include "battle/hero_role_figure_link.h"

#include <algorithm>

#include "base/single_state.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "core/hero_role_figure_link.h"

namespace qc {

namespace {

class BattleHeroRoleFigures final : public HeroRoleFigureLink {
public:
    void SetDisplayFigures(int32_t playerId, uint16_t figure) override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr || playerId == 0) return;
        const int32_t n = std::min<int32_t>(f->ActiveSlots, TJq_Fight::kDisplaySlots);
        // The scan goes on after a match, so every active slot with this fighter id gets the code,
        // and without a match nothing changes.
        for (int32_t i = 0; i < n; ++i)
            if (f->Display(i).FighterId == playerId) f->Display(i).FigureCode = static_cast<int16_t>(figure);
    }
};

struct BattleHeroRoleFigureInstances {
    BattleHeroRoleFigures Link;
};

}  // namespace

void InstallHeroRoleFigureLink() { HeroRoleFigureLinks().Set(&Instance<BattleHeroRoleFigureInstances>().Link); }

}  // namespace qc
