// The ship messages of code 186 beside the voyage: shipyard notes, boarding invitations,
// money after repairs, supplies and sales, shots landing, characters aboard and the fixed
// query reply, received through the whole client.
#include <gtest/gtest.h>

#include "features/sea/mav_boatmanager.h"
#include "features/sea/ship_news_handlers.h"
#include "handlers/news_more_fixture.h"

namespace qc::test {
namespace {

using ShipNewsTest = NewsMoreTest;

TEST_F(ShipNewsTest, ShipyardAndRebuildNotes) {
    Send(186, B(14));
    Send(186, B({1, 2}));
    Send(186, B({1, 3}));
    Send(186, B({103, 1}));
    Send(186, B({103, 0}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"你没有任何船只", "造船厂已客满，请稍待！", "每人最多只能拥有三艘船",
                                                  "寄卖成功", "寄卖失败"}));
}

TEST_F(ShipNewsTest, BoardingInvitationIsRefusedAtOnceInABattle) {
    battle.fighting = true;
    Send(186, B(17) + I32(321) + "Dragon");
    EXPECT_TRUE(questions.asked.empty());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({156, 14}) + I32(321) + B(2));
    battle.fighting = false;
    Player(321, "Fay");
    Send(186, B(17) + I32(321) + "Dragon");
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, ByteString("Fay邀请你上「Dragon」号，你是否愿意跟他(她)一起冒险？"));
    questions.asked[0].answer(true, questions.asked[0].tag);
    EXPECT_EQ(Sent().back(), B({156, 14}) + I32(321) + B(1));
}

TEST_F(ShipNewsTest, MoneyAfterRepairsSuppliesAndSales) {
    role.Money = 10000;
    Send(186, B(42) + I32(9400));
    EXPECT_EQ(role.Money, 9400u);
    Send(186, B(46) + I32(9000) + B(1));
    Send(186, B(46) + I32(-1) + B(1));  // refused: money unchanged, no note
    Send(186, B(48) + I32(20000));
    EXPECT_EQ(role.Money, 20000u);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"整艘船已修复好600", "补给成功", "卖船成功"}));
}

TEST_F(ShipNewsTest, AHitOnTheOwnShipShakesTheCameraOnlyWhileThePlayerIsOnDeck) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.OwnShipId = kNewsOwnId;
    m.Boarded = true;
    camera.CameraLeft = 0, camera.CameraTop = 0;
    const ByteString farHit = B(52) + U16(5) + U16(30000 + 5000) + U16(30000 + 4000) + I32(kNewsOwnId) + B({1, 1});
    const ByteString nearHit = B(52) + U16(5) + U16(30000 + 300) + U16(30000 + 200) + I32(kNewsOwnId) + B({1, 1});
    // Sailing but not on the deck: no shake, near or far.
    Send(186, nearHit);
    EXPECT_FALSE(m.Shaking);
    EXPECT_EQ(m.Effects().Count(), 1);  // the fire of the hit, near the view
    // On the deck: a hit far from the view shows nothing but still shakes the camera.
    m.OnDeck = true;
    Send(186, farHit);
    EXPECT_TRUE(m.Shaking);
    EXPECT_EQ(m.Effects().Count(), 1);  // nothing shown far from the view
    // The shake moves the camera in steps more than 100 ms apart, eleven of them.
    uint32_t now = 20000;
    int steps = 0;
    uint32_t lastStep = 0;
    for (int i = 0; i < 200 && m.Shaking; ++i) {
        now += 20;
        m.RunFrame(now);
        if (m.LastShakeTime != lastStep) {
            if (steps > 0) {
                EXPECT_GT(m.LastShakeTime - lastStep, 100u);
            }
            lastStep = m.LastShakeTime;
            ++steps;
        }
    }
    EXPECT_FALSE(m.Shaking);
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(m.ShakeCount, 0);
    // A hit on another ship never shakes.
    Send(186, B(52) + U16(5) + U16(30000 + 300) + U16(30000 + 200) + I32(kNewsOwnId + 1) + B({1, 1}));
    EXPECT_FALSE(m.Shaking);
}

TEST_F(ShipNewsTest, AHitShowsTheEffectsOfTheHitShipsKind) {
    TMav_BoatManager& m = EnsureBoatManager();
    camera.CameraLeft = 0, camera.CameraTop = 0;
    struct Case {
        uint8_t targetKind, hitKind;
        std::vector<int32_t> kinds;  // the effects shown, in slot order
    };
    const Case cases[] = {
        {1, 0, {2}}, {2, 1, {10}}, {3, 0, {3, 7}}, {4, 1, {10, 7}}, {5, 0, {9, 8}}, {6, 2, {8}},
        {1, 2, {}},  {7, 0, {}},   {8, 1, {}},     {0, 0, {}},
    };
    for (const Case& c : cases) {
        for (int32_t i = 0; i < m.Effects().Mark(); ++i) m.Effects().Clear(i);
        m.Effects().RecomputeMark(false);
        Send(186, B(52) + U16(5) + U16(30000 + 300) + U16(30000 + 200) + I32(44) + B({c.targetKind, c.hitKind}));
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < m.Effects().Mark(); ++i)
            if (const SeaEffect* e = m.Effects().At(i)) shown.push_back(e->Kind);
        EXPECT_EQ(shown, c.kinds) << int(c.targetKind) << "/" << int(c.hitKind);
    }
}

TEST_F(ShipNewsTest, CharactersAboardFollowTheirFlag) {
    Tqo_Man& a = Man(61);
    Tqo_Man& b = Man(62);
    b.Aboard = 1;
    Send(186, B(82) + I32(61) + B(1) + I32(62) + B(7) + I32(63) + B(1));
    EXPECT_EQ(a.Aboard, 1);
    EXPECT_EQ(b.Aboard, 0);
}

TEST_F(ShipNewsTest, QueryIsAnsweredWithTheFixedValue) {
    Send(186, B(108));
    ASSERT_EQ(capture.Peek().size(), 1u);
    EXPECT_EQ(capture.Peek()[0].size(), 5u);
    EXPECT_EQ(static_cast<uint8_t>(capture.Peek()[0][0]), 102);
    Send(186, B(107) + "ships");
    ASSERT_EQ(windows.popups.size(), 1u);
    EXPECT_EQ(windows.popups[0].packetClass, 181);
    EXPECT_EQ(windows.popups[0].subCode, 107);
}

}  // namespace
}  // namespace qc::test
