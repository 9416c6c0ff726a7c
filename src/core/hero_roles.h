// The hero roles of the team tournaments, kept by the scene for the whole run: ten slots
// of the own team (member id, hero number) and the table of 80 players with their role.
// The contest messages fill them; the battle reads a fighter's class from them (the
// slots in the famous-sect war, the table in the role-play duel).
#pragma once

#include <array>
#include <cstdint>

namespace qc {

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

// The first slot (1 to 10 in order) and the first table entry (1 to 80 in order) of a
// fighter, or null. Id 0 is an empty place, never a fighter.
const HeroRoleSlot* HeroRoleSlotOf(int32_t fighterId);
const HeroRoleEntry* HeroRoleEntryOf(int32_t fighterId);

}  // namespace qc
