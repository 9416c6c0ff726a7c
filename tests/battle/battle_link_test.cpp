// The battle link: the field packers against bytes packed by hand, the receiver's frame
// (no record, change flags, the 1-based reading rules, the fighter look-up, dropped
// messages keep what came before) and the roster messages 219 to 221.
#include <gtest/gtest.h>

#include <memory>

#include "base/errors.h"
#include "base/globals.h"
#include "core/hero_roles.h"
#include "battle/link/battle_packers.h"
#include "battle/link/battle_receiver.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_result.h"
#include "battle/battle_fixture.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "scene/qo_scenectrl.h"
#include "support/sent_capture.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

ByteString LinkBytes(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

TEST(BattlePackers, AgainstHandPackedBytes) {
    struct Case {
        ByteString in;
        int32_t int32;
        uint16_t int16;
    };
    const Case cases[] = {
        {LinkBytes({0xFF, 0xFF, 0xFF, 0xFF}), -1, 0xFFFF},
        {LinkBytes({0x01, 0x00, 0x00, 0x80}), -2147483647, 1},
        {LinkBytes({0x34, 0x12, 0x99}), 0, 0x1234},
        {LinkBytes({0x34}), 0, 0},
        {ByteString(), 0, 0},
        {LinkBytes({0x78, 0x56, 0x34, 0x12, 0xAA}), 0x12345678, 0x5678},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fightlink::UnpackInt32(c.in), c.int32) << c.in.size();
        EXPECT_EQ(fightlink::UnpackInt16(c.in), c.int16) << c.in.size();
    }
    EXPECT_EQ(fightlink::PackInt16(static_cast<uint16_t>(-1)), LinkBytes({0xFF, 0xFF}));
    EXPECT_EQ(fightlink::PackInt32(1), LinkBytes({1, 0, 0, 0}));
    EXPECT_EQ(fightlink::PackInt32(-2147483647), LinkBytes({1, 0, 0, 0x80}));
    EXPECT_EQ(fightlink::PackBool(2), LinkBytes({1}));
    EXPECT_EQ(fightlink::PackBool(0), LinkBytes({0}));
    EXPECT_TRUE(fightlink::UnpackBool(LinkBytes({1, 0})));
    EXPECT_FALSE(fightlink::UnpackBool(LinkBytes({2})));
    EXPECT_THROW(fightlink::UnpackBool(ByteString()), RangeError);
}

TEST(BattlePayload, PositionsFromOneShortFieldsReadZeroBytesRaise) {
    const ByteString p = LinkBytes({9, 1, 0, 0, 0, 7});
    const FightPayload r(p);
    EXPECT_EQ(r.Byte(1), 9);
    EXPECT_EQ(r.Int32(2), 1);
    EXPECT_EQ(r.Int32(3), 0x07000000);
    EXPECT_EQ(r.Int32(4), 0);  // 4 bytes from position 4 are not there
    EXPECT_EQ(r.UInt16(5), 0x0700);
    EXPECT_EQ(r.UInt16(6), 0);
    EXPECT_EQ(r.Int32(40), 0);
    EXPECT_THROW(r.Byte(7), RangeError);
    EXPECT_THROW(r.Byte(0), RangeError);
}

TEST(BattleStatusBits, TableOfKinds) {
    struct Case {
        uint8_t kind;
        int32_t word;
        bool set;
    };
    for (const Case& c : {Case{5, 1, true}, Case{21, 1, true}, Case{1, 16, true}, Case{2, 128, true}, Case{3, 512, true},
                          Case{10, 1024, true}, Case{14, 32768, true}, Case{16, 16384, true}, Case{27, 64, true},
                          Case{15, -1, false}, Case{17, -1, false}, Case{20, -1, false}, Case{5, 2, false},
                          Case{0, -1, false}, Case{28, -1, false}})
        EXPECT_EQ(StatusKindBit(c.kind, c.word), c.set) << int(c.kind) << " " << c.word;
}

// The battle's messages go out through the sender the running client always has.
class BattleReceiverTest : public BattleFixture {
protected:
    SentCapture sent_;
};

ByteString Roster26(std::initializer_list<std::array<int32_t, 6>> entries, int32_t maxLife = -1) {
    ByteString s;
    BattlePut(s, entries.size(), 2);
    for (const auto& e : entries) {
        BattlePut(s, static_cast<uint32_t>(e[0]), 4);
        s += {static_cast<char>(e[1]), static_cast<char>(e[2]), static_cast<char>(e[3]), static_cast<char>(e[4])};
        BattlePut(s, static_cast<uint32_t>(e[5]), 4);
        BattlePut(s, 0, 2);  // map object
        BattlePut(s, 0, 2);  // status mask
        s.push_back(0);      // hidden
        BattlePut(s, 0, 4);  // owner
        s.push_back(maxLife >= 0 ? 1 : 0);
        BattlePut(s, static_cast<uint32_t>(maxLife >= 0 ? maxLife : 0), 4);
    }
    return s;
}

ByteString Roster20(std::initializer_list<std::array<int32_t, 7>> entries) {
    ByteString s;
    BattlePut(s, entries.size(), 2);
    for (const auto& e : entries) {
        BattlePut(s, static_cast<uint32_t>(e[0]), 4);
        s += {static_cast<char>(e[1]), static_cast<char>(e[2]), static_cast<char>(e[3]), static_cast<char>(e[4])};
        BattlePut(s, static_cast<uint32_t>(e[5]), 4);
        BattlePut(s, 0, 2);
        s.push_back(static_cast<char>(e[6]));  // status mask, one byte
        s.push_back(0);
        BattlePut(s, 0, 4);
    }
    return s;
}

constexpr int32_t kNpcId = 100000000 + 3 * 100000 + 1001;  // side-2 slot 3

TEST_F(BattleReceiverTest, WithoutARecordNothingChanges) {
    ASSERT_EQ(jq_.Fight(), nullptr);
    Send(220, Roster26({{kOwnId, 1, 5, 5, 0, 100}}));
    EXPECT_EQ(jq_.FightersArrived, 0);
}

TEST_F(BattleReceiverTest, ChangeFlagsAccumulateUntilTheTickConsumesThem) {
    TJq_Fight& f = Enter();
    LayoutFightGrid(f);
    Send(220, Roster26({{kOwnId, 1, 5, 5, 0, 100}}));
    EXPECT_EQ(f.FightersChanged, 1);
    // A later message that changes no fighter keeps the flags the roster set (clearing
    // them per message would lose the roster's update and result check).
    Send(253, ByteString());
    Send(218, ByteString("abc"));
    EXPECT_EQ(f.FightersChanged, 1);
    EXPECT_EQ(f.ResultCheckDue, 1);
    EXPECT_EQ(f.DisplayListDirty, 1);
    RunBattleFrame(jq_, f);
    EXPECT_EQ(f.FightersChanged, 0);
    EXPECT_EQ(f.ResultCheckDue, 0);
    EXPECT_EQ(f.DisplayListDirty, 0);
}

TEST_F(BattleReceiverTest, RosterPlacesOwnPlayersAndNpcsInBothForms) {
    for (const bool shortForm : {false, true}) {
        jq_.LeaveFightMode();
        TJq_Fight& f = Enter();
        f.MapHeight = 480;
        f.MapWidth = 800;
        LayoutFightGrid(f);
        if (shortForm)
            Send(220, Roster20({{kOwnId, 1, 5, 6, 2, 100, 0}, {777, 1, 7, 8, 0, 50, 16}, {kNpcId, 2, 9, 10, 4, 70, 1}}));
        else
            Send(220, Roster26({{kOwnId, 1, 5, 6, 2, 100}, {777, 1, 7, 8, 0, 50}, {kNpcId, 2, 9, 10, 4, 70}}, 90));
        const Human& own = f.S1(0);
        EXPECT_EQ(own.Present, 1);
        EXPECT_EQ(own.FighterId, kOwnId);
        EXPECT_EQ(own.CellY, 5);
        EXPECT_EQ(own.CellX, 6);
        EXPECT_EQ(own.Facing, 2);
        // Cell point: (column 6, row 5) on an 800 x 480 ground.
        EXPECT_EQ(own.PixelX, 304 + 48 * 6 - 48 * 5 - 81);
        EXPECT_EQ(own.PixelY, -240 + 16 * 6 + 16 * 5 - 91);
        // The own fighter is not on the occupancy counters; the others are.
        EXPECT_EQ(f.Occupancy(6, 5, 1), 0);
        const Human& player = f.S1(1);
        EXPECT_EQ(player.FighterId, 777);
        EXPECT_EQ(player.JoinOrder, 1);
        // No visible character: life 0 and an empty identity (not the own avatar's).
        EXPECT_EQ(player.Life, 0);
        EXPECT_TRUE(player.Name.empty());
        const Human& npc = f.S2(3);
        EXPECT_EQ(npc.Present, 1);
        EXPECT_EQ(npc.CharId, 1001);
        EXPECT_EQ(npc.Camp, 2);
        EXPECT_EQ(npc.Life, 70);
        EXPECT_EQ(npc.MaxLife, shortForm ? 0 : 90);
        EXPECT_EQ(f.Occupancy(10, 9, 2), 99);
        EXPECT_EQ(f.Occupancy(10, 8, 2), 1);
        EXPECT_EQ(npc.Status[5], shortForm ? 1 : 0);
        EXPECT_EQ(jq_.FightersArrived, 1);
        EXPECT_EQ(f.LocalMoved, 1);
        EXPECT_EQ(f.ActiveSlots, 2 + 4);
        EXPECT_EQ(f.MaxCamp, 2);
    }
}

// A player in view brings the display bytes of its states 21 to 27 into its fighter: 0
// and 1 are taken over the roster's mask, another value leaves the mask's state.
TEST_F(BattleReceiverTest, RosterCopiesTheStatesOfACharacterInView) {
    auto men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), men.get());
    Tqo_Man* man = men->GetMan(men->AddMan(777));
    ASSERT_NE(man, nullptr);
    man->ExtraMarks = {1, 0, 2, 0, 0, 0, 1};
    TJq_Fight& f = Enter();
    LayoutFightGrid(f);
    Send(220, Roster20({{kOwnId, 1, 5, 6, 2, 100, 0}, {777, 1, 7, 8, 0, 50, 2 | 4}}));
    const Human& player = f.S1(1);
    ASSERT_EQ(player.FighterId, 777);
    EXPECT_EQ(player.Status[21], 1);
    EXPECT_EQ(player.Status[22], 0) << "the character's 0 clears the mask's state";
    EXPECT_EQ(player.Status[23], 1) << "a value of 2 keeps the mask's state";
    EXPECT_EQ(player.Status[27], 1);
    EXPECT_EQ(player.Status[24], 0);

    // Out of view the mask alone counts.
    man->ExtraMarks = {};
    jq_.LeaveFightMode();
    TJq_Fight& g = Enter();
    LayoutFightGrid(g);
    men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> empty(ManManager(), men.get());
    Send(220, Roster20({{kOwnId, 1, 5, 6, 2, 100, 0}, {777, 1, 7, 8, 0, 50, 2}}));
    EXPECT_EQ(g.S1(1).Status[22], 1);
    EXPECT_EQ(g.S1(1).Status[21], 0);
}

// A player joining the famous-sect war takes the class of its hero-role slot (and the
// life of that class); one joining the role-play duel the class, class value and life of
// its hero-role entry.
TEST_F(BattleReceiverTest, RostersTakeTheHeroRolesOfTheSectWarAndTheDuel) {
    struct Case {
        uint8_t kind;
        int32_t costume, life, maxLife, classValue;
    } cases[] = {{11, 28, 12000, 12000, 0}, {13, 10, 0, 15000, 3}, {4, 0, 0, 0, 0}};  // 777 is not in view: life 0
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.kind});
        // Leaving a battle empties both tables: each battle's are filled before it.
        Tournament().Slots[4] = {777, 28};
        Tournament().Roles[0] = {777, 10, 3, 0};
        TJq_Fight& f = Enter(c.kind);
        f.MapHeight = 480;
        LayoutFightGrid(f);
        Send(220, Roster26({{777, 1, 7, 8, 0, 50}}));
        const Human& h = f.S1(1);
        ASSERT_EQ(h.FighterId, 777);
        EXPECT_EQ(h.CostumeIndex, c.costume);
        EXPECT_EQ(h.Life, c.life);
        EXPECT_EQ(h.MaxLife, c.maxLife);
        EXPECT_EQ(h.ClassValue, c.classValue);
        jq_.LeaveFightMode();
    }
}

// A second roster naming a listed player refreshes its slot instead of listing it twice
// (a second slot would count its footprint twice and leave the first slot stale).
TEST_F(BattleReceiverTest, ASecondRosterReusesThePlayersSlot) {
    TJq_Fight& f = Enter();
    f.MapHeight = 480;
    LayoutFightGrid(f);
    for (int i = 0; i < 2; ++i) Send(220, Roster26({{777, 1, 7, 8, 0, 50}}));
    EXPECT_EQ(f.S1(1).FighterId, 777);
    EXPECT_EQ(f.S1(2).Present, 0);
    // A side-2 entry for a slot already present changes nothing.
    Send(220, Roster26({{kNpcId, 2, 9, 10, 4, 70}}));
    Send(220, Roster26({{kNpcId, 2, 11, 12, 4, 10}}));
    EXPECT_EQ(f.S2(3).CellY, 9);
    EXPECT_EQ(f.S2(3).Life, 70);
}

TEST_F(BattleReceiverTest, MalformedRostersEndThatMessageAndKeepWhatCameBefore) {
    TJq_Fight& f = Enter();
    f.MapHeight = 480;
    LayoutFightGrid(f);
    struct Case {
        const char* what;
        ByteString payload;
        int32_t placedBefore;  // side-1 slots present after the message
    };
    ByteString cut = Roster26({{kOwnId, 1, 5, 5, 0, 100}, {777, 1, 6, 6, 0, 0}});
    cut.resize(2 + 26 + 4);
    ByteString count0 = Roster26({{kOwnId, 1, 5, 5, 0, 100}});
    count0[0] = 0;
    const Case cases[] = {
        {"cut entry", cut, 0},
        {"second entry for slot 250", Roster26({{kOwnId, 1, 5, 5, 0, 100}, {100000000 + 250 * 100000 + 1, 2, 5, 5, 0, 1}}), 1},
        {"count 0", count0, 0},
        {"slot 250", Roster26({{100000000 + 250 * 100000 + 1, 2, 5, 5, 0, 1}}), 0},
        {"row 251", Roster26({{kNpcId, 2, 251, 5, 0, 1}}), 0},
        {"short entries", Roster26({{kOwnId, 1, 5, 5, 0, 100}}).substr(0, 12), 0},
        {"empty", ByteString(), 0},
    };
    for (const Case& c : cases) {
        jq_.LeaveFightMode();
        TJq_Fight& g = Enter();
        g.MapHeight = 480;
        LayoutFightGrid(g);
        Send(220, c.payload);
        int32_t present = 0;
        for (int i = 0; i < 250; ++i) present += g.S1(i).Present + g.S2(i).Present;
        EXPECT_EQ(present, c.placedBefore) << c.what;
        EXPECT_EQ(jq_.FightersArrived, 0) << c.what;
    }
    (void)f;
}

TEST_F(BattleReceiverTest, CampRosterAndReserves) {
    TJq_Fight& f = Enter();
    // 221: camp 3 for all, 12-byte entries (16-bit status mask).
    ByteString c;
    c += {2, 3};
    BattlePut(c, 777, 4), BattlePut(c, 40, 4), BattlePut(c, 0, 2), BattlePut(c, 1024, 2);
    BattlePut(c, kNpcId, 4), BattlePut(c, 60, 4), BattlePut(c, 0, 2), BattlePut(c, 0, 2);
    Send(221, c);
    EXPECT_EQ(f.S1(1).FighterId, 777);
    EXPECT_EQ(f.S1(1).Camp, 3);
    EXPECT_EQ(f.S1(1).Status[10], 1);
    EXPECT_EQ(f.S2(3).Life, 60);
    EXPECT_EQ(f.S2(3).Camp, 3);
    EXPECT_EQ(f.MaxCamp, 3);
    // 221 again refreshes the player in its slot.
    Send(221, c);
    EXPECT_EQ(f.S1(2).Present, 0);
    // 219: reserves off the field; slot 0 may be filled when free (here it is taken).
    ByteString r;
    r.push_back(1);
    BattlePut(r, 888, 4), r.push_back(1), BattlePut(r, 30, 4), BattlePut(r, 0, 2), BattlePut(r, 0, 2);
    Send(219, r);
    EXPECT_EQ(f.S1(0).FighterId, 888);
    EXPECT_EQ(f.S1(0).Hidden, 2);
    EXPECT_EQ(f.LocalMoved, 1);
    // Count 0 is refused before any division.
    Send(219, LinkBytes({0, 1, 2, 3}));
    Send(221, LinkBytes({0, 1}));
}

// In fight kind 28 the leaders that the contest message (169/207, op 1) listed carry the
// tally when they join (219) or, for the own fighter, when the roster places it (220);
// another fighter, or another fight kind, carries none.
TEST_F(BattleReceiverTest, TheKind28LeadersCarryTheTally) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.AddMan(kOwnId);
    men.AddMan(777);
    men.AddMan(888);
    // The player list holds the characters in view; the leaders are players it knows.
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    for (const int32_t id : {kOwnId, 777, 888}) players.IndexOrAdd(id);
    for (const uint8_t kind : {28, 4}) {
        SCOPED_TRACE(int{kind});
        TJq_Fight& f = Enter(kind);
        f.MapHeight = 480;
        LayoutFightGrid(f);
        ByteString leaders{static_cast<char>(207), 1};
        BattlePut(leaders, 777, 4), BattlePut(leaders, 5, 2);
        BattlePut(leaders, kOwnId, 4), BattlePut(leaders, 4, 2);
        Send(169, leaders);
        Send(220, Roster26({{kOwnId, 1, 5, 6, 2, 100}}));
        ByteString r;
        r.push_back(2);
        BattlePut(r, 777, 4), r.push_back(1), BattlePut(r, 30, 4), BattlePut(r, 0, 2), BattlePut(r, 0, 2);
        BattlePut(r, 888, 4), r.push_back(1), BattlePut(r, 30, 4), BattlePut(r, 0, 2), BattlePut(r, 0, 2);
        Send(219, r);
        ASSERT_EQ(f.S1(0).FighterId, kOwnId);
        ASSERT_EQ(f.S1(1).FighterId, 777);
        ASSERT_EQ(f.S1(2).FighterId, 888);
        EXPECT_EQ(f.S1(0).TallyAux, kind == 28 ? 1 : 0);
        EXPECT_EQ(f.S1(1).TallyAux, kind == 28 ? 1 : 0);
        EXPECT_EQ(f.S1(2).TallyAux, 0);
        jq_.LeaveFightMode();
    }
}

// A player's maximum life on the rosters is its player record's value (the server's
// 138/3), raised to the life sent; the own one's is the own character's maximum life.
// The reserves (219) also take the record's organisation word.
TEST_F(BattleReceiverTest, RostersTakeTheMaximumLifeAndOrganisationOfThePlayerRecord) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    for (const int32_t id : {kOwnId, 777, 888}) {
        men.AddMan(id);
        players.AddPlayer(id);
    }
    players.Find(888)->OrgId = 12;
    role_.QiMax = 640;
    ByteString values{3};
    BattlePut(values, 777, 4), BattlePut(values, 900, 4);
    BattlePut(values, 888, 4), BattlePut(values, 20, 4);
    Send(138, values);
    ASSERT_EQ(players.Find(777)->Value, 900u);
    TJq_Fight& f = Enter();
    f.MapHeight = 480;
    LayoutFightGrid(f);
    Send(220, Roster26({{777, 1, 7, 8, 0, 50}}));
    EXPECT_EQ(f.S1(1).MaxLife, 900);
    ByteString c;
    c += {1, 3};
    BattlePut(c, 888, 4), BattlePut(c, 40, 4), BattlePut(c, 0, 2), BattlePut(c, 0, 2);
    Send(221, c);
    EXPECT_EQ(f.S1(2).MaxLife, 40) << "a value below the life is raised to it";
    jq_.LeaveFightMode();
    TJq_Fight& g = Enter();
    ByteString r;
    r.push_back(2);
    BattlePut(r, kOwnId, 4), r.push_back(1), BattlePut(r, 30, 4), BattlePut(r, 0, 2), BattlePut(r, 0, 2);
    BattlePut(r, 888, 4), r.push_back(1), BattlePut(r, 30, 4), BattlePut(r, 0, 2), BattlePut(r, 0, 2);
    Send(219, r);
    EXPECT_EQ(g.S1(0).MaxLife, 640);
    EXPECT_EQ(g.S1(1).MaxLife, 30);
    EXPECT_EQ(g.S1(0).OrgId, 0);
    EXPECT_EQ(g.S1(1).OrgId, 12);
}

// In cross-server play a player fighter's name is its shortened realm, a blank and its
// name (cut to 20 bytes); otherwise the name alone.
TEST_F(BattleReceiverTest, CrossServerFightersCarryTheirRealmBeforeTheName) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    men.AddMan(777);
    players.AddPlayer(777);
    players.Find(777)->Name = "Ann";
    men.Find(777)->ServerName = "天山派服务器";
    ScopedGlobal<Tqo_Commute*> link{Commute(), &sent_.comm};
    for (const uint8_t cross : {0, 1}) {
        sent_.comm.CrossServerLink = cross;
        TJq_Fight& f = Enter();
        f.MapHeight = 480;
        LayoutFightGrid(f);
        Send(220, Roster26({{777, 1, 7, 8, 0, 50}}));
        EXPECT_EQ(f.S1(1).Name, cross ? ByteString("天山派 Ann") : ByteString("Ann")) << int{cross};
        jq_.LeaveFightMode();
    }
    sent_.comm.CrossServerLink = 0;
}

TEST_F(BattleReceiverTest, LookUpWalksActiveSlots) {
    TJq_Fight& f = Enter();
    f.S1(4).Present = 1;
    f.S1(4).FighterId = 55;
    f.S2(3).Present = 1;
    f.S2(3).FighterId = kNpcId;
    f.ActiveSlots = 0;
    EXPECT_EQ(FindFighterById(f, 55), -1);
    EXPECT_EQ(FindFighterById(f, kNpcId), -1);
    f.ActiveSlots = 4;
    EXPECT_EQ(FindFighterById(f, 55), -1);
    EXPECT_EQ(FindFighterById(f, kNpcId), 3);
    f.ActiveSlots = 5;
    EXPECT_EQ(FindFighterById(f, 55), 4);
    EXPECT_EQ(Side2SlotOfId(124900001), 249);
    EXPECT_THROW(Side2SlotOfId(125000001), RangeError);
    EXPECT_THROW(FindFighterById(f, 125000001), RangeError);
}

// BattleFighterLeft (230): a fighter leaves the field; the own fighter with any byte after
// its id stays as a hidden spectator of camp 0 and the record turns to watching.
TEST_F(BattleReceiverTest, AFighterLeavesAndTheOwnOneMayStayToWatch) {
    struct Case {
        const char* what;
        int32_t id;
        bool extraByte;
    };
    for (const Case& c : {Case{"own, leaving", kOwnId, false}, Case{"own, watching", kOwnId, true},
                          Case{"another player", 777, false}, Case{"an NPC", kNpcId, false}}) {
        jq_.LeaveFightMode();
        TJq_Fight& f = Enter();
        f.MapHeight = 480;
        f.MapWidth = 800;
        LayoutFightGrid(f);
        f.Flags(10, 9).Passable = 1;  // a removal only takes a footprint off a passable cell
        Send(220, Roster26({{kOwnId, 1, 5, 6, 2, 100}, {777, 1, 7, 8, 0, 50}, {kNpcId, 2, 9, 10, 4, 70}}));
        const uint16_t npcCell = f.Occupancy(10, 9, 2);
        ASSERT_GT(npcCell, 0) << c.what;
        f.FightersChanged = f.ResultCheckDue = 0;
        ByteString p;
        BattlePut(p, static_cast<uint32_t>(c.id), 4);
        if (c.extraByte) p.push_back(1);
        Send(230, p);
        const bool own = c.id == kOwnId, npc = c.id == kNpcId;
        const Human& h = npc ? f.S2(3) : own ? f.S1(0) : f.S1(1);
        EXPECT_EQ(h.Present, c.extraByte ? 1 : 0) << c.what;
        EXPECT_EQ(h.CellX + h.CellY + h.PixelX + h.PixelY, 0) << c.what;
        EXPECT_EQ(f.LocalLeft, own && !c.extraByte ? 1 : 0) << c.what;
        EXPECT_EQ(f.ViewMode, c.extraByte ? 6 : 0) << c.what;
        EXPECT_EQ(h.Hidden, c.extraByte ? 1 : 0) << c.what;
        if (c.extraByte) {
            EXPECT_EQ(h.Camp, 0) << c.what;
        }
        EXPECT_EQ(jq_.LastOwnFighter.FighterId, own ? kOwnId : 0) << c.what;
        // The NPC's own cell is taken off its camp's counter when it leaves, and only then.
        EXPECT_EQ(f.Occupancy(10, 9, 2), npc ? npcCell - 99 : npcCell) << c.what;
        EXPECT_EQ(f.FightersChanged, 1) << c.what;
        EXPECT_EQ(f.ResultCheckDue, 1) << c.what;
        jq_.LastOwnFighter = Human{};
    }
}

// The own fighter that stays to watch a battle of kind 6, 10, 18 or 32 goes back to its
// map: the scene leaves the battle mode for the map's after-battle mode (map 109 is a
// scene map after a battle) and stops waiting for a load. Other kinds, another fighter or
// a plain leave keep the battle screen.
TEST_F(BattleReceiverTest, TheOwnFighterWatchingSomeKindsReturnsTheSceneToItsMap) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    struct Case {
        uint8_t kind;
        int32_t id;
        bool extraByte;
        int32_t mode;
    };
    for (const Case& c : {Case{6, kOwnId, true, 1}, Case{10, kOwnId, true, 1}, Case{18, kOwnId, true, 1},
                          Case{32, kOwnId, true, 1}, Case{4, kOwnId, true, 2}, Case{6, kOwnId, false, 2},
                          Case{6, 777, true, 2}}) {
        jq_.LeaveFightMode();
        TJq_Fight& f = Enter(c.kind);
        Send(220, Roster26({{kOwnId, 1, 5, 6, 2, 100}, {777, 1, 7, 8, 0, 50}}));
        scene.CurrentMapId = 109;
        scene.SceneMode = Tqo_SceneCtrl::kBattleSceneMode;
        scene.SceneLoading = true;
        ByteString p;
        BattlePut(p, static_cast<uint32_t>(c.id), 4);
        if (c.extraByte) p.push_back(1);
        Send(230, p);
        EXPECT_EQ(scene.SceneMode, c.mode) << int(c.kind) << " " << c.id << " " << c.extraByte;
        EXPECT_EQ(scene.SceneLoading, c.mode == 2) << int(c.kind) << " " << c.id << " " << c.extraByte;
        (void)f;
    }
}

// A battle whose ground cannot be loaded is left in its first frame; the scene's frame
// run then finds the battle ended and brings the scene back to the own avatar's map.
TEST_F(BattleReceiverTest, ABattleLeftInItsFrameReturnsTheSceneToItsMap) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Enter(3, 5000);
    jq_.BattleStarted = true;
    jq_.FightersArrived = 1;
    scene.CurrentMapId = 109;
    scene.SceneMode = Tqo_SceneCtrl::kBattleSceneMode;
    client_.Context().Scene().Run();
    EXPECT_EQ(jq_.Fight(), nullptr) << "no battle ground data: the battle is left";
    EXPECT_EQ(scene.SceneMode, 1);
    // A battle that goes on keeps the battle screen.
    Enter(3, 5000);
    scene.SceneMode = Tqo_SceneCtrl::kBattleSceneMode;
    client_.Context().Scene().Run();
    EXPECT_NE(jq_.Fight(), nullptr);
    EXPECT_EQ(scene.SceneMode, Tqo_SceneCtrl::kBattleSceneMode);
}

// The rules reach the formations through the links the battle module installs: a fighter
// of the own camp that falls takes its laid-out formation and its array art with it.
TEST_F(BattleReceiverTest, AFallenFighterTakesItsFormationsThroughTheInstalledRules) {
    TJq_Fight& f = Enter();
    for (int32_t i = 0; i < 2; ++i) {
        Human& h = f.S1(i);
        h.Present = 1;
        h.FighterId = i == 0 ? kOwnId : 777;
        h.Camp = 1;
        h.BoundIndex = -1;
    }
    f.Side1Count = 2;
    Human& mate = f.S1(1);
    mate.FormationValue = 101901;
    mate.FormationGroup = 101901;
    mate.FormationMove = 412801;
    mate.FormationStep = 9;
    MarkFighterFallen(f, 1, 1);
    EXPECT_EQ(mate.Fallen, 1);
    EXPECT_EQ(mate.FormationValue, 0);
    EXPECT_EQ(mate.FormationGroup, 0);
    EXPECT_EQ(mate.FormationMove, 0);
    EXPECT_EQ(mate.FormationStep, 0);
}

}  // namespace
}  // namespace qc::test
