// The cursor actions of the martial arts: the skill commands whose timed cursor action
// ends in a common request (cursors 40, 41, 60 and 66) and the practice cursors whose end
// reports the finished practice (47, 65, 67).
#pragma once

namespace qc {

class CursorActions;

void RegisterKungfuCursorActions(CursorActions& actions);

}  // namespace qc
