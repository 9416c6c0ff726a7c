/*
 * Runs the needle game in two passes that share the object's public fields. Run moves the needle
 * to the requested point and works out the state from the groove, the creatures' boxes and the
 * checkpoints; Step, called by Draw, turns that state into panel, tries, restarts, sounds and the
 * ending. Step then moves the creatures, and the boxes it leaves are what the next Run tests.
 * Movement and the miss delay count calls of Step, whereas the countdown, the ending and the
 * picture animation use the tick clock.
 */
#include "games/arcade/zv_smallgame.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "core/client_context.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "games/arcade/arcade_pictures.h"
#include "games/arcade/arcade_tables.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/key_routing.h"

namespace qc {

namespace {

constexpr int32_t kNeedleStartX = 0, kNeedleStartY = 250;
// The states: the point on the groove, off it (or pricked earlier), pricking a creature
// now, on a checkpoint, the last try lost, all six checkpoints, the time up.
constexpr uint8_t kNeedleOnPath = 0, kNeedleOffPath = 1, kNeedlePricked = 2, kNeedleOnCheckpoint = 4,
                  kNeedleLastTryLost = 77, kNeedleWon = 88, kNeedleTimeUp = 99;

const char* NeedleStateSound(uint8_t state) {
    switch (state) {
    case kNeedleOffPath: return "102216b";
    case kNeedlePricked: return "100701b";
    case kNeedleOnCheckpoint: return "sg16";
    case kNeedleLastTryLost: return "230305b";
    case kNeedleWon: return "sg17";
    case kNeedleTimeUp: return "110507b";
    default: return nullptr;
    }
}

bool NeedleInRect(const TRect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Seconds as the panel shows them: one blank before a single digit.
ByteString NeedleTwoPlaces(uint32_t v) { return (v < 10 ? " " : "") + std::to_string(v); }

}  // namespace

Tzv_Needle::Tzv_Needle() {
    LoadArcadeSprite("Pic\\MavGame2.mrg", "Bee4", picture_);
    SetPosition(kNeedleStartX, kNeedleStartY);
}

// The grip box is stored, not derived, so the needle has to move through here; writing x and y
// alone would leave the grip behind.
void Tzv_Needle::SetPosition(int32_t px, int32_t py) {
    x = px, y = py;
    gripL = x + 51, gripT = y + 37, gripR = x + 59, gripB = y + 45;
}

void Tzv_Needle::Draw(Tqo_PlainPic& work) const {
    BlitArcadeFrame(work, x, y, picture_, TRect{0, 0, picture_.Width(), picture_.Height()});
}

Tzv_Insect::Tzv_Insect(uint8_t k) : kind(k), shape(k == 3 ? 1 : 0), frameTimer(TickNow()) {
    LoadArcadeSprite("Pic\\MavGame3.mrg", ("CB00" + std::to_string(k)).c_str(), sheet_);
    sheetW = sheet_.Width(), sheetH = sheet_.Height();
}

// Reads heading and the sheet size, so both must be set before the call; a heading changed later
// leaves the boxes of the old one.
void Tzv_Insect::SetPosition(int32_t px, int32_t py) {
    x = px, y = py;
    if (shape == 1) {
        body = TRect{x + 60, y + 60, x + 60 + sheetW / 4 / 4, y + 60 + sheetH / 8 / 4};
        return;
    }
    // Segments are laid out in sixteenths of one frame: a sheet 640 wide gives a = 640 / 4 / 16 =
    // 10. Opposite headings share a line, hence heading % 4: upright, falling to the right, level,
    // rising to the right.
    const int32_t a = sheetW / 4 / 16, b = sheetH / 8 / 16;
    for (int32_t i = 4; i <= 10; ++i) {
        TRect& s = segments[static_cast<size_t>(i - 4)];
        switch (heading % 4) {
        case 0: s = TRect{x + 4 * a + 35, y + i * b - 10, x + 5 * a + 35, y + (i + 1) * b + 20}; break;
        case 1: s = TRect{x + i * a + 5, y + i * b + 10, x + (i + 1) * a + 5, y + (i + 1) * b + 10}; break;
        case 2: s = TRect{x + i * a, y + 3 * b, x + (i + 1) * a, y + 5 * b}; break;
        default: s = TRect{x + i * a + 5, y + (10 - i) * b + 50, x + (i + 1) * a + 5, y + (11 - i) * b + 50}; break;
        }
    }
}

bool Tzv_Insect::HitTest(int32_t px, int32_t py) const {
    // Moving the point 87 to the right equals moving the boxes to the left: a segment starting at
    // x = 300 is pricked from needle x = 213 on.
    const int32_t qx = px + 87, qy = py;
    if (shape == 1) return NeedleInRect(body, qx, qy);
    for (const TRect& s : segments)
        if (NeedleInRect(s, qx, qy)) return true;
    return false;
}

void Tzv_Insect::Draw(Tqo_PlainPic* work) {
    if (!shown) return;
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick count wraps.
    if (now - frameTimer > framePeriod) {
        frameTimer = now;
        frame = frame >= 4 ? 1 : static_cast<uint8_t>(frame + 1);
    }
    const int32_t w = sheetW / 4, h = sheetH / 8;
    if (work) BlitArcadeFrame(*work, x, y, sheet_, TRect{(frame - 1) * w, heading * h, frame * w, (heading + 1) * h});
}

Tzv_CarveBee::Tzv_CarveBee() {
    LoadArcadeBackground("Pic\\MavGB2.mrg", "BeeBg", 800, 600, background_);
    Tqo_MrgFile game2("Pic\\MavGame2.mrg");
    LoadArcadeSprite(game2, "Bee1", figure_);
    LoadArcadeSprite(game2, "Bee2", bees_);
    LoadArcadeSprite(game2, "Bee3", lostFigure_);
    LoadArcadeSprite(game2, "BeeWord", word_);
    Tqo_MrgFile catchPic("Pic\\CatchPic.mrg");
    LoadArcadeSprite(catchPic, "Bee5", pricked_);
    LoadArcadeSprite(catchPic, "Bee6", offPath_);
    beeW = bees_.Width(), beeH = bees_.Height();
    const uint32_t now = TickNow();
    playEnd = now + 300000;
    wingTimer = figureTimer = now;
    // The draws come from the program's one source: a seeded run repeats its game.
    offset1 = Random().Next(200);
    offset2 = Random().Next(200);
    offset3 = Random().Next(150);
    side1 = static_cast<uint8_t>(Random().Next(2));
    side2 = static_cast<uint8_t>(Random().Next(2));
    // The creatures are made ready in the bee game too, because ReuseForKind changes nothing but
    // mode.
    for (Tzv_Insect& insect : insects) insect.shown = true;
    StopMusic();
}

Tzv_CarveBee::~Tzv_CarveBee() {
    StopMusic();
    if (SceneCtrl() == nullptr) return;
    const bool quiet = SceneCtrl()->GetMusicKind(TickNow()) == 1;
    PlayMusic(quiet ? "BAK001" : "SCENE1");
    SceneCtrl()->MusicKind = quiet ? 1 : 2;
}

// Tries, clock, checkpoints and flight positions carry on across the switch, since both move
// methods work from the same counters and moverY.
bool Tzv_CarveBee::ReuseForKind(int32_t kind) {
    if (kind != 19) return false;
    mode = 1;
    return true;
}

void Tzv_CarveBee::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    // This still reads the state of the previous pass: once the needle has left the groove or
    // pricked something, it stays where it is until Restart, however the mouse moves.
    if (dragging && (state == kNeedleOnPath || state == kNeedleOnCheckpoint)) needle.SetPosition(requestX, requestY);
    // The comparison keeps the unsigned difference from wrapping after the end. The division
    // rounds down, so with 999 ms left the result is already 0 and the time counts as up.
    secondsLeft = now > playEnd ? 0 : (playEnd - now) / 1000;
    const int32_t px = needle.x, py = needle.y;
    // The state is built by overwriting, weakest first: off the groove, on it, pricked,
    // checkpoint, time up, won. Reordering these steps changes the rules; as it stands, a sixth
    // checkpoint reached in the pass where the time runs out still wins.
    state = kNeedleOffPath;
    for (const NeedleRect& r : kNeedlePath) {
        if (!r.Contains(px, py)) continue;
        if (!hit) state = kNeedleOnPath;
        break;
    }
    // The pricked state lasts a single pass. After it hit skips this test and also blocks the
    // on-path state above, so the needle counts as off the groove until Restart clears hit.
    if (!hit) {
        static const char* const kInsectTexts[3] = {"刺到毒蛇", "刺到蜈蚣", "刺到蜘蛛"};
        for (size_t i = 0; i < 3; ++i) {
            const bool pricked = mode == 0 ? NeedleInRect(beeHit[i], px, py) : insects[i].HitTest(px, py);
            if (!pricked) continue;
            state = kNeedlePricked;
            hit = true;
            hitText = mode == 0 ? "刺到蜜蜂" : kInsectTexts[i];
            LogInfo("needle: pricked creature " + std::to_string(i + 1));
            break;
        }
    }
    // A checkpoint counts whether or not its point lies on the groove, and it replaces a miss
    // found above. Nothing clears touched, so a won game stays won in later passes and HostResult
    // keeps giving 1.
    for (size_t i = 0; i < kNeedleCheckpoints; ++i) {
        if (!kNeedleCheckpointTable[i].rect.Contains(px, py)) continue;
        if (!touched[i]) LogInfo("needle: checkpoint " + std::to_string(i) + " touched");
        touched[i] = 1;
        state = kNeedleOnCheckpoint;
    }
    if (secondsLeft == 0) state = kNeedleTimeUp;
    bool all = true;
    for (uint8_t t : touched) all = all && t != 0;
    if (all) state = kNeedleWon;
    if (ending && now > endTime) {
        // The host frees this object in the call: nothing of it is touched afterwards.
        if (SceneCtrl()) SceneCtrl()->EndSmallGame();
    }
}

void Tzv_CarveBee::Draw(Tqo_PlainPic& work, int32_t, int32_t) { Step(&work); }

void Tzv_CarveBee::Text(Tqo_PlainPic* work, int32_t x, int32_t y, const ByteString& text) const {
    if (work && ChineseRenderer()) ChineseRenderer()->DrawLargeTextOnPic(x, y, 1, 0xFFE0, 0, 640, 24, text, *work, true);
}

// Step calls this again in each frame of the ending; without the early return endTime would move
// on by three seconds each time and Run would not get past it.
void Tzv_CarveBee::BeginEnding() {
    if (ending) return;
    ending = true;
    endTime = TickNow() + 3000;
    LogInfo("needle: ended in state " + std::to_string(state) + ", " + std::to_string(tries) + " tries left");
}

// Call it once per frame, after Run has set the state: the movers advance one step per call, with
// or without a picture.
void Tzv_CarveBee::Step(Tqo_PlainPic* work) {
    PlayMusic("sg12");
    if (work) {
        work->Blit(10, 0, background_, 0);
        if (ChineseRenderer())
            ChineseRenderer()->DrawTextOnPic(220, 5, 1, 0xFFE0, 0, 640, 16, "请使用滑鼠按住金针的中间处，拖曳进行游戏",
                                             *work, true);
    }
    for (size_t i = 0; i < kNeedleCheckpoints; ++i) {
        if (!touched[i] || !work) continue;
        const NeedleCheckpoint& c = kNeedleCheckpointTable[i];
        if (mode == 0) {
            // The word sheet holds six pieces side by side, one per checkpoint; its two bottom
            // rows are left out.
            const int32_t w = word_.Width() / 6, k = static_cast<int32_t>(i);
            BlitArcadeFrame(*work, c.pieceX, c.pieceY, word_, TRect{k * w, 0, (k + 1) * w, word_.Height() - 2});
        } else if (ChineseRenderer()) {
            const ByteString name = c.acupoint;
            ChineseRenderer()->DrawLargeTextOnPic(c.pieceX, c.pieceY + 11, 1, 0xFFFF, 0,
                                                  14 * static_cast<int32_t>(name.size()), 14, name, *work, true);
        }
    }
    switch (state) {
    case kNeedleOnPath:
    case kNeedleOnCheckpoint:
        DrawPanel(work, false);
        break;
    case kNeedleWon:
        dragging = false;
        Text(work, 684, 310, "刺字成功");
        // ExitMove reads the period, so it has to be set before the call.
        figurePeriod = 50;
        ExitMove(work, 1);
        BeginEnding();
        break;
    case kNeedleTimeUp:
        dragging = false;
        Text(work, 684, 310, "时间结束");
        Text(work, 684, 340, "刺字失败");
        figurePeriod = 10;
        ExitMove(work, 2);
        BeginEnding();
        break;
    default:
        if (work) {
            const int32_t mx = needle.x + 85, my = needle.y - 35;
            if (state == kNeedleOffPath) BlitArcadeFrame(*work, mx, my, offPath_, TRect{0, 0, offPath_.Width(), offPath_.Height()});
            if (hit) BlitArcadeFrame(*work, mx, my, pricked_, TRect{0, 0, pricked_.Width(), pricked_.Height()});
        }
        // The last try ends the game at once, without the delay below. From five tries, four
        // misses lead down to 1 and the fifth lands here; the test on tries keeps the byte from
        // wrapping in the frames that follow.
        if (tries <= 1) {
            state = kNeedleLastTryLost;
            Text(work, 684, 310, "刺字失败");
            if (work)
                BlitArcadeFrame(*work, 655, 355, lostFigure_, TRect{0, 0, lostFigure_.Width(), lostFigure_.Height()});
            if (tries > 0) --tries;
            BeginEnding();
        } else {
            DrawPanel(work, true);
            // The miss stays on show before it costs a try. Counting from 0, the 52nd missed frame
            // finds 51 and restarts; the increment below then leaves 1, so the next miss takes 51
            // frames.
            if (missFrames > 50) {
                --tries;
                Restart();
                missFrames = 0;
            }
            ++missFrames;
        }
        break;
    }
    // A sound is requested in at most 30 frames between two visits to the groove. States that
    // follow each other without an on-path frame share that allowance.
    if (state == kNeedleOnPath) {
        soundRequests = 0;
    } else if (soundRequests < 30) {
        if (const char* sound = NeedleStateSound(state)) PlaySoundEffect(sound, true);
        ++soundRequests;
    }
    for (int32_t i = 1; i <= tries; ++i) DrawBee(work, 45 * i - 35, 418, 1, 1);
    if (work) needle.Draw(*work);
    // The movers run in every state, the ending included, and come last so that the boxes for the
    // next Run match what was just drawn.
    if (mode == 0) MoveBees(work);
    else MoveInsects(work);
}

// Without a break the highest-numbered touched checkpoint decides: with 1 and 4 touched the needle
// goes to the restart point of 4, whichever was reached later. The drag is dropped because
// otherwise a later Run would pull the needle back to the requested point.
void Tzv_CarveBee::Restart() {
    dragging = false;
    int32_t x = kNeedleStartX, y = kNeedleStartY;
    for (size_t i = 0; i < kNeedleCheckpoints; ++i)
        if (touched[i]) x = kNeedleCheckpointTable[i].restartX, y = kNeedleCheckpointTable[i].restartY;
    needle.SetPosition(x, y);
    hit = false;
    LogInfo("needle: restarted at " + std::to_string(x) + "," + std::to_string(y) + ", " + std::to_string(tries) +
            " tries left");
}

void Tzv_CarveBee::DrawPanel(Tqo_PlainPic* work, bool missTexts) {
    const uint32_t now = TickNow();
    figureFrame &= 3;
    const int32_t w = figure_.Width() / 4, f = figureFrame;
    if (work) BlitArcadeFrame(*work, 655, 355, figure_, TRect{f * w, 0, (f + 1) * w, figure_.Height()});
    if (missTexts) {
        if (state == kNeedleOffPath) {
            Text(work, 684, 280, "刺到边线");
            if (hit) Text(work, 684, 250, hitText);
        } else if (hit) {
            Text(work, 684, 280, hitText);
        }
    }
    Text(work, 684, 310, "剩余时间");
    Text(work, 683, 340, NeedleTwoPlaces(secondsLeft / 60));
    Text(work, 736, 340, NeedleTwoPlaces(secondsLeft % 60));
    Text(work, 711, 340, "分");
    Text(work, 763, 340, "秒");
    // The figure works faster as time runs out: 45 seconds left give a period of 100 ms, 9 seconds
    // give 10.
    figurePeriod = secondsLeft < 10 ? 10 : secondsLeft < 30 ? 50 : secondsLeft < 60 ? 100 : 150;
    if (now - figureTimer > figurePeriod) {
        ++figureFrame;
        figureTimer = now;
    }
}

void Tzv_CarveBee::ExitMove(Tqo_PlainPic* work, int32_t step) {
    figureY -= step;
    // The figure leaves along a diagonal from (655, 355) and is no longer drawn from x = 770 on:
    // after 115 calls with step 1, after 58 with step 2.
    figureX = 1010 - figureY;
    figureFrame &= 3;
    if (figureX >= 770) return;
    const int32_t w = figure_.Width() / 4, f = figureFrame;
    if (work) BlitArcadeFrame(*work, figureX, figureY, figure_, TRect{f * w, 0, (f + 1) * w, figure_.Height()});
    const uint32_t now = TickNow();
    if (now - figureTimer > figurePeriod) {
        ++figureFrame;
        figureTimer = now;
    }
}

void Tzv_CarveBee::DrawBee(Tqo_PlainPic* work, int32_t x, int32_t y, int32_t heading, int32_t phase) const {
    if (!work) return;
    // The sheet has two rows of four headings with two wing pictures each. Heading 6 with phase 3
    // gives column 2 * 2 + 1 = 5 of the lower row.
    const int32_t w = beeW / 8, c = (heading % 4) * 2 + phase % 2;
    const int32_t top = heading < 4 ? 0 : beeH / 2, bottom = heading < 4 ? beeH / 2 : beeH - 2;
    BlitArcadeFrame(*work, x, y, bees_, TRect{c * w, top, (c + 1) * w, bottom});
}

namespace {

// The x of the first mover on its parabola with the apex at (260, 200).
int32_t NeedleParabolaX(int32_t y) {
    // The lower branch bends more strongly. 40804 is 202 squared, so 202 above the apex x is 260 -
    // 102 = 158, and 202 below it 260 - 302 = -42.
    const int64_t k = y < 200 ? 102 : 302, d = y - 200;
    return static_cast<int32_t>(260 - k * d * d / 40804);
}

// The x of the third mover on its circle of radius 130 about (550, 200).
int32_t NeedleCircleDx(int32_t y) {
    // Gives the distance from the centre line, which callers add or subtract: 130 at y = 200, 0 at
    // y = 70 and 330. The absolute value keeps the root defined beyond those ends.
    const int64_t d = std::llabs(16900 - int64_t{y - 200} * (y - 200));
    return static_cast<int32_t>(std::sqrt(static_cast<double>(d)));
}

}  // namespace

// Height and counter advance together: 410 steps down and 410 up bring the first bee from -20 to
// 390 and back. A start height, limit or modulus changed alone would make the path drift or jump.
void Tzv_CarveBee::MoveBees(Tqo_PlainPic* work) {
    wingFrame &= 7;
    const int32_t f = wingFrame;
    // The box is set left of the picture to suit the needle's point. With a sheet of width 0 its
    // right edge falls left of its left edge, so it contains no point.
    auto hitBox = [this](int32_t x, int32_t y) { return TRect{x - 72, y + 18, x + beeW / 8 - 102, y + beeH / 2 - 16}; };
    int32_t& y1 = moverY[0];
    int32_t heading = 0;
    if (counters[0] < 410) {
        ++y1;
        heading = y1 < 195 ? 7 : y1 > 215 ? 1 : 0;
    } else {
        --y1;
        heading = y1 < 195 ? 3 : y1 > 225 ? 5 : 4;
    }
    moverX[0] = NeedleParabolaX(y1) + (side1 == 0 ? offset1 : -offset1);
    DrawBee(work, moverX[0], y1, heading, f);
    beeHit[0] = hitBox(moverX[0], y1);

    int32_t& y2 = moverY[1];
    if (counters[1] < 410) ++y2, heading = 1;
    else --y2, heading = 5;
    moverX[1] = 438 - 150 * y2 / 477 + (side2 == 0 ? -offset2 : offset2);
    DrawBee(work, moverX[1], y2, heading, f + 1);
    beeHit[1] = hitBox(moverX[1], y2);

    // The circle's 520 steps fall into eight bands of 65, the first of them split across the wrap,
    // which is why heading 6 stands at both ends. Counter 100 passes 33 and 98, giving band 2 and
    // heading 0.
    static constexpr int32_t kBee3Limits[8] = {33, 98, 163, 228, 293, 358, 423, 488};
    static constexpr int32_t kBee3Headings[9] = {6, 7, 0, 1, 2, 3, 4, 5, 6};
    size_t band = 0;
    while (band < 8 && counters[2] >= kBee3Limits[band]) ++band;
    heading = kBee3Headings[band];
    int32_t& y3 = moverY[2];
    if (counters[2] < 260) ++y3, moverX[2] = 550 + NeedleCircleDx(y3);
    else --y3, moverX[2] = 550 - NeedleCircleDx(y3);
    moverX[2] -= offset3;
    DrawBee(work, moverX[2], y3, heading, f + 2);
    beeHit[2] = hitBox(moverX[2], y3);

    const uint32_t now = TickNow();
    if (now - wingTimer > wingPeriod) {
        ++wingFrame;
        wingTimer = now;
    }
    counters[0] = (counters[0] + 1) % 820;
    counters[1] = (counters[1] + 1) % 820;
    counters[2] = (counters[2] + 1) % 520;
}

// Flies the same paths as MoveBees, but the creature sheets number their headings differently: bee
// heading h corresponds to (4 - h) modulo 8, so 7 becomes 5. Each heading is set before
// SetPosition, which shapes the boxes by it.
void Tzv_CarveBee::MoveInsects(Tqo_PlainPic* work) {
    int32_t& y1 = moverY[0];
    Tzv_Insect& snake = insects[0];
    if (counters[0] < 410) {
        ++y1;
        snake.heading = y1 < 185 ? 5 : y1 > 215 ? 3 : 4;
    } else {
        --y1;
        snake.heading = y1 < 195 ? 1 : y1 > 225 ? 7 : 0;
    }
    snake.SetPosition(NeedleParabolaX(y1) + (side1 == 0 ? offset1 : -offset1), y1);

    int32_t& y2 = moverY[1];
    Tzv_Insect& centipede = insects[1];
    if (counters[1] < 410) ++y2, centipede.heading = 3;
    else --y2, centipede.heading = 7;
    centipede.SetPosition(438 - 150 * y2 / 477 + (side2 == 0 ? -offset2 : offset2), y2);

    static constexpr int32_t kSpiderLimits[8] = {33, 98, 163, 228, 293, 358, 423, 488};
    static constexpr uint8_t kSpiderHeadings[9] = {6, 5, 4, 3, 2, 1, 0, 7, 6};
    size_t band = 0;
    while (band < 8 && counters[2] >= kSpiderLimits[band]) ++band;
    Tzv_Insect& spider = insects[2];
    spider.heading = kSpiderHeadings[band];
    int32_t& y3 = moverY[2];
    int32_t x3 = 0;
    if (counters[2] < 260) ++y3, x3 = 550 + NeedleCircleDx(y3);
    else --y3, x3 = 550 - NeedleCircleDx(y3);
    spider.SetPosition(x3 - offset3, y3);

    counters[0] = (counters[0] + 1) % 820;
    counters[1] = (counters[1] + 1) % 820;
    counters[2] = (counters[2] + 1) % 520;
    for (Tzv_Insect& insect : insects) insect.Draw(work);
}

void Tzv_CarveBee::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    if (!needle.InGrip(x, y)) return;
    dragging = true;
    // The offset keeps the needle from jumping when gripped. With the needle at (0, 250) the grip
    // centre is (55, 291); a press at (53, 290) gives (-53, -40), and RequestPoint adds that back
    // to (0, 250). The 55 and 41 must follow the grip box in SetPosition.
    const int32_t cx = (needle.gripL + needle.gripR) / 2, cy = (needle.gripT + needle.gripB) / 2;
    gripOffsetX = cx - x - 55;
    gripOffsetY = cy - y - 41;
}

void Tzv_CarveBee::MouseUp(int32_t, uint32_t, int32_t, int32_t) { dragging = false; }

void Tzv_CarveBee::KeyDown(uint16_t& key, uint32_t shift) {
    // Shift+Ctrl+Alt+Insert gives one more try, up to 15.
    constexpr uint32_t kAll = kShiftBit | kCtrlBit | kAltBit;
    if (key != 45 || (shift & kAll) != kAll || tries >= 15) return;
    ++tries;
}

}  // namespace qc
