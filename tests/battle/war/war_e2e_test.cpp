// The real program, headless on the demo data against the scripted test server: on war
// map 17001 the server clears the war players, names the teams and starts the war (252/47,
// 3 and 4) without a battle start of its own; the client enters the war battle by itself,
// a base unit spawns (252/35), the governor's office is hit twice within ten seconds
// (252/8) and the client warns once; the other hero moves (252/22). Every record is taken.
// Half of the own hero's life (252/7) halves the panel's life bar, and a click on the own
// hero's first item slot (252/11 filled it) sends exactly one 209/6. Before that click the
// panel names the own hero (coded font).
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "demo_ground.h"
#include "platform/codepage.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

using G = demo::DemoGround;

constexpr int32_t kWarE2eOffice = 100000000 + 4 * 100000 + 60328;  // side-2 slot 4

class WarEndToEnd : public DemoClientTest {
protected:
    size_t OutLines(const std::string& part) const {
        size_t n = 0;
        std::istringstream lines(out_);
        for (std::string line; std::getline(lines, line);) n += line.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(WarEndToEnd, TheWarStartsWithoutABattleStartAndTheOfficeWarnsOnce) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 17001 --x " + std::to_string(G::kAvatarX) +
                                                                   " --y " + std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    const std::string script =
        "expect 25 5000\nsend 30 " + entry +
        "\nexpect 6 8000\n"
        "warclear\n"
        "warteams 4321:3 5001:4\n"
        "warstart 1 4321:3:1:10:10:500:500 5001:4:2:12:10:400:400\n"
        // The own hero's items: item 700, one of it, in slot 1; the scripted input clicks it.
        "warraw 11 e1100000bc0201" + std::string(30, '0') + "\n"
        // Half of the own hero's life (252/7): 250 of 500.
        "warlife 4321:250:500:50:100\n"
        "wait 300\n"
        // The office: camp 2 on cell (20, 10), facing 3, move range 4, no owner, life 50,000.
        "warraw 35 28e7fc0502140a0300040000000050c300000000000050c300000000000000000000\n"
        "wait 300\n"
        // Two hits at once: the second comes well inside the office's ten seconds between
        // warnings however fast the client's stepped clock runs against the peer's waits.
        "warlifechange " + std::to_string(kWarE2eOffice) + ":49000\n"
        "warlifechange " + std::to_string(kWarE2eOffice) + ":48000\n"
        "warmove 5001:12:10:14:10\n"
        "wait 1500\n";
    // Item slot 1 of the war screen's panel: (517, 486)-(553, 522).
    const std::string input = "after code252.11\ng20 click 535 504\n";
    // A step frame ten ticks after the items came, before the click's tooltip covers the
    // panel, and the frame 40 ticks after the move (252/22); the run ends once the walk is
    // long over.
    anchoredSteps_ = {{"code252.22", 40}};
    const PngImage end =
        RunDemo(script, input, "code252.22+600", 20000, "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1", {10}, "code252.11");
    ASSERT_GT(end.width, 0u) << out_;
    ASSERT_EQ(steps_.count(40), 1u) << out_;
    const PngImage& frame = steps_.at(40);
    // The panel names the own hero (hero 3 at level 1) in outlined white beside its portrait.
    ASSERT_EQ(steps_.count(10), 1u) << out_;
    EXPECT_TRUE(TextShownAt(steps_.at(10), 328, 466, "英雄3  Lv:1", 0xFFFF, 1));

    // The heroes stand where the war start put them, the office where it spawned, and the
    // other hero walks to its new cell.
    for (const char* line : {"battle: fighter 4321 arrived at row 10 column 10",
                             "battle: fighter 100460328 arrived at row 10 column 20 facing 3",
                             "battle: fighter 5001 arrived at row 10 column 12",
                             "battle: fighter 5001 arrived at row 10 column 14"})
        EXPECT_EQ(OutLines(line), 1u) << line << "\n" << out_;
    EXPECT_EQ(OutLines("note: " + platform::GbkToUtf8("「总督府」遭受攻击！")), 1u) << out_;
    EXPECT_EQ(OutLines("server message 252 dropped"), 0u) << out_;
    // The life bar (185 pixels at most, its filled part from x 18, rows 540-556) is filled
    // to 250 x 185 / 500 = 92 pixels: x 100 shows the bar, x 120 the panel behind it.
    auto pixel = [&](uint32_t x, uint32_t y) {
        const size_t at = (static_cast<size_t>(y) * frame.width + x) * 3;
        return std::array<uint8_t, 3>{frame.rgb[at], frame.rgb[at + 1], frame.rgb[at + 2]};
    };
    EXPECT_EQ(pixel(100, 548), pixel(30, 548));
    EXPECT_NE(pixel(120, 548), pixel(30, 548)) << "a full bar reaches x 202";
    // The click on the item slot uses the item: exactly one 209/6 with the slot, the item
    // and the own id.
    EXPECT_EQ(Sent(209), std::vector<std::string>{std::string("\x06\x01\xBC\x02\xE1\x10\x00\x00", 8)});
}

}  // namespace
}  // namespace qc::test
