// An item put into the chat line through the built client: a Ctrl press on an inventory
// slot inserts the item's link marker at the chat editor's caret, and the line the control
// bar sends carries the link block (the count, then each link's five bytes) after it.
#include <gtest/gtest.h>

#include <vector>

#include "app/qo_stagectrl.h"
#include "core/chat_handlers.h"
#include "core/stage_session.h"
#include "list_choice_fixture.h"
#include "support/in_game_stage_hooks.h"
#include "windows/qo_controlform.h"

namespace qc::test {
namespace {

constexpr uint16_t kLinkedSword = 23100;

class ChatLinkWires : public ListChoiceFixture {
protected:
    ChatLinkWires() {
        items_.Add(kLinkedSword, 2, "Sword");
        role_.SetFactionId(12);
        role_.Attr54 = 10;
        bar_.SelectChannel(3);
        sent_.Drain();
    }
    // The stage controller frees the scene, the game windows and the message builder it
    // finds at its end: the fixture's own are not its to free.
    ~ChatLinkWires() override {
        MsgSender() = nullptr;
        SceneCtrl() = nullptr;
        ItemForm() = nullptr;
        ControlForm() = nullptr;
    }

    // The chat line goes through the stage controller.
    Tqo_StageCtrl stage_;
    ScopedGlobal<StageSession*> session_{CurrentSession(), &stage_};
    ScopedGlobal<uint8_t> chat_{ChatAllowed(), 1};
    ScopedGlobal<uint8_t> publicChat_{PublicChatAllowed(), 1};
    Tqo_ControlForm bar_;
    ScopedGlobal<Tqo_ControlForm*> barGlobal_{ControlForm(), &bar_};
    // The mouse reaches the windows only on the game stage.
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
};

TEST_F(ChatLinkWires, ACtrlPressOnAnInventorySlotLinksTheItemIntoTheSentLine) {
    Put(3, 0, kLinkedSword, 5, 7);
    Tqo_Editor& editor = *bar_.ChatEditor;
    editor.SetText("hi");
    ASSERT_EQ(editor.RawCaret, 2);
    // The inventory open on the screen; the player presses its first place with the mouse,
    // through the menu handler's routing.
    MenuHandler()->AddForm(&inventory_);
    inventory_.Open();
    Frame();
    const TPoint at = inventory_.Slots[0]->ScreenPos();
    const auto press = [&](uint32_t shift) {
        const int32_t x = at.X + inventory_.Slots[0]->Width / 2, y = at.Y + inventory_.Slots[0]->Height / 2;
        MenuHandler()->MouseMove(shift, x, y);
        Frame();
        Frame();
        MenuHandler()->MouseDown(0, shift, x, y);
        MenuHandler()->MouseUp(0, shift, x, y);
        Frame();
    };
    // A press without Ctrl links nothing.
    press(0);
    EXPECT_EQ(editor.LinkCount, 0);
    EXPECT_EQ(editor.Text, ByteString("hi"));
    press(4);
    MenuHandler()->RemoveForm(&inventory_);
    ASSERT_EQ(editor.LinkCount, 1);
    EXPECT_EQ(editor.Text, ByteString("hi") + B({0, kLinkedSword & 0xFF, kLinkedSword >> 8, 5, 0, 7}));
    EXPECT_EQ(editor.RawCaret, editor.RawLength) << "the caret moved behind the link";

    clock_.AdvanceMs(2001);
    bar_.SendChat();
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    // The sect channel's line (2/4): the link block before the line, which keeps the marker.
    const ByteString marker = B({0, kLinkedSword & 0xFF, kLinkedSword >> 8, 5, 0, 7});
    EXPECT_EQ(sent[0], B({2, 4, 1}) + marker.substr(1) + "hi" + marker);
    EXPECT_EQ(editor.LinkCount, 0);
}

}  // namespace
}  // namespace qc::test
