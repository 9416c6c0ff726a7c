// Code 174: booking a wedding and its gifts, invitations, the proposal, the congratulation
// with its firework show, refusal and divorce, the vow question, the names of spouse and
// partner, and the introducer's bonus.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

// What the wedding windows leave for the handler: the command panel's already-booked
// flag and whether the gift window was made.
struct WeddingWindowsState {
    bool AlreadyBooked = false;
    bool GiftWindowMade = false;
};
WeddingWindowsState& WeddingWindows();

// The own character's marriage: the married byte, the spouse's and the partner's names (at
// most 16 bytes) and ids.
struct OwnMarriageState {
    uint8_t Married = 0;
    ByteString SpouseName;
    int32_t SpouseId = 0;
    ByteString PartnerName;
    int32_t PartnerId = 0;
};
OwnMarriageState& OwnMarriage();

void RegisterWeddingHandlers(MessageRegistry& m);

}  // namespace qc
