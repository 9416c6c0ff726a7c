// The real program, headless on the demo data against the scripted test server: the game
// entry puts the avatar on the demo village (map 21000); once the map is ready the server
// sends the owned plots of the village (188/16): a plot without a house and a plot with a
// house and a signboard. The sold-plot mark and the signboard text appear at the points
// the plot and door tables give, less the camera. The village's house, door and sign
// pictures follow the plot list and a plot's update, and the server's rest offer and
// probe are answered on the wire.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_housing.h"
#include "features/housing/plot_tables.h"
#include "platform/codepage.h"
#include "support/demo_copy.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/client_run.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/tiny_font.h"
#include "text/font_format.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

// The tiny font with every glyph of the sold-plot mark fully inked (16 x 15 cells).
void WriteHousingFont(const fs::path& share) {
    for (bool traditional : {false, true}) {
        font::FontImages img = MakeTinyFontImages(traditional);
        const ByteString big5 = ConvertGbToBig5("此空地已售出", true);
        for (size_t i = 0; i + 1 < big5.size(); i += 2) {
            const uint16_t glyph = GlyphIndexOf(uint8_t(big5[i]), uint8_t(big5[i + 1]));
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 16; ++x) img.SetPixel(font::GlyphKind::SmallFull, glyph, x, y);
        }
        ASSERT_TRUE(font::WriteFontFiles(share, traditional, img));
    }
}

int HousingCount(const PngImage& f, int left, int top, int right, int bottom, FrameRgb colour) {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(600, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(800, right); ++x) n += FramePixel(f, x, y) == colour;
    return n;
}

TEST(HousingEndToEnd, SoldPlotMarkAndSignboardAppearAtTheirPoints) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    WriteHousingFont(dir.path() / "share");
    // The avatar at (1600, 1000) of the 3200 x 2400 village: the camera's top-left is
    // (1200, 700).
    const int32_t camX = 1200, camY = 700;
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 21000 --x 1600 --y 1000");
    ASSERT_FALSE(entry.empty());
    // Plot 20 sold without a house; plot 21 with house kind 3 and the sign "中中中".
    // The script file is UTF-8 ("\xe4\xb8\xad" is 中; the source's literals are GBK).
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nplots 21000 501:20:0 "
                               "502:21:3:\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\nwait 3000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = "code188+20";
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    const PngImage& f = *run.frame;

    // The mark: "此空地已售出" in white at (anchor x + 30, anchor y + 20) less the camera.
    const auto& area = PlotAt(PlotPosition(21000, 20)).Area;
    const int mx = area[0] + 30 - camX, my = area[1] + 20 - camY;
    const FrameRgb white = FrameColour(0xFFFF);
    EXPECT_EQ(HousingCount(f, mx, my, mx + 96, my + 15, white), 96 * 15) << run.out;
    EXPECT_EQ(HousingCount(f, mx - 20, my - 20, mx, my + 36, white), 0);
    EXPECT_EQ(HousingCount(f, mx, my - 20, mx + 116, my, white), 0);
    EXPECT_EQ(HousingCount(f, mx, my + 15, mx + 116, my + 36, white), 0);
    EXPECT_EQ(HousingCount(f, mx + 96, my, mx + 116, my + 15, white), 0);
    // No mark for the plot with a house.
    const auto& housed = PlotAt(PlotPosition(21000, 21)).Area;
    EXPECT_EQ(HousingCount(f, housed[0] + 30 - camX, housed[1] + 20 - camY, housed[0] + 126 - camX,
                           housed[1] + 36 - camY, white),
              0);

    // The signboard: yellow at (door x + 25, door y - 218) less the camera; the tiny font's
    // 中 inks (0, 0), (8, 7) and (15, 14) of its cell.
    PlotPoint door;
    ASSERT_TRUE(DoorOfPlot(21000, 21, door));
    const int sx = door.x + 25 - camX, sy = door.y - 218 - camY;
    const FrameRgb yellow = FrameColour(0xFFE0);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(FramePixel(f, sx + 16 * g, sy), yellow) << g;
        EXPECT_EQ(FramePixel(f, sx + 16 * g + 8, sy + 7), yellow) << g;
        EXPECT_EQ(FramePixel(f, sx + 16 * g + 15, sy + 14), yellow) << g;
    }
    EXPECT_EQ(HousingCount(f, sx - 10, sy - 10, sx + 60, sy + 26, yellow), 9);
}

// Whether every pixel of the box [x0, x1) x [y0, y1) of the frame shows `colour`
// (`want`), or none does (`!want`).
bool HousingBoxIs(const PngImage& f, int x0, int y0, int x1, int y1, uint16_t colour, bool want) {
    const int n = HousingCount(f, x0, y0, x1, y1, FrameColour(colour));
    return want ? n == (x1 - x0) * (y1 - y0) : n == 0;
}

// The avatar at (2800, 300) of the village: the camera's top-left is (2400, 0), plot 1's
// places in view. The plot list gives plot 1 a house of style 1 with its floor-1 door
// closed and sign 3: places 0, 3 and 8 show pictures 2100201, 2100601 and 21033. The
// plot's update with owner 0 and style 0 hides all three. Then the server probes (188/97:
// one reply) and offers a rest for 500 (188/39): the question shows, and OK sends the
// rest request once.
TEST(HousingEndToEnd, PlotPicturesFollowTheListAndTheUpdateAndTheRestQuestionIsAnswered) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    WriteCodedFont(dir.path() / "share");
    const int32_t camX = 2400, camY = 0;
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 21000 --x 2800 --y 300");
    ASSERT_FALSE(entry.empty());
    const std::string replies = RunPeerTool("house_records.py", "replies");
    ASSERT_GT(replies.size(), 10u);
    // Plot 1: owner 501, style 1, no sign text, door 1 closed (2), door 2 open, sign 3.
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nplots 21000 501:1:1::2:1:3\nwait 3000\nplotchange 21000 0:1:0\n"
                               "wait 3000\nland 97 1 2 3\nland 39 500\nexpect 158.35 20000\nwait 200\nland 33\n"
                               "wait 3000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = "code188.33+5";
    options.maxTicks = 20000;
    // A few ticks after each record (the peer's waits between them, in the client's time,
    // are far longer).
    options.anchoredSteps = {{"code188.16", 3}, {"code188.34", 4}, {"code188.39", 14}};
    // The question dialog stands at (300, 200): its OK button at (330, 289), 48 x 20.
    options.input = "30 click 354 299\n";
    options.extraEnv = "QCLIENT_INPUT_AFTER=code188.39";
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    ASSERT_EQ(run.steps.count(3) + run.steps.count(4) + run.steps.count(14), 3u) << run.out;

    // The pictures' inner boxes (their top and bottom rows are transparent); the house's
    // left part, beside its door.
    struct Box {
        const char* name;
        int place;
        uint16_t colour;
        int width;  // of the box checked, from the element's left
    };
    for (const Box& b : {Box{"house", 0, demo::kDemoHouseColour, 40}, Box{"door", 3, demo::kDemoDoorColour, 24},
                         Box{"sign", 8, demo::kDemoSignColour, 68}}) {
        SCOPED_TRACE(b.name);
        const demo::DemoLandPlace at = demo::DemoVillagePlace(b.place);
        const int x0 = at.x - camX, y0 = at.y + 1 - camY, x1 = x0 + b.width, y1 = at.y + at.h - 1 - camY;
        ASSERT_TRUE(x0 >= 0 && x1 <= 800 && y0 >= 0 && y1 <= 600);
        // The pictures are part of the scene, lit by the entry's night.
        const uint16_t lit = EntryNightLit(b.colour);
        EXPECT_TRUE(HousingBoxIs(run.steps.at(3), x0, y0, x1, y1, lit, true)) << run.out;
        EXPECT_TRUE(HousingBoxIs(run.steps.at(4), x0, y0, x1, y1, lit, false));
    }

    // The rest question in the dialog's text colour; one rest request after OK.
    EXPECT_TRUE(FindShownText(run.steps.at(14), "休息要花银两 500", 0x0841, 300, 200, 494, 333).has_value())
        << run.out;
    std::vector<std::string> rests, probes;
    for (const PeerEvent& e : peer.Records()) {
        if (e.code == 158 && !e.payload.empty() && e.payload[0] == 35) rests.push_back(e.payload);
        if (e.code == 37) probes.push_back(ToHex(e.payload));
    }
    EXPECT_EQ(rests, std::vector<std::string>{"\x23"}) << run.out;
    // The probe's answer: code 37 and the settings file's four bytes, once.
    EXPECT_EQ(probes, std::vector<std::string>{replies.substr(2, 8)});
    for (const PeerEvent& e : peer.Events()) {
        EXPECT_NE(e.event, "expect_timeout");
        EXPECT_NE(e.event, "catalogue_mismatch") << e.code;
    }
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// The house-tax list from its real starts: the house-tax item used from the bag (a right
// click in the inventory) or the command panel's house-tax command (QCLIENT_COMMAND, in
// place of the panel's click). The peer waits for the own-plot request (158/24) and
// answers with the own plots (188/31).
class HouseTaxEndToEnd : public DemoClientTest {};

// The inventory on tab 3 with the house-tax item in slot 0 at (231, 193), the ticks
// counted from the game entry (30).
constexpr const char* kUseHouseTaxItem =
    "20 click 770 150\n"   // system button 2: the inventory
    "26 click 348 179\n"   // tab 3
    "32 rclick 240 200\n";  // use the house-tax item

// The notice line: the log at (0, 64), its text 20 pixels in and 10 down, in white.
constexpr int kHouseTaxNoticeY = 64 + 10;

TEST_F(HouseTaxEndToEnd, TheItemOrTheCommandAsksForTheOwnPlotsAndTheAnswerOpensTheListOrRefuses) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --item 63063,0,0");
    ASSERT_FALSE(entry.empty());
    struct Case {
        bool item;
        int houseKind;
    };
    for (const Case& c : {Case{true, 3}, Case{true, 0}, Case{false, 0}}) {
        SCOPED_TRACE(testing::Message() << (c.item ? "the item" : "the command") << ", house kind " << c.houseKind);
        const std::string script = "expect 25 5000\nsend 30 " + entry + "\nexpect 158.24 8000\nownplots 21000:21:" +
                                   std::to_string(c.houseKind) + "\nwait 3000\n";
        // 160 ticks after the own plots came, a note has come in on the notice line.
        const PngImage f = RunDemo(script, c.item ? kUseHouseTaxItem : "", "code188.31+160", 900,
                                   c.item ? "QCLIENT_NOTES=1 QCLIENT_INPUT_AFTER=code30"
                                          : "QCLIENT_NOTES=1 QCLIENT_COMMAND=2030@code30+32");
        ASSERT_EQ(f.width, 800u);
        // One request, without fields, and the peer did not wait in vain.
        EXPECT_EQ(Sent(158), std::vector<std::string>{std::string("\x18", 1)}) << out_;
        EXPECT_EQ(EventCount("expect_timeout"), 0u);
        EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
        // With a house the list's choice window shows its title; without one the refusal
        // shows on the notice line.
        const bool shown = FindShownText(f, "请点选欲缴纳房税之房子", 31, 300, 210, 554, 240).has_value();
        const bool noted = out_.find("note: " + platform::GbkToUtf8("目前你没有任何房子 无法使用此指令")) != std::string::npos;
        EXPECT_EQ(shown, c.houseKind != 0) << out_;
        EXPECT_EQ(noted, c.houseKind == 0) << out_;
        const bool onScreen = FindShownText(f, "目前你没有任何房子", 0xFFFF, 20, kHouseTaxNoticeY, 780, kHouseTaxNoticeY)
                                  .has_value();
        EXPECT_EQ(onScreen, c.houseKind == 0);
    }
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

// Presses on the demo village's plots, from the game entry onto the village's scene map:
// the plot under the press (screen point plus the camera) takes it before the walk.
class PlotPressEndToEnd : public DemoClientTest {};

TEST_F(PlotPressEndToEnd, APressOnAPlotOfTheVillageIsThePlotsAndNotAWalk) {
    UseCodedFont();
    // The avatar at (1600, 1000): the camera's top-left is (1200, 700). Plot 21 (1150, 885)
    // to (1330, 970) is somebody else's and empty; plot 20 (1560, 770) to (1780, 825) is
    // free.
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 21000 --x 1600 --y 1000");
    ASSERT_FALSE(entry.empty());
    const std::string script =
        "expect 25 5000\nsend 30 " + entry + "\nwait 300\nplots 21000 501:21:0\nexpect 158.24 8000\nwait 2000\n";
    // After the plot list: plot 21 at map (1260, 930), then plot 20 at map (1600, 800).
    const PngImage f = RunDemo(script, "20 click 60 230\n40 click 400 100\n", "code188.16+100", 3000,
                               "QCLIENT_NOTES=1 QCLIENT_INPUT_AFTER=code188.16 QCLIENT_END_AT=code188.16+120");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_NE(out_.find("note: " + platform::GbkToUtf8("此空地不属于你的")), std::string::npos) << out_;
    // The free plot asks once for the own plots and shows the purchase question; neither
    // press walks.
    EXPECT_EQ(Sent(158), std::vector<std::string>{std::string("\x18", 1)}) << out_;
    EXPECT_TRUE(Sent(6).empty()) << out_;
    EXPECT_TRUE(FindShownText(f, "欲购买请点选确定", 31, 300, 200, 494, 333).has_value()) << out_;
    EXPECT_EQ(EventCount("expect_timeout"), 0u);
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
}

}  // namespace
}  // namespace qc::test
