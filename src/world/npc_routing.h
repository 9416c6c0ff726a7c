// The NPCs as mouse targets: a left press on the NPC under the mouse is its click (the
// world objects' input layer asks it after the ground items).
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class Tqo_Element;

// The press on a hovered object: true when it was an NPC of the table (clicked, or
// refused while the scene is busy or the own character stunned).
bool PressNpc(Tqo_Element* hovered);

// The NPC click on the campaign server's two maps (15044, 15049) while the link runs in
// cross-server mode: it takes the place of the NPC's talk. The events install the
// campaign list and the tournament query behind it; until then it logs `not built`.
class CrossServerNpcLinks {
public:
    virtual ~CrossServerNpcLinks() = default;
    virtual void ClickCrossServerNpc(uint16_t npcId);
};
LinksSlot<CrossServerNpcLinks>& CrossServerNpcSlot();

// Whether an NPC click on `mapId` goes to the cross-server click (the link's mode and the
// own character's map).
bool IsCrossServerNpcMap(int32_t mapId);

}  // namespace qc
