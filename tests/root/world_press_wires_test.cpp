// Presses on the map's objects that take no press of their own, as the running client
// reaches them: the client built through the real composition root with its
// user-interface core and game windows, the world built over a tile map, the own
// character's look and horse from the server's records, and the press given to the
// menu handler's router on the object the frame found under the mouse. The own avatar on
// foot and a horse while the scene is busy count as nothing clickable (the press walks);
// the own avatar riding its horse asks to dismount; a right press on an object without a
// right-press action does nothing; none of them logs anything as not built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "features/pets/mercenary_windows.h"
#include "features/skills/rud_comchooseform.h"
#include "scene/ground_fixture.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "scene/rud_event.h"
#include "support/bytes.h"
#include "support/in_game_stage_hooks.h"
#include "support/log_lines.h"
#include "support/note_recorder.h"
#include "support/scene_writers.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/qo_form.h"
#include "ui/ui_core.h"
#include "windows/game_routing_hooks.h"
#include "world/followers.h"
#include "world/npcs.h"
#include "world/ground_item_routing.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kWoOwn = 9;
const ByteString kDismount("\x9F\x02\x02", 3);  // 159/2 with 2

class WorldPressWires : public GroundTest {
protected:
    WorldPressWires() {
        AddMap("9001", TileMap(20, 15));
        WriteData();
        // Map 9001's objects: a plain area over the cell (2, 2) whose one event has a
        // condition (attribute 30 at least 0), so that touching it asks the server. Only
        // the server's map entry loads them.
        ObjectSpec area{3, 2, 2, 1, 7, "area", 0, 0, 48, 48, 0, 0, 1, {0}};
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "NpcMrg3.mrg", {{"9001", PackEntry(BuildObjectMap("Map", {area}))}}));
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "EvtMrg3.mrg",
                                 {{"9001", PackEntry(BuildEventPackage({{"ask", 1, {0}, {0}}}, {TaggedCondition(1, {{30, 0}}, {})},
                                                                      {ParamEffect(14, 12)}))}}));
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        Context().Windows().CreateGameWindows(false);
        client_.Context().Scene().CreateWorld();
        if (ManManager()->OwnAvatar() == nullptr) {
            ManManager()->AddMan(kWoOwn);
            ManManager()->OwnAvatarId = kWoOwn;
        }
        EXPECT_TRUE(RudDraw()->LoadGround("9001"));
        OwnRole()->CharacterId = kWoOwn;
        Own().SetMapId(9001);
        Own().PlaceAt(MapX(400), MapY(300), 4);
    }
    ~WorldPressWires() override {
        MenuHandler()->ProcessQueues();
        client_.Context().Scene().FreeWorld();
        Context().Windows().FreeGameWindows();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }

    static Tqo_Man& Own() { return *ManManager()->OwnAvatar(); }
    static int32_t MapX(int32_t x) { return x + MapCtrl()->CameraLeft; }
    static int32_t MapY(int32_t y) { return y + MapCtrl()->CameraTop; }
    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // The own character's look refreshed by the server (code 48): it stands where it
    // stands, with `figure` as its shown figure.
    void Look(uint8_t figure) {
        ByteString record(90, '\0');
        PutLe16Into(record, 0, static_cast<uint16_t>(Own().X));
        PutLe16Into(record, 2, static_cast<uint16_t>(Own().Y));
        record[4] = 4;
        record[45] = static_cast<char>(figure);
        record[46] = static_cast<char>(figure);
        Server(48, I32(kWoOwn) + U16(9001) + record);
    }
    // The own character's horse (172/6, kind row 2) and its riding state (172/3).
    void GiveHorse() { Server(172, B({6}) + I32(kWoOwn) + B({3}) + ByteString("Red")); }
    void Ride() { Server(172, B({3}) + I32(kWoOwn) + B({1})); }
    // The press (and its release) on `object`, which the frame found under the mouse.
    void PressOn(Tqo_Element* object, int32_t button, int32_t x, int32_t y) {
        MenuHandler()->SetMousePos(x, y);
        MenuHandler()->SetHovered(object);
        MenuHandler()->MouseDown(button, 0, x, y);
        MenuHandler()->MouseUp(button, 0, x, y);
        MenuHandler()->ProcessQueues();
    }
    static void HideHorseMenu() {
        if (Qo_HorseNameForm() != nullptr) MenuHandler()->SetFormVisible(Qo_HorseNameForm(), false);
    }
    bool Walked(int32_t x, int32_t y) const { return Own().TargetX == MapX(x) && Own().TargetY == MapY(y); }
    static void PutLe16Into(ByteString& s, size_t at, uint16_t v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>(v >> 8);
    }

    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    InGameStageHooks stage_;
    ScopedRoutingHooks useStage_{stage_};
    // The scene controller and the world are the ones the world's building makes.
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
};

// A left press on the own avatar: on foot (with or without a horse led behind) it walks
// as on empty ground; riding (a riding figure with its horse) it asks the server to
// dismount and walks nowhere; the riding figure without a horse walks. Off the map
// (scene mode 1) riding does not dismount by a press.
TEST_F(WorldPressWires, APressOnTheOwnAvatarWalksOrDismountsWhenRiding) {
    struct Case {
        const char* what;
        uint8_t figure;
        bool horse, riding;
        bool dismounts;
    };
    const Case cases[] = {
        {"on foot", 1, false, false, false},
        {"on foot, the horse led behind", 1, true, false, false},
        {"riding, figure 21", 21, true, true, true},
        {"riding, figure 146", 146, true, true, true},
        {"riding, figure 151", 151, true, true, true},
        {"figure 26 is no riding figure", 26, true, true, false},
        {"a riding figure without a horse", 20, false, false, false},
    };
    int32_t x = 402;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Look(c.figure);
        ASSERT_EQ(Own().GetFigure(), c.figure);
        if (c.horse) GiveHorse();
        else Own().DismountHorse();
        if (c.riding) Ride();
        ASSERT_EQ(Own().Horse != nullptr, c.horse);
        sent_.Drain();
        ResetNotBuiltLog();
        LogLines log;
        x += 2;  // every press a new point (the coordinate sum stays even)
        PressOn(&OwnAvatarHitTarget(), 0, x, 300);
        EXPECT_EQ(sent_.Drain(), c.dismounts ? std::vector<ByteString>{kDismount} : std::vector<ByteString>{});
        EXPECT_EQ(Walked(x, 300), !c.dismounts);
        EXPECT_EQ(log.Count("not built"), 0);
        Own().PlaceAt(Own().X, Own().Y, 4);
    }
    // In a house interior (scene mode 1) the press on the riding avatar asks nothing.
    Look(21);
    GiveHorse();
    Ride();
    SceneCtrl()->SceneMode = 1;
    sent_.Drain();
    PressOn(&OwnAvatarHitTarget(), 0, 420, 300);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    SceneCtrl()->SceneMode = 0;
}

// The own horse led behind: a left press calls it to the rider and a right press opens
// the horse's menu; while the scene is busy the left press walks past it and the right
// press does nothing; while a window is modal neither does anything. While the map
// events hold the input (an event request waits for the server) the horse does not
// answer either, and the press walks nowhere, as no press walks then.
TEST_F(WorldPressWires, AHorseAnswersOnlyWhileTheSceneIsNotBusyAndNothingIsModal) {
    Look(1);
    GiveHorse();
    Tqo_Horse* horse = Own().Horse.get();
    ASSERT_NE(horse, nullptr);
    ASSERT_NE(RudEventPack(), nullptr);  // made with the world
    struct Case {
        const char* what;
        bool busy, modal, eventsHold;
        bool answers, walks;
    };
    const Case cases[] = {
        {"idle", false, false, false, true, false},
        {"the scene busy", true, false, false, false, true},
        {"a window modal", false, true, false, false, false},
        {"the map events hold the input", false, false, true, false, false},
    };
    Tqo_Form modalWindow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        horse->Stop();
        HideHorseMenu();
        SceneCtrl()->CursorTimerOn = c.busy;  // the scene's busy mark of a timed action
        RudEventPack()->InputHold = c.eventsHold;
        MenuHandler()->ModalFlag = c.modal;
        MenuHandler()->ModalWindow = c.modal ? &modalWindow : nullptr;
        const int32_t targetX = Own().TargetX;
        ResetNotBuiltLog();
        LogLines log;
        PressOn(horse, 0, 500, 200);
        EXPECT_EQ(horse->Motion == 2, c.answers) << "called to the rider";
        EXPECT_EQ(Own().TargetX != targetX, c.walks);
        if (c.walks) {
            EXPECT_TRUE(Walked(500, 200));
        }
        PressOn(horse, 1, 500, 200);
        const bool menu = Qo_HorseNameForm() != nullptr && Qo_HorseNameForm()->Visible;
        EXPECT_EQ(menu, c.answers) << "the horse's menu";
        EXPECT_EQ(log.Count("not built"), 0);
        Own().PlaceAt(Own().X, Own().Y, 4);
    }
    SceneCtrl()->CursorTimerOn = false;
    RudEventPack()->InputHold = false;
    MenuHandler()->ModalFlag = false;
    MenuHandler()->ModalWindow = nullptr;
    HideHorseMenu();
}

// The server's map entry puts the own avatar into a plain area whose event has a
// condition: the scene's frame touches it and asks the server (107), and until the
// server answers (125) the map events hold the input: the own horse led behind and a
// crafting station do not answer a press, and the press walks nowhere. The answer ends
// the hold; a new request holds the input again until the frame lets it go 3,000 ms
// after the request, while the request still waits.
TEST_F(WorldPressWires, AnEventRequestWaitingForTheServerHoldsTheHorseAndTheNpcs) {
    Server(8, U16(9001) + U16(120) + U16(120) + B(4));
    Server(49, ByteString());
    ASSERT_EQ(SceneCtrl()->CurrentMapId, 9001);
    ASSERT_EQ(SceneCtrl()->SceneMode, 0);
    Look(1);
    GiveHorse();
    ASSERT_NE(Own().Horse, nullptr);
    Tqo_NPC& station = *NpcManager()->At(NpcManager()->AddNpc(1, 41263, "station"));
    station.Shown = 1;
    uint32_t now = TickNow();
    auto frame = [&](uint32_t ms) {
        SetTickNow(now += ms);
        client_.Context().Scene().Run();
    };
    auto asked = [&] {
        for (const ByteString& m : sent_.Drain())
            if (static_cast<uint8_t>(m[0]) == 107) return true;
        return false;
    };
    // The horse called to its rider, the horse's menu, the station's recipe window.
    struct Answers {
        bool horse, menu, recipes;
    };
    auto press = [&] {
        Tqo_Horse& horse = *Own().Horse;
        horse.Stop();
        HideHorseMenu();
        const int32_t targetX = Own().TargetX, targetY = Own().TargetY;
        PressOn(&horse, 0, 500, 200);
        const bool called = horse.Motion == 2;
        PressOn(&horse, 1, 500, 200);
        const bool menu = Qo_HorseNameForm() != nullptr && Qo_HorseNameForm()->Visible;
        HideHorseMenu();
        // The station stands beside the avatar and is pressed where the avatar stands
        // (within the crafting reach of the press).
        station.X = Own().X + 20, station.Y = Own().Y;
        PressOn(&station, 0, Own().X - MapCtrl()->CameraLeft, Own().Y - MapCtrl()->CameraTop);
        const bool recipes = ComChooseForm2() != nullptr;
        if (recipes) {
            ComChooseForm2()->Close();
            MenuHandler()->ProcessQueues();
        }
        EXPECT_EQ(Own().TargetX == targetX && Own().TargetY == targetY, true) << "no press walks";
        horse.Stop();
        return Answers{called, menu, recipes};
    };
    auto expect = [&](const Answers& a, bool answered) {
        EXPECT_EQ(a.horse, answered);
        EXPECT_EQ(a.menu, answered);
        EXPECT_EQ(a.recipes, answered);
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{});
    };
    sent_.Drain();
    frame(20);
    ASSERT_TRUE(asked());
    {
        SCOPED_TRACE("the request waits");
        expect(press(), false);
    }
    // The server refuses the event (no effects): the hold ends.
    Server(125, I32(0));
    {
        SCOPED_TRACE("answered");
        expect(press(), true);
    }
    frame(20);
    ASSERT_TRUE(asked());
    frame(2990);
    {
        SCOPED_TRACE("2,990 ms after the new request");
        expect(press(), false);
    }
    frame(20);
    EXPECT_FALSE(asked()) << "the request still waits: nothing is touched";
    {
        SCOPED_TRACE("3,010 ms after it");
        expect(press(), true);
    }
}

// A right press on an object that has no right-press action (the own avatar) sends
// nothing, walks nowhere and logs nothing.
TEST_F(WorldPressWires, ARightPressOnAnObjectWithoutARightPressActionDoesNothing) {
    Look(21);
    GiveHorse();
    Ride();
    sent_.Drain();
    const int32_t targetX = Own().TargetX, targetY = Own().TargetY;
    ResetNotBuiltLog();
    LogLines log;
    PressOn(&OwnAvatarHitTarget(), 1, 430, 300);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{});
    EXPECT_EQ(Own().TargetX, targetX);
    EXPECT_EQ(Own().TargetY, targetY);
    EXPECT_EQ(log.Count("not built"), 0);
}

}  // namespace
}  // namespace qc::test
