/*
 * Checks how the ground painter finds, draws and picks map objects, by drawing small maps into a
 * picture and reading single pixels. A test fills the catalogue, the object pictures and a tile
 * map, writes them out with WriteData, loads the map and draws it with the camera at the origin,
 * so map points and target pixels are the same. Ground objects are painted at once, standing ones
 * are only listed for a later call, and top ones wait for DrawTopObjects. The work tests add a
 * fake housing link and world service that decide whether a tree, its stump or a field plot
 * appears.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "scene/ground_fixture.h"
#include "scene/scene_housing_link.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

constexpr uint16_t kRock = Rgb(200, 40, 40);
constexpr uint16_t kFrameA = Rgb(40, 200, 40);
constexpr uint16_t kFrameB = Rgb(40, 40, 200);

std::string Solid(int32_t w, int32_t h, uint16_t colour) { return Picture8(w, h, std::vector<uint16_t>(size_t(w) * h, colour)); }

// Supplies a small catalogue with single-coloured pictures, so that one pixel tells which object,
// or which frame of it, was painted last.
class GroundObjectsTest : public GroundTest {
protected:
    GroundObjectsTest() {
        target_.SetSize(800, 600);
        // After id and name come width, height and the anchor, which is subtracted from the cell's
        // position; the Lamp's 2 is its frame count. Ids 1200 and 2000 share a catalogue slot on
        // purpose, and the first of them has no picture here.
        catalogue_ = {{10, "Rock", 48, 48, 0, 0},
                      {11, "Lamp", 48, 48, 0, 0, 2, 0},
                      {1200, "Old700", 48, 48},
                      {2000, "New700", 96, 48, 48, 0},
                      {3546, "Tree", 48, 96, 0, 48}};
        objectPictures_["Rock"] = Solid(48, 48, kRock);
        std::vector<uint16_t> lamp(size_t(48) * 96, kFrameA);
        // The two frames lie one below the other: rows 0 to 47 are frame A, rows 48 to 95 frame B.
        for (size_t i = size_t(48) * 48; i < lamp.size(); ++i) lamp[i] = kFrameB;
        objectPictures_["Lamp"] = Picture8(48, 96, lamp);
        objectPictures_["New700"] = Solid(96, 48, kRock);
        std::vector<uint16_t> tree(size_t(48) * 96, kRock);
        for (int y = 0; y < 96; ++y) tree[size_t(y) * 48] = 0;  // column 0 is transparent
        objectPictures_["Tree"] = Picture8(48, 96, tree);
    }
    void Draw() { Ground().DrawGround(0, 0, target_, standing_); }

    Tqo_PlainPic target_;
    std::vector<int32_t> standing_;
};

TEST_F(GroundObjectsTest, SlotsOfObjectIds) {
    struct Case {
        int64_t id;
        int32_t slot;
    };
    // Id ranges are shifted by different amounts and overlap in the slots: 1200 - 500 and 2000 -
    // 1300 both give 700. The rows probe the ends of the ranges; ids in the gaps, below 0 or too
    // large give -1.
    const Case cases[] = {{0, 0},       {999, 999},   {1000, 500},  {1200, 700},  {1999, 1499}, {2000, 700},
                          {2199, 899},  {2200, 750},  {2400, 800},  {2600, 850},  {2999, 1249}, {3000, 900},
                          {3199, 1099}, {3200, 950},  {5839, 3589}, {9990, 3590}, {9999, 3599}, {5840, -1},
                          {9989, -1},   {10000, -1},  {-1, -1},     {4294967295LL, -1}};
    for (const Case& c : cases) EXPECT_EQ(TRud_Draw::SlotOfObjectId(c.id), c.slot) << c.id;
    // 3545 and 3549 are work kind 1, which includes the tree 3546 used below; 3550 and 3572 lie
    // just past a run and give -1.
    const int64_t kinds[][2] = {{3544, 4}, {3545, 1}, {3549, 1}, {3550, -1}, {3555, 3}, {3558, 2}, {3571, 2}, {3572, -1}};
    for (const auto& k : kinds) EXPECT_EQ(TRud_Draw::ClassifyPickedObject(k[0]), k[1]) << k[0];
}

TEST_F(GroundObjectsTest, CatalogueLaterRecordReplacesTheSharedEntry) {
    WriteData();
    const TRud_Com& e = Ground().CatalogueEntry(700);
    EXPECT_EQ(e.Id, 2000);
    EXPECT_EQ(e.Name, "New700");
    EXPECT_EQ(e.Width, 96);
    EXPECT_EQ(e.AnchorX, 48);
    EXPECT_EQ(Ground().CatalogueEntry(10).Name, "Rock");
    EXPECT_EQ(Ground().CatalogueEntry(11).FrameCount, 2);
    // The source rectangle starts as one frame, 48 x 48, not as the whole 48 x 96 picture.
    EXPECT_EQ(Ground().CatalogueEntry(11).SourceRect, (TRect{0, 0, 48, 48}));
}

TEST_F(GroundObjectsTest, ObjectsAreDrawnAtTheirCellLessTheAnchor) {
    TileMap m(20, 15);
    m.lists[0] = {{10, 2, 2}, {777, 3, 3}, {1200, 5, 5}};  // 777 has no catalogue entry
    m.lists[3] = {{3546, 8, 8}};
    AddMap("9001", m);
    WriteData();
    ASSERT_TRUE(Ground().LoadGround("9001"));
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    // Drawn twice because the unknown id 777 must be logged once and not again on each frame.
    Draw();
    Draw();
    EXPECT_EQ(target_.PixelAt(96 + 5, 96 + 5), kRock);
    EXPECT_EQ(target_.PixelAt(3 * 48 + 5, 3 * 48 + 5), kGrass.Rgb565());
    // Id 1200 draws entry 700 (id 2000's record): 96 wide, 48 left of the cell.
    EXPECT_EQ(target_.PixelAt(5 * 48 - 48, 5 * 48 + 5), kRock);
    EXPECT_EQ(target_.PixelAt(5 * 48 + 47, 5 * 48 + 5), kRock);
    EXPECT_EQ(target_.PixelAt(5 * 48 + 48, 5 * 48 + 5), kGrass.Rgb565());
    int skipped = 0;
    for (const auto& l : lines) skipped += l.find("without a catalogue entry") != std::string::npos;
    EXPECT_EQ(skipped, 1);
    // Top objects are drawn by the painter after the figures.
    EXPECT_EQ(target_.PixelAt(8 * 48 + 5, 8 * 48 - 48 + 5), kGrass.Rgb565());
    Ground().DrawTopObjects(target_);
    EXPECT_EQ(target_.PixelAt(8 * 48 + 5, 8 * 48 - 48 + 5), kRock);
}

// Objects draw in list order whatever their rows: a later entry lies over an earlier one
// a row further down (its anchor lifts it onto the same pixels), and the other way round.
TEST_F(GroundObjectsTest, ObjectsKeepTheirListOrderAcrossRows) {
    // The anchor lifts this one 48 pixels: in row 5 it covers y 192 to 239, exactly where a Rock
    // in row 4 lies.
    catalogue_.push_back({20, "Blue", 48, 48, 0, 48});
    objectPictures_["Blue"] = Solid(48, 48, kFrameB);
    struct Case {
        std::vector<TileObject> ground, standing;
        uint16_t shown;
        std::vector<int32_t> listed;
    };
    // The standing lists also mix their rows, so the expected indexes show that the list is not
    // sorted. Column 90 is too far right of the view, which is why index 2 is absent from the
    // first case.
    const Case cases[] = {
        {{{20, 3, 5}, {10, 3, 4}}, {{10, 2, 20}, {10, 3, 1}, {10, 90, 1}, {10, 4, 9}}, kRock, {0, 1, 3}},
        {{{10, 3, 4}, {20, 3, 5}}, {{10, 4, 9}, {10, 2, 20}, {10, 3, 1}}, kFrameB, {0, 1, 2}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TileMap m(100, 60);
        m.lists[0] = cases[i].ground;
        m.lists[1] = cases[i].standing;
        AddMap(std::to_string(9001 + i), m);
    }
    WriteData();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(Ground().LoadGround(std::to_string(9001 + i)));
        Draw();
        EXPECT_EQ(target_.PixelAt(3 * 48 + 5, 4 * 48 + 5), c.shown);
        // The same vector serves both cases, so a draw has to replace its contents and not append
        // to them.
        EXPECT_EQ(standing_, c.listed);
    }
}

TEST_F(GroundObjectsTest, AnimatedObjectsStepThroughTheirFrames) {
    TileMap m(20, 15);
    m.lists[0] = {{11, 1, 1}};
    AddMap("9001", m);
    WriteData();
    ASSERT_TRUE(Ground().LoadGround("9001"));
    // The test does not fix when a frame changes: any single draw may show either one, but 100
    // draws must show both.
    std::set<uint16_t> seen;
    for (int i = 0; i < 100; ++i) {
        Draw();
        const uint16_t p = target_.PixelAt(48 + 5, 48 + 5);
        EXPECT_TRUE(p == kFrameA || p == kFrameB) << i;
        seen.insert(p);
        // The current frame is held in the catalogue entry itself, as a rectangle that moves down
        // the picture by one frame height.
        const TRect r = Ground().CatalogueEntry(11).SourceRect;
        EXPECT_TRUE(r == (TRect{0, 0, 48, 48}) || r == (TRect{0, 48, 48, 96})) << i;
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(GroundObjectsTest, StandingObjectsAreListedNearTheViewAndDrawnOnRequest) {
    TileMap m(60, 60);
    m.lists[1] = {{10, 2, 2}, {10, 40, 2}, {10, 2, 40}, {10, 10, 22}};
    AddMap("9001", m);
    WriteData();
    ASSERT_TRUE(Ground().LoadGround("9001"));
    Draw();
    // Columns up to camera + visible + 10 (29 after a load), rows up to + visible + 12.
    EXPECT_EQ(standing_, (std::vector<int32_t>{0, 3}));
    // Still grass: DrawGround puts the standing object's index in the list but leaves the painting
    // to DrawStandingObject.
    EXPECT_EQ(target_.PixelAt(96 + 5, 96 + 5), kGrass.Rgb565());
    Ground().DrawStandingObject(0, 0, 0, 0, target_);
    EXPECT_EQ(target_.PixelAt(96 + 5, 96 + 5), kRock);
    EXPECT_FALSE(Ground().DrawStandingObject(0, 0, 99, 0, target_));  // no such entry
}

TEST_F(GroundObjectsTest, WorkPickFindsTheFirstWorkObjectUnderTheMouse) {
    TileMap m(20, 15);
    // Both trees cover x 96 to 143 and y 96 to 191, so the mouse point hits the two of them. The
    // index counts from 1: the Rock is 1 and the first tree 2.
    m.lists[0] = {{10, 1, 1}, {3546, 2, 3}, {3546, 2, 3}};
    AddMap("9001", m);
    WriteData();
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("9001"));
    g.PickWorkMode = true;
    g.SetMousePoint(2 * 48 + 10, 3 * 48 - 48 + 10);
    Draw();
    EXPECT_EQ(g.PickedKind, 1);
    EXPECT_EQ(g.PickedGroundIndex, 2);
    // On a transparent pixel of the tree nothing is picked.
    g.PickedGroundIndex = 0;
    // The index was set to 0 by hand, so of the two fields only the kind is shown to be reset by
    // the draw.
    g.SetMousePoint(2 * 48, 3 * 48 - 48 + 10);
    Draw();
    EXPECT_EQ(g.PickedKind, -1);
    EXPECT_EQ(g.PickedGroundIndex, 0);
    g.PickWorkMode = false;
    g.SetMousePoint(2 * 48 + 10, 3 * 48 - 48 + 10);
    Draw();
    EXPECT_EQ(g.PickedKind, -1);
}

TEST_F(GroundObjectsTest, PictureCacheKeepsTheBudgetAndNeverDropsTheNewest) {
    TileMap m(20, 15);
    m.lists[0] = {{10, 1, 1}, {11, 2, 2}, {3546, 3, 3}};
    AddMap("9001", m);
    WriteData();
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("9001"));
    // At two bytes a pixel the budget is 9,216 bytes. The Rock needs 4,608, the Lamp and the Tree
    // 9,216 each, so each newly loaded picture pushes out the one before it.
    g.SetPictureBudget(48 * 96 * 2);  // room for one picture of 48 x 96
    Draw();
    int used = 0;
    for (int s = 0; s < TRud_Draw::kPictureSlots; ++s) used += g.CachedPictureId(s) >= 0;
    EXPECT_EQ(used, 1);
    // Slots are taken in turn, 0, 1, 2, and a freed one is not reused at once: the Tree sits in
    // slot 2 and the next picture goes to 3.
    EXPECT_EQ(g.CachedPictureId(2), 3546);
    EXPECT_EQ(g.NextPictureSlot(), 3);
    EXPECT_EQ(target_.PixelAt(3 * 48 + 5, 3 * 48 - 48 + 5), kRock);
}


// The work zone as the ground asks it: one spot of each work type at the map point of the
// test's object, its availability, and field plot 1.
class GroundWorkZone final : public HousingLink {
public:
    bool HasWorkZone() override { return true; }
    int32_t FindWorkSpotAt(int32_t x, int32_t y, int32_t type) override {
        asked.push_back({x, y, type});
        // Spot 5 stands for a hit and 0 for no work spot at that point. The questions are recorded
        // so a test can check which point and type the painter passed.
        return x == spotX && y == spotY ? 5 : 0;
    }
    bool WorkSpotAvailable(int32_t, int32_t spot) override { return spot == 5 && available; }
    uint8_t PlotGrowthStage(int32_t plot) override { return plot == 1 ? stage : 0; }
    uint16_t PlotCropItem(int32_t plot) override { return plot == 1 ? crop : 0; }
    // The tree in cell (2, 3) has its top-left corner here: 2 x 48 = 96 across, and 3 x 48 less
    // the anchor of 48 = 96 down.
    int32_t spotX = 96, spotY = 96;
    bool available = true;
    uint8_t stage = 0;
    uint16_t crop = 0;
    std::vector<std::array<int32_t, 3>> asked;
};

class GroundWorkWorld final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    // An arbitrary value that differs from the -1 the pick test starts with.
    int32_t OwnChildWorkByte() override { return 7; }
};

constexpr uint16_t kStump = Rgb(90, 60, 30);
constexpr uint16_t kFarm = Rgb(30, 160, 90);
constexpr uint16_t kRice = Rgb(230, 230, 120);

// Adds the services that work objects depend on. The painter reaches them through the current
// context and the global housing link, so both must be set before the first draw.
class GroundWorkTest : public GroundObjectsTest {
protected:
    GroundWorkTest() {
        // These pictures are looked up by name and have no record in the test catalogue.
        objectPictures_["KTree"] = Solid(48, 48, kStump);
        objectPictures_["farm2"] = Solid(48, 48, kFarm);
        objectPictures_["Rice"] = Solid(24, 24, kRice);
        context_.scene.Set(&scene_);
        context_.world.Set(&world_);
        SetSceneHousing(&work_);
    }
    // The link is a global pointer to a member of this fixture; it is cleared here, before the
    // members are destroyed.
    ~GroundWorkTest() override { SetSceneHousing(nullptr); }
    void LoadMap(const std::string& id) {
        TileMap m(20, 15);
        m.lists[0] = {{3546, 2, 3}};  // a tree whose top-left lies at map (96, 96)
        AddMap(id, m);
        WriteData();
        ASSERT_TRUE(Ground().LoadGround(id));
    }
    ClientContext context_;
    ScopedContext scope_{context_};
    FakeScene scene_;
    GroundWorkWorld world_;
    GroundWorkZone work_;
};

TEST_F(GroundWorkTest, AFelledTreeShowsItsStumpAndAnAvailableOneItself) {
    LoadMap("9001");
    Draw();
    EXPECT_EQ(target_.PixelAt(101, 101), kRock);  // spot 5 available: the tree
    ASSERT_FALSE(work_.asked.empty());
    // The painter asks with the object's top-left map point, after the anchor is taken off, and
    // with its work kind, 1 for a tree.
    EXPECT_EQ(work_.asked.back(), (std::array<int32_t, 3>{96, 96, 1}));
    work_.available = false;
    Draw();
    EXPECT_EQ(target_.PixelAt(101, 101), kGrass.Rgb565());  // covered
    // The stump is placed 48 right of and 144 below the tree's top-left corner, so it lies outside
    // the area the tree itself would cover.
    EXPECT_EQ(target_.PixelAt(96 + 48 + 5, 96 + 144 + 5), kStump);
    // Off the tile map (a scene map) the tree is always felled.
    work_.available = true;
    scene_.mode = 1;
    Draw();
    EXPECT_EQ(target_.PixelAt(101, 101), kGrass.Rgb565());
    EXPECT_EQ(target_.PixelAt(96 + 48 + 5, 96 + 144 + 5), kStump);
}

TEST_F(GroundWorkTest, AFieldPlotShowsItsGrowthAndCropInPlaceOfTheObject) {
    // Set to the same number as the loaded map, since the scene's map id is separate from the id
    // given to LoadGround.
    scene_.mapId = 9501;
    LoadMap("9501");
    Draw();
    EXPECT_EQ(target_.PixelAt(101, 101), kRock);  // stage 0: the object itself
    work_.stage = 2;
    work_.crop = 44201;  // "Rice"
    Draw();
    EXPECT_EQ(target_.PixelAt(100, 130), kFarm);
    // The crop lies over the field, starting 24 pixels right of the object's left edge; its
    // picture is only 24 x 24.
    EXPECT_EQ(target_.PixelAt(96 + 24 + 3, 96 + 3), kRice);
    // The tree would reach down to y 191, so grass at y 160 shows that it was left out and not
    // merely painted over.
    EXPECT_EQ(target_.PixelAt(100, 160), kGrass.Rgb565());  // the tree is covered
}

// A work object beyond the twentieth of the ground list stands for no field plot: on a
// headquarters map it is drawn as itself, and the frame goes on (a range error here would
// end every frame's drawing of the map).
TEST_F(GroundWorkTest, AWorkObjectPastTheTwentiethPlotIsDrawnAsItself) {
    scene_.mapId = 9501;
    TileMap m(20, 15);
    // Column 19 starts at x 912, outside the 800-pixel target, so these twenty use up the plot
    // numbers without touching the pixel that is checked.
    for (int i = 0; i < 20; ++i) m.lists[0].push_back({3546, 19, 14});
    m.lists[0].push_back({3546, 2, 3});  // the 21st: its top-left at map (96, 96)
    AddMap("9501", m);
    WriteData();
    ASSERT_TRUE(Ground().LoadGround("9501"));
    work_.stage = 2;  // plot 1 grows; plot 21 does not exist
    work_.crop = 44201;
    Draw();
    EXPECT_EQ(target_.PixelAt(101, 101), kRock);
}

TEST_F(GroundWorkTest, CropPicturesByItemId) {
    // The ids fall into runs with offsets of their own: 44218 and 44222 both give 100, while 55028
    // to 55048 span 107 to 127. 44228 and 44229 share 106, and an id outside the runs gives 0, no
    // crop picture.
    const int32_t cases[][2] = {{16121, 9},        {59630, 9},        {59631, 0},        {44202, 8},
                                {44203, 6},        {44204, 11},       {44205, 7},        {44211, 10},
                                {44218, 100},      {44221, 103},      {44222, 100},      {44226, 104},
                                {44228, 106},      {44229, 106},      {55001, 104},      {55003, 106},
                                {55028, 107},      {55048, 127},      {55049, 0},        {1, 0}};
    for (const auto& c : cases) EXPECT_EQ(TRud_Draw::CropPictureOf(c[0]), c[1]) << c[0];
}

TEST_F(GroundWorkTest, ChildPickTakesTheChildsWorkByteOnAHit) {
    LoadMap("9001");
    TRud_Draw& g = Ground();
    g.PickChildMode = true;
    // Starts at -1 so that the 7 read afterwards can only have come from the world service.
    g.ChildPickValue = -1;
    g.SetMousePoint(96 + 10, 96 + 10);
    Draw();
    EXPECT_TRUE(g.ChildPickHit);
    EXPECT_EQ(g.ChildPickValue, 7);
    EXPECT_EQ(g.PickedKind, 1);
    // A miss (the transparent column) clears the kind and the value.
    g.ChildPickHit = false;
    // Flag and value are put back by hand, so the earlier hit cannot pass for a new one; the kind
    // is still 1 and has to be cleared by the draw.
    g.ChildPickValue = -1;
    g.SetMousePoint(96, 96 + 10);
    Draw();
    EXPECT_FALSE(g.ChildPickHit);
    EXPECT_EQ(g.ChildPickValue, -1);
    EXPECT_EQ(g.PickedKind, -1);
}

}  // namespace
}  // namespace qc::test
