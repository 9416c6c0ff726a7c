/*
 * Plays a story fight's texts in sequence, at most one per call, the timer's counter plus a base
 * choosing the entry. The control form is hidden when the first text appears and shown again at an
 * entry with speaker 0, which ends the sequence.
 */
#include "battle/jq_main.h"
#include "battle/move/fighter_move.h"
#include "battle/record/jq_fight.h"
#include "scene/rud_event.h"
#include "ui/menu_handler.h"
#include "windows/qo_controlform.h"

namespace qc {

namespace {

uint16_t StorySpeaker(const TJq_Fight& f, int32_t index) {
    const auto& e = f.Story[static_cast<size_t>(index)];
    return static_cast<uint16_t>(e[0] | (e[1] << 8));
}

// Bytes 2 to 5, low byte first: 1, 2, 0, 0 gives 513.
int32_t StoryTextId(const TJq_Fight& f, int32_t index) {
    const auto& e = f.Story[static_cast<size_t>(index)];
    return static_cast<int32_t>(uint32_t{e[2]} | (uint32_t{e[3]} << 8) | (uint32_t{e[4]} << 16) | (uint32_t{e[5]} << 24));
}

}  // namespace

void RunStoryTexts(TJq& jq, TJq_Fight& f) {
    const uint8_t k = f.FightKind;
    if (k != 3 && k != 6 && k != 9 && k != 18 && k != 32) return;
    if (f.ViewMode == 6) {
        jq.StoryShowing = 0;
        return;
    }
    const int32_t index = f.StoryTimer.Counter + f.StoryBase;
    if (f.StoryDuration == 0) f.StoryDuration = 2000;
    // Entry 0 skips the wait; later ones wait out the previous text's duration.
    if (f.StoryTimer.ElapsedMs() <= static_cast<uint32_t>(f.StoryDuration) && index != 0) return;
    if (index < 0 || index >= 65) return;
    const uint16_t speaker = StorySpeaker(f, index);
    if (index < 63 && speaker != 0) {
        if (!jq.StoryShowing) {
            if (MenuHandler() && ControlForm()) MenuHandler()->HideLater(ControlForm());
            jq.StoryShowing = 1;
        }
        f.StoryIndex = static_cast<uint8_t>(index);
        const ByteString text = RudEventPack() ? RudEventPack()->GetText(StoryTextId(f, index)) : ByteString();
        // In milliseconds: a 50-byte text stays 38 * 50 + 800 = 2700, an empty one 800.
        f.StoryDuration = 38 * static_cast<int32_t>(text.size()) + 800;
        for (int32_t i = 0; i < f.ActiveSlots; ++i) {
            const Human& d = f.Display(i);
            // Speaker 65535 matches the first fighter present.
            if (!d.Present || (speaker != 65535 && d.CharId != speaker)) continue;
            CenterFightView(f, d.PixelX, d.PixelY);
            break;
        }
        f.StoryTimer.NextStep();
    } else if (speaker == 0 && jq.StoryShowing) {
        CenterFightView(f, f.S1(0).PixelX, f.S1(0).PixelY);
        if (MenuHandler() && ControlForm()) MenuHandler()->ShowLater(ControlForm());
        // The counter stays on this entry, so the cleared flag keeps later calls from ending the
        // sequence again.
        jq.StoryShowing = 0;
    }
}

}  // namespace qc
