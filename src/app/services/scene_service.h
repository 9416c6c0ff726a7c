// The scene (map, ground and everything on it) as the stage controller runs it. Grows
// with the scene controller; every operation has a null form.
#pragma once

#include <cstdint>

#include "base/not_built.h"

namespace qc::platform {
class Surface;
}

namespace qc {

class SceneService {
public:
    virtual ~SceneService() = default;
    // The scene controller and its world, made on entering the game stage and freed on
    // leaving it.
    virtual void CreateWorld() = 0;
    virtual void FreeWorld() = 0;
    // The server's game clock as the game-entry answer gives it, taken at `nowMs`.
    virtual void SetGameClock(int32_t clock, uint32_t nowMs) = 0;
    // Enters the map of the own avatar.
    virtual void EnterScene(int32_t mapId) = 0;
    // The scene's per-frame run (movement, events, camera) before drawing.
    virtual void Run() = 0;
    // Draws the scene on the back surface (the game stage's picture).
    virtual void Draw(platform::Surface& target) = 0;
    // The id of the current map (0 when there is none).
    virtual int32_t CurrentMapId() {
        LogNotBuilt("scene: CurrentMapId");
        return 0;
    }
};

class NullSceneService final : public SceneService {
public:
    void CreateWorld() override { LogNotBuilt("scene: CreateWorld"); }
    void FreeWorld() override {}
    void SetGameClock(int32_t, uint32_t) override { LogNotBuilt("scene: SetGameClock"); }
    void EnterScene(int32_t) override { LogNotBuilt("scene: EnterScene"); }
    void Run() override { LogNotBuilt("scene: Run"); }
    void Draw(platform::Surface&) override { LogNotBuilt("scene: Draw"); }
};

}  // namespace qc
