// Code 169's hero roles and team contest: slots and table updates, the full table, the
// prize list's cap, a team list cut short and the range errors.
#include "handlers/tournament_handlers.h"

#include "core/king_contest.h"
#include "features/events/king_contest_windows.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

class TournamentTest : public ::testing::Test {
protected:
    TournamentTest() { Reset(); }
    ~TournamentTest() override { Reset(); }
    static void Reset() {
        Tournament() = TournamentState{};
        KingContest() = KingContestTables{};
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B(sub) + rest);
    }
    uint64_t Dropped() { return client_.Context().Messages().DroppedRecords(); }
    static ByteString Team(const ByteString& name) {
        ByteString rec = B(static_cast<uint8_t>(name.size())) + name;
        rec.resize(179, '\0');
        return rec;
    }

    TestClient client_;
};

TEST_F(TournamentTest, HeroRoleSlotsAndTable) {
    TournamentState& s = Tournament();
    s.SelectionOpen = true;
    Send(21, I32(7) + B(3) + I32(0) + B(0) + I32(9) + B(5));
    EXPECT_EQ(s.Slots[0].MemberId, 7);
    EXPECT_EQ(s.Slots[2].Hero, 5);
    // An id no slot holds changes nothing; a held one takes the new hero.
    Send(22, I32(8) + B(1) + I32(9) + B(6));
    EXPECT_EQ(s.Slots[0].Hero, 3);
    EXPECT_EQ(s.Slots[2].Hero, 6);
    // A known id is updated in place (kind 41 arrives as 22 first).
    Send(37, I32(100) + B({41, 1, 2}) + I32(100) + B({5, 3, 4}));
    EXPECT_EQ(s.Roles[0].Kind, 5);
    EXPECT_EQ(s.Roles[1].PlayerId, 0);
    for (std::size_t i = 0; i < s.Roles.size(); ++i) s.Roles[i].PlayerId = static_cast<int32_t>(i + 1);
    Send(37, I32(500) + B({1, 0, 0}));
    for (const HeroRoleEntry& e : s.Roles) EXPECT_NE(e.PlayerId, 500);
    // Hero 37 and an eleventh slot record are range errors.
    const uint64_t dropped = Dropped();
    Send(23, B(37));
    ByteString eleven;
    for (int i = 0; i < 11; ++i) eleven += I32(1) + B(1);
    Send(24, B(0) + eleven);
    EXPECT_EQ(Dropped(), dropped + 2);
}

TEST_F(TournamentTest, TeamListAndPrizes) {
    KingContestTables& s = KingContest();
    ByteString teams;
    for (int i = 0; i < 19; ++i) teams += Team("T" + std::to_string(i));
    const uint64_t dropped = Dropped();
    Send(170, teams);  // cut before team 20: the teams read stay
    EXPECT_EQ(Dropped(), dropped + 1);
    EXPECT_EQ(s.Teams[18].TeamPassword, ByteString("T18"));
    EXPECT_EQ(KingForm(), nullptr);
    Send(170, teams + Team("T19"));
    ASSERT_NE(KingForm(), nullptr);
    EXPECT_TRUE(KingForm()->Visible);
    Send(171, B(2) + Team("Two"));
    EXPECT_EQ(s.Teams[1].TeamPassword, ByteString("Two"));
    Send(172, B(2));
    EXPECT_TRUE(s.Teams[1].TeamPassword.empty());

    ByteString prizes;
    for (int i = 0; i < 650; ++i) prizes += U16(static_cast<uint16_t>(i + 1)) + U16(1);
    Send(175, prizes);
    EXPECT_EQ(s.Prizes.size(), 599u);
    EXPECT_EQ(s.PrizeRecords, 650);
    // The prize box opens on the list and closes on the close message.
    ASSERT_NE(KingBox(), nullptr);
    EXPECT_EQ(KingBox()->EntryCount, 599);
    Send(176, "");
    EXPECT_EQ(KingBox(), nullptr);
    KingForm()->Close();
}

}  // namespace
}  // namespace qc::test
