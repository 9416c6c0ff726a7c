// The master's teaching window and the learning-conditions window as the running client
// reaches them: the client built through the real composition root with its user-interface
// core, the teaching records of code 185 through the message registry, the master's menu
// lines, and every press given to the menu handler's mouse router.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "kungfu/teach_state.h"
#include "kungfu/vy_kfmanager.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/menu_picture_root.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "support/window_wires_test.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/master_commands.h"
#include "windows/zil_learnrestriction.h"
#include "windows/zil_wugontrain.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// A picture of `frames` frames side by side, opaque, so that the mouse finds it.
std::string TeachWiresFrames(int32_t frames, int32_t width, int32_t height) {
    return RawPicture12(frames * width, height,
                        std::vector<uint16_t>(static_cast<size_t>(frames * width * height), 0x07E0));
}

// Screen points of the teaching window's rows (the window sits at 25, 52).
constexpr int32_t kTeachWiresLeftX = 25 + 100;
int32_t TeachWiresRowY(int32_t r) { return 52 + 201 + 21 * r + 5; }

class TeachingWindowsWires : public WindowWiresTest {
protected:
    TeachingWindowsWires() {
        clickSettleFrames_ = 15;  // frames after a click, till a button's pressed look ends
        clock_.SetMs(100000);
        SetElapsedStart();
        std::vector<ArchiveEntry> pictures;
        for (const char* name : {"pad020", "pad021"}) pictures.push_back({name, TeachWiresFrames(2, 74, 30)});
        for (const char* name : {"teach08", "teach03"}) pictures.push_back({name, TeachWiresFrames(2, 88, 20)});
        pictures.push_back({"cls002", TeachWiresFrames(2, 16, 16)});
        root_.Load(pictures);
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        catalogue_.Names = {{1203, "太极拳"}};
        role_.Skills[0].Level = 41;  // 基本刀法
        role_.Skills[1].Level = 10;  // 基本枪法
    }
    ~TeachingWindowsWires() override {
        if (Zil_WuGonTrain() != nullptr) Zil_WuGonTrain()->Close();
        if (Zil_LearnRestriction() != nullptr) Zil_LearnRestriction()->Close();
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        client_.Context().messageLog.Set(nullptr);
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }

    MenuPictureRoot root_;
    TestClient client_;
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    NoteRecorder notes_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commGlobal_{Commute(), &sent_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    TVy_KFManager catalogue_;
    ScopedGlobal<TVy_KFManager*> catalogueGlobal_{KFManager(), &catalogue_};
    ScopedGlobal<TeachState> teach_{KFTeach(), TeachState{}};
};

// A teaching list cut short (185/12) keeps its pairs but does not count as the master's
// teaching data; a whole one does. With 30 arts listed, a click on the first left row adds
// the 31st entry; the list is then full, and a further click adds nothing and says nothing.
// Confirm sends the one changed entry.
TEST_F(TeachingWindowsWires, AClickAddsUpToTheThirtyFirstEntryAndConfirmSendsIt) {
    Dispatch(185, B({12}) + U16(10001) + U16(5) + U16(10002) + U16(5) + B({7}));
    EXPECT_EQ(KFTeach().TeachCount, 2);
    EXPECT_EQ(KFTeach().TeachList[1].ArtId, 10002);
    ChooseMasterCommand(3);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你已经达到师父的条件 但你还没有设定武功传授"});

    ByteString thirty;
    for (uint16_t a = 0; a < 30; ++a) thirty += U16(static_cast<uint16_t>(10001 + a)) + U16(5);
    Dispatch(185, B({12}) + thirty);
    EXPECT_TRUE(KFTeach().TeachDataLoaded);
    ChooseMasterCommand(3);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"请先打开师徒关系开关"});

    ChooseMasterCommand(1);
    ASSERT_NE(Zil_WuGonTrain(), nullptr);
    Tzil_WuGonTrain& w = *Zil_WuGonTrain();
    sent_.Drain();
    Frame();
    Click(kTeachWiresLeftX, TeachWiresRowY(0));  // 基本刀法
    ASSERT_EQ(KFTeach().TeachCount, 31);
    EXPECT_EQ(KFTeach().TeachList[30].ArtId, 8001);
    EXPECT_EQ(KFTeach().TeachList[30].Changed, 1);
    EXPECT_EQ(w.RightBar->RowCount, 31);
    Click(kTeachWiresLeftX, TeachWiresRowY(1));  // 基本枪法: the list is full
    EXPECT_EQ(KFTeach().TeachCount, 31);
    EXPECT_FALSE(KFTeach().TeachList[31].Occupied());
    EXPECT_TRUE(Notes().empty());

    Press(*w.ConfirmButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({153, 12}) + U16(8001) + U16(0)});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你要传授的武功等级已经设定成功"});
    EXPECT_EQ(KFTeach().TeachList[30].SavedArtId, 8001);
}

// A master whose 16 condition slots all hold other arts (185/24) still sets and sends the
// conditions of a taught art; no other art's slot takes them.
TEST_F(TeachingWindowsWires, WithEveryConditionSlotTakenTheConditionsAreSentAndKeptNowhere) {
    for (uint16_t a = 0; a < 16; ++a) Dispatch(185, B({24}) + U16(static_cast<uint16_t>(2001 + a)) + B({0}) + I32(7));
    Dispatch(185, B({12}) + U16(1203) + U16(40));
    ChooseMasterCommand(2);
    sent_.Drain();
    ChooseTeachConditionArt(1);
    ASSERT_NE(Zil_LearnRestriction(), nullptr);
    Tzil_LearnRestriction& w = *Zil_LearnRestriction();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.Slot, -1);
    EXPECT_TRUE(Notes().empty());
    for (Tqo_Editor* e : w.Editors) e->SetText("");
    w.Editors[0]->SetText("30");
    Frame();
    Press(*w.ConfirmButton);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({153, 14}) + I32(1203) + B({0}) + I32(30)});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你要传授的武功学习条件已经设定成功"});
    for (const LearnConditionRecord& slot : KFTeach().LearnConditions) EXPECT_EQ(slot.Values[0], 7);
}

}  // namespace
}  // namespace qc::test
