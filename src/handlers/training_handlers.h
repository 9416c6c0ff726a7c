// The server's results of studying and practising martial arts, of using a skill, of
// intimidating and of tools, and the own character's maximum values (codes 99, 104, 106,
// 111, 112, 127, 128, 143).
#pragma once

#include <cstdint>

namespace qc {

class MessageRegistry;
class Tqo_Role;

// The own character's values these answers keep beside its record.
struct OwnTrainingValues {
    // The right to recommend (the server's recommendation result clears it).
    uint8_t RecommendRight = 0;
    // How often the own character has been recommended as a mentor, less the times it
    // recommended someone.
    int32_t MentorRecommendations = 0;
    // The martial art in use: skill-use results name it.
    uint16_t ArtInUse = 0;
};
OwnTrainingValues& OwnTraining();

// A learned art gets the values; a new id takes the next free place while fewer than 50
// are learned; level 0 with proficiency 0 changes nothing.

void RegisterTrainingHandlers(MessageRegistry& m);

}  // namespace qc
