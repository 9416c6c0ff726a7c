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

    // The game calendar and the offset added to the avatar's coordinates for display.
    struct CalendarValues {
        int32_t year = 0, month = 0, day = 0;  // 0-based month and day
        int32_t doubleHour = 0;                // 0..11
        int32_t quarter = 0;
        int32_t offsetX = 0, offsetY = 0;
    };
    // A window opened by a map-event effect has closed: the waiting flags (the scene's
    // and the map's event package's) are cleared and the effect leaves the queue.
    virtual void FinishEffect() { LogNotBuilt("scene: FinishEffect"); }
    virtual CalendarValues Calendar() {
        LogNotBuilt("scene: Calendar");
        return {};
    }
};

class NullSceneService final : public SceneService {
public:
    void Run() override { LogNotBuilt("scene: Run"); }
    void Draw(platform::Surface&) override { LogNotBuilt("scene: Draw"); }
};

}  // namespace qc
