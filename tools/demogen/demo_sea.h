// The demo's sea: the ship-part table "dat\ShipItem.dat", the NPC ship table
// "dat\SerShip.Dat", the ship sprites 20601-20609 (one flat colour each) and a small sea
// map (zone 1, map 9801) of 16 x 12 cells with land along its left and right edges, the
// sea headquarters' map 9857 (water only), the ships' night glow "pic\BWFire.mrg" and the
// shipyard's part pictures "pic\MavBoat.mrg".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

// What the demo sea shows where (the end-to-end test reads the same values).
struct DemoSea {
    static constexpr int32_t kMapId = 9801;
    static constexpr int32_t kColumns = 16, kRows = 12;  // 768 x 576: the camera stays put
    // The sea headquarters' map 9857: water only, 7,776 x 4,416 pixels.
    static constexpr int32_t kHeadquartersColumns = 162, kHeadquartersRows = 92;
    // Land: cells of columns 0-1 and 14-15 (48-pixel cells).
    static bool IsLandCell(int32_t column, int32_t row) {
        return row >= 0 && row < kRows && (column <= 1 || column >= 14);
    }
    // Each ship sprite is a 40 x 40 square of one colour centred on the ship's position.
    // The colours are purples and pinks: none of the windows' colours, and no hue the
    // drawn grass, dirt or waves can make (the test finds a ship by its colour anywhere
    // in the frame).
    static constexpr int32_t kSpriteHalf = 20;
    // The sail of every ship sprite; the fire and the splinters of the hit effects (the
    // effects are added to what lies under them).
    static constexpr uint16_t kSailColour = 0xF75B;
    static constexpr uint16_t kFireColour = 0x6180, kSplinterColour = 0x4100;
    static uint16_t SpriteColour(int32_t sprite) {
        switch (sprite) {
            case 20601: return 0xC959;
            case 20602: return 0xB0D4;
            case 20603: return 0xE21C;
            case 20604: return 0x9917;
            case 20605: return 0xE995;
            case 20606: return 0xB9DD;
            case 20607: return 0xD08F;
            case 20608: return 0x88D1;
            case 20609: return 0xFAD9;
            default: return 0;
        }
    }
    // The glow pictures "CFire", "BFire" and "AFire" (small, medium and large ships; frames
    // 1 and 2), each the size of its class's ship box.
    struct Glow {
        const char* name;
        int32_t width, height;
    };
    static constexpr Glow kGlows[3] = {{"CFire", 214, 114}, {"BFire", 220, 224}, {"AFire", 270, 224}};
};

// The ship control bar's menu pictures (buttons hold their normal, pressed and disabled
// frames side by side; the command buttons get their names at the captions step).
struct DemoSeaBar {
    static constexpr uint16_t kBarColour = 0x6A25;      // "seaf37", the face of its planks
    static constexpr uint16_t kCommandColour = 0x2ACF;  // the command buttons' normal frame
    static constexpr uint16_t kPressedColour = 0xE4C3;  // their pressed frame
    static constexpr uint16_t kCoverColour = 0x7BCF;    // "seaf45": bars, covers and icons
    // "seaf64", the cannon balls: in each 21 x 17 cell of its bands a ball of 13 x 13
    // pixels; the shadow row below them holds a flat dark oval.
    static constexpr uint16_t kShotColour = 0x2A7F;
    static constexpr uint16_t kShotShadowColour = 0x10A2;
    static constexpr int32_t kShotSize = 13;
};
// The shipyard's building screen ("pic\MavBoat.mrg"): each part drawn in its colour, which
// runs through the middle of its pictures (a part below 100 shows its 52 x 52 cell at x 104
// of the picture, at its slot's or place's left + 5, top + 5).
struct DemoShipyard {
    static constexpr uint16_t kMastColour = 0xA254;  // "B011", the main mast
    static constexpr uint16_t kGunColour = 0x3A6B;   // "B020", the heavy gun
};
void AppendSeaMenuPictures(std::vector<test::ArchiveEntry>& menu);

bool WriteDemoSea(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
