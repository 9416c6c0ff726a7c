#include "scene/qo_scenectrl.h"

namespace qc {

Tqo_SceneCtrl* SceneCtrl = nullptr;

void Tqo_SceneCtrl::CreateWorld() { WorldCreated = true; }

void Tqo_SceneCtrl::FreeWorld() { WorldCreated = false; }

void Tqo_SceneCtrl::RunFrame() { ++FramesRun; }

void Tqo_SceneCtrl::SetGameClock(int32_t quarters, uint32_t tick) {
    // Remainder with the sign of the value (as the server's calendar arithmetic has it);
    // the timer start wraps like every 32-bit tick.
    const int32_t rem = quarters % 4;
    Calendar = quarters - rem;
    QuarterTimerStart = static_cast<uint32_t>(static_cast<int64_t>(tick) - static_cast<int64_t>(rem) * kQuarterMs);
}

void Tqo_SceneCtrl::EnterScene(int32_t mapId) { CurrentMapId = mapId; }

}  // namespace qc
