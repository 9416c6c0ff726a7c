// What the two dice tables draw alike: a keyed picture (an empty one draws nothing) and a
// line of text in the table's style.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_Mem8bit;
class Tqo_PlainPic;

void DiceBlit(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_Mem8bit& picture);
// Line height 30, style 1, transparent; `large` picks the large font.
void DiceText(Tqo_PlainPic& work, int32_t x, int32_t y, int32_t wrap, uint16_t colour, const ByteString& text,
              bool large);

}  // namespace qc
