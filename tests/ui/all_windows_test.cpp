// Opens every window class the modules add to the window classes of the client, built by
// the real composition root, on the demo data headless: each window is made by its
// factory, shown, drawn on an 800x600 surface with the mouse over many points of it,
// hidden and freed through the free queue. A window fails, by its name, when it raises,
// covers the system bar without being one of the windows that open over it, draws
// nothing, leaves something registered with the menu handler, or when one of its
// controls does not win the hover with the mouse on it; a leak fails the
// pass with the leaked blocks' origins; a crash under the sanitizers names the window it
// happened in. New window classes join by the one line their module adds.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/core_module.h"
#include "base/errors.h"
#include "demo_data.h"
#include "engine/picturedb/cache_pic_db.h"
#include "platform/codepage.h"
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
    "Tzil_FloatForm",
    "TMav_CasinoMenu", "TLix_SelectForm", "TLix_ShowHint",   "TRud_GroupPicForm",
    "Tqo_PopForm",     "Tzil_ImportantMes",
};

// Windows whose controls do not take the hover on the demo data on purpose, with the
// reason. They are probed all the same: a listed window whose controls all take the
// hover fails until its line goes.
const std::map<std::string, std::string, std::less<>> kControlsWithoutHover = {
    {"Tqo_NewRoleForm", "opens on the start-place map, a full-screen picture that takes every press; its "
                        "controls are drawn once a place is chosen"},
    {"Tuvo_PetLifeSkillForm", "without an active pet only the background and the skill icon are painted and "
                              "the window takes the hover; the demo character has no pet"},
    {"Tuvo_Pop_5", "draws its text and controls only while it is the one query pop-up, which a window made "
                   "by its factory alone is not"},
};

// The system bar: the column of the six system buttons at the right edge of the screen,
// from the first at (756, 0) to the slide button that ends at y 339.
constexpr int32_t kSystemBarLeft = 756, kSystemBarTop = 0, kSystemBarRight = 800, kSystemBarBottom = 339;

// Windows that open over the system bar on purpose: full-screen windows, windows as wide
// as the screen or reaching its right edge by their layout, and those that hide the bar
// while they are open. Every other window stays off it. The list may only shrink: a
// listed window that no longer meets the bar fails until its line goes.
const std::set<std::string, std::less<>> kOverTheSystemBar = {
    // Full screen, or the whole width at the top.
    "TWidgetGallery", "TLix_store", "TLix_MapForm", "TLix_BallForm", "TVy_SellsMainForm",
    // Wide windows whose layout reaches past x 756.
    "TMav_StudyWugon", "Tzil_WuGonTrain", "Tzil_WuGonTrainInfo", "Tzil_LearnRestriction", "TMav_TenBoard",
    "Tqo_ViewOrgRankForm", "Tqo_OrgRuleForm", "TRud_Store_Form", "TCard_System", "TMav_CartTicket",
    "TMav_BookWedding", "TMav_WedGift", "Tzil_ChandleryForm", "Tzil_Chandlery_BuyerForm", "Tzil_SaveStuffForm",
    "Tuvo_SaveStuffForm", "TUvo_ShowBmp", "TUvo_HappyPoke",
    // Windows at (280, 40), 500 wide; at (277, 24), 483 wide; the game-table lobby at the
    // right edge; the sea layout window at (520, 85); the house and headquarters toolboxes.
    "TUvo_WCGForm", "TUvo_WCGSelParty", "TQV_KingForm", "Tuvo_MonthCard_info_type", "TGup_KeyKing",
    "Tuvo_ZoneCompound", "Tuvo_HolyGrowItem", "Tuvo_WeapPowerAdd", "TLix_Inlay", "TMav_Casino", "TSea_Build",
    "TUVO_HomeWorkForm", "TRud_ZoneWorkForm",
};

// Whether a window's screen rectangle meets the system bar's.
bool MeetsSystemBar(const Tqo_GrBasic& w) {
    const TPoint at = w.ScreenPos();
    return w.Width > 0 && w.Height > 0 && at.X < kSystemBarRight && at.X + w.Width > kSystemBarLeft &&
           at.Y < kSystemBarBottom && at.Y + w.Height > kSystemBarTop;
}

// Whether the element takes a press: an enabled element, or an editor that takes input.
bool TakesPress(const Tqo_GrBasic& e) {
    if (const auto* editor = dynamic_cast<const Tqo_Editor*>(&e)) return e.Enabled || editor->InputEnabled;
    return e.Enabled;
}

std::string ClassNameOf(const Tqo_Element& e) {
    const char* raw = typeid(e).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : raw;
    std::free(demangled);
    if (name.rfind("qc::", 0) == 0) name.erase(0, 4);
    return name;
}

// A control as a failure names it: its class, its place among its parent's children,
// its caption or hint and its screen rectangle.
std::string Describe(const Tqo_Element* e) {
    if (e == nullptr) return "nothing";
    const Tqo_GrBasic* g = const_cast<Tqo_Element*>(e)->AsGrBasic();
    if (g == nullptr) return ClassNameOf(*e) + " (a world object)";
    std::ostringstream out;
    out << ClassNameOf(*g);
    if (g->Parent != nullptr) {
        std::size_t index = 0;
        while (index < g->Parent->Children.size() && g->Parent->Children[index] != g) ++index;
        out << " #" << index << " of " << ClassNameOf(*g->Parent);
    }
    if (!g->Caption.empty()) out << " \"" << platform::GbkToUtf8(g->Caption) << "\"";
    else if (!g->Hint.empty()) out << " hint \"" << platform::GbkToUtf8(g->Hint) << "\"";
    const TPoint at = g->ScreenPos();
    out << " at (" << at.X << "," << at.Y << ") " << g->Width << "x" << g->Height;
    return out.str();
}

bool InSubtree(const Tqo_GrBasic& root, const Tqo_Element* e) { return e != nullptr && root.Contains(e); }

// Whether a visible element drawn after `e` or one of its ancestors (below `window`)
// lies over the screen point. A window draws its children last first (Tqo_Form::Draw),
// so the siblings before an element in its parent's list are drawn after it.
bool CoveredAt(const Tqo_GrBasic& window, const Tqo_GrBasic& e, int32_t x, int32_t y) {
    for (const Tqo_GrBasic* n = &e; n != &window && n->Parent != nullptr; n = n->Parent) {
        for (const Tqo_GrBasic* sibling : n->Parent->Children) {
            if (sibling == n) break;
            if (sibling->Visible && sibling->ScreenRectContains(x, y)) return true;
        }
    }
    return false;
}

// The visible controls that take a press, found depth first under `e`.
void CollectControls(Tqo_GrBasic& e, std::vector<Tqo_GrBasic*>& out) {
    for (Tqo_GrBasic* child : e.Children) {
        if (!child->Visible) continue;
        if (TakesPress(*child)) out.push_back(child);
        CollectControls(*child, out);
    }
}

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
        solidPicture_ = MenuPictureIndex("Map024");
        EXPECT_GE(solidPicture_, 0) << "the demo data lacks the picture the controls are probed with";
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
    // Whether the control, drawn by itself with the mouse at (x, y), takes the hover
    // there (itself or something inside it): picture controls take it only on their
    // opaque pixels. The handler's hover slots are left as they were.
    bool ClaimsPoint(Tqo_GrBasic& control, int32_t x, int32_t y) {
        Tqo_Element* const hovered = handler_.Hovered;
        Tqo_Element* const candidate = handler_.HoverCandidate;
        handler_.Hovered = nullptr;
        handler_.HoverCandidate = nullptr;
        handler_.SetMousePos(x, y);
        control.Draw(handler_);
        const bool claims = InSubtree(control, handler_.Hovered) || InSubtree(control, handler_.HoverCandidate);
        handler_.Hovered = hovered;
        handler_.HoverCandidate = candidate;
        return claims;
    }

    // A point of the control where it takes the hover by itself, inside the window, on
    // the screen and not under an element drawn after it: its centre when it takes that,
    // else the first of a 5 x 5 grid over it.
    bool ProbePoint(Tqo_GrBasic& window, Tqo_GrBasic& control, int32_t& px, int32_t& py) {
        const TPoint at = control.ScreenPos();
        auto usable = [&](int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < 800 && y < 600 && window.ScreenRectContains(x, y) &&
                   control.ScreenRectContains(x, y) && !CoveredAt(window, control, x, y) && ClaimsPoint(control, x, y);
        };
        px = at.X + control.Width / 2;
        py = at.Y + control.Height / 2;
        if (usable(px, py)) return true;
        for (int32_t j = 0; j < 5; ++j)
            for (int32_t i = 0; i < 5; ++i) {
                px = at.X + static_cast<int32_t>(int64_t{control.Width} * (2 * i + 1) / 10);
                py = at.Y + static_cast<int32_t>(int64_t{control.Height} * (2 * j + 1) / 10);
                if (usable(px, py)) return true;
            }
        return false;
    }

    // With the mouse on each visible control that takes a press, at a point where the
    // control takes the hover by itself and nothing drawn after it lies, one frame as the
    // main loop draws it must leave that control, or something inside it, hovered: the
    // element drawn last under the mouse takes the press, so a window that takes the
    // hover over its controls gets every press meant for them.
    // Returns one line for each control that does not win the hover.
    std::vector<std::string> ControlsWithoutHover(Tqo_GrBasic& window) {
        std::vector<Tqo_GrBasic*> controls;
        CollectControls(window, controls);
        std::vector<std::string> failures;
        for (Tqo_GrBasic* control : controls) {
            // A frame may rebuild the window's children: only controls still in it are probed.
            std::vector<Tqo_GrBasic*> now;
            CollectControls(window, now);
            if (std::find(now.begin(), now.end(), control) == now.end()) continue;
            if (control->Width <= 0 || control->Height <= 0) continue;
            int32_t x = 0;
            int32_t y = 0;
            const int32_t picture = control->Picture;
            bool found = ProbePoint(window, *control, x, y);
            bool substituted = false;
            if (!found && solidPicture_ >= 0 && picture != solidPicture_) {
                // Picture controls take the hover only on opaque pixels of their picture (and
                // draw nothing without one), and the demo data lacks many of the pictures:
                // such a control is probed with a picture that is opaque all over.
                control->Picture = solidPicture_;
                found = ProbePoint(window, *control, x, y);
                substituted = true;
            }
            if (found) {
                handler_.MouseMove(0, x, y);
                Frame();
                // A window that gives its controls their pictures as it draws them (an empty
                // slot has none) was not probed with the substitute.
                const bool probed = !substituted || control->Picture == solidPicture_;
                if (probed && !InSubtree(*control, handler_.Hovered))
                    failures.push_back(Describe(handler_.Hovered) + " takes the hover at (" + std::to_string(x) +
                                       "," + std::to_string(y) + ") over " + Describe(control));
            }
            now.clear();
            CollectControls(window, now);
            if (std::find(now.begin(), now.end(), control) != now.end()) control->Picture = picture;
        }
        return failures;
    }
    void ProbeControls(const std::string& name, Tqo_GrBasic& window) {
        // A window that draws nothing on the demo data draws none of its controls.
        if (kBlankOnDemoData.count(name) != 0) return;
        const std::vector<std::string> failures = ControlsWithoutHover(window);
        const auto exempt = kControlsWithoutHover.find(name);
        if (exempt != kControlsWithoutHover.end()) {
            EXPECT_FALSE(failures.empty()) << name << ": its controls take the hover now: take it off the list of "
                                                      "windows whose controls do not (" << exempt->second << ")";
            return;
        }
        for (const std::string& failure : failures) ADD_FAILURE() << name << ": " << failure;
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
            const TPoint at = w->ScreenPos();
            if (kOverTheSystemBar.count(name) != 0)
                EXPECT_TRUE(MeetsSystemBar(*w)) << name << " no longer meets the system bar: take it off the list of "
                                                           "windows over the bar";
            else
                EXPECT_FALSE(MeetsSystemBar(*w)) << name << " at (" << at.X << "," << at.Y << ") " << w->Width << "x"
                                                 << w->Height << " covers the system bar";
            ProbeControls(name, *w);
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
    // A demo picture of one colour all over, large enough for the frames of any control.
    int32_t solidPicture_ = -1;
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

// A window with a picture button, a button whose picture the data lacks, an editor, and
// a button under a label that lies over it (drawn after it: the label wins there).
class HoverOrderWindow : public Tqo_Form {
public:
    explicit HoverOrderWindow(bool hoverFirst) : hoverFirst_(hoverFirst) {
        SetBounds(100, 100, 300, 200);
        auto* cover = new Tqo_Label(this);
        cover->SetBounds(200, 100, 60, 40);
        auto* pictured = new Tqo_Button(this);
        pictured->SetBounds(10, 10, 40, 20);
        pictured->Picture = MenuPictureIndex("Map024");
        auto* bare = new Tqo_Button(this);
        bare->SetBounds(60, 10, 40, 20);
        auto* editor = new Tqo_Editor(this);
        editor->SetBounds(10, 50, 150, 20);
        auto* covered = new Tqo_Button(this);
        covered->SetBounds(210, 110, 40, 20);
        covered->Picture = MenuPictureIndex("Map024");
    }
    void Draw(Tqo_MenuHandler& handler) override {
        if (hoverFirst_) return DrawWindow(handler);
        if (!Visible) return;
        Tqo_Form::Draw(handler);
        if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    }

private:
    bool hoverFirst_;
};

// The probe names every control of a window that takes the hover after drawing them
// (the covered button aside, which nothing reaches), and none of a window that takes it
// first.
TEST_F(AllWindows, TheHoverProbeNamesTheControlsOfAWindowThatTakesTheHoverLast) {
    for (const bool hoverFirst : {false, true}) {
        SCOPED_TRACE(hoverFirst ? "hover first" : "hover last");
        HoverOrderWindow window(hoverFirst);
        handler_.AddForm(&window);
        handler_.SetFormVisible(&window, true);
        Frame();
        const std::vector<std::string> failures = ControlsWithoutHover(window);
        handler_.RemoveForm(&window);
        if (hoverFirst) {
            EXPECT_TRUE(failures.empty()) << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 3u);
        EXPECT_NE(failures[0].find("HoverOrderWindow at (100,100) 300x200 takes the hover at (130,120) over "
                                   "Tqo_Button #1 of"),
                  std::string::npos)
            << failures[0];
        EXPECT_NE(failures[1].find("Tqo_Button #2"), std::string::npos) << failures[1];
        EXPECT_NE(failures[2].find("Tqo_Editor #3"), std::string::npos) << failures[2];
    }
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
