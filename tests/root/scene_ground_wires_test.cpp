// The tile-map ground and the scene maps as the built client reaches them: the map
// painter picks the work object under the menu handler's mouse for a tool and for the
// child's work, the team contest's marks from the server reveal the numbered elements
// of the flag maps until the next scene-map load, a map entry reads the map's objects
// and the battle start's weather falls faster against the storm groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/move/reach.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_state.h"
#include "ui/qo_form.h"
#include "core/client_context.h"
#include "core/services/layout_grid_service.h"
#include "engine/picture/plain_pic.h"
#include "features/housing/uvo_kdraw.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "games/lix_gushitem.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "scene/ground_fixture.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/vy_scene.h"
#include "scene/weather.h"
#include "features/sea/hoj_seazoneedit.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/converted_messages.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/sprite_writer.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "support/in_game_stage_hooks.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/list_children.h"
#include "windows/qo_controlform.h"
#include "world/children.h"
#include "world/ground_items.h"
#include "world/npcs.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/role_work.h"

namespace qc::test {
namespace {

constexpr uint16_t kBark = Rgb(200, 40, 40);

// A tile map with one tree (a work object of kind 1) whose picture covers (96, 96) to
// (144, 192) of the view, the world built over it as entering the game builds it.
class GroundPickWires : public GroundTest {
protected:
    // `addPictures` adds the pictures of a test's own before the data is written.
    explicit GroundPickWires(const std::function<void()>& addPictures = {}) {
        catalogue_ = {{3546, "Tree", 48, 96, 0, 48}};
        objectPictures_["Tree"] = Picture8(48, 96, std::vector<uint16_t>(size_t(48) * 96, kBark));
        if (addPictures) addPictures();
        TileMap m(20, 15);
        m.lists[0] = {{3546, 2, 3}};
        AddMap("9001", m);
        WriteData();
        client_.Context().Scene().CreateWorld();
        // The own avatar, as the game entry places it.
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(9);
            ManManager()->OwnAvatarId = 9;
        }
        frame_.SetSize(800, 600);
    }
    ~GroundPickWires() override { client_.Context().Scene().FreeWorld(); }

    // One frame of the map painter with the mouse at (x, y).
    void DrawWithMouseAt(int32_t x, int32_t y) {
        menus_.MouseX = x;
        menus_.MouseY = y;
        MapCtrl()->DrawMapObjects(frame_);
    }

    TestClient client_;
    Tqo_MenuHandler menus_;
    ScopedGlobal<Tqo_MenuHandler*> menuGlobal_{MenuHandler(), &menus_};
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal_{GameCursor(), &cursor_};
    // The scene controller is the one the world's building makes (and frees).
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
    static Tqo_SceneCtrl& Scene() { return *SceneCtrl(); }
    Tqo_PlainPic frame_;
};

// The same tile map with the work pictures of the data: drawn by the map painter, the tree
// (3546) whose work spot is not there to fell shows the felled tree ("KTree") 48 pixels
// right of and 144 below its place instead of itself; on a headquarters map (own map div
// 100 = 95) it is field plot 1, which the server's plot list (108) gives growth stage 3
// and crop 44203: "farm3" at its place with "fruit" 24 pixels to the right.
class WorkOverlayWires : public GroundPickWires {
protected:
    static constexpr uint16_t kFelled = Rgb(8, 200, 8), kFarm3 = Rgb(8, 8, 200), kFruit = Rgb(200, 200, 8);
    WorkOverlayWires()
        : GroundPickWires([this] {
              objectPictures_["KTree"] = Picture8(16, 16, std::vector<uint16_t>(16 * 16, kFelled));
              objectPictures_["farm3"] = Picture8(16, 16, std::vector<uint16_t>(16 * 16, kFarm3));
              objectPictures_["fruit"] = Picture8(16, 16, std::vector<uint16_t>(16 * 16, kFruit));
          }) {}
    uint16_t PixelAfterFrame(int32_t x, int32_t y) {
        MapCtrl()->DrawMapObjects(frame_);
        return frame_.PixelAt(x, y);
    }
};

TEST_F(WorkOverlayWires, ATreeWithoutItsSpotShowsFelledAndAHeadquartersPlotShowsItsCrop) {
    ASSERT_TRUE(RudDraw()->LoadGround("9001"));
    ManManager()->OwnAvatar()->MapId = 9001;
    EXPECT_EQ(PixelAfterFrame(144 + 4, 240 + 4), kFelled);
    EXPECT_NE(frame_.PixelAt(100, 100), kBark);
    // A headquarters map: plot 1 with no growth shows the tree itself.
    ManManager()->OwnAvatar()->MapId = 9501;
    EXPECT_EQ(PixelAfterFrame(100, 100), kBark);
    client_.Context().Messages().Dispatch(client_.Context(), 108, B({3}) + U16(44203) + B({0}));
    frame_.SetSize(800, 600);
    EXPECT_EQ(PixelAfterFrame(96 + 4, 96 + 4), kFarm3);
    EXPECT_EQ(frame_.PixelAt(96 + 24 + 15, 96 + 4), kFruit);
    EXPECT_NE(frame_.PixelAt(96 + 4, 96 + 40), kBark) << "the plot covers the tree";
}

TEST_F(GroundPickWires, AToolPicksTheWorkObjectUnderTheMouseAsTheMapIsDrawn) {
    ASSERT_NE(RudDraw(), nullptr);
    ASSERT_TRUE(RudDraw()->LoadGround("9001"));
    SelectAutoTool(45001, 0, 100);  // an axe: the ground records what lies under the mouse
    DrawWithMouseAt(106, 106);
    EXPECT_EQ(TheWorkPlace().PickedKind(), 1);
    EXPECT_EQ(TheWorkPlace().PickedGroundIndex(), 1);
    // Off the tree nothing is picked in the next frame.
    DrawWithMouseAt(300, 300);
    EXPECT_EQ(TheWorkPlace().PickedKind(), -1);
}

TEST_F(GroundPickWires, TheChildsWorkStartsOnlyWhereTheMouseFoundAWorkObject) {
    ASSERT_TRUE(RudDraw()->LoadGround("9001"));
    ScopedGlobal<TMav_ChildManager*> keep(ChildManager(), ChildManager());
    TMav_ChildManager children;
    ChildManager() = &children;
    TMav_ChildMan child;
    child.State = 7;
    children.OwnChild = &child;
    ChooseChildWork(1);  // felling
    ASSERT_TRUE(cursor_.PickArmed);
    EXPECT_TRUE(RudDraw()->PickChildMode);
    EXPECT_EQ(RudDraw()->ChildPickValue, -1);
    // A click where no work object was found ends the pick and does nothing.
    DrawWithMouseAt(300, 300);
    EXPECT_FALSE(RudDraw()->ChildPickHit);
    ASSERT_TRUE(cursor_.OnPick);
    cursor_.OnPick();
    EXPECT_FALSE(RudDraw()->PickChildMode);
    EXPECT_EQ(children.WorkSkill, 1);  // nothing asked of the child yet
    // Armed again, the mouse over the tree marks the hit; the click then sets the child to
    // work, which refuses here for want of a tool and ends the work choice.
    ChooseChildWork(1);
    DrawWithMouseAt(106, 106);
    EXPECT_TRUE(RudDraw()->ChildPickHit);
    EXPECT_EQ(RudDraw()->PickedKind, 1);
    EXPECT_EQ(RudDraw()->ChildPickValue, 1);
    cursor_.OnPick();
    EXPECT_FALSE(RudDraw()->PickChildMode);
    EXPECT_FALSE(RudDraw()->ChildPickHit);
    EXPECT_EQ(children.WorkSkill, 0);
    children.OwnChild = nullptr;
}

// The server's word that the own child stopped its work (191/79) also ends a work pick
// still waiting for the player's click: the ground's two child-work flags go, so the
// click that follows starts no work.
TEST_F(GroundPickWires, AChildThatStopsWorkingEndsTheWaitingWorkPick) {
    ASSERT_TRUE(RudDraw()->LoadGround("9001"));
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    OwnRole()->CharacterId = 9;
    ManManager()->AddMan(9);
    ManManager()->OwnAvatarId = 9;
    const int32_t childId = 9 + 30000000;
    // The map's child list (191/82) brings the own child, idle.
    ByteString entry = I32(childId) + B({1, 1}) + ByteString(6, '\0') + B(3) + "Kid";
    entry.resize(4 + 2 + 6 + 17, '\0');
    entry += B(0) + U16(0) + B(0) + U16(120) + U16(140) + U16(0);
    const auto server = [this](const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), 191, payload);
    };
    server(B(82) + U16(0) + entry);
    ASSERT_NE(ChildManager()->OwnChild, nullptr);
    ASSERT_EQ(ChildManager()->Find(childId), ChildManager()->OwnChild);
    ChooseChildWork(1);  // felling
    DrawWithMouseAt(106, 106);
    ASSERT_TRUE(RudDraw()->PickChildMode);
    ASSERT_TRUE(RudDraw()->ChildPickHit);
    ASSERT_EQ(ChildManager()->WorkSkill, 1);

    server(B(79) + I32(childId));
    EXPECT_FALSE(RudDraw()->PickChildMode);
    EXPECT_FALSE(RudDraw()->ChildPickHit);
    EXPECT_EQ(ChildManager()->WorkSkill, 0);
    EXPECT_EQ(ChildManager()->OwnChild->State, 7);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"工具或种子用完，小孩停止做技能"});
    // The click that follows finds no pick and asks nothing of the child.
    ASSERT_TRUE(cursor_.OnPick);
    cursor_.OnPick();
    EXPECT_EQ(ChildManager()->WorkSkill, 0);
    EXPECT_EQ(notes.notes.size(), 1u);
}

// On map 2800 the statues' large pictures stand on blocked cells of the scene map: the
// NPC table's frame marks their footprint (eight rows from the statue's cell).
TEST_F(GroundPickWires, TheStatuesOfTheCapitalBlockTheirFootprintOnTheSceneMap) {
    ASSERT_NE(NpcManager(), nullptr);
    ASSERT_NE(VySceneHandle(), nullptr);
    ASSERT_NE(ManManager()->OwnAvatar(), nullptr);
    SceneMapSpec m;
    m.width = m.height = 1000;
    m.rows = m.columns = 40;
    VySceneHandle()->LoadFromBytes("2800", BuildSceneMap(m));
    Scene().SceneMode = 1;
    ManManager()->OwnAvatar()->MapId = 2800;
    const int32_t place = NpcManager()->AddNpc(38, 41288, "statue");
    ASSERT_GE(place, 0);
    Tqo_NPC& statue = *NpcManager()->At(place);
    statue.Sprite = 41388;
    statue.X = statue.HomeX = 400;
    statue.Y = statue.HomeY = 400;
    statue.SetShown(true);
    EXPECT_FALSE(VySceneHandle()->IsCellBlocked(20, 20));
    NpcManager()->UpdateAll();
    EXPECT_TRUE(VySceneHandle()->IsCellBlocked(20, 20));
    EXPECT_TRUE(VySceneHandle()->IsCellBlocked(20, 14));   // row 0 reaches 6 cells left
    EXPECT_FALSE(VySceneHandle()->IsCellBlocked(20, 13));
    EXPECT_TRUE(VySceneHandle()->IsCellBlocked(24, 12));   // row 4 reaches 8 cells left
    EXPECT_FALSE(VySceneHandle()->IsCellBlocked(28, 20));  // eight rows only
}

// Loading a scene map on the maps 10804 .. 10852 while the own character carries item
// 60547 brings snow of density 3; the next load elsewhere puts the map's weather back.
TEST_F(GroundPickWires, TheItemOfTheSnowMapsBringsItsWeatherUntilALoadElsewhere) {
    ItemTableScope items(900);
    items.Add(60547, 1, "snow charm");
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal(OwnRole(), &role);
    ASSERT_TRUE(role.AddItem(60547, 0, 0, 0));
    Scene().WeatherOn = false;
    ManManager()->OwnAvatar()->MapId = 10810;
    VySceneHandle()->LoadSceneMap("10810");
    EXPECT_TRUE(Scene().WeatherOn);
    EXPECT_EQ(Scene().WeatherRestore, 2);
    ASSERT_NE(SceneWeather(), nullptr);
    EXPECT_EQ(SceneWeather()->WeatherKind, 1);
    ManManager()->OwnAvatar()->MapId = 1000;
    VySceneHandle()->LoadSceneMap("1000");
    EXPECT_FALSE(Scene().WeatherOn);
    EXPECT_EQ(Scene().WeatherRestore, 0);
}

// A gush burst from the server (169/211) flies over the scene map as the map painter draws
// it: the item high above its ground point with its dotted shadow below, both in the
// picture the map is composed in; at its target it becomes a ground item, and the pool
// goes one frame later.
TEST_F(GroundPickWires, AGushBurstFliesOverTheSceneMapAndLandsAsAGroundItem) {
    constexpr uint16_t kGushPiece = 0x7777;
    ItemTableScope items(900);
    items.Add(500, 1, "gem").GroundPicture.Set("gd500");
    ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "items.mrg",
                             {{"gd500", RawPicture8(36, 36, std::vector<uint16_t>(36 * 36, kGushPiece))}}));
    ScopedGlobal<int32_t> slots(GroundSlotCount(), 40);
    Tqo_DXSurItemDB pictures(false);
    pictures.OpenArchives(DataRoot() + "pic\\items.mrg");
    ScopedGlobal<Tqo_DXSurItemDB*> picturesGlobal(ItemPictureDB(), &pictures);
    SceneMapSpec m;
    m.width = m.height = 1000;
    m.rows = m.columns = 40;
    VySceneHandle()->LoadFromBytes("2800", BuildSceneMap(m));
    Scene().SceneMode = 1;
    ManManager()->OwnAvatar()->MapId = 2800;
    ASSERT_NE(GdItemManager(), nullptr);
    const int32_t groundBefore = GdItemManager()->Count();
    SetTickNow(50000);
    client_.Context().Messages().Dispatch(client_.Context(), 169,
                                          B({211, 0}) + U16(400) + U16(300) + U16(500) + U16(0) + B({0}) + U16(500) + U16(300));
    ASSERT_NE(GushItemPool(), nullptr);
    ASSERT_EQ(GushItemPool()->Count, 1);
    const TLix_GushItem& g = *GushItemPool()->Records[0];
    ASSERT_EQ(g.Distance, 100);
    // Half-way along it stands at its peak, at least 50 pixels above its ground point.
    SetTickNow(50000 + static_cast<uint32_t>((50 * 1000 + g.Speed - 1) / g.Speed));
    DrawWithMouseAt(0, 0);  // drawn at the origin (its picture now cached), then moved on
    ASSERT_LE(g.Height, -50);
    const int32_t left = g.X - MapCtrl()->CameraLeft - 18;
    const int32_t shadowTop = g.Y - MapCtrl()->CameraTop - 18;
    frame_.SetSize(800, 600);
    DrawWithMouseAt(0, 0);  // too soon to move: drawn where it stands
    EXPECT_EQ(frame_.PixelAt(left, shadowTop + g.Height), kGushPiece);
    EXPECT_EQ(frame_.PixelAt(left, shadowTop), 0x0841);
    EXPECT_EQ(frame_.PixelAt(left + 1, shadowTop), 0);
    EXPECT_EQ(GdItemManager()->Count(), groundBefore);
    SetTickNow(60000);
    DrawWithMouseAt(0, 0);
    ASSERT_EQ(GdItemManager()->Count(), groundBefore + 1);
    const Tqo_GroundItem* landed = GdItemManager()->At(groundBefore);
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->ItemId, 500);
    EXPECT_EQ(landed->X, 500);
    EXPECT_EQ(landed->Y, 300);
    ASSERT_NE(GushItemPool(), nullptr);
    SetTickNow(60100);
    DrawWithMouseAt(0, 0);
    EXPECT_EQ(GushItemPool(), nullptr);
    // A map entry (code 8) drops the items still in flight: none of them lands.
    client_.Context().Messages().Dispatch(client_.Context(), 169,
                                          B({211, 0}) + U16(400) + U16(300) + U16(500) + U16(0) + B({0}) + U16(600) + U16(300));
    ASSERT_NE(GushItemPool(), nullptr);
    client_.Context().Messages().Dispatch(client_.Context(), 8, U16(9001) + U16(300) + U16(200) + B({4}));
    EXPECT_EQ(GushItemPool(), nullptr);
    ClearTickNow();
    Scene().SceneMode = 0;
}

// A burst of kind 1 (169/211) shows the map's NPC of kind 38708, whatever its instance, at
// the burst's origin while its items fly, and hides it again once they have landed; an
// NPC of another kind that carries 38708 as its instance stays where it stands.
TEST_F(GroundPickWires, AKindOneGushBurstShowsTheNpcOfItsKindAtTheOriginWhileItsItemsFly) {
    SceneMapSpec m;
    m.width = m.height = 1000;
    m.rows = m.columns = 40;
    VySceneHandle()->LoadFromBytes("2800", BuildSceneMap(m));
    Scene().SceneMode = 1;
    ManManager()->OwnAvatar()->MapId = 2800;
    ASSERT_NE(NpcManager(), nullptr);
    Tqo_NPC& decoy = *NpcManager()->At(NpcManager()->AddNpc(38708, 500, "decoy"));
    decoy.X = decoy.Y = 7;
    decoy.Shown = 0;
    Tqo_NPC& npc = *NpcManager()->At(NpcManager()->AddNpc(4, 38708, "pool"));
    npc.X = npc.Y = 5;
    npc.Shown = 0;
    SetTickNow(50000);
    // One item to a point 3 pixels off: it lands at the first pass.
    client_.Context().Messages().Dispatch(client_.Context(), 169,
                                          B({211, 1}) + U16(400) + U16(300) + U16(500) + U16(0) + B({0}) + U16(403) + U16(300));
    ASSERT_NE(GushItemPool(), nullptr);
    EXPECT_EQ(npc.Shown, 1);
    EXPECT_EQ(npc.X, 400);
    EXPECT_EQ(npc.Y, 300);
    SetTickNow(50100);
    DrawWithMouseAt(0, 0);  // the item lands and goes to the ground
    EXPECT_EQ(npc.Shown, 1);
    ASSERT_NE(GushItemPool(), nullptr);
    SetTickNow(50200);
    DrawWithMouseAt(0, 0);  // every place idle: the NPC goes and so does the pool
    EXPECT_EQ(npc.Shown, 0);
    EXPECT_EQ(GushItemPool(), nullptr);
    EXPECT_EQ(decoy.X, 7);
    EXPECT_EQ(decoy.Y, 7);
    EXPECT_EQ(decoy.Shown, 0);
    ClearTickNow();
    Scene().SceneMode = 0;
}

// 169/174 opens stage 1 of the team contest, 169/173 sets its mark 5: on the flag map
// 17180 the element numbered 17152052 shows from then on, until a scene map is loaded.
TEST(SceneMapWires, TheTeamContestsMarksRevealTheFlagMapsElementsUntilTheNextLoad) {
    TestClient client;
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal(ControlForm(), &bar);
    TVy_SceneHandle scene(false);
    ScopedGlobal<TVy_SceneHandle*> sceneGlobal(VySceneHandle(), &scene);
    SceneMapSpec m;
    m.groups[1] = {{0, "17152052", 1, 1, 5, 5, 1, 0, 1}};
    scene.LoadFromBytes("17152", BuildSceneMap(m));
    scene.OwnMapId = 17180;
    EXPECT_FALSE(scene.IsFlagElementShown(0, 17152052));
    client.Context().Messages().Dispatch(client.Context(), 169, ByteString("\xAE\x01", 2));
    client.Context().Messages().Dispatch(client.Context(), 169, ByteString("\xAD\x05", 2));
    EXPECT_TRUE(client.Context().ControlBar().RevealFlag(5));
    EXPECT_TRUE(scene.IsFlagElementShown(0, 17152052));
    EXPECT_EQ(scene.Element(3, 0).X, 766);
    scene.LoadSceneMap("17152");  // held already: only the flags go
    EXPECT_FALSE(client.Context().ControlBar().RevealFlag(5));
    EXPECT_FALSE(scene.IsFlagElementShown(0, 17152052));
}

// The overlays over a titled or marked character as the map painter draws it: the title
// lists (code 47) and the event mark (code 50) arrive as server records, the pictures come
// from the data's archives. Each picture is flat per frame with a small blue value, added
// onto the ground, so a pixel's difference from the plain frame tells which overlay and
// which frame lies there.
class TitleOverlayWires : public GroundPickWires {
protected:
    TitleOverlayWires() {
        // The composer's files, without a single figure: the figure itself draws nothing.
        EXPECT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "item3.dat", "x"));
        EXPECT_TRUE(platform::CreateDirs(dir_.path() / "role"));
        for (const char* pal : {"girl.pal", "boy01.pal", "boy02.pal"})
            EXPECT_TRUE(platform::WriteFileReplacing(dir_.path() / "role" / pal, SimplePaletteRecord("G1MA01", 0x5000)));
        composer_ = std::make_unique<Tmainrole>();
        MainRole() = composer_.get();
        // The rank glow: two 120 x 135 frames side by side (blue 1, 2); the title animation
        // of place 3: one 102 x 69 frame (blue 3); the emblem of mark 7: two 210-pixel
        // frames stacked (blue 4, 5).
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "king.mrg", {{"kings", Strip(120, 135, {1, 2}, true)}}));
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "Tenth.mrg", {{"1", Strip(102, 69, {3}, true)}}));
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "KongFu3.mrg", {{"169", Strip(210, 210, {4, 5}, false)}}));
        EXPECT_TRUE(RudDraw()->LoadGround("9001"));
        Tqo_Man& own = *ManManager()->OwnAvatar();
        own.X = 480;
        own.Y = 400;
        DrawWithMouseAt(-100, -100);
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) plain_.push_back(frame_.PixelAt(x, y));
    }
    ~TitleOverlayWires() override { MainRole() = nullptr; }
    static std::string Strip(int32_t w, int32_t h, const std::vector<uint16_t>& blues, bool across) {
        const int32_t n = static_cast<int32_t>(blues.size());
        const int32_t width = across ? w * n : w, height = across ? h : h * n;
        std::vector<uint16_t> px(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) px[size_t(y) * size_t(width) + size_t(x)] = blues[size_t(across ? x / w : y / h)];
        return Picture8(width, height, px);
    }
    void Send(uint8_t code, const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), code, payload); }
    // What the overlays added at (dx, dy) from the avatar's foot point in a new frame.
    int32_t Added(int32_t dx, int32_t dy) {
        const Tqo_Man& own = *ManManager()->OwnAvatar();
        const int32_t x = own.X - MapCtrl()->CameraLeft + dx, y = own.Y - MapCtrl()->CameraTop + dy;
        return int32_t{frame_.PixelAt(x, y)} - int32_t{plain_[size_t(y) * 800 + size_t(x)]};
    }
    ScopedGlobal<Tmainrole*> composerGlobal_{MainRole(), nullptr};
    std::unique_ptr<Tmainrole> composer_;
    std::vector<uint16_t> plain_;  // the frame before any title
};

TEST_F(TitleOverlayWires, RankTitlesTitleAnimationsTheIdListAndEventMarksShowTheirOverlays) {
    const int32_t own = ManManager()->OwnAvatar()->Id;
    struct Spot {
        int32_t dx, dy, added;
    };
    auto expectSpots = [&](const char* what, std::initializer_list<Spot> spots) {
        SCOPED_TRACE(what);
        DrawWithMouseAt(-100, -100);
        for (const Spot& s : spots) EXPECT_EQ(Added(s.dx, s.dy), s.added) << s.dx << ", " << s.dy;
    };
    // A rank title: the glow's 120 x 135 frame 0 with its top-left at (-60, -110).
    Send(47, B({4}) + I32(own));
    expectSpots("rank title", {{-60, -110, 1}, {59, 24, 1}, {-61, -110, 0}, {60, 24, 0}, {-60, -111, 0}});
    // A title animation (place 3) takes the rank glow's place: its frame at (-50, -40).
    Send(47, B({9}) + I32(0) + I32(0) + I32(own));
    expectSpots("title animation", {{-60, -110, 0}, {-50, -40, 3}, {51, 28, 3}, {52, 28, 0}, {-51, -40, 0}});
    // The directory's id list brings the rank glow back over the animation.
    Send(47, B({11}) + I32(own));
    expectSpots("id list", {{-60, -110, 1}, {-50, 26, 3}, {-50, 24, 1 + 3}});
    // Event mark 7: its 210-pixel emblem at (-102, -137), then the next frame of the
    // character's counter for that mark once the per-frame update steps it.
    Send(50, B({110}) + I32(own) + B({7}));
    expectSpots("event mark", {{-102, -137, 4}, {107, -137, 4}, {108, -137, 0}, {-103, -137, 0}, {-102, 72, 4},
                               {-102, 73, 0}});
    SetTickNow(TickNow() + 300);
    ManManager()->RunFrames();
    expectSpots("next frames", {{-102, -137, 5}, {107, -137, 5}});
    // A mark outside 4 to 10 shows none; the same step moved the table's counter, so the
    // rank glow (under the emblem until now) shows its second frame.
    Send(50, B({110}) + I32(own) + B({3}));
    expectSpots("mark 3", {{-102, -137, 0}, {-60, -110, 2}});
}

// On a scene map the overlays take the scene maps' pictures and places: the rank glow's
// 160 x 180 frame at (-80, -150), the first title animation's 206 x 210 frame at
// (-100, -150).
TEST_F(TitleOverlayWires, OnASceneMapTheOverlaysTakeTheirSceneSizesAndPlaces) {
    EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "king.mrg", {{"king", Strip(160, 180, {6}, true)}}));
    EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "Tenth.mrg", {{"6", Strip(206, 210, {7}, true)}}));
    SceneMapSpec m;
    m.width = m.height = 1000;
    m.rows = m.columns = 40;
    VySceneHandle()->LoadFromBytes("2800", BuildSceneMap(m));
    Scene().SceneMode = 1;
    Tqo_Man& man = *ManManager()->OwnAvatar();
    man.MapId = 2800;
    man.X = 500;
    man.Y = 400;
    DrawWithMouseAt(-100, -100);
    plain_.clear();
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) plain_.push_back(frame_.PixelAt(x, y));
    struct Case {
        const char* what;
        ByteString record;
        std::vector<std::array<int32_t, 3>> spots;  // dx, dy, what was added
    } cases[] = {
        {"rank title", B({4}) + I32(man.Id), {{-80, -150, 6}, {79, 29, 6}, {80, 29, 0}, {-81, -150, 0}, {-80, -151, 0}}},
        {"title animation", B({9}) + I32(man.Id),
         {{-100, -150, 7}, {105, 59, 7}, {106, 59, 0}, {-101, -150, 0}, {-100, -151, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Send(47, c.record);
        DrawWithMouseAt(-100, -100);
        for (const auto& [dx, dy, added] : c.spots) EXPECT_EQ(Added(dx, dy), added) << dx << ", " << dy;
    }
}

// The server's map entry (code 8) loads the map's objects: an object entry that decodes
// short of the size it announces is reported in a message box, the objects before the
// cut stay and the map's events load after them.
class MapObjectWires : public GroundTest {
protected:
    MapObjectWires() {
        AddMap("9001", TileMap(20, 15));
        WriteData();
        ObjectSpec door{3, 2, 2, 1, 7, "door", 0, 0, 48, 48, 0, 0, 1, {0}};
        ObjectSpec well{9, 6, 6, 1, 8, "well", 0, 0, 48, 48, 0, 0, 1, {0}};
        const std::string whole = BuildObjectMap("TestMap", {door, well});
        // The entry decodes to all but the last bytes of the well, while its header
        // announces the whole.
        std::string packed = PackEntry(whole.substr(0, whole.size() - 5));
        for (int i = 0; i < 4; ++i) packed[size_t(4 + i)] = static_cast<char>(whole.size() >> (8 * i));
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "NpcMrg3.mrg", {{"9001", packed}}));
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "EvtMrg3.mrg",
                                 {{"9001", PackEntry(BuildEventPackage({{"in", 1, {}, {0}}}, {}, {ParamEffect(14, 12)}))}}));
        client_.Context().Scene().CreateWorld();
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(9);
            ManManager()->OwnAvatarId = 9;
        }
    }
    ~MapObjectWires() override { client_.Context().Scene().FreeWorld(); }

    TestClient client_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
};

TEST_F(MapObjectWires, AShortObjectEntryIsReportedAndReadUpToTheCut) {
    ConvertedMessages shown;
    ASSERT_NE(RudObjArray(), nullptr);
    client_.Context().Messages().Dispatch(client_.Context(), 8, B({0x29, 0x23, 100, 0, 100, 0, 4}));
    ASSERT_EQ(SceneCtrl()->CurrentMapId, 9001);
    EXPECT_EQ(shown.texts, (std::vector<ByteString>{"NpC express error"}));
    EXPECT_EQ(RudObjArray()->Count, 1);
    EXPECT_EQ(RudObjArray()->Item(3).Id, 7);
    EXPECT_EQ(RudObjArray()->Item(3).Name, "door");
    EXPECT_EQ(RudObjArray()->Item(9).Id, -1);  // the well was cut
    EXPECT_FALSE(RudEventPack()->IsSceneMap);
    EXPECT_EQ(RudEventPack()->EventCount, 1);
}

// The server's entry into a house (code 8 to a floor map of a plot) loads the objects of
// the house's layout: kind 3 on an odd floor has those of 23004. The way back from a
// battle sets the interior up again and loads no objects, even when the plot list has
// since changed the house to a kind whose layout has none.
class SceneEntryWires : public GroundTest {
protected:
    SceneEntryWires() {
        WriteData();
        ObjectSpec bed{4, 3, 3, 1, 25, "bed", 0, 0, 48, 48, 0, 0, 1, {0}};
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "NpcMrg3.mrg", {{"23004", PackEntry(BuildObjectMap("House", {bed}))}}));
        client_.Context().Scene().CreateWorld();
        // The own character as the game entry makes it.
        OwnRole()->CharacterId = 9;
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(9);
            ManManager()->OwnAvatarId = 9;
        }
    }
    ~SceneEntryWires() override { client_.Context().Scene().FreeWorld(); }
    void Send(uint8_t code, const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), code, payload); }
    // The 30-byte plot record of the plot list (no renter, no sign).
    static ByteString Plot(uint8_t plot, uint8_t kind) { return I32(9) + I32(0) + B({plot, kind, 0, 0, 0}) + ByteString(17, '\0'); }
    void WriteHall9604Ground();
    void EnterHall9604Battle();

    TestClient client_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
};

TEST_F(SceneEntryWires, EnteringAHouseLoadsTheObjectsOfItsLayoutAndTheWayBackFromABattleDoesNot) {
    ASSERT_NE(RudObjArray(), nullptr);
    Send(188, B({16}) + U16(21003) + Plot(5, 3));
    Send(8, U16(23309) + U16(100) + U16(100) + B({4}));
    ASSERT_EQ(SceneCtrl()->CurrentMapId, 23309);
    ASSERT_EQ(SceneCtrl()->SceneMode, 8);
    EXPECT_TRUE(SceneCtrl()->InHouseInterior);
    EXPECT_EQ(RudObjArray()->Count, 1);
    EXPECT_EQ(RudObjArray()->Item(4).Name, "bed");

    Send(188, B({16}) + U16(21003) + Plot(5, 7));
    client_.Context().Scene().ReenterSceneAfterFight();
    EXPECT_EQ(SceneCtrl()->SceneMode, 8);
    EXPECT_EQ(RudObjArray()->Count, 1);
    EXPECT_EQ(RudObjArray()->Item(4).Name, "bed");
    // Entering the floor anew takes the new kind's layout (23037, which has no objects).
    Send(8, U16(23309) + U16(100) + U16(100) + B({4}));
    EXPECT_EQ(RudObjArray()->Count, 0);
}

// Entering a headquarters hall (9601) on a point that its walk grid blocks (column 19 of
// row 52 lies outside the hall's walk rectangle) moves the own avatar to a free
// neighbouring cell and tells the server: the scene-loaded notice, then the new position.
TEST_F(SceneEntryWires, AHeadquartersStartOnABlockedPointMovesToTheFreeNeighbourAndIsReported) {
    SentCapture sent;
    // The hall's grid takes its extent from the first entry.
    Send(8, U16(9601) + U16(0) + U16(0) + B({4}));
    LayoutGridService& grid = client_.Context().LayoutGrid();
    const LayoutGridService::Cell blocked = grid.CellToPoint(false, 19, 52);
    const LayoutGridService::Cell free = grid.CellToPoint(false, 20, 52);
    ASSERT_TRUE(grid.IsPointBlocked(false, blocked.x, blocked.y));
    sent.Drain();
    Send(8, U16(9601) + U16(static_cast<uint16_t>(blocked.x)) + U16(static_cast<uint16_t>(blocked.y)) + B({4}));
    ASSERT_EQ(SceneCtrl()->SceneMode, 6);
    const Tqo_Man& own = *ManManager()->OwnAvatar();
    EXPECT_NE(LayoutGridService::Cell({own.GetX(), own.GetY()}), blocked);
    EXPECT_FALSE(grid.IsPointBlocked(false, own.GetX(), own.GetY()));
    std::vector<ByteString> reports;
    for (const ByteString& m : sent.Drain())
        if (m.size() >= 2 && ((m[0] == 18 && m[1] == 3) || (m[0] == 7 && m[1] == 1))) reports.push_back(m.substr(0, 2));
    EXPECT_EQ(reports, (std::vector<ByteString>{B({18, 3}), B({7, 1})}));

    // A free start point stays and is not reported.
    Send(8, U16(9601) + U16(static_cast<uint16_t>(free.x)) + U16(static_cast<uint16_t>(free.y)) + B({4}));
    EXPECT_EQ(ManManager()->OwnAvatar()->GetX(), free.x);
    for (const ByteString& m : sent.Drain()) EXPECT_FALSE(m.size() >= 2 && m[0] == 18 && m[1] == 3);
}

// In a headquarters hall the party invitation asks the hall's walk grid whether the
// inviter can be reached: one standing on a blocked cell is refused at once (45 with
// answer 0), one on a free cell beside the own avatar is not.
TEST_F(SceneEntryWires, AnInvitationInAHeadquartersHallIsRefusedFromAnUnreachableCell) {
    SentCapture sent;
    Send(8, U16(9601) + U16(0) + U16(0) + B({4}));
    LayoutGridService& grid = client_.Context().LayoutGrid();
    const LayoutGridService::Cell start = grid.CellToPoint(false, 20, 52);
    Send(8, U16(9601) + U16(static_cast<uint16_t>(start.x)) + U16(static_cast<uint16_t>(start.y)) + B({4}));
    ASSERT_EQ(SceneCtrl()->SceneMode, 6);
    const Tqo_Man& own = *ManManager()->OwnAvatar();
    ManManager()->AddMan(5000);
    Tqo_Man& inviter = *ManManager()->Find(5000);
    inviter.MapId = own.MapId;
    struct Case {
        int32_t column, row;
        bool refused;
    };
    for (const Case& k : {Case{19, 52, true}, Case{21, 52, false}}) {
        const LayoutGridService::Cell at = grid.CellToPoint(false, k.column, k.row);
        ASSERT_EQ(grid.IsPointBlocked(false, at.x, at.y), k.refused) << k.column;
        inviter.X = at.x;
        inviter.Y = at.y;
        sent.Drain();
        Send(46, I32(5000));
        const std::vector<ByteString> got = sent.Drain();
        const bool refused = std::find(got.begin(), got.end(), B({45, 0}) + I32(5000)) != got.end();
        EXPECT_EQ(refused, k.refused) << k.column;
    }
}

// In a headquarters hall a pet follows its master only to places the own avatar can
// reach: when its master walks (6) more than five cells from the own avatar, the pet's
// place becomes the own avatar's cell; near it the pet keeps a place of its own.
TEST_F(SceneEntryWires, APetInAHeadquartersHallFollowsOnlyToPlacesTheOwnAvatarReaches) {
    Send(8, U16(9601) + U16(0) + U16(0) + B({4}));
    LayoutGridService& grid = client_.Context().LayoutGrid();
    const LayoutGridService::Cell start = grid.CellToPoint(false, 20, 52);
    Send(8, U16(9601) + U16(static_cast<uint16_t>(start.x)) + U16(static_cast<uint16_t>(start.y)) + B({4}));
    ASSERT_EQ(SceneCtrl()->SceneMode, 6);
    const Tqo_Man& own = *ManManager()->OwnAvatar();
    const LayoutGridService::Cell ownCell = grid.SnapPointToCell(false, own.X, own.Y);
    ManManager()->AddMan(5000);
    Tqo_Man& master = *ManManager()->Find(5000);
    master.MapId = own.MapId;
    master.X = own.X;
    master.Y = own.Y;
    Send(183, B(23) + I32(5000) + U16(52001) + "Pet");
    ASSERT_NE(master.Pet, nullptr);
    const Tzv_Pet& pet = *master.Pet;
    struct Case {
        int32_t column;
        bool toOwnCell;
    };
    for (const Case& k : {Case{30, true}, Case{21, false}}) {
        const LayoutGridService::Cell to = grid.CellToPoint(false, k.column, 52);
        ASSERT_FALSE(grid.IsPointBlocked(false, to.x, to.y)) << k.column;
        Send(6, I32(5000) + U16(static_cast<uint16_t>(master.X)) + U16(static_cast<uint16_t>(master.Y)) +
                    U16(static_cast<uint16_t>(to.x)) + U16(static_cast<uint16_t>(to.y)));
        ASSERT_EQ(master.TargetX, to.x) << k.column;
        EXPECT_EQ(LayoutGridService::Cell({pet.TargetX, pet.TargetY}) == ownCell, k.toOwnCell) << k.column;
        EXPECT_FALSE(grid.IsPointBlocked(false, pet.TargetX, pet.TargetY)) << k.column;
    }
}

// The deck map of a medium boat (9902) entered on the tile map is switched in place: its
// scene map is loaded, the own avatar standing on a blocked cell walks to a free one (it
// does not jump), and the camera takes the scene map's size and centres on the avatar. A
// start on a free cell stays where it is and does not walk.
class SceneMapSwitchWires : public GroundTest {
protected:
    SceneMapSwitchWires() {
        WriteData();
        SceneMapSpec deck;
        deck.ground = "9902";
        deck.width = 400;
        deck.height = 300;
        for (int row = 4; row <= 6; ++row)
            for (int column = 4; column <= 6; ++column) deck.blocked.push_back({row, column});
        EXPECT_TRUE(WriteArchive(dir_.path() / "dat" / "WSG.dat", {{deck.ground, BuildSceneMap(deck)}}));
        client_.Context().Scene().CreateWorld();
        OwnRole()->CharacterId = 9;
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(9);
            ManManager()->OwnAvatarId = 9;
        }
    }
    ~SceneMapSwitchWires() override { client_.Context().Scene().FreeWorld(); }
    void Send(uint8_t code, const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), code, payload); }

    TestClient client_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
};

TEST_F(SceneMapSwitchWires, TheBoatDeckIsSwitchedInPlaceAndTheAvatarWalksOffABlockedCell) {
    // Cell (row 5, column 5) of 20-pixel cells: blocked.
    Send(8, U16(9902) + U16(110) + U16(110) + B({4}));
    ASSERT_EQ(SceneCtrl()->CurrentMapId, 9902);
    ASSERT_EQ(SceneCtrl()->SceneMode, 0);
    const Tqo_Man& own = *ManManager()->OwnAvatar();
    EXPECT_EQ(own.GetX(), 110);
    EXPECT_EQ(own.GetY(), 110);
    EXPECT_TRUE(own.TargetX != 110 || own.TargetY != 110);
    EXPECT_FALSE(own.TargetX >= 80 && own.TargetX < 140 && own.TargetY >= 80 && own.TargetY < 140)
        << own.TargetX << "," << own.TargetY;
    ASSERT_NE(MapCtrl(), nullptr);
    EXPECT_EQ(MapCtrl()->MapWidth, 400);
    EXPECT_EQ(MapCtrl()->MapHeight, 300);

    Send(8, U16(9902) + U16(300) + U16(250) + B({4}));
    const Tqo_Man& still = *ManManager()->OwnAvatar();
    EXPECT_EQ(still.GetX(), 300);
    EXPECT_EQ(still.GetY(), 250);
    EXPECT_EQ(still.TargetX, 300);
    EXPECT_EQ(still.TargetY, 250);
}

// The server's battle start (209) of a headquarters battle, with the map value and the
// battle kind given (no war record).
ByteString HeadquartersBattleStart(uint8_t kind, int32_t mapValue) {
    return U16(1) + I32(2001) + B({0, 0, 0, kind, 0, 0}) + I32(mapValue) + I32(0) + U16(0) + U16(0);
}

bool SlotHolds(int32_t map, int16_t kind, uint16_t x, uint16_t y) {
    const PieceSet& slot = RudKDraw()->Slot(RudKDraw()->SlotOfMap(map));
    return std::any_of(slot.Records.begin(), slot.Records.end(),
                       [&](const PieceRecord& r) { return r.Kind == kind && r.X == x && r.Y == y; });
}

// A headquarters battle (kind 13, map value 999901) is fought on hall 9601: the hall's
// layout is set up with its fixed structure (layout 93 at 32, 64), and the own avatar,
// coming from a map where it stood on a point the hall's grid blocks, moves off it and is
// reported as on entering.
TEST_F(SceneEntryWires, AHeadquartersBattleSetsUpItsHallAndMovesTheAvatarOffABlockedPoint) {
    SentCapture sent;
    // The hall's grid takes its extent from an entry into a hall.
    Send(8, U16(9602) + U16(0) + U16(0) + B({4}));
    LayoutGridService& grid = client_.Context().LayoutGrid();
    const LayoutGridService::Cell blocked = grid.CellToPoint(false, 19, 52);
    ASSERT_TRUE(grid.IsPointBlocked(false, blocked.x, blocked.y));
    Send(8, U16(9000) + U16(static_cast<uint16_t>(blocked.x)) + U16(static_cast<uint16_t>(blocked.y)) + B({4}));
    Tqo_Man& own = *ManManager()->OwnAvatar();
    ASSERT_EQ(LayoutGridService::Cell({own.GetX(), own.GetY()}), blocked);
    client_.Context().Battle().CreateBattle();
    sent.Drain();

    Send(209, HeadquartersBattleStart(13, 999901));
    ASSERT_NE(Jq()->Fight(), nullptr);
    EXPECT_EQ(Jq()->Fight()->WarMapId, 9601);
    EXPECT_EQ(RudKDraw()->CurrentMap(), 9601);
    EXPECT_TRUE(SlotHolds(9601, 93, 32, 64));
    EXPECT_NE(LayoutGridService::Cell({own.GetX(), own.GetY()}), blocked);
    EXPECT_FALSE(grid.IsPointBlocked(false, own.GetX(), own.GetY()));
    std::vector<ByteString> reports;
    for (const ByteString& m : sent.Drain())
        if (m.size() >= 2 && ((m[0] == 18 && m[1] == 3) || (m[0] == 7 && m[1] == 1))) reports.push_back(m.substr(0, 2));
    EXPECT_EQ(reports, (std::vector<ByteString>{B({18, 3}), B({7, 1})}));
    client_.Context().Battle().FreeBattle();
}

// A battle of kind 15 on 999914 stamps the pieces of "\dat\Bomb4.dat" on hall 9604 with
// the hall's fixed structure (97 at 32, 64); a second such battle does not stamp them
// twice, and a battle whose cell file is missing (kind 11 on 999911: "NpcRace1.dat")
// leaves its hall's layout as it was.
TEST_F(SceneEntryWires, AHeadquartersBattlesCellFilePlacesItsPiecesOnTheFoughtHall) {
    std::string cells(12000, '\0');
    cells.replace(0, 4, std::string("\x05\x28\x3C\x00", 4));  // kind 5 at (40, 60)
    cells.replace(4 * 9, 4, std::string("\x00\x29\x3D\x00", 4));  // kind 0: empty
    std::ofstream(dir_.path() / "dat" / "Bomb4.dat", std::ios::binary) << cells;
    Send(8, U16(9602) + U16(0) + U16(0) + B({4}));
    client_.Context().Battle().CreateBattle();

    const auto countOf = [](int32_t map, int16_t kind) {
        const PieceSet& slot = RudKDraw()->Slot(RudKDraw()->SlotOfMap(map));
        return std::count_if(slot.Records.begin(), slot.Records.end(), [&](const PieceRecord& r) { return r.Kind == kind; });
    };
    Send(209, HeadquartersBattleStart(15, 999914));
    EXPECT_EQ(Jq()->Fight()->WarMapId, 9604);
    EXPECT_TRUE(SlotHolds(9604, 5, 40, 60));
    EXPECT_TRUE(SlotHolds(9604, 97, 32, 64));
    const PieceSet& hall = RudKDraw()->Slot(RudKDraw()->SlotOfMap(9604));
    EXPECT_TRUE(std::none_of(hall.Records.begin(), hall.Records.end(),
                             [](const PieceRecord& r) { return r.Kind != 0 && r.X == 41 && r.Y == 61; }))
        << "the empty record places nothing";
    client_.Context().Battle().FreeBattle();

    client_.Context().Battle().CreateBattle();
    Send(209, HeadquartersBattleStart(15, 999914));
    EXPECT_EQ(countOf(9604, 5), 1);
    client_.Context().Battle().FreeBattle();

    const PieceSet before = RudKDraw()->Slot(RudKDraw()->SlotOfMap(9601));
    client_.Context().Battle().CreateBattle();
    Send(209, HeadquartersBattleStart(11, 999911));
    EXPECT_EQ(Jq()->Fight()->WarMapId, 9601);
    const PieceSet& after = RudKDraw()->Slot(RudKDraw()->SlotOfMap(9601));
    EXPECT_EQ(after.Count, before.Count);
    EXPECT_FALSE(SlotHolds(9601, 93, 32, 64)) << "no cell file: the hall is not touched";
    client_.Context().Battle().FreeBattle();
}

// The grid marks that the server sends outside a battle (169/25) are the stage's preset
// units: a headquarters battle of kinds 11 and 15 starts with each on its cell of the
// battle grid, and a unit after the first marks the grid as changed; one unit alone does
// not. A headquarters battle of kind 13 and an ordinary battle place none.
TEST_F(SceneEntryWires, TheServersGridMarksArePlacedAsPresetUnitsOfAHeadquartersBattle) {
    Send(8, U16(9602) + U16(0) + U16(0) + B({4}));
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, uint16_t>> units;  // column, row
        uint8_t kind;
        int32_t mapValue;
        bool placed;
        uint8_t changed;
    } cases[] = {
        {"kind 15, two units", {{40, 60}, {41, 62}}, 15, 999914, true, 1},
        {"kind 11, one unit", {{7, 9}}, 11, 999911, true, 0},
        {"kind 12 on 999902, three units", {{1, 2}, {3, 4}, {250, 250}}, 12, 999902, true, 1},
        {"kind 13 on 999901", {{40, 60}, {41, 62}}, 13, 999901, false, 0},
        {"an ordinary battle", {{40, 60}, {41, 62}}, 1, 1000, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteString marks = B({25});
        for (const auto& [column, row] : c.units) marks += U16(column) + U16(row);
        Send(169, marks);  // no battle yet: the stage keeps them
        client_.Context().Battle().CreateBattle();
        Send(209, HeadquartersBattleStart(c.kind, c.mapValue));
        ASSERT_NE(Jq()->Fight(), nullptr);
        FightServerState& grid = FightServer(*Jq()->Fight());
        TJq_Fight& f = *Jq()->Fight();
        for (const auto& [column, row] : c.units) EXPECT_EQ(f.Cell(column, row).ObjectId, c.placed ? 40941 : 0);
        EXPECT_EQ(f.Cell(0, 0).ObjectId, 0);
        EXPECT_EQ(grid.GridChanged, c.changed);
        client_.Context().Battle().FreeBattle();
    }
}

// During a battle the server's grid marks (169/25, and 169/26 one at a time) are the token
// objects lying on the battle's cells, which its pick-ups, area tests and drawing read: a
// new list takes the old tokens away (and their second words), 26 with op 1 lays one and
// marks the grid as changed, op 0 takes one away, another op changes nothing.
TEST_F(SceneEntryWires, TheServersGridMarksAreTheTokensOnTheBattleCells) {
    Send(8, U16(9602) + U16(0) + U16(0) + B({4}));
    Send(169, B({25}));  // no preset units
    client_.Context().Battle().CreateBattle();
    Send(209, HeadquartersBattleStart(15, 999914));
    ASSERT_NE(Jq()->Fight(), nullptr);
    TJq_Fight& f = *Jq()->Fight();
    FightServerState& grid = FightServer(f);
    Send(169, B({25}) + U16(30) + U16(40) + U16(31) + U16(42));
    EXPECT_EQ(f.Cell(30, 40).ObjectId, 40941);
    EXPECT_EQ(f.Cell(31, 42).ObjectId, 40941);
    EXPECT_EQ(f.Cell(30, 40).ObjectTag, 40) << "the token's tag is its row";
    EXPECT_EQ(grid.Cell(30, 40).B5, 30);
    EXPECT_EQ(grid.GridChanged, 1);
    f.Cell(30, 40).ObjectExtra = 7;  // a second word the battle gave the token
    Send(169, B({25}) + U16(5) + U16(6));
    EXPECT_EQ(f.Cell(30, 40).ObjectId, 0);
    EXPECT_EQ(f.Cell(30, 40).ObjectExtra, 0);
    EXPECT_EQ(f.Cell(30, 40).ObjectTag, 0);
    EXPECT_EQ(grid.Cell(30, 40).B5, 0);
    EXPECT_EQ(f.Cell(31, 42).ObjectId, 0);
    EXPECT_EQ(f.Cell(5, 6).ObjectId, 40941);

    struct Case {
        const char* what;
        uint8_t op;
        uint16_t objectAfter;
        uint8_t changed;
    } cases[] = {{"op 1 lays a token", 1, 40941, 1}, {"op 0 takes it away", 0, 0, 0}, {"op 2 does nothing", 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.GridChanged = 0;
        Send(169, B({26, c.op}) + U16(70) + U16(80));
        EXPECT_EQ(f.Cell(70, 80).ObjectId, c.objectAfter);
        EXPECT_EQ(grid.GridChanged, c.changed);
    }
    client_.Context().Battle().FreeBattle();
}

// The siege building list (169/72) of a battle on a headquarters hall loads the building set
// of the fought map, (map id mod 100) x 2: the hall's layout as the server's layout data
// (180/8) left it while the own avatar stood in the hall, with the hall's fixed structure.
// Battle map 9605 takes set 10, 9602 set 4.
TEST_F(SceneEntryWires, TheSiegeBuildingListTakesTheFoughtHallsBuildingSet) {
    struct Case {
        int32_t hall;
        uint8_t kind;
        int32_t mapValue;
        int32_t set;
        int16_t fixedPiece;
    } cases[] = {{9605, 15, 999915, 10, 96}, {9602, 11, 999912, 4, 94}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hall);
        client_.Context().Scene().FreeWorld();
        client_.Context().Scene().CreateWorld();
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(9);
            ManManager()->OwnAvatarId = 9;
        }
        Send(8, U16(static_cast<uint16_t>(c.hall)) + U16(0) + U16(0) + B({4}));
        Send(180, B({8}));  // the hall's layout: its fixed structure alone
        ASSERT_EQ(RudKDraw()->SlotOfMap(c.hall), c.set);
        ASSERT_TRUE(SlotHolds(c.hall, c.fixedPiece, 32, 64));
        const int32_t count = RudKDraw()->Slot(c.set).Count;
        ASSERT_GT(count, 0);
        client_.Context().Battle().CreateBattle();
        Send(209, HeadquartersBattleStart(c.kind, c.mapValue));
        ASSERT_NE(Jq()->Fight(), nullptr);
        TJq_Fight& f = *Jq()->Fight();
        ASSERT_EQ(f.WarMapId, c.hall);
        f.StructureCount = 0;
        Send(169, B({72, 1}));
        EXPECT_EQ(f.StructureCount, count);
        EXPECT_EQ(FightServer(f).BuildingSet, c.set);
        for (int32_t n = 0; n < f.StructureCount; ++n) {
            EXPECT_EQ(f.Structure(n).Used, 1);
            EXPECT_EQ(f.Structure(n).Camp, 1);
            EXPECT_EQ(f.Structure(n).UniqueId, 200000000 + n * 100000 + f.Structure(n).Piece);
        }
        client_.Context().Battle().FreeBattle();
    }
}

// Hall 9604's battle ground (rows and columns 0 to 93, every cell plain), written where the
// world opens its scene archives as it is made.
void SceneEntryWires::WriteHall9604Ground() {
    SceneMapSpec spec;
    spec.ground = "9604";
    spec.areas.push_back({0, 0, 1400, 1400, 100, 0, {}});
    for (int x = 0; x <= 93; ++x)
        for (int y = 0; y <= 93; ++y) spec.areas.back().cells.push_back({x, y, {1, 0, 0, 1}});
    ASSERT_TRUE(WriteArchive(dir_.path() / "dat" / "WSG.dat", {{spec.ground, BuildSceneMap(spec)}}));
}

// A fresh world, the own avatar entering hall 9604 and a headquarters battle (kind 15, map
// value 999914) started there, its first side-1 fighter present on side 1.
void SceneEntryWires::EnterHall9604Battle() {
    client_.Context().Scene().FreeWorld();
    client_.Context().Scene().CreateWorld();
    if (ManManager()->OwnAvatar() == nullptr) {
        ManManager()->AddMan(9);
        ManManager()->OwnAvatarId = 9;
    }
    Send(8, U16(9604) + U16(0) + U16(0) + B({4}));
    client_.Context().Battle().CreateBattle();
    Send(209, HeadquartersBattleStart(15, 999914));
    if (Jq()->Fight() == nullptr) return;
    Jq()->Fight()->S1(0).Present = 1;
    Jq()->Fight()->S1(0).Camp = 1;
}

// A siege building that the server reports fallen (169/72 in the building list, 169/73 in
// a life report) opens its footprint on the battle ground of a headquarters battle: the
// cells to which the ground's set-up gave the building's step cost get cost 1 (plain
// ground), and the step-distance pass of the move marks reads that from then on. A
// building reported with life left keeps its cost. The building list also ties the
// building's side-2 fighter to it, as the battle's own building list does.
TEST_F(SceneEntryWires, AFallenSiegeBuildingOpensItsFootprintToTheMoveMarks) {
    SentCapture sent;
    WriteHall9604Ground();
    for (const uint8_t sub : {uint8_t{72}, uint8_t{73}}) {
        SCOPED_TRACE(int{sub});
        // A new world each time: the layout keeps the buildings that fell.
        EnterHall9604Battle();
        ASSERT_NE(Jq()->Fight(), nullptr);
        TJq_Fight& f = *Jq()->Fight();
        // The side-2 fighter that plays the hall's siege building.
        f.S2(0).Present = 1;
        f.S2(0).CharId = 44007;
        f.Side2Count = 1;
        Jq()->FightersArrived = 1;
        Jq()->RunFightTick();
        ASSERT_EQ(f.GridSize, 93) << "the ground loads";
        ASSERT_GE(f.StructureCount, 1);
        // The hall's siege building (NPC 44007 at row 32, column 64, three rows by two
        // columns): the NPC table gives it no footprint byte, so the set-up closes its cells.
        int32_t building = 0;
        while (building < f.StructureCount && f.Structure(building).NpcId != 44007) ++building;
        ASSERT_LT(building, f.StructureCount);
        ASSERT_EQ(f.Structure(building).Row, 32);
        ASSERT_EQ(f.Structure(building).Column, 64);
        ASSERT_EQ(f.Structure(building).Height, 3);
        ASSERT_EQ(f.Structure(building).Width, 2);
        // The step costs of the footprint (rows 30-32, columns 63-64) and of the cell above it.
        const auto costs = [&] {
            std::vector<int> out;
            for (int row = 29; row <= 32; ++row)
                for (int column = 63; column <= 64; ++column) out.push_back(f.Flags(column, row).StepCost);
            return out;
        };
        ASSERT_EQ(costs(), (std::vector<int>{1, 1, 99, 99, 99, 99, 99, 99}));
        // The building list (72) ties the fighter to the building under the number of the
        // besieged building (241); the life report (73) finds the building by its id.
        Send(241, U16(static_cast<uint16_t>(building)));
        const int32_t id = sub == 72 ? 200000000 + building * 100000 + f.Structure(building).Piece
                                     : f.Structure(building).UniqueId;
        const auto report = [&](int32_t life) {
            Send(169, (sub == 72 ? B({72, 1}) : B({73})) + I32(id) + I32(life));
        };
        // The step distance of a footprint cell, seen from the cell beside it.
        const auto distance = [&] {
            ComputeReachableCells(f, 32, 62, 1, 0, 2);
            return int{f.Cell(63, 32).StepDistance};
        };
        report(5);
        EXPECT_EQ(f.Structure(building).UniqueId, id);
        if (sub == 72) {
            EXPECT_EQ(f.S2(0).OwnerId, id);
            EXPECT_EQ(f.S2(0).LinkedIndex, building);
            EXPECT_EQ(f.SiegeBuildingNpcId, 44007);
        }
        EXPECT_EQ(f.Structure(building).State, 0);
        EXPECT_EQ(costs(), (std::vector<int>{1, 1, 99, 99, 99, 99, 99, 99}))
            << "a standing building keeps its cells";
        EXPECT_EQ(distance(), 99);
        report(0);
        EXPECT_EQ(f.Structure(building).State, 2);
        EXPECT_EQ(costs(), std::vector<int>(8, 1)) << "the fallen building's cells are plain ground";
        EXPECT_EQ(distance(), 1);
        client_.Context().Battle().FreeBattle();
    }
}

// The NPC table as the client loaded it, put back when a test that fills rows of its own ends.
struct KeptNpcTable {
    std::vector<NpcRd> table = NpcTable();
    std::vector<uint16_t> index = NpcIdIndex();
    uint16_t count = NpcCount();
    ~KeptNpcTable() {
        std::copy(table.begin(), table.end(), NpcTable().begin());
        NpcIdIndex() = index;
        NpcCount() = count;
    }
};

// The fighters that the server places and moves stand on the per-camp occupancy counters
// of the battle's ground: a roster (220) lays each side-2 fighter's footprint, shaped by
// the footprint byte of its NPC's row, on its camp's counters and raises the battle's
// highest camp; a move (212) takes the footprint off the old cells and lays it on the new
// ones. In this headquarters battle (a war kind) shape 5 is a block of two columns by three
// rows, shape 3 one of three by three, shape 4 one of two by two, all cells at 99; shape 1
// (as any other) gives its own cell 99 and its four neighbours 1. Two footprints of one
// camp add up on a shared cell, and one leaving takes only its own share.
TEST_F(SceneEntryWires, TheServersFightersStandOnTheirCampsCountersByTheirFootprints) {
    SentCapture sent;
    WriteHall9604Ground();
    KeptNpcTable kept;
    // NPC rows 1-4: NPCs 7005, 7003, 7004 and 7001 with footprint codes 50, 30, 40 and 10.
    const std::pair<uint16_t, uint8_t> npcs[] = {{7005, 50}, {7003, 30}, {7004, 40}, {7001, 10}};
    for (uint16_t i = 0; i < 4; ++i) {
        NpcRd& rd = NpcTable()[i + 1u];
        rd = NpcRd{};
        rd.SetNpcId(npcs[i].first);
        rd.Bytes[54] = npcs[i].second;
        NpcCount() = std::max<uint16_t>(NpcCount(), static_cast<uint16_t>(i + 1));
    }
    BuildNpcIdIndex();
    EnterHall9604Battle();
    ASSERT_NE(Jq()->Fight(), nullptr);
    TJq_Fight& f = *Jq()->Fight();
    Jq()->FightersArrived = 1;
    Jq()->RunFightTick();
    ASSERT_EQ(f.GridSize, 93) << "the ground loads";

    // The side-2 ids: 100,000,000 + slot x 100,000 + NPC.
    const auto id = [](int32_t slot, int32_t npc) { return 100000000 + slot * 100000 + npc; };
    const auto entry = [](int32_t fighter, uint8_t camp, uint8_t row, uint8_t column) {
        return I32(fighter) + B({camp, row, column, 4}) + I32(100) + U16(0) + B({0, 0}) + I32(0);
    };
    Send(220, U16(4) + entry(id(0, 7005), 2, 40, 40) + entry(id(1, 7003), 3, 60, 60) + entry(id(2, 7004), 2, 20, 70) +
                  entry(id(3, 7001), 2, 40, 41));
    ASSERT_TRUE(f.S2(0).Present && f.S2(1).Present && f.S2(2).Present && f.S2(3).Present);
    EXPECT_EQ(f.MaxCamp, 3);
    // Counters of camp `camp` over the block of columns c0..c1 and rows r0..r1, rows outer.
    const auto block = [&](int32_t camp, int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
        std::vector<int> out;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) out.push_back(f.Occupancy(c, r, camp));
        return out;
    };
    // Shape 5 at (column 40, row 40) and shape 1 at (41, 40), both camp 2 (columns 38-42,
    // rows 37-41).
    EXPECT_EQ(block(2, 38, 42, 37, 41), (std::vector<int>{0, 0, 0, 0, 0,
                                                          0, 99, 99, 0, 0,
                                                          0, 99, 99, 1, 0,
                                                          0, 99, 100, 99, 1,
                                                          0, 0, 0, 1, 0}));
    EXPECT_EQ(block(3, 38, 42, 37, 41), std::vector<int>(25, 0)) << "another camp's counters stay";
    // Shape 3 at (60, 60), camp 3: columns 58-60, rows 58-60 (seen over 57-61).
    EXPECT_EQ(block(3, 57, 61, 57, 61), (std::vector<int>{0, 0, 0, 0, 0,
                                                          0, 99, 99, 99, 0,
                                                          0, 99, 99, 99, 0,
                                                          0, 99, 99, 99, 0,
                                                          0, 0, 0, 0, 0}));
    // Shape 4 at (70, 20), camp 2: columns 69-70, rows 19-20.
    EXPECT_EQ(block(2, 68, 71, 18, 21), (std::vector<int>{0, 0, 0, 0,
                                                          0, 99, 99, 0,
                                                          0, 99, 99, 0,
                                                          0, 0, 0, 0}));

    // A camp-3 fighter of shape 1 at (42, 41); the shape-5 fighter is given move range 3
    // (213). Its move (212) first sums the counters around its old cell for the walk: each
    // cell's total over the camps in use and what of it is not its own camp's.
    Send(220, U16(1) + entry(id(5, 7001), 3, 41, 42));
    Send(213, U16(1) + I32(id(0, 7005)) + B({20, 3}));
    ASSERT_EQ(f.S2(0).MoveRange, 3);
    // The shape-5 fighter moves to (50, 50): its old cells keep only the shape-1 fighter's.
    Send(212, I32(id(0, 7005)) + B({50, 50}));
    struct Sum {
        int32_t x, y;
        int total, foreign;
    } sums[] = {{41, 40, 99, 0}, {41, 41, 2, 1}, {42, 40, 2, 1}, {42, 41, 99, 99}, {43, 40, 0, 0}};
    for (const Sum& c : sums) {
        EXPECT_EQ(f.Cell(c.x, c.y).OccupancyTotal, c.total) << c.x << "," << c.y;
        EXPECT_EQ(f.Cell(c.x, c.y).ForeignOccupancy, c.foreign) << c.x << "," << c.y;
    }
    EXPECT_EQ(f.S2(0).CellX, 50);
    EXPECT_EQ(f.S2(0).CellY, 50);
    EXPECT_EQ(block(2, 38, 42, 37, 41), (std::vector<int>{0, 0, 0, 0, 0,
                                                          0, 0, 0, 0, 0,
                                                          0, 0, 0, 1, 0,
                                                          0, 0, 1, 99, 1,
                                                          0, 0, 0, 1, 0}));
    EXPECT_EQ(block(2, 48, 51, 47, 51), (std::vector<int>{0, 0, 0, 0,
                                                          0, 99, 99, 0,
                                                          0, 99, 99, 0,
                                                          0, 99, 99, 0,
                                                          0, 0, 0, 0}));
    // A later roster of a lower camp leaves the highest camp as it is.
    Send(220, U16(1) + entry(id(4, 7001), 1, 10, 10));
    EXPECT_EQ(f.MaxCamp, 3);
    client_.Context().Battle().FreeBattle();
}

// Shape 5 is a large body only in the war kinds (5, 11, 13, 15) and on war maps 9601 to
// 9603: in a battle of kind 12 on map 960400 the roster (220) lays a shape-5 fighter as an
// ordinary one, its own cell at 99 and its four neighbours at 1; on war map 9602 as the
// block of two columns by three rows.
TEST_F(SceneEntryWires, ShapeFiveIsALargeBodyOnlyInTheWarSetting) {
    SentCapture sent;
    KeptNpcTable kept;
    NpcTable()[1] = NpcRd{};
    NpcTable()[1].SetNpcId(7005);
    NpcTable()[1].Bytes[54] = 50;
    NpcCount() = std::max<uint16_t>(NpcCount(), 1);
    BuildNpcIdIndex();
    struct Case {
        const char* what;
        const char* ground;  // the battle ground named by the map value
        int32_t mapValue;
        std::vector<int> block;  // camp 2, columns 38-41, rows 37-41
    } cases[] = {
        {"map 960400", "9604", 960400, {0, 0, 0, 0,
                                     0, 0, 0, 0,
                                     0, 0, 1, 0,
                                     0, 1, 99, 1,
                                     0, 0, 1, 0}},
        {"war map 9602", "9602", 9602, {0, 0, 0, 0,
                                        0, 99, 99, 0,
                                        0, 99, 99, 0,
                                        0, 99, 99, 0,
                                        0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneMapSpec spec;
        spec.ground = c.ground;
        spec.areas.push_back({0, 0, 1400, 1400, 100, 0, {}});
        for (int x = 0; x <= 93; ++x)
            for (int y = 0; y <= 93; ++y) spec.areas.back().cells.push_back({x, y, {1, 0, 0, 1}});
        ASSERT_TRUE(WriteArchive(dir_.path() / "dat" / "WSG.dat", {{spec.ground, BuildSceneMap(spec)}}));
        client_.Context().Scene().FreeWorld();
        client_.Context().Scene().CreateWorld();
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(9);
            ManManager()->OwnAvatarId = 9;
        }
        Send(8, U16(9604) + U16(0) + U16(0) + B({4}));
        client_.Context().Battle().CreateBattle();
        Send(209, HeadquartersBattleStart(12, c.mapValue));
        ASSERT_NE(Jq()->Fight(), nullptr);
        TJq_Fight& f = *Jq()->Fight();
        EXPECT_EQ(f.WarMapId, c.mapValue);
        f.S1(0).Present = 1;
        f.S1(0).Camp = 1;
        Jq()->FightersArrived = 1;
        Jq()->RunFightTick();
        ASSERT_EQ(Jq()->Fight(), &f) << "the ground loads";
        ASSERT_EQ(f.GridSize, 93);
        Send(220, U16(1) + I32(100007005) + B({2, 40, 40, 4}) + I32(100) + U16(0) + B({0, 0}) + I32(0));
        ASSERT_TRUE(f.S2(0).Present);
        std::vector<int> seen;
        for (int32_t r = 37; r <= 41; ++r)
            for (int32_t col = 38; col <= 41; ++col) seen.push_back(f.Occupancy(col, r, 2));
        EXPECT_EQ(seen, c.block);
        client_.Context().Battle().FreeBattle();
    }
}

// The draws that every client of a battle repeats come from the battle random table that
// the display's set-up reads from "FightDat\RandomTab.Dat": a draw with index i reads the
// entry at row k, column k, k = (i + the offset of the battle start (209)) mod 256, taken
// modulo the draw's modulus. Here the draw is the picture variant (0-2) that the ground's
// set-up gives each structure of a headquarters battle, from its piece number, row and
// column; the table's diagonal holds k, its other entries 200.
TEST_F(SceneEntryWires, TheStructuresVariantIsTheRandomTablesDrawAtTheBattlesOffset) {
    SentCapture sent;
    WriteHall9604Ground();
    std::string table(65536, static_cast<char>(200));
    for (int k = 0; k < 256; ++k) table[size_t(k * 256 + k)] = static_cast<char>(k);
    ASSERT_TRUE(platform::CreateDirs(dir_.path() / "FightDat"));
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "FightDat" / "RandomTab.Dat", table));
    for (const int32_t offset : {0, 1, 2, 257}) {
        SCOPED_TRACE(offset);
        client_.Context().Scene().FreeWorld();
        client_.Context().Scene().CreateWorld();
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(9);
            ManManager()->OwnAvatarId = 9;
        }
        Send(8, U16(9604) + U16(0) + U16(0) + B({4}));
        client_.Context().Battle().CreateBattle();
        ASSERT_NE(Jq(), nullptr);
        Jq()->LoadRandomTable();
        Send(209, U16(1) + I32(2001) + B({0, 0, 0, 15, 0, 0}) + I32(999914) + I32(offset) + U16(0) + U16(0));
        ASSERT_NE(Jq()->Fight(), nullptr);
        TJq_Fight& f = *Jq()->Fight();
        f.S1(0).Present = 1;
        f.S1(0).Camp = 1;
        Jq()->FightersArrived = 1;
        Jq()->RunFightTick();
        ASSERT_GE(f.StructureCount, 1) << "the ground loads";
        for (int32_t i = 0; i < f.StructureCount; ++i) {
            const WarStructure& st = f.Structure(i);
            const int32_t k = ((st.Piece + st.Row + 2 * st.Column) % 256 + offset) % 256;
            EXPECT_EQ(st.Variant, k % 3) << "structure " << i;
        }
        client_.Context().Battle().FreeBattle();
    }
}

// The scene's drawing of a battle runs the grid marks over the whole ground once per frame,
// with the mark sheets that the display's set-up loads ("Chip2" from the battle archives):
// every passable cell gets its screen point (base + view) and its on-screen test, a cell
// outside the screen gets no mark, and a headquarters battle of kind 15 marks its rows
// from 90 on as end cells ("Chip2" column 7 at (sx - 1, sy)), row 93 further with the exit
// mark (column 9 at (sx - 1, sy)); the rows before 90 get neither. The mouse over a cell
// (through the menu handler) selects it, and the cursor pass later in the frame draws
// "Chip2" column 5 there; Ctrl held lays the grid mark (column 4 from y 49) on the cells.
TEST_F(SceneEntryWires, TheBattleFrameMarksTheEndRowsOfAKindFifteenGround) {
    SentCapture sent;
    UiCoreScope ui;
    CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
    InGameStageHooks gameStage;  // the keys reach the game as in the game stage
    ScopedRoutingHooks useGameStage{gameStage};
    WriteHall9604Ground();
    // "Chip2": ten columns of 96 x 82, column c in colour 0x1000 + 0x0841 (c + 1) on rows
    // 0-32 and in that colour + 0x20 on rows 49-81.
    const int w = 96 * 10, h = 82;
    std::vector<uint8_t> idx(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            idx[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(y < 33 ? x / 96 + 1 : y >= 49 ? x / 96 + 11 : 0);
    std::vector<uint16_t> palette{0};
    for (int c = 0; c < 10; ++c) palette.push_back(static_cast<uint16_t>(0x1000 + 0x0841 * (c + 1)));
    for (int c = 0; c < 10; ++c) palette.push_back(static_cast<uint16_t>(0x1020 + 0x0841 * (c + 1)));
    const auto colour = [&](int c) { return palette[size_t(c + 1)]; };
    const auto lowerColour = [&](int c) { return palette[size_t(c + 11)]; };
    ASSERT_TRUE(platform::CreateDirs(dir_.path() / "FightPic"));
    ASSERT_TRUE(WriteArchive(dir_.path() / "FightPic" / "FightPic.mrg", {{"Chip2", RlePictureEntry(w, h, palette, PackRleRows(w, h, idx))}}));
    EnterHall9604Battle();
    ASSERT_NE(Jq()->Fight(), nullptr);
    TJq_Fight& f = *Jq()->Fight();
    Jq()->LoadBattlePictures();
    ASSERT_NE(Jq()->Pictures.Chip2, nullptr);
    ASSERT_NE(Jq()->Pictures.Chip2->Picture, nullptr);
    Jq()->FightersArrived = 1;
    Jq()->RunFightTick();
    ASSERT_EQ(f.GridSize, 93) << "the ground loads";
    ASSERT_EQ(SceneCtrl()->SceneMode, Tqo_SceneCtrl::kBattleSceneMode);
    // The view brings rows 88 to 93 of the middle columns to the screen's middle.
    f.ViewX = 400 - f.Cell(46, 90).BaseX;
    f.ViewY = 300 - f.Cell(46, 90).BaseY;
    platform::Surface screen(800, 600);
    SceneCtrl()->DrawScene(screen);
    // The probe of cell (x, y): 40 pixels right of and 5 below its screen point, which only
    // the cell's own marks cover once they are drawn.
    const auto probe = [&](int32_t x, int32_t y) {
        const GridCell& c = f.Cell(x, y);
        EXPECT_EQ(c.ScreenX, c.BaseX + f.ViewX);
        EXPECT_EQ(c.ScreenY, c.BaseY + f.ViewY);
        EXPECT_EQ(c.OnScreen, 1) << x << "," << y;
        return screen.PixelAt(c.ScreenX + 39, c.ScreenY + 5);
    };
    struct Case {
        int32_t x, y;
        int mark;  // the column whose colour lies there, -1 none of the marks
    } cases[] = {{46, 90, 7}, {47, 91, 7}, {44, 92, 7}, {46, 93, 9}, {48, 93, 9}, {46, 89, -1}, {50, 88, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        const uint16_t seen = probe(c.x, c.y);
        if (c.mark >= 0) {
            EXPECT_EQ(seen, colour(c.mark));
        } else {
            for (int m = 0; m < 10; ++m) EXPECT_NE(seen, colour(m));
        }
    }
    // Cells beyond the screen's right edge keep their screen point and are not on screen.
    const GridCell& far = f.Cell(93, 90);
    EXPECT_GT(far.ScreenX, 899);
    EXPECT_EQ(far.ScreenX, far.BaseX + f.ViewX);
    EXPECT_EQ(far.OnScreen, 0);

    // The mouse at the middle of cell (50, 88) selects it: the cursor frame lies there.
    const GridCell& pointed = f.Cell(50, 88);
    MenuHandler()->MouseMove(0, pointed.ScreenX + 48, pointed.ScreenY + 16);
    EXPECT_EQ((std::array<int, 2>{f.SelectedCellX, f.SelectedCellY}), (std::array<int, 2>{50, 88}));
    SceneCtrl()->DrawScene(screen);
    EXPECT_EQ(probe(50, 88), colour(5));
    EXPECT_NE(probe(46, 89), lowerColour(4));
    // Ctrl held: the grid mark on a cell without another mark, the end mark over it on row 90.
    uint16_t ctrl = platform::VK_CONTROL;
    MenuHandler()->KeyDown(ctrl, 0);
    EXPECT_EQ(f.CtrlHeld, 1);
    SceneCtrl()->DrawScene(screen);
    EXPECT_EQ(probe(46, 89), lowerColour(4));
    EXPECT_EQ(probe(46, 90), colour(7));
    ctrl = platform::VK_CONTROL;
    MenuHandler()->KeyUp(ctrl, 0);
    client_.Context().Battle().FreeBattle();
    if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
    FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
}

// The life report (169/73) on the pieces of a headquarters battle: a tower of kind 45006
// that falls lowers the battle's count of standing towers (which the towers' fire reads)
// and marks the fighters as changed; one with life left counts on. A trap that is hit
// shows (its own shown byte and the layout painter's go out, its action byte becomes 2)
// and does not fall, whatever its life.
TEST_F(SceneEntryWires, TheLifeReportFellsATowerAndShowsATrap) {
    SentCapture sent;
    WriteHall9604Ground();
    EnterHall9604Battle();
    ASSERT_NE(Jq()->Fight(), nullptr);
    TJq_Fight& f = *Jq()->Fight();
    // A tower and a trap beside the hall's own pieces in the working building list.
    ASSERT_NE(RudKDraw(), nullptr);
    PieceSet& list = RudKDraw()->Slot(0);
    const int32_t tower = list.Count, trap = list.Count + 1;
    if (list.Records.size() < size_t(list.Count) + 2) list.Records.resize(size_t(list.Count) + 2);
    list.Records[size_t(tower)] = PieceRecord{45006, 501, 10, 10, 1, 0, 1, 1, 1};
    list.Records[size_t(trap)] = PieceRecord{46001, 502, 12, 12, 1, 0, 1, 1, 1};
    list.Count += 2;
    Jq()->FightersArrived = 1;
    Jq()->RunFightTick();
    ASSERT_EQ(f.StructureCount, list.Count);
    ASSERT_EQ(f.Structure(tower).NpcId, 45006);
    ASSERT_EQ(f.Structure(trap).NpcId, 46001);
    const int32_t towers = f.LiveTowerCount;
    ASSERT_GE(towers, 1);
    const auto report = [&](int32_t index, int32_t life) {
        Send(169, B({73}) + I32(f.Structure(index).UniqueId) + I32(life));
    };

    f.FightersChanged = 0;
    report(tower, 4);
    EXPECT_EQ(f.Structure(tower).Hp, 4);
    EXPECT_EQ(f.Structure(tower).State, 0);
    EXPECT_EQ(f.LiveTowerCount, towers);
    EXPECT_EQ(f.FightersChanged, 0);
    report(tower, 0);
    EXPECT_EQ(f.Structure(tower).State, 2);
    EXPECT_EQ(f.LiveTowerCount, towers - 1);
    EXPECT_EQ(f.FightersChanged, 1);

    f.FightersChanged = 0;
    f.Structure(trap).TrapShown = 1;
    RudKDraw()->TrapShown = 1;
    report(trap, 0);
    EXPECT_EQ(f.Structure(trap).TrapShown, 0);
    EXPECT_EQ(RudKDraw()->TrapShown, 0);
    EXPECT_EQ(f.Structure(trap).ActionState, 2);
    EXPECT_EQ(f.Structure(trap).State, 0) << "a trap does not fall";
    EXPECT_EQ(f.LiveTowerCount, towers - 1);
    EXPECT_EQ(f.FightersChanged, 0);
    client_.Context().Battle().FreeBattle();
}

// A headquarters battle's tower shoots from what the server sends. Standing in the fought
// map, the avatar gets its layout data (180/8): an arrow tower (layout 100, NPC 45025) at
// row 40, column 50, beside the map's fixed structures. The battle start (209) says whether
// this client hosts the NPCs, and the roster (220) brings an NPC of camp 2 onto row 42,
// column 50, within the tower's range of 8; the own fighter (camp 1, the tower's) stands
// far off. Once the ground is set up the tower is a structure of camp 1. The hosting
// client's tower run fires it at the NPC's cell sooner or later (243 with the tower's id,
// the action and the cell); a client that does not host never fires on its own, and the
// server's structure action (243) sets the tower acting instead. In a war-zone battle
// (kind 5 on 9606) the battle's drawing plays the shot and, played out (no archive holds
// its animation), the host reports whom it hit (241 with the NPC's id last) and the tower
// is idle again; the other client reports nothing. The hall battles of kind 15 play no
// shot of their own: the structure's animation stands for it, and once its 21 frames are
// drawn the tower is idle again, with nothing reported.
TEST_F(SceneEntryWires, AHeadquartersTowerShootsAtTheEnemyInItsRange) {
    SentCapture sent;
    // The grounds of war zone 9606 and hall 9604, every cell plain.
    SceneMapSpec spec;
    spec.areas.push_back({0, 0, 1400, 1400, 100, 0, {}});
    for (int x = 0; x <= 93; ++x)
        for (int y = 0; y <= 93; ++y) spec.areas.back().cells.push_back({x, y, {1, 0, 0, 1}});
    spec.ground = "9606";
    const std::string zone = BuildSceneMap(spec);
    spec.ground = "9604";
    ASSERT_TRUE(WriteArchive(dir_.path() / "dat" / "WSG.dat", {{"9606", zone}, {"9604", BuildSceneMap(spec)}}));
    // A world made after the grounds were written opens their archive.
    client_.Context().Scene().FreeWorld();
    client_.Context().Scene().CreateWorld();
    if (ManManager()->OwnAvatar() == nullptr) {
        ManManager()->AddMan(9);
        ManManager()->OwnAvatarId = 9;
    }
    TVy_KFManager catalogue;  // without archives a shot plays out at its first step
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    constexpr int32_t kNpc = 100000000 + 3 * 100000 + 7001;  // side-2 slot 3
    const auto rosterEntry = [](int32_t id, uint8_t camp, uint8_t row, uint8_t column, int32_t life) {
        return I32(id) + B({camp, row, column, 4}) + I32(life) + U16(0) + U16(0) + B(0) + I32(0) + B(0) + I32(0);
    };
    struct Case {
        const char* what;
        uint16_t map;
        uint8_t kind;
        int32_t place;
        uint8_t host;
        bool shotPlayed;
    } cases[] = {
        {"war zone, hosting", 9606, 5, 9606, 1, true},
        {"war zone, not hosting", 9606, 5, 9606, 0, true},
        {"hall, hosting", 9604, 15, 999914, 1, false},
    };
    platform::Surface screen(800, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Send(8, U16(c.map) + U16(0) + U16(0) + B({4}));
        Send(180, B({8, 100, 40, 50}));
        client_.Context().Battle().CreateBattle();
        Send(209, U16(1) + I32(2001) + B({c.host, 0, 0, c.kind, 0, 0}) + I32(c.place) + I32(0) + U16(0) + U16(0));
        ASSERT_NE(Jq()->Fight(), nullptr);
        TJq_Fight& f = *Jq()->Fight();
        ASSERT_EQ(f.WarMapId, c.map);
        Send(220, U16(2) + rosterEntry(9, 1, 10, 80, 500) + rosterEntry(kNpc, 2, 42, 50, 70));
        Jq()->RunFightTick();
        ASSERT_EQ(Jq()->Fight(), &f) << "the ground loads";
        ASSERT_EQ(f.GridSize, 93);
        int32_t tower = 0;
        while (tower < f.StructureCount && f.Structure(tower).NpcId != 45025) ++tower;
        ASSERT_LT(tower, f.StructureCount);
        WarStructure& s = f.Structure(tower);
        ASSERT_EQ((std::vector<int32_t>{s.Row, s.Column, s.Camp, s.State}), (std::vector<int32_t>{40, 50, 1, 0}));
        EXPECT_EQ(f.LiveTowerCount, 1);
        const Human& npc = f.S2(3);
        ASSERT_EQ(npc.FighterId, kNpc);
        const auto towerMessages = [&](uint8_t code) {
            std::vector<ByteString> out;
            for (const ByteString& m : sent.Drain())
                if (m.size() >= 5 && static_cast<uint8_t>(m[0]) == code && m.substr(1, 4) == I32(s.UniqueId))
                    out.push_back(m);
            return out;
        };
        sent.Drain();
        std::vector<ByteString> fired;
        for (int tick = 0; tick < 400 && fired.empty(); ++tick) {
            Jq()->RunFightTick();
            fired = towerMessages(243);
        }
        if (c.host) {
            ASSERT_EQ(fired.size(), 1u) << "the tower fires";
            EXPECT_EQ(fired[0], B({243}) + I32(s.UniqueId) + B({2, npc.CellY, npc.CellX}));
        } else {
            EXPECT_TRUE(fired.empty()) << "only the host's towers fire";
            EXPECT_EQ(s.ActionState, 0);
            Send(243, I32(s.UniqueId) + B({2, npc.CellY, npc.CellX}));
        }
        EXPECT_EQ((std::vector<int32_t>{s.ActionState, s.TargetRow, s.TargetColumn}),
                  (std::vector<int32_t>{2, npc.CellY, npc.CellX}));
        SceneCtrl()->DrawScene(screen);
        const std::vector<ByteString> reports = towerMessages(241);
        if (c.host && c.shotPlayed) {
            ASSERT_EQ(reports.size(), 1u) << "the played-out shot is reported";
            EXPECT_EQ(reports[0].substr(reports[0].size() - 4), I32(kNpc));
        } else {
            EXPECT_TRUE(reports.empty());
        }
        if (!c.shotPlayed) {
            // The structure's own animation: 21 frames, then the tower is idle.
            EXPECT_EQ(s.ActionState, 2);
            for (int frame = 2; frame <= 21; ++frame) SceneCtrl()->DrawScene(screen);
            EXPECT_TRUE(towerMessages(241).empty());
        }
        EXPECT_EQ(s.ActionState, 0) << "the tower is idle again";
        client_.Context().Battle().FreeBattle();
    }
}

// The large creatures that the war skills leave on a war field (kind 19) come from the war
// receiver's effect records (252/31: column, row, skill, radius) and are drawn with the
// battle's grid marks. The two creatures with a body (skill 4086, NPC 60267, sprite 41132;
// skill 4106, NPC 60270, sprite 41182) show only while their column and row are both
// positive: a record on column 0 or row 0 shows neither body nor sprite. The sprite stands
// on the record's own cell (at 46 right of and 10 below its screen point); a creature
// without a body (skill 4102, NPC 60269, sprite 41057) shows its sprite on column 0 too.
TEST_F(SceneEntryWires, AWarFieldsLargeCreatureShowsOnlyOnAPositiveColumnAndRow) {
    SentCapture sent;
    UiCoreScope ui;
    CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
    // War field 17001's ground, area 0, every cell plain; a blank "Chip2" sheet.
    SceneMapSpec spec;
    spec.ground = "17001";
    spec.areas.push_back({0, 0, 1400, 1400, 100, 0, {}});
    for (int x = 0; x <= 93; ++x)
        for (int y = 0; y <= 93; ++y) spec.areas.back().cells.push_back({x, y, {1, 0, 0, 1}});
    ASSERT_TRUE(WriteArchive(dir_.path() / "dat" / "WSG.dat", {{spec.ground, BuildSceneMap(spec)}}));
    const std::vector<uint8_t> blank(size_t(960 * 82), 0);
    ASSERT_TRUE(platform::CreateDirs(dir_.path() / "FightPic"));
    ASSERT_TRUE(WriteArchive(dir_.path() / "FightPic" / "FightPic.mrg",
                             {{"Chip2", RlePictureEntry(960, 82, {0}, PackRleRows(960, 82, blank))}}));
    // The three creatures' sprites, each in colours of its own.
    ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "dat" / "item3.dat", "x"));
    ASSERT_TRUE(platform::CreateDirs(dir_.path() / "role"));
    for (const char* pal : {"girl.pal", "boy01.pal", "boy02.pal"})
        ASSERT_TRUE(platform::WriteFileReplacing(dir_.path() / "role" / pal, SimplePaletteRecord("G1MA01", 0x5000)));
    const struct {
        int32_t sprite;
        uint16_t colours;
    } sprites[] = {{41132, 0x2000}, {41182, 0x3000}, {41057, 0x4000}};
    std::vector<ArchiveEntry> entries;
    for (const auto& sp : sprites) {
        const std::string figure = UniformSpriteEntry(RampPalette(sp.colours), 8, -12, -36, 24, 36);
        for (const char* suffix : {"s", "w"})
            entries.push_back({"role\\" + std::to_string(sp.sprite) + suffix + ".cp", figure});
    }
    ASSERT_TRUE(WriteArchive(dir_.path() / "role" / "NPC.mrg", entries));
    Tmainrole composer;
    ScopedGlobal<Tmainrole*> composerScope(MainRole(), &composer);
    client_.Context().Scene().FreeWorld();
    client_.Context().Scene().CreateWorld();
    if (ManManager()->OwnAvatar() == nullptr) {
        ManManager()->AddMan(9);
        ManManager()->OwnAvatarId = 9;
    }
    client_.Context().Battle().CreateBattle();
    Jq()->LoadBattlePictures();
    Send(209, U16(1) + I32(2001) + B({0, 0, 0, 19, 0, 0}) + I32(1700100) + I32(0) + U16(0) + U16(0));
    ASSERT_NE(Jq()->Fight(), nullptr);
    TJq_Fight& f = *Jq()->Fight();
    Send(220, U16(1) + I32(9) + B({1, 80, 80, 4}) + I32(500) + U16(0) + U16(0) + B(0) + I32(0) + B(0) + I32(0));
    Jq()->RunFightTick();
    ASSERT_EQ(Jq()->Fight(), &f) << "the ground loads";
    ASSERT_EQ(f.GridSize, 93);
    platform::Surface screen(800, 600);
    // The pixels in the sprite's colours around the sprite's point of cell (column, row),
    // brought to the screen's middle.
    const auto spriteShown = [&](int32_t column, int32_t row, uint16_t colours) {
        f.ViewX = 400 - f.Cell(column, row).BaseX;
        f.ViewY = 300 - f.Cell(column, row).BaseY;
        screen.Fill(0);  // the main loop clears the back surface before each frame
        SceneCtrl()->DrawScene(screen);
        int n = 0;
        for (int y = 300 + 10 - 80; y <= 300 + 10 + 40; ++y)
            for (int x = 400 + 46 - 40; x <= 400 + 46 + 40; ++x) n += (screen.PixelAt(x, y) & 0xFF00) == colours;
        return n > 0;
    };
    struct Case {
        const char* what;
        uint16_t skill, colours;
        uint16_t column, row;
        bool shown;
    } cases[] = {
        {"4086 inside", 4086, 0x2000, 6, 5, true},
        {"4086 on column 0", 4086, 0x2000, 0, 5, false},
        {"4086 on row 0", 4086, 0x2000, 6, 0, false},
        {"4106 inside", 4106, 0x3000, 6, 5, true},
        {"4106 on column 0", 4106, 0x3000, 0, 5, false},
        {"4102 on column 0", 4102, 0x4000, 0, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Send(252, B(31) + U16(c.column) + U16(c.row) + U16(c.skill) + B(1));
        EXPECT_EQ(spriteShown(c.column, c.row, c.colours), c.shown);
        Send(252, B(32) + U16(0) + U16(0) + U16(c.skill));
        EXPECT_FALSE(spriteShown(c.column, c.row, c.colours)) << "the cleared record shows nothing";
    }
    // The war field's screen and state go with the battle.
    if (WarkindForm() != nullptr) CloseAndFreeLater(WarkindForm());
    client_.Context().Battle().FreeBattle();
    WarMode() = WarModeState{};
    if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
    FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
}

// Falling from map 9000 into 9135 is told once, as "咻~你哇的一声跌入洞内"; entering 9135
// from another map, or entering it again, says nothing.
TEST_F(SceneEntryWires, TheFallIntoTheCaveIsToldOnlyWhenComingFromItsEntrance) {
    NoteRecorder notes;
    client_.Context().messageLog.Set(&notes);
    const auto enter = [this](uint16_t m) { Send(8, U16(m) + U16(100) + U16(100) + B({4})); };
    enter(9000);
    enter(9135);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"咻~你哇的一声跌入洞内"});
    enter(9135);
    enter(9001);
    enter(9135);
    EXPECT_EQ(notes.notes, std::vector<ByteString>{"咻~你哇的一声跌入洞内"});
    client_.Context().messageLog.Set(nullptr);
}

// A battle against the map NPC groups 5633-5640 (fight kind 3) makes its snow fall
// faster: each period above 3,000 ms loses 3,000 ms as the scene draws the battle with its
// weather; the other snowing groups (5625-5632) keep their pace.
TEST(WeatherWires, TheStormGroupsBattleMakesItsSnowFallFaster) {
    TestClient client;
    ClientContext& c = client.Context();
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal(SceneCtrl(), &scene);
    ScopedGlobal<std::unique_ptr<TB_WeatherManager>> weather{SceneWeather(), nullptr};
    c.Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    platform::Surface surface(800, 600);
    struct Case {
        int32_t group;
        bool faster;
    };
    for (const Case& k : {Case{5625, false}, Case{5632, false}, Case{5633, true}, Case{5640, true}}) {
        SetTickNow(1000);
        // kind, A, F, B7, B8, T (fight kind 3), B10, B11, Q (the group), R, W, X
        c.Messages().Dispatch(c, 209, B({1, 0}) + I32(0) + B({0, 0, 0, 3, 0, 0}) + I32(k.group) + I32(0) + B({0, 0, 0, 0}));
        ASSERT_EQ(c.Battle().RunningFightKind(), 3) << k.group;
        ASSERT_NE(SceneWeather(), nullptr);
        ASSERT_EQ(SceneWeather()->WeatherKind, 1) << k.group;
        std::vector<uint32_t> before;
        for (const TB_WeatherElement& e : SceneWeather()->Elements) before.push_back(e.Period);
        ASSERT_FALSE(before.empty());
        SetTickNow(1020);
        // The scene draws the battle, and the battle's weather over it.
        ASSERT_EQ(scene.SceneMode, 2) << k.group;
        scene.DrawScene(surface);
        const std::vector<TB_WeatherElement>& after = SceneWeather()->Elements;
        ASSERT_EQ(after.size(), before.size());
        ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](uint32_t p) { return p > 3000; }));
        for (size_t i = 0; i < after.size(); ++i) {
            const uint32_t expected = k.faster && before[i] > 3000 ? before[i] - 3000 : before[i];
            EXPECT_EQ(after[i].Period, expected) << k.group << " element " << i;
        }
        Jq()->LeaveFightMode();
    }
    c.Battle().FreeBattle();
    ClearTickNow();
}

// The sea-zone editor (scene mode 12) draws the map as the other map modes do: the map's
// snow (184/164) goes on falling while the editor, opened by the server (194/1 and 194/3),
// is drawn.
TEST_F(SceneEntryWires, TheSeaZoneEditorDrawsTheMapsWeather) {
    SetTickNow(50000);
    SceneCtrl()->DoubleHour = 0;  // a weather hour
    Send(8, U16(1200) + U16(100) + U16(100) + B({4}));
    Send(184, B({164}));
    ASSERT_NE(SceneWeather(), nullptr);
    ASSERT_EQ(SceneWeather()->WeatherKind, 1);
    Send(194, B({1}) + U16(0));
    Send(194, B({3, 1}));
    ASSERT_EQ(SceneCtrl()->SceneMode, 12);
    ASSERT_NE(SeaZoneEdit(), nullptr);
    platform::Surface surface(800, 600);
    SceneCtrl()->DrawScene(surface);
    std::vector<int32_t> before;
    for (const TB_WeatherElement& e : SceneWeather()->Elements) before.push_back(e.PosY);
    ASSERT_FALSE(before.empty());
    SetTickNow(50400);
    SceneCtrl()->DrawScene(surface);
    ASSERT_EQ(SceneWeather()->WeatherKind, 1);
    std::size_t moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i) moved += SceneWeather()->Elements[i].PosY != before[i] ? 1 : 0;
    EXPECT_GT(moved, 0u) << "the snow falls while the editor is drawn";
    CloseSeaZoneEdit();
    ClearTickNow();
}

// The own avatar's flight (190/15, action 1) is timed where the map painter draws it: with
// a flight length of 0 s it descends at once, and the landing at the descent's speed asks
// the server to end the flight (163, sub-code 11) once, ends the circling and cancels the
// cursor's action.
TEST_F(TitleOverlayWires, TheOwnFlightDescendsWhenItsTimeIsUpAndTheLandingIsAskedFor) {
    SentCapture sent;
    Tqo_Man& own = *ManManager()->OwnAvatar();
    cursor_.SetActionMode(true);
    Send(190, B(15) + I32(own.Id) + I32(0) + B(1));
    ASSERT_EQ(own.Motion, 6);
    auto landings = [&] {
        int n = 0;
        for (const ByteString& m : sent.Peek()) n += m == B({163, 11});
        return n;
    };
    for (int frame = 0; frame < 500 && own.Motion == 6; ++frame) {
        SetTickNow(TickNow() + 20);
        client_.Context().Scene().Run();
        DrawWithMouseAt(-100, -100);
    }
    EXPECT_EQ(own.Motion, 0);
    EXPECT_EQ(own.EffectBits & 2, 0);
    EXPECT_EQ(own.FlightDescending, 1) << "the server's answer ends the flight state";
    EXPECT_EQ(landings(), 1);
    EXPECT_FALSE(cursor_.ActionMode);
    EXPECT_FALSE(cursor_.PickArmed) << "the love pick the flight armed is cancelled";
    for (int frame = 0; frame < 10; ++frame) {
        SetTickNow(TickNow() + 20);
        client_.Context().Scene().Run();
        DrawWithMouseAt(-100, -100);
    }
    EXPECT_EQ(landings(), 1);
}

}  // namespace
}  // namespace qc::test
