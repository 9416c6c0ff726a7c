// Treasure, practice-dummy and inner-pill choices in the shared list pop-up. Each treasure
// and dummy choice asks "确定选择「…」" with a tag from which the answer recovers the line,
// and sends one request on OK; Cancel does nothing. The pill lists send at once.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_Role;

// The six treasure rewards (tag line + 10): OK sends the reward's number (155/56).
void ChooseTreasureReward(int32_t line);
void ConfirmTreasureReward(bool ok, int32_t tag);
// The treasure uses (tag line): 1 the third rebirth, 2 the attribute raise, 3 fortune.
void ChooseTreasureUse(int32_t line);
void ConfirmTreasureUse(bool ok, int32_t tag);
// The arts the third rebirth needs: one of 2202, 3843, 4023-4031 above level 137, one of
// 3827, 4010, 4018-4021, 4247 above 269, and one of the top arts above 341 (5503, 5505,
// 5509, 5516, 5521, 5523, 5528: at 350 or more).
bool ThirdRebirthConditionMet(const Tqo_Role& role);
// The practice dummies of levels 1-6 (tag line + 11); PurposeValue is the item's bag-3
// place, -1 when the item is gone.
void ChoosePracticeDummy(int32_t line);
void ConfirmPracticeDummy(bool ok, int32_t tag);
// The five-element pills: make one (49/175/1), or turn the carried one into another
// (49/175/7); the conversion list leaves out the pills carried.
void ChooseElementPill(int32_t line);
void ChoosePillToConvert(int32_t line);

// The weapon kind of an ancient (attribute) weapon by its item id: 1, 2, 3, 4, 5 or 12;
// 0 for any other item.
int32_t AncientWeaponKind(uint16_t itemId);
// The ancient weapon's attribute lines (item 44097): line 1 raises the worn weapon's
// first attribute, line 2 its second (49/114), unless the attribute is not set yet or
// has reached level 10, which is said and keeps the list open.
void ChooseAncientWeaponAttribute(int32_t line);

}  // namespace qc
