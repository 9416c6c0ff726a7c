// The shots of the siege towers on their way: a tower that fired (its action state set by
// the tower run or by the server's 243) plays its shot animation from the tower's top
// toward its target cell, frame by frame; when the shot has played out, the client
// hosting the NPCs reports whom it hit (241, selector 5) and the tower is idle again.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;
class Tqo_PlainPic;

// The shot animation of tower kind `npcId` (801401, 407301 for 45026, 407201 for 45027);
// 0 for a structure that is no shooting tower.
int32_t TowerShotAnimation(int32_t npcId);

// One step of every tower shot in flight (not in fight kinds 11, 13 and 15), drawn into
// `target` (null: not drawn).
void PlayStructureShots(TJq_Fight& f, Tqo_PlainPic* target);

}  // namespace qc
