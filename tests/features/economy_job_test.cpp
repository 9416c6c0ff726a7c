// The escort and post-office jobs: the offered jobs, the goods consigned to the player, the
// work items handed out and claimed, and the reward of a finished job.
#include <gtest/gtest.h>

#include "features/economy/economy_module.h"
#include "features/economy/job_handles.h"
#include "features/economy/vy_bodyguard.h"
#include "scene/scene_npc_services.h"
#include "features/economy_fixture.h"
#include "support/bytes.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

// Feeds byte records to the client under their message codes and compares what they leave in the
// economy module, the player's role and the notes. The module owns the two jobs through smart
// pointers, and a record fills a job only if one is held there, so tests that need a job create it
// before dispatching. The second fixture builds on the first, adding the agency's goods and role
// values, and enters through the NPC window call instead of a record. What the client answers is
// read back from the sent bytes.
class JobTest : public EconomyTest {
protected:
    JobTest() {
        // Name and description differ, which shows the source of a text: goods lines use the name,
        // notes about work items the description.
        items_.Add(11001, 0, 0, 1, "短剑").Description.Set("一把短剑");
        items_.Add(11002, 0, 0, 1, "长长长长长长长长长长长长长剑");  // 28 bytes
        role_.Money = 1000;
    }
    EconomyModule& Economy() { return client_.Context().Module<EconomyModule>(); }
    Tqo_Player& Player(int32_t id, const char* name) {
        Tqo_Player& p = *players_.GetPlayer(players_.IndexOrAdd(id));
        p.SetName(name);
        return p;
    }
    Tqo_PlayerManager players_;
    // Declared after players_, so it is destroyed first, while the manager it points to still
    // exists.
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
};

TEST_F(JobTest, JobListLinesStandTheShortRewardsUnderTheLongOnes) {
    Economy().PostOfficeJob = std::make_unique<TVy_PostOfficeHandle>();
    Economy().EscortJob = std::make_unique<TVy_BodyGaurdHandle>();
    // The last two bytes are too few for another 32-bit reward and add no entry.
    Dispatch(77, B(1) + I32(500) + I32(2000) + I32(1000) + I32(1001) + "xy");
    EXPECT_EQ(Economy().PostOfficeJob->Rewards, (std::vector<int32_t>{500, 2000, 1000, 1001}));
    // 500 and 1000 get a blank before the number, 1001 and 2000 none, so the switch lies between
    // 1000 and 1001.
    EXPECT_EQ(Economy().PostOfficeJob->JobLines,
              (std::vector<ByteString>{"报酬 500 元的工作", "报酬2000 元的工作", "报酬 1000 元的工作", "报酬1001 元的工作"}));
    EXPECT_TRUE(Economy().EscortJob->Rewards.empty());
    // Kinds 2 to 6 fill the escort job; any other kind nothing.
    Dispatch(77, B(6) + I32(300));
    EXPECT_EQ(Economy().EscortJob->JobLines, (std::vector<ByteString>{"报酬 300 元的工作"}));
    Dispatch(77, B(7) + I32(900));
    Dispatch(77, B(0) + I32(900));
    // An unknown kind neither adds to the held rewards nor clears them.
    EXPECT_EQ(Economy().EscortJob->Rewards, (std::vector<int32_t>{300}));
    EXPECT_TRUE(Notes().empty());
}

TEST_F(JobTest, JobListWithoutItsJobIsIgnored) {
    Dispatch(77, B(1) + I32(500));
    Dispatch(77, B(2) + I32(500));
    EXPECT_EQ(Economy().PostOfficeJob, nullptr);
    EXPECT_EQ(Economy().EscortJob, nullptr);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(JobTest, GoodsListCutsLongSendersAndKeepsEntriesBeforeACutOne) {
    Economy().EscortJob = std::make_unique<TVy_BodyGaurdHandle>();
    const ByteString twelve = "ABCDEFGHIJKL";
    const ByteString ten = "ABCDEFGHIJ";
    // A goods record is a length byte, the sender, the 16-bit item id, another 16-bit number and
    // one byte: 18 bytes with this 12-byte sender.
    ByteString p = B(12) + twelve + U16(11001) + U16(3) + B(9);
    p += B(10) + ten + U16(11002) + U16(0) + B(1);
    // The length byte promises five bytes and two follow, so reading ends inside the sender.
    p += B(5) + "Bo";  // cut short
    Dispatch(73, p);
    const TVy_BodyGaurdHandle& job = *Economy().EscortJob;
    ASSERT_EQ(job.GoodsLines.size(), 2u);
    // The 4-byte name is filled up to 25 bytes with 21 blanks, and the sender is cut to ten bytes
    // before the dots.
    EXPECT_EQ(job.GoodsLines[0], "短剑" + ByteString(21, ' ') + "ABCDEFGHIJ..");
    // A name longer than 24 bytes gets no padding; a 10-byte sender no dots.
    EXPECT_EQ(job.GoodsLines[1], "长长长长长长长长长长长长长剑" + ten);
    ASSERT_EQ(job.ReceivedGoods.size(), 2u);
    // The held entry keeps the raw record with all 12 sender bytes; the cut affects the shown line
    // alone.
    EXPECT_EQ(job.ReceivedGoods[0], B(12) + twelve + U16(11001) + U16(3) + B(9));
    // The cut record ended the handler before the job's state changed.
    EXPECT_EQ(job.State, 0);
    Dispatch(73, B(2) + "Bo" + U16(11001) + U16(0) + B(1));
    EXPECT_EQ(Economy().EscortJob->State, 1);
    // A new list replaces the held goods: each line's tooltip shows its own entry.
    EXPECT_EQ(Economy().EscortJob->ReceivedGoods.size(), 1u);
    EXPECT_EQ(Economy().EscortJob->GoodsLines.size(), 1u);
}

TEST_F(JobTest, ConsignmentNamesOnlyAnotherKnownPlayer) {
    Player(5000, "Me");
    Player(7, "Ann");
    // The money is the new total, not an amount to add: the role goes from 1000 to 900 with the
    // first record.
    const auto consigned = [](int32_t player, uint16_t goods, int32_t money) {
        return I32(player) + U16(goods) + ByteString(3, '\0') + I32(money);
    };
    Dispatch(74, consigned(5000, 1, 900));
    EXPECT_EQ(role_.Money, 900u);
    Dispatch(74, consigned(7, 0, 800));
    // Two more ways to stay silent: player 7 is known but the goods number is 0, and player 99 is
    // not in the manager.
    Dispatch(74, consigned(99, 1, 700));
    EXPECT_TRUE(Notes().empty());
    Dispatch(74, consigned(7, 1, 600));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"Ann托镖给您"}));
    EXPECT_EQ(role_.Money, 600u);
}

TEST_F(JobTest, WorkItemsAndClaimedItems) {
    Economy().EscortJob = std::make_unique<TVy_BodyGaurdHandle>();
    Dispatch(71, U16(11001) + U16(2) + B(5));
    EXPECT_EQ(role_.CountItem(11001), 1);
    EXPECT_NE(Economy().EscortJob, nullptr);
    // Message 76 is the record of message 71 with the new money total behind it. It also ends the
    // job, which 71 leaves in place.
    Dispatch(76, U16(11001) + U16(2) + B(5) + I32(4321));
    EXPECT_EQ(role_.CountItem(11001), 2);
    EXPECT_EQ(role_.Money, 4321u);
    EXPECT_EQ(Economy().EscortJob, nullptr);
    // Seven bytes claim one item and leave the two trailing bytes.
    Dispatch(75, U16(11002) + U16(0) + B(1) + "zz");
    EXPECT_EQ(role_.CountItem(11002), 1);
    // An empty claim still gives the success note, hence its second appearance in the list below.
    Dispatch(75, "");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"获得打工物品一把短剑", "获得打工物品一把短剑", "您已成功领取物品",
                                                "您已成功领取物品"}));
}

TEST_F(JobTest, QuestRewardShowsGainsAndDropsInSixtyFourBits) {
    role_.Money = 1000;
    role_.Attr68 = 4000000000u;  // experience above the signed range
    role_.Attr61 = 300;
    Economy().EscortJob = std::make_unique<TVy_BodyGaurdHandle>();
    // The reward removes the item noted in the job, so the bag is given the same id and numbers
    // further down.
    Economy().EscortJob->WorkItem = {11001, 2, 5};
    Economy().PostOfficeJob = std::make_unique<TVy_PostOfficeHandle>();
    Economy().PostOfficeJob->WorkItem = {11002, 0, 1};
    role_.AddItem(11001, 2, 5, 0);
    role_.AddItem(11002, 0, 1, 0);
    // The record carries new totals and the notes show differences: 1500 - 1000 = 500, 4000000100
    // - 4000000000 = 100 and 100 - 300 = -200. The cast keeps the 32 bits, which end up in the
    // role as an unsigned value.
    Dispatch(72, I32(1500) + I32(static_cast<int32_t>(4000000100u)) + I32(100));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"获得金钱500", "获得江湖历练100", "获得名声-200"}));
    EXPECT_EQ(role_.Money, 1500u);
    EXPECT_EQ(role_.Attr68, 4000000100u);
    EXPECT_EQ(role_.Attr61, 100u);
    EXPECT_EQ(role_.CountItem(11001), 0);
    EXPECT_EQ(role_.CountItem(11002), 0);
    EXPECT_EQ(Economy().EscortJob, nullptr);
    EXPECT_EQ(Economy().PostOfficeJob, nullptr);
    // An experience drop from above 2^31 to 0 is a negative gain, not a wrapped one.
    notes_.notes.clear();
    Dispatch(72, I32(1500) + I32(0) + I32(100));
    EXPECT_EQ(Notes()[1], "获得江湖历练-4000000100");
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The escort agency's valuable work and hand-in services, reached as the NPC services do.
class EscortServiceTest : public JobTest {
protected:
    EscortServiceTest() {
        for (uint16_t id : {51321, 47001, 47162}) items_.Add(id, 20, 0, 1, "镖");  // bag 3
        items_.Add(50522, 40, 0, 1, "镖");                                         // bag 5
        // These three values lie exactly on the limits of the valuable work, so lowering one of
        // them by 1 is enough to be refused.
        role_.Attr43 = 100000;
        role_.Attr61 = 100;
        role_.Attr68 = 100;
    }
    void Service(const char* operation, int32_t mode) {
        NpcWindows().Open("economy", "TVy_BodyGaurdHandle", NpcWindowCall{operation, {mode}, {}, {}});
    }
};

TEST_F(EscortServiceTest, TheValuableWorkChecksItsRequirementsInOrder) {
    struct Case {
        uint32_t combat, fame, jianghu;
        const char* note;
    };
    // Each row passes the checks before its own and fails its own by 1. The first row fails all
    // three, yet one note appears, so the first failure ends the checking.
    const std::vector<Case> cases = {
        {99999, 0, 0, "实战经验不足100000,无法运送贵重镖"},
        {100000, 99, 0, "名声不足100,无法运送贵重镖"},
        {100000, 100, 99, "江湖历练不足100,无法运送贵重镖"},
    };
    for (const Case& c : cases) {
        role_.Attr43 = c.combat;
        role_.Attr61 = c.fame;
        role_.Attr68 = c.jianghu;
        notes_.notes.clear();
        Service("AskValuableWorkKind", 3);
        ASSERT_EQ(Notes().size(), 1u) << c.note;
        EXPECT_EQ(Notes()[0], ByteString(c.note));
        // The job is created with its mode even when the work is refused.
        ASSERT_NE(Economy().EscortJob, nullptr);
        EXPECT_EQ(Economy().EscortJob->Mode, 3);
    }
    // 51321 in bag 3 comes before 50522 in bag 5: state 1, no valuable escort to carry.
    role_.Attr68 = 100;
    role_.AppendItem(50522, 0, 1);
    role_.AppendItem(51321, 0, 1);
    // 50522 was added first, so a result that depends on 51321 follows the order of the bags and
    // not the order of adding.
    ASSERT_EQ(role_.Bag(3).Places[0].Id(), 51321);
    EXPECT_EQ(ValuableEscortState(role_), 1);
    notes_.notes.clear();
    Service("AskValuableWorkKind", 3);
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Notes()[0], ByteString("目前没有贵重镖可供运送..."));
}

TEST_F(EscortServiceTest, HandingInSendsTheAgencyWorkItemButNeverALetter) {
    role_.AppendItem(47162, 0, 1);  // the post office's letter
    Service("DeliverWorkGoods", 4);
    ASSERT_EQ(Notes().size(), 1u);
    EXPECT_EQ(Notes()[0], ByteString("您的身上没有打工物品"));
    // A refused hand-in leaves no job behind and sends nothing.
    EXPECT_EQ(Economy().EscortJob, nullptr);
    EXPECT_TRUE(Sent().empty());
    role_.AppendItem(47001, 2, 9);
    Service("DeliverWorkGoods", 4);
    ASSERT_EQ(Sent().size(), 1u);
    // After the code 0x41 come the item id 47001 (0xB799) and the number 2, both low byte first,
    // then the byte 9. The explicit length 6 is needed because the text contains a zero byte.
    EXPECT_EQ(Sent()[0].substr(0, 6), std::string("\x41\x99\xb7\x02\x00\x09", 6));
    EXPECT_EQ(EscortFeePerPiece(1000), 100);
    // Twenty times the argument gives ten times the fee, so the fee is not a fixed share of it.
    EXPECT_EQ(EscortFeePerPiece(20000), 1000);
}

}  // namespace
}  // namespace qc::test
