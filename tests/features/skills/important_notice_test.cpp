// The important-notice line: where texts enter, how they scroll and leave, and how the
// shown parts are cut.
#include "features/skills/zil_importantmes.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/game_tick.h"

namespace qc {
namespace {

class ImportantNoticeTest : public ::testing::Test {
protected:
    ImportantNoticeTest() { SetTickNow(now); }
    ~ImportantNoticeTest() override { ClearTickNow(); }
    // Steps once the line may step again (just over the single-byte interval).
    void StepOnce() {
        now += 251;
        line.Step(now);
    }
    uint32_t now = 100000;
    Tzil_ImportantMes line;
};

TEST_F(ImportantNoticeTest, FortyBytesEnterAtTheRightEdgeAndLeaveAfterSixtyNineSteps) {
    const ByteString text(40, 'a');
    line.AddMessage(text, 0);
    ASSERT_EQ(line.Queue.size(), 1u);
    EXPECT_EQ(line.Queue[0].LeadIn, 29);
    auto shown = line.Layout();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].X, 29 * 8);
    EXPECT_TRUE(shown[0].Text.empty());
    // No step until more than 250 ms have passed.
    line.Step(now + 250);
    EXPECT_EQ(line.Position, 0u);
    StepOnce();
    shown = line.Layout();
    EXPECT_EQ(shown[0].X, 28 * 8);
    EXPECT_EQ(shown[0].Text, "a");
    for (int i = 2; i <= 68; ++i) StepOnce();
    ASSERT_EQ(line.Queue.size(), 1u);
    EXPECT_EQ(line.Layout()[0].Text, "a");  // the last byte at the left edge
    StepOnce();
    EXPECT_TRUE(line.Queue.empty());
}

TEST_F(ImportantNoticeTest, ASecondTextFollowsSixCharactersAfterTheFirst) {
    line.AddMessage(ByteString(40, 'a'), 0);
    for (int i = 0; i < 40; ++i) StepOnce();  // the first text fills the line
    line.AddMessage("bb", 1);
    ASSERT_EQ(line.Queue.size(), 2u);
    EXPECT_EQ(line.Queue[1].LeadIn, 6);
    // Near the end of the first text the second one shows 6 characters after it.
    for (int i = 0; i < 20; ++i) StepOnce();
    const auto shown = line.Layout();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Text, ByteString(9, 'a'));
    EXPECT_EQ(shown[1].X, 9 * 8 + 6 * 8);
    EXPECT_EQ(shown[1].Text, "bb");
    EXPECT_EQ(shown[1].Colour, 0xFFE0);
}

TEST_F(ImportantNoticeTest, ADoubleByteCharacterAtTheEdgeHoldsTheLineForHalfASecond) {
    line.AddMessage("中a", 0);
    line.Position = 29;  // the double-byte character at the left edge
    line.StepTime = now;
    line.Step(now + 400);
    EXPECT_EQ(line.Position, 29u);
    line.Step(now + 501);
    EXPECT_EQ(line.Position, 31u);
    // An empty notice scrolls nothing visible and leaves after its lead-in.
    Tzil_ImportantMes empty;
    empty.AddMessage("", 0);
    for (int i = 0; i < 29; ++i) {
        for (const auto& s : empty.Layout()) EXPECT_TRUE(s.Text.empty());
        empty.Step(now + 251 * static_cast<uint32_t>(i + 1));
    }
    EXPECT_TRUE(empty.Queue.empty());
}

TEST_F(ImportantNoticeTest, CutsKeepWholeCharactersAndColoursStopAtFour) {
    struct Case {
        const char* text;
        int32_t length;
        const char* cut;
    };
    for (const Case& c : {Case{"ab中", 3, "ab"}, Case{"ab中", 4, "ab中"}, Case{"ab中", 9, "ab中"}, Case{"ab", 0, ""},
                          Case{"ab", -3, ""}, Case{"中文", 3, "中"}}) {
        EXPECT_EQ(CutWholeCharacters(c.text, c.length), c.cut) << c.text << " " << c.length;
    }
    EXPECT_EQ(Tzil_ImportantMes::Colour(4), 0x0000);
    EXPECT_THROW(Tzil_ImportantMes::Colour(5), RangeError);
}

}  // namespace
}  // namespace qc
