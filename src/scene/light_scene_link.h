// What the scene asks of the light building of an own martial art while scene mode 11
// lasts (its step of one frame and its drawing in place of the map) and of the
// demonstration of a light effect in scene mode 10. The martial-art
// windows install the real form; the base form does nothing.
#pragma once

#include <cstdint>

namespace qc::platform {
class Surface;
}

namespace qc {

class LightSceneLink {
public:
    virtual ~LightSceneLink() = default;
    virtual void Step(uint32_t now) {
        (void)now;
    }
    virtual void DrawScene(platform::Surface& target) {
        (void)target;
    }
    // Scene mode 10: the demonstration of a light effect, which steps as it is drawn.
    virtual void DrawDemonstration(platform::Surface& target, uint32_t now) {
        (void)target, (void)now;
    }
};

// The installed light-building link (a logging null form until one is installed).
LightSceneLink& SceneLightBuilding();
void SetSceneLightBuilding(LightSceneLink* link);

}  // namespace qc
