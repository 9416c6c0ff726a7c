// Labels: one caption on a window. Tqo_Label measures its text with the proportional
// font, can size itself to it and keeps it at its left edge, centred vertically.
// Tqo_FixedLabel lays its text out in fixed cells inside a rectangle the caller chooses.
// Both can blink between their text colour and a colour derived from it. TMav_Label is a
// fixed label that is hit-tested and draws its hint in a yellow box under itself;
// TB_Label is a Tqo_Label that reports clicks.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/qo_element.h"

namespace qc {

// The second blink colour of a text colour: red takes the green level, green the blue
// level, blue the red level; greys, which that leaves unchanged, are brightened instead.
uint16_t BlinkColorOf(uint16_t fontColor);

class Tqo_Label : public Tqo_GrBasic {
public:
    explicit Tqo_Label(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void SetCaption(const ByteString& text);
    void SetFontSize(uint8_t code);
    void SetAutoSize(bool flag);
    void SetAlignment(uint8_t code);
    void SetLeft(int32_t v);
    void SetTop(int32_t v);
    void MoveTo(int32_t x, int32_t y);
    void SetFontColor(uint16_t v);
    void SetBackColor(uint16_t v);
    void UpdateBlinkColor() { BlinkColor = BlinkColorOf(FontColor); }

    bool AutoSize = true;
    bool BlinkPhase = false;
    uint32_t BlinkTime = 0;
    int32_t Style = 0;
    uint8_t Alignment = 0;
    uint8_t FontSize = 0;
    int32_t TextWidth = 0;
    int32_t TextHeight = 0;
    bool Blink = false;
    uint16_t BlinkColor = 0;

private:
    void Measure();
};

class Tqo_FixedLabel : public Tqo_GrBasic {
public:
    explicit Tqo_FixedLabel(Tqo_GrBasic* parent);

    void Paint() override;
    // Paints only: a fixed label is never hovered.
    void Draw(Tqo_MenuHandler& handler) override;

    void SetAlignment(uint8_t code);
    void SetCaption(const ByteString& text);
    void SetFontSize(uint8_t code);
    void SetLeft(int32_t v);
    void SetTop(int32_t v);
    void SetFontColor(uint16_t v);
    void SetBackColor(uint16_t v);
    void UpdateBlinkColor() { BlinkColor = BlinkColorOf(FontColor); }
    void Realign() {
        if (RealignOnChange) SetAlignment(Alignment);
    }

    bool RealignOnChange = true;
    bool BlinkPhase = false;
    uint32_t BlinkTime = 0;
    uint8_t Alignment = 0;  // 0 left, 1 centre, 2 right
    uint8_t FontSize = 0;
    int32_t CellWidth = 8, CellHeight = 15;
    bool Blink = false;
    uint16_t BlinkColor = 0;
};

class TMav_Label : public Tqo_FixedLabel {
public:
    using Tqo_FixedLabel::Tqo_FixedLabel;
    void Draw(Tqo_MenuHandler& handler) override;
    void DrawHint() override;
};

class TB_Label : public Tqo_Label {
public:
    explicit TB_Label(Tqo_GrBasic* parent) : Tqo_Label(parent) { Enabled = true; }
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    std::function<void(int32_t tag, int32_t x)> OnClick;
};

}  // namespace qc
