// Gush items: a burst of items flies in arcs from a point of the map, each to its own
// landing place, where it becomes an ordinary ground item. The pool holds the items in
// flight; the map painter draws them among the map objects and moves them on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"

namespace qc {

class Tqo_MapCtrl;
class Tqo_PlainPic;

class TLix_GushItem {
public:
    explicit TLix_GushItem(uint16_t itemId) : ItemId(itemId) {}

    void Launch();
    void Update();
    void Draw(int32_t offsetX, int32_t offsetY, Tqo_PlainPic& target) const;

    int32_t X = 0, Y = 0;
    int32_t Height = 0;  // 0 or negative: drawn this many pixels above the ground point
    int32_t TargetX = 0, TargetY = 0;
    int32_t PrevX = 0, PrevY = 0, PrevHeight = 0;
    int32_t StartX = 0, StartY = 0;
    uint8_t Landed = 0;
    int32_t Distance = 0, Speed = 0, HalfDistance = 0, PeakHeight = 0;
    double ArcFactor = 0;
    long double XAngle = 0, YAngle = 0, Slope = 0, PathAngle = 0;
    // The path's fixed cosines and sine, taken once at launch: every step reads them.
    long double CosX = 1, SinY = 1, CosPath = 0;
    uint32_t LastUpdate = 0, StartTime = 0;
    uint16_t ItemId = 0, ItemValue = 0;
    uint8_t ItemByte = 0;
    uint8_t Active = 1;
};

class TLix_GushItemMrg {
public:
    static constexpr int32_t kPlaces = 2000;
    static constexpr int32_t kMostRecords = 1999;

    // The first idle place from `from` on (-1 when none).
    int32_t FindFree(int32_t from = 0) const;
    int32_t Find(uint16_t itemId, uint16_t value, int32_t targetX, int32_t targetY, uint8_t itemByte) const;
    void Remove(uint16_t itemId, uint16_t value, int32_t targetX, int32_t targetY, uint8_t itemByte);
    void Deactivate(int32_t place);
    void Clear();
    // The payload after the sub-code: kind, origin x and y, then 9-byte records.
    void Launch(const ByteString& payload);
    void AddToDrawList(Tqo_MapCtrl& map, int32_t cameraX, int32_t cameraY, int32_t sceneMode) const;
    // Moves every record on and hands the landed ones to the ground items; frees the
    // pool (this object) when every place was idle at the start of the pass.
    void UpdateAll();

    int32_t Count = 0;
    uint8_t Kind = 0;  // 1: NPC 38708 stands at the origin during the burst
    std::array<std::unique_ptr<TLix_GushItem>, kPlaces> Records;
};

// The pool (null when no burst is in flight).
TLix_GushItemMrg* GushItemPool();
TLix_GushItemMrg& MakeGushItemPool();
void FreeGushItemPool();
// Installs the map painter's links to the pool.
void InstallGushItemLinks();

}  // namespace qc
