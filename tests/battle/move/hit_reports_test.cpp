// The hit reports (216, 223) and the side-2 art attack (215, selector 1): the bytes written
// here by hand from the command layouts (masks from the settings, check bytes from the
// session's check values), who is listed, and the reports that send nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/ai/fight_ai.h"
#include "battle/battle_play_fixture.h"
#include "battle/move/fight_sender.h"
#include "battle/rules/command_bar.h"
#include "engine/util/keys.h"
#include "net/wire.h"
#include "support/sent_capture.h"

namespace qc::test {
namespace {

// Narrows each value to one byte, so a negative or larger int keeps only its low 8 bits.
std::string HrB(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}
std::string HrW(int64_t v) { return HrB({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF)}); }
// Writes the low four bytes, lowest first. The 64-bit parameter takes an unsigned masked id above
// the int32 range without changing its bits.
std::string HrI(int64_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
// Rebuilds the closing check byte. The sum is folded into 0..65535, the command's own offset from
// the settings is added, and the remainder by the session's divisor picks one of twelve session
// bytes; a remainder above 11 gives 0. The divisor is read at the call, so the session must be
// seeded first.
std::string HrCheck(const std::string& name, int64_t keySum) {
    // C++ keeps the sign of a remainder, hence the second reduction: a sum of -1 gives -1, then
    // 65535.
    const int64_t r = ((keySum % 65536 + 65536) % 65536 + Keys().Int("check_offset_" + name)) % Session().checkDivisor;
    return HrB({r >= 0 && r <= 11 ? SessionCheckByte(static_cast<int>(r)) : 0});
}

// Must be the same number the fight holds as RandomOffset, since the expected masks add it to the
// own id.
constexpr int32_t kHrOffset = 5;
constexpr int32_t kHrEnemyId = 100300007;

// Holds the expected side of each comparison: the masks are worked out here from the settings, the
// own id and the offset, while Ready puts the same offset into the fight. A case calls Ready,
// changes the fight, sends, and compares what Take returns.
class HitReportTest : public BattlePlayFixture {
protected:
    HitReportTest() { ApplyConnectionSeed(std::string("\x37\x52\x11\x09", 4)); }
    // Empties the capture as it reads, so a later call shows only what was sent since.
    std::vector<std::string> Take() { return sent_.DrainPriorityFirst(); }
    // The own character's id as the client context names it (the masks mix it in).
    int32_t Own() { return context_.OwnCharacter().OwnId(); }
    // The mask depends on the own id even when the id being masked belongs to somebody else, as in
    // the side-2 reports.
    uint32_t IdMask() {
        return static_cast<uint32_t>(Keys().Int("battle_mask_hit_id")) ^ static_cast<uint32_t>(Own() + kHrOffset);
    }
    // Mixes at full width and keeps the low byte, because the fields it covers are one byte on the
    // wire.
    int ByteMask(const char* field) {
        return static_cast<int>((Keys().Int(std::string("battle_mask_") + field) ^ static_cast<uint32_t>(Own() + kHrOffset)) & 0xFF);
    }
    std::string MaskedId(int32_t id) { return HrI(static_cast<uint32_t>(id) ^ IdMask()); }
    // The local fighter acting with an art (action 3) and one enemy beside it in the
    // display list (entry 1, side-2 slot 0), hit through its footprint area flag.
    TJq_Fight& Ready(uint8_t kind = 4) {
        TJq_Fight& f = NewFight(kind, 7);
        f.GridSize = 12;
        f.RandomOffset = kHrOffset;
        Human& own = f.S1(0);
        own.Present = 1, own.FighterId = own.CharId = kOwnId, own.Camp = 1, own.CellY = 4, own.CellX = 6;
        // Replaces the id set on the line above, while CharId stays kOwnId. The tables therefore
        // write kOwnId for the local fighter, and the loops turn it into Own() before comparing.
        own.FighterId = Own();
        own.ActionState = 3;
        Human& npc = f.S2(0);
        npc.Present = 1, npc.FighterId = kHrEnemyId, npc.CharId = 7, npc.Camp = 2, npc.CellY = 5, npc.CellX = 6;
        f.Side1Count = 1, f.Side2Count = 1, f.ActiveSlots = 2;
        // The display entries are copies. A row that later changes S1(0) or S2(0) alters only the
        // acting fighter, and one that changes Display(n) alters only the listed target; a row
        // that needs both must set both.
        f.Display(0) = own;
        f.Display(0).Side = 1;
        Human& e = f.Display(1);
        e = npc;
        e.Side = 2, e.SideIndex = 0, e.FootShape = 1, e.InTargetArea = 1;
        // The art times live outside the fight, so a refusal set by one row would otherwise
        // silence the next.
        ArtTimes().ArtRefused = 0;
        // Drops whatever the set-up itself sent, so a case counts only its own report.
        Take();
        return f;
    }
    // Member initialisers run before the constructor body, so the session values are replaced
    // first and the seed is applied to the fresh ones.
    ScopedGlobal<SessionValues> session_{Session(), SessionValues{}};
};

TEST_F(HitReportTest, LocalReportsListWhomTheArtMayHit) {
    struct Row {
        const char* name;
        std::function<void(TJq_Fight&)> setUp;
        uint8_t code;
        int n;                    // the count sent (masked on the wire)
        std::vector<int32_t> ids;  // the ids listed, in order
        bool sent = true;
    };
    // The count and the ids are separate columns because they can differ: the free-for-all row
    // expects a count of 1 with no id after it. A local report that hits nobody is still sent,
    // with count 0.
    const std::vector<Row> rows = {
        {"one enemy in the area", nullptr, 223, 1, {kHrEnemyId}},
        {"nobody hit", [](TJq_Fight& f) { f.Display(1).InTargetArea = 0; }, 223, 0, {}},
        {"fallen enemy", [](TJq_Fight& f) { f.Display(1).Fallen = 1; }, 223, 0, {}},
        {"hidden enemy", [](TJq_Fight& f) { f.Display(1).Hidden = 1; }, 223, 0, {}},
        {"same camp", [](TJq_Fight& f) { f.Display(1).Camp = 1; }, 223, 0, {}},
        {"never listed 44005", [](TJq_Fight& f) { f.Display(1).CharId = 44005; }, 223, 0, {}},
        {"44001 not by action 5", [](TJq_Fight& f) { f.Display(1).CharId = 44001, f.S1(0).ActionState = 5; }, 223, 0, {}},
        {"44001 by action 3", [](TJq_Fight& f) { f.Display(1).CharId = 44001; }, 223, 1, {kHrEnemyId}},
        {"tally holders by organisation", [](TJq_Fight& f) {
             // The camps still differ here (1 and 2), so it is the shared organisation 9 that
             // keeps the enemy off the list.
             f.FightKind = 5, f.S1(0).HoldsTally = 1, f.S1(0).OrgId = 9, f.Display(1).OrgId = 9;
         }, 223, 0, {}},
        {"bound unit by its owner", [](TJq_Fight& f) { f.Display(1).CharId = 38179, f.Display(1).OwnerId = 555; }, 223, 1, {555}},
        {"free-for-all: own camp's bound unit counted, not named",
         [](TJq_Fight& f) { f.FightKind = 26, f.Display(1).CharId = 38179, f.Display(1).Camp = 1; }, 223, 1, {}},
        {"not acting", [](TJq_Fight& f) { f.S1(0).ActionState = 0; }, 223, 0, {}},
        {"friend art lists the own camp", [](TJq_Fight& f) {
             // Ready gives the area flag to the enemy only, so the own entry needs its own. The
             // enemy stays in the area but is passed over, being of camp 2.
             f.S1(0).ActionState = 6, f.Display(0).FootShape = 1, f.Display(0).InTargetArea = 1;
         }, 223, 1, {kOwnId}},
        {"item 28055: one friend, count 1", [](TJq_Fight& f) {
             Human& own = f.S1(0);
             // Both entries are now in the area and of camp 1, yet only the first is listed.
             own.ActionState = 6, own.UseItemId = 28055;
             f.Display(1).Camp = 1;
             f.Display(0).FootShape = 1, f.Display(0).InTargetArea = 1;
         }, 223, 1, {kOwnId}},
        {"kind 15", [](TJq_Fight& f) { f.FightKind = 15; }, 223, 0, {}, false},
        {"kind 19", [](TJq_Fight& f) { f.FightKind = 19; }, 216, 0, {}, false},
        {"after a refused art", [](TJq_Fight&) { ArtTimes().ArtRefused = 1; }, 223, 0, {}, false},
    };
    for (const Row& r : rows) {
        TJq_Fight& f = Ready();
        // With no animation length there is no animation for the report to wait out.
        ArtTimes().ArtAnimMs = 0;
        if (r.setUp) r.setUp(f);
        SendFightCommand(r.code, 0, 0);
        const auto got = Take();
        if (!r.sent) {
            EXPECT_TRUE(got.empty()) << r.name;
        } else {
            // The order is code, masked actor id, masked count, masked ids, a plain 1 and the
            // check byte. The check sum takes the unmasked id and count: one enemy hit gives Own()
            // + 1 + 1.
            std::string want = HrB({r.code}) + MaskedId(Own()) + HrB({r.n ^ ByteMask("hit_count")});
            for (int32_t id : r.ids) want += MaskedId(id == kOwnId ? Own() : id);
            want += HrI(1) + HrCheck(r.code == 216 ? "BattleCommand216" : "BattleCommand223", Own() + r.n + 1);
            ASSERT_EQ(got.size(), 1u) << r.name;
            EXPECT_EQ(got[0], want) << r.name;
        }
        Take();
    }
}

// Unlike the local report, an empty list here means no message at all, not one with count 0.
TEST_F(HitReportTest, Side2ReportsOnlyWhenSomebodyIsHit) {
    struct Row {
        const char* name;
        std::function<void(TJq_Fight&)> setUp;
        std::vector<int32_t> ids;  // empty: nothing is sent
    };
    // Side-2 slot 0 attacks; the local fighter (entry 0) stands 1 cell away.
    auto reach = [](TJq_Fight& f, int r) { SetAiByte(f.S2(0).AiRecord, kAiReach, static_cast<uint8_t>(r)); };
    // The attacker stands on row 5 and the local fighter on row 4, inside a reach of 3. Row 12
    // puts 8 rows between them.
    const std::vector<Row> rows = {
        {"within its reach", [&](TJq_Fight& f) { reach(f, 3); }, {kOwnId}},
        {"nobody in reach", [&](TJq_Fight& f) { reach(f, 3), f.S2(0).CellY = 12; }, {}},
        {"not acting", [&](TJq_Fight& f) { reach(f, 3), f.S2(0).ActionState = 0; }, {}},
        {"a never-listed kind is not hit", [&](TJq_Fight& f) {
             reach(f, 3);
             f.Display(0).FighterId = 100000009, f.Display(0).CharId = 44010;
         }, {}},
        // A heal aimed at the healer's own cell lists the healer: only an attack passes
        // its own entry over.
        {"a heal on its own cell takes the healer", [](TJq_Fight& f) {
             Human& a = f.S2(0);
             a.ActionState = 6;
             a.TargetY = a.AimCellY = a.CellY, a.TargetX = a.AimCellX = a.CellX;
             // The display copy was made before the action changed, so it is brought into step
             // with the slot by hand.
             f.Display(1).ActionState = 6;
         }, {kHrEnemyId}},
    };
    for (const Row& r : rows) {
        TJq_Fight& f = Ready();
        Human& a = f.S2(0);
        // Ready leaves the side-2 fighter without an action. This comes before the row's set-up so
        // that a row can override it.
        a.ActionState = 3;
        r.setUp(f);
        SendFightCommand(223, 1, 0);
        const auto got = Take();
        if (r.ids.empty()) {
            EXPECT_TRUE(got.empty()) << r.name;
        } else {
            std::string want = HrB({223}) + MaskedId(kHrEnemyId) + HrB({static_cast<int>(r.ids.size()) ^ ByteMask("hit_count")});
            for (int32_t id : r.ids) want += MaskedId(id == kOwnId ? Own() : id);
            want += HrI(1) + HrCheck("BattleCommand223", kHrEnemyId + static_cast<int>(r.ids.size()) + 1);
            ASSERT_EQ(got.size(), 1u) << r.name;
            EXPECT_EQ(got[0], want) << r.name;
        }
        Take();
    }
}

TEST_F(HitReportTest, The216WaitsForMostOfTheArtsAnimationOnTheGameTick) {
    for (const auto& [after, sent] : std::vector<std::pair<uint32_t, bool>>{{1200, false}, {1300, true}}) {
        Ready();
        ArtTimes().ArtAnimMs = 2000;  // wait (2 - 0.3) x 0.75 = 1.275 s
        ArtTimes().LastArtStartTime = 700000;
        // Pins the game tick, so the result does not depend on how fast the test runs: 1200 ms
        // falls short of the 1275 ms wait and 1300 ms is past it.
        SetTickNow(700000 + after);
        SendFightCommand(216, 0, 0);
        EXPECT_EQ(Take().size(), sent ? 1u : 0u) << after;
    }
    // Releases the pinned tick for the tests that follow; the checks above are EXPECTs, so this
    // line is reached even when one fails.
    ClearTickNow();
}

TEST_F(HitReportTest, TheSecondReportAfterAReloadClearsTheRangeMarks) {
    TJq_Fight& f = Ready();
    Human& own = f.S1(0);
    own.FaceCode = 14902;
    f.AttachStatusClock(0);
    // One mark of each kind, on different cells, shows that the clearing covers both kinds and the
    // whole grid rather than one spot.
    f.Cell(3, 3).AttackMark = 1, f.Cell(2, 9).AreaMark = 1;
    ArtTimes().ArtAnimMs = 0;
    ArtTimes().ReloadCount = 1;
    // The first report renews the attack range but leaves the marks; the next one clears them and
    // sets the counter back to 0.
    SendFightCommand(223, 0, 0);
    EXPECT_EQ(f.Cell(3, 3).AttackMark, 1);
    EXPECT_EQ(own.AttackRange, 5);  // the weapon's range
    SendFightCommand(223, 0, 0);
    EXPECT_EQ(f.Cell(3, 3).AttackMark, 0);
    EXPECT_EQ(f.Cell(2, 9).AreaMark, 0);
    EXPECT_EQ(ArtTimes().ReloadCount, 0);
}

TEST_F(HitReportTest, Side2ArtAttackBytes) {
    const int mY = ByteMask("area_y"), mX = ByteMask("area_x");
    struct Row {
        const char* name;
        std::function<void(TJq_Fight&)> setUp;
        std::function<std::string()> want;  // empty: nothing is sent
    };
    // The art id 801200 goes out as 801201, and the style 0x102 takes one byte, 2. Only the bound
    // unit has its second cell pair masked, and its check sum then takes the masked values.
    const std::vector<Row> rows = {
        {"plain NPC, default art plus one", nullptr,
         [] {
             return HrB({215}) + HrI(kHrEnemyId) + HrB({3, 1}) + HrI(801201) + HrB({2, 4, 6, 4, 6, 2}) + HrW(0) + HrW(0) +
                    HrB({0}) + HrI(1) + HrW(40) + HrCheck("BattleArtAttack", 3 + 1 + 801201 + 4 + 6);
         }},
        {"bound unit: the owner's id, area masked",
         [](TJq_Fight& f) {
             // LinkedIndex 2 leads to side-1 slot 2, whose id 8888 is sent in place of the unit's
             // own.
             f.S2(0).CharId = 38179, f.S2(0).LinkedIndex = 2;
             f.S1(2).FighterId = 8888;
         },
         [&] {
             return HrB({215}) + HrI(8888) + HrB({3, 1}) + HrI(801201) + HrB({2, 4, 6, 4 ^ mY, 6 ^ mX, 2}) + HrW(0) +
                    HrW(0) + HrB({0}) + HrI(1) + HrW(40) +
                    HrCheck("BattleArtAttack", 3 + 1 + 801201 + (4 ^ mY) + (6 ^ mX));
         }},
        {"kind 44005 never attacks", [](TJq_Fight& f) { f.S2(0).CharId = 44005; }, nullptr},
        {"kind 19: the war attack",
         [](TJq_Fight& f) { f.FightKind = 19; },
         [] { return HrB({209, 10}) + HrI(kHrEnemyId) + HrW(4) + HrW(6) + HrB({2}); }},
    };
    for (const Row& r : rows) {
        TJq_Fight& f = Ready();
        Human& a = f.S2(0);
        a.ActionState = 3, a.ArtPhase = 1, a.ArtId = 801200, a.ArtStyle = 0x102, a.ArtPower = 40;
        a.TargetY = 4, a.TargetX = 6, a.AimCellY = 4, a.AimCellX = 6, a.Facing = 2;
        if (r.setUp) r.setUp(f);
        SendFightCommand(215, 1, 0);
        const auto got = Take();
        // A row given nullptr holds an empty function, which tests false and stands for nothing
        // sent.
        if (!r.want) {
            EXPECT_TRUE(got.empty()) << r.name;
        } else {
            ASSERT_EQ(got.size(), 1u) << r.name;
            EXPECT_EQ(got[0], r.want()) << r.name;
        }
        Take();
    }
}

// A footprint reaching past the grid's last cell (250) on a grid of 255 counts only the
// cells on the grid, instead of raising in the middle of the flag refresh.
TEST_F(HitReportTest, AFootprintAtTheGridsEdgeCountsOnlyItsCellsOnTheGrid) {
    TJq_Fight& f = NewFight(4, 7);
    f.GridSize = 255;
    Human& npc = f.S2(0);
    npc.Present = 1, npc.CharId = 7, npc.CellY = 249, npc.CellX = 249, npc.FootDepth = 2, npc.FootWidth = 2;
    // Starts true so that the false expected below can only come from the call.
    bool inArea = true;
    EXPECT_NO_THROW(inArea = FootprintInArea(f, 0));
    EXPECT_FALSE(inArea);
    // Marking the very last cell shows that it still counts, so the limit includes 250.
    f.Cell(250, 250).AreaMark = 1;
    EXPECT_TRUE(FootprintInArea(f, 0));
}

}  // namespace
}  // namespace qc::test
