// Tzil_HighLevelSkillRepair: the window in which a repairer mends a damaged piece of
// advanced gear of an owner (or his own) with repair crystals. The owner puts the item in
// the item cell, either side adds crystals, the owner may offer money and items; each
// change goes to the server, which relays it to the other side and decides the repair.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "features/skills/life_records.h"
#include "features/skills/rud_compos.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Grid;
class Tqo_Editor;
class Tqo_Button;

class Tzil_HighLevelSkillRepair : public Tqo_Form {
public:
    Tzil_HighLevelSkillRepair();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Focus to the window on the repairer's side, to the money editor on the owner's; modal.
    void Open();
    // Stops being modal and is freed; the global is cleared at once.
    void Close();

    // The record number of an item's recipe: each group of eight ids from 34481, 34501,
    // ... 34881 uses its first id's record.
    static uint16_t RecipeNumberOf(uint16_t itemId);
    void LoadRecipe(uint16_t itemId);

    // The drop handlers: true accepts the drop.
    bool DropRepairItem(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    bool DropCrystal(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    bool IsRequiredCrystal(uint16_t itemId) const;
    bool HasRepairSkill() const;
    ByteString RepairHint() const;

    void PayMoney();
    void StartRepair();
    void CancelRepair();

    // The server's confirmations (189/12-16).
    void ConfirmItem(const LifeRepairItem& item);
    void AddCrystal(const LifeRepairItem& item);
    void RemoveCrystal(const LifeRepairItem& item);
    void ChangeGift(uint8_t operation, const LifeRepairItem& item);
    void ShowAmount(uint32_t amount);

    // The side on which the repair invitation went out.
    static bool RepairerSide();
    int32_t CrystalCount() const;

    RecipeRecord Current{};
    TMav_Grid* BagGrid = nullptr;
    TMav_Grid* ItemCell = nullptr;
    TMav_Grid* CrystalGrid = nullptr;
    TMav_Grid* GiftGrid = nullptr;
    Tqo_Editor* MoneyEditor = nullptr;
    Tqo_Button* StartButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* PayButton = nullptr;

private:
    int32_t scrollPicture_ = -1, skillPicture_ = -1;
};

Tzil_HighLevelSkillRepair*& HighLevelSkillRepair();
// Creates and registers the window when there is none, then opens it.
Tzil_HighLevelSkillRepair& EnsureHighLevelSkillRepair();

}  // namespace qc
