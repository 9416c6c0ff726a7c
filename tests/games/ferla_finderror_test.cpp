// Spot the difference: the first click only starts, five levels of 3-11 differences on
// distinct pictures, what a miss costs where, the fifth miss and the 99 seconds, the
// hint's three blinks and one click finding two overlapping patches.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "arcade_fixture.h"
#include "base/random.h"
#include "engine/picture/plain_pic.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "games/arcade/arcade_tables.h"
#include "games/arcade/ferla_finderror.h"
#include "scene/qo_scenectrl.h"

namespace qc::test {
namespace {

struct FindErrorTest : ArcadeGameTest {
    FindErrorTest() : ArcadeGameTest(100000) {
        game = std::make_unique<TFerla_FindError>();
        game->Run(0, 0);  // level one loads under the instructions
        Sizes();
    }
    // The demo-less run has no pictures: give the level picture, the token and the
    // patches their sizes.
    void Sizes() {
        game->levelW = 300, game->levelH = 400, game->tokenW = 30, game->tokenH = 30;
        for (TFindErrorSlot& s : game->slots) s.patchW = s.patchH = 10;
    }
    void Click(int32_t x, int32_t y) { game->MouseDown(0, 0, x, y); }
    // A click on slot i's patch.
    void ClickSlot(int32_t i) {
        const SpotCorner& c = DifferenceSpot(game->pictureIndex + 1, game->slots[static_cast<size_t>(i)].spot);
        Click(c.x + 74 + 1, c.y + 4 + 1);
    }
    std::unique_ptr<TFerla_FindError> game;
};

TEST_F(FindErrorTest, FiveLevelsOfThreeToElevenOnDistinctPicturesWin) {
    ScopedRandom seeded(32);
    game = std::make_unique<TFerla_FindError>();
    game->Run(0, 0);
    Sizes();
    ClickSlot(0);  // only starts
    EXPECT_EQ(game->state, 1);
    EXPECT_EQ(game->remaining, 2);
    std::set<int32_t> pictures;
    int32_t total = 0;
    for (int level = 0; level < 5; ++level) {
        game->Run(0, 0);
        Sizes();
        EXPECT_EQ(game->slotsMax + 1, 3 + 2 * level);
        pictures.insert(game->pictureIndex);
        for (int32_t i = 0; i <= game->slotsMax; ++i) {
            if (!game->slots[static_cast<size_t>(i)].toFind) continue;
            ClickSlot(i);
        }
        total += game->slotsMax + 1;
        EXPECT_EQ(game->remaining, -1);
    }
    EXPECT_EQ(total, 35);
    EXPECT_EQ(pictures.size(), 5u);
    EXPECT_EQ(game->state, 3);
    EXPECT_EQ(game->chances, 4);
    game->Step(nullptr);
    EXPECT_EQ(SmallGameResult(), 1);
    EXPECT_TRUE(game->decided);
}

TEST_F(FindErrorTest, OnlyAMissOnTheRightCopyCostsAndTheFifthLoses) {
    Click(0, 0);
    Click(200, 200);  // the left copy
    Click(700, 590);  // beside the pictures
    EXPECT_EQ(game->chances, 4);
    // A right-copy point away from every patch: the slots' patches are moved off it.
    for (TFindErrorSlot& s : game->slots) s.patchW = s.patchH = 0;
    for (int miss = 1; miss <= 5; ++miss) {
        Click(420, 60);
        EXPECT_EQ(game->chances, 4 - miss);
        EXPECT_EQ(game->lastMiss, miss - 1);
    }
    EXPECT_EQ(game->state, 2);
    game->Step(nullptr);
    EXPECT_EQ(SmallGameResult(), 0);
    Click(420, 60);  // ignored once decided
    EXPECT_EQ(game->chances, -1);
}

TEST_F(FindErrorTest, NinetyNineSecondsLoseAndTheBoardReadsZero) {
    Click(0, 0);
    Advance(98999);
    game->Step(nullptr);
    EXPECT_EQ(game->secondsLeft, 1);
    Advance(1);
    game->Step(nullptr);
    EXPECT_EQ(game->state, 4);
    EXPECT_EQ(game->secondsLeft, 0);
    EXPECT_EQ(SmallGameResult(), 0);
}

TEST_F(FindErrorTest, HintsSpendTokensAndOneClickCanFindTwoPatches) {
    Click(0, 0);
    for (int hint = 0; hint < 3; ++hint) Click(90, 320);
    EXPECT_EQ(game->tokens, -1);
    EXPECT_EQ(game->hintTime, now);
    Click(90, 320);  // no token left: nothing
    EXPECT_EQ(game->tokens, -1);
    EXPECT_EQ(game->remaining, 2);  // a hint finds nothing
    // Two patches over one point.
    game->slots[1].spot = game->slots[0].spot;
    ClickSlot(0);
    EXPECT_EQ(game->remaining, 0);
}

// A miss on the right copy shows a cross centred on the click that blinks three times over
// 26 frames and then stays hidden; the lost banner stays 3,000 ms before the end is asked.
TEST_F(FindErrorTest, AMissedClickBlinksItsCrossThreeTimesAndTheBannerStaysThreeSeconds) {
    constexpr uint16_t kLevelColour = 0x7BEF, kCrossColour = 0xF800;
    auto solid = [](int32_t w, int32_t h, uint16_t colour) {
        return RlePictureEntry(w, h, {0, colour}, PackRleRows(w, h, std::vector<uint8_t>(size_t(w) * h, 1)));
    };
    std::vector<ArchiveEntry> entries{{"GXX", solid(6, 6, kCrossColour)}};
    for (int32_t p = 1; p <= 15; ++p) entries.push_back({"GB" + std::to_string(p), solid(280, 400, kLevelColour)});
    ASSERT_TRUE(WriteArchive(dir.path() / "pic" / "MavGame4.mrg", entries));
    game = std::make_unique<TFerla_FindError>();
    game->Run(0, 0);
    ASSERT_EQ(game->levelW, 280);
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    Click(0, 0);
    // The patches are missing from the archive: every click on the right copy misses.
    Click(500, 300);
    ASSERT_EQ(game->chances, 3);
    std::string blinks;
    for (int frame = 0; frame < 30; ++frame) {
        game->Draw(work, 0, 0);
        blinks += work.PixelAt(497, 297) == kCrossColour ? 'X' : '.';
        // The cross is 6 x 6 with its top-left corner at the click minus 3.
        EXPECT_EQ(work.PixelAt(496, 296), kLevelColour);
        EXPECT_EQ(work.PixelAt(503, 303), kLevelColour);
    }
    EXPECT_EQ(blinks, "XXXXXX....XXXXXX....XXXXXX....");
    for (int miss = 0; miss < 4; ++miss) Click(600, 100);
    ASSERT_EQ(game->state, 2);
    EXPECT_FALSE(game->Step(&work));
    Advance(3000);
    EXPECT_FALSE(game->Step(&work));
    Advance(1);
    EXPECT_TRUE(game->Step(&work));
    EXPECT_EQ(SmallGameResult(), 0);
}

TEST(FindErrorHint, TheCircleBlinksThreeTimes) {
    const struct {
        uint32_t since;
        bool shown;
    } cases[] = {{0, true},     {250, true},  {251, false},  {499, false},  {500, true}, {750, true},
                 {751, false},  {999, false}, {1000, true},  {1250, true},  {1251, false}, {0xFFFFFFFFu, false}};
    for (const auto& c : cases) EXPECT_EQ(FindErrorHintShown(c.since), c.shown) << c.since;
}

}  // namespace
}  // namespace qc::test
