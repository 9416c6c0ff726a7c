/*
 * Flies a single projectile from launch to landing and draws it with its shadow. The constructor
 * fixes direction, speed, gravity and target; Update then works out the position from the time
 * since launch, either along a sine arc to the target or on a ballistic path with a landing test.
 * Landing sets both FlightMode and Landed, after which Update and Draw do nothing and the owning
 * pool can free the shot. A ballistic landing may also send a report of the point and what was
 * near it.
 */
#include "features/sea/mav_ammunition.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/util/keys.h"
#include "features/sea/mav_ammumanager.h"
#include "features/sea/mav_seautil.h"
#include "net/out_code_152.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

struct FeaturesSeaMavAmmunitionInstances {
    bool UnsendableLogged = false;
};

namespace {

// Pieces of a lob-speed row: `count` values from `first` in steps of `step`.
struct Run {
    int32_t first, step, count;
};

// Joins the runs and stops at 31 values; a shorter list would leave speed 0 at the highest
// elevations. The runs {600, 20, 5}, {695, 15, 25}, {1075, 0, 1} give 600 to 680, 695 to 1055 and
// 1075, 31 values in all.
std::array<int32_t, 31> LobRow(std::initializer_list<Run> runs) {
    std::array<int32_t, 31> row{};
    size_t i = 0;
    for (const Run& r : runs)
        for (int32_t k = 0; k < r.count && i < row.size(); ++k) row[i++] = r.first + r.step * k;
    return row;
}

std::array<int32_t, 31> ListRow(std::initializer_list<int32_t> values) {
    std::array<int32_t, 31> row{};
    std::copy_n(values.begin(), std::min<size_t>(values.size(), row.size()), row.begin());
    return row;
}

const std::array<std::array<int32_t, 31>, 12>& LobTable() {
    static const std::array<std::array<int32_t, 31>, 12> table = [] {
        const auto row23 = ListRow({600, 625, 650, 675, 690, 720, 745, 775, 790, 805, 820, 830, 837, 843, 849, 855,
                                    861, 867, 873, 879, 885, 891, 897, 903, 909, 915, 921, 927, 942, 957, 972});
        return std::array<std::array<int32_t, 31>, 12>{
            LobRow({{840, 2, 31}}),
            LobRow({{680, 10, 23}, {913, 13, 7}, {1020, 0, 1}}),
            row23,
            row23,
            LobRow({{600, 20, 5}, {695, 15, 25}, {1075, 0, 1}}),
            LobRow({{600, 15, 14}, {815, 15, 6}, {910, 20, 6}, {1035, 25, 2}, {1100, 20, 3}}),
            LobRow({{540, 8, 31}}),
            LobRow({{600, 10, 3}, {635, 15, 18}, {910, 20, 10}}),
            LobRow({{580, 15, 11}, {750, 20, 4}, {825, 15, 13}, {1025, 20, 3}}),
            LobRow({{580, 15, 30}, {1020, 0, 1}}),
            LobRow({{620, 15, 14}, {825, 10, 10}, {930, 15, 7}}),
            LobRow({{740, 10, 31}}),
        };
    }();
    return table;
}

// Muzzle speed by direction group and gun class 1-4.
int32_t MuzzleSpeed(int32_t direction, int32_t gunClass) {
    static constexpr int32_t kDiagonalUp[4] = {500, 570, 640, 740};    // 1, 7
    static constexpr int32_t kDiagonalDown[4] = {480, 540, 610, 710};  // 3, 5
    static constexpr int32_t kDown[4] = {500, 530, 600, 700};          // 4
    static constexpr int32_t kOther[4] = {480, 550, 620, 720};
    const size_t c = size_t(gunClass - 1);
    if (direction == 1 || direction == 7) return kDiagonalUp[c];
    if (direction == 3 || direction == 5) return kDiagonalDown[c];
    if (direction == 4) return kDown[c];
    return kOther[c];
}

struct BandRow {
    int32_t speeds[3];
    float gravity;
};

// Rows: direction groups (0/4, 2/6, diagonals); columns: bands A, B, C, D, E. Band D keeps
// the speed (speeds 0 below).
constexpr BandRow kBands[3][5] = {
    {{{420, 410, 450}, 900.0f}, {{440, 440, 500}, 800.0f}, {{460, 470, 550}, 730.0f}, {{0, 0, 0}, 680.8f},
     {{480, 500, 600}, 720.0f}},
    {{{370, 430, 500}, 1000.0f}, {{390, 450, 550}, 900.0f}, {{420, 490, 580}, 800.0f}, {{0, 0, 0}, 720.0f},
     {{450, 520, 600}, 750.0f}},
    {{{390, 430, 430}, 900.0f}, {{410, 450, 480}, 800.0f}, {{430, 480, 530}, 730.0f}, {{0, 0, 0}, 660.8f},
     {{450, 510, 580}, 720.0f}},
};

// The result is a column of kBands, not a rank of elevation: 40 to 44 is column 4, while 45 and
// everything outside 15 to 44 is column 3.
int32_t BandOf(int32_t e) {
    if (e >= 15 && e < 30) return 0;
    if (e >= 30 && e < 35) return 1;
    if (e >= 35 && e < 40) return 2;
    if (e >= 40 && e < 45) return 4;
    return 3;
}

int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

int32_t OwnCharacterId() { return OwnRole() ? OwnRole()->CharacterId : 0; }

}  // namespace

// Depth y counts half and height z by 0.866. Screen y grows downward, so a negative z lifts the
// point. SeaTiltUnproject is the inverse for height 0 only.
void SeaTiltProject(double x, double y, double z, double& screenX, double& screenY) {
    screenX = x;
    screenY = 0.5 * y + 0.866 * z;
}

void SeaTiltUnproject(double x, double y, double& groundX, double& groundY) {
    groundX = x;
    groundY = 2.0 * y;
}

// Sines of whole degrees with the sign turned: entry 90 is -1, so multiplying by an arc height
// gives an offset up the screen.
const std::array<double, 361>& SineTable() {
    static const std::array<double, 361> table = [] {
        std::array<double, 361> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = -std::sin(double(i) * std::numbers::pi / 180.0);
        return t;
    }();
    return table;
}

int32_t LobSpeed(int32_t direction, int32_t elevation) {
    // Elevations outside 15-45 would read past the row: they take the nearest end.
    const int32_t e = std::clamp(elevation, 15, 45);
    const int32_t d = std::clamp(direction, 0, 11);
    return LobTable()[size_t(d)][size_t(e - 15)];
}

// Gives 0 to 250, which fits one byte; the unsigned operands keep a negative id from giving a
// negative remainder.
uint8_t SeaLandingCheck(int32_t ownId) {
    const uint32_t key = static_cast<uint32_t>(Keys().Int("sea_landing_check"));
    return static_cast<uint8_t>((static_cast<uint32_t>(ownId) ^ key) % 251u);
}

// The order matters: the hand offset comes before everything that uses the start, the line of
// flight before its reference side, and speed and gravity before the range that may move TargetY,
// which in turn precedes the ground target.
TMav_Ammunition::TMav_Ammunition(int32_t kind, int32_t gunClass, int32_t startX, int32_t startY, int32_t targetX,
                                 int32_t targetY, int32_t elevation, uint32_t now) {
    Kind = kind;
    GunClass = gunClass;
    Elevation = elevation;
    SetFrameBand();
    int32_t sx = startX, sy = startY;
    X = sx;
    Y = sy;
    Direction = DirectionTo(sx, sy, targetX, targetY);
    // The offsets match those of ThrowElevation, where HandleThrow gets the elevation. Direction
    // changes here from one of eight to one of twelve sectors, the numbering that the rows of the
    // lob table and the kind 11 tests below use.
    if (gunClass == 4 && AmmuManager()) {
        // A thrown item leaves from the thrower's hand.
        if (Direction == 0) sy -= 50;
        else if (Direction <= 3) sx -= 30, sy -= 25;
        else if (Direction == 4) sy += 10;
        else sx += 30, sy -= 25;
        Direction = static_cast<uint8_t>(TMav_AmmuManager::ThrowDirection(Direction, sx, sy, targetX, targetY));
        X = sx;
        Y = sy;
    }
    if (gunClass >= 1 && gunClass <= 4) Speed = MuzzleSpeed(Direction, gunClass);
    StartX = sx;
    StartY = sy;
    TargetX = targetX;
    TargetY = targetY;
    LineStartX = sx, LineStartY = sy, LineTargetX = targetX, LineTargetY = targetY;
    // A point 10 pixels above the target marks the upper side of the line. It gives 1 for a target
    // to the right, -1 (255 as a signed byte) for one to the left and 7 for one straight above or
    // below.
    ReferenceSide = static_cast<int8_t>(SideOfLine(targetX, targetY - 10));
    SetFlight(elevation, gunClass);
    const float rad = static_cast<float>(elevation * std::numbers::pi / 180.0);
    HorizontalSpeed = Speed * double(std::cos(rad));
    VerticalSpeed = Speed * double(std::fabs(std::sin(rad)));
    double gx = 0, gy = 0;
    SeaTiltUnproject(sx, sy, gx, gy);
    GroundStartX = static_cast<int32_t>(gx);
    GroundStartY = static_cast<int32_t>(gy);
    if (Gravity != 0) {
        // The ballistic range 2 * vx * vy / g. Kind 5, class 1, direction 4 at elevation 20 has
        // speed 420 and gravity 900, so d is about 126 and TargetY becomes 75 pixels below the
        // start.
        const double d = HorizontalSpeed * 2 * VerticalSpeed / Gravity;
        // Straight shots up or down land at a distance of their own, whatever the target.
        if (kind >= 1 && kind <= 10 && Direction == 4) TargetY = sy + static_cast<int32_t>(0.6 * d);
        else if (kind == 11 && Direction == 6) TargetY = sy + static_cast<int32_t>(1.1 * d);
        else if (kind >= 1 && kind <= 11 && Direction == 0) TargetY = sy - static_cast<int32_t>(0.7 * d);
    }
    SeaTiltUnproject(TargetX, TargetY, gx, gy);
    GroundTargetX = static_cast<int32_t>(gx);
    GroundTargetY = static_cast<int32_t>(gy);
    FrameCount = (kind == 12 || kind == 21) ? 5 : 4;
    StartTime = LastFrameTime = now;
    // Supplies the arc of UpdateLobbed: a distance of 300 gives a height of 200 and, at 250 pixels
    // a second, a flight of 1.2 seconds.
    if (gunClass == 5) {
        Speed = 250;
        const float dx = float(targetX - sx), dy = float(targetY - sy);
        TotalDistance = std::sqrt(dx * dx + dy * dy);
        ArcHeight = static_cast<uint16_t>(std::clamp(Nearest(TotalDistance * 2.0 / 3.0), 0, 65535));
    }
    DrawX = X;
    ShadowY = Y;
}

std::unique_ptr<TMav_Ammunition> TMav_Ammunition::Make(int32_t id, int32_t kind, int32_t gunClass, int32_t startX,
                                                      int32_t startY, int32_t targetX, int32_t targetY,
                                                      int32_t elevation, uint8_t mode, bool report, bool npcShooter) {
    auto a = std::make_unique<TMav_Ammunition>(kind, gunClass, startX, startY, targetX, targetY, elevation, TickNow());
    a->Id = id;
    a->FlightMode = mode;
    a->Report = report;
    a->NpcShooter = npcShooter;
    return a;
}

void TMav_Ammunition::SetFrameBand() {
    switch (Kind) {
    case 1: case 13: BandTop = 85, BandBottom = 102; break;
    case 2: BandTop = 34, BandBottom = 51; break;
    case 3: BandTop = 102, BandBottom = 119; break;
    case 4: BandTop = 68, BandBottom = 85; break;
    case 5: case 11: BandTop = 0, BandBottom = 17; break;
    case 6: BandTop = 17, BandBottom = 34; break;
    case 12: case 21: BandTop = 0, BandBottom = 36; break;
    default: BandTop = BandBottom = 0; break;
    }
}

// Class 4 branches off first, because its direction is one of twelve sectors and does not fit the
// eight-way groups below.
void TMav_Ammunition::SetFlight(int32_t e, int32_t gunClass) {
    if (gunClass == 4) return SetLobFlight(e);
    if (Direction >= 8) return;
    const size_t group = (Direction == 0 || Direction == 4) ? 0 : (Direction == 2 || Direction == 6) ? 1 : 2;
    const int32_t band = BandOf(e);
    const BandRow& row = kBands[group][size_t(band)];
    // Band D holds zero speeds, so its shots must keep the muzzle speed; gravity comes from the
    // row in every band.
    if (band != 3 && gunClass >= 1 && gunClass <= 3) Speed = row.speeds[gunClass - 1];
    Gravity = row.gravity;
}

void TMav_Ammunition::SetLobFlight(int32_t e) {
    Speed = LobSpeed(Direction, e);
    Gravity = 1800.0f;
}

// The sign of a cross product tells the side, and 7 means on the line. From (0, 0) to (100, 0),
// the point (50, -5) above the line gives 500 and so 1, while (50, 5) gives 255. A product that
// does not fit 32 bits also answers 7.
uint8_t TMav_Ammunition::SideOfLine(int32_t x, int32_t y) const {
    const int64_t sx = LineStartX, sy = LineStartY, tx = LineTargetX, ty = LineTargetY;
    const int64_t v = int64_t{x} * (ty - sy) - int64_t{y} * (tx - sx) - sx * ty + sy * tx;
    if (v > INT32_MAX || v < INT32_MIN || v == 0) return 7;
    return v > 0 ? 1 : 255;
}

void TMav_Ammunition::Update(uint32_t now) {
    const uint32_t t = now - StartTime;
    if (t == 0 || FlightMode == kLanded) return;
    if (FlightMode == kLobbed) UpdateLobbed(t);
    else if (FlightMode == kBallistic) UpdateBallistic(t);
    if (now - LastFrameTime > uint32_t(FramePeriod)) {
        LastFrameTime = now;
        if (++Frame >= FrameCount) Frame = 0;
    }
}

void TMav_Ammunition::UpdateLobbed(uint32_t t) {
    const float s = float(t) * float(Speed) / 1000.0f;
    // Ends exactly on the target, whatever the last time step was, and catches a distance of 0
    // before the division below.
    if (s >= TotalDistance) {
        X = TargetX;
        Y = TargetY;
        Height = 0;
        FlightMode = kLanded;
        Landed = true;
        return;
    }
    const float f = s / TotalDistance;
    X = StartX + Nearest((TargetX - StartX) * double(f));
    Y = StartY + Nearest((TargetY - StartY) * double(f));
    // Halfway the index is 90 and Height is -ArcHeight, the highest point; at both ends of the
    // flight it is 0.
    const int32_t i = std::clamp(Nearest(180.0 * f), 0, 360);
    Height = Nearest(SineTable()[size_t(i)] * ArcHeight);
}

void TMav_Ammunition::UpdateBallistic(uint32_t t) {
    const int32_t oldX = X, oldY = Y;
    const int64_t dgx = int64_t{GroundTargetX} - GroundStartX, dgy = int64_t{GroundTargetY} - GroundStartY;
    if (dgx == 0 && dgy == 0) {
        // A flight of no length lands where it stands, without a report. Its pool frees it
        // like any landed shot, so that it does not hold its slot for good.
        FlightMode = kLanded;
        Landed = true;
        return;
    }
    const float len = std::sqrt(float(dgx * dgx + dgy * dgy));
    // Follows the unit vector of the ground line; dividing by 2000 turns milliseconds into seconds
    // and halves the speed. On a line straight along x, a horizontal speed of 400 advances gx by
    // 200 in 1000 ms.
    int64_t gx = GroundStartX + static_cast<int64_t>(double(dgx) * HorizontalSpeed * t / (double(len) * 2000.0));
    const int64_t gy = GroundStartY + static_cast<int64_t>(double(dgy) * VerticalSpeed * t / (double(len) * 2000.0));
    if ((gx + gy) % 2 != 0) gx += 1;
    const double secs = t / 1000.0;
    const double h = VerticalSpeed * secs - double(Gravity) * secs * secs / 2.0;
    BallisticHeight = float(h);
    const int64_t yPrime = static_cast<int64_t>(double(gy) - h);
    // A LandingLine of 0 means not set yet, so a nonzero line stays fixed for the rest of the
    // flight. Descending also stays true and gates the landing of straight shots.
    if (h < 0 && LandingLine == 0) {
        const int64_t d = std::llabs(yPrime - GroundStartY);
        if (GroundStartY > GroundTargetY) LandingLine = static_cast<int32_t>(GroundStartY - d / 2);
        else if (GroundStartY < GroundTargetY) LandingLine = static_cast<int32_t>(GroundStartY + d / 2);
        else LandingLine = static_cast<int32_t>(d);
        Descending = true;
    }
    double sxp = 0, syp = 0;
    SeaTiltProject(double(gx), double(yPrime), -(double(t) * Speed / 2000.0), sxp, syp);
    X = static_cast<int32_t>(sxp);
    Y = static_cast<int32_t>(syp);
    DrawX = X;
    // The shadow follows the straight line to the target by the share of x covered: from (100,
    // 200) to (300, 280), X = 150 gives 0.25 and ShadowY 220. Equal start and target x skip the
    // division.
    const double q = TargetX == StartX ? double(X - StartX) : double(X - StartX) / double(TargetX - StartX);
    ShadowY = static_cast<int32_t>(StartY + (TargetY - StartY) * q);

    bool landed = false;
    // A shot straight up or down stays close to its own line, so crossing it says little; these
    // shots compare Y instead. Down is 4 among eight directions but 6 among twelve sectors.
    const bool vertical = (Kind >= 1 && Kind <= 10 && (Direction == 0 || Direction == 4)) ||
                          (Kind == 11 && (Direction == 0 || Direction == 6));
    if (vertical) {
        const uint8_t down = Kind == 11 ? 6 : 4;
        if (TargetY >= StartY) {
            landed = Direction == down ? (Y >= LandingLine && Descending) : Y >= TargetY;
        } else if (Descending) {
            landed = Direction == 0 ? Y >= LandingLine : Y >= TargetY;
        }
    } else {
        const uint8_t s = SideOfLine(X, Y);
        // Landed once the shot leaves the reference side: flying right it must be past the line,
        // flying left it is enough to reach it.
        landed = (ReferenceSide > 0 && s == 255) || (ReferenceSide < 0 && (s == 1 || s == 7));
        if (landed) {
            // Returns to the position before the crossing. The landing report sends X and Y, so
            // this must come before it.
            X = DrawX = oldX;
            Y = ShadowY = oldY;
        }
    }
    if (!landed) return;
    FlightMode = kLanded;
    Landed = true;
    SendLandingReport();
}

void TMav_Ammunition::SendLandingReport() const {
    const bool ship = Report;
    const bool snowball = !Report && SnowballKind >= 1 && SnowballKind <= 3;
    if ((!ship && !snowball) || !MsgSender()) return;
    const uint8_t c = SeaLandingCheck(OwnCharacterId());
    // Both coordinates go out raised by the check byte, which follows them: with c = 20, X = 450
    // is sent as 470. The range test uses the raised values, so X = -5 still passes as 15.
    const int64_t x = int64_t{X} + c, y = int64_t{Y} + c;
    // The report's fields are 16 bits wide: a landing they cannot carry is not reported.
    if (Id < 0 || Id > 65535 || x < 0 || x > 65535 || y < 0 || y > 65535) {
        bool& logged = Instance<FeaturesSeaMavAmmunitionInstances>().UnsendableLogged;
        if (!logged) LogWarning("sea: a landing outside the report's 16-bit fields is not reported");
        logged = true;
        return;
    }
    ByteWriter w;
    w.UInt16(static_cast<uint16_t>(Id));
    w.UInt16(static_cast<uint16_t>(x));
    w.UInt16(static_cast<uint16_t>(y));
    w.Byte(c);
    if (snowball) {
        w.Bytes(AmmuManager() ? AmmuManager()->FindHitTarget(X, Y) : ByteString(4, '\0'));
        SendMiscRequest(*MsgSender(), 161, w.Buffer());
        return;
    }
    const int32_t map = SceneCtrl() ? SceneCtrl()->CurrentMapId : 0;
    // In a safe area, or without a ship manager, the report is still sent but ends after the check
    // byte and lists no ships.
    if (!IsInSafeArea(map, X, Y) && BoatManager())
        w.Bytes(NpcShooter ? BoatManager()->ListPlayerShipsNear(X, Y) : BoatManager()->ListShipsNear(X, Y));
    SendShipRequest(*MsgSender(), NpcShooter ? 64 : 32, w.Buffer());
}

void TMav_Ammunition::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    if (!target || !PictureDB() || FlightMode == kLanded) return;
    Tqo_CachePicDB& db = *PictureDB();
    const char* mainName = Kind == 11 ? "snowball" : Kind == 12 ? "year9201" : Kind == 21 ? "year_Thi" : "seaf64";
    const int32_t main = db.IndexOfPicture(mainName);
    const int32_t second = (Kind == 12 || Kind == 21) ? db.IndexOfPicture("year9202")
                           : Kind == 11                ? db.IndexOfPicture("seaf64")
                                                       : main;
    const int32_t w = (Kind == 12 || Kind == 21) ? 36 : 21;
    const TRect shadow{0, 119, 21, 136};
    const TRect frame{Frame * w, BandTop, (Frame + 1) * w, BandBottom};
    const bool shadowKind = (Kind >= 1 && Kind <= 6) || Kind == 11;
    if (FlightMode == kBallistic) {
        if (shadowKind) db.DrawPictureRectToPic(second, *target, DrawX - cameraX, ShadowY - cameraY, shadow, true);
        else if (Kind == 12 || Kind == 21) db.DrawPictureToPic(second, *target, DrawX - cameraX, ShadowY - cameraY, true);
        else return;
        db.DrawPictureRectToPic(main, *target, X - cameraX, Y - cameraY, frame, true);
    } else if (FlightMode == kLobbed) {
        // Here X and Y are the ground point: the shadow stays on it, and the projectile is drawn
        // over it, moved up by the negative Height.
        if (shadowKind || Kind == 13) db.DrawPictureRectToPic(second, *target, X - cameraX, Y - cameraY, shadow, true);
        else if (Kind == 12) db.DrawPictureToPic(second, *target, X - cameraX, Y - cameraY, true);
        else return;
        db.DrawPictureRectToPic(main, *target, X - cameraX, Y - cameraY + Height, frame, true);
    }
}

}  // namespace qc
