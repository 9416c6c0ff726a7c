// The smaller element classes beside the main controls: the mail window's editor with its
// own simpler keys, a picture slot showing a menu picture, the clickable picture with one
// line of text of the second widget set, the floating window the mouse can drag, and the
// item-link operations of the editor for chat lines.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_element.h"
#include "ui/qo_form.h"

namespace qc {

class TRud_Editor : public Tqo_Editor {
public:
    explicit TRud_Editor(Tqo_GrBasic* parent);
    void KeyDown(uint16_t& key, uint32_t shift) override;

private:
    void ViewLeft(int32_t n);
    void ViewRight(int32_t n);
};

class TRud_Image : public Tqo_Image {
public:
    using Tqo_Image::Tqo_Image;
    void Paint() override;
};

class TB_Image : public Tqo_GrBasic {
public:
    using PressEvent = std::function<void(int32_t tag, int32_t x)>;

    explicit TB_Image(Tqo_GrBasic* parent);

    void Paint() override {}
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

    void SetText(const ByteString& text);
    void SetTextAlign(uint8_t value) { TextAlign = value; }

    uint8_t TextAlign = 1;
    ByteString Text;
    int32_t TextX = 0, TextY = 0;
    int32_t TextWidth = 0;
    int32_t TextHeight = 16;
    PressEvent OnPress;
    PressEvent OnRelease;
    platform::Rect SourceRect{};
};

class Tzil_FloatForm : public Tqo_Form {
public:
    explicit Tzil_FloatForm(bool movable) : Movable(movable) {}

    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override;

    bool Movable = false;
    bool Dragging = false;
    int32_t GrabX = 0, GrabY = 0;
};

// One byte LinkCount, then the 5 data bytes of each link in order.
ByteString GetEditorItemLinks(const Tqo_Editor& editor);

}  // namespace qc
