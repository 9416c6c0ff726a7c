// The wandering actors: the server's hunter messages (161, 162) with each state kind, the
// own character's release time, numbers the table does not hold and cut records; the
// double-hour window; the approach and its notice (130); the chase with its arrival, its
// give-up (131, repeated) and its end when the quarry leaves the view; the path search
// round a wall; the game clock sending every actor home.
#include "world/hunters.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/globals.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "world/qo_man.h"
#include "world/qo_playermanager.h"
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
        EXPECT_EQ(h.StartX, h.X);  // the walk starts again where the actor stands
        // A chase plans its first leg toward the quarry; the others stand.
        if (c.kind == 1) EXPECT_LT(h.TargetX, h.X);
        else EXPECT_EQ(h.TargetX, h.X);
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


// The scene's answers: which map objects may be triggered and which actors ran events.
struct FakeHunterScene final : HunterSceneLink {
    bool triggerable = true;
    std::vector<uint16_t> ran;
    bool CanTrigger(int32_t) override { return triggerable; }
    void RunHunterEvents(const Tqo_Hunter& h) override { ran.push_back(h.Number); }
    bool IsSeaCell(int32_t, int32_t) override { return false; }
};

class HunterRunTest : public HunterTest {
protected:
    HunterRunTest() {
        HunterManager().SetSceneLink(&link);
        players->AddPlayer(kHunterOwnId);
    }
    ~HunterRunTest() override { HunterManager().SetSceneLink(nullptr); }
    Tqo_Man& Own() { return *men->OwnAvatar(); }
    // The notices sent so far (code and actor number), emptied.
    std::vector<ByteString> Notices() { return capture.Drain(); }
    static ByteString Notice(uint8_t code, uint16_t number) { return B(code) + U16(number); }
    // Steps the actors frame by frame (20 ms) up to `until`.
    void RunTo(uint32_t until) {
        while (now < until) {
            At(now + 20);
            HunterManager().UpdateAll(now);
        }
    }

    FakeHunterScene link;
    SentCapture capture;
};

TEST_F(HunterRunTest, TheDoubleHourWindow) {
    struct Case {
        uint8_t from, to, hour;
        bool shown;
    };
    const Case cases[] = {
        {5, 5, 5, true},   {5, 5, 4, false},  {5, 5, 6, false},  // one hour only
        {255, 3, 7, true},                                       // no window
        {10, 2, 11, true}, {10, 2, 1, true},  {10, 2, 5, false},  // wrapping past midnight
        {3, 6, 3, true},   {3, 6, 6, true},   {3, 6, 2, false},  {3, 6, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << "-" << int(c.to) << " at " << int(c.hour));
        scene.calendar.doubleHour = c.hour;
        Tqo_Hunter& h = Actor(3);
        h.ShowFromHour = c.from;
        h.ShowToHour = c.to;
        h.RefreshShown();
        EXPECT_EQ(h.Shown, c.shown);
    }
}

TEST_F(HunterRunTest, AnApproachTellsTheServerOnceButNotForAMerchantFigure) {
    // Actor 3 is at (300, 50), the own avatar 100 right and 250 below it: near enough.
    Tqo_Hunter& h = Actor(3);
    Own().PlaceAt(400, 300, 4);
    h.ReleaseClock = now - 10000;
    h.ApproachClock = 0;
    h.TryApproach(now);
    EXPECT_EQ(h.State, Tqo_Hunter::kApproached);
    EXPECT_EQ(Notices(), std::vector<ByteString>{Notice(130, 3)});
    // Within 2 s of the last test nothing more; after 4 s unanswered the actor rests again.
    RunTo(now + 4100);
    EXPECT_EQ(h.State, Tqo_Hunter::kResting);
    EXPECT_TRUE(Notices().empty());

    // Released less than 10 s ago: no approach.
    h.ReleaseClock = now - 9000;
    h.ApproachClock = 0;
    h.TryApproach(now);
    EXPECT_EQ(h.State, Tqo_Hunter::kResting);
    // The merchant figure: the actor still stops but the server hears nothing.
    Own().SetFigure(12);
    ASSERT_EQ(Own().GetFigure(), 12);
    h.ReleaseClock = now - 10000;
    h.TryApproach(now);
    EXPECT_EQ(h.State, Tqo_Hunter::kApproached);
    EXPECT_TRUE(Notices().empty());
    // An object that may not be triggered, or an avatar beyond the leash, stops nothing.
    for (bool far : {false, true}) {
        h.State = Tqo_Hunter::kResting;
        h.ApproachClock = 0;
        link.triggerable = far;
        Own().PlaceAt(far ? 300 + 500 : 500, 500, 4);
        h.TryApproach(now);
        EXPECT_EQ(h.State, Tqo_Hunter::kResting) << far;
    }
}

// Aboard a ship of kind 7 the actors leave the own character alone; aboard any other kind
// they approach it as on land.
TEST_F(HunterRunTest, AnActorLeavesACharacterAboardAShipOfKindSevenAlone) {
    struct AboardSea final : SeaService {
        int32_t kind = 0;
        int32_t OwnShipKind() override { return kind; }
    } sea;
    context.sea.Set(&sea);
    Tqo_Hunter& h = Actor(3);
    Own().PlaceAt(400, 300, 4);
    Own().ShipId = kHunterOwnId;
    for (const int32_t kind : {7, 3}) {
        sea.kind = kind;
        h.State = Tqo_Hunter::kResting;
        h.ReleaseClock = now - 10000;
        h.ApproachClock = 0;
        h.TryApproach(now);
        EXPECT_EQ(h.State, kind == 7 ? Tqo_Hunter::kResting : Tqo_Hunter::kApproached) << kind;
    }
    Own().ShipId = 0;
    context.sea.Set(nullptr);
}

TEST_F(HunterRunTest, AChaseClosesInAndRunsTheEventsAndTheOtherChaserGivesUp) {
    // Both chase the own avatar at (500, 500); actor 9 starts next to it.
    Tqo_Hunter& far = Actor(3);
    Tqo_Hunter& near = Actor(9);
    near.X = near.HomeX = 480;
    near.Y = near.HomeY = 470;
    Send(162, U16(3) + U16(9));
    ASSERT_EQ(far.State, Tqo_Hunter::kChasing);
    const int32_t before = std::abs(far.X - 500) + std::abs(far.Y - 500);
    RunTo(now + 20);
    // Actor 9 arrived: its events run, and actor 3 is sent home and gives up.
    EXPECT_EQ(link.ran, std::vector<uint16_t>{9});
    EXPECT_EQ(near.State, Tqo_Hunter::kEventRuns);
    EXPECT_EQ(HunterManager().ActiveHunter, 9);
    EXPECT_EQ(far.State, Tqo_Hunter::kGaveUp);
    EXPECT_EQ(far.X, far.HomeX);
    EXPECT_EQ(Notices(), std::vector<ByteString>{Notice(131, 3)});
    // Without it, a chaser walks toward its quarry frame by frame.
    Send(162, U16(3));
    RunTo(now + 1000);
    EXPECT_LT(std::abs(far.X - 500) + std::abs(far.Y - 500), before - 100);
}

TEST_F(HunterRunTest, AChaseThatLosesItsQuarryGivesUpEvery4Seconds) {
    Tqo_Hunter& h = Actor(3);
    HunterManager().GetHunter(HunterManager().IndexOfNumber(9))->Shown = false;
    Send(162, U16(3));
    Own().PlaceAt(300 + 900, 50, 4);  // more than 800 away
    RunTo(now + 20);
    EXPECT_EQ(h.State, Tqo_Hunter::kGaveUp);
    EXPECT_EQ(Notices(), std::vector<ByteString>{Notice(131, 3)});
    RunTo(now + 4000);
    EXPECT_TRUE(Notices().empty());
    RunTo(now + 40);
    EXPECT_EQ(Notices(), std::vector<ByteString>{Notice(131, 3)});
    // An arrival whose object may not be triggered gives up as well.
    link.triggerable = false;
    Own().PlaceAt(h.X + 10, h.Y, 4);
    Send(162, U16(3));
    RunTo(now + 20);
    EXPECT_EQ(h.State, Tqo_Hunter::kGaveUp);
    EXPECT_TRUE(link.ran.empty());
}

TEST_F(HunterRunTest, AChasedCharacterLeavingTheViewSendsTheActorHome) {
    Tqo_Hunter& h = Actor(3);
    Send(161, StateRecord(3, 1, kHunterOther));
    RunTo(now + 200);
    ASSERT_NE(h.X, h.HomeX);
    men->RemoveMan(kHunterOther);
    RunTo(now + 20);
    EXPECT_EQ(h.State, Tqo_Hunter::kResting);
    EXPECT_EQ(h.FollowedId, 0);
    EXPECT_EQ(h.X, h.HomeX);
    EXPECT_TRUE(Notices().empty()) << "another character's chase ends without a notice";
}

TEST_F(HunterRunTest, TheChasePathGoesRoundAWall) {
    // A wall of 16-pixel cells at column 25, rows 0-30, between the actor and the avatar.
    for (int row = 0; row <= 30; ++row) scene.blocked.insert({25, row});
    int32_t x = 0, y = 0;
    ASSERT_TRUE(HunterManager().FindPathTile(300, 200, 500, 200, false, x, y));
    // The first leg heads down toward the wall's end and never crosses the wall.
    EXPECT_GT(y / 16, 12);
    EXPECT_TRUE(x / 16 < 25 || y / 16 > 30) << x << "," << y;
    // Too far apart for the window, or no way through: the leg stays.
    x = y = -1;
    EXPECT_FALSE(HunterManager().FindPathTile(0, 200, 16 * 60, 200, false, x, y));
    for (int row = 0; row < 80; ++row) scene.blocked.insert({25, row});
    EXPECT_FALSE(HunterManager().FindPathTile(300, 200, 500, 200, false, x, y));
    EXPECT_EQ(x, -1);
}

TEST_F(HunterRunTest, TheGameClockSendsEveryActorHomeButABetterStays) {
    Tqo_Hunter& h = Actor(3);
    Tqo_Hunter& better = Actor(9);
    h.X = 999;
    h.State = Tqo_Hunter::kWandering;
    Send(161, StateRecord(9, 2, 0));
    better.X = 123;
    HunterManager().ResetAll(now);
    EXPECT_EQ(h.X, h.HomeX);
    EXPECT_EQ(h.State, Tqo_Hunter::kResting);
    EXPECT_EQ(h.ReleaseClock, now);
    EXPECT_EQ(better.State, Tqo_Hunter::kBetting);
    EXPECT_EQ(better.X, 123);
}

}  // namespace
}  // namespace qc::test
