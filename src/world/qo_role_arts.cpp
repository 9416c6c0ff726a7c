// The own character's learned martial arts and advanced skills: the changes the server
// reports one art at a time, the level tests of items, commands and map events, the
// scaling when the character leaves a sect, and the sect rules on which placed arts a
// battle allows.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "core/client_context.h"
#include "core/skill_list_link.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"

namespace qc {

namespace {

constexpr std::array<uint16_t, 11> kMartialSects{10, 11, 12, 15, 19, 23, 25, 26, 32, 33, 36};
constexpr std::array<uint16_t, 5> kSpecialArts{3831, 3832, 3833, 3839, 3868};
constexpr uint16_t kSectContestBattle = 10;

bool IsMartialSectArt(uint16_t art) {
    return std::find(kMartialSects.begin(), kMartialSects.end(), art / 100) != kMartialSects.end();
}
bool IsSpecialArt(uint16_t art) { return std::find(kSpecialArts.begin(), kSpecialArts.end(), art) != kSpecialArts.end(); }
bool IsGunArt(uint16_t art) { return art >= 5500 && art <= 5529; }
bool RestrictsSpecialArts(uint16_t sect) { return sect == 12 || sect == 15 || sect == 26 || sect == 32; }

}  // namespace

bool Tqo_Role::IsSectOnlyArt(uint16_t art) {
    static constexpr uint16_t kArts[] = {1050, 1051, 1503, 1125, 1127, 1128, 1214, 1215, 1216, 1523, 1524, 1525, 1912,
                                         1913, 2130, 2131, 2132, 2225, 2226, 2227, 2311, 2312, 2313, 2514, 2515, 2516,
                                         2623, 2624, 2625, 3207, 3208, 3209, 3311, 3312, 3613, 3614, 3615, 2728, 1424,
                                         1425, 1426, 3314, 1915, 1314, 1315, 1325, 1334, 1335, 1336, 5529};
    return std::find(std::begin(kArts), std::end(kArts), art) != std::end(kArts);
}

void Tqo_Role::SetMartialArt(uint16_t artId, uint16_t level, int32_t experience) {
    if (level == 0 && experience == 0) return RemoveMartialArt(artId);
    const int count = std::min<int>(MartialArtCount, kMartialArtPlaces);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (MartialArts[i].ArtId != artId) continue;
        MartialArts[i].Level = level;
        MartialArts[i].Experience = experience;
        found = true;
    }
    if (found || count >= kMartialArtPlaces || artId == 0) return;
    MartialArts[count] = TMartialArt{0, level, experience, artId};
    MartialArtCount = static_cast<uint8_t>(count + 1);
}

void Tqo_Role::RemoveMartialArt(uint16_t artId) {
    const int count = std::min<int>(MartialArtCount, kMartialArtPlaces);
    for (int i = 0; i < count; ++i) {
        if (MartialArts[i].ArtId != artId) continue;
        std::copy(MartialArts.begin() + i + 1, MartialArts.begin() + count, MartialArts.begin() + i);
        MartialArts[count - 1] = TMartialArt{};
        MartialArtCount = static_cast<uint8_t>(count - 1);
        break;
    }
    for (uint16_t& placed : EquippedArts)
        if (placed == artId) placed = 0;
    // Equipment that asked for the art comes off.
    for (int slot = 1; slot <= 9; ++slot) {
        const int16_t id = EquipSlots[slot].ItemId;
        if (id != 0 && !MeetsItemRequirements(static_cast<uint16_t>(id))) Unequip(slot);
    }
}

void Tqo_Role::AddMartialArtProgress(uint16_t artId, int32_t levelChange, int32_t experienceChange) {
    int count = std::min<int>(MartialArtCount, kMartialArtPlaces);
    if (std::none_of(MartialArts.begin(), MartialArts.begin() + count, [&](const TMartialArt& a) { return a.ArtId == artId; })) {
        if (count >= kMartialArtPlaces) return;
        MartialArts[count] = TMartialArt{0, 0, 0, artId};
        MartialArtCount = static_cast<uint8_t>(++count);
    }
    for (int i = 0; i < count; ++i) {
        TMartialArt& a = MartialArts[i];
        if (a.ArtId != artId) continue;
        a.Level = static_cast<uint16_t>(std::clamp<int64_t>(int64_t{a.Level} + levelChange, 0, 65535));
        a.Experience = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{a.Experience} + experienceChange, 0, std::numeric_limits<int32_t>::max()));
    }
}

void Tqo_Role::SetMartialArtProgress(uint16_t artId, uint16_t level, int32_t experience) {
    for (TMartialArt& a : MartialArts) {
        if (a.ArtId != artId || artId == 0) continue;
        a.Level = level;
        a.Experience = experience;
        return;
    }
}

bool Tqo_Role::HasMartialArtLevel(uint16_t artId, uint16_t level, int mode) const {
    bool held = false, below = false, atLeast = false, upTo200 = false;
    for (const TMartialArt& a : MartialArts) {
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

bool Tqo_Role::HasMartialArt(uint16_t artId) const {
    return std::any_of(MartialArts.begin(), MartialArts.end(), [&](const TMartialArt& a) { return a.ArtId == artId; });
}

// Self-created arts carry ids of five digits and more.
bool Tqo_Role::HasSelfCreatedArt() const {
    return std::any_of(MartialArts.begin(), MartialArts.end(), [](const TMartialArt& a) { return a.ArtId >= 10000; });
}

int32_t Tqo_Role::CountHighMartialArts(uint16_t minLevel) const {
    return static_cast<int32_t>(std::count_if(MartialArts.begin(), MartialArts.end(), [&](const TMartialArt& a) {
        return a.ArtId >= 10000 && a.Level >= minLevel;
    }));
}

void Tqo_Role::ScaleMartialArts(uint8_t numerator, uint8_t denominator) {
    if (denominator == 0) return;
    for (TRoleSkill& s : Skills) {
        s.Level = static_cast<uint16_t>(uint32_t{numerator} * s.Level / denominator);
        s.Experience = 0;
    }
    // A removal moves the next art into the visited place, which is visited next.
    int place = 0;
    for (int visit = 0; visit < kMartialArtPlaces && place < std::min<int>(MartialArtCount, kMartialArtPlaces); ++visit) {
        TMartialArt& a = MartialArts[place];
        const uint16_t level = static_cast<uint16_t>(uint32_t{numerator} * a.Level / denominator);
        if (IsGunArt(a.ArtId) || IsSectOnlyArt(a.ArtId) || level == 0) {
            RemoveMartialArt(a.ArtId);
            continue;
        }
        a.Level = level;
        a.Experience = 0;
        ++place;
    }
    for (int i = MartialArtCount; i < kMartialArtPlaces; ++i) MartialArts[i] = TMartialArt{};
    for (int slot = 1; slot <= 9; ++slot) {
        const int16_t id = EquipSlots[slot].ItemId;
        if (id != 0 && !MeetsItemRequirements(static_cast<uint16_t>(id))) Unequip(slot);
    }
    RefreshSkillList();
}

// On entering a battle the server is asked to clear the placed arts of other sects that
// the own sect may not use there.
void Tqo_Role::ClearForeignArtKeys() {
    const uint16_t sect = GetFactionId();
    if (sect != 19 && !RestrictsSpecialArts(sect)) return;
    for (size_t place = 0; place < EquippedArts.size(); ++place) {
        const uint16_t art = EquippedArts[place];
        if (art == 0 || art / 100 == sect) continue;
        bool clear = sect == 19;
        bool last = false;
        if (!clear && IsSpecialArt(art)) clear = last = true;
        else if (!clear) clear = IsMartialSectArt(art);
        if (clear && MsgSender()) SendWugonSelect(*MsgSender(), static_cast<int64_t>(place), 0);
        if (last) return;
    }
}

// Outside a battle there is no battle kind, so the sect-contest exception does not apply.
bool Tqo_Role::CanUseMartialArt(uint16_t artId) const {
    const uint16_t sect = GetFactionId();
    const bool contest = Context().Battle().RunningFightKind() == kSectContestBattle;
    if (contest && (sect == 10 || sect == 11 || sect == 23)) return true;
    if (artId == 0) return true;
    if (sect == 10 || sect == 11 || sect == 19) return artId / 100 == sect;
    if (sect == 23) return artId == 3800 || artId / 100 == 23;
    if (RestrictsSpecialArts(sect)) return artId / 100 == sect || (!IsSpecialArt(artId) && !IsMartialSectArt(artId));
    return true;
}

int32_t Tqo_Role::CountAdvancedSkills() const {
    return static_cast<int32_t>(
        std::count_if(AdvancedSkills.begin(), AdvancedSkills.end(), [](const TAdvancedSkill& s) { return s.Slot != 0; }));
}

void Tqo_Role::DeleteAdvancedSkill(uint8_t category, uint8_t slot) {
    for (TAdvancedSkill& s : AdvancedSkills) {
        if (s.Category != category || s.Slot != slot) continue;
        s = TAdvancedSkill{};
        Context().MessageLog().AddNote("删除成功", 0);
        break;
    }
    std::stable_partition(AdvancedSkills.begin(), AdvancedSkills.end(), [](const TAdvancedSkill& s) { return s.Slot != 0; });
    for (TAdvancedSkill& s : AdvancedSkills)
        if (s.Slot == 0) s = TAdvancedSkill{};
}

}  // namespace qc
