// The real program, headless on the demo data against the scripted test server, the clock
// stepped 20 ms a tick, the avatar on the demo tile map beside line 1's two stations:
// - a coach of line 1 stands at the first station with another passenger; sent off, its
//   sprite stands where the motion formula puts it, computed here from the path the demo
//   data wrote; at the next station the passenger gets off at the alighting point and the
//   arrival note goes to the log;
// - a roadside encounter opens the numbered-choice talk window; a click on its second line
//   sends that choice, and the peer checks the bytes;
// - cut records of these messages are dropped, one log line each, and the client goes on;
// - a ride: the player clicks a standing coach, picks a destination, boards with the
//   cheapest fitting ticket, looks at the interior while it runs, goes back outside and
//   gets off at the next station after the question.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_transport.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "support/client_run.h"
#include "support/coded_font.h"
#include "support/tiny_font.h"
#include "world_figures.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;
using Demo = demo::DemoTransport;

// The game entry on the demo tile map with the avatar at (250, 150): the view stays at the
// map's top-left corner (map points are screen points), and both stations lie within the
// 500 x 400 pixels around the avatar in which arrivals are announced.
std::string TransportEntry() { return RunPeerTool("ground_records.py", "entry --map 9001 --x 250 --y 150"); }

// The start: the entry, then Ann (id 20, red figure A) in view at (380, 420) and coach 101
// (line 1, run 1) standing at stop 1 with Ann on seat 3.
std::string CoachAtFirstStation() {
    return "expect 25 5000\nsend 30 " + TransportEntry() +
           "\nwait 300\nappears 9001 20:380:420:Ann:2\nwait 100\ncarts 101:1:20/3\nwait 300\n";
}

class TransportEndToEnd : public DemoClientTest {
protected:
    // The first column of row y in [x0, x1) showing the colour; -1 for none.
    static int FirstColumn(const PngImage& f, int y, int x0, int x1, uint16_t colour) {
        for (int x = x0; x < x1; ++x)
            if (Rgb565At(f, x, y) == colour) return x;
        return -1;
    }
    // How many times `text` stands in the last run's log files (the error logs only, when
    // `errorsOnly`).
    int Lines(const std::string& text, bool errorsOnly = false) const {
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_.path() / "maina" / "log", ec)) {
            if (errorsOnly && e.path().filename().string().rfind("ErrorLog", 0) != 0) continue;
            const std::string body = platform::ReadWholeFile(e.path()).value_or("");
            for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++n;
        }
        return n;
    }
};

// The coach's x on the first leg of slot 1 (station 1 to the middle point) `elapsed` ms
// after it set off: trunc(start + dx x speed x elapsed / (length x 2000)), one more when
// x + y is odd. Line 1 runs at speed 700.
int CoachX(int elapsed) {
    const int dx = Demo::kMidX - Demo::kStation1X;
    const double length = std::abs(dx);
    int x = static_cast<int>(std::trunc(Demo::kStation1X + static_cast<double>(dx) * 700 * elapsed / (length * 2000)));
    if ((x + Demo::kStation1Y) % 2 != 0) ++x;
    return x;
}

TEST_F(TransportEndToEnd, ASentOffCoachStandsWhereTheMotionFormulaPutsIt) {
    // 24 ticks after the departure (185/3) arrived the coach is 24 x 20 ms on its way,
    // past the demo map's block at x 384-431 (whose foot line lies below the coach's, so
    // it is drawn over it).
    const std::string script = CoachAtFirstStation() + "cart 3 650001\nwait 2000\n";
    const PngImage f = RunDemo(script, "", "code185.3+24", 1500, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    // The coach's sprite: its block's top-left corner at (x - 20, 300 - 52 - 10).
    const int row = Demo::kStation1Y - 52 + Demo::kCartDy + Demo::kCartH / 2;
    const int left = FirstColumn(f, row, 0, 800, EntryNightLit(Demo::kCartColour));
    // The departure and the first step of the coach fall in the same tick, so the dumped
    // frame shows it 24 ticks of 20 ms later.
    EXPECT_EQ(left, CoachX(24 * 20) + Demo::kCartDx) << out_;
    // A stroller of the demo map standing in front of the coach's far end hides it in this
    // frame (where they stand follows the run's random seed).
    if (!DemoStrollerIn(f, left, row - 2, left + Demo::kCartW + 1, row + 2)) {
        EXPECT_EQ(Rgb565At(f, left + Demo::kCartW - 1, row), EntryNightLit(Demo::kCartColour));
        EXPECT_NE(Rgb565At(f, left + Demo::kCartW, row), EntryNightLit(Demo::kCartColour));
    }
    // Nothing of it is left at the station.
    EXPECT_NE(Rgb565At(f, Demo::kStation1X - 20, row), EntryNightLit(Demo::kCartColour));
}

TEST_F(TransportEndToEnd, AtTheNextStationThePassengerGetsOffAndTheArrivalIsAnnounced) {
    // Cut records first: a departure without its station and an arrival cut inside the
    // cart id. Then the coach sets off, arrives at station 10 (扬州) with Ann getting off
    // in seat 3, and a full-coach note (185/8) follows.
    const std::string script = CoachAtFirstStation() +
                               "cart 3 650001 cut 3\ncart 2 65 cut 2\n"
                               "cart 3 650001\nwait 500\ncart 2 65000a 1400000003\nwait 300\ncart 8\nwait 300\n";
    // The frame is taken just after the full-coach note, which the peer sends after the
    // arrival: the cut arrival record (also of sub-code 2) comes first, so a trigger on the
    // arrival's sub-code would fire on it, before the coach has arrived.
    const PngImage f = RunDemo(script, "", "code185.8+2", 1500, "QCLIENT_NOTES=1 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    // The coach stands at station 10's stop point, Ann at its alighting point (700, 340).
    const int row = Demo::kStation2Y - 52 + Demo::kCartDy + Demo::kCartH / 2;
    // A stroller of the demo map standing in front of the coach or Ann hides them in this frame.
    if (!DemoStrollerIn(f, Demo::kStation2X + Demo::kCartDx - 20, row - 2, Demo::kStation2X + Demo::kCartDx + 20,
                        row + 2) &&
        !DemoStrollerIn(f, Demo::kAlightX - 2, Demo::kAlightY - 42, Demo::kAlightX + 2, Demo::kAlightY - 38)) {
        EXPECT_EQ(FirstColumn(f, row, 0, 800, EntryNightLit(Demo::kCartColour)), Demo::kStation2X + Demo::kCartDx)
            << out_;
        EXPECT_EQ(Rgb565At(f, Demo::kAlightX, Demo::kAlightY - 40), EntryNightLit(demo::kDemoFigureA.colour));
    }
    EXPECT_NE(Rgb565At(f, 380, 420 - 40), EntryNightLit(demo::kDemoFigureA.colour));  // no longer where she stood
    // The notes, in the log's own words.
    EXPECT_EQ(Lines("note: " + platform::GbkToUtf8("京华上行线的扬州已靠站，请把握时间上下车")), 1) << out_;
    EXPECT_EQ(Lines("note: " + platform::GbkToUtf8("马车空位不足")), 1) << out_;
    // Each cut record is dropped with one log line; nothing else of 185 is.
    EXPECT_EQ(Lines("server message 185 dropped", true), 2) << out_;
}

TEST_F(TransportEndToEnd, ARoadsideEncounterOpensTheTalkAndTheClickedLineGoesOut) {
    // Kind 6 (the bearded passer-by) with outcome 3, then a cut encounter and a cut
    // booking result while the talk is open.
    const std::string script = "expect 25 5000\nsend 30 " + TransportEntry() +
                               "\nwait 300\nencounter 6 3\nencounter 6 3 cut 2\nsiegeresult 2 1 cut 2\n"
                               "expect 158 30000\nwait 300\n";
    // The ticks count from the encounter's arrival (188/61). The window stands at (130, 70):
    // line i at y 300 + 18i from x 333; the arrow at (620, 260) closes the talk once the
    // outcome shows. The frame of the talk at 20; the run ends at 1000.
    const std::string input = "880 click 400 325\n920 click 630 268\n";
    RunDemo(script, input, "code188.61+1000", 5000, "QCLIENT_INPUT_AFTER=code188.61 QCLIENT_EXIT_AFTER_DUMP=1", {20},
            "code188.61");
    ASSERT_TRUE(steps_.count(20)) << out_;
    const PngImage& f = steps_.at(20);
    // The talk's background "tlk002" at the window's corner, and its fourth choice in white
    // ("4.莫名其妙的人真多，懒得理他。"): of its glyphs the tiny demo font inks only the
    // full-width comma, after two half-width and eight full-width cells.
    EXPECT_EQ(Rgb565At(f, 140, 80), 0x3166);
    int ink = 0;
    for (const auto& [col, row] : TinyGlyph(font::GlyphKind::SmallFull, kGlyphComma, false)) {
        EXPECT_EQ(Rgb565At(f, 130 + 203 + 2 * 8 + 8 * 16 + col, 70 + 230 + 3 * 18 + row), 0xFFFF) << col << "," << row;
        ++ink;
    }
    EXPECT_GT(ink, 0);
    // The second line was chosen: 158/54 with the byte 2, checked by the peer.
    EXPECT_EQ(Sent(158), std::vector<std::string>{std::string("\x36\x02", 2)});
    EXPECT_EQ(EventCount("roadside_choice"), 1u);
    EXPECT_EQ(EventCount("roadside_choice_bad"), 0u);
    // The cut records: one log line each.
    EXPECT_EQ(Lines("server message 188 dropped", true), 1) << out_;
    EXPECT_EQ(Lines("server message 181 dropped", true), 1) << out_;
}

// The ride's record bytes: 185/4 seats the own character (4321) on seat 1 of coach 101,
// 185/5 tells that it got off.
constexpr const char* kOwnSeated = "cart 4 650000e110000001\n";
constexpr const char* kOwnGone = "cart 5 6500e1100000\n";

TEST_F(TransportEndToEnd, APlayerBoardsWithTheCheapestTicketRidesInsideAndGetsOffAfterTheQuestion) {
    UseCodedFont();
    // Two tickets of line 1 in the bag: stops 1 to 5 (value word 1 << 3 | 1 << 8 | 5 << 11)
    // and 2 to 9. The avatar stands within reach of 扬州 (stop 2), where coach 101 waits with
    // Ann on seat 3.
    const std::string entry =
        RunPeerTool("ground_records.py", "entry --map 9001 --x 250 --y 150 --id 4321 --items ticket:10504,ticket:18704");
    ASSERT_FALSE(entry.empty());
    // The server seats the player once it asked to board, sends the coach off, lets it
    // arrive at 衡山站 (stop 3) and lets the player off once asked. First it hides the
    // map's wandering actor: its home lies beside the coach's road, and standing in front
    // of the coach where it is clicked it would take the click (where it strolls depends on
    // the run's random seed).
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 300\nactorstate " + std::to_string(demo::kDemoActorNumber) +
                               " 0 0\nappears 9001 20:380:420:Ann:2\nwait 100\ncarts 101:3:20/3\n"
                               "expect 153.1 30000\nwait 200\n" + kOwnSeated +
                               "wait 300\ncart 3 65000a\nwait 3000\ncart 2 650002\nexpect 153.2 60000\n" + kOwnGone +
                               "wait 300\n";
    // The view stays at the map's corner while the avatar stands at (250, 150): the coach's
    // foot at (700, 300) is its screen point. The boarding window stands at (290, 110): its
    // look-up button at (471, 221), the destination list then at (342, 240) with rows 20
    // pixels apart from y 250, OK at (345, 270). Riding outside, the view follows the coach
    // down the map's right edge (camera (160, 120) once it is past y 420); inside, the own
    // seat (1: (491, 314)), so the camera stands at (91, 14). The toggle button at (345,
    // 20); the question's OK at (330, 289). The coach runs 29 ticks to 衡山站's stop point,
    // so the server's arrival may come before or after it got there: the clicks after it
    // count from the arrival. The demo's path there (nodes 6 to 7) ends on node 7, which
    // is no station of line 1 but a map edge: a rider who gets there holds the busy
    // cursor, which takes every press on the game surface, for 15 s (750 ticks); it got
    // there no later than the arrival, so the clicks wait that long after it.
    const std::string input =
        "after code185.1\ng10 click 700 280\ng20 click 479 231\ng35 click 372 298\ng45 click 369 280\n"
        "after code185.3\ng20 click 540 310\n"
        "after code185.2\ng790 click 360 35\ng810 click 540 330\ng830 click 350 298\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = "code185.5+5";
    options.input = input;
    options.maxTicks = 60000;
    options.extraEnv = "QCLIENT_NOTES=1";
    options.anchoredSteps = {{"code185.1", 30}, {"code185.3", 26}, {"code185.2", 800}, {"code185.2", 820}};
    ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
    events_ = peer.Events();
    out_ = run.out;
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;
    EXPECT_EQ(EventCount("expect_timeout"), 0u) << out_;

    // The destination list: the stops after 扬州, six rows shown, in blue.
    ASSERT_EQ(run.steps.count(30), 1u) << out_;
    const PngImage& list = run.steps.at(30);
    const auto first = FindShownText(list, "衡 山 站", 0x001F, 342, 240, 471, 391);
    const auto third = FindShownText(list, "苗族市集", 0x001F, 342, 240, 471, 391);
    const auto sixth = FindShownText(list, "华 山 站", 0x001F, 342, 240, 471, 391);
    ASSERT_TRUE(first && third && sixth) << out_;
    EXPECT_EQ(third->second - first->second, 40);
    EXPECT_EQ(sixth->second - first->second, 100);
    EXPECT_FALSE(FindShownText(list, "扬 州 站", 0x001F, 342, 240, 471, 391).has_value());

    // The third destination (stop 5) with the 1-5 ticket (8,000 against the 2-9 ticket's
    // 14,000): exactly one boarding request; then exactly one leave request at 衡山站
    // (station 2) from seat 1. The peer checks both.
    const std::string board("\x01\x65\x00\x0a\x71\x94\x08\x29\x01", 9);
    const std::string leave("\x02\x65\x00\x02\x01", 5);
    EXPECT_EQ(Sent(153), (std::vector<std::string>{board, leave})) << out_;
    EXPECT_EQ(EventCount("cart_request"), 2u);
    EXPECT_EQ(EventCount("cart_request_bad"), 0u);

    // Inside: both buttons, Ann on seat 3 with her figure's middle 40 pixels above her
    // foot. A coach's interior is drawn in screen points, whatever the camera: seat 3 is
    // (610, 354) on the screen. The tile map is not drawn, so no stroller stands there.
    ASSERT_EQ(run.steps.count(26), 1u) << out_;
    const PngImage& inside = run.steps.at(26);
    EXPECT_EQ(Rgb565At(inside, 350, 25), 0x041F) << out_;
    EXPECT_EQ(Rgb565At(inside, 395, 25), 0xFC00);
    EXPECT_EQ(Rgb565At(inside, 610, 354 - 40), EntryNightLit(demo::kDemoFigureA.colour)) << out_;

    // "切换内外" goes back outside: the buttons are gone and the view follows the coach
    // again, which stands at 衡山站 (700, 500): its block from 62 rows above its foot.
    ASSERT_EQ(run.steps.count(800), 1u) << out_;
    const PngImage& outside = run.steps.at(800);
    EXPECT_NE(Rgb565At(outside, 350, 25), 0x041F);
    EXPECT_NE(Rgb565At(outside, 395, 25), 0xFC00);
    const int row = Demo::kStation3Y - 120 - 62 + Demo::kCartH / 2;
    if (!DemoStrollerIn(outside, 530, row - 2, 550, row + 2)) {
        EXPECT_EQ(Rgb565At(outside, Demo::kStation3X - 160, row), EntryNightLit(Demo::kCartColour)) << out_;
    }

    // At 衡山站 a click on the own coach asks before getting off.
    ASSERT_EQ(run.steps.count(820), 1u) << out_;
    EXPECT_TRUE(FindShownText(run.steps.at(820), "确定要在此站下车？", 0x0841, 300, 200, 494, 333).has_value()) << out_;
    EXPECT_EQ(Lines("note: " + platform::GbkToUtf8("京华上行线的衡山站已靠站，请把握时间上下车")), 1) << out_;
}

}  // namespace
}  // namespace qc::test
