// The escape command of the local fighter by fight kind and cell: the banner war (kind 13
// off map 9601) asks the server from its two escape cells (155/27) and says "此处非逃离点"
// everywhere else, exit cells included; elsewhere an exit cell sends 249. Every escape
// ends the turn. An escort robber carrying the robbed goods may not escape at all. The
// light-body art's level lets the fighter leave from any cell, and picks a jump's arc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_play_fixture.h"
#include "battle/rules/fight_command.h"
#include "support/item_table_scope.h"

namespace qc::test {
namespace {

class EscapeCommandTest : public BattlePlayFixture {};

TEST_F(EscapeCommandTest, TheEscapeAsksNotesOrSendsByKindAndCell) {
    struct Case {
        const char* what;
        uint8_t kind;
        int32_t map;
        int row, column;
        bool exitCell;
        std::vector<int> sent;  // code and first payload byte of what went out
        ByteString note;
    };
    const std::vector<Case> cases = {
        {"kind 13 on its first escape cell", 13, 9602, 27, 32, false, {155, 27}, ""},
        {"kind 13 on its second escape cell", 13, 9604, 26, 20, false, {155, 27}, ""},
        {"kind 13 elsewhere, on an exit cell", 13, 9602, 27, 31, true, {}, "此处非逃离点"},
        {"kind 13 on map 9601 takes the exit cells", 13, 9601, 27, 31, true, {249}, ""},
        {"an exit cell of an arena", 4, 7, 5, 6, true, {249}, ""},
        {"no exit cell", 4, 7, 5, 6, false, {}, "此处非逃离点"},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = NewFight(c.kind, c.map);
        f.GridSize = 60;
        Human& own = f.S1(0);
        // The local fighter is the own avatar (as the character service names it).
        own.Present = own.Arrived = 1;
        own.FighterId = kOwnId;
        own.CharId = context_.OwnCharacter().OwnId();
        own.CellY = static_cast<uint8_t>(c.row), own.CellX = static_cast<uint8_t>(c.column);
        own.Gauge = 43;
        own.Condition = 10;
        f.Flags(c.column, c.row).ExitCell = c.exitCell ? 1 : 0;
        f.Command.CommandState = 10;
        notes_.notes.clear();
        RunFightCommand(f, true);
        const std::vector<ByteString> sent = sent_.Drain();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty()) << c.what;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.what;
            for (size_t i = 0; i < c.sent.size(); ++i)
                EXPECT_EQ(static_cast<uint8_t>(sent[0].at(i)), c.sent[i]) << c.what << " byte " << i;
        }
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note}) << c.what;
        EXPECT_EQ(own.Gauge, 0) << c.what << ": the turn ends";
        EXPECT_EQ(own.Condition, 0) << c.what;
    }
}

// Off an exit cell the own level in the light-body art (the art of the eighth skill
// place) lets the fighter leave once it reaches 20; an art not learned counts level 0.
TEST_F(EscapeCommandTest, TheLightBodyArtsLevelLetsTheFighterLeaveFromAnyCell) {
    role_.MartialArts[0].ArtId = 1305;
    role_.MartialArts[0].Level = 20;
    role_.MartialArts[1].ArtId = 1306;
    role_.MartialArts[1].Level = 19;
    role_.MartialArtCount = 2;
    const struct {
        uint16_t art;
        bool leaves;
    } cases[] = {{1305, true}, {1306, false}, {1307, false}, {0, false}};
    for (const auto& c : cases) {
        role_.EquippedArts[7] = c.art;
        TJq_Fight& f = NewFight(4, 7);
        f.GridSize = 60;
        Human& own = f.S1(0);
        own.Present = own.Arrived = 1;
        own.FighterId = kOwnId;
        own.CellY = 5, own.CellX = 6;
        own.Gauge = 43;
        f.Command.CommandState = 10;
        notes_.notes.clear();
        RunFightCommand(f, true);
        const std::vector<ByteString> sent = sent_.Drain();
        if (c.leaves) {
            ASSERT_EQ(sent.size(), 1u) << c.art;
            EXPECT_EQ(static_cast<uint8_t>(sent[0].at(0)), 249);
            EXPECT_TRUE(notes_.notes.empty());
        } else {
            EXPECT_TRUE(sent.empty()) << c.art;
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{"此处非逃离点"}) << c.art;
        }
        EXPECT_EQ(own.Gauge, 0) << c.art << ": the turn ends";
    }
    role_.EquippedArts[7] = 0;
    role_.MartialArtCount = 0;
}

// A move after the light-skill command jumps: in the second arc with the art 1005 in the
// light-body place, in the first with any other; a plain move does not jump.
TEST_F(EscapeCommandTest, TheLightSkillArtPicksTheJumpArcOfAMove) {
    const struct {
        uint8_t pending;
        uint16_t art;
        uint8_t kind;
    } cases[] = {{18, 1005, 2}, {18, 1305, 1}, {18, 0, 1}, {0, 1005, 0}};
    for (const auto& c : cases) {
        role_.EquippedArts[7] = c.art;
        TJq_Fight& f = NewFight(4, 7);
        f.GridSize = 60;
        Human& own = f.S1(0);
        own.Present = own.Arrived = 1;
        own.FighterId = kOwnId;
        own.CellY = 5, own.CellX = 6;
        f.Command.PendingCommand = c.pending;
        OrderLocalMove(f, 5, 8);
        EXPECT_EQ(own.JumpKind, c.kind) << int{c.pending} << " " << c.art;
        sent_.Drain();
    }
    role_.EquippedArts[7] = 0;
}

TEST_F(EscapeCommandTest, AnEscortRobberWithTheGoodsIsRefused) {
    ItemTableScope items{29400};
    items.Add(51323, 40);
    for (const bool carried : {true, false}) {
        TJq_Fight& f = NewFight(4, 7);
        f.GridSize = 60;
        f.EscortRobbery = 1;
        role_.ClearBags();
        if (carried) {
            ASSERT_TRUE(role_.AppendItem(51323, 0, 1));
        }
        Human& own = f.S1(0);
        own.Present = own.Arrived = 1;
        own.FighterId = kOwnId;
        own.CellY = 5, own.CellX = 6;
        own.Gauge = 43;
        f.Flags(6, 5).ExitCell = 1;
        f.Command.CommandState = 10;
        notes_.notes.clear();
        RunFightCommand(f, true);
        const std::vector<ByteString> sent = sent_.Drain();
        if (carried) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你太逊了吧,有没有搞错呀,劫镖者还想逃亡,休想!"});
            EXPECT_EQ(own.Gauge, 43) << "the turn goes on";
        } else {
            ASSERT_EQ(sent.size(), 1u) << "without the goods the exit cell lets go";
            EXPECT_EQ(static_cast<uint8_t>(sent[0].at(0)), 249);
        }
    }
}

}  // namespace
}  // namespace qc::test
