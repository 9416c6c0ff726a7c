// The activity that an automatic re-login resumes, through the real composition root: the
// advanced-skill practice runs as the item use starts it, the server closes the link, the
// stage controller's capture fills its resume record from what runs, and the map-ready
// record after the re-login starts the same work again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/qo_stagectrl.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/services/crafting_world_service.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "world/own_status.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr uint16_t kTrainingBook = 63190;  // first series, mining, tier 9 (levels 80-89)
constexpr uint16_t kPracticeBook = 58682;  // smithing sun series, book level 7 (61-70)

// The client in the login stage with the link up, an own character with energy, the
// per-role options with automatic reconnection on, a cursor and a scene.
class ResumeWires : public ::testing::Test {
protected:
    ResumeWires() : clockScope_(clock_) {
        clock_.SetMs(100000000000000ull);
        client_.Context().messageLog.Set(&notes_);
        set_.Options[80] = 1;
        role_.CharacterId = 9;
        role_.Jing = 100;
        role_.Money = 5000;
        role_.ThirdSkills[5].Level = 85;
        role_.AdvancedSkills[0] = TAdvancedSkill{7, 1, 65, 0};
        stage_ = std::make_unique<Tqo_StageCtrl>([this] {
            auto s = std::make_unique<platform::ScriptedClientSocket>();
            sockets_.push_back(s.get());
            return std::unique_ptr<platform::ClientSocket>(std::move(s));
        });
        CurrentSession() = stage_.get();
        stage_->ServerAddress = "127.0.0.1";
        stage_->ServerPort = 7000;
        stage_->LeaveStage();
        stage_->ConnectAndLogin("player01", "Secret Pw");
        sockets_.at(0)->AcceptConnection();
        Commute()->PollSocket();
        Skills().CreateAdvancedSkills();
        scene_.SceneLoading = false;
    }
    ~ResumeWires() override {
        Skills().FreeAdvancedSkills();
        // The scene is the test's: the controller leaves it alone.
        SceneCtrl() = nullptr;
        stage_.reset();
        CurrentSession() = nullptr;
    }
    CraftingWorldService& Skills() { return client_.Context().CraftingWorld(); }
    // The server closes the link: the lost connection is reported and the capture runs.
    void LoseTheConnection() {
        sockets_.at(0)->ServerCloses();
        Commute()->PollSocket();
    }
    // After the re-login the world is made again and the new map comes ready.
    void MapReadyAfterRelogin() {
        Skills().FreeAdvancedSkills();
        Skills().CreateAdvancedSkills();
        Commute()->NormalQueue.clear();
        scene_.SceneLoading = true;
        client_.Context().Messages().Dispatch(client_.Context(), 49, {});
    }
    bool Sent(const ByteString& start) const {
        for (const ByteString& m : Commute()->NormalQueue)
            if (m.compare(0, start.size(), start) == 0) return true;
        return false;
    }

    platform::ManualClock clock_;
    platform::ScopedClock clockScope_;
    TestClient client_;
    NoteRecorder notes_;
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setGlobal_{GameSet(), &set_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal_{GameCursor(), &cursor_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    ScopedGlobal<OwnStatusValues> status_{OwnStatus(), OwnStatusValues{}};
    std::vector<platform::ScriptedClientSocket*> sockets_;
    std::unique_ptr<Tqo_StageCtrl> stage_;
};

// A training book in use is resumed as the training (kind 8) with its book: the map-ready
// record gives the advanced skill its book, mode and time stamp back and uses the book again.
TEST_F(ResumeWires, ATrainingBookPracticeComesBackAfterTheRelogin) {
    Skills().PracticeWithItem(kTrainingBook);
    ASSERT_NE(HighLevelSkill()->PracticeValue, 0u);
    LoseTheConnection();
    EXPECT_EQ(stage_->ReconnectTriedFlag, 1);
    EXPECT_EQ(stage_->Resume.Kind, 8);
    EXPECT_EQ(stage_->Resume.ModeByte, 2);
    EXPECT_EQ(stage_->Resume.Target, kTrainingBook);

    MapReadyAfterRelogin();
    const Tzil_HighLevelSkill& skill = *HighLevelSkill();
    EXPECT_EQ(skill.TrainingBookId, kTrainingBook);
    EXPECT_EQ(skill.PracticeMode, 2);
    EXPECT_NE(skill.PracticeValue, 0u);
    EXPECT_EQ(cursor_.CursorNumber, 88);
    EXPECT_TRUE(Sent(B({0x9E, 89}) + U16(kTrainingBook)));
    EXPECT_EQ(stage_->Resume.Kind, 0);  // consumed once
}

// A practice book (mode 0) is resumed as the advanced work (kind 6): the command panel's
// practice item and the mode come back and the time stamp starts again. The page boy
// hired, the porter's run (mode 1, the bank) and the owl out on its errand add their
// follow-up bits: the page boy is hired again, the porter gets its mode and items back and
// is asked for, and the owl is sent out again.
TEST_F(ResumeWires, APracticeBookWithThePageBoyThePorterAndTheOwlComesBack) {
    CommandPanel().RememberedItemId = kPracticeBook;  // as the item use stores it
    Skills().PracticeWithItem(kPracticeBook);
    ASSERT_NE(HighLevelSkill()->PracticeValue, 0u);
    role_.BookBoyMark = 1;
    Tzil_HighLevelSkill& running = *HighLevelSkill();
    running.PorterTarget = 1;
    running.PorterItems[1] = Tzil_HighLevelSkill::PorterSlot{28001, 0, 3};
    running.PorterStartTime = 700000;
    OwnStatus().OwlAtHome = 0;
    OwnStatus().OwlErrand = 2;
    LoseTheConnection();
    EXPECT_EQ(stage_->Resume.Kind, 6);
    EXPECT_EQ(stage_->Resume.ToolId, kPracticeBook);
    EXPECT_EQ(stage_->Resume.FollowUpBits, 0x10 | 0x08 | 0x01);
    EXPECT_EQ(stage_->Resume.OwlTarget, 2);

    CommandPanel().RememberedItemId = 0;
    role_.BookBoyMark = 0;
    OwnStatus().OwlErrand = 0;
    MapReadyAfterRelogin();
    const Tzil_HighLevelSkill& skill = *HighLevelSkill();
    EXPECT_EQ(skill.PracticeMode, 0);
    EXPECT_NE(skill.PracticeValue, 0u);
    EXPECT_EQ(CommandPanel().RememberedItemId, kPracticeBook);
    EXPECT_EQ(role_.WorkState, 2);
    EXPECT_EQ(role_.BookBoyMark, 1);
    EXPECT_TRUE(Sent(B({0x9E, 55, 1})));  // the page boy
    EXPECT_EQ(skill.PorterTarget, 1);
    EXPECT_EQ(skill.PorterItems[1].ItemId, 28001);
    EXPECT_EQ(skill.PorterItems[1].ItemByte, 3);
    EXPECT_TRUE(Sent(B({0x9E, 37})));  // the porter
    EXPECT_EQ(OwnStatus().OwlErrand, 2);
    EXPECT_TRUE(Sent(B({0x9E, 51, 2})));
    EXPECT_EQ(notes_.notes.back(), ByteString("枭出去罗"));
}

// The owl out and the stove's servant alone keep a record (the reconnection goes ahead)
// with their bits but no activity kind, and the map-ready record resumes nothing of it.
TEST_F(ResumeWires, TheOwlAndTheServantAloneKeepTheirBitsButNoActivity) {
    OwnStatus().OwlAtHome = 0;
    OwnStatus().OwlErrand = 2;
    HighLevelSkill()->ServantHired = 1;
    LoseTheConnection();
    EXPECT_EQ(stage_->ReconnectTriedFlag, 1);
    EXPECT_EQ(stage_->Resume.Kind, 0);
    EXPECT_EQ(stage_->Resume.FollowUpBits, 0x08 | 0x04);
    MapReadyAfterRelogin();
    EXPECT_FALSE(Sent(B({0x9E, 51})));
}

// Closing the practice window ends what the record would resume, whatever activity it
// holds: the practice window is open (not practising) while a training book is in use, the
// link is lost and the capture keeps the training (kind 8); the player closes the practice
// window before the map is ready again, and the re-login resumes nothing.
TEST_F(ResumeWires, ClosingThePracticeWindowEndsTheResumeOfAnyActivity) {
    ExecuteCommand(client_.Context(), 3001);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    TMav_DrillWugon& window = *Mav_DrillWugon();
    Skills().PracticeWithItem(kTrainingBook);
    ASSERT_NE(HighLevelSkill()->PracticeValue, 0u);
    LoseTheConnection();
    EXPECT_EQ(stage_->ReconnectTriedFlag, 1);
    ASSERT_EQ(stage_->Resume.Kind, 8);
    ASSERT_NE(window.Buttons[0], nullptr);
    window.Buttons[0]->OnClick();
    EXPECT_EQ(Mav_DrillWugon(), nullptr);
    EXPECT_EQ(stage_->Resume.Kind, 0);
    // Without a menu handler to free it at the end of the tick, the window is the test's.
    if (MenuHandler() == nullptr) delete &window;
    else MenuHandler()->ProcessQueues();

    MapReadyAfterRelogin();
    EXPECT_EQ(HighLevelSkill()->TrainingBookId, 0);
    EXPECT_FALSE(Sent(B({0x9E, 89})));
}

// Nothing running keeps nothing: the lost connection shows its box.
TEST_F(ResumeWires, NothingRunningKeepsNoRecord) {
    LoseTheConnection();
    EXPECT_EQ(stage_->ReconnectTriedFlag, 0);
    EXPECT_EQ(stage_->Resume.Kind, 0);
    EXPECT_EQ(client_.Box().Text, "server connected broken. type: 12");
}

}  // namespace
}  // namespace qc::test
