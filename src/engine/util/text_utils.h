// Small text utilities on GBK byte strings shared by many windows and builders: account
// name normalising, field splitting, digit tests, blank removal, reversal, the letter
// substitution, the executable's version text, the host's address and a line wrapper.
// Positions and field numbers count from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "platform/socket.h"

namespace qc {

struct TFileVersion {
    ByteString Text;
};
// The executable's version text, filled by the main window at start-up.
TFileVersion& ExeFileVersion();

// A purely numeric account below 1,000,000,000 becomes the prefix and at least eight
// digits; a short account of letters followed by digits becomes the letters and eight
// digits. Every other account, and every one that does not read exactly as such a
// number, is returned as typed, never turned into another account's name.
ByteString NormalizeAccountName(const ByteString& account, const ByteString& prefix);
// Sets `result` to the prefix and the number with at least `digits` digits (5..10, any
// other count 8); leaves it unchanged when the number is 10^(digits+1) or more.
void PadAccountNumber(const ByteString& prefix, int32_t number, int32_t digits, ByteString& result);

// The integer the text spells (optional leading blanks and sign, decimal digits, or
// hexadecimal after "$", "x" or "0x"); 0 for anything else or a value outside int32.
int32_t TextToIntDef(const ByteString& text);
// The same, telling whether the text was a valid number.
bool TryTextToInt(std::string_view text, int32_t& out);
// True when the text, without leading and trailing bytes up to 32, is only digits (also
// when nothing remains).
bool IsNumberText(std::string_view text);
// True when the text is not empty and only digits; more than 255 bytes is a range error.
bool IsAllDigits(std::string_view text);
ByteString RemoveSpacesLower(const ByteString& text);
// The n-th field (from 1) between separators; empty when there is none.
ByteString GetDelimitedField(const ByteString& text, int32_t n, char separator);
ByteString CopyText(const ByteString& text);
// The FileVersion text of a file: the program's compiled-in version for the running
// executable, empty for every other file and for an empty name.
ByteString GetFileVersionText(const std::string& fileName);
ByteString ReverseText(const ByteString& text);
// Replaces each letter a to z by its entry of the substitution table (setting
// "letter_substitution" in keys.ini: 26 entries separated by ','); two-byte characters
// are kept whole.
ByteString SubstituteLetters(const ByteString& text);
// The dotted IPv4 text of the last of the host's addresses, at most the first 11 read,
// empty when there are none. A longer list ends the walk at its eleventh address instead
// of raising a range error there: the screenshot's side record that asks would be lost.
ByteString LocalIpAddress();
// Supplies the host's IPv4 addresses in dotted form for LocalIpAddress: the platform's
// lookup of the host name; tests install their own.
class HostAddressLinks {
public:
    virtual ~HostAddressLinks() = default;
    virtual std::vector<std::string> Addresses() { return platform::LocalHostAddresses(); }
};
LinksSlot<HostAddressLinks>& HostAddressSlot();
// Inserts carriage returns so that no line is wider than `width` columns (a two-byte
// character counts two); a carriage return in the text restarts the count. A text over
// 65,535 bytes raises a range error.
void WrapTextLines(ByteString& text, uint8_t width);

}  // namespace qc
