#include "net/qo_comm.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "base/diag.h"
#include "base/errors.h"
#include "net/net_test_util.h"
#include "platform/clock.h"
#include "support/fake_net_world.h"

namespace qc {
namespace {

using platform::ScriptedClientSocket;
using test::FirstLongRecord;
using test::ScopedWire;
using test::ServerFrame;
using test::ServerRecord;

// A connection over two scripted sockets, with a manual clock at the game's start tick.
class CommuteTest : public ::testing::Test {
protected:
    CommuteTest() : scopedClock_(clock_) {
        clock_.SetMs(432000);
        comm_ = std::make_unique<Tqo_Commute>([this] {
            auto s = std::make_unique<ScriptedClientSocket>();
            sockets_.push_back(s.get());
            return s;
        });
    }

    ScriptedClientSocket& A() { return *sockets_[0]; }
    ScriptedClientSocket& B() { return *sockets_[1]; }

    void ConnectA() {
        comm_->Connect("127.0.0.1", 7000);
        A().AcceptConnection();
        comm_->PollSocket();
        ASSERT_EQ(comm_->ConnectedFlag, 1);
    }

    // One main-loop tick of the send side, 20 ms after the last.
    void Tick(uint32_t ms = 20) {
        clock_.AdvanceMs(ms);
        comm_->PumpSendQueues();
        comm_->FlushSendBuffers();
    }

    // The codes of the frames the socket took (frames unscrambled, records parsed with
    // the session's prefix length).
    std::vector<int> SentCodes() {
        std::vector<int> codes;
        const std::string& s = A().Sent();
        const WireTables& t = CurrentWireTables();
        size_t aLen = t.A(Session().prefixRow, Session().prefixColumn).size();
        size_t pos = 0;
        while (pos + 2 <= s.size()) {
            size_t n = static_cast<uint8_t>(s[pos]) | (static_cast<uint8_t>(s[pos + 1]) << 8);
            std::string c = s.substr(pos + 2, n);
            DescrambleVariant(c, 0, t.k1, t.k2, t.k3);
            uint8_t sub = static_cast<uint8_t>(c[aLen + 1]);
            for (int code = 1; code < 256; ++code) {
                if (t.codeSubstitution[code] == sub) codes.push_back(code);
            }
            pos += n + 2;
        }
        return codes;
    }

    static ByteString Msg(uint8_t code, uint8_t second = 0) {
        return ByteString{static_cast<char>(code), static_cast<char>(second)};
    }

    ScopedWire wire_;
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_;
    std::vector<ScriptedClientSocket*> sockets_;
    std::unique_ptr<Tqo_Commute> comm_;
};

TEST_F(CommuteTest, QueueSortsByCodeAndRefusesEmpty) {
    EXPECT_THROW(comm_->QueueMessage(""), RangeError);
    for (uint8_t code : {0, 1, 2, 3, 4, 5, 255}) comm_->QueueMessage(Msg(code));
    EXPECT_EQ(comm_->PriorityQueue.size(), 3u);
    EXPECT_EQ(comm_->NormalQueue.size(), 4u);
    EXPECT_EQ(comm_->QueueMessage(ByteString(300, 'x')), 300);
}

TEST_F(CommuteTest, DelayTable) {
    struct Case {
        ByteString m;
        uint32_t d;
    } cases[] = {{Msg(7), 0},     {Msg(26), 0},    {Msg(36), 0},  {Msg(46), 0},   {Msg(47), 0},
                 {Msg(114), 0},   {Msg(21, 55), 0}, {Msg(21, 54), 180}, {ByteString("\x15", 1), 180},
                 {Msg(1), 180},   {Msg(200), 180}, {Msg(201), 60}, {Msg(255), 60}, {Msg(0), 180}};
    for (auto& c : cases) EXPECT_EQ(comm_->DelayOf(c.m), c.d) << static_cast<int>(static_cast<uint8_t>(c.m[0]));
}

TEST_F(CommuteTest, ExemptMessagesLeaveOnePerTickAndOweNothing) {
    ConnectA();
    for (int i = 0; i < 3; ++i) comm_->QueueMessage(Msg(7));
    for (int i = 0; i < 3; ++i) {
        Tick();
        EXPECT_EQ(comm_->NormalQueue.size(), static_cast<size_t>(2 - i));
        EXPECT_EQ(comm_->SendBudget, 0u);
    }
    EXPECT_EQ(SentCodes(), (std::vector<int>{7, 7, 7}));
}

TEST_F(CommuteTest, PacedMessagesBurstThenFollowTheBudget) {
    ConnectA();
    for (int i = 0; i < 10; ++i) comm_->QueueMessage(Msg(9));
    for (int i = 0; i < 6; ++i) Tick();
    EXPECT_EQ(comm_->NormalQueue.size(), 4u);
    EXPECT_EQ(comm_->SendBudget, 980u);
    // The seventh waits until 160 ms have passed since the sixth.
    for (int ms = 20; ms < 160; ms += 20) {
        Tick();
        EXPECT_EQ(comm_->NormalQueue.size(), 4u) << ms;
    }
    Tick();  // 160 ms
    EXPECT_EQ(comm_->NormalQueue.size(), 3u);
    // From then on one every 180 ms.
    Tick(179);
    EXPECT_EQ(comm_->NormalQueue.size(), 3u);
    Tick(1);
    EXPECT_EQ(comm_->NormalQueue.size(), 2u);
    EXPECT_EQ(SentCodes().size(), 8u);
}

TEST_F(CommuteTest, HighCodesOweSixty) {
    ConnectA();
    comm_->QueueMessage(Msg(230));
    comm_->QueueMessage(Msg(21, 55));
    comm_->QueueMessage(Msg(21, 1));
    Tick();
    EXPECT_EQ(comm_->SendBudget, 60u);
    Tick();
    EXPECT_EQ(comm_->SendBudget, 40u);   // 60 - 20 + 0
    Tick();
    EXPECT_EQ(comm_->SendBudget, 200u);  // 40 - 20 + 180
}

TEST_F(CommuteTest, BattleAndShipSendEverythingAtOnceWithoutBudget) {
    ConnectA();
    test::FakeNetWorld world;
    bool& battle = world.battle;
    bool& aboard = world.aboard;
    battle = true;
    comm_->SendBudget = 500;
    for (int i = 0; i < 5; ++i) comm_->QueueMessage(Msg(9));
    Tick();
    EXPECT_TRUE(comm_->NormalQueue.empty());
    EXPECT_EQ(comm_->SendBudget, 500u);
    EXPECT_EQ(SentCodes().size(), 5u);
    battle = false;
    aboard = true;
    for (int i = 0; i < 3; ++i) comm_->QueueMessage(Msg(10));
    Tick();
    EXPECT_TRUE(comm_->NormalQueue.empty());
    EXPECT_EQ(SentCodes().size(), 8u);
}

TEST_F(CommuteTest, ChatLeavesOnePerTickBesideThePacedQueue) {
    ConnectA();
    comm_->QueueMessage(Msg(3));
    comm_->QueueMessage(Msg(4));
    comm_->QueueMessage(Msg(9));
    Tick();
    EXPECT_EQ(SentCodes(), (std::vector<int>{3, 9}));
    Tick();
    EXPECT_EQ(SentCodes(), (std::vector<int>{3, 9, 4}));
    EXPECT_TRUE(comm_->PriorityQueue.empty());
}

TEST_F(CommuteTest, SendBufferKeepsWhatTheSocketDoesNotTake) {
    // Not connected: frames wait in the send buffer.
    comm_->QueueMessage(Msg(7));
    Tick();
    EXPECT_FALSE(comm_->SendBuffer.empty());
    ConnectA();
    // A new connection starts with an empty send buffer.
    EXPECT_TRUE(comm_->SendBuffer.empty());

    A().SetSendCapacity(-1);
    comm_->QueueMessage(Msg(2));
    comm_->QueueMessage(Msg(7));
    Tick();
    // The refused chat frame ends the pump: the movement report stays queued.
    EXPECT_EQ(comm_->NormalQueue.size(), 1u);
    size_t pending = comm_->SendBuffer.size();
    EXPECT_GT(pending, 0u);
    A().SetSendCapacity(3);
    comm_->FlushSendBuffers();
    EXPECT_EQ(comm_->SendBuffer.size(), pending - 3);
    A().SetSendCapacity(1 << 20);
    Tick();
    EXPECT_TRUE(comm_->SendBuffer.empty());
    EXPECT_EQ(SentCodes(), (std::vector<int>{2, 7}));
}

TEST_F(CommuteTest, ASendBufferTheSocketTakesNothingOfStallsTheLinkAfterThirtySeconds) {
    // What the socket takes of each offer, and whether the link is stalled 30 s later and
    // after 90 s: progress of a single byte keeps the link; none at all gives it up.
    struct Case {
        const char* name;
        int capacity;
        bool stalledAt30s;
    };
    const Case cases[] = {
        {"takes nothing", -1, true},
        {"takes a byte per offer", 1, false},
        {"takes everything", 1 << 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectA();
        // A new connection starts unstalled, whatever the last one came to.
        EXPECT_FALSE(comm_->SendStalled);
        A().SetSendCapacity(c.capacity);
        for (int i = 0; i < 400; ++i) comm_->QueueMessage(Msg(21, 55));  // never paced
        Tick();
        for (uint32_t waited = 20; waited + 20 < Tqo_Commute::kSendStallMs; waited += 20) Tick();
        EXPECT_FALSE(comm_->SendStalled) << "a tick before the stated time";
        Tick();
        Tick();
        EXPECT_EQ(comm_->SendStalled, c.stalledAt30s);
        for (int i = 0; i < 3000; ++i) Tick();
        EXPECT_EQ(comm_->SendStalled, c.stalledAt30s);
        comm_->Disconnect();
        comm_->ClearSendQueues();
    }
}

TEST_F(CommuteTest, ABurstOfAMegabyteToAServerThatReadsIsSentWithoutAStall) {
    // The client's own burst, far over a quarter megabyte in one go: a server that takes
    // 64 KB an offer gets all of it, in order, and the link stays.
    ConnectA();
    A().SetSendCapacity(64 << 10);
    const ByteString big(1000, '\x07');  // code 7 is never paced
    for (int i = 0; i < 1024; ++i) comm_->QueueMessage(big);
    EXPECT_FALSE(comm_->SendStalled);
    for (int i = 0; i < 2000 && (comm_->QueuedSendBytes() > 0 || !comm_->SendBuffer.empty()); ++i) Tick();
    EXPECT_FALSE(comm_->SendStalled);
    EXPECT_EQ(comm_->QueuedSendBytes(), 0u);
    EXPECT_TRUE(comm_->SendBuffer.empty());
    // Every message went out as one frame.
    EXPECT_EQ(SentCodes().size(), 1024u);
}

TEST_F(CommuteTest, QueuedBytesAreBoundedAndOverflowStallsTheLink) {
    ConnectA();
    A().SetSendCapacity(-1);
    const ByteString big(1000, '\x07');
    size_t offered = 0;
    while (!comm_->SendStalled && offered < 4 * Tqo_Commute::kSendBacklogBytes) {
        comm_->QueueMessage(big);
        offered += big.size();
        if (offered % 50000 == 0) Tick();
    }
    ASSERT_TRUE(comm_->SendStalled);
    // Bounded, give or take the frame heads added to what moved to the send buffer.
    EXPECT_LT(comm_->QueuedSendBytes() + comm_->SendBuffer.size(), Tqo_Commute::kSendBacklogBytes + big.size());
    EXPECT_GT(offered, Tqo_Commute::kSendBacklogBytes - big.size());
    // Further messages are not kept.
    const size_t held = comm_->QueuedSendBytes();
    comm_->QueueMessage(big);
    EXPECT_EQ(comm_->QueuedSendBytes(), held);
    comm_->ClearSendQueues();
    EXPECT_EQ(comm_->QueuedSendBytes(), 0u);
}

TEST_F(CommuteTest, DisconnectFlushesThenCloses) {
    ConnectA();
    comm_->QueueMessage(Msg(7));
    comm_->PumpSendQueues();
    A().ClearSent();
    comm_->QueueMessage(Msg(7));
    A().SetSendCapacity(-1);
    Tick();
    ASSERT_FALSE(comm_->SendBuffer.empty());
    A().SetSendCapacity(2);
    comm_->Disconnect();
    EXPECT_TRUE(comm_->SendBuffer.empty());
    EXPECT_FALSE(A().IsActive());
    EXPECT_EQ(comm_->ConnectedFlag, 0);
    EXPECT_EQ(SentCodes(), (std::vector<int>{7}));
}

TEST_F(CommuteTest, HandlersAndErrorCounts) {
    comm_->Connect("10.0.0.1", 1);
    A().FailConnection(111);
    comm_->PollSocket();
    EXPECT_EQ(comm_->SocketErrorCount, 1);
    // The count belongs to one connection.
    comm_->Connect("10.0.0.1", 1);
    EXPECT_EQ(comm_->SocketErrorCount, 0);

    int connects = 0, errors = 0, disconnects = 0;
    comm_->SetOnConnect([&] { ++connects; });
    comm_->SetOnDisconnect([&] { ++disconnects; });
    comm_->SetOnError([&](platform::SocketErrorKind, int& code) {
        ++errors;
        code = 0;
    });
    A().FailConnection(111);
    comm_->PollSocket();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(comm_->SocketErrorCount, 0);
    comm_->Connect("10.0.0.1", 1);
    A().AcceptConnection();
    comm_->PollSocket();
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(comm_->ConnectedFlag, 0);  // the installed handler sets it, not the connection
    A().ServerCloses();
    comm_->PollSocket();
    EXPECT_EQ(disconnects, 1);
}

TEST_F(CommuteTest, RestartFlagSelectsSocketB) {
    comm_->RestartFlag = 1;
    comm_->Connect("10.0.0.2", 7001);
    EXPECT_TRUE(B().IsActive());
    EXPECT_FALSE(A().IsActive());
    EXPECT_TRUE(comm_->GameSocketActive(1));
    B().AcceptConnection();
    comm_->PollSocket();
    EXPECT_EQ(comm_->PeerAddress(), "10.0.0.2");
    EXPECT_THROW(comm_->GameSocketActive(2), RangeError);
}

TEST_F(CommuteTest, ResetLinkKeepsRawBufferAndQueues) {
    comm_->RawBuffer = "ab";
    comm_->PendingBuffer = "cd";
    comm_->SendBuffer = "ef";
    comm_->QueueMessage(Msg(7));
    comm_->FirstRecordFlag = 0;
    comm_->SwitchCompletedFlag = 1;
    comm_->ConnectedFlag = 1;
    comm_->ReceiveErrorCount = 3;
    comm_->EventModeFlag = 1;
    comm_->ResetLink();
    EXPECT_EQ(comm_->RawBuffer, "ab");
    EXPECT_TRUE(comm_->PendingBuffer.empty());
    EXPECT_TRUE(comm_->SendBuffer.empty());
    EXPECT_EQ(comm_->NormalQueue.size(), 1u);
    EXPECT_EQ(comm_->FirstRecordFlag, 1);
    EXPECT_EQ(comm_->SwitchCompletedFlag, 0);
    EXPECT_EQ(comm_->ConnectedFlag, 0);
    EXPECT_EQ(comm_->ReceiveErrorCount, 0);
    EXPECT_EQ(comm_->EventModeFlag, 0) << "the event-item switch goes with the link";
}

// ---- receiving ----

class ReceiveTest : public CommuteTest {
protected:
    void Receive(const std::string& bytes) { comm_->ReceiveBytes(bytes); }
    size_t Count() const {
        EXPECT_EQ(comm_->ReceivedCodes.size(), comm_->ReceivedPayloads.size());
        return comm_->ReceivedCodes.size();
    }
    std::pair<int, std::string> At(size_t i) const {
        return {comm_->ReceivedCodes.at(i), std::string(comm_->ReceivedPayloads.at(i))};
    }
};

TEST_F(ReceiveTest, FirstRecordClearsTheModeAndLaterFramesFollowAtOnce) {
    std::string bytes = ServerFrame(ServerRecord(20, "abc")) + ServerFrame(ServerRecord(21, "de")) +
                        ServerFrame(ServerRecord(22, ""));
    Receive(bytes);
    ASSERT_EQ(Count(), 3u);
    EXPECT_EQ(At(0), (std::pair<int, std::string>{20, "abc"}));
    EXPECT_EQ(At(1), (std::pair<int, std::string>{21, "de"}));
    EXPECT_EQ(At(2), (std::pair<int, std::string>{22, ""}));
    EXPECT_EQ(comm_->FirstRecordFlag, 0);
    EXPECT_TRUE(comm_->RawBuffer.empty());
}

TEST_F(ReceiveTest, FrameSplitOverReadsIsHandledWhenComplete) {
    comm_->FirstRecordFlag = 0;
    std::string f = ServerFrame(ServerRecord(30, std::string(100, 'p')));
    for (size_t i = 0; i + 1 < f.size(); i += 7) {
        Receive(f.substr(i, std::min<size_t>(7, f.size() - 1 - i)));
        EXPECT_EQ(Count(), 0u);
    }
    Receive(f.substr(f.size() - 1));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(At(0).second, std::string(100, 'p'));
}

TEST_F(ReceiveTest, SplitterTakesOneRecordPerFrame) {
    comm_->FirstRecordFlag = 0;
    Receive(ServerFrame(ServerRecord(40, "one") + ServerRecord(41, "two")));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(At(0), (std::pair<int, std::string>{40, "one"}));
    EXPECT_TRUE(comm_->PendingBuffer.empty());
    // Short record of total length 4: the code with an empty payload.
    Receive(ServerFrame(ServerRecord(42, "")));
    EXPECT_EQ(At(1), (std::pair<int, std::string>{42, ""}));
    // Long records.
    std::string big(1000, 'L');
    Receive(ServerFrame(ServerRecord(43, big)));
    EXPECT_EQ(At(2), (std::pair<int, std::string>{43, big}));
}

// The taker's string is reused record after record: a record taken into a string that held
// a longer one has exactly its own bytes; a long record beside them too.
TEST_F(ReceiveTest, TakenRecordsKeepExactlyTheirBytesWhileTheirStringsAreReused) {
    comm_->FirstRecordFlag = 0;
    const std::vector<std::string> payloads = {std::string(200, 'a'), "bc", "", std::string(240, 'd'),
                                               std::string(17, 'e'), std::string(3000, 'f'), "g"};
    uint8_t code = 0;
    std::string payload;
    for (int round = 0; round < 3; ++round) {
        std::string bytes;
        for (size_t i = 0; i < payloads.size(); ++i) bytes += ServerFrame(ServerRecord(static_cast<uint8_t>(60 + i), payloads[i]));
        Receive(bytes);
        for (size_t i = 0; i < payloads.size(); ++i) {
            ASSERT_TRUE(comm_->TakeRecord(code, payload));
            EXPECT_EQ(code, 60 + i);
            EXPECT_EQ(payload, payloads[i]) << "round " << round << ", record " << i;
        }
        EXPECT_FALSE(comm_->TakeRecord(code, payload));
        EXPECT_EQ(comm_->ReceivedPayloadBytes, 0u);
    }
}

// Taken as views, as the stage controller takes them: reads that find the list empty (the
// usual records then stay in the read buffer) or not, frames of other kinds among the usual
// ones (two records in a frame, long records) and frames cut by the end of a read give every
// record with its own bytes, in order.
TEST_F(ReceiveTest, RecordsTakenAsViewsKeepTheirBytesAcrossReadsOfEveryKind) {
    comm_->FirstRecordFlag = 0;
    std::vector<std::pair<int, std::string>> sent, got;
    std::string stream;
    for (int i = 0; i < 3000; ++i) {
        const auto code = static_cast<uint8_t>(1 + i % 200);
        std::string p(static_cast<size_t>(i % 37), static_cast<char>('a' + i % 26));
        if (i % 97 == 5) {
            // The record after the first in a frame is dropped.
            stream += ServerFrame(ServerRecord(code, p) + ServerRecord(9, "x"));
        } else {
            if (i % 89 == 7) p = std::string(static_cast<size_t>(400 + i % 50), 'L');
            stream += ServerFrame(ServerRecord(code, p));
        }
        sent.emplace_back(code, p);
    }
    uint8_t code = 0;
    std::string_view view;
    size_t pos = 0;
    for (int read = 1; pos < stream.size(); ++read) {
        const size_t n = std::min<size_t>(stream.size() - pos, 500 + static_cast<size_t>(read * 733) % 4000);
        Receive(stream.substr(pos, n));
        pos += n;
        // After every third read only a few records are taken: the next read finds some waiting.
        const int take = read % 3 == 0 ? 5 : 1 << 30;
        for (int k = 0; k < take && comm_->TakeRecord(code, view); ++k) got.emplace_back(code, std::string(view));
    }
    while (comm_->TakeRecord(code, view)) got.emplace_back(code, std::string(view));
    EXPECT_EQ(got, sent);
    EXPECT_TRUE(comm_->RawBuffer.empty());
    EXPECT_EQ(comm_->ReceivedPayloadBytes, 0u);
}

// A read far bigger than the backlog: the frames past the limit wait as bytes and come out
// as records, in order, once the records are taken off as the stage controller does.
TEST_F(ReceiveTest, NoRecordIsLostWhenFarMoreArriveThanTheBacklogHolds) {
    comm_->FirstRecordFlag = 0;
    constexpr int kRecords = 100000;
    const auto payloadOf = [](int i) { return std::to_string(i); };
    std::string stream;
    for (int i = 0; i < kRecords; ++i) stream += ServerFrame(ServerRecord(static_cast<uint8_t>(1 + i % 250), payloadOf(i)));
    Receive(stream);
    EXPECT_EQ(Count(), comm_->ReceiveBacklogLimit);
    int taken = 0;
    for (int tick = 0; tick < 2 * kRecords / static_cast<int>(comm_->ReceiveBacklogLimit) + 2; ++tick) {
        uint8_t code = 0;
        ByteString payload;
        while (comm_->TakeRecord(code, payload)) {
            ASSERT_LT(taken, kRecords);
            ASSERT_EQ(code, 1 + taken % 250) << taken;
            ASSERT_EQ(payload, payloadOf(taken));
            ++taken;
        }
        comm_->PollSocket();
    }
    EXPECT_EQ(taken, kRecords);
    EXPECT_TRUE(comm_->RawBuffer.empty());
    EXPECT_EQ(comm_->ReceivedPayloadBytes, 0u);
}

TEST_F(ReceiveTest, RecordSpreadOverTwoFramesWaitsInThePendingBuffer) {
    comm_->FirstRecordFlag = 0;
    std::string rec = ServerRecord(50, "abcdefgh");
    Receive(ServerFrame(rec.substr(0, 6)));
    EXPECT_EQ(Count(), 0u);
    Receive(ServerFrame(rec.substr(6)));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(At(0).second, "abcdefgh");
}

TEST_F(ReceiveTest, RefusedLoginKeepsTheFirstRecordMode) {
    Receive(ServerFrame(ServerRecord(1, std::string("\x00\x08\x00", 3))));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(At(0), (std::pair<int, std::string>{1, std::string("\x00\x08\x00", 3)}));
    EXPECT_EQ(comm_->FirstRecordFlag, 1);
    for (uint8_t code : {5, 146}) {
        Receive(ServerFrame(ServerRecord(code, "xyz")));
        EXPECT_EQ(comm_->FirstRecordFlag, 1);
    }
    // The next frame again goes by the first-record rules: a long record with its 2-byte
    // code field.
    std::string payload(300, 'S');
    Receive(ServerFrame(FirstLongRecord(1, std::string("\x01", 1) + payload)));
    ASSERT_EQ(Count(), 4u);
    EXPECT_EQ(At(3), (std::pair<int, std::string>{1, std::string("\x01", 1) + payload}));
    EXPECT_EQ(comm_->FirstRecordFlag, 0);
}

TEST_F(ReceiveTest, SixByteFirstFrameIsSplitAndKeepsTheMode) {
    Receive(ServerFrame(ServerRecord(60, "ab")));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(At(0), (std::pair<int, std::string>{60, "ab"}));
    EXPECT_EQ(comm_->FirstRecordFlag, 1);
}

TEST_F(ReceiveTest, ShortFirstFramesWaitUntilSevenBytes) {
    Receive(ServerFrame("\x01\x02\x03"));
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(comm_->PendingBuffer.size(), 3u);
}

TEST_F(ReceiveTest, FirstFrameWithoutMarkerIsAReceiveError) {
    std::string bytes = ServerFrame("garbage!") + ServerFrame(ServerRecord(70, "ok!"));
    try {
        Receive(bytes);
        FAIL() << "no error";
    } catch (const PlainError& e) {
        EXPECT_STREQ(e.what(), "message receive error !");
    }
    EXPECT_EQ(comm_->ReceiveErrorCount, 1);
    EXPECT_EQ(Count(), 0u);
    // The frame still waiting is unframed by the next poll, without new data.
    comm_->PollSocket();
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(At(0).first, 70);
}

TEST_F(ReceiveTest, SeedRecordSetsTheSession) {
    comm_->FirstRecordFlag = 0;
    Receive(ServerFrame(ServerRecord(153, std::string("\x04\x10\x20\x30\x40", 5))));
    ASSERT_EQ(Count(), 1u);
    EXPECT_NE(Session().checkDivisor, 0);
    SessionValues expected = Session();
    Session() = SessionValues{};
    ApplyConnectionSeed("\x10\x20\x30\x40");
    EXPECT_EQ(Session().prefixRow, expected.prefixRow);
    EXPECT_EQ(Session().prefixColumn, expected.prefixColumn);
    // Too short to hold a seed: queued, the session unchanged.
    Session() = SessionValues{};
    Receive(ServerFrame(ServerRecord(153, std::string("\x04\x10", 2))));
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(Session().checkDivisor, 0);
}

TEST_F(ReceiveTest, SeedAsTheVeryFirstRecordSetsTheSession) {
    Receive(ServerFrame(ServerRecord(153, std::string("\x04\x10\x20\x30\x40", 5))));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(comm_->FirstRecordFlag, 0);
    EXPECT_NE(Session().checkDivisor, 0);
}

TEST_F(ReceiveTest, PollLogsReadErrorsAndGoesOn) {
    ConnectA();
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    A().Arrive(ServerFrame("garbage!") + ServerFrame(ServerRecord(70, "ok!")));
    EXPECT_NO_THROW(comm_->PollSocket());
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(At(0).first, 70);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "message receive error !");
}

TEST_F(ReceiveTest, UndecodableData) {
    comm_->FirstRecordFlag = 0;
    // Containing 0x44: dropped with an error count.
    ByteString buf("\x01\x02\x44\x05", 4);
    comm_->SplitRecords(buf);
    EXPECT_TRUE(buf.empty());
    EXPECT_EQ(comm_->ReceiveErrorCount, 1);
    // Without 0x44 / 0xB3 it waits, up to 10,000 bytes.
    ByteString small(10000, '\x01');
    comm_->SplitRecords(small);
    EXPECT_EQ(small.size(), 10000u);
    ByteString large(10001, '\x01');
    EXPECT_THROW(comm_->SplitRecords(large), PlainError);
    EXPECT_EQ(comm_->ReceiveErrorCount, 2);
    // Dropped, so that later records are not blocked behind it.
    EXPECT_TRUE(large.empty());
    // More than 10,000 bytes after a record.
    ByteString after = ServerRecord(80, "x") + ByteString(10001, 'z');
    EXPECT_THROW(comm_->SplitRecords(after), PlainError);
    EXPECT_EQ(Count(), 1u);
    EXPECT_TRUE(after.empty());
    // A 0xB3 with more than 10,000 bytes from it to the end (plus one): dropped, counted
    // for the drop and again for the failure.
    comm_->ReceiveErrorCount = 0;
    ByteString marked = ByteString(5, '\x01') + '\xB3' + ByteString(9999, '\x02');
    EXPECT_THROW(comm_->SplitRecords(marked), PlainError);
    EXPECT_TRUE(marked.empty());
    EXPECT_EQ(comm_->ReceiveErrorCount, 2);
    // Exactly 10,000 (9,999 bytes from it, plus one): dropped without the failure.
    comm_->ReceiveErrorCount = 0;
    ByteString limit = ByteString(5, '\x01') + '\x44' + ByteString(9998, '\x02');
    EXPECT_NO_THROW(comm_->SplitRecords(limit));
    EXPECT_TRUE(limit.empty());
    EXPECT_EQ(comm_->ReceiveErrorCount, 1);
}

TEST_F(ReceiveTest, TruncatedLongHeadWaits) {
    comm_->FirstRecordFlag = 0;
    ByteString buf("\xFB\x93\x03\x00", 4);
    comm_->SplitRecords(buf);
    EXPECT_EQ(buf.size(), 4u);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(ReceiveTest, ReadEventThroughTheSocket) {
    ConnectA();
    A().Arrive(ServerFrame(ServerRecord(90, "hi")));
    comm_->PollSocket();
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(At(0), (std::pair<int, std::string>{90, "hi"}));
}

TEST_F(ReceiveTest, NewConnectionDropsBytesOfTheOldStream) {
    comm_->FirstRecordFlag = 0;
    Receive(ServerFrame(ServerRecord(91, "abc")).substr(0, 4));
    comm_->Connect("127.0.0.1", 7000);
    EXPECT_TRUE(comm_->RawBuffer.empty());
    EXPECT_TRUE(comm_->PendingBuffer.empty());
}


// A seed taken in the first-record mode and the frames after it in the same read: the
// same records and the same session as when those frames come with the next read event.
// Descrambling reads only the variant in force, which no seed changes.
TEST_F(ReceiveTest, ASeedInTheFirstRecordModeDoesNotChangeHowLaterFramesOfTheReadDescramble) {
    for (int variant : {0, 3, 6}) {
        Session() = SessionValues{};
        Session().variant = variant;
        const std::string seedFrame = ServerFrame(ServerRecord(153, std::string("\x04\x91\x22\x7b\xe4", 5)));
        const std::string later = ServerFrame(ServerRecord(20, "abc")) + ServerFrame(ServerRecord(21, "de\x44\xb3")) +
                                  ServerFrame(ServerRecord(22, std::string(300, 'q')));
        auto run = [&](bool oneRead) {
            Session() = SessionValues{};
            Session().variant = variant;
            Tqo_Commute c([] { return std::make_unique<ScriptedClientSocket>(); });
            if (oneRead) {
                c.ReceiveBytes(seedFrame + later);
            } else {
                c.ReceiveBytes(seedFrame);
                c.ReceiveBytes(later);
            }
            EXPECT_EQ(c.FirstRecordFlag, 0);
            std::vector<std::pair<int, std::string>> records;
            for (size_t i = 0; i < c.ReceivedCodes.size(); ++i) records.emplace_back(c.ReceivedCodes[i], c.ReceivedPayloads[i]);
            return std::make_pair(records, Session());
        };
        const auto [together, sessionTogether] = run(true);
        const auto [apart, sessionApart] = run(false);
        ASSERT_EQ(together.size(), 4u) << variant;
        EXPECT_EQ(together, apart) << variant;
        EXPECT_EQ(together[1], (std::pair<int, std::string>{20, "abc"}));
        EXPECT_EQ(together[3].second, std::string(300, 'q'));
        EXPECT_EQ(sessionTogether.variant, variant);
        EXPECT_EQ(sessionTogether.prefixRow, sessionApart.prefixRow);
        EXPECT_EQ(sessionTogether.checkInt, sessionApart.checkInt);
        EXPECT_NE(sessionTogether.checkDivisor, 0);
        // The property behind it: a frame descrambles alike before and after a seed.
        Session() = SessionValues{};
        Session().variant = variant;
        ByteString before("\x13\x99\x00\xfe\x44\xb3 some content", 19), after = before;
        DescrambleFrame(before);
        ApplyConnectionSeed("\x01\x02\x03\x04");
        DescrambleFrame(after);
        EXPECT_EQ(before, after) << variant;
    }
}

// One read of frames of every kind mixed: usual frames (one short record filling the
// frame) of every content length from 4 to 44 bytes, a seed among them, a long record, a
// frame of two records (the second dropped), a record shorter than its frame, and usual
// frames after those. The records are the same whether the read finds the lists empty
// (the usual frames stay where they lie in the read buffer) or a record already waiting
// (each payload copied onto the list), for the variant in force and for others.
TEST_F(ReceiveTest, MixedFramesOfOneReadGiveTheSameRecordsWithOrWithoutRecordsWaiting) {
    using Record = std::pair<int, std::string>;
    std::vector<std::string> contents;  // each frame's plain content
    std::vector<Record> expected;
    const auto usual = [&](uint8_t code, const std::string& payload) {
        contents.push_back(ServerRecord(code, payload));
        expected.emplace_back(code, payload);
    };
    std::string pattern;
    for (int i = 0; i < 48; ++i) pattern += static_cast<char>(0x30 + i * 7);
    for (size_t len = 0; len <= 40; ++len) usual(static_cast<uint8_t>(10 + len), pattern.substr(0, len));
    usual(153, std::string("\x04\x10\x20\x30\x40", 5));
    usual(60, "after the seed");
    const std::string longPayload(300, 'L');
    contents.push_back(ServerRecord(61, longPayload));
    expected.emplace_back(61, longPayload);
    contents.push_back(ServerRecord(62, "first") + ServerRecord(63, "second"));
    expected.emplace_back(62, "first");
    contents.push_back(ServerRecord(64, "cut") + "tail");
    expected.emplace_back(64, "cut");
    for (size_t len = 0; len <= 12; ++len) usual(static_cast<uint8_t>(70 + len), pattern.substr(len, len));
    for (int variant : {0, 2, 5}) {
        const auto run = [&](bool waiting) {
            Session() = SessionValues{};
            Session().variant = variant;
            std::string frames;
            for (const std::string& c : contents) frames += ServerFrame(c);
            Tqo_Commute c([] { return std::make_unique<ScriptedClientSocket>(); });
            c.FirstRecordFlag = 0;
            if (waiting) c.ReceiveBytes(ServerFrame(ServerRecord(9, "waiting")));
            c.ReceiveBytes(frames);
            std::vector<Record> records;
            size_t payloadBytes = 0;
            for (size_t i = 0; i < c.ReceivedCodes.size(); ++i) {
                records.emplace_back(c.ReceivedCodes[i], c.ReceivedPayloads[i]);
                payloadBytes += c.ReceivedPayloads[i].size();
            }
            EXPECT_EQ(c.ReceivedPayloadBytes, payloadBytes) << variant;
            EXPECT_TRUE(c.RawBuffer.empty()) << variant;
            EXPECT_NE(Session().checkDivisor, 0) << variant;  // the seed was applied
            if (waiting && !records.empty()) {
                EXPECT_EQ(records.front(), (Record{9, "waiting"}));
                records.erase(records.begin());
            }
            return records;
        };
        EXPECT_EQ(run(false), expected) << variant;
        EXPECT_EQ(run(true), expected) << variant;
    }
}

// Record heads shorter than their own length field are head-only records: the code with
// an empty payload, the whole head used, nothing after it taken for a payload.
TEST_F(ReceiveTest, ARecordWhoseLengthFieldEndsInsideItsHeadIsAHeadOnlyRecord) {
    comm_->FirstRecordFlag = 0;
    for (int c = 0; c <= 4; ++c) {
        ByteString buf = ByteString{static_cast<char>(kShortMarker0), static_cast<char>(kShortMarker1),
                                    static_cast<char>(c), '\x21'} + "tail";
        comm_->SplitRecords(buf);
        EXPECT_TRUE(buf.empty()) << "short form, length " << c;
    }
    for (int c = 0; c <= 5; ++c) {
        ByteString buf = ByteString{static_cast<char>(kLongMarker0), static_cast<char>(kLongMarker1),
                                    static_cast<char>(c), '\0', '\x22'} + "tail";
        comm_->SplitRecords(buf);
        EXPECT_TRUE(buf.empty()) << "long form, length " << c;
    }
    ASSERT_EQ(Count(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(At(i), (std::pair<int, std::string>{i < 5 ? 0x21 : 0x22, ""})) << i;
    }
    EXPECT_EQ(comm_->ReceiveErrorCount, 0);

    // The first record of a connection: the same rule. What follows the head in its
    // frame waits as the start of the next record.
    for (int c = 0; c <= 4; ++c) {
        Tqo_Commute fresh([] { return std::make_unique<ScriptedClientSocket>(); });
        const std::string head = {static_cast<char>(kShortMarker0), static_cast<char>(kShortMarker1),
                                  static_cast<char>(c), '\x23'};
        fresh.ReceiveBytes(ServerFrame(head + "xyz"));
        ASSERT_EQ(fresh.ReceivedCodes.size(), 1u) << "short first record, length " << c;
        EXPECT_EQ(fresh.ReceivedCodes[0], 0x23);
        EXPECT_EQ(fresh.ReceivedPayloads[0], "");
        EXPECT_EQ(fresh.PendingBuffer.size(), 3u);
        EXPECT_EQ(fresh.FirstRecordFlag, 0);
    }
    // The long first record's length field counts one byte less than its 6-byte head
    // (the 2-byte code field counts once): values 0 to 6 leave it head-only.
    for (int c = 0; c <= 6; ++c) {
        Tqo_Commute fresh([] { return std::make_unique<ScriptedClientSocket>(); });
        std::string head = FirstLongRecord(0x25, "");
        head[2] = static_cast<char>(c);
        head[3] = '\0';
        fresh.ReceiveBytes(ServerFrame(head + "x"));
        ASSERT_EQ(fresh.ReceivedCodes.size(), 1u) << "long first record, length " << c;
        EXPECT_EQ(fresh.ReceivedCodes[0], 0x25);
        EXPECT_EQ(fresh.ReceivedPayloads[0], "");
        EXPECT_EQ(fresh.PendingBuffer.size(), 1u);
    }
}

// The received lists are compacted as records are taken: pushes and takes interleaved
// across the compaction points (many small records taken a few at a time, a few big ones)
// keep every record's code and bytes and their order, as plain queues would.
TEST(ReceivedListsTest, InterleavedPushesAndTakesKeepCodesBytesAndOrderAcrossCompactions) {
    struct Case {
        const char* name;
        size_t smallest, largest;  // payload sizes
        int pushesPerRound, takesPerRound, rounds;
    };
    const Case cases[] = {
        {"many small, taken slower than pushed", 0, 12, 7, 5, 3000},
        {"many small, taken as fast as pushed", 1, 3, 10, 10, 1000},
        {"big ones past the byte point", 2000, 70000, 3, 2, 60},
    };
    for (const Case& c : cases) {
        RecordPayloads q;
        RecordCodes codes;
        std::deque<std::string> model;
        std::deque<uint8_t> codeModel;
        uint32_t seed = 12345;
        const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        for (int r = 0; r < c.rounds; ++r) {
            for (int k = 0; k < c.pushesPerRound; ++k) {
                std::string p(c.smallest + next() % (c.largest - c.smallest + 1), '\0');
                for (char& ch : p) ch = static_cast<char>(next() >> 16);
                q.push_back(p);
                model.push_back(p);
                codes.push_back(static_cast<uint8_t>(next() >> 8));
                codeModel.push_back(codes[codes.size() - 1]);
            }
            for (int k = 0; k < c.takesPerRound && !model.empty(); ++k) {
                ASSERT_EQ(q.front(), model.front()) << c.name << ", round " << r;
                ASSERT_EQ(codes.front(), codeModel.front()) << c.name << ", round " << r;
                q.pop_front();
                model.pop_front();
                codes.pop_front();
                codeModel.pop_front();
            }
            ASSERT_EQ(q.size(), model.size()) << c.name;
            ASSERT_EQ(codes.size(), codeModel.size()) << c.name;
            if (!model.empty()) {
                ASSERT_EQ(q[model.size() - 1], model.back()) << c.name;
            }
        }
        while (!model.empty()) {
            ASSERT_EQ(q.front(), model.front()) << c.name;
            ASSERT_EQ(codes.front(), codeModel.front()) << c.name;
            q.pop_front();
            model.pop_front();
            codes.pop_front();
            codeModel.pop_front();
        }
        EXPECT_TRUE(q.empty()) << c.name;
        EXPECT_TRUE(codes.empty()) << c.name;
        EXPECT_THROW(q.at(0), std::out_of_range) << c.name;
        EXPECT_THROW(codes.at(0), std::out_of_range) << c.name;
    }
}

}  // namespace
}  // namespace qc
