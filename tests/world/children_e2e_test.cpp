// The real program, headless on the demo data against the scripted test server: the
// children on the map (191/82) put Ann's child beside her, drawn in its own figure.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_client_fixture.h"
#include "world_figures.h"

namespace qc::test {
namespace {

// Ann stands clear of the cells other tests walk to and of the demo's NPCs.
constexpr int kAnnX = 400, kAnnY = 320;

// The pixels of the child's figure (demo figure B, green) anywhere on the ring of places
// beside Ann: up to 60 pixels left or right and 30 up or down of her feet, the figure
// drawn at three-quarter size upward from its feet.
int ChildPixelsBesideAnn(const PngImage& f) {
    int n = 0;
    for (int y = kAnnY - 30 - 70; y <= kAnnY + 30; ++y)
        for (int x = kAnnX - 60 - 20; x <= kAnnX + 60 + 20; ++x)
            n += Rgb565At(f, x, y) == demo::kDemoFigureB.colour ? 1 : 0;
    return n;
}

class ChildrenEndToEnd : public DemoClientTest {};

TEST_F(ChildrenEndToEnd, TheMapsChildListPutsAnnsChildBesideHer) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nplayers 20:Ann:2\nappears 9001 20:" +
                               std::to_string(kAnnX) + ":" + std::to_string(kAnnY) +
                               ":Ann:2\nwait 2000\nchildmap 20:" + std::to_string(kAnnX) + ":" +
                               std::to_string(kAnnY) + ":0:3:Kid\nwait 30000\n";
    const PngImage f = RunDemo(script, "", "300", 320, "", {100});
    ASSERT_EQ(f.width, 800u) << out_;
    ASSERT_TRUE(steps_.count(100)) << out_;
    EXPECT_EQ(ChildPixelsBesideAnn(steps_.at(100)), 0) << "no child before the list";
    // A 30 x 60 block at three-quarter size, partly behind Ann at most.
    EXPECT_GT(ChildPixelsBesideAnn(f), 600) << out_;
    // Ann herself is still drawn at her feet.
    EXPECT_EQ(Rgb565At(f, kAnnX, kAnnY - 20), demo::kDemoFigureA.colour);
}

}  // namespace
}  // namespace qc::test
