// The pointer is drawn onto the finished frame only for the present: the pixels under its
// box are kept before it is drawn and written back after the present, so the back surface
// holds the frame without the pointer (what screenshots take) and no second 800x600
// surface or full-frame copy is needed for that.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/surface.h"
#include "ui/cursor_file.h"

namespace qc {

// The box `frame` covers with its hot spot at (x, y), clipped to `bounds`; empty when it
// lies outside.
platform::Rect CursorFrameBox(const CursorFrame& frame, int32_t x, int32_t y, const platform::Rect& bounds);

class SavedPixels {
public:
    // Keeps the pixels of `box` (clipped to the surface). A second Save replaces the first.
    void Save(const platform::Surface& surface, const platform::Rect& box);
    // Writes the kept pixels back to where they were taken, then forgets them; nothing
    // when none are kept.
    void Restore(platform::Surface& surface);
    const platform::Rect& Box() const { return box_; }

private:
    platform::Rect box_{};
    // Grown to the largest box kept so far (a cursor frame is at most kMaxCursorSide a side).
    std::unique_ptr<platform::Surface> kept_;
};

}  // namespace qc
