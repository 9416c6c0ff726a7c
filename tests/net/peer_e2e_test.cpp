// The link against the scripted test server, whose framing is written independently in
// Python: login, seeds, both record forms in both directions, pacing over a real socket.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/globals.h"
#include "net/net_test_util.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "support/peer_process.h"

namespace qc {
namespace {

using test::PeerEvent;
using test::PeerProcess;

class PeerLinkTest : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& args, const std::string& script = "") {
        peer_ = std::make_unique<PeerProcess>(args, script);
        comm_.SetOnConnect([this] {
            comm_.NormalQueue.clear();
            comm_.PriorityQueue.clear();
            comm_.ConnectedFlag = 1;
            sender_.SendLogin("Tester 01", "Secret Pw");
        });
        comm_.Connect("127.0.0.1", peer_->Port());
    }

    // One main-loop tick of the link: the socket's events, the stage's handling of the
    // accepted login's seed, then the send side.
    void Tick() {
        comm_.PollSocket();
        while (handled_ < comm_.ReceivedCodes.size()) {
            uint8_t code = comm_.ReceivedCodes[handled_];
            const std::string_view p = comm_.ReceivedPayloads[handled_];
            if (code == 1 && p.size() >= 5 && p[0] != 0) ApplyConnectionSeed(p.substr(1, 4));
            ++handled_;
        }
        comm_.PumpSendQueues();
        comm_.FlushSendBuffers();
    }

    bool TickUntil(const std::function<bool()>& cond, int ms = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!cond()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool PeerHas(size_t records) {
        return peer_->PumpUntil([&](const std::vector<PeerEvent>& ev) {
            size_t n = 0;
            for (auto& e : ev) n += e.event == "record";
            return n >= records;
        }, [this] { Tick(); });
    }

    test::ScopedWire wire_;
    ScopedGlobal<ByteString> version_{FileVersionText(), "1.0.0 Test"};
    ScopedGlobal<ByteString> account_{CommandLineAccount(), ""};
    Tqo_Commute comm_;
    Tqo_MsgSender sender_{&comm_};
    std::unique_ptr<PeerProcess> peer_;
    size_t handled_ = 0;
};

TEST_F(PeerLinkTest, LoginSeedsAndRecordsBothWays) {
    std::string big(600, 'Q');
    std::string bigHex;
    for (size_t i = 0; i < big.size(); ++i) bigHex += "51";
    Start({"--accept", "--seed", "01020304", "--login-seed", "a1b2c3d4"},
          "send 20 0a0b\nexpect 9\nsend 33 " + bigHex + "\nsend 34\n");
    // Seed record at connect, then the accepted login.
    ASSERT_TRUE(TickUntil([&] { return comm_.ReceivedCodes.size() >= 3; }));
    EXPECT_EQ(comm_.ReceivedCodes[0], 153);
    EXPECT_EQ(comm_.ReceivedPayloads[0], std::string("\x04\x01\x02\x03\x04", 5));
    EXPECT_EQ(comm_.ReceivedCodes[1], 1);
    EXPECT_EQ(comm_.ReceivedPayloads[1].substr(0, 5), std::string("\x01\xA1\xB2\xC3\xD4", 5));
    EXPECT_EQ(comm_.ReceivedCodes[2], 20);
    EXPECT_EQ(comm_.ReceivedPayloads[2], "\x0a\x0b");

    auto records = peer_->Records();
    ASSERT_GE(records.size(), 1u);
    EXPECT_EQ(records[0].code, 1);
    EXPECT_EQ(records[0].payload, std::string("\x00\x0e\x00", 3) + "tester00000001" + std::string("\x08\x00", 2) +
                                      "secretpw" + std::string("\x09\x00", 2) + "1.0.0test");

    // Under the accepted login's session: a short and a long message.
    comm_.QueueMessage(std::string("\x09", 1) + "short");
    comm_.QueueMessage(std::string("\x0A", 1) + std::string(400, 'L'));
    ASSERT_TRUE(PeerHas(3));
    records = peer_->Records();
    EXPECT_EQ(records[1].code, 9);
    EXPECT_EQ(records[1].payload, "short");
    EXPECT_EQ(records[2].code, 10);
    EXPECT_EQ(records[2].payload, std::string(400, 'L'));

    // Both sides of the short/long boundary, code 0, and a chat message.
    comm_.QueueMessage(std::string("\x0B", 1) + std::string(249, 's'));
    comm_.QueueMessage(std::string("\x0C", 1) + std::string(250, 'l'));
    comm_.QueueMessage(std::string("\x00\x01", 2));
    comm_.QueueMessage(std::string("\x03", 1) + "chat");
    ASSERT_TRUE(PeerHas(7));
    records = peer_->Records();
    EXPECT_EQ(records[3].code, 3);  // the priority queue does not wait for the budget
    EXPECT_EQ(records[3].payload, "chat");
    EXPECT_EQ(records[4].code, 11);
    EXPECT_EQ(records[4].payload, std::string(249, 's'));
    EXPECT_EQ(records[5].code, 12);
    EXPECT_EQ(records[5].payload, std::string(250, 'l'));
    EXPECT_EQ(records[6].code, 0);
    EXPECT_EQ(records[6].payload, "\x01");

    ASSERT_TRUE(TickUntil([&] { return comm_.ReceivedCodes.size() >= 5; }));
    EXPECT_EQ(comm_.ReceivedCodes[3], 33);
    EXPECT_EQ(comm_.ReceivedPayloads[3], big);
    EXPECT_EQ(comm_.ReceivedCodes[4], 34);
    EXPECT_EQ(comm_.ReceivedPayloads[4], "");
    for (auto& e : peer_->Events()) EXPECT_NE(e.event, "bad_frame");
}

TEST_F(PeerLinkTest, RefusedLoginKeepsFirstRecordModeAndLongFirstRecordFolds) {
    std::string big(300, 'F');
    std::string bigHex;
    for (size_t i = 0; i < big.size(); ++i) bigHex += "46";
    Start({"--refuse", "8", "--script-at-connect"}, "expect 1\nwait 50\nsend 77 " + bigHex + "\n");
    ASSERT_TRUE(TickUntil([&] { return comm_.ReceivedCodes.size() >= 2; }));
    EXPECT_EQ(comm_.ReceivedCodes[0], 1);
    EXPECT_EQ(comm_.ReceivedPayloads[0], std::string("\x00\x08", 2));
    // The refusal is a 6-byte record: the first-record mode stays for the long record,
    // which the peer sent with a 2-byte code field.
    EXPECT_EQ(comm_.ReceivedCodes[1], 77);
    EXPECT_EQ(comm_.ReceivedPayloads[1], big);
    EXPECT_EQ(comm_.FirstRecordFlag, 0);
    EXPECT_EQ(comm_.ReceiveErrorCount, 0);
}

TEST_F(PeerLinkTest, ServerCloseClearsTheConnectedFlag) {
    int disconnects = 0;
    Start({"--accept"}, "close\n");
    comm_.SetOnDisconnect([&] {
        ++disconnects;
        comm_.ConnectedFlag = 0;
    });
    ASSERT_TRUE(TickUntil([&] { return disconnects == 1; }));
    EXPECT_EQ(comm_.ConnectedFlag, 0);
    EXPECT_FALSE(comm_.GameSocketActive(0));
}

}  // namespace
}  // namespace qc
