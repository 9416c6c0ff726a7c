// The card table's play: seats turned to the own one, the deal's start seat, the own
// plays checked before they are sent, the turn timeout's card or pass, the answers to
// announced plays and the leave note.
#include <gtest/gtest.h>

#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/tables/lix_poker.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "table_archive_fixture.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kPokerOwn = 31;
// Rank 1-13, suit 1 clubs .. 4 spades.
constexpr uint8_t PokerCard(int rank, int suit) { return static_cast<uint8_t>(rank + 13 * (suit - 1)); }

class PokerTableTest : public ::testing::Test {
protected:
    PokerTableTest() {
        context.messageLog.Set(&log);
        role.SetCharacterId(kPokerOwn);
        SetTickNow(8000);
    }
    ~PokerTableTest() override { ClearTickNow(); }
    void Msg(uint8_t sub, const ByteString& payload) {
        PayloadReader r(payload);
        table.HandleMessage(sub, r);
    }
    // Seats a, b, own, d (11, 12, own, 14); 30 s a turn, stake 100, table 4.
    void Seat() { Msg(199, I32(11) + I32(12) + I32(kPokerOwn) + I32(14) + I32(30) + B(1) + I32(100) + B(4)); }
    // Dealt: the flipped card, then 13 cards with the three of clubs.
    void Deal() {
        Msg(202, B({PokerCard(12, 2), PokerCard(2, 1), PokerCard(5, 2), PokerCard(3, 1), PokerCard(5, 4),
                    PokerCard(9, 1), PokerCard(9, 3), PokerCard(1, 1), PokerCard(13, 2), PokerCard(7, 1),
                    PokerCard(8, 1), PokerCard(10, 1), PokerCard(11, 1), PokerCard(12, 1)}));
    }
    int SlotOf(uint8_t card) const {
        for (int i = 0; i < 13; ++i)
            if (table.seats[1].Cards[static_cast<size_t>(i)] == card) return i;
        return -1;
    }
    void Select(uint8_t card) { table.seats[1].Selected[static_cast<size_t>(SlotOf(card))] = true; }

    ClientContext context;
    ScopedContext scope{context};
    NoteRecorder log;
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    TLix_Poker table;
};

TEST_F(PokerTableTest, SeatingAndDealTurnToTheOwnSeatAndTheFlippedCard) {
    Seat();
    EXPECT_EQ(table.seats[1].Id, kPokerOwn);
    EXPECT_EQ(table.seats[2].Id, 14);
    EXPECT_EQ(table.seats[3].Id, 11);
    EXPECT_EQ(table.seats[4].Id, 12);
    Deal();
    EXPECT_EQ(table.startSeat, 4) << "a flipped queen from seat 1";
    EXPECT_EQ(table.seats[1].Cards[0], PokerCard(1, 1)) << "sorted by plain rank, aces first";
    EXPECT_EQ(table.state, 5);
    SetTickNow(TickNow() + 3001);
    table.Step();
    EXPECT_EQ(table.state, 2);
    for (int i = 0; i < 60; ++i) table.Step();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 189, 4, 2})}) << "once a deal";
}

TEST_F(PokerTableTest, OwnPlaysAreCheckedAndAnnouncedPlaysAnswered) {
    Seat();
    Deal();
    Msg(200, B(2));
    Msg(203, I32(kPokerOwn));
    EXPECT_TRUE(table.ownTurn);
    Select(PokerCard(5, 2));
    Select(PokerCard(5, 4));
    Select(PokerCard(9, 1));
    table.PlaySelected();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"要先出梅花3"});
    EXPECT_FALSE(table.seats[1].Selected[static_cast<size_t>(SlotOf(PokerCard(5, 2)))]) << "a refusal clears the selection";
    Select(PokerCard(3, 1));
    table.PlaySelected();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 190, 4, 1, 1, PokerCard(3, 1)})});

    // The server announces it: the card leaves the hand, later selections stay in their slots.
    const size_t selectedSlot = static_cast<size_t>(SlotOf(PokerCard(13, 2)));
    table.seats[1].Selected[selectedSlot] = true;
    Msg(205, I32(kPokerOwn) + B({1, 0, 1, 1, PokerCard(3, 1)}));
    EXPECT_EQ(SlotOf(PokerCard(3, 1)), -1);
    EXPECT_EQ(table.seats[1].InHand, 12);
    EXPECT_TRUE(table.seats[1].Selected[selectedSlot]);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 190, 4, 4})});
    table.UndoSelection();

    // Another seat's pair of twos; a single does not beat it, a lower pair neither.
    Msg(205, I32(14) + B({2, 0, 13, 4, PokerCard(2, 2), PokerCard(2, 4)}));
    Msg(205, I32(11) + B(7) + B({0, 0, 0}));
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{B({152, 190, 4, 4}), B({152, 190, 4, 4})}));
    Msg(203, I32(kPokerOwn));
    Select(PokerCard(9, 1));
    Select(PokerCard(9, 3));
    table.PlaySelected();
    EXPECT_TRUE(sent.Drain().empty()) << "a pair of nines under the twos: refused silently";
    table.UndoSelection();
    // The own turn timing out while another leads: a pass.
    SetTickNow(TickNow() + 30000);
    table.Step();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 190, 4, 2})});

    // Everybody passed on the own play: anything may lead, and the timeout plays the lowest.
    Msg(205, I32(kPokerOwn) + B({2, 0, 7, 3, PokerCard(9, 1), PokerCard(9, 3)}));
    sent.Clear();
    Msg(203, I32(kPokerOwn));
    EXPECT_EQ(table.tableKind, 0);
    SetTickNow(TickNow() + 30000);
    table.Step();
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 190, 4, 1, 1, PokerCard(5, 2)})});
}

TEST_F(PokerTableTest, TheLastOwnCardIsAnsweredAndLeavingNamesTheLoss) {
    Seat();
    Msg(202, B({PokerCard(1, 1), PokerCard(4, 2)}));
    Msg(200, B(2));
    Msg(205, I32(kPokerOwn) + B({1, 0, 2, 2, PokerCard(4, 2)}));
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{B({152, 190, 4, 5})});
    table.AskLeave();
    EXPECT_EQ(log.notes, std::vector<ByteString>{"现在离开会损失1300两"});
    table.ConfirmLeave();
    EXPECT_TRUE(table.endRequested);
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{B({152, 190, 4, 3}), B({152, 22, 5, 0})}));
    EXPECT_EQ(PokerMarkCount(8), 3);
    EXPECT_EQ(PokerMarkCount(1), 0);
}

// The side seats' card backs: while dealing the right seat shows "F_porkL" and the left
// "F_porkR"; in play the other way round. The own hand shows its faces.
TEST_F(PokerTableTest, TheSideSeatsShowTheirBacksTheOtherWayRoundInPlay) {
    constexpr uint16_t kLeftBack = 0xF800, kRightBack = 0x07E0, kFaces = 0x001F;
    ScopedTableArchive archive({{"F_porkL", SolidTablePicture(4, 4, kLeftBack)},
                                {"F_porkR", SolidTablePicture(4, 4, kRightBack)},
                                {"F_poker", SolidTablePicture(13 * 68, 4 * 90, kFaces)}});
    ASSERT_TRUE(archive.Ok());
    TLix_Poker drawn;
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    ScopedGlobal<Tqo_PlainPic*> workGlobal{WorkPic(), &work};
    auto msg = [&drawn](uint8_t sub, const ByteString& payload) {
        PayloadReader r(payload);
        drawn.HandleMessage(sub, r);
    };
    msg(199, I32(11) + I32(12) + I32(kPokerOwn) + I32(14) + I32(30) + B(1) + I32(100) + B(4));
    msg(202, B({PokerCard(12, 2), PokerCard(2, 1), PokerCard(5, 2), PokerCard(3, 1), PokerCard(5, 4), PokerCard(9, 1),
                PokerCard(9, 3), PokerCard(1, 1), PokerCard(13, 2), PokerCard(7, 1), PokerCard(8, 1),
                PokerCard(10, 1), PokerCard(11, 1), PokerCard(12, 1)}));
    SetTickNow(TickNow() + 3001);
    drawn.Step();
    ASSERT_EQ(drawn.state, 2);
    // Seat 4 gets the first card (a flipped queen), then 1, 2 and 3: slot 1 of the right
    // seat (2) is at (265 + 439, 252), of the left seat (4) at (265 + 9, 139).
    for (int i = 0; i < 4; ++i) drawn.Step();
    work.SetSize(800, 600);
    drawn.Draw(work, 0, 0);
    EXPECT_EQ(work.PixelAt(265 + 439, 252), kLeftBack);
    EXPECT_EQ(work.PixelAt(265 + 9, 139), kRightBack);
    msg(200, B(2));
    work.SetSize(800, 600);
    drawn.Draw(work, 0, 0);
    EXPECT_EQ(work.PixelAt(265 + 439, 252), kRightBack);
    EXPECT_EQ(work.PixelAt(265 + 9, 139), kLeftBack);
    // Own slot 1 at (265 + 83 + 75, 350); a selected card sits 10 pixels higher.
    EXPECT_EQ(work.PixelAt(265 + 158, 350), kFaces);
    drawn.seats[1].Selected[0] = true;
    work.SetSize(800, 600);
    drawn.Draw(work, 0, 0);
    EXPECT_EQ(work.PixelAt(265 + 158, 345), kFaces);
    EXPECT_NE(work.PixelAt(265 + 158, 438), kFaces);
}

}  // namespace
}  // namespace qc::test
