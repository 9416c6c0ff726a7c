/*
 * Simulates a figure that must stay on rising, sideways-moving stones until the countdown ends.
 * TLightJump joins two halves: TFlyStone moves and draws the stones and keeps the clock, and
 * TPlayerJump handles steering, falling, contact, damage and the result. Each changes the other's
 * fields, for example the player's position during the opening ride and the stones' collapse flag.
 * In each frame the stones go first, in Run as in Draw, so contact is judged on their new
 * positions and the figure is painted over them. Speeds are scaled as elapsed milliseconds times a
 * speed times 0.007.
 */
#include "games/arcade/light_jump.h"

#include <algorithm>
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

// Left-to-right test points of the spikes; TPlayerJump::Run pairs even indexes with height 49 and
// odd ones with 74.
constexpr int32_t kSpikeX[17] = {12, 47, 87, 123, 159, 195, 235, 271, 308, 344, 383, 419, 456, 492, 531, 568, 605};

bool In(int32_t px, int32_t py, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return px >= left && px < right && py >= top && py < bottom;
}

// Stones begin partly left of the field and leave through its top, so the rectangle is clipped
// before it is drawn.
void DrawInField(Tqo_PlainPic& work, const Tqo_MemSur& pic, int32_t x, int32_t y, TRect frame) {
    ClipToGameArea(x, y, frame);
    BlitArcadeFrame(work, x, y, pic, frame);
}

}  // namespace

// Gives width, height and standing depth. The depth is how far below the stone's top the figure's
// base line rests: 7 on a trunk, 24 on kind 3. Other kinds count as the plain trunk.
TFlyStone::KindInfo TFlyStone::Kind(int32_t kind) {
    switch (kind) {
    case 2: return {188, 94, 15};
    case 3: return {186, 83, 24};
    case 4: return {172, 34, 7};
    default: return {168, 34, 7};
    }
}

// Sets a 250-pixel path whose left end is also the starting x: a draw of 200 gives 50 to 300. An
// even second draw starts the stone towards the left end, an odd one towards the right.
void TFlyStone::Place(TStone& s, int32_t targetDraw) {
    int32_t x = 0;
    while (x < 1) x = Random().Next(600 - stoneWidth / 2);
    s.x = x - 150;
    s.left = s.x;
    s.right = s.x + 250;
    s.target = Random().Next(targetDraw) % 2 == 0 ? s.left : s.right;
}

// The program's random source is seeded once at start-up (and by a seeded run), so the
// game draws from it as it stands instead of seeding it again from the clock.
TFlyStone::TFlyStone() {
    LoadArcadeBackground("pic\\MavGB.mrg", "LightJump", 640, 480, background);
    background.SetKeyMask(1);
    background.SetColorKey(0);
    {
        Tqo_MrgFile a("pic\\MavGame.mrg");
        LoadArcadeSprite(a, "trunk", trunk_);
        LoadArcadeSprite(a, "rock_01", rock1_);
        LoadArcadeSprite(a, "rock_02", rock2_);
        LoadArcadeSprite(a, "rock_03", spikes_);
    }
    number_.x = 86;
    number_.y = 14;
    const uint32_t now = TickNow();
    for (TStone& s : stones) {
        Place(s, 100);
        s.y = 500;
        // kKinds holds digit characters, so subtracting '0' turns the drawn one into a kind
        // number.
        s.kind = kKinds[Random().Next(30)] - '0';
        s.startX = s.x;
        s.startY = s.y;
        s.frameTimer = now;
    }
    // The first stone is fixed as a plain trunk near the bottom, at 480 - 17 = 463, because the
    // figure starts on it. The others get their timers from Respawn when they come into play.
    stones[0].kind = 1;
    stones[0].startY = 480 - 34 / 2;
    stones[0].slideTime = stones[0].riseTime = now;
    spawnTimer = secondTimer = now;
}

// Puts a stone below the field, at y 531 to 599, and restarts both timers so that its movement is
// measured from now.
void TFlyStone::Respawn(size_t i) {
    TStone& s = stones[i];
    Place(s, 10);
    s.y = 0;
    while (s.y < 531) s.y = Random().Next(600);
    s.kind = kKinds[Random().Next(24)] - '0';
    s.startX = s.x;
    s.startY = s.y;
    s.slideTime = s.riseTime = TickNow();
}

void TFlyStone::Run(TPlayerJump& player) {
    // Once the time is up the stones stop moving and no new ones appear.
    if (seconds <= 0) return;
    const uint32_t now = TickNow();
    // Drawn anew on each call, so the gap between new stones has no fixed length but lies above
    // 2,500 ms.
    const int32_t r = 1001 + Random().Next(499);
    if (now - spawnTimer > static_cast<uint32_t>(1500 + r)) {
        if (active < static_cast<int32_t>(stones.size())) {
            Respawn(static_cast<size_t>(active));
            ++active;
        }
        spawnTimer = now;
    }
    for (size_t i = 0; i < static_cast<size_t>(active); ++i) {
        TStone& s = stones[i];
        const int32_t d = static_cast<int32_t>((now - s.slideTime) * 20 * 0.007);
        // Turns round after the stone has passed an end: at or beyond target it heads for left,
        // below target for right. target therefore names the end it is moving towards, which the
        // player's edge test relies on.
        if (s.x < s.target) {
            s.target = s.right;
            s.x = s.startX + d;
        } else {
            s.target = s.left;
            s.x = s.startX - d;
        }
        // The sideways origin moves along each frame, so only the time since the last call counts:
        // 60 ms gives 8 pixels.
        s.startX = s.x;
        s.slideTime = now;
        // The rise is measured from a fixed startY and riseTime, about 49 pixels a second, so
        // rounding does not add up from frame to frame.
        s.y = s.startY - static_cast<int32_t>((now - s.riseTime) * 7 * 0.007);
        if (s.y < -150) Respawn(i);
        // The first two seconds the figure rides on the first stone.
        if (seconds >= 59) {
            player.x = player.startX = stones[0].x + stoneWidth / 2 - 42;
            player.moveTime = now;
        }
    }
}

void TFlyStone::Draw(Tqo_PlainPic* work, TPlayerJump& player) {
    const uint32_t now = TickNow();
    if (work) BlitArcadeFrame(*work, 85, 44, background, TRect{11, 40, 629, 469});
    // One flag serves all stones: while it holds, each kind 4 trunk in play is drawn broken and
    // the figure is pushed down. It starts 1,500 ms after the first contact and is cleared after
    // 2,000 ms.
    const bool broken = collapse && now - collapseTime > 1500;
    if (broken) {
        player.y = player.startY + static_cast<int32_t>((now - player.moveTime) * 65 * 0.007);
        player.airborne = true;
        if (now - collapseTime > 2000) collapse = false;
    }
    for (size_t i = 0; i < static_cast<size_t>(active); ++i) {
        TStone& s = stones[i];
        if (s.kind == 2 && now - s.frameTimer > 30) {
            s.frame = static_cast<uint16_t>(s.frame % 3 + 1);
            s.frameTimer = now;
        }
        if (!work) continue;
        const int32_t x = s.x + 74, y = s.y + 4;
        switch (s.kind) {
        case 2: DrawInField(*work, rock1_, x, y, TRect{0, 94 * (s.frame - 1), 188, 94 * s.frame}); break;
        case 3: DrawInField(*work, rock2_, x, y, TRect{0, 0, 186, 83}); break;
        case 4:
            if (broken) DrawInField(*work, rock1_, x, y, TRect{187, 0, 221, 172});
            else DrawInField(*work, trunk_, x, y, TRect{0, 34, 172, 68});
            break;
        default: DrawInField(*work, trunk_, x, y, TRect{0, 0, 168, 34}); break;
        }
    }
    // The countdown lives in Draw, so it advances only while frames are drawn. It stops when the
    // player has lost and does not go below -1.
    if (now - secondTimer > 1000 && seconds >= 0 && !player.over) {
        --seconds;
        secondTimer = now;
    }
    if ((seconds <= 0 || player.over) && work && ChineseRenderer()) {
        if (player.over) ChineseRenderer()->DrawLargeTextOnPic(364, 244, 0, 0x001F, 0xF800, 300, 24, "Loser!", *work, true);
        else ChineseRenderer()->DrawLargeTextOnPic(359, 244, 0, 0x001F, 0xF800, 300, 24, "Winner!", *work, true);
    }
}

// Reads the first stone, so the stones must be built before the player. With startY 463 the figure
// begins at y 388.
TPlayerJump::TPlayerJump(const TFlyStone& stones) {
    LoadArcadeSprite("pic\\MavGame.mrg", "Jump01", sheet_);
    x = startX = stones.stones[0].startX + stones.stoneWidth / 2;
    y = startY = stones.stones[0].startY - 75;
    moveTime = frameTimer = TickNow();
}

// Makes the present position and time the new origin of movement. Without it, a change of
// direction would apply all the time since the old origin in one leap.
void TPlayerJump::Restart(uint32_t now) {
    startX = x;
    startY = y;
    moveTime = now;
}

bool TPlayerJump::Run(int32_t px, TFlyStone& fly) {
    const uint32_t now = TickNow();
    px = std::clamp(px, 40, 620);
    // The figure's steering centre is 42 pixels right of x, so dx is the distance from that centre
    // to the pointer.
    dx = px - x - 42;
    // resultPending lets the sound, the result and the end time be set once. A loss is recorded in
    // over before the time can run out, so it is never turned into a win.
    if (!over && fly.seconds < 1 && resultPending) {
        resultPending = false;
        PlaySoundEffect("sg17", true);
        SmallGameResult() = 1;
        endTimer = now;
        LogInfo("light-foot jump: the time ran out, won");
    } else if (over && resultPending) {
        resultPending = false;
        PlaySoundEffect("sg01", true);
        SmallGameResult() = 0;
        endTimer = now;
        LogInfo("light-foot jump: lost");
    }
    if (over || fly.seconds < 1) {
        if (now - endTimer > 3000) {
            // The host frees both objects in the call: nothing of them is touched afterwards.
            if (SceneCtrl()) SceneCtrl()->EndSmallGame();
            return true;
        }
        return false;
    }
    const uint32_t e = now - moveTime;
    if (airborne) {
        const int32_t d = static_cast<int32_t>(e * 48 * 0.007);
        if (dx > 0) x = startX + d;
        else if (dx < 0) x = startX - d;
        fallSpeed = static_cast<uint16_t>(fallSpeed + 2);
        // While there is no contact the origin is renewed each frame, so e spans one frame and the
        // growing fallSpeed gives the acceleration. From a grounded 4, the first 16 ms frame falls
        // (45 + 6) * 16 * 0.007, or 5 pixels.
        y = startY + static_cast<int32_t>((45 + fallSpeed) * e * 0.007);
    } else {
        if (fly.seconds <= 59) {
            const int32_t d = static_cast<int32_t>(e * 45 * 0.007);
            if (dx > 0) x = startX + d;
            else if (dx < 0) x = startX - d;
            // Stops the walk at the pointer: with px 300 and x at 262 the centre would be 304, so
            // x goes back to 258.
            if ((dx > 0 && px < x + 42) || (dx < 0 && x + 42 < px)) x = px - 42;
        }
        ++y;
        fallSpeed = 4;
    }
    int32_t contacts = 0, pushRight = 0, pushLeft = 0;
    for (size_t i = 0; i < static_cast<size_t>(fly.active); ++i) {
        const TStone& s = fly.stones[i];
        const TFlyStone::KindInfo k = TFlyStone::Kind(s.kind);
        // After the loop these hold the size of the last stone in play, which Place and the
        // opening ride then use.
        fly.stoneWidth = k.width;
        fly.stoneHeight = k.height;
        const int32_t left = s.x, top = s.y - 5, right = s.x + k.width, bottom = s.y + k.height;
        // Either of two points near the base of the figure is enough for footing. The box begins 5
        // pixels above the stone, so a slightly high figure still lands.
        auto feet = [&] { return In(x + 23, y + 72, left, top, right, bottom) || In(x + 56, y + 72, left, top, right, bottom); };
        if (s.kind == 4 && feet()) {
            ++contacts;
            // Snaps the figure to the standing depth, which also carries it upwards with the
            // stone: a trunk at y 400 puts it at 332.
            y = s.y + k.stand - 75;
            airborne = false;
            // Only the first contact sets the time; otherwise standing there would put off the
            // break for ever.
            if (!fly.collapse) fly.collapseTime = now;
            fly.collapse = true;
        } else if (s.kind != 4 && feet()) {
            ++contacts;
            y = s.y + k.stand - 75;
            airborne = false;
            fly.collapse = false;
            // lifeTimer is shared with the spikes, so after damage from either source nothing
            // costs life for 1,500 ms.
            if ((s.kind == 2 || s.kind == 3) && now - lifeTimer > 1500) {
                // Kind 2 also throws the figure to its right edge.
                if (s.kind == 2) x = s.x + k.width;
                life -= 5;
                lifeTimer = now;
                LogInfo("light-foot jump: a rock cost 5 life, " + std::to_string(life) + " left");
            }
            // At the outer 5 pixels of the edge the stone is moving towards, the figure is lifted
            // and thrown clear: with right at 300, a left foot at 296 lands at 326.
            if (s.target == s.right && In(x + 23, y + 72, right - 5, top, right, bottom)) y -= 15, x += 30;
            else if (s.target == s.left && In(x + 56, y + 72, left, top, left + 5, bottom)) y -= 15, x -= 30;
        }
        // Points on the body's left side inside a stone ask for a push to the right, and the other
        // way round. The pushes are applied once after the loop, so several stones still move the
        // figure only 5 pixels.
        if (!airborne) {
            if (In(x + 20, y + 42, left, top, right, bottom) || In(x + 30, y + 24, left, top, right, bottom)) ++pushRight;
            else if (In(x + 58, y + 42, left, top, right, bottom) || In(x + 50, y + 24, left, top, right, bottom)) ++pushLeft;
        }
    }
    if (contacts == 0) {
        Restart(now);
        airborne = true;
    }
    if (airborne && y >= 400 && y <= 450) PlaySoundEffect("sg09", true);
    if (pushRight > 0) x += 5;
    if (pushLeft > 0) x -= 5;
    // A jump asked for in the air waits for footing.
    if (!airborne && (jumpLeft || jumpRight)) {
        // A jump is an immediate shift, not a curve; falling begins when a later Run finds no
        // contact. If both directions were asked for, right wins and both requests are used up.
        y -= 50;
        x += jumpRight ? 65 : -65;
        jumpLeft = jumpRight = false;
        fly.collapse = false;
    }
    for (int32_t i = 0; i < 17; ++i) {
        const int32_t sy = i % 2 == 0 ? 49 : 74;
        if (In(kSpikeX[i], sy, x, y + 5, x + 44, y + 85) && now - lifeTimer > 1500) {
            --life;
            lifeTimer = now;
        }
    }
    // Life 0 still plays on; only a negative value, or leaving the field above or below, loses.
    if (life < 0 || y < -5 || y > 480) {
        over = true;
        endTimer = now;
    }
    return false;
}

void TPlayerJump::Draw(Tqo_PlainPic* work, const TFlyStone& fly) {
    const uint32_t now = TickNow();
    if (!over) {
        if (now - frameTimer > 48) {
            walkFrame = static_cast<uint16_t>(walkFrame % 6 + 1);
            standFrame = static_cast<uint16_t>(standFrame % 4 + 1);
            frameTimer = now;
        }
        TRect frame;
        const bool jump = jumpLeft || jumpRight;
        if (dx >= 6 && fly.seconds >= 1 && !jump) {
            frame = TRect{72 * (walkFrame - 1), 0, 72 * walkFrame, 84};
            // Run measures walking from startX and moveTime, so a turn must restart them here.
            if (!walkingRight) walkingRight = true, walkingLeft = false, Restart(now);
        } else if (dx < -5 && fly.seconds >= 1 && !jump) {
            frame = TRect{72 * (walkFrame - 1), 84, 72 * walkFrame, 168};
            if (!walkingLeft) walkingLeft = true, walkingRight = false, Restart(now);
        } else if (jumpLeft) {
            frame = TRect{360, 168, 432, 252};
        } else if (jumpRight) {
            frame = TRect{288, 168, 360, 252};
        } else {
            frame = TRect{72 * (standFrame - 1), 168, 72 * standFrame, 252};
        }
        // Close to the pointer the origin is renewed on every frame, so standing still does not
        // store up time for the next walk.
        if (dx >= -5 && dx <= 5) {
            walkingRight = walkingLeft = false;
            Restart(now);
        }
        if (work) DrawInField(*work, sheet_, x + 74, y + 4, frame);
    }
    if (!work) return;
    // The four border strips are painted after the stones and the figure, so whatever reaches past
    // the field's edge is covered.
    BlitArcadeFrame(*work, 74, 4, fly.background, TRect{0, 0, 11, 480});
    BlitArcadeFrame(*work, 85, 4, fly.background, TRect{11, 0, 629, 11});
    BlitArcadeFrame(*work, 703, 4, fly.background, TRect{629, 0, 640, 480});
    BlitArcadeFrame(*work, 85, 473, fly.background, TRect{11, 469, 629, 480});
    DrawInField(*work, fly.spikes_, 85, 14, TRect{0, 0, 617, 74});
    if (fly.seconds < 61) fly.number_.Draw(*work, fly.seconds);
}

void TPlayerJump::DrawLifeBar(Tqo_PlainPic& work) const {
    if (over) return;
    const int32_t sx = x + 74, sy = y + 4;
    auto fill = [&work](int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour) {
        left = std::max(left, 0), top = std::max(top, 0);
        right = std::min(right, work.Width()), bottom = std::min(bottom, work.Height());
        // The pitch is in bytes and a pixel takes two, hence the halving. The limits above keep
        // the writes inside the picture.
        for (int32_t py = top; py < bottom; ++py)
            for (int32_t px = left; px < right; ++px)
                work.Pixels()[static_cast<size_t>(py) * static_cast<size_t>(work.Pitch() / 2) + static_cast<size_t>(px)] = colour;
    };
    // The bar is 37 pixels wide, one per life point. Red is laid over all of it and the second
    // fill covers what is lost: life 12 leaves 12 red and 25 pale pixels.
    fill(sx + 21, sy - 8, sx + 58, sy - 5, 0xF800);
    fill(sx + 21 + std::max(life, 0), sy - 8, sx + 58, sy - 5, 0xEF7F);  // red 238, green 238, blue 255
}

// The player's constructor reads the first stone, so stones has to be the earlier member.
TLightJump::TLightJump() : player(stones) {}

void TLightJump::Run(int32_t x, int32_t) {
    stones.Run(player);
    // Stays the last step: this call may end the game, after which neither member may be used.
    player.Run(x, stones);
}

void TLightJump::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    stones.Draw(&work, player);
    player.Draw(&work, stones);
}

// The life bar is painted on the display once the scene is drawn, so the night tint does
// not reach it.
void TLightJump::DrawOverScene(Tqo_PlainPic& screen) { player.DrawLifeBar(screen); }

// Only notes the request; TPlayerJump::Run carries it out at the next footing.
void TLightJump::MouseDown(int32_t button, uint32_t, int32_t, int32_t) {
    if (button == 0) player.jumpLeft = true;
    else if (button == 1) player.jumpRight = true;
}

}  // namespace qc
