// Tqo_NoteForm2: the second, smaller message window at the bottom right of the game screen
// that collects the server's coloured notices apart from the main log. A twin of the
// message log without item links, archive, selection or display modes: a history of at
// most 100 lines, its own notice line (used by its clear button), a scroll track, and a
// top edge that can be dragged between y 402 and 492 (its bottom stays at 600).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"
#include "windows/note_scroll.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;

class Tqo_NoteForm2 : public Tqo_Form {
public:
    static constexpr int32_t kLineCapacity = 100;

    using Note = NoticeNote;
    struct rNoteLine {
        uint8_t Kind = 0;
        int32_t Speaker = -1;
    };

    Tqo_NoteForm2();

    // Adds a text to the history (kinds 0-16 and 21-28), wrapped into lines.
    void AddChatLine(const ByteString& text, uint8_t kind, int32_t speakerId = -1);
    void AddNote(const ByteString& text, uint8_t kind = 0);
    void ClearHistory();
    void ClearClick();
    void DrawNoticeLine();
    // The notice line's ticker over this window's queue and position.
    NoticeTicker Ticker() { return {Notes, NoticePosition, StepStamp, NoticeStep, CharsPerLine, DroppedNotes}; }
    void DrawHistory();
    void ScrollUp();
    void ScrollDown();
    void ScrollToEnd();
    void ThumbMoved();
    void UpdateThumb();
    // The history's scroll fields, for the shared scrolling.
    NoteScrollState ScrollState();
    int32_t RowAtMouse() const;
    int32_t PlainWrapPoint(const ByteString& text) const;
    int32_t IndentWrapPoint(const ByteString& text) const;
    void AppendHistoryLine(const ByteString& text, uint8_t kind, int32_t speakerId);

    int32_t GetCursor() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override;
    TPoint GetClientOrigin() const override;
    // The saved layout: the height as one 32-bit value (the buttons keep their places).
    void LoadFromStream(TLayoutReader& in) override;
    void SaveToStream(ByteString& out) const override;

    uint8_t NoticeStep = 100;
    uint32_t StepStamp = 0;
    int32_t NoticePosition = 0;
    int32_t TrackPicture = -1;
    int32_t FirstVisibleLine = 0;
    int32_t LineCount = 0;
    int32_t CharsPerLine = 27;
    int32_t VisibleRows = 4;
    int32_t CharWidth = 8;
    int32_t LineHeight = 15;
    int32_t TextLeft = 20;
    int32_t NoticeTop = 10;
    bool WindowView = true;
    bool HistoryShown = true;
    uint8_t DisplayMode = 1;
    bool Resizing = false;
    uint8_t TopStripPressed = 0;
    NoticeQueue Notes;
    NoticeDrops DroppedNotes;
    std::vector<ByteString> History;
    std::array<rNoteLine, kLineCapacity> LineInfos{};
    Tqo_Button* ClearButton = nullptr;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
};

Tqo_NoteForm2*& NoteForm2();

}  // namespace qc
