// Drawing pictures straight onto a display surface: the surface is locked, its pixels are
// lent to a picture view for the drawing and the lock is given back, also when the drawing
// throws. A surface that will not lock (lost, or locked already) draws nothing.
#pragma once

#include "engine/picture/plain_pic.h"
#include "platform/surface.h"

namespace qc {

template <typename Draw>
bool DrawOnLockedSurface(platform::Surface& target, Draw&& draw) {
    platform::LockedPixels px;
    if (!target.Lock(px)) return false;
    Tqo_PlainPic view;
    view.AttachPixels(px.pixels, px.width, px.height, px.pitch);
    try {
        draw(view);
    } catch (...) {
        target.Unlock();
        throw;
    }
    target.Unlock();
    return true;
}

}  // namespace qc
