// What the companion and record messages ask of the running battle: the own mercenary's
// new setting and the gain label that rises above a fighter. The battle installs the
// links; without a running battle they do nothing.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

class CompanionBattleLink {
public:
    virtual ~CompanionBattleLink() = default;
    // The own mercenary fighting beside the local fighter takes the new action mode.
    virtual void SetMercenaryActionMode(uint8_t mode);
    // "+" and the text rise above the player fighter with that id, from now on.
    virtual void ShowGainRise(int32_t fighterId, const ByteString& text);
};

LinksSlot<CompanionBattleLink>& CompanionBattleLinks();

}  // namespace qc
