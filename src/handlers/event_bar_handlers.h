// The control bar's values of code 169 in special battle maps and events: bar flags and
// values, the mark game's lists, boss banners and notices, the art slots, the own kill
// value and the kill ranking (sub-codes 98, 110-111, 116-117, 121-129, 133-148, 181-182,
// 194, 204 and 214).
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;

// One of the sub-codes above, the sub-code already read.
void HandleEventBarMessage(ClientContext& context, uint8_t subCode, PayloadReader& payload);

}  // namespace qc
