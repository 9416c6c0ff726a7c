// The real program, headless on the demo data against the scripted test server: the
// server's 182/9 with the own id, effects 1-4 and sound 5 draws the light demonstration
// over the whole screen with its bar; its close button puts the map back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "support/png_reader.h"

namespace qc::test {
namespace {

class LightDemonstrationEndToEnd : public DemoClientTest {};

uint32_t RgbAt(const PngImage& f, uint32_t x, uint32_t y) {
    const std::size_t i = (static_cast<std::size_t>(y) * f.width + x) * 3;
    return static_cast<uint32_t>(f.rgb[i] << 16 | f.rgb[i + 1] << 8 | f.rgb[i + 2]);
}

uint32_t Rgb565(uint16_t p) {
    uint8_t r, g, b;
    Rgb565ToRgb8(p, r, g, b);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

TEST_F(LightDemonstrationEndToEnd, TheServersStartDrawsTheSceneAndCloseBringsTheMapBack) {
    const std::string entry = RunPeerTool("role_records.py", "entry");
    const std::string preview = RunPeerTool("self_art_records.py", "build preview 4321 0 1 2 3 4 5");
    ASSERT_FALSE(entry.empty());
    ASSERT_EQ(preview, "182 09e1100000000000000102030405");
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend " + preview + "\nwait 3000\n";
    // Ticks count from the arrival of 182/9; the close button lies at (700, 40), 50 x 25.
    const PngImage f = RunDemo(script, "40 click 725 52\n", "code182.9+60", 3000,
                               "QCLIENT_INPUT_AFTER=code182.9 QCLIENT_EXIT_AFTER_DUMP=1",
                               {20}, "code182.9");
    ASSERT_EQ(f.width, 800u) << out_;
    ASSERT_TRUE(steps_.count(20)) << out_;
    const PngImage& shown = steps_.at(20);
    // The bar's panel beside its buttons; the system buttons at the right edge are hidden
    // while it runs and come back with the map.
    EXPECT_EQ(RgbAt(shown, 570, 15), Rgb565(0x2104)) << out_;
    EXPECT_NE(RgbAt(f, 570, 15), Rgb565(0x2104)) << out_;
    EXPECT_NE(RgbAt(shown, 790, 100), RgbAt(f, 790, 100)) << out_;
    EXPECT_NE(RgbAt(shown, 790, 230), RgbAt(f, 790, 230)) << out_;
    EXPECT_EQ(out_.find("not built: martial arts"), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
