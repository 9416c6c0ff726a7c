// Marks the server sets on characters beside their records: the state flags 1 to 10 of
// the visible characters (master and apprentice messages set them; the drawing of
// characters reads them) and the own character's medicine-box flag.
//
// They are kept here rather than on the character records so that a new mark does not
// touch the records every layer includes.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

namespace qc {

class CharacterFlagTable {
public:
    static constexpr int32_t kFlags = 10;

    // Flag `kind` (1 to 10) of the character; 0 for a character never marked. A kind
    // outside 1 to 10 raises a RangeError.
    uint8_t Get(int32_t characterId, int32_t kind) const;
    void Set(int32_t characterId, int32_t kind, uint8_t flag);
    // Every character but `keepId` leaves with the old map.
    void KeepOnly(int32_t keepId);
    bool Holds(int32_t characterId) const { return flags_.count(characterId) != 0; }

private:
    std::unordered_map<int32_t, std::array<uint8_t, kFlags>> flags_;
};

CharacterFlagTable& ManStateFlags();

// Set by the server's first medicine-box filling.
uint8_t& OwnMedicineBoxFlag();

}  // namespace qc
