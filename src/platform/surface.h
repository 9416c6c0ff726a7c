// 16-bit memory surfaces: our stand-in for the DirectDraw surfaces the game draws on.
// A surface is a block of RGB565 (or RGB555 on a 15-bit display) pixels with a pitch, an
// optional colour key, lock/unlock, clipped blits and fills, and a lost/restore state.
// The 800x600 back surface is one of them; Present hands it to the display.
#pragma once

#include <cstdint>
#include <memory>

namespace qc::platform {

class Display;

// A rectangle in pixels; Right and Bottom are exclusive.
struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    // Width and height in 64 bits so that no rectangle overflows them.
    constexpr int64_t Width() const { return int64_t{Right} - Left; }
    constexpr int64_t Height() const { return int64_t{Bottom} - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The intersection of two rectangles; empty (all zero) when they do not overlap.
Rect IntersectRect(const Rect& a, const Rect& b);

// What Lock gives: the first pixel, the pitch in bytes and the size.
struct LockedPixels {
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class Surface {
public:
    static constexpr int32_t kBackWidth = 800;
    static constexpr int32_t kBackHeight = 600;
    // Surfaces larger than this are refused (a range error): far above anything the game
    // makes, and it keeps every byte count inside int32.
    static constexpr int32_t kMaxSide = 16384;

    // A surface of width x height pixels, cleared to 0, pitch 2 x width. Negative or
    // oversized sides raise a range error.
    Surface(int32_t width, int32_t height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t PitchBytes() const { return pitch_; }
    Rect Bounds() const { return Rect{0, 0, width_, height_}; }

    // The source colour key used by transparent blits from this surface.
    void SetColorKey(uint16_t key) { colorKey_ = key; hasColorKey_ = true; }
    void ClearColorKey() { hasColorKey_ = false; colorKey_ = 0; }
    bool HasColorKey() const { return hasColorKey_; }
    uint16_t ColorKey() const { return colorKey_; }

    // Gives the pixel memory until Unlock. Fails (false, `out` cleared) when the surface is
    // lost or already locked, as DirectDraw's lock does.
    bool Lock(LockedPixels& out);
    void Unlock();
    bool IsLocked() const { return locked_; }

    // A lost surface refuses locks, blits and fills until it is restored. Memory surfaces
    // are only lost when a test or the display says so; Restore keeps the pixels.
    bool IsLost() const { return lost_; }
    void MarkLost() { lost_ = true; }
    bool Restore();

    // Fills the whole surface or the part of `r` inside it. False when lost or locked.
    bool Fill(uint16_t colour);
    bool FillRect(const Rect& r, uint16_t colour);

    // Draws `srcRect` of `src` (the whole source when null) with its top-left at (x, y).
    // The source rectangle is clipped to the source and the result to this surface; with
    // `transparent` set and a colour key on the source, key pixels are skipped. False when
    // either surface is lost or locked; an empty result draws nothing and returns true.
    bool Blit(int32_t x, int32_t y, const Surface& src, const Rect* srcRect, bool transparent);

    // Nearest-neighbour stretch of `srcRect` of `src` into `dstRect` of this surface,
    // clipped to this surface; source pixels are taken only from inside the source.
    bool StretchBlit(const Rect& dstRect, const Surface& src, const Rect& srcRect, bool transparent);

    // Direct read access for presenting and tests (valid whatever the lock state).
    const uint16_t* Data() const { return pixels_.get(); }
    // The pixel at (x, y); 0 outside the surface.
    uint16_t PixelAt(int32_t x, int32_t y) const;
    // Sets one pixel; nothing outside the surface. For tests and small fixtures.
    void SetPixel(int32_t x, int32_t y, uint16_t value);

private:
    uint16_t* Row(int32_t y) { return pixels_.get() + static_cast<int64_t>(y) * (pitch_ / 2); }
    const uint16_t* Row(int32_t y) const { return pixels_.get() + static_cast<int64_t>(y) * (pitch_ / 2); }
    bool Usable() const { return !lost_ && !locked_; }

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t pitch_ = 0;
    std::unique_ptr<uint16_t[]> pixels_;
    bool hasColorKey_ = false;
    uint16_t colorKey_ = 0;
    bool locked_ = false;
    bool lost_ = false;
};

// Shows an 800x600 surface (the back surface) on the display: the flip.
// A surface of another size is not shown; false then.
bool PresentSurface(Display& display, const Surface& back);

}  // namespace qc::platform
