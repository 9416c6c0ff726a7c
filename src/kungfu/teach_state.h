// The teaching state that the martial-arts catalogue keeps for a master and for a player
// viewing one: the master's teaching list with its last confirmed copies, the
// self-introduction, the powers of the own self-created arts, and the list received from
// a master being viewed. The server fills it before or while the teaching windows are
// open, so it outlives them.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

struct TeachEntry {
    uint16_t ArtId = 0;  // 0 none; basic arts by their display ids 8001-8015
    uint16_t Level = 0;
    ByteString Name;  // at most 18 bytes
    uint8_t Changed = 0;
    uint8_t Selected = 0;
    uint16_t SavedArtId = 0;
    uint16_t SavedLevel = 0;
    ByteString SavedName;
    uint8_t SavedChanged = 0;
    uint8_t SavedSelected = 0;

    bool Occupied() const { return !Name.empty() || Level != 0; }
};

struct SelfArtPower {
    uint16_t ArtId = 0;
    uint8_t Power = 0;
};

struct LearnConditionRecord {
    uint16_t ArtId = 0;  // 0 = free slot
    std::array<int32_t, 26> Values{};
};

struct TeachState {
    static constexpr int kEntries = 65;
    // Confirm, restore and the revert on close handle this many entries.
    static constexpr int kHandledEntries = 31;
    static constexpr int kPowers = 16;
    static constexpr int kConditionSlots = 16;

    std::array<TeachEntry, kEntries> TeachList{};
    uint8_t TeachCount = 0;
    bool TeachDataLoaded = false;
    ByteString SelfIntroduction;  // at most 100 bytes
    std::array<SelfArtPower, kPowers> SelfArtPowers{};
    std::array<TeachEntry, kEntries> ReceivedTeachList{};
    std::array<LearnConditionRecord, kConditionSlots> LearnConditions{};
};

// The one teaching state of the program, beside the catalogue.
TeachState& KFTeach();

}  // namespace qc
