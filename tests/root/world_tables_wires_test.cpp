// The world's tables as the running client fills them: the world that entering the game
// builds, the server's records through the registry and the scene's per-frame run. The
// child table follows the child lists, removals and the own child's record across a map
// change; the wandering actors of the map's event data approach, chase and go home by the
// server's word; the small notice handlers change the own counters and the characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "handlers/training_handlers.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_event.h"
#include "scene/scene_hunters.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/children.h"
#include "world/hunters.h"
#include "world/npcs.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kTablesOwnId = 43;
constexpr int32_t kChildOffset = 30000000;

ByteString TablesLe(int64_t v, int width) {
    ByteString s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// One child on the map as the server lists it (39 bytes).
ByteString TablesChildEntry(int32_t parent, uint8_t state, uint16_t x, uint16_t y, uint8_t figure = 1, uint8_t face = 1,
                      const ByteString& name = "Kid", uint16_t workItem = 0, uint8_t plot = 0) {
    ByteString e = I32(parent + kChildOffset) + B(figure) + B(face) + U16(0) + U16(0) + U16(0);
    e += B(static_cast<uint8_t>(name.size())) + name + ByteString(16 - name.size(), '\0');
    e += B(state) + U16(workItem) + B(plot) + U16(x) + U16(y) + U16(0);
    return e;
}

// The own child's record (191/68) after its sub-code, the child at (x, y) of `map`.
ByteString TablesOwnChildRecord(uint16_t x, uint16_t y, uint16_t map) {
    ByteString rec(1777, '\0');
    rec.replace(11, 4, TablesLe(kTablesOwnId + kChildOffset, 4));
    rec.replace(38, 2, TablesLe(x, 2));
    rec.replace(40, 2, TablesLe(y, 2));
    rec.replace(42, 2, TablesLe(map, 2));
    rec[44] = 3;
    rec.replace(45, 3, "Own");
    return rec;
}

class WorldTablesWires : public ::testing::Test {
protected:
    WorldTablesWires() {
        SetTickNow(now_);
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kTablesOwnId;
        client_.Context().Scene().CreateWorld();
        Own().PlaceAt(1000, 1000, 4);
        Own().MapId = 9001;
    }
    ~WorldTablesWires() override {
        client_.Context().Scene().FreeWorld();
        client_.Context().messageLog.Set(nullptr);
        ClearTickNow();
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    void Tick(uint32_t ms) {
        now_ += ms;
        SetTickNow(now_);
        client_.Context().Scene().Run();
    }
    Tqo_Man& Own() { return *ManManager()->OwnAvatar(); }
    // The messages sent since the last call, emptied.
    std::vector<ByteString> Sent() { return sent_.Drain(); }

    uint32_t now_ = 600000;
    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commGlobal_{Commute(), &sent_.comm};
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<OwnStatusValues> status_{OwnStatus(), OwnStatusValues{}};
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), nullptr};
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal_{GameSet(), &settings_};
};

// The child list (191/82) makes the listed children and their kid records, marks their
// parents' player records, and starts the field work of a child in state 4; wandering
// children (states 5 and 6) are not made. A child listed again takes only its state,
// figure and face. A removal (191/78) of the highest place lowers the top past every
// empty place, one in the middle leaves a hole that the next child fills. The own child
// (191/68) survives the map change (code 8), which drops every other child.
TEST_F(WorldTablesWires, TheChildTableFollowsTheListsRemovalsAndTheMapChange) {
    TMav_ChildManager& table = *ChildManager();
    for (int32_t parent : {71, 72, 73, 74, 75}) PlayerManager()->AddPlayer(parent);
    Send(191, B(82) + U16(0) + TablesChildEntry(71, 0, 300, 300) + TablesChildEntry(72, 5, 310, 300) +
                  TablesChildEntry(73, 6, 320, 300) + TablesChildEntry(74, 4, 330, 300, 1, 1, "Kid", 44201, 2));
    struct Listed {
        int32_t parent;
        bool made;
    };
    for (const Listed l : {Listed{71, true}, Listed{72, false}, Listed{73, false}, Listed{74, true}}) {
        SCOPED_TRACE(l.parent);
        EXPECT_EQ(table.Find(l.parent + kChildOffset) != nullptr, l.made);
        EXPECT_EQ(KidManager()->IndexOfId(l.parent + kChildOffset) >= 0, l.made);
        EXPECT_EQ(PlayerManager()->Find(l.parent)->HasChild, l.made ? 1 : 0);
    }
    const TMav_ChildMan& worker = *table.Find(74 + kChildOffset);
    EXPECT_EQ(worker.Working, 1);
    EXPECT_EQ(worker.Plot, 2);
    EXPECT_EQ(static_cast<uint16_t>(worker.SeedItem), 44201);
    EXPECT_EQ(worker.WorkCount, 0);
    EXPECT_EQ(worker.WorkTick, now_);
    EXPECT_EQ(table.Top, 2);

    // Listed again: state, figure and face change; the place and the name stay.
    Send(191, B(82) + U16(0) + TablesChildEntry(71, 7, 900, 900, 9, 0x81, "Zed"));
    const TMav_ChildMan& first = *table.Find(71 + kChildOffset);
    EXPECT_EQ(first.State, 7);
    EXPECT_EQ(first.Figure, 9);
    EXPECT_EQ(first.Face, 0x81);
    EXPECT_EQ(first.X, 300);
    EXPECT_EQ(first.Y, 300);
    EXPECT_EQ(first.Name, ByteString("Kid"));

    // Places 0 (71), 1 (74), 2 (75); the own child takes place 3.
    Send(191, B(82) + U16(0) + TablesChildEntry(75, 0, 340, 300));
    Send(191, B(68) + TablesOwnChildRecord(1000, 1000, 9001));
    ASSERT_NE(table.OwnChild, nullptr);
    EXPECT_EQ(table.IndexOfId(kTablesOwnId + kChildOffset), 3);
    EXPECT_EQ(table.Top, 4);
    EXPECT_EQ(Own().HasChildCompanion, 1);

    Send(191, B(78) + I32(74 + kChildOffset));
    EXPECT_EQ(table.Find(74 + kChildOffset), nullptr);
    EXPECT_EQ(PlayerManager()->Find(74)->HasChild, 0);
    EXPECT_EQ(table.Top, 4);
    Send(191, B(82) + U16(0) + TablesChildEntry(72, 0, 350, 300));
    EXPECT_EQ(table.IndexOfId(72 + kChildOffset), 1);

    // The map change keeps only the own child, and the top drops to its place + 1.
    Send(8, U16(9001) + U16(1000) + U16(1000) + B(4));
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.IndexOfId(kTablesOwnId + kChildOffset), 3);
    EXPECT_EQ(table.Top, 4);
    EXPECT_EQ(table.Find(71 + kChildOffset), nullptr);
    // The own child at the highest place: its removal empties the table.
    Send(191, B(78) + I32(kTablesOwnId + kChildOffset));
    EXPECT_EQ(table.OwnChild, nullptr);
    EXPECT_EQ(table.Top, 0);
}

// The wandering actors of the map's event records stand at their homes. Once the release spacing has passed, a rest ends in a wander whose
// approach test finds the own character near: the actor stops and tells the server its
// number (130). Put home by the server (161, kind 4) and set on the own character (162),
// the actor beside it reaches it and starts its events; the other chaser goes home and
// gives up (131), and repeats it every 4 s until the server answers. The game clock (51)
// sends every actor home.
TEST_F(WorldTablesWires, TheMapsActorsApproachChaseAndGoHomeByTheServersWord) {
    // The map change empties the event package; its actor records are filled here as
    // reading the map's objects fills them (no map archive is written for this test), and
    // the scene's loader of a map's actors makes them from the records.
    Send(8, U16(9001) + U16(1000) + U16(1000) + B(4));
    Send(49, {});  // the map is ready: the world runs again
    TRud_EventPack& events = *RudEventPack();
    // Cells of 48 pixels: (21, 21) is (1008, 1008), beside the own avatar; (25, 21) is
    // (1200, 1008), about 200 pixels away.
    for (int i = 0; i < 2; ++i) {
        THunterEntry& e = events.HunterTable[static_cast<size_t>(i)];
        e = THunterEntry{};
        e.Index = static_cast<int16_t>(5 + i);
        e.Id = 20001;
        e.Name = "actor";
        e.X = i == 0 ? 21 : 25;
        e.Y = 21;
        e.Mode = 4;
        e.ShowFrom = {0, 0, 0, 255, 0};
        e.ShowTo = {0, 0, 0, 255, 0};
    }
    events.HunterCount = 2;
    LoadSceneHunters(0);
    Tqo_HunterManager& actors = HunterManager();
    ASSERT_EQ(actors.Count, 2);
    Tqo_Hunter& near = *actors.GetHunter(actors.IndexOfNumber(0));
    Tqo_Hunter& far = *actors.GetHunter(actors.IndexOfNumber(1));
    EXPECT_EQ(near.EventNumber, 5);
    EXPECT_EQ(far.EventNumber, 6);
    EXPECT_EQ(near.X, 1008);
    EXPECT_EQ(far.HomeX, 1200);
    EXPECT_TRUE(near.Shown && far.Shown);
    Sent();

    // Each actor approaches once its rest and the release spacing have passed.
    std::vector<bool> approached(2, false);
    for (int frame = 0; frame < 1000 && !(approached[0] && approached[1]); ++frame) {
        Tick(20);
        for (const ByteString& m : Sent())
            for (uint16_t n : {0, 1})
                if (m == B(130) + U16(n)) {
                    approached[n] = true;
                    EXPECT_EQ((n == 0 ? near : far).State, Tqo_Hunter::kApproached);
                }
    }
    ASSERT_TRUE(approached[0] && approached[1]);

    Send(161, U16(0) + B(4) + I32(0) + U16(1) + B(4) + I32(0));
    EXPECT_EQ(near.X, 1008);
    EXPECT_EQ(far.X, 1200);
    EXPECT_EQ(near.State, Tqo_Hunter::kResting);
    Send(162, U16(0) + U16(1));
    EXPECT_EQ(near.State, Tqo_Hunter::kChasing);
    EXPECT_EQ(far.FollowedId, kTablesOwnId);
    Sent();
    Tick(20);
    EXPECT_EQ(near.State, Tqo_Hunter::kEventRuns);
    EXPECT_EQ(actors.ActiveHunter, 0);
    EXPECT_EQ(far.State, Tqo_Hunter::kGaveUp);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B(131) + U16(1)});
    // Without an answer the give-up goes again after 4 s, for the actor whose events
    // run as well.
    std::vector<ByteString> again;
    for (int frame = 0; frame < 210; ++frame) {
        Tick(20);
        for (const ByteString& m : Sent()) again.push_back(m);
    }
    EXPECT_EQ(std::count(again.begin(), again.end(), B(131) + U16(1)), 1);
    EXPECT_EQ(std::count(again.begin(), again.end(), B(131) + U16(0)), 1);

    Send(51, I32(0) + I32(0));
    for (const Tqo_Hunter* h : {&near, &far}) {
        EXPECT_EQ(h->State, Tqo_Hunter::kResting);
        EXPECT_EQ(h->FollowedId, 0);
        EXPECT_EQ(h->ReleaseClock, now_);
    }
}

// The small notices: a mentor recommendation (145) moves the own counter down for the
// recommender and up for the recommended one, and names both only when both are known;
// the clash mark (126) shows over the character of the id from now, an unknown id changes
// nothing; the whole-organisation mail's notes (152) give the number; a map-event answer
// (125) of an event id above 65535 only ends the wait, one with only an event id ends it
// with the window notice twice when no pending event stops.
TEST_F(WorldTablesWires, TheSmallNoticesChangeTheCountersMarksAndTheEventWait) {
    PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(kTablesOwnId))->Name = "Ann";
    PlayerManager()->GetPlayer(PlayerManager()->IndexOrAdd(77))->Name = "Bo";
    const int32_t before = OwnTraining().MentorRecommendations;
    struct Recommendation {
        int32_t from, to, change;
        const char* note;  // none when empty
    };
    for (const Recommendation c : {Recommendation{kTablesOwnId, 77, -1, "Ann推荐Bo为优良导师"},
                                   Recommendation{77, kTablesOwnId, +1, "Bo推荐Ann为优良导师"},
                                   Recommendation{kTablesOwnId, 999, -1, ""},
                                   Recommendation{kTablesOwnId, kTablesOwnId, 0, "Ann推荐Ann为优良导师"}}) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.to));
        notes_.notes.clear();
        const int32_t was = OwnTraining().MentorRecommendations;
        Send(145, I32(c.from) + I32(c.to));
        EXPECT_EQ(OwnTraining().MentorRecommendations, was + c.change);
        EXPECT_EQ(notes_.notes, *c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
    }
    OwnTraining().MentorRecommendations = before;

    ManManager()->AddMan(77);
    Tqo_Man& other = *ManManager()->Find(77);
    Send(126, I32(77));
    EXPECT_EQ(other.FightMarkOn, 1);
    EXPECT_EQ(other.FightMarkStart, now_);
    Send(126, I32(12345));
    EXPECT_EQ(Own().FightMarkOn, 0);

    notes_.notes.clear();
    Send(152, B(3) + I32(25));
    Send(152, B(2) + I32(500));
    Send(152, {});
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"已经成功寄给25人", "组织里的钱不够，需花费：500"}));

    TRud_EventPack& events = *RudEventPack();
    Sent();
    events.WaitServer = true;
    events.InputHold = true;
    Send(125, I32(70000));
    EXPECT_FALSE(events.WaitServer);
    EXPECT_TRUE(events.InputHold);
    EXPECT_TRUE(Sent().empty());
    events.WaitServer = true;
    Send(125, I32(7));
    EXPECT_FALSE(events.WaitServer);
    EXPECT_FALSE(events.InputHold);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({36, 5, 1}), B({36, 5, 1})}));
}

// The game clock (51) moves the calendar; the scene's frame that sees a new double-hour
// shows and hides the NPCs whose rules follow the hour: a window opens at its start and
// closes at the hour after its end (0 after 11), a window of one hour opens at it and
// closes at the next, the 39000 NPCs hide at hour 0 only, and 56483 shows at hour 0 only
// wherever the own character is.
TEST_F(WorldTablesWires, TheNpcsOfTheHourComeAndGoWithTheGameClock) {
    Tqo_NPCManager& table = *NpcManager();
    auto add = [&](uint16_t id, uint8_t from, uint8_t to) -> Tqo_NPC& {
        Tqo_NPC& n = *table.At(table.AddNpc(static_cast<int32_t>(table.Top) + 1, id, "npc"));
        n.ShowFrom = {0, 0, 0, from, 0};
        n.ShowTo = {0, 0, 0, to, 0};
        n.Shown = 0;
        return n;
    };
    Tqo_NPC& evening = add(13009, 10, 11);
    Tqo_NPC& night = add(15013, 11, 2);
    Tqo_NPC& single = add(22026, 5, 5);
    Tqo_NPC& guard = add(39001, 255, 255);
    Tqo_NPC& midnight = add(56483, 255, 255);
    guard.Shown = 1;
    struct Hour {
        int32_t hour;
        bool evening, night, single, guard, midnight;
    };
    const Hour hours[] = {
        {9, false, false, false, true, false},  {10, true, false, false, true, false},
        {11, true, true, false, true, false},   {0, false, true, false, false, true},
        {1, false, true, false, true, false},   {3, false, false, false, true, false},
        {5, false, false, true, true, false},   {6, false, false, false, true, false},
    };
    int32_t day = 10;
    for (const Hour& h : hours) {
        SCOPED_TRACE(h.hour);
        if (h.hour == 0) ++day;
        Send(51, I32(day * 96 + h.hour * 8) + I32(0));
        Tick(20);
        EXPECT_EQ(evening.Shown, h.evening ? 1 : 0);
        EXPECT_EQ(night.Shown, h.night ? 1 : 0);
        EXPECT_EQ(single.Shown, h.single ? 1 : 0);
        EXPECT_EQ(guard.Shown, h.guard ? 1 : 0);
        EXPECT_EQ(midnight.Shown, h.midnight ? 1 : 0);
        // Shown with its clocks: its rest starts at the change.
        if (h.hour == 10) {
            EXPECT_EQ(evening.RestStart, now_);
        }
    }
}

}  // namespace
}  // namespace qc::test
