/*
 * Moves, animates and draws one character on the map, and keeps its followers, worn items and
 * server records in step with it. A walk is stored as a leg (start point, target and start tick),
 * and each frame computes the present point from the elapsed time instead of adding small steps,
 * so whatever changes the place must also renew the leg. On land X and Y move; aboard a ship
 * DrawnX and DrawnY do, through a frame routine of their own. Name, figure and faction live in the
 * player directory and are looked up by Id, so SetId has to come before they are written. Some
 * drawing routines also advance timers for marks, icons and flight.
 */
#include "world/children.h"
#include "world/qo_man.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/client_context.h"
#include "core/main_window_link.h"
#include "core/short_name.h"
#include "core/stage_session.h"
#include "base/diag.h"
#include "engine/sprite/mainrole.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "net/qo_comm.h"
#include "base/payload_reader.h"
#include "engine/picturedb/cache_pic_db.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "platform/surface.h"
#include "ui/qo_cursor.h"
#include "world/equipment_hook.h"
#include "world/followers.h"
#include "world/leap_arc.h"
#include "world/ground_item_routing.h"
#include "world/man_extras.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/team_walk.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_race.h"
#include "world/sect_gang_tables.h"
#include "world/world_utils.h"
#include "world/child_ids.h"

namespace qc {

namespace {

ByteString Cut(const ByteString& text, size_t n) { return text.substr(0, n); }

// A text field of a record: a length byte, then up to `capacity` bytes (a length byte that
// says more is taken as the capacity).
ByteString FixedText(const ByteString& record, size_t at, size_t capacity) {
    // The reads are not checked against the record's size, so callers test the length first. A
    // field at 4 with capacity 16 has its length at byte 4 and its text in bytes 5 to 20.
    const size_t len = std::min<size_t>(static_cast<uint8_t>(record[at]), capacity);
    return record.substr(at + 1, len);
}

uint16_t U16(const ByteString& r, size_t at) {
    // Low byte first: 0x10 followed by 0x27 is 10000. The casts to unsigned keep bytes from 0x80
    // up from spreading their sign into the high byte.
    return static_cast<uint16_t>(static_cast<uint8_t>(r[at]) | static_cast<uint8_t>(r[at + 1]) << 8);
}

uint8_t U8(const ByteString& r, size_t at) { return static_cast<uint8_t>(r[at]); }

}  // namespace

Tqo_Man::Tqo_Man() : FrameTime(TickNow()), Extras(std::make_unique<TManExtras>()) {}

Tqo_Man::~Tqo_Man() {
    // The followers are built with a pointer back to this character, so they are let go here while
    // it is still whole. The horse goes first because leaving it can still change the speed and
    // the walk clock.
    DismountHorse();
    EscortCart.reset();
    RemovePet();
    Bodyguard.reset();
}

// ---- identity ----------------------------------------------------------------------

void Tqo_Man::SetId(int32_t id) {
    Id = id;
    // Creates the directory entry that the getters and setters below rely on; without one the
    // getters return empty or 0 and the setters do nothing.
    if (PlayerManager()) PlayerManager()->IndexOrAdd(id);
}

Tqo_Player* Tqo_Man::Player() const { return PlayerManager() ? PlayerManager()->Find(Id) : nullptr; }

std::array<uint16_t, 3> Tqo_Man::ShownWornItems() const {
    std::array<uint16_t, 3> items = {WornItems[0].ItemId, WornItems[1].ItemId, WornItems[2].ItemId};
    if (const Tqo_Player* p = Player()) {
        // For these two factions the item in place 0 is shown as 65534 unless SectLook has the
        // matching value. Just the returned copy changes; WornItems keeps the real item.
        if ((p->FactionId == 10 && SectLook != 1) || (p->FactionId == 19 && SectLook != 2)) items[0] = 65534;
    }
    return items;
}

ByteString Tqo_Man::GetName() const {
    const Tqo_Player* p = Player();
    return p ? p->Name : ByteString();
}

ByteString Tqo_Man::GetNickname() const {
    const Tqo_Player* p = Player();
    return p ? p->Nickname : ByteString();
}

void Tqo_Man::SetName(const ByteString& text) {
    if (Tqo_Player* p = Player()) p->SetName(text);
}

uint8_t Tqo_Man::GetBaseFigure() const {
    const Tqo_Player* p = Player();
    return p ? p->BaseFigure : 0;
}

uint8_t Tqo_Man::GetFigure() const {
    const Tqo_Player* p = Player();
    return p ? p->ShownFigure : 0;
}

void Tqo_Man::SetBaseFigure(uint8_t code) {
    if (Tqo_Player* p = Player()) p->BaseFigure = code;
}

void Tqo_Man::SetFigure(uint8_t code) {
    if (Tqo_Player* p = Player()) p->ShownFigure = code;
}

uint32_t Tqo_Man::GetPlayerValue() const {
    if (IsOwnAvatar()) return Context().OwnCharacter().PlayerValue();
    const Tqo_Player* p = Player();
    return p ? p->Value : 0;
}

bool Tqo_Man::IsOwnAvatar() const {
    // Asked several times a frame for every character: the table is looked up once.
    const Tqo_ManManager* men = ManManager();
    // An OwnAvatarId of 0 means there is no avatar yet; without that test a character whose Id is
    // still 0 would pass for it.
    return men && men->OwnAvatarId != 0 && men->OwnAvatarId == Id;
}

// ---- placing and walking ---------------------------------------------------------------

void Tqo_Man::BecomeIdle() {
    // Unlike SetMotion, this starts the standing animation from frame 0 even when the character
    // was already idle.
    Motion = 0;
    Frame = 0;
    FrameCount = 8;
    IdleFrameTime = 100;
}

void Tqo_Man::PlaceAt(int32_t x, int32_t y, int32_t direction) {
    // Start, target and place become the same point, so no leg is left over to pull the character
    // away in the next frame.
    TargetX = X = x;
    TargetY = Y = y;
    FromX = X;
    FromY = Y;
    WalkStart = TickNow();
    BecomeIdle();
    Direction = static_cast<uint8_t>(direction & 7);
}

void Tqo_Man::JumpTo(int32_t x, int32_t y) {
    TargetX = x;
    TargetY = y;
    // The direction has to be taken before X and Y are overwritten; afterwards both points would
    // be the same.
    Direction = static_cast<uint8_t>(DirectionTo(X, Y, x, y));
    X = x;
    Y = y;
    FromX = X;
    FromY = Y;
    WalkStart = TickNow();
    BecomeIdle();
}

void Tqo_Man::StopWalking() {
    // Ends the leg at the present place before anything else is told about the stop.
    TargetX = FromX = X;
    TargetY = FromY = Y;
    WalkStart = TickNow();
    BecomeIdle();
    if (IsOwnAvatar()) {
        // The avatar stands on a walkable place of the ground, the walk plan ends, the
        // server learns where it stands (aboard a ship the deck keeps its own places) and
        // a leading avatar places its team around it.
        switch (Context().Scene().SceneMode()) {
            case 0:
                if (MapCtrl()) MapCtrl()->SnapToFreeSubCell(X, Y);
                break;
            case 1: Context().Scene().SnapToFreeSceneCell(X, Y); break;
            case 6:
            case 8:
                if (MapCtrl()) MapCtrl()->SnapToFreeNeighbourOnBuildMap(X, Y);
                break;
            default: break;
        }
        // The snap may have moved X and Y, so the leg is closed a second time. Otherwise the old
        // target would differ from the new place, and the server and the team should get the
        // adjusted point.
        TargetX = FromX = X;
        TargetY = FromY = Y;
        if (ManManager()) ManManager()->WalkLeg = -1;
        if (!Context().Sea().ShipSceneActive() && CurrentSession()) CurrentSession()->SendOwnPosition(X, Y, Direction);
        if (IsGroupLeader && Group) PlaceMembersAround(*Group, X, Y, Direction);
    }
    if (EscortCart) EscortCart->StopAt();
    if (Bodyguard) Bodyguard->StopAt();
    if (Pet) Pet->StopWalking();
    // A ridden horse is left out here, as it is when the followers are sent on a walk; one that is
    // merely led is stopped with the others.
    if (Horse && !Riding) Horse->Stop();
}

// The followers place themselves by the character's facing, so Direction must already point along
// the new leg when this is called.
void Tqo_Man::FollowersWalkTo(int32_t x, int32_t y, bool petAlwaysFollows) {
    if (HasChildCompanion && ChildManager()) {
        if (IsOwnAvatar()) ChildManager()->FollowOwn(x, y, Direction);
        else if (const auto childId = ChildIdOf(Id)) ChildManager()->Place(*childId, x, y, Direction);
    }
    if (EscortCart) EscortCart->FollowTo(x, y);
    if (Bodyguard) Bodyguard->FollowTo(x, y);
    if (ThirdFollower) ThirdFollower->FollowTo(x, y);
    if (FourthFollower) FourthFollower->FollowTo(x, y);
    if (Pet) {
        // The rest flags are the own avatar's pet's; without an own pet, other pets follow.
        bool resting = false;
        if (!petAlwaysFollows && ManManager()) {
            const Tqo_Man* own = ManManager()->OwnAvatar();
            resting = own && own->Pet && own->Pet->RestFlagA && own->Pet->RestFlagB;
        }
        if (!resting) Pet->FollowTo(x, y);
    }
    if (Horse && !Riding) Horse->FollowTo(x, y);
}

void Tqo_Man::WalkTo(int32_t x, int32_t y) {
    TargetX = x;
    TargetY = y;
    FromX = X;
    FromY = Y;
    WalkStart = TickNow();
    // Does nothing when the character is already walking, so a change of target does not start the
    // stride again from frame 0.
    SetMotion(1, 0, 8, 100);
    Direction = static_cast<uint8_t>(DirectionTo(X, Y, x, y));
    FollowersWalkTo(x, y, false);
}

void Tqo_Man::StartWalkTo(int32_t reportedX, int32_t reportedY, int32_t targetX, int32_t targetY) {
    // The midpoint hides the jump between where the client had the character and where the
    // server says it is.
    X = static_cast<int32_t>((static_cast<int64_t>(reportedX) + X) / 2);
    // With the character at 500 and the server reporting 520, the leg begins at 510. The 64-bit
    // sum cannot overflow before it is halved.
    Y = static_cast<int32_t>((static_cast<int64_t>(reportedY) + Y) / 2);
    TargetX = targetX;
    TargetY = targetY;
    FromX = X;
    FromY = Y;
    WalkStart = TickNow();
    SetMotion(1, 0, 8, 100);
    Direction = static_cast<uint8_t>(DirectionTo(X, Y, targetX, targetY));
    // A walk reported by the server takes the pet along even while the own pet's rest flags are
    // set.
    FollowersWalkTo(targetX, targetY, true);
}

void Tqo_Man::SailTo(int32_t x, int32_t y) {
    WalkDrawnTo(x, y);
    if (HasChildCompanion && ChildManager()) ChildManager()->FollowOnScene(x, y, Direction);
}

// The walk aboard a ship: the leg starts from the drawn place and RunFrameAtSea carries it on,
// while X and Y keep their values.
void Tqo_Man::WalkDrawnTo(int32_t x, int32_t y) {
    TargetX = x;
    TargetY = y;
    FromX = DrawnX;
    FromY = DrawnY;
    WalkStart = TickNow();
    SetMotion(1, 0, 8, 100);
    Direction = static_cast<uint8_t>(DirectionTo(DrawnX, DrawnY, x, y));
}

// Turns the character toward the point and puts its drawn place there at once. It is idle
// afterwards, so RunFrameAtSea does not walk the leg noted here.
void Tqo_Man::WalkFromDrawnTo(int32_t x, int32_t y) {
    TargetX = x;
    TargetY = y;
    Direction = static_cast<uint8_t>(DirectionTo(DrawnX, DrawnY, x, y));
    DrawnX = x;
    DrawnY = y;
    FromX = X;
    FromY = Y;
    WalkStart = TickNow();
    BecomeIdle();
}

void Tqo_Man::LeapTo(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY) {
    // A leap to the place already held is dropped, before any state changes.
    if (targetX == X && targetY == Y) return;
    X = startX;
    Y = startY;
    TargetX = targetX;
    TargetY = targetY;
    FromX = X;
    FromY = Y;
    WalkStart = TickNow();
    Direction = static_cast<uint8_t>(DirectionTo(startX, startY, targetX, targetY));
    // Set directly, so the frame and the frame count carry on from the former motion. RunFrame
    // follows the arc until LeapArcPoint reports its end.
    Motion = 4;
    const LeapArc arc = StartLeapArc(startX, startY, targetX, targetY);
    LeapVx = arc.Vx;
    LeapVy = arc.Vy;
    LeapVz = arc.Vz;
    LeapStartX = arc.X0;
    LeapStartY = arc.Y0;
    LeapStartHeight = 0;
    LeapTime = arc.Time;
    if (ChildManager()) ChildManager()->JumpChild(Id, targetX, targetY);
}

void Tqo_Man::SetMotion(uint8_t state, uint8_t frame, uint8_t frameCount, int16_t idleFrameTime) {
    // Repeating the current state changes nothing, not even the frame count or frame time passed
    // with it.
    if (Motion == state) return;
    Motion = state;
    Frame = frame;
    FrameCount = frameCount;
    IdleFrameTime = idleFrameTime;
}

int32_t Tqo_Man::DirectionTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    return qc::DirectionTo(fromX, fromY, toX, toY);
}

// ---- speed ------------------------------------------------------------------------------

void Tqo_Man::SetSpeed(uint8_t speed) {
    // Higher means faster: WalkStep covers StepTime pixels in 2 seconds. Speed 20 gives 260, speed
    // 3 gives 22, and anything lower gives 20, so the division below cannot meet a zero.
    StepTime = speed < 3 ? 20 : speed * 14 - 20;
    // Walking frames last at most 100 ms and get shorter above StepTime 260: at 400 (speed 30)
    // they last 65 ms.
    WalkFrameTime = std::min(100, 26000 / StepTime);
    // The child table finds the child by its parent's id (a character without one changes
    // nothing there).
    if (ChildManager()) ChildManager()->SetSpeed(Id, StepTime);
}

// A group moves at the pace of its slowest member that can be found, so the members stay together.
// It is worked out on each call because members and their speeds can change.
int32_t Tqo_Man::GetEffectiveSpeed() {
    int32_t result = StepTime;
    if (Group && ManManager()) {
        auto consider = [&](int32_t id) {
            if (const Tqo_Man* m = ManManager()->Find(id)) result = std::min(result, m->StepTime);
        };
        consider(Group->LeaderId);
        for (int32_t id : Group->MemberIds) consider(id);
    }
    // The child table is told just when the result differs from the value last sent, not every
    // frame.
    if (HasChildCompanion && result != GroupStepTimeTold) {
        if (ChildManager()) ChildManager()->SetSpeed(Id, result);
        GroupStepTimeTold = result;
    }
    return result;
}

void Tqo_Man::UpdateWalkClock() {
    if (Motion != 1) return;
    const int64_t dx = static_cast<int64_t>(X) - FromX;
    const int64_t dy = static_cast<int64_t>(Y) - FromY;
    const uint32_t now = TickNow();
    if (std::llabs(dx) > 10000 || std::llabs(dy) > 10000) {
        WalkStart = now;
    } else {
        const int64_t n = static_cast<int64_t>(std::trunc(std::sqrt(static_cast<double>(dx * dx + dy * dy)) / StepTime));
        // WalkStart moves on by n only while that keeps it behind the present tick; otherwise it
        // becomes the present tick. The elapsed time therefore cannot turn negative, which would
        // wrap to a huge unsigned number.
        if (n < static_cast<int64_t>(now - WalkStart)) {
            WalkStart += static_cast<uint32_t>(n);
        } else {
            WalkStart = now;
        }
    }
    // The leg now begins at the present point, so a change of speed after this call does not alter
    // ground already covered.
    FromX = X;
    FromY = Y;
}

// ---- per-frame update -------------------------------------------------------------------

void Tqo_Man::StepAnimationFrame(bool atSea) {
    // A frame time of 0 holds the current frame in every motion.
    if (IdleFrameTime == 0) return;
    int32_t interval;
    if (Motion == 0) {
        // With the usual 100 a standing frame lasts 150 ms. Aboard a ship motions 4 and 5 have no
        // interval of their own and use the plain IdleFrameTime.
        interval = IdleFrameTime + 50;
    } else if (Motion == 1) {
        interval = WalkFrameTime;
    } else if (!atSea && Motion == 4) {
        interval = 50;
    } else if (!atSea && Motion == 5) {
        interval = IdleFrameTime + 50;
    } else {
        interval = IdleFrameTime;
    }
    const uint32_t now = TickNow();
    if (static_cast<int64_t>(now - FrameTime) > interval) {
        FrameTime = now;
        ++Frame;
        if (Frame >= FrameCount) Frame = 0;
    }
}

// Computes the point a leg has reached without changing the character. From 0, 0 to 300, 400 at
// speed 260, after 1000 ms: the distance is 500, so x = 300 * 260 * 1000 / (500 * 2000) = 78 and y
// = 104. A false result means the leg was too long to walk and the output is its target.
bool Tqo_Man::WalkStep(int32_t& x, int32_t& y, int32_t speed, uint32_t elapsed) const {
    const int64_t dx = static_cast<int64_t>(TargetX) - FromX;
    const int64_t dy = static_cast<int64_t>(TargetY) - FromY;
    if (dx < -3000 || dx > 2999 || dy < -3000 || dy > 2999) {
        x = TargetX;
        y = TargetY;
        return false;
    }
    if (dx == 0 && dy == 0) {
        // A leg without length is answered here, since the division below would otherwise be by
        // zero.
        x = TargetX;
        y = TargetY;
        return true;
    }
    // The distance is single precision; the quotients are formed in extended precision
    // from the 64-bit products.
    const float dist = static_cast<float>(std::sqrt(static_cast<long double>(dx * dx + dy * dy)));
    const long double denom = static_cast<long double>(dist) * 2000.0L;
    const int64_t px = dx * speed * static_cast<int64_t>(elapsed);
    const int64_t py = dy * speed * static_cast<int64_t>(elapsed);
    int64_t nx = static_cast<int64_t>(std::trunc(static_cast<long double>(FromX) + static_cast<long double>(px) / denom));
    int64_t ny = static_cast<int64_t>(std::trunc(static_cast<long double>(FromY) + static_cast<long double>(py) / denom));
    // Keeps the sum of both coordinates even by moving x one pixel: 77, 104 becomes 78, 104. It
    // comes before the limit to the target, so the exact target is still reached whatever its
    // parity.
    if ((nx + ny) % 2 != 0) ++nx;
    if (TargetX >= FromX ? nx >= TargetX : nx <= TargetX) nx = TargetX;
    if (TargetY >= FromY ? ny >= TargetY : ny <= TargetY) ny = TargetY;
    x = static_cast<int32_t>(nx);
    y = static_cast<int32_t>(ny);
    return true;
}

void Tqo_Man::CountOwnStep(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    // The encounter areas draw by the distance the own avatar has walked.
    if (!IsOwnAvatar() || !OwnRole()) return;
    // The differences are taken as doubles, so far coordinates cannot overflow.
    const double dx = static_cast<double>(toX) - fromX, dy = static_cast<double>(toY) - fromY;
    OwnRole()->WalkDistance += static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void Tqo_Man::CountFarLeg() {
    // A leg too long to walk counts as a fixed stretch, however far it reached.
    if (IsOwnAvatar() && OwnRole()) OwnRole()->WalkDistance += 1000.0f;
}

// One frame on land: the animation, then the motion in progress, then speech, followers and aura.
// The early returns in the walking branch put the last three off until the next frame, when the
// character is idle.
void Tqo_Man::RunFrame() {
    StepAnimationFrame(false);
    const int32_t speed = GetEffectiveSpeed();
    const uint32_t now = TickNow();
    // Unsigned, so the elapsed time stays right when the tick counter wraps.
    const uint32_t elapsed = now - WalkStart;
    if (Motion == 1) {
        const int32_t cx = X, cy = Y;
        if (TargetX == FromX && TargetY == FromY) {
            Motion = 0;
            return;
        }
        int32_t nx = 0, ny = 0;
        if (!WalkStep(nx, ny, speed, elapsed)) {
            X = TargetX;
            Y = TargetY;
            Motion = 0;
            CountFarLeg();
            return;
        }
        // Forward only.
        if (TargetX < X ? nx < X : nx >= X) X = nx;
        // The point is computed for the whole leg at the present speed, so a slower companion
        // joining can put it behind the character: after 1000 ms at 260 it has gone 130 pixels,
        // but at 130 the formula says 65. It then waits on that axis until the formula catches up.
        if (TargetY < Y ? ny < Y : ny >= Y) Y = ny;
        // In a horse race the view rides with the avatar.
        if (IsOwnAvatar() && OwnRace().RaceStarted != 0 && MapCtrl()) MapCtrl()->CenterOn(X, Y);
        if (!IsOwnAvatar() && !MainWindowLink().GmToggle) {
            const int32_t mode = Context().Scene().SceneMode();
            if (mode == 0 || mode == 1) {
                const int32_t cell = mode == 0 ? 16 : 20;
                SceneService& scene = Context().Scene();
                // Another character that walks into a blocked cell is taken out of it: to its
                // target when that cell is free, else back to where the frame began. StopWalking
                // then ends the leg so that it does not try again.
                if (scene.IsCellBlocked(X / cell, Y / cell)) {
                    if (scene.IsCellBlocked(TargetX / cell, TargetY / cell)) {
                        X = cx;
                        Y = cy;
                    } else {
                        X = TargetX;
                        Y = TargetY;
                    }
                    StopWalking();
                }
            }
        }
        if (X == TargetX && Y == TargetY) Motion = 0;
        CountOwnStep(cx, cy, X, Y);
    } else if (Motion == 4) {
        const LeapArc arc{LeapStartX, LeapStartY, LeapVx, LeapVy, LeapVz, LeapTime};
        // The arc reports its end by returning false; the character is then put exactly on the
        // target, whatever the last computed point was.
        if (!LeapArcPoint(arc, static_cast<float>(LeapStartHeight), static_cast<float>(elapsed), X, Y)) {
            X = TargetX;
            Y = TargetY;
            Motion = 0;
        }
    } else if (Motion == 5) {
        UpdateMartialArtShow(*this);
    } else if (Motion == 6 && (EffectBits & 2)) {
        RunCircling();
    }
    // Speech lasts 2 seconds. The same test stands in the sea routine, because a character runs
    // through one routine or the other.
    if (Speaking && static_cast<int64_t>(now - SpeechStart) > 2000) {
        Speaking = 0;
        SpeechText.clear();
    }
    RunFollowers();
    if (IsOwnAvatar() && AuraKind != 0 && static_cast<int64_t>(now - AuraStart) > AuraLength) {
        // While the own character holds the aura keeper (item 40333, usable) the aura
        // starts over; otherwise it ends and the server is told.
        if (OwnRole() && OwnRole()->HasItem40333()) {
            AuraStart = now;
        } else {
            AuraKind = 0;
            if (MsgSender()) SendWugonPointsSpend(*MsgSender(), 1);
        }
    }
}

void Tqo_Man::RunFollowers() {
    // A fault in one follower leaves the others moving.
    auto guarded = [](auto&& step) {
        // Just exceptions derived from std::exception are caught and logged; the next follower
        // then has its turn.
        try {
            step();
        } catch (const std::exception& e) {
            LogError(std::string("follower update: ") + e.what());
        }
    };
    for (Tqo_Car* car : {EscortCart.get(), Bodyguard.get(), ThirdFollower.get(), FourthFollower.get()})
        if (car) guarded([car] { car->Run(); });
    // A pet that has not been given a kind is not updated.
    if (Pet && Pet->Kind > 0) guarded([this] { Pet->Update(); });
    if (Horse) guarded([this] { Horse->Run(); });
}

// The counterpart of RunFrame aboard a ship. It moves the drawn place and leaves out leaps,
// followers and the aura.
void Tqo_Man::RunFrameAtSea() {
    StepAnimationFrame(true);
    const int32_t speed = GetEffectiveSpeed();
    const uint32_t now = TickNow();
    const uint32_t elapsed = now - WalkStart;
    if (Motion == 1) {
        if (TargetX == FromX && TargetY == FromY) {
            Motion = 0;
            return;
        }
        int32_t nx = 0, ny = 0;
        if (!WalkStep(nx, ny, speed, elapsed)) {
            DrawnX = TargetX;
            DrawnY = TargetY;
            Motion = 0;
            CountFarLeg();
            return;
        }
        const int32_t cx = DrawnX, cy = DrawnY;
        // Moves each axis forward only, as on land, so a drop in speed makes the character wait
        // and not step back.
        if (TargetX < DrawnX ? nx < DrawnX : nx >= DrawnX) DrawnX = nx;
        if (TargetY < DrawnY ? ny < DrawnY : ny >= DrawnY) DrawnY = ny;
        if (DrawnX == TargetX && DrawnY == TargetY) Motion = 0;
        CountOwnStep(cx, cy, DrawnX, DrawnY);
    } else if (Motion == 6 && (EffectBits & 2)) {
        RunCircling();
    }
    if (Speaking && static_cast<int64_t>(now - SpeechStart) > 2000) {
        Speaking = 0;
        SpeechText.clear();
    }
}


// ---- circling flight ---------------------------------------------------------------------

void Tqo_Man::RunCircling() {
    const bool atSea = ShipId != 0;
    // References, so the same code moves the drawn place aboard a ship and the map place on land.
    int32_t& cx = atSea ? DrawnX : X;
    int32_t& cy = atSea ? DrawnY : Y;
    // No leg yet: the flight starts from the present place toward the first ring point.
    if (TargetX == FromX && TargetY == FromY) {
        FromX = cx;
        FromY = cy;
        NextRingPoint(true);
        return;
    }
    int32_t nx = 0, ny = 0;
    // Circling uses the flight's own speed, not the group's, and the leg must end exactly on its
    // target before the next one begins.
    const bool walked = WalkStep(nx, ny, FlightSpeed, TickNow() - WalkStart);
    cx = nx;
    cy = ny;
    if (!walked || cx != TargetX || cy != TargetY) return;
    if (FlightDescending) {
        EndFlight();
        return;
    }
    FromX = TargetX;
    FromY = TargetY;
    NextRingPoint(false);
}

// Chooses the next of eight points on the ring, two pixels higher than the last, and starts a new
// leg to it. `first` marks the call that begins the circling, which does not pass through the
// speed steps.
void Tqo_Man::NextRingPoint(bool first) {
    RingIndex = static_cast<uint8_t>((RingIndex + 1) % 8);
    FlightHeight += 2;
    const int32_t mode = Context().Scene().SceneMode();
    // Scene maps fly higher; the tile map, the house and every other mode take the lower
    // ring.
    const bool high = mode == 1 || mode == 6;
    const int32_t cap = high ? 90 : 70;
    if (FlightHeight > cap) {
        // At the limit the height stays put and the ring is flown level.
        FlightHeight = cap;
        if (first) FlightSpeed = 100;
    }
    if (!first) {
        const std::array<int32_t, 3> steps = high ? std::array<int32_t, 3>{30, 60, 90} : std::array<int32_t, 3>{20, 40, 70};
        // The flight slows as it climbs. The height rises in twos from 0, so it meets these values
        // exactly: on the lower ring the tenth point reaches 20 and sets 205. Changing the climb
        // per point could skip a step.
        if (FlightHeight == steps[0]) FlightSpeed = 205;
        if (FlightHeight == steps[1]) FlightSpeed = 160;
        if (FlightHeight == steps[2]) FlightSpeed = 100;
    }
    const RingPoint& p = RingPoints[RingIndex];
    TargetX = p.X;
    TargetY = p.Y - FlightHeight;
    // The facing is half a turn away from the ring index: point 1 faces 5, point 6 faces 2.
    Direction = static_cast<uint8_t>(RingIndex <= 3 ? RingIndex + 4 : RingIndex - 4);
    WalkStart = TickNow();
}

void Tqo_Man::EndFlight() {
    // Clearing the bit first stops RunCircling, whichever way the flight is wound up below.
    EffectBits = static_cast<uint8_t>(EffectBits & ~2);
    SetMotion(0, 0, 8, 100);
    const bool own = IsOwnAvatar();
    // 100 is the speed that AdvanceFlightTiming gives the descent, so a normal landing by the own
    // avatar takes this branch and keeps its flight fields for now.
    if (FlightSpeed == 100 && own) {
        // The server answers the landing request and ends the flight state itself.
        if (MsgSender()) SendPersonalRequest(*MsgSender(), 11, {});
    } else {
        ClearFlight();
        if (own) Context().OwnCharacter().SetAttribute(GetFigure() < 128 ? 22 : 26, 0);
    }
    if (own && GameCursor()) GameCursor()->CancelAction();
}

void Tqo_Man::ClearFlight() {
    // Sets every flight field back together, so the next flight does not start with an old height,
    // ring point or descent flag.
    EffectBits = static_cast<uint8_t>(EffectBits & ~2);
    RingIndex = 0;
    FlightHeight = 0;
    FlightSpeed = 0;
    FlightPhase = 0;
    FlightSeconds = 0;
    FlightStart = 0;
    FlightDescending = 0;
    FlightCouple = 0;
    FlightFrame = 0;
    FlightFrameTime = 0;
    FlightFrameSince = 0;
}

void Tqo_Man::AdvanceFlightTiming() {
    if (FlightDescending) {
        const int32_t cy = ShipId != 0 ? DrawnY : Y;
        // While descending, the height is the way left to the ground point: a target at 470 with
        // the flier at 430 gives 40. It reaches 0 at the landing, where figure and shadow meet.
        FlightHeight = std::max(0, TargetY - cy);
        return;
    }
    // For a flight of 60 seconds the fast stretch begins after 56500 ms and the descent after
    // 60000.
    const int64_t elapsed = static_cast<int64_t>(static_cast<uint32_t>(TickNow() - FlightStart));
    const int64_t length = static_cast<int64_t>(FlightSeconds) * 1000;
    if (elapsed > length) {
        // The descent: straight down by the flight height. Its leg starts now, so the
        // point does not jump by the time spent on the last ring leg.
        const int32_t cx = ShipId != 0 ? DrawnX : X;
        const int32_t cy = ShipId != 0 ? DrawnY : Y;
        FromX = TargetX = cx;
        FromY = cy;
        TargetY = cy + FlightHeight;
        WalkStart = TickNow();
        FlightSpeed = 100;
        FlightDescending = 1;
    } else if (elapsed + 3500 > length) {
        // Full speed only until the descent starts; the descent keeps its own speed, which
        // tells at the landing whether the server ends the flight.
        FlightSpeed = 255;
    }
}

void Tqo_Man::DrawFlight(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    // The flight's timing is advanced from here, even in phases where no hearts are drawn.
    AdvanceFlightTiming();
    if (FlightPhase != 1) return;
    const uint32_t now = TickNow();
    if (FlightFrameTime > 0 && static_cast<int64_t>(now - FlightFrameSince) > FlightFrameTime) {
        FlightFrameSince = now;
        FlightFrame = (FlightFrame + 1) % 15;
    }
    DrawFlightHearts(cameraX, cameraY, target);
}

// ---- drawing ----------------------------------------------------------------------------

uint8_t Tqo_Man::CurrentStatusMark(bool withExtraMarks) {
    // Collects the marks in a fixed order and picks the one to show. Seven status bits, two action
    // bits and seven extra marks make 16, so a further mark needs a larger array.
    std::array<uint8_t, 16> marks{};
    size_t n = 0;
    static constexpr std::array<std::pair<uint8_t, uint8_t>, 7> kStatus = {
        {{0x01, 2}, {0x02, 7}, {0x04, 3}, {0x08, 5}, {0x20, 1}, {0x40, 10}, {0x80, 4}}};
    for (const auto& [bit, mark] : kStatus) {
        if (StatusFlags & bit) marks[n++] = mark;
    }
    if (ActionState & 0x40) marks[n++] = 6;
    if (ActionState & 0x80) marks[n++] = 9;
    if (withExtraMarks) {
        static constexpr std::array<uint8_t, 7> kExtra = {28, 24, 7, 1, 26, 27, 25};
        for (size_t i = 0; i < ExtraMarks.size(); ++i) {
            if (ExtraMarks[i]) marks[n++] = kExtra[i];
        }
    }
    uint8_t shown = 0;
    // A single mark is shown as it is, without touching the rotation.
    if (n == 1) {
        shown = marks[0];
    } else if (n >= 2) {
        const uint32_t now = TickNow();
        size_t at = n;
        for (size_t i = 0; i < n; ++i) {
            if (marks[i] == MarkIcon) {
                at = i;
                break;
            }
        }
        // With several marks each one is shown for 2 seconds: for marks 2, 3, 9 with 3 showing, 9
        // is next and then 2 again. When the mark on show has ended, the rotation starts over with
        // the first.
        if (MarkIcon == 0 || at == n) {
            MarkIcon = marks[0];
            MarkSince = now;
        } else if (static_cast<int64_t>(now - MarkSince) > 2000) {
            MarkIcon = marks[(at + 1) % n];
            MarkSince = now;
        }
        shown = MarkIcon;
    }
    // The later tests win: MarkB replaces MarkA, and the item's night mark below replaces both.
    if (MarkA) shown = 21;
    if (MarkB) shown = 22;
    // The place-2 worn item 27068 shows its night mark in the first three double-hours.
    if (WornItems[1].ItemId == 27068 && Context().Scene().Calendar().doubleHour < 3) shown = 10;
    return shown;
}

// Picks the pose: 1 walking, 7 standing, 8 and 9 the same two on horseback. A leap counts as
// walking until LeapTime has passed.
int32_t Tqo_Man::FigureAction() {
    int32_t action = 7;
    if (Motion == 1) {
        action = 1;
    } else if (Motion == 4) {
        action = static_cast<int64_t>(TickNow() - WalkStart) > LeapTime ? 7 : 1;
    }
    if (Riding) return action == 1 ? 8 : 9;
    if (PoseFlag) {
        // The pose plays once: the call that sees frame 7 still returns it, but clears the flag
        // for the next frame.
        if (Frame == 7) PoseFlag = 0;
        return 4;
    }
    return action;
}

void Tqo_Man::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    // A character in a cart or aboard a ship is normally not on the map; the ride view is the
    // exception.
    if ((CartRideId == 0 && !Aboard) || Context().Carts().RideViewActive()) {
        DrawOnMap(cameraX, cameraY, target);
    } else if (Context().Sea().ShipSceneActive()) {
        DrawOnShip(cameraX, cameraY, target);
    }
}

void Tqo_Man::DrawOnShip(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (ActionState == 10 || Context().Scene().SceneMode() != 0) return;
    // The status mark is the composer's colour transform of the whole figure.
    const int32_t mark = CurrentStatusMark(false);
    const int32_t action = Motion == 1 ? 1 : 7;
    DrawTitleEffect(cameraX, cameraY, target);
    // The composer is made at start-up; without it its palette failed to load (logged then).
    if (!MainRole()) return;
    std::array<uint16_t, 3> items = {WornItems[0].ItemId, WornItems[1].ItemId, WornItems[2].ItemId};
    const int32_t sx = DrawnX - cameraX, sy = DrawnY - cameraY;
    if (EffectBits & 2) {
        DrawFlight(cameraX, cameraY, target);
        // Raised by the flight height; ground kind 5 lowers the shadow by as much.
        MainRole()->DrawRole(sx, sy - FlightHeight, nullptr, GetFigure(), action, Direction, Frame, items, target, mark,
                             false, 1, true, 5, static_cast<uint8_t>(std::clamp(FlightHeight, 0, 255)));
        return;
    }
    MainRole()->DrawRole(sx, sy, nullptr, GetFigure(), action, Direction, Frame, items, target, mark, false, 1, true, 0, 0);
}

void Tqo_Man::DrawOnMap(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    const uint32_t now = TickNow();
    if (!IsOwnAvatar() && HiddenAfterAppear == 1) {
        // Another character stays unseen for 2 seconds after it appears; then the marker is
        // cleared and this test is skipped.
        if (static_cast<int64_t>(now) < static_cast<int64_t>(HiddenSince) + 2000) return;
        HiddenAfterAppear = 0;
        HiddenSince = 0;
    }
    // Ids in this range get figure 250 on each draw, whatever figure their record named.
    if (Id >= 100 && Id <= 400) SetFigure(250);
    if (ActionState == 10) return;
    DrawFigureOnMap(cameraX, cameraY, target);
    // In every scene mode, whatever the figure was drawn with.
    if (IsOwnAvatar()) RunTimedPills();
    DrawAura(cameraX, cameraY, target);
    DrawMoveAnimation(cameraX, cameraY, target);
    if (Context().Scene().SceneMode() == 0) {
        DrawFlashPlaces(*this, cameraX, cameraY, false, target);
        DrawFlashPicPlaces(*this, cameraX, cameraY, target);
    }
    if (Extras->EffectShowOn) DrawEffectShow(*this, cameraX, cameraY, target);
    // The racers stand at the start for every character alike: drawn once, with the avatar.
    if (IsOwnAvatar() && OwnRace().OnRaceMap) {
        DrawNextCheckpoint(cameraX, cameraY, target);
        DrawComputerRacers(cameraX, cameraY, target);
    }
}

// Draws a racer as two sprites, the horse first and the rider 20 pixels higher over it. A
// character without a place in the race, or with a mount the table does not know, is not drawn.
void Tqo_Man::DrawOnRaceHorse(int32_t sx, int32_t sy, Tqo_Element* hitOwner, int32_t figure, int32_t action,
                              std::array<uint16_t, 3>& items, int32_t mark, Tqo_PlainPic& target) {
    const int32_t place = OwnRace().PlaceOf(Id);
    if (place < 0) return;  // not in the race: not drawn
    int32_t horse = 20581;
    if ((figure >= 11 && figure <= 18) || (figure >= 138 && figure <= 145)) {
        // A merchant figure rides in the plain look, on the first horse.
        figure = (figure & 0x80) ? 128 : 1;
    } else {
        // The place's mount byte indexes the horse table directly (0 the first kind).
        const HorseKind* kind = HorseKindRow(OwnRace().Racers[static_cast<size_t>(place)].Mount);
        if (kind == nullptr) return;
        horse = kind->Figure;
    }
    const bool walking = action == 1 || action == 8;
    MainRole()->DrawNpcSprite(sx, sy, nullptr, horse, walking ? 1 : 2, Direction, Frame, target, 0, 0, 1, true, 0, 0);
    MainRole()->DrawRoleSmall(sx, sy - 20, hitOwner, figure, walking ? 8 : 9, Direction, Frame, items, target, mark, false,
                              1, true, 0, 0);
}

void Tqo_Man::DrawFigureOnMap(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    const int32_t action = FigureAction();
    int32_t figure = GetFigure();
    // The character whose id is marked gets one of two fixed figures, chosen by the high bit of
    // its own. Just the local value changes, so the directory keeps the real figure.
    if (PlayerManager() && PlayerManager()->MarkedTitleId != 0 && PlayerManager()->MarkedTitleId == Id) {
        figure = (figure & 0x80) ? 131 : 5;
    }
    // The status mark is the composer's colour transform of the whole figure (a tint from
    // its colour tables, or the dithered ghost of mark 10).
    const int32_t mark = CurrentStatusMark(true);
    std::array<uint16_t, 3> items = ShownWornItems();
    const int32_t sx = X - cameraX, sy = Y - cameraY;
    // Only the own avatar becomes the hovered object (the target of things dropped on it);
    // another figure under the mouse covers what lies below it.
    Tqo_Element* const hitOwner = IsOwnAvatar() ? &OwnAvatarHitTarget() : nullptr;
    const int32_t mode = Context().Scene().SceneMode();
    // The composer is made at start-up; without it its palette failed to load (logged then).
    if (!MainRole()) return;
    const bool flying = (EffectBits & 2) != 0;
    // A flier is drawn at its raised point with its shadow lowered by the flight height
    // onto the ground.
    const int32_t figureAction = flying ? 4 : action;
    const uint8_t groundKind = flying ? 4 : 0;
    // The lift is passed as a byte, so the height is limited to 0 to 255 before the cast.
    const uint8_t lift = static_cast<uint8_t>(flying ? std::clamp(FlightHeight, 0, 255) : 0);
    if (mode == 0) {
        // On the tile map a hidden figure leaves out its companions, titles and hit effects as
        // well.
        if (FigureHidden) return;
        if (flying) DrawFlight(cameraX, cameraY, target);
        // In a race the two race overlays are the next checkpoint and the computer racers,
        // drawn with the own avatar below; every racer is drawn on its horse.
        if (Context().OwnCharacter().InHorseRace()) {
            // The race comes before the cart ride and ends the drawing here, so racers show no
            // companions, titles or hit effects.
            DrawOnRaceHorse(sx, sy, hitOwner, figure, action, items, mark, target);
            return;
        }
        if (CartRideId != 0) {
            if (Context().Carts().RideViewActive()) {
                MainRole()->DrawRole(sx, sy, hitOwner, figure, action, Direction, Frame, items, target, mark, false, 1, true,
                                     0, 0);
            }
            return;
        }
        // The own avatar's flight range lies under its figure.
        if (IsOwnAvatar() && ManManager() && ManManager()->FlightMode) ManManager()->DrawFlightRange(cameraX, cameraY, target);
        // True means a replacement was drawn in the character's place. The companions are drawn in
        // both cases.
        if (!DrawReplacedFigure(*this, cameraX, cameraY, hitOwner, action, true, mark, target))
            MainRole()->DrawRoleSmall(sx, sy, hitOwner, figure, figureAction, Direction, Frame, items, target, mark, false, 1,
                                      true, groundKind, lift);
        DrawCompanions(*this, cameraX, cameraY, action, target);
    } else if (mode == 1 || mode == 6 || mode == 8) {
        // On the war maps 17011-17090 a character listed in the arena's three-place table
        // would show only its overlay of that place; no record fills the table, so no one is
        // listed and every character is drawn as elsewhere.
        // The scene's small-figure flag is set on the house-land maps 21000 to 22999.
        const int32_t sceneMap = Context().Scene().CurrentMapId();
        // The empty branch is meant: when a replacement was drawn, neither of the two figure calls
        // below may run.
        if (DrawReplacedFigure(*this, cameraX, cameraY, hitOwner, action, sceneMap >= 21000 && sceneMap <= 22999, mark,
                               target)) {
        } else if (sceneMap >= 21000 && sceneMap <= 22999) {
            MainRole()->DrawRoleSmall(sx, sy, hitOwner, figure, figureAction, Direction, Frame, items, target, mark, false, 1,
                                      true, groundKind, lift);
        } else {
            MainRole()->DrawRole(sx, sy, hitOwner, figure, figureAction, Direction, Frame, items, target, mark, false, 1, true,
                                 flying ? 5 : 0, lift);
        }
    } else {
        return;
    }
    // Over the figure: the rank, title and event overlays, the title effect, then the hit
    // effects.
    DrawTitleOverlays(cameraX, cameraY, mode != 0, target);
    DrawTitleEffect(cameraX, cameraY, target);
    DrawHitEffectB(cameraX, cameraY, target);
    DrawHitEffectA(cameraX, cameraY, target);
}


// Gives the picture strip and its number of frames for a state. False means the state has no icon,
// and both outputs are then left as they were.
bool Tqo_Man::StateIconOf(int32_t state, const char*& picture, int32_t& frames) {
    switch (state) {
        case 2: picture = "fgt001", frames = 6; return true;
        case 3: picture = "anm001", frames = 3; return true;
        case 4: picture = "anm014", frames = 3; return true;
        case 5: picture = "anm008", frames = 3; return true;
        case 6: picture = "anm012", frames = 3; return true;
        case 11: picture = "anm021", frames = 3; return true;
        case 13: picture = "seaf68", frames = 2; return true;
        case 15: picture = "anm022", frames = 3; return true;
        default: return false;
    }
}

void Tqo_Man::DrawStateIcon(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    // Bits 6 and 7 of the action state are status marks; the state is the rest.
    const int32_t state = ActionState & 0x3F;
    if (ActionState == 10) return;
    const char* name = nullptr;
    int32_t frames = 0;
    if (!StateIconOf(state, name, frames)) return;
    // Aboard a ship just state 4 shows an icon, or state 2 for the character whose id is the
    // ship's.
    if (ShipId != 0 && !(state == 4 || (state == 2 && ShipId == Id))) return;
    const uint32_t now = TickNow();
    if (static_cast<int64_t>(now - StateIconTime) > 240) {
        StateIconTime = now;
        StateIconFrame = (StateIconFrame + 1) % frames;
    }
    // A new state can have a shorter strip: an index of 5 from the six-frame strip is past the end
    // of one with three, so it falls back to 0 before the frame is cut out.
    if (StateIconFrame < 0 || StateIconFrame >= frames) StateIconFrame = 0;
    if (!PictureDB()) return;
    const int32_t picture = PictureDB()->IndexOfPicture(name);
    if (picture < 0) return;
    const int32_t fw = state == 2 ? 80 : 64, fh = state == 2 ? 60 : 64;
    const TRect src{StateIconFrame * fw, 0, StateIconFrame * fw + fw, fh};
    const int32_t fx = X - cameraX, fy = Y - cameraY;
    TRect box;
    if (Context().Scene().SceneMode() == 0) {
        // The ship scene's raised box comes with the ships.
        const int32_t w = state == 2 ? 40 : 32, h = state == 2 ? 30 : 32;
        // The frame is shown at half size here. On scene maps it is 60 x 45 for state 2, 32 x 32
        // for state 11 and 48 x 48 for the others.
        box = {fx - 16, fy - 120, fx - 16 + w, fy - 120 + h};
    } else if (state == 2) {
        box = {fx - 24, fy - 150, fx + 36, fy - 105};
    } else if (state == 11) {
        box = {fx - 16, fy - 150, fx + 16, fy - 118};
    } else {
        box = {fx - 24, fy - 150, fx + 24, fy - 102};
    }
    PictureDB()->StretchDrawPicture(picture, target, box, src, true);
}

void Tqo_Man::DrawFightMark(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (!FightMarkOn || ActionState == 10) return;
    const int64_t elapsed = static_cast<int64_t>(static_cast<uint32_t>(TickNow() - FightMarkStart));
    // The mark ends by time alone, after 8 seconds; the flag is not cleared here. At 1000 ms the
    // frame is 8 % 6 = 2, cut from x 160 to 240.
    if (elapsed >= 8000) return;
    if (!PictureDB()) return;
    const int32_t picture = PictureDB()->IndexOfPicture("FGT002");
    if (picture < 0) return;
    // Six frames of 80 x 40, laid out left to right as the state icons are.
    const int32_t frame = static_cast<int32_t>((elapsed / 120) % 6);
    const TRect src{frame * 80, 0, frame * 80 + 80, 40};
    PictureDB()->DrawPictureRect(picture, target, X - cameraX - 40, Y - cameraY - 140, src, true);
}

// ---- followers ---------------------------------------------------------------------------

namespace {
// Makes a follower that belongs to the character and starts where the character stands. Assigning
// the result to a follower field destroys the one that was there.
std::unique_ptr<Tqo_Car> NewFollower(Tqo_Man& owner, int32_t kind) {
    auto car = std::make_unique<Tqo_Car>(&owner);
    car->SetKind(kind);
    car->PlaceAt(owner.X, owner.Y);
    return car;
}
}  // namespace

void Tqo_Man::AttachEscortCart(int32_t kind) { EscortCart = NewFollower(*this, kind); }
void Tqo_Man::AttachBodyguard(int32_t kind, const ByteString& name) {
    Bodyguard = NewFollower(*this, kind);
    Bodyguard->SetName(Cut(name, 10));
}
void Tqo_Man::AttachThirdFollower(int32_t kind) { ThirdFollower = NewFollower(*this, kind); }
void Tqo_Man::AttachFourthFollower(int32_t kind) { FourthFollower = NewFollower(*this, kind); }

// Counts the escort cart, bodyguard, horse and third follower. The fourth is not included, so its
// own method below adds it.
void Tqo_Man::CountFollowers(int32_t& count, int32_t& order) const {
    count = (EscortCart ? 1 : 0) + (Bodyguard ? 1 : 0) + (Horse ? 1 : 0) + (ThirdFollower ? 1 : 0);
    order = 0;
}

// The order is the number of followers that come before this one, so here it is 1 with an escort
// cart and 0 without.
void Tqo_Man::CountFollowersForBodyguard(int32_t& count, int32_t& order) const {
    CountFollowers(count, order);
    order = EscortCart ? 1 : 0;
}

void Tqo_Man::CountFollowersForThird(int32_t& count, int32_t& order) const {
    CountFollowers(count, order);
    order = (EscortCart ? 1 : 0) + (Bodyguard ? 1 : 0);
}

// The fourth comes after the cart, the bodyguard and the third, and adds itself to the count.
void Tqo_Man::CountFollowersForFourth(int32_t& count, int32_t& order) const {
    CountFollowers(count, order);
    count += FourthFollower ? 1 : 0;
    order = (EscortCart ? 1 : 0) + (Bodyguard ? 1 : 0) + (ThirdFollower ? 1 : 0);
}

void Tqo_Man::CountFollowersForHorse(int32_t& count, int32_t& order) const {
    CountFollowers(count, order);
    // The horse is last. It is itself in the count, so with a cart and a bodyguard the count is 3
    // and its order 2.
    order = count - 1;
}

// Gives the character a horse to lead; Riding stays 0 until StartRiding. A former horse is
// dismissed first, which also ends a ride with its speed.
void Tqo_Man::MountHorse(int32_t kind) {
    DismountHorse();
    Horse = std::make_unique<Tqo_Horse>(this);
    Horse->SetKind(kind);
    const uint8_t figure = GetFigure();
    // For these figures the horse uses a sprite 6 above the one in its row; for a kind without a
    // row the figure from SetKind stays.
    if (const HorseKind* row = HorseKindRow(kind); row && ((figure >= 6 && figure <= 8) || (figure >= 132 && figure <= 134)))
        Horse->Figure = row->Figure + 6;
    Horse->X = Horse->TargetX = Horse->FromX = X;
    Horse->Y = Horse->TargetY = Horse->FromY = Y;
}

void Tqo_Man::DismountHorse() {
    if (Horse) {
        Horse.reset();
        if (Riding) {
            // The walk clock is brought up to date first because it divides by the old StepTime,
            // which SetSpeed then replaces.
            UpdateWalkClock();
            // Speed 20 (StepTime 260) is the pace on foot. It is set just when a ride ends;
            // dismissing a led horse leaves the speed alone.
            SetSpeed(20);
        }
    }
    Riding = 0;
}

void Tqo_Man::StartRiding() {
    if (!Horse) return;
    // The leg starts again from the present place, so a change of pace does not move the character
    // over ground already covered.
    FromX = X;
    FromY = Y;
    WalkStart = TickNow();
    Riding = 1;
    Horse->SetRidden();
}

// Ends the ride but keeps the horse, which stops and can be led or ridden again.
void Tqo_Man::StopRiding() {
    Riding = 0;
    FromX = X;
    FromY = Y;
    WalkStart = TickNow();
    UpdateWalkClock();
    SetSpeed(20);
    if (Horse) Horse->Stop();
}

void Tqo_Man::AttachPet(int32_t kind, const ByteString& name) {
    // An existing pet is reused, not replaced, so its name and other state survive a change of
    // kind.
    if (!Pet) Pet = std::make_unique<Tzv_Pet>(this);
    Pet->SetKind(kind);
    // An empty name keeps the follower's old one.
    if (!name.empty()) Pet->Name = Cut(name, 10);
    // Start and target move with the place, so a walk in progress has no distance left and the
    // next Update ends it.
    Pet->X = Pet->TargetX = Pet->StartX = X;
    Pet->Y = Pet->TargetY = Pet->StartY = Y;
}

void Tqo_Man::ReleaseChild() {
    // The child goes with other characters only; the own avatar's is kept.
    if (HasChildCompanion && !IsOwnAvatar() && ChildManager())
        if (const auto childId = ChildIdOf(Id)) ChildManager()->RemoveChild(*childId);
}


// ---- worn items ------------------------------------------------------------------------

namespace {
// Three equipment slots have a place in WornItems: 1, 3 and 6 become 0, 1 and 2. For the rest -1
// makes the callers do nothing.
int WornPlace(uint8_t slot) {
    switch (slot) {
        case 1: return 0;
        case 3: return 1;
        case 6: return 2;
        default: return -1;
    }
}
struct WorldEquipmentHookInstances {
    EquipmentHook Hook;
};

// Only the own avatar's gear reaches the hook: other players' items must not change the
// own battle side.
void WornItemChanged(const Tqo_Man& man, uint16_t itemId, uint8_t mode) {
    const EquipmentHook& hook = OwnEquipmentHook();
    // The hook may be empty, and the character is compared by address with the own avatar.
    if (hook && ManManager() != nullptr && ManManager()->OwnAvatar() == &man) hook(itemId, mode);
}
}  // namespace

// Returned by reference to the single stored instance, so assigning through it installs the hook.
EquipmentHook& OwnEquipmentHook() { return Instance<WorldEquipmentHookInstances>().Hook; }

void Tqo_Man::SetWornItem(uint8_t slot, int16_t itemId, int16_t wordValue, uint8_t byteValue) {
    const int place = WornPlace(slot);
    if (place < 0) return;
    // Mode 0 reports an item being put on; ClearWornItem reports with mode 1.
    WornItemChanged(*this, static_cast<uint16_t>(itemId), 0);
    WornItems[place] = {static_cast<uint16_t>(itemId), wordValue, byteValue};
}

void Tqo_Man::ClearWornItem(uint8_t slot) {
    const int place = WornPlace(slot);
    if (place < 0) return;
    // The hook needs the id of the item coming off, so it is called before the place is emptied.
    WornItemChanged(*this, WornItems[place].ItemId, 1);
    WornItems[place] = {};
}

// ---- records from the server -----------------------------------------------------------

void Tqo_Man::ApplyEnterInfo(const ByteString& text) {
    // The 48-byte enter record; a shorter text is refused before anything is applied.
    if (text.size() < 48) throw RangeError("enter record shorter than 48 bytes");
    // Without a directory entry the names are dropped, but place, map and facing are still
    // applied.
    if (Tqo_Player* p = Player()) {
        p->SetName(SanitizeName(FixedText(text, 4, 16)));
        p->SetNickname(FixedText(text, 21, 16));
    }
    SetX(U16(text, 42));
    SetY(U16(text, 46));
    MapId = U16(text, 38);
    if (MapId == 3345) {
        Transformed = 1;
        TransformSprite = 10102;
    }
    Direction = 4;
    SetMotion(0, 0, 8, 100);
}

// Applies the last 43 bytes, which both appearance records share; w is where they begin. 47 + 43 =
// 90 for the full record and 5 + 43 = 48 for the short one, so a change to this layout changes
// both lengths.
void Tqo_Man::ApplyAppearanceTail(const ByteString& r, size_t w) {
    for (size_t i = 0; i < 3; ++i) WornItems[i].ItemId = U16(r, w + 2 * i);
    // Sent with 2000 added so that it can be negative: 1500 on the wire means -500.
    Repute = static_cast<int32_t>(U16(r, w + 6)) - 2000;
    Infamy = U8(r, w + 8);
    DisplayValue = 100;
    ActionState = U8(r, w + 9);
    StatusFlags = U8(r, w + 10);
    SectLook = U8(r, w + 11);
    LifeTitle = U8(r, w + 12);
    const uint16_t cart = U16(r, w + 13);
    // Id 0 attaches nothing here and for the guard and pet below; a follower already there is not
    // taken away.
    if (cart != 0) AttachEscortCart(cart);
    if (!IsOwnAvatar()) SetAura(U8(r, w + 15));
    const uint16_t guard = U16(r, w + 16);
    // The name takes 11 bytes, its length at w + 18 and up to ten bytes of text, which ends just
    // before the pet's id at w + 29.
    if (guard != 0) AttachBodyguard(guard, FixedText(r, w + 18, 10));
    const uint16_t pet = U16(r, w + 29);
    if (pet > 0) AttachPet(pet, FixedText(r, w + 31, 10));
    SetSpeed(U8(r, w + 42));
    SetMotion(0, 0, 8, 100);
}

void Tqo_Man::ApplyAppearance(ByteString& text) {
    if (text.size() < 90) throw RangeError("appearance record shorter than 90 bytes");
    const ByteString r = text.substr(0, 90);
    // The record is cut off the front, so the caller's text then starts with whatever follows it.
    // A text that is too short throws before anything is removed.
    text.erase(0, 90);
    SetX(U16(r, 0));
    SetY(U16(r, 2));
    Direction = static_cast<uint8_t>(U8(r, 4) & 7);
    if (Tqo_Player* p = Player()) {
        p->SetName(SanitizeName(FixedText(r, 5, 16)));
        p->SetNickname(FixedText(r, 22, 16));
        p->FactionId = U16(r, 39);
        // The record carries ids; the names come from the local tables and are empty when a table
        // does not exist.
        p->SetFactionName(FactionManager() ? FactionManager()->NameOf(p->FactionId) : ByteString());
        p->OrgId = U16(r, 41);
        p->SetOrgName(OrgManager() ? OrgManager()->NameOf(p->OrgId) : ByteString());
        p->PartyId = static_cast<int16_t>(U16(r, 43));
    }
    SetBaseFigure(U8(r, 45));
    SetFigure(U8(r, 46));
    ApplyAppearanceTail(r, 47);
}

void Tqo_Man::ApplyShortAppearance(ByteString& text) {
    if (text.size() < 48) throw RangeError("short appearance record shorter than 48 bytes");
    const ByteString r = text.substr(0, 48);
    text.erase(0, 48);
    // This record has no names, figures or faction, so those stay as the directory has them.
    ArtShowKind = 0;
    SetX(U16(r, 0));
    SetY(U16(r, 2));
    Direction = static_cast<uint8_t>(U8(r, 4) & 7);
    ApplyAppearanceTail(r, 5);
}

namespace {
// The 56 pairs the map shows as a visible blank at either end of a name: the blank
// characters of the name check without the last four.
bool IsEndBlankPair(uint8_t lead, uint8_t trail) {
    const uint16_t pair = static_cast<uint16_t>(lead << 8 | trail);
    for (size_t i = 0; i < 56; ++i) {
        if (kBlankCharPairs[i] == pair) return true;
    }
    return false;
}
}  // namespace

ByteString Tqo_Man::GetDisplayName() const {
    ByteString name = GetName();
    size_t i = 0;
    while (i < name.size()) {
        // A byte from 0x80 up starts a two-byte character. Stepping by whole characters keeps a
        // second byte from being taken for a character of its own.
        const bool lead = static_cast<uint8_t>(name[i]) >= 0x80 && i + 1 < name.size();
        const size_t width = lead ? 2 : 1;
        // Just the first and the last character are replaced; blanks inside the name stay. A name
        // of one character is both.
        if (i == 0 || i + width == name.size()) {
            if (width == 1 && (name[i] == '\0' || name[i] == ' ')) {
                name[i] = '\x0A';
            } else if (width == 2 && IsEndBlankPair(static_cast<uint8_t>(name[i]), static_cast<uint8_t>(name[i + 1]))) {
                name[i] = static_cast<char>(0xA1);
                name[i + 1] = static_cast<char>(0xB7);
            }
        }
        i += width;
    }
    return WithRealm(name);
}

ByteString Tqo_Man::WithRealm(const ByteString& name) const {
    // The realm is put in front just while the cross-server link is up.
    if (Commute() != nullptr && Commute()->CrossServerLink != 0) return ShortenName(ServerName) + " " + name;
    return name;
}

bool Tqo_Man::CanStartFight() const {
    if (Motion == 2 || Motion == 3) return false;
    // In a group the leader alone may start a fight.
    return !Group || IsGroupLeader;
}

int32_t Tqo_Man::GetRequestTargetId() const {
    // -1 means no valid target. The mask ignores the two status bits of the action state, so a
    // character that merely carries one of those marks can still be asked.
    if (IsOwnAvatar() || (ActionState & 0x3F) != 0 || Group || Motion == 2 || Motion == 3) return -1;
    return Id == 0 ? -1 : Id;
}

namespace {
int32_t ExcludeOwn(int32_t candidate) {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!own) return candidate;
    // A character without a group uses -1 here, which is also the answer for no target, so the
    // comparison stays harmless.
    const int32_t ownGroup = own->Group ? own->Group->Id : -1;
    return candidate == own->Id || candidate == ownGroup ? -1 : candidate;
}
}  // namespace

int32_t Tqo_Man::GetAttackTargetId() const {
    // Here the whole action state must be 0, status bits included, which is stricter than for
    // requests.
    if ((Id >= 100 && Id <= 300) || IsOwnAvatar() || ActionState != 0) return -1;
    // A grouped character is attacked as its group, so the group's id is returned in place of its
    // own.
    const int32_t candidate = (Motion == 2 || Motion == 3) ? -1 : (Group ? GroupId : Id);
    return ExcludeOwn(candidate);
}

int32_t Tqo_Man::GetBattleTargetId() const {
    // The counterpart for a character already in state 2; any other state gives -1.
    if (IsOwnAvatar() || ActionState != 2) return -1;
    const int32_t candidate = (Motion == 2 || Motion == 3) ? -1 : (Group ? GroupId : Id);
    return ExcludeOwn(candidate);
}

// px and py are window coordinates, so the camera corner is taken off the map place first: X 500
// with the camera at 320 is 180, which is 20 from px 200. `limit` is the squared distance, which
// saves a root, and 64 bits hold the squares.
bool Tqo_Man::WithinReach(int32_t px, int32_t py, int64_t limit) const {
    const int32_t left = MapCtrl() ? MapCtrl()->CameraLeft : 0;
    const int32_t top = MapCtrl() ? MapCtrl()->CameraTop : 0;
    const int64_t dx = static_cast<int64_t>(X) - left - px;
    const int64_t dy = static_cast<int64_t>(Y) - top - py;
    return dx * dx + dy * dy <= limit;
}

namespace {
// Both ends belong to the range, so a single id is written with lo equal to hi.
struct Range {
    int32_t lo, hi;
};
template <size_t N>
bool InRanges(int32_t v, const Range (&ranges)[N]) {
    for (const Range& r : ranges) {
        if (v >= r.lo && v <= r.hi) return true;
    }
    return false;
}
}  // namespace

bool Tqo_Man::IsInToolReach(int32_t px, int32_t py) const {
    // Each list is named after its reach in pixels, and the limits below are the squares: 60 * 60
    // = 3600, 150 * 150 = 22500. The first list holding the tool decides, so an id belongs in one
    // list; a tool in none has no reach.
    static const Range k60[] = {{16121, 16125}, {44201, 44205}, {44211, 44211}, {44218, 44222}, {44226, 44229},
                                {44231, 44231}, {45014, 45014}, {45026, 45026}, {45036, 45036}, {45040, 45040},
                                {45214, 45214}, {45269, 45269}, {45321, 45321}, {45408, 45408}, {45428, 45428},
                                {55001, 55003}, {55028, 55048}, {59601, 59630}, {59634, 59663}, {59667, 59696}};
    static const Range k150[] = {{45001, 45001}, {45018, 45018}, {45033, 45033}, {45037, 45037}};
    static const Range k180[] = {{45002, 45002}, {45405, 45405}, {45425, 45425}};
    static const Range k80[] = {{45007, 45007}, {45010, 45010}, {45021, 45021}, {45023, 45023},
                                {45034, 45035}, {45038, 45039}, {45401, 45401}, {45403, 45403},
                                {45421, 45421}, {45423, 45423}};
    const int32_t tool = Context().OwnCharacter().WorkToolId();
    if (InRanges(tool, k60)) return WithinReach(px, py, 3600);
    if (InRanges(tool, k150)) return WithinReach(px, py, 22500);
    if (InRanges(tool, k180)) return WithinReach(px, py, 32400);
    if (InRanges(tool, k80)) return WithinReach(px, py, 6400);
    return false;
}

bool Tqo_Man::IsInCraftReach(int32_t px, int32_t py) const {
    static const Range kItems[] = {{45003, 45004}, {45009, 45009}, {45012, 45013},
                                   {45019, 45019}, {45022, 45022}, {45025, 45025}};
    // 25600 is a reach of 160 pixels. The item is tested first, so without a listed one the
    // distance does not matter.
    return InRanges(Context().OwnCharacter().CraftingItemId(), kItems) && WithinReach(px, py, 25600);
}

bool Tqo_Man::IsInItemReach(int32_t itemId, int32_t px, int32_t py) const {
    // The caller names the item here, while the two tests above ask the own character for its tool
    // or crafting item.
    static const Range kItems[] = {{41003, 41003}, {41006, 41006}, {41027, 41027}, {41262, 41268}, {42001, 42003},
                                   {42115, 42116}, {45411, 45411}, {45431, 45431}};
    return InRanges(itemId, kItems) && WithinReach(px, py, 25600);
}

}  // namespace qc
