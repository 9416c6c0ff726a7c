/*
 * Keeps marks in maps keyed by character id, all inside one shared state instance that the free
 * functions reach through CharacterMarkState. Plain lookups leave the maps as they are, while the
 * setters and PetErrandMarks create an entry on first use. KeepOnlyCharacterMarks prunes the three
 * maps together and leaves the own character's medicine-box flag and transform mark untouched.
 */
#include "world/character_marks.h"

#include <iterator>

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

namespace {

struct WorldCharacterMarkInstances {
    CharacterFlagTable StateFlags;
    uint8_t MedicineBoxFlag = 0;
    std::unordered_map<int32_t, std::array<uint8_t, 6>> PetErrands;
    std::unordered_map<int32_t, uint32_t> TransformTicks;
    OwnTransformMark Own;
};

template <typename Map>
void KeepOnlyKey(Map& map, int32_t keepId) {
    // erase returns the iterator behind the removed element, which keeps the walk valid; a map
    // without keepId ends up empty.
    for (auto it = map.begin(); it != map.end();) it = it->first == keepId ? std::next(it) : map.erase(it);
}

WorldCharacterMarkInstances& CharacterMarkState() { return Instance<WorldCharacterMarkInstances>(); }

size_t StateFlagIndex(int32_t kind) {
    // Kinds count from 1 and array places from 0, so kind 10 lands at place 9.
    if (kind < 1 || kind > CharacterFlagTable::kFlags) throw RangeError("character state flag");
    return static_cast<size_t>(kind - 1);
}

}  // namespace

uint8_t CharacterFlagTable::Get(int32_t characterId, int32_t kind) const {
    const size_t index = StateFlagIndex(kind);
    const auto it = flags_.find(characterId);
    return it == flags_.end() ? 0 : it->second[index];
}

void CharacterFlagTable::Set(int32_t characterId, int32_t kind, uint8_t flag) {
    flags_[characterId][StateFlagIndex(kind)] = flag;
}

void CharacterFlagTable::KeepOnly(int32_t keepId) { KeepOnlyKey(flags_, keepId); }

CharacterFlagTable& ManStateFlags() { return CharacterMarkState().StateFlags; }

uint8_t& OwnMedicineBoxFlag() { return CharacterMarkState().MedicineBoxFlag; }

// The reference stays valid while other characters are added, but not once KeepOnlyCharacterMarks
// erases this one.
std::array<uint8_t, 6>& PetErrandMarks(int32_t characterId) { return CharacterMarkState().PetErrands[characterId]; }
bool HasPetErrandMarks(int32_t characterId) { return CharacterMarkState().PetErrands.count(characterId) != 0; }
int32_t FirstPetErrand(const std::array<uint8_t, 6>& flags) {
    // The lowest errand wins when several are set: flags 0, 0, 1, 0, 1, 0 give 3.
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != 0) return static_cast<int32_t>(i) + 1;
    return 0;
}

uint32_t TransformTick(int32_t characterId) {
    const auto& ticks = CharacterMarkState().TransformTicks;
    const auto it = ticks.find(characterId);
    return it == ticks.end() ? 0 : it->second;
}
void SetTransformTick(int32_t characterId, uint32_t tick) { CharacterMarkState().TransformTicks[characterId] = tick; }

OwnTransformMark& OwnTransform() { return CharacterMarkState().Own; }

void KeepOnlyCharacterMarks(int32_t keepId) {
    WorldCharacterMarkInstances& s = CharacterMarkState();
    s.StateFlags.KeepOnly(keepId);
    KeepOnlyKey(s.PetErrands, keepId);
    KeepOnlyKey(s.TransformTicks, keepId);
}

}  // namespace qc
