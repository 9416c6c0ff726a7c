// The real program, headless on the demo data against the scripted test server: the
// server opens the siege booking window (181/11), scripted clicks open the day's list,
// pick its second slot and press OK, and the server receives the booking (148/10/2).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "net/record_replay.h"
#include "platform/files.h"
#include "support/client_run.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string SiegeEntryHex() { return RunPeerTool("role_records.py", "entry"); }

// A fresh demo folder with the client in it, and the game entry's record.
void FreshSiegeDemo(const TempDir& dir, std::string& entry) {
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    entry = SiegeEntryHex();
    ASSERT_FALSE(entry.empty());
}

// The name of a case run with the client stepped ("") or slowed (QCLIENT_TICK_DELAY_MS).
std::string ClientPaceName(const ::testing::TestParamInfo<const char*>& info) {
    return *info.param ? "SlowedClient" : "SteppedClient";
}

// The booking case: the server opens the window (181/11) once the game was entered,
// after `beforeWindow` (peer script lines); the clicks count from the window's record, and
// the run ends a bound of ticks after it, far past the last click. `clientEnv` adds
// switches to the client's run. Returns the bookings the peer received (148), and fails
// the case when the run did not end as it should.
std::vector<std::string> BookTheSecondSlot(const std::string& beforeWindow, const std::string& clientEnv) {
    TempDir dir;
    std::string error;
    EXPECT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    const std::string entry = SiegeEntryHex();
    EXPECT_FALSE(entry.empty());
    // Day 45000 (2023/03/15); headquarters 2 booked slot 3.
    const std::string script =
        "expect 25 5000\nsend 30 " + entry + "\n" + beforeWindow + "send 181 0bc8af0302\nexpect 148 60000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    // The window stands at (290, 110): the day-1 drop-down at (216, 151) from it, the list
    // pops up at (402, 280) with 18-pixel lines from 10, OK at (60, 250) (the controls lie
    // below the window's 150-pixel height, over its background's boxes).
    options.input = "after code181\ng20 click 514 271\ng60 click 412 313\ng100 click 372 370\n";
    options.dump = "code181+300";
    options.maxTicks = 30000;
    options.extraEnv = clientEnv;
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
    EXPECT_TRUE(run.frame.has_value()) << "the run ended before the window's record came\n" << run.out;
    peer.WaitClosed();
    std::vector<std::string> bookings;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 148) bookings.push_back(r.payload);
    return bookings;
}

TEST(SiegeEndToEnd, ScriptedClicksBookTheSecondSlotOfTheDay) {
    EXPECT_EQ(BookTheSecondSlot("wait 300\n", ""), std::vector<std::string>{std::string("\x0a\x02", 2)});
}

// The harness itself: the same case gives the same verdict with the client stepped as
// fast as the machine goes, with the client slowed to a few milliseconds a tick, and with
// a server that sends the window's record late, in wall time (a loaded server) or in the
// client's time (many ticks later): the clicks wait for the record, not for a tick.
struct SiegePace {
    const char* name;
    const char* beforeWindow;
    const char* clientEnv;
};

class SiegePaceEndToEnd : public ::testing::TestWithParam<SiegePace> {};

TEST_P(SiegePaceEndToEnd, TheBookingIsTheSameHoweverFastTheClientAndTheServerGo) {
    EXPECT_EQ(BookTheSecondSlot(GetParam().beforeWindow, GetParam().clientEnv),
              std::vector<std::string>{std::string("\x0a\x02", 2)});
}

INSTANTIATE_TEST_SUITE_P(
    Paces, SiegePaceEndToEnd,
    ::testing::Values(SiegePace{"SteppedNoServerWait", "", ""},
                      SiegePace{"SlowedClient", "wait 300\n", "QCLIENT_TICK_DELAY_MS=5"},
                      SiegePace{"ServerLateInWallTime", "pause 3000\n", ""},
                      SiegePace{"ServerLateInClientTime", "wait 8000\n", ""},
                      SiegePace{"SlowedClientAndLateServer", "pause 1500\n", "QCLIENT_TICK_DELAY_MS=5"}),
    [](const ::testing::TestParamInfo<SiegePace>& info) { return std::string(info.param.name); });

// The peer's waits count the client's time and hold the stepped client at their end: the
// records sent after two waits come at the clock each wait ran to, so they arrive exactly
// the second wait apart, stepped as fast as the machine goes or slowed to a few
// milliseconds a tick (without the hold they came as many ticks late as the peer happened
// to notice the client's clock late).
class ServerWaitEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(ServerWaitEndToEnd, RecordsAfterTheServersWaitsComeAtTheirEnd) {
    TempDir dir;
    std::string entry;
    ASSERT_NO_FATAL_FAILURE(FreshSiegeDemo(dir, entry));
    const std::string window = "send 181 0bc8af0302\n";
    PeerProcess peer({"--accept", "--role-id", "4321"},
                     "expect 25 5000\nsend 30 " + entry + "\nwait 1000\n" + window + "wait 640\n" + window + "wait 20000\n");
    const fs::path record = dir.path() / "stream.rec";
    ClientRunOptions options;
    options.dump = "code30+200";
    options.maxTicks = 30000;
    options.extraEnv = "QCLIENT_RECORD=" + Quote(record.string()) + " " + GetParam();
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
    std::vector<uint32_t> entries, windows;
    for (const RecordedRecord& r : ReadStreamFile(record)) {
        if (r.code == 30) entries.push_back(r.tick);
        if (r.code == 181) windows.push_back(r.tick);
    }
    ASSERT_EQ(entries.size(), 1u) << run.out;
    ASSERT_EQ(windows.size(), 2u) << run.out;
    // The first wait begins with the clock the peer reads right after it sent the entry:
    // the entry's own tick, or, when the peer reads the clock before the client has
    // stepped into that tick, the one before it (one tick of 20 ms earlier; seen on a
    // fully loaded machine). Either way it is a clock of the client, not a wall time.
    EXPECT_TRUE(windows[0] - entries[0] == 1000u || windows[0] - entries[0] == 980u) << windows[0] - entries[0];
    EXPECT_EQ(windows[1] - windows[0], 640u);
}

INSTANTIATE_TEST_SUITE_P(Paces, ServerWaitEndToEnd, ::testing::Values("", "QCLIENT_TICK_DELAY_MS=5"), ClientPaceName);

// A record named by its first two payload bytes, and a run's end counted from it: the
// server sends two records of one code and first byte (151/250, which no handler takes),
// the second 50 ticks of the client's time after the first. The run ends 30 ticks after
// the second arrival of 151/250 (code151.250#2), stepped or slowed, and its step frames
// count from the record whose second byte is 2: so the end saw the second record (an
// anchor that took the first would have ended the run before it came), and the last
// frame is that of tick 30.
class RecordAnchorEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordAnchorEndToEnd, TheRunEndsCountedFromTheRecordItsTwoFirstBytesName) {
    TempDir dir;
    std::string entry;
    ASSERT_NO_FATAL_FAILURE(FreshSiegeDemo(dir, entry));
    PeerProcess peer({"--accept", "--role-id", "4321"},
                     "expect 25 5000\nsend 30 " + entry + "\nwait 200\nsend 151 fa01\nwait 1000\nsend 151 fa02\nwait 20000\n");
    const fs::path record = dir.path() / "stream.rec";
    ClientRunOptions options;
    options.maxTicks = 30000;
    options.anchoredSteps = {{"code151.250.2", 29}, {"code151.250.2", 30}, {"code151.250.2", 31}};
    options.extraEnv = "QCLIENT_END_AT=code151.250#2+30 QCLIENT_RECORD=" + Quote(record.string()) + " " + GetParam();
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
    std::vector<uint32_t> marks;
    for (const RecordedRecord& r : ReadStreamFile(record))
        if (r.code == 151 && r.payload.size() == 2 && static_cast<uint8_t>(r.payload[0]) == 250)
            marks.push_back(r.tick);
    ASSERT_EQ(marks.size(), 2u) << run.out;
    EXPECT_EQ(marks[1] - marks[0], 1000u);
    EXPECT_EQ(run.steps.count(29), 1u) << run.out;
    EXPECT_EQ(run.steps.count(30), 1u) << run.out;
    EXPECT_EQ(run.steps.count(31), 0u) << "the run went on past its end\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Paces, RecordAnchorEndToEnd, ::testing::Values("", "QCLIENT_TICK_DELAY_MS=5"), ClientPaceName);

}  // namespace
}  // namespace qc::test
