// Cursor pictures read from the game's cursor files: static cursors (".cur", the icon
// directory format with a hot spot) and animated cursors (".ani", a RIFF "ACON" file
// whose frames are cursor files, with optional per-step rates and a step sequence).
// The game draws the cursor itself on its surface, so a cursor becomes RGB565 pixels
// with a transparency mask and a hot spot. Every size and offset read from a file is
// checked against the bytes that are there; a bad file gives no cursor, never a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace qc {

struct CursorFrame {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t HotX = 0;
    int32_t HotY = 0;
    std::vector<uint16_t> Pixels;  // RGB565, row 0 at the top
    std::vector<uint8_t> Opaque;   // 1 where the pixel is drawn
};

struct CursorPicture {
    std::vector<CursorFrame> Frames;
    // The animation: frame index and duration (ms) of each step; one step for a static cursor.
    std::vector<uint32_t> StepFrames;
    std::vector<uint32_t> StepMs;

    bool Empty() const { return Frames.empty(); }
    // The frame shown `elapsedMs` after the animation started (it loops).
    const CursorFrame* FrameAt(uint32_t elapsedMs) const;
};

// Limits that keep a hostile file from asking for much memory.
inline constexpr int32_t kMaxCursorSide = 256;
inline constexpr uint32_t kMaxCursorSteps = 1024;

// A ".cur" (or ".ico") file's first image; nothing for a malformed file.
std::optional<CursorFrame> ParseCursorImage(std::string_view bytes);
// A ".cur" or ".ani" file by its content (RIFF "ACON" or an icon directory).
std::optional<CursorPicture> ParseCursorFile(std::string_view bytes);

// Draws the frame with its hot spot at (x, y), clipped to the surface.
void DrawCursorFrame(platform::Surface& surface, const CursorFrame& frame, int32_t x, int32_t y);

}  // namespace qc
