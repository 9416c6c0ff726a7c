// The two program-wide code tables between GB2312 and Big5 and the per-character
// converters built on them. The game keeps its texts in GB (GBK); both glyph sets of its
// bitmap font are laid out in Big5 order, so every character the text renderer draws
// passes through ConvertGbToBig5.
//
// A double-byte character is a 16-bit code whose high byte is its first (lead) byte. The
// blank code 0x2020 (two ASCII blanks) stands for a missing counterpart, so a character
// without one keeps its two-byte width.
//
// The built-in codes are compiled into the program (gb_big5_tables.cpp). That file was
// generated once from iconv's GB2312/GBK/Big5 code charts and OpenCC's
// simplified/traditional mapping by tools/gbbig5gen and is committed, so every build
// holds the same tables. The start-up then patches single entries from the glyph-order
// files.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

constexpr uint16_t kGbBig5BlankCode = 0x2020;
constexpr int32_t kGbToBig5Count = 13001;   // indices 0 to 13,000
constexpr int32_t kBig5ToGbCount = 14758;   // indices 0 to 14,757

// Entry i is the Big5 code of the GB character with index i: (lead - 0xA1) * 94 +
// (trail - 0xA1) for the 94 x 94 grid (0 to 8,835); the indices beyond the grid are
// reached only through GbIndexExceptions and the patches.
std::array<uint16_t, kGbToBig5Count>& GbToBig5Table();
// 94 rows for the lead bytes 0xA1 to 0xFE, each of 157 cells: trail bytes 0x40 to 0x7E
// (cells 0 to 62), then 0xA1 to 0xFE (cells 63 to 156).
std::array<uint16_t, kBig5ToGbCount>& Big5ToGbTable();

// GB pairs that take a fixed index instead of the computed one.
struct GbIndexException {
    uint16_t lead;
    uint16_t trail;
    uint16_t index;
};
extern const std::array<GbIndexException, 1> GbIndexExceptions;

// Fills both tables with their built-in values (Big5-to-GB first, then GB-to-Big5).
void InitGbBig5Tables();

// Per character to Big5 through GbToBig5Table; the text unchanged when `enabled` is
// false or it is empty. Never fails.
ByteString ConvertGbToBig5(std::string_view text, bool enabled);
// ConvertGbToBig5 (enabled) of one two-byte character, as a code (first byte high),
// without making a string: the renderer converts every character it draws.
uint16_t ConvertGbPairToBig5(uint8_t lead, uint8_t trail);
// Per character to GB through Big5ToGbTable; the result has the length of the input.
ByteString ConvertBig5ToGb(std::string_view text);

// Whether the first two bytes form a Big5 character: first byte 0xA1 or above, second
// byte 0x40 to 0x7E or 0xA1 to 0xFE. False for a text shorter than 2 bytes.
bool IsBig5Char(std::string_view text);
// The GbToBig5Table index of the first two bytes (after GbIndexExceptions); -1 for a
// text shorter than 2 bytes. The bytes are not checked: the result may lie outside the
// table.
int32_t GbCharIndex(std::string_view text);
// The Big5ToGbTable index of the first two bytes; -1 for a text shorter than 2 bytes or
// a second byte outside 0x40 to 0x7E and 0xA1 to 0xFE. The first byte is not checked.
int32_t Big5CharIndex(std::string_view text);
// The two bytes of a code, high byte first.
ByteString CodeToCharPair(uint16_t code);

// Store one code; false, and nothing stored, for an index outside the table or a
// negative code. A code above 0xFFFF is refused by SetGbToBig5Entry; SetBig5ToGbEntry
// stores the blank code for it and reports success.
bool SetGbToBig5Entry(int32_t index, int64_t code);
bool SetBig5ToGbEntry(int32_t index, int64_t code);

// The value of an upper-case hexadecimal text; 0 for an empty text or one with any other
// character (lower-case letters included). A value beyond int32 raises an
// integer-overflow error.
int32_t HexTextToInt(std::string_view text);

// One line of a glyph-order file (after unscrambling): a decimal table index, a comma
// and a hexadecimal code ("123,A4A4"; blanks around the parts allowed, the code in any
// case). False for a malformed line: no comma, an index that is not a number, a code
// that is empty, not hexadecimal or beyond int32. Codes above 0xFFFF are left to the
// setter of the table.
bool ParseGlyphOrderLine(std::string_view line, int32_t& index, int32_t& code);

enum class GlyphOrderTable { GbToBig5, Big5ToGb };
// Parses a line and stores it with the matching setter; false (nothing stored) when the
// line is malformed or the setter refuses it. The caller logs the refused line.
bool ApplyGlyphOrderLine(GlyphOrderTable table, std::string_view line);

}  // namespace qc
