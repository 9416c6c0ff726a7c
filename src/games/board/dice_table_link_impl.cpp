#include "games/board/dice_table_link_impl.h"

#include "games/board/vy_dicehandle.h"
#include "games/board/vy_multidicehandle.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"

namespace qc {
namespace {

int32_t DiceKindShown() { return SceneCtrl() != nullptr ? SceneCtrl()->DiceKind : 0; }

}  // namespace

void GamesDiceTableLink::DrawDice(Tqo_PlainPic& work) {
    if (DiceKindShown() == 0) HouseDiceRunAndDraw(work);
    else TeamDiceRunAndDraw(work);
}

// A right press reaches the table at once; a left one only where no window lies under
// the mouse.
bool GamesDiceTableLink::DiceMouseDown(int32_t button, uint32_t, int32_t x, int32_t y) {
    if (button == 0 && MenuHandler() != nullptr && MenuHandler()->HoveredElement() != nullptr) return false;
    if (DiceKindShown() == 0) HouseDiceMouseDown(button, x, y);
    else TeamDiceMouseDown(x, y);
    return true;
}

void GamesDiceTableLink::DiceMouseUp(int32_t, int32_t, int32_t) {
    if (DiceKindShown() == 0) HouseDiceMouseUp();
    else TeamDiceMouseUp();
}

void GamesDiceTableLink::DiceMouseMove(int32_t x, int32_t y) {
    if (DiceKindShown() == 0) HouseDiceMouseMove(x, y);
}

}  // namespace qc
