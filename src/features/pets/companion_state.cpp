#include "features/pets/companion_state.h"

#include "base/single_state.h"

namespace qc {

struct FeaturesPetsCompanionInstances {
    MercenaryPlaces Mercenaries;
    PetBag Bag;
};

MercenaryPlaces& OwnMercenaries() { return Instance<FeaturesPetsCompanionInstances>().Mercenaries; }
PetBag& OwnPetBag() { return Instance<FeaturesPetsCompanionInstances>().Bag; }

MercenaryPlace* MercenaryPlaces::ActivePlace() {
    if (Active < 1 || Active > 4) return nullptr;
    return &Places[Active];
}

void MercenaryPlaces::Remove(int p) {
    if (p < 1 || p > 4) return;
    for (int i = p; i < 4; ++i) Places[i] = Places[i + 1];
    Places[4] = MercenaryPlace{};
}

int MercenaryPlaces::FirstFreePlace() const {
    for (int i = 1; i <= 4; ++i)
        if (!Places[i].Present) return i;
    return 0;
}

int MercenaryPlaces::Count() const {
    int n = 0;
    for (int i = 1; i <= 4; ++i) n += Places[i].Present ? 1 : 0;
    return n;
}

namespace {

template <size_t N>
void AddToGrid(std::array<PetBagPlace, N>& grid, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    for (PetBagPlace& p : grid) {
        if (p.ItemId != 0) continue;
        p = PetBagPlace{itemId, variant, itemByte};
        return;
    }
}

template <size_t N>
void RemoveFromGrid(std::array<PetBagPlace, N>& grid, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    for (PetBagPlace& p : grid) {
        if (p.ItemId != itemId || p.Variant != variant || p.ItemByte != itemByte) continue;
        p = PetBagPlace{};
        return;
    }
}

template <size_t N>
void SetGridByte(std::array<PetBagPlace, N>& grid, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    for (PetBagPlace& p : grid) {
        if (p.ItemId != itemId || p.Variant != variant) continue;
        p.ItemByte = itemByte;
        return;
    }
}

}  // namespace

void PetBag::Clear() { *this = PetBag{}; }

void PetBag::Add(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    AddToGrid(LifeSkill, itemId, variant, itemByte);
    AddToGrid(Bank, itemId, variant, itemByte);
}

void PetBag::Remove(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    RemoveFromGrid(LifeSkill, itemId, variant, itemByte);
    RemoveFromGrid(Bank, itemId, variant, itemByte);
}

void PetBag::SetByte(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    SetGridByte(LifeSkill, itemId, variant, itemByte);
    SetGridByte(Bank, itemId, variant, itemByte);
}

}  // namespace qc
