// The real program, headless on the demo data against the scripted test server: the
// server's word that the own art's lights may change (182/12) opens the light building;
// a sound is chosen from the bar's list, the first candidate frame is dragged into each of
// the four slots, and finishing saves the lights (150/12: art, four frames, sound).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class LightBuildingEndToEnd : public DemoClientTest {};

TEST_F(LightBuildingEndToEnd, FramesDraggedIntoTheSlotsAndASoundAreSavedAsTheArtsLights) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry");
    const std::string lights = RunPeerTool("self_art_records.py", "build lights 1");
    ASSERT_FALSE(entry.empty());
    ASSERT_EQ(lights, "182 0c01");
    const std::string script =
        "expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend " + lights + "\nexpect 150 30000\nwait 300\n";
    // Ticks count from the arrival of 182/12. The bar stands at (0, 380): its sound button
    // at (332, 398), the list pops up at (164, 417) with row 0 at y 439; candidate 1 lies
    // at (66, 204), the slots at x 120 + 160 (i - 1), y 98; finish at (302, 446); the
    // question's OK button at (330, 289).
    const std::string input =
        "20 click 340 408\n"
        "30 click 210 446\n"
        "40 press 100 240\n50 release 160 138\n"
        "60 press 100 240\n70 release 320 138\n"
        "80 press 100 240\n90 release 480 138\n"
        "100 press 100 240\n110 release 640 138\n"
        "115 move 700 20\n"
        "130 click 326 456\n"
        "150 click 354 299\n";
    const PngImage f = RunDemo(script, input, "code182.12+250", 3000,
                               "QCLIENT_INPUT_AFTER=code182.12 QCLIENT_EXIT_AFTER_DUMP=1", {120}, "code182.12");
    ASSERT_EQ(f.width, 800u) << out_;
    ASSERT_TRUE(steps_.count(120)) << out_;
    // The bar with its caption is up while the frames are placed.
    EXPECT_TRUE(FindShownText(steps_.at(120), "音效挑选", 31, 80, 396, 90, 404).has_value()) << out_;
    // The lights of art 0 (the panel holds none): frame 1 in every slot, then the sound.
    const std::vector<std::string> sent = Sent(150);
    ASSERT_EQ(sent.size(), 1u) << out_;
    EXPECT_EQ(sent[0].size(), 8u);
    EXPECT_EQ(sent[0].substr(0, 7), std::string("\x0c\x00\x00\x01\x01\x01\x01", 7));
    EXPECT_EQ(out_.find("not built: martial arts"), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
