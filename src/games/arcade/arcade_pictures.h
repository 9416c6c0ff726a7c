// Pictures of the arcade games: 8-bit sprites and JPEG backgrounds loaded once at the
// start, frame blits that skip a frame lying outside its picture, and the clip of a
// picture at the edge of the 640 x 480 playfield.
#pragma once

#include <cstdint>

#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

class Tqo_MrgFile;

// Loads the sprite `entry` of `archive` with key mask 1 and colour key 0 (black is
// transparent); a missing entry is logged and leaves the picture empty.
void LoadArcadeSprite(Tqo_MrgFile& archive, const char* entry, Tqo_Mem8bit& into);
void LoadArcadeSprite(const char* archivePath, const char* entry, Tqo_Mem8bit& into);

// Decodes the colour JPEG `entry` of `archivePath` into `into` of width x height; a
// missing or undecodable entry is logged and leaves the picture black.
void LoadArcadeBackground(const char* archivePath, const char* entry, int32_t width, int32_t height,
                          Tqo_PlainPic& into);

// Blits the frame `frame` of `picture` at (x, y). A frame that does not lie wholly inside
// the picture (a damaged or foreign archive) is skipped and logged once; an empty picture
// (already logged at its load) or an empty frame draws nothing.
enum class FrameBlit { Keyed, Opaque, Additive };
void BlitArcadeFrame(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_MemSur& picture, const TRect& frame,
                     FrameBlit how = FrameBlit::Keyed);

// Keyed blit of `frame` of `picture` at (x, y) with each colour channel of every copied
// pixel scaled by level / 64 (level capped at 256) and saturated: 40 darkens, 128
// brightens. Parts outside the work picture are cut off; a frame outside its picture is
// skipped as by BlitArcadeFrame.
void BlitRectBright(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_MemSur& picture, const TRect& frame,
                    int32_t level);

// The playfield of the 640 x 480 games on the screen.
constexpr int32_t kGameAreaLeft = 74, kGameAreaTop = 4, kGameAreaRight = 714, kGameAreaBottom = 484;

// Clips the source rectangle `source` drawn at (x, y) to the playfield: `source` becomes
// the visible part and (x, y) its place; an empty intersection gives (0, 0, 0, 0) and
// leaves x and y.
void ClipToGameArea(int32_t& x, int32_t& y, TRect& source);

}  // namespace qc
