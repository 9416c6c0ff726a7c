// Code 172 (all but its inspection, the trade coins and the mall's featured goods): the
// characters' horses, the stable, and the own character's pet shark with its races. The
// own horse record and the shark record are kept here for the windows that show them; the
// horse record's kind byte is the own character's mount byte and the jump's 32-bit value
// its mount value, which live in the own character where the rest of the client reads them.
// The three words of sub-code 52 after the shark record are the mall's featured goods,
// which the mall keeps.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class MessageRegistry;

struct HorseAndSharkState {
    // The own character's horse record: byte 0 is the kind plus one (0 = no horse), the
    // name at 1 (a length byte and 10 bytes), the stamina at 12 and the full stamina at 14.
    std::array<uint8_t, 22> OwnHorse{};
    uint8_t HorseState = 0;
    int32_t EntertainmentCoins = 0;
    // The shark pet record (74 bytes: name at 0, attributes 21-24, level 25, training
    // value 27, attribute 29, state bytes 32 and 33, date-time 54).
    std::array<uint8_t, 74> Shark{};

    uint16_t OwnHorseStamina() const { return static_cast<uint16_t>(OwnHorse[12] | OwnHorse[13] << 8); }
    void SetOwnHorseStamina(uint16_t v) {
        OwnHorse[12] = static_cast<uint8_t>(v);
        OwnHorse[13] = static_cast<uint8_t>(v >> 8);
    }
    uint16_t TrainingValue() const { return static_cast<uint16_t>(Shark[27] | Shark[28] << 8); }
};

HorseAndSharkState& HorseAndShark();

void RegisterHorseHandlers(MessageRegistry& m);

}  // namespace qc
