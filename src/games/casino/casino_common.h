// What the casino windows share: the prize-ring light of the slot machines and the
// treasure boxes (it steps one place at a time, fast first and slower at the end, and
// stops on its target once it has run for more than 3,400 ms), their opening, their
// texts and their item names.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_Button;
class Tqo_Form;
class Tqo_ScrollButton;

// Shows the window (registered windows start hidden), focuses it and makes it modal.
void OpenCasinoWindow(Tqo_Form& window);
// Text on the back surface in the small or the large font; a background colour 0 is
// transparent.
void CasinoText(bool large, int32_t x, int32_t y, int32_t lineHeight, int32_t wrap, uint16_t colour, uint16_t back,
                const ByteString& text, int32_t style = 0);
// The item's name in the item table; empty without a table or a record.
ByteString CasinoItemName(uint16_t id);
// The prize under the mouse: its name, " X " and its count beside the mouse point.
void CasinoPrizeHoverText(int32_t mouseX, int32_t mouseY, uint16_t itemId, uint8_t count);
// The hover tip of a prize board: for the place (1 to `places`) whose square cell of
// `cellSize` pixels (top-left corner `cellAt(place)`) holds the mouse, the prize
// `prizeAt(place)` (with ItemId and Count) beside the mouse, then `onHover(place)`.
template <class CellAt, class PrizeAt, class OnHover>
void CasinoPlaceHoverTips(int32_t mouseX, int32_t mouseY, int32_t places, int32_t cellSize, CellAt cellAt,
                          PrizeAt prizeAt, OnHover onHover) {
    for (int32_t p = 1; p <= places; ++p) {
        const auto c = cellAt(p);
        if (mouseX < c.X || mouseX >= c.X + cellSize || mouseY < c.Y || mouseY >= c.Y + cellSize) continue;
        const auto prize = prizeAt(p);
        CasinoPrizeHoverText(mouseX, mouseY, prize.ItemId, prize.Count);
        onHover(p);
    }
}

// One frame of the light at tick `now`: moves `lit` on (after `places` comes 1) when
// the step interval has passed since `stepStamp`; true when the light has run long
// enough and stands on `target`. Tick differences are unsigned, so the light runs on
// across the tick's wrap.
bool RunPrizeLight(uint8_t& lit, uint32_t& stepStamp, uint32_t startStamp, uint32_t now, uint8_t places,
                   uint8_t target);

// The numbers 1 to n in a random order from the context's random source, each step taking
// a random one of those left.
std::vector<uint8_t> CasinoShuffledOrder(uint8_t n);

// A picture button child of `parent` at client (x, y).
Tqo_Button* CasinoButton(Tqo_Form* parent, const char* picture, int32_t x, int32_t y, int32_t w, int32_t h,
                         std::function<void()> onClick);

// A list shown `Rows` rows at a time, with a vertical thumb whose top runs from `Lowest`
// to `Highest` (client tops). Up and down step the first shown option; the thumb's
// position and the first shown option follow each other (integer divisions).
struct CasinoScroll {
    int32_t Count = 0;
    int32_t Rows = 14;
    int32_t First = 0;
    int32_t Lowest = 0, Highest = 0;
    Tqo_ScrollButton* Thumb = nullptr;

    int32_t ShownRows() const { return Count < Rows ? Count : Rows; }
    void Up();
    void Down();
    void ThumbMoved();
    void PlaceThumb();
};

}  // namespace qc
