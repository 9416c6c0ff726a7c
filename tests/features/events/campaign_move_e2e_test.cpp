// The real program, headless on the demo data against the scripted test server with a
// second listener (127.0.0.2, the same port) standing for the campaign server: told to
// move, the client leaves the first server, connects to the second address and logs in
// with its character id and the resume password; a click during the move does nothing;
// once the move is over the campaign clerk's click shows the rooms the new server sent
// under the list's title, joining the second row asks for that campaign, and in the lobby
// the own confirm box confirms the own seat (the peer decodes both requests).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

std::string MoveStr16(const std::string& s) {
    return std::string{static_cast<char>(s.size() & 0xFF), static_cast<char>(s.size() >> 8)} + s;
}

std::string MoveLe32(int32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return out;
}

class CampaignMoveEndToEnd : public DemoClientTest {};

TEST_F(CampaignMoveEndToEnd, TheClientMovesToTheSecondServerAndJoinsACampaignThere) {
    UseCodedFont();
    // The avatar stands in the campaign server's arena (map 15044), where the campaign
    // clerk (NPC 41246) stands at cell (5, 3).
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 15044 --x 400 --y 300");
    ASSERT_FALSE(entry.empty());
    const std::filesystem::path secondScript = dir_.path() / "second-script.txt";
    // The moved client asks to enter the game (25) and stays on its map: no game entry.
    // The move ends only after the client's first keep-alive (170) on the new link, so
    // that the clicks before it surely fall inside the move. The own campaign's room
    // then answers the join: the own character (4321) in seat 2.
    std::ofstream(secondScript) << "expect 25 5000\nwait 100\n"
                                   "campaigns 9001:S1:war:1:16 9002:S2:duel:3:16\nexpect 170 60000\nmoveend\n"
                                   "expect 49 60000\ncampaignroom 9002 9002,4321\nexpect 49.44 60000\n";
    PeerProcess peer(
        {"--accept", "--role-id", "4321", "--second-host", "127.0.0.2", "--second-script", secondScript.string()},
        "expect 25 5000\nsend 30 " + entry + "\nwait 100\ncrossserver\nservermove 7 127.0.0.2\n");
    // Ticks from the move's arrival (50/67): the clerk's click at 10 falls in the move
    // and does nothing. From the move's end (50/69, after the keep-alive: 30 s of game
    // time from the new login): the click at 20 opens the list at (280, 40), kept at 25
    // before a row is hovered or chosen: row 2 at window y 101, the join button at
    // (38, 390). From the room's arrival (50/47): the lobby at the same place, seat 2's
    // confirm box at window (27, 98).
    ClientRunOptions options;
    options.dump = "code50.47+150";
    options.input = "5 move 300 160\n10 click 300 160\n"
                    "after code50.69\ng15 move 300 160\ng20 click 300 160\ng30 click 600 148\ng34 click 360 445\n"
                    "g40 move 700 580\n"
                    "after code50.47\ng70 move 316 146\ng75 click 316 146\ng80 move 700 580\n";
    options.maxTicks = 20000;
    options.stepDumps = {30};
    options.stepAnchor = "code50.67";
    options.anchoredSteps = {{"code50.69", 25}};
    options.extraEnv = "QCLIENT_INPUT_AFTER=code50.67";
    const ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
    events_ = peer.Events();

    // The second listener took the move's connection; its login is the own character's id
    // and the resume password.
    int second = -1;
    for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i].event == "connect_second") second = static_cast<int>(i);
    ASSERT_GE(second, 0) << run.out;
    std::string after;  // what the peer saw from the move on, for a failure's message
    for (size_t i = static_cast<size_t>(second); i < events_.size(); ++i)
        after += events_[i].event + " " + std::to_string(events_[i].code) + "\n";
    EXPECT_EQ(EventCount("move_login_ok"), 1u) << after;
    EXPECT_EQ(EventCount("move_login_bad"), 0u);
    std::string login;
    for (size_t i = static_cast<size_t>(second); i < events_.size() && login.empty(); ++i)
        if (events_[i].event == "record" && events_[i].code == 1) login = events_[i].payload;
    // A numeric account goes out padded to 8 digits behind the demo's command-line account.
    EXPECT_EQ(login.substr(0, 23), std::string(1, '\0') + MoveStr16("demo00004321") + MoveStr16("580946"));

    // The click inside the move opened nothing.
    ASSERT_EQ(run.steps.count(30), 1u) << run.out;
    EXPECT_FALSE(TextShownAt(run.steps.at(30), 415, 95, "玩家名称", 0xFE04, 1));
    // The list under its title (large font) shows the two rooms in the rows' white: their
    // servers and game names, row 1 at window y 80, row 2 at 101.
    ASSERT_EQ(run.steps.count(25), 1u) << run.out;
    const PngImage& list = run.steps.at(25);
    EXPECT_TRUE(FindShownLargeText(list, "跨伺服器对战选单", 0x07FF, 420, 50, 440, 60).has_value());
    EXPECT_TRUE(FindShownText(list, "war", 0xFFFF, 535, 115, 545, 125).has_value());
    EXPECT_TRUE(FindShownText(list, "duel", 0xFFFF, 535, 136, 545, 146).has_value());
    EXPECT_TRUE(FindShownText(list, "S2", 0xFFFF, 300, 136, 340, 146).has_value());
    // Joining row 2 asks for its campaign by the creator's id; in the lobby the own
    // confirm box confirms seat 2.
    EXPECT_EQ(Sent(49), (std::vector<std::string>{"\x21" + MoveLe32(9002), "\x2c\x02"})) << after;
    std::vector<std::string> decoded;
    for (const PeerEvent& e : events_)
        if (e.event.rfind("event_request", 0) == 0 && e.code == 49)
            decoded.push_back(e.event + " " + e.Field("name") + " " + e.Field("creator") + e.Field("seat"));
    EXPECT_EQ(decoded,
              (std::vector<std::string>{"event_request campaign_join 9002", "event_request campaign_confirm 2"}));
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    EXPECT_TRUE(TextShownAt(*run.frame, 376, 70, "玩家名称", 0x07E0, 1));
}

}  // namespace
}  // namespace qc::test
