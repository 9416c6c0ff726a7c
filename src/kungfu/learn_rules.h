// The learning rules of the standard martial arts ("dat\KFLearn.dat"): before the learning
// window lets the player learn an art it asks whether the own character meets the art's
// rules, tested one by one in a fixed order; the first failing rule's message is the
// answer, an empty text lets the art be learnt.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "kungfu/vy_kfmanager.h"

namespace qc {

class Tqo_Role;

// One learning-rule record as its 86 bytes say (little-endian).
struct LearnRule {
    uint16_t ArtId = 0;
    int16_t Sect = 0;       // 0 = any sect
    uint8_t GenderRule = 0;  // 0 male, 1 female, 2 both (castration list), 3 castrated only
    int16_t LowestGoodEvil = 0, HighestGoodEvil = 0;
    uint8_t ForbiddenSkill = 0;  // 0, 73, 170, 172
    std::array<uint8_t, 3> SkillCodes{}, SkillLevels{};
    std::array<uint8_t, 2> BasicKinds{};
    std::array<uint16_t, 2> BasicLevels{};
    std::array<uint16_t, 3> Arts{}, ArtLevels{};
    std::array<uint8_t, 8> AttributeCodes{};
    std::array<int32_t, 8> AttributeValues{};
    int32_t LowestItem = 0, HighestItem = 0;  // LowestItem 0 = no item required
};

LearnRule DecodeLearnRule(const KFLearnRecord& record);

// Whether the rules check is skipped: set while the learning window serves a lesson from
// another player of the own sect, cleared when that window closes.
bool& LearnFromPlayerFlag();

// The message of the first rule that the character fails for the art, or an empty text.
// `itemName` gives an item's name from the item table (empty when unknown). No record, an
// empty table or the learn-from-player flag: empty.
ByteString CheckLearnRules(const TVy_KFManager& catalogue, const Tqo_Role& role, int32_t artId,
                           const std::function<ByteString(int32_t)>& itemName);
// The same with the names of the loaded item table.
ByteString CheckLearnRules(const TVy_KFManager& catalogue, const Tqo_Role& role, int32_t artId);

}  // namespace qc
