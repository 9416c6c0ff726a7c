// What the command families share: the scene lists they test the current scene number
// against, the own avatar, the note line, the plain send and arming a target pick.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/bytestring.h"
#include "ui/qo_cursor.h"

namespace qc {

struct SceneSpan {
    int32_t first, last;
};

inline bool SceneIn(int32_t scene, std::initializer_list<SceneSpan> spans) {
    for (const SceneSpan& s : spans)
        if (scene >= s.first && scene <= s.last) return true;
    return false;
}

inline bool IsClosedScene(int32_t s) {
    return SceneIn(s, {{1206, 1206}, {2106, 2106}, {2206, 2206}, {2446, 2446}, {2505, 2505}, {3102, 3102},
                       {4103, 4103}, {4306, 4306}, {4385, 4385}, {5102, 5102}, {5202, 5202}, {6460, 6462},
                       {17108, 17108}});
}
inline bool IsContestScene(int32_t s) { return s == 64 || s == 1744 || s == 1755; }
inline bool IsHeadquartersScene(int32_t s) { return SceneIn(s, {{9601, 9613}, {9701, 9705}, {9711, 9713}}); }
inline bool IsHomeScene(int32_t s) { return SceneIn(s, {{21000, 21009}, {22000, 22006}, {23001, 24500}}); }
inline bool IsPrivateFightFreeScene(int32_t s) { return s >= 1706 && s <= 1721; }
inline constexpr int32_t kArenaScene = 2700;
inline constexpr int32_t kPrisonScene = 1802;

class ClientContext;
class Tqo_Man;

// The scene controller's current scene number, 0 outside the game stage.
int32_t CurrentSceneNumber();
// The own avatar, null outside the game stage.
Tqo_Man* CommandOwnAvatar();
// One line in the message log.
void CommandNote(ClientContext& context, const ByteString& text);
// Sets the cursor and arms the pick that the next click on the game surface runs.
void ArmCommandPick(int32_t cursor, Tqo_Cursor::PickCallback pick);
// The visible character under the mouse (the one in front first), null over empty ground.
Tqo_Man* CharacterUnderMouse();

// The clicks of cursors 6 (a character to ask: safe trade, pet trade and the other
// invitations), 7 (emotes) and 45 (begging and alms): the pick procedure that the
// command armed has done the work, and the cursor goes back to the arrow.
class CursorActions;
void RegisterArmedPickCursorActions(CursorActions& actions);

}  // namespace qc
