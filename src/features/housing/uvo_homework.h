// Arranging a house's furniture: the toolbox TUVO_HomeWorkForm and the editing that the
// house layout engine does while the server lets the keeper rearrange (scene mode 9): the
// stock of each furniture group, the pieces that still hold items, the presses on the
// layout (place, delete, pick up, carry), the view's scrolling and the requests that end it.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "features/housing/store_list_form.h"
#include "ui/qo_form.h"

namespace qc {

class TLayoutEngine;
class TUVO_KDraw;

// A piece the server says still holds items: neither deleted nor picked up.
struct HeldPiece {
    uint8_t Kind = 0, X = 0, Y = 0;
};

class TUVO_HomeWorkForm : public Tqo_Form {
public:
    static constexpr int32_t kGroups = 22;
    static constexpr int32_t kShownRows = 10;
    static constexpr int32_t kRowHeight = 18;
    static constexpr size_t kHeldMax = 120;

    TUVO_HomeWorkForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // A click on list row 0..21 chooses that group's first layout (when it has stock).
    void SelectGroup(int32_t row);
    // The 22 rows: the group's name padded to 12 bytes and its stock.
    void RefreshList();
    void AddStock(int32_t group, int32_t quantity);
    void AddHeldPiece(uint8_t kind, uint8_t x, uint8_t y);
    bool IsPieceFree(int32_t kind, int32_t x, int32_t y) const;
    // Undo of the last press: the working set goes back and the stock is counted again.
    void Undo();
    void FinishEditing();
    void CancelEditing();
    void ScrollUp();
    void ScrollDown();

    // 0 place, 1 delete, 2 pick up, 3 carry a picked-up piece.
    uint8_t Mode = 0;
    int32_t FirstRow = 0;
    int32_t SelectedRow = -1;
    std::vector<HeldPiece> Held;
    std::vector<ByteString> Rows;
};

// The toolbox while the furniture is being arranged (null otherwise).
TUVO_HomeWorkForm*& HomeWorkForm();

// The house's furniture store: one row per stocked group with the quantity and how many
// are not placed. The stock itself is the house handler's (StoreEntries).
class TUVO_HomeStoreForm : public TFurnitureStoreForm {
public:
    // The rows from the house handler's stock.
    void RefreshList();
    void Close() override;
};
// From the first store message until its close button (null otherwise).
TUVO_HomeStoreForm*& HomeStoreForm();
// The house handler's store slot makes, registers and frees that window.
struct HouseDialogSlot;
void BindHouseStoreWindow(HouseDialogSlot& store);

// The engine's editing state: the mouse acts on the layout, the left button is down,
// it went up since the last step, and the mouse point on the screen.
struct HouseEditState {
    bool Active = false;
    bool Pressed = false;
    bool Released = false;
    int32_t MouseX = 0, MouseY = 0;
    // Each group's pieces as granted: those in the house plus those in the store.
    std::array<int32_t, TUVO_HomeWorkForm::kGroups> Totals{};
};
HouseEditState& HouseEditing();

// 187/1 result 1: the keeper may arrange. `stock` holds (group 1..22, quantity in the
// store), `held` (piece number 1..120, x, y) the pieces that hold items.
void GrantHouseLayoutEditing(const std::vector<std::pair<uint8_t, uint16_t>>& stock,
                             const std::vector<HeldPiece>& held);
// 187/2: the new layout accepted (1) or refused (2).
void ApplyHouseLayoutResult(uint8_t result);

// The mouse in scene mode 9: a left press on the layout, the release, moves and a right
// press (the next variant of the chosen group).
void HouseEditPress();
void HouseEditRelease();
void HouseEditMouseMove(int32_t x, int32_t y);
void HouseEditRightPress();
// Once a frame in scene mode 9.
void HouseEditStep();
// The view follows the mouse at the screen's edges; the keys move it by a cell.
void ScrollEditView();
// The same for either engine's editor, with the mouse's screen point.
void ScrollLayoutView(const TLayoutEngine& engine, int32_t mouseX, int32_t mouseY);
void ScrollByKey(int32_t direction);
// The same for either engine's editor: 1 up 32, 2 down 32, 3 left 96, 4 right 96.
void ScrollLayoutByKey(const TLayoutEngine& engine, int32_t direction);
// The text of 157/2: every used working-set entry as (kind, x, y).
ByteString HouseLayoutPieces(TUVO_KDraw& house);

}  // namespace qc
