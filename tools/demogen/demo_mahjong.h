// The mahjong table's pictures in the demo ("pic\MavGame4.mrg"): the table, the tile
// sheets of the five suits (a colour of their own, the rank as dots), the backs, the
// buttons, the dice, the turn arrows, the dealer markers and nine portraits, each at the
// size the table cuts it at. The tests find the tiles and buttons by these colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "support/archive_writer.h"

namespace qc::demo {

struct DemoMahjong {
    static constexpr uint16_t kTable = 0x2C45;
    // Characters, bamboo, dots, honours, flowers.
    static constexpr std::array<uint16_t, 5> kSuit = {0xC800, 0x0640, 0x029F, 0x8010, 0xFC60};
    static constexpr uint16_t kTileEdge = 0xEF7D;
    static constexpr uint16_t kBack = 0x8A22;
    static constexpr uint16_t kPointer = 0x07FF;  // the drawn tile's pointer ("arrow1")
    static constexpr uint16_t kButtonOff = 0x4208;
    static constexpr uint16_t kStartTraditional = 0x3E7F;  // the start button, traditional script
    // Win, kong, pong, chow (the active halves).
    static constexpr std::array<uint16_t, 4> kButtonOn = {0xFD20, 0x07E0, 0x051F, 0xF81F};
    static constexpr uint16_t kResultPanel = 0x3186;
    // Portraits 1-9 (frame 0; frame 1 is the same colour with its eyes closed).
    static constexpr std::array<uint16_t, 9> kPortrait = {0xA145, 0x6B5F, 0xB5B6, 0x7A09, 0xFB56,
                                                          0xFDB8, 0xD69A, 0xF5EF, 0x9CF3};
};

// Adds the table's entries to those of "pic\MavGame4.mrg".
void AppendMahjongPictures(std::vector<test::ArchiveEntry>& entries);

}  // namespace qc::demo
