// The real program, headless on the demo data against the scripted test server: the
// server opens the house's dice table (154/1) over the map; lines of the input script
// timed from the table's start (game kind 250) put 100 on the first field through the
// stake prompt and throw (152/126); the server rolls (155) and, once the result has shown,
// Cancel of the play-again question leaves the table (152/125), so the map comes back and
// a script can go on after a round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

class HouseDiceEndToEnd : public DemoClientTest {};

TEST_F(HouseDiceEndToEnd, AScriptedRoundStakesThrowsAndLeavesTheTable) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
    ASSERT_FALSE(entry.empty());
    const std::string money = RunPeerTool("answer_records.py", "bankmoney 0 300 1200");
    ASSERT_FALSE(money.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend " + money +
                               "\nsend 154 01\n"
                               "expect 152.126 30000\n"
                               "send 155 0305064c040000\n"
                               "expect 152.125 30000\n"
                               "mute 2\nwait 500\n";
    // The same lines as the demo's input script.
    const std::string input =
        "game 250\n"
        "g150 click 285 180\n"
        "g160 type 100\n"
        "g162 key RETURN\n"
        "g170 click 189 421\n"
        "g450 click 436 299\n";
    // The run ends a little after the server's last record (a lifted mute), which comes
    // once the table was left; the bound on ticks is generous only.
    const PngImage f = RunDemo(script, input, "code140+5", 20000, "QCLIENT_NOTES=1");
    ASSERT_EQ(f.width, 800u) << out_;

    std::vector<std::string> table;
    for (const std::string& p : Sent(152))
        if (!p.empty() && (static_cast<uint8_t>(p[0]) == 125 || static_cast<uint8_t>(p[0]) == 126)) table.push_back(p);
    const std::vector<std::string> expected = {
        std::string("\x7e\x00\x64\x00", 4),  // 100 on field 0
        std::string("\x7d\x00", 2),          // the table left
    };
    EXPECT_EQ(table, expected) << out_;
    EXPECT_NE(out_.find("headless: mini-game 250 started"), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
