// The child menu's status page and its two check lists, opened the way the player opens
// them: through the child command menu and the battle-assist list.
#include <gtest/gtest.h>

#include "core/game_set.h"
#include "features/sects/mav_childmenu.h"
#include "features/sects/mav_kidsmenu.h"
#include "features/sects/mav_myfactionform.h"
#include "features/sects/mav_simulate.h"
#include "handlers/news_more_fixture.h"
#include "scene/scene_npc_services.h"
#include "support/item_table_scope.h"
#include "ui/mav_grid.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/list_children.h"
#include "windows/qo_textinputform.h"
#include "world/children.h"
#include "world/family_window_link.h"
#include "world/own_marriage.h"

namespace qc::test {
namespace {

// Builds the block that the kept-resource fields and messages 164/18 and 164/19 carry: ten 16-bit
// ids in 20 bytes, with zero for an empty slot. Slots({44151}) is the two bytes of the id and then
// 18 zero bytes; an eleventh id would be cut off by the resize.
ByteString Slots(std::initializer_list<uint16_t> ids) {
    ByteString block;
    for (uint16_t id : ids) block += U16(id);
    block.resize(20, '\0');
    return block;
}

// Gives each test an own child under the id kNewsOwnId + 30000000, with both kept-resource blocks
// empty. The child lives in the global manager, so whatever a test changes there outlasts the
// fixture object unless the destructor takes it back.
class ChildMenuTest : public NewsMoreTest {
protected:
    ChildMenuTest() {
        const int32_t place = ChildManager()->EnsureChild(kNewsOwnId + 30000000);
        child = ChildManager()->GetChild(place);
        ChildManager()->OwnChild = child;
        child->SetName("Bo");
        ChildManager()->KeptResources1 = Slots({});
        ChildManager()->KeptResources2 = Slots({});
    }
    ~ChildMenuTest() override {
        // The windows close first, while the child and the members behind the handler and prompt
        // globals still exist: a destructor's body runs before its members are destroyed.
        if (ChildMenuWindow()) ChildMenuWindow()->CloseMenu();
        if (KidsMenuWindow()) KidsMenuWindow()->CloseMenu();
        ChildManager()->OwnChild = nullptr;
        ChildManager()->RemoveChild(kNewsOwnId + 30000000);
        ChildManager()->ClearBags();
    }
    // Command n of the child command menu.
    TMav_ChildMenu* Command(int32_t n) {
        // The result is null for a command that opens no page, such as 12, so callers check it
        // themselves. The checks here are EXPECT plus an if, because ASSERT can only be used in a
        // function returning void.
        OpenKidsMenu();
        EXPECT_NE(KidsMenuWindow(), nullptr);
        if (KidsMenuWindow()) KidsMenuWindow()->RunCommand(n);
        return ChildMenuWindow();
    }
    // Types `text` into the open prompt and presses OK.
    void TypeAnswer(const ByteString& text) {
        prompt.TextEditor->SetText(text);
        prompt.Ok();
    }
    Tqo_MenuHandler handler;
    // Declared after the object it points to, so it is destroyed before it. The same order holds
    // for prompt and promptGlobal below.
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    TMav_ChildMan* child = nullptr;
    ItemTableScope items{29100};
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
};

// The weight text is the carried weight over the allowance. The two carriers weigh 7 and 5, so
// both together show 12 of 300, the small one alone 5 of 200, and with no carrier the allowance is
// 50.
TEST_F(ChildMenuTest, StatusShowsPortraitSexGuardianAndCarrierWeight) {
    items.Add(58413, 0).Weight = 7;
    items.Add(58415, 0).Weight = 5;
    ChildManager()->FirstParent = 11;
    ChildManager()->SecondParent = 12;
    ChildManager()->FirstParentName = "Mum";
    ChildManager()->SecondParentName = "Dad";
    struct Case {
        const char* what;
        uint8_t look;
        std::vector<uint16_t> carried;  // with item byte 200
        // Compared with the parent ids 11 and 12 set above; 99 is neither, so the guardian's name
        // stays empty.
        int32_t keeper;
        const char* portrait;
        const char* sex;
        const char* weight;
        const char* guardian;
    };
    // Looks 127 and 128 are the two sides of the border between boy and girl. A boy's key is hbd10
    // followed by the look itself (0 gives hbd100, 127 gives hbd10127), while look 128 starts the
    // girls at 1 and gives hgd101.
    const Case cases[] = {
        {"boy, both carriers", 127, {58415, 58413}, 11, "hbd10127", "男", "12/300", "Mum"},
        {"girl, the small carrier", 128, {58415}, 12, "hgd101", "女", "5/200", "Dad"},
        {"no carrier, a stranger keeps it", 0, {}, 99, "hbd100", "男", "0/50", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the items of the case before would still count: the second case would show
        // three items instead of one.
        ChildManager()->ClearBags();
        for (uint16_t id : c.carried) ChildManager()->AddCarriedItem(static_cast<int16_t>(id), 0, 200);
        child->Face = c.look;
        ChildManager()->Keeper = c.keeper;
        TMav_ChildMenu* menu = Command(1);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->PageKind, 1);
        EXPECT_TRUE(menu->Visible);
        EXPECT_EQ(MenuHandler()->ModalWindow, menu);
        EXPECT_EQ(ChildPortraitKey(c.look), ByteString(c.portrait));
        EXPECT_EQ(menu->SexText, ByteString(c.sex));
        EXPECT_EQ(menu->WeightText, ByteString(c.weight));
        EXPECT_EQ(menu->GuardianText, ByteString(c.guardian));
        EXPECT_EQ(menu->ItemCountText, ByteString(std::to_string(c.carried.size())));
        menu->CloseMenu();
        EXPECT_EQ(ChildMenuWindow(), nullptr);
        // After CloseMenu the old pointer is only compared by its address and not read; the page
        // must no longer be the modal window.
        EXPECT_NE(MenuHandler()->ModalWindow, menu);
    }
}

// Follows the ten marks of the gathering page from the kept block, through marking on two tabs, to
// the block that OK sends and stores.
TEST_F(ChildMenuTest, KeptResourcesCountAcrossTabsAndGoOutInTabOrder) {
    // 44151 is on tab 1; 12345 is on no tab: counted, not shown, dropped by OK.
    ChildManager()->KeptResources1 = Slots({44151, 12345});
    TMav_ChildMenu* menu = Command(10);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->PageKind, 7);
    // Both ids of the block count on opening, although only 44151 has a row to show its mark.
    EXPECT_EQ(menu->MarkCount, 2);
    EXPECT_EQ(menu->ListNames.size(), 7u);
    EXPECT_EQ(menu->TabFlags[0][0], 1);

    // Marks on the mining tab (2) and then the woodcutting tab count together.
    menu->ClickTab(2);
    // TabIndex counts from 1 but TabFlags and TabItems from 0, so the marks of tab 2 are in
    // TabFlags[1].
    EXPECT_EQ(menu->TabIndex, 2);
    EXPECT_EQ(menu->ListNames.size(), 11u);
    for (int32_t n = 0; n < 8; ++n) menu->ToggleEntry(n);
    EXPECT_EQ(menu->MarkCount, 9);  // 8 + 44151 (the stray id no longer counts)
    menu->ToggleEntry(8);
    EXPECT_EQ(menu->MarkCount, 10);
    // An eleventh mark would not fit the ten slots of the block, so it is refused with a note and
    // the row stays unmarked.
    menu->ToggleEntry(9);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"最多只能设定10项"});
    EXPECT_EQ(menu->TabFlags[1][9], 0);
    menu->ToggleEntry(8);  // unmarking is always allowed
    EXPECT_EQ(menu->MarkCount, 9);

    // Cancel clears only the selected tab.
    menu->ClickTab(1);
    menu->ToggleEntry(6);  // 44169
    // Of the ten marks, 44151 and 44169 are on tab 1. Clearing that tab takes both away and leaves
    // the eight mining marks; marking row 6 again makes nine.
    menu->ClearMarks();
    EXPECT_EQ(menu->MarkCount, 8);
    menu->ToggleEntry(6);

    capture.Clear();
    menu->OkButton->OnClick();
    // The order is that of the tabs and rows, not of the clicks: 44169 was marked last but stands
    // first, because its tab comes first. Nine marks leave the tenth slot zero.
    const ByteString slots = U16(44169) + U16(44001) + U16(44002) + U16(44003) + U16(44004) + U16(44005) +
                             U16(44006) + U16(44007) + U16(44023) + U16(0);
    // The choice goes out as two messages, first 164/25 with 2 and then 164/18 with the list.
    // Keeping everything sends 164/25 with 1 and no list.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({164, 25, 2}), B({164, 18}) + slots}));
    EXPECT_EQ(ChildManager()->KeptResources1, slots);
    EXPECT_EQ(ChildMenuWindow(), nullptr);
}

// The fifth tab acts as a button: it asks its question and leaves the selected tab as it was, so
// there is no list behind it to index.
TEST_F(ChildMenuTest, KeepEverythingIsAskedAndNeverSelectedAsATab) {
    TMav_ChildMenu* menu = Command(10);
    ASSERT_NE(menu, nullptr);
    // The fifth tab, by the mouse.
    menu->MouseDown(0, menu->Left + 5 + 45 * 5 + 3, menu->Top + 50);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, ByteString("确定小孩做技能时，开采系所获得的资源全部保留"));
    EXPECT_EQ(menu->TabIndex, 1);
    // A refusal must leave the page open, modal and silent, so the player can go on marking.
    questions.asked[0].answer(false, 0);
    EXPECT_EQ(ChildMenuWindow(), menu);
    EXPECT_EQ(MenuHandler()->ModalWindow, menu);
    EXPECT_TRUE(Sent().empty());

    menu->ClickTab(5);
    // The question list now holds the refused question too, so the new one is taken from its end.
    questions.asked.back().answer(true, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({164, 25, 1})});
    EXPECT_EQ(ChildMenuWindow(), nullptr);
}

// Checks the page's hit areas at their edges. Tab n starts at Left + 5 + 45 n, and rows start at
// Top + 140 with 20 pixels from one to the next.
TEST_F(ChildMenuTest, MouseHitsTabsRowsAndTheScrolledList) {
    TMav_ChildMenu* menu = Command(10);
    ASSERT_NE(menu, nullptr);
    // The call reports success although page kind 1 was asked for and kind 7 stays: an open page
    // is neither replaced nor switched.
    EXPECT_TRUE(OpenChildMenu(1));
    EXPECT_EQ(ChildMenuWindow(), menu) << "a second opener keeps the open page";
    EXPECT_EQ(menu->PageKind, 7);
    menu->MouseDown(0, menu->Left + 5 + 45 * 3, menu->Top + 44);  // tab 3, its corner
    EXPECT_EQ(menu->TabIndex, 3);
    EXPECT_EQ(menu->ListNames.size(), 32u);
    menu->MouseDown(0, menu->Left + 30, menu->Top + 140 + 20 * 2);  // row 2
    EXPECT_EQ(menu->TabFlags[2][2], 1);
    // This press and the next must hit nothing. x 223 is just past the rows, and y 157 is 17
    // pixels into row 0's step of 20, in the gap before row 1 at 160. The one mark made above
    // stays the only one.
    menu->MouseDown(0, menu->Left + 223, menu->Top + 140);  // right of the rows
    menu->MouseDown(0, menu->Left + 100, menu->Top + 157);  // between rows 0 and 1
    EXPECT_EQ(menu->MarkCount, 1);
    // The scroll bar's 265 pixels show eleven rows; scrolled to the end, the last shows
    // the last name and no twelfth row takes presses.
    EXPECT_EQ(menu->ListScrollBar->ShownRows, 11);
    // The last position for 32 names in 11 rows: 32 - 11 = 21. The bottom row is then entry 21 +
    // 10 = 31, and a row below it would be entry 32, which does not exist.
    menu->ListScrollBar->FirstRow = 21;
    EXPECT_EQ(menu->EntryAt(menu->Left + 100, menu->Top + 140 + 20 * 10), 31);
    EXPECT_EQ(menu->EntryAt(menu->Left + 100, menu->Top + 140 + 20 * 11), -1);
    // The link asks where the gathered resources go.
    menu->MouseDown(0, menu->Left + 50, menu->Top + 80);
    // The link opens a popup with sub-code 120 instead of sending a request itself.
    ASSERT_EQ(windows.popups.size(), 1u);
    EXPECT_EQ(windows.popups[0].subCode, 120);
}

// Stray ids and typed names are put in front of the fixed candidates, so each one moves every
// later row down by one. The row numbers in this test depend on how many were added before.
TEST_F(ChildMenuTest, PickupsListStrayIdsAndTypedNamesAtTheTop) {
    ScopedGlobal<uint16_t> count{ItemCount(), 29110};
    items.Add(33002, 0, "Silk");
    items.Add(40123, 0, "Fan");
    items.Add(40124, 0, "Bell");
    // 31002 is one of the 90 candidates and 40123 is not, so the list gets 91 rows: the stray
    // first, then 33002 in row 1 and 31002 in row 2.
    ChildManager()->KeptResources2 = Slots({31002, 40123});
    ChooseBattleAssist(1);
    TMav_ChildMenu* menu = ChildMenuWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->PageKind, 8);
    ASSERT_EQ(menu->ListNames.size(), 91u);
    EXPECT_EQ(menu->ListNames[0], ByteString("Fan"));
    EXPECT_EQ(menu->TabItems[0][0], 40123);
    EXPECT_EQ(menu->TabFlags[0][0], 1);
    EXPECT_EQ(menu->TabFlags[0][2], 1);  // 31002, the second candidate
    EXPECT_EQ(menu->MarkCount, 2);

    menu->AskItemName();
    ASSERT_TRUE(prompt.Visible);
    ASSERT_EQ(prompt.Caption, ByteString("请输入物品名称"));
    EXPECT_EQ(MenuHandler()->ModalWindow, &prompt);
    TypeAnswer("Bell");
    menu->AskItemName();
    TypeAnswer("Nothing");  // no such item: nothing added
    menu->AskItemName();
    prompt.Cancel();
    // Only Bell was added: the unknown name and the cancelled prompt leave the list alone. The new
    // row comes in unmarked, unlike the stray id, which was already kept.
    ASSERT_EQ(menu->ListNames.size(), 92u);
    EXPECT_EQ(menu->TabItems[0][0], 40124);
    EXPECT_EQ(menu->TabFlags[0][0], 0);
    // Each prompt took the modal place from the menu, which must have it back once the prompt has
    // closed, by OK or by Cancel.
    EXPECT_EQ(MenuHandler()->ModalWindow, menu);

    // Row 0 is now Bell and row 1 Fan, which moves 33002 from row 1 to row 2.
    menu->ToggleEntry(0);
    menu->ToggleEntry(2);  // 33002, the first candidate
    capture.Clear();
    menu->OkButton->OnClick();
    // Marked rows go out from the top down: Bell, Fan, then 33002 and 31002. Four ids take 8
    // bytes, and 12 zero bytes fill the block up to 20.
    const ByteString slots = U16(40124) + U16(40123) + U16(33002) + U16(31002) + ByteString(12, '\0');
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({164, 26, 2}), B({164, 19}) + slots}));
    EXPECT_EQ(ChildManager()->KeptResources2, slots);

    ChooseBattleAssist(1);
    // The question about picking up everything is the counterpart of the fifth tab on the
    // gathering page: yes sends 164/26 with 1 and no list.
    ChildMenuWindow()->AskPickAll();
    EXPECT_EQ(questions.asked.back().text, ByteString("是否设定小孩在战斗中，捡取所有掉落的物品"));
    capture.Clear();
    questions.asked.back().answer(true, 0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({164, 26, 1})});
}

// No command opens this page: message 191/73 stores its block in Settings and opens the menu on
// it.
TEST_F(ChildMenuTest, SkillsPageComesWithTheSkillsMessageAndStepsThroughThreeSubPages) {
    items.Add(44151, 0, "Pine");
    items.Add(33002, 0, "Silk");
    // The empty slot in front shows that a zero is passed over and does not end the list or leave
    // a blank name.
    ChildManager()->KeptResources1 = Slots({0, 44151});
    ChildManager()->KeptResources2 = Slots({33002});
    // Woodcutting 3 / 1234, fishing 12 / 0, mining 255 / -1, farming 0 / 2000000000.
    const ByteString skills = B({3}) + I32(1234) + B({12}) + I32(0) + B({255}) + I32(-1) + B({0}) +
                              I32(2000000000) + ByteString(4, '\x7F');
    Send(191, B({73}) + skills);
    TMav_ChildMenu* menu = ChildMenuWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->PageKind, 2);
    EXPECT_EQ(MenuHandler()->ModalWindow, menu);
    EXPECT_EQ(ChildManager()->Settings, skills);
    // Each skill is one unsigned byte and a signed 32-bit number, 5 bytes in all, printed
    // right-aligned 3 and 12 wide. Byte 255 therefore prints as 255 and not as -1. The four bytes
    // after the 20 used here are kept in Settings but shown in no row.
    EXPECT_EQ(ChildSkillRows(ChildManager()->Settings),
              (std::array<ByteString, 4>{"  3        1234", " 12           0", "255          -1", "  0  2000000000"}));
    // The first byte is there and is 9, yet the row shows 0: a block that is too short is not read
    // in part.
    EXPECT_EQ(ChildSkillRows(ByteString(3, '\x09'))[0], ByteString("  0           0")) << "a short block shows zeros";
    EXPECT_EQ(menu->KeptNames, std::vector<ByteString>{"Pine"}) << "empty slots are skipped";
    EXPECT_EQ(menu->PickupNames, std::vector<ByteString>{"Silk"});

    // The arrows: previous hidden on the first sub-page, next on the last.
    struct Step {
        bool next;
        int sub;
        bool prevShown, nextShown;
    };
    // The third and the last step click an arrow that is already hidden. The sub-page must stay at
    // 3 and at 1 even when the handler is called anyway.
    const Step steps[] = {{true, 2, true, true}, {true, 3, true, false}, {true, 3, true, false},
                          {false, 2, true, true}, {false, 1, false, true}, {false, 1, false, true}};
    EXPECT_FALSE(menu->PrevButton->Visible);
    for (const Step& st : steps) {
        (st.next ? menu->NextButton : menu->PrevButton)->OnClick();
        EXPECT_EQ(menu->SubPage, st.sub);
        EXPECT_EQ(menu->PrevButton->Visible, st.prevShown);
        EXPECT_EQ(menu->NextButton->Visible, st.nextShown);
    }
    Send(191, B({73}) + skills);
    EXPECT_EQ(ChildMenuWindow(), menu) << "a second skills message keeps the open menu";
}

// Nine names stand in one column 20 pixels apart, from y 156 to 156 + 8 x 20 = 316. The tenth
// starts a second column at x 327, back at y 156.
TEST(ChildMenuNames, TheTenthNameStandsBesideTheFirst) {
    struct Case {
        int32_t i, count, x, y;
    };
    const Case cases[] = {{0, 1, 215, 156}, {8, 9, 215, 316}, {8, 10, 215, 316}, {9, 10, 327, 156}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << " of " << c.count);
        EXPECT_EQ(ChildNameListPlace(c.i, c.count), std::make_pair(c.x, c.y));
    }
}

// ---- equipment ------------------------------------------------------------------------

// The place (tab 1-based, cell) of an item in a grid, {0, -1} when absent.
std::pair<int32_t, int32_t> EquipGridPlace(const TMav_Grid& grid, uint16_t code) {
    // Takes the first match in tab order, so an item held more than once is reported at its first
    // place only.
    for (size_t t = 0; t < grid.TabEntries.size(); ++t)
        for (size_t i = 0; i < grid.TabEntries[t].size(); ++i)
            if (grid.TabEntries[t][i].Code == code) return {static_cast<int32_t>(t + 1), static_cast<int32_t>(i)};
    return {0, -1};
}

// Slots count from 1 to 8, the grids from 0, so slot 0 must not be passed in. An empty slot gives
// 0, which stands for no item.
uint16_t EquipSlotItem(const TMav_ChildMenu& menu, int32_t slot) {
    const TGridEntry* e = menu.SlotGrids[static_cast<size_t>(slot - 1)]->EntryAt(0);
    return e != nullptr ? e->Code : 0;
}

// Slots on the page and place codes in the messages are numbered differently: slot 5 sends code 6,
// and code 7 belongs to slot 6. Going from slot to code and back must return the same slot, or an
// answer would land in the wrong grid.
TEST(ChildMenuEquipPlaces, EverySlotSendsTheCodeItsAnswerComesBackWith) {
    for (int32_t slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(TMav_ChildMenu::EquipSlotOfCode(TMav_ChildMenu::EquipCodeOfSlot(slot)), slot);
    }
    EXPECT_EQ(TMav_ChildMenu::EquipCodeOfSlot(5), 6);
    EXPECT_EQ(TMav_ChildMenu::EquipSlotOfCode(5), 5) << "codes 5 and 6 both show in slot 5";
    EXPECT_EQ(TMav_ChildMenu::EquipSlotOfCode(9), 8);
}

// Follows one item on and one off. The page only asks; slots, bags and Equipment change when the
// server's 191/71 or 191/72 arrives.
TEST_F(ChildMenuTest, EquipmentGoesOutByClickOrDropAndFollowsTheServersAnswers) {
    items.Add(30001, 0, "Cap").EquipSlot = 6;
    ItemRd& belt = items.Add(30002, 0, "Belt");
    belt.EquipSlot = 5;
    const int32_t childId = kNewsOwnId + 30000000;
    // Equipment is indexed by place code, not by slot, so the belt at index 6 is the one slot 5
    // shows.
    ChildManager()->Equipment[6] = WornItem{30002, 1, 9};
    ChildManager()->AddCarriedItem(30001, 1, 50);
    TMav_ChildMenu* menu = Command(2);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->PageKind, 3);
    EXPECT_EQ(EquipSlotItem(*menu, 5), 30002) << "place code 6 shows in slot 5";
    const auto [tab, cell] = EquipGridPlace(*menu->LeftGrid, 30001);
    ASSERT_GE(cell, 0);
    // The helper counts tabs from 1 and Tag from 0. The tab is selected first because the cell
    // number passed below counts within a tab.
    menu->LeftGrid->Tag = tab - 1;

    // A right-click sends the item's place (6), a drop on slot 6 the slot's caption (7);
    // the lock after a right-click holds 500 ms.
    const ByteString request = B({164, 10}) + U16(30001) + U16(1) + B({50, 6});
    const ByteString dropped = B({164, 10}) + U16(30001) + U16(1) + B({50, 7});
    capture.Clear();
    menu->EquipByClick(30001, 1, 50, cell);
    EXPECT_EQ(Sent(), std::vector<ByteString>{request});
    EXPECT_EQ(ChildManager()->Bags[static_cast<size_t>(TMav_ChildManager::BagOfItem(30001))][0].Mark, 18)
        << "the bag entry waits for the answer";
    // This second click falls into the lock and sends nothing, as the message list further down
    // shows: it holds one request by click and one by drop.
    menu->EquipByClick(30001, 1, 50, cell);
    EXPECT_FALSE(menu->SlotGrids[5]->OnCanAccept(30001, 0)) << "locked";
    // Time alone lifts the lock, at exactly kEquipLockMs and not one millisecond later. No answer
    // has come yet at this point.
    SetTickNow(700000 + TMav_ChildMenu::kEquipLockMs);
    EXPECT_TRUE(menu->SlotGrids[5]->OnCanAccept(30001, 0));
    EXPECT_FALSE(menu->SlotGrids[4]->OnCanAccept(30001, 0)) << "slot 5 takes place-5 items only";
    // The drop sends its request but still returns false, so the grid does not move the item
    // itself; only the server's answer does.
    EXPECT_FALSE(menu->SlotGrids[5]->OnDropFrom(30001, 1, 50, 0, cell, ByteString())) << "the grid never moves it";
    EXPECT_EQ(Sent(), (std::vector<ByteString>{request, dropped}));

    // 191/71 puts it into slot 6 and takes it out of the bags.
    Send(191, B({71}) + I32(childId) + U16(30001) + U16(1) + B({50, 7}));
    EXPECT_EQ(EquipSlotItem(*menu, 6), 30001);
    EXPECT_EQ(EquipGridPlace(*menu->LeftGrid, 30001).second, -1);
    EXPECT_EQ(ChildManager()->Equipment[7].Id, 30001);
    EXPECT_EQ(ChildManager()->CountCarriedItem(30001, 50), 0);

    // Taking off: refused while the child cannot carry it, then 164/11 and 191/72.
    belt.Weight = 51;
    capture.Clear();
    menu->Unequip(5);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"负重不足"});
    belt.Weight = 50;
    menu->Unequip(5);
    // The item's place (5), although it is worn at place code 6.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({164, 11}) + U16(30002) + U16(1) + B({9, 5})});
    // The answer names place code 6, which clears Equipment[6] and empties slot 5. The belt goes
    // back into the bags and the left grid with its item byte 9.
    Send(191, B({72}) + I32(childId) + U16(30002) + U16(1) + B({9, 6}));
    EXPECT_EQ(EquipSlotItem(*menu, 5), 0);
    EXPECT_GE(EquipGridPlace(*menu->LeftGrid, 30002).second, 0);
    EXPECT_EQ(ChildManager()->Equipment[6].Id, 0);
    EXPECT_EQ(ChildManager()->CountCarriedItem(30002, 9), 1);
}

TEST_F(ChildMenuTest, SpecialItemsOpenTheAppearancePickerAndTheCostumeList) {
    items.Add(40759, 0);
    items.Add(58013, 0);
    std::vector<std::pair<std::string, std::vector<int32_t>>> opened;
    // Recording handlers stand in for the two windows, so the test sees which one was opened and
    // with which values.
    for (const char* name : {"TUvo_FaceOffForm", "Tzil_CutBBInfoForm"})
        NpcWindows().Register(name, {[] { return false; },
                                     [&opened, name](const NpcWindowCall& call) { opened.emplace_back(name, call.values); }});
    // Starts from 0, so the 33 found later can only come from the clicked item, which was put into
    // the bags with that byte.
    ScopedGlobal<uint8_t> remembered{CommandPanel().RememberedItemByte, 0};
    child->Face = 130;
    child->Figure = 4;
    ChildManager()->AddCarriedItem(40759, 1, 0);
    ChildManager()->AddCarriedItem(58013, 1, 33);

    ASSERT_NE(Command(2), nullptr);
    ChildMenuWindow()->EquipByClick(40759, 1, 0, 0);
    EXPECT_EQ(ChildMenuWindow(), nullptr);
    // The first special item closed the menu, so the page has to be opened again for the second.
    ASSERT_NE(Command(2), nullptr);
    ChildMenuWindow()->EquipByClick(58013, 1, 33, 0);
    EXPECT_EQ(ChildMenuWindow(), nullptr);
    EXPECT_EQ(CommandPanel().RememberedItemByte, 33) << "the costume list uses up the entry of this byte";
    // 130 and 4 are the child's Face and Figure set above, which the appearance picker receives as
    // its first two values.
    const std::vector<std::pair<std::string, std::vector<int32_t>>> expected{
        {"TUvo_FaceOffForm", {130, 4, 2}}, {"Tzil_CutBBInfoForm", {2, 10}}};
    EXPECT_EQ(opened, expected);
    // The handlers refer to the local list of opened windows, so they must be gone before it is.
    NpcWindows().Unregister("TUvo_FaceOffForm");
    NpcWindows().Unregister("Tzil_CutBBInfoForm");
}

// Command 12 opens no page but arms the cursor, and the check comes with the pick. Reach is
// measured from the own figure at x 100: the spouse at 250 is 150 away and is asked, at 251 she is
// too far. The first case stands near enough but has the wrong id.
TEST_F(ChildMenuTest, TheNannyIsTheSpouseWithinReach) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    OwnMarriageState married;
    married.SpouseId = 88;
    ScopedGlobal<OwnMarriageState> marriage{OwnMarriage(), married};
    ScopedGlobal<int32_t> candidate{CommandPanel().NannyCandidateId, 0};
    men.OwnAvatarId = kNewsOwnId;
    Man(kNewsOwnId, 100, 300);
    struct Case {
        int32_t id, x;
        const char* note;  // empty: asked
    };
    for (const Case& c : {Case{89, 200, "对方不是你的配偶"}, Case{88, 251, "距离太远"}, Case{88, 250, ""}}) {
        SCOPED_TRACE(c.x);
        Man(c.id, c.x, 300);
        handler.MouseX = c.x;
        handler.MouseY = 250;
        log.notes.clear();
        capture.Clear();
        EXPECT_EQ(Command(12), nullptr);
        EXPECT_EQ(KidsMenuWindow(), nullptr);
        ASSERT_TRUE(cursor.PickArmed);
        cursor.OnPick();
        if (*c.note != 0) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_TRUE(log.notes.empty());
            EXPECT_EQ(Sent(), std::vector<ByteString>{B({164, 22}) + I32(88)});
            EXPECT_EQ(CommandPanel().NannyCandidateId, 88);
        }
        cursor.PickCancel();
    }
}

// Closing the box runs the pending command and sets it back to 0. The second run finds 0 and must
// not open the form again.
TEST_F(ChildMenuTest, TheBrowsersMessageBoxRunsTheRememberedSectCommandOnce) {
    ScopedGlobal<uint8_t> pending{CommandPanel().PendingSectCommand, 3};
    TMav_MessageForm box;
    box.Close();  // its OK
    ASSERT_NE(MyFactionForm(), nullptr);
    EXPECT_EQ(CommandPanel().PendingSectCommand, 0);
    MyFactionForm()->Close();
    RunPendingSectCommand();
    EXPECT_EQ(MyFactionForm(), nullptr);
}

// ---- giving and taking items ----------------------------------------------------------

class ChildMenuItemsTest : public ChildMenuTest {
protected:
    // Right-clicks the first place of the left grid holding the item, on its tab.
    void Choose(TMav_ChildMenu& menu, uint16_t code) {
        TMav_Grid& grid = *menu.LeftGrid;
        for (size_t t = 0; t < grid.TabEntries.size(); ++t)
            for (size_t i = 0; i < grid.TabEntries[t].size(); ++i)
                if (grid.TabEntries[t][i].Code == code) {
                    // The handlers get a cell number that counts within the selected tab, so the
                    // tab must be set before the call.
                    grid.Tag = static_cast<int32_t>(t);
                    // Copied, so the amount and flags stay whole even if the call changes the
                    // grid's entries.
                    const TGridEntry e = grid.TabEntries[t][i];
                    // Page kind 4, selling, has its own pair of handlers; the giving and taking
                    // pages share ChooseItem and ReturnItem.
                    if (menu.PageKind == 4) return menu.OfferForSale(code, e.Amount, e.Flags, static_cast<int32_t>(i));
                    return menu.ChooseItem(code, e.Amount, e.Flags, static_cast<int32_t>(i));
                }
        ADD_FAILURE() << "item " << code << " not in the left grid";
    }
    void Return(TMav_ChildMenu& menu, uint16_t code) {
        // The chosen items are all in the right grid's first tab, so unlike in Choose there is no
        // tab to select.
        const std::vector<TGridEntry>& chosen = menu.RightGrid->TabEntries[0];
        for (size_t i = 0; i < chosen.size(); ++i) {
            if (chosen[i].Code != code) continue;
            if (menu.PageKind == 4) return menu.WithdrawFromSale(code, chosen[i].Amount, chosen[i].Flags, static_cast<int32_t>(i));
            return menu.ReturnItem(code, chosen[i].Amount, chosen[i].Flags, static_cast<int32_t>(i));
        }
        ADD_FAILURE() << "item " << code << " not chosen";
    }
    // Lists the chosen ids in cell order, with repeated items kept and empty places left out.
    static std::vector<uint16_t> Chosen(const TMav_ChildMenu& menu) {
        std::vector<uint16_t> ids;
        for (const TGridEntry& e : menu.RightGrid->TabEntries[0])
            if (e.Code != 0) ids.push_back(e.Code);
        return ids;
    }
};

TEST_F(ChildMenuItemsTest, GivingStopsAtTheCarrierAllowanceAndAsksForRepeatedItems) {
    items.Add(58413, 20);  // the large carrier: the child may take 300 + 50
    for (uint16_t id : {2001, 2002, 2003}) items.Add(id, 0).Weight = 100;
    items.Add(2004, 0).Weight = 50;
    items.Add(2005, 0).Weight = 1;
    items.Add(2006, 0, "Pearl");
    ChildManager()->AddCarriedItem(58413, 0, 200);
    for (uint16_t id : {2006, 2006, 2001, 2002, 2003, 2004, 2005}) ASSERT_TRUE(role.AddItem(id, 0, 0, 0));
    TMav_ChildMenu* menu = Command(5);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->PageKind, 5);
    // The carrier is the one entry the child already holds.
    EXPECT_EQ(menu->BasePlaces, 1);

    // Two pearls: a quantity is asked; 0, too many and Cancel move nothing.
    Choose(*menu, 2006);
    EXPECT_EQ(menu->PromptMaxGive, 2);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"小孩剩余负重:300"});
    // -1 is what Cancel gives. A wrong answer leaves the prompt's state as it was, so the 2 given
    // after the loop is still accepted against the same maximum.
    for (int32_t answer : {0, 3, -1}) {
        log.notes.clear();
        menu->GiveQuantity(answer);
        EXPECT_EQ(log.notes, std::vector<ByteString>{"请输入正确数量"}) << answer;
        EXPECT_EQ(menu->PromptAccepted, 0);
    }
    EXPECT_TRUE(Chosen(*menu).empty());
    menu->GiveQuantity(2);
    EXPECT_EQ(menu->PromptAccepted, 1);

    log.notes.clear();
    // Each of these is held once and moves without a question. Three of 100 and one of 50 fill the
    // allowance of 350 exactly, so 2005 with its weight of 1 is the first one refused.
    for (uint16_t id : {2001, 2002, 2003, 2004, 2005}) Choose(*menu, id);
    EXPECT_EQ(Chosen(*menu), (std::vector<uint16_t>{2006, 2006, 2001, 2002, 2003, 2004}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"负重不足"});

    capture.Clear();
    menu->OkButton->OnClick();
    ByteString list;
    // Each item goes out as its own 5-byte entry, in the order chosen. The two pearls are two
    // entries, not one with a quantity.
    for (uint16_t id : {2006, 2006, 2001, 2002, 2003, 2004}) list += U16(id) + U16(0) + B(0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({164, 8}) + list});
    EXPECT_EQ(ChildMenuWindow(), nullptr);
}

TEST_F(ChildMenuItemsTest, TakingKeepsTheCarrierAndStopsAtThreeHundredPlaces) {
    items.Add(58413, 20);
    items.Add(3001, 0).Weight = 60;
    items.Add(3002, 0, "Herb").Weight = 1;
    items.Add(3003, 0).Weight = 1;
    items.Add(1003, 0);
    // The child then carries 60 + 1 + 1 + 1 = 63. Only the carrier gets item byte 200.
    for (uint16_t id : {58413, 3001, 3002, 3002, 3003}) ChildManager()->AddCarriedItem(static_cast<int16_t>(id), 0, id == 58413 ? 200 : 0);
    role.Attr30 = 100;  // room for 500 weight
    TMav_ChildMenu* menu = Command(11);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->PageKind, 6);

    // The only carrier of a child carrying 63 cannot go.
    Choose(*menu, 58413);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"取出后负重将不足,请先取出其它物品"});
    Choose(*menu, 3001);
    // Two herbs: asked; one taken.
    Choose(*menu, 3002);
    EXPECT_EQ(menu->PromptMaxGive, 2);
    menu->GiveQuantity(1);
    EXPECT_EQ(Chosen(*menu), (std::vector<uint16_t>{3001, 3002}));
    // The own bags full at 300 places: a single item is refused.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(role.AddItem(1003, static_cast<int16_t>(i), 0, 0));
    log.notes.clear();
    // At weight 1 it is well within the room for 500, so the note must be about places and not
    // about weight.
    Choose(*menu, 3003);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"空间不足"});

    // Back: a single item by category, then Cancel returns the rest; OK sends nothing.
    Return(*menu, 3001);
    EXPECT_EQ(Chosen(*menu), std::vector<uint16_t>{3002});
    menu->CancelButton->OnClick();
    EXPECT_TRUE(Chosen(*menu).empty());
    capture.Clear();
    // With nothing chosen, OK closes the page without a message.
    menu->OkButton->OnClick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ChildMenuWindow(), nullptr);
}

// ---- selling ---------------------------------------------------------------------------

// One route file holding route 2 of a city: 20 waypoints (x = 10 * (i + 1)).
ByteString SaleRouteFile(uint16_t city, uint16_t line) {
    // The head of 7 bytes is followed by 20 pairs of x and y and a closing zero byte, 88 bytes in
    // all. x runs from 10 to 200 and y stays 5; the selling test looks for the last x, 200, in
    // waypoint 19.
    ByteString out = U16(1) + B(2) + U16(city) + U16(line);
    for (int16_t i = 0; i < 20; ++i) out += U16(static_cast<uint16_t>(10 * (i + 1))) + U16(5);
    return out + B(0);
}

TEST_F(ChildMenuItemsTest, SellingCompactsTheBagsOffersStorableItemsAndSetsTheJourney) {
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    items.Add(4001, 0);
    items.Add(4002, 0);
    items.Add(28019, 0);  // never handed over
    for (uint16_t id : {4001, 4001, 4002, 4002, 28019}) ChildManager()->AddCarriedItem(static_cast<int16_t>(id), 3, 0);
    const int32_t bag = TMav_ChildManager::BagOfItem(4001);
    ASSERT_GE(bag, 0);
    // Opening the page must close this hole: the second 4001 moves up to place 0. It also leaves
    // just one 4001 to offer.
    ChildManager()->Bags[static_cast<size_t>(bag)][0] = CarriedEntry{};  // a hole before the second 4001
    ChildRoute()->Load(SaleRouteFile(1000, 121), ByteString());
    // The home map must be the city of the loaded route file, or the journey would not find its
    // waypoints.
    ScopedGlobal<uint16_t> home{ChildHomeMap(), 1000};

    TMav_ChildMenu* menu = Command(3);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->PageKind, 4);
    EXPECT_EQ(menu->Left, 200);
    EXPECT_NE(ChildManager()->Bags[static_cast<size_t>(bag)][0].Id, 0) << "the bags were compacted first";

    Choose(*menu, 28019);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"此物品不可存放"});
    for (uint16_t id : {4002, 4002, 4001}) Choose(*menu, id);
    Return(*menu, 4001);
    EXPECT_EQ(Chosen(*menu), (std::vector<uint16_t>{4002, 4002}));
    EXPECT_GE(EquipGridPlace(*menu->LeftGrid, 4001).second, 0) << "withdrawn back to the bags";

    capture.Clear();
    menu->OkButton->OnClick();
    const ByteString entry = U16(4002) + U16(3) + B(0);
    // 121 is the first of the three route codes checked below. Each offered entry is the id, the 3
    // it was added with and the byte 0; the withdrawn 4001 is not among them.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({164, 15}) + U16(121) + B(2) + entry + entry});
    int32_t offered = 0;
    // Offered items stay in the bags and are only marked, here with 16, where an item waiting to
    // be equipped has 18.
    for (const CarriedEntry& e : ChildManager()->Bags[static_cast<size_t>(TMav_ChildManager::BagOfItem(4002))])
        offered += e.Id == 4002 && e.Mark == 16 ? 1 : 0;
    EXPECT_EQ(offered, 2) << "both entries offered for sale";
    EXPECT_EQ(ChildManager()->RouteCodes, (std::array<uint16_t, 3>{121, 642, 691}));
    EXPECT_EQ(ChildManager()->RouteCounter, 0);
    EXPECT_EQ(child->Route.Waypoints[19].X, 200);
    EXPECT_EQ(ChildMenuWindow(), nullptr);

    // An empty list sends nothing but still starts the journey: 9804 walks from 7000, a
    // city without a journey gets route 0.
    struct Case {
        uint16_t home;
        std::array<uint16_t, 3> legs;
    };
    for (const Case& c : {Case{9804, {731, 811, 861}}, Case{4321, {0, 0, 0}}}) {
        ChildHomeMap() = c.home;
        capture.Clear();
        ASSERT_NE(Command(3), nullptr);
        // Unlike on the giving and taking pages, OK with an empty list still has an effect here:
        // it sets the route codes.
        ChildMenuWindow()->OkButton->OnClick();
        EXPECT_TRUE(Sent().empty()) << c.home;
        EXPECT_EQ(ChildManager()->RouteCodes, c.legs) << c.home;
        EXPECT_EQ(ChildMenuWindow(), nullptr);
    }
}

// ---- the own resource filter -------------------------------------------------------------

TEST_F(ChildMenuTest, OwnFilterLoadsAndSavesEveryMarkWithoutALimit) {
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    // Woodcutting: its first resource and its first further id of the second range (36041,
    // after the 21 of 61724-61744) are kept.
    settings.KeepSwitches[0] = 1;
    // Woodcutting's further ids have their switches from 200 on. 61724 to 61744 take offsets 0 to
    // 20, so 36041 is offset 21.
    settings.KeepSwitches[200 + 21] = 1;
    FamilyWindowLink().OpenChildMenu(9);  // what the options window's switch 26 calls
    TMav_ChildMenu* menu = ChildMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->PageKind, 9);
    EXPECT_EQ(menu->ListNames.size(), 7u);
    // The tab holds 38 ids but shows names for the first 7 only. The 31 further ids follow them
    // without rows, so offset 21 is at index 7 + 21 = 28.
    ASSERT_EQ(menu->TabItems[0].size(), 7u + 31u);
    EXPECT_EQ(menu->TabFlags[0][0], 1);
    EXPECT_EQ(menu->TabItems[0][7 + 21], 36041);
    EXPECT_EQ(menu->TabFlags[0][7 + 21], 1);

    // The fishing tab (by the mouse) lists 23 fish; all may be marked.
    menu->MouseDown(0, menu->Left - 5 + 55 * 4 + 3, menu->Top + 50);
    ASSERT_EQ(menu->TabIndex, 4);
    ASSERT_EQ(menu->ListNames.size(), 23u);
    EXPECT_EQ(menu->TabItems[3][17], 58249);
    // Twelve marks pass without a note, where the child's lists stop at ten: these are stored as
    // one switch for each id and not in ten slots.
    for (int32_t n = 0; n < 12; ++n) menu->ToggleEntry(n);
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(menu->TabFlags[3][11], 1);

    // Cancel on woodcutting clears its rows; the further id without a row keeps its mark.
    menu->ClickTab(1);
    menu->ClearMarks();
    EXPECT_EQ(menu->TabFlags[0][0], 0);
    EXPECT_EQ(menu->TabFlags[0][7 + 21], 1);

    capture.Clear();
    menu->OkButton->OnClick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.notes, std::vector<ByteString>{"设定技能要保留的资源 完成"});
    EXPECT_EQ(settings.KeepSwitches[0], 0);
    // A further id has no row to mark again, so its switch must come through Cancel and OK
    // unchanged.
    EXPECT_EQ(settings.KeepSwitches[200 + 21], 1);
    // The fishing switches start at 150, so the twelve marked fish are 150 to 161 and 162 stays
    // off.
    EXPECT_EQ(settings.KeepSwitches[150 + 11], 1);  // the twelfth fish
    EXPECT_EQ(settings.KeepSwitches[150 + 12], 0);
    // OK also rebuilds this list from the marks: 44151, cleared above, is now in it, while 44051
    // is not.
    const auto& discarded = settings.UsableItems;
    EXPECT_NE(std::find(discarded.begin(), discarded.end(), 44151), discarded.end());
    EXPECT_EQ(std::find(discarded.begin(), discarded.end(), 44051), discarded.end());
    EXPECT_EQ(ChildMenuWindow(), nullptr);
}

}  // namespace
}  // namespace qc::test
