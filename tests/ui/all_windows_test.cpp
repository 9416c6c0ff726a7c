// Opens every window class the modules add to the window classes of the client, built by
// the real composition root, on the demo data headless: each window is made by its
// factory, shown, drawn on an 800x600 surface with the mouse over many points of it,
// hidden and freed through the free queue. A window fails, by its name, when it raises,
// draws nothing or leaves something registered with the menu handler; a leak fails the
// pass with the leaked blocks' origins; a crash under the sanitizers names the window it
// happened in. New window classes join by the one line their module adds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/core_module.h"
#include "base/errors.h"
#include "demo_data.h"
#include "engine/picturedb/cache_pic_db.h"
#include "support/demo_copy.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "text/gb_big5.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "ui/qo_listbox.h"
#include "ui/qo_scroll.h"
#include "ui_fixture.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#define QC_ALL_WINDOWS_SANITIZED 1
#endif

namespace qc::test {
namespace {

// A window that holds one control of every kind of the framework: the framework's
// controls are drawn and hovered together in one window besides the game's windows.
class ShowcaseWindow : public Tqo_Form {
public:
    ShowcaseWindow() {
        SetBounds(100, 80, 400, 300);
        SetBorderWidth(4);
        CaptionHeight = 20;
        auto* label = new Tqo_Label(this);
        label->SetCaption("A中");
        auto* fixed = new Tqo_FixedLabel(this);
        fixed->SetBounds(0, 20, 100, 20);
        fixed->SetCaption("AA");
        fixed->SetAlignment(1);
        fixed->Blink = true;
        auto* mav = new TMav_Label(this);
        mav->SetBounds(0, 40, 100, 20);
        mav->SetHint("A");
        mav->ShowHint = true;
        auto* clickable = new TB_Label(this);
        clickable->MoveTo(0, 60);
        clickable->SetCaption("?");
        int32_t x = 120;
        for (Tqo_Button* b : {new Tqo_Button(this), static_cast<Tqo_Button*>(new Tqo_ModalButton(this)),
                              static_cast<Tqo_Button*>(new Tqo_ModalButton2(this)),
                              static_cast<Tqo_Button*>(new Tqo_DoCloseButton(this))}) {
            b->SetBounds(x, 0, 20, 10);
            b->Picture = MenuPictureIndex("btn001");
            b->SetCaption("A");
            x += 30;
        }
        auto* drag = new Tqo_DragButton(this);
        drag->SetBounds(240, 0, 20, 10);
        drag->Picture = MenuPictureIndex("btn001");
        auto* slot = new Tqo_Image(this);
        slot->SetBounds(270, 0, 36, 36);
        auto* thumb = new Tqo_ScrollButton(this);
        thumb->Orientation = 1;
        thumb->SetBounds(380, 30, 10, 10);
        thumb->Picture = MenuPictureIndex("scr005");
        thumb->SetMinPos(30);
        thumb->SetMaxPos(200);
        auto* bar = new Tqo_ScrollBar(this);
        bar->SetBounds(350, 30, 20, 200);
        bar->ArrowWidth = 12;
        bar->ArrowHeight = 20;
        bar->TrackWidth = 12;
        bar->TrackLength = 150;
        bar->ThumbWidth = 20;
        bar->ThumbLength = 10;
        bar->LineStep = 1;
        bar->ThumbPicture = MenuPictureIndex("scr005");
        bar->SetRange(0, 20, 7);
        auto* list = new Tqo_ListBox(this);
        list->SetBounds(120, 40, 50, 50);
        list->AddItem("AAA");
        list->AddItem("A中");
        list->ItemIndex = 1;
        auto* editor = new Tqo_Editor(this);
        editor->SetBounds(0, 100, 150, 20);
        editor->SetCaption("A");
        editor->UpdateLayout();
        editor->SetText("AAAA");
        auto* right = new Tqo_Editor(this);
        right->SetAlignment(2);
        right->SetBounds(0, 130, 150, 20);
        right->SetText("AA");
        auto* secret = new Tqo_PasswdEditor(this);
        secret->SetBounds(0, 160, 150, 20);
        secret->Picture = MenuPictureIndex("edt001");
        secret->SetText("secret");
    }
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
};

// A skinned list with scroll buttons and more rows than it shows.
class ShowcaseList : public TMav_PopForm {
public:
    ShowcaseList() {
        SetBounds(200, 200, 120, 200);
        BuildScrollButtons();
        SetRowCount(30);
    }
};

#ifdef QC_ALL_WINDOWS_SANITIZED
// The window being opened, for the sanitizers' report when the process dies in it.
const char* windowBeingOpened = nullptr;
void NameWindowOnDeath() {
    if (windowBeingOpened != nullptr) std::fprintf(stderr, "all-windows test: died in window %s\n", windowBeingOpened);
}
#endif

constexpr uint16_t kAllWindowsBackground = 0x0821;

// Windows that draw nothing on the demo data: their pictures are not in the demo's menu
// archive, or they draw only once their opener has given them what they show. They are
// still opened, drawn and freed. The list may only shrink: a listed window that draws
// fails until its line goes.
const std::set<std::string, std::less<>> kBlankOnDemoData = {
    "TB_JPGAnim",      "Tzil_FloatForm",
    "TMav_CasinoMenu", "TLix_SelectForm", "TLix_ShowHint",   "TRud_GroupPicForm",
    "Tqo_PopForm",     "Tzil_ImportantMes",
};

class AllWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data_ = new TempDir();
        std::string error;
        if (!qc::test::WriteDemoCopy(data_->path(), error)) ADD_FAILURE() << error;
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }

    void SetUp() override {
        InitGbBig5Tables();
        SetDataRoots(data_->path() / "share", data_->path() / "maina");
        FontChineseType() = 0;
        LoadFontFiles();
        pictures_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictures_->ApplyVideoMemoryClass(2);
        PictureDB() = pictures_.get();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
        clock_.SetMs(100000);
        SetElapsedStart();
    }
    void TearDown() override {
        ChineseRenderer().reset();
        PictureDB() = nullptr;
        pictures_.reset();
        FreeFontFiles();
        InitGbBig5Tables();
    }

    // One frame as the main loop draws it: the windows, then the picture cache ages, so
    // that pictures no window drew any more give their room to the next ones.
    void Frame() {
        handler_.BeginFrameHover();
        handler_.DrawAll();
        pictures_->AgeCache();
    }
    int ChangedPixels() const {
        int n = 0;
        for (int32_t y = 0; y < screen_.Height(); ++y)
            for (int32_t x = 0; x < screen_.Width(); ++x) n += screen_.PixelAt(x, y) != kAllWindowsBackground;
        return n;
    }

    // Opens, draws, closes and frees one window; every failure names it.
    void OpenDrawClose(const std::string& name, Tqo_GrBasic* (*make)()) {
        SCOPED_TRACE("window " + name);
        ASSERT_EQ(handler_.WindowCount, 0) << "a window before it left something registered";
        Tqo_GrBasic* w = nullptr;
        ASSERT_NO_THROW(w = make());
        ASSERT_NE(w, nullptr);
        handler_.AddForm(w);
        EXPECT_NO_THROW({
            handler_.SetFormVisible(w, true);
            screen_.Fill(kAllWindowsBackground);
            Frame();
            bool drew = ChangedPixels() > 0;
            for (int32_t y = 0; y < 600; y += 37)
                for (int32_t x = 0; x < 800; x += 41) {
                    handler_.MouseMove(0, x, y);
                    Frame();
                }
            // Let hints, blinking and pressed looks run their timers.
            clock_.AdvanceMs(500);
            Frame();
            clock_.AdvanceMs(500);
            screen_.Fill(kAllWindowsBackground);
            Frame();
            drew = drew || ChangedPixels() > 0;
            if (kBlankOnDemoData.count(name) != 0)
                EXPECT_FALSE(drew) << name << " draws now: take it off the list of blank windows";
            else
                EXPECT_TRUE(drew) << name << " draws nothing";
            handler_.SetFormVisible(w, false);
            Frame();
            handler_.ProcessQueues();
        }) << name;
        handler_.FreeLater(w);
        EXPECT_NO_THROW(handler_.ProcessQueues()) << name;
        EXPECT_FALSE(handler_.IsRegistered(w)) << name;
        EXPECT_EQ(handler_.WindowCount, 0) << name << " left something registered with the menu handler";
        // A window that left something registered is freed with the handler's list, so
        // the next window starts alone.
        while (handler_.WindowCount > 0) {
            Tqo_GrBasic* left = static_cast<Tqo_GrBasic*>(handler_.Windows.Items(handler_.Windows.Count() - 1));
            handler_.RemoveForm(left);
        }
        Frame();
    }

    static TempDir* data_;
    TestClient client_;
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<uint16_t> fontSet_{FontChineseType(), FontChineseType()};
    ScopedGlobal<int32_t> setting_{ChineseType(), ChineseType()};
    ScopedGlobal<bool> display15_{Display15Bit(), false};
    std::unique_ptr<Tqo_CachePicDB> pictures_;
    ScopedGlobal<Tqo_CachePicDB*> picturesGlobal_{PictureDB(), PictureDB()};
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer_{ChineseRenderer(), nullptr};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    platform::Surface screen_{800, 600};
    ScopedGlobal<platform::Surface*> screenGlobal_{UiSurface(), &screen_};
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal_{GameCursor(), &cursor_};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal_{MenuHandler(), &handler_};
    FixtureRoutingHooks routingHooks_;
    ScopedRoutingHooks useRoutingHooks_{routingHooks_};
};

TempDir* AllWindows::data_ = nullptr;

TEST_F(AllWindows, EveryRegisteredWindowOpensDrawsAndClosesHeadless) {
    WindowFactories& windows = WindowClasses(client_.Context());
    // The framework's controls, shown together in windows of this test's own.
    windows.Add<ShowcaseWindow>("framework controls");
    windows.Add<ShowcaseList>("TMav_PopForm");
    ASSERT_GT(windows.Size(), 2u);
#ifdef QC_ALL_WINDOWS_SANITIZED
    __sanitizer_set_death_callback(NameWindowOnDeath);
    // Leaks of earlier tests of this process are not the windows'.
    bool leakFree = __lsan_do_recoverable_leak_check() == 0;
    // A leak check scans the whole heap (the demo's tables and caches), so the pass is
    // checked once at its end; the report above the failure shows where each leaked
    // block was made. Checking after every window names the window too, at many times
    // the cost: set QCLIENT_LEAK_CHECK_EACH_WINDOW=1 for that.
    const bool checkEach = std::getenv("QCLIENT_LEAK_CHECK_EACH_WINDOW") != nullptr;
#endif
    for (const WindowFactories::Entry& entry : windows.All()) {
#ifdef QC_ALL_WINDOWS_SANITIZED
        windowBeingOpened = entry.name.c_str();
#endif
        OpenDrawClose(entry.name, entry.make);
#ifdef QC_ALL_WINDOWS_SANITIZED
        if (checkEach && leakFree && __lsan_do_recoverable_leak_check() != 0) {
            ADD_FAILURE() << entry.name << " leaks (report above)";
            leakFree = false;
        }
        windowBeingOpened = nullptr;
#endif
    }
#ifdef QC_ALL_WINDOWS_SANITIZED
    if (!checkEach && leakFree && __lsan_do_recoverable_leak_check() != 0)
        ADD_FAILURE() << "a window leaks (report above); QCLIENT_LEAK_CHECK_EACH_WINDOW=1 names it";
    __sanitizer_set_death_callback(nullptr);
#endif
}

// The table refuses a name given twice and a factory that is missing, and makes a new
// window for each call by name.
TEST(WindowClassTable, NamesAreUniqueAndEachMakeIsANewWindow) {
    WindowFactories table;
    table.Add<Tqo_Form>("form");
    EXPECT_THROW(table.Add<Tqo_PopForm>("form"), GameError);
    EXPECT_THROW(table.Add("none", nullptr), GameError);
    EXPECT_EQ(table.Make("missing"), nullptr);
    std::unique_ptr<Tqo_GrBasic> a(table.Make("form"));
    std::unique_ptr<Tqo_GrBasic> b(table.Make("form"));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(table.Size(), 1u);
}

}  // namespace
}  // namespace qc::test
