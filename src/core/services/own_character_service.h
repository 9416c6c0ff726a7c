// The own character as other subsystems see it. Grows with the own-character record;
// every operation has a null form.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class OwnCharacterService {
public:
    virtual ~OwnCharacterService() = default;
    // One attribute by its number (message 123); a value that does not fit its field is
    // a range error.
    virtual void SetAttribute(uint8_t number, int64_t value) {
        (void)number, (void)value;
    }
    // One indexed value (message 114): a condition slot or a placed martial art.
    virtual void ApplyIndexedValue(uint8_t kind, uint8_t index, int64_t value) {
        (void)kind, (void)index, (void)value;
    }
    // One field of a skill or martial-art table (message 118).
    virtual void ApplyTableValue(uint8_t table, uint8_t index, uint8_t field, int64_t value) {
        (void)table, (void)index, (void)field, (void)value;
    }
    // The 50-byte entry block of the game-entry answer, applied to the own avatar.
    virtual void ApplyEnterInfo(const ByteString& block) = 0;
    // The own character's record as the game-entry answer gives it.
    virtual void LoadOwnRole(const ByteString& record) = 0;
    // The map id of the own avatar (0 when there is none).
    virtual int32_t MapId() = 0;
    // The own character's waist pack holds items.
    virtual bool WaistPackHasItems() {
        return false;
    }

    // What the control bar shows of the own character.
    struct HudValues {
        int32_t jing = 0, jingMax = 0;    // 16-bit values in the record
        int32_t qi = 0, qiMax = 0;        // 32-bit
        int32_t shen = 0, shenMax = 0;    // 16-bit
        int32_t neili = 0, neiliMax = 0;  // 32-bit
        uint8_t food = 0, water = 0;
        uint32_t money = 0;
        int32_t morality = 0;
        int32_t learningPoints = 0;
        int64_t battleExperience = 0;
        std::array<int16_t, 28> states{};  // states 1..27 (index 0 unused)
        double pregnancy = 0;
        int32_t mapX = 0, mapY = 0;  // the own avatar's map coordinates
        ByteString name;
        int32_t sectId = 0, orgId = 0, partyId = 0;  // 0: none
        bool hasImmortalChannel = false;
        bool waterExempt = false;  // either exemption from the water checks and costs
        // A line costs no water though it is checked: the day of the water (31129) or a
        // master follower walking with the own avatar.
        bool waterKept = false;
        uint8_t sexCode = 1;       // 1 male, 2 female
        uint8_t faceNumber = 0;    // for sex code 2 numbered from 128
        int32_t baseFigure = 0;    // the own avatar's base figure
    };
    virtual HudValues Hud() {
        return {};
    }
    // The own character's id (0 while there is none).
    virtual int32_t OwnId() {
        return 0;
    }
    // The game-master flag of the own character's server record.
    virtual bool IsGameMaster() {
        return false;
    }
    // The own character's per-player value (shown for the own avatar).
    virtual uint32_t PlayerValue() {
        return 100;
    }
    // The item id of the work tool and of the crafting item in use (0 none).
    virtual int32_t WorkToolId() {
        return 0;
    }
    virtual int32_t CraftingItemId() {
        return 0;
    }
    // The id of the own character's master (0 none).
    virtual int32_t MasterId() {
        return 0;
    }
    // The timed items of the bags grow older by `amount` (the session values notice).
    virtual void AgeTimedItems(int32_t amount) {
        (void)amount;
    }

    // ---- the item operations the inventory window and the item use call ----
    // Each checks, changes the own character's local copy and sends its request; until
    // the own character's item rules are built they log that and refuse without sending.
    // Uses a bag entry (kind 3 bag 3, 4 bag 4 ...); nothing is sent while unconscious.
    virtual void UseItemAt(int kind, int index, int32_t target) {
        (void)kind, (void)index, (void)target;
    }
    virtual void EquipFromBag(int place, int bag, int index) {
        (void)place, (void)bag, (void)index;
    }
    virtual void Unequip(int place) {
        (void)place;
    }
    virtual void PutIntoWaistPack(int place, int bag, int index) {
        (void)place, (void)bag, (void)index;
    }
    virtual void TakeFromWaistPack(int place) {
        (void)place;
    }
    virtual void PutOnShortcut(int slot, int bag, int index) {
        (void)slot, (void)bag, (void)index;
    }
    virtual void DropItem(int bag, int index) {
        (void)bag, (void)index;
    }
    virtual void SortBags() {}
    // The own character takes part in a horse race (its race flag); the figures are then
    // drawn on their racers' horses.
    virtual bool InHorseRace() {
        return false;
    }
    // Takes the next training pill (1: 「练功丹」, 2: 「内力练功丹」) from the quick slots,
    // or ends its automatic use when none is left.
    virtual void AutoUseTrainingPill(int pill) {
        (void)pill;
    }
    // Whether a summon item may be used here (the refusal is the own character's note).
    virtual bool CanSummonHere() {
        return false;
    }
};

class NullOwnCharacterService final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override {
        return 0;
    }
    bool WaistPackHasItems() override {
        return false;
    }
};

}  // namespace qc
