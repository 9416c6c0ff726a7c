/*
 * Runs a timed game in which flies wander and stabs kill those inside a fixed zone. Run re-rolls
 * how the flies behave, KeyDown judges a stab at the moment of the key press, and Step moves and
 * paints the flies, shows the clock and ends the game. The handlers and Step meet in pose,
 * stabTime, hitEffect and fliesLeft, and the times they compare come from TickNow. Fly positions
 * and zones share one coordinate system, which Step shifts by (74, 4) for the screen.
 */
#include "games/arcade/wy_flapfly.h"

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"

namespace qc {

// Directions 1 to 8 run from down through right, up and left in steps of 45 degrees, with 8 as the
// default case. The wall checks also run when `move` is false, so a hovering fly that started at x
// -11 is still pushed inside.
TRect Twy_Fly::MoveAndDraw(bool move, uint32_t now) {
    if (move) {
        const int32_t dx = Random().Next(8), dy = Random().Next(8);
        switch (direction) {
        case 1: y += dy; break;
        case 2: x += dx, y += dy; break;
        case 3: x += dx; break;
        case 4: x += dx, y -= dy; break;
        case 5: y -= dy; break;
        case 6: x -= dx, y -= dy; break;
        case 7: x -= dx; break;
        default: x -= dx, y += dy; break;
        }
    }
    // Turns three places on, wrapping within 1 to 8: 1 becomes 4 and 6 becomes 1. A fly in a
    // corner turns twice. The push of 8 outweighs the largest step of 7, so a fly at 11 that moves
    // left to 4 ends at 12.
    auto turn = [this] { direction = (direction + 2) % 8 + 1; };
    if (x <= 10) x += 8, turn();
    if (y <= 10) y += 8, turn();
    if (x >= 600) x -= 8, turn();
    if (y >= 150) y -= 8, turn();
    const bool firstSide = direction >= 1 && direction <= 4;
    const TRect first = firstSide ? TRect{91, 0, 134, 45} : TRect{0, 0, 44, 45};
    const TRect second = firstSide ? TRect{135, 0, 180, 45} : TRect{45, 0, 90, 45};
    if (hovering) return first;
    const uint32_t beat = now - flapTime;
    if (beat <= 50) return first;
    if (beat < 100) return second;
    flapTime = now;
    return TRect{};
}

// Goes on sinking 3 per call: a fly killed at y 60 is last shown at 699, after 213 calls.
TRect Twy_Fly::DrawFalling() {
    y += 3;
    if (y > 699) return TRect{};
    return direction >= 1 && direction <= 4 ? TRect{0, 0, 44, 45} : TRect{91, 0, 134, 45};
}

Twy_FlapFly::Twy_FlapFly() {
    // The background is as large as the screen; what lies past the screen is cut off.
    LoadArcadeBackground("Pic\\MavGB3.mrg", "FlyBG", 800, 600, background_);
    {
        Tqo_MrgFile a("Pic\\MavGame4.mrg");
        LoadArcadeSprite(a, "FlyMan", man_);
        LoadArcadeSprite(a, "FlyManL", manL_);
        LoadArcadeSprite(a, "FlyManU", manU_);
        LoadArcadeSprite(a, "FlyManR", manR_);
        LoadArcadeSprite(a, "FlyHit", hit_);
        LoadArcadeSprite(a, "FlyShow", show_);
        // Every fly shows the same picture, loaded once.
        LoadArcadeSprite(a, "FlyLR", fly_);
    }
    Reset();
}

void Twy_FlapFly::Reset() {
    startTime = stabTime = TickNow();
    pose = 0;
    keyReleased = true;
    for (Twy_Fly& f : flies) {
        f.dead = false;
        f.x = Random().Next(600) - 11;
        f.y = Random().Next(150) - 11;
        f.direction = Random().Next(8) + 1;
        f.turnTime = startTime;
    }
    fliesLeft = 15;
}

void Twy_FlapFly::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    for (Twy_Fly& f : flies) {
        // The flies all get the same turnTime in Reset and again here, so they are re-rolled
        // together in one call.
        if (now - f.turnTime <= 1200) continue;
        switch (Random().Next(4)) {
        case 0: f.hovering = false; break;
        case 1: f.hovering = false, f.direction = f.direction % 8 + 1; break;
        case 2: f.hovering = false, f.direction = f.direction == 1 ? 8 : f.direction - 1; break;
        default: f.hovering = true; break;
        }
        f.turnTime = now;
    }
}

void Twy_FlapFly::KeyDown(uint16_t& key, uint32_t) {
    const uint32_t now = TickNow();
    // stabTime is also set by Reset, so the first half second takes no stab. keyReleased keeps a
    // held key from stabbing again through auto-repeat; only letting go of the key that matches
    // pose re-arms it.
    if (fliesLeft <= 0 || (now - startTime) / 1000 >= 50 || now - stabTime <= 500 || !keyReleased) return;
    if (key < 37 || key > 39) return;
    const int32_t dir = key - 36;  // 1 left, 2 up, 3 right
    pose = dir;
    keyReleased = false;
    stabTime = now;
    for (Twy_Fly& f : flies) {
        // Tests the fly's top left corner, not its whole picture: for the up zone a fly at (250,
        // 20) dies, one at x 283 does not. The loop goes on, so one stab can kill several.
        if (f.dead || !Twy_Fly::InZone(kZones[static_cast<size_t>(dir - 1)], f.x, f.y)) continue;
        hitEffect = dir;
        f.dead = true;
        if (--fliesLeft == 0) doneTime = now;
        LogInfo("swat the flies: fly killed, " + std::to_string(15 - fliesLeft) + " in all");
    }
}

void Twy_FlapFly::KeyUp(uint16_t& key, uint32_t) {
    if ((key == 37 && pose == 1) || (key == 38 && pose == 2) || (key == 39 && pose == 3)) keyReleased = true;
}

std::string Twy_FlapFly::ClockText(int32_t& colour) const {
    const int32_t r = 50 - static_cast<int32_t>((TickNow() - startTime) / 1000);
    if (fliesLeft == 0) {
        colour = 0xFFFF;
        return "苍蝇功修练成功!!";
    }
    if (r > 0) {
        colour = 0xFFE0;
        return "剩余时间 : " + std::to_string(r);
    }
    colour = 0xF800;
    return "时间到，苍蝇功修练失败!";
}

bool Twy_FlapFly::Step(Tqo_PlainPic* work) {
    const uint32_t now = TickNow();
    auto* font = ChineseRenderer().get();
    if (work) {
        BlitArcadeFrame(*work, 74, 4, background_, TRect{0, 0, 726, 596}, FrameBlit::Opaque);
        const Tqo_Mem8bit* man = &man_;
        // Only the picture returns to rest after 200 ms; pose keeps its value because KeyUp needs
        // it to recognise the key.
        if (pose != 0 && now - stabTime <= 200) man = pose == 1 ? &manL_ : pose == 2 ? &manU_ : &manR_;
        work->Blit(179, 29, *man, 1);
    }
    if (hitEffect != 0) {
        // These are screen positions with entry 0 unused; less the (74, 4) shift, the left one is
        // (90, 55), inside the left zone.
        static constexpr int32_t kHitX[4] = {0, 164, 339, 564}, kHitY[4] = {0, 59, 19, 64};
        const uint32_t since = now - stabTime;
        if (since >= 200) {
            hitEffect = 0;
        } else if (work) {
            const TRect cell = since <= 100 ? TRect{0, 0, 37, 36} : TRect{38, 0, 76, 36};
            BlitArcadeFrame(*work, kHitX[hitEffect], kHitY[hitEffect], hit_, cell);
        }
    }
    for (Twy_Fly& f : flies) {
        const TRect cell = f.dead ? f.DrawFalling() : f.MoveAndDraw(!f.hovering, now);
        if (work && !cell.IsEmpty()) BlitArcadeFrame(*work, f.x + 74, f.y + 4, fly_, cell);
    }
    if (work) {
        work->Blit(74, 379, show_, 1);
        if (font) {
            font->DrawLargeTextOnPic(149, 404, 1, 0xFFE0, 0, 640, 16, "* " + std::to_string(15 - fliesLeft), *work, true);
            font->DrawTextOnPic(494, 434, 1, 0xFFE0, 0, 220, 16, "游戏说明：用←键、↑键、→键将头上乱飞的苍蝇全部刺死。。", *work,
                                true);
        }
    }
    const int32_t r = 50 - static_cast<int32_t>((now - startTime) / 1000);
    int32_t colour = 0;
    const std::string clock = ClockText(colour);
    // Time is up at r 0, but the closing text stays until r reaches -5, 55 seconds after the
    // start. KeyDown refuses stabs from second 50, so a lost game cannot turn into a win in
    // between.
    if (fliesLeft > 0 && r <= -5) {
        // The host frees this object in the call: nothing of it is touched afterwards.
        if (SceneCtrl()) SceneCtrl()->EndSmallGame();
        return true;
    }
    if (work && font) font->DrawLargeTextOnPic(79, 444, 1, colour, 0, 640, 16, clock, *work, true);
    if (fliesLeft > 0 && r <= 0) SmallGameResult() = 0;
    if (fliesLeft == 0) {
        SmallGameResult() = 1;
        if ((now - doneTime) / 1000 > 5) {
            if (SceneCtrl()) SceneCtrl()->EndSmallGame();
            return true;
        }
    }
    return false;
}

void Twy_FlapFly::Draw(Tqo_PlainPic& work, int32_t, int32_t) { Step(&work); }

}  // namespace qc
