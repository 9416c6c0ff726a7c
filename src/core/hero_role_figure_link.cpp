/*
 * Keeps the link's slot in one shared instance and supplies a default that leaves every display
 * figure unchanged.
 */
#include "core/hero_role_figure_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreHeroRoleFigureLinkInstances {
    LinksSlot<HeroRoleFigureLink> Slot;
};

LinksSlot<HeroRoleFigureLink>& HeroRoleFigureLinks() { return Instance<CoreHeroRoleFigureLinkInstances>().Slot; }

void HeroRoleFigureLink::SetDisplayFigures(int32_t, uint16_t) {
}

}  // namespace qc
