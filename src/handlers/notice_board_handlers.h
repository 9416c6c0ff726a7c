// Small server messages of the game screen: the top-ten board (57), three list pop-ups
// (115, 121, 144), the mentor recommendation (145), the clash mark over a character
// (126), the organisation-wide mail (152) and the data-file checksum request (142).
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class MessageRegistry;

struct TopTenEntry {
    ByteString Name;
    int64_t Value = 0;
};

struct TopTenBoard {
    uint8_t Kind = 0;
    std::array<TopTenEntry, 10> Entries{};
};

// The board as the message gives it: the kind, then ten entries of a length byte, the
// name and a 64-bit value; an entry the message no longer holds stays empty.
TopTenBoard ReadTopTenBoard(PayloadReader& r);

void RegisterNoticeBoardHandlers(MessageRegistry& m);

}  // namespace qc
