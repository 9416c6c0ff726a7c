// The label of the cart or boat under the mouse, which the scene's overlay draws over the
// map; the transport subsystem installs the real links.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class CartLabelLinks {
public:
    virtual ~CartLabelLinks() = default;
    // Draws the label of the cart under the mouse (a screen point), if there is one.
    virtual void DrawHoveredLabel(int32_t mouseX, int32_t mouseY, int32_t cameraX, int32_t cameraY) {
        (void)mouseX, (void)mouseY, (void)cameraX, (void)cameraY;
    }
};
LinksSlot<CartLabelLinks>& CartLabelSlot();

}  // namespace qc
