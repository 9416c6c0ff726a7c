// The real program, headless on the demo data against the scripted test server: the
// prospecting tool is refused until the server's advanced-skill list (189/4) brings its
// skill, and then opens the resource list; a stove result (189/36) names what it gave; the
// server's probe (189/38) gets one fixed reply (61/7) whose token the peer checks against
// the settings; a quiz question (189/66) shows in its question bar.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/util/keys.h"
#include "platform/codepage.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

class LifeSkillsEndToEnd : public DemoClientTest {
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
    bool Shown(const PngImage& f, const ByteString& text, uint16_t colour) const {
        return FindShownText(f, text, colour, 280, 140, 605, 434).has_value() ||
               FindShownText(f, text, colour, 280, 140, 605, 434, 1).has_value();
    }
};

// The entry: the prospecting tool alone in bag 3 (inventory tab 3, slot 0 at (231, 193)).
std::string LifeE2eScript(const std::string& after) {
    const std::string entry = RunPeerTool("role_records.py", "entry --item 45206,0,50");
    if (entry.empty()) return {};
    return "expect 25 5000\nsend 30 " + entry + "\n" + after;
}

// The clicks count from the game entry (30), and so does the frame: the server sends its
// list right behind the entry.
constexpr const char* kUseProspectTool =
    "after code30\n"
    "g600 click 770 150\n"   // system button 2: the inventory
    "g606 click 348 179\n"   // tab 3
    "g612 rclick 240 200\n";  // use the tool

TEST_F(LifeSkillsEndToEnd, TheProspectingToolWaitsForItsSkill) {
    UseCodedFont();
    const std::string script = LifeE2eScript("");
    ASSERT_FALSE(script.empty());
    PngImage f = RunDemo(script, kUseProspectTool, "code30+640", 20000, "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(Noted("无此进阶技能 无法使用此工具")) << out_;
    EXPECT_FALSE(Shown(f, "日杨木", 31));

    // The server's list with the sun woods at level 30 (eleven names): the same click lists them.
    f = RunDemo(LifeE2eScript("skilllist 1,1,30,0\n"), kUseProspectTool, "code30+640", 20000,
                "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_FALSE(Noted("无此进阶技能 无法使用此工具")) << out_;
    EXPECT_TRUE(Shown(f, "日杨木", 31)) << out_;
    EXPECT_TRUE(Shown(f, "垂日木", 31)) << out_;
}

TEST_F(LifeSkillsEndToEnd, StoveResultAndFixedReply) {
    const std::string script = LifeE2eScript("wait 500\nsynthesis 34101 0 0 1\nfixedprobe\nwait 500\n");
    ASSERT_FALSE(script.empty());
    // The run ends a bound of ticks after the probe, the last record.
    const PngImage f = RunDemo(script, "", "code189.38+100", 20000, "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(Noted("得到青锋刀")) << out_;
    ASSERT_EQ(Sent(61).size(), 1u) << out_;
    EXPECT_EQ(Sent(61)[0].size(), 14u);
    EXPECT_EQ(EventCount("fixed_reply_ok"), 1u);
    EXPECT_EQ(EventCount("fixed_reply_bad"), 0u);
    // The token is never written to the client's log.
    const std::string token = Keys().Bytes("token_189_38_hex");
    EXPECT_EQ(Sent(61)[0].substr(1, 7), token);
    EXPECT_EQ(out_.find(ToHex(token)), std::string::npos);
}

// The question bar at the top of the screen: its number in blue, the doubled note in
// orange and the question in the large font.
TEST_F(LifeSkillsEndToEnd, QuizQuestionShowsInItsBar) {
    UseCodedFont();
    const std::string script = LifeE2eScript("wait 500\nquizquestion 26 1 Who leads?\nwait 500\n");
    ASSERT_FALSE(script.empty());
    const PngImage f = RunDemo(script, "", "code189.66+10", 3000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(FindShownText(f, "(奖励加倍)", 0xFC00, 160, 10, 640, 60).has_value()) << out_;
    EXPECT_TRUE(FindShownText(f, "江湖历练:100", 0x001F, 160, 10, 640, 60).has_value()) << out_;
    EXPECT_TRUE(FindShownLargeText(f, "Q:Who leads?", 0x0841, 160, 40, 640, 100).has_value()) << out_;
}

// The demo's campfire steps, as the demo's own files give them: the server script's lines
// from the campfire's record (184/20) to the grill list it sends once asked (184/26), read
// from the script's text (plain echo lines: running the whole script would cost seconds),
// and the scripted input's lines from "after code184.20" on.
// The demo's campfire click: with the avatar where the demo's last map change put it
// (400, 300 of the tile map), the click on the flame asks to roast at Ann's fire (152/18,
// its id) and the server's grill list opens the roasting window.
TEST_F(LifeSkillsEndToEnd, TheDemosCampfireClickAsksToRoastAndOpensTheRoastingWindow) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300");
    const std::string steps = DemoScriptSteps("send 184 14", "send 184 1a"), input = DemoInputLines("after code184.20");
    ASSERT_FALSE(entry.empty());
    ASSERT_FALSE(steps.empty()) << "no campfire steps in tests/peer/demo-script";
    ASSERT_FALSE(input.empty()) << "no campfire click in tests/peer/demo-input";
    // The map's wandering actor is hidden: where it strolls depends on the run.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 300\nactorstate " +
                               std::to_string(demo::kDemoActorNumber) + " 0 0\n" + steps + "wait 60000\n";
    const PngImage f = RunDemo(script, input, "code184.26+5", 3000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    const std::vector<std::string> sent = Sent(152);
    ASSERT_EQ(sent.size(), 1u) << out_;
    EXPECT_EQ(ToHex(sent[0]), "12" "14000000");
    // The window's panel at (110, 50).
    EXPECT_EQ(Rgb565At(f, 130, 100), 0xEF19);
}

}  // namespace
}  // namespace qc::test
