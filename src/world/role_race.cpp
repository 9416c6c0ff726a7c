/*
 * Runs the race display on one shared state object, which entering the race map prepares and the
 * drawing and step functions then use. Entry loads the pictures and restarts the animation,
 * drawing moves the marker animation on by elapsed time, and stepping moves the computer racers
 * away from the start. Both drawing functions take the view's top-left map point and subtract it
 * to get screen positions.
 */
#include "world/role_race.h"

#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/sprite/mainrole.h"
#include "net/out_codes_001_027.h"
#include "world/archive_pictures.h"

namespace qc {

namespace {
struct WorldRaceInstances {
    OwnRaceState Race;
};
}  // namespace

// Defined here and not in the header because destroying the picture pointers needs the complete
// Tqo_Mem8bit type, which the header only declares.
OwnRaceState::OwnRaceState() = default;
OwnRaceState::~OwnRaceState() = default;

OwnRaceState& OwnRace() { return Instance<WorldRaceInstances>().Race; }

void EnterRaceMapOrNot(int32_t map) {
    OwnRaceState& r = OwnRace();
    r.Sprinting = 0;
    if (map == OwnRaceState::kRaceMap) {
        r.OnRaceMap = 1;
        SetUpRaceDisplay();
    } else {
        r.OnRaceMap = 0;
        r.RaceStarted = 0;
    }
}

void SetUpRaceDisplay() {
    OwnRaceState& r = OwnRace();
    for (size_t n = 0; n < r.RacePictures.size(); ++n) {
        // Pictures are kept once loaded, so a later entry only resets the counters below.
        if (r.RacePictures[n]) continue;
        r.RacePictures[n] = LoadArchivePicture("pic\\Aspect.mrg", "Aspect_" + std::to_string(n));
        // A missing entry leaves that marker empty.
        if (!r.RacePictures[n]) r.RacePictures[n] = std::make_unique<Tqo_Mem8bit>();
        r.RacePictures[n]->SetKeyMask(1);
        r.RacePictures[n]->SetColorKey(0);
    }
    r.RaceMarkerFrame = 0;
    r.RaceFinishFrame = 0;
    r.RaceCheckpoint = 1;
    r.RaceTick = TickNow();
}

void DrawNextCheckpoint(int32_t viewX, int32_t viewY, Tqo_PlainPic& target) {
    OwnRaceState& r = OwnRace();
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick counter wraps past its maximum.
    if (static_cast<uint32_t>(now - r.RaceTick) > 100) {
        r.RaceMarkerFrame = r.RaceMarkerFrame >= 3 ? 0 : static_cast<uint8_t>(r.RaceMarkerFrame + 1);
        r.RaceFinishFrame = r.RaceFinishFrame >= 1 ? 0 : 1;
        r.RaceTick = now;
    }
    if (r.RaceTrack < 1 || r.RaceTrack > 4 || r.RaceCheckpoint < 1 || r.RaceCheckpoint > 75) return;
    const RacePoint p = RaceCoursePoint(r.RaceTrack, r.RaceCheckpoint);
    // Kind is also the index into the 13 pictures, so 0 to 12 is the whole valid range.
    if (p.kind < 0 || p.kind > 12) return;
    if (p.x < viewX || p.x > viewX + 800 || p.y < viewY || p.y > viewY + 540) return;
    const Tqo_Mem8bit* picture = r.RacePictures[static_cast<size_t>(p.kind)].get();
    if (picture == nullptr || picture->Pixels() == nullptr) return;
    const bool finish = p.kind == 0;
    // Frames lie side by side in the picture: marker frame 2 is cut from x 204 to 306, finish
    // frame 1 from 162 to 324.
    const int32_t w = finish ? 162 : 102, h = finish ? 95 : 68, f = finish ? r.RaceFinishFrame : r.RaceMarkerFrame;
    target.BlitRect(p.x - viewX, p.y - viewY, *picture, TRect{f * w, 0, (f + 1) * w, h}, 1);
}

// Unfilled places hold 0, so an id of 0 finds the first of them rather than -1.
int32_t OwnRaceState::PlaceOf(int32_t id) const {
    for (size_t n = 0; n < Racers.size(); ++n)
        if (Racers[n].Value == id) return static_cast<int32_t>(n);
    return -1;
}

void DrawComputerRacers(int32_t viewX, int32_t viewY, Tqo_PlainPic& target) {
    const OwnRaceState& r = OwnRace();
    if (r.RaceCheckpoint > 1 || !MainRole()) return;
    const bool before = r.OnRaceMap == 1 && r.RaceStarted == 0;
    const bool runningOff = r.RaceStarted == 1 && r.RaceRunOff <= 230;
    if (!before && !runningOff) return;
    for (size_t n = 0; n < r.Racers.size(); ++n) {
        const int32_t value = r.Racers[n].Value;
        // Skips unfilled places and real characters; 100,000,025 would be drawn with NPC sprite
        // 25.
        if (value <= 100000000) continue;
        // Start place n + 1: x 7104, y 2208 + 48 n; odd places run east, even ones west.
        int32_t x = 7104;
        const int32_t y = 2208 + 48 * static_cast<int32_t>(n);
        int32_t direction = 5, action = 2;
        if (!before) {
            const bool odd = (n + 1) % 2 == 1;
            x += odd ? r.RaceRunOff : -r.RaceRunOff;
            direction = odd ? 6 : 2;
            action = 1;
        }
        MainRole()->DrawNpcSpriteSmall(x - viewX, y - viewY, nullptr, value - 100000000, action, direction, 2, target, 0, 0,
                                       1, true, 0, 0);
    }
}

void StepComputerRacers() {
    OwnRaceState& r = OwnRace();
    // The last step goes from 220 to 240, which still fits the byte and ends both the stepping and
    // the drawing.
    if (r.RaceStarted == 1 && r.RaceCheckpoint <= 1 && r.RaceRunOff <= 230) r.RaceRunOff = static_cast<uint8_t>(r.RaceRunOff + 20);
}

}  // namespace qc
