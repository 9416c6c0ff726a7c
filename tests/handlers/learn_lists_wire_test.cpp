// Through the composition root: the server's copy book (190/1) opens the learning window
// and tells the server; its study result (104) fills the learned list; an empty copy book
// is only noted; the refuse list (190/4) opens and follows the server's answers (190/5);
// the server mode (50/11) reaches the learning window's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "kungfu/vy_kfmanager.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_stoplisten.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class LearnListsWireTest : public ::testing::Test {
protected:
    LearnListsWireTest() {
        client_.Context().messageLog.Set(&notes_);
        kf_.Names = {{1203, "太极拳"}, {1022, "罗汉拳"}};
        role_.StudyPoints = 10;
        role_.Jing = 100;
    }
    ~LearnListsWireTest() override {
        delete Mav_StudyWugon();
        delete Mav_StopListen();
    }
    void Dispatch(uint8_t code, const std::string& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }

    NoteRecorder notes_;
    TestClient client_;
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commuteScope_{Commute(), &capture_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
};

TEST_F(LearnListsWireTest, ACopyBookOpensTheLearningWindowAndItsResultFillsIt) {
    Dispatch(190, B({1}) + U16(1203) + U16(1022));
    TMav_StudyWugon* w = Mav_StudyWugon();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mode, 2);
    ASSERT_EQ(w->Catalogue.size(), 2u);
    EXPECT_EQ(w->Catalogue[0].Name, "太极拳");
    EXPECT_EQ(w->Catalogue[1].Name, "罗汉拳");
    EXPECT_EQ(capture_.Drain(), std::vector<ByteString>{B({36, 5, 2})});
    Dispatch(104, U16(1203) + U16(1) + I32(0) + U16(9) + U16(80));
    ASSERT_EQ(w->Learned.size(), 1u);
    EXPECT_EQ(w->Learned[0].Id, 1203);
    EXPECT_EQ(w->Learned[0].Level, 1);
    EXPECT_EQ(role_.MartialArts[0].ArtId, 1203);
    EXPECT_EQ(role_.StudyPoints, 9);
    EXPECT_TRUE(notes_.notes.empty());
}

TEST_F(LearnListsWireTest, AnEmptyCopyBookIsOnlyNoted) {
    Dispatch(190, B({1}));
    EXPECT_EQ(Mav_StudyWugon(), nullptr);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"未记录武功无法开启抄本"});
    EXPECT_TRUE(capture_.Drain().empty());
}

TEST_F(LearnListsWireTest, TheRefuseListOpensAndFollowsTheServersAnswers) {
    Dispatch(190, B({4, 3}) + "Ann");
    TMav_StopListen* w = Mav_StopListen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind, 3);
    ASSERT_EQ(w->Lines.size(), 1u);
    w->RefuseNameEntered(true, "Bo");
    EXPECT_EQ(capture_.Drain(), std::vector<ByteString>{B({163, 4}) + "Bo"});
    Dispatch(190, B({5, 1, 1}));
    ASSERT_EQ(w->Lines.size(), 2u);
    EXPECT_EQ(w->Lines[1].Name, "Bo");
}

TEST_F(LearnListsWireTest, TheServerModeReachesTheLearningWindow) {
    EXPECT_FALSE(StudyPanel().ServerMode);
    Dispatch(50, B({11}));
    EXPECT_TRUE(StudyPanel().ServerMode);
}

}  // namespace
}  // namespace qc::test
