/*
 * Runs a one-minute game of netting bees and carrying them to the open hive. Run drives everything
 * timed: it moves the bees, releases new ones and counts down, then hands over the score and ends
 * the game. The mouse handlers take the net from ready to full or empty and back, and a bee scores
 * only if the button is let go over the open hive. A slot with state -1 is free for ReleaseBee.
 */
#include "games/arcade/yx_bee.h"

#include <cstdlib>
#include <string>

#include "base/diag.h"
#include "base/random.h"
#include "games/arcade/arcade_pictures.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_cursor.h"

namespace qc {

// The stamps outlive a game and the constructor leaves them alone, so the first Run of a new game
// releases a bee and takes off a second at once if over 1000 ms have passed since the last stamp.
uint32_t CBee::hiveStamp = 0, CBee::moveStamp = 0, CBee::secondStamp = 0;
int32_t CBee::remainingSeconds = 60;

CBee::CBee() {
    LoadArcadeBackground("pic\\yx_jpg.mrg", "bee", 640, 480, meadow_);
    LoadArcadeSprite("pic\\yx_bmp.mrg", "bee", sheet_);
    if (GameCursor()) {
        // A missing or unreadable file leaves its cursor without a picture: the arrow shows.
        GameCursor()->LoadScreenCursor(kNetReady, "cursor\\Cur82_01.ani");
        GameCursor()->LoadScreenCursor(kNetEmpty, "cursor\\Cur82_02.ani");
        GameCursor()->LoadScreenCursor(kNetFull, "cursor\\Cur82_03.ani");
    }
    SetNet(kNetReady);
    openHive = Random().Next(3);
    remainingSeconds = 60;
}

CBee::~CBee() {
    if (GameCursor()) GameCursor()->SetScreenCursor(0);
}

void CBee::SetNet(int32_t cursor) {
    // The net state doubles as the cursor number, so changing it only through here keeps the
    // pointer in step with the rules.
    net = cursor;
    if (GameCursor()) GameCursor()->SetScreenCursor(cursor);
}

void CBee::RandomPoint(int32_t& x, int32_t& y) {
    x = 80 + Random().Next(600);
    y = 200 + Random().Next(260);
}

void CBee::CheckBee(TBeeSlot& b) {
    // Steps of 8 and 5 pixels seldom land exactly on a target, so coming within 15 on both axes
    // counts as arrival.
    if (std::abs(b.x - b.targetX) < 15 && std::abs(b.y - b.targetY) < 15) RandomPoint(b.targetX, b.targetY);
    if (b.x < 70 || b.x > 680 || b.y > 440) {
        b.state = -1;
        return;
    }
    if (b.y < 200) RandomPoint(b.targetX, b.targetY);
}

void CBee::MoveBees() {
    for (TBeeSlot& b : bees) {
        if (b.state != 1) continue;
        CheckBee(b);
        if (b.state != 1) continue;
        b.direction = b.targetX > b.x ? 1 : -1;
        b.x += b.targetX > b.x ? 8 : -8;
        b.y += b.targetY > b.y ? 5 : -5;
        b.wingFrame = (b.wingFrame + 1) % 2;
        // Checked again after the step, so a bee that has just left the field is freed before it
        // can be drawn or caught.
        CheckBee(b);
    }
}

void CBee::ReleaseBee() {
    for (TBeeSlot& b : bees) {
        if (b.state != -1) continue;
        const bool right = Random().Next(2) == 1;
        b.state = 1;
        // 680 is the last x that CheckBee accepts; a start further right would free the bee before
        // it moved.
        b.x = right ? 110 : 680;
        b.direction = right ? 1 : -1;
        int32_t unusedX = 0;
        RandomPoint(unusedX, b.y);
        RandomPoint(b.targetX, b.targetY);
        return;
    }
}

void CBee::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    if (net != kNetReady) return;
    for (TBeeSlot& b : bees) {
        if (b.state != 1 || std::abs(b.x - x) >= 13 || std::abs(b.y - y) >= 13) continue;
        // The slot is freed at the catch, so a bee dropped away from the open hive is lost without
        // a point.
        b.state = -1;
        SetNet(kNetFull);
        return;
    }
    SetNet(kNetEmpty);
}

void CBee::MouseUp(int32_t, uint32_t, int32_t x, int32_t y) {
    if (net == kNetFull) {
        if (std::abs(x - kHiveX[openHive]) < 30 && std::abs(y - kHiveY) < 30) {
            ++score;
            LogInfo("bee swatting: bee delivered, score " + std::to_string(score));
            openHive = Random().Next(3);
        }
        SetNet(kNetReady);
    } else if (net == kNetEmpty) {
        SetNet(kNetReady);
    }
}

void CBee::Run(int32_t, int32_t) {
    const uint32_t now = platform::TickMs32();
    if (now - hiveStamp > 180) {
        hiveStamp = now;
        hiveFrame = (hiveFrame + 1) % 2;
        MoveBees();
    }
    // A second clock for the same movement: when both are due in one call, the bees step twice, 16
    // pixels across.
    if (now - moveStamp > 100) {
        moveStamp = now;
        MoveBees();
    }
    if (now - secondStamp > 1000) {
        secondStamp = now;
        ReleaseBee();
        // One call takes off at most one second, however late it comes, so a stall lengthens the
        // game.
        if (--remainingSeconds <= 0) {
            SmallGameResult() = score;
            // The host frees this object in the call: nothing of it is touched afterwards.
            if (SceneCtrl()) SceneCtrl()->EndSmallGame();
        }
    }
}

void CBee::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    BlitArcadeFrame(work, 80, 0, meadow_, TRect{0, 0, 640, 480}, FrameBlit::Opaque);
    for (int32_t h = 0; h < 3; ++h) {
        const TRect frame = h == openHive ? TRect{80 * hiveFrame, 100, 80 * hiveFrame + 80, 200} : TRect{0, 0, 80, 100};
        BlitArcadeFrame(work, kHiveX[h] - 40, kHiveY - 50, sheet_, frame);
    }
    for (const TBeeSlot& b : bees)
        if (b.state == 1)
            BlitArcadeFrame(work, b.x - 12, b.y - 12, sheet_, b.direction == 1 ? TRect{280, 25, 305, 50} : TRect{280, 0, 305, 25});
    BlitArcadeFrame(work, 80, 0, sheet_, TRect{280, 120, 320, 160});
    if (ChineseRenderer()) {
        ChineseRenderer()->DrawLargeTextOnPic(120, 0, 1, 0xFFE0, 0, 640, 24, std::to_string(score), work, true);
        ChineseRenderer()->DrawLargeTextOnPic(400, 0, 1, 0xF800, 0, 640, 24, std::to_string(remainingSeconds), work, true);
    }
}

}  // namespace qc
