// Tqo_SceneCtrl: the scene controller of the game stage. This is its first share: the
// life cycle that the stage controller drives (create, world, per-frame run, free) and
// the game clock and map entry that the game-entry message sets. The scene subsystem
// grows it.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_SceneCtrl {
public:
    static constexpr uint32_t kQuarterMs = 75000;

    // Creates the world model (characters in view, own character).
    void CreateWorld();
    // Frees the world model again; runs before the scene controller is freed.
    void FreeWorld();
    // Once per game-stage tick.
    void RunFrame();
    // Calendar in quarters: the calendar takes the value less its remainder modulo 4 and
    // the quarter timer starts that remainder times 75,000 ms before `tick`.
    void SetGameClock(int32_t quarters, uint32_t tick);
    // Switches the client to a map; the scene is loading until the server reports the
    // map ready.
    void EnterScene(int32_t mapId);

    bool WorldCreated = false;
    bool RoleCreated = false;  // CreateWorld made the own character record
    int32_t SceneMode = 0;
    int32_t Calendar = 0;
    uint32_t QuarterTimerStart = 0;
    int32_t CurrentMapId = 0;
    bool SceneLoading = false;
    uint64_t FramesRun = 0;
};

// The scene controller; exists during the game stage only (null otherwise).
extern Tqo_SceneCtrl* SceneCtrl;

}  // namespace qc
