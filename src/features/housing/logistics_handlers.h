// The logistics centre's messages of code 188 (46-53): the centre's items, the bank items
// that can go into it, another player's centre, the players authorised to use it, and the
// results of putting in, taking out and authorising. The lists open in the list pop-up;
// the tables below keep what its lines stand for.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

struct LogisticsItem {
    uint16_t ItemId = 0;
    uint16_t Word = 0;  // not used
    uint16_t Count = 0;
    ByteString Name;
};

struct LogisticsTables {
    std::array<LogisticsItem, 100> Deposit{};     // the bank items offered for the centre
    std::array<LogisticsItem, 500> Withdrawal{};  // another player's centre
    int32_t WithdrawalPlayer = 0;
    std::array<ByteString, 20> Authorisers{};  // who authorised the own character
    std::array<ByteString, 5> Users{};         // whom the own character authorised
    // Set by the prompts that ask: the kind of the last authorisation sent (1 or 2), the
    // chosen line of the item list (1-based) and the count typed for it. What the user list
    // is asked for is the logistics menus' mode, which the life skills keep.
    uint8_t AuthoriseMode = 0;
    int32_t ChosenLine = 0;
    uint16_t TypedCount = 0;
};
LogisticsTables& Logistics();

// The item list's line: the name padded to 24 bytes, "x " and the count.
ByteString LogisticsLine(const ByteString& name, uint16_t count);

void RegisterLogisticsHandlers(MessageRegistry& m);

}  // namespace qc
