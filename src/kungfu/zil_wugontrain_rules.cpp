/*
 * Holds the rules for passing martial arts from a teacher to an apprentice. The teacher's list is
 * filled with defaults or by the add functions, checked and clamped against the role's own levels,
 * and then either confirmed into id and level pairs or reverted. Both ways out rest on the Changed
 * mark and the saved copy in each entry. The apprentice's side turns a received list into rows to
 * show and tests the role against learning conditions. The functions work on a TeachState passed
 * in, and KFTeach gives the shared one. Refusals come back as message text, with an empty string
 * where there is nothing to say.
 */
#include "kungfu/zil_wugontrain_rules.h"

#include <algorithm>
#include <string>

#include "base/gbk_cut.h"
#include "base/packers.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "kungfu/vy_kfmanager.h"
#include "world/qo_role.h"

namespace qc {

// The index here is the basic skill index, the same one that selects a place in role.Skills, so
// the order must not change.
const std::array<const char*, 15> kBasicArtNames = TextPointers(BasicArtNamesShort);

// The condition labels keep the constant list's "闪躲踪跃" for label 12; the label drawn
// for it is its own.
const std::array<const char*, 26> kConditionLabels = TextPointers(BasicArtNames);

namespace {

struct KungfuTeachStateInstances {
    TeachState State;
};

// Counted in bytes: 18 hold nine two-byte GBK characters.
constexpr std::size_t kTeachNameBytes = 18;

// A teaching-list name as the window shows it, cut on a character boundary.
ByteString TeachName(const ByteString& name) { return CutGbk(name, kTeachNameBytes); }

// The own learned art with this id (all 50 places); null when none.
const TMartialArt* OwnArt(const Tqo_Role& role, int32_t artId) {
    for (const TMartialArt& a : role.MartialArts)
        if (a.ArtId == artId) return &a;
    return nullptr;
}

// Fifteen display ids, both ends included. They are a separate numbering from the skill index, and
// BasicSkillIndexOfDisplay converts between them.
bool IsBasicTeachId(int32_t id) { return id >= 8001 && id <= 8015; }

// The first free entry after the used ones, -1 when none is free among the entries that
// confirm and restore handle; with `name` found among the used ones, -2.
int32_t FreeTeachEntry(const TeachState& s, const ByteString& name) {
    // The used entries must be contiguous, as the scan stops at the first free one. It runs past
    // the handled entries so that a duplicate further back is still found.
    int32_t i = 0;
    while (i < TeachState::kEntries && s.TeachList[static_cast<std::size_t>(i)].Occupied()) {
        if (s.TeachList[static_cast<std::size_t>(i)].Name == name) return -2;
        ++i;
    }
    return i < TeachState::kHandledEntries ? i : -1;
}

ByteString PlaceTeachEntry(TeachState& s, int32_t at, int32_t artId, int32_t level, const ByteString& name,
                           int32_t& added) {
    if (at == -2) return "此武功已经列入传授栏";
    // A full list takes nothing more, without a word. It is full at 31 entries: confirm
    // sends and closing reverts only the first 31, so a later entry would be shown as set
    // but never reach the server, nor go when the window closes unconfirmed.
    if (at < 0) return {};
    // The saved fields keep their old content here, which is what lets RevertTeachList take the
    // addition back.
    TeachEntry& e = s.TeachList[static_cast<std::size_t>(at)];
    e.Name = TeachName(name);
    e.ArtId = static_cast<uint16_t>(artId);
    e.Level = static_cast<uint16_t>(level);
    e.Changed = 1;
    // The entry goes directly behind the used ones, so its index plus one is the new count.
    s.TeachCount = static_cast<uint8_t>(at + 1);
    added = at;
    return {};
}

bool UnteachableArt(int32_t id) {
    static constexpr int32_t kIds[] = {1002, 1033, 1305, 1519, 2202, 2203, 2511, 2606, 2611, 2709, 3004,
                                       3605, 3802, 3808, 3811, 3828, 3842, 3843, 3858, 3865, 3867, 3880};
    if (std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds)) return true;
    return (id >= 5500 && id <= 5529) || (id >= 4127 && id <= 4130);
}

const SelfArtPower* FindSelfArtPower(const TeachState& s, int32_t artId) {
    // Id 0 marks an unused row; the extra test keeps a lookup of 0 from matching one.
    for (const SelfArtPower& p : s.SelfArtPowers)
        if (p.ArtId != 0 && p.ArtId == artId) return &p;
    return nullptr;
}

ByteString TooHigh(int32_t limit) {
    return "设定此武功等级不能超过" + std::to_string(limit) + "级" + "  无门派只能要传授武功等级的80% 请重新输入";
}
ByteString TooLow(int32_t half) {
    return "设定此武功等级至少要超过" + std::to_string(half) + "级" +
           "  基本武功传授等级至少要传授此基本武功等级的一半 请重新输入";
}

}  // namespace

TeachState& KFTeach() { return Instance<KungfuTeachStateInstances>().State; }

// Takes 85 percent of a level and rounds to the nearest whole number, an exact half going to the
// even one. Level 10 gives 8.5 and so 8, level 30 gives 25.5 and so 26. The 64-bit product cannot
// overflow.
int32_t TeachLimit85(int32_t level) {
    const int64_t n = 85LL * level;
    int64_t q = n / 100;
    const int64_t r = n % 100;
    if (r > 50 || (r == 50 && q % 2 != 0)) ++q;
    return static_cast<int32_t>(q);
}

// An id that is not a basic art counts as level 0.
int32_t MasterBasicLevel(const Tqo_Role& role, int32_t displayId) {
    const int32_t k = BasicSkillIndexOfDisplay(displayId);
    if (k < 0) return 0;
    return role.Skills[static_cast<std::size_t>(k)].Level;
}

// Offers each basic art above level 2 at half the role's level, rounded down: 101 gives 50.
// Entries are appended without a duplicate test, so the list should not hold these arts yet.
void FillDefaultTeachList(TeachState& s, const Tqo_Role& role) {
    for (int32_t k = 0; k < kBasicSkillCount; ++k) {
        const int32_t level = role.Skills[static_cast<std::size_t>(k)].Level;
        if (level <= 2 || s.TeachCount >= TeachState::kEntries) continue;
        TeachEntry& e = s.TeachList[s.TeachCount++];
        // Current and saved values start out equal, so the defaults are the state that a later
        // revert returns to.
        e.Name = e.SavedName = kBasicArtNames[static_cast<std::size_t>(k)];
        e.ArtId = e.SavedArtId = static_cast<uint16_t>(BasicSkillDisplayId(k));
        e.Level = e.SavedLevel = static_cast<uint16_t>(level / 2);
    }
    s.TeachDataLoaded = true;
}

// Pulls the levels back into range after the role's own levels or sect membership changed. With a
// basic art at 100, the range is 50 to 100 in a sect and 50 to 85 without one.
void ReclampTeachList(TeachState& s, const Tqo_Role& role, bool withSect) {
    for (TeachEntry& e : s.TeachList) {
        if (e.ArtId == 0) continue;
        if (IsBasicTeachId(e.ArtId)) {
            const int32_t l = MasterBasicLevel(role, e.ArtId);
            const int32_t upper = withSect ? l : TeachLimit85(l);
            if (e.Level > upper) e.Level = static_cast<uint16_t>(upper);
            else if (e.Level < l / 2) e.Level = static_cast<uint16_t>(l / 2);
        } else if (const TMartialArt* a = OwnArt(role, e.ArtId)) {
            // Other learned arts have an upper limit only. An entry whose art the role does not
            // own is left as it is.
            const int32_t upper = withSect ? a->Level : TeachLimit85(a->Level);
            if (e.Level > upper) e.Level = static_cast<uint16_t>(upper);
        }
    }
}

ByteString AddBasicToTeachList(TeachState& s, const Tqo_Role& role, int32_t index, int32_t& added) {
    // Stays -1 unless an entry was really placed. A full list also returns an empty text, so the
    // caller has to look at this value to know whether something was added.
    added = -1;
    if (index < 0 || index >= kBasicSkillCount) return {};
    if (role.Skills[static_cast<std::size_t>(index)].Level == 0) return "此基本武功0级 无法传授";
    const ByteString name = kBasicArtNames[static_cast<std::size_t>(index)];
    // The art enters at level 0; the real level is set afterwards.
    return PlaceTeachEntry(s, FreeTeachEntry(s, name), BasicSkillDisplayId(index), 0, name, added);
}

ByteString AddLearnedToTeachList(TeachState& s, const TVy_KFManager& kf, bool withSect, int32_t artId,
                                 int32_t level, const ByteString& name, int32_t& added) {
    added = -1;
    if (kf.GetArtPower(artId, 100) > 50) return "武功威力过大 无法传授";
    const uint8_t category = kf.GetArtCategory(artId);
    if (category == 1 || category == 2 || category == 4) return "此武功无法传授";
    if (UnteachableArt(artId)) return "此武功无法传授";
    // Ids above 10000 are self-created arts, whose power comes from the table in the state. One
    // missing from that table is not refused here.
    if (!withSect && artId > 10000) {
        const SelfArtPower* p = FindSelfArtPower(s, artId);
        if (p != nullptr && p->Power > 31) return "自创武功威力过大 无法传授";
    }
    // With the test above, a role without a sect gets past this point only with a self-created
    // art.
    if (!withSect && artId < 10000) return "你尚无门派 只能传授基本武功和自创武功";
    const int32_t teachLevel = artId > 10000 ? TeachLimit85(level) : 0;
    // The search uses the cut name because the entries store cut names; a long name compared in
    // full would never match and could be listed twice.
    return PlaceTeachEntry(s, FreeTeachEntry(s, TeachName(name)), artId, teachLevel, name, added);
}

// An empty answer means that level v may be set. For a basic art at level 100 without a sect, 86
// is refused as above 85 and 49 as below 50.
ByteString CheckTeachLevel(const TeachEntry& e, const Tqo_Role& role, bool withSect, int32_t v) {
    if (!IsBasicTeachId(e.ArtId)) {
        for (const TMartialArt& a : role.MartialArts) {
            if (a.ArtId != e.ArtId) continue;
            if (withSect && a.Level < v) return "要传授的武功等级大于此武功的等级 请重新输入";
            if (!withSect && TeachLimit85(a.Level) < v) return TooHigh(TeachLimit85(a.Level));
        }
        return {};
    }
    const int32_t l = MasterBasicLevel(role, e.ArtId);
    // The fixed caps come before the role's own level, so a value over both reports the cap. Two
    // of the basic arts have the lower cap of 120.
    if ((e.ArtId == 8009 || e.ArtId == 8010) && v > 120) return "此基本武功传授不能超过120级";
    if (v > 140) return "此基本武功传授不能超过140级";
    if (withSect && l < v) return "要传授的武功等级大于此武功的等级 请重新输入";
    if (!withSect && TeachLimit85(l) < v) return TooHigh(TeachLimit85(l));
    if (v < l / 2) return TooLow(l / 2);
    return {};
}

// Returns the changed entries as id and level pairs in list order, empty when nothing changed. The
// saved copy is renewed at the same time, so a later revert goes back to this confirmed state.
ByteString ConfirmTeachList(TeachState& s) {
    ByteString pairs;
    for (int32_t i = 0; i < TeachState::kHandledEntries; ++i) {
        TeachEntry& e = s.TeachList[static_cast<std::size_t>(i)];
        if (e.Changed != 1) continue;
        e.SavedArtId = e.ArtId;
        e.SavedLevel = e.Level;
        e.SavedName = e.Name;
        pairs += PackInt16(e.ArtId) + PackInt16(e.Level);
        e.Changed = 0;
    }
    return pairs;
}

// Undoes everything since the last confirm. An entry added in between gets its saved id back, and
// where that is 0 the place is free again.
void RevertTeachList(TeachState& s) {
    for (int32_t i = 0; i < TeachState::kHandledEntries; ++i) {
        TeachEntry& e = s.TeachList[static_cast<std::size_t>(i)];
        if (e.Changed != 1) continue;
        e.ArtId = e.SavedArtId;
        e.Level = e.SavedLevel;
        e.Name = e.SavedName;
        e.Selected = e.SavedSelected;
        e.Changed = e.SavedChanged;
    }
    // The count is taken anew up to the first id of 0, since reverted additions may have shortened
    // the list.
    int32_t count = 0;
    while (count < TeachState::kHandledEntries && s.TeachList[static_cast<std::size_t>(count)].ArtId != 0) ++count;
    s.TeachCount = static_cast<uint8_t>(count);
}

// ---- the apprentice's side ---------------------------------------------------------------

long double SelfArtPowerOf(const TeachState& s, int32_t artId) {
    // A self-created art missing from the server's table counts as power 0.
    const SelfArtPower* p = FindSelfArtPower(s, artId);
    return p != nullptr ? p->Power : 0;
}

long double TeachArtPower(const TeachState& s, const TVy_KFManager& kf, int32_t artId) {
    return artId > 10000 ? SelfArtPowerOf(s, artId) : kf.GetArtPower(artId, 100);
}

// The bounds on experience are strict: power 31 needs more than 8,000,000, so exactly that amount
// fails. Power may be fractional: 25 falls in the 2,000,000 band, while 25.5 already needs more
// than 4,000,000.
bool TeachExperienceAllows(long double power, uint32_t combatExperience) {
    if (power < 21) return true;
    if (power >= 31) return combatExperience > 8000000;
    if (power > 25) return combatExperience > 4000000;
    return combatExperience > 2000000;
}

std::vector<LearnableRow> BuildLearnableRows(const TeachState& s, const TVy_KFManager& kf, const Tqo_Role& role) {
    std::vector<LearnableRow> rows;
    for (const TeachEntry& e : s.ReceivedTeachList) {
        // The first id of 0 ends the received list.
        if (e.ArtId == 0) break;
        const bool allowed = TeachExperienceAllows(TeachArtPower(s, kf, e.ArtId), role.Attr43);
        if (const TMartialArt* a = OwnArt(role, e.ArtId)) {
            // An owned art that the experience test refuses is left out altogether; it must not
            // fall through and appear again at level 0.
            if (allowed) rows.push_back({kf.GetArtName(e.ArtId, 0), a->Level});
            continue;
        }
        // Basic arts are recognised by name, and the position found doubles as the skill index.
        // They are listed whatever the experience test said.
        const auto basic = std::find_if(kBasicArtNames.begin(), kBasicArtNames.end(),
                                        [&e](const char* n) { return e.Name == n; });
        if (basic != kBasicArtNames.end()) {
            rows.push_back({e.Name, role.Skills[static_cast<std::size_t>(basic - kBasicArtNames.begin())].Level});
            continue;
        }
        if (allowed) rows.push_back({kf.GetArtName(e.ArtId, 0), 0});
    }
    return rows;
}

// ---- the learning conditions -------------------------------------------------------------

ByteString CheckLearnCondition(const Tqo_Role& role, int32_t i, int64_t v) {
    // The index i follows the order of the condition labels: 0 to 14 are the basic arts and 16 to
    // 22 map onto attrs, so 18 reads Attr32. An unknown index counts as met.
    int64_t own = 0;
    if (i >= 0 && i <= 14) own = role.Skills[static_cast<std::size_t>(i)].Level;
    else if (i == 15) own = role.SpecialSkillLevel;
    else if (i >= 16 && i <= 22) {
        const uint8_t attrs[7] = {role.Attr30, role.Attr31, role.Attr32, role.Attr33,
                                  role.Attr34, role.Attr35, role.Attr36};
        own = attrs[i - 16];
    } else if (i == 23) own = role.Attr61;
    else if (i == 24) own = role.Attr68;
    else if (i == 25) own = role.Attr43;
    else return {};
    // Reaching the value exactly is enough. Otherwise the note for this condition is returned.
    if (own >= v) return {};
    return ByteString(BasicArtLevelNotes[i]);
}

bool IsUltimateMove(int32_t artId) {
    static constexpr int32_t kIds[] = {1005, 1026, 1040, 1104, 1107, 1209, 1210, 1301, 1302, 1304, 1512, 1521, 2301,
                                       2309, 2504, 2605, 2618, 2620, 2708, 3108, 3205, 3301, 3601, 3602, 3603, 3607,
                                       3616, 3800, 3812, 3830, 3845, 3859, 3862, 3869, 3874, 3879, 3898};
    return std::find(std::begin(kIds), std::end(kIds), artId) != std::end(kIds);
}

// Finds which of the 15 basic arts belongs to an art. The first nonzero kind decides and is stored
// from 1, so a kind of 3 gives index 2.
int32_t ConditionKindEditor(const TVy_KFManager& kf, int32_t artId) {
    int32_t k = -1;
    if (artId <= 10000) {
        if (const KFAtrRecord* a = kf.AttributeAt(kf.FindArtIndex(artId)))
            for (const uint8_t kind : a->SkillKinds)
                if (kind != 0) {
                    k = kind - 1;
                    break;
                }
    } else {
        // Self-created arts are looked up under their id times 100, so 10001 becomes 1000100.
        k = kf.FindArtIndex(artId * 100);
    }
    // Only a basic-art editor can be meant; an art that names none has no such editor.
    return k >= 0 && k < 15 ? k : -1;
}

// Two passes are needed: an empty slot may lie before the one that already belongs to the art, and
// a single pass would then give the art a second slot. The result is -1 when all slots belong to
// other arts.
int32_t FindConditionSlot(const TeachState& s, int32_t artId) {
    for (int32_t i = 0; i < TeachState::kConditionSlots; ++i)
        if (s.LearnConditions[static_cast<std::size_t>(i)].ArtId == artId) return i;
    for (int32_t i = 0; i < TeachState::kConditionSlots; ++i)
        if (s.LearnConditions[static_cast<std::size_t>(i)].ArtId == 0) return i;
    return -1;
}

ByteString CheckConditionPowerRules(long double power, int32_t artId, int32_t k, const std::array<int64_t, 26>& values) {
    const int64_t experience = values[25];
    // An art whose attribute record names no basic kind has no basic condition to test.
    const int64_t basic = k >= 0 ? values[static_cast<std::size_t>(k)] : 80;
    if (power >= 31) {
        if (experience < 8000000 || basic < 80)
            return "依据此武功的强度系数 实战经验条件设定需大于8000000,相对应的基本武功条件设定需大于80级";
    } else if (power > 25) {
        if (experience < 4000000) return "依据此武功的强度系数 实战经验条件设定需大于4000000";
    } else if (power >= 21) {
        if (experience < 2000000) return "依据此武功的强度系数 实战经验条件设定需大于2000000";
    }
    // This applies on top of the power bands. An ultimate move of power 26 with experience set to
    // 5,000,000 passes its band but is refused here, as 8,000,000 is needed.
    if (IsUltimateMove(artId)) {
        if (basic < 80) return "必杀技 相对应基本武功条件设定需大于80级";
        if (experience < 8000000) return "必杀技 实战经验条件设定需大于8000000";
    }
    return {};
}

}  // namespace qc
