// The demo's battle screen data: the battle picture archives (a small 8-bit sheet under
// every key of the battle picture set, "Chip2" wide enough for the gauge strips, the
// creature sheets), the battle random table
// "FightDat\RandomTab.Dat" (65,536 bytes; diagonal byte k is (37 k + 11) mod 256), the
// four "rol\" archives of the prepared (kind-3) battle on map 301, and the NPC sprite
// of the demo's training dummy (NPC 5, sprite kDummySprite in "role\NPC.mrg").
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

struct DemoBattleView {
    static constexpr uint16_t kDummyNpc = 5;
    static constexpr uint16_t kDummySprite = 10701;
    // The dummy is a wooden training post: its wood in kDummyColour, its grain and
    // outline and the rope bound round it in colours of their own.
    static constexpr uint16_t kDummyColour = 0x9A06, kDummyGrainColour = 0x5102, kDummyRopeColour = 0xD5E9;
    // The dummy's frames (kDummyFrames per direction and action, all alike): w x h, the
    // frame's corner at (dx, dy) from the sprite's anchor.
    static constexpr int kDummyW = 20, kDummyH = 40, kDummyDx = -10, kDummyDy = -40;
    // Frame pixel (x, y): 0 nothing, 1 wood, 2 grain and outline, 3 rope. A round head,
    // the post, two pairs of arms, a leg peg and a wide foot; every row of the frame from
    // top to bottom and every column from left to right holds wood.
    static constexpr uint8_t DummyIndex(int x, int y) {
        const int cx2 = 2 * x - (kDummyW - 1);  // twice the distance from the middle
        bool wood = false;
        if (y < 8) wood = cx2 * cx2 + (2 * y - 7) * (2 * y - 7) <= 81;  // the head
        else wood = cx2 >= -5 && cx2 <= 5;                                // the post
        if (y >= 11 && y <= 13) wood = wood || (cx2 >= -19 && cx2 <= 19);  // upper arms
        if (y >= 19 && y <= 21) wood = wood || (cx2 >= -15 && cx2 <= 15);  // lower arms
        if (y >= 28 && y <= 29) wood = wood || (cx2 >= -13 && cx2 <= 13);  // the leg peg
        if (y >= 36) wood = wood || (cx2 >= -15 && cx2 <= 15);             // the foot
        if (!wood) return 0;
        if (y >= 15 && y <= 16 && cx2 >= -5 && cx2 <= 5) return 3;  // rope round the post
        if (y >= 8 && (cx2 == -5 || cx2 == 5) && !(y >= 11 && y <= 13) && !(y >= 19 && y <= 21) &&
            !(y >= 28 && y <= 29) && y < 36)
            return 2;  // the post's edges
        if (y >= 8 && cx2 == 1 && y % 6 < 3) return 2;  // grain
        return 1;
    }
    static constexpr int DummyWoodPixels() {
        int n = 0;
        for (int y = 0; y < kDummyH; ++y)
            for (int x = 0; x < kDummyW; ++x) n += DummyIndex(x, y) == 1 ? 1 : 0;
        return n;
    }
    static constexpr int kDummyFrames = 8;
    static constexpr int kPreparedMap = 301;
    // The "Chip2" sheet (kChip2W x kChip2H): the gauge strips start at x kBarX, the action
    // gauge's in kGaugeColour, the life bar's in kLifeColour.
    static constexpr int kChip2W = 840, kChip2H = 20, kBarX = 799;
    static constexpr uint16_t kGaugeColour = 0x07E0, kLifeColour = 0xF800;
    // The command bar: the menu picture "Table2" holds one 48-pixel column per button 1-34
    // (1634 x 144: row 1, y 48-95, the normal frames, row 2, y 96-143, the hovered ones),
    // each cell in a colour of its own; the shipped layout "FightDat\BtDefine.dat" puts
    // buttons 1-14 in a row at y kBarY and 15-21 in a row above it, kButtonStep apart (each
    // frame, 50 wide, covers the last 10 pixels of the one before; the other buttons keep
    // their default places). The rows lie over the field's left part, clear of the windows
    // along the bottom and of the fighters at the field's right edge.
    static constexpr int kBarY = 372, kBarUpperY = 320, kButtonStep = 40;
    static constexpr int ButtonX(int n) { return 8 + kButtonStep * (n <= 14 ? n - 1 : n - 15); }
    static constexpr int ButtonY(int n) { return n <= 14 ? kBarY : kBarUpperY; }
    static constexpr uint16_t ButtonColour(int n, bool hovered) {
        return static_cast<uint16_t>(0x8000 | (n << 5) | (hovered ? 0x1F : 0));
    }
    static uint8_t RandomDiagonal(int k) { return static_cast<uint8_t>((37 * k + 11) & 0xFF); }
};

bool WriteDemoBattleView(const std::filesystem::path& share, std::string& error);
// The command bar's menu pictures ("Table2"), for the menu archive.
void AppendBattleBarMenuPictures(std::vector<test::ArchiveEntry>& menu);

}  // namespace qc::demo
