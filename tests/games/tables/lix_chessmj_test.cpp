// The chess-mahjong table's play: the seats turned to the own one, the dealing and its
// request, the win claimed without a click, the discards answered, the countdown's move,
// the pile past its 16 places and the result's total.
#include <gtest/gtest.h>

#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/tables/lix_chessmj.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "table_archive_fixture.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kChessMjOwn = 30;

class ChessMjTableTest : public ::testing::Test {
protected:
    ChessMjTableTest() {
        context.messageLog.Set(&log);
        role.SetCharacterId(kChessMjOwn);
        SetTickNow(5000);
    }
    ~ChessMjTableTest() override { ClearTickNow(); }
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
    const std::vector<std::pair<int, int>> figures{{2, 2}, {12, 11}, {130, 7}, {140, 16}, {200, 200}};
    for (const auto& [figure, portrait] : figures) EXPECT_EQ(ChessMjPortrait(figure), portrait) << figure;
}

TEST_F(ChessMjTableTest, DealingShrinksTheWallAndAsksOnce) {
    Seat();
    Msg(187, "");
    EXPECT_EQ(table.state, 1);
    SetTickNow(TickNow() + 900);
    table.Tick();
    EXPECT_EQ(table.state, 2);
    EXPECT_EQ(table.wallCount, 32);
    int steps = 0;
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
    Msg(193, I32(kChessMjOwn) + B(2));
    Msg(194, B(5));
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Act(5)}) << "drawn from the wall: self-drawn";

    TLix_ChessMJ other;
    const ByteString seatBytes = I32(kChessMjOwn) + I32(1) + I32(2) + I32(3) + I32(20) + B(1) + I32(0) + I32(0) + B(9);
    const ByteString handBytes = B({1, 2, 3, 5}), pieceBytes = B(5);
    PayloadReader seats(seatBytes), hand(handBytes), piece(pieceBytes);
    other.HandleMessage(186, seats);
    other.HandleMessage(190, hand);
    other.HandleMessage(194, piece);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Act(4)}) << "taken from the pile: a win on a discard";
}

TEST_F(ChessMjTableTest, DiscardsAreAnsweredAndTheCountdownMovesForThePlayer) {
    Seat();
    Msg(190, B({1, 2, 4, 9}));
    Msg(191, I32(kChessMjOwn));
    table.Discard(2);
    EXPECT_TRUE(sent.Drain().empty()) << "four pieces: only remembered";
    EXPECT_EQ(table.selectedPlace, 2);
    SetTickNow(TickNow() + 20000);
    table.Tick();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Act(2)}) << "time out without a fifth: draw";
    Msg(194, B(11));
    SetTickNow(TickNow() + 20000);
    table.Tick();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 185, 9, 11})}) << "time out with a fifth: discard it";
    Msg(195, I32(kChessMjOwn) + B(11));
    EXPECT_EQ(table.seats[1].Fifth, 0);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{Act(6)});

    // Another seat's discard: no win, then the winning one, which ends the message.
    Msg(190, B({1, 2, 3, 6}));
    Msg(195, I32(10) + B(13) + I32(20) + B(6) + I32(40) + B(6));
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{Act(6), Act(4)}));
    EXPECT_EQ(table.pile.count, 3);
    for (int i = 0; i < 16; ++i) Msg(195, I32(40) + B(14));
    EXPECT_EQ(table.pile.count, 19);
    EXPECT_EQ(table.pile.pieces[15], 14);
}

TEST_F(ChessMjTableTest, ResultListsPatternsAndTheTotal) {
    Seat();
    Msg(192, I32(10) + I32(kChessMjOwn) + B({0x41, 3}));
    EXPECT_TRUE(table.score.Visible);
    EXPECT_EQ(table.score.Kind, 2);
    EXPECT_EQ(table.score.Patterns, (std::vector<ByteString>{"将帅同国 2台", "自    摸 1台"}));
    EXPECT_EQ(table.score.Total, ByteString("总计:3台 121两"));
    Msg(192, I32(10) + I32(999) + B({0, 1}));
    EXPECT_EQ(table.score.Kind, 1) << "no discarder seat: self-drawn";
    SetTickNow(TickNow() + 15000);
    table.Tick();
    EXPECT_TRUE(table.endRequested);
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{B({152, 186, 9, 1}), B({152, 22, 5, 0})}));
}

// The hands as drawn: the own pieces face up and the others' backs in play; the revealed
// hands face up.
TEST_F(ChessMjTableTest, OwnPiecesShowAndOthersShowOnlyWhenRevealed) {
    constexpr uint16_t kPieces = 0xF800, kRightBacks = 0x07E0;
    ScopedTableArchive archive(
        {{"F_Chess", SolidTablePicture(7 * 43, 2 * 47, kPieces)}, {"F_ChessR", SolidTablePicture(45, 47, kRightBacks)}});
    ASSERT_TRUE(archive.Ok());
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
    msg(196, I32(40) + B({3, 5, 6, 8, 0}));
    ASSERT_EQ(drawn.state, 4);
    work.SetSize(800, 600);
    drawn.Draw(work, 0, 0);
    EXPECT_EQ(work.PixelAt(265 + 453, 264), kPieces);
}

}  // namespace
}  // namespace qc::test
