// The horse race and the server-chosen mini-games of code 169 (sub-codes 81-86 and 180):
// the riders' places, speeds and ranks, the standings notes, and the start of a mini-game.
#pragma once

#include <array>
#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;

// The race table: seven places of (rider id, speed, rank), the race bytes and flags.
struct HorseRaceTable {
    struct Place {
        int32_t RiderId = 0;
        uint8_t Speed = 0;
        uint8_t Rank = 0;
    };
    std::array<Place, 7> Places{};
    uint8_t SprintByte = 0, StartByte = 0, RunningByte = 0;
    uint8_t Flag1 = 0, Flag2 = 0, Sprinting = 0;
};
HorseRaceTable& OwnHorseRace();

// One of the sub-codes above, the sub-code already read.
void HandleRaceAndMiniGameStart(ClientContext& context, uint8_t subCode, PayloadReader& payload);

}  // namespace qc
