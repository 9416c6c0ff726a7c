// The real program, headless on the demo data against the scripted test server: the bar
// names the demo map, a flash picture the server gives Ann shows over her, a death wears
// the carried goods (a manual worn through breaks with its note), the server's recovery
// tick refills the 精 gauge, and the night darkens the map.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "demo_ground.h"
#include "platform/codepage.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

// The entry at the game clock `clock` (quarters).
std::string Entry(int32_t clock, const std::string& extra) {
    return "expect 25 5000\nsend 30 " +
           RunPeerTool("ground_records.py",
                       "entry --map 9001 --x 400 --y 300 --clock " + std::to_string(clock) + " " + extra) +
           "\nwait 100\n";
}

class WearEndToEnd : public DemoClientTest {
protected:
    // Whether the run noted `text` (the notes are logged in UTF-8).
    bool Noted(const std::string& text) const {
        std::istringstream lines(out_);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find("note: ");
            if (at != std::string::npos && platform::Utf8ToGbk(line.substr(at + 6)).find(text) != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_F(WearEndToEnd, TheBarNamesTheDemoMapAndAnnShowsHerFlashPicture) {
    UseCodedFont();
    // Ann stands at (250, 420), clear of the avatar and the strollers; the demo's flash
    // picture 1 is a flat blue 64 x 64 frame centred 60 pixels above her feet, added to
    // what lies below, so its rectangle shows blue at its full (the noon light brightens,
    // and full stays full).
    const int32_t annX = 250, annY = 420;
    const PngImage f = RunDemo(Entry(kNoonClock, "") + "players 20:Ann:2\nappears 9001 20:" + std::to_string(annX) + ":" +
                                   std::to_string(annY) + ":Ann:2\nwait 100\nflash 20 1\nwait 300\n",
                               "", "code50.130+10", 1500, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    const bool shown = FindShownText(f, "地图迷", 0xFFFF, 0, 300, 500, 599) ||
                       FindShownText(f, "地图迷", 0xFFFF, 0, 300, 500, 599, 1);
    EXPECT_TRUE(shown) << out_;
    EXPECT_EQ(out_.find("place text"), std::string::npos);
    const int32_t left = annX - 32, top = annY - 60 - 32;
    ASSERT_FALSE(DemoStrollerIn(f, left - 6, top, left + 64, top + 64));
    // The rows under her name label: every pixel of the rectangle, none to its left.
    int blueInside = 0, blueLeft = 0;
    for (int32_t y = top + 30; y < top + 64; ++y) {
        for (int32_t x = left; x < left + 64; ++x) blueInside += (Rgb565At(f, x, y) & 0x1F) == 0x1F;
        blueLeft += (Rgb565At(f, left - 4, y) & 0x1F) == 0x1F;
    }
    EXPECT_EQ(blueInside, 34 * 64) << out_;
    EXPECT_LT(blueLeft, 34);
}

TEST_F(WearEndToEnd, ADeathBreaksTheWornThroughManualAndTheTickRefillsTheGaugeUnderTheNightLight) {
    // The manual is carried at durability 1; the death message takes its last point.
    // At night (double-hour 0, quarter 3) the map is drawn through the light formula. The
    // server's recovery tick after the death gives 精 3 x 200 div 10 = 60 (fed and
    // watered, no condition): 40 becomes 100, so the control bar's 精 bar ends at column
    // 13 + 100 x 136 / 200.
    const std::string entry =
        Entry(kNightClock, "--items manual,weapon --value JingMax=200 --value Jing=40 --value Attr52=80 --value Attr54=70");
    const PngImage f = RunDemo(entry + "wait 200\ndeathwear\nwait 300\ntick\nwait 300\n", "", "code138.2+5", 1500,
                               "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(Noted("拳谱损坏")) << out_;
    int32_t green = 0;
    while (13 + green < 800 && Rgb565At(f, 13 + green, 503) == 0x07E0) ++green;
    EXPECT_EQ(green, 68);
    EXPECT_EQ(out_.find("ApplyItemDeathPenalty"), std::string::npos);
    // Three pictures of the demo map, each a flat colour: (c x 22) div 64 + tint 0x0065.
    using G = demo::DemoGround;
    constexpr int32_t cell = 48;
    struct Spot {
        int32_t x, y;
        uint16_t colour;
    };
    for (const Spot& s : {Spot{G::kCoastColumn * cell + 5, G::kCoastRow * cell + 5, G::kCoastColour},
                          Spot{G::kMountainColumn * cell + 5, G::kMountainRow * cell + 100, G::kMountainColour},
                          Spot{G::kStoneColumn * cell + 10, G::kStoneRow * cell + 10, G::kStoneColour}})
        if (!DemoStrollerIn(f, s.x, s.y, s.x, s.y)) {
            EXPECT_EQ(Rgb565At(f, s.x, s.y), NightLit(s.colour)) << s.x << "," << s.y;
        }
}

// A flash picture the server gives the own character for three seconds shows over it and
// counts its seconds down while it is drawn; at the last one the place ends and the client
// tells the server which picture ran out (159: 58, 3, the flash id), once.
TEST_F(WearEndToEnd, AFlashPictureForSecondsRunsOutAndTellsTheServer) {
    const PngImage f = RunDemo(Entry(kNoonClock, "") + "flash 4321 1 3\nexpect 159 20000\nwait 300\n", "",
                               "code50.130+400", 2000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    int expired = 0;
    for (const PeerEvent& e : events_)
        if (e.event == "record" && e.code == 159) {
            EXPECT_EQ(e.payload, std::string("\x3a\x03\x01\x00", 4));
            ++expired;
        }
    EXPECT_EQ(expired, 1) << out_;
}

}  // namespace
}  // namespace qc::test
