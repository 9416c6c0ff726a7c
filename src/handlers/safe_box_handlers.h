// The safe-deposit box and the porter storage as the server drives them (185/34-40): the
// rent offer and the rent due, the stored and withdrawn items, the contents list in the
// shared list pop-up with its take procedures, and the porter's fee and window.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

void RegisterSafeBoxHandlers(MessageRegistry& m);

// The list pop-up's procedures of the safe-box list (line numbers from 1).
void ChooseSafeBoxLine(int32_t line);
void AskSafeBoxCount(int32_t line);
void SafeBoxCountEntered(bool answered, int32_t count);

// One list line: the name space-filled to 24 bytes, "x " and the count.
ByteString SafeBoxLine(const ByteString& name, uint16_t count);

}  // namespace qc
