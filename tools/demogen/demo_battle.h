// The demo's battle: an arena battle ground (kind 4, battle map 107: scene map "g107" in
// "dat\WSG5.dat"), one fight area with the camp-1 start cells on column 17 and the
// camp-2 ones on column 31, a ground element of one colour, the battle limits of map 107
// (an entry of "rol\Lim.mrg") and the two battle music tracks ("Sound\Sound4.mrg").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

struct DemoBattle {
    static constexpr int kFightKind = 4;
    static constexpr int kBattleMap = 107;
    // The fight area's pixel bounds: the battle camera sits at its top-left corner.
    static constexpr int kAreaLeft = 100, kAreaTop = 50, kAreaRight = 900, kAreaBottom = 530;
    // The ground element (group 2): its top-left corner on the map and its size.
    static constexpr int kGroundX = 150, kGroundY = 100, kGroundW = 400, kGroundH = 300;
    static constexpr uint16_t kGroundColour = 0x7BCF;
    static constexpr int kSide = 40;  // cells per side of the fight area
};

// The battle limits of map 107 as an entry of "rol\Lim.mrg" (the archive holds the
// limits of every battle the demo starts, so it is written once with all of them).
void AppendBattleLimits(std::vector<test::ArchiveEntry>& entries);

// Writes "dat\WSG5.dat", the battle ground's element into "pic\ScenePic2.mrg" ... see
// the source; false (with a reason) when a file cannot be written.
bool WriteDemoBattle(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
