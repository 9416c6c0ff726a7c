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
#include "engine/util/pathfind.h"
#include "world/qo_man.h"

namespace qc {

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
    // Where a walked leg is reported; empty: the stage controller's walk request.
    std::function<void(int32_t x, int32_t y)> WalkReport;
    // What of the own avatar survives a map change (0 = none).
    int32_t SavedStepTime = 0;
    int32_t SavedAuraKind = 0, SavedAuraLength = 0;
    uint32_t SavedAuraStart = 0;
    int32_t SavedCartKind = 0;
    int32_t SavedBodyguard = 0;
    int32_t SavedPetKind = 0;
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
    // The ids of the characters near the own avatar, at most 250 (scene modes 2, 3, 5) or
    // 251 (from the camera's draw list); `ids` has 256 places.
    void CollectNearbyIds(uint8_t& count, std::array<int32_t, kNearbyPlaces>& ids) const;

    // Whether the own avatar can walk to the character (a two-front search on a 45 x 34
    // cell window of the ground).
    bool CanReach(int32_t id) const;
    bool CanReachMan(const Tqo_Man& man) const;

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
    // The grid plan's pieces: whether the straight line between two map points is free
    // at 6-pixel steps, the smoothed waypoints of a found path, and the farthest free
    // point toward the target when no path was found.
    bool GridLineClear(bool house, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void SmoothGridPath(bool house, const Tqo_Man& own, int32_t x, int32_t y, GridPoint origin);
    void StraightGridPath(bool house, const Tqo_Man& own, int32_t x, int32_t y);

    bool Reach(const Tqo_Man& target, int32_t shift) const;

    std::array<std::unique_ptr<Tqo_Man>, kCapacity> men_{};
    bool fullLogged_ = false;
    Tqo_FindPath walkFinder_;
    Tqo_FindDiamondPath gridFinder_;
};

// The one table of visible characters; exists during the game stage only (null otherwise).
Tqo_ManManager*& ManManager();

}  // namespace qc
