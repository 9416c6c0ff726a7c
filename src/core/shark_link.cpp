#include "core/shark_link.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

struct CoreSharkLinkInstances {
    LinksSlot<SharkWindowLinks> Windows;
    LinksSlot<SharkRecordLinks> Record;
};

LinksSlot<SharkWindowLinks>& SharkWindows() { return Instance<CoreSharkLinkInstances>().Windows; }
LinksSlot<SharkRecordLinks>& SharkRecord() { return Instance<CoreSharkLinkInstances>().Record; }

void SharkWindowLinks::RaceRoomMessage(uint8_t, const ByteString&) { LogNotBuilt("games", "TLix_SharkRaceMenu"); }
void SharkWindowLinks::CloseRaceList(bool) { LogNotBuilt("games", "shark-race menu"); }
bool SharkWindowLinks::RaceRunning() { return false; }
void SharkWindowLinks::RaceMessage(uint8_t, const ByteString&) { LogNotBuilt("games", "TLix_SharkRace"); }

int32_t SharkRecordLinks::EntertainmentCoins() {
    LogNotBuilt("handlers", "entertainment-coin balance");
    return 0;
}

}  // namespace qc
