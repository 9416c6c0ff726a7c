// Battle formations and array arts.
//
// A side-1 fighter lays out a formation: the cells of a 5 x 5 pattern around it, turned by
// its facing, which members of its team occupy. The formation is established when the
// qualifying members standing on its cells number its size; an established own fighter
// that uses an art of the formation's school uses the formation's art instead. Array arts
// (4127 to 4130) count on five cells around a fighter how many arrays of each kind cover
// them.
//
// The battle record's fields these rules use: a fighter's FormationValue (the formation
// it laid out, art x 100 + 1, 0 none), FormationGroup (the formation it can stand in),
// ShowArrivalMark (established), FormationMembers, FormationWords (its art slots 0..11),
// FormationMove with FormationCells, FormationStep, FormationPlace and FormationDone (its
// array art); a cell's PulseMark (formation cell), CellArt (the formation's id),
// CellFormationTeam, CellFormationSize, CellFormationSchool, CellSlotCodeA and B, and
// FormationCount (per array kind 1..4); the record's FormationNoSpace and FormationLaid.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class TJq_Fight;

// ---- the formation table ----
int32_t FormationSize(int32_t formationId);
int32_t FormationSlotCodeA(int32_t formationId);
int32_t FormationSlotCodeB(int32_t formationId);
int32_t FormationSchool(int32_t formationId);
// The pattern row `row` (0..4) of a formation as five 0/1 values, column 0 first.
std::array<uint8_t, 5> FormationPatternRow(int32_t formationId, int32_t row);
// School categories (11-15, 0 none) by slot code, and the art slot of a category.
int32_t SlotCategoryA(int32_t code);
int32_t SlotCategoryB(int32_t code);
int32_t CategorySlot(int32_t category);
// The (dx, dy) of cell i (0..4) of array kind k (1..4); a range error outside.
std::array<int32_t, 2> ArrayArtOffset(int32_t kind, int32_t i);

// ---- laying out and counting ----
bool IsFormationPatternCell(TJq_Fight& f, int32_t x, int32_t y, int32_t slot);
void UpdateFormationCell(TJq_Fight& f, int32_t x, int32_t y, int32_t slot);
void RecountFormationMembers(TJq_Fight& f);
void CheckFormationSpace(TJq_Fight& f);
void ClearFormation(TJq_Fight& f, int32_t slot);
void CancelOwnFormation(TJq_Fight& f);
// The own fighter's formation command (the formation button's chosen art).
void SelectFormationOrArrayArt(TJq_Fight& f);
// The art the own fighter uses in place of `art`; sets its ArtId and ArtPower when its
// formation is established, else returns `art` and changes nothing.
int32_t ApplyFormationArt(TJq_Fight& f, int32_t art);

// ---- array arts ----
void MarkArrayArtCells(TJq_Fight& f, int32_t slot, int32_t kind);
void ClearArrayArtCells(TJq_Fight& f, int32_t slot);
// Takes back the counts of the cells that slot's array of `kind` counted and empties its
// entries (cells skipped off the grid were never counted and are not taken back).
void UncountArrayArtCells(TJq_Fight& f, int32_t slot, int32_t kind);
// The array-art message: code 236 with value v (0 cancels, art x 100 + 1 sets), its check
// byte and the byte 1.
void SendArrayArtMessage(int32_t value);

}  // namespace qc
