// Tzil_ImportantMes: the important-notice line, a one-line ticker near the bottom right
// of the screen, created and shown on entering the game stage unless the session
// continues on a re-established connection. It keeps the last notice the server sent and
// scrolls the queued notices from right to left one character step at a time; when the
// queue runs empty the last notice is queued again.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/b_widgets.h"

namespace qc {

class Tzil_ImportantMes : public Tzil_FloatForm {
public:
    static constexpr int32_t kRoom = 29;  // characters the line shows: (270 - 32) / 8
    static constexpr uint32_t kStepMs = 250;

    explicit Tzil_ImportantMes(int kind = 0);

    int Kind = 0;
    bool Active = true;
    ByteString LastText;
    // The queued notices in the order they float by: text, colour code (0 to 4) and the
    // spaces that lead into it.
    struct Line {
        ByteString Text;
        int Kind = 0;
        int32_t LeadIn = 0;
    };
    std::vector<Line> Queue;
    size_t Position = 0;  // first shown byte of the first line (lead-in included)
    uint32_t StepTime = 0;

    // Queues a text so that it enters at the right edge, at least six characters after the
    // text before it.
    void AddMessage(const ByteString& text, int kind);
    // One frame's scrolling step at `now`; the first text leaves once scrolled out.
    void Step(uint32_t now);
    // What the line shows now: each visible part at its x offset in pixels.
    struct Shown {
        int32_t X = 0;
        ByteString Text;
        uint16_t Colour = 0;
    };
    std::vector<Shown> Layout() const;
    static uint16_t Colour(int kind);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
};

// `text` cut to at most `length` bytes without splitting a double-byte character.
ByteString CutWholeCharacters(const ByteString& text, int32_t length);

Tzil_ImportantMes*& ImportantMes();

}  // namespace qc
