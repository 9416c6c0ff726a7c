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

void SharkWindowLinks::PetSharkChanged() {}
void SharkWindowLinks::PetSharkGone() { LogNotBuilt("games", "TLix_SharkMenu"); }
void SharkWindowLinks::PetSharkMessage(uint8_t, const ByteString&) { LogNotBuilt("games", "TLix_SharkMenu"); }

std::array<uint8_t, 74>* SharkRecordLinks::PetShark() {
    LogNotBuilt("handlers", "the pet shark record");
    return nullptr;
}

int32_t SharkRecordLinks::EntertainmentCoins() {
    LogNotBuilt("handlers", "entertainment-coin balance");
    return 0;
}

}  // namespace qc
