// The land, house and service messages of code 188 beside the plot list and the house
// handler's own (housing_handlers.cpp): land and house deals, permits, signs, taxes and
// loans, the paid board and rest, the porter, the reply to the server's probe, and the
// sub-codes that carry nothing for the client.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class ByteReader;
class MessageRegistry;

void RegisterLandHandlers(MessageRegistry& messages);

// The pieces the porter brings of an item (0 for an item it does not bring).
int32_t PorterPieces(uint16_t itemId);

// The date of the game calendar as the refusal of an early payment shows it (every field
// counted from 1).
ByteString CalendarDateText(uint16_t year, uint8_t month, uint8_t day, uint8_t doubleHour, uint8_t quarter);

// The permitted-friends list that both the land and the furniture messages send: the
// organisation flag, then names (length byte and bytes) to the end of the payload.
void ReadPermittedFriends(ByteReader& r, bool show);

}  // namespace qc
