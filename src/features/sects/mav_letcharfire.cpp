/*
 * Spells a text in sparks: glyph bits become a grid of cells, and each lit cell becomes one spark.
 * Prepare fixes the row count and the origin, SetText builds everything from the text, and Run is
 * then called every frame until it returns false. Run waits, launches the first row's sparks from
 * one point, shows the text rows in turn at the same place once that row is complete, and at last
 * removes all sparks in random order. Sparks are stored row by row, and visibility and row
 * switching both rest on that order.
 */
#include "features/sects/mav_letcharfire.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/picturedb/cache_pic_db.h"
#include "text/gb_big5.h"
#include "text/glyph_bits.h"
#include "text/qo_tpu_chin.h"

namespace qc {
namespace {

// What differs between the two sizes.
struct SizeRules {
    int32_t glyphRows;      // rows of a glyph's bits
    int32_t bigWidth;       // double-width glyph: bit columns, then cells of its grid
    int32_t bigCells;
    int32_t smallWidth;
    int32_t smallCells;
    int32_t bigKind, smallKind;  // glyph-bit kinds
    // Byte offset of double-width glyph 0, then the bytes one glyph of each width takes.
    int32_t bigBase, bigBytes, smallBytes;
    int32_t lastGlyph;      // glyph numbers drawn as glyphs: 0..lastGlyph
    int32_t launchDx;
    int32_t speed;
    int32_t fadeStep;       // sparks removed per fade step
};
// 15 rows of 2 bytes make 30, of 1 byte 15. Cell widths of 18 and 10 leave two empty columns after
// the 16 and 8 bit columns, as a gap between characters.
constexpr SizeRules kSmall{15, 16, 18, 8, 10, 1, 2, 3840, 30, 15, 13909, 170, 120, 30};
// 24 rows of 3 bytes make 72, of 2 bytes 48, where a narrow glyph uses 12 of the 16 bits.
// MakeGlyph's buffer holds 72 bytes and must grow with any larger glyph.
constexpr SizeRules kLarge{24, 24, 24, 12, 16, 3, 4, 12288, 72, 48, 13866, 210, 250, 50};

const SizeRules& RulesOf(uint8_t size) { return size == 2 ? kLarge : kSmall; }

// The pause before the launch, the gap between two launch or fade steps, and the time a spark
// shows one picture frame.
constexpr uint32_t kWaitMs = 2000, kStepMs = 60, kFrameMs = 300;
constexpr int32_t kLaunchStep = 30;

// Draws indices 0..n-1 at random, keeping those not yet present, until all are in.
std::vector<int32_t> RandomPermutation(int32_t n) {
    std::vector<int32_t> order;
    if (n <= 0) return order;
    order.reserve(static_cast<std::size_t>(n));
    std::vector<uint8_t> present(static_cast<std::size_t>(n), 0);
    while (static_cast<int32_t>(order.size()) < n) {
        const int32_t i = Random().Next(n);
        if (present[static_cast<std::size_t>(i)]) continue;
        present[static_cast<std::size_t>(i)] = 1;
        order.push_back(i);
    }
    return order;
}

}  // namespace

// ---- one spark --------------------------------------------------------------------------

TMav_CharFire::TMav_CharFire(int32_t colour, int32_t kind, uint32_t now)
    : FrameTime(now), Kind(static_cast<uint8_t>(kind)) {
    // Kinds 3 and 4 use the same sheet rows as 1 and 2, but in the second picture: colour 5 gives
    // row 5 for kinds 1 and 3, and row 11 for kinds 2 and 4.
    SheetRow = static_cast<uint8_t>(kind <= 2 ? colour + 6 * (kind - 1) : colour + 6 * (kind - 3));
    SetSourceRect();
}

void TMav_CharFire::SetSourceRect() {
    const int32_t cell = CellSize();
    SourceRect = TRect{Frame * cell, (SheetRow - 1) * cell, Frame * cell + cell, SheetRow * cell};
}

void TMav_CharFire::Move(uint32_t now) {
    if (State != kFlying) return;
    // Held in 64 bits for the product dx * Speed * t: 300 pixels at speed 120 would pass the
    // signed 32-bit range after 60 seconds.
    const int64_t dx = TargetX - StartX, dy = TargetY - StartY;
    if (dx == 0 && dy == 0) {
        State = kAtRest;
        return;
    }
    // The unsigned difference stays right when the tick counter wraps to zero.
    const int64_t t = static_cast<uint32_t>(now - LaunchTime);
    // The distance is single precision; the quotient and the sum are worked out wide and
    // only the sum is held as single precision before it is cut toward zero.
    const double d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const float sx = static_cast<float>(StartX + static_cast<double>(dx * Speed * t) / (d * 2000.0));
    const float sy = static_cast<float>(StartY + static_cast<double>(dy * Speed * t) / (d * 2000.0));
    auto x = static_cast<int32_t>(std::trunc(sx));
    const auto y = static_cast<int32_t>(std::trunc(sy));
    // Makes x + y even on the way; the clamps below still let a spark reach a target with an odd
    // sum.
    if (((x + y) & 1) != 0) ++x;
    X = dx >= 0 ? (x >= TargetX ? TargetX : x) : (x <= TargetX ? TargetX : x);
    Y = dy >= 0 ? (y >= TargetY ? TargetY : y) : (y <= TargetY ? TargetY : y);
    if (X == TargetX && Y == TargetY) State = kAtRest;
}

// Moves on by at most one frame per call, also without a target or a picture database, because Run
// times the row switches by the result: true when a signalling spark wraps to frame 0.
bool TMav_CharFire::Draw(platform::Surface* target, int32_t cameraX, int32_t cameraY, uint32_t now,
                         bool signalling) {
    if (target && PictureDB()) PictureDB()->DrawPictureRect(Picture, *target, X - cameraX, Y - cameraY, SourceRect, true);
    if (static_cast<uint32_t>(now - FrameTime) <= kFrameMs) return false;
    FrameTime = now;
    bool cycled = false;
    if (++Frame >= FrameCount) {
        Frame = 0;
        cycled = signalling;
    }
    SetSourceRect();
    return cycled;
}

// ---- the firework -----------------------------------------------------------------------

TMav_LetCharFire::TMav_LetCharFire(int32_t slot) : Slot(static_cast<uint8_t>(slot)) {}

void TMav_LetCharFire::Prepare(int32_t size, int32_t x, int32_t y, int32_t textLength) {
    Size = static_cast<uint8_t>(size == 2 ? 2 : 1);
    const int32_t n = std::clamp(textLength, 0, kMaxTextBytes);
    // One row for every 8 bytes begun: 8 bytes give 1 row, 9 give 2. An empty text still gets one,
    // so row 0 exists for the code that indexes it.
    Rows = static_cast<uint8_t>(std::clamp((n + 7) / 8, 1, 12));
    if (Size == 1) {
        OriginX = x - 185;
        OriginY = y - 260;
    } else {
        // Near the map's top-left corner the given point itself is the origin.
        OriginX = x - 250 > 0 ? x - 250 : x;
        OriginY = y - 300 > 0 ? y - 300 : y;
    }
    RowWidths.assign(Rows, 0);
    RowLastSpark.assign(Rows, -1);
}

TMav_LetCharFire::Glyph TMav_LetCharFire::MakeGlyph(bool doubleWidth, int32_t glyphOrByte) const {
    const SizeRules& r = RulesOf(Size);
    const int32_t bits = doubleWidth ? r.bigWidth : r.smallWidth;
    const int32_t bytes = doubleWidth ? r.bigBytes : r.smallBytes;
    const int32_t start = doubleWidth ? r.bigBase + r.bigBytes * glyphOrByte : r.smallBytes * glyphOrByte;
    Glyph g;
    g.width = doubleWidth ? r.bigCells : r.smallCells;
    g.cells.assign(static_cast<std::size_t>(StripRows() * g.width), 0);
    uint8_t raw[72] = {};
    // A failed copy gives a blank glyph of the usual width, so the characters after it keep their
    // places.
    if (CopyFontGlyphBits(raw, bytes, start + bytes - 1, doubleWidth ? r.bigKind : r.smallKind) != bytes) return g;
    const int32_t perRow = bytes / r.glyphRows;
    // The highest bit is the leftmost cell: column 9 is bit 0x40 of byte 1. StripRows() must not
    // be smaller than glyphRows, or the writes would leave the grid.
    for (int32_t row = 0; row < r.glyphRows; ++row)
        for (int32_t col = 0; col < bits; ++col)
            if (raw[row * perRow + col / 8] & (0x80u >> (col % 8)))
                g.cells[static_cast<std::size_t>(row * g.width + col)] = 1;
    return g;
}

// Glyphs, row widths and sparks are added to what is there, so one firework takes one text.
// Without an earlier Prepare, the current origin serves as the given point.
void TMav_LetCharFire::SetText(int32_t colour, int32_t size, const ByteString& text) {
    const ByteString t = text.substr(0, std::min<std::size_t>(text.size(), kMaxTextBytes));
    if (Rows == 0) Prepare(size, OriginX, OriginY, static_cast<int32_t>(t.size()));
    Size = static_cast<uint8_t>(size == 2 ? 2 : 1);
    // The server's colour byte is passed on unchecked: one outside the sheets' six
    // colours is taken as the nearest.
    Colour = static_cast<uint8_t>(Size == 2 ? 5 : std::clamp(colour, 1, 6));
    const SizeRules& rules = RulesOf(Size);
    const auto n = static_cast<int32_t>(t.size());
    int32_t p = 1, row = 0;
    while (p <= n) {
        ++CharCount;
        int32_t glyph = -1;
        // p counts from 1. The last byte has no partner, so it becomes a single-byte glyph; before
        // it a pair is tried first, and kept only when it maps to a glyph number in range.
        if (p != n) {
            const ByteString big5 = ConvertGbToBig5(std::string_view(t).substr(static_cast<std::size_t>(p - 1), 2), true);
            if (big5.size() >= 2) glyph = GlyphIndexOf(static_cast<uint8_t>(big5[0]), static_cast<uint8_t>(big5[1]));
        }
        if (glyph >= 0 && glyph <= rules.lastGlyph) {
            Glyphs.push_back(MakeGlyph(true, glyph));
            p += 2;
        } else {
            Glyphs.push_back(MakeGlyph(false, static_cast<uint8_t>(t[static_cast<std::size_t>(p - 1)])));
            p += 1;
        }
        // A character belongs to the row within whose 8-byte span it ends.
        if (p > 8 * (row + 1) + 1) ++row;
        // p already points at the next character: a pair on bytes 8 and 9 leaves it at 10, above
        // 9, and so belongs to row 1. A text longer than the length given to Prepare can run out
        // of rows, and the throw comes before RowWidths is overrun.
        if (row >= Rows) throw RangeError("text firework row");
        RowWidths[static_cast<std::size_t>(row)] =
            static_cast<int16_t>(RowWidths[static_cast<std::size_t>(row)] + Glyphs.back().width);
    }
    // The order matters: sparks are read from the strip, and the shuffles need the final spark
    // count.
    BuildStrip();
    const uint32_t now = TickNow();
    MakeSparks(now);
    ShuffleSparks();
    StartTime = now;
}

void TMav_LetCharFire::BuildStrip() {
    int32_t total = 0;
    for (const Glyph& g : Glyphs) total += g.width;
    Strip.assign(static_cast<std::size_t>(StripRows()), std::vector<uint8_t>(static_cast<std::size_t>(total), 0));
    StripWidth = 0;
    // All text rows lie side by side in one strip. StripWidth is the left edge of the next glyph
    // during the loop and the total width after it.
    for (const Glyph& g : Glyphs) {
        for (int32_t k = 0; k < StripRows(); ++k)
            std::copy_n(g.cells.begin() + k * g.width, g.width, Strip[static_cast<std::size_t>(k)].begin() + StripWidth);
        StripWidth += g.width;
    }
}

void TMav_LetCharFire::MakeSparks(uint32_t now) {
    const SizeRules& rules = RulesOf(Size);
    int32_t pictures[2] = {-1, -1};
    if (PictureDB()) {
        pictures[0] = PictureDB()->IndexOfPicture("cfr001");
        pictures[1] = PictureDB()->IndexOfPicture("cfr002");
    }
    // The strip column where text row j begins. Targets use l without e, so every row forms at the
    // same place on the map.
    int32_t e = 0;
    for (int32_t j = 0; j < Rows; ++j) {
        const int32_t width = RowWidths[static_cast<std::size_t>(j)];
        for (int32_t k = 0; k < StripRows(); ++k)
            for (int32_t l = 0; l < width; ++l) {
                if (!Strip[static_cast<std::size_t>(k)].at(static_cast<std::size_t>(e + l))) continue;
                const int32_t kind = Random().Next(4) + 1;
                auto spark = std::make_unique<TMav_CharFire>(Colour, kind, now);
                spark->Picture = pictures[kind <= 2 ? 0 : 1];
                // Cells lie 5 pixels apart: column 18 of strip row 2 is 90 pixels right of the
                // origin and 10 below it. Sparks of later rows start on their targets, since only
                // the first row flies.
                spark->TargetX = spark->X = spark->StartX = OriginX + 5 * l;
                spark->TargetY = spark->Y = spark->StartY = OriginY + 5 * k;
                if (j == 0) {
                    spark->X = spark->StartX = OriginX + rules.launchDx;
                    spark->Y = spark->StartY = OriginY - 20;
                    spark->Visible = true;
                    spark->Speed = rules.speed;
                }
                Sparks.push_back(std::move(spark));
            }
        // A row without lit cells repeats the index before it. With 40 sparks in row 0 and none in
        // row 1, both entries are 39 and RowFirstSpark(1) is 40, past its own last; Run recognises
        // an empty row by this.
        RowLastSpark[static_cast<std::size_t>(j)] = static_cast<int32_t>(Sparks.size()) - 1;
        e += width;
    }
}

void TMav_LetCharFire::ShuffleSparks() {
    FadeOrder = RandomPermutation(static_cast<int32_t>(Sparks.size()));
    LaunchOrder = RandomPermutation(FirstRowCount());
}

int32_t TMav_LetCharFire::RowFirstSpark(int32_t j) const {
    return j == 0 ? 0 : RowLastSpark[static_cast<std::size_t>(j - 1)] + 1;
}

bool TMav_LetCharFire::IsRowLast(int32_t index) const {
    return std::find(RowLastSpark.begin(), RowLastSpark.end(), index) != RowLastSpark.end();
}

void TMav_LetCharFire::ShowNextRow() {
    // Wraps to row 0 after the last row. A CurrentRow of -1 also leads to row 0, so a switch from
    // there keeps the first row up.
    CurrentRow = CurrentRow + 1 >= Rows ? 0 : CurrentRow + 1;
    const int32_t first = RowFirstSpark(CurrentRow), last = RowLastSpark[static_cast<std::size_t>(CurrentRow)];
    for (int32_t i = 0; i < static_cast<int32_t>(Sparks.size()); ++i)
        if (Sparks[static_cast<std::size_t>(i)]) Sparks[static_cast<std::size_t>(i)]->Visible = i >= first && i <= last;
}

// The call that removes the last sparks still returns true; the one after it returns false.
bool TMav_LetCharFire::Run(platform::Surface* target, int32_t cameraX, int32_t cameraY) {
    if (Finished) return false;
    const uint32_t now = TickNow();
    if (static_cast<uint32_t>(now - StartTime) < kWaitMs) return true;
    const SizeRules& rules = RulesOf(Size);
    const int32_t firstRow = FirstRowCount();
    if (!Assembled) {
        if (!Launched && static_cast<uint32_t>(now - LastStepTime) > kStepMs) {
            // 100 sparks leave in four steps of 30, 30, 30 and 10. Those still waiting are drawn
            // at the launch point.
            for (int32_t n = 0; n < kLaunchStep && Cursor < static_cast<int32_t>(LaunchOrder.size()); ++n, ++Cursor) {
                TMav_CharFire& s = *Sparks.at(static_cast<std::size_t>(LaunchOrder[static_cast<std::size_t>(Cursor)]));
                s.State = TMav_CharFire::kFlying;
                s.LaunchTime = now;
            }
            if (Cursor >= static_cast<int32_t>(LaunchOrder.size())) {
                Launched = true;
                // The fade runs through FadeOrder with the same cursor, so it must start again
                // from 0.
                Cursor = 0;
            }
            LastStepTime = now;
        }
        int32_t atRest = 0;
        for (int32_t i = 0; i < firstRow; ++i) {
            TMav_CharFire* s = Sparks[static_cast<std::size_t>(i)].get();
            if (!s || !s->Visible) continue;
            s->Move(now);
            // Signalling is off here, so row switches are counted only once the first row is
            // complete.
            s->Draw(target, cameraX, cameraY, now, false);
            if (s->State == TMav_CharFire::kAtRest) ++atRest;
        }
        // With an empty first row both counts are 0, and Launched alone decides.
        if (atRest == firstRow && Launched) Assembled = true;
        return true;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(Sparks.size()); ++i) {
        TMav_CharFire* s = Sparks[static_cast<std::size_t>(i)].get();
        if (!s || !s->Visible) continue;
        // One row is visible at a time and has one last spark, so at most one signal comes per
        // call and the toggle acts as a set.
        if (s->Draw(target, cameraX, cameraY, now, IsRowLast(i))) RowSignal = !RowSignal;
    }
    // A row without lit cells of its own has no spark to signal the switch: it hands
    // over at once, so blank texts and rows still come to their end.
    const int32_t shown = CurrentRow < 0 ? 0 : CurrentRow;
    if (RowFirstSpark(shown) > RowLastSpark[static_cast<std::size_t>(shown)]) RowSignal = true;
    if (RowSignal) {
        RowSignal = false;
        ShowNextRow();
        // The cap keeps the count from wrapping below the threshold, which is at most 4 * 12 = 48.
        if (SignalCount < 255) ++SignalCount;
    }
    // Size 2 goes through its rows four times, so 3 rows make 12 switches; size 1 takes 10
    // whatever its row count.
    const int32_t switches = Size == 2 ? 4 * Rows : 10;
    if (SignalCount >= switches && static_cast<uint32_t>(now - LastStepTime) > kStepMs) {
        // Removes sparks of hidden rows too, while the rows keep switching. Losing a row's
        // signalling spark doesn't halt the fade, because SignalCount never falls. 200 sparks at
        // 30 a step take 7 steps.
        for (int32_t n = 0; n < rules.fadeStep && Cursor < static_cast<int32_t>(FadeOrder.size()); ++n, ++Cursor)
            Sparks[static_cast<std::size_t>(FadeOrder[static_cast<std::size_t>(Cursor)])].reset();
        if (Cursor >= static_cast<int32_t>(FadeOrder.size())) Finished = true;
        LastStepTime = now;
    }
    return true;
}

}  // namespace qc
