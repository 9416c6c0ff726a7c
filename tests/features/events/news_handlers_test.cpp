// The feature news of the server as the events group shows it: organisation war and
// alliance (173), the bounty licence (116) and the word lottery (164-166), fireworks and
// firework shows (177), begging and alms (178), weddings, divorce and the introducer
// (174). Each message is dispatched through the registry as the server sends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_set.h"
#include "core/services/question_service.h"
#include "base/globals.h"
#include "event_fixture.h"
#include "features/events/fireworks_begging.h"
#include "features/events/gm_views.h"
#include "features/events/lottery_licence.h"
#include "features/events/organisation_war.h"
#include "features/events/partners_pills.h"
#include "features/events/wedding.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_firework_link.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/peer_process.h"
#include "windows/command_panel_fields.h"
#include "windows/commands_org.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"

namespace qc::test {
namespace {

// Each test sends server payloads through the registered handlers and compares the notes, chat
// lines, replies and changed state with what is expected. Questions and fireworks go to recorders
// instead of windows and the scene: a question's callback is kept, so the test itself decides when
// and how it is answered. Much of the state is global (organisation war, partners, marriage,
// command panel), so the NewsTest constructor resets it before a test starts. Where a reply's
// bytes matter to the server, the peer tool decodes them as a second check.
constexpr int32_t kNewsOwn = 4321;
// The expected JSON of the partner answer spells this id out as 20, so the two must change
// together.
constexpr int32_t kAnn = 20;

// Records each question without answering it. The entries of asked and answers share an index, so
// answers[1] replies to the question in asked[1].
struct NewsQuestions final : QuestionService {
    std::vector<std::pair<int32_t, ByteString>> asked;
    std::vector<Answer> answers;
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back({tag, text});
        answers.push_back(std::move(onAnswer));
        // True tells the handler that the question was put, although no window exists.
        return true;
    }
};

// The firework link as the events subsystem will give it: every text firework is made.
struct CountingFireworks final : FireworkLink {
    std::vector<int32_t> bursts;  // the count of each launch
    // Slot numbers in the order of creation, which lets a test see both the numbering and where it
    // stops.
    std::vector<int32_t> slots;
    std::vector<int32_t> sizes;  // the size of each text firework
    void LaunchFireworks(int32_t, int32_t, int32_t count, int32_t) override { bursts.push_back(count); }
    bool CreateTextFirework(int32_t slot, int32_t, int32_t, const ByteString&, int32_t, int32_t size) override {
        slots.push_back(slot);
        sizes.push_back(size);
        return true;
    }
};

// Holds the services and tables that the news handlers reach through globals. Both characters are
// entered in the player directory, because many notes are written only when the names behind the
// ids are known.
class NewsTest : public EventTest {
protected:
    NewsTest() {
        // Handlers must be registered before the first Send, as the messages are dispatched
        // through this registry.
        RegisterOrganisationWarHandlers(context.Messages());
        RegisterLotteryLicenceHandlers(context.Messages());
        RegisterFireworksBeggingHandlers(context.Messages());
        RegisterWeddingHandlers(context.Messages());
        RegisterPartnerPillHandlers(context.Messages());
        RegisterGmViewHandlers(context.Messages());
        Partners() = PartnerState{};
        context.questions.Set(&questions);
        role.SetCharacterId(kNewsOwn);
        MakeOwn(kNewsOwn, 1, 400, 300);
        Name(kNewsOwn, "Me");
        Name(kAnn, "Ann");
        OrganisationWar() = OrganisationWarState{};
        CommandPanel().WeddingBooked = 0;
        OwnMarriage() = OwnMarriageState{};
        SetSceneFireworks(&fireworks);
        // The three items that the messages hand out: the licence, the lottery ticket and the bun.
        items.Add(40147, 20, "执照");
        items.Add(40322, 20, "字花");
        items.Add(28601, 20, "馒头");
    }
    // The scene link is a global pointer to a member of this fixture, so it is cleared before that
    // member is destroyed.
    ~NewsTest() override { SetSceneFireworks(nullptr); }
    // Enters the player in the directory if the id is new, then names it. This places nobody on a
    // map; a test that needs that calls MakeMan.
    Tqo_Player& Name(int32_t id, const char* name) {
        Tqo_Player& p = *players->GetPlayer(players->IndexOrAdd(id));
        p.SetName(name);
        return p;
    }
    const std::vector<ByteString>& Notes() const { return log.notes; }

    ItemTableScope items{29600};
    NewsQuestions questions;
    CountingFireworks fireworks;
    Tqo_OrgManager gangs;
    // Each scope is declared after the object it points to, so it is destroyed first and the
    // global does not outlive its target.
    ScopedGlobal<Tqo_OrgManager*> gangScope{OrgManager(), &gangs};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
};

// ---- organisation war and alliance (173) ------------------------------------------

TEST_F(NewsTest, OrganisationProposalsAskAndAnswersNote) {
    struct Case {
        ByteString payload;
        bool own;  // the own organisation's proposal waits for this answer
        const char* note;
    };
    // The first byte selects the matter: 4 war, 5 help, 6 peace, 7 alliance. The second is the
    // answer, where 1 accepts and both 0 and 2 refuse. The last two cases send identical bytes,
    // and only the request mark decides which side the note names as accepting.
    const Case cases[] = {
        {B(4) + B(1) + "Wolves", false, "我方接受Wolves宣战"},
        {B(4) + B(0) + "Wolves", false, "我方不接受Wolves宣战"},
        {B(5) + B(1) + "Wolves", true, "Wolves接受我方求援"},
        {B(6) + B(2) + "Wolves", true, "Wolves不接受我方谈和"},
        {B(7) + B(1) + "Wolves", true, "Wolves接受和我方结盟"},
        {B(7) + B(1) + "Wolves", false, "我方接受Wolves结盟"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        log.notes.clear();
        // Mark 1 means that an own proposal is waiting. The answer moves it to 2, while a mark of
        // 0 stays 0.
        OrgCommands().RequestMark = c.own ? 1 : 0;
        Send(173, c.payload);
        EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
        EXPECT_EQ(OrgCommands().RequestMark, c.own ? 2 : 0);
    }
    // The questions, and the answer carrying the tag and the kept name.
    Send(173, B(1) + "Wolves");
    Send(173, B(8) + "Bears");
    ASSERT_EQ(questions.asked.size(), 2u);
    EXPECT_EQ(questions.asked[0], (std::pair<int32_t, ByteString>{1, "Wolves向我方宣战，是否接受？"}));
    EXPECT_EQ(questions.asked[1], (std::pair<int32_t, ByteString>{4, "Bears向我方要求结盟，是否接受？"}));
    // Answers the alliance question: false travels as 2, behind tag 4 and in front of the name.
    // The tag differs from the message's own number, as 8 arrived and 4 goes back.
    questions.answers[1](false, 4);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B(137) + B(4) + B(2) + "Bears"});
    // A tag outside 1-4 sends nothing; an answer without its answer byte is dropped.
    AnswerOrganisationQuestion(5, true);
    EXPECT_EQ(Sent().size(), 1u);
    const uint64_t dropped = Dropped();
    Send(173, B(5));
    EXPECT_EQ(Dropped(), dropped + 1);
}

// Each round supplies one more missing condition, first the character's organisation id and then
// its directory entry, so the note can appear only in the third.
TEST_F(NewsTest, AnAllianceEndsOnlyWithTheOwnOrganisationKnown) {
    Send(173, B(9) + "Wolves");
    EXPECT_TRUE(Notes().empty()) << "the own character has no organisation";
    players->Find(kNewsOwn)->OrgId = 12;
    Send(173, B(9) + "Wolves");
    EXPECT_TRUE(Notes().empty()) << "the directory does not hold it";
    gangs.AddGang(12);
    gangs.Find(12)->Name = "Tigers";
    Send(173, B(9) + "Wolves");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"Wolves与Tigers解除同盟"});
}

// ---- bounty licence and word lottery (116, 164-166) -------------------------------

TEST_F(NewsTest, TheLicenceResults) {
    const std::pair<int, const char*> cases[] = {
        {1, "您已成功领取赏金猎人执照"}, {2, "您身上已经有赏金猎人执照了"}, {3, "无法领取"}};
    for (const auto& [result, note] : cases) {
        log.notes.clear();
        Send(116, B(result));
        EXPECT_EQ(Notes(), std::vector<ByteString>{note});
    }
    log.notes.clear();
    // An unknown result gives no note and, as the item total below shows, no item either.
    Send(116, B(9));
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(role.ItemTotal, 1) << "only the handed-out licence went into the bags";
    EXPECT_EQ(role.Bags[2].Places[0].Id(), 40147);
}

TEST_F(NewsTest, AWordLotteryTicketIsBoughtAndTheDrawingSpendsEveryTicket) {
    // The 900 is the new total of money, not the price: it replaces the role's money. The last
    // number becomes the ticket period.
    Send(164, U16(40322) + U16(3) + B(1) + I32(900) + I32(77));
    EXPECT_EQ(role.Money, 900u);
    EXPECT_EQ(role.TicketPeriod, 77);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"您已经成功购得字花"});
    Send(164, U16(40322) + U16(4) + B(1) + I32(800) + I32(78));
    const int32_t held = role.ItemTotal;
    // Stops here with fewer than two tickets, since the check after the drawing subtracts two.
    ASSERT_GE(held, 2);
    // The drawing: no gain reads "您未中奖" and still spends the tickets.
    Send(165, I32(800));
    EXPECT_EQ(Notes().back(), "您未中奖");
    EXPECT_EQ(role.ItemTotal, held - 2);
    // The gain is the new total less the money held: 1300 - 800 = 500. The drawing before it
    // brought 800 against 800, a gain of 0, which reads as no prize.
    Send(165, I32(1300));
    EXPECT_EQ(Notes().back(), "本期字花开奖您共赢得500元");
    EXPECT_EQ(role.Money, 1300u);
}

TEST_F(NewsTest, TheLotteryChannelShowsOnlyWhileSwitchedOn) {
    // With option 25 off the line is discarded rather than kept: after switching on, the log holds
    // just the second message.
    Send(166, ByteString("一等奖"));
    EXPECT_TRUE(log.chats.empty());
    settings.Options[25] = 1;
    Send(166, ByteString("一等奖"));
    ASSERT_EQ(log.chats.size(), 1u);
    EXPECT_EQ(log.chats[0].first, "<字花>: 一等奖");
    EXPECT_EQ(log.chats[0].second, 8);
}

// ---- fireworks and begging (177, 178) -----------------------------------------------

TEST_F(NewsTest, TextFireworksOverTheAvatarBurstByTextLength) {
    // Eight bursts for each started step of 32 bytes, 8 * (length / 32 + 1): 31 gives 8, 32 gives
    // 16 and 95 gives 24. The pairs sit on both sides of each step.
    const std::pair<std::size_t, int32_t> cases[] = {{31, 8}, {32, 16}, {63, 16}, {64, 24}, {95, 24}, {96, 32}};
    for (const auto& [length, bursts] : cases) {
        SCOPED_TRACE(length);
        EXPECT_EQ(TextFireworkBursts(length), bursts);
        // An empty table for each length, so the text lands in slot 1 again and TextLength[1] is
        // the one to check.
        scene.TextFireworks = TextFireworkTable{};
        fireworks.bursts.clear();
        fireworks.sizes.clear();
        Send(177, B(3) + ByteString(length, 'a'));
        EXPECT_EQ(fireworks.bursts, std::vector<int32_t>{bursts});
        EXPECT_EQ(fireworks.sizes, std::vector<int32_t>{2}) << "the own character's text is written large";
        EXPECT_EQ(scene.TextFireworks.TextLength[1], static_cast<int32_t>(length));
    }
}

TEST_F(NewsTest, TheEleventhTextFireworkIsDropped) {
    const ByteString place = I32(300) + I32(200) + B(2) + B(1);
    // Slots run from 1 to 10. The eleventh text finds none free, and it launches no bursts either,
    // hence ten in both lists.
    for (int i = 0; i < 11; ++i) Send(177, B(2) + place + "hi");
    EXPECT_EQ(fireworks.slots, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(fireworks.sizes, std::vector<int32_t>(10, 1)) << "a text at a map point is written small";
    EXPECT_EQ(fireworks.bursts.size(), 10u);
    EXPECT_TRUE(scene.TextFireworks.Active);
}

TEST_F(NewsTest, FireworkShowsSetTheCameraAndACutPayloadChangesNothing) {
    Tqo_MapCtrl& map = *camera;
    const ByteString place = I32(300) + I32(200) + B(2);
    struct Case {
        ByteString payload;
        int16_t counter;
        bool randomStyle;
        uint8_t style;
    };
    // Show 1 starts its counter at 1000 and the others at 0. Show 5 takes its style from the last
    // byte, while the last byte of show 1 does not reach ShowStyle.
    const Case cases[] = {
        {B(1) + place + B(3), 1000, false, 0},
        {B(4), 0, false, 0},
        {B(5) + place + B(2), 0, false, 2},
        {B(5) + place + B(0), 0, false, 0},
        {B(6), 0, true, 0},
    };
    for (const Case& c : cases) {
        // None of these starting values is an expected result, so a field that the handler leaves
        // alone fails the check.
        map.ShowStyle = 9;
        map.ShowCounter = -1;
        map.FireworksActive = 0;
        Send(177, c.payload);
        EXPECT_EQ(map.ShowCounter, c.counter);
        EXPECT_EQ(map.FireworksActive, 1);
        if (c.randomStyle) {
            // Show 6 picks its style at random from 1 to 3, so only the range can be tested.
            EXPECT_GE(map.ShowStyle, 1);
            EXPECT_LE(map.ShowStyle, 3);
        } else {
            EXPECT_EQ(map.ShowStyle, c.style);
        }
    }
    map.ShowStyle = 9;
    Send(177, B(1) + I32(300));
    EXPECT_EQ(map.ShowStyle, 9) << "a cut payload ends before anything changes";
}

TEST_F(NewsTest, BeggingAndAlms) {
    // Set to 1 so that an overwrite by the refusal, which carries no values, would be seen.
    role.Jing = role.Shen = 1;
    Send(178, B(5));
    EXPECT_EQ(role.Jing, 1) << "too soon touches neither value";
    Send(178, B(2) + U16(40) + U16(50));
    EXPECT_EQ(role.Jing, 40);
    EXPECT_EQ(role.Shen, 50);
    // After the two values come the gain for the note, 25, and the new total of money, 1025, which
    // is stored as it is.
    Send(178, B(3) + U16(40) + U16(50) + U16(25) + I32(1025));
    EXPECT_EQ(role.Money, 1025u);
    // Item records of five bytes follow the two values up to the end of the payload. One record
    // here and two in the next message make the three buns counted at the end.
    Send(178, B(1) + U16(40) + U16(50) + U16(28601) + U16(0) + B(1));
    Send(178, B(1) + U16(40) + U16(50) + U16(28601) + U16(0) + B(1) + U16(28601) + U16(0) + B(1));
    ASSERT_EQ(Notes().size(), 5u);
    EXPECT_EQ(Notes()[0], "刚刚才化缘过");
    EXPECT_EQ(Notes()[1], "乞讨失败");
    EXPECT_EQ(Notes()[2], "化缘成功，获得银两：25");
    EXPECT_EQ(Notes()[3], "乞讨成功，共获得：馒头") << "a single item has no separator";
    EXPECT_EQ(Notes()[4], "乞讨成功，共获得：馒头_馒头");
    EXPECT_EQ(role.ItemTotal, 3);
}

// ---- weddings (174) ---------------------------------------------------------------------

// A stand-in for the gift window: it exists from its opening until closed.
struct StandInGiftWindow {
    bool open = false;
    int32_t opened = 0;
    StandInGiftWindow() {
        NpcServiceWindows::Opener o;
        // Reports the window as existing from its opening on. The test closes it by setting open
        // to false, since nothing here does so by itself.
        o.exists = [this] { return open; };
        o.open = [this](const NpcWindowCall&) {
            open = true;
            ++opened;
        };
        NpcWindows().Register("TMav_WedGift", std::move(o));
    }
    // The registered functions hold this object's address, so they must be gone before it is.
    ~StandInGiftWindow() { NpcWindows().Unregister("TMav_WedGift"); }
};

TEST_F(NewsTest, ABookingTakesTheFeeOnceAndNotWithTheGiftWindowMade) {
    StandInGiftWindow gift;
    role.Money = 5000;
    // A first success costs 2000 (5000 becomes 3000), writes two notes and opens the gift window.
    // That window then exists, which is why the repeat below takes no fee.
    Send(174, B(2) + U16(1));
    EXPECT_EQ(role.Money, 3000u);
    EXPECT_EQ(Notes().size(), 2u);
    EXPECT_EQ(gift.opened, 1);
    Send(174, B(2) + U16(1));
    EXPECT_EQ(role.Money, 3000u);
    EXPECT_EQ(Notes().back(), "预约成功");
    Send(174, B(2) + U16(0));
    EXPECT_EQ(Notes().back(), "预约失败");
    // Once the gift window is closed, a new first booking pays and sets prizes again; not
    // while the last booking window found the own name in a slot.
    gift.open = false;
    // Either condition alone holds the fee back: here the window is closed but the booked mark is
    // set. With both cleared, the next booking pays again, 3000 becoming 1000.
    CommandPanel().WeddingBooked = 1;
    Send(174, B(2) + U16(1));
    EXPECT_EQ(role.Money, 3000u);
    EXPECT_EQ(gift.opened, 1);
    CommandPanel().WeddingBooked = 0;
    Send(174, B(2) + U16(1));
    EXPECT_EQ(role.Money, 1000u);
    EXPECT_EQ(gift.opened, 2);
}

TEST_F(NewsTest, TheCongratulationStartsTheShow) {
    // Both ids must be in the directory for the note; the second message names the unknown 999 and
    // stays silent.
    Send(174, B(6) + I32(kAnn) + I32(kNewsOwn));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"恭喜Ann与Me结婚"});
    EXPECT_EQ(camera->ShowCounter, 0);
    EXPECT_EQ(camera->FireworksActive, 1);
    EXPECT_EQ(camera->WeddingFirstBurst, 1);
    EXPECT_EQ(camera->WeddingDecorationOn, 0) << "no wedding pet follows either";
    log.notes.clear();
    Send(174, B(6) + I32(999) + I32(kNewsOwn));
    EXPECT_TRUE(Notes().empty()) << "a player the directory does not hold";
}

TEST_F(NewsTest, DivorceAndNames) {
    OwnMarriage().Married = 1;
    // The last byte is the answer: 1 agrees and ends the marriage, 2 refuses. The state changes
    // before the names are looked up, so an unknown player costs only the note.
    Send(174, B(12) + I32(999) + I32(kAnn) + B(1));
    EXPECT_EQ(OwnMarriage().Married, 0) << "the marriage ends even with a player unknown";
    EXPECT_TRUE(Notes().empty());
    Send(174, B(12) + I32(kNewsOwn) + I32(kAnn) + B(2));
    EXPECT_EQ(Notes().back(), "Me与Ann不同意离婚");
    const uint64_t dropped = Dropped();
    // A negative id counts as a damaged message and is dropped, unlike 999, which is valid but
    // unknown.
    Send(174, B(12) + I32(-1) + I32(kAnn) + B(1));
    EXPECT_EQ(Dropped(), dropped + 1);
    // The divorce question answers with the asking player's id.
    Send(174, B(11) + I32(kAnn));
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].second, "Ann提出离婚的要求，你答应吗？");
    questions.answers[0](true, questions.asked[0].first);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B(138) + B(12) + I32(kAnn) + B(1)});
    // Names: at most 16 bytes; blanks only keep the blanks and forget the id.
    OwnMarriageState& marriage = OwnMarriage();
    // Both ids start at 7 to tell the cases apart: the blank spouse name resets its id to 0, while
    // the partner's real name, cut from 19 letters to 16, leaves its id alone.
    marriage.SpouseId = marriage.PartnerId = 7;
    Send(174, B(14) + "   ");
    EXPECT_EQ(marriage.SpouseName, "   ");
    EXPECT_EQ(marriage.SpouseId, 0);
    Send(174, B(15) + "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(marriage.PartnerName, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(marriage.PartnerId, 7);
}

TEST_F(NewsTest, TheIntroducerNews) {
    Send(174, B(18) + B(1) + I32(kAnn) + I32(kNewsOwn));
    ASSERT_EQ(log.chats.size(), 1u);
    EXPECT_EQ(log.chats[0].first, "Ann推荐优质玩家Me，获得回馈红利 1 点");
    EXPECT_EQ(log.chats[0].second, 11);
    // With the introduced player unknown, the chat line falls back to a wording without names
    // instead of being left out.
    Send(174, B(18) + B(1) + I32(kAnn) + I32(999));
    EXPECT_EQ(log.chats[1].first, "推荐介绍人成功，对方获得回馈红利 1 点");
    Send(174, B(18) + B(2) + I32(kAnn) + I32(kNewsOwn));
    EXPECT_TRUE(Notes().empty()) << "another player's introduction shows nothing";
    // For result 2 the first id must be the own character; the same message with the ids swapped
    // gave no note.
    Send(174, B(18) + B(2) + I32(kNewsOwn) + I32(kAnn));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你不是新玩家或尚未储值或已推荐过"});
    Send(174, B(19) + B(1) + U16(12));
    EXPECT_EQ(Notes()[1], "兑换成功，剩余红利点数：12");
    Send(174, B(19) + B(0) + U16(3));
    EXPECT_EQ(Notes().back(), "红利点数不足，剩余红利点数：3");
}


// ---- pills and partners (176, 179) and the lent answers ------------------------------

TEST_F(NewsTest, PillResults) {
    struct Case {
        int sub, result;
        const char* note;  // "" for none
    };
    // The same result can read differently from one pill to the next: result 1 has its own text
    // for 8, 2 and 3, and none for 16 or 26. Combinations without a text must stay silent.
    const Case cases[] = {
        {8, 1, "一生最多吃10颗"}, {16, 1, ""},   {2, 1, "您已经使用过脱胎换骨丹"}, {3, 1, "您已经使用过易筋洗髓丹"},
        {6, 1, "吃红蛋的数量太多"}, {20, 1, "使用超过次数"}, {2, 4, ""}, {12, 2, "您所设定的属性值不符合规定"},
        {24, 3, "设定属性成功"},  {25, 4, "已佩戴用于属性的装备，无法使用此物品"}, {26, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sub << "/" << c.result);
        log.notes.clear();
        Send(176, B(c.sub) + B(c.result));
        if (*c.note == 0) EXPECT_TRUE(Notes().empty());
        else EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
    }
}

TEST_F(NewsTest, PartnerInvitationsAskOnlyWithTheOptionOnAndTheAnswerNamesTheInviter) {
    MakeMan(kAnn, 1, 300, 300);
    Send(179, B(1) + I32(kAnn));
    // With option 70 off the invitation is ignored completely: no question, and no refusal sent to
    // the inviter either.
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_TRUE(Sent().empty());
    settings.Options[70] = 1;
    Send(179, B(1) + I32(kAnn));
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].second, "Ann想要邀你成为合体对象");
    // The tag passed back is 0, yet the reply names Ann, so the inviter's id comes from the
    // question and not from the tag.
    questions.answers[0](true, 0);
    const std::vector<ByteString> answer = Sent();
    EXPECT_EQ(answer, std::vector<ByteString>{B(144) + B(2) + I32(kAnn) + B(1)});
    ASSERT_EQ(answer.size(), 1u);
    // The tool takes the message code as its own argument, so the first byte is cut off before the
    // rest is turned into hex.
    EXPECT_EQ(RunPeerTool("news_records.py", "decode 144 " + ToHex(answer[0].substr(1))),
              R"({"id": 20, "answer": 1, "event": "partner_answer", "code": 144})");
    // The values; a negative id stops without a note.
    Send(179, B(11) + I32(-1) + B(5) + B(6));
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Partners().PartnerId, 0);
    Send(179, B(11) + I32(kAnn) + B(5) + B(6));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"目前的配合度:5 目前默契值:6"});
    EXPECT_EQ(Partners().PartnerId, kAnn);
    EXPECT_EQ(Partners().Tacit, 6);
    // Updates the cooperation alone; the message has no partner id and no second value.
    Send(179, B(12) + B(9));
    EXPECT_EQ(Notes().back(), "目前的配合度:9");
    EXPECT_EQ(Partners().Cooperation, 9);
}

TEST_F(NewsTest, TheLentAnswers) {
    AnswerAffectionRequest(true);
    AnswerChildWish(false);
    role.Money = 500;
    // Money equal to the rent is enough. The refusal after it sends nothing, so four calls leave
    // three messages; the later rent of 501 against 500 gives a note in place of a message.
    AnswerMonthlyRent(true, 500);
    AnswerMonthlyRent(false, 1);
    const std::vector<ByteString> sent = Sent();
    EXPECT_EQ(sent, (std::vector<ByteString>{B(163) + B(10) + B(1), B(163) + B(12) + B(2), B(153) + B(40) + B(1)}));
    // The test peer reads each answer as the server would.
    const char* const decoded[] = {R"({"answer": 1, "event": "affection_answer", "code": 163})",
                                   R"({"answer": 2, "event": "child_wish_answer", "code": 163})",
                                   R"({"answer": 1, "event": "rent_answer", "code": 153})"};
    // The comparison above does not stop the test when it fails, so the loop is also bounded by
    // the three expected texts.
    for (size_t i = 0; i < sent.size() && i < 3; ++i) {
        // Cast to unsigned first, because a signed char would turn 163 into -93.
        const std::string code = std::to_string(static_cast<uint8_t>(sent[i][0]));
        EXPECT_EQ(RunPeerTool("news_records.py", "decode " + code + " " + ToHex(sent[i].substr(1))), decoded[i]);
    }
    AnswerMonthlyRent(true, 501);
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你的金钱不足 缴月租费失败"});
}

// ---- game-master views (141, 154/4, 156) ---------------------------------------------------

TEST_F(NewsTest, LifeSkillLines) {
    // The percentage is the experience against what the level needs: 50 at level 6 gives 5, and
    // 250 at level 1 gives 100. Kind 0 yields an empty line, and skill 12 leaves the name blank
    // where 11 still has one.
    EXPECT_EQ(FormatLifeSkillLine(2, 1, 6, 50), "(月)_伐木 等级:6/5%");
    EXPECT_EQ(FormatLifeSkillLine(0, 0, 6, 50), "");
    EXPECT_EQ(FormatLifeSkillLine(3, 12, 1, 250), "(星) 等级:1/100%");
    // A large experience keeps its 64-bit product.
    EXPECT_EQ(FormatLifeSkillLine(1, 11, 0, 2000000000), "(日)_厨师 等级:0/1250000000%");
}

TEST_F(NewsTest, LockedAccountsAndAddresses) {
    // Records of seven bytes: account, reason, minutes. Reason 6 has a text, while 40 has none and
    // is shown as its number in brackets.
    Send(156, I32(77) + B(6) + U16(30) + I32(78) + B(40) + U16(5));
    EXPECT_EQ(LockedAccounts().Lines, (std::vector<ByteString>{"77    加速器   30", "78    (40)   5"}));
    EXPECT_EQ(LockedAccounts().LineCount, 2);
    Send(156, ByteString());
    EXPECT_TRUE(LockedAccounts().Lines.empty());
    EXPECT_EQ(LockedAccounts().LineCount, 0);
    Send(141, I32(20) + "10.0.0.7");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"20 IP: 10.0.0.7"});
}

// Each list replaces the one before whole, longer or shorter.
TEST_F(NewsTest, EachLockedAccountsListReplacesTheOneBefore) {
    // The lengths 3, 1, 4, 0 and 2 make the list shrink, grow and empty, so lines left over from a
    // longer list would show.
    const std::vector<std::vector<int32_t>> lists = {{1000001, 2, 3}, {4}, {5, 60000, 7, 8000000}, {}, {9, 10}};
    for (const std::vector<int32_t>& accounts : lists) {
        ByteString p;
        std::vector<ByteString> want;
        for (int32_t a : accounts) {
            const auto minutes = static_cast<uint16_t>(a % 1000);
            p += I32(a) + B(1) + U16(minutes);
            want.push_back(std::to_string(a) + "    没有login   " + std::to_string(minutes));
        }
        // Three bytes cannot fill a record of seven, so they must add no line and leave the
        // complete ones standing.
        Send(156, p + ByteString(3, '\x01'));  // and a cut record
        EXPECT_EQ(LockedAccounts().Lines, want);
        EXPECT_EQ(LockedAccounts().LineCount, static_cast<int32_t>(want.size()));
    }
}

// 154/4 carries its own reason texts, numbered from 1 in the order sent.
TEST_F(NewsTest, LockedAccountsWithTheServersReasons) {
    // A count, then each text behind its length byte: reason 1 is "bot" and reason 2 is "spam".
    const ByteString reasons = B(2) + B(3) + "bot" + B(4) + "spam";
    auto record = [](int32_t account, uint8_t reason, uint16_t left) {
        // Nine bytes, two more than a record of message 156; the two zero bytes at the end do not
        // appear in the line.
        return I32(account) + B(reason) + U16(left) + B({0, 0});
    };
    struct Case {
        const char* what;
        ByteString payload;
        std::vector<ByteString> lines;
    };
    // Reason numbers up to 41 are accepted even without a text, which leaves two blanks in "7  3".
    // Reason 0 or a negative account ends the reading, and the lines before it stay.
    const Case cases[] = {
        {"two records", B(4) + reasons + record(5, 2, 90) + record(6, 1, 0), {"5 spam 90", "6 bot 0"}},
        {"no reasons, no records", B(4) + B(0), {}},
        {"a number past the list but within 41 has no text", B(4) + reasons + record(7, 41, 3), {"7  3"}},
        {"reason 0 ends the list there", B(4) + reasons + record(8, 1, 1) + record(9, 0, 1), {"8 bot 1"}},
        {"a negative account ends it too", B(4) + reasons + record(-1, 1, 1), {}},
        {"a cut record keeps the lines before it", B(4) + reasons + record(8, 1, 1) + I32(9), {"8 bot 1"}},
        {"more than 41 reasons is refused", B(4) + B(42), {}},
    };
    for (const Case& c : cases) {
        // An old line is put in first, so the cases that expect an empty list also prove that the
        // message cleared it, even when it is refused.
        LockedAccounts().Lines = {"old"};
        Send(154, c.payload);
        EXPECT_EQ(LockedAccounts().Lines, c.lines) << c.what;
        EXPECT_EQ(LockedAccounts().LineCount, static_cast<int32_t>(c.lines.size())) << c.what;
    }
}

}  // namespace
}  // namespace qc::test
