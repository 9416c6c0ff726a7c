// The real program, headless on the demo data against the scripted test server: once the
// map is ready the server sets the control bar's contest mode to 3 (169/117) and starts a
// contest game with its three values (169/180; (b + c) mod 4 = 1 picks the drinking
// contest, kind 62). The player pours and drinks, timed from the game's start; when the
// game ends the result goes back to the server as 49/124 with the three values and the
// lost byte the logged result gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/arcade_hall_run.h"

namespace qc::test {
namespace {

class ArcadeContestEndToEnd : public ArcadeHallRun {};

TEST_F(ArcadeContestEndToEnd, TheDrinkingContestSendsItsValuesBackInContestMode3) {
    // Values 258, 3, 2: (3 + 2) mod 4 = 1, kind 62.
    const std::string script = "send 169 7503\nsend 169 b4020103000200\nexpect 49.124 200000\n";
    const std::string input =
        "game 62\n"
        "g120 press 470 300\n"
        "g170 release 470 300\n";
    RunHall(script, input, 5, "40");
    ASSERT_FALSE(HasFatalFailure());

    const int result = Result(62);
    ASSERT_GE(result, 0) << "no end of game 62\n" << logs_.substr(0, 3000);
    EXPECT_EQ(LogCount(std::string("drinking contest: result sent, ") + (result == 1 ? "won" : "lost")), 1u)
        << logs_.substr(0, 3000);
    std::vector<std::string> sent;
    for (const PeerEvent& e : events_)
        if (e.event == "arcade_result" || e.event == "arcade_result_bad")
            sent.push_back(e.event + " " + e.Field("values") + " " + e.Field("lost"));
    EXPECT_EQ(sent, (std::vector<std::string>{"arcade_result [258, 3, 2] " + std::to_string(result == 1 ? 0 : 1)}));
    // The game drew in place of the map: the challenge in the large coded font.
    const auto drink = GameFrame("62");
    ASSERT_TRUE(drink.has_value());
    EXPECT_TRUE(FindShownLargeText(*drink, "朋友！敢不敢跟我比试一下酒量呀？", 0xFFE0, 190, 30, 220, 60, 1).has_value());
}

}  // namespace
}  // namespace qc::test
