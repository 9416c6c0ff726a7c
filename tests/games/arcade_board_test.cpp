// The countdown board's digit cells, the clip at the playfield's edge and the frame blit
// that skips a frame outside its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "games/arcade/arcade_pictures.h"
#include "games/arcade/mav_number.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

TEST(ArcadeNumberBoard, DigitCellsOfTheValue) {
    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    std::filesystem::create_directories(dir.path() / "pic");
    SetDataRoots(dir.path(), dir.path());
    TMav_Number board;
    EXPECT_EQ(board.x, 90);
    EXPECT_EQ(board.y, 60);
    board.x = 364;
    board.y = 24;
    using Cell = TMav_Number::Cell;
    const struct {
        int32_t value;
        std::vector<Cell> cells;
    } cases[] = {
        {60, {Cell{2, TRect{144, 0, 168, 48}, 370, 30}, Cell{2, TRect{0, 0, 24, 48}, 393, 30}}},
        {10, {Cell{2, TRect{24, 0, 48, 48}, 370, 30}, Cell{2, TRect{0, 0, 24, 48}, 393, 30}}},
        {9, {Cell{1, TRect{384, 0, 432, 48}, 370, 30}}},
        {1, {Cell{1, TRect{0, 0, 48, 48}, 370, 30}}},
        {121, {Cell{2, TRect{24, 0, 48, 48}, 370, 30}, Cell{2, TRect{48, 0, 72, 48}, 393, 30}}},
        {0, {}},  // the one-digit strip has no zero: the empty board
        {-7, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(board.Cells(c.value), c.cells) << c.value;
}

TEST(ArcadeNumberBoard, ClipToTheGameArea) {
    const struct {
        int32_t x, y;
        TRect source;
        int32_t cx, cy;
        TRect clipped;
    } cases[] = {
        {100, 100, {0, 0, 50, 40}, 100, 100, {0, 0, 50, 40}},        // inside
        {60, 0, {10, 20, 60, 60}, 74, 4, {24, 24, 60, 60}},          // over the top-left corner
        {700, 470, {0, 0, 30, 30}, 700, 470, {0, 0, 14, 14}},        // over the bottom-right corner
        {720, 100, {0, 0, 30, 30}, 720, 100, {0, 0, 0, 0}},          // wholly right of it
        {0, 0, {0, 0, 74, 600}, 0, 0, {0, 0, 0, 0}},                 // touches the left edge only
    };
    for (const auto& c : cases) {
        int32_t x = c.x, y = c.y;
        TRect r = c.source;
        ClipToGameArea(x, y, r);
        EXPECT_EQ(r, c.clipped) << c.x << "," << c.y;
        EXPECT_EQ(x, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(y, c.cy) << c.x << "," << c.y;
    }
}

TEST(ArcadeNumberBoard, AFrameOutsideItsPictureIsSkipped) {
    Tqo_PlainPic sprite;
    sprite.SetSize(10, 20);
    for (int32_t i = 0; i < 200; ++i) sprite.Pixels()[i] = 0xFFFF;
    Tqo_PlainPic work;
    work.SetSize(40, 40);
    BlitArcadeFrame(work, 0, 0, sprite, TRect{0, 10, 10, 30});  // reaches below the picture
    EXPECT_EQ(work.PixelAt(0, 0), 0);
    BlitArcadeFrame(work, 0, 0, sprite, TRect{0, 10, 10, 20});
    EXPECT_EQ(work.PixelAt(0, 0), 0xFFFF);
    EXPECT_EQ(work.PixelAt(0, 10), 0);
}

}  // namespace
}  // namespace qc::test
