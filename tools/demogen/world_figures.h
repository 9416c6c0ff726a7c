// The demo's player figures: two figure codes drawn as people in long robes, each robe in
// one flat colour of its own, so that a pixel of a frame dump names the character drawn
// there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

struct DemoFigure {
    int32_t code;
    uint16_t colour;  // RGB565
};
inline constexpr DemoFigure kDemoFigureA{2, 0xF800};  // red
inline constexpr DemoFigure kDemoFigureB{3, 0x07E0};  // green
// Every frame is this size, its foot point at the middle of its bottom half; the robe
// fills columns 7..32 of rows 22..69 of every frame (the sash across rows 30 and 31
// leaves its two outer columns on each side).
inline constexpr int32_t kDemoFigureWidth = 40;
inline constexpr int32_t kDemoFigureHeight = 80;
// The first frame of emote picture fce(a + 1) is this colour + a.
inline constexpr uint16_t kDemoEmoteColour = 0x3A00;

// The pictures shown above characters, for "pic\menu.mrg": the eight action-state icons
// ("fgt001" with six 80 x 60 frames, "anm001" ... with 64 x 64 frames, side by side) and
// the clash mark "FGT002" (six 80 x 40 frames) and the emotes "fce001" to "fce028" (88 x 88
// frames); each frame one flat colour.
std::vector<test::ArchiveEntry> WorldMenuPictures();

// Writes the walking (1) and standing (7) bodies of both figures into their role archives
// under `share`. False (with a reason) when an archive cannot be written.
bool WriteWorldFigures(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
