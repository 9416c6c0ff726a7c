/*
 * Runs a cell-guessing game driven by the scene's draw and mouse calls. Run first checks whether
 * the ending delay has run out, then paints the field, the texts of the current phase and the
 * click overlays. RunIntro unlocks the mouse once its stopwatch passes; from then on MouseDown
 * spends tries, and a hit or the last try sets State to 2. The outcome travels through
 * SmallGameResult, and Run later asks the scene to end the game.
 */
#include "games/board/uvo_wantcake.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "games/board/puzzle_games.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"

namespace qc {

namespace {

ByteString CakeNumber(int64_t v) { return ByteString(std::to_string(v)); }

}  // namespace

// StartTime is taken before the pictures load, so loading time counts against the 105 seconds. A
// GameError stops Load at the failing picture; the game then runs with the later ones unloaded.
TUVO_WantCake::TUVO_WantCake() : StartTime(TickNow()) {
    try {
        Load();
    } catch (const GameError& e) {
        LogWarning(std::string("cake game pictures: ") + e.what(), "mini-game");
    }
}

void TUVO_WantCake::Load() {
    LoadArcadeBackground("pic\\MavGB3.mrg", "cakebg", 640, 480, background_);
    Tqo_MrgFile archive("pic\\MavGame4.mrg");
    for (size_t i = 0; i < cakes_.size(); ++i) LoadArcadeSprite(archive, ("cake" + std::to_string(i + 1)).c_str(), cakes_[i]);
    LoadArcadeSprite(archive, "cakeopen", open_);
    LoadArcadeSprite(archive, "未命中", miss_);
    LoadArcadeSprite(archive, "start", start_);
    LoadArcadeSprite(archive, IsSimplifiedChinese(false) ? "tokenGB" : "token", tokenPic_);
}

// The clickable areas start 100 apart but span 65 by 45, so a click in a gap gives 0. Point (340,
// 190) falls in column i = 2 and row j = 1, which is cell 4 * 2 + 1 + 1 = 10.
int32_t TUVO_WantCake::CellAt(int32_t x, int32_t y) {
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = 0; j < 4; ++j)
            if (PuzzlePointIn(135 + 100 * i, 85 + 100 * j, 200 + 100 * i, 130 + 100 * j, x, y)) return 4 * i + j + 1;
    return 0;
}

void TUVO_WantCake::MouseDown(int32_t button, uint32_t, int32_t x, int32_t y) {
    if (!ClicksAccepted || State == 2 || button != 0) return;
    const int32_t n = CellAt(x, y);
    if (n == 0) return;
    Clicked = true;
    MissOverlay = true;
    if (TriesLeft > 0) --TriesLeft;
    // The last try is booked as a loss before the draws below, so a hit on it can still overwrite
    // the 0 with 1.
    if (TriesLeft == 0) {
        SmallGameResult() = 0;
        State = 2;
    }
    // Four fresh draws, each only when the ones before it missed: the token can only ever
    // lie in cells 1-6, 8-10, 12, 15, 16 and 20.
    bool found = n == Random().Next(5) + 1;
    // Cells differ in their chances: cell 4 can match the first, second and fourth draws, cell 1
    // just the first.
    if (!found) found = n == 2 * Random().Next(5) + 2;
    if (!found) found = n == 3 * Random().Next(5) + 3;
    if (!found) found = n == 4 * Random().Next(5) + 4;
    if (found) {
        Found = true;
        SmallGameResult() = 1;
        State = 2;
    }
}

void TUVO_WantCake::Run(Tqo_PlainPic& work) {
    const uint32_t now = TickNow();
    if (State == 2) {
        EndingText = true;
        // Start runs on each frame of the ending, so it must leave a running stopwatch alone or
        // the delay would never pass.
        endDelay_.Start();
        // The end frees this game: nothing of it runs after.
        if (endDelay_.Passed(kEndDelayMs)) {
            if (SceneCtrl()) SceneCtrl()->EndSmallGame();
            return;
        }
    }
    PuzzleBlit(work, 100, 0, background_, false);
    Flicker = Flicker >= 6 ? 1 : Flicker + 1;
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = 0; j < 4; ++j) {
            // A draw of 0 is lifted to 1, which keeps cake - 1 from going below the first picture.
            const int32_t cake = std::max(1, Random().Next(Flicker));
            PuzzleBlit(work, 10 + 100 * i, 100 * j - 50, cakes_[static_cast<size_t>(cake - 1)]);
        }
    if (EndingText) PuzzleText(work, 351, 25, 300, 0x07E0, "游戏即将结束", true);
    const int64_t seconds = static_cast<int64_t>(now - StartTime) / 1000;
    if (Intro) {
        RunIntro(work, now);
    } else if (now - StartTime >= static_cast<uint32_t>(kTotalSeconds) * 1000) {
        State = 2;
        PuzzleText(work, 351, 25, 300, 0x07E0, "游戏即将结束", true);
        endDelay_.Start();
    } else if (State == 0) {
        PuzzleText(work, 591, 25, 300, 0xFFE0, "剩余时间:" + CakeNumber(kTotalSeconds - seconds), true);
        PuzzleText(work, 351, 25, 300, 0x07E0, "剩余次数:" + CakeNumber(TriesLeft), true);
    }
    if (Clicked) {
        overlay_.Start();
        if (MissOverlay) {
            PuzzleBlit(work, 300, 160, open_);
            PuzzleBlit(work, 300, 200, miss_);
        }
        if (overlay_.Passed(kOverlayMs)) MissOverlay = Clicked = false;
    }
    if (Found) {
        PuzzleBlit(work, 300, 160, open_);
        PuzzleBlit(work, 380, 100, tokenPic_);
        PuzzleText(work, 351, 55, 300, 0xFFE0, "找到了玄铁令", true);
    }
}

void TUVO_WantCake::RunIntro(Tqo_PlainPic& work, uint32_t now) {
    intro_.Start();
    PuzzleBlit(work, 300, 160, open_);
    PuzzleText(work, 361, 20, 300, 0xF800, "找烧饼:", true);
    PuzzleText(work, 271, 50, 300, 0x001F, "玩家需于 20 秒内找到", true);
    // The token's stopwatch is never started: 3 s after the creation it turns the token off
    // for good.
    if (TokenShown && token_.Passed(kTokenMs)) TokenShown = false;
    if (TokenShown) PuzzleBlit(work, 380, 100, tokenPic_);
    else PuzzleBlit(work, 280, 220, start_);
    const int64_t seconds = static_cast<int64_t>(now - StartTime) / 1000;
    // The introduction counts down on the clock of the whole game: 105 - 0 - 100 shows 5 at the
    // start, and 105 - 4 - 100 shows 1 after four seconds.
    PuzzleText(work, 591, 25, 300, 0xFFE0, "倒数开始:" + CakeNumber(kTotalSeconds - seconds - 100), true);
    if (intro_.Passed(kIntroMs)) {
        Intro = false;
        ClicksAccepted = true;
    }
}

}  // namespace qc
