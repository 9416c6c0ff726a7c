// The own child's work order, the pet follower and the remains on a tile map as the
// running client reaches them: the client built through the real composition root, the
// world made as the game entry makes it over a tile map with one tree, the child, the pet
// and the remains from the server's records through the message registry, each frame drawn
// by the scene controller, and the presses given to the menu handler's mouse router.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "features/economy/stall_ctrl.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "core/client_context.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "engine/sprite/role_palette.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "scene/ground_fixture.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "text/qo_tpu_chin.h"
#include "support/archive_writer.h"
#include "base/byte_io.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/in_game_stage_hooks.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/sent_capture.h"
#include "support/sprite_writer.h"
#include "support/test_client.h"
#include "support/tile_map_writer.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/list_children.h"
#include "windows/qo_itemform.h"
#include "world/child_routes.h"
#include "world/children.h"
#include "world/followers.h"
#include "world/ground_item_routing.h"
#include "world/ground_items.h"
#include "world/world_utils.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/npcs.h"
#include "world/sect_gang_tables.h"
#include "core/game_set.h"
#include "world/role_companions.h"

namespace qc::test {
namespace {

constexpr int32_t kCompanionOwnId = 4321;
constexpr int32_t kChildId = kCompanionOwnId + 30000000;
constexpr uint16_t kHoe = 45014, kSeed = 44201, kAxe = 45010;
constexpr uint16_t kTreeColour = Rgb(200, 40, 40);

std::string Le(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// The own child's record (191/68) after its sub-code: the child at (x, y) of map 9001,
// nothing carried or worn, refilling the internal force at or below `threshold`.
ByteString OwnChildRecord(uint16_t x, uint16_t y, int32_t threshold = 0) {
    ByteString rec(1777, '\0');
    rec.replace(11, 4, Le(kChildId, 4));
    rec.replace(38, 2, Le(x, 2));
    rec.replace(40, 2, Le(y, 2));
    rec.replace(42, 2, Le(9001, 2));
    rec[44] = 3;
    rec.replace(45, 3, "Kid");
    rec.replace(1754, 4, Le(threshold, 4));
    return rec;
}

// A 20 x 15 tile map with one tree (a work object of kind 1) whose picture covers (96, 96)
// to (144, 192), the world built over it as entering the game builds it, the user
// interface core made, and the own avatar standing at (300, 200).
class MapCompanionWires : public GroundTest {
protected:
    MapCompanionWires() {
        catalogue_ = {{3546, "Tree", 48, 96, 0, 48}};
        objectPictures_["Tree"] = Picture8(48, 96, std::vector<uint16_t>(size_t(48) * 96, kTreeColour));
        TileMap m(20, 15);
        m.lists[0] = {{3546, 2, 3}};
        AddMap("9001", m);
        WriteData();
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().Scene().CreateWorld();
        OwnRole()->CharacterId = kCompanionOwnId;
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(kCompanionOwnId);
            ManManager()->OwnAvatarId = kCompanionOwnId;
        }
        Tqo_Man& own = *ManManager()->OwnAvatar();
        own.MapId = 9001;
        own.X = own.FromX = own.TargetX = 300;
        own.Y = own.FromY = own.TargetY = 200;
        EXPECT_TRUE(RudDraw()->LoadGround("9001"));
        sent_.Drain();
    }
    ~MapCompanionWires() override {
        client_.Context().Scene().FreeWorld();
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        client_.Context().messageLog.Set(nullptr);
    }

    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // One frame as the main loop draws it with the mouse resting at (x, y): the scene (map
    // objects, then the overlay labels), then the windows, which settle what is hovered.
    void FrameAt(int32_t x, int32_t y) {
        now_ += 20;
        SetTickNow(now_);
        Tqo_MenuHandler& h = *MenuHandler();
        h.MouseMove(0, x, y);
        h.BeginFrameHover();
        SceneCtrl()->DrawScene(surface_);
        h.DrawAll();
        h.ProcessQueues();
    }
    void PressAt(int32_t x, int32_t y) {
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
    }
    std::vector<ByteString> Sent() {
        std::vector<ByteString> s = sent_.Normal();
        sent_.Clear();
        return s;
    }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = notes_.notes;
        notes_.notes.clear();
        return n;
    }

    uint32_t now_ = 1000;
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
    platform::Surface surface_{800, 600};
};

// The farming order: the child's record and its hoe and seed come from the server, the
// player chooses farming in the child's skill list, the tree under the mouse marks the
// pick, and the press on the map sends the child to work there with the hoe and the seed.
// The click ends the pick: the work cursor lets go of its lock and the cursor is idle.
TEST_F(MapCompanionWires, TheChildsFarmingOrderGoesOutFromAPressOnTheMapAndFreesTheCursor) {
    ItemTableScope items(900);
    items.Add(kHoe, 20, "hoe");
    items.Add(kSeed, 20, "seed");
    Server(191, B({68}) + OwnChildRecord(120, 200));
    ASSERT_NE(ChildManager()->OwnChild, nullptr);
    Server(191, B({92}) + U16(kHoe) + U16(0) + B({50}));
    Server(191, B({92}) + U16(kSeed) + U16(0) + B({1}));
    ChooseChildWork(3);  // 农夫
    Tqo_Cursor& cursor = *GameCursor();
    ASSERT_TRUE(cursor.PickArmed);
    EXPECT_TRUE(cursor.Locked);
    FrameAt(106, 106);
    EXPECT_TRUE(RudDraw()->ChildPickHit);
    PressAt(106, 106);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({164, 16, 4, 1}) + U16(kHoe) + U16(kSeed)});
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(ChildManager()->OwnChild->Plot, 1);
    EXPECT_EQ(static_cast<uint16_t>(ChildManager()->OwnChild->SeedItem), kSeed);
    EXPECT_FALSE(RudDraw()->PickChildMode);
    EXPECT_FALSE(RudDraw()->ChildPickHit);
    EXPECT_FALSE(cursor.Locked);
    EXPECT_FALSE(cursor.PickArmed);
    EXPECT_EQ(cursor.CursorNumber, 0);
    // The next cursor shows again.
    cursor.SetCursor(6);
    EXPECT_EQ(cursor.CursorNumber, 6);
}

// The refusals of the work order, each told once on the message log; the work choice ends
// and so does the pick, whatever the refusal, and nothing is sent. A press beside every
// work object also ends the pick, and says nothing.
TEST_F(MapCompanionWires, ARefusedOrMissedWorkOrderSendsNothingAndEndsThePick) {
    ItemTableScope items(900);
    items.Add(kHoe, 20, "hoe");
    items.Add(kSeed, 20, "seed");
    items.Add(kAxe, 20, "axe");
    struct Case {
        const char* what;
        std::vector<uint16_t> carried;
        int32_t line;
        uint16_t childX;
        int32_t pressX, pressY;
        std::vector<ByteString> notes;
    };
    const std::vector<Case> cases = {
        {"farming without a seed", {kHoe}, 3, 120, 106, 106, {"没有种子"}},
        {"farming without a hoe", {kSeed}, 3, 120, 106, 106, {"小孩身上没有此技能的工具"}},
        {"felling without an axe", {kHoe}, 1, 120, 106, 106, {"小孩身上没有此技能的工具"}},
        {"the seed out of reach", {kHoe, kSeed}, 3, 400, 106, 106, {"距离太远，无法工作"}},
        {"a press beside the tree", {kHoe, kSeed}, 3, 120, 300, 300, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Server(191, B({68}) + OwnChildRecord(k.childX, 200));
        ASSERT_NE(ChildManager()->OwnChild, nullptr);
        for (uint16_t id : k.carried) Server(191, B({92}) + U16(id) + U16(0) + B({1}));
        ChooseChildWork(k.line);
        FrameAt(k.pressX, k.pressY);
        PressAt(k.pressX, k.pressY);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Notes(), k.notes);
        if (!k.notes.empty()) {
            EXPECT_EQ(ChildManager()->WorkSkill, 0);
        }
        Tqo_Cursor& cursor = *GameCursor();
        EXPECT_FALSE(cursor.Locked);
        EXPECT_FALSE(cursor.PickArmed);
        EXPECT_EQ(cursor.CursorNumber, 0);
        EXPECT_FALSE(RudDraw()->PickChildMode);
    }
}

// Entering a map (8) brings the own child along: it arrives on a point of the ring of 90
// around the avatar, facing as the avatar faces, with the new map's id.
TEST_F(MapCompanionWires, TheOwnChildArrivesBesideTheAvatarOnTheEnteredMap) {
    Server(191, B({68}) + OwnChildRecord(120, 200));
    ASSERT_NE(ChildManager()->OwnChild, nullptr);
    for (const uint8_t facing : {uint8_t{2}, uint8_t{6}}) {
        SCOPED_TRACE(int(facing));
        Server(8, U16(9001) + U16(300) + U16(200) + B(facing));
        const TMav_ChildMan* child = ChildManager()->OwnChild;
        ASSERT_NE(child, nullptr);
        const auto ring = TiltedRing(300, 200, 90);
        bool onRing = false;
        for (const auto& p : ring) onRing = onRing || (p[0] == child->X && p[1] == child->Y);
        EXPECT_TRUE(onRing) << child->X << ", " << child->Y;
        EXPECT_EQ(child->Direction, facing);
        EXPECT_EQ(child->MapId, 9001);
    }
}

// Entering a city map (8 for map 9000, city 9) puts the wanderers of the kid list (191/101)
// whose routes lie in that city where the seconds they walked put them: stamped 3 s ago
// with 2 s of progress, the first waypoint not yet passed is waypoint 6 (780 pixels out at
// 130 a second). A wanderer of another city, and a child that is with its parent, stay off the
// map; a record of the city that is not wandering (state 7) stays off too. A new route
// (191/83) then moves wanderers off the map or onto it.
TEST_F(MapCompanionWires, EnteringACityPutsItsWanderersWhereTheirRoutesSayTheyAreNow) {
    AddMap("9000", TileMap(20, 15));
    WriteData();
    ByteWriter routes;
    routes.UInt16(2);
    for (const uint16_t code : {uint16_t{921}, uint16_t{521}}) {
        routes.Byte(2);
        routes.UInt16(code == 921 ? 9000 : 5000);
        routes.UInt16(code);
        for (int i = 0; i < 20; ++i) {
            routes.Int16(static_cast<int16_t>(100 + 130 * i));
            routes.Int16(300);
        }
        routes.Byte(0);
    }
    ChildRoute()->Load(routes.Take(), ByteString());
    auto listEntry = [](int32_t id, uint8_t state, uint16_t route, uint8_t progress) {
        ByteString name = B(3) + "Kid";
        name.resize(17, '\0');
        return I32(id) + B({1, 0}) + U16(0) + U16(0) + U16(0) + name + B(state) + U16(route) + B(progress) + U16(0);
    };
    constexpr int32_t kHere = 7100 + 30000000, kElsewhere = 7200 + 30000000, kStopped = 7300 + 30000000,
                      kWithParent = 7400 + 30000000;
    Server(191, B(101) + U16(0) + listEntry(kHere, 5, 921, 2) + listEntry(kElsewhere, 6, 521, 0) +
                    listEntry(kStopped, 7, 921, 0) + listEntry(kWithParent, 0, 0, 0));
    for (const int32_t id : {kHere, kElsewhere, kStopped, kWithParent}) EXPECT_EQ(ChildManager()->Find(id), nullptr);
    now_ += 3000;
    SetTickNow(now_);
    Server(8, U16(9000) + U16(300) + U16(200) + B(4));
    const TMav_ChildMan* wanderer = ChildManager()->Find(kHere);
    ASSERT_NE(wanderer, nullptr);
    EXPECT_EQ(wanderer->Waypoint, 6);
    EXPECT_EQ(wanderer->Motion, 1);
    for (const int32_t id : {kElsewhere, kStopped, kWithParent}) EXPECT_EQ(ChildManager()->Find(id), nullptr) << id;

    // A new route (191/83) in another city takes the shown wanderer off the map and keeps
    // its record; one in this city brings the other wanderer on, setting out from home.
    Server(191, B(83) + I32(kHere) + U16(521));
    EXPECT_EQ(ChildManager()->Find(kHere), nullptr);
    ASSERT_GE(KidManager()->IndexOfId(kHere), 0);
    EXPECT_EQ(KidManager()->Records[static_cast<size_t>(KidManager()->IndexOfId(kHere))].RouteCode, 521);
    Server(191, B(83) + I32(kElsewhere) + U16(921));
    const TMav_ChildMan* back = ChildManager()->Find(kElsewhere);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ((std::array<int32_t, 2>{back->X, back->Y}), (std::array<int32_t, 2>{100, 300}));
}

// The own child follows the own avatar's walk to a free spot near its target; with a wall
// between the child and that spot it walks round the wall leg by leg, each leg after it
// stands again, and ends within reach of the avatar's target.
TEST_F(MapCompanionWires, TheOwnChildFollowsTheAvatarRoundAWallLegByLeg) {
    Server(191, B({68}) + OwnChildRecord(120, 200));
    TMav_ChildMan* child = ChildManager()->OwnChild;
    ASSERT_NE(child, nullptr);
    // Tile column 12 blocked from row 2 down to the window's last row.
    for (int32_t row = 2; row <= 38; ++row) RudDraw()->SetCellBlocked(12 * 16, row * 16, true);
    const int32_t cameraX = MapCtrl()->CameraLeft, cameraY = MapCtrl()->CameraTop;
    PressAt(300 - cameraX, 300 - cameraY);
    const Tqo_Man& own = *ManManager()->OwnAvatar();
    ASSERT_EQ(own.Motion, 1);
    EXPECT_EQ(own.TargetX, 300);
    EXPECT_EQ(own.TargetY, 300);
    ASSERT_EQ(ChildManager()->PathStep, 1) << "the child's first leg goes to a turning point";
    const int32_t spotX = ChildManager()->PathTargetX, spotY = ChildManager()->PathTargetY;
    EXPECT_LE(std::abs(spotX - 300) + std::abs(spotY - 300), 2 * 60);
    EXPECT_GT(spotX / 16, 12) << "the spot lies beyond the wall";
    int32_t legs = 1;
    for (int32_t frame = 0; frame < 40 && ChildManager()->PathStep != -1; ++frame) {
        const int32_t before = ChildManager()->PathStep;
        now_ += 60000;
        SetTickNow(now_);
        SceneCtrl()->RunFrame();
        if (ChildManager()->PathStep != before) ++legs;
    }
    EXPECT_EQ(ChildManager()->PathStep, -1);
    EXPECT_GE(legs, 2);
    now_ += 60000;
    SetTickNow(now_);
    SceneCtrl()->RunFrame();
    EXPECT_EQ(child->X, spotX);
    EXPECT_EQ(child->Y, spotY);
}

// In a fight, the own character's internal force (attribute 27) falling to or below the
// child's threshold makes the child hand over restoratives from its bags, first to last,
// while the force they give keeps it at or below the threshold: one request (164/27) per
// item. With force 50 and threshold 100, the first pill of 30 goes; the second, which would
// pass the threshold, stays with the child. A first pill that passes it alone still goes.
TEST_F(MapCompanionWires, AFallingInternalForceInAFightTakesTheChildsRestorativesUpToTheThreshold) {
    ItemTableScope items(900);
    ItemRd& pill = items.Add(30001, 20, "pill");
    pill.Bonus1Code = 27;
    pill.Bonus1Value = 30;
    ItemRd& big = items.Add(30002, 20, "big pill");
    big.Bonus2Code = 27;
    big.Bonus2Value = 70;
    ClientContext& c = client_.Context();
    c.Battle().CreateBattle();
    // kind, A, F, B7, B8, T (fight kind 3), B10, B11, Q, R, W, X
    Server(209, B({1, 0}) + I32(0) + B({0, 0, 0, 3, 0, 0}) + I32(5000) + I32(0) + B({0, 0, 0, 0}));
    ASSERT_EQ(c.Battle().RunningFightKind(), 3);
    struct Case {
        const char* what;
        std::vector<uint16_t> carried;
        int32_t force;
        std::vector<ByteString> asked;
        std::vector<uint16_t> kept;
    };
    const ByteString givePill = B({164, 27}) + U16(30001) + U16(0) + B({1});
    const std::vector<Case> cases = {
        {"up to the threshold", {30001, 30001}, 50, {givePill}, {30001}},
        {"a first pill past it", {30002, 30001}, 50, {B({164, 27}) + U16(30002) + U16(0) + B({1})}, {30001}},
        {"above the threshold", {30001}, 101, {}, {30001}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Server(191, B({68}) + OwnChildRecord(120, 200, 100));
        for (uint16_t id : k.carried) Server(191, B({92}) + U16(id) + U16(0) + B({1}));
        Sent();
        Server(123, B({27, 0}) + I32(k.force));
        std::vector<ByteString> asked;
        for (const ByteString& m : sent_.Peek())
            if (m.substr(0, 2) == B({164, 27})) asked.push_back(m);
        sent_.Clear();
        EXPECT_EQ(asked, k.asked);
        std::vector<uint16_t> kept;
        for (const CarriedEntry& e : ChildManager()->Bags[2])
            if (e.Id != 0) kept.push_back(static_cast<uint16_t>(e.Id));
        EXPECT_EQ(kept, k.kept);
    }
    Jq()->LeaveFightMode();
    c.Battle().FreeBattle();
}

// One pet record of 183/22.
ByteString PetListRecord(uint16_t kind, const ByteString& name) {
    return B({0}) + U16(kind) + B(static_cast<int>(name.size())) + name + B({60}) + I32(500) +
           B({60, 10, 11, 12, 13, 14, 60, 0, 3}) + I32(0) + I32(0) + I32(0) + I32(0) + I32(0) + I32(0) + I32(0) +
           I32(0);
}

// The active pet's figures (183/24): satiety, fatigue and speed as given, mood 60, kind
// 52001, no life-skill experience.
ByteString PetStats(uint8_t satiety, uint8_t fatigue, uint8_t speed, const ByteString& name) {
    ByteString s = B({60}) + I32(500) + B({satiety, fatigue, 10, 10, 10, speed, 60, 0, 0}) + U16(52001) + I32(0);
    for (int i = 0; i < 6; ++i) s += I32(0);
    return s + name;
}

class PetFollowerWires : public MapCompanionWires {
protected:
    // The own avatar walks with pet 52001 "Bao" of the given figures: the server's pet
    // list, active place and figures.
    Tzv_Pet& OwnPet(uint8_t satiety, uint8_t fatigue, uint8_t speed) {
        Server(183, B({22, 1}) + PetListRecord(52001, "Bao"));
        Server(183, B({14, 1}));
        Server(183, B({24}) + PetStats(satiety, fatigue, speed, "Bao"));
        Tzv_Pet* pet = ManManager()->OwnAvatar()->Pet.get();
        EXPECT_NE(pet, nullptr);
        return *pet;
    }
    // The pet requests (151/34) sent since the last call.
    int32_t OutingAsks() {
        int32_t n = 0;
        for (const ByteString& m : Sent()) n += m.substr(0, 2) == B({151, 34}) ? 1 : 0;
        return n;
    }
};

// A pet sent out to practise a life skill (183/33 errand 3, shown roaming by 183/42) is
// out as long as the skill's practice lasts: 2500 / (level + speed) seconds, 2 s more;
// with speed 50 and no experience, 50 + 2 s. Only then, and 3 s after, does the follower
// ask the server (151/34) whether the outing is over, and again 3 s after the next frame.
TEST_F(PetFollowerWires, APractisingPetAsksAfterItsSkillsPracticeTimeNotTheDefault) {
    ItemTableScope items(900);
    items.Add(52001, 20, "pet");
    Tzv_Pet& pet = OwnPet(80, 0, 50);
    const int32_t level = PetLifeSkillLevel(0);
    const uint32_t practice = static_cast<uint32_t>(std::nearbyint(2500.0 / (level + 50))) * 1000 + 2000;
    ASSERT_GT(practice, 12000u) << "the practice must outlast the default outing";
    const uint32_t start = now_ + 20;
    SetTickNow(start);
    Server(183, B({33}) + I32(0) + B({3}));
    Server(183, B({42}) + I32(kCompanionOwnId) + B({1, 3}));
    EXPECT_EQ(pet.OnErrand, 1);
    Sent();
    // Past the default outing of 10 + 2 s and its 3 s of waiting: nothing is asked yet.
    now_ = start + 12100;
    FrameAt(700, 500);
    now_ += 3100;
    FrameAt(700, 500);
    EXPECT_EQ(OutingAsks(), 0);
    // At the end of the practice the waiting starts; 3 s on the pet asks, and again 3 s on.
    now_ = start + practice + 50;
    FrameAt(700, 500);
    EXPECT_EQ(OutingAsks(), 0);
    now_ += 3000;
    FrameAt(700, 500);
    EXPECT_EQ(OutingAsks(), 1);
    // The next frame starts the waiting again.
    FrameAt(700, 500);
    now_ += 2900;
    FrameAt(700, 500);
    EXPECT_EQ(OutingAsks(), 0);
    now_ += 100;
    FrameAt(700, 500);
    EXPECT_EQ(OutingAsks(), 1);
}

// The hovered own pet names itself in the colour of its satiety (red up to 30), with its
// satiety and fatigue in yellow above.
TEST_F(PetFollowerWires, TheHoveredOwnPetShowsItsNameInTheColourOfItsSatietyAndItsFigures) {
    ItemTableScope items(900);
    items.Add(52001, 20, "pet");
    // The composer's files: the pet's sprite (20504) standing and walking, nothing else.
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "item3.dat", "x"));
    ASSERT_TRUE(platform::CreateDirs(dir_.path() / "role"));
    for (const char* pal : {"girl.pal", "boy01.pal", "boy02.pal"})
        ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "role" / pal, SimplePaletteRecord("G1MA01", 0x5000)));
    const std::string figure = UniformSpriteEntry(RampPalette(0x2000), 8, -12, -36, 24, 36);
    ASSERT_TRUE(WriteArchive(dir_.path() / "role" / "NPC.mrg", {{"role\\20504s.cp", figure}, {"role\\20504w.cp", figure}}));
    Tmainrole composer;
    ScopedGlobal<Tmainrole*> composerScope(MainRole(), &composer);
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    Tzv_Pet& pet = OwnPet(20, 100, 10);
    ASSERT_EQ(pet.Sprite, 20504);
    // The mouse comes to rest on the pet's figure.
    const int32_t sx = pet.X - MapCtrl()->CameraLeft, sy = pet.Y - MapCtrl()->CameraTop;
    bool onPet = false;
    for (int32_t y = sy - 80; y <= sy && !onPet; y += 4)
        for (int32_t x = sx - 12; x <= sx + 12 && !onPet; x += 4) {
            FrameAt(x, y);
            onPet = MenuHandler()->Hovered == &pet;
        }
    ASSERT_TRUE(onPet) << "no point of the pet's figure";
    const int32_t nameX = sx - 4 * 3, nameY = sy - 68;
    EXPECT_EQ(pet.NameColour, 0xF800);
    EXPECT_TRUE(TextShownAt(surface_, nameX, nameY, "Bao", 0xF800));
    EXPECT_TRUE(TextShownAt(surface_, nameX, nameY - 40, "饱食度20", 0xFFE0));
    EXPECT_TRUE(TextShownAt(surface_, nameX, nameY - 20, "疲劳值100", 0xFFE0));
    // Off the pet, its label goes.
    FrameAt(700, 500);
    EXPECT_FALSE(TextShownAt(surface_, nameX, nameY, "Bao", 0xF800));
}

// Remains on the tile map: the bundles come from the server (131), drawn with the remains
// item's small ground picture, which the mouse finds as the map is drawn; the own avatar
// wears an NPC figure of the data so that it can be the target of a drop.
class RemainsWires : public MapCompanionWires {
protected:
    static constexpr uint16_t kBundlePixel = 0x39E7;
    RemainsWires() {
        items_.Add(Tqo_BodyManager::kBundleItem, 20, "remains").GroundPicture.Set("gdrm");
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "items.mrg",
                                 {{"gdrm", RawPicture8(36, 36, std::vector<uint16_t>(36 * 36, kBundlePixel))}}));
        pictures_.OpenArchives(DataRoot() + "pic\\items.mrg");
        EXPECT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "item3.dat", "x"));
        EXPECT_TRUE(platform::CreateDirs(dir_.path() / "role"));
        for (const char* pal : {"girl.pal", "boy01.pal", "boy02.pal"})
            EXPECT_TRUE(platform::WriteFileReplacing(dir_.path() / "role" / pal, SimplePaletteRecord("G1MA01", 0x5000)));
        const std::string figure = UniformSpriteEntry(RampPalette(0x2000), 8, -12, -36, 24, 36);
        EXPECT_TRUE(WriteArchive(dir_.path() / "role" / "NPC.mrg", {{"role\\10001s.cp", figure}, {"role\\10001w.cp", figure}}));
        composer_ = std::make_unique<Tmainrole>();
        MainRole() = composer_.get();
        Tqo_Man& own = *ManManager()->OwnAvatar();
        own.Transformed = 1;
        own.TransformSprite = 10001;
        LoadCodedFont();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
    }
    ~RemainsWires() override { MainRole() = nullptr; }
    // A screen point on the own avatar's figure (the mouse searched over it frame by frame).
    std::pair<int32_t, int32_t> PointOnOwnAvatar() {
        const Tqo_Man& own = *ManManager()->OwnAvatar();
        const int32_t sx = own.X - MapCtrl()->CameraLeft, sy = own.Y - MapCtrl()->CameraTop;
        for (int32_t y = sy - 80; y <= sy; y += 4)
            for (int32_t x = sx - 12; x <= sx + 12; x += 4) {
                FrameAt(x, y);
                if (MenuHandler()->Hovered == &OwnAvatarHitTarget()) return {x, y};
            }
        ADD_FAILURE() << "no point of the own avatar's figure";
        return {0, 0};
    }
    ItemTableScope items_{900};
    ScopedGlobal<int32_t> slots_{GroundSlotCount(), 40};
    Tqo_DXSurItemDB pictures_{false};
    ScopedGlobal<Tqo_DXSurItemDB*> picturesGlobal_{ItemPictureDB(), &pictures_};
    ScopedGlobal<Tmainrole*> composerGlobal_{MainRole(), nullptr};
    std::unique_ptr<Tmainrole> composer_;
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer_{ChineseRenderer(), nullptr};
};

// A bundle is drawn 27 x 27 on the tile map and named after its owner ("无名遗物" for
// none, "某人的遗物" for one the player directory does not hold) in green under the mouse;
// a press takes it onto the cursor (off the map), a release on empty ground puts it back
// and sends nothing, a release on the own avatar asks the server for it (15) and the
// bundle, being picked up, is neither drawn nor taken again.
TEST_F(RemainsWires, ABundleUnderTheMouseIsNamedAndDraggedOntoTheOwnAvatarToBePickedUp) {
    Server(131, I32(0) + U16(7001) + U16(9) + U16(100) + U16(300) + I32(77) + U16(7002) + U16(4) + U16(200) +
                    U16(300));
    ASSERT_EQ(BodyManager()->Count(), 2);
    const int32_t cx = MapCtrl()->CameraLeft, cy = MapCtrl()->CameraTop;
    struct Case {
        int32_t x;
        const char* name;
    };
    for (const Case& k : {Case{100, "无名遗物"}, Case{200, "某人的遗物"}}) {
        SCOPED_TRACE(k.name);
        // The 27 x 27 picture's top-left lies 18 pixels up and left of the bundle's point: the
        // mouse 28 pixels in misses it (the 36 x 36 picture would still be under it).
        FrameAt(k.x - cx - 18 + 28, 300 - cy - 18 + 28);
        EXPECT_EQ(MenuHandler()->Hovered, nullptr);
        FrameAt(k.x - cx - 18 + 26, 300 - cy - 18 + 26);
        ASSERT_NE(dynamic_cast<Tqo_Body*>(MenuHandler()->Hovered), nullptr);
        const ByteString name(k.name);
        EXPECT_TRUE(TextShownAt(surface_, k.x - cx - 4 * static_cast<int32_t>(name.size()), 300 - cy - 8, name, 0x07E0));
    }
    Tqo_Body& nameless = *BodyManager()->At(BodyManager()->FindRemains(7001, 9, 100, 300, 0));
    const auto [ax, ay] = PointOnOwnAvatar();
    // Pressed, the bundle hangs on the cursor and leaves the map's picture.
    FrameAt(100 - cx - 10, 300 - cy - 10);
    MenuHandler()->MouseDown(0, 0, 100 - cx - 10, 300 - cy - 10);
    EXPECT_EQ(nameless.OnCursor, 1);
    EXPECT_TRUE(GameCursor()->Holding);
    FrameAt(100 - cx - 10, 300 - cy - 10);
    EXPECT_EQ(MenuHandler()->Hovered, nullptr);
    // Let go on empty ground: it lies where it lay, nothing is asked.
    MenuHandler()->MouseUp(0, 0, 500, 500);
    EXPECT_EQ(nameless.OnCursor, 0);
    EXPECT_FALSE(GameCursor()->Holding);
    EXPECT_EQ(nameless.State, 0);
    EXPECT_TRUE(Sent().empty());
    FrameAt(100 - cx - 10, 300 - cy - 10);
    EXPECT_EQ(MenuHandler()->Hovered, &nameless);
    // Dragged onto the own avatar: the pick-up is asked for by the bundle's two words and
    // its point.
    FrameAt(100 - cx - 10, 300 - cy - 10);
    MenuHandler()->MouseDown(0, 0, 100 - cx - 10, 300 - cy - 10);
    FrameAt(ax, ay);
    ASSERT_EQ(MenuHandler()->Hovered, &OwnAvatarHitTarget());
    MenuHandler()->MouseUp(0, 0, ax, ay);
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 10), B({15}) + U16(100) + U16(300) + B({0}) + U16(7001) + U16(9));
    EXPECT_EQ(nameless.State, 1);
    FrameAt(100 - cx - 10, 300 - cy - 10);
    EXPECT_NE(MenuHandler()->Hovered, &nameless);
    MenuHandler()->MouseDown(0, 0, 100 - cx - 10, 300 - cy - 10);
    EXPECT_FALSE(GameCursor()->Holding);
    MenuHandler()->MouseUp(0, 0, 100 - cx - 10, 300 - cy - 10);
    EXPECT_TRUE(Sent().empty());
}


// Loose items on the tile map from the server's ground list (61), with the game windows
// made so that the inventory exists: an item pressed rides on the cursor, its 36 x 36
// ground picture drawn at the mouse over everything else of the frame and not at its
// place; let go on the own avatar it is weighed against the carrying limit (five times
// attribute 30 here) and asked for (15) or refused with "负重不足". The waist pack switches
// the inventory to its layout before the weight test, so a refused pack leaves it so.
class GroundItemWires : public RemainsWires {
protected:
    static constexpr uint16_t kStone = 1300, kPack = 40943;
    GroundItemWires() {
        items_.Add(kStone, 20, "stone").GroundPicture.Set("gdrm");
        items_.Add(kPack, 18, "pack").GroundPicture.Set("gdrm");
        ItemRecordOfId(kStone).Weight = 5;
        ItemRecordOfId(kPack).Weight = 6;
        client_.Context().Windows().CreateGameWindows(false);
    }
    ~GroundItemWires() override {
        MenuHandler()->ProcessQueues();
        ItemPictureDB() = nullptr;  // the fixture's own, not the game windows'
        client_.Context().Windows().FreeGameWindows();
    }
    static ByteString Record(uint16_t id, uint16_t x, uint16_t y) { return U16(id) + U16(0) + B(3) + U16(x) + U16(y); }
    Tqo_GroundItem& Lying(uint16_t id) {
        const int32_t place = GdItemManager()->FindItem({id, 0, 3}, id == kStone ? 150 : 250, 300, ground_state::kLying);
        EXPECT_GE(place, 0);
        return *GdItemManager()->At(place);
    }
    // The item at map point (x, 300) pressed, carried onto the own avatar and let go there;
    // `dragged` checks the frame drawn on the way.
    void CarryOntoOwnAvatar(int32_t x, const std::function<void(int32_t, int32_t)>& dragged) {
        const int32_t cx = MapCtrl()->CameraLeft, cy = MapCtrl()->CameraTop;
        FrameAt(x - cx, 300 - cy);
        ASSERT_NE(dynamic_cast<Tqo_GroundItem*>(MenuHandler()->Hovered), nullptr);
        MenuHandler()->MouseDown(0, 0, x - cx, 300 - cy);
        ASSERT_TRUE(GameCursor()->Holding);
        FrameAt(avatarX_, avatarY_);
        ASSERT_EQ(MenuHandler()->Hovered, &OwnAvatarHitTarget());
        dragged(cx, cy);
        MenuHandler()->MouseUp(0, 0, avatarX_, avatarY_);
        MenuHandler()->ProcessQueues();
    }
    // The map's objects as this frame composes them (before the scene's shading).
    const Tqo_PlainPic& MapPicture() {
        map_.SetSize(800, 600);
        MapCtrl()->DrawMapObjects(map_);
        return map_;
    }
    Tqo_PlainPic map_;
    int32_t avatarX_ = 0, avatarY_ = 0;
};

TEST_F(GroundItemWires, ACarriedItemIsDrawnAtTheMouseAndWeighedWhenLetGoOnTheOwnAvatar) {
    Server(123, B({30, 0}) + I32(1));  // carrying limit 5, nothing carried
    std::tie(avatarX_, avatarY_) = PointOnOwnAvatar();
    Server(61, Record(kStone, 150, 300) + Record(kPack, 250, 300));
    ASSERT_EQ(GdItemManager()->Count(), 2);
    Tqo_ItemForm& inventory = *ItemForm();
    ASSERT_EQ(inventory.Layout, 2);
    Tqo_GroundItem& pack = Lying(kPack);
    Tqo_GroundItem& stone = Lying(kStone);
    // The pack (weight 6) rides on the cursor: its picture at the mouse minus 18 over the
    // avatar's figure, none at its place; on the avatar the inventory takes the pack's
    // layout, then the weight refuses it.
    Sent();
    CarryOntoOwnAvatar(250, [&](int32_t cx, int32_t cy) {
        const Tqo_PlainPic& map = MapPicture();
        EXPECT_EQ(map.PixelAt(avatarX_ - 18, avatarY_ - 18), kBundlePixel);
        EXPECT_EQ(map.PixelAt(avatarX_ + 17, avatarY_ + 17), kBundlePixel);
        EXPECT_NE(map.PixelAt(avatarX_ + 18, avatarY_ + 18), kBundlePixel);
        EXPECT_NE(map.PixelAt(250 - cx, 300 - cy), kBundlePixel);
    });
    EXPECT_EQ(Notes(), std::vector<ByteString>{"负重不足"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(pack.State, ground_state::kLying);
    EXPECT_EQ(pack.OnCursor, 0);
    EXPECT_FALSE(GameCursor()->Holding);
    EXPECT_EQ(inventory.Layout, 1);
    EXPECT_EQ(inventory.TabRowTop, 126);
    // Let go, the pack lies at its place again.
    FrameAt(700, 500);
    EXPECT_EQ(MapPicture().PixelAt(250 - MapCtrl()->CameraLeft, 300 - MapCtrl()->CameraTop), kBundlePixel);
    // Under the mouse the stone's name shows over it in green.
    FrameAt(150 - MapCtrl()->CameraLeft, 300 - MapCtrl()->CameraTop);
    EXPECT_TRUE(TextShownAt(surface_, 150 - MapCtrl()->CameraLeft - 4 * 5, 300 - MapCtrl()->CameraTop - 8, "stone", 0x07E0));
    // The stone (weight 5) fits and is asked for by its words and its point; asked for, it
    // is neither drawn nor taken again.
    CarryOntoOwnAvatar(150, [](int32_t, int32_t) {});
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 10), B({15}) + U16(150) + U16(300) + B({3}) + U16(kStone) + U16(0));
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(stone.State, ground_state::kPickUpPending);
    EXPECT_EQ(OwnRole()->Attr50, 0);  // what was carried before
    const int32_t cx = MapCtrl()->CameraLeft, cy = MapCtrl()->CameraTop;
    FrameAt(150 - cx, 300 - cy);
    EXPECT_NE(MenuHandler()->Hovered, &stone);
    MenuHandler()->MouseDown(0, 0, 150 - cx, 300 - cy);
    EXPECT_FALSE(GameCursor()->Holding);
    MenuHandler()->MouseUp(0, 0, 150 - cx, 300 - cy);
}


// The goods around another character's stall (from the stall message 189/46) are asked
// for when pressed (160/47 with the owner and the goods' place) and never ride on the
// cursor; the goods of the own stall ask nothing.
TEST_F(GroundItemWires, APressOnStallGoodsAsksForThemUnlessTheStallIsTheOwn) {
    // The own stall's sign marks the own stall as standing; the tests after this one start
    // without it.
    ScopedGlobal<TStallState> stall{StallState(), TStallState{}};
    for (const int32_t owner : {77, kCompanionOwnId}) {
        SCOPED_TRACE(owner);
        ByteString sign = B({46}) + I32(owner) + I32(400) + I32(360) + B({1, 0, 1, 5}) + U16(kStone) + B({0, 0});
        Server(189, sign);
        const int32_t place = GdItemManager()->FindOwned(owner, 5);
        ASSERT_GE(place, 0);
        const Tqo_GroundItem& goods = *GdItemManager()->At(place);
        ASSERT_EQ(goods.State, 25);
        const int32_t x = goods.X - MapCtrl()->CameraLeft, y = goods.Y - MapCtrl()->CameraTop;
        FrameAt(x, y);
        ASSERT_EQ(MenuHandler()->Hovered, &goods);
        EXPECT_TRUE(TextShownAt(surface_, x - 4 * 5, y - 8, "stone", 0xF800)) << "stall goods are named in red";
        Sent();
        MenuHandler()->MouseDown(0, 0, x, y);
        EXPECT_FALSE(GameCursor()->Holding);
        MenuHandler()->MouseUp(0, 0, x, y);
        MenuHandler()->ProcessQueues();
        const std::vector<ByteString> sent = Sent();
        if (owner == 77) {
            EXPECT_EQ(sent, std::vector<ByteString>{B({160, 47}) + I32(77) + B({5})});
            EXPECT_EQ(OwnRole()->ViewedStallOwner, 77);
            EXPECT_EQ(OwnRole()->ViewedStallPlace, 5);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(OwnRole()->ViewedStallOwner, 77) << "the own stall leaves what was asked before";
        }
    }
}


// On the event maps (3301 to 3305 and 3307) while the timed event of kind 4 runs (169/100),
// the event's NPC moves (169/101) place copies of the map's NPC of that kind, shown, and
// take them away again by their place; every placed copy counts, a removal where none
// stands changes nothing.
TEST_F(GroundItemWires, TheEventMapsNpcMovesPlaceAndRemoveCopiesOfTheNpc) {
    NpcPlacement p;
    p.Number = 3;
    p.NpcId = 39100;
    p.Name = "Guard";
    p.HomeCellX = 4;
    p.HomeCellY = 4;
    NpcManager()->LoadMapNpcs({p});
    const int32_t before = NpcManager()->Count;
    ManManager()->OwnAvatar()->MapId = 3301;
    Server(169, B({100, 1, 0, 4}));  // the event runs, kind 4
    auto move = [](uint16_t x, uint16_t y, uint8_t op) { return U16(39100) + U16(x) + U16(y) + B(op); };
    Server(169, B({101}) + U16(1) + move(500, 420, 1));
    EXPECT_EQ(NpcManager()->Count, before + 1);
    EXPECT_EQ(NpcManager()->CopyCount, 1);
    const Tqo_NPC* copy = nullptr;
    for (int32_t i = 0; i < NpcManager()->Top; ++i)
        if (const Tqo_NPC* n = NpcManager()->At(i); n != nullptr && n->X == 500 && n->Y == 420) copy = n;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->NpcId, 39100);
    EXPECT_EQ(copy->Number, 3);
    EXPECT_EQ(copy->Name, ByteString("Guard"));
    EXPECT_EQ(copy->Shown, 1);
    Server(169, B({101}) + U16(1) + move(600, 420, 2));  // none stands there
    EXPECT_EQ(NpcManager()->Count, before + 1);
    EXPECT_EQ(NpcManager()->CopyCount, 1);
    Server(169, B({101}) + U16(1) + move(500, 420, 2));
    EXPECT_EQ(NpcManager()->Count, before);
    EXPECT_EQ(NpcManager()->CopyCount, 0);
}

// The team contest's marks (169/173) show the nth NPC of a kind: mark 14 the second 60777,
// once a stage (169/174) is running; before that the mark shows nothing.
TEST_F(GroundItemWires, TheContestsMarksShowTheNthNpcOfTheirKind) {
    std::vector<NpcPlacement> placed;
    for (int16_t number = 1; number <= 2; ++number) {
        NpcPlacement p;
        p.Number = number;
        p.NpcId = 60777;
        p.Name = "Lee";
        p.HomeCellX = 4 + number;
        p.HomeCellY = 4;
        placed.push_back(p);
    }
    NpcManager()->LoadMapNpcs(placed);
    std::vector<Tqo_NPC*> lees;
    for (int32_t i = 0; i < NpcManager()->Top; ++i)
        if (Tqo_NPC* n = NpcManager()->At(i); n != nullptr && n->NpcId == 60777) lees.push_back(n);
    ASSERT_EQ(lees.size(), 2u);
    for (Tqo_NPC* n : lees) n->SetShown(false);
    ManManager()->OwnAvatar()->MapId = 3301;
    Server(169, B({173, 14}));  // no stage yet
    EXPECT_EQ(lees[1]->Shown, 0);
    Server(169, B({174, 1}));
    Server(169, B({173, 14}));
    EXPECT_EQ(lees[0]->Shown, 0);
    EXPECT_EQ(lees[1]->Shown, 1);
}


// The statues (NPC 41288) as the map draws every name: a title statue shows the title of
// its place and, below it, the holder of the place's top-three record (189/67); a ranking
// statue shows the top organisation and its holder once the ranking record (181/35) holds
// both and a value; the statue's own name comes 36 pixels lower.
class StatueNameWires : public MapCompanionWires {
protected:
    StatueNameWires() {
        LoadCodedFont();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
        settings_.Options[64] = 1;
        // The ranking record, as the main window's start-up creates it.
        client_.Context().Windows().CreateRankingHandler();
    }
    ~StatueNameWires() override { client_.Context().Windows().FreeProgramObjects(); }
    Tqo_NPC& Statue(int16_t number, int32_t cellX) {
        NpcPlacement p;
        p.Number = number;
        p.NpcId = 41288;
        p.Name = "Stone";
        p.HomeCellX = cellX;
        p.HomeCellY = 6;
        NpcManager()->LoadMapNpcs({p});
        Tqo_NPC* n = NpcManager()->At(NpcManager()->Top - 1);
        EXPECT_NE(n, nullptr);
        return *n;
    }
    // Three 45-byte top-three records: the holder's name at byte 8 (a length byte
    // first), the state at byte 28.
    static ByteString TopThree(const std::array<ByteString, 3>& holders) {
        ByteString out;
        for (const ByteString& name : holders) {
            ByteString rec(45, '\0');
            rec[8] = static_cast<char>(name.size());
            rec.replace(9, name.size(), name);
            rec[28] = name.empty() ? 0 : 2;
            out += rec;
        }
        return out;
    }
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal_{GameSet(), &settings_};
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer_{ChineseRenderer(), nullptr};
};

TEST_F(StatueNameWires, TitleStatuesShowTheirPlaceAndHolderAndTheRankingStatueTheTopOrganisation) {
    Server(189, ByteString(1, '\x43') + TopThree({"Ann", "", "Cid"}));
    struct Case {
        int16_t number;
        ByteString title, holder;
    };
    const std::vector<Case> cases{{38, "冠军", "Ann"}, {39, "亚军", ""}, {36, "季军", "Cid"}};
    std::vector<Tqo_NPC*> statues;
    for (std::size_t i = 0; i < cases.size(); ++i) statues.push_back(&Statue(cases[i].number, 2 + 3 * static_cast<int32_t>(i)));
    Tqo_NPC& ranking = Statue(37, 11);
    Tqo_NPC& other = Statue(12, 14);
    FrameAt(790, 590);
    auto nameLine = [](const Tqo_NPC& n) {
        return std::pair<int32_t, int32_t>{n.X - MapCtrl()->CameraLeft - 40, n.Y - MapCtrl()->CameraTop - 82};
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].number);
        const auto [x, y] = nameLine(*statues[i]);
        EXPECT_TRUE(TextShownAt(surface_, x, y, cases[i].title, 0xFFE0));
        if (!cases[i].holder.empty()) {
            EXPECT_TRUE(TextShownAt(surface_, x, y + 18, cases[i].holder, 0xFFE0));
        }
        EXPECT_TRUE(TextShownAt(surface_, x, y + 36, "Stone", 0xFFE0));
    }
    // No ranking yet: the ranking statue and any other statue keep their name on its line.
    for (Tqo_NPC* n : {&ranking, &other}) {
        const auto [x, y] = nameLine(*n);
        EXPECT_TRUE(TextShownAt(surface_, x, y, "Stone", 0xFFE0));
    }
    OrgManager()->FindOrAdd(5)->Name = "Red";
    auto record = [](int32_t value) {
        const ByteString name = "Boss";
        return ByteString(1, '\x23') + Le(5, 4) + Le(value, 4) + ByteString(1, '\x01') + Le(4, 2) + name;
    };
    Server(181, record(900));
    FrameAt(790, 590);
    {
        const auto [x, y] = nameLine(ranking);
        EXPECT_TRUE(TextShownAt(surface_, x, y, "Red-Boss", 0xFFE0));
        EXPECT_TRUE(TextShownAt(surface_, x, y + 36, "Stone", 0xFFE0));
        const auto [ox, oy] = nameLine(other);
        EXPECT_TRUE(TextShownAt(surface_, ox, oy, "Stone", 0xFFE0));
    }
    // A ranking of value 0 names no organisation: the block goes.
    Server(181, record(0));
    FrameAt(790, 590);
    const auto [x, y] = nameLine(ranking);
    EXPECT_TRUE(TextShownAt(surface_, x, y, "Stone", 0xFFE0));
}

// The statues' pictures follow the server: the top-three records (189/67) give the three
// area statues (38, 39, 36) the picture of their record's state while the own avatar is
// on map 2800, and the ranking record (181/35) the ranking statue (37) by its kind; a
// kind without a picture puts back the plain statue only when one had been set.
TEST_F(StatueNameWires, TheStatuesPicturesFollowTheAreaStatesAndTheRankingKind) {
    Tqo_NPC& first = Statue(38, 2);
    Tqo_NPC& second = Statue(39, 5);
    Tqo_NPC& third = Statue(36, 8);
    Tqo_NPC& ranking = Statue(37, 11);
    for (Tqo_NPC* n : {&first, &second, &third, &ranking}) n->Sprite = 1;
    auto areas = [](uint8_t a, uint8_t b, uint8_t c) {
        ByteString out;
        for (const uint8_t state : {a, b, c}) {
            ByteString rec(45, '\0');
            rec[8] = 1;
            rec[9] = 'A';
            rec[28] = static_cast<char>(state);
            out += rec;
        }
        return ByteString(1, '\x43') + out;
    };
    // Off map 2800 the records change no picture.
    ASSERT_NE(client_.Context().OwnCharacter().MapId(), 2800);
    Server(189, areas(2, 1, 0));
    EXPECT_EQ(first.Sprite, 1);
    // The own character's map is its avatar's, entry 0 of the table.
    ManManager()->OwnAvatar()->MapId = 2800;
    if (Tqo_Man* entry0 = ManManager()->GetMan(0)) entry0->MapId = 2800;
    ASSERT_EQ(client_.Context().OwnCharacter().MapId(), 2800);
    Server(189, areas(2, 1, 0));
    EXPECT_EQ(first.Sprite, 41388);
    EXPECT_EQ(second.Sprite, 41386);
    EXPECT_EQ(third.Sprite, 41378);
    Server(189, areas(0, 2, 1));
    EXPECT_EQ(first.Sprite, 41378);
    EXPECT_EQ(second.Sprite, 41389);
    EXPECT_EQ(third.Sprite, 41387);
    EXPECT_EQ(ranking.Sprite, 1) << "the ranking statue is not an area's";
    auto record = [](uint8_t kind) {
        return ByteString(1, '\x23') + Le(5, 4) + Le(900, 4) + ByteString(1, static_cast<char>(kind)) + Le(1, 2) + "B";
    };
    // Kind 0 with nothing set before leaves the statue as it is.
    Server(181, record(0));
    EXPECT_EQ(ranking.Sprite, 1);
    Server(181, record(2));
    EXPECT_EQ(ranking.Sprite, 41390);
    Server(181, record(1));
    EXPECT_EQ(ranking.Sprite, 41387);
    Server(181, record(0));
    EXPECT_EQ(ranking.Sprite, 41378);
    ranking.Sprite = 1;
    Server(181, record(3));
    EXPECT_EQ(ranking.Sprite, 1) << "the plain statue came back once";
}


// A member of the first gang (47/3 names it) carries "天下第一帮" over its gang's name,
// both wide, the title in gold and the name in red; where the menu pictures hold the first
// gang's own picture ("org1st") it stands in the title's place and the name comes 20
// pixels under it. A member of another gang shows only its gang's name.
TEST_F(StatueNameWires, TheFirstGangsMembersCarryItsTitleOrPictureOverTheGangsName) {
    constexpr int32_t kMember = 5001, kOther = 5002;
    auto appear = [](int32_t id, int32_t x) {
        Tqo_Man& man = *ManManager()->GetMan(ManManager()->AddMan(id));
        man.MapId = 9001;
        man.PlaceAt(x, 300, 4);
    };
    appear(kMember, 300);
    appear(kOther, 600);
    // The two players' records (64): name, nickname, figures, sect 0, gang, party.
    auto record = [](int32_t id, const ByteString& name, uint16_t gang) {
        return I32(id) + B(static_cast<uint8_t>(name.size())) + name + B({0, 1, 1}) + U16(0) + U16(gang) + U16(0);
    };
    Server(64, record(kMember, "Ann", 12) + record(kOther, "Bob", 13));
    auto gang = [](uint16_t id, const ByteString& name) {
        ByteString g = U16(id);
        for (int32_t place = 1; place <= 15; ++place) g += I32(0);
        return g + B(static_cast<uint8_t>(name.size())) + name;
    };
    Server(68, gang(12, "Tigers") + gang(13, "Wolves"));
    Server(47, B({3}) + U16(12));
    const auto column = [](int32_t x) {
        return std::pair<int32_t, int32_t>{x - MapCtrl()->CameraLeft - 40, 300 - MapCtrl()->CameraTop - 118};
    };
    FrameAt(790, 590);
    {
        const auto [x, y] = column(300);
        EXPECT_TRUE(TextShownAt(surface_, x, y, "天下第一帮", 0xFE04, 1));
        EXPECT_TRUE(TextShownAt(surface_, x, y + 18, "Tigers", 0xF800, 1));
        const auto [ox, oy] = column(600);
        EXPECT_TRUE(TextShownAt(surface_, ox, oy, "Wolves", 0xF800, 1)) << "another gang: its name only";
    }
    // The first gang's picture.
    constexpr uint16_t kPicture = 0x1234;
    EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg",
                             {{"org1st", RawPicture12(30, 16, std::vector<uint16_t>(30 * 16, kPicture))}}));
    Tqo_CachePicDB pictures("pic\\menu.mrg");
    pictures.ApplyVideoMemoryClass(2);
    ScopedGlobal<Tqo_CachePicDB*> picturesGlobal(PictureDB(), &pictures);
    FrameAt(790, 590);
    const auto [x, y] = column(300);
    EXPECT_EQ(surface_.PixelAt(x + 5, y + 5), kPicture);
    EXPECT_FALSE(TextShownAt(surface_, x, y, "天下第一帮", 0xFE04, 1));
    EXPECT_TRUE(TextShownAt(surface_, x, y + 20, "Tigers", 0xF800, 1));
}

// The ranked players (47/4) carry their rank titles, wide in gold; the first of the
// self-created arts (47/5, an entry of kind 101) carries "自创第一人" above them, in cyan
// when it also holds a rank title.
TEST_F(StatueNameWires, TheFirstSelfArtTitleStandsInCyanOverTheRankTitleOfARankedPlayer) {
    constexpr int32_t kFirst = 5001, kSecond = 5002;
    for (const auto& [id, x] : {std::pair<int32_t, int32_t>{kFirst, 300}, {kSecond, 600}}) {
        Tqo_Man& man = *ManManager()->GetMan(ManManager()->AddMan(id));
        man.MapId = 9001;
        man.PlaceAt(x, 300, 4);
    }
    Server(47, B({4}) + I32(kFirst) + I32(kSecond) + I32(0));
    Server(47, B({5, 1, 101, 1}) + I32(kFirst));
    FrameAt(790, 590);
    const auto column = [](int32_t x) {
        return std::pair<int32_t, int32_t>{x - MapCtrl()->CameraLeft - 40, 300 - MapCtrl()->CameraTop - 118};
    };
    const auto [x, y] = column(300);
    EXPECT_TRUE(TextShownAt(surface_, x, y, "自创第一人", 0x07FF, 1));
    EXPECT_TRUE(TextShownAt(surface_, x, y + 18, "武林盟主", 0xFE04, 1));
    const auto [sx, sy] = column(600);
    EXPECT_TRUE(TextShownAt(surface_, sx, sy, "武林霸主", 0xFE04, 1)) << "the second rank title, alone";
}

// A player's figure on the tile map as the composer builds it from the data: the own
// avatar's player record (code 96) gives figure 1, which wears the default look's part
// until the server shows a worn weapon (code 23) with a part of its own; each frame the
// map camera draws the body with the parts over it at three-quarter size, and the mouse
// on the figure's pixels finds the avatar.
class PlayerFigureWires : public MapCompanionWires {
protected:
    static constexpr uint16_t kWeapon = 11001;
    static constexpr uint16_t kBodyColour = 0x1001;     // the body's palette (0x1000 + i), index 1
    static constexpr uint16_t kDefaultColour = 0x410A;  // "M1MA01" variant 1, index 10
    static constexpr uint16_t kWeaponColour = 0x6214;   // "M1MB02" variant 2, index 20
    PlayerFigureWires() {
        ItemRd& weapon = items_.Add(kWeapon, 1, "blade");
        weapon.MalePart.Set("mb0202");
        weapon.FemalePart.Set("mb0202");
        ItemCount() = std::max<uint16_t>(ItemCount(), 900);  // the composer reads the records up to the count
        EXPECT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "item3.dat", "x"));
        EXPECT_TRUE(platform::CreateDirs(dir_.path() / "role"));
        for (const char* pal : {"girl.pal", "boy02.pal"})
            EXPECT_TRUE(platform::WriteFileReplacing(dir_.path() / "role" / pal, SimplePaletteRecord("G1MA01", 0x5000)));
        EXPECT_TRUE(platform::WriteFileReplacing(dir_.path() / "role" / "boy01.pal",
                                                 SimplePaletteRecord("M1MA01", 0x4000) + SimplePaletteRecord("M1MB02", 0x6000)));
        // Standing (action 7), every direction alike: a 16 x 24 body, the default look's
        // 8 x 8 part at its top and the weapon's 8 x 8 part at its bottom.
        auto entry = [](const std::vector<uint16_t>& palette, SpriteFrameSpec frame) {
            return SpriteEntry(palette, std::vector<SpriteFrameSpec>(8, frame));
        };
        EXPECT_TRUE(WriteArchive(dir_.path() / "role" / "boy01.mrg",
                                 {{"role\\m10000.cp7", entry(RampPalette(0x1000), SolidFrame(-8, -24, 16, 24, 1))},
                                  {"role\\m1MA01.cp7", entry({}, SolidFrame(-4, -24, 8, 8, 10))},
                                  {"role\\m1MB02.cp7", entry({}, SolidFrame(-4, -8, 8, 8, 20))}}));
        composer_ = std::make_unique<Tmainrole>();
        MainRole() = composer_.get();
    }
    ~PlayerFigureWires() override { MainRole() = nullptr; }
    // One frame of the map camera (the world's figures as the scene draws them, before the
    // light map shades them) with the mouse resting at (x, y).
    void MapFrameAt(int32_t x, int32_t y) {
        now_ += 20;
        SetTickNow(now_);
        Tqo_MenuHandler& h = *MenuHandler();
        h.MouseMove(0, x, y);
        h.BeginFrameHover();
        picture_.SetSize(800, 600);
        for (int32_t i = 0; i < 800 * 600; ++i) picture_.Pixels()[i] = 0;
        MapCtrl()->DrawMapObjects(picture_);
        h.DrawAll();
        h.ProcessQueues();
    }
    // The points of the last frame that show `colour`.
    std::vector<std::pair<int32_t, int32_t>> PointsOf(uint16_t colour) const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x)
                if (picture_.PixelAt(x, y) == colour) out.emplace_back(x, y);
        return out;
    }
    // Every point of `inner` lies in the bounding box of `outer`.
    static bool Within(const std::vector<std::pair<int32_t, int32_t>>& inner,
                       const std::vector<std::pair<int32_t, int32_t>>& outer) {
        if (outer.empty()) return false;
        int32_t l = 800, t = 600, r = -1, b = -1;
        for (const auto& [x, y] : outer) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        return std::all_of(inner.begin(), inner.end(),
                           [&](const auto& p) { return p.first >= l && p.first <= r && p.second >= t && p.second <= b; });
    }
    Tqo_PlainPic picture_;
    ItemTableScope items_{900};
    ScopedGlobal<Tmainrole*> composerGlobal_{MainRole(), nullptr};
    std::unique_ptr<Tmainrole> composer_;
};

TEST_F(PlayerFigureWires, TheAvatarIsDrawnFromItsBodyAndWornPartsAndFoundUnderTheMouse) {
    // Player record: name, nickname, base and shown figure 1, sect, gang, party.
    Server(96, I32(kCompanionOwnId) + B({3}) + ByteString("Ann") + B({0, 1, 1}) + U16(0) + U16(0) + U16(0));
    ASSERT_EQ(ManManager()->OwnAvatar()->GetFigure(), 1);
    MapFrameAt(-100, -100);
    const auto body = PointsOf(kBodyColour);
    const auto look = PointsOf(kDefaultColour);
    ASSERT_FALSE(body.empty());
    // Nothing worn in the first place: the default look's part, over the body.
    EXPECT_FALSE(look.empty());
    EXPECT_TRUE(Within(look, body));
    EXPECT_TRUE(PointsOf(kWeaponColour).empty());
    // The worn weapon (slot 6) adds its own part over the body, in its colour variant.
    Server(23, I32(kCompanionOwnId) + B({6}) + U16(kWeapon) + U16(0) + B({50}));
    MapFrameAt(-100, -100);
    const auto weapon = PointsOf(kWeaponColour);
    EXPECT_EQ(weapon.size(), look.size());
    EXPECT_TRUE(Within(weapon, body));
    EXPECT_EQ(PointsOf(kDefaultColour), look);
    EXPECT_EQ(PointsOf(kBodyColour).size(), body.size() - weapon.size());
    // The mouse on the figure: the avatar is hovered from the next frame on; off it, not.
    const auto [bx, by] = body.front();
    MapFrameAt(bx, by);
    MapFrameAt(bx, by);
    EXPECT_EQ(MenuHandler()->Hovered, &OwnAvatarHitTarget());
    MapFrameAt(bx, by - 60);
    MapFrameAt(bx, by - 60);
    EXPECT_NE(MenuHandler()->Hovered, &OwnAvatarHitTarget());
}

// Another player's status flags (bytes of its appearance record, codes 2 and 48) make the
// status mark that the composer draws the whole figure with: one flag tints the figure
// through the colour table of its mark (bit 0: mark 2), also while it shows another
// player figure as its shape, two flags take turns every two seconds (bit 0, then bit 2:
// mark 3), and no flag draws it in its own colours. The own avatar beside it keeps its
// colours throughout.
TEST_F(PlayerFigureWires, AnotherPlayersStatusFlagsTintItsFigureThroughItsMarksColourTable) {
    constexpr int32_t kOtherId = 7777;
    Server(96, I32(kCompanionOwnId) + B({3}) + ByteString("Ann") + B({0, 1, 1}) + U16(0) + U16(0) + U16(0));
    const auto appearance = [](uint8_t statusFlags) {
        ByteString r(90, '\0');
        r[0] = static_cast<char>(360 & 0xFF), r[1] = static_cast<char>(360 >> 8);
        r[2] = static_cast<char>(200), r[4] = 4;
        r[45] = r[46] = 1;  // base and shown figure 1
        r[57] = static_cast<char>(statusFlags);
        r[89] = 10;
        return I32(kOtherId) + U16(9001) + r;
    };
    MapFrameAt(-100, -100);
    const size_t ownBody = PointsOf(kBodyColour).size();
    ASSERT_GT(ownBody, 0u);
    const uint16_t mark2 = RoleColorTransform(2, kBodyColour), mark3 = RoleColorTransform(3, kBodyColour);
    ASSERT_NE(mark2, mark3);
    // The other figure stands right of the avatar's.
    const auto rightOfAvatar = [&](const std::vector<std::pair<int32_t, int32_t>>& points) {
        int32_t ownRight = -1;
        for (const auto& p : PointsOf(kBodyColour)) ownRight = std::max(ownRight, p.first);
        return !points.empty() &&
               std::all_of(points.begin(), points.end(), [&](const auto& p) { return p.first > ownRight; });
    };
    Server(2, appearance(0x01));
    now_ += 2100;  // past the short while a new arrival stays hidden
    MapFrameAt(-100, -100);
    EXPECT_EQ(PointsOf(kBodyColour).size(), ownBody);
    EXPECT_EQ(PointsOf(mark2).size(), ownBody);
    EXPECT_TRUE(rightOfAvatar(PointsOf(mark2)));
    // Shown as a player figure of its shape (184/150, figure 1) it keeps the tint; figure
    // 0 ends the shape.
    Server(184, B({150}) + I32(kOtherId) + U16(1));
    ASSERT_EQ(ManManager()->Find(kOtherId)->Transformed, 1);
    MapFrameAt(-100, -100);
    EXPECT_EQ(PointsOf(mark2).size(), ownBody);
    EXPECT_EQ(PointsOf(kBodyColour).size(), ownBody);
    Server(184, B({150}) + I32(kOtherId) + U16(0));
    ASSERT_EQ(ManManager()->Find(kOtherId)->Transformed, 0);

    Server(48, appearance(0x05));
    MapFrameAt(-100, -100);
    EXPECT_EQ(PointsOf(mark2).size(), ownBody) << "the first mark shows first";
    now_ += 2100;
    MapFrameAt(-100, -100);
    EXPECT_TRUE(PointsOf(mark2).empty());
    EXPECT_EQ(PointsOf(mark3).size(), ownBody);
    EXPECT_TRUE(rightOfAvatar(PointsOf(mark3)));

    Server(48, appearance(0x00));
    MapFrameAt(-100, -100);
    EXPECT_TRUE(PointsOf(mark2).empty());
    EXPECT_TRUE(PointsOf(mark3).empty());
    EXPECT_EQ(PointsOf(kBodyColour).size(), 2 * ownBody);
}
}  // namespace
}  // namespace qc::test
