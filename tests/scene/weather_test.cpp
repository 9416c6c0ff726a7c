// The weather: which maps and hours have it, how many elements a kind builds, how the
// elements fall, sway, follow the camera and end, and that a seeded run repeats.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "base/globals.h"
#include "base/random.h"
#include "scene/qo_scenectrl.h"
#include "scene/weather.h"

namespace qc::test {
namespace {

// Each test starts at tick 100000 with a context and a scene of its own. The members are
// initialised in the order written, so the context is entered before SceneCtrl() is asked for the
// global that the scene is put in.
class WeatherTest : public ::testing::Test {
protected:
    WeatherTest() { SetTickNow(now); }
    ~WeatherTest() override {
        // This body runs before the members are destroyed, so the weather goes while the scene and
        // the context still stand.
        SceneWeather().reset();
        ClearTickNow();
    }
    uint32_t now = 100000;
    ClientContext context;
    ScopedContext scope{context};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
};

TEST_F(WeatherTest, TheSceneWeatherFollowsMapHourAndOption) {
    struct Case {
        int32_t map;
        uint8_t hour;
        bool option;
        bool made;
        size_t elements;
    };
    const Case cases[] = {
        {1401, 6, true, true, 700}, {1401, 3, true, false, 0}, {1401, 6, false, false, 0},
        {1000, 0, true, true, 400}, {66, 11, true, true, 200},  {1700, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map * 100 + c.hour);
        // Without this a manager from an earlier case could live on, since an update with the
        // option off empties it instead of freeing it, and the check for null would fail.
        SceneWeather().reset();
        scene.DoubleHour = c.hour;
        scene.WeatherOn = c.option;
        UpdateSceneWeather(c.map);
        ASSERT_EQ(SceneWeather() != nullptr, c.made);
        if (c.made) {
            EXPECT_EQ(SceneWeather()->WeatherKind, 1);
            EXPECT_EQ(SceneWeather()->Elements.size(), c.elements);
        }
    }
    // A map without weather frees the manager while the option is on, and empties it
    // while the option is off.
    scene.WeatherOn = true;
    // Map 1401 at hour 6 builds 700 elements, so the update with the option off has something to
    // empty.
    scene.DoubleHour = 6;
    UpdateSceneWeather(1401);
    scene.WeatherOn = false;
    UpdateSceneWeather(1700);
    ASSERT_NE(SceneWeather(), nullptr);
    EXPECT_EQ(SceneWeather()->WeatherKind, 0);
    EXPECT_TRUE(SceneWeather()->Elements.empty());
    scene.WeatherOn = true;
    UpdateSceneWeather(1700);
    EXPECT_EQ(SceneWeather(), nullptr);
}

TEST_F(WeatherTest, KindsAllowedCountsAndPictureNames) {
    EXPECT_FALSE(MapAllowsWeather(2, 1000));
    EXPECT_TRUE(MapAllowsWeather(2, 3202));
    EXPECT_TRUE(MapAllowsWeather(1, 1700));
    EXPECT_FALSE(MapAllowsWeather(1, 1701));
    EXPECT_EQ(WeatherElementCount(5, 1), 8);
    EXPECT_EQ(WeatherElementCount(5, 4), 0);
    EXPECT_EQ(WeatherElementCount(9, 3), 50);
    EXPECT_EQ(WeatherElementCount(10, 0), 200);
    EXPECT_EQ(WeatherPictureName(1, 1, 0), "snow1_1");
    EXPECT_EQ(WeatherPictureName(4, 2, 3), "leaf23");
    EXPECT_EQ(WeatherPictureName(3, 4, 2), "rain12");
    EXPECT_EQ(WeatherPictureName(9, 1, 3), "Twelve42");
    EXPECT_EQ(WeatherPictureName(10, 1, 0), "Piece010");
    TB_WeatherManager m;
    EXPECT_THROW(m.SetWeather(11, 1), RangeError);
}

TEST_F(WeatherTest, ElementsSwayFallFollowTheCameraAndBurstsEnd) {
    TB_WeatherManager rain;
    rain.SetWeather(3, 1);
    ASSERT_EQ(rain.Elements.size(), 200u);
    const WeatherCamera camera{5000, 3000};
    TB_WeatherElement& drop = rain.Elements[0];
    // At now + 50 half of the period has passed, so half of the fall is done: 60 * 50 / 100 = 30,
    // and 3000 + 30 gives 3030.
    drop.StartTick = now;
    drop.Period = 100;
    drop.BaseX = 5100;
    drop.BaseY = 3000;
    drop.Group = 0;
    drop.SwayAmplitude = 2;
    drop.FallDistance = 60;
    drop.Move(rain.SwayTable, camera, now + 50);
    EXPECT_EQ(drop.PosX, 5102);  // no sway: always the amplitude to the right
    EXPECT_EQ(drop.PosY, 3030);

    TB_WeatherManager snow;
    snow.SetWeather(1, 2);
    TB_WeatherElement& flake = snow.Elements[0];
    flake.StartTick = now;
    // At 1001 right of the camera's left edge the flake is carried round by 1200: 1001 - 1200 =
    // -199, to the left of the camera.
    flake.BaseX = camera.left + 1001;
    flake.BaseY = camera.top;
    flake.Move(snow.SwayTable, camera, now);
    EXPECT_EQ(flake.BaseX, camera.left - 199);

    TB_WeatherManager burst;
    burst.SetWeather(10, 1);
    burst.Burst(2, 400, 300, now);
    // Burst 2 starts at element 100, so the element before it stays idle.
    EXPECT_FALSE(burst.Elements[99].Active);
    TB_WeatherElement& piece = burst.Elements[100];
    ASSERT_TRUE(piece.Active);
    piece.BaseY = 600;
    piece.FallDistance = 60;
    piece.Period = 1000;
    // A fall of 60 * 20 / 1000 = 1.2 counts as 1, which puts the piece at 601. The period and the
    // ground time are far from over by then, so it is the height that ends it.
    piece.GroundTime = 100000;
    piece.Move(burst.SwayTable, camera, now + 20);
    EXPECT_EQ(piece.PosY, 601);
    EXPECT_FALSE(piece.Active);
}

TEST_F(WeatherTest, ASeededRunRepeats) {
    auto run = [this](uint32_t seed) {
        // Seeded before SetWeather, so that draws made while the elements are built repeat too.
        ScopedRandom draws(seed);
        TB_WeatherManager m;
        m.SetWeather(1, 3);
        for (uint32_t t = now; t < now + 5000; t += 20) m.MoveElements(WeatherCamera{0, 0}, t);
        std::vector<std::pair<int32_t, int32_t>> at;
        for (const TB_WeatherElement& e : m.Elements) at.emplace_back(e.PosX, e.PosY);
        return at;
    };
    EXPECT_EQ(run(7), run(7));
    // A run that ignored its seed would pass the line above, so two seeds must also differ.
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace qc::test
