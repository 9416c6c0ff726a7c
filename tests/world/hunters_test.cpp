// The server's hunter messages (161, 162) on the wandering-actor table: each state kind,
// the own character's release time, numbers the table does not hold, and cut records.
#include "world/hunters.h"

#include <gtest/gtest.h>

#include "base/globals.h"
#include "support/bytes.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

constexpr int32_t kHunterOwnId = 4321;
constexpr int32_t kHunterOther = 77;

class HunterTest : public WorldTest {
protected:
    HunterTest() {
        RegisterHunterHandlers(context.Messages());
        role.SetCharacterId(kHunterOwnId);
        MakeOwn(kHunterOwnId, 1, 500, 500);
        MakeMan(kHunterOther, 1, 700, 500);
        HunterManager().Clear();
        for (uint16_t number : {3, 9}) {
            auto h = std::make_unique<Tqo_Hunter>();
            h->Number = number;
            h->X = h->HomeX = 100 * number;
            h->Y = h->HomeY = 50;
            HunterManager().AddHunter(std::move(h));
        }
    }
    ~HunterTest() override { HunterManager().Clear(); }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    Tqo_Hunter& Actor(uint16_t number) { return *HunterManager().GetHunter(HunterManager().IndexOfNumber(number)); }

    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
};

ByteString StateRecord(uint16_t number, uint8_t kind, int32_t id) { return U16(number) + B(kind) + I32(id); }

TEST_F(HunterTest, EachStateKindOfTheServer) {
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t id;
        uint8_t state;
        uint16_t frameTime;
        bool shown;
        int32_t followed;
    };
    const Case cases[] = {
        {"0 stops and hides", 0, 0, Tqo_Hunter::kStopped, 120, false, 0},
        {"1 chases a character in view", 1, kHunterOther, Tqo_Hunter::kChasing, 90, true, kHunterOther},
        {"2 bets", 2, 0, Tqo_Hunter::kBetting, 120, true, 0},
        {"3 rests", 3, 0, Tqo_Hunter::kResting, 120, true, 0},
        {"4 goes home", 4, 0, Tqo_Hunter::kResting, 120, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tqo_Hunter& h = Actor(9);
        h.State = Tqo_Hunter::kWandering;
        h.X = 990;  // away from home
        h.Shown = true;
        h.FollowedId = 0;
        Send(161, StateRecord(9, c.kind, c.id));
        EXPECT_EQ(h.State, c.state);
        EXPECT_EQ(h.FrameTime, c.frameTime);
        EXPECT_EQ(h.Shown, c.shown);
        EXPECT_EQ(h.FollowedId, c.followed);
        EXPECT_EQ(h.X, c.kind == 4 ? 900 : 990);
        EXPECT_EQ(h.TargetX, h.X);  // the walk starts again where the actor stands
        EXPECT_EQ(h.StateClock, now);
        EXPECT_EQ(Actor(3).State, Tqo_Hunter::kResting);  // the other actor is untouched
    }
}

TEST_F(HunterTest, ACharacterOutOfViewIsNotChasedAndUnknownNumbersAreIgnored) {
    Tqo_Hunter& h = Actor(3);
    h.State = Tqo_Hunter::kWandering;
    // Record 1: an id nobody in view has; record 2: a number the table does not hold;
    // trailing bytes of a cut third record are ignored.
    Send(161, StateRecord(3, 1, 999) + StateRecord(5, 2, 0) + B({3, 0, 2}));
    EXPECT_EQ(h.State, Tqo_Hunter::kWandering);
    EXPECT_EQ(h.FollowedId, 0);
    EXPECT_EQ(Actor(9).State, Tqo_Hunter::kResting);
}

TEST_F(HunterTest, TheFlagSetsTheActorsOnTheOwnCharacterAndLettingGoStampsTheRelease) {
    At(600000);
    Send(162, U16(3) + U16(9) + B(7));
    for (uint16_t n : {3, 9}) {
        EXPECT_EQ(Actor(n).State, Tqo_Hunter::kChasing);
        EXPECT_EQ(Actor(n).FollowedId, kHunterOwnId);
        EXPECT_EQ(Actor(n).ReleaseClock, 600000u);
    }
    At(700000);
    Send(161, StateRecord(3, 3, 0));
    EXPECT_EQ(Actor(3).ReleaseClock, 700000u);  // it let go of the own character
    // Chasing another character and letting go of it keeps the time of the own release.
    Send(161, StateRecord(9, 1, kHunterOther) + StateRecord(9, 3, 0));
    EXPECT_EQ(Actor(9).ReleaseClock, 600000u);
    EXPECT_EQ(Actor(9).FollowedId, 0);
}

}  // namespace
}  // namespace qc::test
