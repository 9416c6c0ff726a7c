// What the scene supplies to a battle about the place it starts from: the request fields
// of a battle request (the place kind and value, the side flags and the seed), the
// headquarters map behind a battle's map value, and the cell files whose pieces furnish a
// headquarters battle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qc {

// The request fields of the battle controller that a battle request carries.
struct FightRequestFields {
    uint8_t Kind = 0;
    uint8_t OptionA = 0;
    uint8_t OptionB = 0;
    // 1 scene map, 3 NPC battle, 4 tile map, 5 headquarters map, 8 sea battle.
    uint8_t PlaceKind = 0;
    int32_t PlaceValue = 0;
    uint8_t Side1 = 0;
    uint8_t Side2 = 0;
    int32_t Seed = 0;
};

// Where a battle request starts: the scene mode, the map and the place code of the own
// avatar's position (the tile ground's battle-ground code in mode 0, the scene map's
// nearest fight area in mode 1).
struct FightPlaceSource {
    int32_t SceneMode = 0;
    int32_t MapId = 0;
    int32_t GroundCode = 0;
    int32_t FightArea = 0;
};

// Fills `fields` for a request of `kind` with options A and B and side flags 1 and 2 from
// the place; `seed` is the drawn seed (0 .. 113,465,535). Option B 0 marks the caller's
// target id with 100,000,000. Other scene modes leave the place as it was.
void FillFightPlace(FightRequestFields& fields, int64_t& target, uint8_t kind, uint8_t optionA, uint8_t optionB,
                    uint8_t side1, uint8_t side2, const FightPlaceSource& place, int32_t seed);
// The twin without a target, with the sea rule: on 98xx maps and on 1801 a sea battle,
// 990300 instead of 990200 on a 98xx map when the own ship's state is 1 or 2 (-1: no
// ship found). Map 9851, and 9852 without a ship manager, keep their place.
void FillFightPlaceEx(FightRequestFields& fields, uint8_t kind, uint8_t optionA, uint8_t optionB, uint8_t side1,
                      uint8_t side2, const FightPlaceSource& place, bool shipManager, int32_t ownShipState,
                      int32_t seed);

// The highest seed a battle request draws.
constexpr int32_t kFightSeedMax = 113465535;

// The headquarters map (9601 .. 9605) that a headquarters battle's map value stands for,
// 0 for any other value.
int32_t HeadquartersFightMap(int32_t mapValue);
// A headquarters battle on map `map` (9601 .. 9603): the layout of that map is set up as on
// entering it (its fixed structures and walk grid with it) and the own avatar is moved off
// a blocked point, with the same reports.
void SetUpHeadquartersForBattle(int32_t map);

// One piece of a battle cell file: its kind at a cell of the battle grid.
struct FightCellPiece {
    uint8_t Kind = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
};
constexpr size_t kFightCellFileSize = 12000;
// The pieces of a cell file's bytes (3,000 records of 4 bytes, kind 0 empty). Bytes of
// any other length give no pieces.
std::vector<FightCellPiece> ParseFightCells(std::string_view bytes);
// The game file name of a cell file: "\dat\Bomb<n>.dat" (battle kind 15) or
// "\dat\NpcRace<n>.dat".
std::string FightCellFileName(bool bombFamily, int32_t number);
// Reads a cell file under the data root: no pieces when it is missing; a file of another
// size than 12,000 bytes gives none either and one log line.
std::vector<FightCellPiece> LoadFightCells(bool bombFamily, int32_t number);

}  // namespace qc
