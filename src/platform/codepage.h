// Whole-text conversions between the game's code pages and UTF-8, through iconv.
// Used at the platform boundary: window caption, message boxes, typed text, host file names.
#pragma once

#include <string>
#include <string_view>

namespace qc::platform {

// GBK (code page 936) to UTF-8; an invalid byte sequence becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);
// UTF-8 to GBK; a character GBK lacks becomes '?'.
std::string Utf8ToGbk(std::string_view utf8);
// Big5 (code page 950) to UTF-8 and back, with the same replacement rules.
std::string Big5ToUtf8(std::string_view big5);
std::string Utf8ToBig5(std::string_view utf8);

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), as iconv names it:
// "UTF-8" under a UTF-8 locale, "ANSI_X3.4-1968" under C. The process's own locale is
// left as it was.
std::string LocaleCodeset();
// A text typed in the user's locale (a command-line argument) in the game's code page.
// Unchanged when the codeset is GBK-compatible or plain ASCII, and when the text is not
// valid in the codeset (a launcher that already passes GBK bytes); otherwise converted,
// a character GBK lacks becoming '?'.
std::string LocaleTextToGbk(std::string_view text, std::string_view codeset);

}  // namespace qc::platform
