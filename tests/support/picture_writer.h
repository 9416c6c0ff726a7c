// Builds picture entries for tests, fuzz seeds and benchmarks: raw 16-bit entries (with the
// 8-byte header of plain pictures or the 12-byte header of menu pictures), 8-bit
// run-length entries, and JPEG files made with libjpeg's compressor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qc::test {

// int32 width, int32 height, then the RGB565 pixels (little-endian).
std::string RawPicture8(int32_t width, int32_t height, const std::vector<uint16_t>& pixels);
// int32 width, int32 height, int32 byteCount, then the pixels. byteCount defaults to
// width x height x 2; `pixels` is written whole whatever byteCount says.
std::string RawPicture12(int32_t width, int32_t height, const std::vector<uint16_t>& pixels,
                         int32_t byteCount = -1);

// An 8-bit run-length entry with the given packed rows (written verbatim).
std::string RlePictureEntry(int32_t width, int32_t height, const std::vector<uint16_t>& palette,
                            const std::string& packed, int32_t extra1 = 0, int32_t extra2 = 0);
// Packs width x height palette indexes with the row code (runs where they pay, literal
// rest-of-row otherwise).
std::string PackRleRows(int32_t width, int32_t height, const std::vector<uint8_t>& indexes);

// A JPEG of width x height from blue-green-red pixels (3 bytes each, rows without gaps).
std::string MakeJpegBgr(int32_t width, int32_t height, const std::vector<uint8_t>& bgr, int quality = 90);
// A one-channel (greyscale) JPEG.
std::string MakeJpegGrey(int32_t width, int32_t height, const std::vector<uint8_t>& grey, int quality = 90);
// A four-channel CMYK JPEG.
std::string MakeJpegCmyk(int32_t width, int32_t height, const std::vector<uint8_t>& cmyk, int quality = 90);
// A button's two frames (normal and pressed) side by side, width x height each, as a raw
// 12-bit picture, opaque, so that the mouse finds the button.
std::string OpaqueButtonFrames(int32_t width, int32_t height);
// One opaque frame of `width` x `height` (the same green), so that the mouse finds what is
// drawn with it.
std::string OpaquePicture(int32_t width, int32_t height);
// A smooth test scene (gradients and a few shapes) of width x height as BGR bytes.
std::vector<uint8_t> TestSceneBgr(int32_t width, int32_t height);

}  // namespace qc::test
