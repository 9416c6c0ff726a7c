// A move animation that an item starts on a character of the map is drawn by the
// martial-arts catalogue, which the composition root links to the world, into the picture
// the map draws into.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "kungfu/vy_kfmanager.h"
#include "support/archive_writer.h"
#include "support/kf_table_writer.h"
#include "support/picture_writer.h"
#include "support/scripted_cache_pictures.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "world/qo_man.h"

namespace qc::test {
namespace {

int32_t LitPixels(const Tqo_PlainPic& pic) {
    int32_t n = 0;
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) n += pic.PixelAt(x, y) != 0;
    return n;
}

TEST(MapMoveAnimationTest, AnItemsMoveIsDrawnAtTheCharacterIntoTheMapsPicture) {
    TestClient client;
    TempDir dir;
    ScopedGlobal<std::string> root{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "dat");
    std::filesystem::create_directories(dir.path() / "pic");
    const KkfPageSpec page{{KkfPictureSpec{0, 0, 0, "5", 0, 0, 0, 0, 10, 10}}, 0};
    ASSERT_TRUE(WriteArchive(dir.path() / "dat" / "KKF.dat", {{"900001", BuildKkfEntry(2, 0, {page, page, page})}}));
    std::string width(16, '\0');
    width[0] = 10;
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "KongFu.mrg", {{"5", width}}));

    TVy_KFManager kf;
    kf.OpenArchives(false, [](const ByteString&) {});
    ScriptedCachePictures cache;
    cache.SetBudget(1 << 20);
    cache.Load = [](Tqo_Mem8bit& pic, const CachePictureRef&) {
        std::vector<uint8_t> idx(100, 1);
        const std::string e = RlePictureEntry(10, 10, {0, 0x1234}, PackRleRows(10, 10, idx));
        pic.LoadFromBytes(reinterpret_cast<const uint8_t*>(e.data()), e.size());
    };
    Tqo_PlainPic work, map;
    work.SetSize(800, 600);
    map.SetSize(800, 600);
    ScopedGlobal<TVy_KFManager*> kfScope{KFManager(), &kf};
    ScopedGlobal<Tqo_CachePictures*> cacheScope{CachePictures(), &cache};
    ScopedGlobal<Tqo_PlainPic*> workScope{WorkPic(), &work};

    SetTickNow(1000);
    Tqo_Man m;
    m.Id = 20;
    m.PlaceAt(300, 400, 4);
    m.StartItemMoveAnimation(40304);  // move 900001, 5 left and 40 up of the foot point
    m.Draw(100, 50, map);
    EXPECT_GT(LitPixels(map), 0);
    EXPECT_EQ(LitPixels(work), 0);
    // The picture lies around the point (195, 310).
    EXPECT_EQ(map.PixelAt(195, 310), 0x1234);
    EXPECT_EQ(map.PixelAt(195 + 20, 310), 0);
}

}  // namespace
}  // namespace qc::test
