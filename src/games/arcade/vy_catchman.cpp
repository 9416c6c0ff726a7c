/*
 * Drops up to thirty figures for the player to catch, with one drawn frame as the unit of work.
 * Draw calls Step, which releases a figure every two seconds, moves each one through UpdateFigure,
 * then moves the catcher and paints the texts. Mouse and keys only change targetX, and MoveCatcher
 * walks towards it. Finish marks the end, and Step waits three more seconds before it stores the
 * result and asks the host to close the game.
 */
#include "games/arcade/vy_catchman.h"

#include <algorithm>
#include <cstdlib>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "core/client_context.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/weather.h"
#include "text/qo_tpu_chin.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// One row per variant: where the falling figure's pictures come from, and how many misses end the
// game. Rows that repeat one name four times show no change while falling.
struct CatchVariant {
    const char* archive;
    const char* frames[4];
    const char* caught;
    const char* dead;
    uint8_t misses;
};
constexpr CatchVariant kCatchVariants[5] = {
    {"pic\\CatchMp.mrg", {"00", "01", "02", "03"}, "Safe", "Dead", 3},
    {"pic\\ItemNpc1.mrg", {"sdown", "sdown", "sdown", "sdown"}, "sbubble", "sbroken1", 1},
    {"pic\\ItemNpc1.mrg", {"sdown", "sdown", "sdown", "sdown"}, "sbubble", "sbroken1", 3},
    {"pic\\KongFu9.mrg", {"951", "951", "951", "951"}, "952", "953", 3},
    {"pic\\ItemNpc2.mrg", {"sdown2", "sdown2", "sdown2", "sdown2"}, "sbubble", "kbroken1", 3},
};

}  // namespace

// The program's random source is seeded once at start-up (and by a seeded run), so the
// game draws from it as it stands instead of seeding it again.
TVy_CatchManHandle::TVy_CatchManHandle(uint8_t v) : variant(v <= 4 ? v : 0) {
    // The initialiser turns a variant above 4 into 0, so this index stays inside the table.
    const CatchVariant& cv = kCatchVariants[variant];
    missesAllowed = cv.misses;
    LoadArcadeBackground("pic\\CatchMan.mrg", "CatchMan", 640, 480, background_);
    {
        Tqo_MrgFile a("pic\\CatchMp.mrg");
        for (size_t i = 0; i < catcherPics_.size(); ++i) {
            // Entry names are three digits counted from one: index 0 loads "001" and index 9 loads
            // "010".
            const std::string name = (i + 1 < 10 ? "00" : "0") + std::to_string(i + 1);
            catcherPics_[i].SetKeyMask(1);
            LoadArcadeSprite(a, name.c_str(), catcherPics_[i]);
        }
    }
    {
        Tqo_MrgFile a(cv.archive);
        // The slots match TCatchFigure's frame numbers: 0 to 3 falling, 4 caught, 5 on the ground.
        for (size_t i = 0; i < 4; ++i) LoadArcadeSprite(a, cv.frames[i], figurePics_[i]);
        LoadArcadeSprite(a, cv.caught, figurePics_[4]);
        LoadArcadeSprite(a, cv.dead, figurePics_[5]);
    }
    catcherW = catcherPics_[0].Width();
    catcherH = catcherPics_[0].Height();
    fallW = figurePics_[0].Width();
    fallH = figurePics_[0].Height();
    targetX = 300 + catcherW;
    if (variant == 1) {
        if (!SceneWeather()) SceneWeather() = std::make_unique<TB_WeatherManager>();
        SceneWeather()->SetWeather(1, 2);
    }
    const uint32_t now = TickNow();
    animStamp = moveStamp = catchStamp = now;
}

int32_t TVy_CatchManHandle::ClampTarget(int32_t x) const {
    // Keeps the target centre where the whole catcher fits between x 80 and 720; a width of 100
    // gives 130 to 670. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow.
    return std::clamp(x, catcherW / 2 + 80, std::max(720 - catcherW / 2, catcherW / 2 + 80));
}

void TVy_CatchManHandle::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    if (x >= 80 && x < 720 && y >= 350 && y < 480) targetX = ClampTarget(x);
}

void TVy_CatchManHandle::KeyDown(uint16_t& key, uint32_t) {
    // The step is added to the target, not to the catcher's position, so quick presses add up.
    if (key == 39) targetX += 50;
    else if (key == 37) targetX -= 50;
    targetX = ClampTarget(targetX);
}

void TVy_CatchManHandle::Finish(uint32_t now) {
    finished = true;
    finishTime = now;
}

void TVy_CatchManHandle::Release(uint32_t now) {
    // With all thirty out, the game ends when the last one has landed or left the screen. This is
    // looked at only on a release tick, so the end can come up to two seconds later.
    if (released >= 30) {
        if (finished) return;
        finishTime = now;
        if (figures[29].state >= 2) finished = true;
        return;
    }
    TCatchFigure& f = figures[static_cast<size_t>(released++)];
    f = TCatchFigure{};
    // Columns 1 to 5 give x 100 to 500, and speeds 1 to 3 give a fall of 2, 4 or 6 pixels per
    // drawn frame.
    f.column = static_cast<uint8_t>(1 + Random().Next(5));
    f.speed = static_cast<uint8_t>(1 + Random().Next(3));
    f.x = f.column * 100;
    // A game master's figures all fall in one column.
    if (Context().OwnCharacter().IsGameMaster()) f.x = 500;
    f.y = 30;
    f.frameStamp = f.groundStamp = now;
}

// States run from 0 falling to 1 caught or 2 on the ground, then 3 gone. The ground test comes
// before the catch test, so a figure that has passed y 450 can no longer be caught.
void TVy_CatchManHandle::UpdateFigure(TCatchFigure& f, uint32_t now) {
    if (f.state == 0) f.y += f.speed * 2;
    if (now - f.frameStamp >= 100) {
        f.frameStamp = now;
        f.frame = f.state == 0 ? (f.frame + 1) % 4 : f.state == 1 ? 4 : 5;
    }
    if (f.y > 450 && f.state < 2) {
        // A caught figure that drifts this low is also put on the ground, but only a falling one
        // counts as missed.
        if (f.state == 0 && missed <= 3) ++missed;
        f.state = 2;
        f.y = 451;
        f.frame = 5;
        f.groundStamp = now;
    }
    if (f.state == 2 && now - f.groundStamp >= 2000) f.state = 3;
    if (f.state == 0) {
        const int32_t px = f.x, py = f.y + fallH;
        // Shifting both edges by half the figure's width tests its centre against the catcher.
        // With catcherX 300, widths 90 and 40, f.x may be 280 to 369. The figure's lower edge must
        // lie in the upper two thirds of the catcher.
        const int32_t left = catcherX - fallW / 2, right = catcherX + catcherW - fallW / 2;
        if (px >= left && px < right && py >= catcherY && py < catcherY + 2 * catcherH / 3) {
            f.state = 1;
            f.frame = 4;
            catcherState = 3;
            catcherFrame = 0;
            catchStamp = now;
            ++caught;
            LogInfo("catching game: caught " + std::to_string(caught));
            // In variant 1 each catch counts as one unit of load, and reaching the role's limit
            // ends the game early. The finished test keeps a later catch from restarting the
            // closing delay.
            if (variant == 1 && OwnRole() && !finished && OwnRole()->Attr50 + caught >= OwnRole()->GetWeightLimit())
                Finish(now);
        }
    }
    if (f.state == 1) {
        // The side is chosen again each frame, but moving away from 300 keeps the choice stable.
        f.x += f.x <= 300 ? -3 : 3;
        f.y += 1;
        if (f.x > 800 || f.x < 0) f.state = 3;
    }
}

// States are 0 left, 1 standing, 2 right and 3 catching; a catch holds the catcher still for 100
// ms.
void TVy_CatchManHandle::MoveCatcher(uint32_t now) {
    if (catcherState == 3) {
        if (now - catchStamp >= 100) catcherState = 1, catcherFrame = 0;
    } else if (now - moveStamp >= 10) {
        moveStamp = now;
        const int32_t centre = catcherX + catcherW / 2, d = std::abs(targetX - centre);
        // The stop zone spans offsets -9 to 9, wider than the 16-pixel step, so the catcher cannot
        // jump over it: from 26 it goes to 10, then to -6, and stops. A step above 19 could make
        // it swing back and forth.
        if (d < 10) {
            catcherState = 1;
            catcherY = 320;
        } else if (targetX > centre) {
            if (catcherState != 2) catcherFrame = 0;
            catcherState = 2;
            catcherX += 16;
            catcherY = 330;
        } else {
            if (catcherState != 0) catcherFrame = 0;
            catcherState = 0;
            catcherX -= 16;
            catcherY = 330;
        }
    }
    catcherX = std::clamp(catcherX, 80, std::max(720 - catcherW, 80));
    if (now - animStamp >= 100) {
        animStamp = now;
        if (catcherState == 1) catcherFrame = (catcherFrame + 1) % 2;
        else if (catcherState != 3) catcherFrame = (catcherFrame + 1) % 4;
    }
}

std::string TVy_CatchManHandle::CounterText() const {
    return (variant == 0 ? "已死 " : "漏接 ") + std::to_string(missed) + " 个";
}

std::string TVy_CatchManHandle::ClosingText() const {
    // These two variants show a count instead of success or failure, and they are also the ones
    // whose count Step sends.
    if (variant == 1 || variant == 4) return "共接到" + std::to_string(caught) + "个";
    return Succeeded() ? "闯关成功" : "闯关失败";
}

bool TVy_CatchManHandle::Step(Tqo_PlainPic* work) {
    const uint32_t now = TickNow();
    // The release timer starts with the first drawn frame.
    if (releaseStamp == 0) releaseStamp = now;
    // A finished game releases no more figures (in variant 1 the load limit can finish it
    // before the misses run out).
    if (!finished && missed < missesAllowed && now - releaseStamp >= 2000) {
        releaseStamp = now;
        Release(now);
    }
    if (missed >= missesAllowed && !finished) Finish(now);
    if (work) {
        work->Blit(80, 10, background_, 0);
        // Catcher pictures: 0 and 1 standing, 2 to 5 walking right, 6 to 9 walking left, 10
        // catching.
        const size_t pic = catcherState == 3 ? 10
                           : catcherState == 2 ? static_cast<size_t>(2 + catcherFrame % 4)
                           : catcherState == 0 ? static_cast<size_t>(6 + catcherFrame % 4)
                                               : static_cast<size_t>(catcherFrame % 2);
        work->Blit(catcherX, catcherY, catcherPics_[pic], 1);
    }
    for (int32_t i = 0; i < released; ++i) {
        TCatchFigure& f = figures[static_cast<size_t>(i)];
        if (f.state == 3) continue;
        if (work) work->Blit(f.x, f.y, figurePics_[static_cast<size_t>(std::clamp(f.frame, 0, 5))], 1);
        UpdateFigure(f, now);
    }
    // The catcher moves after the figures, so the catch tests used the position at which it was
    // just drawn.
    MoveCatcher(now);
    auto* text = ChineseRenderer().get();
    if (work && text) text->DrawLargeTextOnPic(644, 130, 1, 0xFFE0, 0, 200, 30, CounterText(), *work, true);
    if (finished) {
        if (work && text) text->DrawLargeTextOnPic(300, 200, 1, 0xFFE0, 0, 200, 30, ClosingText(), *work, true);
        if (now - finishTime > 3000) {
            SmallGameResult() = Succeeded() ? 1 : 0;
            if ((variant == 1 || variant == 4) && MsgSender()) SendCatchManResult(*MsgSender(), caught);
            // The host frees this object in the call: nothing of it is touched afterwards.
            if (SceneCtrl()) SceneCtrl()->EndSmallGame();
            return true;
        }
    }
    if (SceneWeather()) SceneWeather()->UpdateAndDraw(work, WeatherCamera{}, now);
    return false;
}

void TVy_CatchManHandle::Draw(Tqo_PlainPic& work, int32_t, int32_t) { Step(&work); }

}  // namespace qc
