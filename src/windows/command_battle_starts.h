// Procedures of the command panel that other parts call: the answer of the auction
// look-up prompt with its name look-up and history file.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// The longest history line kept, in bytes (a double-byte character is never split).
constexpr size_t kLookUpLineBytes = 30;

// The look-up prompt's answer: "0" (blanks around it allowed) ends the watch; a known,
// tradable item name starts it and goes to the top of the history.
void ItemLookUpAnswer(bool confirmed, const ByteString& text);
// The first item record whose name equals `text` byte for byte; -1 for none.
int32_t FindItemIndexByName(const ByteString& text);
// The history lines, newest first, each cut to kLookUpLineBytes.
std::vector<ByteString> ReadItemLookUps();
// Puts `name` on top of the history unless it is listed already (letter case ignored).
void SaveItemLookUp(const ByteString& name);

}  // namespace qc
