// Golden images for whole-window pixel tests: a rectangle of a dumped frame is compared
// with a small PNG stored under tests/ (the frame's RGB565 colours, as the dumps hold
// them). With QCLIENT_UPDATE_GOLDEN=1 in the environment the rectangle is written there
// instead, to make or renew the stored picture after a deliberate change of the layout.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "support/png_reader.h"

namespace qc::test {

struct FrameRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// The rectangle of `frame` as its own image (pixels outside the frame read black).
PngImage CropFrame(const PngImage& frame, const FrameRect& r);

// Whether the rectangle equals the stored picture `golden`; on a difference the message
// gives the count of differing pixels and the first one.
::testing::AssertionResult MatchesGolden(const PngImage& frame, const FrameRect& r,
                                         const std::filesystem::path& golden);

}  // namespace qc::test
