// Through the composition root: the horse race's places (NPC riders by place, the fee),
// the own sprint notes, the standings and the server-chosen mini-game's kind.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "engine/sprite/composer_fixture.h"
#include "handlers/horse_race_handlers.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "support/tiny_font.h"
#include "platform/surface.h"
#include "text/qo_tpu_chin.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_race.h"
#include "windows/contest_fields.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

struct RaceScene final : SceneService {
    void Run() override {}
    void Draw(platform::Surface&) override {}
    std::vector<int32_t> started;
    int32_t map = 0;
    int32_t CurrentMapId() override { return map; }
    void StartSmallGame(int32_t kind, const TableGameSetup&) override { started.push_back(kind); }
};

class HorseRaceWireTest : public ::testing::Test {
protected:
    HorseRaceWireTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().scene.Set(&scene_);
        OwnHorseRace() = HorseRaceTable{};
        OwnRace().Racers = {};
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
    // The places fill the own character's race table, the one the character drawing reads.
    const auto& places = OwnRace().Racers;
    EXPECT_EQ(places[0].Value, 5);
    EXPECT_EQ(places[0].Speed, 10);
    EXPECT_EQ(places[1].Value, 0);  // not visible: left
    EXPECT_EQ(places[2].Value, 100020708);
    EXPECT_EQ(places[3].Value, 100020709);
    EXPECT_EQ(places[6].Mount, 6);
    EXPECT_EQ(race.RunningByte, 1);
    EXPECT_EQ(role_.Money, 299u);  // too little for the fee
    role_.Money = 1000;
    Send(81, seven);
    EXPECT_EQ(role_.Money, 700u);

    Send(84, I32(5) + B(10));  // the stored speed: back to normal
    Send(84, I32(5) + B(12));
    EXPECT_EQ(OwnRace().Sprinting, 1);
    EXPECT_EQ(OwnRace().Racers[0].Speed, 10);  // the table keeps its speed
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


// The racers on the map: the positions record places them, the start record starts the
// race, and from then on each is drawn on the horse of its place; a character without a
// place is not drawn.
class RaceHorseDrawTest : public sprite_test::ComposerTest {
protected:
    RaceHorseDrawTest() {
        // Standing horses: sprite 20581 in palette 0x2000, 20582 (the second kind) in 0x3000.
        Add("role/NPC.mrg", "role\\20581s-s.cp", Horse(0x2000));
        Add("role/NPC.mrg", "role\\20582s-s.cp", Horse(0x3000));
        composer_ = Make();
        MainRole() = composer_.get();
        client_.Context().scene.Set(&scene_);
        client_.Context().messageLog.Set(&notes_);
        OwnHorseRace() = HorseRaceTable{};
        OwnRace().Racers = {};
        OwnRace().RaceStarted = 0;
        men_.OwnAvatarId = 5;
        for (int32_t id : {5, 6, 7}) {
            Tqo_Man* man = men_.GetMan(men_.AddMan(id));
            man->X = 24;
            man->Y = 80;
            man->SetFigure(id == 5 ? 11 : 2);  // the own avatar has a merchant figure
        }
    }
    ~RaceHorseDrawTest() override {
        OwnRace().RaceStarted = 0;
        OwnRace().RaceTrack = 0;  // the course the start (83) names
    }
    // Eight 4 x 4 frames a direction (the horse is drawn on a checkerboard).
    static std::string Horse(uint16_t paletteBase) {
        std::vector<test::SpriteFrameSpec> frames(64, test::SolidFrame(-2, -4, 4, 4, 1));
        return test::SpriteEntry(test::RampPalette(paletteBase), frames);
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B(sub) + rest);
    }
    // The palette base of the horse drawn under a character (0 none), and whether
    // anything was drawn at all.
    std::pair<uint16_t, bool> Drawn(int32_t id) {
        for (int i = 0; i < 48 * 96; ++i) pic.Pixels()[i] = sprite_test::kBackground;
        men_.Find(id)->Draw(0, 0, pic);
        uint16_t horse = 0;
        bool any = false;
        for (int i = 0; i < 48 * 96; ++i) {
            const uint16_t v = pic.Pixels()[i];
            if (v == sprite_test::kBackground) continue;
            any = true;
            if ((v & 0xF000) == 0x2000 || (v & 0xF000) == 0x3000) horse = v & 0xF000;
        }
        return {horse, any};
    }

    ScopedLogSink quiet_{[](LogLevel, std::string_view) {}};
    ScopedGlobal<Tmainrole*> roleScope_{MainRole(), nullptr};
    std::unique_ptr<Tmainrole> composer_;
    NoteRecorder notes_;
    RaceScene scene_;
    TestClient client_;
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> ownRoleScope_{OwnRole(), &role_};
};

TEST_F(RaceHorseDrawTest, EachRacerRidesTheHorseOfItsPlace) {
    // Place 1: the own avatar (rank byte 1, the first horse); place 2: character 6 (rank
    // byte 2, the second horse); the rest computer racers.
    ByteString seven = I32(5) + B(10) + B(1) + I32(6) + B(10) + B(2);
    for (int n = 2; n < 7; ++n) seven += I32(100000001) + B(10) + B(static_cast<uint8_t>(n + 1));
    Send(81, seven);
    EXPECT_EQ(Drawn(6).first, 0);  // before the start: no horses
    Send(83, B(1));
    EXPECT_EQ(OwnRace().RaceStarted, 1);
    struct Case {
        int32_t id;
        uint16_t horse;
        bool any;
    } cases[] = {
        {5, 0x2000, true},  // the merchant figure rides the first horse
        {6, 0x3000, true},  // the horse of place 2's kind
        {7, 0, false},      // in no place: not drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto [horse, any] = Drawn(c.id);
        EXPECT_EQ(horse, c.horse);
        EXPECT_EQ(any, c.any);
    }
}


TEST_F(RaceHorseDrawTest, TheOwnRacersTitlesShowItsSpeedBarWhileTheRaceRuns) {
    WriteTinyFont(dir.path());
    struct Fonts {
        Fonts() { LoadFontFiles(); }
        ~Fonts() { FreeFontFiles(); }
    } fonts;
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    platform::Surface screen{800, 600};
    Tqo_Man& own = *men_.Find(5);
    own.X = 400;
    own.Y = 300;
    // Without titles the nickname line is the first, 118 above the feet; the bar lies 56
    // below it, 10 pixels a point of speed, from the text column 40 left of the feet.
    auto bar = [&](int x) { return screen.PixelAt(360 + x, 300 - 118 + 56 + 1); };
    struct Case {
        uint8_t speed;
        uint16_t colour;
    } cases[] = {{10, 0x07E0}, {7, 0xFFE0}, {5, 0xF800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        OwnRace().RaceStarted = 0;
        ByteString seven = I32(5) + B(c.speed) + B(1);
        for (int n = 1; n < 7; ++n) seven += I32(100000001) + B(10) + B(static_cast<uint8_t>(n + 1));
        Send(81, seven);
        scene_.map = OwnRaceState::kRaceMap;
        screen.Fill(0);
        own.DrawTitles(0, 0, screen);
        EXPECT_EQ(bar(0), 0);  // not started: no race lines
        Send(83, B(1));
        screen.Fill(0);
        own.DrawTitles(0, 0, screen);
        EXPECT_EQ(bar(0), c.colour);
        EXPECT_EQ(bar(10 * c.speed - 1), c.colour);
        EXPECT_EQ(bar(10 * c.speed), 0);
        scene_.map = 6456;  // another map: none
        screen.Fill(0);
        own.DrawTitles(0, 0, screen);
        EXPECT_EQ(bar(0), 0);
    }
}

}  // namespace
}  // namespace qc::test
