#include "app/main_window.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <typeinfo>

#include "core/settings_ini.h"
#include "core/client_context.h"
#include "core/short_name.h"
#include "core/game_set.h"
#include "core/gm_monitor.h"
#include "core/main_window_link.h"
#include "core/server_move.h"
#include "core/event_rule_links.h"
#include "core/services/owed_clear_scene.h"
#include "app/main_window_state.h"
#include "app/contract.h"
#include "app/prlfile.h"
#include "app/qo_loginform.h"
#include "app/qo_stagectrl.h"
#include "core/qrcode_manager.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/blit16.h"
#include "engine/picture/ijl_jpg.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sound/sound_player.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/item_table.h"
#include "engine/tables/npc_table.h"
#include "engine/tables/timed_effect.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/util/data_fault.h"
#include "engine/util/file_log.h"
#include "engine/util/keys.h"
#include "engine/util/locale_flag.h"
#include "engine/util/text_utils.h"
#include "engine/util/winver.h"
#include "engine/util/word_filter.h"
#include "net/qo_comm.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "base/game_tick.h"
#include "ui/key_routing.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_element.h"
#include "ui/qo_form.h"
#include "ui/ui_core.h"

namespace qc {

namespace fs = std::filesystem;

// The single instances of this unit, owned by the state store of the context in use.
struct AppMainWindowInstances {
    ByteString LoginServerName;
    ByteString GatewayName;
    ByteString GatewayAddress;
    int32_t GatewayPort = 0;
    bool ShowContract = false;
    bool ShowLog = false;
    int32_t LanguageType = 0;
    bool FullScreen = false;
    bool DisplayModeChanged = false;
    bool DisplayGuard = true;
    bool Primary15Bit = false;
    uint32_t GameTick = 0;
    bool ConnectionResumeSwitch = false;
    bool ConnectionResumeRequest = false;
    TForm1* Form1 = nullptr;
};

ByteString& LoginServerName() { return Instance<AppMainWindowInstances>().LoginServerName; }
ByteString& GatewayName() { return Instance<AppMainWindowInstances>().GatewayName; }
ByteString& GatewayAddress() { return Instance<AppMainWindowInstances>().GatewayAddress; }
int32_t& GatewayPort() { return Instance<AppMainWindowInstances>().GatewayPort; }
bool& ShowContract() { return Instance<AppMainWindowInstances>().ShowContract; }
bool& ShowLog() { return Instance<AppMainWindowInstances>().ShowLog; }
int32_t& LanguageType() { return Instance<AppMainWindowInstances>().LanguageType; }
bool& FullScreen() { return Instance<AppMainWindowInstances>().FullScreen; }
bool& DisplayModeChanged() { return Instance<AppMainWindowInstances>().DisplayModeChanged; }
bool& DisplayGuard() { return Instance<AppMainWindowInstances>().DisplayGuard; }
bool& Primary15Bit() { return Instance<AppMainWindowInstances>().Primary15Bit; }
uint32_t& GameTick() { return Instance<AppMainWindowInstances>().GameTick; }
bool& ConnectionResumeSwitch() { return Instance<AppMainWindowInstances>().ConnectionResumeSwitch; }
bool& ConnectionResumeRequest() { return Instance<AppMainWindowInstances>().ConnectionResumeRequest; }
TForm1*& Form1() { return Instance<AppMainWindowInstances>().Form1; }

namespace {

constexpr uint32_t kKeepAliveMs = 30000;
constexpr uint8_t kPingCode = 170;
constexpr int32_t kBattleSceneMode = 2;

// The desktop's bits per pixel as read at start-up, restored at exit.
int SavedDisplayBits = 16;

uint64_t MachineMemoryKb() {
    // /proc/meminfo's first line: "MemTotal: <n> kB".
    const auto text = platform::ReadWholeFile("/proc/meminfo");
    if (!text) return 0;
    const auto at = text->find("MemTotal:");
    if (at == std::string::npos) return 0;
    return std::strtoull(text->c_str() + at + 9, nullptr, 10);
}

ByteString RunningExecutableVersion() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return GetFileVersionText(self.string());
}

std::string Lower(std::string s) {
    for (auto& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::vector<ByteString> Lines(const ByteString& text) {
    std::vector<ByteString> out;
    ByteString line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace

// ---- unit start and end --------------------------------------------------------------

void MainUnitStart(const fs::path& root) {
    LoginServerName().clear();
    GatewayName().clear();
    GatewayAddress().clear();
    GatewayPort() = 0;
    DirtyWord() = std::make_unique<DGL_DirtyWord>();
    OpenMainLogs(root);
    Ping() = TPing{};
}

void MainUnitEnd() {
    DirtyWord().reset();
    CloseMainLogs();
    LoginServerName().clear();
    GatewayName().clear();
    GatewayAddress().clear();
}

void WriteErrorLog(const ByteString& text) { LogError(text); }

void ReleaseProgramObjects() {
    auto drop = [](auto*& p) {
        delete p;
        p = nullptr;
    };
    drop(CurrentSession());
    drop(GameSet());
    drop(LoginMarker());
    drop(SoundForm());
    drop(MainRole());
    drop(PictureDB());
    drop(EffectManager());
    drop(EffectTable());
    drop(DayLoginItemTable());
    // The windows of the core unregister from the menu handler as they go; the stage
    // controller (and with it the account windows) went first.
    ClientContext& context = Context();
    FreeUiCore([&context] { context.Windows().FreeCoreWindows(); });
    drop(QRcodeManager());
    context.Windows().FreeProgramObjects();
    context.Battle().FreeBattle();
    ChineseRenderer().reset();
    FreeDragIconSurface();
}
void WriteLog(const ByteString& text) { LogInfo(text); }

// ---- the window ----------------------------------------------------------------------

ByteString TForm1::ResumePassword() {
    const auto& k = Keys();
    return k.Has("resume_password") ? ByteString(k.Text("resume_password")) : ByteString();
}

TForm1::FontBoxPainter::~FontBoxPainter() = default;

bool TForm1::FontBoxPainter::DrawBoxText(const std::string& gbk, int x, int y, int width, uint16_t colour,
                                         platform::Surface& target) {
    if (!FontFilesLoaded()) return false;
    if (!font_) font_ = std::make_unique<Tqo_Chinese>(0);
    font_->DrawText(x, y, 0, colour, 0, width, 16, gbk, target, true);
    return true;
}

TForm1::TForm1(platform::Display& display, platform::SoundDevice* sound, StartupEnvironment env)
    : display_(display), sound_(sound), env_(std::move(env)) {
    if (env_.exeDir.empty()) env_.exeDir = platform::ExecutableDir();
    // The boxes are drawn with the game's own font, readable on any desktop and locale
    // (the host's box, which needs a CJK font and a Chinese-capable locale, stays only for
    // a start-up that ends before a glyph set is loaded).
    display_.SetBoxTextPainter(&boxPainter_);
}

TForm1::~TForm1() {
    display_.SetBoxTextPainter(nullptr);
    if (!destroyed_) FormDestroy();
    if (Form1() == this) Form1() = nullptr;
}

void TForm1::Terminate(int exitCode) {
    terminated_ = true;
    exitCode_ = exitCode;
}

platform::MessageBoxResult TForm1::ShowBox(const ByteString& text, const ByteString& caption,
                                           platform::MessageBoxButtons buttons) {
    return display_.ShowMessage(ToDisplayGbkText(text), ToDisplayGbkText(caption), buttons);
}

void TForm1::Fatal(const ByteString& text, int exitCode, const fs::path& file, const std::string& fileFault) {
    const std::string fault = fileFault.empty() ? std::string() : ", " + fileFault;
    LogError("start-up ends: " + text + (file.empty() ? std::string() : " (" + file.string() + fault + ")"));
    // The box may never be seen (no display, a terminal start): the same text goes to
    // stderr in the terminal's encoding, with the file's full path (and whether it is
    // missing or damaged) and the log folder.
    std::string line = "qclient: " + platform::GbkToUtf8(ToDisplayGbkText(text));
    if (!file.empty())
        line += "\n  file: " + fs::absolute(file).lexically_normal().string() +
                (fileFault.empty() ? std::string() : " (" + fileFault + ")");
    std::fprintf(stderr, "%s\n", line.c_str());
    ShowBox(text, "", platform::MessageBoxButtons::Ok);
    Halting = true;
    Terminate(exitCode);
}

void TForm1::Wait(uint32_t ms) {
    if (env_.realDelays) platform::SleepMs(ms);
}

bool TForm1::FormCreate() {
    Form1() = this;
    // 1.
    Relogged = false;
    ServerKindFlags.fill(false);
    GmCounter = 0;
    ClosingByWindow = false;
    MainWindowLink().ClosingWhileConnected = 0;
    VariantFlags = {true, true, false, false};
    MainWindowLink().VariantFlags = VariantFlags;
    SetShortNameVariants(VariantFlags[0], VariantFlags[1]);
    ResumeValue = kInitialResumeMarker;
    MainWindowLink().ClientBuildValue = ResumeValue;
    // The battle settings file, read before anything of the window exists.
    ReadSettingIni();
    // 2.
    ExeFileVersion().Text = RunningExecutableVersion();
    if (ExeFileVersion().Text.empty()) {
        Fatal("请仔细查验执行文件的版本信息！");
        return false;
    }
    // The login message carries this version text.
    FileVersionText() = ExeFileVersion().Text;
    // 3, 4.
    ReadLanguageType();
    ParseCommandLine();
    if (terminated_) return false;
    // Screenshots go into the game folder, where "prlfile" and "cursor" lie too.
    ScreenshotFolder() = fs::path(DataRoot());
    // 5. The glyph set (loads the font files of the chosen set).
    try {
        SetChineseType(static_cast<uint16_t>(ChineseType()));
    } catch (const std::exception& e) {
        // Without its glyphs no text of the game can be shown: the start-up ends.
        Fatal(e.what(), 1, fs::path(DataRoot()) / "font");
        return false;
    }
    if (badPortText_) {
        Fatal("参数 -gwsport 的值不是有效的端口号: " + *badPortText_, 2);
        return false;
    }
    // 6, 7, 8.
    LoadFontOrders();
    if (!env_.hasMmx.value_or(HasMmx())) {
        Fatal("Playing the game needs MMX CPU !");
        return false;
    }
    if (!RequireExpansionData()) return false;
    // 9, 10.
    windowsVersion_ = env_.windowsVersion.value_or(WindowsVersionCode());
    bool noQuestion = false;
    ReadOtherDat(noQuestion);
    // 11, 12.
    SavedDisplayBits = display_.DesktopBitsPerPixel();
    if (!ChooseDisplayMode(noQuestion, windowsVersion_)) return false;
    // 13, 14.
    GmStopwatch = std::make_unique<UVOTime>();
    display_.SetCaption(ToDisplayGbkText(LoginServerName() + " " + GatewayName()));
    FirstInitPending = true;
    // 15. The program's one random source, seeded from the clock.
    {
        const platform::LocalDateTime t = platform::CurrentClock().LocalNow();
        const uint32_t wall = static_cast<uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000) ^
                              static_cast<uint32_t>(t.day * 86400u + t.month * 2678400u);
        Random().Seed(wall ^ static_cast<uint32_t>(platform::CurrentClock().MonotonicMs()));
    }
    if (ShowContract() && !ShowAgreement()) return false;
    // 16.
    SetElapsedStart();
    UpdateImeLabel();
    // 17.
    Context().Battle().CreateBattle();
    // 18-22.
    LoadDataTables();
    if (terminated_) return false;
    // 23.
    const bool win8 = windowsVersion_ == 15 || windowsVersion_ == 17;
    if (win8) {
        Wait(1000);
        if (!FullScreen()) InitializeDisplay();
    } else {
        InitializeDisplay();
    }
    // 24.
    Context().Windows().CreateRankingHandler();
    if (!QRcodeManager()) QRcodeManager() = new TQRcodeManager();
    return !terminated_;
}

void TForm1::ReadLanguageType() {
    LanguageType() = 0;
    const auto p = DataPath("version\\QVKRVer.ini");
    if (!p || !platform::FileExists(*p)) return;
    // An empty file holds no language type either, but it is not how the game ships it.
    std::error_code ec;
    if (fs::file_size(*p, ec) == 0 && !ec) WarnDataFault("version\\QVKRVer.ini", "empty, language type 0");
    LanguageType() = platform::IniFile(*p).ReadInteger("LanguageType", "Type", 0);
}

void TForm1::ParseCommandLine() {
    const auto& args = env_.args;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string name = Lower(args[i]);
        auto value = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };
        if (name == "-showcontract") {
            ShowContract() = true;
        } else if (name == "-showlog") {
            ShowLog() = true;
        } else if (name == "-gwsip") {
            GatewayAddress() = value();
            LaunchArgs().GatewayAddress = GatewayAddress();
        } else if (name == "-gwsport") {
            const std::string text = value();
            int32_t port = 0;
            if (!TryStrToInt(text, port) || port < 0 || port > 65535) {
                // A port that is not a number ends the start-up with a clear message,
                // once the glyphs are loaded that draw it in the game's own box.
                badPortText_ = text;
                return;
            }
            GatewayPort() = port;
            LaunchArgs().GatewayPort = port;
        } else if (name == "-lsname") {
            LoginServerName() = value();
        } else if (name == "-gwsname") {
            GatewayName() = value();
        } else if (name == "-account") {
            LaunchAccount() = value();
            CommandLineAccount() = LaunchAccount();
            LaunchArgs().Account = LaunchAccount();
        } else if (name == "-password") {
            LaunchPassword() = value();
            LaunchArgs().Password = LaunchPassword();
        } else {
            // Ignored. A word that is no switch may be a misplaced secret: only its
            // position is named.
            const std::string what = !name.empty() && name[0] == '-' ? "switch " + args[i]
                                                                     : "argument " + std::to_string(i);
            LogWarning("unknown command-line " + what + " ignored");
            std::fprintf(stderr, "qclient: unknown command-line %s ignored (see --help)\n", what.c_str());
        }
    }
}

ByteString TForm1::UnmaskFontOrderLine(const ByteString& line) {
    const auto& k = Keys();
    const std::string key = k.Has("font_order_line_key_hex") ? k.Bytes("font_order_line_key_hex") : std::string();
    if (key.empty()) return line;
    ByteString out = line;
    for (auto& c : out) c = static_cast<char>(c ^ key[0]);
    return out;
}

void TForm1::LoadFontOrders() {
    const auto gb = DataPath("dat\\FontAr.dat");
    const auto big5 = DataPath("dat\\FontAr_BIG5.dat");
    if (!gb || !big5 || !platform::FileExists(*gb) || !platform::FileExists(*big5)) {
        WriteErrorLog("Jq_Read(dat\\FontAr.dat) -> Do Not Find File!");
        return;
    }
    struct Source {
        const fs::path& path;
        const char* name;
        bool toBig5;
    };
    for (const Source& s : {Source{*gb, "dat\\FontAr.dat", true}, Source{*big5, "dat\\FontAr_BIG5.dat", false}}) {
        const auto text = platform::ReadWholeFile(s.path);
        if (!text) {
            WriteErrorLog(std::string("Jq_Read(") + s.name + ") -> Do Not Find File!");
            continue;
        }
        int lineNo = 0;
        for (const auto& masked : Lines(*text)) {
            ++lineNo;
            const ByteString line = UnmaskFontOrderLine(masked);
            const auto comma = line.find(',');
            if (comma == ByteString::npos) {
                WriteErrorLog(std::string("Jq_Read(") + s.name + ") SpitCount > 2");
                continue;
            }
            // The first two fields: a decimal table position and an upper-cased hexadecimal
            // code (HexTextToInt). A code that is not hexadecimal would read as 0 and blank
            // the cell, and one past the signed 32-bit range raises: both are refused.
            const auto next = line.find(',', comma + 1);
            int32_t index = -1;
            int32_t parsedCode = -1;
            const bool parsed = ParseGlyphOrderLine(line.substr(0, next), index, parsedCode);
            const bool position = parsed || TryStrToInt(line.substr(0, comma), index);
            const int64_t code = parsed ? parsedCode : -1;
            const bool ok = position && code >= 0 &&
                            (s.toBig5 ? SetGbToBig5Entry(index, code) : SetBig5ToGbEntry(index, code));
            if (!ok) {
                char buf[200];
                std::snprintf(buf, sizeof buf, "Jq_Read(%s) %s is Error!(fileindex=%d, GBOrder[%d]=%lld)", s.name,
                              s.toBig5 ? "AddGBOrder" : "AddBID5Order", lineNo, index, static_cast<long long>(code));
                WriteErrorLog(buf);
            }
        }
    }
}

bool TForm1::CheckExpansionData(std::filesystem::path* faultyFile, std::string* fault) const {
    // The program's folder with a trailing separator, less its last six characters
    // ("maina\"), plus "share\".
    std::string folder = env_.exeDir.string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (folder.size() < 6) return false;
    const fs::path share = fs::path(folder.substr(0, folder.size() - 6) + "share");
    // Each archive has a least size (the archives have no checksum of their own).
    const std::pair<const char*, uint64_t> archives[] = {{"role\\npc31.mrg", 36000000u}, {"role\\npc32.mrg", 30000000u}};
    for (const auto& [name, least] : archives) {
        const auto p = platform::ResolveName(share, name);
        std::error_code ec;
        const bool present = p && fs::is_regular_file(*p, ec);
        const uint64_t size = present ? fs::file_size(*p, ec) : 0;
        std::string why = present ? MinimumSizeFault(ec ? 0 : size, least) : std::string();
        if (present && why.empty()) continue;
        const DataFault kind = present ? DataFault::Damaged : DataFault::Missing;
        LogDataFault(name, kind, why);
        if (faultyFile) {
            std::string rel = name;
            std::replace(rel.begin(), rel.end(), '\\', '/');
            *faultyFile = p.value_or(share / rel);
        }
        if (fault) *fault = present ? "damaged: " + why : "missing";
        return false;
    }
    return true;
}

bool TForm1::RequireExpansionData() {
    fs::path file;
    std::string fault;
    if (CheckExpansionData(&file, &fault)) return true;
    Fatal(IsSimplifiedChinese(false) ? "版本错误，请安装「云海长歌」资料片再进行游戏！"
                                     : "版本错误，请安装「千峰问道」资料片再进行游戏！",
          1, file.lexically_normal(), fault);
    return false;
}

void TForm1::ReadOtherDat(bool& noQuestion) {
    noQuestion = false;
    const auto p = platform::ResolveName(env_.exeDir, "Other.dat");
    if (!p || !platform::FileExists(*p)) return;
    const auto bytes = platform::ReadWholeFile(*p);
    if (!bytes) return;
    // One byte is a stored choice (the second then asks); none is a damaged file, read as
    // no choice.
    if (bytes->empty()) {
        WarnDataFault("Other.dat", MinimumSizeFault(0, 1));
        return;
    }
    const auto b0 = static_cast<uint8_t>((*bytes)[0]);
    if (b0 == 0 || b0 == 1) FullScreen() = b0 == 1;
    if (bytes->size() >= 2) noQuestion = static_cast<uint8_t>((*bytes)[1]) == 1;
}

void TForm1::WriteOtherDat() {
    // The option window may have chosen the other mode for the next start.
    const uint8_t b0 = MainWindowLink().FullScreenNextStart.value_or(FullScreen()) ? 1 : 0;
    const uint8_t b1 = GameSet() ? static_cast<uint8_t>(GameSet()->Options[80] != 0 ? 1 : 0) : b0;
    const ByteString bytes{static_cast<char>(b0), static_cast<char>(b1)};
    const auto p = platform::ResolveName(env_.exeDir, "Other.dat");
    if (!p || !platform::WriteFileReplacing(*p, bytes)) {
        // The rest of the shutdown still runs.
        LogError("Other.dat cannot be written");
    }
}

bool TForm1::ChangeDesktopTo16(bool noQuestion) {
    if (display_.DesktopBitsPerPixel() == 16) return true;
    if (!noQuestion) {
        const auto answer = ShowBox("显示模式需为高彩(16BIT),要转换请按是，要离开请按否", "确定",
                                                 platform::MessageBoxButtons::OkCancel);
        if (answer != platform::MessageBoxResult::Ok) {
            Halting = true;
            Terminate(0);
            return false;
        }
    }
    if (display_.SetDesktopBitsPerPixel(16)) DisplayModeChanged() = true;
    return true;
}

bool TForm1::ChooseDisplayMode(bool noQuestion, uint8_t version) {
    if (!FullScreen()) return ChangeDesktopTo16(noQuestion);
    if (version == 15 || version == 17) {
        if (!ChangeDesktopTo16(noQuestion)) return false;
        Wait(1500);
    }
    // Other versions leave the desktop mode to the display itself.
    return true;
}

bool TForm1::ShowAgreement() {
    platform::Surface back(platform::Surface::kBackWidth, platform::Surface::kBackHeight);
    AgreementOpen = true;
    if (!qc::ShowAgreement(display_, back, LanguageType())) {
        Halting = true;
        Terminate(0);
        return false;
    }
    AgreementOpen = false;
    return true;
}

void TForm1::UpdateImeLabel() {
    // Our platform has no input-method description of the keyboard layout.
    MainWindowLink().ImeLabel = "英数";
}

void TForm1::LoadDataTables() {
    try {
        if (!LoadItemTable()) LogWarning("item tables hold no record");
        FillItemIdIndex();
    } catch (const std::exception& e) {
        LogError(std::string("item tables: ") + e.what());
    }
    try {
        LoadNpcTable(0);
        BuildNpcIdIndex();
    } catch (const std::exception& e) {
        LogError(std::string("NPC table: ") + e.what());
    }
    if (!EffectTable()) EffectTable() = new TEffectTBManager();
    // A file that is there but cannot be read is named damaged, not missing.
    auto tableEnd = [this](const char* name, const std::optional<fs::path>& p) {
        if (p && platform::FileExists(*p)) {
            Fatal(std::string("<") + name + "> is damaged", 1, *p);
        } else {
            std::string rel = name;
            std::replace(rel.begin(), rel.end(), '\\', '/');
            Fatal(std::string("do not find <") + name + ">", 1, p.value_or(fs::path(DataRoot()) / rel));
        }
    };
    const auto effect = DataPath("dat\\Effect.dat");
    if (!effect || !EffectTable()->LoadFromFile(effect->string())) {
        tableEnd("dat\\Effect.dat", effect);
        return;
    }
    // The daily-login table is optional: missing or damaged, it is named in the log and
    // left empty, and the start goes on.
    if (!DayLoginItemTable()) DayLoginItemTable() = new TDayLoginItemTBManager();
    DayLoginItemTable()->LoadFromFile("dat\\DayLoginItem.dat");
    if (DirtyWord()) {
        if (const auto words = DataPath("Dat\\DirtyWord.Dat")) DirtyWord()->LoadFromFile(*words);
    }
    if (!EffectManager()) EffectManager() = new TEffectManager();
}

void TForm1::SwapUpdater() {
    try {
        static const char* const kNames[] = {"BISP", "BUpdate", "ConD", "ConU", "FUD", "FUU",
                                             "LGD",  "LGU",     "SGD",  "SGU",  "SUD", "SUU"};
        for (const char* n : kNames) {
            const auto p = ClientPath(std::string("ftp\\") + n + ".bmp");
            if (!p || !platform::FileExists(*p)) return;
        }
        const auto b97 = ClientPath("Update.b97");
        const auto exe = ClientPath("Update.exe");
        if (!b97 || !exe || !platform::FileExists(*b97)) return;
        if (platform::FileExists(*exe) && !platform::RemoveFile(*exe)) return;
        std::error_code ec;
        fs::rename(*b97, *exe, ec);
    } catch (...) {
        // The updater swap never stops the start-up.
    }
}

// ---- display ---------------------------------------------------------------------------

void TForm1::InitializeDisplay() {
    if (!display_.IsOpen() && !display_.Open(FullScreen())) {
        // Without a window there is nothing to run: the program ends.
        LogError("the game window cannot be opened");
        Halting = true;
        Terminate(1);
        return;
    }
    // The game draws its own mouse pointer into every frame.
    display_.ShowSystemCursor(false);
    DXDraw1Initialize();
    DXDraw1InitializeSurface();
    displayInitialized_ = true;
}

void TForm1::DXDraw1Initialize() {
    SwapUpdater();
    timerEnabled_ = true;
    if (!FirstInitPending) return;
    Primary15Bit() = false;  // the presenter always takes RGB565
    if (!GameSet()) GameSet() = new Tqo_GameSet();
    const uint64_t kb = env_.physicalMemoryKb.value_or(MachineMemoryKb());
    GameSet()->SetMemoryClass(kb > 150000 ? 3 : kb > 80000 ? 2 : kb > 50000 ? 1 : 0);
    if (!LoginMarker()) LoginMarker() = new TLix_ForTeststr();
    // A manager that cannot load its data is logged; the game runs without it.
    try {
        if (!MainRole()) MainRole() = new Tmainrole();
        MainRole()->SetBudgets(SpriteBudgetsOfClass(GameSet()->MemoryClass));
    } catch (const std::exception& e) {
        LogError(std::string("sprite composer: ") + e.what());
    }
    try {
        if (!SoundForm()) SoundForm() = new TsoundForm(TsoundForm::DefaultArchiveNames(), sound_);
    } catch (const std::exception& e) {
        LogError(std::string("sound player: ") + e.what());
    }
    Context().Windows().CreateMartialArtObjects(GameSet()->MemoryClass);
    // 8. Both chat permissions on (the mute message turns them off and on again).
    MainWindowLink().ChatPermissions = {1, 1};
}

void TForm1::DXDraw1InitializeSurface() {
    const uint64_t vkb = env_.videoMemoryKb;
    GameSet()->SetVideoClass(vkb > 6300 ? 2 : vkb > 2400 ? 1 : 0);
    back_ = std::make_unique<platform::Surface>(platform::Surface::kBackWidth, platform::Surface::kBackHeight);
    UiSurface() = back_.get();
    // The pointer is drawn onto the back surface only for the present (PresentFrame), so
    // between ticks it holds the frame without it.
    ScreenshotSource = back_.get();
    try {
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(GameSet()->VideoClass);
    } catch (const std::exception& e) {
        LogError(std::string("text renderer: ") + e.what());
    }
    CreateDragIconSurface();
    PictureMemorySize() = PictureMemorySizeOfClass(GameSet()->MemoryClass);
    try {
        if (!PictureDB()) PictureDB() = new Tqo_CachePicDB("pic\\menu.mrg");
        // The surface budget by video class; class 0 also keeps the pictures in system
        // memory and draws them directly.
        PictureDB()->ApplyVideoMemoryClass(GameSet()->VideoClass);
    } catch (const std::exception& e) {
        // Without its index no window has a picture: the program cannot be used.
        LogError(std::string("menu pictures: ") + e.what());
        // The reader's text names the archive and what is wrong with it (missing, cut
        // short, damaged).
        const std::string what = e.what();
        const bool missing = what.find("missing") != std::string::npos;
        Fatal(std::string(missing ? "picture archive missing: " : "picture archive damaged: ") + what, 1);
        return;
    }
    try {
        Context().Battle().LoadDisplayParts(DataRoot());
    } catch (const std::exception& e) {
        // The battle's digit strips and pictures: their reader names the archive and what
        // is wrong with it; the start ends as before, and the error log holds it too.
        LogError(std::string("start-up ends: ") + e.what());
        throw;
    }
    if (FirstInitPending) {
        // The cursor files lie in the game folder ("cursor\...").
        CreateUiCore(fs::path(DataRoot()), [] { Context().Windows().CreateCoreWindows(); });
        CreateStageController();
        FirstInitPending = false;
    }
    if (StageCtrl()) StageCtrl()->ReloadBackground();
}

void TForm1::DXDraw1FinalizeSurface() {
    background_.reset();
    if (PictureDB()) {
        delete PictureDB();
        PictureDB() = nullptr;
    }
    Context().Battle().FreeDisplayParts();
    ChineseRenderer().reset();
    FreeDragIconSurface();
    if (UiSurface() == back_.get()) UiSurface() = nullptr;
    if (ScreenshotSource == back_.get()) ScreenshotSource = nullptr;
    back_.reset();
    displayInitialized_ = false;
}

void TForm1::DeactivateApp() {
    AppActive = false;
    if (displayInitialized_) DXDraw1FinalizeSurface();
}

void TForm1::ActivateApp() {
    AppActive = true;
    if (!displayInitialized_ && !AgreementOpen) InitializeDisplay();
    Context().Battle().OnActivated();
}

void TForm1::WMDisplayChange(int bitsPerPixel) {
    if (bitsPerPixel == 16 || FullScreen() || !StageCtrl() || StageCtrl()->CurrentStage != Tqo_StageCtrl::kGame ||
        !DisplayGuard()) {
        return;
    }
    const auto answer = ShowBox(
        "沧岚录Online无法在您所变更的显示模式下执行，按是回复成高彩(16位元)(可能会影向您其他程式的执行)，按否离开游戏。",
        "错误", platform::MessageBoxButtons::YesNo);
    if (answer != platform::MessageBoxResult::Yes) {
        Halting = true;
        Terminate(0);
        return;
    }
    display_.SetDesktopBitsPerPixel(16);
}

namespace {

// The main window's screen as the stage controller sees it.
class MainWindowScreen final : public StageScreenService {
public:
    MainWindowScreen(std::function<void(int)> load, std::function<void()> free, std::function<void(int)> draw)
        : load_(std::move(load)), free_(std::move(free)), draw_(std::move(draw)) {}
    void LoadBackground(int stage) override { load_(stage); }
    void FreeBackground() override { free_(); }
    void DrawStage(int stage) override { draw_(stage); }
    void SetCursor(int cursor) override {
        if (GameCursor()) GameCursor()->SetCursor(cursor);
    }

private:
    std::function<void(int)> load_;
    std::function<void()> free_;
    std::function<void(int)> draw_;
};

}  // namespace

void TForm1::CreateStageController() {
    screen_ = std::make_unique<MainWindowScreen>(
        [this](int stage) { LoadBackground(stage); }, [this] { background_.reset(); },
        [this](int stage) {
            // A frame that left its clear out is covered by the background here, or is
            // cleared before this stage draws anything else.
            if (clearOwed_ && stage <= Tqo_StageCtrl::kNewRole && BackgroundCoversFrame() && DrawBackground()) {
                clearOwed_ = false;
                ++clearsLeftOut_;
                return;
            }
            // A scene that can pay the clear itself is handed it (the tile-map ground
            // clears only the rows its cells leave bare).
            auto* owedClearScene = dynamic_cast<OwedClearScene*>(&Context().Scene());
            if (clearOwed_ && stage == Tqo_StageCtrl::kGame && back_ && owedClearScene) {
                owedClearScene->DrawOverOwedClear(*back_, clearOwed_);
                return;
            }
            PayOwedClear();
            if (stage <= Tqo_StageCtrl::kNewRole) {
                DrawBackground();
            } else if (stage == Tqo_StageCtrl::kGame && back_) {
                Context().Scene().Draw(*back_);
            }
        });
    Context().stageScreen.Set(screen_.get());
    CurrentSession() = new Tqo_StageCtrl();
    StageCtrl()->ServerAddress = GatewayAddress();
    StageCtrl()->ServerPort = GatewayPort();
    // The launcher's account and password are the stage controller's texts until a login
    // replaces them.
    StageCtrl()->Account = LaunchAccount();
    StageCtrl()->Password = LaunchPassword();
    lastStage_ = StageCtrl()->CurrentStage;
}

void TForm1::LoadBackground(int stage) {
    // A background that cannot be read is left out (the stage shows black), once.
    try {
        LoadBackgroundPicture(stage);
    } catch (const std::exception& e) {
        background_.reset();
        LogError(std::string("background picture of stage ") + IntToStr(stage) + " cannot be read: " + e.what());
    }
}

void TForm1::LoadBackgroundPicture(int stage) {
    background_.reset();
    TIJL_JpgToBmp jpeg;
    const char* file = nullptr;  // the picture file read, when it is one
    if (stage == Tqo_StageCtrl::kIntro) {
        Tqo_MrgFile archive("pic\\newinfo.mrg");
        const int32_t index = archive.FindEntry(IsSimplifiedChinese(false) ? "ver001s" : "ver001");
        if (index < 0) return;
        jpeg.OpenEntry(index, archive);
    } else {
        // The gateway's own login picture when the background kind says so.
        file = MainWindowLink().BackgroundKind == 2 ? "pic\\backpic_gat.jpg" : "pic\\backpic.jpg";
        const auto p = DataPath(file);
        if (!p || !platform::FileExists(*p)) return;
        const auto bytes = platform::ReadWholeFile(*p);
        if (!bytes) return;
        jpeg.OpenBytes(*bytes);
    }
    // The stage shows black without it; a damaged file is named.
    auto unusable = [&](const char* why) {
        if (!file || backgroundFaultNamed_) return;
        backgroundFaultNamed_ = true;
        WarnDataFault(file, why);
    };
    if (!jpeg.Ready() || jpeg.Channels() != 3) {
        unusable("not a colour JPEG picture");
        return;
    }
    const int32_t w = jpeg.Width(), h = jpeg.Height();
    const auto rowBytes = static_cast<size_t>(TIJL_JpgToBmp::RowBytes(w, 3));
    std::vector<uint8_t> bgr(rowBytes * static_cast<size_t>(h));
    if (!jpeg.DecodeRect(bgr.data(), bgr.size(), TRect{0, 0, w, h})) {
        unusable("its JPEG data cannot be decoded");
        return;
    }
    auto surface = std::make_unique<platform::Surface>(w, h);
    platform::LockedPixels lock;
    if (!surface->Lock(lock)) return;
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* row = lock.pixels + static_cast<ptrdiff_t>(y) * (lock.pitch / 2);
        const uint8_t* src = bgr.data() + rowBytes * static_cast<size_t>(y);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t b = src[3 * x], g = src[3 * x + 1], r = src[3 * x + 2];
            row[x] = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        }
    }
    surface->Unlock();
    background_ = std::move(surface);
}

bool TForm1::DrawBackground() {
    if (!background_ || !back_) return false;
    return back_->Blit(0, 0, *background_, nullptr, false);
}

bool TForm1::BackgroundCoversFrame() const {
    return background_ && back_ && background_->Width() >= back_->Width() && background_->Height() >= back_->Height();
}

void TForm1::PayOwedClear() {
    if (!clearOwed_) return;
    clearOwed_ = false;
    back_->Fill(0);
}

// ---- the tick -------------------------------------------------------------------------

void TForm1::Resume() {
    if (!Commute() || !StageCtrl()) return;
    Commute()->ResetLink();
    if (MsgSender()) MsgSender()->ResetForRelogin();
    StageCtrl()->ConnectAndLogin(IntToStr(StageCtrl()->OwnCharacterId), ResumePassword());
    Relogged = true;
}

void TForm1::MoveToServer() {
    ServerMoveState& move = ServerMove();
    move.Pending = false;
    if (!Commute() || !StageCtrl()) return;
    Commute()->DroppedFlag = 0;
    Commute()->RestartFlag = 1;
    Commute()->ResetLink();
    if (MsgSender()) MsgSender()->ResetForRelogin();
    StageCtrl()->ServerAddress = move.Address;
    StageCtrl()->ConnectAndLogin(IntToStr(StageCtrl()->OwnCharacterId), ResumePassword());
    Commute()->CrossServerLink = 1;
}

void TForm1::DXTimer1Timer() {
    try {
        // 1. One clock read per tick.
        GameTick() = ElapsedMs();
        // Every timer of this tick (TickNow) compares against this one reading.
        SetTickNow(GameTick());
        CountDisplayFrames();
        // 2. Keep-alive, on the same monotonic clock the login result started it with.
        if (Ping().Enabled && GameTick() - Ping().LastSendTime >= kKeepAliveMs && Commute()) {
            Ping().LastSendTime = GameTick();
            Commute()->QueueMessage(ByteString(1, static_cast<char>(kPingCode)));
        }
        // 3. Server date-time by whole seconds.
        if (ServerDateTime() != 0) {
            const uint32_t seconds = (GameTick() - ServerTimeBase()) / 1000u;
            if (seconds >= 1) {
                ServerTimeBase() = GameTick();
                ServerDateTime() += seconds / 86400.0;
            }
        }
        // A planned move to another server: once the old link is down, the second game
        // socket connects to the new address and logs in with the own character.
        if (ServerMove().Pending && Commute() && !Commute()->GameSocketActive(0) && !Commute()->GameSocketActive(1))
            MoveToServer();
        // 4, 5. Resume a lost connection once per run.
        if (ConnectionResumeSwitch() && !Relogged && Commute() && !Commute()->GameSocketActive(0) &&
            !Commute()->GameSocketActive(1)) {
            Resume();
        }
        if (ConnectionResumeRequest()) {
            ConnectionResumeSwitch() = true;
            ConnectionResumeRequest() = false;
        }
        // 6. Game-master auto-command.
        if (GmStopwatch && Context().OwnCharacter().IsGameMaster()) {
            GmStopwatch->Start();
            const GmMonitor& monitor = GameMasterMonitor();
            if (monitor.On) {
                if (monitor.Minutes == 0) {
                    GmInterval = 0;
                } else if (GmStopwatch->Passed(static_cast<int64_t>(monitor.Minutes) * 60000)) {
                    GmStopwatch->Start();
                    if (MsgSender()) SendGmCommand(*MsgSender(), monitor.Target, 15);
                }
            }
        }
        // 7.
        if (StageCtrl()) {
            AutoLogin();
            StageCtrl()->StageTick();
            if (StageCtrl()->CurrentStage != lastStage_) {
                lastStage_ = StageCtrl()->CurrentStage;
                if (lastStage_ == Tqo_StageCtrl::kGame) OnGameStageEntered();
            }
        }
        // 8.
        if (!FullScreen() && !displayInitialized_ && AppActive) {
            InitializeDisplay();
            return;
        }
        const bool ticked = !StageCtrl() || StageCtrl()->TickRunningFlag;
        // While a battle is shown the timer runs the battle's animation tick once, and the
        // battle screen's drawing runs it once more: the moves step twice a tick, the
        // counters keep their own periods. Undrawn, the battle goes on with the first run.
        if (InBattleMode()) Context().Battle().AdvanceWithoutDrawing();
        if (AppActive && displayInitialized_ && ticked) DrawFrame();
    } catch (const std::exception& e) {
        LogError(std::string("tick: ") + e.what());
    } catch (...) {
        LogError("tick: unknown error");
    }
}

void TForm1::CountDisplayFrames() {
    // The frames a second the display timer runs at, counted again about once a second.
    if (!frameRateCounting_) {
        frameRateCounting_ = true;
        frameRateStart_ = GameTick();
        frameRateTicks_ = 0;
        return;
    }
    ++frameRateTicks_;
    if (GameTick() - frameRateStart_ < 1000u) return;
    MainWindowLink().DisplayFrameRate = frameRateTicks_;
    frameRateStart_ = GameTick();
    frameRateTicks_ = 0;
}

bool TForm1::InBattleMode() { return Context().Scene().SceneMode() == kBattleSceneMode; }

void TForm1::DrawFrame() {
    if (back_->IsLost()) {
        back_->Restore();
        Context().Battle().OnDisplayRestored();
    }
    // The clear is dead work when the stage's background picture is about to be copied
    // over every pixel (the intro, login and role stages, with a picture at least the
    // surface's size): it is left out then, and this window's stage screen pays it instead
    // if it draws anything but that picture (a stage that changed, a copy that failed). A
    // stage that drew nothing gets it after its turn; nothing else draws before that. On
    // the game stage it is owed to the scene, which pays it before it draws: the tile-map
    // ground's cells cover the frame but for the rows below them (624 pixels less the
    // camera's offset in its cell, short of 600 when that offset is over 24), and only
    // those are cleared then; every other scene mode is cleared whole.
    clearOwed_ = StageCtrl() && &Context().StageScreen() == screen_.get() &&
                 ((StageCtrl()->CurrentStage <= Tqo_StageCtrl::kNewRole && BackgroundCoversFrame()) ||
                  StageCtrl()->CurrentStage == Tqo_StageCtrl::kGame);
    if (!clearOwed_) back_->Fill(0);
    if (StageCtrl()) StageCtrl()->DrawStage();
    PayOwedClear();
    if (MenuHandler()) MenuHandler()->DrawAll();
    if (PictureDB()) PictureDB()->AgeCache();
    Context().Battle().DrawMenu();
    // The game master's overlay of counts, positions and battle values.
    if (Context().OwnCharacter().IsGameMaster()) DrawGmOverlay();
    PresentFrame();
    // Battles in a war scene keep a minimum tick of 25 ms of the host's clock. Under another
    // clock (the harness's stepped clock, a test's) a sleep does not move the time the
    // battle reads, so it would lengthen the run and change nothing else: it is left out.
    if (platform::OnHostClock() && InBattleMode() && EventRuleSlot().Get().IsInWarScene()) {
        const uint32_t spent = ElapsedMs() - GameTick();
        if (spent < kWarBattleMinTickMs) platform::SleepMs(kWarBattleMinTickMs - spent);
    }
}

namespace {

// The class name of a window, without its namespace, as the overlay shows it.
ByteString WindowClassName(const Tqo_Form& form) {
    const char* mangled = typeid(form).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain{abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free};
    std::string name = status == 0 && plain ? plain.get() : mangled;
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace

void TForm1::DrawGmOverlay() {
    // The texts were written in red with the back surface's own font; the game's font
    // takes its place here, in red on the frame as it is.
    if (ChineseRenderer() == nullptr) return;
    platform::Surface& target = *back_;
    constexpr uint16_t kRed = 0xF800;
    const auto text = [&](int32_t x, int32_t y, const ByteString& s) {
        ChineseRenderer()->DrawText(x, y, 0, kRed, 0, 8 * static_cast<int32_t>(s.size()), 15, s, target, true);
    };
    text(20, 20, std::to_string(MainWindowLink().DisplayFrameRate));
    // The rows below need the own character, which comes with the world and its avatar.
    WorldService& world = Context().World();
    const std::optional<WorldService::Point> own = world.OwnAvatarPosition();
    if (!own) return;
    text(36, 20,
         ToDisplayText("人数:" + std::to_string(world.VisibleCharacterCount()) + "/" +
                       std::to_string(world.PlayerRecordCount()) + "   地上物:" +
                       std::to_string(world.GroundItemCount())));
    text(20, 40,
         "(" + std::to_string(world.OwnAvatarMapId()) + "  " + std::to_string(own->x) + "," + std::to_string(own->y) +
             ")");
    // The two battle values of the row at (20, 60) ("CJ:", " ,CI:") are bytes of the battle
    // record that nothing names, so that row is not drawn.
    if (Context().Battle().RunsNpcThinking()) text(20, 80, ToDisplayText("战斗:思考人"));
    if (MenuHandler() != nullptr) {
        if (const auto* form = dynamic_cast<const Tqo_Form*>(MenuHandler()->HoveredElement())) {
            const ByteString name = WindowClassName(*form);
            text(400 - 4 * static_cast<int32_t>(name.size()), 20, name);
        }
    }
    // The sea zone's name while the boat manager has one. The coordinates row under it
    // names a zone origin that no part of the sea keeps, so it is not drawn.
    if (const ByteString zone = Context().Sea().CurrentSeaZoneName(); !zone.empty()) text(20, 360, "海域：" + zone);
}

void TForm1::PresentFrame() {
    // Flip. Screenshots take the frame with the held item's icon but without the mouse
    // pointer. The pointer goes onto the back surface only for the present: the pixels
    // under its box are kept and written back afterwards, so the back surface holds the
    // frame without it until the next tick clears it, and the frame is never copied whole
    // for that (a pointer covers at most 256 x 256 pixels).
    int mouseX = 0, mouseY = 0;
    display_.MousePosition(mouseX, mouseY);
    if (GameCursor()) GameCursor()->DrawHeldIcon(*back_, mouseX, mouseY);
    // The per-frame cursor update from what the frame found under the mouse.
    UpdateGameCursor();
    const CursorFrame* pointer = GameCursor() ? GameCursor()->FrameToDraw(ElapsedMs()) : &ArrowCursorFrame();
    // Written back however the present ends.
    struct WriteBack {
        SavedPixels& saved;
        platform::Surface& surface;
        ~WriteBack() { saved.Restore(surface); }
    } writeBack{underPointer_, *back_};
    if (pointer != nullptr) {
        underPointer_.Save(*back_, CursorFrameBox(*pointer, mouseX, mouseY, back_->Bounds()));
        DrawCursorFrame(*back_, *pointer, mouseX, mouseY);
    }
    display_.Present(back_->Data(), back_->PitchBytes());
}

void TForm1::AutoLogin() {
    // A test switch, not part of the game (QCLIENT_AUTOLOGIN=1): started with an account
    // and a password, the intro is skipped and the login window submits them at once,
    // with the same checks as a click on its OK button (length, case, login count, the
    // gateway of the command line and the resume address).
    if (!env_.autoLogin || autoLoginDone_ || LaunchAccount().empty() || LaunchPassword().empty()) return;
    if (StageCtrl()->CurrentStage == Tqo_StageCtrl::kIntro) {
        StageCtrl()->LeaveStage();
        return;
    }
    if (StageCtrl()->CurrentStage != Tqo_StageCtrl::kLogin || !LoginForm()) return;
    autoLoginDone_ = true;
    // The login window took the command line's account and password when it was made.
    LoginForm()->SubmitLogin();
    WipeText(LaunchPassword());
}

void TForm1::OnGameStageEntered() {
    if (!GameSet() || !StageCtrl()) return;
    GameSet()->RoleId = StageCtrl()->OwnCharacterId;
    roleLoaded_ = true;
    const std::string name = RoleFileName(GameSet()->RoleId);
    const auto p = PrlFolderExists() ? PrlPath(name) : CurrentFolderPath(WithoutPrlFolder(name));
    if (!p) return;
    try {
        GameSet()->LoadFromFile(*p);
    } catch (const std::exception& e) {
        LogError(std::string("role settings: ") + e.what());
    }
}

void TForm1::HandleInput(const platform::InputEvent& e) {
    using K = platform::InputEvent::Kind;
    try {
        if (e.kind == K::Quit) {
            Terminate(0);
            return;
        }
        if (e.kind == K::Activate) {
            ActivateApp();
            return;
        }
        if (e.kind == K::Deactivate) {
            DeactivateApp();
            return;
        }
        if (!StageCtrl()) return;
        auto& s = *StageCtrl();
        const int32_t button = static_cast<int32_t>(e.button);
        uint16_t key = e.key;
        switch (e.kind) {
            case K::KeyDown:
                // Tab never moves the focus between controls; it still reaches the game.
                if (s.OnKeyDown) s.OnKeyDown(key, e.shift);
                break;
            case K::KeyUp:
                if (s.OnKeyUp) s.OnKeyUp(key, e.shift);
                break;
            case K::MouseDown:
                if (s.OnMouseDown) s.OnMouseDown(button, e.shift, e.x, e.y);
                break;
            case K::MouseUp:
                if (s.OnMouseUp) s.OnMouseUp(button, e.shift, e.x, e.y);
                break;
            case K::MouseMove:
                if (s.OnMouseMove) s.OnMouseMove(e.shift, e.x, e.y);
                break;
            case K::DoubleClick:
                if (s.OnDblClick) s.OnDblClick();
                break;
            case K::Char:
                if (s.OnKeyPress) s.OnKeyPress(e.ch);
                break;
            default:
                break;
        }
    } catch (const std::exception& ex) {
        LogError(std::string("input: ") + ex.what());
    }
}

int TForm1::Run(const RunLimits& limits) {
    auto& clock = platform::CurrentClock();
    uint64_t next = clock.MonotonicMs();
    display_.TicksRun(ticks_);
    while (!terminated_) {
        platform::InputEvent e;
        while (!terminated_ && display_.PollEvent(e)) HandleInput(e);
        if (terminated_) break;
        const uint64_t now = clock.MonotonicMs();
        if (timerEnabled_ && now >= next) {
            // Socket events are handled between ticks, never during one.
            if (Commute()) {
                try {
                    Commute()->PollSocket();
                } catch (const std::exception& ex) {
                    LogError(std::string("socket: ") + ex.what());
                }
            }
            DXTimer1Timer();
            // The log's pending counts are written within their second, not at the next
            // line or the end (where a killed client would lose them).
            FlushLogRepeats();
            ++ticks_;
            display_.TicksRun(ticks_);
            if (limits.OnAfterTick) limits.OnAfterTick(ticks_);
            // No catching up: a late tick moves the schedule.
            next = std::max(next + kTimerIntervalMs, now + 1);
            if (MainWindowLink().CloseRequested) Terminate(MainWindowLink().FailureExitCode ? MainWindowLink().FailureExitCode : exitCode_);
            if (limits.maxTicks && ticks_ >= limits.maxTicks) Terminate(exitCode_);
            if (limits.exitAtStage >= 0 && StageCtrl() && StageCtrl()->CurrentStage == limits.exitAtStage) {
                LogInfo("stage " + IntToStr(limits.exitAtStage) + " reached");
                Terminate(0);
            }
        } else {
            display_.WaitEvent(timerEnabled_ ? static_cast<uint32_t>(std::min<uint64_t>(next - now, 20)) : 20);
            if (!timerEnabled_) platform::SleepMs(1);
        }
    }
    return exitCode_;
}

// ---- shutdown -------------------------------------------------------------------------

void TForm1::SaveRoleFiles() {
    if (!GameSet()) return;
    const int32_t id = GameSet()->RoleId;
    if (PrlFolderExists()) {
        if (roleLoaded_) {
            if (const auto p = PrlPath(RoleFileName(id))) GameSet()->SaveToFile(*p);
        }
        return;
    }
    try {
        const auto folder = DataPath("prlfile");
        if (!folder || !platform::CreateDirs(*folder)) {
            LogError("Cannot create " + DataRoot() + "prlfile");
            return;
        }
        if (roleLoaded_) {
            // The old per-account lists of the current folder move into prlfile.
            for (const auto& name : {BlockListName(id), FriendListName(id)}) {
                const auto from = CurrentFolderPath(WithoutPrlFolder(name));
                const auto to = PrlPath(name);
                if (from && to && platform::FileExists(*from)) {
                    std::error_code ec;
                    fs::rename(*from, *to, ec);
                    if (ec && platform::CopyFileReplacing(*from, *to)) platform::RemoveFile(*from);
                }
            }
            if (const auto p = PrlPath(RoleFileName(id))) GameSet()->SaveToFile(*p);
        }
    } catch (const std::exception& e) {
        LogError(std::string("prlfile: ") + e.what());
    }
}

void TForm1::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // 1, 2. A failed write of "Other.dat" is logged and the shutdown goes on.
    ResumeValue = 0;
    MainWindowLink().ClientBuildValue = 0;
    WriteOtherDat();
    // 3.
    if (DisplayModeChanged()) {
        DisplayGuard() = false;
        display_.SetDesktopBitsPerPixel(SavedDisplayBits);
    }
    // 4.
    if (!Halting) {
        // 5.
        try {
            WriteGameSettingIni();
        } catch (const std::exception& e) {
            LogError(std::string("GameSetting.ini: ") + e.what());
        }
        // 6.
        SaveRoleFiles();
        // 7.
        if (Commute() && Commute()->ConnectedFlag) {
            ClosingByWindow = true;
            MainWindowLink().ClosingWhileConnected = 1;
            try {
                Commute()->Disconnect();
            } catch (const std::exception& e) {
                LogError(std::string("disconnect: ") + e.what());
            }
        }
        // 8.
        if (StageCtrl()) {
            delete StageCtrl();
            CurrentSession() = nullptr;
        }
        delete QRcodeManager();
        QRcodeManager() = nullptr;
    }
    // A stage controller left behind by a halt outlives the window: it must not call back.
    if (screen_ && &Context().StageScreen() == screen_.get()) Context().stageScreen.Set(nullptr);
    // 9, 10.
    if (displayInitialized_) DXDraw1FinalizeSurface();
    display_.Close();
    GmStopwatch.reset();
}

}  // namespace qc
