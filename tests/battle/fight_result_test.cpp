// The end of a battle: fallen fighters, the camp counts, the evaluation's waits and rules
// and which report goes out (229 for a local fighter alone, 230 for a group), with the
// result timer and battle timer moved by hand; and the per-tick counters of the marks
// and floating texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/sent_capture.h"
#include "ui/menu_handler.h"
#include "windows/qo_controlform.h"

#include <string>
#include <vector>

#include "battle/battle_play_fixture.h"
#include "battle/move/fighter_move.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/fighters_tick.h"

namespace qc::test {
namespace {

// Drives the end of a battle by hand: a test edits fighters, limits and timers, calls a rule
// function and checks f.Result and the returned report number. A fall asks for a check,
// EvaluateFightResult then stores a result but returns 0 until ResultTimer has run long enough,
// and after that it returns 229 or 230 once. Fighters are edited in their side slots while the
// display list holds copies, so the list is rebuilt after such edits. Later tests step the
// per-tick counters, the story texts and the horse capture in the same way.
class FightResultTest : public BattlePlayFixture {
protected:
    // The local fighter of camp 1 against one NPC of camp 2 (and `mates` more side-1
    // fighters of camp 1), the battle `seconds` old.
    TJq_Fight& Battle(uint8_t kind = 4, int mates = 0, uint32_t seconds = 20) {
        TJq_Fight& f = NewFight(kind, 7);
        for (int i = 0; i <= mates; ++i) {
            Human& h = f.S1(i);
            h.Present = 1;
            // The local fighter is always in slot 0; mates get the ids 5001, 5002 and so on.
            h.FighterId = h.CharId = i == 0 ? kOwnId : 5000 + i;
            h.Camp = 1;
            h.Life = 100;
            h.BoundIndex = -1;
        }
        Human& npc = f.S2(0);
        npc.Present = 1;
        // An NPC's fighter id is its character id plus 100000000; the limit rules further down
        // name it by the bare 777.
        npc.FighterId = 100000000 + 777;
        npc.CharId = 777;
        npc.Camp = 2;
        npc.Life = 100;
        f.Side1Count = static_cast<uint8_t>(mates + 1);
        f.Side2Count = 1;
        f.ActiveSlots = static_cast<uint8_t>(mates + 1);
        // The display list and the camp counts come from the fighters, so both are built once all
        // slots are filled.
        BuildFighterDisplayList(f);
        CountFightersByCamp(f);
        // The default of 20 seconds is past the first five, in which a result is looked for only
        // on request.
        Age(f.BattleTimer, seconds * 1000);
        return f;
    }
    // Life has to be 0 first, because MarkFighterFallen leaves a living fighter alone. Mind the
    // argument order: Side takes side then slot, MarkFighterFallen slot then side.
    static void Fell(TJq_Fight& f, int32_t side, int32_t slot) {
        f.Side(side, slot).Life = 0;
        MarkFighterFallen(f, slot, side);
        BuildFighterDisplayList(f);
    }
};

TEST_F(FightResultTest, FallClearsTheFighterOnlyWhenItsLifeIsGone) {
    TJq_Fight& f = Battle();
    Human& npc = f.S2(0);
    npc.Gauge = 30;
    npc.TargetIndex = 2;
    npc.Status[3] = 1;
    npc.Life = 5;  // still alive: nothing happens
    MarkFighterFallen(f, 0, 2);
    EXPECT_EQ(npc.Fallen, 0);
    EXPECT_EQ(npc.Gauge, 30);
    Fell(f, 2, 0);
    EXPECT_EQ(npc.Fallen, 1);
    EXPECT_EQ(npc.Gauge, 0);
    EXPECT_EQ(npc.TargetIndex, -1);
    EXPECT_EQ(npc.Status[3], 0);
    // The fall itself asks for the next evaluation; no caller has to set the flag.
    EXPECT_EQ(f.ResultCheckRequested, 1);
    EXPECT_EQ(f.Side2Moved, 1);

    Human& own = f.S1(0);
    own.Gauge = 43;
    own.SkillMark1Ticks = 5;
    // The pending command is kept in the battle, not in the fighter, yet the local fighter's fall
    // drops it too.
    f.Command.PendingCommand = 2;
    Fell(f, 1, 0);
    EXPECT_EQ(own.Fallen, 1);
    EXPECT_EQ(own.Gauge, 0);
    EXPECT_EQ(own.SkillMark1Ticks, 0);
    EXPECT_EQ(f.Command.PendingCommand, 0);
}

// The fall alone sets the result here, with no evaluation in between. The guardian stands on side
// 2 but belongs to the local player, so its fall is a loss (11) in kind 4; kind 11 leaves the
// result at 0.
TEST_F(FightResultTest, OwnedGuardianFallingLosesOutsideServerDecidedKinds) {
    for (const uint8_t kind : {4, 11}) {
        TJq_Fight& f = Battle(kind);
        f.S2(0).CharId = 39036;
        f.S2(0).OwnerId = kOwnId;
        Fell(f, 2, 0);
        EXPECT_EQ(f.Result, kind == 4 ? 11 : 0) << int(kind);
    }
}

// Kind 11: a local fighter that has arrived on its camp's goal cell with the claim id
// claims it: the goal message (155/17) goes out and the result is 11.
TEST_F(FightResultTest, TheKind11GoalCellClaimsTheBanner) {
    SentCapture sent;
    TJq_Fight& f = Battle(11);
    Human& own = f.S1(0);
    own.Arrived = 1;
    own.CellX = 66, own.CellY = 26;
    f.Camp1ClaimId = kOwnId + 1;
    f.ResultCheckRequested = 1;
    EvaluateFightResult(f);
    EXPECT_TRUE(sent.Drain().empty()) << "another fighter's claim";
    EXPECT_EQ(f.Result, 0);
    f.Camp1ClaimId = kOwnId;
    // Set again so that the second evaluation does not depend on what the first one left in the
    // flag.
    f.ResultCheckRequested = 1;
    EvaluateFightResult(f);
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    // The cast matters where char is signed: 155 would otherwise compare as -101.
    EXPECT_EQ(static_cast<uint8_t>(out[0][0]), 155);
    EXPECT_EQ(static_cast<uint8_t>(out[0][1]), 17);
    EXPECT_EQ(f.Result, 11);
}

TEST_F(FightResultTest, NothingWithinFiveSecondsUnlessRequested) {
    TJq_Fight& f = Battle(4, 0, 3);
    f.S2(0).Life = 0;
    MarkFighterFallen(f, 0, 2);
    BuildFighterDisplayList(f);
    // The fall has just set this flag, so it is cleared to see the five-second hold by itself.
    f.ResultCheckRequested = 0;
    f.Limits[1][0] = 1;  // camp sweep on
    EXPECT_EQ(EvaluateFightResult(f), 0);
    EXPECT_EQ(f.Result, 0);
    // With the request the same three-second-old battle gets its result at once, but the return
    // value stays 0 because the report still has its own wait.
    f.ResultCheckRequested = 1;
    EXPECT_EQ(EvaluateFightResult(f), 0);  // found now, reported later
    EXPECT_EQ(f.Result, 22);
}

TEST_F(FightResultTest, ResultWaitsFifteenSecondsOrOneAfterTheBannerClick) {
    // The local camp is gone at second 20 (its fighter fell): result 11; alone on side 1
    // it is reported with 229 at the first evaluation after second 35.
    TJq_Fight& f = Battle();
    Fell(f, 1, 0);
    EXPECT_EQ(EvaluateFightResult(f), 0);
    EXPECT_EQ(f.Result, 11);
    Age(f.ResultTimer, 15000);
    EXPECT_EQ(EvaluateFightResult(f), 0);  // exactly 15 s: not yet
    // The wait must be exceeded, not just reached, so 15001 ms is the first value that reports.
    Age(f.ResultTimer, 15001);
    EXPECT_EQ(EvaluateFightResult(f), 229);
    // Reporting adds 1000 to the result, 11 to 1011, and that marks it as sent: the next
    // evaluation returns 0.
    EXPECT_EQ(f.Result, 1011);
    EXPECT_EQ(EvaluateFightResult(f), 0);  // reported once

    TJq_Fight& g = Battle();
    Fell(g, 1, 0);
    EvaluateFightResult(g);
    // The click adds 100 at the next evaluation, 11 to 111, even while the shortened wait still
    // runs. The report then adds its 1000 as before, giving 1111.
    g.ResultAcknowledged = 1;
    Age(g.ResultTimer, 900);
    EXPECT_EQ(EvaluateFightResult(g), 0);
    EXPECT_EQ(g.Result, 111);
    Age(g.ResultTimer, 1001);
    EXPECT_EQ(EvaluateFightResult(g), 229);
    EXPECT_EQ(g.Result, 1111);
}

// The report number depends on how many fighters side 1 has, not on who won: the win 22 goes out
// as 229 here, just as the loss 11 does above.
TEST_F(FightResultTest, AloneReportsWith229AGroupWith230) {
    struct Case {
        int mates;
        uint8_t report;
    };
    for (const Case c : {Case{0, 229}, Case{2, 230}}) {
        TJq_Fight& f = Battle(4, c.mates);
        f.Limits[1][0] = 1;  // camp sweep: camp 2 is gone, result 22
        // The NPC is the only fighter of camp 2, so its fall empties the camp.
        Fell(f, 2, 0);
        EXPECT_EQ(EvaluateFightResult(f), 0);
        EXPECT_EQ(f.Result, 22);
        Age(f.ResultTimer, 15001);
        EXPECT_EQ(EvaluateFightResult(f), c.report) << c.mates;
        EXPECT_EQ(f.Result, 1022);
    }
}

TEST_F(FightResultTest, AnEnemyFallingCancelsAPendingResult) {
    TJq_Fight& f = Battle();
    f.Result = 22;
    // The second argument is the camp of the fallen fighter. The local camp is 1, so only the call
    // with 2 takes the pending 22 back to 0.
    HandleEnemyFighterFallen(f, 1);  // the own camp: kept
    EXPECT_EQ(f.Result, 22);
    HandleEnemyFighterFallen(f, 2);
    EXPECT_EQ(f.Result, 0);
    EXPECT_EQ(f.LastResult, 0);
}

TEST_F(FightResultTest, ServerDecidedKindsFindNoSweepOrLossFromEmptyCounts) {
    for (const uint8_t kind : {5, 11, 13, 15}) {
        TJq_Fight& f = Battle(kind);
        f.Limits[1][0] = 1;
        f.ResultCheckRequested = 1;
        EvaluateFightResult(f);
        EXPECT_EQ(f.Result, 0) << int(kind);
    }
}

TEST_F(FightResultTest, LimitRulesOfBothRecords) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*set)(TJq_Fight&);
        uint16_t result;
    };
    // Both records use the same byte layout, and the record that is met decides the result: 0
    // gives 11, 1 gives 22. Byte 5 is a time in seconds, bytes 7 and 8 a goal cell. The fall flag
    // in byte 1 is the exception, with result 1.
    const Case cases[] = {
        {"no limits", [](TJq_Fight&) {}, 0},
        {"record 0 time limit 10 s at 20 s", [](TJq_Fight& f) { f.Limits[0][5] = 10; }, 11},
        {"record 1 time limit 10 s at 20 s", [](TJq_Fight& f) { f.Limits[1][5] = 10; }, 22},
        {"time limit 30 s not reached", [](TJq_Fight& f) { f.Limits[0][5] = 30; }, 0},
        {"kill 777 (fallen)", [](TJq_Fight& f) { f.Limits[1][2] = 0x09, f.Limits[1][3] = 0x03, f.S2(0).Fallen = 1; }, 22},
        {"life of 777 at most 50 while hit",
         [](TJq_Fight& f) {
             // The id is stored low byte first: 0x09 + 0x03 x 256 = 777. Byte 12 is the life
             // limit, which 40 is under, and OverlayFrameA at 1 stands for the hit.
             f.Limits[0][10] = 0x09, f.Limits[0][11] = 0x03, f.Limits[0][12] = 50;
             f.S2(0).Life = 40, f.S2(0).OverlayFrameA = 1;
         },
         11},
        {"goal cell reached", [](TJq_Fight& f) { f.Limits[0][7] = 4, f.Limits[0][8] = 9, f.S1(0).CellX = 4, f.S1(0).CellY = 9, f.S1(0).Arrived = 1; }, 11},
        {"fall flag with the local fighter down", [](TJq_Fight& f) { f.Limits[0][1] = 1, f.S1(0).Fallen = 1; }, 1},
    };
    for (const Case& c : cases) {
        // The one mate keeps camp 1 standing when the local fighter is down, so the fall flag case
        // shows its own result 1 and not the 11 of an empty camp.
        TJq_Fight& f = Battle(4, 1);
        c.set(f);
        // The case has just changed the side slots, and the list built in Battle still holds the
        // old copies.
        BuildFighterDisplayList(f);
        f.ResultCheckRequested = 1;
        EvaluateFightResult(f);
        EXPECT_EQ(f.Result, c.result) << c.what;
    }
}

// ---- the per-tick counters ----

TEST_F(FightResultTest, MissTextBouncesAndEnds) {
    TJq_Fight& f = Battle();
    Human& h = f.S2(0);
    h.MissShown = 1;
    h.MissY = 0;
    h.MissText = "未命中";
    std::vector<int32_t> up;
    for (int i = 0; i < 12; ++i) {
        const int32_t before = h.MissY;
        AdvanceFighterCounters(f);
        // y grows downwards, so a positive difference is a move up. The steps shrink from 4 to 0
        // and add up to 22 pixels.
        up.push_back(before - h.MissY);
    }
    EXPECT_EQ(up, (std::vector<int32_t>{4, 3, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0}));
    // Twelve ticks have run above, so this brings the total to 35, by which the mark is off and
    // its text emptied.
    for (int i = 12; i < 35; ++i) AdvanceFighterCounters(f);
    EXPECT_EQ(h.MissShown, 0);
    EXPECT_TRUE(h.MissText.empty());
}

TEST_F(FightResultTest, CountersRunTheirLengthAndClearWhatTheyShow) {
    TJq_Fight& f = Battle();
    Human& own = f.S1(0);
    own.DamageNumberTicks = 1;
    own.LastDamage = 25;
    // Not a counter: it keeps its 20 while the others run and is cleared on the tick that ends
    // them.
    own.StateMark4 = 20;
    own.StateMark2 = 1;
    own.LongMarkTimer = 1;
    own.LongMarkGuard = 6;  // held
    own.InnerArtShown = 1;
    own.InnerArtText = "x";
    AdvanceFighterCounters(f);
    // The first tick moves the damage from LastDamage to ShownDamage, which leaves LastDamage free
    // for the next hit.
    EXPECT_EQ(own.ShownDamage, 25);
    EXPECT_EQ(own.LastDamage, 0);
    // One tick has already run, so this makes 28, and a counter that started at 1 stands at 29.
    // The next tick sets it to 0.
    for (int i = 1; i < 28; ++i) AdvanceFighterCounters(f);
    EXPECT_EQ(own.DamageNumberTicks, 29);  // shown for 29 ticks
    EXPECT_EQ(own.StateMark2, 29);
    EXPECT_EQ(own.StateMark4, 20);
    AdvanceFighterCounters(f);
    EXPECT_EQ(own.DamageNumberTicks, 0);
    EXPECT_EQ(own.StateMark4, 0);
    EXPECT_EQ(own.StateMark2, 0);
    // The guard of 6 has kept this timer at 1 through all 29 ticks.
    EXPECT_EQ(own.LongMarkTimer, 1);
    EXPECT_EQ(own.InnerArtShown, 30);  // the inner-art text lasts 54 steps
    // 24 more ticks take the counter from 30 to 54, its last shown step; the tick after that
    // clears counter and text together.
    for (int i = 30; i < 54; ++i) AdvanceFighterCounters(f);
    EXPECT_EQ(own.InnerArtShown, 54);
    AdvanceFighterCounters(f);
    EXPECT_EQ(own.InnerArtShown, 0);
    EXPECT_TRUE(own.InnerArtText.empty());

    // The first skill mark runs from 0 while a living companion stands by.
    own.PetNpcId = 5;
    own.PetLife = 1;
    own.SkillMark1Value = 9;
    // This mark starts at 0, not 1, so it takes 29 ticks to reach 29 and ends on the thirtieth,
    // together with its value.
    for (int i = 0; i < 29; ++i) AdvanceFighterCounters(f);
    EXPECT_EQ(own.SkillMark1Ticks, 29);
    AdvanceFighterCounters(f);
    EXPECT_EQ(own.SkillMark1Ticks, 0);
    EXPECT_EQ(own.SkillMark1Value, 0);
}

TEST_F(FightResultTest, TickEvaluatesWhenDueAndClearsTheChangeFlags) {
    TJq_Fight& f = Battle();
    f.Limits[1][0] = 1;
    // Fell is not used here, because it would rebuild the display list; this test marks the list
    // as stale instead and leaves the rest to the tick.
    f.S2(0).Life = 0;
    MarkFighterFallen(f, 0, 2);
    f.DisplayListDirty = 1;  // as the receiver's frame leaves it
    EXPECT_EQ(FinishFightersTick(f), 0);
    EXPECT_EQ(f.Result, 22);
    // The tick clears these flags after acting on them, so one change is not handled again on the
    // next tick.
    EXPECT_EQ(f.ResultCheckDue, 0);
    EXPECT_EQ(f.FightersChanged, 0);
    EXPECT_EQ(f.Side2Moved, 0);
    Age(f.ResultTimer, 15001);
    EXPECT_EQ(FinishFightersTick(f), 229) << "a pending result is evaluated once its wait is over";
}

TEST_F(FightResultTest, StoryTextsHoldTheViewForTheirTimeThenHandItBack) {
    // The chat bar goes while the story speaks and comes back after it.
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal{ControlForm(), &bar};
    // Counts how often a window is queued, so a bar that was hidden twice would show up as 2.
    const auto queued = [](const std::vector<Tqo_GrBasic*>& q, Tqo_GrBasic* w) {
        return std::count(q.begin(), q.end(), w);
    };
    TJq_Fight& f = Battle(3);
    // Entry 0: the first present fighter speaks (65535); entry 1 ends the story.
    f.Story[0][0] = f.Story[0][1] = 0xFF;
    RunStoryTexts(jq_, f);
    EXPECT_EQ(jq_.StoryShowing, 1);
    EXPECT_EQ(queued(handler.HideQueue, &bar), 1);
    EXPECT_EQ(queued(handler.ShowQueue, &bar), 0);
    EXPECT_EQ(f.StoryIndex, 0);
    EXPECT_EQ(f.StoryDuration, 800) << "38 ms a byte of an empty text, plus 800";
    RunStoryTexts(jq_, f);
    EXPECT_EQ(jq_.StoryShowing, 1) << "the text stays for its time";
    // One millisecond past the 800 of the empty text, so the next run moves on to entry 1 and
    // queues the chat bar to be shown again.
    Age(f.StoryTimer, 801);
    RunStoryTexts(jq_, f);
    EXPECT_EQ(jq_.StoryShowing, 0);
    EXPECT_EQ(queued(handler.ShowQueue, &bar), 1);

    // Other kinds have no story; a spectator sees none.
    TJq_Fight& g = Battle(4);
    g.Story[0][0] = g.Story[0][1] = 0xFF;
    RunStoryTexts(jq_, g);
    EXPECT_EQ(jq_.StoryShowing, 0);
    TJq_Fight& h = Battle(6);
    h.Story[0][0] = h.Story[0][1] = 0xFF;
    // Set to 1 beforehand, so the 0 below proves that the call switches the story off for a
    // spectator and does not merely leave it off.
    jq_.StoryShowing = 1;
    h.ViewMode = 6;
    RunStoryTexts(jq_, h);
    EXPECT_EQ(jq_.StoryShowing, 0);
}

TEST_F(FightResultTest, ACaughtHorseFleesToTheNearestEscapeCell) {
    TJq_Fight& f = Battle();
    f.GridSize = 10;
    Human& horse = f.S2(0);
    horse.CharId = 40117;
    horse.CellX = 5, horse.CellY = 5;
    // From (5, 5) the first two cells are 4 away and the third is 5 away, so the tie is between
    // columns 9 and 1 of the same row.
    for (const auto& [column, row] : {std::pair{9, 5}, std::pair{1, 5}, std::pair{5, 0}})
        f.Flags(column, row).Passable = 1, f.Flags(column, row).ExitCell = 1;
    // Only one cell away, but without Passable it is passed over in favour of cells farther off.
    f.Flags(5, 6).ExitCell = 1;  // closed: not a cell to flee to
    // Outcome 13 captures the horse in the given side-2 slot and picks its flight cell; 14, used
    // below, posts the note that no more horses can be held.
    HandleHorseCapture(f, 13, 0);
    EXPECT_EQ(horse.Captured, 1);
    EXPECT_EQ(horse.FleeCellX, 1) << "of equal distances the first by row, then column";
    EXPECT_EQ(horse.FleeCellY, 5);
    HandleHorseCapture(f, 14, 0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"拥有马的数量己达上限,无法再捕捉"});
    horse.CharId = 777;  // not a horse
    HandleHorseCapture(f, 14, 0);
    // The count stays at 1, as a fighter that is no horse adds no second note.
    EXPECT_EQ(notes_.notes.size(), 1u);
}

}  // namespace
}  // namespace qc::test
