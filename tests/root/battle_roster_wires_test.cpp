// The battle's rosters (codes 219, 220 and 221), the frame every battle message goes
// through, the formation messages (226, 236) and the animation tick, as the running
// client receives and runs them: a battle started by the battle start (209) through the
// composition root's registry, its fighters filled by the server's rosters, then the
// messages that change them and the main loop's ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "core/client_context.h"
#include "kungfu/vy_kfmanager.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "windows/qo_controlform_counters.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace battle_roster_wires {

constexpr int32_t kOwnId = 4321;
constexpr int32_t kMateId = 777;     // a player in view
constexpr int32_t kStranger = 778;   // a player whose character is not in view
constexpr int32_t kRival = 779;      // a player in view, of another camp
constexpr int32_t kNpc = 100200007;  // side-2 slot 2, NPC kind 7

// 24 bytes: kind, A, F, B7, B8, type, B10, B11, place, R, W, X.
ByteString BattleStart(uint8_t type, int32_t place) {
    return U16(7) + I32(1000) + B({0, 0, 0, type, 0, 0}) + I32(place) + I32(0) + U16(0) + U16(0);
}

// One 26-byte entry of the roster (220).
struct Entry {
    int32_t id;
    uint8_t camp, row, column, facing;
    int32_t life;
    uint16_t mask = 0;
    uint8_t hidden = 0;
    uint8_t maxFlag = 0;
    int32_t maxLife = 0;
};
ByteString Roster(const std::vector<Entry>& entries) {
    ByteString p = U16(static_cast<uint16_t>(entries.size()));
    for (const Entry& e : entries)
        p += I32(e.id) + B({e.camp, e.row, e.column, e.facing}) + I32(e.life) + U16(0) + U16(e.mask) + B(e.hidden) +
             I32(0) + B(e.maxFlag) + I32(e.maxLife);
    return p;
}

class BattleRosterWires : public ::testing::Test {
protected:
    BattleRosterWires() {
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwnId;
        men_.AddMan(kOwnId);
        men_.OwnAvatarId = kOwnId;
        men_.AddMan(kMateId);
        men_.AddMan(kRival);
        for (int32_t id : {kOwnId, kMateId, kStranger, kRival}) players_.IndexOrAdd(id);
        client_.Context().Battle().CreateBattle();
    }
    ~BattleRosterWires() override {
        if (Jq() != nullptr && Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        client_.Context().Battle().FreeBattle();
        client_.Context().messageLog.Set(nullptr);
        if (MenuHandler() != nullptr) MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // A battle of `type` begun by the server's battle start.
    TJq_Fight& Start(uint8_t type, int32_t place = 7) {
        if (Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        Send(209, BattleStart(type, place));
        TJq_Fight* f = client_.Context().Battle().FightRecord();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The side-1 slots that hold `id`.
    std::vector<int32_t> SlotsOf(TJq_Fight& f, int32_t id) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i)
            if (f.S1(i).Present && f.S1(i).FighterId == id) out.push_back(i);
        return out;
    }
    // The codes of the messages sent since the last look.
    std::vector<int> SentCodes() {
        std::vector<int> out;
        for (const ByteString& m : sent_.Drain())
            if (!m.empty()) out.push_back(static_cast<uint8_t>(m[0]));
        return out;
    }

    TestClient client_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// The roster (220) places every fighter on its cell: the own fighter in slot 0 with no
// statuses, no maximum life of the message and no footprint; another player in the first
// free slot with its statuses, the message's maximum life and its footprint; a player not
// in view with no life; a hidden player on cell (0, 0); an NPC in the slot its id gives.
// A second roster refreshes the slots that hold its players (listing a player twice, as
// taking the first free slot would, left a copy that no later message reaches) and leaves
// a present NPC slot as it was.
TEST_F(BattleRosterWires, TheRosterPlacesEveryFighterAndASecondOneRefreshesThem) {
    TJq_Fight& f = Start(4);
    const std::vector<Entry> entries{
        {kOwnId, 1, 7, 8, 2, 60, 16, 0, 1, 999},
        {kMateId, 1, 9, 8, 2, 50, 16, 0, 1, 800},
        {kStranger, 1, 11, 8, 2, 40},
        {kRival, 2, 13, 8, 6, 30, 0, 1},
        {kNpc, 2, 15, 20, 6, 70},
    };
    Send(220, Roster(entries));
    ASSERT_EQ(SlotsOf(f, kOwnId), std::vector<int32_t>{0});
    ASSERT_EQ(SlotsOf(f, kMateId), std::vector<int32_t>{1});
    ASSERT_EQ(SlotsOf(f, kStranger), std::vector<int32_t>{2});
    ASSERT_EQ(SlotsOf(f, kRival), std::vector<int32_t>{3});
    const Human& own = f.S1(0);
    EXPECT_EQ(own.Camp, 1);
    EXPECT_EQ(own.CellY, 7);
    EXPECT_EQ(own.CellX, 8);
    EXPECT_EQ(own.Life, 60);
    EXPECT_EQ(own.Status[1], 0) << "the own fighter takes no statuses from the roster";
    EXPECT_NE(own.MaxLife, 999) << "nor its maximum life";
    EXPECT_EQ(f.Occupancy(8, 7, 1), 0) << "nor a place on the occupancy grid";
    const Human& mate = f.S1(1);
    EXPECT_EQ(mate.Status[1], 1);
    EXPECT_EQ(mate.MaxLife, 800);
    EXPECT_EQ(mate.JoinOrder, 1);
    EXPECT_EQ(f.Occupancy(8, 9, 1), 99) << "the mate's footprint";
    EXPECT_EQ(f.S1(2).Life, 0) << "a player not in view has no life";
    EXPECT_EQ(f.S1(2).Fallen, 1);
    // Nor the name and figure of visible character 0, the own avatar, as the look-up at
    // index 0 would give it.
    EXPECT_TRUE(f.S1(2).Name.empty());
    EXPECT_EQ(f.S1(2).FigureCode, 0);
    EXPECT_EQ(f.S1(3).CellY, 0) << "a hidden player stands on cell (0, 0)";
    EXPECT_EQ(f.S1(3).CellX, 0);
    const Human& npc = f.S2(2);
    EXPECT_EQ(npc.Present, 1);
    EXPECT_EQ(npc.FighterId, kNpc);
    EXPECT_EQ(npc.CharId, 7);
    EXPECT_EQ(npc.CellY, 15);
    EXPECT_EQ(npc.CellX, 20);
    EXPECT_EQ(npc.Life, 70);
    EXPECT_EQ(Jq()->FightersArrived, 1);
    EXPECT_GT(f.ActiveSlots, 0);
    EXPECT_EQ(f.ResultCheckDue, 1);
    EXPECT_EQ(f.FightersChanged, 1);
    EXPECT_EQ(f.LocalMoved, 1);

    std::vector<Entry> again = entries;
    again[1].life = 45;
    again[4].life = 5;
    Send(220, Roster(again));
    EXPECT_EQ(SlotsOf(f, kMateId), std::vector<int32_t>{1});
    EXPECT_EQ(f.S1(1).Life, 45);
    EXPECT_EQ(SlotsOf(f, kRival), std::vector<int32_t>{3});
    EXPECT_EQ(f.S1(4).Present, 0);
    EXPECT_EQ(f.S2(2).Life, 70) << "a present NPC slot keeps its fighter";
}

// The battle start (209) presets the active slots, the number of fighter slots that the
// battle messages' lookup by id walks: 50 in an ordinary battle, 250 in the siege and war
// kinds, 55 in a battle of kind 3 at place 21208. From the first roster on the count
// follows the fighters (one more than the highest slot in use on each side, added up);
// when the last fighter has left (230), it falls back to the preset of the kind with both
// side counts, so it never drops to 0 slots, in which the lookup could find nobody.
TEST_F(BattleRosterWires, TheActiveSlotsArePresetFollowTheFightersAndNeverFallToNone) {
    struct Case {
        uint8_t kind;
        int32_t place;
        int preset, empty;
    } cases[] = {{4, 7, 50, 50}, {5, 7, 250, 250}, {3, 21208, 55, 50}, {3, 5602, 250, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " place " << c.place);
        TJq_Fight& f = Start(c.kind, c.place);
        EXPECT_EQ(f.ActiveSlots, c.preset);
        Send(220, Roster({{kMateId, 1, 9, 8, 2, 50}, {kNpc, 2, 15, 20, 6, 70}}));
        EXPECT_EQ((std::vector<int>{f.Side1Count, f.Side2Count, f.ActiveSlots}), (std::vector<int>{2, 3, 5}));
        // The life report (216) finds the mate through the slots the count walks.
        Send(216, B(1) + I32(kMateId) + I32(20));
        EXPECT_EQ(f.S1(1).Life, 20);
        Send(230, I32(kMateId));
        EXPECT_EQ((std::vector<int>{f.Side1Count, f.Side2Count, f.ActiveSlots}), (std::vector<int>{0, 3, 3}));
        Send(230, I32(kNpc));
        EXPECT_EQ((std::vector<int>{f.Side1Count, f.Side2Count, f.ActiveSlots}),
                  (std::vector<int>{c.empty, c.empty, c.empty}));
    }
}

// The hero roles the contest messages gave before the battle (169/24 the own team's
// slots, 169/37 the role-play duel's table) are the roster's classes: in the famous-sect
// war (kind 11) the slot's hero sets the life, in the role-play duel (kind 13) the table's
// class its maximum life and class value; another kind reads neither.
TEST_F(BattleRosterWires, TheRosterTakesTheHeroRolesTheContestMessagesGave) {
    struct Case {
        uint8_t kind;
        int32_t costume, life, maxLife, classValue;
        // -1: the maximum life of the player's record
    } cases[] = {{11, 28, 12000, 12000, 0}, {13, 10, 50, 15000, 3}, {4, 0, 50, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.kind});
        if (Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        Send(169, B({24, 0}) + I32(kMateId) + B(28));
        Send(169, B(37) + I32(kMateId) + B({10, 3, 0}));
        TJq_Fight& f = Start(c.kind);
        Send(220, Roster({{kOwnId, 1, 7, 8, 2, 60}, {kMateId, 1, 9, 8, 2, 50}}));
        const Human& h = f.S1(1);
        ASSERT_EQ(h.FighterId, kMateId);
        EXPECT_EQ(h.CostumeIndex, c.costume);
        EXPECT_EQ(h.Life, c.life);
        const Tqo_Player* record = men_.Find(kMateId)->Player();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(h.MaxLife, c.maxLife >= 0 ? c.maxLife : static_cast<int32_t>(record->Value));
        EXPECT_EQ(h.ClassValue, c.classValue);
    }
}

// The camp roster (221) gives its camp to every entry and reads the status mask as one
// byte in 11-byte entries and as a word in any other; a player it lists again keeps its
// slot, also when a free slot comes before it (a second slot of the player would stay on
// the field after it left). The reserves (219) stand off the field and may take slot 0 while it is free.
TEST_F(BattleRosterWires, TheCampRosterAndTheReservesFillTheirSlots) {
    struct Case {
        const char* what;
        ByteString payload;
        int16_t status1, status6;
    };
    const Case cases[] = {
        {"11-byte entries", B({1, 2}) + I32(kMateId) + I32(50) + U16(0) + B(16), 1, 0},
        {"12-byte entries", B({1, 2}) + I32(kMateId) + I32(50) + U16(0) + U16(256), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJq_Fight& f = Start(4);
        Send(220, Roster({{kOwnId, 1, 7, 8, 2, 60}, {kMateId, 1, 9, 8, 2, 50}}));
        Send(221, c.payload);
        ASSERT_EQ(SlotsOf(f, kMateId), std::vector<int32_t>{1});
        const Human& mate = f.S1(1);
        EXPECT_EQ(mate.Camp, 2);
        EXPECT_EQ(mate.Status[1], c.status1);
        EXPECT_EQ(mate.Status[6], c.status6);
        EXPECT_EQ(mate.CellY, 9) << "the camp roster sets no cell";
    }

    // A slot freed before the player's (its fighter left, 230) does not take the player
    // a second time.
    {
        TJq_Fight& f = Start(4);
        Send(220, Roster({{kOwnId, 1, 7, 8, 2, 60}, {kRival, 1, 11, 8, 2, 50}, {kMateId, 1, 9, 8, 2, 50}}));
        ASSERT_EQ(SlotsOf(f, kMateId), std::vector<int32_t>{2});
        Send(230, I32(kRival));
        ASSERT_EQ(f.S1(1).Present, 0);
        Send(221, B({1, 2}) + I32(kMateId) + I32(40) + U16(0) + U16(0));
        EXPECT_EQ(SlotsOf(f, kMateId), std::vector<int32_t>{2});
        EXPECT_EQ(f.S1(2).Life, 40);
    }

    TJq_Fight& f = Start(4);
    Send(219, B(1) + I32(kMateId) + B(1) + I32(30) + U16(0) + U16(0));
    ASSERT_EQ(SlotsOf(f, kMateId), std::vector<int32_t>{0}) << "slot 0 while it is free";
    EXPECT_EQ(f.S1(0).Hidden, 2);
    EXPECT_EQ(f.S1(0).Life, 30);
    Send(219, B(1) + I32(kStranger) + B(1) + I32(30) + U16(0) + U16(0));
    ASSERT_EQ(SlotsOf(f, kStranger), std::vector<int32_t>{1});
    EXPECT_EQ(f.S1(1).Life, 0) << "a player not in view has no life";
    EXPECT_EQ(Jq()->FightersArrived, 0) << "the reserves are no arrival";
}

// The leaders of the fights of kind 28 are the stage's table: the rosters of the next
// such battle tally the leaders the last one named (the own fighter of the roster, the
// players of the reserves) before this battle names its own, and the control bar shows it.
TEST_F(BattleRosterWires, TheKindTwentyEightLeadersOfTheLastBattleTallyTheNextRosters) {
    TJq_Fight& first = Start(28);
    Send(169, B({207, 1}) + I32(kOwnId) + U16(5) + I32(kMateId) + U16(4));
    Send(220, Roster({{kOwnId, 1, 7, 8, 2, 60}}));
    EXPECT_EQ(first.S1(0).TallyAux, 1);
    Jq()->LeaveFightMode();

    TJq_Fight& next = Start(28);
    Send(220, Roster({{kOwnId, 1, 7, 8, 2, 60}}));
    Send(219, B(2) + I32(kMateId) + B(1) + I32(30) + U16(0) + U16(0) + I32(kRival) + B(1) + I32(30) + U16(0) + U16(0));
    ASSERT_EQ(SlotsOf(next, kMateId), std::vector<int32_t>{1});
    ASSERT_EQ(SlotsOf(next, kRival), std::vector<int32_t>{2});
    EXPECT_EQ(next.S1(0).TallyAux, 1) << "the own fighter the last battle named";
    EXPECT_EQ(next.S1(1).TallyAux, 1) << "a reserve the last battle named";
    EXPECT_EQ(next.S1(2).TallyAux, 0);
    ASSERT_NE(BarCounterSources(), nullptr);
    const auto top = BarCounterSources()->TopThree();
    EXPECT_TRUE(top[0].used) << "the control bar shows the table the stage keeps";
    EXPECT_EQ(top[0].value, 5);
    EXPECT_EQ(top[1].value, 4);

    // The new battle's own table replaces the last one's.
    Send(169, B({207, 1}) + I32(kRival) + U16(3));
    Send(219, B(1) + I32(kStranger) + B(1) + I32(30) + U16(0) + U16(0));
    EXPECT_EQ(StageKind28Leaders().Leaders[0].PlayerId, kRival);
    EXPECT_EQ(StageKind28Leaders().Leaders[1].PlayerId, 0);

    // Another kind tallies nobody.
    TJq_Fight& other = Start(4);
    Send(220, Roster({{kOwnId, 1, 7, 8, 2, 60}}));
    Send(219, B(1) + I32(kRival) + B(1) + I32(30) + U16(0) + U16(0));
    EXPECT_EQ(other.S1(0).TallyAux, 0);
    EXPECT_EQ(other.S1(1).TallyAux, 0);
}

// The frame of every battle message: nothing without a battle; codes 218 and 253 only
// mark the display list; a roster without entries, or with more entries than its payload
// holds, applies no entry and none of its closing steps; an
// NPC id whose slot is 250 or more ends the roster there, keeping the entries before it;
// a byte beyond a cut entry ends the message, keeping what was applied. The change flags a message sets stay
// for the battle's next per-tick update, whatever messages follow in the same tick
// (clearing them before each message, as the frame once did, lost a roster's or a fall's
// result check when any message came after it).
TEST_F(BattleRosterWires, TheFrameDropsWhatCannotApplyAndKeepsWhatWasApplied) {
    Send(220, Roster({{kMateId, 1, 9, 8, 2, 50}}));
    EXPECT_EQ(client_.Context().Battle().FightRecord(), nullptr);

    TJq_Fight& f = Start(4);
    Send(220, U16(0));
    EXPECT_EQ(Jq()->FightersArrived, 0) << "a roster without entries";
    // A count above what the payload holds makes entries too small to read: none is
    // applied (reading them over each other would list one player in many slots).
    ByteString tooMany = Roster({{kMateId, 1, 9, 8, 2, 50}});
    tooMany[0] = 5;
    Send(220, tooMany);
    EXPECT_TRUE(SlotsOf(f, kMateId).empty());
    EXPECT_EQ(Jq()->FightersArrived, 0);

    Send(220, Roster({{kMateId, 1, 9, 8, 2, 50}, {125000001, 2, 9, 9, 2, 50}, {kRival, 1, 11, 8, 2, 50}}));
    EXPECT_EQ(SlotsOf(f, kMateId), std::vector<int32_t>{1});
    EXPECT_TRUE(SlotsOf(f, kRival).empty()) << "the entries after the bad slot";
    EXPECT_EQ(Jq()->FightersArrived, 0) << "nor the closing steps";

    Send(220, Roster({{kOwnId, 1, 7, 8, 2, 60}, {kMateId, 1, 9, 8, 2, 50}}));
    ASSERT_EQ(f.ResultCheckDue, 1);
    f.DisplayListDirty = 0;
    for (uint8_t code : {218, 253}) {
        Send(code, B({1, 2, 3}));
        EXPECT_EQ(f.DisplayListDirty, 1) << int(code);
        EXPECT_EQ(f.ResultCheckDue, 1) << int(code);
        EXPECT_EQ(f.FightersChanged, 1) << int(code);
    }
    RunBattleFrame(*Jq(), f);
    EXPECT_EQ(f.ResultCheckDue, 0) << "the per-tick update consumed them";
    EXPECT_EQ(f.DisplayListDirty, 0);

    // Formation progress (226) cut after the action byte: the entry's action stays, its
    // step byte ends the message.
    Send(226, I32(kMateId) + B({2, 3, 4}) + I32(kOwnId) + B(1));
    EXPECT_EQ(f.S1(1).FormationStep, 3);
    EXPECT_EQ(f.S1(0).FormationMove, 412701);
    EXPECT_EQ(f.S1(0).FormationStep, 0);
}

// The formation messages on the fighters of the roster: a formation of kind 1-4 (226)
// is set up once, its cells counted once; step 9 establishes it (noted for the local
// fighter only); a cancel notes and clears it, keeping the local fighter's kind, and a
// cancel for a local fighter with no such formation goes on with the rest of the message
// (the kind of no formation is no kind: taking it would have ended the message). A fighter
// of another camp is never found. A laid-out formation (236) of value 0 clears without a
// note; one of another fighter is marked without a space check; the local fighter's that
// finds too few cells is noted, dropped and reported.
TEST_F(BattleRosterWires, TheFormationMessagesSetUpEstablishAndCancelTheirFormations) {
    TJq_Fight& f = Start(4);
    Send(220, Roster({{kOwnId, 1, 7, 8, 2, 60}, {kMateId, 1, 9, 8, 2, 50}, {kRival, 2, 11, 8, 2, 50}}));
    const auto counted = [&] {
        int32_t n = 0;
        for (int32_t x = 0; x <= 20; ++x)
            for (int32_t y = 0; y <= 20; ++y) n += f.Cell(x, y).FormationCount[1];
        return n;
    };
    Send(226, I32(kMateId) + B({2, 1, 0}));
    EXPECT_EQ(f.S1(1).FormationMove, 412801);
    const int32_t cells = counted();
    EXPECT_GT(cells, 0);
    Send(226, I32(kMateId) + B({2, 9, 4}));
    EXPECT_EQ(counted(), cells) << "set up once";
    EXPECT_EQ(f.S1(1).FormationDone, 1);
    EXPECT_EQ(f.S1(1).FormationPlace, 4);
    EXPECT_TRUE(notes_.notes.empty()) << "another fighter's formation is not noted";

    Send(226, I32(kOwnId) + B({1, 9, 0}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"阵型成立"});
    notes_.notes.clear();
    Send(226, I32(kOwnId) + B({0, 0, 0}) + I32(kMateId) + B({0, 2, 0}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"取消布阵"});
    EXPECT_EQ(f.S1(0).LastFormationKind, 1);
    EXPECT_EQ(f.S1(0).FormationDone, 0);
    EXPECT_EQ(f.S1(1).FormationStep, 2);
    notes_.notes.clear();

    Send(226, I32(kOwnId) + B({0, 0, 0}) + I32(kMateId) + B({0, 5, 0}));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"取消布阵"});
    EXPECT_EQ(f.S1(0).LastFormationKind, 1) << "the kind of the last formation stays";
    EXPECT_EQ(f.S1(1).FormationStep, 5) << "the rest of the message";
    notes_.notes.clear();

    Send(226, I32(kRival) + B({3, 9, 0}));
    EXPECT_EQ(f.S1(2).FormationMove, 0) << "another camp";
    EXPECT_EQ(f.S1(2).FormationStep, 0);

    Send(236, I32(kMateId) + I32(101901));
    EXPECT_EQ(f.S1(1).FormationValue, 101901);
    EXPECT_TRUE(notes_.notes.empty()) << "no space check for another fighter";
    Send(236, I32(kMateId) + I32(0));
    EXPECT_EQ(f.S1(1).FormationValue, 0);
    EXPECT_TRUE(notes_.notes.empty());
    sent_.Clear();
    Send(236, I32(kOwnId) + I32(101901));
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"空间不足,布阵失败"});
    EXPECT_EQ(f.S1(0).FormationValue, 0);
    EXPECT_EQ(SentCodes(), std::vector<int>{236});
    EXPECT_EQ(f.LocalMoved, 1);
}

// The animation tick of the main loop on the fighters of the roster: a played-out move
// moves its phase on once; of the side-1 fighters only the local one reports it; a
// combined move (229) plays on the fighter's own cell and is cleared when it has played
// out.
TEST_F(BattleRosterWires, MovesAndCombinedMovesPlayOutOnTheMainLoopsTick) {
    TVy_KFManager catalogue;  // without archives a move plays out at its first step
    ScopedGlobal<TVy_KFManager*> catalogueHere(KFManager(), &catalogue);
    TJq_Fight& f = Start(4);
    Send(220, Roster({{kOwnId, 1, 7, 8, 2, 60}, {kMateId, 1, 9, 8, 2, 50}, {kNpc, 2, 15, 20, 6, 70}}));
    const auto act = [&](int32_t id, int32_t art) {
        Send(215, I32(id) + B({3, 2}) + I32(art) + B({0, 5, 6, 5, 6, 2}));
    };
    struct Case {
        const char* what;
        int32_t id;
        Human* fighter;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {"another player's move", kMateId, &f.S1(1), {}},
        {"the local fighter's move", kOwnId, &f.S1(0), {216}},
        {"an NPC's move on a client not hosting the NPCs", kNpc, &f.S2(2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        act(c.id, 120101);
        ASSERT_EQ(c.fighter->ArtPhase, 2);
        sent_.Clear();
        client_.Context().Battle().AdvanceWithoutDrawing();
        EXPECT_EQ(c.fighter->ArtPhase, 3);
        client_.Context().Battle().AdvanceWithoutDrawing();
        EXPECT_EQ(c.fighter->ArtPhase, 3) << "a played move does not play again";
        EXPECT_EQ(SentCodes(), c.sent);
    }

    Send(229, I32(kMateId) + U16(1201) + B({3, 4}));
    ASSERT_EQ(f.S1(1).ComboMove, 120101);
    EXPECT_EQ(f.S1(1).ComboValue1, 3);
    client_.Context().Battle().AdvanceWithoutDrawing();
    EXPECT_EQ(f.S1(1).ComboMove, 0);
    EXPECT_EQ(f.S1(1).ComboValue1, 0);
    EXPECT_EQ(f.S1(1).ComboValue2, 0);
}

}  // namespace battle_roster_wires
}  // namespace qc::test
