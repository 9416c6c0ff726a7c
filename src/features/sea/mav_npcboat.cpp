/*
 * Moves, steers, fires and draws one NPC ship, with Run as the clock that drives the rest. Run
 * takes at most one movement step per call; on the steering client it then goes through
 * SailingDecision to ChooseDestination and SailTo, which sends request 60. Gunnery shares the
 * target grid: CollectTargets fills it and FireVolley works through it one gun column at a time,
 * sending request 62 per shot. The timers are unsigned stamps compared by subtraction, so they
 * survive a wrap of the tick. BuildZones has to run before a ship roams, since roaming
 * destinations are drawn from Zones.
 */
#include "features/sea/mav_npcboat.h"

#include <algorithm>
#include <cmath>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "core/client_context.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "features/sea/mav_boatmanager.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "text/qo_tpu_chin.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

namespace {

// Milliseconds per animation frame, indexed by kind; slot 0 is filler because kinds start at 1.
constexpr uint16_t kFramePeriods[7] = {0, 400, 400, 500, 500, 600, 600};

// Roaming successors of zones 1-12.
constexpr uint8_t kSuccessors[12][5] = {
    {6, 8, 10, 11, 12}, {8, 9, 10, 11, 12}, {7, 9, 10, 11, 12}, {5, 7, 9, 10, 11}, {4, 6, 8, 11, 12},
    {1, 5, 7, 9, 10},   {3, 4, 6, 8, 12},   {1, 2, 5, 7, 9},    {2, 3, 4, 6, 8},   {1, 2, 3, 4, 6},
    {1, 2, 3, 4, 5},    {1, 2, 3, 5, 7},
};

int32_t NpcOwnCharacterId() { return OwnRole() ? OwnRole()->CharacterId : 0; }

// Rounds to a whole pixel: from 100, velocity 40 gives 105.036 and lands on 105, while velocity 3
// adds only 0.3777 and leaves the ship at 100.
int32_t NpcStep(int32_t p, int32_t v) { return static_cast<int32_t>(std::nearbyint(p + v * 0.1259)); }

// A point strictly inside the span; the middle of a span too narrow to have one.
int32_t DrawInside(int32_t lo, int32_t hi) {
    // A span of 100 to 110 draws 0-8 and yields 101-109. Below a width of 2 there would be nothing
    // to draw from.
    if (hi - lo >= 2) return lo + 1 + Context().Random().Next(hi - lo - 1);
    return lo + (hi - lo) / 2;
}

}  // namespace

const std::array<std::array<int16_t, 31>, 8>& NpcRangeTable() {
    // The rows are not sorted throughout (row 1 runs 136, 132), so ElevationFor scans from the
    // lowest elevation and takes the first match; a binary search would pick differently.
    static const std::array<std::array<int16_t, 31>, 8> table{{
        {70, 74, 81, 82, 89, 91, 98, 100, 108, 109, 117, 123, 126, 133, 134, 190,
         194, 202, 206, 210, 278, 283, 288, 289, 290, 351, 356, 357, 360, 361, 396},
        {130, 133, 136, 132, 134, 138, 139, 142, 145, 147, 148, 151, 154, 154, 153, 204,
         210, 209, 214, 215, 279, 281, 278, 281, 282, 341, 338, 340, 340, 343, 441},
        {283, 284, 289, 294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 303, 304, 403,
         405, 406, 407, 408, 500, 502, 503, 504, 505, 548, 557, 559, 561, 562, 605},
        {210, 212, 209, 217, 214, 212, 209, 208, 214, 211, 210, 207, 204, 212, 208, 283,
         277, 274, 270, 276, 353, 348, 341, 348, 342, 406, 398, 392, 384, 389, 459},
        {70, 73, 69, 79, 76, 83, 82, 90, 100, 97, 94, 104, 101, 111, 109, 156,
         167, 163, 173, 170, 232, 227, 239, 235, 247, 295, 289, 293, 298, 292, 307},
        {198, 204, 202, 201, 198, 204, 202, 201, 199, 196, 193, 200, 197, 196, 192, 262,
         258, 254, 261, 257, 339, 334, 329, 323, 318, 377, 370, 364, 371, 364, 425},
        {304, 307, 309, 311, 310, 316, 313, 319, 316, 322, 319, 323, 322, 326, 323, 430,
         427, 429, 426, 427, 527, 519, 521, 521, 515, 582, 581, 573, 570, 569, 618},
        {129, 133, 135, 137, 140, 143, 144, 147, 150, 152, 155, 157, 159, 161, 160, 217,
         219, 221, 223, 224, 293, 291, 294, 296, 298, 358, 354, 359, 361, 355, 465},
    }};
    return table;
}

TMav_NpcBoat::TMav_NpcBoat(int32_t kind) {
    // The check comes first because kind indexes kFramePeriods. Kind 4, for example, gets sprite
    // 20604, 500 ms frames, a maximum durability of 2000 and 2 guns.
    if (kind < 1 || kind > 6) throw RangeError("NPC ship kind");
    Kind = static_cast<uint8_t>(kind);
    Sprite = 20600 + kind;
    FramePeriod = kFramePeriods[kind];
    MaxDurability = 500 * kind;
    GunCount = kind <= 2 ? 1 : (kind <= 4 ? 2 : 3);
}

TMav_Boat::SizeClass TMav_NpcBoat::Size() const {
    return Kind <= 2 ? TMav_Boat::kSmall : Kind <= 4 ? TMav_Boat::kMedium : TMav_Boat::kLarge;
}

// Only an edge beyond the map is pulled in: a Right of 12799 stays, 12800 becomes 12750.
SeaBox TMav_NpcBoat::ClampZone(SeaBox z) {
    if (z.Left < 0) z.Left = 0;
    if (z.Top < 0) z.Top = 0;
    if (z.Right > 12799) z.Right = 12750;
    if (z.Bottom > 9599) z.Bottom = 9550;
    return z;
}

// Cuts the home box into a 4 by 4 grid and keeps the rim: zones 1-4 are the top row, 5 and 7 the
// left side, 6 and 8 the right side, 9-12 the bottom row. Zone n lies at index n - 1. The box
// itself is not stored in HomeBox here.
void TMav_NpcBoat::BuildZones(const SeaBox& home) {
    const int32_t l = home.Left, t = home.Top;
    const int32_t g = (home.Right - home.Left) / 4, h = (home.Bottom - home.Top) / 4;
    for (int32_t i = 1; i <= 4; ++i) Zones[size_t(i - 1)] = {l + g * (i - 1), t, l + g * i, t + h};
    Zones[4] = {l, t + h, l + g, t + 2 * h};
    Zones[5] = {l + 3 * g, t + h, l + 4 * g, t + 2 * h};
    Zones[6] = {l, t + 2 * h, l + g, t + 3 * h};
    Zones[7] = {l + 3 * g, t + 2 * h, l + 4 * g, t + 3 * h};
    for (int32_t i = 9; i <= 12; ++i) Zones[size_t(i - 1)] = {l + g * (i - 9), t + 3 * h, l + g * (i - 8), t + 4 * h};
    for (SeaBox& z : Zones) z = ClampZone(z);
}

bool TMav_NpcBoat::ChooseDestination(uint32_t now) {
    if (Pursuit) {
        // The target is looked up anew by its id; when it is gone the result is false and
        // SailingDecision idles the ship.
        const TMav_BoatManager* m = BoatManager();
        const TMav_Boat* target = m ? m->GetBoat(m->FindBoatById(TargetId)) : nullptr;
        if (!target) return false;
        // Both axes must be within 100: from (500, 500) a target at (540, 450) gives the
        // destination (640, 350), a target at (700, 450) is steered for directly.
        if (std::abs(target->X - X) < 100 && std::abs(target->Y - Y) < 100) {
            // Close by, the ship runs past its target to turn its broadside on it.
            DestX = target->X >= X ? target->X + 100 : target->X - 100;
            DestY = target->Y < Y ? target->Y - 100 : target->Y + 100;
        } else {
            DestX = target->X;
            DestY = target->Y;
        }
        return true;
    }
    const int32_t n = Context().Random().Next(5);
    // The clamp keeps the table index valid whatever CurrentZone holds. From the starting zone 12,
    // a draw of 3 leads to zone 5, which is Zones[4].
    const uint8_t zone = kSuccessors[std::clamp<int32_t>(CurrentZone, 1, 12) - 1][n];
    const SeaBox& z = Zones[size_t(zone - 1)];
    DestX = DrawInside(z.Left, z.Right);
    DestY = DrawInside(z.Top, z.Bottom);
    CurrentZone = zone;
    LastRoamTime = now;
    return true;
}

// Records the order locally and reports it; Heading and the velocities are left alone. Blocked is
// cleared so that the new course gets its own collision test. Without a sender the local state
// still changes.
void TMav_NpcBoat::SailTo(int32_t x, int32_t y, uint32_t now) {
    (void)now;
    DestX = x;
    DestY = y;
    SailOrderX = X;
    SailOrderY = Y;
    // A ship that is already moving keeps its frame, so a change of course does not restart the
    // animation.
    if (State != TMav_Boat::kMoving) Frame = 0;
    State = TMav_Boat::kMoving;
    Blocked = false;
    const uint8_t d = DirectionTo(X, Y, x, y);
    Bearing = static_cast<uint16_t>(TMav_Boat::BearingTo(d, X, Y, x, y));
    if (!MsgSender()) return;
    ByteWriter w;
    w.Int32(Id);
    w.Int16(static_cast<int16_t>(Bearing));
    w.Int16(static_cast<int16_t>(x));
    w.Int16(static_cast<int16_t>(y));
    w.Byte(d);
    SendShipRequest(*MsgSender(), 60, w.Buffer());
}

void TMav_NpcBoat::SailingDecision(uint32_t now) {
    // On failure LastRoamTime stays as it was, so Run tries again on its next call instead of
    // waiting another 4,000 ms.
    if (ChooseDestination(now)) {
        SailTo(DestX, DestY, now);
        LastRoamTime = now;
    } else {
        State = TMav_Boat::kIdle;
    }
}

// Row 0 takes the chased target, wherever it is; rows 1 and 2 take the first two other ships
// inside EngageBox, in the manager's slot order. Each gun column gets a copy of the same point, so
// every gun can fire once at each target. Resetting CurrentGun and VolleyDone starts a new volley.
void TMav_NpcBoat::CollectTargets(uint32_t now) {
    const TMav_BoatManager* m = BoatManager();
    const int32_t guns = std::clamp(GunCount, 0, 3);
    if (m) {
        if (const TMav_Boat* t = m->GetBoat(m->FindBoatById(TargetId))) {
            for (int32_t c = 0; c < guns; ++c) GridX[0][size_t(c)] = t->X, GridY[0][size_t(c)] = t->Y;
        }
        size_t row = 1;
        for (int32_t i = 0; i < m->ShipMark() && row < 3; ++i) {
            const TMav_Boat* s = m->GetBoat(i);
            if (!s || s->Id == TargetId || !EngageBox.Contains(s->X, s->Y)) continue;
            for (int32_t c = 0; c < guns; ++c) GridX[row][size_t(c)] = s->X, GridY[row][size_t(c)] = s->Y;
            ++row;
        }
    }
    CurrentGun = 1;
    VolleyDone = false;
    LastScanTime = now;
}

int32_t TMav_NpcBoat::ElevationFor(int32_t x, int32_t y) const {
    static constexpr char kSpread[] = "1131112111";
    // Eight draws in ten keep the exact elevation, one lowers it by 10 and one raises it by 10, so
    // some shots miss on purpose of the table.
    const int32_t m = kSpread[Context().Random().Next(10)] - '0';
    const double dx = double(x) - X, dy = double(y) - Y;
    const int64_t distance = std::llround(std::sqrt(dx * dx + dy * dy));
    const auto& r = NpcRangeTable()[DirectionTo(X, Y, x, y) & 7];
    // In direction 0 a distance of 85 lies between 82 and 89, giving elevation 18; the spread
    // turns that into 18, 28, or 8 clamped to 15. A distance that fits no interval returns -1,
    // meaning no shot.
    for (int32_t e = 15; e <= 44; ++e) {
        if (r[size_t(e - 15)] <= distance && distance < r[size_t(e - 14)]) {
            const int32_t v = m == 1 ? e : m == 2 ? e - 10 : e + 10;
            return std::clamp(v, 15, 85);
        }
    }
    return -1;
}

// One call fires the current gun at up to three targets, then moves on to the next gun; Run spaces
// the calls by more than 1,000 ms. A point is cleared once its shot is handled, while one without
// an elevation is skipped.
void TMav_NpcBoat::FireVolley(uint32_t now) {
    for (size_t r = 0; r < 3; ++r) {
        if (CurrentGun > GunCount || CurrentGun < 1 || CurrentGun > 3) break;
        const size_t c = size_t(CurrentGun - 1);
        if (GridX[r][c] == 0 && GridY[r][c] == 0) continue;
        const int32_t e = ElevationFor(GridX[r][c], GridY[r][c]);
        if (e == -1) continue;
        if (MsgSender()) {
            ByteWriter w;
            w.Int32(Id);
            w.Int16(static_cast<int16_t>(GridX[r][c]));
            w.Int16(static_cast<int16_t>(GridY[r][c]));
            w.Byte(static_cast<uint8_t>(e));
            w.Byte(3);
            SendShipRequest(*MsgSender(), 62, w.Buffer());
        }
        GridX[r][c] = GridY[r][c] = 0;
    }
    if (++CurrentGun > GunCount) VolleyDone = true;
    LastVolleyTime = now;
}

void TMav_NpcBoat::Run(uint32_t now) {
    if (State == TMav_Boat::kSinking) return;
    const bool steeredHere = TargetId != 0 && TargetId == NpcOwnCharacterId();
    if (State == TMav_Boat::kMoving) {
        // One step is taken per call and the stamp advances by exactly 100, which carries the
        // remainder over: with a stamp of 1000 and now at 1250, the stamp becomes 1100 and the
        // next call steps again.
        const uint32_t elapsed = now - LastMoveTime;
        if (elapsed >= 100) {
            X = NpcStep(X, VelocityX);
            Y = NpcStep(Y, VelocityY);
            LastMoveTime = now - elapsed + 100;
        }
        if (X < 0 || Y < 0) {
            X = std::max(X, 0);
            Y = std::max(Y, 0);
            State = TMav_Boat::kIdle;
        }
        // The obstacle test looks at the bow as well as the ship's own point. A true answer from
        // IsSeaCell for either one stops the ship and sets Blocked; a bow past the left or top
        // edge only stops it.
        int32_t bx = X, by = Y;
        TMav_Boat::BowOffset(Heading, Size(), bx, by);
        if (bx < kSeaMapWidth && by < kSeaMapHeight) {
            if (bx < 0 || by < 0) {
                VelocityX = VelocityY = 0;
            } else if (RudDraw() && (RudDraw()->IsSeaCell(bx, by) || RudDraw()->IsSeaCell(X, Y))) {
                VelocityX = VelocityY = 0;
                Blocked = true;
            }
        }
    }
    // Steering happens at most once per 4,000 ms after a course was set. A blocked ship heads for
    // its record's home point, one under way inside its home box is left alone until its velocity
    // is zero, and an idle or straying one gets a new decision.
    if (steeredHere && now - LastRoamTime > 4000) {
        const TMav_BoatManager* m = BoatManager();
        if (Blocked) {
            // A missing manager also yields -1, so m is not null once rec passes the test below.
            const int32_t rec = m ? m->FindNpcShipRecord(Id) : -1;
            if (rec >= 0) {
                const NpcShipRecord& home = m->NpcTable[size_t(rec)];
                if (home.HomeX != DestX && home.HomeY != DestY) {
                    SailTo(home.HomeX, home.HomeY, now);
                    LastRoamTime = now;
                }
            }
        } else if (InHomeBox(X, Y) && State != TMav_Boat::kIdle) {
            if (VelocityX == 0 && VelocityY == 0) SailingDecision(now);
        } else {
            SailingDecision(now);
        }
    }
    if (FramePeriod != 0 && now - LastFrameTime > FramePeriod) {
        if (++Frame >= FrameCount) Frame = 0;
        LastFrameTime = now;
    }
    if (steeredHere) {
        // Scanning comes before firing, so that a fresh scan can have its first gun fire in the
        // same call.
        if (now - LastScanTime > 8000) CollectTargets(now);
        if (!VolleyDone && now - LastVolleyTime > 1000) FireVolley(now);
    }
    if (now - LastGlowTime > 150) {
        if (++GlowFrame > 1) GlowFrame = 0;
        LastGlowTime = now;
    }
}

void TMav_NpcBoat::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) const {
    // Run returns at once for a sinking ship, so the 4,000 ms are counted here, ahead of the scene
    // checks that may end the drawing.
    if (State == TMav_Boat::kSinking && TickNow() - SinkTime > 4000) RemoveFlag = true;
    if (RemoveFlag || !SceneCtrl() || SceneCtrl()->SceneMode != 0 || !MainRole()) return;
    const int32_t action = State == TMav_Boat::kMoving ? 1 : 2;
    MainRole()->DrawNpcSprite(X - cameraX, Y - cameraY, nullptr, Sprite, action, Heading, Frame, target, 0, 0, 1, false,
                              0, 0);
    if (State != TMav_Boat::kSinking && TMav_Boat::IsNight(SceneCtrl()->DoubleHour))
        TMav_Boat::DrawGlow(TMav_Boat::KindOf(Kind), GlowFrame, X, Y, cameraX, cameraY, target);
}

void TMav_NpcBoat::DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target) const {
    if (PictureDB()) PictureDB()->DrawPicture(PictureDB()->IndexOfPicture("seaf78"), target, X - cameraX - 14, Y - cameraY - 120, true);
    if (!ChineseRenderer()) return;
    const int32_t length = static_cast<int32_t>(Name.size());
    // Centres the name in a field 128 wide around X, at 8 per byte: a name of 6 bytes is 48 wide,
    // is shifted by 40 and starts at X - 24.
    ChineseRenderer()->DrawText(X - cameraX - 64 + (128 - 8 * length) / 2, Y - cameraY - 20, 0, 0xFFFF, 0, 800, 15,
                                Name, target, true);
}

}  // namespace qc
