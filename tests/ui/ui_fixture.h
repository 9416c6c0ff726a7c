// Shared fixture of the window-framework tests: the tiny font and a renderer, a small
// menu-picture archive with the pictures the controls use, a small UI surface, a menu
// handler, a cursor, the routing hooks and a manual clock, all installed as the globals and
// restored after. Helpers drive the framework through the program's routers as a player
// would: move the mouse, draw a frame, press.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "support/fake_cursor_services.h"
#include "engine/picturedb/cache_pic_db.h"
#include "base/globals.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "text/font_fixture.h"
#include "text/qo_tpu_chin.h"
#include "base/game_tick.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_element.h"
#include "app/qo_stagectrl.h"
#include "windows/game_routing_hooks.h"
#include "support/game_tick_scope.h"

namespace qc::test {

// Colours of the test pictures.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kGrey = 0x8410;
constexpr uint16_t kSurfaceBg = 0x0001;

// A picture of w x h filled with one colour; columns listed in `clearColumns` are 0 (the
// colour key, transparent).
inline std::string SolidPicture(int32_t w, int32_t h, uint16_t colour, std::vector<int32_t> clearColumns = {}) {
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * h, colour);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t c : clearColumns) px[static_cast<std::size_t>(y) * w + c] = 0;
    return RawPicture12(w, h, px);
}

// A button strip: two 20x10 frames side by side, normal red and pressed blue; the first
// two columns of each frame are transparent.
inline std::string ButtonStrip() {
    std::vector<uint16_t> px(40 * 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const int32_t fx = x % 20;
            px[static_cast<std::size_t>(y) * 40 + x] = fx < 2 ? 0 : (x < 20 ? kRed : kBlue);
        }
    return RawPicture12(40, 10, px);
}

// The program's routing hooks. Without a stage controller the fixture's windows are
// routed as in the login stage, so the routers act on them as on the login windows.
class FixtureRoutingHooks : public GameRoutingHooks {
public:
    Stage CurrentStage() const override {
        return StageCtrl() != nullptr ? GameRoutingHooks::CurrentStage() : Stage::Login;
    }
};

class UiTest : public TinyFontTest {
protected:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    void SetUp() override {
        TinyFontTest::SetUp();
        std::filesystem::create_directories(dir_.path() / "pic");
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg",
                                 {
                                     {"btn001", ButtonStrip()},
                                     {"crt003", SolidPicture(1, 24, kWhite)},
                                     {"scr005", SolidPicture(10, 10, kGreen)},
                                     {"npg001", SolidPicture(15, 30, kGreen)},
                                     {"npg002", SolidPicture(15, 30, kGreen)},
                                     {"ash011", SolidPicture(10, 100, kGrey)},
                                     {"arw001", SolidPicture(36, 20, kYellow)},
                                     {"edt001", SolidPicture(60, 20, kGrey, {0})},
                                 }));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
        surface_.Fill(kSurfaceBg);
        clock_.SetMs(100000);
        SetElapsedStart();
    }
    void TearDown() override {
        ChineseRenderer().reset();
        PictureDB() = nullptr;
        pictureDb_.reset();
        TinyFontTest::TearDown();
    }

    int32_t Pic(const char* name) const { return PictureDB()->IndexOfPicture(name); }

    // One frame as the main loop runs it: the hover step, then every window drawn.
    void Frame() {
        handler_.BeginFrameHover();
        handler_.DrawAll();
    }
    // The mouse moves to (x, y) and a frame is drawn, so the element under it is hovered.
    void MoveTo(int32_t x, int32_t y) {
        handler_.MouseMove(0, x, y);
        Frame();
    }
    // A left click at (x, y): move there, draw, press and release.
    void ClickAt(int32_t x, int32_t y, int32_t button = 0) {
        MoveTo(x, y);
        handler_.MouseDown(button, 0, x, y);
        handler_.MouseUp(button, 0, x, y);
    }
    void Advance(uint32_t ms) { clock_.AdvanceMs(ms); }
    void Type(const ByteString& text) {
        for (char c : text) handler_.KeyPress(static_cast<uint8_t>(c));
    }
    void Key(uint16_t key) { handler_.KeyDown(key, 0); }

    // How many pixels of `colour` lie in the rectangle.
    int CountColour(const platform::Rect& r, uint16_t colour) const {
        int n = 0;
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            for (int32_t x = r.Left; x < r.Right; ++x)
                if (surface_.PixelAt(x, y) == colour) ++n;
        return n;
    }

    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer_{ChineseRenderer(), nullptr};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    platform::Surface surface_{200, 150};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    FakeCursorServices services_;
    Tqo_Cursor cursor_;
    ScopedGlobal<CursorServices*> cursorServices_{cursor_.Services, &services_};
    ScopedGlobal<Tqo_Cursor*> cursorGlobal_{GameCursor(), &cursor_};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal_{MenuHandler(), &handler_};
    FixtureRoutingHooks routingHooks_;
    ScopedRoutingHooks useRoutingHooks_{routingHooks_};
};

}  // namespace qc::test
