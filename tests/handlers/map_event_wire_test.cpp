// Through the composition root: the timed event's gates by phase and their reset, the
// event map's disguises, event NPCs moved, hidden and marked, the guard NPC and the map NPC
// switches, the hidden places of the settings file.
#include <gtest/gtest.h>

#include <array>

#include "base/globals.h"
#include "engine/util/keys.h"
#include "base/byte_io.h"
#include "base/game_tick.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/control_contest.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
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

// A campaign NPC's click while the event runs: the pass asks for the NPC (49/51, from 60032
// on) and the control bar sends the own side's campaign action (48) with the NPC's home
// point; the golden pig's event moves with its token instead. The ground is the event's
// phase, the side its second byte.
TEST_F(MapEventWireTest, ACampaignNpcsClickAsksForTheOwnSidesActionOnTheContestGround) {
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    auto carry = [&](uint16_t item) {
        role.Bag(1).Places[0].ItemId = static_cast<int16_t>(item);
        role.Bag(1).Length = 1;
    };
    struct TickScope {
        ~TickScope() { ClearTickNow(); }
    } tickScope;
    uint32_t tick = 100000;
    auto click = [&](uint16_t id, uint8_t inBattle) {
        Tqo_NPC& n = Npc(id, 0, 0, true);
        n.HomeX = 300;
        n.HomeY = 400;
        n.InBattle = inBattle;
        SetTickNow(tick += Tqo_NPCManager::kClickGap);
        n.DoSelect();
        return sent.Drain();
    };
    auto action = [](const ByteString& m) { return static_cast<int32_t>(LoadLE32(reinterpret_cast<const uint8_t*>(m.data()) + 11)); };
    OwnMap(3301);
    Send(100, B({1, 2, 1}));  // ground 1, side 2, bandits
    EXPECT_TRUE(click(60032, 0).empty()) << "without the pass";
    carry(51955);
    std::vector<ByteString> out = click(60032, 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], B({49, 51}) + U16(3301) + U16(300) + U16(400) + U16(60032));
    ASSERT_GE(out[1].size(), 23u);
    EXPECT_EQ(out[1].substr(0, 11), B({48, 0, 0, 0, 0, 1, 1, 0x80, 3, 0xEA, 0}));
    EXPECT_TRUE(action(out[1]) == 18011 || action(out[1]) == 18012) << action(out[1]);
    EXPECT_EQ(out[1].substr(19, 4), U16(300) + U16(400));
    // A leader with a battle fought at it: option 5, no request.
    out = click(60028, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(action(out[0]), 18003);
    EXPECT_EQ(out[0][10], 5);
    // Side 1's NPC, and a battle fought at a follower: the request only.
    out = click(60030, 0);
    EXPECT_TRUE(out.empty());
    out = click(60040, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].substr(0, 2), B({49, 51}));
    // The golden pig's event: the token moves, no battle.
    Send(100, B({1, 2, 3}));
    out = click(60040, 0);
    EXPECT_TRUE(out.empty()) << "without the token";
    carry(64548);
    out = click(60040, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], B({49, 123}) + U16(60040) + U16(300) + U16(400));
    EXPECT_TRUE(click(60040, 1).empty()) << "not while a battle is fought at it";
    // Off the campaign maps, or with the event over, the click asks for nothing.
    OwnMap(3306);
    EXPECT_TRUE(click(60040, 0).empty());
    OwnMap(3301);
    Send(103, B({1, 0}));
    EXPECT_TRUE(click(60040, 0).empty());
}

TEST_F(MapEventWireTest, TheContestGroundIsTheEventsPhaseOnTheOwnMap) {
    const struct {
        uint16_t map;
        uint8_t phase;
        bool on;
    } cases[] = {{3310, 1, true}, {3306, 1, false}, {3320, 1, true}, {1309, 2, true}, {1307, 2, false},
                 {2829, 3, true}, {8124, 4, true}, {8124, 3, false}, {15000, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        OwnMap(c.map);
        bar_.Counters.EventPhase = c.phase;
        EXPECT_EQ(IsOnContestGround(), c.on);
    }
}

}  // namespace
}  // namespace qc::test
