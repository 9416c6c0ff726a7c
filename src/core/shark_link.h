// The pet shark's windows and the state they read. The code-172 handlers keep the shark
// record and the entertainment-coin balance and hand the race-room messages to the shark
// windows that the games build; each side installs its links when it starts.
#pragma once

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
};

// Kept by the code-172 handlers.
class SharkRecordLinks {
public:
    virtual ~SharkRecordLinks() = default;
    virtual int32_t EntertainmentCoins();
};

LinksSlot<SharkWindowLinks>& SharkWindows();
LinksSlot<SharkRecordLinks>& SharkRecord();

}  // namespace qc
