// The server-driven list builder: a (class, sub-code) key and the bytes that came with it
// become a filled and shown shared list pop-up (TMav_Form). Classes 115, 121, 144, 181,
// 185 and 191 are server messages whose handlers pass their bytes; class 255 holds the
// client's own menus. Each key has a row of the preset table: window, texts and colours,
// how its lines are built and which procedures act on a choice. A key without a row does
// nothing. Data too short for a field raises the range error after the pop-up was reset;
// the pop-up is then not shown.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

class NpcServiceWindows;

void BuildClassListPopup(uint8_t packetClass, uint8_t subCode, const ByteString& data);

// Whether the builder has a row for the key (the handlers and tests ask).
bool HasClassListPreset(uint8_t packetClass, uint8_t subCode);

// "%-Ns" and "%Ns": a text padded with blanks to `width` bytes on the right, respectively
// on the left; a longer text stays whole.
ByteString PadListRight(std::string_view text, std::size_t width);
ByteString PadListLeft(std::string_view text, std::size_t width);

// A moment (days since 30 December 1899, the time of day as the fraction) as
// "yyyy/m/d , hh:mm:ss"; a moment that is not a finite date of the years 1 to 9999 raises
// the range error.
ByteString FormatListMoment(double moment);

// The map-event services reach the pop-up through the scene's window table: the builder's
// keys ("TMav_Form", operation "BuildClassListPopup" with class and sub-code) and the
// lists they set up themselves.
void InstallListPopupOpeners(NpcServiceWindows& windows);

}  // namespace qc
