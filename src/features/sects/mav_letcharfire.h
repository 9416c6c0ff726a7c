// Text fireworks: a short text written in the sky with sparks, one spark per lit dot of
// the text's glyphs in the game's bitmap font, 5 pixels apart. The first row's sparks fly
// in and assemble, the rows are then shown one at a time, and the sparks go out in random
// order before the firework frees its slot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "engine/picture/plain_pic.h"
#include "platform/surface.h"

namespace qc {

// One spark of a text firework.
struct TMav_CharFire {
    static constexpr uint8_t kAtRest = 1, kFlying = 2;

    // Colour 1..6, kind 1..4 (kinds 1 and 2 use the small sheet, 3 and 4 the large one).
    TMav_CharFire(int32_t colour, int32_t kind, uint32_t now);
    // Flies toward the target (only while flying); comes to rest there.
    void Move(uint32_t now);
    // Draws the current frame (when `target` is given) and advances the twinkle; true when
    // a signalling spark has just finished a cycle.
    bool Draw(platform::Surface* target, int32_t cameraX, int32_t cameraY, uint32_t now, bool signalling);
    int32_t CellSize() const { return Kind <= 2 ? 7 : 9; }
    void SetSourceRect();

    int32_t X = 0, Y = 0, TargetX = 0, TargetY = 0, StartX = 0, StartY = 0;
    uint32_t LaunchTime = 0;
    uint8_t State = kAtRest;
    uint32_t FrameTime = 0;
    uint8_t Frame = 0;
    int32_t Speed = 120;
    uint8_t FrameCount = 4;
    TRect SourceRect{};
    uint8_t SheetRow = 1;
    uint8_t Kind = 1;
    bool Visible = false;
    int32_t Picture = -1;
};

class TMav_LetCharFire {
public:
    static constexpr int32_t kMaxTextBytes = 96;

    // An empty firework of slot 1..10.
    explicit TMav_LetCharFire(int32_t slot);
    // Rows from the text's byte length, origin from map point (x, y) by the size (1 or 2).
    void Prepare(int32_t size, int32_t x, int32_t y, int32_t textLength);
    // Lays the text out, makes the sparks and starts the clock. A colour outside 1..6 is
    // taken as the nearest; size 2 always writes in colour 5; bytes past the 96th are cut.
    void SetText(int32_t colour, int32_t size, const ByteString& text);
    // The per-frame step; false once the firework has finished (its slot is then freed).
    bool Run(platform::Surface* target, int32_t cameraX, int32_t cameraY);

    // A glyph laid out as cells, in text order.
    struct Glyph {
        int32_t width = 0;                 // cells (the advance)
        std::vector<uint8_t> cells;        // rows x width, 1 = lit
    };

    uint32_t CharCount = 0;
    std::vector<int16_t> RowWidths;
    std::vector<int32_t> RowLastSpark;
    int32_t StripWidth = 0;
    int32_t OriginX = 0, OriginY = 0;
    std::vector<Glyph> Glyphs;
    // The whole text as one line of cells: StripRows() rows of the strip's width.
    std::vector<std::vector<uint8_t>> Strip;
    std::vector<std::unique_ptr<TMav_CharFire>> Sparks;
    uint8_t SignalCount = 0;
    bool RowSignal = false;
    std::vector<int32_t> FadeOrder, LaunchOrder;
    int32_t Cursor = 0;
    int32_t CurrentRow = -1;
    bool Assembled = false, Finished = false, Launched = false;
    uint32_t LastStepTime = 0, StartTime = 0;
    uint8_t Size = 1, Colour = 1, Rows = 0, Slot = 0;

    int32_t StripRows() const { return Size == 2 ? 24 : 17; }
    // First and last spark index of row j (last < first when it has none of its own).
    int32_t RowFirstSpark(int32_t j) const;
    int32_t FirstRowCount() const { return RowLastSpark.empty() ? 0 : RowLastSpark[0] + 1; }

private:
    Glyph MakeGlyph(bool doubleWidth, int32_t glyphOrByte) const;
    void BuildStrip();
    void MakeSparks(uint32_t now);
    void ShuffleSparks();
    void ShowNextRow();
    bool IsRowLast(int32_t index) const;
};

}  // namespace qc
