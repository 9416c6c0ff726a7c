// The move animations of a battle through the real composition root: the start-up's
// martial-art objects (the catalogue with its move archives, the picture cache with the
// budget of the memory class), a move started in a battle the server began (209) with its
// picture in the cache, and the battle's end (113) that frees every animation and empties
// the cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/globals.h"
#include "battle/jq_main.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "kungfu/qo_cachepictures.h"
#include "kungfu/vy_kfhandle.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/qo_scenectrl.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/kf_table_writer.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/ui_core.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kMoveOwnId = 9;

class BattleMoveAnimationWires : public ::testing::Test {
protected:
    BattleMoveAnimationWires() {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "dat");
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<KkfPageSpec> pages = {{{KkfPictureSpec{1, 2, 0, "5", 0, 0, 0, 0, 10, 10}}, 0},
                                          {{KkfPictureSpec{1, 2, 0, "5", 0, 0, 0, 0, 10, 10}}, 0}};
        EXPECT_TRUE(WriteArchive(dir_.path() / "dat" / "KKF.dat",
                                 {{"0", BuildKkfEntry(1, 5, pages, 20, "", "", 0, 1)},
                                  {"110705", BuildKkfEntry(1, 0, pages, 20, "", "", 0, 1)}}));
        const std::vector<uint8_t> indexes(100, 1);
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "KongFu.mrg",
                                 {{"5", RlePictureEntry(10, 10, {0, 0x1234}, PackRleRows(10, 10, indexes))}}));
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        role_.CharacterId = kMoveOwnId;
        men_.AddMan(kMoveOwnId);
        men_.OwnAvatarId = kMoveOwnId;
        client_.Context().Battle().CreateBattle();
    }
    ~BattleMoveAnimationWires() override {
        if (Jq() != nullptr && Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        client_.Context().Battle().FreeBattle();
        delete KFManager();
        delete CachePictures();
        KFManager() = nullptr;
        CachePictures() = nullptr;
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }

    TempDir dir_;
    ScopedGlobal<std::string> root_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    // The objects this test's start-up makes replace any the client holds, and go with it.
    ScopedGlobal<TVy_KFManager*> kf_{KFManager(), nullptr};
    ScopedGlobal<Tqo_CachePictures*> cache_{CachePictures(), nullptr};
    TestClient client_;
    SentCapture sent_;
    UiCoreScope ui_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
};

TEST_F(BattleMoveAnimationWires, ABattlesEndFreesItsMoveAnimationsAndEmptiesThePictureCache) {
    // Memory class 0: an 8 MiB budget.
    client_.Context().Windows().CreateMartialArtObjects(0);
    ASSERT_NE(KFManager(), nullptr);
    ASSERT_NE(CachePictures(), nullptr);
    EXPECT_EQ(CachePictures()->Budget, 8 * 1048576);

    Send(209, U16(7) + I32(1000) + B({0, 0, 0, 4, 0, 0}) + I32(0) + I32(0) + U16(0) + U16(0));
    ASSERT_NE(Jq()->Fight(), nullptr);
    // Move 110805 of fighter 3 plays the entry "110705" (path kind 0: effect code 4); a move
    // no archive holds plays entry 0 of the first archive.
    int32_t code = -1;
    EXPECT_EQ(KFManager()->StartMoveAnimation(110805, code, 3, 0), 0);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(KFManager()->StartMoveAnimation(120101, code, 3, 0), 1);
    EXPECT_EQ(code, 3);
    TVy_KFHandle* h = KFManager()->Animations.Handle(0);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->Pictures.size(), 1u);
    ASSERT_NE(CachePictures()->GetPicture(h->Pictures[0]), nullptr);
    EXPECT_EQ(CachePictures()->UsedSlots(), 1);
    EXPECT_EQ(CachePictures()->BytesInUse, 200);

    Send(113, I32(kMoveOwnId) + U16(1000) + U16(10) + U16(10) + B(4));
    ASSERT_EQ(Jq()->Fight(), nullptr);
    EXPECT_EQ(KFManager()->Animations.Count, 0);
    EXPECT_EQ(KFManager()->Animations.NextLength, 1);
    EXPECT_EQ(KFManager()->Animations.Handle(0), nullptr);
    EXPECT_EQ(KFManager()->Animations.Slot(0).MoveId, -1);
    EXPECT_EQ(CachePictures()->UsedSlots(), 0);
    EXPECT_EQ(CachePictures()->BytesInUse, 0);
    EXPECT_EQ(CachePictures()->Budget, 8 * 1048576);
}

}  // namespace
}  // namespace qc::test
