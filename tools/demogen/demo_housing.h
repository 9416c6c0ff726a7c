// The demo's village: map 21000 (百花村) as a 3200 x 2400 scene map without walls, and
// the layout files of the house and headquarters engines: piece catalogues and layout
// records (masked with the settings file's constants) for every house layout 1..77 and
// two headquarters layouts; the house-tax item in the item table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tables/item_table.h"

namespace qc::demo {

constexpr int kDemoVillageMap = 21000;

// The village's 100 picture places (scene elements of group 3): each plot's house, closed
// door and sign stand by the plot's door; the fixed places show nothing of their own. The
// pictures the plot messages switch them to, each one colour: the houses of style 1 on
// plots 1 ("2100201") and 21 ("2100001"), the closed door of style 1 ("2100601") and
// sign 3 ("21033").
struct DemoLandPlace {
    int32_t x = 0, y = 0;  // map pixels of the element's top-left
    int32_t w = 0, h = 0;  // its picture's size (0 for a fixed place)
};
DemoLandPlace DemoVillagePlace(int place);
constexpr uint16_t kDemoHouseColour = 0x8A22;
constexpr uint16_t kDemoDoorColour = 0x4208;
constexpr uint16_t kDemoSignColour = 0xC4A0;

// Writes "dat\WSG8.dat" (the village map), "pic\Scene8.mrg" (its plot pictures), "pic\Uvo_Kbjs.pkb", "pic\Uvo_Kcbs.pkb",
// "pic\rud_Kbjs.pkb" and "pic\rud_Kcbs.pkb" under `share`.
bool WriteDemoHousing(const std::filesystem::path& share, std::string& error);

// The house-tax item (63063, bag 3) in the item table.
void AppendHousingItems(std::vector<ItemRd>& items);

// The demo's headquarters ground: war zone 9606 (the siege ground's scene map "9606") with
// its layout pieces in "pic\KComMrg.Mrg", each one colour, 40 x 50 with its bottom on the
// cell's centre. The layout file's pieces (a layout cell is (x, y); in a siege battle x is
// the row and y the column): the war zone's fixed structures and fences, which the client
// places itself, and the pieces the server's layout message (180/8) lists: an arrow
// tower, a poison-gas pillar and a trap by the attackers' start cells, and a gate in the
// defenders' safe rows.
struct DemoHeadquarters {
    static constexpr int kMap = 9606;
    static constexpr int kPictureW = 40, kPictureH = 50;
    static constexpr uint16_t kFenceColour = 0xF81F, kTowerColour = 0x07FF, kPillarColour = 0xFFE0,
                              kTrapColour = 0x8010, kBeastHallColour = 0x041F, kFixedColour = 0xFD20,
                              kGateColour = 0x9A60;
    struct Piece {
        int layout, x, y;
    };
    // The server's pieces: tower 45025 (layout 100) and pillar 45023 (103) out of their
    // reach of the attackers' start, trap 46001 (79) on the buffer row in front of it, gate
    // 45019 (75) three cells along y on safe row 150.
    static constexpr Piece kTower = {100, 140, 54}, kPillar = {103, 137, 57}, kTrap = {79, 148, 60},
                           kGate = {75, 150, 62};
};

// The layout message's payload (180/8) of the demo's server pieces, as hex.
std::string DemoHeadquartersLayoutHex();

// A house interior: scene map "23004" (the first floor of the town's small houses, size
// class 4), 960 x 640, and the picture of layout 1 (a large cabinet, picture 101) in
// "pic\HomeObj.mrg", one colour, 60 x 80, standing on its anchor cell's point.
struct DemoHouseInterior {
    static constexpr const char* kSceneMap = "23004";
    static constexpr int kWidth = 960, kHeight = 640;
    static constexpr int kPieceW = 60, kPieceH = 80;
    static constexpr uint16_t kPieceColour = 0x6B4D;
};

// The layout files' bytes (tests read them too).
std::string DemoHouseCatalogue();
std::string DemoHouseLayouts();

}  // namespace qc::demo
