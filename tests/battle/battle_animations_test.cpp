// The battle's animation tick: which played-out moves are reported and how (by side, slot,
// fight kind and character), the phase and counters a finished move leaves, the instant
// art, combined moves, an error in one slot, the frame counters' periods and wraps, and the
// status pop-ups' end on the fighter itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_play_fixture.h"
#include "battle/view/battle_animations.h"
#include "battle/rules/battle_grid.h"
#include "engine/picture/plain_pic.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/clock.h"

namespace qc::test {
namespace {

// The reports of played-out moves, by code, as the sender was asked for them.
std::vector<uint8_t>& BaTestReports() {
    static std::vector<uint8_t> reports;
    return reports;
}
void BaTestRecord(uint8_t code, uint8_t, int32_t) { BaTestReports().push_back(code); }

class BattleAnimationsTest : public BattlePlayFixture {
protected:
    BattleAnimationsTest() { BaTestReports().clear(); }
    std::vector<uint8_t> Reports() {
        std::vector<uint8_t> r;
        r.swap(BaTestReports());
        return r;
    }
    // A fight of `kind` with four side-1 and three side-2 fighters, every one present.
    TJq_Fight& Fight(uint8_t kind) {
        TJq_Fight& f = NewFight(kind, 7);
        f.Side1Count = 4;
        f.Side2Count = 3;
        for (int32_t i = 0; i < 4; ++i) {
            Human& h = f.S1(i);
            h.Present = 1, h.FighterId = 100 + i, h.CharId = 1;
        }
        for (int32_t i = 0; i < 3; ++i) {
            Human& h = f.S2(i);
            h.Present = 1, h.FighterId = 100000000 + i, h.CharId = 40001;
        }
        f.S1(0).FighterId = kOwnId;
        return f;
    }
    // Without archives every move plays out at its first step.
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> catalogue_{KFManager(), &kf_};
};

TEST_F(BattleAnimationsTest, PlayedOutMovesAreReportedByTheirOwnersOnly) {
    struct Case {
        const char* what;
        uint8_t kind;
        int side, slot;
        uint8_t host;
        int32_t charId, ownerId;
        std::vector<uint8_t> codes;
    };
    const Case cases[] = {
        {"own move", 4, 1, 0, 0, 1, 0, {216}},
        {"another side-1 fighter's move", 4, 1, 3, 1, 1, 0, {}},
        {"own move in a contest kind", 11, 1, 0, 0, 1, 0, {242}},
        {"own move in the headquarters war", 5, 1, 0, 0, 1, 0, {216, 242}},
        {"own move in the war-object kind", 8, 1, 0, 0, 1, 0, {216, 246}},
        {"enemy move, not hosting", 4, 2, 1, 0, 40001, 0, {}},
        {"enemy move, hosting", 4, 2, 1, 1, 40001, 0, {216}},
        {"enemy move, hosting, headquarters war", 5, 2, 1, 1, 40001, 0, {216, 242}},
        {"a banner reports no hit, only 244", 5, 2, 1, 1, 44005, 0, {244}},
        {"a bound unit of the own fighter", 4, 2, 2, 0, 38179, kOwnId, {216}},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Fight(c.kind);
        f.NpcHost = c.host;
        Human& h = f.Side(c.side, c.slot);
        h.CharId = c.charId, h.OwnerId = c.ownerId;
        h.ArtPhase = 2, h.ArtId = 120101, h.AnimCounter = 7;
        RunBattleAnimations(jq_, f, nullptr, &BaTestRecord);
        EXPECT_EQ(Reports(), c.codes) << c.what;
        EXPECT_EQ(h.ArtPhase, 3) << c.what;
        EXPECT_EQ(h.AnimCounter, 0) << c.what;
        EXPECT_EQ(f.MoveResultPending, c.kind == 11 && c.side == 1 && c.slot == 0) << c.what;
        EXPECT_EQ(f.LastArtId, c.side == 1 ? 120101 : 0) << c.what;
    }
}

TEST_F(BattleAnimationsTest, InstantArtEndsTheOwnMoveUnreported) {
    TJq_Fight& f = Fight(4);
    Human& own = f.S1(0);
    own.ArtPhase = 2, own.ActionState = 3;
    f.InstantArtFlag = 1;
    RunBattleAnimations(jq_, f, nullptr, &BaTestRecord);
    EXPECT_EQ(own.ArtPhase, 3);
    EXPECT_EQ(own.ActionState, 0);
    EXPECT_EQ(f.InstantArtFlag, 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(BattleAnimationsTest, OneFaultySlotLeavesTheOthersPlaying) {
    TJq_Fight& f = Fight(4);
    f.S1(1).ArtPhase = 2;
    f.S1(1).AreaX = 251;  // outside the grid: a range error in this slot only
    f.S1(2).ArtPhase = 2;
    f.S1(2).ComboMove = 120101;
    f.S1(2).ComboMoveName = "test";
    f.S1(2).ComboValue1 = 3;
    RunBattleAnimations(jq_, f, nullptr, &BaTestRecord);
    EXPECT_EQ(f.S1(1).ArtPhase, 2);
    EXPECT_EQ(f.S1(2).ArtPhase, 3);
    EXPECT_EQ(f.S1(2).ComboMove, 0);
    EXPECT_TRUE(f.S1(2).ComboMoveName.empty());
    EXPECT_EQ(f.S1(2).ComboValue1, 0);
}

TEST_F(BattleAnimationsTest, CountersRunByTheirPeriodsAndWrap) {
    TJq_Fight& f = Fight(19);
    BattleAnimationCounters& c = jq_.AnimationCounters;
    c.FrameCounters[83] = 19;
    c.FrameCounters[123] = 95000;  // a war mark's time: counter 83 runs within its 20 seconds
    c.FrameCounters[70] = 0;
    c.FrameCounters[71] = 19;
    jq_.BlinkCount = 10;
    uint32_t now = 100000;
    AdvanceBattleAnimationCounters(jq_, f, now);
    EXPECT_EQ(c.FrameCounters[83], 1);  // wraps to 1, not 0
    EXPECT_EQ(c.FrameCounters[70], 0);  // idle at 0
    EXPECT_EQ(c.FrameCounters[71], 0);
    EXPECT_EQ(jq_.BlinkCount, 0);
    EXPECT_EQ(c.SlowCount, 1);
    // Within 80 ms nothing moves, however often the tick runs.
    for (uint32_t ms : {20u, 60u, 80u}) AdvanceBattleAnimationCounters(jq_, f, now + ms);
    EXPECT_EQ(jq_.BlinkCount, 0);
    EXPECT_EQ(c.FrameCounters[68], 1);
    AdvanceBattleAnimationCounters(jq_, f, now + 81);
    EXPECT_EQ(jq_.BlinkCount, 1);
    EXPECT_EQ(c.FrameCounters[68], 2);
    EXPECT_EQ(c.SlowCount, 1);
    EXPECT_EQ(c.FrameCounters[72], 1);  // its 200 ms have not passed again
}

TEST_F(BattleAnimationsTest, AnEndedPopupClearsTheFighterNotOnlyItsDisplayCopy) {
    platform::ManualClock clock;
    platform::ScopedClock scoped{clock};
    TJq_Fight& f = Fight(4);
    int32_t code = 0;
    kf_.StartMoveAnimation(120101, code, 0, 0);  // the first move makes the pop-up object
    Human& fighter = f.S1(1);
    fighter.ShowCodeA = 17, fighter.StateMark2 = 18, fighter.ShowCodeB = 73;
    Tqo_PlainPic screen;
    screen.SetSize(800, 600);
    for (int frame = 0; frame < 100 && (fighter.ShowCodeA != 0 || fighter.ShowCodeB != 0); ++frame) {
        // The display list is made afresh from the fighters every tick.
        BuildFighterDisplayList(f);
        DrawFighterShowEffects(f, f.Display(1), 300, 300, screen);
        clock.AdvanceMs(20);
    }
    EXPECT_EQ(fighter.ShowCodeA, 0);
    EXPECT_EQ(fighter.StateMark2, 0);
    EXPECT_EQ(fighter.ShowCodeB, 0);
    EXPECT_EQ(f.Display(1).ShowCodeA, 0);
    EXPECT_FALSE(kf_.PureShowObject()->IsRegistered(fighter.FighterId));
}

}  // namespace
}  // namespace qc::test
