// The Go table through the client's own wiring: the lobby's start on the scene, the
// server's 184 messages through the registry, the frames the host draws and the presses it
// hands on; what the table sends is caught before the socket.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "demo_tables.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "games/board/tb_gobang.h"
#include "games/board/tb_gogame.h"
#include "games/tables/lix_poker.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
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
    void AnswerBox(TB_SGameMsgForm& box, bool ok) {
        TB_SGameBtn& b = ok ? box.YesButton : box.NoButton;
        Press(b.X + 5, b.Y + 5);
        Frames(3);
    }
    void Answer(bool ok) { AnswerBox(Table()->box, ok); }
    static ByteString TextOf(const TB_SGameMsgForm& box) {
        ByteString all;
        for (const auto& l : box.Lines) all += l.Text;
        return all;
    }
    ByteString BoxText() { return TextOf(Table()->box); }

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

// The table with the demo's board pictures.
class GoScreenTest : public GoTableTest {
protected:
    GoScreenTest() {
        std::vector<ArchiveEntry> entries;
        demo::AppendBoardTablePictures(entries);
        std::filesystem::create_directories(dir.path() / "pic");
        EXPECT_TRUE(WriteArchive(dir.path() / "pic" / "MavGame4.mrg", entries));
        SetDataRoots(dir.path(), dir.path());
    }
    ~GoScreenTest() override {
        if (scene.RunningSmallGame()) scene.CancelSmallGame();
        SetDataRoots(oldData, oldClient);
    }
    TempDir dir;
    std::string oldData = DataRoot(), oldClient = ClientRoot();
};

// The table's own widgets reach the frame that the host draws: the resign button in its
// normal frame at (705, 147), and the last-move marker (the red ring) centred on the cell of
// the stone the server confirmed, hidden before it.
TEST_F(GoScreenTest, TheButtonsAndTheLastMoveMarkerAreDrawnIntoTheFrame) {
    Start(1);
    handler.MouseX = handler.MouseY = 0;
    Frames(1);
    EXPECT_EQ(work.PixelAt(715, 157), 0x7800);
    // Cell (10, 10) spans (495, 255) to (516, 276): the 24 x 24 ring starts at (494, 254).
    EXPECT_NE(work.PixelAt(494, 254), 0xF800);
    Msg(B({101, 2, 2, 10, 10}) + U16(4));
    Frames(1);
    EXPECT_EQ(work.PixelAt(494, 254), 0xF800);
    EXPECT_EQ(work.PixelAt(517, 277), 0xF800);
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

// The five-in-a-row table (kind 39) on the same board, with a 30 s move time.
class GoBangTableTest : public GoTableTest {
protected:
    void StartGoBang(uint8_t first) {
        SceneService::TableGameSetup setup;
        setup.table = 3;
        setup.seatIds = {kGoOwn, kGoOther};
        setup.moveTime = 30;
        client.Context().Scene().StartSmallGame(39, setup);
        ASSERT_NE(Bang(), nullptr);
        Msg(B({110, first}) + I32(10) + I32(20));
        sent.Clear();
    }
    TB_GoBang* Bang() { return dynamic_cast<TB_GoBang*>(scene.RunningSmallGame()); }
    void PressCell(int32_t column, int32_t row) { Press(GoCellLeft(column) + 5, GoCellTop(row) + 5); }
    void BangAnswer(bool ok) { AnswerBox(Bang()->box, ok); }
    ByteString BangBoxText() { return TextOf(Bang()->box); }
};

TEST_F(GoBangTableTest, TheOwnFiveIsReportedWithItsDirectionAndBlinks) {
    struct Case {
        const char* what;
        std::vector<std::array<int32_t, 2>> own;  // own stones already down
        std::array<int32_t, 2> click;
        int direction;  // -1: no five, the turn passes on
    };
    const Case cases[] = {
        {"vertical, the click in the middle", {{4, 2}, {4, 3}, {4, 5}, {4, 6}}, {4, 4}, 0},
        {"rising before horizontal", {{6, 4}, {5, 5}, {3, 7}, {2, 8}, {2, 6}, {3, 6}, {5, 6}, {6, 6}}, {4, 6}, 1},
        {"falling at the board's corner", {{14, 14}, {15, 15}, {16, 16}, {17, 17}}, {18, 18}, 3},
        {"six in a row", {{0, 9}, {1, 9}, {2, 9}, {4, 9}, {5, 9}}, {3, 9}, 2},
        {"an open four", {{8, 1}, {9, 1}, {10, 1}}, {11, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!Bang()) StartGoBang(1);
        Msg(B({110, 1}) + I32(10) + I32(20));
        for (const auto& [col, row] : c.own) Bang()->cells[static_cast<size_t>(col * 19 + row)] = 1;
        ASSERT_TRUE(Bang()->OwnTurn());
        PressCell(c.click[0], c.click[1]);
        const auto c0 = static_cast<char>(c.click[0]), r0 = static_cast<char>(c.click[1]);
        std::vector<ByteString> expected{B({152, 110, 3, 1, 1}) + ByteString{c0, r0}};
        if (c.direction >= 0) expected.push_back(B({152, 113, 3, 1, 1}) + ByteString{c0, r0, static_cast<char>(c.direction)});
        EXPECT_EQ(sent.Drain(), expected);
        EXPECT_EQ(Bang()->panels[0][3].Text, "第1手");
        EXPECT_FALSE(Bang()->OwnTurn());
        // With a five nobody's timer runs until the server answers; else the opponent's.
        EXPECT_EQ(Bang()->moveTimers[1].Running, c.direction < 0);
    }
    // The opponent's five, from his stone: the play stops until the server names him.
    Msg(B({110, 1}) + I32(0) + I32(0));
    for (size_t row = 0; row < 4; ++row) Bang()->cells[10 * 19 + row] = 2;
    Msg(B({111, 2, 2, 10, 4}) + U16(1));
    EXPECT_EQ(Bang()->playing, 0);
    EXPECT_FALSE(Bang()->OwnTurn());
    // The last five (the six) blinks: shown in the first half of each second, for 5 s.
    Msg(B({110, 1}) + I32(0) + I32(0));
    for (int32_t col : {0, 1, 2, 4, 5}) Bang()->cells[static_cast<size_t>(col * 19 + 9)] = 1;
    PressCell(3, 9);
    Frames(2, 100);
    EXPECT_TRUE(Bang()->StoneShown(3, 9));
    Frames(5, 100);
    EXPECT_FALSE(Bang()->StoneShown(3, 9));
    Frames(45, 100);
    for (int32_t col = 0; col < 6; ++col) EXPECT_TRUE(Bang()->StoneShown(col, 9)) << col;
}

TEST_F(GoBangTableTest, MoveTimeEchoesAndTheWinDelay) {
    StartGoBang(1);
    EXPECT_EQ(Bang()->TimeLeftText(0), "剩余30秒");
    PressCell(9, 9);
    sent.Clear();
    // The own stone's echo neither counts again nor moves the turn.
    Msg(B({111, 1, 1, 9, 9}) + U16(3));
    EXPECT_EQ(Bang()->movesMade[0], 1);
    EXPECT_TRUE(Bang()->moveTimers[1].Running);
    // The opponent's stone: counted, the turn comes back, his time shows what he used.
    Msg(B({111, 2, 2, 10, 10}) + U16(12));
    EXPECT_EQ(Bang()->panels[1][3].Text, "第1手");
    EXPECT_TRUE(Bang()->OwnTurn());
    EXPECT_EQ(Bang()->TimeLeftText(1), "剩余18秒");
    // The own timer runs out: one 111 kind 3 and the question.
    Frames(31, 1000);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 111, 3, 1, 3, 0})});
    EXPECT_EQ(BangBoxText(), "时间到！是否再玩一局？");
    EXPECT_EQ(Bang()->playing, 0);
    Bang()->box.Visible = false;

    // The server names the winner; the question comes 3 s later.
    Msg(B({110, 2}) + I32(0) + I32(0));
    Msg(B({112, 2}));
    Frames(29, 100);
    EXPECT_FALSE(Bang()->box.Visible);
    Frames(3, 100);
    EXPECT_EQ(BangBoxText(), "你输了！是否再玩一局？");
    BangAnswer(true);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 112, 3, 1})});
}

TEST_F(GoBangTableTest, QuestionsEventsAndBadRecords) {
    StartGoBang(1);
    for (int i = 0; i < 3; ++i) {
        Bang()->AskDraw();
        BangAnswer(true);
    }
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>(3, B({152, 111, 3, 1, 2, 0})));
    Bang()->AskDraw();
    EXPECT_EQ(BangBoxText(), "求和的次数已超过三次，无法再使用");
    Bang()->box.Visible = false;
    // The opponent's offer: the answer alone, no further question.
    Msg(B({113, 2, 2, 0}));
    EXPECT_EQ(BangBoxText(), "要求和局...，同意吗？");
    BangAnswer(false);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 111, 3, 1, 2, 2})});
    EXPECT_FALSE(Bang()->box.Visible);
    // The game-over texts by who ended it.
    struct Over {
        ByteString event;
        const char* text;
    };
    for (const Over& o : {Over{B({113, 2, 1, 0}), "对方认输了 是否愿意继续下一局"},
                          Over{B({113, 1, 3, 0}), "时间到！你输了！是否再玩一局？"},
                          Over{B({113, 2, 3, 0}), "对方时间到！你赢了！是否再玩一局？"}}) {
        Msg(B({110, 1}) + I32(0) + I32(0));
        Msg(o.event);
        Msg(B(114));
        EXPECT_EQ(BangBoxText(), o.text);
        Bang()->box.Visible = false;
    }
    for (const ByteString& bad : {B({113, 2, 2}), B({111, 2, 2, 19, 0, 0, 0}), B(110) + I32(-1) + I32(0)}) {
        const ByteString body = bad.substr(1);
        PayloadReader r(body);
        EXPECT_THROW(Bang()->HandleMessage(static_cast<uint8_t>(bad[0]), r), RangeError);
    }
    // The opponent left: nothing is sent until the box is acknowledged, then leave and 111/0.
    Msg(B({113, 2, 5}));
    EXPECT_EQ(BangBoxText(), "对方已离开此局");
    EXPECT_TRUE(sent.Drain().empty());
    BangAnswer(true);
    const auto out = sent.Drain();
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(std::vector<ByteString>(out.begin(), out.begin() + 3),
              (std::vector<ByteString>{B({152, 190, 3, 3}), B({152, 22, 5, 0}), B({152, 111, 3, 1, 0, 0})}));
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
}

// Clicks that place nothing: on a stone, outside the board, while a question is shown and
// off turn; nothing is sent and the own move count stays.
TEST_F(GoBangTableTest, ClicksOnAStoneOffTheBoardUnderAQuestionOrOffTurnPlaceNothing) {
    StartGoBang(1);
    Msg(B({111, 2, 2, 6, 6}) + U16(1));  // the opponent's stone at (6, 6)
    ASSERT_TRUE(Bang()->OwnTurn());
    struct Case {
        const char* what;
        int32_t x, y;
        bool question;
    };
    const Case cases[] = {
        {"on a stone", GoCellLeft(6) + 5, GoCellTop(6) + 5, false},
        {"outside the board", 270, 20, false},
        {"under a question", GoCellLeft(2) + 5, GoCellTop(2) + 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.question) Bang()->AskResign();
        ASSERT_EQ(Bang()->box.Visible, c.question);
        Press(c.x, c.y);
        EXPECT_TRUE(sent.Drain().empty());
        EXPECT_EQ(Bang()->movesMade[0], 0);
        EXPECT_TRUE(Bang()->OwnTurn());
        Bang()->box.Visible = false;
    }
    PressCell(2, 2);
    EXPECT_EQ(sent.Drain().size(), 1u);
    PressCell(3, 3);  // off turn
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_EQ(Bang()->cells[3 * 19 + 3], 0);
}

TEST_F(GoBangTableTest, APlayerWhoLeftIsNotedAndTheTableLeaves) {
    StartGoBang(1);
    Msg(B({198, 4}) + I32(kGoOther) + B(1));
    EXPECT_EQ(log.notes.back(), "对方筹码不足，无法进行游戏...");
    EXPECT_EQ(scene.RunningSmallGame(), nullptr);
    Msg(B({198, 4}) + I32(99) + B(2));
    EXPECT_EQ(log.notes.back(), "离开游戏");
}

// The panel tips of the three boards: after the mouse rests 400 ms over a portrait, the
// name; over the points (or the chess stake strip), the chip name and the value.
TEST_F(GoTableTest, PanelTipsShowAfterTheMouseRests) {
    InitGbBig5Tables();
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    // The frame's right-hand panels, copied where the text check can read them.
    auto shownAt = [this](int32_t x, int32_t y, const char* text) {
        platform::Surface screen(800, 600);
        for (int32_t py = 0; py < 480; ++py)
            for (int32_t px = 600; px < 800; ++px) screen.SetPixel(px, py, work.PixelAt(px, py));
        return TextShownAt(screen, x, y, text, 0x0841);
    };
    struct Case {
        int32_t kind;
        int32_t mx, my;
        const char* text;
        int32_t tx, ty;
    };
    const Case cases[] = {
        {36, 720, 45, "对方", 720, 39},           // the opponent's portrait
        {36, 715, 365, "娱乐币:10", 713, 363},   // the own points
        {39, 715, 385, "娱乐币:10", 713, 383},   // five in a row: the own points
        {37, 715, 365, "娱乐币:0", 711, 363},    // chess: the own stake strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SceneService::TableGameSetup setup;
        setup.table = 1;
        setup.seatIds = {kGoOwn, kGoOther};
        setup.moveTime = 5;
        setup.chipKind = 2;
        client.Context().Scene().StartSmallGame(c.kind, setup);
        ASSERT_NE(scene.RunningSmallGame(), nullptr);
        if (c.kind == 36) Table()->box.Visible = false;
        Msg(B({static_cast<uint8_t>(c.kind == 36 ? 100 : 110), 1}) + I32(10) + I32(20));
        handler.MouseX = c.mx;
        handler.MouseY = c.my;
        handler.HintStart = UiTick();
        scene.RunningSmallGame()->MouseMove(0, c.mx, c.my);
        work.SetSize(800, 600);
        Frames(1);
        EXPECT_FALSE(shownAt(c.tx, c.ty, c.text));
        Frames(1, 400);
        EXPECT_TRUE(shownAt(c.tx, c.ty, c.text));
        scene.CancelSmallGame();
    }
    FreeFontFiles();
}

}  // namespace
}  // namespace qc::test
