// The information lines over a fighter: its sect, its gang, its status marks (in fight
// kind 19 its effect marks), its life and its companion's life. Drawn for the fighters
// that are not fallen while Ctrl is held, in the kinds that always show them, and beside
// the ready arrows. Masked fighters show them only to themselves and to a local fighter
// that reveals masks.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class TJq;
class TJq_Fight;
class Tqo_PlainPic;
struct Human;

// The name of a sect code (10-37, 52-55), empty for any other.
ByteString SectName(int32_t code);
// The sect's lines of the duel story: the speaker and the event text (`same`: the text for
// a duel within the sect); 0 for a code the sect table lacks.
int32_t SectStoryNumber(int32_t code);
int32_t SectStoryText(int32_t code, bool same);
// The sect code of a player fighter from the player record of its visible character (the
// own avatar's for the own character); -1 for NPC fighters and players out of view.
int32_t FighterSectCode(int32_t fighterId);
// The sect byte of an NPC record (row `npcIndex` of the NPC table); -1 for row 0 or a row
// the table lacks.
int32_t NpcSectCode(int32_t npcIndex);

// One status line: its text and whether it is centred (the two poison lines start 40
// pixels left of the anchor). An empty text still takes its line.
struct StatusLine {
    ByteString text;
    bool centred = true;
};
// The status lines of a fighter, at most five, in the order of the status numbers.
std::vector<StatusLine> StatusLabelLines(const Human& h);
// The life text of a fighter ("life/maximum" and its exceptions); empty: nothing is drawn.
ByteString LifeLabelText(const Human& h);

// Fight kind 11: the scores of the own camp and of the other camp, drawn with the own
// fighter (`camp` its camp).
void DrawScorePanel(TJq& jq, uint8_t camp, Tqo_PlainPic& target);

// The lines of display entry `index` with the label anchor (x, y).
void DrawFighterInfoLines(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t index, int32_t x, int32_t y);

}  // namespace qc
