// ByteString: the ordinary string of the game, a counted run of raw bytes (GBK text or
// message data, any byte value including 0). Positions count from 1 only where an
// interface exposes them; these helpers do that conversion in one place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qc {

using ByteString = std::string;

// The substring of at most `count` bytes starting at 1-based `pos`, clamped like the
// classic Copy: a position below 1 counts as 1, past the end gives an empty string.
ByteString Copy1(const ByteString& s, int64_t pos, int64_t count);

// The 1-based position of `needle` in `s` at or after `from`, 0 when absent.
int64_t Pos1(std::string_view needle, std::string_view s, int64_t from = 1);

// The byte at 1-based position `pos`; raises a range error outside 1..size.
uint8_t ByteAt1(const ByteString& s, int64_t pos);

// Deletes `count` bytes at 1-based `pos` (clamped like the classic Delete).
void Delete1(ByteString& s, int64_t pos, int64_t count);

// ASCII-only case changes (GBK bytes above 0x7F are left as they are).
ByteString UpperAscii(std::string_view s);
ByteString LowerAscii(std::string_view s);

// Whether byte b starts a two-byte GBK character.
inline bool IsGbkLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }

// Calls `line` for each line of a text file's bytes, as text files are read: a line ends
// at LF (a CR before it belongs to the line end); a last line without a line end still
// counts, an empty rest after the last line end does not.
void ForEachTextLine(std::string_view bytes, const std::function<void(std::string_view)>& line);

// Decimal text of an integer, as the game formats numbers.
ByteString IntToStr(int64_t v);

// Parses a whole decimal integer (optional sign, surrounding blanks allowed);
// false when the text is not a number or does not fit int32.
bool TryStrToInt(std::string_view s, int32_t& out);

}  // namespace qc
