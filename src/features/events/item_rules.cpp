/*
 * Decides whether the own character may use manuals, scrolls and battle art items, and which level
 * a manual grants. Small getters read the live role, and tables and per-art cases hold the
 * conditions compared with them. ManualLevel returns a level, with 0 for refusal, while the Check
 * functions return the message to show, with an empty string meaning no objection. RuleFlags is
 * shared state that relaxes some of the online-time limits. Nothing here changes the role, so
 * callers must apply the result themselves.
 */
#include "features/events/item_rules.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include "core/client_context.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "engine/tables/timed_effect.h"
#include "features/events/event_values.h"
#include "world/own_points.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEventsItemRulesInstances {
    TRuleFlags RuleFlags;
};

// The flags live in the current context's state store, so a change of context also changes which
// flags the time gates below see.
TRuleFlags& RuleFlags() { return Instance<FeaturesEventsItemRulesInstances>().RuleFlags; }

namespace {

// Basic-skill numbers.
enum : int { kSaber = 0, kSpear = 1, kSword = 2, kWhip = 3, kStaff = 4, kInner = 5, kStab = 6, kUnarmed = 11,
             kParry = 13 };

// Without a role the getters below return 0 or false. Minimum checks above 0 then fail, but an
// upper bound such as Ins() <= 20 passes, so a rule must not rest on an upper bound alone.
const Tqo_Role* Role() { return OwnRole(); }
int Str() { return Role() ? Role()->Attr30 : 0; }
int Cou() { return Role() ? Role()->Attr31 : 0; }
int Ins() { return Role() ? Role()->Attr32 : 0; }
int For() { return Role() ? Role()->Attr33 : 0; }
int Com() { return Role() ? Role()->Attr34 : 0; }
int Ale() { return Role() ? Role()->Attr35 : 0; }
int Con() { return Role() ? Role()->Attr36 : 0; }
bool Castrated() { return Role() && Role()->Attr37 == 1; }
int64_t CExp() { return Role() ? Role()->Attr43 : 0; }
int64_t WExp() { return Role() ? Role()->Attr68 : 0; }
// The number indexes the role's skill array unchecked; pass one of the constants above.
int Skill(int n) { return Role() ? Role()->Skills[static_cast<size_t>(n)].Level : 0; }
int Sect() { return Role() ? Role()->GetFactionId() : 0; }
int SectSkill() { return Role() ? Role()->Attr73 : 0; }
int64_t EvilAura() { return Role() ? Role()->Attr55 : 0; }
int32_t Online() { return OnlineTime(); }

// The limits are 48 times the number in the name: 6000 * 48 = 288000. A set variant flag replaces
// the wait. VariantD counts here and in G4000, but not in G4500.
bool G6000() { return Online() >= 288000 || RuleFlags().VariantA || RuleFlags().VariantB || RuleFlags().VariantC || RuleFlags().VariantD; }
bool G4500() { return Online() >= 216000 || RuleFlags().VariantA || RuleFlags().VariantB || RuleFlags().VariantC; }
bool G4000() { return Online() >= 192000 || RuleFlags().VariantA || RuleFlags().VariantB || RuleFlags().VariantC || RuleFlags().VariantD; }
// The T gates look at online time alone; the variant flags do not open them.
bool T4500() { return Online() >= 216000; }
bool T4000() { return Online() >= 192000; }

// One row of attribute conditions: minima (0 = none), an upper bound on insight (-1 =
// none), experience, castration and the basic skill with its level.
struct AttrRow {
    // The defaults make an untouched field pass, except skillLevel, which asks for 130 unless a
    // row says otherwise.
    int str = 0, cou = 0, ins = 0, insMax = -1, fortune = 0, com = 0, ale = 0, con = 0;
    int64_t cexp = 0, wexp = 0;
    bool castrated = false;
    int skillLevel = 130;
};

// All conditions must hold together, including the G4500 time gate, which is not visible in the
// rows. A negative insMax switches the upper bound off, and castration is tested just when the row
// demands it.
bool Holds(const AttrRow& r, int skill) {
    return Str() >= r.str && Cou() >= r.cou && Ins() >= r.ins && (r.insMax < 0 || Ins() <= r.insMax) &&
           For() >= r.fortune && Com() >= r.com && Ale() >= r.ale && Con() >= r.con && CExp() >= r.cexp &&
           WExp() >= r.wexp && (!r.castrated || Castrated()) && Skill(skill) >= r.skillLevel && G4500();
}

// The arguments are positional, so a shifted zero silently moves a condition to another attribute.
// In Row(60, 0, 0, 25, 50, 0, 0, 55, ...) str is at least 60, ins at most 25, fortune at least 50
// and con at least 55.
AttrRow Row(int str, int cou, int ins, int insMax, int fortune, int com, int ale, int con, int64_t cexp, int64_t wexp,
            bool castrated = false, int skillLevel = 130) {
    return AttrRow{str, cou, ins, insMax, fortune, com, ale, con, cexp, wexp, castrated, skillLevel};
}

// `full` leads to level 200 and `partial` to 150. `art` selects the case in HasManualPrerequisite,
// and `skill` is the basic skill whose level both rows test.
struct ManualRow {
    uint16_t item;
    int32_t art;
    AttrRow full, partial;
    int skill;
};

constexpr int64_t M = 1000000;

// An item added here also needs a case for its art in HasManualPrerequisite; without one the
// default refuses it in both modes.
const ManualRow kManuals[] = {
    {58668, 5508, Row(40, 30, 0, -1, 60, 0, 45, 30, 80 * M, 100000), Row(40, 30, 0, -1, 50, 0, 45, 30, 80 * M, 100000), kUnarmed},
    {58669, 5500, Row(60, 0, 0, 25, 50, 0, 0, 55, 50 * M, 50000), Row(50, 0, 0, 28, 40, 0, 0, 45, 50 * M, 50000), kUnarmed},
    {58670, 5501, Row(0, 35, 65, -1, 45, 35, 0, 0, 0, 50000), Row(0, 30, 60, -1, 40, 30, 0, 0, 0, 50000), kSword},
    {58671, 5502, Row(0, 0, 60, -1, 55, 35, 50, 0, 0, 50000), Row(0, 0, 55, -1, 45, 30, 50, 0, 0, 50000), kStab},
    {58672, 5510, Row(0, 28, 60, -1, 40, 0, 50, 0, 45 * M, 50000), Row(0, 28, 50, -1, 30, 0, 45, 0, 45 * M, 50000), kStaff},
    {58673, 5507, Row(60, 0, 50, -1, 35, 0, 40, 0, 45 * M, 50000), Row(50, 0, 40, -1, 30, 0, 40, 0, 45 * M, 50000), kSaber},
    {58674, 5509, Row(55, 25, 0, -1, 0, 35, 55, 0, 45 * M, 50000), Row(45, 20, 0, -1, 0, 30, 40, 0, 45 * M, 50000), kWhip},
    {58675, 5504, Row(60, 0, 0, -1, 40, 0, 0, 50, 0, 48000, false, 125), Row(50, 0, 0, -1, 40, 0, 0, 45, 0, 48000), kUnarmed},
    {58676, 5503, Row(0, 30, 40, -1, 0, 0, 50, 0, 0, 48000, true), Row(0, 25, 30, -1, 0, 0, 45, 0, 0, 48000, true), kSword},
    {58677, 5521, Row(55, 25, 50, -1, 35, 0, 45, 0, 45 * M, 50000), Row(45, 25, 50, -1, 35, 0, 45, 0, 45 * M, 50000), kStaff},
    {58678, 5505, Row(60, 0, 0, -1, 50, 0, 45, 0, 0, 45000), Row(55, 0, 0, -1, 40, 0, 40, 0, 0, 45000), kSword},
    {57978, 5522, Row(60, 0, 55, -1, 0, 35, 0, 50, 0, 50000), Row(55, 0, 45, -1, 0, 30, 0, 50, 0, 50000), kSpear},
    {57980, 5523, Row(60, 0, 0, -1, 50, 0, 0, 40, 0, 60000), Row(50, 0, 0, -1, 40, 0, 0, 35, 0, 60000), kUnarmed},
    {33613, 5524, Row(60, 0, 0, -1, 55, 0, 0, 55, 0, 60000), Row(50, 0, 0, -1, 50, 0, 0, 45, 0, 60000), kUnarmed},
    {33615, 5525, Row(60, 0, 50, -1, 35, 0, 0, 40, 0, 60000), Row(50, 0, 40, -1, 30, 0, 0, 40, 0, 60000), kUnarmed},
    {33705, 5526, Row(60, 0, 0, -1, 50, 0, 45, 0, 0, 45000), Row(55, 0, 0, -1, 40, 0, 40, 0, 0, 45000), kSword},
    {33707, 5527, Row(60, 0, 50, -1, 0, 40, 0, 50, 0, 60000), Row(55, 0, 45, -1, 0, 30, 0, 45, 0, 60000), kUnarmed},
    {33709, 5528, Row(55, 30, 0, -1, 35, 0, 60, 0, 0, 60000), Row(45, 20, 0, -1, 30, 0, 45, 0, 0, 60000), kWhip},
    {33819, 5529, Row(55, 0, 30, -1, 35, 0, 60, 0, 0, 60000), Row(45, 0, 20, -1, 30, 0, 50, 0, 0, 60000), kUnarmed},
};
// A middle way for 58668 that skips the art prerequisite: it asks 33 instead of the full row's 30
// for cou and con, and grants 180.
const AttrRow k58668Row180 = Row(40, 33, 0, -1, 60, 0, 45, 33, 80 * M, 100000);

// These manuals have no attribute row; ManualLevel answers for them from online time, with one
// extra condition for 57974.
constexpr uint16_t kTimeOnlyManuals[] = {33612, 33614, 33704, 33706, 33708, 33818, 57967, 57968, 57969, 57970,
                                         57971, 57972, 57973, 57974, 57975, 57976, 57977, 57979};

using Pairs = std::initializer_list<std::pair<int32_t, int32_t>>;
// Each pair is an art and its minimum level. One match is enough, and an empty list gives false.
bool AnyKnown(Pairs pairs) {
    for (const auto& [art, level] : pairs)
        if (KnowsArtAtLevel(art, level)) return true;
    return false;
}
// Membership alone is not enough: the sect skill must also reach 100. A listed sect with 99 is
// refused, just like an unlisted one.
bool SectWithSkill(std::initializer_list<int> sects) {
    for (int s : sects)
        if (Sect() == s) return SectSkill() >= 100;
    return false;
}

}  // namespace

// A minimum of 0 serves as a plain test for having learned the art. The search goes on past an
// entry whose level is too low, and without a role the answer is false.
bool KnowsArtAtLevel(int32_t art, int32_t minimum) {
    if (Role() == nullptr) return false;
    for (const TMartialArt& a : Role()->MartialArts)
        if (a.ArtId == art && a.Level >= minimum) return true;
    return false;
}

// Mode 3 asks for the partial conditions, and other values for the full ones. The mode matters for
// arts 5501, 5503, 5504, 5507 and 5510; the remaining cases answer alike in both.
bool HasManualPrerequisite(int32_t art, int32_t mode) {
    const bool partial = mode == 3;
    switch (art) {
        case 5500:
            return SectWithSkill({26}) && AnyKnown({{2618, 180}, {2626, 200}});
        case 5501:
            if (!SectWithSkill({15, 19})) return false;
            // The partial list is wider: art 1909 at level 180 is accepted here but does not
            // satisfy the full one.
            return partial ? AnyKnown({{3869, 180}, {1909, 180}, {1521, 180}, {1526, 200}, {1527, 200}, {1914, 200}, {1523, 170}})
                           : AnyKnown({{3869, 180}, {1526, 200}});
        case 5502:
            return AnyKnown({{2708, 180}, {2724, 180}, {2725, 200}, {2726, 200}});
        case 5503:
            if (!partial) return AnyKnown({{3810, 200}});
            // Partial lowers art 3810 from 200 to 150, but asks for one art of the list in
            // addition.
            return KnowsArtAtLevel(3810, 150) &&
                   AnyKnown({{3874, 180}, {3869, 180}, {1521, 180}, {2309, 180}, {1526, 200}, {1527, 200},
                             {1914, 200}, {2314, 200}, {2518, 200}, {1523, 170}, {2311, 170}});
        case 5504:
            if (Sect() != 25) return false;
            return partial ? AnyKnown({{3898, 180}, {2517, 200}, {2514, 170}}) : AnyKnown({{3898, 180}, {2517, 200}});
        case 5505:
            return AnyKnown({{3874, 180}, {3869, 180}, {1521, 180}, {2309, 180}, {1420, 180}, {1421, 180}, {2126, 180},
                             {2724, 180}, {1526, 200}, {1527, 200}, {1914, 200}, {2314, 200}, {2518, 200}, {1422, 200},
                             {1423, 200}, {2128, 200}, {2726, 200}, {4018, 200}, {1523, 170}, {2311, 170}, {1424, 170}});
        case 5507:
            // Full accepts either the pair at 200 or one art of the list. Partial needs both
            // parts, with the pair at 100.
            if (!partial)
                return (KnowsArtAtLevel(3883, 200) && KnowsArtAtLevel(3887, 200)) ||
                       AnyKnown({{3205, 180}, {3210, 200}, {3207, 170}});
            return KnowsArtAtLevel(3883, 100) && KnowsArtAtLevel(3887, 100) &&
                   AnyKnown({{3205, 180}, {3210, 200}, {3207, 170}});
        case 5508:
            return AnyKnown({{1107, 180}, {3607, 180}, {2618, 180}, {1040, 180}, {1209, 180}, {3898, 180}, {3800, 180},
                             {2605, 180}, {1210, 180}, {1054, 200}, {1129, 200}, {1217, 200}, {1218, 200}, {2315, 200},
                             {2517, 200}, {2626, 200}, {2628, 200}, {3313, 200}, {3616, 200}, {1050, 170}, {1125, 170},
                             {1214, 170}, {2514, 170}, {3613, 170}});
        case 5509:
            return SectWithSkill({10}) && AnyKnown({{1019, 200}});
        case 5510:
            // Sect 26 is settled entirely in this branch and never reaches the list shared by
            // sects 21 and 36.
            if (Sect() == 26) {
                if (SectSkill() < 100) return false;
                if (!partial) return AnyKnown({{2621, 80}});
                return KnowsArtAtLevel(2621, 80) && AnyKnown({{2620, 180}, {2627, 200}, {2623, 170}});
            }
            return SectWithSkill({21, 36}) &&
                   AnyKnown({{4020, 200}, {3607, 180}, {2126, 180}, {2125, 180}, {3616, 200}, {2128, 200}, {2129, 200}});
        case 5521:
            // The sect skill is asked of sect 33 alone; members of other sects pass with the art
            // itself.
            if (Sect() == 33 && SectSkill() < 100) return false;
            return AnyKnown({{3305, 200}});
        case 5522:
            return SectWithSkill({23}) && AnyKnown({{3800, 180}, {2309, 180}, {4247, 200}, {2315, 200}, {2314, 200}});
        case 5523:
            return SectWithSkill({22}) && AnyKnown({{2224, 180}, {2234, 180}, {2235, 200}, {2236, 200}});
        case 5524:
            return SectWithSkill({10}) && AnyKnown({{1040, 180}, {1054, 200}, {1050, 170}});
        case 5525:
            // Sects 32 and 33 have different lists, so sect 32 returns here before the check for
            // 33 could refuse it.
            if (Sect() == 32)
                return SectSkill() >= 100 && AnyKnown({{3205, 180}, {3210, 200}, {4019, 200}, {3207, 170}, {3314, 170}});
            return SectWithSkill({33}) && AnyKnown({{4019, 200}, {3308, 180}, {3313, 200}, {3314, 170}});
        case 5526:
            return SectWithSkill({14}) && AnyKnown({{1420, 180}, {1421, 180}, {1422, 200}, {1423, 200}});
        case 5527:
            return SectWithSkill({11}) && AnyKnown({{1107, 180}, {1129, 200}, {1125, 170}});
        case 5528:
            return SectWithSkill({12}) && AnyKnown({{1209, 180}, {1210, 180}, {1217, 200}, {1218, 200}, {3827, 200}});
        case 5529:
            return SectWithSkill({13}) &&
                   AnyKnown({{1331, 180}, {1332, 180}, {1333, 180}, {1337, 200}, {1338, 200}, {1339, 200}, {1334, 170}});
        default:
            return false;
    }
}

// Tests the highest grant first, so a character who meets several rows gets the best level. Take
// 58669 with str 55, ins 27, fortune 45 and con 50: the full row fails on str 60, the partial row
// (50, at most 28, 40, 45) passes, and with the remaining conditions met the result is 150.
// Unknown items give 0.
int32_t ManualLevel(uint16_t item) {
    for (uint16_t t : kTimeOnlyManuals)
        if (t == item) {
            // Item 57974 asks for castration on top of the online time.
            if (item == 57974 && !Castrated()) return 0;
            return T4500() ? 200 : 0;
        }
    // The third turn done: the server lists the own character with the point cap (188/96).
    if (item == 33852) return CExp() >= 2000000000LL && OwnPoints().PointCap != 0 ? 1 : 0;
    for (const ManualRow& m : kManuals) {
        if (m.item != item) continue;
        if (Holds(m.full, m.skill) && HasManualPrerequisite(m.art, 1)) return 200;
        if (item == 58668 && Holds(k58668Row180, m.skill)) return 180;
        if (Holds(m.partial, m.skill) && HasManualPrerequisite(m.art, 3)) return 150;
        return 0;
    }
    return 0;
}

ByteString CheckSpecialArtItem(uint16_t item) {
    static const char* const kRefused = "『条件不合，无法使用』！";
    if (FightRecord() != nullptr) return "战斗中不能使用此物品";
    // Handled before the range test, because 58998 lies outside the ten items of the table and
    // would be refused there.
    if (item == 58998) return CExp() >= 100000000 && !KnowsArtAtLevel(3801, 0) ? ByteString() : ByteString(kRefused);
    if (item < 58652 || item > 58661) return kRefused;
    // `g6000` picks the G6000 gate when true and G4000 when false. `arts` must hold in any case,
    // while a carried token can stand in for `attrs`.
    struct SpecialRow {
        int64_t cexp, wexp;
        bool g6000, notCastrated;
        std::function<bool()> arts, attrs;
    };
    // The row order is the item order from 58652 on, and the same index yields the art and the
    // token, so rows must not be moved or inserted.
    const SpecialRow rows[10] = {
        {50 * M, 48000, true, true, [] { return KnowsArtAtLevel(3805, 100) && KnowsArtAtLevel(3931, 60) && KnowsArtAtLevel(3504, 60); },
         [] { return Ins() <= 20 && For() >= 45 && Con() >= 50; }},
        {48 * M, 45000, true, true, [] { return true; }, [] { return Ins() >= 70 && For() >= 50 && Con() >= 48; }},
        {44 * M, 35000, true, true, [] { return true; }, [] { return Ins() >= 65 && Con() >= 50; }},
        {44 * M, 43000, true, true, [] { return KnowsArtAtLevel(3809, 100); }, [] { return Cou() >= 35 && Con() >= 50; }},
        {45 * M, 40000, true, true, [] { return true; }, [] { return Ins() >= 60 && For() >= 50; }},
        {45 * M, 36000, true, true, [] { return KnowsArtAtLevel(2708, 150); },
         [] { return Str() >= 45 && For() >= 40 && Com() >= 40; }},
        {38 * M, 33000, true, false, [] { return true; }, [] { return Cou() >= 30 && For() >= 40 && Ale() >= 40; }},
        {45 * M, 38000, true, false, [] { return true; }, [] { return Cou() >= 28 && Com() >= 40; }},
        {40 * M, 34000, true, true, [] { return true; }, [] { return Str() >= 45 && Ins() >= 60 && Con() >= 45; }},
        {43 * M, 36000, false, false, [] { return KnowsArtAtLevel(3803, 60) || KnowsArtAtLevel(3843, 70); },
         [] { return Cou() >= 28 && Ins() >= 50 && Con() >= 45; }},
    };
    // For 58655 k is 3: the fourth row applies, the art that must still be unknown is 4023 + 3 =
    // 4026, and the token is 28209.
    const int k = item - 58652;
    const SpecialRow& r = rows[k];
    const bool a = CExp() >= r.cexp && WExp() >= r.wexp && (r.g6000 ? G6000() : G4000()) &&
                   (!r.notCastrated || !Castrated()) && r.arts() && !KnowsArtAtLevel(4023 + k, 0);
    const bool b = Skill(kInner) >= 130;
    const auto token = static_cast<uint16_t>(28206 + k);
    const bool carried = Role() != nullptr && Role()->CompareItemCount(token, 0, 1);  // bags and equipment
    // The token waives the attribute conditions only; experience, time, arts and the inner skill
    // are still required.
    const bool c = r.attrs() || carried;
    return a && b && c ? ByteString() : ByteString(kRefused);
}

// Counts the occupied art slots and looks for the same art in one pass, then tests the character's
// values. An empty result means the scroll may be used.
ByteString CheckArtScroll(int32_t art) {
    int held = 0;
    ByteString message;
    if (Role() != nullptr)
        for (const TMartialArt& a : Role()->MartialArts)
            if (a.ArtId != 0) {
                ++held;
                if (a.ArtId == art) message = "身上已有此套武学";
            }
    // Runs after the loop, so a full list replaces the message about an art already known.
    if (held >= EventRole().ArtCapacity) message = "身上武功已满,不能习得";
    if (!message.empty()) return message;
    static const char* const kShort = "条件不足";
    // These two arts return from their own branch: they ask neither WExp nor the inner and parry
    // skills of the general rule. 3879 also builds on 3809 at level 100.
    if (art == 3809 || art == 3879) {
        if (!(CExp() >= 40 * M && T4000() && For() >= 30 && Skill(kSword) >= 100)) return kShort;
        if (Castrated()) return kShort;
        if (art == 3879 && !KnowsArtAtLevel(3809, 100)) return kShort;
        return {};
    }
    if (!(CExp() >= 40 * M && WExp() >= 30000 && T4000() && Skill(kInner) >= 130 && Skill(kParry) >= 130)) return kShort;
    struct ScrollRow {
        int32_t art;
        int skill;
        bool notCastrated;
    };
    static constexpr ScrollRow kScrolls[] = {{3827, kWhip, true},   {4010, kUnarmed, false}, {4018, kSword, true},
                                             {4019, kSaber, true},  {4020, kStaff, true},    {4021, kUnarmed, true},
                                             {4247, kSpear, false}};
    // An art without a row here has to meet just the general conditions above. With a row, 4021
    // for example also needs unarmed 130 and no castration.
    for (const ScrollRow& s : kScrolls)
        if (s.art == art && (Skill(s.skill) < 130 || (s.notCastrated && Castrated()))) return kShort;
    return {};
}

// The limit is a fixed 50 here, whereas CheckArtScroll uses the role's ArtCapacity.
ByteString CheckArtListFull() {
    int held = 0;
    if (Role() != nullptr)
        for (const TMartialArt& a : Role()->MartialArts) held += a.ArtId != 0 ? 1 : 0;
    return held >= 50 ? ByteString("身上武功已满,不能习得") : ByteString();
}

ByteString CheckBattleArtItem(uint16_t item) {
    TFightRecord* const fr = FightRecord();
    static constexpr int32_t kCost[3] = {250, 300, 350};
    static constexpr int32_t kAura[3] = {10000, 15000, 20000};
    // Items come in groups of three rising grades: 58610 gives 7 % 3 = 1, so cost 300 and aura
    // 15000. Below 58603 k can be negative, so the range test has to stay ahead of the array
    // accesses.
    const int k = (item - 58603) % 3;
    if (item < 58603 || item > 58635) return {};
    int32_t cost = kCost[k];
    // Integer division: 250 becomes 25.
    if (Context().StageFlags().ReducedCost()) cost /= 10;
    if (fr == nullptr) return {};
    if (fr->FightKind == 10) return "门派比武,无法使用";
    const TFightHuman* own = OwnCombatant();
    // A missing own combatant counts as having no inner force and is refused here.
    if ((own != nullptr ? own->InnerForce : 0) < cost) return "内力不足";
    if (EvilAura() < kAura[k]) return "煞气不足";
    if (!WeaponFitsArtItem(item)) return "手上武器不符";
    return {};
}

// Reduces the weapon in equipment slot 6 to a class, then compares it with the class the item's
// range asks for. A weapon of kind 2 becomes class 12 and fits 58612 to 58620. Items outside the
// ranges never fit.
bool WeaponFitsArtItem(uint16_t item) {
    if (Role() == nullptr) return false;
    const uint16_t weapon = static_cast<uint16_t>(Role()->EquipSlots[6].ItemId);
    int cls;
    // These six weapons take their class from the table by position, not from their item record:
    // 15902 gives 11 and 15903 gives 14.
    if (weapon >= 15901 && weapon <= 15906) {
        static constexpr int kClasses[6] = {0, 11, 14, 12, 15, 13};
        cls = kClasses[weapon - 15901];
    } else {
        // Other weapons take the class of their item record: weapon classes 1-5 are the
        // weapon skills 11-15, anything else (no weapon too) is 0.
        const uint8_t kind = ItemRecordOfId(weapon).Kind;
        cls = kind >= 1 && kind <= 5 ? 10 + kind : 0;
    }
    // The class is 0 or 11 to 15 at this point, so these items are for fighting without one of the
    // five weapon classes.
    if ((item >= 58603 && item <= 58611) || (item >= 58630 && item <= 58632)) return cls <= 10 || cls > 15;
    if (item >= 58612 && item <= 58620) return cls == 12;
    if (item >= 58621 && item <= 58623) return cls == 11;
    if (item >= 58624 && item <= 58629) return cls == 13;
    if (item >= 58633 && item <= 58635) return cls == 15;
    return false;
}

// Kind 14 qualifies by map or by battle number, and kind 10 by a sect number above 100. The map is
// tested first, so on those three maps the battle number does not matter. Without a fight the
// answer is false.
bool IsSpecialBattle() {
    TFightRecord* const fr = FightRecord();
    if (fr == nullptr) return false;
    const uint8_t kind = fr->FightKind;
    const int32_t map = Context().OwnCharacter().MapId();
    if (kind == 14 && (map == 4802 || map == 4302 || map == 4600)) return true;
    if (kind == 10 && Sect() > 100) return true;
    const int32_t n = fr->BattleNumber;
    if (kind == 14 && ((n >= 127500 && n <= 127510) || n == 380200 || n == 380300 || n == 380900 || n == 645500 ||
                       n == 645600 || n == 819100))
        return true;
    return false;
}

}  // namespace qc
