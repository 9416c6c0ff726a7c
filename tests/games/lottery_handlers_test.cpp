// The number lottery's server messages (151/31 to 37) and the map event's service 99.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "games/lottery_fixture.h"
#include "games/lottery/num_gift_form.h"
#include "games/lottery/uvo_lotto2.h"
#include "games/lottery_handlers.h"
#include "net/msg_registry.h"
#include "support/note_recorder.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

class LotteryHandlers : public LotteryTestBase {
protected:
    void SetUp() override {
        LotteryTestBase::SetUp();
        RegisterNumberLotteryHandlers(context_.Messages());
        context_.scene.Set(&scene_);
    }
    void Receive(const std::string& payload) { context_.Messages().Dispatch(context_, 151, payload); }
    static std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
    static std::string Le32(uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
        return s;
    }

    class CountingScene final : public SceneService {
    public:
        void Run() override {}
        void Draw(platform::Surface&) override {}
        void FinishEffect() override { ++finished; }
        int finished = 0;
    };
    CountingScene scene_;
};

TEST_F(LotteryHandlers, SaleStateAndTheDrawOfThePeriod) {
    Receive(std::string("\x25\x01", 2) + Le16(812));
    ASSERT_NE(SelectNumForm(), nullptr);
    TB_SelectNumForm& w = *SelectNumForm();
    EXPECT_FALSE(w.Visible);  // made, not shown
    EXPECT_EQ(w.CurrentPeriod, 812);
    Receive(std::string("\x25\x05\x01", 3));
    EXPECT_TRUE(w.SaleClosed);
    Receive(std::string("\x25\x05\x07", 3));
    EXPECT_TRUE(w.SaleClosed);
    Receive(std::string("\x25\x05\x00", 3));
    EXPECT_FALSE(w.SaleClosed);

    // Opened by the map event (service 99), then a draw of another period: stays open.
    ASSERT_TRUE(NumberLotteryLink().OpenPurchaseWindow());
    EndTick();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(H().ModalWindow, &w);
    const std::string seven("\x01\x02\x03\x04\x05\x06\x07", 7);
    Receive(std::string("\x25\x04", 2) + Le16(811) + seven);
    EndTick();
    EXPECT_TRUE(w.Visible);
    EXPECT_FALSE(w.SaleClosed);
    EXPECT_EQ(scene_.finished, 0);
    // The draw of the current period closes sales and the window, and finishes the effect once.
    Receive(std::string("\x25\x04", 2) + Le16(812) + seven);
    EndTick();
    EXPECT_FALSE(w.Visible);
    EXPECT_TRUE(w.SaleClosed);
    EXPECT_EQ(scene_.finished, 1);
    EXPECT_EQ(SelectNumForm(), &w);
    // Closed again while no effect waits on it: no effect is taken off the queue.
    Receive(std::string("\x25\x04", 2) + Le16(812) + seven);
    EXPECT_EQ(scene_.finished, 1);
}

TEST_F(LotteryHandlers, PurchaseResultsSetMoneyNotesAndGroups) {
    Receive(std::string("\x1f", 1) + Le16(4) + Le32(123456) + std::string("\x01\x02\x03\x04\x05\x0a", 6));
    ASSERT_NE(SelectNumForm(), nullptr);
    TB_SelectNumForm& w = *SelectNumForm();
    EXPECT_EQ(w.OwnGroupsBought, 4);
    EXPECT_EQ(role_.Money, 123456u);
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"购买玩家选号成功", "您的玩家选号已有4组"}));
    EXPECT_EQ(w.GroupList->LineText(0), "01 ,02 ,03 ,04 ,05 ,10");
    log_.notes.clear();
    // Two groups and a ragged byte.
    Receive(std::string("\x20", 1) + Le16(9) + Le32(5000) + Le16(77) + std::string("\x0b\x0c\x0d\x0e\x0f\x10", 6) +
            std::string("\x15\x16\x17\x18\x19\x1a", 6) + "\x01");
    EXPECT_EQ(w.ComputerGroupsBought, 9);
    EXPECT_EQ(role_.Money, 5000u);
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"购买电脑选号成功", "您的电脑选号已有9组"}));
    ASSERT_EQ(w.GroupList->Count, 3);
    EXPECT_EQ(w.GroupList->LineText(2), "21 ,22 ,23 ,24 ,25 ,26");
    EXPECT_EQ(w.TotalLabels[1]->Caption, "3");
    EXPECT_EQ(w.TotalLabels[3]->Caption, "6000");

    struct Case {
        char sub, result;
        const char* note;  // null: none
    };
    const Case cases[] = {{33, 1, "购买连碰包牌成功"}, {33, 2, "购买连碰包牌失败"}, {34, 1, "购买聪明包牌成功"},
                          {34, 2, "购买聪明包牌失败"}, {35, 1, "购买组合包牌成功"}, {35, 2, "购买组合包牌失败"},
                          {35, 3, nullptr}};
    uint32_t money = 1000;
    for (const Case& c : cases) {
        log_.notes.clear();
        Receive(std::string{c.sub, c.result} + Le32(++money));
        EXPECT_EQ(role_.Money, money) << int{c.sub};
        EXPECT_EQ(log_.notes.size(), c.note ? 1u : 0u) << int{c.sub};
        if (c.note && !log_.notes.empty()) {
            EXPECT_EQ(log_.notes[0], c.note);
        }
    }
}

// A record of thousands of computer groups leaves the list, its scroll thumb and the
// totals as the same groups bought one record at a time do.
TEST_F(LotteryHandlers, ManyGroupsInOneRecordEndAsThoseBoughtOneByOne) {
    struct Seen {
        int64_t count = 0;
        std::vector<ByteString> lines;
        int32_t thumbTop = 0;
        uint32_t topIndex = 0;
        ByteString groups, money;
        bool operator==(const Seen&) const = default;
    };
    const auto seen = [] {
        const TB_SelectNumForm& w = *SelectNumForm();
        Seen s{w.GroupList->Count, {}, w.GroupList->Thumb->Top, w.GroupList->TopIndex,
               w.TotalLabels[1]->Caption, w.TotalLabels[3]->Caption};
        for (int64_t i = 0; i < s.count; ++i) s.lines.push_back(w.GroupList->LineText(i));
        return s;
    };
    const auto start = [] {
        TB_SelectNumForm::Open();
        TB_SelectNumForm& w = *SelectNumForm();
        w.GroupList->Clear();
        w.GroupList->AddGroup(std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}.data());
        w.GroupList->TopIndex = 3;  // scrolled down before the groups come
    };
    std::vector<std::string> groups;
    for (int i = 0; i < 3000; ++i) {
        std::string g;
        for (int k = 0; k < 6; ++k) g.push_back(static_cast<char>(1 + (i * 7 + k * 11) % 49));
        groups.push_back(g);
    }
    start();
    std::string record = std::string("\x20", 1) + Le16(9) + Le32(5000) + Le16(77);
    for (const std::string& g : groups) record += g;
    Receive(record + "\x01\x02");
    const Seen together = seen();
    start();
    for (const std::string& g : groups) Receive(std::string("\x20", 1) + Le16(9) + Le32(5000) + Le16(77) + g);
    const Seen oneByOne = seen();
    EXPECT_EQ(together.count, 3001);
    EXPECT_EQ(together.groups, "3001");
    EXPECT_EQ(together.lines.back(), oneByOne.lines.back());
    EXPECT_TRUE(together == oneByOne) << together.thumbTop << " " << oneByOne.thumbTop;
}

TEST_F(LotteryHandlers, ShortRecordsChangeNothing) {
    TB_SelectNumForm::Open();
    TB_SelectNumForm& w = *SelectNumForm();
    const uint32_t before = role_.Money;
    Receive(std::string("\x1f", 1) + Le16(4) + Le32(123456) + std::string("\x01\x02", 2));
    Receive(std::string("\x21\x01\x02", 3));
    Receive(std::string("\x25\x01\x05", 3));
    Receive(std::string("\x25\x04", 2) + Le16(0) + std::string("\x01\x02", 2));
    EXPECT_EQ(w.OwnGroupsBought, 0);
    EXPECT_EQ(role_.Money, before);
    EXPECT_EQ(w.GroupList->Count, 0);
    EXPECT_EQ(w.CurrentPeriod, 0);
    EXPECT_FALSE(w.SaleClosed);
    EXPECT_TRUE(log_.notes.empty());
    // A short list of draws is dropped before the prize-claim window is made; the lotto
    // amounts make the exchange window.
    Receive(std::string("\x24\x01\x02", 3));
    EXPECT_EQ(NumGiftForm(), nullptr);
    Receive(std::string("\x2a", 1) + Le32(1) + Le32(2) + Le32(3) + Le32(4));
    EXPECT_EQ(context_.Messages().DroppedRecords(), 5u);
    EXPECT_NE(Lotto2(), nullptr);
    FreeNumberLotteryWindows();
}

TEST_F(LotteryHandlers, ClaimNotesAndTheQuietSubCodes) {
    // Kinds 2 and 9: the second repeats the note before it.
    const std::string entry2 = std::string(1, '\x02') + std::string(32, '\0');
    const std::string entry9 = std::string(1, '\x09') + std::string(32, '\0');
    Receive(std::string("\x27", 1) + Le16(0) + Le32(0) + entry2 + entry9);
    Receive(std::string("\x28", 1) + Le16(12));
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"电脑号码兑奖成功", "电脑号码兑奖成功", "第12期的奖已经兑过了"}));
    log_.notes.clear();
    for (char sub = 43; sub <= 50; ++sub) Receive(std::string(1, sub) + "xyz");
    EXPECT_TRUE(log_.notes.empty());
    // The draw's coming and its numbers one by one are chat lines; an unknown kind is quiet.
    Receive(std::string("\x25\x02", 2) + Le16(12));
    Receive(std::string("\x25\x03\x02\x2a", 4));
    Receive(std::string("\x25\x09", 2));
    EXPECT_EQ(log_.chatLines, (std::vector<ByteString>{"乐透讯息:第12期乐透彩即将开奖", "第2个号码为：42"}));
    EXPECT_EQ(context_.Messages().DroppedRecords(), 0u);
}

// Through the whole client's registry: a purchase result opens the purchase window,
// stores the money and the groups held, and the bundle results note their outcome.
TEST(NumberLotteryPurchaseWires, ResultsReachTheWindowTheMoneyAndTheLog) {
    NoteRecorder purchaseNotes;
    Tqo_Role purchaseRole;
    ScopedGlobal<Tqo_Role*> purchaseRoleGlobal{OwnRole(), &purchaseRole};
    TestClient client;
    ClientContext& c = client.Context();
    c.messageLog.Set(&purchaseNotes);
    auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
        return out;
    };
    c.Messages().Dispatch(c, 151, "\x1f" + le(2, 2) + le(7000, 4) + std::string("\x07\x08\x09\x0a\x0b\x31", 6));
    ASSERT_NE(SelectNumForm(), nullptr);
    EXPECT_EQ(SelectNumForm()->OwnGroupsBought, 2);
    EXPECT_EQ(purchaseRole.Money, 7000u);
    ASSERT_EQ(SelectNumForm()->GroupList->Count, 1);
    EXPECT_EQ(SelectNumForm()->GroupList->LineText(0), "07 ,08 ,09 ,10 ,11 ,49");
    c.Messages().Dispatch(c, 151, std::string("\x22\x02", 2) + le(6000, 4));
    EXPECT_EQ(purchaseRole.Money, 6000u);
    EXPECT_EQ(purchaseNotes.notes,
              (std::vector<ByteString>{"购买玩家选号成功", "您的玩家选号已有2组", "购买聪明包牌失败"}));
    FreeNumberLotteryWindows();
}

}  // namespace
}  // namespace qc::test
