// The two row loops under every plain surface operation: the colour-keyed copy and the
// solid fill. Surfaces, the picture blitters and the screen fills all draw through these,
// so there is one keyed loop in the program. They do no clipping: callers clip first.
// Strides are in pixels; the source and destination blocks of a keyed copy must not
// overlap (a blit of a surface onto itself copies the source part first).
#pragma once

#include <cstdint>

namespace qc::platform {

// For each of `h` rows of `w` pixels: every source pixel other than `key` replaces the
// destination pixel; key pixels leave it as it was.
void CopyKeyedRows(const uint16_t* src, int64_t srcStride, uint16_t* dst, int64_t dstStride, int32_t w,
                   int32_t h, uint16_t key);

// Copies `h` rows of `w` pixels; the two blocks must not overlap.
void CopyRows(const uint16_t* src, int64_t srcStride, uint16_t* dst, int64_t dstStride, int32_t w, int32_t h);

// Sets `h` rows of `w` pixels to `colour`.
void FillRows(uint16_t* dst, int64_t dstStride, int32_t w, int32_t h, uint16_t colour);

}  // namespace qc::platform
