// Catch the falling men and the fire toad: success by the count caught, the misses each
// variant allows, the load limit, the clicks and keys that move the target, a game
// master's column, the first release and the checked count sent by variants 1 and 4;
// the toad field's fire test, the bats against a squatting figure and the fixed outcome.
#include <gtest/gtest.h>

#include <memory>

#include "arcade_fixture.h"
#include "base/random.h"
#include "games/arcade/arcade_tables.h"
#include "games/arcade/vy_catchman.h"
#include "games/arcade/vy_firetoad.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "scene/weather.h"
#include "support/peer_process.h"
#include "support/sent_capture.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

struct CatchToadTest : ArcadeGameTest {
    CatchToadTest() : ArcadeGameTest(600000) { clock.SetMs(7000000); }
    void Frame(uint32_t ms) {
        Advance(ms);
        clock.AdvanceMs(ms);
        if (catcher) catcher->Step(nullptr);
        if (toad) toad->Step(nullptr);
    }
    platform::ManualClock clock;
    platform::ScopedClock scoped_{clock};
    std::unique_ptr<TVy_CatchManHandle> catcher;
    std::unique_ptr<TVy_FireToadHandle> toad;
};

TEST_F(CatchToadTest, TwentyEightCaughtSucceedAndEachVariantEndsAtItsMisses) {
    catcher = std::make_unique<TVy_CatchManHandle>(0);
    for (const auto& [caught, text] : {std::pair{28, "闯关成功"}, std::pair{27, "闯关失败"}}) {
        catcher->caught = caught;
        EXPECT_EQ(catcher->ClosingText(), text);
    }
    EXPECT_EQ(catcher->CounterText(), "已死 0 个");
    for (const auto& [variant, misses] : {std::pair{0, 3}, std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 3}, std::pair{4, 3}}) {
        catcher = std::make_unique<TVy_CatchManHandle>(static_cast<uint8_t>(variant));
        EXPECT_EQ(catcher->missesAllowed, misses);
        if (variant != 0) {
            EXPECT_EQ(catcher->CounterText(), "漏接 0 个");
        }
        catcher->missed = misses - 1;
        Frame(1);
        EXPECT_FALSE(catcher->finished);
        catcher->missed = misses;
        Frame(1);
        EXPECT_TRUE(catcher->finished) << variant;
    }
    SceneWeather().reset();
}

TEST_F(CatchToadTest, TheFirstReleaseComesTwoSecondsInAndAGameMasterGetsColumnFive) {
    ScopedRandom seeded(14);
    catcher = std::make_unique<TVy_CatchManHandle>(0);
    Frame(1);
    Frame(1999);
    EXPECT_EQ(catcher->released, 0);
    Frame(1);
    EXPECT_EQ(catcher->released, 1);
    EXPECT_EQ(catcher->figures[0].x, catcher->figures[0].column * 100);
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> own{OwnRole(), &role};
    role.GameMasterByte = 1;
    Frame(2000);
    EXPECT_EQ(catcher->figures[1].x, 500);
}

TEST_F(CatchToadTest, OnlyTheGroundStripAndTheArrowsMoveTheTarget) {
    catcher = std::make_unique<TVy_CatchManHandle>(2);
    const int32_t start = catcher->targetX;
    catcher->MouseDown(0, 0, 400, 349);
    catcher->MouseDown(0, 0, 79, 400);
    catcher->MouseDown(0, 0, 720, 400);
    EXPECT_EQ(catcher->targetX, start);
    catcher->MouseDown(0, 0, 400, 350);
    EXPECT_EQ(catcher->targetX, 400);
    uint16_t right = 39;
    for (int i = 0; i < 10; ++i) catcher->KeyDown(right, 0);
    EXPECT_EQ(catcher->targetX, 720 - catcher->catcherW / 2);
}

TEST_F(CatchToadTest, VariantOneStopsAtTheLoadLimitAndSendsTheCheckedCount) {
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commute{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> own{OwnRole(), &role};
    role.Attr30 = 10;  // a limit of 50
    role.Attr50 = 47;
    // The own id and map go into the count's check byte.
    struct OnMapSeven : RoleAvatarLink {
        int32_t MapId() override { return 7; }
    } onMap;
    role.CharacterId = 4321;
    role.SetAvatarLink(&onMap);
    ASSERT_EQ(role.GetWeightLimit(), 50);
    catcher = std::make_unique<TVy_CatchManHandle>(1);
    catcher->catcherW = 40, catcher->catcherH = 60;  // the demo-less run has no pictures
    ASSERT_TRUE(SceneWeather());  // variant 1 snows
    // Figures dropped right onto the catcher.
    for (int i = 0; i < 3; ++i) {
        TCatchFigure& f = catcher->figures[static_cast<size_t>(catcher->released++)];
        f = TCatchFigure{};
        f.x = catcher->catcherX;
        f.y = catcher->catcherY - catcher->fallH;
        Frame(1);
    }
    EXPECT_EQ(catcher->caught, 3);
    EXPECT_TRUE(catcher->finished);
    EXPECT_EQ(catcher->ClosingText(), "共接到3个");
    // The closing pause releases nothing more, so the count sent stays the one shown.
    Frame(2000);
    EXPECT_EQ(catcher->released, 3);
    capture.Clear();
    Frame(1001);
    const auto sent = capture.Drain();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 2), ByteString("\x98\xa3", 2));
    EXPECT_EQ(sent[0].size(), 5u);
    // The test peer reads the count back and finds the check byte it computes itself.
    std::string hex;
    for (unsigned char c : sent[0].substr(1)) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    const std::string note = RunPeerTool("arcade_records.py", "catch 4321 7 " + hex);
    EXPECT_NE(note.find("\"catch_count_ok\""), std::string::npos) << note;
    EXPECT_NE(note.find("\"count\": 3,"), std::string::npos) << note;
    const std::string otherMap = RunPeerTool("arcade_records.py", "catch 4321 8 " + hex);
    EXPECT_NE(otherMap.find("\"catch_count_bad\""), std::string::npos) << otherMap;
    role.SetAvatarLink(nullptr);
    SceneWeather().reset();
}

TEST_F(CatchToadTest, TheToadFieldHasOneConnectedPathFromTheStartToTheToad) {
    int32_t path = 0;
    for (int32_t r = 1; r <= kFireRows; ++r)
        for (int32_t c = 1; c <= kFireColumns; ++c) path += FireCell(c, r) ? 0 : 1;
    EXPECT_EQ(path, 1171);
    EXPECT_FALSE(FireCell(9, 47));  // the start foot (164, 475)
    for (int32_t c : {58, 59})
        for (int32_t r : {37, 38}) EXPECT_FALSE(FireCell(c, r));
    EXPECT_FALSE(FireCell(0, 5));   // off the grid is no fire
    // The outer pixel ring of a fire cell is not fire: cell (1, 1) covers (80, 10)-(90, 20).
    const struct {
        int32_t x, y;
        bool fire;
    } feet[] = {{80, 15, false}, {81, 15, true}, {88, 15, true}, {89, 15, false}, {85, 10, false}, {85, 11, true},
                {85, 18, true}, {85, 19, false}, {164, 475, false}, {75, 15, false}, {85, 495, false}};
    for (const auto& f : feet) EXPECT_EQ(TVy_FireToadHandle::FootOnFire(f.x, f.y), f.fire) << f.x << "," << f.y;
}

TEST_F(CatchToadTest, ThreeFireFramesFailASquatSurvivesABatAndTheOutcomeStays) {
    toad = std::make_unique<TVy_FireToadHandle>();
    for (TToadBat& b : toad->bats) b.x = 700, b.y = 30, b.directionStamp = now;
    EXPECT_EQ(TVy_FireToadHandle::remainingSeconds, 120);
    // Three frames on fire, far apart, fail.
    for (int i = 0; i < 3; ++i) {
        toad->x = 81 - 19, toad->y = 15 - 35;
        Frame(1);
        toad->x = 145, toad->y = 440;
        for (int k = 0; k < 5; ++k) Frame(1);
    }
    EXPECT_EQ(toad->state, 2);
    EXPECT_FALSE(toad->success);
    // The toad reached in the closing pause does not turn it into a success.
    toad->x = 655 - 19, toad->y = 375 - 35;
    Frame(100);
    EXPECT_FALSE(toad->success);
    Frame(3000);
    EXPECT_EQ(SmallGameResult(), 0);

    toad = std::make_unique<TVy_FireToadHandle>();
    for (TToadBat& b : toad->bats) b.directionStamp = now;
    toad->bats[0].direction = 1;  // flies right, over the figure
    toad->bats[0].x = toad->x + 8 - 4 - 45 + 1;
    toad->bats[0].y = toad->y + 3 - 4;
    toad->bats[1].x = 700, toad->bats[1].y = 30;
    toad->posture = 1;
    for (int i = 0; i < 10; ++i) Frame(1);
    EXPECT_EQ(toad->state, 0);  // squatting: it passes over him
    toad->posture = 0;
    toad->bats[0].x = toad->x;
    Frame(1);
    EXPECT_EQ(toad->state, 2);
    EXPECT_EQ(toad->posture, 2);
}

TEST_F(CatchToadTest, TheFigureWalksOffTheGridAndTheSecondsStopWhenDecided) {
    toad = std::make_unique<TVy_FireToadHandle>();
    for (TToadBat& b : toad->bats) b.x = 700, b.y = 30, b.directionStamp = now;
    uint16_t left = 37;
    toad->KeyDown(left, 0);
    toad->x = 40, toad->y = 440;  // the foot at x 59, left of the grid
    for (int i = 0; i < 10; ++i) Frame(1);
    EXPECT_EQ(toad->state, 1);
    EXPECT_EQ(toad->x, 20);
    clock.AdvanceMs(30000);
    Frame(1);
    EXPECT_EQ(TVy_FireToadHandle::remainingSeconds, 90);
    clock.AdvanceMs(89000);
    Frame(1);
    EXPECT_EQ(TVy_FireToadHandle::remainingSeconds, 1);
    clock.AdvanceMs(1000);
    Frame(1);
    EXPECT_EQ(toad->state, 2);
    EXPECT_FALSE(toad->success);
    clock.AdvanceMs(1000);
    Frame(1);
    EXPECT_EQ(TVy_FireToadHandle::remainingSeconds, 1);  // stops once decided
}

}  // namespace
}  // namespace qc::test
