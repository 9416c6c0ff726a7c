// Through the composition root: the horse race's places (NPC riders by place, the fee),
// the own sprint notes, the standings and the server-chosen mini-game's kind.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "handlers/horse_race_handlers.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "windows/contest_fields.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

struct RaceScene final : SceneService {
    void Run() override {}
    void Draw(platform::Surface&) override {}
    std::vector<int32_t> started;
    void StartSmallGame(int32_t kind, const TableGameSetup&) override { started.push_back(kind); }
};

class HorseRaceWireTest : public ::testing::Test {
protected:
    HorseRaceWireTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().scene.Set(&scene_);
        OwnHorseRace() = HorseRaceTable{};
        men_.OwnAvatarId = 5;
        men_.AddMan(5);
        Tqo_Player* me = players_.Find(5);
        if (!me) me = players_.GetPlayer(players_.AddPlayer(5));
        me->Name = "Me";
        players_.GetPlayer(players_.AddPlayer(6))->Name = "Ann";
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B(sub) + rest);
    }

    NoteRecorder notes_;
    RaceScene scene_;
    TestClient client_;
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(HorseRaceWireTest, PlacesFeeSprintAndStandings) {
    ByteString seven;
    for (int n = 0; n < 7; ++n) {
        const int32_t id = n == 0 ? 5 : n == 1 ? 9 : 100000000 + n;  // 9 is out of view
        seven += I32(id) + B(static_cast<uint8_t>(10 + n)) + B(static_cast<uint8_t>(n + 1));
    }
    role_.Money = 299;
    Send(81, seven);
    const HorseRaceTable& race = OwnHorseRace();
    EXPECT_EQ(race.Places[0].RiderId, 5);
    EXPECT_EQ(race.Places[0].Speed, 10);
    EXPECT_EQ(race.Places[1].RiderId, 0);  // not visible: left
    EXPECT_EQ(race.Places[2].RiderId, 100020708);
    EXPECT_EQ(race.Places[3].RiderId, 100020709);
    EXPECT_EQ(race.Places[6].Rank, 6);
    EXPECT_EQ(race.RunningByte, 1);
    EXPECT_EQ(role_.Money, 299u);  // too little for the fee
    role_.Money = 1000;
    Send(81, seven);
    EXPECT_EQ(role_.Money, 700u);

    Send(84, I32(5) + B(10));  // the stored speed: back to normal
    Send(84, I32(5) + B(12));
    EXPECT_EQ(OwnHorseRace().Sprinting, 1);
    EXPECT_EQ(OwnHorseRace().Places[0].Speed, 10);  // the table keeps its speed
    Send(85, I32(6) + I32(7) + I32(5) + B(8));
    Send(85, I32(6) + I32(7) + I32(5) + B(2));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"Me恢复一般速度", "Me加速冲刺", "赛马目前领先名次: 1.Ann 2. 3.Me",
                                                     "赛马目前领先名次: 1.Ann 2. 3.Me", "您目前排名第二"}));
    // A zero rank byte is a range error.
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(81, I32(5) + B(1) + B(0) + seven);
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
}

TEST_F(HorseRaceWireTest, MiniGameKindFollowsTheValuesTheControlBarKeeps) {
    ScopedGlobal<ControlBarContestFields> contest{ControlBarContest(), ControlBarContestFields{3, {}}};
    Send(180, U16(1) + U16(3) + U16(2));
    EXPECT_EQ(ControlBarContest().Values, (std::array<uint16_t, 3>{1, 3, 2}));
    Send(180, U16(1) + U16(4) + U16(4));
    EXPECT_EQ(scene_.started, (std::vector<int32_t>{62, 61}));
    // The values the contest games send back; the mode stays the control bar's own.
    EXPECT_EQ(ControlBarContest().Values, (std::array<uint16_t, 3>{1, 4, 4}));
    EXPECT_EQ(ControlBarContest().Mode, 3);
}

}  // namespace
}  // namespace qc::test
