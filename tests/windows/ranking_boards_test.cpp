// The ranking menu, the top-ten board and the scrolled window base: each caption of each
// group sends its own ranking request and closes the menu; a click beside the captions
// sends nothing; one board at a time; the top-ten kinds and their names; the scroll
// position and the thumb stay in step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "ui/menu_handler.h"
#include "ui/qo_label.h"
#include "ui/qo_scroll.h"
#include "windows/mav_billboard.h"
#include "windows/mav_scrollform.h"
#include "windows/mav_tenboard.h"
#include "windows/qo_closebutton.h"

namespace qc::test {
namespace {

class RankingMenuTest : public ::testing::Test {
protected:
    ~RankingMenuTest() override {
        delete Mav_Billboard();
        delete Mav_TenBoard();
    }
    // The centre of caption k of the open menu.
    static std::pair<int32_t, int32_t> CaptionCentre(int32_t k) {
        const platform::Rect r = Mav_Billboard()->CaptionRect(k);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
};

TEST_F(RankingMenuTest, EachCaptionSendsItsRankingAndClosesTheMenu) {
    struct Row {
        int32_t group, caption;
        const char* text;
        int request;
    };
    const Row rows[] = {
        {1, 0, "十大恶人", 2},  {1, 6, "十大组织", 8},   {1, 7, "十大历练", 10}, {1, 8, "十大金头脑", 40},
        {1, 9, "十大名官", 41}, {2, 0, "十大伐木", 12},  {2, 10, "十大厨师", 22}, {3, 0, "少 林 派", 23},
        {3, 8, "星 宿 派", 31}, {3, 9, "灵 鹫 宫", 32}, {3, 15, "逍遥派", 38},   {3, 16, "无 门 派", 39},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        OpenRankingMenu(row.group);
        ASSERT_NE(Mav_Billboard(), nullptr);
        EXPECT_TRUE(handler.IsRegistered(Mav_Billboard()));
        ASSERT_EQ(Mav_Billboard()->Captions[static_cast<std::size_t>(row.caption)], ByteString(row.text));
        const auto [x, y] = CaptionCentre(row.caption);
        Mav_Billboard()->MouseDown(0, x, y);
        EXPECT_EQ(Mav_Billboard(), nullptr);
        EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({86, row.request})}));
        handler.ProcessQueues();
    }
}

TEST_F(RankingMenuTest, GroupsShowAllTheirCaptionsInTwoColumnsOfNine) {
    const std::pair<int32_t, int32_t> counts[] = {{1, 10}, {2, 11}, {3, 17}, {4, 0}};
    for (auto [group, count] : counts) {
        OpenRankingMenu(group);
        ASSERT_NE(Mav_Billboard(), nullptr);
        EXPECT_EQ(Mav_Billboard()->CaptionCount, count);
        EXPECT_EQ(Mav_Billboard()->ShownCount, count);
        Mav_Billboard()->CloseBoard();
        handler.ProcessQueues();
    }
    OpenRankingMenu(3);
    const TMav_billboard& m = *Mav_Billboard();
    // "少 林 派" (8 bytes) centred on x 65, the tenth caption "灵 鹫 宫" on x 195 of row 0,
    // "无 门 派" in row 7 of the second column.
    EXPECT_EQ(m.CaptionRect(0).Left, 290 + (130 - 72) / 2);
    EXPECT_EQ(m.CaptionRect(0).Top, 85 + 55);
    EXPECT_EQ(m.CaptionRect(9).Left, 290 + (390 - 72) / 2);
    EXPECT_EQ(m.CaptionRect(9).Top, 85 + 55);
    EXPECT_EQ(m.CaptionRect(16).Top, 85 + 55 + 22 * 7);
    EXPECT_EQ(m.CaptionRect(16).Right - m.CaptionRect(16).Left, 72);
}

TEST_F(RankingMenuTest, AClickBesideTheCaptionsSendsNothingAndKeepsTheMenu) {
    OpenRankingMenu(1);
    TMav_billboard* menu = Mav_Billboard();
    const platform::Rect first = menu->CaptionRect(0);
    const std::pair<int32_t, int32_t> points[] = {
        {first.Left - 1, first.Top + 5},     // left of the caption
        {first.Right, first.Top + 5},        // right of it
        {first.Left + 5, first.Bottom + 2},  // between rows 0 and 1
        {290 + 130, first.Top + 5},          // between the columns
        {290 + 20, 85 + 20},                 // the heading
    };
    for (auto [x, y] : points) {
        menu->MouseDown(0, x, y);
        EXPECT_EQ(Mav_Billboard(), menu);
        EXPECT_EQ(menu->ChosenEntry, -1);
    }
    EXPECT_TRUE(capture.Drain().empty());
    menu->CloseBoard();
    EXPECT_EQ(Mav_Billboard(), nullptr);
    EXPECT_FALSE(handler.IsRegistered(menu));
    EXPECT_TRUE(capture.Drain().empty());
    handler.ProcessQueues();
}

TEST_F(RankingMenuTest, OneBoardAtATime) {
    OpenRankingMenu(1);
    TMav_billboard* first = Mav_Billboard();
    OpenRankingMenu(2);
    EXPECT_EQ(Mav_Billboard(), first);
    EXPECT_EQ(first->BoardGroup, 1);
    first->CloseBoard();
    handler.ProcessQueues();

    ShowTopTenBoard(3, {});
    ASSERT_NE(Mav_TenBoard(), nullptr);
    OpenRankingMenu(1);
    EXPECT_EQ(Mav_Billboard(), nullptr);
    Mav_TenBoard()->CloseBoard();
    EXPECT_EQ(Mav_TenBoard(), nullptr);
    handler.ProcessQueues();
    OpenRankingMenu(1);
    EXPECT_NE(Mav_Billboard(), nullptr);
}

TEST(TenBoardNames, KindsAndTheirNames) {
    const std::pair<int32_t, const char*> rows[] = {
        {1, "十大恶人"},  {8, "十大历练"},   {9, "十大导师"}, {10, "十大伐木"}, {20, "十大厨师"}, {21, "少 林 派"},
        {31, "丐    帮"}, {36, "逍遥派"},    {37, "无 门 派"}, {39, "十大金头脑"}, {40, "十大名官"},
    };
    for (auto [kind, name] : rows) EXPECT_EQ(TenBoardName(kind), ByteString(name)) << kind;
    for (int32_t kind : {0, 38, 41, 255}) EXPECT_THROW(TenBoardName(kind), RangeError) << kind;
}

// The map event's menu through the scene's window table.
TEST_F(RankingMenuTest, TheMapEventTableOpensTheMenuOfItsGroup) {
    NpcServiceWindows windows;
    InstallRankingBoardOpeners(windows);
    EXPECT_FALSE(windows.Exists("TMav_billboard"));
    EXPECT_FALSE(windows.Exists("TMav_TenBoard"));
    NpcWindowCall call;
    call.operation = "ShowBoard";
    call.values = {2};
    windows.Open("list pop-up", "TMav_billboard", call);
    ASSERT_NE(Mav_Billboard(), nullptr);
    EXPECT_EQ(Mav_Billboard()->BoardGroup, 2);
    EXPECT_TRUE(windows.Exists("TMav_billboard"));
    Mav_Billboard()->CloseBoard();
    handler.ProcessQueues();
    ShowTopTenBoard(1, {});
    EXPECT_TRUE(windows.Exists("TMav_TenBoard"));
}

// A scrolled window with its thumb between tops 78 and 300.
struct ScrollProbe : TMav_ScrollForm {
    ScrollProbe(int32_t rows, int32_t pageRows) {
        RowCount = rows;
        PageRows = pageRows;
        Thumb->SetMinPos(78);
        Thumb->SetMaxPos(300);
        Thumb->Top = 78;
    }
};

TEST(ScrollFormTest, ButtonsAndThumbKeepTheScrollPositionInStep) {
    ScrollProbe fits(5, 10);
    EXPECT_EQ(fits.SelectedRow, -1);
    fits.ScrollDown();
    fits.ScrollUp();
    fits.Thumb->Top = 200;
    fits.ThumbMoved();
    EXPECT_EQ(fits.ScrollPos, 0);
    fits.PlaceThumb();
    EXPECT_EQ(fits.Thumb->Top, 78);

    ScrollProbe equal(10, 10);
    equal.ScrollDown();
    EXPECT_EQ(equal.ScrollPos, 0);

    ScrollProbe long_(13, 10);  // three rows past the page
    long_.ScrollUp();
    EXPECT_EQ(long_.ScrollPos, 0);
    for (int i = 0; i < 5; ++i) long_.ScrollDown();
    EXPECT_EQ(long_.ScrollPos, 3);
    EXPECT_EQ(long_.Thumb->Top, 300);
    long_.ScrollUp();
    EXPECT_EQ(long_.ScrollPos, 2);
    EXPECT_EQ(long_.Thumb->Top, 78 + 222 * 2 / 3);
    long_.Thumb->Top = 78 + 73;  // just short of a third of the way: truncated to row 0
    long_.ThumbMoved();
    EXPECT_EQ(long_.ScrollPos, 0);
    long_.Thumb->Top = 78 + 74;
    long_.ThumbMoved();
    EXPECT_EQ(long_.ScrollPos, 1);
}

// A thumb whose lowest and highest tops are one (a track no longer than the thumb) has no
// place to read a row from: dragging it keeps the row in view instead of dividing by zero,
// and the buttons still scroll and put it back on its one place.
TEST(ScrollFormTest, AThumbThatCannotMoveLeavesTheRowInView) {
    ScrollProbe stuck(13, 10);
    stuck.Thumb->SetMaxPos(78);
    stuck.ScrollDown();
    EXPECT_EQ(stuck.ScrollPos, 1);
    EXPECT_EQ(stuck.Thumb->Top, 78);
    stuck.ThumbMoved();
    EXPECT_EQ(stuck.ScrollPos, 1);
}

TEST(ScrollFormTest, TheCloseButtonRunsTheSubclassClose) {
    struct Closing : TMav_ScrollForm {
        int closes = 0;
        void CloseForm() override { ++closes; }
    } form;
    ASSERT_NE(form.CloseButton, nullptr);
    form.CloseButton->OnClick();
    EXPECT_EQ(form.closes, 1);
}

}  // namespace
}  // namespace qc::test
