// The stage controller's text routines: the blank-stripping copy of typed names, the
// symbol pair that stands for a double-byte character, the marking of the characters a
// player's name must not show, and the test for clean text.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// True when (lead, trail) is one of the 60 two-byte codes a name must not contain.
bool IsForbiddenNamePair(uint8_t lead, uint8_t trail);
// A copy without blanks: single blanks and zero bytes and the eight blank pairs go, then
// leading and trailing spaces and control characters are trimmed. A lead byte in the last
// place ends the walk.
ByteString StripBlanks(const ByteString& text);
// The two symbols that stand for the double-byte character (lead, trail).
ByteString EscapeSymbols(uint8_t lead, uint8_t trail);
// Every character a name must not show replaced by printable symbols; a lead byte in the
// last place gives the empty text.
ByteString MarkHiddenCharacters(const ByteString& text);
// True when the text has no blank, no refused symbol and no character outside the
// drawable ranges (the empty text is clean).
bool IsCleanText(const ByteString& text);

}  // namespace qc
