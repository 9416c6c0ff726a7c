/*
 * Answers questions about the sea maps from small fixed tables and runs a timed bar that fills
 * from left to right. The table functions keep no state. For the bar, Start stores the settings
 * and calls Layout for the geometry; Draw then calls Advance, except for look 2, and paints the
 * result. The bar owns no clock: the caller passes in the time, so it grows only when it is drawn
 * or advanced.
 */
#include "features/sea/mav_seautil.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/picturedb/cache_pic_db.h"
#include "engine/texts/game_texts.h"
#include "platform/surface.h"

namespace qc {

namespace {

const auto kSeaNumerals = TextPointers(ChineseNumeralsShort);

struct SeaSafeArea {
    int32_t mapId;
    SeaBox box;
};
constexpr std::array<SeaSafeArea, 5> kSeaSafeAreas = {{{9801, {10320, 1776, 10512, 2016}},
                                                        {9804, {1200, 4704, 1487, 5072}},
                                                        {9812, {10944, 8736, 11088, 9120}},
                                                        {9813, {9936, 720, 10176, 912}},
                                                        {9823, {11616, 4752, 11808, 5040}}}};

}  // namespace

// Only an edge at or past the map's size is pulled in: a right edge of 12799 stays, while 12800
// becomes 12750.
SeaBox ClampSeaBox(SeaBox b) {
    if (b.Left < 0) b.Left = 0;
    if (b.Top < 0) b.Top = 0;
    if (b.Right >= kSeaMapWidth) b.Right = 12750;
    if (b.Bottom >= kSeaMapHeight) b.Bottom = 9550;
    return b;
}

ByteString SeaZoneName(int32_t mapId) {
    if (mapId == 9853) return "艋舯港";
    if (mapId == 9854) return "赤嵌港";
    if (mapId < 9801 || mapId > 9830) return {};
    const int32_t z = mapId % 9800;
    // Up to ten one numeral is enough. Above that the tens and units digits stand side by side:
    // 9815 gives z = 15 and "第一五海域". A units digit of 0 is written as ten, so 9820 gives "第二十海域".
    if (z <= 10) return ByteString("第") + kSeaNumerals[size_t(z - 1)] + "海域";
    const int32_t units = z % 10 == 0 ? 10 : z % 10;
    return ByteString("第") + kSeaNumerals[size_t(z / 10 - 1)] + kSeaNumerals[size_t(units - 1)] + "海域";
}

bool IsInSafeArea(int32_t mapId, int32_t x, int32_t y) {
    for (const SeaSafeArea& a : kSeaSafeAreas)
        if (a.mapId == mapId) return a.box.Contains(x, y);
    return false;
}

// On false the caller's box is left untouched.
bool SafeAreaOf(int32_t mapId, SeaBox& box) {
    for (const SeaSafeArea& a : kSeaSafeAreas)
        if (a.mapId == mapId) {
            box = a.box;
            return true;
        }
    return false;
}

int32_t IndexOfNumeral(const ByteString& text) {
    for (size_t i = 0; i < kSeaNumerals.size(); ++i)
        if (text == kSeaNumerals[i]) return static_cast<int32_t>(i + 1);
    return 0;
}

void TMav_TimeBar::Layout(SeaBox inner, SeaBox outer) {
    // Look and Duration must be set before this runs. A bar 200 pixels wide with 10 seconds to go
    // gets 200 / 10 * 2 = 40 pixels per two seconds.
    FullWidth = inner.Right - inner.Left;
    // A zero duration would divide by zero: such a bar is full at once.
    PixelsPerTwoSeconds = Duration > 0 ? static_cast<double>(FullWidth) / Duration * 2 : 1e9;
    Outer = outer;
    // Look 2 starts full, with an empty Rest at the right edge; the other looks start with an
    // empty Bar and Rest over the whole inner box.
    BaseRight = Look == 2 ? inner.Right : inner.Left;
    Bar = {inner.Left, inner.Top, BaseRight, inner.Bottom};
    Rest = Look == 2 ? SeaBox{inner.Right, inner.Top, inner.Right, inner.Bottom} : inner;
}

void TMav_TimeBar::Start(uint8_t look, SeaBox inner, int16_t durationSeconds, uint16_t barColour,
                         uint16_t backColour, SeaBox outer, uint32_t now) {
    Look = look;
    Duration = durationSeconds;
    Layout(inner, outer);
    BarColour = barColour;
    BackColour = backColour;
    // Both indexes are cleared first, so a look without pictures never keeps those of an earlier
    // start.
    BarPicture = FramePicture = -1;
    if (PictureDB() && look == 3) {
        BarPicture = PictureDB()->IndexOfPicture("tbr001");
        FramePicture = PictureDB()->IndexOfPicture("tbr002");
    } else if (PictureDB() && look == 4) {
        BarPicture = PictureDB()->IndexOfPicture("seaf45");
    }
    StartTime = now;
}

void TMav_TimeBar::Advance(uint32_t now) {
    // Milliseconds, by the division below; the unsigned subtraction stays right when the counter
    // wraps.
    Elapsed = now - StartTime;
    if (Bar.Right - Bar.Left < FullWidth) {
        const double grown = static_cast<double>(Elapsed) * PixelsPerTwoSeconds / 2000.0;
        // The cap comes before the cast, because a double too large for int32_t has no defined
        // conversion. With 40 pixels per two seconds, 2500 ms give 50 pixels.
        Growth = grown > 1e9 ? 1000000000 : static_cast<int32_t>(std::trunc(grown));
        const int64_t right = int64_t{BaseRight} + Growth;
        Bar.Right = static_cast<int32_t>(std::min<int64_t>(right, int64_t{Bar.Left} + FullWidth));
        Rest.Left = static_cast<int32_t>(std::min<int64_t>(int64_t{Rest.Left} + Growth, 1000000000));
        if (Rest.Left > Rest.Right) Rest.Right = Rest.Left;
    }
    // Equality is enough, since the right edge is capped at exactly Left + FullWidth.
    if (Bar.Right - Bar.Left == FullWidth) Finished = 1;
}

void TMav_TimeBar::Draw(platform::Surface& target, uint32_t now) {
    if (Look != 2) Advance(now);
    if (Look == 1 || Look == 2) target.FillRect({Outer.Left, Outer.Top, Outer.Right, Outer.Bottom}, BackColour);
    if (Look <= 2) {
        target.FillRect({Bar.Left, Bar.Top, Bar.Right, Bar.Bottom}, BarColour);
        target.FillRect({Rest.Left, Rest.Top, Rest.Right, Rest.Bottom}, 0xFFFF);
        return;
    }
    if (!PictureDB()) return;
    // For looks 3 and 4 the bar's box selects a part of the picture, so growth uncovers more of
    // it.
    const TRect part{Bar.Left, Bar.Top, Bar.Right, Bar.Bottom};
    const bool anyBar = Bar.Right > Bar.Left && Bar.Bottom > Bar.Top;
    if (Look == 3) {
        if (FramePicture >= 0) PictureDB()->DrawPicture(FramePicture, target, Outer.Left, Outer.Top, true);
        if (BarPicture >= 0 && anyBar)
            PictureDB()->DrawPictureRect(BarPicture, target, Outer.Left + 6, Outer.Top + 3, part, true);
    } else if (Look == 4 && BarPicture >= 0 && anyBar) {
        PictureDB()->DrawPictureRect(BarPicture, target, Outer.Left, Outer.Top + 442, part, true);
    }
}

}  // namespace qc
