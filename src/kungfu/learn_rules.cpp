/*
 * Decides whether a character may learn an art and, if not, says why. CheckLearnRules finds the
 * art's packed record in the catalogue, DecodeLearnRule turns its bytes into fields, and the
 * helpers compare them with the role. Throughout, an empty text means the condition is met, and
 * the first text that is not empty ends the check and becomes the answer. The flag behind
 * LearnFromPlayerFlag switches the whole check off. The role and the catalogue are only read.
 */
#include "kungfu/learn_rules.h"

#include <algorithm>

#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// The low byte comes first: bytes 0x39 0x05 give 0x0539, which is 1337.
uint16_t LearnWord(const KFLearnRecord& r, std::size_t at) {
    return static_cast<uint16_t>(r.Bytes[at] | r.Bytes[at + 1] << 8);
}

// Also low byte first. The bytes are widened to unsigned before shifting, so a high top byte
// cannot overflow a signed int; four bytes of 0xFF give -1.
int32_t LearnInt(const KFLearnRecord& r, std::size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(r.Bytes[at]) | static_cast<uint32_t>(r.Bytes[at + 1]) << 8 |
                                static_cast<uint32_t>(r.Bytes[at + 2]) << 16 | static_cast<uint32_t>(r.Bytes[at + 3]) << 24);
}

// Arts that a self-castrated character cannot learn under the rule open to both genders.
bool BarredAfterCastration(int32_t art) {
    // Single ids are written as ranges of one. The array size must match the number of pairs,
    // since spare places would be zero pairs and bar art 0. IsClosedAfterCastration keeps a
    // separate list that also holds 3827, 4018 to 4021, 4023 to 4028 and 4031, so a change to one
    // does not reach the other.
    static constexpr std::array<std::pair<int32_t, int32_t>, 38> kRanges{{
        {1001, 1001}, {1002, 1002}, {1008, 1008}, {1011, 1011}, {1014, 1014}, {1017, 1019}, {1027, 1029},
        {1033, 1033}, {1040, 1040}, {1046, 1046}, {1101, 1101}, {1102, 1102}, {1107, 1107}, {1110, 1110},
        {1112, 1112}, {1114, 1114}, {1121, 1121}, {1201, 1201}, {1504, 1504}, {1520, 1520}, {1702, 1702},
        {2202, 2202}, {2206, 2206}, {2212, 2212}, {2300, 2308}, {2606, 2606}, {2618, 2619}, {2702, 2702},
        {3008, 3008}, {3101, 3101}, {3107, 3107}, {3402, 3402}, {3406, 3409}, {3501, 3502}, {3800, 3800},
        {3842, 3842}, {3848, 3848}, {3858, 3858},
    }};
    if (art == 3891) return true;
    return std::any_of(kRanges.begin(), kRanges.end(), [art](const auto& r) { return art >= r.first && art <= r.second; });
}

// Accepts kinds 1 to 15 only, as the index is kind - 1; the caller filters out the rest.
const char* BasicSkillNeedText(uint8_t kind) {
    static constexpr std::array<const char*, 15> kTexts{
        "基本刀法等级需要", "基本枪法等级需要", "基本剑法等级需要", "基本鞭法等级需要", "基本棍法等级需要",
        "基本内功等级需要", "基本刺术等级需要", "基本轻功等级需要", "基本毒术等级需要", "基本医术等级需要",
        "基本阵法等级需要", "搏击格斗等级需要", "闪躲纵跃等级需要", "拆招卸力等级需要", "基本暗器等级需要"};
    return kTexts[kind - 1];
}

ByteString RuleNumber(int64_t n) { return IntToStr(n); }

bool HasArtAtLevel(const Tqo_Role& role, uint16_t art, uint16_t level) {
    return std::any_of(role.MartialArts.begin(), role.MartialArts.end(),
                       [&](const TMartialArt& a) { return a.ArtId == art && a.Level >= level; });
}

// The life-skill rule (73 sect skill, 170 reading, 172 trade) that the character misses.
ByteString LifeSkillFailure(const Tqo_Role& role, uint8_t code, int64_t n) {
    switch (code) {
    case 73: return role.Attr73 < n ? "门派技能等级需要" + RuleNumber(n) + "级" : ByteString();
    case 170: return role.SpecialSkillLevel < n ? "读书识字等级需要" + RuleNumber(n) + "级" : ByteString();
    case 172: return role.Attr172 < n ? "交易之道等级需要" + RuleNumber(n) + "级" : ByteString();
    default: return {};
    }
}

// Tests one code and value pair. The level kind compares even when the value is 0, while the
// amount kind treats 0 or less as no demand. Code 56 is the one upper limit: the role fails by
// being above the value. An unlisted code sets no condition.
ByteString AttributeFailure(const Tqo_Role& role, uint8_t code, int64_t n) {
    auto level = [&](int64_t v, const char* text) { return v < n ? text + RuleNumber(n) + "级" : ByteString(); };
    auto amount = [&](int64_t v, const char* text) { return n > 0 && v < n ? text + RuleNumber(n) : ByteString(); };
    switch (code) {
    case 30: return level(role.Attr30, "臂力等级需要");
    case 31: return level(role.Attr31, "胆识等级需要");
    case 32: return level(role.Attr32, "悟性等级需要");
    case 33: return level(role.Attr33, "福缘等级需要");
    case 34: return level(role.Attr34, "定力等级需要");
    case 35: return level(role.Attr35, "机敏等级需要");
    case 36: return level(role.Attr36, "根骨等级需要");
    case 41: return level(role.Attr41, "攻击力等级需要");
    case 42: return level(role.Attr42, "防御力等级需要");
    case 43: return amount(role.Attr43, "实战经验需要");
    case 55: return role.Attr55 < n ? "煞气需要" + RuleNumber(n) : ByteString();
    case 56: return role.Attr56 > n ? "pk值不可高于" + RuleNumber(n) : ByteString();
    case 61: return amount(role.Attr61, "名声需要");
    case 68: return amount(role.Attr68, "江湖历练需要");
    case 80: return role.Attr80 < n ? ByteString("武功顷向不符无法学习") : ByteString();
    default: return {};
    }
}

bool CarriesItemIn(const Tqo_Role& role, int32_t lowest, int32_t highest) {
    // The bags of this client split the one main bag by item kind: any of them counts.
    for (const TRoleBag& bag : role.Bags) {
        // Length is forced into 0 to kPlaces, so a wrong length can never lead the loop outside
        // Places.
        const int32_t n = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t id = bag.Places[static_cast<std::size_t>(i)].Id();
            // Id 0 marks an empty place and must not count, even if the range were to include 0.
            if (id != 0 && id >= lowest && id <= highest) return true;
        }
    }
    return false;
}

struct KungfuLearnRulesInstances {
    bool LearnFromPlayer = false;
};

}  // namespace

// Hands out the stored flag itself for reading and setting. While it is true, CheckLearnRules
// reports no failure for any art, so whoever sets it must also reset it.
bool& LearnFromPlayerFlag() { return Instance<KungfuLearnRulesInstances>().LearnFromPlayer; }

// Unpacks the record by fixed byte offsets, the last field ending at byte 85, so the record must
// hold at least 86 bytes. Bytes 0, 3, 44 and 45 are not read.
LearnRule DecodeLearnRule(const KFLearnRecord& r) {
    LearnRule d;
    d.ArtId = LearnWord(r, 1);
    d.Sect = static_cast<int16_t>(LearnWord(r, 4));
    d.GenderRule = r.Bytes[6];
    // The limits are signed: the word 0xFF9C becomes -100, where an unsigned reading would give
    // 65436.
    d.LowestGoodEvil = static_cast<int16_t>(LearnWord(r, 7));
    d.HighestGoodEvil = static_cast<int16_t>(LearnWord(r, 9));
    d.ForbiddenSkill = r.Bytes[11];
    for (std::size_t i = 0; i < 3; ++i) {
        d.SkillCodes[i] = r.Bytes[12 + i];
        d.SkillLevels[i] = r.Bytes[15 + i];
        d.Arts[i] = LearnWord(r, 24 + 2 * i);
        d.ArtLevels[i] = LearnWord(r, 30 + 2 * i);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        d.BasicKinds[i] = r.Bytes[18 + i];
        d.BasicLevels[i] = LearnWord(r, 20 + 2 * i);
    }
    for (std::size_t i = 0; i < 8; ++i) {
        d.AttributeCodes[i] = r.Bytes[36 + i];
        d.AttributeValues[i] = LearnInt(r, 46 + 4 * i);
    }
    d.LowestItem = LearnInt(r, 78);
    d.HighestItem = LearnInt(r, 82);
    return d;
}

// The order of the checks decides which reason the player sees when several conditions fail: sect,
// gender, arts, life skills, basic skills, attributes, forbidden skills, good and evil, then the
// item. An art without a rule passes.
ByteString CheckLearnRules(const TVy_KFManager& catalogue, const Tqo_Role& role, int32_t artId,
                           const std::function<ByteString(int32_t)>& itemName) {
    if (LearnFromPlayerFlag()) return {};
    // A rule names its art in 16 bits: no other id has one.
    if (artId < 0 || artId > 0xFFFF) return {};
    const KFLearnRecord* found = catalogue.LearnRules.First(static_cast<uint16_t>(artId));
    if (found == nullptr) return {};
    const LearnRule rule = DecodeLearnRule(*found);

    if (rule.Sect != 0 && rule.Sect != static_cast<int16_t>(role.GetFactionId())) return "门派不符,无法学习";
    const bool castrated = role.Attr37 == 1;
    // Rule 0 demands Gender 1 and rule 1 demands Gender 2. Rule 2 admits both but bars some arts
    // after castration, and rule 3 demands castration. A higher number sets no gender condition.
    if ((rule.GenderRule == 0 && role.Gender != 1) || (rule.GenderRule == 1 && role.Gender != 2)) return "性别不符,无法学习";
    if (rule.GenderRule == 2 && castrated && BarredAfterCastration(artId)) return "自宫者无法学习";
    if (rule.GenderRule == 3 && !castrated) return "自宫者才可学习";

    for (std::size_t i = 0; i < 3; ++i) {
        // Art 0 is an unused place and is skipped; the remaining places are still examined, as all
        // named arts are required together.
        if (rule.Arts[i] == 0 || HasArtAtLevel(role, rule.Arts[i], rule.ArtLevels[i])) continue;
        return catalogue.GetArtName(rule.Arts[i], 0) + "等级需要" + RuleNumber(rule.ArtLevels[i]) + "级";
    }
    for (std::size_t i = 0; i < 3; ++i)
        if (ByteString t = LifeSkillFailure(role, rule.SkillCodes[i], rule.SkillLevels[i]); !t.empty()) return t;
    for (std::size_t i = 0; i < 2; ++i) {
        const uint8_t kind = rule.BasicKinds[i];
        // This guards both the Skills index and the text table. Kind 3 reads Skills[2] and the
        // third text.
        if (kind == 0 || kind > 15) continue;
        if (role.Skills[kind - 1u].Level < rule.BasicLevels[i])
            return BasicSkillNeedText(kind) + RuleNumber(rule.BasicLevels[i]) + "级";
    }
    for (std::size_t i = 0; i < 8; ++i)
        if (ByteString t = AttributeFailure(role, rule.AttributeCodes[i], rule.AttributeValues[i]); !t.empty()) return t;

    // The reverse of the life-skill demands: with the same codes, any level above 0 in the named
    // skill fails.
    if (rule.ForbiddenSkill == 73 && role.Attr73 > 0) return "不可以有门派技能";
    if (rule.ForbiddenSkill == 170 && role.SpecialSkillLevel > 0) return "不可以有读书识字技能";
    if (rule.ForbiddenSkill == 172 && role.Attr172 > 0) return "不可以有交易之道技能";

    // Both limits always apply, with no value meaning "no limit": a rule with 0 and 0 admits only
    // a role whose value is exactly 0.
    if (role.Attr69 > rule.HighestGoodEvil) return "善恶值不可高于" + RuleNumber(rule.HighestGoodEvil);
    if (role.Attr69 < rule.LowestGoodEvil) return "善恶值不可低于" + RuleNumber(rule.LowestGoodEvil);

    // A lowest id of 0 switches the item condition off. Any item of the range satisfies it, but
    // the message names only the lowest one.
    if (rule.LowestItem != 0 && !CarriesItemIn(role, rule.LowestItem, rule.HighestItem))
        return CutGbk("缺少" + itemName(rule.LowestItem), 68);
    return {};
}

// Supplies names from the item table. The id is checked against 16 bits before the cast, since
// 65537 would otherwise turn into item 1; an unknown id gives an empty name.
ByteString CheckLearnRules(const TVy_KFManager& catalogue, const Tqo_Role& role, int32_t artId) {
    return CheckLearnRules(catalogue, role, artId, [](int32_t id) -> ByteString {
        if (id <= 0 || id > 0xFFFF || ItemIndexOfId(static_cast<uint16_t>(id)) == 0) return {};
        return ItemRecordOfId(static_cast<uint16_t>(id)).Name.Str();
    });
}

}  // namespace qc
