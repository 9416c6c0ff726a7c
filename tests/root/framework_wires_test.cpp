// The window framework's and the link's operations as the running client reaches them:
// each test builds the client through the real composition root and starts from a server
// record or the player's input, never from the operation itself.
#include <gtest/gtest.h>

#include <memory>

#include "base/globals.h"
#include "net/out_codes_028_049.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/socket.h"
#include "support/bytes.h"
#include "net/net_test_util.h"
#include "support/test_client.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

// The built client with a connection whose sends are caught before any socket, and a
// character table whose own avatar is `kOwn`.
class LinkWiresTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwn = 5;
    LinkWiresTest() {
        comm_.RestartFlag = 1;  // game socket B, as the capture of the other wire tests
        men_.OwnAvatarId = kOwn;
        men_.AddMan(kOwn);
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // Queues `n` messages that owe the normal delay and runs one tick's pump.
    size_t LeftAfterOnePump(int n) {
        for (int i = 0; i < n; ++i) comm_.QueueMessage(B({30, 1, static_cast<uint8_t>(i)}));
        comm_.PumpSendQueues();
        return comm_.NormalQueue.size();
    }

    TestClient client_;
    ScopedWire wire_;
    Tqo_Commute comm_{[] { return std::make_unique<platform::ScriptedClientSocket>(); }};
    Tqo_MsgSender sender_{&comm_};
    ScopedGlobal<Tqo_MsgSender*> senderGlobal_{MsgSender(), &sender_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
};

// The deck list marks the own avatar aboard: from then on the whole normal queue leaves
// in one tick, as it does in a battle; off the deck the pacing holds again.
TEST_F(LinkWiresTest, DeckListSwitchesThePumpToAllAtOnce) {
    EXPECT_EQ(LeftAfterOnePump(3), 2u);
    comm_.NormalQueue.clear();
    Dispatch(186, B({82}) + I32(kOwn) + B({1}));
    EXPECT_EQ(LeftAfterOnePump(3), 0u);
    Dispatch(186, B({82}) + I32(kOwn) + B({0}));
    EXPECT_EQ(LeftAfterOnePump(3), 2u);
}

// The builders' game-master gates read the own avatar's id: a trade invitation leaves for
// an ordinary character and not for one in the game-master range.
TEST_F(LinkWiresTest, BuildersSeeTheOwnAvatarsId) {
    SendTradeInvite(sender_, 77);
    EXPECT_EQ(comm_.NormalQueue.size(), 1u);
    comm_.NormalQueue.clear();
    men_.OwnAvatarId = 90;
    men_.AddMan(90);
    SendTradeInvite(sender_, 77);
    EXPECT_TRUE(comm_.NormalQueue.empty());
}

}  // namespace
}  // namespace qc::test
