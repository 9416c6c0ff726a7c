// The horse race and the server-chosen mini-games of code 169 (sub-codes 81-86 and 180):
// the riders' places, speeds and ranks, the standings notes, and the start of a mini-game.
#pragma once

#include <array>
#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;

// The race bytes and flag 2 (the started and sprinting flags and the course the start
// names are the own race's); the seven places of (rider id, speed, rank) are the own
// character's race table (`OwnRace().Racers`), which the character drawing reads.
struct HorseRaceTable {
    uint8_t SprintByte = 0, RunningByte = 0;
    uint8_t Flag2 = 0;
};
HorseRaceTable& OwnHorseRace();

// One of the sub-codes above, the sub-code already read.
void HandleRaceAndMiniGameStart(ClientContext& context, uint8_t subCode, PayloadReader& payload);

}  // namespace qc
