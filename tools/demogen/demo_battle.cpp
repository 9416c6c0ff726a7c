#include "demo_battle.h"

#include <iterator>
#include <vector>

#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/wave_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// The arena's ground: flagstones laid in courses, each course half a stone along from the
// last (DemoBattle::GroundIndex).
std::vector<uint8_t> ArenaFlagstones() {
    using B = DemoBattle;
    std::vector<uint8_t> idx(std::size_t{B::kGroundW} * B::kGroundH);
    for (int y = 0; y < B::kGroundH; ++y)
        for (int x = 0; x < B::kGroundW; ++x) idx[std::size_t(y) * B::kGroundW + std::size_t(x)] = B::GroundIndex(x, y);
    return idx;
}

// The siege ground's scene map: the arena's flagstones as its one element, one fight area of open cells with the two
// camps' start cells (DemoSiege).
std::string SiegeGroundEntry() {
    using S = DemoSiege;
    test::FightAreaSpec area;
    area.left = S::kAreaLeft, area.top = S::kAreaTop, area.right = S::kAreaRight, area.bottom = S::kAreaBottom;
    area.side = S::kSide;
    area.cellByte = 0;
    test::SceneMapSpec map;
    map.ground = "g9606";
    map.width = S::kMapWidth;
    map.height = S::kMapHeight;
    map.rows = 30;
    map.columns = 50;
    map.groups[0] = {{0, "70001", DemoBattle::kGroundW, DemoBattle::kGroundH, S::kGroundX, S::kGroundY, 0, 0, 1, 0, 0}};
    map.areas = {area};
    std::string entry = test::BuildSceneMap(map);
    const std::size_t cells = entry.size() - std::size_t{S::kSide} * S::kSide * 4;
    for (int x = 0; x < S::kSide; ++x)
        for (int y = 0; y < S::kSide; ++y) {
            const std::size_t at = cells + (std::size_t(x) * S::kSide + std::size_t(y)) * 4;
            entry[at] = 1;
            if (x == S::kStartColumn) entry[at + 1] = static_cast<char>(y >= 150 && y <= 152 ? 1 : y >= 140 && y <= 142 ? 2 : 0);
            entry[at + 3] = 1;
        }
    return entry;
}

}  // namespace

void AppendBattleLimits(std::vector<test::ArchiveEntry>& entries) {
    // The battle limits of map 107: two 26-byte records. A prepared battle (kind 3) on the
    // map reads them: record 1's camp sweep ends it once the other camps are gone.
    std::string limits(52, '\0');
    limits[17] = 1;
    limits[26] = 1;
    entries.emplace_back("107", limits);
}

bool WriteDemoBattle(const fs::path& share, std::string& error) {
    using B = DemoBattle;
    std::error_code ec;
    for (const char* folder : {"dat", "pic", "rol", "Sound"}) fs::create_directories(share / folder, ec);

    // The fight area: every cell open; camp-1 start cells on column 17, camp-2 on 31.
    // The writer fills every cell alike; the area is the entry's last part, so its cell
    // bytes are set in place (cell (x, y) at (x * side + y) * 4).
    test::FightAreaSpec area;
    area.left = B::kAreaLeft, area.top = B::kAreaTop, area.right = B::kAreaRight, area.bottom = B::kAreaBottom;
    area.side = B::kSide;
    area.cellByte = 0;
    test::SceneMapSpec map;
    map.ground = "g107";
    map.width = 1000;
    map.height = 600;
    map.rows = 30;
    map.columns = 50;
    map.groups[0] = {{0, "70001", B::kGroundW, B::kGroundH, B::kGroundX, B::kGroundY, 0, 0, 1, 0, 0}};
    map.areas = {area};
    std::string entry = test::BuildSceneMap(map);
    const std::size_t cells = entry.size() - std::size_t{B::kSide} * B::kSide * 4;
    for (int x = 0; x < B::kSide; ++x)
        for (int y = 0; y < B::kSide; ++y) {
            const std::size_t at = cells + (std::size_t(x) * B::kSide + std::size_t(y)) * 4;
            entry[at] = 1;
            entry[at + 1] = static_cast<char>(x == 17 ? 1 : x == 31 ? 2 : 0);
            entry[at + 3] = 1;
        }
    if (!test::WriteArchive(share / "dat" / "WSG5.dat", {{"g107", entry}, {"9606", SiegeGroundEntry()}})) {
        error = "cannot write dat/WSG5.dat";
        return false;
    }
    const std::vector<uint8_t> ground = ArenaFlagstones();
    if (!test::WriteArchive(share / "pic" / "Scene5.mrg",
                            {{"70001", test::RlePictureEntry(B::kGroundW, B::kGroundH,
                                                             {std::begin(B::kGroundPalette), std::end(B::kGroundPalette)},
                                                             test::PackRleRows(B::kGroundW, B::kGroundH, ground))}})) {
        error = "cannot write pic/Scene5.mrg";
        return false;
    }
    const std::string tone = test::BuildToneWave(300);
    if (!test::WriteArchive(share / "Sound" / "Sound4.mrg", {{"FIGHT", tone}, {"FIGHT3", tone}})) {
        error = "cannot write Sound/Sound4.mrg";
        return false;
    }
    return true;
}

}  // namespace qc::demo
