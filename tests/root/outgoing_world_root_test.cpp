// The outgoing messages' view of the client: what the installed world answers from the
// own character, the friends list and the players in view.
#include "world/outgoing_world_link.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game_set.h"
#include "base/globals.h"
#include "features/economy/rud_store_form.h"
#include "features/skills/life_records.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/zil_highlevelskill.h"
#include "app/qo_stagectrl.h"
#include "root/services_root.h"
#include "core/main_window_link.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "platform/clock.h"
#include "windows/mav_drillwugon.h"
#include "world/qo_man.h"
#include "ui/qo_cursor.h"
#include "world/own_status.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

TEST(ContextOutgoingWorldTest, AnswersFromTheOwnCharacterAndTheFriendsList) {
    test::TestClient client;
    ContextOutgoingWorld world;
    // Without an own character or a friends list the answers stay neutral.
    {
        ScopedGlobal<Tqo_Role*> noRole(OwnRole(), nullptr);
        ScopedGlobal<Tqo_GameSet*> noSet(GameSet(), nullptr);
        EXPECT_EQ(world.RemainingPoints(), 0);
        EXPECT_TRUE(world.MarkedFriendNames().empty());
    }
    Tqo_Role role;
    role.GamePoints = 4000000000u;
    ScopedGlobal<Tqo_Role*> useRole(OwnRole(), &role);
    EXPECT_EQ(world.RemainingPoints(), 4000000000LL);
    // Only the friends carrying the talk marker, in the list's order.
    Tqo_GameSet set;
    set.FriendNames = {"ann", "bo", "cy", "di"};
    set.FriendTags = {"“", "", "“", "x"};
    ScopedGlobal<Tqo_GameSet*> useSet(GameSet(), &set);
    EXPECT_EQ(world.MarkedFriendNames(), (std::vector<ByteString>{"ann", "cy"}));
    // Nobody in view: no id for a name.
    EXPECT_EQ(world.PlayerIdByName("ann"), -1);
}

// Leaving to train while logged out: the world hands it to the stage controller, which
// keeps the training flag, sends the logout (code 5) and ends the game as the exit does.
TEST(ContextOutgoingWorldTest, LeavingToTrainLogsOutAndEndsTheGame) {
    test::TestClient client;
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    // After the stage controller, which frees the message builder it finds at its end.
    test::SentCapture sent;
    ScopedGlobal<TMainWindowLink> link(MainWindowLink(), TMainWindowLink{});
    ContextOutgoingWorld world;
    world.LogoutForSelfTraining();
    EXPECT_EQ(stage.TrainAfterLogoutFlag, 1);
    EXPECT_EQ(stage.LogoutRequestedFlag, 1);
    EXPECT_EQ(sent.Normal(), std::vector<ByteString>{ByteString("\x05", 1)});
    EXPECT_EQ(MainWindowLink().CloseRequested, 1);
}

// A party invitation fails while the study, store or combination window is open; the
// practice window alone does not count.
TEST(RootGameStageServiceTest, TheStudyStoreAndCombinationWindowsMakeTheStageBusy) {
    RootGameStageService stage;
    ScopedGlobal<TMav_StudyWugon*> study(Mav_StudyWugon(), nullptr);
    ScopedGlobal<TRud_Store_Form*> store(RudStoreForm(), nullptr);
    ScopedGlobal<TRud_ComChooseForm2*> recipe(ComChooseForm2(), nullptr);
    ScopedGlobal<TMav_DrillWugon*> drill(Mav_DrillWugon(), nullptr);
    // Stand-ins: only the windows' existence is read.
    auto* any = reinterpret_cast<void*>(&stage);
    struct Case {
        bool study, store, recipe, drill, busy;
    };
    for (const Case& c : {Case{false, false, false, false, false}, Case{true, false, false, false, true},
                          Case{false, true, false, false, true}, Case{false, false, true, false, true},
                          Case{false, false, false, true, false}}) {
        Mav_StudyWugon() = c.study ? static_cast<TMav_StudyWugon*>(any) : nullptr;
        RudStoreForm() = c.store ? static_cast<TRud_Store_Form*>(any) : nullptr;
        ComChooseForm2() = c.recipe ? static_cast<TRud_ComChooseForm2*>(any) : nullptr;
        Mav_DrillWugon() = c.drill ? static_cast<TMav_DrillWugon*>(any) : nullptr;
        EXPECT_EQ(stage.IsBusyWithWindow(), c.busy) << c.study << c.store << c.recipe << c.drill;
    }
}

// The game stage's play-time notices and pending walk step, asked of the running client's
// game-stage service, are the stage controller's own: past 50 minutes of play the first
// notice is added; a pending walk past its 600 ms goes (and is no longer pending).
TEST(RootGameStageServiceTest, NoticesAndThePendingWalkAreTheStageControllers) {
    test::TestClient client;
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    test::NoteRecorder log;
    client.Context().messageLog.Set(&log);
    stage.GameStageStart = 0u - 3000001u;
    client.Context().GameStage().ShowPlayTimeNotices();
    ASSERT_EQ(log.chatLines.size(), 1u);
    EXPECT_EQ(log.chatLines[0], "系统讯息: 坐在电脑前已一个小时了，该起来活动活动吧！");
    stage.WalkPendingFlag = 1;
    stage.WalkTimer = 0u - 601u;
    client.Context().GameStage().Walk();
    EXPECT_EQ(stage.WalkPendingFlag, 0);
}

// The own avatar's walk legs reach the server through the stage controller's walk
// throttle: the first at once; one 300 ms later waits and goes with the first game-stage
// walk step past 600 ms, from where the avatar stands then; three within 600 ms keep the
// last; one 700 ms after the last sent while a deferred one still waits goes from that
// deferred target, and the waiting one is dropped.
TEST(RootGameStageServiceTest, TheAvatarsWalkLegsGoThroughTheWalkThrottle) {
    platform::ManualClock clock;
    platform::ScopedClock useClock(clock);
    clock.SetMs(100000000);
    test::TestClient client;
    // Made before the capture: the stage controller frees the sender it finds at its end.
    Tqo_StageCtrl stage;
    ScopedGlobal<StageSession*> session(CurrentSession(), &stage);
    test::SentCapture sent;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.OwnAvatarId = 5;
    men.GetMan(men.AddMan(5))->PlaceAt(400, 304, 4);
    struct Move {
        int fx, fy, tx, ty;
        bool operator==(const Move&) const = default;
    };
    auto moves = [&] {
        std::vector<Move> out;
        for (const ByteString& m : sent.Drain()) {
            if (m.size() < 9 || static_cast<uint8_t>(m[0]) != 6) continue;
            auto w = [&](size_t at) { return static_cast<uint8_t>(m[at]) | static_cast<uint8_t>(m[at + 1]) << 8; };
            out.push_back({w(1), w(3), w(5), w(7)});
        }
        return out;
    };
    // Targets beyond the centred window are walked in one straight leg.
    men.PlanWalkTileCentred(2000, 304);
    EXPECT_EQ(moves(), (std::vector<Move>{{400, 304, 2000, 304}}));
    clock.AdvanceMs(300);
    men.PlanWalkTileCentred(2000, 1504);
    EXPECT_TRUE(moves().empty());
    men.OwnAvatar()->PlaceAt(480, 304, 4);
    clock.AdvanceMs(300);
    client.Context().GameStage().Walk();
    EXPECT_TRUE(moves().empty());
    clock.AdvanceMs(1);
    client.Context().GameStage().Walk();
    EXPECT_EQ(moves(), (std::vector<Move>{{480, 304, 2000, 1504}}));
    client.Context().GameStage().Walk();
    EXPECT_TRUE(moves().empty());

    clock.AdvanceMs(1000);
    men.PlanWalkTileCentred(2000, 304);
    ASSERT_EQ(moves().size(), 1u);
    clock.AdvanceMs(100);
    men.PlanWalkTileCentred(2100, 304);
    clock.AdvanceMs(100);
    men.PlanWalkTileCentred(2200, 304);
    EXPECT_TRUE(moves().empty());
    clock.AdvanceMs(500);
    men.PlanWalkTileCentred(2400, 304);
    EXPECT_EQ(moves(), (std::vector<Move>{{2200, 304, 2400, 304}}));
    clock.AdvanceMs(2000);
    client.Context().GameStage().Walk();
    EXPECT_TRUE(moves().empty());
}

// The capture of a lost connection reads the practice window, the own character's work and
// its avatar, the held tool, the alchemy stove and the shortcut pages as they stand.
TEST(RootGameStageServiceTest, TheResumeCaptureReadsWhatRuns) {
    test::TestClient client;
    RootGameStageService service;
    Tqo_StageCtrl stage;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> useRole(OwnRole(), &role);
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> useSet(GameSet(), &set);
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> useCursor(GameCursor(), &cursor);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> useMen(ManManager(), &men);
    ScopedGlobal<TMav_DrillWugon*> drill(Mav_DrillWugon(), nullptr);
    const OwnStatusValues savedStatus = OwnStatus();

    // Nothing runs: false, and the kind stays.
    stage.Resume.Kind = 4;
    EXPECT_FALSE(service.CaptureResumeState(stage));
    EXPECT_EQ(stage.Resume.Kind, 4);

    // Mining (avatar state 3) while the work goes on, with the rod of quick slot 2 held;
    // the current page's slots are saved with the other pages.
    men.OwnAvatarId = 4321;
    men.GetMan(men.AddMan(4321))->ActionState = 3;
    OwnStatus().WorkState = 5;
    role.QuickSlots[2].ItemId = 12345;
    cursor.QuickSlot = 2;
    set.CurrentBarPage = 3;
    set.ShortcutBar[49][7].ItemId = 777;
    EXPECT_TRUE(service.CaptureResumeState(stage));
    OwnStatus() = savedStatus;
    EXPECT_EQ(stage.Resume.Kind, 3);
    EXPECT_EQ(stage.Resume.ToolId, 12345);
    EXPECT_EQ(stage.Resume.ShortcutPages[2][2].ItemId, 12345);
    EXPECT_EQ(stage.Resume.ShortcutPages[49][7].ItemId, 777);

    // An automatic practice that is not paused.
    TMav_DrillWugon window;
    Mav_DrillWugon() = &window;
    window.AutoPractice = true;
    EXPECT_TRUE(service.CaptureResumeState(stage));
    EXPECT_EQ(stage.Resume.Kind, 1);
    window.Paused = true;
    stage.Resume.Kind = 0;
    EXPECT_FALSE(service.CaptureResumeState(stage));
    // A practice going on (not idle) with its refilling on; an idle or plain one is not
    // resumed, unless a page boy is hired (the first advanced-work flag): then an open,
    // unpaused window is resumed whether idle or not.
    struct PracticeCase {
        bool idle, refill;
        uint8_t bookBoy;
        uint8_t kind;
    };
    for (const PracticeCase c : {PracticeCase{false, true, 0, 1}, PracticeCase{false, false, 1, 1},
                                 PracticeCase{true, true, 1, 1}, PracticeCase{true, true, 0, 0},
                                 PracticeCase{false, false, 0, 0}}) {
        TMav_DrillWugon practising;
        Mav_DrillWugon() = &practising;
        practising.Idle = c.idle;
        practising.AutoRefill = c.refill;
        role.BookBoyMark = c.bookBoy;
        stage.Resume.Kind = 0;
        EXPECT_EQ(service.CaptureResumeState(stage), c.kind == 1) << c.idle << c.refill << int(c.bookBoy);
        EXPECT_EQ(stage.Resume.Kind, c.kind) << c.idle << c.refill << int(c.bookBoy);
    }
    role.BookBoyMark = 0;
    Mav_DrillWugon() = nullptr;

    // The alchemy stove's run: the syntheses still to run and their product.
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.SynthesisLeft = 3;
    skill.AlchemyProduct = 28001;
    LifeRecords().Stove.StartTime = 5000;
    EXPECT_TRUE(service.CaptureResumeState(stage));
    EXPECT_EQ(stage.Resume.Kind, 7);
    EXPECT_EQ(stage.Resume.ItemValue, 3);
    EXPECT_EQ(stage.Resume.SkillTarget, 28001);
    LifeRecords().Stove.StartTime = 0;  // stopped: nothing to resume
    stage.Resume.Kind = 0;
    EXPECT_FALSE(service.CaptureResumeState(stage));
}

}  // namespace
}  // namespace qc
