// The real program, headless on the demo data against the scripted test server, the clock
// stepped 20 ms a tick and the random source seeded: the avatar enters the demo map beside
// the arcade hall, and the peer moves it into one hall area after another as each game
// ends. Input is timed from each game's start, so it does not hang on when the server's
// records arrive. The needle (9), the drinking contest (1), the acupoints (2), the jump
// (4), the birds (5) and the paper (6) are practice games: each sends the practice report
// (kind byte, the value its logged result gives, a check byte the peer computes itself).
// Spot the difference (32), the
// falling balls (20) and dodge the arrows (3) are event games: the outcome runs the
// success or failure event, which the client asks of the server (107 naming it), then the
// end notice 138/19 goes out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demo_arcade.h"
#include "games/arcade_hall_run.h"

namespace qc::test {
namespace {

class ArcadeHallEndToEnd : public ArcadeHallRun {};

TEST_F(ArcadeHallEndToEnd, PracticeAndEventGamesReportThroughTheHall) {
    // The acupoints ask for sect 25, the jump for sect 19 (the server's attribute 65), the
    // birds for sect 25 with art 2503 (level 10: nine birds) and the paper for sect 32 with
    // art 3202 (level 45: paper level 6), each art sent as its update (code 128).
    // The arrows may hit the figure early: the peer waits before that game, so that its
    // result comes over ten seconds after the previous end and counts.
    const std::string sect25 = RunPeerTool("role_records.py", "attrs 65=25");
    const std::string sect19 = RunPeerTool("role_records.py", "attrs 65=19");
    const std::string sect32 = RunPeerTool("role_records.py", "attrs 65=32");
    ASSERT_FALSE(sect25.empty() || sect19.empty() || sect32.empty());
    const std::string script = "hall 9,1 200000\nsend 123 " + sect25 + "\nhall 2 200000\nsend 123 " + sect19 +
                               "\nhall 4 200000\nsend 123 " + sect25 +
                               "\nsend 128 c7090a0000000000\nhall 5 200000\nsend 123 " + sect32 +
                               "\nsend 128 820c2d0000000000\nhall 6,32,20 200000\nwait 15000\nhall 3 200000\n";
    // The needle: gripped at its middle (its point 55, 41 up and left of the grip), then
    // carried from checkpoint to checkpoint (each restart point lies on its checkpoint).
    // The drinking contest: a pour held for a second once the challenge has gone, then the
    // drink. The acupoints: once the first stage has been shown, presses on points 0 to 5
    // (one opens the point asked for, or is wrong and ends the game). The jump: a jump
    // every two seconds. The birds: grabs over the middle of the field. The paper: a cut
    // every two seconds. Spot the difference: the first click starts the 99 seconds. The
    // falling balls: the own balls dropped as fast as the key goes, until a well is full.
    // The arrows: the figure walks from corner to corner of its ground. Every game but the
    // needle lasts over ten seconds, so each result counts.
    std::string input =
        "game 9\n"
        "g10 press 55 291\n"
        "g20 move 171 237\n"
        "g25 move 252 407\n"
        "g30 move 502 445\n"
        "g35 move 309 159\n"
        "g40 move 508 158\n"
        "g45 move 702 246\n"
        "g50 release 702 246\n"
        "game 1\n"
        "g120 press 470 300\n"
        "g170 release 470 300\n"
        "game 2\n";
    static constexpr int kPointX[6] = {307, 307, 307, 307, 271, 271}, kPointY[6] = {43, 79, 142, 178, 214, 250};
    for (int i = 0; i < 6; ++i)
        input += "g" + std::to_string(500 + 10 * i) + " click " + std::to_string(kPointX[i] + 79) + " " +
                 std::to_string(kPointY[i] + 9) + "\n";
    input += "game 4\n";
    for (int t = 150; t < 3000; t += 100) input += "g" + std::to_string(t) + " click 400 300\n";
    input += "game 5\n";
    for (int t = 200; t < 3000; t += 40)
        input += "g" + std::to_string(t) + " press 400 250\ng" + std::to_string(t + 5) + " release 400 250\n";
    input += "game 6\n";
    for (int t = 500; t < 3000; t += 100)
        input += "g" + std::to_string(t) + " press 400 300\ng" + std::to_string(t + 5) + " release 400 300\n";
    input += "game 32\ng20 click 400 300\ngame 20\n";
    for (int t = 20; t < 1600; t += 2) input += "g" + std::to_string(t) + " key DOWN\n";
    input += "game 3\n";
    for (int t = 20; t < 3200; t += 200) input += "g" + std::to_string(t) + " move 450 400\ng" + std::to_string(t + 100) + " move 650 300\n";
    RunHall(script, input, 5, "40");
    ASSERT_FALSE(HasFatalFailure());

    // Each game scored or acted, as its log lines tell.
    const struct {
        const char* line;
        size_t least;
    } acts[] = {
        {"needle: checkpoint ", 6},           {"drinking contest: the player drank ", 1},
        {"acupoint lights: ", 1},             {"light-foot jump: ", 1},
        {"paper cutting: ", 1},               {"falling ball: a drop scored", 1},
        {"dodge the arrows: the figure ", 1},
    };
    for (const auto& a : acts) EXPECT_GE(LogCount(a.line), a.least) << a.line << "\n" << logs_.substr(0, 3000);
    EXPECT_EQ(LogCount("needle: checkpoint "), 6u);

    // The practice reports, in the games' order: the kind byte and the value the logged
    // result gives, each with the check byte the peer computes.
    std::vector<int> results;
    for (int kind : {9, 1, 2, 4, 5, 6, 32, 20, 3}) {
        results.push_back(Result(kind));
        ASSERT_GE(results.back(), 0) << "no end of game " << kind << "\n" << logs_.substr(0, 3000);
    }
    EXPECT_EQ(results[0], 1);
    auto acupoints = [](int r) { return r >= 3 && r <= 11 && r % 2 == 1 ? (r - 1) / 2 : 0; };
    auto birds = [](int r) { return r == 9 || r == 18 || r == 27 || r == 36 ? 10 * r / 9 : 0; };
    const std::vector<std::pair<int, int>> want = {{8, 1},
                                                   {4, results[1] == 1 ? 1 : 0},
                                                   {1, acupoints(results[2])},
                                                   {3, results[3] == 1 ? 1 : 0},
                                                   {6, birds(results[4])},
                                                   {2, results[5] >= 1 && results[5] <= 10 ? results[5] : 0}};
    EXPECT_EQ(PracticeReports(), want);
    EXPECT_EQ(PracticeChecksOk(), 6u);

    // The event games: spot the difference timed out, the arrows decided by the figure;
    // each outcome's event goes to the server (107 naming it), then 138/19, the only end
    // notices of the run (practice games send none).
    EXPECT_EQ(results[6], 0);
    const Outcomes outcomes = EventOutcomes();
    EXPECT_EQ(outcomes.asked, (std::vector<int>{kLostEvent, OutcomeEvent(results[7]), OutcomeEvent(results[8])}));
    EXPECT_EQ(outcomes.order, (std::vector<int>{107, 19, 107, 19, 107, 19}));

    // Each game drew in place of the map: the needle's board, the drinking contest's
    // challenge in the large coded font, every background.
    const auto needle = GameFrame("9");
    ASSERT_TRUE(needle.has_value());
    const FrameRgb board = FramePixel(*needle, 420, 300);
    EXPECT_TRUE(std::abs(board.r - 170) <= 24 && std::abs(board.g - 120) <= 24 && std::abs(board.b - 60) <= 24)
        << int(board.r) << "," << int(board.g) << "," << int(board.b);
    const auto drink = GameFrame("1");
    ASSERT_TRUE(drink.has_value());
    EXPECT_TRUE(FindShownLargeText(*drink, "朋友！敢不敢跟我比试一下酒量呀？", 0xFFE0, 190, 30, 220, 60, 1).has_value());
    // The other games' backgrounds: the six of their own
    // colour, spot the difference's grey, the falling balls' dark blue.
    struct Ground {
        int kind, r, g, b;
    };
    std::vector<Ground> grounds = {{32, 60, 60, 60}, {20, 30, 30, 90}};
    for (const demo::DemoArcadeBackground& b : demo::kDemoArcadeBackgrounds) grounds.push_back({b.kind, b.r, b.g, b.b});
    for (const Ground& g : grounds) {
        const auto frame = GameFrame(std::to_string(g.kind));
        ASSERT_TRUE(frame.has_value());
        // Some of these points may lie under a game's pictures (spot the difference's
        // copies, the birds, the paper): the background shows at one of them at least.
        std::string seen;
        bool shown = false;
        for (const auto& [x, y] : {std::pair{650, 400}, std::pair{700, 470}, std::pair{100, 470}, std::pair{700, 20}}) {
            const FrameRgb p = FramePixel(*frame, x, y);
            shown = shown || (std::abs(p.r - g.r) <= 24 && std::abs(p.g - g.g) <= 24 && std::abs(p.b - g.b) <= 24);
            seen += " " + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
        }
        EXPECT_TRUE(shown) << "kind " << g.kind << ":" << seen;
    }
}

}  // namespace
}  // namespace qc::test
