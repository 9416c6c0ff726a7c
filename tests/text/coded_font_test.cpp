// The coded test font drawn by the real renderer: the ink that SmallTextInk predicts is
// where the renderer puts it, for plain and outlined texts, so that the end-to-end tests
// can find texts on the screen with it.
#include <gtest/gtest.h>

#include <string>

#include "platform/surface.h"
#include "support/coded_font.h"
#include "text/font_fixture.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {
namespace {

class CodedFontTest : public FontFileTest {
protected:
    CodedFontTest() : FontFileTest(WriteCodedFont) {}
};

TEST_F(CodedFontTest, TheRendererDrawsWhatTheInkPredictsAndOtherTextsDoNotMatch) {
    struct Case {
        const char* text;
        int style;
    };
    for (const Case c : {Case{"游戏点数:1000", 0}, Case{"系统讯息: 剩下点数:7", 1}, Case{"【白金会员】", 0},
                         Case{"  Ab?", 0}}) {
        SCOPED_TRACE(c.text);
        platform::Surface s(300, 40);
        s.Fill(0x2945);
        Tqo_Chinese renderer(0);
        renderer.DrawText(12, 9, c.style, 0xFFFF, 0, 280, 20, c.text, s, true);
        EXPECT_TRUE(TextShownAt(s, 12, 9, c.text, 0xFFFF, c.style));
        EXPECT_FALSE(TextShownAt(s, 13, 9, c.text, 0xFFFF, c.style));
        EXPECT_FALSE(TextShownAt(s, 12, 9, c.text, 0xFFE0, c.style));
        EXPECT_FALSE(TextShownAt(s, 12, 9, std::string(c.text) + "9", 0xFFFF, c.style));
    }
    // Every printable character inks something; a blank inks nothing.
    EXPECT_FALSE(SmallTextInk("游").ink.empty());
    EXPECT_FALSE(SmallTextInk("!").ink.empty());
    EXPECT_TRUE(SmallTextInk("  ").ink.empty());
    EXPECT_EQ(SmallTextInk("游A", 1).width, 27);
}

}  // namespace
}  // namespace qc::test
