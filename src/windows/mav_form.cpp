/*
 * Lays out, draws and hit-tests the lines of one shared list window and hands each pick to the
 * procedures installed on it. SetBounds resets everything, so title, colours, lines and procedures
 * are set after it and before ShowListPopup, which centres the lines and makes the window modal.
 * From then on Draw and LineAt work from the same row-to-line mapping and the same offsets, so
 * what is highlighted is also what a click selects. A click passes through Choose, which normally
 * closes the window first and then runs the purpose's procedure.
 */
#include "windows/mav_form.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "core/client_context.h"
#include "core/stage_text.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/widget_world.h"
#include "windows/list_confession.h"
#include "windows/list_exchange.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_controlform.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsMavFormInstances {
    TMav_Form* Mav_Form = nullptr;
};

// Returned by reference so that the slot itself can be assigned; it is null until a window is
// stored there, separately for each context.
TMav_Form*& Mav_Form() { return Instance<WindowsMavFormInstances>().Mav_Form; }

namespace {

constexpr uint16_t kHoverText = 2016;
constexpr uint16_t kHoverBack = 0xF800;
constexpr uint16_t kWhite565 = 0xFFFF;
constexpr uint16_t kZoneNoteBack = 0xAAA0;
constexpr int32_t kTextLineHeight = 18;
constexpr int32_t kTextWrap = 450;
constexpr uint32_t kTipDelayMs = 400;
const auto kTabCaptions = TextPointers(ItemClassNames);

// Width counts bytes, not characters: 8 pixels a byte, so a double-byte character takes 16 and a
// line of four such characters takes 64.
int32_t ByteWidth(const ByteString& s) { return Narrow<int32_t>(CheckedMul<int64_t>(8, Narrow<int64_t>(s.size()))); }

}  // namespace

TMav_Form::TMav_Form() {
    Picture = MenuPictureIndex("cwugon2");
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Tqo_GrBasic::SetBounds(100, 8, 16, 16);
    CloseButton->OnClick = [this] { ClosePopup(); };
    OkButton = new Tqo_Button(this);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->Tqo_GrBasic::SetBounds(50, 170, 48, 20);
    CancelButton = new Tqo_Button(this);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->Tqo_GrBasic::SetBounds(140, 170, 48, 20);
    ScrollBar = new TMav_ScrollBar(this);

    // Without a menu handler the note pop-up still exists but is left unregistered, and only an
    // error is logged.
    NotePopup = new TValentNotePop();
    if (MenuHandler() != nullptr)
        MenuHandler()->AddForm(NotePopup);
    else
        LogError("list pop-up created before the menu handler");
}

TMav_Form::~TMav_Form() {
    // Deregistered before it is deleted, so the handler is not left holding a pointer to a freed
    // form.
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(NotePopup);
    delete NotePopup;
}

// ---- setting up ----------------------------------------------------------------------

void TMav_Form::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    // A second purpose asking while a list is open gets a fresh list: the open one closes
    // (calling nothing), so the first purpose's procedures never run with the new lines.
    if (Shown) ClosePopup();
    // The size must be stored before the reset, because ResetPopup places the close button and the
    // scroll bar from Width and Height.
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    ResetPopup();
}

// Returns the window to its defaults between purposes, but not completely: BackPicture, HeaderX,
// Header2X, the header colours, PurposeValue2, PurposeValue3, StoredPayload and the fixed per-line
// arrays keep their values. A purpose that uses one of these sets it itself.
void TMav_Form::ResetPopup() {
    TitleY = 30;
    HeaderY = 65;
    LineX = 0;
    LineColor = 31;
    TitleColor = 31;
    Header2Y = 65;
    ListTop = 0;
    HoverLine = -1;
    ChosenLine = -1;
    LargeTitle = false;
    HoverHighlight = true;
    CloseOnChoose = true;
    CloseOnRightChoose = true;
    Title.clear();
    Header.clear();
    Header2.clear();
    OnChoose = nullptr;
    OnRightChoose = nullptr;
    OnHover = nullptr;
    PurposeValue = 0;
    DisableLines = false;
    DisabledLine.fill(false);
    ListStyle = 0;
    ItemTips = false;
    TipPending = false;
    // Both are tied to the right edge: in a window 295 wide and 326 high they start at x 272, and
    // the bar runs 239 pixels down from y 70.
    CloseButton->Tqo_GrBasic::SetBounds(CheckedSub(Width, 23), 8, 16, 16);
    ScrollBar->SetBounds(CheckedSub(Width, 23), 70, 15, CheckedSub(Height, 87));
    ScrollBar->SetUpButtonPicture("cwugon22");
    ScrollBar->SetDownButtonPicture("cwugon23");
    ScrollBar->SetThumbPicture("cwugon24");
    ScrollBar->ResetPosition();
    ClearLists();
}

void TMav_Form::AddListLine(const ByteString& text) { AddListLineWithObject(text, 0); }

void TMav_Form::AddListLineWithObject(const ByteString& text, int32_t object) {
    Lines.push_back(text);
    LineObjects.push_back(object);
    // The byte length is only a placeholder; the next layout replaces the whole vector with pixel
    // offsets.
    LineOffsets.push_back(Narrow<int32_t>(text.size()));
}

// Lines, LineObjects and LineOffsets run in step by index, so they are emptied together.
// LineWords, LineItems and the other fixed arrays are not touched and hold old entries until they
// are overwritten.
void TMav_Form::ClearLists() {
    Lines.clear();
    LineObjects.clear();
    LineOffsets.clear();
    ValueList1.clear();
    ValueList2.clear();
    ValueList3.clear();
    TextList.clear();
}

// ---- showing and closing ------------------------------------------------------------

ListPopupLayout TMav_Form::ComputeLayout(uint8_t mode) const {
    ListPopupLayout out;
    out.LineOffsets.reserve(Lines.size());
    // Centres each line on its own: 20 bytes in a 295-pixel window give (295 - 160) / 2 = 67.
    for (const ByteString& line : Lines)
        out.LineOffsets.push_back(Narrow<int32_t>(CheckedSub<int64_t>(Width, ByteWidth(line)) / 2));
    const int64_t cell = LargeTitle ? 12 : 8;
    // A title wider than the window starts at its left edge (the porter's and the spar
    // choice's 18-byte titles in their 133-pixel windows).
    const int64_t titleX = CheckedSub<int64_t>(Width, CheckedMul<int64_t>(cell, Narrow<int64_t>(Title.size()))) / 2;
    // Clamped at both ends: 18 bytes in 133 pixels give -5, which becomes 0, and in a very wide
    // window a short title goes no further right than 255.
    out.TitleX = Narrow<uint8_t>(std::clamp<int64_t>(titleX, 0, 255));
    if (mode == 1) {
        out.ListTop = 80;
        // A plain list spreads its lines over the height less 110: 12 lines in 326 pixels get 18
        // each. One line in a height of 400 would get 290, which does not fit the 8-bit field and
        // raises. An empty list gets 0 instead of a division by zero.
        out.LineSpacing =
            Lines.empty() ? 0 : Narrow<uint8_t>(CheckedSub<int64_t>(Height, 110) / Narrow<int64_t>(Lines.size()));
    } else {
        // The list starts 90 below whatever ListTop holds, so at 90 after a reset; an offset set
        // before the show shifts it further.
        out.ListTop = Narrow<int16_t>(int32_t{ListTop} + 90);
        out.LineSpacing = 20;
    }
    return out;
}

void TMav_Form::ApplyLayout(ListPopupLayout layout) {
    LineOffsets = std::move(layout.LineOffsets);
    ListTop = layout.ListTop;
    TitleX = layout.TitleX;
    // The branch reads ListMode, not the layout, so ListMode must already be that of the show. In
    // mode 2 the setter also works out how many rows fit on a page.
    if (ListMode == 2)
        SetLineSpacing(layout.LineSpacing);
    else
        LineSpacing = layout.LineSpacing;
}

// Recomputes offsets, title position and spacing for the current mode, as is needed when lines
// change after the show.
void TMav_Form::LayoutLines() { ApplyLayout(ComputeLayout(ListMode)); }

void TMav_Form::ShowListPopup(uint8_t mode) {
    if (Shown) return;
    // The layout is checked before the pop-up counts as shown: a title wider than the
    // window or a spacing past 255 raises here and leaves the pop-up closed and usable.
    ListPopupLayout layout;
    if (mode == 1 || mode == 2) layout = ComputeLayout(mode);
    // Modes other than 1 and 2 only make the window visible: no layout, no focus and no modality.
    SetVisible(true);
    Shown = true;
    ListMode = mode;
    // Cleared on each show, so a purpose that wants style 1 or 2 sets it after this call.
    ListStyle = 0;
    if (mode == 1 || mode == 2) {
        // With BackPicture empty, the ground last used stays in place, at first the constructor's.
        if (!BackPicture.empty()) Picture = MenuPictureIndex(BackPicture.c_str());
        ApplyLayout(std::move(layout));
        if (mode == 2) ScrollBar->SetRowCount(Narrow<int32_t>(Lines.size()));
        if (MenuHandler() != nullptr) {
            MenuHandler()->SetFocus(this);
            MenuHandler()->SetModal(true, this);
        }
        if (mode == 1) ScrollBar->SetPartsVisible(false);
    }
    // Hidden on each show; a purpose that needs either button makes it visible afterwards.
    OkButton->SetVisible(false);
    CancelButton->SetVisible(false);
}

void TMav_Form::SetLineSpacing(uint8_t pixels) {
    LineSpacing = pixels;
    if (ListMode != 2) return;
    // Zero is refused only for a scrolled list, where it would be the divisor below; a plain list
    // may have it, as an empty one does.
    if (pixels == 0) throw DivByZeroError();
    // The free track between the two buttons, less 2 pixels at each end. With the up button at 70
    // and 16 high and the down button at 290, the gap is 200, or 10 rows at a spacing of 20.
    const int64_t gap = int64_t{ScrollBar->DownButton->Top} - 2 - ScrollBar->UpButton->Top -
                        ScrollBar->UpButton->Height - 2;
    ScrollBar->RowsPerPage = Narrow<int32_t>(gap / pixels);
}

void TMav_Form::SetListTop(int16_t y) {
    // Works only for a plain list and only after the show, since the show sets ListMode and puts
    // ListTop at 80.
    if (ListMode == 1) ListTop = y;
}

// Lines, per-line values and procedures are left as they are, so a choose procedure that runs
// after the close can still read the line it was given.
void TMav_Form::ClosePopup() {
    DisableLines = false;
    DisabledLine.fill(false);
    Shown = false;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    ItemTips = false;
    SetVisible(false);
}

// ---- scroll bar parts ----------------------------------------------------------------

namespace {

// Zero means "keep the current value", so these placing methods cannot move a part to coordinate
// 0. Passing 0, 90, 0, 0 changes the top alone.
uint16_t KeepOr(uint16_t value, int32_t current) { return value != 0 ? value : Narrow<uint16_t>(current); }

}  // namespace

void TMav_Form::PlaceScrollUpButton(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
    const Tqo_Button& b = *ScrollBar->UpButton;
    ScrollBar->SetUpButtonBounds(KeepOr(left, b.Left), KeepOr(top, b.Top), KeepOr(width, b.Width),
                                 KeepOr(height, b.Height));
}

void TMav_Form::PlaceScrollDownButton(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
    const Tqo_Button& b = *ScrollBar->DownButton;
    ScrollBar->SetDownButtonBounds(KeepOr(left, b.Left), KeepOr(top, b.Top), KeepOr(width, b.Width),
                                   KeepOr(height, b.Height));
}

void TMav_Form::PlaceScrollThumb(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
    const Tqo_GrBasic& t = *ScrollBar->Thumb;
    ScrollBar->SetThumbBounds(KeepOr(left, t.Left), KeepOr(top, t.Top), KeepOr(width, t.Width),
                              KeepOr(height, t.Height));
}

void TMav_Form::ShiftScrollBar(int16_t dx, int16_t dy) {
    Tqo_Button& up = *ScrollBar->UpButton;
    Tqo_Button& down = *ScrollBar->DownButton;
    // A shift that would bring the up button to the left edge or past it is dropped whole,
    // vertical part included.
    if (int64_t{up.Left} + dx <= 0) return;
    // Computed before any button moves, so that a value outside 16 bits raises while the bar is
    // still unchanged.
    const int16_t newTop = Narrow<int16_t>(int32_t{ListTop} + dy);
    ScrollBar->SetUpButtonBounds(Narrow<uint16_t>(int64_t{up.Left} + dx), Narrow<uint16_t>(int64_t{up.Top} + dy),
                                 Narrow<uint16_t>(up.Width), Narrow<uint16_t>(up.Height));
    // Only dx applies to the down button. With dy 20 the up button and the list start move down 20
    // while the lower end stays, which shortens the track.
    ScrollBar->SetDownButtonBounds(Narrow<uint16_t>(int64_t{down.Left} + dx), Narrow<uint16_t>(down.Top),
                                   Narrow<uint16_t>(down.Width), Narrow<uint16_t>(down.Height));
    ListTop = newTop;
}

// ---- geometry, drawing and input -----------------------------------------------------

int32_t TMav_Form::LineXOf(std::size_t index) const {
    // Zero stands for "centre each line", so a fixed column at x 0 cannot be asked for.
    if (LineX != 0) return LineX;
    return index < LineOffsets.size() ? LineOffsets[index] : 0;
}

int32_t TMav_Form::RowsInView() const {
    if (ListMode == 2) return ScrollBar->ShownRows;
    return Narrow<int32_t>(Lines.size());
}

int32_t TMav_Form::LineOfRow(int32_t row) const {
    const int64_t index = ListMode == 2 ? int64_t{row} + ScrollBar->FirstRow : row;
    if (row < 0 || index < 0 || index >= static_cast<int64_t>(Lines.size())) return -1;
    return static_cast<int32_t>(index);
}

int32_t TMav_Form::LineAt(int32_t x, int32_t y) const {
    const int32_t rows = RowsInView();
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t line = LineOfRow(row);
        if (line < 0) break;
        const int64_t lx = int64_t{Left} + LineXOf(static_cast<std::size_t>(line));
        const int64_t ly = int64_t{Top} + ListTop + int64_t{row} * LineSpacing;
        const int64_t w = 8 * static_cast<int64_t>(Lines[static_cast<std::size_t>(line)].size());
        // The hit area is 16 high whatever the spacing, and as wide as the text. With Top 100,
        // ListTop 90 and spacing 20, row 2 answers from y 230 to 245, and the 4 pixels below it
        // hit nothing. Draw repeats this rectangle for the highlight, so the two must change
        // together.
        if (x >= lx && x < lx + w && y >= ly && y < ly + 16) return line;
    }
    return -1;
}

void TMav_Form::DrawText(int32_t x, int32_t y, const ByteString& text, uint16_t colour, uint16_t back,
                         bool large) const {
    DrawSizedText(large ? 2 : 0, x, y, 0, colour, back, kTextWrap, kTextLineHeight, text, true);
}

void TMav_Form::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (!Title.empty())
        DrawText(CheckedAdd<int32_t>(Left, TitleX), CheckedAdd<int32_t>(Top, TitleY), Title, TitleColor, 0,
                 LargeTitle);
    if (!Header.empty())
        DrawText(CheckedAdd<int32_t>(Left, HeaderX), CheckedAdd<int32_t>(Top, HeaderY), Header, HeaderColor, 0, false);
    if (!Header2.empty())
        DrawText(CheckedAdd<int32_t>(Left, Header2X), CheckedAdd<int32_t>(Top, Header2Y), Header2, Header2Color, 0,
                 false);
}

void TMav_Form::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    int32_t frameHover = -1;
    bool zoneNote = false;
    const int32_t rows = RowsInView();
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t line = LineOfRow(row);
        // Checked afresh for each row, because a hover procedure called for an earlier row may
        // have shortened the list.
        if (line < 0) break;
        const std::size_t li = static_cast<std::size_t>(line);
        const int32_t x = Narrow<int32_t>(int64_t{Left} + LineXOf(li));
        const int32_t y = Narrow<int32_t>(int64_t{Top} + ListTop + int64_t{row} * LineSpacing);
        const int64_t w = 8 * static_cast<int64_t>(Lines[li].size());
        const bool over = handler.MouseX >= x && handler.MouseX < x + w && handler.MouseY >= y && handler.MouseY < y + 16;
        // With HoverHighlight off, OnHover is not called either.
        if (HoverHighlight && over) {
            DrawText(x, y, Lines[li], kHoverText, kHoverBack, false);
            if (OnHover) {
                const LineProc hover = OnHover;  // the procedure may reset the pop-up
                hover(line);
                // Set after the call, so during it HoverLine still holds the previous line and the
                // procedure can tell whether the mouse has moved to another. The index is 0-based
                // here, unlike the number given to OnChoose.
                HoverLine = Narrow<int16_t>(line);
            }
            // Only scrolled lists with centred lines count as hovered for item tips; in other
            // lists the tip code below sees -1.
            if (ListMode == 2 && LineX == 0) frameHover = line;
        } else if (ListMode == 1 && LineX != 0 && HoverHighlight && ListStyle == 1) {
            // The indices are 0-based: the third and fourth lines form one zone, the sixth to
            // eighth the other.
            if (line == 2 || line == 3)
                DrawText(x, y, Lines[li], kWhite565, kHoverBack, false);
            else if (line >= 5 && line <= 7)
                DrawText(x, y, Lines[li], kWhite565, 31, false);
            else
                DrawText(x, y, Lines[li], LineColor, 0, false);
            zoneNote = true;
        } else {
            DrawText(x, y, Lines[li], LineColor, 0, false);
        }
        if (!Visible) return;  // a hover procedure closed the pop-up
    }
    if (zoneNote)
        DrawText(Left, Narrow<int32_t>(int64_t{Top} + ListTop + 11 * int64_t{LineSpacing} + 5),
                 "※(红,蓝)两区效用互斥,同区域只能择一", kWhite565, kZoneNoteBack, false);
    if (ListStyle == 2) {
        for (int32_t k = 1; k <= 4; ++k) {
            const bool selected = SelectedTab == k;
            // The tabs sit at fixed screen positions, x 418, 478, 538 and 598, and do not follow
            // Left and Top. MouseDown tests the same places, written as 358 + 60 * k.
            DrawText(418 + 60 * (k - 1), 147, kTabCaptions[k - 1], selected ? kWhite565 : 31,
                     selected ? kHoverBack : kHoverText, false);
        }
    }
    if (ItemTips) {
        // Leaving the lines cancels a waiting tip and takes down one already showing.
        if (frameHover == -1) {
            TipLine = -1;
            TipPending = false;
            handler.SetPopup(nullptr);
        }
        if (TipPending && TickPassed(UiTick(), TipSince, kTipDelayMs)) {
            // Cleared before showing, so each arming of the tip shows it once, when 400 ms have
            // passed since TipSince.
            TipPending = false;
            if (TipLine != -1) {
                const ItemRef& item = TipItems.at(CheckIndex(TipLine, TipItems.size()));
                ShowItemInfo(item.ItemId, item.Value, item.SlotFlags, handler.MouseX, handler.MouseY, -1);
            }
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_Form::Choose(int32_t lineNumber, bool right) {
    // Recorded even when no procedure is installed; in that case the window also stays open.
    ChosenLine = lineNumber;
    // A copy: the procedure may reset or refill the pop-up, which clears the stored one.
    const LineProc proc = right ? OnRightChoose : OnChoose;
    if (!proc) return;
    // The close comes before the call because the procedure may open the next list: ShowListPopup
    // ignores a window still shown, and a later close would shut the new list.
    if (right ? CloseOnRightChoose : CloseOnChoose) ClosePopup();
    proc(lineNumber);
}

void TMav_Form::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    ChosenLine = -1;
    if (ListStyle == 2) {
        for (int32_t k = 1; k <= 4; ++k) {
            const int32_t tx = 358 + 60 * k;
            const int32_t tw = 8 * static_cast<int32_t>(ByteString(kTabCaptions[k - 1]).size());
            if (x >= tx && x < tx + tw && y >= 147 && y < 163) {
                SelectedTab = static_cast<uint8_t>(k);
                FillExchangeTab(k);
                break;
            }
        }
    }
    const int32_t line = LineAt(x, y);
    if (line < 0) return;
    const int32_t number = line + 1;
    // Disabling covers left clicks on the first ten lines of a plain list. Right clicks and
    // ChooseLine do not consult it, and a refused click leaves ChosenLine at -1.
    if (ListMode == 1 && DisableLines && number >= 1 && number <= kDisabledLines &&
        DisabledLine[static_cast<std::size_t>(number - 1)])
        return;
    Choose(number, false);
}

void TMav_Form::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    ChosenLine = -1;
    const int32_t line = LineAt(x, y);
    if (line < 0) return;
    Choose(line + 1, true);
}

// ---- ready-made procedures -----------------------------------------------------------

void TMav_Form::TalkToLinePlayer(int32_t lineNumber) {
    if (lineNumber < 1 || static_cast<std::size_t>(lineNumber) > Lines.size()) return;
    // The entire line must be the player's name; a name the world does not know changes nothing.
    const std::optional<int32_t> id =
        Context().World().PlayerIdOfName(Lines[static_cast<std::size_t>(lineNumber - 1)]);
    if (!id) return;
    if (ControlForm() != nullptr) ControlForm()->SetTalkTarget(*id);
}

// The shortened name is written back into Lines, because TalkToLinePlayer looks the name up there;
// the rest of that line's text is gone afterwards.
void TMav_Form::TalkToColumnPlayer(int32_t lineNumber) {
    if (lineNumber < 1 || static_cast<std::size_t>(lineNumber) > Lines.size()) return;
    ByteString& line = Lines[static_cast<std::size_t>(lineNumber - 1)];
    // The name column is 16 bytes; a double-byte character across its end is left out.
    line = StripBlanks(CutGbk(line, 16));
    TalkToLinePlayer(lineNumber);
}

}  // namespace qc
