// The list pop-ups of code 169 (sub-codes 97, 114, 149, 151, 153, 154 and 215): the
// payload goes to the shared list builder, some after parts of it were stored, and the
// gang event "天下第一帮" shows its ranking and results.
#pragma once

#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;

// One of the sub-codes above, the sub-code already read.
void HandleListPopupMessage(ClientContext& context, uint8_t subCode, PayloadReader& payload);

}  // namespace qc
