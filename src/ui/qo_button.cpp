/*
 * Handles press, paint, hit test and drop for picture buttons, drag buttons and item slots. A
 * press stores the tick and sets State to 1. State then selects the frame to draw and the frame
 * whose pixels are hit-tested, until a later paint finds the time over and sets it back to 0. Draw
 * paints first and then offers the control to the menu handler as the hovered one, so the hit test
 * uses the state left by that paint. Dragging an item slot also involves the handler's DragSource
 * and the game cursor's held icon.
 */
#include "ui/qo_button.h"

#include "engine/picturedb/item_pic_db.h"
#include "base/errors.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"

namespace qc {

void ItemIconLinks::DrawItemIcon(uint16_t icon, int32_t x, int32_t y) {
    if (ItemPictureDB() != nullptr && UiSurface() != nullptr) ItemPictureDB()->DrawItemIcon(*UiSurface(), x, y, icon, true);
}

void ItemIconLinks::SetItemDragIcon(uint16_t icon) {
    if (ItemPictureDB() != nullptr) ItemPictureDB()->SetDragIcon(icon);
}

// The slot is built at the first call, so code that runs during static initialisation can use it
// as well.
LinksSlot<ItemIconLinks>& ItemIconSlot() {
    static LinksSlot<ItemIconLinks> slot;
    return slot;
}

namespace {

constexpr uint32_t kPressedLookMs = 250;

// The hit test of a picture control: the point relative to the control lies in its
// rectangle and on an opaque pixel of the frame `state`.
bool FrameHit(const Tqo_GrBasic& e, int32_t state, const Tqo_MenuHandler& handler) {
    const TPoint p = e.ScreenPos();
    const int64_t x = int64_t{handler.MouseX} - p.X;
    const int64_t y = int64_t{handler.MouseY} - p.Y;
    if (x < 0 || y < 0 || x >= e.Width || y >= e.Height) return false;
    // The frames lie side by side, so the point moves right by whole frames: State 1, Width 40 and
    // x = 5 test column 45. The sum is made in 64 bits, and a column that does not fit in 32 bits
    // counts as a miss.
    const int64_t px = x + int64_t{state} * e.Width;
    if (px > INT32_MAX) return false;
    return MenuPictureOpaqueAt(e.Picture, static_cast<int32_t>(px), static_cast<int32_t>(y));
}

}  // namespace

// ---- Tqo_Button ------------------------------------------------------------------------------

Tqo_Button::Tqo_Button(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    Picture = -1;
    Enabled = true;
    FontColor = 0x0841;
}

// The caption offsets are stored, not worked out at each paint, so a change of text, place or size
// must go through these setters. Writing Left or Caption directly leaves the text at its old
// place.
void Tqo_Button::SetCaption(const ByteString& text) {
    Tqo_GrBasic::SetCaption(text);
    CentreCaption();
}

void Tqo_Button::SetLeft(int32_t v) {
    Tqo_GrBasic::SetLeft(v);
    CentreCaption();
}

void Tqo_Button::SetTop(int32_t v) {
    Tqo_GrBasic::SetTop(v);
    CentreCaption();
}

void Tqo_Button::SetWidth(int32_t v) {
    Tqo_GrBasic::SetWidth(v);
    CentreCaption();
}

void Tqo_Button::SetHeight(int32_t v) {
    Tqo_GrBasic::SetHeight(v);
    CentreCaption();
}

void Tqo_Button::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Tqo_GrBasic::SetBounds(left, top, width, height);
    CentreCaption();
}

// Changes the character cell but leaves the stored offsets alone; they follow at the next
// CentreCaption.
void Tqo_Button::SetFontSize(uint8_t code) {
    FontSize = code;
    FontCellOf(code, CellWidth, CellHeight);
}

// The offsets are relative to the parent's origin, which Paint adds. With Left 10, Width 80 and
// four bytes of text in cells 8 wide, the text takes 32 and starts at 10 + 24 = 34. Text wider
// than the button gives a negative half and sticks out evenly on both sides.
void Tqo_Button::CentreCaption() {
    TextOffsetY = CheckedAdd(Top, CheckedSub(Height, CellHeight) / 2);
    const int32_t textWidth = CheckedMul(Narrow<int32_t>(Caption.size()), CellWidth);
    TextOffsetX = CheckedAdd(Left, CheckedSub(Width, textWidth) / 2);
}

void Tqo_Button::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    // One pressed look gives one click: further presses are dropped until Paint has set State back
    // to 0. A button that is not painted in the meantime therefore stays pressed and takes no new
    // click.
    if (!Enabled || State == 1) return;
    PressTime = UiTick();
    State = 1;
    // State is already 1 here, so a handler that causes another press does not report the click
    // twice. The button is used again after OnClick, so that handler must not destroy it.
    if (OnClick) OnClick();
    if (OnClickTag) OnClickTag(Tag);
}

void Tqo_Button::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (Enabled && OnRightClick) OnRightClick();
}

// Returns true once for each press, because State is 0 from then on. Callers that act on the end
// of the look depend on this.
bool Tqo_Button::EndPressedLook() {
    if (State == 1 && TickPassed(UiTick(), PressTime, kPressedLookMs)) {
        State = 0;
        return true;
    }
    return false;
}

void Tqo_Button::DrawFrame(bool transparent) {
    const TPoint p = ScreenPos();
    const int32_t sx = CheckedMul(State, Width);
    DrawMenuPictureRect(Picture, p.X, p.Y, platform::Rect{sx, 0, CheckedAdd(sx, Width), Height}, transparent);
}

void Tqo_Button::Paint() {
    EndPressedLook();
    if (Picture != -1) DrawFrame(true);
    if (!Caption.empty()) {
        const TPoint o = ParentOrigin();
        // Always the small size, whatever FontSize says.
        DrawSizedText(0, CheckedAdd(o.X, TextOffsetX), CheckedAdd(o.Y, TextOffsetY), 0, FontColor, BackColor, Width,
                      CellHeight, Caption, true);
    }
}

void Tqo_Button::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (FrameHit(*this, State, handler)) handler.SetHovered(this);
}

// ---- the variants ------------------------------------------------------------------------------

void Tqo_ModalButton::Paint() {
    // EndPressedLook stands first in the condition so that the look also ends for a button without
    // a parent or handler.
    if (EndPressedLook() && Parent != nullptr && MenuHandler() != nullptr) MenuHandler()->HideLater(Parent);
    DrawFrame(true);
    if (!Caption.empty()) {
        const TPoint o = ParentOrigin();
        DrawSizedText(0, CheckedAdd(o.X, TextOffsetX), CheckedAdd(o.Y, TextOffsetY), 0, FontColor, BackColor, Width,
                      CellHeight, Caption, true);
    }
}

void Tqo_ModalButton2::Paint() {
    EndPressedLook();
    if (Picture != -1) DrawFrame(Transparent);
    if (!Caption.empty()) {
        const TPoint o = ParentOrigin();
        DrawSizedText(0, CheckedAdd(o.X, TextOffsetX), CheckedAdd(o.Y, TextOffsetY), 0, FontColor, BackColor, Width,
                      CellHeight, Caption, true);
    }
}

void Tqo_DoCloseButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled || State == 1) return;
    PressTime = UiTick();
    State = 1;
}

void Tqo_DoCloseButton::Paint() {
    // Kept in a variable because a second call would return false, and both the hiding and the
    // click need the answer.
    const bool ended = EndPressedLook();
    if (ended && Parent != nullptr && MenuHandler() != nullptr) MenuHandler()->HideLater(Parent);
    // The frame is drawn before the click is reported (the same frame either way), so
    // that nothing of this paint runs after the window's own click handler.
    DrawFrame(true);
    if (ended && OnClick) OnClick();
}

// ---- Tqo_DragButton -----------------------------------------------------------------------------

Tqo_DragButton::Tqo_DragButton(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) { Enabled = true; }

void Tqo_DragButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled || State == 1) return;
    PressTime = UiTick();
    State = 1;
}

void Tqo_DragButton::MouseDrag(uint32_t shift, int32_t x, int32_t y) {
    Dragged = true;
    // The button is centred on the mouse: x = 100 with Width 30 gives Left 85.
    Left = CheckedSub(x, Width / 2);
    Top = CheckedSub(y, Height / 2);
}

void Tqo_DragButton::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    // A click is told from a drag at the release, by whether any MouseDrag came in between. The
    // flag is cleared before the callbacks run, so the next press starts fresh whatever they do.
    const bool dragged = Dragged;
    Dragged = false;
    if (dragged) {
        if (OnDrop) OnDrop(this, MenuHandler() != nullptr ? MenuHandler()->Hovered : nullptr);
    } else if (OnClick) {
        OnClick(Tag, x);
    }
}

void Tqo_DragButton::Paint() {
    if (State == 1 && TickPassed(UiTick(), PressTime, kPressedLookMs)) State = 0;
    if (Picture == -1) return;
    const TPoint p = ScreenPos();
    const int32_t sx = CheckedMul(State, Width);
    DrawMenuPictureRect(Picture, p.X, p.Y, platform::Rect{sx, 0, CheckedAdd(sx, Width), Height}, true);
}

void Tqo_DragButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (FrameHit(*this, State, handler)) handler.SetHovered(this);
}

// ---- Tqo_Image ---------------------------------------------------------------------------------------

void Tqo_Image::Paint() {
    if (Empty) return;
    const TPoint p = ScreenPos();
    DrawItemIcon(static_cast<uint16_t>(Picture), p.X, p.Y);
}

void Tqo_Image::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // While it is dragged, the slot does not offer itself as hovered, so the element under the
    // mouse can become the drop target. The whole rectangle counts here, even for an empty slot,
    // which can thus receive a drop.
    if (!Dragging && ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void Tqo_Image::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (Empty) return;
    Dragging = true;
    if (MenuHandler() != nullptr) MenuHandler()->DragSource = this;
    if (GameCursor() != nullptr) {
        GameCursor()->SetHolding(true);
        GameCursor()->ShowHeldIcon = true;
    }
    SetItemDragIcon(static_cast<uint16_t>(Picture));
    if (OnBeginDrag) OnBeginDrag();
}

void Tqo_Image::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    if (!Dragging) return;
    Dragging = false;
    // Cleared only if it still names this slot, so that a drag begun by another one is kept. The
    // drag state is taken down before OnDrop, whose target is null when nothing is hovered.
    if (MenuHandler() != nullptr && MenuHandler()->DragSource == this) MenuHandler()->DragSource = nullptr;
    if (GameCursor() != nullptr) GameCursor()->SetHolding(false);
    if (OnDrop) OnDrop(this, MenuHandler() != nullptr ? MenuHandler()->Hovered : nullptr);
}

void Tqo_Image::DblClick() {
    if (OnDblClickTag) OnDblClickTag(Tag);
}

}  // namespace qc
