// The picture list box of the second widget set: a background picture with rows 16 pixels
// high, and an up button, a down button, a scroll track and a thumb that are separate
// controls of the parent window. Entries are short names (at most 30 bytes) with their own
// text colour and a selected flag; single or multiple selection, hover highlighting with a
// hover event, clicks, right clicks and double clicks per row, paging by track clicks and
// thumb dragging. Everything is measured in the parent's client frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "ui/b_widgets.h"
#include "ui/qo_button.h"
#include "ui/qo_element.h"

namespace qc {

// An entry's text, held in the entry itself: at most 30 bytes (a longer text keeps its
// first 30), so that a list of thousands of short lines makes no heap block for each. It
// reads as a byte string.
class TB_ListName {
public:
    static constexpr std::size_t kMostBytes = 30;

    TB_ListName() = default;
    TB_ListName(std::string_view text) { assign(text); }
    TB_ListName(const ByteString& text) { assign(text); }
    TB_ListName(const char* text) { assign(text); }
    TB_ListName& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    TB_ListName& operator=(const ByteString& text) { return *this = std::string_view(text); }
    TB_ListName& operator=(const char* text) { return *this = std::string_view(text); }
    void assign(std::string_view text) {
        size_ = static_cast<uint8_t>(std::min(text.size(), kMostBytes));
        std::memcpy(bytes_, text.data(), size_);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const char* data() const { return bytes_; }
    std::string_view view() const { return std::string_view(bytes_, size_); }
    ByteString str() const { return ByteString(bytes_, size_); }
    operator std::string_view() const { return view(); }
    operator ByteString() const { return str(); }

    friend bool operator==(const TB_ListName& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& os, const TB_ListName& name);

private:
    char bytes_[kMostBytes] = {};
    uint8_t size_ = 0;
};

struct TB_ListEntry {
    TB_ListName Name;
    bool Selected = false;
    uint16_t Color = 0;  // 0 = the default 0x0841
};

// (left, top, width, height) as the layout operations take it.
struct TB_Bounds {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

class TB_ListBox : public Tqo_GrBasic {
public:
    using IndexEvent = std::function<void(int32_t index)>;

    explicit TB_ListBox(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void DblClick() override;

    void SetBackground(const char* name, const TB_Bounds& r);
    void SetUpButton(const char* name, const TB_Bounds& r);
    void SetDownButton(const char* name, const TB_Bounds& r);
    void SetScrollThumb(const char* name, const TB_Bounds& r);
    void SetScrollTrack(const char* name, const TB_Bounds& r);
    void MoveTo(int32_t x, int32_t y);
    int32_t AddItem(const ByteString& text);
    void Clear();
    void Reset(int32_t n);
    void RemoveItem(int32_t index);
    TB_ListEntry GetItem(int32_t index) const;
    void SetItem(int32_t index, const TB_ListEntry& entry);
    void SetItemText(int32_t index, const ByteString& text);
    void SetItemColor(int32_t index, uint16_t colour);
    void SetTopIndex(uint32_t v);

    void LayoutRows();
    void ScrollUpOne();
    void ScrollDownOne();
    void TrackClick();
    void SyncThumb();
    void ThumbMoved();
    void BeginThumbDrag();
    void EndThumbDrag() { DraggingThumb = false; }
    void PaintRows();

    // The name as a row of `cells` bytes shows it: fewer than `cells` bytes, never half a
    // two-byte character.
    static ByteString CutName(std::string_view name, int32_t cells);
    int32_t RowCount() const { return static_cast<int32_t>(RowRects.size()); }

    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    TB_Image* Track = nullptr;
    TB_Image* Thumb = nullptr;
    uint8_t Margin = 10;
    std::vector<platform::Rect> RowRects;
    std::vector<TB_ListEntry> Items;
    int64_t Count = 0;
    bool DraggingThumb = false;
    uint32_t TopIndex = 0;
    int32_t ThumbGrab = 0;
    bool ItemClicked = false;
    uint8_t MultiSelect = 0;
    int32_t LastClicked = -1;
    IndexEvent OnItemClick, OnItemRightClick, OnHoverItem;
    Notification OnClick, OnRightClick, OnDblClick;
    bool HoverHighlight = false;
    uint16_t HoverColor = 0xFD55;
    bool HoverShown = false;

private:
    void PlacePart(Tqo_GrBasic& part, const char* name, const TB_Bounds& r);
    // The row under the stored mouse point, -1 for none.
    int32_t RowUnderMouse() const;
    int32_t TravelOfThumb() const;
};

}  // namespace qc
