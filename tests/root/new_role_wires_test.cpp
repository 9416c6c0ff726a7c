// The new-character window as the running client shows it: the client built through the
// real composition root with its user-interface core, the stage controller entering the
// new-character stage, and the player's presses and keys through the menu handler, one
// drawn frame at a time as the main loop draws them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/qo_newroleform.h"
#include "app/qo_stagectrl.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "support/archive_writer.h"
#include "support/menu_picture_root.h"
#include "support/bytes.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "support/window_wires_test.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_messageform.h"

namespace qc::test {
namespace {

// The built client with its user-interface core, the pictures of the window's buttons
// (the attribute steps' three frames side by side), the messages sent caught, and the stage
// controller in the new-character stage.
class NewRoleWires : public WindowWiresTest {
protected:
    NewRoleWires() {
        clock_.SetMs(100000);
        SetElapsedStart();
        std::vector<ArchiveEntry> pictures = {{"new005", OpaquePicture(45, 15)},
                                                                     {"new006", OpaquePicture(45, 15)}};
        for (const char* name : {"new001s", "add021", "new002s", "add022"})
            pictures.push_back({name, OpaqueButtonFrames(40, 40)});
        for (const char* name : {"new004s", "add024"}) pictures.push_back({name, OpaqueButtonFrames(80, 28)});
        root_.Load(pictures);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        stage_ = std::make_unique<Tqo_StageCtrl>();
        // The stage made its connection; the test's catches what is sent.
        stageLink_.reset(std::exchange(Commute(), &sent_.comm));
        session_ = std::make_unique<ScopedGlobal<StageSession*>>(CurrentSession(), stage_.get());
        stage_->NextStage = StageSession::kNewRole;
        stage_->EnterStage();
        Frame();
    }
    ~NewRoleWires() override {
        {
            // The builder and the connection are the test's: the stage frees its own.
            ScopedGlobal<Tqo_MsgSender*> builder(MsgSender(), nullptr);
            ScopedGlobal<Tqo_Commute*> link(Commute(), nullptr);
            stage_.reset();
        }
        session_.reset();
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Type(const std::string& text) {
        for (char ch : text) MenuHandler()->KeyPress(static_cast<uint8_t>(ch));
        Frame();
    }
    Tqo_AddButton& Raise(int i) { return *NewRoleForm()->AttributeButtons[static_cast<size_t>(i)]; }
    Tqo_AddButton& Lower(int i) { return *NewRoleForm()->AttributeButtons[static_cast<size_t>(i) + 7]; }
    ByteString BoxText() const {
        Tqo_MessageForm* box = MessageForm();
        return box != nullptr && box->Visible ? box->Text : ByteString();
    }

    MenuPictureRoot root_;
    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    // The program's own hooks: the routers ask the stage controller for the stage.
    GameRoutingHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    std::unique_ptr<Tqo_Commute> stageLink_;
    std::unique_ptr<Tqo_StageCtrl> stage_;
    std::unique_ptr<ScopedGlobal<StageSession*>> session_;
};

// A press outside the four places ends the intro map with the first place's map. The five
// free points go by presses on the raise buttons, which then all refuse; a lower press
// gives one back and opens them again. The female button keeps the male choice for later.
// Creation is refused while the name is empty or a point is free; with a typed name and
// nickname and no point left it has the stage controller send the name for the first role
// slot, and waits.
TEST_F(NewRoleWires, TheWindowsPressesSpendThePointsAndSendTheName) {
    Tqo_NewRoleForm* form = NewRoleForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->Visible);
    ASSERT_TRUE(form->Intro);
    Click(400, 300);
    EXPECT_FALSE(form->Intro);
    EXPECT_EQ(form->StartMap, 1305);
    ASSERT_EQ(form->FreePoints, 5);

    for (int i = 0; i < 5; ++i) Press(Raise(0));
    EXPECT_EQ(form->Attributes[0], 5);
    EXPECT_EQ(form->FreePoints, 0);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Raise(i).Enabled) << i;
    Press(Raise(1));  // refused: no point is free
    EXPECT_EQ(form->Attributes[1], 0);
    EXPECT_TRUE(Lower(0).Enabled);
    EXPECT_FALSE(Lower(1).Enabled);
    Press(Lower(0));
    EXPECT_EQ(form->FreePoints, 1);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Raise(i).Enabled) << i;

    Press(*form->FemaleButton);
    EXPECT_EQ(form->Face, 128);
    EXPECT_EQ(form->Body, 128);

    Press(*form->CreateButton);
    EXPECT_EQ(BoxText(), "请输入正确玩家姓名及外号");
    EXPECT_TRUE(sent_.Drain().empty());
    MessageForm()->Close();
    Frame();

    Press(*form->NameField);
    ASSERT_EQ(MenuHandler()->Focused, form->NameField);
    Type("hero");
    uint16_t tab = platform::VK_TAB;
    MenuHandler()->KeyDown(tab, 0);
    ASSERT_EQ(MenuHandler()->Focused, form->NicknameField);
    Type("nick");
    Press(*form->CreateButton);
    EXPECT_EQ(BoxText(), "创建角色前,需要把属性点全部分配！");
    EXPECT_TRUE(sent_.Drain().empty());
    MessageForm()->Close();
    Frame();

    Press(Raise(6));
    EXPECT_EQ(form->FreePoints, 0);
    Press(*form->CreateButton);
    EXPECT_TRUE(form->Busy);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({32, 1}) + "hero"});
    // The stage controller keeps the name as the first slot's role and that slot pending.
    EXPECT_EQ(stage_->RoleRecord1, "hero");
    EXPECT_EQ(stage_->PendingRoleSlot, 1);
    EXPECT_TRUE(MenuHandler()->ModalFlag);
    Press(*form->CreateButton);  // the request is outstanding
    EXPECT_TRUE(sent_.Drain().empty());
}

}  // namespace
}  // namespace qc::test
