// The screenshot side record: its 37-byte entries as a holder of keys.ini reads them, the
// view's 250-entry cap, the scene modes without content, and the side file written beside
// the picture through the screenshot key's writer.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "engine/util/keys.h"
#include "engine/util/text_utils.h"
#include "features/growth/uvo_phcamera.h"
#include "platform/files.h"
#include "platform/socket.h"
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
    MakeMan(9, 3001, 1010, 800).CartRideId = 101;  // a coach passenger, out of the nearby lists
    sceneCtrl.MapOriginX = 5;
    sceneCtrl.MapOriginY = -2;
    Build(1);
    ASSERT_EQ(record.size(), 9472u);
    EXPECT_EQ(Entry(0).B, 1);
    EXPECT_EQ(Entry(0).Text, "2026-12-17 16:00:00");
    EXPECT_EQ(Entry(2).Text, LocalIpAddress());
    EXPECT_EQ(Entry(3).A, 3001);
    EXPECT_EQ(Entry(3).B, 1000 + 5) << "the place as the control bar shows it";
    EXPECT_EQ(Entry(3).C, 800 - 2);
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

// A battle shot: the combatants present and standing, the own one in entry 4.
class BattleSideRecordTest : public BattleFixture {
protected:
    BattleSideRecordTest() { scene_.SceneMode = 2; }
    static void Put(Human& h, int32_t id, uint8_t column, uint8_t row, const char* name, uint8_t fallen = 0) {
        h.Present = 1;
        h.CharId = id;
        h.CellX = column;
        h.CellY = row;
        h.Name = name;
        h.Fallen = fallen;
    }
    SideRecordEntry Build() {
        UVO_PhCamera cam(masks_, 0x2468ACE0);
        record_ = cam.BuildRecord(2, "t");
        return UnmaskSideEntry(record_, 4, masks_);
    }
    SideRecordMasks masks_ = SideRecordMasks::FromKeys(Keys());
    ByteString record_;
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope_{SceneCtrl(), &scene_};
};

TEST_F(BattleSideRecordTest, TheCombatantsInViewWithTheirCellsAndTheOwnOneInEntryFour) {
    TJq_Fight& f = Enter();
    Put(f.S1(0), 77, 1, 2, "Foe1");
    Put(f.S1(1), kOwnId, 3, 4, "Me");
    Put(f.S1(2), 78, 5, 6, "Down", 1);  // fallen
    f.S1(3).CharId = 79;                // not present
    Put(f.S2(0), 80, 9, 10, "Foe2");
    f.Side1Count = 4;
    f.Side2Count = 1;
    const SideRecordEntry own = Build();
    EXPECT_EQ(own.A, kOwnId);
    EXPECT_EQ(own.B, 3);
    EXPECT_EQ(own.C, 4);
    EXPECT_EQ(own.Text, "Me");
    const SideRecordEntry first = UnmaskSideEntry(record_, 5, masks_);
    const SideRecordEntry second = UnmaskSideEntry(record_, 6, masks_);
    EXPECT_EQ((std::vector<int32_t>{first.A, first.B, first.C, second.A, second.B, second.C}),
              (std::vector<int32_t>{77, 1, 2, 80, 9, 10}));
    EXPECT_EQ(second.Text, "Foe2");
    EXPECT_EQ(record_.find_first_not_of('\0', 7 * 37), ByteString::npos);

    // More combatants than the record holds: it is full at entry 255, the rest left out.
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) Put(f.S1(i), 1000 + i, 0, 0, "x");
    for (int32_t i = 0; i < 10; ++i) Put(f.S2(i), 2000 + i, 0, 0, "y");
    f.Side1Count = TJq_Fight::kSideSlots;
    f.Side2Count = 10;
    Build();
    ASSERT_EQ(record_.size(), 9472u);
    EXPECT_EQ(UnmaskSideEntry(record_, 255, masks_).A, 2000);
}

// Cutting the whole path at its first dot would put the side record of a shot in a dotted
// folder outside that folder, every such shot onto one file: only the extension changes.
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
