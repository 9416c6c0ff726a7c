// What the scene asks of the ships when it draws the own ship's deck: the sailing state
// that chooses the deck's fittings. The sea subsystem installs the real links.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

class SceneSeaLinks {
public:
    virtual ~SceneSeaLinks() = default;
    // The ship control window's sailing state; 0 without the window.
    virtual int32_t DeckSailState() {
        return 0;
    }
};
inline LinksSlot<SceneSeaLinks>& SceneSeaSlot() {
    static LinksSlot<SceneSeaLinks> slot;
    return slot;
}

// The variant a deck element is drawn in (0, 1 or 6), -1 when hidden, by its name's number
// modulo 1000 and the sailing state; a name that is no number is drawn plainly.
int32_t DeckElementVariant(const ByteString& name, int32_t sailState);

}  // namespace qc
