// The mercenary window with its pages (the active mercenary's attributes, the hire list of
// the ten kinds, the claim list and the house purchase page), the small pick-list of the
// mercenaries' eight action modes, and the horse's rename and discard menu. Each is a
// single instance created and registered on first use and kept.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/services/pet_service.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_CloseButton;
class Tzv_ListForm;

// One row of the mercenary kinds (number = row 1-10).
struct MercenaryKindRow {
    const char* Name;
    int32_t Id, Price, Level, Experience, Qi, Sprite;
    const char* Description;
};
const std::array<MercenaryKindRow, 10>& MercenaryKindTable();

// One row of the house styles (style number = row 1-20).
struct HouseStyleRow {
    const char* Name;
    uint8_t Floors;
    uint32_t DownPayment, TotalPrice, Tax;
};
const HouseStyleRow& HouseStyle(int32_t style);
// The style group (1-4) of a plot's global number 1-384, 0 for none; and of a style 1-20.
int32_t PlotStyleGroup(int32_t globalPlot);
int32_t StyleGroup(int32_t style);
// The cell of style 1-20 in the "home07" sheet.
platform::Rect HousePreviewRect(int32_t style);

class Tzv_MercenaryForm : public Tqo_Form {
public:
    static constexpr uint8_t kAttributes = 0, kHire = 1, kClaim = 2, kHouse = 6;

    Tzv_MercenaryForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowMode(uint8_t mode);
    void CloseModal();
    void PrevPage();
    void NextPage();
    void UpdatePageButtons();
    void ConfirmClicked();
    // The dismissal question and the action-mode list of the attributes page.
    void AskDismissal();
    // The action-mode list, created and registered on first use.
    Tzv_ListForm& ActionModes();

    // Kind id - 43001, 0 for an id of 0 or less, -1 above the ten kinds.
    static int32_t KindIndex(int32_t kindId);
    static int32_t SpriteOfKind(int32_t kindId);
    // The byte length of the next line of at most `limit` bytes: the rest when it is
    // shorter than the limit, else whole characters up to the first ending past it.
    static size_t GbkCutLength(const ByteString& text, size_t limit);
    static std::vector<ByteString> CutLines(const ByteString& text, size_t limit);

    // The values the page draws: the active mercenary in mode 0, else the current record.
    void RefreshShown();
    // Mode 6: keeps the page within the selected plot's styles and sets the preview.
    void HoldHousePage();

    uint8_t FirstPage = 0, LastPage = 0;
    int32_t Frame = 0;
    uint8_t Mode = 0;
    uint32_t LastFrameTime = 0;
    int32_t CurrentPage = 0;
    platform::Rect PreviewRect{};
    // The selected plot of the house page: global number (0 none) and number in its map.
    int32_t HousePlot = 0, HousePlotInMap = 0;
    Tqo_CloseButton* CloseButton = nullptr;
    Tqo_Button *ConfirmButton = nullptr, *CancelButton = nullptr, *PrevButton = nullptr, *NextButton = nullptr;
    std::vector<PetService::MercenaryRecord> Records;
    PetService::MercenaryRecord Shown;
    int32_t ShownPrice = 0;
};

// The pick-list of the eight action modes.
class Tzv_ListForm : public Tqo_Form {
public:
    Tzv_ListForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void ShowActionModes();
    // The option 0-7 whose rectangle holds the screen point, -1 for none.
    int32_t OptionAt(int32_t x, int32_t y) const;

    uint8_t CurrentMode = 0;
    uint8_t Purpose = 0;
    Tqo_CloseButton* CloseButton = nullptr;
    ByteString Title = "请点选佣兵行动模式";
    std::vector<ByteString> Options;
};

// The horse's rename and discard menu.
// The own horse's menu: rename it (159/1 with the typed name) or discard it (159/5 after
// a question). The entries are the game's constant horse menu texts.
class Tqo_HorseNameForm : public Tqo_Form {
public:
    Tqo_HorseNameForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // Shows the menu with the OK button focused.
    void Open();
    // OK: the chosen entry's prompt or question.
    void Act();
    // The entry whose hit rectangle holds the point (relative to the window), -1 for none.
    static int32_t EntryAt(int32_t x, int32_t y);

    int32_t Chosen = 0;
    Tqo_Button* OkButton = nullptr;
};

Tzv_MercenaryForm*& Zv_MercenaryForm();
Tzv_ListForm*& Zv_ActionModeList();
Tqo_HorseNameForm*& Qo_HorseNameForm();
Tzv_MercenaryForm& MercenaryWindow();

// What the pets service does for the followers, the command panel and the battle: the
// attributes page of the active mercenary, or its action-mode list during a battle.
void ShowMercenaryRecord(const PetService::MercenaryRecord& record, bool inBattle);
void ShowHorseNameMenu();
// The merchant's hire list of the ten kinds.
void ShowMercenaryHireList();
// The house purchase page for a selected plot (global number 1-384, number in its map).
void ShowHousePurchasePage(int32_t globalPlot, int32_t plotInMap);

}  // namespace qc
