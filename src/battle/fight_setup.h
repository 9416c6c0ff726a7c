// How the battle record is filled when the server starts a battle: from the start message
// alone (a battle the map asked for), or from the map event's war record as well (a battle
// a war effect started: its sides, opponents, war bytes and the result events it waits for).
// The values the battle record has no field for are kept in `BattleSetUp()` until the next
// battle starts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "scene/scene_fight_setup.h"

namespace qc {

class TJq_Fight;
class TRud_EventPack;
struct TRud_War;

// The start message's values by their meaning. Both ways carry the same fields; the second
// (a war effect's battle) passes F raw and the war-record number W, the first passes only
// whether F is set and X.
struct FightStartValues {
    int32_t OpponentId = 0;   // A
    uint8_t FirstParam = 0;   // F
    uint8_t TimeLimit = 0;    // B7
    uint8_t SideMode = 0;     // B8
    uint8_t BattleKind = 0;   // T
    uint8_t SideKind = 0;     // B10
    uint8_t Formation = 0;    // B11
    int32_t MapValue = 0;     // Q
    int32_t EndValue = 0;     // R
    uint16_t WarRecord = 0;   // X, or W for a war effect's battle
};
// The values in the order the start handler passes them (`warEffect`: the second way).
FightStartValues FightStartValuesOf(bool warEffect, const int64_t (&v)[11]);

struct FightSideRecord {
    uint8_t SideNumber = 0;
    uint8_t OpponentFlag = 0;
    std::array<uint16_t, 4> Values{};
    std::array<uint8_t, 3> Bytes{};
    int32_t Value = 0;
};

struct FightSetUp {
    FightStartValues Start;
    bool FirstParamFlag = false;
    std::array<FightSideRecord, 2> Sides{};
    uint8_t StartFlag1 = 0, StartFlag2 = 0;
    uint8_t WarByte1 = 0;
    int32_t WarByte2 = 0;
    // The opponent of a battle the map asked for (31-byte entries as `OpponentEntry` makes
    // them), with the list's count and total. The grid's set-up does not read it: the
    // battles that start this way fill side 2 from their rosters.
    std::vector<std::array<uint8_t, 31>> Opponents;
    uint8_t OpponentCount = 0, OpponentTotal = 0;
    // A headquarters battle: the map it is fought on and the pieces of its cell file.
    int32_t HeadquartersMap = 0;
    std::vector<FightCellPiece> Pieces;
};
FightSetUp& BattleSetUp();

// What the set-up reads of the world around it.
struct FightSetUpFacts {
    int32_t OwnAvatarId = 0;
    bool InGroup = false, GroupLeader = false, GroupHasMembers = false;
    int32_t OwnExperience = 0;
    // The map object of a number (the war-record number), and an NPC kind's table name.
    ByteString (*ObjectName)(int32_t number) = nullptr;
    ByteString (*NpcName)(int32_t kind) = nullptr;
    // The pieces of a cell file (false: the Bomb family), none when it is missing.
    std::vector<FightCellPiece> (*LoadCells)(bool bombFamily, int32_t number) = nullptr;
    // A headquarters battle's map: its layout set up with the own avatar off a blocked point
    // (kind 13), or the cell file's pieces stamped on its layout (kinds 11, 12 and 15).
    void (*SetUpHeadquarters)(int32_t map) = nullptr;
    void (*PlaceFurniture)(int32_t map, const std::vector<FightCellPiece>& pieces) = nullptr;
};
// The facts from the live client: the own avatar and character, the scene's map objects,
// the NPC table and the cell files under the data root.
FightSetUpFacts LiveFightSetUpFacts();

// A battle the map asked for: the start values, the headquarters map and its cell pieces,
// cleared sides, the formation, one opponent (in `s`) for an ordinary side kind and mode,
// the end value.
void SetUpFightFromStart(TJq_Fight& f, FightSetUp& s, const FightStartValues& v, const FightSetUpFacts& facts);

// A battle a war effect started, from the effect's war record `w` and the event package's
// result state. Returns the option of the window notice to send (1: no result awaited,
// 2: awaited), 0 for none. An entry value beyond its byte or 16-bit field is refused with a
// log line and leaves the field 0.
int32_t SetUpFightFromWarEffect(TJq_Fight& f, FightSetUp& s, const FightStartValues& v, const TRud_War& w,
                                TRud_EventPack& pack, const FightSetUpFacts& facts);

// The 31-byte opponent entry as the grid's set-up reads it: NPC kind, map-object number,
// name (length byte and 20 bytes), the two bytes (the last is the group's head count), id.
std::array<uint8_t, 31> OpponentEntry(int32_t id, uint16_t npcKind, uint16_t objectNumber, const ByteString& name,
                                      uint8_t byte1, uint8_t byte2);

}  // namespace qc
