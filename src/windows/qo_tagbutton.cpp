/*
 * Draws and drives a command slot, and supplies the hint, drag and lookup helpers it rests on. A
 * command id is split into tab and slot, and the table row found there gives the picture and the
 * name. An empty slot draws nothing, shows no hint and ignores presses. A right press marks the
 * slot as dragged, which moves its picture to the mouse, and the release clears the mark and
 * passes the drop to OnDrop.
 */
#include "windows/qo_tagbutton.h"

#include "core/client_context.h"
#include "base/errors.h"
#include "engine/picturedb/cache_pic_db.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_table.h"

namespace qc {

namespace {

constexpr uint32_t kPressedLookMs = 250;

int32_t PictureOfRow(const CommandRow& row) { return MenuPictureIndex(row.Picture); }

}  // namespace

bool OwnImmortalChannel() { return Context().OwnCharacter().Hud().hasImmortalChannel; }

void DrawCommandHint(int32_t x, int32_t y, const ByteString& name) {
    if (name.empty()) return;
    // The width counts bytes, not characters: a 4-byte name gives 4 * 8 + 4 = 36 pixels.
    const int32_t width = CheckedAdd(CheckedMul(Narrow<int32_t>(name.size()), 8), 4);
    FillUiRect(platform::Rect{x, y, CheckedAdd(x, width), CheckedAdd(y, 19)}, 0xFFE0);
    DrawSizedText(0, CheckedAdd(x, 2), CheckedAdd(y, 2), 0, 0x0841, 0, width, 19, name, true);
}

void BeginCommandDrag(Tqo_GrBasic* element, int32_t picture) {
    if (MenuHandler() != nullptr) MenuHandler()->DragSource = element;
    if (GameCursor() != nullptr) GameCursor()->SetHolding(true);
    if (PictureDB() != nullptr && picture >= 0) PictureDB()->SetDragPicture(picture);
}

void EndCommandDrag(Tqo_GrBasic* element) {
    // Cleared only while it is still this element, so ending one drag cannot wipe out the source
    // of another.
    if (MenuHandler() != nullptr && MenuHandler()->DragSource == element) MenuHandler()->DragSource = nullptr;
    if (GameCursor() != nullptr) GameCursor()->SetHolding(false);
}

int32_t CommandPictureOfId(int32_t id) {
    int32_t tab = 0, slot = 0;
    if (!SplitCommandId(id, tab, slot)) return -1;
    const bool immortal = OwnImmortalChannel();
    // The slot count depends on the immortal channel, so the same id can have a picture for one
    // character and none for another. CommandNameOfId makes no such test.
    if (slot >= CommandSlotCount(tab, immortal)) return -1;
    const CommandRow* row = CommandRowOf(tab, slot);
    return row != nullptr ? PictureOfRow(*row) : -1;
}

ByteString CommandNameOfId(int32_t id) {
    int32_t tab = 0, slot = 0;
    if (!SplitCommandId(id, tab, slot)) return {};
    const CommandRow* row = CommandRowOf(tab, slot);
    return row != nullptr ? ByteString(row->Name) : ByteString();
}

Tqo_TagButton::Tqo_TagButton(Tqo_GrBasic* parent) : Tqo_Button(parent) {
    Picture = -1;
    ShowHint = true;
}

void Tqo_TagButton::SetCommand(int32_t id) {
    CommandId = id;
    Picture = -1;
    // Marked empty first and filled only once a picture is found, so an id without one can be
    // neither clicked nor dragged.
    SlotEmpty = 1;
    if (id == -1) return;
    Picture = CommandPictureOfId(id);
    if (Picture != -1) SlotEmpty = 0;
}

void Tqo_TagButton::AssignCommand(int32_t id) {
    CommandId = id;
    SlotEmpty = 0;
}

void Tqo_TagButton::Clear() {
    CommandId = -1;
    SlotEmpty = 1;
    Picture = -1;
}

void Tqo_TagButton::Paint() {
    // No mouse release ends the pressed look; a paint does, once the time has passed. This stands
    // before the empty test so that a slot emptied meanwhile returns to normal too.
    if (State == 1 && TickPassed(UiTick(), PressTime, kPressedLookMs)) State = 0;
    if (Picture == -1 || SlotEmpty != 0) return;
    TPoint p = ScreenPos();
    // 18 is half of the 36-pixel picture, which centres it on the mouse.
    if (Dragging != 0 && MenuHandler() != nullptr) p = TPoint{MenuHandler()->MouseX - 18, MenuHandler()->MouseY - 18};
    // The looks lie side by side, so State 1 starts reading one Width further right.
    const int32_t sx = CheckedMul(State, Width);
    DrawMenuPictureRect(Picture, p.X, p.Y, platform::Rect{sx, 0, CheckedAdd(sx, Width), Height}, true);
}

void Tqo_TagButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

void Tqo_TagButton::DrawHint() {
    if (SlotEmpty != 0 || Dragging != 0) return;
    const TPoint p = ScreenPos();
    DrawCommandHint(p.X, p.Y, CommandNameOfId(CommandId));
}

void Tqo_TagButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (SlotEmpty != 0 || !Enabled) return;
    PressTime = UiTick();
    State = 1;
    if (OnClickId) OnClickId(CommandId);
}

void Tqo_TagButton::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (!Enabled || SlotEmpty != 0) return;
    Dragging = 1;
    BeginCommandDrag(this, Picture);
    if (OnBeginDrag) OnBeginDrag();
}

void Tqo_TagButton::RightMouseUp(uint32_t shift, int32_t x, int32_t y) {
    if (Dragging == 0) return;
    // Cleared before OnDrop runs, so the handler finds the slot at rest. Its target is null when
    // there is no menu handler.
    Dragging = 0;
    EndCommandDrag(this);
    if (OnDrop) OnDrop(this, MenuHandler() != nullptr ? MenuHandler()->HoveredElement() : nullptr);
}

}  // namespace qc
