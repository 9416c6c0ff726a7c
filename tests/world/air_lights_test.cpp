// Sky lanterns: the place table's limits, the rise, pause and life of a lantern, and
// drawing only on the own map with the air-light option on.
#include <gtest/gtest.h>

#include "core/game_set.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "world/air_lights.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

class AirLightsTest : public WorldTest {
protected:
    AirLightsTest() {
        GameSet() = &settings;
        settings.Options[72] = 1;
        frame.SetSize(800, 600);
        MakeOwn(1, 5, 400, 400);
    }
    // The global must stop pointing at the settings member before that member is destroyed.
    ~AirLightsTest() override { GameSet() = savedSettings; }
    Tqo_GameSet settings;
    // Member initialisers run before the constructor's body, so this holds the earlier pointer
    // before the body replaces it.
    Tqo_GameSet* savedSettings = GameSet();
    Tqo_PlainPic frame;
    Tzv_AirLightManager lights;
};

// Places run from 0 to 1999. When all 2000 are taken a new lantern overwrites place 0, so the
// count stays at 2000 and Top at 1999.
TEST_F(AirLightsTest, TopStopsAt1999AndAFullTableReplacesPlaceZero) {
    for (int i = 0; i < 2000; ++i) lights.AddLight("s", 40497, 5, now, 10, 10, "a");
    EXPECT_EQ(lights.Top, 1999) << "the lantern in place 1,999 does not raise it";
    EXPECT_EQ(lights.CountLights(), 2000);
    lights.AddLight("s", 40498, 5, now, 10, 10, "new");
    EXPECT_EQ(lights.Top, 1999);
    EXPECT_EQ(lights.CountLights(), 2000);
    ASSERT_NE(lights.At(0), nullptr);
    EXPECT_EQ(lights.At(0)->Label, ByteString("new"));
    EXPECT_EQ(lights.At(0)->Sprite, 42005);
    EXPECT_LE(lights.Turn, lights.Top);
}

TEST_F(AirLightsTest, AHoleIsTakenBeforeTop) {
    for (int i = 0; i < 3; ++i) lights.AddLight("s", 40497, 5, now, 10, 10, "a");
    // Ages the first three past their life of 50000, while the one added next starts at the new
    // time and survives the run.
    At(now + 50001);
    lights.AddLight("s", 40497, 5, now, 10, 10, "late");
    lights.RunAndDraw(0, 0, frame);  // the first three end
    EXPECT_EQ(lights.At(0), nullptr);
    lights.AddLight("s", 40499, 5, now, 10, 10, "hole");
    ASSERT_NE(lights.At(0), nullptr);
    EXPECT_EQ(lights.At(0)->Label, ByteString("hole"));
    // Four lanterns raised Top to 4; filling the hole at place 0 leaves it there.
    EXPECT_EQ(lights.Top, 4);
}

TEST_F(AirLightsTest, RisesPausesRisesAgainAndEndsWithItsLife) {
    lights.AddLight("s", 40497, 5, now, 300, 500, "w");
    Tzv_AirLight& l = *lights.At(0);
    EXPECT_EQ(l.Life, 50000u) << "the tile map's life";
    // The rise counts runs, one pixel each, so 251 runs reach the pause.
    for (int i = 0; i < 251; ++i) {
        At(now + 20);
        lights.RunAndDraw(100, 200, frame);
    }
    EXPECT_EQ(l.Phase, 2);
    EXPECT_EQ(l.Rise, 251);
    EXPECT_EQ(l.BaseSprite, 66003);
    EXPECT_EQ(l.ScreenX, 200);
    // Map y 500 less the view's 200 is 300, less the rise of 251 is 49; the label, 70 higher, is
    // at -21, above the screen.
    EXPECT_EQ(l.ScreenY, 300 - 251);
    EXPECT_EQ(l.LabelY, l.ScreenY - 70);
    At(now + 10000);
    lights.RunAndDraw(100, 200, frame);
    EXPECT_EQ(l.Phase, 2) << "the pause lasts more than 10 s";
    // Exactly 10000 ms still pauses; one more ends it. That run only changes the phase, and the
    // next one lifts the lantern to 252 although the clock stands still.
    At(now + 1);
    lights.RunAndDraw(100, 200, frame);
    EXPECT_EQ(l.Phase, 3);
    lights.RunAndDraw(100, 200, frame);
    EXPECT_EQ(l.Rise, 252);
    EXPECT_EQ(l.BaseSprite, 66004);
    // One past the life of 50000. The run frees the place, so l must not be read afterwards.
    At(l.LaunchTick + 50001);
    lights.RunAndDraw(100, 200, frame);
    EXPECT_EQ(lights.At(0), nullptr);
}

TEST_F(AirLightsTest, GlowOnlyOnTheOwnMapWithTheOptionOn) {
    Tqo_PlainPic& mask = MaskPictures()[0][0];
    Tqo_PlainPic& maskOdd = MaskPictures()[0][1];
    // Both pictures get the same pixels, so the check does not depend on which of the two is
    // drawn.
    for (Tqo_PlainPic* m : {&mask, &maskOdd}) {
        uint16_t* p = m->SetSize(4, 4);
        std::fill(p, p + 16, uint16_t{0x1234});
    }
    const struct {
        const char* what;
        uint16_t map;
        uint8_t option;
        bool lit;
    } cases[] = {{"own map", 5, 1, true}, {"another map", 6, 1, false}, {"option 72 off", 5, 0, false}};
    for (const auto& c : cases) {
        settings.Options[72] = c.option;
        Tzv_AirLightManager table;
        table.AddLight("s", 40497, c.map, now, 400, 400, "w");
        // Blackens the frame so that a glow left by the previous case cannot pass for this one's.
        std::fill(frame.Pixels(), frame.Pixels() + 800 * 600, uint16_t{0});
        table.RunAndDraw(0, 0, frame);
        const Tzv_AirLight& l = *table.At(0);
        EXPECT_EQ(frame.PixelAt(l.LabelX, l.LabelY) == 0x1234, c.lit) << c.what;
        EXPECT_EQ(l.Rise, 1) << c.what << ": it runs all the same";
        At(now + 50001);
        table.RunAndDraw(0, 0, frame);
        EXPECT_EQ(table.At(0), nullptr) << c.what << ": it still ends";
        // Turns the clock back so each case launches at the same time.
        At(now - 50001);
    }
    // The mask pictures are shared, so they are released here and not left for other tests.
    FreeMaskPictures();
}

// A glow over the screen's corner is merged where it lies on the screen, each pixel the
// larger of the two as signed values (a "negative" pixel is replaced, a larger one kept).
TEST_F(AirLightsTest, AGlowOverTheCornerIsClippedAndTakesTheSignedLarger) {
    for (int k = 0; k < 2; ++k) {
        uint16_t* p = MaskPictures()[0][static_cast<std::size_t>(k)].SetSize(4, 4);
        std::fill(p, p + 16, uint16_t{0x1234});
    }
    settings.Options[72] = 1;
    Tzv_AirLightManager table;
    // After one run the lantern has risen by 1, so the label's y is 72 - 1 - 70 = 1, close enough
    // to the corner for the glow to be cut.
    table.AddLight("s", 40497, 5, now, 1, 72, "w");
    // As a signed value 0x8000 is -32768, so the glow's 0x1234 (4660) replaces it; an unsigned
    // comparison would keep it. 0x7000 (28672) is larger than the glow either way and stays.
    std::fill(frame.Pixels(), frame.Pixels() + 800 * 600, uint16_t{0x8000});
    frame.Pixels()[1 * 800 + 1] = 0x7000;
    table.RunAndDraw(0, 0, frame);
    const Tzv_AirLight& l = *table.At(0);
    ASSERT_EQ(l.LabelX, 1);
    ASSERT_EQ(l.LabelY, 1);  // the 4 x 4 glow spans -1 .. 2 both ways
    EXPECT_EQ(frame.PixelAt(0, 0), 0x1234);
    EXPECT_EQ(frame.PixelAt(2, 2), 0x1234);
    EXPECT_EQ(frame.PixelAt(1, 1), 0x7000);
    // Column 3 and row 3 are the first outside the glow, so the background there must be
    // untouched.
    EXPECT_EQ(frame.PixelAt(3, 0), 0x8000);
    EXPECT_EQ(frame.PixelAt(0, 3), 0x8000);
    FreeMaskPictures();
}

}  // namespace
}  // namespace qc::test
