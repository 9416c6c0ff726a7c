// The demo's war-mode tables: "dat\Dota.dat" (51 heroes of 1,473 bytes, each with four
// skills of five levels) and "dat\Dota_Note.DAT" (1,020 notes of 101 bytes), so that a
// war started by the peer shows named heroes, usable skills and their descriptions; the
// ground of war map 17001 with the figures of the demo's two heroes; and a war ground of
// fight kind 8 with one war object.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

// The demo's name of hero 1..51 ("英雄<n>": the game's own names are not known).
std::string DemoWarHeroName(int hero);
// The demo's skill id of hero 1..51, skill 1..4 (the same at every level): the war maps
// 17001-17003 show it as picture "Dota<id - 4078>", 1 to 48.
int DemoWarSkillId(int hero, int skill);
// The note of hero, skill and level (the skill's cooldown is 5 x skill seconds).
std::string DemoWarNote(int hero, int skill, int level);

// The war ground of map 17001 (war battle 1,700,100: scene map "17001" in "dat\WSG6.dat",
// fight area 0): every cell open, no start cells (the war's messages place the heroes),
// and the arena's flagstones under the cells (25..29, 25) where the demo's heroes stand.
// The grid reaches the shop zone (73-74, 43-45). The battle view stays at (0, 0) while the
// own hero stands, so a cell (x, y) has its box's corner on the screen at (CellLeft,
// CellTop).
struct DemoWarGround {
    static constexpr int kMap = 17001;
    static constexpr int kAreaLeft = 0, kAreaTop = 0, kAreaRight = 900, kAreaBottom = 1200;
    static constexpr int kSide = 82;  // cells per side of the fight area
    // The flagstone element's top-left corner on the scene map.
    static constexpr int kGroundX = 300, kGroundY = 0;
    static constexpr int kWidth = kAreaRight - kAreaLeft + 100, kHeight = kAreaBottom - kAreaTop + 100;
    static constexpr int CellLeft(int x, int y) { return kWidth / 2 - 96 + 48 * (x - y); }
    static constexpr int CellTop(int x, int y) { return -(kHeight / 2) + 16 * (x + y); }
};

// A war ground (fight kind 8, battle 990,400: scene map "9904" in "dat\WSG6.dat", fight
// area 0, on ground "9904", one of the war grounds whose elements keep their heights):
// every cell open, no start cells (the rosters place the fighters), the arena's
// flagstones and one war object, the element "990203" (kind 203: a one-cell object of NPC
// kind 50022), whose foot point is the centre of cell (kObjectX, kObjectY). Its picture
// (entry "990203" of "pic\Scene6.mrg") is kObjectW x kObjectH in kObjectColour inside a
// kObjectEdge border.
struct DemoWarObjectGround {
    static constexpr int kFightKind = 8;
    static constexpr int kBattleNumber = 990400;
    static constexpr int kAreaLeft = 0, kAreaTop = 0, kAreaRight = 900, kAreaBottom = 1200;
    static constexpr int kSide = 82;
    static constexpr int kWidth = kAreaRight - kAreaLeft + 100, kHeight = kAreaBottom - kAreaTop + 100;
    static constexpr int kGroundX = 150, kGroundY = 100;
    static constexpr int kObjectX = 29, kObjectY = 28;
    static constexpr int kObjectW = 60, kObjectH = 50;
    static constexpr uint16_t kObjectColour = 0x3D8F, kObjectEdge = 0x1A27;
    // The element's corner: its foot point ((w - 12) / 2, h - 15) on the cell's centre.
    static constexpr int kObjectLeft = kWidth / 2 - 96 + 48 * (kObjectX - kObjectY) + 48 - (kObjectW - 12) / 2;
    static constexpr int kObjectTop = -(kHeight / 2) + 16 * (kObjectX + kObjectY) + 16 - (kObjectH - 15);
};

// The war heroes' figures: NPC sprites "role\<figure>{s,w,a}.cp" in "role\NPC.mrg", one
// pose for every frame, a robe in the hero's colour, a head and a belt. A fighter on a
// cell stands with its anchor at the cell box's corner + (49, 9); the frame's corner is
// (kDx, kDy) from the anchor.
struct DemoWarHero {
    int hero;
    int figure;
    uint16_t robe;
};
inline constexpr DemoWarHero kDemoWarHeroes[] = {{3, 10690, 0x19DF}, {4, 10692, 0xE8E4}};
struct DemoWarFigure {
    static constexpr int kW = 16, kH = 36, kDx = -8, kDy = -36;
    static constexpr uint16_t kHeadColour = 0xFE94, kBeltColour = 0xFFE0;
    // Frame pixel (x, y): 0 nothing, 1 robe, 2 head, 3 belt. The robe fills every row
    // below the head across the middle six columns at least.
    static constexpr uint8_t Index(int x, int y) {
        const int cx2 = 2 * x - (kW - 1);
        if (y < 8) return cx2 * cx2 + (2 * y - 7) * (2 * y - 7) <= 49 ? 2 : 0;
        const int half = y < 20 ? 13 : 7 + (y - 20) / 2;
        if (cx2 < -half || cx2 > half) return 0;
        return y == 19 || y == 20 ? 3 : 1;
    }
    static constexpr int RobePixels() {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += Index(x, y) == 1 ? 1 : 0;
        return n;
    }
};
// Appends the war heroes' sprite entries to the entries of "role\NPC.mrg".
void AppendWarHeroSprites(std::vector<test::ArchiveEntry>& entries);

bool WriteDemoWar(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
