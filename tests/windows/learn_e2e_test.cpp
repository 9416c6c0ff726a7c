// The real program, headless on the demo data against the scripted test server: the
// server's copy book opens the learning window with its arts and the client tells the
// server; a double click on an art asks for one point of it (163/2); the server's study
// result puts the art in the learned list on screen; a right click in copy-book mode
// sends nothing. The server's refuse list opens; a typed name goes to the server (163/4),
// its success appends the name, and a removal asks the server (163/5).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

// The window stands at (40, 100); list row i is 20 high at y 180 + 21 i in it. Catalogue
// names start at x 92, learned names at x 374, learned levels end at x 524.
constexpr int kWindowLeft = 40, kWindowTop = 100;
constexpr int RowTop(int i) { return kWindowTop + 180 + 21 * i; }
constexpr int kCatalogueName = kWindowLeft + 92;
constexpr int kLearnedName = kWindowLeft + 374;
constexpr int kLearnedLevelEnd = kWindowLeft + 524;
constexpr uint16_t kRowWhite = 0xFFFF;
constexpr uint16_t kSelectedYellow = 0xFFE0;

class LearnEndToEnd : public DemoClientTest {
protected:
    static bool ShownInRow(const PngImage& f, const char* text, uint16_t colour, int x0, int x1, int row) {
        return FindShownText(f, text, colour, x0, RowTop(row) - 2, x1, RowTop(row) + 6).has_value();
    }
};

TEST_F(LearnEndToEnd, ACopyBookArtIsLearntByADoubleClickAndShowsInTheLearnedList) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set StudyPoints=10 --set Jing=100 --set JingMax=100");
    ASSERT_FALSE(entry.empty());
    const std::string book = RunPeerTool("learn_records.py", "build copybook 1203 1022");
    const std::string result = RunPeerTool("learn_records.py", "build progress 1203 1 0 9 80");
    ASSERT_FALSE(book.empty());
    ASSERT_FALSE(result.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend " + book +
                               "\nexpect 36 5000\nexpect 163 20000\nsend " + result + "\nwait 500\n";
    // Row 0 of the catalogue is 太极拳 (1203), row 1 降龙十八掌 (1022). A right click on row
    // 1 comes first, then the double click on row 0; the mouse then leaves the window, so
    // that neither the hover colours nor the cursor cover the rows in the frame. The input
    // and the first frame count from the book's record (190/1), which opens the window.
    const int x = kCatalogueName + 40;
    const std::string input = "after code190.1\ng866 rclick " + std::to_string(x) + " " +
                              std::to_string(RowTop(1) + 8) + "\n" + "g886 dblclick " + std::to_string(x) + " " +
                              std::to_string(RowTop(0) + 8) + "\n" + "g890 move 20 120\n";
    const PngImage f = RunDemo(script, input, "code104+10", 1100, "", {856}, "code190.1");
    ASSERT_EQ(f.width, 800u) << out_;

    // Opened: the open notice (36/5 option 2) went out, both names show.
    const std::vector<std::string> notices = Sent(36);
    EXPECT_NE(std::find(notices.begin(), notices.end(), std::string("\x05\x02", 2)), notices.end()) << out_;
    ASSERT_TRUE(steps_.count(856)) << out_;
    EXPECT_TRUE(ShownInRow(steps_.at(856), "太极拳", kRowWhite, kCatalogueName - 2, kCatalogueName + 40, 0)) << out_;
    EXPECT_TRUE(ShownInRow(steps_.at(856), "降龙十八掌", kRowWhite, kCatalogueName - 2, kCatalogueName + 40, 1)) << out_;

    // One request for one point of 1203 (B3 04), none for the right click.
    EXPECT_EQ(Sent(163), std::vector<std::string>{std::string("\x02\xB3\x04", 3)}) << out_;

    // The study result: 1203 at level 1 in the learned list; the chosen line is yellow.
    EXPECT_TRUE(ShownInRow(f, "太极拳", kRowWhite, kLearnedName - 2, kLearnedName + 40, 0)) << out_;
    EXPECT_TRUE(ShownInRow(f, "1", kRowWhite, kLearnedLevelEnd - 12, kLearnedLevelEnd + 2, 0)) << out_;
    EXPECT_TRUE(ShownInRow(f, "太极拳", kSelectedYellow, kCatalogueName - 2, kCatalogueName + 40, 0)) << out_;
    // Nothing of the window is left unbuilt.
    EXPECT_EQ(out_.find("TMav_StudyWugon"), std::string::npos) << out_;
}

TEST_F(LearnEndToEnd, ARefuseListNameIsAddedThroughTheServerAndRemovedAgain) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry");
    const std::string list = RunPeerTool("learn_records.py", "build refuselist 416e6e 4379");  // Ann, Cy
    const std::string added = RunPeerTool("learn_records.py", "build refuseresult 1 1");
    ASSERT_FALSE(entry.empty());
    ASSERT_FALSE(list.empty());
    ASSERT_FALSE(added.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend " + list +
                               "\nexpect 163.4 20000\nsend " + added + "\nexpect 163.5 20000\nwait 300\n";
    // The list stands at (290, 85): its add button at (334, 135) to (414, 155), name row i
    // at y 165 + 21 i from x 316. The question's OK button is at (330, 289), 48 x 20.
    // The input counts from the list's record (190/4), which opens it.
    const std::string input =
        "after code190.4\n"
        "g886 click 370 145\n"
        "g906 type Bo\n"
        "g911 key RETURN\n"
        "g986 click 400 214\n"
        "g1016 click 354 299\n";
    const PngImage f = RunDemo(script, input, "code190.5+10", 1300);
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_EQ(Sent(163), (std::vector<std::string>{"\x04" "Bo", "\x05" "Bo"})) << out_;
    // The server's success appended the name as the list's third line.
    EXPECT_TRUE(FindShownText(f, "Ann", kRowWhite, 314, 163, 320, 169).has_value()) << out_;
    EXPECT_TRUE(FindShownText(f, "Bo", kRowWhite, 314, 205, 320, 211).has_value()) << out_;
}

}  // namespace
}  // namespace qc::test
