// The talk window of story battles: while the story sequencer shows a line, the bottom of
// the screen holds the talk frame, the speaker's portrait or figure, its name and the line.
// Drawn straight onto the display surface after the command bar.
#pragma once

namespace qc {

class TJq;
class TJq_Fight;

// Only in fight kinds 3, 6, 9, 18 and 32 while the controller's StoryShowing is set; a
// story index above 64 is a range error.
void DrawBattleTalk(TJq& jq, TJq_Fight& f);

}  // namespace qc
