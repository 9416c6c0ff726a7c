// The cursor's operations as the game supplies them once the scene is up: notes go to the
// message log, positions come from the map camera and the world, the busy mark and the
// waiting effect are the scene's. What no subsystem supplies yet keeps the default (it
// logs "not built").
#pragma once

#include "ui/cursor_services.h"

namespace qc {

// The one object the game's cursor uses while a world exists (it holds no state).
CursorServices& GameCursorServices();

}  // namespace qc
