/*
 * Builds the four followers' sprites in memory, two archive entries for each, and writes them to
 * disk together in one archive at the end.
 */
#include "demo_followers.h"

#include <vector>

#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/sprite_writer.h"

namespace qc::demo {

bool WriteDemoFollowers(const std::filesystem::path& share, std::string& error) {
    std::vector<test::ArchiveEntry> sprites;
    for (const DemoFollowerSprite& s : {kDemoPassengerSprite, kDemoGuardSprite, kDemoPetSprite, kDemoHorseSprite}) {
        // Standing and walking alike, eight frames for each of the eight directions.
        std::vector<test::SpriteFrameSpec> frames;
        // The offsets put the foot point at the origin: the 60 x 48 horse starts at (-30, -48).
        for (int f = 0; f < 8 * 8; ++f) frames.push_back(test::SolidFrame(-s.width / 2, -s.height, s.width, s.height, 1));
        std::vector<uint16_t> palette(256, 0);
        // Matches the 1 passed to SolidFrame.
        palette[1] = s.colour;
        const std::string sprite = test::SpriteEntry(palette, frames);
        const std::string base = "role\\" + std::to_string(s.sprite);
        // Sprite 10136 becomes "role\10136s.cp" and "role\10136w.cp", both with the same bytes.
        sprites.push_back({base + "s.cp", sprite});
        sprites.push_back({base + "w.cp", sprite});
    }
    // With ec this call doesn't throw on failure; the result rests on the archive write alone.
    std::error_code ec;
    std::filesystem::create_directories(share / "role", ec);
    if (!test::WriteArchive(share / "role" / "npc12.mrg", sprites)) {
        error = "cannot write role/npc12.mrg";
        return false;
    }
    return true;
}

}  // namespace qc::demo
