// The learning rules of the standard arts: each rule kind refuses with its exact note, the
// rules are tested in their fixed order (the first failing one speaks), and the item note
// is cut without splitting a character.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/globals.h"
#include "kungfu/learn_rules.h"
#include "kungfu/vy_kfmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// A learning record of one art, open to everybody unless a test adds a rule.
class RuleBytes {
public:
    // The range words at 7 and 9 must be opened here. Left at zero they would mean a good-evil
    // range of 0 to 0, which refuses any role whose Attr69 isn't 0. The -1000 is stored as its
    // two's complement word, 0xFC18.
    explicit RuleBytes(uint16_t art) {
        Word(1, art);
        bytes_.Bytes[6] = 2;  // both genders
        Word(7, static_cast<uint16_t>(-1000));
        Word(9, 1000);
    }
    // Stores the low byte first, so 0xFC18 at 7 puts 0x18 in byte 7 and 0xFC in byte 8. Returning
    // the object lets a test chain several rules onto one temporary.
    RuleBytes& Word(std::size_t at, uint16_t v) {
        bytes_.Bytes[at] = static_cast<uint8_t>(v);
        bytes_.Bytes[at + 1] = static_cast<uint8_t>(v >> 8);
        return *this;
    }
    // The cast to unsigned comes before the shift so that a negative value yields its two's
    // complement bytes: -2 becomes FE FF FF FF.
    RuleBytes& Int(std::size_t at, int32_t v) {
        for (std::size_t i = 0; i < 4; ++i) bytes_.Bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return *this;
    }
    RuleBytes& Byte(std::size_t at, uint8_t v) {
        bytes_.Bytes[at] = v;
        return *this;
    }
    // Ids lie at 24, 26 and 28 and levels at 30, 32 and 34, so slot may be 0 to 2; slot 3 would
    // write its id over the level of slot 0.
    RuleBytes& Art(std::size_t slot, uint16_t art, uint16_t level) { return Word(24 + 2 * slot, art).Word(30 + 2 * slot, level); }
    // Codes take bytes 12 to 14 and levels 15 to 17, again slots 0 to 2.
    RuleBytes& LifeSkill(std::size_t slot, uint8_t code, uint8_t level) { return Byte(12 + slot, code).Byte(15 + slot, level); }
    // Only slots 0 and 1 fit: the kinds are bytes 18 and 19, and the levels begin at 20.
    RuleBytes& Basic(std::size_t slot, uint8_t kind, uint16_t level) { return Byte(18 + slot, kind).Word(20 + 2 * slot, level); }
    // Slots 0 to 7 are usable. The value of slot 8 would start at 46 + 32 = 78, where the item
    // range begins.
    RuleBytes& Attribute(std::size_t slot, uint8_t code, int32_t value) { return Byte(36 + slot, code).Int(46 + 4 * slot, value); }
    RuleBytes& Item(int32_t lowest, int32_t highest) { return Int(78, lowest).Int(82, highest); }
    KFLearnRecord bytes_;
};

class LearnRulesTest : public ::testing::Test {
protected:
    LearnRulesTest() {
        role_.Gender = 1;
        kf_.Names = {{1203, "太极拳"}, {1022, "罗汉拳"}};
    }
    // Replaces the whole rule list with this one record, so a test that needs several records or
    // none must fill LearnRules itself and call CheckLearnRules directly. The name lookup answers
    // for item 30001 alone; other ids give an empty name.
    ByteString Check(const RuleBytes& rule, int32_t art = 1203) {
        kf_.LearnRules = {rule.bytes_};
        return CheckLearnRules(kf_, role_, art, [this](int32_t id) { return id == 30001 ? itemName_ : ByteString(); });
    }
    // Takes the first entry whose ArtId is 0. With no free entry it changes nothing, and learning
    // an art twice would fill two entries.
    void Learn(uint16_t art, uint16_t level) {
        for (TMartialArt& a : role_.MartialArts)
            if (a.ArtId == 0) {
                a.ArtId = art;
                a.Level = level;
                return;
            }
    }

    Tqo_Role role_;
    TVy_KFManager kf_;
    ByteString itemName_ = "玉佩";
    // The fixture is built anew for each test, so the flag starts at false even though one test
    // sets it to true and doesn't reset it.
    ScopedGlobal<bool> flag_{LearnFromPlayerFlag(), false};
};

TEST_F(LearnRulesTest, AnOpenRecordAndAnArtWithoutRecordPass) {
    EXPECT_EQ(Check(RuleBytes(1203)), "");
    EXPECT_EQ(Check(RuleBytes(1203).Byte(6, 0), 1022), "");
    kf_.LearnRules.clear();
    EXPECT_EQ(CheckLearnRules(kf_, role_, 1203), "");
}

TEST_F(LearnRulesTest, TheFirstRecordOfAnArtIsTheOneUsed) {
    // The first record admits women only and the role is male, while the second admits him.
    // Getting the refusal shows that the search stops at the first match.
    kf_.LearnRules = {RuleBytes(1203).Byte(6, 1).bytes_, RuleBytes(1203).bytes_};
    EXPECT_EQ(CheckLearnRules(kf_, role_, 1203), "性别不符,无法学习");
}

TEST_F(LearnRulesTest, TheLearnFromPlayerFlagSkipsEveryRule) {
    LearnFromPlayerFlag() = true;
    EXPECT_EQ(Check(RuleBytes(1203).Byte(6, 1)), "");
}

TEST_F(LearnRulesTest, SectAndGenderRules) {
    struct Case {
        const char* what;
        uint8_t gender, castrated, rule;
        uint16_t art;
        const char* note;
    };
    // Byte 6 selects the rule: 0 men, 1 women, 2 both, 3 castrated only, and a value such as 9
    // refuses nobody. Under rule 2 a castrated role is still turned away from listed arts, which
    // is why the art number varies here.
    for (const Case& c : {Case{"male rule, female", 2, 0, 0, 1203, "性别不符,无法学习"},
                          Case{"male rule, male", 1, 0, 0, 1203, ""},
                          Case{"female rule, male", 1, 0, 1, 1203, "性别不符,无法学习"},
                          Case{"open, castrated, listed art", 1, 1, 2, 2305, "自宫者无法学习"},
                          Case{"open, castrated, unlisted art", 1, 1, 2, 2309, ""},
                          Case{"open, castrated, last listed art", 1, 1, 2, 3891, "自宫者无法学习"},
                          Case{"open, whole, listed art", 1, 0, 2, 2305, ""},
                          Case{"castrated only, whole", 1, 0, 3, 1203, "自宫者才可学习"},
                          Case{"castrated only, castrated", 1, 1, 3, 1203, ""},
                          Case{"unknown rule", 2, 0, 9, 1203, ""}}) {
        role_.Gender = c.gender;
        role_.Attr37 = c.castrated;
        EXPECT_EQ(Check(RuleBytes(c.art).Byte(6, c.rule), c.art), c.note) << c.what;
    }
    role_.Gender = 1;
    role_.SetFactionId(3);
    EXPECT_EQ(Check(RuleBytes(1203).Word(4, 4)), "门派不符,无法学习");
    EXPECT_EQ(Check(RuleBytes(1203).Word(4, 3)), "");
}

TEST_F(LearnRulesTest, GenderIsRefusedBeforeAMissingArt) {
    // Both rules fail, since the role hasn't learned art 1022 either, so the note reveals which
    // one is tested first.
    role_.Gender = 2;
    EXPECT_EQ(Check(RuleBytes(1203).Byte(6, 0).Art(0, 1022, 10)), "性别不符,无法学习");
}

TEST_F(LearnRulesTest, RequiredArtsLifeSkillsAndBasicSkills) {
    Learn(1203, 59);
    Learn(1022, 5);
    role_.Attr73 = 4;
    role_.SpecialSkillLevel = 10;
    role_.Attr172 = 7;
    // Basic kinds count from 1 and the array from 0: kind 1 reads Skills[0] and kind 15 reads
    // Skills[14].
    role_.Skills[0].Level = 30;
    role_.Skills[14].Level = 1;
    struct Case {
        RuleBytes rule;
        const char* note;
    };
    // Each level is tried at its bound: 59 fails a demand for 60 and meets one for 59. Unused
    // slots are passed over, as are the unknown life skill code 99 and basic kind 16, however high
    // the level they ask for.
    const Case cases[] = {
        {RuleBytes(1500).Art(0, 1203, 60), "太极拳等级需要60级"},
        {RuleBytes(1500).Art(0, 1203, 59).Art(2, 1022, 6), "罗汉拳等级需要6级"},
        {RuleBytes(1500).Art(1, 1203, 59).Art(2, 1022, 5), ""},
        {RuleBytes(1500).LifeSkill(0, 73, 5), "门派技能等级需要5级"},
        {RuleBytes(1500).LifeSkill(1, 170, 11), "读书识字等级需要11级"},
        {RuleBytes(1500).LifeSkill(2, 172, 8), "交易之道等级需要8级"},
        {RuleBytes(1500).LifeSkill(0, 99, 200).LifeSkill(1, 73, 4), ""},
        {RuleBytes(1500).Basic(0, 1, 31), "基本刀法等级需要31级"},
        {RuleBytes(1500).Basic(1, 15, 2), "基本暗器等级需要2级"},
        {RuleBytes(1500).Basic(0, 16, 900).Basic(1, 1, 30), ""},
        // Required arts come before life skills, life skills before basic skills.
        {RuleBytes(1500).Basic(0, 1, 31).LifeSkill(0, 73, 5).Art(0, 1022, 6), "罗汉拳等级需要6级"},
        {RuleBytes(1500).Basic(0, 1, 31).LifeSkill(0, 73, 5), "门派技能等级需要5级"},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.rule, 1500), c.note) << c.note;
}

TEST_F(LearnRulesTest, AttributeRules) {
    role_.Attr30 = 10;
    role_.Attr36 = 20;
    role_.Attr41 = -3;
    role_.Attr43 = 100;
    role_.Attr55 = -1;
    role_.Attr56 = 1;
    role_.Attr61 = 0;
    // This value doesn't fit a signed 32-bit integer. Read as one it would be -294967296 and fail
    // both code 68 cases below; an unsigned comparison would turn the demand of -1 into 4294967295
    // and fail as well. The comparison needs a wider signed type.
    role_.Attr68 = 4000000000u;
    role_.Attr80 = -2;
    struct Case {
        uint8_t code;
        int32_t n;
        const char* note;
    };
    // Code 56 sets an upper limit, so 1 fails against 0 and passes against 1. The other known
    // codes here set a lower limit that is itself allowed, and the unknown code 99 is ignored.
    for (const Case& c : {Case{30, 11, "臂力等级需要11级"}, Case{30, 10, ""}, Case{36, 21, "根骨等级需要21级"},
                          Case{31, 1, "胆识等级需要1级"}, Case{41, -2, "攻击力等级需要-2级"}, Case{42, 1, "防御力等级需要1级"},
                          Case{43, 101, "实战经验需要101"}, Case{43, -5, ""}, Case{55, 0, "煞气需要0"},
                          Case{56, 0, "pk值不可高于0"}, Case{56, 1, ""}, Case{61, 1, "名声需要1"}, Case{61, 0, ""},
                          Case{68, -1, ""}, Case{68, 2000000000, ""}, Case{80, -1, "武功顷向不符无法学习"},
                          Case{80, -2, ""}, Case{99, 1000, ""}})
        EXPECT_EQ(Check(RuleBytes(1203).Attribute(3, c.code, c.n)), c.note) << int(c.code) << " " << c.n;
    // Slot order decides between two failing attributes.
    EXPECT_EQ(Check(RuleBytes(1203).Attribute(0, 56, 0).Attribute(7, 30, 11)), "pk值不可高于0");
}

TEST_F(LearnRulesTest, ForbiddenSkillsGoodEvilAndItems) {
    role_.Attr73 = 1;
    // The forbidden skill is refused from level 1 on; at level 0, as for code 170 below, the role
    // passes.
    EXPECT_EQ(Check(RuleBytes(1203).Byte(11, 73)), "不可以有门派技能");
    EXPECT_EQ(Check(RuleBytes(1203).Byte(11, 170)), "");
    role_.SpecialSkillLevel = 1;
    EXPECT_EQ(Check(RuleBytes(1203).Byte(11, 170)), "不可以有读书识字技能");
    role_.Attr172 = 1;
    EXPECT_EQ(Check(RuleBytes(1203).Byte(11, 172)), "不可以有交易之道技能");

    role_.Attr69 = 5;
    EXPECT_EQ(Check(RuleBytes(1203).Word(7, 0).Word(9, 0)), "善恶值不可高于0");
    role_.Attr69 = -5;
    // Only the lower bound is replaced; the upper one stays at the 1000 set by the constructor.
    // The word must be read back as signed, or -4 would become 65532.
    EXPECT_EQ(Check(RuleBytes(1203).Word(7, static_cast<uint16_t>(-4))), "善恶值不可低于-4");
    role_.Attr69 = 0;
    EXPECT_EQ(Check(RuleBytes(1203).Word(7, 0).Word(9, 0)), "");

    // A lowest id of 0 switches the item rule off: the role passes although no item has been put
    // in its bags.
    EXPECT_EQ(Check(RuleBytes(1203).Item(0, 40000)), "");
    EXPECT_EQ(Check(RuleBytes(1203).Item(30001, 30003)), "缺少玉佩");
    // Item 30002 meets the range 30001 to 30003 but not the range holding 30001 alone. Length is 2
    // so that it covers index 1.
    role_.Bag(3).Places[1].ItemId = 30002;
    role_.Bag(3).Length = 2;
    EXPECT_EQ(Check(RuleBytes(1203).Item(30001, 30003)), "");
    EXPECT_EQ(Check(RuleBytes(1203).Item(30001, 30001)), "缺少玉佩");
}

TEST_F(LearnRulesTest, TheItemNoteIsCutTo68BytesOnACharacterBoundary) {
    // The single-byte "a" shifts the two-byte characters to odd offsets, so the 68-byte limit
    // falls inside one. Without it, 4 + 32 * 2 would fill exactly 68 bytes and the boundary case
    // would go untested.
    itemName_ = "a";
    for (int i = 0; i < 40; ++i) itemName_ += "玉";
    // "缺少" (4 bytes) + "a" (1) + 31 characters = 67 bytes; the 32nd would pass 68.
    const ByteString note = Check(RuleBytes(1203).Item(30001, 30001));
    EXPECT_EQ(note.size(), 67u);
    EXPECT_EQ(note.substr(note.size() - 2), "玉");
    // With single-byte text nothing has to be held back: 4 bytes of prefix and 64 of the name use
    // the full 68.
    itemName_ = std::string(80, 'x');
    EXPECT_EQ(Check(RuleBytes(1203).Item(30001, 30001)).size(), 68u);
}

}  // namespace
}  // namespace qc::test
