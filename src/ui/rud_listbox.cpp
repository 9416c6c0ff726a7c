/*
 * Draws four kinds of list box and turns clicks into a selection, a tick, a server message or a
 * callback to the owning window. Draw lays rows out from ScreenPos, the row height and a 10 pixel
 * top margin, and reports the list to the handler when the mouse is over it. MouseDown works out
 * the same rows again from the stored mouse position, so a change to the layout has to be made on
 * both sides. ItemIndex is an absolute line number in the mail, scrolling and menu lists, but a
 * row within the page in the paged list, where the owner's page number turns it into a line.
 */
#include "ui/rud_listbox.h"

#include "base/errors.h"
#include "base/not_built.h"
#include "text/markup_text.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/widget_world.h"

namespace qc {

namespace {

// The right and bottom edges are outside, so stacked rows never both claim a point: with rows 15
// high starting at 10, y = 25 belongs to the second row.
bool PointIn(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// Counts one cell per element of the string, so 6 elements at cell width 8 end 48 pixels right of
// `left`. Markup has to be stripped first or its commands would widen the row.
int64_t TextRight(int64_t left, const ByteString& text, int32_t cellWidth) {
    return left + static_cast<int64_t>(text.size()) * cellWidth;
}

}  // namespace

// ---- TRud_ListBox ---------------------------------------------------------------------------------

TRud_ListBox::TRud_ListBox(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    Width = 20;
    Height = 20;
}

// FirstRow and the size stay as they are; the items, the ticks and the selection go.
void TRud_ListBox::Clear() {
    Items.clear();
    Marks.clear();
    ItemIndex = -1;
}

void TRud_ListBox::SetFontSize(uint8_t code) {
    // FontSize keeps its old value when FontCellOf does not accept the code.
    if (FontCellOf(code, CellWidth, CellHeight)) FontSize = code;
}

// With AutoSize on, each line adds its cell height plus 5, and the width grows to the longest line
// plus 16 but never shrinks. From the initial 20 x 20, a first line of 10 characters in 8 x 15
// cells gives 96 x 40.
void TRud_ListBox::AddText(const ByteString& text) {
    Items.push_back(text);
    if (!AutoSize) return;
    Height = CheckedAdd(Height, CheckedAdd(CellHeight, 5));
    const int32_t w = CheckedAdd(CheckedMul(Narrow<int32_t>(text.size()), CellWidth), 16);
    if (w > Width) Width = w;
}

void TRud_ListBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint p = ScreenPos();
    const int64_t count = static_cast<int64_t>(Items.size());
    for (int64_t line = FirstRow; line < int64_t{FirstRow} + RowsShown; ++line) {
        // Lines outside the list are skipped and not closed up, so a negative FirstRow leaves
        // blank rows at the top. The 64-bit counter keeps FirstRow + RowsShown from overflowing.
        if (line < 0 || line >= count) continue;
        const int32_t y = Narrow<int32_t>(int64_t{p.Y} + (line - FirstRow) * CellHeight + 10);
        const ByteString& text = Items[static_cast<std::size_t>(line)];
        if (line == ItemIndex)
            DrawSizedText(0, CheckedAdd(p.X, 20), y, 0, 0xFFE0, 0x001F, Width, CellHeight, text, false);
        else
            DrawSizedText(0, CheckedAdd(p.X, 20), y, 0, 0xF800, 0, Width, CellHeight, text, true);
        // A line without an entry in Marks counts as ticked; only an explicit "0" shows the
        // underscore.
        const bool ticked = static_cast<std::size_t>(line) >= Marks.size() || Marks[static_cast<std::size_t>(line)] != "0";
        DrawSizedText(0, CheckedAdd(p.X, 5), y, 0, 0xF800, 0, Width, CellHeight, ticked ? "X" : "_", true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void TRud_ListBox::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    const TPoint p = ScreenPos();
    // The handler's stored mouse position wins over the arguments, which serve only when there is
    // no handler.
    const int64_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : x;
    const int64_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : y;
    const int64_t count = static_cast<int64_t>(Items.size());
    for (int64_t line = FirstRow; line < int64_t{FirstRow} + RowsShown; ++line) {
        if (line < 0 || line >= count) continue;
        const int64_t r = line - FirstRow;
        const int64_t top = int64_t{p.Y} + r * CellHeight + 10;
        const int64_t bottom = top + CellHeight;
        const ByteString& text = Items[static_cast<std::size_t>(line)];
        if (PointIn(mx, my, int64_t{p.X} + 40, top, TextRight(int64_t{p.X} + 20, text, CellWidth), bottom)) {
            ItemIndex = static_cast<int32_t>(line);
            // ListBoxChoice: the line number as its one byte.
            SendWidgetMessage(ByteString{static_cast<char>(58), static_cast<char>(static_cast<uint8_t>(line))});
            return;
        }
        // The 20 pixel strip left of the text is the tick area. A click here selects the line and
        // flips its tick, but sends no message.
        if (PointIn(mx, my, p.X, top, int64_t{p.X} + 20, bottom)) {
            ItemIndex = static_cast<int32_t>(line);
            // Marks can be shorter than Items, so it grows just far enough to hold this line. The
            // entries added in between are not "0", so Draw still shows those lines as ticked.
            if (Marks.size() <= static_cast<std::size_t>(line)) Marks.resize(static_cast<std::size_t>(line) + 1);
            ByteString& mark = Marks[static_cast<std::size_t>(line)];
            mark = mark == "1" ? "0" : "1";
            return;
        }
    }
}

// ---- TScrollListBox -----------------------------------------------------------------------------

TScrollListBox::TScrollListBox(Tqo_GrBasic* parent) : Tqo_ListBox(nullptr) {
    // The bar gets the list's parent, not the list, so both share one coordinate system. The base
    // is built without a parent so that the list can be added after the bar has been made.
    ScrollBar = new TMav_ScrollBar(parent);
    if (parent != nullptr) parent->AddChild(this);
    PlaceBar();
}

// Has to run after every change to the bounds, the row pitch or the track width, as the bar keeps
// its own copies. The bar sits inside the list's right edge: Left 100, Width 200 and a 16 wide
// track put it at 284. The pitch is held to at least 1, since a negative LineGap could bring it to
// zero or below.
void TScrollListBox::PlaceBar() {
    if (ScrollBar == nullptr) return;
    ScrollBar->RowPitch = static_cast<uint16_t>(std::max(1, RowPitch()));
    ScrollBar->SetBounds(CheckedSub(CheckedAdd(Left, Width), int32_t{ScrollBar->TrackWidth}), Top,
                         ScrollBar->TrackWidth, Height);
}

void TScrollListBox::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Tqo_GrBasic::SetBounds(left, top, width, height);
    PlaceBar();
}

void TScrollListBox::SetVisible(bool flag) {
    Tqo_GrBasic::SetVisible(flag);
    // The bar is not a child of the list, so it has to be shown and hidden along with it.
    if (ScrollBar != nullptr) ScrollBar->SetPartsVisible(flag);
}

void TScrollListBox::SetFontSize(uint8_t code) {
    Tqo_ListBox::SetFontSize(code);
    PlaceBar();
}

void TScrollListBox::SetLineGap(int32_t n) {
    LineGap = n;
    PlaceBar();
}

void TScrollListBox::Clear() {
    Tqo_ListBox::Clear();
    if (ScrollBar != nullptr) ScrollBar->ResetPosition();
}

void TScrollListBox::AddItem(const ByteString& text) {
    Tqo_ListBox::AddItem(text);
    // The bar is given the index of the last line, not the number of lines: 5 items pass 4.
    if (ScrollBar != nullptr) ScrollBar->SetRowCount(Narrow<int32_t>(Items.size()) - 1);
}

void TScrollListBox::SetBarBackground(const char* name, uint16_t width, uint16_t height) {
    ScrollBar->SetBackgroundPicture(name);
    // The track width must be set before PlaceBar, which takes both the bar's position and its
    // width from it.
    ScrollBar->TrackWidth = width;
    ScrollBar->BackgroundHeight = height;
    PlaceBar();
}

void TScrollListBox::SetUpButton(const char* name, uint16_t width, uint16_t height) {
    ScrollBar->SetUpButtonPicture(name);
    // The button keeps its place; only its size changes.
    ScrollBar->SetUpButtonBounds(Narrow<uint16_t>(ScrollBar->UpButton->Left), Narrow<uint16_t>(ScrollBar->UpButton->Top),
                                 width, height);
}

void TScrollListBox::SetDownButton(const char* name, uint16_t width, uint16_t height) {
    ScrollBar->SetDownButtonPicture(name);
    ScrollBar->SetDownButtonBounds(Narrow<uint16_t>(ScrollBar->DownButton->Left),
                                   Narrow<uint16_t>(ScrollBar->DownButton->Top), width, height);
}

void TScrollListBox::SetThumb(const char* name, uint16_t width, uint16_t height) {
    ScrollBar->SetThumbPicture(name);
    ScrollBar->SetThumbBounds(Narrow<uint16_t>(ScrollBar->Thumb->Left), Narrow<uint16_t>(ScrollBar->Thumb->Top), width,
                              height);
}

int32_t TScrollListBox::LineUnderMouse() const {
    if (MenuHandler() == nullptr || ScrollBar == nullptr) return -1;
    const TPoint p = ScreenPos();
    const int64_t pitch = RowPitch();
    for (int64_t i = 0; i <= ScrollBar->RowsPerPage; ++i) {
        const int64_t e = int64_t{ScrollBar->FirstRow} + i;
        if (e < 0 || e >= static_cast<int64_t>(Items.size())) break;
        // The width is measured without the colour commands, which take no room on screen.
        const ByteString plain = StripMarkupText(Items[static_cast<std::size_t>(e)]);
        const int64_t left = int64_t{p.X} + 20, top = int64_t{p.Y} + i * pitch + 10;
        // A row reaches down a full pitch, so the gap below a line belongs to that line. With
        // CellHeight 15 and LineGap 5, page row 2 spans 50 to 70 below the list's top.
        if (PointIn(MenuHandler()->MouseX, MenuHandler()->MouseY, left, top, TextRight(left, plain, CellWidth),
                    top + pitch))
            return static_cast<int32_t>(e);
    }
    return -1;
}

void TScrollListBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible || ScrollBar == nullptr) return;
    const TPoint p = ScreenPos();
    const int64_t pitch = RowPitch();
    const int32_t hovered = HoverLook ? LineUnderMouse() : -1;
    for (int64_t i = 0; i <= ScrollBar->RowsPerPage; ++i) {
        const int64_t e = int64_t{ScrollBar->FirstRow} + i;
        if (e < 0 || e >= static_cast<int64_t>(Items.size())) break;
        // The selected line is left out here and drawn after the loop in its own look, without its
        // markup colours.
        if (e == ItemIndex) continue;
        const int32_t x = CheckedAdd(p.X, 20);
        const int32_t y = Narrow<int32_t>(int64_t{p.Y} + i * pitch + 10);
        const ByteString& line = Items[static_cast<std::size_t>(e)];
        if (UiSurface() != nullptr) DrawMarkupText(x, y, Width, TextColor, 0, FontSize, line, *UiSurface());
        if (e == hovered)
            DrawSizedText(0, x, y, 0, 0x07E0, 0xF800, Width, CellHeight, StripMarkupText(line), true);
    }
    // A selection scrolled off the page gives a row below 0 or above RowsPerPage and is not drawn,
    // though ItemIndex keeps it.
    const int64_t selectedRow = int64_t{ItemIndex} - ScrollBar->FirstRow;
    if (ItemIndex >= 0 && static_cast<std::size_t>(ItemIndex) < Items.size() && selectedRow >= 0 &&
        selectedRow <= ScrollBar->RowsPerPage)
        DrawSizedText(0, CheckedAdd(p.X, 20), Narrow<int32_t>(int64_t{p.Y} + selectedRow * pitch + 10), 0, 0xFFE0,
                      0x001F, Width, CellHeight, StripMarkupText(Items[static_cast<std::size_t>(ItemIndex)]), false);
    const int64_t dx = int64_t{handler.MouseX} - p.X, dy = int64_t{handler.MouseY} - p.Y;
    // The bar's width is taken off, so the list does not claim the hover over its own scroll bar.
    if (dx >= 0 && dy >= 0 && dx < int64_t{Width} - ScrollBar->Width && dy < Height) handler.SetHovered(this);
}

void TScrollListBox::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Clickable) return;
    const int32_t line = LineUnderMouse();
    if (line >= 0) ItemIndex = line;
    // Runs even when the click hit no line, so the callback can get the previous selection again,
    // or -1.
    if (OnSelect) OnSelect(ItemIndex);
}

// ---- paged lists ------------------------------------------------------------------------------------

TRud_ListBox3::TRud_ListBox3(Tqo_GrBasic* parent, TPagedListOwner& owner) : Tqo_ListBox(parent), owner_(owner) {}

void TRud_ListBox3::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Tqo_GrBasic::SetBounds(left, top, width, height);
    // Forgetting the line makes the next Draw request the tooltip again, even if the mouse is
    // still on the same line.
    HoveredLine = -1;
}

void TRud_ListBox3::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint p = ScreenPos();
    const int64_t page = owner_.PageNumber();
    const int64_t count = static_cast<int64_t>(Items.size());
    bool anyHovered = false;
    for (int64_t r = 0; r < kPageRows; ++r) {
        const int64_t line = page * kPageRows + r;
        if (line < 0 || line >= count) break;
        const ByteString& text = Items[static_cast<std::size_t>(line)];
        const int32_t x = CheckedAdd(p.X, 10);
        const int32_t y = Narrow<int32_t>(int64_t{p.Y} + r * CellHeight + 10);
        const bool hovered = PointIn(handler.MouseX, handler.MouseY, x, y, TextRight(x, text, CellWidth), y + CellHeight);
        if (r == ItemIndex) {
            DrawSizedText(0, x, y, 0, 0xFFE0, 0x001F, Width, CellHeight, text, false);
        } else if (hovered) {
            DrawSizedText(0, x, y, 0, 0x07E0, 0xF800, Width, CellHeight, text, true);
        } else {
            DrawSizedText(0, x, y, 0, 0xF800, 0, Width, CellHeight, text, true);
        }
        if (hovered) {
            anyHovered = true;
            // The tooltip is requested only when the hovered line changes, not on every frame.
            if (line != HoveredLine) {
                ShowItemInfo(owner_.ItemOfLine(static_cast<int32_t>(line)), 0,
                             owner_.FlagOfLine(static_cast<int32_t>(line)), 25, 25, -1);
                HoveredLine = static_cast<int32_t>(line);
            }
        }
    }
    if (!anyHovered && HoveredLine != -1) {
        HideItemInfo();
        HoveredLine = -1;
    }
    const int64_t selected = page * kPageRows + ItemIndex;
    if (ItemIndex >= 0 && selected < count) {
        if (selected != owner_.ChosenLine()) owner_.ChooseLine(static_cast<int32_t>(selected));
        if (DrawItemIcon) DrawItemIcon(owner_.ItemOfLine(static_cast<int32_t>(selected)), CheckedAdd(p.X, 140), p.Y);
    }
    const int64_t dx = int64_t{handler.MouseX} - p.X - 10, dy = int64_t{handler.MouseY} - p.Y;
    if (dx >= 0 && dy >= 0 && dx < Width && dy < Height) handler.SetHovered(this);
}

void TRud_ListBox3::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    const TPoint p = ScreenPos();
    const int64_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : x;
    const int64_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : y;
    bool hit = false;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const int64_t top = int64_t{p.Y} + static_cast<int64_t>(i) * CellHeight + 10;
        if (PointIn(mx, my, int64_t{p.X} + 10, top, TextRight(p.X, Items[i], CellWidth) + 26, top + CellHeight)) {
            ItemIndex = static_cast<int32_t>(i);
            hit = true;
            break;
        }
    }
    if (!hit && HoveredLine != -1)
        ItemIndex = Narrow<int32_t>(int64_t{HoveredLine} - int64_t{owner_.PageNumber()} * kPageRows);
    if (OnSelect) OnSelect(ItemIndex);
}

TRud_ListBox7::TRud_ListBox7(Tqo_GrBasic* parent, std::function<void()> closeMenu)
    : Tqo_ListBox(parent), onCloseMenu_(std::move(closeMenu)) {}

void TRud_ListBox7::Draw(Tqo_MenuHandler& handler) {
    const TPoint p = ScreenPos();
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const int32_t y = Narrow<int32_t>(int64_t{p.Y} + static_cast<int64_t>(i) * CellHeight + 10);
        const bool hovered = PointIn(handler.MouseX, handler.MouseY, p.X, y, TextRight(p.X, Items[i], CellWidth),
                                     int64_t{y} + CellHeight);
        if (static_cast<int32_t>(i) == ItemIndex)
            DrawSizedText(0, p.X, y, 0, 0xFFE0, 0x001F, Width, CellHeight, Items[i], false);
        else if (hovered)
            DrawSizedText(0, p.X, y, 0, 0x07E0, 0xFFFF, Width, CellHeight, Items[i], true);
        else
            DrawSizedText(0, p.X, y, 0, 0xF800, 0, Width, CellHeight, Items[i], true);
    }
    // The hover area starts 10 lower than the list's top, level with the first row.
    const int64_t dx = int64_t{handler.MouseX} - p.X, dy = int64_t{handler.MouseY} - p.Y - 10;
    if (dx >= 0 && dy >= 0 && dx < Width && dy < Height) handler.SetHovered(this);
}

void TRud_ListBox7::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    const TPoint p = ScreenPos();
    const int64_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : x;
    const int64_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : y;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const int64_t top = int64_t{p.Y} + static_cast<int64_t>(i) * CellHeight + 10;
        // The click area runs 20 pixels past the text, further than the hover look in Draw: 5
        // characters at width 8 can be clicked up to 60 pixels from the left.
        if (!PointIn(mx, my, p.X, top, TextRight(p.X, Items[i], CellWidth) + 20, top + CellHeight)) continue;
        ItemIndex = static_cast<int32_t>(i);
        // The position in the list decides the action, so the order in which the owner adds the
        // lines matters. Lines from 2 on are just selected.
        if (i == 0) {
            Widgets().OpenBankItemWindow();
        } else if (i == 1) {
            const bool toggle = Widgets().HqToggleFlag();
            // HqListChoice: code 147, sub-code 10, one byte.
            SendWidgetMessage(ByteString{static_cast<char>(147), static_cast<char>(10), static_cast<char>(toggle ? 1 : 0)});
        }
        break;
    }
    // OnSelect goes before the close callback, which gives the menu up for freeing. Both run even
    // when the click hit no line.
    if (OnSelect) OnSelect(ItemIndex);
    // Any click closes the box menu; it is freed at the end of the tick.
    if (onCloseMenu_) onCloseMenu_();
}

}  // namespace qc
