// Commands of the command panel that read state other subsystems keep, in the client
// built through the real composition root: the pet's busy flags that the pet messages
// set, the ring the contest message stores, and the advanced-skill work and gold stove
// of the life skills that the game-table command ends.
#include <gtest/gtest.h>

#include <vector>

#include "core/client_context.h"
#include "features/pets/zv_petform.h"
#include "features/sects/mav_casinomenu.h"
#include "features/skills/zil_goldstoveform.h"
#include "features/skills/zil_highlevelskill.h"
#include "platform/clock.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/command_couples.h"
#include "windows/command_gates.h"
#include "windows/qo_messageform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace command_wires {

constexpr int32_t kOwnId = 5000;

// The built client with its user-interface core, a world with the own avatar at
// (400, 300) on map 10, the own character, the notes and the messages sent caught, and a
// clock that moves a second between commands (the action rate lets five through a second).
class CommandWires : public ::testing::Test {
protected:
    CommandWires() {
        clock_.SetMs(50000);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        const int32_t place = men_.AddMan(kOwnId);
        men_.OwnAvatarId = kOwnId;
        own_ = men_.GetMan(place);
        own_->MapId = 10;
        own_->PlaceAt(400, 300, 4);
        role_.CharacterId = kOwnId;
    }
    ~CommandWires() override {
        client_.Context().messageLog.Set(nullptr);
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    void Run(int32_t id) {
        clock_.AdvanceMs(1001);
        ExecuteCommand(client_.Context(), id);
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_MapCtrl camera_;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal_{MapCtrl(), &camera_};
    Tqo_Man* own_ = nullptr;
};

// The pet status and trade commands wait while the pet is out on an errand or training:
// the pet messages (183/42 errand shown and back, 183/43 practice started) set and clear
// the follower's two busy flags that the commands read.
TEST_F(CommandWires, ThePetCommandsWaitWhileThePetIsOutOrTraining) {
    own_->AttachPet(20500, "Q");
    role_.ActivePet = 1;
    const ByteString busy = "Q宝外出或修行去,无法使用此指令";
    struct Step {
        const char* what;
        ByteString record;  // 183's payload, from its sub-code
        bool refused;
    };
    const Step steps[] = {
        {"out on an errand", B({42}) + I32(kOwnId) + B({1, 1}), true},
        {"back from it", B({42}) + I32(kOwnId) + B({2}), false},
        {"practising", B({43}), true},
    };
    for (const Step& step : steps) {
        Dispatch(183, step.record);
        for (const int32_t id : {2017, 2018}) {
            notes_.notes.clear();
            Run(id);
            const bool saidBusy = !notes_.notes.empty() && notes_.notes.front() == busy;
            EXPECT_EQ(saidBusy, step.refused) << step.what << ", command " << id;
            if (id == 2017) {
                EXPECT_EQ(Zv_PetForm() != nullptr && Zv_PetForm()->Visible, !step.refused) << step.what;
            }
            // The status window is modal: closed, so that the next command runs.
            if (Zv_PetForm() != nullptr) Zv_PetForm()->Close();
            MenuHandler()->ProcessQueues();
        }
    }
}

// The ring the server stores as the own character's ring data (contest message 169,
// sub-code 94) is the current couple item: while it is one of the two rings, a ring's
// question to a player only ends the pick; with another item stored the question goes out.
TEST_F(CommandWires, AStoredRingHoldsBackTheRingQuestion) {
    Tqo_Man& other = *men_.GetMan(men_.AddMan(7000));
    other.MapId = 10;
    other.PlaceAt(450, 300, 4);
    Tqo_Cursor& cursor = *GameCursor();
    auto askWithRing = [&] {
        cursor.SetCursor(101);
        cursor.CommandArgA = 23045;
        cursor.BeginPick(PickAskTarget);
        MenuHandler()->SetMousePos(450, 290);
        cursor.PickClick(450, 290);
    };
    struct Case {
        uint16_t stored;
        size_t sent;
    };
    for (const Case c : {Case{23046, 0}, Case{23045, 0}, Case{30001, 1}}) {
        Dispatch(169, B({94}) + U16(c.stored) + U16(0) + B({0}));
        sent_.Drain();
        askWithRing();
        const std::vector<ByteString> out = sent_.Drain();
        ASSERT_EQ(out.size(), c.sent) << c.stored;
        if (c.sent == 1) {
            EXPECT_EQ(out[0], ByteString("\x9B\x33", 2) + I32(7000) + U16(23045));
        }
        EXPECT_EQ(cursor.CursorNumber, 0) << c.stored;
    }
}

// The game-table command ends the cursor's pending work first: planting (cursor 88 while
// the advanced-skill work state is 2, as the life skills keep it) is cancelled, an open
// gold stove is hidden, and the settings menu opens.
TEST_F(CommandWires, TheGameTableCommandEndsPlantingAndHidesTheGoldStove) {
    Tqo_Cursor& cursor = *GameCursor();
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.SetWorkState(1);
    cursor.SetCursor(88);
    Run(2021);
    EXPECT_EQ(cursor.CursorNumber, 88);  // idle work: nothing to end
    ASSERT_NE(CasinoMenu(), nullptr);
    MenuHandler()->CloseAndFreeLater(CasinoMenu());
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(CasinoMenu(), nullptr);

    skill.SetWorkState(2);
    NpcWindows().Open("life skills", "Tzil_GoldStoveForm", {"Open", {}, {}, {}});
    ASSERT_NE(GoldStoveForm(), nullptr);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(GoldStoveForm()->Visible);
    // The stove holds the modal state while it is alone; a dialog over it takes that state
    // (and gives it up on closing), and then the commands run again.
    MenuHandler()->SetModal(true, MessageForm());
    MenuHandler()->SetModal(false, MessageForm());
    Run(2021);
    EXPECT_EQ(cursor.CursorNumber, 0);
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(GoldStoveForm()->Visible);
    EXPECT_NE(CasinoMenu(), nullptr);
}

}  // namespace command_wires
}  // namespace qc::test
