// The game tick that the repeat rule of PlaySoundEffect compares with. It reads the main
// loop's tick; tests point it at a tick of their own with ScopedGlobal.
#pragma once

#include <cstdint>

namespace qc {

using SoundTickSource = uint32_t (*)();
SoundTickSource& SoundGameTick();

}  // namespace qc
