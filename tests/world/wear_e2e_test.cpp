// The real program, headless on the demo data against the scripted test server: the bar
// names the demo map, a flash picture the server gives Ann shows over her, and a death
// wears the carried goods (a manual worn through breaks with its note).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/codepage.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

std::string Entry(const std::string& extra) {
    return "expect 25 5000\nsend 30 " + RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300 " + extra) +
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
    // what lies below, so its rectangle shows blue at its full.
    const int32_t annX = 250, annY = 420;
    const PngImage f = RunDemo(Entry("") + "players 20:Ann:2\nappears 9001 20:" + std::to_string(annX) + ":" +
                                   std::to_string(annY) + ":Ann:2\nwait 100\nflash 20 1\nwait 300\n",
                               "", "code50.130+10", 1500);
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

TEST_F(WearEndToEnd, ADeathBreaksTheWornThroughManual) {
    // The manual is carried at durability 1; the death message takes its last point.
    const PngImage f = RunDemo(Entry("--items manual,weapon") + "wait 200\nsend 138 01\nwait 300\n", "", "code138+5", 1500,
                               "QCLIENT_NOTES=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(Noted("拳谱损坏")) << out_;
    EXPECT_EQ(out_.find("ApplyItemDeathPenalty"), std::string::npos);
}

}  // namespace
}  // namespace qc::test
