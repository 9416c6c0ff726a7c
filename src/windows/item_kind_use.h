// Use by item kind: an item that no id family of item use ends is used by the kind byte
// of its record (thrown weapons, medicines and battle items, reading items, special
// items, advanced work tools, the little ghost, cards), followed by a common tail that
// looks at the record's use mode.
//
// What the kind actions read and change of other subsystems (the battle, the own
// character, the inventory window, the menu handler) goes through KindUseWorld, so that
// each piece is reached where it lives (the quick point spending is the command panel's,
// the fireworks display the map's, the pill timers the own character's); the values that
// only these actions keep (the full-meal flags, the pending pills) are in KindUseState.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/services/item_use_service.h"
#include "base/bytestring.h"
#include "windows/item_id_families.h"
#include "world/qo_role.h"

namespace qc {

// The bag entry being used: bag (tab) and index, and the entry's id, value word and item
// byte.
struct KindUseEntry {
    int bag = 3;
    int index = 0;
    uint16_t id = 0;
    int16_t variant = 0;
    uint8_t itemByte = 0;
};

// A pill timer of the own character (start, duration in seconds, running).
using KindUsePillTimer = Tqo_Role::PillTimer;

class KindUseWorld {
public:
    virtual ~KindUseWorld() = default;
    // The entry at (bag, index) of the own character; false when there is none.
    virtual bool EntryAt(int bag, int index, KindUseEntry& entry);
    virtual bool InBattle();
    virtual int FightKind();
    virtual int32_t WarMap();
    virtual int ZonePosition();
    virtual bool SingleUseFlag();
    virtual bool IsLocalFighterReady();
    virtual bool IsInWarSafeZone();
    virtual bool QualifiesForFrostTalisman();
    // The battle's item use; true when the battle took the command (a fighter that may
    // not act, or a battle without a pending command turn, refuses it).
    virtual bool BattleUseItem(const KindUseEntry& entry);
    virtual void CancelFightCommand();
    virtual void MarkSummon(uint16_t itemId);
    // Use the entry: the own character's item use request (code 11).
    virtual void UseEntry(const KindUseEntry& entry);
    virtual void ClearEntryAt(int bag, int index);
    virtual void HideInventory();
    virtual void AddNote(const ByteString& text);
    virtual uint32_t GameTick();
    virtual void ReadBookItem(const KindUseEntry& entry);
    virtual bool CheckSpecialItemUse(const KindUseEntry& entry);
    virtual int32_t Blood();
    virtual int32_t InnerForce();
    virtual int32_t MaxInnerForce();
    virtual int32_t LearnPoints();
    virtual bool AttributeAtLeast100(int attribute);
    virtual uint8_t CharacterState();
    virtual uint8_t AdvancedWorkLevel();
    virtual void SetSatietyAndThirst(uint8_t satiety, uint8_t thirst);
    // The own character's pill timer 0-2 (28202, 28203, 28204); null when it has none.
    virtual KindUsePillTimer* PillTimer(int timer);
    virtual void ClearTrainingPillFlag(uint16_t itemId);
    // The present local date-time as a pill timer's start.
    virtual double PresentDateTime();
    virtual void MarkEntryBusy(int bag, int index);
    virtual void BeginToolUse(const KindUseEntry& entry);
    virtual void LaunchFireworks();
    // The map's fireworks display (running, counter 70) without a burst.
    virtual void StartMapFireworks();
    // The command panel's quick point-spending state: whether it runs; starting it (the
    // stopwatch, the item and the points a second, 250 or 2,500).
    virtual bool QuickPointsRunning();
    virtual void StartQuickPoints(uint16_t itemId, int32_t amount);
    // The advanced-skill record's proficiency-doubling kind (0 none, 1-4). Kept here until
    // the record's owner installs its own world.
    virtual uint8_t DoublingKind();
    virtual void SetDoublingKind(uint8_t kind);
    // The day of satiety (the bread) and of thirst (the water): the own character's needs
    // do not fall until the server ends them; the full meal (item 31142) keeps both full.
    virtual void SetFullMeal();
    virtual void SetFullDrink();
    virtual void KeepNeedsFull();
    virtual void OpenSlotMachine(uint16_t itemId);
    virtual void OpenExchangeList(uint16_t itemId);
    virtual void OpenCardSetWindow();
    virtual void SendLittleGhost();
    // Whether the item has a record; the kind byte, use mode byte and use parameter of it.
    virtual bool ItemKnown(uint16_t itemId);
    virtual uint8_t Kind(uint16_t itemId);
    virtual uint8_t UseMode(uint16_t itemId);
    virtual int32_t UseParam(uint16_t itemId);

private:
    uint8_t doublingKind_ = 0;
};


struct KindUsePendingPill {
    uint16_t id = 0;
    int16_t variant = 0;
    uint8_t itemByte = 0;
    uint32_t tick = 0;  // 0: none
};

struct KindUseState {
    KindUsePendingPill critical, dodge;
    uint32_t lastReadTick = 0;  // the cursor's last reading time
    uint8_t workState = 0;
};

class ItemKindUse final : public ItemUseService {
public:
    explicit ItemKindUse(KindUseWorld& world) : world_(world) {}
    // The id switches of the bag-3 entry (index); true when one ended the use.
    bool UseByIdFamily(int bag, int index) override;
    void UseItemByKind(int bag, int index) override;
    KindUseState& State() { return state_; }
    ItemIdFamilies& Families() { return families_; }

private:
    // Each returns true when the use ends there (the tail does not run).
    bool ThrownWeapon(const KindUseEntry& e);
    bool Medicine(const KindUseEntry& e, uint8_t kind);
    bool MedicineInBattle(const KindUseEntry& e, uint8_t kind);
    bool MedicineOutOfBattle(const KindUseEntry& e);
    bool SpecialItem(const KindUseEntry& e);
    bool WorkTool(const KindUseEntry& e);
    bool LittleGhost(const KindUseEntry& e);
    bool Card(const KindUseEntry& e);
    void Tail(const KindUseEntry& e);
    bool FightKindRefusal(int fightKind);

    KindUseWorld& world_;
    KindUseState state_;
    ItemIdFamilies families_;
};

}  // namespace qc
