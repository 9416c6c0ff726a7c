// What the server keeps in step about the own character's companions beside its record:
// the page the mercenary window was asked for, and the pet bag (what the active Q-pet carries, in the two
// layouts of the pet bank and the pet life-skill windows, with the requests still awaiting
// their answer). Single instances of the state store.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"

namespace qc {

// The page the player asked the mercenary window for (1 hire, 2 claim, 3 dismiss); the
// mercenary places themselves are the own character's (world/role_companions.h).
int32_t& MercenaryRequestedPage();

struct PetBagPlace {
    uint16_t ItemId = 0;  // 0 = empty
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
};

// Where the pet found the person it was sent to find (x and y -2000: not shown).
struct FoundMark {
    int32_t Map = 0, X = 0, Y = 0;
};

struct PetBag {
    static constexpr int kBankPlaces = 4 * 25;
    static constexpr int kLifeSkillPlaces = 3 * 34;
    std::array<PetBagPlace, kBankPlaces> Bank{};
    std::array<PetBagPlace, kLifeSkillPlaces> LifeSkill{};
    int32_t Weight = 0;
    int32_t ItemCount = 0;
    // The item records last sent to put on, take off and give for an errand.
    ByteString PendingPut, PendingTake, PendingErrand;
    FoundMark Found;

    void Clear();
    // The first free place of each grid takes the item (a full grid keeps its items).
    void Add(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    // The first place matching all three values is cleared, in each grid.
    void Remove(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    // The first place matching id and variant gets the new item byte, in each grid.
    void SetByte(uint16_t itemId, uint16_t variant, uint8_t itemByte);
};

PetBag& OwnPetBag();

// One message's run of changes to the pet bag of a single kind: only adds, only removals
// or only item-byte changes, with nothing else changing the grids in between. Each does
// what the bag's own operation does, but a run costs about the grids' size once instead
// of once per record: the adds go on searching from the place after the last one taken,
// the removals and byte changes look their places up in an index of the grids made once.
class PetBagRun {
public:
    explicit PetBagRun(PetBag& bag);
    ~PetBagRun();
    void Add(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    void Remove(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    void SetByte(uint16_t itemId, uint16_t variant, uint8_t itemByte);

private:
    struct Grid;
    std::unique_ptr<Grid> bank_, lifeSkill_;
};

// The errand of each kind 1-6 (index kind - 1) chosen for the own pet follower in the
// errands window; it goes with the follower (cleared when there is none).
std::array<uint8_t, 6>& PetErrandFlags();
// The own pet follower's errand as the server started it (183/33: the value it came
// with) and whether it carries item 58205 (183/35).
struct OwnPetErrand {
    int32_t Value = 0;
    uint8_t CarriesSpecialItem = 0;
};
OwnPetErrand& OwnPetErrandState();

}  // namespace qc
