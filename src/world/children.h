// Players' children on the map. TMav_KidManager remembers every child the server told us
// about (shown or not); TMav_ChildManager is the table of the child companions shown on the
// map and the keeper of the own child's record, bags, work skill and path; TMav_ChildMan is
// one child companion: it follows its parent, works a plot, or wanders a city route.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "world/leap_arc.h"
#include "engine/util/pathfind.h"
#include "ui/qo_element.h"
#include "world/child_routes.h"

namespace qc {

class Tqo_PlainPic;
class Tqo_Mem8bit;
class ByteReader;

constexpr int32_t kChildIdOffset = 30000000;
constexpr int32_t kChildPlaces = 2800;

// One child on the map as the server describes it (39 bytes).
struct ChildMapEntry {
    static constexpr size_t kSize = 39;
    int32_t Id = 0;
    uint8_t Figure = 0, Face = 0;
    std::array<int16_t, 3> Worn{};
    ByteString Name;
    uint8_t State = 0;
    uint16_t WorkItem = 0;
    uint8_t WorkPlot = 0;
    uint16_t X = 0, Y = 0;
    uint16_t NpcId = 0;
    // Reads one entry; a short entry raises a read error.
    static ChildMapEntry Read(ByteReader& r);
};

// One entry of the kid list (35 bytes).
struct KidListEntry {
    static constexpr size_t kSize = 35;
    int32_t Id = 0;
    uint8_t Figure = 0, Face = 0;
    std::array<int16_t, 3> Worn{};
    ByteString Name;
    uint8_t State = 0;
    uint16_t RouteCode = 0;
    uint8_t Progress = 0;
    uint16_t NpcSprite = 0;
    static KidListEntry Read(ByteReader& r);
};

struct KidRecord {
    int32_t Id = 0;
    uint8_t Figure = 0, Face = 0;
    std::array<int16_t, 3> Worn{};
    ByteString Name;
    uint8_t State = 0;
    int16_t WorkItem = 0, X = 0, Y = 0;
    uint16_t RouteCode = 0;
    uint8_t Progress = 0, WorkPlot = 0;
    uint32_t Stamp = 0;
    int16_t NpcSprite = 0;
};

struct WornItem {
    int16_t Id = 0, Value = 0;
    uint8_t Byte = 0;
};

struct CarriedEntry {
    int16_t Id = 0, Value = 0;
    uint8_t Use = 0, Mark = 0;
    bool operator==(const CarriedEntry&) const = default;
};

// A world object the mouse can rest on (the figure composer reports it hovered).
class TMav_ChildMan : public Tqo_Element {
public:
    TMav_ChildMan() = default;
    // Makes the menu handler forget the child when it goes.
    ~TMav_ChildMan() override;
    TMav_ChildMan(const TMav_ChildMan&) = delete;
    TMav_ChildMan& operator=(const TMav_ChildMan&) = delete;

    int32_t Id = 0;
    uint16_t MapId = 0;
    int32_t X = 0, Y = 0;
    int32_t StartX = 0, StartY = 0, TargetX = 0, TargetY = 0;
    uint32_t WalkStart = 0;
    int32_t Speed = 260;
    uint8_t Motion = 0, Direction = 0;  // 0 idle, 1 walking, 4 jumping
    // The running jump's arc (ground-plane start, velocities, the time it shows walking).
    LeapArc Jump{};
    uint8_t Frame = 0, FrameCount = 8;
    int16_t FrameTime = 100;
    int32_t WalkFrameTime = 100;
    uint32_t FrameTick = 0;
    uint8_t Visible = 1;
    ByteString Name;
    uint8_t Face = 0, Figure = 0, Extra = 0;
    std::array<WornItem, 3> Worn{};
    uint8_t State = 0;
    RouteRecord Route;
    int8_t Waypoint = 0;
    uint8_t SpotRow = 255;
    uint32_t IdleReportTick = 0;
    int32_t DeckX = 0, DeckY = 0;
    int32_t RidingCart = 0, OnShip = 0;
    uint8_t Working = 0;
    uint32_t WorkTick = 0;
    uint8_t WorkCount = 0, Plot = 0;
    int16_t SeedItem = 0;
    uint8_t FadeFlags = 0, FadeStep = 0, Fade = 0, FadeInterval = 100, FadeKind = 0;
    uint32_t SpinTick = 0, FadeTick = 0;
    uint8_t NpcFigure = 0;
    uint16_t NpcSprite = 0;
    uint32_t IconTick = 0;
    int32_t IconFrame = 0;

    int32_t GetX() const { return X; }
    int32_t GetY() const { return Y; }
    void SetName(const ByteString& name);
    bool IsOwnChild() const;
    bool Fading() const { return (FadeFlags & 2) != 0; }

    void SetMotion(uint8_t motion, uint8_t frame, uint8_t frameCount, int16_t frameTime);
    void ApplyMapEntry(const ChildMapEntry& e);
    void PlaceAt(int32_t x, int32_t y, uint8_t direction);
    void WalkTo(int32_t x, int32_t y);
    void WalkOnDeckTo(int32_t x, int32_t y);
    void JumpTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

    // Wandering along Route or along the spot list SpotRow.
    void ResumeRouteAt(int32_t n);
    void WalkToRouteStart(uint16_t map);
    void StartRouteAtHome();
    void EnterSpot();
    void WalkToSpot();
    // Answers false when the child left the table (it must not be touched again).
    bool NextWaypoint();

    void StartFarmWork();
    void FarmWorkTick();

    // One frame; false when the child removed itself from the table.
    bool Update();
    void UpdateOnDeck();
    bool StepFade();
    void Draw(int32_t camX, int32_t camY, Tqo_PlainPic& target);
    void DrawOnMap(int32_t camX, int32_t camY, Tqo_PlainPic& target);
    void DrawOnDeck(int32_t camX, int32_t camY, Tqo_PlainPic& target);
    // The figure of the NPC the child wears (NpcSprite), full or three-quarter size.
    void DrawNpcFigure(bool small, int32_t sx, int32_t sy, int32_t action, int32_t transform, Tqo_PlainPic& target);
    void DrawFade(int32_t camX, int32_t camY, Tqo_PlainPic& target);
    void DrawWorkIcon(int32_t camX, int32_t camY, platform::Surface& target);
    // The hovered child's name (the scene's hover overlay).
    void DrawHoveredName(int32_t camX, int32_t camY, platform::Surface& target);
    void DrawName(int32_t camX, int32_t camY, platform::Surface& target);
    void DrawNameInCartView(int32_t camX, int32_t camY, platform::Surface& target);
    // A left press on the child: the own child opens its command menu.
    void Click();
    // How a child wearing an NPC's figure is drawn for an action: with its own figure, with
    // the NPC's number as a player figure code, or with the NPC's sprite (and the action
    // that sprite takes).
    struct NpcFigureChoice {
        bool OwnFigure = false, NpcSprite = false;
        int32_t Action = 0;
    };
    static NpcFigureChoice ChooseNpcFigure(int32_t action, uint16_t sprite);

private:
    void StepFrame(bool onDeck);
    // The walk model; answers true on arrival.
    bool StepWalk(int32_t& x, int32_t& y);
    void StartWalk();
    const CitySpot& Spot(int32_t n) const;
};

class TMav_ChildManager {
public:
    TMav_ChildManager();
    ~TMav_ChildManager();

    // ---- the table ----
    int32_t Top = 0;
    TMav_ChildMan* OwnChild = nullptr;
    int32_t IndexOfId(int32_t id) const;
    TMav_ChildMan* GetChild(int32_t place) const;
    TMav_ChildMan* Find(int32_t id) const { return GetChild(IndexOfId(id)); }
    // The child in the table that `object` is, by address only (null when none).
    TMav_ChildMan* FindObject(const Tqo_Element* object) const;
    int32_t FindFreePlace() const;
    // The place of the child with the id, made when absent; -1 when the table is full.
    int32_t EnsureChild(int32_t id);
    void RemoveChild(int32_t id);
    void ClearForeign();
    int32_t Count() const;

    void ApplyMapEntry(const ChildMapEntry& e);
    void ApplyMapList(ByteReader& r);
    void ApplyOwnChild(ByteReader& r);
    void RenameChild(int32_t id, const ByteString& name);
    void AddVisibleToDrawList(int32_t camX, int32_t camY);
    void UpdateAll();
    void SetSpeed(int32_t parentId, int32_t speed);
    void Place(int32_t childId, int32_t x, int32_t y, uint8_t direction);
    int32_t PlaceNextToParent(int32_t childId, int32_t place);
    void RideCart(int32_t parentPlace, int32_t value);
    void SetOnShip(int32_t parentId, int32_t value);
    void SetDeckPosition(int32_t parentId, int32_t x, int32_t y);
    // A crew member moved on the deck: mode 1 walks its child on the deck to a free spot
    // beside (x, y) facing `direction`; any other mode puts the child's deck point at (x, y).
    void MoveOnDeck(int32_t mode, int32_t parentId, int32_t x, int32_t y, uint8_t direction);
    // The deck's draw list: the crew member's child at its deck point while it follows its
    // parent; -1 when the parent has no child here.
    int32_t AddToDrawListOf(int32_t parentId);
    void JumpChild(int32_t parentId, int32_t x, int32_t y);
    void StartFade(int32_t place, uint8_t kind);
    static void SetRouteHomeMap();
    static uint16_t RouteHomeMapOf(int32_t mapId);
    void DrawChild(int32_t id, int32_t camX, int32_t camY, Tqo_PlainPic& target);
    // The fade's two pictures, loaded by the first fade (null while missing).
    std::unique_ptr<Tqo_Mem8bit> FadeSwirl, FadeWind;
    void LoadFadePictures();

    // ---- the own child's record values ----
    uint16_t ValueA = 0;
    int32_t ValueB = 0, ValueC = 0, FirstParent = 0, SecondParent = 0, Keeper = 0, ValueF = 0, BirthDate = 0;
    uint8_t ValueD = 0;
    ByteString BlockE, FirstParentName, SecondParentName;

    // ---- bags, equipment and work ----
    static constexpr int32_t kBagSize = 310;
    uint8_t WorkSkill = 0;
    std::array<std::array<CarriedEntry, kBagSize>, 4> Bags{};
    std::array<uint16_t, 3> RouteCodes{};
    uint8_t RouteCounter = 0;
    std::array<WornItem, 10> Equipment{};  // places 1-9
    ByteString Settings, KeptResources1, KeptResources2;
    uint8_t KeepResources = 0, SecondSwitch = 0;
    int32_t RefillThreshold = 0;

    static int32_t BagOfItem(uint16_t id);  // 0-3, -1 none
    void ClearBags();
    // In each bag the occupied entries move to the front in their order; the rest is empty.
    void CompactBags();
    void LoadCarriedItems(ByteReader& r, int32_t count);
    void AddCarriedItem(int16_t id, int16_t value, uint8_t use);
    void RemoveCarriedItem(int32_t mode, int16_t id, uint8_t use, int16_t value);
    // The server's counted items (191/74): entries of (uint16 id, uint16 count), each item
    // added count times with its kind's full item byte.
    void AddCarriedItemsCounted(const ByteString& records);
    // The server's taken items (191/75): entries of (uint16 id, uint16 value, byte), each
    // removed as a marked entry (mode 2).
    void RemoveCarriedItems(const ByteString& records);
    int32_t LowestUseEntry(int32_t bag, int16_t id) const;
    int32_t CountCarriedItem(int16_t id, uint8_t use) const;
    int32_t CountCarried(int32_t mode, int16_t id, uint8_t use, int16_t value) const;
    int32_t GetCarriedWeight() const;
    int32_t GetCarriedCount() const;
    static bool IsToolItem(int16_t id);
    int32_t FindToolForSkill() const;
    bool InWorkReach(int32_t screenX, int32_t screenY, int32_t item) const;
    // The child-work pick on the map at the screen point; true when a request went out.
    bool StartWork(int32_t mouseX, int32_t mouseY);
    bool RefillInternalForce(int32_t attribute, int64_t current, int64_t threshold);

    // ---- the own child's walk orders ----
    int32_t PathStep = -1, PathTargetX = 0, PathTargetY = 0, PathOriginCol = 0, PathOriginRow = 0;
    // The cells of the path being followed: its turning cells on square cells (PathCell
    // pixels wide, 16 on the tile map, 20 on a deck), or the waypoints on a diamond grid.
    int32_t PathCell = 16;
    std::vector<GridPoint> PathCells;
    std::vector<GridPoint> PathPoints;
    void FollowOwn(int32_t x, int32_t y, uint8_t direction);
    void FollowOnScene(int32_t x, int32_t y, uint8_t direction);
    void WalkOwnStraight(int32_t x, int32_t y, uint8_t direction);
    void WalkOwnPathTile(int32_t x, int32_t y, uint8_t direction);
    void WalkOwnPathGrid(int32_t x, int32_t y, uint8_t direction);
    void WalkOwnOnTileMap(int32_t x, int32_t y);
    void WalkOwnOnDeck(int32_t x, int32_t y);
    void WalkOwnOnGrid(int32_t x, int32_t y);
    bool IsBlockedByItemNpc(int32_t col, int32_t row) const;
    // The own child's next path step once it stands (the third step of UpdateAll).
    void FollowPath();

private:
    // The square-cell order of the tile map or (deck) of the ship's deck.
    void WalkOwnOnCells(int32_t x, int32_t y, bool deck);

    std::array<std::unique_ptr<TMav_ChildMan>, kChildPlaces> children_;
    Tqo_FindPath pathFinder_;
    Tqo_FindDiamondPath gridFinder_;
};

class TMav_KidManager {
public:
    TMav_KidManager();
    int32_t Top = 0;
    std::array<KidRecord, kChildPlaces> Records{};

    int32_t IndexOfId(int32_t id) const;
    int32_t StoreListEntry(const KidListEntry& e);
    int32_t StoreMapEntry(const ChildMapEntry& e);
    int32_t GetMapEntry(int32_t id, ChildMapEntry& e) const;
    void RemoveKid(int32_t id);
    void SetKidState(int32_t id, uint8_t state);
    bool SpotListOnCurrentMap(int32_t row) const;
    void ApplyKidList(ByteReader& r);
    void ShowFollowingChild(int32_t playerId, int32_t place);
    void PlaceWanderersOnEntry();
    void PlaceWanderer(int32_t place, int32_t city);
    void RestartWander(int32_t childPlace, int32_t city, uint16_t routeCode);
    void ChangeRoute(int32_t id, uint16_t routeCode);
    void ExpireWanderers();

    // The spot-list row of a city code (13 -> 1 ...), -1 for a city without one.
    static int32_t SpotRowOfCity(int32_t city);
    static bool IsSpotLine(uint16_t code);

private:
    int32_t PlaceFor(int32_t id);
};

// A left press on a world object: true when it is a child of the table (then clicked).
bool PressChild(Tqo_Element* hovered);

// The single instances of the game stage (null outside it).
TMav_ChildManager*& ChildManager();
TMav_KidManager*& KidManager();
// Creates (and frees) the two managers and the routes with the world.
void CreateChildWorld();
void FreeChildWorld();
// The child home map the wandering routes start from (0 = not chosen yet).
uint16_t& ChildHomeMap();

}  // namespace qc
