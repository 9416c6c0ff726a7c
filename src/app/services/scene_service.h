// The scene (map, ground and everything on it) as the stage controller runs it each tick.
// Grows with the scene controller; every operation has a null form.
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
    // The scene's per-frame run (movement, events, camera) before drawing.
    virtual void Run() = 0;
    // Draws the scene on the back surface (the game stage's picture).
    virtual void Draw(platform::Surface& target) = 0;
    // The scene mode (0 tile map, 1 scene map, 6 headquarters, 8 house ...).
    virtual int32_t SceneMode() {
        LogNotBuilt("scene: SceneMode");
        return 0;
    }
    // Whether the ground blocks the cell (col, row) of the current map: 16-pixel cells of
    // the tile map in scene mode 0, 20-pixel cells of the scene map in mode 1.
    virtual bool IsCellBlocked(int32_t col, int32_t row) {
        LogNotBuilt("scene: IsCellBlocked");
        return false;
    }
    // The id of the current map (0 when there is none).
    virtual int32_t CurrentMapId() {
        LogNotBuilt("scene: CurrentMapId");
        return 0;
    }
};

class NullSceneService final : public SceneService {
public:
    void Run() override { LogNotBuilt("scene: Run"); }
    void Draw(platform::Surface&) override { LogNotBuilt("scene: Draw"); }
};

}  // namespace qc
