// The 75-ms stepper of every fighter's action phases (with the art's caption and the hit
// report at the end of an action), the turning of an NPC toward its nearest enemy, and the
// planning that turns a cell the fight AI proposes into a legal move of a side-2 fighter.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;
class FightAiHost;

// Where the caption of a fighter's art stands and which art it names (set at phase 1;
// the caption text itself is the fighter's Caption, shown while CaptionShown counts).
struct ActionCaptionPlace {
    int32_t ArtId = 0;
    int32_t X = 0, Y = 0;
};
// Side 1 or 2, index 0..249 (else a range error).
ActionCaptionPlace& ActionCaptionOf(int32_t side, int32_t index);

// One step of the action phases once more than 75 ms of the animation timer passed (or
// at once when forced): phase 1 shows the art's caption, 1 and 3 step on (the local
// fighter's and the hosted NPCs' 1 to 2 sends the hit report 223), 4 ends the action.
void AdvanceActionPhases(TJq_Fight& f, bool force);

// Turns side-2 fighter `index` toward its target or the nearest enemy within 10 cells.
void FaceNearestEnemy(TJq_Fight& f, int32_t index);

// Moves side-2 fighter `index` toward the proposed cell (row ty, column tx): draws a
// reachable cell within its move range (at most four tries), applies the refusals of the
// battle's maps and zones, sets its gauge, and moves and reports it (212; 211 for the
// local fighter's bound unit). Every draw comes from the host's random source.
void PlanNpcMove(TJq_Fight& f, int32_t index, int32_t ty, int32_t tx, FightAiHost& host);

}  // namespace qc
