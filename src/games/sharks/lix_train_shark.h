// TLix_TrainShark: the pet shark's training (mini-game kind 57). For 30 seconds the player
// steers the shark with the mouse while bombs drift in from the left, more and faster as
// time runs out; a right click makes it jump, and a jumping shark cannot be hit. Every
// touch is reported at once and their number at the end; the host ends the game 3 s later.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/services/small_game_service.h"
#include "games/lix_unit.h"
#include "games/sharks/lix_game_unit.h"

namespace qc {

class TLix_Num;

class TLix_TrainShark final : public SmallGame, public TLix_GameUnitOwner {
public:
    static constexpr int kBombs = 40;
    static constexpr uint32_t kEndDelayMs = 3000;

    TLix_TrainShark();
    ~TLix_TrainShark() override;

    void Run(int32_t, int32_t) override { Tick(); }
    void Draw(Tqo_PlainPic& work, int32_t, int32_t) override { Paint(work); }
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseMove(uint32_t shift, int32_t x, int32_t y) override;

    void Tick();
    void Paint(Tqo_PlainPic& work);
    void LaunchBombs();
    bool OverlapsBomb(int32_t i, int32_t x, int32_t y, int32_t n) const;
    bool HitsShark(const platform::Rect& r) const;
    void Finish();
    void Jump();

    Game OwnerGame() const override { return Game::Training; }
    platform::Rect PlayArea() const override { return Field; }
    uint32_t GameTick() const override;
    int32_t MouseX() const override { return mouseX_; }
    int32_t MouseY() const override { return mouseY_; }

    std::unique_ptr<Tqo_Mem8bit> FramePicture;
    int32_t Left = 85, Top = 0, Width = 630, Height = 470;
    platform::Rect Field{85, 0, 715, 470};
    uint8_t Over = 0;
    uint32_t EndTime = 0;
    std::unique_ptr<TLix_GameUnit> Background, Shark;
    std::unique_ptr<TLix_Ani> JumpAni;
    std::array<std::unique_ptr<TLix_GameUnit>, kBombs> Bombs;  // bomb i is Bombs[i - 1]
    int32_t Launched = 0;
    std::unique_ptr<TLix_Num> Countdown;
    uint8_t Jumping = 0, Ended = 0;
    int32_t Touches = 0;

private:
    int32_t mouseX_ = 0, mouseY_ = 0;
};

}  // namespace qc
