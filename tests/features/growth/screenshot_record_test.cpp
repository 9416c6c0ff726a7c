// The screenshot side record: its 37-byte entries as a holder of keys.ini reads them, the
// view's 250-entry cap, the scene modes without content, and the side file written beside
// the picture through the screenshot key's writer.
#include <gtest/gtest.h>

#include "engine/util/keys.h"
#include "features/growth/uvo_phcamera.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "ui/key_routing.h"
#include "world/qo_playermanager.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

class SideRecordTest : public WorldTest {
protected:
    SideRecordTest() {
        Tqo_Man& me = MakeOwn(100, 3001, 1000, 800);
        players->AddPlayer(100);
        me.SetName("Ann");
        camera->CameraLeft = 600;
        camera->CameraTop = 500;
    }
    SideRecordEntry Entry(int32_t i) const { return UnmaskSideEntry(record, i, masks); }
    void Build(int32_t kind) {
        UVO_PhCamera cam(masks, 0x12345678);
        record = cam.BuildRecord(kind, "2026-12-17 16:00:00");
    }

    SideRecordMasks masks = SideRecordMasks::FromKeys(Keys());
    ByteString record;
    Tqo_SceneCtrl sceneCtrl;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &sceneCtrl};
};

TEST_F(SideRecordTest, NobodyElseInViewLeavesEntriesZeroToFourAndZerosElsewhere) {
    MakeMan(7, 3001, 1000 + 401, 800);  // outside the view
    MakeMan(8, 3002, 1000, 800);        // another map
    Build(1);
    ASSERT_EQ(record.size(), 9472u);
    EXPECT_EQ(Entry(0).B, 1);
    EXPECT_EQ(Entry(0).Text, "2026-12-17 16:00:00");
    EXPECT_EQ(Entry(3).A, 3001);
    EXPECT_EQ(Entry(4).A, 100);
    EXPECT_EQ(Entry(4).B, 400);
    EXPECT_EQ(Entry(4).C, 300);
    EXPECT_EQ(Entry(4).Text, "Ann");
    EXPECT_EQ(record.find_first_not_of('\0', 5 * 37), ByteString::npos);
    EXPECT_EQ(record.substr(37, 12), ByteString(12, '\0')) << "entry 1's numbers stay plain zeros";
}

TEST_F(SideRecordTest, AtMost250CharactersInViewAndNoNpcAfterThem) {
    for (int32_t i = 0; i < 300; ++i) MakeMan(1000 + i, 3001, 1000 - 400 + i, 800 + 300);
    Build(1);
    EXPECT_EQ(Entry(5).A, 1000);
    EXPECT_EQ(Entry(254).A, 1249);
    EXPECT_EQ(Entry(254).B, 1000 - 400 + 249 - 600);
    EXPECT_EQ(record.find_first_not_of('\0', 255 * 37), ByteString::npos);
}

TEST_F(SideRecordTest, SceneModesWithoutContentGiveAnEmptyRecord) {
    struct Case {
        int32_t mode, kind;
        bool empty;
    };
    const Case cases[] = {{3, 1, true}, {1, 2, true}, {1, 1, false}, {0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.kind);
        sceneCtrl.SceneMode = c.mode;
        Build(c.kind);
        EXPECT_EQ(record.empty(), c.empty);
    }
}

TEST(SideRecordPath, TheRealExtensionIsReplacedWhateverTheFolder) {
    EXPECT_EQ(SideRecordPath("shots.old/bmp10001.bmp"), std::filesystem::path("shots.old/bmp10001.psf"));
}

TEST(ScreenshotKey, ThePictureComesFirstAndTheSideRecordBesideIt) {
    TestClient client;
    TempDir dir;
    platform::Surface front(800, 600);
    const auto picture = TakeScreenshot(front, dir.path(), "2026-12-17 16:00:00", "server");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->filename(), "bmp10001.bmp");
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "bmp10001.psf"), 9472u);
}

}  // namespace
}  // namespace qc::test
