// The demo's flash pictures: "dat\SingleFlashPic.dat" with two flat-blue strips of five
// 64 x 64 frames in "pic\DemoFlash.mrg", one side by side (id 1) and one stacked (id 2),
// both drawn centred 60 pixels above the character's feet.
#pragma once

#include <filesystem>
#include <string>

namespace qc::demo {

struct DemoFlash {
    static constexpr int32_t kAcross = 1, kStacked = 2;
    static constexpr int32_t kFrame = 64, kRise = 60;
    static constexpr uint16_t kColour = 0x001F;  // added to what lies below: blue at its full
};

// Also writes the snowflakes of the weather (kind 1) into "pic\ItemNpc1.mrg".
bool WriteDemoFlashPictures(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
