#include "features/pets/companion_state.h"

#include "base/single_state.h"

namespace qc {

struct FeaturesPetsCompanionInstances {
    int32_t RequestedPage = 0;
    PetBag Bag;
    std::array<uint8_t, 6> ErrandFlags{};
    OwnPetErrand Errand;
};

int32_t& MercenaryRequestedPage() { return Instance<FeaturesPetsCompanionInstances>().RequestedPage; }
PetBag& OwnPetBag() { return Instance<FeaturesPetsCompanionInstances>().Bag; }
std::array<uint8_t, 6>& PetErrandFlags() { return Instance<FeaturesPetsCompanionInstances>().ErrandFlags; }
OwnPetErrand& OwnPetErrandState() { return Instance<FeaturesPetsCompanionInstances>().Errand; }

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
