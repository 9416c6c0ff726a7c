// Code 169's team tournament, hero roles and team contest: the tournament window's lines
// and their drop without it, the selection window, slots and table updates, the full
// table, the own figure and the display figures of a hero-role battle, the prize list's cap, a team list cut short and the range errors.
#include "handlers/tournament_handlers.h"

#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "core/king_contest.h"
#include "core/server_stored_values.h"
#include "features/events/king_contest_windows.h"
#include "scene/scene_npc_services.h"
#include "world/qo_role.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "base/globals.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

// A service window of the scene's table that records its calls.
struct TourneyWindowProbe {
    explicit TourneyWindowProbe(std::string n, bool exists) : name(std::move(n)), present(exists) {
        NpcWindows().Register(name, {[this] { return present; }, [this](const NpcWindowCall& c) { calls.push_back(c); }});
    }
    ~TourneyWindowProbe() { NpcWindows().Unregister(name); }
    std::string name;
    bool present;
    std::vector<NpcWindowCall> calls;
};

// A double as the 8 bytes the server sends.
ByteString TourneyDouble(double d) {
    int64_t bits = 0;
    std::memcpy(&bits, &d, sizeof d);
    ByteString out;
    for (int i = 0; i < 8; ++i) out += static_cast<char>(static_cast<uint64_t>(bits) >> (8 * i) & 0xFF);
    return out;
}

class TournamentTest : public ::testing::Test {
protected:
    TournamentTest() { Reset(); }
    ~TournamentTest() override { Reset(); }
    static void Reset() {
        Tournament() = TournamentState{};
        KingContest() = KingContestTables{};
        StoredValues() = ServerStoredValues{};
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
    TourneyWindowProbe selection("Tuvo_SelectNpcRole", false);
    // One named member opens the selection in its single-member mode.
    Send(21, I32(7) + B(3) + I32(0) + B(0));
    ASSERT_EQ(selection.calls.size(), 1u);
    EXPECT_EQ(selection.calls[0].operation, "ShowSelection");
    ASSERT_EQ(selection.calls[0].values.size(), 21u);
    EXPECT_EQ(selection.calls[0].values[0], 1);
    EXPECT_EQ(selection.calls[0].values[1], 7);
    EXPECT_EQ(selection.calls[0].values[2], 3);
    // While the window exists the slots change and the window is only told the new slots.
    selection.present = true;
    Send(21, I32(7) + B(3) + I32(0) + B(0) + I32(9) + B(5));
    ASSERT_EQ(selection.calls.size(), 2u);
    EXPECT_EQ(selection.calls[1].operation, "Slots");
    EXPECT_EQ(selection.calls[1].values[4], 9);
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
    // The own figure changes only while the own id is in the table.
    Tqo_Role role;
    role.CharacterId = 100;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Send(38, U16(12));
    EXPECT_EQ(StoredValues().RoleFigureWord, 12);
    role.CharacterId = 101;
    Send(38, U16(13));
    EXPECT_EQ(StoredValues().RoleFigureWord, 12);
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

TEST_F(TournamentTest, AHeroRoleBattleGivesThePlayersDisplayEntriesTheOwnFigure) {
    ScopedGlobal<TJq*> jq{Jq(), nullptr};
    client_.Context().Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->EnterFightMode();
    TJq_Fight* f = client_.Context().Battle().FightRecord();
    ASSERT_NE(f, nullptr);
    f->ActiveSlots = 3;
    f->Display(0).FighterId = 100;
    f->Display(2).FighterId = 100;
    f->Display(3).FighterId = 100;  // beyond the entries in use
    f->Display(1).FighterId = 200;
    StoredValues().RoleFigureWord = 0x1234;
    struct Case {
        int kind;
        int16_t figure;  // of entries 0 and 2 after the record
    };
    for (const Case c : {Case{5, 0}, Case{13, 0x1234}}) {
        f->FightKind = static_cast<uint8_t>(c.kind);
        Send(37, I32(100) + B({1, 0, 0}));
        EXPECT_EQ(f->Display(0).FigureCode, c.figure) << c.kind;
        EXPECT_EQ(f->Display(2).FigureCode, c.figure) << c.kind;
    }
    EXPECT_EQ(f->Display(1).FigureCode, 0);
    EXPECT_EQ(f->Display(3).FigureCode, 0);
    // A record dropped from a full table leaves the entries as they are.
    for (std::size_t i = 0; i < Tournament().Roles.size(); ++i)
        Tournament().Roles[i].PlayerId = static_cast<int32_t>(i + 1000);
    Send(37, I32(200) + B({1, 0, 0}));
    EXPECT_EQ(f->Display(1).FigureCode, 0);
    client_.Context().Battle().FreeBattle();
}

TEST_F(TournamentTest, TournamentWindowLines) {
    TourneyWindowProbe race("Tuvo_NpcRaceForm", false);
    const ByteString team = B(3) + "Red";
    const ByteString members = B(2) + "Al" + B(2) + "Bo";
    // Without the window the answer is dropped.
    Send(14, team + members);
    EXPECT_TRUE(race.calls.empty());
    race.present = true;
    struct Case {
        uint8_t sub;
        ByteString rest;
        std::vector<ByteString> lines;
    };
    const std::vector<Case> cases = {
        {14, team + TourneyDouble(0) + members, {"个人预定赛程", "比赛队伍Red", "已无赛程", "队员: Al", "队员: Bo"}},
        {15, team + TourneyDouble(36526.5) + B(2) + "Al",
         {"其他玩家赛程", "比赛队伍Red", "预计比赛时间", "  2000/1/1 12:00:00", " ", "队员: Al"}},
        {14, team, {"个人预定赛程", "比赛队伍Red"}},
        {16, members, {"前八强名单", "  Al", "  Bo"}},
        {17, team + B({3, 1}), {"比赛成绩", "队伍名称Red", "初赛", "  3 胜 1 负"}},
        {17, team + B({3, 1, 2, 0}), {"比赛成绩", "队伍名称Red", "初赛", "  3 胜 1 负", "决赛", "  2 胜 0 负"}},
        {18, members, {"团队的成员", "队员: Al", "队员: Bo"}},
        {19, B(2) + "Al", {"队伍名称", "队员: Al"}},
        {20, U16(5) + U16(2), {"已经办 5几届", "  第2几届"}},
        {20, U16(5) + U16(2) + B(2) + "Al", {"已经办 5几届", "  第2几届", "前八强名单", "队员: Al"}},
    };
    for (const Case& c : cases) {
        race.calls.clear();
        Send(c.sub, c.rest);
        ASSERT_EQ(race.calls.size(), 1u) << int(c.sub);
        EXPECT_EQ(race.calls[0].lines, c.lines) << int(c.sub);
    }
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
