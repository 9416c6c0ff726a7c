// The fighter pickers: the page arrows wrap, the hire pays with sect-battle money, the
// duel sends the chosen character by mode, the sprite steps its frames.
#include <gtest/gtest.h>

#include "features/events/event_fixture.h"
#include "features/events/fighter_pickers.h"
#include "ui/qo_button.h"

namespace qc::test {
namespace {

// Drives the two fighter windows by clicks at screen positions and by their OK button, then reads
// selection, page, sent bytes and notes. Both windows live in shared slots that are filled on
// opening and empty again after a successful OK, so a reference to a window is good only until
// then. The destructor closes whatever a test left open.
class FighterPickerTest : public EventTest {
protected:
    ~FighterPickerTest() override {
        if (FamousFighterPicker() != nullptr) FamousFighterPicker()->Close();
        if (DuelCharacterPicker() != nullptr) DuelCharacterPicker()->Close();
    }
    // A click on row r's name.
    static void ClickRow(FighterPicker& w, int32_t r) { w.MouseDown(0, w.Left + 81, w.Top + 82 + 25 * r); }
};

TEST_F(FighterPickerTest, ArrowsWrapAndTheSelectionStaysAcrossPages) {
    OpenFamousFighterPicker();
    Tuvo_FamousSelNpc& w = *FamousFighterPicker();
    EXPECT_TRUE(w.Visible);
    ClickRow(w, 4);
    EXPECT_EQ(w.Selection, 4);
    // Going back from page 1 wraps to page 3. With nine rows a page, row 2 there is entry 2 x 9 +
    // 2 = 20, the last one, so row 3 yields 0.
    w.MouseDown(0, 641, 141);  // previous from page 1
    EXPECT_EQ(w.Page, 3);
    EXPECT_EQ(w.EntryInRow(2), 20);
    EXPECT_EQ(w.EntryInRow(3), 0);
    EXPECT_EQ(w.Selection, 4);
    ClickRow(w, 3);  // an empty row: nothing
    EXPECT_EQ(w.Selection, 4);
    w.MouseDown(0, 664, 404);  // next from page 3
    EXPECT_EQ(w.Page, 1);
    w.MouseDown(0, w.Left + 5, w.Top + 5);
    EXPECT_EQ(w.Page, 1);
    EXPECT_EQ(w.Selection, 4);
}

TEST_F(FighterPickerTest, TheHireNeedsThePriceAndSendsTheFightersId) {
    OpenFamousFighterPicker();
    Tuvo_FamousSelNpc& w = *FamousFighterPicker();
    w.MouseDown(0, 641, 141);
    ClickRow(w, 2);  // entry 20, 150
    // One short of the price of 150: nothing is sent and the window stays open, so the same OK
    // button can be pressed again after the money is raised.
    EventRole().SectBattleMoney = 149;
    w.OkButton->OnClick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"战利金金额不足"}));
    ASSERT_EQ(FamousFighterPicker(), &w);
    EventRole().SectBattleMoney = 150;
    w.OkButton->OnClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(49) + EvB(28) + EvB(2) + EvI16(58019)}));
    EXPECT_EQ(FamousFighterPicker(), nullptr);
}

TEST_F(FighterPickerTest, TheDuelSendsByModeAndMode1PicksItsTwoOnly) {
    OpenDuelCharacterPicker(2, 0, 0);
    ClickRow(*DuelCharacterPicker(), 3);
    EXPECT_EQ(CharacterTypeName(DuelCharacterTable()[9].type), "暗器范围型");
    DuelCharacterPicker()->OkButton->OnClick();
    OpenDuelCharacterPicker(2, 1, 22);
    TEminentFight_SelectNpc& w = *DuelCharacterPicker();
    EXPECT_EQ(w.Selection, 22);
    w.MouseDown(0, 664, 404);  // the arrows do nothing here
    EXPECT_EQ(w.Page, 1);
    EXPECT_EQ(w.EntryInRow(3), 0);
    ClickRow(w, 2);
    EXPECT_EQ(w.Selection, 23);
    // The sent number is not always the selected entry: entry 3 went out as 3, but entry 23 goes
    // out as 42.
    w.OkButton->OnClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(155) + EvB(26) + EvB(3) + EvB(2) + EvB(1),
                                               EvB(155) + EvB(26) + EvB(42) + EvB(1) + EvB(2)}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"加入了《黑风双煞》", "您扮演 完颜康"}));
    EXPECT_EQ(DuelCharacterPicker(), nullptr);
}

TEST_F(FighterPickerTest, TheSpriteStepsOneFrameAfterMoreThan150Ms) {
    OpenFamousFighterPicker();
    Tuvo_FamousSelNpc& w = *FamousFighterPicker();
    Tqo_MenuHandler handler;
    std::vector<int32_t> frames;
    for (int i = 0; i < 8; ++i) {
        At(now + 150);
        // A step needs more than 150 ms, and this early draw must not restart the wait, or the
        // draw one millisecond later would not step either.
        w.Draw(handler);  // exactly 150 ms: no step
        At(now + 1);
        w.Draw(handler);
        w.Draw(handler);  // one step a frame at most
        frames.push_back(w.AnimationFrame);
    }
    // Frame 6 is followed by 0, so the sprite has seven frames and the eighth step lands on 1
    // again.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 0, 1}));
}

}  // namespace
}  // namespace qc::test
