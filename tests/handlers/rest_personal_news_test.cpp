// The miscellaneous group (181), code 185's own sub-codes and the personal answers (190),
// each received through the whole client's message registry.
#include <gtest/gtest.h>

#include "handlers/personal_handlers.h"
#include "handlers/poison_expel_handlers.h"
#include "handlers/practice_rest_handlers.h"
#include "handlers/news_more_fixture.h"
#include "windows/qo_okcancelform.h"

namespace qc::test {
namespace {

class RestPersonalNewsTest : public NewsMoreTest {
protected:
    ~RestPersonalNewsTest() override {
        PoisonResistance() = {};
        Riddles() = {};
        LastLocated() = {};
    }
    ByteString RestEnded(uint16_t vigour, int32_t qi, uint16_t spirit, uint16_t poison, uint16_t coma) {
        return B(6) + U16(vigour) + I32(qi) + U16(spirit) + U16(poison) + U16(coma);
    }
};

TEST_F(RestPersonalNewsTest, RestEndedNotesEachConditionThatCameAndKeepsTheOthers) {
    struct Case {
        const char* name;
        uint16_t poison, coma;
        std::vector<ByteString> extra;
        int16_t slot5, slot9;
    };
    const ByteString restNote = "休息结束，目前的精：120  气：3000  神：80";
    const Case cases[] = {
        {"nothing caught", 20000, 0, {}, 11, 22},
        {"poisoned", 20150, 0, {"因为被小毒虫咬到以致中毒"}, 150, 22},
        {"chilled", 20000, 40, {"刚刚睡觉时受到风寒现在昏迷中"}, 11, 40},
        {"both", 19900, 7, {"因为被小毒虫咬到以致中毒", "刚刚睡觉时受到风寒现在昏迷中"}, -100, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        log.notes.clear();
        role.StatusSlots[5] = 11;
        role.StatusSlots[9] = 22;
        Send(181, RestEnded(120, 3000, 80, k.poison, k.coma));
        std::vector<ByteString> want{restNote};
        want.insert(want.end(), k.extra.begin(), k.extra.end());
        EXPECT_EQ(log.notes, want);
        EXPECT_EQ(role.Jing, 120);
        EXPECT_EQ(role.Qi, 3000);
        EXPECT_EQ(role.Shen, 80);
        EXPECT_EQ(role.StatusSlots[5], k.slot5);
        EXPECT_EQ(role.StatusSlots[9], k.slot9);
    }
    // A poison value beyond the status range is refused before anything changes.
    log.notes.clear();
    Send(181, RestEnded(1, 2, 3, 60000, 0));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(role.Jing, 120);
}

TEST_F(RestPersonalNewsTest, RestResultsAndRefreshedValues) {
    role.JingMax = 200, role.QiMax = 5000, role.ShenMax = 150, role.NeiliMax = 900;
    Send(181, B({5, 2}));
    Send(181, B({7, 2}));
    Send(181, B({8, 1}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"要隔30分钟", "休息失败", "结束休息,你感到精神饱满."}));
    EXPECT_EQ(role.Jing, 200);
    EXPECT_EQ(role.Qi, 5000);
    EXPECT_EQ(role.Shen, 150);
    EXPECT_EQ(role.Neili, 900);
    EXPECT_EQ(role.Attr52, 100);
    EXPECT_EQ(role.Attr54, 100);
}

TEST_F(RestPersonalNewsTest, JointPracticeAsksKnownPlayersAndAnswersWithTheirId) {
    Send(181, B(1) + I32(77));  // unknown: no question
    EXPECT_TRUE(questions.asked.empty());
    Player(77, "Ann");
    Send(181, B(1) + I32(77));
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, ByteString("Ann问你现在要一起修练玉女心经吗？"));
    EXPECT_EQ(windows.talkTarget, 77);
    questions.asked[0].answer(false, questions.asked[0].tag);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({148, 2}) + I32(77) + B(2));
    Send(181, B(3) + I32(77));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Ann拒绝与你修练玉女心经"}));
}

TEST_F(RestPersonalNewsTest, RiddleQuizOpensOnlyForTheCurrentLantern) {
    Send(181, B({22, 3}) + "quiz");  // no riddles running
    Send(181, B(17));
    Send(181, B({21, 4}) + U16(900));
    EXPECT_TRUE(Riddles().Running);
    EXPECT_EQ(Riddles().Riddle[4], 900);
    Send(181, B({20, 4, 5}));
    EXPECT_TRUE(Riddles().Hidden[4] && Riddles().Hidden[5]);
    Riddles().Current = 4;
    Send(181, B({22, 3}) + "quiz");  // another lantern
    Send(181, B({24, 2}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"你猜错了！"}));
    Send(181, B({24, 1}));
    EXPECT_EQ(camera.ShowCounter, 70);
    EXPECT_EQ(camera.FireworksActive, 1);
    Send(181, B(18));
    EXPECT_FALSE(Riddles().Running);
}

TEST_F(RestPersonalNewsTest, RenamesAreStoredAsSentAndTheProbeIsAnswered) {
    Tqo_Player& p = Player(88, "Old");
    Tqo_Man& m = Man(88);
    // The new name is kept as sent, cut to 16 bytes; its blank-looking pair shows as a
    // visible mark only where the name is displayed.
    Send(181, B(30) + I32(88) + "New\xA1\x40Name-that-is-too-long");
    EXPECT_EQ(p.Name, ByteString("New\xA1\x40Name-that-i"));
    EXPECT_EQ(p.GetDisplayName(), ByteString("New\xA1\xB7Name-that-i"));
    EXPECT_EQ(m.GetName(), p.Name);
    Send(181, B(29));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"此名字已有人使用"}));
    EXPECT_EQ(prompts.captions, (std::vector<ByteString>{"您的姓名跟其他的玩家重复，必须更名"}));
    Send(181, B(33));
    ASSERT_EQ(capture.Peek().size(), 1u);
    EXPECT_EQ(capture.Peek()[0].size(), 8u);
    EXPECT_EQ(static_cast<uint8_t>(capture.Peek()[0][0]), 69);
}

TEST_F(RestPersonalNewsTest, AuctionSearchNoticesAndMoney) {
    Send(181, B({26, 3}) + "Sword");
    ASSERT_EQ(log.chats.size(), 1u);
    EXPECT_EQ(log.chats[0].first, ByteString("拍卖讯息：你所查询的「Sword」物品，目前在第三频道拍卖"));
    EXPECT_EQ(log.chats[0].second, 14);
    Send(181, B({26, 11}) + "Sword");  // no such channel
    EXPECT_EQ(log.chats.size(), 1u);
    Send(181, B({27, 1}) + I32(4321));
    EXPECT_EQ(role.Money, 4321u);
    Send(181, B({27, 2}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"设定查询拍卖物品成功，等候系统佳音", "设定查询拍卖物品失败"}));
}

TEST_F(RestPersonalNewsTest, PoisonResistanceNotesOnlyChanges) {
    Send(185, B({45, 0, 1}));
    Send(185, B({45, 0, 1}));
    EXPECT_EQ(PoisonResistance().General, ByteString("抗一般毒"));
    Send(185, B({45, 3, 2}));  // item resistance not active
    Send(185, B({45, 3, 1}));
    EXPECT_EQ(PoisonResistance().Item, ByteString("抗3等级物品毒"));
    Send(185, B({45, 0, 2}));
    Send(185, B({45, 0, 2}));
    Send(185, B({49, 1, 2, 3}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"抗一般毒药效状态", "抗物品毒药效状态", "抗一般毒药效结束"}));
    EXPECT_TRUE(PoisonResistance().General.empty());
}

TEST_F(RestPersonalNewsTest, ExpelResultsAndTheListPopupPurpose) {
    Player(31, "Bo");
    Send(185, B(47) + I32(31) + B(1));
    Send(185, B(47) + I32(32) + B(3));
    Send(185, B(47) + I32(31) + B(2));
    Send(185, B(47) + I32(-1) + B(1));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"开除Bo成功", "不是见习生", "开除失败"}));
    for (int32_t purpose : {111, 112, 5}) {
        windows.purpose = purpose;
        Send(185, B(46) + "list");
    }
    ASSERT_EQ(windows.popups.size(), 2u);
    EXPECT_EQ(windows.popups[0].subCode, 46);
    EXPECT_EQ(windows.popups[1].subCode, 47);
    EXPECT_EQ(windows.popups[1].data, ByteString("list"));
}

TEST(GunShots, VariantBits) {
    const GunShots s = GunShotsOfVariant(0x0C1C);
    EXPECT_EQ(s.Remaining, 7);
    EXPECT_EQ(s.Loaded, 3);
    EXPECT_EQ(GunShotsOfVariant(0xFFFF).Remaining, 63);
    EXPECT_EQ(GunShotsOfVariant(0xFFFF).Loaded, 63);
}

TEST_F(RestPersonalNewsTest, AffectionInvitationIsRefusedWhileUnconsciousEvenFromAStranger) {
    role.StatusSlots[9] = 31;
    Send(190, B(11) + I32(900));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_TRUE(questions.asked.empty());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({163, 10, 2}));
    // A known inviter gets the note; riding a coach refuses as well.
    Player(900, "Cy");
    role.StatusSlots[9] = 0;
    role.RideId = 101;
    Send(190, B(11) + I32(900));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Cy邀你恩爱，但你在马车上"}));
    role.RideId = 0;
    Send(190, B(11) + I32(900));
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, ByteString("是否答应Cy恩爱请求"));
    EXPECT_EQ(questions.asked[0].seconds, 10);
    questions.asked[0].answer(true, 900);
    EXPECT_EQ(Sent().back(), B({163, 10, 1}));
}

TEST_F(RestPersonalNewsTest, LocateResultsByMap) {
    Player(60, "Di");
    struct Case {
        uint16_t map;
        ByteString note;
        int32_t x;
    };
    const Case cases[] = {
        {9805, "你已成功找到Di行踪  但此人正在海外 位置将不会显示于地图", -2000},
        {9511, "你已成功找到Di行踪  此人正在崆峒的耕种区", 345},
        {1001, "你已成功找到Di行踪  位置将显示于地图(用绿点表示)", 345},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.map);
        log.notes.clear();
        Send(190, B(17) + I32(60) + U16(k.map) + I32(345) + I32(678));
        EXPECT_EQ(log.notes, std::vector<ByteString>{k.note});
        EXPECT_EQ(LastLocated().MapId, k.map);
        EXPECT_EQ(LastLocated().X, k.x);
        EXPECT_EQ(LastLocated().Y, k.x == -2000 ? -2000 : 678);
    }
    log.notes.clear();
    Send(190, B(17) + I32(0));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"搜寻不到此人的下落"}));
}

// The end of a couple action answers that player's open affection question no, with a
// note; without such a question there is no note.
TEST_F(RestPersonalNewsTest, CoupleActionsStopWhileRidingACoach) {
    Man(kNewsOwnId);
    men.OwnAvatarId = kNewsOwnId;
    Man(70);
    TMav_OKCancelForm question;
    ScopedGlobal<TMav_OKCancelForm*> questionGlobal(Mav_OKCancelForm(), &question);
    int answers = 0;
    question.AskWithCountdown(70, "是否答应Ann恩爱请求", 10, [&](bool ok, int32_t tag) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(tag, 70);
        ++answers;
    });
    role.RideId = 5;
    Send(190, B(15) + I32(70) + I32(kNewsOwnId) + B(3));
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(answers, 0);
    role.RideId = 0;
    Send(190, B(15) + I32(71) + I32(kNewsOwnId) + B(3));  // another player's question
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(answers, 0);
    Send(190, B(15) + I32(70) + I32(kNewsOwnId) + B(3));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"对方结束爱的请求"}));
    EXPECT_EQ(answers, 1);
}

TEST_F(RestPersonalNewsTest, SkillsScaleToFourFifthsAndForgetArtsAtZero) {
    role.Skills[0] = {10, 500};
    role.MartialArts[0] = {0, 1, 40, 3001};
    role.MartialArts[1] = {0, 50, 40, 3002};
    role.MartialArtCount = 2;  // the scaling visits the learned arts
    Send(190, B(3));
    EXPECT_EQ(role.Skills[0].Level, 8);
    EXPECT_EQ(role.Skills[0].Experience, 0);
    bool kept = false, forgotten = true;
    for (const TMartialArt& a : role.MartialArts) {
        if (a.ArtId == 3002) kept = a.Level == 40 && a.Experience == 0;
        if (a.ArtId == 3001) forgotten = false;
    }
    EXPECT_TRUE(kept);
    EXPECT_TRUE(forgotten);
}

}  // namespace
}  // namespace qc::test
