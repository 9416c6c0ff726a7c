// The firework link's scene form and the text fireworks of the map camera's wedding
// decoration.
#include "base/random.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_firework_link.h"
#include "world/qo_mapctrl.h"

namespace qc {

void MapFireworkLink::LaunchFireworks(int32_t x, int32_t y, int32_t count, int32_t size) {
    Tqo_MapCtrl* camera = MapCtrl();
    if (!camera) return;
    // Bursts are only animated while the camera's fireworks run; a show already running
    // keeps its counter.
    if (!camera->FireworksActive) {
        camera->ShowCounter = 1000;
        camera->FireworksActive = 1;
    }
    const auto burstSize = static_cast<uint8_t>(size < 1 ? 1 : size > 5 ? 5 : size);
    for (int32_t i = 0; i < count; ++i) {
        // Around the point: up to 40 pixels each way.
        const int32_t bx = x - camera->CameraLeft + Random().Next(81) - 40;
        const int32_t by = y - camera->CameraTop + Random().Next(81) - 40;
        camera->LaunchFireworks(bx, by, static_cast<uint8_t>(i % 5 + 1), burstSize);
    }
}

void SceneTextFireworks::LaunchText(int32_t burstX, int32_t burstY, int32_t bursts, int32_t x, int32_t y,
                                    const ByteString& text) {
    if (!SceneCtrl()) return;
    TextFireworkTable& table = SceneCtrl()->TextFireworks;
    const int32_t slot = table.FreeSlot();
    if (slot == 0) return;
    SceneFireworks().LaunchFireworks(burstX, burstY, bursts, 0);
    const int32_t colour = Random().Next(6) + 1;
    if (!SceneFireworks().CreateTextFirework(slot, x, y, text, colour, 1)) return;
    table.Used[static_cast<std::size_t>(slot)] = true;
    table.TextLength[static_cast<std::size_t>(slot)] = static_cast<int32_t>(text.size());
    table.Active = true;
}

}  // namespace qc
