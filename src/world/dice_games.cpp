/*
 * Keeps the two open dice games in one shared instance and hands out references to their owning
 * pointers, so a caller opens or closes a game by setting its pointer.
 */
#include "world/dice_games.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct WorldDiceInstances {
    std::unique_ptr<TVy_DiceHandle> House;
    std::unique_ptr<TVy_MultiDiceHandle> Table;
};

}  // namespace

int TVy_MultiDiceHandle::PlaceOf(int32_t id, int from) const {
    for (int i = from; i < kPlaces; ++i)
        if (Members[static_cast<size_t>(i)].Id == id) return i;
    return -1;
}

void TVy_MultiDiceHandle::RemovePlace(int place) {
    if (place < 1 || place >= kPlaces) return;
    // RemovePlace(4) copies places 5 and 6 into 4 and 5, then clears 6; place 0 is refused above.
    for (int i = place; i + 1 < kPlaces; ++i) Members[static_cast<size_t>(i)] = Members[static_cast<size_t>(i + 1)];
    Members[kPlaces - 1] = DiceMember{};
}

std::unique_ptr<TVy_DiceHandle>& DiceHandle() { return Instance<WorldDiceInstances>().House; }
std::unique_ptr<TVy_MultiDiceHandle>& MultiDiceHandle() { return Instance<WorldDiceInstances>().Table; }

}  // namespace qc
