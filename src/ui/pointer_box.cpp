#include "ui/pointer_box.h"

#include <algorithm>

namespace qc {

platform::Rect CursorFrameBox(const CursorFrame& frame, int32_t x, int32_t y, const platform::Rect& bounds) {
    // In 64 bits: a hot spot far from the mouse must not wrap the box around.
    const int64_t left = int64_t{x} - frame.HotX, top = int64_t{y} - frame.HotY;
    const int64_t right = left + frame.Width, bottom = top + frame.Height;
    const auto clamp = [](int64_t v, int32_t lo, int32_t hi) {
        return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
    };
    const platform::Rect box{clamp(left, bounds.Left, bounds.Right), clamp(top, bounds.Top, bounds.Bottom),
                             clamp(right, bounds.Left, bounds.Right), clamp(bottom, bounds.Top, bounds.Bottom)};
    return box.IsEmpty() ? platform::Rect{} : box;
}

void SavedPixels::Save(const platform::Surface& surface, const platform::Rect& box) {
    box_ = platform::IntersectRect(box, surface.Bounds());
    if (box_.IsEmpty()) {
        box_ = {};
        return;
    }
    const auto w = static_cast<int32_t>(box_.Width()), h = static_cast<int32_t>(box_.Height());
    if (!kept_ || kept_->Width() < w || kept_->Height() < h)
        kept_ = std::make_unique<platform::Surface>(std::max(w, kept_ ? kept_->Width() : 0),
                                                    std::max(h, kept_ ? kept_->Height() : 0));
    // A lost or locked surface gives nothing to keep, and then nothing is written back.
    if (!kept_->Blit(0, 0, surface, &box_, false)) box_ = {};
}

void SavedPixels::Restore(platform::Surface& surface) {
    if (box_.IsEmpty()) return;
    // The box was clipped to the surface it was kept from; a smaller one given here gets
    // nothing rather than pixels at other places.
    if (platform::IntersectRect(box_, surface.Bounds()) == box_) {
        const platform::Rect part{0, 0, box_.Right - box_.Left, box_.Bottom - box_.Top};
        surface.Blit(box_.Left, box_.Top, *kept_, &part, false);
    }
    box_ = {};
}

}  // namespace qc
