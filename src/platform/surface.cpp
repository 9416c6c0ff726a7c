/*
 * Keeps 16-bit pixel blocks in memory and draws between them by clipping first and then copying
 * rows. Locks, fills and blits start with the Usable test, so a surface that is lost or locked
 * refuses them until Restore or Unlock. Drawing that clips away entirely still counts as success;
 * false means that a surface could not be used. Source and target may be the same surface, in
 * which case the pixels are read from a temporary copy. A finished back surface goes to the
 * display through PresentSurface.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "platform/display.h"
#include "platform/pixel_rows.h"

namespace qc::platform {

Rect IntersectRect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
           std::min(a.Bottom, b.Bottom)};
    // Rectangles that miss each other would give crossed edges, such as Left 10 and Right 5; they
    // become all zeros instead.
    if (r.IsEmpty()) return Rect{};
    return r;
}

Surface::Surface(int32_t width, int32_t height) {
    // Checked before any arithmetic: at the largest size, 16,384 x 16,384 x 2 is 536,870,912
    // bytes, which still fits in int32.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) throw RangeError();
    width_ = width;
    height_ = height;
    pitch_ = width * 2;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A surface without area still gets one element, so its pixel pointer is not null. The
    // trailing parentheses clear the pixels to 0.
    pixels_.reset(new uint16_t[count == 0 ? 1 : count]());
}

Surface::~Surface() = default;

bool Surface::Lock(LockedPixels& out) {
    if (!Usable()) {
        out = LockedPixels{};
        return false;
    }
    locked_ = true;
    out = LockedPixels{pixels_.get(), pitch_, width_, height_};
    return true;
}

void Surface::Unlock() { locked_ = false; }

bool Surface::Restore() {
    // A locked surface has to be unlocked first. On one that is not lost this simply succeeds.
    if (locked_) return false;
    lost_ = false;
    return true;
}

bool Surface::Fill(uint16_t colour) { return FillRect(Bounds(), colour); }

bool Surface::FillRect(const Rect& r, uint16_t colour) {
    if (!Usable()) return false;
    const Rect c = IntersectRect(r, Bounds());
    if (c.IsEmpty()) return true;
    // The pitch is in bytes and the row helpers count in pixels, hence the division by 2.
    FillRows(Row(c.Top) + c.Left, pitch_ / 2, static_cast<int32_t>(c.Width()), static_cast<int32_t>(c.Height()),
             colour);
    return true;
}

namespace {

// Copies the source part into a packed block of stride w before writing, so overlapping areas
// cannot feed already drawn pixels back into the result. The caller has clipped both sides.
[[gnu::noinline, gnu::cold]] void BlitThroughCopy(const uint16_t* src, int64_t srcStride, uint16_t* dst,
                                                  int64_t dstStride, int32_t w, int32_t h, bool keyed, uint16_t key) {
    std::vector<uint16_t> copy(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t j = 0; j < h; ++j)
        std::memcpy(&copy[static_cast<size_t>(j) * w], src + j * srcStride, static_cast<size_t>(w) * 2);
    if (keyed) {
        CopyKeyedRows(copy.data(), w, dst, dstStride, w, h, key);
    } else {
        for (int32_t j = 0; j < h; ++j)
            std::memcpy(dst + j * dstStride, &copy[static_cast<size_t>(j) * w], static_cast<size_t>(w) * 2);
    }
}

}  // namespace

bool Surface::Blit(int32_t x, int32_t y, const Surface& src, const Rect* srcRect, bool transparent) {
    if (!Usable() || !src.Usable()) return false;
    // Clip the source rectangle to the source: never read outside it.
    Rect s = srcRect != nullptr ? IntersectRect(*srcRect, src.Bounds()) : src.Bounds();
    if (s.IsEmpty()) return true;
    // Where the clipped rectangle lands, in 64 bits (x + offset cannot overflow there).
    const int64_t baseX = int64_t{x} + (srcRect != nullptr ? s.Left - int64_t{srcRect->Left} : 0);
    // Clipping the source's top moves the landing row by the same amount: with y = 10 and
    // srcRect->Top = -5, s.Top is 0 and the drawing starts at row 15.
    const int64_t baseY = int64_t{y} + (srcRect != nullptr ? s.Top - int64_t{srcRect->Top} : 0);
    // Clip against this surface.
    const int64_t dl = std::max<int64_t>(baseX, 0);
    const int64_t dt = std::max<int64_t>(baseY, 0);
    const int64_t dr = std::min<int64_t>(baseX + s.Width(), width_);
    const int64_t db = std::min<int64_t>(baseY + s.Height(), height_);
    if (dr <= dl || db <= dt) return true;
    // What was cut off at the left or top of the target is skipped in the source too: baseX = -3
    // gives dl = 0, so reading starts 3 pixels into s.
    const int32_t sx = static_cast<int32_t>(s.Left + (dl - baseX));
    const int32_t sy = static_cast<int32_t>(s.Top + (dt - baseY));
    const int32_t w = static_cast<int32_t>(dr - dl);
    const int32_t h = static_cast<int32_t>(db - dt);

    uint16_t* dstBase = Row(static_cast<int32_t>(dt)) + dl;
    const int64_t dstStride = pitch_ / 2;
    // Without a key on the source a transparent blit is a plain copy.
    const bool keyed = transparent && src.hasColorKey_;
    // A blit of a surface onto itself goes through a copy of the source part; that copy
    // lives outside this path, which runs once per glyph and sprite.
    if (&src == this) {
        BlitThroughCopy(src.Row(sy) + sx, src.pitch_ / 2, dstBase, dstStride, w, h, keyed, src.colorKey_);
        return true;
    }
    const uint16_t* srcBase = src.Row(sy) + sx;
    const int64_t srcStride = src.pitch_ / 2;
    if (keyed) {
        CopyKeyedRows(srcBase, srcStride, dstBase, dstStride, w, h, src.colorKey_);
    } else {
        CopyRows(srcBase, srcStride, dstBase, dstStride, w, h);
    }
    return true;
}

bool Surface::StretchBlit(const Rect& dstRect, const Surface& src, const Rect& srcRect, bool transparent) {
    if (!Usable() || !src.Usable()) return false;
    const Rect s = IntersectRect(srcRect, src.Bounds());
    if (s.IsEmpty() || dstRect.IsEmpty()) return true;
    const Rect d = IntersectRect(dstRect, Bounds());
    if (d.IsEmpty()) return true;
    // The scale comes from the whole dstRect, not from its visible part, so a stretch that is
    // partly off the surface keeps its proportions. The source side uses the clipped rectangle.
    const int64_t dw = dstRect.Width(), dh = dstRect.Height();
    const int64_t sw = s.Width(), sh = s.Height();
    const bool keyed = transparent && src.hasColorKey_;
    std::vector<uint16_t> copy;  // a stretch of a surface onto itself reads a copy
    const Surface* from = &src;
    if (&src == this) {
        // The whole surface is copied, so source rows keep their numbers and width_ is the stride.
        copy.assign(pixels_.get(), pixels_.get() + static_cast<size_t>(width_) * height_);
    }
    for (int32_t y = d.Top; y < d.Bottom; ++y) {
        const int64_t j = y - int64_t{dstRect.Top};
        // Rounds down to the source row: stretching 2 rows to 4 gives rows 0, 0, 1, 1. Since j is
        // below dh, the result stays inside s. Columns work the same way.
        const int32_t sy = static_cast<int32_t>(s.Top + j * sh / dh);
        const uint16_t* srow = copy.empty() ? from->Row(sy) : copy.data() + static_cast<size_t>(sy) * width_;
        uint16_t* drow = Row(y);
        for (int32_t x = d.Left; x < d.Right; ++x) {
            const int64_t i = x - int64_t{dstRect.Left};
            const uint16_t p = srow[s.Left + i * sw / dw];
            if (keyed && p == src.colorKey_) continue;
            drow[x] = p;
        }
    }
    return true;
}

// Ignores the lost and locked states. A 0 may be a real pixel as well as a position outside.
uint16_t Surface::PixelAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Row(y)[x];
}

void Surface::SetPixel(int32_t x, int32_t y, uint16_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(y)[x] = value;
}

bool PresentSurface(Display& display, const Surface& back) {
    // Present receives only a pointer and a pitch, so the size has to be checked here.
    if (back.Width() != Display::kWidth || back.Height() != Display::kHeight) return false;
    display.Present(back.Data(), back.PitchBytes());
    return true;
}

}  // namespace qc::platform
