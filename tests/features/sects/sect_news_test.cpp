// The player-founded sects' news (191/1-51) received through the whole client: founding
// and its votes, dissolving, members, titles and grade places.
#include <gtest/gtest.h>

#include "features/sects/sect_window_close.h"
#include "handlers/news_more_fixture.h"
#include "support/item_table_scope.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// A founding by the own character opens the feature window: it goes with the case.
class SectNewsTest : public NewsMoreTest {
protected:
    ~SectNewsTest() override { CloseSectWindows(); }
};

// The fee is 5,000,000. A founder holding 4,999,999 ends at 0, so the unsigned balance must stop
// there and not wrap round; one holding 6,000,000 keeps 1,000,000.
TEST_F(SectNewsTest, FoundingTakesTheFeeFromTheFounderAndCongratulatesOthers) {
    Player(kNewsOwnId, "Me");
    role.Money = 4999999;
    Send(191, B(1) + I32(kNewsOwnId) + U16(300) + B(2) + "NewSect");
    EXPECT_EQ(role.Money, 0u);
    // The own founding writes no note; the congratulation is for foundings by other known players.
    EXPECT_TRUE(log.notes.empty());
    ASSERT_NE(sects.Find(300), nullptr);
    EXPECT_EQ(sects.Find(300)->HeadId, kNewsOwnId);
    EXPECT_EQ(players.Find(kNewsOwnId)->FactionId, 300);
    role.Money = 6000000;
    Send(191, B(1) + I32(kNewsOwnId) + U16(301) + B(2) + "Other");
    EXPECT_EQ(role.Money, 1000000u);
    Player(12, "Gus");
    Send(191, B(1) + I32(12) + U16(302) + B(1) + "Third");
    Send(191, B(1) + I32(13) + U16(303) + B(1) + "Fourth");  // unknown founder: no note
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"恭贺Gus创立了「Third」门派"}));
    // A negative founder id is refused before anything is stored, so the sect table gets no entry
    // for 304.
    Send(191, B(1) + I32(-4) + U16(304) + B(1) + "Bad");
    EXPECT_EQ(sects.Find(304), nullptr);
}

TEST_F(SectNewsTest, FoundingApprovalNeedsTenVotes) {
    // Nine votes give only the refusal and no prompt; the tenth is the first that opens the name
    // prompt.
    Send(191, B(39) + U16(9));
    EXPECT_TRUE(prompts.captions.empty());
    Send(191, B(39) + U16(10));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"同意你的票数不足，无法创派", "同意你的票数有10票，恭喜你可以创派了"}));
    EXPECT_EQ(prompts.captions, (std::vector<ByteString>{"请输入要创立门派的名字"}));
    // The prompt answers to the sect-name procedure: a new name goes out as 161/1.
    prompts.answer(true, "Lotus");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], B({161, 1}) + "Lotus");
}

TEST_F(SectNewsTest, FoundingVotesTellAgreementFromRefusal) {
    Player(14, "Hal");
    Send(191, B(41) + I32(14) + B(1) + U16(4));
    Send(191, B(41) + I32(14) + B(0) + U16(4));
    // Player 15 is not in the directory, so this vote leaves no note: three messages give two
    // lines.
    Send(191, B(41) + I32(15) + B(1) + U16(4));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Hal同意你创派，目前累积票数：4", "Hal不同意你创派，目前累积票数：4"}));
}

TEST_F(SectNewsTest, SupportQuestionCountsDownAndAnswersWithTheFounder) {
    Player(16, "Ivy");
    Send(191, B(38) + I32(16));
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, ByteString("Ivy要求你要不要支持创派"));
    EXPECT_EQ(questions.asked[0].seconds, 60);
    // The answer callback gets the choice and the founder's id. A refusal goes out as 161/32 with
    // the id 16 in four bytes and a closing 0.
    questions.asked[0].answer(false, 16);
    EXPECT_EQ(Sent().back(), B({161, 32}) + I32(16) + B(0));
}

TEST_F(SectNewsTest, GradePlacesFillInOrder) {
    sects.FindOrAdd(310)->Name = "Own";
    role.SetFactionId(310);
    // Only three of the places are sent. They land in places 0 to 2 in message order, and the
    // place after them stays 0.
    Send(191, B(46) + I32(101) + I32(102) + I32(103));
    const auto& places = sects.Find(310)->RankPlaces;
    EXPECT_EQ(places[0], 101);
    EXPECT_EQ(places[1], 102);
    EXPECT_EQ(places[2], 103);
    EXPECT_EQ(places[3], 0);
}

TEST_F(SectNewsTest, DissolvingByReason) {
    struct Case {
        uint8_t reason;
        const char* note;
        bool keepsSect;
    };
    // Reason 1 only removes the head, so the sect, the own membership and the member's names stay.
    // Reasons 2 and 5 remove the sect, and everything that points to it must go too.
    const Case cases[] = {
        {1, "掌门人被罢免成功", true},
        {2, "门派被解散，因为门派缴不出钱", false},
        {5, "门派解散(server)", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // The log runs on through the loop, so it is emptied to compare just this case's note.
        log.notes.clear();
        Tqo_Faction* f = sects.FindOrAdd(320);
        f->Name = "Pine";
        f->HeadId = 77;
        // The index is read before the message, because a dissolved sect can no longer be looked
        // up by its id.
        const int32_t place = sects.IndexOfId(320);
        role.SetFactionId(320);
        // A member in the directory: a dissolved sect leaves no trace on its record.
        Tqo_Player& member = Player(18, "Kim");
        member.FactionId = 320;
        member.SetFactionName("Pine");
        member.SetFactionTitle("Elder");
        Send(191, B(21) + U16(320) + B(k.reason));
        EXPECT_EQ(log.notes, std::vector<ByteString>{k.note});
        EXPECT_EQ(role.GetFactionId(), k.keepsSect ? 320 : 0);
        EXPECT_EQ(sects.Find(320) != nullptr, k.keepsSect);
        EXPECT_EQ(member.FactionId, k.keepsSect ? 320 : 0);
        EXPECT_EQ(member.FactionName.empty(), !k.keepsSect);
        EXPECT_EQ(member.FactionTitle.empty(), !k.keepsSect);
        // The freed place is the table's last: the table ends before it.
        if (!k.keepsSect) {
            EXPECT_LE(sects.Top, place);
        }
        if (k.keepsSect) {
            // With reason 1 the sect loses its head: the id goes from 77 to 0 while the entry
            // itself remains.
            EXPECT_EQ(sects.Find(320)->HeadId, 0);
        }
    }
}

TEST_F(SectNewsTest, MembersJoinLeaveAndAreExpelled) {
    sects.FindOrAdd(330)->Name = "Reed";
    Player(kNewsOwnId, "Me");
    Send(191, B(10) + I32(kNewsOwnId) + U16(330));
    EXPECT_EQ(role.GetFactionId(), 330);
    // The first own-sect state follows membership: 1 after joining, 0 again after leaving.
    EXPECT_EQ(sects.OwnSectState[0], 1);
    EXPECT_EQ(players.Find(kNewsOwnId)->FactionName, ByteString("Reed"));
    Tqo_Player& j = Player(17, "Jo");
    j.FactionId = 330;
    j.SetFactionName("Reed");
    Send(191, B(45) + I32(17) + B(2) + "Jo");
    EXPECT_EQ(j.FactionId, 0);
    EXPECT_TRUE(j.FactionName.empty());
    // The joining message with sect 0 means leaving. It writes no note, so the three messages of
    // this case give two lines.
    Send(191, B(10) + I32(kNewsOwnId) + U16(0));
    EXPECT_EQ(role.GetFactionId(), 0);
    EXPECT_EQ(sects.OwnSectState[0], 0);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Me已经成为Reed门派", "Jo已经被门派开除"}));
}

TEST_F(SectNewsTest, CommandsAndPenaltiesOutsideTheirTablesAreRefused) {
    Player(18, "Kai");
    // Each accepted message is followed by one whose index lies outside its table: command 2 then
    // 5, penalty 3 then 6. The last message has no body at all. Five messages therefore give two
    // notes, and the refused ones must not index past a table.
    Send(191, B(5) + I32(18) + B({2, 1}));
    Send(191, B(5) + I32(18) + B({5, 1}));
    Send(191, B({23, 3, 12}));
    Send(191, B({23, 6, 12}));
    Send(191, B({26}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Kai被授权使用指令「门派发信_", "你被门派以违反规定处罚不准吃荤，尚余12分钟"}));
}

// The sect store's take-out (191/16) of 65,535 pieces fills the bags as far as adding the
// pieces one by one does.
TEST_F(SectNewsTest, TakeOutOfTheLargestCountFillsTheBagsAsFarAsTheyGo) {
    ItemTableScope items(29500);
    items.Add(701, 1, "Herb");
    Tqo_Role twin;
    // The twin role takes single pieces until one is refused, which gives the capacity to compare
    // with, without fixing a number here.
    while (twin.AddItem(701, 0, 0, 0)) {
    }
    Send(191, B(16) + U16(701) + U16(0) + B(0) + U16(0xFFFF));
    EXPECT_EQ(role.ItemTotal, twin.ItemTotal);
    // Without this check the comparison above would also pass if neither role could take a single
    // piece.
    EXPECT_GT(role.ItemTotal, 0);
}

}  // namespace
}  // namespace qc::test
