// The scene controller's jump-pending byte: set after the war and campaign entries have
// asked the server for a scene jump. It is kept beside the controller rather than in it so
// that the entries reach it without the controller's whole header.
#pragma once

#include <cstdint>

namespace qc {

uint8_t& SceneJumpPending();

}  // namespace qc
