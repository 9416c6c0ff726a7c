#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "scene/ground_fixture.h"

namespace qc::test {
namespace {

class GroundPaintTest : public GroundTest {
protected:
    GroundPaintTest() { target_.SetSize(800, 600); }

    TRud_Draw& Loaded(const std::string& id) {
        WriteData();
        TRud_Draw& g = Ground();
        EXPECT_TRUE(g.LoadGround(id));
        return g;
    }
    void Draw(int32_t x = 0, int32_t y = 0) { Ground().DrawGround(x, y, target_, standing_); }
    uint16_t Px(int32_t x, int32_t y) const { return target_.PixelAt(x, y); }

    Tqo_PlainPic target_;
    std::vector<int32_t> standing_;
};

TEST_F(GroundPaintTest, TextureCellsShowTheirTexture) {
    TileMap m(20, 15);
    m.Cell(2, 1)[0] = 7;  // none of the 35 codes: the default texture
    AddMap("9001", m);
    TRud_Draw& g = Loaded("9001");
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    Draw();
    Draw();
    EXPECT_EQ(Px(10, 10), kGrass.Rgb565());
    EXPECT_EQ(Px(60, 60), kGrass.Rgb565());
    EXPECT_EQ(Px(799, 599), kGrass.Rgb565());
    EXPECT_EQ(Px(2 * 48 + 20, 48 + 20), kDirt.Rgb565());
    int logged = 0;
    for (const auto& l : lines) logged += l.find("outside the 35") != std::string::npos;
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(g.TexturePicture(7), 1);  // slot n: one texture used, the default after it
}

TEST_F(GroundPaintTest, HigherNeighboursBlendTheirEdgesThroughTheMask) {
    TileMap m(3, 3, 4);       // "Dirt2", order 5
    m.Cell(1, 0) = {44, 0};   // "Grass1", order 17, mask column 0
    AddMap("9001", m);
    Loaded("9001");
    Draw();
    // Cell (1, 1): the grass lies above (direction 6); mask row 6 lets the top 8 rows through.
    EXPECT_EQ(Px(48 + 20, 48 + 3), kGrass.Rgb565());
    EXPECT_EQ(Px(48 + 20, 48 + 7), kGrass.Rgb565());
    EXPECT_EQ(Px(48 + 20, 48 + 8), kDirt2.Rgb565());
    // Cell (0, 1): grass at the top right (direction 5), same mask shape.
    EXPECT_EQ(Px(20, 48 + 3), kGrass.Rgb565());
    // Cell (2, 2): no grass neighbour.
    EXPECT_EQ(Px(96 + 20, 96 + 3), kDirt2.Rgb565());
    // The grass cell itself gets no dirt edge (lower order).
    EXPECT_EQ(Px(48 + 20, 47), kGrass.Rgb565());
}

TEST_F(GroundPaintTest, NoGrassEdgeOnWaterAndNoWaterEdgeOnGrass) {
    TileMap m(2, 1, 44);
    m.Cell(0, 0) = {80, 1};  // water, mask column 1 (all white)
    m.Cell(1, 0) = {44, 1};
    AddMap("9001", m);
    Loaded("9001");
    Draw();
    for (int y : {0, 7, 30, 47}) {
        EXPECT_EQ(Px(20, y), kWater1.Rgb565()) << y;
        EXPECT_EQ(Px(48 + 20, y), kGrass.Rgb565()) << y;
    }
}

TEST_F(GroundPaintTest, WaterFramesFollowTheFrameCounterOffTheCoast) {
    TileMap m(2, 2, 80);
    AddMap("9001", m);
    TRud_Draw& g = Loaded("9001");
    std::vector<int> frames;
    std::vector<uint16_t> colours;
    for (int i = 0; i < 20; ++i) {
        Draw();
        frames.push_back(g.WaterFrame);
        colours.push_back(Px(10, 10));
    }
    const std::vector<int> want = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(frames, want);
    EXPECT_EQ(colours[0], kWater1.Rgb565());
    EXPECT_EQ(colours[7], kWater2.Rgb565());
    EXPECT_EQ(colours[19], kWater3.Rgb565());
}

TEST_F(GroundPaintTest, SeaCoastWaterStepsEvery1200MsAndUsesTheSeaTextures) {
    TileMap m(2, 2, 80);
    AddMap("9801", m);
    TRud_Draw& g = Loaded("9801");
    ASSERT_TRUE(g.SeaCoast);
    Draw();
    EXPECT_EQ(g.WaterFrame, 0);
    EXPECT_EQ(Px(10, 10), kSeaWater.Rgb565());  // "Water1" becomes "water7"
    SetTickNow(1000 + 1200);
    for (int i = 0; i < 30; ++i) Draw();
    EXPECT_EQ(g.WaterFrame, 0);
    SetTickNow(1000 + 1201);
    Draw();
    EXPECT_EQ(g.WaterFrame, 1);
    SetTickNow(1000 + 2401);
    Draw();
    EXPECT_EQ(g.WaterFrame, 1);
    SetTickNow(1000 + 2402);
    Draw();
    EXPECT_EQ(g.WaterFrame, 2);
}

TEST_F(GroundPaintTest, CoastAndMountainPieces) {
    TileMap m(6, 6);
    m.Cell(1, 1)[4] = 4;   // coast group 1, variant 0
    m.Cell(2, 1)[4] = 46;  // no piece
    m.Cell(3, 0)[3] = 4;   // mountain group 1; the cell two rows below has none: cut at 240
    m.Cell(5, 0)[3] = 4;
    m.Cell(5, 2)[3] = 10;  // group 3 below: cut at 144
    m.Cell(4, 4)[3] = 47;  // 46 and above draw nothing on a plain map
    AddMap("9001", m);
    Loaded("9001");
    Draw();
    EXPECT_EQ(Px(48 + 5, 48 + 5), kCoastColour);
    EXPECT_EQ(Px(48 + 47, 48 + 47), kCoastColour);
    EXPECT_EQ(Px(48 + 60, 48 + 5), kGrass.Rgb565());  // keyed: the ground shows
    // Mountain of cell (3, 0) drawn 48 to the left: its column 48..95 lands on cell 3.
    EXPECT_EQ(Px(3 * 48 + 5, 5), kMountainColour);
    EXPECT_EQ(Px(3 * 48 + 5, 143), kMountainColour);
    EXPECT_EQ(Px(3 * 48 + 5, 144), kMountainLow);
    EXPECT_EQ(Px(3 * 48 + 5, 239), kMountainLow);
    EXPECT_EQ(Px(3 * 48 + 5, 240), kGrass.Rgb565());
    EXPECT_EQ(Px(5 * 48 + 5, 143), kMountainColour);
    EXPECT_EQ(Px(5 * 48 + 5, 144), kGrass.Rgb565());
    EXPECT_EQ(Px(4 * 48 + 5, 4 * 48 + 5), kGrass.Rgb565());
}

TEST_F(GroundPaintTest, CellsAreRenderedOnceAndScrollInByColumns) {
    TileMap m(40, 30);
    m.Cell(0, 0)[2] = 1;  // no ground: never rendered
    AddMap("9001", m);
    TRud_Draw& g = Loaded("9001");
    Draw(0, 0);
    EXPECT_EQ(g.RenderedCells, 18 * 13 - 1);
    Draw(10, 10);
    EXPECT_EQ(g.RenderedCells, 18 * 13 - 1);
    Draw(48, 10);
    EXPECT_EQ(g.RenderedCells, 18 * 13 - 1 + 13);
    Draw(48, 48);
    EXPECT_EQ(g.RenderedCells, 18 * 13 - 1 + 13 + 18);
    EXPECT_EQ(Px(0, 0), kGrass.Rgb565());
}

// A cell that scrolls into the window takes the holder of a cell that left it, and is cut
// anew for its own place: here the holder of the dirt column, which slides out on the left
// while grass cells come in on the right.
TEST_F(GroundPaintTest, AHolderThatComesBackIsCutForItsNewCell) {
    TileMap m(40, 30);
    for (int32_t r = 0; r < 30; ++r) m.Cell(0, r)[0] = 4;  // "Dirt2"
    AddMap("9001", m);
    Loaded("9001");
    Draw(0, 0);
    EXPECT_EQ(Px(20, 5 * 48 + 20), kDirt2.Rgb565());
    Draw(96, 0);   // two columns on: map columns -1 and 0 leave, 19 and 20 come in
    Draw(288, 0);  // four more: map column 20 in view
    for (int32_t c : {19, 20, 21})
        EXPECT_EQ(Px(c * 48 - 288 + 20, 5 * 48 + 20), kGrass.Rgb565()) << "map column " << c;
}

// With the frame's clear owed to it, the ground clears only what its cells leave bare:
// the frame it paints over stale pixels is the frame it paints over a cleared surface.
TEST_F(GroundPaintTest, AnOwedClearIsPaidOnlyBelowTheCells) {
    TileMap m(40, 30);
    AddMap("9001", m);
    TRud_Draw& g = Loaded("9001");
    Tqo_PlainPic cleared;
    cleared.SetSize(800, 600);
    struct Case {
        int32_t x, y;
        int32_t bareFrom;  // first bare row below the cells; 600 none
    };
    // Offsets in the cell of 0, 24 and under cover the frame; over 24 leave the bottom
    // 624 - offset rows bare; a camera left of or above the map's origin starts the cells
    // inside the frame, and the whole frame is cleared.
    for (const Case c : {Case{0, 0, 600}, Case{10, 16, 600}, Case{10, 24, 600}, Case{10, 25, 599},
                         Case{100, 30, 594}, Case{48 + 47, 48 + 47, 577}, Case{-10, 0, 600}, Case{0, -5, 600}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        std::fill_n(target_.Pixels(), 800 * 600, uint16_t{0x1234});
        g.ClearOwed = true;
        Draw(c.x, c.y);
        EXPECT_FALSE(g.ClearOwed);
        std::fill_n(cleared.Pixels(), 800 * 600, uint16_t{0});
        g.DrawGround(c.x, c.y, cleared, standing_);
        int32_t differ = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) differ += Px(x, y) != cleared.PixelAt(x, y);
        EXPECT_EQ(differ, 0);
        if (c.bareFrom > 0 && c.bareFrom < 600) {
            EXPECT_EQ(Px(400, c.bareFrom - 1), kGrass.Rgb565());
            EXPECT_EQ(Px(0, c.bareFrom), 0);
        }
        EXPECT_EQ(Px(799, 599), c.bareFrom == 600 ? kGrass.Rgb565() : 0);
    }
    // Left of or above the origin the first columns or rows are bare and cleared.
    std::fill_n(target_.Pixels(), 800 * 600, uint16_t{0x1234});
    g.ClearOwed = true;
    Draw(-10, 0);
    EXPECT_EQ(Px(9, 300), 0);
    EXPECT_EQ(Px(10, 300), kGrass.Rgb565());
    std::fill_n(target_.Pixels(), 800 * 600, uint16_t{0x1234});
    g.ClearOwed = true;
    Draw(0, -5);
    EXPECT_EQ(Px(300, 4), 0);
    EXPECT_EQ(Px(300, 5), kGrass.Rgb565());
    // Without the flag nothing is cleared: stale pixels stay where the cells do not reach.
    std::fill_n(target_.Pixels(), 800 * 600, uint16_t{0x1234});
    Draw(0, 30);
    EXPECT_EQ(Px(0, 599), 0x1234);
}

TEST_F(GroundPaintTest, TextureOffsetsAndFlowingScroll) {
    TileMap m(4, 4, 1);
    m.stepX = 3;
    m.stepY = -2;
    AddMap("9130", m);
    TRud_Draw& g = Loaded("9130");
    ASSERT_TRUE(g.FlowingGround);
    EXPECT_EQ(g.TextureOffset(10, 0, 44).Left, 0);
    EXPECT_EQ(g.TextureOffset(10, 8, 44).Top, 0);
    EXPECT_EQ(g.TextureOffset(13, 9, 44), (TRect{144, 48, 192, 96}));
    EXPECT_EQ(g.TextureOffset(10, 0, 1).Left, 48);
    EXPECT_EQ(g.TextureOffset(0, 7, 10).Top, 0);
    std::vector<int> xs, ys;
    for (int i = 0; i < 12; ++i) {
        Draw();
        xs.push_back(g.ScrollX);
        ys.push_back(g.ScrollY);
    }
    EXPECT_EQ(xs[4], 0);
    EXPECT_EQ(xs[5], 429);
    EXPECT_EQ(xs[11], 426);
    EXPECT_EQ(ys[5], 2);  // a negative step scrolls the other way
    EXPECT_EQ(g.TextureOffset(0, 0, 1).Left, 426);
    EXPECT_EQ(g.TextureOffset(0, 0, 44).Left, 0);
}

TEST_F(GroundPaintTest, GroundOrderTable) {
    EXPECT_EQ(TRud_Draw::GroundOrder(0), 0);
    EXPECT_EQ(TRud_Draw::GroundOrder(10), 4);
    EXPECT_EQ(TRud_Draw::GroundOrder(44), 17);
    EXPECT_EQ(TRud_Draw::GroundOrder(80), 25);
    EXPECT_EQ(TRud_Draw::GroundOrder(100), 34);
    for (int code : {-1, 5, 7, 101, 255, 256}) EXPECT_EQ(TRud_Draw::GroundOrder(code), -1) << code;
    int known = 0;
    for (int code = 0; code < 256; ++code) known += TRud_Draw::GroundOrder(code) >= 0;
    EXPECT_EQ(known, 35);
    EXPECT_EQ(TRud_Draw::TextureOfCode(8), 21);  // "Dirt4"
    EXPECT_EQ(TRud_Draw::TextureOfCode(100), 34);
}

}  // namespace
}  // namespace qc::test
