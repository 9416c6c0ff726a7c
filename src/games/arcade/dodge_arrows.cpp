/*
 * The figure and the archers keep their own state and share the countdown, the hit flag and the
 * arrow positions. In each Run the figure steps toward the pointer, then the archers walk and the
 * arrows advance. In each Draw the enemy side paints the background and lowers the seconds first;
 * the figure then tests the arrows, settles the outcome and stamps endTimer. The enemy's Run reads
 * that stamp to end the game more than three seconds later, so this draw order has to stay.
 */
#include "games/arcade/dodge_arrows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "games/arcade/arcade_pictures.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"

namespace qc {

namespace {

// Split by the constructor into groups of three, three and one.
constexpr int32_t kArchers = 7;

// Draws `frame` of `sheet` at the game-area point (x, y), clipped to the playfield.
void DrawClipped(Tqo_PlainPic& work, const Tqo_Mem8bit& sheet, int32_t x, int32_t y, TRect frame) {
    // Game-area coordinates begin at (74, 4) of the work picture.
    x += 74;
    y += 4;
    ClipToGameArea(x, y, frame);
    BlitArcadeFrame(work, x, y, sheet, frame);
}

// Walking frames count from 1, side by side in the top row of the sheet.
TRect WalkFrame(int32_t f) { return TRect{108 * (f - 1), 0, 108 * f, 108}; }

}  // namespace

// Shares the distance between the axes by dx and dy over the length. With dx 30, dy 40, 100 ms and
// speed 50 the distance is 35, so x moves 21 and y 28. It does not stop at the target: callers
// must check for arrival. An axis with no distance leaves its output untouched.
void StraightStep(int32_t startX, int32_t startY, int32_t dx, int32_t dy, uint32_t elapsed, int32_t speed,
                  int32_t& x, int32_t& y) {
    const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (length == 0) return;
    const double d = double(elapsed) * speed * 0.007;
    if (dx != 0) x = startX + (dx > 0 ? 1 : -1) * static_cast<int32_t>(std::fabs(dx * d) / length);
    if (dy != 0) y = startY + (dy > 0 ? 1 : -1) * static_cast<int32_t>(std::fabs(dy * d) / length);
}

// ---- the figure ----------------------------------------------------------------------

TPlayer::TPlayer() {
    LoadArcadeSprite("pic\\MavGame.mrg", "Dodge02", sheet_);
    // Draws again until the point lies below the slanted line. At x 400 the line is at 260, so y
    // must be 261 to 399; at x 200 it is at 410 and no y fits, so x is drawn anew too.
    do {
        x = 0;
        while (x <= 0) x = Random().Next(640);
        y = 0;
        while (y < 1 || y > 399) y = Random().Next(480);
    } while (y <= 560 - 3 * x / 4);
    prevX = x;
    prevY = y;
    stepTime = fallTimer = walkTimer = TickNow();
}

// Moves from the present place by the time since the last Draw, which sets stepTime. At speed 50
// that is 0.35 pixels per millisecond.
void TPlayer::Run(int32_t tx, int32_t ty, int32_t seconds) {
    if (seconds <= 0 || hit) return;
    tx = std::clamp(tx, 135, 600);
    // Keeps the target below the slanted edge, then above 435. The order matters at the left: for
    // tx 135 the edge gives 469, and the second limit brings it back to 435.
    ty = std::max(ty, 570 - 3 * tx / 4);
    ty = std::min(ty, 435);
    prevX = x;
    prevY = y;
    // The figure's point (54, 72), not its top left corner, is led to the target.
    dx = tx - prevX - 54;
    dy = ty - prevY - 72;
    StraightStep(prevX, prevY, dx, dy, TickNow() - stepTime, speed, x, y);
    // StraightStep can run past the target; a crossing in x puts the figure exactly on it.
    if ((dx > 0 && x + 54 > tx) || (dx < 0 && x + 54 < tx)) {
        x = tx - 54;
        // Moving up, the figure snaps onto the target from 18 pixels away (54, not 72).
        if (dy > 0 && y + 72 > ty) y = ty - 72;
        else if (dy < 0 && y + 54 < ty) y = ty - 72;
        return;
    }
    // Below, the movement is purely vertical. The crossing test above needs a dx other than 0, so
    // arrival is handled separately here.
    if (dx != 0) return;
    if (dy < 0 && y + 54 != ty) --y;
    if (dy > 0 && y + 72 > ty + 1) y = ty - 72;
    else if (dy < 0 && y + 54 <= ty) y = ty - 72;
}

// Tests one point near the lower right corner of each arrow's frame against a box inside the
// figure. The first hit sets the result, starts the closing wait and returns, so sound and log
// come once.
void TPlayer::CheckHit(const std::vector<TArcher>& archers) {
    for (const TArcher& a : archers) {
        const int32_t tipX = a.arrowX + 86, tipY = a.arrowY + 44;
        if (tipX < x + 37 || tipX >= x + 66 || tipY < y + 36 || tipY >= y + 85) continue;
        hit = true;
        SmallGameResult() = 0;
        PlaySoundEffect("sg11", true);
        endTimer = TickNow();
        LogInfo("dodge the arrows: the figure was hit");
        return;
    }
}

void TPlayer::Draw(Tqo_PlainPic* work, const std::vector<TArcher>& archers, int32_t seconds,
                   const Tqo_PlainPic& background) {
    const uint32_t now = TickNow();
    if (now - walkTimer > 40) {
        walkFrame = static_cast<uint16_t>(walkFrame % 6 + 1);
        walkTimer = now;
    }
    // fallFrame climbs from 0 to 3 and stays there. The sound below waits for the last frame.
    if (hit && now - fallTimer > 100 && fallFrame < 3) {
        ++fallFrame;
        fallTimer = now;
    }
    if (fallFrame == 3 && soundPending) {
        PlaySoundEffect("sg01", true);
        soundPending = false;
    }
    if (hit) {
        // Frame 0 has no picture in the falling row, hence the test.
        if (work && fallFrame >= 1) DrawClipped(*work, sheet_, x, y, TRect{144 * (fallFrame - 1), 216, 144 * fallFrame, 360});
    } else {
        if (work) BlitArcadeFrame(*work, x + 74, y + 4, sheet_, WalkFrame(walkFrame));
        // Comes before the win check below, so an arrow that touches the figure in the frame where
        // the countdown reaches 0 still loses.
        CheckHit(archers);
    }
    if (work && ChineseRenderer()) {
        if (seconds <= 0 && !hit) ChineseRenderer()->DrawLargeTextOnPic(364, 404, 0, 0xFFE0, 0xF800, 300, 24, "Winner!", *work, true);
        else if (hit) ChineseRenderer()->DrawLargeTextOnPic(364, 404, 0, 0xFFE0, 0xF800, 300, 24, "Loser!", *work, true);
    }
    // soundPending makes this run once. Figure and arrows stand still from 0 seconds on, so a win
    // cannot turn into a hit later.
    if (seconds <= 0 && !hit && soundPending) {
        PlaySoundEffect("sg17", true);
        SmallGameResult() = 1;
        soundPending = false;
        endTimer = now;
        LogInfo("dodge the arrows: the figure survived");
    }
    // Drawn last, so that archers, arrows and figure pass beneath the frame.
    if (work) {
        BlitArcadeFrame(*work, 74, 4, background, TRect{0, 0, 11, 480}, FrameBlit::Opaque);
        BlitArcadeFrame(*work, 85, 4, background, TRect{11, 0, 629, 11}, FrameBlit::Opaque);
        BlitArcadeFrame(*work, 703, 4, background, TRect{629, 0, 640, 480}, FrameBlit::Opaque);
        BlitArcadeFrame(*work, 85, 473, background, TRect{11, 469, 629, 480}, FrameBlit::Opaque);
    }
    // The next Run measures its step from here.
    stepTime = now;
}

// ---- the archers ---------------------------------------------------------------------

const std::array<std::pair<int32_t, int32_t>, 55> TEnemyFight::kPlaces = {{
    {316, 90},  {374, 66},  {429, 31},  {480, 1},   {503, -38}, {589, -68}, {481, -90}, {293, 27},  {455, -46},
    {187, 92},  {380, -53}, {350, -86}, {358, -2},  {291, -44}, {205, 47},  {163, 65},  {229, -19}, {171, 38},
    {217, 24},  {179, 143}, {285, 112}, {117, 68},  {61, 34},   {25, 65},   {99, 25},   {144, 24},  {120, 45},
    {100, 112}, {49, 1},    {133, 97},  {65, 64},   {26, 29},   {29, 156},  {72, 159},  {25, 122},  {102, 137},
    {191, 73},  {68, 95},   {148, 113}, {228, 105}, {-72, 360}, {49, 143},  {31, 171},  {77, 145},  {-30, 190},
    {-39, 188}, {38, 184},  {-65, 240}, {52, 170},  {29, 146},  {-72, 300}, {-54, 280}, {53, 117},  {78, 123},
    {127, 137},
}};

// Returns an index into kPlaces: 0 to 19 for group 0, 20 to 40 for group 1 and 41 to 54 for the
// rest. Numbers below a group's range are drawn again.
int32_t TEnemyFight::PlaceIn(int32_t group) {
    if (group == 0) return Random().Next(20);
    int32_t r = 0;
    if (group == 1) {
        while (r <= 19) r = Random().Next(41);
    } else {
        while (r <= 40) r = Random().Next(55);
    }
    return r;
}

// Refuses a place that shares either coordinate with the old one, which also rules out the old
// place itself.
void TEnemyFight::NewTarget(TArcher& a, int32_t oldX, int32_t oldY) {
    for (;;) {
        const auto& p = kPlaces[static_cast<size_t>(PlaceIn(a.group))];
        if (p.first == oldX || p.second == oldY) continue;
        a.targetX = p.first;
        a.targetY = p.second;
        return;
    }
}

// The program's random source is seeded once at start-up (and by a seeded run), so the
// game draws from it as it stands instead of seeding it again from the clock.
TEnemyFight::TEnemyFight() {
    LoadArcadeBackground("pic\\MavGB.mrg", "Dodge", 640, 480, background);
    LoadArcadeSprite("pic\\MavGame.mrg", "Dodge01", sheet_);
    number_.x = 86;
    number_.y = 16;
    const uint32_t now = TickNow();
    archers.resize(kArchers);
    for (int32_t i = 0; i < kArchers; ++i) {
        TArcher& a = archers[static_cast<size_t>(i)];
        a.group = i < 3 ? 0 : i < 6 ? 1 : 2;
        const auto& p = kPlaces[static_cast<size_t>(PlaceIn(a.group))];
        a.x = a.startX = p.first;
        a.y = a.startY = p.second;
        NewTarget(a, a.startX, a.startY);
        a.dx = a.targetX - a.startX - 54;
        a.dy = a.targetY - a.startY - 54;
        a.moveStart = now;
        // The arrow rests at the same offset from the archer that RunArrows launches from.
        a.arrowX = a.arrowStartX = a.x + 20;
        a.arrowY = a.arrowStartY = a.y + 15;
    }
    secondTimer = walkTimer = arrowTimer = now;
}

// Returns true only after the closing wait, when the caller must not touch either object again.
bool TEnemyFight::Run(const TPlayer& player) {
    const uint32_t now = TickNow();
    if (seconds <= 0 || player.hit) {
        if (now - player.endTimer > 3000) {
            // The host frees both objects in the call: nothing of them is touched afterwards.
            if (SceneCtrl()) SceneCtrl()->EndSmallGame();
            return true;
        }
    }
    // A hit freezes archers and arrows. After a win the archers keep walking through the wait
    // while the arrows stand.
    if (player.hit) return false;
    for (TArcher& a : archers) {
        // One axis reaching the target is enough to end the leg; the next one starts from where
        // the archer stands.
        const bool reached = (a.dx > 0 && a.x >= a.targetX) || (a.dx < 0 && a.targetX >= a.x) ||
                             (a.dy > 0 && a.y >= a.targetY) || (a.dy < 0 && a.targetY >= a.y);
        if (reached) {
            NewTarget(a, a.targetX, a.targetY);
            a.dx = a.targetX - a.x - 54;
            a.dy = a.targetY - a.y - 54;
            a.startX = a.x;
            a.startY = a.y;
            a.moveStart = now;
        }
        // Speed 20 gives 0.14 pixels per millisecond, measured from the start of the leg.
        StraightStep(a.startX, a.startY, a.dx, a.dy, now - a.moveStart, 20, a.x, a.y);
    }
    RunArrows();
    return false;
}

void TEnemyFight::RunArrows() {
    const uint32_t now = TickNow();
    if (seconds <= 0) return;
    // The first volley waits until two seconds have passed or the countdown has reached 60,
    // whichever comes first.
    if (now - arrowTimer < 2000 && seconds > 60) return;
    auto launch = [now](TArcher& a) {
        a.arrowX = a.arrowStartX = a.x + 20;
        a.arrowY = a.arrowStartY = a.y + 15;
        a.arrowDone = false;
        a.shooting = true;
        a.arrowStart = now;
    };
    if (!arrowsStarted) {
        arrowsStarted = true;
        for (TArcher& a : archers) {
            launch(a);
            // Starts the 60 ms of the first shooting step. Later launches keep the older stamp, so
            // their first step can come at once.
            a.shotTimer = now;
        }
    }
    for (TArcher& a : archers) {
        // An arrow that left the field is shot again from the archer's present place, one Run
        // after it was marked done.
        if (a.arrowDone) {
            launch(a);
            continue;
        }
        // Both axes grow by 0.28 pixels per millisecond. An arrow starting at y 115 is done once d
        // reaches 366, after about 1.3 seconds.
        const int32_t d = static_cast<int32_t>((now - a.arrowStart) * 40 * 0.007);
        a.arrowX = a.arrowStartX + d;
        a.arrowY = a.arrowStartY + d;
        a.arrowDone = a.arrowX > 710 || a.arrowY > 480;
    }
}

void TEnemyFight::Draw(Tqo_PlainPic* work, const TPlayer& player) {
    const uint32_t now = TickNow();
    if (work) {
        work->Blit(74, 4, background, 0);
        if (seconds < 61) number_.Draw(*work, seconds);
    }
    if (now - walkTimer > 50) {
        walkFrame = static_cast<uint16_t>(walkFrame % 6 + 1);
        walkTimer = now;
    }
    if (player.hit) {
        // Sorted once by y, so lower archers cover higher ones. The order stays valid because Run
        // no longer moves them after a hit.
        if (drawOrder.empty()) {
            drawOrder.resize(archers.size());
            std::iota(drawOrder.begin(), drawOrder.end(), 0);
            std::stable_sort(drawOrder.begin(), drawOrder.end(),
                             [this](int32_t a, int32_t b) { return archers[size_t(a)].y < archers[size_t(b)].y; });
        }
        if (work)
            for (int32_t i : drawOrder) DrawClipped(*work, sheet_, archers[size_t(i)].x, archers[size_t(i)].y, WalkFrame(walkFrame));
    } else {
        for (TArcher& a : archers) {
            if (a.shooting && now - a.shotTimer > 60) {
                // Steps 1, 2 and 3 show frames 1, 2 and 2; the fourth advance resets the step and
                // ends the shooting.
                if (++a.shotStep > 3) {
                    a.shotStep = 0;
                    a.shooting = false;
                }
                a.shotFrame = static_cast<uint8_t>(std::min<uint16_t>(a.shotStep, 2));
                a.shotTimer = now;
                PlaySoundEffect("sg05", true);
            }
            if (!work) continue;
            if (a.shooting) {
                // The shooting row has no frame 0 (the first 60 ms of a volley): frame 1 shows.
                const int32_t f = a.shotFrame == 0 ? 1 : a.shotFrame;
                DrawClipped(*work, sheet_, a.x, a.y, TRect{144 * (f - 1), 108, 144 * f, 216});
            } else {
                DrawClipped(*work, sheet_, a.x, a.y, WalkFrame(walkFrame));
            }
        }
    }
    // Stops at 0 and on a hit. It runs without a picture too, since the rules depend on it.
    if (now - secondTimer > 1000 && seconds > 0 && !player.hit) {
        --seconds;
        secondTimer = now;
    }
    if (!player.hit && seconds > 0 && arrowsStarted && work)
        for (const TArcher& a : archers)
            if (!a.arrowDone) DrawClipped(*work, sheet_, a.arrowX, a.arrowY, TRect{295, 140, 383, 185});
}

// ---- the game as the host runs it --------------------------------------------------------

TDodgeArrows::TDodgeArrows() = default;

// The enemy goes last because its Run may end the game and free this object.
void TDodgeArrows::Run(int32_t x, int32_t y) {
    player.Run(x, y, enemy.seconds);
    enemy.Run(player);
}

// The enemy goes first: it paints the whole background and may bring the countdown to 0, which the
// figure must see in the same frame to stamp endTimer before the next Run.
void TDodgeArrows::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    enemy.Draw(&work, player);
    player.Draw(&work, enemy.archers, enemy.seconds, enemy.background);
}

}  // namespace qc
