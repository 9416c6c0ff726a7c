// Tzil_JewelBox: the jewel box, a server-side store of at most 30 kinds of jewels and 5
// pieces a kind. The window shows the carried jewels in a grid and the stored kinds in a
// list below; a right-click on a carried jewel deposits, a click on a stored kind takes
// out, each after a number prompt. The server opens it with the stored list and closes it
// after every deposit or withdrawal.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Grid;
class Tqo_ScrollButton;

class Tzil_JewelBox : public Tqo_Form {
public:
    static constexpr int32_t kKinds = 30;
    static constexpr int32_t kPiecesPerKind = 5;
    static constexpr int32_t kVisibleRows = 6;
    static constexpr int32_t kThumbLowest = 280;
    static constexpr int32_t kThumbHighest = 412;

    struct Kind {
        uint16_t ItemId = 0;  // 0: a free entry
        uint8_t Count = 0;
        ByteString Name;
        int32_t UnitWeight = 0;
    };

    Tzil_JewelBox();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    static bool IsJewel(uint16_t itemId);
    // The stored list (3-byte records to the end); then focus and modal.
    void Open(const ByteString& records);
    void Close();
    // A right-click on a carried jewel: claims its kind and asks for the number.
    void Deposit(uint16_t itemId);
    void DepositAnswer(bool ok, int32_t number);
    // A click on visible row `row`: asks how many of that kind to take out.
    void TakeOut(int32_t row);
    void TakeOutAnswer(bool ok, int32_t number);
    // The row (0 to visible rows - 1) under the screen point, -1 none.
    int32_t RowAt(int32_t x, int32_t y) const;
    void ScrollBy(int32_t step);
    void ThumbMoved();
    void PlaceThumb();

    std::array<Kind, kKinds> Kinds{};
    int32_t Listed = 0;
    int32_t ScrollPosition = 0;
    int32_t VisibleRows = 0;
    int32_t Chosen = -1;  // the kind being deposited or taken out
    TMav_Grid* JewelGrid = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
};

Tzil_JewelBox*& JewelBoxWindow();

}  // namespace qc
