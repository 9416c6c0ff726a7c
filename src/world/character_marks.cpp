#include "world/character_marks.h"

#include <iterator>

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

namespace {

struct WorldCharacterMarkInstances {
    CharacterFlagTable StateFlags;
    uint8_t MedicineBoxFlag = 0;
};

WorldCharacterMarkInstances& CharacterMarkState() { return Instance<WorldCharacterMarkInstances>(); }

size_t StateFlagIndex(int32_t kind) {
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

void CharacterFlagTable::KeepOnly(int32_t keepId) {
    for (auto it = flags_.begin(); it != flags_.end();) it = it->first == keepId ? std::next(it) : flags_.erase(it);
}

CharacterFlagTable& ManStateFlags() { return CharacterMarkState().StateFlags; }

uint8_t& OwnMedicineBoxFlag() { return CharacterMarkState().MedicineBoxFlag; }

}  // namespace qc
