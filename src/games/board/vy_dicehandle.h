// The house dice table: the player puts stakes on 26 fields, the server rolls three dice
// (code 155) and the table lifts its cup, shows the win or loss and offers another round.
// It is the scene's dice mode (4) with dice kind 0; the table's data is the world's
// `TVy_DiceHandle`, its rules, pictures and drawing are here.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_PlainPic;
struct TVy_DiceHandle;

// The fields' rectangles and odds; a new table starts shaking its cup.
void InitHouseDiceTable(TVy_DiceHandle& table);

// One frame: the state machine, then the whole screen.
void HouseDiceRunAndDraw(Tqo_PlainPic& work);
// Button 0 left, any other right. The right button clears stakes; the left one takes the
// buttons and the fields.
void HouseDiceMouseDown(int32_t button, int32_t x, int32_t y);
void HouseDiceMouseUp();
void HouseDiceMouseMove(int32_t x, int32_t y);
// The stake prompt's answer for the selected field.
void HouseDiceStakeEntered(bool ok, int64_t amount);
// The play-again question's answer; `serial` names the table that asked.
void HouseDicePlayAgain(bool ok, uint32_t serial);

inline constexpr const char* kHouseDicePlayAgainText = "要再试一下手气吗";

}  // namespace qc
