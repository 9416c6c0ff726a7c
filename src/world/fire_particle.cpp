/*
 * Moves and draws one firework spark. The constructor copies the numbers of its kind and style and
 * draws a random start, angle and speed. Each Step that is due picks a picture frame and calls
 * Move, which computes the position from the start of the current flight and lets Land begin the
 * next, slower flight. Draw then shows the cell Step chose.
 */
#include "world/fire_particle.h"

#include <array>
#include <cmath>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/picturedb/cache_pic_db.h"

namespace qc {

namespace {
struct FireKindRow {
    const char* picture;
    int32_t w, h;
};
// Indexed by kind - 1, so kind 4 is fre014 with cells 20 wide and 30 high.
constexpr std::array<FireKindRow, 5> kFireKinds = {{
    {"fre012", 36, 35}, {"fre013", 20, 22}, {"fre015", 20, 20}, {"fre014", 20, 30}, {"fre011", 42, 41},
}};

// A gravity of 0 leaves out the falling term, so such a spark keeps rising and does not land.
struct FireStyleRow {
    uint8_t speedRange, mode, gravity;
    int32_t bounceDrop;
    uint8_t depthDivisor;
    int16_t speedAdd, lift;
    int32_t liftRange;
};
constexpr std::array<FireStyleRow, 5> kFireStyles = {{
    {5, 0, 0, 400, 2, 1, 1, 10},
    {20, 1, 1, 300, 2, 1, 1, 20},
    {20, 0, 1, 200, 2, 1, 1, 5},
    {1, 0, 1, 200, 2, 15, 1, 1},
    {1, 0, 0, 400, 2, 5, 5, 1},
}};

const FireKindRow& FireKindOf(uint8_t kind) {
    if (kind < 1 || kind > 5) throw RangeError("firework spark kind " + std::to_string(kind));
    return kFireKinds[kind - 1u];
}
const FireStyleRow& FireStyleOf(uint8_t style) {
    if (style < 1 || style > 5) throw RangeError("firework spark style " + std::to_string(style));
    return kFireStyles[style - 1u];
}
}  // namespace

TMav_Fire::TMav_Fire(uint8_t kind, uint8_t style, int32_t x, int32_t y) : Kind(kind), Style(style) {
    const FireKindRow& k = FireKindOf(kind);
    const FireStyleRow& s = FireStyleOf(style);
    // Without a picture database the index is -1, which Draw skips.
    Picture = PictureDB() ? PictureDB()->IndexOfPicture(k.picture) : -1;
    X0 = x + Random().Next(2);
    Y0 = y + Random().Next(10);
    Z0 = Random().Next(10);
    Angle = static_cast<uint16_t>(Random().Next(360));
    SpeedRange = s.speedRange;
    Mode = s.mode;
    Gravity = s.gravity;
    BounceDrop = s.bounceDrop;
    DepthDivisor = s.depthDivisor;
    SpeedAdd = s.speedAdd;
    Lift = s.lift;
    Speed = Random().Next(SpeedRange);
}

int32_t TMav_Fire::LiftRange(uint8_t style) { return FireStyleOf(style).liftRange; }

platform::Rect TMav_Fire::FrameCell(uint8_t kind) {
    const FireKindRow& k = FireKindOf(kind);
    return platform::Rect{0, 0, k.w, k.h};
}

void TMav_Fire::Step(int32_t stepNumber) {
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick counter wraps; calls within 30 ticks of
    // the last step change nothing.
    if (static_cast<int64_t>(static_cast<uint32_t>(now - LastStep)) <= 30) return;
    Frame = static_cast<uint8_t>(Random().Next(15));
    if (stepNumber + Random().Next(17) > 90) Frame = 15;
    Move();
    const FireKindRow& k = FireKindOf(Kind);
    // Frames lie side by side: frame 3 of kind 2 spans x 60 to 80.
    SourceRect = platform::Rect{Frame * k.w, 0, (Frame + 1) * k.w, k.h};
    LastStep = now;
}

namespace {
// The cosine and sine of the whole angles a flight meets: it starts below 360 and turns 5
// a step for at most 99 steps. Filled by the same library calls as any other angle.
constexpr uint16_t kTurnTableSize = 1024;
struct TurnTable {
    std::array<double, kTurnTableSize> cos{}, sin{};
    TurnTable() {
        for (uint16_t a = 0; a < kTurnTableSize; ++a) {
            cos[a] = std::cos(static_cast<double>(a));
            sin[a] = std::sin(static_cast<double>(a));
        }
    }
};
const TurnTable& Turns() {
    static const TurnTable table;
    return table;
}
}  // namespace

void TMav_Fire::Move() {
    // Speed is a divisor below, so a spark at rest must leave here.
    if (Speed == 0) return;
    T += Speed;
    double cosine = 0, sine = 0;
    if (Angle < kTurnTableSize) {
        const TurnTable& turns = Turns();
        cosine = turns.cos[Angle];
        sine = turns.sin[Angle];
    } else {
        const double angle = static_cast<double>(Angle);
        cosine = std::cos(angle);
        sine = std::sin(angle);
    }
    X = X0 + static_cast<int32_t>(std::trunc(cosine * T));
    Z = Z0 + static_cast<int32_t>(std::trunc(sine * T));
    const double shift = static_cast<double>(Z - Z0) / DepthDivisor;
    // T / Speed is the number n of steps in this flight, so climb is T + n * Lift and t2g / s2 is
    // n * n * Gravity.
    const double climb = T * (1.0 + static_cast<double>(Lift) / Speed);
    const int64_t t2g = static_cast<int64_t>(T) * T * Gravity;
    const int64_t s2 = static_cast<int64_t>(Speed) * Speed;
    const int32_t ground = static_cast<int32_t>(std::trunc(Y0 + shift));
    if (Mode == 1) {
        // Integer division truncates toward zero, as the real one below is truncated.
        const int64_t fall = t2g / (-2 * s2);
        Y = static_cast<int32_t>(std::trunc(Y0 - climb - static_cast<double>(fall) + shift));
        // The first flight may drop BounceDrop below its start line; later ones bounce on the line
        // where the spark last landed.
        if (FirstFlight == 1) {
            const int32_t limit = static_cast<int32_t>(std::trunc(Y0 + shift + BounceDrop));
            if (Y >= limit) Land(limit);
        } else if (Y > ground) {
            Land(ground);
        }
        return;
    }
    Y = static_cast<int32_t>(std::trunc(Y0 - climb + static_cast<double>(t2g) / (2.0 * static_cast<double>(s2)) + shift));
    // Only this mode turns the angle, which bends the path because X and Z are recomputed from the
    // flight's start.
    Angle = static_cast<uint16_t>(Angle + 5);
    if (Y > ground) Land(ground);
}

// Restarts the flight at the landing point. Halving in whole numbers ends the bouncing: speed 5
// goes to 2, 1, then 0, where Move stops.
void TMav_Fire::Land(int32_t limit) {
    Y = Y0 = limit;
    X0 = X;
    T = 0;
    Angle = static_cast<uint16_t>(Random().Next(360));
    Speed /= 2;
    Lift = static_cast<int16_t>(Lift / 2);
    FirstFlight = 0;
}

void TMav_Fire::Draw(platform::Surface& target, int32_t cameraX, int32_t cameraY) const {
    if (Picture < 0 || !PictureDB() || SourceRect.Right <= SourceRect.Left) return;
    PictureDB()->DrawPictureRect(Picture, target, X - cameraX, Y - cameraY, SourceRect, true);
}

}  // namespace qc
