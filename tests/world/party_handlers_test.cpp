// Parties and titles as the player directory holds them: the party invitation's answers,
// title lists, the common id list, and the notes of the party messages.
#include "world/party_handlers.h"

#include <gtest/gtest.h>

#include "base/globals.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/socket.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

ByteString I32(int32_t v) {
    ByteString p;
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return p;
}
ByteString B(uint8_t v) { return ByteString(1, static_cast<char>(v)); }

class Notes final : public MessageLogService {
public:
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<ByteString> notes;
};

class PartyHandlersTest : public WorldTest {
protected:
    PartyHandlersTest() {
        RegisterPartyHandlers(context.Messages());
        context.messageLog.Set(&log);
        MsgSender = &sender;
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    std::vector<ByteString> Sent() const { return {comm.NormalQueue.begin(), comm.NormalQueue.end()}; }
    Notes log;
    ScopedGlobal<Tqo_MsgSender*> senderScope{MsgSender, nullptr};
    Tqo_Commute comm{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
    Tqo_MsgSender sender{&comm};
};

TEST_F(PartyHandlersTest, InvitationFromAnUnreachableInviterIsRefusedAndASpecialFigureGetsNoAnswer) {
    Tqo_Man& own = MakeOwn(4321, 1, 100, 100);
    MakeMan(20, 2, 110, 100);  // another map: out of reach
    Send(46, I32(20));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], ByteString("\x2d\x00", 2) + I32(20));
    MakeMan(21, 1, 116, 100);
    own.SetFigure(140);
    Send(46, I32(21));
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(log.notes.empty());
}

TEST_F(PartyHandlersTest, TitleListsAndTheCommonIdList) {
    Send(47, B(4));
    EXPECT_EQ(players->TitleIds[0], 1);
    Send(47, B(9) + I32(5) + I32(6));
    EXPECT_EQ(players->TitleIdsB, (std::array<int32_t, 3>{5, 6, 0}));
    Send(47, B(10) + I32(1) + I32(2) + I32(3) + I32(4) + I32(5));
    EXPECT_EQ(players->TitleIdsC, (std::array<int32_t, 4>{1, 2, 3, 4}));
    // B before any A: an empty common list.
    Send(47, B(12) + I32(3) + I32(3));
    EXPECT_TRUE(players->IdListCommon.empty());
    Send(47, B(11) + I32(3) + I32(7));
    Send(47, B(12) + I32(3) + I32(3) + I32(7));
    EXPECT_EQ(players->IdListCommon, (std::vector<int32_t>{3, 3}));
}

TEST_F(PartyHandlersTest, NotesOfLeavingRefusingAndLootPermission) {
    own.id = 4321;
    players->GetPlayer(players->IndexOrAdd(7))->SetName("Ann");
    Send(44, I32(4321));
    Send(45, I32(4321));
    Send(45, I32(8));
    Send(47, B(2) + I32(7) + I32(4321));
    Send(47, B(2) + I32(7) + I32(99));
    Send(41, I32(7) + B(1));
    Send(41, I32(7) + B(2));
    Send(41, I32(7) + B(3));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"你已被踢出队伍", "你已经离开队伍", "Ann 拒绝加入你的队伍",
                                                  "Ann授权你捡取他遗物上的物品", "Ann取消授权你捡取他遗物上的物品"}));
    // A negative id is refused.
    const uint64_t dropped = context.Messages().DroppedRecords();
    Send(44, I32(-5));
    EXPECT_EQ(context.Messages().DroppedRecords(), dropped + 1);
}

}  // namespace
}  // namespace qc::test
