/*
 * Runs the catching game from the host's Tick and Paint calls. Tick moves the catcher and the
 * falling items, advances the countdown and drops new items, while the catch test runs in Paint,
 * so the score changes there. Items is a fixed pool: an entry is free while its Visible is 0,
 * DropItem fills a free one and a catch frees it again. When the countdown reaches 0, Finish
 * settles the result, and later ticks wait out a delay before they end the game.
 */
#include "games/sharks/lix_shark_game.h"

#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "base/random.h"
#include "engine/picture/plain_pic.h"
#include "games/tables/lix_game_panels.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/widget_world.h"
#include "engine/texts/game_texts.h"

namespace qc {

namespace {

constexpr std::string_view kCatchArchive = "pic\\LixGame.mrg";

struct CatchItemKind {
    const char* entry;
    int32_t width, height;
};
// The place in this table plus 1 is the item's kind, which DropItem stores in Tag, ScoreAfter
// scores and the catch message carries. Reordering the entries would change what each picture is
// worth.
constexpr CatchItemKind kCatchKinds[4] = {{"F_S_Leg", 43, 95}, {"F_S_Fish", 26, 73}, {"F_S_Meet", 40, 40}, {"F_S_BombB", 42, 37}};

// The right and bottom edges lie outside: with Field, x = 97 is in and x = 703 is out.
bool CatchPointIn(const platform::Rect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

void CatchText(Tqo_PlainPic& work, int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    if (ChineseRenderer() != nullptr) ChineseRenderer()->DrawLargeTextOnPic(x, y, 1, colour, 0, 200, 60, text, work, true);
}

}  // namespace

TLix_SharkGame::TLix_SharkGame() {
    FramePicture = LoadLixPicture(kCatchArchive, "F_S_BF");
    BackPicture = LoadLixPicture(kCatchArchive, "F_S_GetBack");
    Catcher = std::make_unique<TLix_GameUnit>("A_S_Get", 8, this);
    Catcher->Place(315, 322, 116, 136, 400, TLix_GameUnit::kFollowMouseX);
    for (auto& item : Items) {
        item = std::make_unique<TLix_GameUnit>("", 1, this);
        // Reshape takes no kind, so the falling movement is set here for the whole pool.
        item->UnitKind = TLix_GameUnit::kFall;
    }
    LastDrop = TickNow();
    Countdown = std::make_unique<TLix_Num>(1);
    Countdown->SetBounds(static_cast<uint16_t>(Left + 315), static_cast<uint16_t>(Top + 235), 55, 55);
    Countdown->Start(60);
}

// Defined here because the header only forward-declares TLix_Num, and the unique_ptr needs the
// full type to delete it.
TLix_SharkGame::~TLix_SharkGame() = default;

uint32_t TLix_SharkGame::GameTick() const { return TickNow(); }

void TLix_SharkGame::Tick() {
    if (!Over) {
        Catcher->Tick();
        Countdown->Tick();
        DropItem();
        for (auto& item : Items) item->Tick();
    }
    if (Countdown->Value == 0) {
        if (Over && TickNow() - EndTime > kEndDelayMs) {
            // The host frees the game after this call returns.
            if (SceneCtrl() != nullptr) SceneCtrl()->EndSmallGame();
            return;
        }
        // The first tick at 0 comes here and sets Over and EndTime; the branch above depends on
        // both.
        if (!Over) Finish();
    }
}

// Drops at most one item per call. When no entry fits, LastDrop keeps its old value, so the next
// tick tries again without a new 100 ms wait.
void TLix_SharkGame::DropItem() {
    if (TickNow() - LastDrop < 100) return;
    const int32_t t = Countdown->Value;
    // Fewer seconds left means more items at once and a higher base speed: at t = 30 the first 4
    // entries are in use and the base speed is 3.
    const int32_t n = t > 40 ? 3 : t > 20 ? 4 : 5;
    int32_t speed = (t > 40 ? 2 : t > 20 ? 3 : 4) + Random().Next(3);
    for (int32_t i = 1; i <= n; ++i) {
        TLix_GameUnit& item = *Items[i - 1];
        if (item.Visible) continue;
        if (Random().Next(6) == 0) speed += Random().Next(3);
        const int32_t r = 1 + Random().Next(9);
        // r from 1 to 3 gives a leg, 4 or 5 a fish, 6 meat, and anything higher a bomb.
        const uint8_t kind = r <= 3 ? 1 : r <= 5 ? 2 : r == 6 ? 3 : 4;
        const CatchItemKind& k = kCatchKinds[kind - 1];
        const int32_t x = Left + 12 + Random().Next(600 - k.width);
        if (OverlapsItem(i, x, 12, n)) continue;
        item.Reshape(x, 12, k.width, k.height, speed, k.entry);
        item.Tag = kind;
        LastDrop = TickNow();
        return;
    }
}

bool TLix_SharkGame::OverlapsItem(int32_t i, int32_t x, int32_t y, int32_t n) const {
    const TLix_GameUnit& it = *Items[i - 1];
    const int32_t xs[4] = {x, x + it.FrameWidth, x, x + it.FrameWidth};
    const int32_t ys[4] = {y, y, y + it.FrameHeight, y + it.FrameHeight};
    for (int32_t j = 1; j <= n; ++j) {
        if (j == i || !Items[j - 1]->Visible) continue;
        const TLix_GameUnit& o = *Items[j - 1];
        const platform::Rect other{o.X, o.Y, o.X + o.FrameWidth, o.Y + o.FrameHeight};
        for (int c = 0; c < 4; ++c)
            if (CatchPointIn(other, xs[c], ys[c])) return true;
    }
    return false;
}

bool TLix_SharkGame::IsCaught(const platform::Rect& r) const {
    // The mouth is 50 by 20 pixels inside the catcher's frame. With the catcher at (315, 322) it
    // spans x 340 to 389 and y 342 to 361, and one corner of the item in it is enough.
    const platform::Rect mouth{Catcher->X + 25, Catcher->Y + 20, Catcher->X + 75, Catcher->Y + 40};
    return CatchPointIn(mouth, r.Left, r.Top) || CatchPointIn(mouth, r.Right, r.Top) ||
           CatchPointIn(mouth, r.Left, r.Bottom) || CatchPointIn(mouth, r.Right, r.Bottom);
}

int32_t TLix_SharkGame::ScoreAfter(int32_t score, uint8_t kind) {
    switch (kind) {
        case 1: return score + 1;
        case 2: return score + 3;
        case 3: return score + 5;
        // A bomb cannot take the score below 0: 12 becomes 2, and 9 becomes 0.
        case 4: return score > 9 ? score - 10 : 0;
        default: return score;
    }
}

void TLix_SharkGame::CatchItems() {
    for (auto& item : Items) {
        if (!item->Visible || !IsCaught({item->X, item->Y, item->X + item->FrameWidth, item->Y + item->FrameHeight}))
            continue;
        // Hiding the item keeps the next frame from scoring it again and gives its entry back to
        // DropItem.
        item->Visible = 0;
        Score = ScoreAfter(Score, item->Tag);
        SendWidgetMessage(ByteString{'\x9F', '\x0E', static_cast<char>(item->Tag)});
        Catcher->Frame = 2;
    }
}

void TLix_SharkGame::Finish() {
    Won = Score >= kWinningScore ? 1 : 0;
    ResultAni = std::make_unique<TLix_Ani>(kCatchArchive, Won ? "A_S_Win" : "A_S_Lost", Won ? 8 : 1, 1);
    ResultAni->Play(283, 191, Won ? 300 : 2400, 0);
    // The score is one byte: more than 255 goes out as 255, not as its low bits.
    SendWidgetMessage(ByteString{'\x9F', '\x0F', static_cast<char>(std::clamp(Score, 0, 255))});
    // Tick ends the game only at a countdown of 0, so this also holds if Finish is called with
    // time left.
    Countdown->Value = 0;
    for (auto& item : Items) item->Stopped = 1;
    Catcher->Stopped = 1;
    Over = 1;
    EndTime = TickNow();
}

void TLix_SharkGame::MouseMove(uint32_t, int32_t x, int32_t y) {
    mouseX_ = x;
    mouseY_ = y;
    // Outside the field the catcher keeps its last target, though the mouse point above is still
    // recorded.
    if (CatchPointIn(Field, x, y) && !Catcher->Stopped) Catcher->TargetX = x;
}

void TLix_SharkGame::Paint(Tqo_PlainPic& work) {
    if (BackPicture) work.BlitRect(Left, Top, *BackPicture, {0, 0, BackPicture->Width(), BackPicture->Height()}, 1);
    if (!Over) {
        Catcher->Draw(work);
        for (auto& item : Items) item->Draw(work);
        Countdown->DrawDigits();
        // Tested after drawing, so a caught item is still seen in this frame and is gone from the
        // next one.
        CatchItems();
    }
    if (FramePicture) work.BlitRect(Left, Top, *FramePicture, {0, 0, FramePicture->Width(), FramePicture->Height()}, 1);
    if (Over) {
        CatchText(work, 352, 150, 0xFE04, ByteString(GameResultNames[Won ? 0 : 1]));
        CatchText(work, 352, 350, 0xFE04, ByteString(ScoreLabels[0]) + std::to_string(Score) + ByteString(ScoreLabels[1]));
        if (ResultAni) ResultAni->Run();
    } else {
        CatchText(work, Left + 20, Top + 20, 0xF800, std::to_string(Score));
    }
}

}  // namespace qc
