// The own child's command menu and child menu as the running client reaches them: a press
// on the own child on the map opens the command menu, its buttons are pressed with the
// mouse, the list pop-ups and the text prompt are the real ones, and the equipment page
// talks to the server through the message registry.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game_set.h"
#include "features/sects/mav_childmenu.h"
#include "features/sects/mav_kidsmenu.h"
#include "features/pets/zil_cutbbinfoform.h"
#include "windows/command_panel_fields.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "windows/game_routing_hooks.h"
#include "windows/mav_form.h"
#include "windows/qo_optionforms.h"
#include "windows/qo_textinputform.h"
#include "ui/qo_editor.h"
#include "world/children.h"

namespace qc::test {
namespace {

constexpr int32_t kChildWiresChildId = kListOwnId + 30000000;

class ChildMenuWires : public ListChoiceFixture {
protected:
    ChildMenuWires() {
        own_ = children_.GetChild(children_.EnsureChild(kChildWiresChildId));
        children_.OwnChild = own_;
    }
    ~ChildMenuWires() override {
        if (ChildMenuWindow() != nullptr) ChildMenuWindow()->CloseMenu();
        if (KidsMenuWindow() != nullptr) KidsMenuWindow()->CloseMenu();
        if (TextInputForm() != nullptr && TextInputForm()->Visible) TextInputForm()->Cancel();
        MenuHandler()->ProcessQueues();
        children_.OwnChild = nullptr;
    }
    // A press (button 0) or right press (button 1) of the mouse on `element` at (x, y).
    static void PressOn(Tqo_Element* element, int32_t x, int32_t y, int32_t button = 0) {
        ASSERT_NE(element, nullptr);
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->SetHovered(element);
        MenuHandler()->MouseDown(button, 0, x, y);
        MenuHandler()->MouseUp(button, 0, x, y);
        MenuHandler()->ProcessQueues();
    }
    // The player presses the open command menu's button n.
    static void PressCommand(int32_t n) {
        TMav_KidsMenu* menu = KidsMenuWindow();
        ASSERT_NE(menu, nullptr);
        for (int32_t y = menu->Top; y < menu->Top + menu->Height; ++y)
            for (int32_t x = menu->Left; x < menu->Left + menu->Width; ++x)
                if (menu->CommandAt(x, y) == n) return PressOn(menu, x, y);
        FAIL() << "no point of command " << n;
    }
    // The command menu opened by a press on the own child, then its command n.
    void Command(int32_t n) {
        PressOn(own_, 300, 300);
        PressCommand(n);
    }
    // The cell of `grid` that shows item `code` (null when none shows it).
    static TMav_GridImage* CellShowing(TMav_Grid& grid, uint16_t code) {
        for (Tqo_GrBasic* c : grid.Children)
            if (auto* cell = dynamic_cast<TMav_GridImage*>(c); cell != nullptr && !cell->Empty)
                if (const TGridEntry* e = grid.EntryAt(grid.PlaceOf(*cell)); e != nullptr && e->Code == code) return cell;
        return nullptr;
    }
    static void RightPressCell(TMav_GridImage* cell) {
        ASSERT_NE(cell, nullptr);
        const TPoint at = cell->CellScreenPos();
        PressOn(cell, at.X + 2, at.Y + 2, 1);
    }
    void Tick(uint32_t ms) {
        clock_.AdvanceMs(ms);
        SetTickNow(ElapsedMs());
    }
    static void Answer(const ByteString& text) {
        ASSERT_TRUE(TextInputForm()->Visible);
        TextInputForm()->TextEditor->SetText(text);
        TextInputForm()->Ok();
        MenuHandler()->ProcessQueues();
    }

    // A press on a button of an open window.
    static void PressButton(Tqo_GrBasic* button) {
        ASSERT_NE(button, nullptr);
        const TPoint at = button->ScreenPos();
        PressOn(button, at.X + 2, at.Y + 2);
    }
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    TMav_ChildManager children_;
    ScopedGlobal<TMav_ChildManager*> childrenScope_{ChildManager(), &children_};
    TMav_ChildMan* own_ = nullptr;
};

// A press on the own child opens its command menu, modal and single; a child working at a
// skill also gets the note; another player's child opens nothing.
TEST_F(ChildMenuWires, APressOnTheOwnChildOpensItsCommandMenuOnce) {
    PressOn(own_, 300, 300);
    TMav_KidsMenu* menu = KidsMenuWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, menu);
    EXPECT_EQ(menu->Labels.size(), 12u);
    EXPECT_TRUE(Notes().empty());
    PressOn(own_, 300, 300);
    EXPECT_EQ(KidsMenuWindow(), menu) << "the open menu is modal: a second press does nothing";
    EXPECT_TRUE(Notes().empty());
    menu->CloseMenu();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(KidsMenuWindow(), nullptr);
    EXPECT_FALSE(MenuHandler()->ModalFlag);

    own_->State = 7;
    PressOn(own_, 300, 300);
    ASSERT_NE(KidsMenuWindow(), nullptr);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"请先停止小孩做技能状态"});
    // Its status still shows.
    PressCommand(1);
    EXPECT_EQ(KidsMenuWindow(), nullptr);
    ASSERT_NE(ChildMenuWindow(), nullptr);
    EXPECT_EQ(ChildMenuWindow()->PageKind, 1);
    EXPECT_EQ(MenuHandler()->ModalWindow, ChildMenuWindow());
    ChildMenuWindow()->CloseMenu();
    MenuHandler()->ProcessQueues();

    TMav_ChildMan* other = children_.GetChild(children_.EnsureChild(kListOtherId + 30000000));
    PressOn(other, 400, 300);
    EXPECT_EQ(KidsMenuWindow(), nullptr);
}

// On map 1802 only the status, equipment, rename and skill-list commands go on (the
// equipment still waits for an idle child); the skill and battle-assist commands open the
// shared list pop-up, whose first battle-assist line opens the pick-up page.
TEST_F(ChildMenuWires, CommandsCheckTheMapAndTheChildThenOpenTheirLists) {
    scene_.CurrentMapId = 1802;
    struct Case {
        const char* what;
        uint8_t state;
        int32_t command;
        const char* note;  // empty: none
        int32_t page;      // the child menu page opened, 0 none
    };
    const Case cases[] = {
        {"selling on map 1802", 0, 3, "目前状态，无法使用此指令", 0},
        {"giving on map 1802", 0, 5, "目前状态，无法使用此指令", 0},
        {"equipment on map 1802, busy", 3, 2, "目前状态，无法使用此指令", 0},
        {"equipment on map 1802, working", 7, 2, "请先停止小孩做技能状态", 0},
        {"equipment on map 1802, idle", 0, 2, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own_->State = c.state;
        Command(c.command);
        EXPECT_EQ(KidsMenuWindow(), nullptr);
        std::vector<ByteString> notes;
        if (c.state == 7) notes.emplace_back("请先停止小孩做技能状态");  // the press on the working child
        if (c.note[0] != 0) notes.emplace_back(c.note);
        EXPECT_EQ(Notes(), notes);
        EXPECT_EQ(ChildMenuWindow() != nullptr ? ChildMenuWindow()->PageKind : 0, c.page);
        if (ChildMenuWindow() != nullptr) ChildMenuWindow()->CloseMenu();
        MenuHandler()->ProcessQueues();
    }

    scene_.CurrentMapId = 1000;
    own_->State = 0;
    Command(4);
    TMav_Form& list = *Mav_Form();
    ASSERT_TRUE(list.ListShown());
    EXPECT_EQ(list.Title, ByteString("选择技能"));
    EXPECT_EQ(list.Lines, (std::vector<ByteString>{"伐木", "采矿", "农夫", "捕鱼", "停止工作"}));
    list.ClosePopup();
    MenuHandler()->ProcessQueues();

    Command(9);
    ASSERT_TRUE(list.ListShown());
    EXPECT_EQ(list.Title, ByteString("战斗辅助"));
    EXPECT_EQ(list.Lines, (std::vector<ByteString>{"设定捡取物品", "设定补气值", "设定补内力值"}));
    list.ChooseLine(1);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(ChildMenuWindow(), nullptr);
    EXPECT_EQ(ChildMenuWindow()->PageKind, 8);
    EXPECT_EQ(MenuHandler()->ModalWindow, ChildMenuWindow());
}

// The rename prompt: an empty or cancelled answer sends nothing, an unacceptable name is
// refused with a note, an acceptable one goes out; the menu closes after every answer.
TEST_F(ChildMenuWires, TheRenamePromptSendsOnlyAnAcceptableName) {
    struct Case {
        const char* what;
        ByteString typed;  // "-": Cancel
        const char* note;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {"empty", "", "", {}},
        {"cancelled", "-", "", {}},
        {"a name with a blank", "B o", "请输入适当的文字", {}},
        {"a name", "Bo", "", {B({164, 12}) + "Bo"}},
    };
    own_->State = 7;  // renaming works while the child works
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Command(6);
        ASSERT_NE(KidsMenuWindow(), nullptr) << "the menu waits for the answer";
        EXPECT_FALSE(KidsMenuWindow()->Visible);
        ASSERT_TRUE(TextInputForm()->Visible);
        EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入小孩的名字"));
        if (c.typed == "-") {
            TextInputForm()->Cancel();
            MenuHandler()->ProcessQueues();
        } else {
            Answer(c.typed);
        }
        EXPECT_EQ(KidsMenuWindow(), nullptr);
        std::vector<ByteString> notes{"请先停止小孩做技能状态"};  // the press on the working child
        if (c.note[0] != 0) notes.emplace_back(c.note);
        EXPECT_EQ(Notes(), notes);
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_FALSE(MenuHandler()->ModalFlag);
    }
}

// The equipment page: a right press on an item of the child's bags sends the item's own
// place, a second one within 500 ms is ignored; the server's answer (191/71) moves it into
// the slot of its place code; a right press on the slot sends the take-off with the item's
// place and the answer (191/72) brings it back to the bags.
TEST_F(ChildMenuWires, TheEquipmentPageFollowsTheServersAnswers) {
    ItemRd& cap = items_.Add(30001, 1, "Cap");  // kind 1: the first bag
    cap.EquipSlot = 6;
    cap.Weight = 1;
    children_.AddCarriedItem(30001, 1, 50);
    Command(2);
    TMav_ChildMenu* menu = ChildMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->PageKind, 3);
    sent_.Drain();

    RightPressCell(CellShowing(*menu->LeftGrid, 30001));
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({164, 10}) + U16(30001) + U16(1) + B({50, 6})});
    EXPECT_EQ(children_.Bags[0][0].Mark, 18);
    Tick(499);
    RightPressCell(CellShowing(*menu->LeftGrid, 30001));
    EXPECT_TRUE(sent_.Drain().empty()) << "inside the 500 ms lock";

    // The server puts it at place code 7: the sixth slot.
    Server(191, B({71}) + I32(kChildWiresChildId) + U16(30001) + U16(1) + B({50, 7}));
    EXPECT_EQ(CellShowing(*menu->LeftGrid, 30001), nullptr);
    TMav_GridImage* worn = CellShowing(*menu->SlotGrids[5], 30001);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(children_.Equipment[7].Id, 30001);
    EXPECT_EQ(children_.CountCarriedItem(30001, 50), 0);

    Tick(1);
    RightPressCell(worn);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({164, 11}) + U16(30001) + U16(1) + B({50, 6})});
    Server(191, B({72}) + I32(kChildWiresChildId) + U16(30001) + U16(1) + B({50, 7}));
    EXPECT_EQ(CellShowing(*menu->SlotGrids[5], 30001), nullptr);
    EXPECT_NE(CellShowing(*menu->LeftGrid, 30001), nullptr);
    EXPECT_EQ(children_.Equipment[7].Id, 0);
    EXPECT_EQ(children_.CountCarriedItem(30001, 50), 1);
}

// A drag from the child's bags onto an empty slot sends the slot's place code and leaves
// the item where it is; the server's answer puts it on, and the bag entry leaves the
// child's bags as after a right press.
TEST_F(ChildMenuWires, ADropOnASlotAsksTheServerAndTheAnswerTakesTheItemFromTheBags) {
    ItemRd& belt = items_.Add(30002, 1, "Belt");
    belt.EquipSlot = 5;
    children_.AddCarriedItem(30002, 1, 9);
    Command(2);
    TMav_ChildMenu* menu = ChildMenuWindow();
    ASSERT_NE(menu, nullptr);
    sent_.Drain();
    TMav_GridImage* from = CellShowing(*menu->LeftGrid, 30002);
    ASSERT_NE(from, nullptr);
    TMav_GridImage* onto = nullptr;
    for (Tqo_GrBasic* c : menu->SlotGrids[4]->Children)
        if (auto* cell = dynamic_cast<TMav_GridImage*>(c)) onto = cell;
    ASSERT_NE(onto, nullptr);
    const TPoint a = from->CellScreenPos(), b = onto->CellScreenPos();
    MenuHandler()->SetMousePos(a.X + 2, a.Y + 2);
    MenuHandler()->SetHovered(from);
    MenuHandler()->MouseDown(0, 0, a.X + 2, a.Y + 2);
    MenuHandler()->SetMousePos(b.X + 2, b.Y + 2);
    MenuHandler()->SetHovered(onto);
    MenuHandler()->MouseUp(0, 0, b.X + 2, b.Y + 2);
    MenuHandler()->ProcessQueues();
    // Slot 5 stands for place code 6.
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({164, 10}) + U16(30002) + U16(1) + B({9, 6})});
    EXPECT_NE(CellShowing(*menu->LeftGrid, 30002), nullptr) << "the grid does not move it";
    EXPECT_EQ(CellShowing(*menu->SlotGrids[4], 30002), nullptr);

    Server(191, B({71}) + I32(kChildWiresChildId) + U16(30002) + U16(1) + B({9, 6}));
    EXPECT_NE(CellShowing(*menu->SlotGrids[4], 30002), nullptr);
    EXPECT_EQ(CellShowing(*menu->LeftGrid, 30002), nullptr);
    EXPECT_EQ(children_.Equipment[6].Id, 30002);
    EXPECT_EQ(children_.CountCarriedItem(30002, 9), 0) << "worn, no longer carried";
}

// A costume item right-pressed in the child's bags closes the menu and opens the costume
// list for the child with the item's kind, the used entry's item byte remembered.
TEST_F(ChildMenuWires, ACostumeItemOpensTheCostumeListForTheChild) {
    items_.Add(58013, 1, "Costume");
    children_.AddCarriedItem(static_cast<int16_t>(58013), 1, 33);
    ScopedGlobal<uint8_t> remembered{CommandPanel().RememberedItemByte, 0};
    Command(2);
    TMav_ChildMenu* menu = ChildMenuWindow();
    ASSERT_NE(menu, nullptr);
    RightPressCell(CellShowing(*menu->LeftGrid, 58013));
    EXPECT_EQ(ChildMenuWindow(), nullptr);
    Tzil_CutBBInfoForm* costumes = Zil_CutBBInfoForm();
    ASSERT_NE(costumes, nullptr);
    EXPECT_TRUE(costumes->Visible);
    EXPECT_EQ(costumes->Kind, 2);
    EXPECT_EQ(costumes->Target, Tzil_CutBBInfoForm::kChildTarget);
    EXPECT_EQ(CommandPanel().RememberedItemByte, 33);
    costumes->Close();
    MenuHandler()->ProcessQueues();
}

// Giving: a single item moves to the chosen list at a right press, an item the player has
// twice asks how many in the common prompt; OK sends the chosen entries in cell order and
// closes the menu.
TEST_F(ChildMenuWires, GivingMovesChosenItemsAndOkSendsThemInCellOrder) {
    items_.Add(2101, 1, "Pearl").Weight = 10;
    items_.Add(2102, 1, "Comb").Weight = 10;
    for (uint16_t id : {2101, 2102, 2101}) ASSERT_TRUE(role_.AddItem(id, 0, 0, 0));
    Command(5);
    TMav_ChildMenu* menu = ChildMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->PageKind, 5);

    RightPressCell(CellShowing(*menu->LeftGrid, 2102));
    EXPECT_NE(CellShowing(*menu->RightGrid, 2102), nullptr);
    RightPressCell(CellShowing(*menu->LeftGrid, 2101));
    ASSERT_TRUE(TextInputForm()->Visible);
    EXPECT_EQ(TextInputForm()->Caption, ByteString("请输入要存放於小孩身上「Pearl」物品的数量(1..2)"));
    EXPECT_TRUE(Notes().empty()) << "no carrier: no capacity note";
    Answer("2");
    EXPECT_EQ(CellShowing(*menu->LeftGrid, 2101), nullptr);
    EXPECT_TRUE(menu->Visible);
    EXPECT_TRUE(sent_.Drain().empty()) << "nothing changes hands before OK";

    PressButton(menu->OkButton);
    const ByteString pearl = U16(2101) + U16(0) + B({0}), comb = U16(2102) + U16(0) + B({0});
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({164, 8}) + comb + pearl + pearl});
    EXPECT_EQ(ChildMenuWindow(), nullptr);
    EXPECT_FALSE(MenuHandler()->ModalFlag);
}

// The options window's switch 26, switched on, opens the own resource filter on the
// stored marks; its OK writes the marks back and says so. Switching it off opens nothing.
TEST_F(ChildMenuWires, TheOptionsSwitch26OpensTheOwnResourceFilter) {
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    settings.KeepSwitches[0] = 1;  // the first woodcutting resource is kept
    OpenClientOptions();
    MenuHandler()->ProcessQueues();
    Tqo_SpecialForm& form = *SpecialForm();
    // Item 26: the second column, the thirteenth row.
    const auto pressSwitch = [&form] { PressOn(&form, form.Left + 135, form.Top + 25 + 20 * 12 + 5); };
    pressSwitch();
    TMav_ChildMenu* menu = ChildMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->PageKind, 9);
    EXPECT_EQ(MenuHandler()->ModalWindow, menu);
    EXPECT_EQ(menu->TabFlags[0][0], 1);

    PressOn(menu, menu->Left + 100, menu->Top + 140 + 5);  // row 0: the mark goes
    PressOn(menu, menu->Left + 100, menu->Top + 140 + 20 + 5);  // row 1: marked
    PressButton(menu->OkButton);
    EXPECT_EQ(ChildMenuWindow(), nullptr);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"设定技能要保留的资源 完成"});
    EXPECT_EQ(settings.KeepSwitches[0], 0);
    EXPECT_EQ(settings.KeepSwitches[1], 1);
    EXPECT_TRUE(sent_.Drain().empty()) << "the own filter is not sent";

    pressSwitch();  // off
    EXPECT_EQ(ChildMenuWindow(), nullptr);
    form.SetVisible(false);
    FreeOptionWindows();
}

}  // namespace
}  // namespace qc::test
