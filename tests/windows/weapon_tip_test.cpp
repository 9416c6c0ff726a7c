// The tooltip's use-condition lines and the lines of attribute and special weapons from
// the stage controller's weapon records; the record store itself (both layouts, owners,
// the value update by offset); the foster end time of the guardian items.
#include <gtest/gtest.h>

#include "base/byte_io.h"
#include "base/errors.h"
#include "engine/util/locale_flag.h"
#include "inventory_fixture.h"
#include "kungfu/vy_kfmanager.h"
#include "windows/qo_iteminfoform.h"
#include "windows/weapon_record_texts.h"

namespace qc::test {
namespace {

using Tip = Tqo_ItemInfoForm;
using Kind = StageWeaponRecords::Kind;

// Plain values for one stage weapon record, which WeaponBytes turns into bytes. The cases set
// fields by designated initialiser, so they must name them in the order declared here, and what
// they leave out keeps its default. A record that has to be found needs a nonzero key, since key 0
// means a free record.
struct WeaponFields {
    uint16_t key = 0;
    int32_t owner = 1;
    uint8_t nameIndex = 0;
    uint8_t flags = 0;
    uint8_t aKind = 0, aValue = 0, bKind = 0, bValue = 0;
    uint16_t durability = 0, maxDurability = 0, strength = 0, art = 0;
};

// Bytes of one record in the layout of its kind.
ByteString WeaponBytes(Kind kind, const WeaponFields& f, uint16_t itemId = 15120) {
    // Both kinds start with the key (2 bytes) and the owner (4), so they part at offset 6. A
    // special weapon has one byte there, an attribute weapon a two-byte item id, which shifts each
    // later field by one and makes the record 24 or 25 bytes long.
    ByteWriter w;
    w.UInt16(f.key);
    w.Int32(f.owner);
    if (kind == StageWeaponRecords::kSpecial) w.Byte(f.nameIndex);
    else w.UInt16(itemId);
    // The last of these seven bytes lies at offset 13 for a special weapon and 14 for an attribute
    // weapon. It reads back as Points, which only UpdateValues fills in these tests.
    for (uint8_t b : {f.flags, f.aKind, f.aValue, f.bKind, f.bValue, uint8_t{0}, uint8_t{0}}) w.Byte(b);
    // The maximum comes before the current durability. The leading zero is the proficiency at
    // offset 14 or 15; the current durability follows at 18 or 19.
    for (uint16_t v : {uint16_t{0}, f.maxDurability, f.durability, f.strength, f.art}) w.UInt16(v);
    return w.Take();
}

class WeaponTipTest : public InventoryFixture {
protected:
    // 15120 is the attribute weapon and has a weight and a description; 15903 is the special
    // weapon and has neither. Art 3607 gets no name here, so a line that names it must have looked
    // up 3616.
    WeaponTipTest() {
        ItemRd& sword = items_.Add(15120, 3, "属性剑");
        sword.Weight = 12;
        sword.Description.Set("剑说明");
        items_.Add(15903, 3, "特殊武器");
        kf_.Names = {{1201, "太极剑法"}, {3616, "新拳法"}};
    }
    // Stores the record in the context's store, where Fill finds it by key. The item id keeps its
    // default 15120. A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
    void Own(Kind kind, const WeaponFields& f) { ASSERT_TRUE(context_.WeaponRecords().AddOwn(kind, WeaponBytes(kind, f))); }
    const Tip::TipLine& L(Tip::Line l) const { return tip_.Lines[l]; }

    TVy_KFManager kf_;
    // Declared after kf_, so it is destroyed first and the global's scope ends while the manager
    // still exists.
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
    Tqo_ItemInfoForm tip_;
};

TEST(WeaponRecordStore, BothLayoutsReadTheirFieldsAndUpdateByOffset) {
    for (Kind kind : {StageWeaponRecords::kSpecial, StageWeaponRecords::kAttribute}) {
        StageWeaponRecords r;
        WeaponFields f{.key = 77, .owner = 9, .nameIndex = 4, .flags = 3, .aKind = 11, .aValue = 5, .bKind = 16,
                       .bValue = 2, .durability = 999, .maxDurability = 1000, .strength = 420, .art = 1201};
        ASSERT_TRUE(r.AddOwn(kind, WeaponBytes(kind, f, 18121)));
        // Records are numbered from 1 in the order they were added; 0 stands for no record.
        const TWeaponRecord got = r.Record(kind, 1);
        EXPECT_EQ(got.OwnerId, 9);
        // Offset 6 holds a different field in each kind, so only the one that belongs to the kind
        // is compared: name index 4 or item id 18121.
        EXPECT_EQ(kind == StageWeaponRecords::kSpecial ? got.NameIndex : got.ItemId,
                  kind == StageWeaponRecords::kSpecial ? 4 : 18121);
        EXPECT_EQ(got.Flags, 3);
        EXPECT_EQ(got.AKind, 11);
        EXPECT_EQ(got.BValue, 2);
        EXPECT_EQ(got.Durability, 999);
        EXPECT_EQ(got.MaxDurability, 1000);
        EXPECT_EQ(got.BaseStrength, 420);
        EXPECT_EQ(got.ArtId, 1201);
        // The server names the updated fields by offset: 13/14/18 in the first kind,
        // 14/15/19 in the second.
        ASSERT_TRUE(r.UpdateValues(kind, 77, 0x1234, 0x5678, 0x9A));
        const TWeaponRecord up = r.Record(kind, 1);
        EXPECT_EQ(up.Durability, 0x1234);
        EXPECT_EQ(up.Proficiency, 0x5678);
        EXPECT_EQ(up.Points, 0x9A);
        // The maximum lies between the proficiency and the durability, at offset 16 or 17, so an
        // update written at a wrong offset or width would show here.
        EXPECT_EQ(up.MaxDurability, 1000);
        // No record has key 78, so the update reports false.
        EXPECT_FALSE(r.UpdateValues(kind, 78, 1, 1, 1));
        // A record of the wrong length is refused whole; numbers outside the table read empty.
        EXPECT_THROW(r.AddOwn(kind, "short"), RangeError);
        EXPECT_EQ(r.Record(kind, 0).Key, 0);
        EXPECT_EQ(r.Record(kind, StageWeaponRecords::Count(kind) + 1).Key, 0);
        EXPECT_EQ(r.FindKey(kind, 0), 0);  // free records are not found by key 0
    }
}

TEST_F(WeaponTipTest, UseConditionsAsTheRecordAndTheOwnCharacterGiveThem) {
    ItemRd& item = items_.Add(28200, 20, "秘笈");
    // The last two digits of a skill code choose the test: the tens digit is the index in Skills,
    // the unit digit 1 means level and 2 means points. So 11 compares Skills[1].Level, and 1022 is
    // read as 22 and compares Skills[2].Experience. Codes 170 and 172 stand apart and read
    // SpecialSkillLevel and Attr172.
    struct Case {
        const char* name;
        uint16_t art, level;
        int32_t code;
        uint16_t value;
        uint8_t sex;
        ByteString cond1, cond2, refusal;
        // Counted from the first condition line: 0 when the refusal stands alone, 18 when it
        // follows one condition line.
        int32_t refusalY;
    } cases[] = {
        {"no conditions", 0, 0, 0, 0, 0, "", "", "", 0},
        {"art known", 1201, 10, 0, 0, 0, "使用条件 太极剑法 10级", "", "", 0},
        {"art too low", 1201, 11, 0, 0, 0, "使用条件 太极剑法 11级", "", "无法使用此道具", 18},
        {"3607 read as 3616 at 60", 3607, 5, 0, 0, 0, "使用条件 新拳法 60级", "", "无法使用此道具", 18},
        {"reading", 0, 0, 170, 30, 0, "", "使用条件 读书识字 30 级", "", 0},
        {"trade too low", 0, 0, 172, 8, 0, "", "使用条件 交易之道 8 级", "无法使用此道具", 18},
        {"skill level", 0, 0, 11, 40, 0, "", "使用条件 基本枪法 40 级", "", 0},
        {"skill points, hundreds dropped", 0, 0, 1022, 41, 0, "", "使用条件 基本剑法 41 点", "无法使用此道具", 18},
        {"unit digit 3 has no unit", 0, 0, 13, 99, 0, "", "使用条件 基本枪法 99 ", "", 0},
        {"both lines", 1201, 1, 11, 40, 0, "使用条件 太极剑法 1级", "使用条件 基本枪法 40 级", "", 0},
        {"other sex", 0, 0, 0, 0, 2, "", "", "无法使用此道具", 0},
    };
    // The character sits on the limits: a need equal to his value passes and one more is refused.
    // Art 1201 at level 10 meets 10 but not 11, and 40 points fail 41. For the sex, 0 in the item
    // sets no limit, while 2 refuses this character of 1.
    role_.Gender = 1;
    role_.MartialArts[0] = TMartialArt{0, 10, 0, 1201};
    role_.MartialArts[1] = TMartialArt{0, 59, 0, 3616};
    role_.SpecialSkillLevel = 30;
    role_.Attr172 = 7;
    role_.Skills[1].Level = 40;
    role_.Skills[2].Experience = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item.NeedArtId = c.art;
        item.NeedArtLevel = c.level;
        item.NeedCode = c.code;
        item.NeedValue = c.value;
        item.NeedRoleType = c.sex;
        // The same tooltip is filled again for each case, so Fill must clear the old lines: "other
        // sex" expects no condition text right after the case that shows both.
        tip_.Fill(28200, 0, 0, 400, 300, -1);
        EXPECT_EQ(L(Tip::kCond1).Text, c.cond1);
        EXPECT_EQ(L(Tip::kCond2).Text, c.cond2);
        EXPECT_EQ(L(Tip::kRefusal).Text, c.refusal);
        // The content's height less 20: the weight and state lines end the right column.
        const int32_t base = 140 + 2 * 18 + 26 - 20;
        // The base works out at 182, so a second condition line, or a refusal below one condition,
        // stands at 200.
        if (!c.cond1.empty()) {
            EXPECT_EQ(L(Tip::kCond1).Y, base);
        }
        if (!c.cond2.empty()) {
            EXPECT_EQ(L(Tip::kCond2).Y, base + (c.cond1.empty() ? 0 : 18));
        }
        if (!c.refusal.empty()) {
            EXPECT_EQ(L(Tip::kRefusal).Y, base + c.refusalY);
        }
        // The height is the same with no condition line and with two: these lines take up room
        // that is already there.
        EXPECT_EQ(tip_.Height, 288);
    }
}

TEST_F(WeaponTipTest, AGuardianItemShowsTheEndTimeOfItsFosteredSpirit) {
    items_.Add(37188, 20, "哪吒像");
    auto& foster = context_.WeaponRecords().Foster;
    const double end = 46000.5;  // a date-time
    // Only a record of kind 3 with an end time counts for this item, and it may be in either
    // place. An end of 0 means not fostered.
    struct Case {
        const char* name;
        TFosterRecord first, second;
        ByteString want;
    } cases[] = {
        {"none", {}, {}, ""},
        {"other kind", {2, end}, {4, end}, ""},
        {"not fostered", {3, 0}, {}, ""},
        {"second record", {1, end}, {3, end}, "托管结束时间" + DateTimeToDisplayText(end)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foster = {c.first, c.second};
        tip_.Fill(37188, 0, 0, 400, 300, -1);
        EXPECT_EQ(L(Tip::kRefusal).Text, c.want);
    }
    // If the formatter returned an empty text, the last case would still match on its label alone,
    // so the time itself is checked here.
    EXPECT_FALSE(DateTimeToDisplayText(end).empty());
}

TEST_F(WeaponTipTest, AttributeWeaponRowsMoveWithArmourAndWidenForFourDigits) {
    // An attribute of kind 15 adds 50 to the strength for each point, and kind 16 gives 50 armour
    // for each point, whether in A or in B: 300 with 3 points shows +450, and 4 points of armour
    // show +200. The armour line pushes the durability and weight rows down by 19. Each number
    // moves left by 4 from 1000 on, independently of the other.
    struct Case {
        const char* name;
        WeaponFields f;
        ByteString strength, armour;
        int32_t rowY, durabilityX, maxX, weightY;
    } cases[] = {
        {"plain, 999 of 999", {.aKind = 1, .aValue = 2, .durability = 999, .maxDurability = 999, .strength = 300},
         "武器强度   +300", "", 168, 219, 262, 149},
        {"attack in A, 1000", {.aKind = 15, .aValue = 3, .durability = 1000, .maxDurability = 1000, .strength = 300},
         "武器强度   +450", "", 168, 215, 258, 149},
        {"armour in A moves the row",
         {.aKind = 16, .aValue = 2, .bKind = 15, .bValue = 1, .durability = 5, .maxDurability = 1000, .strength = 10},
         "武器强度   +60", "防具强度   +100", 187, 219, 258, 168},
        {"armour in B", {.aKind = 12, .aValue = 2, .bKind = 16, .bValue = 4, .durability = 1200, .maxDurability = 50},
         "武器强度   +0", "防具强度   +200", 187, 215, 262, 168},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses key 3001 again, so without a fresh store the records of earlier cases
        // would still be there under the same key.
        context_.WeaponRecords() = StageWeaponRecords{};
        WeaponFields f = c.f;
        f.key = 3001;
        Own(StageWeaponRecords::kAttribute, f);
        tip_.Fill(15120, 3001, 0, 400, 300, -1);
        EXPECT_EQ(L(Tip::kName).Text, "属性剑");
        EXPECT_EQ(tip_.Description, "剑说明");
        EXPECT_EQ(L(Tip::kList4).Text, c.strength);
        // The strength line stays in place even when the armour line moves the rows below it.
        EXPECT_EQ((std::pair{L(Tip::kList4).X, L(Tip::kList4).Y}), (std::pair{154, 130}));
        EXPECT_EQ(L(Tip::kList6).Text, c.armour);
        EXPECT_EQ(L(Tip::kList1).Text, "耐久度：    /");
        EXPECT_EQ(L(Tip::kList1).Colour, 0x07FF);
        EXPECT_EQ(L(Tip::kList1).Y, c.rowY);
        EXPECT_EQ(L(Tip::kList2).Text, std::to_string(f.durability));
        EXPECT_EQ(L(Tip::kList2).Colour, 0xF800);
        EXPECT_EQ((std::pair{L(Tip::kList2).X, L(Tip::kList2).Y}), (std::pair{c.durabilityX, c.rowY}));
        EXPECT_EQ(L(Tip::kList3).Text, std::to_string(f.maxDurability));
        EXPECT_EQ((std::pair{L(Tip::kList3).X, L(Tip::kList3).Y}), (std::pair{c.maxX, c.rowY}));
        EXPECT_EQ(L(Tip::kList5).Text, "重量 12");
        EXPECT_EQ(L(Tip::kList5).Colour, 0xFFFF);
        EXPECT_EQ((std::pair{L(Tip::kList5).X, L(Tip::kList5).Y}), (std::pair{154, c.weightY}));
        // The general lines are not shown for a weapon.
        EXPECT_TRUE(L(Tip::kWeight).Text.empty());
        EXPECT_TRUE(L(Tip::kState).Text.empty());
    }
}

TEST_F(WeaponTipTest, WeaponAttributeTextsFlagsAndMissingRecords) {
    // shownWord is the key handed to Fill; where it differs from the stored key (16 against 15)
    // the record is missing. The flag bits depend on the kind: 1 gives a line only for attribute
    // weapons, 2 only for special ones. Name indexes 1 to 6 replace the item's name, so 7 keeps
    // the one from the item table.
    struct Case {
        const char* name;
        uint16_t id;
        Kind kind;
        WeaponFields f;
        uint16_t shownWord;
        ByteString nameLine, first, second, flagLine;
    } cases[] = {
        {"attribute weapon, burst names its art", 15120, StageWeaponRecords::kAttribute,
         {.key = 10, .flags = 1, .aKind = 11, .aValue = 7, .bKind = 3, .bValue = 2, .art = 1201}, 10, "属性剑",
         "属性:爆 (太极剑法) +7", "属性:召 +2", "无毁水晶效果存在"},
        {"attribute weapon, unset kinds", 15120, StageWeaponRecords::kAttribute,
         {.key = 11, .flags = 2, .aKind = 0, .bKind = 5}, 11, "属性剑", "尚未设定武器属性", "尚未设定武器属性", ""},
        {"special weapon takes its name", 15903, StageWeaponRecords::kSpecial,
         {.key = 12, .nameIndex = 4, .flags = 2, .aKind = 17, .aValue = 9, .bKind = 15, .bValue = 1}, 12, "天澄剑",
         "属性:反 +9", "属性:攻 +1", "已使用过还原粉"},
        {"special weapon, crystal bit means nothing", 15903, StageWeaponRecords::kSpecial,
         {.key = 13, .nameIndex = 6, .flags = 1}, 13, "神木仗", "尚未设定武器属性", "尚未设定武器属性", ""},
        {"special name index outside the six", 15903, StageWeaponRecords::kSpecial, {.key = 14, .nameIndex = 7}, 14,
         "特殊武器", "尚未设定武器属性", "尚未设定武器属性", ""},
        {"record missing", 15120, StageWeaponRecords::kAttribute, {.key = 15}, 16, "属性剑", "", "", ""},
        {"special record missing", 15903, StageWeaponRecords::kSpecial, {.key = 15, .nameIndex = 1}, 16, "特殊武器",
         "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context_.WeaponRecords() = StageWeaponRecords{};
        Own(c.kind, c.f);
        tip_.Fill(c.id, c.shownWord, 0, 400, 300, -1);
        EXPECT_EQ(L(Tip::kName).Text, c.nameLine);
        // The refusal and extra lines carry the two attribute texts for weapons. An unset
        // attribute still gets its text; only a missing record leaves both lines empty.
        EXPECT_EQ(L(Tip::kRefusal).Text, c.first);
        EXPECT_EQ(L(Tip::kExtra).Text, c.second);
        EXPECT_EQ(L(Tip::kList7).Text, c.flagLine);
        if (!c.first.empty()) {
            EXPECT_EQ(L(Tip::kRefusal).Y, 288 - 80);
            EXPECT_EQ(L(Tip::kExtra).Y, 288 - 60);
        }
        if (!c.flagLine.empty()) {
            EXPECT_EQ((std::pair{L(Tip::kList7).X, L(Tip::kList7).Y}), (std::pair{90, 250}));
        }
        if (c.first.empty()) {
            // Only the common lines: no record rows and no condition lines.
            EXPECT_EQ(tip_.Description, c.id == 15120 ? "剑说明" : "");
            for (Tip::Line l : {Tip::kList1, Tip::kList2, Tip::kList3, Tip::kList4, Tip::kList5, Tip::kCond1})
                EXPECT_TRUE(L(l).Text.empty()) << l;
        }
    }
    // The texts of the records by number, as the item use reads them.
    context_.WeaponRecords() = StageWeaponRecords{};
    // The store was just emptied, so this record gets number 1, which the next calls pass together
    // with the attribute, 1 or 2.
    Own(StageWeaponRecords::kAttribute, {.key = 20, .aKind = 14, .aValue = 3});
    EXPECT_EQ(AttributeWeaponText(1, 1), "属性:补 +3");
    EXPECT_EQ(AttributeWeaponText(1, 2), "尚未设定武器属性");
    // Nothing is stored under number 5. Unlike the tooltip, which shows nothing for a missing
    // record, this function answers with the text for an unset attribute.
    EXPECT_EQ(SpecialWeaponText(5, 1), "尚未设定武器属性");
}

}  // namespace
}  // namespace qc::test
