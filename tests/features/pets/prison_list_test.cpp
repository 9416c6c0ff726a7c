// The jail list: the release times of the game calendar, scrolling a long list, a shorter
// refill while scrolled, the own mark, and the rescue question and request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/services/question_service.h"
#include "features/pets/zv_purelistform.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using test::B;

// Drives the window behind PureListForm() from outside: Fill opens it and hands over records
// through NpcWindows(), then scroll calls and clicks change FirstRow and Selected. A question
// raised by a click lands in PrisonQuestions, which keeps the callback for the test to answer, and
// requests are read back from SentCapture. Fill has to run before PureListForm() is dereferenced.
TEST(PrisonList, ReleaseTimes) {
    EXPECT_EQ(FormatReleaseTime(0), ByteString(" 1月 1日子时0刻"));
    // 3000 is 2880 + 96 + 24: one month of 30 days, one day of 96 quarters, and 24 quarters at 8
    // to an hour name, so the fourth name and quarter 0.
    EXPECT_EQ(FormatReleaseTime(3000), ByteString(" 2月 2日卯时0刻"));
    // 34560 is twelve months of 2880, a whole year that drops out. The last 95 quarters are 11 * 8
    // + 7: the twelfth hour name, quarter 7.
    EXPECT_EQ(FormatReleaseTime(34560 + 11 * 2880 + 29 * 96 + 95), ByteString("12月30日亥时7刻"));
}

class PrisonQuestions final : public QuestionService {
public:
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back(text);
        // Only the latest callback is kept, while asked grows with each question.
        answer = std::move(onAnswer);
        return true;
    }
    std::vector<ByteString> asked;
    Answer answer;
};

struct PrisonListFixture : ::testing::Test {
    PrisonListFixture() { client.Context().questions.Set(&questions); }
    // The prison handler's call: the records as id and time pairs, the names as lines.
    void Fill(int n, uint8_t mode) {
        // With mode 0 a click asks, with mode 2 it only selects. 2446 is 0x098E and returns in the
        // rescue request as 8E 09.
        NpcWindowCall open{"ShowPrisoners", {mode, 2446}, "狱中玩家名单", {}};
        NpcWindows().Open("pets", "Tzv_PureListForm", open);
        NpcWindowCall list{"ShowList", {}, {}, {}};
        for (int i = 0; i < n; ++i) {
            list.values.push_back(100 + i);
            list.values.push_back(3000);
            list.lines.push_back("P" + std::to_string(i));
        }
        NpcWindows().Open("pets", "Tzv_PureListForm", list);
    }
    void ClickRow(int32_t row) {
        Tzv_PureListForm& w = *PureListForm();
        w.MouseDown(0, w.Left + 20, w.Top + 80 + 21 * row + 4);
    }

    test::TestClient client;
    PrisonQuestions questions;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
};

TEST_F(PrisonListFixture, ElevenPrisonersScrollOneAndARefillStaysInside) {
    Fill(11, 0);
    Tzv_PureListForm& w = *PureListForm();
    EXPECT_EQ(w.DrawnRows, 10);
    EXPECT_EQ(handler.ModalWindow, &w);
    EXPECT_EQ(w.Times[0], ByteString(" 2月 2日卯时0刻"));
    w.ScrollDown();
    // Eleven records less ten drawn rows leave one step, so this second call must change nothing.
    w.ScrollDown();
    EXPECT_EQ(w.FirstRow, 1);
    EXPECT_EQ(w.Thumb->Top, 78 + 172);
    Fill(4, 0);
    EXPECT_EQ(w.FirstRow, 0);
    EXPECT_EQ(w.DrawnRows, 4);
}

TEST_F(PrisonListFixture, RescueAsksThenSendsAndViewOnlyDoesNot) {
    Fill(12, 0);
    PureListForm()->ScrollDown();
    ClickRow(1);
    // The clicked row counts from FirstRow: 1 + 1 gives record 2, named P2 with id 102.
    ASSERT_EQ(questions.asked, std::vector<ByteString>{"是否花费十万银两救出P2"});
    questions.answer(false, 0);
    EXPECT_TRUE(capture.Drain().empty());
    EXPECT_EQ(PureListForm()->Selected, 2);
    questions.answer(true, 0);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{B({139, 2, 0x8E, 0x09, 102, 0, 0, 0})});
    EXPECT_EQ(PureListForm()->RescuedName, ByteString("P2"));
    Fill(3, 2);
    ClickRow(0);
    EXPECT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(PureListForm()->Selected, 0);
}

// A row's rectangle holds its left and top edges, not its right and bottom ones.
TEST_F(PrisonListFixture, ARowTakesClicksInsideItsRectangleOnly) {
    Fill(3, 2);
    Tzv_PureListForm& w = *PureListForm();
    struct Case {
        int32_t x, y, selected;
    };
    const Case cases[] = {{10, 80, 0}, {223, 95, 0}, {224, 85, -1}, {20, 96, -1}, {9, 85, -1}, {20, 101, 1}};
    for (const Case& c : cases) {
        // Reset so that a miss cannot pass on an earlier hit. Rows are 16 high but 21 apart: y 96
        // falls in the gap, 101 starts row 1.
        w.Selected = -1;
        w.MouseDown(0, w.Left + c.x, w.Top + c.y);
        EXPECT_EQ(w.Selected, c.selected) << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace qc
