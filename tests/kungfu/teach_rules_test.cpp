// The teaching rules between master and apprentice: the 85 % limit rounded halves to even,
// the typed level's refusal chain with and without a sect, the list's first fill and
// re-clamping, the additions' refusals, the 31-entry bound, confirm and revert; the
// apprentice's experience test; the learning conditions.
#include <gtest/gtest.h>

#include "kungfu/vy_kfmanager.h"
#include "kungfu/zil_wugontrain_rules.h"
#include "support/bytes.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Builds a list row. Without `saved` the Saved fields keep their defaults, which is how a row that
// was never confirmed looks to RevertTeachList.
TeachEntry TeachRow(uint16_t id, uint16_t level, const ByteString& name, uint8_t changed = 0, bool saved = false) {
    TeachEntry e;
    e.ArtId = id;
    e.Level = level;
    e.Name = name;
    e.Changed = changed;
    if (saved) {
        e.SavedArtId = id;
        e.SavedLevel = level;
        e.SavedName = name;
    }
    return e;
}

// Level 10 tells half-to-even from half-up, which would give 9, and level 30 rules out truncation,
// which would give 25.
TEST(TeachRules, TheEightyFivePercentLimitRoundsHalvesToEven) {
    struct Case {
        int32_t level, limit;
    };
    // 61 -> 51.85; 41 -> 34.85; 10 -> 8.5 (even 8); 30 -> 25.5 (even 26); 350 -> 297.5 (298).
    for (const Case c : {Case{61, 52}, Case{41, 35}, Case{10, 8}, Case{30, 26}, Case{350, 298}, Case{0, 0}, Case{1, 1}})
        EXPECT_EQ(TeachLimit85(c.level), c.limit) << c.level;
}

TEST(TeachRules, ATypedLevelIsRefusedByTheFirstRuleItBreaks) {
    Tqo_Role role;
    // Basic arts are found by skill index, here 8001 plus the index; learned arts are found by the
    // id stored in MartialArts, here 1203 at level 61.
    role.Skills[0].Level = 41;   // 基本刀法, 8001
    role.Skills[8].Level = 200;  // 基本毒术, 8009
    role.MartialArts[0] = {0, 61, 0, 1203};
    const TeachEntry art = TeachRow(1203, 0, "太极拳");
    const TeachEntry blade = TeachRow(8001, 0, "基本刀法");
    const TeachEntry poison = TeachRow(8009, 0, "基本毒术");
    const ByteString over = "要传授的武功等级大于此武功的等级 请重新输入";
    const auto tooHigh = [](int n) {
        return "设定此武功等级不能超过" + std::to_string(n) + "级" + "  无门派只能要传授武功等级的80% 请重新输入";
    };
    const ByteString below20 =
        ByteString("设定此武功等级至少要超过20级") + "  基本武功传授等级至少要传授此基本武功等级的一半 请重新输入";
    struct Case {
        const TeachEntry* entry;
        bool sect;
        int32_t v;
        ByteString note;
    };
    // For the blade at 41 the floor is half, 20, and the ceiling is 41 with a sect or 35 without.
    // A typed 141 also exceeds 41 but gets the 140 note, so the fixed cap is tested before the
    // master's level. The poison art at 200 isolates its own cap: 121 lies between its half, 100,
    // and 200.
    const Case cases[] = {
        {&art, false, 52, ""},          {&art, false, 53, tooHigh(52)},
        {&art, true, 61, ""},           {&art, true, 62, over},
        {&blade, true, 20, ""},         {&blade, true, 41, ""},
        {&blade, true, 42, over},       {&blade, true, 19, below20},
        {&blade, false, 35, ""},        {&blade, false, 36, tooHigh(35)},
        {&blade, false, 19, below20},   {&poison, true, 121, "此基本武功传授不能超过120级"},
        {&poison, true, 120, ""},       {&blade, true, 141, "此基本武功传授不能超过140级"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckTeachLevel(*c.entry, role, c.sect, c.v), c.note) << c.entry->ArtId << " " << c.sect << " " << c.v;
}

TEST(TeachRules, TheFirstFillTakesBasicArtsAboveTwoAtHalfTheirLevelAndReclampFollowsTheMaster) {
    Tqo_Role role;
    // Half is taken by integer division: 9 / 2 = 4.
    role.Skills[0].Level = 9;    // 8001 at 4
    role.Skills[2].Level = 2;    // left out
    // Skills 13 and 14 break the pattern of 8001 plus the index: their ids are swapped, so the
    // list shows 8015 before 8014.
    role.Skills[13].Level = 10;  // 拆招卸力: 8015
    role.Skills[14].Level = 7;   // 基本暗器: 8014
    TeachState s;
    FillDefaultTeachList(s, role);
    ASSERT_EQ(s.TeachCount, 3);
    EXPECT_TRUE(s.TeachDataLoaded);
    EXPECT_EQ(s.TeachList[1].Name, "拆招卸力");
    EXPECT_EQ(s.TeachList[1].ArtId, 8015);
    EXPECT_EQ(s.TeachList[2].ArtId, 8014);
    EXPECT_EQ(s.TeachList[0].Level, 4);
    // The default levels count as saved from the start, which gives a later revert something to
    // return to.
    EXPECT_EQ(s.TeachList[0].SavedLevel, 4);

    // The master's levels moved: a basic art is raised to half, a learned art lowered to
    // 85 % without a sect, an art he no longer has keeps its level.
    role.Skills[0].Level = 41;
    role.MartialArts[0] = {0, 61, 0, 1203};
    // These two rows are placed without raising TeachCount, so the re-clamping has to go by the
    // rows themselves and not stop at a count of 3.
    s.TeachList[3] = TeachRow(1203, 60, "太极拳");
    s.TeachList[4] = TeachRow(1301, 90, "某拳");
    // 7 is the master's full level in this art, above the limit of 6 he has without a sect, so the
    // row must come down.
    s.TeachList[2].Level = 7;
    ReclampTeachList(s, role, false);
    // The row stood at 4 and half of 41 is 20, so it is raised to the floor.
    EXPECT_EQ(s.TeachList[0].Level, 20);
    EXPECT_EQ(s.TeachList[2].Level, 6);  // R(5.95)
    EXPECT_EQ(s.TeachList[3].Level, 52);
    EXPECT_EQ(s.TeachList[4].Level, 90);
    // Re-clamping changes the working level and leaves the saved one alone.
    EXPECT_EQ(s.TeachList[0].SavedLevel, 4);
    // With a sect the limit is the full 61, but a learned art is only ever lowered, so 52 is not
    // raised again.
    ReclampTeachList(s, role, true);
    EXPECT_EQ(s.TeachList[3].Level, 52);
}

TEST(TeachRules, AdditionsAreRefusedInTheirOrderAndStopAtTheThirtyFirstEntry) {
    TVy_KFManager kf;
    auto art = [&kf](int32_t id, float power, uint8_t category) {
        KFAtrRecord r;
        r.ArtId = id;
        r.A = power;
        r.B = 1;
        r.Category = category;
        kf.Attributes.push_back(r);
    };
    // Each row isolates one rule: 1203 is too strong, 1204 has category 2, and 1002 matches 1301
    // in power and category, so its refusal comes from its id.
    art(1203, 51, 0);
    art(1204, 10, 2);
    art(1002, 10, 0);
    art(1301, 10, 0);
    Tqo_Role role;
    TeachState s;
    // A self-made art has its power here and not in the attributes; 32 is refused, and 31 is
    // accepted further down.
    s.SelfArtPowers[0] = {12345, 32};
    int32_t at = 0;
    struct Case {
        int32_t id;
        bool sect;
        ByteString note;
    };
    const Case cases[] = {
        {1203, true, "武功威力过大 无法传授"},
        {1204, true, "此武功无法传授"},
        {1002, true, "此武功无法传授"},
        {4128, true, "此武功无法传授"},
        {12345, false, "自创武功威力过大 无法传授"},
        {1301, false, "你尚无门派 只能传授基本武功和自创武功"},
    };
    for (const Case& c : cases) EXPECT_EQ(AddLearnedToTeachList(s, kf, c.sect, c.id, 70, "x", at), c.note) << c.id;
    EXPECT_EQ(AddLearnedToTeachList(s, kf, true, 1301, 70, "某拳", at), "");
    EXPECT_EQ(at, 0);
    // The level passed was 70, yet with a sect the row starts at 0. The self-made art added
    // without a sect below starts at its 85 % limit instead: 61 gives 52.
    EXPECT_EQ(s.TeachList[0].Level, 0);
    EXPECT_EQ(s.TeachList[0].Changed, 1);
    EXPECT_EQ(AddLearnedToTeachList(s, kf, true, 1301, 70, "某拳", at), "此武功已经列入传授栏");
    s.SelfArtPowers[0].Power = 31;
    EXPECT_EQ(AddLearnedToTeachList(s, kf, false, 12345, 61, "自创", at), "");
    EXPECT_EQ(s.TeachList[1].Level, 52);

    EXPECT_EQ(AddBasicToTeachList(s, role, 0, at), "此基本武功0级 无法传授");
    role.Skills[0].Level = 1;
    EXPECT_EQ(AddBasicToTeachList(s, role, 0, at), "");
    EXPECT_EQ(s.TeachList[2].ArtId, 8001);
    EXPECT_EQ(s.TeachList[2].Level, 0);
    EXPECT_EQ(s.TeachCount, 3);

    // Fills the remaining handled slots, 3 to 30, directly, so TeachCount stays at 3 and would
    // show a wrongly accepted addition.
    for (int i = 3; i < TeachState::kHandledEntries; ++i) s.TeachList[static_cast<std::size_t>(i)] = TeachRow(1000, 1, "n" + std::to_string(i));
    role.Skills[1].Level = 5;
    // A full list takes nothing more, without a note.
    EXPECT_EQ(AddBasicToTeachList(s, role, 1, at), "");
    // The empty note also means success, so the index of -1 is what tells a caller that nothing
    // was added.
    EXPECT_EQ(at, -1);
    EXPECT_EQ(s.TeachCount, 3);
    EXPECT_FALSE(s.TeachList[31].Occupied());
}

TEST(TeachRules, ConfirmSendsTheChangedPairsAndRevertTakesBackTheRest) {
    TeachState s;
    s.TeachList[0] = TeachRow(8001, 20, "基本刀法", 0, true);
    s.TeachList[1] = TeachRow(1301, 30, "某拳", 1);
    s.TeachCount = 2;
    // A changed row is sent as its id and then its level, 16 bits each; the unchanged 8001 is left
    // out.
    EXPECT_EQ(ConfirmTeachList(s), U16(1301) + U16(30));
    // Confirming clears the changed marks, so a repeat has nothing to send.
    EXPECT_EQ(ConfirmTeachList(s), "");
    s.TeachList[0].Level = 25;
    s.TeachList[0].Changed = 1;
    s.TeachList[2] = TeachRow(8002, 0, "基本枪法", 1);
    s.TeachCount = 3;
    // Row 1 keeps 30 because the confirm saved it, row 0 returns to its saved 20, and row 2 was
    // never saved, so it is removed and the count drops to 2.
    RevertTeachList(s);
    EXPECT_EQ(s.TeachList[0].Level, 20);
    EXPECT_EQ(s.TeachList[1].Level, 30);
    EXPECT_FALSE(s.TeachList[2].Occupied());
    EXPECT_EQ(s.TeachCount, 2);
}

TEST(TeachRules, AnApprenticeSeesWhatHisExperienceAllows) {
    struct Case {
        long double power;
        uint32_t experience;
        bool listed;
    };
    // The experience bounds are strict: 8000000 is not enough for power 31. Power 25.5 already
    // needs more than 4000000, so the fraction counts and is not cut to 25.
    const Case cases[] = {{33, 5000000, false}, {31, 8000001, true}, {31, 8000000, false}, {26, 4000001, true},
                          {26, 4000000, false}, {25.5L, 2000001, false}, {25.5L, 4000001, true}, {21, 2000001, true}, {21, 2000000, false}, {20, 0, true}};
    for (const Case c : cases) EXPECT_EQ(TeachExperienceAllows(c.power, c.experience), c.listed) << static_cast<double>(c.power) << " " << c.experience;

    TVy_KFManager kf;
    kf.Names = {{1203, "太极拳"}, {1301, "某拳"}};
    KFAtrRecord strong;
    strong.ArtId = 1301;
    strong.A = 33;
    strong.B = 1;
    kf.Attributes.push_back(strong);
    TeachState s;
    s.ReceivedTeachList[0] = TeachRow(1301, 50, "某拳");
    s.ReceivedTeachList[1] = TeachRow(8003, 40, "基本剑法");
    s.ReceivedTeachList[2] = TeachRow(1203, 40, "太极拳");
    // Slot 3 is empty and ends the list, so this row must not be reached.
    s.ReceivedTeachList[4] = TeachRow(1204, 40, "after the end");
    Tqo_Role role;
    role.Skills[2].Level = 7;
    role.Attr43 = 5000000;
    const std::vector<LearnableRow> rows = BuildLearnableRows(s, kf, role);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "基本剑法");
    // The row shows the apprentice's own level, 7, not the 40 on offer; an art he has not learned
    // shows 0.
    EXPECT_EQ(rows[0].Level, 7);
    EXPECT_EQ(rows[1].Name, "太极拳");
    EXPECT_EQ(rows[1].Level, 0);
}

TEST(TeachRules, LearningConditionsFollowTheMastersOwnValuesAndTheArtsPower) {
    Tqo_Role role;
    role.Skills[12].Level = 50;
    role.Attr61 = 100;
    EXPECT_EQ(CheckLearnCondition(role, 12, 50), "");
    EXPECT_EQ(CheckLearnCondition(role, 12, 51), "你设定闪躲跳跃的级数不能大于自己的级数");
    // A negative value passes this check.
    EXPECT_EQ(CheckLearnCondition(role, 23, -5), "");
    EXPECT_EQ(CheckLearnCondition(role, 25, 1), "你设定实战经验不能大于自己的实战经验");

    std::array<int64_t, 26> v{};
    v[25] = 7999999;
    v[2] = 80;
    const ByteString strong = "依据此武功的强度系数 实战经验条件设定需大于8000000,相对应的基本武功条件设定需大于80级";
    // The experience is one short of 8000000, so the strength note appears although the basic
    // art's 80 is enough. Unlike the apprentice's test, these bounds are inclusive.
    EXPECT_EQ(CheckConditionPowerRules(31, 1000, 2, v), strong);
    v[25] = 8000000;
    EXPECT_EQ(CheckConditionPowerRules(31, 1000, 2, v), "");
    EXPECT_EQ(CheckConditionPowerRules(31, 1000, -1, v), "");
    v[2] = 79;
    // At power 20 the experience no longer matters; art 1005 is refused for its basic art alone,
    // 79 against 80.
    EXPECT_EQ(CheckConditionPowerRules(20, 1005, 2, v), "必杀技 相对应基本武功条件设定需大于80级");

    TeachState s;
    s.LearnConditions[0].ArtId = 1000;
    s.LearnConditions[2].ArtId = 1203;
    EXPECT_EQ(FindConditionSlot(s, 1203), 2);  // its own slot before the free one
    // An art without a slot takes the first free one; once all are taken the result is -1.
    EXPECT_EQ(FindConditionSlot(s, 1301), 1);
    for (auto& slot : s.LearnConditions) slot.ArtId = 999;
    EXPECT_EQ(FindConditionSlot(s, 1301), -1);

    TVy_KFManager kf;
    KFAtrRecord none;
    none.ArtId = 1400;
    kf.Attributes.push_back(none);
    KFAtrRecord sword = none;
    sword.ArtId = 1401;
    sword.SkillKinds = {0, 3, 1};
    kf.Attributes.push_back(sword);
    EXPECT_EQ(ConditionKindEditor(kf, 1400), -1);
    // The leading 0 is skipped and kind 3 gives editor 2, one less; the later 1 does not count.
    // With no kind set the result is -1.
    EXPECT_EQ(ConditionKindEditor(kf, 1401), 2);
}

}  // namespace
}  // namespace qc::test
