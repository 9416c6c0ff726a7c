// The real program, started headless on the demo data against the scripted test server,
// logs in with the command line's account and reaches the game stage, recording what it
// receives; its shutdown then writes "Other.dat" and the role's settings.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/prlfile.h"
#include "demo_data.h"
#include "net/record_replay.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/client_run.h"
#include "support/damage.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

// The game entry (code 30): a 4-byte clock, then a character record with no extra
// entries (2-byte count 0, 45 further bytes) and the 50-byte entry block.
std::string GameEntryHex() { return std::string((4 + 47 + 50) * 2, '0'); }

TEST(MainProgramEndToEnd, LogsInHeadlessAndReachesTheGameStage) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);

    PeerProcess peer({"--accept", "--role-id", "4321"}, "expect 25 5000\nsend 30 " + GameEntryHex() + "\n");
    const std::string command = "cd " + Quote(dir.path().string()) +
                                " && env QCLIENT_HEADLESS=1 QCLIENT_AUTOLOGIN=1 QCLIENT_EXIT_AT_STAGE=3 QCLIENT_MAX_TICKS=1500 " +
                                "QCLIENT_RECORD=" + Quote((dir.path() / "session.rec").string()) + " " +
                                "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) +
                                " -gwsip 127.0.0.1 -gwsport " + std::to_string(peer.Port()) +
                                " -lsname Demo -gwsname Gate -account demo -password demo-pass > " +
                                Quote((dir.path() / "out.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << platform::ReadWholeFile(dir.path() / "out.txt").value_or("");

    bool enter = false;
    std::vector<std::string> logins;
    for (const auto& r : peer.Records()) {
        if (r.code == 1) logins.push_back(r.payload);
        enter |= r.code == 25;
    }
    // The login carries the command line's account and password and the program's own
    // version text, each lower-cased and without blanks.
    auto str16 = [](const std::string& s) {
        return std::string{static_cast<char>(s.size() & 0xFF), static_cast<char>(s.size() >> 8)} + s;
    };
    std::string version;
    for (const char c : std::string(QCLIENT_VERSION))
        if (c != ' ') version += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(logins, std::vector<std::string>{std::string(1, '\0') + str16("demo") + str16("demo-pass") + str16(version)});
    EXPECT_TRUE(enter);
    // The peer checks every record it received against its own table of the messages.
    for (const auto& e : peer.Events()) EXPECT_NE(e.event, "catalogue_mismatch") << "code " << e.code;
    // The recorded stream holds the login result and the game entry, in that order.
    std::vector<int> received;
    for (const RecordedRecord& r : ReadStreamFile(dir.path() / "session.rec")) {
        if (r.code == 1 || r.code == 30) received.push_back(r.code);
    }
    EXPECT_EQ(received, (std::vector<int>{1, 30}));
    // Shutdown: "Other.dat" (windowed, no auto-resume) and the role file under the
    // newly created prlfile.
    EXPECT_EQ(platform::ReadWholeFile(dir.path() / "maina" / "Other.dat").value_or(""), std::string("\0\0", 2));
    const auto role = platform::ResolveName(dir.path() / "share", RoleFileName(4321));
    ASSERT_TRUE(role.has_value());
    EXPECT_TRUE(platform::FileExists(*role));
}

// The harness switches of the real program: on the stepped clock, a scripted click leaves
// the intro, and the frame of the tick that reaches the login stage is written as a PNG.
TEST(MainProgramEndToEnd, ScriptedInputSteppedClockAndFrameDump) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    const fs::path program = dir.path() / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "input.txt", "# leave the intro\n3 click 400 300\n"));
    const fs::path png = dir.path() / "login.png";
    auto run = [&](const std::string& extra) {
        const std::string command = "cd " + Quote(dir.path().string()) + " && env QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 " +
                                    "QCLIENT_EXIT_AT_STAGE=1 QCLIENT_MAX_TICKS=40 " + extra +
                                    " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(program.string()) + " > " +
                                    Quote((dir.path() / "out.txt").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Without the click the intro stays and the tick limit ends the run.
    EXPECT_EQ(run(""), 3) << platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    EXPECT_EQ(run("QCLIENT_INPUT=input.txt QCLIENT_DUMP=" + Quote(png.string() + "@stage1")), 0)
        << platform::ReadWholeFile(dir.path() / "out.txt").value_or("");
    const auto file = platform::ReadWholeFile(png);
    ASSERT_TRUE(file.has_value());
    const auto img = ReadRgbPng(*file, error);
    ASSERT_TRUE(img.has_value()) << error;
    EXPECT_EQ(img->width, 800u);
    EXPECT_EQ(img->height, 600u);
    // A malformed script or dump switch ends the start with a message.
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "bad.txt", "3 clack 1 1\n"));
    EXPECT_EQ(run("QCLIENT_INPUT=bad.txt"), 2);
    EXPECT_NE(platform::ReadWholeFile(dir.path() / "out.txt").value_or("").find("line 1"), std::string::npos);
    EXPECT_EQ(run("QCLIENT_DUMP=nowhen.png"), 2);
    for (const char* steps : {"QCLIENT_DUMP_STEPS=step-@0", "QCLIENT_DUMP_STEPS=step-@5,,6", "QCLIENT_DUMP_STEPS=@5"})
        EXPECT_EQ(run(steps), 2) << steps;
}

// ---- what a user meets off the login road ---------------------------------------------

struct RunResult {
    int status = -1;  // exit code; -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
};

// A fresh demo installation under `dir` with the program copied in.
fs::path Install(const fs::path& dir) {
    std::string error;
    EXPECT_TRUE(qc::test::WriteDemoCopy(dir, error)) << error;
    const fs::path program = dir / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);
    return program;
}

// Runs the installed program headless. Sanitizer reports get their own exit codes, so
// that they are never taken for one of the program's.
RunResult RunClient(const fs::path& dir, const std::string& env, const std::string& args) {
    const fs::path out = dir / "out.txt";
    const std::string command = "cd " + Quote(dir.string()) + " && env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 " +
                                "QCLIENT_HEADLESS=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                                "ASAN_OPTIONS=exitcode=99 UBSAN_OPTIONS=halt_on_error=1:exitcode=98 " + env + " " +
                                Quote((dir / "maina" / "qclient").string()) + " " + args + " > " +
                                Quote(out.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = platform::ReadWholeFile(out).value_or("");
    return r;
}

std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A peer held up for a moment (a loaded machine) does not leave the rest of the run to the
// machine's speed: the stepped client gives up waiting for it after 2 s, and once the peer
// has read what it had not, waits for it again. The peer sends each walk probe once the
// client answered the one before: in step again, each probe after the stall comes in the
// tick after the answer to the one before (from the second round trip after it on), not as
// many ticks later as the client runs while the peer notices the answer.
TEST(MainProgramEndToEnd, TheLockstepWithAPeerHeldUpResumesOnceThePeerReadsAgain) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    std::string rounds;
    for (int i = 0; i < 6; ++i) rounds += "probe\nexpectnew 6.165 60000\n";
    // The stall comes right after a probe: the client's answer waits unread for 2.5 s.
    PeerProcess peer({"--accept", "--role-id", "4321"}, "expect 25 5000\nsend 30 " + GameEntryHex() + "\nwait 300\n" +
                                                            rounds + "probe\nstall 2500\nexpectnew 6.165 60000\n" + rounds +
                                                            "send 51 00000000d0070000\nwait 300\n");
    const fs::path record = dir.path() / "session.rec";
    ClientRunOptions options;
    options.keepRunning = true;
    options.maxTicks = 20000;  // a bound only: the run ends 5 ticks after the last record (51)
    options.extraEnv = "QCLIENT_END_AT=code51+5 QCLIENT_RECORD=" + Quote(record.string());
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;
    EXPECT_NE(run.out.find("headless: the run ends 5 ticks after its record"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("the peer read nothing more for 2 s"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("the peer reads again; ticks wait for it again"), std::string::npos) << run.out;
    std::vector<uint32_t> probes;
    for (const RecordedRecord& r : ReadStreamFile(record))
        if (r.code == 6) probes.push_back(r.tick);
    ASSERT_EQ(probes.size(), 13u) << run.out;
    // Probes 0-5 before the stall, 6 the one whose answer waited, 7 sent once the peer woke
    // (the client ran on meanwhile), 8-12 in step again.
    for (size_t i = 8; i < probes.size(); ++i) EXPECT_EQ(probes[i] - probes[i - 1], 20u) << "probe " << i;
}

// The login window's cancel button (at 409, 215 in the window at 105, 170) ends the
// program normally: the window goes once the button's pressed look is over and the main
// window closes. Without the click the run goes on to its tick limit, which (waiting for
// a stage it never reaches) it reports with code 3.
TEST(MainProgramEndToEnd, TheLoginWindowsCancelButtonEndsTheProgram) {
    TempDir dir;
    Install(dir.path());
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "intro.txt", "3 click 400 300\n"));
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "cancel.txt", "3 click 400 300\n20 click 538 395\n"));
    const std::string limits = "QCLIENT_STEPPED=1 QCLIENT_EXIT_AT_STAGE=2 QCLIENT_MAX_TICKS=300 ";
    const RunResult stays = RunClient(dir.path(), limits + "QCLIENT_INPUT=intro.txt", "");
    EXPECT_EQ(stays.status, 3) << stays.output;
    const RunResult cancelled = RunClient(dir.path(), limits + "QCLIENT_INPUT=cancel.txt", "");
    EXPECT_EQ(cancelled.status, 0) << cancelled.output;
}

TEST(MainProgramEndToEnd, HelpDescribesTheCommandLineAndEndsWithZero) {
    TempDir dir;
    Install(dir.path());
    const RunResult r = RunClient(dir.path(), "", "--help");
    EXPECT_EQ(r.status, 0);
    for (const char* part : {"-gwsip", "-lsname", "QCLIENT_HEADLESS", "QCLIENT_EXIT_AT_STAGE", "LANG", "/maina/log",
                             "Other.dat", "Exit codes", "fill the login window", "QCLIENT_AUTOLOGIN",
                             "QCLIENT_NOTES=1            headless only"}) {
        EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
    }
    // The account switches fill the fields; they log in by themselves nowhere.
    EXPECT_EQ(r.output.find("log in at once"), std::string::npos) << r.output;
    // Nothing was started: no logs written.
    EXPECT_FALSE(fs::exists(dir.path() / "maina" / "log"));
}

TEST(MainProgramEndToEnd, AnUnknownSwitchIsIgnoredWithAWarning) {
    TempDir dir;
    Install(dir.path());
    const RunResult r = RunClient(dir.path(), "QCLIENT_MAX_TICKS=5", "-bogus -showlog");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("unknown command-line switch -bogus ignored"), std::string::npos) << r.output;
}

TEST(MainProgramEndToEnd, AFatalStartUpMessageGoesToStderrInTheLocalesCharacters) {
    // The expansion data missing: the box text, on a Taiwan locale in traditional
    // characters, also on stderr in UTF-8 with the folder concerned and the log folder.
    struct Case {
        const char* lang;
        std::string text;
    };
    for (const Case& c : {Case{"C.UTF-8", Utf8(u8"版本错误，请安装")}, Case{"zh_TW.UTF-8", Utf8(u8"版本錯誤，請安裝")}}) {
        SCOPED_TRACE(c.lang);
        TempDir dir;
        Install(dir.path());
        fs::remove(dir.path() / "share" / "role" / "npc32.mrg");
        const RunResult r = RunClient(dir.path(), std::string("LANG=") + c.lang, "");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.text), std::string::npos) << r.output;
        EXPECT_NE(r.output.find((dir.path() / "share" / "role" / "npc32.mrg").string() + " (missing)"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find((dir.path() / "maina" / "log").string()), std::string::npos) << r.output;
    }
}

// A client of the old layout (the program in a folder named MainA with its own data
// folders beside it): at start the files of those folders move into the shared data
// folder, short names too; a folder left empty goes, one that keeps a subfolder stays.
TEST(MainProgramEndToEnd, TheOldLayoutsDataFoldersMoveIntoTheSharedFolder) {
    TempDir dir;
    Install(dir.path());
    const fs::path old = dir.path() / "maina";
    ASSERT_TRUE(platform::CreateDirs(old / "dat"));
    ASSERT_TRUE(platform::CreateDirs(old / "sound" / "keep"));
    ASSERT_TRUE(platform::WriteFileReplacing(old / "dat" / "Legacy.dat", "old table"));
    ASSERT_TRUE(platform::WriteFileReplacing(old / "dat" / "ab", "two"));
    ASSERT_TRUE(platform::WriteFileReplacing(old / "sound" / "old.wav", "wave"));
    ASSERT_TRUE(platform::WriteFileReplacing(old / "sound" / "keep" / "deep.wav", "deep"));
    const RunResult r = RunClient(dir.path(), "QCLIENT_MAX_TICKS=5", "");
    EXPECT_EQ(r.status, 0) << r.output;
    const fs::path share = dir.path() / "share";
    EXPECT_EQ(platform::ReadWholeFile(*platform::ResolveName(share, "dat\\Legacy.dat")).value_or(""), "old table");
    EXPECT_EQ(platform::ReadWholeFile(*platform::ResolveName(share, "dat\\ab")).value_or(""), "two");
    EXPECT_EQ(platform::ReadWholeFile(*platform::ResolveName(share, "sound\\old.wav")).value_or(""), "wave");
    EXPECT_FALSE(fs::exists(old / "dat"));
    EXPECT_FALSE(fs::exists(old / "sound" / "old.wav"));
    EXPECT_EQ(platform::ReadWholeFile(old / "sound" / "keep" / "deep.wav").value_or(""), "deep");
}

TEST(MainProgramEndToEnd, AMissingDataFolderIsNamedAsAFolder) {
    TempDir dir;
    Install(dir.path());
    fs::remove_all(dir.path() / "share");
    // Data folders of the old layout beside the program would be moved into a new data
    // folder at start: without them nothing is left to move.
    for (const auto& e : fs::directory_iterator(dir.path() / "maina"))
        if (e.is_directory()) fs::remove_all(e.path());
    const RunResult r = RunClient(dir.path(), "LANG=C", "");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("data folder is missing: " + (dir.path() / "share").string()), std::string::npos)
        << r.output;
}

// Damaged data files, each cut to half and filled with random bytes: the program either
// runs on (the file's documented fallback) or ends with a message naming the file, never
// with a crash, a sanitizer report or a stall.
TEST(MainProgramEndToEnd, DamagedDataFilesNeverCrashOrStall) {
    struct Case {
        const char* file;       // under share/
        const char* shownName;  // how an ending message names it
        bool login;             // logs in (the login stage's background); else the intro
                                // only, after every start-up load
    };
    const Case cases[] = {
        {"dat/Effect.dat", "Effect.dat", false},        {"dat/DayLoginItem.dat", "DayLoginItem.dat", false},
        {"dat/Item3.dat", "Item3.dat", false},          {"dat/NPc3.Dat", "NPc3.Dat", false},
        {"dat/DirtyWord.Dat", "DirtyWord.Dat", false},  {"version/QVKRVer.ini", "QVKRVer.ini", false},
        {"pic/backpic.jpg", "backpic.jpg", true},       {"pic/newinfo.mrg", "newinfo.mrg", false},
        {"pic/menu.mrg", "menu.mrg", true},             {"Sound/Sounds.mrg", "Sounds.mrg", false},
        {"font/tatpc1.jpc", "tatpc1.jpc", false},     {"role/npc31.mrg", "npc31.mrg", false},
        // Read before the main window, once the logs are open.
        {"pic/mask.mrg", "mask.mrg", false},          {"pic/FlashPic01.mrg", "FlashPic01.mrg", false},
    };
    // One installation; each case damages one file and puts it back afterwards.
    TempDir dir;
    Install(dir.path());
    for (const Case& c : cases) {
        const fs::path file = dir.path() / "share" / c.file;
        const auto original = platform::ReadWholeFile(file);
        ASSERT_TRUE(original.has_value()) << c.file;
        for (bool cut : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (cut ? " cut to half" : " random bytes"));
            ASSERT_TRUE(cut ? CutToHalf(file) : FillRandom(file));
            std::string env = "QCLIENT_MAX_TICKS=400 ";
            std::string args;
            std::unique_ptr<PeerProcess> peer;
            if (c.login) {
                peer = std::make_unique<PeerProcess>(std::vector<std::string>{"--accept"},
                                                     "expect 25 5000\nsend 30 " + GameEntryHex() + "\n");
                env += "QCLIENT_AUTOLOGIN=1 QCLIENT_EXIT_AT_STAGE=3";
                args = "-gwsip 127.0.0.1 -gwsport " + std::to_string(peer->Port()) + " -account demo -password demo-pass";
            } else {
                // The intro's ticks on the stepped clock: the same ticks and game time,
                // without waiting for each in real time.
                env = "QCLIENT_MAX_TICKS=40 QCLIENT_STEPPED=1";
            }
            fs::remove_all(dir.path() / "maina" / "log");
            const RunResult r = RunClient(dir.path(), env, args);
            EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << "\n" << r.output;
            if (r.status == 1) {
                EXPECT_NE(r.output.find(c.shownName), std::string::npos) << r.output;
                EXPECT_TRUE(r.output.find("damaged") != std::string::npos ||
                            r.output.find("missing") != std::string::npos) << r.output;
                // The error log names it too.
                std::string errors;
                std::error_code ec;
                for (const auto& f : fs::directory_iterator(dir.path() / "maina" / "log", ec))
                    if (f.path().filename().string().rfind("ErrorLog", 0) == 0)
                        errors += platform::ReadWholeFile(f.path()).value_or("");
                EXPECT_NE(errors.find(c.shownName), std::string::npos) << errors << "\n" << r.output;
            }
            EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
            ASSERT_TRUE(platform::WriteFileReplacing(file, *original));
        }
    }
}

}  // namespace
}  // namespace qc::test
