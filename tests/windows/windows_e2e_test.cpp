// The real program, headless on the demo data against the scripted test server, in the
// game stage: the control bar's 精 gauge from the game entry and after an attribute
// message, a chat line with an item link in the message log, and the chat line typed
// and sent on the world channel with the 2,000 ms gap and the repeat check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "support/item_table_writer.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "text/gb_big5.h"
#include "text/game_setting.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {
namespace {

std::string WinRoleRecords(const std::string& args) { return RunPeerTool("role_records.py", args); }

// The peer reads its script as UTF-8 (narrow literals here are GBK).
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class WindowsEndToEnd : public DemoClientTest {
protected:
    void SetUp() override {
        DemoClientTest::SetUp();
        // The item of the chat link gets a name whose glyphs the demo's tiny font inks.
        ASSERT_TRUE(WriteItemFile(dir_.path() / "share" / "dat" / "Item3.dat", {ItemRd{}, MakeItem(11001, "中发")}));  // record 0 is never an item
    }

    // The pixels that the demo font sets for `gbk` drawn at (0, 0).
    std::vector<std::pair<int32_t, int32_t>> GlyphMask(const std::string& gbk) {
        SetDataRoots(dir_.path() / "share", dir_.path() / "maina");
        InitGbBig5Tables();
        FontChineseType() = 0;
        LoadFontFiles();
        platform::Surface s(400, 20);
        s.Fill(0);
        Tqo_Chinese font(0);
        font.DrawText(0, 0, 0, 0xF800, 0, 400, 15, gbk, s, true);
        FreeFontFiles();
        std::vector<std::pair<int32_t, int32_t>> mask;
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 400; ++x)
                if (s.PixelAt(x, y) != 0) mask.emplace_back(x, y);
        return mask;
    }

    // Whether the text's glyphs stand somewhere in the rectangle, in one colour.
    static bool ShowsText(const PngImage& f, const std::vector<std::pair<int32_t, int32_t>>& mask, int32_t x0, int32_t y0,
                          int32_t x1, int32_t y1) {
        if (mask.empty()) return false;
        for (int32_t oy = y0; oy < y1; ++oy) {
            for (int32_t ox = x0; ox < x1; ++ox) {
                bool all = true;
                uint16_t colour = 0;
                for (std::size_t i = 0; i < mask.size() && all; ++i) {
                    const int32_t x = ox + mask[i].first, y = oy + mask[i].second;
                    if (x >= static_cast<int32_t>(f.width) || y >= static_cast<int32_t>(f.height)) {
                        all = false;
                        break;
                    }
                    if (i == 0) colour = Rgb565At(f, x, y);
                    all = Rgb565At(f, x, y) == colour;
                }
                if (!all) continue;
                // Not a flat area: some pixel of the text's box has another colour.
                bool other = false;
                for (int32_t dy = 0; dy < 15 && !other; ++dy)
                    for (int32_t dx = 0; dx < 16 && !other; ++dx)
                        if (ox + dx < static_cast<int32_t>(f.width) && oy + dy < static_cast<int32_t>(f.height))
                            other = Rgb565At(f, ox + dx, oy + dy) != colour;
                if (other) return true;
            }
        }
        return false;
    }

    static int32_t GreenRun(const PngImage& f, int32_t x0, int32_t y) {
        int32_t n = 0;
        while (x0 + n < static_cast<int32_t>(f.width) && Rgb565At(f, x0 + n, y) == 0x07E0) ++n;
        return n;
    }

};

TEST_F(WindowsEndToEnd, TheGaugeEndFollowsTheRecordsJingAndAChatLinkShowsTheItemName) {
    const std::string entry = WinRoleRecords("entry --set JingMax=200 --set Jing=100");
    ASSERT_FALSE(entry.empty());
    // After the game entry: the bar picture (the gauge panel's background) and the 精
    // bar's end at column 13 + 100 x 136 / 200.
    PngImage f = RunDemo("expect 25 5000\nsend 30 " + entry + "\n", "", "stage3+5", 2000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Rgb565At(f, 3, 595), 0x3186);  // "yu009"
    EXPECT_EQ(GreenRun(f, 13, 503), 68);
    EXPECT_EQ(Rgb565At(f, 13 + 68, 503), 0x6B4D);  // the bar frame beyond the end

    // A 123 halves 精: the end moves to 13 + 34; a chat line with one item link shows the
    // item's name in brackets in the log's last row.
    const std::string attrs = WinRoleRecords("attrs 22=50");
    ASSERT_FALSE(attrs.empty());
    f = RunDemo("expect 25 5000\nsend 30 " + entry + "\nsend 123 " + attrs + "\nwait 100\nchat 0 77 11001:3:0 " + Utf8(u8"看") + "{0}\n", "",
            "700", 710);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(GreenRun(f, 13, 503), 34);
    EXPECT_EQ(Rgb565At(f, 13 + 34, 503), 0x6B4D);
    // The log's rows start at (20, 96), 16 pixels apart; the line is the only one.
    EXPECT_TRUE(ShowsText(f, GlyphMask("【中发】"), 20, 92, 280, 420));
}

TEST_F(WindowsEndToEnd, TypedWorldLinesGoOutWithTheGapAndTheRepeatCheck) {
    const std::string entry = WinRoleRecords("entry --set JingMax=200 --set Jing=100");
    // Five clicks step the channel button from nearby (2) to the world channel (0); the
    // second Enter falls within 2,000 ms and sends nothing; then the same line three
    // more times: two go out, the third is refused.
    std::string input;
    // The ticks count from the game entry.
    for (int i = 0; i < 5; ++i) input += std::to_string(600 + 4 * i) + " click 220 590\n";
    input +=
        "630 type A?A\n"
        "632 key RETURN\n"
        "640 type AA?\n"
        "642 key RETURN\n"
        "750 key RETURN\n"
        "855 type AA?\n"
        "860 key RETURN\n"
        "965 type AA?\n"
        "970 key RETURN\n"
        "1075 type AA?\n"
        "1080 key RETURN\n";
    const PngImage f = RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", input, 1100, 1110);
    std::vector<std::string> world;
    for (const PeerEvent& r : events_)
        if (r.code == 2 && !r.payload.empty() && r.payload[0] == 1) world.push_back(r.payload.substr(1));
    // Sub-code 1, an empty link block, the text.
    const std::string none(1, '\0');
    EXPECT_EQ(world, (std::vector<std::string>{none + "A?A", none + "AA?", none + "AA?", none + "AA?"}));
    // The first line's echo stands in the log.
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(ShowsText(f, GlyphMask(": A?A"), 20, 92, 280, 420));
}

}  // namespace
}  // namespace qc::test
