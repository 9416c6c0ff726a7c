// The busy cursors of rest, joint practice and the talisman as the running client has
// them: started by the server's records or the command panel's command, ended by the
// scene's per-frame run once the duration of their cursor number has passed, when the
// end tells the server once; and the character pick of the boarding invitation, whose
// right-click cancel brings the invitation window back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "features/sea/mav_invitman.h"
#include "list_choice_fixture.h"
#include "scene/scene_cursor_services.h"
#include "support/in_game_stage_hooks.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_commandform.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

class BusyCursorWires : public ListChoiceFixture {
protected:
    BusyCursorWires() {
        savedServices_ = GameCursor()->Services;
        GameCursor()->Services = &GameCursorServices();
        GameCursor()->SetActionMode(false);
        scene_.SceneMode = 0;
        players_.GetPlayer(players_.IndexOrAdd(kListOtherId))->SetName("Bo");
        Sent();
    }
    ~BusyCursorWires() override {
        GameCursor()->SetActionMode(false);
        GameCursor()->Services = savedServices_;
        if (InvitManGetOnShip() != nullptr) CloseInvitManGetOnShip();
        MenuHandler()->ProcessQueues();
    }
    // One main-loop tick `ms` after the last: the windows' frame, then the scene's run.
    void Tick(uint32_t ms = 20) {
        clock_.AdvanceMs(ms - 20);
        Frame();
        scene_.RunFrame();
    }
    // Runs ticks until `ms` have passed since `start`, and the messages sent meanwhile.
    std::vector<ByteString> RunUntil(uint32_t start, uint32_t ms) {
        while (TickNow() - start < ms) Tick();
        return Sent();
    }

    CursorServices* savedServices_ = nullptr;
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
};

// Each busy cursor runs for its cursor number's time (rest 18 s, joint practice and the
// default 8 s and 5 s), keeps the scene busy meanwhile (a party invitation is refused),
// and its end sends its message once: rest 148/5, joint practice 148/3 with the inviter
// that the panel kept (then cleared), the talisman 148/11.
TEST_F(BusyCursorWires, EachBusyCursorEndsAfterItsDurationAndTellsTheServerOnce) {
    Tqo_CommandForm panel;
    ScopedGlobal<Tqo_CommandForm*> panelGlobal(CommandForm(), &panel);
    role_.MartialArts[0].ArtId = 3607;
    role_.MartialArts[0].Level = 60;
    role_.MartialArtCount = 1;
    role_.Neili = role_.NeiliMax = 100;
    struct Case {
        const char* what;
        std::function<void()> start;
        int32_t cursor;
        uint32_t duration;
        ByteString end;
    };
    const std::vector<Case> cases{
        {"rest", [&] { Server(181, B({5, 1})); }, 66, 18000, B({0x94, 5})},
        {"talisman", [&] { panel.ExecuteCommand(3007); }, 40, 5000, B({0x94, 11})},
        {"joint practice",
         [&] {
             Server(181, B(1) + I32(kListOtherId));  // the invitation names the inviter
             Server(181, B({2, 0}));
         },
         78, 8000, B({0x94, 3}) + I32(kListOtherId)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tick();
        const uint32_t start = TickNow();
        c.start();
        Sent();
        ASSERT_EQ(GameCursor()->CursorNumber, c.cursor);
        EXPECT_TRUE(GameCursor()->ActionMode);
        EXPECT_TRUE(client_.Context().Scene().IsBusy());
        EXPECT_EQ(RunUntil(start, c.duration), std::vector<ByteString>{}) << "still running at its duration";
        EXPECT_TRUE(client_.Context().Scene().IsBusy());
        Tick();
        EXPECT_EQ(Sent(), std::vector<ByteString>{c.end});
        EXPECT_FALSE(client_.Context().Scene().IsBusy());
        EXPECT_EQ(CommandPanel().TalkTarget, 0);
        Tick(5000);
        EXPECT_EQ(Sent(), std::vector<ByteString>{}) << "the end is told once";
        GameCursor()->SetActionMode(false);  // what the server's answer does
    }
}

// The server's overnight rest (181/7 with 1) shows the rest cursor 60; while it runs, the
// scene's per-frame run refills 精, 气, 神 and 内力 by the share of the rest gone by, up to
// their maximums. The refill is the rest's own: the same gauges stay as they are outside it.
TEST_F(BusyCursorWires, TheOvernightRestRefillsTheGaugesFrameByFrame) {
    role_.JingMax = 30000;
    role_.Jing = 10;
    role_.QiMax = 100000;
    role_.Qi = 100;
    role_.ShenMax = 20000;
    role_.Shen = 5;
    role_.NeiliMax = 30000;
    role_.Neili = 0;
    Tick();
    const uint32_t before = TickNow();
    RunUntil(before, 500);
    EXPECT_EQ(role_.Jing, 10);
    Tick();
    const uint32_t start = TickNow();
    Server(181, B({7, 1}));
    ASSERT_EQ(GameCursor()->CursorNumber, 60);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"过夜休息..."});
    Tick(100);
    EXPECT_GT(role_.Jing, 10);
    EXPECT_LT(role_.Jing, 30000);
    EXPECT_GT(role_.Qi, 100);
    RunUntil(start, 4000);
    EXPECT_EQ(role_.Jing, 30000);
    EXPECT_EQ(role_.Qi, 100000);
    EXPECT_EQ(role_.Shen, 20000);
    EXPECT_EQ(role_.Neili, 30000);
    GameCursor()->SetActionMode(false);
}

// The invitation window's pick button hides it and arms the character pick (cursor 6); a
// right click on the map cancels the pick and shows the window again.
TEST_F(BusyCursorWires, CancellingTheBoardingPickBringsTheInvitationWindowBack) {
    OpenInvitManGetOnShip();
    MenuHandler()->ProcessQueues();
    TMav_InvitManGetOnShip* w = InvitManGetOnShip();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible);
    ClickAt(w->Left + 50, w->Top + 60);
    ASSERT_FALSE(w->Visible);
    ASSERT_EQ(GameCursor()->CursorNumber, 6);
    ASSERT_TRUE(GameCursor()->PickArmed);
    ClickAt(400, 450, 1);
    EXPECT_FALSE(GameCursor()->PickArmed);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
    EXPECT_TRUE(w->Visible);
}

}  // namespace
}  // namespace qc::test
