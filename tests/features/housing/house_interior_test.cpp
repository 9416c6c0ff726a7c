// The fixed facts of house interiors: floor rectangles and scene maps by map and size
// class, stairwells, and the cells the walk grids free or block.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "features/housing/house_entry.h"
#include "features/housing/house_interior.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_homehandle.h"

namespace qc {
namespace {

// The rows show which value depends on what: on 23038 the size class moves the floor but not the
// scene map, while on 24025 classes 7 and 5 share a floor and differ in scene map.
TEST(HouseInteriorTest, MapsGiveTheirFloorRectangleAndSceneMap) {
    struct Case {
        int32_t map;
        uint8_t sizeClass;
        int32_t left, right, top, bottom;
        const char* scene;
    } const cases[] = {
        {23037, 4, 17, 24, 19, 25, "24004"}, {23037, 1, 16, 23, 18, 24, "24001"},
        {23038, 4, 17, 24, 19, 25, "24002"}, {23038, 1, 16, 23, 18, 24, "24002"},
        {23035, 4, 17, 23, 18, 25, "23004"}, {23036, 1, 17, 23, 18, 25, "23002"},
        {23001, 1, 17, 23, 18, 25, "23001"}, {24025, 7, 17, 27, 19, 28, "24007"},
        {24025, 5, 17, 27, 19, 28, "24005"}, {24026, 7, 18, 28, 21, 28, "24006"},
        {24023, 7, 18, 27, 19, 29, "23007"}, {24023, 5, 18, 27, 19, 29, "23005"},
        {24024, 5, 19, 26, 19, 29, "23006"},
    };
    for (const Case& k : cases) {
        HouseInterior in;
        ASSERT_TRUE(HouseInteriorOf(k.map, k.sizeClass, in)) << k.map;
        // The class is cast to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(in.Left, k.left) << k.map << "/" << int(k.sizeClass);
        EXPECT_EQ(in.Right, k.right) << k.map;
        EXPECT_EQ(in.Top, k.top) << k.map;
        EXPECT_EQ(in.Bottom, k.bottom) << k.map;
        // Wrapping in std::string compares the text; two char pointers would be compared by
        // address.
        EXPECT_EQ(std::string(in.SceneMap), k.scene) << k.map << "/" << int(k.sizeClass);
    }
    HouseInterior in;
    EXPECT_FALSE(HouseInteriorOf(21003, 1, in));
    EXPECT_FALSE(HouseInteriorOf(25001, 1, in));
}

TEST(HouseInteriorTest, KindsGiveTheirSizeClassAndStairwell) {
    // The second argument is the fallback. No kind in a real range yields 9 here, so kinds 0 and
    // 21 returning 9 shows that it was handed back.
    const std::pair<int32_t, uint8_t> classes[] = {{1, 1}, {8, 1}, {3, 4}, {11, 4}, {12, 5},
                                                   {18, 5}, {14, 7}, {20, 7}, {0, 9}, {21, 9}};
    for (const auto& [kind, sizeClass] : classes) EXPECT_EQ(InteriorSizeClass(kind, 9), sizeClass) << kind;
    // The arguments are kind, column and row. Kind 1 has class 1, and its cells (17, 24) and (18,
    // 25) are among those that editing blocks for class 1 on map 23001 below.
    EXPECT_TRUE(InStairwell(1, 17, 24));
    EXPECT_TRUE(InStairwell(2, 18, 25));
    EXPECT_FALSE(InStairwell(1, 19, 24));
    EXPECT_TRUE(InStairwell(13, 20, 29));
    EXPECT_TRUE(InStairwell(17, 24, 21));
    EXPECT_FALSE(InStairwell(17, 24, 22));
    // Kind 3 has class 4, so the cell that is stairs for kind 1 is plain floor here.
    EXPECT_FALSE(InStairwell(3, 17, 24));
}

// Runs one of the two cell functions with a recording setter and keeps the cells whose flag equals
// blocked. The set drops order and repeats, so the sizes below count distinct cells. With editing
// true the variant is ignored.
std::set<std::pair<int32_t, int32_t>> Cells(bool blocked, bool editing, int32_t map, uint8_t sizeClass, uint8_t variant) {
    std::set<std::pair<int32_t, int32_t>> out;
    const WalkCellSetter set = [&](int32_t x, int32_t y, bool b) {
        if (b == blocked) out.insert({x, y});
    };
    if (editing) ApplyFixedEditingCells(map, sizeClass, set);
    else ApplyFixedViewingCells(map, sizeClass, variant, set);
    return out;
}

TEST(HouseInteriorTest, FixedWalkCellsFollowMapClassAndVariant) {
    using S = std::set<std::pair<int32_t, int32_t>>;
    // The freed cell lies just outside the floor: class 1 on 23038 has rows 18 to 24, and (23, 25)
    // is one row below.
    EXPECT_EQ(Cells(false, false, 23038, 1, 1), (S{{23, 25}}));
    EXPECT_EQ(Cells(false, false, 23037, 4, 1), (S{{21, 26}}));
    EXPECT_EQ(Cells(false, false, 23037, 1, 1), (S{{21, 25}, {22, 17}}));
    // Variant 2 loses (22, 17), the cell directly above the 2 x 2 block that editing closes at
    // columns 22-23, rows 18-19.
    EXPECT_EQ(Cells(false, false, 23037, 1, 2), (S{{21, 25}}));
    EXPECT_EQ(Cells(false, false, 23001, 1, 1), (S{{24, 22}, {16, 24}}));
    EXPECT_EQ(Cells(false, false, 23002, 1, 1), (S{{24, 25}}));
    // Class 7 only opens the door cells; the others also block the stair wall and open
    // the way behind it by variant.
    EXPECT_EQ(Cells(false, false, 24001, 7, 1), (S{{28, 23}, {28, 24}}));
    EXPECT_EQ(Cells(true, false, 24001, 7, 1), S{});
    EXPECT_EQ(Cells(true, false, 24001, 5, 0).size(), 9u);
    EXPECT_EQ(Cells(false, false, 24001, 5, 0).size(), 2u);
    // Variant 0 frees 2 cells, so variant 2 adds 10 and variant 1 adds 12. Only the totals are
    // pinned, not the positions.
    EXPECT_EQ(Cells(false, false, 24001, 5, 2).size(), 12u);
    EXPECT_EQ(Cells(false, false, 24001, 5, 1).size(), 14u);
    EXPECT_EQ(Cells(false, false, 24025, 5, 1).size(), 13u);
    EXPECT_EQ(Cells(true, false, 24025, 5, 1).size(), 10u);
    EXPECT_TRUE(Cells(false, false, 24002, 5, 1).empty());
    // Editing blocks only.
    EXPECT_EQ(Cells(true, true, 23001, 1, 0), (S{{17, 24}, {17, 25}, {18, 24}, {18, 25}}));
    EXPECT_EQ(Cells(true, true, 23037, 1, 0), (S{{22, 18}, {22, 19}, {23, 18}, {23, 19}}));
    EXPECT_TRUE(Cells(true, true, 23001, 4, 0).empty());
    EXPECT_EQ(Cells(true, true, 24001, 5, 0).size(), 12u);
    EXPECT_EQ(Cells(true, true, 24002, 5, 0), (S{{19, 27}, {19, 28}, {19, 29}}));
    EXPECT_EQ(Cells(true, true, 24025, 5, 0).size(), 12u);
    EXPECT_EQ(Cells(true, true, 24026, 5, 0), (S{{26, 21}, {27, 21}, {28, 21}}));
    EXPECT_TRUE(Cells(true, true, 24001, 7, 0).empty());
    // Asks for freed cells on a map and class where viewing frees two, so an empty set shows that
    // editing opens none there.
    EXPECT_TRUE(Cells(false, true, 24001, 5, 0).empty());
}

TEST(HouseInteriorTest, LabelsAndClosedDoorsFollowTheKind) {
    struct Label {
        int32_t kind;
        bool has;
        int32_t dx, dy;
    };
    for (const Label& c : {Label{1, true, 80, 100}, Label{3, true, 80, 100}, Label{12, true, -10, 110},
                           Label{22, true, 20, 110}, Label{63, true, 30, 70}, Label{68, true, 0, 100},
                           Label{77, true, 24, 58}, Label{0, false, 0, 0}, Label{78, false, 0, 0}}) {
        LabelOffset o;
        // The assertion ends the test on a mismatch, so the offset is read only after a successful
        // lookup.
        ASSERT_EQ(HoverLabelOffset(c.kind, o), c.has) << c.kind;
        if (c.has) {
            EXPECT_EQ(std::make_pair(o.Dx, o.Dy), std::make_pair(c.dx, c.dy)) << c.kind;
        }
    }
    ClosedDoor d;
    ASSERT_TRUE(ClosedDoorOf(8, d));
    EXPECT_EQ(std::string(d.Entry) + " " + std::to_string(d.X) + "," + std::to_string(d.Y), "210906 64,198");
    ASSERT_TRUE(ClosedDoorOf(17, d));
    EXPECT_EQ(std::string(d.Entry), "210903");
    EXPECT_FALSE(ClosedDoorOf(3, d));
}

// The interior set-up takes the floor rectangle of the map's row and the upper door of the
// house whose first floor it is; a kind of 0 keeps the class the house had.
TEST(HouseInteriorTest, SetUpTakesTheFloorAndTheUpperDoorOfTheHouse) {
    Tzil_homeHandle home;
    // SetupInterior receives only the house and the map, so the plots, kind and class set on home
    // reach it through this global.
    ScopedGlobal<Tzil_homeHandle*> homeGlobal{HomeHandle(), &home};
    HousePlot plot;
    plot.FloorMaps[0] = 23037;
    plot.Door2 = 2;
    home.Plots.push_back(plot);
    TUVO_KDraw house;
    // Kind 3 maps to class 4, which selects the 17, 24, 19, 25 floor of map 23037.
    home.HouseKind = 3;
    SetupInterior(house, 23037);
    EXPECT_EQ(house.UpperDoor, 2);
    EXPECT_EQ((std::vector<int32_t>{house.FloorLeft, house.FloorRight, house.FloorTop, house.FloorBottom}),
              (std::vector<int32_t>{17, 24, 19, 25}));
    home.HouseKind = 0;
    // With kind 0 this class decides the floor: 1 gives 16, 23, 18, 24 on map 23038, where 4 would
    // give 17, 24, 19, 25.
    home.InteriorClass = 1;
    SetupInterior(house, 23038);
    // No plot has 23038 as its first floor, so the 2 left in the same house object by the first
    // call must be reset to 0.
    EXPECT_EQ(house.UpperDoor, 0);
    EXPECT_EQ((std::vector<int32_t>{house.FloorLeft, house.FloorRight, house.FloorTop, house.FloorBottom}),
              (std::vector<int32_t>{16, 23, 18, 24}));
}

}  // namespace
}  // namespace qc
