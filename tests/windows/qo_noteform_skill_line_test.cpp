// The message log's skill progress line: the third-tier slot of a work code (against a
// reference computed apart from the code), the entries of the three cases as a table
// (tables bounded, the gain indicator's 10,000 ms, the percentage in 64 bits), and the
// two reminders of a minute.
#include "windows/qo_noteform_skill_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/stopwatch.h"
#include "platform/clock.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

TEST(NoteSkillLine, SlotOfCodeMatchesTheReference) {
    // Codes 63180-63513, one hex digit per code, written by a separate script.
    const std::string reference =
        "00555555555566666666667777777777888888888822222222223333333333444444444400000000009999999999111111"
        "1111aaaaaaaaaa55555555556666666666777777777788888888882222222222333333333344444444440000000000999999"
        "99991111111111aaaaaaaaaa555555555566666666667777777777888888888822222222223333333333444444444400000000"
        "0099999999991111111111aaaaaaaaaa00";
    ASSERT_EQ(reference.size(), 63514u - 63180u);
    for (uint32_t code = 63180; code < 63514; ++code)
        EXPECT_EQ(SkillSlotOfCode(static_cast<uint16_t>(code)), std::stoi(reference.substr(code - 63180, 1), nullptr, 16))
            << code;
    EXPECT_EQ(SkillSlotOfCode(0), 0);
    EXPECT_EQ(SkillSlotOfCode(65535), 0);
}

TEST(NoteSkillLine, EntriesOfTheThreeCases) {
    Tqo_Role role;
    for (int i = 0; i < 11; ++i) {
        role.TrainedSkills[static_cast<size_t>(i)] = {static_cast<uint8_t>(i + 1), 100 + i};
        role.ThirdSkills[static_cast<size_t>(i)] = {static_cast<uint8_t>(20 + i), 300 + i};
    }
    for (int i = 0; i < 16; ++i) role.AdvancedSkills[static_cast<size_t>(i)] = {0, 0, static_cast<uint16_t>(i), 1600 * (i + 1)};
    role.AdvancedSkills[15] = {0, 0, 0, 2000000000};  // x 100 passes 32 bits
    role.WorkLevel = 7;
    role.WorkExperience = 777;
    struct Case {
        const char* what;
        uint8_t kind;
        AdvancedSkillReading advanced;
        bool hasRecord;
        uint32_t now;
        std::vector<SkillLineEntry> expected;
        bool expired;
    };
    const AdvancedSkillReading none{};
    const auto Gain = [](uint8_t slot, uint32_t tick) {
        AdvancedSkillReading r;
        r.gainSlot = slot;
        r.gainTick = tick;
        return r;
    };
    // Advanced work running (progress 9) of a slot, kind, code and basic table index.
    const auto Work = [](uint8_t slot, uint8_t kind, uint16_t code, uint8_t index) {
        AdvancedSkillReading r;
        r.workProgress = 9;
        r.workSlot = slot;
        r.workKind = kind;
        r.workCode = code;
        r.workTableIndex = index;
        return r;
    };
    // Advanced entry i: level i, experience 1,600 (i + 1): 160,000 (i + 1) / ((i + 4)^2 x 10).
    const std::vector<Case> cases{
        {"nothing in work", 0, none, true, 0, {}, false},
        {"basic 1", 1, none, false, 0, {{"  1", "100"}}, false},
        {"basic 11", 11, none, false, 0, {{" 11", "110"}}, false},
        {"basic past the table", 12, none, false, 0, {}, false},
        {"advanced 100", 100, none, false, 0, {{"  0", "1000%"}}, false},
        {"advanced 101", 101, none, false, 0, {{"  1", "1280%"}}, false},
        {"advanced 115, 64-bit percentage", 115, none, false, 0, {{"  0", "1250000000%"}}, false},
        {"advanced past the table", 116, none, false, 0, {}, false},
        {"200 is advanced entry 0", 200, none, false, 0, {{"  0", "1000%"}}, false},
        {"third 201", 201, none, false, 0, {{" 20", "300"}}, false},
        {"third 211", 211, none, false, 0, {{" 30", "310"}}, false},
        {"third past the table", 212, none, false, 0, {}, false},
        {"indicator within 10 s, over the work kind", 1, Gain(2, 5000), true, 15000,
         {{"  1", "100"}, {"  1", "1280%"}}, false},
        {"indicator after 10 s", 0, Gain(2, 5000), true, 15001, {}, true},
        {"work kind 0", 0, Work(3, 0, 0, 0), true, 0, {{"  2", "1333%"}}, false},
        {"work kind 1", 0, Work(0, 1, 0, 0), true, 0, {{"  7", "777"}}, false},
        {"work kind 2 with a code", 0, Work(0, 2, 63230, 0), true, 0, {{" 22", "302"}}, false},
        {"work kind 2 without a code", 0, Work(0, 2, 0, 10), true, 0, {{" 11", "110"}}, false},
        {"work kind 0 with slot 0", 0, Work(0, 0, 0, 0), true, 0, {}, false},
        {"no work progress", 0, none, true, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role.WorkSkillKind = c.kind;
        AdvancedSkillReading advanced = c.advanced;
        bool expired = false;
        EXPECT_EQ(SkillLineEntries(role, c.hasRecord ? &advanced : nullptr, c.now, expired), c.expected);
        EXPECT_EQ(expired, c.expired);
        if (c.expired) {
            EXPECT_EQ(advanced.gainSlot, 0);
        }
    }
}

TEST(NoteSkillLine, BothRemindersEachMinutePointSpendingFirst) {
    platform::ManualClock clock;
    platform::ScopedClock scope(clock);
    TvyTime timer;
    EXPECT_TRUE(DueReminders(false, 0, timer).empty());
    clock.AdvanceMs(59999);
    // The minute starts at the first frame with a state on.
    EXPECT_TRUE(DueReminders(true, 3, timer).empty());
    clock.AdvanceMs(59999);
    EXPECT_TRUE(DueReminders(true, 3, timer).empty());
    clock.AdvanceMs(1);
    EXPECT_EQ(DueReminders(true, 3, timer),
              (std::vector<ByteString>{"你现在是快速消点状态下.....", "你现在是熟练度加倍加成状态下....."}));
    // The next minute starts with the next frame.
    clock.AdvanceMs(20);
    EXPECT_TRUE(DueReminders(false, 4, timer).empty());
    clock.AdvanceMs(60000);
    EXPECT_EQ(DueReminders(false, 4, timer), std::vector<ByteString>{"你现在是熟练度加倍加成状态下....."});
    clock.AdvanceMs(20);
    EXPECT_TRUE(DueReminders(true, 0, timer).empty());
    clock.AdvanceMs(60000);
    EXPECT_EQ(DueReminders(true, 0, timer), std::vector<ByteString>{"你现在是快速消点状态下....."});
}

}  // namespace
}  // namespace qc::test
