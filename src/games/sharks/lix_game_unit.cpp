/*
 * Moves, animates and draws one sprite whose frames lie side by side in a single picture. Place or
 * Reshape gives it a size and a start; each Tick then advances the frame and runs the one movement
 * routine its kind selects. That routine turns the centre and target coordinates into a draw
 * position and a source rectangle, which Draw later blits without changing anything. The centre
 * fields do not mean the same everywhere: the scrolling and falling routines use them as the
 * trailing copy's far edge. The owner supplies clock, play area, mouse and current game, and
 * without one nothing is painted.
 */
#include "games/sharks/lix_game_unit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/picture/plain_pic.h"
#include "games/lix_unit.h"

namespace qc {

namespace {

constexpr std::string_view kSharkArchive = "pic\\LixGame.mrg";
// Kinds 6 and 8 move at most once in this many ms.
constexpr uint32_t kRaceStepMs = 30;

bool SharkUnitPointIn(const platform::Rect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The share of the way to the target covered in one step, kept in single precision as
// the movement has always been computed.
float SharkUnitStepShare(double numerator, int32_t dx, int32_t dy) {
    // Widened to double before multiplying, so large offsets cannot overflow. Callers return early
    // when both offsets are 0, which would divide by zero here.
    const double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
    return static_cast<float>(numerator / (distance * 2000.0));
}

}  // namespace

// A frame count of 0 becomes 1, because Animate takes the frame number modulo this count.
TLix_GameUnit::TLix_GameUnit(std::string_view name, uint8_t frameCount, TLix_GameUnitOwner* owner)
    : Owner(owner), FrameCount(frameCount == 0 ? 1 : frameCount) {
    if (!name.empty()) Picture = LoadLixPicture(kSharkArchive, name);
    LastFrameTime = owner != nullptr ? owner->GameTick() : 0;
}

platform::Rect TLix_GameUnit::Area() const { return Owner != nullptr ? Owner->PlayArea() : platform::Rect{}; }

void TLix_GameUnit::Place(int32_t x, int32_t y, int32_t width, int32_t height, int32_t speed, uint8_t kind) {
    X = x;
    Y = y;
    FrameWidth = width;
    FrameHeight = height;
    Speed = speed;
    UnitKind = kind;
    Source = {0, 0, width, height};
    CenterX = x + width / 2;
    CenterY = y + height / 2;
    // With the target on the centre, a racer or mouse follower stays put until its target is
    // changed.
    TargetX = CenterX;
    TargetY = CenterY;
    HasSecondPicture = kind == kWrappingLayer;
    Visible = 1;
}

// Source, picture and frame keep their values. Unlike Place, this also clears Stopped, so a halted
// unit moves again.
void TLix_GameUnit::MoveTo(int32_t x, int32_t y, int32_t speed) {
    X = x;
    Y = y;
    CenterX = x;
    CenterY = y;
    if (OwnedBy(TLix_GameUnitOwner::Game::Training)) TargetX = Area().Right - FrameWidth;
    if (OwnedBy(TLix_GameUnitOwner::Game::Race)) {
        CenterX = x + FrameWidth / 2;
        TargetY = CenterY;
    }
    Speed = speed;
    Visible = 1;
    Stopped = 0;
}

void TLix_GameUnit::Reshape(int32_t x, int32_t y, int32_t width, int32_t height, int32_t speed,
                            std::string_view name) {
    X = x;
    Y = y;
    FrameWidth = width;
    FrameHeight = height;
    CenterX = x;
    CenterY = y;
    // Starting one frame width short of the right edge makes the target wrap just as a sliding
    // unit has fully entered. With an area of 0 to 600, width 80 and speed 4, the centre starts at
    // 0 and the target at 520; after 21 steps the target passes 600 and returns to 0 while the
    // centre is at 84.
    if (OwnedBy(TLix_GameUnitOwner::Game::Training) || OwnedBy(TLix_GameUnitOwner::Game::Race))
        TargetX = Area().Right - width;
    // The same head start for Fall, measured from the bottom edge.
    if (OwnedBy(TLix_GameUnitOwner::Game::Catching)) TargetY = Area().Bottom - height;
    Picture = LoadLixPicture(kSharkArchive, name);
    Speed = speed;
    Visible = 1;
    Source = {0, 0, width, height};
    Stopped = 0;
}

void TLix_GameUnit::Draw(Tqo_PlainPic& work) const {
    if (Visible) Paint(work);
}

// A source rectangle is cut to its own frame before the strip offset is added: a racer
// entering at the left edge asks for columns left of its frame, which would show the
// previous frame's tail (or lie outside the picture for frame 0). The part inside the
// frame is drawn where it would have been.
void TLix_GameUnit::DrawStrip(Tqo_PlainPic& work, const platform::Rect& source, int32_t x) const {
    // For example, a source starting at column -10 is cut to 0 and drawn 10 pixels further right,
    // so the visible part does not shift.
    const platform::Rect clipped = platform::IntersectRect(source, {0, 0, FrameWidth, FrameHeight});
    if (clipped.IsEmpty()) return;
    const int32_t f = Frame * FrameWidth;
    work.BlitRect(x + (clipped.Left - source.Left), Y + (clipped.Top - source.Top), *Picture,
                  {clipped.Left + f, clipped.Top, clipped.Right + f, clipped.Bottom}, 1);
}

void TLix_GameUnit::Paint(Tqo_PlainPic& work) const {
    if (Owner == nullptr || !Picture) return;
    DrawStrip(work, Source, X);
    if (HasSecondPicture) DrawStrip(work, SecondSource, SecondX);
}

void TLix_GameUnit::Animate(uint32_t now) {
    // Unsigned subtraction stays correct when the tick counter wraps. A long pause still advances
    // only one frame.
    if (now - LastFrameTime > FrameInterval) {
        Frame = static_cast<uint8_t>((Frame + 1) % FrameCount);
        LastFrameTime = now;
    }
}

void TLix_GameUnit::Tick() {
    // On its last frame a play-once unit stops moving as well as animating.
    if (UnitKind == kPlayOnce && Frame == FrameCount - 1) return;
    const uint32_t now = Owner != nullptr ? Owner->GameTick() : LastFrameTime;
    // Runs before the movement checks, so a stopped unit keeps animating.
    Animate(now);
    if ((UnitKind == kRacer || UnitKind == kJumpBall) && now - LastMoveTime < kRaceStepMs) return;
    if (Stopped) return;
    switch (UnitKind) {
        case kWrappingLayer: MoveWrapping(); break;
        case kSlideRight: SlideRight(); break;
        case kFollowMouse: FollowMouse(false); break;
        case kFall: Fall(); break;
        case kFollowMouseX: FollowMouse(true); break;
        case kRacer: Race(now); break;
        case kJumpBall: JumpBall(now); break;
        default: break;
    }
}

// Two copies of a background layer scroll right; the target X is where the copy that
// re-enters from the left begins.
void TLix_GameUnit::MoveWrapping() {
    const platform::Rect a = Area();
    const int32_t w = FrameWidth, h = FrameHeight;
    CenterX += Speed;
    TargetX += Speed;
    if (TargetX > a.Right + 12) TargetX = a.Left - 12;
    if (TargetX < CenterX) {
        X = TargetX;
        Source = CenterX > a.Right + 12 ? platform::Rect{0, 0, a.Right - TargetX, h} : platform::Rect{0, 0, w, h};
    } else {
        X = a.Left - 12;
        // CenterX is the right edge of the entering copy. With the area's left at 0, width 600 and
        // CenterX 88, columns 500 to 600 are drawn from -12 to 88.
        Source = {w - (CenterX - (a.Left - 12)), 0, w, h};
    }
    // The second copy fills the gap left of the first; when the first is pinned at the left, it is
    // the one at TargetX instead.
    if (X > a.Left - 12) {
        SecondX = a.Left;
        SecondSource = {w - (X - a.Left), 0, w, h};
    } else if (X == a.Left - 12) {
        SecondX = TargetX;
        SecondSource = {0, 0, a.Right - TargetX, h};
    }
}

void TLix_GameUnit::SlideRight() {
    const platform::Rect a = Area();
    const int32_t w = FrameWidth, h = FrameHeight;
    CenterX += Speed;
    TargetX += Speed;
    // The unit has left completely once its right edge is a full width past the area. It stays
    // hidden until it is placed again.
    if (CenterX > a.Right + w) Visible = 0;
    if (TargetX > a.Right) TargetX = a.Left;
    if (TargetX < CenterX) {
        X = TargetX;
        Source = CenterX > a.Right ? platform::Rect{0, 0, a.Right - TargetX, h} : platform::Rect{0, 0, w, h};
    } else {
        X = a.Left;
        // Entering from the left, only the columns already inside show: width 80 with CenterX 30
        // gives columns 50 to 80.
        Source = {w - (CenterX - a.Left), 0, w, h};
    }
}

void TLix_GameUnit::Fall() {
    if (Speed == 0) return;
    const platform::Rect a = Area();
    const int32_t w = FrameWidth, h = FrameHeight;
    CenterY += Speed;
    TargetY += Speed;
    if (CenterY > a.Bottom + h) Visible = 0;
    if (TargetY > a.Bottom) TargetY = a.Top;
    if (TargetY < CenterY) {
        Y = TargetY;
        Source = CenterY > a.Bottom ? platform::Rect{0, 0, w, a.Bottom - TargetY} : platform::Rect{0, 0, w, h};
    } else {
        Y = a.Top;
        // CenterY is the lower edge here: height 40 and 10 pixels fallen shows rows 30 to 40 at
        // the top.
        Source = {0, h - (CenterY - a.Top), w, h};
    }
}

// Kind 3 follows the mouse target in both directions, kind 5 (the catcher) along its row.
void TLix_GameUnit::FollowMouse(bool horizontalOnly) {
    const int32_t mouseX = Owner != nullptr ? Owner->MouseX() : 0;
    const int32_t mouseY = Owner != nullptr ? Owner->MouseY() : 0;
    // The mouse only decides whether to rest; the step below heads for TargetX and TargetY.
    const bool resting = horizontalOnly
                             ? std::abs(int64_t{mouseX} - CenterX) < 5
                             : SharkUnitPointIn({CenterX - 5, Y, CenterX + 5, Y + FrameHeight}, mouseX, mouseY);
    if (resting) {
        TargetX = CenterX;
        TargetY = CenterY;
        return;
    }
    const bool movable = horizontalOnly ? OwnedBy(TLix_GameUnitOwner::Game::Catching)
                                        : OwnedBy(TLix_GameUnitOwner::Game::Training) ||
                                              OwnedBy(TLix_GameUnitOwner::Game::Catching);
    if (!movable) return;
    const int32_t dx = TargetX - CenterX, dy = TargetY - CenterY;
    if (dx == 0 && dy == 0) return;
    // Speed 400 gives 3 pixels per step at any distance. For offsets 30 and 40 the share is 0.06,
    // so 1.8 and 2.4 truncate to 1 and 2.
    const float k = SharkUnitStepShare(double(Speed) * 15.0, dx, dy);
    CenterX += static_cast<int32_t>(std::trunc(dx * k));
    CenterY += static_cast<int32_t>(std::trunc(dy * k));
    const platform::Rect a = Area();
    const int32_t hw = FrameWidth / 2, hh = FrameHeight / 2;
    CenterX = std::max(CenterX, a.Left + hw);
    CenterX = std::min(CenterX, a.Right - hw);
    if (horizontalOnly) {
        CenterY = std::max(CenterY, a.Top + hh);
        // Within 12 pixels of the bottom the unit snaps onto it: bottom 400 and half height 20
        // turn a centre of 370 into 380.
        if (CenterY > a.Bottom - hh - 12) CenterY = a.Bottom - hh;
    } else {
        CenterY = std::max(CenterY, a.Top + hh + 45);
        CenterY = std::min(CenterY, a.Bottom - hh - 70);
    }
    X = CenterX - hw;
    Y = CenterY - hh;
}

void TLix_GameUnit::Race(uint32_t now) {
    if (!OwnedBy(TLix_GameUnitOwner::Game::Race)) return;
    LastMoveTime = now;
    const int32_t dx = TargetX - CenterX, dy = TargetY - CenterY;
    if (dx == 0 && dy == 0) return;
    const float k = SharkUnitStepShare(double(SpeedFactor) * RaceSpeed, dx, dy);
    int32_t sx = static_cast<int32_t>(std::trunc(dx * k));
    // Keeps a fast racer from overshooting its target.
    if (std::abs(int64_t{sx}) > std::abs(int64_t{dx})) sx = dx;
    // Truncation can reduce a slow step to 0; from this factor up the racer still gains one pixel
    // towards the target.
    if (SpeedFactor >= 10000 && sx == 0) sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    CenterX += sx;
    int32_t sy = static_cast<int32_t>(std::trunc(dy * k));
    if (std::abs(int64_t{sy}) > std::abs(int64_t{dy})) sy = dy;
    CenterY += sy;
    const platform::Rect a = Area();
    const int32_t w = FrameWidth, h = FrameHeight, hw = w / 2;
    Source = {0, 0, w, h};
    // Crossing the right edge the shark is cut off 11 pixels beyond it.
    if (a.Right - hw <= CenterX && CenterX < a.Right + hw) Source = {0, 0, w - (CenterX + hw - a.Right - 11), h};
    X = CenterX - hw;
    Y = CenterY - h / 2;
    // Pinning X to the left edge also keeps an entering racer visible, since the test below looks
    // only at the top-left corner.
    if (CenterX < a.Left + hw + 12) {
        X = a.Left;
        Source = {hw - (CenterX - a.Left), 0, w, h};
    }
    Visible = SharkUnitPointIn(a, X, Y) ? 1 : 0;
}

void TLix_GameUnit::JumpBall(uint32_t now) {
    if (!OwnedBy(TLix_GameUnitOwner::Game::Race)) return;
    LastMoveTime = now;
    const platform::Rect a = Area();
    const int32_t w = FrameWidth, hw = w / 2;
    // The ball takes its target column at once, without steps, and keeps its Y. Only the left edge
    // cuts its frame.
    CenterX = TargetX;
    Source = {0, 0, w, FrameHeight};
    X = CenterX - hw;
    if (CenterX < a.Left + hw) {
        X = a.Left;
        Source = {hw - (CenterX - a.Left), 0, w, FrameHeight};
    }
    Visible = SharkUnitPointIn(a, X, Y) ? 1 : 0;
}

}  // namespace qc
