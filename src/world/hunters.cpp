/*
 * Moves, draws and steers the map's actors through a small state machine and reports their
 * approaches and give-ups to the server. The manager owns the actors and updates the shown ones
 * from UpdateAll; each actor then rests, wanders, chases or waits according to State, measuring
 * time from its own clocks. Server messages enter through the two handlers and reach an actor by
 * number through SetState, while a press enters through PressHunter. A walk is a straight leg from
 * Start to Target timed by WalkClock, so code that begins a new leg has to keep these three in
 * step. Path searches for chases share one finder in the manager, and sea checks and map events go
 * through its scene link.
 */
#include "world/hunters.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/random.h"
#include "base/single_state.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_texts.h"
#include "net/msg_registry.h"
#include "net/qo_msgsender.h"
#include "net/out_codes_128_146.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/npc_rules.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/walk_plans.h"

namespace qc {
namespace {

struct WorldHunterInstances {
    Tqo_HunterManager Manager;
};

constexpr int32_t kNameWhite = 0xFFFF, kNameYellow = 0xFFE0, kNameCyan = 0x07FF, kSectGreen = 0x07E0;
// Squared distance the chased character may move before the path is planned again.
constexpr int64_t kReplanDistance2 = 30000;
// The item that keeps the actors away during the night double-hours 0-2.
constexpr uint16_t kNightCharm = 27068;

// Only modes 0 and 1 have a walking grid here: 16 pixel cells in mode 0 and 20 pixel cells in mode
// 1. In other modes actors get no new wander target and no chase path.
int32_t ActorSceneMode() { return Context().Scene().SceneMode(); }

Tqo_Man* ActorOwnAvatar() { return ManManager() ? ManManager()->OwnAvatar() : nullptr; }

// Id 0 means no character, so it never counts as the own one, even if the role's id is still 0.
bool ActorIsOwn(int32_t id) { return OwnRole() != nullptr && id != 0 && OwnRole()->CharacterId == id; }

Tqo_Man* ActorQuarry(int32_t id) { return ManManager() && id != 0 ? ManManager()->Find(id) : nullptr; }

// The sea-going actors walk on sea cells instead of the walkable ground.
bool IsSeaGoing(uint16_t npcId) { return npcId == 50012 || (npcId >= 50016 && npcId <= 50020); }

// The costume actors of the event maps keep their own figure.
bool KeepsOwnFigure(uint16_t npcId) { return npcId >= 55001 && npcId <= 55004; }

// Half the side of the square around home the actor keeps to while chasing the own avatar.
int32_t ActorLeash(int32_t mode) { return mode == 1 ? 600 : 450; }

bool ActorSeesMerchant(const Tqo_Man& man) {
    const uint8_t f = man.GetFigure();
    return (f >= 11 && f <= 18) || (f >= 138 && f <= 145);
}

// The quick maps shorten the rests and the release spacing (asked once a frame). The
// advanced-skill record's switches shorten them too; the client keeps none of them on yet
// (the advanced skill's per-frame work is still to come), so they count as off.
bool ActorsQuickNow() {
    const Tqo_Man* own = ActorOwnAvatar();
    return own && own->MapId >= 10611 && own->MapId <= 10643;
}

int32_t ActorDistance(int32_t dx, int32_t dy) {
    // Offsets this large skip the root and return 5000, which lies beyond kLostDistance, so
    // ChaseStep treats the quarry as lost. Smaller ones give the truncated length: 30 and 40 give
    // 50.
    if (dx <= -3000 || dx >= 3000 || dy <= -3000 || dy >= 3000) return 5000;
    return static_cast<int32_t>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// The event maps dress the actors in their costume figures.
bool ActorsOnEventMap() {
    const NpcRuleClock c = CurrentNpcClock();
    return CurrentNpcSwitches().kind == 4 && ((c.mapId >= 3301 && c.mapId <= 3305) || c.mapId == 3307);
}

ByteString ActorSectName(uint8_t sect) {
    // Two separate ranges share one table: 10 to 37 map to entries 0 to 27, and 52 to 55 to
    // entries 28 to 31. Any other value, or an entry past the table's end, gives an empty name,
    // which DrawName leaves out.
    int32_t entry = -1;
    if (sect >= 10 && sect <= 37) entry = sect - 10;
    else if (sect >= 52 && sect <= 55) entry = sect - 24;
    if (entry < 0 || entry >= static_cast<int32_t>(SectNames.size())) return {};
    return ByteString(SectNames[entry]);
}

}  // namespace

// Any code other than 130 goes out as 131. Without a sender the notice is dropped; a give-up gets
// another chance when Update repeats it.
void SendHunterNotice(uint8_t code, uint16_t number) {
    if (!MsgSender()) return;
    if (code == 130) SendHunterRequest130(*MsgSender(), 1, {number});
    else SendHunterRequest131(*MsgSender(), 1, {number});
}

// ---- one actor -----------------------------------------------------------------------

Tqo_Hunter::Tqo_Hunter() {
    const uint32_t now = TickNow();
    // The random part keeps actors loaded together from all setting off in the same frame. The
    // base of 900 also leaves room for the 600 that Update takes off on quick maps.
    RestTime = 900 + Random().Next(300);
    // A new actor starts with 3 s of its release spacing already served, so at the normal 10 s it
    // may approach after 7 s. At a tick of 10000 or less it waits the full time.
    ReleaseClock = now > 10000 ? now - 3000 : now;
    WalkClock = FrameClock = StateClock = now;
}

void Tqo_Hunter::LoadTableValues(int32_t index) {
    // An index outside the table leaves the default values in place.
    if (index < 0 || index >= static_cast<int32_t>(NpcTable().size())) return;
    const NpcRd& rd = NpcTable()[static_cast<std::size_t>(index)];
    Portrait = rd.Word(23);
    Sprite = rd.Word(25);
    // The alternative sprite starts equal to the normal one, so drawing with it changes nothing
    // until LoadMapHunters picks a costume.
    AltSprite = Sprite;
    Sect = rd.Byte(82);
    NameColourValue = static_cast<int16_t>(rd.Word(83));
}

// Makes a leg of zero length at the present position. WanderStep reads such a leg as finished and
// rests; ChaseStep reads it as a request for a new plan. X and Y must be final before the call,
// because they are copied here.
void Tqo_Hunter::ResetWalk(uint32_t now) {
    TargetX = StartX = X;
    TargetY = StartY = Y;
    WalkClock = StateClock = now;
}

void Tqo_Hunter::LetGo(uint32_t now) {
    // The spacing before the next approach restarts only if the own character was being followed,
    // so this test has to come before the id is cleared. GiveUp keeps FollowedId, so a later rest
    // or go-home message still restarts the spacing.
    if (ActorIsOwn(FollowedId)) ReleaseClock = now;
    FollowedId = 0;
}

// Shown is worked out only when this is called, on loading and on the two ways home; Update does
// not follow the hour by itself.
void Tqo_Hunter::RefreshShown() {
    Shown = true;
    const int32_t f = ShowFromHour;
    if (f == kNoWindow) return;
    const int32_t t = ShowToHour;
    const int32_t h = Context().Scene().Calendar().doubleHour;
    // Unlike an NPC window, a window from an hour to the same hour is that hour alone.
    if (f == t) Shown = h == f;
    else if (f > t) Shown = !(t < h && h < f);
    else Shown = !(h < f || h > t);
}

// Kind 0 hides the actor, and of the other kinds only 4 works out Shown again; 1 to 3 change the
// state but leave a hidden actor hidden. Unknown kinds change nothing.
void Tqo_Hunter::SetState(uint8_t kind, int32_t characterId, uint32_t now) {
    switch (kind) {
        case 0:
            ResetWalk(now);
            State = kStopped;
            Shown = false;
            FollowedId = 0;
            break;
        case 1:
            // Only a character in view can be chased.
            if (ActorQuarry(characterId) == nullptr) return;
            ResetWalk(now);
            State = kChasing;
            FrameTime = kChaseFrameTime;
            // PlanChase looks the quarry up by this id, so it must be set first. ResetWalk above
            // has already put the start of the new leg at the present position.
            FollowedId = characterId;
            PlanChase();
            if (ActorIsOwn(characterId)) ReleaseClock = now;
            // Returns early to keep the faster chase animation; the other kinds fall through to
            // the normal frame time below.
            return;
        case 2:
            ResetWalk(now);
            State = kBetting;
            break;
        case 3:
            ResetWalk(now);
            State = kResting;
            LetGo(now);
            break;
        case 4:
            // The position moves home before ResetWalk, which would otherwise anchor the walk at
            // the old place.
            X = HomeX;
            Y = HomeY;
            RefreshShown();
            LetGo(now);
            ResetWalk(now);
            State = kResting;
            break;
        default: return;
    }
    FrameTime = kFrameTime;
}

void Tqo_Hunter::ResetToHome(uint32_t now) {
    ReleaseClock = now;
    // A stopped actor is only put back home; it stays stopped and hidden until a server state
    // changes that.
    if (State == kStopped) {
        X = HomeX;
        Y = HomeY;
        return;
    }
    if (State == kBetting) return;
    RefreshShown();
    FollowedId = 0;
    X = HomeX;
    Y = HomeY;
    ResetWalk(now);
    State = kResting;
    FrameTime = kFrameTime;
}

void Tqo_Hunter::GiveUp(uint32_t now) {
    // Restarting StateClock here makes the repeat in Update come once per kAnswerWait rather than
    // every frame.
    StateClock = now;
    State = kGaveUp;
    SendHunterNotice(131, Number);
}

void Tqo_Hunter::StartEvents(uint32_t now) {
    ResetWalk(now);
    // The state is set before the scene runs the events, so the link sees an actor whose events
    // are running. Without a link the state still changes, and Update turns it into a give-up
    // after kAnswerWait.
    State = kEventRuns;
    HunterManager().ActiveHunter = Number;
    HunterManager().ReleaseOthers(Number, now);
    if (HunterSceneLink* link = HunterManager().SceneLink()) link->RunHunterEvents(*this);
}

void Tqo_Hunter::ArriveAtTarget(uint32_t now) {
    HunterSceneLink* link = HunterManager().SceneLink();
    // Being near is not enough: the scene must also allow the map object. Otherwise the actor
    // halts where it stands and gives up.
    if (link && link->CanTrigger(EventNumber)) {
        StartEvents(now);
        return;
    }
    ResetWalk(now);
    GiveUp(now);
}

bool Tqo_Hunter::OnAttack(uint32_t now) {
    // Running events, betting and stopped actors refuse the attack. One that gave up or is already
    // chasing still accepts it.
    if (State >= kEventRuns && State <= kStopped) return false;
    StartEvents(now);
    return true;
}

// Runs after each unblocked wander step and at the start of each wander. The cheap tests come
// first, and the scene is asked only when all of them pass. The clock differences are unsigned, so
// they survive a wrap of the tick.
void Tqo_Hunter::TryApproach(uint32_t now) {
    const uint32_t spacing = HunterManager().Quick ? 300 : 10000;
    if (now - ReleaseClock < spacing) return;
    const Tqo_Man* own = ActorOwnAvatar();
    if (!own || !OwnRole()) return;
    // Aboard a ship of kind 7 the actors leave the character alone.
    if (own->ShipId != 0 && Context().Sea().OwnShipKind() == 7) return;
    if (OwnRole()->EquipSlots[3].ItemId == kNightCharm && Context().Scene().Calendar().doubleHour <= 2) return;
    if (OwnRole()->RideId != 0) return;
    const int32_t dx = own->X - X, dy = own->Y - Y;
    if (dx <= -600 || dx >= 600 || dy <= -450 || dy >= 450) return;
    // The character must be near the actor's home as well as near the actor. In mode 0 the leash
    // is 450, so a character 500 pixels to the right of an actor standing at home passes the box
    // above but is refused here.
    const int32_t leash = ActorLeash(ActorSceneMode());
    if (std::abs(own->X - HomeX) > leash || std::abs(own->Y - HomeY) > leash) return;
    if (now - ApproachClock <= 2000) return;
    // Stamped before the scene is asked, so a refusal also waits 2 s before the next question.
    ApproachClock = now;
    HunterSceneLink* link = HunterManager().SceneLink();
    if (!link || !link->CanTrigger(EventNumber)) return;
    StateClock = now;
    State = kApproached;
    // A merchant figure is left alone: the actor stops, but the server hears nothing.
    if (!ActorSeesMerchant(*own)) SendHunterNotice(130, Number);
}

void Tqo_Hunter::PickWanderTarget() {
    const int32_t mode = ActorSceneMode();
    if (mode != 0 && mode != 1) return;
    const int32_t r = mode == 0 ? 110 : 150;
    uint16_t tx = 0, ty = 0;
    PickWanderSpot(HomeX, HomeY, r, tx, ty);
    // Inside the home square the spot is taken without a look at the way there; WanderStep stops
    // at the first blocked step. The longer way back from outside is checked cell by cell below.
    if (std::abs(X - HomeX) <= r && std::abs(Y - HomeY) <= r) {
        TargetX = tx;
        TargetY = ty;
        return;
    }
    // Away from home the leg ends at the first obstacle on the straight line.
    const int32_t cell = mode == 0 ? 16 : 20;
    const int32_t cols = mode == 0 ? 51 : 41, rows = mode == 0 ? 39 : 31;
    const int32_t c1 = X / cell, r1 = Y / cell, c2 = tx / cell, r2 = ty / cell;
    // The window is centred on the middle of the two cells. In mode 0, from cell 62 to cell 75
    // gives left = 137 / 2 - 25 = 43, so the line runs from window column 19 to column 32.
    const int32_t left = (c1 + c2) / 2 - cols / 2, top = (r1 + r2) / 2 - rows / 2;
    const int32_t sc = c1 - left, sr = r1 - top, ec = c2 - left, er = r2 - top;
    // Set first so that each early return below leaves a leg of zero length, which WanderStep
    // turns into another rest.
    TargetX = X;
    TargetY = Y;
    if (sc < 0 || sr < 0 || sc >= cols || sr >= rows || ec < 0 || er < 0 || ec >= cols || er >= rows) return;
    Tqo_FindPath line;
    line.SetSize(cols, rows);
    line.SetMaxSteps(CellWalkSteps(cols, rows));
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t col = 0; col < cols; ++col)
            line.SetCell(col, row, StepBlocked((left + col) * cell + cell / 2, (top + row) * cell + cell / 2, mode) ? -1 : 0);
    line.LinePath(sc, sr, ec, er);
    if (line.Count() < 2) return;
    const GridPoint last = line.PathAt(line.Count() - 1);
    TargetX = (left + last.x) * cell + cell / 2;
    TargetY = (top + last.y) * cell + cell / 2;
}

bool Tqo_Hunter::StepBlocked(int32_t x, int32_t y, int32_t mode) const {
    // Sea-going actors reverse the rule in mode 0: whatever is not sea is blocked, and without a
    // scene link everything is.
    if (mode == 0 && IsSeaGoing(NpcId)) {
        HunterSceneLink* link = HunterManager().SceneLink();
        return !(link && link->IsSeaCell(x, y));
    }
    const int32_t cell = mode == 0 ? 16 : mode == 1 ? 20 : 0;
    // Negative points are refused before the division, which rounds toward zero: -5 / 16 would
    // give cell 0 and pass for a cell on the map.
    if (cell == 0 || x < 0 || y < 0) return true;
    return Context().Scene().IsCellBlocked(x / cell, y / cell);
}

// Sets only the target and direction. The caller must already have put Start at the present
// position and WalkClock at now, or the new leg would be timed from the old one.
void Tqo_Hunter::PlanChase() {
    const Tqo_Man* followed = ActorQuarry(FollowedId);
    if (!followed) return;
    // The quarry's place at planning time is kept so that ChaseStep can tell how far it has moved
    // since.
    FollowedX = followed->X;
    FollowedY = followed->Y;
    const int32_t mode = ActorSceneMode();
    // Starting from the old target means that a failed search leaves the leg as it was.
    int32_t tx = TargetX, ty = TargetY;
    if (mode == 0) HunterManager().FindPathTile(X, Y, FollowedX, FollowedY, IsSeaGoing(NpcId), tx, ty);
    else if (mode == 1) HunterManager().FindPathScene(X, Y, FollowedX, FollowedY, tx, ty);
    TargetX = tx;
    TargetY = ty;
    Direction = Tqo_NPC::DirectionTo(X, Y, TargetX, TargetY);
}

void Tqo_Hunter::WanderStep(uint32_t now) {
    // A finished or empty leg ends here, which also keeps the division by distance below away from
    // zero.
    if (TargetX == StartX && TargetY == StartY) {
        X = StartX;
        Y = StartY;
        StateClock = now;
        State = kResting;
        return;
    }
    const int32_t dx = TargetX - StartX, dy = TargetY - StartY;
    const int32_t mode = ActorSceneMode();
    auto stop = [&] {
        StateClock = now;
        State = kResting;
        StartX = X;
        StartY = Y;
    };
    if (dx < -3000 || dx >= 3000 || dy < -3000 || dy >= 3000) {
        stop();
        return;
    }
    const double distance = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    const double elapsed = static_cast<double>(now - WalkClock);
    // The position comes from the leg's start and the time since then, not from the last frame, so
    // the frame rate does not change the pace. Speed 200 is 0.1 pixel per ms: 500 ms along a leg
    // of 100 pixels to the right moves 50 pixels.
    int32_t x = static_cast<int32_t>(StartX + dx / 2000.0 * Speed * elapsed / distance);
    int32_t y = static_cast<int32_t>(StartY + dy / 2000.0 * Speed * elapsed / distance);
    // Keeps x + y even while walking: (1050, 1001) becomes (1051, 1001).
    if ((x + y) % 2 != 0) ++x;
    // Stops an overshoot at the target in either direction. On a vertical leg start and target x
    // are equal, so one of the tests always holds and undoes the shift above.
    if ((TargetX >= StartX && x >= TargetX) || (TargetX <= StartX && x <= TargetX)) x = TargetX;
    if ((TargetY >= StartY && y >= TargetY) || (TargetY <= StartY && y <= TargetY)) y = TargetY;
    // Tested before X and Y are written, so the actor rests on its last free point.
    if (StepBlocked(x, y, mode)) {
        stop();
        return;
    }
    X = x;
    Y = y;
    // The stop comes before the approach test, so a successful approach replaces the resting state
    // instead of being overwritten by it.
    if (X == TargetX && Y == TargetY) stop();
    TryApproach(now);
}

void Tqo_Hunter::ChaseStep(uint32_t now) {
    const Tqo_Man* followed = ActorQuarry(FollowedId);
    // Read before SetState, which clears FollowedId.
    const bool own = ActorIsOwn(FollowedId);
    if (!followed) {
        // The chased character left the view: the chase is over and the actor goes home.
        SetState(4, 0, now);
        // Only a chase of the own character is reported. GiveUp comes after the move home because
        // SetState would otherwise overwrite the gave-up state with resting.
        if (own) GiveUp(now);
        return;
    }
    const int32_t d = ActorDistance(followed->X - X, followed->Y - Y);
    // An actor that has caught up with another character stays in the chasing state and stands
    // until the distance grows again.
    if (d < kReachDistance) {
        if (own) ArriveAtTarget(now);
        return;
    }
    if (d > kLostDistance) {
        if (own) GiveUp(now);
        return;
    }
    const int32_t dx = TargetX - StartX, dy = TargetY - StartY;
    // Nothing to walk yet: plan now and start moving in a later frame. If the search fails, the
    // leg stays empty and the next frame tries again.
    if (dx == 0 && dy == 0) {
        X = TargetX;
        Y = TargetY;
        WalkClock = now;
        PlanChase();
        return;
    }
    if (dx < -3000 || dx >= 3000 || dy < -3000 || dy >= 3000) {
        TargetX = StartX = X;
        TargetY = StartY = Y;
        WalkClock = now;
        PlanChase();
        return;
    }
    const double distance = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    const double elapsed = static_cast<double>(now - WalkClock);
    // As in WanderStep but with ChaseSpeed: 330 gives 165 pixels in 1000 ms. Blocked cells are not
    // tested here, because the search already marks them on its grid.
    int32_t x = static_cast<int32_t>(StartX + dx / 2000.0 * ChaseSpeed * elapsed / distance);
    int32_t y = static_cast<int32_t>(StartY + dy / 2000.0 * ChaseSpeed * elapsed / distance);
    if ((x + y) % 2 != 0) ++x;
    if ((TargetX >= StartX && x >= TargetX) || (TargetX <= StartX && x <= TargetX)) x = TargetX;
    if ((TargetY >= StartY && y >= TargetY) || (TargetY <= StartY && y <= TargetY)) y = TargetY;
    X = x;
    Y = y;
    if (X == TargetX && Y == TargetY) {
        StartX = TargetX;
        StartY = TargetY;
        WalkClock = now;
        PlanChase();
    } else {
        // Replans during a leg once the quarry has moved about 173 pixels. A move of (100, 150)
        // gives 32500 and replans; (100, 100) gives 20000 and does not.
        const int64_t mx = followed->X - FollowedX, my = followed->Y - FollowedY;
        if (mx * mx + my * my > kReplanDistance2) {
            StartX = X;
            StartY = Y;
            WalkClock = now;
            PlanChase();
        }
    }
    const int32_t leash = ActorLeash(ActorSceneMode());
    // The leash is measured after the step and binds only chases of the own character.
    if (own && (std::abs(X - HomeX) > leash || std::abs(Y - HomeY) > leash)) GiveUp(now);
}

void Tqo_Hunter::Update(uint32_t now) {
    if (!Shown) return;
    const int32_t rest = HunterManager().Quick ? RestTime - 600 : RestTime;
    if (FrameTime != 0 && now - FrameClock > FrameTime) {
        // The remainder is carried over, so the animation keeps its beat: with a frame time of 120
        // and 130 ms gone, the clock is set to 10 ms ago. A long pause still advances only one
        // frame.
        FrameClock = now - (now - FrameClock) % FrameTime;
        Frame = static_cast<uint8_t>(Frame >= 7 ? 0 : Frame + 1);
    }
    switch (State) {
        case kResting:
            if (now - StateClock > static_cast<uint32_t>(rest)) {
                State = kWandering;
                PickWanderTarget();
                StartX = X;
                StartY = Y;
                WalkClock = StateClock = now;
                Direction = Tqo_NPC::DirectionTo(X, Y, TargetX, TargetY);
                // Comes last because it may replace the wandering state and StateClock just set.
                TryApproach(now);
            }
            return;
        case kGaveUp:
        case kEventRuns:
            // The give-up repeats until the server answers.
            if (now - StateClock > kAnswerWait) GiveUp(now);
            return;
        case kWandering: WanderStep(now); return;
        case kApproached:
            // Without an answer the actor goes back to resting. A merchant's approach, which was
            // not reported, normally ends this way too.
            if (now - StateClock > kAnswerWait) {
                ResetWalk(now);
                State = kResting;
            }
            return;
        case kChasing: ChaseStep(now); return;
        default: return;
    }
}

void Tqo_Hunter::Draw(int32_t cameraX, int32_t cameraY, int32_t sceneMode, Tqo_PlainPic& target) {
    if (!Shown || State == kStopped || !MainRole()) return;
    // Walking states use action 1, all others action 2.
    const int32_t action = State == kWandering || State == kChasing ? 1 : 2;
    const int32_t sx = X - cameraX, sy = Y - cameraY;
    if (sceneMode == 0) {
        if (NpcId == 50012)
            MainRole()->DrawNpcSprite(sx, sy, this, Sprite, action, Direction, Frame, target, 0, 0, 1, true, 0, 0);
        else
            MainRole()->DrawNpcSpriteSmall(sx, sy, this, Sprite, action, Direction, Frame, target, 0, 0, 1, true, 0, 0);
        return;
    }
    const int32_t sprite = ActorsOnEventMap() && !KeepsOwnFigure(NpcId) ? AltSprite : Sprite;
    MainRole()->DrawNpcSprite(sx, sy, this, sprite, action, Direction, Frame, target, 0, 0, 1, true, 0, 0);
}

void Tqo_Hunter::DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target) const {
    if (!ChineseRenderer() || NpcId == 50012 || !Shown || State == kStopped) return;
    const int32_t sx = X - cameraX - 40;
    int32_t y = Y - cameraY - 100;
    const ByteString sect = ActorSectName(Sect);
    if (!sect.empty()) ChineseRenderer()->DrawText(sx, y, 0, kSectGreen, 0, 200, 15, sect, target, true);
    // The name keeps its height whether or not a sect line is drawn above it.
    y += 18;
    // Both limits count as yellow: 351 is white, 350 and -350 are yellow, -351 is cyan.
    const int32_t colour = NameColourValue > 350 ? kNameWhite : NameColourValue >= -350 ? kNameYellow : kNameCyan;
    ChineseRenderer()->DrawText(sx, y, 0, colour, 0, 200, 15, Name, target, true);
}

void Tqo_Hunter::DrawBetMark(int32_t cameraX, int32_t cameraY, int32_t sceneMode, platform::Surface& target) {
    if (State != kBetting || !Shown) return;
    const uint32_t now = TickNow();
    if (static_cast<int64_t>(static_cast<uint32_t>(now - BetFrameTick)) > 240) {
        BetFrameTick = now;
        BetFrame = static_cast<uint8_t>((BetFrame + 1) % 6);
    }
    if (BetFrame >= 6) BetFrame = 0;
    if (!PictureDB()) return;
    const int32_t picture = PictureDB()->IndexOfPicture("fgt001");
    if (picture < 0) return;
    // The picture is a row of frames 80 wide and 60 high; frame 2 covers x from 160 to 240.
    const TRect src{BetFrame * 80, 0, BetFrame * 80 + 80, 60};
    const int32_t x = X - cameraX, y = Y - cameraY;
    TRect box;
    // The mark is scaled down to 40 by 30 in mode 0 and to 60 by 45 in mode 1; other modes draw
    // none.
    if (sceneMode == 0) box = {x - 16, y - 120, x + 24, y - 90};
    else if (sceneMode == 1) box = {x - 24, y - 150, x + 36, y - 105};
    else return;
    PictureDB()->StretchDrawPicture(picture, target, box, src, true);
}

// ---- the table -----------------------------------------------------------------------

int32_t Tqo_HunterManager::AddHunter(std::unique_ptr<Tqo_Hunter> hunter) {
    // Holes are filled first, so an actor's place need not follow the order of adding. When the
    // table is full, the actor passed in is destroyed with the parameter.
    for (size_t i = 0; i < hunters_.size(); ++i) {
        if (hunters_[i] == nullptr) {
            hunters_[i] = std::move(hunter);
            ++Count;
            return static_cast<int32_t>(i);
        }
    }
    if (static_cast<int32_t>(hunters_.size()) >= kPlaces) return -1;
    hunters_.push_back(std::move(hunter));
    ++Count;
    return static_cast<int32_t>(hunters_.size()) - 1;
}

int32_t Tqo_HunterManager::AddHunter(uint16_t number, uint16_t eventNumber, uint16_t npcId) {
    auto h = std::make_unique<Tqo_Hunter>();
    h->Number = number;
    h->EventNumber = eventNumber;
    h->NpcId = npcId;
    h->LoadTableValues(NpcIdIndex().empty() ? 0 : NpcIdIndex()[npcId]);
    return AddHunter(std::move(h));
}

// Adds to what the table already holds; it does not clear it first.
void Tqo_HunterManager::LoadMapHunters(const std::vector<HunterPlacement>& records) {
    const int32_t mode = ActorSceneMode();
    // Home cells in mode 0 are 48 pixels wide, three times the walking cell, so cell 10 lies at
    // 480. In mode 1 both are 20.
    const int32_t cell = mode == 0 ? 48 : mode == 1 ? 20 : 0;
    const bool eventMap = ActorsOnEventMap();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const HunterPlacement& r = records[i];
        const int32_t place = AddHunter(static_cast<uint16_t>(i), static_cast<uint16_t>(r.EventNumber), r.NpcId);
        if (place < 0) continue;
        Tqo_Hunter& h = *hunters_[static_cast<std::size_t>(place)];
        h.Name = r.Name.substr(0, 20);
        // Home, position, start and target all begin equal, so the actor stands still until its
        // first wander.
        h.X = h.StartX = h.HomeX = h.TargetX = r.HomeCellX * cell;
        h.Y = h.StartY = h.HomeY = h.TargetY = r.HomeCellY * cell;
        h.Direction = r.Direction;
        h.ShowFromHour = r.ShowFrom[3];
        h.ShowToHour = r.ShowTo[3];
        h.RefreshShown();
        // The division picks out sprites 41000 to 41999, which keep their number on an event map.
        if (eventMap && !KeepsOwnFigure(h.NpcId) && h.AltSprite / 1000 != 41) h.AltSprite = 10664 + Random().Next(4);
    }
}

int32_t Tqo_HunterManager::IndexOfNumber(uint16_t number) const {
    for (size_t i = 0; i < hunters_.size(); ++i)
        if (hunters_[i] != nullptr && hunters_[i]->Number == number) return static_cast<int32_t>(i);
    return -1;
}

Tqo_Hunter* Tqo_HunterManager::GetHunter(int32_t place) const {
    if (place < 0 || place >= static_cast<int32_t>(hunters_.size())) return nullptr;
    return hunters_[static_cast<size_t>(place)].get();
}

Tqo_Hunter* Tqo_HunterManager::AsHeldHunter(Tqo_Element* element) const {
    auto* h = dynamic_cast<Tqo_Hunter*>(element);
    if (!h) return nullptr;
    // The element must be one that the table owns now; being of the right type is not enough.
    for (const auto& held : hunters_)
        if (held.get() == h) return h;
    return nullptr;
}

void Tqo_HunterManager::Clear() {
    // Whatever the mouse last found lets go of the actors before they go.
    if (MenuHandler()) {
        for (Tqo_Element** ref : {&MenuHandler()->HoverCandidate, &MenuHandler()->Hovered, &MenuHandler()->PrevHovered})
            if (*ref && dynamic_cast<Tqo_Hunter*>(*ref)) *ref = nullptr;
    }
    hunters_.clear();
    Count = 0;
}

void Tqo_HunterManager::SetHunterState(uint16_t number, uint8_t kind, int32_t characterId, uint32_t now) {
    // An unknown number gives place -1, for which GetHunter returns null, so the message is
    // ignored.
    if (Tqo_Hunter* h = GetHunter(IndexOfNumber(number))) h->SetState(kind, characterId, now);
}

void Tqo_HunterManager::ResetAll(uint32_t now) {
    for (auto& h : hunters_)
        if (h) h->ResetToHome(now);
}

void Tqo_HunterManager::ReleaseOthers(uint16_t number, uint32_t now) {
    for (auto& h : hunters_) {
        if (!h || h->Number == number || h->State != Tqo_Hunter::kChasing || !ActorIsOwn(h->FollowedId)) continue;
        // Going home ends in the resting state, so GiveUp must follow it for the repeats to start.
        // Actors chasing other characters are left alone.
        h->SetState(4, 0, now);
        h->GiveUp(now);
    }
}

void Tqo_HunterManager::UpdateAll(uint32_t now) {
    const int32_t mode = ActorSceneMode();
    if (mode == 6 || mode == 8 || Count == 0) return;
    // Worked out once before the loop, because every actor's rest and release spacing reads it.
    Quick = ActorsQuickNow();
    for (auto& h : hunters_) {
        if (!h || !h->Shown) continue;
        try {
            h->Update(now);
        } catch (const std::exception& e) {
            LogError(std::string("hunter update failed: ") + e.what(), "hunter-update");
        }
    }
}

void Tqo_HunterManager::AddToDrawList(Tqo_MapCtrl& camera, int32_t mode) const {
    if (mode != 0 && mode != 1) return;
    for (std::size_t i = 0; i < hunters_.size(); ++i) {
        const Tqo_Hunter* h = hunters_[i].get();
        if (!h || !h->Shown || h->State == Tqo_Hunter::kStopped) continue;
        // The list carries the place in the table, not the actor's number, so GetHunter can find
        // the actor from it.
        if (camera.InDrawBox(mode, h->X, h->Y))
            camera.AddToDrawList(DrawObjectKind::Hunter, h->NpcId, static_cast<int32_t>(i), h->X, h->Y);
    }
}

// Searches a window of cells around the midpoint of both walkers and returns only the next leg's
// end. The caller plans again when it gets there.
bool Tqo_HunterManager::FindPathOnGrid(int32_t cell, int32_t cols, int32_t rows, int32_t fromX, int32_t fromY,
                                       int32_t toX, int32_t toY, bool sea, int32_t& outX, int32_t& outY) {
    if (fromX < 0 || fromY < 0 || toX < 0 || toY < 0) return false;
    const int32_t c1 = fromX / cell, r1 = fromY / cell, c2 = toX / cell, r2 = toY / cell;
    // Farther apart than the window holds: the leg stays as it is.
    if (std::abs(c1 - c2) > cols - 2 || std::abs(r1 - r2) > rows - 2) return false;
    const int32_t left = (c1 + c2) / 2 - cols / 2, top = (r1 + r2) / 2 - rows / 2;
    // The finder is resized only when the grid changes; the loop below rewrites every cell for
    // each search.
    if (finder_.Width() != cols || finder_.Height() != rows) {
        finder_.SetSize(cols, rows);
        finder_.SetMaxSteps(CellWalkSteps(cols, rows));
    }
    SceneService& scene = Context().Scene();
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col) {
            const int32_t gc = left + col, gr = top + row;
            bool blocked;
            if (gc < 0 || gr < 0) blocked = true;
            else if (sea) blocked = !(link_ && link_->IsSeaCell(gc * cell + cell / 2, gr * cell + cell / 2));
            else blocked = scene.IsCellBlocked(gc, gr);
            finder_.SetCell(col, row, blocked ? -1 : 0);
        }
    }
    // The walkers' own cells count as free: the actor may stand on an edge cell.
    finder_.SetCell(c1 - left, r1 - top, 0);
    finder_.SetCell(c2 - left, r2 - top, 0);
    // A path of fewer than two cells means there is no leg to walk, as when both stand in the same
    // cell.
    if (!finder_.FindPath(c1 - left, r1 - top, c2 - left, r2 - top) || finder_.Count() < 2) return false;
    finder_.BuildTurnList();
    // A path without a further turn is straight, so its last cell can be the target.
    const GridPoint next = finder_.TurnCount() > 1 ? finder_.PathAt(finder_.TurnAt(1)) : finder_.PathAt(finder_.Count() - 1);
    outX = (left + next.x) * cell + cell / 2;
    outY = (top + next.y) * cell + cell / 2;
    return true;
}

bool Tqo_HunterManager::FindPathTile(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool sea, int32_t& outX,
                                     int32_t& outY) {
    // The window covers 816 by 624 pixels; the 20 pixel grid below covers 820 by 620.
    return FindPathOnGrid(16, 51, 39, fromX, fromY, toX, toY, sea, outX, outY);
}

bool Tqo_HunterManager::FindPathScene(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t& outX,
                                      int32_t& outY) {
    return FindPathOnGrid(20, 41, 31, fromX, fromY, toX, toY, false, outX, outY);
}

bool PressHunter(Tqo_Element* hovered) {
    Tqo_Hunter* h = HunterManager().AsHeldHunter(hovered);
    if (!h || !h->Shown || !GameCursor()) return false;
    const int32_t kind = GameCursor()->CursorNumber;
    if (kind != 2 && kind != 10) return false;
    // The same states that OnAttack refuses are turned away before CancelAction, so a refused
    // press keeps the attack cursor.
    if (h->State >= Tqo_Hunter::kEventRuns) return false;
    GameCursor()->CancelAction();
    return h->OnAttack(TickNow());
}

Tqo_HunterManager& HunterManager() { return Instance<WorldHunterInstances>().Manager; }

namespace {

// 7-byte records: LE16 actor number, byte state kind, LE32 character id.
void HandleHunterState(ClientContext&, PayloadReader& r) {
    // One message is one moment: the clock is read once for all its records (thousands
    // of reads of it were most of a long record's cost).
    Tqo_HunterManager& hunters = HunterManager();
    const uint32_t now = TickNow();
    // Only whole records are read; a shorter rest at the end is ignored.
    const size_t records = r.Remaining() / 7;
    for (size_t i = 0; i < records; ++i) {
        const uint16_t number = r.UInt16();
        const uint8_t kind = r.Byte();
        const int32_t id = r.Int32();
        hunters.SetHunterState(number, kind, id, now);
    }
}

// LE16 actor numbers: each starts chasing the own character.
void HandleHunterFlag(ClientContext&, PayloadReader& r) {
    // Without an own role the id is 0, for which SetState finds no quarry, so the actors keep
    // their state.
    const int32_t own = OwnRole() != nullptr ? OwnRole()->CharacterId : 0;
    // The clock once for the message, as above.
    Tqo_HunterManager& hunters = HunterManager();
    const uint32_t now = TickNow();
    const size_t records = r.Remaining() / 2;
    for (size_t i = 0; i < records; ++i) hunters.SetHunterState(r.UInt16(), 1, own, now);
}

}  // namespace

void RegisterHunterHandlers(MessageRegistry& m) {
    m.Register(161, "Tqo_StageCtrl.HandleHunterState", HandleHunterState);
    m.Register(162, "Tqo_StageCtrl.HandleHunterFlag", HandleHunterFlag);
}

}  // namespace qc
