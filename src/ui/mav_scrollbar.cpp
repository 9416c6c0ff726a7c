/*
 * Turns clicks, held presses and thumb drags into the index of the first row a list owner should
 * show, and turns that index back into a thumb position. Geometry comes first: the two arrow
 * buttons are placed, and Layout derives the track, the thumb's limits and the page size from
 * them. Scrolling changes FirstRow and then places the thumb, while dragging works the other way
 * round. Presses on the track start a repeat that the per-frame drawing continues until the mouse
 * is released. The tab button at the end picks its picture frame by state and hit-tests by pixel.
 */
#include "ui/mav_scrollbar.h"

#include "base/errors.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

// Gives -1 for a null or empty name without a lookup; the drawing code skips background and track
// pictures with such an index.
int32_t PictureOrNone(const char* name) {
    if (name == nullptr || *name == '\0') return -1;
    return MenuPictureIndex(name);
}

}  // namespace

// ---- TMav_ScrollBar ----------------------------------------------------------------------------

TMav_ScrollBar::TMav_ScrollBar(Tqo_GrBasic* parent) : Tqo_GrBasic(nullptr) {
    // The parts are the window's children and come before the bar in its child list.
    UpButton = new Tqo_Button(parent);
    UpButton->SetBounds(230, 60, 15, 15);
    UpButton->Picture = MenuPictureIndex("cwugon22");
    // The callbacks capture the bar itself, so it has to live as long as its parts can report
    // events.
    UpButton->OnClick = [this] { ScrollUp(); };

    DownButton = new Tqo_Button(parent);
    DownButton->SetBounds(230, Height - 32, 15, 15);
    DownButton->Picture = MenuPictureIndex("cwugon23");
    DownButton->OnClick = [this] { ScrollDown(); };

    Thumb = new Tqo_ScrollButton(parent);
    Thumb->Orientation = 1;
    Thumb->SetBounds(231, 78, 13, 13);
    Thumb->Picture = MenuPictureIndex("cwugon24");
    Thumb->SetMinPos(78);
    Thumb->SetMaxPos(Height - 50);
    // Dragging changes FirstRow alone; on release the thumb snaps to the exact place of the row it
    // chose.
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
    Thumb->SetVisible(true);

    BackgroundPicture = MenuPictureIndex("cwugon21");
    TrackPicture = MenuPictureIndex("vscrBG");
    if (parent != nullptr) parent->AddChild(this);
}

int32_t TMav_ScrollBar::UpBottom() const { return CheckedAdd(UpButton->Top, UpButton->Height); }

// The down button is aligned by its bottom edge to Top + Height. Both buttons must be in place
// before Layout, which measures between them. The qualified calls run the base setters directly,
// past any override in the button class.
void TMav_ScrollBar::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    Tqo_GrBasic::SetBounds(left, top, width, height);
    UpButton->Tqo_GrBasic::SetLeft(Left);
    UpButton->Tqo_GrBasic::SetTop(Top);
    DownButton->Tqo_GrBasic::SetLeft(Left);
    DownButton->Tqo_GrBasic::SetTop(CheckedSub(CheckedAdd(Top, Height), DownButton->Height));
    Layout();
}

void TMav_ScrollBar::SetUpButtonBounds(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
    UpButton->Tqo_GrBasic::SetLeft(left);
    UpButton->Tqo_GrBasic::SetTop(top);
    UpButton->Tqo_GrBasic::SetWidth(width);
    UpButton->Tqo_GrBasic::SetHeight(height);
    Layout();
}

void TMav_ScrollBar::SetDownButtonBounds(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
    DownButton->Tqo_GrBasic::SetLeft(left);
    DownButton->Tqo_GrBasic::SetTop(top);
    DownButton->Tqo_GrBasic::SetWidth(width);
    DownButton->Tqo_GrBasic::SetHeight(height);
    Layout();
}

// Layout is not run here. A later Layout replaces Left and Top but keeps the size, and only then
// does a new height count in MaxPos.
void TMav_ScrollBar::SetThumbBounds(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
    Thumb->SetLeft(left);
    Thumb->SetTop(top);
    Thumb->SetWidth(width);
    Thumb->SetHeight(height);
}

void TMav_ScrollBar::SetUpButtonPicture(const char* name) { UpButton->Picture = PictureOrNone(name); }
void TMav_ScrollBar::SetDownButtonPicture(const char* name) { DownButton->Picture = PictureOrNone(name); }
void TMav_ScrollBar::SetThumbPicture(const char* name) { Thumb->Picture = PictureOrNone(name); }
void TMav_ScrollBar::SetBackgroundPicture(const char* name) { BackgroundPicture = PictureOrNone(name); }
void TMav_ScrollBar::SetTrackPicture(const char* name) { TrackPicture = PictureOrNone(name); }

// Example: up button at 60 with height 15, down button at 279, thumb height 13. The track starts
// at 77 and is 200 long, the thumb travels from 78 to 264, and a RowPitch of 20 gives 10 rows per
// page.
void TMav_ScrollBar::Layout() {
    const int32_t upBottom = UpBottom();
    Thumb->Left = UpButton->Left;
    Thumb->Top = CheckedAdd(upBottom, 3);
    Thumb->MinPos = Thumb->Top;
    // Kept in 16 bits as the field is: a down button above the up button wraps around.
    TrackLength = static_cast<uint16_t>(int64_t{DownButton->Top} - UpButton->Top - UpButton->Height - 4);
    Thumb->MaxPos = Narrow<int32_t>(int64_t{upBottom} + TrackLength + 2 - Thumb->Height);
    // The background is drawn as two pieces that together fill the track. With a height of 200, a
    // track of 100 takes picture rows 0-79 and 180-199, leaving out the middle; a track of 250
    // takes 0-179 and then 130-199, repeating some rows.
    if (TrackLength > 20 && TrackLength < BackgroundHeight) {
        BackgroundSplit1 = static_cast<uint16_t>(TrackLength - 20);
        BackgroundSplit2 = static_cast<uint16_t>(BackgroundHeight - 20);
    } else {
        BackgroundSplit1 = static_cast<uint16_t>(BackgroundHeight - 20);
        BackgroundSplit2 = static_cast<uint16_t>(2 * BackgroundHeight - 20 - TrackLength);
    }
    TrackY = CheckedAdd(upBottom, 2);
    TrackX = UpButton->Left;
    const int64_t between = int64_t{DownButton->Top} - UpButton->Top - 2 - UpButton->Height - 2;
    if (RowPitch == 0) throw DivByZeroError();
    RowsPerPage = Narrow<int32_t>(between / RowPitch);
    // The row count is cleared with each new layout, so the owner has to set it again after
    // changing bounds.
    SetRowCount(0);
}

// ShownRows becomes the smaller of n and the page size while FirstRow is not negative. Longer
// lists get a shorter repeat interval. FirstRow and the thumb are not touched.
void TMav_ScrollBar::SetRowCount(int32_t n) {
    RowCount = n;
    ShownRows = (n <= RowsPerPage && int64_t{n} < int64_t{FirstRow} + RowsPerPage) ? n : RowsPerPage;
    if (n >= 0 && n <= 10)
        RepeatInterval = 200;
    else if (n >= 11 && n <= 20)
        RepeatInterval = 150;
    else if (n >= 21 && n <= 30)
        RepeatInterval = 100;
    else
        RepeatInterval = 60;
}

void TMav_ScrollBar::ResetPosition() {
    FirstRow = 0;
    Thumb->Top = CheckedAdd(UpBottom(), 3);
}

void TMav_ScrollBar::ScrollUp() {
    if (FirstRow >= 1) {
        --FirstRow;
        PlaceThumb();
    }
}

// The last first row is RowCount - RowsPerPage: 30 rows at 10 per page stop at 20.
void TMav_ScrollBar::ScrollDown() {
    if (int64_t{FirstRow} < int64_t{RowCount} - RowsPerPage) {
        ++FirstRow;
        PlaceThumb();
    }
}

// Maps thumb travel to rows, rounding down. With 30 rows, 10 per page and travel 78 to 264, a
// thumb at 170 gives 20 * 92 / 186 = row 9.
void TMav_ScrollBar::ThumbMoved() {
    if (RowsPerPage >= RowCount) return;
    const int64_t range = int64_t{Thumb->MaxPos} - Thumb->MinPos;
    // A thumb without travel cannot tell a row; the list stays where it is.
    if (range == 0) return;
    FirstRow = Narrow<int32_t>((int64_t{RowCount} - RowsPerPage) * (int64_t{Thumb->Top} - Thumb->MinPos) / range);
}

// The reverse of ThumbMoved: row 9 gives 78 + 186 * 9 / 20 = 161. The early return also keeps the
// divisor above zero.
void TMav_ScrollBar::PlaceThumb() {
    if (RowsPerPage >= RowCount) {
        Thumb->Top = Thumb->MinPos;
        return;
    }
    const int64_t top = int64_t{Thumb->MinPos} +
                        (int64_t{Thumb->MaxPos} - Thumb->MinPos) * FirstRow / (int64_t{RowCount} - RowsPerPage);
    Thumb->Top = Narrow<int32_t>(top);
}

void TMav_ScrollBar::ScrollToBottom() {
    if (RowsPerPage >= RowCount) return;
    FirstRow = 0;
    Thumb->Top = Thumb->MinPos;
    // Steps down until the thumb reaches its end; a step that moves nothing (a thumb whose
    // end cannot be reached) ends the walk instead of looping for ever.
    while (Thumb->Top < Thumb->MaxPos) {
        const int32_t before = FirstRow;
        ScrollDown();
        PlaceThumb();
        if (FirstRow == before) break;
    }
}

// The parts are children of the parent window, not of the bar, so each is switched separately.
void TMav_ScrollBar::SetPartsVisible(bool flag) {
    UpButton->Tqo_GrBasic::SetVisible(flag);
    DownButton->Tqo_GrBasic::SetVisible(flag);
    Thumb->Tqo_GrBasic::SetVisible(flag);
    Tqo_GrBasic::SetVisible(flag);
}

bool TMav_ScrollBar::InTrackAbove(int64_t x, int64_t y, int32_t inset) const {
    return x >= TrackX && x < int64_t{TrackX} + TrackWidth && y >= TrackY && y < int64_t{Thumb->Top} - inset;
}

bool TMav_ScrollBar::InTrackBelow(int64_t x, int64_t y, int32_t inset) const {
    return x >= TrackX && x < int64_t{TrackX} + TrackWidth &&
           y >= int64_t{Thumb->Top} + Thumb->Height + inset && y < int64_t{TrackY} + TrackLength;
}

// The point is made relative to the parent's origin, as the track is. The first row moves at once;
// the stamp makes Draw wait a full interval before the next. A press on the thumb starts no
// repeat.
void TMav_ScrollBar::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    const TPoint o = ParentOrigin();
    const int64_t rx = int64_t{x} - o.X;
    const int64_t ry = int64_t{y} - o.Y;
    RepeatUp = false;
    RepeatDown = false;
    if (InTrackAbove(rx, ry)) {
        ScrollUp();
        RepeatUp = true;
        RepeatStamp = UiTick();
    } else if (InTrackBelow(rx, ry)) {
        ScrollDown();
        RepeatDown = true;
        RepeatStamp = UiTick();
    }
}

void TMav_ScrollBar::MouseUp(uint32_t shift, int32_t x, int32_t y) {
    RepeatUp = false;
    RepeatDown = false;
}

void TMav_ScrollBar::Paint() {
    if (!Visible || BackgroundPicture <= 0) return;
    const TPoint o = ParentOrigin();
    const int32_t x = CheckedAdd(o.X, TrackX);
    const int32_t y = CheckedAdd(o.Y, TrackY);
    DrawMenuPictureRect(BackgroundPicture, x, y, platform::Rect{0, 0, TrackWidth, BackgroundSplit1}, true);
    // A second split at or past the picture's end leaves no lower piece to draw.
    if (BackgroundSplit2 < BackgroundHeight)
        DrawMenuPictureRect(BackgroundPicture, x, CheckedAdd(y, int32_t{BackgroundSplit1}),
                            platform::Rect{0, BackgroundSplit2, TrackWidth, BackgroundHeight}, true);
}

// Moves at most one row per frame while the track is held. The step comes before the strip is
// measured, so the strip fits the thumb's new place.
void TMav_ScrollBar::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const TPoint o = ParentOrigin();
    const uint32_t now = UiTick();
    const bool hasTrack = TrackPicture > 0 && RowsPerPage < RowCount;
    if (RepeatUp) {
        if (TickPassed(now, RepeatStamp, static_cast<uint32_t>(RepeatInterval))) {
            ScrollUp();
            RepeatStamp = now;
        }
        const int64_t rows = int64_t{Thumb->Top} - UpBottom();
        if (hasTrack && rows > 0)
            DrawMenuPictureRect(TrackPicture, CheckedAdd(o.X, Left), CheckedAdd(o.Y, TrackY),
                                platform::Rect{0, 0, TrackWidth, Narrow<int32_t>(rows)}, true);
    }
    if (RepeatDown) {
        if (TickPassed(now, RepeatStamp, static_cast<uint32_t>(RepeatInterval))) {
            ScrollDown();
            RepeatStamp = now;
        }
        // Picks the first picture row so that the strip's lower end stays put as the thumb moves.
        // In the Layout example a thumb at 171 gives 207: 93 rows drawn from 183 to 276.
        const int64_t from = int64_t{Thumb->Top} + TrackPictureHeight - TrackLength - UpButton->Top - 4;
        if (hasTrack && from < TrackPictureHeight)
            DrawMenuPictureRect(TrackPicture, CheckedAdd(o.X, Left),
                                Narrow<int32_t>(int64_t{o.Y} + Thumb->Top + Thumb->Height - 1),
                                platform::Rect{0, Narrow<int32_t>(from < 0 ? 0 : from), TrackWidth, TrackPictureHeight},
                                true);
    }
    const int64_t mx = int64_t{handler.MouseX} - o.X;
    const int64_t my = int64_t{handler.MouseY} - o.Y;
    if (InTrackAbove(mx, my, 2) || InTrackBelow(mx, my, 2)) handler.SetHovered(this);
}

// ---- Tqo_TabButton ------------------------------------------------------------------------------

void Tqo_TabButton::SetSelected(bool flag) {
    Selected = flag;
    State = flag ? 1 : 0;
}

void Tqo_TabButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    if (Parent != nullptr) Parent->Tag = Tag;
    Tqo_Button::MouseDown(shift, x, y);
}

void Tqo_TabButton::Paint() {
    const TPoint p = ScreenPos();
    // The frames lie side by side in one picture; State 1 with a width of 60 shows columns 60 to
    // 119.
    const int32_t sx = CheckedMul(State, Width);
    DrawMenuPictureRect(Picture, p.X, p.Y, platform::Rect{sx, 0, CheckedAdd(sx, Width), Height}, true);
    if (!Caption.empty()) {
        // The text offsets count from the parent's origin, so moving the button does not move its
        // caption.
        const TPoint o = ParentOrigin();
        DrawSizedText(0, CheckedAdd(o.X, TextOffsetX), CheckedAdd(o.Y, TextOffsetY), 0, FontColor, BackColor, Width,
                      CellHeight, Caption, true);
    }
}

// Hover needs an opaque pixel in the frame being shown, so transparent corners leave whatever lies
// behind them hovered.
void Tqo_TabButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const TPoint p = ScreenPos();
    const int64_t mx = int64_t{handler.MouseX} - p.X;
    const int64_t my = int64_t{handler.MouseY} - p.Y;
    if (mx < 0 || my < 0 || mx >= Width || my >= Height) return;
    const int64_t px = mx + int64_t{State} * Width;
    // Keeps the narrowing cast below within range.
    if (px > INT32_MAX) return;
    if (MenuPictureOpaqueAt(Picture, static_cast<int32_t>(px), static_cast<int32_t>(my))) handler.SetHovered(this);
}

}  // namespace qc
