// The real program, headless on the demo data against the scripted test server: the
// server opens the siege booking window (181/11), scripted clicks open the day's list,
// pick its second slot and press OK, and the server receives the booking (148/10/2).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo_data.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string SiegeEntryHex() { return RunPeerTool("role_records.py", "entry"); }

TEST(SiegeEndToEnd, ScriptedClicksBookTheSecondSlotOfTheDay) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);
    const std::string entry = SiegeEntryHex();
    ASSERT_FALSE(entry.empty());
    // Day 45000 (2023/03/15); headquarters 2 booked slot 3.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 300\nsend 181 0bc8af0302\nexpect 148 8000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    // The window stands at (290, 110): the day-1 drop-down at (205, 77) inside it, the list
    // pops up at (402, 280) with 18-pixel lines from 10, OK at (60, 124).
    const std::string input = "400 click 503 195\n440 click 412 313\n480 click 372 242\n";
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "input.txt", input));
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                                "QCLIENT_MAX_TICKS=600 QCLIENT_INPUT=input.txt SDL_AUDIODRIVER=dummy "
                                "SDL_VIDEODRIVER=dummy " +
                                Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    std::vector<std::string> bookings;
    for (const PeerEvent& r : peer.Records())
        if (r.code == 148) bookings.push_back(r.payload);
    EXPECT_EQ(bookings, std::vector<std::string>{std::string("\x0a\x02", 2)}) << out;
}

}  // namespace
}  // namespace qc::test
