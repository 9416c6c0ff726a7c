// Marks the server sets on a character that reach its fighter in the running battle (the
// master and apprentice messages' character state flags, the personal message's match
// restriction). The battle installs these links;
// without a battle record they do nothing.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class FighterFlagLink {
public:
    virtual ~FighterFlagLink() = default;
    // The state byte of the first present side-1 fighter with the character id becomes
    // `value` (2 is stored as 0); contests that forbid it only get their note.
    virtual void SetFighterStateById(int32_t characterId, uint8_t value);
    // Flag word `place` (0 to 27) of that fighter becomes 1 for value 1, else 0.
    virtual void SetFighterFlagById(int32_t characterId, uint8_t value, int32_t place);
    // Every present side-1 fighter whose state byte is 1 gets 2 (the server's match
    // restriction); contests that forbid it only get their note.
    virtual void AdvanceFighterStates();
};

LinksSlot<FighterFlagLink>& FighterFlagLinks();

}  // namespace qc
