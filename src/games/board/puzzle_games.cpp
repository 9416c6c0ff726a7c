/*
 * Shared helpers for the puzzle games: a factory, the way out of a game, and thin drawing and
 * timing functions. They keep no state; the sender, the scene and the picture database are looked
 * up on each call, and a missing one is skipped.
 */
#include "games/board/puzzle_games.h"

#include <algorithm>

#include "engine/picturedb/cache_pic_db.h"
#include "games/board/dice_drawing.h"
#include "games/board/uvo_wantcake.h"
#include "games/board/zil_finddirtdoll.h"
#include "games/board/zil_interforce.h"
#include "games/board/zil_killassassin.h"
#include "games/board/zil_oddevengame.h"
#include "games/board/zil_passriver.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/table_settings.h"

namespace qc {

std::unique_ptr<SmallGame> CreatePuzzleGame(int32_t kind) {
    switch (kind) {
    case 21: return std::make_unique<Tzil_OddEvenGame>();
    case 22: return std::make_unique<TUVO_WantCake>();
    case 23: return std::make_unique<Tzil_FindDirtDollGame>();
    case 29: return std::make_unique<Tzil_InterForce>();
    case 30:
    // Kinds 30 and 61 share one class, which is told the kind it was made for.
    case 61: return std::make_unique<Tzil_KillAssassin>(kind);
    case 31: return std::make_unique<Tzil_PassRiver>();
    default: return nullptr;
    }
}

// The requests go out first, because the calling game is gone once the scene has ended it.
void PuzzleLeave() {
    if (MsgSender()) {
        SendMiscRequest(*MsgSender(), 190, ByteString{static_cast<char>(TableGameSettings().table), 3});
        SendMiscRequest(*MsgSender(), 22, ByteString{5, 0});
    }
    if (SceneCtrl()) SceneCtrl()->EndSmallGame();
}

void PuzzleBlit(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_MemSur& picture, TRect part, bool keyed) {
    if (picture.Width() <= 0 || picture.Height() <= 0) return;
    const TRect cut = platform::IntersectRect(part, TRect{0, 0, picture.Width(), picture.Height()});
    if (cut.IsEmpty()) return;
    // A part cut on its left or top side moves what is left of it as far.
    work.BlitRect(x + (cut.Left - part.Left), y + (cut.Top - part.Top), picture, cut, keyed ? 1 : 0);
}

void PuzzleBlit(Tqo_PlainPic& work, int32_t x, int32_t y, const Tqo_MemSur& picture, bool keyed) {
    PuzzleBlit(work, x, y, picture, TRect{0, 0, picture.Width(), picture.Height()}, keyed);
}

void PuzzleMenuPicture(Tqo_PlainPic& work, const char* name, int32_t x, int32_t y) {
    if (PictureDB() == nullptr) return;
    const int32_t index = PictureDB()->IndexOfPicture(name);
    if (index >= 0) PictureDB()->DrawPictureToPic(index, work, x, y, true);
}

void PuzzleText(Tqo_PlainPic& work, int32_t x, int32_t y, int32_t wrap, uint16_t colour, const ByteString& text,
                bool large) {
    DiceText(work, x, y, wrap, colour, text, large);
}

int32_t PuzzleSecondsLeft(int32_t limit, uint32_t start, uint32_t now) {
    // The unsigned difference stays right when the tick counter wraps. With limit 30 and 12500 ms
    // gone, 12 whole seconds leave 18; the cap keeps the result from going below 0.
    const int64_t seconds = static_cast<int64_t>(now - start) / 1000;
    return limit - static_cast<int32_t>(std::min<int64_t>(seconds, limit));
}

}  // namespace qc
