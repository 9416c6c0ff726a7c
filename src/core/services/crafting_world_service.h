// What crafting and the life skills read of the main game windows, the stage controller
// and the server events that those subsystems keep: the control bar's event stage and
// holy-beast item places, the stage controller's holy-beast records, dragon beast level
// and special-item list, the own gang rank, the restricted items, and the spirit
// restoring of the item shortcut bar. The null form answers neutrally.
#pragma once

#include <array>
#include <cstdint>

#include "core/stage_session.h"

namespace qc {

class ByteReader;

class CraftingWorldService {
public:
    virtual ~CraftingWorldService() = default;
    // Tqo_ControlForm.EventStage (1..7; 0 none).
    virtual uint8_t EventStage() {
        return 0;
    }
    // Tqo_ControlForm.HolyBeastItemSlots: whether place 1..24 is filled.
    virtual bool HolyBeastItemPlaceFilled(int32_t place) {
        (void)place;
        return false;
    }
    // Tqo_StageCtrl.DragonBeastLevel.
    virtual uint8_t DragonBeastLevel() {
        return 0;
    }
    // The first two bytes (A, B) of the stage controller's holy-beast record 1..8.
    virtual std::array<uint8_t, 2> HolyBeastRecord(int32_t number) {
        (void)number;
        return {0, 0};
    }
    // CountSpecialItemPlaces: filled places among 1..20 of the special-item list.
    virtual int32_t CountSpecialItemPlaces() {
        return 0;
    }
    // Tqo_OrgManager.GetOwnRank: -1 when the own character holds no officer place.
    virtual int32_t OwnOrgRank() {
        return -1;
    }
    // The compose recipe that makes `productId` in the recipe table: its record number
    // (0 when none) and the organisation rank it requires (0: none).
    virtual int32_t ComposeRecipeOf(uint16_t productId, uint16_t& rank) {
        (void)productId;
        rank = 0;
        return 0;
    }
    // IsRestrictedItem of the server events.
    virtual bool IsRestrictedItem(uint16_t itemId) {
        (void)itemId;
        return false;
    }
    // Whether the world objects keep their ground items when the server's full ground
    // list replaces the table.
    virtual bool KeepWorldObjectItems() {
        return false;
    }
    // The advanced-skill work's bonus of items 58396-58398 and 37147, raised or lowered.
    virtual void AdjustItemBonus(uint16_t itemId, int32_t delta) {
        (void)itemId, (void)delta;
    }
    // The advanced-skill work's automation switch.
    virtual bool AdvancedAutomationOn() {
        return false;
    }
    // The supplies of the automatic work while the own avatar works (action 3 chopping, 4
    // fishing, 5 mining): `refill` fills the quick slots with the work's consumable 28007,
    // `toolCheck` asks for the action's tool when fewer than two are carried.
    virtual void SupplyAutomaticWork(uint8_t action, bool refill, bool toolCheck) {
        (void)action, (void)refill, (void)toolCheck;
    }
    // Tqo_Role.AutoRestoreSpirit: true when an item was used.
    virtual bool AutoRestoreSpirit() {
        return false;
    }
    // The advanced-skill object's per-frame run (porter deposits, practice repeats).
    virtual void AdvancedSkillTick() {}
    // Tzil_HighLevelSkill made with the world (Tqo_SceneCtrl.CreateWorld) and freed with it.
    virtual void CreateAdvancedSkills() {}
    virtual void FreeAdvancedSkills() {}
    // A map change ends the advanced work in progress: its progress and kind go.
    virtual void ClearWorkOnMapChange() {}
    // The advanced-skill object's current work, when it is a practice with a book or a
    // training manual (modes 0 and 2), ends: a battle start or an event that takes the
    // character away stops it; a plain practice stays.
    virtual void EndBookPractice() {}
    // The item-use handler's practice item (its id, variant and item byte already in the
    // command panel): a practice book 58679-58900, else a training manual or book.
    virtual void PracticeWithItem(uint16_t itemId) {
        (void)itemId;
    }
    // The advanced work that a re-login resumes, from the saved values of the resume
    // record. A practice (kind 6) runs again from now in its saved mode with the saved
    // practice item of the command panel.
    virtual void ResumeAdvancedPractice(uint8_t mode, uint16_t practiceItem) {
        (void)mode, (void)practiceItem;
    }
    // A training (kind 8) runs again from now in its saved mode: a target below 256 is the
    // trained skill byte, one of 63182-63511 the training book; `level` the level byte.
    virtual void ResumeAdvancedTraining(uint8_t mode, int32_t target, uint8_t level) {
        (void)mode, (void)target, (void)level;
    }
    // The porter's automation mode (1 the bank, 2 the safe box) and its three items.
    virtual void ResumePorter(uint8_t mode, const std::array<StageSession::ResumeItem, 3>& items) {
        (void)mode, (void)items;
    }
    // Whether the own character has the advanced skill a tool of 45201-45440 needs (the
    // gear tools 45401-45440 a basic life skill).
    virtual bool HasSkillForTool(uint16_t itemId) {
        (void)itemId;
        return true;
    }
    // The advanced skills' bonus totals: recomputed (mode 0 adds the enchantment of worn
    // advanced gear, 1 subtracts it) with the ice totals after them, the headquarters'
    // bonus levels (the pairs after the sub-code), and their panel on the inventory window.
    virtual void SumGearBonuses(uint8_t mode) {
        (void)mode;
    }
    virtual void SetHeadquartersBonusLevels(ByteReader& pairs) {
        (void)pairs;
    }
    // The defence stones the own character has eaten of stone 1-3 (sun, moon, star): the
    // headquarters' bonus levels 1-3 that the server keeps (0 without the skill record).
    virtual uint8_t DefenceStoneCount(int stone) {
        (void)stone;
        return 0;
    }
    virtual void DrawBonusPanel(int32_t left, int32_t top, uint8_t visible, uint8_t page) {
        (void)left, (void)top, (void)visible, (void)page;
    }
    // ToolUseBusy: while set, the crafting windows neither draw nor take the mouse.
    virtual bool ToolUseBusy() { return false; }
    // Tzil_HighLevelSkill.ExpressAuthMode: what the next list of the own character's
    // logistics users is for (1 grant a name, 2 revoke one, other values show the list).
    virtual uint8_t ExpressAuthMode() { return 0; }
};

class NullCraftingWorldService final : public CraftingWorldService {};

}  // namespace qc
