// Picture buttons and the picture slot. A button shows one frame of a picture that holds
// its frames side by side (normal, then pressed), reports a press at once and shows the
// pressed frame for 250 ms of game tick. Tqo_ModalButton hides its window when the
// pressed look ends; Tqo_DoCloseButton hides its window and then reports the click;
// Tqo_ModalButton2 differs only in drawing. Tqo_DragButton can be dragged and reports
// where it was dropped; Tqo_Image shows an item icon and can be dragged onto elements.
#pragma once

#include <cstdint>
#include <functional>

#include "base/links.h"
#include "ui/qo_element.h"

namespace qc {

class Tqo_Button : public Tqo_GrBasic {
public:
    explicit Tqo_Button(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override {}
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

    void SetCaption(const ByteString& text);
    void SetLeft(int32_t v);
    void SetTop(int32_t v);
    void SetWidth(int32_t v);
    void SetHeight(int32_t v);
    void SetFontSize(uint8_t code);
    void CentreCaption();

    uint8_t FontSize = 0;
    uint32_t PressTime = 0;
    int32_t State = 0;
    Notification OnClick;
    Notification OnRightClick;
    std::function<void(int32_t tag)> OnClickTag;
    int32_t CellWidth = 8;
    int32_t CellHeight = 15;

protected:
    // Step 1 of the paint: ends the pressed look after 250 ms; true when it ended now.
    bool EndPressedLook();
    void DrawFrame(bool transparent);
};

// Hides its window when the pressed look ends.
class Tqo_ModalButton : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    void Paint() override;
};

// Draws its frame with Transparent as the colour-key flag.
class Tqo_ModalButton2 : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    void Paint() override;
};

// Fires nothing at the press; when the pressed look ends it queues its window for hiding
// and then fires OnClick.
class Tqo_DoCloseButton : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    void Paint() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
};

class Tqo_DragButton : public Tqo_GrBasic {
public:
    explicit Tqo_DragButton(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override;

    bool Dragged = false;
    uint32_t PressTime = 0;
    int32_t State = 0;
    std::function<void(int32_t tag, int32_t x)> OnClick;
    std::function<void(Tqo_GrBasic* sender, Tqo_Element* target)> OnDrop;
};

class Tqo_Image : public Tqo_GrBasic {
public:
    explicit Tqo_Image(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {}

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void DblClick() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;

    void SetEmpty(bool flag) { Empty = flag; }

    bool Empty = false;
    bool Dragging = false;
    std::function<void(int32_t tag)> OnDblClickTag;
    Notification OnBeginDrag;
    std::function<void(Tqo_GrBasic* sender, Tqo_Element* target)> OnDrop;
};

// How a picture slot draws its item icon at a screen position of the UI surface and sets
// the icon shown at the mouse while it is dragged: through the item-picture database
// when it exists (nothing otherwise). Tests install their own links.
class ItemIconLinks {
public:
    virtual ~ItemIconLinks() = default;
    virtual void DrawItemIcon(uint16_t icon, int32_t x, int32_t y);
    virtual void SetItemDragIcon(uint16_t icon);
};
LinksSlot<ItemIconLinks>& ItemIconSlot();

// The calls through the links in use, written as the functions they were:
// DrawItemIcon(icon, x, y) and SetItemDragIcon(icon). They are always there; the test
// `if (DrawItemIcon)` that older callers write holds.
struct ItemIconDrawCall {
    void operator()(uint16_t icon, int32_t x, int32_t y) const { ItemIconSlot().Get().DrawItemIcon(icon, x, y); }
    explicit constexpr operator bool() const { return true; }
};
struct ItemDragIconCall {
    void operator()(uint16_t icon) const { ItemIconSlot().Get().SetItemDragIcon(icon); }
    explicit constexpr operator bool() const { return true; }
};
inline constexpr ItemIconDrawCall DrawItemIcon{};
inline constexpr ItemDragIconCall SetItemDragIcon{};

}  // namespace qc
