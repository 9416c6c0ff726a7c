// The battle view's offset as an end-to-end test reads it off a dumped frame.
#pragma once

#include "demo_battle.h"
#include "support/client_run.h"
#include "support/png_reader.h"

namespace qc::test {

// The demo battle ground's element has its right edge at map x kGroundX + kGroundW - 1,
// shown at that minus the fight area's left plus ViewX; its bottom edge likewise. Several
// rows and columns are read, so that a fighter standing on one of them does not matter.
// `groundX`, `groundY`: the element's top-left corner on the map; `areaLeft`, `areaTop`:
// the fight area's (the arena's by default).
inline bool BattleViewOffset(const PngImage& img, int& viewX, int& viewY, int groundX = demo::DemoBattle::kGroundX,
                             int groundY = demo::DemoBattle::kGroundY, int areaLeft = demo::DemoBattle::kAreaLeft,
                             int areaTop = demo::DemoBattle::kAreaTop) {
    using B = demo::DemoBattle;
    const FrameRgb ground = FrameColour(B::kGroundColour);
    int right = -1, bottom = -1;
    for (int y = 0; y < int(img.height); y += 7)
        for (int x = int(img.width) - 1; x > right; --x)
            if (FramePixel(img, x, y) == ground) right = x;
    for (int x = 0; x < int(img.width); x += 7)
        for (int y = int(img.height) - 1; y > bottom; --y)
            if (FramePixel(img, x, y) == ground) bottom = y;
    if (right < 0 || bottom < 0) return false;
    viewX = right - (groundX + B::kGroundW - 1 - areaLeft);
    viewY = bottom - (groundY + B::kGroundH - 1 - areaTop);
    return true;
}

}  // namespace qc::test
