// The lines that list the player's number-lottery tickets of one kind as the server
// reports them (kinds 1 own numbers, 2 computer numbers, 3 consecutive, 4 smart and 5
// combination bundles): the prize-claim window and the draw announcement's list both
// write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/byte_io.h"
#include "base/bytestring.h"
#include "ui/b_listbox.h"

namespace qc {

// The most lines a ticket list holds. The server answers a query with each kind's tickets
// once; the longest record of a kind makes under 14,000 lines, so this holds every kind's
// longest answer with the draw result and the prizes. Lines past it are dropped (the list
// keeps what it holds until it is cleared), so that repeated records cannot grow the list
// and its memory without end.
constexpr int64_t kTicketListMostLines = 65536;
// The lines `list` can still take.
std::size_t TicketListRoom(const TB_ListBox& list);
// Before the lines of a record of `count` tickets: a long record (over 1,024) sets the
// list's entries aside once for the most lines it holds, so that the list never moves
// them again (each doubling was a fresh block to fill, most of a long first record's
// cost); the room is only touched as lines come. A short record leaves the list as it is.
void ReserveTicketList(TB_ListBox& list, uint16_t count);

// The number with two digits ("07").
ByteString LotteryTwoDigits(uint8_t n);
// "您所购买的...共有<count>组_"; empty for a kind outside 1 to 5.
ByteString TicketHeader(uint8_t kind, uint16_t count);
// Hands `add` the lines of `count` records of `kind` (1 to 5) read from `r`, one by one.
// A record that is not whole stops the list before it: false then, and nothing of it is
// read. Once `most` lines have been handed on no record starts another; the records are
// still read.
using TicketLineSink = std::function<void(const ByteString&)>;
bool AppendTicketRecords(uint8_t kind, uint16_t count, ByteReader& r, const TicketLineSink& add,
                         std::size_t most = SIZE_MAX);

}  // namespace qc
