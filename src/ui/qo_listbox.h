// The simple text list box: lines under each other, a hover look for the line under the
// mouse, one selected line and a selection event. It can grow with its content. Its
// variants (paged, scrolling and item-information lists) build on these fields and this
// geometry: line i lies 20 pixels from the left edge and 10 + i x CellHeight from the
// top, as wide as its text.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/qo_element.h"

namespace qc {

class Tqo_ListBox : public Tqo_GrBasic {
public:
    explicit Tqo_ListBox(Tqo_GrBasic* parent);

    void Paint() override {}
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    virtual void SetFontSize(uint8_t code);
    virtual void Clear();
    virtual void AddItem(const ByteString& text);

    // The screen rectangle of line i.
    platform::Rect LineRect(int32_t i) const;

    int32_t ItemIndex = -1;
    bool AutoSize = true;
    uint8_t FontSize = 0;
    std::vector<ByteString> Items;
    std::function<void(int32_t index)> OnSelect;
    uint16_t TextColor = 0xF800;
    uint16_t BoxColor = 0x07E0;
    uint16_t HoverBackColor = 0xF800;
    uint16_t SelectedColor = 0xFFE0;
    uint16_t SelectedBackColor = 0x001F;
    int32_t CellWidth = 8, CellHeight = 15;
    bool HoverLook = true;
    bool Clickable = true;
};

}  // namespace qc
