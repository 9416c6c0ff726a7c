// Tqo_ManManager: the table of the player characters on or near the screen. Place 0 is
// created first and is the own avatar. Characters are owned by the table; other objects
// refer to them by id (IndexOfId, then GetMan), so a removed character can never be
// reached through a stale reference.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "engine/util/pathfind.h"
#include "world/id_places.h"
#include "world/qo_man.h"

namespace qc {

class Tqo_Mem8bit;
class Tqo_PlainPic;

// The kind value of a light-body art in the martial-arts attribute table, as the world
// reaches it (the martial-arts subsystem installs its form; the null form, a test double,
// answers -1, which gives no range).
class FlightArtKinds {
public:
    virtual ~FlightArtKinds() = default;
    virtual int32_t ArtKind(int32_t artId);
};
FlightArtKinds*& FlightArtKindSource();

// Where a walked leg is reported: the stage controller's walk request (tests install their
// own links to see the legs).
class WalkReportLinks {
public:
    virtual ~WalkReportLinks() = default;
    virtual void ReportWalk(int32_t x, int32_t y);
};
LinksSlot<WalkReportLinks>& WalkReportSlot();

class Tqo_ManManager {
public:
    static constexpr int32_t kCapacity = 2800;

    static constexpr int32_t kReachCols = 45;
    static constexpr int32_t kReachRows = 34;
    static constexpr int32_t kFrontCells = 256;
    static constexpr int32_t kNearbyPlaces = 256;

    int32_t WalkLeg = -1;
    int32_t WalkTargetX = 0, WalkTargetY = 0;
    int32_t WalkOriginX = 0, WalkOriginY = 0;
    // The running plan's turning points (window cells, point 0 the start) and the cell size
    // of the window they were found on.
    std::vector<GridPoint> WalkTurns;
    int32_t WalkCell = 16;
    // A grid plan's waypoints (map pixels), walked in order in scene modes 6 and 8.
    std::vector<GridPoint> WalkWaypoints;
    // What of the own avatar survives a map change (0 = none).
    int32_t SavedStepTime = 0;
    int32_t SavedAuraKind = 0, SavedAuraLength = 0;
    uint32_t SavedAuraStart = 0;
    int32_t SavedCartKind = 0;
    int32_t SavedBodyguard = 0;
    int32_t SavedPetKind = 0;
    // The own avatar's move animation (shown flag, offsets, kind, move id, start, length).
    struct MoveAnimationState {
        uint8_t Shown = 0;
        int32_t X = 0, Y = 0;
        uint8_t Kind = 0;
        int32_t Id = 0;
        uint32_t Start = 0;
        int32_t Length = 0;
    } SavedMoveAnimation;
    // The own avatar's horse, kept by the map-entry handler when the old or the new map is
    // map 8119.
    struct HorseCarryState {
        uint8_t Carry = 0;
        uint8_t Kind = 0;
        ByteString Name;
        int32_t ValueA = 0;
        uint16_t ValueB = 0;
        uint8_t OwnValue = 0;
        uint8_t Riding = 0;
    } HorseCarry;
    int32_t Count = 0;
    int32_t Top = 0;
    int32_t EffectVariant = 0;
    // Id of the own avatar's character (the character in place 0 after creation and after
    // each rebuild); 0 with no own avatar.
    int32_t OwnAvatarId = 0;

    Tqo_ManManager();
    ~Tqo_ManManager();

    int32_t IndexOfId(int32_t id) const;
    Tqo_Man* GetMan(int32_t index) const;
    Tqo_Man* Find(int32_t id) const { return GetMan(IndexOfId(id)); }
    Tqo_Man* OwnAvatar() const { return OwnAvatarId ? Find(OwnAvatarId) : nullptr; }
    // The own avatar's direction while it walks, otherwise -1.
    int32_t GetOwnWalkDirection() const;

    // The place of the character with `id`, created (with its player record) when there is
    // none; -1 (one log line) when all places are taken.
    int32_t AddMan(int32_t id);
    void RemoveMan(int32_t id);

    // Before a new map is built: keeps what of the own avatar survives the change, then
    // frees every character and forgets the own avatar.
    void ClearForMapChange();
    // After it: the own character's avatar again in place 0 at (x, y), with what was kept.
    void RecreateOwnAvatar(int32_t x, int32_t y);

    // The per-frame update of every character; an error of one character is logged and
    // the next one is updated. Then the own avatar's walk plan goes on.
    void RunFrames();

    // ---- own-avatar walk planning (qo_manmanager_walk.cpp) ----
    // Click planners on the camera's window of cells: the tile map (scene mode 0) and the
    // scene map (mode 1); (x, y) is the clicked map pixel.
    void PlanWalkTileCamera(int32_t x, int32_t y);
    void PlanWalkSceneCamera(int32_t x, int32_t y);
    // Planners for a party follower's step, on a window centred on start and target.
    void PlanWalkTileCentred(int32_t x, int32_t y);
    void PlanWalkSceneCentred(int32_t x, int32_t y);
    // The own ship's deck and the headquarters and house grids.
    void PlanSail(int32_t x, int32_t y);
    void PlanWalkGrid(int32_t x, int32_t y);
    void PlanWalkGridFollow(int32_t x, int32_t y);
    // Once the own avatar stands again, the next leg of the running plan.
    void FollowWalkPlan();

    // Hands the characters on the own avatar's map inside the view (and their followers)
    // to the map camera's draw list.
    void AddVisibleToDrawList(int32_t cameraX, int32_t cameraY);
    // On the own ship's deck: the crew standing on it (by their drawn deck points, in the
    // scene-map view) and the children that follow them.
    void AddShipCrewToDrawList(int32_t cameraX, int32_t cameraY);
    // In the ride view: the passengers of the own cart (a cart with its own view, ids up to
    // 500, by screen points) and the children with them.
    void AddCartMembersToDrawList(int32_t cameraX, int32_t cameraY);
    // The ids of the characters near the own avatar, at most 250 (scene modes 2, 3, 5) or
    // 251 (from the camera's draw list); `ids` has 256 places.
    void CollectNearbyIds(uint8_t& count, std::array<int32_t, kNearbyPlaces>& ids) const;

    // Whether the own avatar can walk to the character (a two-front search on a 45 x 34
    // cell window of the ground).
    bool CanReach(int32_t id) const;
    bool CanReachMan(const Tqo_Man& man) const;

    // ---- character effects and flight (man_effects.cpp) ----
    // Animation counters the character painter reads, stepped by RunFrames.
    int32_t EffectFrame = 0, TitleFrameB1 = 0, TitleFrameB2 = 0, TitleFrameB3 = 0, RankFrame = 1, BlinkFrame = 0;
    uint32_t EffectFrameTick = 0, TitleFrameTick = 0, RankFrameTick = 0, BlinkFrameTick = 0;
    void AdvanceEffectCounters();
    // The shared effect pictures, loaded from their archives on first use (an entry that
    // is missing leaves an empty picture): hit effect B places 1-4, hit effect A places 5-6,
    // the flight hearts (upper, lower), the title effect and the flight range's tile.
    std::array<std::unique_ptr<Tqo_Mem8bit>, 7> EffectPictures{};
    std::array<std::unique_ptr<Tqo_Mem8bit>, 2> HeartPictures{};
    std::unique_ptr<Tqo_Mem8bit> TitlePicture;
    std::unique_ptr<Tqo_PlainPic> FlightTile;
    // The own character is choosing a flight target; the range in tile cells (0 = not yet
    // computed).
    uint8_t FlightMode = 0;
    uint8_t FlightRange = 0;

    // Timed effects on a character (by place or id; a place without a character is left).
    void StartHitEffectA(int32_t place);
    void StartHitEffectB(int32_t place);
    void StartTitleEffect(int32_t id);
    void StopTitleEffect(int32_t place);
    // The range of a light-body art of `kind` at `level` (0 below the kind's first row).
    static uint8_t FlightRangeFor(int32_t kind, int32_t level);
    // The own character's range from its selected light-body art; 0 adds "轻功等级不足".
    uint8_t FlightRangeFromArt();
    // The own avatar's range as the tinted cells around it (first use computes it).
    void DrawFlightRange(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // The clicked map point as the flight's target while FlightMode is set.
    void FlightJump(int32_t x, int32_t y);
    void StartFlight(int32_t place);
    void StopFlight(int32_t place);
    void StartCoupleFlight(int32_t idA, int32_t idB);
    void EndCoupleFlight(int32_t idA, int32_t idB);
    // Eight points of a circle of radius r on the map's tilted plane around (cx, cy).
    static std::array<Tqo_Man::RingPoint, 8> ComputeRing(int32_t cx, int32_t cy, int32_t r);
    // The picture of an effect, loaded on first use (null when the archive lacks it).
    const Tqo_Mem8bit* EffectPicture(int32_t place);
    const Tqo_Mem8bit* HeartPicture(int32_t place);
    const Tqo_Mem8bit* TitleEffectPicture();
    // The overlays of the titled characters, loaded on first use as the effect pictures
    // are: the rank glow ("kings" of the king archive on the tile map, "king" on the scene
    // maps), the title animations of the three title places (entries "3", "2", "1" of the
    // tenth archive on the tile map, "6", "5", "4" on the scene maps) and the event emblems
    // of marks 4 to 10 (the seven flash pictures of the third martial-arts archive).
    std::array<std::unique_ptr<Tqo_Mem8bit>, 2> KingPictures{};
    std::array<std::unique_ptr<Tqo_Mem8bit>, 6> TenthPictures{};
    std::array<std::unique_ptr<Tqo_Mem8bit>, 7> EmblemPictures{};
    const Tqo_Mem8bit* RankGlowPicture(bool sceneMap);
    // Title place 1 to 3.
    const Tqo_Mem8bit* TitleAnimationPicture(int32_t place, bool sceneMap);
    // Event mark 4 to 10.
    const Tqo_Mem8bit* EventEmblemPicture(int32_t mark);

private:
    struct WalkWindow {
        int32_t cell, cols, rows;
    };
    void PlanOnCells(int32_t x, int32_t y, const WalkWindow& window, bool centred, bool itemNpcCells);
    void WalkLegTo(Tqo_Man& own, int32_t x, int32_t y, bool mayLeadGroup);
    // The plan being followed walks the own ship's deck (set by PlanSail, cleared by the
    // other planners).
    bool walkOnDeck_ = false;
    void ReportWalk(int32_t x, int32_t y);

    bool Reach(const Tqo_Man& target, int32_t shift) const;

    std::array<std::unique_ptr<Tqo_Man>, kCapacity> men_{};
    // The places of the characters by id (a character's id is set once, when it is added).
    IdPlaces<int32_t> places_;
    bool fullLogged_ = false;
    Tqo_FindPath walkFinder_;
    Tqo_FindDiamondPath gridFinder_;
};

// The one table of visible characters; exists during the game stage only (null otherwise).
Tqo_ManManager*& ManManager();

}  // namespace qc
