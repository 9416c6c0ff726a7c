// The ship control bar's orders as the running client reaches them: the client built
// through the real composition root with its user-interface core and game windows, the
// ground of sea zone 1 loaded from the data folder, the ship notices of code 186
// dispatched through the message registry, the player's keys given to the menu handler's
// key router and his presses to its mouse router.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picturedb/cache_pic_db.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_ctrlboat.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/archive_writer.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "scene/ground_fixture.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_cursor.h"
#include "ui/qo_element.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kCaptain = 5100, kMate = 5101;
constexpr uint16_t kF1 = platform::VK_F1, kF2 = kF1 + 1, kF3 = kF1 + 2, kF6 = kF1 + 5;
constexpr int32_t kNearShip = 5200, kFarShip = 5201, kOddShip = 5202;

// A crew member's post (186/20 entry): 1-3 a mast, 10-16 a gun, 20-26 a repair room.
struct Post {
    int32_t id;
    uint8_t post;
};

// The captain (or a crew member) of a ship on sea zone 1 (map 9801), whose
// ground comes from the data folder: 20 x 15 cells, the cells (10, 6) and (10, 7) are land
// (ships cannot enter them), the sub-cell (32, 20) of that land is walk-blocked. The
// camera looks at the map's corner, so screen points are map points.
class ShipCommandWires : public GroundTest {
protected:
    ShipCommandWires() {
        TileMap map(20, 15);
        map.Block(32, 20);
        AddMap("9801", map);
        AddSea("9801", SeaGrid({{10, 6}, {10, 7}}));
        WriteData();
        EXPECT_TRUE(Ground().LoadGround("9801"));
        RudDraw() = &Ground();
        // The pictures of the bar's buttons, opaque, so that the mouse finds them.
        std::vector<ArchiveEntry> pictures;
        const auto frames = [](int32_t width, int32_t height) {
            return RawPicture12(3 * width, height, std::vector<uint16_t>(size_t(3 * width * height), 0x07E0));
        };
        for (const char* name : {"seaf57", "seaf58", "seaf59", "seaf60", "seaf61", "seaf62"})
            pictures.push_back({name, frames(36, 36)});
        for (const char* name : {"seaf70", "seaf73"}) pictures.push_back({name, frames(25, 25)});
        for (const char* name : {"seaf50", "seaf51", "seaf52", "seaf53", "seaf54"})
            pictures.push_back({name, frames(19, 19)});
        for (const char* name : {"seaf47", "seaf47s", "seaf76"}) pictures.push_back({name, frames(17, 35)});
        for (const char* name : {"seaf48", "seaf49"}) pictures.push_back({name, frames(17, 20)});
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "menu.mrg", pictures));
        pictureDb_ = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        pictureDb_->ApplyVideoMemoryClass(2);
        PictureDB() = pictureDb_.get();
        SetTickNow(100000);
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        players_.GetPlayer(players_.IndexOrAdd(kCaptain))->SetName("Cap");
        players_.GetPlayer(players_.IndexOrAdd(kMate))->SetName("Mate");
        men_.OwnAvatarId = kCaptain;
        men_.GetMan(men_.AddMan(kCaptain))->PlaceAt(400, 300, 4);
        men_.GetMan(men_.AddMan(kMate))->PlaceAt(410, 310, 4);
        scene_.CurrentMapId = 9801;
    }
    ~ShipCommandWires() override {
        if (OKCancelForm() && MenuHandler()->ModalWindow == OKCancelForm()) OKCancelForm()->Cancel();
        EndVoyage();
        MenuHandler()->ProcessQueues();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
        client_.Context().messageLog.Set(nullptr);
    }
    void Receive(const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 186, payload); }
    void Press(uint16_t key) {
        MenuHandler()->KeyDown(key, 0);
        MenuHandler()->KeyUp(key, 0);
    }
    void Frame() {
        MenuHandler()->ProcessQueues();
        MenuHandler()->DrawAll();
    }
    // The mouse moves there, a frame is drawn, and the press follows.
    void Click(int32_t x, int32_t y) {
        MenuHandler()->SetMousePos(x, y);
        Frame();
        MenuHandler()->MouseDown(0, 0, x, y);
        MenuHandler()->MouseUp(0, 0, x, y);
    }
    void Click(const Tqo_GrBasic& b) {
        const TPoint at = b.ScreenPos();
        Click(at.X + b.Width / 2, at.Y + b.Height / 2);
    }
    // The captain's ship (kind `kind`) sets sail seen by `own` with a mast
    // (part 10), two guns (parts 21 and 22) and a repair room (part 50); the crew member
    // comes aboard, the posts are given, the departure follows, then the ammunition counts.
    TMav_CtrlBoat& Sail(int32_t own, const std::vector<Post>& posts, std::array<uint16_t, 6> ammunition = {6},
                        uint8_t kind = 3) {
        role_.CharacterId = own;
        men_.OwnAvatarId = own;
        Receive(B({30}) + I32(kCaptain) + B({kind, 3}) + "Sea" + B({4, 10, 30, 7, 21, 20, 8, 22, 20, 9, 50, 10}));
        EXPECT_NE(CtrlBoat(), nullptr);
        Receive(B({31}) + I32(kMate));
        ByteString assign = B({20, 1});
        for (const Post& p : posts) assign += I32(p.id) + B(p.post);
        Receive(assign);
        Receive(B({25, 1}));
        ByteString counts = B({76});
        for (uint16_t n : ammunition) counts += U16(n);
        Receive(counts);
        Frame();
        sent_.Drain();
        notes_.notes.clear();
        return *CtrlBoat();
    }
    void EndVoyage() {
        if (!CtrlBoat()) return;
        Receive(B({25, 0}));
        Frame();
    }
    // Another ship in sight (186/60): kind, point, at rest.
    void ShipInSight(int32_t id, uint8_t kind, uint16_t x, uint16_t y) {
        Receive(B({60}) + I32(id) + B({kind, 1}) + "s" + U16(1000) + U16(1000) + U16(x) + U16(y));
    }
    // The server's course of a ship (186/27): where it is, its velocity and destination.
    void ShipCourse(int32_t id, uint16_t x, uint16_t y, int32_t vx, uint16_t destX) {
        Receive(B({27}) + I32(id) + U16(uint16_t(30000 + vx)) + U16(30000) + U16(0) + U16(x) + U16(y) + U16(destX) +
                U16(y) + B({2}));
    }
    // A point inside the ship's box and inside no other ship's box.
    static std::pair<int32_t, int32_t> PointOn(int32_t id) {
        TMav_BoatManager& m = *BoatManager();
        const TMav_Boat& t = *m.GetBoat(m.FindBoatById(id));
        const int32_t l = t.X - t.BoxOffsetX, tp = t.Y - t.BoxOffsetY;
        const int32_t r = l + t.BoxWidth - 2, b = tp + t.BoxHeight - 2;
        const std::array<std::pair<int32_t, int32_t>, 4> corners{{{r, b}, {l + 1, tp + 1}, {r, tp + 1}, {l + 1, b}}};
        for (const auto& [x, y] : corners) {
            bool alone = true;
            for (int32_t i = 0; i < m.Ships().Mark(); ++i) {
                const TMav_Boat* s = m.GetBoat(i);
                if (!s || s == &t) continue;
                const int32_t sl = s->X - s->BoxOffsetX, st = s->Y - s->BoxOffsetY;
                if (x >= sl && x < sl + s->BoxWidth && y >= st && y < st + s->BoxHeight) alone = false;
            }
            if (alone) return {x, y};
        }
        ADD_FAILURE() << "ship " << id << " lies under another";
        return {0, 0};
    }

    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    Tqo_MapCtrl camera_;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal_{MapCtrl(), &camera_};
    ScopedGlobal<TRud_Draw*> groundGlobal_{RudDraw(), RudDraw()};
    ScopedGlobal<int32_t> pictureMemory_{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> pictureDb_;
    ScopedGlobal<Tqo_CachePicDB*> pictureDbGlobal_{PictureDB(), PictureDB()};
    platform::Surface surface_{800, 600};
    ScopedGlobal<platform::Surface*> uiSurface_{UiSurface(), &surface_};
};

// The captain's orders from the command buttons and the keys F1 to F6: the sails (156/41)
// and the rowing (156/42) flip with their hints; the anchor needs a course first; the
// crew's work needs a crew. A crew member is refused every order but the repair.
TEST_F(ShipCommandWires, TheCaptainsOrdersGoFromTheButtonsAndTheFunctionKeys) {
    TMav_CtrlBoat& bar = Sail(kCaptain, {{kCaptain, 1}});
    ASSERT_TRUE(bar.Visible);
    const auto button = [&bar, this](int32_t n) {
        return std::function<void()>([&bar, n, this] { Click(*bar.CommandButtons[size_t(n)]); });
    };
    const auto key = [this](uint16_t k) { return std::function<void()>([this, k] { Press(k); }); };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
        int32_t hint;  // the command whose hint is checked, 0 none
        const char* hintText;
    };
    const Step steps[] = {
        {"sails set by key", key(kF3), {B({156, 41, 1})}, {}, 3, "收帆"},
        {"sails furled by button", button(3), {B({156, 41, 2})}, {}, 3, "扬帆"},
        {"rowing by key", key(kF6), {B({156, 42, 1})}, {}, 6, "无水手划"},
        {"rowing ends by button", button(6), {B({156, 42, 2})}, {}, 6, "用水手划"},
        {"anchor without a course", key(kF2), {}, {"请先点画面，启动行驶方向"}, 0, ""},
        {"crew work with nobody aboard", button(5), {}, {"没有船员可以分配工作"}, 0, ""},
    };
    // The crew member aboard before the departure left with the notice 186/19.
    Receive(B({19}) + I32(kMate));
    sent_.Drain();
    notes_.notes.clear();
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act();
        EXPECT_EQ(sent_.Drain(), st.sent);
        EXPECT_EQ(notes_.notes, st.notes);
        if (st.hint != 0) {
            EXPECT_EQ(bar.Hints[size_t(st.hint)], ByteString(st.hintText));
        }
        notes_.notes.clear();
    }
    EndVoyage();

    TMav_CtrlBoat& crewBar = Sail(kMate, {{kCaptain, 1}, {kMate, 10}});
    ASSERT_TRUE(crewBar.Visible);
    for (int32_t n : {3, 6}) {
        SCOPED_TRACE(n);
        Click(*crewBar.CommandButtons[size_t(n)]);
        Press(uint16_t(kF1 + n - 1));
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
        EXPECT_EQ(notes_.notes, std::vector<ByteString>(2, "你不是船长，无法使用"));
        notes_.notes.clear();
    }
}

// The mast's steering: the heading buttons and keys move the wanted heading, confirming
// sends the sail request (156/17: ship, mast group, the angle of the heading the wind
// leaves open); with furled sails every heading button is refused, and so is confirming.
TEST_F(ShipCommandWires, TheMastSteersWithTheHeadingButtonsOnlyWithTheSailsSet) {
    TMav_CtrlBoat& bar = Sail(kCaptain, {{kCaptain, 1}});
    ASSERT_TRUE(bar.AtMast);
    const auto click = [this](Tqo_GrBasic* b) { return std::function<void()>([this, b] { Click(*b); }); };
    const auto keys = [this](std::vector<uint16_t> ks) {
        return std::function<void()>([this, ks] {
            for (uint16_t k : ks) Press(k);
        });
    };
    const auto sail = [](uint16_t angle) { return B({156, 17}) + I32(kCaptain) + B({1}) + U16(angle); };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Step steps[] = {
        {"left with furled sails", click(bar.LeftButton), {}, {"现在是收帆状态"}},
        {"right with furled sails", click(bar.RightButton), {}, {"现在是收帆状态"}},
        {"the sails set", keys({kF3}), {B({156, 41, 1})}, {}},
        {"left to heading 4", click(bar.LeftButton), {}, {}},
        {"confirmed", click(bar.ConfirmButton), {sail(158)}, {}},
        // Heading 7 is closed by the wind of sector 0: the ship takes heading 15.
        {"right three times, Enter", keys({'D', 'D', 'D', platform::VK_RETURN}), {sail(45)}, {}},
        {"a change cancelled", keys({'D'}), {}, {}},
        {"cancel", click(bar.CancelButton), {}, {}},
        {"Enter with nothing pending", keys({platform::VK_RETURN}), {}, {}},
        {"a change, then the sails furled", [this, &bar] {
             Click(*bar.LeftButton);
             Press(kF3);
         }, {B({156, 41, 2})}, {}},
        {"confirm with furled sails", keys({platform::VK_RETURN}), {}, {"现在是收帆状态"}},
        {"cancel with furled sails", click(bar.CancelButton), {}, {"现在是收帆状态"}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act();
        EXPECT_EQ(sent_.Drain(), st.sent);
        EXPECT_EQ(notes_.notes, st.notes);
        notes_.notes.clear();
    }
    EXPECT_EQ(bar.CurrentHeading, 15);
    EXPECT_EQ(bar.HeadingPending, 1);
}

// The fire button and the key C ask for a shot (156/30: ship, gun, the ammunition kind
// selected): the captain's gun is his own post's, a crew member's his slot's. Without
// ammunition, inside the sea map's safe area and while the reload runs nothing goes.
TEST_F(ShipCommandWires, TheFireButtonAndKeyAskForAShotFromTheOwnGun) {
    struct Case {
        const char* what;
        int32_t own;
        std::vector<Post> posts;
        std::array<uint16_t, 6> ammunition;
        bool key;       // the key C, else the fire button
        bool safeArea;  // the server puts the ship into zone 1's safe area first
        bool reloading;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"captain, kind 1, key", kCaptain, {{kCaptain, 10}}, {6}, true, false, false,
         {B({156, 30}) + I32(kCaptain) + B({1, 1})}, {}},
        {"captain, kind 3 first in stock", kCaptain, {{kCaptain, 10}}, {0, 0, 4}, false, false, false,
         {B({156, 30}) + I32(kCaptain) + B({1, 3})}, {}},
        {"crew member at gun 2", kMate, {{kCaptain, 1}, {kMate, 11}}, {6}, false, false, false,
         {B({156, 30}) + I32(kCaptain) + B({2, 1})}, {}},
        {"no ammunition", kCaptain, {{kCaptain, 10}}, {0}, true, false, false, {}, {"弹药用尽了"}},
        {"safe area", kCaptain, {{kCaptain, 10}}, {6}, false, true, false, {}, {"船只在安全区域不能发炮"}},
        {"reload running", kCaptain, {{kCaptain, 10}}, {6}, true, false, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMav_CtrlBoat& bar = Sail(c.own, c.posts, c.ammunition);
        ASSERT_TRUE(bar.AtGun);
        ASSERT_TRUE(bar.GunButtons[1]->Visible);
        if (c.safeArea) ShipCourse(kCaptain, 10400, 1850, 0, 0);
        if (c.reloading) Receive(B({50, 1, 5}));
        sent_.Drain();
        if (c.key) Press('C');
        else Click(*bar.GunButtons[1]);
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
        EndVoyage();
    }
}

// The repair command asks first; OK starts the repair in the own repair room (156/23: ship,
// room number), cancel sends nothing. Nobody in a repair room is told why not.
TEST_F(ShipCommandWires, TheRepairCommandAsksAndStartsTheRepairInTheOwnRoom) {
    struct Case {
        const char* what;
        int32_t own;
        std::vector<Post> posts;
        bool ok;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"captain in room 1", kCaptain, {{kCaptain, 20}}, true, {B({156, 23}) + I32(kCaptain) + B({1})}, {}},
        {"captain cancels", kCaptain, {{kCaptain, 20}}, false, {}, {}},
        {"crew member in room 3", kMate, {{kCaptain, 1}, {kMate, 22}}, true,
         {B({156, 23}) + I32(kCaptain) + B({3})}, {}},
        {"captain at the mast", kCaptain, {{kCaptain, 1}}, true, {}, {"船内没有修复室或修复室已满"}},
        {"crew member on standby", kMate, {{kCaptain, 1}}, true, {}, {"你担任的工作不是修复师"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMav_CtrlBoat& bar = Sail(c.own, c.posts);
        Click(*bar.CommandButtons[7]);
        Frame();
        if (c.notes.empty()) {
            ASSERT_EQ(MenuHandler()->ModalWindow, OKCancelForm());
            EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("你现在要修复船只吗？"));
            c.ok ? OKCancelForm()->Ok() : OKCancelForm()->Cancel();
        } else {
            EXPECT_NE(MenuHandler()->ModalWindow, OKCancelForm()) << "nothing is asked";
        }
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
        EndVoyage();
    }
    // The voyage ends while the question is open: the answer finds no bar and asks nothing.
    TMav_CtrlBoat& bar = Sail(kCaptain, {{kCaptain, 20}});
    Click(*bar.CommandButtons[7]);
    ASSERT_EQ(MenuHandler()->ModalWindow, OKCancelForm());
    EndVoyage();
    ASSERT_EQ(CtrlBoat(), nullptr);
    OKCancelForm()->Ok();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
}

// The orders that take a ship or a point on the map: boarding (F1, 156/33) a ship of a
// fighting kind within 100 pixels, docking beside (F4, 156/43) a ship at rest, landing
// (button 8, 156/52) on land within 200 pixels that is not walk-blocked.
TEST_F(ShipCommandWires, TheBoardingDockingAndLandingOrdersTakeTheNextPressOnTheMap) {
    TMav_CtrlBoat& bar = Sail(kCaptain, {{kCaptain, 1}});
    ASSERT_NE(BoatManager()->OwnShip, nullptr);
    ASSERT_EQ(std::pair(BoatManager()->OwnShip->X, BoatManager()->OwnShip->Y), std::pair(400, 300));
    ShipInSight(kNearShip, 3, 480, 360);
    ShipInSight(kFarShip, 3, 700, 100);
    ShipInSight(kOddShip, 8, 330, 230);
    sent_.Drain();
    const auto order = [&bar, this](int32_t n) {
        if (n <= 6) Press(uint16_t(kF1 + n - 1));
        else Click(*bar.CommandButtons[size_t(n)]);
    };
    using Target = std::function<std::pair<int32_t, int32_t>()>;
    const auto onShip = [](int32_t id) { return Target([id] { return PointOn(id); }); };
    const auto at = [](int32_t x, int32_t y) { return Target([x, y] { return std::pair(x, y); }); };
    struct Case {
        const char* what;
        int32_t command;
        Target target;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"board the near ship", 1, onShip(kNearShip), {B({156, 33}) + I32(kNearShip)}, {}},
        {"board the far ship", 1, onShip(kFarShip), {}, {"船只太远，无法肉搏"}},
        {"board a ship of kind 8", 1, onShip(kOddShip), {}, {}},
        {"dock beside the far ship", 4, onShip(kFarShip), {B({156, 43}) + I32(kFarShip)}, {}},
        {"land in reach", 8, at(500, 300), {B({156, 52}) + U16(500) + U16(300)},
         {"登岸后，可利用〔指令〕->〔行动〕->〔出海〕按钮出海"}},
        {"land on a walk-blocked sub-cell", 8, at(520, 325), {}, {}},
        {"land on open water", 8, at(450, 300), {}, {}},
        {"land too far", 8, at(650, 300), {}, {"距离太远，无法登陆"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        order(c.command);
        EXPECT_NE(GameCursor()->CursorNumber, 0);
        const auto [x, y] = c.target();
        Click(x, y);
        EXPECT_EQ(sent_.Drain(), c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
        notes_.notes.clear();
    }
    EXPECT_EQ(bar.LastTarget, kFarShip);

    // A ship under way is not docked beside; the own ship under way docks with nobody.
    ShipCourse(kFarShip, 700, 100, 3, 900);
    order(4);
    const auto [fx, fy] = PointOn(kFarShip);
    Click(fx, fy);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"对方船要在停泊状态"});
    notes_.notes.clear();
    ShipCourse(kCaptain, 400, 300, 3, 600);
    order(4);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"请先把船停泊"});
    notes_.notes.clear();
    // On the sea headquarters' map nobody lands.
    scene_.CurrentMapId = 9857;
    order(8);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"特殊场景不能使用此指令"});
    scene_.CurrentMapId = 9801;
    EndVoyage();
    // A ghost ship (kind 7) does not board.
    Sail(kCaptain, {{kCaptain, 1}}, {6}, 7);
    order(1);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"幽灵船不能肉搏"});
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    // An order armed when the voyage ends: the next press finds no bar and sends nothing.
    ShipInSight(kNearShip, 3, 480, 360);
    const auto [nx, ny] = PointOn(kNearShip);
    order(4);
    EndVoyage();
    ASSERT_EQ(CtrlBoat(), nullptr);
    Click(nx, ny);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    TMav_CtrlBoat& landing = Sail(kCaptain, {{kCaptain, 1}});
    Click(*landing.CommandButtons[8]);
    EndVoyage();
    Click(500, 300);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
}

}  // namespace
}  // namespace qc::test
