// The land, house and service records of codes 185, 188 and 189 as the running client
// takes them: the client built through the real composition root, the world the scene
// controller builds (house handler, player list, visible characters, sect list), and each
// record dispatched through the registry as the main loop dispatches it. What the player
// is told, what goes back to the server and what the records leave behind are read from
// the client's own objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/confession_board.h"
#include "core/game_set.h"
#include "core/pill_effects.h"
#include "core/stage_session.h"
#include "engine/tables/npc_table.h"
#include "features/economy/stall_ctrl.h"
#include "features/housing/logistics_handlers.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_housedialogs.h"
#include "features/housing/zil_permitfrilistform.h"
#include "features/housing/zil_regraterform.h"
#include "features/sects/sect_merge_handlers.h"
#include "features/skills/life_records.h"
#include "features/skills/lix_normalform.h"
#include "features/skills/zil_applystrongbox.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_permitworkerform.h"
#include "features/transport/mav_npctalk.h"
#include "kungfu/teach_state.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/qo_scenectrl.h"
#include "scene/weather.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/house_tax_command.h"
#include "windows/command_panel_fields.h"
#include "windows/control_bar_link.h"
#include "windows/command_common.h"
#include "windows/mav_form.h"
#include "windows/mav_studywugon.h"
#include "windows/mav_drillwugon.h"
#include "windows/master_commands.h"
#include "windows/qo_commandform.h"
#include "windows/qo_infoform.h"
#include "windows/qo_okcancelform.h"
#include "windows/zil_learnrestriction.h"
#include "windows/zil_wugontrain.h"
#include "windows/zil_wugontraininfo.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

constexpr int32_t kOwnId = 9;
constexpr int32_t kAnn = 77;
constexpr uint16_t kVillage = 21003;

// The 30-byte plot record: owner, no tenant, plot, style, the two doors, the sign, name.
ByteString PlotRecord(int32_t owner, uint8_t plot, uint8_t style, uint8_t door1 = 0, uint8_t sign = 0,
                      const ByteString& name = {}) {
    ByteString n(17, '\0');
    n[0] = static_cast<char>(name.size());
    n.replace(1, name.size(), name);
    return I32(owner) + I32(0) + B({plot, style, door1, 0, sign}) + n;
}

class LandServiceWires : public ::testing::Test {
protected:
    LandServiceWires() {
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        // The game stage's windows, the command panel among them.
        Context().Windows().CreateGameWindows(false);
        client_.Context().messageLog.Set(&notes_);
        session_.OwnCharacterId = kOwnId;
        scene_.CreateWorld();
        PlayerManager()->GetPlayer(PlayerManager()->AddPlayer(kAnn))->SetName("Ann");
        ManManager()->AddMan(kAnn);
    }
    ~LandServiceWires() override {
        client_.Context().messageLog.Set(nullptr);
        if (PermitFriListForm() != nullptr) ClosePermitList();
        if (RegraterForm() != nullptr) CloseBuyStall();
        if (NpcTalk() != nullptr) NpcTalk()->CloseTalk();
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        scene_.FreeWorld();
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }
    std::vector<ByteString> Sent() { return sent_.Drain(); }

    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    NoteRecorder notes_;
    UiCoreScope ui_;
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    StageSession session_;
    ScopedGlobal<StageSession*> sessionGlobal_{CurrentSession(), &session_};
};

// ---- land and house deals (188/1-3, 11-13, 31, 32, 35, 36) ------------------------------

// The deal results tell the player and set the money only on success; a failed house sale
// carries no amounts. A buyer who is not in the player list is told without a name.
TEST_F(LandServiceWires, LandAndHouseDealsTellTheResultAndSetTheMoneyOnlyOnSuccess) {
    role_.Money = 500;
    Send(188, B({1}) + U16(0) + B({0, 2}) + I32(100));
    Send(188, B({2}) + U16(0) + B({0, 0, 0}) + I32(400));
    Send(188, B({2}) + U16(0) + B({0, 0, 3}) + I32(1));
    EXPECT_EQ(role_.Money, 400u);
    Send(188, B({3}) + U16(0) + B({1}));
    Send(188, B({3}) + U16(0) + B({0}) + I32(30) + I32(20) + I32(450));
    EXPECT_EQ(role_.Money, 450u);
    Send(188, B({32}) + U16(0) + B({0, 1}) + I32(470) + I32(15) + I32(5));
    EXPECT_EQ(role_.Money, 470u);
    Send(188, B({36}) + I32(4321) + I32(480) + B({1}));
    Send(188, B({36}) + I32(kAnn) + I32(1) + B({2}));
    EXPECT_EQ(role_.Money, 480u);
    Send(188, B({13}) + U16(0) + B({4}));
    Send(188, B({12}) + I32(0) + I32(20) + B({1}));
    EXPECT_EQ(role_.Money, 500u);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{
                           "买地失败", "此空地已经被你建造房屋了", "你的金钱不足, 购买失败", "你不是屋主 交易失败",
                           "你的房屋已成功卖给系统  30两加到你身上20两加到钱庄",
                           "你的空地已成功卖给系统  15两加到你身上5两加到钱庄", "已同意 此空地已成功卖出",
                           "Ann对方已拒绝 此空地卖出失败", "屋主尚未缴清房贷 无法出租此屋",
                           "租贷人已同意 此房屋已租贷成功"}));
}

// The house-tax item asks for the own houses (158/24); an answer with three plots and no
// house clears the waiting flag, says so once and shows no choice; with a house the choice
// of houses is shown.
TEST_F(LandServiceWires, TheOwnHouseListAnswersTheTaxItemWithTheChoiceOrTheNoHouseNote) {
    UseHouseTaxItem();
    ASSERT_EQ(Sent().size(), 1u);
    ASSERT_EQ(CommandPanel().LandFlag, 1);
    Send(188, B({31}) + U16(kVillage) + B({3, 0}) + U16(kVillage) + B({4, 0}) + U16(kVillage) + B({5, 0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"目前你没有任何房子 无法使用此指令"});
    EXPECT_EQ(CommandPanel().LandFlag, 0);
    EXPECT_EQ(HomeHandle()->ChoiceUsed, 3);
    EXPECT_FALSE(HomeHandle()->ChoiceWindow.Exists);
    // Unasked, the list is kept but nothing is said or shown.
    Send(188, B({31}) + U16(kVillage) + B({3, 0}));
    EXPECT_TRUE(Notes().empty());
    UseHouseTaxItem();
    Sent();
    const int32_t shown = HomeHandle()->ChoiceWindow.Shows;
    Send(188, B({31}) + U16(kVillage) + B({3, 2}) + U16(kVillage) + B({4, 0}));
    EXPECT_EQ(HomeHandle()->ChoiceMode, 4);
    EXPECT_EQ(HomeHandle()->ChoiceWithHouse, 1);
    EXPECT_EQ(HomeHandle()->ChoiceWindow.Shows, shown + 1);
    EXPECT_EQ(HomeHandle()->OwnPlots[0].FloorMaps[0], 23305);
    EXPECT_EQ(HomeHandle()->OpenTaxList, 0);
}

// A house of the own house list pressed with the mouse pays its house tax with the money
// for it (158/15: the deed item 40840, the house's first floor, its size byte); short of
// the money the player is told. The list closes either way.
TEST_F(LandServiceWires, AHousePressedInTheOwnHouseListPaysItsHouseTax) {
    const struct {
        const char* what;
        uint32_t money;
        bool pays;
        std::vector<ByteString> notes;
    } cases[] = {
        {"with the money", 100'000'000, true, {}},
        {"without money", 0, false, {"你的金钱不足, 缴税失败"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        role_.Money = c.money;
        UseHouseTaxItem();
        ASSERT_EQ(Sent(), std::vector<ByteString>{B({158, 24})});
        Send(188, B({31}) + U16(kVillage) + B({3, 2}));
        ASSERT_NE(PickUpForm(), nullptr);
        ASSERT_EQ(HomeHandle()->ChoiceMode, 4);
        const int32_t x = PickUpForm()->Left + 30, y = PickUpForm()->Top + 47;
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->DrawAll();  // the frame finds the window under the mouse
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(PickUpForm(), nullptr);
        const std::vector<ByteString> sent = Sent();
        if (c.pays) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].substr(0, 6), B({158, 15}) + U16(40840) + U16(23305));
            EXPECT_EQ(sent[0].size(), 7u);
        } else {
            EXPECT_TRUE(sent.empty());
        }
        EXPECT_EQ(Notes(), c.notes);
    }
}

// ---- plot list and land-map pictures (188/16, 34) ---------------------------------------

// On a village map shown as a scene map the plot list rebuilds the land picture table:
// the fixed places show their own picture, a closed door the door picture of its style, a
// sign its picture, a plot without a house hides it. A plot update with no owner takes the
// plot off the list, the others keeping their order, and patches its places.
TEST_F(LandServiceWires, ThePlotListRebuildsTheLandPicturesAndAnUpdateTakesAnUnownedPlotOff) {
    scene_.SceneMode = 1;
    Send(188, B({16}) + U16(kVillage) + PlotRecord(kAnn, 4, 2, 2, 3, "Inn") + PlotRecord(kAnn, 7, 1) +
                  PlotRecord(kOwnId, 9, 0));
    ASSERT_EQ(HomeHandle()->Plots.size(), 3u);
    EXPECT_EQ(HomeHandle()->Plots[0].SignText, ByteString("Inn"));
    EXPECT_EQ(HomeHandle()->Plots[2].FloorMaps[0], 23317);
    const std::vector<int32_t>& table = session_.LandPictureTable;
    ASSERT_EQ(table.size(), 100u);
    EXPECT_EQ(table[2], 2);
    EXPECT_EQ(table[99], 2);
    EXPECT_EQ(table[13], 2'100'002);  // plot 4's house, style 2
    EXPECT_EQ(table[14], 2'100'602);  // its closed door
    EXPECT_EQ(table[19], 21'033);     // its sign 3
    EXPECT_EQ(table[50], 5'100'000);  // plot 9: no house
    EXPECT_EQ(table[49], 5);          // and no sign

    Send(188, B({34}) + U16(kVillage) + PlotRecord(0, 7, 0));
    ASSERT_EQ(HomeHandle()->Plots.size(), 2u);
    EXPECT_EQ(HomeHandle()->Plots[0].Plot, 4);
    EXPECT_EQ(HomeHandle()->Plots[1].Plot, 9);
    EXPECT_EQ(table[25], 5'100'000);  // plot 7's house hidden
    // An owned plot not yet listed is added after the others.
    Send(188, B({34}) + U16(kVillage) + PlotRecord(kAnn, 7, 1));
    ASSERT_EQ(HomeHandle()->Plots.size(), 3u);
    EXPECT_EQ(HomeHandle()->Plots[2].Plot, 7);
    EXPECT_EQ(table[25], 2'100'001);
    // An empty list empties the plot list and rebuilds the table all the same.
    Send(188, B({16}) + U16(kVillage));
    EXPECT_TRUE(HomeHandle()->Plots.empty());
    EXPECT_EQ(table[13], 5);
    EXPECT_EQ(table[2], 2);
}

// ---- permits, signs, taxes and loans (188/4-9, 14, 15, 37) ------------------------------

// The permitted-friends window keeps what it listed while it is open: a second list adds
// its names after the first, and only a flag of 1 touches the organisation line, which no
// flag clears. Closed and opened again, it starts empty.
TEST_F(LandServiceWires, PermitListsAddToTheOpenWindowAndAClosedOneStartsAgain) {
    Send(188, B({7}) + U16(0) + B({0}));
    ASSERT_NE(PermitFriListForm(), nullptr);
    EXPECT_TRUE(PermitFriListForm()->Names.empty());
    EXPECT_EQ(PermitFriListForm()->Authorised, 0);
    EXPECT_EQ(MenuHandler()->ModalWindow, PermitFriListForm());
    Send(188, B({7}) + U16(0) + B({1, 3}) + "Ann" + B({2}) + "Bo");
    Send(188, B({7}) + U16(0) + B({2, 1}) + "C");
    EXPECT_EQ(PermitFriListForm()->Names, (std::vector<ByteString>{"Ann", "Bo", "C"}));
    EXPECT_EQ(PermitFriListForm()->Authorised, 1);
    EXPECT_EQ(PermitFriListForm()->DrawnRows, 3);
    ClosePermitList();
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(PermitFriListForm(), nullptr);
    Send(188, B({7}) + U16(0) + B({0, 1}) + "D");
    ASSERT_NE(PermitFriListForm(), nullptr);
    EXPECT_EQ(PermitFriListForm()->Names, std::vector<ByteString>{"D"});
    EXPECT_EQ(PermitFriListForm()->Authorised, 0);
}

TEST_F(LandServiceWires, PermitSignTaxAndLoanResultsTellThePlayer) {
    scene_.Year = 5;
    scene_.Month = 0;
    scene_.Day = 0;
    scene_.DoubleHour = 0;
    scene_.Quarter = 0;
    Send(188, B({4}) + U16(0) + B({2}) + "\xCD\xF5\xCE\xE5\xC1\xF9\xC6\xDF");
    Send(188, B({5}) + U16(0) + B({3}) + "x");
    Send(188, B({6}) + U16(0));
    Send(188, B({8}) + U16(0) + B({2}));
    Send(188, B({9}) + U16(0) + B({3}) + "rest");
    Send(188, B({9}) + U16(0) + B({0}));
    Send(188, B({14}) + U16(0) + B({1, 7}));
    EXPECT_EQ(HomeHandle()->LoansLeft, 7);
    Send(188, B({14}) + U16(0) + B({0, 6}));
    Send(188, B({15}) + U16(0) + B({3}));
    Send(188, B({37}) + U16(0) + B({0, 2}));
    Send(188, B({37}) + U16(0) + B({0, 4}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"授权给王五六七失败(满额)", "查无此人或此人不在线上",
                                                "你已经取消授权给所有人", "取消授权给组织成功",
                                                "招牌放置成功, 目前的招牌是杂货店招牌", "你的家目前没有放置招牌",
                                                "你不是屋主 交易失败", "你的房税贷已成功缴纳贷款期数剩6期",
                                                "今天日期: 6年1月1日1时1刻 无法提前付款 交易失败",
                                                "你的金钱不足 缴纳地税失败"}));
}

// ---- house stalls and buy orders (188/17-30) --------------------------------------------

// Buy orders are listed after those the open window holds; the sold notice names each
// item sold, one blank after each, and sets the money.
TEST_F(LandServiceWires, BuyOrdersAddToTheOpenWindowAndASaleNamesEveryItemSold) {
    const ByteString two = B({3}) + U16(501) + U16(4) + I32(50) + B({7}) + U16(502) + U16(1) + I32(9);
    Send(188, B({17}) + two);
    ASSERT_NE(RegraterForm(), nullptr);
    Send(188, B({17}) + two);
    const BuyOrderBook& book = HomeHandle()->Stalls.Orders;
    EXPECT_EQ(book.OrderCount, 4);
    EXPECT_EQ(book.Orders[2].Slot, 3);
    EXPECT_EQ(book.Orders[3].ItemId, 502);
    role_.Money = 10;
    Send(188, B({30}) + I32(kAnn) + I32(900) + U16(0) + U16(0) + B({0}) + U16(0) + U16(0) + B({0}) + U16(0) +
                  U16(0) + B({0}));
    EXPECT_EQ(role_.Money, 900u);
    Send(188, B({20}) + I32(kAnn));
    Send(188, B({22}) + B({2}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"Ann已成功向你买入   ", "Ann正在使用此摊位, 其他人不能使用",
                                                "主人身上物品超过负重 交易失败"}));
}

// ---- practice, owls, masters, weather, talks (188/54-66, 96) ----------------------------

// A practice step above the plain level limit stops the practice; the hired masters stand
// beside their characters by the figure's range; an encounter talk waits while the
// martial-art practice window exists, even hidden behind another window.
TEST_F(LandServiceWires, PracticeLimitsMastersAndTheEncounterTalkFollowTheirRecords) {
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.PracticeValue = 3;
    skill.PracticeFlag = 1;
    Send(188, B({54, 2, 80}) + I32(1000) + U16(50));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"修练技能等级不符"});
    EXPECT_EQ(skill.PracticeValue, 0);
    EXPECT_EQ(role_.TrainedSkills[2].Level, 80);

    Tqo_Man* ann = ManManager()->Find(kAnn);
    ASSERT_NE(ann, nullptr);
    Send(188, B({62}) + I32(kAnn) + I32(59010));
    EXPECT_NE(ann->FourthFollower, nullptr);
    EXPECT_EQ(ann->ThirdFollower, nullptr);
    Send(188, B({62}) + I32(kAnn) + I32(58999));
    EXPECT_NE(ann->ThirdFollower, nullptr);
    Send(188, B({62}) + I32(kAnn) + I32(0));
    EXPECT_EQ(ann->ThirdFollower, nullptr);
    EXPECT_EQ(ann->FourthFollower, nullptr);
    EXPECT_TRUE(Notes().empty());

    OpenPracticeWindow(0);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    Mav_DrillWugon()->SetVisible(false);
    Send(188, B({61, 1, 2}));
    EXPECT_EQ(NpcTalk(), nullptr);
    Mav_DrillWugon()->Close();
    MenuHandler()->ProcessQueues();
    Send(188, B({61, 1, 2}));
    ASSERT_NE(NpcTalk(), nullptr);
    EXPECT_EQ(NpcTalk()->Kind, 6);
    EXPECT_EQ(NpcTalk()->Step, 2);
    // A second encounter while the talk is open gives that talk its outcome.
    TMav_NpcTalk* talk = NpcTalk();
    Send(188, B({61, 1, 3}));
    EXPECT_EQ(NpcTalk(), talk);
    EXPECT_EQ(NpcTalk()->Step, 3);
}

// Owls are marked on the characters in view (a 6-byte list reads one id); the flown-away
// owl is told; a treated player is marked; (2, 3) is snow of density 1.
TEST_F(LandServiceWires, OwlsTreatmentsAndWeatherFollowTheirRecords) {
    Tqo_Man* ann = ManManager()->Find(kAnn);
    ASSERT_NE(ann, nullptr);
    Send(188, B({59}) + I32(kAnn) + B({1, 2}));
    EXPECT_EQ(ann->Extras->HasOwl, 1);
    Send(188, B({58}) + I32(kAnn) + I32(4444));
    EXPECT_EQ(ann->Extras->HasOwl, 0);
    Send(188, B({60}));
    Send(188, B({56}) + U16(0) + U16(0) + B({0, 3, 0}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你雇用的枭已经飞走了", "你的枭找到了3个"}));
    Send(188, B({63}) + I32(kAnn) + I32(4444));
    EXPECT_EQ(LifeRecords().MeridianPlayers, std::vector<uint32_t>{kAnn});
    Send(188, B({64, 2, 3}));
    EXPECT_EQ(ServerWeather().Kind, 3);
    EXPECT_EQ(ServerWeather().Density, 1);
    Send(188, B({64, 0, 1}));
    EXPECT_EQ(ServerWeather().Kind, 0);
    EXPECT_EQ(ServerWeather().Density, 0);
    LifeRecords().MeridianPlayers.clear();
    ServerWeather() = WeatherSetting{};
}

// A quiz question opens its bar with the number, the doubled mark and the reward.
TEST_F(LandServiceWires, AQuizQuestionOpensItsBarWithTheNumberAndTheReward) {
    Send(189, B({66}) + U16(26) + B({1}) + "Q?");
    ASSERT_NE(NormalForm(), nullptr);
    EXPECT_EQ(NormalForm()->Kind, 1);
    EXPECT_EQ(NormalForm()->Lines[TLix_NormalForm::kTitle].Text, ByteString("第26题"));
    EXPECT_EQ(NormalForm()->Lines[TLix_NormalForm::kBonus].Text, ByteString("(奖励加倍)"));
    EXPECT_EQ(NormalForm()->Lines[TLix_NormalForm::kReward].Text, ByteString("名声:100 江湖历练:100"));
    CloseNormalForm();
    MenuHandler()->ProcessQueues();
}

// ---- sect merge (188/67-73) -------------------------------------------------------------

// The invitation is asked only with its option on; a done merge clears the vote flag and
// takes the old sect off the list, the own sect of a third sect staying; a vote sets the
// flag even for a sect the list does not hold.
TEST_F(LandServiceWires, SectMergeAsksOnlyWithItsOptionAndTheDoneMergeDropsTheOldSect) {
    // The per-role options the main window makes at start.
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    GameSet()->Options[87] = 0;
    Send(188, B({67}) + I32(kAnn));
    EXPECT_FALSE(OKCancelForm()->Visible);
    EXPECT_TRUE(Sent().empty());
    GameSet()->Options[87] = 1;
    Send(188, B({67}) + I32(kAnn));
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("Ann邀你合并门派"));
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 59, 2})});

    ASSERT_NE(FactionManager()->Find(12), nullptr);
    ASSERT_NE(FactionManager()->Find(13), nullptr);
    Send(188, B({72}) + U16(4000));
    EXPECT_EQ(SectMergeVote(), 1);
    Send(188, B({70}) + U16(12) + U16(13));
    EXPECT_EQ(SectMergeVote(), 0);
    EXPECT_EQ(FactionManager()->Find(13), nullptr);
    EXPECT_NE(FactionManager()->Find(12), nullptr);
    Send(188, B({73}) + U16(4000));
    Send(188, B({71}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"门主同意将并入", "门派仓库的东西太多,无法被并"}));
}

// ---- pills and timed effects (188/91-99) ------------------------------------------------

TEST_F(LandServiceWires, PillsAndTokensCountTheirEffectsAndTellTheirTexts) {
    PillEffectRecords& p = PillEffects();
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    const int32_t moon = skill.MoonDefence;
    Send(188, B({91, 2, 1}));
    EXPECT_EQ(skill.MoonDefence, moon + 200);
    Send(188, B({91, 2, 0}));
    EXPECT_EQ(skill.MoonDefence, moon);
    Send(188, B({95, 2, 1}));
    ASSERT_NE(p.effects[2].startTick, 0u);
    Send(188, B({95, 6, 1}));
    EXPECT_NE(p.effects[2].startTick, 0u);
    Send(188, B({95, 3, 1}));
    EXPECT_EQ(p.effects[2].startTick, 0u);
    EXPECT_NE(p.effects[3].startTick, 0u);
    Send(188, B({95, 3, 0}));
    EXPECT_EQ(p.effects[3].startTick, 0u);
    Send(188, B({99, 1}) + U16(135));
    Send(188, B({99, 3}) + U16(135));
    Send(188, B({92}) + U16(44));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"月痕丹药效开始 月防加200", "月痕丹药效结束", "海洋之心药效开始",
                                                "正露丸药效开始", "圣洁之心药效开始", "圣洁之心药效结束",
                                                "根骨令牌效果剩余约2小时15分"}));
    p = PillEffectRecords{};
}

// ---- master and apprentice (185/12-30) --------------------------------------------------

TEST_F(LandServiceWires, MasterMessagesTellTheirResultsAndAskTheApprenticeRequest) {
    Send(185, B({13, 6}));
    Send(185, B({13, 4}));
    Send(185, B({14, 5}));
    Send(185, B({21, 2}));
    Send(185, B({18, 2}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"对方尚未达到收徒资格", "你已经达到收徒上限",
                                                "你的师父寄警告函给你  目前你已经收到2封警告函了",
                                                "寄给该徒弟的警告函未达3封,开除徒弟失败"}));
    Send(185, B({16}) + I32(kAnn));
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("Ann要拜你为师"));
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({153, 16}) + I32(kAnn) + B({1})});

    // The own-art powers overwrite the table from its first place, the places after the
    // last entry keeping theirs; the sect traits are the stage controller's, less 100.
    ScopedGlobal<TeachState> teach{KFTeach(), TeachState{}};
    Send(185, B({27}) + U16(12345) + B({32}) + U16(12346) + B({5}));
    Send(185, B({27}) + U16(12347) + B({31}));
    EXPECT_EQ(KFTeach().SelfArtPowers[0].ArtId, 12347);
    EXPECT_EQ(KFTeach().SelfArtPowers[1].ArtId, 12346);
    Send(185, B({28, 90, 100}));
    EXPECT_EQ(session_.SectTraitsSet, 1);
    EXPECT_EQ(session_.SectTraits[0], -10);
    EXPECT_EQ(session_.SectTraits[1], 0);
}

// The learning conditions the server keeps for a taught art (185/24) are what the master's
// conditions window shows when that art of the teaching list (185/12) is chosen; a
// condition value with its top bit set ends the record with the values before it kept.
TEST_F(LandServiceWires, TheServersLearningConditionsShowInTheMastersConditionsWindow) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    ScopedGlobal<TeachState> teach{KFTeach(), TeachState{}};
    Send(185, B({12}) + U16(1203) + U16(40));
    ASSERT_EQ(KFTeach().TeachList[0].ArtId, 1203);
    Send(185, B({24}) + U16(1203) + B({2}) + I32(85) + B({25}) + I32(8000000) + B({7}) + I32(-1));
    ChooseTeachConditionArt(1);
    ASSERT_NE(Zil_LearnRestriction(), nullptr);
    Tzil_LearnRestriction& w = *Zil_LearnRestriction();
    EXPECT_EQ(w.ArtId, 1203);
    EXPECT_EQ(w.Slot, 0);
    EXPECT_EQ(w.Editors[2]->Text, "85");
    EXPECT_EQ(w.Editors[25]->Text, "8000000");
    EXPECT_EQ(w.Editors[7]->Text, "0");
    w.Close();
    MenuHandler()->ProcessQueues();
}

// The teaching lists and the introduction are the catalogue's one teaching state. A master's
// own list (185/12, its 66th pair ending the record with 65 stored) and introduction (185/15)
// are what his teaching window opens with. A master looked at through the query by name gets
// his view, with his name, from his introduction; a list arriving while it is open fills its
// teaching column and the scroll bar, and neither touches the own list and introduction.
TEST_F(LandServiceWires, TeachingListsAndIntroductionsReachTheTeachingWindowsFromOneState) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    ScopedGlobal<TeachState> teach{KFTeach(), TeachState{}};
    ByteString sixtySix;
    for (int a = 0; a < 66; ++a) sixtySix += U16(static_cast<uint16_t>(10001 + a)) + U16(static_cast<uint16_t>(a + 1));
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(185, B({12}) + sixtySix);
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
    Send(185, B({15}) + "my intro");
    ChooseMasterCommand(1);
    ASSERT_NE(Zil_WuGonTrain(), nullptr);
    Tzil_WuGonTrain& own = *Zil_WuGonTrain();
    EXPECT_EQ(own.RightBar->RowCount, 65);
    EXPECT_EQ(KFTeach().TeachList[64].ArtId, 10065);
    EXPECT_EQ(KFTeach().TeachList[64].SavedLevel, 65);
    EXPECT_EQ(own.Memo->Lines, std::vector<ByteString>{"my intro"});
    Sent();
    own.Close();
    MenuHandler()->ProcessQueues();
    const uint8_t ownCount = KFTeach().TeachCount;

    QueryMasterByName(true, "Ann");
    Send(185, B({15}) + "hello");
    ASSERT_NE(Zil_WuGonTrainInfo(), nullptr);
    Tzil_WuGonTrainInfo& view = *Zil_WuGonTrainInfo();
    EXPECT_EQ(view.Introduction, "hello");
    EXPECT_EQ(view.MasterName, "Ann");
    EXPECT_EQ(view.LeftBar->RowCount, 0);
    Send(185, B({12}) + U16(1203) + U16(30) + U16(8002) + U16(12));
    EXPECT_EQ(view.LeftBar->RowCount, 2);
    EXPECT_EQ(KFTeach().ReceivedTeachList[1].ArtId, 8002);
    EXPECT_EQ(KFTeach().TeachList[0].ArtId, 10001);
    EXPECT_EQ(KFTeach().TeachCount, ownCount);
    EXPECT_EQ(KFTeach().SelfIntroduction, "my intro");
    view.Close();
    MenuHandler()->ProcessQueues();
    Sent();
}

// The relation's state lives with its owners. An invitation (185/17) sets the command
// panel's invited mode and makes the inviting player the stage controller's teaching
// partner, the sect traits (185/28) beside him; the invited view that his introduction
// opens (185/15) answers him when the player accepts, and its closing ends the invited
// mode and the traits. A player master (185/25) is the own character's, and its NPC
// master (the record's master NPC id) is none from then on: the character sheet names the
// NPC master of a built-in sect's member before and nobody after; outside a built-in sect
// it names the player master.
TEST_F(LandServiceWires, TheMasterRelationLivesWithThePanelTheStageControllerAndTheCharacter) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    ScopedGlobal<TeachState> teach{KFTeach(), TeachState{}};
    ASSERT_NE(CommandForm(), nullptr);
    Send(185, B({17}) + I32(kAnn));
    EXPECT_EQ(CommandForm()->InvitationMode, 1);
    EXPECT_EQ(session_.TeachingPartnerId, kAnn);
    EXPECT_EQ(session_.TeachingPartnerName, "Ann");
    Send(185, B({28, 105, 95}));
    EXPECT_EQ(session_.SectTraitsSet, 1);
    EXPECT_EQ(session_.SectTraits[1], -5);
    Send(185, B({12}) + U16(1203) + U16(30));
    EXPECT_EQ(KFTeach().ReceivedTeachList[0].ArtId, 1203) << "an invited player's list is the master's offer";
    Send(185, B({15}) + "come");
    ASSERT_NE(Zil_WuGonTrainInfo(), nullptr);
    Tzil_WuGonTrainInfo& view = *Zil_WuGonTrainInfo();
    ASSERT_TRUE(view.Invited);
    ASSERT_NE(view.AcceptButton, nullptr);
    Sent();
    view.AcceptButton->OnClick();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({153, 17}) + I32(kAnn) + B({1})});
    EXPECT_EQ(Zil_WuGonTrainInfo(), nullptr);
    EXPECT_EQ(CommandForm()->InvitationMode, 0);
    EXPECT_EQ(session_.SectTraitsSet, 0);
    MenuHandler()->ProcessQueues();
    // Without a mode the list is the own teaching list again.
    Send(185, B({12}) + U16(8002) + U16(12));
    EXPECT_EQ(KFTeach().TeachList[0].ArtId, 8002);

    const std::vector<NpcRd> npcs = NpcTable();
    const uint16_t npcCount = NpcCount();
    NpcRd& master = NpcTable()[3];
    master = NpcRd{};
    master.SetNpcId(4200);
    const std::string name = "师父";
    master.Bytes[2] = static_cast<uint8_t>(name.size());
    std::copy(name.begin(), name.end(), master.Bytes.begin() + 3);
    NpcCount() = std::max<uint16_t>(NpcCount(), 3);
    BuildNpcIdIndex();
    const auto sheetMaster = [] {
        InfoForm()->Refresh();
        const SheetCell* c = InfoForm()->Cell(2, "master");
        return c != nullptr ? c->text : ByteString("<none>");
    };
    ASSERT_NE(InfoForm(), nullptr);
    role_.SetFactionId(12);
    role_.Attr66 = 4200;
    EXPECT_EQ(sheetMaster(), "师父");
    Send(185, B({25}) + I32(kAnn) + "Ann");
    EXPECT_EQ(role_.Attr66, 0);
    EXPECT_EQ(OwnCompanions().MasterId, kAnn);
    EXPECT_EQ(sheetMaster(), "无");
    role_.SetFactionId(0);
    EXPECT_EQ(sheetMaster(), "Ann");
    OwnCompanions() = RoleCompanions{};
    NpcTable() = npcs;
    NpcCount() = npcCount;
    BuildNpcIdIndex();
}

// Learning from the own master: the pick of the master (under the mouse, of the own sect, on
// a map where one learns from him) asks the server and marks the command panel's
// learn-from-master mode and the learning window's target; the master's list (185/12) then
// opens the learning window, whose lessons name that target; closing the window ends the
// mode and the request, and a later list is the own teaching list again.
TEST_F(LandServiceWires, LearningFromTheOwnMasterMarksThePanelAndTheWindowUntilItCloses) {
    TVy_KFManager catalogue;
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    ScopedGlobal<TeachState> teach{KFTeach(), TeachState{}};
    StudyPanel() = StudyPanelState{};
    ASSERT_NE(CommandForm(), nullptr);
    role_.SetFactionId(12);
    PlayerManager()->Find(kAnn)->FactionId = 12;
    Tqo_Man* ann = ManManager()->Find(kAnn);
    ASSERT_NE(ann, nullptr);
    ann->MapId = 3320;
    ann->PlaceAt(400, 300, 4);
    scene_.CurrentMapId = 3320;
    MenuHandler()->MouseX = 400;
    MenuHandler()->MouseY = 250;
    ASSERT_EQ(CharacterUnderMouse(), ann);
    Sent();
    PickMasterToLearnFrom();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({153, 20}) + I32(kAnn), B({153, 6}) + I32(kAnn)}));
    EXPECT_EQ(CommandForm()->LearnFromMasterMode, 1);
    EXPECT_EQ(CommandForm()->MasterQueryMode, 0);
    EXPECT_EQ(StudyPanel().LearningTarget, kAnn);
    EXPECT_TRUE(StudyPanel().LearningRequested);

    Send(185, B({12}) + U16(1203) + U16(40));
    ASSERT_NE(Mav_StudyWugon(), nullptr);
    EXPECT_EQ(Mav_StudyWugon()->Mode, 1);
    EXPECT_EQ(KFTeach().ReceivedTeachList[0].ArtId, 1203);
    EXPECT_EQ(KFTeach().TeachList[0].ArtId, 0);
    Mav_StudyWugon()->Ready = true;
    Mav_StudyWugon()->Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Mav_StudyWugon(), nullptr);
    EXPECT_EQ(CommandForm()->LearnFromMasterMode, 0);
    EXPECT_FALSE(StudyPanel().LearningRequested);
    Send(185, B({12}) + U16(8002) + U16(12));
    EXPECT_EQ(KFTeach().TeachList[0].ArtId, 8002);
    EXPECT_EQ(Mav_StudyWugon(), nullptr);
    StudyPanel() = StudyPanelState{};
    Sent();
}

// ---- remembered places and art displays (185/31-33) -------------------------------------

TEST_F(LandServiceWires, TeleportOffersNeedSixBytesAndAnArtShowNeedsAVisibleCharacter) {
    Send(185, B({31, 1}));
    Send(185, B({32}) + U16(0) + U16(0) + B({0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"已成功记忆这个地点"});
    Send(185, B({32}) + U16(0) + U16(0) + U16(0));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"无记忆任何点"});
    // A character that is not visible: no display, no modal state.
    Send(185, B({33}) + I32(4444) + B({1}));
    EXPECT_EQ(MenuHandler()->ModalWindow, nullptr);
    EXPECT_FALSE(MenuHandler()->ModalFlag);
}

// ---- personal stalls (189/21-58) --------------------------------------------------------

TEST_F(LandServiceWires, PersonalStallResultsTellThePlayerAndTheTermsCountInSeconds) {
    Send(189, B({25, 2, 3}));
    Send(189, B({45, 1, 1}));
    Send(189, B({29, 2}) + U16(0) + U16(0) + U16(0));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"设定第2句对话", "设定第1句对话成功", "购买失败"}));
    ByteString days(8, '\0');
    const double one5 = 1.5;
    std::memcpy(days.data(), &one5, 8);
    Send(189, B({54}) + days);
    ControlBarStallTimers& timers = StallTimersOfControlBar();
    EXPECT_EQ(timers.First.Seconds, 129'600);
    // Frozen, the term stays frozen through a new term while no item 23062 is held.
    Send(189, B({57, 1}));
    Send(189, B({54}) + days);
    EXPECT_EQ(timers.First.State, 1);
    Send(189, B({58}));
    EXPECT_EQ(timers.Second.State, 1);
    // The own k stall's sign removed without a world-object manager still ends the stall.
    Send(189, B({56}));
    EXPECT_EQ(StallState().OwnKStallStanding, 1);
    Send(189, B({47}) + I32(kOwnId));
    EXPECT_EQ(StallState().OwnKStallStanding, 0);
    EXPECT_TRUE(Notes().empty());
    timers = ControlBarStallTimers{};
}

// ---- logistics centre and safe box (188/46-53, 185/34-40) -------------------------------

// The centre's contents list one line per item, the name padded to 24 bytes; a deposit
// answered with success lowers the chosen line by the typed count and rebuilds that line.
TEST_F(LandServiceWires, TheLogisticsListsShowTheirLinesAndADepositLowersTheChosenLine) {
    Send(188, B({46}) + U16(0));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"物流中心没有任何物品"});
    Send(188, B({48}) + U16(2) + U16(700) + U16(0) + U16(3) + U16(701) + U16(0) + U16(9));
    ASSERT_NE(Mav_Form(), nullptr);
    TMav_Form& f = *Mav_Form();
    EXPECT_EQ(f.Title, ByteString("请选择欲存放物品"));
    ASSERT_EQ(f.Lines.size(), 2u);
    EXPECT_EQ(f.Lines[1], ByteString(24, ' ') + "x 9");
    Logistics().ChosenLine = 2;
    Logistics().TypedCount = 4;
    Send(188, B({47, 1}));
    EXPECT_EQ(f.Lines[1], ByteString(24, ' ') + "x 5");
    EXPECT_EQ(f.Lines[0], ByteString(24, ' ') + "x 3");
    Send(188, B({52, 0}));
    Send(188, B({49, 0}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"已成功把指定的物品放入物流中心", "把指定的物品放入钱庄失败", "设定失败"}));
    f.ClosePopup();
}

// A box is offered only to a player with 3,000,000 in money.
TEST_F(LandServiceWires, TheSafeBoxIsOfferedFromThreeMillionOn) {
    role_.Money = 2'999'999;
    Send(185, B({34}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你的金钱不足 申请保险箱需要300万"});
    EXPECT_EQ(ApplyStrongBox(), nullptr);
    role_.Money = 3'000'000;
    Send(185, B({34}));
    ASSERT_NE(ApplyStrongBox(), nullptr);
    EXPECT_EQ(ApplyStrongBox()->Mode, SafeBoxPinMode::Rent);
    EXPECT_TRUE(Notes().empty());
    ApplyStrongBox()->Close();
    MenuHandler()->ProcessQueues();
}

// ---- resource areas and radar (189/1, 3, 5, 9) ------------------------------------------

TEST_F(LandServiceWires, ResourceAreaResultsTellThePlayerAndTheWorkersFillTheWindow) {
    Send(189, B({1, 4}));
    Send(189, B({1, 2}));
    Send(189, B({3}) + I32(4444) + B({1}) + U16(8));
    Send(189, B({3}) + I32(kOwnId) + B({1}) + U16(8));
    Send(189, B({3}) + I32(kAnn) + B({4}) + U16(8));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"已经没有资源可探勘了", "已被授权使用此资源区", "你已被授权在此资源区工作",
                                                "对方在别的资源区已被授权 一个人只能被授权一个工作区"}));
    Send(189, B({9}) + U16(8) + I32(kAnn) + I32(4444) + I32(kAnn));
    ASSERT_NE(PermitWorkerForm(), nullptr);
    EXPECT_EQ(PermitWorkerForm()->Names, (std::vector<ByteString>{"Ann", "Ann"}));
    EXPECT_EQ(MenuHandler()->ModalWindow, PermitWorkerForm());
    MenuHandler()->CloseAndFreeLater(PermitWorkerForm());
    MenuHandler()->ProcessQueues();
}

// ---- advanced skills, the stove and the inner pill (189/4, 7, 8, 34-36, 69) -------------

TEST_F(LandServiceWires, AdvancedSkillsTheServantsStoveAndTheInnerPillFollowTheirRecords) {
    Send(189, B({4, 1, 1}) + U16(5) + I32(50) + B({3, 1}) + U16(6) + I32(60) + B({2, 2}) + U16(7) + I32(70));
    Send(189, B({7, 3, 1}));
    EXPECT_EQ(role_.AdvancedSkills[1].Category, 2);
    EXPECT_EQ(role_.AdvancedSkills[2].Category, 0);
    Send(189, B({8, 2, 2, 9}) + I32(99) + U16(39));
    EXPECT_EQ(role_.AdvancedSkills[1].Level, 9);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"删除成功", "精不足 无法修炼"}));

    // A grade-3 servant at an alchemy stove needs 420 for each synthesis.
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.ServantHired = 1;
    skill.ServantGrade = 3;
    skill.SynthesisLeft = 2;
    Send(189, B({34, 2}) + U16(3) + I32(0));
    role_.Money = 419;
    Send(189, B({36}) + U16(0) + U16(0) + B({0, 0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"雇用仆人状态下 金钱不足"});
    role_.Money = 420;
    Send(189, B({36}) + U16(0) + U16(0) + B({0, 0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"合成失败"});
    EXPECT_EQ(skill.SynthesisLeft, 2);
    skill.ServantHired = 0;
    LifeRecords().Role.StoveKind = 0;

    // The pill's level value gives its effect; a step above 242 is stored as 0.
    Send(189, B({69, 3}) + U16(250));
    EXPECT_EQ(LifeRecords().InnerPill.Effect(), 17);
    Send(189, B({69, 8, 1, 243}));
    EXPECT_EQ(LifeRecords().InnerPill.Step(), 0);
    Send(189, B({69, 8, 2, 242}));
    EXPECT_EQ(LifeRecords().InnerPill.Step(), 242);
    Send(189, B({69, 6, 1}));
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({49, 175, 2})});
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"强化成功", "强化失败", "转换成功"}));
    LifeRecords().InnerPill = LifeInnerPill{};
}

// ---- confession board (189/63, 73) ------------------------------------------------------

// Confessors are kept newest first; an offer below 1,200 online steps is refused at once,
// from 1,200 on it is asked.
TEST_F(LandServiceWires, ConfessorsAreKeptNewestFirstAndAnOfferNeedsTheOnlineTime) {
    const auto confessor = [](char tag) {
        ByteString r(28, '\0');
        r[0] = tag;
        return r;
    };
    Send(189, B({63, 2}) + confessor('A') + confessor('B') + confessor('C'));
    ASSERT_EQ(ConfessionBoard().Confessors.size(), 3u);
    EXPECT_EQ(ConfessionBoard().Confessors[0][0], 'C');
    EXPECT_EQ(ConfessionBoard().Confessors[2][0], 'A');
    Send(189, B({63, 3, 2}));
    Send(189, B({63, 4, 1}));
    Send(51, I32(0) + I32(1199));
    Send(189, B({73}) + I32(kAnn));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"删除失败", "加油成功", "上线时数不足"}));
    ASSERT_EQ(Sent().size(), 1u);
    Send(51, I32(0) + I32(1200));
    Send(189, B({73}) + I32(kAnn));
    EXPECT_TRUE(OKCancelForm()->Visible);
    EXPECT_TRUE(Sent().empty());
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
    ConfessionBoard() = ConfessionBoardState{};
}

}  // namespace
}  // namespace qc::test
