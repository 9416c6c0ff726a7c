// The battle screen's effect layers: the fixed marker sprites some battle maps show on
// particular cells with the tally line and the snake, the war-mode gate markers, the
// explosion crosses of bomb battles, and the animation step of the effect counters. The
// pictures and counters are the controller's effect slots (battle/record/fight_effects.h).
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;
class Tqo_PlainPic;

// Once per drawn frame: the snake's step and frame, the war overlays' frame on a 200-ms
// beat, and the war-mode flash counters.
void StepFightEffects(const TJq_Fight& f, uint32_t now);

// The cell marker sprite of a cell in a battle (0 none). `ownMap` is the own avatar's
// map, which picks the gate cells of kind 19.
int32_t FightCellMarkerPicture(uint8_t kind, int32_t column, int32_t map, int32_t row, int32_t ownMap);

// The layers, in their frame order: gate markers, explosion crosses, then (after the
// depth list) the cell markers, the tally line and the snake.
void DrawWarGateMarkers(TJq_Fight& f, Tqo_PlainPic& target);
void DrawFightExplosions(TJq_Fight& f, Tqo_PlainPic& target);
void DrawExplosionCross(TJq_Fight& f, Tqo_PlainPic& target, uint8_t kind, int32_t row, int32_t column);
void DrawFightCellMarkers(TJq_Fight& f, Tqo_PlainPic& target);
void DrawSnakeAnimation(Tqo_PlainPic& target);

}  // namespace qc
