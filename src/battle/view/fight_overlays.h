// What floats above the fighters of a battle frame: identity labels for game masters,
// names and owner lines, the stealth note, tally and guardian marks, the score panel,
// gauges and life bars, the state timer, ready arrows, the pet-hit and counter labels,
// hit texts, message texts, titles, the rising numbers and the result marks; after the
// fighters the marker over the flag cells. Drawn after the depth-sorted fighters; it
// changes nothing of the battle except clearing finished number slots and labels.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class TJq;
class TJq_Fight;
class Tqo_PlainPic;
struct Human;

// The controller's text routine: kind 1 the small font (wrap width 468), kind 4 the large
// font in white, kind 5 the large font in the colour (wrap width 600); transparent ground.
void DrawFightLabel(Tqo_PlainPic& target, int32_t kind, int32_t x, int32_t y, uint16_t colour,
                    const ByteString& text);
// The controller's texts straight onto the back surface (the UI surface), `size` being
// the line height: style 2 on a transparent ground (wrap width 448), style 3 on a red box
// (0xF800, wrap width 468). The work-picture styles go through DrawFightLabel; any other
// style draws nothing here. A negative colour is a range error.
void DrawBattleText(int32_t style, int32_t x, int32_t y, const ByteString& text, int32_t size, int32_t colour);
// The length in pixels of a gauge bar: value (0 when negative) / n, n = maximum / 35 to
// the nearest whole number (at least 1), at most 35; style 2 one pixel longer.
int32_t GaugeBarLength(int32_t maximum, int32_t style, int32_t value);
// A gauge at the fighter point (x, y): styles 0 and 1 a 3-pixel bar of "Chip2", style 2
// the "Bar1" frame with a 6-pixel bar inside.
void DrawFightGauge(TJq& jq, Tqo_PlainPic& target, int32_t maximum, int32_t style, int32_t value, int32_t x,
                    int32_t y);
// 7 x seconds + 5 while that is below 41, else 40.
int32_t StateTimerBarWidth(int32_t seconds);

// The rise label of the controller: "+" and the text rise above the player fighter whose
// kind (for a player its character id) is the target, 200 ms after the start, one step a
// frame until the 24th.
struct GainRiseLabel {
    bool Active = false;
    int32_t TargetId = 0;
    ByteString Text;
    uint32_t Start = 0;
    uint8_t Step = 0;
};
GainRiseLabel& GainRise();
// Starts a new rise (at step 0) at `now`.
void StartGainRise(int32_t targetId, const ByteString& text, uint32_t now);

// The overlays of every display entry, then the markers over the flag cells.
void DrawFighterOverlays(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target);

// What the overlays draw, reported to an observer when one is installed (tests and
// diagnostics watch the order and the places without pictures or a font).
struct OverlayCall {
    enum class Kind : uint8_t { Label, Gauge, Sheet, Number };
    Kind kind = Kind::Label;
    int32_t entry = -1;  // display index, -1 after the fighters
    ByteString text;     // label text; sheet name
    int32_t x = 0, y = 0;
    int32_t colour = 0;  // label colour; number colour index
    int32_t a = 0, b = 0;  // gauge style and value; sheet row and column; number mode; label kind and ground
};
using OverlayCallObserver = void (*)(const OverlayCall& call);
OverlayCallObserver& OverlayObserver();

}  // namespace qc
