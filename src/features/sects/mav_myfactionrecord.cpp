/*
 * Shows the sect's notes and lets the sect head write, edit and delete them. LoadNotes keeps the
 * received text in Notes and makes working copies in Titles and Contents. Edits change just the
 * copies, and Close compares them with Notes and sends the differences in one request. Modal
 * control passes from the notes window to a prompt or to the TMav_EditMemo editor and has to be
 * handed back, by Remodal or by the editor's Leave. Text is split by GBK byte counts so that a
 * two-byte character stays whole.
 */
#include "features/sects/mav_myfactionrecord.h"

#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/sects/mav_myfactionform.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "ui/mav_memo.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/sect_gang_tables.h"

namespace qc {

struct FeaturesSectsMyFactionRecordInstances {
    TMav_MyFactionRecord* Window = nullptr;
};

// The callbacks of the title prompt and the delete question find the window through this pointer,
// so an answer that comes after closing is dropped.
TMav_MyFactionRecord*& MyFactionRecord() { return Instance<FeaturesSectsMyFactionRecordInstances>().Window; }

namespace {

// Both the text shown for an empty slot and the mark that the slot is empty: several methods
// compare titles with it. OnTitleAnswer therefore refuses it as a real title.
constexpr const char* kNewNote = "新记事";
constexpr int32_t kTitleRows = 11;  // rows of the 240-pixel title list

// Removes blanks at both ends and leaves those inside. Text of nothing but blanks gives empty
// text, which LoadNotes and ChangedNotesText read as no title.
ByteString NoteTrim(const ByteString& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == ByteString::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Restores the fixed 16-byte title column, so that the content begins at byte 16 as LoadNotes
// expects.
ByteString PaddedTitle(const ByteString& title) {
    ByteString out = title.substr(0, 16);
    out.resize(16, ' ');
    return out;
}

void NoteText(int32_t x, int32_t y, uint16_t colour, uint16_t back, const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, back, 400, 20, text, true);
}

}  // namespace

// Counts the bytes of the first line without cutting a two-byte character. A full line comes to
// `width` or `width` - 1 bytes: at width 32, single-byte text stops at 31 and two-byte text at 32,
// because a step is taken only while one more pair would fit. A lead byte that ends the text
// counts as one.
size_t GbkLineLength(const ByteString& text, size_t width) {
    size_t n = 0;
    while (n + 1 < width && n < text.size()) n += IsGbkLead(static_cast<uint8_t>(text[n])) && n + 1 < text.size() ? 2 : 1;
    return n;
}

// Text of up to `width` bytes stays one line, and empty text gives one empty line. Longer text is
// cut while at least `width` bytes remain: 40 single-byte letters at width 32 give lines of 31 and
// 9. The width must be at least 2, since GbkLineLength returns 0 below that and the loop would not
// advance.
std::vector<ByteString> SplitGbkLines(const ByteString& text, size_t width) {
    std::vector<ByteString> lines;
    ByteString rest = text;
    if (rest.size() > width)
        while (rest.size() >= width) {
            const size_t n = GbkLineLength(rest, width);
            lines.push_back(rest.substr(0, n));
            rest.erase(0, n);
        }
    if (!rest.empty() || lines.empty()) lines.push_back(rest);
    return lines;
}

// ---- the note editor ----------------------------------------------------------------------

TMav_EditMemo::TMav_EditMemo(uint8_t mode) : Mode(mode) {
    SetBounds(380, 200, 353, 217);
    Picture = MenuPictureIndex("amuse21");
    FramePicture = MenuPictureIndex("amuse22");
    auto* ok = new Tqo_Button(this);
    ok->SetBounds(118, 170, 48, 20);
    ok->Picture = MenuPictureIndex("yes001");
    ok->OnClick = [this] { Confirm(); };
    auto* cancel = new Tqo_Button(this);
    cancel->SetBounds(187, 170, 48, 20);
    cancel->Picture = MenuPictureIndex("yes002");
    cancel->OnClick = [this] { Cancel(); };
    Memo = new TMav_Memo(this);
    Memo->SetBounds(56, 57, 265, 102);
    Memo->SetMaxLength(100);
    Memo->MaxLineBytes = 30;
    // The memo is registered as a form of its own besides being a child of the editor, so the
    // destructor has to take it out again.
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(Memo);
}

TMav_EditMemo::~TMav_EditMemo() {
    if (Memo != nullptr && MenuHandler() != nullptr) MenuHandler()->RemoveForm(Memo);
}

// Loads the text in lines of up to 30 bytes and puts the caret at its end. The editor is reused
// between notes, so the old lines are cleared first.
void TMav_EditMemo::Show(const ByteString& text) {
    SetVisible(true);
    if (MenuHandler() != nullptr) {
        // Leave hides the editor through HideLater, so a hide from the previous use is withdrawn
        // before the editor is shown again.
        MenuHandler()->CancelHide(this);
        MenuHandler()->SetFocus(Memo);
        MenuHandler()->SetModal(true, this);
    }
    Memo->UpdateLayout();
    Memo->Lines.clear();
    ByteString rest = text;
    if (rest.size() > 30)
        while (rest.size() >= 30) {
            const size_t n = GbkLineLength(rest, 30);
            Memo->Lines.push_back(rest.substr(0, n));
            rest.erase(0, n);
        }
    // Taken before the last line is added, so it is that line's index. Unlike SplitGbkLines, the
    // rest is added even when empty: 60 bytes of two-byte characters give two full lines and an
    // empty third, with LineIndex 2.
    Memo->LineIndex = static_cast<int32_t>(Memo->Lines.size());
    Memo->Lines.push_back(rest);
    Memo->SetText(rest);
    Memo->CaretColumn = static_cast<int32_t>(rest.size());
}

// Hides the editor without destroying it, as the notes window shows it again for the next edit.
// Its own modal state is released before the notes window is made modal.
void TMav_EditMemo::Leave() {
    if (MenuHandler() != nullptr) {
        if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
        MenuHandler()->HideLater(this);
    } else {
        SetVisible(false);
    }
    if (MyFactionRecord() && MenuHandler() != nullptr) MenuHandler()->SetModal(true, MyFactionRecord());
}

void TMav_EditMemo::Confirm() {
    // The line being typed lives in CurrentLine, so it is written back to Lines before the lines
    // are joined; otherwise the last changes would be missing.
    if (Memo->LineIndex >= 0 && static_cast<size_t>(Memo->LineIndex) < Memo->Lines.size())
        Memo->Lines[static_cast<size_t>(Memo->LineIndex)] = Memo->CurrentLine;
    ByteString text;
    // Blanks at the ends of a line are dropped in joining: "abc " followed by "def" becomes
    // "abcdef".
    for (const ByteString& line : Memo->Lines) text += NoteTrim(line);
    if (MyFactionRecord()) MyFactionRecord()->SetContent(CutGbk(text, 100));
    Leave();
}

// The content stays as it was. A title just given to a new note stays too, because OnTitleAnswer
// stored it before the editor opened.
void TMav_EditMemo::Cancel() { Leave(); }

void TMav_EditMemo::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(FramePicture, Left + 46, Top + 50, true);
}

void TMav_EditMemo::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// Keeps the distance from the window's corner to the mouse, so the window does not jump when the
// drag begins.
void TMav_EditMemo::MouseDown(uint32_t, int32_t x, int32_t y) {
    Dragging = true;
    DragX = x - Left;
    DragY = y - Top;
}

void TMav_EditMemo::MouseDrag(uint32_t, int32_t x, int32_t y) {
    if (!Dragging) return;
    // The corner is held at 0 or above during the drag; the right and bottom limits are applied on
    // release by MouseUp.
    SetBounds(std::max(0, x - DragX), std::max(0, y - DragY), Width, Height);
}

void TMav_EditMemo::MouseUp(uint32_t, int32_t, int32_t) {
    Dragging = false;
    // A window let go with its corner at 800 or beyond is pulled back to 780, which leaves a strip
    // of 20 pixels to grab. The top is treated the same way with 600 and 580.
    if (Left >= 800) SetBounds(780, Top, Width, Height);
    if (Top >= 600) SetBounds(Left, 580, Width, Height);
}

// ---- the notes window ---------------------------------------------------------------------

TMav_MyFactionRecord::TMav_MyFactionRecord() {
    SetBounds(125, 80, 599, 422);
    Picture = MenuPictureIndex("merc02");
    ListPicture = MenuPictureIndex("teach04");
    ButtonPicture = MenuPictureIndex("myteam06");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(560, 27, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
    TitleBar = new TMav_ScrollBar(this);
    TitleBar->SetBounds(516, 88, 25, 240);
    TitleBar->RowsPerPage = kTitleRows;
}

// A notes message that arrives while the window is open is ignored, so unsent edits are not
// replaced.
void OpenSectNotesWindow(const ByteString& payload) {
    if (MyFactionRecord()) return;
    auto* w = new TMav_MyFactionRecord();
    MyFactionRecord() = w;
    w->BindGlobal(MyFactionRecord());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open(payload);
}

// The notes must be loaded before Select(0), which reads Titles and Contents. IsHead is settled
// here once and decides whether editing is offered and whether Close sends changes.
void TMav_MyFactionRecord::Open(const ByteString& payload) {
    const SectOwnValues own = SectOwnValuesNow();
    IsHead = FactionManager() != nullptr && FactionManager()->IsFactionHead(own.sect, own.id);
    LoadNotes(payload);
    Select(0);
    TitleBar->SetRowCount(static_cast<int32_t>(kNotes));
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

// A note is a length byte followed by up to 116 bytes of text, 16 for the title and 100 for the
// content. Slots past the end of the payload become empty notes.
void TMav_MyFactionRecord::LoadNotes(const ByteString& payload) {
    for (size_t i = 0; i < kNotes; ++i) {
        const size_t at = i * kNoteSize;
        ByteString note;
        if (at < payload.size()) {
            const ByteString field = payload.substr(at, kNoteSize);
            const size_t n = std::min<size_t>(static_cast<uint8_t>(field[0]), 116);
            note = field.substr(1, n);
        }
        Notes[i] = note;
        const ByteString title = NoteTrim(note.substr(0, 16));
        Titles[i] = title.empty() ? ByteString(kNewNote) : title;
        // The size test comes before the cut because substr(16) throws on a shorter note. A note
        // with a blank title counts as empty, and its content is not shown.
        Contents[i] = title.empty() || note.size() <= 16 ? ByteString() : note.substr(16);
    }
}

void TMav_MyFactionRecord::Select(int32_t note) {
    if (note < 0 || note >= static_cast<int32_t>(kNotes)) return;
    Selected = note;
    ShownTitle = Titles[static_cast<size_t>(note)];
    SplitContent(Contents[static_cast<size_t>(note)]);
}

// Lines beyond the size of ContentLines are left out of the display; Contents keeps the full text.
void TMav_MyFactionRecord::SplitContent(const ByteString& text) {
    ContentLines = {};
    const std::vector<ByteString> lines = SplitGbkLines(text, 32);
    for (size_t i = 0; i < lines.size() && i < ContentLines.size(); ++i) ContentLines[i] = lines[i];
}

void TMav_MyFactionRecord::Remodal() {
    if (MenuHandler()) MenuHandler()->SetModal(true, this);
}

// An accepted title leads straight into the editor, which takes modal control and gives it back in
// Leave. The other answers change nothing and return control here through Remodal.
void TMav_MyFactionRecord::OnTitleAnswer(bool ok, const ByteString& title) {
    if (ok && !title.empty() && title != kNewNote) {
        Titles[static_cast<size_t>(Selected)] = CutGbk(title, 16);
        ShownTitle = Titles[static_cast<size_t>(Selected)];
        EditContent();
        return;
    }
    Remodal();
}

// The editor is made on first use and then kept until Close deletes it.
void TMav_MyFactionRecord::EditContent() {
    if (Editor == nullptr) {
        Editor = new TMav_EditMemo(1);
        if (MenuHandler()) MenuHandler()->AddForm(Editor);
    }
    Editor->Show(Contents[static_cast<size_t>(Selected)]);
}

void TMav_MyFactionRecord::SetContent(const ByteString& text) {
    Contents[static_cast<size_t>(Selected)] = CutGbk(text, 100);
    SplitContent(Contents[static_cast<size_t>(Selected)]);
}

// Deleting resets just the working copies; Select then refreshes the shown title and lines. The
// server hears of it when Close sends the changes.
void TMav_MyFactionRecord::OnDeleteAnswer(bool ok) {
    if (ok) {
        Titles[static_cast<size_t>(Selected)] = kNewNote;
        Contents[static_cast<size_t>(Selected)].clear();
        Select(Selected);
    }
    Remodal();
}

// Builds one entry per changed note: the slot number counted from 1, the length, then the padded
// title and the content. Title "abc" with content "hello" in the third slot gives 3, 21 and 21
// bytes of text. The length fits its single byte because 16 + 100 = 116.
ByteString TMav_MyFactionRecord::ChangedNotesText() const {
    ByteString out;
    for (size_t i = 0; i < kNotes; ++i) {
        ByteString line;
        if (Titles[i] != kNewNote) {
            line = PaddedTitle(Titles[i]) + Contents[i];
        } else if (!NoteTrim(Notes[i].substr(0, 16)).empty()) {
            // A deleted note goes out with a blank title (the server's empty note), so
            // that it does not come back with the next notes message.
            line = ByteString(16, ' ');
        } else {
            // The slot was empty when received and still is, so there is nothing to send.
            continue;
        }
        if (line == Notes[i]) continue;
        out += static_cast<char>(i + 1);
        out += static_cast<char>(line.size());
        out += line;
    }
    return out;
}

void TMav_MyFactionRecord::Close() {
    if (IsHead) {
        const ByteString changed = ChangedNotesText();
        if (!changed.empty() && MsgSender()) SendFactionRequest(*MsgSender(), 25, changed);
        IsHead = false;  // sent once, whatever closes the window next
    }
    if (Editor != nullptr) {
        if (MenuHandler()) {
            if (MenuHandler()->ModalWindow == Editor) MenuHandler()->SetModal(false, Editor);
            // The editor leaves the handler before it is deleted, so that no pointer to it stays
            // behind there.
            MenuHandler()->RemoveForm(Editor);
        }
        delete Editor;
        Editor = nullptr;
    }
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (MyFactionRecord() == this) CloseAndFreeLater(MyFactionRecord());
}

// The clickable width follows the title at 8 pixels a byte: a 4-byte title reaches from 365 to
// 402. The scroll offset is included in the returned note number.
int32_t TMav_MyFactionRecord::TitleRowAt(int32_t x, int32_t y) const {
    for (int32_t k = 0; k < kTitleRows; ++k) {
        const int32_t note = k + TitleBar->FirstRow;
        if (note >= static_cast<int32_t>(kNotes)) break;
        const int32_t right = 370 + 8 * static_cast<int32_t>(Titles[static_cast<size_t>(note)].size());
        if (x >= Left + 365 && x <= Left + right && y >= Top + 110 + 20 * k && y <= Top + 126 + 20 * k) return note;
    }
    return -1;
}

// Selecting a title is open to every member, while the two commands below the list are for the
// head. Editing an existing note goes straight to its content; an empty slot is asked for a title
// first. An empty slot cannot be deleted.
void TMav_MyFactionRecord::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (const int32_t note = TitleRowAt(x, y); note >= 0) return Select(note);
    if (!IsHead) return;
    const auto in = [&](int32_t l, int32_t r) { return x >= Left + l && x <= Left + r && y >= Top + 355 && y <= Top + 371; };
    const ByteString& title = Titles[static_cast<size_t>(Selected)];
    if (in(363, 427)) {
        if (title != kNewNote) return EditContent();
        if (TextInputForm())
            TextInputForm()->PromptText("请输入记事的标题", [](bool ok, const ByteString& text) {
                if (MyFactionRecord()) MyFactionRecord()->OnTitleAnswer(ok, CutGbk(text, 16));
            });
    } else if (in(457, 521) && title != kNewNote) {
        Context().Questions().AskOkCancel(0, "确定要删除" + title + "标题", [](bool ok, int32_t) {
            if (MyFactionRecord()) MyFactionRecord()->OnDeleteAnswer(ok);
        });
    }
}

void TMav_MyFactionRecord::Paint() {
    const int32_t l = Left, t = Top;
    DrawMenuPicture(Picture, l, t, true);
    // The background is built from three slices of one picture. The second starts at 88 + 85 =
    // 173, and the third at 252 covers the last six pixels of the second.
    DrawMenuPictureRect(ListPicture, l + 71, t + 88, platform::Rect{0, 0, 285, 85}, true);
    DrawMenuPictureRect(ListPicture, l + 71, t + 173, platform::Rect{0, 6, 285, 85}, true);
    DrawMenuPictureRect(ListPicture, l + 71, t + 252, platform::Rect{0, 17, 285, 93}, true);
    if (IsHead) {
        DrawMenuPictureRect(ButtonPicture, l + 351, t + 350, platform::Rect{0, 0, 88, 24}, true);
        DrawMenuPictureRect(ButtonPicture, l + 445, t + 350, platform::Rect{0, 0, 88, 24}, true);
        NoteText(l + 363, t + 355, 0xFFFF, 0, "掌门编辑");
        NoteText(l + 457, t + 355, 0xFFFF, 0, "删除记事");
    }
    NoteText(l + 404, t + 90, 0xFFE0, 0, "记事标题");
    DrawSizedText(2, l + 236, t + 50, 0, 0xFFFF, 0, 400, 24, "门派记事", true);
    NoteText(l + 85, t + 100, 0x001F, 0, "标题_");
    NoteText(l + 85, t + 120, 0x001F, 0, "内容_");
    NoteText(l + 133, t + 100, 0x0841, 0, ShownTitle);
    for (size_t i = 0; i < ContentLines.size(); ++i)
        NoteText(l + 85, t + 120 + 20 * static_cast<int32_t>(i + 1), 0x0841, 0, ContentLines[i]);
}

void TMav_MyFactionRecord::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    if (IsHead && my >= Top + 355 && my <= Top + 371) {
        if (mx >= Left + 363 && mx <= Left + 427) NoteText(Left + 363, Top + 355, 0x0841, 0xFFFF, "掌门编辑");
        if (mx >= Left + 457 && mx <= Left + 521) NoteText(Left + 457, Top + 355, 0x0841, 0xFFFF, "删除记事");
    }
    const int32_t hovered = TitleRowAt(mx, my);
    for (int32_t k = 0; k < kTitleRows; ++k) {
        const int32_t note = k + TitleBar->FirstRow;
        if (note >= static_cast<int32_t>(kNotes)) break;
        const ByteString& title = Titles[static_cast<size_t>(note)];
        const int32_t y = Top + 110 + 20 * k;
        if (note == hovered) NoteText(Left + 365, y, 0xF800, 0x07E0, title);
        else NoteText(Left + 365, y, 0xFFFF, 0, title);
        // Drawn after the hover colours, so the selected title keeps its own look under the mouse.
        if (note == Selected) NoteText(Left + 365, y, 0x0841, 0xFFFF, title);
    }
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
