/*
 * Runs firework rockets through waiting, rising and bursting, and moves the sparks they throw, all
 * as records of one std::list. Update places each record from the time since its StartTime, not by
 * frame steps, and turns a risen rocket into a burst that feeds sparks into the list through Emit.
 * Draw works from the positions and ages that Update left and picks a picture cell from them. A
 * GameError in either walk empties the whole list.
 */
#include "features/sects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/picturedb/cache_pic_db.h"

namespace qc {
namespace {

// Up is negative, so a rocket climbs from z 0 to -250, which Project shows as 216.5 map pixels
// above its ground point.
constexpr float kBurstHeight = -250.0f;
constexpr float kGravity = 0.008f;
constexpr int32_t kSparksPerEmission = 50;
// Indexed by burst pattern 1..4; entry 0 is a filler, since Emit rejects pattern 0.
constexpr std::array<float, 5> kPatternSpeed = {0, 0.5f, 0.6f, 0.7f, 0.8f};

// A fraction in [0, 1) from the program's random source.
float RandomFraction() { return static_cast<float>(Random().Next(1 << 24)) / static_cast<float>(1 << 24); }

// Nearest integer, halves to even (the default rounding mode).
int32_t RoundEven(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

TParticleSystem::TParticleSystem() {
    for (int d = 0; d < 360; ++d) {
        const double r = d * 3.14159265358979323846 / 180.0;
        Directions[static_cast<std::size_t>(d)] = {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
    }
    // Slot 0 stays -1 for good, because sheets are numbered from 1.
    SparkSheets.fill(-1);
    BurstSheets.fill(-1);
    FindPictures();
}

void TParticleSystem::FindPictures() {
    // Without a picture database the entries stay -1, and DrawWalk tries again while sheet 1 is
    // still negative.
    if (!PictureDB()) return;
    static constexpr std::array<const char*, 5> kSparkNames = {"cfb001", "cfb003", "cfb004", "cfb005", "cfb006"};
    for (std::size_t s = 1; s <= 5; ++s) {
        SparkSheets[s] = PictureDB()->IndexOfPicture(kSparkNames[s - 1]);
        BurstSheets[s] = PictureDB()->IndexOfPicture("cfb002");
    }
}

float TParticleSystem::TimeNow() { return static_cast<float>(TickNow()) / 10.0f; }

void TParticleSystem::Project(const ParticleVec& p, float& px, float& py) {
    px = p.x;
    // A world point (100, 160, 0) lands on map pixel (100, 80); height then shifts it up the
    // screen by 0.866 per unit.
    py = 0.5f * p.y + 0.866f * p.z;
}

ParticleVec TParticleSystem::GroundOf(float px, float py) {
    // The inverse of the projection's upper-left 2 x 2 block ((1, 0), (0, 0.5)).
    constexpr float m00 = 1.0f, m01 = 0.0f, m10 = 0.0f, m11 = 0.5f;
    const float det = m00 * m11 - m01 * m10;
    // With the determinant 0.5, x comes back unchanged and y doubled: map pixel (100, 80) gives
    // ground point (100, 160, 0).
    return {(px * m11 - py * m01) / det, (py * m00 - px * m10) / det, 0.0f};
}

void TParticleSystem::LaunchFireworks(int32_t x, int32_t y, int32_t count, int32_t sizeKind) {
    if (sizeKind != 0 && sizeKind != 1) throw RangeError("firework area " + std::to_string(sizeKind));
    const ParticleVec ground = GroundOf(static_cast<float>(x), static_cast<float>(y));
    const float w = sizeKind == 0 ? 400.0f : 800.0f, h = sizeKind == 0 ? 150.0f : 400.0f;
    // The area is laid out in ground units, so its height h covers only h / 2 map pixels once
    // projected.
    const float left = ground.x - w / 2, top = ground.y - h / 2;
    const float base = TimeNow();
    for (int32_t i = 1; i <= count; ++i) {
        // Sheets run 2, 3, 4, 5, 1 and patterns 2, 3, 4, 1, so a pairing of the two comes back
        // only after 20 rockets.
        const auto sheet = static_cast<uint16_t>(i % 5 + 1);
        const auto pattern = static_cast<uint16_t>(i % 4 + 1);
        const int32_t cell = Random().Next(18);
        const float rx = RandomFraction();
        const float ry = RandomFraction();
        // The area is a grid of 6 columns and 3 rows, with up to 10 units of jitter. For the 400 x
        // 150 area, cell 8 is column 2, row 1, about 133 right of and 50 below the corner.
        const ParticleVec origin{rx * 10 + static_cast<float>(cell % 6) * w / 6 + left,
                                 ry * 10 + static_cast<float>(cell / 6) * h / 3 + top, 0.0f};
        // Starts are 200 time units apart, so rockets go up one every two seconds.
        AddRocket(sheet, pattern, origin, static_cast<float>(i - 1) * 200 + base, kBurstHeight);
    }
}

void TParticleSystem::AddRocket(uint16_t sheet, uint16_t pattern, const ParticleVec& origin, float startTime,
                                float burstHeight) {
    // A full list drops the rocket silently. Sheet and pattern are not tested here: a bad pattern
    // throws in Emit, a bad sheet in DrawWalk.
    if (Count() >= MaxCount) return;
    TParticle& p = Particles.emplace_back();
    p.Row = sheet;
    p.State = kWaiting;
    p.Pattern = pattern;
    p.Origin = origin;
    p.Velocity = {0.0f, 0.0f, -10.0f};
    p.StartTime = startTime;
    p.BurstHeight = burstHeight;
}

TParticleSystem::Iter TParticleSystem::Emit(Iter at, const TParticle& rocket, float now) {
    if (rocket.Pattern < 1 || rocket.Pattern > 4) throw RangeError("burst pattern");
    const float s = kPatternSpeed[rocket.Pattern];
    Iter last = at;
    for (int32_t k = 1; k <= kSparksPerEmission; ++k) {
        TParticle spark;
        spark.State = rocket.Pattern;
        spark.StartTime = now;
        spark.Origin = {rocket.Origin.x, rocket.Origin.y, rocket.BurstHeight};
        // k runs 1..50, so the rows are 0..12; rows 0 and 12 get three sparks each, the others
        // four.
        spark.Row = static_cast<uint16_t>(k / 4);
        spark.Sheet = rocket.Row;
        const auto& dir = Directions[static_cast<std::size_t>(Random().Next(360))];
        // Sparks of one emission share their upward speed and differ only in compass direction, so
        // they spread as a flat ring that Project shows as an ellipse.
        spark.Velocity = {dir[0] * s, dir[1] * s, -s};
        // Inserting into a std::list leaves other iterators and references valid, which lets
        // UpdateWalk keep its iterator and record across this call.
        last = Particles.insert(std::next(last), spark);
        // Tested after each spark, so an emission always adds at least one.
        if (Count() >= MaxCount) break;
    }
    return last;
}

void TParticleSystem::Update() {
    try {
        UpdateWalk();
    } catch (const GameError&) {
        Clear();
    }
}

void TParticleSystem::UpdateWalk() {
    const float now = TimeNow();
    for (Iter it = Particles.begin(); it != Particles.end();) {
        TParticle& p = *it;
        float diff = now - p.StartTime;
        if (p.State == kWaiting) {
            // A start equal to now still waits, so the rocket leaves on a later tick.
            if (p.StartTime >= now) {
                ++it;
                continue;
            }
            p.State = kRising;
            // The clock restarts at the real departure, so a late frame does not make the rocket
            // jump upwards.
            p.StartTime = now;
            diff = 0;
        }
        if (p.State == kRising) {
            const float z = p.Origin.z + p.Velocity.z * diff;
            p.Position.z = z;
            // At 10 units of height per time unit, z reaches -250 after 25 units; the burst comes
            // on the first pass beyond that.
            if (z >= p.BurstHeight) {
                ++it;
                continue;
            }
            p.State = kBurst;
            p.StartTime = now;
            // StartTime is reset at each emission, while this field keeps the moment of bursting
            // for the burst's total life and its picture frame.
            p.AgeOrBurstTime = now;
            p.Position = {p.Origin.x, p.Origin.y, p.BurstHeight};
            // The new sparks are first advanced on the next pass.
            it = std::next(Emit(it, p, now));
            continue;
        }
        if (p.State == kBurst) {
            if (diff <= 20) {
                ++it;
                continue;
            }
            p.StartTime = now;
            const TParticle rocket = p;
            const Iter last = Emit(it, rocket, now);
            const Iter after = std::next(last);
            // The last emission: the sparks take the burst's place.
            if (now - rocket.AgeOrBurstTime > 400) Particles.erase(it);
            it = after;
            continue;
        }
        if (p.State < 1 || p.State > 4) throw RangeError("particle state");
        p.AgeOrBurstTime = 0.1f * diff;
        p.Position = {p.Origin.x + p.Velocity.x * diff, p.Origin.y + p.Velocity.y * diff,
                      p.Origin.z + p.Velocity.z * diff};
        p.Position.z = p.Position.z + 0.5f * kGravity * diff * diff;
        // A spark dies below the floor or after 200 time units. From -250 with pattern 1 it is at
        // -250 - 100 + 160 = -190 by then, so age ends it before the floor at -100 does.
        if (p.Position.z > FloorHeight || p.AgeOrBurstTime > 20) it = Particles.erase(it);
        else ++it;
    }
}

void TParticleSystem::Draw(platform::Surface& target, int32_t cameraX, int32_t cameraY) {
    try {
        DrawWalk(target, cameraX, cameraY);
    } catch (const GameError&) {
        Clear();
    }
}

void TParticleSystem::DrawWalk(platform::Surface& target, int32_t cameraX, int32_t cameraY) {
    if (!PictureDB() || Particles.empty()) return;
    // Sheet 1 stands for the whole set: once it is found, no further lookup is made for the
    // others.
    if (SparkSheets[1] < 0) FindPictures();
    const float now = TimeNow();
    for (const TParticle& p : Particles) {
        if (p.State == kWaiting || p.State == kRising) continue;
        float px = 0, py = 0;
        Project(p.Position, px, py);
        if (p.State == kBurst) {
            if (p.Row < 1 || p.Row > 5) throw RangeError("burst sheet");
            // Each of the 8 frames lasts about 15 time units and the cycle repeats: 130 units
            // after bursting, 8.67 rounds to 9 and gives frame 1.
            const int32_t frame = RoundEven((now - p.AgeOrBurstTime) / 15) % 8;
            PictureDB()->DrawPictureRect(BurstSheets[p.Row], target, RoundEven(px) - cameraX - 18,
                                         RoundEven(py) - cameraY - 18, TRect{frame * 36, 0, frame * 36 + 36, 36},
                                         true);
            continue;
        }
        if (p.Sheet < 1 || p.Sheet > 5) throw RangeError("spark sheet");
        // The column follows the age: 74 time units are age 7.4, column 7. An age of exactly 20 is
        // still alive, hence the limit of 19.
        const int32_t column = std::min(static_cast<int32_t>(p.AgeOrBurstTime), 19);
        const int32_t h = (p.Sheet == 3 || p.Sheet == 5) ? 14 : 12;
        const TRect src{column * 12, p.Row * h, column * 12 + 12, p.Row * h + h};
        PictureDB()->DrawPictureRect(SparkSheets[p.Sheet], target, RoundEven(px) - cameraX - 6,
                                     RoundEven(py) - cameraY - 6, src, true);
    }
}

void TParticleSystem::Clear() { Particles.clear(); }

}  // namespace qc
