// The real program, headless on the demo data against the scripted test server: the own
// avatar leads a team that Ann joined. A click on the map walks the avatar and tells the
// server, in exactly one team-places message, where Ann is to walk: the formation place
// behind the clicked point; the server moves her there. Arriving is no stop; an attack
// click on Bo afterwards stops the avatar, which tells the server once where it stands
// and where Ann is to stand beside it (7/2).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "demo_data.h"
#include "support/demo_client_fixture.h"
#include "world_figures.h"

namespace qc::test {
namespace {

constexpr int kAnnId = 20;
constexpr int kAnnStartX = 400, kAnnStartY = 320;
// Bo stands clear of Ann's way and of the strollers on the right of the map.
constexpr int kBoX = 420, kBoY = 100;

// The avatar (role 4321) starts at (0, 0) of the demo tile map, so map points are screen
// points; it forms a team that Ann joins, and the server follows the team's places.
std::string TeamScript() {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0 --value Attr230=2 --value Attr231=2");
    return "expect 25 5000\nsend 30 " + entry + "\nwait 100\nplayers 20:Ann:3 21:Bo:2\nappears 9001 20:" +
           std::to_string(kAnnStartX) + ":" + std::to_string(kAnnStartY) + ":Ann:3 21:" + std::to_string(kBoX) + ":" +
           std::to_string(kBoY) + ":Bo:2\nwait 100\npartyformed 4321 7 Team\npartyjoined 20 4321\nteamfollow\nwait 30000\n";
}

uint32_t Le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t Le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

class TeamWalkEndToEnd : public DemoClientTest {};

TEST_F(TeamWalkEndToEnd, AClickSendsTheMembersFormationPlaceOnceAndTheServerMovesHerThere) {
    constexpr int kClickTick = 600, kAttackTick = 1010;
    // After the frame is written the PK command arms its pick; Ctrl turns it into the
    // attack cursor and a click on Bo attacks him (asked first: nobody answers).
    const std::string input = std::to_string(kClickTick) + " click 240 180\n" + std::to_string(kAttackTick + 4) +
                              " keydown 17\n" + std::to_string(kAttackTick + 6) + " click " + std::to_string(kBoX) +
                              " " + std::to_string(kBoY - 40) + "\n" + std::to_string(kAttackTick + 10) + " keyup 17\n";
    const PngImage f = RunDemo(TeamScript(), input, std::to_string(kClickTick + 400), kAttackTick + 30,
                               "QCLIENT_COMMAND=2000@" + std::to_string(kAttackTick));
    ASSERT_EQ(f.width, 800u) << out_;
    // From (0, 0) to (240, 180) the leader faces south-east (direction 5 of the tile map's
    // eight); a team of one keeps its member 34 pixels behind on both axes, on a free cell.
    constexpr int kPlaceX = 240 - 34, kPlaceY = 180 - 34;
    const std::vector<std::string> places = Sent(46);
    ASSERT_EQ(places.size(), 1u) << out_;
    ASSERT_EQ(places[0].size(), 8u);
    EXPECT_EQ(Le32(places[0], 0), static_cast<uint32_t>(kAnnId));
    EXPECT_EQ(Le16(places[0], 4), kPlaceX);
    EXPECT_EQ(Le16(places[0], 6), kPlaceY);
    EXPECT_EQ(Sent(6).size(), 1u) << "the leader's own walk is reported once";
    EXPECT_EQ(EventCount("team_places"), 1u);
    EXPECT_EQ(EventCount("team_places_bad"), 0u);
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
    // Ann (figure B) has left her first place and stands on the formation place.
    const uint16_t ann = EntryNightLit(demo::kDemoFigureB.colour);  // under the entry's night light
    EXPECT_NE(Rgb565At(f, kAnnStartX, kAnnStartY - 40), ann);
    // Her robe (three-quarter size, figure B standing 4 pixels lower than figure A) spans
    // 10 pixels left to 8 right of the place and from 52 to 17 pixels above it.
    for (const auto& [x, y] : {std::pair{kPlaceX, kPlaceY - 40}, {kPlaceX - 10, kPlaceY - 40}, {kPlaceX + 8, kPlaceY - 17}})
        EXPECT_EQ(Rgb565At(f, x, y), ann) << x << "," << y;
    for (const auto& [x, y] : {std::pair{kPlaceX - 11, kPlaceY - 40}, {kPlaceX + 9, kPlaceY - 17}})
        EXPECT_NE(Rgb565At(f, x, y), ann) << x << "," << y;

    // The attack click stopped the avatar where it arrived, still facing south-east: one
    // 7/2 with its place and direction, then Ann 8 pixels to its right (the first of the
    // scattered places).
    std::vector<std::string> stops;
    for (const std::string& p : Sent(7))
        if (!p.empty() && p[0] == 2) stops.push_back(p);
    ASSERT_EQ(stops.size(), 1u) << out_;
    ASSERT_EQ(stops[0].size(), 14u);
    EXPECT_EQ(Le16(stops[0], 1), 240);
    EXPECT_EQ(Le16(stops[0], 3), 180);
    EXPECT_EQ(static_cast<uint8_t>(stops[0][5]), 5);
    EXPECT_EQ(Le32(stops[0], 6), static_cast<uint32_t>(kAnnId));
    EXPECT_EQ(Le16(stops[0], 10), 248);
    EXPECT_EQ(Le16(stops[0], 12), 180);
    EXPECT_EQ(Sent(48).size(), 0u) << "the attack waits for the player's answer";
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
}

}  // namespace
}  // namespace qc::test
