// The real program, headless on the demo data against the scripted test server: the bar
// names the demo map, a death wears the carried goods (a manual worn through breaks with
// its note), and the server's recovery tick lifts the jing gauge's value.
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

TEST_F(WearEndToEnd, TheBarNamesTheDemoMap) {
    UseCodedFont();
    const PngImage f = RunDemo(Entry("") + "wait 300\n", "", "code30+20", 1500);
    ASSERT_EQ(f.width, 800u) << out_;
    const bool shown = FindShownText(f, "地图迷", 0xFFFF, 0, 300, 500, 599) ||
                       FindShownText(f, "地图迷", 0xFFFF, 0, 300, 500, 599, 1);
    EXPECT_TRUE(shown) << out_;
    EXPECT_EQ(out_.find("place text"), std::string::npos);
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
