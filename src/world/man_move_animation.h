// How a character on the map has a martial-art move animation drawn on it: the pictures and
// the playback belong to the martial-arts catalogue, which installs its links when it
// starts. Without them the animation still runs out on time and nothing is drawn.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class Tqo_PlainPic;

class MoveAnimationLinks {
public:
    virtual ~MoveAnimationLinks() = default;
    // Starts or continues move `moveId` in the animation slot kept for `owner` and draws its
    // current frame at the screen point (x, y) into `target`.
    virtual void DrawMoveAnimation(int32_t moveId, int32_t owner, int32_t x, int32_t y, Tqo_PlainPic& target);
};
LinksSlot<MoveAnimationLinks>& MoveAnimationSlot();

}  // namespace qc
