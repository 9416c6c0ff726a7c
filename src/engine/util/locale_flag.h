// The locale flag and the display texts: whether the user runs a Simplified Chinese
// locale (the game's texts are GBK; elsewhere texts handed to the host are shown in
// traditional form), and whether the player chose the simplified glyph set.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

// Set once at start by DetectSimplifiedLocale, then never changed.
bool& SimplifiedLocale();

// IsSimplifiedChinese, which also reads the chosen glyph set, is in text/locale_flag.h.

// Sets SimplifiedLocale from the host locale and returns it.
bool DetectSimplifiedLocale();

// On a non-simplified locale, where the display texts are mapped between simplified and
// traditional characters, opens the mappings now (at start) instead of in the tick of
// the first text shown: their first opening takes tens of milliseconds. Nothing on a
// simplified locale.
void PrepareDisplayTextMaps();

// The text unchanged when SimplifiedLocale is set, else its Big5 form with simplified
// characters mapped to traditional ones.
ByteString ToDisplayText(const ByteString& text);
// The same text; its c_str() is the NUL-terminated form. Each call returns its own
// string, so two of them (a message and a caption) stay valid together.
ByteString ToDisplayCText(const ByteString& text);

// The text as a host message box or caption shows it, in GBK (the platform converts GBK
// at its boundary): unchanged on a Simplified Chinese locale, else with the simplified
// characters mapped to traditional ones. Windows took the Big5 of ToDisplayText here.
ByteString ToDisplayGbkText(const ByteString& text);

// Big5 text to GBK with traditional characters mapped to simplified ones, whatever the
// locale.
ByteString Big5TextToGb(const ByteString& text);

// The moment (days since 30 December 1899, the time of day as the fraction) as the
// host's default date-and-time text: "yyyy/m/d h:mm:ss", the time left out when it is
// 00:00:00. Our formatter writes ASCII (the Chinese regional format of the game's home
// system); on a non-simplified locale the text still passes through Big5TextToGb, which
// leaves ASCII unchanged. A moment outside the years 1 to 9999 (or not a number) gives
// an empty text.
ByteString DateTimeToDisplayText(double moment);

// The date part of a moment (days since 30 December 1899) as the host's short date text:
// one fixed format, "yyyy/m/d" (the Chinese regional default), whatever the locale. A
// moment outside the years 1 to 9999 (or not a number) gives an empty text.
ByteString ShortDateToDisplayText(double moment);

// The civil date of a day number (day 0 is 30 December 1899, proleptic Gregorian).
void CivilDateOfDayNumber(int64_t dayNumber, int64_t& year, unsigned& month, unsigned& day);

// Tells a data notice that does not stop the program. On a non-simplified locale the
// text is given with traditional characters. The host message box takes GBK (it converts to
// UTF-8 at the platform boundary), so the traditional form is handed over in GBK, not in
// Big5 as the Windows ANSI call needed.
void ShowConvertedMessage(const ByteString& text);

// Where ShowConvertedMessage puts the final GBK text. The program keeps the default, the
// warning log: none of these notices ends the program, and a modal box for them would
// freeze play until clicked. Tests install their own to collect the texts.
class ConvertedMessageLinks {
public:
    virtual ~ConvertedMessageLinks() = default;
    virtual void Show(const ByteString& gbkText);
};
LinksSlot<ConvertedMessageLinks>& ConvertedMessageSlot();

}  // namespace qc
