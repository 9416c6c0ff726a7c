// The fight AI's first half: the behaviour record's bytes and start values, the turn
// roll, the target choice, the low-life action and the decision's gates. Expected values
// are written here from the rule tables; draws are scripted and asserted in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "battle/ai/fight_ai_support.h"

namespace qc::test {
namespace {

using Rec13 = std::array<int, 13>;

// Reads the row in AiRecords, not the fighter's own copy, and just the 13 bytes that have start
// values.
Rec13 AiRowOf(const TJq_Fight& f, int32_t slot) {
    Rec13 r{};
    for (int i = 0; i < 13; ++i) r[static_cast<size_t>(i)] = AiByte(f.AiRecords[static_cast<size_t>(slot)], i);
    return r;
}

// Byte i lies in word i / 4, shifted left by 8 x (i % 4). Byte 10 is in word 2 at shift 16, hence
// 0x00AB0000; byte 31 is the top byte of word 7. Index 32 and index -1 throw instead of reaching a
// neighbouring word.
TEST(FightAiRecordTest, BytesAreLittleEndianWithinTheWords) {
    AiWords w{};
    SetAiByte(w, 0, 0x11);
    SetAiByte(w, 3, 0x44);
    SetAiByte(w, 10, 0xAB);
    SetAiByte(w, 31, 0xFE);
    EXPECT_EQ(static_cast<uint32_t>(w[0]), 0x44000011u);
    EXPECT_EQ(static_cast<uint32_t>(w[2]), 0x00AB0000u);
    EXPECT_EQ(static_cast<uint32_t>(w[7]), 0xFE000000u);
    EXPECT_EQ(AiByte(w, 10), 0xAB);
    EXPECT_THROW(AiByte(w, 32), RangeError);
    EXPECT_THROW(SetAiByte(w, -1, 0), RangeError);

    auto f = std::make_unique<TJq_Fight>();
    std::array<uint8_t, 32> bytes{};
    // The multiples of 7 end at 217, so they fit a byte and are all different; a swapped or
    // skipped byte cannot go unnoticed. Row 249 is the last one accepted.
    for (int i = 0; i < 32; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7);
    SetAiRowBytes(*f, 249, bytes);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(AiByte(f->AiRecords[249], i), i * 7);
    EXPECT_THROW(SetAiRowBytes(*f, 250, bytes), RangeError);
}

TEST(FightAiRecordTest, NeighbourRulesByTheirTables) {
    struct Band {
        int level;
        bool npc;
        int reach;
    };
    // Most levels stand right beside the edge of a band, such as 69 and 70 or 129 and 130 for
    // NPCs, and 2 and 3 or 8 and 9 for players. The same level gives different reaches on the two
    // scales: 33 is 6 for a player, while an NPC has 2 from level 1 to 69.
    for (const Band& b : std::vector<Band>{{0, true, 1},    {1, true, 2},    {69, true, 2},   {70, true, 3},
                                           {129, true, 4},  {130, true, 5},  {159, true, 5},  {160, true, 6},
                                           {170, true, 7},  {180, true, 8},  {900, true, 8},  {2, false, 1},
                                           {3, false, 2},   {8, false, 3},   {9, false, 4},   {32, false, 5},
                                           {33, false, 6},  {65, false, 7},  {128, false, 7}, {129, false, 8}})
        EXPECT_EQ(ReachOfLevel(b.level, b.npc), b.reach) << b.level << (b.npc ? " npc" : " player");
    const std::vector<std::pair<int, int>> moves{{11, 800101}, {12, 800301}, {13, 800501}, {14, 800201},
                                                 {15, 800401}, {16, 800701}, {0, 801201},  {17, 801201}};
    // Categories 0 and 17, on either side of the listed range 11 to 16, share the fallback move
    // 801201.
    for (auto [cat, move] : moves) EXPECT_EQ(DefaultMoveOfCategory(cat), move) << cat;
    struct Barrier {
        int map, row, column;
        bool barrier;
    };
    // The row comes before the column, and the column limits change with the row: on map 1733400
    // column 87 is a barrier in row 80 but open in row 81. The last entry repeats a barrier
    // position on another map, where it is open.
    for (const Barrier& b : std::vector<Barrier>{{1733400, 79, 36, true},  {1733400, 80, 87, true},  {1733400, 80, 88, false},
                                                 {1733400, 81, 87, false}, {1733400, 81, 86, true},  {1733400, 78, 50, false},
                                                 {1733600, 22, 71, true},  {1733600, 21, 36, false}, {1733600, 20, 38, true},
                                                 {1733600, 20, 70, false}, {7, 80, 50, false}})
        EXPECT_EQ(IsBarrierCell(b.map, b.row, b.column), b.barrier) << b.map << " " << b.row << "," << b.column;
}

class FightAiInitTest : public FightAiFixture {};

// Each case runs on slot 5 of one shared fixture, so a case has to set every input it relies on;
// Side2 rewrites the fighter and bytes 0 to 12 in between. Cases that differ in one input, such as
// 58120 on places 14 and 13, show that the input selects the rule.
TEST_F(FightAiInitTest, StartValuesByTheOrderedRules) {
    struct Case {
        const char* name;
        uint8_t place;
        int32_t map;
        int32_t kind;
        uint8_t mode;
        uint32_t rating;
        int ability;
        int artLevel;
        uint8_t follow;
        Rec13 expect;
        int expectMode;
    };
    // The row for a rating below 10000 when no special rule applies. It differs from the values
    // Side2 writes in byte 2 alone, 1 instead of 2, so a case expecting this row also shows that
    // InitFighterAi rewrote the reach.
    const Rec13 dflt1{20, 1, 1, 0, 0, 0, 0, 0, 1, 0, 20, 0, 100};
    const std::vector<Case> cases{
        {"rating 9999", 4, 7, 30000, 0, 9999, 0, 0, 0, dflt1, 0},
        {"rating 10000", 4, 7, 30000, 0, 10000, 0, 0, 0, {20, 1, 2, 0, 0, 0, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"ability 30, arts 129", 4, 7, 30000, 0, 10000, 30, 129, 0, {20, 1, 2, 0, 0, 0, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"ability 30, arts 130", 4, 7, 30000, 0, 0, 30, 130, 0, {20, 1, 5, 0, 0, 0, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"ability 29, arts 200", 4, 7, 30000, 0, 0, 29, 200, 0, dflt1, 0},
        {"arts 185", 4, 7, 30000, 0, 0, 40, 185, 0, {20, 1, 8, 0, 0, 0, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"58120 on place 14", 14, 7, 58120, 0, 0, 0, 0, 0, {20, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100}, 8},
        {"58120 on place 13 (no rule)", 13, 7, 58120, 0, 0, 0, 0, 0, dflt1, 0},
        {"place 13 guard", 13, 7, 58070, 0, 0, 0, 0, 0, {35, 1, 5, 0, 0, 0, 0, 0, 1, 0, 30, 0, 100}, 1},
        {"place 13 post", 13, 7, 57017, 0, 0, 0, 0, 0, {1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 100}, 0},
        {"58136 on place 14 mode 2", 14, 7, 58136, 2, 0, 0, 0, 0, {20, 1, 8, 0, 1, 0, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"60701 on 211600", 14, 211600, 60701, 0, 0, 0, 0, 0, {20, 1, 1, 0, 1, 1, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"60735 on 1713400", 14, 1713400, 60735, 0, 0, 0, 0, 0, {40, 1, 5, 0, 0, 0, 0, 0, 1, 0, 30, 0, 100}, 0},
        {"60880 on place 19", 19, 7, 60880, 0, 0, 0, 0, 0, {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 100}, 0},
        {"39036", 4, 7, 39036, 0, 0, 0, 0, 0, {20, 1, 1, 0, 0, 0, 0, 0, 0, 1, 20, 0, 100}, 0},
        {"44005 siege", 4, 7, 44005, 0, 0, 0, 0, 0, {20, 1, 17, 0, 1, 0, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"44008", 4, 7, 44008, 0, 0, 0, 0, 0, {60, 1, 6, 0, 0, 0, 0, 0, 1, 0, 10, 0, 100}, 0},
        {"60329 statue", 4, 7, 60329, 0, 0, 0, 0, 0, {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 100}, 0},
        {"60236 follow 0", 4, 7, 60236, 0, 0, 0, 0, 0, {30, 1, 1, 0, 0, 1, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"60236 follow 1 falls through", 4, 7, 60236, 0, 0, 0, 0, 1, dflt1, 0},
        {"50001 on 990200", 8, 990200, 50001, 0, 0, 0, 0, 0, {25, 1, 25, 0, 0, 0, 0, 0, 1, 0, 25, 0, 100}, 0},
        {"50002 on 990300", 8, 990300, 50002, 0, 0, 0, 0, 0, {20, 1, 20, 0, 0, 0, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"50004", 8, 990200, 50004, 0, 0, 0, 0, 0, dflt1, 0},
        {"22080", 7, 7, 22080, 0, 0, 0, 0, 0, {15, 0, 10, 0, 0, 0, 0, 0, 1, 0, 30, 0, 100}, 0},
        {"22095", 7, 7, 22095, 0, 0, 0, 0, 0, {40, 1, 1, 0, 0, 0, 0, 0, 1, 0, 20, 0, 100}, 0},
        {"48000", 4, 7, 48000, 0, 0, 0, 0, 0, {40, 1, 1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 100}, 0},
        {"mode 3", 4, 7, 30000, 3, 0, 0, 0, 0, {5, 1, 1, 0, 0, 0, 0, 0, 1, 0, 8, 0, 100}, 3},
        {"mode 6", 4, 7, 39783, 6, 0, 0, 0, 0, {2, 1, 1, 0, 0, 0, 0, 0, 1, 1, 2, 0, 100}, 6},
        {"mode 7", 4, 7, 30000, 7, 0, 0, 0, 0, {20, 1, 0, 0, 0, 1, 0, 0, 0, 0, 20, 0, 100}, 7},
        {"mode 9 adds nothing", 4, 7, 30000, 9, 0, 0, 0, 0, dflt1, 9},
        {"place 29 mode 3", 29, 7, 30000, 3, 0, 0, 0, 0, {40, 1, 1, 0, 0, 0, 0, 0, 1, 0, 40, 0, 100}, 3},
    };
    for (const Case& c : cases) {
        f.FightKind = c.place;
        f.WarMapId = c.map;
        Human& h = Side2(5, c.kind, 10, 10);
        h.BehaviourMode = c.mode;
        h.FollowFlag = c.follow;
        h.NpcIndex = 17;
        // All three arts get the same level, so the art cases test the thresholds and not which
        // art counts. With ability 30 and level 130 the reach is 5, the NPC band of 130. With
        // level 129 the band would give 4, yet 2 is expected, because the art rule does not apply
        // and the rating of 10000 decides.
        host.npcs[17] = MakeAiNpc(c.rating, c.ability, {{1203, c.artLevel}, {1022, c.artLevel}, {1335, c.artLevel}});
        // Bytes 13-31 keep what was there.
        for (int i = 13; i < 32; ++i) SetAiByte(f.AiRecords[5], i, 0xEE);
        InitFighterAi(f, 5, host);
        EXPECT_EQ(AiRowOf(f, 5), c.expect) << c.name;
        // h still refers to S2(5), so this sees a mode changed by InitFighterAi itself: 58120 on
        // place 14 goes from 0 to 8, the place 13 guard from 0 to 1.
        EXPECT_EQ(h.BehaviourMode, c.expectMode) << c.name;
        for (int i = 13; i < 32; ++i) EXPECT_EQ(AiByte(f.AiRecords[5], i), 0xEE) << c.name;
        // The start values come without a random draw; one more draw here would shift the values
        // later draws receive.
        EXPECT_TRUE(host.draws.empty());
    }
}

TEST_F(FightAiInitTest, KindRulesThatTouchTheFighterOrTheOwnCharacter) {
    Human& h = Side2(3, 39035, 1, 1);
    h.MoveRange = 6;
    InitFighterAi(f, 3, host);
    EXPECT_EQ(h.MoveRange, 2);
    // InitFighterAi is checked through the row; CopyAiRow then brings the fighter's own copy in
    // line with it.
    CopyAiRow(f, 3);
    EXPECT_EQ(h.AiRecord, f.AiRecords[3]);

    // 38520: the reach of the own level of the art in the last entry of the partner arts.
    Side2(4, 38520, 1, 1);
    // The list is read at the index equal to the count, so with a count of 2 the last entry is
    // element 2, not 1. Level 33 gives 6 on the player scale, where the NPC scale would give 2.
    // With a count of 0 there is no last entry and the call throws.
    f.PartnerArtCount = 2;
    f.PartnerArtList[2].ArtId = 1203;
    host.ownLevels[1203] = 33;
    InitFighterAi(f, 4, host);
    EXPECT_EQ(AiByte(f.AiRecords[4], kAiReach), 6);
    f.PartnerArtCount = 0;
    EXPECT_THROW(InitFighterAi(f, 4, host), RangeError);

    // 40117-40122 only with an owner.
    Human& runner = Side2(6, 40118, 1, 1);
    // Run twice on the same fighter: without an owner the hold byte stays 0, and once OwnerId is
    // set the same kind holds its position, reaches 2 and acts only when hurt.
    InitFighterAi(f, 6, host);
    EXPECT_EQ(AiByte(f.AiRecords[6], kAiHoldPosition), 0);
    runner.OwnerId = 4321;
    InitFighterAi(f, 6, host);
    EXPECT_EQ(AiByte(f.AiRecords[6], kAiHoldPosition), 1);
    EXPECT_EQ(AiByte(f.AiRecords[6], kAiReach), 2);
    EXPECT_EQ(AiByte(f.AiRecords[6], kAiActsOnlyWhenHurt), 1);
}

TEST_F(FightAiInitTest, HostileSlotsAndNpcIndicesRaiseTheRangeError) {
    EXPECT_THROW(InitFighterAi(f, -1, host), RangeError);
    EXPECT_THROW(InitFighterAi(f, 250, host), RangeError);
    Side2(0, 30000, 1, 1).NpcIndex = 10001;
    EXPECT_THROW(InitFighterAi(f, 0, host), RangeError);
    f.S2(0).NpcIndex = -5;
    EXPECT_THROW(InitFighterAi(f, 0, host), RangeError);
    // The default host before the NPC table is loaded: a record with no values.
    f.S2(0).NpcIndex = 10000;
    ScopedGlobal<std::vector<NpcRd>> table(NpcTable(), std::vector<NpcRd>{});
    InitFighterAi(f, 0);
    EXPECT_EQ(AiByte(f.AiRecords[0], kAiReach), 1);
}

// ---- the turn roll --------------------------------------------------------------------

class FightAiRollTest : public FightAiFixture {};

// In the cases that draw, 0 and 1 let the fighter act while 2 and 7 do not, so the bound sets the
// chance: 2 in 5 with three fighters, 2 in 8 with 37, 2 in 3 for 60725 on map 1713400. Cases with
// draw -1 have a fixed answer and must leave the random sequence untouched.
TEST_F(FightAiRollTest, ChanceByPlaceKindAndNpcKind) {
    struct Case {
        const char* name;
        uint8_t place;
        int32_t map;
        int32_t kind;
        int side2;     // side-2 fighters present
        int draw;      // scripted value; -1: no draw expected
        int bound;     // the k of the draw
        bool result;
    };
    const std::vector<Case> cases{
        {"37 fighters, draw 1", 4, 7, 30000, 37, 1, 8, true},
        {"37 fighters, draw 2", 4, 7, 30000, 37, 2, 8, false},
        {"3 fighters", 4, 7, 30000, 3, 1, 5, true},
        {"38779 on 1739900", 14, 1739900, 38779, 1, -1, 0, false},
        {"38779 elsewhere", 14, 7, 38779, 1, 0, 5, true},
        {"60736 on 1713400", 14, 1713400, 60736, 1, 1, 8, true},
        {"60725 on 1713400", 14, 1713400, 60725, 1, 2, 3, false},
        {"60725 on 1713400 draw 1", 14, 1713400, 60725, 1, 1, 3, true},
        {"60268 on 19", 19, 7, 60268, 1, 1, 8, true},
        {"60320 on 19", 19, 7, 60320, 1, 2, 20, false},
        {"60979 on 27", 27, 7, 60979, 1, 0, 8, true},
        {"60393 on 20", 20, 7, 60393, 1, 7, 8, false},
        {"60450 on 21", 21, 7, 60450, 1, 1, 8, true},
        {"60991 on 29", 29, 7, 60991, 1, -1, 0, true},
        {"other on 29", 29, 7, 30000, 1, -1, 0, false},
    };
    for (const Case& c : cases) {
        f.FightKind = c.place;
        f.WarMapId = c.map;
        for (int i = 0; i < c.side2; ++i) Side2(i, c.kind, i, 0);
        Sync();
        host.draws.clear();
        // The script is left empty for a case without a draw, so an unexpected call to Random
        // reports itself in addition to the comparison of draws.
        if (c.draw >= 0) host.script = {c.draw};
        EXPECT_EQ(RollFighterTurn(f, 0, host), c.result) << c.name;
        EXPECT_EQ(host.draws, c.draw >= 0 ? std::vector<int32_t>{c.bound} : std::vector<int32_t>{}) << c.name;
        // Emptied so that the next Sync() counts that case's fighters alone. Otherwise the 37 from
        // the first case would still be there and the case with 3 fighters would no longer test a
        // small side.
        for (int i = 0; i < c.side2; ++i) f.S2(i) = Human{};
    }
}

// ---- the target choice ------------------------------------------------------------------

class FightAiTargetTest : public FightAiFixture {};

// The distance is the column gap plus the row gap: from (10, 18) to slot 1 at (14, 10) it is 4 + 8
// = 12. The result is a display index, and TargetKind tells the sides apart, 1 for side 1 and 2
// for side 2.
TEST_F(FightAiTargetTest, NearestCandidateWinsAndTheLastAmongEqualsAndTheKindFollowsTheSide) {
    Side1(0, 10, 10);
    Side1(1, 14, 10);  // distance 4
    Side1(2, 10, 14);  // distance 4, later
    Side2(0, 30000, 10, 18);  // the NPC: distances 8, 12, 4
    Side2(1, 30001, 10, 21, 3);             // another camp on side 2, distance 3
    Sync();
    int32_t d = -1;
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), DisplayOf2(1));
    EXPECT_EQ(d, 3);
    EXPECT_EQ(f.S2(0).TargetKind, 2);
    // With the other-camp NPC gone, slot 2 at distance 10 - 10 plus 18 - 14 = 4 is the nearest,
    // and TargetKind changes from 2 to 1.
    f.S2(1) = Human{};
    Sync();
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 2);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(f.S2(0).TargetKind, 1);
    Side1(3, 10, 14);  // equal distance, later: the last one wins
    Sync();
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 3);
    EXPECT_TRUE(host.draws.empty());
}

// There is one enemy, so -1 means that the changed condition excluded it. It starts on the NPC's
// own cell, distance 0, which keeps range out of the cases that do not move it. The radius is
// inclusive: row 32 is 20 away from row 12 and is taken, row 33 is not.
TEST_F(FightAiTargetTest, CandidateTestsEachExcludeTheOnlyEnemy) {
    struct Case {
        const char* name;
        void (*arrange)(TJq_Fight&, Human& enemy, ScriptedAiHost&);
        bool chosen;
    };
    const std::vector<Case> cases{
        {"plain enemy", [](TJq_Fight&, Human&, ScriptedAiHost&) {}, true},
        {"not present", [](TJq_Fight&, Human& e, ScriptedAiHost&) { e.Present = 0; }, false},
        {"fallen", [](TJq_Fight&, Human& e, ScriptedAiHost&) { e.Fallen = 1; }, false},
        {"hidden", [](TJq_Fight&, Human& e, ScriptedAiHost&) { e.Hidden = 1; }, false},
        {"same camp", [](TJq_Fight&, Human& e, ScriptedAiHost&) { e.Camp = 2; }, false},
        {"camp 0", [](TJq_Fight&, Human& e, ScriptedAiHost&) { e.Camp = 0; }, false},
        {"in the safe zone", [](TJq_Fight&, Human&, ScriptedAiHost& h) { h.safeRows = {12}; }, false},
        // The zones are rows: an enemy whose column is a safe row's number stands outside.
        {"in a safe row", [](TJq_Fight&, Human& e, ScriptedAiHost& h) { h.safeRows = {12}, e.CellX = 13; }, false},
        {"in a column numbered as a safe row", [](TJq_Fight&, Human& e, ScriptedAiHost& h) { h.safeRows = {12}, e.CellY = 13; }, true},
        {"rule mode 1, life 1", [](TJq_Fight& f, Human& e, ScriptedAiHost&) { f.RuleMode = 1, e.Life = 1; }, false},
        {"rule mode 1, life 2", [](TJq_Fight& f, Human& e, ScriptedAiHost&) { f.RuleMode = 1, e.Life = 2; }, true},
        {"rule mode 2", [](TJq_Fight& f, Human&, ScriptedAiHost&) { f.RuleMode = 2; }, false},
        {"at the sight radius", [](TJq_Fight&, Human& e, ScriptedAiHost&) { e.CellY = 32; }, true},
        {"beyond sight", [](TJq_Fight&, Human& e, ScriptedAiHost&) { e.CellY = 33; }, false},
        {"barrier cell",
         [](TJq_Fight& f, Human& e, ScriptedAiHost&) {
             // The NPC stands on a barrier cell, row 80 column 42, in this case and in the next
             // one. The next enemy is chosen all the same, so it is the enemy's cell that decides
             // and not the NPC's own.
             f.WarMapId = 1733400, e.CellY = 80, e.CellX = 40, f.S2(0).CellY = 80, f.S2(0).CellX = 42;
         },
         false},
        {"beside the barrier",
         [](TJq_Fight& f, Human& e, ScriptedAiHost&) {
             f.WarMapId = 1733400, e.CellY = 78, e.CellX = 40, f.S2(0).CellY = 80, f.S2(0).CellX = 42;
         },
         true},
    };
    for (const Case& c : cases) {
        // These three are changed by some cases and are not part of the fighters that Side1 and
        // Side2 rebuild, so they have to be put back by hand.
        f.RuleMode = 0;
        f.WarMapId = 7;
        host.safeRows.clear();
        Human& e = Side1(0, 12, 12);
        Side2(0, 30000, 12, 12);
        // Runs before Sync(), so that counts and display list are built from the changed fighters.
        c.arrange(f, e, host);
        Sync();
        int32_t d = -1;
        EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), c.chosen ? 0 : -1) << c.name;
    }
}

// A large unit's distance is reduced before the comparison: 50001 by 8, 50003 by 3. At column 6
// the second counts as 3 away and beats the ordinary NPC at 4, and d returns the reduced value.
TEST_F(FightAiTargetTest, LargeUnitsCountNearerAndModesPickByLife) {
    Side2(0, 30000, 0, 0);
    Side2(1, 50001, 12, 0, 1);  // distance 12 - 8 = 4
    Side2(2, 50003, 6, 0, 1);   // distance 6 - 3 = 3
    Side2(3, 30001, 4, 0, 1);   // distance 4
    Sync();
    int32_t d = 0;
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), DisplayOf2(2));
    EXPECT_EQ(d, 3);

    // Mode 1: a nearer but stronger fighter found after a weaker one is not taken.
    for (int i = 1; i <= 3; ++i) f.S2(i) = Human{};
    Side1(0, 5, 0).Life = 30;   // distance 5, weak
    Side1(1, 2, 0).Life = 90;   // distance 2, strong
    Side1(2, 9, 0).Life = 10;   // distance 9, weakest but farther
    f.S2(0).BehaviourMode = 1;
    Sync();
    // Slot 0 is taken first at distance 5 with life 30. Slot 1 is nearer but has life 90, and slot
    // 2 has life 10 but is 9 away, so neither replaces it: a candidate must be both within the
    // best distance and weaker.
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 0);
    EXPECT_EQ(d, 5);
    // Mode 2: the strongest within the best distance so far.
    f.S2(0).BehaviourMode = 2;
    // The same fighters give slot 1 here, because it is nearer than slot 0 and stronger. Slot 2
    // fails on distance and on life.
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 1);
    EXPECT_EQ(d, 2);
}

// These kinds walk the display list from the end, so side 2 is met before side 1, and the first
// side-1 candidate met ends the scan whether or not it is taken. A change in the direction or in
// the stopping point would change the targets below.
TEST_F(FightAiTargetTest, KindsOfTheCellObjectRulesScanDownAndStopAtSide1) {
    // Display: 0, 1 side 1; 2 the 44001 itself; 3 a side-2 enemy of camp 3.
    Side1(0, 10, 11);  // distance 1
    Side1(1, 10, 13);  // distance 3
    Side2(0, 44001, 10, 10);
    Side2(1, 30000, 10, 14, 3);  // distance 4
    Sync();
    int32_t d = 0;
    // 3 is taken, 1 replaces it (not farther) and the scan stops: 0 is never looked at.
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 1);
    EXPECT_EQ(d, 3);
    // 1 farther than 3: 3 stays, and still the scan stops at 1.
    f.S1(1).CellY = 20;
    Sync();
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 3);
    EXPECT_EQ(d, 4);
    // No side-2 choice: the first side-1 candidate met scanning down wins over a nearer one.
    f.S2(1).CellY = 60;
    f.S1(1).CellY = 13;
    Sync();
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 1);
    // NPC units of the skipped kinds are not candidates.
    f.S2(1).CellY = 12;
    f.S2(1).CharId = 38179;
    Sync();
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 1);
}

TEST_F(FightAiTargetTest, RememberedTargetsAndTheChaseLimits) {
    Side1(0, 0, 0);
    Side2(0, 30000, 0, 25);  // enemy at distance 25: beyond the sight of 20
    // Raised above 25 so that the chase limit does not exclude the enemy as well; the -1 below
    // then comes from sight alone.
    Block(0, kAiChaseRadius, 30);
    Sync();
    int32_t d = 0;
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), -1);
    // A remembered fighter that is present is kept.
    f.S2(0).TargetIndex = 0;
    f.S2(0).TargetKind = 1;
    // A remembered target gets past the sight limit. The value returned in d is 20 here although
    // the fighter stands 25 away, so d is not the measured distance in this case.
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 0);
    EXPECT_EQ(d, 20);
    // A remembered fighter that fell: -1 and the memory is reset.
    f.Display(0).Fallen = 1;
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), -1);
    EXPECT_EQ(f.S2(0).TargetIndex, -1);
    // Chase radius and may-attack.
    f.Display(0).Fallen = 0;
    // Now 15 away, within sight, and the memory is empty, so the scan finds the enemy and the
    // chase limit is tested by itself. It is inclusive: 14 rejects, 15 accepts. With the
    // may-attack byte at 0 the same enemy is refused.
    f.S2(0).CellY = 15;
    Block(0, kAiChaseRadius, 14);
    Sync();
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), -1);
    Block(0, kAiChaseRadius, 15);
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 0);
    Block(0, kAiMayAttack, 0);
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), -1);
    // A remembered index outside the display list is the range error, not a crash.
    Block(0, kAiMayAttack, 1);
    // Row 60 takes the enemy out of sight, so the choice falls back on the remembered index and
    // reaches 600.
    f.S2(0).CellY = 60;
    f.S2(0).TargetIndex = 600;
    f.S2(0).TargetKind = 2;
    Sync();
    EXPECT_THROW(ChooseFighterTarget(f, 0, d, host), RangeError);
}

TEST_F(FightAiTargetTest, PlaceAndKindRulesOverrideTheScan) {
    int32_t d = 0;
    // Place 14 on 127501: 58189 goes for 58191 even of its own camp.
    f.FightKind = 14;
    f.WarMapId = 127501;
    Side1(0, 1, 0);
    Side2(0, 58189, 0, 0);
    Side2(1, 58191, 0, 6);
    Sync();
    // The side-1 fighter is an enemy just 1 away, yet the unit of the same camp at distance 6 is
    // returned.
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), DisplayOf2(1));
    EXPECT_EQ(d, 6);
    // Threat on 380200: the last side-1 slot with a threat value.
    f.WarMapId = 380200;
    f.S1(0).ThreatValue = 1;
    Side1(1, 3, 0).ThreatValue = 2;
    Side1(2, 4, 0);
    Sync();
    // Slot 0 is nearer and has a threat value too, but slot 1 comes later; slot 2 has no threat
    // value and does not count.
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 1);
    EXPECT_EQ(d, 3);
    // 1713400: kinds 60725-60734 never choose.
    f.WarMapId = 1713400;
    f.S2(0).CharId = 60730;
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), -1);
    // 60442 and the far 60445: chosen, and passive in both copies; near: active again.
    f.FightKind = 4;
    f.WarMapId = 7;
    f.S2(0).CharId = 60442;
    f.S2(1).CharId = 60445;
    f.S2(1).CellY = 9;
    // Keeps the chase limit away from the distances 9 and 8 used next. The border lies between
    // them: at 9 the unit is chosen and the passive byte set, at 8 the byte is cleared and the
    // enemy at distance 1 remains the target.
    Block(0, kAiChaseRadius, 30);
    Sync();
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), DisplayOf2(1));
    EXPECT_EQ(AiByte(f.S2(0).AiRecord, kAiPassive), 1);
    EXPECT_EQ(AiByte(f.AiRecords[0], kAiPassive), 1);
    f.S2(1).CellY = 8;
    Sync();
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 0);  // the scan's choice stays
    EXPECT_EQ(AiByte(f.S2(0).AiRecord, kAiPassive), 0);
    EXPECT_EQ(AiByte(f.AiRecords[0], kAiPassive), 0);
    // Places 23, 27, 28, 29, 31: the first player of another camp.
    f.FightKind = 28;
    f.S2(0).CharId = 30000;
    f.S1(0).FighterId = 200000000;  // an NPC id: skipped
    Sync();
    EXPECT_EQ(ChooseFighterTarget(f, 0, d, host), 1);
}

// ---- the low-life action ---------------------------------------------------------------

class FightAiLowLifeTest : public FightAiFixture {};

// The second draw passes when it plus 1 is below MaxLife / (Life + 1) in whole numbers. With life
// 9 the quotient is 100 / 10 = 10 and 8 + 1 = 9 passes; with life 10 it is 100 / 11 = 9 and 9
// fails. At full life the quotient is 0, so even a draw of 0 fails. Excluded kinds return before
// the first draw.
TEST_F(FightAiLowLifeTest, FighterDrawsSixThenNine) {
    struct Case {
        const char* name;
        int32_t kind;
        uint8_t mode;
        int life;
        std::deque<int32_t> script;
        std::vector<int32_t> draws;
        bool result;
    };
    // MaxLife 100, Life 9: quotient 10.
    const std::vector<Case> cases{
        {"draw 0 then 8", 30000, 0, 9, {0, 8}, {6, 9}, true},
        {"draw 8 against a quotient of 9", 30000, 0, 10, {0, 8}, {6, 9}, false},
        {"draw 3 stops", 30000, 0, 9, {3}, {6}, false},
        {"mode 3 goes on after 3", 30000, 3, 9, {3, 0}, {6, 9}, true},
        {"partner kind", 38179, 0, 9, {}, {}, false},
        {"48004", 48004, 0, 9, {}, {}, false},
        {"siege kind", 44010, 0, 9, {}, {}, false},
        {"kind 40xxx", 40500, 0, 9, {}, {}, false},
        {"full life", 30000, 0, 100, {0, 0}, {6, 9}, false},
    };
    for (const Case& c : cases) {
        Human& h = Side2(0, c.kind, 0, 0);
        h.BehaviourMode = c.mode;
        h.Life = c.life;
        host.script = c.script;
        host.draws.clear();
        EXPECT_EQ(FighterWantsLowLifeAction(f, 0, host), c.result) << c.name;
        EXPECT_EQ(host.draws, c.draws) << c.name;
    }
    Human& hurt = Side2(0, 30000, 0, 0);
    // This status ends the question before any draw. A life of -1 makes the divisor Life + 1 zero,
    // which has to surface as DivByZeroError.
    hurt.Status[8] = 1;
    host.draws.clear();
    EXPECT_FALSE(FighterWantsLowLifeAction(f, 0, host));
    EXPECT_TRUE(host.draws.empty());
    hurt.Status[8] = 0;
    hurt.Life = -1;
    host.script = {0, 0};
    EXPECT_THROW(FighterWantsLowLifeAction(f, 0, host), DivByZeroError);
}

// The owner decides the path. For the own character's unit the answer comes without a draw. For
// another owner's confused unit up to three draws follow, bounds 10, 2 and 5, and the last one is
// measured against the owner's life, not the unit's.
TEST_F(FightAiLowLifeTest, PartnerOfTheOwnCharacterAndConfusedPartners) {
    Side1(0, 0, 0, 1, 4321);
    Side1(1, 0, 0, 1, 5000).Life = 4;  // id 5001, owner of the other unit: quotient 100 / 5 = 20
    Human& u = Side2(0, 38179, 0, 0, 1);
    u.OwnerId = 4321;
    u.LinkedIndex = 0;
    Sync();
    EXPECT_TRUE(PartnerWantsLowLifeAction(f, 0, host));
    EXPECT_TRUE(host.draws.empty());
    f.S1(0).Status[10] = 1;  // own fighter confused: the unit's own confusion decides
    EXPECT_FALSE(PartnerWantsLowLifeAction(f, 0, host));
    EXPECT_TRUE(host.draws.empty());

    u.OwnerId = 5001;
    u.LinkedIndex = 1;
    u.Status[10] = 3;
    host.script = {0, 0, 4};  // 4 + 1 = 5 < 20
    EXPECT_TRUE(PartnerWantsLowLifeAction(f, 0, host));
    EXPECT_EQ(host.draws, (std::vector<int32_t>{10, 2, 5}));
    host.draws.clear();
    host.script = {1};
    EXPECT_FALSE(PartnerWantsLowLifeAction(f, 0, host));
    EXPECT_EQ(host.draws, std::vector<int32_t>{10});
    host.draws.clear();
    host.healthy = false;
    // The first draw passes with 0, and the unhealthy own state then ends the call before
    // random(2). The script holds one value, so a further draw would also report itself.
    host.script = {0};
    EXPECT_FALSE(PartnerWantsLowLifeAction(f, 0, host));
    EXPECT_EQ(host.draws, std::vector<int32_t>{10});
    EXPECT_FALSE(PartnerWantsLowLifeAction(f, 1, host));  // not a partner kind (empty slot)
}

// A partner unit acts through the own fighter: the command leaves with mode 0, and both gauges are
// cleared, the fighter's and the unit's. An ordinary NPC sends mode 1 with its own slot. Option 9
// is in Condition only while the command leaves, which is why the recorded value is 9 and the
// field reads 0 afterwards.
TEST_F(FightAiLowLifeTest, ActionSendsCommand222WithOptionNine) {
    Side1(0, 0, 0, 1, 4321).Gauge = 43;
    Human& u = Side2(0, 38179, 0, 0, 1);
    u.Gauge = 43;
    Human& n = Side2(7, 30000, 0, 0);
    n.Gauge = 43;
    DoLowLifeAction(f, 0, host);
    DoLowLifeAction(f, 7, host);
    EXPECT_EQ(host.commands, (std::vector<SentFightCommand>{{222, 0, 0, 9}, {222, 1, 7, 9}}));
    EXPECT_EQ(f.S1(0).Condition, 0);
    EXPECT_EQ(n.Condition, 0);
    EXPECT_EQ(f.S1(0).Gauge, 0);
    EXPECT_EQ(u.Gauge, 0);
    EXPECT_EQ(n.Gauge, 0);
    host.commands.clear();
    // Kind 44008, and kind 30000 on place 19, send nothing. The gauge of slot 8 stays at 43, so a
    // refused action does not use up the turn.
    Side2(8, 44008, 0, 0).Gauge = 43;
    DoLowLifeAction(f, 8, host);
    f.FightKind = 19;
    DoLowLifeAction(f, 7, host);
    EXPECT_TRUE(host.commands.empty());
    EXPECT_EQ(f.S2(8).Gauge, 43);
}

// ---- the decision ---------------------------------------------------------------------------

class FightAiDecisionTest : public FightAiFixture {};

// Each case starts from a fighter that is ready to act and changes one condition. A gate must stop
// before the turn roll, since a draw by a fighter that does not act would shift the random
// sequence. The lowest gauge seen to act in these tests is 43; 42 is stopped.
TEST_F(FightAiDecisionTest, GatesStopBeforeAnyDraw) {
    struct Case {
        const char* name;
        void (*arrange)(TJq_Fight&);
    };
    const std::vector<Case> cases{
        {"suspended", [](TJq_Fight& f) { f.S2(0).AiSuspended = 1; }},
        {"kind 42102", [](TJq_Fight& f) { f.S2(0).CharId = 42102; }},
        {"sub kind 6", [](TJq_Fight& f) { f.BattleSubKind = 6; }},
        {"not the NPC host", [](TJq_Fight& f) { f.NpcHost = 0; }},
        {"rule mode 2", [](TJq_Fight& f) { f.RuleMode = 2; }},
        {"rule mode 1, life 1", [](TJq_Fight& f) { f.RuleMode = 1, f.S2(0).Life = 1; }},
        {"rule mode 1, sub kind 111", [](TJq_Fight& f) { f.RuleMode = 1, f.BattleSubKind = 111; }},
        {"gauge 42", [](TJq_Fight& f) { f.S2(0).Gauge = 42; }},
        {"partner of another player", [](TJq_Fight& f) { f.S2(0).CharId = 38179, f.S2(0).OwnerId = 99; }},
        {"own partner, own life 1", [](TJq_Fight& f) { f.S2(0).CharId = 38179, f.S2(0).OwnerId = 4321, f.S1(0).Life = 1; }},
    };
    for (const Case& c : cases) {
        // Restored here because Side1 and Side2 rebuild fighters but not these fields of the
        // battle record.
        f.NpcHost = 1;
        f.RuleMode = 0;
        f.BattleSubKind = 0;
        Side1(0, 0, 0, 1, 4321);
        Side2(0, 30000, 0, 3).Gauge = 43;
        Sync();
        c.arrange(f);
        host.draws.clear();
        RunFighterAi(f, 0, host);
        EXPECT_TRUE(host.draws.empty()) << c.name;
        EXPECT_TRUE(host.commands.empty()) << c.name;
    }
}

TEST_F(FightAiDecisionTest, OneDecisionRollsChoosesActsAndRemembers) {
    Side1(0, 5, 5, 1, 4321);
    Human& h = Side2(0, 30000, 5, 6);
    h.Gauge = 43;
    host.npcs[0] = MakeAiNpc(0, 10, {{1203, 10}});
    // Lowers three of the values that MakeAiNpc set to 10. Among the three, ability 9 leads with 9
    // against 3 and 3, and that leads to action state 5 and art 800901.
    SetAiAbilities(host.npcs[0], 9, 3, 3);
    Sync();
    // roll 1 in 5, low life random(6) = 1 (no), forced action: 2 + random(2) = 2.
    host.script = {1, 1, 0};
    RunFighterAi(f, 0, host);
    EXPECT_EQ(host.draws, (std::vector<int32_t>{5, 6, 2}));
    EXPECT_EQ(h.TargetIndex, 0);
    EXPECT_EQ(h.TargetKind, 1);
    EXPECT_EQ(h.ActionState, 5);  // ability 9 is the largest
    EXPECT_EQ(h.ArtId, 800901);
    EXPECT_EQ(host.commands, (std::vector<SentFightCommand>{{215, 1, 0, 0}}));

    // Low life: the action replaces everything else.
    h.Gauge = 43;
    // The quotient is 100 / (1 + 1) = 50, so the third value, 0, passes random(9). Command 222 is
    // then the only one sent, although an enemy stands next to the NPC.
    h.Life = 1;
    host.commands.clear();
    host.draws.clear();
    host.script = {0, 0, 0};
    RunFighterAi(f, 0, host);
    EXPECT_EQ(host.draws, (std::vector<int32_t>{5, 6, 9}));
    EXPECT_EQ(host.commands, (std::vector<SentFightCommand>{{222, 1, 0, 9}}));
    EXPECT_EQ(h.Gauge, 0);

    // No target: it wanders (x + 2 x (2 - 1), y + 0) and forgets.
    h.Life = 100;
    h.Gauge = 43;
    h.MoveRange = 3;
    // Cleared because a remembered target would be kept. Moving the one enemy into camp 2 leaves
    // the scan without a candidate as well.
    h.TargetIndex = -1;
    f.S1(0).Camp = 2;
    Sync();
    host.draws.clear();
    // The first two values are the turn roll and the low-life draw that stops at 1. Each axis then
    // takes a pair, a step and a direction less 1: column 5 + 2 x (2 - 1) = 7, row 6 + 0 x (1 - 1)
    // = 6.
    host.script = {0, 1, 2, 2, 0, 1};
    RunFighterAi(f, 0, host);
    EXPECT_EQ(host.draws, (std::vector<int32_t>{5, 6, 3, 3, 3, 3}));
    EXPECT_EQ(host.moves, (std::vector<FightAiMove>{{0, 7, 6}}));
    EXPECT_EQ(h.TargetIndex, -1);
}

TEST_F(FightAiDecisionTest, TargetPickersByKind) {
    Side1(0, 5, 5, 1, 4321);
    Human& h = Side2(0, 44001, 5, 6);
    Sync();
    h.Gauge = 43;
    // ScriptedAiHost returns this index with distance 1 but does not write TargetKind, so the test
    // sets the kind by hand below. The index refers to a structure, not to the display list.
    host.cellObjTarget = 3;
    f.Structure(3).Column = 5;
    f.Structure(3).Row = 7;
    h.TargetKind = 3;  // what the cell-object picker sets
    host.script = {1, 1, 0};
    RunFighterAi(f, 0, host);
    EXPECT_EQ(h.TargetIndex, 3);
    // Kinds 60725-60734 never have a target: they wander (x := CellX - MoveRange).
    Human& g = Side2(1, 60726, 20, 20);
    g.Gauge = 43;
    g.MoveRange = 2;
    Sync();
    host.moves.clear();
    host.draws.clear();
    // After the roll and the low-life draw come the pairs 0, 0 and 1, 2. The row moves by 1 x (2 -
    // 1) to 21. The column pair does not stay at 20: it goes back by the whole MoveRange, 20 - 2 =
    // 18.
    host.script = {1, 1, 0, 0, 1, 2};
    RunFighterAi(f, 1, host);
    EXPECT_EQ(g.TargetIndex, -1);
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves[0], (FightAiMove{1, 18, 21}));
}

}  // namespace
}  // namespace qc::test
