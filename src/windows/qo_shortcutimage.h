// Tqo_ShortCutImage: one of the control bar's eight item shortcut slots. It shows the own
// character's quick slot of its tag, shows the item's tooltip after a rest of the mouse,
// and uses the item with a right click through the shortcut's own frame of checks. A
// shortcut names its item by (id, value word, item byte), not by a bag place, so each
// use reaches the bag entry in one of five ways (ShortcutWay).
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"
#include "base/links.h"
#include "ui/qo_button.h"

namespace qc {

class Tqo_Role;

// Whether an item may be put on the shortcut bar (the inventory asks before a drop);
// refusals of the kinds that the bar cannot use add a note.
bool CanPutOnShortcut(uint16_t itemId);

enum class ShortcutWay : uint8_t {
    Kind,               // not in the id table: the kind-based handling
    Direct,             // item use's action as it stands, no bag search
    FindTakeUse,        // found: take off the slot, then act on the found entry; else empty the slot
    FindTakeKeep,       // as FindTakeUse, but a stale slot stays
    FindThenClear,      // the slot is emptied in place either way; act only when found
    TakeOrClear,        // found: take off the slot, else empty it in place; then act either way
    SendAndTake,        // the request goes either way; found: take off the slot
    TakeWithoutSearch,  // act, taking the item off the slot without a bag search
    EndsSilently,       // the id table ends the use
};
ShortcutWay ShortcutWayOf(uint16_t itemId);

// Every field of the quick slot to 0; no bag entry is touched.
void ClearQuickSlot(Tqo_Role& role, int slot);
// Item id, value word, item byte and filled byte to 0; link and page stay.
void EmptyQuickSlotInPlace(Tqo_Role& role, int slot);

// What a shortcut does with its item: the item use it shares with the inventory (the
// action of an item of the id table, on the found bag entry; bag 0 when there is none;
// until the id families of item use exist it logs what is missing), and the item tooltip
// at a screen point (no price). Tests install their own links to watch them.
class ShortcutItemLinks {
public:
    virtual ~ShortcutItemLinks() = default;
    virtual void IdAction(uint16_t id, int bag, int index);
    virtual void ShowTooltip(uint16_t id, int16_t variant, uint8_t itemByte, int32_t x, int32_t y);
};
LinksSlot<ShortcutItemLinks>& ShortcutItemSlot();

class Tqo_ShortCutImage : public Tqo_Image {
public:
    explicit Tqo_ShortCutImage(Tqo_GrBasic* parent) : Tqo_Image(parent) {}

    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override { UseShortcut(shift, x, y); }
    void UseShortcut(uint32_t shift, int32_t x, int32_t y);
    // A double click asks how many places of the slot's item to take off the bar.
    void DblClick() override { TakeOffBar(); }
    void TakeOffBar();

    uint16_t PictureKey = 0;
    bool Hovering = false;
    uint32_t HoverStart = 0;

    // The item use that a shortcut shares with the inventory and the item tooltip, through
    // the shortcut links in use (ShortcutItemSlot).
    static void IdAction(uint16_t id, int bag, int index);
    static void ShowTooltip(uint16_t id, int16_t variant, uint8_t itemByte, int32_t x, int32_t y);

    // The slot number 0-7 (the tag; another tag raises a range error).
    int SlotIndex() const;

private:
    bool FrameRefuses(uint16_t id);
    void UseByKind(uint16_t id, int16_t variant, uint8_t itemByte);
    void FindTakeUse(uint16_t id, int16_t variant, uint8_t itemByte, bool clearWhole,
                     const std::function<void(int bag, int index)>& action);
};

// The answer of the take-off prompt: a number above 0, lowered to the count the prompt
// offered, takes that many places of the asked item off the shortcut pages.
void ConfirmShortcutCount(bool ok, int32_t number);

}  // namespace qc
