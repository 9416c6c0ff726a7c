// The arcade games as the running client hosts them: a map event's game effect queued by
// the event package and started by the scene controller's per-tick run, the keys and
// presses given to the menu handler's routers, each tick's run and drawing, and the end
// the game asks for itself, with its notices, its outcome event and the effect finished.
// The client is built through the real composition root with its user interface core and
// game windows made as the game stage makes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/ferla_finderror.h"
#include "games/arcade/ulm_fastblade.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/small_game_result.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/scene_writers.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_sysbutton.h"
#include "windows/windows_module.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// The map's events: event 0 runs the game effect (kind 18 practice or 26 event, with the
// game number); event 1 is the game's success event and event 2 its failure event, each
// queueing one marker effect (kind 14) whose parameter tells them apart.
constexpr int32_t kArcadeWonMark = 7101, kArcadeLostMark = 7102;

std::string ArcadeGameEffect(uint8_t kind, int32_t number) {
    std::string s = ParamEffect(kind, number);
    if (kind == 26) s += std::string(I32(1)) + std::string(I32(2));
    return s;
}

class ArcadeHostWires : public ::testing::Test {
protected:
    ArcadeHostWires() {
        // The games' archives are missing from an existing picture folder: empty archives.
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "pic");
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        scene_.SceneMode = 1;
        work_.SetSize(800, 600);
        now_ = 50000;
        SetTickNow(now_);
    }
    ~ArcadeHostWires() override {
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        ClearTickNow();
        DataRoot() = oldDataRoot_;
        ClientRoot() = oldClientRoot_;
    }

    // The touch of event 0 queues the game effect; the next tick's run starts the game.
    void TouchGameEvent(uint8_t effectKind, int32_t number) {
        pack_.ReadPackage(BuildEventPackage({{"game", 1, {}, {0}}, {"won", 1, {}, {1}}, {"lost", 1, {}, {2}}}, {},
                                            {ArcadeGameEffect(effectKind, number), ParamEffect(14, kArcadeWonMark),
                                             ParamEffect(14, kArcadeLostMark)}));
        ASSERT_TRUE(pack_.HappenByIndex(0, TTouchRecord{TTouchRecord::MapObject, 0, 1, "arcade"}));
        ASSERT_EQ(scene_.Effects.size(), 1u);
        Tick();
    }
    // One main-loop tick of the scene: the per-tick run, then the frame.
    void Tick() {
        now_ += 20;
        SetTickNow(now_);
        scene_.RunFrame();
        scene_.DrawSmallGame(work_);
        MenuHandler()->ProcessQueues();
    }
    void Press(uint16_t key) {
        MenuHandler()->KeyDown(key, 0);
        MenuHandler()->KeyUp(key, 0);
    }
    void Click(int32_t x, int32_t y) {
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
    }
    int32_t SysBarButtonsShown() const {
        int32_t shown = 0;
        for (const Tqo_SysButton* b : Context().FindModule<WindowsModule>()->SysBar().Buttons)
            if (b != nullptr && b->Visible) ++shown;
        return shown;
    }
    // The parameter of the marker effect that the outcome queued; 0 when none.
    int32_t OutcomeMark() const {
        for (const TRud_Effect& e : scene_.Effects)
            if (e.Kind == 14) return e.Param;
        return 0;
    }

    const std::string oldDataRoot_ = DataRoot(), oldClientRoot_ = ClientRoot();
    TempDir dir_;
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    TRud_EventPack pack_;
    ScopedGlobal<TRud_EventPack*> packGlobal_{RudEventPack(), &pack_};
    Tqo_PlainPic work_;
    uint32_t now_ = 0;
};

// The quick blade of an event effect, played with the arrow keys through the key router:
// each sequence's first key is wrong once the input phase is armed (or, for the winner,
// every key is right), so the duel is decided by keys alone; three seconds after the
// outcome the game ends itself and the effect's success or failure event runs. A game
// master wins whatever the keys did; a practice start uses no result and sends no end
// notice.
TEST_F(ArcadeHostWires, TheQuickBladeOfAMapEventIsPlayedWithTheArrowKeysAndEndsItself) {
    struct Case {
        const char* what;
        uint8_t effectKind;
        bool master, rightKeys;
        int32_t result, mark;
        bool endNotice;
    };
    const Case cases[] = {
        {"event, five wrong keys", 26, false, false, 0, kArcadeLostMark, true},
        {"event, five right sequences", 26, false, true, 1, kArcadeWonMark, true},
        {"event, a game master's five wrong keys", 26, true, false, 1, kArcadeWonMark, true},
        {"practice", 18, false, false, 0, 0, false},
    };
    static constexpr uint16_t kArrowKeys[4] = {platform::VK_UP, platform::VK_DOWN, platform::VK_LEFT, platform::VK_RIGHT};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role_.GameMasterByte = c.master ? 1 : 0;
        sent_.Clear();
        scene_.ClearEffects();
        now_ += 20000;  // past the last end's ten seconds
        TouchGameEvent(c.effectKind, 28);
        ASSERT_EQ(scene_.SceneMode, 3);
        ASSERT_EQ(scene_.SmallGameKind, 28);
        auto* blade = dynamic_cast<TUlm_FastBlade*>(scene_.RunningSmallGame());
        ASSERT_NE(blade, nullptr);
        EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x24, 5, 2}), B({0x8a, 0x0f})}));
        // The system bar's buttons are hidden, the log shows its one-line view and the chat
        // line has the focus while the game runs.
        EXPECT_EQ(SysBarButtonsShown(), 0);
        EXPECT_EQ(NoteForm()->DisplayMode, 1);
        EXPECT_EQ(MenuHandler()->Focused, ControlForm()->ChatEditor);
        int32_t keysTaken = 0;
        for (int t = 0; t < 20000 && scene_.RunningSmallGame() != nullptr; ++t) {
            if (blade->keyReady) {
                const uint8_t want = blade->targets[static_cast<size_t>(blade->typed)];
                Press(kArrowKeys[c.rightKeys ? want : (want + 1) % 4]);
                ++keysTaken;
            }
            Tick();
        }
        ASSERT_EQ(scene_.RunningSmallGame(), nullptr);
        EXPECT_EQ(keysTaken, c.rightKeys ? 40 : 5);
        EXPECT_EQ(scene_.SceneMode, 1);
        EXPECT_EQ(SysBarButtonsShown(), 6);
        EXPECT_EQ(SmallGameResult(), c.result);
        EXPECT_EQ(OutcomeMark(), c.mark);
        // The game's own effect is finished: only the outcome's marker may be left.
        EXPECT_EQ(scene_.Effects.size(), c.mark != 0 ? 1u : 0u);
        std::vector<ByteString> expected;
        if (c.endNotice) expected.push_back(B({0x8a, 0x13}));
        expected.push_back(B({0x24, 5, 1}));
        EXPECT_EQ(sent_.Drain(), expected);
    }
    role_.GameMasterByte = 0;
    scene_.ClearEffects();
}

// Keys go to the window while a modal window is open, not to the running game; Escape
// never reaches a game.
TEST_F(ArcadeHostWires, WhileAModalWindowIsOpenTheKeysMissTheQuickBlade) {
    TouchGameEvent(26, 28);
    auto* blade = dynamic_cast<TUlm_FastBlade*>(scene_.RunningSmallGame());
    ASSERT_NE(blade, nullptr);
    for (int t = 0; t < 20000 && !blade->keyReady; ++t) Tick();
    ASSERT_TRUE(blade->keyReady);
    const uint16_t wrong = blade->targets[0] == 0 ? platform::VK_DOWN : platform::VK_UP;
    // The main text prompt is modal: the arrow goes to its editor, Enter answers it.
    bool answered = false;
    ASSERT_TRUE(Context().Windows().PromptText("arcade", [&answered](bool, const ByteString&) { answered = true; }));
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(MenuHandler()->ModalFlag);
    Press(wrong);
    EXPECT_EQ(blade->lives, 5);
    Press(platform::VK_RETURN);
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(answered);
    ASSERT_FALSE(MenuHandler()->ModalFlag);
    Press(platform::VK_ESCAPE);
    EXPECT_EQ(blade->lives, 5);
    Press(wrong);
    EXPECT_EQ(blade->lives, 4);
    scene_.CancelSmallGame();
    scene_.ClearEffects();
}

// Spot the difference of an event effect, through the mouse router: the first press
// anywhere starts the 99 seconds and also reaches the windows; then the clock runs out,
// "失败!" stays three seconds and the game ends with its failure event.
TEST_F(ArcadeHostWires, SpotTheDifferenceStartsOnTheFirstPressAndLosesWhenTheClockRunsOut) {
    TouchGameEvent(26, 32);
    ASSERT_EQ(scene_.SmallGameKind, 32);
    auto* game = dynamic_cast<TFerla_FindError*>(scene_.RunningSmallGame());
    ASSERT_NE(game, nullptr);
    sent_.Clear();
    Tick();
    EXPECT_EQ(game->state, 0);
    // A right press reaches neither the game nor the windows.
    MenuHandler()->MouseDown(1, 0, 500, 200);
    MenuHandler()->MouseUp(1, 0, 500, 200);
    EXPECT_EQ(game->state, 0);
    Click(500, 200);
    ASSERT_EQ(game->state, 1);
    const uint32_t started = now_;
    uint32_t lostAt = 0;
    for (int t = 0; t < 20000 && scene_.RunningSmallGame() != nullptr; ++t) {
        Tick();
        if (scene_.RunningSmallGame() != nullptr && game->state == 4 && lostAt == 0) {
            lostAt = now_;
            EXPECT_EQ(game->secondsLeft, 0);
        }
    }
    ASSERT_EQ(scene_.RunningSmallGame(), nullptr);
    EXPECT_GE(lostAt - started, 99000u);
    EXPECT_GT(now_ - lostAt, 3000u);
    EXPECT_EQ(SmallGameResult(), 0);
    EXPECT_EQ(OutcomeMark(), kArcadeLostMark);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x8a, 0x13}), B({0x24, 5, 1})}));
    scene_.ClearEffects();
}

}  // namespace
}  // namespace qc::test
