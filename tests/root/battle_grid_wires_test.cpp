// The battle grid's reports of code 169 as the running client receives them: through the
// message registry of the composition root into the battle the battle service created.
// The own character's trap grid and stance, the laying and springing of traps, the slot,
// pair, point and map-mark lists of the battle, the battle controller's single values
// that the control bar shows, the events of a fight of kind 28 and the gate action of a
// siege battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/war/war_state.h"
#include "core/client_context.h"
#include "support/bytes.h"
#include "support/game_tick_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform_counters.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace battle_grid_wires {

constexpr int32_t kOwnId = 4321;
constexpr int32_t kMateId = 777;    // a player the client sees
constexpr int32_t kStranger = 778;  // a player the player list does not hold
constexpr int32_t kOffScreen = 779; // a listed player whose character is not in view

class BattleGridWires : public ::testing::Test {
protected:
    BattleGridWires() {
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwnId;
        men_.AddMan(kOwnId);
        men_.OwnAvatarId = kOwnId;
        men_.AddMan(kMateId);
        players_.GetPlayer(players_.IndexOrAdd(kMateId))->SetName("Bob");
        players_.GetPlayer(players_.IndexOrAdd(kOffScreen))->SetName("Cid");
    }
    ~BattleGridWires() override {
        if (Jq() != nullptr && Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        client_.Context().Battle().FreeBattle();
        client_.Context().messageLog.Set(nullptr);
        MarkPlayer(0);
    }
    // The battle as the battle service makes it, with the own fighter and the mate on side 1.
    TJq_Fight& Enter(uint8_t kind, int32_t map) {
        if (Jq() != nullptr && Jq()->Fight() != nullptr) Jq()->LeaveFightMode();
        client_.Context().Battle().CreateBattle();
        EXPECT_NE(Jq(), nullptr);
        Jq()->EnterFightMode();
        TJq_Fight* f = client_.Context().Battle().FightRecord();
        EXPECT_NE(f, nullptr);
        f->FightKind = kind;
        f->WarMapId = map;
        const int32_t ids[] = {kOwnId, kMateId, kStranger, kOffScreen};
        for (int32_t i = 0; i < 4; ++i) {
            Human& h = f->S1(i);
            h.Present = 1;
            h.CharId = h.FighterId = ids[i];
        }
        f->Side1Count = 4;
        return *f;
    }
    void Send(const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 169, payload); }
    uint64_t Dropped() { return client_.Context().Messages().DroppedRecords(); }

    TestClient client_;
    NoteRecorder notes_;
    ScopedGlobal<TJq*> jq_{Jq(), nullptr};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
};

// The trap list (58) clears the own grid and stance and lays kind B; a placed trap (55)
// lays kind A, with or without a battle; a coordinate above 150 ends the message. In a
// battle the seen player's fighter lays it (action 3, effect 112901, ten steps, from its
// own cell to the trap's); the sprung trap (57) shows on the battle's overlay with the
// kind that lay there and leaves the own grid; a removed one (60) leaves it too. A known
// player is one of the player list, in view or not. The own
// stance (70) keeps 1-12 with the tick; 10-12 set the battle's stance record, and the
// first fighter's move range is 7 for stance 8, 4 for every other.
TEST_F(BattleGridWires, TrapsAndTheStanceReachTheOwnGridAndTheBattle) {
    OwnTraps& traps = OwnTrapGrid();
    traps.Stance = 9;
    traps.At(1, 1) = {5, 5};
    Send(B({58, 3, 4, 6, 150, 150, 2}));
    EXPECT_EQ(traps.At(1, 1), (std::array<uint8_t, 2>{0, 0})) << "the whole grid is cleared first";
    EXPECT_EQ(traps.At(3, 4), (std::array<uint8_t, 2>{0, 6}));
    EXPECT_EQ(traps.At(150, 150), (std::array<uint8_t, 2>{0, 2}));
    EXPECT_EQ(traps.Stance, 0);

    SetTickNow(70000);
    Send(B({70, 5}));
    EXPECT_EQ(traps.Stance, 5);
    EXPECT_EQ(traps.StanceTime, 70000u);
    Send(B({70, 13}));
    EXPECT_EQ(traps.Stance, 0) << "13 only clears";
    EXPECT_EQ(traps.StanceTime, 0u);

    Send(B({55}) + I32(kMateId) + B({10, 11, 3}));
    EXPECT_EQ(traps.At(10, 11)[0], 3) << "without a battle the grid still learns the trap";
    const uint64_t before = Dropped();
    Send(B({55}) + I32(kMateId) + B({151, 11, 3}));
    Send(B({60, 3, 151}));
    EXPECT_EQ(Dropped(), before + 2);

    TJq_Fight& f = Enter(4, 7);
    FightServerState& s = FightServer(f);
    for (int32_t i = 1; i < 4; ++i) f.S1(i).CellX = 5, f.S1(i).CellY = 6;
    Send(B({55}) + I32(kMateId) + B({20, 21, 4}));
    Send(B({55}) + I32(kStranger) + B({22, 23, 1}));
    Send(B({55}) + I32(kOffScreen) + B({24, 25, 1}));
    const Human& mate = f.S1(1);
    EXPECT_EQ(mate.ActionState, 3);
    EXPECT_EQ(mate.ActionStep, 0);
    EXPECT_EQ(mate.ActionPending, 1);
    EXPECT_EQ(mate.ArtId, 112901);
    EXPECT_EQ(s.S1(1).ActionLength, 10);
    EXPECT_EQ(s.S1(1).StartCellX, 5);
    EXPECT_EQ(s.S1(1).StartCellY, 6);
    EXPECT_EQ(mate.TargetX, 20);
    EXPECT_EQ(mate.TargetY, 21);
    EXPECT_EQ(f.S1(2).ActionState, 0) << "an unknown player's fighter lays nothing";
    EXPECT_EQ(f.S1(3).ActionState, 3) << "a listed player out of view lays its trap";
    EXPECT_EQ(f.S1(3).TargetX, 24);
    EXPECT_EQ(traps.At(22, 23)[0], 1);

    Send(B({57, 20, 21}));
    EXPECT_EQ(s.Trap(20, 21).Kind, 4);
    EXPECT_EQ(s.Trap(20, 21).Shown, 1);
    EXPECT_EQ(s.Trap(20, 21).Third, 0);
    EXPECT_EQ(traps.At(20, 21), (std::array<uint8_t, 2>{0, 0}));
    Send(B({60, 3, 4}));
    EXPECT_EQ(traps.At(3, 4), (std::array<uint8_t, 2>{0, 0}));

    struct Stance {
        uint8_t k;
        std::array<uint8_t, 3> record;  // the battle's stance record afterwards
        uint8_t moveRange;
    };
    for (const Stance& st : {Stance{11, {2, 1, 0}, 4}, Stance{8, {2, 1, 0}, 7}, Stance{10, {1, 1, 0}, 4},
                             Stance{12, {3, 1, 0}, 4}, Stance{0, {3, 1, 0}, 4}}) {
        SCOPED_TRACE(static_cast<int>(st.k));
        f.S1(0).MoveRange = 0;
        Send(B({70, st.k}));
        EXPECT_EQ(s.Stance, st.record);
        EXPECT_EQ(f.S1(0).MoveRange, st.moveRange);
        EXPECT_EQ(traps.Stance, st.k);
    }
    Send(B({58}));
    EXPECT_EQ(traps.At(22, 23), (std::array<uint8_t, 2>{0, 0}));
}

// The battle's lists: slots (48 takes the first free one, none free drops the report;
// 49 frees the first with that pair), the pair tables (190 op 0 and 1; another op reads
// nothing), the point list (201, stored as (q, p), a 101st point ends the message) and map
// list 2 of battle 1736603 (202: an add appends mark 37283, a removal moves the last mark
// into the freed place; both mark the grid as changed; another battle keeps nothing).
TEST_F(BattleGridWires, TheBattleKeepsItsSlotsPairsPointsAndMapMarks) {
    TJq_Fight& f = Enter(4, 7);
    FightServerState& s = FightServer(f);
    for (int n = 1; n <= 11; ++n) Send(B({48, n, n + 1}) + U16(static_cast<uint16_t>(100 + n)));
    EXPECT_EQ(s.Slots[9].A, 10);
    EXPECT_EQ(s.Slots[9].C, 110);
    for (const FightSlot& slot : s.Slots) EXPECT_NE(slot.A, 11) << "no free slot: the eleventh is dropped";
    Send(B({49, 3, 5}));  // no slot holds (3, 5)
    EXPECT_EQ(s.Slots[2].A, 3);
    Send(B({49, 3, 4}));
    EXPECT_EQ(s.Slots[2].A, 0);
    EXPECT_EQ(s.Slots[2].C, 0);
    Send(B({48, 40, 41}) + U16(9));
    EXPECT_EQ(s.Slots[2].A, 40);
    EXPECT_EQ(s.Slots[2].B, 41);

    ByteString pairs;
    for (int n = 0; n < 8; ++n) pairs += B({n, 10 + n});
    Send(B({190, 0}) + pairs);
    Send(B({190, 1}) + pairs.substr(0, 14) + B({99, 98}));
    Send(B({190, 2}));  // another op: nothing, not even a short read
    EXPECT_EQ(s.PairsA[7], (std::array<uint8_t, 2>{7, 17}));
    EXPECT_EQ(s.PairsB[0], (std::array<uint8_t, 2>{0, 10}));
    EXPECT_EQ(s.PairsB[7], (std::array<uint8_t, 2>{99, 98}));

    Send(B({201, 3, 4, 5, 6}));
    ASSERT_EQ(s.PointCount, 2);
    EXPECT_EQ(s.Points[0].Used, 1);
    EXPECT_EQ(s.Points[0].Second, 4);
    EXPECT_EQ(s.Points[0].First, 3);
    EXPECT_EQ(s.Points[1].First, 5);
    ByteString many = B({201});
    for (int n = 0; n < 99; ++n) many += B({n, n});
    const uint64_t before = Dropped();
    Send(many);
    EXPECT_EQ(Dropped(), before + 1);
    EXPECT_EQ(s.PointCount, 100) << "the points before the 101st stay";

    Send(B({202, 0, 1, 2}));
    EXPECT_EQ(f.MarkCount(2), 0) << "only battle 1736603 keeps these marks";
    f.WarMapId = 1736603;
    for (int n = 1; n <= 3; ++n) Send(B({202, 0, n, 10 + n}));  // op, y, x
    ASSERT_EQ(f.MarkCount(2), 3);
    EXPECT_EQ(f.Mark(2, 0).MarkId, 37283);
    EXPECT_EQ(f.Mark(2, 0).Column, 11);
    EXPECT_EQ(f.Mark(2, 0).Row, 1);
    s.GridChanged = 0;
    Send(B({202, 1, 1, 11}));
    ASSERT_EQ(f.MarkCount(2), 2);
    EXPECT_EQ(f.Mark(2, 0).Column, 13) << "the last mark moves into the freed place";
    EXPECT_EQ(f.Mark(2, 1).Column, 12);
    EXPECT_EQ(f.Mark(2, 2).Used, 0);
    EXPECT_EQ(s.GridChanged, 1);
    s.GridChanged = 0;
    Send(B({202, 1, 9, 9}));  // no mark there
    EXPECT_EQ(f.MarkCount(2), 2);
    EXPECT_EQ(s.GridChanged, 1);
}

// The battle controller's single values: the camp values (32, a negative one ends the
// message) that the fighters' labels compare, the stone states (131, an unknown stone ends
// the message) and stone scores (132: a new player gets an entry, a second report adds to
// it, an unknown stone is ignored; the first entry names the leader, the greatest sum),
// the kill count (152) that the control bar shows on maps 251200 and 251301, the word
// value (200), and the three scores of the gang event (149 and 215, op 0).
TEST_F(BattleGridWires, TheBattleControllersValuesAreWhatTheBattleScreenReads) {
    TJq_Fight& f = Enter(14, 251301);
    TJq& jq = *Jq();
    FightServerState& s = FightServer(f);
    const uint64_t before = Dropped();
    Send(B({32}) + I32(5) + I32(7));
    EXPECT_EQ(jq.Camp1Score, 5);
    EXPECT_EQ(jq.Camp2Score, 7);
    Send(B({32}) + I32(-1) + I32(2));
    EXPECT_EQ(jq.Camp2Score, 7);

    Send(B({131}) + I32(60722) + B(3));
    EXPECT_EQ(s.StoneStates[2], 3);
    Send(B({131}) + I32(60724) + B(1));
    EXPECT_EQ(Dropped(), before + 2);

    const auto score = [&](int32_t player, int32_t stone, int32_t amount) {
        Send(B({132}) + I32(player) + I32(stone) + I32(amount));
    };
    const auto& table = s.StoneScores[1];
    score(kMateId, 60721, 4);
    EXPECT_EQ(table[0].PlayerId, kMateId);
    EXPECT_EQ(table[0].Sum, 4);
    EXPECT_EQ(table[0].Spare, kMateId);
    score(kOwnId, 60721, 2);
    score(kStranger, 60721, 3);
    EXPECT_EQ(table[1].PlayerId, kOwnId);
    EXPECT_EQ(table[2].PlayerId, kStranger);
    EXPECT_EQ(table[0].Spare, kMateId) << "the leader is the greatest sum (4), not the last rise in the table (2 to 3)";
    score(kOwnId, 60721, 6);
    EXPECT_EQ(table[1].Sum, 8) << "a second report adds to the player's entry";
    EXPECT_EQ(table[0].Spare, kOwnId);
    score(kMateId, 60724, 50);
    EXPECT_EQ(table[0].Sum, 4);
    EXPECT_EQ(Dropped(), before + 2) << "an unknown stone of a score is ignored";

    EventCounters counters;
    const auto texts = [&](int32_t kind, int32_t id) {
        std::vector<ByteString> out;
        for (const CounterText& t : BattleCounterTexts(counters, kind, id, 0, *BarCounterSources(), 0)) out.push_back(t.text);
        return out;
    };
    Send(B({152}) + U16(12));
    EXPECT_EQ(texts(14, 251301), std::vector<ByteString>{"击杀数量:12"});
    EXPECT_EQ(texts(14, 251200), std::vector<ByteString>{"击杀数量:12"});
    Send(B({200}) + U16(513));
    EXPECT_EQ(jq.BarWord, 513);

    Send(B({149, 0}) + I32(10) + I32(20) + I32(30));
    EXPECT_EQ(BarCounterSources()->CampScores(), (std::array<int32_t, 3>{10, 20, 30}));
    Send(B({215, 0}) + I32(1) + I32(2) + I32(3));
    EXPECT_EQ(BarCounterSources()->CampScores(), (std::array<int32_t, 3>{1, 2, 3}));
}

// The attack mode (189) goes to the command panel with or without a battle; in a battle
// modes 0-2 pick the battle's mode value and name button 34, another mode leaves them.
TEST_F(BattleGridWires, TheAttackModeReachesThePanelAndTheBattle) {
    Tqo_CommandForm panel;
    ScopedGlobal<Tqo_CommandForm*> panelGlobal(CommandForm(), &panel);
    Send(B({189, 1}));
    EXPECT_EQ(panel.AttackMode, 1);
    TJq_Fight& f = Enter(4, 7);
    struct Step {
        uint8_t mode;
        uint64_t value;
        const char* caption;
    };
    for (const Step& st : {Step{2, 0x0202020202020202ULL, "全体(L)"}, Step{5, 0x0202020202020202ULL, "全体(L)"},
                           Step{1, 0x0101010101010101ULL, "服务(L)"}, Step{0, 0, "和平(L)"}}) {
        SCOPED_TRACE(static_cast<int>(st.mode));
        Send(B({189, st.mode}));
        EXPECT_EQ(panel.AttackMode, st.mode);
        EXPECT_EQ(FightServer(f).RefreshMode, st.value);
        EXPECT_EQ(f.Button(34).Caption, ByteString(st.caption));
    }
}

// A fight of kind 28 (207): the own leader entry (op 2), map marks 58987 by records (op 3)
// and their clearing (op 6), the effect notes (op 4, effects 1-19, the timed ones with
// their tick; op 5, effects 15-19); ops 1-6 do nothing in another fight kind, and op 7
// marks a player in any battle.
TEST_F(BattleGridWires, TheEventsOfAKindTwentyEightFight) {
    // The stage keeps the leader table between battles: an earlier test's fight of kind
    // 28 may have left its own entry there.
    StageKind28Leaders() = Kind28LeaderTable{};
    TJq_Fight& f = Enter(4, 7);
    Send(B({207, 2}) + U16(9));
    Send(B({207, 3, 0, 1, 2}));
    Send(B({207, 4, 6}));
    Send(B({207, 5, 15}));
    EXPECT_EQ(StageKind28Leaders().Own.PlayerId, 0);
    EXPECT_EQ(f.MarkCount(2), 0);
    EXPECT_TRUE(notes_.notes.empty());
    Send(B({207, 7}) + I32(kMateId));
    EXPECT_EQ(MarkedPlayerId(), kMateId);
    ASSERT_NE(men_.Find(kMateId)->Extras, nullptr);
    EXPECT_EQ(men_.Find(kMateId)->Extras->Marked, 1);

    f.FightKind = 28;
    Send(B({207, 2}) + U16(9));
    EXPECT_EQ(StageKind28Leaders().Own.PlayerId, kOwnId);
    EXPECT_EQ(StageKind28Leaders().Own.Name, men_.Find(kOwnId)->GetName());
    EXPECT_EQ(StageKind28Leaders().Own.Value, 9);
    Send(B({207, 1}) + I32(kMateId) + U16(4) + I32(kStranger) + U16(3) + I32(kOffScreen) + U16(2));
    EXPECT_EQ(StageKind28Leaders().Own.Value, 9) << "the leader list keeps the own entry";
    EXPECT_EQ(StageKind28Leaders().Leaders[0].Name, ByteString("Bob"));
    EXPECT_EQ(StageKind28Leaders().Leaders[1].PlayerId, 0) << "an unknown player leaves its rank empty";
    EXPECT_EQ(StageKind28Leaders().Leaders[2].Name, ByteString("Cid")) << "a listed player out of view is named";
    EXPECT_EQ(FightServer(f).S1(2).LeaderMark, 1) << "the mark goes on known or not";

    Send(B({207, 3, 0, 1, 2, 0, 3, 4, 0, 5, 6}));  // op, y, x
    ASSERT_EQ(f.MarkCount(2), 3);
    EXPECT_EQ(f.Mark(2, 0).MarkId, 58987);
    EXPECT_EQ(f.Mark(2, 0).Column, 2);
    EXPECT_EQ(f.Mark(2, 0).Row, 1);
    Send(B({207, 3, 1, 1, 2}));
    ASSERT_EQ(f.MarkCount(2), 2);
    EXPECT_EQ(f.Mark(2, 0).Column, 6);
    Send(B({207, 6}));
    EXPECT_EQ(f.MarkCount(2), 0);
    EXPECT_EQ(f.Mark(2, 0).Used, 0);
    EXPECT_EQ(f.Mark(2, 1).Used, 0);

    SetTickNow(90000);
    struct Effect {
        uint8_t op, e;
        const char* note;  // none: nullptr
        int timer;         // the effect timer (1-6) that takes the tick, 0 none
    };
    for (const Effect& c : {Effect{4, 6, "效果:超狂暴", 2}, Effect{4, 12, "效果:铁甲", 6}, Effect{4, 9, "效果:恢复", 0},
                            Effect{4, 19, "效果:定身术", 0}, Effect{4, 20, nullptr, 0}, Effect{4, 0, nullptr, 0},
                            Effect{5, 15, "大战神施展加倍术", 0}, Effect{5, 14, nullptr, 0}}) {
        SCOPED_TRACE(std::to_string(c.op) + "/" + std::to_string(c.e));
        notes_.notes.clear();
        BattleContestValues().EffectTimers = {};
        Send(B({207, c.op, c.e}));
        EXPECT_EQ(notes_.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        std::array<uint32_t, 6> want{};
        if (c.timer != 0) want[static_cast<size_t>(c.timer - 1)] = 90000;
        EXPECT_EQ(BattleContestValues().EffectTimers, want);
    }
}

// The gate action of a siege battle (75): only a known player's action 2 starts the first
// side-2 fighter's action, one step long from and to cell (2, 0), with the effect of the
// battle's map (1-8; another map leaves the effect).
TEST_F(BattleGridWires, TheGateActionStartsTheFirstSideTwoFighter) {
    struct Case {
        const char* what;
        int32_t map, player;
        uint8_t action;
        bool acts;
        int32_t art;
    } cases[] = {
        {"map 1", 1, kMateId, 2, true, 383701},   {"map 2", 2, kMateId, 2, true, 383601},
        {"map 3", 3, kMateId, 2, true, 383501},   {"map 4", 4, kMateId, 2, true, 383801},
        {"map 5", 5, kMateId, 2, true, 383401},   {"map 6", 6, kMateId, 2, true, 424801},
        {"map 7", 7, kMateId, 2, true, 424901},   {"map 8", 8, kMateId, 2, true, 425001},
        {"map 9", 9, kMateId, 2, true, 55},       {"action 1", 1, kMateId, 1, false, 55},
        {"an unknown player", 1, kStranger, 2, false, 55},
        {"a listed player out of view", 2, kOffScreen, 2, true, 383601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJq_Fight& f = Enter(5, c.map);
        Human& gate = f.S2(0);
        gate.ArtId = 55;
        Send(B({75}) + I32(c.player) + B(c.action));
        EXPECT_EQ(gate.ActionState, c.acts ? 3 : 0);
        EXPECT_EQ(gate.ActionPending, c.acts ? 1 : 0);
        EXPECT_EQ(gate.ArtId, c.art);
        EXPECT_EQ(FightServer(f).S2(0).ActionLength, c.acts ? 1 : 0);
        EXPECT_EQ(FightServer(f).S2(0).StartCellX, c.acts ? 2 : 0);
        EXPECT_EQ(gate.TargetX, c.acts ? 2 : 0);
        EXPECT_EQ(gate.TargetY, 0);
    }
}

// A grid mark (169/25) lying on a cell of a war-mode battle (fight kind 19) is a token there:
// the own fighter arriving on its cell asks for it (209/4) with the token's object word, the
// cell's row and column and the token's tag byte, which is the mark's row.
TEST_F(BattleGridWires, AGridMarkInAWarBattleIsATokenTaggedWithItsRow) {
    SentCapture sent;
    const auto war = [&](const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), 252, payload);
    };
    war(B({47}));                          // the war players cleared
    war(B({3, 1}) + I32(kOwnId) + B({1}));  // the own player joins, its token places empty
    TJq_Fight& f = Enter(19, 100);
    Human& own = f.S1(0);
    own.CellX = 6;
    own.CellY = 5;
    f.GridSize = 20;
    f.Command.CommandEntryState = 1;
    Send(B({25}) + U16(6) + U16(5) + U16(9) + U16(11));
    ASSERT_EQ(f.Cell(6, 5).ObjectId, 40941);
    EXPECT_EQ(f.Cell(6, 5).ObjectTag, 5);
    EXPECT_EQ(f.Cell(9, 11).ObjectTag, 11);
    own.Arrived = 0;
    own.DestX = own.PixelX;
    own.DestY = own.PixelY;
    sent.Drain();
    RunBattleFrame(*Jq(), f);
    ASSERT_EQ(own.Arrived, 1);
    const ByteString ask = B({209, 4}) + U16(40941) + U16(5) + U16(6) + B({5});
    const std::vector<ByteString> out = sent.Drain();
    EXPECT_EQ(std::count(out.begin(), out.end(), ask), 1);
    war(B({47}));
}

// The siege building reports count their records as the whole payload's length div 8
// (72: sub-code, side byte and 8-byte records; 73: sub-code and records): a short last
// record is read, and ends the message; 72 then leaves the fighters-changed flag as it was.
TEST_F(BattleGridWires, ASiegeReportWithAShortLastRecordEndsThere) {
    TJq_Fight& f = Enter(5, 7);
    const ByteString record = I32(200000005) + I32(3);
    const uint64_t before = Dropped();
    Send(B({72, 1}) + record);
    EXPECT_EQ(f.FightersChanged, 1);
    EXPECT_EQ(Dropped(), before);
    f.FightersChanged = 0;
    Send(B({72, 1}) + record + B({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Dropped(), before + 1);
    EXPECT_EQ(f.FightersChanged, 0);
    Send(B({72, 1}) + record + B({0, 0, 0, 0, 0}));  // five spare bytes make no record
    EXPECT_EQ(Dropped(), before + 1);
    EXPECT_EQ(f.FightersChanged, 1);
    Send(B({73}) + record + B({0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Dropped(), before + 1);
    Send(B({73}) + record + B({0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Dropped(), before + 2);
}

// A player, building or stone id with its top bit set ends the message at that field:
// nothing after it is stored.
TEST_F(BattleGridWires, AnIdWithItsTopBitSetEndsTheMessage) {
    TJq_Fight& f = Enter(28, 7);
    struct Case {
        const char* what;
        ByteString payload;
    } cases[] = {
        {"a trap's player", B({55}) + I32(-5) + B({30, 31, 2})},
        {"a life report's building", B({73}) + I32(-200000000) + I32(0)},
        {"a gate action's player", B({75}) + I32(-1) + B(2)},
        {"a stone state's stone", B({131}) + I32(-60720) + B(1)},
        {"a stone score's player", B({132}) + I32(-1) + I32(60720) + I32(5)},
        {"a stone score's stone", B({132}) + I32(kMateId) + I32(-1) + I32(5)},
        {"a kind-28 leader", B({207, 1}) + I32(-1) + U16(5)},
        {"a marked player", B({207, 7}) + I32(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = Dropped();
        Send(c.payload);
        EXPECT_EQ(Dropped(), before + 1);
    }
    EXPECT_EQ(OwnTrapGrid().At(30, 31)[0], 0);
    EXPECT_EQ(f.S2(0).ActionState, 0);
    EXPECT_EQ(FightServer(f).StoneScores[0][0].PlayerId, 0);
    EXPECT_EQ(StageKind28Leaders().Leaders[0].PlayerId, 0);
    EXPECT_EQ(MarkedPlayerId(), 0);
}

}  // namespace battle_grid_wires
}  // namespace qc::test
