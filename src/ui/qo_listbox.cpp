/*
 * Keeps the lines of a list and the selected index, and derives a line's place from its index
 * alone. Draw and MouseDown both go through LineRect, so the line that lights up under the mouse
 * is the one a press selects.
 */
#include "ui/qo_listbox.h"

#include "base/errors.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

bool RectHas(const platform::Rect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

}  // namespace

Tqo_ListBox::Tqo_ListBox(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    Tqo_GrBasic::SetBounds(0, 0, 50, 50);
    // Inside a constructor the virtual call runs this class's version, even for a subclass that
    // overrides it.
    SetFontSize(0);
}

void Tqo_ListBox::SetFontSize(uint8_t code) {
    FontSize = code;
    FontCellOf(code, CellWidth, CellHeight);
}

void Tqo_ListBox::Clear() {
    Items.clear();
    ItemIndex = -1;
}

void Tqo_ListBox::AddItem(const ByteString& text) {
    Items.push_back(text);
    if (!AutoSize) return;
    // Three lines with cells 15 high take the height from 50 to 50 + 3 x 20 = 110. The width never
    // shrinks here.
    Height = CheckedAdd(Height, CheckedAdd(CellHeight, 5));
    const int32_t w = CheckedAdd(CheckedMul(Narrow<int32_t>(text.size()), CellWidth), 16);
    if (w > Width) Width = w;
}

platform::Rect Tqo_ListBox::LineRect(int32_t i) const {
    const TPoint p = ScreenPos();
    const int32_t x = CheckedAdd(p.X, 20);
    const int32_t top = CheckedAdd(CheckedAdd(p.Y, 10), CheckedMul(i, CellHeight));
    const ByteString& line = Items.at(CheckIndex(i, Items.size()));
    // An empty line has no width, so the mouse can neither hover over it nor select it.
    return platform::Rect{x, top, CheckedAdd(x, CheckedMul(Narrow<int32_t>(line.size()), CellWidth)),
                          CheckedAdd(top, CellHeight)};
}

void Tqo_ListBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint p = ScreenPos();
    FillUiRect(platform::Rect{p.X, p.Y, CheckedAdd(p.X, Width), CheckedAdd(p.Y, Height)}, 0x07E0);
    const int32_t count = Narrow<int32_t>(Items.size());
    for (int32_t i = 0; i < count; ++i) {
        // The selected line is drawn after the others, so its filled background lies on top, and
        // it gets no hover look.
        if (i == ItemIndex) continue;
        const platform::Rect r = LineRect(i);
        // Lines are always drawn in the small size; FontSize decides only the geometry.
        if (RectHas(r, handler.MouseX, handler.MouseY))
            DrawSizedText(0, r.Left, r.Top, 0, 0x07E0, 0xF800, Width, CellHeight, Items[i], true);
        else
            DrawSizedText(0, r.Left, r.Top, 0, 0xF800, 0, Width, CellHeight, Items[i], true);
    }
    // A selection outside the lines (left by a caller) is not drawn.
    if (ItemIndex >= 0 && ItemIndex < count) {
        const platform::Rect r = LineRect(ItemIndex);
        DrawSizedText(0, r.Left, r.Top, 0, 0xFFE0, 0x001F, Width, CellHeight, Items[ItemIndex], false);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void Tqo_ListBox::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    const int32_t count = Narrow<int32_t>(Items.size());
    for (int32_t i = 0; i < count; ++i) {
        if (RectHas(LineRect(i), x, y)) {
            ItemIndex = i;
            break;
        }
    }
    // A press beside the lines keeps the selection and still reports it, so the handler has to
    // accept -1 and an index it already had.
    if (OnSelect) OnSelect(ItemIndex);
}

}  // namespace qc
