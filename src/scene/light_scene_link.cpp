/*
 * Holds one replaceable link pointer; lookups fall back to a shared do-nothing object while it is
 * null.
 */
#include "scene/light_scene_link.h"

#include "base/single_state.h"

namespace qc {

namespace {
struct SceneLightSceneLinkInstances {
    LightSceneLink* Installed = nullptr;
};
}  // namespace

LightSceneLink& SceneLightBuilding() {
    static LightSceneLink missing;
    LightSceneLink* installed = Instance<SceneLightSceneLinkInstances>().Installed;
    return installed != nullptr ? *installed : missing;
}

// Nothing here deletes the link, so its owner must install null or another link before destroying
// it.
void SetSceneLightBuilding(LightSceneLink* link) { Instance<SceneLightSceneLinkInstances>().Installed = link; }

}  // namespace qc
