// Daylight and thunder of the scene, the shading of the drawn scene, and the place names.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/game_tick.h"
#include "core/client_context.h"
#include "base/globals.h"
#include "base/random.h"
#include "engine/picture/blit16.h"
#include "engine/picture/plain_pic.h"
#include "platform/surface.h"
#include "scene/place_names.h"
#include "scene/qo_scenectrl.h"
#include "support/fake_battle.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class DaylightTest : public ::testing::Test {
protected:
    DaylightTest() { scene.CurrentMapId = 9001; }
    // The light of a frame at `now` with the double-hour's edge at `edge`.
    void At(uint8_t hour, uint8_t quarter, uint32_t now, uint32_t edge = 0) {
        scene.DoubleHour = hour;
        scene.Quarter = quarter;
        scene.HourEdgeTick = edge;
        scene.UpdateDaylight(now);
    }
    ClientContext context;
    ScopedContext scope{context};
    Tqo_SceneCtrl scene;
};

struct LightCase {
    const char* name;
    int32_t map, mode;
    uint8_t hour, quarter;
    uint32_t now, edge;
    uint32_t level, tint;
};

TEST_F(DaylightTest, LevelAndTintFollowTheHourAndBlendAroundItsEdges) {
    const LightCase cases[] = {
        {"noon", 9001, 0, 6, 3, 500000, 0, 72, 0},
        {"night", 9001, 0, 0, 3, 500000, 0, 22, 0x0065},
        {"dusk tint", 9001, 0, 8, 2, 500000, 0, 64, 0x1000},
        {"change 11 to 0", 9001, 0, 0, 0, 500000, 500000, 24, 0x0045},
        {"37,500 ms into 0", 9001, 0, 0, 0, 537500, 500000, 23, 0x0045},
        {"first quarter long past", 9001, 0, 0, 0, 900000, 500000, 22, 0x0065},
        {"last quarter of 11, edge now", 9001, 0, 11, 7, 500000, 500000, 24, 0x0045},
        {"last quarter of 11, edge passed", 9001, 0, 11, 7, 500001, 500000, 24, 0x0045},
        {"last quarter of 11, far off", 9001, 0, 11, 7, 400000, 500000, 26, 0x0045},
        {"unlisted scene map", 2000, 1, 0, 3, 500000, 0, 64, 0},
        {"listed scene map", 1400, 1, 0, 3, 500000, 0, 22, 0x0065},
        {"house land", 21500, 1, 0, 3, 500000, 0, 22, 0x0065},
        {"tile map 9605", 9605, 0, 0, 3, 500000, 0, 64, 0},
        {"dice", 9001, 4, 0, 3, 500000, 0, 64, 0},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene.CurrentMapId = c.map;
        scene.SceneMode = c.mode;
        At(c.hour, c.quarter, c.now, c.edge);
        EXPECT_EQ(scene.LightLevel, c.level);
        EXPECT_EQ(scene.TintColour, c.tint);
    }
}

TEST_F(DaylightTest, BattleOfKind5KeepsFullLight) {
    // The light only asks whether a battle record exists and its kind: the record stays
    // opaque here.
    struct Kind5 final : FakeBattle {
        TJq_Fight* FightRecord() override { return reinterpret_cast<TJq_Fight*>(this); }
        int32_t RunningFightKind() override { return 5; }
    } battle;
    context.battle.Set(&battle);
    At(0, 3, 500000);
    EXPECT_EQ(scene.LightLevel, 64u);
    context.battle.Set(nullptr);
}

TEST_F(DaylightTest, ThunderFlashesOnlyWhenTheDrawIsBelowTheElapsedTime) {
    // Which draws flash a 20 ms step: r from 1 to 300 below 20.
    int flashes = 0, steps = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        ScopedRandom draws(seed);
        RandomSource probe(seed);
        const uint32_t r = static_cast<uint32_t>(probe.Next(300)) + 1;
        scene.SetLightning(true, 100000);
        scene.LightningCount = 5;
        At(0, 3, 100020);
        if (r < 20) {
            ++flashes;
            EXPECT_EQ(scene.LightLevel, 78u) << r;
            EXPECT_EQ(scene.LightningCount, 5u);
        } else {
            ++steps;
            EXPECT_EQ(scene.LightLevel, 22u) << r;
            EXPECT_EQ(scene.LightningCount, 6u);
            EXPECT_EQ(scene.LightningTick, 100020u);
        }
    }
    EXPECT_GT(steps, 0);
    // A finished burst waits 38 s, then starts again.
    scene.SetLightning(true, 100000);
    scene.LightningCount = 30;
    At(0, 3, 138000);
    EXPECT_EQ(scene.LightningCount, 30u);
    At(0, 3, 138001);
    EXPECT_EQ(scene.LightningCount, 0u);
    EXPECT_EQ(scene.LightningTick, 138001u);
    scene.SetLightning(false, 140000);
    At(0, 3, 140020);
    EXPECT_EQ(scene.LightLevel, 22u);
    (void)flashes;
}

uint16_t Shade(uint16_t p, uint32_t v, uint16_t tint) {
    const uint32_t r = std::min<uint32_t>((p >> 11) * v / 64 + (tint >> 11), 31);
    const uint32_t g = std::min<uint32_t>(((p >> 5) & 63) * v / 64 + ((tint >> 5) & 63), 63);
    const uint32_t b = std::min<uint32_t>((p & 31) * v / 64 + (tint & 31), 31);
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

TEST_F(DaylightTest, TheDrawnSceneIsShadedThroughTheLightMapAndTint) {
    platform::Surface surface(800, 600);
    const uint16_t colours[] = {0xFFFF, 0x07E0, 0x8410, 0x0000, 0xF81F};
    platform::LockedPixels px;
    ASSERT_TRUE(surface.Lock(px));
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) px.pixels[y * (px.pitch / 2) + x] = colours[(x + 3 * y) % 5];
    surface.Unlock();
    At(0, 3, 500000);
    scene.FillLightMap();
    scene.ShadeScenePicture(surface);
    ASSERT_TRUE(surface.Lock(px));
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{799, 599}, std::pair{402, 301}, std::pair{3, 7}})
        EXPECT_EQ(px.pixels[y * (px.pitch / 2) + x], Shade(colours[(x + 3 * y) % 5], 22, 0x0065)) << x << "," << y;
    surface.Unlock();

    // A stunned own character: the light map runs level, half, half, 0, each row shifted
    // one pixel to the right.
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    role.StatusSlots[9] = 20;
    surface.Fill(0xFFFF);
    scene.FillLightMap();
    scene.ShadeScenePicture(surface);
    ASSERT_TRUE(surface.Lock(px));
    EXPECT_EQ(px.pixels[0], Shade(0xFFFF, 22, 0x0065));
    EXPECT_EQ(px.pixels[1], Shade(0xFFFF, 11, 0x0065));
    EXPECT_EQ(px.pixels[2], Shade(0xFFFF, 11, 0x0065));
    EXPECT_EQ(px.pixels[3], Shade(0xFFFF, 0, 0x0065));
    EXPECT_EQ(px.pixels[px.pitch / 2], Shade(0xFFFF, 0, 0x0065));
    EXPECT_EQ(px.pixels[px.pitch / 2 + 1], Shade(0xFFFF, 22, 0x0065));
    surface.Unlock();
}

// On a 15-bit display the scene reaches it through the RGB555 shading: each channel shaded
// by the light factor plus the tint's (green from the 6-bit source green and the tint's
// top five green bits), then packed as RGB555 - also at level 64 without a tint, and
// under a uniform light map.
uint16_t Shade15(uint16_t p, uint32_t v, uint16_t tint) {
    const uint32_t r = std::min<uint32_t>((p >> 11) * v / 64 + (tint >> 11), 31);
    const uint32_t g = std::min<uint32_t>(((p >> 5) & 63) * v / 128 + ((tint >> 6) & 31), 31);
    const uint32_t b = std::min<uint32_t>((p & 31) * v / 64 + (tint & 31), 31);
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

TEST_F(DaylightTest, OnAFifteenBitDisplayTheSceneIsShadedToRgb555) {
    ScopedGlobal<bool> fifteen{Display15Bit(), true};
    platform::Surface surface(800, 600);
    struct Case {
        const char* what;
        uint8_t hour;
        uint32_t level, tint;
        bool stunned;
    };
    const Case cases[] = {
        {"night", 0, 22, 0x0065, false},
        {"noon", 6, 72, 0, false},
        {"stunned at night", 0, 22, 0x0065, true},
    };
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    for (const Case& c : cases) {
        role.StatusSlots[9] = c.stunned ? 20 : 0;
        At(c.hour, 3, 500000);
        surface.Fill(0xFFFF);
        scene.FillLightMap();
        scene.ShadeScenePicture(surface);
        platform::LockedPixels px;
        ASSERT_TRUE(surface.Lock(px));
        EXPECT_EQ(px.pixels[0], Shade15(0xFFFF, c.level, static_cast<uint16_t>(c.tint))) << c.what;
        EXPECT_EQ(px.pixels[3], Shade15(0xFFFF, c.stunned ? 0 : c.level, static_cast<uint16_t>(c.tint))) << c.what;
        surface.Unlock();
    }
    // Level 64 without a tint still converts: white becomes 0x7FFF, pure green 0x03E0.
    role.StatusSlots[9] = 0;
    scene.LightLevel = 64;
    scene.TintColour = 0;
    for (const auto& [colour, shown] : {std::pair<uint16_t, uint16_t>{0xFFFF, 0x7FFF}, {0x07E0, 0x03E0}}) {
        surface.Fill(colour);
        scene.FillLightMap();
        scene.ShadeScenePicture(surface);
        platform::LockedPixels px;
        ASSERT_TRUE(surface.Lock(px));
        EXPECT_EQ(px.pixels[402 + 301 * (px.pitch / 2)], shown) << colour;
        surface.Unlock();
    }
}

TEST_F(DaylightTest, ModesWithTheirOwnLightKeepANeutralLightMapButTakeTheTint) {
    // The night's level and tint as the last daylight step left them.
    scene.LightLevel = 22;
    scene.TintColour = 0x0065;
    struct Fight final : FakeBattle {
        TJq_Fight* FightRecord() override { return reinterpret_cast<TJq_Fight*>(this); }
        int32_t RunningFightKind() override { return kind; }
        int32_t kind = 0;
    } battle;
    context.battle.Set(&battle);
    struct ModeCase {
        int32_t mode, fightKind, map;
        uint32_t level;
    };
    const ModeCase cases[] = {
        {3, 0, 9001, 64},  {10, 0, 9001, 64}, {11, 0, 9001, 64}, {2, 11, 9001, 64}, {2, 19, 9001, 64},
        {2, 12, 9602, 64}, {2, 12, 9604, 22}, {2, 5, 9001, 22},  {0, 0, 9001, 22},  {12, 0, 9001, 22},
    };
    platform::Surface surface(800, 600);
    for (const ModeCase& c : cases) {
        scene.SceneMode = c.mode;
        scene.CurrentMapId = c.map;
        battle.kind = c.fightKind;
        surface.Fill(0x8410);
        scene.FillLightMap();
        scene.ShadeScenePicture(surface);
        platform::LockedPixels px;
        ASSERT_TRUE(surface.Lock(px));
        EXPECT_EQ(px.pixels[402 + 301 * (px.pitch / 2)], Shade(0x8410, c.level, 0x0065)) << c.mode << " " << c.fightKind;
        surface.Unlock();
    }
    context.battle.Set(nullptr);
    // Level 64 without a tint leaves the picture untouched.
    scene.SceneMode = 0;
    scene.LightLevel = 64;
    scene.TintColour = 0;
    surface.Fill(0x1234);
    scene.FillLightMap();
    scene.ShadeScenePicture(surface);
    platform::LockedPixels px;
    ASSERT_TRUE(surface.Lock(px));
    EXPECT_EQ(px.pixels[0], 0x1234);
    surface.Unlock();
}

// What the scene draws may lay glows into the frame light picture (lanterns, night
// lights, the dolls' light): the drawn frame is shaded through that picture, filled with
// the frame's level before the drawing, so a glow lights its spot and nothing else.
// A light map that differs from its first value in one place only, at its ends or inside,
// shades through the map and not as one level: the odd pixel keeps its own light.
TEST_F(DaylightTest, ALightMapOfOneLevelButOnePixelIsShadedThroughTheMap) {
    CreateFramePictures();
    scene.LightLevel = 22;
    scene.TintColour = 0;
    for (const size_t odd : {size_t{0}, size_t{1}, size_t{800 * 300 + 417}, size_t{800 * 600 - 1}}) {
        SCOPED_TRACE(odd);
        scene.FillLightMap();
        Tqo_PlainPic& light = *LightPic();
        ASSERT_EQ(light.Pitch(), 1600);
        light.Pixels()[odd] = 64;  // full light: the pixel stays as drawn
        platform::Surface surface(800, 600);
        surface.Fill(0x8410);
        scene.ShadeScenePicture(surface);
        platform::LockedPixels px;
        ASSERT_TRUE(surface.Lock(px));
        const size_t row = static_cast<size_t>(px.pitch / 2);
        const size_t other = odd == 0 ? 1 : 0;
        EXPECT_EQ(px.pixels[odd / 800 * row + odd % 800], 0x8410);
        EXPECT_EQ(px.pixels[other / 800 * row + other % 800], Shade(0x8410, 22, 0));
        EXPECT_EQ(px.pixels[599 * row + (odd == 800 * 600 - 1 ? 798 : 799)], Shade(0x8410, 22, 0));
        surface.Unlock();
    }
    FreeFramePictures();
}

TEST_F(DaylightTest, GlowsLaidIntoTheLightPictureWhileDrawingReachTheShadedFrame) {
    CreateFramePictures();
    struct Fight final : FakeBattle {
        TJq_Fight* FightRecord() override { return reinterpret_cast<TJq_Fight*>(this); }
        int32_t RunningFightKind() override { return 5; }
        void DrawFightScreen(platform::Surface& target) override {
            target.Fill(0x8410);
            // A glow of level 64 over a 10 x 4 patch at (100, 200), merged by the larger value.
            Tqo_PlainPic& light = *LightPic();
            levelSeen = light.Pixels()[200 * (light.Pitch() / 2) + 100];
            for (int32_t y = 200; y < 204; ++y)
                for (int32_t x = 100; x < 110; ++x) {
                    uint16_t& f = light.Pixels()[y * (light.Pitch() / 2) + x];
                    f = std::max<uint16_t>(f, 64);
                }
        }
        uint16_t levelSeen = 0;
    } battle;
    context.battle.Set(&battle);
    scene.SceneMode = 2;
    scene.LightLevel = 22;
    scene.TintColour = 0;
    platform::Surface surface(800, 600);
    for (int frame = 0; frame < 2; ++frame) {
        // Each frame's drawing finds the map filled afresh: the first frame's glow is gone
        // when the second is drawn.
        scene.DrawScene(surface);
        EXPECT_EQ(battle.levelSeen, 22) << "frame " << frame;
        platform::LockedPixels px;
        ASSERT_TRUE(surface.Lock(px));
        const int32_t row = px.pitch / 2;
        EXPECT_EQ(px.pixels[200 * row + 100], 0x8410);
        EXPECT_EQ(px.pixels[203 * row + 109], 0x8410);
        EXPECT_EQ(px.pixels[200 * row + 110], Shade(0x8410, 22, 0));
        EXPECT_EQ(px.pixels[199 * row + 100], Shade(0x8410, 22, 0));
        EXPECT_EQ(px.pixels[0], Shade(0x8410, 22, 0));
        surface.Unlock();
    }
    context.battle.Set(nullptr);
    FreeFramePictures();
}

TEST(PlaceNamesTest, CountedAlternatingAndTableNames) {
    const std::pair<uint16_t, const char*> cases[] = {
        {0, ""},          {7, ""},          {13, ""},         {25000, ""},        {15904, "迷宫1层"},
        {15933, "迷宫30层"}, {15934, "广寒宫"}, {15935, "迷宫1层"}, {15949, "迷宫15层"}, {23001, "村庄1加"},
        {23002, "村庄2加"}, {23846, "村庄2加"}, {23847, ""},       {24344, "城镇2加"},  {4396, "终南山后山"},
        {9851, "艋□"},     {1000, "野外"},    {9000, "大漠"},    {9001, "地图迷宫"}, {9020, "地图迷宫"},
        {1, "擂台"},       {22006, "莞香镇"}, {65535, ""},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(Tqo_SceneCtrl::GetPlaceName(id), ByteString(text)) << id;
}

TEST(PlaceNamesTest, TableRowsAreSortedApartAndEachNamesItsWholeRange) {
    ASSERT_EQ(PlaceNameRowCount(), 768u);
    int32_t previousLast = -1;
    for (size_t i = 0; i < PlaceNameRowCount(); ++i) {
        uint16_t first = 0, last = 0;
        const ByteString text = PlaceNameRow(i, first, last);
        ASSERT_LE(first, last) << i;
        ASSERT_GT(first, previousLast) << i;
        ASSERT_FALSE(text.empty()) << i;
        // The counted families take their ids before the table does.
        const bool counted = (first >= 15904 && first <= 15949 && first != 15934);
        if (!counted) {
            EXPECT_EQ(Tqo_SceneCtrl::GetPlaceName(first), text) << first;
            EXPECT_EQ(Tqo_SceneCtrl::GetPlaceName(last), text) << last;
        }
        const int32_t before = static_cast<int32_t>(first) - 1;
        const bool beforeCounted = (before >= 15904 && before <= 15949) || (before >= 23001 && before <= 24344);
        if (first > 0 && before != previousLast && !beforeCounted) {
            EXPECT_EQ(Tqo_SceneCtrl::GetPlaceName(static_cast<uint16_t>(before)), ByteString()) << before;
        }
        previousLast = last;
    }
}

}  // namespace
}  // namespace qc::test
