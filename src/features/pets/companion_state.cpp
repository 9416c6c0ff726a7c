#include "features/pets/companion_state.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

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

// One grid of a run: where the free-place search goes on, and the places by their values
// (each list from the highest place down, so that its back is the first place).
struct PetBagRun::Grid {
    Grid(PetBagPlace* p, size_t n) : places(p), size(n) {}
    PetBagPlace* places;
    size_t size;
    size_t nextFree = 0;
    bool indexed = false;
    std::unordered_map<uint64_t, std::vector<uint16_t>> byValues;
    std::unordered_map<uint32_t, uint16_t> firstOfIdVariant;

    static uint64_t Key(uint16_t id, uint16_t variant, uint8_t itemByte) {
        return uint64_t{id} | uint64_t{variant} << 16 | uint64_t{itemByte} << 32;
    }
    static uint32_t IdVariant(uint16_t id, uint16_t variant) { return uint32_t{id} | uint32_t{variant} << 16; }

    void Index() {
        if (indexed) return;
        indexed = true;
        for (size_t i = size; i-- > 0;) {
            const PetBagPlace& p = places[i];
            byValues[Key(p.ItemId, p.Variant, p.ItemByte)].push_back(static_cast<uint16_t>(i));
            firstOfIdVariant[IdVariant(p.ItemId, p.Variant)] = static_cast<uint16_t>(i);
        }
    }
    void Add(uint16_t id, uint16_t variant, uint8_t itemByte) {
        // Only adds in this run: every place before `nextFree` is taken.
        while (nextFree < size && places[nextFree].ItemId != 0) ++nextFree;
        if (nextFree == size) return;
        places[nextFree] = PetBagPlace{id, variant, itemByte};
        // An item id of 0 leaves the place free for the next add, as the bag's own add does.
    }
    void Remove(uint16_t id, uint16_t variant, uint8_t itemByte) {
        Index();
        const auto it = byValues.find(Key(id, variant, itemByte));
        if (it == byValues.end() || it->second.empty()) return;
        const uint16_t at = it->second.back();
        it->second.pop_back();
        places[at] = PetBagPlace{};
        // The cleared place now matches the empty values, in its order among theirs.
        std::vector<uint16_t>& empty = byValues[Key(0, 0, 0)];
        empty.insert(std::upper_bound(empty.begin(), empty.end(), at, std::greater<uint16_t>()), at);
    }
    void SetByte(uint16_t id, uint16_t variant, uint8_t itemByte) {
        // Only byte changes in this run: the first place of an id and variant stays the first.
        Index();
        const auto it = firstOfIdVariant.find(IdVariant(id, variant));
        if (it != firstOfIdVariant.end()) places[it->second].ItemByte = itemByte;
    }
};

PetBagRun::PetBagRun(PetBag& bag)
    : bank_(std::make_unique<Grid>(bag.Bank.data(), bag.Bank.size())),
      lifeSkill_(std::make_unique<Grid>(bag.LifeSkill.data(), bag.LifeSkill.size())) {}

PetBagRun::~PetBagRun() = default;

// In the order of the bag's own operations: the life-skill grid, then the bank.
void PetBagRun::Add(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    lifeSkill_->Add(itemId, variant, itemByte);
    bank_->Add(itemId, variant, itemByte);
}

void PetBagRun::Remove(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    lifeSkill_->Remove(itemId, variant, itemByte);
    bank_->Remove(itemId, variant, itemByte);
}

void PetBagRun::SetByte(uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    lifeSkill_->SetByte(itemId, variant, itemByte);
    bank_->SetByte(itemId, variant, itemByte);
}

}  // namespace qc
