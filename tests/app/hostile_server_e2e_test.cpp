// The real program, headless on the demo data, against a server that tries to make it
// wait or grow: a login that is never answered (or whose first frame never completes), a
// game entry sent again during the game, a flood of notices followed by a record that
// must still be handled promptly, and a flood of big records. Each run ends by itself
// within seconds; the peak memory is the program's maximum resident set.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "engine/util/keys.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/test_paths.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

struct HostileRun {
    int status = -1;      // exit code; -1 when the program did not exit normally
    std::string output;   // stdout and stderr together
    std::string logs;     // the program's log files, one after the other
    long peakKb = -1;     // maximum resident set in KB
};

// Installs the demo data and the program under `dir`, runs it headless against the peer
// on `port` with `env`, and measures its peak memory. Sanitizer reports get exit codes of
// their own; the sanitizer's quarantine of freed memory is kept small, so that the peak
// is the program's own.
HostileRun RunAgainstPeer(const fs::path& dir, uint16_t port, const std::string& env);

const std::string kEntryHex(static_cast<size_t>(4 + 47 + 50) * 2, '0');

bool ProbeAnswered(const std::vector<PeerEvent>& events);

TEST(HostileServerEndToEnd, AServerThatStopsReadingIsALostConnectionAndDrawingGoesOn) {
    // The peer stops reading, lets a character walk by, and then sends walk probes, each
    // owing a reply, until more replies wait than the client keeps (4 MB). The client draws
    // on meanwhile (the walk shows in two frames taken while the peer does not read) and
    // then gives the link up as lost, as when the server closes it (the same log line and
    // the same handling from there).
    TempDir dir;
    PeerProcess peer({"--accept", "--role-id", "4321", "--receive-buffer", "4096"},
                     "expect 25 5000\nsend 30 " + kEntryHex +
                         "\nwait 300\nstopreading\nappear 20 1 300 200 Ann 2 20\nwalk 20 300 200 620 200\n"
                         "wait 4000\nfloodprobes 4000000\nwait 30000\n");
    const std::string frames = (dir.path() / "frame").string();
    // A click on the map between the two frames: the own character walks there. The click
    // and the frames count from Ann's walk (6).
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "input.txt", "after code6\ng85 click 420 330\n"));
    const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(),
                                        "QCLIENT_MAX_TICKS=1500 QCLIENT_INPUT=" + (dir.path() / "input.txt").string() +
                                            " QCLIENT_DUMP_STEPS=" + frames + "@code6:80,130");
    // The loss ends the run with its exit code and reason (headless, its box is closed
    // unanswered), well before the tick limit.
    EXPECT_EQ(r.status, 5) << r.output;
    EXPECT_NE(r.output.find("qclient: connection to the server lost"), std::string::npos) << r.output;
    EXPECT_NE(r.logs.find("the box that ends the game closed unanswered"), std::string::npos) << r.logs;
    EXPECT_NE(r.logs.find("the server stopped reading"), std::string::npos) << r.logs;
    EXPECT_NE(r.logs.find("connection to the server lost"), std::string::npos) << r.logs;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    bool stopped = false;
    for (const PeerEvent& e : peer.Events()) stopped = stopped || e.event == "stopped_reading";
    EXPECT_TRUE(stopped);
    const auto a = platform::ReadWholeFile(frames + "80.png");
    const auto b = platform::ReadWholeFile(frames + "130.png");
    ASSERT_TRUE(a && b) << r.output;
    EXPECT_TRUE(*a != *b) << "the frames of two ticks while the peer does not read are alike";
}

TEST(HostileServerEndToEnd, RecordsSentOneBytePerSegmentAreTakenWhole) {
    // The game entry and a walk probe, each frame cut into 1-byte TCP segments: the probe
    // is answered, and the second game entry ends the run as during any game (exit 5).
    TempDir dir;
    PeerProcess peer({"--accept", "--role-id", "4321"}, "expect 25 5000\nbytewise\nsend 30 " + kEntryHex +
                                                             "\nwait 300\nprobe\nexpect 6 20000\nsend 30 " +
                                                             kEntryHex + "\nwait 5000\n");
    const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(), "QCLIENT_MAX_TICKS=3000");
    EXPECT_EQ(r.status, 5) << r.output;
    EXPECT_NE(r.logs.find("game entry (code 30) during the game"), std::string::npos) << r.logs;
    EXPECT_TRUE(ProbeAnswered(peer.Events())) << "the probe sent byte by byte was answered";
}

bool ProbeAnswered(const std::vector<PeerEvent>& events) {
    const std::string reply = Keys().Bytes("walk_probe_reply_hex");
    for (const PeerEvent& e : events)
        if (e.event == "record" && e.code == static_cast<uint8_t>(reply[0]) && e.payload == reply.substr(1))
            return true;
    return false;
}

TEST(HostileServerEndToEnd, LongRecordsClaimingTheLargestOrANegativeLength) {
    // Long-form heads whose length field reads FF FF (the bytes of 2^31-1 little-endian:
    // the largest length the field holds) or 00 00 (the bytes of a negative 32-bit
    // length: a length inside the head). The largest claim waits for bytes that never
    // come and takes what follows, so the probe after it goes unanswered and the run ends
    // when the server closes, as any lost connection; the short claim is a head-only record
    // and the probe after it is answered.
    struct Case {
        const char* name;
        std::string record;
        bool probeAnswered;
        std::string end;
        const char* logged;
        int status;  // a lost connection ends the session: 5
    };
    const Case cases[] = {
        {"2^31-1", "fb93ffffff7f", false, "close\nwait 3000\n", "connection to the server lost", 5},
        {"negative", "fb9300000080", true, "send 30 " + kEntryHex + "\nwait 5000\n",
         "game entry (code 30) during the game", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PeerProcess peer({"--accept", "--role-id", "4321"}, "expect 25 5000\nsend 30 " + kEntryHex +
                                                                 "\nwait 300\nrecord " + c.record +
                                                                 "\nprobe\nexpect 6 3000\n" + c.end);
        const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(), "QCLIENT_MAX_TICKS=1500");
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
        EXPECT_NE(r.logs.find(c.logged), std::string::npos) << r.logs;
        EXPECT_EQ(ProbeAnswered(peer.Events()), c.probeAnswered);
    }
}

HostileRun RunAgainstPeer(const fs::path& dir, uint16_t port, const std::string& env) {
    std::string error;
    EXPECT_TRUE(qc::test::WriteDemoCopy(dir, error)) << error;
    const fs::path program = dir / "maina" / "qclient";
    qc::test::PlaceClientBinary(program);
    const fs::path out = dir / "out.txt";
    const fs::path peak = dir / "peak.txt";
    const std::string command =
        "cd " + Quote(dir.string()) + " && env QCLIENT_HEADLESS=1 QCLIENT_AUTOLOGIN=1 SDL_AUDIODRIVER=dummy " +
        "SDL_VIDEODRIVER=dummy ASAN_OPTIONS=exitcode=99:quarantine_size_mb=8 " +
        "UBSAN_OPTIONS=halt_on_error=1:exitcode=98 " + env + " /usr/bin/time -f %M -o " + Quote(peak.string()) +
        " " + Quote(program.string()) + " -gwsip 127.0.0.1 -gwsport " + std::to_string(port) +
        " -lsname Demo -gwsname Gate -account demo -password demo-pass > " + Quote(out.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    HostileRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = platform::ReadWholeFile(out).value_or("");
    const std::string kb = platform::ReadWholeFile(peak).value_or("");
    // GNU time writes a "Command exited with non-zero status" line before the figure.
    const size_t line = kb.find_last_of('\n', kb.size() >= 2 ? kb.size() - 2 : 0);
    r.peakKb = std::atol(kb.c_str() + (line == std::string::npos ? 0 : line + 1));
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir / "maina" / "log", ec))
        r.logs += platform::ReadWholeFile(f.path()).value_or("");
    return r;
}

// A loopback port that nothing listens on (bound, read and released again).
uint16_t UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST(HostileServerEndToEnd, NoServerAtTheAddressIsToldInTheLoginWindowNotByATimeout) {
    // The refused connect is answered in the login window: the run outlives the login
    // timeout (60 s of stepped ticks) and ends normally at the tick limit, with the
    // refusal in the warning log.
    TempDir dir;
    const HostileRun r = RunAgainstPeer(dir.path(), UnusedLoopbackPort(), "QCLIENT_STEPPED=1 QCLIENT_MAX_TICKS=3000");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("login timed out"), std::string::npos) << r.output;
    EXPECT_NE(r.logs.find("cannot connect to 127.0.0.1"), std::string::npos) << r.logs;
}

TEST(HostileServerEndToEnd, ALoginThatIsNeverAnsweredEndsWithExitFour) {
    // Connected, and then: nothing; a first frame that claims 32,768 bytes and never
    // brings them; one that claims 65,535.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
    };
    const Case cases[] = {
        {"no answer", {"--silent"}, ""},
        {"first frame of 32768 bytes", {"--silent", "--script-at-connect"}, "raw 0080 8e63\n"},
        {"first frame of 65535 bytes", {"--silent", "--script-at-connect"}, "raw ffff fb93\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PeerProcess peer(c.args, c.script);
        // On the stepped clock the 50 s of the timeout pass in 2,500 ticks.
        const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(), "QCLIENT_STEPPED=1 QCLIENT_MAX_TICKS=3000");
        EXPECT_EQ(r.status, 4) << r.output;
        EXPECT_NE(r.output.find("login timed out"), std::string::npos) << r.output;
        // The last words send the user to the file that holds the line: a warning.
        EXPECT_NE(r.output.find((dir.path() / "maina" / "log" / "WarningLog_").string()), std::string::npos)
            << r.output;
        bool loginSent = false;
        for (const PeerEvent& e : peer.Records()) loginSent = loginSent || e.code == 1;
        EXPECT_TRUE(loginSent) << "the timeout ran after the connection, not before it";
    }
}

TEST(HostileServerEndToEnd, AGameEntryDuringTheGameEndsTheSessionWithExitFive) {
    TempDir dir;
    PeerProcess peer({"--accept", "--role-id", "4321"},
                     "expect 25 5000\nsend 30 " + kEntryHex + "\nwait 500\nsend 30 " + kEntryHex + "\nwait 5000\n");
    const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(), "QCLIENT_MAX_TICKS=600");
    EXPECT_EQ(r.status, 5) << r.output;
    EXPECT_NE(r.output.find("game entry (code 30) during the game"), std::string::npos) << r.output;
    EXPECT_NE(r.logs.find("game entry (code 30) during the game"), std::string::npos) << r.logs;
    // The client closed the link itself: no line about a lost connection.
    EXPECT_EQ(r.logs.find("connection to the server lost"), std::string::npos) << r.logs;
    // The closing stage is entered once, and the legend names it.
    const std::string closing = "stage 4 entered (0 intro, 1 login, 2 new character, 3 game, 4 closing)";
    const size_t at = r.logs.find(closing);
    EXPECT_NE(at, std::string::npos) << r.logs;
    EXPECT_EQ(r.logs.find(closing, at + 1), std::string::npos) << r.logs;
}

TEST(HostileServerEndToEnd, AFatalBoxInTheGameNamesItsTextOnStderrAndInTheErrorLog) {
    // A failed secret-code set-up (22 03) during the game: the box ends the run with exit
    // 5, and the last words name the box's text and send the user to the error log.
    TempDir dir;
    PeerProcess peer({"--accept", "--role-id", "4321"},
                     "expect 25 5000\nsend 30 " + kEntryHex + "\nwait 500\nsend 22 03\nwait 5000\n");
    const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(), "QCLIENT_MAX_TICKS=600");
    EXPECT_EQ(r.status, 5) << r.output;
    EXPECT_NE(r.output.find("qclient: the game ended with the box: " + platform::GbkToUtf8("设定暗码失败，游戏即将结束")),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find((dir.path() / "maina" / "log" / "ErrorLog_").string()), std::string::npos) << r.output;
    EXPECT_NE(r.logs.find("【Error】the game ends with the box: 设定暗码失败，游戏即将结束"), std::string::npos) << r.logs;
}

TEST(HostileServerEndToEnd, WhatFollowsAFatalBoxAddsALineButLeavesTheBoxTheReason) {
    // The failed secret-code set-up (22 03) opens the box that ends the game; while it is
    // up the server closes the link, or sends a second game entry. The box stays the
    // reason on stderr; the later event only adds its own line to the log. On the stepped
    // clock in lockstep with the peer, what follows the peer's wait comes in the next tick,
    // long before the headless box is closed unanswered (50 ticks).
    struct Case {
        const char* name;
        std::string after;
        const char* later;  // the later event's log line, never the program's last word
    };
    const Case cases[] = {
        {"the server closes", "close\nwait 3000\n", "connection to the server lost"},
        {"a game entry", "send 30 " + kEntryHex + "\nwait 3000\n", "game entry (code 30) during the game"},
    };
    const std::string box = platform::GbkToUtf8("设定暗码失败，游戏即将结束");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PeerProcess peer({"--accept", "--role-id", "4321"},
                         "expect 25 5000\nsend 30 " + kEntryHex + "\nwait 300\nsend 22 03\nwait 100\n" + c.after);
        const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(), "QCLIENT_STEPPED=1 QCLIENT_MAX_TICKS=3000");
        EXPECT_EQ(r.status, 5) << r.output;
        EXPECT_NE(r.output.find("qclient: the game ended with the box: " + box), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find(std::string("qclient: ") + c.later), std::string::npos) << r.output;
        EXPECT_NE(r.output.find((dir.path() / "maina" / "log" / "ErrorLog_").string()), std::string::npos) << r.output;
        EXPECT_NE(r.logs.find("【Error】the game ends with the box: 设定暗码失败，游戏即将结束"), std::string::npos) << r.logs;
        EXPECT_NE(r.logs.find(c.later), std::string::npos) << r.logs;
    }
}

// Told to move to another game server (50/67) that cannot be reached, the client does
// not wait for ever with the player's keys and clicks held back: an address where nothing
// listens and one that takes the connection but never answers the login are a lost
// connection, with its box, exit 5 and the reason on stderr.
TEST(HostileServerEndToEnd, AServerMoveThatCannotBeCompletedIsALostConnection) {
    struct Case {
        const char* name;
        const char* address;
        bool listens;  // a listener that never accepts: the connect succeeds, the login goes unanswered
    };
    for (const Case& c : {Case{"nothing listens", "127.0.0.3", false}, Case{"never answers", "127.0.0.4", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string move = "4301000000";
        for (const char* p = c.address; *p; ++p) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*p));
            move += hex;
        }
        PeerProcess peer({"--accept", "--role-id", "4321"},
                         "expect 25 5000\nsend 30 " + kEntryHex + "\nwait 300\nsend 50 " + move + "\nwait 120000\n");
        int silent = -1;
        if (c.listens) {
            silent = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(peer.Port());
            ASSERT_EQ(::inet_pton(AF_INET, c.address, &a.sin_addr), 1);
            ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
            ASSERT_EQ(::listen(silent, 4), 0);
        }
        // On the stepped clock the login's 50 s pass in 2,500 ticks; the bound is far above.
        const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(), "QCLIENT_STEPPED=1 QCLIENT_MAX_TICKS=20000");
        if (silent >= 0) ::close(silent);
        EXPECT_EQ(r.status, 5) << r.output;
        EXPECT_NE(r.output.find("qclient: connection to the server lost"), std::string::npos) << r.output;
        EXPECT_NE(r.logs.find("the game server could not be reached"), std::string::npos) << r.logs;
        EXPECT_NE(r.logs.find("the box that ends the game closed unanswered"), std::string::npos) << r.logs;
    }
}

TEST(HostileServerEndToEnd, FiguresWithIdsAtTheEndsOfTheRangeAppearWithoutUndefinedSums) {
    // Code 97 with the ids 0x7FFFFFF0, the largest and the smallest int32 (a child's id is
    // its parent's plus 30,000,000): the sanitizer client takes them and answers the probe
    // after them; the second game entry then ends the run (exit 5).
    const std::string rest = std::string(4, '0') + std::string(96, '0');
    TempDir dir;
    PeerProcess peer({"--accept", "--role-id", "4321"},
                     "expect 25 5000\nsend 30 " + kEntryHex + "\nwait 300\nsend 97 f0ffff7f" + rest + "ffffff7f" +
                         rest + "00000080" + rest + "\nprobe\nexpect 6 20000\nsend 30 " + kEntryHex + "\nwait 5000\n");
    const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(), "QCLIENT_MAX_TICKS=3000");
    EXPECT_EQ(r.status, 5) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    EXPECT_TRUE(ProbeAnswered(peer.Events())) << "the probe after the record was answered";
}

// The walk probe's answer marks the moment the record after a flood was handled.
int64_t ProbeAnswerAfter(const std::vector<PeerEvent>& events, int64_t& floodSentMs) {
    const std::string reply = Keys().Bytes("walk_probe_reply_hex");
    floodSentMs = -1;
    for (const PeerEvent& e : events) {
        if (e.event == "flood_sent") floodSentMs = e.timeMs;
        if (floodSentMs >= 0 && e.event == "record" && e.code == static_cast<uint8_t>(reply[0]) &&
            e.payload == reply.substr(1))
            return e.timeMs;
    }
    return -1;
}

TEST(HostileServerEndToEnd, FloodsLeaveTheNextRecordPromptAndMemoryBounded) {
    // A million valid notices (code 117, 7 bytes each); 3,000 records of 60,000 bytes of
    // an ignored code (180 MB). After each flood the probe must be answered once the
    // flood's last byte has been taken by the client's socket (what the kernel's buffers
    // still hold then is handled first, at the tick's dispatch budget), and the peak
    // memory may exceed that of the same session without a flood only by the bounded
    // backlogs. The sanitizer build's own memory is the bulk of the
    // peak, hence the comparison with the quiet session.
    struct Case {
        const char* name;
        std::string flood;
    };
    const Case cases[] = {
        {"no flood", "wait 10"},
        {"notices", "flood 1000000 117 05"},
        {"big records", "floodbig 3000 12 60000"},
    };
    long quietKb = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PeerProcess peer({"--accept", "--role-id", "4321"},
                         "expect 25 5000\nsend 30 " + kEntryHex + "\nwait 300\n" + c.flood +
                             "\nprobe\nexpect 6 20000\nsend 30 " + kEntryHex + "\nwait 5000\n");
        // The second game entry ends the run (exit 5) once the probe is answered. The tick
        // log's last line names the client's build.
        const fs::path ticks = dir.path() / "ticks.txt";
        const HostileRun r = RunAgainstPeer(dir.path(), peer.Port(),
                                            "QCLIENT_MAX_TICKS=3000 QCLIENT_TICK_TIMES=" + Quote(ticks.string()));
        const std::string tickLog = platform::ReadWholeFile(ticks).value_or("");
        const bool release = tickLog.find("\nbuild release\n") != std::string::npos;
        ASSERT_TRUE(release || tickLog.find("\nbuild sanitizer\n") != std::string::npos) << "no build in the tick log";
        EXPECT_EQ(r.status, 5) << r.output;
        EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
        ASSERT_GT(r.peakKb, 0);
        if (quietKb < 0) {
            quietKb = r.peakKb;
            continue;
        }
        int64_t floodSent = -1;
        const int64_t answered = ProbeAnswerAfter(peer.Events(), floodSent);
        ASSERT_GE(floodSent, 0) << r.output;
        ASSERT_GE(answered, 0) << r.output;
        const std::string key = c.flood.substr(0, c.flood.find(' '));
        RecordProperty(key + "_probe_after_ms", std::to_string(answered - floodSent));
        RecordProperty(key + "_peak_rss_kb", std::to_string(r.peakKb));
        // How soon it came is a speed, not a verdict: the property records it (measured,
        // release: 0.8 s after a million notices; sanitizer: 3.7-5.4 s on a quiet machine,
        // 30 s under heavy load), and bench/flood_bench.cpp holds the goal. What holds on
        // any machine: the record after the flood is handled (above) and the memory stays
        // bounded. The release program's peak is under 150 MB (measured 87-89 MB); a
        // sanitizer client's own memory is most of its peak, so it may exceed its quiet
        // session's by the release program's room, 150 MB less its quiet 87 MB: 64 MB.
        if (release) {
            EXPECT_LT(r.peakKb, 150 * 1024) << "KB of peak resident set";
        } else {
            EXPECT_LT(r.peakKb - quietKb, 64 * 1024) << "KB of peak resident set above the quiet session's";
        }
    }
}

}  // namespace
}  // namespace qc::test
