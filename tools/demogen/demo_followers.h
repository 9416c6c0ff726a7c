// The demo's company on the map: Ann's escorted passenger (kind 51501, in the escort-cart
// slot: the carts themselves are drawn only on maps numbered 8,999 or less, and the demo's
// tile map is 9001) and bodyguard (43001), Bo's pet (52003) and a horse (kind 2). Their sprites, each frame one flat block of its
// colour with its foot point at the middle of its bottom edge, so that a pixel of a frame
// dump names the follower drawn there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qc::demo {

struct DemoFollowerSprite {
    int32_t sprite;
    uint16_t colour;
    int32_t width, height;
};
inline constexpr int32_t kDemoPassengerKind = 51501;
inline constexpr int32_t kDemoGuardKind = 43001;
inline constexpr int32_t kDemoPetKind = 52003;
inline constexpr int32_t kDemoHorseKind = 2;  // the server's kind number (row 1)
inline constexpr DemoFollowerSprite kDemoPassengerSprite{10398, 0x9C13, 40, 40};
inline constexpr DemoFollowerSprite kDemoGuardSprite{10136, 0x5A8B, 16, 60};
inline constexpr DemoFollowerSprite kDemoPetSprite{20500, 0x2D6A, 24, 24};
inline constexpr DemoFollowerSprite kDemoHorseSprite{20582, 0x7A2F, 60, 48};

// Writes "role\npc12.mrg" with the four sprites under `share`. False (with a reason) when
// it cannot be written.
bool WriteDemoFollowers(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
