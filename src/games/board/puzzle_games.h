// What the map-event puzzle and action games share (odd-even dice, find the cake, clay
// dolls, inner force, assassin run, river crossing): the game object of a kind, the leave
// sequence that ends them, and their way of drawing pictures and texts into the work
// picture.
#pragma once

#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "engine/picture/plain_pic.h"

namespace qc {

class SmallGame;
class Tqo_MemSur;

// The game of kind 21, 22, 23, 29, 30, 31 or 61; null for any other kind.
std::unique_ptr<SmallGame> CreatePuzzleGame(int32_t kind);

// BoardGameReplay (152/190: the lobby's table number, 3), TableGameLeave (152/22: 5, 0),
// then the scene's end of the game, which frees the caller: nothing of it may run after.
void PuzzleLeave();

// Whether (x, y) lies in the rectangle (left, top) to (right, bottom), right and bottom
// outside.
constexpr bool PuzzlePointIn(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y) {
    return x >= left && x < right && y >= top && y < bottom;
}
constexpr bool PuzzlePointIn(const TRect& r, int32_t x, int32_t y) {
    return PuzzlePointIn(r.Left, r.Top, r.Right, r.Bottom, x, y);
}

// Draws `part` of `picture` at (x, y), colour-keyed or opaque; the part is first cut to the
// picture (several of the games' strips are a pixel or two narrower than the parts they
// name), and an empty picture draws nothing.
void PuzzleBlit(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_MemSur& picture, TRect part, bool keyed = true);
// The whole picture.
void PuzzleBlit(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_MemSur& picture, bool keyed = true);
// A menu picture by name, colour-keyed; a name the picture database does not hold draws
// nothing.
void PuzzleMenuPicture(Tqo_PlainPic& work, const char* name, int32_t x, int32_t y);

// A text in the games' style: outlined in black (second colour 0), line height 30.
void PuzzleText(Tqo_PlainPic& work, int32_t x, int32_t y, int32_t wrap, uint16_t colour, const ByteString& text,
                bool large);

// Seconds left of a limit: limit - (whole seconds since `start`, at most limit).
int32_t PuzzleSecondsLeft(int32_t limit, uint32_t start, uint32_t now);

}  // namespace qc
