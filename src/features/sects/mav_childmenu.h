// TMav_ChildMenu: the window in which the player looks after the own child. One class
// serves every page; the page kind is fixed at creation. Page 1 shows the child's status,
// page 7 the resources it keeps when it works a life skill, page 8 the items it picks up
// in battle and page 9 the player's own resource filter. At most one child menu exists; it
// is modal while shown.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"
#include "ui/random_path.h"

namespace qc {

class TMav_ChildManager;
class TMav_Grid;
class TMav_ScrollBar;
class Tqo_Button;

// The portrait key of a child by its look byte: 128 and above a girl.
ByteString ChildPortraitKey(uint8_t look);
// The child's weight limit by the carriers in its bags: 300, 200 or 50.
int32_t ChildCarrierWeightLimit(const TMav_ChildManager& manager);
// The skills page's four rows (woodcutting, fishing, mining, farming): the level as "%3s"
// followed by the proficiency as "%12s", read from the child's 24-byte settings block.
std::array<ByteString, 4> ChildSkillRows(const ByteString& settings);
// Where name i of a skills-page name list of `count` names goes, relative to the window:
// one column of 20-pixel rows, and with ten names the tenth beside the first.
std::pair<int32_t, int32_t> ChildNameListPlace(int32_t i, int32_t count);

class TMav_ChildMenu : public Tqo_Form {
public:
    static constexpr int32_t kMaxMarks = 10;

    explicit TMav_ChildMenu(uint8_t pageKind);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Fills the page's texts from the child manager, takes the focus and goes modal.
    void ShowPage();
    void CloseMenu();

    // ---- the skills page (page 2): three sub-pages stepped by the arrows ----
    void NextSubPage();
    void PrevSubPage();

    // ---- equipment (page 3) ----
    static constexpr uint32_t kEquipLockMs = 500;
    // The slot (1..8) that shows an equipment place code 1..9.
    static int32_t EquipSlotOfCode(int32_t code);
    // The place code that slot k (1..8) stands for: 1-4, then 6-9.
    static uint8_t EquipCodeOfSlot(int32_t slot);
    bool EquipLockFree() const;
    // Right-click on an item of the child's bags (current tab, cell), a drop on slot k from
    // a cell of the bags (the drop itself is always refused), right-click on slot k.
    void EquipByClick(uint16_t code, uint16_t amount, uint8_t flags, int32_t cell);
    void EquipByDrop(int32_t slot, uint16_t code, uint16_t amount, uint8_t flags, int32_t cell);
    void Unequip(int32_t slot);
    // The server's answers for the own child (place index = place code - 1).
    void EquipDone(uint16_t code, uint16_t amount, int32_t placeIndex, uint8_t flags);
    void UnequipDone(int32_t placeIndex);

    // ---- selling (page 4) ----
    // Right-clicks on an item of the child's bags (current tab, place) and of the sale list.
    void OfferForSale(uint16_t code, uint16_t amount, uint8_t flags, int32_t place);
    void WithdrawFromSale(uint16_t code, uint16_t amount, uint8_t flags, int32_t place);
    // OK: marks the offered entries, sets the child's selling journey, sends the list.
    void SendToMarket();

    // ---- giving to and taking from the child (pages 5 and 6) ----
    // Right-clicks on an item of the left grid (current tab, place) and the right grid.
    void ChooseItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t place);
    void ReturnItem(uint16_t code, uint16_t amount, uint8_t flags, int32_t place);
    // The quantity questions' answers (-1 when cancelled).
    void GiveQuantity(int32_t count);
    void BackQuantity(int32_t count);
    void SendChosen();
    void ReturnChosen();
    // Page 5's weight and place limits of the child by its carriers.
    int32_t GivingWeightLimit() const;
    int32_t GivingPlaceLimit() const;

    // ---- the check lists (pages 7, 8 and 9) ----
    // Tab 1..4 (pages 7 and 9) refills the rows; tab 5 (page 7) asks about keeping everything.
    void ClickTab(int32_t tab);
    // Toggles the mark of the entry shown at list index n of the selected tab.
    void ToggleEntry(int32_t n);
    void AskKeepAll();
    void AskPickAll();
    void AskItemName();
    void Confirm();
    void ClearMarks();
    // The tab (1..5 on page 7, 1..4 on page 9), the list index of the row, or -1, at a
    // screen point.
    int32_t TabAt(int32_t x, int32_t y) const;
    int32_t EntryAt(int32_t x, int32_t y) const;
    // The ten slots OK would send, marked entries in tab and list order.
    ByteString MarkedSlots() const;

    uint8_t PageKind = 1;
    uint16_t TabIndex = 1;
    int32_t PortraitPicture = -1;
    std::array<int32_t, 6> Pictures{-1, -1, -1, -1, -1, -1};
    Tqo_RandomPath WalkingFigure;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* PrevButton = nullptr;
    Tqo_Button* NextButton = nullptr;
    uint8_t SubPage = 1;
    std::vector<ByteString> KeptNames, PickupNames;
    Tqo_Button* CancelButton = nullptr;
    TMav_ScrollBar* ListScrollBar = nullptr;
    std::vector<ByteString> ListNames;
    std::array<std::vector<uint8_t>, 4> TabFlags;
    std::array<std::vector<uint16_t>, 4> TabItems;
    int32_t MarkCount = 0;
    ByteString SexText, BirthdayText, GuardianText, ItemCountText, WeightText;
    TMav_Grid* LeftGrid = nullptr;
    std::array<TMav_Grid*, 8> SlotGrids{};
    int32_t PendingTab = 0, PendingCell = 0;
    uint32_t LastRequestTime = 0;
    TMav_Grid* RightGrid = nullptr;
    int32_t BaseWeight = 0, BasePlaces = 0;
    struct PromptedItem {
        uint16_t Id = 0, Amount = 0;
        uint8_t Byte = 0;
        int32_t Tab = 0, Cell = 0;
    } PromptItem;
    int32_t PromptMaxGive = -1, PromptMaxBack = -1;
    uint8_t PromptAccepted = 0;

private:
    void FillTab();
    void FillPickups();
    void Recount();
    void BackToModal();
    // The question about everything; OK sends the request `sub` with byte 1 and closes.
    void AskEverything(const char* question, uint8_t sub);
    void PaintStatus();
    void PaintSkills();
    void PaintChildName();
    void PaintWalkingFigure();
    void PaintList(const Tqo_MenuHandler& handler);
    void BuildItemPages();
    void BuildSalePage();
    void PaintSalePage();
    // Page 9: the marks of the own resource filter, read from and written to the settings.
    void LoadFilterMarks();
    void SaveFilterMarks();
    void BuildEquipPage();
    void PaintEquipPage();
    void PaintItemPages();
    void AskQuantity(const ByteString& caption, int32_t maximum, bool give);
    int32_t ChosenWeight() const;
    int32_t ChosenLike(uint16_t code, uint8_t flags) const;
    void MoveToChosen(int32_t count);
};

// The one child menu (null while none is open).
TMav_ChildMenu*& ChildMenuWindow();
// Opens page `kind` unless a child menu exists. Answers false for a kind that is no page.
// (Pages 3 to 6 are built in mav_childmenu_items.cpp.)
bool OpenChildMenu(uint8_t kind);

}  // namespace qc
