// The growth unit's service windows as the running client reaches them: the guardian item
// used from the inventory opens the spirit window whose buttons send; the practice command
// after the third rebirth opens the art choice; the gang command opens the expulsion
// prompt, whose member-list request routes the server's rank list to the list pop-up and
// whose name reaches the server's expulsion notice; the portable stall's withdraw choice
// opens the money prompt.
#include <gtest/gtest.h>

#include <vector>

#include "features/economy/stall_ctrl.h"
#include "features/economy/stall_form.h"
#include "features/economy/stall_money_form.h"
#include "features/growth/uvo_expelgang.h"
#include "features/growth/uvo_god_angel.h"
#include "features/growth/uvo_threeturnrolewugon.h"
#include "list_choice_fixture.h"
#include "scene/scene_npc_services.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/command_gates.h"
#include "windows/control_bar_link.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

class GrowthPromptWires : public ListChoiceFixture {
protected:
    ~GrowthPromptWires() override {
        if (GodAngelWindow() != nullptr) GodAngelWindow()->Close();
        if (GodAngelPointWindow() != nullptr) GodAngelPointWindow()->Close();
        if (ExpelGangWindow() != nullptr) ExpelGangWindow()->Close();
        if (ThreeTurnRoleWugon() != nullptr) ThreeTurnRoleWugon()->Close();
        if (Mav_DrillWugon() != nullptr) MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
        CloseStallMoneyPrompt(StallVariant::K);
        CloseOwnStallWindow(StallVariant::K);
        MenuHandler()->ProcessQueues();
        // The stall's money and terms are program-wide: the next test starts without them.
        StallState() = TStallState{};
        StallTimersOfControlBar() = ControlBarStallTimers{};
    }
    // One frame of every window, then the end of the tick.
    void GrowthFrame() {
        clock_.AdvanceMs(20);
        SetTickNow(ElapsedMs());
        MenuHandler()->ProcessQueues();
        MenuHandler()->BeginFrameHover();
        MenuHandler()->DrawAll();
        MenuHandler()->ProcessQueues();
    }
    static void Press(Tqo_Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->OnClick);
        b->OnClick();
    }
    TFosterRecord& Spirit(int slot) { return client_.Context().WeaponRecords().Foster[static_cast<size_t>(slot - 1)]; }
};

// No server message of the game fills the spirit slots, so the test sets them; everything
// else runs from the inventory's item use on.
TEST_F(GrowthPromptWires, TheGuardianItemOpensItsSpiritsWindowWhoseButtonsSend) {
    items_.Add(37188, 20, "哪吒令");
    Put(3, 0, 37188);
    Spirit(2).Kind = 3;
    Spirit(2).EndTime = 45000.5;  // enshrined: nothing opens
    Use(0);
    EXPECT_EQ(GodAngelWindow(), nullptr);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"守护神寄祀中..."});

    Spirit(2).EndTime = 0;
    Spirit(2).Devotion = 79;
    Use(0);
    ASSERT_NE(GodAngelWindow(), nullptr);
    EXPECT_EQ(client_.Context().WeaponRecords().GuardianSlot, 2);
    GrowthFrame();
    ASSERT_NE(GodAngelWindow(), nullptr);
    EXPECT_TRUE(GodAngelWindow()->Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, GodAngelWindow()) << "drawn in front and modal";

    Press(GodAngelWindow()->Buttons[4]);  // possess
    EXPECT_EQ(Notes(), std::vector<ByteString>{"虔诚度不足，神力附体失败。"});
    EXPECT_TRUE(sent_.Drain().empty());
    Spirit(2).Devotion = 80;
    Press(GodAngelWindow()->Buttons[4]);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 145, 2})});
    GrowthFrame();
    EXPECT_EQ(GodAngelWindow(), nullptr) << "a sent action closes the window";

    Use(0);
    Press(GodAngelWindow()->Buttons[2]);  // follow: no spirit follows the avatar yet
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 143, 2})});
    GrowthFrame();

    // The points button trades the spirit window for the point window; confirming it with
    // nothing allotted sends nothing and closes it.
    Spirit(2).FreePoints = 4;
    Use(0);
    Press(GodAngelWindow()->Buttons[6]);
    GrowthFrame();
    EXPECT_EQ(GodAngelWindow(), nullptr);
    ASSERT_NE(GodAngelPointWindow(), nullptr);
    EXPECT_EQ(GodAngelPointWindow()->FreePoints, 4);
    EXPECT_EQ(MenuHandler()->ModalWindow, GodAngelPointWindow());
    Press(GodAngelPointWindow()->OkButton);
    GrowthFrame();
    EXPECT_EQ(GodAngelPointWindow(), nullptr);
    EXPECT_TRUE(sent_.Drain().empty());
}

// Closing the art choice in either way opens the practice window; confirming without a
// choice sends three zero ids and stops the automatic practice's clock.
TEST_F(GrowthPromptWires, TheThirdRebirthArtChoiceClosesIntoThePracticeWindow) {
    ScopedGlobal<CommandPanelFields> panel{CommandPanel(), CommandPanelFields{}};
    role_.ThirdRebirthFlag = 1;
    role_.MartialArts[0].ArtId = 5500;
    role_.MartialArts[0].Level = 342;
    CommandPanel().AutoPracticeArts = {5500, 0, 0};
    CommandPanel().AutoPracticeStart = 777;
    ExecuteCommand(client_.Context(), 3001);
    ASSERT_NE(ThreeTurnRoleWugon(), nullptr);
    EXPECT_EQ(ThreeTurnRoleWugon()->Chosen[0], 0) << "the stored choice is preselected";
    Press(ThreeTurnRoleWugon()->CloseButton);
    GrowthFrame();
    EXPECT_EQ(ThreeTurnRoleWugon(), nullptr);
    EXPECT_TRUE(sent_.Drain().empty()) << "the close button sends nothing";
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    MenuHandler()->CloseAndFreeLater(Mav_DrillWugon());
    GrowthFrame();

    role_.MartialArts[0].ArtId = 0;
    ExecuteCommand(client_.Context(), 3001);
    ASSERT_NE(ThreeTurnRoleWugon(), nullptr);
    EXPECT_TRUE(ThreeTurnRoleWugon()->Groups[0].empty());
    Press(ThreeTurnRoleWugon()->ConfirmButton);
    GrowthFrame();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({49, 91, 0, 0, 0, 0, 0, 0})});
    EXPECT_EQ(CommandPanel().AutoPracticeArts, (std::array<uint16_t, 3>{0, 0, 0}));
    EXPECT_EQ(CommandPanel().AutoPracticeStart, 0u);
    EXPECT_NE(Mav_DrillWugon(), nullptr);
}

class GangExpelWires : public GrowthPromptWires {
protected:
    GangExpelWires() {
        role_.SetOrgId(12);
        Tqo_Player* own = players_.GetPlayer(players_.AddPlayer(kListOwnId));
        own->Name = "Boss";
        own->OrgId = 12;
        orgs_.FindOrAdd(12)->Officers[1] = {kListOwnId, 2};
    }
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_OrgManager orgs_;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal_{OrgManager(), &orgs_};
};

// The list link asks for the member list; the server's rank list (173/16) then fills the
// list pop-up instead of the rank-list window, once.
TEST_F(GangExpelWires, TheListLinkRoutesTheNextRankListToTheListPopup) {
    ExecuteCommand(client_.Context(), 5014);
    ASSERT_NE(ExpelGangWindow(), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, ExpelGangWindow());
    GrowthFrame();
    MenuHandler()->MouseX = 400;
    MenuHandler()->MouseY = 355;
    ExpelGangWindow()->MouseDown(0, 400, 355);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({79, 7})});
    GrowthFrame();
    EXPECT_EQ(ExpelGangWindow(), nullptr);
    Server(173, B({16, 3, 4}) + "Wang" + B({5, 2}) + "Li");
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->TextList, (std::vector<ByteString>{"Wang", "Li"}));
    EXPECT_FALSE(scene_.ExpelListPending);
}

// A typed name the directory does not hold goes out as text; the server's expulsion notice
// (86) names the member by it.
TEST_F(GangExpelWires, ATypedStrangersNameReachesTheExpulsionNotice) {
    ExecuteCommand(client_.Context(), 5014);
    ASSERT_NE(ExpelGangWindow(), nullptr);
    ExpelGangWindow()->NameEditor->SetText("Stranger");
    uint16_t enter = 13;
    ExpelGangWindow()->NameEditor->OnEnter(enter, 0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{ByteString("\x50\0\0\0\0Stranger", 13)});
    GrowthFrame();
    EXPECT_EQ(ExpelGangWindow(), nullptr);
    Server(86, U32(kListOwnId) + U32(777));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"Boss将Stranger逐出组织"});

    orgs_.FindOrAdd(12)->Officers[1] = {kListOwnId, 5};  // no longer among the four ranks
    ExecuteCommand(client_.Context(), 5014);
    EXPECT_EQ(ExpelGangWindow(), nullptr);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"无权开除帮众"});
}

// The portable stall's withdraw choice opens the money prompt; the amount is checked
// against the carrying limit and the stall's money (189/53) before it goes out.
TEST_F(GrowthPromptWires, TheStallsWithdrawChoiceOpensTheMoneyPrompt) {
    // The stall starts folded up, whatever an earlier test left standing.
    ScopedGlobal<TStallState> stall(StallState(), TStallState{});
    Server(189, B({53}) + U32(1000));
    role_.Money = 5999500;
    NpcWindows().Open("economy", "TK_StallInOutItemForm", {"Open", {}, {}, {}});
    ASSERT_NE(OwnStallFormK(), nullptr);
    GrowthFrame();
    OwnStallFormK()->MouseDown(0, 240, 425);
    ASSERT_NE(StallMoneyForm(StallVariant::K), nullptr);
    Tuvo_InputEditForm_Money& prompt = *StallMoneyForm(StallVariant::K);
    EXPECT_EQ(MenuHandler()->ModalWindow, &prompt);
    uint16_t enter = 13;
    prompt.AmountEditor->SetText("1000");
    prompt.AmountEditor->OnEnter(enter, 0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"玩家金额上限已满"});
    EXPECT_TRUE(prompt.AmountEditor->Text.empty());
    prompt.AmountEditor->SetText("0");
    prompt.AmountEditor->OnEnter(enter, 0);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(StallMoneyForm(StallVariant::K), &prompt) << "an amount of 0 keeps the prompt open";
    prompt.AmountEditor->SetText("500");
    prompt.AmountEditor->OnEnter(enter, 0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({160, 50}) + U32(500)});
    GrowthFrame();
    EXPECT_EQ(StallMoneyForm(StallVariant::K), nullptr);
    EXPECT_EQ(MenuHandler()->ModalWindow, OwnStallFormK()) << "the stall window takes the modal state back";
}

}  // namespace
}  // namespace qc::test
