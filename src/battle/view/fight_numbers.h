// The floating fight numbers: one damage, heal or counter number, a sign or the miss mark
// at a point of the battle work picture, as picture digits from the colour's digit strip
// or as text in the colour. The rise of a number is its caller's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"

namespace qc {

class Tqo_MemSur;
class Tqo_PlainPic;

// The fourteen digit strips, one per colour index 1..14: 15 pixels wide, rows of 15
// pixels (row 0 '+', row 1 '-', rows 2..11 the digits 0..9).
struct FightDigitStrips {
    std::array<std::unique_ptr<Tqo_MemSur>, 14> Strips;
    // Entries "610".."623" of "pic\FlashPic01.mrg", each missing one from
    // "pic\FlashPic02.mrg"; a strip neither holds (or a damaged entry) stays empty and
    // draws nothing.
    void Load();
    void Free();
    const Tqo_MemSur* Strip(int32_t colourIndex) const;
};
FightDigitStrips& DigitStrips();

// The text colour of a colour index (RGB565).
uint16_t FightNumberColour(int32_t colourIndex);

// The two per-character options: numbers shown at all, and drawn as picture digits.
struct FightNumberOptions {
    bool Show = true;
    bool PictureDigits = true;
};
// The options of the game settings ("损血显示" and "损益效果").
FightNumberOptions CurrentFightNumberOptions();

// Modes: 0 a decimal number (a minus sign in the text is not drawn), 1 a sign (minus
// with a text, plus with an empty one), 2 the miss mark "未命中".
void DrawFightNumber(Tqo_PlainPic& target, int32_t x, int32_t y, int32_t mode, const ByteString& text,
                     int32_t colourIndex);
void DrawFightNumber(Tqo_PlainPic& target, const FightNumberOptions& options, int32_t x, int32_t y, int32_t mode,
                     const ByteString& text, int32_t colourIndex);

// What a number draw puts on the picture, reported to an observer when one is installed
// (tests watch cells and texts without strips or a font).
struct FightNumberPiece {
    bool Picture = false;  // a strip cell (Row) or a text (Text)
    int32_t X = 0, Y = 0;
    int32_t ColourIndex = 0;
    int32_t Row = 0;
    ByteString Text;
};
using FightNumberObserver = void (*)(const FightNumberPiece& piece);
FightNumberObserver& NumberObserver();

}  // namespace qc
