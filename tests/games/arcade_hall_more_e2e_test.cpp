// The real program, headless on the demo data against the scripted test server, the clock
// stepped 20 ms a tick and the random source seeded: the avatar enters the demo map beside
// the arcade hall, and the peer moves it into one hall area after another as each game
// ends. Input is timed from each game's start. The poison board (7), the eagle ride (8),
// the falling fruit (12) and the bees (13) are practice games: each sends the practice
// report (its kind byte, the value its logged result gives, a check byte the peer
// computes itself). The clinic (16), the fire toad (15), the quick blade (28) and the
// flies (27) are event games: the outcome runs the success or failure event, which the
// client asks of the server (107 naming it), then the end notice 138/19 goes out; the
// flies' outcome text shows in the coded font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "games/arcade_hall_run.h"
#include "platform/files.h"
#include "support/coded_font.h"

namespace qc::test {
namespace {

// Where `text` (large coded font, style 1) shows with its top-left in (x0-x1, y0-y1) in
// `colour`, looking only at its rows above `bottom` (windows may cover the rest): every
// ink pixel there in the colour, some blank one not.
std::optional<std::pair<int, int>> FindLargeTextTop(const PngImage& frame, const ByteString& text, uint16_t colour,
                                                   int x0, int y0, int x1, int y1, int bottom) {
    const TextInk t = LargeTextInk(text, 1);
    auto at = [&frame](int x, int y) {
        const FrameRgb p = FramePixel(frame, x, y);
        return static_cast<uint16_t>((p.r >> 3) << 11 | (p.g >> 2) << 5 | p.b >> 3);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int inked = 0;
            bool ok = true, blankDiffers = false;
            for (auto [dx, dy] : t.ink) {
                if (y + dy >= bottom) continue;
                ++inked;
                if (at(x + dx, y + dy) != colour) {
                    ok = false;
                    break;
                }
            }
            for (auto [dx, dy] : t.blank)
                if (ok && y + dy < bottom && at(x + dx, y + dy) != colour) blankDiffers = true;
            if (ok && blankDiffers && inked > 40) return std::pair{x, y};
        }
    return std::nullopt;
}

// The flies' frame 52 s into the game: the time is up (50 s) or all flies are dead.
constexpr int kFliesLateTick = 2600;

// Scripted input for each game, in ticks from its start. Input due after a game's end
// would reach the map (a click walks the avatar, maybe back into the game's area), so each
// game's lines stop before its end in this seeded run.
std::string MoreHallInput() {
    std::string in;
    auto at = [&in](int tick, const std::string& what) { in += "g" + std::to_string(tick) + " " + what + "\n"; };
    auto point = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    // The poison board (its playfield from 74, 4): grabs along the creatures' runs between
    // the five places, each let go over the jar's mouth at once, for the whole minute.
    in += "game 7\n";
    static constexpr int kPlace[5][2] = {{103, 155}, {508, 23}, {293, 225}, {132, 405}, {580, 317}};
    static constexpr int kRun[6][2] = {{0, 1}, {0, 2}, {1, 2}, {2, 3}, {2, 4}, {3, 4}};
    std::vector<std::pair<int, int>> spots;
    for (const auto& p : kPlace) spots.push_back({p[0], p[1]});
    for (const auto& r : kRun)
        for (int q = 1; q <= 3; ++q)
            spots.push_back({kPlace[r[0]][0] + (kPlace[r[1]][0] - kPlace[r[0]][0]) * q / 4,
                             kPlace[r[0]][1] + (kPlace[r[1]][1] - kPlace[r[0]][1]) * q / 4});
    for (int t = 20, i = 0; t < 2990; t += 4, ++i) {
        const auto& s = spots[static_cast<size_t>(i) % spots.size()];
        at(t, "press " + point(74 + s.first, 4 + s.second));
        at(t + 2, "release " + point(74 + 287, 4 + 417));
    }
    // The eagle ride: a jump every 1.5 s, until the tenth fall (about 48 s in).
    in += "game 8\n";
    for (int t = 100; t < 2300; t += 75) at(t, "click 400 300");
    // The falling fruit (sixty fruits, about 110 s): the catcher walks from one end of its
    // ground to the other.
    in += "game 12\n";
    for (int t = 10, i = 0; t < 5300; t += 210, ++i) at(t, "click " + point(i % 2 == 0 ? 660 : 140, 420));
    // The bees: nets cast over the meadow, each carried to one of the three hives in turn.
    in += "game 13\n";
    static constexpr int kHiveX[3] = {210, 400, 600};
    for (int t = 10, i = 0; t < 2950; t += 3, ++i) {
        at(t, "press " + point(90 + (i * 137) % 580, 210 + (i * 89) % 240));
        at(t + 1, "release " + point(kHiveX[i % 3], 86));
    }
    // The clinic: in its first seconds, right clicks (the jar) and a left click (the
    // needle) on the beds.
    in += "game 16\n";
    for (int t = 50, i = 0; t < 450; t += 50, ++i)
        at(t, (i % 4 == 3 ? "click " : "rclick ") + point(200 + 120 * (i % 4), 250));
    // The fire toad: the walker is led towards the toad in the first two seconds.
    in += "game 15\n";
    for (int t = 20; t < 100; t += 25) at(t, "click 500 300");
    // The quick blade: arrow keys for six seconds.
    in += "game 28\n";
    static constexpr const char* kArrows[4] = {"LEFT", "UP", "RIGHT", "DOWN"};
    for (int t = 50, i = 0; t < 350; t += 20, ++i) at(t, std::string("key ") + kArrows[i % 4]);
    // The flies: stabs left, up and right, each after the last has re-armed, for 40 s.
    in += "game 27\n";
    for (int t = 20, i = 0; t < 2000; t += 30, ++i) at(t, std::string("key ") + kArrows[i % 3]);
    return in;
}

class ArcadeHallMoreEndToEnd : public ArcadeHallRun {};

TEST_F(ArcadeHallMoreEndToEnd, PoisonEagleFruitBeesReportAndFourEventGamesAskTheirOutcome) {
    // The poison board asks for sect 33 (the server's attribute 65).
    const std::string sect33 = RunPeerTool("role_records.py", "attrs 65=33");
    ASSERT_FALSE(sect33.empty());
    // The toad, the blade and the flies may end early: the peer waits before each, so that
    // its result comes over ten seconds after the previous end and counts.
    const std::string script = "send 123 " + sect33 +
                               "\nhall 7,8,12,13,16 300000\nwait 12000\nhall 15 300000\n"
                               "wait 12000\nhall 28 300000\nwait 12000\nhall 27 300000\n";
    RunHall(script, MoreHallInput(), 7, "40," + std::to_string(kFliesLateTick));
    ASSERT_FALSE(HasFatalFailure());

    // Each practice game scored at least once, as its log lines tell.
    for (const char* line : {"poison board: creature ", "ride the eagle: landed on eagle ", "falling fruit: fruit caught",
                             "bee swatting: bee delivered"})
        EXPECT_GE(LogCount(line), 1u) << line << "\n" << logs_.substr(0, 3000);

    std::vector<int> results;
    for (int kind : {7, 8, 12, 13, 16, 15, 28, 27}) {
        results.push_back(Result(kind));
        ASSERT_GE(results.back(), 0) << "no end of game " << kind << "\n" << logs_.substr(0, 3000);
    }
    // The practice reports in the games' order: kind byte and value from the logged result.
    const std::vector<std::pair<int, int>> want = {
        {5, std::min(results[0], 127)}, {7, std::min(results[1], 9)}, {11, results[2]}, {9, results[3]}};
    EXPECT_EQ(PracticeReports(), want);
    EXPECT_EQ(PracticeChecksOk(), 4u);

    // The event games: each outcome's event goes to the server (107 naming it), then
    // 138/19, the only end notices of the run.
    const Outcomes outcomes = EventOutcomes();
    EXPECT_EQ(outcomes.asked, (std::vector<int>{OutcomeEvent(results[4]), OutcomeEvent(results[5]),
                                                OutcomeEvent(results[6]), OutcomeEvent(results[7])}));
    EXPECT_EQ(outcomes.order, (std::vector<int>{107, 19, 107, 19, 107, 19, 107, 19}));

    // The flies' outcome under the playfield in the large coded font: white success or
    // the red time-up failure, as the logged result says. It starts at (79, 444), where the
    // panels drawn over the game's lower left cover its first four characters (26 pixels
    // each) and the rows from y 460 on: the rest shows from x 183.
    const std::string lateName = "27@" + std::to_string(kFliesLateTick);
    if (const char* keep = std::getenv("QCLIENT_TEST_KEEP_LOG"))
        platform::WriteFileReplacing(std::string(keep) + ".flies.png",
                                     platform::ReadWholeFile(Frames().string() + lateName + ".png").value_or(""));
    const auto late = GameFrame(lateName);
    ASSERT_TRUE(late.has_value());
    const bool won = results[7] == 1;
    const ByteString outcome = won ? "苍蝇功修练成功!!" : "时间到，苍蝇功修练失败!";
    const auto shown = FindLargeTextTop(*late, outcome.substr(8), won ? 0xFFFF : 0xF800, 175, 435, 195, 455, 460);
    ASSERT_TRUE(shown.has_value()) << "result " << results[7];
    EXPECT_EQ(*shown, (std::pair{79 + 4 * 26, 444}));
}

}  // namespace
}  // namespace qc::test
