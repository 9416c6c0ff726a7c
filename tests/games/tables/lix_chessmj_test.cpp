// The chess-mahjong table's play: the seats turned to the own one, the dealing and its
// request, the win claimed without a click, the discards answered, the countdown's move,
// the pile past its 16 places and the result's total.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/tables/lix_chessmj.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "table_archive_fixture.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kChessMjOwn = 30;

// Drives the table directly, without a scene or host: messages go straight into its handler and
// time moves only when a test sets the tick. The table is the last member, so it is built after
// the context and the own role are in place and destroyed before them.
class ChessMjTableTest : public ::testing::Test {
protected:
    ChessMjTableTest() {
        context.messageLog.Set(&log);
        role.SetCharacterId(kChessMjOwn);
        SetTickNow(5000);
    }
    // The tick is global, so a set value would otherwise carry over into later tests.
    ~ChessMjTableTest() override { ClearTickNow(); }
    // The sub-message number is passed beside the payload here, whereas the hosted tests below put
    // it in front as the first byte.
    void Msg(uint8_t sub, const ByteString& payload) {
        PayloadReader r(payload);
        table.HandleMessage(sub, r);
    }
    // Seats 10, 20, own, 40; 20 s a turn, stakes 100 + 7 a point, table 9.
    void Seat() { Msg(186, I32(10) + I32(20) + I32(kChessMjOwn) + I32(40) + I32(20) + B(1) + I32(100) + I32(7) + B(9)); }
    ByteString Act(uint8_t action) { return B({152, 184, 9, action}); }

    ClientContext context;
    ScopedContext scope{context};
    NoteRecorder log;
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    TLix_ChessMJ table;
};

// The record lists 10, 20, 30, 40. Seat 1 becomes the own id 30 and the others follow in the
// record's order, wrapping round: 40, 10, 20. Later messages name players by id, so every seat
// index in these tests rests on this turn.
TEST_F(ChessMjTableTest, SeatsTurnToTheOwnOneAndPortraitsMapFromFigures) {
    Seat();
    EXPECT_EQ(table.seats[1].Id, kChessMjOwn);
    EXPECT_EQ(table.seats[2].Id, 40);
    EXPECT_EQ(table.seats[3].Id, 10);
    EXPECT_EQ(table.seats[4].Id, 20);
    EXPECT_EQ(table.table, 9);
    Msg(186, I32(1) + I32(2) + I32(3) + I32(4) + I32(20) + B(1) + I32(0) + I32(0) + B(2));
    EXPECT_EQ(table.seats[2].Id, 40) << "a record without the own id changes nothing";
    EXPECT_EQ(table.table, 9);
    // The last pair is a figure without a mapping of its own: 200 comes back unchanged.
    const std::vector<std::pair<int, int>> figures{{2, 2}, {12, 11}, {130, 7}, {140, 16}, {200, 200}};
    for (const auto& [figure, portrait] : figures) EXPECT_EQ(ChessMjPortrait(figure), portrait) << figure;
}

TEST_F(ChessMjTableTest, DealingShrinksTheWallAndAsksOnce) {
    Seat();
    Msg(187, "");
    EXPECT_EQ(table.state, 1);
    table.Tick();
    EXPECT_EQ(table.state, 1) << "only the shuffle's end deals";
    table.StartDealing();
    EXPECT_EQ(table.state, 2);
    EXPECT_EQ(table.wallCount, 32);
    int steps = 0;
    // The limit of 40 ends the loop if the dealing never finishes, so a fault shows as a wrong
    // step count rather than a hang. Each step moves the tick by 151 ms, just past the step time.
    while (table.state == 2 && steps < 40) {
        SetTickNow(TickNow() + 151);
        table.Tick();
        ++steps;
    }
    EXPECT_EQ(steps, 17) << "16 steps down to 16, the request on the next";
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 183, 9})});
    SetTickNow(TickNow() + 151);
    table.Tick();
    EXPECT_TRUE(sent.Drain().empty());
}

TEST_F(ChessMjTableTest, WinningPiecesAreClaimedWithoutAClick) {
    Seat();
    Msg(190, B({5, 3, 1, 2}));
    EXPECT_EQ(table.seats[1].Hand, (ChessMjHand{1, 2, 3, 5}));
    Msg(191, I32(kChessMjOwn));
    EXPECT_TRUE(table.myTurn);
    // The notice that the own player drew is what separates the two wins: with it the next piece
    // is claimed with action 5, without it with action 4, as the second table below shows.
    Msg(193, I32(kChessMjOwn) + B(2));
    Msg(194, B(5));
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Act(5)}) << "drawn from the wall: self-drawn";

    TLix_ChessMJ other;
    // The own id comes first here, so the seats need no turning. The byte strings are named locals
    // so that they live as long as the readers over them.
    const ByteString seatBytes = I32(kChessMjOwn) + I32(1) + I32(2) + I32(3) + I32(20) + B(1) + I32(0) + I32(0) + B(9);
    const ByteString handBytes = B({1, 2, 3, 5}), pieceBytes = B(5);
    PayloadReader seats(seatBytes), hand(handBytes), piece(pieceBytes);
    other.HandleMessage(186, seats);
    other.HandleMessage(190, hand);
    other.HandleMessage(194, piece);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Act(4)}) << "taken from the pile: a win on a discard";
}

// Walks one table through a whole turn, so the order matters: every step builds on the hand, the
// fifth piece and the pile that the steps before it left.
TEST_F(ChessMjTableTest, DiscardsAreAnsweredAndTheCountdownMovesForThePlayer) {
    Seat();
    Msg(190, B({1, 2, 4, 9}));
    Msg(191, I32(kChessMjOwn));
    table.Discard(2);
    EXPECT_TRUE(sent.Drain().empty()) << "four pieces: only remembered";
    EXPECT_EQ(table.selectedPlace, 2);
    // The seat record gave 20 s a turn, so 20000 ms is exactly the limit.
    SetTickNow(TickNow() + 20000);
    table.Tick();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Act(2)}) << "time out without a fifth: draw";
    // Piece 11 completes nothing with 1, 2, 4, 9, so no claim goes out and the countdown has to
    // act. It discards the new piece itself, not the place 2 remembered earlier.
    Msg(194, B(11));
    SetTickNow(TickNow() + 20000);
    table.Tick();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 185, 9, 11})}) << "time out with a fifth: discard it";
    // The discard is final only when it comes back: that clears the fifth piece and puts 11 on the
    // pile. Even the own discard is answered with action 6.
    Msg(195, I32(kChessMjOwn) + B(11));
    EXPECT_EQ(table.seats[1].Fifth, 0);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Act(6)});

    // Another seat's discard: no win, then the winning one, which ends the message.
    Msg(190, B({1, 2, 3, 6}));
    // Piece 13 does not help 1, 2, 3, 6 and gets action 6; the 6 makes the pair and gets action 4.
    // The third record is then no longer read, so the pile holds 11, 13 and 6, three pieces.
    Msg(195, I32(10) + B(13) + I32(20) + B(6) + I32(40) + B(6));
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{Act(6), Act(4)}));
    EXPECT_EQ(table.pile.count, 3);
    // Three pieces and sixteen more count 19. The first thirteen fill places 4 to 16, the last
    // three are only counted.
    for (int i = 0; i < 16; ++i) Msg(195, I32(40) + B(14));
    EXPECT_EQ(table.pile.count, 19);
    EXPECT_EQ(table.pile.pieces[15], 14);
}

TEST_F(ChessMjTableTest, ResultListsPatternsAndTheTotal) {
    Seat();
    // The total is the base stake plus the points: 100 + 3 x 7 = 121. Kind 2 follows from the
    // discarder having a seat, even though the listed patterns include the self-drawn one.
    Msg(192, I32(10) + I32(kChessMjOwn) + B({0x41, 3}));
    EXPECT_TRUE(table.score.Visible);
    EXPECT_EQ(table.score.Kind, 2);
    EXPECT_EQ(table.score.Patterns, (std::vector<ByteString>{"将帅同国 2台", "自    摸 1台"}));
    EXPECT_EQ(table.score.Total, ByteString("总计:3台 121两"));
    Msg(192, I32(10) + I32(999) + B({0, 1}));
    EXPECT_EQ(table.score.Kind, 1) << "no discarder seat: self-drawn";
    // The score window closes itself after 15 s: the table first answers with 1, then sends its
    // leave, and asks its host to end it.
    SetTickNow(TickNow() + 15000);
    table.Tick();
    EXPECT_TRUE(table.endRequested);
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{B({152, 186, 9, 1}), B({152, 22, 5, 0})}));
}

// The hands as drawn: the own pieces face up and the others' backs in play; the revealed
// hands face up.
TEST_F(ChessMjTableTest, OwnPiecesShowAndOthersShowOnlyWhenRevealed) {
    constexpr uint16_t kPieces = 0xF800, kRightBacks = 0x07E0;
    // Each picture has a single colour, so one pixel tells which sheet was drawn: red for the
    // faces, seven by two pieces of 43 x 47, and green for the right seat's backs.
    ScopedTableArchive archive(
        {{"F_Chess", SolidTablePicture(7 * 43, 2 * 47, kPieces)}, {"F_ChessR", SolidTablePicture(45, 47, kRightBacks)}});
    ASSERT_TRUE(archive.Ok());
    // A table of its own, built once the archive is in place; the fixture's table was built before
    // it.
    TLix_ChessMJ drawn;
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    ScopedGlobal<Tqo_PlainPic*> workGlobal{WorkPic(), &work};
    auto msg = [&drawn](uint8_t sub, const ByteString& payload) {
        PayloadReader r(payload);
        drawn.HandleMessage(sub, r);
    };
    msg(186, I32(10) + I32(20) + I32(kChessMjOwn) + I32(40) + I32(20) + B(1) + I32(100) + I32(7) + B(9));
    msg(190, B({1, 2, 4, 9}));
    drawn.Draw(work, 0, 0);
    // Own place 1 at (265 + 163, 386); the right seat's place 1 at (265 + 453, 264).
    EXPECT_EQ(work.PixelAt(265 + 163, 386), kPieces);
    EXPECT_EQ(work.PixelAt(265 + 453, 264), kRightBacks);
    // Id 40 sits in seat 2, the right one. Its revealed pieces put the table into state 4, and the
    // same pixel changes from back to face.
    msg(196, I32(40) + B({3, 5, 6, 8, 0}));
    ASSERT_EQ(drawn.state, 4);
    work.SetSize(800, 600);
    drawn.Draw(work, 0, 0);
    EXPECT_EQ(work.PixelAt(265 + 453, 264), kPieces);
}


// The table as the lobby starts it (kind 55 through the scene service) with the client's
// registry, host and menu handler: its buttons take a press, click on a frame more than
// 250 ms later, and the leave and the score window's end free the table.
class ChessMjHostedTest : public ::testing::Test {
protected:
    ChessMjHostedTest() {
        client.Context().messageLog.Set(&log);
        role.SetCharacterId(kChessMjOwn);
        scene.SceneMode = 1;
        work.SetSize(800, 600);
        clock.SetMs(200000);
        // The manual clock and the game tick are set to the same time and advance together in
        // Frames, so parts that read either one agree.
        SetTickNow(ElapsedMs());
    }
    ~ChessMjHostedTest() override {
        // The game is ended while the role, handler and scene globals still stand, because the
        // members are destroyed only after this body.
        if (scene.RunningSmallGame()) scene.CancelSmallGame();
    }
    void Start() {
        SceneService::TableGameSetup setup;
        setup.table = 9;
        setup.seatIds = {10, 20, kChessMjOwn, 40};
        client.Context().Scene().StartSmallGame(55, setup);
        ASSERT_NE(Table(), nullptr);
        Msg(B(186) + I32(10) + I32(20) + I32(kChessMjOwn) + I32(40) + I32(20) + B(1) + I32(100) + I32(7) + B(9));
    }
    // Fetched anew on each use, since a frame or a message can free the table; a null result means
    // that no such game is running.
    TLix_ChessMJ* Table() { return dynamic_cast<TLix_ChessMJ*>(scene.RunningSmallGame()); }
    void Msg(const ByteString& payload) { client.Context().Messages().Dispatch(client.Context(), 184, payload); }
    // One main-loop tick: the clock, the host's step, the frame (whose drawing finds the
    // element under the mouse afresh).
    void Frames(int n, uint64_t ms = 100) {
        for (int i = 0; i < n && scene.RunningSmallGame(); ++i) {
            clock.AdvanceMs(ms);
            SetTickNow(ElapsedMs());
            // The step may end the game, so the scene is asked again before drawing. The hover is
            // cleared in between, because the drawing sets it afresh for the frame.
            scene.UpdateSmallGame();
            handler.BeginFrameHover();
            if (scene.RunningSmallGame()) scene.DrawSmallGame(work);
        }
    }
    // A press at (x, y) as the player makes it: the mouse rests there for a frame first.
    void Press(int32_t x, int32_t y) {
        handler.MouseX = x, handler.MouseY = y;
        // This frame's 100 ms pass before the button goes down, so they do not count towards the
        // click delay.
        Frames(1);
        scene.SmallGameMouseDown(0, 0, x, y);
    }
    ByteString Act(uint8_t action) { return B({152, 184, 9, action}); }

    TestClient client;
    NoteRecorder log;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    SentCapture sent;
    Tqo_PlainPic work;
};

TEST_F(ChessMjHostedTest, TheTakeButtonClicksAFrameLaterAndAHandPlaceDiscards) {
    Start();
    Msg(B({190, 1, 2, 4, 9}));
    Msg(B(191) + I32(kChessMjOwn));
    // Take at (265 + 162, 438), 70 x 34.
    Press(265 + 170, 450);
    EXPECT_TRUE(sent.Drain().empty()) << "a push button clicks only after 250 ms";
    // Two frames make 200 ms, below the 250; the third makes 300 and releases the click.
    Frames(2);
    EXPECT_TRUE(sent.Drain().empty());
    Frames(1);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Act(1)});
    Frames(5);
    EXPECT_TRUE(sent.Drain().empty()) << "one click per press";
    Msg(B({194, 11}));
    // The own hand place 2 at (265 + 83 + 80 + 45, 383 + 3).
    Press(265 + 83 + 80 + 45 + 10, 383 + 20);
    // No frame has run since the press, so a hand piece is discarded at once, unlike a button's
    // click. Place 2 of 1, 2, 4, 9 holds piece 2.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 185, 9, 2})});
}

TEST_F(ChessMjHostedTest, LeavingThroughTheConfirmationEndsTheTable) {
    Start();
    // Leave at (265 + 332, 438): the box and its note; no answers the box away.
    Press(265 + 340, 450);
    Frames(3);
    ASSERT_TRUE(Table()->confirm.Visible);
    EXPECT_EQ(log.notes.back(), ByteString("现在离开会损失一底筹码，选择离开则扣除一底筹码"));
    Press(265 + 280, 240);
    Frames(3);
    EXPECT_FALSE(Table()->confirm.Visible);
    EXPECT_TRUE(sent.Drain().empty());
    // Opening the box a second time shows that the refusal left the table and its leave button
    // usable.
    Press(265 + 340, 450);
    Frames(3);
    // Yes at (265 + 189, 230).
    Press(265 + 195, 240);
    Frames(3);
    EXPECT_EQ(Table(), nullptr);
    // The table's leave, then what the host's end of a game sends.
    const auto out = sent.Drain();
    ASSERT_GE(out.size(), 2u);
    // Only the first two messages are compared, since the host adds its own after them. The table
    // must not be touched any more by now.
    EXPECT_EQ(std::vector<ByteString>(out.begin(), out.begin() + 2), (std::vector<ByteString>{Act(3), B({152, 22, 5, 0})}));
    EXPECT_EQ(scene.SceneMode, 1);
}

TEST_F(ChessMjHostedTest, TheScoreWindowPlaysAgainOrEndsTheTable) {
    Start();
    Msg(B(192) + I32(10) + I32(kChessMjOwn) + B({0x41, 3}));
    ASSERT_TRUE(Table()->score.Visible);
    ASSERT_EQ(Table()->score.Lines.size(), 2u) << "the winner's and the discarder's names";
    // Again at (265 + 82 + 100, 108 + 225).
    Press(265 + 82 + 110, 108 + 235);
    Frames(3);
    // The last byte tells the answers apart: 2 plays again, 1 ends the table.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 186, 9, 2})});
    EXPECT_FALSE(Table()->score.Visible);
    EXPECT_EQ(Table()->state, 5);
    // The next result's window ends the table by itself after 15 s.
    Msg(B(192) + I32(10) + I32(999) + B({0, 1}));
    handler.MouseX = 0, handler.MouseY = 0;
    // 140 frames are 14 s, still within the window's 15; the next twenty pass it. The mouse is
    // moved away first so that it rests on no button.
    Frames(140);
    EXPECT_NE(Table(), nullptr);
    EXPECT_TRUE(sent.Drain().empty());
    Frames(20);
    EXPECT_EQ(Table(), nullptr);
    const auto out = sent.Drain();
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(std::vector<ByteString>(out.begin(), out.begin() + 2),
              (std::vector<ByteString>{B({152, 186, 9, 1}), B({152, 22, 5, 0})}));
}


TEST_F(ChessMjHostedTest, EmotesGoOutFromThePanelAndOthersPlayInTheirSeatsBubble) {
    Start();
    // Emote button 7 (second row, third) at (265 + 416 + 3 + 50, 419 + 4 + 25), 20 x 20.
    Press(265 + 416 + 3 + 50 + 5, 419 + 4 + 25 + 5);
    Frames(3);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 187, 9, 7})});
    // Both indexes start at 0: the first is the seat less one, the second the emote less one.
    // Emote 7 of the own seat is therefore [0][6].
    TLix_Feeling& panel = *Table()->feeling;
    EXPECT_TRUE(panel.Animations[0][6]->Running) << "the own bubble plays it too";
    // Seat 2 (id 40) sends emote 2; a record of the own id ends the message.
    Msg(B(197) + I32(40) + B(2) + I32(kChessMjOwn) + B(1) + I32(10) + B(3));
    EXPECT_TRUE(panel.Animations[1][1]->Running);
    EXPECT_FALSE(panel.Animations[0][0]->Running);
    EXPECT_FALSE(panel.Animations[2][2]->Running);
}


TEST_F(ChessMjHostedTest, TheShuffleShowsFiveFramesThenTheWallIsDealtAndAskedForOnce) {
    Start();
    Msg(B(187));
    ASSERT_EQ(Table()->state, 1);
    // Frames 0 to 4 at more than 150 ms each: the fifth step ends it.
    Frames(4, 160);
    EXPECT_EQ(Table()->state, 1);
    Msg(B(187));
    // A restart would have put the counter back to 0, and the one frame below could not finish the
    // shuffle.
    EXPECT_EQ(Table()->shuffleAni->FrameCounter, 4) << "a running shuffle is not started again";
    Frames(1, 160);
    ASSERT_EQ(Table()->state, 2);
    EXPECT_EQ(Table()->wallCount, 32);
    // Seventeen steps would do; the surplus frames show that the request is not repeated.
    Frames(40, 160);
    EXPECT_EQ(Table()->state, 3);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 183, 9})});
}

TEST_F(ChessMjHostedTest, TheResultMarksAndTheTurnArrowPlayUntilTheNextDeal) {
    Start();
    Msg(B(191) + I32(10));
    EXPECT_TRUE(Table()->arrowAnis[3]->Running);
    Msg(B(191) + I32(40));
    EXPECT_FALSE(Table()->arrowAnis[3]->Running);
    EXPECT_TRUE(Table()->arrowAnis[2]->Running);
    Msg(B(192) + I32(10) + I32(kChessMjOwn) + B({0, 1}));
    // Five seconds keep the marks under observation without reaching the 15 s at which the score
    // window would end the table.
    Frames(50);
    EXPECT_TRUE(Table()->winAni->Running);
    EXPECT_TRUE(Table()->gunAni->Running);
    EXPECT_EQ(Table()->winAni->X, 265 + 381 - 155) << "seat 3's head and its offset";
    Msg(B(187));
    EXPECT_FALSE(Table()->winAni->Running);
    EXPECT_FALSE(Table()->gunAni->Running);
    EXPECT_FALSE(Table()->arrowAnis[2]->Running);
}


TEST_F(ChessMjHostedTest, ANoticeToLeaveEndsTheTableAndThenTellsTheLobby) {
    Start();
    // The own id with 4 is the order to leave. It frees the table while the message is being
    // handled, so the table is already gone when the call returns.
    Msg(B(193) + I32(40) + B(2) + I32(kChessMjOwn) + B(4) + I32(10) + B(2));
    EXPECT_EQ(Table(), nullptr);
    const auto out = sent.Drain();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), B({152, 22, 5, 0})) << "the leave follows the game's end";
    EXPECT_EQ(std::count(out.begin(), out.end(), B({152, 22, 5, 0})), 1);
    // With no table the table's messages are dropped.
    Msg(B(193) + I32(kChessMjOwn) + B(4));
    EXPECT_TRUE(sent.Drain().empty());
}

}  // namespace
}  // namespace qc::test
