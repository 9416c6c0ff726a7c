// Fighter movement in two layers: the grid layer changes at once (footprint off, cell
// fields set, footprint on), the picture layer follows over the next ticks (the sprite
// walks from waypoint to waypoint in pixel steps, optionally on a jump arc, and is
// snapped onto its cell once within 10 pixels). Also the eight facings, the battle view
// (scrolling, following the local fighter, centring, clamping, shaking) and the
// re-snapping of all sprites after the display came back.
#pragma once

#include <cstdint>

namespace qc {

class TJq;
class TJq_Fight;

// Facing (0 up, 1 up-left, 2 left, 3 down-left, 4 down, 5 down-right, 6 right, 7
// up-right) for looking from (x1, y1) to (x2, y2); `def` for the same point.
uint8_t GetFacingToward(int32_t x2, int32_t y2, int32_t x1, int32_t y1, uint8_t def);
void MoveLocalFighterToCell(TJq_Fight& f, int32_t row, int32_t column);
void StepFighterSprite(TJq_Fight& f, uint8_t side, int32_t index);
void UpdateFighterJump(TJq_Fight& f, uint8_t side, int32_t index);
// The arrival test and snap of a walking fighter; true when it arrived now.
bool ArriveIfClose(TJq_Fight& f, uint8_t side, int32_t index);
// One tick of the picture layer for every present walking fighter of both sides: the
// path step, the sprite step, the jump arc and the arrival test; records how far the
// local sprite moved (PrevLocalX, PrevLocalY) for the view to follow.
void StepWalkingFighters(TJq_Fight& f);
void CenterFightView(TJq_Fight& f, int32_t x, int32_t y);
// One step of the story texts of the scripted battles (fight kinds 3, 6, 9, 18, 32): each
// entry's speaker gets the view while its text stays for a time by its length; the list's
// end hands the view back to the local fighter (story_texts.cpp).
void RunStoryTexts(TJq& jq, TJq_Fight& f);
void UpdateFightView(const TJq& jq, TJq_Fight& f);
void ResnapFighters(TJq_Fight& f);

}  // namespace qc
