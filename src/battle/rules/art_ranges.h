// The geometry of a prepared art: which move of which art a fighter uses, at what power,
// with which range shape, how far it reaches and how large an area it covers; the move
// and jump cells of the move commands; and the weapon rules that decide which ultimate
// arts and clay dolls fit the own weapon.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

// The band 1..8 of an art level: scale 0 bands start at 0, 3, 5, 9, 17, 33, 65, 129;
// scale 1 at 0, 1, 70, 100, 130, 160, 170, 180. A negative value is band 8.
int32_t ArtBand(int32_t value, int32_t scale);

// Fills ArtId, ArtPower, ArtStyle, AttackRange and ActionArea of the local fighter (side2
// false) or of side-2 fighter `index`.
void PrepareArtRange(TJq_Fight& f, bool side2, int32_t index);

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
