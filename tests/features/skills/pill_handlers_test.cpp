// The server's answers about timed effects: the one pill record item use reads, the
// start and end notes, the defences the defence pills raise, only one heart at a time,
// the practice pill's expiry and the tokens' time left.
#include "features/skills/pill_handlers.h"
#include "features/skills/zil_highlevelskill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/pill_effects.h"
#include "net/msg_registry.h"
#include "platform/clock.h"
#include "support/bytes.h"
#include "world/own_points.h"

namespace qc::test {
namespace {

struct PillNotes final : MessageLogService {
    void AddNote(const ByteString& text, uint8_t) override { notes.push_back(text); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<ByteString> notes;
};

class PillHandlersTest : public ::testing::Test {
protected:
    PillHandlersTest() {
        RegisterPillHandlers(context_.Messages());
        context_.messageLog.Set(&log_);
        SetTickNow(5000);
    }
    ~PillHandlersTest() override { ClearTickNow(); }
    void Send(std::initializer_list<int> bytes) { context_.Messages().Dispatch(context_, 188, B(bytes)); }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n;
        n.swap(log_.notes);
        return n;
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    ClientContext context_;
    ScopedContext useContext_{context_};
    PillNotes log_;
};

TEST_F(PillHandlersTest, DefencePillsRaiseAndLowerTheirDefenceWithBothTexts) {
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    Send({91, 2, 1});
    EXPECT_EQ(PillEffects().defenceTicks[2], 5000u);
    EXPECT_EQ(skill.MoonDefence, 200);
    Send({91, 2, 0});
    EXPECT_EQ(PillEffects().defenceTicks[2], 0u);
    EXPECT_EQ(skill.MoonDefence, 0);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"月痕丹药效开始 月防加200", "月痕丹药效结束"}));
    Send({91, 4, 1});
    EXPECT_EQ(skill.SunDefence + skill.MoonDefence + skill.StarDefence, 0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"寒冰丹药效开始 冰防加200"});
    // A pill outside 1-4 or a cut message drops the record and changes nothing.
    Send({91, 5, 1});
    Send({91, 1});
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(skill.SunDefence, 0);
}

TEST_F(PillHandlersTest, OneHeartRunsAtATimeAndAnEndClearsTheWholeEntry) {
    PillEffects().effects[2] = PillEffectEntry{58514, 0, 1, 0};
    Send({95, 2, 1});
    Send({95, 6, 1});
    SetTickNow(6000);
    Send({95, 3, 1});
    EXPECT_EQ(PillEffects().effects[2].startTick, 0u);   // the other heart stopped
    EXPECT_EQ(PillEffects().effects[2].itemId, 58514);   // only its tick
    EXPECT_EQ(PillEffects().effects[3].startTick, 6000u);
    EXPECT_EQ(PillEffects().effects[6].startTick, 5000u);  // not a heart
    Send({95, 3, 0});
    Send({95, 14, 1});
    Send({95, 16, 1});
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"海洋之心药效开始", "正露丸药效开始", "圣洁之心药效开始",
                                                "圣洁之心药效结束", "无极武卷开始使用", ""}));
    EXPECT_EQ(PillEffects().effects[3].startTick, 0u);
    Send({95, 18, 1});
    EXPECT_TRUE(Notes().empty());
    // What refuses a second pill is the same table's name.
    EXPECT_EQ(PillRunningText(2), "海洋之心药效中...");
    EXPECT_EQ(PillRunningText(15), "无极铠卷使用中...");
}

TEST_F(PillHandlersTest, PracticePillExpiryAndTokensTimeLeft) {
    clock_.SetLocal({2024, 3, 1, 12, 0, 0, 0, 5});
    // 1.5 days as an 8-byte floating-point number.
    Send({98, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
    EXPECT_EQ(Notes(), std::vector<ByteString>{"自修加倍丹(大)期限至2024/3/3"});
    EXPECT_EQ(PillEffects().effects[13].startTick, 5000u);
    Send({99, 1, 135, 0});
    Send({99, 2, 59, 0});
    Send({99, 3, 1, 0});
    Send({99});
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"根骨令牌效果剩余约2小时15分", "胆识令牌效果剩余约0小时59分"}));
}

// 92 sets the own exchange points; a short payload changes nothing.
TEST_F(PillHandlersTest, ExchangePointsAreTheOwnCharactersValue) {
    Send({92, 0x34, 0x12});
    EXPECT_EQ(OwnPoints().ExchangePoints, 0x1234);
    Send({92, 0x07});
    EXPECT_EQ(OwnPoints().ExchangePoints, 0x1234);
    Send({92, 0, 0});
    EXPECT_EQ(OwnPoints().ExchangePoints, 0);
    EXPECT_TRUE(Notes().empty());
}

}  // namespace
}  // namespace qc::test
