// The item cells of the economy windows: a 36 x 36 picture that shows one item's icon,
// brings up the item tooltip once after the mouse has rested on it 400 ms, and drops the
// tooltip when the mouse leaves. Each window says what its cell shows; the bag cell shows
// an entry of the bag its bag pager has selected.
#pragma once

#include <cstdint>

#include "ui/qo_button.h"

namespace qc {

class TVy_BagTabsForm;

class TVy_ItemCell : public Tqo_Image {
public:
    static constexpr uint32_t kTooltipDelayMs = 400;

    struct Shown {
        uint16_t itemId = 0;
        uint16_t variant = 0;
        uint8_t itemByte = 0;
    };

    TVy_ItemCell(Tqo_GrBasic* parent, int32_t column, int32_t row);

    // What the cell shows now (item id 0: nothing).
    virtual Shown What() const = 0;

    // Nothing while dragged; otherwise the icon, and the tooltip once per hover.
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;

    int32_t Column, Row;
    bool Hovering = false;
    uint32_t HoverStart = 0;
};

// A cell over the selected bag of a bag pager: entry (scroll row + row) x 5 + column,
// shown only while the entry may be used (indexes past the bag's places show nothing).
class TVy_BagItemCell : public TVy_ItemCell {
public:
    TVy_BagItemCell(TVy_BagTabsForm* pager, int32_t column, int32_t row);
    Shown What() const override;
    int32_t Index() const;
    // What the pager's cell (column, row) shows.
    static Shown EntryShown(const TVy_BagTabsForm& pager, int32_t column, int32_t row);

protected:
    TVy_BagTabsForm* pager_;
};

}  // namespace qc
