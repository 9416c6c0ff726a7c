// Requests that start from the own character itself (reading a book item, the healing
// cursor, a step of advanced work, the answer to the marriage question, the sect-contest
// equipment check whenever a map is ready), the queries other subsystems ask of the
// record before they allow an action, the sorting of the bags, the art choice of a newly
// equipped weapon and the item used on another character.
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"

namespace qc {

class Tqo_Man;
class Tqo_Role;

// The character on the map whose figure holds the screen point: the last in list order,
// which is drawn in front; null for none.
Tqo_Man* CharacterUnderPoint(int32_t x, int32_t y);

// The book's checks in order, each refusal one note; otherwise the reading request (and
// for books 35041 and 35048 the reading cursor).
void ReadBook(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t durability);
// Tournament maps take banned equipment off; a contest sect asks for its contest
// equipment on its own headquarters map and gives it back on the leaving maps.
void CheckSectEquipment(Tqo_Role& role);
// The healing cursor: needs art 1906 or 1322 among the designated arts, shen and jing;
// then cursor 6 picks the character to heal (`OnHealTarget`).
void BeginHealing(const Tqo_Role& role);
// The character under the mouse, when it is not fighting, gets power use 9.
void OnHealTarget();
// One step of advanced work with the cursor's work state and value and the held tool;
// step 3 ends it (the cursor's state and value become 0).
void SendAdvancedWorkStep(uint8_t step);
// The marriage question's answer: 0 books the wedding, 1 starts the partner pick (cursor
// 6 with `partnerPick`, the command panel's pick); nothing when cancelled.
void OnMarriageChoice(bool confirmed, int32_t answer, std::function<void()> partnerPick);

// Seven pieces of gear set 1 or 2 worn (a slot counts once for each match).
bool WearsFullSet(const Tqo_Role& role, int set);
int32_t GetTotalTrainingLevel(const Tqo_Role& role);
// Category 0 looks at the slot alone and skips places whose level is 0.
uint16_t GetAdvancedSkillLevel(const Tqo_Role& role, uint8_t category, uint8_t slot);
// Category 0 looks at the slot alone, whatever the level; 255 for none.
uint8_t IndexOfAdvancedSkill(const Tqo_Role& role, uint8_t category, uint8_t slot);
uint16_t SumSkillPoints(const Tqo_Role& role);
// Sorts bags 1-4 by unsigned item id, empty and in-use (state 17) entries last; the quick
// slots and the bar pages follow the entries they stand for. Nothing is sent.
void SortBags(Tqo_Role& role);
// The shared list pop-up by kind, filled from a text; the windows install it (while it is
// empty, opening one logs "not built").
using ListPopupOpener = std::function<void(uint8_t kind, const ByteString& text)>;
ListPopupOpener& RoleListPopupOpener();
// After the own equipment message: the weapon in slot 6 whose record carries the burst
// attribute and no bound art opens the burst art list (list pop-up 23).
void OfferWeaponArtChoice(const Tqo_Role& role);
// The item held by cursor 70 (kind 11) or 71 (kind 18) used on another character:
// 152/150 with the kind, 0, the item's full durability and the target's id.
void SendTargetedItemAction(int32_t targetId, uint8_t kind, uint16_t itemId);

}  // namespace qc
