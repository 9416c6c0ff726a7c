// Values of the own character that its record does not carry and the server sends on
// their own: the exchange points (188/92), which the exchange prompts spend, and the
// values the character sheets show beside the record's.
#pragma once

#include <cstdint>

namespace qc {

struct TOwnPoints {
    uint16_t ExchangePoints = 0;
    // The unique-skill points not yet given to a skill (50/44) and the point cap: set
    // (188/96 lists the own character) the skills hold 250 points in all, else 210.
    uint16_t SpecialSkillLeft = 0;
    uint8_t PointCap = 0;
    // Nothing the client receives sets the cultivation points; the merchant sheet shows 0.
    uint16_t TrainingPoints = 0;
    // The knowledge points ("学识点数", 32-bit): no message the client receives sets them
    // either; the character sheet shows them and the inner-pill training spends them.
    int32_t KnowledgePoints = 0;
    uint16_t CommerceLevel = 0;  // "经商之道" (stall message 33)
    int32_t CommerceExp = 0;
    uint16_t AlchemyLevel = 0;  // "炼金术" (189/34); its low byte is the level the rules read
    uint32_t AlchemyExp = 0;
};

// The own character's points of the game stage.
TOwnPoints& OwnPoints();

}  // namespace qc
