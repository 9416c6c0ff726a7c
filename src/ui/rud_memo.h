// The multi-line memo: a block of short lines with a blinking caret; typed GBK text wraps
// into new lines, the editing keys of a small editor, and a limit on the total length. It
// scrolls its lines itself and tells its window every time the first shown line changes.
// Every stored line ends with a one-byte end mark ("\r" for typed lines, " " for lines
// loaded by SetText) that is never shown. Tzv_GeneralMemo loads text cut at its "\r"s.
//
// Invariant: CurrentLine is the stored line FirstLine + CaretRow without its end mark;
// every edit writes CurrentLine + "\r" back into that place.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/qo_element.h"
#include "ui/text_input.h"

namespace qc {

// Gathers one typed character from key bytes: a byte of 0x80 or above waits for its second
// byte (a Big5 pair becomes GB outside simplified Chinese). True when `typed` holds a
// whole character.
bool TakeTypedByte(uint8_t b, ByteString& typed, bool& pendingLead);

class TRud_Memo : public Tqo_GrBasic, public Tqo_TextInput {
public:
    explicit TRud_Memo(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void KeyDown(uint16_t& key, uint32_t shift) override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void InputChar(uint8_t b) override;

    void SetFontSize(uint8_t code);
    void Reset();
    void Clear();
    virtual void SetText(const ByteString& text);

    // Character operations on CurrentLine (byte positions 1-based).
    bool EndsCharAt(int32_t n) const;
    bool StartsCharAt(int32_t n) const;
    int32_t WidthAtCaret(int32_t c) const;
    int32_t WidthBeforeCaret(int32_t c) const;
    static int32_t SnapColumn(int32_t c, const ByteString& line);
    bool IsCaretAtLineEnd() const;
    int32_t TotalLengthOfLines() const;
    static int32_t RemoveLastChar(ByteString& line);
    void SplitAtCapacity(ByteString& text, ByteString& first) const;

    // The lines joined without their end marks (what the memo holds as text).
    ByteString JoinedText() const;

    uint32_t LastBlink = 0;
    bool BlinkPhase = false;
    bool InsertMode = true;
    uint8_t FontSize = 0;
    ByteString CurrentLine;
    int32_t LineLength = 0;
    int32_t TotalLength = 1;
    int32_t LineCount = 1;
    int32_t CaretColumn = 0;
    int32_t CaretRow = 0;
    int32_t VisibleRows = 0;
    int32_t TextX = 0, TextY = 0;
    int32_t LineCapacity = 0;
    int32_t MaxTotal = 225;
    bool WrapLines = false;
    bool PendingLead = false;
    ByteString TypedChar;
    uint8_t Numeric = 0;
    int32_t CaretPicture = -1;
    int32_t CharWidth = 8, LineHeight = 18;
    std::vector<ByteString> Lines;
    bool ReadOnly = false;
    int32_t FirstLine = 0;

protected:
    void LoadCaretLine();
    void FinishLoad();

private:
    int32_t CaretLine() const;
    ByteString& StoredLine(int32_t index);
    void StoreCurrentLine();
    void NormaliseRow();
    void ScrollBy(int32_t delta);
    void Backspace();
    void Enter();
    void Recount();
};

class Tzv_GeneralMemo : public TRud_Memo {
public:
    using TRud_Memo::TRud_Memo;
    void SetText(const ByteString& text) override;
    void MoveCaretToLineEnd() { CaretColumn = LineLength; }
};

// Whether a GBK character ends exactly at 1-based byte n of `s`, or starts there.
bool GbkCharEndsAt(const ByteString& s, int32_t n);
bool GbkCharStartsAt(const ByteString& s, int32_t n);

}  // namespace qc
