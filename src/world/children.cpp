/*
 * Reads children from server bytes, keeps them in two tables and moves the shown ones on each
 * update. One table holds the children on the map, the other the kept records from which a child
 * can be rebuilt when its parent or its city comes into view. A child in state 0 goes with its
 * parent, state 4 works a plot, and states 5 and 6 wander along a route or a city's spot list.
 * UpdateAll steps frames, walks, leaps and fades; a finished wander leg leads to NextWaypoint,
 * which picks the next leg, asks for the next route or takes the child off the table. The tables
 * reach each other through the ChildManager and KidManager accessors, which hold null until
 * CreateChildWorld has run.
 */
#include "world/children.h"

#include <algorithm>
#include <cmath>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/sprite/mainrole.h"
#include "engine/picture/mem8bit.h"
#include "engine/tables/item_table.h"
#include "engine/tables/npc_table.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/role_work.h"
#include "world/world_utils.h"
#include "world/child_ids.h"

namespace qc {
namespace {

// Owns both managers: CreateChildWorld allocates them and FreeChildWorld deletes them. HomeMap 0
// means that no home map has been chosen yet.
struct WorldChildrenInstances {
    TMav_ChildManager* Children = nullptr;
    TMav_KidManager* Kids = nullptr;
    uint16_t HomeMap = 0;
};

// A name field takes 17 bytes: a length byte and 16 characters. All 17 are consumed whatever the
// length says, so the reader stays aligned for the next field. A length byte of 200 is cut to 16.
ByteString ReadName17(ByteReader& r) {
    const ByteString raw = r.Bytes(17);
    const size_t n = std::min<size_t>(static_cast<uint8_t>(raw[0]), 16);
    return raw.substr(1, n);
}

int32_t CurrentMap() { return Context().Scene().CurrentMapId(); }
int32_t SceneMode() { return Context().Scene().SceneMode(); }

// Gives 0 when there is no avatar or no child id for it, so a caller has to rule out 0 before
// taking a match as the own child.
int32_t OwnChildId() {
    const Tqo_ManManager* men = ManManager();
    return men && men->OwnAvatarId ? ChildIdOf(men->OwnAvatarId).value_or(0) : 0;
}

// Without a message sender the request is dropped silently; the caller's own state changes still
// stand.
void SendChild(int64_t sub, const ByteString& payload) {
    if (MsgSender()) SendChildRequest(*MsgSender(), sub, payload);
}

// The point where a spot list's city code has no row: such cities show no wanderer.
bool IsRouteCity(int32_t city) { return city < 13 || city == 98; }

// The look and state that the kid list's entries, the map's entries and the kept records
// all carry under the same names.
template <typename To, typename From>
void CopyKidLook(To& to, const From& from) {
    to.Id = from.Id;
    to.Figure = from.Figure;
    to.Face = from.Face;
    to.Worn = from.Worn;
    to.Name = from.Name;
    to.State = from.State;
}

// A wanderer whose route cannot be walked (no city paths loaded, an empty path, a stamp
// in the future) is left out: the other children and the rest of the caller go on.
void PlaceWandererOrSkip(TMav_KidManager& kids, int32_t place, int32_t city) {
    try {
        kids.PlaceWanderer(place, city);
    } catch (const GameError& e) {
        LogError(std::string("children: a wanderer is not placed: ") + e.what());
    }
}

}  // namespace

// Returned by reference, as are the next two, so that creation and freeing can assign through the
// accessor. The pointer can be null, which is why users test it first.
TMav_ChildManager*& ChildManager() { return Instance<WorldChildrenInstances>().Children; }
TMav_KidManager*& KidManager() { return Instance<WorldChildrenInstances>().Kids; }
uint16_t& ChildHomeMap() { return Instance<WorldChildrenInstances>().HomeMap; }

// Frees any earlier world first, so calling this twice does not leak the old managers.
void CreateChildWorld() {
    FreeChildWorld();
    ChildManager() = new TMav_ChildManager();
    KidManager() = new TMav_KidManager();
    try {
        ChildRoute() = TChild_Route::Create();
    } catch (const GameError& e) {
        // A damaged route file leaves the wanderers without routes; the rest works.
        LogError(std::string("children: ") + e.what());
        // An empty route object keeps ChildRoute() non-null.
        ChildRoute() = new TChild_Route();
    }
}

// Each pointer is set to null after its delete, so a second call deletes null and does nothing.
// Children still in the table go with their manager, so no child pointer may be kept past this
// call.
void FreeChildWorld() {
    delete ChildManager();
    ChildManager() = nullptr;
    delete KidManager();
    KidManager() = nullptr;
    delete ChildRoute();
    ChildRoute() = nullptr;
    // Back to "not chosen", so that the next StartRouteAtHome works the home map out again.
    ChildHomeMap() = 0;
}

// ---- records ------------------------------------------------------------------------------

ChildMapEntry ChildMapEntry::Read(ByteReader& r) {
    // The order and width of these reads are the record layout. ApplyMapList reads entries back to
    // back until the bytes run out, so one field of the wrong width shifts everything after it.
    ChildMapEntry e;
    e.Id = r.Int32();
    e.Figure = r.Byte();
    e.Face = r.Byte();
    for (auto& w : e.Worn) w = r.Int16();
    e.Name = ReadName17(r);
    e.State = r.Byte();
    e.WorkItem = r.UInt16();
    e.WorkPlot = r.Byte();
    e.X = r.UInt16();
    e.Y = r.UInt16();
    e.NpcId = r.UInt16();
    return e;
}

// Has the same layout as a map entry up to State; then come route code, progress and sprite
// instead of work and position. A wanderer's position is worked out from its route and progress.
KidListEntry KidListEntry::Read(ByteReader& r) {
    KidListEntry e;
    e.Id = r.Int32();
    e.Figure = r.Byte();
    e.Face = r.Byte();
    for (auto& w : e.Worn) w = r.Int16();
    e.Name = ReadName17(r);
    e.State = r.Byte();
    e.RouteCode = r.UInt16();
    e.Progress = r.Byte();
    e.NpcSprite = r.UInt16();
    return e;
}

// ---- one child ----------------------------------------------------------------------------

void TMav_ChildMan::SetName(const ByteString& name) { Name = name.substr(0, 16); }

// The test for 0 matters: OwnChildId gives 0 for "none", and a child without an id would otherwise
// match it.
bool TMav_ChildMan::IsOwnChild() const { return Id != 0 && Id == OwnChildId(); }

// Does nothing when the motion is unchanged, so a child going from one leg straight into the next
// keeps its walking frame instead of jumping back to frame 0. Frame count and frame time are then
// left alone too.
void TMav_ChildMan::SetMotion(uint8_t motion, uint8_t frame, uint8_t frameCount, int16_t frameTime) {
    if (Motion == motion) return;
    Motion = motion;
    Frame = frame;
    FrameCount = frameCount;
    FrameTime = frameTime;
}

// Fills a newly made child from its entry. TMav_ChildManager::ApplyMapEntry calls this for new
// children only; a child already shown keeps its position.
void TMav_ChildMan::ApplyMapEntry(const ChildMapEntry& e) {
    SetName(e.Name);
    Figure = e.Figure;
    Face = e.Face;
    State = e.State;
    for (size_t i = 0; i < 3; ++i) Worn[i].Id = e.Worn[i];
    X = e.X;
    Y = e.Y;
    int32_t sx = 0, sy = 0;
    // X and Y already hold the entry's own position, which stays in force when no free spot is
    // found.
    if (FindFreeSpotAround(e.X, e.Y, 60, 4, sx, sy)) {
        X = sx;
        Y = sy;
    }
    Direction = 4;
    // The entry carries no map number, so the child is taken to be on the map now shown. Wanderers
    // get their real map later from the route code.
    MapId = static_cast<uint16_t>(CurrentMap());
    if (e.NpcId != 0) {
        NpcFigure = 1;
        // An NPC missing from the table gives figure number 0.
        const uint16_t index = FindNpcRecord(e.NpcId);
        NpcSprite = index != 0 && index < NpcTable().size() ? NpcTable()[index].Word(25) : 0;
    }
}

// Start, target and position are made equal, so no old leg is left over: StepWalk would report
// arrival at once.
void TMav_ChildMan::PlaceAt(int32_t x, int32_t y, uint8_t direction) {
    X = TargetX = StartX = x;
    Y = TargetY = StartY = y;
    WalkStart = TickNow();
    SetMotion(0, 0, 8, 100);
    Direction = direction;
}

// The target has to be set before StartWalk, which derives the direction from it.
void TMav_ChildMan::WalkTo(int32_t x, int32_t y) {
    TargetX = x;
    TargetY = y;
    StartWalk();
}

// A leg is stored as start point, target and start time, and StepWalk computes the position from
// the elapsed time. X and Y must therefore hold the departure point when this is called.
void TMav_ChildMan::StartWalk() {
    StartX = X;
    StartY = Y;
    WalkStart = TickNow();
    SetMotion(1, 0, 8, 100);
    Direction = DirectionTo(X, Y, TargetX, TargetY);
}

// Uses the same start, target and time fields as a walk on the map, but departs from the deck
// position. A child can therefore have one leg under way, on deck or on the map, not both.
void TMav_ChildMan::WalkOnDeckTo(int32_t x, int32_t y) {
    TargetX = x;
    TargetY = y;
    StartX = DeckX;
    StartY = DeckY;
    WalkStart = TickNow();
    SetMotion(1, 0, 8, 100);
    Direction = DirectionTo(DeckX, DeckY, x, y);
}

// Does nothing when the child already stands on the landing point; the test uses its present
// position, not the given take-off point.
void TMav_ChildMan::JumpTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    if (toX == X && toY == Y) return;
    X = StartX = fromX;
    Y = StartY = fromY;
    TargetX = toX;
    TargetY = toY;
    WalkStart = TickNow();
    Direction = static_cast<uint8_t>(DirectionTo(X, Y, toX, toY));
    // Set directly and not through SetMotion, so frame, frame count and frame time carry over from
    // the motion before.
    Motion = 4;
    Jump = StartLeapArc(X, Y, toX, toY);
}

// Gives a spot of the city path chosen by SpotRow. A missing route table or an index outside the
// path throws, so the returned reference always points into the path.
const CitySpot& TMav_ChildMan::Spot(int32_t n) const {
    if (!ChildRoute()) throw RangeError("no child routes");
    const auto& path = ChildRoute()->CityPath(SpotRow);
    if (n < 0 || static_cast<size_t>(n) >= path.size()) throw RangeError("child spot index");
    return path[static_cast<size_t>(n)];
}

// Puts the child on waypoint n, walking towards n + 1. The route has waypoints 0 to 19, so n may
// be at most 18; n = 5 stands on 5 and heads for 6.
void TMav_ChildMan::ResumeRouteAt(int32_t n) {
    if (n < 0 || n >= 19) throw RangeError("child waypoint");
    MapId = static_cast<uint16_t>(CurrentMap());
    X = Route.Waypoints[static_cast<size_t>(n)].X;
    Y = Route.Waypoints[static_cast<size_t>(n)].Y;
    TargetX = Route.Waypoints[static_cast<size_t>(n) + 1].X;
    TargetY = Route.Waypoints[static_cast<size_t>(n) + 1].Y;
    StartWalk();
    Waypoint = static_cast<int8_t>(n);
}

// Walks from the present position instead of jumping to the first waypoint. Waypoint -1 makes the
// next arrival count up to 0, and NextWaypoint then starts the leg from 0 to 1.
void TMav_ChildMan::WalkToRouteStart(uint16_t map) {
    MapId = map;
    TargetX = Route.Waypoints[0].X;
    TargetY = Route.Waypoints[0].Y;
    StartWalk();
    Waypoint = -1;
}

void TMav_ChildMan::StartRouteAtHome() {
    // Chosen once and then kept; a later change of map does not alter it here.
    if (ChildHomeMap() == 0) TMav_ChildManager::SetRouteHomeMap();
    // Home map 9804 starts the route on map 7000; any other home map is used as it is.
    MapId = ChildHomeMap() == 9804 ? 7000 : ChildHomeMap();
    X = Route.Waypoints[0].X;
    Y = Route.Waypoints[0].Y;
    TargetX = Route.Waypoints[1].X;
    TargetY = Route.Waypoints[1].Y;
    StartWalk();
    Waypoint = 0;
    // Row 255 means "not on a spot list" and makes NextWaypoint follow the route's own waypoints.
    SpotRow = 255;
}

// Jumps to the current spot, on that spot's map, and heads for the one after it. Both spots are
// looked up before anything is changed, so an index out of range throws and leaves the child as it
// was.
void TMav_ChildMan::EnterSpot() {
    const CitySpot& here = Spot(Waypoint);
    const CitySpot& next = Spot(Waypoint + 1);
    MapId = static_cast<uint16_t>(here.Map);
    X = here.X;
    Y = here.Y;
    TargetX = next.X;
    TargetY = next.Y;
    StartWalk();
}

// Heads for spot Waypoint itself, while EnterSpot heads for the one after. Entering spot 0 leads
// to spot 1; if that is on the same map, Waypoint becomes 1 and this leg has no length, so it ends
// at the next update and spot 2 becomes the target.
void TMav_ChildMan::WalkToSpot() {
    const CitySpot& s = Spot(Waypoint);
    TargetX = s.X;
    TargetY = s.Y;
    StartWalk();
}

// Called when a leg is finished. False means the child has been removed from the table and
// destroyed, so the caller must not touch it again.
bool TMav_ChildMan::NextWaypoint() {
    Waypoint = static_cast<int8_t>(Waypoint + 1);
    if (SpotRow != 255) {
        const int32_t last = ChildRoute() ? static_cast<int32_t>(ChildRoute()->CityPath(SpotRow).size()) - 1 : 0;
        // EnterSpot needs a spot after the current one, so the last index ends the walk. With 10
        // spots, last is 9: Waypoint 8 still goes on, and 9 hides the child.
        if (Waypoint < last) {
            if (Spot(Waypoint).Map == MapId) WalkToSpot();
            else EnterSpot();
        } else {
            // The child stays in the table but is no longer drawn. With Motion 0, Update does not
            // ask for another waypoint.
            Motion = 0;
            Visible = 0;
        }
        return true;
    }
    // The leg runs to Waypoint + 1, so 18 is the last start: it leads to waypoint 19.
    if (Waypoint < 19) {
        const auto& a = Route.Waypoints[static_cast<size_t>(Waypoint)];
        const auto& b = Route.Waypoints[static_cast<size_t>(Waypoint) + 1];
        X = a.X;
        Y = a.Y;
        TargetX = b.X;
        TargetY = b.Y;
        StartWalk();
        return true;
    }
    if (!IsOwnChild()) {
        if (TMav_KidManager::IsSpotLine(Route.Line)) {
            State = 0;
            // Destroys this object when it is in the table, so nothing of it may be used
            // afterwards; the return must follow directly.
            if (ChildManager()) ChildManager()->RemoveChild(Id);
            return false;
        }
        // Another player's child stands where its route ended. Only the own child goes on below
        // and asks for its next route.
        Motion = 0;
        Waypoint = 20;
        return true;
    }
    TMav_ChildManager* table = ChildManager();
    if (!table) return true;
    ByteWriter w;
    // The counter walks through RouteCodes and is raised before use, so this function takes codes
    // 1 and 2. At 2 no further route follows, and the child either moves to a spot list or stops.
    if (table->RouteCounter >= 2) {
        const int32_t row = TMav_KidManager::IsSpotLine(Route.Line)
                                ? TMav_KidManager::SpotRowOfCity(Route.Line == 10701 ? 107 : Route.Line / 100)
                                : -1;
        if (row >= 0) SpotRow = static_cast<uint8_t>(row);
        w.UInt16(row >= 0 ? Route.Line : 0);
        SendChild(28, w.Take());
        Waypoint = 0;
        // Without a row the child stays standing, since Update cleared Motion before asking for a
        // waypoint.
        if (SpotRow != 255) EnterSpot();
        return true;
    }
    table->RouteCounter = static_cast<uint8_t>(table->RouteCounter + 1);
    const uint16_t code = table->RouteCodes[table->RouteCounter];
    w.UInt16(code);
    SendChild(28, w.Take());
    // Kept before Route is replaced. A new route in the same city is reached on foot from here; a
    // route in another city starts afresh from the home map.
    const uint16_t oldCity = Route.City;
    Route = ChildRoute() ? ChildRoute()->GetRoute(code) : RouteRecord{};
    if (Route.City == oldCity) WalkToRouteStart(Route.City);
    else StartRouteAtHome();
    return true;
}

// Plot and SeedItem must be set before this call, because the sowing is recorded with them.
void TMav_ChildMan::StartFarmWork() {
    Working = 1;
    WorkTick = TickNow();
    WorkCount = 0;
    TheWorkPlace().RecordPlotSowing(Id, Plot, static_cast<uint16_t>(SeedItem));
    TheWorkPlace().SetPlotStage(Plot, 1);
}

// One cycle of the child's plot is seven steps of 3,200 ms: it starts growing, grows (the
// stages of another player's child are drawn from the count), withers and is sown again.
void TMav_ChildMan::FarmWorkTick() {
    if (!Working) return;
    const uint32_t now = TickNow();
    if (now - WorkTick <= 3200) return;
    WorkPlace& plots = TheWorkPlace();
    const uint8_t old = WorkCount;
    WorkCount = static_cast<uint8_t>(WorkCount + 1);
    // The count runs from 0 to 6. The step after 6 goes back to 0 and sows again, which makes the
    // seven steps.
    if (old > 5) {
        WorkCount = 0;
        plots.RecordPlotSowing(Id, Plot, static_cast<uint16_t>(SeedItem));
        plots.SetPlotStage(Plot, 1);
    }
    if (WorkCount == 1) plots.SetPlotGrowing(Id, Plot);
    // Another player's plot takes the count as its stage from 2 to 5 and stage 0 at 6. The own
    // child's plot gets no stage here until 6, when it too is set to 0.
    if (!IsOwnChild() && WorkCount > 1) plots.SetPlotStage(Plot, WorkCount > 5 ? 0 : WorkCount);
    else if (WorkCount > 5) plots.SetPlotStage(Plot, 0);
    WorkTick = now;
}

void TMav_ChildMan::StepFrame(bool onDeck) {
    // A frame time of 0 means that the picture is not animated.
    if (FrameTime == 0) return;
    int32_t interval = FrameTime;
    // Standing runs 50 ms slower per frame: a frame time of 100 becomes 150. On deck, motions 4
    // and 5 have no interval of their own and use the plain frame time.
    if (Motion == 0 || (!onDeck && Motion == 5)) interval = FrameTime + 50;
    else if (Motion == 1) interval = WalkFrameTime;
    else if (!onDeck && Motion == 4) interval = 50;
    const uint32_t now = TickNow();
    if (now - FrameTick > static_cast<uint32_t>(interval)) {
        FrameTick = now;
        Frame = static_cast<uint8_t>(Frame + 1);
        if (Frame >= FrameCount) Frame = 0;
    }
}

// Works on the map position or the deck position, whichever the caller passes in, and returns true
// on arrival. A leg without length has arrived at once and leaves x and y untouched.
bool TMav_ChildMan::StepWalk(int32_t& x, int32_t& y) {
    if (TargetX == StartX && TargetY == StartY) return true;
    // The shared walk model: the position itself (start plus way) is truncated.
    FollowerLegPoint(StartX, StartY, TargetX, TargetY, Speed, TickNow() - WalkStart, false, x, y);
    return x == TargetX && y == TargetY;
}

// Returns false once the child has been removed and destroyed, through NextWaypoint or StepFade.
// No member may be read after such a call.
bool TMav_ChildMan::Update() {
    StepFrame(false);
    const uint32_t now = TickNow();
    // The own child, while wandering, stops and sends request 29 when more than 300,000 ms (five
    // minutes) have passed since the last one. Renewing the tick keeps it from being sent on each
    // update.
    if ((State == 5 || State == 6) && IsOwnChild() && now - IdleReportTick > 300000) {
        Motion = 0;
        SendChild(29, ByteString());
        IdleReportTick = now;
        return true;
    }
    if (Motion == 1) {
        const bool arrived = StepWalk(X, Y);
        if (arrived) {
            Motion = 0;
            // Wanderers go on to the next leg; a child in another state just stands where it
            // arrived.
            if (State == 5 || State == 6) return NextWaypoint();
        }
        return true;
    }
    if (Motion == 4) {
        // In the air along the arc; once it comes down the child stands on its target.
        if (!LeapArcPoint(Jump, 0.0f, static_cast<float>(now - WalkStart), X, Y)) {
            X = TargetX;
            Y = TargetY;
            Motion = 0;
        }
        return true;
    }
    // A fade advances only while the child stands, so a walk or leap under way holds it back.
    if (Motion == 0 && Fading()) return StepFade();
    return true;
}

// Only frames and deck walks run here. Routes, leaps, fades and the timed request wait until the
// child is updated on the map again.
void TMav_ChildMan::UpdateOnDeck() {
    StepFrame(true);
    if (Motion != 1) return;
    if (StepWalk(DeckX, DeckY)) Motion = 0;
}

// A fade takes 24 steps of just over 100 ms, and Fade changes at every sixth. Kinds 1 and 3 climb
// through 0, 10, 20 and 30, kind 1 ending at 255; kind 2 falls from 40 to 0. False means the child
// was removed.
bool TMav_ChildMan::StepFade() {
    // The value 255 marks a fade that has run its course, so neither the steps nor the turning go
    // on.
    if (Fade == 255) return true;
    const uint32_t now = TickNow();
    // The first test keeps the unsigned difference from wrapping to a huge value when FadeTick
    // lies ahead of now.
    if (now >= FadeTick && now - FadeTick > FadeInterval) {
        const uint8_t old = FadeStep;
        FadeStep = static_cast<uint8_t>(FadeStep + 1);
        bool opacityStep = true;
        if (FadeKind == 1) {
            // At step 24 the child leaves the fade and starts its route from home. FadeStep is 0
            // again by then, so the block below also changes Fade for the last time, from 30 to
            // 255.
            if (old > 22) {
                FadeStep = 0;
                StartRouteAtHome();
                FadeFlags = static_cast<uint8_t>(FadeFlags & ~2);
            }
        } else if (FadeKind == 3) {
            if (FadeStep > 23) {
                FadeStep = 0;
                Visible = 0;
                // Destroys this object when it is in the table, so the function returns without
                // touching a member again.
                if (ChildManager()) ChildManager()->RemoveChild(Id);
                return false;
            }
        } else {
            opacityStep = false;
            if (old > 22) {
                FadeStep = 0;
                FadeFlags = static_cast<uint8_t>(FadeFlags & ~2);
            }
            // From 40 this gives 30, 20 and 10 at steps 6, 12 and 18, then 0 when FadeStep wraps
            // to 0. The test for 10 keeps the unsigned byte from wrapping below 0.
            if (FadeStep % 6 == 0) Fade = Fade >= 10 ? static_cast<uint8_t>(Fade - 10) : 0;
            FadeTick = now;
        }
        if (opacityStep) {
            if (FadeStep % 6 == 0) {
                const uint8_t before = Fade;
                Fade = static_cast<uint8_t>(Fade + 10);
                if (before > 29) Fade = 255;
            }
            FadeTick = now;
        }
    }
    // The child turns by one of eight directions about every 50 ms while it fades; the mask takes
    // 7 back to 0.
    if (now - SpinTick > 50) {
        Direction = static_cast<uint8_t>((Direction + 1) & 7);
        SpinTick = now;
    }
    return true;
}

// ---- the table ----------------------------------------------------------------------------

TMav_ChildManager::TMav_ChildManager() = default;
TMav_ChildManager::~TMav_ChildManager() = default;

// Top is one past the highest filled place. Places below it can be empty, so each has to be
// tested; places from Top on hold nothing.
int32_t TMav_ChildManager::IndexOfId(int32_t id) const {
    for (int32_t i = 0; i < Top; ++i)
        if (children_[static_cast<size_t>(i)] && children_[static_cast<size_t>(i)]->Id == id) return i;
    return -1;
}

TMav_ChildMan* TMav_ChildManager::GetChild(int32_t place) const {
    return place >= 0 && place < Top ? children_[static_cast<size_t>(place)].get() : nullptr;
}

// Searches the whole table, not just up to Top. As the lowest free place is taken, the result is a
// gap below Top or Top itself, so EnsureChild need raise Top by at most one.
int32_t TMav_ChildManager::FindFreePlace() const {
    for (int32_t i = 0; i < kChildPlaces; ++i)
        if (!children_[static_cast<size_t>(i)]) return i;
    return -1;
}

int32_t TMav_ChildManager::Count() const {
    int32_t n = 0;
    for (int32_t i = 0; i < Top; ++i) n += children_[static_cast<size_t>(i)] ? 1 : 0;
    return n;
}

// Gives the child's place, making the child if needed, or -1 when the table is full.
int32_t TMav_ChildManager::EnsureChild(int32_t id) {
    // A child already in the table keeps its place: a repeated own-child record updates it.
    const int32_t existing = IndexOfId(id);
    if (existing >= 0) return existing;
    const int32_t place = FindFreePlace();
    if (place < 0) return -1;
    if (place == Top) ++Top;
    auto child = std::make_unique<TMav_ChildMan>();
    child->Id = id;
    children_[static_cast<size_t>(place)] = std::move(child);
    if (id == OwnChildId()) OwnChild = children_[static_cast<size_t>(place)].get();
    return place;
}

void TMav_ChildManager::RemoveChild(int32_t id) {
    const int32_t place = IndexOfId(id);
    if (place < 0) return;
    // OwnChild is a plain pointer into the table, so it has to be cleared before the child is
    // destroyed.
    if (children_[static_cast<size_t>(place)].get() == OwnChild) {
        ClearBags();
        OwnChild = nullptr;
    }
    // The others keep their places; only empty places at the end are given up. With 0, 1 and 2
    // filled, removing 1 leaves Top at 3, and then removing 2 brings it down to 1.
    children_[static_cast<size_t>(place)].reset();
    while (Top > 0 && !children_[static_cast<size_t>(Top) - 1]) --Top;
}

void TMav_ChildManager::ClearForeign() {
    int32_t ownPlace = -1;
    for (int32_t i = 0; i < Top; ++i) {
        auto& c = children_[static_cast<size_t>(i)];
        if (!c) continue;
        if (c.get() == OwnChild) ownPlace = i;
        else c.reset();
    }
    // The own child keeps its place, so Top ends just past it. Without an own child, ownPlace is
    // -1 and Top becomes 0.
    Top = ownPlace + 1;
}

void TMav_ChildManager::ApplyMapEntry(const ChildMapEntry& e) {
    const int32_t existing = IndexOfId(e.Id);
    if (existing >= 0) {
        // Only state and look are taken over. Position, name and worn items stay, so a repeated
        // entry does not move a child that is walking.
        TMav_ChildMan* c = GetChild(existing);
        c->State = e.State;
        c->Figure = e.Figure;
        c->Face = e.Face;
    } else {
        const int32_t place = EnsureChild(e.Id);
        if (place < 0) return;
        TMav_ChildMan* c = GetChild(place);
        c->ApplyMapEntry(e);
        c->SetMotion(0, 0, 8, 100);
    }
    if (ManManager())
        if (const auto parentId = ParentIdOf(e.Id))
            if (Tqo_Man* parent = ManManager()->Find(*parentId)) parent->HasChildCompanion = 1;
}

void TMav_ChildManager::ApplyMapList(ByteReader& r) {
    while (r.Remaining() > 0) {
        const ChildMapEntry e = ChildMapEntry::Read(r);
        // Wanderers are left out here, because they are placed by route and progress from the kid
        // list.
        if (e.State == 5 || e.State == 6) continue;
        ApplyMapEntry(e);
        // The kept record lets ShowFollowingChild rebuild this child later, after it has left the
        // table.
        if (KidManager()) KidManager()->StoreMapEntry(e);
        if (PlayerManager())
            if (const auto parentId = ParentIdOf(e.Id))
                if (Tqo_Player* p = PlayerManager()->Find(*parentId)) p->HasChild = 1;
        // Plot and seed go in before StartFarmWork, which uses both. The lookup finds nothing if
        // the table was full when the entry was applied.
        if (e.State == 4)
            if (TMav_ChildMan* c = Find(e.Id)) {
                c->Plot = e.WorkPlot;
                c->SeedItem = static_cast<int16_t>(e.WorkItem);
                c->StartFarmWork();
            }
    }
}

void TMav_ChildManager::ApplyOwnChild(ByteReader& r) {
    ValueA = r.UInt16();
    r.Skip(1);
    ValueB = r.Int32();
    ValueC = r.Int32();
    const int32_t id = r.Int32();
    FirstParent = r.Int32();
    SecondParent = r.Int32();
    Keeper = r.Int32();
    ValueD = r.Byte();
    const uint8_t figure = r.Byte(), face = r.Byte(), extra = r.Byte();
    BlockE = r.Bytes(7);
    const uint16_t x = r.UInt16(), y = r.UInt16(), map = r.UInt16();
    const ByteString name = ReadName17(r);
    SecondParentName = ReadName17(r);
    FirstParentName = ReadName17(r);
    BirthDate = r.Int32();
    // Places are numbered from 1, so entry 0 of Equipment is not filled here.
    for (int32_t place = 1; place <= 9; ++place) {
        WornItem& w = Equipment[static_cast<size_t>(place)];
        w.Id = r.Int16();
        w.Value = r.Int16();
        w.Byte = r.Byte();
    }
    // The bags, settings and switches come before anything is changed on the map, so a
    // record cut short leaves the child as it was.
    const ByteString carried = r.Bytes(308 * 5);
    Settings = r.Bytes(24);
    KeptResources1 = r.Bytes(20);
    KeptResources2 = r.Bytes(20);
    KeepResources = r.Byte();
    SecondSwitch = r.Byte();
    ValueF = r.Int32();
    RefillThreshold = r.Int32();
    const int32_t place = EnsureChild(id);
    if (place < 0) return;
    TMav_ChildMan* c = GetChild(place);
    c->SetName(name);
    c->Figure = figure;
    c->Face = face;
    c->Extra = extra;
    c->MapId = map;
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own) c->Speed = own->GetEffectiveSpeed();
    c->Direction = 4;
    ByteReader items(carried);
    LoadCarriedItems(items, 308);
    int32_t sx = x, sy = y;
    if (!FindFreeSpotAround(x, y, 60, 4, sx, sy)) {
        sx = x;
        sy = y;
    }
    c->PlaceAt(sx, sy, 4);
    // Of the nine equipment places, 1, 3 and 6 are the ones copied to the child's three worn
    // items.
    c->Worn[0] = Equipment[1];
    c->Worn[1] = Equipment[3];
    c->Worn[2] = Equipment[6];
    // Set here as well because EnsureChild returns early for a child already in the table and does
    // not set it then.
    OwnChild = c;
    if (own) own->HasChildCompanion = 1;
}

void TMav_ChildManager::RenameChild(int32_t id, const ByteString& name) {
    if (TMav_ChildMan* c = Find(id)) c->SetName(name);
}

void TMav_ChildManager::AddVisibleToDrawList(int32_t camX, int32_t camY) {
    Tqo_MapCtrl* camera = MapCtrl();
    if (!camera) return;
    const int32_t mode = SceneMode();
    // The window reaches past the left, right and bottom edges but not the top. In mode 0 with
    // camX 1000, X from 955 to 1844 is drawn. In modes not named here nothing is added.
    int32_t left = 0, right = 0, bottom = 0;
    if (mode == 0) {
        left = camX - 45, right = camX + 845, bottom = camY + 630;
    } else if (mode == 1 || mode == 6 || mode == 8) {
        left = camX - 60, right = camX + 860, bottom = camY + 660;
    } else {
        return;
    }
    const int32_t map = CurrentMap();
    for (int32_t i = 0; i < Top; ++i) {
        const TMav_ChildMan* c = children_[static_cast<size_t>(i)].get();
        if (!c || c->MapId != map || !c->Visible) continue;
        if (c->X < left || c->X >= right || c->Y < camY || c->Y >= bottom) continue;
        camera->AddToDrawList(DrawObjectKind::Child, c->Id, 0, c->X, c->Y);
    }
}

void TMav_ChildManager::DrawChild(int32_t id, int32_t camX, int32_t camY, Tqo_PlainPic& target) {
    if (TMav_ChildMan* c = Find(id)) c->Draw(camX, camY, target);
}

void TMav_ChildManager::UpdateAll() {
    const bool onDeck = Context().Sea().ShipSceneActive();
    // Top is read anew each round because an update can remove a child and lower it. The other
    // children do not change places, so none is skipped; c must not be used after its update.
    for (int32_t i = 0; i < Top; ++i) {
        TMav_ChildMan* c = children_[static_cast<size_t>(i)].get();
        if (!c) continue;
        try {
            if (onDeck) c->UpdateOnDeck();
            else c->Update();
        } catch (const GameError& e) {
            // One faulty child does not stop the others.
            LogError(std::string("TMav_ChildManager.UpdateAll: ") + e.what());
        }
    }
    if (KidManager()) KidManager()->ExpireWanderers();
    try {
        FollowPath();
    } catch (const GameError& e) {
        LogError(std::string("TMav_ChildManager.UpdateAll: ") + e.what());
    }
}

void TMav_ChildManager::SetSpeed(int32_t parentId, int32_t speed) {
    const auto childId = ChildIdOf(parentId);
    TMav_ChildMan* c = childId ? Find(*childId) : nullptr;
    // Wanderers keep their own walking speed and do not follow their parent's.
    if (c && c->State != 5 && c->State != 6) c->Speed = speed;
}

// Sends a following child on foot to a free spot near the point; it does not set the child there.
// If no spot is free, the point itself is the target.
void TMav_ChildManager::Place(int32_t childId, int32_t x, int32_t y, uint8_t direction) {
    TMav_ChildMan* c = Find(childId);
    if (!c || c->State != 0) return;
    int32_t sx = x, sy = y;
    if (!FindFreeSpotAround(x, y, 60, direction, sx, sy)) sx = x, sy = y;
    c->WalkTo(sx, sy);
}

// A negative place is looked up by id. A child not in the table is rebuilt from its kept record by
// ShowFollowingChild, which also handles cart and ship; the result is -1 if that fails.
int32_t TMav_ChildManager::PlaceNextToParent(int32_t childId, int32_t place) {
    if (place < 0) place = IndexOfId(childId);
    if (place < 0) {
        if (const auto parentId = ParentIdOf(childId); parentId && KidManager())
            KidManager()->ShowFollowingChild(*parentId, -1);
        return IndexOfId(childId);
    }
    TMav_ChildMan* c = GetChild(place);
    if (!c) return -1;
    const auto parentId = ParentIdOf(childId);
    const int32_t parentPlace = ManManager() && parentId ? ManManager()->IndexOfId(*parentId) : -1;
    if (Tqo_Man* parent = parentPlace >= 0 ? ManManager()->GetMan(parentPlace) : nullptr) {
        int32_t sx = parent->GetX(), sy = parent->GetY();
        if (!FindFreeSpotAround(parent->GetX(), parent->GetY(), 60, parent->Direction, sx, sy))
            sx = parent->GetX(), sy = parent->GetY();
        c->PlaceAt(sx, sy, c->Direction);
        if (parent->CartRideId != 0) {
            RideCart(parentPlace, -1);
        } else if (parent->ShipId != 0) {
            // On a ship the child needs a deck position as well, taken from where the parent is
            // drawn, because the ship scene moves and draws children by DeckX and DeckY.
            c->OnShip = parent->ShipId;
            c->DeckX = parent->DrawnX;
            c->DeckY = parent->DrawnY;
        }
    }
    c->MapId = static_cast<uint16_t>(CurrentMap());
    return place;
}

void TMav_ChildManager::RideCart(int32_t parentPlace, int32_t value) {
    Tqo_Man* parent = ManManager() ? ManManager()->GetMan(parentPlace) : nullptr;
    if (!parent) return;
    const auto childId = ChildIdOf(parent->Id);
    TMav_ChildMan* c = childId ? Find(*childId) : nullptr;
    if (!c || c->State != 0) return;
    int32_t sx = parent->GetX(), sy = parent->GetY();
    if (!FindFreeSpotAround(parent->GetX(), parent->GetY(), 40, parent->Direction, sx, sy))
        sx = parent->GetX(), sy = parent->GetY();
    c->PlaceAt(sx, sy, 4);
    // The value -1 takes over the parent's cart; any other value is stored as given.
    c->RidingCart = value == -1 ? parent->CartRideId : value;
}

void TMav_ChildManager::SetOnShip(int32_t parentId, int32_t value) {
    const auto childId = ChildIdOf(parentId);
    if (TMav_ChildMan* c = childId ? Find(*childId) : nullptr) c->OnShip = value;
}

void TMav_ChildManager::SetDeckPosition(int32_t parentId, int32_t x, int32_t y) {
    const auto childId = ChildIdOf(parentId);
    TMav_ChildMan* c = childId ? Find(*childId) : nullptr;
    if (!c) return;
    int32_t sx = x, sy = y;
    if (!FindFreeSpotAround(x, y, 60, 6, sx, sy)) sx = x, sy = y;
    c->DeckX = sx;
    c->DeckY = sy;
}

void TMav_ChildManager::MoveOnDeck(int32_t mode, int32_t parentId, int32_t x, int32_t y, uint8_t direction) {
    const auto childId = ChildIdOf(parentId);
    TMav_ChildMan* c = childId ? Find(*childId) : nullptr;
    if (!c) return;
    // Mode 1 walks to a free spot near the point. Any other mode sets the deck position at once,
    // exactly as given.
    if (mode == 1) {
        int32_t sx = x, sy = y;
        if (!FindFreeSpotAround(x, y, 60, direction, sx, sy)) sx = x, sy = y;
        c->WalkOnDeckTo(sx, sy);
    } else {
        c->DeckX = x;
        c->DeckY = y;
    }
}

// Returns the child's place even when nothing was added to the list, as for a child not in state
// 0; -1 means that the parent has no child in the table.
int32_t TMav_ChildManager::AddToDrawListOf(int32_t parentId) {
    const auto childId = ChildIdOf(parentId);
    const int32_t place = childId ? IndexOfId(*childId) : -1;
    TMav_ChildMan* c = GetChild(place);
    if (!c) return -1;
    if (c->State == 0 && MapCtrl()) MapCtrl()->AddToDrawList(DrawObjectKind::Child, c->Id, 0, c->DeckX, c->DeckY);
    return place;
}

void TMav_ChildManager::JumpChild(int32_t parentId, int32_t x, int32_t y) {
    const auto childId = ChildIdOf(parentId);
    TMav_ChildMan* c = childId ? Find(*childId) : nullptr;
    if (c && c->State == 0) c->JumpTo(c->X, c->Y, x, y);
}

// Kind 1 ends with the child starting its route, kind 3 with its removal. Any other value is run
// as kind 2, which makes the child visible and gives it the parent's step time as speed.
void TMav_ChildManager::StartFade(int32_t place, uint8_t kind) {
    TMav_ChildMan* c = GetChild(place);
    if (!c) return;
    LoadFadePictures();
    const uint32_t now = TickNow();
    c->FadeFlags = static_cast<uint8_t>(c->FadeFlags | 2);
    c->FadeStep = 0;
    c->SpinTick = c->FadeTick = now;
    c->FadeInterval = 100;
    if (kind == 1 || kind == 3) {
        c->Fade = 0;
        c->FadeKind = kind;
        c->Speed = 260;
        // Starts the five-minute wait of the timed request anew, so that it is not sent right at
        // the start of a wander.
        c->IdleReportTick = now;
        return;
    }
    c->Fade = 40;
    c->FadeKind = 2;
    c->Visible = 1;
    if (ManManager())
        if (const auto parentId = ParentIdOf(c->Id))
            if (const Tqo_Man* parent = ManManager()->Find(*parentId)) c->Speed = parent->GetStepTime();
}

// Maps are grouped by hundreds: map 2805 gives 28 and so home 2000. A group not listed gets 4000.
uint16_t TMav_ChildManager::RouteHomeMapOf(int32_t mapId) {
    uint16_t home = 4000;
    switch (mapId / 100) {
    case 13: home = 1000; break;
    case 28: home = 2000; break;
    case 33: home = 3000; break;
    case 81: home = 7000; break;
    case 107: home = 9852; break;
    default: break;
    }
    // Only part of the group 98 belongs here, so the range is tested apart from the switch: 9825
    // gives 7000, while 9826 keeps 4000.
    if (mapId >= 9801 && mapId <= 9825) home = 7000;
    return home;
}

void TMav_ChildManager::SetRouteHomeMap() { ChildHomeMap() = RouteHomeMapOf(CurrentMap()); }

// ---- the kid records ----------------------------------------------------------------------

TMav_KidManager::TMav_KidManager() = default;

// Row 0 is a real row, so callers must test for a negative result and not for 0.
int32_t TMav_KidManager::SpotRowOfCity(int32_t city) {
    switch (city) {
    case 13: return 1;
    case 28: return 2;
    case 33: return 3;
    case 81: return 4;
    case 107: return 0;
    default: return -1;
    }
}

// These codes stand for a city's spot list and not for a route with its own waypoints; their
// cities are the ones that SpotRowOfCity knows.
bool TMav_KidManager::IsSpotLine(uint16_t code) {
    return code == 1300 || code == 2800 || code == 3300 || code == 8100 || code == 10701;
}

int32_t TMav_KidManager::IndexOfId(int32_t id) const {
    for (int32_t i = 0; i < Top; ++i)
        if (Records[static_cast<size_t>(i)].Id == id) return i;
    return -1;
}

// Takes the record's own place first, so that an id is not stored twice, then the first gap (id
// 0), then the end. A full list throws.
int32_t TMav_KidManager::PlaceFor(int32_t id) {
    int32_t place = IndexOfId(id);
    if (place < 0)
        for (int32_t i = 0; i < Top; ++i)
            if (Records[static_cast<size_t>(i)].Id == 0) {
                place = i;
                break;
            }
    if (place < 0) place = Top;
    if (place >= kChildPlaces) throw RangeError("kid list full");
    if (place == Top) ++Top;
    return place;
}

int32_t TMav_KidManager::StoreListEntry(const KidListEntry& e) {
    const int32_t place = PlaceFor(e.Id);
    KidRecord& k = Records[static_cast<size_t>(place)];
    CopyKidLook(k, e);
    k.RouteCode = e.RouteCode;
    k.Progress = e.Progress;
    k.NpcSprite = static_cast<int16_t>(e.NpcSprite);
    // Progress was right at this moment; PlaceWanderer later adds the seconds that have passed
    // since.
    k.Stamp = TickNow();
    return place;
}

int32_t TMav_KidManager::StoreMapEntry(const ChildMapEntry& e) {
    const int32_t place = PlaceFor(e.Id);
    KidRecord& k = Records[static_cast<size_t>(place)];
    CopyKidLook(k, e);
    k.WorkItem = static_cast<int16_t>(e.WorkItem);
    k.WorkPlot = e.WorkPlot;
    // Positions are kept in signed 16 bits, and GetMapEntry casts them back. X 40000 is held as
    // -25536 and comes out as 40000 again, so the raw field must not be compared as a coordinate.
    k.X = static_cast<int16_t>(e.X);
    k.Y = static_cast<int16_t>(e.Y);
    return place;
}

// The entry is reset first, so for an unknown id the caller gets default values along with the -1.
int32_t TMav_KidManager::GetMapEntry(int32_t id, ChildMapEntry& e) const {
    e = ChildMapEntry{};
    const int32_t place = IndexOfId(id);
    if (place < 0) return -1;
    const KidRecord& k = Records[static_cast<size_t>(place)];
    CopyKidLook(e, k);
    e.WorkItem = static_cast<uint16_t>(k.WorkItem);
    e.X = static_cast<uint16_t>(k.X);
    e.Y = static_cast<uint16_t>(k.Y);
    return place;
}

void TMav_KidManager::RemoveKid(int32_t id) {
    const int32_t place = IndexOfId(id);
    if (place < 0) return;
    // The blank record has id 0, which marks a gap that PlaceFor can fill. The other records keep
    // their places.
    Records[static_cast<size_t>(place)] = KidRecord{};
    while (Top > 0 && Records[static_cast<size_t>(Top) - 1].Id == 0) --Top;
}

void TMav_KidManager::SetKidState(int32_t id, uint8_t state) {
    const int32_t place = IndexOfId(id);
    if (place >= 0) Records[static_cast<size_t>(place)].State = state;
}

bool TMav_KidManager::SpotListOnCurrentMap(int32_t row) const {
    if (!ChildRoute() || row < 0 || row >= TChild_Route::kCityPaths) return false;
    const uint32_t map = static_cast<uint32_t>(CurrentMap());
    for (const CitySpot& s : ChildRoute()->CityPath(row))
        if (s.Map == map) return true;
    return false;
}

void TMav_KidManager::ApplyKidList(ByteReader& r) {
    const int32_t city = CurrentMapRegion();
    while (r.Remaining() > 0) {
        const KidListEntry e = KidListEntry::Read(r);
        if (PlayerManager())
            if (const auto parentId = ParentIdOf(e.Id))
                if (Tqo_Player* p = PlayerManager()->Find(*parentId)) p->HasChild = 1;
        const int32_t place = StoreListEntry(e);
        TMav_ChildManager* table = ChildManager();
        const int32_t shown = table ? table->IndexOfId(e.Id) : -1;
        // The hundreds of a route code name its city: 1300 belongs to 13. A negative city means no
        // region, and then nothing counts as here.
        const bool here = city >= 0 && e.RouteCode / 100 == city;
        if (shown < 0) {
            // A child that wanders in another city is only recorded, not shown.
            if (here) PlaceWandererOrSkip(*this, place, city);
            continue;
        }
        TMav_ChildMan* c = table->GetChild(shown);
        c->Route = ChildRoute() ? ChildRoute()->GetRoute(e.RouteCode) : RouteRecord{};
        c->State = e.State;
        if (e.NpcSprite != 0) {
            c->NpcSprite = e.NpcSprite;
            c->NpcFigure = 1;
        }
        // A child already shown either fades into its route here or, when the route lies in
        // another city, fades and is removed.
        table->StartFade(shown, here ? 1 : 3);
    }
}

void TMav_KidManager::ShowFollowingChild(int32_t playerId, int32_t place) {
    if (!PlayerManager() || !ManManager() || !ChildManager()) return;
    const Tqo_Player* player = PlayerManager()->Find(playerId);
    const auto childId = ChildIdOf(playerId);
    if (!childId) return;
    const int32_t kid = IndexOfId(*childId);
    // Only a child recorded in state 0, going with its parent, is shown this way; a worker or
    // wanderer is left alone.
    if (!player || kid < 0 || player->HasChild == 0 || Records[static_cast<size_t>(kid)].State != 0) return;
    if (place < 0) place = ManManager()->IndexOfId(playerId);
    Tqo_Man* man = ManManager()->GetMan(place);
    if (!man) return;
    // The record and entry hold positions in 16 bits, so a larger value could not be kept.
    if (man->GetX() < 0 || man->GetX() > 65535 || man->GetY() < 0 || man->GetY() > 65535)
        throw RangeError("child position");
    Records[static_cast<size_t>(kid)].X = static_cast<int16_t>(man->GetX());
    Records[static_cast<size_t>(kid)].Y = static_cast<int16_t>(man->GetY());
    ChildMapEntry e;
    GetMapEntry(*childId, e);
    // The child is built from the record, so the parent's position had to be written there first.
    ChildManager()->ApplyMapEntry(e);
    if (man->CartRideId != 0) {
        ChildManager()->RideCart(place, -1);
    } else if (man->ShipId != 0) {
        ChildManager()->SetOnShip(playerId, 1);
        ChildManager()->SetDeckPosition(playerId, man->GetX(), man->GetY());
    }
}

void TMav_KidManager::PlaceWanderersOnEntry() {
    const int32_t city = CurrentMapRegion();
    if (city < 0) return;
    for (int32_t i = 0; i < Top; ++i) {
        const KidRecord& k = Records[static_cast<size_t>(i)];
        if (k.Id != 0 && (k.State == 5 || k.State == 6) && k.RouteCode / 100 == city)
            PlaceWandererOrSkip(*this, i, city);
    }
}

void TMav_KidManager::PlaceWanderer(int32_t place, int32_t city) {
    TMav_ChildManager* table = ChildManager();
    if (!table || !ChildRoute() || place < 0 || place >= Top) return;
    KidRecord& k = Records[static_cast<size_t>(place)];
    // A child already in the table is left on its present walk.
    if (table->IndexOfId(k.Id) >= 0) return;
    const int32_t row = SpotRowOfCity(city);
    // A city past the route cities without a spot-list row has nothing to walk.
    if (!IsRouteCity(city) && row < 0) return;
    const uint32_t now = TickNow();
    // Without this the unsigned subtraction below would wrap and give an enormous elapsed time.
    if (now < k.Stamp) throw IntOverflowError("kid record stamped in the future");
    // With Progress 40 and 90,500 ms since the stamp, this gives 130 seconds. The result has to
    // fit a byte, so longer times stay at 255.
    const uint8_t seconds = static_cast<uint8_t>(std::min<uint32_t>(255, k.Progress + (now - k.Stamp) / 1000));
    uint8_t n = 0;
    bool exists = false;
    const bool spotLine = IsSpotLine(k.RouteCode);
    if (spotLine) {
        if (row < 0) return;
        exists = ChildRoute()->GetCityPathProgress(static_cast<uint8_t>(row), seconds, n);
    } else {
        exists = ChildRoute()->GetRouteProgress(k.RouteCode, seconds, n);
    }
    if (!exists) return;
    // In a city with a spot list, the child is placed only when that list passes through the map
    // now shown.
    if (row >= 0 && !SpotListOnCurrentMap(row)) return;
    ChildMapEntry e;
    GetMapEntry(k.Id, e);
    table->ApplyMapEntry(e);
    TMav_ChildMan* c = table->Find(k.Id);
    if (!c) return;
    if (!IsRouteCity(city)) {
        const auto& path = ChildRoute()->CityPath(row);
        const int32_t last = static_cast<int32_t>(path.size()) - 1;
        c->SpotRow = static_cast<uint8_t>(row);
        // EnterSpot needs a spot after n. From the last spot on, the child is kept hidden there,
        // the same end state that NextWaypoint leaves.
        if (n < last) {
            c->Waypoint = static_cast<int8_t>(n);
            c->EnterSpot();
        } else {
            const CitySpot& s = path.back();
            c->MapId = static_cast<uint16_t>(s.Map);
            c->PlaceAt(s.X, s.Y, c->Direction);
            c->Visible = 0;
            c->Motion = 0;
        }
        return;
    }
    c->Route = ChildRoute()->GetRoute(k.RouteCode);
    // Up to 17 the child resumes the leg it would be on by now. From 18 on it is set straight on
    // the last waypoint, 19.
    if (n <= 17) {
        c->ResumeRouteAt(n);
    } else {
        const auto& w = c->Route.Waypoints[19];
        c->PlaceAt(w.X, w.Y, c->Direction);
        c->Waypoint = 19;
    }
}

// Starts the wander from its beginning: at the home map for a route city, otherwise at spot 0 of
// the city's list. A place of -1 finds no child and does nothing.
void TMav_KidManager::RestartWander(int32_t childPlace, int32_t city, uint16_t routeCode) {
    TMav_ChildMan* c = ChildManager() ? ChildManager()->GetChild(childPlace) : nullptr;
    if (!c) return;
    if (IsRouteCity(city)) {
        c->Route = ChildRoute() ? ChildRoute()->GetRoute(routeCode) : RouteRecord{};
        c->StartRouteAtHome();
        return;
    }
    const int32_t row = SpotRowOfCity(city);
    if (row < 0) return;
    c->SpotRow = static_cast<uint8_t>(row);
    c->Waypoint = 0;
    c->EnterSpot();
}

void TMav_KidManager::ChangeRoute(int32_t id, uint16_t routeCode) {
    const int32_t city = CurrentMapRegion();
    TMav_ChildManager* table = ChildManager();
    const int32_t shown = table ? table->IndexOfId(id) : -1;
    auto updateRecord = [&] {
        const int32_t place = IndexOfId(id);
        if (place < 0) return;
        KidRecord& k = Records[static_cast<size_t>(place)];
        k.RouteCode = routeCode;
        // Progress and stamp start anew with the route, so a later placement counts from its
        // beginning.
        k.Progress = 0;
        k.Stamp = TickNow();
    };
    if (city >= 0 && routeCode / 100 == city && table) {
        if (shown < 0) {
            const int32_t row = SpotRowOfCity(city);
            // The child would not be walking on this map, so only its record takes the new route.
            if (!IsRouteCity(city) && (row < 0 || !SpotListOnCurrentMap(row))) {
                updateRecord();
                return;
            }
            ChildMapEntry e;
            if (GetMapEntry(id, e) < 0) return;
            table->ApplyMapEntry(e);
            updateRecord();
            RestartWander(table->IndexOfId(id), city, routeCode);
            return;
        }
        RestartWander(shown, city, routeCode);
        updateRecord();
        return;
    }
    // The new route leads out of this city, so the child leaves the table at once, while its
    // record keeps the new code for later.
    if (shown >= 0) {
        table->GetChild(shown)->State = 0;
        table->RemoveChild(id);
    }
    updateRecord();
}

void TMav_KidManager::ExpireWanderers() {
    const uint32_t now = TickNow();
    for (int32_t i = 0; i < Top; ++i) {
        const KidRecord& k = Records[static_cast<size_t>(i)];
        // A wanderer's record is dropped 155 seconds after its stamp; a child already shown is not
        // touched. RemoveKid blanks the record and may lower Top, but moves no other record, so
        // the loop can go on.
        if (k.Id != 0 && (k.State == 5 || k.State == 6) && now - k.Stamp > 155000) RemoveKid(k.Id);
    }
}

}  // namespace qc
