// The command table and the gates every command passes: the table checked against the
// rules its picture keys follow, the tab sizes and the ids; each gate as rows of
// (id, state) -> outcome; the channel stepping and the game-table command's end codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "windows/command_chat.h"
#include "windows/command_daily.h"
#include "windows/command_gates.h"
#include "windows/command_table.h"

namespace qc {
namespace {

TEST(CommandTable, KeysFollowTheirPrefixRulesAndIdsTheirTabs) {
    // The keys built from a prefix and a number.
    auto key = [](const char* prefix, int n) {
        // The buffer is ample for the keys built here: a five-character prefix, up to two digits
        // and the closing null.
        char text[16];
        std::snprintf(text, sizeof text, "%s%d", prefix, n);
        return std::string(text);
    };
    // %d does not pad, so the zeros live in the prefix. "btn00" fits only while the number has one
    // digit, as it does here: slots 0 to 5 give btn003 to btn008.
    for (int slot = 0; slot <= 5; ++slot) EXPECT_EQ(CommandRowOf(1, slot)->Picture, key("btn00", slot + 3)) << slot;
    // Two-digit numbers need the shorter prefix: slots 0 to 24 give btn040 to btn064. Slot 25 of
    // this tab falls outside the run and is checked by name in the next test.
    for (int slot = 0; slot <= 24; ++slot) EXPECT_EQ(CommandRowOf(4, slot)->Picture, key("btn0", slot + 40)) << slot;
    for (int slot = 0; slot <= 19; ++slot) {
        // Tab 5 has three runs with different offsets: slots 0 to 4 give 68 to 72, slots 6 to 10
        // give 73 to 77, and slots 12 to 19 give 81 to 88. Slots 5 and 11 follow no run, so they
        // get -1 and are skipped.
        const int add = slot <= 4 ? 68 : (slot >= 6 && slot <= 10 ? 67 : (slot >= 12 ? 69 : -1));
        if (add < 0) continue;
        EXPECT_EQ(CommandRowOf(5, slot)->Picture, key("btn0", slot + add)) << slot;
    }
    // Every row's id is its tab's base plus its slot, tabs in order, 136 in all.
    const int bases[] = {1000, 2000, 3000, 4000, 5000, 8000};
    // Rows per tab, in step with the bases above: 13 + 31 + 12 + 26 + 29 + 25 = 136. A command
    // added to a tab changes its number here. The sixth tab starts at 8000, so an id's first digit
    // is not always its tab number.
    const int sizes[] = {13, 31, 12, 26, 29, 25};
    // Runs on across all tabs without a reset, so the flat table must hold the tabs back to back
    // in this order.
    std::size_t at = 0;
    for (int tab = 1; tab <= 6; ++tab) {
        EXPECT_EQ(CommandTabBase(tab), bases[tab - 1]);
        for (int slot = 0; slot < sizes[tab - 1]; ++slot, ++at) {
            // Fatal on purpose, because the next line would index past the end of a table that is
            // too short.
            ASSERT_LT(at, CommandRows().size());
            EXPECT_EQ(CommandRows()[at].Id, bases[tab - 1] + slot);
            // Compares addresses: the lookup must hand out the table's own row, not a copy of it.
            EXPECT_EQ(CommandRowOf(tab, slot), &CommandRows()[at]);
        }
        // The first slot past the tab must give null and not run on into the next tab's rows,
        // which follow directly in the table.
        EXPECT_EQ(CommandRowOf(tab, sizes[tab - 1]), nullptr);
        EXPECT_EQ(CommandRowOf(tab, -1), nullptr);
    }
    // Catches surplus rows at the end, which the loops above would never reach.
    EXPECT_EQ(at, CommandRows().size());
    // Tabs count from 1 to 6, so the numbers on either side have no rows.
    EXPECT_EQ(CommandRowOf(0, 0), nullptr);
    EXPECT_EQ(CommandRowOf(7, 0), nullptr);
}

TEST(CommandTable, NamedRowsAndSharedPictures) {
    struct Row {
        int tab, slot;
        const char* name;
        const char* picture;
    } rows[] = {
        {1, 12, "天外飞仙", "btn010"},     {2, 0, "PK战斗", "btn015"},       {2, 21, "娱乐场", "btn169"},
        {2, 30, "缴房屋税", "btn162"},     {3, 10, "解玄冰生死符", "btn156"}, {4, 0, "生气", "btn040"},
        {4, 25, "恭喜", "btn164"},         {5, 20, "查询组织所有名单", "btnN153"}, {5, 28, "设定收购金额", "ptbm"},
        {6, 14, "商城交易", "kbtn001"},    {6, 20, "简/繁转换", "move457"},   {6, 24, "丹药时效显示", "btn167"},
    };
    for (const Row& r : rows) {
        const CommandRow* row = CommandRowOf(r.tab, r.slot);
        // Fatal, since the row is dereferenced right below.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->Name, r.name);
        EXPECT_STREQ(row->Picture, r.picture);
    }
    // The pictures used by more than one command are exactly the six the table shares.
    std::multiset<std::string> keys;
    // A multiset keeps one entry for each row, so a key's count is the number of commands that
    // show it.
    for (const CommandRow& row : CommandRows()) keys.insert(row.Picture);
    // The loop below meets a shared key once per copy; the set reduces these to one entry.
    std::set<std::string> shared;
    for (const std::string& k : keys)
        if (keys.count(k) > 1) shared.insert(k);
    EXPECT_EQ(shared, (std::set<std::string>{"btn121", "btn122", "btn145", "btn155", "btn156", "btn167"}));
}

// Tab 1 has 13 rows, so 1012 is its last id and counts only with the flag, while 1013 stays
// unknown even with it. 6000 is refused because the sixth tab's ids begin with 8, and 18000 shows
// that a fifth digit must not be mistaken for a known tab.
TEST(CommandTable, IdsSplitByTheirFirstDigitAndTabOneCountsItsLastOnlyWhenImmortal) {
    struct Case {
        int id;
        bool immortal;
        bool known;
    } cases[] = {
        {1011, false, true}, {1012, false, false}, {1012, true, true}, {1013, true, false}, {2030, false, true},
        {2031, false, false}, {3011, false, true}, {4025, false, true}, {5028, false, true}, {5029, false, false},
        {6000, false, false}, {8024, false, true}, {8025, false, false}, {999, false, false}, {-1, false, false},
        {18000, false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsCommandId(c.id, c.immortal), c.known) << c.id;
}

// Stands in for the action rate. Despite its name it can refuse: a test sets allow to false, and
// asked tells whether the gates consulted it at all.
class AlwaysRate final : public CommandRate {
public:
    bool Allow() override {
        // Counted before the answer, so refused requests count too.
        ++asked;
        return allow;
    }
    bool allow = true;
    int asked = 0;
};

// One row of the gate table: the command and state going in, and the run flag and note that must
// come out.
struct GateCase {
    const char* what;
    int id;
    CommandGateState state;
    bool run;
    const char* note;  // null: silent
};

// Builds a state that differs from the default only in what the setter changes, so a row's result
// can be put down to that one condition. It takes a plain function pointer, so the lambdas passed
// in cannot capture anything.
CommandGateState With(void (*set)(CommandGateState&)) {
    CommandGateState s;
    set(s);
    return s;
}

TEST(CommandGates, EachGateAsRows) {
    // Many rows come in pairs that fix the edge of a gate. A coma of 71 stops 4024 but a coma of
    // 70 does not, and 4025 passes even at 71. On vehicle 203 the commands 5000 and 2017 run while
    // 5001 is refused. Across servers 2008 is refused by default but runs on map 15049.
    const GateCase cases[] = {
        {"plain", 2008, {}, true, nullptr},
        {"quiz window", 1000, With([](CommandGateState& s) { s.quizWindow = true; }), false, "「智力大挑战活动尚未结束」"},
        {"quiz mark", 1000, With([](CommandGateState& s) { s.quizMark = 1; }), false, "「智力大挑战活动尚未结束」"},
        {"famous fight", 1000, With([](CommandGateState& s) { s.famousFight = true; }), false, nullptr},
        {"beyond the tab", 2031, {}, false, nullptr},
        {"immortal off", 1012, {}, false, nullptr},
        {"special scene", 1000, With([](CommandGateState& s) { s.sceneNumber = 15904; }), false, "特殊场景不能使用此指令"},
        {"quiet scene", 1000, With([](CommandGateState& s) { s.sceneNumber = 17050; }), false, nullptr},
        {"jump", 1000, With([](CommandGateState& s) { s.lightFootJump = true; }), false, "轻功跳跃中,不得使用此指令"},
        {"modal 1010", 1010, With([](CommandGateState& s) { s.modal = true; }), true, nullptr},
        {"modal 1000", 1000, With([](CommandGateState& s) { s.modal = true; }), false, nullptr},
        {"lobby chat", 1007, With([](CommandGateState& s) { s.casinoLobby = true; }), true, nullptr},
        {"lobby 1008", 1008, With([](CommandGateState& s) { s.casinoLobby = true; }), false, nullptr},
        {"practice 2021", 2021, With([](CommandGateState& s) { s.practiceWindow = true; }), true, nullptr},
        {"practice 1000", 1000, With([](CommandGateState& s) { s.practiceWindow = true; }), false, nullptr},
        {"demonstration", 1010, With([](CommandGateState& s) { s.sceneMode = 10; }), false, nullptr},
        {"mini-game chat", 1003, With([](CommandGateState& s) { s.sceneMode = 3; }), true, nullptr},
        {"mini-game 2008", 2008, With([](CommandGateState& s) { s.sceneMode = 3; }), false, nullptr},
        {"coma 4025", 4025, With([](CommandGateState& s) { s.coma = 71; }), true, nullptr},
        {"coma 4024", 4024, With([](CommandGateState& s) { s.coma = 71; }), false, "昏迷中......"},
        {"coma at 70", 4024, With([](CommandGateState& s) { s.coma = 70; }), true, nullptr},
        {"ferry 3001", 3001, With([](CommandGateState& s) { s.vehicle = 512; }), false, "在渡轮上，不得执行本指令"},
        {"ferry 600s", 2000, With([](CommandGateState& s) { s.vehicle = 699; }), false, "在渡轮上，不得执行本指令"},
        {"cart 5000", 5000, With([](CommandGateState& s) { s.vehicle = 203; }), true, nullptr},
        {"cart 5001", 5001, With([](CommandGateState& s) { s.vehicle = 203; }), false, "在马车上，不得执行本指令"},
        {"cart 2017", 2017, With([](CommandGateState& s) { s.vehicle = 203; }), true, nullptr},
        {"prison fight", 2000, With([](CommandGateState& s) { s.ownMap = 98; }), false, "被关在监狱内的玩家，不可使用战斗指令"},
        {"prison catch", 2014, With([](CommandGateState& s) { s.ownMap = 98; }), false, "被关在监狱内的玩家，不可使用抓拿公敌指令"},
        {"prison auction", 8002, With([](CommandGateState& s) { s.ownMap = 5202; }), false, "被关在监狱内的玩家，不可使用拍卖指令"},
        {"prison trade", 8004, With([](CommandGateState& s) { s.ownMap = 3207; }), false, "被关在监狱内的玩家，不可使用安全交易指令"},
        {"prison other", 2008, With([](CommandGateState& s) { s.ownMap = 98; }), true, nullptr},
        {"merchant 2017", 2017, With([](CommandGateState& s) { s.merchant = true; }), true, nullptr},
        {"merchant 2019", 2019, With([](CommandGateState& s) { s.merchant = true; }), false, "商人,不能使用此指令"},
        {"merchant 1005", 1005, With([](CommandGateState& s) { s.merchant = true; }), false, "商人,不能使用此指令"},
        {"cross 1005", 1005, With([](CommandGateState& s) { s.crossServer = true; }), true, nullptr},
        {"cross 1003", 1003, With([](CommandGateState& s) { s.crossServer = true; }), false, nullptr},
        {"cross party", 2008, With([](CommandGateState& s) { s.crossServer = true; }), false, nullptr},
        {"cross party hall", 2008, With([](CommandGateState& s) { s.crossServer = true, s.ownMap = 15049; }), true, nullptr},
        {"cross 5000", 5000, With([](CommandGateState& s) { s.crossServer = true; }), false, nullptr},
    };
    for (const GateCase& c : cases) {
        // A fresh rate that allows everything, so no row is decided by the rate or by an earlier
        // row.
        AlwaysRate rate;
        const GateOutcome out = CheckCommandGates(c.id, c.state, rate);
        EXPECT_EQ(out.run, c.run) << c.what;
        // A silent refusal and a successful run both leave the note null; only the run flag tells
        // them apart. Where a text is expected, a null note is replaced by "(silent)" so that the
        // failure message reads clearly.
        if (c.note == nullptr) EXPECT_EQ(out.note, nullptr) << c.what;
        else EXPECT_STREQ(out.note != nullptr ? out.note : "(silent)", c.note) << c.what;
    }
}

TEST(CommandGates, BattleLetsTheChatHelpChallengeAndShareCommandsThrough) {
    CommandGateState battle;
    // Mode 2 is the scene mode that refuses with the battle text. Modes 3 and 10 in the rows above
    // refuse without a note.
    battle.sceneMode = 2;
    // The run 1000 to 1007 passes whole, but 1008, 1009 and 1011 around 1010 do not, so the rule
    // cannot be written as one range.
    for (int id : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1010, 2002, 2003, 3002}) {
        AlwaysRate rate;
        EXPECT_TRUE(CheckCommandGates(id, battle, rate).run) << id;
    }
    for (int id : {1008, 1009, 1011, 2000, 2008, 3000, 4000, 8000}) {
        AlwaysRate rate;
        const GateOutcome out = CheckCommandGates(id, battle, rate);
        EXPECT_FALSE(out.run) << id;
        EXPECT_STREQ(out.note, "战斗中，不得执行本指令") << id;
    }
}

TEST(CommandGates, PrisonMapAllowsSixCommands) {
    CommandGateState prison;
    // This map is stricter than maps such as 98 in the rows above, where 2008 still runs and only
    // certain commands are refused.
    prison.ownMap = 1802;
    std::set<int> passed;
    // Walks the whole table, so a newly added command that passes on this map fails the test until
    // it is put in the expected set.
    for (const CommandRow& row : CommandRows()) {
        AlwaysRate rate;
        const GateOutcome out = CheckCommandGates(row.Id, prison, rate);
        if (out.run) {
            // 1012 is excused from having a note: without the immortal flag it is already turned
            // away silently, as the "immortal off" row shows.
            passed.insert(row.Id);
        } else if (row.Id != 1012) {
            EXPECT_NE(out.note, nullptr) << row.Id;
        }
    }
    EXPECT_EQ(passed, (std::set<int>{1008, 2021, 2030, 5003, 8007, 8008}));
}

TEST(CommandGates, TheActionRateIsAskedOnlyAfterTheSilentGatesAndRefusesSilently) {
    CommandGateState s;
    s.sceneMode = 10;
    AlwaysRate rate;
    // Only the counter matters here. Mode 10 refuses the command silently, and that must happen
    // before the rate is asked, so a blocked command does not use up an action.
    CheckCommandGates(1000, s, rate);
    EXPECT_EQ(rate.asked, 0);
    s.sceneMode = 2;  // the battle text comes after the rate
    rate.allow = false;
    const GateOutcome out = CheckCommandGates(2000, s, rate);
    // The same rate object served both calls and stood at 0, so this 1 comes from the second call
    // alone.
    EXPECT_EQ(rate.asked, 1);
    EXPECT_FALSE(out.run);
    // With an allowing rate, 2000 would get the battle text in mode 2. The null note proves that
    // the rate's refusal came first.
    EXPECT_EQ(out.note, nullptr);
}

TEST(CommandGates, MerchantFigures) {
    // Both spans, 11 to 18 and 138 to 145, include their ends; the next line tries the neighbours
    // just outside, and zero.
    for (int f : {11, 18, 138, 145}) EXPECT_TRUE(IsMerchantFigure(f)) << f;
    for (int f : {10, 19, 137, 146, 0}) EXPECT_FALSE(IsMerchantFigure(f)) << f;
}

TEST(CommandFamilies, RunnersByIdAndFamilyNamesOfTheRest) {
    CommandFamilies families;
    // Both ends of a range belong to it, so 1012 has a runner below and 1013 has none.
    families.Register(1000, 1012, [](ClientContext&, int32_t) {});
    EXPECT_NE(families.RunnerOf(1012), nullptr);
    EXPECT_EQ(families.RunnerOf(2000), nullptr);
    EXPECT_EQ(families.RunnerOf(1013), nullptr);
    // An id can be claimed only once: a single id inside an existing range is enough to make the
    // registration throw.
    EXPECT_THROW(families.Register(1005, 1005, [](ClientContext&, int32_t) {}), std::logic_error);
    // Registering a range runs past the ids of no command.
    families.Register(5000, 5099, [](ClientContext&, int32_t) {});
    // 5028 is the last command of its tab, so the range that runs on to 5099 still serves it.
    EXPECT_NE(families.RunnerOf(5028), nullptr);
    // Family names need no registration. In the 2000s they do not follow ranges: 2008 is a party
    // command between fight commands, and 2015 is daily life between 2014, fight, and 2016, party.
    struct Name {
        int id;
        const char* family;
    } names[] = {{2000, "fight"}, {2013, "fight"}, {2014, "fight"}, {2008, "party"}, {2016, "party"},
                 {2015, "daily life"}, {2030, "daily life"}, {3007, "inner power"}, {4025, "emotes"},
                 {5028, "organisation"}, {8019, "system"}};
    for (const Name& n : names) EXPECT_STREQ(CommandFamilies::FamilyName(n.id), n.family) << n.id;
}

TEST(ChatCommands, ChannelSteppingTakesTheNextCycledChannel) {
    struct Case {
        int current;
        // One flag per channel, indexed by channel number; a set flag puts the channel into the
        // cycle.
        std::array<uint8_t, 8> flags;
        int next;
    } cases[] = {
        {2, {0, 0, 0, 0, 0, 0, 0, 0}, 2},  // no flag: unchanged
        {2, {1, 0, 0, 0, 0, 0, 0, 0}, 0},  // wraps after 7
        {2, {0, 0, 1, 0, 0, 0, 0, 0}, 2},  // only itself
        {2, {1, 0, 1, 0, 0, 1, 0, 0}, 5},
        {7, {0, 1, 0, 0, 0, 0, 0, 1}, 1},
    };
    // The search starts behind the current channel and comes to the current one last. From 2 with
    // flags on 0, 2 and 5 it passes 3 and 4 and stops at 5; from 7 with flags on 1 and 7 it wraps,
    // passes 0 and stops at 1.
    for (const Case& c : cases) EXPECT_EQ(NextCycledChannel(c.current, c.flags), c.next) << c.current;
}

TEST(DailyCommands, GameTableEndCodes) {
    // The order of the checks matters. In the second row the leading flag gives 1 although the 22
    // behind it would give 2 by itself. With 88 the last field decides: 2 gives code 3, while 1
    // gives 0, the same as no pending work.
    struct Case {
        PendingCursorWork work;
        int code;
    } cases[] = {
        {{}, 0},
        {{true, 22, true, true, 2}, 1},
        {{false, 22, false, false, 0}, 2},
        {{false, 47, false, false, 0}, 3},
        {{false, 0, true, false, 0}, 3},
        {{false, 0, false, true, 0}, 3},
        {{false, 88, false, false, 2}, 3},
        {{false, 88, false, false, 1}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GameTableEndCode(c.work), c.code) << c.work.cursor;
    // The reserved ids run from 71 to 400 with both ends included.
    EXPECT_FALSE(IsReservedCharacterId(70));
    EXPECT_TRUE(IsReservedCharacterId(71));
    EXPECT_TRUE(IsReservedCharacterId(400));
    EXPECT_FALSE(IsReservedCharacterId(401));
}

}  // namespace
}  // namespace qc
