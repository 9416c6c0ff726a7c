// The scene's fireworks as the event windows run them: the particle system's rockets and
// bursts and the ten text-firework slots, advanced and drawn by the scene each frame.
#pragma once

#include <array>
#include <memory>

#include "features/sects/mav_letcharfire.h"
#include "features/sects/particle_system.h"
#include "scene/scene_firework_link.h"

namespace qc {

// The one particle system and the fireworks of the ten text slots (index 1..10).
struct SectFireworkState {
    std::unique_ptr<TParticleSystem> Particles;
    std::array<std::unique_ptr<TMav_LetCharFire>, TextFireworkTable::kSlots + 1> Slots;
};
SectFireworkState& SectFireworks();
// The particle system, made on first use.
TParticleSystem& Particles();

class SectFireworkLink : public FireworkLink {
public:
    void LaunchFireworks(int32_t x, int32_t y, int32_t count, int32_t size) override;
    bool CreateTextFirework(int32_t slot, int32_t x, int32_t y, const ByteString& text, int32_t colour,
                            int32_t size) override;
    void Update() override;
    void Draw(platform::Surface& target, int32_t cameraX, int32_t cameraY) override;
    void Clear() override;
};

// Runs every occupied text slot (a finished firework frees its slot in `table`); the
// table goes quiet once all ten are empty.
void RunTextFireworks(TextFireworkTable& table, platform::Surface* target, int32_t cameraX, int32_t cameraY);

}  // namespace qc
