// The NPC dialogue box: which page opens and which follows (empty pages skipped), the
// arrows, the answers' boxes and the answer click, closing that tells the scene once,
// and NPCs looked up by id.
#include <gtest/gtest.h>

#include <vector>

#include "core/client_context.h"
#include "base/globals.h"
#include "engine/tables/npc_table.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_talkform.h"

namespace qc::test {
namespace {

class CountingScene final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
    void FinishEffect() override { ++finished; }
    int finished = 0;
};

class TalkFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_.scene.Set(&scene_);
        handler_.AddForm(&box_);
    }
    // The end of the showing tick, then the next frame's first paint.
    void Show() {
        handler_.ProcessQueues();
        box_.Paint();
    }
    bool LowerOnly() const { return box_.LowerArrow->Visible && !box_.UpperArrow->Visible; }
    bool UpperOnly() const { return box_.UpperArrow->Visible && !box_.LowerArrow->Visible; }

    ClientContext context_;
    ScopedContext useContext_{context_};
    CountingScene scene_;
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    Tqo_TalkForm box_;
};

TEST_F(TalkFormTest, EmptyPagesAreSkippedAndTheLastArrowClosesOnce) {
    box_.Clear();
    box_.ShowPages({"first", "", "third"});
    Show();
    EXPECT_TRUE(box_.Visible);
    EXPECT_EQ(handler_.ModalWindow, &box_);
    EXPECT_EQ(box_.CurrentPage, 0);
    EXPECT_TRUE(LowerOnly());
    box_.NextPage();
    EXPECT_EQ(box_.CurrentPage, 2);
    EXPECT_TRUE(LowerOnly());
    box_.NextPage();
    handler_.ProcessQueues();
    EXPECT_FALSE(box_.Visible);
    EXPECT_FALSE(handler_.ModalFlag);
    EXPECT_EQ(scene_.finished, 1);
}

TEST_F(TalkFormTest, AnEmptyFirstPageOpensOnTheNpcsPageAndOnlyEmptyPagesCloseAtOnce) {
    box_.Clear();
    box_.ShowPages({"", "npc"});
    Show();
    EXPECT_EQ(box_.CurrentPage, 1);
    EXPECT_TRUE(UpperOnly());

    box_.Clear();
    box_.ShowPages({"only", "", ""});
    Show();
    EXPECT_EQ(box_.CurrentPage, 0);
    box_.NextPage();
    EXPECT_EQ(scene_.finished, 1);
}

TEST_F(TalkFormTest, AnswersGetTheirBoxesAndAClickAnswersOnceAndCloses) {
    box_.Clear();
    box_.SetSpeaker(ByteString(10, 'N'));
    EXPECT_EQ(box_.NameX, 100 + 68);
    EXPECT_EQ(box_.NameY, 100 + 211);
    box_.SetMessageLine(ByteString(300, 'Q'));
    EXPECT_EQ(box_.FirstPageText().size(), 250u);
    box_.SetAnswers({ByteString(41, 'a'), "b", ByteString(40, 'c')});
    const auto& r = box_.AnswerRects;
    EXPECT_EQ(r[0].Left, 305);
    EXPECT_EQ(r[0].Top, 330);
    EXPECT_EQ(r[0].Bottom - r[0].Top, 30);  // 41 bytes: two runs of 40
    EXPECT_EQ(r[1].Top, r[0].Bottom + 2);
    EXPECT_EQ(r[1].Bottom - r[1].Top, 15);
    EXPECT_EQ(r[2].Bottom - r[2].Top, 15);
    EXPECT_EQ(box_.AnswerCount, 3);

    std::vector<int32_t> chosen;
    box_.ShowMessage([&](int32_t i) { chosen.push_back(i); });
    Show();
    EXPECT_FALSE(box_.UpperArrow->Visible);
    EXPECT_FALSE(box_.LowerArrow->Visible);
    handler_.MouseX = r[1].Left + 1;
    handler_.MouseY = r[1].Top + 1;
    box_.Draw(handler_);
    EXPECT_EQ(box_.AnswerColours[1], 0xF800);
    EXPECT_EQ(box_.AnswerColours[0], 0xFFFF);

    box_.MouseDown(0, 10, 10);  // outside every answer: nothing
    EXPECT_TRUE(chosen.empty());
    box_.MouseDown(0, r[1].Left, r[1].Top);
    EXPECT_EQ(chosen, std::vector<int32_t>{1});
    EXPECT_EQ(scene_.finished, 1);
    handler_.ProcessQueues();
    EXPECT_FALSE(box_.Visible);
}

TEST_F(TalkFormTest, AMessageWithoutAnswersIsThePlayersPageAndClosesWithoutACallback) {
    box_.Clear();
    box_.SetMessageLine("hello");
    int calls = 0;
    box_.ShowMessage([&](int32_t) { ++calls; });
    Show();
    EXPECT_TRUE(LowerOnly());
    box_.NextPage();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene_.finished, 1);
}

TEST_F(TalkFormTest, NpcsByIdAndAnIdTheTableDoesNotHold) {
    ScopedGlobal<std::vector<NpcRd>> table{NpcTable(), std::vector<NpcRd>(3)};
    ScopedGlobal<uint16_t> count{NpcCount(), 2};
    NpcRd& npc = NpcTable()[1];
    npc.SetNpcId(500);
    npc.Bytes[2] = 3;
    npc.Bytes[3] = 'O';
    npc.Bytes[4] = 'l';
    npc.Bytes[5] = 'd';
    npc.Bytes[23] = 12;  // portrait "s12" (no picture database here: index -1)
    npc.Bytes[25] = 77;  // sprite
    NpcTable()[2].SetNpcId(600);
    NpcTable()[2].Bytes[25] = 5;

    EXPECT_TRUE(box_.SetNpcById(500));
    EXPECT_EQ(box_.Sprite, 77);
    EXPECT_TRUE(box_.SetNpcById(600));
    EXPECT_EQ(box_.Portrait, -1);  // portrait number 0: none
    EXPECT_EQ(box_.Sprite, 5);

    // Not in the table: neither the table's first NPC nor its sprite; the name stays.
    box_.SetSpeaker("Given");
    EXPECT_FALSE(box_.SetNpcById(4242));
    EXPECT_EQ(box_.Portrait, -1);
    EXPECT_EQ(box_.Sprite, -1);
    EXPECT_EQ(box_.SpeakerName, "Given");

    // A conversation whose first entry has no text opens on the second page with its
    // speaker's name; a missing speaker keeps the name before it.
    box_.Clear();
    box_.MultiSpeaker = true;
    box_.ShowConversation({0, 500, 4242}, {"", "npc words", "more"});
    Show();
    EXPECT_EQ(box_.CurrentPage, 1);
    EXPECT_EQ(box_.SpeakerName, "Old");
    EXPECT_TRUE(UpperOnly());
    box_.NextPage();
    EXPECT_EQ(box_.SpeakerName, "Old");
    EXPECT_EQ(box_.Sprite, -1);
    box_.NextPage();
    EXPECT_FALSE(box_.MultiSpeaker);  // closing leaves multi-speaker mode
    EXPECT_EQ(scene_.finished, 1);
}

}  // namespace
}  // namespace qc::test
