#include "features/sects/sect_fireworks.h"

#include "base/errors.h"
#include "base/single_state.h"
#include "features/sects/mav_guesslight.h"
#include "features/sects/mav_letcashgift.h"
#include "scene/qo_scenectrl.h"

namespace qc {

SectFireworkState& SectFireworks() { return Instance<SectFireworkState>(); }

TParticleSystem& Particles() {
    SectFireworkState& state = SectFireworks();
    if (!state.Particles) state.Particles = std::make_unique<TParticleSystem>();
    return *state.Particles;
}

void SectFireworkLink::LaunchFireworks(int32_t x, int32_t y, int32_t count, int32_t size) {
    Particles().LaunchFireworks(x, y, count, size);
}

bool SectFireworkLink::CreateTextFirework(int32_t slot, int32_t x, int32_t y, const ByteString& text,
                                          int32_t colour, int32_t size) {
    if (slot < 1 || slot > TextFireworkTable::kSlots) return false;
    auto& held = SectFireworks().Slots[static_cast<std::size_t>(slot)];
    if (held) return false;
    auto firework = std::make_unique<TMav_LetCharFire>(slot);
    // Only the two sizes the glyph sets have; anything else is written at size 1.
    if (size != 2) size = 1;
    firework->Prepare(size, x, y, static_cast<int32_t>(text.size()));
    firework->SetText(colour, size, text);
    held = std::move(firework);
    return true;
}

void SectFireworkLink::Update() { Particles().Update(); }

void SectFireworkLink::Draw(platform::Surface& target, int32_t cameraX, int32_t cameraY) {
    // The money gifts fall below the fireworks in the sky.
    RunCashGifts(target, cameraX, cameraY);
    Particles().Draw(target, cameraX, cameraY);
    if (SceneCtrl() && SceneCtrl()->TextFireworks.Active)
        RunTextFireworks(SceneCtrl()->TextFireworks, &target, cameraX, cameraY);
}

void SectFireworkLink::Clear() {
    Particles().Clear();
    // Entering a map also takes the riddle lanterns down and the falling money gifts
    // (they leave no item behind).
    ClearGuessLights();
    ClearCashGifts();
}

void RunTextFireworks(TextFireworkTable& table, platform::Surface* target, int32_t cameraX, int32_t cameraY) {
    bool any = false;
    for (int32_t slot = 1; slot <= TextFireworkTable::kSlots; ++slot) {
        auto& held = SectFireworks().Slots[static_cast<std::size_t>(slot)];
        if (!held) continue;
        bool running = false;
        try {
            running = held->Run(target, cameraX, cameraY);
        } catch (const GameError&) {
            // A firework that faults is given up, so its slot never stays taken for good.
            running = false;
        }
        if (running) {
            any = true;
            continue;
        }
        held.reset();
        table.Release(slot);
    }
    if (!any) table.Active = false;
}

}  // namespace qc
