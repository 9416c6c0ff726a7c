// Program entry: the main unit's start, the main window's start-up, the message loop,
// the shutdown and the unit's end.
//
// The test switches (QCLIENT_HEADLESS, QCLIENT_DUMP, QCLIENT_COMMAND, QCLIENT_GALLERY ...)
// are read by the harness unit, root/harness_switches.h, which lists them.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "core/client_context.h"
#include "app/main_window.h"
#include "core/main_window_link.h"
#include "app/qo_stagectrl.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/timed_effect.h"
#include "engine/util/file_log.h"
#include "engine/texts/code_tables.h"
#include "base/diag.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/sound.h"
#include "root/composition_root.h"
#include "root/harness_switches.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "base/net_message.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "windows/game_routing_hooks.h"

namespace {

void PrintHelp() {
    const std::string dir = qc::platform::ExecutableDir().string();
    std::printf(
        "usage: qclient [-gwsip <address>] [-gwsport <port>] [-lsname <name>] [-gwsname <name>]\n"
        "               [-account <account>] [-password <password>] [-showlog] [-showcontract]\n"
        "  -gwsip, -gwsport     the game server's address and port\n"
        "  -lsname, -gwsname    login-server and gateway names, shown in the window caption\n"
        "  -account, -password  fill the login window's account and password fields (the\n"
        "                       player still logs in from the window)\n"
        "  -showlog             the game's log switch\n"
        "  -showcontract        show the user agreement first\n"
        "Unknown switches are ignored with a warning.\n"
        "\n"
        "Environment:\n"
        "  QCLIENT_KEYS=<file>        the installation's constants (else keys.ini, see below)\n"
        "  QCLIENT_HEADLESS=1         no window and no sound device (tests, CI)\n"
        "  QCLIENT_EXIT_AT_STAGE=<n>  headless only: end once in stage n (0 intro, 1 login, 3 game)\n"
        "  QCLIENT_MAX_TICKS=<n>      headless only: end after n ticks of 20 ms (exit code 3 when\n"
        "                             that comes before the stage)\n"        "  QCLIENT_AUTOLOGIN=1        tests and the demo only: skip the intro picture and submit\n"
        "                             -account/-password from the login window at once\n"
        "  QCLIENT_NOTES=1            headless only: copy every message-log note to the log\n"
        "  LC_ALL, LC_MESSAGES, LANG  a zh_TW, zh_HK or zh_MO locale shows the boxes' texts in\n"
        "                             traditional characters and reads typed text as Big5\n"
        "\n"
        "Files (the program folder is %s):\n"
        "  logs          %s/log (ErrorLog_*, WarningLog_*, Log_*; created when first written)\n"
        "  settings      %s/Other.dat (window mode) and GameSetting.ini; the data folder\n"
        "                ../share beside it (when the program folder is maina) holds prlfile/\n"
        "                (per-character settings) and the game data\n"
        "  installation  keys.ini in the program folder, or the file named by QCLIENT_KEYS\n"
        "\n"
        "Exit codes: 0 normal end, 1 a start-up check failed (the message names the file),\n"
        "2 bad command line, 3 headless tick limit, 4 login timeout, 5 session ended by an error.\n",
        dir.c_str(), dir.c_str(), dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qc;
#ifdef QCLIENT_COVERAGE_BUILD
    // The coverage build (scripts/reached): the client's counts go to a folder of their
    // own, apart from those of the programs that start it.
    if (const char* prefix = std::getenv("QCLIENT_CLIENT_GCOV_PREFIX"); prefix != nullptr && *prefix != '\0')
        setenv("GCOV_PREFIX", prefix, 1);
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-help" || a == "-h" || a == "/?") {
            PrintHelp();
            return 0;
        }
    }
    int code = 0;
    try {
        // The test switches; the stepped clock is installed before anything reads the clock.
        HarnessSwitches harness;
        // What runs once before the main window exists, in this order: the data roots and
        // the old folder layout, the logs and the word filter, the locale flag, the fixed
        // tables, the frame pictures and the mask pictures.
        InitDataRoot();
        MigrateDataFolders();
        if (!platform::DirExists(DataRoot())) {
            // Every later check would name one file of it; the folder itself is what is
            // missing. The text is plain ASCII, readable in the host's box on any desktop
            // (the game's font is in that folder).
            const std::string text = "The game's data folder is missing: " +
                                     std::filesystem::path(DataRoot()).lexically_normal().string();
            std::fprintf(stderr, "qclient: %s\n", text.c_str());
            platform::CreateDisplayForRun()->ShowMessage(text, "QVOnline", platform::MessageBoxButtons::Ok);
            return 1;
        }
        MainUnitStart(platform::ExecutableDir());
        SimplifiedLocale() = DetectSimplifiedLocale();
        CreateNetReaderWriter();
        PrepareDisplayTextMaps();
        FillContestBannedEquipment();
        TEffectSpecial_RecoverConditionManager recoverConditions;
        recoverConditions.Fill();
        RecoverConditions() = &recoverConditions;
        InitGbBig5Tables();
        try {
            CreateFramePictures();
            LoadMaskPictures();
        } catch (const std::exception& e) {
            // Their reader names the archive and what is wrong with it; the logs are open by
            // now, so the error log holds it too (the program then ends, as below).
            LogError(std::string("start-up ends: ") + e.what());
            throw;
        }
        InitGameSettingUnit();
        auto display = platform::CreateDisplayForRun();
        auto sound = platform::CreateSoundDeviceForRun();
        // The data notices (a missing ground picture, a damaged table) are never fatal: a
        // modal desktop box for them would stop drawing, input and even a termination
        // signal until clicked, in the middle of play. They stay one warning line each
        // (the converted-message links keep their default); the fatal start-up checks keep their box.

        // The one client context: every subsystem's message handlers and services, built
        // before the first tick.
        ClientContext context{ClientContext::ProcessState{}};
        ScopedContext useContext(context);
        BuildClient(context);

        StartupEnvironment env;
        // The arguments come in the locale's encoding (UTF-8 from a usual shell); the game
        // reads them as GBK, as its captions and names are.
        const std::string codeset = platform::LocaleCodeset();
        for (int i = 1; i < argc; ++i) env.args.push_back(platform::LocaleTextToGbk(argv[i], codeset));
        TForm1::RunLimits limits;
        if (!harness.Apply(context, *display, env, limits)) return 2;
        {
            GameRoutingHooks routingHooks;
            ScopedRoutingHooks useRoutingHooks(routingHooks);
            TForm1 form(harness.Shown(*display), sound.get(), std::move(env));
            if (form.FormCreate()) {
                harness.FormCreated();
                code = form.Run(limits);
                if (limits.exitAtStage >= 0 && limits.maxTicks && form.TickCount() >= limits.maxTicks &&
                    !(StageCtrl() && StageCtrl()->CurrentStage == limits.exitAtStage)) {
                    code = 3;
                }
            } else {
                code = form.ExitCode();
            }
            harness.BeforeFormDestroy();
            form.FormDestroy();
        }
        ReleaseProgramObjects();
        FreeMaskPictures();
        FreeFramePictures();
        RecoverConditions() = nullptr;
        MainUnitEnd();
        // The finalisations of the settings and font units: the command-line account and
        // password are wiped, the glyph data released.
        ClearLaunchCredentials();
        FreeFontFiles();
        if (code != 0) {
            if (!MainWindowLink().FailureReason.empty())
                std::fprintf(stderr, "qclient: %s\n", platform::GbkToUtf8(MainWindowLink().FailureReason).c_str());
            // Name the files that hold this run's problem lines (a failed connect is a
            // warning, a failed start-up check an error); the folder when neither got one.
            std::string where;
            for (const auto& file : WrittenProblemLogs()) where += (where.empty() ? "" : ", ") + file.string();
            if (where.empty()) where = (platform::ExecutableDir() / "log").lexically_normal().string() + "/";
            std::fprintf(stderr, "qclient: ended with exit code %d (see %s)\n", code, where.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qclient: %s\n", e.what());
        return 1;
    }
    return code;
}
