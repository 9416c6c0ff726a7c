// The contest message handler: every message of server code 169 but sub-codes 1 and 2
// (the stage controller keeps those). It takes the sub-code from the first payload byte
// and hands the bytes after it to one member per sub-code; a sub-code without a member
// is ignored without a note. Tournament and sect-contest results, the prize choice, team
// sign-up and the refused start times are handled here; the stage controller's flag
// sets are written by sub-codes 151 (kinds 46-55) and 208; the other families are
// entries that log once until their handlers exist.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class ClientContext;

void HandleContestMessage(ClientContext& context, PayloadReader& payload);

// The family a sub-code of code 169 belongs to: null for an ignored sub-code, the
// member's name otherwise (sub-codes 1 and 2 are the stage controller's and give null).
const char* ContestMemberName(uint8_t subCode);
// Whether the sub-code is one of the battle's (fighters, grid, traps, sieges, battle
// values): the battle registers those parts of code 169 itself.
bool IsContestSubCodeOfBattle(uint8_t subCode);
// The slot machine's reels turn to the prize; dropped while no machine is open.
void SpinSlotMachine(uint16_t prize);

// A date-time (days since 30 December 1899, the time of day as the fraction) as
// "yyyy/m/d , hh:mm:ss"; a value outside the years 1 to 9999 (or not a number) is a
// range error.
ByteString FormatStartTime(double moment);

}  // namespace qc
