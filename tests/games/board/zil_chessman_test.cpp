// The Chinese chess table through the client's own wiring: the second player's mirrored
// view both ways, the own clock running out, and the table leaving by itself after a
// result of reason 2.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/board/board_text_font.h"
#include "games/board/zil_chessman.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"

namespace qc::test {
namespace {

constexpr int32_t kChessOwn = 7, kChessOther = 8;


class ChessOwnIdService final : public OwnCharacterService {
public:
    int32_t OwnId() override { return kChessOwn; }
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
};

class ChessTableTest : public ::testing::Test {
protected:
    ChessTableTest() {
        client.Context().messageLog.Set(&log);
        client.Context().ownCharacter.Set(&own);
        scene.SceneMode = 1;
        work.SetSize(800, 600);
        clock.SetMs(100000);
    }
    ~ChessTableTest() override {
        if (scene.RunningSmallGame()) scene.CancelSmallGame();
    }
    void Start(bool ownFirst) {
        SceneService::TableGameSetup setup;
        setup.table = 2;
        setup.seatIds = ownFirst ? std::vector<int32_t>{kChessOwn, kChessOther} : std::vector<int32_t>{kChessOther, kChessOwn};
        setup.moveTime = 1;
        client.Context().Scene().StartSmallGame(37, setup);
        ASSERT_NE(Table(), nullptr);
        Msg(B(76) + I32(ownFirst ? kChessOwn : kChessOther) + I32(100) + I32(200));
        sent.Clear();
    }
    // What the table sent, the host's window-option notice at the game's end (36) left out.
    std::vector<ByteString> TableSent() {
        std::vector<ByteString> out;
        for (const ByteString& m : sent.Drain())
            if (!m.empty() && static_cast<uint8_t>(m[0]) != 36) out.push_back(m);
        return out;
    }
    Tzil_ChessMan* Table() { return dynamic_cast<Tzil_ChessMan*>(scene.RunningSmallGame()); }
    void Msg(const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 184, payload); }
    void Frames(int n, uint64_t ms = 100) {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceMs(ms);
            scene.DrawSmallGame(work);
        }
    }
    // Picks the piece on point `from` and drops it on point `to`.
    void Drag(int32_t from, int32_t to) {
        const int32_t fx = Tzil_ChessBoard::kColumnX[static_cast<std::size_t>((from - 1) % 9)] + 10;
        const int32_t fy = Tzil_ChessBoard::kRowY[static_cast<std::size_t>((from - 1) / 9)] + 10;
        const int32_t tx = Tzil_ChessBoard::kColumnX[static_cast<std::size_t>((to - 1) % 9)] + 10;
        const int32_t ty = Tzil_ChessBoard::kRowY[static_cast<std::size_t>((to - 1) / 9)] + 10;
        handler.MouseX = fx, handler.MouseY = fy;
        scene.SmallGameMouseDown(0, 0, fx, fy);
        handler.MouseX = tx, handler.MouseY = ty;
        scene.SmallGameMouseUp(0, 0, tx, ty);
    }

    TestClient client;
    NoteRecorder log;
    ChessOwnIdService own;
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    SentCapture sent;
    Tqo_PlainPic work;
};

TEST_F(ChessTableTest, TheSecondPlayerSeesAndSendsMirroredPoints) {
    Start(false);
    EXPECT_EQ(Table()->FirstPlayer, 0);
    EXPECT_EQ(Table()->PieceRec(17).PointNo, 86);  // own general at the bottom
    EXPECT_FALSE(Table()->ownTurn);
    // Off turn, nothing is picked.
    Drag(83, 64);
    EXPECT_TRUE(sent.Drain().empty());
    // The first player's cannon 65 -> 62 lands on 26 -> 29 here.
    Msg(B({70, 10, 65, 62}));
    EXPECT_EQ(Table()->PieceRec(10).PointNo, 29);
    EXPECT_EQ(Table()->Points[29].Side, 1);
    EXPECT_EQ(Table()->Points[26].Side, 0);
    EXPECT_TRUE(Table()->ownTurn);
    // An opponent's piece is not picked; the own horse on 83 goes to 64 and leaves as 8 -> 27.
    Drag(29, 38);
    EXPECT_TRUE(sent.Drain().empty());
    Drag(83, 64);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 60, 2, 25, 8, 27, 0})});
    EXPECT_EQ(Table()->PieceRec(25).PointNo, 64);
    EXPECT_FALSE(Table()->ownTurn);
}

TEST_F(ChessTableTest, TheOwnClockRunningOutSurrendersOnce) {
    Start(true);
    Frames(1);
    clock.AdvanceMs(60000);
    Frames(5);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 63, 2, 2})});
    EXPECT_FALSE(Table()->ownTurn);
    Frames(5);
    EXPECT_TRUE(sent.Drain().empty());
}

TEST_F(ChessTableTest, AResultOfReasonTwoLeavesAfterFiveSeconds) {
    Start(true);
    Msg(B(74) + I32(kChessOther) + B(2));
    EXPECT_EQ(Table()->notices[5], 1);
    Frames(49);
    EXPECT_NE(Table(), nullptr);
    EXPECT_TRUE(sent.Drain().empty());
    Frames(2);
    EXPECT_EQ(Table(), nullptr);
    const auto out = sent.Drain();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], B({152, 190, 2, 3}));
    EXPECT_EQ(out[1], B({152, 22, 5, 0}));
}

// The turn text keeps a 500 ms period: it is shown while the period runs and left out
// in the one frame that closes it, then the next period begins.
TEST_F(ChessTableTest, TheTurnTextIsLeftOutOnlyInTheFrameThatClosesEachPeriod) {
    BoardTextFont font;
    Start(true);
    auto turnTextShown = [this] {
        work.SetSize(800, 600);
        clock.AdvanceMs(100);
        scene.DrawSmallGame(work);
        return BoardColourPixels(work, 719, 235, 800, 265, 0x07FF) > 0;
    };
    std::vector<bool> shown;
    for (int i = 0; i < 12; ++i) shown.push_back(turnTextShown());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, false, true, true, true, true, true, false}));
    // The own move ends the turn: no text until the opponent has moved.
    Drag(83, 64);
    ASSERT_FALSE(Table()->ownTurn);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(turnTextShown()) << i;
}

// With the draw offer open only its two answers count: the resign button, the board and
// the own clock's expiry send nothing; the answer closes it.
TEST_F(ChessTableTest, AnOpenDrawOfferTakesOnlyItsAnswer) {
    Start(true);
    Msg(B(72));
    ASSERT_TRUE(Table()->drawOffered);
    scene.SmallGameMouseDown(0, 0, 745, 274);  // resign
    scene.SmallGameMouseUp(0, 0, 745, 274);
    Drag(83, 64);
    clock.AdvanceMs(61000);
    Frames(2);
    EXPECT_TRUE(sent.Drain().empty());
    EXPECT_FALSE(Table()->ownTurn) << "the expiry ends the turn all the same";
    scene.SmallGameMouseDown(0, 0, 500, 310);  // accept
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 62, 2, 1})});
    EXPECT_FALSE(Table()->drawOffered);
}

// Refusing the next game answers 65 with 2 and leaves the table; accepting only answers.
TEST_F(ChessTableTest, TheNextGameQuestionLeavesTheTableOnARefusal) {
    Start(true);
    Msg(B(77));
    scene.SmallGameMouseDown(0, 0, 500, 310);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 65, 2, 1})});
    ASSERT_NE(Table(), nullptr);
    Msg(B(77));
    scene.SmallGameMouseDown(0, 0, 580, 310);
    EXPECT_EQ(Table(), nullptr);
    EXPECT_EQ(TableSent(), (std::vector<ByteString>{B({152, 65, 2, 2}), B({152, 190, 2, 3}), B({152, 22, 5, 0})}));
}

// After the own move the check search finds the cannon behind one screen on the opposing
// general's file and announces it; points go out in the first player's view.
TEST_F(ChessTableTest, AMoveThatGivesCheckIsAnnounced) {
    for (const bool ownFirst : {true, false}) {
        Start(ownFirst);
        // The opponent's middle soldier steps aside (no rule is applied to relayed moves).
        const int32_t soldier = ownFirst ? 30 : 14;
        Msg(B({70, soldier, ownFirst ? 32 : 59, ownFirst ? 31 : 58}));
        ASSERT_TRUE(Table()->ownTurn);
        const int32_t cannon = ownFirst ? 10 : 27;
        Drag(65, 68);  // own view
        const auto out = sent.Drain();
        const int32_t from = ownFirst ? 65 : 26, to = ownFirst ? 68 : 23, general = ownFirst ? 5 : 86;
        ASSERT_EQ(out.size(), 2u) << ownFirst;
        EXPECT_EQ(out[0], B({152, 60, 2, cannon, from, to, 0})) << ownFirst;
        EXPECT_EQ(out[1], B({152, 66, 2, cannon, to, general})) << ownFirst;
        scene.CancelSmallGame();
    }
}

// The clock record sets both clocks and counts (the first pair is the first mover's) and
// stops the waiting player's clock text; the running one counts down from the limit.
TEST_F(ChessTableTest, TheClockRecordSetsBothClocks) {
    Start(false);
    Msg(B(75) + U16(20) + B(3) + U16(50) + B(4));
    EXPECT_EQ(Table()->opponentCount, 3);
    EXPECT_EQ(Table()->ownCount, 4);
    EXPECT_EQ(Table()->stoppedClock, ByteString("0分10秒"));
    EXPECT_EQ(Table()->FormatRunningClock(Table()->opponentStart), ByteString("0分40秒"));
    EXPECT_EQ(Tzil_ChessMan::FormatClock(61000, 1), ByteString("0分0秒"));
    EXPECT_EQ(Tzil_ChessMan::FormatClock(1500, 3), ByteString("2分58秒"));
}

// A player leaving the chess table is noted; with a table open the table is left, without
// one only the note is written.
TEST_F(ChessTableTest, APlayerLeftNoticeLeavesAnOpenTable) {
    Msg(B({198, 2}) + I32(kChessOther) + B(1));
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0], ByteString("筹码不足，无法进行游戏..."));
    Start(true);
    Msg(B({198, 2}) + I32(kChessOther) + B(2));
    ASSERT_EQ(log.notes.size(), 2u);
    EXPECT_EQ(log.notes[1], ByteString("离开游戏"));
    EXPECT_EQ(Table(), nullptr);
    EXPECT_EQ(TableSent(), (std::vector<ByteString>{B({152, 190, 2, 3}), B({152, 22, 5, 0})}));
}

// The stake hint of the own strip, once the mouse has rested: the coin name, ":" and the
// own stake in a box at (left + 2, top + 2), moved left so that the box ends at x = 800.
TEST_F(ChessTableTest, AStakeHintNearTheRightEdgeEndsAtTheScreenEdge) {
    BoardTextFont font;
    Start(true);
    Msg(B(76) + I32(kChessOwn) + I32(1234567) + I32(200));  // "沧岚币:1234567", 14 bytes
    scene.SmallGameMouseMove(0, 740, 370);
    handler.HintStart = UiTick() - 1000;  // the mouse has rested
    work.SetSize(800, 600);
    Frames(1);
    const int32_t width = 8 * 14 + 4, top = 361 + 2;
    EXPECT_EQ(work.PixelAt(800 - width, top + 1), 0xFFE0);
    EXPECT_NE(work.PixelAt(800 - width - 1, top + 1), 0xFFE0);
    // Three full-width and eight half-width cells: 112 pixels of it carry the text.
    EXPECT_EQ(work.PixelAt(800 - width + 111, top + 1), 0xFFE0);
}

}  // namespace
}  // namespace qc::test
