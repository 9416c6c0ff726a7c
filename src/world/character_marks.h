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

// The six errand flags (1 sell, 2 buy, 3 store, 4 repair, 5 deliver, 6 find a person) of
// another character's pet follower, as the server shows its errands; the own follower's
// are kept with the pet bag. Made on first use.
std::array<uint8_t, 6>& PetErrandMarks(int32_t characterId);
bool HasPetErrandMarks(int32_t characterId);
// The errand of a set of errand flags: the first flag set (1-6), 0 for none.
int32_t FirstPetErrand(const std::array<uint8_t, 6>& flags);

// The game tick at which a character took one of the timed figures (41107, 41109, 41111);
// 0 for none.
uint32_t TransformTick(int32_t characterId);
void SetTransformTick(int32_t characterId, uint32_t tick);

// The own character's transformed figure and mark, as the command panel keeps them.
struct OwnTransformMark {
    uint16_t Figure = 0;
    uint8_t Transformed = 0;
};
OwnTransformMark& OwnTransform();

// Every mark of a character but `keepId` leaves with the old map.
void KeepOnlyCharacterMarks(int32_t keepId);

}  // namespace qc
