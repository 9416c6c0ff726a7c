// The figures of a hero-role battle: when the server changes a player's hero role during
// such a battle, the battle's display entries of that player take the own character's
// role figure. The feature handlers reach the battle record through this link, which the
// battle installs.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class HeroRoleFigureLink {
public:
    virtual ~HeroRoleFigureLink() = default;
    // Every display entry among the battle's entries in use whose fighter id is
    // `playerId` gets `figure` as its figure word.
    virtual void SetDisplayFigures(int32_t playerId, uint16_t figure);
};

LinksSlot<HeroRoleFigureLink>& HeroRoleFigureLinks();

}  // namespace qc
