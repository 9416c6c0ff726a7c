// Single values the contest messages store for the windows that read them: the own
// character's hero-role figure, words 126 and 128, ring data and the values of the
// contest's sub-code 150, and the stage's two 24-byte records; also the own character's
// slot-machine event flag, which the life messages set and the slot machine reads, and the
// sea headquarters' siege flag. Kept for the whole run.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

struct ServerStoredValues {
    // The own figure in the hero-role tournament (0 none).
    uint16_t RoleFigureWord = 0;
    uint16_t Word126 = 0, Word128 = 0;
    // A ring item id (23045 and 23046 are the rings of a ring offer), a second word, a byte.
    uint16_t RingItem = 0, RingWord = 0;
    uint8_t RingByte = 0;
    int32_t Value150A = 0, Value150B = 0;
    uint8_t Byte150 = 0;
    // Two records of (byte, byte, 6 bytes, 4 bytes, three i32 values), as the server sends them.
    std::array<uint8_t, 48> StageRecords{};
    // Set: the event slot machine of variant 5 closes on its lever.
    uint8_t SlotMachineFlag = 0;
    // The command panel's siege-running flag: set while the battle for the sea headquarters
    // runs. The server's sea-building switch (182/20) sets it with byte 1 and clears it with
    // any other; the headquarters services, the guard's entry and the ships on the
    // headquarters' sea read it.
    bool SiegeRunning = false;
};

ServerStoredValues& StoredValues();

}  // namespace qc
