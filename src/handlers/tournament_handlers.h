// Team tournaments, hero roles and the team contest (code 169, sub-codes 14-24, 37, 38,
// 170-172, 175 and 176): the hero-role slots and table, the contest's team and prize
// tables (kept in the core, `core/king_contest.h`), and the windows that show them.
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

struct TournamentState {
    static constexpr std::size_t kSlots = 10, kRoleEntries = 80;
    std::array<HeroRoleSlot, kSlots> Slots{};
    std::array<HeroRoleEntry, kRoleEntries> Roles{};
};

TournamentState& Tournament();

// The team tournament window's lines of sub-codes 14-20 (the sub-code byte already read).
std::vector<ByteString> NpcRaceLines(uint8_t subCode, PayloadReader& r);

// One sub-code of the team tournament member (the sub-code byte already read).
void HandleTournamentMessage(ClientContext& context, uint8_t subCode, PayloadReader& r);

}  // namespace qc
