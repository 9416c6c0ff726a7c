// Through the composition root: the timed event's gates by phase and their reset, the
// event map's disguises, event NPCs moved, hidden and marked, the guard NPC and the map NPC
// switches, the hidden places of the settings file.
#include <gtest/gtest.h>

#include <array>

#include "base/globals.h"
#include "engine/util/keys.h"
#include "support/bytes.h"
#include "support/test_client.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

class MapEventWireTest : public ::testing::Test {
protected:
    MapEventWireTest() : npcs_(client_.Context().Module<WorldModule>().CreateNpcManager()) {
        men_.OwnAvatarId = 5;
        men_.GetMan(men_.AddMan(5))->MapId = 3306;
    }
    ~MapEventWireTest() override { client_.Context().Module<WorldModule>().FreeNpcManager(); }
    Tqo_NPC& Npc(uint16_t id, int32_t x, int32_t y, bool shown, uint16_t number = 1) {
        Tqo_NPC& n = *npcs_.At(npcs_.AddNpc(number, id, "n"));
        n.X = x;
        n.Y = y;
        n.Shown = shown;
        n.Sprite = 500;
        return n;
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B(sub) + rest);
    }
    void OwnMap(uint16_t map) { men_.OwnAvatar()->MapId = map; }

    TestClient client_;
    Tqo_NPCManager& npcs_;
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_ControlForm bar_;
    ScopedGlobal<Tqo_ControlForm*> barScope_{ControlForm(), &bar_};
    Tqo_CommandForm panel_;
    ScopedGlobal<Tqo_CommandForm*> panelScope_{CommandForm(), &panel_};
};

TEST_F(MapEventWireTest, GatesSwitchByPhaseOutsideTheEventMaps) {
    Tqo_NPC& closing = Npc(60007, 140, 460, true);
    Tqo_NPC& opening = Npc(60007, 320, 400, false);
    Tqo_NPC& ghost = Npc(60030, 1, 1, true);
    OwnMap(1300);
    Send(100, B({2, 9, 4}));  // kind 4 on map 1300: not an event map, so the gates
    EXPECT_EQ(bar_.Counters.EventPhase, 2);
    EXPECT_EQ(bar_.Counters.EventKind, 4);
    EXPECT_EQ(closing.Shown, 0);
    EXPECT_EQ(opening.Shown, 1);
    EXPECT_EQ(closing.Sprite, 500);  // no disguise
    Send(100, B({5, 1, 1}));  // v 5: nothing
    EXPECT_EQ(bar_.Counters.EventPhase, 2);
    Send(100, B(0));
    EXPECT_EQ(closing.Shown, 1);
    EXPECT_EQ(opening.Shown, 0);
    EXPECT_EQ(ghost.Shown, 0);
    EXPECT_EQ(bar_.Counters.EventKind, 0);
}

TEST_F(MapEventWireTest, EventMapsDisguiseAndMovesShowTheFirstHidden) {
    Tqo_NPC& a = Npc(100, 1, 1, true);
    Tqo_NPC& statue = Npc(101, 1, 1, true);
    statue.Sprite = 41500;
    OwnMap(3301);
    Send(100, B({1, 0, 4}));
    EXPECT_GE(a.Sprite, 10664);
    EXPECT_LE(a.Sprite, 10667);
    EXPECT_EQ(statue.Sprite, 41500);

    OwnMap(3306);
    Tqo_NPC& hidden = Npc(200, 0, 0, false);
    Send(101, U16(0));
    Send(101, U16(1) + U16(200) + U16(30) + U16(40) + B(1));
    EXPECT_EQ(hidden.Shown, 1);
    EXPECT_EQ(hidden.X, 30);
    EXPECT_EQ(hidden.HomeY, 40);
    Send(101, U16(1) + U16(200) + U16(30) + U16(40) + B(2));
    EXPECT_EQ(hidden.Shown, 0);
}

TEST_F(MapEventWireTest, InTheEventMapsMovesPlaceAndTakeAwayCopies) {
    Npc(200, 5, 6, true);
    OwnMap(3302);
    Send(100, B({1, 0, 4}));  // kind 4: map 3302 is an event map
    const int32_t before = npcs_.Top;
    Send(101, U16(2) + U16(200) + U16(30) + U16(40) + B(1) + U16(200) + U16(70) + U16(80) + B(1));
    ASSERT_EQ(npcs_.Top, before + 2);
    const Tqo_NPC& copy = *npcs_.At(before);
    EXPECT_EQ(copy.NpcId, 200);
    EXPECT_EQ(copy.X, 30);
    EXPECT_EQ(copy.Y, 40);
    EXPECT_EQ(copy.Shown, 1);
    EXPECT_EQ(npcs_.CopyCount, 2);
    // The copy at (70, 80) goes; one at a place without a copy leaves all as they are.
    Send(101, U16(2) + U16(200) + U16(70) + U16(80) + B(2) + U16(200) + U16(1) + U16(1) + B(2));
    EXPECT_EQ(npcs_.CopyCount, 1);
    EXPECT_EQ(npcs_.Top, before + 1);
    EXPECT_EQ(npcs_.At(before)->X, 30);
}

TEST_F(MapEventWireTest, SwitchesSetClearAndApplyOnTheirMap) {
    Tqo_NPC& guard = Npc(38414, 0, 0, false);
    Tqo_NPC& cook = Npc(60916, 0, 0, false);
    OwnMap(2801);
    Send(213, B(1));
    EXPECT_EQ(guard.Shown, 1);
    guard.Shown = 0;
    Send(213, B(2));  // switch 6 is never cleared, and still applied
    EXPECT_EQ(panel_.NpcSwitches[6], 1);
    EXPECT_EQ(guard.Shown, 1);
    OwnMap(1300);
    Send(185, B(1));
    EXPECT_EQ(cook.Shown, 1);
    Send(185, B(2));
    EXPECT_EQ(panel_.NpcSwitches[2], 0);
    EXPECT_EQ(cook.Shown, 0);
}

TEST_F(MapEventWireTest, GuardFlagAndEventMarks) {
    Tqo_NPC& guard = Npc(40210, 0, 0, false);
    OwnMap(15000);
    struct Step {
        uint8_t value;
        uint8_t shown;
    };
    // 1 sets, 2 clears, anything else keeps the flag; the guard follows it on map 15000.
    for (const Step& st : {Step{1, 1}, Step{7, 1}, Step{2, 0}, Step{0, 0}}) {
        Send(99, B(st.value));
        EXPECT_EQ(guard.Shown, st.shown) << int(st.value);
    }
    OwnMap(1300);
    Send(99, B(1));
    EXPECT_EQ(guard.Shown, 0) << "off map 15000 only the flag changes";
    OwnMap(15000);
    Send(99, B(9));
    EXPECT_EQ(guard.Shown, 1);

    Tqo_NPC& far = Npc(300, 10, 10, true);
    Tqo_NPC& near = Npc(300, 20, 30, true);
    Tqo_NPC& twin = Npc(300, 20, 30, true);
    Send(104, U16(2) + U16(300) + U16(20) + U16(30) + B(4) + U16(301) + U16(20) + U16(30) + B(5));
    EXPECT_EQ(far.EventMark, 0);
    EXPECT_EQ(near.EventMark, 4);
    EXPECT_EQ(twin.EventMark, 0) << "only the first at the place";
    // Hiding a moved event NPC clears its mark.
    OwnMap(3306);
    Send(101, U16(1) + U16(300) + U16(20) + U16(30) + B(2));
    EXPECT_EQ(near.Shown, 0);
    EXPECT_EQ(near.EventMark, 0);
}

// Hidden places come masked from the settings file; a test table of two places keeps the
// run's own table out of the expectations.
TEST_F(MapEventWireTest, HiddenPlacesFillTheSlotsAndShowTheNpcOnItsMap) {
    const KeySettings saved = Keys();
    KeySettings keys = saved;
    constexpr uint32_t kMask = 0x5A17C3E9;
    ByteString table;
    for (int32_t v : {3306, 100, 200, 1300, 300, 400}) table += I32(static_cast<int32_t>(v ^ kMask));
    keys.Set("hidden_places_mask", "0x5a17c3e9");
    ByteString hex;
    for (unsigned char c : table) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    keys.Set("hidden_places_hex", hex);
    SetKeys(keys);
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    Tqo_NPC& here = Npc(60235, 0, 0, false);
    Tqo_NPC& there = Npc(60234, 7, 7, false);
    auto record = [](int32_t id, uint16_t x, uint16_t y, uint8_t op) { return I32(id) + U16(x) + U16(y) + B(op); };

    // Own map 3306: one place here, one on map 1300, one place not in the table.
    Send(112, record(60235, 100, 200, 1) + record(60234, 300, 400, 1) + record(60234, 5, 5, 1));
    EXPECT_EQ(players.EventSlots[1].a, 60235);
    EXPECT_EQ(players.EventSlots[1].b, 3306);
    EXPECT_EQ(players.EventSlots[1].d, 200);
    EXPECT_EQ(here.Shown, 1);
    EXPECT_EQ(here.HomeX, 100);
    EXPECT_EQ(players.EventSlots[0].b, 1300);
    EXPECT_EQ(players.EventSlots[0].c, 300);
    EXPECT_EQ(there.Shown, 0) << "its place is on another map";
    EXPECT_EQ(there.X, 7);

    // Op 2 forgets the slot holding that id and place, and hides the NPC here.
    Send(112, record(60235, 100, 200, 2) + record(60234, 301, 400, 2));
    EXPECT_EQ(players.EventSlots[1].a, 0);
    EXPECT_EQ(here.Shown, 0);
    EXPECT_EQ(players.EventSlots[0].a, 60234) << "another place keeps the slot";

    // An NPC without a slot stops the message; the records before it stay.
    Send(112, record(60235, 100, 200, 1) + record(60236, 300, 400, 1) + record(60234, 100, 200, 2));
    EXPECT_EQ(players.EventSlots[1].a, 60235);
    EXPECT_EQ(here.Shown, 1);
    EXPECT_EQ(players.EventSlots[0].a, 60234);
    SetKeys(saved);
}

}  // namespace
}  // namespace qc::test
