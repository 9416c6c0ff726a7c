#include <gtest/gtest.h>

#include <algorithm>

#include <utility>
#include <vector>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "features/sects/mav_casino.h"
#include "features/sects/mav_casinomenu.h"
#include "support/sent_capture.h"
#include "ui/mav_memo.h"
#include "ui/qo_editor.h"
#include "features/sects/mav_myfactionform.h"
#include "features/sects/mav_textinputform.h"
#include "platform/vk.h"
#include "features/sects/text_prompt_service.h"
#include "net/qo_comm.h"
#include "support/bytes.h"
#include "support/fake_windows.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "support/note_recorder.h"
#include "ui/qo_cursor.h"
#include "windows/mav_drillwugon.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"
#include "scene/qo_scenectrl.h"

namespace qc {
namespace {

using test::B;

using SectsTestLog = test::NoteRecorder;

struct SectsFixture : ::testing::Test {
    SectsFixture() {
        client.Context().messageLog.Set(&log);
    }
    ~SectsFixture() override {
        if (CasinoMenu()) CasinoMenu()->CloseForm();
        if (SharedTextPrompt()) SharedTextPrompt()->Dismiss();
        if (MyFactionForm()) MyFactionForm()->Close();
        if (Casino()) Casino()->Dispose();
        handler.ProcessQueues();
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }

    test::TestClient client;
    SectsTestLog log;
    // The own values the commands read.
    struct OwnLinks : SectOwnValuesLinks {
        SectOwnValues values;
        SectOwnValues OwnValues() override { return values; }
    } ownLinks;
    SectOwnValues& own = ownLinks.values;
    ScopedLinks<SectOwnValuesLinks> ownScope{SectOwnValuesSlot(), ownLinks};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_FactionManager sects;
    ScopedGlobal<Tqo_FactionManager*> sectsGlobal{FactionManager(), &sects};
};

TEST(SharedPromptLayout, CaptionOffsetsAndPlaces) {
    EXPECT_EQ(TMav_TextInputForm::CaptionOffset(ByteString(20, 'a')), 18);
    EXPECT_EQ(TMav_TextInputForm::CaptionOffset(ByteString(10, 'a')), 58);
    EXPECT_EQ(TMav_TextInputForm::CaptionOffset(ByteString(40, 'a')), 18);
    EXPECT_EQ(PlaceNamesOf(5).size(), 75u);
    EXPECT_EQ(PlaceNamesOf(5)[0], ByteString("比武场"));
    // The mixed list holds every name of the five categories once ("光明顶" is in two).
    std::vector<ByteString> all;
    for (int32_t category = 0; category < 5; ++category)
        all.insert(all.end(), PlaceNamesOf(category).begin(), PlaceNamesOf(category).end());
    std::vector<ByteString> mixed = PlaceNamesOf(5);
    std::sort(all.begin(), all.end());
    std::sort(mixed.begin(), mixed.end());
    EXPECT_EQ(mixed, all);
    EXPECT_EQ(PlaceNamesOf(0).size(), 22u);
    EXPECT_EQ(PlaceNamesOf(4).size(), 15u);
    // The mixed order: runs of (category, first entry, last entry), counted from 1.
    const int runs[][3] = {{4, 1, 2},   {0, 1, 4},   {2, 1, 5},   {3, 1, 8},   {0, 5, 18},  {1, 1, 10}, {3, 9, 9},
                           {0, 19, 19}, {4, 3, 6},   {1, 11, 13}, {4, 7, 8},   {1, 14, 14}, {4, 9, 9},  {1, 15, 15},
                           {4, 10, 14}, {1, 16, 16}, {4, 15, 15}, {0, 20, 22}, {1, 17, 21}, {2, 6, 8}};
    std::vector<ByteString> ordered;
    for (const auto& run : runs)
        for (int i = run[1]; i <= run[2]; ++i) ordered.push_back(PlaceNamesOf(run[0])[static_cast<size_t>(i - 1)]);
    EXPECT_EQ(PlaceNamesOf(5), ordered);
}

TEST_F(SectsFixture, PromptOneAtATimeAnswersOnceAndIsGoneBeforeTheAnswer) {
    int answers = 0;
    bool goneDuringAnswer = false;
    ByteString got = "x";
    ASSERT_TRUE(OpenSharedTextPrompt(0, "name", [&](bool ok, const ByteString& text) {
        ++answers;
        goneDuringAnswer = SharedTextPrompt() == nullptr;
        EXPECT_TRUE(ok);
        got = text;
    }));
    EXPECT_FALSE(OpenSharedTextPrompt(2, "second", [&](bool, const ByteString&) { ++answers; }));
    EXPECT_EQ(handler.ModalWindow, SharedTextPrompt());
    TMav_TextInputForm* prompt = SharedTextPrompt();
    prompt->Confirm();
    prompt->Confirm();  // the same tick: no second answer
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(goneDuringAnswer);
    EXPECT_EQ(got, ByteString());  // OK with an empty editor answers true and empty
    handler.ProcessQueues();
    EXPECT_EQ(handler.ModalWindow, nullptr);
}

// Enter in the editor and a click on OK in the same tick answer once, with the typed text.
TEST_F(SectsFixture, EnterAndOkInOneTickAnswerOnce) {
    std::vector<ByteString> answers;
    ASSERT_TRUE(OpenSharedTextPrompt(0, "name", [&](bool ok, const ByteString& text) {
        if (ok) answers.push_back(text);
    }));
    TMav_TextInputForm* prompt = SharedTextPrompt();
    prompt->Editor->SetText("Ann");
    uint16_t enter = platform::VK_RETURN;
    prompt->Editor->KeyDown(enter, 0);
    EXPECT_EQ(SharedTextPrompt(), nullptr);
    prompt->OkButton->MouseDown(0, 0, 0);
    EXPECT_EQ(answers, std::vector<ByteString>{"Ann"});
    handler.ProcessQueues();
}

TEST_F(SectsFixture, AnotherModalWindowCancelsThePrompt) {
    int cancelled = 0;
    ASSERT_TRUE(OpenSharedTextPrompt(1, "gang", [&](bool ok, const ByteString& text) {
        if (!ok && text.empty()) ++cancelled;
    }));
    Tqo_Form other;
    handler.SetModal(true, &other);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(SharedTextPrompt(), nullptr);
    handler.SetModal(false, &other);
    handler.ProcessQueues();
}

TEST_F(SectsFixture, PlaceModeCategoryClickAndScrolling) {
    ASSERT_TRUE(OpenSharedTextPrompt(5, "place", [](bool, const ByteString&) {}));
    TMav_TextInputForm& p = *SharedTextPrompt();
    EXPECT_EQ(p.LookUpList.size(), 22u);
    p.MouseDown(0, 456 + 3, 256 + 3);  // "(不分类)"
    EXPECT_EQ(p.Category, 5);
    EXPECT_EQ(p.LookUpList.size(), 75u);
    EXPECT_EQ(p.Editor->Text, ByteString("比武场"));
    EXPECT_EQ(p.Pop->VisibleLines, 8);
    // 20 lines: the top line runs 0..12, the thumb follows.
    p.Pop->SetLineCount(20);
    for (int i = 0; i < 20; ++i) p.Pop->ScrollDown();
    EXPECT_EQ(p.Pop->TopLine, 12);
    EXPECT_EQ(p.Pop->Thumb->Top, 168);
    p.Pop->Thumb->Top = 94;
    p.Pop->ThumbMoved();
    EXPECT_EQ(p.Pop->TopLine, 6);
    p.Pop->SetLineCount(5);
    p.Pop->TopLine = 0;
    p.Pop->ScrollDown();
    EXPECT_EQ(p.Pop->TopLine, 0);
    p.Pop->PlaceThumb();
    EXPECT_EQ(p.Pop->Thumb->Top, 20);
}

TEST(NumericEditor, DigitsOnlyAndSaturated) {
    Tqo_Form parent;
    auto* e = new TMav_Editor(&parent);
    e->SetMaxLength(30);
    for (uint8_t c : {'a', '1', 'b', '2'}) e->InputChar(c);
    EXPECT_EQ(e->Text, ByteString("12"));
    EXPECT_EQ(e->Value, 12);
    for (int i = 0; i < 15; ++i) e->InputChar('9');
    EXPECT_EQ(e->Value, 2147483647);
    e->Clear();
    e->RecomputeValue();
    EXPECT_EQ(e->Value, 0);
}

TEST(SectStatus, BlockAndMergeJudgement) {
    ByteString block(104, '\0');
    block[40] = 2;
    block[41] = 'a';
    block[42] = 'b';
    block[65] = 10;
    block[96] = 5;
    block[100] = 1;
    SectStatusBlock s;
    ASSERT_TRUE(ReadSectStatus(block, s));
    EXPECT_EQ(s.sectName, ByteString("ab"));
    EXPECT_EQ(s.members, 10);
    EXPECT_EQ(s.mergeVotes, 5);
    EXPECT_EQ(s.mergeState, 1);
    EXPECT_FALSE(ReadSectStatus(block.substr(0, 103), s));
    EXPECT_TRUE(MergeVotesReachHalf(5, 10));
    EXPECT_FALSE(MergeVotesReachHalf(4, 9));
    EXPECT_TRUE(MergeVotesReachHalf(5, 9));
    EXPECT_FALSE(MergeVotesReachHalf(0, 0));  // no members: never
}

TEST(SectFounding, ChecksInTheirOrder) {
    SectOwnValues v;
    v.onlineUnits = 500 * 48;  // 500 hours of 75-second units
    v.fame = v.worldExperience = 3000;
    v.combatExperience = 8000000;
    v.innerArt = v.dodgeArt = v.parryArt = 80;
    v.selfMadeArts = 1;
    v.money = 5000000;
    v.apprentices = 10;
    v.apprenticeSupport = 150;
    EXPECT_EQ(TMav_MyFactionForm::FoundingRefusal(v, 0), ByteString());
    struct Case {
        void (*change)(SectOwnValues&, uint8_t&);
        const char* note;
    } cases[] = {
        {[](SectOwnValues&, uint8_t& founded) { founded = 1; }, "你已经开创过门派了喔"},
        {[](SectOwnValues& o, uint8_t&) { o.onlineUnits = 500 * 48 - 1; }, "你在线时间还不够喔！"},
        {[](SectOwnValues& o, uint8_t&) { o.sect = 120; }, "你已经有门派或师承了！"},
        {[](SectOwnValues& o, uint8_t&) { o.fame = 2999; }, "名声不足"},
        {[](SectOwnValues& o, uint8_t&) { o.combatExperience = 7999999; }, "实战经验不足"},
        {[](SectOwnValues& o, uint8_t&) { o.parryArt = 79; }, "拆招卸力等级不足"},
        {[](SectOwnValues& o, uint8_t&) { o.selfMadeArts = 0; }, "创立门派至少需自创一套武功"},
        {[](SectOwnValues& o, uint8_t&) { o.money = 4999999; }, "门派设立金需500万"},
        {[](SectOwnValues& o, uint8_t&) { o.apprentices = 9; }, "徒弟人数不足"},
        {[](SectOwnValues& o, uint8_t&) { o.apprenticeSupport = 149; }, "徒弟支持度不足"},
    };
    for (const auto& c : cases) {
        SectOwnValues o = v;
        uint8_t founded = 0;
        c.change(o, founded);
        EXPECT_EQ(TMav_MyFactionForm::FoundingRefusal(o, founded), ByteString(c.note));
    }
}

TEST_F(SectsFixture, CommandChecksAndTheirMessages) {
    own.id = 500;
    own.sect = 120;
    own.money = 1000;
    sects.FindOrAdd(120)->RankPlaces = {0, 0, 500, 0, 0, 0, 0, 0};  // grade 2
    OpenSectCommandWindow();
    ASSERT_NE(MyFactionForm(), nullptr);
    MyFactionForm()->RunCommand(102);  // not the head
    MyFactionForm()->RunCommand(201);  // rank 2 may not give titles
    own.mapId = 98;
    MyFactionForm()->RunCommand(301);
    own.mapId = 1;
    sects.Trainee = 1;
    MyFactionForm()->RunCommand(305);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"你不是掌门人", "无权使用此指令", "在狱中无法执行指令",
                                                   "见习生无法使用此指令"}));
    sects.Trainee = 0;
    MyFactionForm()->RunCommand(301);  // status: stays open
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({161, 9})});
    // The merge judgement on the status reply in merge mode.
    MyFactionForm()->MergeMode = true;
    ByteString block(104, '\0');
    block[65] = 4;
    block[96] = 2;
    block[100] = 1;
    client.Context().Messages().Dispatch(client.Context(), 191, ByteString(1, '\x07') + block);
    EXPECT_EQ(Sent().back(), B({158, 61}));
    EXPECT_EQ(log.notes.back(), ByteString("并派审核中..."));
    handler.ProcessQueues();
    EXPECT_EQ(MyFactionForm(), nullptr);
}

// The founding request waits in the countdown box; whatever ends the wait (its cancel, or
// its answer when the countdown runs out) withdraws the request (161/33).
TEST_F(SectsFixture, TheFoundingWaitWithdrawsTheRequestWhateverItsAnswer) {
    own.onlineUnits = 500 * 48;
    own.fame = own.worldExperience = 3000;
    own.combatExperience = 8000000;
    own.innerArt = own.dodgeArt = own.parryArt = 80;
    own.selfMadeArts = 1;
    own.money = 5000000;
    own.apprentices = 10;
    own.apprenticeSupport = 150;
    TMav_OKCancelForm box;
    ScopedGlobal<TMav_OKCancelForm*> boxGlobal{Mav_OKCancelForm(), &box};
    for (const bool ok : {false, true}) {
        OpenSectCommandWindow();
        ASSERT_NE(MyFactionForm(), nullptr);
        MyFactionForm()->RunCommand(101);
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({161, 31})}) << ok;
        // The wait shows its seconds and neither button.
        EXPECT_TRUE(box.ShowSeconds);
        EXPECT_FALSE(box.OkButton->Visible);
        EXPECT_FALSE(box.CancelButton->Visible);
        capture.Clear();
        if (ok) box.Ok();
        else box.Cancel();
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({161, 33})}) << ok;
        capture.Clear();
        handler.ProcessQueues();
    }
}

TEST_F(SectsFixture, NominationWithAPromptOpenKeepsTheWindow) {
    own.id = 500;
    own.sect = 120;
    sects.FindOrAdd(120);
    OpenSectCommandWindow();
    ASSERT_NE(MyFactionForm(), nullptr);
    ASSERT_TRUE(OpenSharedTextPrompt(0, "busy", [](bool, const ByteString&) {}));
    MyFactionForm()->RunCommand(306);
    handler.ProcessQueues();
    ASSERT_NE(MyFactionForm(), nullptr);
    EXPECT_TRUE(MyFactionForm()->Visible);
}

TEST_F(SectsFixture, ANomineeMustBeListedAndOfTheOwnSect) {
    own.id = 500;
    own.sect = 120;
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    players.GetPlayer(players.IndexOrAdd(7))->SetName("Ann");
    players.GetPlayer(players.IndexOrAdd(7))->FactionId = 120;
    players.GetPlayer(players.IndexOrAdd(8))->SetName("Bob");
    players.GetPlayer(players.IndexOrAdd(8))->FactionId = 121;
    for (const char* name : {"Zed", "Bob", "Ann"}) {
        OpenSectCommandWindow();
        ASSERT_NE(MyFactionForm(), nullptr);
        MyFactionForm()->OnNomineeAnswer(true, name);
        handler.ProcessQueues();
        EXPECT_EQ(MyFactionForm(), nullptr);
    }
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"此人不在线上", "此人非本门派"}));
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({161, 27, 7, 0, 0, 0})}));
}

TEST_F(SectsFixture, DonationAnswers) {
    own.id = 500;
    own.sect = 120;
    own.money = 1000;
    struct Case {
        bool ok;
        int32_t amount;
        std::vector<ByteString> sent;
    } cases[] = {{true, 1000, {B({161, 16, 0xE8, 3, 0, 0})}}, {true, 1001, {}}, {true, 0, {}}, {false, 5, {}}};
    for (const auto& c : cases) {
        capture.Clear();
        OpenSectCommandWindow();
        ASSERT_NE(MyFactionForm(), nullptr);
        MyFactionForm()->OnDonateAnswer(c.ok, c.amount);
        EXPECT_EQ(Sent(), c.sent);
        handler.ProcessQueues();
        EXPECT_EQ(MyFactionForm(), nullptr);
    }
}

TEST_F(SectsFixture, LobbyTablesSeatsAndStart) {
    auto handle = [](const ByteString& payload) {
        PayloadReader r(payload);
        HandleTableGameMessage(r);
    };
    handle(B({32}));
    ASSERT_NE(Casino(), nullptr);
    Casino()->GameKind = 5;  // as the chooser would have left it
    // Table 2 of kind 5, chip kind 1, stake level 2, description "ab", seats 0.
    handle(B({32, 2, 2, 30, 1, 2, 2, 'a', 'b', 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Casino()->Tables[2].Text, ByteString("底  10000 - 台  2000  ab"));
    EXPECT_EQ(Casino()->Tables[2].SeatCount, 4);
    EXPECT_EQ(Casino()->Slots[2].Ids[2], 7);
    // The same player twice fills one seat.
    handle(B({37, 5, 2, 9, 0, 0, 0}));
    handle(B({37, 5, 2, 9, 0, 0, 0}));
    EXPECT_EQ(Casino()->Tables[2].SeatIds[3], 9);
    EXPECT_EQ(Casino()->Tables[2].SeatIds[4], 0);
    // Another kind's message is ignored.
    handle(B({37, 4, 2, 11, 0, 0, 0}));
    EXPECT_EQ(Casino()->Tables[2].SeatIds[4], 0);
    // A start for a table the player did not join is ignored; the joined one starts.
    handle(B({39, 5, 2}));
    EXPECT_NE(Casino(), nullptr);
    Casino()->JoinedTable = 2;
    handle(B({39, 5, 2}));
    handler.ProcessQueues();
    EXPECT_EQ(Casino(), nullptr);
}

// A player leaving a table ends the running mahjong game he plays in, with or without the
// lobby window; the own character's leaving and a stranger's do not.
TEST_F(SectsFixture, ALeavingOpponentEndsTheRunningTableGame) {
    struct LeaveOwn final : OwnCharacterService {
        void ApplyEnterInfo(const ByteString&) override {}
        void LoadOwnRole(const ByteString&) override {}
        int32_t MapId() override { return 1300; }
        int32_t OwnId() override { return 7; }
    } ownCharacter;
    client.Context().ownCharacter.Set(&ownCharacter);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    // A mahjong game runs (the table games' host keeps the scene in mini-game mode 3).
    scene.SceneMode = 3;
    scene.SmallGameKind = 32;
    scene.TablePlayers = {7, 9};
    auto leave = [](int id) {
        const ByteString payload = B({38, 3, 2, id, 0, 0, 0});
        PayloadReader r(payload);
        HandleTableGameMessage(r);
    };
    ASSERT_EQ(Casino(), nullptr);
    leave(9);   // a mini-game that is no table game
    scene.SmallGameKind = 38;
    leave(11);  // not at this table
    leave(7);   // the own character
    EXPECT_TRUE(log.notes.empty());
    leave(9);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"对方已离开此局"});
    log.notes.clear();
    scene.SceneMode = 1;  // no mini-game runs
    leave(9);
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(SectsFixture, LobbyRequestsKeepThePasswordToTheMessage) {
    const ByteString first = B({32});
    PayloadReader r(first);
    HandleTableGameMessage(r);
    ASSERT_NE(Casino(), nullptr);
    Casino()->GameKind = 1;
    Casino()->OwnTable = 3;
    Casino()->TableAccess = 2;
    Casino()->Password = "pw";
    Casino()->MoveTimeSetting = 5;
    Casino()->Description = "hi";
    Casino()->SendTableSettings();
    Casino()->TableAccess = 1;
    Casino()->SendTableSettings();
    Casino()->SendStart();
    Casino()->SendCloseTable();
    Casino()->SendPage(0);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\x98\x19\x01\x03pw    \x05hi", 13),
                                                ByteString("\x98\x19\x01\x03      \x05hi", 13), B({152, 27, 1, 3}),
                                                B({152, 28, 1, 3}), B({152, 22, 1, 0})}));
    EXPECT_FALSE(Casino()->Idle);
}


// The own character as the lobby sees it: only its id.
struct LobbyOwnCharacter final : OwnCharacterService {
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t OwnId() override { return 4321; }
};

// The command panel's pending game kind and the whisper partner, as the lobby reaches them.
struct LobbyWindows final : test::FakeWindows {
    uint8_t pendingKind = 0;
    std::vector<int32_t> partners;
    uint8_t TakePendingGameKind() override { return std::exchange(pendingKind, uint8_t{0}); }
    void SetPendingGameKind(uint8_t kind) override { pendingKind = kind; }
    void SetWhisperPartner(int32_t id) override { partners.push_back(id); }
};

// A lobby of one game kind, opened as the first table list opens it, the own id 4321.
struct LobbyFixture : SectsFixture {
    LobbyFixture() {
        client.Context().ownCharacter.Set(&ownCharacter);
        client.Context().windows.Set(&windows);
    }
    ~LobbyFixture() override { client.Context().windows.Set(nullptr); }
    void SetPendingGameKind(uint8_t kind) { windows.SetPendingGameKind(kind); }
    uint8_t TakePendingGameKind() { return windows.TakePendingGameKind(); }
    void OpenLobby(uint8_t kind) {
        SetPendingGameKind(kind);
        Handle(B({32}));
        ASSERT_NE(Casino(), nullptr);
        ASSERT_EQ(Casino()->GameKind, kind);
        capture.Clear();
    }
    static void Handle(const ByteString& payload) {
        PayloadReader r(payload);
        HandleTableGameMessage(r);
    }
    // Clicks the shown line `i` of the open step (the lists' and kind 2's rectangles).
    static void ClickLine(int32_t i) {
        ASSERT_NE(CasinoMenu(), nullptr);
        TMav_CasinoMenu& m = *CasinoMenu();
        if (m.MenuKind == 2) m.MouseDown(0, m.Left + 100, m.Top + 70 + 35 * i);
        else m.MouseDown(0, m.Left + 150, m.Top + 95 + 25 * i);
    }
    // Types into the open step's input and presses OK.
    static void Enter(const ByteString& text) {
        ASSERT_NE(CasinoMenu(), nullptr);
        TMav_CasinoMenu& m = *CasinoMenu();
        if (m.DescriptionMemo)
            for (char c : text) m.DescriptionMemo->InputChar(static_cast<uint8_t>(c));
        if (m.PasswordEditor) m.PasswordEditor->SetText(text);
        if (m.NumberEditor) {
            m.NumberEditor->Clear();
            for (char c : text) m.NumberEditor->InputChar(static_cast<uint8_t>(c));
        }
        m.Confirm();
    }
    static uint8_t Step() { return CasinoMenu() ? CasinoMenu()->MenuKind : 0; }

    LobbyOwnCharacter ownCharacter;
    LobbyWindows windows;
};

TEST_F(LobbyFixture, ChooserLinesRequestTheirGameKinds) {
    // The five lines are kinds 1, 2, 4, 5 and 6: the third asks for five in a row.
    for (const auto& [line, kind] : std::vector<std::pair<int32_t, uint8_t>>{{0, 1}, {2, 4}, {4, 6}}) {
        capture.Clear();
        OpenCasinoMenu(1);
        ClickLine(line);
        EXPECT_EQ(CasinoMenu(), nullptr);
        EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 22, kind, 1})}) << line;
        EXPECT_EQ(TakePendingGameKind(), kind);
        handler.ProcessQueues();
    }
    // Without a lobby no wizard step opens.
    OpenCasinoMenu(2);
    EXPECT_EQ(CasinoMenu(), nullptr);
}

TEST_F(LobbyFixture, WizardStepsAndTheirMessagesByGameKind) {
    struct Case {
        uint8_t kind;
        int32_t access;  // line 0 public, 1 private
        std::vector<ByteString> inputs;  // for the input steps in order
        int32_t stakeLine;
        std::vector<uint8_t> steps;
        std::vector<ByteString> sent;
    };
    const ByteString set1 = ByteString("\x98\x19\x01\x03pw    \x05hi", 13);
    const std::vector<Case> cases = {
        // A private Go table: password, description, chip kind, amount 1000, 5 minutes.
        {1, 1, {"pw", "hi", "1000", "5"}, -1, {2, 3, 4, 9, 13, 5},
         {B({152, 193, 1, 3, 1, 0xE8, 0x03, 0, 0}), set1}},
        // A public chess-mahjong table: stake level 2, 8 seconds.
        {5, 0, {"hi", "8"}, 1, {2, 4, 9, 11, 10},
         {B({152, 182, 3, 2, 1}), B({152, 193, 5, 3, 1, 2, 0, 0, 0}), ByteString("\x98\x19\x05\x03      \x08hi", 13)}},
        // A public card-game table: stake level 4, 15 seconds; no amount message.
        {6, 0, {"hi", "15"}, 3, {2, 4, 9, 11, 12},
         {B({152, 188, 3, 4, 1}), ByteString("\x98\x19\x06\x03      \x0Fhi", 13)}},
        // Mahjong goes from the description straight to its seconds.
        {3, 0, {"hi", "30"}, -1, {2, 4, 7},
         {B({152, 193, 3, 3, 0, 0, 0, 0, 0}), ByteString("\x98\x19\x03\x03      \x1Ehi", 13)}},
    };
    for (const Case& c : cases) {
        OpenLobby(c.kind);
        Casino()->OwnTable = 3;
        std::vector<uint8_t> steps;
        size_t input = 0;
        OpenCasinoMenu(2);
        while (CasinoMenu()) {
            steps.push_back(Step());
            switch (Step()) {
                case 2: ClickLine(c.access); break;
                case 9: ClickLine(0); break;
                case 11: ClickLine(c.stakeLine); break;
                default: ASSERT_LT(input, c.inputs.size()); Enter(c.inputs[input++]); break;
            }
            if (steps.size() > 8) break;
        }
        EXPECT_EQ(steps, c.steps) << int(c.kind);
        EXPECT_EQ(Sent(), c.sent) << int(c.kind);
        EXPECT_TRUE(Casino()->Configured);
        EXPECT_FALSE(Casino()->Idle);
        Casino()->Dispose();
        handler.ProcessQueues();
    }
}

TEST_F(LobbyFixture, WizardInputsOutOfRangeOrBlankStay) {
    OpenLobby(1);
    Casino()->OwnTable = 2;
    struct Case {
        uint8_t step;
        ByteString text;
        bool accepted;
    };
    const std::vector<Case> cases = {{5, "0", false}, {5, "16", false}, {5, "15", true}, {5, "  ", false},
                                     {13, "6000001", false}, {13, "6000000", true}, {3, "   ", false}};
    for (const Case& c : cases) {
        Casino()->ChipKind = 1;
        OpenCasinoMenu(c.step);
        Enter(c.text);
        const bool closed = CasinoMenu() == nullptr || Step() != c.step;
        EXPECT_EQ(closed, c.accepted) << int(c.step) << " " << c.text;
        if (!c.accepted && c.step != 3 && c.text != "  ") {
            EXPECT_TRUE(CasinoMenu()->NumberEditor->Text.empty());
        }
        if (CasinoMenu()) CasinoMenu()->CloseForm();
        handler.ProcessQueues();
    }
    // A description of blanks; the second chip kind is refused and the step stays.
    OpenCasinoMenu(4);
    Enter("   ");
    EXPECT_EQ(Casino()->Description, ByteString("桌长无讯息留言"));
    EXPECT_EQ(Step(), 9);
    ClickLine(1);
    EXPECT_EQ(Step(), 9);
    EXPECT_EQ(log.notes.back(), ByteString("此功能尚未开放"));
    // Cancel deselects the table.
    CasinoMenu()->CloseForm();
    OpenCasinoMenu(5);
    CasinoMenu()->Cancel();
    EXPECT_EQ(Casino()->OwnTable, 0);
}

TEST_F(LobbyFixture, WindowPagesTablesAndClosing) {
    OpenLobby(2);
    EXPECT_EQ(Casino()->Left, 263);
    // Two pages: previous does nothing on page 1, next nothing on page 2.
    Casino()->PreviousPage();
    Casino()->NextPage();
    Casino()->NextPage();
    EXPECT_EQ(Casino()->Page, 2);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 22, 2, 2})});
    Casino()->PreviousPage();
    capture.Clear();
    // Table 2 open to everyone with player 7 in seat 1; table 1 free.
    Handle(B({32, 2, 2, 10, 1, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
    const int32_t cell2x = Casino()->Left + 44 + 117 + 10, cellY = Casino()->Top + 60;
    // While a request is pending the tables do not react.
    Casino()->Idle = false;
    Casino()->MouseDown(0, cell2x, cellY);
    EXPECT_EQ(Casino()->OwnTable, 0);
    Casino()->Idle = true;
    Casino()->MouseDown(0, cell2x, cellY);
    EXPECT_EQ(Casino()->OwnTable, 2);
    EXPECT_TRUE(Casino()->Joinable);
    // The seat rows under the tables name the whisper partner (seat 1: player 7).
    Casino()->MouseDown(0, Casino()->Left + 100, Casino()->Top + 355);
    EXPECT_EQ(windows.partners, std::vector<int32_t>{7});
    Casino()->Join();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 26, 2, 2})});
    EXPECT_EQ(Casino()->JoinedTable, 2);
    EXPECT_FALSE(Casino()->Idle);
    // A free table before any configuration opens the wizard at its first step.
    Casino()->Idle = true;
    Casino()->MouseDown(0, Casino()->Left + 50, cellY);
    EXPECT_EQ(Casino()->OwnTable, 1);
    EXPECT_EQ(Step(), 2);
    CasinoMenu()->CloseForm();
    handler.ProcessQueues();
    // The owner of a table closing the lobby sends only the table's close.
    Handle(B({35, 1, 2, 1, 2, 5, 1, 0xE8, 3, 0, 0, 0, 0xE1, 0x10, 0, 0}));
    EXPECT_EQ(Casino()->OwnTable, 1);
    EXPECT_EQ(Casino()->JoinedTable, 1);
    capture.Clear();
    Casino()->CloseForm();
    EXPECT_EQ(Casino(), nullptr);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 28, 2, 1})});
}

// A table's new owner that the player directory does not know takes seat 1 without a
// name or figure, even where a known owner sat before.
TEST_F(LobbyFixture, AnUnknownOwnerLeavesTheSeatUnnamed) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    Tqo_Player& ann = *players.GetPlayer(players.AddPlayer(31));
    ann.SetName("Ann");
    ann.BaseFigure = 12;  // a merchant figure: drawn as code 2
    OpenLobby(1);
    // 35: the result byte, then kind 1, table 1, state 2, move time 10, chip kind 1, the
    // amount, no description, the owner.
    Handle(B({35, 1, 1, 1, 2, 10, 1, 0, 0, 0, 0, 0, 31, 0, 0, 0}));
    const CasinoSlot& slot = Casino()->Slots[1];
    EXPECT_EQ(slot.Names[1], ByteString("Ann"));
    EXPECT_EQ(slot.Figures[1], 2);
    EXPECT_EQ(Casino()->Tables[1].OwnerName, ByteString("Ann"));
    Handle(B({35, 1, 1, 1, 2, 10, 1, 0, 0, 0, 0, 0, 77, 0, 0, 0}));
    EXPECT_EQ(slot.Ids[1], 77);
    EXPECT_TRUE(slot.Names[1].empty());
    EXPECT_EQ(slot.Figures[1], 0);
    EXPECT_EQ(slot.Blinks[1].Delay, 0);
    EXPECT_EQ(Casino()->Tables[1].OwnerName, ByteString("Ann")) << "the record keeps its last known name";
}

TEST_F(LobbyFixture, ClosingGivesTheInterruptedCursorBack) {
    Tqo_Cursor cursor;
    std::vector<int32_t> shown;
    cursor.OnScreenCursor = [&shown](int32_t n) { shown.push_back(n); };
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    TMav_DrillWugon practice;
    practice.Visible = true;
    ScopedGlobal<TMav_DrillWugon*> drill{Mav_DrillWugon(), &practice};
    // Drilling with the practice window shown: the drilling cursor in action mode.
    OpenLobby(2);
    cursor.AutomationKind = 1;
    Casino()->CloseForm();
    EXPECT_EQ(cursor.CursorNumber, 45);
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_EQ(cursor.AutomationKind, 0);
    // Other work under cursor 88, and under sub-mode 2.
    struct Case {
        uint8_t subMode;
        int32_t expected;
    };
    for (const Case c : {Case{0, 88}, Case{2, 65}}) {
        OpenLobby(2);
        shown.clear();
        cursor.CursorNumber = 88;
        cursor.CursorKind = c.subMode;
        cursor.AutomationKind = 3;
        Casino()->CloseForm();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.expected);
        EXPECT_EQ(cursor.AutomationKind, 0);
    }
}

}  // namespace
}  // namespace qc
