// TMav_CartManager: the single owner of the carts and boats of the current map. It reads
// the station, route and path files once, applies the server's cart messages (code 185,
// sub-codes 0 to 11), moves every cart each frame along its path segment and places carts
// by position code, station, map entry or timetable.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/services/cart_service.h"
#include "base/bytestring.h"
#include "base/links.h"
#include "base/payload_reader.h"
#include "features/transport/cart_files.h"

namespace qc {

struct TMav_Cart {
    static constexpr int32_t kSeats = 20;

    uint32_t CountdownTick = 0;
    int32_t Countdown = 0;
    int32_t Id = 0;
    uint8_t RunNo = 0;
    uint8_t Line = 0;
    int32_t SpriteNo = 0;
    int32_t X = 0, Y = 0;
    int32_t TargetX = 0, TargetY = 0;
    int32_t Speed = 0;
    uint32_t StepStart = 0;
    uint32_t FrameTick = 0;
    int32_t StartX = 0, StartY = 0;
    uint8_t Moving = 0;
    uint8_t Direction = 3;
    uint8_t Frame = 0;
    uint8_t FrameCount = 8;
    uint16_t FrameInterval = 30;
    uint8_t FromNode = 0, ToNode = 0;
    int8_t PointIndex = 0;
    uint8_t StationId = 0;
    uint8_t EntryProgress = 0;
    uint8_t AtStation = 1;
    uint8_t InService = 1;
    std::array<int32_t, kSeats + 1> Seats{};  // seats 1..20; index 0 unused
};

// The minute of the game day the carts run by: the scene controller's calendar (tests
// install their own clock).
class CartClockLinks {
public:
    virtual ~CartClockLinks() = default;
    virtual int32_t MinuteOfDay();
};
LinksSlot<CartClockLinks>& CartClockSlot();

class TMav_CartManager {
public:
    static constexpr int32_t kSlots = 100;

    // Reads the three data files under the data root (a missing file leaves its table
    // empty).
    TMav_CartManager();
    // Takes the files' bytes directly (tests, demo data checks).
    TMav_CartManager(const ByteString& stations, const ByteString& routes, const ByteString& paths);

    // One code-185 message from its sub-code byte on.
    void HandleMessage(PayloadReader& r);
    void RunCarts();
    void CollectVisibleCarts(int32_t cameraX, int32_t cameraY, std::vector<CartService::VisibleCart>& out) const;
    // Draws the cart and runs its departure countdown (only carts near the camera count down).
    void DrawCart(int32_t id, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void ClearCarts();
    void RemoveCart(int32_t id);

    int32_t FindCartById(int32_t id) const;
    TMav_Cart* GetCart(int32_t slot) const;
    int32_t SeatOccupant(int32_t slot, int32_t seat) const;
    ByteString PackFellowPassengers() const;

    // ---- placement (also used by the tests) ----
    int32_t StationIndexOf(int32_t stationId) const;  // 1-based, -1 none
    int32_t StationOfPosition(int32_t code, int32_t line) const;
    int32_t PositionOfStation(int32_t stationId, int32_t line, int32_t progress) const;
    int32_t MapEntryIndexAt(int32_t line, int32_t code, int32_t stopNo) const;
    void PlaceByPosition(int32_t slot, int32_t code);
    void ArriveAtStation(int32_t slot, int32_t stationId);
    void PlaceAtMapEntry(int32_t slot);
    void PlaceBySchedule(int32_t line, int32_t slot, int32_t code);
    void PlaceOnLeg(int32_t slot, int32_t code, double distance);
    // Sets a cart up by id (creating it in a free slot); -1 when all slots are taken.
    int32_t SetUpCart(int32_t id);
    // One frame of one cart.
    void MoveCart(TMav_Cart& cart);

    // ---- riding: clicks, the interior view, getting off and the labels ----
    // A left click on the cart in `slot`: the first rule that applies decides.
    void Click(int32_t slot);
    void StartInteriorView(TMav_Cart& cart);
    // Moves the visible passengers of the ridden cart to their interior seats.
    void SeatPassengers();
    void FollowRiddenCart();
    void SetBoatView(int32_t mode);
    void AskLeave();
    void ConfirmLeave(bool ok);
    void SendLeaveRequest(int32_t slot);
    bool PartyHasEscort() const;
    bool HasSeatsForParty(const TMav_Cart& cart) const;
    // The four label lines of a cart (the last empty while it shows no countdown).
    std::array<ByteString, 4> LabelLines(const TMav_Cart& cart) const;
    void DrawLabel(int32_t id, int32_t cameraX, int32_t cameraY);
    // The cart under a map point (its figure's box above the foot point), -1 for none.
    int32_t CartAt(int32_t mapX, int32_t mapY) const;
    // The slot of the cart the own character rides, -1 for none.
    int32_t RiddenSlot() const;
    // The two cart buttons of the interior view (shown, hidden, captioned).
    void ShowCartButtons(bool show);


    int32_t CartCount = 0;
    double PathLength = 0;
    std::array<std::unique_ptr<TMav_Cart>, kSlots> Carts;
    int32_t SavedMapWidth = 0, SavedMapHeight = 0, SavedMaxCameraX = 0, SavedMaxCameraY = 0;
    int32_t SlotTop = 0;
    uint8_t InteriorView = 0;
    uint8_t SceneryMoving = 0;
    int32_t RidePosX = 0, RidePosY = 0;
    uint8_t BoardingPending = 0;

    std::vector<carts::StationRecord> Stations;
    std::vector<carts::RouteRecord> Routes;
    carts::PathSlots Paths = carts::EmptyPathSlots();

private:
    const carts::RouteRecord* RouteOf(int32_t line) const;
    const std::vector<int32_t>* SlotPoints(int32_t line, int32_t slot) const;
    int32_t FindFreeSlot() const;
    void PlaceAtStation(int32_t slot, const carts::StationRecord& record, int32_t k);
    bool ContinueSegment(TMav_Cart& cart);
    void SetNextTarget(TMav_Cart& cart, int32_t point);
    void ReachNode(TMav_Cart& cart);
    bool ReadPassenger(PayloadReader& r, int32_t& id, int32_t& seat) const;
    void SeatPassengers(TMav_Cart& cart, PayloadReader& r, bool entering);
    // Seats one passenger of a cart state or map entry: seat n gets the id; a visible one
    // rides the cart, sits at seat n of the line group's interior and takes its child in tow.
    void SeatListedPassenger(TMav_Cart& cart, int32_t id, int32_t seat);
    void BoardPassengers(TMav_Cart& cart, PayloadReader& r);
    void AlightPassengers(TMav_Cart& cart, int32_t stationId, PayloadReader& r, bool shortForm);
    void PassengersGone(TMav_Cart& cart, PayloadReader& r);
    void ArrivalNote(const TMav_Cart& cart) const;
    int32_t OwnId() const;
};

// The busy action cursor of a rider whose cart stopped at a map edge.
constexpr int32_t kMapEdgeCursor = 55;
// The end of its timed action: the cursor goes back to the arrow and the scene is no
// longer busy.
void RegisterMapEdgeCursorAction();

class InputLayer;
// The input layer that hands map clicks on carts to the cart manager.
InputLayer& CartInputLayer();

// The inside/outside switch of the cart button "切换内外", which a sea battle's start runs
// too: a ride view ends (a boat route's view goes to its mode 2), the cart buttons hide
// and the map's weather starts again.
void SwitchInsideOutside();

// The one manager, created with the world and freed with it (null otherwise).
TMav_CartManager*& CartManager();

// The facing of a step by the vector (dx, dy): 0 up, 1 up-left, 2 left, 3 down-left,
// 4 down, 5 down-right, 6 right, 7 up-right; a zero vector faces 4.
uint8_t FacingOf(int32_t dx, int32_t dy);
// One motion step: the position after `elapsed` ms from (sx, sy) toward (tx, ty) at speed.
void StepToward(int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t speed, uint32_t elapsed, int32_t& x,
                int32_t& y);

}  // namespace qc
