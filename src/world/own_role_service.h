// The own-character service over the one Tqo_Role: every operation goes to the record
// while it exists (the game stage); outside it the service answers as its null form.
#pragma once

#include "core/services/own_character_service.h"

namespace qc {

class RoleCharacterService final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString& block) override;
    void LoadOwnRole(const ByteString& record) override;
    int32_t MapId() override;
    int32_t OwnId() override;
    int32_t CraftingItemId() override;
    void AutoUseTrainingPill(int pill) override;
    bool IsGameMaster() override;
    int32_t WorkToolId() override;
    void AgeTimedItems(int32_t amount) override;
    void SetAttribute(uint8_t number, int64_t value) override;
    void ApplyIndexedValue(uint8_t kind, uint8_t index, int64_t value) override;
    void ApplyTableValue(uint8_t table, uint8_t index, uint8_t field, int64_t value) override;
    // What the control bar and the dialogue windows show of the record (zeros without one).
    HudValues Hud() override;
    // Sends the item-use request for a bag entry (nothing while unconscious).
    void UseItemAt(int kind, int index, int32_t target) override;
    // The inventory's moves of a bag entry, by the own character's item rules.
    void DropItem(int bag, int index) override;
    void SortBags() override;
    void PutIntoWaistPack(int place, int bag, int index) override;
    void TakeFromWaistPack(int place) override;
    bool WaistPackHasItems() override;
    void PutOnShortcut(int slot, int bag, int index) override;
    void EquipFromBag(int place, int bag, int index) override;
    void Unequip(int place) override;
    // The race flag: a race of the race map has started and is not finished.
    bool InHorseRace() override;
    // The summon items are used where an item picture may be taken up (the short rule,
    // whose refusals are its notes).
    bool CanSummonHere() override;
    // The master the master-and-apprentice messages name, 0 for none.
    int32_t MasterId() override;
};

}  // namespace qc
