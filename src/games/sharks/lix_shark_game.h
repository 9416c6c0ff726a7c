// TLix_SharkGame: the pet shark's catch game (mini-game kind 58). For 60 seconds the
// player moves the shark along the bottom with the mouse to catch sinking food (leg 1,
// fish 3, meat 5) and avoid bombs (-10); 30 points win. Every catch is reported at once
// and the score at the end; the host ends the game 3 s later.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/services/small_game_service.h"
#include "games/lix_unit.h"
#include "games/sharks/lix_game_unit.h"

namespace qc {

class TLix_Num;

class TLix_SharkGame final : public SmallGame, public TLix_GameUnitOwner {
public:
    static constexpr int kItems = 30;
    static constexpr int32_t kWinningScore = 30;
    static constexpr uint32_t kEndDelayMs = 3000;

    TLix_SharkGame();
    ~TLix_SharkGame() override;

    void Run(int32_t, int32_t) override { Tick(); }
    void Draw(Tqo_PlainPic& work, int32_t, int32_t) override { Paint(work); }
    void MouseMove(uint32_t shift, int32_t x, int32_t y) override;

    void Tick();
    void Paint(Tqo_PlainPic& work);
    void DropItem();
    bool OverlapsItem(int32_t i, int32_t x, int32_t y, int32_t n) const;
    bool IsCaught(const platform::Rect& r) const;
    // The catch test of a drawn frame.
    void CatchItems();
    // The score after catching an item of `kind` (1 to 4).
    static int32_t ScoreAfter(int32_t score, uint8_t kind);
    void Finish();

    Game OwnerGame() const override { return Game::Catching; }
    platform::Rect PlayArea() const override { return Field; }
    uint32_t GameTick() const override;
    int32_t MouseX() const override { return mouseX_; }
    int32_t MouseY() const override { return mouseY_; }

    std::unique_ptr<Tqo_Mem8bit> FramePicture, BackPicture;
    int32_t Left = 85, Top = 0, Width = 630, Height = 470;
    platform::Rect Field{97, 12, 703, 458};
    uint8_t Over = 0, Won = 0;
    uint32_t EndTime = 0;
    std::unique_ptr<TLix_GameUnit> Catcher;
    std::unique_ptr<TLix_Ani> ResultAni;
    std::array<std::unique_ptr<TLix_GameUnit>, kItems> Items;  // item i is Items[i - 1]
    uint32_t LastDrop = 0;
    int32_t Score = 0;
    std::unique_ptr<TLix_Num> Countdown;

private:
    int32_t mouseX_ = 0, mouseY_ = 0;
};

}  // namespace qc
