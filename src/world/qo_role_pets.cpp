// The own character's mercenaries, pets and apprentices: the values of the active place,
// the copies the own avatar's pet follower carries, removing a place from the middle of a
// list, and the rules that turn a pet's raw values into states and levels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/errors.h"
#include "world/followers.h"
#include "world/qo_role.h"

namespace qc {

namespace {

bool ValidPetPlace(int place) { return place >= 1 && place <= 5; }

int64_t ReadPetField(const TRolePet& p, PetField f) {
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
    case PetField::Life1: case PetField::Life2: case PetField::Life3:
    case PetField::Life4: case PetField::Life5: case PetField::Life6:
        return p.LifeSkillExp[static_cast<size_t>(f) - static_cast<size_t>(PetField::Life1)];
    }
    return 0;
}

// Stores a value in a field of its width; a value that does not fit is a range error.
template <typename T>
void Store(T& place, int64_t v) {
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw RangeError("pet or mercenary value " + std::to_string(v));
    place = static_cast<T>(v);
}

void WritePetField(TRolePet& p, PetField f, int64_t v) {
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
    case PetField::Life1: case PetField::Life2: case PetField::Life3:
    case PetField::Life4: case PetField::Life5: case PetField::Life6:
        return Store(p.LifeSkillExp[static_cast<size_t>(f) - static_cast<size_t>(PetField::Life1)], v);
    }
}

constexpr const char* kJobNames[11] = {"伐木", "工匠", "织布", "裁缝", "猎人", "采矿",
                                       "炼铁", "铸剑", "农夫", "捕鱼", "厨师"};

constexpr uint16_t kPetBackpack = 58205;

}  // namespace

// ---- mercenaries -------------------------------------------------------------------

const TRoleMercenary& Tqo_Role::ActiveMercenaryRecord() const {
    static const TRoleMercenary kNone{};
    return ActiveMercenary >= 1 && ActiveMercenary <= 4 ? Mercenaries[ActiveMercenary] : kNone;
}

void Tqo_Role::SetMercenaryValue(MercenaryField field, int64_t value) {
    if (ActiveMercenary < 1 || ActiveMercenary > 4) return;
    TRoleMercenary& m = Mercenaries[ActiveMercenary];
    switch (field) {
    case MercenaryField::Level: Store(m.Level, value); break;
    case MercenaryField::Experience: Store(m.Experience, value); break;
    case MercenaryField::Qi: Store(m.Qi, value); break;
    case MercenaryField::QiMax: Store(m.QiMax, value); break;
    case MercenaryField::ActionMode: Store(m.ActionMode, value); break;
    }
}

bool Tqo_Role::MercenaryPlacesFull() const {
    for (int p = 1; p <= 4; ++p)
        if (Mercenaries[p].InUse == 0) return false;
    return true;
}

// The dismissal handler adjusts the active byte itself; only the list moves here.
void Tqo_Role::RemoveMercenaryPlace(int place) {
    if (place < 1 || place > 4) return;
    for (int p = place; p <= 3; ++p) Mercenaries[p] = Mercenaries[p + 1];
    Mercenaries[4].InUse = 0;
}

// ---- pets --------------------------------------------------------------------------

int64_t Tqo_Role::GetPetValue(PetField field) const { return ReadPetField(ActivePetRecord(), field); }

void Tqo_Role::SetPetValue(PetField field, int64_t value) {
    if (!ValidPetPlace(ActivePet)) return;
    WritePetField(PetPlaces[ActivePet], field, value);
}

void Tqo_Role::SetPetKind(int32_t kind) {
    if (!ValidPetPlace(ActivePet)) return;
    PetPlaces[ActivePet].Kind = kind;
    if (avatar_ == nullptr) return;
    if (avatar_->PetFollower() == nullptr) avatar_->AttachPet(kind);
    if (Tzv_Pet* pet = avatar_->PetFollower()) pet->SetKind(kind);
}

void Tqo_Role::SetPetMoney(int32_t money) {
    if (!ValidPetPlace(ActivePet)) return;
    PetPlaces[ActivePet].Money = money;
    PetMoney = money;
    if (avatar_ != nullptr && avatar_->PetFollower() == nullptr) avatar_->AttachPet(PetPlaces[ActivePet].Kind);
}

void Tqo_Role::SetPetName(const ByteString& name) {
    if (!ValidPetPlace(ActivePet)) return;
    PetPlaces[ActivePet].Name = name.substr(0, std::min<size_t>(name.size(), 10));
    if (avatar_ != nullptr)
        if (Tzv_Pet* pet = avatar_->PetFollower()) pet->Name = name;
}

void Tqo_Role::SetPetMoodStateFromMood(int place, uint8_t mood) {
    if (!ValidPetPlace(place)) return;
    uint8_t& state = PetPlaces[place].MoodState;
    if (mood <= 24) state = 3;
    else if (mood <= 49) state = 4;
    else if (mood <= 75) state = 0;
    else if (mood <= 100) state = 2;
}

void Tqo_Role::SetPetHealthState(int place, uint8_t value) {
    if (!ValidPetPlace(place) || value > 1) return;
    PetPlaces[place].Health = value;
}

// The abandon handler clears the active byte and the pet bag afterwards.
void Tqo_Role::RemovePetPlace(int place) {
    if (place == 0) place = ActivePet;
    if (!ValidPetPlace(place)) return;
    for (int p = place; p <= 4; ++p) PetPlaces[p] = PetPlaces[p + 1];
    PetPlaces[5].InUse = 0;
}

uint8_t Tqo_Role::PetJobLevel(int32_t experience) {
    if (experience <= 0) return 0;
    const double level = std::floor(std::sqrt(static_cast<double>(experience) / 150.0)) + 1.0;
    return static_cast<uint8_t>(std::min(level, 255.0));
}

// Levels come in blocks of five; every level of block n costs n experience, so level 5n
// takes 5n(n+1)/2 in all (1,050 for level 100). Values past the rule are held to 0..100.
uint8_t Tqo_Role::PetLifeSkillLevel(int32_t experience) {
    if (experience <= 0) return 0;
    int32_t before = 0;
    for (int32_t n = 1; n <= 20; ++n) {
        const int32_t total = 5 * n * (n + 1) / 2;
        if (experience == total) return static_cast<uint8_t>(5 * n);
        if (experience < total) return static_cast<uint8_t>(5 * (n - 1) + (experience - before) / n);
        before = total;
    }
    return 100;
}

int32_t Tqo_Role::GetPetLoadCapacity() const {
    if (!ValidPetPlace(ActivePet)) return 0;
    const TRolePet& pet = PetPlaces[ActivePet];
    int32_t capacity = (pet.Strength + pet.Stamina) / 6;
    if (std::find(PetBagItems.begin(), PetBagItems.end(), kPetBackpack) != PetBagItems.end()) capacity += 20;
    return capacity;
}

uint16_t Tqo_Role::PetKindItem(int32_t kind) {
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

uint16_t Tqo_Role::GetPetKindItem() const { return ValidPetPlace(ActivePet) ? PetKindItem(PetPlaces[ActivePet].Kind) : 0; }

void Tqo_Role::GetPetKindItemText(uint16_t item, ByteString& text) {
    if (item >= 50051 && item <= 50061) text = kJobNames[item - 50051];
}

bool Tqo_Role::HasAnyPet() const { return CountPets() > 0; }

bool Tqo_Role::PetPlacesFull() const {
    for (int p = 1; p <= 5; ++p)
        if (PetPlaces[p].InUse == 0) return false;
    return true;
}

int32_t Tqo_Role::CountPets() const {
    int32_t n = 0;
    for (int p = 1; p <= 5; ++p) n += PetPlaces[p].InUse == 1 ? 1 : 0;
    return n;
}

int32_t Tqo_Role::CountPetsOfKind(int32_t kind) const {
    int32_t n = 0;
    for (int p = 1; p <= 5; ++p) n += PetPlaces[p].InUse == 1 && PetPlaces[p].Kind == kind ? 1 : 0;
    return n;
}

bool Tqo_Role::ComparePetAttribute(int32_t attribute, int32_t code, int32_t value) const {
    if (!ValidPetPlace(ActivePet) || code < 1 || code > 4) return false;
    const TRolePet& p = PetPlaces[ActivePet];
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

uint16_t Tqo_Role::GetApprenticeCount() const {
    return static_cast<uint16_t>(std::count_if(ApprenticeIds.begin(), ApprenticeIds.end(), [](int32_t id) { return id != 0; }));
}

}  // namespace qc
