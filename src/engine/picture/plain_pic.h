// 16-bit pictures. Every picture is a block of RGB565 pixels held by a Tqo_MemSur; a
// Tqo_PlainPic is loaded raw, converted from 24-bit pixels or used as a drawing target.
// Every drawing operation is called on the destination picture, clips the source against
// it (and against the source's own bounds), picks the colour-key rule and hands the pixel
// work to the routines of blit16.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/surface.h"

namespace qc {

class Tqo_MrgFile;
class Tqo_Element;

using TRect = platform::Rect;

class Tqo_MemSur {
public:
    Tqo_MemSur() = default;
    virtual ~Tqo_MemSur();
    Tqo_MemSur(const Tqo_MemSur&) = delete;
    Tqo_MemSur& operator=(const Tqo_MemSur&) = delete;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Bytes from one row to the next.
    int32_t Pitch() const { return pitch_; }
    uint16_t* Pixels() { return pixels_; }
    const uint16_t* Pixels() const { return pixels_; }
    bool OwnsPixels() const { return owned_ != nullptr; }
    uint8_t KeyMask() const { return keyMask_; }
    uint16_t ColorKey() const { return colorKey_; }

    virtual void SetKeyMask(uint8_t mask) { keyMask_ = mask; }
    virtual void SetColorKey(uint16_t key) { colorKey_ = key; }
    // True when (x, y) lies outside the picture (or the picture has no pixels); otherwise
    // whether the pixel there equals `colour`. False thus means "a visible pixel".
    virtual bool IsPixelColor(int32_t x, int32_t y, uint16_t colour) const;
    // As IsPixelColor, but also true on the cells where x + y is even.
    virtual bool IsPixelColorCheckered(int32_t x, int32_t y, uint16_t colour) const;

    // The pixel at (x, y); 0 outside the picture or without pixels.
    uint16_t PixelAt(int32_t x, int32_t y) const;

    // Lets the picture show a block that someone else owns (sprite work buffers). The
    // block must hold `height` rows of `pitchBytes` bytes (pitchBytes >= 2 x width) and stay
    // alive while attached. Frees an owned block first.
    void AttachPixels(uint16_t* pixels, int32_t width, int32_t height, int32_t pitchBytes);

protected:
    // Frees the old owned block and allocates width x height x 2 + 8 bytes (cleared),
    // Pitch = 2 x width. Sizes are checked: negative or too large raise errors before
    // anything changes.
    uint16_t* AllocBlock(int32_t width, int32_t height);
    void FreeBlock();

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t pitch_ = 0;
    uint16_t* pixels_ = nullptr;
    std::unique_ptr<uint16_t[]> owned_;
    uint8_t keyMask_ = 0;
    uint16_t colorKey_ = 0;
};

class Tqo_PlainPic : public Tqo_MemSur {
public:
    Tqo_PlainPic() = default;
    ~Tqo_PlainPic() override;

    // Sets the size, Pitch = 2 x width, and a new owned block (contents cleared).
    uint16_t* SetSize(int32_t width, int32_t height);

    // Reads a raw picture entry (int32 width, int32 height, RGB565 pixels). An index that
    // names no entry leaves the picture unchanged; an entry shorter than it promises
    // raises a read error.
    void LoadFromArchive(Tqo_MrgFile& archive, int32_t index);
    // Converts Width x Height blue-green-red pixels (rows without padding) into the
    // existing block. A buffer shorter than that raises a range error.
    void LoadFromBgr24(const uint8_t* buffer, std::size_t bufferBytes);

    // Drawing. (x, y) is where the source's (or srcRect's) top-left pixel lands. "Keyed"
    // means mask & source.KeyMask() != 0. A source rectangle is clipped to the source.
    void Blit(int32_t x, int32_t y, const Tqo_MemSur& source, uint8_t mask);
    void BlitRect(int32_t x, int32_t y, const Tqo_MemSur& source, const TRect& srcRect, uint8_t mask);
    void BlitTinted(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t tint);
    void BlitRectTinted(int32_t x, int32_t y, const Tqo_MemSur& source, const TRect& srcRect, uint16_t tint);
    void BlitAdditive(int32_t x, int32_t y, const Tqo_MemSur& source, uint8_t mask);
    void BlitRectAdditive(int32_t x, int32_t y, const Tqo_MemSur& source, const TRect& srcRect, uint8_t mask);
    void BlitAlpha(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t alpha, uint8_t mask);
    void BlitRectAlpha(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t alpha, const TRect& srcRect,
                       uint8_t mask);
    void BlitScaled(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t factor, uint8_t mask);
    void BlitRectScaled(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t factor, const TRect& srcRect,
                        uint8_t mask);
    void BlitCheckered(int32_t x, int32_t y, const Tqo_MemSur& source);
    void BlitCheckeredTinted(int32_t x, int32_t y, const Tqo_MemSur& source, uint16_t tint);
    // Draw, then make `element` the menu handler's hover candidate when the mouse point
    // lies on a visible pixel of what was drawn.
    void BlitWithHitTest(Tqo_Element* element, int32_t mouseX, int32_t mouseY, int32_t x, int32_t y,
                         const Tqo_MemSur& source, uint8_t mask);
    void BlitRectWithHitTest(Tqo_Element* element, int32_t mouseX, int32_t mouseY, int32_t x, int32_t y,
                             const Tqo_MemSur& source, const TRect& srcRect, uint8_t mask);
    void BlitCheckeredWithHitTest(Tqo_Element* element, int32_t mouseX, int32_t mouseY, int32_t x, int32_t y,
                                  const Tqo_MemSur& source);

    // Writes source.Width x source.Height pixels into dest's block, rows without gaps:
    // 0 where the source pixel is the source's colour key, else 0x0841 where column + row
    // is even and 0 elsewhere. False (nothing written) when dest's block is too small.
    static bool MakeCheckerMask(const Tqo_MemSur& source, Tqo_MemSur& dest);
};

// Where a hit test hands the element under the mouse: the window framework installs its
// menu handler's hover candidate here (ui/qo_element.cpp). Null drops the candidate.
extern void (*HoverCandidateSink)(Tqo_Element* element);

// The frame being composed and its per-pixel light factors (64 = unchanged), both
// 800x600; created at program start (CreateFramePictures), freed at the end.
Tqo_PlainPic*& WorkPic();
Tqo_PlainPic*& LightPic();
// The display surface has 15-bit RGB555 pixels.
bool& Display15Bit();

void CreateFramePictures();
void FreeFramePictures();

}  // namespace qc
