// The house dice table's pictures: its felt ("pic\GambleBG.mrg", a JPEG with the 26
// betting fields drawn lighter) and its sprites in "pic\Gamble1.mrg" (the six faces with
// their pips, the cup with its six shaking frames, the cup's plate, the chip and the bet
// and repeat buttons; the leave buttons there are the puzzles'); and the team table's in
// "pic\Gamble2.mrg" (faces "1"-"6" of 44 x 44, the stake button, labels and number
// fields). Flat colours, so tests can find them on the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qc::demo {

struct DemoDice {
    static constexpr int32_t kFace = 22;             // a face is 22 x 22
    static constexpr uint16_t kFaceColour = 0xFFFF;  // white face
    static constexpr uint16_t kPipColour = 0xF800;   // red pips
    static constexpr uint16_t kCupColour = 0x9A60;   // brown cup
    static constexpr uint16_t kChipColour = 0xFE04;  // gold chip
    static constexpr int32_t kTeamScale = 2;         // the team table's faces: 44 x 44
    static constexpr uint16_t kLabelColour = 0x0210;   // the team table's labels: dark teal
    static constexpr uint16_t kSpaceColour = 0x2104;   // and the fields behind its numbers
};

// Whether pip ink covers (x, y) of the face `value` (1-6), within its 22 x 22 (on the
// team table's faces, (x, y) divided by kTeamScale).
bool DemoDicePip(int value, int32_t x, int32_t y);

bool WriteDemoDice(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
