/*
 * Runs a game in which a rider jumps from eagle to eagle up a screen of three, where slot 0 is the
 * lowest and slot 2 the top. Run applies the rules: movement, landing, falling, lives and the
 * countdown. Draw goes through Step, which paints and also advances the wing frames, the scroll to
 * the next stage and the last flight, so the game needs both to be called. The two halves share
 * the slots and their time stamps: Run measures an eagle's movement from the lastDraw that
 * DrawSlot renews. Reaching the top eagle raises the stage by 2, from 1 up to 19.
 */
#include "games/arcade/big_eagle.h"

#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "games/arcade/arcade_pictures.h"
#include "games/arcade/arcade_tables.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"

namespace qc {

namespace {

// Speed and turning points of an eagle, chosen by the digit SetStageTypes stores in the slot.
// Types 0 and 1 have speed 0 and hang still.
struct EagleType {
    int16_t speed, leftBound, rightBound;
};
constexpr EagleType kEagleTypes[10] = {{0, -10, 480},  {0, -10, 480},  {5, -10, 480},  {10, -10, 480}, {15, -10, 480},
                                       {20, -10, 480}, {25, -10, 480}, {15, 350, 480}, {25, 150, 400}, {15, -10, 250}};

}  // namespace

// The program's random source is seeded once at start-up (and by a seeded run); this
// game draws nothing from it, so it does not seed it again.
TBigEagle::TBigEagle() {
    LoadArcadeBackground("pic\\MavGB2.mrg", "m1", 640, 480, backgrounds_[0]);
    LoadArcadeBackground("pic\\MavGB2.mrg", "m2", 640, 480, backgrounds_[1]);
    LoadArcadeBackground("pic\\MavGB2.mrg", "m3", 640, 480, backgrounds_[2]);
    {
        // The block closes this archive before the next one is opened.
        Tqo_MrgFile a("pic\\MavGame2.mrg");
        LoadArcadeSprite(a, "Eagle", eaglePic_);
        LoadArcadeSprite(a, "EagleMan", riderPic_);
    }
    {
        Tqo_MrgFile a("pic\\MavGame.mrg");
        LoadArcadeSprite(a, "UDframe", upDown_);
        LoadArcadeSprite(a, "LRframe", leftRight_);
    }
    // One reading serves all stamps, so every timer starts from the same moment.
    const uint32_t now = TickNow();
    const int32_t ys[3] = {340, 170, 0};
    for (size_t i = 0; i < 3; ++i) {
        slots[i].x = 250;
        slots[i].y = ys[i];
        slots[i].lastDraw = slots[i].lastMove = now;
    }
    slots[0].hasRider = true;
    SetStageTypes();
    jumpStamp = animStamp = endStamp = fallFrameStamp = scrollStepStamp = countdownStamp = now;
}

// Stage 1 reads the first three digits, 1, 4 and 6; stage 3 reads 6, 7 and 5. As the stage grows
// by 2, the old top eagle's type becomes the new bottom one's, so the eagle the rider landed on
// keeps its type. Stage 19 uses the last three of the 21 digits, so a higher stage would read past
// them.
void TBigEagle::SetStageTypes() {
    for (size_t i = 0; i < 3; ++i)
        slots[i].type = static_cast<uint8_t>(kEagleTypeDigits[static_cast<size_t>(stage - 1) + i] - '0');
}

// The stage is odd, so halving it counts the stages passed: 1 shows 0/9, 5 shows 2/9 and 19 shows
// 9/9.
std::string TBigEagle::StageText() const { return std::to_string(stage / 2) + "/9"; }

void TBigEagle::MouseDown(int32_t button, uint32_t, int32_t, int32_t) {
    // A jump can start only from an eagle at rest in the rules: not in the air, not in states 0
    // and 4 after a fall, and not while the stage scrolls. The click just starts the clock; Run
    // moves the rider.
    if (button != 0 || jumping || falling || riderState == 0 || riderState == 4 || stageChange) return;
    jumpStamp = TickNow();
    jumping = true;
}

void TBigEagle::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    if ((lost || won || secondsLeft < 1) && now - endStamp > 3000) {
        // Stages passed so far, so 19 gives 9. It has to be stored before EndSmallGame.
        SmallGameResult() = (stage - 1) / 2;
        // The host frees this object in the call: nothing of it is touched afterwards.
        if (SceneCtrl()) SceneCtrl()->EndSmallGame();
        return;
    }
    // From stage 19 on the rules stand still, the countdown included, and FinalFlight finishes the
    // game from the drawing side.
    if (stage >= 19) return;
    for (size_t i = 0; i < 3; ++i) {
        TEagleSlot& s = slots[i];
        const EagleType& t = kEagleTypes[s.type <= 9 ? s.type : 0];
        s.speed = t.speed;
        s.leftBound = t.leftBound;
        s.rightBound = t.rightBound;
        if (now - s.lastMove > 30) {
            if (s.hasRider && (jumping || falling)) {
                // A positive rise lifts the rider, as y grows downwards, and the first negative
                // one turns the jump into a fall. His x is left alone in the air, so he goes
                // straight up and down while the eagles move.
                const double v = JumpRise(now - jumpStamp);
                riderY -= static_cast<int32_t>(v);
                if (!falling && v < 0) falling = true, jumping = false;
            }
            if (s.movingRight && s.x > s.rightBound) s.movingRight = false, s.movingLeft = true;
            else if (s.movingLeft && s.x < s.leftBound) s.movingLeft = false, s.movingRight = true;
            // The fraction is cut off: 40 ms at speed 10 give 2.8, so 2 pixels. The turn is tested
            // before the move, so an eagle can pass its bound by a step before it turns back.
            const int32_t dx = static_cast<int32_t>((now - s.lastDraw) * s.speed * 0.007);
            s.x += s.movingRight ? dx : -dx;
            if (s.hasRider && !jumping && !falling) riderX = s.x + 45;
            if (s.hasRider) riderFacesLeft = s.movingLeft, riderFacesRight = s.movingRight;
            s.lastMove = now;
        }
        // Landing works on the way up as well as down. Slot 0 is left out because no eagle is
        // below it to jump from.
        if (i >= 1 && !s.hasRider && (jumping || falling)) {
            const int32_t px = riderX + 30, py = riderY + 42;
            // The rider's point must fall in a patch 35 wide and 20 high on the eagle. For an
            // eagle at (250, 170) that means riderX from 280 to 314 and riderY from 188 to 207.
            if (px >= s.x + 60 && px < s.x + 95 && py >= s.y + 60 && py < s.y + 80) {
                // The mark leaves whichever eagle he jumped from, so one eagle holds him.
                for (TEagleSlot& other : slots) other.hasRider = false;
                s.hasRider = true;
                riderY = s.y + 10;
                riderX = s.x + 45;
                jumping = falling = false;
                PlaySoundEffect("sg17", true);
                LogInfo("ride the eagle: landed on eagle " + std::to_string(i) + " of stage " + std::to_string(stage));
                // The types change at once, but the slots are put in their new order only when the
                // scroll ends in DrawEagles.
                if (i == 2) {
                    stage = static_cast<uint8_t>(stage + 2);
                    SetStageTypes();
                    stageChange = true;
                }
            }
        }
        if (s.hasRider && falling && riderY > 240) PlaySoundEffect("sg09", true);
        // The hasRider mark stays with the eagle he jumped from until he lands on another, so
        // after a fall he is put back on that same eagle.
        if (s.hasRider && falling && riderY + 20 > 480 && !lost) {
            riderY = s.y + 10;
            falling = jumping = false;
            riderState = 0;
            // The jump clock now times the recovery that follows the loop.
            jumpStamp = now;
            if (lives <= 1) {
                lives = 0;
                lost = true;
                endStamp = now;
            } else {
                --lives;
            }
        }
    }
    // State 0 isn't drawn and lasts for the first second after a fall; state 4 follows until 1.5
    // seconds, then he sits normally and can jump again.
    if (riderState == 0 && now - jumpStamp > 1000) riderState = 4;
    else if (riderState == 4 && now - jumpStamp > 1500) riderState = 1;
    if (now - countdownStamp > 1000 && !lost) {
        --secondsLeft;
        if (secondsLeft < 1) lost = true, endStamp = now;
        countdownStamp = now;
    }
}

// With a null work only the painting is left out; the draw time and the rider's state are still
// updated. The sheet has right-facing frames in its first row and left-facing ones in the second,
// so frame 3 covers columns 320 to 480.
void TBigEagle::DrawSlot(Tqo_PlainPic* work, TEagleSlot& s, uint32_t now) {
    if (work) {
        const int32_t row = s.movingRight ? 0 : 160;
        int32_t x = s.x + 74, y = s.y + 4;
        TRect frame{(eagleFrame - 1) * 160, row, eagleFrame * 160, row + 160};
        ClipToGameArea(x, y, frame);
        BlitArcadeFrame(*work, x, y, eaglePic_, frame);
    }
    s.lastDraw = now;
    if (!s.hasRider) return;
    // States 0 and 4 are kept here, since only Run may end the recovery.
    if (falling) riderState = 3;
    else if (jumping) riderState = 2;
    else if (riderState != 0 && riderState != 4) riderState = 1;
}

// Moves the eagles one step towards the next stage and returns true once all three are in place.
// The top one sinks to 340 while the others leave at the bottom, reappear at -160 and come down to
// 170 and 0. The count done starts from zero in each call, and the top eagle must be counted
// first, since the others settle only after it has arrived.
bool TBigEagle::StepStageScroll(uint32_t now) {
    if (now - scrollStepStamp <= 30) return false;
    int32_t done = 0;
    TEagleSlot& top = slots[2];
    if (top.y < 340) top.y += static_cast<int32_t>((now - top.lastDraw) * 18 * 0.007);
    else ++done;
    for (size_t i : {size_t{0}, size_t{1}}) {
        TEagleSlot& s = slots[i];
        const int32_t d = static_cast<int32_t>((now - s.lastDraw) * 26 * 0.007);
        const int32_t stop = i == 0 ? 170 : 0;
        if (done == 0 && s.y < 480) s.y += d;
        else if (done >= 1 && done <= static_cast<int32_t>(i) + 1 && s.y <= stop) s.y += d;
        else if (done >= 1 && done <= static_cast<int32_t>(i) + 1) ++done;
        else s.y = -160;
    }
    riderY = top.y + 10;
    scrollStepStamp = now;
    return done == 3;
}

void TBigEagle::FinalFlight(Tqo_PlainPic* work, uint32_t now) {
    TEagleSlot& s = slots[0];
    // 500 ms since the last renewed draw give 7 pixels, 1000 ms give 14. The same step goes
    // sideways and up, so the flight is a diagonal.
    const double d = (now - s.lastDraw) * 2 * 0.007;
    if ((s.movingRight && s.x > 640) || (s.movingLeft && s.x < -160)) {
        if (!won) {
            won = true;
            endStamp = now;
            LogInfo("ride the eagle: out of the valley");
        }
        return;
    }
    const int32_t step = static_cast<int32_t>(d);
    s.x += s.movingRight ? step : -step;
    s.y -= step;
    riderFacesLeft = s.movingLeft;
    riderFacesRight = s.movingRight;
    riderX = s.x + 45;
    riderY = s.y + 10;
    const uint32_t keep = s.lastDraw;
    DrawSlot(work, s, now);
    s.lastDraw = keep;  // not renewed: the flight speeds up
}

void TBigEagle::DrawEagles(Tqo_PlainPic* work, uint32_t now) {
    if (won) return;
    if (stageChange) {
        if (StepStageScroll(now)) {
            stageChange = false;
            // All three are copied first, as the rotation would otherwise overwrite a slot still
            // to be read. The type isn't carried over, because SetStageTypes has already given
            // each slot its type for the new stage, and hasRider is moved by hand below.
            const TEagleSlot top = slots[2], bottom = slots[0], middle = slots[1];
            auto copy = [](TEagleSlot& to, const TEagleSlot& from) {
                to.x = from.x, to.y = from.y, to.movingLeft = from.movingLeft, to.movingRight = from.movingRight;
                to.speed = from.speed, to.lastDraw = from.lastDraw, to.lastMove = from.lastMove;
            };
            copy(slots[0], top);
            copy(slots[1], bottom);
            copy(slots[2], middle);
            slots[2].hasRider = false;
            slots[0].hasRider = true;
            riderY = slots[0].y + 10;
            riderFacesLeft = slots[0].movingLeft;
            riderFacesRight = slots[0].movingRight;
        }
        if (stage >= 19) DrawSlot(work, slots[2], now);
        else
            for (size_t i = 0; i < 3; ++i) DrawSlot(work, slots[i], now);
        return;
    }
    if (stage >= 19) FinalFlight(work, now);
    else
        for (size_t i = 0; i < 3; ++i) DrawSlot(work, slots[i], now);
}

void TBigEagle::DrawRider(Tqo_PlainPic& work, uint32_t now) {
    if (!riderFacesLeft && !riderFacesRight) return;
    // The left-facing cell lies 62 pixels right of the right-facing one. Falling ignores this and
    // cycles through four cells of its own row.
    const int32_t side = riderFacesRight ? 0 : 62;
    TRect cell;
    bool clip = false;
    switch (riderState) {
    case 1: cell = TRect{side, 0, side + 62, 62}; break;
    case 4: cell = TRect{124 + side, 0, 186 + side, 62}; break;
    case 2: cell = TRect{side, 62, side + 62, 124}, clip = true; break;
    case 3:
        if (now - fallFrameStamp > 150) {
            fallFrame = static_cast<uint8_t>(fallFrame % 4 + 1);
            fallFrameStamp = now;
        }
        cell = TRect{(fallFrame - 1) * 62, 124, fallFrame * 62, 186}, clip = true;
        break;
    default: return;
    }
    int32_t x = riderX + 74, y = riderY + 4;
    if (clip) ClipToGameArea(x, y, cell);
    BlitArcadeFrame(work, x, y, riderPic_, cell);
}

void TBigEagle::Step(Tqo_PlainPic* work) {
    const uint32_t now = TickNow();
    if (work) {
        // The upper picture shows its rows from scrollTop down at the top of the field, and the
        // lower one follows at scrollDone. With scrollTop 380 and scrollDone 100, 100 rows of the
        // upper picture sit above 380 rows of the lower. The two must add up to 480, or a gap or
        // overlap appears at the seam.
        const Tqo_PlainPic& lower = backgrounds_[bgPhase ? 0 : 1];
        const Tqo_PlainPic& upper = backgrounds_[bgPhase ? 1 : (stage <= 16 ? 0 : 2)];
        if (scrollTop > 0) BlitArcadeFrame(*work, 74, 4 + scrollDone, lower, TRect{0, 0, 640, scrollTop}, FrameBlit::Opaque);
        if (scrollTop < 480) BlitArcadeFrame(*work, 74, 4, upper, TRect{0, scrollTop, 640, 480}, FrameBlit::Opaque);
        if (ChineseRenderer()) {
            ChineseRenderer()->DrawLargeTextOnPic(646, 434, 0, 0x07FF, 0, 40, 20, std::to_string(secondsLeft), *work, true);
            ChineseRenderer()->DrawLargeTextOnPic(646, 34, 0, 0x07FF, 0, 240, 20, StageText(), *work, true);
        }
        for (int32_t k = 1; k <= lives; ++k) {
            // Five lives fill the first row from x = 90; the sixth gives 16 * 6 - 6 = 90 again,
            // one row lower.
            const int32_t x = k <= 5 ? 74 + 16 * k : 16 * k - 6, y = k <= 5 ? 14 : 36;
            BlitArcadeFrame(*work, x, y, riderPic_, TRect{138, 98, 155, 120});
        }
    }
    if (now - animStamp > 50) {
        eagleFrame = static_cast<uint8_t>(eagleFrame % 8 + 1);
        if (stageChange) {
            const int32_t s = static_cast<int32_t>((now - animStamp) * scrollSpeed * 0.007);
            scrollTop -= s;
            scrollDone += s;
            // At stage 19 the scroll stays at 0, so the upper picture fills the whole field.
            if (scrollTop <= 0) scrollTop = stage >= 19 ? 0 : 480;
            if (scrollDone >= 480) {
                scrollDone = 0;
                bgPhase = stage <= 16 ? !bgPhase : false;
            }
        }
        animStamp = now;
    }
    // Called even without a work picture, as it also moves the scroll and the last flight on.
    DrawEagles(work, now);
    if (work && ChineseRenderer()) {
        if (lost)
            ChineseRenderer()->DrawLargeTextOnPic(294, 224, 0, 0x07FF, 0, 300, 20, "飞出山谷，指日可待", *work, true);
        if (won) ChineseRenderer()->DrawLargeTextOnPic(350, 224, 0, 0x07FF, 0, 300, 20, "恭喜过关", *work, true);
    }
    if (work && !lost) DrawRider(*work, now);
    if (work) {
        // The border comes last so that it covers whatever reaches the edges of the field.
        BlitArcadeFrame(*work, 74, 4, leftRight_, TRect{0, 0, 11, 480});
        BlitArcadeFrame(*work, 703, 4, leftRight_, TRect{11, 0, 22, 480});
        BlitArcadeFrame(*work, 85, 4, upDown_, TRect{0, 0, 618, 11});
        BlitArcadeFrame(*work, 85, 473, upDown_, TRect{0, 11, 618, 22});
    }
}

void TBigEagle::Draw(Tqo_PlainPic& work, int32_t, int32_t) { Step(&work); }

}  // namespace qc
