// The control bar's event and battle counters as tables: for each event kind and each
// battle kind and id the texts with their font, style, colour and place; the countdowns
// and the timed text that clear themselves when they run out; the verse characters; the
// ghost event's maps.
#include "windows/qo_controlform_counters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qc::test {
namespace {

// Compares the lists of texts that two functions build for the control bar, one for the event
// counter and one for the battle counters. Both take a counter record and plain arguments; the
// battle function also asks a source object for rankings, scores and verse characters, which is
// replaced here by one with fixed numbers. The battle function writes to the record as well:
// countdowns and texts that have run out are reset during the call. A test that calls it twice
// with the same record therefore depends on the order of its calls.
constexpr uint16_t kCtYellow = 0xFFE0, kCtOrange = 0xFC00, kCtRed = 0xF800, kCtCyan = 0x07FF;

// The three helpers fix font and style: font 2 for large texts, font 0 for small and bold ones,
// style 1 for bold. Only the large one takes a width; the others use 400.
CounterText CtLarge(const char* text, uint16_t colour, int32_t x, int32_t y, int32_t width = 400) {
    return {text, 2, 0, colour, x, y, width};
}
CounterText CtSmall(const char* text, uint16_t colour, int32_t x, int32_t y) { return {text, 0, 0, colour, x, y, 400}; }
CounterText CtBold(const char* text, uint16_t colour, int32_t x, int32_t y) { return {text, 0, 1, colour, x, y, 400}; }

// Fixed values for every source, so that each text shows where its number came from.
class FixedSource final : public BarCounterSource {
public:
    int32_t OwnKillValue() override { return 77; }
    // Place 0 belongs to the player: in the second list its 31 becomes the own value shown on top.
    // The other places mix full entries with empty names and a zero value, and only a name with a
    // value gives a line.
    std::array<RankEntry, 6> KillRanking(int32_t list) override {
        if (list == 1) return {{{"", 0}, {"Ann", 9}, {"Bo", 0}, {"Cy", 4}, {"", 0}, {"", 0}}};
        return {{{"", 31}, {"Di", 8}, {"", 0}, {"", 0}, {"", 0}, {"Ed", 2}}};
    }
    // Made to cover the gaps: 99 has a value but no name to show, 26 has a name but the value 0.
    // Only the first and the last entry appear, and they keep their places 1 and 5.
    std::array<SectEntry, 5> SectRanking() override { return {{{25, 3}, {99, 5}, {26, 0}, {0, 0}, {101, 1}}}; }
    int32_t ModeKillCount() override { return 5; }
    int32_t EscortedCount() override { return 6; }
    int32_t EscortKilledCount() override { return 2; }
    std::array<int32_t, 3> CampScores() override { return {10, 20, 30}; }
    int32_t CollectionCount() override { return 12; }
    // The middle rank is marked unused, so its line stays and says that the place is vacant.
    std::array<TopEntry, 3> TopThree() override { return {{{true, "Ann", 40}, {false, "", 0}, {true, "Bo", 3}}}; }
    int32_t TopThreeOwnValue() override { return 8; }
    ByteString VerseCharacter(int32_t index) override { return "v" + std::to_string(index); }
};

TEST(ControlBarCounters, EventCounterByKindRunningFlagAndLogMode) {
    struct Case {
        const char* what;
        uint8_t kind, running, logMode;
        bool immortal;
        std::vector<CounterText> texts;
    };
    const std::vector<Case> cases{
        {"bandits, log shown", 1, 1, 0, false, {CtLarge("剩余盗贼：7", kCtOrange, 570, 500, 200)}},
        {"monsters, log hidden", 2, 1, 1, false, {CtLarge("剩余妖物：7", kCtOrange, 570, 540, 200)}},
        {"golden pig, log mode 2", 3, 1, 2, false, {CtLarge("剩余黄金猪：7", kCtOrange, 570, 540, 200)}},
        {"stopped event", 3, 0, 0, false, {}},
        {"ghosts stay after the event stops", 4, 0, 0, false, {CtLarge("剩余鬼怪：7", kCtOrange, 570, 540, 200)}},
        {"ghosts with the immortals' channel", 4, 1, 0, true,
         {CtLarge("剩余鬼怪：7", kCtOrange, 570, 540, 200), CtLarge("33", kCtOrange, 570, 560, 200)}},
        {"no kind", 0, 1, 0, false, {}},
        {"unknown kind", 5, 1, 0, false, {}},
    };
    for (const Case& c : cases) {
        EventCounters counters;
        counters.EventKind = c.kind;
        counters.EventRunning = c.running;
        counters.EventRemaining = 7;
        EXPECT_EQ(EventCounterTexts(counters, c.logMode, c.immortal, 33), c.texts) << c.what;
    }
}

TEST(ControlBarCounters, BattleCountersByKindAndId) {
    struct Case {
        const char* what;
        int32_t kind, id;
        std::vector<CounterText> texts;
    };
    // Ranking lines keep the row of their place: place 1 is at 200 + 14 = 214 and place 3 at 200 +
    // 3 * 14 = 242, so a skipped entry leaves a gap. Skill lines close up instead: Fist follows
    // Sword directly, 16 lower, although a hidden skill lies between them.
    const std::vector<Case> cases{
        {"kills, ranking entries with values", 5, 9606,
         {CtBold("人斩值:77", kCtYellow, 700, 14), CtBold("1. Ann: 9", kCtYellow, 600, 214), CtBold("3. Cy: 4", kCtYellow, 600, 242)}},
        {"kind 5 outside its battles", 5, 9614, {}},
        {"NPCs killed", 14, 211200, {CtLarge("累积击杀的NPC数量:12", kCtOrange, 460, 14)}},
        {"score and its target", 14, 211400, {CtLarge("累积分数:300 ≥900", kCtOrange, 460, 14)}},
        {"kill count", 14, 251301, {CtSmall("击杀数量:5", kCtRed, 580, 14)}},
        {"escort", 14, 1713400,
         {CtLarge("成功护送:6位村民逃离", kCtOrange, 260, 14), CtSmall("「被杀死村民数量」:2", kCtRed, 580, 14)}},
        {"collection", 14, 1736404, {CtBold("歼敌数:12", kCtYellow, 700, 14)}},
        {"torches", 14, 1736603, {CtBold("目前捡取火把:12/30", kCtYellow, 634, 14)}},
        {"another battle of kind 14", 14, 211201, {}},
        {"camps", 23, 0,
         {CtBold("千峰问道:10", kCtYellow, 120, 14), CtBold("日月神教:20", kCtOrange, 350, 14), CtBold("五毒教:30", kCtCyan, 580, 14)}},
        {"camps of kind 31", 31, 5,
         {CtBold("千峰问道:10", kCtYellow, 120, 14), CtBold("日月神教:20", kCtOrange, 350, 14), CtBold("五毒教:30", kCtCyan, 580, 14)}},
        {"second ranking and the sects with a name and a value", 25, 0,
         {CtBold("人斩值:31", kCtYellow, 700, 14), CtBold("1. Di: 8", kCtYellow, 650, 214), CtBold("5. Ed: 2", kCtYellow, 650, 270),
          CtBold("1. 古墓派: 3", kCtYellow, 650, 364), CtBold("5. 江湖武学: 1", kCtYellow, 650, 420)}},
        {"skill lines with a positive active value", 26, 0,
         {CtBold("Sword", kCtYellow, 10, 6), CtBold("等级:4", kCtYellow, 156, 6), CtBold("熟练度:250", kCtYellow, 246, 6),
          CtBold("Fist", kCtYellow, 10, 22), CtBold("等级:1", kCtYellow, 156, 22), CtBold("熟练度:0", kCtYellow, 246, 22)}},
        {"top three, an unused rank", 28, 1739000,
         {CtBold("第1名:Ann(40)", kCtYellow, 10, 5), CtBold("第2名:从缺", kCtYellow, 10, 21), CtBold("第3名:Bo(3)", kCtYellow, 10, 37),
          CtBold("自 己:8", kCtYellow, 10, 53)}},
        {"kind 28 outside its battles", 28, 1739601, {}},
        {"Christmas trees under the bird toggle", 29, 0, {CtLarge("剩余圣诞树:12", kCtOrange, 596, 250)}},
        {"other kinds", 7, 211200, {}},
    };
    FixedSource source;
    for (const Case& c : cases) {
        EventCounters counters;
        counters.KilledNpcCount = 12;
        counters.Score = 300;
        counters.ScoreGrade = 2;
        counters.VerseDone = 1;
        // The four values are active, level, practice and name. The first only has to be above 0,
        // so 5 counts like 1, while 0 hides the line whatever else it holds.
        counters.SkillLines[0] = {1, 4, 250, "Sword"};
        counters.SkillLines[1] = {0, 9, 9, "Hidden"};
        counters.SkillLines[2] = {5, 1, 0, "Fist"};
        EXPECT_EQ(BattleCounterTexts(counters, c.kind, c.id, 500000, source, -300), c.texts) << c.what;
    }
}

TEST(ControlBarCounters, CountdownsAndTheTimedTextClearThemselves) {
    FixedSource source;
    const uint32_t now = 500000;
    // Battle 211400: the verse countdown shows while at most 12 seconds have passed.
    for (const auto& [since, shown] : std::vector<std::pair<uint32_t, bool>>{{0, true}, {12999, true}, {13000, false}}) {
        EventCounters c;
        c.VerseTick = now - since;
        // The score line comes first and is there in all three rows, so the countdown is the
        // second text. It shows whole seconds: 12999 ms gives "12", 13000 ms would be 13 and is no
        // longer shown.
        const auto texts = BattleCounterTexts(c, 14, 211400, now, source, 0);
        ASSERT_EQ(texts.size(), shown ? 2u : 1u) << since;
        if (shown) {
            EXPECT_EQ(texts[1], CtLarge(since < 1000 ? "0" : "12", kCtRed, 430, 240, 200));
        }
    }
    // Battle 1713300: the timed text until its seconds are over, then emptied.
    EventCounters c;
    c.TimedText = "Go";
    c.TimedTextSeconds = 5;
    // One millisecond before the end of the 5 seconds; at exactly 5000 ms the text is gone, and
    // the same call empties the three fields.
    c.TimedTextStart = now - 4999;
    EXPECT_EQ(BattleCounterTexts(c, 14, 1713300, now, source, 0), std::vector<CounterText>{CtLarge("Go", kCtOrange, 255, 14)});
    c.TimedTextStart = now - 5000;
    EXPECT_TRUE(BattleCounterTexts(c, 14, 1713300, now, source, 0).empty());
    EXPECT_TRUE(c.TimedText.empty());
    EXPECT_EQ(c.TimedTextSeconds, 0);
    EXPECT_EQ(c.TimedTextStart, 0u);
    // Its countdown: shown while running; past 10 seconds it clears itself and block 4.
    c.CountdownMode = 2;
    c.CountdownTick = now - 10999;
    // Two blocks are filled so that the check can tell them apart: running out clears the one
    // under index 3 and leaves the one under index 1.
    c.SlotBlocks[3][4] = {1, 2, 3};
    c.SlotBlocks[1][4] = {4, 5, 6};
    EXPECT_EQ(BattleCounterTexts(c, 14, 1713300, now, source, 0),
              std::vector<CounterText>{CtLarge("10", kCtRed, 430, 240, 200)});
    EXPECT_EQ(c.CountdownMode, 2);
    c.CountdownTick = now - 11000;
    // The call that finds the time over still returns its number: 11000 ms gives "11" once, then
    // the fields are reset. Only the next call returns nothing, as the last check of this test
    // shows.
    EXPECT_EQ(BattleCounterTexts(c, 14, 1713300, now, source, 0),
              std::vector<CounterText>{CtLarge("11", kCtRed, 430, 240, 200)});
    EXPECT_EQ(c.CountdownMode, 0);
    EXPECT_EQ(c.CountdownTick, 0u);
    EXPECT_EQ(c.SlotBlocks[3][4], (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(c.SlotBlocks[1][4], (std::array<uint8_t, 3>{4, 5, 6}));
    EXPECT_TRUE(BattleCounterTexts(c, 14, 1713300, now, source, 0).empty());
}

TEST(ControlBarCounters, VerseCharactersOfShownSlotsWithBothValues) {
    FixedSource source;
    EventCounters c;
    c.VerseDone = 1;
    c.VerseShown = 1;
    c.VerseIndex = 2;
    // A slot needs its first two values above 0 and the third set to be drawn, which leaves slots
    // 1 and 3. With verse index 2 they ask for characters 7 + 1 = 8 and 7 + 3 = 10. A slot is 40
    // wide, so slot 3 stands 80 to the right of slot 1, at 280.
    c.SlotBlocks[1][0] = {1, 1, 1};  // slot 1
    c.SlotBlocks[1][2] = {3, 9, 1};  // slot 3
    c.SlotBlocks[1][3] = {3, 0, 1};  // a value 0
    c.SlotBlocks[1][4] = {3, 9, 0};  // not shown
    const auto texts = BattleCounterTexts(c, 14, 211400, 500000, source, 0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], CtLarge("v8", kCtOrange, 200, 160));
    EXPECT_EQ(texts[2], CtLarge("v10", kCtOrange, 280, 160));
    // Without a verse only the score line is left, although the slots are still filled.
    c.VerseIndex = 0;
    EXPECT_EQ(BattleCounterTexts(c, 14, 211400, 500000, source, 0).size(), 1u);
}

// The maps are tried at their edges: 3301 and 3305 are inside, 3300 and 3306 outside, and 3307
// belongs to the event on its own. Another event kind is not on these maps, even with a map number
// that fits.
TEST(ControlBarCounters, GhostEventMaps) {
    EventCounters c;
    c.EventKind = 4;
    for (const auto& [map, in] : std::vector<std::pair<int32_t, bool>>{
             {3300, false}, {3301, true}, {3305, true}, {3306, false}, {3307, true}, {3308, false}})
        EXPECT_EQ(IsInEventMaps(c, map), in) << map;
    c.EventKind = 3;
    EXPECT_FALSE(IsInEventMaps(c, 3301));
}

}  // namespace
}  // namespace qc::test
