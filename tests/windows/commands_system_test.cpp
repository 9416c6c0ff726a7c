// The system commands: remaining points and the display switch write to the chat history
// and send nothing, top-up follows the server group and the feature word, the nickname
// and pick-up answers check their texts, and the pill timer lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/services/message_log_service.h"
#include "core/services/sea_service.h"
#include "core/stage_session.h"
#include "scene/scene_shop_link.h"
#include "core/services/world_service.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/timed_effect.h"
#include "engine/util/stopwatch.h"
#include "support/bytes.h"
#include "support/fake_windows.h"
#include "support/sent_capture.h"
#include "text/game_setting.h"
#include "windows/command_gates.h"
#include "windows/commands_system.h"
#include "windows/qo_monthcardform.h"
#include "windows/qo_passwordforms.h"
#include "net/out_message.h"
#include "world/outgoing_world_link.h"
#include "world/qo_role.h"
#include "support/sender_session.h"

namespace qc::test {
namespace {

// Runs the system commands against fake services hung into a client context and checks what
// reaches the log, the windows and the sent capture. The log fake puts notes and chat lines into
// one list, with a prefix for the channel, so their order can be compared as well. Text prompts
// are not answered at once: the window fake keeps the callback and the test calls it with the flag
// and text it wants. The account windows are global objects and have to be freed by the test that
// opened them.
class SystemLog : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t) override { lines.push_back("note " + text); }
    void AddChatLine(const ByteString& text, uint8_t kind) override {
        lines.push_back("chat" + std::to_string(kind) + " " + text);
    }
    std::vector<ByteString> lines;
};

// Keeps the latest prompt and its callback. The callback stays stored after a call, so one prompt
// can be answered several times in a row.
class SystemWindows : public FakeWindows {
public:
    void OpenTopUpWindow() override { ++topUps; }
    bool PromptText(const ByteString& text, TextCallback callback) override {
        prompt = text;
        answer = std::move(callback);
        return true;
    }
    int topUps = 0;
    ByteString prompt;
    TextCallback answer;
};

// Knows two names only. "Me" gives 33, the id of the fixture's own role, which lets a test name
// the player himself; other names count as not online.
class SystemWorld : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    std::optional<int32_t> PlayerIdOfName(const ByteString& name) override {
        if (name == "Lin") return 4711;
        if (name == "Me") return 33;
        return std::nullopt;
    }
};

class SystemCommandsTest : public ::testing::Test {
protected:
    SystemCommandsTest() {
        context_.messageLog.Set(&log_);
        context_.windows.Set(&windows_);
        context_.world.Set(&world_);
        RegisterSystemCommands(families_);
        role_.CharacterId = 33;
    }
    // The id must be a registered one, as the runner is called without a check.
    void Run(int32_t id) { families_.RunnerOf(id)(context_, id); }

    ClientContext context_;
    ScopedContext useContext_{context_};
    SystemLog log_;
    SystemWindows windows_;
    SystemWorld world_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    SentCapture sent_;
    SenderSession session_;
    ContextOutgoingWorld outgoing_;
    ScopedOutgoingWorld useOutgoing_{outgoing_};
    CommandFamilies families_;
    // Starts from the current value, so the setting is unchanged during the test and put back
    // afterwards.
    ScopedGlobal<int32_t> chineseType_{ChineseType(), ChineseType()};
};

TEST_F(SystemCommandsTest, RemainingPointsAndTheDisplaySwitchOnlyWriteTheChat) {
    role_.GamePoints = 1234;
    Run(8008);
    EXPECT_EQ(log_.lines, (std::vector<ByteString>{"chat12 系统讯息: 剩下点数:1234    可玩期限：永久免费"}));
    ByteString first, second;
    const int32_t a = SwitchedChineseType(1, first);
    const int32_t b = SwitchedChineseType(a, second);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(first, "系统讯息: 已转化为简体汉字,部分功能需要重启后游戏后才能生效！");
    EXPECT_EQ(second, "系统讯息: 已转化为繁体汉字,部分功能需要重启后游戏后才能生效！");
    // 1 turns into 0 and 0 into 1, but 7 also gives 1: only the value 1 itself leads to 0, not
    // just any value other than zero.
    EXPECT_EQ(SwitchedChineseType(7, second), 1);
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(SystemCommandsTest, TopUpInTheFourthGroupNeedsTheFeatureBit) {
    role_.StageValue894 = 312;  // group 4
    role_.PaymentPageSwitch = 0x10;
    Run(8007);
    EXPECT_EQ(MonthCardForm(), nullptr);
    EXPECT_EQ(log_.lines, (std::vector<ByteString>{"note 充值功能暂时未开放"}));
    // 0x18 differs from 0x10 only in bit 0x08, so this is the bit that opens the top-up.
    role_.PaymentPageSwitch = 0x18;
    Run(8007);
    // The play-time top-up window, not the card entry of an expired account.
    ASSERT_NE(MonthCardForm(), nullptr);
    EXPECT_TRUE(MonthCardForm()->Visible);
    EXPECT_EQ(windows_.topUps, 0);
    // The form is reached through a global and would outlive the test; another test that expects
    // no form would then find this one.
    FreeAccountWindows();
}

TEST_F(SystemCommandsTest, LeavingTheSectAndDeletingTheRoleAskForThePassword) {
    role_.StageValue894 = 312;
    Run(8003);
    ASSERT_NE(DeleteRoleForm(), nullptr);
    EXPECT_EQ(DeleteRoleForm()->Action, 1);
    EXPECT_TRUE(DeleteRoleForm()->Visible);
    FreeAccountWindows();
    // The form was freed just before, so a null pointer afterwards shows that the refusal comes
    // before any window is made.
    Run(8000);  // no sect
    EXPECT_EQ(DeleteRoleForm(), nullptr);
    EXPECT_EQ(log_.lines.back(), "note 你不属于任何门派");
}

TEST_F(SystemCommandsTest, NicknamesAndPickupNamesAreChecked) {
    // In the fifth name 0x20 is the second byte of a double-byte character that starts with 0xB0,
    // so it does not count as a blank. A check byte by byte would refuse it.
    const std::pair<const char*, bool> names[] = {
        {"", false}, {"a b", false}, {"ab\t", false}, {"外号", true}, {"\xB0\x20x", true}, {"Lin", true},
    };
    for (const auto& [name, clean] : names) EXPECT_EQ(CommandNameWithoutBlanks(name), clean) << name;
    Run(8001);
    EXPECT_EQ(windows_.prompt, "请输入新的外号");
    windows_.answer(true, "a b");
    EXPECT_EQ(log_.lines, (std::vector<ByteString>{"note 不正确的新外号"}));
    EXPECT_TRUE(sent_.Drain().empty());
    // Cancelled with a valid name: the single message counted below can only be the one for
    // "Hero".
    windows_.answer(false, "ok");
    windows_.answer(true, "Hero");
    EXPECT_EQ(sent_.Drain().size(), 1u);

    log_.lines.clear();
    PickupRightsAnswer(context_, true, "  ");
    PickupRightsAnswer(context_, true, "Nobody");
    EXPECT_EQ(log_.lines, (std::vector<ByteString>{"note 姓名不能空白", "note 此人目前不在线上"}));
    // The blanks around the name are cut off before the lookup, so Lin is found as 4711. The own
    // name gives the own id 33, and the message then carries 0 instead.
    PickupRightsAnswer(context_, true, " Lin ");
    PickupRightsAnswer(context_, true, "Me");
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({37}) + I32(4711), B({37}) + I32(0)}));
}

TEST_F(SystemCommandsTest, PillLinesRunOnTheirOwnTimersAndPadShortNames) {
    // The time is counted in days, hence the division by 86400: the first timer below started 10
    // seconds ago and has 70 - 10 = 60 seconds left. The stopped timer and the one that ran out
    // give no line.
    const double now = 46000.5;
    role_.PillTimers[1] = {true, now - 10.0 / 86400.0, 70};  // 练功丹: 60 s left
    role_.PillTimers[0] = {false, now, 500};
    role_.PillTimers[2] = {true, now - 100.0 / 86400.0, 50};  // ran out
    const std::vector<ByteString> lines = PillTimerLines(now);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 16), ByteString("练功丹") + std::string(10, ' '));
    std::vector<ByteString> padded;
    // Names are filled up to 16 bytes, so 14 bytes get two blanks. A name of 15 bytes is left as
    // it is, and one of 21 bytes gives no line at all.
    AddPillTimerLine(std::string(15, 'a'), 1000, padded);
    AddPillTimerLine(std::string(14, 'b'), 1000, padded);
    AddPillTimerLine(std::string(21, 'c'), 1000, padded);
    ASSERT_EQ(padded.size(), 2u);
    EXPECT_EQ(padded[0], std::string(15, 'a') + FormatDurationFull(1000, false));
    EXPECT_EQ(padded[1], std::string(14, 'b') + "  " + FormatDurationFull(1000, false));

    // The running timed item effects follow the pills, by their record's name.
    TEffectManager effects;
    ScopedGlobal<TEffectManager*> effectsGlobal(EffectManager(), &effects);
    EffectRd record;
    record.EffectName = "九转大还丹";
    effects.Add(7, 0, 90000, 0, 0, 0, 0, 0, &record);
    const std::vector<ByteString> withEffects = PillTimerLines(now);
    ASSERT_EQ(withEffects.size(), 2u);
    // The name takes 10 bytes, so 6 blanks fill it to 16; the duration is the 90000 given to Add.
    EXPECT_EQ(withEffects[1], ByteString("九转大还丹") + std::string(6, ' ') + FormatDurationFull(90000, false));
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The auction command's refusals, and the reward bag's stand-in command.
class AuctionCommandShop final : public NpcShopLink {
public:
    void OpenAuctionHouse() override { ++auctions; }
    void OpenRewardBag() override { ++rewardBags; }
    int auctions = 0, rewardBags = 0;
};
// The boat manager outlives a voyage: only a ship under sail refuses the auction.
class AuctionCommandSea final : public SeaService {
public:
    // Stays true through the whole test, so a command that asked this instead of the ship under
    // sail would refuse the last run too.
    bool HasShipAtSea() override { return true; }
    bool OwnShipUnderSail() override { return atSea; }
    bool atSea = false;
};

TEST_F(SystemCommandsTest, TheAuctionIsRefusedInAContestAndAtSea) {
    AuctionCommandShop shop;
    SetSceneNpcShop(&shop);
    AuctionCommandSea sea;
    context_.sea.Set(&sea);
    StageSession session;
    ScopedGlobal<StageSession*> sessionScope{CurrentSession(), &session};
    session.InMatch = 1;
    Run(8002);
    // The contest flag is taken back first, so the second refusal can only come from the sea.
    session.InMatch = 0;
    sea.atSea = true;
    Run(8002);
    EXPECT_EQ(shop.auctions, 0);
    sea.atSea = false;
    Run(8002);
    EXPECT_EQ(shop.auctions, 1);
    const std::vector<ByteString> notes = {"note 比赛中无法使用本指令", "note 出海无法使用此指令"};
    EXPECT_EQ(log_.lines, notes);
    // The shop is a local object; the global link must let go of it before it is destroyed.
    SetSceneNpcShop(nullptr);
}

}  // namespace
}  // namespace qc::test
