// The real program, headless on the demo data against the scripted test server: the
// bounty list (115) shows an amount of four 255 bytes as 4294967295, and the list of game
// masters online (121) arriving while it is open replaces it with a fresh list of the two
// known players whose ids lie in 100..300.
#include <gtest/gtest.h>

#include <string>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

constexpr uint16_t kListWhite = 0xFFFF;

class ListPopupEndToEnd : public DemoClientTest {
protected:
    std::string Entry() { return RunPeerTool("role_records.py", "entry --set Money=500"); }
    // Whether `text` shows inside the name-list window (290, 85, 260 x 350).
    static bool InList(const PngImage& f, const char* text) {
        return FindShownText(f, text, kListWhite, 290, 85, 550, 435).has_value();
    }
};

TEST_F(ListPopupEndToEnd, BountyAmountOfFour255BytesShowsUnsigned) {
    UseCodedFont();
    const std::string entry = Entry();
    ASSERT_FALSE(entry.empty());
    const std::string script =
        "expect 25 5000\nsend 30 " + entry + "\nwait 100\nbounties Ann:12 Bob:0xFFFFFFFF\nwait 300\n";
    const PngImage f = RunDemo(script, "", "code115+10", 1500, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(InList(f, "4294967295")) << out_;
    EXPECT_TRUE(InList(f, "Bob")) << out_;
    EXPECT_FALSE(InList(f, "-1")) << out_;
    EXPECT_EQ(out_.find("server message 115"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("shared list pop-up"), std::string::npos) << out_;
}

TEST_F(ListPopupEndToEnd, GameMastersArrivingWhileTheBountiesShowReplaceThem) {
    UseCodedFont();
    const std::string entry = Entry();
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\nplayers 99:Gma:2 100:Gmb:2 300:Gmc:2 301:Gmd:2\nwait 100\n"
                               "bounties Ann:12 Bob:0xFFFFFFFF\nwait 200\ngmlist Gma Gmb Gmc Gmd\nwait 300\n";
    const PngImage f = RunDemo(script, "", "code121+10", 1800, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(InList(f, "Gmb")) << out_;
    EXPECT_TRUE(InList(f, "Gmc")) << out_;
    EXPECT_FALSE(InList(f, "Gma")) << out_;
    EXPECT_FALSE(InList(f, "Gmd")) << out_;
    EXPECT_FALSE(InList(f, "4294967295")) << out_;
    EXPECT_EQ(out_.find("server message 121"), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
