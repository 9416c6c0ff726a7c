// The real program, headless on the demo data against the scripted test server, in the
// game stage: the event group's check requests are answered with the settings' values
// (the peer checks them), a martial-arts list of 100 bytes is dropped with one log line
// while the messages after it are handled: the game points put their chat line in the
// log, a timed effect added and expired writes its two notes on the notice line, and the
// deletion date opens the list pop-up with its title and the date, whose fourth line,
// clicked, sends the cancellation. The demo runs with the coded font, which inks every
// glyph, so that the texts are found on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

class EventsEndToEnd : public DemoClientTest {
protected:
    static std::string Script() {
        return EnterVillageScript() +
               "wait 100\n"
               "event 26\nevent 27\nevent 28\nevent 29\n"
               "expect 83 5000\nexpect 18 5000\nexpect 38 5000\nexpect 22 5000\n"
               "artlist 100\n"
               "gamepoints 12345\n"
               "effectadd 501 3723000\n"
               "effectexpire 501\n"
               "deletiondate 2026-01-01\n"
               "expect 49 30000\n";
    }
    int ErrorLogLines(const std::string& text) const {
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_.path() / "maina" / "log", ec)) {
            if (e.path().filename().string().rfind("ErrorLog", 0) != 0) continue;
            const std::string body = platform::ReadWholeFile(e.path()).value_or("");
            for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++n;
        }
        return n;
    }
};

// The pop-up (280, 140, 295 x 326) spreads its six lines from y 250 at 32-pixel steps:
// line 4 at y 346, clicked 200 ticks after the deletion date (50/123) opened the pop-up,
// after the first case's frame (the date comes right behind the effect).
constexpr const char* kEventsClickLine4 = "after code50.123\ng200 click 427 336\n";
// The notice line: the log at (0, 64), its text 20 pixels in and 10 down, in white.
constexpr int kEventsNoticeY = 64 + 10;

TEST_F(EventsEndToEnd, CheckRepliesGamePointsTimedEffectAndTheDeletionDatePopUp) {
    UseCodedFont();
    // 160 ticks after the effect arrived: its first note has come in from the right.
    const PngImage f = RunDemo(Script(), kEventsClickLine4, "code93+160", 1100);
    ASSERT_EQ(f.width, 800u);

    // The four replies, each checked by the peer against the settings file.
    int good = 0, bad = 0, cancel = 0;
    for (const PeerEvent& r : events_) {
        if (r.event == "check_reply_ok") ++good;
        if (r.event == "check_reply_bad") ++bad;
        if (r.event == "record" && r.code == 49 && r.payload == std::string(1, static_cast<char>(195))) ++cancel;
    }
    EXPECT_EQ(good, 4) << out_;
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(cancel, 1);
    // The short list: one log line, and the messages after it were handled.
    EXPECT_EQ(ErrorLogLines("server message 50 dropped"), 1) << out_;

    // The points' line in the history (system kind 12: outlined, cyan), 20 pixels in.
    const auto chat = FindShownText(f, "系统讯息: 剩下点数:12345", 0x07FF, 20, 64, 20, 432, 1);
    EXPECT_TRUE(chat) << "the game points' chat line";
    // The pop-up's title centred in its 295 pixels at y 60, the date as its header at y 90
    // (centred on 147 at 4 pixels a byte), both in colour 2113.
    EXPECT_TRUE(TextShownAt(f, 280 + (295 - 8 * 26) / 2, 140 + 60, "您的角色将于下列时间被删除", 2113));
    EXPECT_TRUE(TextShownAt(f, 280 + 147 - 4 * 8, 140 + 90, "2026/1/1", 2113));
    // The effect's start note with its remaining time, on its way across the notice line.
    EXPECT_TRUE(FindShownText(f, "回春术生效,剩余时间为", 0xFFFF, 20, kEventsNoticeY, 268, kEventsNoticeY))
        << "the effect's start note";
}

TEST_F(EventsEndToEnd, TheExpiredEffectsNoteFollowsOnTheNoticeLine) {
    UseCodedFont();
    // The second note enters 6 blanks behind the first and shows whole after it.
    const PngImage f = RunDemo(Script(), kEventsClickLine4, "code93+380", 1100);
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(FindShownText(f, "回春术效果到达使用时间", 0xFFFF, 20, kEventsNoticeY, 268, kEventsNoticeY))
        << "the effect's end note";
}

}  // namespace
}  // namespace qc::test
