/*
 * Keeps a list of coloured, selectable text entries and shows a page of them as 16-pixel rows,
 * with a scroll bar made of two buttons, a track and a thumb. TopIndex is the entry in the first
 * row and ties the two together. The buttons and the track change it through SetTopIndex, which
 * moves the thumb to match; a thumb drag goes the other way, with Draw moving the thumb and
 * ThumbMoved working out TopIndex. The parts are children of the parent window, so their positions
 * are in its frame, while RowRects are relative to the list.
 */
#include "ui/b_listbox.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "base/errors.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

constexpr int32_t kListRowHeight = 16;
constexpr uint16_t kListDefaultColour = 0x0841;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// negated range test also rejects NaN, which would pass a plain out-of-range test.
int32_t RoundHalfEven(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= INT32_MIN && r <= INT32_MAX)) throw RangeError();
    return static_cast<int32_t>(r);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const TB_ListName& name) {
    return os.write(name.data(), static_cast<std::streamsize>(name.size()));
}

TB_ListBox::TB_ListBox(Tqo_GrBasic* parent) : Tqo_GrBasic(nullptr) {
    Enabled = true;
    UpButton = new Tqo_Button(parent);
    DownButton = new Tqo_Button(parent);
    Thumb = new TB_Image(parent);
    Track = new TB_Image(parent);
    // The background comes first because the parts are placed relative to the list's Left and Top.
    SetBackground("lote02", TB_Bounds{0, 0, 263, 312});
    SetUpButton("ash013", TB_Bounds{245, 7, 12, 12});
    SetScrollTrack("ash011", TB_Bounds{246, 7, 10, 296});
    SetScrollThumb("tel006", TB_Bounds{246, 19, 10, 10});
    SetDownButton("ash014", TB_Bounds{245, 293, 12, 12});
    UpButton->OnClick = [this] { ScrollUpOne(); };
    DownButton->OnClick = [this] { ScrollDownOne(); };
    Track->OnPress = [this](int32_t, int32_t) { TrackClick(); };
    Thumb->OnPress = [this](int32_t, int32_t) { BeginThumbDrag(); };
    Thumb->OnRelease = [this](int32_t, int32_t) { EndThumbDrag(); };
    // The list comes after its parts in the window's child list, so the parts lying on
    // its rectangle are drawn over it and win the hover.
    if (parent != nullptr) parent->AddChild(this);
}

// ---- layout ---------------------------------------------------------------------------------------

void TB_ListBox::SetBackground(const char* name, const TB_Bounds& r) {
    Picture = name != nullptr && *name != '\0' ? MenuPictureIndex(name) : -1;
    SetLeft(r.Left);
    SetTop(r.Top);
    SetWidth(r.Width);
    SetHeight(r.Height);
    // The right edge of the rows depends on the track, so they can't be laid out before it exists.
    if (Track != nullptr) LayoutRows();
}

void TB_ListBox::PlacePart(Tqo_GrBasic& part, const char* name, const TB_Bounds& r) {
    part.Picture = name != nullptr && *name != '\0' ? MenuPictureIndex(name) : -1;
    // The rectangle is given relative to the list and stored in the parent's frame: a part at 246
    // in a list at Left 100 lands at 346.
    part.SetBounds(CheckedAdd(Left, r.Left), CheckedAdd(Top, r.Top), r.Width, r.Height);
}

void TB_ListBox::SetUpButton(const char* name, const TB_Bounds& r) { PlacePart(*UpButton, name, r); }
void TB_ListBox::SetDownButton(const char* name, const TB_Bounds& r) { PlacePart(*DownButton, name, r); }
void TB_ListBox::SetScrollThumb(const char* name, const TB_Bounds& r) { PlacePart(*Thumb, name, r); }

void TB_ListBox::SetScrollTrack(const char* name, const TB_Bounds& r) {
    PlacePart(*Track, name, r);
    // Moving the track moves the right edge of the rows, so they are laid out again.
    LayoutRows();
}

void TB_ListBox::MoveTo(int32_t x, int32_t y) {
    SetLeft(x);
    SetTop(y);
    for (Tqo_GrBasic* part : {static_cast<Tqo_GrBasic*>(UpButton), static_cast<Tqo_GrBasic*>(DownButton),
                              static_cast<Tqo_GrBasic*>(Thumb), static_cast<Tqo_GrBasic*>(Track)}) {
        part->Left = CheckedAdd(part->Left, Left);
        part->Top = CheckedAdd(part->Top, Top);
    }
}

void TB_ListBox::LayoutRows() {
    const uint16_t inner = static_cast<uint16_t>(int64_t{Height} - 2 * int64_t{Margin});
    // Only whole rows count: an inner height of 100 gives 6 rows and leaves 4 pixels unused.
    const uint8_t n = static_cast<uint8_t>(inner / kListRowHeight);
    RowRects.clear();
    // Rows end one margin before the track, so text doesn't run under the scroll bar.
    const int32_t right = Narrow<int32_t>(int64_t{Track->Left} - Left - Margin);
    for (int32_t i = 0; i < n; ++i)
        RowRects.push_back(
            platform::Rect{Margin, Margin + kListRowHeight * i, right, Margin + kListRowHeight * i + kListRowHeight});
}

// ---- entries ----------------------------------------------------------------------------------------

int32_t TB_ListBox::AddItem(const ByteString& text) {
    Count = CheckedAdd<int64_t>(Count, 1);
    if (Count > INT32_MAX) throw RangeError();
    // After Reset the vector can already be longer than Count; then the next prepared slot is
    // reused and its old contents are overwritten below.
    if (static_cast<int64_t>(Items.size()) < Count) Items.resize(static_cast<std::size_t>(Count));
    TB_ListEntry& e = Items[static_cast<std::size_t>(Count - 1)];
    e.Selected = false;
    e.Color = 0;
    e.Name.assign(text);
    // The position is unchanged, but a larger Count changes the scale of the thumb, so it is
    // placed again.
    SetTopIndex(TopIndex);
    return static_cast<int32_t>(Count - 1);
}

void TB_ListBox::Clear() {
    Count = 0;
    TopIndex = 0;
    Items.clear();
    // The thumb is put back by hand because SyncThumb does nothing for fewer than two entries.
    Thumb->Top = CheckedAdd(UpButton->Top, UpButton->Height);
}

// Prepares n blank slots but leaves Count at 0. GetItem and the setters check against the vector's
// size and so reach these slots, while painting stops at Count.
void TB_ListBox::Reset(int32_t n) {
    Count = 0;
    Items.assign(static_cast<std::size_t>(std::max(n, 0)), TB_ListEntry{});
}

void TB_ListBox::RemoveItem(int32_t index) {
    // Nothing to remove from an empty list.
    if (Count <= 0) return;
    // An index outside the list, negative or too large, falls to the other branch and removes the
    // last entry.
    if (index >= 0 && index < Count - 1)
        Items.erase(Items.begin() + index);
    else if (static_cast<int64_t>(Items.size()) >= Count)
        Items.erase(Items.begin() + (Count - 1));
    --Count;
    // Also drops slots that Reset prepared and AddItem has not used yet.
    Items.resize(static_cast<std::size_t>(Count));
    // Keeps the first row on an existing entry: if Count falls to 4 while TopIndex is 4, it
    // becomes 3.
    if (TopIndex > 0 && int64_t{TopIndex} >= Count) TopIndex = static_cast<uint32_t>(Count > 0 ? Count - 1 : 0);
}

TB_ListEntry TB_ListBox::GetItem(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return {};
    return Items[static_cast<std::size_t>(index)];
}

void TB_ListBox::SetItem(int32_t index, const TB_ListEntry& entry) {
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return;
    Items[static_cast<std::size_t>(index)] = entry;
}

void TB_ListBox::SetItemText(int32_t index, const ByteString& text) {
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return;
    Items[static_cast<std::size_t>(index)].Name = text;
}

void TB_ListBox::SetItemColor(int32_t index, uint16_t colour) {
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return;
    Items[static_cast<std::size_t>(index)].Color = colour;
}

// ---- scrolling --------------------------------------------------------------------------------------

void TB_ListBox::SetTopIndex(uint32_t v) {
    // The value is not limited here; callers must pass a position that fits the list.
    TopIndex = v;
    SyncThumb();
}

void TB_ListBox::ScrollUpOne() {
    if (TopIndex != 0) SetTopIndex(TopIndex - 1);
}

void TB_ListBox::ScrollDownOne() {
    // Stops when the last entry is in the last row: 20 entries on 18 rows scroll no further than
    // TopIndex 2.
    if (Count >= 1 && int64_t{TopIndex} < Count - RowCount()) SetTopIndex(TopIndex + 1);
}

void TB_ListBox::TrackClick() {
    if (Count < 2 || MenuHandler() == nullptr) return;
    // Brought into the parent's frame, the one Thumb->Top is in.
    const int64_t y = int64_t{MenuHandler()->MouseY} - ParentOrigin().Y;
    const int64_t r = RowCount();
    int64_t top = TopIndex;
    // Moves one page towards the click. With 50 entries, 18 rows and TopIndex 20, a click above
    // the thumb gives 2, and one below gives min(38, 32) = 32. The outer limit of 0 covers a list
    // shorter than a page.
    if (y < Thumb->Top)
        top = top <= r ? 0 : top - r;
    else
        top = std::max<int64_t>(0, std::min(top + r, Count - r));
    SetTopIndex(static_cast<uint32_t>(top));
}

int32_t TB_ListBox::TravelOfThumb() const {
    // The free way between the two buttons, less the thumb itself: 293 - 7 - 12 - 10 = 264 in the
    // constructor's layout.
    return Narrow<int32_t>(int64_t{DownButton->Top} - UpButton->Top - UpButton->Height - Thumb->Height);
}

void TB_ListBox::SyncThumb() {
    const int64_t r = RowCount();
    // A list that fits on one page has nothing to scroll, and the return also keeps the divisor
    // below from being zero.
    if (Count < 2 || r >= Count) return;
    const double travel = TravelOfThumb();
    // With 50 entries, 18 rows, a travel of 264 and TopIndex 16, the offset is 16 * 264 / 32 =
    // 132; below an up button ending at 19 that is 151.
    Thumb->Top = Narrow<int32_t>(int64_t{RoundHalfEven(TopIndex * travel / static_cast<double>(Count - r))} +
                                 UpButton->Top + UpButton->Height);
}

void TB_ListBox::ThumbMoved() {
    if (Count < 2) return;
    const int32_t travel = TravelOfThumb();
    // A thumb without travel tells no position.
    if (travel == 0) return;
    const int64_t pos = int64_t{Thumb->Top} - UpButton->Top - UpButton->Height;
    // The inverse of SyncThumb: a thumb at 151 is 132 along a travel of 264, so 32 * 132 / 264
    // gives TopIndex 16.
    const int32_t top = RoundHalfEven(static_cast<double>(Count - RowCount()) * static_cast<double>(pos) / travel);
    // Set directly, not through SetTopIndex, which would snap the thumb to the row's exact
    // position during the drag. The limit of 0 covers a list shorter than the page.
    TopIndex = static_cast<uint32_t>(std::max(top, 0));
}

void TB_ListBox::BeginThumbDrag() {
    DraggingThumb = true;
    // Remembers how far below the thumb's top it was gripped, so that it doesn't jump to the mouse
    // when Draw starts to move it.
    const int64_t grab = int64_t{MenuHandler() != nullptr ? MenuHandler()->MouseY : 0} - ParentOrigin().Y - Thumb->Top;
    ThumbGrab = Narrow<int32_t>(grab);
}

// ---- drawing and input -------------------------------------------------------------------------------

ByteString TB_ListBox::CutName(std::string_view name, int32_t cells) {
    std::size_t i = 0;
    int32_t count = 0;
    while (i < name.size()) {
        // A byte of 127 or more starts a two-byte character that takes two cells; both bytes are
        // kept or cut together.
        const int32_t add = static_cast<uint8_t>(name[i]) < 127 ? 1 : 2;
        // Stops one cell short of the width: 10 cells hold at most 9 single-byte characters.
        if (count + add >= cells) break;
        count += add;
        i += static_cast<std::size_t>(add);
    }
    // The index can pass the end when the last byte starts a pair without a second byte.
    return ByteString(name.substr(0, std::min(i, name.size())));
}

// Returns the position among the visible rows, not the entry's index; callers add TopIndex. Rows
// beyond the last entry don't count as hit.
int32_t TB_ListBox::RowUnderMouse() const {
    if (MenuHandler() == nullptr) return -1;
    const TPoint p = ScreenPos();
    const int64_t mx = int64_t{MenuHandler()->MouseX} - p.X;
    const int64_t my = int64_t{MenuHandler()->MouseY} - p.Y;
    for (std::size_t i = 0; i < RowRects.size(); ++i) {
        if (int64_t{TopIndex} + static_cast<int64_t>(i) >= Count) break;
        const platform::Rect& r = RowRects[i];
        if (mx >= r.Left && mx < r.Right && my >= r.Top && my < r.Bottom) return static_cast<int32_t>(i);
    }
    return -1;
}

void TB_ListBox::Paint() {
    const TPoint p = ScreenPos();
    DrawMenuPictureRect(Picture, p.X, p.Y, platform::Rect{0, 0, Width, Height}, true);
    PaintRows();
}

void TB_ListBox::PaintRows() {
    // Cleared on each paint, so that Draw can tell whether a row was highlighted this time.
    HoverShown = false;
    if (RowRects.empty() || Count <= 0) return;
    const int32_t w = RowRects[0].Right - RowRects[0].Left;
    const int32_t cells = w / 8;
    const TPoint p = ScreenPos();
    const int32_t hovered = RowUnderMouse();
    for (std::size_t i = 0; i < RowRects.size(); ++i) {
        const int64_t index = int64_t{TopIndex} + static_cast<int64_t>(i);
        if (index >= Count || index >= static_cast<int64_t>(Items.size())) break;
        const TB_ListEntry& e = Items[static_cast<std::size_t>(index)];
        // Colour 0 stands for "none set" and picks the default, so an entry can't ask for 0
        // itself.
        const uint16_t colour = e.Color != 0 ? e.Color : kListDefaultColour;
        const uint16_t back = e.Selected ? 0x07FF : 0;
        const int32_t x = CheckedAdd(p.X, RowRects[i].Left);
        const int32_t y = CheckedAdd(p.Y, RowRects[i].Top);
        const ByteString name = CutName(e.Name, cells);
        // The hover colour takes the place of the selection colour while the mouse is on the row.
        if (static_cast<int32_t>(i) == hovered && HoverHighlight) {
            FillUiRect(platform::Rect{x, y, CheckedAdd(x, w), CheckedAdd(y, kListRowHeight)}, HoverColor);
            DrawSizedText(0, x, y, 0, colour, HoverColor, w, kListRowHeight, name, true);
            if (OnHoverItem) {
                DraggingThumb = false;
                OnHoverItem(static_cast<int32_t>(index));
            }
            HoverShown = true;
        } else {
            if (back != 0) FillUiRect(platform::Rect{x, y, CheckedAdd(x, w), CheckedAdd(y, kListRowHeight)}, back);
            DrawSizedText(0, x, y, 0, colour, back, w, kListRowHeight, name, true);
        }
    }
}

void TB_ListBox::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Tells the handler that no row is highlighted; this repeats on each draw, not just when the
    // mouse leaves.
    if (!HoverShown && OnHoverItem) OnHoverItem(-1);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    // The parts are the window's children and are drawn by it.
    if (DraggingThumb) {
        const int64_t oy = ParentOrigin().Y;
        const int64_t y = int64_t{handler.MouseY} - ThumbGrab;
        const int64_t lo = oy + UpButton->Top + UpButton->Height;
        const int64_t hi = oy + DownButton->Top - Thumb->Height;
        // The drag is followed here, once per draw and after painting, so the new TopIndex shows
        // at the next draw. Outside the travel the thumb stays at its last position.
        if (y >= lo && y <= hi) {
            Thumb->Top = Narrow<int32_t>(y - oy);
            ThumbMoved();
        }
    }
}

void TB_ListBox::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled || Count < 1) return;
    ItemClicked = false;
    const int32_t row = RowUnderMouse();
    if (row >= 0) {
        ItemClicked = true;
        const int32_t index = Narrow<int32_t>(int64_t{TopIndex} + row);
        // The handler runs before the selection changes and so sees the old state. It may also
        // change the list, which is why the index is checked again afterwards.
        if (OnItemClick) OnItemClick(index);
        if (static_cast<std::size_t>(index) < Items.size()) {
            TB_ListEntry& hit = Items[static_cast<std::size_t>(index)];
            // Worked out before the others are cleared; otherwise a click on the selected entry in
            // single selection would select it again, not turn it off.
            const bool now = !hit.Selected;
            if (MultiSelect == 0)
                for (TB_ListEntry& e : Items) e.Selected = false;
            hit.Selected = now;
            LastClicked = index;
        }
    }
    // Also reported when the press hit no row.
    if (OnClick) OnClick();
}

void TB_ListBox::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled || Count < 1) return;
    const int32_t row = RowUnderMouse();
    if (row >= 0 && OnItemRightClick) OnItemRightClick(Narrow<int32_t>(int64_t{TopIndex} + row));
    if (OnRightClick) OnRightClick();
}

void TB_ListBox::DblClick() {
    // Relies on the MouseDown before it: ItemClicked tells whether that press hit a row.
    if (Enabled && ItemClicked && OnDblClick) OnDblClick();
}

}  // namespace qc
