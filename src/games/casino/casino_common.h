// What the casino windows share: the prize-ring light of the slot machines and the
// treasure boxes (it steps one place at a time, fast first and slower at the end, and
// stops on its target once it has run for more than 3,400 ms), their opening, their
// texts and their item names.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_Form;

// Shows the window (registered windows start hidden), focuses it and makes it modal.
void OpenCasinoWindow(Tqo_Form& window);
// Text on the back surface in the small or the large font; a background colour 0 is
// transparent.
void CasinoText(bool large, int32_t x, int32_t y, int32_t lineHeight, int32_t wrap, uint16_t colour, uint16_t back,
                const ByteString& text, int32_t style = 0);
// The item's name in the item table; empty without a table or a record.
ByteString CasinoItemName(uint16_t id);

// One frame of the light at tick `now`: moves `lit` on (after `places` comes 1) when
// the step interval has passed since `stepStamp`; true when the light has run long
// enough and stands on `target`. Tick differences are unsigned, so the light runs on
// across the tick's wrap.
bool RunPrizeLight(uint8_t& lit, uint32_t& stepStamp, uint32_t startStamp, uint32_t now, uint8_t places,
                   uint8_t target);

}  // namespace qc
