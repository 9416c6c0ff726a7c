// A box over a server text far longer than the box, as the running client reaches it: the
// card top-up result (146) in the message box, the organisation merge question (173/11) in
// the question box, through the built client's registry and drawn frame by frame.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game_set.h"
#include "platform/surface.h"
#include "support/tiny_font_renderer.h"
#include "ui/qo_form.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"

namespace qc::test {
namespace {

constexpr uint16_t kTextColour = 0x0841;

class DialogTextWires : public ListChoiceFixture {
protected:
    DialogTextWires() { settings_.Options[73] = 1; }  // the organisation merge is asked
    ~DialogTextWires() override {
        if (OKCancelForm() != nullptr && OKCancelForm()->Visible) OKCancelForm()->Cancel();
        if (MessageForm() != nullptr && MessageForm()->Visible) MessageForm()->Close();
        MenuHandler()->ProcessQueues();
    }
    // A text of `bytes` bytes of the tiny font's inked characters, starting at `phase`.
    static ByteString LongText(size_t bytes, int phase) {
        static const char* const kParts[] = {"中", "A", "发"};
        ByteString text;
        for (int i = phase; text.size() < bytes; ++i) text += kParts[i % 3];
        return text;
    }
    static ByteString U16(uint16_t v) { return B({v & 0xFF, v >> 8}); }

    TinyFontRenderer font_;
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> useSurface_{UiSurface(), &surface_};
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal_{GameSet(), &settings_};
};

// Each record's text is drawn in its box line by line as the whole text would be drawn
// there, down to the last line whose glyphs end inside the box (the glyphs are 15 pixels
// high, a line 18); the lines below it, the one cut by the box's bottom edge among them,
// are not drawn. A second record's text takes the place of the first one's.
TEST_F(DialogTextWires, ABoxShowsTheLinesOfALongServerTextThatEndInsideIt) {
    struct Case {
        const char* name;
        std::function<void(const ByteString&)> send;  // the record that carries the text
        std::function<const Tqo_Form*()> box;
        std::function<ByteString()> shown;  // the whole text the box holds
        std::function<TPoint()> textAt;
        int lines;  // that end inside the box
    };
    const Case cases[] = {
        {"card top-up result in the message box",
         [this](const ByteString& card) {
             Server(146, B({0}) + U32(5) + U16(static_cast<uint16_t>(card.size())) + card);
         },
         [] { return MessageForm(); }, [] { return MessageForm()->Text; },
         [] { return TPoint{MessageForm()->Left + MessageForm()->TextLeft, MessageForm()->Top + MessageForm()->TextTop}; },
         6},
        {"organisation merge question",
         [this](const ByteString& name) { Server(173, B({11}) + U16(3) + U32(77) + name); },
         [] { return OKCancelForm(); }, [] { return OKCancelForm()->QuestionText; },
         [] { return TPoint{OKCancelForm()->Left + OKCancelForm()->TextLeft, OKCancelForm()->Top + OKCancelForm()->TextTop}; },
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int phase : {0, 1}) {
            SCOPED_TRACE(phase);
            c.send(LongText(60000, phase));
            Frame();
            const Tqo_Form* box = c.box();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->Visible);
            const ByteString text = c.shown();
            ASSERT_GT(text.size(), 60000u);
            surface_.FillRect(platform::Rect{0, 0, 800, 600}, 0);
            Frame();
            // The whole text as it lies: drawn where the box draws it, on a surface of its own.
            platform::Surface whole(800, 600);
            whole.FillRect(platform::Rect{0, 0, 800, 600}, 0);
            const TPoint at = c.textAt();
            ChineseRenderer()->DrawText(at.X, at.Y, 0, kTextColour, 0, 160, 18, text, whole, true);
            const int32_t cut = at.Y + 18 * c.lines;
            ASSERT_LT(cut - 3, box->Top + box->Height) << "the last line shown ends inside the box";
            ASSERT_GT(cut + 15, box->Top + box->Height) << "the next line would cross the box's bottom";
            int inkOfLastLine = 0;
            for (int32_t y = 0; y < 600; ++y)
                for (int32_t x = 0; x < 800; ++x) {
                    const bool drawn = surface_.PixelAt(x, y) == kTextColour;
                    const bool wanted = y < cut && whole.PixelAt(x, y) == kTextColour;
                    ASSERT_EQ(drawn, wanted) << x << "," << y;
                    if (drawn && y >= cut - 18) ++inkOfLastLine;
                }
            EXPECT_GT(inkOfLastLine, 0);
        }
    }
}

}  // namespace
}  // namespace qc::test
