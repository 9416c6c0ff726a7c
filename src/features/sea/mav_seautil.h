// What the whole sea subsystem shares: the eight-way direction between two map points,
// the names of the sea maps, the safe areas where ships may not fire, the Chinese
// numerals one to ten, the sea map's box rules, and TMav_TimeBar, the timed progress bar
// of the shipyard and the ship control window.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "world/world_utils.h"

namespace qc {

namespace platform {
class Surface;
}

// The sea map is 12,800 x 9,600 pixels.
inline constexpr int32_t kSeaMapWidth = 12800;
inline constexpr int32_t kSeaMapHeight = 9600;

// A box of map pixels; it contains a point when left <= x < right and top <= y < bottom.
struct SeaBox {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

// Left and top at least 0; a right edge of 12,800 or more becomes 12,750, a bottom edge of
// 9,600 or more 9,550.
SeaBox ClampSeaBox(SeaBox box);

// DirectionTo (world/world_utils.h) gives the direction 0-7 between two map points that
// ships and shots use: 0 up, counter-clockwise, the same point 4.

// The name of a sea map: "第" + numerals + "海域" for the zones 9801-9830, the two harbour
// names for 9853 and 9854, else empty.
ByteString SeaZoneName(int32_t mapId);
// Whether (x, y) lies in the safe area of the map (false on maps without one).
bool IsInSafeArea(int32_t mapId, int32_t x, int32_t y);
// The safe area of a sea map; false on maps without one.
bool SafeAreaOf(int32_t mapId, SeaBox& box);
// 1-10 for the numerals "一" to "十", 0 for anything else.
int32_t IndexOfNumeral(const ByteString& text);

// A timed progress bar. Looks: 1 and 2 filled rectangles on a background, 0 the bar
// without background, 3 and 4 the bar pictures of the shipyard and the control bar.
class TMav_TimeBar {
public:
    uint16_t BarColour = 0;
    uint16_t BackColour = 0;
    SeaBox Outer;
    SeaBox Bar;
    SeaBox Rest;
    uint32_t StartTime = 0;
    uint32_t Elapsed = 0;
    int16_t Duration = 0;  // seconds
    uint8_t Look = 0;
    int32_t FullWidth = 0;
    int32_t Growth = 1;
    int32_t BaseRight = 0;
    double PixelsPerTwoSeconds = 0;
    uint8_t Finished = 0;
    // Look 3: "tbr001" (bar) and "tbr002" (frame); look 4: "seaf45" (bar); -1 otherwise.
    int32_t BarPicture = -1, FramePicture = -1;

    void Start(uint8_t look, SeaBox inner, int16_t durationSeconds, uint16_t barColour, uint16_t backColour,
               SeaBox outer, uint32_t now);
    void Layout(SeaBox inner, SeaBox outer);
    void Advance(uint32_t now);
    // Onto the display surface: looks 0 to 2 as rectangles, looks 3 and 4 as the bar
    // rectangle's part of their pictures. Look 4's outer rectangle lies in the ship control
    // bar, whose top is 442.
    void Draw(platform::Surface& target, uint32_t now);
};

}  // namespace qc
