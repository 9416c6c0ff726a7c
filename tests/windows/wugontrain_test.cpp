// The master's teaching window: the first opening's list, additions by a click on the
// left list, a level typed for a right row, Confirm's messages as exact bytes, and the
// revert when the window closes unconfirmed; the server's list and introduction.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "dialog_screen.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/clock.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/mav_memo.h"
#include "windows/qo_textinputform.h"
#include "windows/zil_wugontrain.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Screen points of a left row and a right row (the window sits at 25, 52).
constexpr int32_t kTeachLeftX = 25 + 100;
constexpr int32_t kTeachRightX = 25 + 450;
int32_t TeachRowY(int32_t r) { return 52 + 201 + 21 * r + 5; }

class WuGonTrainTest : public ::testing::Test {
protected:
    WuGonTrainTest() {
        context_.messageLog.Set(&notes_);
        kf_.Names = {{1203, "太极拳"}};
        role_.Skills[0].Level = 41;  // 基本刀法
        role_.Skills[1].Level = 1;   // 基本枪法: not in the first list
        role_.MartialArts[0] = {0, 61, 0, 1203};
        clock_.SetMs(100000);
    }
    ~WuGonTrainTest() override {
        delete Zil_WuGonTrain();
        Zil_WuGonTrain() = nullptr;
    }
    Tzil_WuGonTrain& Open() {
        Tzil_WuGonTrain& w = Tzil_WuGonTrain::Instance();
        w.Open();
        return w;
    }
    TeachState& State() { return kf_.Teach; }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
    SentCapture sent_;
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
};

TEST_F(WuGonTrainTest, AnAddedArtWithATypedLevelIsConfirmedAsExactBytes) {
    Tzil_WuGonTrain& w = Open();
    ASSERT_EQ(State().TeachCount, 1);
    EXPECT_EQ(State().TeachList[0].Level, 20);  // 41 / 2
    EXPECT_EQ(w.RightBar->RowCount, 1);

    w.MouseDown(0, kTeachLeftX, TeachRowY(1));  // 基本枪法 at level 1
    ASSERT_EQ(State().TeachCount, 2);
    EXPECT_EQ(State().TeachList[1].ArtId, 8002);
    w.MouseDown(0, kTeachLeftX, TeachRowY(0));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"此武功已经列入传授栏"});
    notes_.notes.clear();

    // Without a sect: 35 is refused, 20 accepted for the level-41 art.
    w.MouseDown(0, kTeachRightX, TeachRowY(0));
    EXPECT_EQ(State().TeachList[0].Selected, 1);
    w.OnTeachLevelEntered(true, 36);
    EXPECT_EQ(State().TeachList[0].Level, 20);
    w.OnTeachLevelEntered(true, 35);
    w.OnTeachLevelEntered(false, 21);
    EXPECT_EQ(State().TeachList[0].Level, 35);

    w.Memo->Lines = {"line one", "line two"};
    sent_.Clear();
    notes_.notes.clear();
    w.Confirm();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({153, 12}) + U16(8001) + U16(35) + U16(8002) + U16(0),
                                                       B({153, 13}) + "line one\r\nline two"}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你要传授的武功等级已经设定成功"});
    w.Confirm();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(State().SelfIntroduction, "line one\r\nline two");

    w.Close();
    EXPECT_EQ(Zil_WuGonTrain(), nullptr);
    EXPECT_EQ(State().TeachList[0].Level, 35);
    EXPECT_EQ(State().TeachCount, 2);
    screen_.handler_.ProcessQueues();  // frees the window
}

TEST_F(WuGonTrainTest, ClosingUnconfirmedRevertsToTheLastConfirmedList) {
    Tzil_WuGonTrain& w = Open();
    w.SelectTab(2);
    kf_.Attributes.push_back(KFAtrRecord{});
    w.MouseDown(0, kTeachLeftX, TeachRowY(0));  // 太极拳 without a sect: refused
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你尚无门派 只能传授基本武功和自创武功"});
    w.SelectTab(1);
    w.MouseDown(0, kTeachLeftX, TeachRowY(1));
    ASSERT_EQ(State().TeachCount, 2);
    w.Close();
    EXPECT_EQ(State().TeachCount, 1);
    EXPECT_FALSE(State().TeachList[1].Occupied());
    screen_.handler_.ProcessQueues();  // frees the window
}

TEST_F(WuGonTrainTest, TheServersListAndIntroductionReplaceTheFirstFill) {
    TakeServerTeachList({{1203, 40}, {8015, 9}});
    TakeServerIntroduction("hello\r\nworld");
    ASSERT_NE(Zil_WuGonTrain(), nullptr);
    Tzil_WuGonTrain& w = Open();
    EXPECT_EQ(State().TeachCount, 2);
    EXPECT_EQ(State().TeachList[0].Name, "太极拳");
    EXPECT_EQ(State().TeachList[0].SavedLevel, 40);
    EXPECT_EQ(w.Memo->Lines, (std::vector<ByteString>{"hello", "world"}));
    EXPECT_EQ(Tzil_WuGonTrain::RowText("太极拳", 40), "太极拳" + ByteString(22, ' ') + " 40");
    w.Confirm();
    EXPECT_TRUE(sent_.Drain().empty());
}

}  // namespace
}  // namespace qc::test
