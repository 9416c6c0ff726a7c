// The main window on the headless display: start-up order and its fatal checks,
// "Other.dat", the display mode question, the 20 ms tick and the shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data_checksums.h"
#include "core/game_set.h"
#include "app/main_window.h"
#include "core/gm_monitor.h"
#include "core/main_window_link.h"
#include "core/services/owed_clear_scene.h"
#include "app/main_window_state.h"
#include "app/prlfile.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "app/qo_stagectrl.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "kungfu/vy_kfmanager.h"
#include "demo_data.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/sprite/role_palette.h"
#include "engine/sprite/mainrole.h"
#include "engine/sound/sound_player.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "support/item_table_writer.h"
#include "support/peer_process.h"
#include "support/sprite_writer.h"
#include "support/wave_writer.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/timed_effect.h"
#include "features/skills/rud_compos.h"
#include "features/transport/mav_cartmanager.h"
#include "engine/util/keys.h"
#include "engine/util/text_utils.h"
#include "engine/util/word_filter.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "world/child_routes.h"
#include "world/flash_pictures.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "features/sea/mav_boatmanager.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "net/wire.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless_script.h"
#include "platform/message_box_face.h"
#include "support/demo_copy.h"
#include "support/coded_font.h"
#include "support/picture_writer.h"
#include "support/png_reader.h"
#include "support/archive_writer.h"
#include "support/damage.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/qo_tpu_chin.h"
#include "platform/inifile.h"
#include "text/game_setting.h"
#include "core/settings_ini.h"
#include "text/gb_big5.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/key_routing.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_element.h"
#include "ui/qo_form.h"
#include "core/services/scene_service.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_messageform.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;
using platform::MessageBoxResult;

class MainWindowTest : public ::testing::Test {
public:
    fs::path Share() const { return dir_.path() / "share"; }
    fs::path Maina() const { return dir_.path() / "maina"; }

protected:
    MainWindowTest()
        : clockScope_(clock_),
          dataScope_(DataRoot(), DataRoot()),
          clientScope_(ClientRoot(), ClientRoot()),
          localeScope_(SimplifiedLocale(), true),
          chineseScope_(ChineseType(), 0),
          fullScope_(FullScreen(), false),
          changedScope_(DisplayModeChanged(), false),
          guardScope_(DisplayGuard(), true),
          lsScope_(LoginServerName(), ByteString()),
          gwScope_(GatewayName(), ByteString()),
          addrScope_(GatewayAddress(), ByteString()),
          portScope_(GatewayPort(), 0),
          accountScope_(LaunchAccount(), ByteString()),
          passwordScope_(LaunchPassword(), ByteString()),
          dateScope_(ServerDateTime(), 0.0),
          baseScope_(ServerTimeBase(), 0u),
          pingScope_(Ping(), TPing{}),
          linkScope_(MainWindowLink(), TMainWindowLink{}),
          sessionScope_(Session(), SessionValues{}),
          launchScope_(LaunchArgs(), LaunchArguments{}),
          resumeScope_(ConnectionResumeSwitch(), false),
          requestScope_(ConnectionResumeRequest(), false),
          shotFolderScope_(ScreenshotFolder(), fs::path()),
          shotSourceScope_(ScreenshotSource, nullptr),
          uiSurfaceScope_(UiSurface(), nullptr),
          sink_([this](LogLevel, std::string_view line) { log_.emplace_back(line); }) {
        clock_.SetMs(5000000);
        std::string error;
        if (!qc::test::WriteDemoCopy(dir_.path(), error)) ADD_FAILURE() << error;
        SetDataRoots(Share(), Maina());
        env_.exeDir = Maina();
        env_.realDelays = false;
        env_.hasMmx = true;
        env_.windowsVersion = 10;
        env_.physicalMemoryKb = 200000;
    }
    ~MainWindowTest() override {
        form_.reset();
        ReleaseProgramObjects();
    }

    TForm1& Make(std::vector<std::string> args = {}) {
        env_.args = std::move(args);
        form_ = std::make_unique<TForm1>(display_, &sound_, env_);
        return *form_;
    }
    // The pointer moves to (x, y): the display's event, taken by the window.
    void MoveMouse(TForm1& form, int x, int y) {
        platform::InputEvent move;
        move.kind = platform::InputEvent::Kind::MouseMove;
        move.x = x;
        move.y = y;
        display_.PushEvent(move);
        platform::InputEvent e;
        ASSERT_TRUE(display_.PollEvent(e));
        form.HandleInput(e);
    }
    std::string OtherDat() const { return platform::ReadWholeFile(Maina() / "Other.dat").value_or("<missing>"); }
    bool Logged(const std::string& part) const {
        for (const auto& l : log_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // The window builds its own message box with the core windows.
    TestClient client_{TestClient::Options{.messageBox = false, .ownState = true}};
    TempDir dir_;
    platform::ManualClock clock_;
    platform::ScopedClock clockScope_;
    ScopedGlobal<std::string> dataScope_;
    ScopedGlobal<std::string> clientScope_;
    ScopedGlobal<bool> localeScope_;
    ScopedGlobal<int32_t> chineseScope_;
    ScopedGlobal<bool> fullScope_;
    ScopedGlobal<bool> changedScope_;
    ScopedGlobal<bool> guardScope_;
    ScopedGlobal<ByteString> lsScope_;
    ScopedGlobal<ByteString> gwScope_;
    ScopedGlobal<ByteString> addrScope_;
    ScopedGlobal<int32_t> portScope_;
    ScopedGlobal<ByteString> accountScope_;
    ScopedGlobal<ByteString> passwordScope_;
    ScopedGlobal<double> dateScope_;
    ScopedGlobal<uint32_t> baseScope_;
    ScopedGlobal<TPing> pingScope_;
    ScopedGlobal<TMainWindowLink> linkScope_;
    ScopedGlobal<SessionValues> sessionScope_;
    ScopedGlobal<LaunchArguments> launchScope_;
    ScopedGlobal<bool> resumeScope_;
    ScopedGlobal<bool> requestScope_;
    ScopedGlobal<fs::path> shotFolderScope_;
    ScopedGlobal<const platform::Surface*> shotSourceScope_;
    ScopedGlobal<platform::Surface*> uiSurfaceScope_;
    std::vector<std::string> log_;
    ScopedLogSink sink_;
    platform::HeadlessDisplay display_;
    platform::HeadlessSoundDevice sound_;
    StartupEnvironment env_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(MainWindowTest, StartsOnTheDemoDataAndDrawsTheIntroPicture) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    // The window installs the stage screen, the one service the composition root leaves.
    EXPECT_FALSE(Context().stageScreen.IsNullForm());
    EXPECT_TRUE(form.DisplayInitialized());
    EXPECT_TRUE(display_.IsOpen());
    EXPECT_FALSE(display_.FullScreen());
    EXPECT_EQ(display_.Caption(), " ");  // no server names on the command line
    EXPECT_TRUE(display_.Messages().empty());
    ASSERT_NE(StageCtrl(), nullptr);
    ASSERT_NE(GameSet(), nullptr);
    EXPECT_EQ(GameSet()->MemoryClass, 3);
    EXPECT_EQ(GameSet()->VideoClass, 2);
    EXPECT_EQ(form.ResumeValue, TForm1::kInitialResumeMarker);
    EXPECT_EQ(form.VariantFlags, (std::array<bool, 4>{true, true, false, false}));
    // The program's own version text, which the login message carries.
    EXPECT_EQ(ExeFileVersion().Text, ByteString(QCLIENT_VERSION));
    EXPECT_EQ(FileVersionText(), ExeFileVersion().Text);

    clock_.AdvanceMs(20);
    form.DXTimer1Timer();
    // The game tick starts at about 432,000.
    EXPECT_GE(GameTick(), 432000u);
    EXPECT_LT(GameTick(), 432100u);
    ASSERT_EQ(display_.FrameCount(), 1);
    const auto& frame = display_.LastFrame();
    ASSERT_EQ(frame.size(), 800u * 600u);
    EXPECT_NE(frame[300 * 800 + 400], 0);  // the picture's light band
}

// The window's start reads the battle settings file "setting\\Setting.ini" of the data
// folder before anything of the window exists: its practice-time switch and time (seconds
// to milliseconds), its log switch with the client-log flag. Without the file every
// setting keeps its value and the client-log flag is not touched.
TEST_F(MainWindowTest, TheStartReadsTheBattleSettingsFileWhenItExists) {
    struct Case {
        const char* what;
        const char* file;  // null: no file
        uint8_t open, showLog, logFlag;
        int32_t time;
    } cases[] = {
        {"the file", "[SpWugon]\r\nSp_Wugon_Open=1\r\nSp_Wugon_ProcessTime=90\r\n[ShowLog]\r\nShowClientLog=1\r\n", 1, 1, 1, 90000},
        {"no file", nullptr, 7, 7, 0, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form_.reset();
        ReleaseProgramObjects();
        // What the settings held before: kept where no file is read.
        BattleSettings before;
        before.SpWugonOpen = 7, before.ShowClientLog = 7, before.SpWugonProcessTime = 1234;
        ScopedGlobal<BattleSettings> settings{ProgramBattleSettings(), before};
        fs::remove_all(Share() / "setting");
        if (c.file != nullptr) {
            ASSERT_TRUE(platform::CreateDirs(Share() / "setting"));
            ASSERT_TRUE(platform::WriteFileReplacing(Share() / "setting" / "Setting.ini", c.file));
        }
        TForm1& form = Make();
        ASSERT_TRUE(form.FormCreate());
        const BattleSettings& s = ProgramBattleSettings();
        EXPECT_EQ(s.SpWugonOpen, c.open);
        EXPECT_EQ(s.SpWugonProcessTime, c.time);
        EXPECT_EQ(s.ShowClientLog, c.showLog);
        EXPECT_EQ(s.ClientLogFlag, c.logFlag);
    }
}

struct FatalCase {
    const char* name;
    std::function<void(MainWindowTest&, StartupEnvironment&)> setup;
    std::vector<std::string> args;
    std::string message;
    int exitCode;
    std::string otherDat;  // what the shutdown writes (byte 1 repeats byte 0)
};

// A start-up box is the game's own panel, its text drawn with the game's font: the glyphs
// are on screen whatever the host's locale (no host font or locale takes part), in the
// locale's characters (traditional on a Taiwan locale), as the text the box was given.
TEST_F(MainWindowTest, StartUpBoxesShowTheirTextInTheGameFontUnderEveryLocale) {
    struct Case {
        const char* name;
        std::function<void(MainWindowTest&)> setup;
        std::vector<std::string> args;
        ByteString message;
    };
    const Case cases[] = {
        {"expansion missing", [](MainWindowTest& t) { fs::remove(t.Share() / "role" / "npc32.mrg"); }, {},
         "版本错误，请安装「云海长歌」资料片再进行游戏！"},
        {"bad port", [](MainWindowTest&) {}, {"-gwsport", "70x0"}, "参数 -gwsport 的值不是有效的端口号: 70x0"},
    };
    const std::string savedLang = std::getenv("LANG") ? std::getenv("LANG") : "";
    for (const char* lang : {"C", "C.UTF-8", "zh_TW.UTF-8"}) {
        ::setenv("LANG", lang, 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ScopedGlobal<bool> locale(SimplifiedLocale(), DetectSimplifiedLocale());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lang) + ": " + c.name);
            form_.reset();
            ReleaseProgramObjects();
            fs::remove_all(dir_.path() / "share");
            fs::remove_all(dir_.path() / "maina");
            std::string error;
            ASSERT_TRUE(qc::test::WriteDemoCopy(dir_.path(), error)) << error;
            // Every glyph of the coded font carries its own ink pattern.
            WriteCodedFont(Share());
            c.setup(*this);
            TForm1& form = Make(c.args);
            EXPECT_FALSE(form.FormCreate());
            form.FormDestroy();
            const ByteString shown = ToDisplayGbkText(c.message);
            ASSERT_FALSE(display_.Messages().empty());
            EXPECT_EQ(display_.Messages().back(), shown);
            ASSERT_TRUE(display_.LastBoxDrawn());
            platform::Surface box(platform::Display::kWidth, platform::Display::kHeight);
            for (int y = 0; y < box.Height(); ++y)
                for (int x = 0; x < box.Width(); ++x)
                    box.SetPixel(x, y, display_.LastBoxFrame()[static_cast<size_t>(y) * box.Width() + x]);
            const platform::MessageBoxFace face = platform::LayoutMessageBox(platform::MessageBoxButtons::Ok);
            EXPECT_TRUE(TextShownAt(box, face.textArea.Left, face.textArea.Top, shown, 0xFFFF));
            EXPECT_TRUE(TextShownAt(box, face.buttons[0].Left + (static_cast<int>(face.buttons[0].Width()) - 24) / 2,
                                    face.buttons[0].Top + 6, "确定", 0xFFFF));
        }
    }
    if (savedLang.empty()) ::unsetenv("LANG");
    else ::setenv("LANG", savedLang.c_str(), 1);
}

TEST_F(MainWindowTest, EveryFatalStartUpCheckShowsItsMessageAndEnds) {
    const std::vector<FatalCase> cases{
        {"no MMX", [](MainWindowTest&, StartupEnvironment& e) { e.hasMmx = false; }, {},
         "Playing the game needs MMX CPU !", 1, "\x01\x01"},
        {"expansion missing",
         [](MainWindowTest& t, StartupEnvironment&) { fs::remove(t.Share() / "role" / "npc32.mrg"); }, {},
         "版本错误，请安装「云海长歌」资料片再进行游戏！", 1, "\x01\x01"},
        {"expansion short",
         [](MainWindowTest& t, StartupEnvironment&) { fs::resize_file(t.Share() / "role" / "npc31.mrg", 35999999); },
         {}, "版本错误，请安装「云海长歌」资料片再进行游戏！", 1, "\x01\x01"},
        {"effect table", [](MainWindowTest& t, StartupEnvironment&) { fs::remove(t.Share() / "dat" / "Effect.dat"); },
         {}, "do not find <dat\\Effect.dat>", 1, std::string(2, '\0')},
        // A file that is there but unreadable is named damaged, cut to half or garbage.
        {"effect table cut",
         [](MainWindowTest& t, StartupEnvironment&) { CutToHalf(t.Share() / "dat" / "Effect.dat"); }, {},
         "<dat\\Effect.dat> is damaged", 1, std::string(2, '\0')},
        {"effect table garbage",
         [](MainWindowTest& t, StartupEnvironment&) { FillRandom(t.Share() / "dat" / "Effect.dat"); }, {},
         "<dat\\Effect.dat> is damaged", 1, std::string(2, '\0')},
        // The font: without its glyphs the game cannot show a text.
        {"font missing", [](MainWindowTest& t, StartupEnvironment&) { fs::remove(t.Share() / "font" / "tatpc1.jpc"); },
         {}, "font file missing: font\\tatpc1.jpc", 1, "\x01\x01"},
        {"font cut", [](MainWindowTest& t, StartupEnvironment&) { CutToHalf(t.Share() / "font" / "tatpc2.jpc"); }, {},
         "font file damaged (too short): font\\tatpc2.jpc", 1, "\x01\x01"},
        {"bad port", [](MainWindowTest&, StartupEnvironment&) {}, {"-gwsport", "70x0", "-password", "Sekrit99"},
         "参数 -gwsport 的值不是有效的端口号: 70x0", 2, "\x01\x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh installation for each case.
        form_.reset();
        ReleaseProgramObjects();
        fs::remove_all(dir_.path() / "share");
        fs::remove_all(dir_.path() / "maina");
        std::string error;
        ASSERT_TRUE(qc::test::WriteDemoCopy(dir_.path(), error)) << error;
        FullScreen() = true;
        StartupEnvironment saved = env_;
        c.setup(*this, env_);
        TForm1& form = Make(c.args);
        const size_t before = display_.Messages().size();
        EXPECT_FALSE(form.FormCreate());
        env_ = saved;
        ASSERT_EQ(display_.Messages().size(), before + 1);
        EXPECT_EQ(display_.Messages().back(), c.message);
        EXPECT_TRUE(form.Halting);
        EXPECT_TRUE(form.Terminated());
        EXPECT_EQ(form.ExitCode(), c.exitCode);
        form.FormDestroy();
        // Only "Other.dat" is written: without a settings object byte 1 repeats byte 0
        // (the full-screen flag from before or after "Other.dat" was read).
        EXPECT_EQ(OtherDat(), c.otherDat);
        EXPECT_EQ(StageCtrl(), nullptr);
        for (const auto& l : log_) EXPECT_EQ(l.find("Sekrit99"), std::string::npos);
    }
}

TEST_F(MainWindowTest, UnreadableTablesThatDoNotEndTheStartAreNamedMissingOrDamaged) {
    // The daily-login table is optional, missing or damaged alike; the item and NPC tables
    // fall back to what they can read. Each file is named once with what is wrong.
    enum Damage { kRemove, kEmpty, kCut, kRandom };
    struct Case {
        const char* file;  // under share/dat
        Damage damage;
        std::string line;  // the one log line that names it
    };
    const Case cases[] = {
        {"DayLoginItem.dat", kRemove, "data file dat\\DayLoginItem.dat missing"},
        {"DayLoginItem.dat", kEmpty, "data file dat\\DayLoginItem.dat damaged"},
        {"DayLoginItem.dat", kCut, "data file dat\\DayLoginItem.dat damaged"},
        {"DayLoginItem.dat", kRandom, "data file dat\\DayLoginItem.dat damaged"},
        {"Item3.dat", kEmpty, "data file Dat\\Item3.dat damaged: 0 bytes, no whole record"},
        {"Item3.dat", kRemove, "data file Dat\\Item3.dat missing"},
        {"NPc3.Dat", kEmpty, "data file Dat\\Npc3.Dat damaged"},
        {"NPc3.Dat", kRemove, "data file Dat\\Npc3.Dat missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " damage " + std::to_string(c.damage));
        form_.reset();
        ReleaseProgramObjects();
        const fs::path file = Share() / "dat" / c.file;
        std::string error;
        ASSERT_TRUE(qc::test::WriteDemoCopy(dir_.path(), error)) << error;
        switch (c.damage) {
            case kRemove: fs::remove(file); break;
            case kEmpty: fs::resize_file(file, 0); break;
            case kCut: ASSERT_TRUE(CutToHalf(file)); break;
            case kRandom: ASSERT_TRUE(FillRandom(file)); break;
        }
        log_.clear();
        EXPECT_TRUE(Make().FormCreate());
        EXPECT_FALSE(form_->Halting);
        int lines = 0;
        for (const auto& l : log_) lines += l.find(c.line) != std::string::npos;
        EXPECT_EQ(lines, 1) << c.line;
        form_->FormDestroy();
    }
}

// Lower case with slashes: the game's names and the paths of the disk compare alike.
std::string NameForm(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\\') c = '/';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

TEST_F(MainWindowTest, DamagedDataFilesAreNamedWhereTheyAreRead) {
    // Each file emptied, cut to half or its header scrambled, then read by its own loader
    // (the start-up, or the loader that runs later in a session). A start that cannot go
    // on names the file in its box and its log; one that goes on names it in one log line
    // that says it is damaged.
    enum Damage { kEmpty, kCut, kHeader, kWrite };
    struct Case {
        const char* file;  // under the installation's folder
        Damage damage;
        std::function<void(TForm1&)> read;  // after the start; null: the start reads it
        bool ends = false;
        std::string bytes = {};  // kWrite: the file's damaged contents
    };
    const Case cases[] = {
        {"maina/Other.dat", kEmpty, {}},
        {"share/version/QVKRVer.ini", kEmpty, {}},
        // Read at the start when the program's unit made the word filter.
        {"share/dat/DirtyWord.Dat", kEmpty,
         [](TForm1&) { DGL_DirtyWord().LoadFromFile(DataPath("Dat\\DirtyWord.Dat").value()); }},
        // A palette set may hold no records; one that ends inside a record is cut.
        {"share/role/girl.pal", kWrite, {}, false,
         std::string(RolePaletteRd::kSize + 1000, '\0')},
        // The login stage's picture, read when the stage is entered.
        {"share/pic/backpic.jpg", kEmpty, [](TForm1&) { StageCtrl()->LeaveStage(); }},
        {"share/pic/backpic.jpg", kCut, [](TForm1&) { StageCtrl()->LeaveStage(); }},
        {"share/dat/CartPath.dat", kEmpty, [](TForm1&) { TMav_CartManager carts; }},
        {"share/dat/CartSta.dat", kCut, [](TForm1&) { TMav_CartManager carts; }},
        {"share/dat/CartRoot.dat", kCut, [](TForm1&) { TMav_CartManager carts; }},
        {"share/dat/ChildLine.dat", kEmpty, [](TForm1&) { delete TChild_Route::Create(); }},
        {"share/dat/SingleFlashPic.dat", kEmpty, [](TForm1&) { TFlashPicManager().LoadTable(); }},
        {"share/dat/SingleFlashPic.dat", kCut, [](TForm1&) { TFlashPicManager().LoadTable(); }},
        {"share/dat/cmpnent.dat", kEmpty, [](TForm1&) { TRud_ComPos().LoadRecipeTable(); }},
        {"share/dat/PlugIn_MoveMap.dat", kEmpty,
         [](TForm1&) { TPlugIn_Common().LoadFromFile("dat\\PlugIn_MoveMap.dat"); }},
        {"share/pic/Comt2.Pos", kEmpty, [](TForm1&) { TRud_Draw draw; }},
        {"share/pic/S02.pak", kEmpty, [](TForm1&) { TRud_Draw draw; }},
        {"share/rol/Rol.mrg", kEmpty, [](TForm1&) { ChecksumDataFiles(0); }},
        // The client moves the friend list into the data folder; it is read from there.
        {"share/prlfile/qv00000004321.frd", kEmpty,
         [](TForm1& form) {
             StageCtrl()->OwnCharacterId = 4321;
             form.OnGameStageEntered();
         }},
        {"share/prlfile/qv00000004321.frd", kWrite,
         [](TForm1& form) {
             StageCtrl()->OwnCharacterId = 4321;
             form.OnGameStageEntered();
         },
         false, std::string("\x03\x00", 2) + std::string(45, '\0')},
        // The picture database's archives: without them no window has a picture. The
        // client makes the missing ones as empty archives (eight zero bytes), so these are
        // written here whether the demo has them or not.
        {"share/pic/menu2.mrg", kEmpty, {}, true},
        {"share/pic/KComMrg4.mrg", kHeader, {}, true},
        {"share/pic/rtmenu1.mrg", kHeader, {}, true},
    };
    for (const Case& c : cases) {
        const char* kNames[] = {"emptied", "cut", "header scrambled", "rewritten"};
        SCOPED_TRACE(std::string(c.file) + " " + kNames[c.damage]);
        form_.reset();
        ReleaseProgramObjects();
        fs::remove_all(Share());
        fs::remove_all(Maina());
        std::string error;
        ASSERT_TRUE(qc::test::WriteDemoCopy(dir_.path(), error)) << error;
        const fs::path file = dir_.path() / c.file;
        fs::create_directories(file.parent_path());
        switch (c.damage) {
            case kEmpty: ASSERT_TRUE(platform::WriteFileReplacing(file, "")); break;
            case kCut: ASSERT_TRUE(CutToHalf(file)); break;
            case kHeader:
                // An entry count whose directory would end past the 32-bit positions.
                ASSERT_TRUE(platform::WriteFileReplacing(file, std::string("\x00\x00\x00\x20\0\0\0\0", 8)));
                break;
            case kWrite: ASSERT_TRUE(platform::WriteFileReplacing(file, c.bytes)); break;
        }
        // The name as the log gives it: relative to the data or the client folder.
        const std::string name = NameForm(std::string_view(c.file).substr(6));
        log_.clear();
        // A sink of its own: the repeat limit counts afresh for each case.
        ScopedLogSink sink([this](LogLevel, std::string_view line) { log_.emplace_back(line); });
        TForm1& form = Make();
        const size_t boxes = display_.Messages().size();
        const bool started = form.FormCreate();
        if (c.ends) {
            EXPECT_FALSE(started);
            ASSERT_EQ(display_.Messages().size(), boxes + 1);
            EXPECT_NE(NameForm(display_.Messages().back()).find(name), std::string::npos) << display_.Messages().back();
            EXPECT_NE(form.ExitCode(), 0);
            EXPECT_TRUE(std::any_of(log_.begin(), log_.end(),
                                    [&](const std::string& l) { return NameForm(l).find(name) != std::string::npos; }));
            form.FormDestroy();
            continue;
        }
        ASSERT_TRUE(started);
        EXPECT_FALSE(form.Halting);
        if (c.read) c.read(form);
        std::vector<std::string> naming;
        for (const auto& l : log_)
            if (NameForm(l).find(name) != std::string::npos) naming.push_back(l);
        EXPECT_EQ(naming.size(), 1u) << (naming.empty() ? std::string("no line") : naming[0] + " ...");
        if (!naming.empty()) {
            EXPECT_NE(naming[0].find("damaged"), std::string::npos) << naming[0];
        }
        form.FormDestroy();
    }
}

TEST_F(MainWindowTest, DesktopNotAt16BitsIsChangedOnlyAfterAskingUnlessOtherDatSaysSo) {
    // No "Other.dat": windowed, the question comes; a refusal ends the start-up.
    fs::remove(Maina() / "Other.dat");
    display_.SetDesktopBits(32);
    display_.PushAnswer(MessageBoxResult::Cancel);
    EXPECT_FALSE(Make().FormCreate());
    ASSERT_EQ(display_.Messages().size(), 1u);
    EXPECT_EQ(display_.Messages()[0], "显示模式需为高彩(16BIT),要转换请按是，要离开请按否");
    EXPECT_TRUE(form_->Halting);
    form_.reset();
    ReleaseProgramObjects();

    // Bytes 0, 1: changed without asking, restored at the end.
    ASSERT_TRUE(platform::WriteFileReplacing(Maina() / "Other.dat", std::string("\x00\x01", 2)));
    ASSERT_TRUE(Make().FormCreate());
    EXPECT_EQ(display_.Messages().size(), 1u);
    EXPECT_EQ(display_.DesktopBitsPerPixel(), 16);
    EXPECT_TRUE(DisplayModeChanged());
    form_->FormDestroy();
    EXPECT_EQ(display_.DesktopBitsPerPixel(), 32);
    EXPECT_FALSE(DisplayGuard());
}

TEST_F(MainWindowTest, RefusingTheAgreementEndsTheStartUp) {
    // Without the text file the start-up goes on.
    ASSERT_TRUE(Make({"-showcontract"}).FormCreate());
    form_.reset();
    ReleaseProgramObjects();

    ASSERT_TRUE(platform::WriteFileReplacing(Maina() / "agrees.dat", "line\r\n"));
    platform::InputEvent close;
    close.kind = platform::InputEvent::Kind::Quit;
    display_.PushEvent(close);
    TForm1& form = Make({"-showcontract"});
    EXPECT_FALSE(form.FormCreate());
    EXPECT_TRUE(form.Halting);
    EXPECT_TRUE(form.AgreementOpen);
    EXPECT_EQ(StageCtrl(), nullptr);
}

TEST_F(MainWindowTest, FullScreenOnWindows8WaitsForTheFirstActivation) {
    ASSERT_TRUE(platform::WriteFileReplacing(Maina() / "Other.dat", std::string("\x01", 1)));
    display_.SetDesktopBits(32);
    display_.PushAnswer(MessageBoxResult::Ok);
    env_.windowsVersion = 15;
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    EXPECT_TRUE(FullScreen());
    EXPECT_EQ(display_.Messages().size(), 1u);  // asked before changing the desktop
    EXPECT_FALSE(form.DisplayInitialized());
    EXPECT_EQ(StageCtrl(), nullptr);
    form.ActivateApp();
    EXPECT_TRUE(form.DisplayInitialized());
    EXPECT_TRUE(display_.FullScreen());
    EXPECT_NE(StageCtrl(), nullptr);
}

TEST_F(MainWindowTest, CommandLineValuesFormTheCaptionAndReachTheStageController) {
    TForm1& form = Make({"-LSNAME", "Alpha", "-gwsname", "Beta", "-gwsip", "127.0.0.1", "-gwsport", "7001",
                         "-account", "hero", "-password", "Sekrit99", "-showlog", "-unknown"});
    ASSERT_TRUE(form.FormCreate());
    EXPECT_EQ(display_.Caption(), "Alpha Beta");
    EXPECT_EQ(GatewayPort(), 7001);
    EXPECT_EQ(StageCtrl()->ServerAddress, "127.0.0.1");
    EXPECT_EQ(StageCtrl()->ServerPort, 7001);
    EXPECT_TRUE(ShowLog());
    EXPECT_EQ(LaunchAccount(), "hero");
    EXPECT_EQ(LaunchArgs().Account, "hero");
    EXPECT_EQ(LaunchArgs().GatewayPort, 7001);
    // The variant's flags reach the windows that read them (the introducer prompt).
    EXPECT_EQ(MainWindowLink().VariantFlags, form.VariantFlags);
    EXPECT_TRUE(MainWindowLink().VariantFlags[0] && MainWindowLink().VariantFlags[1]);
    for (const auto& l : log_) EXPECT_EQ(l.find("Sekrit99"), std::string::npos) << l;
}

TEST_F(MainWindowTest, GlyphOrderLinesPatchTheConversionTables) {
    auto mask = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(c ^ Keys().Bytes("font_order_line_key_hex")[0]);
        return s;
    };
    ASSERT_TRUE(platform::WriteFileReplacing(Share() / "dat" / "FontAr.dat",
                                             mask("12,a1b2") + "\r\n" + mask("nocomma") + "\r\n"));
    TForm1& form = Make();
    form.LoadFontOrders();
    EXPECT_EQ(GbToBig5Table().at(12), 0xA1B2);
    EXPECT_TRUE(Logged("Jq_Read(dat\\FontAr.dat) SpitCount > 2"));
    InitGbBig5Tables();

    fs::remove(Share() / "dat" / "FontAr_BIG5.dat");
    form.LoadFontOrders();
    EXPECT_TRUE(Logged("Jq_Read(dat\\FontAr.dat) -> Do Not Find File!"));
}

// The start-up reads both glyph-order files: codes go through the upper-casing hexadecimal
// reader, a third field is ignored, and lines the reader or the tables refuse are logged.
TEST_F(MainWindowTest, TheStartUpPatchesTheConversionTablesFromTheGlyphOrderFiles) {
    auto mask = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(c ^ Keys().Bytes("font_order_line_key_hex")[0]);
        return s;
    };
    auto file = [&](std::initializer_list<const char*> lines) {
        std::string out;
        for (const char* l : lines) out += mask(l) + "\r\n";
        return out;
    };
    ASSERT_TRUE(platform::WriteFileReplacing(Share() / "dat" / "FontAr.dat",
                                             file({"13000,c2c8", "12,A1B2,ignored", "5,80000000", "6,12G", "7,"})));
    ASSERT_TRUE(platform::WriteFileReplacing(Share() / "dat" / "FontAr_BIG5.dat", file({"63,12345", "0,D6D0"})));
    const uint16_t before5 = GbToBig5Table().at(5), before6 = GbToBig5Table().at(6), before7 = GbToBig5Table().at(7);
    ASSERT_TRUE(Make().FormCreate());
    EXPECT_EQ(ConvertGbToBig5("薰", true), ByteString("\xC2\xC8"));
    EXPECT_EQ(GbToBig5Table().at(12), 0xA1B2);
    EXPECT_EQ(GbToBig5Table().at(5), before5);
    EXPECT_EQ(GbToBig5Table().at(6), before6);
    EXPECT_EQ(GbToBig5Table().at(7), before7);
    EXPECT_TRUE(Logged("Jq_Read(dat\\FontAr.dat) AddGBOrder is Error!(fileindex=3, GBOrder[5]=-1)"));
    EXPECT_TRUE(Logged("Jq_Read(dat\\FontAr.dat) AddGBOrder is Error!(fileindex=4, GBOrder[6]=-1)"));
    EXPECT_TRUE(Logged("Jq_Read(dat\\FontAr.dat) AddGBOrder is Error!(fileindex=5, GBOrder[7]=-1)"));
    EXPECT_EQ(Big5ToGbTable().at(63), kGbBig5BlankCode);  // beyond 16 bits: the blank code
    EXPECT_EQ(ConvertBig5ToGb(ByteString("\xA1\x40")), ByteString("\xD6\xD0"));
    InitGbBig5Tables();
}

TEST_F(MainWindowTest, ADisplayChangeDuringTheGameAsksToRestore16Bits) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    form.WMDisplayChange(32);  // outside the game stage: ignored
    EXPECT_TRUE(display_.Messages().empty());
    StageCtrl()->CurrentStage = Tqo_StageCtrl::kGame;
    form.WMDisplayChange(16);  // still 16 bits: ignored
    EXPECT_TRUE(display_.Messages().empty());
    display_.SetDesktopBits(32);
    display_.PushAnswer(MessageBoxResult::Yes);
    form.WMDisplayChange(32);
    ASSERT_EQ(display_.Messages().size(), 1u);
    EXPECT_EQ(display_.DesktopBitsPerPixel(), 16);
    EXPECT_FALSE(form.Terminated());
    display_.PushAnswer(MessageBoxResult::No);
    form.WMDisplayChange(32);
    EXPECT_TRUE(form.Halting);
    EXPECT_TRUE(form.Terminated());
    StageCtrl()->CurrentStage = Tqo_StageCtrl::kIntro;
}

TEST_F(MainWindowTest, ServerDateTimeAdvancesByWholeSeconds) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    form.DXTimer1Timer();
    EXPECT_EQ(ServerDateTime(), 0.0);  // not known: nothing happens
    ServerDateTime() = 100.0;
    ServerTimeBase() = GameTick();
    const uint32_t start = GameTick();
    clock_.AdvanceMs(1999);
    form.DXTimer1Timer();
    EXPECT_DOUBLE_EQ(ServerDateTime(), 100.0 + 1.0 / 86400.0);
    EXPECT_EQ(ServerTimeBase(), start + 1999);
    clock_.AdvanceMs(500);
    form.DXTimer1Timer();
    EXPECT_DOUBLE_EQ(ServerDateTime(), 100.0 + 1.0 / 86400.0);
}

// The display timer's frame rate is the ticks it counted in about a second, counted again
// every second from the first tick; until the first count the nominal 50 stands.
TEST_F(MainWindowTest, TheDisplayFrameRateIsTheTicksCountedEachSecond) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    form.DXTimer1Timer();
    auto run = [&](int ticks, uint32_t stepMs) {
        for (int i = 0; i < ticks; ++i) {
            clock_.AdvanceMs(stepMs);
            form.DXTimer1Timer();
        }
    };
    run(39, 25);
    EXPECT_EQ(MainWindowLink().DisplayFrameRate, 50) << "975 ms: not counted yet";
    run(1, 25);
    EXPECT_EQ(MainWindowLink().DisplayFrameRate, 40);
    run(24, 40);
    EXPECT_EQ(MainWindowLink().DisplayFrameRate, 40) << "960 ms into the second count";
    run(1, 40);
    EXPECT_EQ(MainWindowLink().DisplayFrameRate, 25);
    run(1, 1500);
    EXPECT_EQ(MainWindowLink().DisplayFrameRate, 1) << "a stalled second";
}

TEST_F(MainWindowTest, KeepAliveGoesEveryThirtySecondsOnceEnabled) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    form.DXTimer1Timer();
    Ping().Enabled = true;
    Ping().Restart(GameTick());
    const uint32_t start = GameTick();
    clock_.AdvanceMs(29999);
    form.DXTimer1Timer();
    EXPECT_EQ(Ping().LastSendTime, start);
    clock_.AdvanceMs(1);
    form.DXTimer1Timer();
    EXPECT_EQ(Ping().LastSendTime, start + 30000);
}

TEST_F(MainWindowTest, ALostConnectionIsResumedOncePerRun) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->ServerAddress = "127.0.0.1";
    StageCtrl()->ServerPort = 1;
    StageCtrl()->OwnCharacterId = 55;
    // The request turns the switch on; the next tick logs in again.
    ConnectionResumeRequest() = true;
    form.DXTimer1Timer();
    EXPECT_TRUE(ConnectionResumeSwitch());
    EXPECT_FALSE(form.Relogged);
    Commute()->Disconnect();
    form.DXTimer1Timer();
    EXPECT_TRUE(form.Relogged);
    EXPECT_EQ(StageCtrl()->Account, "55");
    EXPECT_EQ(StageCtrl()->Password, TForm1::ResumePassword());
    EXPECT_FALSE(TForm1::ResumePassword().empty());
    // A second loss is not resumed.
    StageCtrl()->Account = "other";
    Commute()->Disconnect();
    form.DXTimer1Timer();
    EXPECT_EQ(StageCtrl()->Account, "other");
}

TEST_F(MainWindowTest, GameMasterAutoCommandGoesEveryInterval) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->LeaveStage();  // the login stage creates the message builder
    ASSERT_NE(MsgSender(), nullptr);
    // What left for the link: still queued, or already framed into the send buffer.
    size_t sentBytes = 0;
    auto gmCommands = [&] {
        int n = 0;
        for (const auto& m : Commute()->NormalQueue) n += !m.empty() && static_cast<uint8_t>(m[0]) == 115;
        const size_t now = Commute()->SendBuffer.size() + Commute()->NormalQueue.size();
        if (now > sentBytes && n == 0) ++n;
        return n;
    };
    sentBytes = Commute()->SendBuffer.size() + Commute()->NormalQueue.size();
    // The own character's record marks a game master.
    Tqo_Role role;
    role.GameMasterByte = 1;
    ScopedGlobal<Tqo_Role*> roleScope(OwnRole(), &role);
    GameMasterMonitor() = {true, 1, 4242};
    form.DXTimer1Timer();  // starts the stopwatch
    clock_.AdvanceMs(59999);
    form.DXTimer1Timer();
    EXPECT_EQ(gmCommands(), 0);
    clock_.AdvanceMs(1);
    form.DXTimer1Timer();
    EXPECT_EQ(gmCommands(), 1);
    sentBytes = Commute()->SendBuffer.size() + Commute()->NormalQueue.size();
    // Interval 0: nothing goes and the main window's interval is cleared.
    GameMasterMonitor().Minutes = 0;
    form.GmInterval = 5;
    clock_.AdvanceMs(120000);
    form.DXTimer1Timer();
    EXPECT_EQ(gmCommands(), 0);
    EXPECT_EQ(form.GmInterval, 0);
}

// A game master's frame carries the overlay in red over everything but the pointer: the
// frame rate at (20, 20) from the start, and once the own character is on the map the
// counts beside it and the avatar's map and position at (20, 40). Others see neither.
TEST_F(MainWindowTest, TheGameMasterOverlayShowsTheRateAndOnTheMapTheCountsAndPlace) {
    // Every glyph of the coded font carries its own ink pattern.
    WriteCodedFont(Share());
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    MoveMouse(form, 700, 500);
    Tqo_Role role;
    role.CharacterId = 77;
    ScopedGlobal<Tqo_Role*> roleScope(OwnRole(), &role);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menScope(ManManager(), nullptr);
    platform::Surface frame(platform::Display::kWidth, platform::Display::kHeight);
    auto tick = [&] {
        form.DXTimer1Timer();
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                frame.SetPixel(x, y, display_.LastFrame()[static_cast<size_t>(y) * frame.Width() + x]);
    };
    const ByteString rate = std::to_string(MainWindowLink().DisplayFrameRate);
    tick();
    EXPECT_FALSE(TextShownAt(frame, 20, 20, rate, 0xF800));
    role.GameMasterByte = 1;
    tick();
    EXPECT_TRUE(TextShownAt(frame, 20, 20, rate, 0xF800)) << "the frame rate";
    EXPECT_FALSE(TextShownAt(frame, 20, 40, "(1000  350,420)", 0xF800)) << "no avatar on a map yet";
    men.AddMan(77);
    men.OwnAvatarId = 77;
    men.OwnAvatar()->MapId = 1000;
    men.OwnAvatar()->X = 350;
    men.OwnAvatar()->Y = 420;
    ManManager() = &men;
    tick();
    EXPECT_TRUE(TextShownAt(frame, 36, 20, ToDisplayText("人数:1/0   地上物:0"), 0xF800)) << "the counts";
    EXPECT_TRUE(TextShownAt(frame, 20, 40, "(1000  350,420)", 0xF800)) << "the map and position";
    EXPECT_FALSE(TextShownAt(frame, 20, 360, "海域：第一海域", 0xF800));
    // At sea the boat manager's zone name comes under them.
    {
        TMav_BoatManager sea;
        ScopedGlobal<TMav_BoatManager*> seaScope(BoatManager(), &sea);
        sea.SeaZone = "第一海域";
        tick();
        EXPECT_TRUE(TextShownAt(frame, 20, 360, "海域：第一海域", 0xF800)) << "the sea zone";
    }
    // In a battle whose side-2 fighters this client thinks for, the row at (20, 80) says so.
    {
        TJq jq;
        ScopedGlobal<TJq*> jqScope(Jq(), &jq);
        jq.BattleType = 4;
        jq.EnterFightMode();
        ASSERT_NE(jq.Fight(), nullptr);
        tick();
        EXPECT_FALSE(TextShownAt(frame, 20, 80, ToDisplayText("战斗:思考人"), 0xF800));
        jq.Fight()->NpcHost = 1;
        tick();
        EXPECT_TRUE(TextShownAt(frame, 20, 80, ToDisplayText("战斗:思考人"), 0xF800)) << "the thinking flag";
        jq.LeaveFightMode();
    }
    role.GameMasterByte = 0;
    tick();
    EXPECT_FALSE(TextShownAt(frame, 20, 40, "(1000  350,420)", 0xF800));
}

// The window under the mouse names its class in the game master's overlay, in the top
// row and ending near x 400 (four pixels a letter left of it); away from every window the
// name is gone. Like the rows under the frame rate it needs the own character on a map.
TEST_F(MainWindowTest, TheGameMasterOverlayNamesTheClassOfTheWindowUnderTheMouse) {
    WriteCodedFont(Share());
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->LeaveStage();
    ASSERT_EQ(StageCtrl()->CurrentStage, Tqo_StageCtrl::kLogin);
    Tqo_Role role;
    role.CharacterId = 77;
    role.GameMasterByte = 1;
    ScopedGlobal<Tqo_Role*> roleScope(OwnRole(), &role);
    Tqo_ManManager men;
    men.AddMan(77);
    men.OwnAvatarId = 77;
    ScopedGlobal<Tqo_ManManager*> menScope(ManManager(), &men);
    platform::Surface frame(platform::Display::kWidth, platform::Display::kHeight);
    auto tick = [&] {
        clock_.AdvanceMs(20);
        form.DXTimer1Timer();
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                frame.SetPixel(x, y, display_.LastFrame()[static_cast<size_t>(y) * frame.Width() + x]);
    };
    const ByteString name = "Tqo_LoginForm";
    const int x = 400 - 4 * static_cast<int>(name.size());
    // Inside the login window (591 x 284 at 105, 170), away from its fields and buttons.
    MoveMouse(form, 105 + 40, 170 + 40);
    for (int i = 0; i < 3; ++i) tick();
    ASSERT_NE(LoginForm(), nullptr);
    ASSERT_TRUE(LoginForm()->Visible);
    EXPECT_TRUE(TextShownAt(frame, x, 20, name, 0xF800)) << "the hovered window's class";
    MoveMouse(form, 20, 580);
    tick();
    EXPECT_FALSE(TextShownAt(frame, x, 20, name, 0xF800)) << "no window under the mouse";
}

TEST_F(MainWindowTest, AnErrorInATickIsLoggedAndTheNextTickRuns) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    struct Failing final : StageScreenService {
        void LoadBackground(int) override {}
        void FreeBackground() override {}
        void DrawStage(int) override { throw RangeError("drawing failed"); }
        void SetCursor(int) override {}
    } failing;
    StageScreenService& screen = Context().StageScreen();
    Context().stageScreen.Set(&failing);
    form.DXTimer1Timer();
    EXPECT_TRUE(Logged("tick: "));
    EXPECT_EQ(display_.FrameCount(), 0);
    Context().stageScreen.Set(&screen);
    clock_.AdvanceMs(20);
    form.DXTimer1Timer();
    EXPECT_EQ(display_.FrameCount(), 1);
}

// Only a frame that differs from the one on screen is shown: whatever drew the change
// (the stage, a window, the pointer), the comparison of the finished frame finds it, so
// no drawer has to report one and no stale frame can stay on screen.
TEST_F(MainWindowTest, OnlyFramesThatChangeTheScreenArePresented) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->LeaveStage();
    ASSERT_EQ(StageCtrl()->CurrentStage, Tqo_StageCtrl::kLogin);
    form.DXTimer1Timer();
    form.DXTimer1Timer();
    const int shown = display_.ShownFrameCount();
    const std::vector<uint16_t> before = display_.LastFrame();
    // Nothing changed (the same moment again): handed over, not shown, the same pixels.
    form.DXTimer1Timer();
    EXPECT_EQ(display_.FrameCount(), 3);
    EXPECT_EQ(display_.ShownFrameCount(), shown);
    EXPECT_EQ(display_.LastFrame(), before);
    // The pointer moves: shown.
    MoveMouse(form, 20, 580);
    form.DXTimer1Timer();
    EXPECT_EQ(display_.ShownFrameCount(), shown + 1);
    form.DXTimer1Timer();
    EXPECT_EQ(display_.ShownFrameCount(), shown + 1);
    // A window opens: shown, and its pixels are on screen.
    struct Panel final : Tqo_Form {
        void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
        void Paint() override { UiSurface()->FillRect(platform::Rect{Left, Top, Left + Width, Top + Height}, 0x07E0); }
    } window;
    window.Left = 500;
    window.Top = 20;
    window.Width = 40;
    window.Height = 30;
    MenuHandler()->AddForm(&window);
    MenuHandler()->SetFormVisible(&window, true);
    MenuHandler()->ProcessQueues();
    form.DXTimer1Timer();
    EXPECT_EQ(display_.ShownFrameCount(), shown + 2);
    EXPECT_EQ(display_.LastFrame()[30 * 800 + 510], 0x07E0);
    MenuHandler()->RemoveForm(&window);
    MenuHandler()->ProcessQueues();
}

TEST_F(MainWindowTest, ABackgroundThatCoversTheSurfaceTakesThePlaceOfTheClear) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->LeaveStage();
    ASSERT_EQ(StageCtrl()->CurrentStage, Tqo_StageCtrl::kLogin);
    // The demo's login picture is 800 x 600: no clear, the same frames.
    form.DXTimer1Timer();
    form.DXTimer1Timer();
    EXPECT_EQ(form.ClearsLeftOut(), 2u);
    const uint16_t corner = display_.LastFrame()[599 * 800 + 799];
    EXPECT_NE(corner, 0);  // the picture's, not the clear's
    // A picture smaller than the surface: cleared, and black where it does not reach,
    // though the frame before had the whole picture there.
    ASSERT_TRUE(platform::WriteFileReplacing(Share() / "pic" / "backpic.jpg",
                                         test::MakeJpegBgr(400, 300, std::vector<uint8_t>(400 * 300 * 3, 200))));
    Context().StageScreen().LoadBackground(Tqo_StageCtrl::kLogin);
    form.DXTimer1Timer();
    EXPECT_EQ(form.ClearsLeftOut(), 2u);
    EXPECT_NE(form.BackSurface()->PixelAt(10, 10), 0);
    EXPECT_EQ(form.BackSurface()->PixelAt(799, 599), 0);
    EXPECT_EQ(form.BackSurface()->PixelAt(400, 10), 0);
    // No picture at all: cleared.
    Context().StageScreen().FreeBackground();
    form.DXTimer1Timer();
    EXPECT_EQ(form.ClearsLeftOut(), 2u);
    EXPECT_EQ(form.BackSurface()->PixelAt(10, 10), 0);
}

TEST_F(MainWindowTest, MovingOneFigureOfTheGameStagePresentsTheFrame) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    // The game stage's scene with one figure, a 20 x 40 block at its place; the context
    // owns it in place of the real one.
    struct OneFigure final : SceneService {
        void Run() override {}
        void Draw(platform::Surface& target) override { target.FillRect(platform::Rect{x, 300, x + 20, 340}, 0xF800); }
        int32_t x = 100;
    };
    auto owned = std::make_unique<OneFigure>();
    OneFigure& scene = *owned;
    Context().scene.Own(std::move(owned));
    StageCtrl()->CurrentStage = Tqo_StageCtrl::kGame;
    form.DXTimer1Timer();
    form.DXTimer1Timer();
    const int shown = display_.ShownFrameCount();
    ASSERT_GE(shown, 1);
    EXPECT_EQ(display_.LastFrame()[310 * 800 + 105], 0xF800);
    form.DXTimer1Timer();
    EXPECT_EQ(display_.ShownFrameCount(), shown);
    scene.x = 101;  // one pixel to the right
    form.DXTimer1Timer();
    EXPECT_EQ(display_.ShownFrameCount(), shown + 1);
    EXPECT_EQ(display_.LastFrame()[310 * 800 + 100], 0);
    EXPECT_EQ(display_.LastFrame()[310 * 800 + 120], 0xF800);
    StageCtrl()->CurrentStage = Tqo_StageCtrl::kIntro;
}

// A scene that can take the clear over is handed it on the game stage and nothing is
// cleared before it; one that leaves it owed (it drew nothing) is cleared after its turn.
TEST_F(MainWindowTest, TheGameStagesClearIsOwedToASceneThatCanPayIt) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    // It covers rows 0..589 and clears the ten rows below when it pays.
    struct Covering final : SceneService, OwedClearScene {
        void Run() override {}
        void Draw(platform::Surface& target) override { target.FillRect(platform::Rect{0, 0, 800, 590}, colour); }
        void DrawOverOwedClear(platform::Surface& target, bool& clearOwed) override {
            handed.push_back(clearOwed);
            if (!pays) return;
            target.FillRect(platform::Rect{0, 590, 800, 600}, 0);
            clearOwed = false;
            Draw(target);
        }
        std::vector<bool> handed;
        bool pays = true;
        uint16_t colour = 0x07E0;
    };
    auto owned = std::make_unique<Covering>();
    Covering& scene = *owned;
    Context().scene.Own(std::move(owned));
    StageCtrl()->CurrentStage = Tqo_StageCtrl::kGame;
    // A stale pixel where the scene does not draw would show if the scene had not paid.
    form.BackSurface()->SetPixel(5, 595, 0xFFFF);
    form.DXTimer1Timer();
    EXPECT_EQ(scene.handed, (std::vector<bool>{true}));
    EXPECT_EQ(form.BackSurface()->PixelAt(5, 595), 0);
    EXPECT_EQ(form.BackSurface()->PixelAt(5, 5), 0x07E0);
    // Drawing nothing leaves the clear owed: the window pays it whole.
    scene.pays = false;
    form.DXTimer1Timer();
    EXPECT_EQ(scene.handed, (std::vector<bool>{true, true}));
    EXPECT_EQ(form.BackSurface()->PixelAt(5, 5), 0);
    StageCtrl()->CurrentStage = Tqo_StageCtrl::kIntro;
}

TEST_F(MainWindowTest, NothingIsDrawnWhileInactive) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    form.DeactivateApp();
    form.DXTimer1Timer();
    EXPECT_EQ(display_.FrameCount(), 0);
    form.ActivateApp();
    form.DXTimer1Timer();
    EXPECT_EQ(display_.FrameCount(), 1);
}

TEST_F(MainWindowTest, WhileInactiveTheBattleStillAdvancesAndSettlesOnReturn) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_NE(Jq(), nullptr);
    EXPECT_EQ(CachePictures()->Budget, 30 * 1048576);  // memory class 3
    Jq()->EnterFightMode();
    ASSERT_TRUE(Jq()->BattleRunning());
    // The scene is in battle mode, as the battle's start leaves it.
    Tqo_SceneCtrl scene;
    scene.SceneMode = 2;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope(SceneCtrl(), &scene);
    form.DeactivateApp();
    form.DXTimer1Timer();
    form.DXTimer1Timer();
    EXPECT_EQ(Jq()->AdvancedTicks, 2u);
    form.ActivateApp();
    EXPECT_EQ(Jq()->SettleCounter, 1);
    form.DXTimer1Timer();
    EXPECT_EQ(Jq()->AdvancedTicks, 3u) << "the timer's run goes on beside the drawing's";
    EXPECT_EQ(display_.FrameCount(), 1);
}

// A lost back surface is restored while drawing; a running battle then hides its
// fighters until they have been put back onto their cells. A frame without a loss arms
// nothing.
TEST_F(MainWindowTest, RestoringALostSurfaceHidesTheBattlesFightersForTheResnap) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    form.DXTimer1Timer();
    form.BackSurface()->MarkLost();
    form.DXTimer1Timer();  // outside a battle: restored, nothing else
    EXPECT_FALSE(form.BackSurface()->IsLost());
    Jq()->EnterFightMode();
    ASSERT_NE(Jq()->Fight(), nullptr);
    form.DXTimer1Timer();
    EXPECT_EQ(Jq()->Fight()->FightersHidden, 0);
    form.BackSurface()->MarkLost();
    form.DXTimer1Timer();
    EXPECT_FALSE(form.BackSurface()->IsLost());
    EXPECT_EQ(Jq()->Fight()->FightersHidden, 1);
}

TEST_F(MainWindowTest, InputReachesTheStageControllerThroughTheLoop) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    std::vector<int> seen;
    StageCtrl()->OnKeyPress = [&](uint8_t ch) { seen.push_back(ch); };
    StageCtrl()->OnKeyDown = [&](uint16_t& key, uint32_t) { seen.push_back(1000 + key); };
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Char;
    e.ch = 0xB0;
    display_.PushEvent(e);
    e.kind = platform::InputEvent::Kind::KeyDown;
    e.key = 9;
    display_.PushEvent(e);
    TForm1::RunLimits limits;
    limits.maxTicks = 1;
    EXPECT_EQ(form.Run(limits), 0);
    EXPECT_EQ(seen, (std::vector<int>{0xB0, 1009}));
    EXPECT_EQ(form.TickCount(), 1u);
}

// The glyph set follows the setting that the settings unit read before the window: the
// window's start loads the font files of that set and writes the value back (the empty
// file that the first start leaves behind then holds it). The glyph caches are sized by
// the free video memory.
TEST_F(MainWindowTest, TheSettingChoosesTheGlyphSetAndTheVideoMemoryTheGlyphCaches) {
    ScopedGlobal<uint16_t> fontSet(FontChineseType(), FontChineseType());
    const fs::path ini = Maina() / "GameSetting.ini";
    auto saved = [&] { return platform::IniFile(ini).ReadString("ChineseTranslate", "ChineseType", "-"); };
    auto markShown = [] {
        platform::Surface s(20, 20);
        s.Fill(0x1234);
        ChineseRenderer()->DrawText(0, 0, 0, 0xFFFF, 0, 100, 15, "中", s, true);
        return s.PixelAt(kTraditionalMark.first, kTraditionalMark.second) == 0xFFFF;
    };
    struct Case { const char* file; int32_t setting; int64_t videoKb; int32_t largeFull, smallFull; };
    const Case cases[] = {
        {nullptr, 0, 8192, 240, 800},  // no file: created empty, the simplified set
        {"[ChineseTranslate]\r\nChineseType=1\r\n", 1, 3000, 60, 500},
        {"[ChineseTranslate]\r\nChineseType=0\r\n", 0, 2000, 40, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        fs::remove(ini);
        if (c.file != nullptr) {
            ASSERT_TRUE(platform::WriteFileReplacing(ini, c.file));
        }
        InitGameSettingUnit();
        EXPECT_TRUE(platform::FileExists(ini));
        if (c.file == nullptr) {
            EXPECT_EQ(platform::ReadWholeFile(ini).value_or("x"), "");
        }
        ASSERT_EQ(ChineseType(), c.setting);
        env_.videoMemoryKb = static_cast<uint64_t>(c.videoKb);
        TForm1& form = Make();
        ASSERT_TRUE(form.FormCreate());
        EXPECT_EQ(FontChineseType(), c.setting);
        EXPECT_EQ(saved(), std::to_string(c.setting));
        ASSERT_NE(ChineseRenderer(), nullptr);
        EXPECT_EQ(ChineseRenderer()->Capacity(Tqo_Chinese::LargeFull), c.largeFull);
        EXPECT_EQ(ChineseRenderer()->Capacity(Tqo_Chinese::SmallFull), c.smallFull);
        EXPECT_EQ(markShown(), c.setting == 1);
        form.FormDestroy();
        form_.reset();
        ReleaseProgramObjects();
    }
}

TEST_F(MainWindowTest, ShutdownWritesOtherDatAndSavesTheRoleSettings) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->OwnCharacterId = 77;
    form.OnGameStageEntered();
    GameSet()->Options[80] = 1;
    GameSet()->Options[60] = 0;
    ASSERT_FALSE(PrlFolderExists());
    form.FormDestroy();
    EXPECT_EQ(OtherDat(), std::string("\x00\x01", 2));
    // "prlfile" did not exist: it is created and the settings saved into it.
    ASSERT_TRUE(PrlFolderExists());
    const auto role = platform::ReadWholeFile(*PrlPath(RoleFileName(77)));
    ASSERT_TRUE(role.has_value());
    EXPECT_EQ(role->size(), 1092u);
    EXPECT_EQ((*role)[53], 0);
    EXPECT_EQ(StageCtrl(), nullptr);
    EXPECT_EQ(form.ResumeValue, 0);
}

// Closing the window with the link up disconnects it (the server sees it close) and the
// disconnect that follows is no lost connection: nothing is reported lost and no
// automatic reconnection starts from the resume state kept for it.
TEST_F(MainWindowTest, ClosingTheWindowWhileConnectedDisconnectsAndResumesNothing) {
    PeerProcess peer({"--accept", "--role-id", "4321"});
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->ServerAddress = "127.0.0.1";
    StageCtrl()->ServerPort = peer.Port();
    StageCtrl()->ConnectAndLogin("Player01", "Secret Pw");
    StageCtrl()->StoreResume("Player01", "Secret Pw");
    const auto connected = [](const std::vector<PeerEvent>& events) {
        if (!Commute() || !Commute()->ConnectedFlag) return false;
        for (const PeerEvent& e : events)
            if (e.event == "connect") return true;
        return false;
    };
    // The main loop's turn: the socket's events between two ticks, then a tick.
    ASSERT_TRUE(peer.PumpUntil(connected, [&] {
        Commute()->PollSocket();
        clock_.AdvanceMs(20);
        form.DXTimer1Timer();
    }));
    ASSERT_TRUE(Commute()->ConnectedFlag);
    form.FormDestroy();
    EXPECT_TRUE(form.ClosingByWindow);
    EXPECT_EQ(MainWindowLink().ClosingWhileConnected, 1);
    EXPECT_TRUE(peer.WaitClosed());
    EXPECT_FALSE(Logged("connection to the server lost"));
    EXPECT_EQ(MainWindowLink().FailureReason, "");
    EXPECT_EQ(StageCtrl(), nullptr);
    int connects = 0;
    for (const PeerEvent& e : peer.Events()) connects += e.event == "connect";
    EXPECT_EQ(connects, 1) << "no second login";
}

// The first exit that finds no "prlfile" folder makes it and moves the own account's old
// block and friend lists of the current folder into it, beside the saved role file.
TEST_F(MainWindowTest, TheFirstExitMovesTheOldListsIntoTheNewPrlfileFolder) {
    const fs::path current = dir_.path() / "current";
    fs::create_directories(current);
    const std::string block = std::string("\x01\x00", 2) + std::string("\x07\x00\x00\x00\x01\x61", 6) + std::string(15, '\0');
    ASSERT_TRUE(platform::WriteFileReplacing(current / "qv0000000077.stp", block));
    ASSERT_TRUE(platform::WriteFileReplacing(current / "qv00000000077.frd", std::string(2, '\0')));
    struct CurrentFolder {
        fs::path saved = fs::current_path();
        explicit CurrentFolder(const fs::path& p) { fs::current_path(p); }
        ~CurrentFolder() { fs::current_path(saved); }
    } inCurrent(current);
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->OwnCharacterId = 77;
    form.OnGameStageEntered();
    ASSERT_FALSE(PrlFolderExists());
    form.FormDestroy();
    ASSERT_TRUE(PrlFolderExists());
    for (const std::string& name : {BlockListName(77), FriendListName(77)}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(platform::FileExists(*PrlPath(name)));
        EXPECT_FALSE(fs::exists(current / WithoutPrlFolder(name)));
    }
    EXPECT_TRUE(platform::FileExists(*PrlPath(RoleFileName(77))));
}

TEST_F(MainWindowTest, AFailedOtherDatWriteDoesNotStopTheRestOfTheShutdown) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->OwnCharacterId = 78;
    form.OnGameStageEntered();
    fs::remove(Maina() / "Other.dat");
    fs::create_directories(Maina() / "Other.dat" / "blocked");
    form.FormDestroy();
    EXPECT_TRUE(Logged("Other.dat cannot be written"));
    EXPECT_TRUE(platform::FileExists(*PrlPath(RoleFileName(78))));
    EXPECT_EQ(StageCtrl(), nullptr);
}

TEST_F(MainWindowTest, TheFirstSurfaceInitialisationCreatesTheUiCoreOnce) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    EXPECT_TRUE(UiCoreCreated());
    ASSERT_NE(MenuHandler(), nullptr);
    ASSERT_NE(GameCursor(), nullptr);
    EXPECT_NE(MessageForm(), nullptr);
    // The game draws its own pointer; the drawing code targets the back surface, and
    // screenshots are taken of it too (between ticks it holds the frame without the
    // pointer), in the game folder.
    EXPECT_FALSE(display_.SystemCursorShown());
    EXPECT_EQ(UiSurface(), form.BackSurface());
    EXPECT_EQ(ScreenshotSource, form.BackSurface());
    EXPECT_EQ(ScreenshotFolder(), fs::path(DataRoot()));
    EXPECT_NE(LoginMarker(), nullptr);

    // Losing and rebuilding the surfaces keeps the core and moves the surface pointers.
    Tqo_MenuHandler* const handler = MenuHandler();
    Tqo_Cursor* const cursor = GameCursor();
    form.DeactivateApp();
    EXPECT_EQ(UiSurface(), nullptr);
    EXPECT_EQ(ScreenshotSource, nullptr);
    form.ActivateApp();
    EXPECT_EQ(MenuHandler(), handler);
    EXPECT_EQ(GameCursor(), cursor);
    EXPECT_EQ(UiSurface(), form.BackSurface());
    EXPECT_EQ(ScreenshotSource, form.BackSurface());

    // The end of the run frees the core, so a new run builds it again.
    form_.reset();
    ReleaseProgramObjects();
    EXPECT_FALSE(UiCoreCreated());
    EXPECT_EQ(MenuHandler(), nullptr);
    EXPECT_EQ(GameCursor(), nullptr);
    ASSERT_TRUE(Make().FormCreate());
    EXPECT_TRUE(UiCoreCreated());
    EXPECT_NE(MenuHandler(), nullptr);
}

// The pointer goes onto the back surface only for the present: the pixels under its box
// are kept and written back, so the surface screenshots take holds the frame without it.
TEST_F(MainWindowTest, TheFrameShowsThePointerAtTheMouseButTheFrontSurfaceDoesNot) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_NE(ScreenshotSource, nullptr);
    const platform::Surface& shot = *ScreenshotSource;
    // No picture is loaded for the shown cursor in the demo: the arrow, tip at the mouse.
    const CursorFrame& arrow = ArrowCursorFrame();
    struct Place {
        int x, y;
    };
    // In the middle, at the bottom-right corner (the arrow cut off by both edges), and
    // back in the middle.
    const Place places[] = {{400, 100}, {795, 590}, {400, 100}};
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        MoveMouse(form, p.x, p.y);
        clock_.AdvanceMs(20);
        form.DXTimer1Timer();
        const auto& frame = display_.LastFrame();
        int differing = 0, arrowPixels = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const uint16_t shown = frame[static_cast<size_t>(y) * 800 + x];
                const int ax = x - p.x + arrow.HotX, ay = y - p.y + arrow.HotY;
                const bool inArrow = ax >= 0 && ay >= 0 && ax < arrow.Width && ay < arrow.Height &&
                                     arrow.Opaque[static_cast<size_t>(ay) * arrow.Width + ax] != 0;
                if (inArrow) {
                    ++arrowPixels;
                    EXPECT_EQ(shown, arrow.Pixels[static_cast<size_t>(ay) * arrow.Width + ax]) << x << "," << y;
                } else if (shown != shot.PixelAt(x, y)) {
                    ++differing;
                }
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(arrowPixels, 0);
        // The intro picture under the pointer's black tip.
        EXPECT_NE(shot.PixelAt(p.x, p.y), 0);
        EXPECT_EQ(frame[static_cast<size_t>(p.y) * 800 + p.x], 0x0000);
    }
    EXPECT_EQ(display_.FrameCount(), 3);
}

// The display surfaces made again during the game stage make the item-icon database
// again (its caches empty), sized by the video class the surfaces found; in the other
// stages nothing makes one.
TEST_F(MainWindowTest, SurfacesMadeAgainInTheGameStageMakeTheItemIconsAgain) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_NE(GameSet(), nullptr);
    ScopedGlobal<Tqo_DXSurItemDB*> itemsScope(ItemPictureDB(), nullptr);
    const int32_t icons = IconSlotCount(), grounds = GroundSlotCount();
    form.DeactivateApp();
    form.ActivateApp();
    EXPECT_EQ(ItemPictureDB(), nullptr) << "not in the game stage";

    StageCtrl()->CurrentStage = Tqo_StageCtrl::kGame;
    for (int round = 0; round < 2; ++round) {
        form.DeactivateApp();
        form.ActivateApp();
        ASSERT_NE(ItemPictureDB(), nullptr);
        const bool large = GameSet()->VideoClass == 2;
        EXPECT_EQ(IconSlotCount(), large ? 200 : 100);
        EXPECT_EQ(GroundSlotCount(), large ? 80 : 40);
        EXPECT_EQ(ItemPictureDB()->UsesIconSheet(), GameSet()->VideoClass != 0);
        EXPECT_EQ(ItemPictureDB()->IconItem(0), 0) << "a new database starts with empty caches";
        ItemPictureDB()->IconSlotOf(5);
        ASSERT_EQ(ItemPictureDB()->IconItem(0), 5);
    }
    StageCtrl()->CurrentStage = Tqo_StageCtrl::kIntro;
    delete ItemPictureDB();
    ItemPictureDB() = nullptr;
    IconSlotCount() = icons;
    GroundSlotCount() = grounds;
}

TEST_F(MainWindowTest, AHeldItemsIconIsCentredOnTheMouseAfterTheFlip) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    auto items = std::make_unique<Tqo_DXSurItemDB>(false);
    ScopedGlobal<Tqo_DXSurItemDB*> itemsScope(ItemPictureDB(), items.get());
    ASSERT_NE(DragIconSurface(), nullptr);
    DragIconSurface()->FillRect(platform::Rect{0, 0, 36, 36}, 0x07E0);
    MoveMouse(form, 200, 300);
    GameCursor()->Holding = true;
    GameCursor()->ShowHeldIcon = true;
    form.DXTimer1Timer();
    const platform::Surface& front = *ScreenshotSource;
    // The icon's 36 x 36 cell from (mouse - 18): on the surface screenshots take (they
    // show it) and in the frame, where the pointer covers only its own pixels.
    EXPECT_EQ(front.PixelAt(182, 282), 0x07E0);
    EXPECT_EQ(front.PixelAt(217, 317), 0x07E0);
    EXPECT_NE(front.PixelAt(218, 318), 0x07E0);
    EXPECT_NE(front.PixelAt(181, 281), 0x07E0);
    EXPECT_EQ(display_.LastFrame()[290 * 800 + 190], 0x07E0);
    EXPECT_EQ(display_.LastFrame()[300 * 800 + 200], 0x0000);  // the pointer's tip
    // Nothing held with its icon shown: no icon.
    GameCursor()->ShowHeldIcon = false;
    clock_.AdvanceMs(20);
    form.DXTimer1Timer();
    EXPECT_NE(front.PixelAt(190, 290), 0x07E0);
    GameCursor()->Holding = false;
}

TEST_F(MainWindowTest, TheLoginWindowIsDrawnFromTheDemoPictures) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    StageCtrl()->LeaveStage();
    ASSERT_EQ(StageCtrl()->CurrentStage, Tqo_StageCtrl::kLogin);
    for (int i = 0; i < 3; ++i) {
        clock_.AdvanceMs(20);
        form.DXTimer1Timer();
    }
    ASSERT_NE(LoginForm(), nullptr);
    ASSERT_TRUE(LoginForm()->Visible);
    ASSERT_GE(LoginForm()->Picture, 0);
    ASSERT_GE(LoginForm()->OkButton->Picture, 0);
    ASSERT_GE(LoginForm()->AccountField->CaretPicture, 0);
    ASSERT_GT(display_.FrameCount(), 0);
    const auto& frame = display_.LastFrame();
    // Inside the window (591 x 284 at 105, 170), away from its fields and buttons.
    const uint16_t inside = PictureDB()->GetPixel(LoginForm()->Picture, 40, 40);
    EXPECT_NE(inside, 0);
    EXPECT_EQ(frame[static_cast<size_t>(170 + 40) * 800 + 105 + 40], inside);
    // Its OK button (at 159, 215 in the window) in its normal frame.
    const uint16_t ok = PictureDB()->GetPixel(LoginForm()->OkButton->Picture, 10, 10);
    EXPECT_NE(ok, 0);
    EXPECT_EQ(frame[static_cast<size_t>(170 + 215 + 10) * 800 + 105 + 159 + 10], ok);
}

TEST_F(MainWindowTest, TheAutomaticLoginIsATestSwitchWithTheLoginWindowsChecks) {
    struct Case {
        const char* what;
        bool autoLogin;
        const char* password;
        uint8_t stage;       // after a few ticks
        int32_t logins;      // the login window's count
        const char* box;     // the message box's text
    };
    const Case cases[] = {
        {"switch off: the intro waits for the player", false, "Sekrit99", Tqo_StageCtrl::kIntro, 0, ""},
        {"switch on: submitted as the OK button would", true, "Sekrit99", Tqo_StageCtrl::kLogin, 1, ""},
        {"switch on, short password: refused like a typed one", true, "abcd", Tqo_StageCtrl::kLogin, 0,
         "账号或密码太简单,请重新输入"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env_.autoLogin = c.autoLogin;
        TForm1& form = Make({"-gwsip", "127.0.0.1", "-gwsport", "1", "-account", "hero", "-password", c.password});
        ASSERT_TRUE(form.FormCreate());
        // The command line's texts are the stage controller's until a login replaces them.
        EXPECT_EQ(StageCtrl()->Account, "hero");
        for (int i = 0; i < 3; ++i) {
            clock_.AdvanceMs(20);
            form.DXTimer1Timer();
        }
        EXPECT_EQ(StageCtrl()->CurrentStage, c.stage);
        if (c.stage == Tqo_StageCtrl::kLogin) {
            ASSERT_NE(LoginForm(), nullptr);
            EXPECT_EQ(LoginForm()->LoginCount, c.logins);
            ASSERT_NE(MessageForm(), nullptr);
            EXPECT_EQ(MessageForm()->Text, c.box);
        }
        if (c.logins == 1) {
            EXPECT_EQ(StageCtrl()->Account, "HERO");  // upper-cased as the window does
            EXPECT_EQ(StageCtrl()->ResumeAddress, "127.0.0.1");
        }
        form.FormDestroy();
        form_.reset();
        ReleaseProgramObjects();
    }
}

// The login marker "prlfile\login.dat": building the login window neither creates nor
// changes it; a login that was sent leaves it empty (nothing typed reaches it), and
// without the folder the login still goes out and only a warning is logged.
TEST_F(MainWindowTest, ALoginLeavesTheLoginMarkerEmptyAndBuildingTheWindowTouchesNothing) {
    for (const bool withFolder : {true, false}) {
        SCOPED_TRACE(withFolder ? "prlfile present" : "prlfile missing");
        log_.clear();
        TForm1& form = Make({"-gwsip", "127.0.0.1", "-gwsport", "1"});
        ASSERT_TRUE(form.FormCreate());
        const fs::path folder = fs::path(DataRoot()) / "prlfile";
        const fs::path marker = folder / "login.dat";
        fs::remove_all(folder);
        if (withFolder) fs::create_directories(folder);
        StageCtrl()->LeaveStage();
        for (int i = 0; i < 3; ++i) {
            clock_.AdvanceMs(20);
            form.DXTimer1Timer();
        }
        ASSERT_NE(LoginForm(), nullptr);
        EXPECT_FALSE(fs::exists(marker));
        // A marker left with bytes in it is emptied by the next login.
        if (withFolder) {
            ASSERT_TRUE(platform::WriteFileReplacing(marker, "stale"));
        }
        LoginForm()->AccountField->SetText("hero");
        LoginForm()->PasswordField->SetText("Sekrit99");
        LoginForm()->SubmitLogin();
        EXPECT_EQ(LoginForm()->LoginCount, 1);
        EXPECT_EQ(StageCtrl()->Account, "HERO");
        if (withFolder) {
            ASSERT_TRUE(fs::exists(marker));
            EXPECT_EQ(fs::file_size(marker), 0u);
        } else {
            EXPECT_FALSE(fs::exists(folder));
            EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [](const std::string& l) {
                return l.find("login marker cannot be created") != std::string::npos;
            }));
        }
        form.FormDestroy();
        form_.reset();
        ReleaseProgramObjects();
    }
}

TEST_F(MainWindowTest, ADamagedMenuPictureIsLeftOutOnceAndTheFramesGoOn) {
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut to half" : "random bytes");
        form_.reset();
        ReleaseProgramObjects();
        auto entries = demo::MenuArchiveEntries();
        for (auto& e : entries) {
            if (e.name == "log010s") e.data = cut ? CutToHalf(e.data) : RandomBytes(e.data.size());
        }
        ASSERT_TRUE(WriteArchive(Share() / "pic" / "menu.mrg", entries));
        TForm1& form = Make();
        ASSERT_TRUE(form.FormCreate());
        StageCtrl()->LeaveStage();
        ASSERT_EQ(StageCtrl()->CurrentStage, Tqo_StageCtrl::kLogin);
        log_.clear();
        const int before = display_.FrameCount();
        for (int i = 0; i < 50; ++i) {
            clock_.AdvanceMs(20);
            form.DXTimer1Timer();
        }
        EXPECT_EQ(display_.FrameCount(), before + 50);
        ASSERT_NE(LoginForm(), nullptr);
        EXPECT_TRUE(PictureDB()->Unloadable(LoginForm()->Picture));
        int lines = 0;
        for (const auto& l : log_) lines += l.find("cannot be read") != std::string::npos;
        EXPECT_EQ(lines, 1);
        // The window's own picture is drawn as nothing; its OK button still shows.
        const uint16_t ok = PictureDB()->GetPixel(LoginForm()->OkButton->Picture, 10, 10);
        EXPECT_NE(ok, 0);
        EXPECT_EQ(display_.LastFrame()[static_cast<size_t>(170 + 215 + 10) * 800 + 105 + 159 + 10], ok);
        form.FormDestroy();
    }
}

TEST_F(MainWindowTest, ADamagedMenuArchiveShowsTheLoginWindowOrEndsNamingIt) {
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut to half" : "random bytes");
        form_.reset();
        ReleaseProgramObjects();
        std::string error;
        ASSERT_TRUE(qc::test::WriteDemoCopy(dir_.path(), error)) << error;
        const fs::path menu = Share() / "pic" / "menu.mrg";
        ASSERT_TRUE(cut ? CutToHalf(menu) : FillRandom(menu));
        TForm1& form = Make();
        const size_t boxes = display_.Messages().size();
        if (!form.FormCreate()) {
            ASSERT_EQ(display_.Messages().size(), boxes + 1);
            EXPECT_EQ(display_.Messages().back().rfind("picture archive damaged: ", 0), 0u);
            EXPECT_NE(display_.Messages().back().find("menu.mrg"), std::string::npos);
            EXPECT_NE(form.ExitCode(), 0);
        } else {
            StageCtrl()->LeaveStage();
            const int before = display_.FrameCount();
            for (int i = 0; i < 20; ++i) {
                clock_.AdvanceMs(20);
                form.DXTimer1Timer();
            }
            EXPECT_EQ(display_.FrameCount(), before + 20);
            ASSERT_NE(LoginForm(), nullptr);
            EXPECT_TRUE(LoginForm()->Visible);
        }
        form.FormDestroy();
    }
}

TEST_F(MainWindowTest, EnteringTheGameStageLoadsTheRoleSettings) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    fs::create_directories(Share() / "prlfile");
    Tqo_GameSet stored;
    stored.SetDefaults();
    stored.Options[64] = 1;
    stored.RoleId = 91;
    stored.SaveToFile(*PrlPath(RoleFileName(91)));
    StageCtrl()->OwnCharacterId = 91;
    form.OnGameStageEntered();
    EXPECT_EQ(GameSet()->RoleId, 91);
    EXPECT_EQ(GameSet()->Options[64], 1);
    EXPECT_TRUE(form.OwnCharacterKnown());
}

// ---- the sprite composer and the sound player of the display start ----------------------

TEST_F(MainWindowTest, TheDisplayStartBuildsTheComposerFromThePaletteFilesAndTheItemTable) {
    // Palette files in their load order, with optional ones among them; girl2.pal ends
    // inside a record, which is not counted, so boy01.pal's first record takes its place.
    const auto put = [this](const char* name, const std::string& bytes) {
        ASSERT_TRUE(platform::WriteFileReplacing(Share() / "role" / name, bytes));
    };
    put("girl.pal", SimplePaletteRecord("g1fa01", 0x1000) + SimplePaletteRecord("G1MB02", 0x2000));
    put("girl2.pal", SimplePaletteRecord("G2FA01", 0x3000) + std::string(100, 'x'));
    put("boy01.pal", SimplePaletteRecord("m1ma01", 0x4000));
    put("boy02.pal", SimplePaletteRecord("M2MA01", 0x5000));
    put("boy03.pal", SimplePaletteRecord("M3MA01", 0x6000));
    ItemRd worn = MakeItem(501, "长袍");
    worn.FemalePart.Set("fa0102");
    worn.MalePart.Set("mb0203");
    // Record 0 of the file is never an item.
    ASSERT_TRUE(WriteItemFile(Share() / "dat" / "Item3.dat", {MakeItem(0, ""), worn}));
    ASSERT_TRUE(Make().FormCreate());
    Tmainrole* composer = MainRole();
    ASSERT_NE(composer, nullptr);
    const RolePalettes& p = composer->Palettes();
    EXPECT_EQ(p.Count(), 6);
    const char* const names[] = {"G1FA01", "G1MB02", "G2FA01", "M1MA01", "M2MA01", "M3MA01", ""};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p.Record(i).NameStr(), names[i]) << i;
    EXPECT_EQ(p.IndexOfName("M1MA01"), 3);
    EXPECT_EQ(p.IndexOfName("M9MA01"), 0);  // a name no record carries selects palette 0
    EXPECT_EQ(p.Record(3).Variants[1][7], 0x4000 + 0x100 + 7);
    // The colour tables, ready for the first tinted sprite.
    EXPECT_EQ(RoleColorTable(21)[0xFFFF], 0xFB7A);
    EXPECT_EQ(RoleColorTable(7)[0xF800], 0x52AA);
    EXPECT_EQ(RoleColorTable(12)[0xFFFF], 0);
    // The part names come from the item table, upper-cased; the default look is MA0101.
    EXPECT_EQ(composer->PartCode(501, 0), "FA0102");
    EXPECT_EQ(composer->PartCode(501, 1), "MB0203");
    EXPECT_EQ(composer->PartCode(65535, 1), "MA0101");
    ByteString part;
    int32_t variant = -1;
    composer->PartOfItem(501, 5, part, variant);  // figure 5 shows the family's default look
    EXPECT_EQ(part, "MA01");
    EXPECT_EQ(variant, 0);
    composer->PartOfItem(501, 128, part, variant);
    EXPECT_EQ(part, "FA01");
    EXPECT_EQ(variant, 2);
    // Memory class 3 (200,000 KB): 10 MB for each cache; the work buffer is 700 x 700.
    EXPECT_EQ(composer->BodyCache().Budget(), 10485760);
    EXPECT_EQ(composer->EquipCache().Budget(), 10485760);
    EXPECT_EQ(composer->NpcCache().Budget(), 10485760);
    EXPECT_EQ(composer->WorkBuffer().AllocatedBytes(), 700 * 700 * 2 + 8);
}

TEST_F(MainWindowTest, ARequiredPaletteFileMissingLeavesTheGameWithoutSpritesAndNamesIt) {
    // The composer cannot be made; the start goes on (every sprite drawing asks for the
    // composer first) and the error log names the file.
    fs::remove(Share() / "role" / "boy02.pal");
    ASSERT_TRUE(Make().FormCreate());
    EXPECT_FALSE(form_->Halting);
    EXPECT_EQ(MainRole(), nullptr);
    EXPECT_TRUE(Logged("role\\boy02.pal")) << "no line names the palette file";
    EXPECT_NE(StageCtrl(), nullptr);
    clock_.AdvanceMs(20);
    form_->DXTimer1Timer();
    EXPECT_EQ(display_.FrameCount(), 1);
}

TEST_F(MainWindowTest, WithoutTheItemFileTheComposerShowsNoPartsAndSaysSo) {
    fs::remove(Share() / "dat" / "Item3.dat");
    // The notice is the program's data notice (the warning log, never a box that stops
    // play), with the file's full name.
    ASSERT_TRUE(Make().FormCreate());
    ASSERT_NE(MainRole(), nullptr);
    const std::string full = NameForm(DataRoot() + "dat\\item3.dat not found!");
    EXPECT_TRUE(std::any_of(log_.begin(), log_.end(),
                            [&](const std::string& l) { return NameForm(l).find(full) != std::string::npos; }))
        << full;
    EXPECT_EQ(MainRole()->PartCode(65535, 0), "");
    ByteString part;
    int32_t variant = 0;
    MainRole()->PartOfItem(65535, 1, part, variant);
    EXPECT_EQ(part, "");
}

TEST_F(MainWindowTest, TheEffectRepeatRuleComparesTheMainLoopsTick) {
    // The player made by the display start plays the demo's effects once the role's
    // sound option is on. A request in a tick counts at that tick's time, however long
    // the tick has run: 721 ms of ticks later the same effect plays again.
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_NE(SoundForm(), nullptr);
    ASSERT_TRUE(SoundForm()->SoundAvailable());
    GameSet()->SetSound(true);
    ASSERT_TRUE(SoundForm()->EffectsOn());
    const int before = sound_.Count(platform::SoundEvent::Kind::WavePlay);
    clock_.AdvanceMs(20);
    form.DXTimer1Timer();
    const uint32_t first = GameTick();
    clock_.AdvanceMs(10);  // later in the same tick
    PlaySoundEffect("Ammu01");
    EXPECT_EQ(sound_.Count(platform::SoundEvent::Kind::WavePlay), before + 1);
    EXPECT_EQ(LastEffectTime(), first);
    clock_.AdvanceMs(710);  // the next tick starts 720 ms after the first: still skipped
    form.DXTimer1Timer();
    ASSERT_EQ(GameTick() - first, 720u);
    PlaySoundEffect("ammu01");
    EXPECT_EQ(sound_.Count(platform::SoundEvent::Kind::WavePlay), before + 1);
    clock_.AdvanceMs(1);
    form.DXTimer1Timer();
    ASSERT_EQ(GameTick() - first, 721u);
    PlaySoundEffect("Ammu01");
    EXPECT_EQ(sound_.Count(platform::SoundEvent::Kind::WavePlay), before + 2);
}

TEST_F(MainWindowTest, MusicStartedByTheOptionsIsRefilledByEachGameStageTick) {
    // The player's archives include "pic\\Laba.mrg" (the last in search order). Turning
    // music on plays the role's chosen track; only the game stage's ticks refill it.
    ASSERT_TRUE(WriteArchive(Share() / "pic" / "Laba.mrg", {{"BAK001", BuildToneWave(3000)}}));
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_NE(SoundForm(), nullptr);
    GameSet()->CustomMusicOn = 1;
    GameSet()->CustomMusicName = "bak001";
    GameSet()->SetMusic(true);
    using K = platform::SoundEvent::Kind;
    EXPECT_TRUE(SoundForm()->MusicOn());
    EXPECT_EQ(sound_.Count(K::StreamPlay), 1);
    EXPECT_EQ(CurrentMusicName(), "bak001");
    const auto reads = [this] { return sound_.Count(K::StreamRead); };
    const int atStart = reads();
    clock_.AdvanceMs(20);
    form.DXTimer1Timer();  // the intro stage: no refill
    EXPECT_EQ(reads(), atStart);
    StageCtrl()->CurrentStage = Tqo_StageCtrl::kGame;
    for (int i = 0; i < 3; ++i) {
        clock_.AdvanceMs(20);
        form.DXTimer1Timer();
    }
    EXPECT_GT(reads(), atStart);
    // The same name again keeps the track; music off stops it and forgets the name.
    PlayMusic("bak001");
    EXPECT_EQ(sound_.Count(K::StreamPlay), 1);
    GameSet()->SetMusic(false);
    EXPECT_GE(sound_.Count(K::StreamStop), 1);
    EXPECT_EQ(CurrentMusicName(), "");
    StageCtrl()->CurrentStage = Tqo_StageCtrl::kIntro;
}

// ---- the headless harness through the real loop ----------------------------------------

TEST_F(MainWindowTest, SteppedRunsAdvanceTheClockExactly20MsPerTickWithoutSleeping) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    display_.SetStepped(&clock_);
    std::vector<uint32_t> ticks;
    TForm1::RunLimits limits;
    limits.maxTicks = 50;
    limits.OnAfterTick = [&](uint64_t) { ticks.push_back(GameTick()); };
    const uint64_t before = clock_.MonotonicMs();
    EXPECT_EQ(form.Run(limits), 0);
    ASSERT_EQ(ticks.size(), 50u);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 20u) << i;
    // 50 ticks cover at most 50 steps of the manual clock.
    EXPECT_LE(clock_.MonotonicMs() - before, 50u * 20u);
}

TEST_F(MainWindowTest, ScriptedInputReachesTheLoginWindowAndTheDumpIsTheBackSurface) {
    GameRoutingHooks hooks;
    ScopedRoutingHooks useHooks(hooks);
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    display_.SetStepped(&clock_);
    ASSERT_NE(StageCtrl(), nullptr);
    StageCtrl()->LeaveStage();
    ASSERT_EQ(StageCtrl()->CurrentStage, Tqo_StageCtrl::kLogin);
    // Once the login window is up (it comes through the end-of-tick queues), the script
    // clicks into its password field and types there.
    Tqo_GrBasic* field = nullptr;
    std::string error;
    TForm1::RunLimits limits;
    limits.maxTicks = 12;
    limits.OnAfterTick = [&](uint64_t ticks) {
        if (field != nullptr || LoginForm() == nullptr || !LoginForm()->Visible) return;
        field = LoginForm()->PasswordField;
        const TPoint p = field->ScreenPos();
        const std::string script = std::to_string(ticks) + " click " + std::to_string(p.X + field->Width / 2) + " " +
                                   std::to_string(p.Y + field->Height / 2) + "\n" + std::to_string(ticks + 3) +
                                   " type ab1\n";
        const auto events = platform::ParseInputScript(script, error);
        ASSERT_TRUE(events.has_value()) << error;
        display_.ScheduleInput(*events);
    };
    EXPECT_EQ(form.Run(limits), 0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(MenuHandler()->Focused, field);
    EXPECT_EQ(LoginForm()->PasswordField->Text, "ab1");
    EXPECT_TRUE(LoginForm()->AccountField->Text.empty());

    // The dump is the frame the presenter was handed: the back surface with the pointer
    // drawn at the mouse (it is on the back surface only for the present).
    std::string png = display_.LastFramePng();
    const auto img = ReadRgbPng(png, error);
    ASSERT_TRUE(img.has_value()) << error;
    ASSERT_EQ(img->width, 800u);
    ASSERT_EQ(img->height, 600u);
    platform::Surface back(800, 600);
    back.Blit(0, 0, *form.BackSurface(), nullptr, false);
    int mouseX = 0, mouseY = 0;
    display_.MousePosition(mouseX, mouseY);
    ASSERT_NE(GameCursor()->FrameToDraw(ElapsedMs()), nullptr);
    DrawCursorFrame(back, *GameCursor()->FrameToDraw(ElapsedMs()), mouseX, mouseY);
    int mismatches = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint8_t r, g, b;
            Rgb565ToRgb8(back.PixelAt(x, y), r, g, b);
            const size_t at = (static_cast<size_t>(y) * 800 + x) * 3;
            mismatches += img->rgb[at] != r || img->rgb[at + 1] != g || img->rgb[at + 2] != b;
        }
    EXPECT_EQ(mismatches, 0);
    const fs::path file = dir_.path() / "frame.png";
    ASSERT_TRUE(display_.WriteLastFramePng(file.string()));
    EXPECT_EQ(platform::ReadWholeFile(file).value_or(""), png);
}

// The menu pictures follow the machine: the pool by the physical memory and the surface
// budget with the direct copies by the video memory, both set when the window makes its
// surfaces; making them again makes a new database (every picture is read again), and
// every drawn frame ages the database once, after the windows.
TEST_F(MainWindowTest, TheMenuPicturesFollowTheMachineAndAgeOncePerFrame) {
    struct Case {
        uint64_t physicalKb, videoKb;
        int64_t pool;
        int32_t budget;
        bool direct;
    };
    const Case cases[] = {
        {40000, 2000, 2000000, 430080, true},
        {60000, 3000, 4000000, 1572864, false},
        {100000, 8000, 8000000, 5242880, false},
        {200000, 2000, 8000000, 430080, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.physicalKb);
        env_.physicalMemoryKb = c.physicalKb;
        env_.videoMemoryKb = c.videoKb;
        TForm1& form = Make();
        ASSERT_TRUE(form.FormCreate());
        ASSERT_NE(PictureDB(), nullptr);
        EXPECT_EQ(PictureDB()->PoolCapacity(), c.pool);
        EXPECT_EQ(PictureDB()->SurfaceBudget(), c.budget);
        EXPECT_EQ(PictureDB()->DirectMode(), c.direct);
        form.FormDestroy();
        form_.reset();
        ReleaseProgramObjects();
    }

    env_.physicalMemoryKb = 200000;
    env_.videoMemoryKb = 8000;
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    display_.SetStepped(&clock_);
    // A picture that nothing on the screen draws, drawn once here: the frames that follow
    // age it to 1, 0 and -1, one step per frame.
    int32_t index = -1;
    for (int32_t i = PictureDB()->PictureCount() - 1; i >= 0 && index < 0; --i)
        if (!PictureDB()->InMemory(i)) index = i;
    ASSERT_GE(index, 0);
    platform::Surface scratch(64, 64);
    PictureDB()->DrawPicture(index, scratch, 0, 0, true);
    ASSERT_TRUE(PictureDB()->InMemory(index));
    ASSERT_EQ(PictureDB()->UsesOf(index), 2);
    std::vector<int32_t> uses;
    TForm1::RunLimits limits;
    limits.maxTicks = form.TickCount() + 3;
    limits.OnAfterTick = [&](uint64_t) { uses.push_back(PictureDB()->UsesOf(index)); };
    form.Run(limits);
    EXPECT_EQ(uses, (std::vector<int32_t>{1, 0, -1}));
    // The surfaces made again: a new database, the picture not read yet.
    form.DeactivateApp();
    EXPECT_EQ(PictureDB(), nullptr);
    form.ActivateApp();
    ASSERT_NE(PictureDB(), nullptr);
    EXPECT_FALSE(PictureDB()->InMemory(index));
}

// A run-length menu picture whose first row's run goes on into the second row: the
// running client's picture database shows the spilled pixels there, and the second row's
// own code, shifted by the spill, loses only what would lie past the picture.
TEST_F(MainWindowTest, ARunLengthMenuPictureWhoseRunSpillsShowsTheSpilledRow) {
    // 3 x 2: row 0 codes four pixels of colour 1 (one too many), row 1 three of colour 2.
    ASSERT_TRUE(qc::test::WriteArchive(
        Share() / "pic" / "KComMrg4.mrg",
        {{"spillrow", qc::test::RlePictureEntry(3, 2, {0x0000, 0x1111, 0x2222}, std::string("\x04\x01\x03\x02", 4))}}));
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_NE(PictureDB(), nullptr);
    const int32_t index = PictureDB()->IndexOfPicture("spillrow");
    ASSERT_GE(index, 0);
    platform::Surface target(3, 2);
    PictureDB()->DrawPicture(index, target, 0, 0, false);
    const std::vector<uint16_t> want{0x1111, 0x1111, 0x1111, 0x1111, 0x2222, 0x2222};
    std::vector<uint16_t> got;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) got.push_back(target.PixelAt(x, y));
    EXPECT_EQ(got, want);
    EXPECT_TRUE(PictureDB()->IsOpaqueAt(index, 2, 1));
}

// What the player types at the login window goes out normalised: a number form takes the
// launcher's account as its prefix and is padded to eight digits, letters and digits are
// padded behind the letters, anything else goes as typed (lower-cased).
TEST_F(MainWindowTest, TheLoginSendsTheTypedAccountNormalisedWithTheLaunchersAccountAsPrefix) {
    const struct {
        const char* typed;
        std::string sent;  // the login's first string, its length word in front
    } cases[] = {
        {"12345", std::string("\x0a\x00qq00012345", 12)},
        {"Abc12", std::string("\x0b\x00" "abc00000012", 13)},
        {"hero", std::string("\x04\x00hero", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TForm1& form = Make({"-gwsip", "127.0.0.1", "-gwsport", "1", "-account", "qq"});
        ASSERT_TRUE(form.FormCreate());
        StageCtrl()->LeaveStage();
        for (int i = 0; i < 3; ++i) {
            clock_.AdvanceMs(20);
            form.DXTimer1Timer();
        }
        ASSERT_NE(LoginForm(), nullptr);
        ASSERT_NE(Commute(), nullptr);
        Commute()->NormalQueue.clear();
        LoginForm()->AccountField->SetText(c.typed);
        LoginForm()->PasswordField->SetText("Sekrit99");
        LoginForm()->SubmitLogin();
        ASSERT_EQ(LoginForm()->LoginCount, 1);
        // The connection's event: the login goes out.
        StageCtrl()->OnServerConnected();
        const auto login = std::find_if(Commute()->NormalQueue.begin(), Commute()->NormalQueue.end(),
                                        [](const ByteString& m) { return m.size() > 2 && m[0] == 1 && m[1] == 0; });
        ASSERT_NE(login, Commute()->NormalQueue.end());
        EXPECT_EQ(login->substr(2, c.sent.size()), c.sent);
        form.FormDestroy();
        form_.reset();
        ReleaseProgramObjects();
    }
}

// A timed effect the server gives (93/2/2) lands in the effect manager that the start-up
// made, and the game stage's drawn frames count it down one second per second: 1,500 ms
// are 500 after the first countdown and run out at the second, a second later.
TEST_F(MainWindowTest, ATimedEffectFromTheServerRunsOutWithTheGameStagesFrames) {
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_NE(EffectManager(), nullptr);
    ASSERT_NE(EffectTable(), nullptr);
    // Intro, login, new character, game.
    for (int i = 0; i < 3; ++i) StageCtrl()->LeaveStage();
    ASSERT_EQ(StageCtrl()->CurrentStage, Tqo_StageCtrl::kGame);
    ASSERT_NE(SceneCtrl(), nullptr);
    auto le = [](uint64_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    // Mode 2 (add), one entry: effect 1 of the demo's table, flag 0, 1,500 ms, three values.
    const std::string entry = le(1, 4) + le(0, 1) + le(1500, 8) + le(1, 4) + le(2, 4) + le(3, 4);
    Context().Messages().Dispatch(Context(), 93, std::string("\x02\x02\x02\x01", 4) + entry);
    TEffectOperator* slot = EffectManager()->FindById(1);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->State().RemainingMs, 1500);
    std::vector<int64_t> remaining;
    uint64_t removedAfterMs = 0;
    for (uint64_t ms = 0; ms <= 3000; ms += 20) {
        clock_.AdvanceMs(20);
        form.DXTimer1Timer();
        TEffectOperator* now = EffectManager()->FindById(1);
        if (now == nullptr) {
            removedAfterMs = ms + 20;
            break;
        }
        if (remaining.empty() || remaining.back() != now->State().RemainingMs) remaining.push_back(now->State().RemainingMs);
    }
    EXPECT_EQ(remaining, std::vector<int64_t>{500});
    EXPECT_GE(removedAfterMs, 1000u);
    EXPECT_LE(removedAfterMs, 1100u);
}

// The new-character window shows the chosen figure through the composer's preview: the
// body of figure 1 (its archive "role\boy01.mrg") is drawn straight onto the screen at the
// window's anchor (580, 310), 56 pixels up, with the frame's offsets.
TEST_F(MainWindowTest, TheNewCharacterWindowShowsTheFiguresBodyOnTheScreen) {
    // Every action of figure 1: 15 frames per direction, 16 x 24 from (-8, -24), frame f
    // of direction d in colour 0x1000 + 1 + 15 d + f.
    std::vector<qc::test::ArchiveEntry> entries;
    for (int action = 1; action <= 7; ++action)
        entries.push_back({"role\\m10000.cp" + std::to_string(action),
                           qc::test::UniformSpriteEntry(qc::test::RampPalette(0x1000), 15, -8, -24, 16, 24)});
    ASSERT_TRUE(qc::test::WriteArchive(Share() / "role" / "boy01.mrg", entries));
    // The program's routing of presses, as its entry installs it.
    GameRoutingHooks hooks;
    ScopedRoutingHooks useHooks(hooks);
    TForm1& form = Make();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_NE(MainRole(), nullptr);
    auto tick = [&] {
        clock_.AdvanceMs(20);
        form.DXTimer1Timer();
    };
    // Intro, login, new character; a press leaves the window's map of starting places.
    for (int i = 0; i < 2; ++i) StageCtrl()->LeaveStage();
    ASSERT_EQ(StageCtrl()->CurrentStage, Tqo_StageCtrl::kNewRole);
    ASSERT_NE(NewRoleForm(), nullptr);
    ASSERT_EQ(NewRoleForm()->Body, 1);
    tick();
    MoveMouse(form, 400, 300);
    tick();
    tick();
    platform::InputEvent press;
    press.kind = platform::InputEvent::Kind::MouseDown;
    press.x = 400;
    press.y = 300;
    form.HandleInput(press);
    press.kind = platform::InputEvent::Kind::MouseUp;
    form.HandleInput(press);
    ASSERT_FALSE(NewRoleForm()->Intro);
    for (int i = 0; i < 3; ++i) tick();
    const auto& frame = display_.LastFrame();
    ASSERT_EQ(frame.size(), 800u * 600u);
    // Direction 4's frames: colours 0x103D to 0x104B, over the rectangle (572, 230) to
    // (588, 254), and not beside it.
    auto body = [](uint16_t v) { return v >= 0x103D && v <= 0x104B; };
    EXPECT_TRUE(body(frame[230 * 800 + 572])) << std::hex << frame[230 * 800 + 572];
    EXPECT_TRUE(body(frame[253 * 800 + 587])) << std::hex << frame[253 * 800 + 587];
    EXPECT_FALSE(body(frame[254 * 800 + 580])) << std::hex << frame[254 * 800 + 580];
    EXPECT_FALSE(body(frame[242 * 800 + 588])) << std::hex << frame[242 * 800 + 588];
}

}  // namespace
}  // namespace qc::test
