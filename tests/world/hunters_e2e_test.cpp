// The real program, headless on the demo data against the scripted test server: the own
// avatar stands near the demo tile map's wandering actor; after the release spacing the
// actor notices it and tells the server once (130 with its number); the server sets it on
// the avatar (161 kind 1) and it closes in dump by dump until, within 60 pixels, its
// greeting opens; unanswered, it gives up (131) and the server hides it (161 kind 0). Then
// the congratulation of a wedding (174/6) shows its note and starts the firework show.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "demo_scene.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class HunterEndToEnd : public DemoClientTest {};

constexpr int kActorAvatarX = 240, kActorAvatarY = 300;
constexpr std::array<uint16_t, 10> kActorShowColours = {0xF800, 0x07E0, 0x041F, 0xFFE0, 0xF81F,
                                                   0x7800, 0x03E0, 0x020F, 0x7BE0, 0x780F};

// The actor's feet in a frame: the middle of the lowest row of its colour; none when it is
// not drawn.
std::optional<std::pair<int, int>> ActorFeet(const PngImage& f) {
    int lowest = -1, left = 0, right = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 800; ++x) {
            if (Rgb565At(f, x, y) != EntryNightLit(demo::kDemoActor.colour)) continue;
            if (y > lowest) {
                lowest = y;
                left = right = x;
            } else if (y == lowest) {
                right = x;
            }
        }
    if (lowest < 0) return std::nullopt;
    return std::pair{(left + right) / 2, lowest};
}

int ActorShowFireCount(const PngImage& f) {
    int n = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 800; ++x)
            for (uint16_t c : kActorShowColours) n += Rgb565At(f, x, y) == c;
    return n;
}

TEST_F(HunterEndToEnd, TheActorNoticesChasesGreetsAndHidesAndAWeddingStartsTheShow) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x " + std::to_string(kActorAvatarX) +
                                                                  " --y " + std::to_string(kActorAvatarY));
    ASSERT_FALSE(entry.empty());
    const std::string number = std::to_string(demo::kDemoActorNumber);
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nexpect 130 60000\nactorstate " + number +
                               " 1 4321\nexpect 131 60000\nactorstate " + number +
                               " 0 0\nplayers 20:Ann:2 21:Bo:3\nwedding 20 21\nwait 30000\n";
    // The steps count from the entry (code 30) and the last frame is taken after the wedding
    // arrived: on a busy machine the server's answers come later in ticks.
    std::vector<int> ticks;
    for (int t = 0; t <= 2400; t += 20) ticks.push_back(t);
    const PngImage last = RunDemo(script, "", "code174+120", 4000, "QCLIENT_EXIT_AFTER_DUMP=1", ticks, "code30");
    ASSERT_EQ(last.width, 800u) << out_;

    // Exactly one approach with the actor's number, and a give-up after the greeting.
    EXPECT_EQ(Sent(130), std::vector<std::string>{std::string(2, '\0')});
    ASSERT_FALSE(Sent(131).empty()) << out_;
    EXPECT_EQ(Sent(131)[0], std::string(2, '\0'));

    // The actor's distance to the avatar, dump by dump, while it is drawn.
    std::vector<std::pair<int, double>> distance;  // (tick, pixels)
    for (const auto& [t, frame] : steps_)
        if (const auto feet = ActorFeet(frame))
            distance.emplace_back(t, std::hypot(feet->first - kActorAvatarX, feet->second - kActorAvatarY));
    ASSERT_FALSE(distance.empty()) << "the actor is drawn on the map";
    EXPECT_GT(distance.front().second, 250) << "it starts around its home";
    // The chase: from the last dump far from the avatar to the last one in which the actor
    // is drawn (once it reaches the avatar the greeting's screen takes over, then the server
    // hides it) the actor comes closer every dump; that last dump is within one dump's walk
    // of the 60-pixel reach. When it is taken within that walk depends on how late the
    // server's answers came, so no tighter distance is asked.
    const std::size_t near = distance.size() - 1;
    std::string trace;
    for (const auto& [t, d] : distance) trace += " " + std::to_string(t) + ":" + std::to_string(static_cast<int>(d));
    ASSERT_LT(distance[near].second, 130) << "the actor reaches the avatar;" << trace;
    std::size_t far = near;
    while (far > 0 && distance[far - 1].second < 250) --far;
    ASSERT_GT(far, 0u);
    --far;
    ASSERT_GE(near - far, 2u) << "the chase takes several dumps";
    for (std::size_t i = far + 1; i <= near; ++i)
        EXPECT_LT(distance[i].second, distance[i - 1].second) << "tick " << distance[i].first;

    // The greeting's box covers the middle of the screen once the actor has arrived.
    const int arrived = distance[near].first;
    const PngImage& before = steps_.at(distance[far].first);
    ASSERT_TRUE(steps_.contains(arrived + 40)) << "the run ended before the greeting";
    const PngImage& greeting = steps_.at(arrived + 40);
    int changed = 0;
    for (int y = 250; y < 350; y += 4)
        for (int x = 330; x < 480; x += 4) changed += Rgb565At(before, x, y) != Rgb565At(greeting, x, y);
    EXPECT_GT(changed, 100) << out_;

    // Hidden by the server: no longer drawn.
    EXPECT_FALSE(ActorFeet(last).has_value());

    // The wedding: its note on the notice line and the show's bursts.
    bool noted = false;
    int fire = 0;
    const int quiet = ActorShowFireCount(steps_.at(arrived));
    for (const auto& [t, f] : steps_) {
        if (t <= arrived) continue;
        noted = noted || FindShownText(f, "恭喜Ann与Bo结婚", 0xFFFF, 20, 74, 400, 74).has_value();
        fire = std::max(fire, ActorShowFireCount(f));
    }
    EXPECT_TRUE(noted) << out_;
    EXPECT_GT(fire, quiet + 40) << "the show bursts";
}

}  // namespace
}  // namespace qc::test
