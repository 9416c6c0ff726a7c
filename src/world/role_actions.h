// Requests that start from the own character itself (reading a book item, the
// sect-contest equipment check whenever a map is ready), the queries other subsystems ask
// of the record before they allow an action, and the sorting of the bags.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_Role;

// The book's checks in order, each refusal one note; otherwise the reading request (and
// for books 35041 and 35048 the reading cursor).
void ReadBook(Tqo_Role& role, uint16_t itemId, int16_t variant, uint8_t durability);
// Tournament maps take banned equipment off; a contest sect asks for its contest
// equipment on its own headquarters map and gives it back on the leaving maps.
void CheckSectEquipment(Tqo_Role& role);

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

}  // namespace qc
