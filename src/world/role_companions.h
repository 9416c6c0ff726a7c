// The own character's mercenaries, pets and apprentices: the values of the active place,
// the copies the own avatar's pet follower carries, removing a place from the middle of a
// list, and the rules that turn a pet's raw values into states and levels. The pet places
// themselves are the record's (Tqo_Role::PetPlaces); places count from 1 and the active
// byte 0 means none. Getters of a missing active place read 0, setters do nothing.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_Role;

// One hired mercenary place of the own character.
struct TRoleMercenary {
    ByteString Name;  // at most 10 bytes
    int32_t Id = 0;
    int32_t Extra1 = 0;
    uint16_t Level = 0, Extra2 = 0, Extra3 = 0;
    int32_t Experience = 0, Qi = 0, QiMax = 0;
    uint8_t ActionMode = 0;
    uint8_t InUse = 0;
};

// One place of the apprentice table: the character id (0 = free place) and the name.
struct RoleApprentice {
    int32_t Id = 0;
    ByteString Name;  // at most 16 bytes
};

// What the own character keeps beside its record: the mercenaries, the master and the
// apprentices, and the money deposited on each pet place (the record keeps the active
// pet's as PetMoney). The server fills them when the own character enters the game; the
// master-and-apprentice messages keep the master and the apprentice table.
struct RoleCompanions {
    static constexpr int kApprentices = 100;
    uint8_t ActiveMercenary = 0;
    std::array<TRoleMercenary, 5> Mercenaries{};  // [1..4]
    int32_t MasterId = 0;                         // 0 = none
    ByteString MasterName;                        // at most 16 bytes
    std::array<RoleApprentice, kApprentices> Apprentices{};
    std::array<int32_t, 6> PetMoney{};            // [1..5]
};
RoleCompanions& OwnCompanions();

// The single values of the active pet and the active mercenary.
enum class PetField : uint8_t {
    Tameness, Growth, Satiety, Fatigue, Learning, Strength, Stamina, Speed, Mood, MoodState,
    Health, GrowthPoints, JobSkill, Money, Life1, Life2, Life3, Life4, Life5, Life6,
};
enum class MercenaryField : uint8_t { Level, Experience, Qi, QiMax, ActionMode };

const TRoleMercenary& ActiveMercenary(const RoleCompanions& c);
void SetMercenaryValue(RoleCompanions& c, MercenaryField field, int64_t value);
bool MercenaryPlacesFull(const RoleCompanions& c);
// The dismissal handler adjusts the active byte itself; only the list moves here.
void RemoveMercenaryPlace(RoleCompanions& c, int place);
uint16_t GetApprenticeCount(const RoleCompanions& c);

int64_t GetPetValue(const Tqo_Role& role, PetField field);
// A value that does not fit its field is a range error.
// The own avatar's pet follower, when there is one, takes the value too.
void SetPetValue(Tqo_Role& role, PetField field, int64_t value);
// Every value of the active pet onto the own avatar's follower (the active pet chosen).
void CopyActivePetToFollower(const Tqo_Role& role);
// The kind and the money attach a follower to the own avatar first when it has none; the
// kind and the name go to the follower as well.
void SetPetKind(Tqo_Role& role, int32_t kind);
void SetPetMoney(Tqo_Role& role, int32_t money);
void SetPetName(Tqo_Role& role, const ByteString& name);
// Place-addressed (1..5): the mood state from a mood value (above 100 keeps it); the
// health state 0 or 1 (other values keep it).
void SetPetMoodStateFromMood(Tqo_Role& role, int place, uint8_t mood);
void SetPetHealthState(Tqo_Role& role, int place, uint8_t value);
// Place 0 is the active place; the abandon handler clears the active byte afterwards.
void RemovePetPlace(Tqo_Role& role, int place);
uint8_t PetJobLevel(int32_t experience);
// Levels come in blocks of five; every level of block n costs n experience (1,050 in all
// for level 100). Values past the rule are held to 0..100.
uint8_t PetLifeSkillLevel(int32_t experience);
int32_t GetPetLoadCapacity(const Tqo_Role& role);
// The native job item (50051..50061) of a pet kind, 0 for none; its name (other items
// leave the text as it is).
uint16_t PetKindItem(int32_t kind);
uint16_t GetPetKindItem(const Tqo_Role& role);
void GetPetKindItemText(uint16_t item, ByteString& text);
int32_t GetActivePetKind(const Tqo_Role& role);
bool HasAnyPet(const Tqo_Role& role);
bool PetPlacesFull(const Tqo_Role& role);
int32_t CountPets(const Tqo_Role& role);
int32_t CountPetsOfKind(const Tqo_Role& role, int32_t kind);
// Codes 1 at least, 2 below, 3 equal, 4 not equal; the health state only (un)equal; false
// without an active pet.
bool ComparePetAttribute(const Tqo_Role& role, int32_t attribute, int32_t code, int32_t value);

}  // namespace qc
