// TMav_MyFactionRecord: the fifteen notes of a player-founded sect, each a title of up to
// 16 bytes and a content of up to 100. Every member reads them; the head writes, edits and
// deletes them, and the changes go to the server when the window closes. TMav_EditMemo is
// the small movable editor of a note's content.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Memo;
class TMav_ScrollBar;

// GBK display lines: while `width` or more bytes are left, a line of width - 1 bytes (one
// more when the last byte would begin a two-byte character); the rest is the last line.
// A text of at most `width` bytes is one line.
std::vector<ByteString> SplitGbkLines(const ByteString& text, size_t width);
// The length of such a first line: width - 1 bytes, or width when the last of them would
// begin a two-byte character (the whole text when it is shorter).
size_t GbkLineLength(const ByteString& text, size_t width);

class TMav_EditMemo : public Tqo_Form {
public:
    explicit TMav_EditMemo(uint8_t mode);
    ~TMav_EditMemo() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;

    void Show(const ByteString& text);
    void Confirm();
    void Cancel();

    uint8_t Mode = 1;
    int32_t FramePicture = -1;
    TMav_Memo* Memo = nullptr;
    bool Dragging = false;
    int32_t DragX = 0, DragY = 0;

private:
    void Leave();
};

class TMav_MyFactionRecord : public Tqo_Form {
public:
    static constexpr size_t kNotes = 15;
    static constexpr size_t kNoteSize = 117;

    TMav_MyFactionRecord();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open(const ByteString& payload);
    void LoadNotes(const ByteString& payload);
    void Select(int32_t note);
    void SplitContent(const ByteString& text);
    void OnTitleAnswer(bool ok, const ByteString& title);
    void EditContent();
    void OnDeleteAnswer(bool ok);
    // The notes changed since the server's message: number, length and line per note.
    ByteString ChangedNotesText() const;
    // Stores an edited content for the selected note.
    void SetContent(const ByteString& text);
    void Close();

    bool IsHead = false;
    int32_t Selected = 0;
    int32_t ListPicture = -1, ButtonPicture = -1;
    TMav_ScrollBar* TitleBar = nullptr;
    std::array<ByteString, kNotes> Titles, Contents;
    // The notes as the server sent them (the text after each length byte).
    std::array<ByteString, kNotes> Notes;
    ByteString ShownTitle;
    std::array<ByteString, 4> ContentLines;
    TMav_EditMemo* Editor = nullptr;

private:
    void Remodal();
    int32_t TitleRowAt(int32_t x, int32_t y) const;
};

TMav_MyFactionRecord*& MyFactionRecord();
// The notes reply: the window opens unless one is open.
void OpenSectNotesWindow(const ByteString& payload);

}  // namespace qc
