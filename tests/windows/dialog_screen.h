// What the dialog tests draw on: the tiny font, a menu-picture archive with the dialogs'
// pictures (each a solid colour), an 800 x 600 UI surface, a menu handler, the routing
// hooks and a cursor, installed as the globals and restored afterwards. The clock is the test's own.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "base/globals.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"
#include "base/game_tick.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_element.h"
#include "ui/ui_fixture.h"
#include "support/game_tick_scope.h"

namespace qc::test {

constexpr uint16_t kDialogBack = kGrey;  // the dialogs' background pictures
constexpr uint16_t kEditorBack = 0x2104;  // the prompt's editor picture

class DialogScreen {
public:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    // `extra`: further pictures of the archive (the game windows' own).
    explicit DialogScreen(std::vector<ArchiveEntry> extra = {}) {
        InitGbBig5Tables();
        WriteTinyFont(dir_.path());
        SetDataRoots(dir_.path(), dir_.path());
        FontChineseType() = 0;
        LoadFontFiles();
        std::filesystem::create_directories(dir_.path() / "pic");
        std::vector<ArchiveEntry> entries{
            {"add004", SolidPicture(196, 144, kDialogBack)},
            {"add009", SolidPicture(194, 133, kDialogBack)},
            {"add001", SolidPicture(194, 195, kDialogBack)},
            {"add002", SolidPicture(240, 240, kDialogBack)},
            {"yes001", ButtonPair()},
            {"yes002", ButtonPair()},
            {"yes003", SolidPicture(140, 32, kEditorBack)},
            {"crt007", SolidPicture(1, 24, kWhite)},
        };
        for (ArchiveEntry& e : extra) entries.push_back(std::move(e));
        ok_ = WriteArchive(dir_.path() / "pic" / "menu.mrg", entries);
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
        surface_.Fill(kSurfaceBg);
        SetElapsedStart();
    }
    ~DialogScreen() {
        ChineseRenderer().reset();
        PictureDB() = nullptr;
        pictureDb_.reset();
        FreeFontFiles();
        InitGbBig5Tables();
    }

    // A 48 x 20 button's two frames: normal red, pressed blue.
    static std::string ButtonPair() {
        std::vector<uint16_t> px(96 * 20);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 96; ++x) px[static_cast<std::size_t>(y) * 96 + x] = x < 48 ? kRed : kBlue;
        return RawPicture12(96, 20, px);
    }

    bool Ready() const { return ok_; }
    void Frame() {
        handler_.BeginFrameHover();
        handler_.DrawAll();
    }
    void MoveTo(int32_t x, int32_t y) {
        handler_.MouseMove(0, x, y);
        Frame();
    }
    void ClickAt(int32_t x, int32_t y) {
        MoveTo(x, y);
        handler_.MouseDown(0, 0, x, y);
        handler_.MouseUp(0, 0, x, y);
    }
    int CountColour(const platform::Rect& r, uint16_t colour) const {
        int n = 0;
        for (int32_t y = r.Top; y < r.Bottom; ++y)
            for (int32_t x = r.Left; x < r.Right; ++x)
                if (surface_.PixelAt(x, y) == colour) ++n;
        return n;
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<uint16_t> fontSet_{FontChineseType(), FontChineseType()};
    ScopedGlobal<int32_t> setting_{ChineseType(), ChineseType()};
    ScopedGlobal<bool> display15_{Display15Bit(), false};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer_{ChineseRenderer(), nullptr};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal_{GameCursor(), &cursor_};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal_{MenuHandler(), &handler_};
    FixtureRoutingHooks routingHooks_;
    ScopedRoutingHooks useRoutingHooks_{routingHooks_};

private:
    bool ok_ = false;
};

}  // namespace qc::test
