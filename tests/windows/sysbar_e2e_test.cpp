// The real program, headless on the demo data against the scripted test server: at game
// entry the six system buttons stand at the right edge; Escape slides them up, faster
// with every frame since the toggle, until the slide button alone shows at the top; the
// fifth button opens the system menu, whose screen-chat entry notes "荧幕对话打开" once
// its pressed look ends, and whose leave entry, answered with OK, logs out once and ends
// the program normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

class SysBarEndToEnd : public DemoClientTest {
protected:
    void SetUp() override {
        DemoClientTest::SetUp();
        entry_ = RunPeerTool("item_records.py", "entry food");
        ASSERT_FALSE(entry_.empty());
    }
    std::string Script() const { return "expect 25 5000\nsend 30 " + entry_ + "\n"; }
    std::string entry_;
};

// The demo pictures' colours of the bar's buttons (tags 0-4 and the slide button) and of
// the menu's background and entries.
constexpr uint16_t kButtonColour[5] = {0xC986, 0x4C9F, 0xB5B6, 0x2D89, 0xE3E4};
constexpr uint16_t kSlideColour = 0xFB56;
constexpr uint16_t kMenuColour = 0x3A2F;
constexpr uint16_t kEntryColour = 0x9CF3;
constexpr int kSlideTop = 315;

// The slide button's top row in column 779 (-1 when it does not show).
int SlideButtonTop(const PngImage& f) {
    for (int y = 0; y < 600; ++y)
        if (Rgb565At(f, 779, y) == kSlideColour) return y;
    return -1;
}

// The bar's offset after k frames since the toggle, one frame each 20 ms: every frame
// moves by truncate(0.08 e), e the milliseconds since the toggle, down to -309.
int OffsetAfterFrames(int k) {
    int offset = 0;
    for (int i = 1; i <= k; ++i) offset = std::max(-309, offset - (i * 20 * 8) / 100);
    return offset;
}

TEST_F(SysBarEndToEnd, SixButtonsStandAtTheEdgeAndEscapeSlidesThemUpFasterEachFrame) {
    const PngImage f = RunFromEntry(Script(), "592 key ESCAPE\n", 642, 660, "", {582, 594, 597});
    ASSERT_EQ(f.width, 800u);
    ASSERT_EQ(steps_.count(582), 1u);
    const PngImage& before = steps_.at(582);
    for (int tag = 0; tag < 5; ++tag)
        EXPECT_EQ(Rgb565At(before, 760, 30 + 61 * tag), kButtonColour[tag]) << "tag " << tag;
    EXPECT_NE(Rgb565At(before, 755, 30), kButtonColour[0]) << "the bar starts at x 756";
    EXPECT_EQ(SlideButtonTop(before), kSlideTop);

    // The first dump after the toggle fixes the phase; the next, three frames later, must
    // have moved by the accelerating steps (1, 3, 4, 6, 8, ... pixels), not evenly.
    const int first = SlideButtonTop(steps_.at(594)) - kSlideTop;
    int k = -1;
    for (int i = 0; i <= 10 && k < 0; ++i)
        if (OffsetAfterFrames(i) == first) k = i;
    ASSERT_GE(k, 1) << "offset " << first;
    EXPECT_EQ(SlideButtonTop(steps_.at(597)) - kSlideTop, OffsetAfterFrames(k + 3));
    // Out of view: only the slide button shows, at the top.
    EXPECT_EQ(SlideButtonTop(f), kSlideTop - 309);
    EXPECT_NE(Rgb565At(f, 760, 30), kButtonColour[0]);
    EXPECT_NE(Rgb565At(f, 760, 270), kButtonColour[4]);
}

TEST_F(SysBarEndToEnd, TheMenuButtonOpensTheMenuAndItsScreenChatEntryNotes) {
    UseCodedFont();
    // Tag 4 at (756, 244); entry 8 at (150 + 100, 30 + 103 + 4 x 57) in the menu.
    const std::string input = "592 click 770 270\n602 click 320 376\n";
    const PngImage f = RunFromEntry(Script(), input, 782, 800, "", {600, 632});
    ASSERT_EQ(f.width, 800u);
    const PngImage& open = steps_.at(600);
    EXPECT_EQ(Rgb565At(open, 160, 40), kMenuColour);
    EXPECT_EQ(Rgb565At(open, 255, 138), kEntryColour);  // entry 0 at (100, 103)
    EXPECT_EQ(Rgb565At(open, 437, 138), kEntryColour);  // entry 1 at (282, 103)
    // 250 ms after the press the menu hid and the note came.
    EXPECT_NE(Rgb565At(steps_.at(632), 160, 40), kMenuColour);
    EXPECT_TRUE(FindShownText(f, "荧幕对话打开", 0xFFFF, 20, 74, 268, 74)) << out_;
    EXPECT_EQ(Sent(5).size(), 0u);
}

TEST_F(SysBarEndToEnd, LeavingThroughTheMenuLogsOutOnceAndEndsNormally) {
    // Entry 9 at (150 + 282, 30 + 103 + 4 x 57); the question's OK at (300 + 8 + 30, 200 + 8 + 89).
    const std::string input = "592 click 770 270\n602 click 500 376\n632 click 360 305\n";
    const PngImage f = RunFromEntry(Script(), input, 630, 900, "", {607, 622, 637});
    ASSERT_EQ(f.width, 800u);
    EXPECT_NE(Rgb565At(steps_.at(622), 160, 40), kMenuColour) << "the menu hid before the question";
    EXPECT_EQ(steps_.count(637), 0u) << "the program ended at the tick of the answer";
    EXPECT_EQ(Sent(5).size(), 1u) << out_;
    EXPECT_EQ(out_.find("connection to the server lost"), std::string::npos) << out_;
}

// The demo's own scripted input (tests/peer/demo-input, played by scripts/run-demo) works
// the menu's switches in order, each noted once, and slides the bar out and back.
TEST_F(SysBarEndToEnd, TheDemoInputWorksTheMenuSwitchesAndSlidesTheBar) {
    std::ifstream file(SourceDir() / "tests" / "peer" / "demo-input");
    std::stringstream input;
    input << file.rdbuf();
    ASSERT_FALSE(input.str().empty());
    // Its main-loop lines count from the game entry here, so that they act on the bar the
    // entry brings however long the login took.
    const PngImage f = RunFromEntry(Script(), input.str(), 700, 710, "QCLIENT_NOTES=1", {500});
    ASSERT_EQ(f.width, 800u);
    // The switches in the script's order, each noted once: music and sound switched (from
    // whatever the settings held), the screen chat on, then music and sound switched back.
    const std::vector<std::string> toggles = {"音乐打开", "音乐关闭", "音效打开", "音效关闭", "荧幕对话打开"};
    std::vector<std::string> notes;
    std::istringstream lines(out_);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("note: ");
        if (at == std::string::npos) continue;
        std::string text = platform::Utf8ToGbk(line.substr(at + 6));
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
        if (std::find(toggles.begin(), toggles.end(), text) != toggles.end()) notes.push_back(text);
    }
    ASSERT_EQ(notes.size(), 5u) << out_;
    const bool musicOn = notes[0] == toggles[0];
    const std::vector<std::string> expected = {musicOn ? toggles[0] : toggles[1], notes[1] == toggles[2] ? toggles[2] : toggles[3],
                                               toggles[4], musicOn ? toggles[1] : toggles[0],
                                               notes[1] == toggles[2] ? toggles[3] : toggles[2]};
    EXPECT_EQ(notes, expected) << out_;
    EXPECT_TRUE(notes[1] == toggles[2] || notes[1] == toggles[3]);
    ASSERT_EQ(steps_.count(500), 1u);
    EXPECT_EQ(SlideButtonTop(steps_.at(500)), kSlideTop - 309) << "out of view after the first Escape";
    EXPECT_EQ(SlideButtonTop(f), kSlideTop) << "back after the second";
    EXPECT_EQ(Rgb565At(f, 760, 30), kButtonColour[0]);
}

}  // namespace
}  // namespace qc::test
