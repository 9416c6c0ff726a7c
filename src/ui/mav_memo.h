// The prompt memo: the multi-line input field of the text-editing windows. Its caption is
// a prompt in front of the text area; the text is a list of short lines (at most
// MaxLineBytes, 30) that re-flow when a line overflows, with a maximum line length and an
// Enter event for the owner. Lines carry no end marks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/qo_element.h"
#include "ui/text_input.h"

namespace qc {

class TMav_Memo : public Tqo_GrBasic, public Tqo_TextInput {
public:
    using KeyEvent = std::function<void(uint16_t& key, uint32_t shift)>;

    explicit TMav_Memo(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void InputChar(uint8_t b) override;

    void UpdateLayout();
    void SetMaxLength(int32_t n);
    void SetText(const ByteString& text);
    void SetFontSize(uint8_t code);
    // n = -1: all lines re-cut into pieces; n >= 0: lines n and n + 1 joined and re-cut.
    void Reflow(int32_t n);

    bool EndsCharAt(int32_t n) const;
    bool StartsCharAt(int32_t n) const;
    int32_t WidthAtCaret(int32_t c) const;
    int32_t WidthBeforeCaret(int32_t c) const;
    int32_t WidthBeforeCaret() const { return WidthBeforeCaret(CaretColumn); }
    int32_t EndViewColumn() const;

    ByteString JoinedText() const;

    uint32_t BlinkCounter = 0;
    bool BlinkPhase = false;
    bool InsertMode = true;
    uint8_t Alignment = 0;
    uint8_t FontSize = 0;
    ByteString CurrentLine;
    int32_t LineLength = 0;
    int32_t CaretColumn = 0;
    int32_t LineIndex = 0;
    int32_t ViewColumn = 0;
    int32_t TextX = 0, TextY = 0;
    int32_t MaxLength = 0;
    int32_t LastRow = 0;
    bool LimitOn = false;
    int32_t VisibleChars = 0;
    bool PendingLead = false;
    ByteString TypedChar;
    uint8_t Numeric = 0;
    int32_t CaretPicture = -1;
    KeyEvent OnEnter;
    uint8_t MaxLineBytes = 30;
    int32_t CharWidth = 8, LineHeight = 15;
    std::vector<ByteString> Lines;
    bool ReadOnly = false;
    int32_t FirstLine = 0;

private:
    // Cuts one piece of at most MaxLineBytes bytes off the front of `text`.
    ByteString CutPiece(ByteString& text) const;
    void StoreLine();
    void LoadLine();
    void RemoveEmptyLine(bool forDelete);
    void EndKey();
};

}  // namespace qc
