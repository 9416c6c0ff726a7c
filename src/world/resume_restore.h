// The two restore steps of an automatic re-login that reach the own character: the saved
// shortcut places are linked to the bag entries again, and the automatic-work values come
// back.
#pragma once

#include <cstdint>

#include "core/stage_session.h"

namespace qc {

class Tqo_Role;

// Every saved place of pages 1 to 50 with an item goes through RestoreQuickSlotItem.
void RestoreQuickSlots(Tqo_Role& role, const StageSession::ResumeRecord& record);

// The first free entry (state 0) of the item's bag (by the kind of its item record) with
// the same id, variant and item byte is put into a quick slot; an item no longer carried,
// or of a kind no bag 1-4 takes, is skipped. True when an entry was put in.
bool RestoreQuickSlotItem(Tqo_Role& role, uint16_t itemId, uint16_t variant, uint8_t itemByte);

// The automatic-work values of the record back into the own character.
void RestoreAutomationValues(Tqo_Role& role, const StageSession::ResumeRecord& record);

}  // namespace qc
