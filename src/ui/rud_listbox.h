// List-box variants: the mail list (one line per mail with a tick mark in front, scrolled
// by its window through FirstRow; a click on a line's text sends the choice to the
// server), the scrolling list with its own skinned scroll bar whose lines may carry colour
// commands, and the paged lists of the recipe window and the headquarters box menu, which
// read their page from their window. All are measured from the parent's client origin.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/mav_scrollbar.h"
#include "ui/qo_element.h"
#include "ui/qo_listbox.h"

namespace qc {

class TRud_ListBox : public Tqo_GrBasic {
public:
    explicit TRud_ListBox(Tqo_GrBasic* parent);

    void Paint() override {}
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    virtual void Clear();
    void SetFontSize(uint8_t code);
    void SetAutoSize(bool flag) { AutoSize = flag; }
    void AddText(const ByteString& text);

    bool AutoSize = true;
    int32_t ItemIndex = -1;
    uint8_t FontSize = 0;
    std::vector<ByteString> Items;
    int32_t CellWidth = 8, CellHeight = 15;
    int32_t FirstRow = 0;
    int32_t RowsShown = 0;
    std::vector<ByteString> Marks;
};

class TScrollListBox : public Tqo_ListBox {
public:
    explicit TScrollListBox(Tqo_GrBasic* parent);

    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void SetVisible(bool flag) override;
    void SetFontSize(uint8_t code) override;
    void Clear() override;
    void AddItem(const ByteString& text) override;

    void SetLineGap(int32_t n);
    void SetBarBackground(const char* name, uint16_t width, uint16_t height);
    void SetUpButton(const char* name, uint16_t width, uint16_t height);
    void SetDownButton(const char* name, uint16_t width, uint16_t height);
    void SetThumb(const char* name, uint16_t width, uint16_t height);
    int32_t FirstRow() const { return ScrollBar != nullptr ? ScrollBar->FirstRow : 0; }
    int32_t RowPitch() const { return CellHeight + LineGap; }

    int32_t LineGap = 0;
    TMav_ScrollBar* ScrollBar = nullptr;

private:
    void PlaceBar();
    // The line shown in page row i whose text area holds the stored mouse point, -1 none.
    int32_t LineUnderMouse() const;
};

// What a paged list needs from its window.
class TPagedListOwner {
public:
    virtual ~TPagedListOwner() = default;
    virtual int32_t PageNumber() const = 0;
    // The recipe window: its chosen line, choosing a line (the window refreshes for its
    // item), the item and flag byte of a line.
    virtual int32_t ChosenLine() const { return -1; }
    virtual void ChooseLine(int32_t /*line*/) {}
    virtual uint16_t ItemOfLine(int32_t /*line*/) const { return 0; }
    virtual uint8_t FlagOfLine(int32_t /*line*/) const { return 0; }
    // The headquarters and house work windows: the click counter and the selection
    // routine that takes an absolute line number.
    virtual uint8_t ClickCounter() const;
    virtual void SetClickCounter(uint8_t value);
    virtual void SelectLine(int32_t line);
};

// The paged list of the composition recipe window: 14 rows a page, hover tooltip of the
// recipe item, the selected row's item picture beside the list.
class TRud_ListBox3 : public Tqo_ListBox {
public:
    TRud_ListBox3(Tqo_GrBasic* parent, TPagedListOwner& owner);

    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void SetAutoSize(bool flag) { AutoSize = flag; }
    void SetLineHeight(int32_t h) { CellHeight = h; }

    static constexpr int32_t kPageRows = 14;
    int32_t HoveredLine = -1;

protected:
    TPagedListOwner& owner_;
};

// The headquarters box menu: line 0 opens a bank item window, line 1 sends the
// headquarters list choice; any click closes the menu (freed at the end of the tick).
class TRud_ListBox7 : public Tqo_ListBox {
public:
    // `closeMenu` queues the box menu for freeing and clears its variable.
    TRud_ListBox7(Tqo_GrBasic* parent, std::function<void()> closeMenu);

    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    std::function<void()> onCloseMenu_;
};

// ---- the further paged lists (their windows' own variants) ----------------------------------

// The recipe window's plain list of every line: white text, no hover or selected look,
// clicks as the plain list box.
class TRud_ListBox4 : public Tqo_ListBox {
public:
    explicit TRud_ListBox4(Tqo_GrBasic* parent) : Tqo_ListBox(parent) {}
    void Draw(Tqo_MenuHandler& handler) override;
    void SetAutoSize(bool flag) { AutoSize = flag; }
    void SetLineHeight(int32_t h) { CellHeight = h; }
};

// The house recipe list: TRud_ListBox3 without the tooltip and the hovered line.
class TUVO_ListBox3 : public Tqo_ListBox {
public:
    TUVO_ListBox3(Tqo_GrBasic* parent, TPagedListOwner& owner) : Tqo_ListBox(parent), owner_(owner) {}
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void SetAutoSize(bool flag) { AutoSize = flag; }
    void SetLineHeight(int32_t h) { CellHeight = h; }

    static constexpr int32_t kPageRows = 14;

protected:
    TPagedListOwner& owner_;
};

// The headquarters work list: 10 rows a page; the selected row's line goes to the
// window's selection routine every frame while its click counter is below 2.
class TRud_ListBox5 : public TRud_ListBox3 {
public:
    using TRud_ListBox3::TRud_ListBox3;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    static constexpr int32_t kPageRows = 10;
};

// The house work list: as the headquarters one; a selected line from 22 on shows no text.
class TUVO_ListBox5 : public TUVO_ListBox3 {
public:
    using TUVO_ListBox3::TUVO_ListBox3;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    static constexpr int32_t kPageRows = 10;
};

// The headquarters store list: 10 white rows a page under a header; clicks as
// TRud_ListBox3.
class TRud_ListBox6 : public TRud_ListBox3 {
public:
    using TRud_ListBox3::TRud_ListBox3;
    void Draw(Tqo_MenuHandler& handler) override;
    static constexpr int32_t kPageRows = 10;
};

// The house store list: as the headquarters one; clicks as TUVO_ListBox3.
class TUVO_ListBox6 : public TUVO_ListBox3 {
public:
    using TUVO_ListBox3::TUVO_ListBox3;
    void Draw(Tqo_MenuHandler& handler) override;
    static constexpr int32_t kPageRows = 10;
};

}  // namespace qc
