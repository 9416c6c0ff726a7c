// The NPCs as mouse targets: a left press on the NPC under the mouse is its click (the
// world objects' input layer asks it after the ground items).
#pragma once

namespace qc {

class Tqo_Element;

// The press on a hovered object: true when it was an NPC of the table (clicked, or
// refused while the scene is busy or the own character stunned).
bool PressNpc(Tqo_Element* hovered);

}  // namespace qc
