// Tqo_MapCtrl: the map camera. It keeps the top-left corner of the 800 x 600 view over the
// current map; every part that draws on the map converts map points with it (screen x =
// map x - CameraLeft, screen y = map y - CameraTop). Every frame it builds the draw list of
// what stands on the map, sorted by foot point (y, then x).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"

#include "world/fire_particle.h"

namespace qc {

class Tqo_PlainPic;
namespace platform {
class Surface;
}

// What a draw entry shows. World objects are named by the id of the character they belong
// to (a character, or one of its followers), never by pointer: an entry can never reach a
// character that left the view.
enum class DrawObjectKind : uint8_t {
    Element, Man, EscortCart, Bodyguard, ThirdFollower, FourthFollower, Pet, Horse,
    Cart,  // a scheduled cart or boat, named by its cart id
    Ship,        // a ship of the sea, named by its slot in the ship manager
    GroundItem,  // an item on the ground, named by its place in the ground-item table
    Remains,     // remains, named by their place in the remains table
    Npc,         // an NPC, named by its place in the NPC table (and its NPC id)
    Child,       // a child companion, named by its child id
    Hunter,      // a wandering actor, named by its place in the actor table (and its NPC id)
    WorldObject,  // a world object (campfire, stall sign ...), named by its slot in the world-object table
    Feature       // an object a feature hangs over the map (a riddle lantern), named by its number
};

struct DrawEntry {
    int32_t X = 0, Y = 0;
    DrawObjectKind Kind = DrawObjectKind::Element;
    int32_t Id = 0;     // the character's id (world objects)
    int32_t Value = 0;  // the ground's element number (map elements); 0 for world objects
};

class Tqo_MapCtrl {
public:
    Tqo_MapCtrl();

    // ---- fireworks and the wedding decoration (map_fireworks.cpp) ----
    // Up to 100 bursts of particles stand at map points; a show launches bursts at five
    // fixed screen points while its counter runs. A burst lives 99 frames.
    static constexpr int32_t kBurstPlaces = 100;
    struct FireBurst {
        int8_t Spread = 0;
        uint8_t Fixed = 5;
        uint8_t Kind = 0;  // 0 free, 1-5 a running burst
        uint16_t ParticleCount = 0;
        std::vector<TMav_Fire> Particles;
    };
    std::array<FireBurst, kBurstPlaces> Bursts{};
    std::array<int16_t, kBurstPlaces> BurstAges{};  // 0 idle, 1-99 running, 100 ends
    uint32_t LastShowTick = 0;
    int32_t DecorationPicture1 = -1, DecorationPicture2 = -1;
    struct DecorationPoint {
        int32_t X = 0, Y = 0;
    };
    // Phase A: five pairs; phase B: one pair; phase C: three pairs (picture 1, picture 2).
    std::array<DecorationPoint, 5> PhaseA1{}, PhaseA2{};
    DecorationPoint PhaseB1{}, PhaseB2{};
    std::array<DecorationPoint, 3> PhaseC1{}, PhaseC2{};
    // The 100 ms frame timer of the decoration pictures, on the game tick.
    uint32_t DecorationTimerTick = 0;
    uint8_t DecorationPhaseB = 0, DecorationPhaseC = 0;
    uint8_t FireworksActive = 0;
    uint8_t WeddingFirstBurst = 0;
    // Show progress 0-75; 65 and 70 give short shows; 1000 a single burst without a show.
    int16_t ShowCounter = 0;
    uint8_t WeddingDecorationOn = 0;
    int32_t DecorationFrameLeft = 0, DecorationFrameRight = 36;
    int32_t DecorationFrameNumber = 0;
    uint8_t ShowStyle = 0;  // 0 mixed; 1, 2, 3 styled
    // How many times the wedding text was launched (the decoration launches it once a run).
    int32_t WeddingTextLaunches = 0;

    // One burst at screen point (x, y) of kind 1-5 whose sparks fly in style 1-5; dropped
    // when all 100 places run. It is only animated while FireworksActive is set and
    // ShowCounter > 0.
    void LaunchFireworks(int32_t x, int32_t y, uint8_t kind, uint8_t style);
    // The per-frame burst update (run by FollowPoint).
    void UpdateFireworks();
    void LaunchShowBurst();
    void LaunchStyledShowBurst();
    // The overlay pass's firework step: one show burst while the show runs, then the bursts.
    void RunFireworkShow(platform::Surface& target);
    void DrawFireworks(platform::Surface& target);
    void DrawWeddingDecoration(platform::Surface& target);
    void ResetWeddingDecoration();
    void LaunchWeddingText();
    // Whether any burst place holds a running burst.
    bool AnyBurstRunning() const;
    // ---- free-cell search and short paths (free_cells.cpp) ----
    // Followers, team members and wandering NPCs are sent to computed places that may lie
    // on a wall, on water or on another character; these move such a place to a free cell
    // near it. The grid is scratch state, rebuilt for each placement.
    static constexpr int32_t kGridSide = 101;
    static constexpr int16_t kCellFree = 0, kCellGround = -1, kCellTarget = -2, kCellReserved = -3;
    // The last ring search: the free cell relative to the grid origin, and 1 when found.
    int32_t FoundColumn = 0, FoundRow = 0;
    std::array<std::array<int32_t, 2>, 400> RingCells{};
    int32_t FoundCount = 0;
    // Absolute cell of grid cell (0, 0).
    int32_t OriginColumn = 0, OriginRow = 0;
    // [column offset][row offset]: 0 free, -1 ground, -2 another character's walk target,
    // -3 reserved by a place given out in this step.
    std::array<std::array<int16_t, kGridSide>, kGridSide> Grid{};

    // The cell size of the scene mode's grid: 16 (tile map), 20 (scene map), else 0.
    static int32_t FreeCellSize(int32_t sceneMode);
    void BuildGridAt(int32_t originColumn, int32_t originRow);
    void BuildGridAroundOwnAvatar();
    void SearchRing(int32_t column, int32_t row, int32_t radius);
    // Moves (x, y) to the first free cell of the nearest ring that has one (the place's own
    // cell is not tested); false, unchanged, when no ring up to `rings` has one. Other
    // scene modes than 0 and 1 keep the place and answer true.
    bool SnapToFreeCell(uint16_t& x, uint16_t& y, int32_t rings);
    bool SnapPetToFreeCell(uint16_t& x, uint16_t& y, int32_t rings) { return SnapToFreeCell(x, y, rings); }
    // A team member's place on the grid built around the own avatar: kept when its cell is
    // free, else moved to a free ring cell; the cell is then reserved. A place off the grid
    // stays where it is and reserves nothing.
    bool PlaceInFormation(uint16_t& x, uint16_t& y, int32_t rings);
    // On the headquarters and house grids: keeps a place the leader reaches within a 6 x 6
    // window, else moves it to the reachable cell nearest to it.
    bool SnapToReachableCell(uint16_t& x, uint16_t& y, int32_t leaderX, int32_t leaderY);
    // On the headquarters and house grids: whether a walk between the cells (firstU,
    // firstV) and (secondU, secondV) exists inside a 28 x 28 window.
    bool CanWalkBetween(int32_t firstV, int32_t firstU, int32_t secondV, int32_t secondU);
    // On the tile map: moves a point off a blocked 16-pixel sub-cell to the centre of the
    // first free one of 28 neighbours.
    void SnapToFreeSubCell(int32_t& x, int32_t& y);
    // On the house and headquarters grids: a point on a blocked cell moves to the nearest
    // free one of its eight neighbour cells; unchanged otherwise.
    void SnapToFreeNeighbourOnBuildMap(int32_t& x, int32_t& y);

    static constexpr int32_t kViewWidth = 800;
    static constexpr int32_t kViewHeight = 600;
    static constexpr int32_t kDrawCapacity = 2000;
    // The x of a scene-map element: it sorts after every figure on the same line.
    static constexpr int32_t kElementX = 65535;

    int32_t MinLeft = 0, MinTop = 0;
    int32_t CameraLeft = 0, CameraTop = 0;
    int32_t MapWidth = 0, MapHeight = 0;
    int32_t MaxLeft = 0, MaxTop = 0;
    int32_t DrawCount = 0;
    std::array<DrawEntry, kDrawCapacity> DrawEntries{};
    int32_t ScrollDirection = 0;
    // The followed point (SetCameraPosition, FollowPoint).
    int32_t FollowX = 0, FollowY = 0;
    // What FollowPoint reads of the rest of the client, set by the scene controller before
    // each step: the per-role camera-lead option (89) and the mouse point in screen pixels.
    bool LeadOption = false;
    int32_t MouseX = 400, MouseY = 300;

    void SetMapSize(int32_t width, int32_t height) {
        MapWidth = width;
        MapHeight = height;
    }
    // Puts the map point in the middle of the view, within the map; a map narrower (lower)
    // than the view is centred in it.
    void CenterOn(int32_t x, int32_t y);
    void SetCameraPosition(int32_t x, int32_t y) {
        FollowX = x;
        FollowY = y;
    }
    // The per-frame camera step toward the followed point (x, y).
    void FollowPoint(int32_t x, int32_t y);

    // Empties the frame's draw list.
    void ClearDrawList() {
        DrawCount = 0;
        overflowLogged_ = false;
    }
    // Adds one entry to the frame's list. Past 2,000 entries the rest of the frame's
    // entries are dropped (one log line per frame); the frame is still drawn.
    void AddToDrawList(DrawObjectKind kind, int32_t id, int32_t value, int32_t x, int32_t y);
    // Whether a map character standing at (x, y) is near enough to the view to be listed
    // for drawing in list mode 0 (the view with a margin for figures and names) or 1 (a
    // wider one); other modes list none.
    bool InDrawBox(int32_t mode, int32_t x, int32_t y) const;
    // Puts the frame's entries in depth order: by y, then x; entries with equal keys keep
    // the order they were added in. DrawMapObjects sorts once after every manager added.
    void SortDrawList();

    // Builds the frame's draw list (the characters in view) and draws it onto `target`.
    void DrawMapObjects(Tqo_PlainPic& target);
    // True while the tile map gives way to the ride view: the own character rides a
    // scheduled cart or boat whose inside it looks at (the map's ground is not drawn).
    static bool RideSceneShown();
    // The second pass over the frame's list, above every figure: state icons, then what
    // the speech, emote and name-label units add.
    void DrawOverlays(platform::Surface& target);
    // The last pass: every character's clash mark.
    void DrawHeadEffects(platform::Surface& target);

private:
    void StepDecorationFrame();
    void DrawDecorationPicture(platform::Surface& target, int32_t picture, int32_t x, int32_t y);
    // The list part of DrawOverlays (icons, speech, emotes, names).
    void DrawListOverlays(platform::Surface& target);
    // A remains entry of the list, drawn where it stands or, with option 65, over all.
    void DrawRemainsEntry(const DrawEntry& e, int32_t mode, Tqo_PlainPic& target);
    bool overflowLogged_ = false;
    bool skipOwnAvatar_ = false;  // BuildGridAroundOwnAvatar leaves the own avatar unmarked
};

// The ground under the figures as the painter reaches it: painted first, its standing
// objects joining the draw list as Element entries, its upper objects drawn last.
class MapGroundLayer {
public:
    virtual ~MapGroundLayer() = default;
    virtual void DrawGround(Tqo_MapCtrl& camera, Tqo_PlainPic& target) = 0;
    virtual void DrawElement(Tqo_MapCtrl& camera, int32_t value, Tqo_PlainPic& target) = 0;
    virtual void DrawOverFigures(Tqo_MapCtrl& camera, Tqo_PlainPic& target) = 0;
};

// The text fireworks as the wedding decoration reaches them (the scene keeps the program's
// table of text fireworks and installs its form; the null form logs that it is missing).
class MapTextFireworks {
public:
    virtual ~MapTextFireworks() = default;
    // `bursts` bursts around map point (burstX, burstY), then `text` as a text firework of
    // size 1 at map point (x, y) in the first free slot; nothing when all slots burn.
    virtual void LaunchText(int32_t burstX, int32_t burstY, int32_t bursts, int32_t x, int32_t y, const ByteString& text);
};
MapTextFireworks*& TextFireworksLink();

// The tile-map ground in scene mode 0 (installed by the scene; null when there is none).
MapGroundLayer*& TileGround();

// The one map camera; exists during the game stage only (null otherwise).
Tqo_MapCtrl*& MapCtrl();

// Objects a feature hangs over the map (the riddle lanterns), installed as one links
// object by the feature's module: the visible ones join the frame's draw list (camera
// origin given), each entry is drawn among the figures, and their texts go above them.
// The defaults hang nothing: a map without such objects is complete, not a gap.
class MapFeatureLinks {
public:
    virtual ~MapFeatureLinks() = default;
    virtual void AddToDrawList(Tqo_MapCtrl& map, int32_t cameraLeft, int32_t cameraTop) {}
    virtual void DrawEntry(int32_t value, int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) {}
    virtual void DrawOverlay(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) {}
};
LinksSlot<MapFeatureLinks>& MapFeatureSlot();

// A random spot within `radius` of home on both axes (clamped at the map's edge, moved
// onto the even cell lattice), snapped to a free cell when a map is shown: where wandering
// NPCs and actors stroll next.
void PickWanderSpot(int32_t homeX, int32_t homeY, int32_t radius, uint16_t& x, uint16_t& y);

}  // namespace qc
