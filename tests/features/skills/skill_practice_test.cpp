// Skill practice: which books and manuals fit which levels, what each practice sends, and
// the repeats on their periods until a check fails.
#include <gtest/gtest.h>

#include <tuple>

#include "base/game_tick.h"
#include "skills_fixture.h"
#include "support/bytes.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"

namespace qc {
namespace {

using test::B;
using test::SkFixture;

TEST(SkillPracticeRules, PracticeBooksNameTheirSkillAndLevel) {
    // The ids run in blocks by category. Category 7 has 21 ids, three series of levels 4-10: 58685
    // ends series 1 and 58686 opens series 2. Category 6 has 30, three series of levels 1-10, so
    // 58840 = 58811 + 29 is series 3, level 10. Series 0 goes with categories that have a single
    // run. The two unknown ids lie directly outside the whole range.
    const struct {
        uint16_t id;
        bool known;
        uint8_t category, series, level;
    } cases[] = {
        {58679, true, 7, 1, 4},  {58685, true, 7, 1, 10}, {58686, true, 7, 2, 4},  {58699, true, 7, 3, 10},
        {58700, true, 8, 1, 4},  {58783, true, 4, 3, 10}, {58784, true, 11, 0, 1}, {58793, true, 11, 0, 10},
        {58794, true, 5, 0, 4},  {58800, true, 5, 0, 10}, {58801, true, 10, 0, 1}, {58811, true, 6, 1, 1},
        {58840, true, 6, 3, 10}, {58841, true, 1, 1, 1},  {58900, true, 9, 3, 10}, {58678, false, 0, 0, 0},
        {58901, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        uint8_t category = 0, series = 0, level = 0;
        ASSERT_EQ(Tzil_HighLevelSkill::PracticeBookOf(c.id, category, series, level), c.known) << c.id;
        if (!c.known) continue;
        EXPECT_EQ(category, c.category) << c.id;
        EXPECT_EQ(series, c.series) << c.id;
        EXPECT_EQ(level, c.level) << c.id;
    }
}

TEST(SkillPracticeRules, TrainingBooksNameTheirSkillAndTier) {
    // (id, basic skill, tier): three series of eleven groups of ten, tier 10 on the tenth.
    const struct {
        uint16_t id;
        uint8_t skill, tier;
    } cases[] = {{63182, 5, 1}, {63190, 5, 9}, {63191, 5, 10}, {63192, 6, 1},
                 {63292, 5, 1}, {63401, 10, 10}, {63402, 5, 1}, {63511, 10, 10}};
    for (const auto& c : cases) {
        // The book's series is not reported: 63182 and 63292 both give skill 5, tier 1. The skill
        // is not the group number either: 63401 is 109 past 63292, so it is in group 10 with tier
        // 10, and that group's skill is 10, while group 0 has skill 5.
        uint8_t skill = 0, tier = 0;
        ASSERT_TRUE(Tzil_HighLevelSkill::TrainingBookOf(c.id, skill, tier)) << c.id;
        EXPECT_EQ(skill, c.skill) << c.id;
        EXPECT_EQ(tier, c.tier) << c.id;
    }
    uint8_t skill = 0, tier = 0;
    EXPECT_FALSE(Tzil_HighLevelSkill::TrainingBookOf(63181, skill, tier));
    EXPECT_FALSE(Tzil_HighLevelSkill::TrainingBookOf(63512, skill, tier));
    // Tier 10 fits 90-99 only; tier 1 fits 0-9.
    const std::tuple<int, int, bool> tiers[] = {{10, 90, true}, {10, 99, true}, {10, 100, false}, {10, 89, false},
                                                {1, 0, true},   {1, 9, true},   {1, 10, false},   {5, 45, true}};
    // Tier t covers the ten levels from 10 * (t - 1), so tier 5 takes 40-49 and 45 fits.
    for (const auto& [t, level, fits] : tiers)
        EXPECT_EQ(Tzil_HighLevelSkill::TrainingTierFits(static_cast<uint8_t>(t), level), fits) << t << " " << level;
}

class SkillPracticeTest : public SkFixture {
protected:
    SkillPracticeTest() {
        role.AdvancedSkills[0] = TAdvancedSkill{6, 1, 25, 0};  // mining, series 1
    }
    // Sent messages and notes pile up over the cases of a loop, so without this a refused case
    // would still see the previous request.
    void Clear() {
        capture.comm.NormalQueue.clear();
        log.notes.clear();
    }
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    // The base fixture has already set the global to null, so this is a fresh object. The base
    // destructor deletes it, so the reference must not be used after that.
    Tzil_HighLevelSkill& p = EnsureHighLevelSkill();
};

// A level-3 mining book (58813) fits levels 21-30; energy 40 is enough, 39 not.
TEST_F(SkillPracticeTest, APracticeBookChecksTheSlotsLevelAndTheEnergy) {
    // Book level n fits skill levels 10 * (n - 1) + 1 to 10 * n, one higher than the band of a
    // training tier with the same number. 58813 is 58811 + 2, hence level 3 and 21-30.
    const struct {
        uint16_t level, energy;
        const char* note;
    } cases[] = {{21, 40, nullptr}, {30, 100, nullptr}, {20, 100, "修练书的等级不符"},
                 {31, 100, "修练书的等级不符"}, {25, 39, "精不足 无法修炼"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Clear();
        role.AdvancedSkills[0].Level = c.level;
        role.Jing = c.energy;
        role.Attr52 = 80;  // food, which the practice leaves alone
        // A nonzero start value tells the outcomes apart: an accepted practice leaves it standing,
        // a refused one sets it to 0.
        p.PracticeValue = 100000;
        p.PracticeWithBook(58813);
        if (c.note == nullptr) {
            EXPECT_EQ(Sent(), (std::vector<ByteString>{B({160, 6, 1, 6})}));
            EXPECT_EQ(p.PracticeSlot, 1);
            EXPECT_EQ(cursor.CursorNumber, 88);
            EXPECT_EQ(role.WorkState, 2);
            EXPECT_EQ(role.Attr52, 80);
            EXPECT_EQ(p.PracticeValue, 100000u);
        } else {
            EXPECT_TRUE(Sent().empty());
            EXPECT_TRUE(log.Has(c.note));
            EXPECT_EQ(p.PracticeValue, 0u);
        }
    }
    Clear();
    p.PracticeValue = 100000;
    // 58851 is ten past 58841, so it names category 1, series 2, level 1, while the fixture filled
    // in category 6, series 1.
    p.PracticeWithBook(58851);  // woodcutting series 2: no such skill
    EXPECT_TRUE(log.Has("你尚无此进阶技能"));
    EXPECT_EQ(p.PracticeValue, 0u);
}

TEST_F(SkillPracticeTest, TrainingManualsCheckTheBasicLevelBandAndTheTotal) {
    const struct {
        uint16_t id;
        uint8_t basic;
        int extra;  // added to another basic skill, for the total
        const char* note;
    } cases[] = {{58901, 30, 0, nullptr},          {58901, 70, 0, nullptr},        {58901, 29, 0, "修练技能等级不符"},
                 {58901, 71, 0, "修练技能等级不符"}, {58912, 71, 0, nullptr},        {58922, 100, 0, nullptr},
                 {58912, 70, 0, "修练技能等级不符"}, {58901, 50, 350, "已超过技能修练等级"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << int(c.basic));
        Clear();
        // The check also adds up all basic skills, so levels left from the previous case would
        // count towards the total.
        role.TrainedSkills = {};
        const size_t index = c.id >= 58912 ? c.id - 58912u : c.id - 58901u;
        role.TrainedSkills[index].Level = c.basic;
        // A level is one byte, so an extra of 350 is split over two neighbours as 255 + 95. With
        // the skill's own 50 the total is 400, which is refused although 50 lies within the 30-70
        // band.
        role.TrainedSkills[(index + 1) % 11].Level = static_cast<uint8_t>(c.extra > 255 ? 255 : c.extra);
        if (c.extra > 255) role.TrainedSkills[(index + 2) % 11].Level = static_cast<uint8_t>(c.extra - 255);
        p.PracticeValue = 100000;
        p.PracticeWithManual(c.id);
        if (c.note == nullptr) {
            EXPECT_EQ(Sent(), (std::vector<ByteString>{B({158, 49, static_cast<uint8_t>(index),
                                                          static_cast<uint8_t>(c.id >= 58912 ? 1 : 0)})}));
            EXPECT_EQ(p.PracticeMode, 2);
        } else {
            EXPECT_TRUE(Sent().empty());
            EXPECT_TRUE(log.Has(c.note));
            EXPECT_EQ(p.PracticeValue, 0u);
        }
    }
}

// The repeats: a training book every 20, 15 or 5 seconds by its series (only the id's
// low byte), a manual every 8 seconds; a failed check stops the practice and the cursor.
TEST_F(SkillPracticeTest, RepeatsGoOutOnTheirPeriodsUntilACheckFails) {
    const struct {
        uint16_t book;
        uint32_t period;
    } books[] = {{63182, 20000}, {63292, 15000}, {63402, 5000}};
    for (const auto& b : books) {
        SCOPED_TRACE(b.book);
        Clear();
        role.ThirdSkills[5].Level = 3;  // mining, tier 1
        SetTickNow(100000);
        // PracticeValue holds the tick the next period is measured from; 0 means that no practice
        // is running.
        p.PracticeValue = TickNow();
        p.PracticeWithManual(b.book);
        // The start request carries the whole id, low byte first: 63182 is 0xF6CE, so CE F6
        // follows. The repeat below carries just CE.
        EXPECT_EQ(Sent(), (std::vector<ByteString>{B({158, 89}) + ByteString{char(b.book & 0xFF), char(b.book >> 8)}}));
        Clear();
        // The period must be exceeded, not just reached: at 120000 the first book stays silent, at
        // 120001 it sends.
        SetTickNow(100000 + b.period);
        p.Tick();
        EXPECT_TRUE(Sent().empty());
        SetTickNow(100001 + b.period);
        p.Tick();
        EXPECT_EQ(Sent(), (std::vector<ByteString>{B({158, 88, static_cast<uint8_t>(b.book & 0xFF)})}));
        // The next period counts from the tick of this send, not from the moment it fell due, so
        // late ticks push later repeats back.
        EXPECT_EQ(p.PracticeValue, 100001 + b.period);
    }
    // The skill outgrew the book: the next repeat stops the practice, then the cursor.
    Clear();
    // Tier 1 ends at level 9. The last loop pass left PracticeValue at 105001 with a period of 5
    // seconds, so the repeat is long due at 200000 and the check runs.
    role.ThirdSkills[5].Level = 10;
    SetTickNow(200000);
    p.Tick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(p.PracticeValue, 0u);
    EXPECT_EQ(p.TrainingBookId, 0);
    p.Tick();
    EXPECT_EQ(cursor.CursorNumber, 0);
    EXPECT_EQ(role.WorkState, 0);

    // A manual repeats its option every 8 seconds.
    role.TrainedSkills[3].Level = 40;
    SetTickNow(300000);
    p.PracticeValue = TickNow();
    // 58904 - 58901 = 3 picks TrainedSkills[3], whose level 40 lies within the first set's 30-70.
    p.PracticeWithManual(58904);
    Clear();
    SetTickNow(308001);
    p.Tick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({158, 48, 3})}));
}

TEST_F(SkillPracticeTest, PlainPracticeRepeatsWhileTheEnergyLasts) {
    SetTickNow(100000);
    p.PracticeValue = TickNow();
    p.PracticePlain();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({160, 28})}));
    EXPECT_EQ(p.PracticeMode, 1);
    Clear();
    SetTickNow(108001);
    p.Tick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({160, 28})}));
    EXPECT_EQ(p.PracticeValue, 108001u);
    // Too tired at the next repeat: it stops and stays stopped.
    Clear();
    // One below the 40 a practice needs. The check is made again at the repeat, due since 108001 +
    // 8000 has passed at 116002.
    role.Jing = 39;
    SetTickNow(116002);
    p.Tick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(log.Has("精不足 无法修炼"));
    EXPECT_EQ(p.PracticeValue, 0u);
}

}  // namespace
}  // namespace qc
