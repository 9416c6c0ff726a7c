// The pet shark's windows and the state they read. The code-172 handlers keep the shark
// record and the entertainment-coin balance and hand the race-room messages to the shark
// windows that the games build; each side installs its links when it starts.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

// Built by the games.
class SharkWindowLinks {
public:
    virtual ~SharkWindowLinks() = default;
    // A race-room message (sub-codes 23-27, 29, 30, 34, 35) without a running race;
    // `payload` is what follows the sub-code.
    virtual void RaceRoomMessage(uint8_t subCode, const ByteString& payload);
    // The race list closes: on a map change (raceStarting false, it tells the server) or
    // because a race begins (silently).
    virtual void CloseRaceList(bool raceStarting);
    // Whether a shark race runs (the race then takes the room messages' place).
    virtual bool RaceRunning();
    // A race message (sub-codes 28, 31-33, 36, 37): 28 starts a race when none runs; the
    // others reach only a running race.
    virtual void RaceMessage(uint8_t subCode, const ByteString& payload);
    // The pet shark record changed: the pet shark window, when it exists, shows it again.
    virtual void PetSharkChanged();
    // The shark is gone: the pet shark window, when it exists, closes.
    virtual void PetSharkGone();
    // Sub-codes 38-40 for the pet shark window (payload after the sub-code).
    virtual void PetSharkMessage(uint8_t subCode, const ByteString& payload);
};

// Kept by the code-172 handlers.
class SharkRecordLinks {
public:
    virtual ~SharkRecordLinks() = default;
    virtual int32_t EntertainmentCoins();
    // The own pet shark's 74-byte record; null when nobody keeps it.
    virtual std::array<uint8_t, 74>* PetShark();
};

LinksSlot<SharkWindowLinks>& SharkWindows();
LinksSlot<SharkRecordLinks>& SharkRecord();

}  // namespace qc
