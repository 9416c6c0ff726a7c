// The escort agency's consign, goods and job windows and the post office's work window:
// the fee and its refusal, consignments grouped by item byte, choosing lines with Shift,
// Ctrl and the right button, taking the chosen goods, accepting jobs and handing letters.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/economy/economy_module.h"
#include "features/economy/vy_bodyguard.h"
#include "features/economy/vy_bodyguard_forms.h"
#include "features/economy/vy_bodyguard_list.h"
#include "features/economy/vy_postoffice.h"
#include "features/sects/mav_textinputform.h"
#include "features/economy_fixture.h"
#include "platform/vk.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/fake_windows.h"
#include "ui/menu_handler.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"

namespace qc::test {
namespace {

// The NPC dialogue's questions as asked, answered by the test.
class QuestionWindows : public FakeWindows {
public:
    bool ShowNpcQuestion(const ByteString& speaker, int32_t npc, const ByteString& text, bool,
                         const std::vector<ByteString>& answers, std::function<void(int32_t)> onChoice) override {
        Speaker = speaker;
        Npc = npc;
        Text = text;
        Answers = answers;
        Choose = std::move(onChoice);
        return true;
    }
    ByteString Speaker, Text;
    int32_t Npc = 0;
    std::vector<ByteString> Answers;
    std::function<void(int32_t)> Choose;
};

class EscortWindowsTest : public EconomyTest {
protected:
    EscortWindowsTest() {
        client_.Context().windows.Set(&windows_);
        items_.Add(11001, 0, 0, 1, "剑").Price = 20000;
        items_.Add(11002, 0, 0, 1, "盾").Price = 1000;
        items_.Add(11003, 0, 4, 1, "令");          // never leaves the player
        items_.Add(47001, 20, 0, 1, "包裹");       // bag 3: an agency parcel
        items_.Add(47162, 20, 0, 1, "信");         // bag 3: the post office's letter
        items_.Add(47161, 40, 0, 1, "镖");         // bag 5: escort goods
        role_.Money = 100000;
    }
    ~EscortWindowsTest() override {
        Economy().EscortJob.reset();
        Economy().PostOfficeJob.reset();
    }
    EconomyModule& Economy() { return client_.Context().Module<EconomyModule>(); }
    // The number prompt the running client makes at start-up.
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptScope_{TextInputForm(), &prompt_};
    TVy_BodyGaurdHandle& Record(uint8_t mode) {
        Economy().EscortJob = std::make_unique<TVy_BodyGaurdHandle>();
        Economy().EscortJob->Mode = mode;
        return *Economy().EscortJob;
    }
    // A left or right click on a shown line of a list.
    void ClickLine(TVy_BodyGaurdListBox& list, int32_t line, uint32_t shift = 0, bool right = false) {
        const TPoint p = list.ScreenPos();
        const int32_t x = p.X + 22;
        const int32_t y = p.Y + 10 + (line - list.TopLine) * list.CellHeight + 2;
        handler_.SetMousePos(x, y);
        if (right) list.RightMouseDown(shift, x, y);
        else list.MouseDown(shift, x, y);
    }
    static std::vector<int32_t> ChosenLines(const TVy_BodyGaurdListBox& list) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < TVy_BodyGaurdListBox::kFlagLines; ++i)
            if (list.Chosen(i)) out.push_back(i);
        return out;
    }
    static std::string Consign(const std::string& name, int id, int variant, int byte, int count) {
        return "\x3D" + EcoLe(static_cast<int64_t>(name.size()), 1) + name + EcoLe(id, 2) + EcoLe(variant, 2) +
               EcoLe(byte, 1) + EcoLe(count, 1);
    }

    QuestionWindows windows_;
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
};

// The agency's consign service, as the map's NPC service asks for it, takes the inventory
// from the command panel and opens the consign window over the bags; its close button ends
// the service and gives the inventory back.
TEST_F(EscortWindowsTest, TheConsignServiceTakesTheInventoryUntilItsWindowCloses) {
    CommandPanel().CanOpenInventory = 1;
    NpcWindows().Open("economy", "TVy_BodyGaurdHandle", NpcWindowCall{"OpenItemWindow", {1}, {}, {}});
    ASSERT_NE(Economy().EscortJob, nullptr);
    EXPECT_EQ(Economy().EscortJob->Mode, 1);
    TVy_BodyGaurdItemForm* w = Economy().EscortJob->ConsignForm;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(handler_.ModalWindow, w);
    EXPECT_EQ(CommandPanel().CanOpenInventory, 0);
    Tqo_CloseButton* close = nullptr;
    for (Tqo_GrBasic* c : w->Children)
        if (auto* b = dynamic_cast<Tqo_CloseButton*>(c)) close = b;
    ASSERT_NE(close, nullptr);
    close->OnClick();
    EXPECT_EQ(Economy().EscortJob, nullptr);
    EXPECT_EQ(CommandPanel().CanOpenInventory, 1);
    handler_.ProcessQueues();
}

TEST_F(EscortWindowsTest, TheFeeIsAskedWhenTheMoneyCoversEveryPiece) {
    struct Case {
        uint16_t item;
        uint32_t money;
        const char* question;  // empty: refused
    };
    const std::vector<Case> cases = {
        {11002, 300, "总共要300元请问您愿意托镖吗?"},  // 1,000: the least fee, 100 a piece
        {11001, 3000, "总共要3000元请问您愿意托镖吗?"},
        {11001, 2999, ""},
    };
    for (const Case& c : cases) {
        TVy_BodyGaurdHandle& record = Record(1);
        OpenConsignWindow(client_.Context());
        ASSERT_NE(record.ConsignForm, nullptr);
        role_.Money = c.money;
        record.Amount = 3;
        notes_.notes.clear();
        windows_.Text.clear();
        AskFee(client_.Context(), c.item);
        if (*c.question == '\0') {
            EXPECT_EQ(Notes(), (std::vector<ByteString>{"您的钱不够喔"}));
            EXPECT_NE(record.ConsignForm, nullptr) << "the consign window stays";
            EXPECT_TRUE(windows_.Text.empty());
        } else {
            EXPECT_EQ(windows_.Text, ByteString(c.question));
            EXPECT_EQ(windows_.Speaker, "镖局老板");
            EXPECT_EQ(windows_.Npc, 39009);
            EXPECT_EQ(windows_.Answers, (std::vector<ByteString>{"是", "否"}));
            EXPECT_EQ(record.ConsignForm, nullptr);
        }
    }
}

TEST_F(EscortWindowsTest, ARightClickConsignsTheTypedPiecesOnePerRunOfItemByte) {
    // Bag 1: the shield with item bytes 7, 5, 7 and one of another variant.
    role_.AppendItem(11002, 0, 7);
    role_.AppendItem(11002, 0, 5);
    role_.AppendItem(11002, 2, 5);
    role_.AppendItem(11002, 0, 7);
    struct Case {
        int32_t typed;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {5, {Consign("Ann", 11002, 0, 5, 1), Consign("Ann", 11002, 0, 7, 2)}},  // more than held: all 3
        {2, {Consign("Ann", 11002, 0, 5, 1), Consign("Ann", 11002, 0, 7, 1)}},  // the first two entries
    };
    for (const Case& c : cases) {
        TVy_BodyGaurdHandle& record = Record(1);
        record.ConsignMode = 2;
        ClearSent();
        ConsignItem(client_.Context(), 1, 11002, 0, 7);
        EXPECT_EQ(record.Amount, 3);
        // The count is typed into the number prompt.
        prompt_.TextEditor->Text = std::to_string(c.typed);
        prompt_.Ok();
        ASSERT_TRUE(windows_.Choose);
        windows_.Choose(0);  // 是
        // The name is typed into the shared prompt that the answer opened.
        ASSERT_NE(SharedTextPrompt(), nullptr);
        SharedTextPrompt()->Editor->Text = "Ann";
        SharedTextPrompt()->Confirm();
        EXPECT_EQ(Sent(), std::vector<ByteString>(c.sent.begin(), c.sent.end())) << c.typed;
        EXPECT_EQ(Economy().EscortJob, nullptr);
    }
}

TEST_F(EscortWindowsTest, RefusedPicksAndNamesEndWithoutAConsignment) {
    role_.AppendItem(11003, 0, 1);
    role_.AppendItem(11002, 0, 1);
    TVy_BodyGaurdHandle& record = Record(1);
    ConsignItem(client_.Context(), 1, 11003, 0, 1);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"此物品不可托送"}));
    EXPECT_TRUE(record.ConsignList.empty());
    // A pick after a refused fee consigns the new item, not the earlier one.
    role_.Money = 0;
    ConsignItem(client_.Context(), 1, 11001, 0, 1);
    role_.Money = 1000;
    ConsignItem(client_.Context(), 1, 11002, 0, 1);
    ASSERT_EQ(record.ConsignList.size(), 1u);
    EXPECT_EQ(record.ConsignList[0].ItemId, 11002);
    // An empty name notes and frees the record; the inventory opens again.
    CommandPanel().CanOpenInventory = 0;
    NameEntered(client_.Context(), true, "");
    EXPECT_EQ(Notes().back(), "姓名不可为空白");
    EXPECT_EQ(Economy().EscortJob, nullptr);
    EXPECT_EQ(CommandPanel().CanOpenInventory, 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EscortWindowsTest, ShiftCtrlAndTheRightButtonChooseLinesAndMoveTheAnchor) {
    TVy_BodyGaurdListBox list(nullptr);
    list.SetBounds(0, 0, 318, 232);
    for (int i = 0; i < 8; ++i) list.AddLine("line" + std::to_string(i));
    std::vector<int32_t> fired;
    list.OnChoose = [&fired](int32_t anchor) { fired.push_back(anchor); };
    ClickLine(list, 5);
    ClickLine(list, 2, platform::kShiftShift);
    EXPECT_EQ(ChosenLines(list), (std::vector<int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(list.Anchor, 2);
    ClickLine(list, 5, 0, true);
    EXPECT_EQ(ChosenLines(list), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(list.Anchor, 2) << "not the anchor: the anchor stays";
    ClickLine(list, 2, 0, true);
    EXPECT_EQ(list.Anchor, 4) << "the highest line still chosen";
    ClickLine(list, 7, platform::kShiftCtrl);
    EXPECT_EQ(ChosenLines(list), (std::vector<int32_t>{3, 4, 7}));
    ClickLine(list, 1);
    EXPECT_EQ(ChosenLines(list), (std::vector<int32_t>{1}));
    // A miss keeps the selection and still tells the anchor.
    handler_.SetMousePos(0, 0);
    list.MouseDown(0, 0, 0);
    EXPECT_EQ(fired, (std::vector<int32_t>{5, 2, 7, 1, 1}));

    // The post office's list only marks the clicked line.
    TVy_PostOfficeListBox post(nullptr);
    post.SetBounds(0, 0, 320, 280);
    for (int i = 0; i < 4; ++i) post.AddLine("job" + std::to_string(i));
    ClickLine(post, 1);
    ClickLine(post, 3, platform::kShiftShift);
    EXPECT_EQ(ChosenLines(post), (std::vector<int32_t>{1, 3}));
    post.Clear();
    EXPECT_EQ(post.Anchor, -1);
    EXPECT_TRUE(ChosenLines(post).empty());
}

TEST_F(EscortWindowsTest, TheGoodsWindowPagesAndTakesTheChosenLines) {
    TVy_BodyGaurdHandle& record = Record(2);
    std::string goods;
    for (int i = 0; i < 20; ++i) goods += B(3) + "Ann" + U16(11001) + U16(0) + B(static_cast<uint8_t>(i));
    Dispatch(73, goods);
    ASSERT_NE(record.GoodsForm, nullptr);
    TVy_BodyGaurdReciveObjForm& form = *record.GoodsForm;
    EXPECT_TRUE(form.Hint);
    EXPECT_EQ(form.List->LineCount(), 20);
    EXPECT_EQ(handler_.ModalWindow, &form);
    form.PageDown();
    EXPECT_EQ(form.List->TopLine, 14);
    form.PageDown();
    EXPECT_EQ(form.List->TopLine, 14);
    form.PageUp();
    EXPECT_EQ(form.List->TopLine, 0);
    // Nothing chosen: the take button does nothing.
    form.TakeChosen();
    EXPECT_TRUE(Sent().empty());
    ClickLine(*form.List, 0);
    ClickLine(*form.List, 3, platform::kShiftCtrl);
    form.TakeChosen();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0][0], '\x3F');
    EXPECT_EQ(Sent()[0].substr(2), std::string("\x01\x04", 2));
    EXPECT_EQ(Economy().EscortJob, nullptr);
    // The window freed itself from its own button: it goes at the end of the tick.
    EXPECT_EQ(handler_.FreeQueue.size(), 1u);
}

TEST_F(EscortWindowsTest, TheWorkMenuAsksForAKindAndAJobIsAcceptedUnlessItsValueIsZero) {
    NpcWindows().Open("economy", "TVy_BodyGaurdHandle", NpcWindowCall{"AskWorkKind", {3}, {}, {}});
    ASSERT_NE(Economy().EscortJob, nullptr);
    EXPECT_EQ(windows_.Answers, (std::vector<ByteString>{"镖局包裹", "镖局镖车", "镖局护卫", "取消"}));
    windows_.Choose(1);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x40\x03", 2)}));
    ClearSent();
    Dispatch(77, B(3) + I32(0) + I32(1200));
    TVy_BodyGaurdListCanSendForm* form = Economy().EscortJob->JobsForm;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->List->Lines, (std::vector<ByteString>{"报酬 0 元的工作", "报酬1200 元的工作"}));
    ClickLine(*form->List, 0);
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(Economy().EscortJob, nullptr);
    ClickLine(*form->List, 1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 6), "\x43\x03" + EcoLe(1200, 4));
    EXPECT_EQ(Economy().EscortJob, nullptr);

    // With a work item carried the menu is not offered.
    role_.AppendItem(47161, 0, 1);
    windows_.Answers.clear();
    NpcWindows().Open("economy", "TVy_BodyGaurdHandle", NpcWindowCall{"AskWorkKind", {3}, {}, {}});
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您的身上已经有打工物品"}));
    EXPECT_TRUE(windows_.Answers.empty());
    EXPECT_EQ(Economy().EscortJob, nullptr);
}

TEST_F(EscortWindowsTest, TheValuableMenuAsksForCartOrGuard) {
    role_.Attr43 = 100000;
    role_.Attr61 = 100;
    role_.Attr68 = 100;
    const auto open = [] { NpcWindows().Open("economy", "TVy_BodyGaurdHandle", NpcWindowCall{"AskValuableWorkKind", {3}, {}, {}}); };
    open();
    EXPECT_EQ(windows_.Answers, (std::vector<ByteString>{"镖局镖车", "镖局护卫", "取消"}));
    windows_.Choose(0);
    windows_.Choose(1);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{std::string("\x40\x06", 2), std::string("\x40\x05", 2)}));
    windows_.Choose(2);
    EXPECT_EQ(Economy().EscortJob, nullptr);
}

TEST_F(EscortWindowsTest, ThePostOfficeListsItsJobsUnlessALetterIsInBagThree) {
    // A letter in bag 5 only is not carried.
    items_.Add(47073, 40, 0, 1, "信");
    role_.AppendItem(47073, 0, 1);
    NpcWindows().Open("economy", "TVy_PostOfficeHandle", NpcWindowCall{"Create", {}, {}, {}});
    ASSERT_NE(Economy().PostOfficeJob, nullptr);
    Dispatch(77, B(1) + I32(800) + I32(0) + I32(1200));
    TVy_PostOfficeWorkForm* form = Economy().PostOfficeJob->Window;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(handler_.IsRegistered(form));
    EXPECT_EQ(form->List->Lines, (std::vector<ByteString>{"报酬 800 元的工作", "报酬 0 元的工作", "报酬1200 元的工作"}));
    ClickLine(*form->List, 1);
    EXPECT_TRUE(Sent().empty());
    ClickLine(*form->List, 2);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 6), "\x43\x01" + EcoLe(1200, 4));
    EXPECT_EQ(Economy().PostOfficeJob, nullptr);
    EXPECT_EQ(handler_.FreeQueue.size(), 1u) << "freed at the end of the tick";

    // A letter in bag 3: a note and no window; handing it in sends it.
    role_.AppendItem(47162, 3, 9);
    NpcWindows().Open("economy", "TVy_PostOfficeHandle", NpcWindowCall{"Create", {}, {}, {}});
    Dispatch(77, B(1) + I32(800));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"您的身上已经有打工物品"}));
    EXPECT_EQ(Economy().PostOfficeJob->Window, nullptr);
    ClearSent();
    NpcWindows().Open("economy", "TVy_PostOfficeHandle", NpcWindowCall{"DeliverWorkGoods", {}, {}, {}});
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].substr(0, 6), "\x3C" + EcoLe(47162, 2) + EcoLe(3, 2) + EcoLe(9, 1));
}

}  // namespace
}  // namespace qc::test
