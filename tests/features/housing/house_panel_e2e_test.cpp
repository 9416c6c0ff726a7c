// The real program, headless on the demo data against the scripted test server: the own
// plots of village 21003 give the avatar the house on plot 5; the avatar enters its first
// floor (map 23309) and the command panel's house command (2029, run by QCLIENT_COMMAND in
// place of the panel's click) opens the house attribute window for its owner.
#include <gtest/gtest.h>

#include <string>

#include "demo_pets.h"
#include "platform/codepage.h"
#include "support/client_run.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class HousePanelEndToEnd : public DemoClientTest {};

TEST_F(HousePanelEndToEnd, TheOwnerOpensTheAttributeWindowInsideTheHouse) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 21003 --x 1600 --y 1000");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nplots 21003 4321:5:3\nwait 300\nentermap 23309 400 300 4\nwait 4000\n";
    const FrameRgb window = FrameColour(demo::DemoPets::kWindowColour);
    for (const bool command : {false, true}) {
        SCOPED_TRACE(command ? "with the command" : "without it");
        const PngImage f =
            RunDemo(script, "", "760", 900, command ? "QCLIENT_NOTES=1 QCLIENT_COMMAND=2029@650" : "QCLIENT_NOTES=1");
        ASSERT_EQ(f.width, 800u);
        // The window's background at (135, 58), 535 x 421: a corner of it clear of its texts.
        EXPECT_EQ(FramePixel(f, 140, 470) == window, command) << out_;
        EXPECT_EQ(FramePixel(f, 660, 64) == window, command) << out_;
        // No refusal: the house entered is the owner's.
        for (const char* refusal : {"目前你不在家里面或没有任何房子 无法使用此指令", "你不是屋主 无法使用此指令"})
            EXPECT_EQ(out_.find(platform::GbkToUtf8(refusal)), std::string::npos) << out_;
    }
}

}  // namespace
}  // namespace qc::test
