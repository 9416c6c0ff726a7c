#include "scene/dice_table_link.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {
namespace {

struct SceneDiceLinkInstances {
    LinksSlot<DiceTableLink> Slot;
};

}  // namespace

void DiceTableLink::DrawDice(Tqo_PlainPic&) { LogNotBuilt("games", "the dice game's drawing (DrawDice)"); }
bool DiceTableLink::DiceMouseDown(int32_t, uint32_t, int32_t, int32_t) { return false; }
void DiceTableLink::DiceMouseUp(int32_t, int32_t, int32_t) {}
void DiceTableLink::DiceMouseMove(int32_t, int32_t) {}

LinksSlot<DiceTableLink>& DiceTableLinks() { return Instance<SceneDiceLinkInstances>().Slot; }

}  // namespace qc
