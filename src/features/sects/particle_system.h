// The world's firework engine: rockets that rise from the ground and burst into showers
// of sparks over the map. Particles live in world space (map pixels; x right, y into the
// ground plane, z the height, negative upwards) and time is counted in units of 10 ms.
#pragma once

#include <array>
#include <cstdint>
#include <list>

#include "platform/surface.h"

namespace qc {

struct ParticleVec {
    float x = 0, y = 0, z = 0;
};

// One rocket, burst or spark.
struct TParticle {
    uint16_t Sheet = 0;    // a spark's picture sheet 1..5; 0 for a rocket
    uint16_t Row = 0;      // a spark's row in its sheet; a rocket's sheet for its sparks
    uint16_t State = 0;    // 1..4 spark (its burst pattern), 5 rising, 6 burst, 7 waiting
    uint16_t Pattern = 0;  // a rocket's burst pattern 1..4
    ParticleVec Position;
    ParticleVec Origin;
    ParticleVec Velocity;       // map pixels per time unit
    float StartTime = 0;        // time units
    float AgeOrBurstTime = 0;   // a spark's age in tenths; a burst's time of bursting
    float BurstHeight = 0;
};

class TParticleSystem {
public:
    static constexpr uint16_t kWaiting = 7, kRising = 5, kBurst = 6;

    TParticleSystem();

    // The game tick in units of 10 ms.
    static float TimeNow();
    // Map pixel point of a world point, and the ground point under a map pixel point.
    static void Project(const ParticleVec& p, float& px, float& py);
    static ParticleVec GroundOf(float px, float py);

    // `count` bursts over the area of `sizeKind` (0: 400 x 150, 1: 800 x 400) around map
    // point (x, y); another size kind raises a range error before any rocket is added.
    void LaunchFireworks(int32_t x, int32_t y, int32_t count, int32_t sizeKind);
    void AddRocket(uint16_t sheet, uint16_t pattern, const ParticleVec& origin, float startTime, float burstHeight);
    // Advances every record to now. A fault while walking empties the list.
    void Update();
    // Draws every visible record minus the camera origin (map pixels). A fault while
    // walking empties the list.
    void Draw(platform::Surface& target, int32_t cameraX, int32_t cameraY);
    void Clear();

    uint32_t Count() const { return static_cast<uint32_t>(Particles.size()); }

    float FloorHeight = -100.0f;
    uint32_t MaxCount = 5000;
    // The records in list order (rockets are followed by the sparks they emitted).
    std::list<TParticle> Particles;
    // (cos d°, sin d°) for the whole degrees 0..359.
    std::array<std::array<float, 2>, 360> Directions{};
    // Menu-picture indices by sheet number 1..5 (-1 until found).
    std::array<int32_t, 6> SparkSheets{};
    std::array<int32_t, 6> BurstSheets{};

private:
    using Iter = std::list<TParticle>::iterator;
    // Emits a burst's sparks right after `at`; returns the last record emitted (`at` when
    // none was).
    Iter Emit(Iter at, const TParticle& rocket, float now);
    void UpdateWalk();
    void DrawWalk(platform::Surface& target, int32_t cameraX, int32_t cameraY);
    void FindPictures();
};

}  // namespace qc
