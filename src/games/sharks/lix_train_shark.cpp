/*
 * Runs a timed dodging game as a small state machine driven by Tick: launch and move bombs, step
 * the countdown, advance the shark or its jump, then test for hits. Mouse events only set the
 * shark's target or start a jump, and Tick acts on them. A jump suspends both steering and hits.
 * At zero, Finish stops the units and reports the touches; later ticks wait out kEndDelayMs before
 * asking the scene to end the game.
 */
#include "games/sharks/lix_train_shark.h"

#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "base/random.h"
#include "core/client_context.h"
#include "core/shark_link.h"
#include "engine/picture/plain_pic.h"
#include "games/tables/lix_game_panels.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "ui/widget_world.h"

namespace qc {

namespace {

constexpr std::string_view kTrainArchive = "pic\\LixGame.mrg";

// The right and bottom edges lie outside: with Field, x = 85 is in and x = 715 is out.
bool TrainPointIn(const platform::Rect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

platform::Rect TrainUnitRect(const TLix_GameUnit& u) { return {u.X, u.Y, u.X + u.FrameWidth, u.Y + u.FrameHeight}; }

// The strip of the own shark's colour; empty for a colour outside 1 to 4.
std::string TrainSharkEntry() {
    static constexpr const char* kColours[4] = {"A_S_Black", "A_S_Blue", "A_S_Green", "A_S_Red"};
    const std::array<uint8_t, 74>* record = SharkRecord().Get().PetShark();
    // Without a pet record the colour is 0, which also ends in the empty name.
    const uint8_t colour = record != nullptr ? (*record)[26] : 0;
    return colour >= 1 && colour <= 4 ? kColours[colour - 1] : "";
}

}  // namespace

TLix_TrainShark::TLix_TrainShark() {
    FramePicture = LoadLixPicture(kTrainArchive, "F_S_BF");
    Background = std::make_unique<TLix_GameUnit>("F_S_Shoal", 3, this);
    Background->Place(85, 0, 630, 470, 1, TLix_GameUnit::kStill);
    const std::string entry = TrainSharkEntry();
    Shark = std::make_unique<TLix_GameUnit>(entry, 8, this);
    Shark->Place(268, 243, 123, 50, 600, TLix_GameUnit::kFollowMouse);
    // An empty name stays empty here instead of becoming a lone "J".
    JumpAni = std::make_unique<TLix_Ani>(kTrainArchive, entry.empty() ? std::string() : entry + "J", 16, 1);
    JumpAni->EndMode = 2;
    // Nothing else clears Jumping; without this the shark would stay frozen and unhittable after
    // its first jump.
    JumpAni->OnEnd = [this] { Jumping = 0; };
    for (auto& bomb : Bombs) {
        bomb = std::make_unique<TLix_GameUnit>("f_S_Bomb", 1, this);
        bomb->Place(0, 0, 28, 25, 1, TLix_GameUnit::kSlideRight);
        bomb->Visible = 0;
    }
    Countdown = std::make_unique<TLix_Num>(1);
    Countdown->SetBounds(static_cast<uint16_t>(Left + 315), static_cast<uint16_t>(Top + 235), 55, 55);
    Countdown->Start(30);
}

// Defined here because the header only forward-declares TLix_Num, and unique_ptr needs the full
// type to delete it.
TLix_TrainShark::~TLix_TrainShark() = default;

uint32_t TLix_TrainShark::GameTick() const { return TickNow(); }

void TLix_TrainShark::Tick() {
    Background->Tick();
    if (!Over) LaunchBombs();
    Countdown->Tick();
    if (Jumping) JumpAni->Advance();
    else Shark->Tick();
    if (Countdown->Value == 0) {
        // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps.
        if (Over && TickNow() - EndTime > kEndDelayMs) {
            // The host frees the game after this call returns.
            if (SceneCtrl() != nullptr) SceneCtrl()->EndSmallGame();
            return;
        }
        if (!Over) Finish();
    }
    if (Jumping || Ended) return;
    for (auto& bomb : Bombs) {
        if (!bomb->Visible || !HitsShark(TrainUnitRect(*bomb))) continue;
        // Hiding the bomb stops the same touch from counting again next tick, and with Launched
        // lowered its slot can be launched again.
        bomb->Visible = 0;
        Context().MessageLog().AddNote("误触炸弹", 0);
        SendWidgetMessage(ByteString{'\x9F', '\x0A'});
        ++Touches;
        --Launched;
    }
}

// Both the bomb limit and the speed grow as the countdown falls: at 30 they are 6 bombs and speed
// 2, at 10 they are 16 and 4, at 0 they are 21 and 4.
void TLix_TrainShark::LaunchBombs() {
    const int32_t t = Countdown->Value;
    const int32_t n = std::clamp((40 - t) / 2 + 1, 0, kBombs);
    const int32_t speed = (40 - t) / 15 + 2;
    if (Launched != n) {
        for (int32_t i = 1; i <= n; ++i) {
            TLix_GameUnit& bomb = *Bombs[i - 1];
            if (bomb.Visible || Random().Next(6) != 0) continue;
            const int32_t y = 45 + Random().Next(330);
            if (OverlapsBomb(i, Left, y, n)) continue;
            bomb.MoveTo(Left, y, speed);
            ++Launched;
        }
    }
    for (auto& bomb : Bombs) bomb->Tick();
}

// Testing the four corners of the new position is enough because all bombs share one size, so two
// that overlap always have a corner of one inside the other.
bool TLix_TrainShark::OverlapsBomb(int32_t i, int32_t x, int32_t y, int32_t n) const {
    const TLix_GameUnit& b = *Bombs[i - 1];
    const int32_t xs[4] = {x, x + b.FrameWidth, x, x + b.FrameWidth};
    const int32_t ys[4] = {y, y, y + b.FrameHeight, y + b.FrameHeight};
    for (int32_t j = 1; j <= n; ++j) {
        if (j == i || !Bombs[j - 1]->Visible) continue;
        const platform::Rect other = TrainUnitRect(*Bombs[j - 1]);
        for (int c = 0; c < 4; ++c)
            if (TrainPointIn(other, xs[c], ys[c])) return true;
    }
    return false;
}

// The body is trimmed by 10 pixels above and below, leaving 123 by 30. Only the corners of r are
// tested, which works while r is smaller than that, as a 28 by 25 bomb is.
bool TLix_TrainShark::HitsShark(const platform::Rect& r) const {
    const platform::Rect body{Shark->X, Shark->Y + 10, Shark->X + 123, Shark->Y + 50 - 10};
    return TrainPointIn(body, r.Left, r.Top) || TrainPointIn(body, r.Right, r.Top) ||
           TrainPointIn(body, r.Left, r.Bottom) || TrainPointIn(body, r.Right, r.Bottom);
}

void TLix_TrainShark::Finish() {
    for (auto& bomb : Bombs) bomb->Stopped = 1;
    Shark->Stopped = 1;
    Over = 1;
    EndTime = TickNow();
    Ended = 1;
    // The count is one byte: more than 255 touches go out as 255, not as their low bits.
    SendWidgetMessage(ByteString{'\x9F', '\x0B', static_cast<char>(std::clamp(Touches, 0, 255))});
}

void TLix_TrainShark::Jump() {
    if (Jumping) return;
    Jumping = 1;
    JumpAni->Play(Shark->X - JumpAni->FrameWidth / 2, Shark->Y - JumpAni->FrameHeight / 2, 100, 0);
}

// The button is ignored, so whichever press arrives here starts a jump.
void TLix_TrainShark::MouseDown(int32_t, uint32_t, int32_t, int32_t) { Jump(); }

void TLix_TrainShark::MouseMove(uint32_t, int32_t x, int32_t y) {
    mouseX_ = x;
    mouseY_ = y;
    // Outside the field the shark keeps its last target, though the stored mouse position still
    // follows.
    if (TrainPointIn(Field, x, y) && !Shark->Stopped) {
        Shark->TargetX = x;
        Shark->TargetY = y;
    }
}

void TLix_TrainShark::Paint(Tqo_PlainPic& work) {
    Background->Draw(work);
    for (auto& bomb : Bombs) bomb->Draw(work);
    if (Jumping) JumpAni->DrawFrame();
    else Shark->Draw(work);
    Countdown->DrawDigits();
    if (Over && ChineseRenderer() != nullptr)
        ChineseRenderer()->DrawLargeTextOnPic(Left + 231, Top + 235, 0, 0x07FF, 0, 240, 24,
                                              "误触炸弹数:" + std::to_string(Touches), work, true);
    // Drawn last so that the frame covers bombs and shark at the field's edges.
    if (FramePicture) work.BlitRect(Left, Top, *FramePicture, {0, 0, FramePicture->Width(), FramePicture->Height()}, 1);
}

}  // namespace qc
