// The shark race through the client's own wiring: 172/28 starts kind 59 on the scene and
// closes the room and the list without a word; positions, give-ups, bites and the result
// move it on; the host ends it 7 s after the result.
#include <cstring>

#include "engine/picture/plain_pic.h"
#include "games/sharks/lix_shark_race.h"
#include "games/sharks/shark_fixture.h"

namespace qc::test {
namespace {

constexpr int32_t kSharkCid = 300, kSharkDee = 400;

ByteString SharkSpeed(double v) {
    ByteString b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}
ByteString Racer(uint8_t lane, int32_t id, uint8_t colour, double speed) {
    return B(lane) + I32(id) + B(colour) + SharkSpeed(speed);
}
ByteString Position(int32_t id, double speed, uint8_t segment, uint16_t progress) {
    return I32(id) + SharkSpeed(speed) + B(segment) + U16(progress);
}
ByteString Finish(int32_t id, uint16_t wins, uint16_t losses) { return I32(id) + U16(wins) + U16(losses); }

class SharkRaceTest : public SharkWiresTest {
protected:
    TLix_SharkRace& Race() {
        TLix_SharkRace* race = RunningSharkRace();
        EXPECT_NE(race, nullptr);
        return *race;
    }
    std::vector<ByteString> SharkRequests() {
        std::vector<ByteString> out;
        for (const ByteString& m : sent_.Drain())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 0x9F) out.push_back(m);
        return out;
    }
};

TEST_F(SharkRaceTest, AStartTakesTheRoomSilentlyAndLanesFollowTheState) {
    Msg(23, U16(0));
    Msg(29, SharkRoomRecord(3, 2, 1, 500, {{kSharkOwn, 1}, {kSharkAnn, 1}}));
    sent_.Drain();
    Msg(28, B({1, 2, 3}) + Racer(1, kSharkOwn, 4, 50) + Racer(2, kSharkAnn, 9, 40));
    ASSERT_NE(RunningSharkRace(), nullptr);
    EXPECT_EQ(scene_.SmallGameKind, 59);
    EXPECT_FALSE(Room().Visible);
    EXPECT_FALSE(List().Visible);
    EXPECT_TRUE(SharkRequests().empty());  // neither the room nor the list said goodbye
    TLix_SharkRace& race = Race();
    ASSERT_EQ(race.RacerCount(), 2);
    EXPECT_EQ(race.Racers[0].Name, "Fin");
    EXPECT_EQ(race.Racers[1].Colour, 9);
    EXPECT_EQ(race.Sharks[0]->Y, 168);
    EXPECT_EQ(race.Sharks[1]->Y, 258);
    EXPECT_DOUBLE_EQ(race.Sharks[0]->RaceSpeed, 100);
    // Room messages go nowhere while the race runs.
    Msg(29, SharkRoomRecord(3, 2, 1, 500, {{kSharkOwn, 1}}));
    EXPECT_FALSE(Room().Visible);
    // The first positions start the racing lanes, 96 apart from y 174.
    struct Case {
        uint8_t segment;
        uint16_t progress;
        int32_t distance;
    };
    for (const Case& c : {Case{1, 0, 3500}, Case{3, 600, 500}, Case{2, 480, 1500}, Case{3, 0, 1500}, Case{2, 0, 2500}}) {
        Msg(32, Position(kSharkOwn, 50, c.segment, c.progress) + Position(kSharkAnn, 40, 1, 0));
        EXPECT_EQ(race.Distance, c.distance) << int(c.segment) << "/" << c.progress;
    }
    EXPECT_EQ(race.State, 3);
    EXPECT_EQ(race.Sharks[0]->TargetY, 174);
    EXPECT_EQ(race.Sharks[1]->TargetY, 270);
    EXPECT_EQ(race.BackgroundIndex, 2);  // the own segment 2 shows background 2
}

TEST_F(SharkRaceTest, RanksBitesGiveUpsAndMalformedMessages) {
    Msg(28, B({1, 1, 1}) + Racer(1, kSharkOwn, 1, 50) + Racer(2, kSharkAnn, 2, 40) + Racer(3, kSharkBob, 3, 30));
    TLix_SharkRace& race = Race();
    Msg(31, I32(kSharkBob));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"放弃比赛！"}));  // no room: no name
    Msg(32, Position(kSharkOwn, 50, 1, 100) + Position(kSharkAnn, 40, 1, 300) + Position(kSharkBob, 30, 2, 0));
    // Bob gave up: he keeps a rank but pushes nobody back.
    EXPECT_EQ(race.Racers[0].Rank, 2);
    EXPECT_EQ(race.Racers[1].Rank, 1);
    EXPECT_EQ(race.Racers[2].Rank, 1);
    EXPECT_EQ(race.OwnRank, 2);
    // An unknown id ends the positions at once.
    Msg(32, Position(999, 10, 1, 0) + Position(kSharkOwn, 50, 1, 500));
    EXPECT_EQ(race.Racers[0].Progress, 100);
    // Bites: the mark waits for the shark; the bite plays the attack and names both.
    Msg(36, I32(kSharkAnn));
    EXPECT_EQ(race.PendingBite, 1);
    Msg(37, I32(kSharkAnn) + I32(kSharkOwn));
    EXPECT_TRUE(race.Attack->Running);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{" 遭 咬伤速度减慢"}));
    // Dropped whole: a sixth racer, a cut entry, a negative id, a segment beyond 3.
    const ByteString six = [] {
        ByteString m = B({1, 1, 1});
        for (int i = 0; i < 6; ++i) m += Racer(1, 10 + i, 1, 1);
        return m;
    }();
    for (const auto& [sub, payload] : std::vector<std::pair<uint8_t, ByteString>>{
             {28, six}, {28, B({1, 1, 1}) + Racer(1, 5, 1, 1) + "x"}, {31, I32(-4)},
             {32, Position(kSharkOwn, 50, 4, 0)}, {33, Finish(kSharkOwn, 1, 1) + "xyz"}}) {
        Msg(sub, payload);
        EXPECT_EQ(race.RacerCount(), 3) << int(sub);
        EXPECT_EQ(race.State, 3) << int(sub);
    }
}

// The host's steps: the countdown opens the gate (state 2); the first positions start the
// racing lanes in the first segment's water; the own shark stops in the middle and the
// others then follow it by their distance to it at the difference of the speeds; a bite
// mark plays once the marked shark has swum far enough; a new segment moves the camera
// (the sharks of an earlier segment wait off to the right) and hides the branches.
TEST_F(SharkRaceTest, TheCountdownOpensTheGateAndTheCameraFollowsTheOwnShark) {
    Msg(28, B({1, 2, 3}) + Racer(1, kSharkOwn, 1, 50) + Racer(2, kSharkAnn, 2, 40));
    TLix_SharkRace& race = Race();
    const auto step = [this](int32_t ticks) {
        for (int32_t i = 0; i < ticks && RunningSharkRace() != nullptr; ++i) {
            clock_.AdvanceMs(20);
            scene_.UpdateSmallGame();
        }
    };
    step(245);  // 4.9 s
    EXPECT_EQ(race.State, 1);
    step(10);
    ASSERT_EQ(race.State, 2);
    for (const auto& shark : race.Sharks) {
        EXPECT_EQ(shark->FrameInterval, 650u);
        EXPECT_EQ(shark->SpeedFactor, 200);
    }
    step(10);
    Msg(36, I32(kSharkOwn));
    Msg(32, Position(kSharkOwn, 50, 1, 500) + Position(kSharkAnn, 40, 1, 600));
    EXPECT_EQ(race.State, 3);
    EXPECT_EQ(race.BackgroundIndex, 1);
    // Moved for the new water: the own shark at the right edge, Ann 100 ahead of it.
    EXPECT_EQ(race.Sharks[0]->X, 715);
    EXPECT_EQ(race.Sharks[1]->X, 615);
    EXPECT_EQ(race.Sharks[0]->TargetX, 215);
    EXPECT_EQ(race.Sharks[1]->TargetX, 115);
    EXPECT_EQ(race.Sharks[1]->SpeedFactor, 90);
    EXPECT_EQ(race.OwnRank, 2);
    for (int32_t i = 0; i < 3000 && !race.Sharks[0]->Stopped; ++i) step(1);
    ASSERT_EQ(race.Sharks[0]->Stopped, 1);
    EXPECT_LT(race.Sharks[0]->X, 338);
    EXPECT_EQ(race.PendingBite, -1);  // played on the way
    // Stopped in the middle: Ann 80 ahead of it, at 70 - 50 = 20 (factor 10000 / 20).
    Msg(32, Position(kSharkOwn, 50, 1, 520) + Position(kSharkAnn, 70, 1, 600));
    EXPECT_EQ(race.Sharks[1]->TargetX, race.Sharks[0]->CenterX - 80);
    EXPECT_DOUBLE_EQ(race.Sharks[1]->RaceSpeed, 20);
    EXPECT_EQ(race.Sharks[1]->SpeedFactor, 500);
    EXPECT_DOUBLE_EQ(race.Sharks[0]->RaceSpeed, 0);
    EXPECT_EQ(race.Sharks[0]->SpeedFactor, 10000);
    // The own shark reaches segment 2 (background 2); Ann, still in segment 1, waits
    // off to the right.
    Msg(32, Position(kSharkOwn, 50, 2, 0) + Position(kSharkAnn, 40, 1, 900));
    EXPECT_EQ(race.BackgroundIndex, 2);
    EXPECT_EQ(race.Distance, 2500);
    EXPECT_EQ(race.OwnRank, 1);
    EXPECT_EQ(race.Sharks[0]->Stopped, 0);
    EXPECT_EQ(race.Sharks[0]->X, 715);
    EXPECT_EQ(race.Sharks[1]->X, 838);
    EXPECT_EQ(race.Sharks[1]->TargetX, 838);
    for (const auto& branch : race.Branches) EXPECT_EQ(branch->Visible, 0);
}

TEST_F(SharkRaceTest, TheResultListsTheFinishersWithThePrizeAndTheHostEndsTheRace) {
    Msg(23, U16(0));
    Msg(29, SharkRoomRecord(2, 5, 1, 500,
                            {{kSharkOwn, 1}, {kSharkAnn, 1}, {kSharkBob, 1}, {kSharkCid, 1}, {kSharkDee, 1}}));
    ByteString start = B({1, 2, 3});
    for (int32_t id : {kSharkOwn, kSharkAnn, kSharkBob, kSharkCid, kSharkDee}) start += Racer(1, id, 2, 30);
    Msg(28, start);
    TLix_SharkRace& race = Race();
    Msg(33, Finish(kSharkAnn, 3, 1) + Finish(999, 0, 0) + Finish(kSharkOwn, 12, 0) + Finish(kSharkCid, 0, 7));
    EXPECT_EQ(race.State, 4);
    EXPECT_EQ(race.BackgroundIndex, 4);
    ASSERT_EQ(race.ResultLines.size(), 7u);
    // Ann is not in the room list's seats by name (only Fin sharks): all are "Fin".
    EXPECT_EQ(race.ResultLines[0], "第一名  Fin" + ByteString(14, ' ') + "  3胜1负");
    EXPECT_EQ(race.ResultLines[1], "第二名  Fin" + ByteString(14, ' ') + "  12胜0负");
    EXPECT_EQ(race.ResultLines[2].substr(0, 6), "第三名");
    for (std::size_t i = 3; i <= 5; ++i) EXPECT_TRUE(race.ResultLines[i].empty()) << i;
    EXPECT_EQ(race.ResultLines[6], "恭喜第一名获得沧岚币  1500两");
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    scene_.DrawSmallGame(work);
    clock_.AdvanceMs(7000);
    scene_.UpdateSmallGame();
    ASSERT_NE(RunningSharkRace(), nullptr);
    clock_.AdvanceMs(1);
    scene_.UpdateSmallGame();
    EXPECT_EQ(RunningSharkRace(), nullptr);
    EXPECT_EQ(scene_.RunningSmallGame(), nullptr);
}

}  // namespace
}  // namespace qc::test
