// Texts with inline colour commands, as the scrolling list box shows them:
// "[[[fontcolor=Gold backcolor=Black]]]" changes the font or back colour of the text that
// follows to a named TColorType. Names are matched without regard to case.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "platform/surface.h"

namespace qc {

enum class TCommandType : uint8_t { FontColor, BackColor };

// The character cell (half-width character width x line height) of a font size code:
// 0 gives 8 x 15, 1 gives 10 x 19, 2 gives 12 x 24; another code leaves both unchanged.
void GetFontCellSize(int32_t sizeCode, int32_t& cellWidth, int32_t& lineHeight);

// Draws the text with its colour commands onto `target` (the back surface), transparent,
// plain style, in the small glyphs, from (x, y) within `width`; the size code sets the
// cell used for the layout. An unknown colour name ends the drawing there. Draws nothing
// without a renderer (ChineseRenderer).
void DrawMarkupText(int32_t x, int32_t y, int32_t width, int32_t fontColor, int32_t backColor, int32_t sizeCode,
                    const ByteString& text, platform::Surface& target);

// The text without its colour commands.
ByteString StripMarkupText(const ByteString& text);

}  // namespace qc
