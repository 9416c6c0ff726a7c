// The battle's share of code 169, sent through the real message registry: the fighters'
// life, gauge, poison and banners, the grid marks, map marks, stone scores and siege
// buildings, and the range errors that stop one message and keep what came before.
#include <gtest/gtest.h>

#include "battle/rules/war_structures.h"

#include <array>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "battle/ai/fight_ai.h"
#include "battle/battle_fixture.h"
#include "battle/link/sect_charge_messages.h"
#include "battle/record/fight_server_state.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/war_structures.h"
#include "engine/texts/game_records.h"
#include "support/note_recorder.h"
#include "support/peer_process.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform_counters.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

class ContestBattleTest : public BattleFixture {
protected:
    ContestBattleTest() {
        client_.Context().messageLog.Set(&notes_);
        f_ = &Enter(4, 7);
        // Side 1: the own fighter and player 777; side 2: NPC 58128 in slot 0 and 58058 in 1.
        Side1(0, kOwnId, 500);
        Side1(1, 777, 300);
        f_->Side1Count = 2;
        Side2(0, 58128, 900);
        Side2(1, 58058, 900);
        f_->Side2Count = 2;
        for (int32_t i = 0; i < 4; ++i) {
            Human& d = f_->Display(i);
            d = i < 2 ? f_->S1(i) : f_->S2(i - 2);
        }
    }
    // The kind-28 leader table outlives the battle: the next test starts without it.
    ~ContestBattleTest() override { StageKind28Leaders() = {}; }
    void Side1(int32_t i, int32_t id, int32_t life) {
        Human& h = f_->S1(i);
        h.Present = 1;
        h.CharId = h.FighterId = id;
        h.Life = h.MaxLife = life;
        h.Name = "Ann";
    }
    void Side2(int32_t i, int32_t npc, int32_t life) {
        Human& h = f_->S2(i);
        h.Present = 1;
        h.CharId = npc;
        h.FighterId = 100000000 + i * 100000 + npc;
        h.Life = h.MaxLife = life;
    }
    // Sub-code then fields: (value, width) pairs.
    void Contest(uint8_t sub, std::initializer_list<std::pair<int64_t, int>> fields) {
        ByteString p(1, static_cast<char>(sub));
        for (const auto& [v, n] : fields) BattlePut(p, static_cast<uint64_t>(v), n);
        Send(169, p);
    }
    uint64_t Dropped() { return client_.Context().Messages().DroppedRecords(); }

    NoteRecorder notes_;
    TJq_Fight* f_ = nullptr;
};

TEST_F(ContestBattleTest, OwnGaugeIsCappedOnlyByTheChargeMessage) {
    Contest(29, {{1500, 2}});
    EXPECT_EQ(FightServer(*f_).S1(0).Charge, 1000);
    Contest(41, {{1500, 2}});
    EXPECT_EQ(FightServer(*f_).S1(0).Charge, 1500);
    EXPECT_EQ(FightServer(*f_).S1(1).Charge, 0);
    f_->Side1Count = 0;  // no fighters in use: the capped form does nothing
    Contest(29, {{7, 2}});
    EXPECT_EQ(FightServer(*f_).S1(0).Charge, 1500);
}

TEST_F(ContestBattleTest, LifeListFlashesOnlyAStandingFighter) {
    Contest(30, {{777, 4}, {250, 2}, {kOwnId, 4}, {600, 2}});
    EXPECT_EQ(f_->S1(1).Life, 250);
    EXPECT_EQ(FightServer(*f_).S1(1).HurtFlash, 1);
    EXPECT_EQ(f_->S1(1).LastDamage, 50);
    EXPECT_EQ(FightServer(*f_).S1(0).HealFlash, 1);
    EXPECT_EQ(f_->S1(0).MaxLife, 600);
    EXPECT_EQ(f_->Display(1).Life, 250);
    EXPECT_EQ(FightServer(*f_).LifeChanged, 1);

    f_->S1(1).Life = 0;
    FightServer(*f_).S1(1) = {};
    Contest(30, {{777, 4}, {120, 2}});
    EXPECT_EQ(f_->S1(1).Life, 120);
    EXPECT_EQ(FightServer(*f_).S1(1).HurtFlash, 0);
    EXPECT_EQ(FightServer(*f_).S1(1).HealFlash, 0);
    EXPECT_EQ(FightServer(*f_).S1(1).Changed, 0);
}

TEST_F(ContestBattleTest, LifeUpdateSetsNpcTimersAndRefreshesOnlyListedAis) {
    Contest(42, {{100000000 + 58128, 4}, {800, 4}, {100000000 + 100000 + 58058, 4}, {700, 4}});
    EXPECT_EQ(FightServer(*f_).S2(0).TimerValue, 90000);
    EXPECT_EQ(FightServer(*f_).S2(0).AiRefresh, 0);
    EXPECT_EQ(f_->S2(0).Life, 800);
    EXPECT_EQ(f_->Display(2).Life, 800);
    EXPECT_EQ(FightServer(*f_).S2(1).TimerValue, 600000);
    EXPECT_EQ(FightServer(*f_).S2(1).AiRefresh, 1);
    EXPECT_EQ(f_->S2(1).Life, 700);
    EXPECT_EQ(FightServer(*f_).S2(1).HurtFlash, 1);

    // A slot holding another NPC is left; exactly 100,000,000 reaches only the display list.
    f_->Display(5).FighterId = 100000000;
    Contest(42, {{100000000 + 58129, 4}, {1, 4}, {100000000, 4}, {33, 4}});
    EXPECT_EQ(f_->S2(0).Life, 800);
    EXPECT_EQ(f_->Display(5).Life, 33);

    // Index 250 is a range error; the record before it stays written.
    const uint64_t before = Dropped();
    Contest(42, {{777, 4}, {10, 4}, {125000000 + 58128, 4}, {5, 4}});
    EXPECT_EQ(Dropped(), before + 1);
    EXPECT_EQ(f_->S1(1).Life, 10);
    // A trailing partial record is not read.
    Contest(42, {{777, 4}, {11, 4}, {1, 3}});
    EXPECT_EQ(f_->S1(1).Life, 11);
    EXPECT_EQ(Dropped(), before + 1);
}

TEST_F(ContestBattleTest, PoisonStatesSetCountdownAndNotes) {
    Contest(31, {{777, 4}, {30, 1}});
    EXPECT_EQ(FightServer(*f_).S1(1).Poison, 0);
    EXPECT_EQ(FightServer(*f_).Banner(4), nullptr);
    EXPECT_TRUE(notes_.notes.empty());

    Contest(31, {{777, 4}, {28, 1}});
    EXPECT_EQ(f_->S1(1).Status[5], 200);
    EXPECT_EQ(FightServer(*f_).S1(1).Poison, 200);
    ASSERT_NE(FightServer(*f_).Banner(4), nullptr);
    EXPECT_EQ(FightServer(*f_).Banner(4)->Text, ByteString("4"));
    ASSERT_EQ(notes_.notes.size(), 1u);
    EXPECT_EQ(notes_.notes[0].substr(0, 7), ByteString("Ann中了"));
    EXPECT_EQ(notes_.notes[0], ByteString("Ann中了玉蜂针"));  // the art of hero 28 of the hero table
    Contest(43, {{777, 4}, {21, 1}});
    EXPECT_EQ(FightServer(*f_).Banner(4)->Text, ByteString("3"));
    // The second family names the art of entry 21 of the eminent-NPC table.
    EXPECT_EQ(notes_.notes.back(), ByteString("Ann中了") + ByteString(Eminent_Fight[20].art));

    Contest(31, {{777, 4}, {0, 1}});
    EXPECT_EQ(f_->S1(1).Status[5], 0);
    EXPECT_EQ(FightServer(*f_).S1(1).Poison, 0);
    EXPECT_EQ(FightServer(*f_).Banner(4), nullptr);
    EXPECT_EQ(notes_.notes.back(), ByteString("Ann中毒状态已解除"));

    // A long name is cut at a character boundary, never inside a two-byte character.
    f_->S1(1).Name = ByteString("A") + "一二三四五六七八九十一二三四五六七八";
    Contest(31, {{777, 4}, {0, 1}});
    const ByteString cut = notes_.notes.back();
    EXPECT_LE(cut.size(), 34u);
    EXPECT_EQ(cut.size() % 2, 1u);
}

TEST_F(ContestBattleTest, BannersNameVisibleCharactersAndRejectBadSlots) {
    auto men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), men.get());
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(777))->SetName("Bob");
    men->AddMan(777);
    f_->FightKind = 13;
    f_->S1(0).MoveRange = 3;
    Contest(40, {{777, 4}, {3, 1}});
    // Slot 3 is the jogging shoes' timer of the record, named after its user.
    ASSERT_NE(f_->ShoesTimer, nullptr);
    EXPECT_EQ(f_->ShoesTimer->Text, ByteString("Bob"));
    EXPECT_EQ(f_->S1(0).MoveRange, 7);
    Contest(28, {{777, 4}, {3, 1}});  // 28 never grows the range
    EXPECT_EQ(f_->S1(0).MoveRange, 7);
    Contest(28, {{778, 4}, {1, 1}});  // not visible
    EXPECT_EQ(f_->BerserkPillTimer, nullptr);
    const uint64_t before = Dropped();
    Contest(28, {{777, 4}, {4, 1}});
    Contest(27, {{-1, 4}, {1, 1}});
    EXPECT_EQ(Dropped(), before + 2);
    Contest(27, {{5, 4}, {2, 1}, {9, 4}, {7, 1}, {-3, 4}, {1, 1}});
    EXPECT_EQ(FightServer(*f_).Counters[1], 5);
    EXPECT_EQ(FightServer(*f_).Counters[0], 0);
}

TEST_F(ContestBattleTest, MarksLabelsAndStatusClearing) {
    f_->S1(1).PixelX = 100, f_->S1(1).PixelY = 50;
    Contest(191, {{777, 4}, {2, 1}});
    EXPECT_EQ(FightServer(*f_).S1(1).LabelText, ByteString("超狂暴"));
    EXPECT_EQ(FightServer(*f_).S1(1).LabelX, 220);
    EXPECT_EQ(FightServer(*f_).S1(1).LabelY, 80);
    Contest(118, {{777, 4}, {1, 1}});
    EXPECT_EQ(FightServer(*f_).S1(1).MarkByte, 6);
    Contest(119, {{777, 4}, {kOwnId, 4}, {5, 1}});
    EXPECT_EQ(FightServer(*f_).S1(0).MarkByte, 5);
    EXPECT_EQ(FightServer(*f_).S1(1).MarkByte, 6);
    Contest(119, {{777, 4}, {kOwnId, 4}, {3, 1}});
    EXPECT_EQ(FightServer(*f_).S1(1).MarkByte, 3);

    f_->S1(1).Status[3] = 9;
    f_->S2(0).Status[3] = 9;
    f_->Display(0).Status[3] = 9;
    f_->Display(2).Status[3] = 9;
    role_.StatusSlots[4] = 9;
    Contest(197, {});
    EXPECT_EQ(f_->S2(0).Status[3], 0);
    EXPECT_EQ(f_->Display(2).Status[3], 0);
    EXPECT_EQ(f_->S1(1).Status[3], 9);
    Contest(196, {});
    EXPECT_EQ(f_->S1(1).Status[3], 0);
    EXPECT_EQ(f_->Display(0).Status[3], 0);
    EXPECT_EQ(role_.StatusSlots[4], 0);
}

// The fighter flag (45) sets state A to 1 with 21 (op 1) or state B to 1 with both values
// 0 (op 2); the mark (118) sets 6 and the flag (value 1) or clears both (2); the second
// mark (119) marks fighter A with 3 for value 3, fighter B with the value for 1, 2, 4, 5
// and 7. Every other op or value changes nothing.
TEST_F(ContestBattleTest, FighterFlagsAndMarksFollowTheirOpsAndLeaveTheOthers) {
    struct Row {
        const char* name;
        uint8_t sub;
        std::vector<std::pair<int64_t, int>> fields;
        int32_t fighter;  // the side-1 place that changes, -1 none
        uint8_t stateA, stateB, markByte;
        int32_t markFlag;
    };
    const Row rows[] = {
        {"flag op 1", 45, {{777, 4}, {1, 1}}, 1, 1, 0, 0, 0},
        {"flag op 2", 45, {{777, 4}, {2, 1}}, 1, 0, 1, 0, 0},
        {"flag op 3", 45, {{777, 4}, {3, 1}}, -1, 0, 0, 0, 0},
        {"mark 1", 118, {{777, 4}, {1, 1}}, 1, 0, 0, 6, 1},
        {"mark 3", 118, {{777, 4}, {3, 1}}, -1, 0, 0, 0, 0},
        {"second mark 3 marks A", 119, {{777, 4}, {kOwnId, 4}, {3, 1}}, 1, 0, 0, 3, 1},
        {"second mark 7 marks B", 119, {{777, 4}, {kOwnId, 4}, {7, 1}}, 0, 0, 0, 7, 1},
        {"second mark 6", 119, {{777, 4}, {kOwnId, 4}, {6, 1}}, -1, 0, 0, 0, 0},
        {"second mark 0", 119, {{777, 4}, {kOwnId, 4}, {0, 1}}, -1, 0, 0, 0, 0},
        {"second mark 8", 119, {{777, 4}, {kOwnId, 4}, {8, 1}}, -1, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int32_t i = 0; i < 2; ++i) {
            FighterServerMarks& m = FightServer(*f_).S1(i);
            m.StateA = m.StateB = 0;
            m.StateAValue = 0;
            m.StateBValues = {7, 7};
            m.MarkByte = 0;
            m.MarkFlag = 0;
        }
        ByteString p(1, static_cast<char>(row.sub));
        for (const auto& [v, n] : row.fields) BattlePut(p, static_cast<uint64_t>(v), n);
        Send(169, p);
        for (int32_t i = 0; i < 2; ++i) {
            const FighterServerMarks& m = FightServer(*f_).S1(i);
            const bool changed = i == row.fighter;
            EXPECT_EQ(m.StateA, changed ? row.stateA : 0) << i;
            EXPECT_EQ(m.StateAValue, changed && row.stateA ? 21 : 0) << i;
            EXPECT_EQ(m.StateB, changed ? row.stateB : 0) << i;
            EXPECT_EQ(m.StateBValues[0], changed && row.stateB ? 0 : 7) << i;
            EXPECT_EQ(m.MarkByte, changed ? row.markByte : 0) << i;
            EXPECT_EQ(m.MarkFlag, changed ? row.markFlag : 0) << i;
        }
    }
    // Value 2 of the mark clears what value 1 set.
    Contest(118, {{777, 4}, {1, 1}});
    Contest(118, {{777, 4}, {2, 1}});
    EXPECT_EQ(FightServer(*f_).S1(1).MarkByte, 0);
    EXPECT_EQ(FightServer(*f_).S1(1).MarkFlag, 0);
}

TEST_F(ContestBattleTest, GridMarksSetTheChangedFlagFromTheSecondEntry) {
    Contest(25, {{10, 2}, {20, 2}});
    EXPECT_EQ(f_->Cell(10, 20).ObjectId, 40941);
    EXPECT_EQ(f_->Cell(10, 20).ObjectTag, 20);
    EXPECT_EQ(FightServer(*f_).Cell(10, 20).B5, 10);
    EXPECT_EQ(FightServer(*f_).GridChanged, 0);
    Contest(25, {{11, 2}, {21, 2}, {12, 2}, {22, 2}});
    EXPECT_EQ(f_->Cell(10, 20).ObjectId, 0);  // the old mark is gone
    EXPECT_EQ(f_->Cell(12, 22).ObjectId, 40941);
    EXPECT_EQ(FightServer(*f_).GridChanged, 1);

    ByteString thirteen(1, static_cast<char>(25));
    for (int i = 0; i < 13; ++i) BattlePut(thirteen, static_cast<uint64_t>(i) | static_cast<uint64_t>(i) << 16, 4);
    const uint64_t before = Dropped();
    Send(169, thirteen);
    EXPECT_EQ(Dropped(), before + 1);
    EXPECT_EQ(StageGridMarks()[11].Column, 11);  // twelve were kept
}

TEST_F(ContestBattleTest, MarkEditMovesTheLastMarkIntoTheFreedPlace) {
    f_->WarMapId = 1736603;
    Contest(202, {{0, 1}, {1, 1}, {1, 1}});
    Contest(202, {{0, 1}, {2, 1}, {2, 1}});
    Contest(202, {{0, 1}, {3, 1}, {3, 1}});
    FightServer(*f_).GridChanged = 0;
    Contest(202, {{1, 1}, {1, 1}, {1, 1}});
    ASSERT_EQ(f_->MarkCount(2), 2);
    EXPECT_EQ(f_->Mark(2, 0).Column, 3);
    EXPECT_EQ(f_->Mark(2, 1).Column, 2);
    EXPECT_EQ(f_->Mark(2, 2).Used, 0);
    EXPECT_EQ(FightServer(*f_).GridChanged, 1);
}

// The leader is the greatest sum of the stone's table, whose entries stand in the order of
// first reports: 10, 5, 7 is led by 10, not by the later rise from 5 to 7.
TEST_F(ContestBattleTest, StoneLeaderIsTheGreatestSum) {
    Contest(132, {{10, 4}, {60721, 4}, {10, 4}});
    Contest(132, {{11, 4}, {60721, 4}, {5, 4}});
    Contest(132, {{12, 4}, {60721, 4}, {7, 4}});
    const auto& table = FightServer(*f_).StoneScores[1];
    EXPECT_EQ(table[0].Spare, 10);
    Contest(132, {{11, 4}, {60721, 4}, {6, 4}});  // a second report adds up: 11 now leads
    EXPECT_EQ(table[1].Sum, 11);
    EXPECT_EQ(table[0].Spare, 11);
    Contest(132, {{13, 4}, {60724, 4}, {50, 4}});  // not a stone: ignored
    EXPECT_EQ(table[3].PlayerId, 0);
}

// The scores that message 169/132 keeps are what a stone of kinds 60720-60723 reads on
// fight map 1713200: it remembers the first player of its table as its target.
TEST_F(ContestBattleTest, AStoneRemembersTheFirstPlayerOfItsScoreTable) {
    f_->FightKind = 14;
    f_->WarMapId = 1713200;
    Contest(132, {{777, 4}, {60721, 4}, {3, 4}});
    Contest(132, {{kOwnId, 4}, {60721, 4}, {9, 4}});
    Human& stone = f_->S2(0);
    stone.CharId = 60721;
    stone.Camp = 2;
    f_->S1(0).Camp = f_->S1(1).Camp = 1;
    for (int32_t i = 0; i < 2; ++i) f_->Display(i) = f_->S1(i);
    stone.TargetIndex = 0;
    int32_t d = 1;
    ActOnTarget(*f_, 0, 0, d, DefaultFightAiHost());
    EXPECT_EQ(stone.TargetIndex, 1) << "player 777 scored first";
    EXPECT_EQ(stone.TargetKind, 1);
}

TEST_F(ContestBattleTest, RangeErrorsStopTheMessageAndKeepEarlierWrites) {
    const uint64_t before = Dropped();
    ByteString points(1, static_cast<char>(201));
    for (int i = 0; i < 101; ++i) points += ByteString{static_cast<char>(i), static_cast<char>(i + 1)};
    Send(169, points);
    EXPECT_EQ(FightServer(*f_).PointCount, 100);
    EXPECT_EQ(FightServer(*f_).Points[99].First, 99);
    EXPECT_EQ(FightServer(*f_).Points[99].Second, 100);

    f_->FightKind = 28;
    auto men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), men.get());
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(777))->SetName("Bob");
    men->AddMan(777);
    Contest(207, {{1, 1}, {777, 4}, {9, 2}, {1, 4}, {1, 2}, {2, 4}, {1, 2}, {3, 4}, {1, 2}, {4, 4}, {1, 2}});
    EXPECT_EQ(StageKind28Leaders().Leaders[0].Name, ByteString("Bob"));
    EXPECT_EQ(StageKind28Leaders().Leaders[0].Value, 9);
    EXPECT_EQ(FightServer(*f_).S1(1).LeaderMark, 1);
    EXPECT_EQ(Dropped(), before + 2);
}

TEST_F(ContestBattleTest, SiegeListOnAHeadquartersMapAsksForItsBuildingSet) {
    // The layout is told of each fallen building (entry, state 2).
    struct States : HeadquartersLayoutLink {
        std::vector<std::pair<int32_t, uint8_t>> told;
        // Two buildings of no kind; the second's position word is 42.
        int32_t BuildingCount() override { return 2; }
        Record Building(int32_t i) override {
            Record r{};
            if (i == 1) r[2] = 42;
            return r;
        }
        void LoadBuildingSet(int32_t) override {}
        void SetBuildingState(int32_t i, uint8_t state) override { told.emplace_back(i, state); }
        void SetTrapShown(uint8_t shown) override { trapShown.push_back(shown); }
        std::vector<uint8_t> trapShown;
    } layout;
    HeadquartersLayoutLink* saved = SetHeadquartersLayout(&layout);
    f_->WarMapId = 9605;
    f_->Structure(1).Row = 10, f_->Structure(1).Column = 10;
    f_->Structure(1).Height = 2, f_->Structure(1).Width = 2;
    f_->Flags(9, 9).StepCost = f_->Flags(8, 10).StepCost = 30;  // the set-up's structure cost
    f_->FightersChanged = 0;
    Contest(72, {{1, 1}, {200100042, 4}, {0, 4}});
    EXPECT_EQ(FightServer(*f_).BuildingSet, 10);
    EXPECT_EQ(f_->Structure(0).Hp, 35);
    EXPECT_EQ(f_->Structure(1).State, 2);
    EXPECT_EQ(f_->Flags(9, 9).StepCost, 1) << "the fallen footprint is plain ground";
    EXPECT_EQ(f_->Flags(8, 10).StepCost, 30);
    EXPECT_EQ(f_->FightersChanged, 1);
    // The life list (73): a fallen building other than a trap is told too.
    f_->Structure(0).Used = 1, f_->Structure(0).UniqueId = 200000007, f_->Structure(0).NpcId = 45023;
    Contest(73, {{200000007, 4}, {0, 4}});
    EXPECT_EQ(f_->Structure(0).State, 2);
    const std::vector<std::pair<int32_t, uint8_t>> want = {{1, 2}, {0, 2}};
    EXPECT_EQ(layout.told, want);
    EXPECT_TRUE(layout.trapShown.empty());
    // A trap at no life stands, and the layout hides its trap pieces.
    f_->Structure(0).State = 0, f_->Structure(0).NpcId = 46001;
    Contest(73, {{200000007, 4}, {0, 4}});
    EXPECT_EQ(f_->Structure(0).State, 0);
    EXPECT_EQ(layout.trapShown, std::vector<uint8_t>{0});
    EXPECT_EQ(layout.told, want);
    SetHeadquartersLayout(saved);
}

// Code 50 in a battle: the sect-skill charges of the fighters and of the own character.
TEST_F(ContestBattleTest, SectChargeLendsAndReturnsTheTurnValue) {
    auto code50 = [&](std::initializer_list<std::pair<int64_t, int>> fields) {
        ByteString p;
        for (const auto& [v, n] : fields) BattlePut(p, static_cast<uint64_t>(v), n);
        Send(50, p);
    };
    f_->S1(0).Speed = 40;
    code50({{8, 1}});  // an end without a start gives the initial saved value
    EXPECT_EQ(f_->S1(0).Speed, 1);
    f_->S1(0).Speed = 40;
    code50({{7, 1}});
    EXPECT_EQ(f_->S1(0).Speed, 1);
    EXPECT_EQ(OwnSectCharge().Charging, 1);
    EXPECT_EQ(OwnSectCharge().Clock.Duration, 300);
    code50({{8, 1}});
    EXPECT_EQ(f_->S1(0).Speed, 40);
    EXPECT_EQ(OwnSectCharge().Charging, 0);
    EXPECT_EQ(OwnSectCharge().SavedTurn, 1);

    code50({{4, 1}, {999, 4}, {0, 1}, {9, 1}});  // nobody has this id
    EXPECT_EQ(f_->S1(1).StatusClock, nullptr);
    f_->Side1Count = 0;  // the search looks one place past the fighters in use, no further
    code50({{4, 1}, {777, 4}, {0, 1}, {9, 1}});
    EXPECT_EQ(f_->S1(1).StatusClock, nullptr);
    f_->Side1Count = 1;
    code50({{4, 1}, {777, 4}, {0, 1}, {9, 1}});
    ASSERT_NE(f_->S1(1).StatusClock, nullptr);
    EXPECT_EQ(f_->S1(1).StatusClock->Duration, 9);
    EXPECT_EQ(f_->S1(1).StatusClock->Running, 1);

    f_->S1(1).Name = ByteString("A") + "一二三四五六七八九十一二三四五";
    code50({{5, 1}, {777, 4}});
    EXPECT_EQ(f_->S1(1).StatusClock->Running, 0);
    ASSERT_FALSE(notes_.notes.empty());
    EXPECT_LE(notes_.notes.back().size(), 32u);
    EXPECT_EQ(notes_.notes.back().size() % 2, 1u);  // cut between characters
    f_->S1(0).SectAutoCharge = 1;
    code50({{6, 1}});
    EXPECT_EQ(f_->S1(0).SectAutoCharge, 0);
    EXPECT_EQ(notes_.notes.back(), ByteString("门技自动集气(停止)"));
    code50({{3, 1}, {2, 1}});
    EXPECT_EQ(FightServer(*f_).S1(0).ChargeMode, 2);
}

TEST_F(ContestBattleTest, PeerBuildsTheLifeReportTheClientReads) {
    const std::string line = RunPeerTool("contest_records.py", "payload fightlife 100100000:0 777:42");
    ASSERT_EQ(line.substr(0, 4), "169 ");
    ByteString payload;
    for (size_t i = 4; i + 1 < line.size(); i += 2)
        payload.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
    // Index 1 holds NPC 58058, not 0: only the player's life changes.
    Send(169, payload);
    EXPECT_EQ(f_->S1(1).Life, 42);
    EXPECT_EQ(f_->S2(1).Life, 900);
    ByteString mine(1, static_cast<char>(42));
    BattlePut(mine, 100100000 + 58058, 4);
    BattlePut(mine, 5, 4);
    EXPECT_EQ(RunPeerTool("contest_records.py", "decode " + ToHex(mine)), "42 100158058 5");
}

TEST_F(ContestBattleTest, AttackModeReachesThePanelAndPicksTheBattleModeValue) {
    Tqo_CommandForm panel;
    ScopedGlobal<Tqo_CommandForm*> panelScope{CommandForm(), &panel};
    struct Step {
        uint8_t mode;
        uint64_t value;       // the battle's mode value afterwards
        const char* caption;  // and button 34's caption
    };
    // Modes 0-2 take the settings file's values and name button 34; another mode leaves
    // the last ones.
    for (const Step& st : {Step{1, 0x0101010101010101ULL, "服务(L)"}, Step{2, 0x0202020202020202ULL, "全体(L)"},
                           Step{7, 0x0202020202020202ULL, "全体(L)"}, Step{0, 0, "和平(L)"}}) {
        Contest(189, {{st.mode, 1}});
        EXPECT_EQ(panel.AttackMode, st.mode);
        EXPECT_EQ(FightServer(*f_).RefreshMode, st.value) << int(st.mode);
        EXPECT_EQ(f_->Button(34).Caption, ByteString(st.caption)) << int(st.mode);
    }
    jq_.LeaveFightMode();
    Contest(189, {{2, 1}});
    EXPECT_EQ(panel.AttackMode, 2) << "the panel keeps the mode outside a battle too";
}

// The control bar draws the values the battle's messages left: the kill count of 152, the
// three scores of 149, the leaders of a kind-28 fight (207) and the trees left in kind 29.
TEST_F(ContestBattleTest, TheBarsBattleCountersShowTheValuesTheServerSet) {
    EventCounters counters;
    const auto texts = [&](int32_t kind, int32_t id) {
        std::vector<ByteString> out;
        for (const CounterText& t : BattleCounterTexts(counters, kind, id, 0, *BarCounterSources(), 0)) out.push_back(t.text);
        return out;
    };
    Contest(152, {{5, 2}});
    EXPECT_EQ(texts(14, 251200), std::vector<ByteString>{"击杀数量:5"});
    Contest(149, {{0, 1}, {10, 4}, {20, 4}, {30, 4}});
    EXPECT_EQ(texts(23, 0), (std::vector<ByteString>{"千峰问道:10", "日月神教:20", "五毒教:30"}));
    jq_.LeaveFightMode();
    f_ = &Enter(4, 7);  // a new battle starts without the last one's scores
    EXPECT_EQ(texts(23, 0), (std::vector<ByteString>{"千峰问道:0", "日月神教:0", "五毒教:0"}));
    Side2(0, 58128, 900);
    Side2(1, 58058, 900);

    f_->FightKind = 28;
    auto men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), men.get());
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal(PlayerManager(), &players);
    players.GetPlayer(players.IndexOrAdd(777))->SetName("Bob");
    men->AddMan(777);
    // Bob leads; the second record names nobody the client knows: that rank stays empty.
    Contest(207, {{1, 1}, {777, 4}, {9, 2}, {888, 4}, {7, 2}});
    Contest(207, {{2, 1}, {4, 2}});
    EXPECT_EQ(texts(28, 1739000), (std::vector<ByteString>{"第1名:Bob(9)", "第2名:从缺", "第3名:从缺", "自 己:4"}));

    f_->FightKind = 29;
    UpdateFighterSlotCount(*f_);
    EXPECT_EQ(texts(29, 0), std::vector<ByteString>{"剩余圣诞树:2"});
    f_->S2(0).Life = 0;
    MarkFighterFallen(*f_, 0, 2);
    MarkFighterFallen(*f_, 0, 2);  // a fallen tree falls once
    EXPECT_EQ(texts(29, 0), std::vector<ByteString>{"剩余圣诞树:1"});
}

TEST_F(ContestBattleTest, NothingChangesWithoutABattle) {
    jq_.LeaveFightMode();
    ASSERT_EQ(jq_.Fight(), nullptr);
    for (int sub : {27, 29, 30, 42, 31, 191, 196, 26, 48, 201, 202, 72, 132}) {
        Send(169, ByteString{static_cast<char>(sub), 1, 0, 0, 0, 1, 0, 0, 0});
    }
    EXPECT_EQ(jq_.Fight(), nullptr);
    EXPECT_TRUE(notes_.notes.empty());
    // The war-scene flags of code 50 are set outside a battle too.
    Send(50, ByteString{10});
    EXPECT_EQ(role_.WarSceneFlags, (std::array<uint8_t, 2>{1, 1}));
}

// Op 7 of the kind-28 event marks a player in any battle: the flag moves from the previous
// marked player's visible character to the new one's; an unseen player is still the marked one.
TEST_F(ContestBattleTest, TheMarkedPlayerFlagMovesToTheNewlyMarkedCharacter) {
    auto men = std::make_unique<Tqo_ManManager>();
    ScopedGlobal<Tqo_ManManager*> menGlobal(ManManager(), men.get());
    men->AddMan(777);
    men->AddMan(778);
    Tqo_Man& a = *men->Find(777);
    Tqo_Man& b = *men->Find(778);
    ASSERT_TRUE(a.Extras && b.Extras);
    f_->FightKind = 4;  // not kind 28: op 7 acts all the same
    Contest(207, {{7, 1}, {777, 4}});
    EXPECT_EQ(MarkedPlayerId(), 777);
    EXPECT_EQ(a.Extras->Marked, 1);
    Contest(207, {{7, 1}, {778, 4}});
    EXPECT_EQ(a.Extras->Marked, 0);
    EXPECT_EQ(b.Extras->Marked, 1);
    Contest(207, {{7, 1}, {778, 4}});  // the same player again keeps the flag
    EXPECT_EQ(b.Extras->Marked, 1);
    Contest(207, {{7, 1}, {900, 4}});
    EXPECT_EQ(MarkedPlayerId(), 900);
    EXPECT_EQ(b.Extras->Marked, 0);
    MarkPlayer(0);
}

}  // namespace
}  // namespace qc::test
