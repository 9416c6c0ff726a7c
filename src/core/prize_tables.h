// What the lottery and casino windows keep of the own character and the stage: the
// prize tables of the slot machines and the treasure box, the key a box was opened with,
// and the lottery draw whose prizes name the special goods. Set by the server's messages
// and the item use, read by the windows.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// A prize entry: a kind byte, an item id and a count byte (the wire's four bytes).
struct PrizeEntry {
    uint8_t Kind = 0;
    uint16_t ItemId = 0;
    uint8_t Count = 0;
    bool operator==(const PrizeEntry&) const = default;
};

struct OwnPrizeTables {
    // The slot machine's places 1 to 22 (item ids), written by the prize-group choice.
    std::array<uint16_t, 22> LabaPrizes{};
    // The online slot machine's places 1 to 22.
    std::array<PrizeEntry, 22> OnlineLabaPrizes{};
    // The treasure box's places 1 to 18.
    std::array<PrizeEntry, 18> BoxPrizes{};
    // The key or box item a treasure box is opened with (37509, 37333; 0 none).
    uint16_t BoxKeyItem = 0;
};

// A record of the box-opening ranking (the first two fields are not shown).
struct BoxRankRecord {
    int32_t Unused1 = 0, Unused2 = 0;
    int32_t BoxCount = 0;
    ByteString PlayerName;  // at most 16 bytes
    ByteString ServerName;  // at most 12 bytes
};

// The stage's box-opening ranking, places 1 to 20 (empty until a ranking arrives).
std::array<BoxRankRecord, 20>& BoxRanking();

// The own character's prize tables (zero until written).
OwnPrizeTables& PrizeTables();
// The number-lottery draw whose prizes name the special goods; 0 until the server names one.
uint16_t& SpecialLotteryDraw();

}  // namespace qc
