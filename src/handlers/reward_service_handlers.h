// Rewards and small services of code 169: the contest reward notes, the remaining time,
// the card market's list and results, the empty drop request, the
// unequipping of slot 3, the restricted mode, the stored single values, the characters'
// head marks, the inlay-stone records and the inlay, gush-item and zodiac messages. The
// player titles and the automatic action wait for their owners (logged once as not built).
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class ClientContext;

// Days, hours, minutes and seconds, each part that is not 0 with its unit; "无" for 0.
ByteString FormatRemainingDuration(int64_t seconds);

// One sub-code of the member (the sub-code byte already read); false when the sub-code
// is not built here.
bool HandleRewardServiceMessage(ClientContext& context, uint8_t subCode, PayloadReader& r);

}  // namespace qc
