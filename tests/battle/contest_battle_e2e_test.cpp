// The real program, headless on the demo data against the scripted test server: in the
// demo arena battle the server reports a lower life for the training dummy of side 2
// (169/42 with its full id); the dummy's life bar over its cell shortens to the new life's
// share of its maximum.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/battle_view_offset.h"
#include "battle/view/fight_overlays.h"
#include "demo_battle.h"
#include "demo_battle_view.h"
#include "demo_ground.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

using G = demo::DemoGround;
using B = demo::DemoBattle;
using V = demo::DemoBattleView;

int CbeCount(const PngImage& img, int x0, int y0, int x1, int y1, uint16_t colour) {
    const FrameRgb want = FrameColour(colour);
    int n = 0;
    for (int y = std::max(0, y0); y < std::min<int>(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min<int>(img.width, x1); ++x) n += FramePixel(img, x, y) == want;
    return n;
}

class ContestBattleEndToEnd : public DemoClientTest {};

TEST_F(ContestBattleEndToEnd, LifeReportShortensTheSide2DummysBar) {
    constexpr int kRow = 24, kColumn = 22, kMaxLife = 350, kNewLife = 100;
    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " + std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    const int dummyA = 100000000 + V::kDummyNpc, dummyB = 100100000 + V::kDummyNpc;
    const std::string script =
        "expect 25 5000\nsend 30 " + entry +
        "\nwait 2000\n"
        "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) + " 4321 5 1 1\n"
        "roster 26 4321:1:20:17:0:500 " + std::to_string(dummyA) + ":2:10:31:4:300\n"
        "expect 219 8000\n"
        "roster 26 " + std::to_string(dummyB) + ":2:" + std::to_string(kRow) + ":" + std::to_string(kColumn) + ":4:" +
        std::to_string(kMaxLife) + ":" + std::to_string(kMaxLife) + " 4321:1:20:17:0:500\n"
        "wait 1500\n"
        "fightready\n"
        "wait 1000\n"
        "fightlife " + std::to_string(dummyB) + ":" + std::to_string(kNewLife) + "\n"
        "wait 2000\n";
    const PngImage frame = RunDemo(script, "", "code169+40", 20000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_GT(frame.width, 0u) << out_;

    int viewX = 0, viewY = 0;
    ASSERT_TRUE(BattleViewOffset(frame, viewX, viewY));
    const int mapW = B::kAreaRight - B::kAreaLeft + 100, mapH = B::kAreaBottom - B::kAreaTop + 100;
    const int ax = mapW / 2 - 96 + 48 * kColumn - 48 * kRow + viewX + 49;
    const int ay = -(mapH / 2) + 16 * kColumn + 16 * kRow + viewY + 9;
    SCOPED_TRACE(testing::Message() << "anchor " << ax << "," << ay);
    // The bar is 3 rows high, as long as the new life's share of the 35-pixel strip.
    const int bar = CbeCount(frame, ax - 22, ay - 116, ax + 22, ay - 105, V::kLifeColour);
    const int shortened = GaugeBarLength(kMaxLife, 1, kNewLife);
    ASSERT_LT(shortened, GaugeBarLength(kMaxLife, 1, kMaxLife));
    EXPECT_EQ(bar, 3 * shortened) << out_;
}

}  // namespace
}  // namespace qc::test
