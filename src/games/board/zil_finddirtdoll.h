// Tzil_FindDirtDollGame: find the clay dolls (mini-game kind 23). Tiny dolls lie at random
// places on a picture and must all be clicked within a time limit, over six levels of 3 to
// 18 dolls; each level opens with a 10-second introduction. Six won levels report success
// to the map event and leave 5 s later; a lost level lights up the missed dolls and leaves
// 5 s after its limit.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"

namespace qc {

class Tzil_FindDirtDollGame final : public SmallGame {
public:
    static constexpr int32_t kLevels = 6, kMaxDolls = 18;
    static constexpr int32_t kIntroMs = 10000, kSuccessShownMs = 5000;
    struct LevelRow {
        int32_t dolls, limitMs, failureEndMs;
    };
    static constexpr std::array<LevelRow, kLevels> kLevelRows{{{3, 40000, 45000}, {6, 40000, 45000}, {9, 40000, 45000},
                                                               {12, 50000, 55000}, {15, 60000, 65000}, {18, 70000, 75000}}};
    struct Doll {
        uint8_t Kind = 0;  // picture "DDoll" kind + 1
        int32_t X = 0, Y = 0;
        TRect Hit{};
        bool Caught = false;
    };

    Tzil_FindDirtDollGame();

    void Draw(Tqo_PlainPic& work, int32_t, int32_t) override { DrawGame(work); }
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    void DrawGame(Tqo_PlainPic& work);
    void DrawLevelDolls(Tqo_PlainPic& work, int32_t count);
    void NextLevel(int32_t level);
    // Light mask `kind` (1 to 4) centred on (x, y) into the scene's light picture, while the
    // scene shows the own avatar's map.
    static void LightDoll(int32_t kind, int32_t x, int32_t y);
    // The seconds left that a level shows `elapsed` ms after its start, once playing.
    static int32_t SecondsShown(int32_t level, uint32_t elapsed) {
        return kLevelRows[static_cast<size_t>(level - 1)].limitMs / 1000 - 1 - static_cast<int32_t>(elapsed / 1000);
    }
    static int32_t DollsOf(int32_t level) { return kLevelRows[static_cast<size_t>(level - 1)].dolls; }

    std::array<int32_t, kLevels> Backgrounds{};  // 0 to 17, one a level
    std::array<Doll, kMaxDolls> Dolls{};
    uint8_t Caught = 0;  // dolls caught in this level
    int32_t Level = 1;
    bool Introduction = true, Playing = false, Success = false;
    uint32_t LevelStart = 0, SuccessTime = 0;

private:
    void PlaceDolls(int32_t count);
    void LoadBackground(int32_t level);

    Tqo_PlainPic background_;
    std::array<Tqo_Mem8bit, 3> dollPics_;
};

}  // namespace qc
