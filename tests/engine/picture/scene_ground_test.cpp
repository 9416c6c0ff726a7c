/*
 * Draws parts of JPEG backgrounds onto an 800 x 600 picture and checks both the pixels and the
 * number of 64-pixel tiles cut for them. The fixture packs generated scenes into archives under a
 * temporary data root and only then builds the ground handle. The usual path is to load a
 * background by name, draw it at a camera position and compare screen pixels with those of the
 * same JPEG decoded whole, shifted by the camera. CutCount grows over the handle's life, so the
 * expected counts are running totals.
 */
#include "engine/picture/scene_ground.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/archive/data_root.h"
#include "base/diag.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

// Must not be 0, because 0 is what a black tile leaves: the two values tell "not drawn" from
// "drawn black".
constexpr uint16_t kUntouched = 0x1234;

// A decoded picture to compare tiles with.
std::unique_ptr<Tqo_PlainPic> Decode(const std::string& jpeg) {
    TIJL_JpgToBmp dec;
    dec.OpenBytes(jpeg);
    EXPECT_TRUE(dec.Ready());
    std::vector<uint8_t> bgr(static_cast<std::size_t>(TIJL_JpgToBmp::RowBytes(dec.Width(), 3)) * dec.Height());
    EXPECT_TRUE(dec.DecodeRect(bgr.data(), bgr.size(), TRect{0, 0, dec.Width(), dec.Height()}));
    auto pic = std::make_unique<Tqo_PlainPic>();
    pic->SetSize(dec.Width(), dec.Height());
    pic->LoadFromBgr24(bgr.data(), bgr.size());
    return pic;
}

class SceneGround : public ::testing::Test {
protected:
    SceneGround() : oldData_(DataRoot()), oldClient_(ClientRoot()) {
        SetDataRoots(dir_.path(), dir_.path());
        big_ = test::MakeJpegBgr(1600, 1200, test::TestSceneBgr(1600, 1200));
        auto other = test::TestSceneBgr(1600, 1200);
        for (auto& b : other) b = static_cast<uint8_t>(255 - b);
        other_ = test::MakeJpegBgr(1600, 1200, other);
        small_ = test::MakeJpegBgr(700, 500, test::TestSceneBgr(700, 500));
        std::filesystem::create_directories(dir_.path() / "Pic");
        EXPECT_TRUE(test::WriteArchive(dir_.path() / "Pic" / "SceneBG.mrg",
                                       {{"big", big_}, {"small", small_}, {"bad", "not a jpeg"}}));
        // The higher-numbered archive wins for a name that both hold.
        EXPECT_TRUE(test::WriteArchive(dir_.path() / "Pic" / "SceneBG3.mrg", {{"other", other_}}));
        target_.SetSize(800, 600);
        Clear();
        // Built after both archives are written and the roots are set; GreyPictures rebuilds it
        // once it has added an archive of its own.
        ground_ = std::make_unique<TGroundHandle>();
    }
    ~SceneGround() override {
        // The handle goes while the roots still point at dir_; dir_ itself goes later, with the
        // other members.
        ground_.reset();
        SetDataRoots(oldData_, oldClient_);
    }
    void Clear() {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) target_.Pixels()[y * 800 + x] = kUntouched;
    }
    uint16_t At(int x, int y) const { return target_.PixelAt(x, y); }

    test::TempDir dir_;
    std::string oldData_, oldClient_;
    std::string big_, other_, small_;
    Tqo_PlainPic target_;
    std::unique_ptr<TGroundHandle> ground_;
};

TEST_F(SceneGround, DrawsNothingBeforeALoad) {
    ground_->Draw(0, 0, target_);
    EXPECT_EQ(ground_->CutCount(), 0);
    EXPECT_EQ(At(100, 100), kUntouched);
}

TEST_F(SceneGround, CutsOnlyTheTilesThatComeIntoView) {
    ground_->LoadBackground("big");
    EXPECT_EQ(ground_->PictureColumns(), 25);
    // 1600 / 64 is exactly 25 columns, while 1200 / 64 = 18.75 rounds up to 19 rows.
    EXPECT_EQ(ground_->PictureRows(), 19);
    ground_->Draw(0, 0, target_);
    // Columns 0 to 13 by rows 0 to 9. The screen shows only 12.5 columns, but a camera 63 pixels
    // into a tile reaches x = 63 + 799 = 862, which lies in column 13.
    EXPECT_EQ(ground_->CutCount(), 140);
    const auto ref = Decode(big_);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {63, 64}, {400, 300}, {799, 599}, {640, 100}}) {
        EXPECT_EQ(At(x, y), ref->PixelAt(x, y)) << x << "," << y;
    }
    ground_->Draw(63, 63, target_);
    EXPECT_EQ(ground_->CutCount(), 140);
    EXPECT_EQ(At(0, 0), ref->PixelAt(63, 63));
    // The first tile column becomes 64 / 64 = 1, so the view needs columns 1 to 14 and ten tiles
    // are new.
    ground_->Draw(64, 0, target_);
    EXPECT_EQ(ground_->CutCount(), 150);  // only column 14
    EXPECT_EQ(At(799, 10), ref->PixelAt(863, 10));
    ground_->Draw(0, 0, target_);
    EXPECT_EQ(ground_->CutCount(), 150);  // column 0 was kept in the margin
    EXPECT_EQ(At(5, 5), ref->PixelAt(5, 5));
    ground_->Draw(1000, 700, target_);
    EXPECT_EQ(At(300, 200), ref->PixelAt(1300, 900));
}

TEST_F(SceneGround, NewBackgroundRecutsEverything) {
    ground_->LoadBackground("big");
    ground_->Draw(0, 0, target_);
    ground_->LoadBackground("other");
    ground_->Draw(0, 0, target_);
    // 140 for each picture: a load drops the kept tiles even though the camera has not moved.
    EXPECT_EQ(ground_->CutCount(), 280);
    const auto ref = Decode(other_);
    EXPECT_EQ(At(400, 300), ref->PixelAt(400, 300));
    // A name that no archive holds changes nothing.
    ground_->LoadBackground("nothing");
    ground_->Draw(0, 0, target_);
    EXPECT_EQ(ground_->CutCount(), 280);
}

TEST_F(SceneGround, SmallPictureFillsTheScreenWithBlack) {
    ground_->LoadBackground("small");
    EXPECT_EQ(ground_->PictureColumns(), 11);
    EXPECT_EQ(ground_->PictureRows(), 8);
    ground_->Draw(0, 0, target_);
    // Columns stop at the picture's 11, but rows do not stop at its 8: the view's ten rows are
    // cut, the last two wholly black.
    EXPECT_EQ(ground_->CutCount(), 11 * 10);
    const auto ref = Decode(small_);
    EXPECT_EQ(At(10, 10), ref->PixelAt(10, 10));
    EXPECT_EQ(At(699, 499), ref->PixelAt(699, 499));
    EXPECT_EQ(At(700, 10), 0);         // column 10 beyond the picture's edge: black
    EXPECT_EQ(At(10, 550), 0);         // row 8 exists but lies beyond the picture
    EXPECT_EQ(At(703, 10), 0);
    EXPECT_EQ(At(704, 10), kUntouched);  // column 11 does not exist: not drawn
}

TEST_F(SceneGround, NegativeCameraTruncatesTowardsZero) {
    ground_->LoadBackground("big");
    ground_->Draw(-10, 0, target_);
    // -10 / 64 is 0 in integer division, where rounding down would give -1. The picture's left
    // edge lands at screen x = 10.
    EXPECT_EQ(ground_->TileX(), 0);
    const auto ref = Decode(big_);
    EXPECT_EQ(At(10, 5), ref->PixelAt(0, 5));
    EXPECT_EQ(At(5, 5), kUntouched);
    Clear();
    ground_->Draw(-200, -200, target_);  // tiles left of or above the picture: never cut
    EXPECT_EQ(At(100, 100), kUntouched);
    EXPECT_EQ(At(200 + 5, 200 + 5), ref->PixelAt(5, 5));
}

TEST_F(SceneGround, FailedOpenLeavesNoStaleTiles) {
    ground_->LoadBackground("big");
    ground_->Draw(0, 0, target_);
    EXPECT_NE(At(400, 300), 0);
    ground_->LoadBackground("bad");
    EXPECT_EQ(ground_->PictureColumns(), 25);  // the previous size stays
    // With the screen reset, a 0 below means that a black tile was drawn there, neither skipped
    // nor kept from the old picture.
    Clear();
    ground_->Draw(0, 0, target_);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {400, 300}, {799, 599}}) {
        EXPECT_EQ(At(x, y), 0) << x << "," << y;
    }
}

TEST(SceneGroundArchives, MissingFolderLeavesTheArchivesOut) {
    test::TempDir dir;
    const std::string oldData = DataRoot(), oldClient = ClientRoot();
    SetDataRoots(dir.path(), dir.path());
    {
        // Declared outside the assertion so that the handle outlives it, and inside the block so
        // that it is gone before the roots are restored.
        std::unique_ptr<TGroundHandle> g;
        ScopedLogSink quiet([](LogLevel, std::string_view) {});
        ASSERT_NO_THROW(g = std::make_unique<TGroundHandle>());
        g->LoadBackground("big");
        Tqo_PlainPic target;
        target.SetSize(64, 64);
        g->Draw(0, 0, target);
        EXPECT_EQ(g->CutCount(), 0);
    }
    SetDataRoots(oldData, oldClient);
}

TEST_F(SceneGround, GreyPictures) {
    std::vector<uint8_t> grey(128 * 128);
    // A ramp along each row, the same in all rows: column 100 holds 200.
    for (std::size_t k = 0; k < grey.size(); ++k) grey[k] = static_cast<uint8_t>(k % 128 * 2);
    const std::string jpeg = test::MakeJpegGrey(128, 128, grey);
    ground_.reset();
    ASSERT_TRUE(test::WriteArchive(dir_.path() / "Pic" / "SceneBG14.mrg", {{"grey", jpeg}}));
    ground_ = std::make_unique<TGroundHandle>();
    ground_->LoadBackground("grey");
    ground_->Draw(0, 0, target_);
    // A grey pixel has equal red, green and blue (RGB565: 5, 6, 5 bits).
    const uint16_t p = At(100, 70);
    EXPECT_NE(p, 0);
    // Green has one bit more, so that bit is shifted away: a grey of 200 gives 25, 50, 25, and 50
    // >> 1 = 25.
    EXPECT_EQ(p >> 11, (p >> 5 & 0x3F) >> 1);
    EXPECT_EQ(p & 0x1F, p >> 11);
}

}  // namespace
}  // namespace qc
