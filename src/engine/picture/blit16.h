// The pixel loops under all picture drawing, on raw blocks of 16-bit pixels. They do no
// clipping: callers clip first (Tqo_PlainPic, the picture databases, the light map).
// Src/Dst point at pixel (0, 0) of their blocks; SrcRect is in source pixels; (DstX, DstY)
// receives SrcRect's top-left; pitches are in bytes. Pixels are RGB565 unless a name says
// 15 (RGB555). The per-pixel rules are the contract; these are portable C++ loops that
// read and write only inside the rectangle, so no spare bytes are needed past a block.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace qc {

using BlitRect = platform::Rect;

void BlitKeyed16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                 uint16_t key, int32_t srcPitch, int32_t dstPitch);
void BlitKeyed16To15(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                     uint16_t key, int32_t srcPitch, int32_t dstPitch);
void BlitTinted16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                  uint16_t key, uint16_t tint, int32_t srcPitch, int32_t dstPitch);
void BlitAdditive16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                    uint16_t key, int32_t srcPitch, int32_t dstPitch);
void BlitAlpha16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                 uint16_t alpha, uint16_t key, int32_t srcPitch, int32_t dstPitch);
void BlitScaled16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                  uint16_t factor, uint16_t key, int32_t srcPitch, int32_t dstPitch);
void BlitCheckered16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                     uint16_t key, int32_t srcPitch, int32_t dstPitch, int32_t phase);
void BlitCheckeredTinted16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX,
                           int32_t dstY, uint16_t key, uint16_t tint, int32_t srcPitch, int32_t dstPitch,
                           int32_t phase);
void BlitMax16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
               int32_t srcPitch, int32_t dstPitch);
// Each of red, green and blue becomes the larger of source and destination (RGB565): a
// glow lightens what lies under it and never darkens it.
void BlitChannelMax16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                      int32_t srcPitch, int32_t dstPitch);
void BlitMaxDoubled16(const uint16_t* src, uint16_t* dst, const BlitRect& srcRect, int32_t dstX, int32_t dstY,
                      int32_t srcPitch, int32_t dstPitch);

// Whole-screen routines on rows of exactly 800 pixels. Src and Factors are blocks of
// 800-pixel rows without gaps; Dst rows are DstPitch bytes apart.
void ShadeScreen16(const uint16_t* src, uint16_t* dst, const uint16_t* factors, uint16_t tint, int32_t rows,
                   int32_t dstPitch);
// The same one pixel at a time, as a processor without 256-bit vectors runs it.
void ShadeScreen16Narrow(const uint16_t* src, uint16_t* dst, const uint16_t* factors, uint16_t tint, int32_t rows,
                         int32_t dstPitch);
void ShadeScreen15(const uint16_t* src, uint16_t* dst, const uint16_t* factors, uint16_t tint, int32_t rows,
                   int32_t dstPitch);
// ShadeScreen16 with every factor equal to `factor`, in place on Rows rows of 800 pixels
// (the light map of a frame that is not stunned is one level), so the frame need not be
// copied first. Levels up to 1040 are worked out in vector lanes; larger ones through a
// table of every colour's shade, kept while the level and tint stay.
void ShadeScreenUniform16(uint16_t* pixels, uint16_t factor, uint16_t tint, int32_t rows, int32_t pitch);
// The same with 128-bit vectors only, as a processor without 256-bit ones runs it.
void ShadeScreenUniform16Narrow(uint16_t* pixels, uint16_t factor, uint16_t tint, int32_t rows, int32_t pitch);
void FillScreenRows16(uint16_t* dst, uint16_t colour, int32_t rows);
// Rows of the diagonal pattern colour, half, half, 0, each row shifted one pixel to the
// right (the light map of a stunned own character).
void FillScreenStripes16(uint16_t* dst, uint16_t colour, int32_t rows);

// The RGB555 form of an RGB565 pixel (green's lowest bit dropped).
constexpr uint16_t Rgb565To555(uint16_t p) {
    return static_cast<uint16_t>(((p & 0xFFC0u) >> 1) + (p & 0x001Fu));
}

// True where the processor has MMX or is not an x86 (the loops are portable).
bool HasMmx();

}  // namespace qc
