// The stage controller's chat senders and requests as the running client reaches them: the
// client built through the real composition root with its user-interface core and the
// game windows made as the game stage makes them, the real stage controller as the
// session, chat lines typed into the control bar and sent with Return through the menu
// handler's key router, the command panel's commands, and the server's records through the
// message registry. What leaves is read from the connection's queues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qo_stagectrl.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "core/chat_handlers.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/stage_session.h"
#include "platform/clock.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/fake_battle.h"
#include "support/in_game_stage_hooks.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/ui_core.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_controlform.h"
#include "windows/qo_textinputform.h"
#include "world/own_avatar_link.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class RunningBattle final : public FakeBattle {
public:
    bool InBattle() override { return running; }
    bool running = false;
};

// The own avatar (500, "Me") and Ann (700) side by side on map 10, both in the player list;
// the own character in sect 12 and organisation 3 with water to spare, its player record in
// party 9; chat allowed.
class StageOperationWires : public ::testing::Test {
protected:
    static constexpr int32_t kOwn = 500, kAnn = 700;
    StageOperationWires() {
        clock_.SetMs(100000);
        SetElapsedStart();  // the game tick counts from this test's clock
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        role_.CharacterId = kOwn;
        role_.Attr54 = 50;
        role_.SetAvatarLink(&link_);  // as the scene's world links them
        men_.OwnAvatarId = kOwn;
        for (const auto& [id, x] : {std::pair{kOwn, 400}, std::pair{kAnn, 450}}) {
            Tqo_Man& man = *men_.GetMan(men_.AddMan(id));
            man.MapId = 10;
            man.PlaceAt(x, 300, 4);
            // The frame's draw list of the camera, which holds the characters in view.
            camera_.AddToDrawList(DrawObjectKind::Man, id, 0, x, 300);
        }
        players_.GetPlayer(players_.IndexOrAdd(kOwn))->SetName("Me");
        players_.GetPlayer(players_.IndexOrAdd(kOwn))->PartyId = 9;
        players_.GetPlayer(players_.IndexOrAdd(kAnn))->SetName("Ann");
        role_.SetFactionId(12);  // on the own player record, through the link
        role_.SetOrgId(3);
        scene_.CurrentMapId = 10;
        sent_.Drain();
    }
    ~StageOperationWires() override {
        client_.Context().messageLog.Set(nullptr);
        client_.Context().battle.Set(nullptr);
        role_.SetAvatarLink(nullptr);
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // A line typed into the control bar's chat line on `channel` and sent with Return, past
    // the chat line's gap; what it sent.
    std::vector<ByteString> Say(int32_t channel, const std::string& text) {
        Tqo_ControlForm& bar = *ControlForm();
        bar.SelectChannel(channel);
        clock_.AdvanceMs(2001);
        MenuHandler()->SetFocus(bar.ChatEditor);
        for (char c : text) MenuHandler()->KeyPress(static_cast<uint8_t>(c));
        EXPECT_EQ(bar.ChatEditor->Text, text);
        uint16_t enter = platform::VK_RETURN;
        MenuHandler()->KeyDown(enter, 0);
        MenuHandler()->ProcessQueues();
        EXPECT_TRUE(bar.ChatEditor->Text.empty()) << channel;
        return sent_.Drain();
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TestClient client_;
    // The chat lines and requests go through the stage controller; it frees the message
    // builder it finds at its end, so it is made before the capture.
    Tqo_StageCtrl stageCtrl_;
    ScopedGlobal<StageSession*> session_{CurrentSession(), &stageCtrl_};
    SentCapture sent_;
    // The nearby speech goes straight to the connection, as the builder's messages do.
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    NoteRecorder notes_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    OwnAvatarLink link_;
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_MapCtrl camera_;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal_{MapCtrl(), &camera_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal_{GameSet(), &settings_};
    ScopedGlobal<uint8_t> chatAllowed_{ChatAllowed(), 1};
    ScopedGlobal<uint8_t> publicChat_{PublicChatAllowed(), 1};
    ScopedGlobal<OwnStatusValues> status_{OwnStatus(), OwnStatusValues{}};
};

// Each channel of the chat line reaches the server through the stage controller's sender
// of that channel: code 2 with the channel's sub-code (world 1, immortals 2, sect 4,
// organisation 5, party 6), the whisper (3) with the partner's id, the nearby speech (4)
// with the ids of the characters in view, and the customer-service line (199/4); each
// chat line carries the chat editor's link block (its count byte alone here).
TEST_F(StageOperationWires, TypedChatLinesGoOutThroughTheStagesChatSenders) {
    ASSERT_NE(ControlForm(), nullptr);
    ControlForm()->TalkTargetId = kAnn;
    struct Case {
        int32_t channel;
        ByteString sent;
    };
    const Case cases[] = {
        {0, B({2, 1, 0}) + "hi"},
        {1, B({3}) + I32(kAnn) + B({0}) + "hi"},
        {2, B({4, 1}) + I32(kAnn) + B({0}) + "hi"},
        {3, B({2, 4, 0}) + "hi"},
        {4, B({2, 5, 0}) + "hi"},
        {5, B({2, 6, 0}) + "hi"},
        {7, B({199, 4}) + "hi"},
        {8, B({2, 2, 0}) + "hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(Say(c.channel, "hi"), std::vector<ByteString>{c.sent});
    }
    // The stage's senders keep the chat line's own rules: the third repeat of a world line
    // is refused with its note and sends nothing.
    notes_.notes.clear();
    Say(0, "again");
    Say(0, "again");
    Say(0, "again");
    ASSERT_EQ(ControlForm()->ChatEditor->Text, "");
    ControlForm()->SelectChannel(0);
    clock_.AdvanceMs(2001);
    MenuHandler()->SetFocus(ControlForm()->ChatEditor);
    for (char ch : std::string("again")) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
    uint16_t enter = platform::VK_RETURN;
    MenuHandler()->KeyDown(enter, 0);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"换个话题吧"});
}

// The command panel's nickname command asks for the nickname; an answer that passes the
// panel's check goes out through the stage controller as the nickname change (19); a
// nickname with a blank is refused with "不正确的新外号" and sends nothing.
TEST_F(StageOperationWires, TheNicknameCommandSendsTheChangeThroughTheStage) {
    const auto answer = [&](const ByteString& text) {
        clock_.AdvanceMs(1001);
        ExecuteCommand(client_.Context(), 8001);
        Tqo_TextInputForm* prompt = TextInputForm();
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(prompt->Visible);
        EXPECT_EQ(prompt->Caption, "请输入新的外号");
        prompt->TextEditor->SetText(text);
        prompt->Ok();
        MenuHandler()->ProcessQueues();
    };
    answer("Hero");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{ByteString(1, 19) + "Hero"});
    answer("a b");
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(notes_.notes.back(), "不正确的新外号");
}

// The command panel's call for help in a battle sends the stage controller's id list of
// the characters around (109: the count, then each id), here Ann alone.
TEST_F(StageOperationWires, TheHelpCallSendsTheCharactersAroundAsTheStagesIdList) {
    RunningBattle battle;
    battle.running = true;
    client_.Context().battle.Set(&battle);
    scene_.SceneMode = 2;
    clock_.AdvanceMs(5000);
    ExecuteCommand(client_.Context(), 2002);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({109, 1}) + I32(kAnn)});
}

// The own avatar's action states (130) and the practice cursor the server accepts (184/7):
// the master manual used from the bag makes cursor 65; its acceptance puts the cursor's
// work in its continuing state (2); the end of an action (0) then starts the work
// (cursor 22, work state 1, the own character's work state 1); a work action (3 to 6)
// takes it on to 2 again, and the next end starts it again. Another character's states,
// and a work action while the work is not in state 1, change nothing. Without the energy
// to work the start refuses with "(精力不足)无法工作" and the work ends.
TEST_F(StageOperationWires, ThePracticeCursorsAcceptanceAndTheAvatarsActionsStepTheWorkStates) {
    ItemTableScope items(900);
    items.Add(33550, 20, "秘笈").KindParam = 400;
    role_.MartialArts[0] = TMartialArt{0, 150, 0, 400};
    role_.Attr43 = 10'000'000;
    role_.StudyPoints = 65200;
    role_.JingMax = role_.Jing = 900;
    role_.ShenMax = role_.Shen = 900;
    role_.QiMax = 9000;
    for (int skill : {5, 7, 12, 13}) role_.Skills[static_cast<size_t>(skill)].Level = 100;
    role_.Attr73 = 100;
    // The study takes the whole 精; comprehension and fortune of 240 let work start on none.
    role_.Attr32 = 120;
    role_.Attr33 = 120;
    ASSERT_TRUE(role_.AppendItem(33550, 0, 1));
    int bag = 0, place = -1;
    for (int b = 1; b <= Tqo_Role::kBagCount && place < 0; ++b)
        for (size_t i = 0; i < role_.Bag(b).Places.size(); ++i)
            if (role_.Bag(b).Places[i].Id() == 33550) bag = b, place = static_cast<int>(i);
    ASSERT_GE(place, 0);
    Tqo_Cursor& cursor = *GameCursor();
    client_.Context().ItemUse().UseByIdFamily(bag, place);
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(cursor.CursorNumber, 65) << "the manual's study cursor";
    EXPECT_EQ(cursor.WorkState, 0);
    const auto action = [&](int32_t id, uint8_t state) { Dispatch(130, I32(id) + B({state, 0})); };

    Dispatch(184, B({7}));
    EXPECT_EQ(cursor.WorkState, 2) << "accepted: the work continues";
    action(kAnn, 0);
    action(kOwn, 3);
    EXPECT_EQ(cursor.WorkState, 2) << "another's end, and a work action out of state 1";
    action(kOwn, 0);
    EXPECT_EQ(cursor.WorkState, 1) << "the end of the action starts the work";
    EXPECT_EQ(cursor.CursorNumber, 22);
    EXPECT_EQ(role_.WorkState, 1);
    for (uint8_t work : {3, 6}) {
        SCOPED_TRACE(int{work});
        action(kOwn, work);
        EXPECT_EQ(cursor.WorkState, 2) << "a work action takes it on";
        action(kOwn, 0);
        EXPECT_EQ(cursor.WorkState, 1) << "and the next end starts it again";
    }

    action(kOwn, 5);
    ASSERT_EQ(cursor.WorkState, 2);
    role_.Attr32 = role_.Attr33 = 0;
    notes_.notes.clear();
    action(kOwn, 0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"(精力不足)无法工作"});
    EXPECT_EQ(cursor.WorkState, 0);
    EXPECT_EQ(role_.WorkState, 3);
}

}  // namespace
}  // namespace qc::test
