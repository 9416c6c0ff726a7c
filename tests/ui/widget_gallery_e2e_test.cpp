// The widget gallery in the real program, headless on the demo data against the test
// server: opened over the game stage by the test switch, a click on line 2 of the mail
// list sends the list choice (58 with 2) and shows the line selected; one scripted run
// drags the skinned bar's thumb, holds its track, types into a memo's full line and past
// another's line end, picks a line from the combo box and answers the choose window, each step
// checked on the back surface and against small stored pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/archive/data_root.h"
#include "platform/surface.h"
#include "support/demo_client_fixture.h"
#include "support/golden_image.h"
#include "support/peer_process.h"
#include "support/test_paths.h"
#include "text/gb_big5.h"
#include "text/game_setting.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {
namespace {

class GalleryEndToEnd : public DemoClientTest {
protected:
    // The gallery's windows are partly see-through and open over the scene map the entry
    // puts the player on. Its ground picture is taken out of this copy of the data, so the
    // widgets stand on black and the stored pictures hold the widgets alone, whatever the
    // demo's ground art looks like (a missing ground picture is one warning line).
    void SetUp() override {
        DemoClientTest::SetUp();
        ASSERT_TRUE(std::filesystem::remove(dir_.path() / "share" / "pic" / "SceneBG.mrg"));
    }

    // The ink of the demo font's 'A' drawn at (0, 0), and the box it stands in.
    void LoadGlyphA() {
        SetDataRoots(dir_.path() / "share", dir_.path() / "maina");
        InitGbBig5Tables();
        FontChineseType() = 0;
        LoadFontFiles();
        platform::Surface s(8, 15);
        s.Fill(0);
        Tqo_Chinese font(0);
        font.DrawText(0, 0, 0, 0xF800, 0, 8, 15, "A", s, true);
        FreeFontFiles();
        for (int32_t y = 0; y < 15; ++y)
            for (int32_t x = 0; x < 8; ++x)
                if (s.PixelAt(x, y) != 0) ink_.emplace_back(x, y);
        ASSERT_FALSE(ink_.empty());
    }

    // Whether an 'A' in `colour` is drawn from (x, y): its ink in that colour, the rest of
    // its 8x15 cell not.
    bool GlyphAt(const PngImage& f, int32_t x, int32_t y, uint16_t colour) const {
        for (int32_t dy = 0; dy < 15; ++dy) {
            for (int32_t dx = 0; dx < 8; ++dx) {
                const bool ink = std::find(ink_.begin(), ink_.end(), std::make_pair(dx, dy)) != ink_.end();
                if ((Rgb565At(f, x + dx, y + dy) == colour) != ink) return false;
            }
        }
        return true;
    }
    // How many 'A's in `colour` stand with their cell inside the rectangle.
    int GlyphsIn(const PngImage& f, const FrameRect& r, uint16_t colour) const {
        int n = 0;
        for (int32_t y = r.y; y + 15 <= r.y + r.height; ++y)
            for (int32_t x = r.x; x + 8 <= r.x + r.width; ++x) n += GlyphAt(f, x, y, colour);
        return n;
    }

    // The top row of the skinned bar's thumb (yellow inside a one-pixel white edge, in
    // column 15), -1 when not found.
    static int32_t ThumbTop(const PngImage& f) {
        for (int32_t y = 25; y < 200; ++y)
            if (Rgb565At(f, 15, y) == 0xFFE0) return y - 1;
        return -1;
    }
    // The bar's first row for a thumb top: 40 rows, 8 a page, the thumb between 28 and 180.
    static int32_t FirstRowOfThumb(int32_t top) {
        for (int32_t row = 0; row <= 32; ++row)
            if (28 + 152 * row / 32 == top) return row;
        return -1;
    }

    const PngImage& Step(int tick) {
        static const PngImage none;
        const auto it = steps_.find(tick);
        if (it == steps_.end()) {
            ADD_FAILURE() << "no frame of tick " << tick;
            return none;
        }
        return it->second;
    }

    static std::filesystem::path Golden(const char* name) {
        return qc::test::SourceDir() / "tests" / "ui" / "golden" / name;
    }

    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    std::vector<std::pair<int32_t, int32_t>> ink_;
};

TEST_F(GalleryEndToEnd, MailListLineTwoSendsTheListChoice) {
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    // The gallery opens 600 ticks after the game entry, from which the input and the frame
    // count too. The mail list stands at (300, 260): line 2's text from x 340, rows 15 high
    // from y 270.
    const PngImage f = RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", "650 click 350 305\n", 700, 710,
                                    "QCLIENT_GALLERY=code30+600");
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Sent(58), (std::vector<std::string>{std::string(1, '\x02')}));
    // The selected line: yellow on blue, opaque, from x 320 in row 2.
    EXPECT_EQ(Rgb565At(f, 322, 302), 0x001F);
}

TEST_F(GalleryEndToEnd, WithoutTheSwitchNoGalleryAndNoChoice) {
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    const PngImage f = RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", "650 click 350 305\n", 700, 710);
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(Sent(58).empty());
}

TEST_F(GalleryEndToEnd, DragHoldScrollTypePickAndChooseStepByStep) {
    LoadGlyphA();
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    // The skinned bar stands at (10, 10), 200 high, 40 rows: its thumb (13 high) travels
    // from 28 to 180. The memo (520, 40) shows 4 rows of 24 bytes from (524, 48), 20
    // apart, its line k marked by an 'A' in column k; the prompt memo (520, 160) holds 29 bytes a line; the combo box's
    // drop button stands at (656, 286) and its list's rows, 20 high, from (528, 320);
    // the OK picture at (520, 340) opens the choose window at (300, 170), its OK at
    // (350, 319).
    const std::string input =
        "605 move 15 33\n"
        "610 press 15 33\n"
        "620 release 15 400\n"
        "640 press 15 60\n"
        "680 release 15 60\n"
        "690 click 600 80\n"
        "700 type ?\n"
        "720 click 600 200\n"
        "730 type " + std::string(31, 'A') + "\n"
        "750 click 664 296\n"
        "770 click 560 370\n"
        "790 click 350 305\n"
        "800 click 570 350\n"
        "820 click 370 328\n";
    const PngImage last = RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", input, 835, 840,
                                       "QCLIENT_GALLERY=code30+600", {625, 660, 672, 715, 740, 760, 780, 810, 830});
    ASSERT_EQ(last.width, 800u);
    const FrameRect bar{10, 10, 15, 200};

    // The thumb dragged past the track's end stops at its bottom: the last page.
    const PngImage& dragged = Step(625);
    EXPECT_EQ(ThumbTop(dragged), 180);
    EXPECT_TRUE(MatchesGolden(dragged, bar, Golden("gallery_bar_dragged.png")));

    // Held on the track above the thumb: one row up at the press, then one whenever more
    // than 60 ms have passed, every fourth 20 ms frame: three rows in the 240 ms between
    // the two frames.
    const int32_t rowEarly = FirstRowOfThumb(ThumbTop(Step(660)));
    const int32_t rowLater = FirstRowOfThumb(ThumbTop(Step(672)));
    EXPECT_GE(rowLater, 0);
    EXPECT_LT(rowEarly, 31);
    EXPECT_EQ(rowEarly - rowLater, 3);
    EXPECT_TRUE(MatchesGolden(Step(672), bar, Golden("gallery_bar_held.png")));

    // One character typed at the front of the memo's full first line: the line's last
    // byte goes on a new line below it, and the lines after move down one row (line 1's
    // 'A' from row 1 to row 2, line 2's to row 3).
    const PngImage& pushed = Step(715);
    EXPECT_FALSE(GlyphAt(pushed, 524 + 8, 48 + 20, 0xFFFF));
    EXPECT_TRUE(GlyphAt(pushed, 524 + 8, 48 + 2 * 20, 0xFFFF));
    EXPECT_TRUE(GlyphAt(pushed, 524 + 2 * 8, 48 + 3 * 20, 0xFFFF));
    EXPECT_TRUE(MatchesGolden(pushed, FrameRect{520, 40, 200, 100}, Golden("gallery_memo_pushed.png")));

    // 31 bytes typed into the prompt memo's empty first line: 29 stay, two go on a new line.
    const PngImage& typed = Step(740);
    EXPECT_EQ(GlyphsIn(typed, FrameRect{524, 162, 29 * 8, 15}, 0xFFFF), 29);
    EXPECT_EQ(GlyphsIn(typed, FrameRect{524, 162 + 17, 29 * 8, 15}, 0xFFFF), 2);
    // The memo up to the system-button bar, which stands from x 756 at the screen's edge.
    EXPECT_TRUE(MatchesGolden(typed, FrameRect{520, 160, 236, 100}, Golden("gallery_memo_typed.png")));

    // The drop button opens the list of five lines (1 to 5 letters); the third row chosen
    // puts its three letters into the editor and closes the list.
    const FrameRect list{520, 312, 155, 200};
    EXPECT_EQ(GlyphsIn(Step(760), list, 0x001F), 1 + 2 + 3 + 4 + 5);
    EXPECT_TRUE(MatchesGolden(Step(760), list, Golden("gallery_combo_open.png")));
    const PngImage& picked = Step(780);
    EXPECT_EQ(GlyphsIn(picked, FrameRect{520, 280, 140, 32}, 0xFFE0), 3);
    EXPECT_EQ(GlyphsIn(picked, list, 0x001F), 0);
    EXPECT_TRUE(MatchesGolden(picked, FrameRect{520, 280, 160, 32}, Golden("gallery_combo_picked.png")));

    // Line 2 of the mail list sends the list choice.
    EXPECT_EQ(Sent(58), (std::vector<std::string>{std::string(1, '\x02')}));

    // The choose window opens; its OK reports once, and by the end of that tick the window
    // and its list have left the window list.
    const FrameRect choose{300, 170, 254, 240};
    EXPECT_EQ(Rgb565At(Step(810), 305, 175), 0x3186);
    EXPECT_TRUE(MatchesGolden(Step(810), choose, Golden("gallery_choose_open.png")));
    EXPECT_NE(Rgb565At(Step(830), 305, 175), 0x3186);
    EXPECT_EQ(Count(out_, "widget gallery: choice ok at line -1"), 1u) << out_;
    EXPECT_EQ(Count(out_, "widget gallery: the choose window and its list have left the window list"), 1u);
}

}  // namespace
}  // namespace qc::test
