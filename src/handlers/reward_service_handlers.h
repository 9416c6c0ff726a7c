// Rewards and small services of code 169: the contest reward notes, the remaining time,
// the card market's list and results, the empty drop request, the
// unequipping of slot 3, the restricted mode, the stored single values, the characters'
// head marks, the inlay-stone records, the inlay, gush-item and zodiac messages, the
// players' title texts and the fixed action request.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class ClientContext;

// The title texts the server lists for known players, by player id, and the last one
// set. They are kept here rather than in the player records so the player directory's
// header stays as it is; an entry outlives a removed record, as the title belongs to
// the player, not to the place of its record.
struct PlayerTitleTexts {
    std::unordered_map<int32_t, ByteString> ById;
    ByteString Last;
};
PlayerTitleTexts& PlayerTitles();

// Days, hours, minutes and seconds, each part that is not 0 with its unit; "无" for 0.
ByteString FormatRemainingDuration(int64_t seconds);

// One sub-code of the member (the sub-code byte already read); false when the sub-code
// is not built here.
bool HandleRewardServiceMessage(ClientContext& context, uint8_t subCode, PayloadReader& r);

}  // namespace qc
