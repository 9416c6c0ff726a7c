// The house's storage furniture: the cabinet keeps up to 40 items, the bookcase up to 40
// manuals. Each has a handle holding the client's copy of the 40 places (the server owns
// the contents and confirms every step) and a window with the own items on the left and
// the furniture's places on the right; a press and release on an own item stores it, on a
// stored item takes it out. At most one cabinet and one bookcase are open.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "windows/vy_bagtabs.h"
#include "windows/vy_itemcell.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class Tqo_ScrollBar;

struct TBoxPlace {
    uint16_t ItemId = 0;  // 0: free
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    uint8_t State = 0;  // always 0 in the furniture; the manual's state in the manual list
};

// The cabinet's handle; the bookcase's adds the manual list.
class UVO_PlayerBoxHandle {
public:
    static constexpr int32_t kColumns = 5;
    static constexpr int32_t kRows = 8;
    static constexpr int32_t kCapacity = kColumns * kRows;

    explicit UVO_PlayerBoxHandle(uint8_t place) : PlaceNumber(place) {}
    virtual ~UVO_PlayerBoxHandle() = default;

    TBoxPlace& At(int32_t column, int32_t row);
    // Into the first free place in row order, then PlayerBoxItemPut; nothing when full.
    void Store(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    // The server's contents, record k into (k mod 5, k div 5). The copy starts empty so
    // that a second contents list does not count its items twice.
    void Fill(const std::vector<TBoxPlace>& records);

    uint8_t PlaceNumber;
    int32_t ItemCount = 0;
    std::array<std::array<TBoxPlace, kRows>, kColumns> Places{};  // [column][row]
};

class UVO_PlayerBookHandle : public UVO_PlayerBoxHandle {
public:
    static constexpr int32_t kListColumns = 2;
    static constexpr int32_t kListRows = 3;

    explicit UVO_PlayerBookHandle(uint8_t place);
    // The manuals of bag 3 in bag order into the list, the first six only.
    void FillManualList();
    // Into the first free list place in row order (state 0); nothing when the list is full.
    void ReturnManual(uint16_t itemId, uint16_t variant, uint8_t itemByte);
    TBoxPlace& ListAt(int32_t column, int32_t row);

    std::array<std::array<TBoxPlace, kListRows>, kListColumns> Manuals{};  // [column][row]
};

class UVO_PlayerBoxItemForm;
class UVO_PlayerBookItemForm;

// A place of either window: side 0 the own side, 1 the furniture.
class UVO_PlayerBoxItemImage : public TVy_ItemCell {
public:
    UVO_PlayerBoxItemImage(Tqo_GrBasic* parent, bool bookcase, uint32_t side, int32_t column, int32_t row);
    Shown What() const override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    bool Bookcase;
    uint32_t Side;
};

class UVO_PlayerBoxItemForm : public TVy_BagTabsForm {
public:
    UVO_PlayerBoxItemForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // The press on `cell` was released: a store or a take.
    void ItemDropped(const UVO_PlayerBoxItemImage& cell);
    // Shows the furniture's first row; kinds 5-8 show only the first 4 rows.
    void ResetFurnitureView(int32_t kind);

    int32_t FurnitureRow = 0;
    Tqo_ScrollBar* FurnitureBar = nullptr;
};

class UVO_PlayerBookItemForm : public Tqo_Form {
public:
    UVO_PlayerBookItemForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void ItemDropped(const UVO_PlayerBoxItemImage& cell);
    void ResetFurnitureView(int32_t kind);

    int32_t FurnitureRow = 0;
    Tqo_ScrollBar* FurnitureBar = nullptr;
};

UVO_PlayerBoxHandle*& PlayerBoxHandle();
UVO_PlayerBookHandle*& PlayerBookHandle();
UVO_PlayerBoxItemForm*& PlayerBoxItemForm();
UVO_PlayerBookItemForm*& PlayerBookItemForm();

// Ids 33553-33557, 33624-33635, 56001-56999, 57001-57699 and 57701-57999.
bool IsManual(uint16_t itemId);
// Kinds 1-8 are cabinets, 9-16 bookcases; 1-4 and 9-12 show all 8 rows.
bool IsCabinetKind(int32_t kind);
bool IsBookcaseKind(int32_t kind);

// The open result allowed furniture `place` of `kind`: the handle of that kind is replaced
// (its window closes first), a new handle and window open and PlayerBoxOpen goes out.
void OpenPlayerBox(ClientContext& context, uint8_t place, int32_t kind);
// The server's contents, taken item and close of the furniture of `kind`.
void PlayerBoxContents(int32_t kind, const std::vector<TBoxPlace>& records);
void PlayerBoxTaken(int32_t kind, uint16_t itemId, uint16_t variant, uint8_t itemByte);
// Both buttons and the close button: the window goes at the end of the tick, the handle
// is freed and PlayerBoxClose goes out.
void ClosePlayerBox();
void ClosePlayerBook();
// Sends PlayerBoxItemTake for place (column, row) and clears the place's item at once.
void TakeFromPlayerBox(UVO_PlayerBoxHandle& handle, int32_t column, int32_t row);

// The openers the house's storage messages reach the handles through.
void InstallPlayerBoxOpeners(ClientContext& context);

}  // namespace qc
