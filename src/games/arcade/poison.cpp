/*
 * Runs a timed catching game: creatures move between fixed places, and the player drags the wanted
 * one into the jar for points. The mouse calls only note press and release points; Run passes
 * through the wave's creatures, and MoveCreature grabs, drops or moves each. Step, reached through
 * Draw, paints the scene but also counts the seconds and starts a new wave once waveDone reaches
 * waveSize, so the game needs both Run and Draw to go on. When time is up Step stores the points,
 * and Run ends the game 3 s later.
 */
#include "games/arcade/poison.h"

#include <cmath>
#include <cstdlib>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "games/arcade/arcade_pictures.h"
#include "games/arcade/arcade_tables.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"

namespace qc {

namespace {

// The jar's mouth in game-area coordinates.
bool PoisonInJar(int32_t x, int32_t y) { return x >= 235 && x < 340 && y >= 370 && y < 464; }

// One coordinate of a straight run: `from` moved towards `from + delta` by the share
// d / len of the way.
int32_t PoisonAdvance(int32_t from, int32_t delta, double d, double len) {
    // Taking abs first makes the truncation the same both ways: d = 10, len = 50 and delta = -30
    // give a step of 6, so from - 6. The step isn't capped at the target, so the caller tests for
    // having passed it; len must be above 0.
    const int32_t step = static_cast<int32_t>(std::abs(delta) * d / len);
    return delta >= 0 ? from + step : from - step;
}

}  // namespace

TPoison::TPoison(int32_t gameKind) : kind(gameKind) {
    LoadArcadeBackground("pic\\MavGB.mrg", "PoisonBG", 640, 480, background_);
    {
        Tqo_MrgFile a("pic\\MavGame.mrg");
        LoadArcadeSprite(a, "Poison01", creatureSheet_);
        LoadArcadeSprite(a, "Poison02", scenery_);
        LoadArcadeSprite(a, "Poison03", jar_);
        LoadArcadeSprite(a, "Poison04", cursorSheet_);
        LoadArcadeSprite(a, "UDframe", upDown_);
        LoadArcadeSprite(a, "LRframe", leftRight_);
    }
    number_.x = 84;
    number_.y = 14;
    const uint32_t now = TickNow();
    for (int32_t i = 0; i < 5; ++i) {
        TPoisonCreature& c = creatures[static_cast<size_t>(i)];
        c.speed = static_cast<int16_t>(kSpeeds[i]);
        c.number = static_cast<uint8_t>(i + 1);
        StandAt(c, Random().Next(5) + 1);
        PickNextPlace(c);
        c.runStamp = c.pauseStamp = now;
    }
    hopFrameStamp = now;
    StartWave();
    PickWantedKind();
    countdownStamp = timeUpStamp = animStamp = jarStamp = cursorStamp = now;
    guardKey_ = static_cast<uint32_t>(Random().Next(0x7FFFFFFF)) | 1u;
    guarded_ = guardKey_;  // 0 points
}

// Places are centre points, while x and y are the top left of a 92 x 60 sheet cell, hence the 46
// and 30. drawY departs from y only in creature 0's hops.
void TPoison::StandAt(TPoisonCreature& c, int32_t place) {
    const PoisonPlace& p = PoisonPlaceOf(place);
    c.currentPlace = static_cast<uint8_t>(place);
    c.x = c.startX = p.x - 46;
    c.y = c.drawY = c.startY = p.y - 30;
}

// Puts one to four different creatures in play, listed as digit characters. The size stays below
// 5, so the retry loop can find enough of them. waveDone is left alone; Step zeroes it before
// calling.
void TPoison::StartWave() {
    waveSize = static_cast<uint8_t>(Random().Next(4) + 1);
    waveList.clear();
    const uint32_t now = TickNow();
    while (waveList.size() < waveSize) {
        const int32_t i = Random().Next(5);
        if (InWave(i)) continue;
        waveList.push_back(static_cast<char>('0' + i));
        creatures[static_cast<size_t>(i)].outOfPlay = false;
        creatures[static_cast<size_t>(i)].runStamp = now;
    }
}

// Draws again until the kind changes, so a catch never leaves the same kind wanted. The more of
// the 26 table entries hold a kind, the likelier it is.
void TPoison::PickWantedKind() {
    uint8_t k = wantedKind;
    while (k == wantedKind) k = kPoisonWantedKinds[static_cast<size_t>(Random().Next(26))];
    wantedKind = k;
}

// Picks one of up to four neighbours from a list that a 0 ends early. A place needs at least one
// neighbour, or there would be nothing to draw from.
void TPoison::PickNextPlace(TPoisonCreature& c) {
    const PoisonPlace& from = PoisonPlaceOf(c.currentPlace);
    int32_t count = 0;
    while (count < 4 && from.next[static_cast<size_t>(count)] != 0) ++count;
    c.nextPlace = from.next[static_cast<size_t>(Random().Next(count))];
    const PoisonPlace& to = PoisonPlaceOf(c.nextPlace);
    c.targetX = to.x;
    c.targetY = to.y;
    bool left = false;
    // The side faced follows from the place numbers, not from coordinates: from 3 a creature faces
    // left towards 1 or 4 and right otherwise.
    switch (c.currentPlace) {
    case 2: case 5: left = true; break;
    case 3: left = c.nextPlace == 1 || c.nextPlace == 4; break;
    default: left = false; break;
    }
    c.facingLeft = left;
    c.facingRight = !left;
}

void TPoison::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    pressX = x;
    pressY = y;
    pressed = true;
}

void TPoison::MouseUp(int32_t, uint32_t, int32_t x, int32_t y) {
    releaseX = x;
    releaseY = y;
    pressed = false;
}

bool TPoison::HoldsResult(int32_t result) const {
    return kind != 7 || (static_cast<uint32_t>(result) ^ guardKey_) == guarded_;
}

void TPoison::TryGrab(int32_t i) {
    const TPoisonCreature& c = creatures[static_cast<size_t>(i)];
    // Creature 0 is hit where it is drawn in mid-hop, the others at their ground position.
    const int32_t left = c.x + kBodyX[i], top = (i == 0 ? c.drawY : c.y) + kBodyY[i];
    if (pressX < left || pressX >= left + kBodyW[i] || pressY < top || pressY >= top + kBodyH[i]) return;
    creatures[static_cast<size_t>(i)].grabbed = true;
    // Keeps the same press from grabbing another creature later in this Run, so the lowest index
    // wins where two overlap.
    grabbedThisFrame = holding = true;
    heldIndex = static_cast<uint16_t>(i);
    cursorState = 3;
    PlaySoundEffect("sg06", true);
}

void TPoison::TryDropInJar(int32_t i) {
    TPoisonCreature& c = creatures[static_cast<size_t>(i)];
    // 7 matches no creature index and so stands for an empty hand.
    heldIndex = 7;
    cursorState = 1;
    holding = false;
    const uint32_t now = TickNow();
    if (PoisonInJar(releaseX, releaseY) && i == wantedKind) {
        PlaySoundEffect("sg08", true);
        c.caught = true;
        c.grabbed = false;
        StandAt(c, c.nextPlace);
        c.outOfPlay = true;
        // Creature 3 is worth 4 points. The mixed copy must follow each change, or HoldsResult
        // would refuse kind 7's result.
        points = static_cast<uint16_t>(points + i + 1);
        guarded_ = static_cast<uint32_t>(points) ^ guardKey_;
        ++waveDone;
        LogInfo("poison board: creature " + std::to_string(i) + " caught, points " + std::to_string(points));
        PickWantedKind();
        return;
    }
    c.grabbed = false;
    // Dropped outside the jar, or not being the wanted kind, the creature runs on from the release
    // point towards a spot 20 to 119 pixels higher and at most 25 to either side. nextPlace is
    // unchanged, so it is still put there when that run ends.
    c.x = c.startX = releaseX - kBodyW[i] / 2;
    c.y = c.drawY = c.startY = releaseY - kBodyH[i] / 2;
    c.targetX = releaseX + Random().Next(50) - 25;
    c.targetY = releaseY - Random().Next(100) - 20;
    c.runStamp = now;
}

void TPoison::MoveCreature(int32_t i) {
    TPoisonCreature& c = creatures[static_cast<size_t>(i)];
    if (c.outOfPlay) return;
    if (!c.caught && !c.grabbed && !grabbedThisFrame && (pressX != 0 || pressY != 0)) TryGrab(i);
    if (releaseX != 0 && releaseY != 0 && !c.caught && c.grabbed) {
        TryDropInJar(i);
        if (c.caught) return;
    }
    if (c.grabbed) return;
    const uint32_t now = TickNow();
    if (i == 0 && c.paused) {
        if (now - c.pauseStamp < 251) return;
        c.paused = false;
        hopFrameStamp = now;
    }
    // Creatures 1 and 2 halt once per run: paused stays set after the wait, so the zone isn't
    // tested again until a new wave clears it. During the wait the start point and stamp are
    // renewed, or the creature would leap ahead by the time it stood.
    if (i == 1 || i == 2) {
        if (!c.paused && PoisonInPauseZone(c.currentPlace, c.nextPlace, c.x + 46, c.y + 30)) {
            c.paused = true;
            c.pauseStamp = now;
        }
        if (c.paused && now - c.pauseStamp < (i == 2 ? 150u : 300u)) {
            c.startX = c.x;
            c.startY = c.y;
            c.runStamp = now;
            return;
        }
    }
    // Pixels covered since runStamp: at speed 10, 100 ms give 7.
    const double d = (now - c.runStamp) * c.speed * 0.007;
    int32_t dx = 0, dy = 0;
    if (i == 0) {
        // Creature 0 adds a step to its present position each time, so runStamp must be renewed
        // every frame, which Step does. The others measure the whole run from startX and startY.
        dx = c.targetX - 46 - c.x;
        dy = c.targetY - 30 - c.y;
        const double len = std::sqrt(double(dx) * dx + double(dy) * dy);
        if (len > 0) {
            c.x = PoisonAdvance(c.x, dx, d, len);
            c.y = PoisonAdvance(c.y, dy, d, len);
            if (dy != 0) {
                const double h = (now - c.runStamp) * hopSpeed * 0.007;
                const int32_t v = static_cast<int32_t>(std::abs(dy) * h / len);
                // The hop shifts only the drawn height. It climbs until it is more than 35 pixels
                // above the ground line y, falls until it passes y, then pauses.
                if (c.rising) {
                    c.drawY -= static_cast<int32_t>(h) + v;
                    if (c.y - c.drawY > 35) c.rising = false, c.falling = true;
                } else if (c.falling) {
                    c.drawY += static_cast<int32_t>(h) + v;
                    if (c.drawY > c.y) {
                        c.falling = false;
                        c.rising = c.paused = true;
                        c.pauseStamp = now;
                    }
                }
            }
        }
    } else {
        dx = c.targetX - 46 - c.startX;
        dy = c.targetY - 30 - c.startY;
        const double len = std::sqrt(double(dx) * dx + double(dy) * dy);
        if (len > 0) {
            c.x = PoisonAdvance(c.startX, dx, d, len);
            c.y = c.drawY = PoisonAdvance(c.startY, dy, d, len);
        }
    }
    // Reaching or passing the target on either axis ends the run, and the signs of dx and dy tell
    // which side counts as past. StandAt then takes out the overshoot.
    const bool arrivedX = (dx >= 0 && c.x + 46 >= c.targetX) || (dx <= 0 && c.x + 46 <= c.targetX);
    const bool arrivedY = (dy >= 0 && c.y + 30 >= c.targetY) || (dy <= 0 && c.y + 30 <= c.targetY);
    if (!arrivedX && !arrivedY) return;
    StandAt(c, c.nextPlace);
    c.outOfPlay = true;
    c.runStamp = now;
    ++waveDone;
}

void TPoison::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    if (secondsLeft < 1) {
        // The host frees this object in the call: nothing of it is touched afterwards.
        if (now - timeUpStamp > 3000 && SceneCtrl()) SceneCtrl()->EndSmallGame();
        return;
    }
    for (int32_t i = 0; i < 5; ++i) {
        if (!InWave(i)) continue;
        MoveCreature(i);
        const TPoisonCreature& c = creatures[static_cast<size_t>(i)];
        if (c.outOfPlay) continue;
        if (i == 0 && secondsLeft % 4 == 0) PlaySoundEffect("sg14", true);
        if ((i == 1 || i == 2) && !c.paused) PlaySoundEffect("sg20", true);
        if (i == 3 && secondsLeft % 6 == 0 && secondsLeft != 60) PlaySoundEffect("sg15", true);
        if (i == 4 && secondsLeft % 7 == 0 && secondsLeft != 60) PlaySoundEffect("sg10", true);
    }
    if (pressed && !holding) {
        cursorState = 2;
        pressed = false;
    } else if (holding) {
        cursorState = 3;
    } else {
        pressX = 0;
    }
    // A release is used up by one Run; left standing, it would drop the next creature as soon as
    // it was grabbed.
    pressY = releaseX = releaseY = 0;
    grabbedThisFrame = false;
}

void TPoison::DrawCreature(Tqo_PlainPic& work, int32_t i) const {
    static constexpr int32_t kLeftRow[5] = {120, 0, 360, 240, 480}, kRightRow[5] = {180, 60, 420, 300, 540};
    const TPoisonCreature& c = creatures[static_cast<size_t>(i)];
    if (c.outOfPlay || c.caught || c.grabbed) return;
    const int32_t row = c.facingLeft ? kLeftRow[i] : kRightRow[i];
    // Frames 1 to 4 start at 0, 92, 184 and 276. Creature 0 picks its cell by the phase of its hop
    // instead.
    int32_t cell = (animFrame - 1) * 92;
    if (i == 0) {
        if (c.falling) cell = 276;
        else if (c.paused) cell = 0;
        else cell = TickNow() - hopFrameStamp < 100 ? 92 : 184;
    }
    int32_t x = c.x + 74, y = (i == 0 ? c.drawY : c.y) + 4;
    TRect frame{cell, row, cell + 92, row + 60};
    ClipToGameArea(x, y, frame);
    BlitArcadeFrame(work, x, y, creatureSheet_, frame);
}

void TPoison::DrawCursor(Tqo_PlainPic& work, int32_t mx, int32_t my, uint32_t now) {
    int32_t cell = 384;
    // State 2 steps through cells 0 to 256 and state 3 through 192 to 320, after which the state
    // falls back to 1 with cell 384. While a creature is held Run sets 3 again, so that sequence
    // repeats.
    if (cursorState == 2 || cursorState == 3) {
        const uint16_t last = cursorState == 2 ? 4 : 2;
        if (now - cursorStamp > 60) {
            cursorStamp = now;
            if (cursorFrame >= last) cursorState = 1, cursorFrame = 0;
            else ++cursorFrame;
        }
        if (cursorState == 2) cell = 64 * cursorFrame;
        else if (cursorState == 3) cell = 192 + 64 * cursorFrame;
    }
    BlitArcadeFrame(work, mx + 49, my - 21, cursorSheet_, TRect{cell, 0, cell + 64, 64});
}

// The clock, the animation frame and the waves advance even when work is null; only the painting
// is left out.
void TPoison::Step(Tqo_PlainPic* work, int32_t mx, int32_t my) {
    const uint32_t now = TickNow();
    if (work) {
        work->Blit(74, 4, background_, 0);
        number_.Draw(*work, secondsLeft);
        BlitArcadeFrame(*work, 411, 389, jar_, TRect{525, 0, 605, 80});
        const int32_t row = wantedKind == 0 ? 120 : wantedKind == 1 ? 0 : wantedKind == 2 ? 360 : wantedKind == 3 ? 240 : 480;
        BlitArcadeFrame(*work, 409, 394, creatureSheet_, TRect{0, row, 92, row + 60});
    }
    if (now - countdownStamp > 1000 && secondsLeft > 0) {
        --secondsLeft;
        countdownStamp = now;
        if (secondsLeft == 0) timeUpStamp = now;
    }
    if (now - animStamp > 150) {
        animFrame = static_cast<uint16_t>(animFrame % 4 + 1);
        animStamp = now;
    }
    if (secondsLeft > 0)
        for (int32_t i = 0; i < 5; ++i) {
            if (work) DrawCreature(*work, i);
            if (i == 0 && !creatures[0].outOfPlay && !creatures[0].caught && !creatures[0].grabbed)
                creatures[0].runStamp = now;
        }
    // Caught creatures and those that reached their target both count. The creatures of the new
    // wave set out from the place where each last stood.
    if (waveDone >= waveSize) {
        waveDone = 0;
        StartWave();
        for (int32_t i = 0; i < 5; ++i) {
            if (!InWave(i)) continue;
            TPoisonCreature& c = creatures[static_cast<size_t>(i)];
            PickNextPlace(c);
            c.rising = true;
            c.falling = c.caught = c.paused = c.grabbed = false;
            c.outOfPlay = false;
            c.runStamp = c.pauseStamp = now;
        }
    }
    if (work) {
        BlitArcadeFrame(*work, 309, 374, jar_, TRect{0, 0, 105, 94});
        if (heldIndex == wantedKind && PoisonInJar(mx, my)) {
            if (now - jarStamp > 60) {
                jarFrame = static_cast<uint16_t>((jarFrame + 1) % 5);
                jarStamp = now;
            }
            BlitArcadeFrame(*work, 309, 374, jar_, TRect{jarFrame * 105, 0, jarFrame * 105 + 105, 94});
        }
        static constexpr int32_t kSceneryX[5] = {114, 210, 438, 100, 476}, kSceneryY[5] = {69, 62, 15, 221, 221};
        // Painted after the creatures, so that they pass behind the scenery.
        for (int32_t k = 0; k < 5; ++k)
            BlitArcadeFrame(*work, kSceneryX[k], kSceneryY[k], scenery_, TRect{227 * k, 0, 227 * k + 227, 252});
        if (ChineseRenderer())
            ChineseRenderer()->DrawTextOnPic(494, 424, 0, 0xFFFF, 0x001F, 300, 20,
                                             "获得" + std::to_string(points) + " 点", *work, true);
    }
    if (secondsLeft < 1) {
        if (work && ChineseRenderer())
            ChineseRenderer()->DrawLargeTextOnPic(344, 204, 0, 0xFFFF, 0xF800, 300, 24, "Time is up!", *work, true);
        // Written on each step from 0 seconds on, so the points are in place before Run ends the
        // game.
        SmallGameResult() = points;
        releaseX = releaseY = 0;
    }
    if (work) {
        BlitArcadeFrame(*work, 74, 4, leftRight_, TRect{0, 0, 11, 480});
        BlitArcadeFrame(*work, 703, 4, leftRight_, TRect{11, 0, 22, 480});
        BlitArcadeFrame(*work, 85, 4, upDown_, TRect{0, 0, 618, 11});
        BlitArcadeFrame(*work, 85, 473, upDown_, TRect{0, 11, 618, 22});
        DrawCursor(*work, mx, my, now);
    }
}

void TPoison::Draw(Tqo_PlainPic& work, int32_t x, int32_t y) { Step(&work, x, y); }

}  // namespace qc
