// Team tournaments, hero roles and the team contest (code 169, sub-codes 14-24, 37, 38,
// 170-172, 175 and 176): the hero-role slots and table, the contest's team and prize
// tables, and the windows that show them (each logs "not built" until its owner lands).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class ClientContext;

struct HeroRoleSlot {
    int32_t MemberId = 0;
    int32_t Hero = 0;
};

struct HeroRoleEntry {
    int32_t PlayerId = 0;  // 0: free
    int32_t Kind = 0;
    uint8_t A = 0, B = 0;
};

struct KingTeam {
    ByteString Name;                      // at most 8 bytes
    std::array<ByteString, 10> Members;  // at most 16 bytes each
};

struct KingPrize {
    uint16_t ItemId = 0;
    uint16_t Count = 0;
    ByteString Name;
};

struct TournamentState {
    static constexpr std::size_t kSlots = 10, kRoleEntries = 80, kTeams = 20, kPrizesMax = 599;
    std::array<HeroRoleSlot, kSlots> Slots{};
    std::array<HeroRoleEntry, kRoleEntries> Roles{};
    std::array<KingTeam, kTeams> Teams{};
    std::vector<KingPrize> Prizes;
    int32_t PrizeRecords = 0;  // what the prize box was told
    bool SelectionOpen = false;
};

TournamentState& Tournament();

// One sub-code of the team tournament member (the sub-code byte already read).
void HandleTournamentMessage(ClientContext& context, uint8_t subCode, PayloadReader& r);

}  // namespace qc
