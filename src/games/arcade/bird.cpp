/*
 * Mouse handlers store only the last press and release; Run consumes them once per call, moves the
 * birds in play and decides grabs and drops. Step, reached through Draw, owns the clocks: it
 * counts the seconds down, flaps the wings, blinks the open cage and settles the outcome. The two
 * halves meet in seconds, remaining, resultPending and endTimer: Step clears resultPending and
 * stamps endTimer, and Run closes the game once more than three seconds have passed since then.
 * Both must therefore keep being called until the end.
 */
#include "games/arcade/bird.h"

#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "games/arcade/arcade_pictures.h"
#include "net/out_arcade.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_cursor.h"
#include "windows/contest_fields.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct Variant {
    int32_t speed;
    uint16_t soundPeriod;
};
// Indexed by variant. Entry 0 is not reached, since the constructor turns a value outside 1 to 5
// into 1.
constexpr Variant kVariants[6] = {{8, 7}, {8, 7}, {9, 6}, {10, 5}, {11, 4}, {10, 4}};

// The right and bottom edges are outside, so boxes that touch do not share a pixel.
bool InRect(const TRect& r, int32_t x, int32_t y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

}  // namespace

// The program's random source is seeded once at start-up (and by a seeded run), so the
// game draws from it as it stands instead of seeding it again from the clock.
TBird::TBird(int32_t gameKind, int32_t variant, int32_t count) : kind(gameKind) {
    LoadArcadeBackground("pic\\MavGB.mrg", "GrabBird", 640, 480, background_);
    background_.SetKeyMask(1);
    background_.SetColorKey(0);
    {
        Tqo_MrgFile a("pic\\MavGame.mrg");
        LoadArcadeSprite(a, "Bird01", birdSheet_);
        LoadArcadeSprite(a, "Bird02", cageSheet_);
    }
    number_.x = 364;
    number_.y = 24;
    const Variant& v = kVariants[variant >= 1 && variant <= 5 ? variant : 1];
    speedFactor = v.speed;
    soundPeriod = v.soundPeriod;
    birdCount = count;
    // The first wave is a third of the birds; Run raises inPlay later. The list counts in use are
    // multiples of three.
    inPlay = count / 3;
    const int32_t c = inPlay;
    const uint32_t now = TickNow();
    birds.resize(static_cast<size_t>(count));
    // Birds 0 to c start above the field, the next c to its right and the rest to its left. With
    // count 9, c is 3: birds 0 to 3 above, 4 to 6 right, 7 and 8 left.
    for (int32_t i = 0; i < count; ++i) {
        TBirdRecord& b = birds[static_cast<size_t>(i)];
        if (i <= c) {
            b.x = Random().Next(640);
            b.y = Random().Next(50) - 150;
        } else if (i <= 2 * c) {
            b.x = 0;
            while (b.x <= 640) b.x = Random().Next(800);
            b.y = Random().Next(480);
        } else {
            b.x = Random().Next(100) - 200;
            b.y = Random().Next(480);
        }
        NewTarget(b, now);
    }
    openCage = static_cast<uint16_t>(Random().Next(4) + 1);
    remaining = count;
    // The result starts as a win with the full count; Step sets it to 0 when time runs out.
    SmallGameResult() = count;
    wingTimer = secondTimer = cageTimer = now;
}

// Without a role, at level 0 or above 300 the count falls back to 18.
int32_t TBird::BirdsOfArt() {
    const int32_t level = OwnRole() ? OwnRole()->GetMartialArtLevel(2503) : 0;
    if (level >= 1 && level <= 20) return 9;
    if (level >= 21 && level <= 45) return 18;
    if (level >= 46 && level <= 70) return 27;
    if (level >= 71 && level <= 300) return 36;
    return 18;
}

// Starts a new leg from the bird's present place. Targets may lie outside the field, so birds
// leave it and come back. Fly measures from startX, startY and moveTime, which must be set
// together.
void TBird::NewTarget(TBirdRecord& b, uint32_t now) {
    b.targetX = Random().Next(1000) - 200;
    b.targetY = Random().Next(700) - 150;
    b.dx = b.targetX - b.x;
    b.dy = b.targetY - b.y;
    b.startX = b.x;
    b.startY = b.y;
    b.moveTime = now;
    b.direction = b.dx > 0 ? 1 : b.dx < 0 ? 2 : 3;
}

// Only remembers the point for the next Run. The pair (0, 0) stands for no press.
void TBird::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    pressX = x;
    pressY = y;
}

void TBird::MouseUp(int32_t, uint32_t, int32_t x, int32_t y) {
    releaseX = x;
    releaseY = y;
}

// Tests the stored press against the body box of the bird at (x, y). Each box serves two wing
// frames: frames 1 and 2 use the first, 7 and 8 the last.
bool TBird::CheckGrab(int32_t x, int32_t y) {
    static constexpr TRect kBody[4] = {{14, 2, 43, 54}, {14, 17, 44, 62}, {14, 23, 42, 61}, {15, 19, 43, 50}};
    const TRect& r = kBody[(wingFrame - 1) / 2 % 4];
    if (!InRect(TRect{x + r.Left, y + r.Top, x + r.Right, y + r.Bottom}, pressX, pressY)) return false;
    grabbedThisFrame = true;
    if (GameCursor()) GameCursor()->SetScreenCursor(18);
    PlaySoundEffect("sg07", true);
    return true;
}

// Counts the bird as caught and opens a different cage. The draw repeats until it gives a number
// from 1 to 4 that is not the current cage.
bool TBird::CheckDrop() {
    if (!InRect(kCages[static_cast<size_t>(openCage - 1)], releaseX, releaseY)) return false;
    --remaining;
    int32_t next = 0;
    while (next == 0 || next == openCage) next = Random().Next(5);
    openCage = static_cast<uint16_t>(next);
    PlaySoundEffect("sg02", true);
    LogInfo("grab the birds: bird " + std::to_string(birdCount - remaining) + " caged");
    return true;
}

// Places the bird from the start of its leg and the elapsed time, so the frame rate does not
// change its speed. Both axes move by the same d, which makes the path diagonal: at speed 8, 1000
// ms give 160 pixels. The leg ends when either axis reaches its target.
void TBird::Fly(TBirdRecord& b, uint32_t now) {
    const int32_t d = static_cast<int32_t>((now - b.moveTime) * speedFactor * 0.02);
    if (b.dx > 0) b.x = b.startX + d;
    else if (b.dx < 0) b.x = b.startX - d;
    if (b.dy > 0) b.y = b.startY + d;
    else if (b.dy < 0) b.y = b.startY - d;
    const bool arrived = (b.dx > 0 && b.x >= b.targetX) || (b.dx < 0 && b.x <= b.targetX) ||
                         (b.dy > 0 && b.y >= b.targetY) || (b.dy < 0 && b.y <= b.targetY);
    if (!arrived) return;
    // A leg that ended well outside the field restarts the bird above the top edge.
    if (b.x > 640 || b.x < -60 || b.y < -60 || b.y > 530) {
        b.x = Random().Next(640);
        b.y = Random().Next(50) - 150;
    }
    NewTarget(b, now);
}

void TBird::Run(int32_t x, int32_t y) {
    const uint32_t now = TickNow();
    if (remaining == 0 || seconds <= 0) {
        // resultPending guards endTimer, which is still 0 until Step has settled the outcome.
        if (now - endTimer > 3000 && !resultPending) {
            // In a game of 15 birds the last argument is false after a win, when the result still
            // holds 15, and true after a timeout, which sets it to 0.
            if (kind == 64 && ControlBarContest().Mode == 3 && MsgSender())
                SendArcadeGameResult(*MsgSender(), ControlBarContest().Values, SmallGameResult() != 15);
            // The host frees this object in the call: nothing of it is touched afterwards.
            if (SceneCtrl()) SceneCtrl()->EndSmallGame();
            return;
        }
    }
    if (remaining == 0 || seconds < 0 || seconds > 60) return;
    // A new wave comes in when one bird of the current wave is left.
    const int32_t caught = birdCount - remaining;
    // With 15 birds, inPlay goes from 5 to 10 at the fourth catch and to 15 at the ninth.
    if (caught + 1 == inPlay && inPlay < birdCount / 3 * 2) inPlay *= 2;
    if (caught + 1 == inPlay && inPlay < birdCount) inPlay = birdCount;
    for (int32_t i = 0; i < inPlay && i < birdCount; ++i) {
        TBirdRecord& b = birds[static_cast<size_t>(i)];
        // grabbedThisFrame lets one press take one bird: where birds overlap, the lowest index
        // wins.
        if ((pressX != 0 || pressY != 0) && !b.caged && !b.held && !grabbedThisFrame) b.held = CheckGrab(b.x, b.y);
        // Handled after the press, so a press and release that arrive before the same Run still
        // count as a grab and a drop.
        if ((releaseX != 0 || releaseY != 0) && b.held && !b.caged) {
            if (CheckDrop()) b.caged = true;
            else b.held = false;
        }
        if (b.caged) continue;
        if (b.held) {
            // Moving the start and the time along with the pointer lets a bird dropped outside the
            // cage fly on from there without a jump.
            b.x = b.startX = x - 23;
            b.y = b.startY = y - 23;
            b.moveTime = now;
            continue;
        }
        Fly(b, now);
    }
    // Cleared on each full pass, or an old click would act again on the next one.
    pressX = pressY = releaseX = releaseY = 0;
    grabbedThisFrame = false;
}

void TBird::LargeText(Tqo_PlainPic* work, int32_t x, int32_t y, uint16_t colour, uint16_t second,
                      const ByteString& text) const {
    // Does nothing without a picture, so Step can call it unguarded.
    if (work && ChineseRenderer()) ChineseRenderer()->DrawLargeTextOnPic(x, y, 0, colour, second, 300, 24, text, *work, true);
}

void TBird::DrawCages(Tqo_PlainPic& work, uint32_t now) {
    if (now - cageTimer > 350) {
        cageFrame = cageFrame == 1 ? 2 : 1;
        cageTimer = now;
    }
    for (int32_t n = 1; n <= 4; ++n) {
        const TRect& box = kCages[static_cast<size_t>(n - 1)];
        // Only the open cage switches to the second column of the sheet; the others stay on the
        // first.
        const bool open = n == openCage && cageFrame == 2;
        BlitArcadeFrame(work, box.Left + 74, box.Top + 4, cageSheet_,
                        TRect{open ? 110 : 0, 116 * (n - 1), open ? 220 : 110, 116 * n});
    }
}

void TBird::Step(Tqo_PlainPic* work) {
    const uint32_t now = TickNow();
    if (work) {
        work->Blit(74, 4, background_, 0);
        if (seconds <= 60) number_.Draw(*work, seconds);
        DrawCages(*work, now);
    }
    // The counts 63, 62 and 61 are the preparation: Run moves nothing yet, and the wings and the
    // outcome wait.
    if (seconds > 60) {
        LargeText(work, 299, 204, 0x07FF, 0, "目标 " + std::to_string(remaining) + " 只，预备...");
        if (now - secondTimer > 1000) {
            --seconds;
            secondTimer = now;
        }
        return;
    }
    if (seconds < 0 && remaining > 0) LargeText(work, 365, 378, 0xFFE0, 0, "Loser!");
    LargeText(work, 350, 418, 0xFFE0, 0, "剩 " + std::to_string(remaining) + " 只");
    if (seconds > 0 && remaining == 0) LargeText(work, 358, 378, 0xFFE0, 0xF800, "Winner!");
    // resultPending makes each outcome act once; its sound, result and endTimer must not repeat
    // per frame.
    if (seconds <= 0 && remaining > 0 && resultPending) {
        resultPending = false;
        PlaySoundEffect("sg01", true);
        SmallGameResult() = 0;
        endTimer = now;
    } else if (seconds >= 0 && remaining == 0 && resultPending) {
        resultPending = false;
        PlaySoundEffect("sg17", true);
        endTimer = now;
    }
    // After a win the countdown stops here, so the remaining seconds stay on show.
    if (remaining == 0 || seconds < 0) return;
    if (now - wingTimer > 50) {
        wingFrame = static_cast<uint8_t>(wingFrame % 8 + 1);
        wingTimer = now;
    }
    if (work)
        for (int32_t i = 0; i < inPlay && i < birdCount; ++i) {
            const TBirdRecord& b = birds[static_cast<size_t>(i)];
            // A held bird is not drawn; CheckGrab has changed the cursor instead.
            if (b.caged || b.held) continue;
            const int32_t row = b.direction == 1 ? 116 : b.direction == 2 ? 58 : 0;
            int32_t x = b.x + 74, y = b.y + 4;
            TRect frame{60 * (wingFrame - 1), row, 60 * wingFrame, row + 58};
            ClipToGameArea(x, y, frame);
            BlitArcadeFrame(*work, x, y, birdSheet_, frame);
        }
    if (now - secondTimer > 1000) {
        --seconds;
        secondTimer = now;
        // With period 7 this sounds at 56, 49 and so on down to 7.
        if (seconds % soundPeriod == 0 && seconds > 2) PlaySoundEffect("sg12", true);
    }
    if (seconds == 60) PlaySoundEffect("sg12", true);
    if (work) {
        // The four edge strips of the background are drawn again last, so birds pass beneath the
        // frame.
        BlitArcadeFrame(*work, 74, 4, background_, TRect{0, 0, 11, 480});
        BlitArcadeFrame(*work, 85, 4, background_, TRect{11, 0, 629, 11});
        BlitArcadeFrame(*work, 703, 4, background_, TRect{629, 0, 640, 480});
        BlitArcadeFrame(*work, 85, 473, background_, TRect{11, 469, 629, 480});
    }
}

void TBird::Draw(Tqo_PlainPic& work, int32_t, int32_t) { Step(&work); }

}  // namespace qc
