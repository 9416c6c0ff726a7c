/*
 * Drives a message sender over a scripted socket and compares the bytes it leaves in the
 * connection's queues, so no real server is needed. A send ends up at the back of the normal or
 * the priority queue, and the tests read it there. Sequence numbers, check bytes and the creation
 * tick are tested through their return values or fields, with random draws and the clock pinned
 * where an exact value is expected. The jail tests add a temporary data folder, in which the
 * sender finds its server list and writes its log.
 */
#include "net/qo_msgsender.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/archive/data_root.h"
#include "base/errors.h"
#include "base/globals.h"
#include "net/net_test_util.h"
#include "net/out_message.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "support/temp_dir.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "support/fake_net_world.h"
#include "support/game_tick_scope.h"

namespace qc {
namespace {

using test::ScopedWire;

class MsgSenderTest : public ::testing::Test {
protected:
    MsgSenderTest()
        : comm_([] { return std::make_unique<platform::ScriptedClientSocket>(); }), sender_(&comm_) {}

    // Needs a message in the normal queue, since back() on an empty queue is undefined. Messages
    // routed to the priority queue do not show up here.
    ByteString Last() const { return comm_.NormalQueue.back(); }

    ScopedWire wire_;
    // Must stay above sender_, which is built with its address: members are built in declaration
    // order and destroyed in reverse.
    Tqo_Commute comm_;
    Tqo_MsgSender sender_;
};

TEST_F(MsgSenderTest, SequenceGrowsByOneToFiveAndIsOneWhileRestarting) {
    int32_t prev = sender_.NextSequence();
    for (int i = 0; i < 200; ++i) {
        int32_t v = sender_.NextSequence();
        EXPECT_GE(v - prev, 1);
        EXPECT_LE(v - prev, 5);
        prev = v;
    }
    comm_.RestartFlag = 1;
    EXPECT_EQ(sender_.NextSequence(), 1);
    EXPECT_EQ(sender_.NextSequence(), 1);
    comm_.RestartFlag = 0;
    // The step is 1 + the program's random draw of 0..4.
    ScopedRandom draws(77);
    RandomSource same(77);
    // The calls made while restarting left 1 as the stored value, so the next number is 1 plus a
    // step of 1 to 5; a draw of 4 would give 6. The second source has the same seed and so repeats
    // the draw.
    EXPECT_EQ(sender_.NextSequence(), 1 + 1 + same.Next(5));
    // Steps of 1 and 2 would still fit in an int32_t, so the throw depends on the second draw of
    // seed 77 being at least 2. Another seed, or an extra draw before this point, can change the
    // outcome.
    sender_.SequenceValue = INT32_MAX - 2;
    EXPECT_THROW(sender_.NextSequence(), IntOverflowError);
}

TEST_F(MsgSenderTest, JumpMarkStartsAtTheGameTickOfCreation) {
    test::GameTickScope tickScope;  // the start below is put back at the end
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    // The game tick counts from its start reference (432,000 at the start), not the raw
    // clock value.
    clock.SetMs(5000000);
    SetElapsedStart();
    clock.AdvanceMs(1000);
    // A new sender is needed because the fixture's own was built before the manual clock was in
    // place. Expected mark: 432,000 + 1,000 ms = 433,000.
    Tqo_MsgSender sender(&comm_);
    EXPECT_EQ(sender.JumpMark, 433000u);
}

TEST_F(MsgSenderTest, CheckByteSelector) {
    EXPECT_EQ(sender_.CheckByteFor(5, 0), 0);  // no seed yet
    Session().checkDivisor = 15;
    ApplyConnectionSeed("\x01\x00\x00\x00");
    // Set again after seeding, so that the results below rest on a divisor of 15 whatever the
    // seeding leaves there.
    Session().checkDivisor = 15;
    for (int sel = 0; sel < 12; ++sel) EXPECT_EQ(sender_.CheckByteFor(sel, 0), SessionCheckByte(sel)) << sel;
    // Both arguments are added before the divisor is applied: 4 + 3 = 7 picks byte 7, 10 + 3 = 13
    // falls in the 12 to 14 range that gives 0, and 16 wraps to 1.
    EXPECT_EQ(sender_.CheckByteFor(4, 3), SessionCheckByte(7));
    EXPECT_EQ(sender_.CheckByteFor(10, 3), 0);
    for (int sel : {12, 13, 14}) EXPECT_EQ(sender_.CheckByteFor(sel, 0), 0) << sel;
    EXPECT_EQ(sender_.CheckByteFor(-3, 0), 0);
    EXPECT_EQ(sender_.CheckByteFor(16, 0), SessionCheckByte(1));
    EXPECT_THROW(sender_.CheckByteFor(INT32_MAX, 1), IntOverflowError);
}

TEST_F(MsgSenderTest, LoginLowerCasesAndDropsBlanks) {
    ScopedGlobal<ByteString> version(FileVersionText(), "1.0. 2 Beta");
    ScopedGlobal<ByteString> cmd(CommandLineAccount(), "");
    sender_.SendLogin("Ab Cd EF", "Pass Word");
    // Each length is two bytes, low byte first, and counts what is left after the blanks are
    // dropped: "Ab Cd EF" has 8 characters but is sent as 6. The literals are split because a hex
    // escape would otherwise swallow the letters "abcdef".
    ByteString expected = ByteString("\x01\x00", 2) + ByteString("\x06\x00", 2) + "abcdef" +
                          ByteString("\x08\x00", 2) + "password" + ByteString("\x09\x00", 2) + "1.0.2beta";
    EXPECT_EQ(Last(), expected);
}

TEST_F(MsgSenderTest, LoginLowerCasesByteByByteAsTheServerExpects) {
    ScopedGlobal<ByteString> version(FileVersionText(), "1");
    // The trail byte of C8 5A is the code of 'Z'; the server compares the form in which
    // every such byte is lower-cased too.
    ByteString name = ByteString("\xC8\x5A", 2) + "X y";
    sender_.SendLogin(name, "p");
    EXPECT_EQ(Last().substr(2, 6), ByteString("\x04\x00\xC8\x7Axy", 6));
}

TEST_F(MsgSenderTest, LoginSendsTheNormalisedAccount) {
    ScopedGlobal<ByteString> version(FileVersionText(), "1");
    ScopedGlobal<ByteString> cmd(CommandLineAccount(), "qq");
    sender_.SendLogin("123", "p");
    // "123" is padded to eight digits behind the command line's "qq", which makes the length 10
    // (0x0a).
    EXPECT_EQ(Last().substr(2, 12), ByteString("\x0a\x00qq00000123", 12));
    // An account that is not a number form goes as typed (lower-cased, without blanks).
    sender_.SendLogin("", "p");
    EXPECT_EQ(Last().substr(2, 2), ByteString("\x00\x00", 2));
}

// A message that carries a password leaves its bytes in the queue and overwrites its own:
// what the builder held is zeros once it is wiped (as its destructor does).
TEST_F(MsgSenderTest, AQueuedMessageKeepsItsBytesInTheQueueAndWipesItsOwn) {
    OutMessage m(79, 2);
    m.Text("secret");
    m.Queue(sender_);
    m.Wipe();
    EXPECT_EQ(m.Bytes(), ByteString(8, '\0'));
    ASSERT_FALSE(comm_.NormalQueue.empty());
    EXPECT_NE(Last().find("secret"), ByteString::npos);
}

TEST_F(MsgSenderTest, SendWithCodeAndEmptyMessages) {
    sender_.SendWithCode(210, "xyz");
    EXPECT_EQ(Last(), ByteString("\xD2xyz"));
    // Code 3 lands in the priority queue, whereas 210 went to the normal one; an empty body leaves
    // just the code byte.
    sender_.SendWithCode(3, "");
    EXPECT_EQ(comm_.PriorityQueue.back(), ByteString("\x03"));
}

class GmJailTest : public MsgSenderTest {
protected:
    GmJailTest() {
        // The member initialisers have already run here, so oldData_ and oldClient_ hold the roots
        // from before this call. The destructor puts them back before dir_ is destroyed.
        SetDataRoots(dir_.path(), dir_.path());
    }
    ~GmJailTest() override { SetDataRoots(oldData_, oldClient_); }

    std::filesystem::path LogFile() const { return dir_.path() / "UVO_GM_Prison.txt"; }

    test::TempDir dir_;
    std::string oldData_ = DataRoot();
    std::string oldClient_ = ClientRoot();
    test::FakeNetWorld world_;
};

TEST_F(GmJailTest, OrdinaryCharactersSendWithoutLog) {
    // Id 77 takes the path without a log, while 100, 145 and 329 in the tests below take the one
    // that writes it.
    world_.ownId = 77;
    sender_.SendGmJail(123456, 3, 7);
    // 123456 is 0x0001E240, sent in four bytes with the low byte first; the other two values take
    // one byte each, which is why 256 is refused below.
    EXPECT_EQ(Last(), ByteString("\x73\x40\xE2\x01\x00\x03\x07", 7));
    EXPECT_EQ(world_.recorded, (std::array<int32_t, 3>{123456, 3, 7}));
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
    EXPECT_EQ(sender_.ServerLineCount, 0);  // SERVER.INI not read
    EXPECT_THROW(sender_.SendGmJail(1, 256, 1), RangeError);
    EXPECT_THROW(sender_.SendGmJail(-1, 1, 1), RangeError);
}

TEST_F(GmJailTest, GameMasterLineWithoutServerName) {
    platform::ManualClock clock;
    clock.SetLocal({2026, 3, 4, 5, 6, 7, 0, 3});
    platform::ScopedClock scoped(clock);
    // The temporary stream closes at the end of this statement, so the list is on disk before the
    // send reads it.
    std::ofstream(dir_.path() / "SERVER.INI") << "one=10.1.1.1\r\ntwo=10.1.1.2\r\n";
    world_.ownId = 100;
    sender_.SendGmJail(5, 1, 2);
    std::ifstream in(LogFile(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Not connected: no server line names the server.
    EXPECT_EQ(text, "   ID:5    被关时间:2026-03-04 05:06:07    天数: 2天\r\n");
    EXPECT_EQ(sender_.ServerLineCount, 2);
}

TEST_F(GmJailTest, ServerNameFromTheLineWithTheConnectedAddress) {
    std::ofstream(dir_.path() / "SERVER.INI") << "one=10.1.1.1\r\ntwo=10.1.1.2\r\n";
    comm_.Connect("10.1.1.2", 7000);
    // The cast holds because the fixture's factory makes scripted sockets; any other type would
    // throw std::bad_cast.
    auto& socket = dynamic_cast<platform::ScriptedClientSocket&>(comm_.SelectedSocket());
    socket.AcceptConnection();
    comm_.PollSocket();
    world_.ownId = 145;
    sender_.SendGmJail(9, 1, 30);
    sender_.SendGmJail(10, 1, 31);
    std::ifstream in(LogFile(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Just the first 11 characters are compared, because the clock is not pinned here and the time
    // that follows varies.
    EXPECT_EQ(text.substr(0, 11), "two   ID:9 ");
    // Appended, not replaced.
    EXPECT_NE(text.find("\r\ntwo   ID:10 "), std::string::npos);
}

TEST_F(GmJailTest, MissingServerListEndsAfterTheSend) {
    world_.ownId = 329;
    EXPECT_THROW(sender_.SendGmJail(5, 1, 2), ReadError);
    EXPECT_EQ(comm_.NormalQueue.size(), 1u);
    // The log was created before the list was read; no line was written.
    ASSERT_TRUE(std::filesystem::exists(LogFile()));
    EXPECT_EQ(std::filesystem::file_size(LogFile()), 0u);
}

TEST_F(GmJailTest, ServerListLimit) {
    std::ofstream out(dir_.path() / "SERVER.INI");
    for (int i = 0; i < 10002; ++i) out << "l" << i << "\n";
    // Closing flushes the buffered lines; without it the reader could see a shorter list.
    out.close();
    EXPECT_THROW(sender_.ReadServerList(), RangeError);
}

}  // namespace
}  // namespace qc
