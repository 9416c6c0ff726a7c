/*
 * Plays one round of a walk across fire cells to a goal square, with rules and drawing together in
 * Step, which Draw calls. The input handlers only set direction, posture and state; Step reads
 * them, moves the figure and the bats by a fixed amount per call, then tests goal, bats, fire and
 * time in that order. Decide accepts only the first outcome. Step goes on painting for three more
 * seconds, then stores the result and has the scene controller end the game.
 */
#include "games/arcade/vy_firetoad.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "core/client_context.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "games/arcade/arcade_tables.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_cursor.h"

namespace qc {

int32_t TVy_FireToadHandle::remainingSeconds = 120;

namespace {
constexpr TRect kToadTarget{650, 370, 670, 390};
// Edges are half-open, so rectangles that only touch do not overlap: a body ending at x 175 is
// missed by a bat starting at 175.
bool ToadOverlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
}  // namespace

// The program's random source is seeded once at start-up (and by a seeded run), so the
// game draws from it as it stands instead of seeding it again.
TVy_FireToadHandle::TVy_FireToadHandle() {
    LoadArcadeBackground("pic\\ToadBG.mrg", "BG01", 640, 480, backgrounds_[0]);
    LoadArcadeBackground("pic\\ToadBG.mrg", "BG02", 640, 480, backgrounds_[1]);
    LoadArcadeBackground("pic\\ToadBG.mrg", "BG03", 640, 480, backgrounds_[2]);
    {
        Tqo_MrgFile a("pic\\ToadPic.mrg");
        for (size_t i = 0; i < 4; ++i) LoadArcadeSprite(a, ("Toad0" + std::to_string(i)).c_str(), toad_[i]);
        LoadArcadeSprite(a, "ManWalk", walk_);
        LoadArcadeSprite(a, "ManSquat", squat_);
        LoadArcadeSprite(a, "Fall", fall_);
        LoadArcadeSprite(a, "bat", bat_);
    }
    const uint32_t now = TickNow();
    for (size_t i = 0; i < 2; ++i) {
        TToadBat& b = bats[i];
        b.direction = static_cast<int32_t>(i) + 1;
        // The start may lie beyond the limits in MoveBat, such as x 900; the clamp there brings it
        // to 720 on the first step.
        b.x = 300 + Random().Next(720);
        b.y = 100 + Random().Next(480);
        b.frameStamp = b.directionStamp = now;
    }
    bgStamp = toadStamp = walkStamp = now;
    startMs = platform::TickMs32();
    // The counter is static and still holds the last game's value, so each new game must set it
    // again.
    remainingSeconds = 120;
}

TVy_FireToadHandle::~TVy_FireToadHandle() {
    if (GameCursor()) GameCursor()->SetScreenCursor(0);
}

// Cells are 10 pixels wide, and column c covers x from 70 + 10c to 79 + 10c. For a foot at (164,
// 475) c is 9 and r is 47; if that cell burns, only x 161 to 168 and y 471 to 478 count.
bool TVy_FireToadHandle::FootOnFire(int32_t fx, int32_t fy) {
    if (fx < 80 || fy < 10) return false;
    const int32_t c = (fx - 70) / 10, r = fy / 10;
    if (!FireCell(c, r)) return false;
    return fx >= 71 + 10 * c && fx <= 78 + 10 * c && fy >= 10 * r + 1 && fy <= 10 * r + 8;
}

// An arrow key sets state 1 and no key release takes it back, so the figure walks on until it
// squats or the game is decided. Squatting leaves state and direction alone, so the walk resumes
// when posture returns to 0.
void TVy_FireToadHandle::KeyDown(uint16_t& key, uint32_t) {
    if (state == 2) return;
    switch (key) {
    case 32: posture = 1; break;
    case 37: direction = 2, state = 1; break;
    case 38: direction = 1, state = 1; break;
    case 39: direction = 4, state = 1; break;
    case 40: direction = 3, state = 1; break;
    default: break;
    }
}

void TVy_FireToadHandle::KeyUp(uint16_t& key, uint32_t) {
    if (state != 2 && key == 32) posture = 0;
}

void TVy_FireToadHandle::MouseDown(int32_t, uint32_t, int32_t, int32_t) { posture = 1; }
void TVy_FireToadHandle::MouseUp(int32_t, uint32_t, int32_t, int32_t) { posture = 0; }

void TVy_FireToadHandle::MoveBat(TToadBat& b, uint32_t now) {
    static constexpr int32_t kDx[8] = {-4, 4, 0, -4, 0, 4, -4, 4}, kDy[8] = {-4, 0, 4, 0, -4, 4, 4, -4};
    if (now - b.directionStamp >= 500) {
        b.directionStamp = now;
        b.direction = Random().Next(8);
    }
    b.x = std::clamp(b.x + kDx[b.direction & 7], 80, 720);
    b.y = std::clamp(b.y + kDy[b.direction & 7], 30, 450);
    // The hit box is rebuilt after the clamp, so it matches the position drawn; Step must call
    // MoveBat before it tests for overlap.
    b.hit = TRect{b.x + 8, b.y + 4, b.x + 45, b.y + 17};
}

// The outcome is fixed when the game is first decided: the checks that go on during the
// closing pause no longer change it.
void TVy_FireToadHandle::Decide(bool won, uint32_t now) {
    if (state == 2) return;
    state = 2;
    success = won;
    if (!won) {
        posture = 2;
        fallStamp = now;
    }
    LogInfo(std::string("fire toad: ") + (won ? "reached the toad" : "failed"));
}

bool TVy_FireToadHandle::Step(Tqo_PlainPic* work) {
    const uint32_t now = TickNow();
    if (now - bgStamp >= 300) bgStamp = now, bgIndex = (bgIndex + 1) % 3;
    if (work) work->Blit(80, 10, backgrounds_[static_cast<size_t>(bgIndex)], 0);
    if (now - toadStamp >= 200) toadStamp = now, toadFrame = (toadFrame + 1) % 4;
    if (posture == 0) {
        if (now - walkStamp >= 200) walkStamp = now, walkFrame = (walkFrame + 1) % 4;
        int32_t row = 0;
        if (state == 1) {
            // Indexed by direction: 1 up, 2 left, 3 down, 4 right. The right arrow gives direction
            // 4, so x grows by 2 and the sheet row starts at 135.
            static constexpr int32_t kStepX[5] = {0, 0, -2, 0, 2}, kStepY[5] = {0, -2, 0, 2, 0};
            x += kStepX[direction % 5];
            y += kStepY[direction % 5];
            row = (direction - 1) * 45;
        }
        if (work) BlitArcadeFrame(*work, x, y, walk_, TRect{walkFrame * 45, row, walkFrame * 45 + 45, row + 45});
    } else if (posture == 1) {
        if (work) BlitArcadeFrame(*work, x, y, squat_, TRect{0, (direction - 1) * 45, 45, direction * 45});
    } else if (now - fallStamp < 2000 && work) {
        work->Blit(x + 5, y + 5, fall_, 1);
    }
    if (work) work->Blit(650, 370, toad_[static_cast<size_t>(toadFrame)], 1);
    const int32_t footX = x + 19, footY = y + 35;
    const TRect body{x + 8, y + 3, x + 30, y + 27};
    // The count adds up over the whole game and is never reset. With steps of 2 pixels, walking
    // straight across one burning cell puts the foot inside it on four frames, which already
    // exceeds the limit of three.
    if (FootOnFire(footX, footY)) ++fireCount;
    for (TToadBat& b : bats) {
        MoveBat(b, now);
        if (now - b.frameStamp >= 80) b.frameStamp = now, b.frame = (b.frame + 1) % 4;
    }
    // Bat 0 is painted again after bat 1, so it ends up on top where they overlap.
    if (work)
        for (size_t i : {size_t{0}, size_t{1}, size_t{0}})
            BlitArcadeFrame(*work, bats[i].x, bats[i].y, bat_, TRect{bats[i].frame * 60, 0, bats[i].frame * 60 + 60, 35});
    // The goal is tested first, so reaching it on the same frame as a bat's touch or the third
    // burn still wins.
    if (footX >= kToadTarget.Left && footX < kToadTarget.Right && footY >= kToadTarget.Top && footY < kToadTarget.Bottom)
        Decide(true, now);
    for (const TToadBat& b : bats)
        if (posture != 1 && ToadOverlap(b.hit, body)) Decide(false, now);
    if (fireCount >= 3) Decide(false, now);
    auto* text = ChineseRenderer().get();
    if (work && text) {
        text->DrawLargeTextOnPic(130, 8, 2, 0xFFE0, 0, 350, 30, "以方向键控制主角寻找火蟾蜍", *work, true);
        text->DrawLargeTextOnPic(130, 37, 2, 0xFFE0, 0, 300, 30, "按空白键躲避蝙蝠的攻击", *work, true);
    }
    const int32_t elapsed = static_cast<int32_t>((platform::TickMs32() - startMs) / 1000);
    if (elapsed >= 120) Decide(false, now);
    if (state != 2) remainingSeconds = 120 - elapsed;
    if (work && text) {
        text->DrawLargeTextOnPic(550, 8, 2, 0xFFE0, 0, 300, 30, "剩余时间:", *work, true);
        text->DrawLargeTextOnPic(680, 8, 2, 0xFFE0, 0, 300, 30, std::to_string(remainingSeconds), *work, true);
        if (state == 2)
            text->DrawLargeTextOnPic(300, 250, 2, 0xFFE0, 0, 300, 30, success ? "闯 关 成 功" : "闯 关 失 败", *work, true);
    }
    if (state != 2) return false;
    if (!decidedTaken) {
        decidedTaken = true;
        decidedAt = now;
    }
    if (now - decidedAt <= 3000) return false;
    SmallGameResult() = success ? 1 : 0;
    if (!success) Context().MessageLog().AddNote("被火烧伤...路人救至破庙...", 0);
    // The host frees this object in the call: nothing of it is touched afterwards.
    if (SceneCtrl()) SceneCtrl()->EndSmallGame();
    return true;
}

void TVy_FireToadHandle::Draw(Tqo_PlainPic& work, int32_t, int32_t) { Step(&work); }

}  // namespace qc
