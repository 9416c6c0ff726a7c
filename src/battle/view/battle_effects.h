// The battle screen's effect layers: the fixed marker sprites some battle maps show on
// particular cells with the tally line and the snake, the war-mode gate markers, the
// explosion crosses of bomb battles, and the animation step of the effect counters. The
// pictures and counters are the controller's effect slots (battle/record/fight_effects.h).
#pragma once

#include <cstdint>
#include <functional>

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

// A war-mode fighter (kind 19) in place of its plain figure: its war player's effect
// overlays, the sprites some effects put in its place, the aura, the stealth note and the
// full-screen flashes. `figure` draws a sprite with the fighter's action, facing and frame
// (sprite 0: its own figure) in a draw style.
struct WarFighterPoint {
    int32_t X = 0, Y = 0;
    int32_t FighterId = 0;
    bool Own = false;
    int32_t Style = 0;    // the controller's draw style for it
};
using WarFigureDraw = std::function<void(int32_t sprite, int32_t style)>;
void DrawWarModeFighter(Tqo_PlainPic& target, const WarFighterPoint& p, int32_t ownMap, const WarFigureDraw& figure);

// Whether one of three worn item ids stands in the constant equipment table (the
// glowing gear); 0 matches nothing.
bool IsListedEquipment(uint16_t first, uint16_t second, uint16_t third);
// The sprite point of a headquarters building of `kind` moves by the level of the
// building's beast record (kinds 44003, 44004, 44005, 44007, 44006, 41391, 41392 and 41393
// have records 1 to 8); another kind, or a level outside 1-5, leaves it.
void AdjustBuildingSpriteOffset(int32_t kind, int32_t& x, int32_t& y);

}  // namespace qc
