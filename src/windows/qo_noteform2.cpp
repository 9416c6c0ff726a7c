/*
 * Keeps a second message log in the lower right corner of the 800 by 600 screen: a ticker of
 * notices and a history of at most 200 wrapped lines. AddChatLine cuts a text into lines and
 * stores them through AppendHistoryLine; Draw calls Paint, which advances the ticker and then
 * draws the rows from FirstVisibleLine on. History and LineInfos are parallel, entry i of both
 * describing one line, so whatever removes or adds lines must change both along with LineCount.
 * Notices, scrolling and the thumb go through shared helpers, which are handed this window's
 * fields by Ticker() and ScrollState(). A change of Height has to be followed by a new
 * VisibleRows, since drawing, hit testing and scrolling all use it.
 */
#include "windows/qo_noteform2.h"

#include <algorithm>

#include "base/errors.h"
#include "base/single_state.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_scroll.h"
#include "windows/note_scroll.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoNoteform2Instances {
    Tqo_NoteForm2* NoteForm2 = nullptr;
};

// Returns a reference to the stored pointer, so a caller can set or clear it as well as read it.
// It starts as null, so test it before use.
Tqo_NoteForm2*& NoteForm2() { return Instance<WindowsQoNoteform2Instances>().NoteForm2; }

namespace {

struct Note2Colours {
    uint16_t text;
    // In the notice table this is the colour behind the text. In the kind table DrawHistory uses
    // it as the text colour of the row under the mouse: kind 10 turns from 0xFFE0 to 0xF800, while
    // kinds 0-9 and 13 hold the same value twice and keep their text colour.
    uint16_t back;
};

constexpr std::array<Note2Colours, 5> kNote2NoticeColours{{
    {0xFFFF, 0x0000}, {0xFFE0, 0xF800}, {0x0841, 0x07FF}, {0x0000, 0x0000}, {0x0000, 0x0000}}};

// Kinds 0-14 as in the main log; 15 and 16 are this window's own.
constexpr std::array<Note2Colours, 17> kNote2KindColours{{{0x07EB, 0x07EB},
                                                          {0x07FE, 0x07FE},
                                                          {0xFFE0, 0xFFE0},
                                                          {0x07D2, 0x07D2},
                                                          {0x9FE0, 0x9FE0},
                                                          {0xFE04, 0xFE04},
                                                          {0xF01F, 0xF01F},
                                                          {0x07E0, 0x07E0},
                                                          {0xF816, 0xF816},
                                                          {0xF800, 0xF800},
                                                          {0xFFE0, 0xF800},
                                                          {0x07E0, 0x001F},
                                                          {0x07FF, 0xF800},
                                                          {0xFFE0, 0xFFE0},
                                                          {0xFFE0, 0x001F},
                                                          {0xFFFF, 0x07FE},
                                                          {0x07FE, 0x001F}}};

// The fixed notice kinds 21-28: style, text and background, drawn opaque.
struct Note2Fixed {
    int32_t style;
    uint16_t text;
    uint16_t back;
};
// Indexed by kind minus 21, so kind 23 takes entry 2. DrawHistory tests for 21-28 before it
// indexes; a new entry needs that test widened too.
constexpr std::array<Note2Fixed, 8> kNote2Fixed{{{1, 0x07E0, 0x001F},
                                                 {0, 0xFFE0, 0},
                                                 {0, 0xFFFF, 0},
                                                 {0, 0xF800, 0},
                                                 {0, 0x0418, 0},
                                                 {0, 0x07E0, 0},
                                                 {0, 0xFC00, 0},
                                                 {0, 0x87FF, 0}}};

// Kinds without colours (17-20, above 28: callers keep to the valid ones) draw in the
// plain notice colours rather than reading past the tables.
Note2Colours Note2KindColours(uint8_t kind) {
    if (kind < kNote2KindColours.size()) return kNote2KindColours[kind];
    return {0xFFFF, 0x0000};
}

}  // namespace

Tqo_NoteForm2::Tqo_NoteForm2() {
    SetBounds(548, 492, 252, 108);
    SetBorderWidth(8);
    TrackPicture = MenuPictureIndex("scr004");
    Picture = MenuPictureIndex("yu005");
    // 32 pixels of the width are not used for text, so 252 leaves 220; with a CharWidth of 8 that
    // makes 27 characters. The minimum of 1 keeps the wrap width positive.
    CharsPerLine = std::max<int32_t>(1, (Width - 32) / CharWidth);
    VisibleRows = (Height - 44) / (LineHeight + 1);
    LoadFrameSetB();
    SetFontColor(31);
    // Room for the full history at once, so adding lines up to the limit never reallocates the
    // vector.
    History.reserve(kLineCapacity);

    // Makes one 12 by 12 button as a child of this form. The click handlers capture this, so the
    // buttons must not be clicked after the form is gone.
    const auto button = [this](int32_t x, int32_t y, const char* picture, Notification click) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, y, 12, 12);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        return b;
    };
    ClearButton = button(230, 6, "scr009", [this] { ClearClick(); });
    UpButton = button(230, 20, "scr007", [this] { ScrollUp(); });
    DownButton = button(230, Height - 32, "scr008", [this] { ScrollDown(); });
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(230, 36, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    // The thumb's travel depends on the height: at 108 it runs from 36 to 62. MouseDrag sets this
    // limit again whenever the height changes.
    Thumb->SetMaxPos(Height - 46);
    Thumb->SetMinPos(36);
    Thumb->OnMove = [this] { ThumbMoved(); };
}

// Just the top border moves the origin; the x origin is Left itself. With Top 492 and a border of
// 8 the client area starts at y 500.
TPoint Tqo_NoteForm2::GetClientOrigin() const { return {Left, Top + BorderWidth}; }

// ---- the notice line ---------------------------------------------------------------------------

void Tqo_NoteForm2::AddNote(const ByteString& text, uint8_t kind) {
    // Uses the same UiTick clock that DrawNoticeLine advances the ticker by; the two must not be
    // given different clocks.
    NoticeAdd(Ticker(), text, kind, UiTick());
}

void Tqo_NoteForm2::DrawNoticeLine() {
    if (Notes.empty()) return;
    // The ticker is stepped before its pieces are asked for, so they are drawn where they belong
    // at this tick. An empty queue returns earlier and is not stepped.
    NoticeAdvance(Ticker(), UiTick());
    // Always drawn: the system-notice option is not consulted here.
    for (const NoticePiece& p : NoticePieces(Ticker())) {
        // A notice kind above 4 takes the last colour pair instead of indexing past the table.
        const Note2Colours c = kNote2NoticeColours[std::min<std::size_t>(p.kind, kNote2NoticeColours.size() - 1)];
        DrawSizedText(0, Narrow<int32_t>(int64_t{Left} + TextLeft + p.x), Narrow<int32_t>(int64_t{Top} + NoticeTop), 0,
                      c.text, c.back, Width, LineHeight, p.text, true);
    }
}

// ---- the history -------------------------------------------------------------------------------

int32_t Tqo_NoteForm2::PlainWrapPoint(const ByteString& text) const {
    // 0 means that the text fits and needs no cut. Otherwise the result is a byte count that never
    // splits a two-byte character: with CharsPerLine 27, a text of two-byte characters alone is
    // cut at 26.
    if (static_cast<int64_t>(text.size()) <= CharsPerLine) return 0;
    return static_cast<int32_t>(TruncateToBytes(text, CharsPerLine).size());
}

int32_t Tqo_NoteForm2::IndentWrapPoint(const ByteString& text) const {
    // Four columns narrower than the plain wrap; AddChatLine uses it for kinds above 9, on first
    // lines and continuations alike.
    const int64_t w = int64_t{CharsPerLine} - 4;
    if (static_cast<int64_t>(text.size()) <= w) return 0;
    return static_cast<int32_t>(TruncateToBytes(text, w).size());
}

// Stores one line that is already cut. When the log is full the oldest line goes first and
// LineCount stays at 200, so the new line always lands at index LineCount - 1.
void Tqo_NoteForm2::AppendHistoryLine(const ByteString& text, uint8_t kind, int32_t speakerId) {
    if (LineCount >= kLineCapacity) {
        History.erase(History.begin());
        // The line data moves down together with the texts; otherwise each remaining text would
        // show the kind and speaker of its former neighbour.
        std::move(LineInfos.begin() + 1, LineInfos.end(), LineInfos.begin());
    } else {
        LineCount += 1;
    }
    History.push_back(text);
    LineInfos[static_cast<std::size_t>(LineCount - 1)] = rNoteLine{kind, speakerId};
}

// Wraps a text and appends its lines. With CharsPerLine 27, 60 single-byte characters of kind 0
// become lines of 27, 4 + 23 and 4 + 10 bytes. An empty text adds no line.
void Tqo_NoteForm2::AddChatLine(const ByteString& text, uint8_t kind, int32_t speakerId) {
    // Taken before anything is added or dropped, because the test at the end asks whether the view
    // reached the old end.
    const int32_t oldCount = LineCount;
    if (kind == 9) speakerId = -1;
    // The text is cut into its lines first, each continuation behind four blanks, looking
    // only at the bytes a cut needs; only the last kLineCapacity lines can stay, so the
    // ones before never enter the history. Work stays proportional to the text.
    const std::size_t want = static_cast<std::size_t>(std::max<int32_t>(CharsPerLine, 0)) + 2;
    std::vector<ByteString> lines;
    std::size_t pos = 0;
    bool continuation = false;
    while (continuation || pos < text.size()) {
        const std::size_t lead = continuation ? 4 : 0;
        const std::size_t restSize = lead + text.size() - pos;
        const ByteString head = ByteString(lead, ' ') + text.substr(pos, want);
        // A window shorter than the rest is longer than a line, so both cuts see it as
        // they would see the whole rest.
        int64_t n = kind <= 9 ? PlainWrapPoint(head) : IndentWrapPoint(head);
        // A cut that would not shorten the text (a line of four blanks and one character
        // wider than what is left) keeps the rest on one line, so the loop always ends.
        if (n <= static_cast<int64_t>(lead) || n >= static_cast<int64_t>(restSize)) n = 0;
        // The cut n counts the four leading blanks, which are not part of the text, so they are
        // subtracted before pos moves on. Without a cut the whole rest is taken and the loop ends.
        const std::size_t take = n == 0 ? text.size() - pos : static_cast<std::size_t>(n) - lead;
        lines.push_back(ByteString(lead, ' ') + text.substr(pos, take));
        pos += take;
        if (n == 0) break;
        continuation = true;
    }
    const std::size_t kept = std::min<std::size_t>(lines.size(), kLineCapacity);
    // Makes room for all new lines in one step instead of shifting the history once per line. With
    // 195 lines stored and 10 to add, the 5 oldest go, LineCount becomes 190 and the appends bring
    // it to 200.
    const int64_t overflow = std::max<int64_t>(0, int64_t{LineCount} + static_cast<int64_t>(kept) - kLineCapacity);
    if (overflow > 0) {
        History.erase(History.begin(), History.begin() + std::min<int64_t>(overflow, static_cast<int64_t>(History.size())));
        std::move(LineInfos.begin() + overflow, LineInfos.end(), LineInfos.begin());
        LineCount -= static_cast<int32_t>(overflow);
    }
    // The speaker belongs to the first line of the text alone; continuations get -1. If a text
    // wraps into more than 200 lines, its first line is not kept and no line carries the speaker.
    for (std::size_t i = lines.size() - kept; i < lines.size(); ++i)
        AppendHistoryLine(lines[i], kind, i == 0 ? speakerId : -1);
    // Follows new text only if the old end was in view. With 10 old lines and 4 rows, a first line
    // of 6 scrolls to the end, while 5 leaves the reader where they were.
    if (int64_t{FirstVisibleLine} + VisibleRows >= oldCount) ScrollToEnd();
}

void Tqo_NoteForm2::ClearHistory() {
    // LineInfos keeps its old entries; they are not read beyond LineCount, and AppendHistoryLine
    // overwrites them as lines come in.
    LineCount = 0;
    History.clear();
    NoteScrollReset(ScrollState());
}

void Tqo_NoteForm2::ClearClick() {
    ClearHistory();
    // The notice goes to the ticker, which ClearHistory does not touch, so the history itself
    // stays empty.
    AddNote(kHistoryClearedNote, 0);
}

// ---- scrolling -----------------------------------------------------------------------------------

NoteScrollState Tqo_NoteForm2::ScrollState() { return {FirstVisibleLine, LineCount, VisibleRows, Thumb}; }

void Tqo_NoteForm2::ScrollUp() { NoteScrollUp(ScrollState()); }
void Tqo_NoteForm2::ScrollDown() { NoteScrollDown(ScrollState()); }
void Tqo_NoteForm2::ThumbMoved() { NoteThumbMoved(ScrollState()); }
void Tqo_NoteForm2::UpdateThumb() { NoteUpdateThumb(ScrollState()); }
void Tqo_NoteForm2::ScrollToEnd() { NoteScrollToEnd(ScrollState()); }

// ---- drawing -------------------------------------------------------------------------------------

int32_t Tqo_NoteForm2::RowAtMouse() const {
    // Also protects the callers when the window is too low for a single row. The area tested is
    // the text block, not the whole window, and its right and bottom limits lie outside it. With a
    // LineHeight of 15, a mouse 40 pixels below the first row's top gives row 2.
    if (MenuHandler() == nullptr || VisibleRows <= 0) return -1;
    const int64_t x0 = int64_t{Left} + 20, y0 = int64_t{Top} + 32;
    const int64_t w = int64_t{CharWidth} * CharsPerLine, h = int64_t{LineHeight + 1} * VisibleRows;
    const int64_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
    if (mx < x0 || mx >= x0 + w || my < y0 || my >= y0 + h) return -1;
    return static_cast<int32_t>((my - y0) / (LineHeight + 1));
}

void Tqo_NoteForm2::DrawHistory() {
    // Near the end fewer rows than fit may be left: 10 lines with the first visible at 8 give 2
    // rows. A mouse row beyond these matches no line and highlights nothing.
    const int32_t rows = std::min(LineCount - FirstVisibleLine, VisibleRows);
    if (rows <= 0) return;
    const int32_t mouseRow = RowAtMouse();
    const int32_t x = Left + 20;
    int32_t y = Top + 32;
    const int32_t step = LineHeight + 1;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t line = FirstVisibleLine + r;
        if (line < 0 || static_cast<std::size_t>(line) >= History.size()) break;
        const uint8_t k = LineInfos[static_cast<std::size_t>(line)].Kind;
        const ByteString& text = History[static_cast<std::size_t>(line)];
        // Tested before the mouse row, so these kinds look the same with the mouse on them.
        if (k >= 21 && k <= 28) {
            const Note2Fixed& f = kNote2Fixed[static_cast<std::size_t>(k - 21)];
            DrawSizedText(0, x, y, f.style, f.text, f.back, Width, step, text, false);
        } else if (r == mouseRow) {
            // Kind 14 swaps its two colours under the mouse; the other kinds take their second
            // table colour on BackColor.
            if (k == 14) DrawSizedText(0, x, y, 0, 0x001F, 0xFFE0, Width, step, text, false);
            else DrawSizedText(0, x, y, 0, Note2KindColours(k).back, BackColor, Width, step, text, false);
        } else if (k == 14) {
            DrawSizedText(0, x, y, 1, 0xFFE0, 0x001F, Width, step, text, false);
        } else {
            DrawSizedText(0, x, y, 0, Note2KindColours(k).text, 0, Width, step, text, true);
        }
        y += step;
    }
}

void Tqo_NoteForm2::Paint() {
    if (WindowView) {
        DrawMenuPicture(Picture, Left, 492, true);
        // The background is one copy at the fixed y 492 and its top 98 pixel rows again at Top. At
        // the highest drag position, 402, the upper piece reaches 500, so the two still overlap
        // without a gap.
        DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, 98}, true);
    }
    // The track starts 44 below Top and is Height - 80 long, so it ends at Height - 36, exactly
    // where the end piece drawn next begins.
    DrawMenuPictureRect(TrackPicture, 779, Top + 44, platform::Rect{0, 0, 10, std::max(0, Height - 80)}, true);
    DrawMenuPictureRect(TrackPicture, 779, Top + Height - 36, platform::Rect{0, 288, 10, 296}, true);
    DrawNoticeLine();
    if (HistoryShown) DrawHistory();
}

void Tqo_NoteForm2::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // With the window view off the form does not claim the mouse here, although its history and
    // notices are still drawn.
    if (WindowView && ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    // Comes after the base class's drawing so that the letter lies on top of it.
    DrawSizedText(0, 779, Top + 11, 0, 0x528A, 0, 16, 16, "c", true);
}

// ---- the top edge --------------------------------------------------------------------------------

int32_t Tqo_NoteForm2::GetCursor() {
    if (MenuHandler() != nullptr) {
        const int32_t my = MenuHandler()->MouseY;
        if ((my >= Top && my < Top + 10) || (my >= Top + Height - 10 && my < Top + Height)) return -7;
    }
    return Cursor;
}

void Tqo_NoteForm2::MouseDown(uint32_t, int32_t, int32_t y) {
    // y is compared with Top, so it must be a screen coordinate. A press elsewhere leaves Resizing
    // as it is, and MouseDrag then does nothing.
    if (y >= Top && y < Top + 10) {
        TopStripPressed = 1;
        Resizing = true;
    }
}

void Tqo_NoteForm2::MouseUp(uint32_t, int32_t, int32_t) {
    if (!Resizing) return;
    if (GameCursor() != nullptr) GameCursor()->SetHolding(false);
    Resizing = false;
    TopStripPressed = 0;
}

void Tqo_NoteForm2::MouseDrag(uint32_t, int32_t, int32_t y) {
    // A position outside 402-492 is ignored, not clamped, so the last accepted height stays while
    // the drag goes on. The bottom edge is fixed at 600, which gives heights from 198 down to 108.
    if (!Resizing || y < 402 || y > 492) return;
    Top = y;
    Height = 600 - y;
    VisibleRows = (Height - 44) / (LineHeight + 1);
    if (DownButton != nullptr) DownButton->Top = Height - 32;
    if (Thumb != nullptr) Thumb->SetMaxPos(Height - 46);
    // Must follow the new VisibleRows and the thumb's new limit, because the thumb is placed from
    // them.
    UpdateThumb();
    // The control bar's two log buttons follow the top edge.
    if (ControlForm() != nullptr) ControlForm()->PlaceLogButtons(y - 657, y - 652);
}

void Tqo_NoteForm2::LoadFromStream(TLayoutReader& in) {
    SetHeight(in.ReadInt32());
    // The stored height has not passed the limits of MouseDrag, so a small one could give a
    // negative row count; 0 makes drawing and hit testing show no rows.
    VisibleRows = std::max(0, (Height - 44) / (LineHeight + 1));
}

// Writes the single 32-bit value that LoadFromStream reads back; the two must change together to
// keep saved layouts readable.
void Tqo_NoteForm2::SaveToStream(ByteString& out) const { WriteInt32(out, Height); }

}  // namespace qc
