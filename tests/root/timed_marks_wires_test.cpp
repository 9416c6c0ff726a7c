// The short-lived things on characters as the running client reaches them: the world
// that the scene controller builds, the server's records through the registry and the
// map camera's frame. Another character's emblem record is its timed aura; the own
// character's contest battle timer, started by the contest message in a battle, leaves
// the battle when it runs out as the avatar is drawn.
#include <gtest/gtest.h>

#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/picture/plain_pic.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace timed_marks_wires {

constexpr int32_t kOwnId = 9;
constexpr int32_t kOtherId = 20;

class TimedMarksWires : public ::testing::Test {
protected:
    TimedMarksWires() {
        clock_.SetMs(50000);
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwnId;
        scene_.CreateWorld();
        Avatar().MapId = 10;
        Avatar().PlaceAt(400, 300, 4);
        PlayerManager()->GetPlayer(PlayerManager()->AddPlayer(kOtherId))->Name = "Ann";
        const int32_t place = ManManager()->AddMan(kOtherId);
        other_ = ManManager()->GetMan(place);
        other_->MapId = 10;
        other_->PlaceAt(450, 320, 4);
        frame_.SetSize(800, 600);
    }
    ~TimedMarksWires() override {
        scene_.FreeWorld();
        client_.Context().messageLog.Set(nullptr);
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    Tqo_Man& Avatar() { return *ManManager()->OwnAvatar(); }
    // Queued messages of code 49 sub-code 7 (leaving the battle).
    size_t LeaveRequests() const {
        size_t n = 0;
        for (const ByteString& m : sent_.Peek()) n += m == ByteString("\x31\x07", 2);
        return n;
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commGlobal_{Commute(), &sent_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    Tqo_Man* other_ = nullptr;
    Tqo_PlainPic frame_;
};

// Emblems 1 to 5 give the character's aura kind (1, 1, 4, 3, 2) for 1,000,000 ms from
// now; another code restarts nothing visible; 0 clears the kind alone. The own avatar's aura, which
// its items keep, is not touched by the record.
TEST_F(TimedMarksWires, AnotherCharactersEmblemRecordIsItsTimedAura) {
    struct Case {
        uint8_t emblem;
        int32_t kind;
    };
    for (const Case& c : {Case{3, 4}, Case{1, 1}, Case{4, 3}, Case{2, 1}, Case{5, 2}, Case{7, 2}, Case{0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.emblem));
        clock_.AdvanceMs(20);
        Send(135, I32(kOtherId) + B(c.emblem));
        EXPECT_EQ(other_->AuraKind, c.kind);
        if (c.emblem != 0) {
            EXPECT_EQ(other_->AuraStart, TickNow());
        }
    }
    Send(135, I32(kOtherId) + B(3));
    EXPECT_EQ(other_->AuraLength, 1000000);
    // Another character's aura lasts until the next code, however long the frames run.
    clock_.AdvanceMs(2000000);
    MapCtrl()->DrawMapObjects(frame_);
    ManManager()->RunFrames();
    EXPECT_EQ(other_->AuraKind, 4);

    Avatar().StartItemAura(37003);
    ASSERT_EQ(Avatar().AuraKind, 4);
    Send(135, I32(kOwnId) + B(0));
    Send(135, I32(kOwnId) + B(1));
    EXPECT_EQ(Avatar().AuraKind, 4);
    EXPECT_EQ(Avatar().AuraLength, 900000);
}

// The contest message of code 50 (sub-code 7, in a battle) starts the own timer of 300
// seconds; the frame after more than 300 whole seconds queues the battle leave (49/7)
// once and stops the timer. A timer stopped by sub-code 8 leaves nothing.
TEST_F(TimedMarksWires, TheContestBattleTimerLeavesTheBattleWhenItRunsOut) {
    TJq jq;
    ScopedGlobal<TJq*> jqGlobal(Jq(), &jq);
    jq.BattleType = 4;
    jq.EnterFightMode();
    ASSERT_TRUE(client_.Context().Battle().InBattle());

    Send(50, B(7));
    clock_.AdvanceMs(300999);  // 300 whole seconds: not more than the length
    MapCtrl()->DrawMapObjects(frame_);
    EXPECT_EQ(LeaveRequests(), 0u);
    clock_.AdvanceMs(1);
    MapCtrl()->DrawMapObjects(frame_);
    EXPECT_EQ(LeaveRequests(), 1u);
    clock_.AdvanceMs(1000);
    MapCtrl()->DrawMapObjects(frame_);
    EXPECT_EQ(LeaveRequests(), 1u);

    sent_.Clear();
    Send(50, B(7));
    clock_.AdvanceMs(1000);
    Send(50, B(8));
    clock_.AdvanceMs(400000);
    MapCtrl()->DrawMapObjects(frame_);
    EXPECT_EQ(LeaveRequests(), 0u);
}

// A character's gesture (code 19, shown with role option 66 on) plays its social action
// with the sentence from the game's constant emote lines as a chat line: the farewell
// toward the own avatar, the own avatar's anger alone, the farewell toward a character
// out of view (no name between the texts); an action whose texts are not known adds no
// line but still shows its picture's frames.
TEST_F(TimedMarksWires, AGestureRecordPlaysTheEmoteAndLogsItsSentence) {
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
    Send(19, I32(kOtherId) + I32(kOwnId) + B(2));
    EXPECT_EQ(other_->EmoteShown, 0);  // option 66 off: nothing
    settings.Options[66] = 1;
    Send(19, I32(kOtherId) + I32(kOwnId) + B(2));
    EXPECT_EQ(other_->EmoteShown, 1);
    EXPECT_EQ(other_->EmoteStart, TickNow());
    EXPECT_EQ(other_->EmoteFrameCount, 4);
    Send(19, I32(kOwnId) + I32(0) + B(0));
    Send(19, I32(kOtherId) + I32(777) + B(2));
    Send(19, I32(kOtherId) + I32(0) + B(19));
    EXPECT_EQ(other_->EmoteFrameCount, 5);
    EXPECT_EQ(notes_.chatLines, (std::vector<ByteString>{"Ann双手一拱，对你说道：『后会有期！』",
                                                        "你气的满脸通红，一副怒发冲冠的模样。",
                                                        "Ann双手一拱，对说道：『后会有期！』"}));
}

}  // namespace timed_marks_wires
}  // namespace qc::test
