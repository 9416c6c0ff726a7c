// The store, errand and choice lists of the shared list pop-up as the running client
// reaches them: the safe box's contents (185/36) and the bank's items for the logistics
// centre (188/48) from the server's records, the child's shopping list from the child
// command menu, the sparring menu from the command panel and the skill books' lists from
// the inventory; the sect and organisation choices (merge invitations, the sea
// headquarters' menus, the member expel list) and the master-and-apprentice answers from
// the server's records and the map events. Their prompts and questions are answered
// through the dialogs.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/game_tick.h"
#include "core/game_set.h"
#include "platform/clock.h"
#include "features/sects/mav_kidsmenu.h"
#include "features/skills/zil_applystrongbox.h"
#include "scene/rud_event.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/command_gates.h"
#include "windows/mav_form.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "windows/safe_box_link.h"
#include "engine/picture/plain_pic.h"
#include "features/sea/hoj_feedstbeast.h"
#include "features/sea/mav_boatmanager.h"
#include "features/skills/rud_comchooseform.h"
#include "windows/command_panel_fields.h"
#include "world/children.h"
#include "world/qo_man.h"
#include "world/qo_mapctrl.h"
#include "world/role_companions.h"
#include "world/family_window_link.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"
#include "features/growth/uvo_expelgang.h"
#include "features/growth/uvo_god_angel.h"
#include "core/client_context.h"
#include "core/server_stored_values.h"
#include "core/stage_weapon_records.h"

namespace qc::test {
namespace {

class ListPurposeWires : public ListChoiceFixture {
protected:
    // A right click on line `line` (0-based) of the open pop-up.
    void RightClickLine(int32_t line) {
        TMav_Form& f = *Mav_Form();
        for (int32_t y = f.Top; y < f.Top + f.Height; ++y)
            for (int32_t x = f.Left; x < f.Left + f.Width; ++x)
                if (f.LineAt(x, y) == line) return f.RightMouseDown(0, x, y);
        FAIL() << "no point of line " << line;
    }
    // Types `text` into the open prompt and presses OK, or presses Cancel.
    static void Answer(const ByteString& text) {
        ASSERT_TRUE(TextInputForm()->Visible);
        TextInputForm()->TextEditor->SetText(text);
        TextInputForm()->Ok();
        MenuHandler()->ProcessQueues();
    }
    static void CancelPrompt() {
        ASSERT_TRUE(TextInputForm()->Visible);
        TextInputForm()->Cancel();
        MenuHandler()->ProcessQueues();
    }
    static bool ListModal() { return MenuHandler()->ModalWindow == Mav_Form(); }
    // A press of a button of the pop-up, once a frame drawn a second later has ended the
    // look of its last press.
    void Press(Tqo_Button& button) {
        clock_.AdvanceMs(1000);
        SetTickNow(ElapsedMs());
        Mav_Form()->Draw(*MenuHandler());
        button.MouseDown(0, 0, 0);
        MenuHandler()->ProcessQueues();
    }
};

// The safe box's count prompt keeps the typed number first, also when the answer is
// refused or cancelled, and each refusal goes back to the list: modal again, with its
// line highlight; a count the box holds opens the PIN window for the count.
TEST_F(ListPurposeWires, TheSafeBoxCountPromptReturnsToTheListUnlessTheCountIsThere) {
    items_.Add(700, 1, "Herb");
    SafeBox() = SafeBoxList{};
    Server(185, B({36}) + U16(700) + U16(0) + B({0}) + U16(3));
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    struct Step {
        const char* what;
        ByteString typed;  // empty: Cancel
        int32_t kept;
        std::vector<ByteString> notes;
    };
    const Step steps[] = {
        {"more than the box holds", "5", 5, {"您没有那么多 Herb 请重新输入"}},
        {"nothing typed", "0", 0, {}},
        {"cancelled", "", -1, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        RightClickLine(0);
        EXPECT_FALSE(f.HoverHighlight);
        EXPECT_FALSE(ListModal());
        if (s.typed.empty())
            CancelPrompt();
        else
            Answer(s.typed);
        EXPECT_EQ(SafeBox().Amount, s.kept);
        EXPECT_EQ(Notes(), s.notes);
        EXPECT_EQ(ApplyStrongBox(), nullptr);
        EXPECT_TRUE(f.ListShown());
        EXPECT_TRUE(ListModal());
        EXPECT_TRUE(f.HoverHighlight);
    }
    RightClickLine(0);
    Answer("2");
    EXPECT_EQ(SafeBox().Amount, 2);
    ASSERT_NE(ApplyStrongBox(), nullptr);
    EXPECT_EQ(ApplyStrongBox()->Mode, SafeBoxPinMode::TakeCount);
    ApplyStrongBox()->Close();
    MenuHandler()->ProcessQueues();
}

// The bank's items offered for the logistics centre show the hovered line's item as a new
// item (its record's condition byte), once while the mouse rests on the line.
TEST_F(ListPurposeWires, TheLogisticsListShowsTheLinesItemOnceAsANewItem) {
    items_.Add(700, 1, "Herb").MaxUses = 9;
    items_.Add(701, 1, "Root").MaxUses = 4;
    Server(188, B({48}) + U16(2) + U16(700) + U16(0) + U16(3) + U16(701) + U16(0) + U16(1));
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选择欲存放物品"));
    HoverFrame(0);
    ASSERT_TRUE(TipShows(700, 0));
    EXPECT_EQ(ItemInfoForm()->ShownItemByte, 9);
    ItemInfoForm()->ShownItemId = 0;  // a tooltip shown again would write it back
    HoverFrame(0);
    HoverFrame(0);
    EXPECT_EQ(ItemInfoForm()->ShownItemId, 0);
    HoverFrame(1);
    EXPECT_TRUE(TipShows(701, 0));
    EXPECT_EQ(ItemInfoForm()->ShownItemByte, 4);
}

// The child's shopping list (the child command menu's eighth command) lists the goods a
// child may buy; a quantity is bounded by the child's cap (200 with the small carrier) in
// weight and in entries, counting what the child carries and the other lines. OK sends the
// lines to buy with the route of the child's home city and closes the list; Cancel sets
// the quantities back to 0; an OK with nothing to buy sends nothing and closes.
TEST_F(ListPurposeWires, TheChildsShoppingListBoundsItsQuantitiesAndSendsTheRoute) {
    ItemRd& rice = items_.Add(11001, 1, "Rice");
    rice.TradeClass = 1;
    rice.Weight = 1;
    ItemRd& salt = items_.Add(44006, 1, "Salt");
    salt.TradeClass = 2;
    salt.Weight = 3;
    salt.MaxUses = 7;
    items_.Add(37001, 1, "Cloth");  // of the set, but not a trade good
    items_.Add(58415, 1, "Carrier");
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    TMav_ChildManager children;
    ScopedGlobal<TMav_ChildManager*> childrenScope{ChildManager(), &children};
    children.OwnChild = children.GetChild(children.EnsureChild(30000001));
    ASSERT_NE(children.OwnChild, nullptr);
    children.AddCarriedItem(58415, 0, 200);
    ASSERT_EQ(children.GetCarriedCount(), 1);
    ChildHomeMap() = 0;

    FamilyWindowLink().OpenKidsMenu();
    ASSERT_NE(KidsMenuWindow(), nullptr);
    TMav_KidsMenu& menu = *KidsMenuWindow();
    bool clicked = false;
    for (int32_t y = menu.Top; y < menu.Top + menu.Height && !clicked; ++y)
        for (int32_t x = menu.Left; x < menu.Left + menu.Width && !clicked; ++x)
            if (menu.CommandAt(x, y) == 8) {
                menu.MouseDown(0, x, y);
                clicked = true;
            }
    ASSERT_TRUE(clicked);
    MenuHandler()->ProcessQueues();
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("购买物品"));
    const auto line = [](const char* name, const char* quantity) {
        ByteString text = name;
        text.resize(20, ' ');
        ByteString q = quantity;
        return text + ByteString(10 - q.size(), ' ') + q;
    };
    EXPECT_EQ(f.Lines, (std::vector<ByteString>{line("Rice", "0"), line("Salt", "0")}));
    EXPECT_EQ(f.TextList, (std::vector<ByteString>{"11001@0@0", "44006@0@7"}));
    EXPECT_TRUE(f.OkButton->Visible);
    EXPECT_TRUE(f.CancelButton->Visible);

    struct Step {
        const char* what;
        int32_t line;
        ByteString typed;  // empty: Cancel
        std::vector<ByteString> notes;
        std::vector<ByteString> lines;
    };
    const Step steps[] = {
        {"above the cap", 1, "201", {"数量过多"}, {line("Rice", "0"), line("Salt", "0")}},
        {"the carried entry makes 201 entries", 1, "200", {"空间或负重不足"}, {line("Rice", "0"), line("Salt", "0")}},
        {"up to the cap", 1, "199", {}, {line("Rice", "199"), line("Salt", "0")}},
        {"the weight passes the cap", 2, "1", {"空间或负重不足"}, {line("Rice", "199"), line("Salt", "0")}},
        {"cancelled", 2, "", {}, {line("Rice", "199"), line("Salt", "0")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        f.ChooseLine(s.line);
        EXPECT_FALSE(f.HoverHighlight);
        if (s.typed.empty())
            CancelPrompt();
        else
            Answer(s.typed);
        EXPECT_EQ(Notes(), s.notes);
        EXPECT_EQ(f.Lines, s.lines);
        EXPECT_TRUE(f.HoverHighlight);
        EXPECT_TRUE(ListModal());
    }
    Press(*f.CancelButton);
    EXPECT_EQ(f.Lines, (std::vector<ByteString>{line("Rice", "0"), line("Salt", "0")}));
    EXPECT_TRUE(f.ListShown());
    f.ChooseLine(2);
    Answer("5");
    f.ChooseLine(1);
    Answer("12");
    EXPECT_TRUE(sent_.Drain().empty());
    Press(*f.OkButton);
    // Map 1000 makes the home city 4000, whose first leg is route 421.
    EXPECT_EQ(ChildHomeMap(), 4000);
    EXPECT_EQ(sent_.Drain(),
              (std::vector<ByteString>{B({164, 14}) + U16(421) + B({2}) + U16(11001) + U16(12) + U16(44006) + U16(5)}));
    EXPECT_EQ(children.RouteCodes, (std::array<uint16_t, 3>{421, 342, 371}));
    EXPECT_EQ(children.RouteCounter, 0);
    EXPECT_FALSE(f.ListShown());

    FamilyWindowLink().OpenKidsMenu();
    ASSERT_NE(KidsMenuWindow(), nullptr);
    KidsMenuWindow()->RunCommand(8);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(f.ListShown());
    Press(*f.OkButton);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_FALSE(f.ListShown());
}

// The small menus on the question box's ground ("add009", 194 wide and 133 high) and on
// the pill lists' ("add005", 238 by 210) take their ground's size: the command panel's
// sparring, porter and inlay commands, the map event's pill, confession and item-effect
// services. The sparring menu also takes the rest of its own layout.
TEST_F(ListPurposeWires, TheSmallMenusTakeTheirGroundsSize) {
    TRud_Effect pills;
    pills.Kind = 19;
    pills.Param = 215;
    TRud_Effect confession = pills, effects = pills;
    confession.Param = 208;
    effects.Param = 227;
    const TTouchRecord touch{};
    struct Case {
        const char* title;
        std::function<void()> open;
        std::vector<int32_t> bounds;
    };
    const Case cases[] = {
        {"请选择要切磋的方式", [this] { ExecuteCommand(client_.Context(), 2004); }, {300, 200, 194, 133}},
        {"请选择要存放的方式", [this] { ExecuteCommand(client_.Context(), 2024); }, {300, 200, 194, 133}},
        {"选择五行内丹", [&] { RunNpcService(scene_, pills, touch); }, {280, 120, 238, 210}},
        {"您要使用下列哪一项功能", [&] { RunNpcService(scene_, confession, touch); }, {280, 120, 238, 210}},
        {"镶嵌强化", [this] { ExecuteCommand(client_.Context(), 2028); }, {280, 120, 238, 130}},
        // The item-effect query on "cwugon2" (295 wide, 326 high), as the sea headquarters' menu.
        {"请点选要查询的物品效用", [&] { RunNpcService(scene_, effects, touch); }, {280, 140, 295, 326}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.open();
        MenuHandler()->ProcessQueues();
        TMav_Form& f = *Mav_Form();
        ASSERT_TRUE(f.ListShown());
        EXPECT_EQ(f.Title, ByteString(c.title));
        EXPECT_EQ((std::vector<int32_t>{f.Left, f.Top, f.Width, f.Height}), c.bounds);
        if (c.title == cases[0].title) {
            EXPECT_EQ(f.Lines, (std::vector<ByteString>{"1.近距离切磋", "2.远距离切磋"}));
            EXPECT_EQ(f.TitleColor, 31);
            EXPECT_EQ(f.LineColor, 2113);
            EXPECT_EQ(f.LineX, 25);
            EXPECT_EQ(f.ListTop, 56);
            EXPECT_EQ(f.LineSpacing, 30);
        }
        f.ClosePopup();
    }
    sent_.Drain();
}

// The tool and equipment menus take their ground's size: the tool box (48033, "cwugon2",
// 295 wide and 326 high), the map event's tool groups ("get003", 411 by 368, its scroll
// bar as tall as the window less 87) and Tianqin services ("add004", 196 by 144), the
// patch bag (37300, "add007", 254 by 300) and the gem-slot list (37159, "child02", 290 by
// 340).
TEST_F(ListPurposeWires, TheToolAndEquipmentMenusTakeTheirGroundsSize) {
    items_.Add(48033, 26, "tool box");
    items_.Add(37300, 26, "patch bag");
    items_.Add(37159, 26, "gem");
    Put(3, 0, 48033);
    Put(3, 1, 37300);
    Put(3, 2, 37159);
    TRud_Effect groups;
    groups.Kind = 27;
    groups.Param = 33;
    groups.Param2 = 3;
    TRud_Effect tianqin;
    tianqin.Kind = 19;
    tianqin.Param = 214;
    const TTouchRecord touch{};
    struct Case {
        const char* what;
        std::function<void()> open;
        std::vector<int32_t> bounds;
        const char* ground;
    };
    const Case cases[] = {
        {"tool box", [this] { Use(0); }, {280, 140, 295, 326}, "cwugon2"},
        {"tool groups", [&] { RunNpcService(scene_, groups, touch); }, {280, 85, 411, 368}, "get003"},
        {"Tianqin", [&] { RunNpcService(scene_, tianqin, touch); }, {302, 228, 196, 144}, "add004"},
        {"patch bag", [this] { Use(1); }, {302, 228, 254, 300}, "add007"},
        {"gem slots", [this] { Use(2); }, {280, 120, 290, 340}, "child02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        MenuHandler()->ProcessQueues();
        TMav_Form& f = *Mav_Form();
        ASSERT_TRUE(f.ListShown());
        EXPECT_EQ((std::vector<int32_t>{f.Left, f.Top, f.Width, f.Height}), c.bounds);
        EXPECT_EQ(f.BackPicture, ByteString(c.ground));
        if (c.what == cases[1].what) {
            EXPECT_EQ(f.Title, ByteString("请选择工具组"));
            EXPECT_EQ(f.Lines.size(), 27u);
            EXPECT_EQ(f.ScrollBar->Height, 368 - 87);
        }
        f.ClosePopup();
        MenuHandler()->ProcessQueues();
    }
    sent_.Drain();
}

// The inventory's other "cwugon2" lists are as large as the tool box's (295 wide, 326
// high): the doubling, restoring, socket and swap lists and the classic exchange of the
// manual combine. The owl's errands stand on the prompt's ground ("add001", 194 wide and
// 195 high).
TEST_F(ListPurposeWires, TheInventorysOtherListsTakeTheirGroundsSize) {
    items_.Add(58535, 26, "doubling");
    items_.Add(58522, 26, "restore");
    items_.Add(58513, 26, "socket");
    items_.Add(37395, 26, "swap");
    items_.Add(58384, 26, "owl");
    items_.Add(58520, 26, "combine");
    Put(3, 0, 58535);
    Put(3, 1, 58522);
    Put(3, 2, 58513);
    Put(3, 3, 37395);
    Put(3, 4, 58384);
    Put(3, 5, 58520);
    // The combine asks for twenty secret manuals.
    for (int i = 0; i < 20; ++i) Put(3, 10 + i, static_cast<uint16_t>(57001 + i));
    struct Case {
        const char* title;
        int slot;
        std::vector<int32_t> bounds;
        const char* ground;
    };
    const Case cases[] = {
        {"请选择加倍原料", 0, {280, 140, 295, 326}, "cwugon2"},
        {"选择欲还原的宝典或秘本", 1, {280, 140, 295, 326}, "cwugon2"},
        {"请选择要加洞装备", 2, {280, 140, 295, 326}, "cwugon2"},
        {"请选择武器装备", 3, {280, 140, 295, 326}, "cwugon2"},
        {"寻找资源", 4, {300, 200, 194, 195}, "add001"},
        {"选 择 欲 合 定 的 宝 典", 5, {280, 140, 295, 326}, "cwugon2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Use(c.slot);
        TMav_Form& f = *Mav_Form();
        ASSERT_TRUE(f.ListShown());
        EXPECT_EQ(f.Title, ByteString(c.title));
        EXPECT_EQ((std::vector<int32_t>{f.Left, f.Top, f.Width, f.Height}), c.bounds);
        EXPECT_EQ(f.BackPicture, ByteString(c.ground));
        f.ClosePopup();
        MenuHandler()->ProcessQueues();
    }
    sent_.Drain();
}

// A skill book (28300, the second tier) lists the own advanced skills; OK sends the line's
// skill, tier and grade with the book, and the list's values are spent with it.
TEST_F(ListPurposeWires, ASkillBooksChoiceSendsTheSkillAndEmptiesTheLists) {
    items_.Add(28300, 20, "book");
    Put(3, 0, 28300);
    role_.AdvancedSkills[0].Category = 2;
    role_.AdvancedSkills[0].Slot = 3;
    role_.AdvancedSkills[0].Level = 40;
    Use(0);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选择技能"));
    ASSERT_EQ(f.Lines, (std::vector<ByteString>{"(月)织布 等级:40"}));
    f.ChooseLine(1);
    ASSERT_NE(OKCancelForm(), nullptr);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 162, 3, 2, 2}) + U16(28300)});
    EXPECT_TRUE(f.TextList.empty());
    EXPECT_TRUE(f.ValueList1.empty());
    EXPECT_TRUE(f.ValueList2.empty());
    EXPECT_TRUE(f.ValueList3.empty());
}

// The sea headquarters' siege menu (map event, service 44 with variant 2) waits for the
// siege and an organisation; its attacking side is closed to the headquarters' owners.
// The server's sea-building switch (182/20, byte 1) starts the siege.
TEST_F(ListPurposeWires, TheSiegeMenuNeedsTheSiegeAndKeepsTheOwnersFromAttacking) {
    // The siege the server starts here ends with the test.
    ScopedGlobal<bool> siegeScope{StoredValues().SiegeRunning, false};
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsScope{OrgManager(), &orgs};
    orgs.OrgRanking[9] = 40;
    TRud_Effect effect;
    effect.Kind = 27;
    effect.Param = 44;
    effect.Param2 = 2;
    const TTouchRecord touch{};
    const auto runService = [&] {
        RunNpcService(scene_, effect, touch);
        MenuHandler()->ProcessQueues();
    };
    runService();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"总坛攻防战尚未开始"});
    Server(182, B({20, 1}));
    runService();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"没有组织无法进入海上攻防战"});
    EXPECT_FALSE(Mav_Form()->ListShown());

    struct Step {
        const char* what;
        uint16_t org;
        int32_t line;
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
    };
    const Step steps[] = {
        {"the owners may not attack", 40, 1, {"总坛组织人员 无法加入攻方"}, {}},
        {"the owners defend", 40, 2, {}, {B({158, 71, 1})}},
        {"another organisation attacks", 41, 1, {}, {B({158, 71, 2})}},
        {"no side", 41, 3, {}, {}},
        {"a ghost boat may not attack", 41, 1, {"幽灵快艇不能参战"}, {}},
        {"a ghost boat may defend", 41, 2, {}, {B({158, 71, 1})}},
    };
    // The own ship, for the ghost boat's steps: the one the own character is aboard.
    TMav_BoatManager boats;
    ScopedGlobal<TMav_BoatManager*> boatsScope{BoatManager(), &boats};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        role_.SetOrgId(st.org);
        if (ByteString(st.what).find("ghost") != ByteString::npos && boats.OwnAboardShipId == 0) {
            boats.OwnAboardShipId = 77;
            boats.PlaceShip(77, 7, "ghost", 400, 300, 100, 100);
        }
        runService();
        TMav_Form& f = *Mav_Form();
        ASSERT_TRUE(f.ListShown());
        EXPECT_EQ(f.Title, ByteString("总坛攻防战时间已到，欲加入何方？"));
        EXPECT_EQ(f.Lines, (std::vector<ByteString>{"1.加入攻方", "2.加入守方", "3.取消"}));
        f.ChooseLine(st.line);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(Notes(), st.notes);
        EXPECT_EQ(sent_.Drain(), st.sent);
        EXPECT_FALSE(f.ListShown());
    }
}

// The sea headquarters' guard lets its owners in (158/70) only while no siege runs; during
// the siege the entry is refused in the log and nothing is sent. The server's sea-building
// switch (182/20) starts the siege with byte 1 and ends it with any other byte.
TEST_F(ListPurposeWires, TheSeaHeadquartersEntryIsClosedWhileItsSiegeRuns) {
    // The siege the server starts here ends with the test.
    ScopedGlobal<bool> siegeScope{StoredValues().SiegeRunning, false};
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsScope{OrgManager(), &orgs};
    orgs.OrgRanking[9] = 40;
    role_.SetOrgId(40);
    TRud_Effect effect;
    effect.Kind = 27;
    effect.Param = 44;
    effect.Param2 = 1;
    const TTouchRecord touch{};
    for (const uint8_t siege : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(siege);
        Server(182, B({20, siege}));
        RunNpcService(scene_, effect, touch);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(Notes(), siege == 1 ? std::vector<ByteString>{"不是总坛组织人员或开战时间无法进入"}
                                      : std::vector<ByteString>{});
        EXPECT_EQ(sent_.Drain(), siege == 1 ? std::vector<ByteString>{} : std::vector<ByteString>{B({158, 70})});
    }
}

// A sect-merge invitation (188/67) is asked only while option 87 is on and the inviter is
// in the player list; the answer goes back as 158/59 (1 accept, 2 refuse).
TEST_F(ListPurposeWires, ASectMergeInvitationIsAskedOnlyWhileItsOptionIsOn) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    players.GetPlayer(players.AddPlayer(0x0A0B))->SetName("Boss");
    const ByteString invitation = B({67}) + U32(0x0A0B);
    Server(188, invitation);
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(OKCancelForm()->Visible);  // option 87 off: not asked, not answered
    EXPECT_TRUE(sent_.Drain().empty());
    settings.Options[87] = 1;
    Server(188, B({67}) + U32(0x0C0D));  // an inviter the player list lacks is ignored
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(OKCancelForm()->Visible);
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        Server(188, invitation);
        MenuHandler()->ProcessQueues();
        ASSERT_TRUE(OKCancelForm()->Visible);
        EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("Boss邀你合并门派"));
        if (accept) OKCancelForm()->Ok();
        else OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({158, 59, uint8_t(accept ? 1 : 2)})});
    }
}

// The sea headquarters' services (map event, service 132) open for its organisation while
// no siege runs: laying it out needs one of officer places 1-7, the purchase amount needs
// the first rank.
TEST_F(ListPurposeWires, TheSeaHeadquartersServicesCheckTheOfficerPlaces) {
    // The siege the server starts here ends with the test.
    ScopedGlobal<bool> siegeScope{StoredValues().SiegeRunning, false};
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsScope{OrgManager(), &orgs};
    orgs.OrgRanking[9] = 40;
    Tqo_Organization& org = *orgs.FindOrAdd(40);
    TRud_Effect effect;
    effect.Kind = 19;
    effect.Param = 132;
    const TTouchRecord touch{};
    const auto runService = [&] {
        RunNpcService(scene_, effect, touch);
        MenuHandler()->ProcessQueues();
    };
    role_.SetOrgId(41);
    runService();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你不是海上总坛组织人员"});
    EXPECT_FALSE(Mav_Form()->ListShown());
    role_.SetOrgId(40);
    // While the siege that the sea-building switch (182/20, byte 1) starts runs, even the
    // owners are sent out to fight; the switch's other byte ends it.
    Server(182, B({20, 1}));
    runService();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你码帮帮忙!外面打得火热,您跑来里面乘凉..."});
    EXPECT_FALSE(Mav_Form()->ListShown());
    Server(182, B({20, 0}));

    struct Step {
        const char* what;
        size_t place;   // the own officer place, 1-15
        int32_t grade;
        int32_t line;
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
    };
    const Step steps[] = {
        {"place 7 lays it out", 7, 3, 1, {}, {B({166, 2})}},
        {"place 8 may not", 8, 4, 1, {"组织位阶不够"}, {}},
        {"only the first rank sets the amount", 7, 3, 4, {"您不是帮主,无法使用此指令"}, {}},
        {"the dragon's composing", 7, 3, 2, {}, {}},
        {"the holy beast's feeding asks for the beast", 7, 3, 3, {}, {B({166, 4})}},
        {"the first rank sets the amount", 1, 1, 4, {}, {}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        org.Officers = {};
        org.Officers[st.place - 1] = {kListOwnId, st.grade};
        runService();
        TMav_Form& f = *Mav_Form();
        ASSERT_TRUE(f.ListShown());
        EXPECT_EQ(f.Title, ByteString("海上总坛"));
        EXPECT_EQ(f.Lines,
                  (std::vector<ByteString>{"1.布置海上总坛", "2.蛟龙特殊合成", "3.圣兽喂养", "4.设定收购金额"}));
        f.ChooseLine(st.line);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(Notes(), st.notes);
        EXPECT_EQ(sent_.Drain(), st.sent);
    }
    // Lines 2-4 opened their windows: the recipes of tool 99, the holy beast's and the
    // purchase amount's.
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_EQ(ComChooseForm2()->ListKey, 99);
    EXPECT_NE(FeedStBeast(), nullptr);
    EXPECT_NE(RewardFeedForm(), nullptr);
    CloseAndFreeLater(ComChooseForm2());
    CloseAndFreeLater(FeedStBeast());
    CloseAndFreeLater(RewardFeedForm());
    MenuHandler()->ProcessQueues();
}

// Expelling members from the list: the expel window's link asks for the rank list (79/7),
// whose answer (173/16) becomes the list of members; the own name does nothing, another
// is asked about and OK expels it (80, by id when the player is known, else by name),
// removes its line and gives the list its modal state back; Cancel keeps the line.
TEST_F(ListPurposeWires, TheMemberListFromTheRankAnswerExpelsAndDropsTheLine) {
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsScope{OrgManager(), &orgs};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    players.GetPlayer(players.AddPlayer(kListOwnId))->SetName("Me");
    players.GetPlayer(players.AddPlayer(0x0A0B))->SetName("Known");
    role_.SetOrgId(40);
    orgs.FindOrAdd(40)->Officers[0] = {kListOwnId, 1};
    ExecuteCommand(client_.Context(), 5014);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(ExpelGangWindow(), nullptr);
    ExpelGangWindow()->MouseDown(0, 400, 355);  // the link to the member list
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({79, 7})});

    const auto member = [](uint8_t rank, const ByteString& name) {
        return B({rank, uint8_t(name.size())}) + name;
    };
    Server(173, B({16}) + member(1, "Me") + member(3, "Known") + member(4, "Away"));
    MenuHandler()->ProcessQueues();
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选取所要「开除」的帮众"));
    EXPECT_EQ(f.Lines, (std::vector<ByteString>{"第1位阶  Me", "第3位阶  Known", "第4位阶  Away"}));
    f.ChooseLine(1);
    MenuHandler()->ProcessQueues();
    EXPECT_FALSE(OKCancelForm()->Visible);

    f.ChooseLine(3);
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要开除「Away」"));
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(f.Lines.size(), 3u);
    EXPECT_TRUE(ListModal());

    f.ChooseLine(3);
    MenuHandler()->ProcessQueues();
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({80}) + U32(0) + ByteString("Away")});
    EXPECT_EQ(orgs.ChosenMemberName, ByteString("Away"));
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({80}) + U32(0x0A0B)});
    EXPECT_EQ(f.Lines, std::vector<ByteString>{"第1位阶  Me"});
    EXPECT_TRUE(f.ListShown());
    EXPECT_TRUE(ListModal());
}

// The person finder (item 48021) used from the inventory asks for a name; a player online
// is asked about with the finder's item byte (163/14) and that finder leaves the bag, a
// name not online is refused in the log.
TEST_F(ListPurposeWires, ThePersonFinderAsksForTheNameAndSpendsItsItem) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    players.GetPlayer(players.AddPlayer(4242))->SetName("Ann");
    items_.Add(48021, 18, "finder");
    Put(3, 0, 48021, 0, 7);
    Use(0);
    ASSERT_TRUE(TextInputForm()->Visible);
    Answer("Bob");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此人目前不在线上"});
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(static_cast<uint16_t>(role_.Bag(3).Places[0].ItemId), 48021);
    Use(0);
    Answer("Ann");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({163, 14}) + U32(4242) + B({7})});
    EXPECT_NE(static_cast<uint16_t>(role_.Bag(3).Places[0].ItemId), 48021);
}

// A player asking to become the own character's apprentice (185/16) is asked about by
// name; OK accepts (153/16 with 1), Cancel refuses (2).
TEST_F(ListPurposeWires, AnApprenticeApplicationIsAnsweredThroughTheQuestion) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    players.GetPlayer(players.AddPlayer(0x0A0B))->SetName("Kid");
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        Server(185, B({16}) + U32(0x0A0B));
        MenuHandler()->ProcessQueues();
        ASSERT_TRUE(OKCancelForm()->Visible);
        EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("Kid要拜你为师"));
        if (accept) OKCancelForm()->Ok();
        else OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({153, 16}) + U32(0x0A0B) + B({uint8_t(accept ? 1 : 2)})});
    }
}

// The master coming near: once the master (185/25) stands within 130 by 115 pixels of the
// own avatar on the map, the frame that draws the map's figures greets him once: the own
// avatar's social action 27 toward him, sent with the ids in view (code 17).
TEST_F(ListPurposeWires, TheMasterComingNearIsGreetedOnceAsTheMapIsDrawn) {
    constexpr int32_t kMaster = 7777;
    ScopedGlobal<RoleCompanions> companions{OwnCompanions(), RoleCompanions{}};
    ScopedGlobal<uint8_t> greeted{CommandPanel().MasterGreeted, 0};
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraScope{MapCtrl(), &camera};
    Tqo_Man& own = *men_.OwnAvatar();
    own.MapId = 1000;
    own.PlaceAt(400, 300, 4);
    men_.GetMan(men_.IndexOfId(kListOtherId))->MapId = 1001;
    Tqo_Man& master = *men_.GetMan(men_.AddMan(kMaster));
    master.MapId = 1000;
    master.PlaceAt(531, 300, 4);  // 131 pixels away: not yet
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    const auto frame = [&] {
        camera.DrawMapObjects(target);
        MenuHandler()->ProcessQueues();
    };
    frame();
    EXPECT_TRUE(sent_.Drain().empty());  // no master known yet
    Server(185, B({25}) + U32(kMaster) + ByteString("Sifu"));
    frame();
    EXPECT_TRUE(sent_.Drain().empty());
    master.PlaceAt(530, 415, 4);  // 130 across and 115 down
    frame();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({17}) + U32(kMaster) + B({27}) + U32(kMaster)});
    EXPECT_EQ(CommandPanel().MasterGreeted, 1);
    frame();
    EXPECT_TRUE(sent_.Drain().empty());
}

// The guardian spirits' lists as the player reaches them (no server message fills the
// two spirit slots, so the test sets them): lodging (map service 201, with its offerings
// and fee) lists the spirits with the player, calling back (202) the lodged ones, each
// asked about by name and sent by slot (49/148/1, 49/148/2); the guardian window opened
// by the spirit's own item offers an item (49/141) or flowers (49/142) for its slot; the
// piety pill (37284) lists the spirits with their piety and sends the chosen slot.
TEST_F(ListPurposeWires, TheGuardianSpiritsAreLodgedCalledBackFedAndRaisedBySlot) {
    auto& spirits = client_.Context().WeaponRecords().Foster;
    spirits = {};
    spirits[0].Kind = 1;  // 二郎神, with the player
    spirits[0].Devotion = 40;
    spirits[1].Kind = 3;  // 哪  咤, lodged
    spirits[1].EndTime = 45000.5;
    spirits[1].Devotion = 90;
    for (uint16_t id : {uint16_t{44091}, uint16_t{44093}, uint16_t{37185}, uint16_t{37186}, uint16_t{37284}})
        items_.Add(id, 20, "item " + std::to_string(id));
    TRud_Effect effect;
    effect.Kind = 19;
    const TTouchRecord touch{};
    const auto service = [&](int32_t number) {
        effect.Param = number;
        RunNpcService(scene_, effect, touch);
        MenuHandler()->ProcessQueues();
    };
    const auto chooseAndAgree = [&](int32_t line, const ByteString& question) {
        Mav_Form()->ChooseLine(line);
        MenuHandler()->ProcessQueues();
        ASSERT_TRUE(OKCancelForm()->Visible);
        EXPECT_EQ(OKCancelForm()->QuestionText, question);
        OKCancelForm()->Ok();
        MenuHandler()->ProcessQueues();
    };
    service(201);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"条件不足"});
    int place = 0;
    for (int i = 0; i < 10; ++i) Put(3, place++, 44091);
    for (int i = 0; i < 3; ++i) Put(3, place++, 37185);
    role_.Money = 3600000;
    service(201);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("确定要寄祀守护神？"));
    EXPECT_EQ(f.Lines, std::vector<ByteString>{ByteString("二郎神") + ByteString(14, ' ')});
    chooseAndAgree(1, "确定选择「二郎神」？");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 148, 1, 1})});
    service(202);
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("确定要请回守护神？"));
    EXPECT_EQ(f.Lines, std::vector<ByteString>{ByteString("哪  咤") + ByteString(14, ' ')});
    chooseAndAgree(1, "确定选择「哪  咤」？");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 148, 2, 2})});

    // The spirit's own item opens its window on its slot.
    Put(3, place++, 37186);
    Use(place - 1);
    ASSERT_NE(GodAngelWindow(), nullptr);
    GodAngelWindow()->Buttons[0]->OnClick();  // offer an item
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("供奉何物？"));
    ASSERT_EQ(f.Lines.size(), 2u);
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 141, 0x3B, 0xAC, 1})});  // 44091, slot 1
    Use(place - 1);
    ASSERT_NE(GodAngelWindow(), nullptr);
    GodAngelWindow()->Buttons[1]->OnClick();  // offer flowers
    MenuHandler()->ProcessQueues();
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("确定供花？"));
    EXPECT_EQ(f.Lines, std::vector<ByteString>{ByteString("供花值:0/9") + ByteString(10, ' ')});
    f.ChooseLine(1);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 142, 0x41, 0x91, 1})});  // 37185, slot 1

    Put(3, place++, 37284);
    Use(place - 1);
    ASSERT_TRUE(f.ListShown());
    EXPECT_EQ(f.Title, ByteString("请选择守护神"));
    EXPECT_EQ(f.Lines, (std::vector<ByteString>{"二郎神    40/100", "哪  咤    90/100"}));
    f.ChooseLine(2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 172, 0xA4, 0x91, 2})});  // 37284, slot 2
    EXPECT_TRUE(Notes().empty());
    spirits = {};
    if (GodAngelWindow() != nullptr) GodAngelWindow()->Close();
    MenuHandler()->ProcessQueues();
}

// The pet merchant's call scroll (63036) buys supplies for any character: a reserved
// character (id 71-400), whom the map events' shops refuse, still gets the supplies'
// shop (service 145) asked for once the scroll is used.
TEST_F(ListPurposeWires, TheCallScrollsSuppliesAskForTheShopForAReservedCharacter) {
    constexpr int32_t kReservedId = 100;
    role_.CharacterId = kReservedId;
    men_.AddMan(kReservedId);
    men_.OwnAvatarId = kReservedId;
    ASSERT_EQ(client_.Context().OwnCharacter().OwnId(), kReservedId);
    items_.Add(63036, 20, "call scroll");
    Put(3, 0, 63036, 0, 2);
    Use(0);
    TMav_Form& f = *Mav_Form();
    ASSERT_TRUE(f.ListShown());
    ASSERT_EQ(f.Title, ByteString("Ｑ宝商人呼叫卷"));
    sent_.Drain();
    f.ChooseLine(5);
    ASSERT_NE(OKCancelForm(), nullptr);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    int shops = 0;
    for (const ByteString& m : sent_.Drain()) shops += m.substr(0, 3) == B({9, 145, 0});
    EXPECT_EQ(shops, 1);
}

}  // namespace
}  // namespace qc::test
