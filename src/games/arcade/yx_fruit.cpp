/*
 * Moves a falling-fruit game forward in four independently timed steps, all started from Run:
 * falling, releasing, walking with catching, and the catch effect. A press only stores a target,
 * which Walk approaches step by step, and Draw only reads the state the steps leave. The slots are
 * a fixed pool shared by Release, Fall and CatchTest, with state -1 marking a slot for reuse.
 */
#include "games/arcade/yx_fruit.h"

#include <algorithm>
#include <cstdlib>

#include "base/diag.h"
#include "base/random.h"
#include "games/arcade/arcade_pictures.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"

namespace qc {

uint32_t CFruit::fallStamp = 0, CFruit::releaseStamp = 0, CFruit::walkStamp = 0, CFruit::effectStamp = 0;

CFruit::CFruit() {
    LoadArcadeBackground("pic\\yx_jpg.mrg", "fruit", 640, 480, field_);
    field_.SetKeyMask(1);
    field_.SetColorKey(0x07E0);
    LoadArcadeSprite("pic\\yx_bmp.mrg", "fruit", sheet_);
}

void CFruit::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    catcher.targetX = std::clamp(x, 140, 660);
    catcher.targetY = y;
}

void CFruit::Fall() {
    for (TFruitSlot& s : slots) {
        if (s.state != 1) continue;
        s.y += 10;
        if (s.y <= 460) continue;
        // Falling moves in tens from 0, so a missed item gets here at 470 and is set back to 460
        // before its slot is freed.
        s.y = 460;
        s.state = -1;
        if (s.kind != 5) splashX = s.x, splashY = 460;
    }
}

bool CFruit::Release() {
    const auto free = std::find_if(slots.begin(), slots.end(), [](const TFruitSlot& s) { return s.state == -1; });
    // With all 20 slots falling this release is skipped, and fruitCount stays as it was.
    if (free == slots.end()) return false;
    free->x = 130 + Random().Next(540);
    free->y = 0;
    free->state = 1;
    free->kind = Random().Next(6);
    // Bombs (kind 5) do not bring the end nearer. The 60th fruit ends the game as it appears, so
    // it can never be caught.
    if (free->kind != 5) ++fruitCount;
    if (fruitCount != 60) return false;
    SmallGameResult() = score;
    // The host frees this object in the call: nothing of it is touched afterwards.
    if (SceneCtrl()) SceneCtrl()->EndSmallGame();
    return true;
}

void CFruit::Walk() {
    Role& c = catcher;
    c.facing = c.x < c.targetX ? 1 : -1;
    const int32_t d = std::abs(c.targetX - c.x);
    // The dead zone suits the step of 15: from 10 to 24 pixels away, one step leaves at most 9, so
    // the catcher stops instead of swinging about the target. From 10 away it passes by 5 and then
    // stands.
    if (d < 10) {
        if (c.state == 2) c.walkFrame = 0, c.facing = 0;
        c.state = 1;
    } else {
        if (c.state == 1) c.walkFrame = 0;
        c.state = 2;
    }
    if (c.state == 1) {
        c.walkFrame = 0;
    } else {
        c.x += 15 * c.facing;
        c.walkFrame = (c.walkFrame + 1) % 4;
    }
    c.x = std::clamp(c.x, 140, 660);
}

void CFruit::CatchTest() {
    for (TFruitSlot& s : slots) {
        if (s.state != 1 || std::abs(s.x - catcher.x) >= 20 || std::abs(s.y - catcher.y) >= 20) continue;
        s.state = -1;
        if (s.kind == 5) {
            score = std::max(score - 5, 0);
            catcher.effect = 1;
        } else {
            ++score;
            catcher.effect = 2;
        }
        catcher.effectFrame = 0;
        LogInfo("falling fruit: " + std::string(s.kind == 5 ? "bomb" : "fruit") + " caught, score " +
                std::to_string(score));
    }
}

void CFruit::Run(int32_t, int32_t) {
    const uint32_t now = platform::TickMs32();
    // The unsigned difference stays right when the tick counter wraps. A late Run makes one step,
    // not several.
    if (now - fallStamp > 90) {
        fallStamp = now;
        Fall();
    }
    if (now - releaseStamp > 1400) {
        releaseStamp = now;
        // Release may have freed this object, so no member may be used after it returns true.
        if (Release()) return;
    }
    if (now - walkStamp > 120) {
        walkStamp = now;
        Walk();
        CatchTest();
    }
    if (now - effectStamp > 100) {
        effectStamp = now;
        // effectFrame goes 0, 1, 2 and is cleared on the third tick, together with the effect that
        // Draw tests.
        if (catcher.effectFrame != -1 && ++catcher.effectFrame > 2) catcher.effect = catcher.effectFrame = -1;
    }
}

std::string CFruit::ScoreText() const { return "分数=" + std::to_string(score) + "/" + std::to_string(fruitCount); }

void CFruit::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    BlitArcadeFrame(work, 80, 0, field_, TRect{0, 0, 640, 480}, FrameBlit::Opaque);
    TRect frame{0, 300, 120, 410};
    if (catcher.state == 2) {
        const int32_t row = catcher.facing >= 0 ? 80 : 190;
        frame = TRect{120 * catcher.walkFrame, row, 120 * catcher.walkFrame + 120, row + 110};
    }
    if (catcher.effect == 1) BlitRectBright(work, catcher.x - 60, catcher.y - 55, sheet_, frame, 40);
    else if (catcher.effect == 2) BlitRectBright(work, catcher.x - 60, catcher.y - 55, sheet_, frame, 128);
    else BlitArcadeFrame(work, catcher.x - 60, catcher.y - 55, sheet_, frame);
    for (const TFruitSlot& s : slots)
        if (s.state == 1) BlitArcadeFrame(work, s.x - 20, s.y - 20, sheet_, TRect{40 * s.kind, 0, 40 * s.kind + 40, 40});
    if (splashX != 0 && splashY != 0) BlitArcadeFrame(work, splashX - 20, splashY - 20, sheet_, TRect{0, 40, 40, 80});
    if (ChineseRenderer()) ChineseRenderer()->DrawLargeTextOnPic(80, 0, 1, 0xFFE0, 0, 640, 24, ScoreText(), work, true);
}

}  // namespace qc
