// The lines that list the player's number-lottery tickets of one kind as the server
// reports them (kinds 1 own numbers, 2 computer numbers, 3 consecutive, 4 smart and 5
// combination bundles): the prize-claim window and the draw announcement's list both
// write them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/byte_io.h"
#include "base/bytestring.h"

namespace qc {

// The number with two digits ("07").
ByteString LotteryTwoDigits(uint8_t n);
// "您所购买的...共有<count>组_"; empty for a kind outside 1 to 5.
ByteString TicketHeader(uint8_t kind, uint16_t count);
// Appends the lines of `count` records of `kind` (1 to 5) read from `r`. A record that
// is not whole stops the list before it: false then, and nothing of it is read.
bool AppendTicketRecords(uint8_t kind, uint16_t count, ByteReader& r, std::vector<ByteString>& lines);

}  // namespace qc
