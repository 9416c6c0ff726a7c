// The real program, headless on the demo data against the scripted test server: a double
// click on a pill in the bag offers its quick actions; recycling three of its stacks
// (value words 2, 1, 1) sends one recycle request with the sorted groups and takes the
// entries out at once. The server's text firework "AB" at a map point: its sparks stand
// on the lit cells of the two glyphs, 5 px apart, and are all gone at its end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "text/font_format.h"

namespace qc::test {
namespace {

class EventWindowsEndToEnd : public DemoClientTest {};

std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

TEST_F(EventWindowsEndToEnd, RecyclingThreePillsSendsTheSortedGroupsOnce) {
    UseCodedFont();
    const std::string entry = RunPeerTool("item_records.py", "entry pill-stack:2 pill-stack:1 pill-stack:1");
    ASSERT_FALSE(entry.empty());
    // The recycle request is the run's last client record; the game clock after it marks
    // when the bag is tried again.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nexpect 153.35 60000\nsend 51 00000000d0070000\n";
    // The inventory (system button 2) and its tab 3; a double click on slot 0 at (231, 193)
    // opens the quick actions at (300, 200): line 3 at (25, 75) of it; Enter answers the
    // number prompt; the question's OK at (330, 289). Once the request went, a double
    // click on the same place finds no entry there.
    const std::string input =
        "after code30\n"
        "g100 click 770 150\n"
        "g106 click 348 179\n"
        "g112 dblclick 240 200\n"
        "g130 click 360 282\n"
        "g150 type 3\n"
        "g160 key RETURN\n"
        "g180 click 354 299\n"
        "after code51\n"
        "g5 dblclick 240 200\n";
    const PngImage f = RunDemo(script, input, "code51+20", 1500, "QCLIENT_EXIT_AFTER_DUMP=1", {110, 125}, "code30");
    ASSERT_EQ(f.width, 800u) << out_;
    ASSERT_EQ(steps_.count(110), 1u);
    ASSERT_EQ(steps_.count(125), 1u);
    // The quick actions stand over the inventory, the mouse off their lines.
    EXPECT_TRUE(TextShownAt(steps_[125], 325, 275, "3.系统资源回收", 0x001F)) << out_;
    EXPECT_TRUE(TextShownAt(steps_[125], 325, 225, "1.放置快捷列", 0x001F));
    // A sorts before B: A (word 1) twice, then B (word 2) once, in one request.
    const std::string recycle = std::string("\x23", 1) + Le16(28605) + Le16(1) + std::string(1, '\x01') + Le16(2) +
                                Le16(28605) + Le16(2) + std::string(1, '\x01') + Le16(1);
    EXPECT_EQ(Sent(153), std::vector<std::string>{recycle}) << out_;
    // The entries went with the request: the three places that showed the pill's icon
    // (its ground colour at the icon's corner) are empty, and the second double click
    // opens nothing.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Rgb565At(steps_[110], 235 + 40 * k, 197), 0xE8E4) << k;
        EXPECT_EQ(Rgb565At(f, 235 + 40 * k, 197), 0x4A69) << k;
    }
    EXPECT_FALSE(TextShownAt(f, 325, 275, "3.系统资源回收", 0x001F));
    EXPECT_FALSE(TextShownAt(f, 325, 275, "3.系统资源回收", 0x07E0));
}

// The demo's text sparks of colour 3 (sheets "cfr001"/"cfr002"): its four frames fade the
// colour by 8/8 to 5/8; the sheets mark their ink with the lowest bit.
std::set<uint16_t> GreenSparkColours() {
    std::set<uint16_t> out;
    for (int f = 5; f <= 8; ++f) {
        const int r = 120 * f / 8, g = 255 * f / 8, b = 120 * f / 8;
        out.insert(static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3) | 1));
    }
    return out;
}

TEST_F(EventWindowsEndToEnd, ATextFireworkStandsOnItsGlyphCellsAndEndsClean) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300 --attr30 10");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 300\ntextfireworks 400 400 3 AB\n";
    // From the record's arrival: the text waits 2 s, the first row's sparks fly in at
    // 60 px/s (under 3.3 s), ten twinkle cycles of 1.28 s follow, then the fade.
    const PngImage end = RunDemo(script, "", "code177+1100", 4000, "QCLIENT_EXIT_AFTER_DUMP=1", {1, 340, 700}, "code177");
    ASSERT_EQ(end.width, 800u) << out_;
    ASSERT_EQ(steps_.size(), 3u);
    // The camera stands at the map's corner: the text's top-left cell at (400 - 185,
    // 400 - 260); the sparks of cell (row k, column l) at + (5 l, 5 k), their centre 3 or
    // 4 px in (7 or 9 px frames). "A" fills columns 0-9, "B" columns 10-19.
    const int originX = 400 - 185, originY = 400 - 260;
    const std::set<uint16_t> spark = GreenSparkColours();
    int lit = 0;
    for (int glyph = 0; glyph < 2; ++glyph)
        for (int k = 0; k < 15; ++k)
            for (int l = 0; l < 8; ++l) {
                if (!CodedInk(font::GlyphKind::SmallHalf, glyph == 0 ? 'A' : 'B', l, k)) continue;
                ++lit;
                const int x = originX + 5 * (10 * glyph + l), y = originY + 5 * k;
                bool shown = false, before = false, after = false;
                for (int d : {3, 4}) {
                    shown = shown || spark.count(Rgb565At(steps_[340], x + d, y + d)) != 0;
                    before = before || spark.count(Rgb565At(steps_[1], x + d, y + d)) != 0;
                    after = after || spark.count(Rgb565At(end, x + d, y + d)) != 0;
                }
                EXPECT_TRUE(shown) << "cell " << k << "," << 10 * glyph + l;
                EXPECT_FALSE(before) << "cell " << k << "," << 10 * glyph + l;
                EXPECT_FALSE(after) << "cell " << k << "," << 10 * glyph + l;
            }
    EXPECT_GT(lit, 20);
    // The whole row stands while the rows switch (a single row comes back each time),
    // and no spark colour is left anywhere once it has ended.
    int standing = 0, left = 0, ground = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 800; ++x) {
            standing += spark.count(Rgb565At(steps_[700], x, y)) != 0;
            left += spark.count(Rgb565At(end, x, y)) != 0;
            ground += spark.count(Rgb565At(steps_[1], x, y)) != 0;
        }
    EXPECT_GT(standing, ground + 3 * lit);
    EXPECT_EQ(left, ground);
}

}  // namespace
}  // namespace qc::test
