/*
 * Scrolls queued notices through a strip of 29 columns, counting in bytes: one byte is one column
 * of 8 pixels, and a double-byte character takes two. AddMessage gives each text enough leading
 * spaces to enter at the right edge, Step moves Position through the first line, and Layout turns
 * queue and Position into pieces with pixel offsets. Paint drives all three once a frame. Position
 * must stay on a character boundary, because Layout cuts the text there.
 */
#include "features/skills/zil_importantmes.h"

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_element.h"
#include "windows/qo_controlform.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSkillsZilImportantmesInstances {
    Tzil_ImportantMes* ImportantMes = nullptr;
};

Tzil_ImportantMes*& ImportantMes() { return Instance<FeaturesSkillsZilImportantmesInstances>().ImportantMes; }

ByteString CutWholeCharacters(const ByteString& text, int32_t length) {
    if (length <= 0) return {};
    if (static_cast<size_t>(length) >= text.size()) return text;
    size_t end = 0;
    // Walks from the start because a byte alone does not tell whether it begins a character. Two
    // double-byte characters cut to 3 give 2 bytes, as the second would end at 4.
    while (end < text.size()) {
        const size_t next = end + (static_cast<uint8_t>(text[end]) >= 0x80 ? 2 : 1);
        if (next > static_cast<size_t>(length)) break;
        end = next;
    }
    return text.substr(0, end);
}

Tzil_ImportantMes::Tzil_ImportantMes(int kind) : Tzil_FloatForm(false), Kind(kind) {
    SetBounds(549, 570, 270, 34);
}

uint16_t Tzil_ImportantMes::Colour(int kind) {
    static constexpr uint16_t kColours[5] = {0xFFFF, 0xFFE0, 0x0841, 0x0000, 0x0000};
    // AddMessage stores the kind unchecked, so a kind outside 0 to 4 throws only when Layout
    // colours the line; callers must keep to the range.
    if (kind < 0 || kind > 4) throw RangeError();
    return kColours[kind];
}

void Tzil_ImportantMes::AddMessage(const ByteString& text, int kind) {
    size_t total = 0;
    for (const Line& l : Queue) total += l.Text.size() + static_cast<size_t>(l.LeadIn);
    // Must come before the remainder is computed: with an empty queue the total is 0, and a stale
    // Position would make it negative.
    if (Queue.empty()) {
        Position = 0;
        StepTime = TickNow();
    }
    const int64_t remaining = static_cast<int64_t>(total) - static_cast<int64_t>(Position);
    // Fills up what is left to the full width: an empty queue gives 29 spaces, 20 columns left
    // give 9, and 25 left would give 4, which is raised to 6.
    int32_t leadIn = remaining < kRoom ? static_cast<int32_t>(kRoom - remaining) : 6;
    if (leadIn < 6) leadIn = 6;
    Queue.push_back({text, kind, leadIn});
}

void Tzil_ImportantMes::Step(uint32_t now) {
    if (Queue.empty()) return;
    const Line& first = Queue.front();
    const size_t length = static_cast<size_t>(first.LeadIn) + first.Text.size();
    if (Position < length) {
        // SIZE_MAX stands for a position still in the lead-in, which moves like a single-byte
        // space.
        const size_t inText = Position >= static_cast<size_t>(first.LeadIn) ? Position - first.LeadIn : SIZE_MAX;
        const uint8_t byte = inText == SIZE_MAX ? ' ' : static_cast<uint8_t>(first.Text[inText]);
        // Unsigned subtraction stays right when the tick counter wraps. One call moves at most one
        // character, so a long pause is not caught up.
        const uint32_t since = now - StepTime;
        if (since > kStepMs && byte < 0x80) {
            Position += 1;
            StepTime = now;
        } else if (since > 2 * kStepMs && byte >= 0x80) {
            Position += 2;
            StepTime = now;
        }
    }
    // The next line's lead-in begins where this text ended, so starting again at 0 continues
    // without a jump.
    if (Position >= length) {
        Queue.erase(Queue.begin());
        Position = 0;
    }
}

std::vector<Tzil_ImportantMes::Shown> Tzil_ImportantMes::Layout() const {
    std::vector<Shown> shown;
    int32_t room = kRoom, end = 0;
    for (size_t i = 0; i < Queue.size(); ++i) {
        const Line& l = Queue[i];
        Shown s;
        s.Colour = Colour(l.Kind);
        if (i == 0) {
            const int32_t pos = static_cast<int32_t>(Position);
            // At position 10 of a lead-in of 29 the cut is 10 bytes, drawn from column 19 to the
            // right edge. At position 35 it is 35 bytes, of which the first 6 are skipped.
            const ByteString cut = CutWholeCharacters(l.Text, room + pos - l.LeadIn);
            if (pos < l.LeadIn) {
                s.X = (l.LeadIn - pos) * 8;
                s.Text = cut;
            } else {
                s.X = 0;
                const size_t skip = static_cast<size_t>(pos - l.LeadIn);
                s.Text = skip < cut.size() ? cut.substr(skip) : ByteString();
            }
        } else {
            s.X = end + l.LeadIn * 8;
            s.Text = CutWholeCharacters(l.Text, room - l.LeadIn);
        }
        end = s.X + static_cast<int32_t>(s.Text.size()) * 8;
        shown.push_back(std::move(s));
        if (end >= kRoom * 8) break;
        // The columns left for the next line: with end at 160 pixels 9 remain, and a lead-in of 6
        // leaves 3 bytes of text.
        room = kRoom - end / 8;
    }
    return shown;
}

void Tzil_ImportantMes::Paint() {
    if (!Active) return;
    if (Queue.empty()) {
        AddMessage(LastText, 0);
        return;
    }
    // Stepping comes before the log mode test, so the notices move on even in mode 2, where
    // nothing is drawn.
    Step(TickNow());
    Tqo_ControlForm* bar = ControlForm();
    const uint8_t logMode = bar ? bar->LogMode : 1;
    if (logMode == 2) return;
    const int32_t y = logMode == 0 ? SecondLogTopOr(0, 600) + 10 - 32 : 578;
    Tqo_Chinese* chinese = ChineseRenderer().get();
    platform::Surface* target = UiSurface();
    if (!chinese || !target) return;
    for (const Shown& s : Layout()) {
        if (s.Text.empty()) continue;
        chinese->DrawText(Left + 10 + s.X, y, 0, s.Colour, 0xA800, Width, 15, s.Text, *target, false);
    }
}

// The line never takes the hover: its rectangle lies over the lower part of the second
// message window (its scroll-down button and last lines), which must keep their clicks.
void Tzil_ImportantMes::Draw(Tqo_MenuHandler&) {
    if (!Visible) return;
    Paint();
}

}  // namespace qc
