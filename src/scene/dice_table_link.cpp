/*
 * Gives the link bodies that do nothing, so a table form overrides just what it needs, and hands
 * out the slot kept in single state.
 */
#include "scene/dice_table_link.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct SceneDiceLinkInstances {
    LinksSlot<DiceTableLink> Slot;
};

}  // namespace

void DiceTableLink::DrawDice(Tqo_PlainPic&) {}
// False leaves the press to the windows.
bool DiceTableLink::DiceMouseDown(int32_t, uint32_t, int32_t, int32_t) { return false; }
void DiceTableLink::DiceMouseUp(int32_t, int32_t, int32_t) {}
void DiceTableLink::DiceMouseMove(int32_t, int32_t) {}

LinksSlot<DiceTableLink>& DiceTableLinks() { return Instance<SceneDiceLinkInstances>().Slot; }

}  // namespace qc
