// The real program, headless on the demo data against the scripted test server: on war
// map 17001 the server clears the war players, names the teams and starts the war (252/47,
// 3 and 4) without a battle start of its own; the client enters the war battle by itself,
// a base unit spawns (252/35), the governor's office is hit twice within ten seconds
// (252/8) and the client warns once; the other hero moves (252/22), and its figure shows on
// its new cell of the war ground. Every record is taken.
// Half of the own hero's life (252/7) halves the panel's life bar, and a click on the own
// hero's first item slot (252/11 filled it) sends exactly one 209/6. Before that click the
// panel names the own hero (coded font).
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "demo_battle.h"
#include "demo_ground.h"
#include "demo_war.h"
#include "platform/codepage.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

using G = demo::DemoGround;
using W = demo::DemoWarGround;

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
        "\nwait 2000\n"
        // The other hero's player comes into view: a player fighter is drawn only as one
        // of the visible characters.
        "appear 5001 17001 400 300 Bo\n"
        "warclear\n"
        "warteams 4321:3 5001:4\n"
        "warstart 1 4321:3:1:25:25:500:500 5001:4:2:27:25:400:400\n"
        // The own hero's items: item 700, one of it, in slot 1; the scripted input clicks it.
        "warraw 11 e1100000bc0201" + std::string(30, '0') + "\n"
        // Half of the own hero's life (252/7): 250 of 500.
        "warlife 4321:250:500:50:100\n"
        "wait 300\n"
        // The office: camp 2 on cell (35, 25), facing 3, move range 4, no owner, life 50,000.
        "warraw 35 28e7fc050223190300040000000050c300000000000050c300000000000000000000\n"
        "wait 300\n"
        // Two hits at once: the second comes well inside the office's ten seconds between
        // warnings however fast the client's stepped clock runs against the peer's waits.
        "warlifechange " + std::to_string(kWarE2eOffice) + ":49000\n"
        "warlifechange " + std::to_string(kWarE2eOffice) + ":48000\n"
        "warmove 5001:27:25:29:25\n"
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
    for (const char* line : {"battle: fighter 4321 arrived at row 25 column 25",
                             "battle: fighter 100460328 arrived at row 25 column 35 facing 3",
                             "battle: fighter 5001 arrived at row 25 column 27",
                             "battle: fighter 5001 arrived at row 25 column 29"})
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
    // The war ground lies under the heroes, and the other hero (hero 4) stands on its new
    // cell (29, 25): every pixel of its robe's colour is in that cell's column, above the
    // cell, and the whole robe is there. Where the same part of it stood over the old cell
    // (27, 25), the flagstones show again.
    const uint16_t robe = demo::kDemoWarHeroes[1].robe;
    ASSERT_EQ(demo::kDemoWarHeroes[1].hero, 4);
    const int newLeft = W::CellLeft(29, 25), newTop = W::CellTop(29, 25);
    int robePixels = 0, outside = 0;
    for (int y = 0; y < 444; ++y)
        for (int x = 0; x < 800; ++x) {
            if (Rgb565At(frame, x, y) != robe) continue;
            ++robePixels;
            outside += x < newLeft + 24 || x >= newLeft + 72 || y < newTop - 100 || y >= newTop;
        }
    EXPECT_EQ(robePixels, demo::DemoWarFigure::RobePixels());
    EXPECT_EQ(outside, 0);
    const int oldX = W::CellLeft(27, 25) + 44, oldY = W::CellTop(27, 25) - 54;
    EXPECT_EQ(Rgb565At(frame, newLeft + 44, newTop - 54), robe);
    EXPECT_EQ(Rgb565At(frame, oldX, oldY), demo::DemoBattle::GroundColourAt(oldX - W::kGroundX, oldY - W::kGroundY))
        << oldX << "," << oldY;
    // The own hero's arrival on its start cell (row 25, column 25) is reported once (209/12),
    // and the click on the item slot uses the item: exactly one 209/6 with the slot, the
    // item and the own id.
    std::vector<std::string> arrivals, uses;
    for (const std::string& m : Sent(209)) (m[0] == 12 ? arrivals : uses).push_back(m);
    EXPECT_EQ(arrivals, std::vector<std::string>{std::string("\x0C\x19\x00\x19\x00", 5)});
    EXPECT_EQ(uses, std::vector<std::string>{std::string("\x06\x01\xBC\x02\xE1\x10\x00\x00", 8)});
}

}  // namespace
}  // namespace qc::test
