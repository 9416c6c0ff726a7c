// The weapon rules of the battle commands: the command kind of a weapon item (by the
// weapon type byte of its item record), the class of the own weapon, the art of an
// ordinary attack with it and the skills window's hot-key index of a weapon.
#pragma once

#include <cstdint>

namespace qc {

// The command kind of item `id`: its item record's weapon type 1..5 gives 11..15, any
// other type (or no record) 0. Ids 101..105 are looked up as id 0.
int32_t WeaponCommandKind(uint16_t id);
// The item in the own character's weapon slot (equipment slot 6); 0 without one.
uint16_t OwnWeaponItem();
// The ammunition of the gun in the weapon slot: its variant word (bits 2..7 are the shots
// left, as the gun list reads them) and its item byte; 0 without a weapon.
uint16_t OwnAmmunitionWord();
uint8_t OwnAmmunitionByte();
// The shots left in an ammunition word.
inline int32_t ShotsLeft(uint16_t word) { return (word & 255) >> 2; }
// The art of an ordinary attack: by the command kind of `weapon`, or (byNumber) by the
// category number + 10 (0 stays 0). Kinds 11..16 have their own art, any other 801201.
int32_t NormalAttackArt(bool byNumber, int32_t value);
// The skills window's hot-key index of a weapon item (0..6 or 11).
int32_t WeaponHotkeyIndex(uint16_t weapon);

}  // namespace qc
