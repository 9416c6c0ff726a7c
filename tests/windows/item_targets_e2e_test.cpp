// The real program, headless on the demo data against the scripted test server: the
// campfire item of bag 3 arms the campfire cursor (its picture at the mouse) and a click
// beside the avatar lights the fire there; the owl, shown at home by the server, opens its
// errand list, whose first line sends the owl out; the server's answer to a pill starts its
// effect, which refuses a second pill, whose refusal the notice line shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class ItemTargetsEndToEnd : public DemoClientTest {};

// The avatar at (250, 150) of the demo tile map: the view stays at the map's top-left
// corner, so map points are screen points.
constexpr int kAvatarX = 250, kAvatarY = 150;

std::string TargetScript(const std::string& items) {
    const std::string entry = RunPeerTool("item_target_records.py", "entry --x 250 --y 150 " + items);
    return "expect 25 5000\nsend 30 " + entry + "\nwait 200\n";
}

// The server's answer to the first pill (188/95, effect 2), sent once the pill's request
// (158) has come (the expect's timeout is only a bound).
constexpr const char* kPillAnswer = "expect 158 60000\nsend 188 5f0201\n";

// The inventory on tab 3; bag slot k at (231 + 40 k, 193). The input's ticks count from
// the game entry.
constexpr const char* kOpenBag = "600 click 770 150\n606 click 348 179\n";
// The bag opened again and a second pill used, timed from the server's answer to the
// first (188) so that a slow answer cannot come after the second use.
constexpr const char* kSecondPillAfterAnswer = "after code188\ng10 click 770 150\ng16 click 348 179\ng22 rclick 240 200\n";

TEST_F(ItemTargetsEndToEnd, TheCampfireArmsItsCursorAndAClickBesideTheAvatarLightsIt) {
    const int x = kAvatarX + 150, y = kAvatarY + 50;
    const std::string input = std::string(kOpenBag) + "612 rclick 240 200\n620 move " + std::to_string(x) + " " +
                              std::to_string(y) + "\n640 click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    PngImage f = RunFromEntry(TargetScript("45028,0,1"), input, 630, 680);
    ASSERT_EQ(f.width, 800u);
    // Cursor 51's picture at the mouse: one of its two frames.
    const uint16_t at = Rgb565At(f, x + 5, y + 5);
    EXPECT_TRUE(at == 0xFC00 || at == 0xFF00) << std::hex << at;
    // The click: exactly one CampfireLight with the point under the mouse.
    const std::vector<std::string> sent = Sent(152);
    ASSERT_EQ(sent.size(), 1u) << out_;
    const std::string fields = RunPeerTool("item_target_records.py", "decode 152 " + ToHex(sent[0]));
    EXPECT_NE(fields.find("\"message\": \"campfire\", \"x\": 400, \"y\": 200"), std::string::npos) << fields;
    EXPECT_TRUE(Sent(11).empty());  // no item-use request
}

TEST_F(ItemTargetsEndToEnd, TheOwlOpensItsErrandListAndTheFirstLineSendsItOut) {
    // The server shows the own character (4321) with its owl at home (188/59) right after
    // the entry; the input counts from that record. The list at (300, 200): lines 26
    // pixels apart from y 258, 15 pixels in.
    const std::string entry = RunPeerTool("item_target_records.py", "entry --x 250 --y 150 58384,0,1");
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nsend 188 3be1100000\nwait 200\n";
    const std::string input = std::string(kOpenBag) + "612 rclick 240 200\n650 click 340 263\n";
    const PngImage f = RunDemo(script, input, "code188+640", 680 + kEntryBoundTicks,
                               "QCLIENT_INPUT_AFTER=code188 QCLIENT_END_AT=code188+680", {}, "code188");
    ASSERT_EQ(f.width, 800u);
    const std::vector<std::string> sent = Sent(158);
    ASSERT_EQ(sent.size(), 1u) << out_;
    const std::string fields = RunPeerTool("item_target_records.py", "decode 158 " + ToHex(sent[0]));
    EXPECT_NE(fields.find("{\"message\": \"owl\", \"line\": 1}"), std::string::npos) << fields;
}

TEST_F(ItemTargetsEndToEnd, TheServersPillAnswerStartsTheEffectThatRefusesASecondPill) {
    // The first sea heart asks the server (158/80); its answer 188/95 starts effect 2.
    const std::string script = TargetScript("58514,0,1 58514,0,1") + kPillAnswer;
    const std::string input = std::string(kOpenBag) + "612 rclick 240 200\n650 click 770 150\n656 click 348 179\n"
                              "662 rclick 240 200\n";
    // Without the answer both clicks ask the server: the second click does reach the pill.
    PngImage f = RunFromEntry(TargetScript("58514,0,1 58514,0,1"), input, 680, 700);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Sent(158).size(), 2u) << out_;
    // With it the second pill, used once the answer has come, is refused: only the first
    // asked the server.
    f = RunDemo(script, std::string(kOpenBag) + "612 rclick 240 200\n" + kSecondPillAfterAnswer, "code188+50", 3000,
                "QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u);
    const std::vector<std::string> sent = Sent(158);
    ASSERT_EQ(sent.size(), 1u) << out_;
    EXPECT_EQ(ToHex(sent[0]), "50" "0201" "92e4" "0000" "01");
    const std::string fields = RunPeerTool("item_target_records.py", "decode 158 " + ToHex(sent[0]));
    EXPECT_NE(fields.find("{\"message\": \"pill\", \"effect\": 2, \"item\": 58514, \"word\": 0, \"byte\": 1}"),
              std::string::npos)
        << fields;
}

// The notice line scrolls a note in from the right at one blank per 120 ms and on to the
// left: a note shows whole from about its length x 6 ticks until about 190 ticks after it
// was added, so each frame is taken inside that window.
TEST_F(ItemTargetsEndToEnd, TheCampfireAndThePillAnswerSayItOnTheNoticeLine) {
    UseCodedFont();
    // The campfire's note (26 bytes) at the right click 612 ticks after the entry: whole
    // from about 770.
    PngImage f = RunFromEntry(TargetScript("45028,0,1"), std::string(kOpenBag) + "612 rclick 240 200\n", 790, 810);
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(FindShownText(f, "找个好地方，起个火烤肉去罗", 0xFFFF, 0, 74, 500, 74)) << out_;
    // The server's answer to the first sea heart (16 bytes) arrives a few ticks after it.
    const std::string script = TargetScript("58514,0,1") + kPillAnswer;
    f = RunDemo(script, std::string(kOpenBag) + "612 rclick 240 200\n", "code188+145", 3000,
                "QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(FindShownText(f, "海洋之心药效开始", 0xFFFF, 0, 74, 500, 74)) << out_;
    // A second sea heart, used while the effect runs, is refused on the same line; its
    // note waits for the answer's note to leave and shows whole about 265-305 ticks after
    // the answer.
    const std::string again = std::string(kOpenBag) + "612 rclick 240 200\n" + kSecondPillAfterAnswer;
    f = RunDemo(TargetScript("58514,0,1 58514,0,1") + kPillAnswer, again, "code188+285", 3000,
                "QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Sent(158).size(), 1u) << out_;
    EXPECT_TRUE(FindShownText(f, "海洋之心药效中...", 0xFFFF, 0, 74, 500, 74)) << out_;
}

}  // namespace
}  // namespace qc::test
