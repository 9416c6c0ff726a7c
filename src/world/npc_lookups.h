// Lookups over the NPC table of the current map that other subsystems ask for: by kind,
// by kind and instance, by kind and position; a copy of an NPC at another point and its
// removal; and the pictures of the ranking statues.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class Tqo_NPCManager;

// The place of the n-th NPC of a kind (n = 0: the first NPC of any kind); -1 for none.
int32_t IndexOfNthNpcOfKind(const Tqo_NPCManager& npcs, uint16_t kind, int32_t n);
// Instance -1 takes any instance.
int32_t IndexOfNpc(const Tqo_NPCManager& npcs, uint16_t kind, int32_t instance);
int32_t IndexOfNpcAt(const Tqo_NPCManager& npcs, uint16_t kind, int32_t x, int32_t y);
// Mode 1 adds a copy of the first NPC of the kind at (x, y), mode 2 removes the one
// standing there. The copy count follows every copy asked for, also one the table
// refuses.
void AddOrRemoveNpcCopy(Tqo_NPCManager& npcs, uint16_t kind, int32_t x, int32_t y, int mode);

constexpr uint16_t kRankStatueKind = 41288;
// The three area statues (instances 38, 39, 36) show their area's state (2 or 1).
void UpdateAreaStatues(Tqo_NPCManager& npcs, const std::array<uint8_t, 3>& areaStates);
// The ranking statue (instance 37) shows the ranking state; `remembered` is the picture
// it was given, 0 for none.
void UpdateRankStatue(Tqo_NPCManager& npcs, uint8_t state, int32_t& remembered);

}  // namespace qc
