// The own character's mercenaries, pets and apprentices.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_companions.h"

namespace qc {

namespace {

// Keeps the own character's mercenaries, apprentices and pets, and passes changes on to the copies
// that the avatar carries. Pet records sit in the role, while their money sits in the one
// RoleCompanions instance under the same place number, so both have to move together. ActivePet
// and ActiveMercenary select the record that most setters work on; with an invalid selection these
// setters do nothing. Values travel as int64_t and are range-checked by Store before they reach a
// field. Places are counted from 1, up to 5 for pets and 4 for mercenaries, and a place is free
// when InUse is 0.
struct RoleCompanionInstances {
    RoleCompanions Companions;
};

// Place 0 exists in the arrays but holds no pet, so an ActivePet of 0 means that none is active.
bool ValidPetPlace(int place) { return place >= 1 && place <= 5; }

// Widens each field to int64_t, so one return type serves them all. Money comes in separately
// because TRolePet is not where it is kept.
int64_t ReadPetField(const TRolePet& p, int32_t money, PetField f) {
    switch (f) {
    case PetField::Tameness: return p.Tameness;
    case PetField::Growth: return p.Growth;
    case PetField::Satiety: return p.Satiety;
    case PetField::Fatigue: return p.Fatigue;
    case PetField::Learning: return p.Learning;
    case PetField::Strength: return p.Strength;
    case PetField::Stamina: return p.Stamina;
    case PetField::Speed: return p.Speed;
    case PetField::Mood: return p.Mood;
    case PetField::MoodState: return p.MoodState;
    case PetField::Health: return p.Health;
    case PetField::GrowthPoints: return p.GrowthPoints;
    case PetField::JobSkill: return p.JobSkill;
    case PetField::Money: return money;
    case PetField::Life1: case PetField::Life2: case PetField::Life3:
    case PetField::Life4: case PetField::Life5: case PetField::Life6:
        // Life1 to Life6 have to stay consecutive in the enum, because the distance from Life1 is
        // the array index: Life3 gives 2.
        return p.LifeSkillExp[static_cast<size_t>(f) - static_cast<size_t>(PetField::Life1)];
    }
    return 0;
}

template <typename T>
void Store(T& place, int64_t v) {
    // An unfit value throws instead of being cut off, and the field keeps its old content: 256 for
    // the one-byte MoodState would otherwise become 0. T needs a range that fits into int64_t.
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw RangeError("pet or mercenary value " + std::to_string(v));
    place = static_cast<T>(v);
}

void WritePetField(TRolePet& p, int32_t& money, PetField f, int64_t v) {
    switch (f) {
    case PetField::Tameness: return Store(p.Tameness, v);
    case PetField::Growth: return Store(p.Growth, v);
    case PetField::Satiety: return Store(p.Satiety, v);
    case PetField::Fatigue: return Store(p.Fatigue, v);
    case PetField::Learning: return Store(p.Learning, v);
    case PetField::Strength: return Store(p.Strength, v);
    case PetField::Stamina: return Store(p.Stamina, v);
    case PetField::Speed: return Store(p.Speed, v);
    case PetField::Mood: return Store(p.Mood, v);
    case PetField::MoodState: return Store(p.MoodState, v);
    case PetField::Health: return Store(p.Health, v);
    case PetField::GrowthPoints: return Store(p.GrowthPoints, v);
    case PetField::JobSkill: return Store(p.JobSkill, v);
    case PetField::Money: return Store(money, v);
    case PetField::Life1: case PetField::Life2: case PetField::Life3:
    case PetField::Life4: case PetField::Life5: case PetField::Life6:
        return Store(p.LifeSkillExp[static_cast<size_t>(f) - static_cast<size_t>(PetField::Life1)], v);
    }
}

// The own avatar's pet follower, or null.
Tzv_Pet* OwnPetFollower() {
    // Null when there is no manager, no own avatar or no pet on it. The avatar keeps ownership, so
    // fetch the pointer anew after anything that may replace the pet.
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own ? own->Pet.get() : nullptr;
}

// The follower of the own avatar, attached for `kind` first when it has none.
Tzv_Pet* AttachedPetFollower(Tqo_Role& role, int32_t kind) {
    // The follower is looked up again after attaching, and without an avatar link nothing is
    // attached. The result can therefore still be null and callers have to test it.
    if (OwnPetFollower() == nullptr && role.AvatarLink() != nullptr) role.AvatarLink()->AttachPet(kind);
    return OwnPetFollower();
}

// The follower's copy of one value of the active pet (the health state has none).
void WriteFollowerCopy(Tzv_Pet& pet, PetField f, int64_t v) {
    switch (f) {
    case PetField::Tameness: return Store(pet.Tameness, v);
    case PetField::Growth: return Store(pet.Growth, v);
    case PetField::Satiety: return Store(pet.Satiety, v);
    case PetField::Fatigue: return Store(pet.Fatigue, v);
    case PetField::Learning: return Store(pet.Learning, v);
    case PetField::Strength: return Store(pet.Strength, v);
    case PetField::Stamina: return Store(pet.Stamina, v);
    case PetField::Speed: return Store(pet.Speed, v);
    case PetField::Mood: return Store(pet.Mood, v);
    case PetField::MoodState: return Store(pet.MoodState, v);
    case PetField::Health: return;
    case PetField::GrowthPoints: return Store(pet.GrowthPoints, v);
    // JobSkill in the record corresponds to JobExperience in the follower.
    case PetField::JobSkill: return Store(pet.JobExperience, v);
    case PetField::Money: return Store(pet.Money, v);
    case PetField::Life1: case PetField::Life2: case PetField::Life3:
    case PetField::Life4: case PetField::Life5: case PetField::Life6:
        return Store(pet.LifeSkillExp[static_cast<size_t>(f) - static_cast<size_t>(PetField::Life1)], v);
    }
}

const auto kJobNames = TextPointers(LifeSkillNames);

constexpr uint16_t kPetBackpack = 58205;

}  // namespace

RoleCompanions& OwnCompanions() { return Instance<RoleCompanionInstances>().Companions; }

// ---- mercenaries and apprentices ------------------------------------------------------

const TRoleMercenary& ActiveMercenary(const RoleCompanions& c) {
    // A shared blank record, so that callers get a valid reference even when no mercenary is
    // active.
    static const TRoleMercenary kNone{};
    return c.ActiveMercenary >= 1 && c.ActiveMercenary <= 4 ? c.Mercenaries[c.ActiveMercenary] : kNone;
}

namespace {

void WriteMercenaryField(TRoleMercenary& m, MercenaryField field, int64_t value) {
    switch (field) {
    case MercenaryField::Level: Store(m.Level, value); break;
    case MercenaryField::Experience: Store(m.Experience, value); break;
    case MercenaryField::Qi: Store(m.Qi, value); break;
    case MercenaryField::QiMax: Store(m.QiMax, value); break;
    case MercenaryField::ActionMode: Store(m.ActionMode, value); break;
    }
}

}  // namespace

// Works on the active mercenary only. The value is written twice, to the companion record and to
// the player record of the own avatar, and both writes go through the same range check.
void SetMercenaryValue(RoleCompanions& c, MercenaryField field, int64_t value) {
    if (c.ActiveMercenary < 1 || c.ActiveMercenary > 4) return;
    WriteMercenaryField(c.Mercenaries[c.ActiveMercenary], field, value);
    // The copy in the own avatar's player record.
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    // Without a manager, avatar or player only the companion record changes.
    if (Tqo_Player* player = own != nullptr ? own->Player() : nullptr) WriteMercenaryField(player->MercenaryBlock, field, value);
}

bool MercenaryPlacesFull(const RoleCompanions& c) {
    for (int p = 1; p <= 4; ++p)
        if (c.Mercenaries[static_cast<size_t>(p)].InUse == 0) return false;
    return true;
}

void RemoveMercenaryPlace(RoleCompanions& c, int place) {
    if (place < 1 || place > 4) return;
    // Closes the gap so that used places stay together: removing place 2 copies 3 to 2 and 4 to 3.
    // For place 4 the loop does not run.
    for (int p = place; p <= 3; ++p) c.Mercenaries[static_cast<size_t>(p)] = c.Mercenaries[static_cast<size_t>(p + 1)];
    // Clearing InUse is enough to free the place. The other fields keep old data, so readers have
    // to test InUse first.
    c.Mercenaries[4].InUse = 0;
}

uint16_t GetApprenticeCount(const RoleCompanions& c) {
    return static_cast<uint16_t>(
        std::count_if(c.Apprentices.begin(), c.Apprentices.end(), [](const RoleApprentice& a) { return a.Id != 0; }));
}

// ---- pets ------------------------------------------------------------------------------

int64_t GetPetValue(const Tqo_Role& role, PetField field) {
    // With no active pet the answer is 0, which a caller cannot tell from a real value of 0.
    if (!ValidPetPlace(role.ActivePet)) return 0;
    return ReadPetField(role.PetPlaces[role.ActivePet], OwnCompanions().PetMoney[role.ActivePet], field);
}

void SetPetValue(Tqo_Role& role, PetField field, int64_t value) {
    if (!ValidPetPlace(role.ActivePet)) return;
    // Money takes its own way because it has a further copy in role.PetMoney. Storing it in a
    // local first means that 3000000000, too large for int32_t, throws before any copy has
    // changed.
    if (field == PetField::Money) {
        int32_t money = 0;
        Store(money, value);
        return SetPetMoney(role, money);
    }
    WritePetField(role.PetPlaces[role.ActivePet], OwnCompanions().PetMoney[role.ActivePet], field, value);
    if (Tzv_Pet* pet = OwnPetFollower()) WriteFollowerCopy(*pet, field, value);
}

void CopyActivePetToFollower(const Tqo_Role& role) {
    Tzv_Pet* pet = OwnPetFollower();
    if (pet == nullptr || !ValidPetPlace(role.ActivePet)) return;
    const TRolePet& p = role.PetPlaces[role.ActivePet];
    const int32_t money = OwnCompanions().PetMoney[role.ActivePet];
    // Relies on PetField running without gaps from 0 to Life6 as its last value; a field added
    // after Life6 would be missed. Kind and Name are not among these fields and are not copied
    // here.
    for (uint8_t f = 0; f <= static_cast<uint8_t>(PetField::Life6); ++f)
        WriteFollowerCopy(*pet, static_cast<PetField>(f), ReadPetField(p, money, static_cast<PetField>(f)));
}

void SetPetKind(Tqo_Role& role, int32_t kind) {
    if (!ValidPetPlace(role.ActivePet)) return;
    role.PetPlaces[role.ActivePet].Kind = kind;
    // A follower that was already there needs the new kind as well, so SetKind is called whether
    // or not one has just been attached.
    if (Tzv_Pet* pet = AttachedPetFollower(role, kind)) pet->SetKind(kind);
}

// Keeps three places equal: the companion money, role.PetMoney and the follower. Unlike the other
// value setters, it attaches a missing follower, using the kind in the record.
void SetPetMoney(Tqo_Role& role, int32_t money) {
    if (!ValidPetPlace(role.ActivePet)) return;
    OwnCompanions().PetMoney[role.ActivePet] = money;
    role.PetMoney = money;
    if (Tzv_Pet* pet = AttachedPetFollower(role, role.PetPlaces[role.ActivePet].Kind)) pet->Money = money;
}

void SetPetName(Tqo_Role& role, const ByteString& name) {
    if (!ValidPetPlace(role.ActivePet)) return;
    // The record keeps at most 10 bytes, while the follower gets the full name: of 12 bytes the
    // record holds the first 10.
    role.PetPlaces[role.ActivePet].Name = name.substr(0, std::min<size_t>(name.size(), 10));
    if (Tzv_Pet* pet = OwnPetFollower()) pet->Name = name;
}

void SetPetMoodStateFromMood(Tqo_Role& role, int place, uint8_t mood) {
    if (!ValidPetPlace(place)) return;
    uint8_t& state = role.PetPlaces[static_cast<size_t>(place)].MoodState;
    // The bounds are inclusive: 24 gives state 3, 25 gives 4, 50 gives 0 and 76 gives 2. A mood
    // above 100 leaves the state as it was.
    if (mood <= 24) state = 3;
    else if (mood <= 49) state = 4;
    else if (mood <= 75) state = 0;
    else if (mood <= 100) state = 2;
}

void SetPetHealthState(Tqo_Role& role, int place, uint8_t value) {
    // Health takes only 0 or 1; other values are ignored without an error.
    if (!ValidPetPlace(place) || value > 1) return;
    role.PetPlaces[static_cast<size_t>(place)].Health = value;
}

void RemovePetPlace(Tqo_Role& role, int place) {
    // Place 0 is shorthand for the active pet, and the check that follows also catches the case of
    // no active pet.
    if (place == 0) place = role.ActivePet;
    if (!ValidPetPlace(place)) return;
    std::array<int32_t, 6>& money = OwnCompanions().PetMoney;
    for (int p = place; p <= 4; ++p) {
        role.PetPlaces[static_cast<size_t>(p)] = role.PetPlaces[static_cast<size_t>(p + 1)];
        // Money moves in the same step as the record, or the pets behind the gap would end up with
        // each other's money.
        money[static_cast<size_t>(p)] = money[static_cast<size_t>(p + 1)];
    }
    role.PetPlaces[5].InUse = 0;
}

uint8_t PetJobLevel(int32_t experience) {
    if (experience <= 0) return 0;
    // Level n starts at 150 * (n - 1) squared: 149 gives level 1, 150 gives 2 and 600 gives 3.
    const double level = std::floor(std::sqrt(static_cast<double>(experience) / 150.0)) + 1.0;
    // The cap comes before the cast because the largest int32_t would give level 3784, which does
    // not fit into a byte.
    return static_cast<uint8_t>(std::min(level, 255.0));
}

uint8_t PetLifeSkillLevel(int32_t experience) {
    if (experience <= 0) return 0;
    int32_t before = 0;
    for (int32_t n = 1; n <= 20; ++n) {
        // Step n covers five levels at n experience each, so the steps end at 5, 15, 30 and so on
        // up to 1050, which is level 100.
        const int32_t total = 5 * n * (n + 1) / 2;
        if (experience == total) return static_cast<uint8_t>(5 * n);
        // For experience 20 the step is n = 3, with 15 used up before it: 5 * 2 + (20 - 15) / 3
        // gives level 11, the division rounding down.
        if (experience < total) return static_cast<uint8_t>(5 * (n - 1) + (experience - before) / n);
        before = total;
    }
    return 100;
}

// The backpack on the pet adds 20.
int32_t GetPetLoadCapacity(const Tqo_Role& role) {
    if (!ValidPetPlace(role.ActivePet)) return 0;
    const TRolePet& pet = role.PetPlaces[role.ActivePet];
    int32_t capacity = (pet.Strength + pet.Stamina) / 6;
    // The search stops at the first backpack, so a second one adds nothing. Strength 50 and
    // stamina 45 give 95 / 6 = 15, or 35 with the backpack.
    if (std::find(role.PetBagItems.begin(), role.PetBagItems.end(), kPetBackpack) != role.PetBagItems.end()) capacity += 20;
    return capacity;
}

// Several kinds may share one item, so the item does not lead back to a single kind. Unlisted
// kinds, such as 52008, give 0.
uint16_t PetKindItem(int32_t kind) {
    switch (kind) {
    case 52012: return 50051;
    case 52015: return 50052;
    case 52018: case 52019: return 50053;
    case 52004: case 52011: return 50054;
    case 52005: case 52013: return 50055;
    case 52002: case 52007: return 50056;
    case 52001: return 50057;
    case 52006: return 50058;
    case 52017: return 50059;
    case 52014: return 50060;
    case 52003: return 50061;
    default: return 0;
    }
}

uint16_t GetPetKindItem(const Tqo_Role& role) {
    return ValidPetPlace(role.ActivePet) ? PetKindItem(role.PetPlaces[role.ActivePet].Kind) : 0;
}

void GetPetKindItemText(uint16_t item, ByteString& text) {
    // Item 50051 takes name 0 and 50061 name 10, so the table needs at least eleven names. Any
    // other item, including the 0 for no pet, leaves the text untouched.
    if (item >= 50051 && item <= 50061) text = kJobNames[item - 50051];
}

int32_t GetActivePetKind(const Tqo_Role& role) { return role.ActivePetRecord().Kind; }

bool HasAnyPet(const Tqo_Role& role) { return CountPets(role) > 0; }

bool PetPlacesFull(const Tqo_Role& role) {
    for (int p = 1; p <= 5; ++p)
        if (role.PetPlaces[static_cast<size_t>(p)].InUse == 0) return false;
    return true;
}

int32_t CountPets(const Tqo_Role& role) {
    int32_t n = 0;
    for (int p = 1; p <= 5; ++p) n += role.PetPlaces[static_cast<size_t>(p)].InUse == 1 ? 1 : 0;
    return n;
}

int32_t CountPetsOfKind(const Tqo_Role& role, int32_t kind) {
    int32_t n = 0;
    for (int p = 1; p <= 5; ++p) {
        const TRolePet& pet = role.PetPlaces[static_cast<size_t>(p)];
        // InUse has to be tested along with Kind, because a place freed by RemovePetPlace still
        // holds its old kind.
        n += pet.InUse == 1 && pet.Kind == kind ? 1 : 0;
    }
    return n;
}

// Codes 1 to 4 mean at least, below, equal and not equal. An unknown attribute or code, or no
// active pet, gives false, even for the not-equal code.
bool ComparePetAttribute(const Tqo_Role& role, int32_t attribute, int32_t code, int32_t value) {
    if (!ValidPetPlace(role.ActivePet) || code < 1 || code > 4) return false;
    const TRolePet& p = role.PetPlaces[role.ActivePet];
    int64_t field = 0;
    switch (attribute) {
    case 1: field = p.Tameness; break;
    case 2: field = p.Growth; break;
    case 3: field = p.Satiety; break;
    case 4: field = p.Fatigue; break;
    case 5: field = p.Learning; break;
    case 6: field = p.Strength; break;
    case 7: field = p.Stamina; break;
    case 8: field = p.Speed; break;
    // Health is a two-value state, so order makes no sense for it and codes 1 to 3 all test
    // equality: health 1 against value 0 with code 1 is false.
    case 9: return code == 4 ? p.Health != value : p.Health == value;
    case 10: field = p.GrowthPoints; break;
    case 11: field = p.Mood; break;
    default: return false;
    }
    switch (code) {
    case 1: return field >= value;
    case 2: return field < value;
    case 3: return field == value;
    default: return field != value;
    }
}

}  // namespace qc
