// The team dice table: the leader sets one stake, each member accepts it, then the players
// throw two dice in the server's order and the server settles the money (code 171 brings
// its news). It is the scene's dice mode (4) with dice kind 1; the table's data is the
// world's `TVy_MultiDiceHandle`, its rules, pictures and drawing are here.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_PlainPic;
struct TVy_MultiDiceHandle;

// A new table: the round reset from the own team, state 0 for its leader, else 1.
void InitTeamDiceTable(TVy_MultiDiceHandle& table);
// The start of a round: the places from the own team, stakes, points and dice cleared.
void ResetTeamDiceRound(TVy_MultiDiceHandle& table);

void TeamDiceRunAndDraw(Tqo_PlainPic& work);
// Either button.
void TeamDiceMouseDown(int32_t x, int32_t y);
void TeamDiceMouseUp();
// The stake prompt's answer.
void TeamDiceStakeEntered(bool ok, int64_t amount);

}  // namespace qc
