// The stage controller's server messages that reach a window or a record of another
// subsystem, through the real composition root: each record goes through the client's
// registry, and what the player sees or holds afterwards is checked where its owner
// keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "app/qo_stagectrl.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "base/globals.h"
#include "features/economy/vy_bankform.h"
#include "features/economy/vy_banklist.h"
#include "features/economy/vy_playertrade.h"
#include "features/transport/mav_wedding.h"
#include "features/housing/rud_zonework.h"
#include "features/sects/mav_textinputform.h"
#include "features/skills/rud_comchooseform.h"
#include "games/lix_inlay.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_form.h"
#include "ui/ui_core.h"
#include "ui/qo_editor.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "scene/qo_scenectrl.h"
#include "windows/qo_textinputform.h"
#include "world/child_news_handlers.h"
#include "world/children.h"
#include "world/own_marriage.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_mapctrl.h"
#include "platform/surface.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

// The built client with the user-interface core the main window makes, an own character
// (id 9) and one other player (5000, "Ann") in the directory.
class StageHandlerWires : public ::testing::Test {
protected:
    StageHandlerWires() {
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = 9;
        players_.GetPlayer(players_.IndexOrAdd(5000))->SetName("Ann");
    }
    ~StageHandlerWires() override {
        delete PlayerTradeHandle();
        PlayerTradeHandle() = nullptr;
        // The windows the records opened go with the test.
        CloseAndFreeLater(InlayWindow());
        CloseAndFreeLater(ComChooseForm2());
        CloseAndFreeLater(BankReciveObjForm());
        CloseAndFreeLater(BankItemForm());
        CloseAndFreeLater(BoxSelectMenu());
        CloseAndFreeLater(Mav_DrillWugon());
        CloseAndFreeLater(SharedTextPrompt());
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }

    TestClient client_;
    // The answers of the stage controller's own questions go through it; it frees the
    // message builder it finds at its end, so it is made before the capture.
    Tqo_StageCtrl stageCtrl_;
    ScopedGlobal<StageSession*> session_{CurrentSession(), &stageCtrl_};
    SentCapture sent_;
    NoteRecorder notes_;
    UiCoreScope ui_;
    ScopedGlobal<OwnStatusValues> status_{OwnStatus(), OwnStatusValues{}};
    ScopedGlobal<OwnMarriageState> marriage_{OwnMarriage(), OwnMarriageState{}};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// The inlay workbench keeps a new trade from starting (the asked player only hears who
// asked) but lets an open trade go on; the recipe window stops every trade message.
TEST_F(StageHandlerWires, TheInlayAndRecipeWindowsCloseTheTradeGate) {
    NpcWindows().Open("games", "TLix_Inlay", {"Show", {1}, {}, {}});  // as the list pop-up opens it
    ASSERT_NE(InlayWindow(), nullptr);
    Send(31, I32(5000) + I32(9));
    EXPECT_EQ(PlayerTradeHandle(), nullptr);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"Ann要求进行安全交易"});
    Send(31, I32(9) + I32(5000));
    EXPECT_EQ(notes_.notes.back(), ByteString("对方没空进行安全交易"));
    InlayWindow()->Close();
    MenuHandler()->ProcessQueues();
    ASSERT_FALSE(NpcWindows().Exists("TLix_Inlay"));

    Send(31, I32(5000) + I32(9));
    ASSERT_NE(PlayerTradeHandle(), nullptr);
    EXPECT_EQ(PlayerTradeHandle()->PartnerName, ByteString("Ann"));
    NpcWindows().Open("games", "TLix_Inlay", {"Show", {1}, {}, {}});
    Send(33, I32(5000) + I32(700));  // the workbench does not stop an open trade
    EXPECT_EQ(PlayerTradeHandle()->PartnerOfferedMoney, 700u);
    Send(35, B(1) + I32(5000));
    EXPECT_TRUE(PlayerTradeHandle()->PartnerConfirmed);
    Send(35, B(3) + I32(5000));
    EXPECT_FALSE(PlayerTradeHandle()->PartnerConfirmed);
    EXPECT_EQ(notes_.notes.back(), ByteString("对方已经取消确认交易"));
    InlayWindow()->Close();
    MenuHandler()->ProcessQueues();

    // The headquarters service menu's recipe window.
    NpcWindows().Open("life skills", "TRud_ComChooseForm2", {"", {0}, {}, {}});
    ASSERT_NE(ComChooseForm2(), nullptr);
    notes_.notes.clear();
    Send(33, I32(5000) + I32(900));
    Send(35, B(1) + I32(5000));
    Send(34, {});
    EXPECT_EQ(PlayerTradeHandle()->PartnerOfferedMoney, 700u);
    EXPECT_FALSE(PlayerTradeHandle()->PartnerConfirmed);
    EXPECT_TRUE(notes_.notes.empty());
    Send(31, I32(5000) + I32(9));  // a new request only shows who asked
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"Ann要求进行安全交易"});
    EXPECT_EQ(PlayerTradeHandle()->PartnerOfferedMoney, 700u);
}

// The safe-trade switch off, or the practice window open, keeps every trade message out:
// a request to the own character only names the asker, one of the own character hears
// that the other has no time; with the switch on and the window closed the trade starts.
TEST_F(StageHandlerWires, TheTradeSwitchAndThePracticeWindowCloseTheTradeGate) {
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal{GameSet(), &settings};
    role_.MartialArts[0] = TMartialArt{0, 5, 10, 3001};
    role_.MartialArtCount = 1;
    struct Case {
        const char* what;
        uint8_t tradeSwitch;
        bool practice;
    };
    for (const Case& k : {Case{"switch off", 0, false}, Case{"practice window", 1, true}}) {
        settings.Options[Tqo_GameSet::kSafeTradeOption] = k.tradeSwitch;
        if (k.practice) {
            ASSERT_NE(OpenPracticeWindow(), nullptr);
        }
        notes_.notes.clear();
        Send(31, I32(5000) + I32(9));
        Send(31, I32(9) + I32(5000));
        EXPECT_EQ(PlayerTradeHandle(), nullptr) << k.what;
        EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"Ann要求进行安全交易", "对方没空进行安全交易"})) << k.what;
    }
    CloseAndFreeLater(Mav_DrillWugon());
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(Mav_DrillWugon(), nullptr);
    notes_.notes.clear();
    Send(31, I32(5000) + I32(9));
    ASSERT_NE(PlayerTradeHandle(), nullptr);
    EXPECT_TRUE(notes_.notes.empty());
}

// The congratulation of a wedding (174/6) between two characters in view, one of them
// followed by the wedding pet (183/23), starts the firework show with its opening burst
// and the wedding decoration, whose pictures the map's overlay pass then flies across.
TEST_F(StageHandlerWires, AWeddingWithTheWeddingPetInViewStartsTheDecoration) {
    players_.GetPlayer(players_.IndexOrAdd(9))->SetName("Me");
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal{MapCtrl(), &camera};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.AddMan(9);
    men.OwnAvatarId = 9;
    men.AddMan(5000);
    Send(174, B(6) + I32(5000) + I32(9));
    EXPECT_EQ(camera.FireworksActive, 1);
    EXPECT_EQ(camera.WeddingFirstBurst, 1);
    EXPECT_EQ(camera.WeddingDecorationOn, 0) << "no wedding pet follows";

    Send(183, B(23) + I32(5000) + U16(52016) + "Pet");
    ASSERT_NE(men.Find(5000)->Pet, nullptr);
    Send(174, B(6) + I32(5000) + I32(9));
    EXPECT_EQ(notes_.notes.back(), ByteString("恭喜Ann与Me结婚"));
    ASSERT_EQ(camera.WeddingDecorationOn, 1);
    platform::Surface frame{800, 600};
    for (int i = 0; i < 200 && !camera.DecorationPhaseB; ++i) camera.DrawOverlays(frame);
    EXPECT_EQ(camera.DecorationPhaseB, 1);
}

// The cabinet's records become the bank handle's stored records, shown in the bank's
// take-out window; an empty cabinet says so and the window goes.
TEST_F(StageHandlerWires, CabinetContentsFillTheBanksTakeOutWindow) {
    Send(180, B({10, 0, 0}) + U16(501) + U16(7) + B({9, 2}) + U16(502) + U16(0) + B({1, 1}));
    EXPECT_TRUE(notes_.notes.empty());
    ASSERT_NE(BankReciveObjForm(), nullptr);
    EXPECT_TRUE(BankReciveObjForm()->Visible);
    EXPECT_EQ(BankReciveObjForm()->List->LineCount(), 2);
    EXPECT_TRUE(NpcWindows().Exists("TVy_BankHandle"));

    Send(180, B({10, 0, 0}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"您没有任何物品"});
    MenuHandler()->ProcessQueues();
    ASSERT_NE(BankReciveObjForm(), nullptr);
    EXPECT_FALSE(BankReciveObjForm()->Visible);
    EXPECT_EQ(BankReciveObjForm()->List->LineCount(), 0);

    // The no-right flag adds its note and the records are still listed.
    notes_.notes.clear();
    Send(180, B({10, 0, 1}) + U16(501) + U16(7) + B({9, 1}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你无权使用此柜"});
    EXPECT_TRUE(BankReciveObjForm()->Visible);
    EXPECT_EQ(BankReciveObjForm()->List->LineCount(), 1);

    // A record of count 0 refuses the whole list: the window keeps what it showed.
    Send(180, B({10, 0, 0}) + U16(502) + U16(0) + B({1, 2}) + U16(503) + U16(0) + B({1, 0}));
    EXPECT_TRUE(BankReciveObjForm()->Visible);
    EXPECT_EQ(BankReciveObjForm()->List->LineCount(), 1);
}

// Storing into the cabinet: the cabinet menu's first row opens the bank's item window, a
// click there asks the server, and the server's confirmation takes that item out of the
// bags and names it.
TEST_F(StageHandlerWires, ACabinetStoreConfirmationTakesTheChosenItemOutOfTheBags) {
    ItemTableScope items(900);
    items.Add(501, 0, "铁剑");
    ASSERT_TRUE(role_.AppendItem(501, 7, 9));
    Send(180, B({9, 0, 0}));
    ASSERT_NE(BoxSelectMenu(), nullptr);
    BoxSelectMenu()->ChooseRow(0);
    ASSERT_NE(BankItemForm(), nullptr);
    BankItemForm()->StoreClick(0, false);
    const std::vector<ByteString> got = sent_.Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], B(113) + U16(501) + U16(7) + B(9));
    EXPECT_EQ(role_.Bag(1).Places[0].ItemId, 501);  // still carried until the server agrees

    Send(180, B(11));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"您已经成功存入铁剑"});
    EXPECT_EQ(role_.Bag(1).Places[0].ItemId, 0);
}

// Practising a scripture updates the practice window's line of that art.
TEST_F(StageHandlerWires, ScripturePracticeUpdatesThePracticeList) {
    role_.MartialArts[0] = TMartialArt{0, 5, 10, 3001};
    role_.MartialArtCount = 1;
    ASSERT_NE(OpenPracticeWindow(), nullptr);
    ASSERT_EQ(Mav_DrillWugon()->Ids, std::vector<int32_t>{3001});
    Send(112, U16(40) + U16(80) + U16(3001) + U16(7) + I32(900));
    EXPECT_EQ(Mav_DrillWugon()->Levels, std::vector<int32_t>{7});
    EXPECT_EQ(Mav_DrillWugon()->Proficiencies, std::vector<int32_t>{900});
    EXPECT_EQ(role_.MartialArts[0].Level, 7);
    EXPECT_EQ(role_.StudyPoints, 40);
}

// The prompts that must be answered have no cancel button; the founding prompt takes at
// most eight bytes.
TEST_F(StageHandlerWires, ForcedNamePromptsHideTheirCancelButton) {
    struct Row {
        const char* what;
        uint8_t code;
        ByteString payload;
        bool cancelShown;
        int32_t maxLength;
    };
    const Row rows[] = {
        {"rename required", 181, B(29), false, 16},
        {"rename prompt", 181, B(31), false, 16},
        {"child name", 191, B(85) + U16(5), false, 16},
        {"sect founding", 191, B(39) + U16(10), true, 8},
    };
    for (const Row& row : rows) {
        Send(row.code, row.payload);
        ASSERT_NE(SharedTextPrompt(), nullptr) << row.what;
        EXPECT_EQ(SharedTextPrompt()->CancelButton->Visible, row.cancelShown) << row.what;
        EXPECT_EQ(SharedTextPrompt()->Editor->MaxLength, row.maxLength) << row.what;
        SharedTextPrompt()->Dismiss();
        MenuHandler()->ProcessQueues();
        ASSERT_EQ(SharedTextPrompt(), nullptr) << row.what;
    }
}

// The answers typed into the name prompts the server opens: a rename of "系统" (blanks
// around it too) is refused and asked again without a cancel button, a good one goes out
// (148/18); the child's name goes out with the child's id (164/23); a built-in sect name
// is refused and sends nothing, another goes out as the founding request (161/1).
TEST_F(StageHandlerWires, TypedNamesAreRefusedAskedAgainOrSent) {
    auto type = [](const ByteString& text) {
        ASSERT_NE(SharedTextPrompt(), nullptr);
        SharedTextPrompt()->Editor->SetText(text);
        SharedTextPrompt()->Confirm();
        MenuHandler()->ProcessQueues();
    };
    sent_.Drain();
    Send(181, B(31));
    type(" 系统 ");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"请输入正确玩家姓名"});
    ASSERT_NE(SharedTextPrompt(), nullptr);
    EXPECT_TRUE(SharedTextPrompt()->Visible);
    EXPECT_EQ(SharedTextPrompt()->CaptionText, ByteString("您的姓名跟其他的玩家重复，必须更名"));
    EXPECT_FALSE(SharedTextPrompt()->CancelButton->Visible);
    EXPECT_TRUE(sent_.Drain().empty());
    type("飞燕");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({148, 18}) + "飞燕"});

    Send(191, B(85) + U16(5));
    type("Tom");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({164, 23}) + U16(5) + "Tom"});

    notes_.notes.clear();
    Send(191, B(39) + U16(10));
    notes_.notes.clear();
    type("少林派");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"请输入适用名称"});
    EXPECT_TRUE(sent_.Drain().empty());
    Send(191, B(39) + U16(10));
    type("Lotus");
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({161, 1}) + "Lotus"});
}

// The end of a couple action answers that player's open affection question no; another
// player's end leaves it open.
TEST_F(StageHandlerWires, ACouplesEndAnswersItsAffectionQuestion) {
    Send(190, B(11) + I32(5000));
    ASSERT_NE(Mav_OKCancelForm(), nullptr);
    ASSERT_TRUE(Mav_OKCancelForm()->Visible);
    sent_.Drain();
    Send(190, B(15) + I32(5001) + I32(9) + B(3));
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_TRUE(sent_.Drain().empty());
    Send(190, B(15) + I32(5000) + I32(9) + B(3));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"对方结束爱的请求"});
    const std::vector<ByteString> got = sent_.Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], B({163, 10, 2}));  // the refusal
}

// Children: a birth ends the spouse's pregnancy mark when the own character carried none;
// counted items reach the child's bags; the list pop-up closes when the server says so.
TEST_F(StageHandlerWires, ChildNewsReachesTheDirectoryTheChildAndTheListPopup) {
    ScopedGlobal<PregnancyDates> pregnancy(OwnPregnancy(), PregnancyDates{});  // the spouse carried the child
    Tqo_Player* spouse = players_.GetPlayer(players_.IndexOrAdd(77));
    spouse->Titled = 1;
    OwnMarriage().SpouseId = 77;
    Send(191, B({61, 1}));
    EXPECT_EQ(spouse->Titled, 0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"恭喜你生了一个胖嘟嘟的儿子"});

    ItemTableScope items(900);
    items.Add(501, 0, "铁剑").MaxUses = 9;
    TMav_ChildManager children;
    ScopedGlobal<TMav_ChildManager*> childrenGlobal(ChildManager(), &children);
    Send(191, B({74, 0}) + U16(501) + U16(3));
    EXPECT_EQ(children.CountCarriedItem(501, 9), 3);

    ASSERT_NE(Mav_Form(), nullptr);
    Mav_Form()->SetBounds(200, 100, 240, 300);
    Mav_Form()->AddListLine("甲");
    Mav_Form()->ShowListPopup(1);
    ASSERT_TRUE(Mav_Form()->Shown);
    Send(191, B(96));
    EXPECT_FALSE(Mav_Form()->Shown);
}

// Server results that reach the own character's work, the recipe window and the bank.
TEST_F(StageHandlerWires, ResultsReachTheWorkTheRecipeWindowAndTheMedicineChest) {
    // A full bag during automatic field work lets the work go on; with no seed left it
    // stops.
    OwnStatus().AutoWorkKind = 1;
    Send(26, B(39));
    EXPECT_EQ(OwnStatus().AutoWorkKind, 0);

    NpcWindows().Open("life skills", "TRud_ComChooseForm2", {"", {0}, {}, {}});
    ASSERT_NE(ComChooseForm2(), nullptr);
    ComChooseForm2()->AutoMode = true;
    Send(26, B(41));
    EXPECT_FALSE(ComChooseForm2()->AutoMode);

    role_.AddToItemCounter(1001, 3);
    ASSERT_FALSE(role_.ItemCountersEmpty());
    Send(39, B(0) + U16(58099) + U16(0) + U16(1) + I32(500) + B(0));
    EXPECT_TRUE(role_.ItemCountersEmpty());
    EXPECT_EQ(role_.Money, 500u);
}

// A spot that runs out during automatic work hands over to the automatic work, which
// stops when the tool is no longer carried.
TEST_F(StageHandlerWires, AnExhaustedSpotEndsAutomaticWorkWithoutItsTool) {
    OwnStatus().AutoWorkKind = 2;
    OwnStatus().WorkState = 5;
    Send(101, B({1, 1}) + I32(0));
    EXPECT_EQ(OwnStatus().WorkState, 0);
    EXPECT_EQ(OwnStatus().AutoWorkKind, 0);
}

// A broken tool ends the work at the spot.
TEST_F(StageHandlerWires, ABrokenToolEndsTheWork) {
    ItemTableScope items(900);
    items.Add(45010, 0, "斧头");
    ASSERT_TRUE(role_.AppendItem(45010, 0, 1));
    OwnStatus().WorkState = 5;
    Send(105, U16(45010) + U16(0) + B({1, 0}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"斧头 坏掉了!"});
    EXPECT_EQ(OwnStatus().WorkState, 0);
    EXPECT_EQ(role_.Bag(1).Places[0].ItemId, 0);
}


// The organisation questions the server raises (173: 1 war, 2 help, 3 peace, 8 alliance)
// are answered, OK or Cancel in the question box, with code 137: the question's kind, 1 to
// accept or 2 to refuse, and the asking organisation's name.
TEST_F(StageHandlerWires, TheOrganisationQuestionsAnswerWithTheAskingOrganisationsName) {
    struct Case {
        uint8_t sub;
        const char* question;
        bool accept;
        uint8_t kind, answer;
    };
    const Case cases[] = {
        {1, "向我方宣战，是否接受？", true, 1, 1},
        {2, "向我方求援，是否接受？", false, 2, 2},
        {3, "向我方谈和，是否接受？", true, 3, 1},
        {8, "向我方要求结盟，是否接受？", false, 4, 2},
    };
    ASSERT_NE(OKCancelForm(), nullptr);
    const ByteString name = "青龙帮";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        sent_.Drain();
        Send(173, B(c.sub) + name);
        ASSERT_TRUE(OKCancelForm()->Visible);
        EXPECT_EQ(OKCancelForm()->QuestionText, name + c.question);
        EXPECT_TRUE(sent_.Drain().empty());
        c.accept ? OKCancelForm()->Ok() : OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({137, c.kind, c.answer}) + name});
    }
}

// The end of an alliance (173/9) names the other organisation and the own one; without the
// own organisation in the organisation table nothing is told.
TEST_F(StageHandlerWires, TheEndOfAnAllianceIsToldOnlyWithTheOwnOrganisationKnown) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), &men);
    men.OwnAvatarId = 9;
    men.AddMan(9);
    players_.GetPlayer(players_.IndexOrAdd(9))->OrgId = 12;
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsGlobal(OrgManager(), &orgs);
    Send(173, B(9) + "白虎帮");
    EXPECT_TRUE(notes_.notes.empty());
    orgs.FindOrAdd(12)->Name = "青龙帮";
    Send(173, B(9) + "白虎帮");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"白虎帮与青龙帮解除同盟"});
    EXPECT_TRUE(sent_.Drain().empty());
}

// A sparring invitation (169/33) is asked for 60 seconds in the countdown dialog, its
// second button at x 100; the answer goes out as 155/21 with the inviter and 1 or 2. On a
// map that refuses sparring, OK still answers 2. A team invitation (35) without a group
// asks with the inviter's name alone and answers as 155/24.
TEST_F(StageHandlerWires, ASparringInvitationIsAnsweredAndRefusedOnTheRefusingMaps) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    TMav_OKCancelForm* question = Mav_OKCancelForm();
    ASSERT_NE(question, nullptr);
    struct Row {
        uint8_t sub;
        int32_t map;
        bool accept;
        ByteString text;
        uint8_t kind, answer;
    };
    const Row rows[] = {
        {33, 100, true, "Ann邀请你单人切磋", 21, 1},
        {33, 100, false, "Ann邀请你单人切磋", 21, 2},
        {33, 2106, true, "Ann邀请你单人切磋", 21, 2},
        {33, 2807, true, "Ann邀请你单人切磋，需扣除一张生死帖", 21, 1},
        {35, 100, true, "Ann", 24, 1},
        {35, 6461, true, "Ann", 24, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int{row.sub} << " on " << row.map);
        scene.CurrentMapId = row.map;
        sent_.Drain();
        Send(169, B(row.sub) + I32(5000));
        ASSERT_TRUE(question->Visible);
        EXPECT_EQ(question->QuestionText, row.text);
        EXPECT_EQ(question->InitialSeconds, 60);
        ASSERT_NE(question->CancelButton, nullptr);
        EXPECT_EQ(question->CancelButton->Left, 100);
        EXPECT_TRUE(sent_.Drain().empty());
        row.accept ? question->Ok() : question->Cancel();
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({155, row.kind}) + I32(5000) + B(row.answer)});
    }
}

// Another player's invitation to create a joint art together (182/5) is asked with a
// 30-second countdown; OK fights the own self-challenge first (the fight request with no
// target, options 1, 1, 0, 9, 1, 3 and the place 11002) and accepts (150/6 with the
// inviter and 1); Cancel refuses (150/6 with 2) and cancels the creation (150/10).
TEST_F(StageHandlerWires, AJointArtInvitationIsAcceptedWithTheSelfChallengeOrRefused) {
    TMav_OKCancelForm* question = Mav_OKCancelForm();
    ASSERT_NE(question, nullptr);
    sent_.Drain();
    Send(182, B(5) + I32(5000) + B(2));
    ASSERT_TRUE(question->Visible);
    EXPECT_EQ(question->QuestionText, ByteString("Ann想要邀你共创合体技武功"));
    EXPECT_EQ(question->IntTag, 5000);
    EXPECT_EQ(question->InitialSeconds, 30);
    EXPECT_TRUE(sent_.Drain().empty());
    question->Ok();
    MenuHandler()->ProcessQueues();
    std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_GE(sent[0].size(), 19u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 48);
    EXPECT_EQ(sent[0].substr(1, 4), I32(0)) << "no target";
    EXPECT_EQ(sent[0].substr(5, 6), B({1, 1, 0, 9, 1, 3}));
    EXPECT_EQ(sent[0].substr(11, 4), I32(11002));
    EXPECT_EQ(sent[1], B({150, 6}) + I32(5000) + B(1));

    Send(182, B(5) + I32(5000) + B(2));
    ASSERT_TRUE(question->Visible);
    question->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({150, 6}) + I32(5000) + B(2), B({150, 10})}));
}

// Another organisation's merge question (173/11, with the merge switch of the role options
// on) is answered: no sends the refusal (79/6 with the asking leader's id); yes asks for
// the password, which goes out with the id (79/5); a cancelled password refuses too.
TEST_F(StageHandlerWires, TheMergeQuestionIsRefusedOrAcceptedWithThePassword) {
    Tqo_GameSet settings;
    settings.Options[73] = 1;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal(GameSet(), &settings);
    ASSERT_NE(OKCancelForm(), nullptr);
    const ByteString ask = B(11) + U16(30) + I32(5000) + "白虎帮";
    const ByteString refusal = B({79, 6}) + I32(5000);
    sent_.Drain();

    Send(173, ask);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText,
              "白虎帮组织(人数:30人)的帮主Ann询问你是否愿意合并组织?(合并后你的组织会消失!!!)");
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{refusal});

    Send(173, ask);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    ASSERT_NE(SharedTextPrompt(), nullptr);
    EXPECT_EQ(SharedTextPrompt()->CaptionText, "欲合并组织请输入密码");
    EXPECT_TRUE(sent_.Drain().empty());
    SharedTextPrompt()->Editor->SetText("pw123");
    SharedTextPrompt()->Confirm();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({79, 5}) + I32(5000) + "pw123"});

    Send(173, ask);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    ASSERT_NE(SharedTextPrompt(), nullptr);
    SharedTextPrompt()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{refusal});
}

// The server's points question (157/1) turns the points into a monthly fee on OK (127/2)
// and sends nothing on Cancel.
TEST_F(StageHandlerWires, ThePointsQuestionTurnsThePointsIntoAMonthlyFeeOnOk) {
    ASSERT_NE(OKCancelForm(), nullptr);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        sent_.Drain();
        Send(157, B(1));
        ASSERT_TRUE(OKCancelForm()->Visible);
        EXPECT_EQ(OKCancelForm()->QuestionText, "点数确定要转成月费吗？");
        ok ? OKCancelForm()->Ok() : OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(sent_.Drain(), ok ? std::vector<ByteString>{B({127, 2})} : std::vector<ByteString>{});
    }
}
}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// A cancelled trade takes its open completion question along: the question's OK button is
// pressed, which tells the server the answer. Without a trade only the note comes. An
// offered item's string may carry more than the item id and the variant.
TEST_F(StageHandlerWires, ACancelledTradeTakesItsCompletionQuestionAlong) {
    Send(35, B(0));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"交易取消"});
    EXPECT_TRUE(sent_.Drain().empty());

    Send(31, I32(5000) + I32(9));
    ASSERT_NE(PlayerTradeHandle(), nullptr);
    Send(32, B({1, 1}) + I32(5000) + B(1) + U16(6) + U16(22001) + U16(7) + U16(0) + B({1, 0}));
    EXPECT_EQ(PlayerTradeHandle()->PartnerOffer[0].ItemId, 22001);
    EXPECT_EQ(PlayerTradeHandle()->PartnerOffer[0].Variant, 7);
    Send(35, B(4));
    ASSERT_NE(OKCancelForm(), nullptr);
    ASSERT_TRUE(OKCancelForm()->Visible);
    ASSERT_EQ(MenuHandler()->ModalWindow, OKCancelForm());
    sent_.Clear();
    notes_.notes.clear();
    Send(35, B(0));
    EXPECT_EQ(PlayerTradeHandle(), nullptr);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"交易取消"});
    EXPECT_NE(MenuHandler()->ModalWindow, OKCancelForm());  // answered: no longer modal
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({28, 1, 2, 3})});
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The proposal asks in a window of its own, which keeps the proposer's id; a proposer
// missing from the directory leaves the question empty.
TEST_F(StageHandlerWires, TheProposalAsksOnlyAKnownPlayersQuestion) {
    for (const auto& [proposer, text] :
         {std::pair<int32_t, ByteString>{7777, ""},
          std::pair<int32_t, ByteString>{5000, "，你愿意和Ann白头偕老，不离不弃，携手共渡一辈子吗？"}}) {
        Send(174, B(5) + I32(proposer));
        ASSERT_NE(AskMarryWindow(), nullptr);
        EXPECT_EQ(AskMarryWindow()->ProposerId, proposer);
        EXPECT_EQ(AskMarryWindow()->QuestionText, text);
        // A second proposal while the window is open changes nothing.
        Send(174, B(5) + I32(proposer == 5000 ? 7777 : 5000));
        EXPECT_EQ(AskMarryWindow()->ProposerId, proposer);
        CloseAndFreeLater(AskMarryWindow());
        MenuHandler()->ProcessQueues();
    }
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The money bank's visit: the contents in money mode ask for the amount to take out in the
// shared prompt, the typed amount goes to the server, and the server's answer sets the
// money, notes the sum and ends the visit. Contents without a visit change nothing; an
// empty account ends the visit with its note.
TEST_F(StageHandlerWires, TheMoneyBankAsksTheAmountAndTheAnswerEndsTheVisit) {
    Send(40, I32(500));
    EXPECT_EQ(SharedTextPrompt(), nullptr);
    EXPECT_FALSE(NpcWindows().Exists("TVy_BankHandle"));

    NpcWindows().Open("scene", "TVy_BankHandle", {"SetMode", {0}, {}, {}});  // the bank NPC's service
    ASSERT_TRUE(NpcWindows().Exists("TVy_BankHandle"));
    Send(40, I32(500));
    ASSERT_NE(SharedTextPrompt(), nullptr);
    EXPECT_EQ(SharedTextPrompt()->CaptionText, ByteString("请输入金额 1..500"));
    SharedTextPrompt()->Editor->SetText("200");
    sent_.Clear();
    SharedTextPrompt()->PressOk();
    const std::vector<ByteString> out = sent_.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(out[0][0]), 33);
    EXPECT_EQ(out[0].substr(1, 5), B(1) + I32(200));

    role_.Money = 100;
    Send(38, B(1) + I32(200) + I32(300));
    EXPECT_EQ(notes_.notes.back(), ByteString("您已经成功提出200元"));
    EXPECT_EQ(role_.Money, 300u);
    EXPECT_FALSE(NpcWindows().Exists("TVy_BankHandle"));
    MenuHandler()->ProcessQueues();

    NpcWindows().Open("scene", "TVy_BankHandle", {"SetMode", {0}, {}, {}});
    Send(40, I32(0));
    EXPECT_EQ(notes_.notes.back(), ByteString("您在钱庄没有任何存款"));
    EXPECT_FALSE(NpcWindows().Exists("TVy_BankHandle"));
}

}  // namespace
}  // namespace qc::test
