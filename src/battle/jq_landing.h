// Random landing in the headquarters-war maps (9606 to 9613) and the campaign map 6111:
// the landing point of an entry, the entries themselves (the jump to the map and the
// action request that follows it), and the mercenary's new AI setting in a running
// battle. Every draw comes from the client's ordinary random source, in the order given
// here; landing points are multiples of 48 in both coordinates.
#pragma once

#include <cstdint>

namespace qc {

// The landing point of `type` (0, 1 or 2) for the war whose target map is `hqWarMapId`;
// `y` keeps the caller's value for type 0 outside the maps 9601 to 9606.
void GetRandomLanding(int32_t hqWarMapId, uint8_t type, int32_t& x, int32_t& y);

// The three entries of a headquarters war (target map 9601 to 9613, else nothing): as an
// attacker (with a war token, the war-entry question instead), in region 1, in region 0.
enum class HqWarEntry : uint8_t { Attacker, Region1, Region0 };
void EnterHqWar(int32_t hqWarMapId, HqWarEntry entry);
// The way the war-entry question chose (1 directly, 2 siege ram, 3 crossbow cart): an
// attacker's landing on the siege map, the jump and the action request carrying the way.
void EnterSiegeWithChoice(int32_t siegeMap, uint8_t choice);
// Installs the entry as the war-entry question's link (the battle module's Install).
void InstallSiegeEntryLink();
// The campaign map's entries: kind byte 8 joins, 6 is the second option.
void EnterCampaignMap(uint8_t kindByte = 8);

// The first present side-2 fighter owned by the local fighter takes the AI kind and its
// AI record is rebuilt; nothing without a battle or such a fighter.
void ApplyMercenaryAi(uint8_t kind);

}  // namespace qc
