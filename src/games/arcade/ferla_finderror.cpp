/*
 * Runs a click game over a picture drawn twice, with patches laid over the right copy. MouseDown
 * settles each click at once and changes the state, the counters or the hint; Step reads those
 * fields every frame, draws them, runs the clock and reports the result. Finishing a level only
 * lowers levelsLeft: the next Run sees that it differs from loadedLevel and calls LoadLevel. The
 * fields chances, tokens, remaining and slotsMax hold one less than the amount they stand for, so
 * loops run up to and including them and -1 means none.
 */
#include "games/arcade/ferla_finderror.h"

#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "games/arcade/arcade_tables.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"

namespace qc {

namespace {
bool FindErrorIn(int32_t x, int32_t y, int32_t l, int32_t t, int32_t w, int32_t h) {
    return x >= l && x < l + w && y >= t && y < t + h;
}
void FindErrorOpaque(Tqo_MrgFile& a, const std::string& entry, Tqo_Mem8bit& into) {
    LoadArcadeSprite(a, entry.c_str(), into);
    into.SetKeyMask(0);
}
}  // namespace

bool FindErrorHintShown(uint32_t since) {
    return since <= 250 || (since >= 500 && since <= 750) || (since >= 1000 && since <= 1250);
}

TFerla_FindError::TFerla_FindError() {
    number_.x = 86;
    number_.y = 16;
    LoadArcadeBackground("pic\\MavGB3.mrg", "GMIST", 640, 480, background_);
    Tqo_MrgFile a("pic\\MavGame4.mrg");
    FindErrorOpaque(a, "GCH", chance_);
    LoadArcadeSprite(a, "GOO", found_);
    LoadArcadeSprite(a, "GXX", miss_);
    foundW = found_.Width(), foundH = found_.Height();
    missW = miss_.Width(), missH = miss_.Height();
}

// Takes a picture no earlier level has used; five levels out of fifteen pictures leave enough for
// the redraw loop to end. Chances, tokens and the clock are left alone because they span the whole
// game.
void TFerla_FindError::LoadLevel() {
    int32_t index = Random().Next(15);
    while (pictureUsed[static_cast<size_t>(index)]) index = Random().Next(15);
    pictureUsed[static_cast<size_t>(index)] = true;
    pictureIndex = index;
    spotChosen.fill(false);
    for (TFindErrorMiss& m : missMarks) m.frames = 0;
    lastMiss = -1;
    // With levelsLeft 4 this gives 2, so slots 0 to 2 are in play; with levelsLeft 0 it gives 10,
    // the last index of slots.
    slotsMax = remaining = 10 - 2 * levelsLeft;
    Tqo_MrgFile a("pic\\MavGame4.mrg");
    const std::string number = std::to_string(pictureIndex + 1);
    FindErrorOpaque(a, "GB" + number, level_);
    FindErrorOpaque(a, "GDO", token_);
    FindErrorOpaque(a, "GQU", remainingMark_);
    levelW = level_.Width(), levelH = level_.Height();
    tokenW = token_.Width(), tokenH = token_.Height();
    for (int32_t i = 0; i <= slotsMax; ++i) {
        TFindErrorSlot& s = slots[static_cast<size_t>(i)];
        // Redrawn until a free spot turns up, so no two slots share one. At most eleven of the
        // twenty are taken, which lets the loop end.
        int32_t spot = Random().Next(20);
        while (spotChosen[static_cast<size_t>(spot)]) spot = Random().Next(20);
        spotChosen[static_cast<size_t>(spot)] = true;
        s.spot = spot;
        // Entry names count from one and pad the spot to two digits: pictureIndex 2 with spot 4
        // loads G305.
        const std::string two = (spot + 1 < 10 ? "0" : "") + std::to_string(spot + 1);
        FindErrorOpaque(a, "G" + number + two, s.patch);
        s.patchW = s.patch.Width(), s.patchH = s.patch.Height();
        s.toFind = true;
    }
    loadedLevel = levelsLeft;
}

void TFerla_FindError::Run(int32_t, int32_t) {
    // loadedLevel starts at 0 and levelsLeft at 4, so the first Run loads a level too.
    if (levelsLeft != loadedLevel) LoadLevel();
}

// foundOrder keeps spot numbers, not slot indexes, so Step needs this search to get back to the
// patch size. Gives -1 when no slot in play has the spot.
int32_t TFerla_FindError::SlotOfDifference(int32_t spot) const {
    for (int32_t i = 0; i <= slotsMax; ++i)
        if (slots[static_cast<size_t>(i)].spot == spot) return i;
    return -1;
}

void TFerla_FindError::UseHint() {
    bool any = false;
    for (int32_t i = 0; i <= slotsMax; ++i) any = any || slots[static_cast<size_t>(i)].toFind;
    // Without a slot still to find, the random search below would never end. Leaving here also
    // keeps the token.
    if (!any) return;
    int32_t i = Random().Next(slotsMax + 1);
    while (!slots[static_cast<size_t>(i)].toFind) i = Random().Next(slotsMax + 1);
    const TFindErrorSlot& s = slots[static_cast<size_t>(i)];
    const SpotCorner& c = DifferenceSpot(pictureIndex + 1, s.spot);
    // Centres the circle on the patch: corner 300, patch width 40 and circle width 60 give 300 +
    // 20 - 30 = 290. Step adds the 74 and 4 offset when it draws.
    hintX = c.x + s.patchW / 2 - foundW / 2;
    hintY = c.y + s.patchH / 2 - foundH / 2;
    hintTime = TickNow();
    --tokens;
}

void TFerla_FindError::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    // The first click only leaves the instructions and starts the clock; its position is ignored.
    if (state == 0) {
        state = 1;
        startTime = TickNow();
        return;
    }
    if (state != 1 || decided) return;
    if (!FindErrorIn(x, y, 414, 55, levelW, levelH)) {
        // The clickable strip shrinks as tokens are spent: three token heights at tokens 2, one at
        // 0, closed at -1.
        if (tokens >= 0 && FindErrorIn(x, y, 88, 319, tokenW, tokenH * (tokens + 1))) UseHint();
        return;
    }
    bool hit = false;
    // The loop goes on after a hit, so a click where patches overlap can find more than one.
    for (int32_t i = 0; i <= slotsMax; ++i) {
        TFindErrorSlot& s = slots[static_cast<size_t>(i)];
        const SpotCorner& c = DifferenceSpot(pictureIndex + 1, s.spot);
        if (!FindErrorIn(x, y, c.x + 74, c.y + 4, s.patchW, s.patchH)) continue;
        hit = true;
        // A patch found earlier still counts as a hit, so clicking it again costs no chance.
        if (!s.toFind) continue;
        // Must come before the decrement: with slotsMax 2 and remaining 2 the first find goes to
        // index 0, the next to index 1.
        foundOrder[static_cast<size_t>(slotsMax - remaining)] = s.spot;
        --remaining;
        s.toFind = false;
        LogInfo("spot the difference: found " + std::to_string(slotsMax - remaining) + " of " +
                std::to_string(slotsMax + 1));
        if (remaining == -1) {
            if (levelsLeft <= 0) state = 3;
            else --levelsLeft;
        }
    }
    if (hit) return;
    // Starting from 4, the fifth miss reaches -1 and loses the game.
    if (--chances == -1) state = 2;
    // Five misses end the game, so at most five crosses are ever placed in one level.
    if (lastMiss < 4) ++lastMiss;
    missMarks[static_cast<size_t>(lastMiss)] = TFindErrorMiss{x - missW / 2, y - missH / 2, 0};
}

bool TFerla_FindError::Step(Tqo_PlainPic* work) {
    const uint32_t now = TickNow();
    auto* font = ChineseRenderer().get();
    if (work) work->Blit(74, 4, background_, 0);
    if (state == 0) {
        if (work && font)
            font->DrawTextOnPic(244, 164, 0, 31, 0xF800, 300, 40,
                                "游戏说明：请比较左右图片，用滑鼠在右边图片上点选出两图相异之处，亦可使用左下方的令牌来使用提示功能。"
                                "请点选滑鼠开始游戏……",
                                *work, true);
        return false;
    }
    if (work) {
        work->Blit(128, 55, level_, 0);
        work->Blit(414, 55, level_, 0);
        for (int32_t i = 0; i <= chances; ++i) work->Blit(88, 98 + 38 * i, chance_, 0);
        for (int32_t i = 0; i <= tokens; ++i) work->Blit(88, 319 + 38 * i, token_, 0);
        for (int32_t i = 0; i <= remaining; ++i) work->Blit(180 + 40 * i, 12, remainingMark_, 0);
        for (int32_t i = 0; i <= slotsMax; ++i) {
            const TFindErrorSlot& s = slots[static_cast<size_t>(i)];
            const SpotCorner& c = DifferenceSpot(pictureIndex + 1, s.spot);
            work->Blit(c.x + 74, c.y + 4, s.patch, 0);
        }
        for (int32_t k = 0; k < slotsMax - remaining; ++k) {
            const int32_t slot = SlotOfDifference(foundOrder[static_cast<size_t>(k)]);
            if (slot < 0) continue;
            const TFindErrorSlot& s = slots[static_cast<size_t>(slot)];
            const SpotCorner& c = DifferenceSpot(pictureIndex + 1, s.spot);
            work->Blit(c.x + s.patchW / 2 - foundW / 2 + 74, c.y + s.patchH / 2 - foundH / 2 + 4, found_, 1);
        }
    }
    // Crosses blink by drawn frames, not by time: shown for counts 0-5, 10-15 and 20-25, then
    // hidden until LoadLevel clears them.
    for (int32_t i = 0; i <= lastMiss; ++i) {
        TFindErrorMiss& m = missMarks[static_cast<size_t>(i)];
        const bool shown = m.frames <= 5 || (m.frames >= 10 && m.frames <= 15) || (m.frames >= 20 && m.frames <= 25);
        if (work && shown) work->Blit(m.x, m.y, miss_, 1);
        ++m.frames;
    }
    const uint32_t sinceHint = now - hintTime;
    if (work && FindErrorHintShown(sinceHint))
        work->Blit(hintX + 74, hintY + 4, found_, 1);
    if (state == 1 && !decided) {
        // Whole seconds are dropped from 99, so 1,500 ms after the first click shows 98.
        secondsLeft = 99 - static_cast<int32_t>((now - startTime) / 1000);
        if (now - startTime >= 99000) {
            secondsLeft = 0;
            decided = true;
            state = 4;
            decidedTime = now;
        }
    }
    // A time-out set just above passes through here in the same frame. Only state 3 reports 1;
    // losing and timing out report 0.
    if (state >= 2) {
        SmallGameResult() = state == 3 ? 1 : 0;
        if (work && font)
            font->DrawLargeTextOnPic(369, 439, 0, 0xF800, 31, 300, 20, state == 3 ? "胜利!" : "失败!", *work, true);
        // decidedTime is taken once, so the closing text stays for three seconds; decided also
        // makes MouseDown ignore further clicks.
        if (!decided) {
            decided = true;
            decidedTime = now;
        }
    }
    if (decided && now - decidedTime > 3000) {
        // The host frees this object in the call: nothing of it is touched afterwards.
        if (SceneCtrl()) SceneCtrl()->EndSmallGame();
        return true;
    }
    if (work) number_.Draw(*work, secondsLeft);
    return false;
}

void TFerla_FindError::Draw(Tqo_PlainPic& work, int32_t, int32_t) { Step(&work); }

}  // namespace qc
