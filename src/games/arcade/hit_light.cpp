/*
 * Shows a random sequence of points, then checks the player's clicks against it in order.
 * MouseDown only stores the press and Run judges it through CheckClick, while Step, called from
 * Draw, owns the reveal, the animation and the move to the next stage. The two halves talk through
 * shared fields: Step sets playing to let Run accept clicks and stageResult to report a finished
 * stage, and Run answers with stageOver, which lets Step set up the next one. Both are therefore
 * needed for the game to advance.
 */
#include "games/arcade/hit_light.h"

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
#include "world/qo_role.h"

namespace qc {

const std::array<std::pair<int32_t, int32_t>, 20> THitLight::kPoints = {{
    {307, 43}, {307, 79}, {307, 142}, {307, 178}, {271, 214}, {271, 250}, {347, 214}, {347, 250}, {259, 316}, {244, 370},
    {231, 421}, {357, 316}, {372, 370}, {385, 421}, {163, 193}, {196, 167}, {230, 142}, {388, 142}, {422, 167}, {455, 193},
}};

THitLight::THitLight(uint8_t hostLevel, uint8_t variant) : level(hostLevel) {
    LoadArcadeBackground("pic\\MavGB.mrg", "HitBG", 640, 480, background_);
    background_.SetKeyMask(1);
    background_.SetColorKey(0);
    Tqo_MrgFile archive("pic\\MavGame.mrg");
    LoadArcadeSprite(archive, "Hit01", lights_);
    LoadArcadeSprite(archive, "Hit02", numbers_);
    const uint32_t now = TickNow();
    for (size_t i = 0; i < points.size(); ++i) points[i] = Point{kPoints[i].first, kPoints[i].second, now, 0};
    // Level 0 plays growing stages, 3 up to 11 points; another level plays one stage of that
    // length. Variant 1 overrides either with stages of 3, 5 and 7.
    if (level == 0) stageLength = 3, finalLength = 11;
    else stageLength = finalLength = level;
    if (variant == 1) stageLength = 3, finalLength = 7;
    // Has to follow the length choice above, since the sequence is filled up to stageLength.
    NewSequence();
    revealTimer = now;
}

// Tested from the longest stage down, so the first match wins when several items would qualify.
// Without a role, or without a match, the length is 3.
uint8_t THitLight::LevelOfCarriedItems() {
    const Tqo_Role* own = OwnRole();
    if (own == nullptr) return 3;
    if (own->CompareItemCount(50659, 2, 1)) return 9;
    if (own->CompareItemCount(50658, 2, 1)) return 7;
    if (own->CompareItemCount(50657, 2, 1)) return 5;
    return 3;
}

// Draws again on a repeat, so the points are distinct. The loop can end only while stageLength is
// at most 20, the number of points.
void THitLight::NewSequence() {
    sequence.clear();
    while (sequence.size() < stageLength) {
        const int32_t i = Random().Next(20);
        if (std::find(sequence.begin(), sequence.end(), i) == sequence.end()) sequence.push_back(i);
    }
}

// The box is 24 pixels each way with its right and bottom edges outside: a point at x 307 takes
// 304 to 327. With the positions in kPoints no two boxes overlap.
bool THitLight::InBox(int32_t i, int32_t x, int32_t y) const {
    const Point& p = points[static_cast<size_t>(i)];
    return x >= p.x - 3 && x < p.x + 21 && y >= p.y - 3 && y < p.y + 21;
}

void THitLight::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    clickX = x;
    clickY = y;
}

// Needs next to be a valid index of sequence, which Run ensures by comparing the sizes first. A
// press outside all the boxes changes nothing.
void THitLight::CheckClick() {
    const uint32_t now = TickNow();
    const int32_t want = sequence[next];
    if (InBox(want, clickX, clickY)) {
        marked.push_back(want);
        ++next;
        points[static_cast<size_t>(want)].time = now;
        // Restarts the light's animation from its blank frame, as the reveal left the frame count
        // advanced.
        points[static_cast<size_t>(want)].frame = 0;
        // Uses up the press; otherwise the next Run would judge it again against the following
        // point.
        clickX = clickY = 0;
        StopSoundEffect("sg18");
        PlaySoundEffect("sg18", true);
        LogInfo("acupoint lights: point " + std::to_string(marked.size()) + " of " + std::to_string(stageLength) +
                " opened");
        if (marked.size() == sequence.size()) PlaySoundEffect("sg16", true);
        return;
    }
    for (int32_t i = 0; i < 20; ++i) {
        if (!InBox(i, clickX, clickY)) continue;
        PlaySoundEffect("sg01", true);
        failed = true;
        // In the staged game the result is the length of the last stage passed: failing at 7
        // points gives 5, and failing at the first stage gives 1. A single stage gives 0.
        SmallGameResult() = level != 0 ? 0 : stageLength - 2;
        stageOver = true;
        wrongX = static_cast<int16_t>(points[static_cast<size_t>(i)].x);
        wrongY = static_cast<int16_t>(points[static_cast<size_t>(i)].y);
        endTimer = flashTimer = now;
        LogInfo("acupoint lights: a wrong point, result " + std::to_string(SmallGameResult()));
    }
}

void THitLight::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    if (failed || complete) {
        if (now - endTimer > 4000) {
            // The host frees this object in the call: nothing of it is touched afterwards.
            if (SceneCtrl()) SceneCtrl()->EndSmallGame();
        }
        return;
    }
    if (!playing || stageOver) return;
    // A press on a point already opened is dropped here, so it never reaches CheckClick and cannot
    // count as wrong.
    for (int32_t m : marked)
        if (InBox(m, clickX, clickY)) clickX = clickY = 0;
    // A press at game-area x or y 0 counts as none.
    if (clickX != 0 && clickY != 0 && !sequence.empty() && marked.size() < sequence.size()) CheckClick();
    // Step sets stageResult once the pause after the last correct click is over. The new
    // stageTimer starts the further wait before the next stage.
    if (stageResult == stageLength) {
        stageTimer = now;
        stageOver = true;
    }
}

void THitLight::Text(Tqo_PlainPic* work, int32_t x, int32_t y, uint16_t second, const char* text) const {
    if (work && ChineseRenderer()) ChineseRenderer()->DrawTextOnPic(x, y, 0, 0x001F, second, 300, 16, text, *work, true);
}

// Uses the timers in place of frame counts, so the pace does not depend on the drawing rate except
// that a light moves at most one frame per call.
void THitLight::Step(Tqo_PlainPic* work) {
    const uint32_t now = TickNow();
    auto frameAt = [&](const Point& p, int32_t row) {
        // Frame 0 is drawn as nothing, which gives the blank moment in each light's cycle.
        if (work && p.frame >= 1 && p.frame <= 6)
            BlitArcadeFrame(*work, p.x + 74, p.y + 4, lights_, TRect{22 * (p.frame - 1), 22 * row, 22 * p.frame, 22 * row + 22});
    };
    if (failed) {
        const char* text = nullptr;
        if (level != 0) text = "闯关失败";
        else if (stageLength == 5) text = "只过第一关";
        else if (stageLength == 7) text = "只过第二关";
        else if (stageLength == 9) text = "只过第三关";
        else if (stageLength == 11) text = "只过第四关";
        if (text) Text(work, 349, 204, 0xF800, text);
    }
    if (shown == 0) {
        if (stageLength == 3) Text(work, 329, 204, 0, "即将开穴，预备...!");
        else Text(work, 374, 214, 0, "开始!");
    }
    // With stageLength 3, shown goes from 0 to 4, one step a second. Values 1 to 3 add a light
    // each, and 4 ends the reveal, so the last light also stays about a second.
    if (shown < stageLength + 1) {
        for (size_t i = 0; i < shown && i < sequence.size(); ++i) {
            Point& p = points[static_cast<size_t>(sequence[i])];
            if (now - p.time > 40 && p.frame < 6) {
                ++p.frame;
                p.time = now;
            }
            frameAt(p, 0);
        }
        if (now - revealTimer > 1000 && !complete) {
            ++shown;
            revealTimer = now;
            if (shown <= stageLength) PlaySoundEffect("sg19", true);
        }
    }
    if (shown == stageLength + 1 && !playing) {
        playing = true;
        // Forgets a press made during the reveal, which Run would otherwise judge at once.
        clickX = clickY = 0;
    }
    if (!stageOver) {
        for (int32_t m : marked) {
            Point& p = points[static_cast<size_t>(m)];
            if (now - p.time > 35) {
                if (++p.frame >= 7) p.frame = 0;
                p.time = now;
            }
        }
        if (!marked.empty() && marked.size() == sequence.size()) {
            // stageTimer is renewed each frame until the sequence is complete, so this measures
            // the time since the last correct click. The final stage does not wait: it completes
            // in the first frame that gets here.
            if (now - stageTimer <= 2500 || complete) {
                if (marked.size() == finalLength && !complete) {
                    SmallGameResult() = level != 0 ? 1 : stageLength;
                    complete = true;
                    PlaySoundEffect("sg17", true);
                    endTimer = now;
                    LogInfo("acupoint lights: every stage opened, result " + std::to_string(SmallGameResult()));
                } else if (marked.size() != finalLength) {
                    Text(work, 324, 204, 0, "下一穴关，接招...");
                }
            } else if (!complete) {
                stageResult = static_cast<uint16_t>(marked.size());
            }
        } else {
            stageTimer = now;
        }
        for (int32_t m : marked) frameAt(points[static_cast<size_t>(m)], 1);
    } else if (failed && work) {
        // After a failure the right order is shown as numbers, with the point that was due taken
        // from the second row of the picture.
        for (size_t i = 0; i < sequence.size(); ++i) {
            const Point& p = points[static_cast<size_t>(sequence[i])];
            BlitArcadeFrame(*work, p.x + 74, p.y + 4, numbers_,
                            NumberRect(i == next ? 2 : 1, static_cast<int32_t>(i) + 1));
        }
    }
    if (complete) {
        if (level == 0) Text(work, 345, 204, 0xF800, "恭喜完全过关");
        return;
    }
    if (failed) {
        if (now - flashTimer > 35) {
            if (++flashFrame >= 7) flashFrame = 0;
            flashTimer = now;
        }
        if (work && flashFrame >= 1 && flashFrame <= 6)
            BlitArcadeFrame(*work, wrongX + 74, wrongY + 4, lights_,
                            TRect{22 * (flashFrame - 1), 44, 22 * flashFrame, 66});
    }
    // The next stage waits 1000 ms from the stage's end (the run marks it over with the
    // time), so the screen stays empty that long after the next-stage text.
    if (stageOver && stageResult == stageLength && stageLength != finalLength && now - stageTimer > 1000) {
        playing = false;
        shown = next = 0;
        // Grows before NewSequence runs. It also makes stageResult differ from stageLength again,
        // so Run does not end the new stage at once.
        stageLength = static_cast<uint16_t>(stageLength + 2);
        marked.clear();
        NewSequence();
        clickX = clickY = 0;
        stageOver = false;
        revealTimer = now;
    }
}

void THitLight::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    work.Blit(74, 4, background_, 1);
    Step(&work);
}

}  // namespace qc
