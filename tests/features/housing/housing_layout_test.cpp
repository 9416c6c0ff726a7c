#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "base/random.h"
#include "engine/util/keys.h"
#include "features/housing/housing_handlers.h"
#include "features/housing/uvo_kdraw.h"
#include "support/test_client.h"
#include "support/note_recorder.h"
#include "support/walk_reports.h"
#include "world/world_fixture.h"

namespace qc {
namespace {

using layout_grid::CellToScreenPoint;
using layout_grid::ScreenPointToCell;

using LayoutTestLog = test::NoteRecorder;

std::string LayoutLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string CatalogueEntryBytes(uint16_t picture, uint8_t anchor, uint8_t frames, uint8_t band) {
    return LayoutLe(picture, 2) + static_cast<char>(anchor) + static_cast<char>(frames) + static_cast<char>(band) +
           LayoutLe(0, 4);
}

struct TestLayout {
    uint8_t placement = 0, width = 1, depth = 1;
    std::vector<std::array<int32_t, 3>> parts;  // picture, dx, dy
    int partCountOverride = -1;
};

// A layout record with its masked fields masked by the settings' constants.
std::string LayoutRecordBytes(const TestLayout& l) {
    const LayoutMasks m = LayoutMasks::FromKeys();
    std::string s;
    s += static_cast<char>(l.placement ^ m.Placement);
    s += std::string(20, 'n');
    s += LayoutLe(0x1234 ^ m.Value1, 4) + LayoutLe(0x5678 ^ m.Value2, 4);
    s += static_cast<char>(l.width ^ m.Width);
    s += static_cast<char>(l.depth ^ m.Depth);
    s += '\0';
    s += static_cast<char>(l.partCountOverride >= 0 ? l.partCountOverride : int(l.parts.size()));
    for (const auto& p : l.parts) s += LayoutLe(p[0], 2) + LayoutLe(p[1], 4) + LayoutLe(p[2], 4) + '\0';
    return s;
}

// A layout file of layouts 0..n-1 (missing ones empty with no parts).
std::string LayoutFileBytes(const std::vector<TestLayout>& layouts) {
    std::string head = LayoutLe(int64_t(layouts.size()), 2), body;
    for (const auto& l : layouts) {
        const std::string r = LayoutRecordBytes(l);
        head += LayoutLe(int64_t(r.size()), 4);
        body += r;
    }
    return head + body;
}

TEST(HousingLayoutGrid, CellToScreenPointFollowsTheFormulaWithTruncatedHalves) {
    struct Case {
        int32_t W, H, camX, camY, x, y, sx, sy;
    };
    for (const Case& c : std::vector<Case>{
             {960, 640, 0, 0, 0, 0, 480 - 48, 16 - 320},
             {960, 640, 10, 20, 3, 5, 480 + 96 - 48 - 10, 128 + 16 - 320 - 20},
             {961, 641, 0, 0, 299, 0, 480 - 48 * 299 - 48, 16 * 299 + 16 - 320},
             {-97, -33, 0, 0, 0, 0, -48 - 48, 16 + 16},  // -97 / 2 = -48, -33 / 2 = -16
         }) {
        EXPECT_EQ(CellToScreenPoint(c.W, c.H, c.camX, c.camY, c.x, c.y), (layout_grid::Point{c.sx, c.sy}))
            << c.W << " " << c.x << "," << c.y;
    }
}

TEST(HousingLayoutGrid, ScreenPointToCellInvertsEveryCellAndCoversItsDiamond) {
    for (const auto& [W, H, camX, camY] :
         std::vector<std::array<int32_t, 4>>{{28800, 9600, 0, 0}, {9600, 4800, 1234, -567}, {-97, 33, -5, 7}}) {
        for (int32_t x = 0; x < 300; ++x)
            for (int32_t y = 0; y < 300; ++y) {
                const layout_grid::Point p = CellToScreenPoint(W, H, camX, camY, x, y);
                ASSERT_EQ(ScreenPointToCell(W, H, camX, camY, p.x, p.y), (layout_grid::Point{x, y}));
                // Inside the diamond: the centre and points near the left, right and bottom corners.
                ASSERT_EQ(ScreenPointToCell(W, H, camX, camY, p.x, p.y + 16), (layout_grid::Point{x, y}));
                ASSERT_EQ(ScreenPointToCell(W, H, camX, camY, p.x - 45, p.y + 16), (layout_grid::Point{x, y}));
                ASSERT_EQ(ScreenPointToCell(W, H, camX, camY, p.x + 45, p.y + 16), (layout_grid::Point{x, y}));
                ASSERT_EQ(ScreenPointToCell(W, H, camX, camY, p.x, p.y + 31), (layout_grid::Point{x, y}));
            }
    }
    // Just above a top corner is the cell up the grid.
    const layout_grid::Point p = CellToScreenPoint(960, 640, 0, 0, 10, 10);
    EXPECT_EQ(ScreenPointToCell(960, 640, 0, 0, p.x, p.y - 1), (layout_grid::Point{9, 9}));
}

class HousingLayoutTest : public ::testing::Test {
protected:
    HousingLayoutTest() {
        client_.Context().messageLog.Set(&log_);
        engine_.Groups.clear();
        engine_.Create();  // no catalogue under the data root: no layouts
        std::vector<TestLayout> layouts(80);
        layouts[1] = {0, 2, 3, {{100, 0, 0}, {101, -1, 0}}};           // a cabinet, footprint 2 x 3
        layouts[17] = {0, 1, 1, {{120, 0, 0}}};                         // a buy stall
        layouts[21] = {0, 1, 1, {{121, 0, 0}}};                         // a sell stall
        layouts[57] = {0, 1, 1, {{130, 0, 0}}};                         // a chair
        layouts[69] = {7, 2, 2, {{140, 0, 0}, {443, 0, -1}}};           // a carpet
        layouts[75] = {2, 1, 1, {{150, 0, 0}}};                         // wall-mounted
        std::string catalogue = CatalogueEntryBytes(0, 0, 0, 0) + CatalogueEntryBytes(100, 1, 1, 10) +
                                CatalogueEntryBytes(101, 0, 1, 4) + CatalogueEntryBytes(113, 0, 1, 5) +
                                CatalogueEntryBytes(130, 1, 1, 0);
        engine_.LoadFiles(catalogue, LayoutFileBytes(layouts));
        engine_.GridW = 960;
        engine_.GridH = 640;
        engine_.SetCurrentMap(23001);
        for (auto& g : engine_.Groups) g.Stock = 50;
    }

    test::TestClient client_;
    LayoutTestLog log_;
    TUVO_KDraw engine_;
};

TEST_F(HousingLayoutTest, CatalogueIsCutAt2001EntriesAndIndexedByPicture) {
    EXPECT_EQ(engine_.Catalogue().Count(), 5u);
    EXPECT_EQ(engine_.Catalogue().OfPicture(100).BottomBand, 10);
    EXPECT_EQ(engine_.Catalogue().OfPicture(113).BottomBand, 21);  // +16 for the house
    EXPECT_EQ(engine_.Catalogue().OfPicture(9999).Picture, 0);      // unknown: entry 0
    std::string big;
    for (int i = 0; i < 2100; ++i) big += CatalogueEntryBytes(uint16_t(i + 1), 0, 1, uint8_t(i % 200));
    big += "\x01\x02";
    PieceCatalogue c;
    c.Read(big, {});
    EXPECT_EQ(c.Count(), 2001u);
    EXPECT_EQ(c.OfPicture(2001).BottomBand, 2000 % 200);
    EXPECT_EQ(c.OfPicture(2050).Picture, 1);  // beyond the cut: not indexed, entry 0
    PieceCatalogue empty;
    empty.Read("", {});
    EXPECT_EQ(empty.OfPicture(5).Picture, 0);
}

TEST_F(HousingLayoutTest, LayoutFileIsUnmaskedSwappedAndBounded) {
    ASSERT_TRUE(engine_.SelectLayout(69));
    EXPECT_EQ(engine_.Current().Placement, 7);
    EXPECT_EQ(engine_.Current().Width, 2);
    ASSERT_EQ(engine_.Current().Parts.size(), 2u);
    EXPECT_EQ(engine_.Current().Parts[1].Picture, 444);  // 443 and 444 exchanged
    EXPECT_EQ(engine_.Current().Parts[1].Dy, -1);
    EXPECT_EQ(engine_.CurrentGroupFirst(), 69);
    EXPECT_FALSE(engine_.SelectLayout(1001));
    EXPECT_EQ(engine_.CurrentLayout(), 69u);
    EXPECT_FALSE(engine_.SelectLayout(500));  // beyond the file's layouts
    EXPECT_TRUE(engine_.Current().Parts.empty());

    // A count above 1,000 keeps 1,001 offsets; a record claiming 52 parts is refused, 51 read.
    std::vector<TestLayout> many(1500);
    TestLayout fiftyOne{0, 1, 1, {}};
    for (int i = 0; i < 51; ++i) fiftyOne.parts.push_back({1, i, 0});
    many[2] = fiftyOne;
    TestLayout fiftyTwo = fiftyOne;
    fiftyTwo.parts.push_back({1, 0, 0});
    many[3] = fiftyTwo;
    TestLayout lying{0, 1, 1, {{1, 0, 0}}, 9};  // claims 9 parts, holds 1: runs past the next
    many[1000] = lying;
    LayoutFile f;
    f.Open(LayoutFileBytes(many));
    EXPECT_EQ(f.OffsetCount(), 1001u);
    LayoutRecord r;
    EXPECT_TRUE(f.ReadLayout(2, LayoutMasks::FromKeys(), r));
    EXPECT_EQ(r.Parts.size(), 51u);
    EXPECT_FALSE(f.ReadLayout(3, LayoutMasks::FromKeys(), r));
    EXPECT_TRUE(r.Parts.empty());
    EXPECT_FALSE(f.ReadLayout(1001, LayoutMasks::FromKeys(), r));
    // Cut files and hostile sizes read nothing.
    for (const std::string& bad : {std::string(), std::string("\x05", 1), LayoutLe(3, 2) + LayoutLe(-999999, 4),
                                   LayoutLe(1, 2) + LayoutLe(2000000000, 4) + "abc"}) {
        LayoutFile b;
        b.Open(bad);
        for (uint32_t n = 0; n < 4; ++n) EXPECT_FALSE(b.ReadLayout(n, LayoutMasks::FromKeys(), r));
    }
}

TEST_F(HousingLayoutTest, FootprintsCoverTheCellsUpToTheAnchorAsABruteForceFinds) {
    // A 2 x 3 piece at (20, 22) covers columns 19..20 and rows 20..22.
    engine_.SelectLayout(1);
    ASSERT_TRUE(engine_.PlacePiece(20, 22));
    engine_.WalkGridShown = true;
    engine_.RebuildEditWalkGrid();
    for (int32_t x = 15; x < 25; ++x)
        for (int32_t y = 15; y < 25; ++y) {
            const bool inside = x >= 19 && x <= 20 && y >= 20 && y <= 22;
            EXPECT_EQ(engine_.IsCellBlocked(x, y), inside) << x << "," << y;
            EXPECT_EQ(engine_.CollectPiecesAtCell(x, y).size(), inside ? 1u : 0u);
        }
    // Random pieces against a plain covering count.
    RandomSource rnd(7);
    TUVO_KDraw e;
    std::vector<std::array<int32_t, 4>> pieces;
    for (int i = 0; i < 60; ++i) {
        const int32_t w = 1 + rnd.Next(4), d = 1 + rnd.Next(4), x = rnd.Next(40), y = rnd.Next(40);
        if (e.AddWorkingRecord(57, x, y, w, d, 1) >= 0) pieces.push_back({x, y, w, d});
    }
    e.RebuildEditWalkGrid();
    for (int32_t x = 0; x < 42; ++x)
        for (int32_t y = 0; y < 42; ++y) {
            size_t n = 0;
            for (const auto& p : pieces) n += x > p[0] - p[2] && x <= p[0] && y > p[1] - p[3] && y <= p[1];
            ASSERT_EQ(e.CollectPiecesAtCell(x, y).size(), n) << x << "," << y;
            ASSERT_EQ(e.IsCellBlocked(x, y), n > 0) << x << "," << y;
        }
}

TEST_F(HousingLayoutTest, WalkBitsSitAtTheirBytesAndMatchAPlainArray) {
    RandomSource rnd(3);
    std::vector<std::vector<bool>> plain(300, std::vector<bool>(300, true));
    for (int i = 0; i < 20000; ++i) {
        const int32_t x = rnd.Next(300), y = rnd.Next(300);
        const bool b = rnd.Next(2) != 0;
        engine_.SetWalkCell(x, y, b);
        plain[size_t(x)][size_t(y)] = b;
    }
    for (int32_t x = 0; x < 300; ++x)
        for (int32_t y = 0; y < 300; ++y) {
            ASSERT_EQ(engine_.IsCellBlocked(x, y), plain[size_t(x)][size_t(y)]);
            const bool bit = (engine_.WalkBits()[size_t(x / 8) * 301 + size_t(y)] & (0x80 >> (x % 8))) != 0;
            ASSERT_EQ(bit, plain[size_t(x)][size_t(y)]);
        }
    EXPECT_TRUE(engine_.IsCellBlocked(-1, 5));
    EXPECT_TRUE(engine_.IsCellBlocked(5, 300));
    engine_.SetWalkCell(10, 10, false);
    const layout_grid::Point mp = engine_.CellToMapPoint(10, 10);
    EXPECT_FALSE(engine_.IsPointBlocked(mp.x, mp.y + 16));
    EXPECT_EQ(engine_.SnapToCell(mp.x + 20, mp.y + 16), mp);
}

TEST_F(HousingLayoutTest, DrawLayersAreSortedByYKeyThenXKey) {
    engine_.SelectLayout(57);  // anchor kind 1: x keys are set
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{30, 30}, {10, 12}, {12, 10}, {5, 5}, {11, 11}})
        engine_.PlaceHouseFurniture(57, x, y);
    const auto& layer = engine_.Layer(1);
    ASSERT_EQ(layer.size(), 5u);
    for (size_t i = 1; i < layer.size(); ++i) {
        const bool ordered = layer[i - 1].YKey < layer[i].YKey ||
                             (layer[i - 1].YKey == layer[i].YKey && layer[i - 1].XKey <= layer[i].XKey);
        EXPECT_TRUE(ordered) << i;
    }
    // (10, 12), (12, 10) and (11, 11) share a y key and run left to right.
    EXPECT_EQ(layer[1].YKey, layer[2].YKey);
    EXPECT_EQ(layer[1].CellX, 12);
    EXPECT_EQ(layer[2].CellX, 11);
    EXPECT_EQ(layer[3].CellX, 10);
    const layout_grid::Point p = CellToScreenPoint(960, 640, 0, 0, 5, 5);
    EXPECT_EQ(layer[0].XKey, p.x + 48);
    EXPECT_EQ(layer[0].YKey, p.y);
    EXPECT_EQ(engine_.Slot(engine_.CurrentSlot()).Count, 5);
    EXPECT_EQ(engine_.Slot(0).Count, 5);
    EXPECT_EQ(engine_.SlotOfMap(23001), 2);
    EXPECT_EQ(engine_.SlotOfMap(24643), 87);
    EXPECT_EQ(engine_.SlotOfMap(1000), 0);
}

TEST_F(HousingLayoutTest, PlacingKeepsItsLimitsAndTexts) {
    // Carpets overlap only carpets; chairs only chairs.
    engine_.SelectLayout(69);
    EXPECT_TRUE(engine_.PlacePiece(10, 10));
    EXPECT_FALSE(engine_.PlacePiece(11, 11));
    engine_.SelectLayout(57);
    EXPECT_TRUE(engine_.PlacePiece(10, 10));
    EXPECT_FALSE(engine_.PlacePiece(10, 10));
    EXPECT_FALSE(engine_.PlacePiece(300, 10));
    // Wall-mounted pieces never go into a house.
    engine_.SelectLayout(75);
    EXPECT_FALSE(engine_.CanPlace(50, 50));
    // Stalls: one of each on a first floor, none on a second.
    engine_.SelectLayout(17);
    EXPECT_TRUE(engine_.PlacePiece(40, 40));
    EXPECT_FALSE(engine_.PlacePiece(42, 42));
    engine_.SelectLayout(21);
    engine_.SetCurrentMap(23002);
    EXPECT_FALSE(engine_.PlacePiece(44, 44));
    EXPECT_EQ(log_.notes, (std::vector<ByteString>{"一楼收购摊只能布置一个", "二楼不能布置贩卖摊"}));
    EXPECT_EQ(engine_.BuyStalls, 1);
    EXPECT_EQ(engine_.SellStalls, 0);
    // Removing the stall lowers the count and returns the stock.
    const uint16_t stock = engine_.Groups[4].Stock;
    engine_.RemoveWorkingRecord(engine_.CollectPiecesAtCell(40, 40).at(0));
    EXPECT_EQ(engine_.BuyStalls, 0);
    EXPECT_EQ(engine_.Groups[4].Stock, stock + 1);
    // The last stocked piece: the next press selects no layout.
    engine_.SetCurrentMap(23001);
    engine_.SelectLayout(57);
    engine_.Groups[14].Stock = 1;
    EXPECT_TRUE(engine_.PlacePiece(60, 60));
    EXPECT_FALSE(engine_.PlacePiece(62, 62));
    EXPECT_EQ(engine_.CurrentLayout(), 0u);
}

TEST_F(HousingLayoutTest, The121stPieceIsRefusedAndSwapTwiceRestores) {
    engine_.SelectLayout(57);
    engine_.Groups[14].Stock = 200;
    int placed = 0;
    for (int32_t i = 0; i < 130; ++i) placed += engine_.PlacePiece(i % 100 + 5, (i / 100) * 3 + 5);
    EXPECT_EQ(placed, 120);
    EXPECT_EQ(engine_.Groups[14].Stock, 80);
    EXPECT_EQ(std::count(log_.notes.begin(), log_.notes.end(), ByteString("布置物不能超过120件物品")), 10);
    engine_.SnapshotWorkingSet();
    engine_.RemoveWorkingRecord(0);
    EXPECT_EQ(engine_.Working().Count, 119);
    engine_.SwapWithBackup();
    EXPECT_EQ(engine_.Working().Count, 120);
    engine_.SwapWithBackup();
    EXPECT_EQ(engine_.Working().Count, 119);
    // Committing and rebuilding from the slot gives the same draw entries.
    engine_.CommitWorkingSet();
    EXPECT_EQ(engine_.Slot(engine_.CurrentSlot()).Count, 119);
    engine_.RebuildFromSlot();
    EXPECT_EQ(engine_.Layer(1).size(), 119u);
}

}  // namespace
}  // namespace qc

// The own avatar walking on the diamond grids of house interiors (scene mode 8) and
// headquarters (mode 6): a press is planned on the layout engine's walk bits, smoothed to
// waypoints between which the ground is free, and walked leg by leg as the avatar stops.
namespace qc::test {
namespace {

using WalkPoint = std::pair<int32_t, int32_t>;

class GridWalkTest : public WorldTest {
protected:
    GridWalkTest() {
        context.layoutGrid.Set(&grid);
        SetUpEngine(house);
        SetUpEngine(hq);
        UvoKDraw() = &house;
        RudKDraw() = &hq;
        scene.mode = 8;
        camera->CameraLeft = kCamX;
        camera->CameraTop = kCamY;
    }
    ~GridWalkTest() override {
        UvoKDraw() = savedHouse;
        RudKDraw() = savedHq;
    }

    // A 9600 x 3200 grid seen from map pixel (2000, 1000), so that every point of the
    // planner's window has positive map coordinates. Test cells are given in the window
    // (5..32 each way, as if its origin were cell (5, 5)); they are its floor, everything
    // else is blocked.
    void SetUpEngine(TLayoutEngine& e) {
        e.Groups.clear();
        e.Create();
        e.GridW = 9600;
        e.GridH = 3200;
        const layout_grid::Point cam = e.PointToCell(kCamX, kCamY);
        originX = cam.x - 9 - 5;
        originY = cam.y - 5;
        for (int32_t x = 5; x <= 32; ++x)
            for (int32_t y = 5; y <= 32; ++y) e.SetWalkCell(originX + x, originY + y, false);
    }
    TLayoutEngine& Engine() { return scene.mode == 8 ? static_cast<TLayoutEngine&>(house) : hq; }
    // The middle of a cell's diamond, in map pixels.
    WalkPoint Middle(int32_t x, int32_t y) {
        const layout_grid::Point p = Engine().CellToMapPoint(originX + x, originY + y);
        return {p.x, p.y + 16};
    }
    // A wall across column x from row `top` to row `bottom`.
    void Wall(int32_t x, int32_t top, int32_t bottom) {
        for (int32_t y = top; y <= bottom; ++y) Engine().SetWalkCell(originX + x, originY + y, true);
    }
    // The straight line between two map points is free at 6-pixel steps.
    bool LineFree(WalkPoint a, WalkPoint b) {
        const int64_t dx = b.first - a.first, dy = b.second - a.second;
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        for (int64_t s = 6; s <= n; s += 6)
            if (Engine().IsPointBlocked(static_cast<int32_t>(a.first + dx * s / n),
                                        static_cast<int32_t>(a.second + dy * s / n)))
                return false;
        return true;
    }
    // The point 6 pixels (along the longer axis) past `stop` on the line from `a` to `b` is
    // blocked.
    bool NextStepBlocked(WalkPoint a, WalkPoint b, WalkPoint stop) {
        const int64_t dx = b.first - a.first, dy = b.second - a.second;
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        const int64_t s = (std::llabs(dx) >= std::llabs(dy) ? std::llabs(stop.first - a.first)
                                                             : std::llabs(stop.second - a.second)) + 6;
        return Engine().IsPointBlocked(static_cast<int32_t>(a.first + dx * s / n),
                                       static_cast<int32_t>(a.second + dy * s / n));
    }
    Tqo_Man& Avatar(WalkPoint at) {
        men = std::make_unique<Tqo_ManManager>();
        ManManager() = men.get();
        reports.clear();
        return MakeOwn(1, 23001, at.first, at.second);
    }
    void ArriveAndRunFrame() {
        At(now + 60000);
        men->RunFrames();
    }

    static constexpr int32_t kCamX = 2000, kCamY = 1000;
    int32_t originX = 0, originY = 0;
    HousingLayoutGrid grid;
    TUVO_KDraw house;
    TRud_KDraw hq;
    TUVO_KDraw* savedHouse = UvoKDraw();
    TRud_KDraw* savedHq = RudKDraw();
    std::vector<WalkPoint> reports;
    test::WalkReportsTo walkReports_{[this](int32_t x, int32_t y) { reports.push_back({x, y}); }};
};

TEST_F(GridWalkTest, PressesThatNeedNoPlanWalkOnceOrNotAtAll) {
    struct Case {
        const char* what;
        int32_t mode;
        bool houseEngine;  // false: no house engine
        bool wall;         // column 20 blocked across rows 5..32
        WalkPoint from, to;
        bool walks;        // one walk to `to` (else a stop where the straight line ends)
    };
    const std::vector<Case> cases = {
        {"the avatar's own cell", 8, true, false, {18, 18}, {18, 18}, true},
        {"a free straight line (house)", 8, true, false, {15, 18}, {25, 12}, true},
        {"a free straight line (headquarters)", 6, true, false, {15, 18}, {25, 12}, true},
        {"the headquarters grid without a house engine", 6, false, false, {15, 18}, {25, 12}, true},
        {"a target shut off by a wall: as far as the line is free", 8, true, true, {15, 18}, {25, 18}, false},
        {"a target off the window: as far as the line is free", 8, true, false, {15, 18}, {60, 18}, false},
    };
    for (const Case& c : cases) {
        scene.mode = c.mode;
        SetUpEngine(house);
        SetUpEngine(hq);
        UvoKDraw() = c.houseEngine ? &house : nullptr;
        if (c.wall) Wall(20, 5, 32);
        const WalkPoint from = Middle(c.from.first, c.from.second);
        const WalkPoint to = Middle(c.to.first, c.to.second);
        Avatar(from);
        men->PlanWalkGrid(to.first, to.second);
        EXPECT_EQ(men->WalkLeg, -1) << c.what;
        if (c.walks) {
            EXPECT_EQ(reports, std::vector<WalkPoint>{to}) << c.what;
        } else {
            // The farthest free point toward the target: free itself, the next step not.
            ASSERT_EQ(reports.size(), 1u) << c.what;
            const WalkPoint stop = reports[0];
            EXPECT_NE(stop, to) << c.what;
            EXPECT_FALSE(Engine().IsPointBlocked(stop.first, stop.second)) << c.what;
            EXPECT_TRUE(LineFree(from, stop)) << c.what;
            EXPECT_TRUE(NextStepBlocked(from, to, stop)) << c.what;
        }
    }
}

TEST_F(GridWalkTest, APressBehindAWallWalksEachWaypointAsTheAvatarStops) {
    struct Case {
        const char* what;
        int32_t mode;
        int32_t wallTop, wallBottom;
    };
    // A wall across column 20; the way round goes past its open end.
    const std::vector<Case> cases = {
        {"house, round the lower end", 8, 5, 26},
        {"house, round the upper end", 8, 11, 32},
        {"headquarters", 6, 5, 26},
    };
    for (const Case& c : cases) {
        scene.mode = c.mode;
        SetUpEngine(house);
        SetUpEngine(hq);
        Wall(20, c.wallTop, c.wallBottom);
        const WalkPoint from = Middle(15, 18), to = Middle(25, 18);
        Avatar(from);
        men->PlanWalkGrid(to.first, to.second);
        ASSERT_EQ(men->WalkLeg, 1) << c.what;
        const std::vector<GridPoint> waypoints = men->WalkWaypoints;
        ASSERT_GE(waypoints.size(), 2u) << c.what;
        EXPECT_EQ(WalkPoint(waypoints.back().x, waypoints.back().y), to) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        // While the avatar walks nothing more happens.
        men->FollowWalkPlan();
        EXPECT_EQ(reports.size(), 1u) << c.what;
        for (size_t leg = 1; leg <= waypoints.size() && men->WalkLeg != -1; ++leg) ArriveAndRunFrame();
        EXPECT_EQ(men->WalkLeg, -1) << c.what;
        ASSERT_EQ(reports.size(), waypoints.size()) << c.what;
        // The way is not straight; every waypoint stands on free ground, the first leg and
        // the last one run over free ground, and no waypoint is walked twice.
        EXPECT_FALSE(LineFree(from, to)) << c.what;
        EXPECT_TRUE(LineFree(from, reports.front())) << c.what;
        EXPECT_TRUE(LineFree(reports[reports.size() - 2], to)) << c.what;
        WalkPoint at = from;
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i], WalkPoint(waypoints[i].x, waypoints[i].y)) << c.what << ": leg " << i;
            EXPECT_FALSE(Engine().IsPointBlocked(reports[i].first, reports[i].second)) << c.what << ": leg " << i;
            EXPECT_NE(at, reports[i]) << c.what << ": leg " << i;
            at = reports[i];
        }
        ArriveAndRunFrame();
        EXPECT_EQ(reports.size(), waypoints.size()) << c.what;  // the plan is over
    }
}

}  // namespace
}  // namespace qc::test
