// The help window's topics, picture keys and page steps, and the birthday pickers' numbers.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "dialog_screen.h"
#include "text/locale_flag.h"
#include "windows/qo_birthdaypops.h"
#include "windows/qo_newinfoform.h"

namespace qc::test {
namespace {

// Drives the help window and the birthday pickers by mouse position and checks the state that each
// click leaves. The static rules for picture names, topic hits and labels are tested without a
// window. The window tests need DialogScreen, because the clicks take their position from the
// handler's MouseX and MouseY and not from the arguments of MouseDown. In the help window a click
// either chooses a topic or, once Ok has opened a picture, turns its page or closes it.
TEST(HelpPictures, KeysFollowTheTopicAndPage) {
    const struct {
        int32_t topic, page;
        bool simplified;
        const char* key;
    } cases[] = {
        {1, 0, false, "n201"},   {1, 0, true, "n201s"},   {0, 0, false, "n001_1"}, {2, 0, false, "n003_1"},
        {2, 2, false, "n003_3"}, {8, 0, false, "n009_1"}, {9, 0, false, "n010_1"}, {12, 0, false, "n013_1"},
    };
    // A key holds the topic and page, both counted from 1: topic 2, page 2 gives n003_3. Topic 1
    // breaks the pattern with n201, plus an s for simplified Chinese.
    for (const auto& c : cases) EXPECT_EQ(Tqo_NewInfoForm::PictureKey(c.topic, c.page, c.simplified), c.key) << c.topic;
    EXPECT_EQ(Tqo_NewInfoForm::TopicAt(30, 25), 0);
    EXPECT_EQ(Tqo_NewInfoForm::TopicAt(194, 41), 1);
    EXPECT_EQ(Tqo_NewInfoForm::TopicAt(95, 30), -1);
    // Topics run in two columns with rows 20 pixels apart: y 145 is six rows below y 25, so the
    // left column gives 6 * 2 = 12.
    EXPECT_EQ(Tqo_NewInfoForm::TopicAt(30, 145), 12);
    EXPECT_EQ(Tqo_NewInfoForm::TopicAt(130, 145), -1);  // no fourteenth topic
    // The labels are the help topics' names; the fourteenth name is not listed.
    EXPECT_EQ(Tqo_NewInfoForm::TopicLabel(0), ByteString("注意事项"));
    EXPECT_EQ(Tqo_NewInfoForm::TopicLabel(12), ByteString("组织说明"));
    EXPECT_EQ(Tqo_NewInfoForm::TopicLabel(13), ByteString());
}

class HelpWindowTest : public ::testing::Test {
protected:
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    Tqo_NewInfoForm help_;
};

TEST_F(HelpWindowTest, TheSectsTopicStepsThroughThreePagesAndOtherClicksReturn) {
    help_.SetVisible(true);
    // The window's corner is at (290, 180), so this is the point (130, 30) inside it, the first
    // row of the right column.
    screen_.handler_.MouseX = 290 + 130;
    screen_.handler_.MouseY = 180 + 30;
    help_.MouseDown(0, 0, 0);
    EXPECT_EQ(help_.Topic, 1);
    help_.RightMouseDown(0, 0, 0);  // no picture: nothing
    EXPECT_FALSE(help_.Showing);
    help_.Topic = 2;
    // Ok opens the chosen topic at page 0; from then on both mouse buttons step forward.
    help_.Ok();
    EXPECT_EQ(help_.PictureName, Tqo_NewInfoForm::PictureKey(2, 0, IsSimplifiedChinese(false)));
    help_.MouseDown(0, 0, 0);
    EXPECT_EQ(help_.PictureName, Tqo_NewInfoForm::PictureKey(2, 1, IsSimplifiedChinese(false)));
    help_.RightMouseDown(0, 0, 0);
    EXPECT_EQ(help_.PictureName, Tqo_NewInfoForm::PictureKey(2, 2, IsSimplifiedChinese(false)));
    EXPECT_TRUE(help_.Showing);
    // The third page is the last, so this click closes the picture and sets the page back to 0.
    help_.MouseDown(0, 0, 0);
    EXPECT_FALSE(help_.Showing);
    EXPECT_EQ(help_.Page, 0);
    EXPECT_EQ(help_.Topic, 2);  // stays chosen
    // A topic with a single page closes on the first click.
    help_.Topic = 5;
    help_.Ok();
    help_.MouseDown(0, 0, 0);
    EXPECT_FALSE(help_.Showing);
}

TEST_F(HelpWindowTest, BirthdayPickersStartAtOneAndIgnoreClicksBetweenNumbers) {
    Tqo_MonthPop month;
    Tqo_DatePop day;
    EXPECT_EQ(month.Tag, 1);
    EXPECT_EQ(day.Tag, 1);
    // Days stand five to a row in cells of 20 pixels: column 4 of row 5 is 5 * 5 + 4 + 1 = 30.
    EXPECT_EQ(day.NumberAt(15 + 20 * 4, 17 + 20 * 5), 30);
    EXPECT_EQ(day.NumberAt(15 + 20 * 4, 17 + 20 * 6), 0);  // no 31st
    screen_.handler_.MouseX = 313 + 15 + 20 * 2 + 5;  // day 3
    screen_.handler_.MouseY = 187 + 17 + 3;
    day.MouseDown(0, 0, 0);
    EXPECT_EQ(day.Tag, 3);
    // 19 pixels into the cell is past the hit rectangle although still inside the 20-pixel pitch,
    // so the old day stays.
    screen_.handler_.MouseX = 313 + 15 + 20 * 2 + 16 + 3;  // right of day 3's hit rectangle
    day.MouseDown(0, 0, 0);
    EXPECT_EQ(day.Tag, 3);
    screen_.handler_.MouseX = 194 + 12;
    // Months stand in one column with rows 18 pixels apart; eleven rows down is month 12.
    screen_.handler_.MouseY = 187 + 4 + 18 * 11;
    month.MouseDown(0, 0, 0);
    EXPECT_EQ(month.Tag, 12);
    // Single digits are padded with a blank to two characters.
    EXPECT_EQ(Tqo_NumberPop::NumberText(7), " 7");
    EXPECT_EQ(Tqo_NumberPop::NumberText(12), "12");
}

}  // namespace
}  // namespace qc::test
