// The resume record's capture from what runs, and its reset: each activity's kind and
// values, the option bits and their "only once" rules, and the record left alone when
// nothing runs.
#include "core/resume_state.h"

#include <gtest/gtest.h>

namespace qc::test {
namespace {

using Record = Tqo_StageCtrl::ResumeRecord;

// Builds the sources of a character at work. The work state stays 5 and the avatar is shown, so
// actionState alone picks the kind: 5 gives kind 2, 3 gives 3, 4 gives 4 and 6 gives 5, while 0
// captures nothing.
ResumeSources SpotWork(uint8_t actionState) {
    ResumeSources s;
    s.OwnWorkState = 5;
    s.OwnAvatarShown = true;
    s.OwnActionState = actionState;
    s.HeldToolId = 45405;
    return s;
}

TEST(ResumeState, EachRunningActivityGivesItsKind) {
    ResumeSources practice;
    practice.PracticeOpen = practice.PracticeAuto = true;
    ResumeSources paused = practice;
    paused.PracticePaused = true;
    // No tool and no work state are set here, so the expected kind 3 has to come from the repeat
    // mode with action state 3, and the target 812 from the cursor's value.
    ResumeSources repeat;
    repeat.RepeatMode = 1;
    repeat.OwnAvatarShown = true;
    repeat.OwnActionState = 3;
    repeat.CursorTargetKind = 6;
    repeat.CursorTargetValue = 812;
    ResumeSources training;
    training.SkillWorkStart = 900;
    training.SkillMode = 2;
    training.SkillItemId = 63200;
    training.SkillTarget = 0x105;
    // With a skill byte present the target is that byte, 7, and not the item id 12.
    ResumeSources trainingByte = training;
    trainingByte.SkillItemId = 12;
    trainingByte.SkillItemByte = 7;
    // Copied from training, so SkillItemId is still 63200. Mode 1 must ignore it: the panel
    // selection 31 lands in ToolId and Target stays 0.
    ResumeSources work = training;
    work.SkillMode = 1;
    work.PanelSelection = 31;
    ResumeSources stove;
    stove.StoveRunning = true;
    stove.StoveValue1 = 11;
    stove.StoveValue2 = 22;
    struct Case {
        const char* what;
        ResumeSources sources;
        bool captured;
        uint8_t kind;
        uint16_t tool;
        int32_t target;
    };
    // Rows that are not captured expect kind 9, the value put in before the call, which shows that
    // a false return leaves Kind alone.
    const Case cases[] = {
        {"automatic practice", practice, true, 1, 0, 0},
        {"paused practice", paused, false, 9, 0, 0},
        {"wood (state 5)", SpotWork(5), true, 2, 45405, 0},
        {"mine (state 3)", SpotWork(3), true, 3, 45405, 0},
        {"fishing (state 4)", SpotWork(4), true, 4, 45405, 0},
        {"farming (state 6)", SpotWork(6), true, 5, 45405, 0},
        {"work state 5 but the avatar stands", SpotWork(0), false, 9, 0, 0},
        {"repeat-action mode", repeat, true, 3, 0, 812},
        {"training with a book", training, true, 8, 0, 63200},
        {"training a skill byte", trainingByte, true, 8, 0, 7},
        {"advanced work", work, true, 6, 31, 0},
        {"stove", stove, true, 7, 0, 0},
        {"nothing", ResumeSources{}, false, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record r;
        r.Kind = 9;  // stands for "as it was"
        EXPECT_EQ(CaptureResumeRecord(r, c.sources), c.captured);
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_EQ(r.ToolId, c.tool);
        EXPECT_EQ(r.Target, c.target);
    }
    // One record serves the three captures below, so each check reads a field that its own capture
    // has just written over older contents.
    Record r;
    CaptureResumeRecord(r, repeat);
    EXPECT_EQ(r.CursorTargetKind, 6);
    EXPECT_EQ(r.RepeatMode, 1);
    CaptureResumeRecord(r, training);
    EXPECT_EQ(r.ModeByte, 2);
    EXPECT_EQ(r.LevelByte, 5);  // the target's low byte is the training level
    EXPECT_EQ(r.SkillTarget, 0x105);
    CaptureResumeRecord(r, stove);
    EXPECT_EQ(r.ItemValue, 11);
    EXPECT_EQ(r.SkillTarget, 22);
}

TEST(ResumeState, OptionBitsAreAddedOnceAndBitSixteenNotOverBitTwo) {
    ResumeSources s;
    s.SkillWorkStart = 1;
    s.FirstAdvancedWork = true;
    Record r;
    ASSERT_TRUE(CaptureResumeRecord(r, s));
    EXPECT_EQ(r.FollowUpBits, 16);
    // Bit 2 already stands for the advanced work: no bit 16 on top of it.
    r.FollowUpBits = 2;
    // The call's result is not needed here; SkillWorkStart is still set, so only the bit 2 already
    // in the record can hold back bit 16.
    CaptureResumeRecord(r, s);
    EXPECT_EQ(r.FollowUpBits, 2);
    // Refill mode 1 and the automatic flag; the chosen items replace only non-empty places.
    s.RefillEnabled = true;
    s.RefillMode = 1;
    s.SkillAutomatic = true;
    s.RefillItems = {{{0, 0, 0}, {40100, 2, 9}, {0, 0, 0}}};
    // A fresh record drops bit 2, which lets bit 16 come back in the sum below.
    r = Record{};
    r.RefillItems[0] = {40001, 1, 1};
    CaptureResumeRecord(r, s);
    // The second call proves that bits are set and not summed: 1 + 4 + 16 = 21 must stay 21. Place
    // 0 also keeps its 40001, because the chosen item there is all zeros.
    CaptureResumeRecord(r, s);
    EXPECT_EQ(r.FollowUpBits, 1 | 4 | 16);
    EXPECT_EQ(r.RefillItems[0], (Tqo_StageCtrl::ResumeItem{40001, 1, 1}));
    EXPECT_EQ(r.RefillItems[1], (Tqo_StageCtrl::ResumeItem{40100, 2, 9}));
    // The automatic flag alone adds bit 4 without a capture; the refill needs one.
    ResumeSources automatic;
    automatic.SkillAutomatic = automatic.RefillEnabled = true;
    automatic.RefillMode = 2;
    r = Record{};
    // A false return therefore does not mean an untouched record: bit 4 is written all the same.
    EXPECT_FALSE(CaptureResumeRecord(r, automatic));
    EXPECT_EQ(r.FollowUpBits, 4);
    // The second advanced-work flag captures by itself, with the skill value.
    ResumeSources second;
    second.SecondAdvancedWork = true;
    second.SkillValue = 2;
    r = Record{};
    EXPECT_TRUE(CaptureResumeRecord(r, second));
    // Kind stays 0 although the capture succeeded, so callers have to go by the return value and
    // not by Kind.
    EXPECT_EQ(r.Kind, 0);
    EXPECT_EQ(r.FollowUpBits, 8);
    EXPECT_EQ(r.OwlTarget, 2);
}

// SpotWork(5) alone would give kind 2. PracticeAuto is left unset, so the open window counts here
// only through the first advanced-work flag.
TEST(ResumeState, ThePracticeWindowWithTheFirstFlagTakesOverAnyActivity) {
    ResumeSources s = SpotWork(5);
    s.PracticeOpen = true;
    s.FirstAdvancedWork = true;
    Record r;
    ASSERT_TRUE(CaptureResumeRecord(r, s));
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.PracticeFlag, 1);
    EXPECT_EQ(r.FollowUpBits, 16);
    s.PracticePaused = true;
    // Starting from an empty record makes sure that the 2 below is newly written and the earlier
    // kind 1 is gone.
    r = Record{};
    CaptureResumeRecord(r, s);
    EXPECT_EQ(r.Kind, 2);  // a paused window leaves the work's kind
}

TEST(ResumeState, ClearingDropsTheActivityAndKeepsTheSavedPlaces) {
    Record r;
    r.Kind = 8;
    // 0x1F sets all five follow-up bits, 1, 2, 4, 8 and 16, so a bit that survives the reset would
    // show.
    r.FollowUpBits = 0x1F;
    r.ModeByte = 2;
    r.ToolId = 45405;
    r.Target = 63200;
    r.ItemValue = 63200;
    r.SkillTarget = 5;
    r.LevelByte = 5;
    r.PracticeFlag = 1;
    r.NoCursor = 1;
    r.OwlTarget = 2;
    r.Automation = {2, 10, 20, 3, 400, 2, 45002, 9};
    r.RefillItems[0] = {40001, 1, 1};
    r.ShortcutPages[4][7] = {16013, 0, 3};
    // Holds copies of the two saved arrays and is never passed to the reset. They must be taken
    // before ClearResumeRecord runs, or the last two checks would compare the result with itself.
    Tqo_StageCtrl::ResumeRecord cleared;
    cleared.RefillItems = r.RefillItems;
    cleared.ShortcutPages = r.ShortcutPages;
    ClearResumeRecord(r);
    EXPECT_EQ(r.Kind, 0);
    EXPECT_EQ(r.FollowUpBits, 0);
    EXPECT_EQ(r.Automation, Tqo_StageCtrl::ResumeAutomation{});
    EXPECT_EQ(r.ToolId, 0);
    EXPECT_EQ(r.Target, 0);
    EXPECT_EQ(r.ItemValue, 0);
    EXPECT_EQ(r.OwlTarget, 0);
    EXPECT_EQ(r.PracticeFlag, 0);
    EXPECT_EQ(r.RefillItems, cleared.RefillItems);
    EXPECT_EQ(r.ShortcutPages, cleared.ShortcutPages);
}

}  // namespace
}  // namespace qc::test
