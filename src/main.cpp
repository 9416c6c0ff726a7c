// Program entry: the main unit's start, the main window's start-up, the message loop,
// the shutdown and the unit's end.
//
// In headless runs (QCLIENT_HEADLESS=1) these variables serve tests, CI and people
// checking a run; they are ignored with a real window:
// - QCLIENT_EXIT_AT_STAGE=<n> ends once the stage controller is in stage n, and
//   QCLIENT_MAX_TICKS=<n> ends after n ticks (exit code 3 when that limit ends the run
//   before the stage was reached);
// - QCLIENT_STEPPED=1 runs on a manual clock stepped 20 ms per tick, without sleeping
//   (the local date and time stay those of the start);
// - QCLIENT_INPUT=<file> delivers the input script in that file (platform/headless_script.h);
// - QCLIENT_DUMP=<file>@<tick> writes the frame shown after that many ticks as a PNG file,
//   QCLIENT_DUMP=<file>@stage<n>[+<k>] the frame shown k ticks (default 0) after the first
//   tick that ends in stage n, QCLIENT_DUMP=<file>@code<c>[+<k>] the frame shown k ticks
//   after the first tick in which a server record of code c arrived (code<c>.<s>[+<k>]: of
//   code c with the first payload byte s); with QCLIENT_EXIT_AFTER_DUMP=1 the run ends
//   once the frame is written.
// - QCLIENT_DUMP_STEPS=<prefix>@<t1>,<t2>,... writes the frame shown after each of those
//   ticks as <prefix><tick>.png, for tests that look at several steps of one run.
// - QCLIENT_NOTES=1 writes every note of the message log to the program's log ("note: ").
// - QCLIENT_COMMAND=<id>@<tick> runs a command of the command panel after that many ticks,
//   a stand-in for clicking it while the panel is not built; 2017 (Q宝状态: the pet status
//   window), 2021 (娱乐场: the game-table chooser) and 2030 (缴房屋税: the house-tax list)
//   are known, their gates left to the panel.
// - QCLIENT_CALL_TABLE=<file>@<tick> calls the message builders listed in that file at
//   the first tick from <tick> on in the game stage (root/builder_call_table.h), for the
//   test peer to compare what they send with its own packing.
// - QCLIENT_RANDOM_SEED=<n> seeds the program's random source with n once start-up is
//   done, so that a run's random draws repeat.
// - QCLIENT_RECORD=<file> records every server record the client receives (with its game
//   tick) to that file, for replaying it headless later.
// - QCLIENT_TICK_TIMES=<file> writes, at the end, what each tick cost in processor and wall
//   time (microseconds, "<cpu> <wall>" a line), for tests that check the tick rate under load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/client_context.h"
#include "app/main_window.h"
#include "app/main_window_link.h"
#include "app/qo_stagectrl.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/timed_effect.h"
#include "engine/texts/code_tables.h"
#include "features/sects/mav_casinomenu.h"
#include "net/msg_registry.h"
#include "net/qo_msgsender.h"
#include "net/record_replay.h"
#include "base/diag.h"
#include "base/random.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless_script.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/sound.h"
#include "root/builder_call_table.h"
#include "root/composition_root.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/widget_gallery.h"
#include "windows/game_routing_hooks.h"
#include "windows/house_tax_command.h"
#include "windows/qo_noteform.h"

namespace {

bool Headless() {
    const char* v = std::getenv("QCLIENT_HEADLESS");
    return v && *v && std::string(v) != "0";
}

bool EnvFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}

// Where and when QCLIENT_DUMP writes the frame.
struct FrameDump {
    std::string path;
    long tick = -1;        // after this many ticks, or
    long stage = -1;       // this many ticks (`afterStage`) after the first tick ending in stage n
    long afterStage = 0;
    long stageReachedAt = -1;
    long code = -1;        // or `afterStage` ticks after the first tick that received code c
    long sub = -1;         // (with this first payload byte, when not -1)
    bool codeSeen = false;
    bool written = false;
};

std::optional<FrameDump> ParseFrameDump(const std::string& spec) {
    const size_t at = spec.rfind('@');
    if (at == std::string::npos || at == 0) return std::nullopt;
    FrameDump d;
    d.path = spec.substr(0, at);
    std::string when = spec.substr(at + 1);
    auto number = [](const std::string& text, long& out) {
        if (text.empty()) return false;
        char* end = nullptr;
        out = std::strtol(text.c_str(), &end, 10);
        return end && *end == '\0' && out >= 0;
    };
    if (when.rfind("code", 0) == 0) {
        when.erase(0, 4);
        const size_t plus = when.find('+');
        std::string codePart = when.substr(0, plus);
        if (const size_t dot = codePart.find('.'); dot != std::string::npos) {
            if (!number(codePart.substr(dot + 1), d.sub) || d.sub > 255) return std::nullopt;
            codePart.erase(dot);
        }
        if (!number(codePart, d.code) || d.code > 255) return std::nullopt;
        if (plus != std::string::npos && !number(when.substr(plus + 1), d.afterStage)) return std::nullopt;
        return d;
    }
    if (when.rfind("stage", 0) == 0) {
        when.erase(0, 5);
        const size_t plus = when.find('+');
        if (!number(when.substr(0, plus), d.stage)) return std::nullopt;
        if (plus != std::string::npos && !number(when.substr(plus + 1), d.afterStage)) return std::nullopt;
        return d;
    }
    if (!number(when, d.tick) || d.tick == 0) return std::nullopt;  // no frame before the first tick
    return d;
}

// The ticks of QCLIENT_DUMP_STEPS after the '@': positive numbers separated by commas.
std::optional<std::vector<long>> ParseDumpTicks(const std::string& list) {
    std::vector<long> ticks;
    size_t from = 0;
    while (from <= list.size()) {
        const size_t comma = std::min(list.find(',', from), list.size());
        const std::string item = list.substr(from, comma - from);
        char* end = nullptr;
        const long n = item.empty() ? 0 : std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || n <= 0) return std::nullopt;
        ticks.push_back(n);
        from = comma + 1;
    }
    return ticks;
}

long EnvNumber(const char* name, long def) {
    const char* v = std::getenv(name);
    if (!v || !*v) return def;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (end && *end == '\0') ? n : def;
}

void PrintHelp() {
    const std::string dir = qc::platform::ExecutableDir().string();
    std::printf(
        "usage: qclient [-gwsip <address>] [-gwsport <port>] [-lsname <name>] [-gwsname <name>]\n"
        "               [-account <account>] [-password <password>] [-showlog] [-showcontract]\n"
        "  -gwsip, -gwsport     the game server's address and port\n"
        "  -lsname, -gwsname    login-server and gateway names, shown in the window caption\n"
        "  -account, -password  log in at once with these (skips the intro picture)\n"
        "  -showlog             the game's log switch\n"
        "  -showcontract        show the user agreement first\n"
        "Unknown switches are ignored with a warning.\n"
        "\n"
        "Environment:\n"
        "  QCLIENT_KEYS=<file>        the installation's constants (else keys.ini, see below)\n"
        "  QCLIENT_HEADLESS=1         no window and no sound device (tests, CI)\n"
        "  QCLIENT_EXIT_AT_STAGE=<n>  headless only: end once in stage n (0 intro, 1 login, 3 game)\n"
        "  QCLIENT_MAX_TICKS=<n>      headless only: end after n ticks of 20 ms (exit code 3 when\n"
        "                             that comes before the stage)\n"
        "  LC_ALL, LC_MESSAGES, LANG  a zh_TW, zh_HK or zh_MO locale shows host boxes in\n"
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
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-help" || a == "-h" || a == "/?") {
            PrintHelp();
            return 0;
        }
    }
    int code = 0;
    try {
        // The stepped clock is installed before anything reads the clock.
        platform::ManualClock steppedClock;
        std::optional<platform::ScopedClock> useSteppedClock;
        if (Headless() && EnvFlag("QCLIENT_STEPPED")) {
            platform::SystemClock system;
            steppedClock.SetMs(system.MonotonicMs());
            steppedClock.SetLocal(system.LocalNow());
            useSteppedClock.emplace(steppedClock);
        }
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
        std::optional<FrameDump> dump;
        if (auto* headless = dynamic_cast<platform::HeadlessDisplay*>(display.get())) {
            if (useSteppedClock) headless->SetStepped(&steppedClock);
            if (EnvFlag("QCLIENT_NOTES"))
                NoteWatcher = [](const ByteString& text) { LogInfo("note: " + platform::GbkToUtf8(text)); };
            if (const char* file = std::getenv("QCLIENT_INPUT"); file && *file) {
                const auto text = platform::ReadWholeFile(file);
                std::string error = "cannot read the input script";
                const auto script = text ? platform::ParseInputScript(*text, error) : std::nullopt;
                if (!script) {
                    std::fprintf(stderr, "qclient: %s: %s\n", file, error.c_str());
                    return 2;
                }
                headless->ScheduleInput(*script);
            }
            if (const char* spec = std::getenv("QCLIENT_DUMP"); spec && *spec) {
                dump = ParseFrameDump(spec);
                if (!dump) {
                    std::fprintf(stderr,
                                 "qclient: QCLIENT_DUMP=%s: expected <file>@<tick>, <file>@stage<n>[+<k>] or "
                                 "<file>@code<c>[.<s>][+<k>]\n",
                                 spec);
                    return 2;
                }
                if (dump->code >= 0) {
                    // Watches the received records beside any recording of them.
                    MessageRegistry::Recorder previous = context.Messages().GetRecorder();
                    context.Messages().SetRecorder([&dump, previous](uint8_t code, const ByteString& payload) {
                        if (previous) previous(code, payload);
                        if (dump && code == dump->code &&
                            (dump->sub < 0 || (!payload.empty() && static_cast<uint8_t>(payload[0]) == dump->sub)))
                            dump->codeSeen = true;
                    });
                }
            }
            limits.afterTick = [headless, &dump](uint64_t ticks) {
                if (!dump || dump->written) return;
                const auto n = static_cast<long>(ticks);
                if (dump->stage >= 0 && dump->stageReachedAt < 0 && StageCtrl && StageCtrl->CurrentStage == dump->stage)
                    dump->stageReachedAt = n;
                if (dump->code >= 0 && dump->stageReachedAt < 0 && dump->codeSeen) dump->stageReachedAt = n;
                const bool due = dump->tick >= 0 ? n == dump->tick
                                                 : dump->stageReachedAt >= 0 && n == dump->stageReachedAt + dump->afterStage;
                if (!due) return;
                dump->written = true;
                if (!headless->WriteLastFramePng(dump->path))
                    std::fprintf(stderr, "qclient: frame not written to %s\n", dump->path.c_str());
                if (EnvFlag("QCLIENT_EXIT_AFTER_DUMP")) MainWindowLink.CloseRequested = 1;
            };
            if (const char* spec = std::getenv("QCLIENT_DUMP_STEPS"); spec && *spec) {
                const std::string text(spec);
                const size_t at = text.rfind('@');
                const auto ticks = at == std::string::npos || at == 0 ? std::nullopt : ParseDumpTicks(text.substr(at + 1));
                if (!ticks) {
                    std::fprintf(stderr, "qclient: QCLIENT_DUMP_STEPS=%s: expected <prefix>@<tick>[,<tick>...]\n", spec);
                    return 2;
                }
                limits.afterTick = [previous = limits.afterTick, headless, prefix = text.substr(0, at),
                                    ticks = *ticks](uint64_t n) {
                    if (previous) previous(n);
                    if (std::find(ticks.begin(), ticks.end(), static_cast<long>(n)) == ticks.end()) return;
                    const std::string path = prefix + std::to_string(n) + ".png";
                    if (!headless->WriteLastFramePng(path))
                        std::fprintf(stderr, "qclient: frame not written to %s\n", path.c_str());
                };
            }
        }
        if (const char* spec = std::getenv("QCLIENT_CALL_TABLE"); Headless() && spec && *spec) {
            // <file>@<tick>: the builders' calls of the file, once, at the first tick from
            // that one on in which the game stage holds.
            const std::string text(spec);
            const size_t at = text.rfind('@');
            const long tick = at == std::string::npos ? -1 : std::strtol(text.c_str() + at + 1, nullptr, 10);
            const auto table = at == std::string::npos ? std::nullopt : platform::ReadWholeFile(text.substr(0, at));
            if (!table || tick < 0) {
                std::fprintf(stderr, "qclient: QCLIENT_CALL_TABLE=%s: expected a readable <file>@<tick>\n", spec);
                return 2;
            }
            limits.afterTick = [previous = limits.afterTick, tick, calls = *table, done = false](uint64_t ticks) mutable {
                if (previous) previous(ticks);
                if (done || static_cast<long>(ticks) < tick || !StageCtrl || StageCtrl->CurrentStage != 3 || !MsgSender)
                    return;
                done = true;
                std::string error;
                if (!RunBuilderCallTable(calls, *MsgSender, error)) {
                    std::fprintf(stderr, "qclient: QCLIENT_CALL_TABLE: %s\n", error.c_str());
                    MainWindowLink.CloseRequested = 1;
                }
            };
        }
        if (const char* spec = std::getenv("QCLIENT_COMMAND"); spec && *spec) {
            unsigned command = 0;
            long at = -1;
            if (std::sscanf(spec, "%u@%ld", &command, &at) != 2 ||
                (command != 2017 && command != 2021 && command != 2030) || at < 0) {
                std::fprintf(stderr, "qclient: QCLIENT_COMMAND=%s: expected 2017@<tick>, 2021@<tick> or 2030@<tick>\n",
                             spec);
                return 2;
            }
            limits.afterTick = [previous = limits.afterTick, at, command, &context](uint64_t ticks) {
                if (previous) previous(ticks);
                if (static_cast<long>(ticks) != at) return;
                if (command == 2017) context.Pets().OpenPetStatus();
                else if (command == 2021) OpenCasinoMenu(1);
                else RunHouseTaxCommand();
            };
        }
        // Test switch, not part of the game: QCLIENT_GALLERY=<tick> opens the widget gallery
        // (one of each feature widget) over whatever is shown at that tick; headless only.
        std::unique_ptr<TWidgetGallery> gallery;
        if (const char* spec = std::getenv("QCLIENT_GALLERY"); Headless() && spec && *spec) {
            char* end = nullptr;
            const long at = std::strtol(spec, &end, 10);
            if (end == spec || *end != '\0' || at < 0) {
                std::fprintf(stderr, "qclient: QCLIENT_GALLERY=%s: expected <tick>\n", spec);
                return 2;
            }
            limits.afterTick = [previous = limits.afterTick, at, &gallery](uint64_t ticks) {
                if (previous) previous(ticks);
                if (static_cast<long>(ticks) != at || gallery || MenuHandler == nullptr) return;
                gallery = std::make_unique<TWidgetGallery>();
                MenuHandler->AddForm(gallery.get());
                MenuHandler->SetFormVisible(gallery.get(), true);
            };
        }
        // Test switch, not part of the game: QCLIENT_TICK_TIMES=<file> writes, when the run
        // ends, the processor and wall time of every tick but the first (which holds the
        // start-up) in microseconds, "<cpu> <wall>" a line; headless only. The stepped clock
        // runs ticks back to back, so these show what each tick cost.
        std::string tickTimes;
        std::string tickTimesFile;
        if (const char* file = std::getenv("QCLIENT_TICK_TIMES"); Headless() && file && *file) {
            tickTimesFile = file;
            limits.afterTick = [previous = limits.afterTick, &tickTimes, wall = std::chrono::steady_clock::time_point{},
                                cpu = std::clock_t{0}](uint64_t ticks) mutable {
                if (previous) previous(ticks);
                const auto wallNow = std::chrono::steady_clock::now();
                const std::clock_t cpuNow = std::clock();
                if (ticks > 1) {
                    const auto wallUs = std::chrono::duration_cast<std::chrono::microseconds>(wallNow - wall).count();
                    const auto cpuUs = static_cast<long long>(cpuNow - cpu) * 1000000 / CLOCKS_PER_SEC;
                    tickTimes += std::to_string(cpuUs) + " " + std::to_string(wallUs) + "\n";
                }
                wall = wallNow;
                cpu = cpuNow;
            };
        }
        {
            GameRoutingHooks routingHooks;
            ScopedRoutingHooks useRoutingHooks(routingHooks);
            TForm1 form(*display, sound.get(), std::move(env));
            if (form.FormCreate()) {
                // A run that must repeat its random draws (fish, wandering, sequence
                // steps) replaces the clock's seed of the start-up.
                if (const long seed = EnvNumber("QCLIENT_RANDOM_SEED", -1); Headless() && seed >= 0) {
                    Random().Seed(static_cast<uint32_t>(seed));
                    LogInfo("random source seeded with " + std::to_string(seed));
                }
                code = form.Run(limits);
                if (limits.exitAtStage >= 0 && limits.maxTicks && form.TickCount() >= limits.maxTicks &&
                    !(StageCtrl && StageCtrl->CurrentStage == limits.exitAtStage)) {
                    code = 3;
                }
            } else {
                code = form.ExitCode();
            }
            if (gallery) {
                if (MenuHandler != nullptr) MenuHandler->RemoveForm(gallery.get());
                gallery.reset();
            }
            form.FormDestroy();
        }
        if (!tickTimesFile.empty() && !platform::WriteFileReplacing(tickTimesFile, tickTimes))
            std::fprintf(stderr, "qclient: tick times not written to %s\n", tickTimesFile.c_str());
        ConvertedMessageBox = nullptr;
        ReleaseProgramObjects();
        FreeMaskPictures();
        FreeFramePictures();
        RecoverConditions = nullptr;
        MainUnitEnd();
        if (code != 0) {
            if (!MainWindowLink.FailureReason.empty())
                std::fprintf(stderr, "qclient: %s\n", MainWindowLink.FailureReason.c_str());
            const auto logs = (platform::ExecutableDir() / "log").lexically_normal();
            std::fprintf(stderr, "qclient: ended with exit code %d (see %s/ErrorLog_*)\n", code, logs.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qclient: %s\n", e.what());
        return 1;
    }
    return code;
}
