// The house messages of code 187: arranging the furniture, the interior's layout, the
// house store, cabinets and bookcases, the furniture rights, the tax and loan reminders
// and confiscations, and the reply to the server's probe.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

void RegisterHouseMessageHandlers(MessageRegistry& messages);

// The name of a village or town by its land map id (empty for other ids).
ByteString VillageName(int32_t number);
// The object map of a house interior by house kind and the parity of the map id;
// `previous` for kind 0 and kinds above 20.
int32_t HouseObjectMap(int32_t kind, int32_t mapId, int32_t previous);
// The size class of a house kind for the house drawing (0 for kind 0 and above 20).
int32_t HouseDrawingSizeClass(int32_t kind);

// The object map of the interior the last house layout loaded.
int32_t& HouseObjectMapNumber();

}  // namespace qc
