// The move effect (kind 3) run from the scene's effect queue: where a cell lies, which
// targets a house interior, a headquarters or a home turn away, and what goes out for a
// move on the same map, inside the map group and to another group.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "base/links.h"
#include "core/stage_session.h"
#include "net/qo_comm.h"
#include "scene/scene_fixture.h"
#include "scene/scene_housing_link.h"
#include "scene/scene_module.h"
#include "scene/scene_move_effect.h"
#include "scene/weather.h"
#include "features/housing/zil_homehandle.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "world/followers.h"
#include "world/role_companions.h"
#include "support/sender_session.h"

namespace qc::test {
namespace {

TEST(MoveEffectRules, CellsTargetsAndHeadquarters) {
    struct Pixel {
        int32_t map, cell, px;
    };
    for (const Pixel& c : std::vector<Pixel>{{1000, 3, 168}, {1000, 4, 216}, {1001, 3, 70}, {1001, 4, 90},
                                             {8000, 0, 24}, {9000, 1, 72}, {9359, 1, 72}, {9360, 1, 30},
                                             {9363, 1, 30}, {9364, 1, 72}, {9999, 1, 72}, {10000, 1, 30},
                                             {500, 1, 30}})
        EXPECT_EQ(MoveCellPixel(c.map, c.cell), c.px) << c.map;
    struct Hq {
        int32_t map, n;
    };
    for (const Hq& c : std::vector<Hq>{{9606, 1}, {9605, 5}, {9601, 1}, {9613, 8}, {9614, 0}, {9600, 0},
                                       {9711, 6}, {9500, 0}, {1000, 0}})
        EXPECT_EQ(MoveHeadquartersNumber(c.map), c.n) << c.map;
    EXPECT_EQ(HouseInteriorTarget(23002, 23010), 23011);
    EXPECT_EQ(HouseInteriorTarget(23004, 23010), 23009);
    EXPECT_EQ(HouseInteriorTarget(24026, 24100), 24101);
    EXPECT_EQ(HouseInteriorTarget(23003, 23010), 23003);
    EXPECT_TRUE(IsPorterFreeMap(9117));
    EXPECT_FALSE(IsPorterFreeMap(9125));
    EXPECT_TRUE(IsPlayerHomeMap(21009) && IsPlayerHomeMap(23001) && IsPlayerHomeMap(24500));
    EXPECT_FALSE(IsPlayerHomeMap(21010) || IsPlayerHomeMap(23000) || IsPlayerHomeMap(24501));
    EXPECT_FALSE(IsHorseClosedMap(3000) || IsHorseClosedMap(9151) || IsHorseClosedMap(9825));
    EXPECT_TRUE(IsHorseClosedMap(1001) && IsHorseClosedMap(10000) && IsHorseClosedMap(9826));
}


struct MoveEffectTest : SceneTest {
    MoveEffectTest() {
        MakeScene();
        SceneCtrl()->SceneMode = 1;
        SceneCtrl()->CurrentMapId = 1001;
        // The scene map the avatar stands on: 800 x 600 pixels of free cells, so that a
        // stop keeps the avatar where it stands.
        VySceneHandle()->MapWidth = 800;
        VySceneHandle()->MapHeight = 600;
        VySceneHandle()->RowCount = 30;
        VySceneHandle()->ColumnCount = 40;
        own = &MakeOwn(5000, 1001, 100, 100);
        session.Account = "tester";
        client.Context().messageLog.Set(&notes);
    }
    ~MoveEffectTest() override { client.Context().messageLog.Set(nullptr); }
    // Queues one move to (map, x, y) facing 2 and runs it.
    void Move(int32_t map, int32_t x, int32_t y) {
        TRud_Effect& e = SceneCtrl()->QueueEffect(TTouchRecord{TTouchRecord::MapObject, 1, 1, "door"});
        e.Kind = 3;
        e.MapId = map;
        e.CellX = x;
        e.CellY = y;
        e.Facing = 2;
        SceneCtrl()->RunEffect();
        EXPECT_EQ(SceneCtrl()->EffectCount, 0) << "a move always finishes at once";
        EXPECT_FALSE(SceneCtrl()->EffectWaiting);
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    std::vector<uint8_t> Codes() const {
        std::vector<uint8_t> c;
        for (const ByteString& m : Sent()) c.push_back(static_cast<uint8_t>(m[0]));
        return c;
    }

    Tqo_Man* own = nullptr;
    SenderSession session;
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commuteGlobal_{Commute(), &capture.comm};
    ScopedGlobal<StageSession*> sessionGlobal_{CurrentSession(), &session};
    NoteRecorder notes;
};

TEST_F(MoveEffectTest, OnTheSameMapTheAvatarIsPlacedAndItsPositionReported) {
    session.ReportsPosition = true;  // the effect reports through the session
    Move(1001, 3, 4);
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent()[0], ByteString("\x12\x03", 2)) << "scene-loaded notice 18/3";
    ASSERT_EQ(Codes(), (std::vector<uint8_t>{18, 7}));
    EXPECT_EQ(Sent()[1].substr(0, 6), ByteString("\x07\x01\x46\x00\x5A\x00", 6)) << "position 7/1: 70, 90";
    EXPECT_EQ(own->GetX(), 70);
    EXPECT_EQ(own->GetY(), 90);
    EXPECT_EQ(MapCtrl()->FollowX, 70);
    EXPECT_EQ(MapCtrl()->FollowY, 90);
    EXPECT_FALSE(SceneCtrl()->ChangeScenePending);

    // While a change of scene waits, a move does nothing.
    capture.Clear();
    SceneCtrl()->ChangeScenePending = true;
    Move(1001, 5, 5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(own->GetX(), 70);
}

TEST_F(MoveEffectTest, TheSceneWeatherFollowsTheTargetAndOtherWeatherStays) {
    ASSERT_FALSE(MapHasWeather(1001));
    ScopedGlobal<std::unique_ptr<TB_WeatherManager>> weather{SceneWeather(), nullptr};
    // No weather: nothing is made.
    Move(1001, 3, 4);
    EXPECT_EQ(SceneWeather(), nullptr);
    struct Case {
        const char* name;
        uint8_t kind;
        bool optionOn;
        bool kept;
        uint8_t kindAfter;
    };
    // The scene weather (kind 1) follows a map without weather: stopped with the option
    // off, freed with it on. Other weather becomes the server's setting when the map being
    // left (1700) allows its kind, and stops when it does not (1001), lightning with it.
    ASSERT_TRUE(MapAllowsWeather(5, 1700));
    ASSERT_FALSE(MapAllowsWeather(5, 1001));
    ServerWeather() = {5, 2};
    SceneCtrl()->LightningOn = true;
    SetTickNow(5000);
    for (const Case& c : {Case{"scene weather, option off", 1, false, true, 0}, Case{"scene weather, option on", 1, true, false, 0},
                          Case{"server's weather, allowed where it left", 3, false, true, 5},
                          Case{"server's weather, refused where it left", 3, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        SceneCtrl()->CurrentMapId = c.kindAfter == 5 ? 1700 : 1001;
        SceneCtrl()->LightningTick = 1;
        SceneWeather() = std::make_unique<TB_WeatherManager>();
        SceneWeather()->WeatherKind = c.kind;
        SceneWeather()->MapAllows = true;
        SceneCtrl()->WeatherOn = c.optionOn;
        Move(1001, 3, 4);
        ASSERT_EQ(SceneWeather() != nullptr, c.kept);
        if (!c.kept) continue;
        EXPECT_EQ(SceneWeather()->WeatherKind, c.kindAfter);
        EXPECT_EQ(SceneWeather()->MapAllows, c.kind != 1);
        if (c.kind != 1) {
            EXPECT_EQ(SceneCtrl()->LightningTick != 0, c.kindAfter == 5);
        }
    }
    ServerWeather() = {};
    ClearTickNow();
}

TEST_F(MoveEffectTest, AnotherMapIsAskedOfTheSceneServerInsideTheGroupAndJumpedToOutsideIt) {
    struct Case {
        int32_t map, cellX, cellY;
        uint8_t request;  // 93 change of scene, 8 scene jump
        uint16_t px, py;
    };
    for (const Case& c : std::vector<Case>{{1050, 3, 4, 93, 70, 90}, {2000, 3, 4, 8, 168, 216}}) {
        SCOPED_TRACE(c.map);
        capture.Clear();
        SceneCtrl()->ChangeScenePending = false;
        Move(c.map, c.cellX, c.cellY);
        ASSERT_EQ(Codes(), (std::vector<uint8_t>{36, c.request}));
        EXPECT_EQ(Sent()[0], ByteString("\x24\x05\x02", 3));
        EXPECT_TRUE(SceneCtrl()->ChangeScenePending);
        EXPECT_EQ(SceneCtrl()->ChangeSceneMapId, c.map);
        EXPECT_EQ(SceneCtrl()->ChangeSceneX, c.px);
        EXPECT_EQ(SceneCtrl()->ChangeSceneY, c.py);
        EXPECT_EQ(SceneCtrl()->ChangeSceneDir, 2);
        EXPECT_EQ(SceneCtrl()->ChangeSceneTick, now);
        EXPECT_EQ(own->GetX(), 100) << "the avatar stays until the server answers";
    }
}

// A porter the test hires; dismissing it counts.
struct HiredPorter final : PorterLink {
    bool hired = true;
    int dismissed = 0;
    bool PorterHired() override { return hired; }
    void DismissPorter() override {
        hired = false;
        ++dismissed;
    }
};

TEST_F(MoveEffectTest, APorterIsDismissedOnAPorterFreeMapAndTheMoveGoesOn) {
    SceneModule* module = client.Context().FindModule<SceneModule>();
    if (module == nullptr) module = &client.Context().AddModule<SceneModule>();
    HiredPorter porter;
    ScopedLinks<PorterLink> installed(module->Porter(), porter);
    struct Case {
        int32_t map;
        int dismissed;
    };
    // 9117 is porter-free, 9130 is not; 1001 is the own map.
    for (const Case& c : {Case{9130, 0}, Case{9117, 1}}) {
        SCOPED_TRACE(c.map);
        capture.Clear();
        notes.notes.clear();
        porter.hired = true;
        porter.dismissed = 0;
        SceneCtrl()->ChangeScenePending = false;
        Move(c.map, 3, 4);
        EXPECT_EQ(porter.dismissed, c.dismissed);
        EXPECT_TRUE(SceneCtrl()->ChangeScenePending) << "the move goes on";
        std::vector<ByteString> cancels;
        for (const ByteString& m : Sent())
            if (m.size() >= 2 && static_cast<uint8_t>(m[0]) == 158) cancels.push_back(m.substr(0, 2));
        EXPECT_EQ(cancels.size(), static_cast<size_t>(c.dismissed));
        if (c.dismissed == 1) {
            EXPECT_EQ(cancels[0], ByteString("\x9e\x26", 2));
            EXPECT_NE(std::find(notes.notes.begin(), notes.notes.end(), ByteString("此地不能雇用脚夫 脚夫功能已被取消")),
                      notes.notes.end());
        }
    }
}

TEST_F(MoveEffectTest, RefusalsFinishWithTheirNoteAndSendNothing) {
    // Boarding at map 66 with a pet and a horse: only the pet's note.
    SceneCtrl()->CurrentMapId = 66;
    own->SetMapId(66);
    role->ActivePet = 1;
    own->Horse = std::make_unique<Tqo_Horse>(own);
    Move(2885, 3, 4);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"宠物不能带上船"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(SceneCtrl()->ChangeScenePending);
    // Without the pet, a following mercenary is the first refusal.
    notes.notes.clear();
    role->ActivePet = 0;
    OwnCompanions().ActiveMercenary = 1;
    Move(2885, 3, 4);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"佣兵不能带上船"});
    EXPECT_TRUE(Sent().empty());
    OwnCompanions().ActiveMercenary = 0;

    // A party member who does not lead is never moved; the leader is refused a home.
    notes.notes.clear();
    SceneCtrl()->CurrentMapId = 1001;
    own->SetMapId(1001);
    role->ActivePet = 0;
    own->Group = std::make_shared<Tqo_Group>();
    Move(1001, 3, 4);
    EXPECT_EQ(own->GetX(), 100);
    own->IsGroupLeader = 1;
    Move(21003, 3, 4);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"组队中,无法进入玩家的家"});
    // A headquarters without a number, the sea palace and a battle: silent.
    own->Group.reset();
    Move(9614, 1, 1);
    Move(10603, 1, 1);
    SceneCtrl()->BattlePending = true;
    Move(1050, 1, 1);
    EXPECT_EQ(notes.notes.size(), 1u);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(SceneCtrl()->ChangeScenePending);
}

// A house handler with one open house.
struct OneOpenHouse : HousingLink {
    OneOpenHouse() { SetSceneHousing(this); }
    ~OneOpenHouse() override { SetSceneHousing(nullptr); }
    bool HasOpenHouse(int32_t houseId) override { return houseId == 23009; }
};

TEST_F(MoveEffectTest, AHouseInteriorTurnsRelativeTargetsIntoTheNeighbouringFloors) {
    OneOpenHouse housing;
    SceneCtrl()->CurrentMapId = 23010;
    own->SetMapId(23010);
    SceneCtrl()->InHouseInterior = true;
    Move(23004, 1, 1);
    EXPECT_EQ(SceneCtrl()->ChangeSceneMapId, 23009);
    // 23011 is a house that is not open: the move does not happen.
    SceneCtrl()->ChangeScenePending = false;
    SceneCtrl()->ChangeSceneMapId = 0;
    Move(23002, 1, 1);
    EXPECT_EQ(SceneCtrl()->ChangeSceneMapId, 0);
}

TEST_F(MoveEffectTest, ATargetBeyondSixteenBitsIsARangeErrorThatStillFinishes) {
    Move(70000, 1, 1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(SceneCtrl()->ChangeScenePending);
}


// A move into the first floor of a house goes ahead only for a house the server listed
// with a building on it (188/16, the owned plots of village 21000).
TEST_F(MoveEffectTest, AMoveIntoAHouseNeedsAHouseTheServerListed) {
    Tzil_homeHandle handle;
    ScopedGlobal<Tzil_homeHandle*> handleGlobal{HomeHandle(), &handle};
    auto plot = [](int32_t owner, uint8_t number, uint8_t kind) {
        ByteString r;
        for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>(owner >> (8 * i)));
        r.append(4, '\0');  // no tenant
        r.push_back(static_cast<char>(number));
        r.push_back(static_cast<char>(kind));
        r.append(3, '\0');   // doors and sign kind
        r.append(17, '\0');  // no sign text
        return r;
    };
    // Plot 2 holds a house of kind 3 (first floor 23003); plot 8 is owned but unbuilt (23015).
    client.Context().Messages().Dispatch(client.Context(), 188,
                                         ByteString("\x10\x08\x52", 3) + plot(500, 2, 3) + plot(501, 8, 0));
    ASSERT_EQ(handle.Plots.size(), 2u);
    Move(23015, 1, 1);
    EXPECT_FALSE(SceneCtrl()->ChangeScenePending);
    Move(23003, 1, 1);
    EXPECT_TRUE(SceneCtrl()->ChangeScenePending);
    EXPECT_EQ(SceneCtrl()->ChangeSceneMapId, 23003);
}

}  // namespace
}  // namespace qc::test
