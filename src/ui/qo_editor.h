// The one-line text field. It takes GBK text one byte at a time (a two-byte character
// arrives as two calls and is inserted whole), supports insert and overwrite, a maximum
// length in bytes, a digits-only mode with a value range, and up to five item links: a
// link is kept in the text as a 6-byte marker (a 0 byte and 5 data bytes, the first two
// the item id) and shown as the item's name in brackets, in yellow; caret, Delete and
// Backspace treat it as one unit. The field shows a window of the text that scrolls with
// the caret, anchored left (alignment 0) or right (2), with an optional prompt (its
// Caption) in front and a blinking one-pixel caret. Tqo_PasswdEditor shows asterisks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "ui/qo_element.h"

namespace qc {

struct rItemFocus {
    ByteString Name;               // the shown text, "【name】"
    std::array<uint8_t, 5> Data{};  // the marker's data bytes
    uint16_t Pos = 0;              // 0-based byte position of Name in DisplayText
};

class Tqo_Editor : public Tqo_GrBasic {
public:
    static constexpr int kMaxLinks = 5;
    using KeyEvent = std::function<void(uint16_t& key, uint32_t shift)>;

    explicit Tqo_Editor(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    virtual void InputChar(uint8_t c);

    void SetText(const ByteString& text);
    void Clear();
    void SetMaxLength(int32_t n);
    void SetNumeric(uint8_t v) { Numeric = v; }
    void SetAlignment(uint8_t v) { Alignment = v; }
    void SetFontSize(uint8_t code);
    void SetLeft(int32_t v);
    void SetTop(int32_t v);
    void UpdateLayout();
    // Inserts a 6-byte item-link marker at the raw caret (refused, with CanAddLink off,
    // when it would pass MaxLength) and moves the caret behind it (b_widgets.cpp).
    void InsertLink(const ByteString& marker);

    // Shown text with every link marker replaced by its name; fills Links.
    ByteString RenderLinks(const ByteString& s);
    bool EndsChar(int32_t k) const;
    int32_t PrevCharSize(int32_t pos);
    int32_t NextCharSize(int32_t pos);
    int32_t ViewAfterMoveLeft() const;
    int32_t ViewAfterMoveRight() const;
    int32_t ViewForEnd() const;
    int32_t ViewForHome() const;
    // The text shown: DisplayText when the text holds links, else Text.
    const ByteString& Shown() const { return HasLinks ? DisplayText : Text; }

    uint8_t LinkCount = 0;
    uint32_t CaretBlinkTime = 0;
    int32_t DisplayLength = 0;
    int32_t RawLength = 0;
    int32_t Caret = 0;
    int32_t RawCaret = 0;
    int32_t ViewCaret = 0;
    int32_t TextX = 0, TextY = 0;
    int32_t MaxLength = 0;
    int32_t VisibleChars = 0;
    int32_t CaretPicture = -1;
    int32_t MinValue = 0, MaxValue = 0;
    bool CaretPhase = false;
    bool InsertMode = true;
    bool HasMaxLength = false;
    bool LeadPending = false;
    bool InputEnabled = true;
    bool HasLinks = false;
    bool OnLink = false;
    bool CanAddLink = true;
    ByteString Text;
    ByteString PendingChar;
    ByteString DisplayText;
    uint8_t Alignment = 0;
    uint8_t FontSize = 0;
    uint8_t Numeric = 0;
    KeyEvent OnEnter, OnTab, OnPageUp, OnPageDown;
    std::array<rItemFocus, kMaxLinks> Links{};  // Links[0] is the first link
    int32_t CellWidth = 8, CellHeight = 15;

protected:
    void StepLeft(int32_t n);
    void StepRight(int32_t n);
    // The caret's x relative to the parent origin.
    int32_t CaretX() const;
    void DrawCaret(int32_t ox, int32_t oy);
    void DrawBackground(int32_t ox, int32_t oy);

private:
    void CaretToEnd();
    void InsertPending();
    void OverwritePending();
};

// Shows its text as one "*" per byte; the text itself is never drawn, logged or saved
// in a layout record.
class Tqo_PasswdEditor : public Tqo_Editor {
public:
    using Tqo_Editor::Tqo_Editor;
    void Paint() override;

    ByteString MaskedText;
};

}  // namespace qc
