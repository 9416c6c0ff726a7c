// Filling the battle record when a battle starts: the headquarters battles and their cell
// files, the single opponent of a map battle, and a war effect's battle with its sides,
// opponents, war bytes and the result wait it tells the server about.
#include "battle/fight_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "battle/battle_fixture.h"
#include "battle/battle_start_handlers.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_battle.h"
#include "support/sent_capture.h"

namespace qc::test {
namespace {

// Checks how a starting battle fills its two records, the TJq_Fight of the running battle and the
// FightSetUp beside it. The tests with case tables enter a battle, build the start values and
// facts by hand, call one of the two set-up functions, compare both records and leave the battle
// before the next case. Helpers build raw war entries and members in the byte layout the set-up
// reads, and take apart the 31-byte opponent entries it writes. The last test sends the start
// message itself, so there the set-up runs on global state: the event pack, the pending battle
// request and the shared set-up record.
struct FsCellCall {
    bool bomb = false;
    int32_t number = -1;
};
// The loader in FsTestFacts captures nothing, so its last call is kept in a function-local static
// that both loader and test can reach. It outlives a case, so a test that wants to see whether a
// load took place must reset it first.
FsCellCall& FsLastCellCall() {
    static FsCellCall call;
    return call;
}

// Default facts for the tests. Both name lookups put the number they were asked for into the text,
// so an expected name such as "object 5" proves which lookup ran and with which key.
FightSetUpFacts FsTestFacts() {
    FightSetUpFacts facts;
    facts.OwnAvatarId = 4321;
    facts.OwnExperience = 1000;
    facts.ObjectName = [](int32_t n) { return ByteString("object ") + ByteString(std::to_string(n)); };
    facts.NpcName = [](int32_t k) { return ByteString("npc ") + ByteString(std::to_string(k)); };
    facts.LoadCells = [](bool bomb, int32_t number) {
        FsLastCellCall() = {bomb, number};
        // A single piece is enough to show that the loader's result reaches the record's Pieces.
        return std::vector<FightCellPiece>{{3, 10, 11}};
    };
    return facts;
}

// One war entry of 15 bytes: the tag at 0, a 16-bit word at 1, then three 32-bit values at 3, 7
// and 11. Which of these fields count depends on the tag, so callers leave the others at 0.
ByteString FsWarEntry(uint8_t tag, int16_t word, int32_t a, int32_t b = 0, int32_t c = 0) {
    ByteString s(1, static_cast<char>(tag));
    BattlePut(s, static_cast<uint16_t>(word), 2);
    for (int32_t v : {a, b, c}) BattlePut(s, static_cast<uint32_t>(v), 4);
    return s;
}

// One war member of 26 bytes: the id at 0, the name length at 2, the name from 3 padded with zeros
// up to 23, then at 24 and 25 the two bytes that end up in bytes 25 and 26 of the opponent entry.
// Names must stay within 20 bytes, because the resize would cut a longer one while the length byte
// still gave its full size.
ByteString FsMember(int16_t id, const ByteString& name, uint8_t b1, uint8_t b2) {
    ByteString s;
    BattlePut(s, static_cast<uint16_t>(id), 2);
    s.push_back(static_cast<char>(name.size()));
    s += name;
    s.resize(23, '\0');
    s.push_back('\x7F');  // not read
    s.push_back(static_cast<char>(b1));
    s.push_back(static_cast<char>(b2));
    return s;
}

// An opponent entry holds its name length at byte 4 and the text from byte 5. The length is used
// unchecked, so the entry must be a well-formed one.
ByteString FsEntryName(const std::array<uint8_t, 31>& e) { return ByteString(reinterpret_cast<const char*>(e.data() + 5), e[4]); }
// The fighter id sits in bytes 27 to 30, lowest byte first. The top byte is widened to unsigned
// before the shift, so a value of 128 or more does not shift into the sign bit of an int.
int32_t FsEntryId(const std::array<uint8_t, 31>& e) {
    return static_cast<int32_t>(e[27] | e[28] << 8 | e[29] << 16 | static_cast<uint32_t>(e[30]) << 24);
}

class FightSetUpTest : public BattleFixture {
protected:
    // The window notices (code 36) among the messages sent.
    static std::vector<ByteString> Notices(SentCapture& sent) {
        std::vector<ByteString> out;
        for (const ByteString& m : sent.Drain())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 36) out.push_back(m);
        return out;
    }
};

// The same eleven numbers come in two different orders, chosen by the first argument. Nearly all
// values within a list differ, so two swapped positions show up as a wrong field: the time limit
// 11 is at index 2 in the first order and at index 4 in the second.
TEST_F(FightSetUpTest, StartValuesKeepTheirMeaningInBothWays) {
    const int64_t first[11] = {1000, 1, 11, 12, 4, 13, 14, 77, 500, 9, 0};
    const FightStartValues a = FightStartValuesOf(false, first);
    EXPECT_EQ(a.OpponentId, 1000);
    EXPECT_EQ(a.FirstParam, 1);
    EXPECT_EQ(a.TimeLimit, 11);
    EXPECT_EQ(a.SideMode, 12);
    EXPECT_EQ(a.BattleKind, 4);
    EXPECT_EQ(a.SideKind, 13);
    EXPECT_EQ(a.Formation, 14);
    EXPECT_EQ(a.MapValue, 77);
    EXPECT_EQ(a.EndValue, 500);
    EXPECT_EQ(a.WarRecord, 9);
    const int64_t second[11] = {1000, 0, 3, 500, 11, 200, 77, 4, 13, 14, 12};
    const FightStartValues b = FightStartValuesOf(true, second);
    EXPECT_EQ(b.FirstParam, 200);  // raw
    EXPECT_EQ(b.WarRecord, 3);
    EXPECT_EQ(b.TimeLimit, a.TimeLimit);
    EXPECT_EQ(b.SideMode, a.SideMode);
    EXPECT_EQ(b.BattleKind, a.BattleKind);
    EXPECT_EQ(b.SideKind, a.SideKind);
    EXPECT_EQ(b.Formation, a.Formation);
    EXPECT_EQ(b.MapValue, a.MapValue);
    EXPECT_EQ(b.EndValue, a.EndValue);
}

TEST_F(FightSetUpTest, HeadquartersBattlesFightOnTheirMapWithTheirCellFile) {
    struct Case {
        uint8_t kind;
        int32_t map;
        int32_t foughtOn;
        int32_t cellNumber;  // -1: no cell file read
        bool bomb;
        bool ownOpponent;
    };
    // In the headquarters cases the map number is replaced, 999914 by 9604 for example, and the
    // opponent is the player's own avatar. Neither follows from the kind alone: kind 12 changes
    // 999902 but keeps 999912. Kind 13 turns 13600 into 136 and keeps the given opponent, and its
    // 999903 becomes 9603 without reading a cell file.
    for (const Case& c : {Case{15, 999914, 9604, 4, true, true}, Case{11, 999911, 9601, 1, false, true},
                          Case{11, 999915, 9605, 5, false, true}, Case{12, 999902, 9602, 2, false, true},
                          Case{12, 999912, 999912, -1, false, false}, Case{13, 999903, 9603, -1, false, true},
                          Case{13, 13600, 136, -1, false, false}, Case{4, 999901, 999901, -1, false, false}}) {
        TJq_Fight& f = Enter(c.kind, 0);
        FightSetUp s;
        FightStartValues v;
        v.OpponentId = 2001;
        v.BattleKind = c.kind;
        v.MapValue = c.map;
        // Back to number -1, so that a case expecting no cell file cannot pass or fail on the load
        // of the case before it.
        FsLastCellCall() = {};
        SetUpFightFromStart(f, s, v, FsTestFacts());
        const std::string at = std::to_string(c.kind) + " " + std::to_string(c.map);
        EXPECT_EQ(f.WarMapId, c.foughtOn) << at;
        EXPECT_EQ(FsLastCellCall().number, c.cellNumber) << at;
        if (c.cellNumber >= 0) {
            EXPECT_EQ(FsLastCellCall().bomb, c.bomb) << at;
            ASSERT_EQ(s.Pieces.size(), 1u) << at;
        }
        ASSERT_EQ(s.Opponents.size(), 1u) << at;
        // Opponent ids are offset by 100000000, giving 100004321 for the own avatar and 100002001
        // for the opponent named in the start values.
        EXPECT_EQ(FsEntryId(s.Opponents[0]), 100000000 + (c.ownOpponent ? 4321 : 2001)) << at;
        jq_.LeaveFightMode();
    }
}

TEST_F(FightSetUpTest, AMapBattleListsOneOpponentNamedAfterItsObjectOrItsNpc) {
    struct Case {
        uint8_t sideKind, sideMode;
        uint16_t warRecord;
        bool listed;
        const char* name;
    };
    // War record 5 gives the name of object 5; war record 0 falls back to the NPC name of the
    // opponent id. Side mode 1 and side kinds 5, 6 and 8 list nobody, while side kind 7 does list
    // the opponent.
    for (const Case& c : {Case{0, 0, 5, true, "object 5"}, Case{0, 2, 0, true, "npc 2001"},
                          Case{0, 1, 5, false, ""}, Case{5, 0, 5, false, ""}, Case{6, 2, 5, false, ""},
                          Case{8, 0, 5, false, ""}, Case{7, 0, 5, true, "object 5"}}) {
        TJq_Fight& f = Enter(4, 0);
        FightSetUp s;
        s.Sides[1].Values[0] = 9;  // left over from an earlier battle
        FightStartValues v;
        v.OpponentId = 2001;
        v.BattleKind = 4;
        v.SideKind = c.sideKind;
        v.SideMode = c.sideMode;
        v.WarRecord = c.warRecord;
        v.Formation = 6;
        v.EndValue = 77;
        SetUpFightFromStart(f, s, v, FsTestFacts());
        const std::string at = std::to_string(c.sideKind) + "/" + std::to_string(c.sideMode);
        // The set-up has to clear the sides even where it lists no opponent, since the same record
        // can serve one battle after another.
        EXPECT_EQ(s.Sides[1].Values[0], 0) << at;
        EXPECT_EQ(s.StartFlag1 + s.StartFlag2, 2) << at;
        EXPECT_EQ(s.Start.Formation, 6) << at;
        EXPECT_EQ(s.Start.EndValue, 77) << at;
        // The grid's enemy groups stay as the rosters will fill them.
        EXPECT_TRUE(f.EnemyGroups.empty()) << at;
        if (!c.listed) {
            EXPECT_TRUE(s.Opponents.empty()) << at;
            EXPECT_EQ(s.OpponentTotal, 0) << at;
        } else {
            ASSERT_EQ(s.Opponents.size(), 1u) << at;
            const auto& e = s.Opponents[0];
            EXPECT_EQ(FsEntryId(e), 100002001) << at;
            // Bytes 0 and 1 repeat the opponent id without the offset, and bytes 2 and 3 carry the
            // war record.
            EXPECT_EQ(e[0] | e[1] << 8, 2001) << at;
            EXPECT_EQ(e[2] | e[3] << 8, c.warRecord) << at;
            EXPECT_EQ(FsEntryName(e), ByteString(c.name)) << at;
            EXPECT_EQ(e[25], 0) << at;
            EXPECT_EQ(e[26], 1) << at;
            EXPECT_EQ(s.OpponentCount, 1) << at;
            EXPECT_EQ(s.OpponentTotal, 1) << at;
        }
        jq_.LeaveFightMode();
    }
}

TEST_F(FightSetUpTest, AWarEffectsSidesComeFromItsListsAndOversizedValuesAreRefused) {
    TJq_Fight& f = Enter(4, 0);
    TRud_War w;
    // The lists are crossed: Entries2 fills side 0 and Entries1 fills side 1. Tag 2 also differs
    // between them, going to a 16-bit value on side 0, where 65535 just fits, and to a byte on
    // side 1, where 255 just fits.
    w.Entries2 = {FsWarEntry(1, 300, 0), FsWarEntry(2, 0, 65535)};
    w.Entries1 = {FsWarEntry(1, 40, 0), FsWarEntry(2, 0, 255), FsWarEntry(3, 0, 65536), FsWarEntry(4, 0, 0, 7, 256),
                  FsWarEntry(5, 12, 123456)};
    TRud_EventPack pack(false);
    FightSetUp s;
    FightStartValues v;
    v.BattleKind = 4;
    v.FirstParam = 2;
    SetUpFightFromWarEffect(f, s, v, w, pack, FsTestFacts());
    EXPECT_FALSE(s.FirstParamFlag);  // only 1 is set
    EXPECT_EQ(s.Sides[0].SideNumber, 0);
    EXPECT_EQ(s.Sides[0].OpponentFlag, 1);
    EXPECT_EQ(s.Sides[0].Values, (std::array<uint16_t, 4>{300, 65535, 0, 0}));
    EXPECT_EQ(s.Sides[1].SideNumber, 1);
    EXPECT_EQ(s.Sides[1].OpponentFlag, 0);
    // Tag 3's 65,536 and tag 4's 256 do not fit: those fields stay 0, not cut values.
    EXPECT_EQ(s.Sides[1].Values, (std::array<uint16_t, 4>{40, 0, 12, 0}));
    // The 255 is tag 2's value. Tag 5 fills two places at once, its word 12 in Values[2] and its
    // 123456 in the wide Value field checked next.
    EXPECT_EQ(s.Sides[1].Bytes, (std::array<uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(s.Sides[1].Value, 123456);
}

TEST_F(FightSetUpTest, AWarEffectsMembersBecomeTheOpponentsUnlessABeginnerFightsAlone) {
    TRud_War w;
    w.Setting2 = 8;
    w.Setting3 = 1;
    w.Setting4 = 300;
    w.Members = {FsMember(601, "wolf", 1, 3), FsMember(602, "bear", 0, 2)};
    struct Case {
        uint8_t kind, sideMode;
        int32_t experience;
        bool group;
        size_t entries;
        int32_t count, total;
    };
    // The total adds up the last byte of the members, 3 + 2 = 5. With 500 experience and no group
    // the count and total drop to 1, yet both entries stay in the list; in a group the same
    // experience gives the full 2 and 5. Side mode 1 and kind 3 take no members at all.
    for (const Case& c : {Case{1, 0, 1000, false, 2, 2, 5}, Case{12, 2, 1000, false, 2, 2, 5},
                          Case{4, 0, 500, false, 2, 1, 1}, Case{8, 0, 500, true, 2, 2, 5},
                          Case{4, 1, 1000, false, 0, 0, 0}, Case{3, 0, 1000, false, 0, 0, 0}}) {
        TJq_Fight& f = Enter(c.kind, 0);
        TRud_EventPack pack(false);
        FightSetUp s;
        FightStartValues v;
        v.BattleKind = c.kind;
        v.SideMode = c.sideMode;
        FightSetUpFacts facts = FsTestFacts();
        facts.OwnExperience = c.experience;
        facts.InGroup = facts.GroupHasMembers = facts.GroupLeader = c.group;
        SetUpFightFromWarEffect(f, s, v, w, pack, facts);
        const std::string at = std::to_string(c.kind) + "/" + std::to_string(c.sideMode) + " " +
                               std::to_string(c.experience);
        // Unlike a map battle, the members go into the fight's own EnemyGroups, and the number of
        // entries may exceed EnemyGroupCount.
        ASSERT_EQ(f.EnemyGroups.size(), c.entries) << at;
        EXPECT_EQ(f.EnemyGroupCount, c.count) << at;
        EXPECT_EQ(f.EnemyCount, c.total) << at;
        // Kind 3 leaves both war values at 0, but side mode 1 still sets them although it lists
        // nobody. The second comes from Setting4, and its 300 shows that it is wider than a byte.
        const bool warBytes = c.kind != 3;
        EXPECT_EQ(s.WarByte1, warBytes ? 8 : 0) << at;
        EXPECT_EQ(s.WarByte2, warBytes ? 300 : 0) << at;
        if (c.entries > 0) {
            // The second member is checked so that a wrong step between entries would show. Its
            // war record and fighter id stay 0, unlike the entry of a map battle.
            const auto& e = f.EnemyGroups[1];
            EXPECT_EQ(e[0] | e[1] << 8, 602) << at;
            EXPECT_EQ(e[2] | e[3] << 8, 0) << at;
            EXPECT_EQ(FsEntryName(e), ByteString("bear")) << at;
            EXPECT_EQ(e[25], 0) << at;
            EXPECT_EQ(e[26], 2) << at;
            EXPECT_EQ(FsEntryId(e), 0) << at;
        }
        jq_.LeaveFightMode();
    }
    // Without the third setting the second war byte is 0.
    w.Setting3 = 0;
    TJq_Fight& f = Enter(1, 0);
    TRud_EventPack pack(false);
    FightSetUp s;
    FightStartValues v;
    v.BattleKind = 1;
    SetUpFightFromWarEffect(f, s, v, w, pack, FsTestFacts());
    EXPECT_EQ(s.WarByte2, 0);
}

TEST_F(FightSetUpTest, TheResultWaitFollowsTheSideKindTheMapValueAndTheGroup) {
    struct Case {
        const char* what;
        uint8_t sideKind;
        int32_t map;
        int32_t packWin, packLose;  // the package's events before
        int32_t warWin, warLose;    // the war record's
        bool inGroup, leader;
        int32_t notice;
        bool wait;
        int32_t win, lose;  // the package's events after
    };
    // Side kinds 5, 6 and 8 depend on the map value, and 5600, 5601, 5708 and 5709 probe both ends
    // of the range. Outside it the package's events are cleared to -1. Inside, kind 8 with events
    // takes over the war record's 8 and 9 and waits even for a follower, while kind 6 keeps 4 and
    // 5 and does not wait. For the ordinary kind a follower still gets the events, but neither
    // notice nor wait.
    const Case cases[] = {
        {"ordinary kind with events", 0, 10, -1, -1, 4, 5, false, false, 2, true, 4, 5},
        {"ordinary kind without events", 0, 10, 7, 7, -1, -1, false, false, 1, false, -1, -1},
        {"follower in a group", 0, 10, -1, -1, 4, 5, true, false, 0, false, 4, 5},
        {"group leader", 0, 10, -1, -1, 4, 5, true, true, 2, true, 4, 5},
        {"kind 5 outside 5601-5708", 5, 5600, 4, 5, 8, 9, false, false, 1, false, -1, -1},
        {"kind 8 outside, follower", 8, 5709, 4, 5, 8, 9, true, false, 0, false, -1, -1},
        {"kind 5 inside, no events yet", 5, 5601, -1, -1, 8, 9, false, false, 1, false, -1, -1},
        {"kind 6 inside", 6, 5708, 4, 5, 8, 9, false, false, 1, false, 4, 5},
        {"kind 8 inside with events", 8, 5650, 4, 5, 8, 9, true, false, 2, true, 8, 9},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Enter(4, 0);
        TRud_EventPack pack(false);
        pack.BattleWinEvent = c.packWin;
        pack.BattleLoseEvent = c.packLose;
        // Starts as the opposite of the expected result, so the set-up must write the flag in both
        // directions to pass.
        pack.FWaitResult = !c.wait;
        TRud_War w;
        w.SuccessEvent = c.warWin;
        w.FailureEvent = c.warLose;
        FightSetUp s;
        FightStartValues v;
        v.BattleKind = 4;
        v.SideKind = c.sideKind;
        v.MapValue = c.map;
        FightSetUpFacts facts = FsTestFacts();
        facts.InGroup = c.inGroup;
        facts.GroupLeader = c.leader;
        EXPECT_EQ(SetUpFightFromWarEffect(f, s, v, w, pack, facts), c.notice) << c.what;
        EXPECT_EQ(pack.FWaitResult, c.wait) << c.what;
        EXPECT_EQ(pack.BattleWinEvent, c.win) << c.what;
        EXPECT_EQ(pack.BattleLoseEvent, c.lose) << c.what;
        jq_.LeaveFightMode();
    }
}

// The start message of a war effect's battle through the registered handler: the war
// record of the named effect fills the record, the request's portraits go into the
// battle's slots, and the server learns that a result is awaited.
TEST_F(FightSetUpTest, AWarEffectsBattleStartReadsTheEffectAndTellsTheServer) {
    SentCapture sent;
    TRud_EventPack pack(false);
    // Four effects make number 3 the last valid one, and leave the 9 used further down out of
    // range.
    pack.EffectCount = 4;
    TRud_War& w = pack.Effect(3).War;
    w.Members = {FsMember(601, "wolf", 1, 3)};
    w.SuccessEvent = 10;
    w.FailureEvent = 11;
    ScopedGlobal<TRud_EventPack*> packGlobal{RudEventPack(), &pack};
    NpcBattleRequest& request = LastNpcBattleRequest();
    // The request is global and may still hold what another test put there, so it is cleared
    // before the fields that matter are set.
    request = NpcBattleRequest{};
    request.NpcBattle = request.PortraitsRead = true;
    request.Portraits[0][16] = 1;
    request.Portraits[1][0] = 42;

    ByteString p;
    BattlePut(p, 7, 2);
    BattlePut(p, 2001, 4);  // A
    p += {1, 0, 0, 1, 0, 0};  // F, B7, B8 (side mode 0), T = battle kind 1, B10, B11
    BattlePut(p, 5000, 4);    // Q
    BattlePut(p, 9, 4);       // R
    BattlePut(p, 3, 2);       // W: the war record of effect 3
    BattlePut(p, 0, 2);
    Send(209, p);

    TJq_Fight* f = jq_.Fight();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->WarMapId, 5000);
    EXPECT_EQ(f->Limits[0][16], 1);
    EXPECT_EQ(f->Limits[1][0], 42);
    ASSERT_EQ(f->EnemyGroups.size(), 1u);
    EXPECT_EQ(FsEntryName(f->EnemyGroups[0]), ByteString("wolf"));
    EXPECT_TRUE(BattleSetUp().FirstParamFlag);
    EXPECT_TRUE(pack.FWaitResult);
    EXPECT_EQ(pack.BattleWinEvent, 10);
    // Code 36, then 5, then 2, the value the set-up returns for an ordinary side kind that has
    // events. Reading the notices also empties the capture, so the check after the second start
    // sees just what that start sent.
    EXPECT_EQ(Notices(sent), (std::vector<ByteString>{ByteString("\x24\x05\x02", 3)}));
    // The request is used once.
    EXPECT_FALSE(LastNpcBattleRequest().NpcBattle);

    // A war record the map does not have: the battle still starts, without it.
    jq_.LeaveFightMode();
    // Byte 20 is the low byte of W: 2 + 4 + 6 + 4 + 4 bytes come before it.
    p[20] = 9;
    Send(209, p);
    ASSERT_NE(jq_.Fight(), nullptr);
    EXPECT_TRUE(Notices(sent).empty());
}

}  // namespace
}  // namespace qc::test
