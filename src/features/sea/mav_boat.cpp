/*
 * Takes a ship from a steering order to the screen: SteerTo turns a map point into a course and
 * sends it for the own ship, Run advances the position and the animation, and the drawing methods
 * only read the result. PreciseX and PreciseY hold the position being advanced; X and Y follow
 * them and serve drawing, ship contacts and the own avatar. SteerTo sets neither velocity nor
 * destination, so Run moves with whatever those fields hold. The shared boat manager tells which
 * ship is the own one and supplies the glow pictures and the lists searched for contacts and
 * gates.
 */
#include "features/sea/mav_boat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/byte_io.h"
#include "base/errors.h"
#include "engine/picture/blit16.h"
#include "engine/picture/plain_pic.h"
#include "engine/sprite/mainrole.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_seautil.h"
#include "features/sea/sea_handlers.h"
#include "features/sea/sea_zone.h"
#include "net/out_code_158.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "text/qo_tpu_chin.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

using SC = TMav_Boat::SizeClass;
// Row k - 1 belongs to kind k. Kinds 7 and 8 reuse the two small sprites, and kind 8 animates at
// 500 ms a frame instead of 400.
const std::array<TMav_Boat::KindRow, 8> kBoatKinds = {{
    {20601, 400, SC::kSmall, 214, 114, 110, 55},
    {20602, 400, SC::kSmall, 214, 114, 110, 55},
    {20603, 500, SC::kMedium, 220, 224, 110, 120},
    {20604, 500, SC::kMedium, 220, 224, 110, 120},
    {20605, 600, SC::kLarge, 270, 224, 135, 130},
    {20606, 600, SC::kLarge, 270, 224, 135, 130},
    {20602, 400, SC::kSmall, 214, 114, 110, 55},
    {20601, 500, SC::kSmall, 214, 114, 110, 55},
}};

// Bow offsets by heading, then size class.
const int32_t kBowOffsets[8][3][2] = {
    {{0, -34}, {0, -50}, {0, -66}},     {{-30, -25}, {-50, -43}, {-50, -48}}, {{-40, 0}, {-50, 0}, {-75, 0}},
    {{-30, 25}, {-50, 43}, {-50, 48}},  {{0, 34}, {0, 50}, {0, 50}},           {{32, 20}, {47, 30}, {64, 35}},
    {{40, 0}, {50, 0}, {75, 0}},        {{32, -20}, {47, -30}, {64, -35}},
};

// Gives 0 without an own role. Run therefore also tests for 0, or a ship whose Id is still 0 would
// pass as the own one.
int32_t BoatOwnCharacterId() { return OwnRole() ? OwnRole()->CharacterId : 0; }

// The single-precision dead-reckoning step of one axis: nearest integer, halves to even.
int32_t BoatStep(int32_t precise, int32_t velocity) {
    // One step covers 0.1259 of the velocity: from 1000 at velocity 40 the sum is 1005.036, so the
    // ship moves to 1005.
    const float sum = static_cast<float>(precise) + static_cast<float>(velocity) * 0.1259f;
    const float r = std::nearbyint(sum);
    if (!(r > -2.0e9f && r < 2.0e9f)) return precise;  // never reached by uint16 positions
    return static_cast<int32_t>(r);
}

}  // namespace

// Built at the first call and then shared. The values are hundredths, so 63 degrees is stored as
// 196 and 64 degrees as 205.
const std::array<int32_t, 91>& BearingTangents() {
    static const std::array<int32_t, 91> table = [] {
        std::array<int32_t, 91> t{};
        for (int k = 1; k <= 89; ++k)
            t[size_t(k)] = static_cast<int32_t>(std::nearbyint(100.0 * std::tan(k * std::numbers::pi / 180.0)));
        // The tangent of 90 degrees is not finite, so a large entry closes the table: ratios above
        // 57.29 and up to 655.35 give 90.
        t[90] = 65535;
        return t;
    }();
    return table;
}

const TMav_Boat::KindRow& TMav_Boat::KindOf(int32_t kind) {
    if (kind < 1 || kind > 8) throw RangeError("ship kind out of range");
    return kBoatKinds[size_t(kind - 1)];
}

// KindOf throws before any field is set, so the cast to a byte only sees 1-8. The size class is
// not copied; Size() looks it up from Kind each time.
TMav_Boat::TMav_Boat(int32_t kind) {
    const KindRow& row = KindOf(kind);
    Kind = static_cast<uint8_t>(kind);
    Sprite = row.sprite;
    FramePeriod = row.framePeriod;
    BoxWidth = row.boxWidth;
    BoxHeight = row.boxHeight;
    BoxOffsetX = row.boxOffsetX;
    BoxOffsetY = row.boxOffsetY;
}

// The manager holds a plain pointer to the own ship; clearing it here keeps it from pointing at a
// destroyed object.
TMav_Boat::~TMav_Boat() {
    if (BoatManager() && BoatManager()->OwnShip == this) BoatManager()->OwnShip = nullptr;
}

// Leaves x and y untouched for a kind outside 1-8, where Size() would throw, so callers fill them
// with a usable point first.
void TMav_Boat::BowPoint(int32_t& x, int32_t& y) const {
    if (Kind < 1 || Kind > 8) return;
    x = X;
    y = Y;
    BowOffset(Heading, Size(), x, y);
}

// The mask keeps the index in 0-7. Headings run counterclockwise from up with y growing downward:
// a large ship at heading 2 has its bow 75 pixels to the left.
void TMav_Boat::BowOffset(uint8_t heading, SizeClass size, int32_t& x, int32_t& y) {
    const int32_t* o = kBowOffsets[heading & 7][size];
    x += o[0];
    y += o[1];
}

// Only a real change restarts the animation, so steering a ship that is already moving does not
// make it jump back to frame 0.
void TMav_Boat::SetState(uint8_t state) {
    if (state != State) Frame = 0;
    State = state;
}

// Finds the first whole degree k whose tangent reaches |dx| / |dy|, then places k in the quadrant
// given by d. From (100, 100) to (200, 50) the ratio is 2.0, between 1.96 and 2.05, so k is 64 and
// direction 7 returns 64.
int32_t TMav_Boat::BearingTo(int32_t d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (y1 == y2) return x2 < x1 ? 270 : 90;
    // Level targets have already returned, so the divisor is not zero. The 64-bit differences
    // cannot overflow.
    const float r = static_cast<float>(std::abs(int64_t{x1} - x2)) / static_cast<float>(std::abs(int64_t{y1} - y2));
    if (r == 0) return 0;
    const auto& t = BearingTangents();
    int32_t k = 0;
    for (int32_t i = 1; i <= 90; ++i) {
        if (static_cast<double>(r) <= t[size_t(i)] / 100.0) {
            k = i;
            break;
        }
    }
    if (k == 0) return 0;
    // Odd directions lie inside one quadrant. Even ones straddle an axis, so a second comparison
    // decides on which side of it the target lies.
    switch (d) {
        case 0: return x1 < x2 ? k : 360 - k;
        case 1: return 360 - k;
        case 2: return y1 >= y2 ? 360 - k : 180 + k;
        case 3: return 180 + k;
        case 4: return x1 >= x2 ? 180 + k : 180 - k;
        case 5: return 180 - k;
        case 6: return y1 < y2 ? 180 - k : k;
        case 7: return k;
        default: return 0;
    }
}

void TMav_Boat::SteerTo(int32_t x, int32_t y) {
    if (Hidden) return;
    PrevDestX = DestX;
    PrevDestY = DestY;
    SetState(kMoving);
    const int32_t d = DirectionTo(X, Y, x, y);
    const bool own = BoatManager() && BoatManager()->OwnShip == this;
    // PrevDestX and PrevDestY now hold the current destination, so a click on the same point sends
    // nothing. Other ships only change state.
    if (!own || (x == PrevDestX && y == PrevDestY)) return;
    const int32_t b = BearingTo(d, X, Y, x, y);
    // Small corrections are dropped: with Bearing 64, a new course of 66 is ignored and 67 is
    // sent.
    if (std::abs(b - int32_t{Bearing}) <= 2) return;
    Bearing = static_cast<uint16_t>(b);
    if (MsgSender()) {
        // The body is seven bytes in fixed order: course, x and y as 16-bit values, then the
        // direction byte.
        ByteWriter w;
        w.Int16(static_cast<int16_t>(b));
        w.Int16(static_cast<int16_t>(x));
        w.Int16(static_cast<int16_t>(y));
        w.Byte(static_cast<uint8_t>(d));
        SendShipRequest(*MsgSender(), 16, w.Buffer());
    }
    if (CtrlBoat()) {
        CtrlBoat()->CoursePending = true;
        CtrlBoat()->UnderWay = 1;
        CtrlBoat()->Hints[2] = "停泊";
        // A new course lets the sea scene's map event ask for its ship request again.
        CtrlBoat()->EventRequest = 0;
    }
}

void TMav_Boat::Run(uint32_t now) {
    if (State == kSinking) return;
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps around.
    const uint32_t elapsed = now - LastMoveTime;
    const int32_t own = BoatOwnCharacterId();
    if (Id == own && own != 0 && !ContactReported && ManManager()) {
        if (const Tqo_Man* avatar = ManManager()->OwnAvatar()) ReportContact(avatar->X, avatar->Y);
    }
    if (Id == own && own != 0 && Side < 2 && SceneCtrl() && SceneCtrl()->CurrentMapId == 9857) UpdateGateFlags();
    if (State == kMoving) {
        // Arrival needs both axes to match exactly. The return also skips this frame's animation.
        if (PreciseX == DestX && PreciseY == DestY) {
            SetState(kIdle);
            return;
        }
        if (elapsed >= 100) {
            PreciseX = BoatStep(PreciseX, VelocityX);
            PreciseY = BoatStep(PreciseY, VelocityY);
            // Equals the old LastMoveTime plus 100, so the remainder counts toward the next step.
            // After 350 ms, one step runs now and 250 ms remain for later calls, which make one
            // step each.
            LastMoveTime = now - elapsed + 100;
            X = PreciseX;
            Y = PreciseY;
        }
        if (Id == own && own != 0 && ManManager()) {
            if (Tqo_Man* avatar = ManManager()->OwnAvatar()) {
                avatar->X = X;
                avatar->Y = Y;
            }
        }
        // The precise position is clamped too; otherwise the next step would start from the
        // negative value again.
        if (X < 0 || Y < 0) {
            if (X < 0) X = PreciseX = 0;
            if (Y < 0) Y = PreciseY = 0;
            SetState(kIdle);
        }
        // The bow is range-checked before the cell lookup. A hit clears the velocity but leaves
        // the state at kMoving, so the ship stays in place until it gets a new velocity.
        int32_t bx = X, by = Y;
        BowPoint(bx, by);
        if (bx >= 0 && bx < kSeaMapWidth && by >= 0 && by < kSeaMapHeight && RudDraw() &&
            (RudDraw()->IsSeaCell(bx, by) || RudDraw()->IsSeaCell(X, Y))) {
            VelocityX = 0;
            VelocityY = 0;
        }
        // The rain box is fixed where the rain began, so sailing out of it ends the rain.
        if (BoatManager() && BoatManager()->OwnShip == this && BoatManager()->Raining && !BoatManager()->RainBox.Contains(X, Y))
            BoatManager()->StopRain();
    }
    // A period of 0 freezes the animation. Unlike movement, the time left over is dropped.
    if (FramePeriod != 0 && now - LastFrameTime > FramePeriod) {
        ++Frame;
        if (Frame >= FrameCount) Frame = 0;
        LastFrameTime = now;
    }
    // GlowFrameCount is the highest frame number here, not a count: with 1 the glow alternates
    // between frames 0 and 1.
    if (now - LastGlowTime > 150) {
        ++GlowFrame;
        if (GlowFrame > GlowFrameCount) GlowFrame = 0;
        LastGlowTime = now;
    }
}

void TMav_Boat::DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target) const {
    if (!ChineseRenderer()) return;
    const int32_t length = static_cast<int32_t>(Name.size());
    // Reckons 8 pixels per byte of the name: 10 bytes are 80 pixels wide, so the text starts 40
    // pixels left of the ship's point.
    const int32_t x = X - cameraX - 64 + (128 - 8 * length) / 2;
    const int32_t y = Y - cameraY - 20;
    const int32_t colour = Side >= 2 ? 0xFC00 : 0xFFFF;
    // One line: a long name runs past the label rather than wrapping over the ship.
    ChineseRenderer()->DrawText(x, y, 0, colour, 0, 800, 15, Name, target, true);
}

void TMav_Boat::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) const {
    const int32_t action = State == kMoving ? 1 : 2;
    if (Hidden || !SceneCtrl() || SceneCtrl()->SceneMode != 0 || !MainRole()) return;
    const int32_t option = (Kind == 8 || (Kind == 7 && State != kSinking)) ? 10 : 0;
    MainRole()->DrawNpcSprite(X - cameraX, Y - cameraY, nullptr, Sprite, action, Heading, Frame, target, option, 0, 1,
                            false, 0, 0);
    // The lights come after the sprite because they blend with the pixels already drawn.
    if (State != kSinking && IsNight(SceneCtrl()->DoubleHour)) DrawLights(cameraX, cameraY, target);
}

void TMav_Boat::DrawLights(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) const {
    // The size class comes from the kind, but the box comes from this ship's own fields, so
    // changes to those fields move the glow.
    KindRow box = KindOf(Kind);
    box.boxWidth = BoxWidth, box.boxHeight = BoxHeight, box.boxOffsetX = BoxOffsetX, box.boxOffsetY = BoxOffsetY;
    DrawGlow(box, GlowFrame, X, Y, cameraX, cameraY, target);
}

void TMav_Boat::DrawGlow(const KindRow& box, uint8_t glowFrame, int32_t x, int32_t y, int32_t cameraX, int32_t cameraY,
                         Tqo_PlainPic& target) {
    const Tqo_PlainPic* glow = BoatManager() ? BoatManager()->GlowPicture(box.size, glowFrame) : nullptr;
    if (!glow) return;
    BlendGlow(*glow, int64_t{x} - cameraX - box.boxOffsetX, int64_t{y} - cameraY - box.boxOffsetY, box.boxWidth,
              box.boxHeight, target);
}

void TMav_Boat::BlendGlow(const Tqo_PlainPic& glow, int64_t left, int64_t top, int64_t width, int64_t height,
                          Tqo_PlainPic& target) {
    if (!glow.Pixels() || !target.Pixels()) return;
    // The box on the screen (and on the target and the picture): a box wholly off screen
    // draws nothing.
    const int64_t right = std::min<int64_t>({left + width, 800, target.Width(), left + glow.Width()});
    const int64_t bottom = std::min<int64_t>({top + height, 600, target.Height(), top + glow.Height()});
    const int64_t dx = std::max<int64_t>(left, 0), dy = std::max<int64_t>(top, 0);
    // Also catches a box of zero or negative size, so the blit gets a non-empty rectangle.
    if (dx >= right || dy >= bottom) return;
    // The rectangle holds edges, not a width and height. With left -30 and width 214 on a wide
    // enough picture and target, columns 30 to 214 are copied to screen column 0.
    const BlitRect src{static_cast<int32_t>(dx - left), static_cast<int32_t>(dy - top), static_cast<int32_t>(right - left),
                       static_cast<int32_t>(bottom - top)};
    BlitMax16(glow.Pixels(), target.Pixels(), src, static_cast<int32_t>(dx), static_cast<int32_t>(dy), glow.Pitch(),
              target.Pitch());
}

// Checks the zone, gates, player ships and NPC ships in that order, and the first hit ends the
// search. Zone and gate hits report the given point, a player ship this ship's position, and an
// NPC ship its own.
void TMav_Boat::ReportContact(int32_t x, int32_t y) {
    if (Kind != 8 || ContactReported || !BoatManager()) return;
    const SeaBox box{x - 60, y - 40, x + 60, y + 50};
    int32_t rx = 0, ry = 0;
    bool found = false;
    TMav_BoatManager& m = *BoatManager();
    if (Side == 2 && Tzil_SeaZoneMark::Contains(x, y)) rx = x, ry = y, found = true;
    // A sluice gate's area counts as a target for an attacker (a gate object carries the
    // area of its own gate).
    for (int32_t i = 0; Side == 2 && i < m.SeaZoneObjects().Mark() && !found; ++i) {
        const auto* o = dynamic_cast<const TZil_SeaZoneEqu*>(m.SeaZoneObjects().At(i));
        if (o && o->Kind == TZil_SeaZoneEqu::kGateKind && o->InGateRegion(x, y)) rx = x, ry = y, found = true;
    }
    // In the headquarters' battle only the other side's ships count.
    const bool sidesOnly = SceneCtrl() && SceneCtrl()->CurrentMapId == 9857 && SeaBattleFlag();
    for (int32_t i = 0; i < m.Ships().Mark() && !found; ++i) {
        const TMav_Boat* s = m.GetBoat(i);
        if (!s || s == this || !box.Contains(s->X, s->Y) || (sidesOnly && s->Side == Side)) continue;
        rx = X, ry = Y, found = true;
    }
    for (int32_t i = 0; i < m.NpcShips().Mark() && !found; ++i) {
        const TMav_NpcBoat* s = m.GetNpcBoat(i);
        if (!s || !box.Contains(s->X, s->Y)) continue;
        rx = s->X, ry = s->Y, found = true;
    }
    if (!found) return;
    // Set even when there is no sender; Run tests it and stops searching.
    ContactReported = 1;
    if (MsgSender()) {
        ByteWriter w;
        w.Int16(static_cast<int16_t>(rx));
        w.Int16(static_cast<int16_t>(ry));
        SendSeaRequest69(*MsgSender(), w.Buffer());
    }
}

// Gathers the occupied areas from all ships before touching any picture, so one ship leaving does
// not close a gate that another still occupies.
void TMav_Boat::UpdateGateFlags() {
    TMav_BoatManager* m = BoatManager();
    if (!m) return;
    bool flag1 = false, flag2 = false;
    for (int32_t i = 0; i < m->Ships().Mark(); ++i) {
        const TMav_Boat* s = m->GetBoat(i);
        if (!s) continue;
        const int32_t area = AreaOfPoint(s->X, s->Y);
        flag1 = flag1 || area == 1;
        flag2 = flag2 || area == 2;
    }
    if (!SeaGateSwitch()) return;
    for (int32_t i = 0; i < m->SeaZoneObjects().Mark(); ++i) {
        auto* o = dynamic_cast<TZil_SeaZoneEqu*>(m->SeaZoneObjects().At(i));
        // The gates are recognised by their X: 5344 follows area 1 and 4816 follows area 2.
        if (!o || (o->X != 5344 && o->X != 4816)) continue;
        const bool open = o->X == 5344 ? flag1 : flag2;
        // Each open picture is its closed one plus 1. A gate already showing the right picture
        // matches no branch, so repeated calls change nothing.
        if (open && o->Picture == 41195) o->Picture = 41196;
        else if (open && o->Picture == 41197) o->Picture = 41198;
        else if (!open && o->Picture == 41196) o->Picture = 41195;
        else if (!open && o->Picture == 41198) o->Picture = 41197;
    }
}

// Counts the edges crossed to the right of the point; an odd count means inside. For (5300, 5500)
// the first area's edges cross that height at about 5181 and at 5460; only the second lies to the
// right, so the result is 1.
int32_t TMav_Boat::AreaOfPoint(int32_t x, int32_t y) {
    auto inside = [x, y](const int32_t (&p)[4][2]) {
        bool in = false;
        for (int i = 0, j = 3; i < 4; j = i++) {
            const int64_t xi = p[i][0], yi = p[i][1], xj = p[j][0], yj = p[j][1];
            // Skips edges that do not span the point's height, level ones included, so the
            // division below never has a zero divisor.
            if ((yi > y) == (yj > y)) continue;
            const double crossX = static_cast<double>(xi) + static_cast<double>(y - yi) * (xj - xi) / (yj - yi);
            if (x < crossX) in = !in;
        }
        return in;
    };
    static const int32_t a1[4][2] = {{5250, 5340}, {5460, 5460}, {5460, 5710}, {5160, 5550}};
    static const int32_t a2[4][2] = {{4720, 5730}, {4940, 5850}, {4940, 6110}, {4630, 5940}};
    if (inside(a1)) return 1;
    if (inside(a2)) return 2;
    return 0;
}

}  // namespace qc
