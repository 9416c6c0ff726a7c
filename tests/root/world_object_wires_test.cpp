// The world item objects and the life skills' service windows as the running client
// reaches them: the porter's destination opens the safe-box window to load the porter, a
// sand-castle cursor uses its item on the castle under it, a resource area one is permitted
// in stays open to work while one works one's own, its removal ends that work, the radar's
// blip follows the server's distance level and a stall sign names its owner while the
// control bar's name switch is on.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/housing/zil_gameboardform.h"
#include "features/skills/zil_applystrongbox.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_radar.h"
#include "features/skills/zil_savestuffform.h"
#include "scene/rud_draw.h"
#include "scene/scene_run_rules.h"
#include "support/coded_font.h"
#include "support/in_game_stage_hooks.h"
#include "support/tile_map_writer.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "windows/safe_box_link.h"
#include "world/followers.h"
#include "world/ground_items.h"
#include "world/mav_itemnpc.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class WorldObjectWires : public ListChoiceFixture {
protected:
    WorldObjectWires() {
        role_.Jing = 100;
        role_.Money = 5000;
        Stand(1000, 1000);
    }
    ~WorldObjectWires() override {
        if (SaveStuffForm() != nullptr) SaveStuffForm()->Close();
        if (Radar() != nullptr) Radar()->Close();
        MenuHandler()->ProcessQueues();
        FreeItemNpcManager();
    }
    void Stand(int32_t x, int32_t y) {
        men_.Find(kListOwnId)->X = x;
        men_.Find(kListOwnId)->Y = y;
    }
    // The player presses on the world object that the frame found under the mouse.
    void PressOn(TMav_ItemNpc* object, int32_t x, int32_t y) {
        ASSERT_NE(object, nullptr);
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->SetHovered(object);
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
    }
    // A right click on line `line` (0-based) of the open pop-up.
    static void RightClickLine(int32_t line) {
        TMav_Form& f = *Mav_Form();
        for (int32_t y = f.Top; y < f.Top + f.Height; ++y)
            for (int32_t x = f.Left; x < f.Left + f.Width; ++x)
                if (f.LineAt(x, y) == line) return f.RightMouseDown(0, x, y);
        FAIL() << "no point of line " << line;
    }
    // One 13-byte resource-area record of 189/2.
    static ByteString Area(uint16_t code, int32_t owner, uint16_t id, uint16_t x, uint16_t y, uint8_t operation) {
        return U16(code) + U32(static_cast<uint32_t>(owner)) + U16(id) + U16(x) + U16(y) + B({operation});
    }
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
};

// The porter's destination (the command panel's porter command, line 1: the bank) opens the
// safe-box window in porter mode: a left click asks the fee of the item, the fee answer
// asks whether to store it, and OK hands it to the porter, who carries fewer than 50 pieces
// on his own rounds (nothing sent yet). Closing the window with a loaded porter keeps him.
TEST_F(WorldObjectWires, ThePortersDestinationOpensTheSafeBoxWindowToLoadThePorter) {
    items_.Add(23001, 1, "Cloth");
    Put(1, 0, 23001, 3, 9);
    ExecuteCommand(client_.Context(), 2024);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(Mav_Form()->ListShown());
    sent_.Drain();
    Mav_Form()->ChooseLine(1);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(SaveStuffForm(), nullptr);
    EXPECT_EQ(SaveStuffForm()->PorterMode, 1);
    ASSERT_NE(HighLevelSkill(), nullptr);
    EXPECT_EQ(HighLevelSkill()->PorterTarget, 1);

    Tzil_ItemImageForStrongBox* cell = nullptr;
    for (Tqo_GrBasic* child : SaveStuffForm()->Children)
        if ((cell = dynamic_cast<Tzil_ItemImageForStrongBox*>(child)) != nullptr) break;
    ASSERT_NE(cell, nullptr);
    GameCursor()->QuickSlot = 3;
    cell->MouseDown(0, 0, 0);
    EXPECT_EQ(GameCursor()->QuickSlot, 255) << "the click holds no quick slot's item";
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({153, 39}) + U16(23001) + U16(3) + B({9})}));
    // In porter mode a right click does nothing at all.
    cell->RightMouseDown(0, 0, 0);
    EXPECT_TRUE(sent_.Drain().empty());

    Server(185, B({37}) + U16(23001) + U32(20));
    ASSERT_TRUE(OKCancelForm()->Visible);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(HighLevelSkill()->PorterItems[0].ItemId, 23001);
    EXPECT_EQ(HighLevelSkill()->PorterItems[0].Variant, 3);
    EXPECT_EQ(HighLevelSkill()->PorterItems[0].ItemByte, 9);
    EXPECT_TRUE(sent_.Drain().empty());

    Notes();
    SaveStuffForm()->Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(SaveStuffForm(), nullptr);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"脚夫运送物品设定完成 雇用成功"}));
    EXPECT_EQ(HighLevelSkill()->PorterTarget, 1);
}

// The porter command asks for the porter (158/37); the porter dismissed tells the server
// (158/38) and the log says "脚夫功能已取消": the porter window closed before anything was
// loaded ends the hire, and the dismiss command
// (2025) sends off a loaded porter; without a porter the command sends nothing.
TEST_F(WorldObjectWires, ThePorterDismissedTellsTheServerAndTheLog) {
    items_.Add(23001, 1, "Cloth");
    Put(1, 0, 23001, 3, 9);
    const auto hire = [&] {
        clock_.AdvanceMs(1001);
        SetTickNow(ElapsedMs());
        ExecuteCommand(client_.Context(), 2024);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x9E, 37})});  // the porter is asked for
        ASSERT_TRUE(Mav_Form()->ListShown());
        Mav_Form()->ChooseLine(1);
        MenuHandler()->ProcessQueues();
        ASSERT_NE(SaveStuffForm(), nullptr);
        ASSERT_EQ(HighLevelSkill()->PorterTarget, 1);
        Sent();
        Notes();
    };
    hire();
    SaveStuffForm()->Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x9E, 38})});
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"脚夫功能已取消", "脚夫运送物品尚未设定完成 雇用失败"}));
    EXPECT_EQ(HighLevelSkill()->PorterTarget, 0);

    hire();
    Tzil_ItemImageForStrongBox* cell = nullptr;
    for (Tqo_GrBasic* child : SaveStuffForm()->Children)
        if ((cell = dynamic_cast<Tzil_ItemImageForStrongBox*>(child)) != nullptr) break;
    ASSERT_NE(cell, nullptr);
    cell->MouseDown(0, 0, 0);
    Server(185, B({37}) + U16(23001) + U32(20));
    OKCancelForm()->Ok();
    SaveStuffForm()->Close();
    MenuHandler()->ProcessQueues();
    Sent();
    Notes();
    clock_.AdvanceMs(1001);
    SetTickNow(ElapsedMs());
    ExecuteCommand(client_.Context(), 2025);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0x9E, 38})});
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"脚夫功能已取消", "成功取消雇用脚夫"}));
    EXPECT_EQ(HighLevelSkill()->PorterTarget, 0);
    clock_.AdvanceMs(1001);
    SetTickNow(ElapsedMs());
    ExecuteCommand(client_.Context(), 2025);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Notes().empty());
}

// While the porter is hired (the porter command, line 1), the own avatar's work action
// (130: 3 chopping, 4 fishing, 5 mining) has him supply the automatic work: the carried
// consumable 28007 goes into the quick slots when none sits there (at least two carried;
// fewer asks for it, 158/39 with 4), and fewer than two of the action's tool asks for the
// tool (chopping 45010: 2, fishing 45001: 3, mining 45007: 1). A used-up consumable or tool
// (code 11) during the work does the same for itself. Without the porter nothing is asked.
TEST_F(WorldObjectWires, TheHiredPorterSuppliesTheAutomaticWork) {
    items_.Add(28007, 20, "Bait");
    for (uint16_t tool : {45010, 45001, 45007}) items_.Add(tool, 35, "Tool");
    const auto quickSlotsHold = [&](uint16_t id) {
        for (const TQuickSlot& q : role_.QuickSlots)
            if (static_cast<uint16_t>(q.ItemId) == id) return true;
        return false;
    };
    const auto action = [&](uint8_t a) { Server(130, U32(kListOwnId) + B({a, 0})); };
    Put(3, 0, 28007, 0, 1);
    Put(3, 1, 28007, 0, 1);
    Put(3, 2, 45010);
    action(3);
    EXPECT_TRUE(Sent().empty()) << "no porter, no supplies";
    EXPECT_FALSE(quickSlotsHold(28007));
    action(0);

    ExecuteCommand(client_.Context(), 2024);
    MenuHandler()->ProcessQueues();
    Mav_Form()->ChooseLine(1);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(HighLevelSkill(), nullptr);
    ASSERT_EQ(HighLevelSkill()->PorterTarget, 1);
    Sent();
    struct Case {
        const char* what;
        uint8_t action;
        std::vector<ByteString> sent;
    };
    for (const Case& c : {Case{"chopping: one axe", 3, {B({0x9E, 39, 2})}},
                          Case{"fishing: no rod", 4, {B({0x9E, 39, 3})}},
                          Case{"mining: no pick", 5, {B({0x9E, 39, 1})}},
                          Case{"another action", 6, {}}}) {
        SCOPED_TRACE(c.what);
        action(c.action);
        // From the first case on the consumable sits in a quick slot: only tools are asked.
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_TRUE(quickSlotsHold(28007));
        action(0);
    }

    // One consumable left and none in a quick slot: the porter is asked for more.
    role_.ClearBags();
    for (TQuickSlot& q : role_.QuickSlots) q = TQuickSlot{};
    Put(3, 0, 28007, 0, 1);
    Put(3, 1, 45010);
    Put(3, 2, 45010);
    action(3);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({0x9E, 39, 4})}));
    EXPECT_FALSE(quickSlotsHold(28007));
    // The work uses up one axe (code 11): one is left, and the porter brings more; the used
    // consumable asks for itself alone.
    Server(11, U16(45010) + U16(0) + B({0, 1}));
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({0x9E, 39, 2})}));
    Put(3, 5, 28007, 0, 1);
    Put(3, 6, 28007, 0, 1);
    Server(11, U16(28007) + U16(0) + B({1, 1}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(quickSlotsHold(28007));
}

// The firework (58590, from the inventory) arms cursor 70: a press on another character's
// figure uses it on him (152/150, use 11, the full durability, his id), one firework leaves
// the bag and the cursor returns to normal. A press on open ground uses nothing.
TEST_F(WorldObjectWires, TheFireworkCursorUsesItsItemOnAnotherCharacterAndTakesOneFromTheBag) {
    items_.Add(58590, 21, "Firework").MaxUses = 30;
    Put(3, 0, 58590, 0, 30);
    Put(3, 1, 58590, 0, 30);
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal{MapCtrl(), &camera};
    Tqo_Man& other = *men_.Find(kListOtherId);
    other.X = 400;
    other.Y = 300;
    const auto press = [](int32_t x, int32_t y) {
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->SetHovered(nullptr);
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
    };
    Use(0);
    ASSERT_EQ(GameCursor()->CursorNumber, 70);
    sent_.Drain();
    press(700, 100);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(role_.CountItem(58590), 2);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);

    Use(0);
    ASSERT_EQ(GameCursor()->CursorNumber, 70);
    sent_.Drain();
    press(400, 280);  // inside the figure above his foot point
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({152, 150, 11, 0, 30}) + U32(kListOtherId)}));
    EXPECT_EQ(role_.CountItem(58590), 1);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
}

// A right click cancels the axe's pick and a second one on the ground takes the axe up
// again; while the exchange list (an exchange voucher used from the inventory after the
// axe) waits with its item, the cancel forgets the action and the second right click
// resumes nothing.
TEST_F(WorldObjectWires, APendingExchangeListKeepsTheCancelledToolFromResuming) {
    items_.Add(45010, 35, "Axe");
    ItemRd& voucher = items_.Add(30501, 20, "Voucher");
    voucher.UseAction = 1;
    voucher.UseParam = 4;
    Put(3, 0, 45010, 0, 100);
    Put(3, 1, 30501);
    const auto rightClick = [] {
        MenuHandler()->SetMousePos(700, 500);
        MenuHandler()->SetHovered(nullptr);
        MenuHandler()->MouseDown(1, 0, 700, 500);
        MenuHandler()->MouseUp(1, 0, 700, 500);
        MenuHandler()->ProcessQueues();
    };
    for (bool exchangePending : {false, true}) {
        SCOPED_TRACE(exchangePending ? "exchange list pending" : "no list");
        Use(0);
        ASSERT_EQ(GameCursor()->CursorNumber, 20);
        ASSERT_TRUE(GameCursor()->PickArmed);
        if (exchangePending) {
            Use(1);
            ASSERT_TRUE(Mav_Form()->ListShown());
            ASSERT_EQ(Mav_Form()->PendingItem, 30501);
            ASSERT_TRUE(GameCursor()->PickArmed);
        }
        rightClick();
        EXPECT_EQ(GameCursor()->CursorNumber, 0);
        rightClick();
        EXPECT_EQ(GameCursor()->CursorNumber, exchangePending ? 0 : 20);
        GameCursor()->CancelAction();
        MenuHandler()->ProcessQueues();
    }
}

// Cancelling the PIN window after a line of the safe-box list (185/36) gives the list back,
// modal with its lines lit, for the next entry; after the count prompt of a right-chosen
// line the cancel leaves the list as it is.
TEST_F(WorldObjectWires, CancellingThePinOfOneEntryGivesTheSafeBoxListBack) {
    items_.Add(700, 1, "Herb");
    SafeBox() = SafeBoxList{};
    Server(185, B({36}) + U16(700) + U16(0) + B({0}) + U16(3));
    TMav_Form& list = *Mav_Form();
    ASSERT_TRUE(list.ListShown());
    list.ChooseLine(1);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(ApplyStrongBox(), nullptr);
    EXPECT_EQ(ApplyStrongBox()->Mode, SafeBoxPinMode::TakeOne);
    EXPECT_FALSE(list.HoverHighlight);
    ApplyStrongBox()->CancelButton->OnClick();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(ApplyStrongBox(), nullptr);
    EXPECT_TRUE(list.HoverHighlight);
    EXPECT_EQ(MenuHandler()->ModalWindow, &list);
    EXPECT_TRUE(sent_.Drain().empty()) << "a cancel sends nothing";

    // The count of a right-chosen line, then the cancel: the list stays unlit.
    RightClickLine(0);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(TextInputForm()->Visible);
    TextInputForm()->TextEditor->SetText("2");
    TextInputForm()->Ok();
    MenuHandler()->ProcessQueues();
    ASSERT_NE(ApplyStrongBox(), nullptr);
    EXPECT_EQ(ApplyStrongBox()->Mode, SafeBoxPinMode::TakeCount);
    ApplyStrongBox()->CancelButton->OnClick();
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(list.HoverHighlight);
    EXPECT_NE(MenuHandler()->ModalWindow, &list);
}

// The sand-castle item arms cursor 102; pressing it on another's castle (184/92) uses the
// item on that castle (152/91) instead of building one, and the cursor returns to normal.
TEST_F(WorldObjectWires, TheSandCastleCursorUsesItsItemOnTheCastleUnderIt) {
    items_.Add(63012, 1, "Sand");
    Put(3, 0, 63012);
    role_.SetOrgId(5);
    Use(0);
    ASSERT_EQ(GameCursor()->CursorNumber, 102);
    ASSERT_TRUE(GameCursor()->PickArmed);
    Server(184, B({92}) + U32(kListOtherId) + U16(600) + U16(500) + B({1}));
    ASSERT_NE(ItemNpcManager(), nullptr);
    TMav_ItemNpc* castle = ItemNpcManager()->GetObject(ItemNpcManager()->FindObject(kListOtherId, 6));
    sent_.Drain();
    PressOn(castle, 570, 400);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({152, 91}) + U32(kListOtherId)}));
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
    EXPECT_EQ(ItemNpcManager()->FindObject(kListOwnId, 6), -1) << "no castle of one's own was begun";
}

// Only a world item object takes the sand-castle cursor's click: with another player's pet
// under the mouse (183/23 gave it) the castle is placed where the map is clicked.
TEST_F(WorldObjectWires, TheSandCastleCursorPlacesTheCastleUnderAFollower) {
    items_.Add(63012, 1, "Sand");
    Put(3, 0, 63012);
    role_.SetOrgId(5);
    TRud_Draw ground;
    ScopedGlobal<TRud_Draw*> groundGlobal{RudDraw(), &ground};
    ASSERT_TRUE(ground.ApplyGroundEntry(TileMapEntry(TileMap(60, 60)), "1000", SeaGrid({})));
    men_.Find(kListOwnId)->PlaceAt(500, 400, 4);
    men_.Find(kListOtherId)->PlaceAt(560, 420, 4);
    Server(183, B({23}) + U32(kListOtherId) + U16(52003) + ByteString("Bao"));
    Tzv_Pet* pet = men_.Find(kListOtherId)->Pet.get();
    ASSERT_NE(pet, nullptr);
    Use(0);
    ASSERT_EQ(GameCursor()->CursorNumber, 102);
    ASSERT_TRUE(GameCursor()->PickArmed);
    sent_.Drain();
    MenuHandler()->SetMousePos(540, 410);
    MenuHandler()->SetHovered(pet);
    MenuHandler()->MouseDown(0, 0, 540, 410);
    MenuHandler()->MouseUp(0, 0, 540, 410);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({152, 90}) + U16(540) + U16(410)}));
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
    GameCursor()->CancelAction();
}

// Permitted in another's woodcutting area (189/3) and owner of one, the player works his own
// and then the other with the axe: the permission stays while the work moves. The server
// taking the permitted area back (189/2, operation 2) ends the work.
TEST_F(WorldObjectWires, APermittedAreaStaysOpenWhileOneWorksOnesOwnAndItsRemovalEndsTheWork) {
    items_.Add(59301, 20, "Oak");
    Server(189, B({3}) + U32(kListOwnId) + B({1}) + U16(7));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你已被授权在此资源区工作"}));
    Server(189, B({2}) + Area(59301, kListOtherId, 7, 1096, 1220, 1) + Area(59301, kListOwnId, 8, 1096, 1220, 1));
    ASSERT_NE(ItemNpcManager(), nullptr);
    TMav_ItemNpc* others = ItemNpcManager()->ResourceArea(7);
    TMav_ItemNpc* own = ItemNpcManager()->ResourceArea(8);
    role_.ToolItemId = 45251;
    auto worked = [&](TMav_ItemNpc* area, uint16_t id) {
        GameCursor()->SetCursor(63);
        sent_.Drain();
        PressOn(area, 1000, 1000);
        const std::vector<ByteString> sent = sent_.Drain();
        ASSERT_EQ(sent.size(), 1u) << id;
        EXPECT_EQ(sent[0].substr(0, 2), B({160, 4}));
        EXPECT_EQ(HighLevelSkill()->WorkAreaId, id);
        EXPECT_EQ(HighLevelSkill()->WorkState, 0);
        HighLevelSkill()->SetWorkState(1);  // the next start is a fresh one
    };
    worked(own, 8);
    worked(others, 7);
    worked(own, 8);
    Notes();
    HighLevelSkill()->SetWorkState(0);
    role_.WorkState = 2;
    Server(189, B({2}) + Area(59301, kListOtherId, 7, 1096, 1220, 2));
    EXPECT_EQ(ItemNpcManager()->ResourceArea(7), nullptr);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你的工作区已被回收了"}));
    EXPECT_EQ(HighLevelSkill()->PermittedAreaId, 0);
    EXPECT_EQ(role_.WorkState, 0);
    EXPECT_EQ(HighLevelSkill()->WorkState, 1);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
    EXPECT_FALSE(scene_.CursorTimerOn);
    // Another's area that is neither permitted nor worked goes without a word.
    Server(189, B({2}) + Area(59301, kListOtherId, 9, 1096, 1220, 1) + Area(59301, kListOtherId, 9, 1096, 1220, 2));
    EXPECT_TRUE(Notes().empty());
}

// While the advanced work runs at a resource area (work state 0), a second press on the
// area (a world item) goes no further and the work goes on; a press on empty ground ends
// it with its end request.
TEST_F(WorldObjectWires, APressOnTheWorkedAreaKeepsTheWorkAndOneBesideItEndsIt) {
    items_.Add(59301, 20, "Oak");
    Server(189, B({2}) + Area(59301, kListOwnId, 8, 1096, 1220, 1));
    ASSERT_NE(ItemNpcManager(), nullptr);
    TMav_ItemNpc* own = ItemNpcManager()->ResourceArea(8);
    role_.ToolItemId = 45251;
    GameCursor()->SetCursor(63);
    PressOn(own, 1000, 1000);
    ASSERT_EQ(HighLevelSkill()->WorkState, 0);
    sent_.Drain();
    PressOn(own, 1000, 1000);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(HighLevelSkill()->WorkState, 0);
    EXPECT_EQ(GameCursor()->CursorNumber, 63);
    MenuHandler()->SetHovered(nullptr);
    MenuHandler()->MouseDown(0, 0, 400, 300);
    MenuHandler()->MouseUp(0, 0, 400, 300);
    const std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 2), B({160, 4}));
    EXPECT_EQ(HighLevelSkill()->WorkState, 1);
    EXPECT_EQ(GameCursor()->CursorNumber, 0);
}

// The radar's distance level of the survey (189/1) changes with the server's signal
// (189/5): at level 0 the claim button shows and claims the searched area (160/2).
TEST_F(WorldObjectWires, TheRadarFollowsTheSignalLevelAndClaimsAtLevelZero) {
    Server(189, B({1, 1, 3, 6}) + U16(12));
    ASSERT_NE(Radar(), nullptr);
    EXPECT_EQ(Radar()->Level, 3);
    Radar()->Paint();
    EXPECT_FALSE(Radar()->ApplyButton->Visible);
    Server(189, B({5, 0}));
    EXPECT_EQ(Radar()->Level, 0);
    Radar()->Paint();
    ASSERT_TRUE(Radar()->ApplyButton->Visible);
    sent_.Drain();
    Radar()->ApplyButton->OnClick();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({160, 2}) + U16(12) + B({1})}));
}

// A second-form stall sign (189/46) names its owner above it ("<name> 的摊位") only while
// the map's name option or the control bar's name switch is on.
TEST_F(WorldObjectWires, AStallSignNamesItsOwnerWhileTheControlBarsNameSwitchIsOn) {
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barScope{ControlForm(), &bar};
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), nullptr};
    LoadCodedFont();
    ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
    // Owner 4500 at (2000, 900), style 2, no goods, no lines, named "Ann".
    Server(189, B({46}) + U32(4500) + U32(2000) + U32(900) + B({2, 0, 0, 0, 3}) + "Ann");
    ASSERT_NE(ItemNpcManager(), nullptr);
    Tqo_MapCtrl camera;
    camera.CameraLeft = 1800;
    camera.CameraTop = 800;
    platform::Surface screen{800, 600};
    auto shown = [&] {
        screen.Fill(0);
        camera.ClearDrawList();
        ItemNpcManager()->AddToDrawList(camera, 0);
        ItemNpcManager()->DrawOverlays(camera, 0, screen);
        // The sign's picture stands at (1860, 890): the name at (+110, -70) on the screen.
        return TextShownAt(screen, 170, 20, "Ann 的摊位", 0xFFE0);
    };
    bar.GroundNameSwitch = 0;
    EXPECT_FALSE(shown());
    bar.GroundNameSwitch = 1;
    EXPECT_TRUE(shown());
}

// A stall sign's goods lie on the ground as its owner's items as long as the sign stands:
// the server's new ground list (code 61) keeps them, the stall's close (189/47) takes them.
TEST_F(WorldObjectWires, AStallSignsGoodsOutlastANewGroundListAndLeaveWithTheSign) {
    Tqo_GdItemManager ground;
    ScopedGlobal<Tqo_GdItemManager*> groundScope{GdItemManager(), &ground};
    auto goodsOf = [&](int32_t owner) {
        int32_t n = 0;
        for (int32_t i = 0; i < ground.Top(); ++i) n += ground.At(i) && ground.At(i)->OwnerKey == owner;
        return n;
    };
    // Owner 4500 at (2000, 900), style 2, two goods, no lines, no name.
    Server(189, B({46}) + U32(4500) + U32(2000) + U32(900) + B({2, 0, 2, 1}) + U16(23001) + B({2}) + U16(23002) +
                    B({0, 0}));
    ASSERT_EQ(goodsOf(4500), 2);
    Server(61, ByteString());
    EXPECT_EQ(goodsOf(4500), 2);
    Server(189, B({47}) + U32(4500));
    EXPECT_EQ(goodsOf(4500), 0);
    EXPECT_EQ(ItemNpcManager()->FindObject(4500, item_npc_kind::kStallSign), -1);
}

// The house services of code 188: the fee questions (38 the game board, 39 the rest; a fee
// with the top bit set asks with 0) pay only on OK (158/36, 158/35); the paid rest (42)
// sets the money and, when it starts, sends the inn rest, shows cursor 15 and keeps the
// resting flag; the paid game board (43) opens modal; a safe box owned (44) lets the porter go to it; the porter's delivery (45)
// of the work consumable 28007 brings five and fills the free quick slots (eight at most),
// one of a tool (45403) brings three and leaves the quick slots alone.
TEST_F(WorldObjectWires, TheHouseServicesAskTheirFeesRestAndThePorterDelivers) {
    Server(188, B({38}) + U32(0x80000000u));
    ASSERT_NE(OKCancelForm(), nullptr);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("小游戏,需要要花银两 0 两是否要使用？"));
    OKCancelForm()->Cancel();
    EXPECT_TRUE(Sent().empty());
    Server(188, B({38}) + U32(20));
    OKCancelForm()->Ok();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({0x9E, 36})}));
    Server(188, B({39}) + U32(500));
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("休息要花银两 500 两是否要休息？"));
    OKCancelForm()->Ok();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({0x9E, 35})}));
    MenuHandler()->ProcessQueues();

    Resting() = false;
    Server(188, B({42, 2}) + U32(700));
    EXPECT_EQ(role_.Money, 700u);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"钱不够休息失败"});
    EXPECT_FALSE(Resting());
    EXPECT_TRUE(Sent().empty());
    Server(188, B({42, 1}) + U32(650));
    EXPECT_EQ(role_.Money, 650u);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"过夜休息..."});
    const std::vector<ByteString> rest = Sent();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].substr(0, 2), B({87, 4}));
    EXPECT_TRUE(Resting());
    EXPECT_EQ(GameCursor()->CursorNumber, 15);
    EXPECT_TRUE(GameCursor()->ActionMode);
    Resting() = false;
    GameCursor()->SetActionMode(false);

    // The paid game board (43): short of money only the money is set; paid, the board opens
    // modal with its games.
    Server(188, B({43, 2}) + U32(90));
    EXPECT_EQ(role_.Money, 90u);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"钱不够,不能使用"});
    EXPECT_EQ(GameBoardForm(), nullptr);
    Server(188, B({43, 1}) + U32(80));
    EXPECT_EQ(role_.Money, 80u);
    ASSERT_NE(GameBoardForm(), nullptr);
    EXPECT_TRUE(GameBoardForm()->Visible);
    EXPECT_TRUE(MenuHandler()->ModalFlag);
    CloseGameBoard();
    MenuHandler()->ProcessQueues();

    const auto porterToTheSafeBox = [&] {
        ExecuteCommand(client_.Context(), 2024);
        MenuHandler()->ProcessQueues();
        Mav_Form()->ChooseLine(2);
        MenuHandler()->ProcessQueues();
    };
    porterToTheSafeBox();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你没有保险箱"});
    Server(188, B({44}));
    porterToTheSafeBox();
    EXPECT_TRUE(Notes().empty());
    ASSERT_NE(HighLevelSkill(), nullptr);
    EXPECT_EQ(HighLevelSkill()->PorterTarget, 2);
    ASSERT_NE(SaveStuffForm(), nullptr);
    SaveStuffForm()->Close();
    MenuHandler()->ProcessQueues();
    Notes();  // the porter left unloaded is let go

    items_.Add(28007, 20, "Bait");
    items_.Add(45403, 20, "Saw");
    const auto slotted = [&](uint16_t id) {
        int32_t n = 0;
        for (const TQuickSlot& q : role_.QuickSlots) n += static_cast<uint16_t>(q.ItemId) == id;
        return n;
    };
    const auto carried = [&](uint16_t id) {
        int32_t n = 0;
        for (int bag = 1; bag <= 4; ++bag)
            for (const TRoleItem& e : role_.Bag(bag).Places) n += e.Id() == id;
        return n;
    };
    Server(188, B({45}) + U16(45403));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"脚夫帮你送来3个Saw"});
    EXPECT_EQ(carried(45403), 3);
    EXPECT_TRUE(role_.AllQuickSlotsEmpty());
    for (int i = 10; i < 14; ++i) Put(3, i, 28007);
    Server(188, B({45}) + U16(28007));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"脚夫帮你送来5个Bait"});
    EXPECT_EQ(carried(28007), 9);
    EXPECT_EQ(slotted(28007), 8);
    Server(188, B({45}) + U16(1));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"脚夫帮你送来0个"});
}

}  // namespace
}  // namespace qc::test
