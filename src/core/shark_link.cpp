/*
 * Holds the slots for the two shark links and the base-class answers, so a link object that leaves
 * a method out reports no running race, no coins and no record, and ignores messages.
 */
#include "core/shark_link.h"

#include "base/single_state.h"

namespace qc {

struct CoreSharkLinkInstances {
    LinksSlot<SharkWindowLinks> Windows;
    LinksSlot<SharkRecordLinks> Record;
};

LinksSlot<SharkWindowLinks>& SharkWindows() { return Instance<CoreSharkLinkInstances>().Windows; }
LinksSlot<SharkRecordLinks>& SharkRecord() { return Instance<CoreSharkLinkInstances>().Record; }

void SharkWindowLinks::RaceRoomMessage(uint8_t, const ByteString&) {}
void SharkWindowLinks::CloseRaceList(bool) {}
bool SharkWindowLinks::RaceRunning() { return false; }
void SharkWindowLinks::RaceMessage(uint8_t, const ByteString&) {}

void SharkWindowLinks::PetSharkChanged() {}
void SharkWindowLinks::PetSharkGone() {}
void SharkWindowLinks::PetSharkMessage(uint8_t, const ByteString&) {}

// The pointer gives direct access to the record's bytes, so callers test for null first.
std::array<uint8_t, 74>* SharkRecordLinks::PetShark() {
    return nullptr;
}

int32_t SharkRecordLinks::EntertainmentCoins() {
    return 0;
}

}  // namespace qc
