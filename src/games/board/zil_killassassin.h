// Tzil_KillAssassin: the assassin run (mini-game kinds 30 and 61). The swordsman runs along
// a road while assassins of three kinds come at him one at a time; a click on an assassin
// in the moment before he strikes cuts him down, and a click on the swordsman jumps over a
// hidden weapon. Ten kills within 60 seconds win; a strike that lands loses. Kind 30
// reports to the map event; kind 61, the control bar's practice game, sends its result to
// the server itself while the bar's practice mode is 3.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/stopwatch.h"

namespace qc {

class Tzil_KillAssassin final : public SmallGame {
public:
    static constexpr int32_t kGroundY = 217, kKillsToWin = 10;
    static constexpr uint32_t kPlayMs = 60000, kEndShownMs = 3000;
    static constexpr TRect kPlayerRect{130, 217, 294, 482};
    struct Point {
        int32_t X, Y;
    };
    // The position of frame 1 to 5 of each assassin kind.
    static constexpr std::array<std::array<Point, 5>, 3> kFramePositions{{
        {{{280, 80}, {380, 110}, {280, 140}, {340, 160}, {170, 160}}},
        {{{380, 80}, {300, 110}, {380, 140}, {360, 170}, {290, 225}}},
        {{{340, 80}, {420, 110}, {340, 140}, {410, 170}, {425, 175}}},
    }};

    explicit Tzil_KillAssassin(int32_t kind);

    void Draw(Tqo_PlainPic& work, int32_t, int32_t) override { DrawGame(work); }
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    void DrawGame(Tqo_PlainPic& work);
    // Where a click at step 5 cuts the assassin down; empty for kind 2, who cannot be cut.
    static TRect KillRect(int32_t assassinKind);

    int32_t GameKind = 30;
    // The assassin on the road.
    int32_t Kind = 0, Step = 0;
    bool Attacking = false, Struck = false, Done = false, Bleeding = false;
    uint32_t Step5Tick = 0, DoneTick = 0;
    int32_t Clicks = 0;
    // The swordsman.
    int32_t Y = kGroundY;
    bool Cutting = false, Jumping = false, Falling = false, PlayerHit = false;
    uint32_t CutTick = 0;
    uint16_t Kills = 0;
    bool Started = false, Over = false, Lost = false;
    uint32_t OverTick = 0, StartTick = 0;
    // The hidden weapon of kind 2.
    int32_t WeaponX = 292, WeaponY = 255;
    bool Thrown = false;
    int32_t Road = 0;

private:
    void DrawAssassin(Tqo_PlainPic& work, uint32_t now);
    void DrawPlayer(Tqo_PlainPic& work, uint32_t now);
    void End();
    void Load();

    TvyTime roadTimer_, stepTimer_, runTimer_, bloodTimer_, hitTimer_, jumpTimer_, weaponTimer_;
    Tqo_PlainPic background_;
    std::array<Tqo_PlainPic, 3> roads_;
    std::array<Tqo_Mem8bit, 5> killer_;  // "Killer" 1 to 5
    std::array<std::array<Tqo_Mem8bit, 5>, 3> assassins_;
    Tqo_Mem8bit weapon_, blood_;
};

}  // namespace qc
