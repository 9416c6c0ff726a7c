// What the scene asks of the light building of an own martial art while scene mode 11
// lasts: its step of one frame and its drawing in place of the map. The martial-art
// windows install the real form; until they do, each call logs once that it is missing.
#pragma once

#include <cstdint>

#include "base/not_built.h"

namespace qc::platform {
class Surface;
}

namespace qc {

class LightSceneLink {
public:
    virtual ~LightSceneLink() = default;
    virtual void Step(uint32_t now) {
        (void)now;
        LogNotBuilt("martial arts", "light building per frame");
    }
    virtual void DrawScene(platform::Surface& target) {
        (void)target;
        LogNotBuilt("martial arts", "the light-building object's drawing");
    }
};

// The installed light-building link (a logging null form until one is installed).
LightSceneLink& SceneLightBuilding();
void SetSceneLightBuilding(LightSceneLink* link);

}  // namespace qc
