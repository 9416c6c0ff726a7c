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

namespace qc::demo {

struct DemoBattleView {
    static constexpr uint16_t kDummyNpc = 5;
    static constexpr uint16_t kDummySprite = 10701;
    static constexpr uint16_t kDummyColour = 0xF81F;
    // The dummy's frames (kDummyFrames per direction and action, all alike): w x h, the
    // frame's corner at (dx, dy) from the sprite's anchor.
    static constexpr int kDummyW = 20, kDummyH = 40, kDummyDx = -10, kDummyDy = -40;
    static constexpr int kDummyFrames = 8;
    static constexpr int kPreparedMap = 301;
    // The "Chip2" sheet (kChip2W x kChip2H): the gauge strips start at x kBarX, the action
    // gauge's in kGaugeColour, the life bar's in kLifeColour.
    static constexpr int kChip2W = 840, kChip2H = 20, kBarX = 799;
    static constexpr uint16_t kGaugeColour = 0x07E0, kLifeColour = 0xF800;
    static uint8_t RandomDiagonal(int k) { return static_cast<uint8_t>((37 * k + 11) & 0xFF); }
};

bool WriteDemoBattleView(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
