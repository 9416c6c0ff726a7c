// What a left click on a world item object does, by its kind: roasting at a campfire,
// hanging the typed wish on the wish tree, using the armed item on a sand castle, and
// working in (or, for its owner, asking for the workers of) a resource area. The objects
// reach it as the menu handler's hovered element, from the mouse-down router when no pick
// is armed and from the cursor's pick click of the wish and work cursors.
#pragma once

#include <cstdint>

namespace qc {

class ClientContext;
class TMav_ItemNpc;

// The click at the menu handler's stored mouse point (screen coordinates).
void ClickItemNpc(TMav_ItemNpc& object, int32_t mouseX, int32_t mouseY);

// The input layer of the world item objects (stall signs are left to their own owner).
void InstallItemNpcClicks(ClientContext& context);

}  // namespace qc
