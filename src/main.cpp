// Program entry: the main unit's start, the main window's start-up, the message loop,
// the shutdown and the unit's end.
//
// In headless runs (QCLIENT_HEADLESS=1) two variables end the run for tests and CI:
// QCLIENT_EXIT_AT_STAGE=<n> ends once the stage controller is in stage n, and
// QCLIENT_MAX_TICKS=<n> ends after n ticks (exit code 3 when that limit ends the run
// before the stage was reached). They are ignored with a real window.
//
// QCLIENT_RECORD=<file> records every server record the client receives (with its game
// tick) to that file, for replaying it headless later.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/client_context.h"
#include "app/main_window.h"
#include "app/qo_stagectrl.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/timed_effect.h"
#include "engine/texts/code_tables.h"
#include "net/record_replay.h"
#include "base/diag.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "root/composition_root.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"

namespace {

bool Headless() {
    const char* v = std::getenv("QCLIENT_HEADLESS");
    return v && *v && std::string(v) != "0";
}

long EnvNumber(const char* name, long def) {
    const char* v = std::getenv(name);
    if (!v || !*v) return def;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (end && *end == '\0') ? n : def;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qc;
    int code = 0;
    try {
        // What runs once before the main window exists, in this order: the data roots and
        // the old folder layout, the logs and the word filter, the locale flag, the fixed
        // tables, the frame pictures and the mask pictures.
        InitDataRoot();
        MigrateDataFolders();
        MainUnitStart(platform::ExecutableDir());
        SimplifiedLocale = DetectSimplifiedLocale();
        FillContestBannedEquipment();
        TEffectSpecial_RecoverConditionManager recoverConditions;
        recoverConditions.Fill();
        RecoverConditions = &recoverConditions;
        InitGbBig5Tables();
        CreateFramePictures();
        LoadMaskPictures();
        InitGameSettingUnit();
        auto display = platform::CreateDisplayForRun();
        auto sound = platform::CreateSoundDeviceForRun();
        ConvertedMessageBox = [&display](const ByteString& text) {
            // The platform's boxes take GBK, and ShowConvertedMessage hands over GBK on every
            // locale (traditional characters where the locale is not Simplified Chinese).
            display->ShowMessage(text, "", platform::MessageBoxButtons::Ok);
        };

        // The one client context: every subsystem's message handlers and services, built
        // before the first tick.
        ClientContext context;
        ScopedContext useContext(context);
        BuildClient(context);
        StartRecordingFromEnvironment(context.Messages());

        StartupEnvironment env;
        for (int i = 1; i < argc; ++i) env.args.emplace_back(argv[i]);
        // Test switch, not part of the game: log in at once with "-account"/"-password".
        if (const char* v = std::getenv("QCLIENT_AUTOLOGIN"); v && std::string(v) == "1") env.autoLogin = true;
        TForm1::RunLimits limits;
        if (Headless()) {
            limits.exitAtStage = static_cast<int>(EnvNumber("QCLIENT_EXIT_AT_STAGE", -1));
            limits.maxTicks = static_cast<uint64_t>(std::max(0L, EnvNumber("QCLIENT_MAX_TICKS", 0)));
        }
        {
            TForm1 form(*display, sound.get(), std::move(env));
            if (form.FormCreate()) {
                code = form.Run(limits);
                if (limits.exitAtStage >= 0 && limits.maxTicks && form.TickCount() >= limits.maxTicks &&
                    !(StageCtrl && StageCtrl->CurrentStage == limits.exitAtStage)) {
                    code = 3;
                }
            } else {
                code = form.ExitCode();
            }
            form.FormDestroy();
        }
        ConvertedMessageBox = nullptr;
        ReleaseProgramObjects();
        FreeMaskPictures();
        FreeFramePictures();
        RecoverConditions = nullptr;
        MainUnitEnd();
        if (code != 0) std::fprintf(stderr, "qclient: ended with exit code %d (see log/ErrorLog*)\n", code);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qclient: %s\n", e.what());
        return 1;
    }
    return code;
}
