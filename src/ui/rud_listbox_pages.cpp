#include "base/errors.h"
#include "base/not_built.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/rud_listbox.h"
#include "ui/widget_world.h"

namespace qc {

namespace {

bool PagedPointIn(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

int64_t PagedTextRight(int64_t left, const ByteString& text, int32_t cellWidth) {
    return left + static_cast<int64_t>(text.size()) * cellWidth;
}

// How one paged list draws its rows.
struct PagedLook {
    int64_t rows;             // rows a page
    int32_t dx;               // text offset from the list's left
    uint16_t plain;           // plain row colour (on 0, transparent)
    bool selectedLook;        // the selected row drawn yellow on blue
    int64_t emptySelectedFrom;  // a selected line from this number on shows no text (-1: never)
};

// Draws row r = 0.. of page `page` (line page x rows + r) and answers the line under the
// stored mouse point (-1 none). Rows stop where the lines end.
int64_t DrawPagedRows(Tqo_ListBox& box, TPoint p, int64_t page, const PagedLook& look, const Tqo_MenuHandler& h) {
    const int64_t count = static_cast<int64_t>(box.Items.size());
    int64_t hoveredLine = -1;
    for (int64_t r = 0; r < look.rows; ++r) {
        const int64_t line = page * look.rows + r;
        if (line < 0 || line >= count) break;
        const ByteString& text = box.Items[static_cast<std::size_t>(line)];
        const int32_t x = CheckedAdd(p.X, look.dx);
        const int32_t y = Narrow<int32_t>(int64_t{p.Y} + r * box.CellHeight + 10);
        const bool hovered =
            PagedPointIn(h.MouseX, h.MouseY, x, y, PagedTextRight(x, text, box.CellWidth), int64_t{y} + box.CellHeight);
        if (look.selectedLook && r == box.ItemIndex) {
            const ByteString shown = look.emptySelectedFrom >= 0 && line >= look.emptySelectedFrom ? ByteString() : text;
            DrawSizedText(0, x, y, 0, 0xFFE0, 0x001F, box.Width, box.CellHeight, shown, false);
        } else if (hovered) {
            DrawSizedText(0, x, y, 0, 0x07E0, 0xF800, box.Width, box.CellHeight, text, true);
        } else {
            DrawSizedText(0, x, y, 0, look.plain, 0, box.Width, box.CellHeight, text, true);
        }
        if (hovered) hoveredLine = line;
    }
    return hoveredLine;
}

// The first line i (over all lines) whose row-i area from x + a to x + text length x cell
// width + b holds the stored mouse point; -1 none.
int32_t PagedHit(const Tqo_ListBox& box, TPoint p, int32_t a, int32_t b, int32_t x, int32_t y) {
    const int64_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : x;
    const int64_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : y;
    for (std::size_t i = 0; i < box.Items.size(); ++i) {
        const int64_t top = int64_t{p.Y} + static_cast<int64_t>(i) * box.CellHeight + 10;
        if (PagedPointIn(mx, my, int64_t{p.X} + a, top, PagedTextRight(p.X, box.Items[i], box.CellWidth) + b,
                         top + box.CellHeight))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The work lists' selection: while the window's click counter is below 2 and the
// selected row's line exists, the window selects that line, every frame.
void SelectWorkLine(const Tqo_ListBox& box, TPagedListOwner& owner, int64_t rows) {
    if (box.ItemIndex < 0) return;
    const int64_t line = int64_t{owner.PageNumber()} * rows + box.ItemIndex;
    if (line < 0 || line >= static_cast<int64_t>(box.Items.size())) return;
    if (owner.ClickCounter() < 2) owner.SelectLine(static_cast<int32_t>(line));
}

void HoverIn(Tqo_MenuHandler& h, Tqo_GrBasic& box, int64_t left, int64_t top) {
    const int64_t dx = int64_t{h.MouseX} - left, dy = int64_t{h.MouseY} - top;
    if (dx >= 0 && dy >= 0 && dx < box.Width && dy < box.Height) h.SetHovered(&box);
}

}  // namespace

// Only the work windows' boxes ask for a click counter and a selection routine, and those
// windows keep both; an owner without them never selects a line.
uint8_t TPagedListOwner::ClickCounter() const { return 2; }
void TPagedListOwner::SetClickCounter(uint8_t) {}
void TPagedListOwner::SelectLine(int32_t) {}

// ---- TRud_ListBox4 --------------------------------------------------------------------------------

void TRud_ListBox4::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint p = ScreenPos();
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const int32_t y = Narrow<int32_t>(int64_t{p.Y} + static_cast<int64_t>(i) * CellHeight + 10);
        DrawSizedText(0, CheckedAdd(p.X, 10), y, 0, 0xFFFF, 0, CheckedAdd(Width, 16), CellHeight, Items[i], true);
    }
    HoverIn(handler, *this, int64_t{p.X} + 10, p.Y);
}

// ---- TUVO_ListBox3 --------------------------------------------------------------------------------

void TUVO_ListBox3::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const TPoint p = ScreenPos();
    const int64_t page = owner_.PageNumber();
    DrawPagedRows(*this, p, page, PagedLook{kPageRows, 10, 0xF800, true, -1}, handler);
    const int64_t selected = page * kPageRows + ItemIndex;
    if (ItemIndex >= 0 && selected < static_cast<int64_t>(Items.size())) {
        if (selected != owner_.ChosenLine()) owner_.ChooseLine(static_cast<int32_t>(selected));
        if (DrawItemIcon) DrawItemIcon(owner_.ItemOfLine(static_cast<int32_t>(selected)), CheckedAdd(p.X, 140), p.Y);
    }
    HoverIn(handler, *this, int64_t{p.X} + 10, p.Y);
}

void TUVO_ListBox3::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t hit = PagedHit(*this, ScreenPos(), 10, 3, x, y);
    if (hit >= 0) ItemIndex = hit;
    if (OnSelect) OnSelect(ItemIndex);
}

// ---- the work lists -------------------------------------------------------------------------------

void TRud_ListBox5::Draw(Tqo_MenuHandler& handler) {
    const TPoint p = ScreenPos();
    DrawPagedRows(*this, p, owner_.PageNumber(), PagedLook{kPageRows, 0, 0xF800, true, -1}, handler);
    SelectWorkLine(*this, owner_, kPageRows);
    HoverIn(handler, *this, p.X, int64_t{p.Y} + 10);
}

void TRud_ListBox5::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t hit = PagedHit(*this, ScreenPos(), 0, 20, x, y);
    if (hit >= 0) {
        ItemIndex = hit;
        owner_.SetClickCounter(0);
    }
    if (OnSelect) OnSelect(ItemIndex);
}

void TUVO_ListBox5::Draw(Tqo_MenuHandler& handler) {
    const TPoint p = ScreenPos();
    DrawPagedRows(*this, p, owner_.PageNumber(), PagedLook{kPageRows, 0, 0xF800, true, 22}, handler);
    SelectWorkLine(*this, owner_, kPageRows);
    HoverIn(handler, *this, p.X, int64_t{p.Y} + 10);
}

void TUVO_ListBox5::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t hit = PagedHit(*this, ScreenPos(), 0, 20, x, y);
    if (hit >= 0) {
        ItemIndex = hit;
        owner_.SetClickCounter(0);
    }
    if (OnSelect) OnSelect(ItemIndex);
}

// ---- the store lists ------------------------------------------------------------------------------

namespace {

void DrawStoreList(Tqo_ListBox& box, TPagedListOwner& owner, Tqo_MenuHandler& handler) {
    const TPoint p = box.ScreenPos();
    DrawSizedText(0, p.X, Narrow<int32_t>(int64_t{p.Y} + box.CellHeight - 30), 0, 0xFFE0, 0, box.Width, box.CellHeight,
                  "物品名称        全部数量       剩余数量", true);
    DrawPagedRows(box, p, owner.PageNumber(), PagedLook{10, 0, 0xFFFF, false, -1}, handler);
}

}  // namespace

void TRud_ListBox6::Draw(Tqo_MenuHandler& handler) { DrawStoreList(*this, owner_, handler); }

void TUVO_ListBox6::Draw(Tqo_MenuHandler& handler) { DrawStoreList(*this, owner_, handler); }

}  // namespace qc
