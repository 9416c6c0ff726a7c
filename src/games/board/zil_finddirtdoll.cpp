/*
 * Runs the doll hunt from two sides: presses catch dolls and open the next level, while drawing
 * reads the clock and turns elapsed time into introduction, play, failure or leaving. Both sides
 * share LevelStart, Level, Caught and Playing. Playing becomes true only while drawing, so a press
 * catches nothing until a frame past the introduction has been drawn. Tick differences are
 * unsigned, so they stay right when the 32-bit count wraps.
 */
#include "games/board/zil_finddirtdoll.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/blit16.h"
#include "engine/picturedb/item_pic_db.h"
#include "games/arcade/arcade_pictures.h"
#include "games/board/puzzle_games.h"
#include "scene/qo_scenectrl.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {

void DollSay(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text, bool large = true) {
    PuzzleText(work, x, y, 300, 0xFFE0, text, large);
}

ByteString DollNumber(int64_t v) { return ByteString(std::to_string(v)); }

}  // namespace

Tzil_FindDirtDollGame::Tzil_FindDirtDollGame() {
    // The draws are independent, so two levels may show the same picture.
    for (int32_t& b : Backgrounds) b = Random().Next(18);
    try {
        LoadBackground(1);
        Tqo_MrgFile archive("pic\\MavGame4.mrg");
        for (size_t i = 0; i < dollPics_.size(); ++i)
            LoadArcadeSprite(archive, ("DDoll" + std::to_string(i + 1)).c_str(), dollPics_[i]);
    } catch (const GameError& e) {
        LogWarning(std::string("clay doll pictures: ") + e.what(), "mini-game");
    }
    // Taken after the pictures are loaded, so a slow load does not shorten the introduction. The
    // dolls are placed even when loading failed.
    LevelStart = TickNow();
    PlaceDolls(DollsOf(1));
}

void Tzil_FindDirtDollGame::LoadBackground(int32_t level) {
    // Levels count from 1 and the stored numbers from 0: a stored 17 loads DDBG18.
    const int32_t number = Backgrounds[static_cast<size_t>(level - 1)] + 1;
    LoadArcadeBackground("pic\\MavGB3.mrg", ("DDBG" + std::to_string(number)).c_str(), 640, 480, background_);
}

void Tzil_FindDirtDollGame::PlaceDolls(int32_t count) {
    // Dolls may overlap.
    for (int32_t i = 0; i < count; ++i) {
        Doll& d = Dolls[static_cast<size_t>(i)];
        d.Kind = static_cast<uint8_t>(Random().Next(3));
        d.X = 92 + Random().Next(580);
        d.Y = 25 + Random().Next(430);
        // The box is 6 by 10 pixels from the doll's top left corner, whatever the size of its
        // picture.
        d.Hit = TRect{d.X, d.Y, d.X + 6, d.Y + 10};
        d.Caught = false;
    }
}

void Tzil_FindDirtDollGame::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    if (Playing) {
        for (int32_t i = 0; i < DollsOf(Level); ++i) {
            Doll& d = Dolls[static_cast<size_t>(i)];
            if (!PuzzlePointIn(d.Hit, x, y)) continue;
            // Emptying the box lets a later press at this spot reach a doll that overlaps this
            // one. The break below limits a press to one doll, the lowest index first.
            d.Hit = TRect{};
            d.Caught = true;
            ++Caught;
            break;
        }
    }
    // Called for every press, even outside play; the exact count check inside makes it do nothing
    // until the level's dolls are all caught.
    NextLevel(Level);
}

void Tzil_FindDirtDollGame::NextLevel(int32_t level) {
    if (level < 1 || level > kLevels || Caught != DollsOf(level)) return;
    if (level == kLevels) {
        // Every press with all dolls of the last level caught (the last catch and any press
        // after it) stamps the success anew: the game leaves 5 s after the last press.
        Success = true;
        SuccessTime = TickNow();
        return;
    }
    Playing = false;
    try {
        LoadBackground(level + 1);
    } catch (const GameError& e) {
        LogWarning(std::string("clay doll background: ") + e.what(), "mini-game");
    }
    // Without this reset level 2 would start at 3 of its 6 dolls and be finished after three
    // catches.
    Caught = 0;
    Dolls.fill(Doll{});
    Level = level + 1;
    Introduction = true;
    LevelStart = TickNow();
    PlaceDolls(DollsOf(Level));
}

void Tzil_FindDirtDollGame::DrawLevelDolls(Tqo_PlainPic& work, int32_t count) {
    PuzzleBlit(work, 80, 0, background_, false);
    for (int32_t i = 0; i < count; ++i) {
        const Doll& d = Dolls[static_cast<size_t>(i)];
        if (!d.Caught) PuzzleBlit(work, d.X, d.Y, dollPics_[d.Kind]);
    }
}

void Tzil_FindDirtDollGame::LightDoll(int32_t kind, int32_t x, int32_t y) {
    if (kind < 1 || kind > 4 || SceneCtrl() == nullptr || ManManager() == nullptr) return;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    if (own == nullptr || own->MapId != SceneCtrl()->CurrentMapId) return;
    Tqo_PlainPic* light = LightPic();
    const Tqo_PlainPic& mask = MaskPictures()[static_cast<size_t>(kind - 1)][0];
    if (light == nullptr || !light->Pixels() || !mask.Pixels()) return;
    // The mask is centred, then clipped to the light picture and to 800 by 600, and the source
    // rectangle shifts to match. A mask 40 wide at x = 10 gives left = -10 and x0 = 0, so copying
    // starts at mask column 10.
    const int32_t left = x - mask.Width() / 2, top = y - mask.Height() / 2;
    const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int32_t right = std::min({left + mask.Width(), light->Width(), 800});
    const int32_t bottom = std::min({top + mask.Height(), light->Height(), 600});
    if (x0 >= right || y0 >= bottom) return;
    BlitMaxDoubled16(mask.Pixels(), light->Pixels(), BlitRect{x0 - left, y0 - top, right - left, bottom - top}, x0,
                     y0, mask.Pitch(), light->Pitch());
}

void Tzil_FindDirtDollGame::DrawGame(Tqo_PlainPic& work) {
    const uint32_t now = TickNow();
    if (Success) {
        SmallGameResult() = 1;
        DollSay(work, 250, 250, "终 于 过 关 了!");
        // The leave sequence frees this game: nothing of it runs after.
        if (now - SuccessTime > static_cast<uint32_t>(kSuccessShownMs)) PuzzleLeave();
        return;
    }
    const LevelRow& row = kLevelRows[static_cast<size_t>(Level - 1)];
    const uint32_t e = now - LevelStart;
    DrawLevelDolls(work, row.dolls);
    if (Introduction) {
        if (Level == 1) {
            DollSay(work, 240, 180, "游 戏 即 将 开 始 了!");
        } else {
            DollSay(work, 240, 150, "眼睛累了吗? 休息一下吧!");
            DollSay(work, 240, 180, "下 一 关 即 将 开 始 了");
        }
        if (e < static_cast<uint32_t>(kIntroMs)) DollSay(work, 360, 250, DollNumber(9 - e / 1000));
    }
    // Repeated in each frame past the introduction. The limit check must stay below it, so that
    // Playing ends up false in a frame beyond the limit.
    if (e > static_cast<uint32_t>(kIntroMs)) {
        Introduction = false;
        Playing = true;
    }
    const uint32_t limit = static_cast<uint32_t>(row.limitMs);
    if (e > static_cast<uint32_t>(kIntroMs) && e < limit) {
        // Level 1 shows 40 - 1 - 10 = 29 right after the introduction and 0 in the last second
        // before its limit.
        DollSay(work, 380, 2, DollNumber(SecondsShown(Level, e)));
        DollSay(work, 550, 2, "还剩" + DollNumber(row.dolls - Caught) + "只小泥偶", false);
    }
    if (e > limit) {
        Playing = false;
        SmallGameResult() = 0;
        DollSay(work, 250, 250, "找 泥 偶 失 败");
        for (int32_t i = 0; i < row.dolls; ++i) {
            const Doll& d = Dolls[static_cast<size_t>(i)];
            if (d.Caught) continue;
            LightDoll(1, d.X, d.Y);
            const Tqo_Mem8bit& pic = dollPics_[d.Kind];
            // Missed dolls blink: bright in even seconds, while in odd ones the plain picture from
            // DrawLevelDolls shows.
            if ((e / 1000) % 2 == 0) BlitRectBright(work, d.X, d.Y, pic, TRect{0, 0, pic.Width(), pic.Height()}, 1);
        }
        // Counted from the level's start, not from the limit: level 1 fails after 40000 ms and
        // leaves after 45000.
        if (e > static_cast<uint32_t>(row.failureEndMs)) PuzzleLeave();
    }
}

}  // namespace qc
