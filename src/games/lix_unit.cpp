/*
 * Supplies the building blocks of a menu window: buttons, scroll bars, a hint box, frame
 * animations, and helpers for pictures, durations, bag lookup and text cutting. On a draw pass the
 * text button, picture bar and hint box compare the handler's mouse position with their own
 * rectangle, claim the hover and then paint. Presses leave through callbacks that carry the
 * control's Tag or Index, so the owner decides what they mean. The scroll bar separates changing
 * the position (SetPosition) from moving the thumb and notifying (SyncThumb). An animation does
 * nothing until Play, after which Run has to be called once per drawn frame.
 */
#include "games/lix_unit.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "engine/picture/plain_pic.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/archive_pictures.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct GamesLixUnitInstances {
    TLix_ShowHint* Lix_ShowHint = nullptr;
};

// Returns a reference to the slot itself, not a copy of the pointer, because ShowLines stores the
// new window through it and the constructor binds it.
TLix_ShowHint*& Lix_ShowHint() { return Instance<GamesLixUnitInstances>().Lix_ShowHint; }

namespace {

constexpr uint16_t kLixYellow = 0xFFE0;
constexpr uint16_t kLixWhite = 0xFFFF;

// Text on the back surface with the small (8/16-pixel) or large (12/24-pixel) cells.
void LixDrawText(bool large, int32_t x, int32_t y, int32_t lineHeight, int32_t wrap, int32_t backColour,
                 int32_t colour, int32_t style, const ByteString& text) {
    // Without a surface or a text renderer the call does nothing, so the Paint methods below need
    // no such test of their own before drawing text.
    if (UiSurface() == nullptr || ChineseRenderer() == nullptr || text.empty()) return;
    const int32_t c = std::clamp(colour, 0, 0xFFFF);
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, style, c, backColour, wrap, lineHeight, text, *UiSurface(), true);
    else
        ChineseRenderer()->DrawText(x, y, style, c, backColour, wrap, lineHeight, text, *UiSurface(), true);
}

// The right and bottom edges are outside: left 10 and width 5 cover 10 to 14, so controls that
// touch do not both match. The 64-bit parameters keep left + width from overflowing for 32-bit
// callers.
bool LixPointIn(int64_t px, int64_t py, int64_t left, int64_t top, int64_t width, int64_t height) {
    return px >= left && py >= top && px < left + width && py < top + height;
}

}  // namespace

// ---- buttons --------------------------------------------------------------------------------

void TLix_AddButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    // The base class handles the press first; the callback comes last and goes out on the press,
    // not on the release.
    Tqo_Button::MouseDown(shift, x, y);
    if (OnTagClick) OnTagClick(Tag);
}

void TLix_AddButton::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Button::RightMouseDown(shift, x, y);
    if (OnTagRightClick) OnTagRightClick(Tag);
}

void TLix_TabButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_TabButton::MouseDown(shift, x, y);
    if (OnTagClick) OnTagClick(Tag);
}

// ---- scroll bar -----------------------------------------------------------------------------

TLix_Scroll::TLix_Scroll(Tqo_GrBasic* owner, uint8_t orientation) : Owner(owner) {
    // The controls are created with the owner as parent and are not deleted by the bar. The
    // callbacks below capture this, so the bar must stay at its address while they are set.
    UpButton = new Tqo_Button(owner);
    DownButton = new Tqo_Button(owner);
    Thumb = new Tqo_ScrollButton(owner);
    Thumb->Orientation = orientation;
    UpButton->OnClick = [this] { StepUp(); };
    DownButton->OnClick = [this] { StepDown(); };
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { SyncThumb(); };
}

TLix_Scroll::~TLix_Scroll() {
    // The owner frees the controls; they must not call back into a bar that is gone.
    if (UpButton) UpButton->OnClick = nullptr;
    if (DownButton) DownButton->OnClick = nullptr;
    if (Thumb) {
        Thumb->OnMove = nullptr;
        Thumb->OnRelease = nullptr;
    }
}

// SetPosition neither moves the thumb nor notifies, so SyncThumb must follow it. At position 0
// nothing steps, but SyncThumb still calls OnChange.
void TLix_Scroll::StepUp() {
    if (Position > 0) SetPosition(Position - 1);
    SyncThumb();
}

void TLix_Scroll::StepDown() {
    if (Position < Max) SetPosition(Position + 1);
    SyncThumb();
}

// Positions count whole pages: with PageSize 5, position 2 shows entries 10 to 14. A value outside
// 0 to Max, or equal to the current position, is ignored without a report.
void TLix_Scroll::SetPosition(int32_t p) {
    if (p < 0 || p > Max || p == Position) return;
    FirstVisible = CheckedMul(p, PageSize);
    LastVisible = CheckedSub(CheckedAdd(FirstVisible, PageSize), 1);
    Position = p;
}

// Turns the dragged thumb's place into a position by dividing the travel into Max + 1 equal parts.
// With MinPos 100, MaxPos 200 and Max 4 each part is 20 pixels, so Top 150 gives 50 * 5 / 100 = 2.
// The thumb is not snapped here; that waits for the release, which calls SyncThumb.
void TLix_Scroll::ThumbMoved() {
    const int32_t old = Position;
    const int64_t travel = int64_t{Thumb->MaxPos} - Thumb->MinPos;
    int64_t p = 0;
    // A track without travel leaves p at 0 and avoids a division by zero.
    if (travel > 0) p = (int64_t{Thumb->Top} - Thumb->MinPos) * (int64_t{Max} + 1) / travel;
    // The thumb at its highest place maps to maximum + 1, which would never reach the
    // last position: the drag is clamped to the range.
    p = std::clamp<int64_t>(p, 0, Max);
    SetPosition(static_cast<int32_t>(p));
    // Dragging within one part changes nothing, so OnChange is held back until the position really
    // differs.
    if (Position != old && OnChange) OnChange();
}

// Places the thumb from Position, the reverse of ThumbMoved but divided by Max, so that the last
// position sits exactly on MaxPos. With MinPos 100, MaxPos 200 and Max 4, position 1 gives 125.
// Max 0 is handled apart because it would be the divisor. OnChange goes out even when nothing
// moved, so a handler must tolerate repeats.
void TLix_Scroll::SyncThumb() {
    if (Max == 0) {
        Thumb->Top = Thumb->MinPos;
    } else {
        const int64_t travel = int64_t{Thumb->MaxPos} - Thumb->MinPos;
        Thumb->Top = Narrow<int32_t>(Thumb->MinPos + travel * Position / Max);
    }
    if (OnChange) OnChange();
}

// x and y are relative to the owner, but the sum is stored as a screen position. If the owner
// moves later, the track stays behind until this is called again.
void TLix_Scroll::SetTrack(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (Owner == nullptr) return;
    TrackX = Narrow<int16_t>(int64_t{Owner->Left} + x);
    TrackY = Narrow<int16_t>(int64_t{Owner->Top} + y);
    TrackWidth = Narrow<int16_t>(width);
    TrackHeight = Narrow<int16_t>(height);
}

// Sets the visible range as it is for position 0 and leaves Position alone, so it belongs before
// scrolling starts. A size of 0 gives a last entry of -1, which makes a loop from first to last
// empty.
void TLix_Scroll::SetPageSize(int32_t n) {
    PageSize = n;
    FirstVisible = 0;
    LastVisible = CheckedSub(n, 1);
}

// A negative maximum counts as 0. Shrinking the range pulls the position back to the new end, and
// SyncThumb then moves the thumb and calls OnChange.
void TLix_Scroll::SetMax(int32_t n) {
    Max = std::max(n, 0);
    if (Position > Max) Position = Max;
    SyncThumb();
}

void TLix_Scroll::DrawTrack() {
    if (TrackPicture == -1) return;
    DrawMenuPictureRect(TrackPicture, TrackX, TrackY, platform::Rect{0, 0, TrackWidth, TrackHeight}, true);
    if (!StandardLook) return;
    // The first blit starts at the picture's top, so the lower end needs a second one that
    // finishes flush with the track's bottom. A track under 286 pixels gets just the last 10 rows.
    // A longer one gets the lower 286 rows: at height 400 they start 114 pixels down and cover the
    // rest.
    if (TrackHeight < 286)
        DrawMenuPictureRect(TrackPicture, TrackX, TrackY + TrackHeight - 10, platform::Rect{0, 286, 10, 296}, true);
    else
        DrawMenuPictureRect(TrackPicture, TrackX, TrackY + TrackHeight - 286, platform::Rect{0, 10, 10, 296}, true);
}

void TLix_Scroll::SetStandardLook(int32_t x, int32_t y, int32_t width, int32_t height) {
    TrackPicture = MenuPictureIndex("scr004");
    // The numbers fit together and must change together. With y 10 and height 200 the up button
    // covers 11 to 22 and the down button 198 to 209. The thumb's top runs from 25 to 188, and
    // being 10 pixels high it ends at 197, just above the down button.
    SetTrack(x + 1, y + 16, width, height - 31);
    UpButton->SetBounds(x, y + 1, 12, 12);
    UpButton->Picture = MenuPictureIndex("scr007");
    DownButton->SetBounds(x, y + height - 12, 12, 12);
    DownButton->Picture = MenuPictureIndex("scr008");
    Thumb->SetBounds(x + 1, y - 28, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->SetMinPos(y + 15);
    Thumb->SetMaxPos(y + height - 22);
    StandardLook = 1;
}

void TLix_Scroll2::ThumbMoved() {
    TLix_Scroll::ThumbMoved();
    UpdateRange();
}

void TLix_Scroll2::SyncThumb() {
    TLix_Scroll::SyncThumb();
    UpdateRange();
}

// Replaces the page-wise range of SetPosition with one that scrolls entry by entry: with PageSize
// 10, position 3 shows 3 to 12 instead of 30 to 39. It must therefore run after the base method.
void TLix_Scroll2::UpdateRange() {
    FirstVisible = Position;
    const int64_t last = int64_t{Position} + PageSize - 1;
    const int64_t cap = int64_t{Max} + PageSize - 1;
    LastVisible = Narrow<int32_t>(std::min(last, cap));
}

// ---- text button ----------------------------------------------------------------------------

TLix_StrBtn::TLix_StrBtn(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    Visible = true;
    Enabled = true;
    FontColor = kLixWhite;
    CurrentColor = kLixWhite;
}

// Centres the caption by counting bytes as cells, 12 pixels wide for font kind 1 and 8 otherwise;
// a double-byte character takes two. Width 100 with 6 bytes in small cells gives (100 - 48) / 2 =
// 26. Width must be set beforehand, as the offset is not worked out again when painting. A caption
// wider than the button starts at its left edge.
void TLix_StrBtn::SetText(const ByteString& text, uint8_t fontKind, uint8_t largeStyle) {
    Caption = text;
    FontKind = fontKind;
    LargeStyle = largeStyle;
    const int64_t cell = fontKind == 1 ? 12 : 8;
    const int64_t offset = (int64_t{Width} - static_cast<int64_t>(text.size()) * cell) / 2;
    TextOffset = offset < 0 ? 0 : static_cast<int32_t>(offset);
}

void TLix_StrBtn::Draw(Tqo_MenuHandler& handler) {
    if (!Shown || !Visible) return;
    if (LixPointIn(handler.MouseX, handler.MouseY, Left, Top, Width, Height)) {
        handler.SetHovered(this);
        CurrentColor = kLixYellow;
    } else {
        CurrentColor = FontColor;
    }
    Paint();
}

void TLix_StrBtn::Paint() {
    // Selection wins over the hover state, so a selected button stays yellow when the mouse leaves
    // it.
    const int32_t colour = Selected ? kLixYellow : CurrentColor;
    if (FontKind == 1)
        LixDrawText(true, Left + TextOffset, Top, Height, Width, 0, colour, LargeStyle, Caption);
    else
        LixDrawText(false, Left + TextOffset, Top, Height, Width, 0, colour, 0, Caption);
}

// Selected is set before OnSelect, so the handler sees the new state. It is not cleared here: a
// group in which one button may be selected has to clear the others itself.
void TLix_StrBtn::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (LixPointIn(x, y, Left, Top, Width, Height)) Selected = 1;
    if (OnSelect) OnSelect(Index);
}

// ---- picture bar ----------------------------------------------------------------------------

TLix_ShowBar::TLix_ShowBar(Tqo_GrBasic* parent, int32_t picture) : Tqo_GrBasic(parent) {
    Picture = picture;
    Visible = true;
    Enabled = true;
}

void TLix_ShowBar::Draw(Tqo_MenuHandler& handler) {
    if (!Shown || !Visible) return;
    // The hover must be claimed before Paint, which picks the caption colour by asking the menu
    // handler who is hovered.
    if (LixPointIn(handler.MouseX, handler.MouseY, Left, Top, Width, Height)) handler.SetHovered(this);
    Paint();
}

void TLix_ShowBar::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const bool hovered = MenuHandler() != nullptr && MenuHandler()->Hovered == this;
    LixDrawText(false, Left + 20, Top + 15, Height, Width, 0, hovered ? kLixYellow : kLixWhite, 0, Caption);
}

void TLix_ShowBar::MouseDown(uint32_t, int32_t, int32_t) {
    if (OnSelect) OnSelect(Index);
}

// ---- hint window ----------------------------------------------------------------------------

TLix_ShowHint::TLix_ShowHint() {
    BorderWidth = 0;
    CaptionHeight = 0;
    Left = 242;
    Top = 112;
    Width = 316;
    Height = 288;
    Picture = MenuPictureIndex("add014");
    CloseButton = new Tqo_Button(this);
    CloseButton->SetBounds(290, 12, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->Cursor = 9;
    CloseButton->Visible = true;
    CloseButton->OnClick = [this] { Close(); };
    BindGlobal(Lix_ShowHint());
}

// Hides the window and gives up the modal state but keeps the instance, which the next ShowLines
// fills again.
void TLix_ShowHint::Close() {
    Shown = 0;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
}

// Shows the lines in the one shared window, creating it on first use, and replaces whatever it
// held. lastIndex is an index, not a count: 14 lines with lastIndex 13 give min(13, 9, 13) = 9.
void TLix_ShowHint::ShowLines(const std::vector<ByteString>& lines, int32_t lastIndex) {
    if (Lix_ShowHint() == nullptr) {
        Lix_ShowHint() = new TLix_ShowHint();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Lix_ShowHint());
    }
    TLix_ShowHint& w = *Lix_ShowHint();
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(&w, true);
        MenuHandler()->SetModal(true, &w);
        MenuHandler()->SetFocus(&w);
    } else {
        w.Visible = true;
    }
    // Ten places: a longer list (a long bulletin body) shows its first ten lines.
    const int32_t last = std::min({lastIndex, kLines - 1, static_cast<int32_t>(lines.size()) - 1});
    w.FirstLine = 0;
    // An empty list or a negative lastIndex becomes -1, which leaves both the copy loop below and
    // the loop in Paint without a pass.
    w.LastLine = last < 0 ? -1 : last;
    // The window is reused, so lines of an earlier, longer text are wiped first.
    w.Lines.fill(ByteString());
    for (int32_t i = 0; i <= w.LastLine; ++i) {
        ByteString s = lines[static_cast<std::size_t>(i)];
        if (s.size() > kLineBytes) s.resize(kLineBytes);
        w.Lines[static_cast<std::size_t>(i)] = std::move(s);
    }
    const int32_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : 0;
    const int32_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : 0;
    // Centres the box on the mouse and then pushes it back inside the 800x600 screen. At width 316
    // a mouse at x 700 gives 542, whose right edge of 858 is too far, so left becomes 484.
    int32_t left = std::max(0, mx - w.Width / 2);
    if (left + w.Width > 800) left = 800 - w.Width;
    int32_t top = std::max(0, my - w.Height / 2);
    if (top + w.Height > 600) top = 600 - w.Height;
    w.Left = left;
    w.Top = top;
    w.Shown = 1;
}

void TLix_ShowHint::Draw(Tqo_MenuHandler& handler) {
    if (!Shown || !Visible) return;
    // The background goes down first, so that what the base Draw puts on the form lies above it.
    // The form's own hover claim also precedes the base Draw, so a claim made there comes later.
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TLix_ShowHint::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // A line starts 20 pixels in; one that would run past the box (a bulletin piece of 38
    // bytes is 304 pixels wide in the 8/16-pixel cells, the box 316) starts further left,
    // so that it ends 6 pixels inside the box instead of being cut at its edge.
    constexpr int32_t kCellWidth = 8, kMargin = 6;
    for (int32_t i = FirstLine; i <= LastLine && i < kLines; ++i) {
        const ByteString& line = Lines[static_cast<std::size_t>(i)];
        const int32_t textWidth = static_cast<int32_t>(std::min<std::size_t>(line.size(), kLineBytes)) * kCellWidth;
        // With the box 316 wide, 20 bytes take 160 pixels and start at min(20, 150) = 20, while 38
        // bytes take 304 and start at min(20, 6) = 6.
        const int32_t x = std::max(Left + kMargin, std::min(Left + 20, Left + Width - kMargin - textWidth));
        LixDrawText(false, x, Top + 30 + 25 * i, 20, 360, 0, kLixYellow, 0, line);
    }
}

// ---- frame strip ----------------------------------------------------------------------------

TLix_Ani::TLix_Ani(std::string_view archive, std::string_view entry, int32_t columns, int32_t rows)
    : Picture8(LoadLixPicture(archive, entry)), Columns(std::max(columns, 1)), Rows(std::max(rows, 1)) {
    // A picture that fails to load leaves Picture8 null, and DrawFrame then skips it. Columns and
    // Rows are raised to at least 1 above, so these divisions cannot be by zero.
    if (Picture8) {
        FrameWidth = Picture8->Width() / Columns;
        FrameHeight = Picture8->Height() / Rows;
    }
    SrcRight = FrameWidth;
    SrcBottom = FrameHeight;
    // Mode 1, like mode 0 in the other constructor, has no case in Advance, so the strip repeats
    // until something else stops it.
    EndMode = 1;
    SourceKind = 1;
}

TLix_Ani::TLix_Ani(int32_t menuPicture, int32_t frameWidth, int32_t frameHeight, int32_t columns, int32_t rows)
    : MenuPicture(menuPicture),
      Columns(std::max(columns, 1)),
      Rows(std::max(rows, 1)),
      FrameWidth(frameWidth),
      FrameHeight(frameHeight) {
    SrcRight = frameWidth;
    SrcBottom = frameHeight;
    EndMode = 0;
    SourceKind = 2;
}

TLix_Ani::~TLix_Ani() { Running = 0; }

void TLix_Ani::Play(int32_t x, int32_t y, int32_t interval, int32_t duration) {
    Running = 1;
    X = x;
    Y = y;
    Interval = interval;
    Duration = duration;
    StartTime = UiTick();
    // A last frame time of 0 normally makes the first Advance see the interval as long past, so
    // the first frame is chosen at once.
    LastFrameTime = 0;
    FrameCounter = 0;
}

// Advance may end the animation, yet DrawFrame still follows, so the frame on which it stops is
// drawn once more.
void TLix_Ani::Run() {
    if (!Running) return;
    Advance();
    DrawFrame();
}

void TLix_Ani::Advance() {
    if (!Running) return;
    const uint32_t now = UiTick();
    // The unsigned difference stays right when the tick counter wraps: now 5 and last 0xFFFFFFFB
    // give 10.
    if (int64_t{now - LastFrameTime} > Interval) {
        LastFrameTime = now;
        const int32_t frames = CheckedMul(Columns, Rows);
        // FrameCounter already names the next frame, so it may equal the frame count here and is
        // wrapped before use. With 4 columns and 2 rows, 8 becomes 0, and 5 selects row 1, column
        // 1.
        if (FrameCounter >= frames) FrameCounter %= frames;
        const int32_t row = FrameCounter / Columns;
        const int32_t column = FrameCounter % Columns;
        SrcLeft = CheckedMul(column, FrameWidth);
        SrcTop = CheckedMul(row, FrameHeight);
        SrcRight = CheckedMul(column + 1, FrameWidth);
        SrcBottom = CheckedMul(row + 1, FrameHeight);
        ++FrameCounter;
    }
    switch (EndMode) {
        case 2:
            if (FrameCounter == Columns - 1) {
                Running = 0;
                if (OnEnd) OnEnd();
            }
            break;
        case 3:
            // Duration 0 means no time limit; otherwise the time counts from Play, whatever frame
            // is showing.
            if (Duration != 0 && int64_t{now - StartTime} > Duration) {
                Running = 0;
                if (OnEnd) OnEnd();
            }
            break;
        case 4:
            // The strip moves 3 pixels left on each call, not on each frame interval, so its speed
            // depends on how often Run is called.
            X = CheckedSub(X, 3);
            if (X < StopX) Running = 0;
            if (OnEnd) OnEnd();
            break;
        default: break;
    }
}

void TLix_Ani::DrawFrame() {
    const platform::Rect src{SrcLeft, SrcTop, SrcRight, SrcBottom};
    if (SourceKind == 1) {
        if (Picture8 && WorkPic() != nullptr) WorkPic()->BlitRect(X, Y, *Picture8, src, 1);
    } else if (SourceKind == 2) {
        DrawMenuPictureRect(MenuPicture, X, Y, src, true);
    }
}

// ---- routines -------------------------------------------------------------------------------

std::unique_ptr<Tqo_Mem8bit> LoadLixPicture(std::string_view archive, std::string_view entry) {
    // A failed load comes back as a null pointer, which callers must test. On success colour 0
    // becomes the key, so it is left out when the picture is drawn with its key.
    auto pic = LoadArchivePicture(archive, entry);
    if (pic) {
        pic->SetKeyMask(1);
        pic->SetColorKey(0);
    }
    return pic;
}

// Joins the non-zero parts, with days left unbounded and the smaller units reduced to their
// remainders. 90061 seconds give 1天1小时1分1秒 and 3600 give just 1小时. Zero or a negative time gives
// 无.
ByteString FormatDuration(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const int64_t parts[4] = {seconds / 86400, (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60};
    const char* const units[4] = {"天", "小时", "分", "秒"};
    ByteString out;
    for (int i = 0; i < 4; ++i)
        if (parts[i] != 0) out += std::to_string(parts[i]) + units[i];
    return out.empty() ? ByteString("无") : out;
}

// Returns the index of the first matching place. The result -1 means either that the item is not
// there or that there is no own role yet, so test it before using it as an index.
int32_t FindBag3Item(uint16_t itemId) {
    if (OwnRole() == nullptr) return -1;
    const TRoleBag& bag = OwnRole()->Bag(3);
    for (int32_t i = 0; i < TRoleBag::kPlaces; ++i)
        if (bag.Places[static_cast<std::size_t>(i)].Id() == itemId) return i;
    return -1;
}

// Cuts text into pieces of at most maxBytes without splitting a double-byte character. Three such
// characters with a limit of 5 give pieces of 4 and 2 bytes. Empty text gives no pieces.
std::vector<ByteString> CutGbkPieces(const ByteString& text, std::size_t maxBytes) {
    std::vector<ByteString> pieces;
    // With a limit of 1 a double-byte character would not fit into an empty piece, start would
    // stop advancing and the outer loop would not end.
    if (maxBytes < 2) maxBytes = 2;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t i = start;
        while (i < text.size()) {
            const uint8_t b = static_cast<uint8_t>(text[i]);
            // A lead byte that is the very last byte has no partner and counts as one byte, which
            // keeps the step inside the text.
            const std::size_t step = (b >= 0x81 && b <= 0xFE && i + 1 < text.size()) ? 2 : 1;
            if (i + step - start > maxBytes) break;
            i += step;
        }
        pieces.push_back(text.substr(start, i - start));
        start = i;
    }
    return pieces;
}

}  // namespace qc
