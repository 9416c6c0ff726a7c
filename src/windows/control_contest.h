// The control bar's operations for the campaign NPCs of the contest grounds. The timed
// event's state, which the contest messages write into the bar's counters, names the
// ground and the side: the event phase (1 to 4) is the contest ground, the second byte the
// own side (1 or 2), the running flag the contest's.
#pragma once

#include <cstdint>

namespace qc {

// The contest ground (1 to 4) of a map; 0 for a map of no ground.
int32_t ContestGroundOfMap(int32_t mapId);
// Whether the own avatar stands on the ground the control bar's contest is held on.
bool IsOnContestGround();
// Asks for the campaign action of a campaign NPC by the own side (48): nothing for a kind
// the side has no action for.
void SendContestNpcAction(uint16_t kind, uint16_t firstValue, uint16_t secondValue, uint8_t option);
// The NPC table's click on a campaign NPC while the event runs on a campaign map: the
// golden pig's move (49/123) or, with the campaign pass, the NPC request (49/51) and the
// campaign battle.
void RunCampaignNpcClick(uint16_t npcId, int32_t homeX, int32_t homeY, uint8_t inBattle);
// Installs the click as the NPC table's campaign link.
void InstallCampaignNpcClick();

}  // namespace qc
