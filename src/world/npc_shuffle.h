// The contest grounds' puzzle NPCs change places at random: group 1 (kind 41231, four
// places) on maps 15462-15468, group 2 (kinds 41073 and 41074, five places) on map 15195.
// Only the NPCs present take part, so none takes a place that nobody left.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_NPCManager;

void ShuffleNpcPlaces(Tqo_NPCManager& table, int32_t group);

}  // namespace qc
