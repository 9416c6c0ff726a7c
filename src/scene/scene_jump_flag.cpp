/*
 * Hands out a writable reference to one byte, initially zero, held through Instance.
 */
#include "scene/scene_jump_flag.h"

#include "base/single_state.h"

namespace qc {

namespace {

struct SceneJumpFlagInstances {
    uint8_t Pending = 0;
};

}  // namespace

uint8_t& SceneJumpPending() { return Instance<SceneJumpFlagInstances>().Pending; }

}  // namespace qc
