// The Go table through the client's own wiring: the lobby's start on the scene, the
// server's 184 messages through the registry, the frames the host draws and the presses it
// hands on; what the table sends is caught before the socket.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/board/tb_gogame.h"
#include "games/tables/lix_poker.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"

namespace qc::test {
namespace {

constexpr int32_t kGoOwn = 7, kGoOther = 8;

class GoOwnIdService final : public OwnCharacterService {
public:
    int32_t OwnId() override { return id; }
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t id = kGoOwn;
};

class GoTableTest : public ::testing::Test {
protected:
    GoTableTest() {
        client.Context().messageLog.Set(&log);
        client.Context().ownCharacter.Set(&own);
        scene.SceneMode = 1;
        work.SetSize(800, 600);
        clock.SetMs(100000);
    }
    ~GoTableTest() override {
        if (scene.RunningSmallGame()) scene.CancelSmallGame();
    }
    // A table of 5-minute periods; the rules box is closed.
    void Start(uint8_t first) {
        SceneService::TableGameSetup setup;
        setup.table = 1;
        setup.seatIds = {kGoOwn, kGoOther};
        setup.moveTime = 5;
        client.Context().Scene().StartSmallGame(36, setup);
        ASSERT_NE(Table(), nullptr);
        EXPECT_TRUE(Table()->box.Visible);
        Table()->box.Visible = false;
        Msg(B({100, first}) + I32(10) + I32(20));
        sent.Clear();
    }
    TB_GoGame* Table() { return dynamic_cast<TB_GoGame*>(scene.RunningSmallGame()); }
    void Msg(const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 184, payload); }
    void Frames(int n, uint64_t ms = 100) {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceMs(ms);
            scene.DrawSmallGame(work);
        }
    }
    void Press(int32_t x, int32_t y) {
        handler.MouseX = x;
        handler.MouseY = y;
        handler.Hovered = nullptr;
        scene.DrawSmallGame(work);
        scene.SmallGameMouseDown(0, 0, x, y);
    }
    // Answers the open question (OK or the second button) through its button.
    void Answer(bool ok) {
        TB_SGameBtn& b = ok ? Table()->box.YesButton : Table()->box.NoButton;
        Press(b.X + 5, b.Y + 5);
        Frames(3);
    }
    ByteString BoxText() {
        ByteString all;
        for (const auto& l : Table()->box.Lines) all += l.Text;
        return all;
    }

    TestClient client;
    NoteRecorder log;
    GoOwnIdService own;
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    SentCapture sent;
    Tqo_PlainPic work;
};

TEST_F(GoTableTest, ClocksFollowThePeriodAndTheServersSeconds) {
    Start(2);  // the opponent plays black and moves first
    EXPECT_EQ(Table()->ownColour, 2);
    EXPECT_EQ(Table()->panels[0][4].Text, "5:00");
    EXPECT_EQ(Table()->panels[0][2].Text, "10");
    EXPECT_EQ(Table()->panels[1][2].Text, "20");
    Msg(B({101, 2, 1, 9, 9}) + U16(100));
    EXPECT_EQ(Table()->panels[1][4].Text, "3:20");
    EXPECT_EQ(Table()->panels[1][3].Text, "24手");
    EXPECT_TRUE(Table()->OwnTurn());
    EXPECT_EQ(Table()->cells[9 * 19 + 9], 1);

    // The own clock runs out: one 82 kind 4, then nothing more.
    Frames(1);
    clock.AdvanceMs(5 * 60000);
    Frames(3);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 82, 1, 1, 4, 0})});
    EXPECT_EQ(Table()->panels[0][4].Text, "0:00");
    EXPECT_EQ(Table()->playing, 0);
    Frames(5);
    EXPECT_TRUE(sent.Drain().empty());
}

TEST_F(GoTableTest, TheOpponentsClockStopsAtZeroWithoutAMessage) {
    Start(2);
    Frames(1);
    clock.AdvanceMs(6 * 60000);
    Frames(2);
    EXPECT_EQ(Table()->panels[1][4].Text, "0:00");
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_EQ(Table()->playing, 1);
}

TEST_F(GoTableTest, AClickPlacesTheOwnStoneAndTheKoPointRefusesOne) {
    Start(1);
    ASSERT_TRUE(Table()->OwnTurn());
    // Cell (3, 3) spans (348, 108) to (369, 129).
    Press(355, 115);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 80, 1, 1, 1, 3, 3})});
    EXPECT_FALSE(Table()->OwnTurn());
    Press(376, 115);  // off turn: nothing
    EXPECT_TRUE(sent.Drain().empty());

    Msg(B({101, 1, 1, 3, 3}) + U16(2));
    Msg(B({101, 2, 2, 4, 3}) + U16(3));
    Msg(B({106, 5, 3}));
    Press(355 + 42, 115);  // (5, 3)
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_EQ(log.notes.back(), "此点为打劫点，下一手才能下");
    // Any stone clears the point; the cell can be played again.
    Msg(B({101, 2, 2, 10, 10}) + U16(4));
    Press(355 + 42, 115);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 80, 1, 1, 1, 5, 3})});
    // A bad ko point is ignored.
    Msg(B({106, 19, 3}));
    EXPECT_EQ(Table()->koFlag, 0);
}

TEST_F(GoTableTest, CapturesCountForTheOtherPlayerAndBadListsRaise) {
    Start(1);  // own colour black
    Msg(B({101, 1, 1, 3, 3}) + U16(2));
    Msg(B({101, 2, 2, 3, 4}) + U16(2));
    Msg(B({102, 3, 3}));
    EXPECT_EQ(Table()->captures[1], 1);
    EXPECT_EQ(Table()->panels[1][5].Text, "食子:1");
    EXPECT_EQ(Table()->cells[3 * 19 + 3], 0);
    Msg(B({102, 3, 4}));
    EXPECT_EQ(Table()->panels[0][5].Text, "食子:1");
    for (const ByteString& bad : {B({3, 4, 5}), B({3, 19}), B({19, 3, 1, 1})}) {
        PayloadReader r(bad);
        EXPECT_THROW(Table()->HandleMessage(102, r), RangeError);
    }
    const ByteString stoneBytes = B({1, 1, 19, 0, 0, 0});
    PayloadReader stone(stoneBytes);
    EXPECT_THROW(Table()->HandleMessage(101, stone), RangeError);
    const ByteString negativeBytes = B(1) + I32(-1) + I32(0);
    PayloadReader negative(negativeBytes);
    EXPECT_THROW(Table()->HandleMessage(100, negative), RangeError);
}

TEST_F(GoTableTest, RequestsAndAnswers) {
    Start(1);
    // Three draw offers, then the refusal text.
    for (int i = 0; i < 3; ++i) {
        Table()->AskDraw();
        EXPECT_EQ(BoxText(), "确定要求和？");
        Answer(true);
    }
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>(3, B({152, 82, 1, 1, 2, 0})));
    Table()->AskDraw();
    EXPECT_EQ(BoxText(), "求和的次数已超过三次，无法再使用");
    Table()->box.Visible = false;

    // The opponent's draw offer: OK agrees and asks about the next game.
    Msg(B({104, 2, 2}));
    EXPECT_EQ(BoxText(), "要求和局...，同意吗？");
    Answer(true);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 82, 1, 1, 2, 1})});
    EXPECT_EQ(BoxText(), "是否再玩一局？");
    Answer(true);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 83, 1, 1})});
}

TEST_F(GoTableTest, TheGameOverTextsAndLeaving) {
    struct Case {
        ByteString event;
        const char* text;
    };
    const Case cases[] = {
        {B({104, 2, 7}), "对方的子已到181颗，你输了！是否再玩一局？"},
        {B({104, 1, 7}), "你的子已到181颗，你赢了！是否再玩一局？"},
        {B({104, 2, 1}), "对方认输了 是否愿意继续下一局"},
        {B({104, 1, 4}), "时间到！你输了！是否再玩一局？"},
    };
    Start(1);
    for (const Case& c : cases) {
        Msg(B({100, 1}) + I32(0) + I32(0));
        Msg(c.event);
        EXPECT_EQ(Table()->playing, 0);
        Msg(B(105));
        EXPECT_EQ(BoxText(), c.text);
        Table()->box.Visible = false;
    }
    // No to the next game: the reply, the leave sequence, and the table is gone.
    Msg(B(105));
    sent.Clear();
    Answer(false);
    const auto out = sent.Drain();  // the host's own notice follows the end
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(std::vector<ByteString>(out.begin(), out.begin() + 3),
              (std::vector<ByteString>{B({152, 83, 1, 2}), B({152, 190, 1, 3}), B({152, 22, 5, 0})}));
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
}

TEST_F(GoTableTest, APlayerWhoLeftIsNotedAndTheTableLeaves) {
    Start(1);
    Msg(B({198, 1}) + I32(kGoOther) + B(2));
    EXPECT_EQ(log.notes.back(), "对方离开游戏");
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
    const auto out = sent.Drain();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(std::vector<ByteString>(out.begin(), out.begin() + 2),
              (std::vector<ByteString>{B({152, 190, 1, 3}), B({152, 22, 5, 0})}));
    // Without a table the note still comes.
    Msg(B({198, 1}) + I32(99) + B(1));
    EXPECT_EQ(log.notes.back(), "筹码不足，无法进行游戏...");
}

// The chess-mahjong (kind 5) and card (kind 6) tables: the seat's name of a player who
// left, the note alone when nobody by that id is known, with or without a table.
TEST_F(GoTableTest, APlayerWhoLeftTheChessMahjongOrCardTableIsNoted) {
    SceneService::TableGameSetup setup;
    setup.table = 2;
    setup.seatIds = {kGoOwn, kGoOther};
    client.Context().Scene().StartSmallGame(56, setup);
    auto* cards = dynamic_cast<TLix_Poker*>(scene.RunningSmallGame());
    ASSERT_NE(cards, nullptr);
    cards->seats[3].Id = kGoOther;
    cards->seats[3].Name = "Bo";
    Msg(B({198, 6}) + I32(kGoOther) + B(2));
    EXPECT_EQ(log.notes.back(), "Bo离开游戏");
    scene.CancelSmallGame();
    Msg(B({198, 5}) + I32(kGoOther) + B(1));
    EXPECT_EQ(log.notes.back(), "筹码不足，无法进行游戏...");
}

}  // namespace
}  // namespace qc::test
