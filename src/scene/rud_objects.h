// Map objects: up to 3,200 per map (invisible areas that run events when the own avatar
// stands in them, encounter areas, NPC and hunter places), read from "pic\NpcMrg3.mrg" /
// "pic\NpcMrg2.mrg" on every map change, followed by the map's event package.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_MrgFile;
class TRud_EventPack;

struct TRud_Object {
    int32_t X = 0, Y = 0;
    uint8_t Mode = 1;
    int32_t Id = -1;  // -1: a free slot
    ByteString Name;
    int32_t Index = -1, Tag = -1;
    uint8_t ObjType = 0;  // 0 plain area, 1 encounter area, 2 NPC place, 3 hunter place
    int32_t Width = 0, Height = 0;
    uint8_t Motion = 0;
    int32_t X2 = 0, Y2 = 0;
    std::array<uint8_t, 5> ShowFrom{255, 255, 255, 255, 255}, ShowTo{255, 255, 255, 255, 255};
    std::vector<int32_t> Events;
    bool Shown = false;
    uint8_t EncounterChance = 0;
    int32_t Value = -1;
    uint8_t ReqCode1 = 0, ReqCmp1 = 0;
    int32_t ReqValue1 = 0;
    uint8_t ReqCode2 = 0, ReqCmp2 = 0;
    int32_t ReqValue2 = 0;

    void CopyFrom(const TRud_Object& other);
    // Whether the object's area holds the map point. `cell` is 20 on a scene map and 48
    // on a tile map; `gearBlocks` is true when the own avatar's gear or martial-art show
    // keeps it out of every area but the plain ones.
    bool ContainsPoint(int32_t x, int32_t y, int32_t cell, bool gearBlocks) const;
};

class TRud_objArray {
public:
    static constexpr int32_t kSlots = 3200;

    explicit TRud_objArray(bool openArchives = true);
    ~TRud_objArray();
    TRud_objArray(const TRud_objArray&) = delete;
    TRud_objArray& operator=(const TRud_objArray&) = delete;

    // Loads the map's objects, then its events. False when the map has no object entry
    // or it is damaged (one log line): the map then has no objects and no events.
    bool LoadMapObjects(int32_t mapNumber);
    // Reads an unpacked object entry (raises on damage; the caller clears). For an entry
    // that decoded short (`shortEntry`), the objects read whole stay and reading ends at
    // the cut.
    void ReadObjects(const ByteString& bytes, TRud_EventPack& pack, bool shortEntry = false);
    void ClearAll(TRud_EventPack* pack);
    void ClearObject(int32_t slot, TRud_EventPack* pack);
    int32_t FindFreeSlot() const;

    TRud_Object& Item(int32_t slot);
    const TRud_Object& Item(int32_t slot) const;

    int32_t Count = 0;
    std::vector<TRud_Object> Items = std::vector<TRud_Object>(kSlots);
    TRud_Object Template;

private:
    std::unique_ptr<Tqo_MrgFile> archive3_, archive2_;
};

// True for the seeds and saplings that become work objects on the map.
bool IsWorkObjectItem(int32_t itemId);

// The map objects, made with the world (null outside the game stage).
TRud_objArray*& RudObjArray();

}  // namespace qc
