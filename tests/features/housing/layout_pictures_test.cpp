// The layout picture store and the drawing of layout pieces: the 50 places, entry names,
// tints, the picture's origin and fine offsets, animation and the see-through rule.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/not_built.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "features/housing/layout_pictures.h"
#include "features/housing/uvo_kdraw.h"
#include "support/log_lines.h"
#include "support/picture_writer.h"

namespace qc {
namespace {

constexpr uint16_t kPieceColour = 0xF800;

// A w x h picture of one colour.
void FillPicture(Tqo_Mem8bit& into, int32_t w, int32_t h) {
    const std::vector<uint8_t> idx(static_cast<size_t>(w * h), 1);
    const std::string bytes = test::RlePictureEntry(w, h, {0x0000, kPieceColour}, test::PackRleRows(w, h, idx));
    into.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string PicturesLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string PicturesCatalogueEntry(uint16_t picture, uint8_t anchor, uint8_t frames, uint8_t band) {
    return PicturesLe(picture, 2) + static_cast<char>(anchor) + static_cast<char>(frames) + static_cast<char>(band) +
           PicturesLe(0, 4);
}

TEST(LayoutPictureStoreTest, The51stPictureOfAFrameTakesTheFirstPlaceAgain) {
    std::vector<int32_t> loaded;
    LayoutPictureStore store([&](int32_t n, Tqo_Mem8bit& into) {
        loaded.push_back(n);
        FillPicture(into, 2, 2);
        return true;
    });
    for (int32_t n = 1; n <= 50; ++n) EXPECT_EQ(store.GetPicture(n), n - 1);
    EXPECT_EQ(store.GetPicture(7), 6);  // held: not loaded again
    EXPECT_EQ(store.Loads(), 50);
    EXPECT_EQ(store.GetPicture(51), 0);
    EXPECT_EQ(store.KeyOf(0), 51);
    EXPECT_EQ(store.NextPlace(), 1);
    // Picture 1 is gone: asking for it reloads it into the next place.
    EXPECT_EQ(store.GetPicture(1), 1);
    EXPECT_EQ(loaded.back(), 1);
    EXPECT_EQ(store.Loads(), 52);
}

// A missing or damaged picture leaves its place empty, not showing what was there.
TEST(LayoutPictureStoreTest, AMissingOrDamagedPictureLeavesItsPlaceEmpty) {
    LayoutPictureStore store([](int32_t n, Tqo_Mem8bit& into) {
        if (n == 3) throw std::runtime_error("damaged");
        if (n >= 100) return false;
        FillPicture(into, 4, 4);
        return true;
    });
    for (int32_t n = 1; n <= 50; ++n) store.GetPicture(n);
    ASSERT_NE(store.Picture(0).Pixels(), nullptr);
    EXPECT_EQ(store.GetPicture(100), 0);
    EXPECT_EQ(store.Picture(0).Pixels(), nullptr);
    EXPECT_EQ(store.Picture(0).Width(), 0);
    EXPECT_EQ(store.Picture(2).Pixels(), nullptr);  // picture 3
}

TEST(LayoutPictureStoreTest, EntryNamesPadTheNumberToFiveDigits) {
    const std::pair<int32_t, const char*> cases[] = {{7, "t00007"}, {0, "t00000"}, {12345, "t12345"}, {45025, "t45025"}};
    for (const auto& [n, name] : cases) EXPECT_EQ(LayoutPictureEntryName(n), name);
}

TEST(LayoutPictureStoreTest, TintCodesChooseSeeThroughAndColour) {
    struct Case {
        int32_t code;
        bool drawn, seeThrough;
        uint16_t colour;
    } const cases[] = {
        {0, true, false, 0},      {1, true, false, 20480},  {8, true, false, 20480}, {2, true, false, 1600},
        {7, true, false, 21140},  {9, true, false, 3200},   {10, true, true, 0},     {11, true, true, 20480},
        {18, true, true, 20480},  {12, true, true, 1600},   {19, true, true, 3200},  {20, false, false, 0},
        {-1, false, false, 0},
    };
    for (const Case& k : cases) {
        const LayoutTint t = LayoutTintOf(k.code);
        EXPECT_EQ(t.Drawn, k.drawn) << k.code;
        EXPECT_EQ(t.SeeThrough, k.seeThrough) << k.code;
        EXPECT_EQ(t.Colour, k.colour) << k.code;
    }
}

TEST(LayoutPictureStoreTest, ThePictureHangsAboveItsCellByAnchorKindAndWidth) {
    struct Case {
        int32_t w, h;
        uint8_t anchor;
        int32_t x, y;
    } const cases[] = {
        {96, 50, 0, 500 - 48, 300 - 34},   {97, 50, 0, 500 - 48 - 48, 300 - 34}, {200, 100, 1, 400, 216},
        {96, 100, 1, 500, 216},            {200, 100, 2, 500, 216},
    };
    for (const Case& k : cases) {
        const layout_grid::Point p = PiecePictureOrigin({500, 300}, k.w, k.h, k.anchor);
        EXPECT_EQ(p.x, k.x) << k.w << " " << int(k.anchor);
        EXPECT_EQ(p.y, k.y) << k.w << " " << int(k.anchor);
    }
}

TEST(LayoutPictureStoreTest, HouseFineOffsetsByPictureNumber) {
    const std::pair<int32_t, layout_grid::Point> cases[] = {
        {1, {10, 0}},    {2, {0, 0}},     {26, {10, 0}},   {23, {5, 0}},     {31, {-30, -5}}, {36, {20, -5}},
        {107, {8, 10}},  {113, {10, -20}}, {205, {10, 15}}, {323, {25, -10}}, {338, {20, -15}}, {433, {30, 0}},
        {444, {-25, 0}}, {445, {0, 0}},   {0, {0, 0}},
    };
    for (const auto& [n, offset] : cases) EXPECT_EQ(HouseFineOffset(n), offset) << n;
}

// Every animated piece steps on every second frame: frames n, n + 1, n + 2 in turn.
TEST(LayoutPictureStoreTest, AThreeFramePieceStepsEverySecondFrame) {
    std::array<uint8_t, 1024> phases{};
    LayoutAnimation animation(phases);
    std::vector<int32_t> shown, still;
    for (int frame = 0; frame < 7; ++frame) {
        animation.BeginPass();
        shown.push_back(animation.FrameOf(300, 3));
        still.push_back(animation.FrameOf(400, 1));
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{300, 301, 301, 302, 302, 300, 300}));
    EXPECT_EQ(still, std::vector<int32_t>(7, 400));
    // Each animated draw of a pass takes its own phase.
    phases[0] = 0;
    phases[1] = 1;
    animation.BeginPass();
    EXPECT_EQ(animation.FrameCounter(), 8);
    EXPECT_EQ(animation.FrameOf(300, 3), 301);
    EXPECT_EQ(animation.FrameOf(500, 3), 502);
}

// The see-through rule, on a 40 x 60 wardrobe (picture 50, bottom band 6) of two parts
// and a floor covering (picture 60) under the avatar.
class LayoutSeeThroughTest : public ::testing::Test {
protected:
    LayoutSeeThroughTest()
        : painter_(engine_, [](int32_t n, Tqo_Mem8bit& into) {
              FillPicture(into, 40, 60);
              return n != 0;
          }, avatar_) {
        engine_.LoadFiles(PicturesCatalogueEntry(0, 0, 0, 0) + PicturesCatalogueEntry(50, 1, 1, 6) +
                              PicturesCatalogueEntry(60, 1, 1, 0),
                          "");
        engine_.GridW = 960;
        engine_.GridH = 640;
        target_.SetSize(800, 600);
        const layout_grid::Point cell = layout_grid::CellToScreenPoint(960, 640, 0, 0, 20, 20);
        origin_ = PiecePictureOrigin(cell, 40, 60, 1);
    }
    LayoutDrawEntry Entry(uint16_t picture, uint16_t owner) const {
        LayoutDrawEntry e;
        e.Picture = picture;
        e.CellX = 20;
        e.CellY = 20;
        e.Owner = owner;
        return e;
    }
    int32_t PiecePixels() const {
        int32_t n = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) n += target_.PixelAt(x, y) == kPieceColour;
        return n;
    }

    // The avatar stands at avatar_.
    struct Painter : LayoutPainter {
        Painter(TLayoutEngine& engine, LayoutPictureStore::Loader loader, const layout_grid::Point& avatar)
            : LayoutPainter(engine, std::move(loader)), avatar(avatar) {}
        bool AvatarPoint(layout_grid::Point& out) override {
            out = avatar;
            return true;
        }
        const layout_grid::Point& avatar;
    };

    TUVO_KDraw engine_;
    Painter painter_;
    Tqo_PlainPic target_;
    layout_grid::Point origin_;
    layout_grid::Point avatar_{-1000, -1000};
};

TEST_F(LayoutSeeThroughTest, AWardrobeOverTheAvatarIsSeeThroughInAllItsPartsUntilOneStepOut) {
    // The avatar inside the rectangle above the bottom band and its 10 pixels.
    avatar_ = {origin_.x + 5, origin_.y + 60 - 6 - 10 - 1};
    EXPECT_EQ(painter_.DrawViewing(target_, Entry(50, 3), 1, -1, -1), 3);
    EXPECT_EQ(PiecePixels(), 40 * 60 / 2);
    // The next part of the same piece is see-through without the avatar under it.
    avatar_ = {-1000, -1000};
    EXPECT_EQ(painter_.DrawViewing(target_, Entry(50, 3), 1, -1, -1), 3);
    // Another piece ends it; the wardrobe drawn again is solid.
    EXPECT_EQ(painter_.DrawViewing(target_, Entry(50, 4), 1, -1, -1), -1);
    EXPECT_EQ(painter_.DrawViewing(target_, Entry(50, 3), 1, -1, -1), -1);
    // One step into the bottom band, or out of the rectangle, draws it solid.
    for (const layout_grid::Point p : {layout_grid::Point{origin_.x + 5, origin_.y + 60 - 16},
                                       layout_grid::Point{origin_.x + 40, origin_.y + 5},
                                       layout_grid::Point{origin_.x - 1, origin_.y + 5}}) {
        painter_.Store().SeeThroughActive = false;
        avatar_ = p;
        EXPECT_EQ(painter_.DrawViewing(target_, Entry(50, 5), 1, -1, -1), -1) << p.x << "," << p.y;
    }
}

TEST_F(LayoutSeeThroughTest, AFloorCoveringIsNeverSeeThrough) {
    avatar_ = {origin_.x + 5, origin_.y + 5};
    EXPECT_EQ(painter_.DrawViewing(target_, Entry(60, 7), 0, -1, -1), -1);
    EXPECT_EQ(PiecePixels(), 40 * 60);
    // Not even right after a see-through part of the same owner.
    EXPECT_EQ(painter_.DrawViewing(target_, Entry(50, 7), 1, -1, -1), 7);
    EXPECT_EQ(painter_.DrawViewing(target_, Entry(60, 7), 0, -1, -1), -1);
}

// Headquarters pieces standing within five cells in front of the last beast drawn (at equal
// or larger cells on both axes) are see-through, with the avatar nowhere near; a cell
// behind the beast or six cells on is not, nor is any while no beast was drawn.
TEST_F(LayoutSeeThroughTest, HeadquartersPiecesInFrontOfTheLastBeastAreSeeThrough) {
    painter_.BeastRule = true;
    struct Case {
        bool beastDrawn;
        int32_t beastX, beastY;  // the piece stands on cell (20, 20)
        bool seeThrough;
    } cases[] = {
        {true, 20, 20, true}, {true, 15, 15, true},  {true, 15, 20, true},  {true, 20, 15, true},
        {true, 14, 20, false}, {true, 20, 14, false}, {true, 21, 20, false}, {true, 20, 21, false},
        {false, 18, 18, false},
    };
    for (const Case& c : cases) {
        painter_.Store().SeeThroughActive = false;
        painter_.Store().BeastDrawn = c.beastDrawn;
        painter_.Store().BeastCellX = c.beastX;
        painter_.Store().BeastCellY = c.beastY;
        target_.SetSize(800, 600);
        EXPECT_EQ(painter_.DrawViewing(target_, Entry(50, 9), 1, -1, -1), c.seeThrough ? 9 : -1)
            << c.beastX << "," << c.beastY;
        EXPECT_EQ(PiecePixels(), c.seeThrough ? 40 * 60 / 2 : 40 * 60);
    }
    // Without the headquarters' rule a house piece beside a beast cell stays solid.
    painter_.BeastRule = false;
    painter_.Store().SeeThroughActive = false;
    painter_.Store().BeastDrawn = true;
    painter_.Store().BeastCellX = painter_.Store().BeastCellY = 20;
    EXPECT_EQ(painter_.DrawViewing(target_, Entry(50, 9), 1, -1, -1), -1);
}

TEST_F(LayoutSeeThroughTest, EditingTintsAndDropsCodesAbove19) {
    EXPECT_FALSE(painter_.DrawTinted(target_, Entry(50, 1), 1, 20));
    EXPECT_EQ(PiecePixels(), 0);
    EXPECT_TRUE(painter_.DrawTinted(target_, Entry(50, 1), 1, 0));
    EXPECT_EQ(PiecePixels(), 40 * 60);
}

TEST(LayoutPainterTest, WithoutItsRulesAPainterHasNoFineOffsetNorOwnerElement) {
    ResetNotBuiltLog();
    test::LogLines log;
    TUVO_KDraw engine;
    LayoutPainter painter(engine, nullptr);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(painter.FineOffset(50), (layout_grid::Point{0, 0}));
        EXPECT_EQ(painter.OwnerElement(3), nullptr);
    }
    // The engines' painters hover their modules; a plain one hovers nothing, and says
    // nothing of it.
    EXPECT_EQ(log.Count("not built: housing: element of a hovered piece's owner"), 0);
}

// Of the headquarters pieces only the guardian beasts' structures are hover targets (their
// label is the beast's name); the house's modules follow the shown flags of its slot.
TEST(LayoutPainterTest, HeadquartersHoverOnlyBeastStructures) {
    TRud_KDraw hq;
    hq.SetCurrentMap(9606);
    PieceSet& slot = hq.Slot(hq.CurrentSlot());
    const int16_t kinds[] = {93, 160, 100, 42, 0};
    for (size_t i = 0; i < std::size(kinds); ++i) slot.Records[i].Kind = kinds[i];
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(hq.ShownModule(static_cast<int32_t>(i)) != nullptr, i < 2) << kinds[i];
    EXPECT_EQ(hq.ShownModule(-1), nullptr);
    EXPECT_EQ(hq.ShownModule(1500), nullptr);
    ASSERT_NE(hq.ShownModule(1), nullptr);
    EXPECT_EQ(hq.ModuleOf(hq.ShownModule(1))->Index, 1);
}

}  // namespace
}  // namespace qc
