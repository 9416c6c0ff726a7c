/*
 * Plays one round of odd-even dice, split between clicks that only record state and a drawing
 * routine that acts on it. Drawing starts the roll once both a throw and a choice are recorded,
 * advances it by timer, picks the dice and writes the outcome to SmallGameResult(). Frame selects
 * the rolling picture while Steps counts toward the result, so a roll has to begin with both at 0.
 * Leaving is also done from the drawing code, as its last act.
 */
#include "games/board/zil_oddevengame.h"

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

constexpr TRect kOddEvenThrow{200, 420, 338, 463}, kOddEvenLeave{480, 420, 618, 463};
// DrawGame places the two choice pictures at these same corners with plain numbers, so moving one
// means changing both places.
constexpr TRect kOddEvenOdd{150, 80, 220, 125}, kOddEvenEven{150, 150, 220, 195};

void OddEvenSay(Tqo_PlainPic& work, const ByteString& text) { PuzzleText(work, 330, 90, 300, 0xFFE0, text, true); }

}  // namespace

Tzil_OddEvenGame::Tzil_OddEvenGame() {
    // The game plays without its pictures when an archive is missing or damaged.
    try {
        Load();
    } catch (const GameError& e) {
        LogWarning(std::string("odd-even pictures: ") + e.what(), "mini-game");
    }
}

// Pictures "1" to "6" go to faces_[0] to faces_[5], and "100" to "112" to roll_[0] to roll_[12]. A
// GameError ends the loading where it occurs, so the pictures later in this order stay unloaded.
void Tzil_OddEvenGame::Load() {
    const bool simplified = IsSimplifiedChinese(false);
    LoadArcadeBackground("pic\\GambleB2.mrg", "BG2", 800, 600, background_);
    Tqo_MrgFile dice("pic\\Gamble2.mrg");
    for (size_t i = 0; i < faces_.size(); ++i) LoadArcadeSprite(dice, std::to_string(i + 1).c_str(), faces_[i]);
    for (size_t i = 0; i < roll_.size(); ++i) LoadArcadeSprite(dice, std::to_string(100 + i).c_str(), roll_[i]);
    LoadArcadeSprite(dice, simplified ? "Throw1s" : "Throw1", throwButton_[0]);
    LoadArcadeSprite(dice, simplified ? "Throw2s" : "Throw2", throwButton_[1]);
    LoadArcadeSprite("pic\\Gamble1.mrg", simplified ? "Leaveas" : "Leavea", leaveButton_[0]);
    LoadArcadeSprite("pic\\Gamble1.mrg", simplified ? "Leavebs" : "Leaveb", leaveButton_[1]);
}

void Tzil_OddEvenGame::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    Steps = 0;
    if (PuzzlePointIn(kOddEvenThrow, x, y)) {
        ThrowPressed = true;
        ThrowRequested = true;
    } else if (PuzzlePointIn(kOddEvenLeave, x, y)) {
        LeavePressed = true;
        LeaveRequested = true;
    } else if (PuzzlePointIn(kOddEvenOdd, x, y)) {
        OddLook = true;
        EvenLook = false;
        Choice = 0;
        Chosen = true;
    } else if (PuzzlePointIn(kOddEvenEven, x, y)) {
        EvenLook = true;
        OddLook = false;
        Choice = 1;
        Chosen = true;
    }
}

void Tzil_OddEvenGame::DrawGame(Tqo_PlainPic& work) {
    const bool simplified = IsSimplifiedChinese(false);
    PuzzleBlit(work, 0, 0, background_, false);
    PuzzleBlit(work, kOddEvenThrow.Left, kOddEvenThrow.Top, throwButton_[ThrowPressed ? 1 : 0]);
    PuzzleBlit(work, kOddEvenLeave.Left, kOddEvenLeave.Top, leaveButton_[LeavePressed ? 1 : 0]);
    const char* odd = OddLook ? (simplified ? "gbl002s" : "gbl002") : (simplified ? "gbl001s" : "gbl001");
    const char* even = EvenLook ? (simplified ? "gbl004s" : "gbl004") : (simplified ? "gbl003s" : "gbl003");
    PuzzleMenuPicture(work, odd, 150, 80);
    PuzzleMenuPicture(work, even, 150, 150);
    // A throw requested before a choice stays pending, and picking odd or even then starts the
    // roll.
    if (ThrowRequested && Chosen) Rolling = true;
    if (Rolling) {
        timer_.BeginInterval();
        if (timer_.IsElapsed(kStepMs)) {
            ++Frame;
            ++Steps;
            // The 13th step takes Frame from 12 back to 0 with Steps at 13, so the result branch
            // below runs in this same call, about 2.6 s after the start.
            if (Frame > 12) {
                Frame = 0;
                ThrowRequested = false;
                Dice[0] = Random().Next(6);
                Dice[1] = Random().Next(6);
            }
        }
    }
    if (!Rolling && Steps != 13) OddEvenSay(work, "请选择单或双");
    if (Frame >= 1 && Frame <= 12) {
        PuzzleBlit(work, 300, 0, roll_[static_cast<size_t>(Frame)]);
    } else if (Steps == 13) {
        Rolling = false;
        PuzzleBlit(work, 390, 230, faces_[static_cast<size_t>(Dice[0])]);
        PuzzleBlit(work, 420, 205, faces_[static_cast<size_t>(Dice[1])]);
        // Dice hold values one below the faces shown, which leaves the parity of the sum
        // unchanged: 2 and 4 show faces 3 and 5, and both 6 and 8 are even.
        if (IsEvenSum(Dice[0], Dice[1]) == Choice) {
            SmallGameResult() = 1;
            OddEvenSay(work, "你赢了");
        } else {
            SmallGameResult() = 0;
            OddEvenSay(work, "你输了");
        }
        // The result is redrawn on later frames too, so this guard keeps ResultTick at the first
        // one.
        if (!Finished) {
            ResultTick = TickNow();
            Finished = true;
        }
    }
    // The leave sequence frees this game: nothing of it runs after.
    if (Finished && TickNow() - ResultTick > kEndDelayMs) return PuzzleLeave();
    if (LeaveRequested) return PuzzleLeave();
}

}  // namespace qc
