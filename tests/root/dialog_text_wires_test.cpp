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
#include "features/skills/lix_normalform.h"
#include "ui/qo_form.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"

namespace qc::test {
namespace {

constexpr uint16_t kTextColour = 0x0841;  // the colour of every box's text here

class DialogTextWires : public ListChoiceFixture {
protected:
    DialogTextWires() { settings_.Options[73] = 1; }  // the organisation merge is asked
    ~DialogTextWires() override { CloseBoxes(); }
    void CloseBoxes() {
        if (OKCancelForm() != nullptr && OKCancelForm()->Visible) {
            // The answer, then the hide its button's pressed look would queue.
            OKCancelForm()->Cancel();
            MenuHandler()->HideLater(OKCancelForm());
        }
        if (MessageForm() != nullptr && MessageForm()->Visible) MessageForm()->Close();
        CloseNormalForm();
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
// there, down to the last line whose glyphs end inside the box; the lines below it, the
// one cut by the box's bottom edge among them, are not drawn. A second record's text takes
// the place of the first one's. The message and question boxes draw the small font (15
// pixels high, a line 18) wrapped at 160 pixels; the quiz bar the large one (24 pixels, a
// line 30) on its question line, whose width the text's length narrows, so that a long
// question stands one glyph a line.
TEST_F(DialogTextWires, ABoxShowsTheLinesOfALongServerTextThatEndInsideIt) {
    struct Case {
        const char* name;
        std::function<void(const ByteString&)> send;  // the record that carries the text
        std::function<const Tqo_Form*()> box;
        // Draws the whole text the box holds where the box draws it; returns the y below
        // the last line that ends inside the box.
        std::function<int32_t(platform::Surface&)> drawWhole;
        bool inkedLastLine;  // the tiny font inks the last line shown
    };
    auto dialog = [](const Tqo_Form& box, int32_t left, int32_t top, const ByteString& text, platform::Surface& s) {
        ChineseRenderer()->DrawText(box.Left + left, box.Top + top, 0, kTextColour, 0, 160, 18, text, s, true);
        return box.Top + top + 18 * 6;  // six lines of 18 below the text's top of 24 end in 144 (133)
    };
    const Case cases[] = {
        {"card top-up result in the message box",
         [this](const ByteString& card) {
             Server(146, B({0}) + U32(5) + U16(static_cast<uint16_t>(card.size())) + card);
         },
         [] { return MessageForm(); },
         [&](platform::Surface& s) {
             const Tqo_MessageForm& m = *MessageForm();
             return dialog(m, m.TextLeft, m.TextTop, m.Text, s);
         },
         true},
        {"organisation merge question", [this](const ByteString& name) { Server(173, B({11}) + U16(3) + U32(77) + name); },
         [] { return OKCancelForm(); },
         [&](platform::Surface& s) {
             const Tqo_OKCancelForm& q = *OKCancelForm();
             return dialog(q, q.TextLeft, q.TextTop, q.QuestionText, s);
         },
         true},
        {"quiz question bar", [this](const ByteString& question) { Server(189, B({66, 7, 0, 0}) + question); },
         [] { return NormalForm(); },
         [](platform::Surface& s) {
             const TLix_NormalForm& bar = *NormalForm();
             const NormalFormLine& l = bar.Lines[TLix_NormalForm::kMain];
             ChineseRenderer()->DrawLargeText(bar.Left + l.X, bar.Top + l.Y, 0, l.Colour, 0, l.Width + l.LayoutAdjust,
                                              l.Height, l.Text, s, true);
             return bar.Top + l.Y + 30 * 3;  // three lines of 30 below 32 end in 133
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseBoxes();
        for (int phase : {0, 1}) {
            SCOPED_TRACE(phase);
            c.send(LongText(60000, phase));
            Frame();
            const Tqo_Form* box = c.box();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->Visible);
            surface_.FillRect(platform::Rect{0, 0, 800, 600}, 0);
            Frame();
            // The whole text as it lies, drawn on a surface of its own.
            platform::Surface whole(800, 600);
            whole.FillRect(platform::Rect{0, 0, 800, 600}, 0);
            const int32_t cut = c.drawWhole(whole);
            int inkBelow = 0, inkOfLastLine = 0;
            for (int32_t y = 0; y < 600; ++y)
                for (int32_t x = 0; x < 800; ++x) {
                    const bool drawn = surface_.PixelAt(x, y) == kTextColour;
                    const bool inWhole = whole.PixelAt(x, y) == kTextColour;
                    ASSERT_EQ(drawn, y < cut && inWhole) << x << "," << y;
                    if (inWhole && y >= cut) ++inkBelow;
                    if (drawn && y >= cut - 18) ++inkOfLastLine;
                }
            EXPECT_GT(inkBelow, 0) << "the whole text goes on below the box";
            if (c.inkedLastLine) {
                EXPECT_GT(inkOfLastLine, 0);
            }
        }
    }
}

}  // namespace
}  // namespace qc::test
