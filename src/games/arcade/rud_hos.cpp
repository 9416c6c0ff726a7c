/*
 * Plays a one-minute clinic game in which four patients steadily lose health and falling angels
 * take the patient they reach. Run ages the patients, moves and relaunches the angels and calls
 * FinishGame when the minute is up or nobody is left alive. MouseDown heals, kills or chases away
 * depending on the tool in hand, and Draw paints the state that these two leave behind. Once over
 * is set the result is fixed, but Run and Draw carry on for three more seconds before the game is
 * closed.
 */
#include "games/arcade/rud_hos.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_cursor.h"

namespace qc {

namespace {
// Index into the three patient and skeleton pictures; the two middle patients share picture 1.
constexpr int32_t kPatientKinds[4] = {0, 1, 1, 2};
constexpr int32_t kPatientX[4] = {44, 212, 352, 506}, kPatientY[4] = {231, 228, 227, 229};
// The left and top edges belong to the box, the right and bottom edges do not.
bool HosInBox(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    return x >= l && x < r && y >= t && y < b;
}
}  // namespace

TRud_Hos::TRud_Hos() {
    LoadArcadeBackground("pic\\MavGB3.mrg", "HosBack", 640, 480, background_);
    {
        Tqo_MrgFile a("pic\\MavGame3.mrg");
        LoadArcadeSprite(a, "PMLeft", patientPics_[0]);
        LoadArcadeSprite(a, "PMMid", patientPics_[1]);
        LoadArcadeSprite(a, "PMMRight", patientPics_[2]);
        LoadArcadeSprite(a, "SKL", skeletons_[0]);
        LoadArcadeSprite(a, "SKM", skeletons_[1]);
        LoadArcadeSprite(a, "SKR", skeletons_[2]);
        LoadArcadeSprite(a, "Angel", angel_);
        LoadArcadeSprite(a, "PosCan", jar_);
        LoadArcadeSprite(a, "Sword", needle_);
        LoadArcadeSprite(a, "Ghost", ghost_);
        LoadArcadeSprite(a, "LifeBar", lifeBar_);
    }
    {
        Tqo_MrgFile a("pic\\MavGame.mrg");
        LoadArcadeSprite(a, "UDframe", upDown_);
        LoadArcadeSprite(a, "LRframe", leftRight_);
    }
    for (size_t i = 0; i < 4; ++i) {
        TRudPatient& p = patients[i];
        p.kind = kPatientKinds[i];
        p.health = 200 - Random().Next(20);
        p.frame = Random().Next(6);
        p.x = kPatientX[i];
        p.y = kPatientY[i];
    }
    for (TRudAngel& a : angels) {
        // An angel keeps this target and its column for the whole game; a relaunch in Run resets
        // only its state and height.
        a.target = Random().Next(4);
        a.x = kPatientX[a.target];
        a.y = -200 - Random().Next(20);
        a.frame = Random().Next(7);
    }
    startStamp = TickNow();
    // The game draws its own cursor.
    if (GameCursor()) GameCursor()->SetScreenCursor(Tqo_Cursor::kNoScreenCursor);
}

int32_t TRud_Hos::PatientWidth(int32_t i) const {
    return patientPics_[static_cast<size_t>(kPatientKinds[i])].Width();
}

void TRud_Hos::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    // A zero stamp marks the first frame; without this the angels' first step would be computed
    // from the whole tick count.
    if (lastFrameStamp == 0) lastFrameStamp = now;
    if (now - startStamp > 60000) {
        // The end frees this object: nothing of it is touched afterwards.
        if (FinishGame()) return;
    }
    // Rises by one every ten seconds, from 1 up to 6 in the last ten. It is both the limit on
    // flying angels and the percentage chance of a launch.
    level = static_cast<int32_t>((now - startStamp) / 10000) + 1;
    bool anyAlive = false;
    for (TRudPatient& p : patients) {
        if (p.timer == 0) p.timer = now;
        if (p.health > 0) {
            if (now - p.timer > 100 && !over) {
                // One point per 100 ms, so a patient at 200 lasts about 20 seconds untreated. The
                // remainder is dropped with the new stamp: 150 ms cost one point.
                p.health -= static_cast<int32_t>((now - p.timer) / 100);
                p.timer = now;
                if (p.health <= 0) {
                    p.health = 0;
                    p.frame = 0;
                    p.timer = now;
                }
            }
        } else if (now - p.timer > 200 && p.y >= -99) {
            // The ghost of a dead patient climbs 15 rows at a time until it is above -99. This
            // moves p.y itself, which also shifts the patient's click box.
            p.y -= 15;
            p.timer = now;
            p.frame = (p.frame + 1) % 6;
        }
        if (p.health > 0 && now - p.timer > 50) p.frame = (p.frame + 1) % 6;
        anyAlive = anyAlive || p.health > 0;
    }
    // The result is latched in FinishGame, so a loss at 58 seconds stays a loss although the
    // 60-second test above also fires during the wait.
    if (!anyAlive) {
        if (FinishGame()) return;
    }
    for (TRudAngel& a : angels) {
        if (a.state == 0) {
            // Falls 100 rows per second by elapsed time, rounded down per frame: 16 ms give one
            // row.
            a.y += static_cast<int32_t>((now - lastFrameStamp) / 10);
            // After the end angels fall on without taking anybody. Before it, state 2 frees the
            // slot, and the count must drop with it or launches would stop at the limit.
            if (a.y > 214 && !over) {
                a.state = 2;
                --activeAngels;
                patients[static_cast<size_t>(a.target)].health = 0;
                LogInfo("clinic: an angel took patient " + std::to_string(a.target));
            }
        }
        // This runs once per angel in the loop, so one Run can make several attempts. Each picks a
        // random slot and succeeds only if that slot is idle, the roll is below level and its
        // target still lives; after the end dead targets are allowed too.
        if (activeAngels < level) {
            TRudAngel& k = angels[static_cast<size_t>(Random().Next(20))];
            if (k.state == 2 && Random().Next(100) < level && (over || patients[static_cast<size_t>(k.target)].health > 0)) {
                k.state = 0;
                k.y = -90;
                ++activeAngels;
            }
        }
        a.frame = (a.frame + 1) % 7;
    }
    lastFrameStamp = now;
}

void TRud_Hos::MouseDown(int32_t button, uint32_t, int32_t x, int32_t y) {
    if (button == 1) {
        tool = (tool + 1) % 2;
        return;
    }
    if (button != 0) return;
    for (size_t i = 0; i < 4; ++i) {
        TRudPatient& p = patients[i];
        const int32_t w = PatientWidth(static_cast<int32_t>(i));
        // The box is in screen coordinates and leaves a margin of 5 columns on both sides of the
        // picture, which is drawn at p.x + 74.
        if (!HosInBox(x, y, p.x + 69, p.y - 1, p.x + w + 79, p.y + 99)) continue;
        // The needle kills any patient under the click. An angel low enough to overlap its patient
        // must therefore be hit above the patient's box, since both loops test the same click.
        if (tool == 0) {
            if (p.health > 0) LogInfo("clinic: the needle killed patient " + std::to_string(i));
            p.health = 0;
        } else if (p.health >= 1 && p.health <= 179) {
            p.health = std::min(p.health + 30, 200);
            LogInfo("clinic: patient " + std::to_string(i) + " healed to " + std::to_string(p.health));
        }
    }
    for (TRudAngel& a : angels) {
        if (a.state != 0 || tool != 0 || !HosInBox(x, y, a.x + 69, a.y - 1, a.x + 144, a.y + 99)) continue;
        a.state = 2;
        --activeAngels;
        LogInfo("clinic: an angel chased away");
    }
}

// The first call fixes the result and later calls only wait. Returns true once the three seconds
// are over, and Run must then leave at once.
bool TRud_Hos::FinishGame() {
    const uint32_t now = TickNow();
    if (!over) {
        over = true;
        endStamp = now;
        lost = now - startStamp < 60000;
        SmallGameResult() = lost ? 0 : 1;
        LogInfo(std::string("clinic: ") + (lost ? "lost" : "won"));
    }
    if (GameCursor()) GameCursor()->SetScreenCursor(0);
    if (now - endStamp <= 3000) return false;
    if (SceneCtrl()) SceneCtrl()->EndSmallGame();
    return true;
}

void TRud_Hos::Draw(Tqo_PlainPic& work, int32_t mx, int32_t my) {
    const uint32_t now = TickNow();
    work.Blit(74, 4, background_, 0);
    auto* text = ChineseRenderer().get();
    if (text) {
        text->DrawTextOnPic(488, 400, 0, 0xFFE0, 0, 200, 20, "1.按滑鼠右键切换针与药罐", work, true);
        text->DrawTextOnPic(488, 420, 0, 0xFFE0, 0, 200, 20, "2.用针赶走天使", work, true);
        text->DrawTextOnPic(488, 440, 0, 0xFFE0, 0, 200, 20, "3.用药罐医治病患", work, true);
    }
    for (const TRudPatient& p : patients) {
        const size_t k = static_cast<size_t>(p.kind);
        if (p.health > 0) {
            const int32_t w = patientPics_[k].Width();
            BlitArcadeFrame(work, p.x + 74, 232, patientPics_[k], TRect{0, 90 * p.frame, w, 90 * p.frame + 90});
        } else {
            BlitArcadeFrame(work, p.x + 79, 232, skeletons_[k], TRect{0, 0, skeletons_[k].Width(), skeletons_[k].Height()});
            if (p.y >= -99)
                BlitArcadeFrame(work, p.x + 79, p.y + 4, ghost_, TRect{0, 90 * p.frame, ghost_.Width(), 90 * p.frame + 90});
        }
    }
    for (const TRudAngel& a : angels) {
        // Skips idle angels and those whose 90-row frame is still wholly above the screen.
        if (a.state != 0 || a.y + 4 < -90) continue;
        // Clipping works on these local copies, so the angel's own position stays as Run left it.
        int32_t x = a.x + 74, y = a.y + 4;
        TRect frame{0, 90 * a.frame, angel_.Width(), 90 * a.frame + 90};
        ClipToGameArea(x, y, frame);
        BlitArcadeFrame(work, x, y, angel_, frame);
    }
    for (const TRudPatient& p : patients)
        if (p.health != 0)
            BlitArcadeFrame(work, p.x + 74, 304, lifeBar_, TRect{0, 0, static_cast<int32_t>(p.health / 200.0 * 50), 5});
    if (!over) {
        if (tool == 1) {
            // Both tools share this counter; taking the remainder before drawing brings it into
            // range after a switch, as 3 from the jar becomes 0 for the needle.
            cursorFrame = (cursorFrame + 1) % 4;
            BlitArcadeFrame(work, mx - jar_.Width() / 2, my - 35, jar_, TRect{0, 70 * cursorFrame, jar_.Width(), 70 * cursorFrame + 70});
        } else {
            cursorFrame = (cursorFrame + 1) % 2;
            BlitArcadeFrame(work, mx - needle_.Width() / 2, my - 25, needle_,
                            TRect{0, 50 * cursorFrame, needle_.Width(), 50 * cursorFrame + 50});
        }
        if (text)
            text->DrawLargeTextOnPic(380, 400, 0, 0xF800, 0, 100, 20,
                                     std::to_string(60 - static_cast<int32_t>((now - startStamp) / 1000)), work, true);
    } else if (text && now % 2 == 0) {
        // The closing text is drawn only on even tick values, which makes it flicker.
        if (lost) {
            text->DrawLargeTextOnPic(380, 200, 0, 0xF800, 0, 100, 20, "Loser", work, true);
        } else {
            text->DrawLargeTextOnPic(380, 200, 0, 0xFFE0, 0, 100, 20, "Winner", work, true);
            text->DrawLargeTextOnPic(300, 300, 0, 0xFFE0, 0, 100, 20, "Score:", work, true);
        }
    }
    // The border comes last so that it covers sprites and the cursor where they reach over the
    // edge.
    BlitArcadeFrame(work, 74, 4, leftRight_, TRect{0, 0, 11, 480});
    BlitArcadeFrame(work, 703, 4, leftRight_, TRect{11, 0, 22, 480});
    BlitArcadeFrame(work, 85, 4, upDown_, TRect{0, 0, 618, 11});
    BlitArcadeFrame(work, 85, 473, upDown_, TRect{0, 11, 618, 22});
}

}  // namespace qc
