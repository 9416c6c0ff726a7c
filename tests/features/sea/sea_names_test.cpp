// The ships' name labels in the map camera's name pass: drawn only while names are shown,
// centred over the ship's point, red for the enemy sides and white otherwise.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_set.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/sea_handlers.h"
#include "sea_fixture.h"
#include "text/font_fixture.h"
#include "world/qo_mapctrl.h"

namespace qc::test {
namespace {

// Members are built before the constructor body and destroyed after the destructor body, so the
// scopes record the globals before the setup changes them and put them back once the teardown is
// done.
class SeaNameTest : public SeaFixture {
protected:
    SeaNameTest() {
        InitGbBig5Tables();
        WriteTinyFont(dir_.path());
        FontChineseType() = 0;
        LoadFontFiles();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
        InstallSeaServices(client_.Context());
    }
    ~SeaNameTest() override {
        // The renderer goes before the font files it was created over are freed.
        ChineseRenderer().reset();
        FreeFontFiles();
        InitGbBig5Tables();
    }
    // Passing the global's own value changes nothing yet; it only has the value saved before the
    // body sets it to 0.
    ScopedGlobal<uint16_t> fontSet_{FontChineseType(), FontChineseType()};
    ScopedGlobal<int32_t> setting_{ChineseType(), ChineseType()};
    ScopedGlobal<bool> display15_{Display15Bit(), false};
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer_{ChineseRenderer(), nullptr};
    Tqo_GameSet set_;
    // Declared after set_, so the global stops pointing at set_ before set_ is destroyed.
    ScopedGlobal<Tqo_GameSet*> setScope_{GameSet(), &set_};
    Tqo_MapCtrl camera_;
    ScopedGlobal<Tqo_MapCtrl*> cameraScope_{MapCtrl(), &camera_};
};

TEST_F(SeaNameTest, ShipNamesShowOverTheirShipsWhileNamesAreShown) {
    TMav_BoatManager& m = EnsureBoatManager();
    m.PlaceShip(5, 3, "A", 400, 300, 100, 100);
    m.PlaceShip(6, 2, "AA", 600, 250, 100, 100);
    m.GetBoat(m.FindBoatById(6))->Side = 2;
    camera_.CameraLeft = 100;
    camera_.CameraTop = 50;
    camera_.ClearDrawList();
    // The entry carries the ship's slot from FindBoatById, not its id 5.
    camera_.AddToDrawList(DrawObjectKind::Ship, 0, m.FindBoatById(5), 400, 300);
    camera_.AddToDrawList(DrawObjectKind::Ship, 0, m.FindBoatById(6), 600, 250);
    const GlyphPixels a = TinyGlyph(font::GlyphKind::SmallHalf, 'A', false);
    constexpr uint16_t kSea = 0x0841;
    for (const uint8_t shown : {0, 1}) {
        SCOPED_TRACE(int(shown));
        // With 0 the expected surface stays plain sea, so any label pixel fails; the same draw
        // list serves both passes.
        set_.Options[64] = shown;
        auto drawn = FilledSurface(800, 600, kSea);
        camera_.DrawOverlays(*drawn);
        auto expected = FilledSurface(800, 600, kSea);
        if (shown) {
            // One byte: x - camera - 64 + (128 - 8) / 2; two bytes: + (128 - 16) / 2; y - camera - 20.
            PaintGlyph(*expected, a, 400 - 100 - 4, 300 - 50 - 20, 0xFFFF);
            // Two 8-pixel glyphs span 16, so the first starts 8 left of the ship's screen x: 600 -
            // 100 - 8 = 492, and the second at 500.
            PaintGlyph(*expected, a, 600 - 100 - 8, 250 - 50 - 20, 0xFC00);
            PaintGlyph(*expected, a, 600 - 100 - 8 + 8, 250 - 50 - 20, 0xFC00);
        }
        // Comparing whole surfaces also catches stray pixels outside the glyphs.
        EXPECT_EQ(Pixels(*drawn), Pixels(*expected));
    }
}

}  // namespace
}  // namespace qc::test
