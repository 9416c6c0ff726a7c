// The real program, headless on the demo data against the scripted test server: the player
// sets sail on the demo's sea map (186/30, own ship of kind 3), another player's ship is
// placed (186/60) and both get a velocity (186/27); both sail in 100 ms steps until their
// bows meet the coast, where the frame shows them; the other ship's durability drops
// below 30 % (186/53) and its damaged sprite shows; a third ship is placed and removed
// (186/62). The captain clicks the sea: the server receives one course (156/16) with the
// bearing and direction this test works out with its own tangent table; a second click
// within 2 degrees of that course sends nothing. A second run departs (186/25): the ship
// control bar takes the control bar's place on the frame, and a click on its rowing button
// and the key F3 send the ship requests the server decodes (sea_records.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_sea.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;
using S = demo::DemoSea;

struct SeaE2eShip {
    int x, y, vx, vy;
    int bowX, bowY;  // the bow offset for the ship's size and heading
};

bool SeaE2eLand(int x, int y) { return x < 0 || y < 0 || S::IsLandCell(x / 48, y / 48); }

// Steps of 100 ms: single-precision sums, nearest with halves to even, until the bow
// (inside the map) or the ship stands on land.
void SeaE2eSail(SeaE2eShip& s) {
    for (int step = 0; step < 1000; ++step) {
        s.x = static_cast<int>(std::nearbyint(static_cast<float>(s.x) + static_cast<float>(s.vx) * 0.1259f));
        s.y = static_cast<int>(std::nearbyint(static_cast<float>(s.y) + static_cast<float>(s.vy) * 0.1259f));
        const int bx = s.x + s.bowX, by = s.y + s.bowY;
        if (bx >= 0 && bx < 12800 && by >= 0 && by < 9600 && (SeaE2eLand(bx, by) || SeaE2eLand(s.x, s.y))) return;
    }
    ADD_FAILURE() << "the ship never reached the coast";
}

// The test's own course: T[k] nearest to 100 tan k, the first k with r <= T[k] / 100,
// placed by the quarter the target lies in (clockwise from up).
int SeaE2eBearing(int x1, int y1, int x2, int y2) {
    if (y1 == y2) return x2 < x1 ? 270 : 90;
    const float r = static_cast<float>(std::abs(x1 - x2)) / static_cast<float>(std::abs(y1 - y2));
    int k = 0;
    for (int i = 1; i <= 90 && k == 0; ++i) {
        const long double t =
            i == 90 ? 65535.0L : std::floor(100.0L * std::tan(i * std::numbers::pi_v<long double> / 180.0L) + 0.5L);
        if (static_cast<double>(r) <= static_cast<double>(t) / 100.0) k = i;
    }
    if (x2 > x1) return y2 < y1 ? k : 180 - k;
    return y2 < y1 ? 360 - k : 180 + k;
}

// Direction 0-7 counter-clockwise from up, by the angle (the point is far from a boundary).
int SeaE2eDirection(int x1, int y1, int x2, int y2) {
    double deg = std::atan2(-double(x2 - x1), -double(y2 - y1)) * 180.0 / std::numbers::pi;
    if (deg < 0) deg += 360;
    return static_cast<int>(std::floor((deg + 22.5) / 45.0)) % 8;
}

// The bounding box of the frame's pixels of one colour; empty when none.
struct SeaE2eBox {
    int left = 10000, top = 10000, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};
SeaE2eBox SeaE2eFind(const PngImage& f, uint16_t colour) {
    SeaE2eBox b;
    const FrameRgb want = FrameColour(colour);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (FramePixel(f, x, y) == want) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

std::string SeaE2eHex(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) out += {kDigits[c >> 4], kDigits[c & 15]};
    return out;
}

// Every run: a fresh demo folder, the player entering the demo's sea map at (500, 250) (at
// midday unless `clock` is empty, so no night glow lights the sprites' colours, and in a
// quarter whose light stands still: the scene shows them lit at level 72) and setting
// sail there in an own ship of kind 3 (id 4321); `script` goes on from there.
class SeaEndToEnd : public DemoClientTest {
protected:
    ClientRun Sail(const std::string& script, const ClientRunOptions& options, const std::string& clock = std::to_string(kNoonClock)) {
        const std::string entry = RunPeerTool(
            "ground_records.py", "entry --map 9801 --x 500 --y 250" + (clock.empty() ? "" : " --clock " + clock));
        EXPECT_FALSE(entry.empty());
        ClientRun run = Run("expect 25 5000\nsend 30 " + entry + "\nsetsail 4321 3 demo\n" + script, options);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return run;
    }
    // The client against the peer playing `script` for the own character 4321.
    ClientRun Run(const std::string& script, const ClientRunOptions& options) {
        PeerProcess peer({"--accept", "--role-id", "4321"}, script);
        ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
        EXPECT_TRUE(run.exited) << run.out;
        events_ = peer.Events();
        out_ = run.out;
        return run;
    }
    // The ship requests (156) of sub-code `sub` as sent.
    std::vector<std::string> ShipRequests(int sub) const {
        std::vector<std::string> out;
        for (const std::string& p : Sent(156))
            if (!p.empty() && uint8_t(p[0]) == sub) out.push_back(p);
        return out;
    }
    // The ship requests (156) of sub-code `sub`, as the peer's decoder `mode` reads them.
    std::vector<std::string> Decoded(int sub, const std::string& mode = "decodefight 4321") const {
        std::vector<std::string> out;
        for (const std::string& p : Sent(156))
            if (!p.empty() && (sub < 0 || uint8_t(p[0]) == sub))
                out.push_back(RunPeerTool("sea_records.py", mode + " " + SeaE2eHex(p)));
        return out;
    }
};

TEST_F(SeaEndToEnd, ShipsSailToTheCoastShowTheirSpritesAndTheCaptainSteers) {
    const std::string script =
        "shipplace 5555:2:other:1000:1000:300:350 6666:1:third:1000:1000:400:150\n"
        "shipmove 4321 40 0 500 250 700 250 6\n"
        "shipmove 5555 -40 8 300 350 100 400 2\n"
        "shipmove 6666 0 40 400 150 400 500 4\n"
        "shipdurability 5555 250\n"
        "shipremove 6666\n"
        "expect 156 30000\nwait 2000\n";
    // The map is smaller than the view, so the camera stands at (-16, -12); the sprite
    // composer stands a full-size sprite 52 pixels above its foot point.
    const int camX = -16, camY = -12, lift = 52;
    // The first click at map (385, 138), the second halfway toward it (the same course),
    // both after the own ship reached the coast: the ticks count from its course's arrival
    // (186/27).
    ClientRunOptions options;
    options.input = "800 click " + std::to_string(385 - camX) + " " + std::to_string(138 - camY) + "\n" +
                    "860 click " + std::to_string(505 - camX) + " " + std::to_string(194 - camY) + "\n";
    options.extraEnv = "QCLIENT_INPUT_AFTER=code186.27";
    options.dump = "code186.27+1000";
    const ClientRun run = Sail(script, options);

    SeaE2eShip own{500, 250, 40, 0, 50, 0};     // medium ship heading right
    SeaE2eShip other{300, 350, -40, 8, -40, 0};  // small ship heading left
    SeaE2eSail(own);
    SeaE2eSail(other);

    ASSERT_TRUE(run.frame.has_value()) << run.out;
    const PngImage& f = *run.frame;
    const SeaE2eBox ownBox = SeaE2eFind(f, NoonLit(S::SpriteColour(20603)));
    EXPECT_EQ(ownBox.left, own.x - camX - S::kSpriteHalf) << run.out;
    EXPECT_EQ(ownBox.top, own.y - camY - lift - S::kSpriteHalf);
    EXPECT_EQ(ownBox.right - ownBox.left, 2 * S::kSpriteHalf);
    const SeaE2eBox damaged = SeaE2eFind(f, NoonLit(S::SpriteColour(20609)));
    EXPECT_EQ(damaged.left, other.x - camX - S::kSpriteHalf);
    EXPECT_EQ(damaged.top, other.y - camY - lift - S::kSpriteHalf);
    EXPECT_TRUE(SeaE2eFind(f, NoonLit(S::SpriteColour(20602))).Empty());  // no whole sprite left
    EXPECT_TRUE(SeaE2eFind(f, NoonLit(S::SpriteColour(20601))).Empty());  // the removed ship

    const std::vector<std::string> courses = Sent(156);
    ASSERT_EQ(courses.size(), 1u) << run.out;
    // The course is the walk's target: (385, 138) sums to an odd number, so x is 386.
    const int bearing = SeaE2eBearing(own.x, own.y, 386, 138);
    const int direction = SeaE2eDirection(own.x, own.y, 386, 138);
    const std::string expected = {16,
                                  char(bearing & 0xFF),
                                  char(bearing >> 8),
                                  char(386 & 0xFF),
                                  char(386 >> 8),
                                  char(138),
                                  0,
                                  char(direction)};
    EXPECT_EQ(courses[0], expected);
}

TEST_F(SeaEndToEnd, TheControlBarShowsAtSeaAndSendsItsCommands) {
    // The bar stands at (0, 442); the rowing button (command 6) at (619, 78) in it, 36 x 36.
    // The ticks count from the departure (186/25).
    ClientRunOptions options;
    options.input = "800 click 637 538\n820 key F3\n840 move 400 300\n";
    options.extraEnv = "QCLIENT_INPUT_AFTER=code186.25";
    options.dump = "code186.25+900";
    const ClientRun run = Sail("voyage 1\nexpect 156 30000\nwait 2000\n", options, "");

    ASSERT_TRUE(run.frame.has_value()) << run.out;
    const PngImage& f = *run.frame;
    using Bar = demo::DemoSeaBar;
    struct Spot {
        int x, y;
        uint16_t colour;
        const char* what;
    };
    for (const Spot& s : {Spot{400, 447, Bar::kBarColour, "the bar's picture"},
                          Spot{5, 599, Bar::kBarColour, "its bottom left corner"},
                          Spot{140, 523, Bar::kCommandColour, "command button 1"},
                          Spot{654, 555, Bar::kCommandColour, "command button 6, released"},
                          Spot{184, 480, Bar::kCommandColour, "command button 7"},
                          Spot{10, 520, Bar::kCoverColour, "the gun controls' cover (no gun post)"},
                          Spot{312, 531, Bar::kCoverColour, "the steering cover (no mast)"}})
        EXPECT_EQ(FramePixel(f, s.x, s.y), FrameColour(s.colour)) << s.what << " at " << s.x << "," << s.y;

    const std::vector<std::string> requests = Decoded(-1, "decode");
    ASSERT_EQ(requests.size(), 2u) << run.out;
    EXPECT_EQ(requests[0], "{\"name\": \"ShipControl42\", \"oars\": 1}");
    EXPECT_EQ(requests[1], "{\"name\": \"ShipControl41\", \"sails\": 1}");
}

// The captain's client watches the NPC ships: one whose engagement box holds the own ship
// is reported engaged (156/63, id, 1) at the first scan, within 4 s of the departure. Once
// the server makes the own ship its target (186/102), this client steers it: its course
// goes to the server (156/60).
TEST_F(SeaEndToEnd, TheCaptainReportsAnNpcShipThatHasTheOwnShipInReach) {
    // A kind-1 NPC ship of no table record: its engagement box centres on its own place.
    // The run ends 700 ticks after the server made the own ship the target (186/102).
    ClientRunOptions options;
    options.dump = "code186.102+700";
    const ClientRun run = Sail(
        "voyage 1\nnpcships 100000041:400:520:300:0\nexpect 156 30000\nnpctarget 100000041 4321\nwait 6000\n",
        options);
    const std::vector<std::string> engaged = Decoded(63), courses = Decoded(60);
    ASSERT_EQ(engaged.size(), 1u) << run.out;
    EXPECT_EQ(engaged[0], "{\"id\": 100000041, \"name\": \"NpcEngagement\", \"state\": 1}");
    ASSERT_FALSE(courses.empty()) << run.out;
    EXPECT_NE(courses[0].find("\"name\": \"NpcSail\""), std::string::npos) << courses[0];
    EXPECT_NE(courses[0].find("\"id\": 100000041"), std::string::npos) << courses[0];
}

// The captain's client fights the NPC ship it steers. The NPC ship, 310 pixels left of the
// own ship on the same row, aims its gun at it (156/62) with the elevation this test reads
// from its own copy of the range table; the server fires the shot (186/51): it flies over
// the sea on the frame and, where it lands, this client reports it (156/64) with the check
// byte of the keys file's rule and the own ship among the ships near. The server's hit on
// the own ship (186/52) adds its fire and its splinters to the ship's pixels.
TEST_F(SeaEndToEnd, TheNpcShipSteeredHereFiresAndItsShotIsShownReportedAndHits) {
    const int npcX = 190, npcY = 250, ownX = 500, ownY = 250;
    // The hit at (475, 270): the fire's first frame (a 12-pixel square 20 right of and 80
    // above the hit) lies on the own ship's sail, the splinters' (48 pixels, 11 left of and
    // 47 above it) on the left of its hull.
    const std::string script =
        "voyage 1\nnpcships 100000041:400:190:250:0\n"
        "expect 156.63 30000\nnpctarget 100000041 4321\nexpect 156.62 30000\n"
        "shipfire 100000041 1 7 500 250 20 1 1\nexpect 156.64 30000\n"
        "shothit 9 475 270 4321 3 0\nwait 3000\n";
    ClientRunOptions options;
    options.extraEnv = "QCLIENT_RANDOM_SEED=78";
    options.stepAnchor = "code186.51";
    options.stepDumps = {5, 10};
    options.dump = "code186.52+1";
    const ClientRun run = Sail(script, options);
    const std::vector<std::string> aims = Decoded(62), landings = Decoded(64);

    // The aim: the first elevation whose range band holds the distance, on the row of the
    // NPC ship's direction to the target (6: to the right); the gun's spread then keeps it,
    // or moves it 10 down or up (within 15-85).
    static constexpr int kRangeRight[31] = {304, 307, 309, 311, 310, 316, 313, 319, 316, 322, 319,
                                            323, 322, 326, 323, 430, 427, 429, 426, 427, 527, 519,
                                            521, 521, 515, 582, 581, 573, 570, 569, 618};
    ASSERT_EQ(SeaE2eDirection(npcX, npcY, ownX, ownY), 6);
    const long distance = std::lround(std::hypot(ownX - npcX, ownY - npcY));
    int elevation = -1;
    for (int e = 15; e <= 44 && elevation < 0; ++e)
        if (kRangeRight[e - 15] <= distance && distance < kRangeRight[e - 14]) elevation = e;
    ASSERT_EQ(elevation, 17);
    ASSERT_FALSE(aims.empty()) << run.out;
    bool spreadKept = false;
    for (int e : {elevation, std::max(elevation - 10, 15), elevation + 10})
        spreadKept = spreadKept || aims[0] == "{\"elevation\": " + std::to_string(e) +
                                                  ", \"id\": 100000041, \"name\": \"NpcShot\", \"x\": 500, \"y\": 250}";
    EXPECT_TRUE(spreadKept) << aims[0];

    // The shot in flight: one ball of the demo's size, rising off the NPC ship's row and
    // moving toward the own ship between the two frames.
    const int camX = -16, camY = -12, lift = 52;
    ASSERT_EQ(run.steps.count(5), 1u) << run.out;
    ASSERT_EQ(run.steps.count(10), 1u) << run.out;
    const SeaE2eBox early = SeaE2eFind(run.steps.at(5), demo::DemoSeaBar::kShotColour);
    const SeaE2eBox later = SeaE2eFind(run.steps.at(10), demo::DemoSeaBar::kShotColour);
    for (const SeaE2eBox& b : {early, later}) {
        EXPECT_EQ(b.right - b.left, demo::DemoSeaBar::kShotSize);
        EXPECT_EQ(b.bottom - b.top, demo::DemoSeaBar::kShotSize);
        EXPECT_GT(b.left, npcX - camX);
        EXPECT_LT(b.right, ownX - camX);
        EXPECT_LT(b.bottom, npcY - camY);
    }
    EXPECT_GT(later.left, early.left);

    // The landing: reported once, the check byte right (the decoder checks it against the
    // keys file), where the shot came down: on its row, past where it was last seen.
    ASSERT_EQ(landings.size(), 1u) << run.out;
    const std::string& land = landings[0];
    EXPECT_NE(land.find("\"name\": \"NpcShotLanded\""), std::string::npos) << land;
    EXPECT_NE(land.find("\"id\": 7,"), std::string::npos) << land;
    EXPECT_NE(land.find("\"ids\": [4321]"), std::string::npos) << land;
    const auto field = [&land](const std::string& name) {
        const size_t at = land.find("\"" + name + "\": ");
        return at == std::string::npos ? -1 : std::atoi(land.c_str() + at + name.size() + 4);
    };
    EXPECT_GT(field("x"), later.right + camX) << land;
    EXPECT_LE(field("x"), ownX) << land;
    EXPECT_LE(std::abs(field("y") - npcY), 20) << land;

    // The hit: the fire's first frame adds its orange to the sail, the splinters' their
    // brown to the hull (the effects add to what is under them, each channel capped, over
    // the lit scene).
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    const auto add = [](uint16_t a, uint16_t b) {
        const int r = std::min(31, (a >> 11) + (b >> 11)), g = std::min(63, ((a >> 5) & 63) + ((b >> 5) & 63)),
                  bl = std::min(31, (a & 31) + (b & 31));
        return static_cast<uint16_t>(r << 11 | g << 5 | bl);
    };
    const int left = ownX - camX - S::kSpriteHalf, top = ownY - camY - lift - S::kSpriteHalf;
    EXPECT_EQ(FramePixel(*run.frame, left + 15, top + 12), FrameColour(add(NoonLit(S::kSailColour), S::kFireColour)))
        << "fire on the sail";
    EXPECT_EQ(FramePixel(*run.frame, left + 7, top + 28),
              FrameColour(add(NoonLit(S::SpriteColour(20603)), S::kSplinterColour)))
        << "splinters on the hull";
    // Outside both squares the ship keeps its own colour.
    EXPECT_EQ(FramePixel(*run.frame, left + 30, top + 28), FrameColour(NoonLit(S::SpriteColour(20603))));
}

// A click on the own ship takes the captain onto its deck: the deck map of a medium ship
// (9902) takes the sea's place, its planks around the avatar where the sea showed water.
TEST_F(SeaEndToEnd, AClickOnTheOwnShipShowsItsDeck) {
    ClientRunOptions options;
    // The own ship stands at map (500, 250); the camera at (-16, -12). The ticks count from
    // the departure (186/25).
    options.input = "800 click 516 262\n";
    options.extraEnv = "QCLIENT_INPUT_AFTER=code186.25";
    options.dump = "code186.25+900";
    const ClientRun run = Sail("voyage 1\nwait 4000\n", options);
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    // Below the avatar, off the plank seams: the deck's planks (a JPEG, so near their
    // colour).
    for (const auto& [x, y] : {std::pair{400, 350}, std::pair{450, 200}, std::pair{520, 380}}) {
        const FrameRgb p = FramePixel(*run.frame, x, y);
        EXPECT_NEAR(p.r, 176, 30) << x << "," << y;
        EXPECT_NEAR(p.g, 130, 30) << x << "," << y;
        EXPECT_NEAR(p.b, 78, 30) << x << "," << y;
    }
}

// The captain fits out the ship in port before it sails. 186/33 on a scene map (scene
// mode 1, the demo's map 0) opens the supply window: plus on food and OK order exactly 100 food (156/21) and open the invitation; its
// pick link and a click on Ann invite her (156/13). Her acceptance and boarding (186/16,
// 18) list her; OK opens the crew allotment, where she is given the first gun room; OK
// sends one assignment (156/15, the captain taking the free mast) and asks
// "确定要出海吗？", whose OK sets sail (156/18 1). The server's posts (186/20) and the
// departure (186/25) show the bar, and resting on its gun icon past 400 ms opens the
// pop-up with Ann at her gun.
TEST_F(SeaEndToEnd, TheCaptainSuppliesInvitesAnnGivesHerAGunAndSails) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 400 --y 300 --clock 48 --value Money=100000");
    ASSERT_FALSE(entry.empty());
    // Mast 11, gun 20 and three granaries (40 food each: room for 120).
    const std::string layout = "040b50" "07145a" "081f32" "091f32" "0a1f32";
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nplayers 20:Ann:2\nappears 0 20:600:400:Ann:2\nwait 100\n"
                               "send 186 " + RunPeerTool("sea_records.py", "setsail 4321 3 demo") + layout +
                               "\nsend 186 21010000023200\n"  // 33: food 0, sailors 50
                               "expect 156.13 30000\nsend 186 101400000001\nsend 186 1214000000\n"
                               "expect 156.18 30000\nsend 186 1401140000000a" "e110000001\nsend 186 1901\nwait 3000\n";
    // The supply window at (200, 25): food's plus (244, 79), OK (115, 387). The invitation
    // at (380, 114): the pick link (25, 55). Ann stands at (600, 400), the camera at (0, 0).
    // The invitation's OK (65, 270); the allotment at (230, 25): slot 2's plus
    // (264, 100), its pop-up's second line, OK (80, 387); the question's OK. The bar's gun
    // icon at (270, 482).
    ClientRunOptions options;
    options.input = "after code186.33\ng10 click 451 111\ng20 click 347 426\ng30 click 420 177\ng40 click 600 370\n"
                    "after code186.18\ng10 click 469 394\ng20 click 502 135\ng30 click 440 195\ng40 click 342 426\n"
                    "g55 click 352 297\n"
                    "after code186.25\ng2 move 270 482\n";
    options.dump = "code186.25+30";
    const ClientRun run = Run(script, options);

    EXPECT_EQ(ShipRequests(21), (std::vector<std::string>{std::string("\x15\x01\x64\x00", 4)})) << run.out;
    EXPECT_EQ(ShipRequests(13), (std::vector<std::string>{std::string("\x0d\x14\x00\x00\x00", 5)})) << run.out;
    const std::vector<std::string> posts = Decoded(15, "decode");
    EXPECT_EQ(posts, (std::vector<std::string>{"{\"name\": \"ShipCrewAssign\", \"posts\": [[20, 10], [4321, 1]]}"}))
        << run.out;
    EXPECT_EQ(ShipRequests(18), (std::vector<std::string>{std::string("\x12\x01", 2)})) << run.out;

    // The bar shows, and its gun pop-up names Ann beside the gun's part.
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    EXPECT_EQ(FramePixel(*run.frame, 5, 599), FrameColour(demo::DemoSeaBar::kBarColour));  // below the pop-up
    const bool annShown = FindShownText(*run.frame, "重炮:Ann", 0xFFFF, 181, 340, 616, 470).has_value() ||
                          FindShownText(*run.frame, "重炮:Ann", 0, 181, 340, 616, 470).has_value();
    EXPECT_TRUE(annShown) << run.out;
}

// The sea headquarters' layout: 194/2 brings the kits and 194/3 value 1 opens the editor
// on map 9857 (scene mode 12, its camera at (6900, 3700)) with the building window in add
// mode. The big mine chosen from the window's list and pressed onto the water at screen
// (200, 300) is placed there; OK sends exactly one 166/1 with it (kind 50 at the pressed
// map point, durability 100) and the five kit records, the mine's kit one less. Opened
// again, a battery on the water is refused.
TEST_F(SeaEndToEnd, TheGuildLaysAMineOnItsHeadquartersWaterAndSendsTheLayout) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9801 --x 500 --y 250 --clock 48");
    ASSERT_FALSE(entry.empty());
    // The kit records of 49053-49057 (fort, battery, gate, big mine, small mine): id16, 0,
    // 200, count16.
    const auto kits = [](const std::array<int, 5>& counts) {
        std::string out;
        for (int k = 0; k < 5; ++k)
            out += std::string{char((49053 + k) & 0xFF), char((49053 + k) >> 8), 0, 0, char(200), char(counts[k]), 0};
        return out;
    };
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend 194 02" + SeaE2eHex(kits({1, 2, 0, 3, 4})) +
                               "\nsend 194 0301\nexpect 166.1 30000\nsend 194 0564000000\nsend 194 0301\n";
    // The window at (520, 85): the big mine's line (575, 215), the battery's (570, 165);
    // OK (556, 395).
    ClientRunOptions options;
    options.input = "after code194.3\ng10 click 575 215\ng20 click 200 300\ng30 click 556 395\n"
                    "after code194.5\ng10 click 570 165\ng20 click 300 200\n";
    options.anchoredSteps = {{"code194.3", 5}};
    options.dump = "code194.5+30";
    const ClientRun run = Run(script, options);

    // The mine at (7100, 4000) with durability 100; one big mine kit less.
    const std::string want = std::string("\x01\x01\x00\x32\xbc\x1b\xa0\x0f\x64\x00\x00\x00", 12) + kits({1, 2, 0, 2, 4});
    EXPECT_EQ(Sent(166), (std::vector<std::string>{want})) << run.out;
    ASSERT_EQ(run.steps.count(5), 1u) << run.out;
    const PngImage& editing = run.steps.at(5);
    EXPECT_EQ(FramePixel(editing, 777, 431), FrameColour(demo::DemoSeaBar::kCoverColour));  // the window
    const bool adding = FindShownText(editing, "新增模式", 0xFFFF, 520, 85, 780, 435).has_value();
    EXPECT_TRUE(adding) << run.out;
    // Opened again, a battery pressed onto the water is refused: nothing is placed, so the
    // window (hidden while the facility is being placed) does not come back.
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    EXPECT_NE(FramePixel(*run.frame, 777, 431), FrameColour(demo::DemoSeaBar::kCoverColour)) << run.out;
}

// The shipyard. The new ship is accepted (186/1 result 1) and its building screen opens
// (186/4: site 3, type 3, "Dragon"): scene mode 5 with the building panel, which shows the
// ship's name. 186/5 puts Ann to work in builder slot 2 and 186/6 stocks a heavy gun (page
// 1 of the stock bar). A click on the empty slot 1 opens the part order; the main mast and
// "build it myself" send one 156/2 with the own id and salary 0. The answer, 186/7, sets
// the player to build the main mast in slot 1: its 120-second bar runs, and at its end
// (stepped time) the client sends exactly one 156/4. 186/9 finishes the mast: it joins
// the stock bar in its own page (bar slot 2); dragged onto the mast place 1, it asks for
// one 156/6, and 186/11 shows it there. The end button sends 156/7; 186/13 result 1 ends
// the building and the map shows again (the note of the finished ship is the building
// state's unit tests').
TEST_F(SeaEndToEnd, TheCaptainBuildsAMastAtTheShipyardPlacesItAndEnds) {
    UseCodedFont();
    // The player carries the main mast's two iron ores and has life skill 1 at level 3
    // (188/54).
    const std::string entry =
        RunPeerTool("ground_records.py", "entry --map 9801 --x 500 --y 250 --clock 48 --items iron-ore,iron-ore");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nplayers 20:Ann:2\nsend 188 3600030000000064" "00\nwait 100\nsend 186 0101\n"
                               "send 186 04030306" + SeaE2eHex("Dragon") +
                               "\nsend 186 0502140000000c\nsend 186 06145a\nexpect 156.2 30000\nsend 186 07e11000000"
                               "10b\nexpect 156.4 300000\nsend 186 09e110000001" "50\n"
                               "expect 156.6 30000\nsend 186 0b010b50\nexpect 156.7 30000\nsend 186 0d01\n";
    // The empty builder slot 1 at (730, 77); in the part order window at (200, 25) the main
    // mast's line (255, 105) and "build it myself" (425, 412). The stock bar's slot 2 at
    // (160, 529), the mast place at (143, 96), the end button at (3, 488); the slots and
    // places 60 x 60.
    ClientRunOptions options;
    options.input = "after code186.6\ng10 click 742 107\ng20 click 265 112\ng30 click 457 426\n"
                    "after code186.9\ng10 press 185 555\ng14 release 170 125\nafter code186.11\ng10 click 30 500\n";
    options.anchoredSteps = {{"code186.4", 5}, {"code186.9", 6}, {"code186.11", 7}};
    options.dump = "code186.13+5";
    const ClientRun run = Run(script, options);

    // Built by the player himself: his id, site 3, the main mast, no salary.
    EXPECT_EQ(ShipRequests(2), (std::vector<std::string>{std::string("\x02\xe1\x10\x00\x00\x03\x0b\x00\x00\x00\x00", 11)}))
        << run.out;
    EXPECT_EQ(ShipRequests(4), (std::vector<std::string>{std::string("\x04\x03\x01", 3)})) << run.out;
    EXPECT_EQ(ShipRequests(6), (std::vector<std::string>{std::string("\x06\x03\x01\x0b\x50", 5)})) << run.out;
    EXPECT_EQ(ShipRequests(7), (std::vector<std::string>{std::string("\x07\x03", 2)})) << run.out;
    ASSERT_EQ(run.steps.count(5), 1u) << run.out;
    ASSERT_EQ(run.steps.count(6), 1u) << run.out;
    ASSERT_EQ(run.steps.count(7), 1u) << run.out;
    // The name plate at the top: "Dragon" centred over 138 pixels from x 75.
    EXPECT_TRUE(TextShownAt(run.steps.at(5), 120, 19, "Dragon", 0xFFE0)) << run.out;
    // The gun in bar slot 1, the finished mast in slot 2 (each the 52 x 52 cell 5 pixels in).
    EXPECT_EQ(FramePixel(run.steps.at(6), 77 + 30, 529 + 30), FrameColour(demo::DemoShipyard::kGunColour));
    EXPECT_EQ(FramePixel(run.steps.at(6), 160 + 30, 529 + 30), FrameColour(demo::DemoShipyard::kMastColour));
    EXPECT_EQ(FramePixel(run.steps.at(7), 143 + 30, 96 + 30), FrameColour(demo::DemoShipyard::kMastColour));
    EXPECT_NE(FramePixel(run.steps.at(7), 160 + 30, 529 + 30), FrameColour(demo::DemoShipyard::kMastColour));
    // Back on the map: neither the placed mast nor the stocked gun is drawn any more.
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    EXPECT_NE(FramePixel(*run.frame, 143 + 30, 96 + 30), FrameColour(demo::DemoShipyard::kMastColour));
    EXPECT_NE(FramePixel(*run.frame, 77 + 30, 529 + 30), FrameColour(demo::DemoShipyard::kGunColour));
}

}  // namespace
}  // namespace qc::test
