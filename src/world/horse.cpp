// The horse of a character: led behind its rider to a follower place, called to the rider
// (the client then asks the server to mount), ridden under the rider, and drawn with its
// label on the tile map.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "engine/sprite/mainrole.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "platform/surface.h"
#include "text/qo_tpu_chin.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/own_status.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {
// Moves one horse through its Motion values: 0 stands, 1 walks a leg to a follower place, 2 runs
// to the rider, 3 copies the rider's place and direction. FollowTo, Stop and CallToRider only set
// up a leg (From, Target and MoveStart), and Run, called every frame, moves along it and steps the
// animation. Mounting and dismounting are requests to the server, so nothing here sets
// Rider->Riding. Rows are counted from 0 while the kind numbers of the time bar run from 1 to 6,
// so kind number 5 is row 4.
constexpr HorseKind kHorseKinds[6] = {
    {"汗血宝马", 34560, 1400, 55, 20581, 1000},  {"流云马", 51840, 800, 50, 20582, 1000},
    {"乌孙马", 69120, 1000, 45, 20583, 1000},    {"黄鬃马", 86400, 1200, 35, 20584, 1000},
    {"飞影马", 20000000, 1400, 40, 20585, 1000}, {"大宛马", 103680, 1600, 30, 20586, 1000},
};

// Value 1 asks to mount and 2 to dismount. Without a message sender the request is dropped
// silently.
void SendHorseByte(int64_t value) {
    if (MsgSender() != nullptr) SendHorseRequest(*MsgSender(), value);
}
}  // namespace

// Null for a row outside 0 to 5, so callers must test the result before reading it.
const HorseKind* HorseKindRow(int32_t row) { return row >= 0 && row < 6 ? &kHorseKinds[row] : nullptr; }

// Starting FrameTime at the present tick keeps the first animation frame up for a full interval.
Tqo_Horse::Tqo_Horse(Tqo_Man* rider) : Rider(rider), FrameTime(TickNow()) {}

void Tqo_Horse::SetKind(int32_t row) {
    Kind = row;
    // A row outside the table keeps the creation values.
    const HorseKind* k = HorseKindRow(row);
    if (k == nullptr) return;
    Name = k->Name;
    SpeedValue = k->Speed;
    Stamina = MaxStamina = k->Stamina;
    Figure = k->Figure;
}

bool Tqo_Horse::RiderIsOwnAvatar() const { return Rider != nullptr && Rider->IsOwnAvatar(); }

// Turns the given point into this horse's own place, using the follower counts, the scene mode and
// the rider's direction. It replaces whatever Motion was running, so a call to the rider still
// under way is abandoned.
void Tqo_Horse::FollowTo(int32_t x, int32_t y) {
    if (Rider == nullptr) return;
    int32_t n = 0, s = 0;
    Rider->CountFollowersForHorse(n, s);
    const int32_t mode = Context().Scene().SceneMode();
    int32_t px = 0, py = 0;
    FollowerPlace(mode, n, s, Rider->Direction, x, y, px, py);
    TargetX = px;
    TargetY = py;
    FromX = X;
    FromY = Y;
    MoveStart = TickNow();
    Direction = static_cast<uint8_t>(Tqo_Man::DirectionTo(FromX, FromY, px, py));
    Motion = 1;
}

// Target and start both collapse onto the present position, leaving no old leg to resume.
void Tqo_Horse::Stop() {
    TargetX = FromX = X;
    TargetY = FromY = Y;
    MoveStart = TickNow();
    Motion = 0;
}

// Aims at where the rider stands now; Run aims again on arrival if the rider has moved on.
void Tqo_Horse::CallToRider() {
    if (Rider == nullptr) return;
    TargetX = Rider->GetX();
    TargetY = Rider->GetY();
    FromX = X;
    FromY = Y;
    MoveStart = TickNow();
    Motion = 2;
    // Allows one new mount request for this call.
    MountRequested = 0;
}

void Tqo_Horse::Dismount() { SendHorseByte(2); }

void Tqo_Horse::ToggleRiding() {
    if (!RiderIsOwnAvatar()) return;
    // Tested before Riding, so in a group this neither mounts nor dismounts.
    if (Rider->Group) {
        Context().MessageLog().AddNote(ByteString("组队不可骑马"), 0);
        return;
    }
    if (Rider->Riding) {
        Dismount();
        return;
    }
    // Only mounting is barred by the escort; a rider already mounted has returned above.
    if (Rider->EscortCart && Rider->EscortCart->IsValuableEscort()) {
        Context().MessageLog().AddNote(ByteString("保贵重镖无法骑马"), 0);
        return;
    }
    CallToRider();
}

void Tqo_Horse::OpenHorseMenu() {
    if (RiderIsOwnAvatar()) Context().Pets().ShowHorseMenu();
}

// One frame of a leg toward the target at `speed`: each axis only moves forward, else
// the leg restarts where the horse stands.
void Tqo_Horse::LegStep(uint32_t now, int32_t speed) {
    int32_t nx = 0, ny = 0;
    FollowerLegPoint(FromX, FromY, TargetX, TargetY, speed, now - MoveStart, true, nx, ny);
    // The position before this frame, kept because X may already have changed when the Y axis
    // restarts the leg.
    const int32_t cx = X, cy = Y;
    auto restart = [&] {
        FromX = cx;
        FromY = cy;
        MoveStart = now;
    };
    if (ForwardOnly(TargetX, cx, nx)) X = nx;
    else restart();
    if (ForwardOnly(TargetY, cy, ny)) Y = ny;
    else restart();
}

void Tqo_Horse::Run() {
    if (Rider == nullptr) return;
    const uint32_t now = TickNow();
    const int32_t riderSpeed = Rider->GetEffectiveSpeed();
    // Faster than the rider, so that the horse can catch up.
    const int32_t v = riderSpeed + 20;
    if (Motion == 1) {
        const int64_t dx = static_cast<int64_t>(TargetX) - FromX, dy = static_cast<int64_t>(TargetY) - FromY;
        if (dx == 0 && dy == 0) {
            Motion = 0;
            return;
        }
        // Too long a leg is jumped, not walked: a dx of 2999 is still walked, 3000 puts the horse
        // on its target at once.
        if (dx < -3000 || dx > 2999 || dy < -3000 || dy > 2999) {
            X = TargetX;
            Y = TargetY;
            Motion = 0;
            return;
        }
        LegStep(now, v);
        if (X == TargetX && Y == TargetY) Motion = 0;
    } else if (Motion == 2) {
        if (X != TargetX || Y != TargetY) {
            LegStep(now, v);
        }
        if (X == TargetX && Y == TargetY) {
            // The next leg is measured from here, so the start and time must be renewed before a
            // new target is set.
            FromX = X;
            FromY = Y;
            MoveStart = now;
            if (Rider->GetX() == X && Rider->GetY() == Y) {
                // Motion stays 2 after arrival, so without this flag the request would go out
                // every frame.
                if (!MountRequested) {
                    MountRequested = 1;
                    SendHorseByte(1);
                }
            } else if (Rider->Motion == 1) {
                // A walking rider is met at the end of its walk instead of being chased from point
                // to point.
                TargetX = Rider->TargetX;
                TargetY = Rider->TargetY;
            } else {
                TargetX = Rider->GetX();
                TargetY = Rider->GetY();
            }
        }
    } else if (Motion == 3) {
        X = Rider->GetX();
        Y = Rider->GetY();
        Direction = Rider->Direction;
    }
    int32_t interval = FrameInterval;
    // Legs move faster with speed: a rider at 110 gives v = 130 and 26000 / 130 = 200 ticks a
    // frame. The max keeps a speed of zero or less from dividing by zero.
    if (Motion == 1) interval = 26000 / std::max(1, v);
    else if (Motion == 3 && Rider->Motion == 1) interval = 26000 / std::max(1, riderSpeed);
    // A FrameInterval of 0 freezes the animation, even when a walking interval was worked out
    // above.
    if (FrameInterval != 0 && static_cast<int64_t>(now - FrameTime) > interval) {
        FrameTime = now;
        if (++Frame >= FrameCount) Frame = 0;
    }
    if (Speaking && static_cast<int64_t>(now - SpeechStart) > 2000) {
        Speaking = 0;
        SpeechText.clear();
    }
}

void Tqo_Horse::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (Rider == nullptr || MainRole() == nullptr) return;
    if ((Rider->ActionState & 0x3F) == 10 || Rider->CartRideId != 0) return;
    if (Context().Scene().SceneMode() != 0) return;
    const int32_t figure = Rider->GetFigure();
    // With these rider figures the horse is not drawn separately while ridden.
    if (Rider->Riding && ((figure >= 20 && figure <= 25) || (figure >= 146 && figure <= 151))) return;
    const bool moving = Motion == 1 || Motion == 2 || (Motion == 3 && Rider->Motion == 1);
    MainRole()->DrawNpcSpriteSmall(X - cameraX, Y - cameraY, this, Figure, moving ? 1 : 2, Direction, Frame, target, 0,
                                   0, 1, true, 0, 0);
}

// Scales the remaining time to 50 pixels, so half the lifetime gives 25; kind number 5 always
// shows a full bar. Kind number 0 becomes row -1, which has no entry, and gives no bar.
int32_t Tqo_Horse::TimeBarLength(int32_t kindNumber, int32_t remaining) {
    if (kindNumber == 5) return 50;
    const HorseKind* k = HorseKindRow(kindNumber - 1);
    if (k == nullptr) return 0;
    // Multiplied in 64 bits, since remaining * 50 can exceed 32 bits.
    return static_cast<int32_t>(static_cast<int64_t>(remaining) * 50 / k->Lifetime);
}

int32_t Tqo_Horse::StaminaBar(int32_t stamina, int32_t maxStamina, uint16_t& colour) {
    const int32_t r = maxStamina > 0 ? static_cast<int32_t>(static_cast<int64_t>(stamina) * 50 / maxStamina) : 0;
    // Green from 34, yellow from 18 to 33, red below: 660 of 1000 gives 33 and is yellow, 340
    // gives 17 and is red.
    colour = r > 33 ? 0x07E0 : r > 17 ? 0xFFE0 : 0xF800;
    return r;
}

void Tqo_Horse::DrawLabel(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (ChineseRenderer() == nullptr) return;
    // Shifts left by 4 pixels per byte of the name to centre it: 8 bytes start 32 pixels left of
    // the horse.
    const int32_t x0 = X - cameraX - 4 * static_cast<int32_t>(Name.size());
    int32_t y = Y - cameraY - 118;
    ChineseRenderer()->DrawText(x0, y, 0, 0xFFE0, 0, 200, 15, Name, target, true);
    y += 20;
    // Other characters' horses show their name only.
    if (!RiderIsOwnAvatar()) return;
    // The own horse's attack value: no record of the server carries it, so its line ("攻"
    // and the value) stays empty and keeps its place.
    y += 20;
    // The remaining-time bar: the own character's horse kind number (1-6) and its mount
    // value, the remaining time that the decay wears down while it rides.
    ChineseRenderer()->DrawText(x0, y, 0, 0x07FF, 0, 200, 15, "Lf", target, true);
    const int32_t kindNumber = OwnRole() != nullptr ? OwnRole()->MountKind : 0;
    const int64_t remaining = OwnStatus().MountValue;
    // Capped before narrowing, so a large 64-bit value cannot turn negative.
    const int32_t length = TimeBarLength(kindNumber, static_cast<int32_t>(std::min<int64_t>(remaining, INT32_MAX)));
    if (length > 0) target.FillRect(platform::Rect{x0 + 18, y + 6, x0 + 18 + length, y + 9}, 0x07FF);
    y += 16;
    uint16_t colour = 0;
    const int32_t r = StaminaBar(Stamina, MaxStamina, colour);
    if (r > 0) target.FillRect(platform::Rect{x0, y, x0 + r, y + 3}, colour);
    y += 4;
    const ByteString numbers = std::to_string(Stamina) + "/" + std::to_string(MaxStamina);
    ChineseRenderer()->DrawText(x0, y, 0, 0xFC00, 0, 300, 15, numbers, target, true);
}

}  // namespace qc
