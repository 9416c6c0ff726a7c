// Tqo_SceneCtrl: the scene controller of the game stage. This is its first share: the
// life cycle that the stage controller drives (create, world, per-frame run, free) and
// the game clock and map entry that the game-entry message sets. The scene subsystem
// grows it.
#pragma once

#include <cstdint>
#include <deque>

#include "scene/rud_event.h"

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
    // Switches the client to a map.
    void EnterScene(int32_t mapId);

    bool WorldCreated = false;
    bool RoleCreated = false;  // CreateWorld made the own character record
    int32_t SceneMode = 0;
    int32_t Calendar = 0;
    uint32_t QuarterTimerStart = 0;
    int32_t CurrentMapId = 0;
    uint64_t FramesRun = 0;

    // ---- scene maps, map events and entering a scene (scene_enter.cpp, scene_frame.cpp,
    // scene_effects.cpp) ----
    // The scene holder, the map objects and their event package, made with the world.
    void CreateSceneMaps();
    void FreeSceneMaps();
    // The steps of entering a map after the stage reset the scene for the change.
    void EnterMap(int32_t mapId);
    void ResetForSceneChange();
    void ReenterSceneAfterFight();
    void RechangeScene();
    // The scene mode of a map id (`afterBattle`: the rule of the way back from a battle).
    static int32_t SceneModeOf(int32_t mapId, bool afterBattle);
    static int32_t MapGroupOf(int32_t mapId);
    static bool IsSameMapGroup(int32_t a, int32_t b) { return MapGroupOf(a) == MapGroupOf(b); }
    // The map-event part of the per-frame run: the waits that end by time, the effect
    // queue and touching the map objects under the own avatar.
    void RunMapFrame();

    // The effect queue: copies of the effects of happened events, head first, each with
    // the record whose touch queued it.
    TRud_Effect& QueueEffect(const TTouchRecord& source);
    void FinishEffect();
    void ClearEffects();
    void RunEffect();
    void RunNpcTalk();
    bool OnTalkChoice(uint32_t answer);
    void QueueEventEffects(int32_t eventIndex);
    void AnswerEventCheck(bool yes);
    void AnswerRestOffer(bool accepted);

    std::deque<TRud_Effect> Effects;
    std::deque<TTouchRecord> EffectSources;
    int32_t EffectCount = 0;
    bool EffectWaiting = false;
    bool SceneLoading = false;
    uint32_t SceneLoadTick = 0;
    bool ChangeScenePending = false;
    uint16_t ChangeSceneMapId = 0, ChangeSceneX = 0, ChangeSceneY = 0;
    uint8_t ChangeSceneDir = 0;
    uint32_t ChangeSceneTick = 0;
    int32_t LastTileMapId = 0;
    int32_t MusicKind = 0;
    bool InHouseLand = false, InHouseInterior = false;
    bool MapsCreated = false;
};

// The scene controller; exists during the game stage only (null otherwise).
extern Tqo_SceneCtrl* SceneCtrl;

}  // namespace qc
