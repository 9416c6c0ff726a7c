/*
 * Keeps the carts and boats of the transport lines: where they are, who sits in them and how they
 * move. HandleMessage creates, places, fills and removes them; RunCarts then moves each one along
 * its path points between messages, and CollectVisibleCarts and DrawCart show them. Position codes
 * tie the parts together: an odd code is a stop, an even one the leg after it. When the player's
 * own ride is concerned, the same code also steers the camera, the avatar and the interior view.
 */
#include "features/transport/mav_cartmanager.h"

#include <cmath>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/sprite/mainrole.h"
#include "engine/util/data_fault.h"
#include "platform/files.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "scene/vy_scene.h"
#include "scene/weather.h"
#include "ui/cursor_actions.h"
#include "ui/qo_cursor.h"
#include "world/children.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/child_ids.h"

namespace qc {
namespace {
// A child that rode along steps off with its parent and stands beside it again.
void ChildRejoinsParent(int32_t parentId) {
    // The lookup yields null when the manager is absent or the parent has no child, and then
    // nothing changes. The riding mark is cleared before the child is placed.
    TMav_ChildManager* table = ChildManager();
    const auto childId = ChildIdOf(parentId);
    TMav_ChildMan* child = table && childId ? table->Find(*childId) : nullptr;
    if (!child) return;
    child->RidingCart = 0;
    table->PlaceNextToParent(child->Id, table->IndexOfId(child->Id));
}
}  // namespace


// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesTransportMavCartmanagerInstances {
    TMav_CartManager* CartManager = nullptr;
};

TMav_CartManager*& CartManager() { return Instance<FeaturesTransportMavCartmanagerInstances>().CartManager; }

namespace {

// A missing file gives no records; an empty or cut one is named and gives the whole
// records it holds.
ByteString ReadCartFile(const char* name, size_t recordSize) {
    const auto path = DataPath(name);
    if (!path) return {};
    auto bytes = platform::ReadWholeFile(*path);
    if (!bytes) return {};
    if (const std::string why = CountedRecordsFault(*bytes, recordSize); !why.empty()) WarnDataFault(name, why);
    return ByteString(*bytes);
}

// The scene controller's minute of the game day: the quarter within the day times 15,
// plus the real milliseconds since the last calendar step in 5-second game minutes.
int32_t SceneMinuteOfDay() {
    if (!SceneCtrl()) return 0;
    // The second modulo keeps the quarter in 0..95 even for a negative Calendar. Calendar 100 is
    // quarter 4, so minute 60; 12,000 ms into that quarter adds 2 and gives 62. The added minutes
    // are not capped at 14.
    const int32_t quarter = ((SceneCtrl()->Calendar % 96) + 96) % 96;
    return quarter * 15 + static_cast<int32_t>((TickNow() - SceneCtrl()->QuarterTimerStart) / 5000u);
}

}  // namespace

// Facings run in eighths from 0 for up through 2 left, 4 down and 6 right, with the odd numbers
// for the diagonals between. A shift of zero faces down.
uint8_t FacingOf(int32_t dx, int32_t dy) {
    const double ax = std::fabs(static_cast<double>(dx)), ay = std::fabs(static_cast<double>(dy));
    if (dx == 0 && dy == 0) return 4;
    // This is the tangent of 22.5 degrees, half of one eighth of the circle. For (30, -100), 30 is
    // below 41.4, so the facing is straight up, 0; for (50, -100) neither axis dominates and the
    // result is 7.
    constexpr double kTan = 0.41421;
    if (ax <= kTan * ay) return dy < 0 ? 0 : 4;
    if (ay <= kTan * ax) return dx < 0 ? 2 : 6;
    if (dx < 0) return dy < 0 ? 1 : 3;
    return dy < 0 ? 7 : 5;
}

// Works out the point from the segment's start and the whole time elapsed, not from the last
// frame, so rounding doesn't add up. The distance covered is speed * elapsed / 2000. From (0, 0)
// to (300, 400) at speed 100, after 1000 ms, that is 50 units: (30, 40). The result may lie beyond
// the target; MoveCart cuts it back.
void StepToward(int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t speed, uint32_t elapsed, int32_t& x,
                int32_t& y) {
    const int64_t dx = static_cast<int64_t>(tx) - sx, dy = static_cast<int64_t>(ty) - sy;
    const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    // Start and target coincide, and the division below would be by zero.
    if (length == 0) {
        x = sx;
        y = sy;
        return;
    }
    // dx x speed is a 32-bit product in the formula (it always fits: points are 16-bit and
    // speeds below 1,000); the multiplication by the elapsed time is 64-bit.
    const double denom = length * 2000.0;
    x = static_cast<int32_t>(std::trunc(sx + static_cast<double>(dx * speed * static_cast<int64_t>(elapsed)) / denom));
    y = static_cast<int32_t>(std::trunc(sy + static_cast<double>(dy * speed * static_cast<int64_t>(elapsed)) / denom));
    // Keeps x + y even by moving one unit right when the sum is odd: (31, 40) becomes (32, 40).
    if (((x + y) & 1) != 0) ++x;
}

TMav_CartManager::TMav_CartManager()
    : TMav_CartManager(ReadCartFile("dat\\CartSta.dat", carts::kStationRecordSize),
                       ReadCartFile("dat\\CartRoot.dat", carts::kRouteRecordSize),
                       ReadCartFile("dat\\CartPath.dat", carts::kPathRecordSize)) {}

// PlaceBySchedule reads the time through CartClockSlot and this method, not from the scene
// controller directly.
int32_t CartClockLinks::MinuteOfDay() { return SceneMinuteOfDay(); }

LinksSlot<CartClockLinks>& CartClockSlot() {
    static LinksSlot<CartClockLinks> slot;
    return slot;
}

TMav_CartManager::TMav_CartManager(const ByteString& stations, const ByteString& routes, const ByteString& paths)
    : Stations(carts::ReadStations(stations)),
      Routes(carts::ReadRoutes(routes)),
      Paths(carts::ReadPaths(paths)) {}

// Gives 0 without a role. Message code that compares a passenger with this value also tests for id
// 0, or an empty id would count as the player.
int32_t TMav_CartManager::OwnId() const { return OwnRole() ? OwnRole()->CharacterId : 0; }

const carts::RouteRecord* TMav_CartManager::RouteOf(int32_t line) const {
    return line >= 1 && static_cast<size_t>(line) <= Routes.size() ? &Routes[static_cast<size_t>(line) - 1] : nullptr;
}

const std::vector<int32_t>* TMav_CartManager::SlotPoints(int32_t line, int32_t slot) const {
    if (line < 1 || line > carts::kLineCount) return nullptr;
    // The line is checked against kLineCount alone, so Paths must hold an entry for each of the
    // six lines whatever the path file contains.
    const auto& slots = Paths[static_cast<size_t>(line) - 1];
    if (slot < 1 || static_cast<size_t>(slot) > slots.size()) return nullptr;
    return &slots[static_cast<size_t>(slot) - 1];
}

// ---- slots -------------------------------------------------------------------------------

int32_t TMav_CartManager::FindFreeSlot() const {
    // SlotTop is one past the highest used slot. When it equals CartCount there is no gap below
    // it, and the next slot is a new one. The result can equal kSlots when everything is taken,
    // which SetUpCart checks.
    if (CartCount == SlotTop) return SlotTop;
    for (int32_t s = 0; s < SlotTop; ++s)
        if (!Carts[static_cast<size_t>(s)]) return s;
    return SlotTop;
}

int32_t TMav_CartManager::FindCartById(int32_t id) const {
    for (int32_t s = 0; s < SlotTop; ++s)
        if (Carts[static_cast<size_t>(s)] && Carts[static_cast<size_t>(s)]->Id == id) return s;
    return -1;
}

TMav_Cart* TMav_CartManager::GetCart(int32_t slot) const {
    return slot >= 0 && slot < SlotTop ? Carts[static_cast<size_t>(slot)].get() : nullptr;
}

int32_t TMav_CartManager::SeatOccupant(int32_t slot, int32_t seat) const {
    const TMav_Cart* c = GetCart(slot);
    return c && seat >= 1 && seat <= TMav_Cart::kSeats ? c->Seats[static_cast<size_t>(seat)] : 0;
}

// Returns the slot of the cart with this id, creating the cart if needed, or -1 when the slots are
// full. A known cart keeps its place, passengers and progress; just its id and line values are
// written again.
int32_t TMav_CartManager::SetUpCart(int32_t id) {
    int32_t slot = FindCartById(id);
    if (slot < 0) {
        slot = FindFreeSlot();
        if (slot >= kSlots) return -1;
        Carts[static_cast<size_t>(slot)] = std::make_unique<TMav_Cart>();
        Carts[static_cast<size_t>(slot)]->FrameTick = TickNow();
        ++CartCount;
        // A cart put into a gap leaves SlotTop alone; one put at the end raises it.
        if (slot == SlotTop) ++SlotTop;
    }
    TMav_Cart& c = *Carts[static_cast<size_t>(slot)];
    c.Id = id;
    c.Line = static_cast<uint8_t>(id / 100);
    c.RunNo = static_cast<uint8_t>(id % 100);
    if (const carts::LineInfo* info = carts::Line(c.Line)) {
        c.SpriteNo = info->sprite;
        c.Speed = info->speed;
        if (info->boat) c.FrameInterval = 120;
    }
    return slot;
}

void TMav_CartManager::RemoveCart(int32_t id) {
    const int32_t slot = FindCartById(id);
    if (slot < 0) return;
    --CartCount;
    Carts[static_cast<size_t>(slot)].reset();
    // Removing the last cart also drops the gaps before it: with slots 0 and 2 in use, removing
    // slot 2 brings SlotTop down to 1. FindFreeSlot depends on this count.
    if (slot == SlotTop - 1)
        while (SlotTop > 0 && !Carts[static_cast<size_t>(SlotTop) - 1]) --SlotTop;
}

void TMav_CartManager::ClearCarts() {
    for (auto& c : Carts) c.reset();
    CartCount = 0;
    SlotTop = 0;
}

// ---- station arithmetic ---------------------------------------------------------------

int32_t TMav_CartManager::StationIndexOf(int32_t stationId) const {
    for (size_t i = 0; i < Stations.size(); ++i)
        if (Stations[i].id == stationId) return static_cast<int32_t>(i) + 1;
    return -1;
}

int32_t TMav_CartManager::StationOfPosition(int32_t code, int32_t line) const {
    // Rounds half the code up: 5 is the halt at stop 3, and 6 is the leg that leaves stop 3. Both
    // give k = 3.
    const int32_t k = code / 2 + (code % 2 != 0 ? 1 : 0);
    const carts::RouteRecord* route = RouteOf(line);
    // Station 1 stands in for a code or station that can't be resolved, so a caller gets no
    // failure signal.
    if (!route || k < 1 || static_cast<size_t>(k) > route->stops.size()) return 1;
    const int32_t id = route->stops[static_cast<size_t>(k) - 1].station;
    return StationIndexOf(id) > 0 ? id : 1;
}

// The reverse of StationOfPosition for halts: the station's stop number k becomes the odd code 2k
// - 1. 0 means that the route is missing or has no such stop.
int32_t TMav_CartManager::PositionOfStation(int32_t stationId, int32_t line, int32_t progress) const {
    const carts::RouteRecord* route = RouteOf(line);
    if (!route) return 0;
    for (size_t i = 0; i < route->stops.size(); ++i) {
        if (route->stops[i].station != stationId) continue;
        // A run begins and ends at the same station. Once more than two map entries have been
        // passed, the first stop is skipped so that the closing one matches. With ten stops,
        // progress 0 gives code 1 and progress 5 gives code 19.
        if (i == 0 && progress > 2) continue;
        return 2 * static_cast<int32_t>(i + 1) - 1;
    }
    return 0;
}

// Finds how many map entries lie before the departure from a stop, named either by position code
// or, when the code is 0, by stop number. The entries must be in order of minute, because the
// search ends at the first later one. With entries at 10, 25 and 40 and a departure at 30 the
// result is 2.
int32_t TMav_CartManager::MapEntryIndexAt(int32_t line, int32_t code, int32_t stopNo) const {
    int32_t k = code != 0 ? code / 2 + (code % 2 != 0 ? 1 : 0) : (stopNo != 0 ? stopNo : 1);
    const carts::RouteRecord* route = RouteOf(line);
    if (!route) return 0;
    const int32_t count = static_cast<int32_t>(route->entries.size());
    // A stop outside the route counts as past the end, so the whole list is treated as passed.
    if (k < 1 || static_cast<size_t>(k) > route->stops.size()) return count;
    const int32_t departure = route->stops[static_cast<size_t>(k) - 1].departure;
    for (int32_t j = 1; j <= count; ++j)
        if (route->entries[static_cast<size_t>(j) - 1].minute > departure) return j - 1;
    return count;
}

// ---- placement -----------------------------------------------------------------------------

void TMav_CartManager::PlaceAtStation(int32_t slot, const carts::StationRecord& record, int32_t k) {
    TMav_Cart& c = *Carts[static_cast<size_t>(slot)];
    if (c.Line == 1 || c.Line == 5) {
        c.X = record.stopX[0];
        c.Y = record.stopY[0];
    } else if (c.Line == 2 || c.Line == 6) {
        c.X = record.stopX[1];
        c.Y = record.stopY[1];
    } else {
        int32_t x = 0, y = 0;
        if (carts::FixedStopPosition(c.Line, k, x, y)) {
            c.X = x;
            c.Y = y;
        }
    }
    const auto& stops = carts::Stops(c.Line);
    if (k >= 1 && static_cast<size_t>(k) <= stops.size()) {
        const carts::Segment& s = stops[static_cast<size_t>(k) - 1];
        // A halted cart already carries the segment it will leave on, so a departure needs no
        // further lookup of nodes.
        c.FromNode = s.pair.from;
        c.ToNode = s.pair.to;
        c.Direction = s.facing;
    }
}

// Splits on the code: an odd one puts the cart at rest at its stop, an even one somewhere along a
// leg, worked out from the timetable.
void TMav_CartManager::PlaceByPosition(int32_t slot, int32_t code) {
    TMav_Cart* c = GetCart(slot);
    if (!c) return;
    c->StationId = static_cast<uint8_t>(StationOfPosition(code, c->Line));
    if (code % 2 != 0) {
        const int32_t k = code / 2 + 1;
        const int32_t index = StationIndexOf(c->StationId);
        if (index < 0) return;
        PlaceAtStation(slot, Stations[static_cast<size_t>(index) - 1], k);
        // Start, target and position are made equal. MoveCart takes that as a sign to fetch the
        // next path point as soon as Moving is set.
        c->TargetX = c->StartX = c->X;
        c->TargetY = c->StartY = c->Y;
        c->Moving = 0;
        c->AtStation = 1;
        c->StepStart = TickNow();
    } else {
        c->AtStation = 0;
        PlaceBySchedule(c->Line, slot, code);
    }
}

// Brings a cart that is already known to rest at a station. An unknown station leaves it
// untouched.
void TMav_CartManager::ArriveAtStation(int32_t slot, int32_t stationId) {
    TMav_Cart* c = GetCart(slot);
    if (!c) return;
    const int32_t index = StationIndexOf(stationId);
    if (index < 0) return;
    // EntryProgress still holds the value from the journey here and tells the first stop from the
    // closing one. It is replaced below, so this lookup has to come first.
    const int32_t code = PositionOfStation(stationId, c->Line, c->EntryProgress);
    const int32_t k = code / 2 + 1;
    PlaceAtStation(slot, Stations[static_cast<size_t>(index) - 1], k);
    c->TargetX = c->StartX = c->X;
    c->TargetY = c->StartY = c->Y;
    c->Moving = 0;
    // With 0 here, ContinueSegment raises the index to 1 and starts at the first point of the
    // departure segment.
    c->PointIndex = 0;
    c->StationId = static_cast<uint8_t>(stationId);
    c->AtStation = 1;
    c->EntryProgress = static_cast<uint8_t>(MapEntryIndexAt(c->Line, 0, k));
    const carts::LineInfo* info = carts::Line(c->Line);
    // The home station is both start and end of a run. Progress above 0 means that map entries lie
    // behind the cart, so this is the end and the run goes out of service.
    if (info && c->StationId == info->homeStation && c->EntryProgress != 0) c->InService = 0;
}

void TMav_CartManager::PlaceAtMapEntry(int32_t slot) {
    TMav_Cart* c = GetCart(slot);
    const carts::RouteRecord* route = c ? RouteOf(c->Line) : nullptr;
    if (!route) return;
    // The search starts at the current progress, so an earlier visit of the route to the same map
    // isn't picked again.
    const int32_t first = c->EntryProgress != 0 ? c->EntryProgress : 1;
    const int32_t count = static_cast<int32_t>(route->entries.size());
    const int32_t map = Context().Scene().CurrentMapId();
    const auto& segments = carts::MapEntries(c->Line);
    for (int32_t j = first; j <= count; ++j) {
        const carts::MapEntry& e = route->entries[static_cast<size_t>(j) - 1];
        // Entries of the route that lead to other maps are passed over; if none leads to the
        // current map, the cart stays as it was.
        if (e.map != map) continue;
        // An entry past the line's own list of entry segments is not placed.
        if (static_cast<size_t>(j) > segments.size()) return;
        c->X = c->TargetX = c->StartX = e.x;
        c->Y = c->TargetY = c->StartY = e.y;
        c->Moving = 1;
        const carts::Segment& s = segments[static_cast<size_t>(j) - 1];
        c->FromNode = s.pair.from;
        c->ToNode = s.pair.to;
        c->Direction = s.facing;
        c->EntryProgress = static_cast<uint8_t>(c->EntryProgress + 1);
        c->StepStart = TickNow();
        return;
    }
}

// Turns the time left on a leg into a distance from the leg's end and lets PlaceOnLeg find the
// point.
void TMav_CartManager::PlaceBySchedule(int32_t line, int32_t slot, int32_t code) {
    TMav_Cart* c = GetCart(slot);
    if (!c) return;
    const int32_t offset = carts::TimetableOffset(line, c->RunNo);
    // b is the minute, counted from the start of the run, at which the leg ends on this map. It
    // stays 0 when the table gives no time.
    int32_t b = 0;
    const carts::LegRow* leg = carts::FindLeg(Context().Scene().CurrentMapId(), line, code);
    const carts::RouteRecord* route = RouteOf(line);
    if (leg && route) {
        if (leg->time == carts::LegTime::StopArrival && leg->index <= route->stops.size())
            b = route->stops[leg->index - 1u].arrival;
        else if (leg->time == carts::LegTime::MapEntry && leg->index <= route->entries.size())
            b = route->entries[leg->index - 1u].minute;
    }
    const int32_t t = CartClockSlot().Get().MinuteOfDay();
    // Minutes left, times 5 real seconds per game minute, times speed / 2.3. With offset 100, b =
    // 20, t = 110 and speed 46 that is 10 * 5 * 20 = 1000. A cart behind its timetable gives a
    // negative distance.
    const double distance = (static_cast<double>(offset) + b - t) * 5.0 * c->Speed / 2.3;
    PlaceOnLeg(slot, code, distance);
}

// Puts the cart on a path point by walking back from the end of the leg until the length covered
// reaches the distance. PathLength is a member and keeps the length walked after the call.
void TMav_CartManager::PlaceOnLeg(int32_t slot, int32_t code, double distance) {
    PathLength = 0;
    TMav_Cart* c = GetCart(slot);
    if (!c) return;
    const carts::LegRow* leg = carts::FindLeg(Context().Scene().CurrentMapId(), c->Line, code);
    if (!leg || leg->slot == 0) return;
    const std::vector<int32_t>* points = SlotPoints(c->Line, leg->slot);
    // A slot without points leaves the cart where it was.
    if (!points || points->empty()) return;
    const int32_t h = static_cast<int32_t>(points->size()) - 1;
    // Used when the whole path is shorter than the distance: the cart then appears at the middle
    // point, for nine points the one at index 4.
    int32_t k = h / 2;
    for (int32_t i = h; i >= 1; --i) {
        const auto& p = *points;
        const double dx = carts::PointX(p[static_cast<size_t>(i)]) - carts::PointX(p[static_cast<size_t>(i) - 1]);
        const double dy = carts::PointY(p[static_cast<size_t>(i)]) - carts::PointY(p[static_cast<size_t>(i) - 1]);
        PathLength += std::sqrt(dx * dx + dy * dy);
        // With points 100 apart, indices 0 to 4 and distance 250, the sums are 100, 200 and 300,
        // so the cart lands on index 2. A negative distance is met at once and gives the last
        // point.
        if (std::trunc(PathLength) >= distance) {
            k = i;
            break;
        }
    }
    const carts::NodePair pair = carts::SlotPairs(c->Line)[leg->slot - 1u];
    const int32_t point = (*points)[static_cast<size_t>(k)];
    c->X = c->TargetX = c->StartX = carts::PointX(point);
    c->Y = c->TargetY = c->StartY = carts::PointY(point);
    c->Moving = 1;
    c->FromNode = pair.from;
    c->ToNode = pair.to;
    // PointIndex counts from 1 and names the point where the cart stands. ContinueSegment raises
    // it before reading, so the next target is the point after this one.
    c->PointIndex = static_cast<int8_t>(k + 1);
    c->StepStart = TickNow();
}

// ---- motion --------------------------------------------------------------------------------

bool TMav_CartManager::ContinueSegment(TMav_Cart& cart) {
    const int32_t slot = carts::SlotOfPair(cart.Line, cart.FromNode, cart.ToNode);
    const std::vector<int32_t>* points = slot ? SlotPoints(cart.Line, slot) : nullptr;
    if (!points) return false;
    // The index is a signed byte, and stopping at 127 keeps it from wrapping to a negative value.
    if (cart.PointIndex < 127) ++cart.PointIndex;
    const int32_t next = cart.PointIndex - 1;
    if (next >= 0 && static_cast<size_t>(next) < points->size()) {
        SetNextTarget(cart, (*points)[static_cast<size_t>(next)]);
        return true;
    }
    ReachNode(cart);
    return false;
}

void TMav_CartManager::SetNextTarget(TMav_Cart& cart, int32_t point) {
    // The old target becomes the new start, so the cart continues from the exact path point.
    // StepStart restarts with it because StepToward measures time from the start of each stretch.
    cart.X = cart.TargetX;
    cart.Y = cart.TargetY;
    cart.TargetX = carts::PointX(point);
    cart.TargetY = carts::PointY(point);
    cart.StartX = cart.X;
    cart.StartY = cart.Y;
    cart.Direction = FacingOf(cart.TargetX - cart.StartX, cart.TargetY - cart.StartY);
    cart.StepStart = TickNow();
}

void TMav_CartManager::ReachNode(TMav_Cart& cart) {
    // Reaching a node matters here just for the cart the player rides; for others the method does
    // nothing.
    if (!OwnRole() || OwnRole()->RideId == 0 || OwnRole()->RideId != cart.Id) return;
    // A segment that ends on a node that is no station of the line ends at a map edge: the
    // rider waits for the next map under the busy action cursor. Its start is the scene's
    // timed cursor action, which ends it after cursor 55's time (MapEdgeCursorAction).
    if (!carts::IsStationNode(cart.Line, cart.ToNode) && GameCursor()) {
        GameCursor()->LoadActionCursor(2, kMapEdgeCursor, "cursor\\cur40_02.ani");
        if (SceneCtrl()) {
            SceneCtrl()->CursorTimerTick = TickNow();
            SceneCtrl()->CursorTimerOn = true;
        }
    }
    if (cart.Line == 1 || cart.Line == 2) {
        SceneryMoving = 0;
    } else if (cart.Line == 3 || cart.Line == 4) {
        InteriorView = 0;
        FollowRiddenCart();
        ShowCartButtons(false);
    }
    RefreshMapWeather(Context().Scene().CurrentMapId());
}

// Advances one cart by the time passed since StepStart, lets the view follow if the player rides
// it, and then steps the animation. The order matters: move, cut back to the target, and fetch the
// next point once both axes have arrived.
void TMav_CartManager::MoveCart(TMav_Cart& c) {
    const uint32_t now = TickNow();
    if (c.Moving == 1) {
        // A cart just placed, or just sent off from a stop, has no stretch to travel yet and needs
        // its first target before StepToward can move it.
        if (c.TargetX == c.StartX && c.TargetY == c.StartY) {
            if (!ContinueSegment(c)) {
                c.Moving = 0;
                return;
            }
        }
        int32_t x = 0, y = 0;
        StepToward(c.StartX, c.StartY, c.TargetX, c.TargetY, c.Speed, now - c.StepStart, x, y);
        c.X = x;
        c.Y = y;
        const bool ownRide = OwnRole() && OwnRole()->RideId != 0 && OwnRole()->RideId == c.Id;
        if (ownRide) {
            // While the interior is shown, the camera and the avatar stay put and just the ride
            // position follows the cart.
            if (InteriorView == 0) {
                if (MapCtrl()) {
                    MapCtrl()->CameraLeft = c.X - 400;
                    MapCtrl()->CameraTop = c.Y - 270;
                }
                if (ManManager())
                    if (Tqo_Man* own = ManManager()->OwnAvatar()) {
                        own->X = c.X;
                        own->Y = c.Y;
                    }
            }
            RidePosX = c.X;
            RidePosY = c.Y;
        }
        // Cuts an overshoot in the direction of travel: from 100 to 200, an x of 204 becomes 200.
        // With no travel on an axis one of the two tests is bound to hold, which also undoes the
        // one-unit shift StepToward makes for an even sum.
        if ((c.TargetX >= c.StartX && c.X >= c.TargetX) || (c.TargetX <= c.StartX && c.X <= c.TargetX)) c.X = c.TargetX;
        if ((c.TargetY >= c.StartY && c.Y >= c.TargetY) || (c.TargetY <= c.StartY && c.Y <= c.TargetY)) c.Y = c.TargetY;
        // The next stretch starts at this point with a fresh StepStart; distance beyond the target
        // is not carried over.
        if (c.X == c.TargetX && c.Y == c.TargetY && !ContinueSegment(c)) c.Moving = 0;
    }
    // Frames go on while the cart stands too. The unsigned difference stays right when the tick
    // counter wraps.
    if (c.FrameInterval > 0 && now - c.FrameTick > c.FrameInterval) {
        c.FrameTick = now;
        if (++c.Frame >= c.FrameCount) c.Frame = 0;
    }
}

void TMav_CartManager::RunCarts() {
    for (int32_t s = 0; s < SlotTop; ++s) {
        TMav_Cart* c = Carts[static_cast<size_t>(s)].get();
        if (!c) continue;
        try {
            MoveCart(*c);
        } catch (const std::exception& e) {
            // One cart's failure drops only its frame; the others move on.
            LogWarning(std::string("cart motion failed: ") + e.what());
        }
    }
}

void TMav_CartManager::CollectVisibleCarts(int32_t cameraX, int32_t cameraY,
                                           std::vector<CartService::VisibleCart>& out) const {
    if (Context().Scene().SceneMode() != 0) return;
    for (int32_t s = 0; s < SlotTop; ++s) {
        const TMav_Cart* c = Carts[static_cast<size_t>(s)].get();
        if (!c) continue;
        // The margins reach 150 left of the camera and 10 above it, so a cart partly outside still
        // counts. With cameraX 1000, x from 850 to 1949 is taken.
        if (c->X >= cameraX - 150 && c->X < cameraX + 950 && c->Y >= cameraY - 10 && c->Y < cameraY + 640)
            out.push_back({c->Id, c->X, c->Y});
    }
}

void TMav_CartManager::DrawCart(int32_t id, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    TMav_Cart* c = GetCart(FindCartById(id));
    if (!c) return;
    if (MainRole() && Context().Scene().SceneMode() == 0)
        MainRole()->DrawNpcSprite(c->X - cameraX, c->Y - cameraY, nullptr, c->SpriteNo, c->Moving ? 1 : 2,
                                  c->Direction, c->Frame, target, 0, 0, 1, true, 0, 0);
    const uint32_t now = TickNow();
    // The halt countdown runs here, not in MoveCart, and falls by at most one per call. A cart
    // left undrawn for five seconds loses one count at its next drawing, not five.
    if (c->Moving == 0 && c->AtStation == 1 && now - c->CountdownTick > 1000 && c->Countdown > 0) {
        --c->Countdown;
        c->CountdownTick = now;
    }
}

// Builds a count byte followed by a 4-byte id for each fellow passenger whose avatar is known
// here: two of them make 9 bytes. Without a ride the result is a single zero byte.
ByteString TMav_CartManager::PackFellowPassengers() const {
    const int32_t own = OwnId();
    const TMav_Cart* c = OwnRole() && OwnRole()->RideId ? GetCart(FindCartById(OwnRole()->RideId)) : nullptr;
    ByteWriter ids;
    uint8_t n = 0;
    if (c) {
        // Seats are numbered from 1, and index 0 is not used.
        for (int32_t seat = 1; seat <= TMav_Cart::kSeats; ++seat) {
            const int32_t id = c->Seats[static_cast<size_t>(seat)];
            if (id == 0 || id == own || !ManManager() || ManManager()->IndexOfId(id) < 0) continue;
            ids.Int32(id);
            ++n;
        }
    }
    ByteString out(1, static_cast<char>(n));
    return out + ids.Buffer();
}

// ---- messages ------------------------------------------------------------------------------

bool TMav_CartManager::ReadPassenger(PayloadReader& r, int32_t& id, int32_t& seat) const {
    // A truncated entry or a seat outside 1..20 ends the message's processing.
    if (r.Remaining() < 5) return false;
    id = r.Int32();
    seat = r.Byte();
    return seat >= 1 && seat <= TMav_Cart::kSeats;
}

// Seats the listed passengers. With entering set, it also restores the player's ride on a new map:
// the ride id, the outside view, and the camera and avatar on the cart. The cart must have been
// placed before, because its position is read here.
void TMav_CartManager::SeatPassengers(TMav_Cart& cart, PayloadReader& r, bool entering) {
    int32_t id = 0, seat = 0;
    while (ReadPassenger(r, id, seat)) {
        SeatListedPassenger(cart, id, seat);
        if (entering && id == OwnId() && id != 0) {
            ShowCartButtons(false);
            InteriorView = 0;
            if (OwnRole()) OwnRole()->RideId = static_cast<uint16_t>(cart.Id);
            if (MapCtrl()) {
                MapCtrl()->CameraLeft = cart.X - 400;
                MapCtrl()->CameraTop = cart.Y - 270;
            }
            if (ManManager())
                if (Tqo_Man* own = ManManager()->OwnAvatar()) {
                    own->X = cart.X;
                    own->Y = cart.Y;
                }
            SceneryMoving = 1;
        }
    }
}

namespace {

// The interior scene map of a line: coaches of lines 1 and 2, of lines 3 and 4, boats.
const char* InteriorMapName(int32_t line) {
    if (line == 1 || line == 2) return "0007";
    if (line == 3 || line == 4) return "61";
    return "109";
}

}  // namespace

// Handles passengers getting on. For the player it also sets the ride id, loads the interior map,
// opens the boat menu on a boat and ends the wait that the destination window began. Every valid
// entry takes its seat, even if no avatar is known for it.
void TMav_CartManager::BoardPassengers(TMav_Cart& cart, PayloadReader& r) {
    int32_t id = 0, seat = 0;
    const carts::LineInfo* info = carts::Line(cart.Line);
    while (ReadPassenger(r, id, seat)) {
        if (id != 0 && id == OwnId()) {
            if (OwnRole()) OwnRole()->RideId = static_cast<uint16_t>(cart.Id);
            // The inside of the vehicle is a scene map of its own, one per line group.
            if (VySceneHandle()) VySceneHandle()->LoadSceneMap(InteriorMapName(cart.Line));
            if (info && info->boat) NpcWindows().Open("sea", "TMav_BoatMenuTemp", {"Open", {}, {}, {}});
            BoardingPending = 0;
        }
        if (ManManager())
            if (Tqo_Man* m = ManManager()->Find(id)) {
                m->CartRideId = cart.Id;
                // The child in tow lives in the child table; one at work (not with its
                // parent) stays behind.
                if (const auto childId = ChildIdOf(id); childId && ChildManager())
                    if (TMav_ChildMan* child = ChildManager()->Find(*childId); child && child->State == 0)
                        child->RidingCart = cart.Id;
            }
        cart.Seats[static_cast<size_t>(seat)] = id;
    }
}

// Sets listed passengers down beside the cart and frees their seats. The short form is for a cart
// that this very message created; it leaves out the boat menu and the view changes for the player,
// but still ends the ride.
void TMav_CartManager::AlightPassengers(TMav_Cart& cart, int32_t stationId, PayloadReader& r, bool shortForm) {
    int32_t ax = 0, ay = 0;
    const int32_t index = StationIndexOf(stationId);
    if (index > 0) {
        const carts::StationRecord& s = Stations[static_cast<size_t>(index) - 1];
        const int v = (cart.Line == 1 || cart.Line == 4 || cart.Line == 5) ? 0 : 1;
        ax = s.alightX[v];
        ay = s.alightY[v];
    }
    const carts::LineInfo* info = carts::Line(cart.Line);
    int32_t id = 0, seat = 0;
    while (ReadPassenger(r, id, seat)) {
        if (id != 0 && id == OwnId()) {
            if (!shortForm) {
                if (info && info->boat) {
                    NpcWindows().Open("sea", "TMav_BoatMenuTemp", {"Close", {}, {}, {}});
                    SetBoatView(2);
                    if (MapCtrl())
                        if (const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr) {
                            MapCtrl()->CameraLeft = own->X - 400;
                            MapCtrl()->CameraTop = own->Y - 300;
                        }
                }
                ShowCartButtons(false);
                InteriorView = 0;
            }
            if (OwnRole()) OwnRole()->RideId = 0;
        }
        if (ManManager())
            if (Tqo_Man* m = ManManager()->Find(id)) {
                m->CartRideId = 0;
                m->X = ax;
                m->Y = ay;
                if (m->HasChildCompanion) ChildRejoinsParent(id);
            }
        cart.Seats[static_cast<size_t>(seat)] = 0;
    }
}

void TMav_CartManager::PassengersGone(TMav_Cart& cart, PayloadReader& r) {
    // These entries are bare 4-byte ids without a seat, so the seat has to be searched for below.
    while (r.Remaining() >= 4) {
        const int32_t id = r.Int32();
        if (id != 0 && id == OwnId() && OwnRole()) OwnRole()->RideId = 0;
        if (ManManager())
            if (Tqo_Man* m = ManManager()->Find(id)) {
                m->CartRideId = 0;
                // The byte that keeps a character out of the request and attack targets
                // (the action state) is cleared with the ride.
                m->ActionState = 0;
                if (m->HasChildCompanion) ChildRejoinsParent(id);
            }
        for (int32_t seat = 1; seat <= TMav_Cart::kSeats; ++seat)
            if (cart.Seats[static_cast<size_t>(seat)] == id) cart.Seats[static_cast<size_t>(seat)] = 0;
    }
}

// Tells the player of an arrival when the avatar is within 500 units across and 400 down of the
// cart. InService chooses between the note for a stop and the one for the end of the run, so it
// must be up to date before the call.
void TMav_CartManager::ArrivalNote(const TMav_Cart& cart) const {
    if (Context().Scene().SceneMode() != 0 || !ManManager()) return;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    if (!own) return;
    if (own->X < cart.X - 500 || own->X > cart.X + 500 || own->Y < cart.Y - 400 || own->Y > cart.Y + 400) return;
    const carts::LineInfo* info = carts::Line(cart.Line);
    if (!info) return;
    ByteString note = info->name;
    if (cart.InService)
        note += "的" + carts::StationName(cart.StationId) +
                (info->boat ? "已靠港，请把握时间上下船" : "已靠站，请把握时间上下车");
    else
        note += "的第 " + std::to_string(cart.RunNo) + (info->boat ? " 班船已到终点站" : " 班车已到终点站");
    Context().MessageLog().AddNote(note, 0);
}

// The first byte chooses the action and the rest of the payload belongs to it. Carts are named by
// a 16-bit id. Sub-codes without a case are ignored.
void TMav_CartManager::HandleMessage(PayloadReader& r) {
    const uint8_t sub = r.Byte();
    MessageLogService& log = Context().MessageLog();
    switch (sub) {
        case 1:
            // A list of carts, each with a 4-byte head of id, position code and passenger count,
            // then 5 bytes per passenger. A bad passenger entry ends the whole message, since the
            // start of the next cart would be unknown.
            while (r.Remaining() >= 4) {
                const int32_t id = r.UInt16();
                const uint8_t code = r.Byte();
                const uint8_t n = r.Byte();
                const int32_t slot = SetUpCart(id);
                if (slot < 0) return;  // all slots taken: the message is dropped
                TMav_Cart& c = *Carts[static_cast<size_t>(slot)];
                c.StationId = static_cast<uint8_t>(StationOfPosition(code, c.Line));
                c.EntryProgress = static_cast<uint8_t>(MapEntryIndexAt(c.Line, code, 0));
                PlaceByPosition(slot, code);
                for (int i = 0; i < n; ++i) {
                    int32_t pid = 0, seat = 0;
                    if (!ReadPassenger(r, pid, seat)) return;
                    SeatListedPassenger(c, pid, seat);
                }
                c.StepStart = TickNow();
            }
            return;
        case 2: {
            const int32_t id = r.UInt16();
            const uint8_t station = r.Byte();
            // An arrival may concern a cart not known yet. A known one is moved to the station and
            // its passengers get off in full; an unknown one is first set up from the station
            // alone.
            int32_t slot = FindCartById(id);
            if (slot >= 0) {
                if (StationIndexOf(station) < 0) return;  // not moved, rest not processed
                ArriveAtStation(slot, station);
                AlightPassengers(*Carts[static_cast<size_t>(slot)], station, r, false);
            } else {
                slot = SetUpCart(id);
                if (slot < 0) return;
                TMav_Cart& c = *Carts[static_cast<size_t>(slot)];
                c.StationId = station;
                const int32_t code = PositionOfStation(station, c.Line, c.EntryProgress);
                // For a halt, code / 2 + 1 is the stop number: code 5 is stop 3.
                c.EntryProgress = static_cast<uint8_t>(MapEntryIndexAt(c.Line, 0, code / 2 + 1));
                const carts::LineInfo* info = carts::Line(c.Line);
                if (info && c.StationId == info->homeStation && c.EntryProgress != 0) c.InService = 0;
                c.AtStation = 1;
                PlaceByPosition(slot, code);
                AlightPassengers(c, station, r, true);
            }
            TMav_Cart& c = *Carts[static_cast<size_t>(slot)];
            ArrivalNote(c);
            // DrawCart counts this down from 30 while the cart stands.
            c.Countdown = 30;
            c.CountdownTick = c.StepStart = TickNow();
            return;
        }
        case 3: {
            const int32_t id = r.UInt16();
            const uint8_t station = r.Byte();
            TMav_Cart* c = GetCart(FindCartById(id));
            if (!c) return;
            // The position isn't touched on departure. Start and target are still equal from the
            // halt, so the next MoveCart takes the first point of the departure segment.
            c->Moving = 1;
            c->StationId = station;
            c->StepStart = TickNow();
            c->AtStation = 0;
            SceneryMoving = 1;
            return;
        }
        case 4: {
            const int32_t id = r.UInt16();
            // One byte after the id is skipped; the passenger entries begin behind it.
            r.Skip(1);
            if (TMav_Cart* c = GetCart(FindCartById(id))) BoardPassengers(*c, r);
            return;
        }
        case 5: {
            const int32_t id = r.UInt16();
            if (TMav_Cart* c = GetCart(FindCartById(id))) PassengersGone(*c, r);
            return;
        }
        case 6: {
            const int32_t id = r.UInt16();
            const uint8_t code = r.Byte();
            const int32_t slot = SetUpCart(id);
            if (slot < 0) return;
            TMav_Cart& c = *Carts[static_cast<size_t>(slot)];
            c.StationId = static_cast<uint8_t>(StationOfPosition(code, c.Line));
            c.EntryProgress = static_cast<uint8_t>(MapEntryIndexAt(c.Line, code, 0));
            c.AtStation = 0;
            // Placed before the passengers are seated, since SeatPassengers centres the camera on
            // the cart's position.
            PlaceAtMapEntry(slot);
            SeatPassengers(c, r, true);
            c.StepStart = TickNow();
            return;
        }
        case 7: RemoveCart(r.UInt16()); return;
        case 8: log.AddNote("马车空位不足", 0); return;
        case 9:
            // Ends the wait set by the destination window, as a successful boarding does in
            // BoardPassengers.
            BoardingPending = 0;
            log.AddNote("上车失败", 0);
            return;
        case 10: log.AddNote("下车失败", 0); return;
        case 11: {
            const uint8_t result = r.Byte();
            if (result == 1) log.AddNote("买票成功", 0);
            else if (result == 2) log.AddNote("买票失败", 0);
            return;
        }
        default: return;
    }
}

}  // namespace qc
