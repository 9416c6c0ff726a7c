// The list kinds built from the own character: the worn weapon's attribute lines and the
// burst art list, the crystals struck and their second list, the guardian spirits by
// lodging, the life skills by tier; each choice's question and the bytes it sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "core/stage_weapon_records.h"
#include "features/growth/list_builder.h"
#include "kungfu/vy_kfmanager.h"
#include "support/item_table_scope.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// A weapon record of either kind: key, owner, the kind's name byte or item id, and the
// two attribute slots.
ByteString WeaponRecordBytes(StageWeaponRecords::Kind kind, uint16_t key, int32_t owner, uint16_t nameOrItem,
                             uint8_t aKind, uint8_t aValue, uint8_t bKind, uint8_t bValue) {
    ByteString r(static_cast<size_t>(StageWeaponRecords::Size(kind)), '\0');
    r[0] = static_cast<char>(key & 0xFF);
    r[1] = static_cast<char>(key >> 8);
    for (int i = 0; i < 4; ++i) r[static_cast<size_t>(2 + i)] = static_cast<char>((owner >> (8 * i)) & 0xFF);
    size_t at = 6;
    if (kind == StageWeaponRecords::kSpecial) {
        r[at++] = static_cast<char>(nameOrItem);
    } else {
        r[at++] = static_cast<char>(nameOrItem & 0xFF);
        r[at++] = static_cast<char>(nameOrItem >> 8);
    }
    ++at;  // flags
    r[at++] = static_cast<char>(aKind);
    r[at++] = static_cast<char>(aValue);
    r[at++] = static_cast<char>(bKind);
    r[at] = static_cast<char>(bValue);
    return r;
}

class ListOwnKindsTest : public WorldTest {
protected:
    ListOwnKindsTest() {
        context.questions.Set(&questions);
        role.EquipSlots[6] = TEquipSlot{15902, 77, 100, 0};
    }
    void Special(uint16_t key, int32_t owner, uint8_t nameIndex, uint8_t a, uint8_t av, uint8_t b, uint8_t bv) {
        const ByteString raw =
            WeaponRecordBytes(StageWeaponRecords::kSpecial, key, owner, nameIndex, a, av, b, bv);
        context.WeaponRecords().Merge(StageWeaponRecords::kSpecial, raw, kOwnId);
    }
    void Answer(bool ok) {
        ASSERT_FALSE(questions.answers.empty());
        questions.answers.back()(ok, 0);
    }
    void Put(int bag, int place, uint16_t id) {
        TRoleBag& b = role.Bag(bag);
        b.Places[static_cast<size_t>(place)].ItemId = static_cast<int16_t>(id);
        b.Length = std::max(b.Length, place + 1);
    }

    static constexpr int32_t kOwnId = 700;
    QuestionRecorder questions;
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
    TVy_KFManager kf;
    ScopedGlobal<TVy_KFManager*> kfScope{KFManager(), &kf};
    ItemTableScope items{29500};
};

TEST_F(ListOwnKindsTest, WeaponAttributesShowTheWornRecordsLevelsAndTheBurstLineOpensTheArtList) {
    // Records 1 and 2 belong to someone else's weapon; record 3 (another owner's place)
    // holds the worn weapon's key, and the attribute list still finds it.
    Special(5, kOwnId, 2, 3, 9, 0, 0);
    Special(77, 900, 2, 3, 2, 12, 4);
    BuildListPopup(6, "12");
    ASSERT_TRUE(form.ListShown());
    ASSERT_EQ(form.Lines.size(), 11u);
    EXPECT_EQ(form.Lines[2], ByteString(" 3.") + "召(战斗中才有效)" + "  +2");
    EXPECT_EQ(form.Lines[5], ByteString(" 6.") + "回(战斗与非战斗皆有效)" + "  +4");
    EXPECT_EQ(form.Lines[10], ByteString("11.") + "反(战斗中才有效)");
    EXPECT_EQ(form.ListStyle, 1);
    EXPECT_EQ(form.PurposeValue, 12);

    form.ChooseLine(3);
    EXPECT_EQ(questions.texts.back(), ByteString("确定选择「召」？"));
    Answer(false);
    EXPECT_TRUE(capture.Normal().empty());
    Answer(true);
    EXPECT_EQ(capture.Normal(), (std::vector<ByteString>{ByteString("\x31\x36\x03\x0C\x00", 5)}));

    // The burst line opens the art list; it looks at records 1 and 2 only, so the worn
    // weapon's record in place 3 lists nothing.
    kf.Names = {{2301, "破天刀"}};
    KFAtrRecord a;
    a.ArtId = 2301;
    a.SkillKinds = {1, 0, 0};
    kf.Attributes.push_back(a);
    role.MartialArts[0].ArtId = 2301;
    capture.Clear();
    form.ChooseLine(5);
    EXPECT_EQ(questions.texts.back(), ByteString("确定选择「爆」？"));  // asked as every line is
    EXPECT_FALSE(form.ListShown());
    Answer(true);
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("请设定『爆』搭配的武功"));
    EXPECT_TRUE(form.Lines.empty());
    EXPECT_TRUE(capture.Normal().empty());  // the burst point goes with the art
}

// Nine burst points on the worn weapon's own record warn before the art list, also when
// the record is the second of the own two; Cancel at the warning opens nothing.
TEST_F(ListOwnKindsTest, TheTenthBurstPointIsWarnedAboutAfterTheQuestion) {
    Special(5, kOwnId, 2, 11, 9, 0, 0);  // another weapon's record comes first
    Special(77, kOwnId, 2, 3, 1, 11, 9);
    BuildListPopup(6, "12");
    form.ChooseLine(5);
    EXPECT_EQ(questions.texts.back(), ByteString("确定选择「爆」？"));
    Answer(true);
    EXPECT_EQ(questions.texts.back(), ByteString("投第10点后将无法更换「爆」属性武功！"));
    EXPECT_FALSE(form.ListShown());
    Answer(false);
    EXPECT_FALSE(form.ListShown());
    form.ClosePopup();
    BuildListPopup(6, "12");
    form.ChooseLine(5);
    Answer(true);
    Answer(true);
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("请设定『爆』搭配的武功"));
    EXPECT_EQ(form.PurposeValue, 12);
    EXPECT_EQ(questions.texts.size(), 4u);
    EXPECT_TRUE(capture.Normal().empty());
}

// The current values are the own character's event words 1-7.
TEST_F(ListOwnKindsTest, TheZhenwuListShowsEachValueAgainstItsMaximum) {
    role.EventWords[3] = 35;
    BuildListPopup(45, "");
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("真武系统"));
    EXPECT_EQ(form.Header, ByteString("真武效果            现有值/最大值"));
    ASSERT_EQ(form.Lines.size(), 7u);
    EXPECT_EQ(form.Lines[2], ByteString("    掷象爆击篇") + ByteString(10, ' ') + "35/650");
    EXPECT_EQ(form.Lines[6], ByteString("    傲天属性诀") + ByteString(10, ' ') + "0/250");
    EXPECT_TRUE(form.OnHover);
    EXPECT_FALSE(form.OnChoose);
    form.OnHover(7);  // past the seven: nothing, no fault
}

TEST_F(ListOwnKindsTest, TheBurstArtListMatchesTheWeaponKindAndSendsBothRequests) {
    kf.Names = {{2301, "破天刀"}, {2302, "掌法"}, {2708, "特技"}};
    for (auto [art, kind] : {std::pair{2301, 1}, std::pair{2302, 3}, std::pair{2708, 9}}) {
        KFAtrRecord a;
        a.ArtId = art;
        a.SkillKinds = {static_cast<uint8_t>(kind), 0, 0};
        kf.Attributes.push_back(a);
    }
    role.MartialArts[0].ArtId = 2302;
    role.MartialArts[1].ArtId = 2301;
    role.MartialArts[2].ArtId = 2708;
    role.MartialArts[3].ArtId = 12000;  // above 9999: never listed
    Special(77, kOwnId, 2, 11, 3, 0, 0);  // kind byte 2: weapon kind 1
    BuildListPopup(7, "40");
    ASSERT_EQ(form.Lines, (std::vector<ByteString>{"1.破天刀"}));
    EXPECT_EQ(form.Header, ByteString("  投第10点后将无法更换属性武功！"));
    form.ChooseLine(1);
    EXPECT_EQ(questions.texts.back(), ByteString("确定选择「破天刀」？"));
    Answer(true);
    EXPECT_EQ(capture.Normal(), (std::vector<ByteString>{ByteString("\x31\x36\x0B\x28\x00", 5),
                                                          ByteString("\x31\x38\xFD\x08\x28\x00", 6)}));

    // Kind byte 1 is weapon kind 12, where art 2708 is listed whatever its own kind.
    context.WeaponRecords() = StageWeaponRecords{};
    Special(77, kOwnId, 1, 11, 3, 0, 0);
    BuildListPopup(7, "40");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"1.特技"}));
}

TEST_F(ListOwnKindsTest, CrystalsCountOncePerIdAndTheSecondListSplitsTheCombinedNumber) {
    items.Add(44080, 34, "紫晶");
    items.Add(44076, 34, "红晶");
    Put(4, 0, 44080);
    Put(4, 1, 44076);
    Put(4, 2, 44080);
    BuildListPopup(28, "12");
    ASSERT_EQ(form.Lines.size(), 2u);
    EXPECT_EQ(form.Lines[0], ByteString("紫晶") + ByteString(14, ' ') + "   X2");
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{44080, 44076}));

    form.ChooseLine(1);
    EXPECT_EQ(questions.texts.back(), ByteString("确定选择「紫晶」？"));
    Answer(true);
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.PurposeValue, 4408012);
    ASSERT_EQ(form.Lines.size(), 11u);
    form.ChooseLine(1);  // 44076
    Answer(true);
    EXPECT_EQ(capture.Normal(), (std::vector<ByteString>{ByteString("\x31\x7E\x30\xAC\x2C\xAC", 6)}));
    EXPECT_TRUE(form.ValueList1.empty());

    // Kind 27 strikes at once.
    capture.Clear();
    BuildListPopup(27, "3");
    form.ChooseLine(2);
    Answer(true);
    EXPECT_EQ(capture.Normal(), (std::vector<ByteString>{ByteString("\x31\x7D\x2C\xAC", 4)}));
    EXPECT_THROW(BuildListPopup(27, "x"), GameError);
}

TEST_F(ListOwnKindsTest, GuardianSpiritsAreListedByTheirLodgingAndSendTheirEntry) {
    auto& spirits = context.WeaponRecords().Foster;
    spirits[0] = TFosterRecord{3, 0.5};
    spirits[1] = TFosterRecord{6, 0};
    BuildListPopup(34, "");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{ByteString("土地公") + ByteString(14, ' ')}));
    BuildListPopup(35, "");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{ByteString("哪  咤") + ByteString(14, ' ')}));
    form.ChooseLine(1);
    EXPECT_EQ(questions.texts.back(), ByteString("确定选择「哪  咤」？"));
    Answer(true);
    BuildListPopup(36, "");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{ByteString("土地公") + ByteString(14, ' ')}));
    form.ChooseLine(1);
    Answer(true);
    EXPECT_EQ(capture.Normal(),
              (std::vector<ByteString>{ByteString("\x31\x94\x02\x01", 4), ByteString("\x31\x95\x02", 3)}));
}

TEST_F(ListOwnKindsTest, LifeSkillsAreListedByTierAndTheItemDecidesTheTierSent) {
    role.TrainedSkills[1].Level = 30;
    role.AdvancedSkills[0] = TAdvancedSkill{7, 2, 12, 0};   // rank 7 shows as 日
    role.AdvancedSkills[1] = TAdvancedSkill{2, 10, 5, 0};   // fishing has no rank shown
    BuildListPopup(37, "28299");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"工匠 等级:30"}));
    BuildListPopup(38, "28300");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"(日)工匠 等级:12", "    捕鱼 等级:5"}));
    form.ChooseLine(2);
    EXPECT_EQ(questions.texts.back(), ByteString("确定选择「捕鱼」？"));
    Answer(true);
    role.ThirdSkills[10].Level = 3;
    BuildListPopup(39, "28301");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"厨师 等级:3"}));
    BuildListPopup(40, "28302");
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"一阶  工匠 等级:30", "二阶  (日)工匠 等级:12",
                                                   "二阶  (月)捕鱼 等级:5", "三阶  厨师 等级:3"}));
    form.ChooseLine(3);
    Answer(true);
    // The request spends the list's values: the next choice is made on the list opened anew.
    EXPECT_TRUE(form.ValueList1.empty());
    BuildListPopup(40, "28302");
    form.ChooseLine(1);
    Answer(true);
    EXPECT_EQ(capture.Normal(), (std::vector<ByteString>{ByteString("\x31\xA2\x0A\x02\x02\x8C\x6E", 7),
                                                          ByteString("\x31\xA2\x0A\x02\x02\x8E\x6E", 7),
                                                          ByteString("\x31\xA2\x01\x01\x00\x8E\x6E", 7)}));
}

}  // namespace
}  // namespace qc::test
