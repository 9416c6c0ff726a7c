// The crafting windows. TRud_ComChooseForm1, the category window, lets the player pick a
// weapon family, a garment or a jewel for a tool; TRud_ComChooseForm2, the recipe window,
// lists the recipes of a list key (recipe_rules.h), shows what the chosen recipe needs and
// crafts it once or automatically (one piece after another each time the crafting cursor's
// timed action ends, until a check fails or the window closes). Both are single instances
// in globals, built on first use and freed when they close, and with them the recipe
// table. The answers of the questions and the equipment choice reach the window through
// its global, so an answer that comes after the window is gone does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "features/skills/recipe_rules.h"
#include "features/skills/rud_compos.h"
#include "ui/qo_form.h"
#include "ui/qo_listbox.h"
#include "ui/rud_listbox.h"

namespace qc {

class CursorActions;
class Tqo_Button;
class Tqo_Label;
class Tqo_ListBox;

// The category window's drop-down list: its picture, then its lines from (20, 15), one
// line height apart, the line under the mouse in green on red, the others red, the chosen
// line yellow on blue. The list is the hovered element from 20 pixels in; a click chooses
// the line as the plain list box finds it.
class TRud_ListBox2 : public Tqo_ListBox {
public:
    using Tqo_ListBox::Tqo_ListBox;
    void Draw(Tqo_MenuHandler& handler) override;
};

class TRud_ComChooseForm1 : public Tqo_Form {
public:
    TRud_ComChooseForm1();
    ~TRud_ComChooseForm1() override;

    void Draw(Tqo_MenuHandler& handler) override;

    void InitCategoryCodes();
    // Fills the list for a tool; false (nothing changed) for a tool without categories.
    bool FillCraftCategoryList(uint16_t toolId);
    void ToggleList() { ListOpen = !ListOpen; }
    // The category list's line `line` (0-based) was chosen.
    void ChooseCategoryLine(int32_t line);
    void Confirm();
    void Cancel();

    uint8_t Family = 0;
    uint8_t ChosenCode = 25;
    std::array<std::vector<uint8_t>, 6> CategoryCodes;
    bool ListOpen = false;
    Tqo_Label* CategoryLabel = nullptr;
    TRud_ListBox2* CategoryList = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* DropButton = nullptr;
};

// An entry of the equipment choice.
struct CraftEquipment {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    ByteString Name;
};

// Hover of the equipment choice: the tooltip of the window's entry at the screen point
// (25, 25).
void ShowRecipeEquipmentTip(int32_t index);

class TRud_ComChooseForm2 : public Tqo_Form, public TPagedListOwner {
public:
    static constexpr int32_t kLinesPerPage = 14;

    TRud_ComChooseForm2();
    ~TRud_ComChooseForm2() override;

    void Draw(Tqo_MenuHandler& handler) override;

    // TPagedListOwner.
    int32_t PageNumber() const override { return Page; }
    int32_t ChosenLine() const override { return ShownIndex == 255 ? -1 : ShownIndex; }
    void ChooseLine(int32_t line) override;
    uint16_t ItemOfLine(int32_t line) const override;
    uint8_t FlagOfLine(int32_t line) const override;

    // ---- the list ----
    void OpenForItem(uint16_t key);
    void BuildRecipeList(uint16_t key);
    void RefreshProductKinds();
    void ShowRecipeNeeds(uint16_t product);
    void PageDown();
    void PageUp();
    void Close();
    int32_t LineCount() const { return static_cast<int32_t>(List.products.size()); }

    // ---- crafting ----
    void Craft();
    void AutoCraft();
    void AutoCraftAnswer(bool ok);
    void AutoTalismanAnswer(bool ok);
    void TalismanAnswer(bool ok);
    void CraftStep();
    void CollectBag1Equipment(uint16_t key);
    void CollectBag2Equipment(uint16_t key);
    void OfferEquipmentChoice();
    void EquipmentChosen(int32_t lineNumber);
    // Frees the table, stamps the last-craft time, leaves modal state, queues the window
    // to be freed and refreshes the quick slot the cursor keeps.
    void CloseAfterCraft();

    uint16_t ListKey = 0;
    int32_t Page = 0;
    uint16_t ChosenProduct = 0;
    int32_t ShownIndex = 255;
    RecipeList List;
    std::vector<uint8_t> ProductKinds;
    RecipeRecord Chosen;
    uint16_t ChosenRecord = 0;
    bool AutoMode = false;
    bool UseTalisman = false;
    std::vector<CraftEquipment> Equipment;
    std::vector<ByteString> NeedsLines;

    TRud_ListBox3* RecipeList3 = nullptr;
    TRud_ListBox4* NeedsBox = nullptr;
    Tqo_Button* CraftButton = nullptr;
    Tqo_Button* AutoButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* PageUpButton = nullptr;
    Tqo_Button* PageDownButton = nullptr;

private:
    // The named checks; each refusal notes its text and answers false.
    bool CheckMerchant() const;
    bool CheckQuantity() const;
    bool CheckPractice(uint16_t product) const;
    bool CheckHolyBeast(uint16_t product) const;
    bool CheckRank() const;
    // The materials test of the record (with the 58099 fallback); false on a refusal.
    bool MaterialsAvailable() const;
    // Skills: 1 ok, 0 refused by a martial art, -1 refused by another skill.
    int SkillsMet() const;
    bool CheckWeight(uint16_t product) const;
    bool CopyChosenRecord();
    void SendCraftRequest(uint16_t chosenId, uint16_t chosenVariant, uint8_t chosenByte);
    void SendHeadquartersCraft();
    void SetPracticeFlag(uint16_t product);
};

TRud_ComChooseForm1*& ComChooseForm1();
TRud_ComChooseForm2*& ComChooseForm2();

// The last-craft time (game tick) and whether one was stamped.
uint32_t& LastCraftTime();
bool& LastCraftStamped();

// The spirit rule: s = (comprehension + fortune) / 8; below 100 - s the shortcut bar's
// spirit items are used first; then spirit must be at least 30 - s.
bool HasCraftSpirit();
bool SpiritRule(int32_t spirit, int32_t comprehension, int32_t fortune);

// Product classes of the crafting checks.
bool IsPracticeProduct(uint16_t product);
bool IsBag1UpgradeProduct(uint16_t product);
bool IsBag2UpgradeProduct(uint16_t product);
bool IsWeaponPowerProduct(uint16_t product, int32_t skill1);
uint16_t Bag1UpgradeKey(uint16_t product);
uint16_t WeaponPowerKey(uint16_t product);
bool AutoCraftRefuses(uint16_t product);
bool NeedsWeightCheck(uint16_t product);

// Opens the crafting for a tool used from the bag: the category window for the tools that
// have one, the recipe window for a tool key with recipes. False when the tool has neither.
bool OpenCraftingForTool(uint16_t toolId);
// Opens the recipe window for a list key (work places, NPCs, practice keys).
void OpenRecipeWindow(uint16_t key);

// The end of the crafting cursor's timed action (48): the next automatic step while the
// recipe window is open in automatic mode; otherwise the action ends.
void FinishCraftAction();
// Registers the crafting and advanced-skill cursor actions on the game cursor's table.
void InstallSkillCursorActions();
// What the crafting (48) and advanced-skill (63) cursors do when their timed action ends.
void RegisterSkillsCursorActions(CursorActions& actions);

}  // namespace qc
