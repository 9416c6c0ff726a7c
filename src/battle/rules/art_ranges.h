// The geometry of a prepared art: which move of which art a fighter uses, at what power,
// with which range shape, how far it reaches and how large an area it covers; the move
// and jump cells of the move commands; and the weapon rules that decide which ultimate
// arts and clay dolls fit the own weapon.
#pragma once

#include <cstdint>

#include "battle/attack_ranges.h"

namespace qc {

class TJq_Fight;
struct Human;

// The band 1..8 of an art level: scale 0 bands start at 0, 3, 5, 9, 17, 33, 65, 129;
// scale 1 at 0, 1, 70, 100, 130, 160, 170, 180. A negative value is band 8.
int32_t ArtBand(int32_t value, int32_t scale);

// Fills ArtId, ArtPower, ArtStyle, AttackRange and ActionArea of the local fighter (side2
// false) or of side-2 fighter `index`.
void PrepareArtRange(TJq_Fight& f, bool side2, int32_t index);

// The range and area rules' view of a fighter of the battle record.
RangeFighter RangeFighterOf(const Human& h);

// The range test of the hit reports and the war-object commands: whether cell (row,
// column) lies in the area of the attack of fighter `index` of `side` (1 or 2) made from
// (fromRow, fromColumn) toward the aimed cell (aimRow, aimColumn), the attack's kind being
// the fighter's action state (its command kind), with the fighter's range, area radius and
// shape. A fighter's launched art keeps its origin in TargetY/TargetX (its own cell for
// the arts of commands 3 and 27, else the aimed cell). Another side reads no fighter.
bool IsCellInAttackRange(TJq_Fight& f, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn, int32_t aimRow,
                         int32_t aimColumn, int32_t actionState, int32_t side, int32_t index);

// Before the area report of the banner wars (242's area form): while the local fighter
// stands (present, not fallen, arrived) and the area cell (areaRow, areaColumn) lies on
// the grid, every grid cell within 20 of it that the local fighter's launched attack
// covers (IsCellInAttackRange from its TargetY/TargetX toward the area cell) gets its
// AreaMark, and AreaAttackReady is set when one of them holds the area token (object
// 40941, IsAreaTokenCell).
void MarkAreaCells(TJq_Fight& f, int32_t areaRow, int32_t areaColumn);

// The jump range of a light skill of class `k` at level `level`; `slowed` halves a range
// above 1 (the slowing item is worn).
int32_t JumpRangeFor(int32_t k, int32_t level, bool slowed);
// Sets the local fighter's JumpRange from the own light skill.
void ComputeJumpRange(TJq_Fight& f);

// The class of the own weapon item `w` (the special weapons 15901..15906 have theirs).
int32_t OwnWeaponClass(uint16_t w);
// Whether ultimate art `art` (5500..5529) fits a weapon of class `c`.
bool UltimateFitsClass(int32_t art, int32_t c);
// Whether clay doll `item` fits the own weapon.
bool ClayDollFitsWeapon(int32_t item, uint16_t weapon);
// The art that clay doll `item` (58603..58635) attacks with, and its power; 0 for others.
int32_t ClayDollArt(int32_t item);
int32_t ClayDollPower(int32_t item);

}  // namespace qc
