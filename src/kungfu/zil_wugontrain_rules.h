// The rules of teaching between master and apprentice: what a master may put on his
// teaching list and up to which level, the list's first fill and its re-clamping to the
// master's current levels, confirming and reverting; the arts an apprentice could learn
// from a master's list now; and the learning conditions a master sets per art.
//
// A master "with a sect" may teach up to his own level; without one only up to 85 % of it
// (rounded to the nearest level, halves to even), and only basic and self-created arts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "kungfu/teach_state.h"

namespace qc {

class Tqo_Role;
class TVy_KFManager;

// The fifteen basic arts in index order 0-14.
extern const std::array<const char*, 15> kBasicArtNames;

// R(0.85 x level), computed exactly.
int32_t TeachLimit85(int32_t level);
// The master's (own) level in the basic art with this display id; 0 when none.
int32_t MasterBasicLevel(const Tqo_Role& role, int32_t displayId);

// The first opening without server data: every basic art above level 2 at half its level.
void FillDefaultTeachList(TeachState& s, const Tqo_Role& role);
// Every entry lowered (or a basic art raised) to what the master's current levels allow;
// neither the changed flags nor the saved copies move.
void ReclampTeachList(TeachState& s, const Tqo_Role& role, bool withSect);

// A click on a left row. Each answers the refusal note (empty when added); `added` is
// the entry's index (-1 when nothing was added).
ByteString AddBasicToTeachList(TeachState& s, const Tqo_Role& role, int32_t index, int32_t& added);
ByteString AddLearnedToTeachList(TeachState& s, const TVy_KFManager& kf, bool withSect, int32_t artId,
                                 int32_t level, const ByteString& name, int32_t& added);

// The refusal of a typed teaching level for an entry, empty when it is accepted.
ByteString CheckTeachLevel(const TeachEntry& e, const Tqo_Role& role, bool withSect, int32_t v);

// Confirm: the changed entries among the first 31 become the saved ones; answers the
// pairs (art id, level) to send, empty when nothing changed.
ByteString ConfirmTeachList(TeachState& s);
// Restore and the revert on close: the changed entries among the first 31 take their
// saved values back; the count follows the leading used entries.
void RevertTeachList(TeachState& s);

// ---- the apprentice's side -------------------------------------------------------------

struct LearnableRow {
    ByteString Name;
    int32_t Level = 0;
};
// The power of an art as teaching weighs it: a standard art's power at level 100, a
// self-created art's from the server's power table (0 when missing there).
long double TeachArtPower(const TeachState& s, const TVy_KFManager& kf, int32_t artId);
// The power byte of an own self-created art in the server's power table, 0 when missing.
long double SelfArtPowerOf(const TeachState& s, int32_t artId);
// Whether an apprentice with this combat experience may learn an art of that power.
bool TeachExperienceAllows(long double power, uint32_t combatExperience);
// The arts the own character could learn from the received list now.
std::vector<LearnableRow> BuildLearnableRows(const TeachState& s, const TVy_KFManager& kf, const Tqo_Role& role);

// ---- the learning conditions -----------------------------------------------------------

extern const std::array<const char*, 26> kConditionLabels;
// The master's refusal of condition i at value v, empty when his own value allows it.
ByteString CheckLearnCondition(const Tqo_Role& role, int32_t i, int64_t v);
bool IsUltimateMove(int32_t artId);
// The editor of the art's basic-art kind (-1 when the art names none).
int32_t ConditionKindEditor(const TVy_KFManager& kf, int32_t artId);
// The slot for an art: its own slot first, else the first free one; -1 when all 16 hold
// other arts.
int32_t FindConditionSlot(const TeachState& s, int32_t artId);
// The power rules of Confirm, in order; empty when they pass. `k` may be -1.
ByteString CheckConditionPowerRules(long double power, int32_t artId, int32_t k, const std::array<int64_t, 26>& values);

}  // namespace qc
