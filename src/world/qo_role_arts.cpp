// The own character's martial arts and advanced skills by the server's changes and the
// sect rules.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "core/client_context.h"
#include "core/skill_list_link.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"
#include "world/role_arts.h"

namespace qc {

namespace {

// Keeps the own character's list of martial arts and decides which arts a sect may use. The list
// is packed: the first MartialArtCount places are in use, and a removal closes the gap, so the
// count and the entries have to change together. Removing an art also empties the places it was
// put in and takes off equipment whose requirements are no longer met. The sect rules rest on the
// art id divided by 100 being the sect, so 1906 belongs to sect 19. The advanced skills are a
// separate list, where slot 0 marks an empty place.
constexpr std::array<uint16_t, 11> kMartialSects{10, 11, 12, 15, 19, 23, 25, 26, 32, 33, 36};
// These need a list of their own: 3831 / 100 is 38, which is not among the sects above, so
// IsMartialSectArt does not catch them.
constexpr std::array<uint16_t, 5> kSpecialArts{3831, 3832, 3833, 3839, 3868};
constexpr uint16_t kSectContestBattle = 10;

bool IsMartialSectArt(uint16_t art) {
    return std::find(kMartialSects.begin(), kMartialSects.end(), art / 100) != kMartialSects.end();
}
bool IsSpecialArt(uint16_t art) { return std::find(kSpecialArts.begin(), kSpecialArts.end(), art) != kSpecialArts.end(); }
bool IsGunArt(uint16_t art) { return art >= 5500 && art <= 5529; }
bool RestrictsSpecialArts(uint16_t sect) { return sect == 12 || sect == 15 || sect == 26 || sect == 32; }

}  // namespace

// ScaleMartialArts removes the arts listed here whatever their level. The list is not sorted, so
// it is searched from the front and a new id may go anywhere.
bool IsSectOnlyArt(uint16_t art) {
    static constexpr uint16_t kArts[] = {1050, 1051, 1503, 1125, 1127, 1128, 1214, 1215, 1216, 1523, 1524, 1525, 1912,
                                         1913, 2130, 2131, 2132, 2225, 2226, 2227, 2311, 2312, 2313, 2514, 2515, 2516,
                                         2623, 2624, 2625, 3207, 3208, 3209, 3311, 3312, 3613, 3614, 3615, 2728, 1424,
                                         1425, 1426, 3314, 1915, 1314, 1315, 1325, 1334, 1335, 1336, 5529};
    return std::find(std::begin(kArts), std::end(kArts), art) != std::end(kArts);
}

// Sets absolute values. Level 0 together with experience 0 means removal; level 0 with some
// experience is stored as it is. An unknown art is appended if a place is free and otherwise
// dropped silently.
void SetMartialArt(Tqo_Role& role, uint16_t artId, uint16_t level, int32_t experience) {
    if (level == 0 && experience == 0) return RemoveMartialArt(role, artId);
    const int count = std::min<int>(role.MartialArtCount, Tqo_Role::kMartialArtPlaces);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (role.MartialArts[i].ArtId != artId) continue;
        role.MartialArts[i].Level = level;
        role.MartialArts[i].Experience = experience;
        found = true;
    }
    if (found || count >= Tqo_Role::kMartialArtPlaces || artId == 0) return;
    role.MartialArts[count] = TMartialArt{0, level, experience, artId};
    role.MartialArtCount = static_cast<uint8_t>(count + 1);
}

void RemoveMartialArt(Tqo_Role& role, uint16_t artId) {
    const int count = std::min<int>(role.MartialArtCount, Tqo_Role::kMartialArtPlaces);
    for (int i = 0; i < count; ++i) {
        if (role.MartialArts[i].ArtId != artId) continue;
        // Moves the later arts down by one: with four arts and index 1 removed, places 2 and 3 go
        // to 1 and 2, place 3 is emptied and the count becomes 3.
        std::copy(role.MartialArts.begin() + i + 1, role.MartialArts.begin() + count, role.MartialArts.begin() + i);
        role.MartialArts[count - 1] = TMartialArt{};
        role.MartialArtCount = static_cast<uint8_t>(count - 1);
        break;
    }
    // Runs even if the art was not in the list, so no placed key is left pointing at it.
    for (uint16_t& placed : role.EquippedArts)
        if (placed == artId) placed = 0;
    // Equipment that asked for the art comes off.
    for (int slot = 1; slot <= 9; ++slot) {
        const int16_t id = role.EquipSlots[slot].ItemId;
        if (id != 0 && !role.MeetsItemRequirements(static_cast<uint16_t>(id))) role.Unequip(slot);
    }
}

// Applies changes relative to the present values. A missing art is first added at 0, so a change
// of +1 leaves it at level 1. Unlike SetMartialArt, an art that ends at 0 and 0 stays in the list.
void AddMartialArtProgress(Tqo_Role& role, uint16_t artId, int32_t levelChange, int32_t experienceChange) {
    int count = std::min<int>(role.MartialArtCount, Tqo_Role::kMartialArtPlaces);
    if (std::none_of(role.MartialArts.begin(), role.MartialArts.begin() + count, [&](const TMartialArt& a) { return a.ArtId == artId; })) {
        if (count >= Tqo_Role::kMartialArtPlaces) return;
        role.MartialArts[count] = TMartialArt{0, 0, 0, artId};
        // The local count grows too, so the loop below reaches the new entry.
        role.MartialArtCount = static_cast<uint8_t>(++count);
    }
    for (int i = 0; i < count; ++i) {
        TMartialArt& a = role.MartialArts[i];
        if (a.ArtId != artId) continue;
        // Added in 64 bits and then limited, so nothing wraps: 65000 + 1000 becomes 65535, and 5 -
        // 9 becomes 0.
        a.Level = static_cast<uint16_t>(std::clamp<int64_t>(int64_t{a.Level} + levelChange, 0, 65535));
        a.Experience = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{a.Experience} + experienceChange, 0, std::numeric_limits<int32_t>::max()));
    }
}

// Changes the first entry of an art already held and adds nothing. Id 0 is skipped because it
// would match an empty place.
void SetMartialArtProgress(Tqo_Role& role, uint16_t artId, uint16_t level, int32_t experience) {
    for (TMartialArt& a : role.MartialArts) {
        if (a.ArtId != artId || artId == 0) continue;
        a.Level = level;
        a.Experience = experience;
        return;
    }
}

// Mode 1 asks for missing or below the level, mode 2 for at least the level, mode 3 for at least
// the level but not above 200; any other mode gives false. With level 30, an art at 30 fails mode
// 1 and passes 2 and 3, and one at 201 passes only mode 2.
bool HasMartialArtLevel(const Tqo_Role& role, uint16_t artId, uint16_t level, int mode) {
    bool held = false, below = false, atLeast = false, upTo200 = false;
    for (const TMartialArt& a : role.MartialArts) {
        if (a.ArtId != artId) continue;
        held = true;
        below = below || a.Level < level;
        atLeast = atLeast || a.Level >= level;
        upTo200 = upTo200 || (a.Level >= level && a.Level <= 200);
    }
    switch (mode) {
    case 1: return !held || below;
    case 2: return atLeast;
    case 3: return upTo200;
    default: return false;
    }
}

bool HasMartialArt(const Tqo_Role& role, uint16_t artId) {
    return std::any_of(role.MartialArts.begin(), role.MartialArts.end(), [&](const TMartialArt& a) { return a.ArtId == artId; });
}

// Self-created arts carry ids of five digits and more.
bool HasSelfCreatedArt(const Tqo_Role& role) {
    return std::any_of(role.MartialArts.begin(), role.MartialArts.end(), [](const TMartialArt& a) { return a.ArtId >= 10000; });
}

// Counts self-created arts only; an ordinary art of any level is left out.
int32_t CountHighMartialArts(const Tqo_Role& role, uint16_t minLevel) {
    return static_cast<int32_t>(std::count_if(role.MartialArts.begin(), role.MartialArts.end(), [&](const TMartialArt& a) {
        return a.ArtId >= 10000 && a.Level >= minLevel;
    }));
}

void ScaleMartialArts(Tqo_Role& role, uint8_t numerator, uint8_t denominator) {
    if (denominator == 0) return;
    for (TRoleSkill& s : role.Skills) {
        // Multiplied before dividing, so the fraction is not lost: 3/4 of 50 is 150 / 4 = 37. A
        // skill that falls to 0 stays in its place, while an art that does so is removed below.
        s.Level = static_cast<uint16_t>(uint32_t{numerator} * s.Level / denominator);
        s.Experience = 0;
    }
    // A removal moves the next art into the visited place, which is visited next.
    int place = 0;
    for (int visit = 0; visit < Tqo_Role::kMartialArtPlaces && place < std::min<int>(role.MartialArtCount, Tqo_Role::kMartialArtPlaces); ++visit) {
        TMartialArt& a = role.MartialArts[place];
        const uint16_t level = static_cast<uint16_t>(uint32_t{numerator} * a.Level / denominator);
        if (IsGunArt(a.ArtId) || IsSectOnlyArt(a.ArtId) || level == 0) {
            // The id is passed by value, so the shift inside cannot change it midway. Afterwards
            // the reference a shows the next art or an empty place, hence the continue without
            // advancing.
            RemoveMartialArt(role, a.ArtId);
            continue;
        }
        a.Level = level;
        a.Experience = 0;
        ++place;
    }
    for (int i = role.MartialArtCount; i < Tqo_Role::kMartialArtPlaces; ++i) role.MartialArts[i] = TMartialArt{};
    // Needed besides the check inside RemoveMartialArt: arts that were kept have lost levels too,
    // and there may have been no removal at all.
    for (int slot = 1; slot <= 9; ++slot) {
        const int16_t id = role.EquipSlots[slot].ItemId;
        if (id != 0 && !role.MeetsItemRequirements(static_cast<uint16_t>(id))) role.Unequip(slot);
    }
    RefreshSkillList();
}

// On entering a battle the server is asked to clear the placed arts of other sects that
// the own sect may not use there.
void ClearForeignArtKeys(const Tqo_Role& role) {
    const uint16_t sect = role.GetFactionId();
    // Only sects 12, 15, 19, 26 and 32 go on. The role is const: its places stay as they are here,
    // and only requests are sent.
    if (sect != 19 && !RestrictsSpecialArts(sect)) return;
    for (size_t place = 0; place < role.EquippedArts.size(); ++place) {
        const uint16_t art = role.EquippedArts[place];
        if (art == 0 || art / 100 == sect) continue;
        bool clear = sect == 19;
        bool last = false;
        // A special art is cleared and ends the walk. For sect 12 with 1906, 3831 and 2311 placed
        // in that order, requests go out for the first two and the third is not looked at.
        if (!clear && IsSpecialArt(art)) clear = last = true;
        else if (!clear) clear = IsMartialSectArt(art);
        if (clear && MsgSender()) SendWugonSelect(*MsgSender(), static_cast<int64_t>(place), 0);
        if (last) return;
    }
}

// Outside a battle there is no battle kind, so the sect-contest exception does not apply.
bool CanUseMartialArt(const Tqo_Role& role, uint16_t artId) {
    const uint16_t sect = role.GetFactionId();
    const bool contest = Context().Battle().RunningFightKind() == kSectContestBattle;
    // Stands before the sect rules, so these three sects may use any art in a contest; sect 19 is
    // not exempt.
    if (contest && (sect == 10 || sect == 11 || sect == 23)) return true;
    if (artId == 0) return true;
    if (sect == 10 || sect == 11 || sect == 19) return artId / 100 == sect;
    if (sect == 23) return artId == 3800 || artId / 100 == 23;
    // For sect 15, art 1503 passes as its own, 1906 and 3831 are refused, and 2728 passes because
    // 27 is not in the list of sects.
    if (RestrictsSpecialArts(sect)) return artId / 100 == sect || (!IsSpecialArt(artId) && !IsMartialSectArt(artId));
    return true;
}

int32_t CountAdvancedSkills(const Tqo_Role& role) {
    return static_cast<int32_t>(
        std::count_if(role.AdvancedSkills.begin(), role.AdvancedSkills.end(), [](const TAdvancedSkill& s) { return s.Slot != 0; }));
}

void DeleteAdvancedSkill(Tqo_Role& role, uint8_t category, uint8_t slot) {
    for (TAdvancedSkill& s : role.AdvancedSkills) {
        if (s.Category != category || s.Slot != slot) continue;
        s = TAdvancedSkill{};
        Context().MessageLog().AddNote("删除成功", 0);
        break;
    }
    // Closes the gap without changing the order of the remaining skills. The loop after it wipes
    // whatever other fields the empty entries at the end still hold.
    std::stable_partition(role.AdvancedSkills.begin(), role.AdvancedSkills.end(), [](const TAdvancedSkill& s) { return s.Slot != 0; });
    for (TAdvancedSkill& s : role.AdvancedSkills)
        if (s.Slot == 0) s = TAdvancedSkill{};
}

}  // namespace qc
