// What the life skills answer of the crafting world for the other subsystems: the
// compose recipe of a product and the holy-beast records. The rest of the crafting world keeps its null form.
#pragma once

#include <memory>

#include "core/services/crafting_world_service.h"

namespace qc {

class TRud_ComPos;

class SkillsCraftingWorld final : public CraftingWorldService {
public:
    SkillsCraftingWorld();
    ~SkillsCraftingWorld() override;
    // The open crafting session's recipe table when there is one; otherwise a table of
    // its own, read once at the first question.
    int32_t ComposeRecipeOf(uint16_t productId, uint16_t& rank) override;
    // The level and stage of holy beast 1..8 as the server's holy-beast messages left them.
    std::array<uint8_t, 2> HolyBeastRecord(int32_t number) override;
    uint8_t DragonBeastLevel() override;
    // The server events' rule, through their links.
    bool IsRestrictedItem(uint16_t itemId) override;
    void AdvancedSkillTick() override;
    void CreateAdvancedSkills() override;
    // The object keeps its place (windows and cursor actions hold it); its values go back
    // to those it was made with.
    void FreeAdvancedSkills() override;
    // The practice time stamp starts now, then the book or manual practice.
    void PracticeWithItem(uint16_t itemId) override;
    bool HasSkillForTool(uint16_t itemId) override;
    void ResumeAdvancedPractice(uint8_t mode, uint16_t practiceItem) override;
    void ResumeAdvancedTraining(uint8_t mode, int32_t target, uint8_t level) override;
    void ResumePorter(uint8_t mode, const std::array<StageSession::ResumeItem, 3>& items) override;
    // The advanced skills' totals: nothing while no world (and so no skill object) exists.
    void SumGearBonuses(uint8_t mode) override;
    void AdjustItemBonus(uint16_t itemId, int32_t delta) override;
    void ClearWorkOnMapChange() override;
    void EndBookPractice() override;
    void SetHeadquartersBonusLevels(ByteReader& pairs) override;
    uint8_t DefenceStoneCount(int stone) override;
    void DrawBonusPanel(int32_t left, int32_t top, uint8_t visible, uint8_t page) override;
    // The logistics menus' mode, kept by the advanced-skill object (0 while none exists).
    uint8_t ExpressAuthMode() override;

private:
    std::unique_ptr<TRud_ComPos> table_;
public:
    // The own character's 神 restorer (nothing without the own character).
    bool AutoRestoreSpirit() override;
    // While the world-object table stands, the goods its stall signs lay out stay.
    bool KeepWorldObjectItems() override;
    // The automation of the advanced work is the hired porter: while he is hired he
    // brings the work's consumable and tools when they run short.
    bool AdvancedAutomationOn() override;
    void SupplyAutomaticWork(uint8_t action, bool refill, bool toolCheck) override;
    // The team contest's stage (1-7) that the server's event records put on the control bar.
    uint8_t EventStage() override;
    // The control bar's holy-beast item places: no server message or window fills them,
    // so no place is ever filled.
    bool HolyBeastItemPlaceFilled(int32_t) override { return false; }
    // The own places (1-20) of the special-item list that hold an item.
    int32_t CountSpecialItemPlaces() override;
    // The own officer grade in the own gang, from the gang table (-1 none).
    int32_t OwnOrgRank() override;
};

class ClientContext;

// The holy-beast records the growth windows read, and the headquarters service menu's
// recipe window (opened for the clicked building's kind through the scene's window table).
void InstallHeadquartersCrafting(ClientContext& context);

}  // namespace qc
