// The real program, headless on the demo data against the scripted test server: the
// children on the map (191/82) put Ann's child beside her, drawn in its own figure.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_client_fixture.h"
#include "world_figures.h"

namespace qc::test {
namespace {

// Ann stands where the demo map shows a character whole (no standing object before her).
constexpr int kAnnX = 500, kAnnY = 300;

// The pixels of the child's figure (demo figure B, green) anywhere on the ring of places
// beside Ann: up to 60 pixels left or right and 30 up or down of her feet, the figure
// drawn at three-quarter size upward from its feet.
// With `offSide`, only those clear of Ann's own figure columns count (beside, not on her).
int ChildPixelsBesideAnn(const PngImage& f, bool offSide = false) {
    int n = 0;
    for (int y = kAnnY - 30 - 70; y <= kAnnY + 30; ++y)
        for (int x = kAnnX - 60 - 20; x <= kAnnX + 60 + 20; ++x)
            if (!offSide || x < kAnnX - 15 || x > kAnnX + 15) n += Rgb565At(f, x, y) == EntryNightLit(demo::kDemoFigureB.colour) ? 1 : 0;
    return n;
}

class ChildrenEndToEnd : public DemoClientTest {};

TEST_F(ChildrenEndToEnd, TheMapsChildListPutsAnnsChildBesideHer) {
    auto script = [&](bool withChild) {
        return EnterVillageScript() + "wait 100\nappears 9001 20:" +
               std::to_string(kAnnX) + ":" + std::to_string(kAnnY) + ":Ann:2\nwait 500\n" +
               (withChild ? "childmap 20:" + std::to_string(kAnnX) + ":" + std::to_string(kAnnY) + ":0:3:Kid\n"
                          : "childname 20 Kid\n") +
               "wait 30000\n";
    };
    // Without the list (a rename of a child nobody shows) Ann stands alone; 40 ticks after
    // the list her child stands beside her.
    const PngImage alone = RunDemo(script(false), "", "code191+40", 2000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(alone.width, 800u) << out_;
    // The demo's strollers walk their rounds on their own: one may stand in front of Ann.
    if (!DemoStrollerIn(alone, kAnnX - 2, kAnnY - 42, kAnnX + 2, kAnnY - 38)) {
        EXPECT_EQ(Rgb565At(alone, kAnnX, kAnnY - 40), EntryNightLit(demo::kDemoFigureA.colour)) << "Ann is drawn";
    }
    EXPECT_EQ(ChildPixelsBesideAnn(alone), 0);
    const PngImage f = RunDemo(script(true), "", "code191+40", 2000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    // A 30 x 60 block at three-quarter size, partly behind Ann at most; a stroller of the
    // demo map passing in front may hide much of it, but not all.
    const bool passerBy = DemoStrollerIn(f, kAnnX - 80, kAnnY - 100, kAnnX + 80, kAnnY + 30);
    EXPECT_GT(ChildPixelsBesideAnn(f), passerBy ? 100 : 600) << out_;
    EXPECT_GT(ChildPixelsBesideAnn(f, true), passerBy ? 100 : 300) << out_;
    if (!DemoStrollerIn(f, kAnnX - 2, kAnnY - 42, kAnnX + 2, kAnnY - 38)) {
        EXPECT_EQ(Rgb565At(f, kAnnX, kAnnY - 40), EntryNightLit(demo::kDemoFigureA.colour));
    }
}

}  // namespace
}  // namespace qc::test
